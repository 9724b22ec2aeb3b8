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
// run plays the same galaxy.
//
// Usage: node portal_test.js <web zip> <eye-binary> <shots-dir> <map_1.png>
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { launch, serve, animationFrames, waitFor } = require('./browser');

const [zip, eyeBin, shotsDir, mapPng] = process.argv.slice(2);
if (!mapPng) {
  console.error('usage: node portal_test.js <web zip> <eye-binary> <shots-dir> <map_1.png>');
  process.exit(2);
}
fs.mkdirSync(shotsDir, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zv-portal-'));
const ppm = path.join(work, 'shot.ppm'), mapPpm = path.join(work, 'map.ppm');
const GAME_PATH = '/html/4821/';
const CLOCK = Date.UTC(2026, 11, 1, 12, 0, 0);   // the page's time: the galaxy every run plays
const TITLE_START = [640, 696], CONTINUE = [640, 966];
const CRT_ROWS = [0, 200, 1280, 600];   // a band of the map where the CRT pass's scanlines show
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function fail(message) { throw new Error(message); }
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

let page, frame, canvas;
const problems = [];

async function toPage(x, y) {   // the game's picture pixel, in the host page's pixels
  const box = await canvas.boundingBox();
  if (!box) fail('the game\'s canvas is not on the host page');
  return [box.x + (x + 0.5) * box.width / 1280, box.y + (y + 0.5) * box.height / 1024];
}
const frames = (n) => animationFrames(frame, n);
async function point(x, y) {
  const [px, py] = await toPage(x + 3, y);
  await page.mouse.move(px, py);
  await frames();
  const [qx, qy] = await toPage(x, y);
  await page.mouse.move(qx, qy);
  await frames();
}
async function click(x, y) {
  await point(x, y);
  await page.mouse.down(); await frames();
  await page.mouse.up(); await frames();
}
async function shot(name) {
  const png = path.join(name ? shotsDir : work, name ? `portal_${name}.png` : 'shot.png');
  await canvas.screenshot({ path: png, scale: 'device' });
  run('convert', [png, '-filter', 'point', '-resize', '1280x1024!', '-depth', '8', 'ppm:' + ppm]);
}
function eye(...args) {
  const r = spawnSync(eyeBin, [args[0], ppm, ...args.slice(1).map(String)], { encoding: 'utf8' });
  return { ok: r.status === 0, out: r.stdout };
}
async function lum(x, y, w, h) { await shot(); return parseFloat(eye('lum', x, y, w, h).out); }
// A menu item waiting for a click glows under the pointer: the item, its label too, measured
// with the pointer on its left end and then well away, is brighter the first time. (The eye's
// hover colours are also those of the pictures behind the title's and the summary's items.)
async function answers(x, y) {
  await point(x - 290, y);
  const on = await lum(x - 220, y - 20, 500, 40);
  await point(x - 290, y - 200);
  const off = await lum(x - 220, y - 20, 500, 40);
  if (process.env.ZV_PORTAL_DEBUG) console.log(`item at ${x},${y}: ${on.toFixed(1)} pointed at, ${off.toFixed(1)} not`);
  return on > off + 6;
}
// How many of the galaxy's nodes the eye finds where the map drawn at zoom z puts them.
async function matched(z) {
  await shot();
  const m = /matched (\d+)/.exec(eye('view', mapPpm, z).out);
  return m ? Number(m[1]) : 0;
}
const hostScroll = () => page.evaluate(() => [window.scrollX, window.scrollY]);
const bridge = () => frame.evaluate(() => ({
  memory: zorvantis.memory, used: zorvantis.memoryUsed, coming: zorvantis.coming.size,
  sound: zorvantis.audioContexts.map((c) => c.state),
}));
// The game's sound, whatever contexts the audio library opened and closed to probe the browser.
const soundOn = (states) => states.includes('running') && !states.includes('suspended');

// The page in its portal frame, its clock held still, every message and error noted.
async function open(url) {
  await page.goto(url);
  const found = await waitFor(30, async () => {
    frame = page.frames().find((f) => f.url().includes(GAME_PATH));
    return !!frame;
  });
  if (!found) fail('no frame of the game on the host page');
  canvas = frame.locator('#canvas');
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
  // its own 1280 pixels across for the eye.
  const { context, close } = await launch([], { width: 1280, height: 1000 }, { deviceScaleFactor: 1.5 });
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
    if (!(await waitFor(120, () => answers(...TITLE_START)))) fail('the title\'s START GAME never showed in the portal frame');
    const logo = await lum(300, 40, 680, 90);
    if (!(logo > 40)) fail(`the title's logo is not lit (brightness ${logo})`);
    await shot('title');
    const atTitle = await bridge();
    console.log(`title in the portal frame; memory ${(atTitle.memory / 2 ** 20).toFixed(1)} MiB, ` +
                `${(atTitle.used / 2 ** 20).toFixed(1)} MiB of it used; sound ${atTitle.sound.join(', ')}`);
    if (atTitle.sound.includes('running')) fail('the sound started before the first click');

    await click(...TITLE_START);
    if (!(await waitFor(10, async () => soundOn((await bridge()).sound)))) {
      fail(`the sound did not start with the first click, on START GAME: ${(await bridge()).sound.join(', ')}`);
    }
    console.log('START GAME clicked: the sound started with it');
    if (!(await waitFor(60, async () => (await matched(1)) >= 3))) fail('no map after START GAME: the eye found no galaxy');
    await shot('map');

    // The wheel zooms the map, and the host page stays where it was.
    const [cx, cy] = await toPage(640, 512);
    await page.mouse.move(cx, cy);
    for (let notch = 0; notch < 2; notch++) { await page.mouse.wheel(0, -100); await frames(); }
    let zoomed = 0, unzoomed = 0;
    const at125 = async () => (zoomed = await matched(1.25)) >= 2 && zoomed > (unzoomed = await matched(1));
    if (!(await waitFor(10, at125))) {
      fail(`two wheel notches up did not zoom the map to 1.25 (nodes seen where zoom 1.25 puts them: ${zoomed}, zoom 1: ${unzoomed})`);
    }
    const afterWheel = await hostScroll();
    if (afterWheel[0] !== 0 || afterWheel[1] !== 0) fail(`the wheel scrolled the host page to ${afterWheel}`);
    console.log('the wheel zoomed the map to 1.25, the host page did not move');
    await page.mouse.down({ button: 'middle' }); await frames(); await page.mouse.up({ button: 'middle' });
    if (!(await waitFor(10, async () => (await matched(1)) >= 3))) fail('the wheel\'s click did not bring the zoom back');

    // Keys that scroll a page scroll neither the host nor the game's frame.
    for (const key of ['Space', 'ArrowDown', 'PageDown', 'End', 'ArrowUp']) {
      await page.keyboard.press(key);
      await frames();
      const host = await hostScroll();
      const inner = await frame.evaluate(() => [window.scrollX, window.scrollY]);
      if (host[1] !== 0 || inner[1] !== 0) fail(`${key} scrolled the host page to ${host} (the game's frame to ${inner})`);
    }
    console.log('Space, the arrows, Page Down and End scrolled nothing');

    // F2: the CRT pass off and on again; its scanlines darken the picture.
    const crtOn = await lum(...CRT_ROWS);
    await page.keyboard.press('F2');
    let crtOff = 0;
    if (!(await waitFor(10, async () => (crtOff = await lum(...CRT_ROWS)) > crtOn * 1.1))) {
      fail(`F2 did not turn the CRT pass off (brightness ${crtOn.toFixed(1)}, then ${crtOff.toFixed(1)})`);
    }
    await page.keyboard.press('F2');
    let crtBack = 0;
    if (!(await waitFor(10, async () => (crtBack = await lum(...CRT_ROWS)) < crtOff / 1.1))) {
      fail(`the second F2 did not turn the CRT pass on again (brightness ${crtOff.toFixed(1)}, then ${crtBack.toFixed(1)})`);
    }
    console.log(`F2 turned the CRT pass off and on: brightness ${crtOn.toFixed(1)}, ${crtOff.toFixed(1)}, ${crtBack.toFixed(1)}`);

    // Every file the page fetches after the title in and loaded; Escape ends the game.
    if (!(await waitFor(120, async () => (await bridge()).coming === 0))) fail('the files after the title never all arrived');
    await frames(10);
    await page.keyboard.press('Escape');
    if (!(await waitFor(60, () => answers(...CONTINUE)))) fail('Escape did not end the game: no CONTINUE waiting on a summary');
    await shot('summary');
    await click(...CONTINUE);
    if (!(await waitFor(60, () => answers(...TITLE_START)))) fail(`CONTINUE did not bring the title back after one click at ${CONTINUE}`);
    const afterGame = await bridge();
    console.log(`after a whole game, back on the title: memory ${(afterGame.memory / 2 ** 20).toFixed(1)} MiB, ` +
                `${(afterGame.used / 2 ** 20).toFixed(1)} MiB of it used`);
    if (afterGame.memory !== atTitle.memory) fail(`the game's memory grew from ${atTitle.memory} to ${afterGame.memory} bytes`);
    if (!(afterGame.used < afterGame.memory)) fail('the game used all its memory');

    // The page's Fullscreen control, where the portal grants it.
    await frame.locator('#fullscreen').click();
    if (!(await waitFor(10, () => frame.evaluate(() => !!document.fullscreenElement)))) fail('the Fullscreen control did not go fullscreen');
    // The picture alone fills the screen, the bar under it: F3 brings it back.
    await page.keyboard.press('F3');
    if (!(await waitFor(10, () => frame.evaluate(() => !document.fullscreenElement)))) fail('F3 did not leave fullscreen');
    console.log('the Fullscreen control went fullscreen, F3 back');
    if (problems.length > 0) fail('problems on the way:\n  ' + problems.join('\n  '));

    // A portal that grants no fullscreen: the control says so, and a click on it is no error.
    await open(host.url + 'no-fullscreen');
    if (!(await waitFor(120, () => answers(...TITLE_START)))) fail('no title in the frame that grants no fullscreen');
    const control = await frame.evaluate(() => {
      const b = document.getElementById('fullscreen');
      return { disabled: b.disabled, text: b.textContent, shown: b.offsetParent !== null };
    });
    if (control.shown && !control.disabled) fail(`where no fullscreen is granted the control offers it: "${control.text}"`);
    await frame.locator('#fullscreen').click({ force: true });
    await page.keyboard.press('F3');
    await frames(5);
    if (await frame.evaluate(() => !!document.fullscreenElement)) fail('fullscreen came where the portal grants none');
    if (problems.length > 0) fail('problems where no fullscreen is granted:\n  ' + problems.join('\n  '));
    console.log(`no fullscreen granted: the control reads "${control.text}"${control.disabled ? ', disabled' : ''}; no error`);
    console.log('PASS: the web zip played in a portal\'s frame of another origin, under a sub-path');
  } catch (e) {
    console.log('FAIL: ' + e.message);
    const clock = frame ? await frame.evaluate(() => zorvantis.clock && { ...zorvantis.clock, now: performance.now() }).catch(() => null) : null;
    if (clock) console.log(`the game's last frame ${Math.round(clock.now - clock.last)} ms before the failure, its longest ${clock.longest.toFixed(3)} s`);
    if (problems.length > 0) console.log('also seen:\n  ' + problems.join('\n  '));
    if (canvas) await shot('failed').catch(() => {});
    status = 1;
  } finally {
    await close();
    game.stop();
    host.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(status);
})();
