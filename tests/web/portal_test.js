// portal_test.js -- the released web zip as a game portal hosts it: unpacked under a sub-path
// (/html/4821/) of one origin (127.0.0.1) and shown in a 960 by 768 iframe of a long page of
// another (localhost), with allow="autoplay; fullscreen". Played with the mouse: the title,
// START GAME, the sound after that first click, the wheel zooming the map without scrolling the
// host page, Space, the arrows, Page Down and End not scrolling it, F2 turning the CRT pass
// over, Escape ending the game to the summary, CONTINUE back to the title, the page's Fullscreen
// control. The game's memory is the size it had at the title after that whole game, with every
// file fetched after the title loaded. Then a portal that grants no fullscreen: the control says
// so, and a click on it is no error.
//
// The player's game seeds its galaxy from the clock; the page's clock is held still, so every
// run plays the same galaxy. The release's page tells nothing of itself: where START GAME and
// CONTINUE lie is asked of the probe page first (build-web/probe-site/), by key, and the eye
// then finds them answering the pointer in the portal's frame.
//
// The hands are the shared ones (browser.js) on the whole host page, as a player's are; the
// frame is out of process, and every move is checked where the game reads it, the frame's
// canvas: one the browser maps to another place there fails, naming both.
//
// Usage: node portal_test.js <web zip> <eye-binary> <shots-dir> <map_1.png> <probe-site-dir>
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { launch, serve, fail, waitFor, player, placesFromProbe } = require('./browser');

const [zip, eyeBin, shotsDir, mapPng, probeSite] = process.argv.slice(2);
if (!probeSite) {
  console.error('usage: node portal_test.js <web zip> <eye-binary> <shots-dir> <map_1.png> <probe-site-dir>');
  process.exit(2);
}
fs.mkdirSync(shotsDir, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zv-portal-'));
const mapPpm = path.join(work, 'map.ppm');
const GAME_PATH = '/html/4821/';
const CLOCK = Date.UTC(2026, 11, 1, 12, 0, 0);   // the page's time: the galaxy every run plays
const PROBE_SEED = 9;   // any galaxy: the probe page is asked only where the buttons lie
const CRT_ROWS = [0, 200, 1280, 600];   // a band of the map where the CRT pass's scanlines show
function run(command, args) {
  const r = spawnSync(command, args, { encoding: 'utf8' });
  if (r.status !== 0) fail(`${command} ${args.join(' ')}: ${r.stderr || r.stdout}`);
  return r.stdout;
}

// The host: a long page of its own origin with the game's iframe near its top.
function hostPage(gameUrl, allow) {
  return `<!doctype html><html><head><meta charset="utf-8"><title>A game portal</title><link rel="icon" href="data:,"></head>
<body style="margin:0;background:#223">
<h1 style="color:#fff;margin:8px">A game portal</h1>
<iframe id="game" src="${gameUrl}" width="960" height="768" allow="${allow}" style="border:0;display:block"></iframe>
<div style="height:4000px;color:#fff">Comments and more games below.</div>
</body></html>`;
}
function serveHost(gameUrl) {
  const pages = { '/': hostPage(gameUrl, 'autoplay; fullscreen'), '/no-fullscreen': hostPage(gameUrl, 'autoplay') };
  const server = http.createServer((req, res) => {
    const body = pages[req.url];
    res.writeHead(body ? 200 : 404, { 'Content-Type': 'text/html' });
    res.end(body || '');
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ url: `http://localhost:${server.address().port}/`, stop: () => server.close() });
  }));
}

let page, frame, p, places;
const problems = [];

async function lum(x, y, w, h) { await p.shot(); return parseFloat(p.eye('lum', x, y, w, h).out); }
// A menu item waiting for a click glows under the pointer: the item, its label too, measured
// with the pointer on its left end and then well away, is brighter the first time. (The eye's
// hover colours are also those of the pictures behind the title's and the summary's items.)
async function answers([x, y]) {
  await p.point(x - 290, y);
  const on = await lum(x - 220, y - 20, 500, 40);
  await p.point(x - 290, y - 200);
  const off = await lum(x - 220, y - 20, 500, 40);
  if (process.env.ZV_PORTAL_DEBUG) console.log(`item at ${x},${y}: ${on.toFixed(1)} pointed at, ${off.toFixed(1)} not`);
  return on > off + 6;
}
// How many of the galaxy's nodes the eye finds where the map drawn at zoom z puts them.
async function matched(z) {
  await p.shot();
  const m = /matched (\d+)/.exec(p.eye('view', mapPpm, z).out);
  return m ? Number(m[1]) : 0;
}
const hostScroll = () => page.evaluate(() => [window.scrollX, window.scrollY]);
const bridge = () => frame.evaluate(() => ({
  memory: zorvantis.memory, used: zorvantis.memoryUsed, coming: zorvantis.coming.size,
  sound: zorvantis.audioContexts.map((c) => c.state),
}));
// The game's sound, whatever contexts the audio library opened and closed to probe the browser.
const soundOn = (states) => states.includes('running') && !states.includes('suspended');

// The page in its portal frame, every message and error noted; the hands and eyes on its canvas.
async function open(url) {
  await page.goto(url);
  const found = await waitFor(30, async () => {
    frame = page.frames().find((f) => f.url().includes(GAME_PATH));
    return !!frame;
  });
  if (!found) fail('no frame of the game on the host page');
  p = player(page, { frame, shots: shotsDir, eye: eyeBin, prefix: 'portal_', work });
}

(async () => {
  run('convert', [mapPng, '-depth', '8', 'ppm:' + mapPpm]);
  const root = path.join(work, 'portal');
  fs.mkdirSync(path.join(root, GAME_PATH), { recursive: true });
  run('cmake', ['-E', 'chdir', path.join(root, GAME_PATH), 'cmake', '-E', 'tar', 'xf', path.resolve(zip)]);
  if (!fs.existsSync(path.join(root, GAME_PATH, 'index.html'))) fail('the web zip holds no index.html at its top');
  const game = await serve(root);
  const gameUrl = game.url.replace(/\/$/, '') + GAME_PATH;
  const host = await serveHost(gameUrl);
  // Shots at 1.5 device pixels to the page's: the picture, scaled down to fit the frame, keeps
  // its own 1280 pixels across for the eye. The browser's own scale, not Playwright's emulated
  // one: Chromium 156 maps the pointer into a frame of another origin with the wrong scale when
  // the page's emulated screen changes under it (at the frame's start, around a clipped shot).
  // The probe page is asked in a browser of its own: a click on it would count as the player's
  // on the same host, and a browser lets a host's page start its sound once the host was clicked.
  const asked = await launch();
  try {
    places = await placesFromProbe(asked.context, probeSite, { seed: PROBE_SEED, shots: shotsDir, eye: eyeBin, work,
                                                               prefix: 'portal_probe_' });
  } finally {
    await asked.close();
  }
  const { context, close } = await launch(['--force-device-scale-factor=1.5', '--window-size=1280,1000'], null);
  let status = 0;
  try {
    await context.addInitScript((now) => {
      if (location.pathname.startsWith('/html/')) Date.now = () => now;
    }, CLOCK);
    page = context.pages()[0] || await context.newPage();
    page.on('console', (m) => { if (m.type() === 'error') problems.push('console: ' + m.text()); });
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
    page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });

    await open(host.url);
    if (!(await waitFor(120, () => answers(places.start)))) fail('the title\'s START GAME never showed in the portal frame');
    const logo = await lum(300, 40, 680, 90);
    if (!(logo > 40)) fail(`the title's logo is not lit (brightness ${logo})`);
    await p.shot('title');
    const atTitle = await bridge();
    console.log(`title in the portal frame; memory ${(atTitle.memory / 2 ** 20).toFixed(1)} MiB, ` +
                `${(atTitle.used / 2 ** 20).toFixed(1)} MiB of it used; sound ${atTitle.sound.join(', ')}`);
    if (atTitle.sound.includes('running')) fail('the sound started before the first click');

    // Clicks are held across frames, as a hand holds them.
    await p.click(...places.start, { held: 100 });
    if (!(await waitFor(10, async () => soundOn((await bridge()).sound)))) {
      fail(`the sound did not start with one click on START GAME at ${places.start}: ${(await bridge()).sound.join(', ')}`);
    }
    console.log('START GAME clicked: the sound started with it');
    if (!(await waitFor(60, async () => (await matched(1)) >= 3))) fail(`no map after one click on START GAME at ${places.start}: the eye found no galaxy`);
    await p.shot('map');

    // The wheel zooms the map, and the host page stays where it was.
    await p.point(640, 512);
    for (let notch = 0; notch < 2; notch++) { await page.mouse.wheel(0, -100); await p.frames(); }
    let zoomed = 0, unzoomed = 0;
    const at125 = async () => (zoomed = await matched(1.25)) >= 2 && zoomed > (unzoomed = await matched(1));
    if (!(await waitFor(10, at125))) {
      fail(`two wheel notches up did not zoom the map to 1.25 (nodes seen where zoom 1.25 puts them: ${zoomed}, zoom 1: ${unzoomed})`);
    }
    const afterWheel = await hostScroll();
    if (afterWheel[0] !== 0 || afterWheel[1] !== 0) fail(`the wheel scrolled the host page to ${afterWheel}`);
    console.log('the wheel zoomed the map to 1.25, the host page did not move');
    await p.click(640, 512, { button: 'middle' });
    if (!(await waitFor(10, async () => (await matched(1)) >= 3))) fail('one wheel click did not bring the zoom back');

    // Keys that scroll a page scroll neither the host nor the game's frame.
    for (const key of ['Space', 'ArrowDown', 'PageDown', 'End', 'ArrowUp']) {
      await p.key(key);
      const outer = await hostScroll();
      const inner = await frame.evaluate(() => [window.scrollX, window.scrollY]);
      if (outer[1] !== 0 || inner[1] !== 0) fail(`${key} scrolled the host page to ${outer} (the game's frame to ${inner})`);
    }
    console.log('Space, the arrows, Page Down and End scrolled nothing');

    // F2: the CRT pass off and on again; its scanlines darken the picture.
    const crtOn = await lum(...CRT_ROWS);
    await p.key('F2');
    let crtOff = 0;
    if (!(await waitFor(10, async () => (crtOff = await lum(...CRT_ROWS)) > crtOn * 1.1))) {
      fail(`F2 did not turn the CRT pass off (brightness ${crtOn.toFixed(1)}, then ${crtOff.toFixed(1)})`);
    }
    await p.key('F2');
    let crtBack = 0;
    if (!(await waitFor(10, async () => (crtBack = await lum(...CRT_ROWS)) < crtOff / 1.1))) {
      fail(`the second F2 did not turn the CRT pass on again (brightness ${crtOff.toFixed(1)}, then ${crtBack.toFixed(1)})`);
    }
    console.log(`F2 turned the CRT pass off and on: brightness ${crtOn.toFixed(1)}, ${crtOff.toFixed(1)}, ${crtBack.toFixed(1)}`);

    // Every file the page fetches after the title in and loaded; Escape ends the game.
    if (!(await waitFor(120, async () => (await bridge()).coming === 0))) fail('the files after the title never all arrived');
    await p.frames(10);
    await p.key('Escape');
    if (!(await waitFor(60, () => answers(places.continue)))) fail('Escape did not end the game: no CONTINUE waiting on a summary');
    await p.shot('summary');
    await p.click(...places.continue, { held: 100 });
    if (!(await waitFor(60, () => answers(places.start)))) fail(`CONTINUE did not bring the title back after one click at ${places.continue}`);
    const afterGame = await bridge();
    console.log(`after a whole game, back on the title: memory ${(afterGame.memory / 2 ** 20).toFixed(1)} MiB, ` +
                `${(afterGame.used / 2 ** 20).toFixed(1)} MiB of it used`);
    if (afterGame.memory !== atTitle.memory) fail(`the game's memory grew from ${atTitle.memory} to ${afterGame.memory} bytes`);
    if (!(afterGame.used < afterGame.memory)) fail('the game used all its memory');

    // The page's Fullscreen control, where the portal grants it.
    await frame.locator('#fullscreen').click();
    if (!(await waitFor(10, () => frame.evaluate(() => !!document.fullscreenElement)))) fail('one click on the Fullscreen control did not go fullscreen');
    // The picture alone fills the screen, the bar under it: F3 brings it back.
    await p.key('F3');
    if (!(await waitFor(10, () => frame.evaluate(() => !document.fullscreenElement)))) fail('F3 pressed once did not leave fullscreen');
    console.log('the Fullscreen control went fullscreen, F3 back');
    if (problems.length > 0) fail('problems on the way:\n  ' + problems.join('\n  '));

    // A portal that grants no fullscreen: the control says so, and a click on it is no error.
    await open(host.url + 'no-fullscreen');
    if (!(await waitFor(120, () => answers(places.start)))) fail('no title in the frame that grants no fullscreen');
    const control = await frame.evaluate(() => {
      const b = document.getElementById('fullscreen');
      return { disabled: b.disabled, text: b.textContent, shown: b.offsetParent !== null };
    });
    if (control.shown && !control.disabled) fail(`where no fullscreen is granted the control offers it: "${control.text}"`);
    await frame.locator('#fullscreen').click({ force: true });
    await p.key('F3');
    await p.frames(5);
    if (await frame.evaluate(() => !!document.fullscreenElement)) fail('fullscreen came where the portal grants none');
    if (problems.length > 0) fail('problems where no fullscreen is granted:\n  ' + problems.join('\n  '));
    console.log(`no fullscreen granted: the control reads "${control.text}"${control.disabled ? ', disabled' : ''}; no error`);
    console.log('PASS: the web zip played in a portal\'s frame of another origin, under a sub-path');
  } catch (e) {
    console.log('FAIL: ' + e.message);
    const clock = frame ? await frame.evaluate(() => zorvantis.clock && { ...zorvantis.clock, now: performance.now() }).catch(() => null) : null;
    if (clock) console.log(`the game's last frame ${Math.round(clock.now - clock.last)} ms before the failure, its longest ${clock.longest.toFixed(3)} s`);
    if (problems.length > 0) console.log('also seen:\n  ' + problems.join('\n  '));
    if (p) await p.shot('failed').catch(() => {});
    status = 1;
  } finally {
    await close();
    game.stop();
    host.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(status);
})();
