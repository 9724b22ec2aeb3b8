// play_test.js -- the web build played in the system Chromium, like a player:
// the page loads and draws the title, START GAME clicked on a scaled canvas,
// the galaxy and its HUD, a node clicked twice and the ship's journey, SHIP
// INFO opened and closed, Escape to the summary, CONTINUE back to the title,
// fullscreen; every click with no hold at all, as a touchpad's tap gives it. Then the
// page at a phone's size either way up, and the same round by touch on the
// same page: taps with no length, a one-finger drag that pans by its length, a
// pinch that zooms and a two-finger tap that resets it, and in the tutorial a
// finger resting on a planet's PICKIP that shows its description before the
// lift picks the cargo up; EXIT. No console error and no failed request on the
// way. Without WebGL the page says so instead. Screenshots are kept.
//
// The page is played over a phone's slow line (slow 4G as web performance tools define it):
// its progress bar must only rise, START GAME is clicked as soon as the title is up, and the
// sounds fetched after the title must still be there when the game first plays them.
//
// The eye is the desktop end-to-end tests' screenshot reader (tests/e2e/eye.cpp):
// it reads 1280x1024 pictures, so every shot of the canvas is brought to the
// game's own pixels first.
//
// Usage: node play_test.js <site-dir> <eye-binary> <shots-dir>
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch, serve, retried, toPagePoint, animationFrames, pointAt } = require('./browser');

const [siteDir, eyeBin, shotsDir] = process.argv.slice(2);
if (!shotsDir) { console.error('usage: node play_test.js <site-dir> <eye-binary> <shots-dir>'); process.exit(2); }
fs.mkdirSync(shotsDir, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zv-web-'));
const ppm = path.join(work, 'shot.ppm');

// Fixed places in the game's pixels, as the desktop e2e tests know them.
const TITLE_START = [640, 696], TITLE_EXIT = [640, 901], CONTINUE = [640, 966];
const PASS_TIME = [80, 976], SHIP_INFO = [1200, 976], ITEM_0 = [660, 162], EVENT_OK = [660, 522];
const TITLE_TUTORIAL = [640, 798], ITEM_2 = [660, 367], NOWHERE = [640, 40];
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const PLAY_START_SOUND = 226;

let page, canvas;
let cdp = null;          // Chrome DevTools: touches with any number of fingers
let fingers = false;     // the round played by touch: click() taps
const problems = [];     // console errors, page errors, failed requests
const logLines = [];     // the game's event log as echoed to the console
const consoleLines = []; // everything else, raylib's own reports among them
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function fail(message) { throw new Error(message); }

// The game's picture, in page pixels and frames, on this page's canvas.
const toPage = (x, y) => toPagePoint(canvas, x, y);
const frames = (n) => animationFrames(page, n);
const point = (x, y) => pointAt(page, canvas, x, y);

// Pressed and released back to back: the game must count it however short.
async function click(x, y, button = 'left') {
  if (fingers && button === 'left') return tap(x, y);
  await point(x, y);
  await page.mouse.down({ button });
  await page.mouse.up({ button });
  await frames();
}

async function heldClick(x, y) {   // held across frames, as a hand holds it
  await point(x, y);
  await page.mouse.down();
  await frames();
  await sleep(100);
  await page.mouse.up();
  await frames();
}

async function tapKey(key) { await page.keyboard.press(key); await frames(); }

// Touches at places in the game's pixels; an end lifts every finger.
async function touches(type, points = []) {
  const touchPoints = [];
  for (const [id, [x, y]] of points.entries()) {
    const [px, py] = await toPage(x, y);
    touchPoints.push({ x: px, y: py, id });
  }
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
}

// A touch with no length, the mouse's pointer parked elsewhere first: the
// finger alone must bring the pointer to the place it clicks.
async function tap(x, y) {
  const [nx, ny] = await toPage(...NOWHERE);
  await page.mouse.move(nx, ny);
  await frames();
  await touches('touchStart', [[x, y]]);
  await touches('touchEnd');
  await frames();
}

async function fingerDrag(from, to, steps = 8) {
  await touches('touchStart', [from]);
  await frames();
  for (let k = 1; k <= steps; k++) {
    await touches('touchMove', [[from[0] + (to[0] - from[0]) * k / steps, from[1] + (to[1] - from[1]) * k / steps]]);
    await frames(2);
  }
  await touches('touchEnd');
  await frames(3);
}

const twoFingers = ([x, y], apart) => [[x - apart / 2, y], [x + apart / 2, y]];

async function pinch(centre, from, to, steps = 6) {
  await touches('touchStart', twoFingers(centre, from));
  await frames();
  for (let k = 1; k <= steps; k++) { await touches('touchMove', twoFingers(centre, from + (to - from) * k / steps)); await frames(2); }
  await touches('touchEnd');
  await frames(3);
}

async function press(key) {
  await page.keyboard.down(key);
  await frames();
  await sleep(200);
  await page.keyboard.up(key);
  await frames();
}

// The canvas as shown, kept under a name when given, and brought to 1280x1024 for the eye.
async function shot(name) {
  const png = path.join(name ? shotsDir : work, (name ? `web_${name}` : 'shot') + '.png');
  await canvas.screenshot({ path: png });
  const c = spawnSync('convert', [png, '-filter', 'point', '-resize', '1280x1024!', '-depth', '8', 'ppm:' + ppm]);
  if (c.status !== 0) fail('convert failed: ' + c.stderr);
}

function eye(...args) {
  const r = spawnSync(eyeBin, [args[0], ppm, ...args.slice(1).map(String)], { encoding: 'utf8' });
  return { ok: r.status === 0, out: r.stdout };
}

async function hovered(x, y) { await point(x, y); await frames(); await shot(); return eye('hover', x, y).ok; }
async function itemUp(x, y) { return (await hovered(x, y)) && eye('bar', y).ok; }
async function summaryUp() { return (await hovered(...CONTINUE)) && !(await hovered(...PASS_TIME)); }

async function waitFor(seconds, what) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await what()) return true;
    await sleep(400);
  }
  return false;
}

// Where the nodes are in the last shot, the map read at a zoom (default 1): [{ node, x, y }],
// the one nearest the centre first; .camera is the world point at the picture's top left and
// .matched the markers the eye put on nodes.
function read(zoom) {
  const r = eye('view', path.join(work, 'map.ppm'), ...(zoom ? [zoom] : []));
  if (!r.ok) return null;
  const lines = r.out.split('\n');
  const nodes = lines.filter((l) => l.startsWith('node ')).map((l) => {
    const f = l.split(/\s+/);
    return { node: +f[1], x: +f[2], y: +f[3] };
  });
  const cam = (lines.find((l) => l.startsWith('camera ')) || 'camera 0 0').split(/\s+/);
  nodes.camera = { x: +cam[1], y: +cam[2] };
  nodes.matched = +((lines[0].match(/matched (\d+)/) || [0, 0])[1]);
  return nodes;
}

async function view() { await shot(); return read(); }

// Whatever the galaxy opened by itself: an event's OK, or a patrol's attack fought out.
async function answerEvents() {
  for (let round = 0; round < 6; round++) {
    if (await itemUp(...EVENT_OK)) { console.log('  an event answered'); await click(...EVENT_OK); await sleep(800); continue; }
    if (await itemUp(...ITEM_0)) {
      console.log('  a menu answered with its first item');
      await click(...ITEM_0);
      await sleep(1000);
      if (!(await waitFor(240, async () => (await hovered(...PASS_TIME)) || (await summaryUp())))) fail('a battle did not end');
      continue;
    }
    return;
  }
}

async function lum(x, y, w, h) { return parseFloat(eye('lum', x, y, w, h).out); }

// Pixels of the last shot in a rectangle that pass a colour test.
function countPixels(x0, y0, w, h, test) {
  const data = fs.readFileSync(ppm);
  const head = data.toString('latin1', 0, 32).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const width = +head[1], start = head[0].length;
  let n = 0;
  for (let y = y0; y < y0 + h; y++)
    for (let x = x0; x < x0 + w; x++) {
      const i = start + 3 * (y * width + x);
      if (test(data[i], data[i + 1], data[i + 2])) n++;
    }
  return n;
}

// SHIP INFO opens the ship's summary over the map and the same button closes it.
// The summary always draws its yellow title, its white row labels and their
// light blue figures at the same places; the map there has a node's white name
// at most, and next to no yellow or light blue.
function shipSummaryText() {
  const title = countPixels(780, 100, 320, 60, (r, g, b) => r > 190 && g > 170 && b < 110);
  const labels = countPixels(620, 180, 380, 170, (r, g, b) => r > 200 && g > 200 && b > 200);
  const figures = countPixels(1000, 180, 240, 170, (r, g, b) => b > 180 && g > 160 && r < 140);
  return { title, labels, figures, shown: title > 500 && labels > 3000 && figures > 1500 };
}

async function shipInfoOpensAndShuts(how) {
  const look = async () => { await point(640, 300); await frames(); await shot(); return shipSummaryText(); };
  const words = (t) => `title ${t.title}, labels ${t.labels}, figures ${t.figures}`;
  const closed = await look();
  if (closed.shown) fail('the ship summary is up before SHIP INFO: ' + words(closed));
  // A click the game does not read yet (a turn still ending on a slow machine) is clicked again.
  let open = null;
  for (let clicks = 1; clicks <= 3 && !(open && open.shown); clicks++) {
    if (clicks > 1) retried(`SHIP INFO showed no ship summary: clicked again (click ${clicks})`);
    await click(...SHIP_INFO);
    await waitFor(15, async () => (open = await look()).shown);
  }
  await shot('ship_info' + how);
  await click(...SHIP_INFO);
  let again = null;
  await waitFor(15, async () => !(again = await look()).shown);
  console.log(`ship info${how}: summary text pixels closed (${words(closed)}), open (${words(open)}), closed again (${words(again)})`);
  if (!open.shown) fail('SHIP INFO did not open');
  if (again.shown) fail('SHIP INFO did not close');
}

// Escape, tapped, ends play; a menu waiting at that moment is answered first.
async function toSummary() {
  let summary = false;
  for (let attempt = 0; attempt < 3 && !summary; attempt++) {
    if (attempt > 0) retried(`no summary after Escape: pressed again (press ${attempt + 1})`);
    await tapKey('Escape');
    summary = await waitFor(45, summaryUp);
    if (!summary) await answerEvents();
  }
  if (!summary) fail('no summary after Escape');
}

// A phone either way up: the picture fits at 5:4, the bar and its buttons are
// on screen, and nothing of the page scrolls.
async function phoneSizes() {
  for (const [width, height] of [[390, 844], [844, 390], [820, 1180]]) {
    await page.setViewportSize({ width, height });
    await sleep(300);
    const box = await canvas.boundingBox();
    const button = await page.locator('#fullscreen').boundingBox();
    const scroll = await page.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.scrollHeight]);
    console.log(`${width}x${height}: canvas ${Math.round(box.width)}x${Math.round(box.height)} at ${Math.round(box.x)},${Math.round(box.y)}, ` +
                `Fullscreen button at ${Math.round(button.x)},${Math.round(button.y)}, page ${scroll.join('x')}`);
    if (Math.abs(box.width / box.height - 1.25) > 0.01) fail(`${width}x${height}: the canvas is not 5:4`);
    if (box.x < -0.5 || box.y < -0.5 || box.x + box.width > width + 0.5 || box.y + box.height > height + 0.5) fail(`${width}x${height}: the canvas does not fit`);
    if (Math.max(box.width / width, box.height / height) < 0.8) fail(`${width}x${height}: the canvas leaves the screen mostly empty`);
    if (button.x < 0 || button.y < 0 || button.x + button.width > width || button.y + button.height > height) fail(`${width}x${height}: the bar is off screen`);
    if (scroll[0] > width || scroll[1] > height) fail(`${width}x${height}: the page scrolls`);
    await page.screenshot({ path: path.join(shotsDir, `web_page_${width}x${height}.png`) });
  }
  await page.setViewportSize({ width: 1280, height: 1100 });
  await sleep(500);
}

// In the tutorial, by touch: two journeys to a planet, where a finger resting on
// PICKIP shows its description and the lift picks cargo up.
async function tutorialTrade() {
  // The tutorial's galaxy is always the same: a chain of nodes one picture-pixel
  // row apart from node 0 at the top left, the planet at node 2 offering cargo.
  // Its nodes sit above the camera's lowest reach, so the camera's y is pinned
  // and a node is drawn at its world y; long drags pin x to the left edge too,
  // and an exact drag from there puts it where a node can be tapped. The camera
  // follows the ship, so after a journey its left edge may be anywhere up to
  // 3840 (the world 5120 wide, the picture 1280): four drags of 1200 reach 0.
  await tap(...TITLE_TUTORIAL);
  if (!(await waitFor(60, () => hovered(...PASS_TIME)))) fail('a tap on TUTORIAL did not start it');
  await point(640, 300);
  await tapKey('F2');
  const NODE_2 = [1998, 430];
  const cameraAt = async (x) => {   // returns where a world place is drawn then
    for (let k = 0; k < 4; k++) await fingerDrag([40, 600], [1240, 600]);
    await fingerDrag([640 + (x - 640) / 2, 600], [640 - (x - 640) / 2, 600]);
    await sleep(300);
    return ([wx, wy]) => [Math.round(wx - x + 640), Math.round(wy)];
  };
  // A tap on the planet's node chooses the route, the next one sets off (one link
  // a turn in the tutorial), and once there a tap opens its trade. A journey
  // still running on a slow machine takes no input: the round is tried again.
  let at = null, menu = false, journeys = 0;
  for (let round = 0; round < 6 && !menu; round++) {
    at = (await cameraAt(1840))(NODE_2);
    await tap(...at);
    if (await waitFor(3, () => itemUp(...ITEM_0))) { menu = true; break; }
    await tap(...at);
    journeys++;
    await sleep(6000);
  }
  if (!menu) fail('the planet\'s trade menu did not open by taps (its node drawn at ' + at + ')');
  console.log(`tutorial: ${journeys} journeys by taps, the planet's trade menu opened by a tap at ${at}`);

  // A finger resting on PICKIP shows its description (the tutorial's hint box
  // dims the item's own glow too much for the eye); the lift picks cargo up.
  const rows = [620, 610, 660, 200];
  const text = (r, g, b) => (r > 180 && g > 160 && b < 120) || (b > 180 && g > 160 && r < 140);   // yellow and light blue
  await page.mouse.move(...(await toPage(...NOWHERE)));
  await frames(3);
  await shot();
  const bare = countPixels(...rows, text);
  const cargoBefore = parseInt(eye('cargo').out.split(' ')[2], 10);
  await touches('touchStart', [ITEM_0]);
  await frames(3);
  await sleep(300);
  await shot('finger_resting');
  const described = countPixels(...rows, text);
  await touches('touchEnd');
  await frames(3);
  await sleep(1500);
  await page.mouse.move(...(await toPage(...NOWHERE)));
  await frames(3);
  await shot('finger_lifted');
  const cargoAfter = parseInt(eye('cargo').out.split(' ')[2], 10);
  console.log(`trade by touch: description text pixels ${bare} with no finger, ${described} with the finger resting; ` +
              `cargo pixels ${cargoBefore} before the lift, ${cargoAfter} after`);
  if (!(described > 300 && described > 4 * bare)) fail('a resting finger did not show the description');
  if (!(cargoAfter > cargoBefore + 200)) fail('lifting the finger did not pick cargo up');
}

// The round once more, by touch alone (the mouse only parks the pointer away
// before each tap, and points for the eye's looks).
async function touchRound() {
  await tap(...TITLE_START);
  if (!(await waitFor(60, () => hovered(...PASS_TIME)))) fail('a tap on START GAME did not start a game');
  await point(640, 300);
  await tapKey('F2');
  await answerEvents();

  // One finger dragged pans the map by the drag's own length (the zoom is 1).
  let panned = null;
  for (let attempt = 0; attempt < 5 && !panned; attempt++) {
    await sleep(1000);
    await answerEvents();
    const still = await view();
    if (!still || still.length === 0) continue;
    const way = attempt % 2 === 0 ? 1 : -1;   // the map stops at the galaxy's edges
    const d = [-way * 240, -way * 120];
    await fingerDrag([640, 500], [640 + d[0], 500 + d[1]]);
    await sleep(300);
    const after = await view();
    const same = after && after.find((n) => n.node === still[0].node);
    if (!same) continue;
    const moved = [same.x - still[0].x, same.y - still[0].y];
    console.log(`finger drag of ${d.join(',')}: node ${still[0].node} moved ${moved.map(Math.round).join(',')} on screen`);
    if (Math.hypot(moved[0] - d[0], moved[1] - d[1]) <= 0.1 * Math.hypot(...d)) panned = moved;
  }
  if (!panned) fail('a one-finger drag did not pan the map by its length');

  // Two fingers spread zoom in; a two-finger tap brings the usual zoom back.
  const spread = (ns, a, b) => {
    const p = ns && ns.find((n) => n.node === a), q = ns && ns.find((n) => n.node === b);
    return p && q ? Math.hypot(p.x - q.x, p.y - q.y) : 0;
  };
  const base = await view();
  if (!base || base.length < 2) fail('too few nodes on screen to see a pinch');
  const [na, nb] = [base[0].node, base[1].node];
  const s0 = spread(base, na, nb);
  await page.evaluate(() => { window.zvTurns = []; window.addEventListener('wheel', (e) => window.zvTurns.push(e.deltaY), true); });
  await pinch([640, 500], 100, 400);
  const turns = await page.evaluate(() => window.zvTurns.join(' '));
  await sleep(1500);
  const s1 = spread(await view(), na, nb);
  await shot('pinched');
  await touches('touchStart', twoFingers([640, 500], 120));
  await touches('touchEnd');
  await frames(3);
  await sleep(1500);
  const s2 = spread(await view(), na, nb);
  console.log(`pinch: wheel turns sent ${turns}; nodes ${na} and ${nb} ${Math.round(s0)} px apart, pinched ${Math.round(s1)} (0: markers not at their usual size), ` +
              `after a two-finger tap ${Math.round(s2)}`);
  if (!(s1 === 0 || s1 > 1.1 * s0)) fail('spreading two fingers did not zoom in');
  if (!(Math.abs(s2 - s0) <= 0.1 * s0)) fail('a two-finger tap did not bring the usual zoom back');

  await shipInfoOpensAndShuts('_touch');
  await toSummary();
  await tap(...CONTINUE);
  if (!(await waitFor(90, () => hovered(...TITLE_TUTORIAL)))) fail('no title after CONTINUE tapped');

  await tutorialTrade();
  await tap(...ITEM_2);   // LEAVE
  await sleep(1000);
  await toSummary();
  await tap(...CONTINUE);
  if (!(await waitFor(90, () => hovered(...TITLE_EXIT)))) fail('no title after the tutorial');
  console.log('touch round: START GAME, drag, pinch, two-finger tap, SHIP INFO, Escape, CONTINUE, TUTORIAL, a trade, all by touch');
}

async function playThrough(url) {
  // A window smaller than the picture: the canvas is scaled down to fit.
  const { context, close } = await launch([], { width: 1000, height: 800 }, { hasTouch: true });
  try {
    page = context.pages()[0] || await context.newPage();
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push('console error: ' + m.text());
      if (m.text().startsWith('[log] ')) logLines.push(m.text().slice(6));
      else consoleLines.push(m.text());
    });
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('requestfailed', (r) => problems.push('request failed: ' + r.url() + ' ' + (r.failure() || {}).errorText));
    page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });

    const line = await context.newCDPSession(page);
    await line.send('Network.enable');
    await line.send('Network.emulateNetworkConditions', SLOW_4G);
    // Every change of the progress bar, as it happens.
    await page.addInitScript(() => {
      window.zvBar = [];
      document.addEventListener('DOMContentLoaded', () => {
        const bar = document.getElementById('load-bar');
        if (bar) new MutationObserver(() => window.zvBar.push([Number(bar.value), Number(bar.max)]))
          .observe(bar, { attributes: true, attributeFilter: ['value', 'max'] });
      });
    });

    await page.goto(url);
    canvas = page.locator('#canvas');
    if (!(await waitFor(90, async () => logLines.some((l) => l.startsWith('Gamepad name'))))) fail('the game did not start (no log line in the console)');
    console.log('started; the log reaches the console: ' + JSON.stringify(logLines.slice(0, 2)));

    // The download progress bar counted every byte of the code and the data, then gave way to the game.
    const bar = await page.evaluate(() => {
      const p = document.getElementById('load-bar');
      return { value: p.value, max: p.max, shown: !document.getElementById('loading').hidden };
    });
    const codeAndData = ['zorvantis.wasm', 'zorvantis.data'].reduce((n, f) => n + fs.statSync(path.join(siteDir, f)).size, 0);
    console.log(`progress bar: ${bar.value} of ${bar.max} bytes at the start, ${bar.shown ? 'still shown' : 'gone'}`);
    if (bar.shown) fail('the progress bar still covers the game');
    if (bar.value !== codeAndData || bar.max !== codeAndData) fail(`the progress bar did not count the ${codeAndData} bytes of code and data`);
    // Its whole length known from the start, and never a step back.
    const trace = await page.evaluate(() => window.zvBar);
    const lengths = [...new Set(trace.map(([, max]) => max))];
    const fallsAt = trace.findIndex(([value], i) => i > 0 && value < trace[i - 1][0]);
    console.log(`progress bar: ${trace.length} changes, its length ${lengths.join(' then ')} bytes` +
                (fallsAt > 0 ? `, back from ${trace[fallsAt - 1][0]} to ${trace[fallsAt][0]}` : ', never back'));
    if (lengths.length !== 1 || lengths[0] !== codeAndData) fail(`the progress bar's length was not ${codeAndData} bytes from the start`);
    if (fallsAt > 0) fail('the progress bar went back');

    // Every data file was found in the packed file system, and the four effects' GLSL 100
    // shaders compiled and linked (raylib reports a failure as a warning, not an error).
    const missing = consoleLines.filter((l) => /Failed to (open|load)|Failed to compile|Failed to link/.test(l));
    if (missing.length > 0) fail('data or shaders failed:\n  ' + missing.join('\n  '));
    for (const effect of ['wave', 'mosaic', 'crt', 'edge_fade'])
      if (!consoleLines.some((l) => l.includes(`[shaders/${effect}_100.fs] Text file loaded successfully`))) fail(`no ${effect}_100.fs`);
    const programs = consoleLines.filter((l) => /Program shader loaded successfully/.test(l)).length;
    console.log(`shaders: ${programs} programs linked (the default one and the four effects)`);
    if (programs !== 5) fail('not every shader linked');

    // Scaled to fit at 5:4 with crisp pixels.
    const box = await canvas.boundingBox();
    const style = await canvas.evaluate((c) => getComputedStyle(c).imageRendering);
    console.log(`canvas shown at ${box.width}x${box.height} (${style})`);
    if (Math.abs(box.width / box.height - 1.25) > 0.01) fail('the canvas is not 5:4');
    if (box.width > 1000 || box.height > 800 || box.width < 900) fail('the canvas does not fit the window');
    if (style !== 'pixelated' && style !== 'crisp-edges') fail('the canvas is smoothed');
    if (!(await canvas.evaluate((c) => !c.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }))))) fail('the right button opens the context menu');

    // The title, drawn: the logo bright against the stars, START GAME waiting for a click,
    // clicked at once, as the quickest player would.
    if (!(await waitFor(60, () => hovered(...TITLE_START)))) fail('no START GAME glowing under the pointer on the title');
    const titleAt = Date.now();
    // Sound waits for the first gesture.
    const before = await page.evaluate(() => window.zorvantisAudioStates());
    await click(...TITLE_START);
    const startAfter = Date.now() - titleAt;
    const logo = await lum(300, 40, 680, 90), sky = await lum(100, 260, 1080, 200);   // the title as last shot
    console.log(`title: logo brightness ${logo}, sky ${sky}`);
    if (!(logo > sky + 30)) fail('no title logo drawn');
    const after = await page.evaluate(() => window.zorvantisAudioStates());
    console.log(`audio before the first click ${before}, after ${after}`);
    const live = after.filter((s) => s !== 'closed');   // the audio library closes its probes
    if (live.length === 0 || live.some((s) => s !== 'running')) fail('the first click did not start the sound');

    if (!(await waitFor(60, () => hovered(...PASS_TIME)))) fail('the play screen did not come');
    await shot('play_scaled');
    // Play starts with a voice clip, a file the page fetched after the title: it played.
    const early = await page.evaluate((n) => ({ plays: Module._zv_sound_plays(n), skipped: Module._zv_sounds_skipped() }), PLAY_START_SOUND);
    console.log(`START GAME clicked ${(startAfter / 1000).toFixed(1)} s after the title was seen; sound ${PLAY_START_SOUND} ` +
                `played ${early.plays} time(s), plays skipped for a file not there yet: ${early.skipped}`);
    if (early.plays !== 1 || early.skipped !== 0) fail(`sound ${PLAY_START_SOUND} did not play at the start of play: its file had not arrived`);

    // The picture at its own size now, and the CRT off so the eye sees straight.
    await page.setViewportSize({ width: 1280, height: 1100 });
    await sleep(500);
    const full = await canvas.boundingBox();
    if (Math.round(full.width) !== 1280) fail('the canvas did not grow with the window: ' + full.width);
    await point(640, 300);
    await tapKey('F2');
    for (const map of ['map_1', 'map_2'])
      spawnSync('convert', [path.join(siteDir, '..', 'data', 'gfx', map + '.png'), '-depth', '8', 'ppm:' + path.join(work, map + '.ppm')]);
    fs.copyFileSync(path.join(work, 'map_1.ppm'), path.join(work, 'map.ppm'));

    await answerEvents();
    let nodes = await view();
    await shot('galaxy');
    if (!nodes || nodes.length < 3) fail('no galaxy on screen: ' + JSON.stringify(nodes));
    // The HUD's top line: SAVED and ON HAND in yellow figures on their green rule.
    const yellow = countPixels(0, 0, 900, 30, (r, g, b) => r > 190 && g > 170 && b < 110);
    const green = countPixels(0, 0, 1280, 30, (r, g, b) => g > 100 && g > r + 40 && g > b + 20);
    console.log(`galaxy: ${nodes.length} nodes on screen; HUD yellow pixels ${yellow}, green ${green}`);
    if (yellow < 300 || green < 300) fail('no HUD');
    // Both bands scroll diagonal stripes, 32 pixels apart along a row; a texture
    // clamped at its edge leaves flat lines there instead. Looked at between the
    // HUD's words in a few places, since what the map shows under a band can hide
    // them in one: a clamped texture shows them in none.
    const bands = { top: [[300, 4, 200, 36], [840, 4, 160, 36]],
                    bottom: [[160, 968, 240, 40], [400, 968, 240, 40], [640, 968, 240, 40], [880, 968, 240, 40]] };
    for (const [band, places] of Object.entries(bands)) {
      const looks = places.map(([x, y, w, h]) => eye('stripes', x, y, w, h, 32));
      console.log(`  ${band} band: ${looks.map((l) => (l.ok ? 'striped' : 'flat') + ' (' + l.out.trim().replace('stripes: ', '') + ')').join('; ')}`);
      if (!looks.some((l) => l.ok)) fail(`no stripes in the HUD's ${band} band`);
    }
    if (!(await hovered(...PASS_TIME)) || !(await hovered(...SHIP_INFO))) fail('no PASS TIME and SHIP INFO buttons');

    // Travel: a node near the ship clicked twice; the camera follows the ship there. One the
    // camera can centre on comes first (by the world's edge the camera stops short of the ship).
    const here = nodes[0];
    const centrable = (n) => {
      const wx = n.x + nodes.camera.x, wy = n.y + nodes.camera.y;
      return wx > 740 && wx < 4380 && wy > 612 && wy < 3484;
    };
    const candidates = nodes.slice(1).filter((n) => n.x > 60 && n.x < 1220 && n.y > 70 && n.y < 900)
      .map((n) => ({ ...n, centrable: centrable(n), d: Math.hypot(n.x - here.x, n.y - here.y) + (centrable(n) ? 0 : 1e6) })).filter((n) => n.d > 60)
      .sort((a, b) => a.d - b.d);
    if (candidates.length === 0) fail('no node to travel to');
    const there = candidates[0];
    console.log(`travel: from node ${here.node} to node ${there.node} at ${there.x},${there.y}` +
                (there.centrable ? '' : ' (by the world\'s edge: the camera cannot centre on it)'));
    await click(there.x, there.y);
    await sleep(800);
    await click(there.x, there.y);
    let moved = false, arrived = false, again = Date.now() + 20000, resent = 0;
    const end = Date.now() + 120000;
    let kept = false;
    while (Date.now() < end && !arrived) {
      await answerEvents();
      if (!moved && Date.now() > again) {   // the route shown and still waiting: the travel click once more
        retried('still at the start: the destination clicked again');
        await click(there.x, there.y);
        again = Date.now() + 30000;
      } else if (moved && Date.now() > again && resent < 2 && nodes) {
        // The galaxy stopped the journey short (an event, a hazard's jump): sent on again, as a player would.
        const still = nodes.find((n) => n.node === there.node);
        if (still && still.x > 60 && still.x < 1220 && still.y > 70 && still.y < 900) {
          retried(`stopped short of node ${there.node}: it was clicked twice more`);
          await click(still.x, still.y);
          await sleep(800);
          await click(still.x, still.y);
          resent++;
        }
        again = Date.now() + 30000;
      }
      nodes = await view();
      if (nodes && nodes.length > 0) {
        if (nodes[0].node !== here.node) { moved = true; if (!kept) { await shot('travel'); kept = true; } }
        // Arrived: the camera centred on it; by the world's edge, where it cannot, it is at least nearest the centre.
        if (nodes[0].node === there.node && (Math.hypot(nodes[0].x - 640, nodes[0].y - 512) < 200 || !there.centrable)) arrived = true;
      }
      await sleep(700);
    }
    console.log(`travel: moved ${moved}, arrived ${arrived}`);
    await shot('arrived');
    if (!moved) fail('the ship did not travel');
    if (!arrived) fail(`the ship did not arrive at node ${there.node}`);
    await answerEvents();

    // The right button drags the map (no context menu in the way). The map takes
    // it once the turn after the journey is over, so the drag is tried a few times.
    let shift = 0;
    for (let attempt = 0; attempt < 5 && !(shift > 60); attempt++) {
      if (attempt > 0) retried(`the right-button drag did not pan the map: dragged again (drag ${attempt + 1})`);
      await sleep(1500);
      await answerEvents();
      const still = await view();
      if (!still || still.length === 0) continue;
      await point(640, 500);
      await page.mouse.down({ button: 'right' });
      await frames();
      const way = attempt % 2 === 0 ? 1 : -1;   // the other way too: the map stops at the galaxy's edges
      for (let k = 1; k <= 6; k++) {
        const [px, py] = await toPage(640 - way * 30 * k, 500 - way * 15 * k);
        await page.mouse.move(px, py);
        await frames(2);
      }
      await page.mouse.up({ button: 'right' });
      await frames();
      const panned = await view();
      const same = panned && panned.find((n) => n.node === still[0].node);
      shift = same ? Math.hypot(same.x - still[0].x, same.y - still[0].y) : 1000;
      console.log(`right-drag of 200 px: node ${still[0].node} moved ${Math.round(shift)} px on screen`);
    }
    if (!(shift > 60)) fail('the right-button drag did not pan the map');

    // The wheel zooms: the eye reads the map at another zoom, its markers and the
    // distances between them scaled (a picture it cannot read at any zoom is no
    // zoom); the wheel's click brings the usual zoom back.
    const pairSpread = (ns, a, b) => {
      const p = ns && ns.find((n) => n.node === a), q = ns && ns.find((n) => n.node === b);
      return p && q ? Math.hypot(p.x - q.x, p.y - q.y) : 0;
    };
    // The wheel zooms about the middle of the picture, and at its deepest only the
    // middle two thirds stay on screen, where the eye needs markers to read the
    // map, and two alone may fit more than one place: the spot with the most nodes
    // near it is dragged to the middle first. A star or a planet may hide a marker;
    // then the wheel's click and the next spot, up to three.
    let base = null, out = null, zoom = 0, both = [];
    const spotsTried = [];
    for (let attempt = 0; attempt < 3 && !(out && out.matched >= 2 && both.length >= 2); attempt++) {
      if (attempt > 0) {
        retried(`the zoomed map was not read with two known nodes: another spot dragged to the middle (try ${attempt + 1})`);
        await click(640, 500, 'middle');
        await sleep(1500);
      }
      base = await view();
      if (!base || base.length < 2) fail('too few nodes on screen to see a zoom');
      let spot = null;
      for (const c of base.flatMap((n, i) => base.slice(i).map((m) => ({ x: (n.x + m.x) / 2, y: (n.y + m.y) / 2 })))) {
        const near = base.filter((n) => Math.abs(n.x - c.x) < 380 && Math.abs(n.y - c.y) < 280).map((n) => n.node).sort();
        const key = near.join(' ');
        if (near.length >= 2 && !spotsTried.includes(key) && (!spot || near.length > spot.count)) spot = { ...c, key, count: near.length };
      }
      if (spot) {
        spotsTried.push(spot.key);
        await point(Math.round(spot.x), Math.round(spot.y));
        await page.mouse.down({ button: 'right' });
        await frames();
        for (let k = 1; k <= 6; k++) {
          const [px, py] = await toPage(spot.x + (640 - spot.x) * k / 6, spot.y + (512 - spot.y) * k / 6);
          await page.mouse.move(px, py);
          await frames(2);
        }
        await page.mouse.up({ button: 'right' });
        await frames();
        base = await view();
        if (!base || base.length < 2) fail('too few nodes on screen to see a zoom');
      }
      await point(640, 500);
      // Two notches upwards, as a mouse wheel reports them (100 px each): two steps in.
      for (let k = 0; k < 2; k++) { await page.mouse.wheel(0, -100); await frames(2); }
      await sleep(1500);
      await shot();
      out = null; zoom = 0;
      for (const z of [0.5, 0.625, 0.75, 0.875, 1, 1.125, 1.25, 1.375, 1.5]) {   // the wheel's steps
        const seen = read(z);
        if (seen && (!out || seen.matched > out.matched)) { out = seen; zoom = z; }
      }
      // Two nodes on screen at both zooms, their distance before and after.
      both = (out || []).filter((n) => base.some((b) => b.node === n.node));
    }
    const [na, nb] = both.length >= 2 ? [both[0].node, both[1].node] : [base[0].node, base[1].node];
    const s0 = pairSpread(base, na, nb), s1 = pairSpread(out, na, nb);
    await shot('zoomed');
    await click(640, 500, 'middle');
    await sleep(1500);
    const back = await view();
    console.log(`wheel: nodes ${na} and ${nb} ${Math.round(s0)} px apart; zoomed, the map read at zoom ${zoom} ` +
                `(${out ? out.matched : 0} markers), those nodes ${Math.round(s1)} px apart; ` +
                `after the wheel's click ${back ? back.length : 0} nodes read`);
    if (!out || out.matched < 2) fail('after the wheel the eye reads no map at any zoom');
    if (zoom === 1 || !(s1 > 0 && Math.abs(s1 - s0) > 0.1 * s0)) fail('the wheel did not zoom the map');
    // 1.25: a raw 100 px per notch would have gone to the deepest zoom (1.5), reversed to the widest (0.5).
    if (zoom < 1.125 || zoom > 1.375) fail(`two notches of the wheel upwards gave zoom ${zoom}, not about 1.25`);
    if (!back || back.length < 2) fail('the wheel click did not bring the usual zoom back');

    await shipInfoOpensAndShuts('');
    await toSummary();
    await shot('summary');
    await heldClick(...CONTINUE);
    if (!(await waitFor(90, () => hovered(...TITLE_START)))) fail('no title after CONTINUE');
    await shot('title_again');
    if (await hovered(...TITLE_EXIT) === false) fail('EXIT does not glow under the pointer');
    if (await hovered(640, 300)) fail('the title glows where there is no item');
    console.log('summary, CONTINUE, title again');

    // The fullscreen button: the stage fills the screen and the picture still fits it at 5:4.
    await page.click('#fullscreen');
    await sleep(500);
    const inFull = await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
    const fullBox = await canvas.boundingBox();
    const screen = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
    console.log(`fullscreen: ${inFull}, canvas ${fullBox.width}x${fullBox.height} in ${screen.join('x')}`);
    if (inFull !== 'stage') fail('the fullscreen button did not go fullscreen');
    if (Math.abs(fullBox.width / fullBox.height - 1.25) > 0.01 || fullBox.width > screen[0] + 0.5 || fullBox.height > screen[1] + 0.5)
      fail('the picture does not fit the full screen at 5:4');
    await page.evaluate(() => document.exitFullscreen());
    await sleep(500);

    await phoneSizes();
    cdp = await context.newCDPSession(page);
    fingers = true;
    await touchRound();

    // Every file fetched after the title arrived and went into the bank or a music track, no
    // sound was asked for before its file was there, and the log holds no error for any of them.
    const late = await page.evaluate(() => {
      const files = JSON.parse(document.getElementById('build').textContent).late.map(([file]) => file);
      const loaded = (file) => {
        const clip = /rb_(\d\d)\.mp3$/.exec(file), sting = /(\d\d\d)\.wav$/.exec(file), track = /m_00(\d)\.mp3$/.exec(file);
        if (clip) return Module._zv_sound_loaded(220 + Number(clip[1]));
        if (sting) return Module._zv_sound_loaded(Number(sting[1]));
        if (track) return Module._zv_music_loaded(Number(track[1]) - 1);
        if (file.endsWith('.png')) return Module._zv_pictures_missing() === 0 ? 1 : 0;   // every picture there
        return -1;
      };
      return { files: files.length, missing: files.filter((f) => loaded(f) !== 1), coming: Module.zvComing.size,
               skipped: Module._zv_sounds_skipped() };
    });
    console.log(`late files: ${late.files} fetched after the title, ${late.files - late.missing.length} loaded by the game; ` +
                `plays skipped for a file not there yet: ${late.skipped}`);
    if (late.files === 0 || late.missing.length > 0 || late.coming > 0) fail('late files not loaded: ' + late.missing.join(' '));
    if (late.skipped !== 0) fail(`${late.skipped} plays were skipped: a file came after the game first played it`);
    const errors = logLines.filter((l) => /ERROR|not successfully loaded/.test(l));
    if (errors.length > 0) fail('errors in the log:\n  ' + errors.join('\n  '));

    // EXIT tapped on the title ends the game; the page says so.
    await tap(...TITLE_EXIT);
    const ended = await waitFor(30, async () => /has ended/.test(await page.locator('#notice').innerText()) &&
                                               await page.locator('#notice').isVisible());
    await page.screenshot({ path: path.join(shotsDir, 'web_exit.png') });
    if (!ended) fail('EXIT did not end the game with the page\'s word');
    console.log('EXIT: the page says the game has ended');
  } catch (e) {
    if (page) await shot('failed').catch(() => {});
    throw e;
  } finally {
    await close();
  }
}

// Without WebGL the page says so and does not load the game.
async function withoutWebGL(url) {
  const { context, close } = await launch(['--disable-webgl', '--disable-3d-apis']);
  try {
    const p = context.pages()[0] || await context.newPage();
    const asked = [];
    p.on('request', (r) => asked.push(r.url()));
    await p.goto(url);
    await p.waitForTimeout(1500);
    const text = await p.locator('#notice').innerText();
    await p.screenshot({ path: path.join(shotsDir, 'web_no_webgl.png') });
    console.log('without WebGL: ' + JSON.stringify(text));
    if (!/WebGL/.test(text) || !(await p.locator('#notice').isVisible())) fail('no WebGL message');
    if (asked.some((u) => u.endsWith('zorvantis.js'))) fail('the game was loaded without WebGL');
  } finally {
    await close();
  }
}

(async () => {
  const site = await serve(siteDir);
  let status = 0;
  try {
    await playThrough(site.url);
    await withoutWebGL(site.url);
    if (problems.length > 0) fail('problems on the way:\n  ' + problems.join('\n  '));
    console.log('PASS: web play-through');
  } catch (e) {
    console.log('FAIL: ' + e.message);
    if (problems.length > 0) console.log('also seen:\n  ' + problems.join('\n  '));
    console.log('screenshots in ' + shotsDir);
    status = 1;
  } finally {
    site.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(status);
})();
