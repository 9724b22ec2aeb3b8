// release_test.js -- the released web zip as a player meets it: unpacked, served by a plain
// static server and played in the system Chromium; then, with the network gone, a reload
// still brings the title, START GAME starts a game, and a journey goes on after the page is
// hidden as it sets out; back online, a newer release served at the same address replaces
// the kept one whole after a reload.
//
// The player's game seeds each galaxy from the clock; the page's clock is held still, so the
// galaxy played is always the same one (GALAXY below), and the test fails on another.
//
// The player's page tells nothing of itself, so where START GAME and PASS TIME lie is asked of
// the probe page first (the same game, build-web/probe-site/), by key (tests/probe/probe.cpp);
// the eye then finds them glowing on the release's page, and the nodes on its map.
//
// The newer release is this one with its page script marked and its service worker written
// again by the build's own script under a higher version, as the build would write it.
//
// Usage: node release_test.js <web zip> <eye-binary> <shots-dir> <map_1.png> <web_offline.cmake> <sw.js template> <probe-site-dir>
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch, serve, fail, waitFor, player, placesFromProbe, galaxy } = require('./browser');

const [zip, eyeBin, shotsDir, mapPng, offlineScript, swTemplate, probeSite] = process.argv.slice(2);
if (!probeSite) {
  console.error('usage: node release_test.js <web zip> <eye> <shots-dir> <map_1.png> <web_offline.cmake> <sw.js template> <probe-site-dir>');
  process.exit(2);
}
fs.mkdirSync(shotsDir, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zv-release-'));
const mapPpm = path.join(work, 'map.ppm');
const live = path.join(work, 'live');   // the folder the server serves: one release, then the next

const CLOCK = Date.UTC(2026, 11, 1, 12, 0, 5);   // the page's time: the galaxy every game here plays
// What that galaxy holds (tests/probe/galaxies.txt, the probe's account of the clock's seed): the
// ship's home, and a node one link away and in view, reached in one turn with nothing met on the
// way; the camera then rests on it.
const CLOCK_SEED = BigInt(CLOCK / 1000) * 1000000000n;   // the game's seed from that clock
const { home, near: target } = galaxy(CLOCK_SEED);
const GALAXY = { home, target };
const PROBE_SEED = 9;   // any galaxy: the probe page is asked only where the buttons lie
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function run(command, args) {
  const r = spawnSync(command, args, { encoding: 'utf8' });
  if (r.status !== 0) fail(`${command} ${args.join(' ')}: ${r.stderr || r.stdout}`);
  return r.stdout;
}

let page, p;
let places = null;        // where the game draws START GAME and PASS TIME, from the probe page
const problems = [];

// Clicks are held across frames here, as a hand holds them.
const click = (x, y) => p.click(x, y, { held: 100 });
const shot = (name) => p.shot(name);
// The last shot's pixels (1280x1024, RGB), to compare one look with the next.
const pixels = () => p.picture.rgb;
// A chosen node's marker turns from white to yellow, and the route to it is drawn in
// half-opaque yellow over its faint white links: both are pixels that turned yellower
// since the look before (redder, or as red and less blue). Twinkling stars brighten or
// dim alike in red and blue, and do not count.
function yellower(before, after, x, y) {
  if (x < 0 || y < 0 || x >= 1280 || y >= 1024) return false;
  const i = 3 * (y * 1280 + x);
  return (after[i] - before[i]) - (after[i + 2] - before[i + 2]) >= 60;
}
// The marker: its disc and ring, within 18 pixels of the node's centre; lit(x, y) tells a
// pixel that shows yellow.
function markerLit(lit, node) {
  let n = 0;
  for (let dy = -18; dy <= 18; dy++)
    for (let dx = -18; dx <= 18; dx++) if (dx * dx + dy * dy <= 18 * 18 && lit(node.x + dx, node.y + dy)) n++;
  return n;
}
// The route: a link between the node and another node on screen yellow along its middle
// third (planets and names may cover its ends): the most of twenty places along one link.
function routeLit(lit, node, others) {
  let best = 0;
  for (const m of others) {
    if (m.node === node.node || Math.hypot(m.x - node.x, m.y - node.y) < 40) continue;
    let places = 0;
    for (let k = 0; k < 20; k++) {
      const t = 1 / 3 + k / 57, x = Math.round(node.x + t * (m.x - node.x)), y = Math.round(node.y + t * (m.y - node.y));
      let found = false;
      for (let dy = -2; dy <= 2 && !found; dy++)
        for (let dx = -2; dx <= 2 && !found; dx++) found = lit(x + dx, y + dy);
      if (found) places++;
    }
    best = Math.max(best, places);
  }
  return best;
}
// Yellow as the picture shows it, whatever was there before: a lit route link or a
// chosen node's marker over the dark map (a white one stays blue-ish, the nebula green-less).
function yellowAt(rgb, x, y) {
  if (x < 0 || y < 0 || x >= 1280 || y >= 1024) return false;
  const i = 3 * (y * 1280 + x);
  return rgb[i] > 110 && rgb[i + 1] > 110 && rgb[i + 2] < 90 && rgb[i] - rgb[i + 2] > 60;
}
async function view() {   // the nodes on screen, the one nearest the centre first
  await shot();
  const r = p.eye('view', mapPpm);
  if (!r.ok) return null;
  return r.out.split('\n').filter((l) => l.startsWith('node ')).map((l) => {
    const f = l.split(/\s+/);
    return { node: +f[1], x: +f[2], y: +f[3] };
  });
}
// What the page's service worker holds: its cache names and the files in each.
const kept = () => page.evaluate(async () => {
  const out = {};
  for (const name of await caches.keys())
    out[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
  return out;
});
const releaseOf = (dir) => fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/^const RELEASE = '([^']+)';$/m)[1];
const filesOf = (dir) => Array.from(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8')
  .matchAll(/^ {2}\['([^']+)', '[0-9a-f]{64}'\],?$/gm), (m) => m[1]).sort();

// Every file kept under the release's name alone: nothing of another release beside it.
async function keepsOnly(dir) {
  const want = releaseOf(dir), files = filesOf(dir);
  let got = {};
  const whole = await waitFor(120, async () => {
    got = await kept();
    return Object.keys(got).length === 1 && JSON.stringify(got[want]) === JSON.stringify(files);
  });
  if (!whole) fail(`the service worker should keep ${want} (${files.length} files) alone; it keeps ` +
                   JSON.stringify(Object.fromEntries(Object.entries(got).map(([k, v]) => [k, v.length]))));
  console.log(`kept: ${want}, ${files.length} files`);
}

// The game running on the page (its clock has seen a frame): a pointer moved now reaches it.
async function running(label) {
  await page.waitForFunction(() => window.zorvantis && zorvantis.clock && zorvantis.clock.last > 0, null, { timeout: 120000 })
    .catch(() => fail(`${label}: the game did not start on the page`));
}

// The pointer moved once onto a place; the picture shows it glowing there before the seconds run
// out (the screen fades in), looked at again without moving it.
async function glowsUnder(label, what, at, seconds) {
  await p.point(...at);
  if (!(await p.glows(...at, seconds))) fail(`${label}: the pointer moved once onto ${what} at ${at}, and no glow came there`);
}

async function titleAndStart(label) {
  p = player(page, { shots: shotsDir, eye: eyeBin, prefix: 'release_', work });
  await running(label);
  await glowsUnder(label, 'START GAME on the title', places.start, 90);
  await shot(label + '_title');
  // The web app's manifest (its name, icons, fullscreen and landscape) is linked once the game
  // runs, off the line before the title; a browser offers to install the page from it.
  const manifest = await page.evaluate(() => {
    const link = document.querySelector('link[rel="manifest"]');
    return link && link.getAttribute('href');
  });
  if (manifest !== 'manifest.webmanifest') fail(`${label}: the page links no manifest.webmanifest once the game runs (${manifest})`);
  await click(...places.start);
  await glowsUnder(label, `PASS TIME after one click on START GAME at ${places.start}`, places.passTime, 60);
  console.log(`${label}: title, START GAME, the play screen`);
}

// The travel click, and at once the page hidden for 12 seconds, as when a player switches to
// another tab or app: the wait for the next frame spans that time, yet no frame may count
// more than an ordinary frame's time, and the journey then goes on. This headless
// Chromium keeps a page visible and its animation frames coming whatever DevTools says (a
// frozen lifecycle state, a minimised window, another tab in front), so the page is hidden
// the way a browser hides it: no animation frame while hidden, document.hidden true and a
// visibilitychange event, after the frame already asked for has been drawn.
const HIDE_PAGE = () => {
  const realFrame = window.requestAnimationFrame.bind(window), held = [];
  window.zvHidePage = async () => {
    window.requestAnimationFrame = (callback) => { held.push(callback); return 0; };
    for (let i = 0; i < 100 && held.length === 0; i++)   // the frame already asked for comes first
      await new Promise((resolve) => setTimeout(resolve, 50));
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
    return { waiting: held.length, frame: zorvantis.clock.frame };
  };
  // Resolves to the frame's time the game counted for its first frame back: read once that
  // frame has run, before the next is drawn.
  window.zvShowPage = () => new Promise((resolve) => {
    delete document.hidden;
    delete document.visibilityState;
    window.requestAnimationFrame = realFrame;
    document.dispatchEvent(new Event('visibilitychange'));
    for (const callback of held.splice(0)) {
      realFrame((time) => { callback(time); setTimeout(() => resolve(zorvantis.clock.frame), 0); });
    }
  });
};

async function hiddenJourney() {
  await p.point(640, 300);
  await p.key('F2', 200);
  const nodes = await view();
  if (!nodes || nodes.length < 3) fail('no galaxy on screen');
  console.log(`the ship at node ${nodes[0].node}; in view: ${nodes.map((n) => `${n.node} at ${n.x},${n.y}`).join(', ')}`);
  const here = nodes[0];
  if (here.node !== GALAXY.home) fail(`the ship starts at node ${here.node}, not ${GALAXY.home}: not the galaxy of the page's held clock`);
  const there = nodes.find((n) => n.node === GALAXY.target);
  if (!there) fail(`node ${GALAXY.target} is not in view at the start: not the galaxy of the page's held clock`);
  // The first click chooses the node: the picture shows it chosen, and the route to it
  // drawn, before the second click, as a player sees it.
  await p.point(there.x, there.y);   // the pointer already there in the look before
  await shot();
  const before = Buffer.from(pixels());
  await click(there.x, there.y);
  let marker = 0, route = 0;
  const answered = await waitFor(20, async () => {
    await shot();
    const after = pixels(), turned = (x, y) => yellower(before, after, x, y);
    marker = markerLit(turned, there);
    route = routeLit(turned, there, nodes);
    return marker >= 60 && route >= 8;
  });
  console.log(`first click on node ${there.node} at ${there.x},${there.y}: marker ${marker} pixels yellow, route ${route} of 20 places yellow`);
  if (!answered) fail(`one click on node ${there.node} at ${there.x},${there.y} did not choose it: its marker ${marker} pixels yellow, its route ${route} of 20 places`);
  await shot('route_drawn');
  const routed = pixels(), shown = (x, y) => yellowAt(routed, x, y);
  const drawn = { marker: markerLit(shown, there), route: routeLit(shown, there, nodes) };
  if (drawn.marker < 60 || drawn.route < 8) fail(`the route drawn to node ${there.node} does not read as yellow (marker ${drawn.marker}, route ${drawn.route})`);
  await click(there.x, there.y);
  await page.evaluate(HIDE_PAGE);
  await page.evaluate(() => { zorvantis.clock.longest = 0; zorvantis.clock.longestWait = 0; });
  const t0 = Date.now();
  const hidden = await page.evaluate(() => window.zvHidePage());
  if (hidden.waiting === 0) fail('the game asked for no frame while the page was hidden');
  await sleep(12000);   // the time away
  const back = await page.evaluate(() => window.zvShowPage());
  await p.frames(10);
  const clock = await page.evaluate(() => ({ ...zorvantis.clock }));
  console.log(`hidden for ${((Date.now() - t0) / 1000).toFixed(1)} s: the longest wait for a frame ${clock.longestWait.toFixed(1)} s; ` +
              `the frame back counted ${back.toFixed(4)} s, the one before the page was hidden ${hidden.frame.toFixed(4)} s; ` +
              `the longest frame counted ${clock.longest.toFixed(3)} s`);
  if (!(clock.longestWait > 11.5)) fail(`no frame waited through the 12 s the page was hidden (the longest wait ${clock.longestWait.toFixed(1)} s)`);
  // The frame back counts as the ordinary frame before it, to the last digit: none of the time away.
  if (back !== hidden.frame) fail(`the first frame back counted ${back.toFixed(4)} s, not the ${hidden.frame.toFixed(4)} s of the frame before the page was hidden`);
  // The second click, made once, set the ship off: it left node GALAXY.home and came to rest at
  // node GALAXY.target, the camera with it, so the eye finds that node nearest the picture's
  // middle, where it stays from one look to the next.
  let last = null, seen = null;
  const arrived = await waitFor(90, async () => {
    const ns = await view();
    const first = ns && ns[0];
    const still = first && last && first.node === last.node && Math.hypot(first.x - last.x, first.y - last.y) <= 2;
    last = first;
    seen = ns;
    return still && first.node === GALAXY.target;
  });
  await shot('after_hidden');
  const nearest = seen && seen[0] ? `node ${seen[0].node} at ${seen[0].x},${seen[0].y}` : 'no node';
  if (!arrived) fail(`the second click on node ${there.node} at ${there.x},${there.y}, its route drawn, did not bring the ship there ` +
                     `from node ${here.node} within 90 s of the page coming back: the camera rests on ${nearest}`);
  console.log(`journey from node ${here.node} to node ${there.node}: the camera at rest on it ${Math.round((Date.now() - t0) / 1000)} s after the page was hidden, ` +
              `${nearest}`);
}

(async () => {
  let status = 0, site, close = async () => {};
  try {
    fs.mkdirSync(live);
    run('cmake', ['-E', 'chdir', live, 'cmake', '-E', 'tar', 'xf', path.resolve(zip)]);
    run('convert', [mapPng, '-depth', '8', 'ppm:' + mapPpm]);
    const v1 = path.join(work, 'v1'), v2 = path.join(work, 'v2');
    fs.cpSync(live, v1, { recursive: true });

    site = await serve(live);
    const port = +new URL(site.url).port;
    const browser = await launch();
    close = browser.close;
    const context = browser.context;
    // The player's game seeds its galaxy from the clock, and a page's clock is Date.now: held
    // still, every game here is one galaxy the test knows, whose start shows several nodes.
    await context.addInitScript((now) => { Date.now = () => now; }, CLOCK);
    page = context.pages()[0] || await context.newPage();
    page.on('console', (m) => { if (m.type() === 'error') problems.push('console error: ' + m.text()); });
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    // The first visit, online: the game as ever; the worker keeps the release once it is loaded.
    // The probe page is asked where the buttons lie while the release's page loads beside it.
    const asking = placesFromProbe(context, probeSite, { seed: PROBE_SEED, shots: shotsDir, eye: eyeBin, work,
                                                         prefix: 'release_probe_' });
    await page.goto(site.url);
    places = await asking;
    await titleAndStart('online');
    await keepsOnly(v1);
    if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) fail('the service worker does not serve the page');

    // No network at all: the server gone and the browser offline.
    site.stop();
    await context.setOffline(true);
    // Every file the page asks for while offline, the music fetched after the title
    // included, comes from the service worker: one answered from elsewhere, or not at
    // all, is named. A request the reload itself cut off (net::ERR_ABORTED) is the old
    // page's, not a file missing.
    const unserved = [], fileOf = (url) => new URL(url).pathname.slice(1) || url;
    const fromElsewhere = (r) => { if (!r.fromServiceWorker()) unserved.push(`${fileOf(r.url())} (answered by the network)`); };
    const failed = (r) => {
      const why = r.failure() ? r.failure().errorText : 'failed';
      if (why === 'net::ERR_ABORTED') console.log(`offline: ${fileOf(r.url())} cut off by the reload`);
      else unserved.push(`${fileOf(r.url())} (${why})`);
    };
    const allServed = (when) => {
      if (unserved.length > 0) fail(`offline, ${when}: not served by the service worker: ${unserved.join(', ')}`);
    };
    page.on('response', fromElsewhere);
    page.on('requestfailed', failed);
    await page.reload();
    await titleAndStart('offline');
    allServed('from the reload to the play screen');
    await hiddenJourney();
    allServed('through the journey');
    page.off('response', fromElsewhere);
    page.off('requestfailed', failed);

    // A newer release at the same address: a reload finds it, and the page comes back as it.
    fs.cpSync(v1, v2, { recursive: true });
    fs.appendFileSync(path.join(v2, 'page.js'), '\nwindow.zvReleaseMark = 2;   // the newer release\n');
    run('cmake', ['-DSITE=' + v2, '-DVERSION=99.0.0', '-DTEMPLATE=' + swTemplate, '-P', offlineScript]);
    if (releaseOf(v2) === releaseOf(v1) || !releaseOf(v2).startsWith('zorvantis-99.0.0-')) fail('the newer release has no cache of its own');
    fs.rmSync(live, { recursive: true });
    fs.cpSync(v2, live, { recursive: true });
    await context.setOffline(false);
    site = await serve(live, port);
    await page.reload();
    const marked = () => page.evaluate(() => window.zvReleaseMark === 2).catch(() => false);
    if (!(await waitFor(120, marked))) fail('the page did not come back as the newer release');
    console.log('updated: the page runs the newer release');
    await keepsOnly(v2);
    p = player(page, { shots: shotsDir, eye: eyeBin, prefix: 'release_', work });
    await running('updated');
    await glowsUnder('updated', 'START GAME on the title', places.start, 90);
    await shot('updated_title');
    if (!(await marked())) fail('the page runs the older release after the update');
    if (problems.length > 0) fail('problems on the way:\n  ' + problems.join('\n  '));
    console.log('PASS: the web zip played online and offline, a hidden page counted as one ordinary frame, a newer release replaced it whole');
  } catch (e) {
    console.log('FAIL: ' + e.message);
    if (problems.length > 0) console.log('also seen:\n  ' + problems.join('\n  '));
    if (p) await shot('failed').catch(() => {});
    status = 1;
  } finally {
    await close();
    if (site) site.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(status);
})();
