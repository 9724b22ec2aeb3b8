// play_test.js -- the web build played in the system Chromium, like a player:
// the page loads and draws the title, START GAME clicked on a scaled canvas,
// the galaxy and its HUD, a node clicked twice and the ship's journey, the map
// dragged and zoomed, SHIP INFO opened and closed, Escape to the summary,
// CONTINUE back to the title, fullscreen; every click with no hold at all, as a
// touchpad's tap gives it. Then the page at a phone's size either way up, and
// the same round by touch on the same page: taps with no length, the page's key
// buttons (CRT, End game, Hold), a one-finger drag that pans by its length, a
// pinch that zooms and a two-finger tap that resets it, and in the tutorial a
// finger resting on a planet's PICKIP that shows its description before the
// lift picks the cargo up; EXIT. No console error and no failed request on the
// way. Without WebGL the page says so instead. Screenshots are kept.
//
// The page is the probe page (build-web/probe-site/, cmake/web_probe.cmake): the
// player's page with the game seeded from window.zvSeed, so every run plays the
// same galaxy, and the game's own account of itself on Module.zvState after every
// frame (tests/probe/probe.cpp): the screen, the menus, the ship's node, the
// camera, the nodes on screen. Each action is done once and its effect waited for
// there; a lost one fails the test by name. The eye, the desktop end-to-end tests'
// screenshot reader (tests/e2e/eye.cpp), confirms the picture shows what the game
// says; it reads 1280x1024 pictures, so every shot of the canvas is brought to the
// game's own pixels first.
//
// The page is played over a phone's slow line (slow 4G as web performance tools define it):
// its progress bar must only rise, START GAME is clicked as soon as the title is up, and the
// sounds fetched after the title must still be there when the game first plays them.
//
// Usage: node play_test.js <probe-site-dir> <eye-binary> <shots-dir>
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch, serve, toPagePoint, animationFrames, pointAt, waitFor } = require('./browser');

const [siteDir, eyeBin, shotsDir] = process.argv.slice(2);
if (!shotsDir) { console.error('usage: node play_test.js <probe-site-dir> <eye-binary> <shots-dir>'); process.exit(2); }
fs.mkdirSync(shotsDir, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zv-web-'));
const ppm = path.join(work, 'shot.ppm');

// The galaxy every game of this test plays (the probe page seeds each game with it).
const SEED = 1;

// Fixed places in the game's pixels, as the desktop e2e tests know them.
const TITLE_START = [640, 696], TITLE_EXIT = [640, 901], CONTINUE = [640, 966];
const PASS_TIME = [80, 976], SHIP_INFO = [1200, 976], ITEM_0 = [660, 162], EVENT_OK = [660, 522];
const TITLE_TUTORIAL = [640, 798], ITEM_2 = [660, 367], NOWHERE = [640, 40];
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const PLAY_START_SOUND = 226;
// Menu slots as the probe names them.
const TITLE_MENU = 30, CONTINUE_MENU = 31, SHIP_INFO_MENU = 9;
const SCREEN_TITLE = 0, SCREEN_PLAY = 2, SCREEN_SUMMARY = 3;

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

// --- the game's own account (tests/probe/probe.cpp) ---------------------------------

function parseState(text) {
  const s = { menus: [], nodes: [] };
  for (const line of text.split('\n')) {
    const [word, ...rest] = line.split(' ');
    const n = rest.map(Number);
    switch (word) {
      case 'frame': s.frame = n[0]; break;
      case 'screen': s.screen = n[0]; break;
      case 'fade': s.fade = n[0]; break;
      case 'play_over': s.playOver = n[0]; s.crt = n[4]; break;
      case 'menu': s.menu = n[0]; s.modal = n[2]; s.item = n[4]; break;
      case 'menus': s.menus = n; break;
      case 'button': s.button = n[0]; break;
      case 'held': s.held = n[0]; break;
      case 'turns': s.turns = n[0]; s.cargo = n[6]; s.battle = n[8]; break;
      case 'ship': s.ship = { node: n[0], moving: n[1] }; break;
      case 'route': s.route = { selected: n[0], dest: n[1], travel: n[2] }; break;
      case 'camera': s.camera = { x: n[0], y: n[1], zoom: n[2] }; break;
      case 'node': s.nodes.push({ node: n[0], x: n[1], y: n[2], kind: n[3], hops: n[4] }); break;
      default: break;
    }
  }
  s.shows = (slot) => s.menus.includes(slot);
  s.at = (node) => s.nodes.find((m) => m.node === node);
  return s;
}

async function state() {
  const text = await page.evaluate(() => window.Module && window.Module.zvState);
  return text ? parseState(text) : null;
}

const describe = (s) => (s ? `frame ${s.frame}, screen ${s.screen}, menus [${s.menus.join(' ')}]${s.modal ? ' waiting' : ''}, ` +
  `ship at node ${s.ship.node}${s.ship.moving ? ' moving' : ''}, route ${s.route.selected}/${s.route.dest}/${s.route.travel}, ` +
  `camera ${s.camera.x},${s.camera.y} zoom ${s.camera.zoom}, crt ${s.crt}, held ${s.held}, turns ${s.turns}, cargo ${s.cargo}` : 'no state');

// Waits for the game to reach a state and returns it; if it does not, fails with what was
// expected and the last state seen.
async function until(what, test, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  let s = null;
  for (;;) {
    s = await state();
    if (s && test(s)) return s;
    if (Date.now() > end) fail(`${what} (last seen: ${describe(s)})`);
    await sleep(50);
  }
}

// n more frames drawn by the game, by its own count.
async function gameFrames(n) {
  const from = (await state()).frame;
  return until(`${n} more frames drawn`, (s) => s.frame >= from + n);
}

// --- input ---------------------------------------------------------------------------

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

// Touches at places in the page's own pixels; an end lifts every finger. at: the event's own
// time (seconds since the epoch), as a touch screen stamps it, whenever the busy page takes it.
async function pageTouches(type, points = [], at = undefined) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })), ...(at ? { timestamp: at } : {}) });
}

// Places in the game's pixels on the page.
async function onPage(points) {
  const out = [];
  for (const [x, y] of points) out.push(await toPage(x, y));
  return out;
}

// Touches at places in the game's pixels.
async function touches(type, points = []) { await pageTouches(type, await onPage(points)); }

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

// The middle of one of the page's own buttons.
async function middleOf(selector) {
  const box = await page.locator(selector).boundingBox();
  if (!box) fail(`no ${selector} on the page`);
  return [box.x + box.width / 2, box.y + box.height / 2];
}

// A tap with no length on one of the page's buttons.
async function tapButton(selector) {
  await pageTouches('touchStart', [await middleOf(selector)]);
  await pageTouches('touchEnd');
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

// A right-button drag by d (game pixels) from a place.
async function rightDrag(from, d) {
  await point(...from);
  await page.mouse.down({ button: 'right' });
  await frames();
  for (let k = 1; k <= 6; k++) {
    await page.mouse.move(...(await toPage(from[0] + d[0] * k / 6, from[1] + d[1] * k / 6)));
    await frames(2);
  }
  await page.mouse.up({ button: 'right' });
  await frames();
}

// --- the eye ---------------------------------------------------------------------------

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

// Where the eye finds the nodes in the last shot, the map read at a zoom (default 1):
// [{ node, x, y }], .matched the markers it put on nodes; null when it reads no map.
function read(zoom) {
  const r = eye('view', path.join(work, 'map.ppm'), ...(zoom ? [zoom] : []));
  if (!r.ok) return null;
  const lines = r.out.split('\n');
  const nodes = lines.filter((l) => l.startsWith('node ')).map((l) => {
    const f = l.split(/\s+/);
    return { node: +f[1], x: +f[2], y: +f[3] };
  });
  nodes.matched = +((lines[0].match(/matched (\d+)/) || [0, 0])[1]);
  return nodes;
}

// The eye confirms the game's account: a shot of the map read at the game's zoom puts the
// nodes the game lists where the game says they are. Returns how many it confirmed.
async function confirmMap(what, s, name) {
  await shot(name);
  const seen = read(s.camera.zoom === 1 ? undefined : s.camera.zoom);
  const agree = (seen || []).filter((e) => { const g = s.at(e.node); return g && Math.hypot(g.x - e.x, g.y - e.y) <= 8; });
  const inside = s.nodes.filter((n) => n.x > 40 && n.x < 1240 && n.y > 40 && n.y < 940).length;
  console.log(`  the eye on ${what}: ${seen ? seen.matched : 0} markers matched, ${agree.length} of the game's ${s.nodes.length} nodes where it says`);
  if (agree.length < Math.min(3, inside)) fail(`the picture does not show ${what} where the game says: the eye read ${JSON.stringify(seen)}, the game ${JSON.stringify(s.nodes)}`);
  return agree.length;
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

// Whatever the galaxy opened by itself, answered with one click each: an event's OK, or the
// first item of any other menu waiting for a click; a battle fought out.
async function answerEvents() {
  for (let round = 0; round < 8; round++) {
    const s = await state();
    if (s.screen !== SCREEN_PLAY) return;
    if (s.battle > 0) {
      console.log('  a battle fought out');
      await until('a battle fought out', (t) => t.battle === 0 || t.screen !== SCREEN_PLAY, 240);
      continue;
    }
    if (!s.modal || s.menus.length === 0) return;
    await point(...EVENT_OK);
    const place = (await state()).item >= 0 ? EVENT_OK : ITEM_0;
    const menus = s.menus.join(' ');
    console.log(`  menu ${menus} answered with one click at ${place}`);
    await click(...place);
    await until(`menu ${menus} answered by one click at ${place}`, (t) => !t.modal || t.menus.join(' ') !== menus);
  }
  fail('the galaxy kept opening menus: ' + describe(await state()));
}

// A state that has held for five frames: the camera come to rest, the zoom eased to where it goes.
async function settled(what, test, same) {
  let last = null, since = 0;
  return until(what, (t) => {
    if (!test(t)) { last = null; return false; }
    if (!last || !same(last, t)) { last = t; since = t.frame; return false; }
    return t.frame >= since + 5;
  });
}

const sameCamera = (a, b) => a.camera.x === b.camera.x && a.camera.y === b.camera.y && a.camera.zoom === b.camera.zoom;

// The map free for the pointer: no menu, no journey under way, the camera at rest.
const mapFree = (what) => settled(what, (t) => t.screen === SCREEN_PLAY && t.menus.length === 0 && !t.modal && t.battle === 0 &&
                                                t.ship.node >= 0 && !t.ship.moving, sameCamera);

const settledZoom = () => settled('the zoom settled', () => true, (a, b) => a.camera.zoom === b.camera.zoom);

// A drag of d picture pixels toward the galaxy's middle, where the map cannot stop it.
const inward = (s, [dx, dy]) => [s.camera.x < 2560 ? -dx : dx, s.camera.y < 2048 ? -dy : dy];

// The map moved by the drag's own length: the camera by d the other way, at zoom 1.
async function checkPan(what, before, d) {
  const after = await gameFrames(3);
  const moved = [(before.camera.x - after.camera.x) * after.camera.zoom, (before.camera.y - after.camera.y) * after.camera.zoom];
  console.log(`${what} of ${d.join(',')}: the map moved ${moved.map(Math.round).join(',')}`);
  if (Math.hypot(moved[0] - d[0], moved[1] - d[1]) > 0.1 * Math.hypot(...d)) fail(`${what} of ${d.join(',')} moved the map by ${moved.map(Math.round).join(',')}`);
  return after;
}

// SHIP INFO opens the ship's summary over the map and the same button closes it, one click
// each. The summary always draws its yellow title, its white row labels and their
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
  await mapFree('the map free before SHIP INFO');
  const closed = await look();
  if (closed.shown) fail('the ship summary is up before SHIP INFO: ' + words(closed));
  await click(...SHIP_INFO);
  await until(`SHIP INFO${how} opened the ship summary after one ${fingers ? 'tap' : 'click'} at ${SHIP_INFO}`, (t) => t.shows(SHIP_INFO_MENU));
  let open = null;
  await waitFor(15, async () => (open = await look()).shown);   // it fades in
  await shot('ship_info' + how);
  await click(...SHIP_INFO);
  await until(`SHIP INFO${how} closed the ship summary after one ${fingers ? 'tap' : 'click'}`, (t) => !t.shows(SHIP_INFO_MENU));
  let again = null;
  await waitFor(15, async () => !(again = await look()).shown);
  console.log(`ship info${how}: summary text pixels closed (${words(closed)}), open (${words(open)}), closed again (${words(again)})`);
  if (!open.shown) fail('the game opened SHIP INFO but the picture shows no ship summary');
  if (again.shown) fail('the game closed SHIP INFO but the picture still shows the ship summary');
}

// The summary's CONTINUE prompt, waiting for a click, as the game and the eye see it.
async function continueUp(what) {
  const s = await until(what, (t) => t.screen === SCREEN_SUMMARY && t.shows(CONTINUE_MENU) && t.modal, 90);
  if (!(await hovered(...CONTINUE))) fail('the game shows CONTINUE but the picture does not');
  return s;
}


// The page's key buttons: on screen, out of the picture, big enough for a finger.
async function keysFit(where, width, height) {
  const box = await canvas.boundingBox();
  for (const id of ['key-escape', 'key-crt', 'key-hold', 'fullscreen']) {
    const b = await page.locator('#' + id).boundingBox();
    if (!b) fail(`${where}: no #${id} shown`);
    if (b.width < 44 || b.height < 44) fail(`${where}: #${id} is ${b.width}x${b.height}, under a finger's 44 px`);
    if (b.x < 0 || b.y < 0 || b.x + b.width > width + 0.5 || b.y + b.height > height + 0.5) fail(`${where}: #${id} is off screen`);
    const over = b.x < box.x + box.width && box.x < b.x + b.width && b.y < box.y + box.height && box.y < b.y + b.height;
    if (over) fail(`${where}: #${id} lies over the game's picture`);
  }
}

// A phone either way up: the picture fits at 5:4, the bar and its buttons are
// on screen beside it, finger-sized, and nothing of the page scrolls.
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
    await keysFit(`${width}x${height}`, width, height);
    if (scroll[0] > width || scroll[1] > height) fail(`${width}x${height}: the page scrolls`);
    await page.screenshot({ path: path.join(shotsDir, `web_page_${width}x${height}.png`) });
  }
  await page.setViewportSize({ width: 1280, height: 1100 });
  await sleep(500);
}

// The CRT button, tapped on the title with the game's pointer resting on EXIT: each tap
// turns the CRT pass over once (a doubled key would turn it back), and no click reaches
// the game from the bar (it would choose EXIT).
async function crtButtonOnTitle() {
  await point(...TITLE_EXIT);
  const before = await until('EXIT lit under the resting pointer', (t) => t.screen === SCREEN_TITLE && t.shows(TITLE_MENU) && t.item === 2);
  for (const [k, want] of [[1, 1 - before.crt], [2, before.crt]]) {
    await tapButton('#key-crt');
    await until(`tap ${k} on the CRT button turned the CRT pass ${want ? 'on' : 'off'}`, (t) => t.crt === want);
    const later = await gameFrames(5);
    if (later.crt !== want) fail(`tap ${k} on the CRT button turned the CRT pass over more than once`);
    if (later.screen !== SCREEN_TITLE || !later.shows(TITLE_MENU)) fail(`tap ${k} on the CRT button reached the game as a click: ${describe(later)}`);
  }
  console.log(`CRT button on the title: two taps turned the CRT pass ${before.crt ? 'off and on' : 'on and off'}, EXIT under the pointer untouched`);
}

// In the tutorial, by touch: journeys to a planet by taps on its node, where a finger resting on
// PICKIP shows its description and the lift picks cargo up. The tutorial's galaxy is always the
// same: a chain of nodes from node 0 at the top left, the planet at node 2 offering cargo.
const PLANET = 2, PLANET_AT = [1998, 430];   // its place in the world

// A finger drag that brings the planet into the middle of the picture, each drag checked.
async function planetInView() {
  for (let k = 0; k < 5; k++) {
    const s = await mapFree('the tutorial\'s map free for a drag');
    const x = (PLANET_AT[0] - s.camera.x) * s.camera.zoom + 640;
    if (x > 300 && x < 980 && s.at(PLANET)) return s.at(PLANET);
    const dx = Math.max(-1000, Math.min(1000, Math.round(640 - x)));
    await fingerDrag([640 - dx / 2, 600], [640 + dx / 2, 600]);
    await checkPan('a finger drag toward the planet', s, [dx, 0]);
  }
  fail('five finger drags did not bring the planet into view: ' + describe(await state()));
}

async function tutorialTrade() {
  await tap(...TITLE_TUTORIAL);
  await until('a tap on TUTORIAL started it', (t) => t.screen === SCREEN_PLAY && t.menus.length === 0);
  // One link a turn in the tutorial: a tap chooses the planet, the next sets off for the next node
  // on its route; once there a tap on it opens its trade.
  let journeys = 0, at = null;
  for (;;) {
    const node = await planetInView();
    at = [node.x, node.y];
    const s = await state();
    if (s.ship.node === PLANET) break;
    if (journeys >= 3) fail(`three journeys by taps did not reach the planet: ${describe(s)}`);
    await tap(...at);
    await until(`a tap on the planet at ${at} chose it`, (t) => t.route.selected === PLANET || t.route.dest === PLANET);
    await tap(...at);
    await until(`the second tap on the planet at ${at} set off`, (t) => t.ship.moving || t.ship.node !== s.ship.node);
    const stop = await mapFree('the journey over');
    journeys++;
    if (stop.ship.node === s.ship.node) fail(`journey ${journeys} ended where it began, at node ${s.ship.node}`);
  }
  await tap(...at);
  await until(`a tap on the planet at ${at}, the ship there, opened its trade`, (t) => t.modal && t.menus.length > 0);
  console.log(`tutorial: ${journeys} journeys by taps, the planet's trade menu opened by a tap at ${at}`);

  // A finger resting on PICKIP shows its description (the tutorial's hint box
  // dims the item's own glow too much for the eye); the lift picks cargo up.
  const rows = [620, 610, 660, 200];
  const text = (r, g, b) => (r > 180 && g > 160 && b < 120) || (b > 180 && g > 160 && r < 140);   // yellow and light blue
  await page.mouse.move(...(await toPage(...NOWHERE)));
  await frames(3);
  await shot();
  const bare = countPixels(...rows, text);
  const before = await state();
  await touches('touchStart', [ITEM_0]);
  await until('a finger resting on PICKIP lit it', (t) => t.item === 0);
  await frames(3);
  await sleep(300);
  await shot('finger_resting');
  const described = countPixels(...rows, text);
  await touches('touchEnd');
  const after = await until('lifting the finger from PICKIP picked cargo up', (t) => t.cargo > before.cargo);
  await page.mouse.move(...(await toPage(...NOWHERE)));
  await frames(3);
  await shot('finger_lifted');
  const cargoShown = parseInt(eye('cargo').out.split(' ')[2], 10);
  console.log(`trade by touch: description text pixels ${bare} with no finger, ${described} with the finger resting; ` +
              `cargo ${before.cargo} before the lift, ${after.cargo} after, ${cargoShown} cargo pixels on the HUD`);
  if (!(described > 300 && described > 4 * bare)) fail('a resting finger did not show the description');
  if (!eye('cargo').ok) fail('the game took cargo on but the HUD shows none');
}

// The round once more, by touch alone (the mouse only parks the pointer away
// before each tap, and points for the eye's looks), the page's key buttons among it.
async function touchRound() {
  await crtButtonOnTitle();
  await tap(...TITLE_START);
  const started = await until('a tap on START GAME started a game', (t) => t.screen === SCREEN_PLAY);
  // Each game starts with the CRT pass on; off for the eye, by the button.
  if (started.crt !== 1) fail('the game started with the CRT pass off');
  await tapButton('#key-crt');
  await until('a tap on the CRT button in play turned the CRT pass off', (t) => t.crt === 0);
  await answerEvents();

  // One finger dragged pans the map by the drag's own length (the zoom is 1).
  const still = await mapFree('the map free for a finger drag');
  const d = inward(still, [240, 120]);
  await fingerDrag([640, 500], [640 + d[0], 500 + d[1]]);
  await checkPan('a finger drag', still, d);

  // Two fingers spread by a third zoom in two wheel notches, to 1.25 (the eye reads the map
  // there); a two-finger tap brings the usual zoom back.
  const base = await mapFree('the map free for a pinch');
  const pair = base.nodes.filter((n) => Math.abs(n.x - 640) < 300 && Math.abs(n.y - 500) < 240);
  if (pair.length < 2) fail('too few nodes near the middle to see a pinch: ' + JSON.stringify(base.nodes));
  const [na, nb] = [pair[0].node, pair[1].node];
  const spread = (s) => { const p = s.at(na), q = s.at(nb); return p && q ? Math.hypot(p.x - q.x, p.y - q.y) : 0; };
  await page.evaluate(() => { window.zvTurns = []; window.addEventListener('wheel', (e) => window.zvTurns.push(e.deltaY), true); });
  await pinch([640, 500], 150, 200);
  const turns = await page.evaluate(() => window.zvTurns.join(' '));
  const pinched = await settledZoom();
  await confirmMap('the pinched map', pinched, 'pinched');
  // A tap of 50 ms by the touches' own times: the page tells a tap by the time between them.
  const tapAt = Date.now() / 1000;
  await pageTouches('touchStart', await onPage(twoFingers([640, 500], 120)), tapAt);
  await pageTouches('touchEnd', [], tapAt + 0.05);
  await frames(3);
  const back = await settledZoom();
  console.log(`pinch: wheel turns sent ${turns}; zoom ${base.camera.zoom} to ${pinched.camera.zoom}, nodes ${na} and ${nb} ` +
              `${Math.round(spread(base))} px apart, pinched ${Math.round(spread(pinched))}; after a two-finger tap zoom ${back.camera.zoom}, ${Math.round(spread(back))} px`);
  if (Math.abs(pinched.camera.zoom - 1.25) > 0.001 || !(spread(pinched) > 1.1 * spread(base))) fail(`spreading two fingers by a third gave zoom ${pinched.camera.zoom}, not 1.25`);
  if (back.camera.zoom !== 1 || Math.abs(spread(back) - spread(base)) > 0.1 * spread(base)) fail('a two-finger tap did not bring the usual zoom back');

  await shipInfoOpensAndShuts('_touch');

  // The End game button: one tap ends the game to the summary.
  await tapButton('#key-escape');
  await until('a tap on the End game button ended the game', (t) => t.screen === SCREEN_SUMMARY);
  console.log('End game button: one tap ended the game to the summary');
  await continueUp('the summary\'s CONTINUE after End game');
  await tap(...CONTINUE);
  await until('a tap on CONTINUE went back to the title', (t) => t.screen === SCREEN_TITLE && t.shows(TITLE_MENU));

  await tutorialTrade();
  await tap(...ITEM_2);   // LEAVE
  await until('a tap on LEAVE closed the trade', (t) => !t.modal);

  // The Hold button: a finger on it holds Z down, and the summary holds CONTINUE back while it
  // rests, ten frames and more after its fade has cleared (without it CONTINUE comes then);
  // lifted, CONTINUE comes. The game is ended with the mouse on End game: a second finger's
  // touch while one rests is no tap.
  await pageTouches('touchStart', [await middleOf('#key-hold')]);
  await until('a finger on the Hold button held Z down', (t) => t.held === 1);
  await page.mouse.click(...(await middleOf('#key-escape')));
  await until('a click on End game ended the tutorial', (t) => t.screen === SCREEN_SUMMARY);
  const cleared = await until('the summary\'s fade cleared, a finger on Hold', (t) => (t.screen === SCREEN_SUMMARY && t.fade === 0) || t.shows(CONTINUE_MENU));
  const held = await until('the summary ten frames after its fade, the finger still on Hold',
                           (t) => t.frame >= cleared.frame + 10 || t.shows(CONTINUE_MENU));
  await shot('summary_held');
  if (held.shows(CONTINUE_MENU) || held.held !== 1) fail(`CONTINUE came with a finger on the Hold button: ${describe(held)}`);
  await pageTouches('touchEnd');
  const lifted = await continueUp('CONTINUE came once the finger lifted from Hold');
  console.log(`Hold: CONTINUE held back ${held.frame - cleared.frame} frames past the summary's fade, shown ${lifted.frame - held.frame} frames after the lift`);
  await tap(...CONTINUE);
  await until('a tap on CONTINUE after the tutorial went back to the title', (t) => t.screen === SCREEN_TITLE && t.shows(TITLE_MENU));
  console.log('touch round: CRT button, START GAME, drag, pinch, two-finger tap, SHIP INFO, End game, CONTINUE, TUTORIAL, a trade, Hold, all by touch');
}

async function playThrough(url) {
  // A window smaller than the picture: the canvas is scaled down to fit.
  const { context, close } = await launch([], { width: 1000, height: 800 }, { hasTouch: true });
  try {
    // The probe page's galaxy, set before any of the page's scripts run.
    await context.addInitScript((seed) => { window.zvSeed = seed; }, SEED);
    page = context.pages()[0] || await context.newPage();
    page.on('console', (m) => {
      if (m.type() === 'error') problems.push('console error: ' + m.text());
      if (m.text().startsWith('[log] ')) logLines.push(m.text().slice(6));
      else consoleLines.push(m.text());
    });
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('requestfailed', (r) => problems.push('request failed: ' + r.url() + ' ' + (r.failure() || {}).errorText));
    const gameFilesAsked = { 'zorvantis.js': 0, 'zorvantis.wasm': 0, 'zorvantis.data': 0 };
    page.on('request', (r) => {
      const file = new URL(r.url()).pathname.split('/').pop();
      if (file in gameFilesAsked) gameFilesAsked[file]++;
    });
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

    // Every WebGL context asked of the game's canvas: the page's own, made while the code is on
    // the way, and the game's, which must ask for the same one to be handed it.
    await page.addInitScript(() => {
      window.zvContexts = [];
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
        const context = getContext.call(this, kind, attributes);
        if (this.id === 'canvas') {
          const first = window.zvContexts.length > 0 ? window.zvContexts[0].context : context;
          window.zvContexts.push({ kind, attributes: { ...attributes }, context, same: context === first });
        }
        return context;
      };
    });

    await page.goto(url);
    canvas = page.locator('#canvas');
    if (!(await waitFor(90, async () => logLines.some((l) => l.startsWith('Gamepad name'))))) fail('the game did not start (no log line in the console)');
    console.log('started; the log reaches the console: ' + JSON.stringify(logLines.slice(0, 2)));
    await until('the game\'s account of itself on the page', () => true);

    // The download progress bar counted every byte of the code and the data, then gave way to the game.
    const bar = await page.evaluate(() => {
      const p = document.getElementById('load-bar');
      return { value: p.value, max: p.max, shown: !document.getElementById('loading').hidden };
    });
    const codeAndData = ['zorvantis.wasm', 'zorvantis.data'].reduce((n, f) => n + fs.statSync(path.join(siteDir, f)).size, 0);
    // The page made the game's context before the game ran, with what the game asks for.
    const contexts = await page.evaluate(() => window.zvContexts.map(({ kind, attributes, same }) => ({ kind, attributes, same })));
    const keys = ['alpha', 'antialias', 'depth', 'stencil'];
    const asked = contexts.map((c) => `${c.kind} ${keys.map((k) => `${k}:${c.attributes[k]}`).join(' ')}`);
    console.log(`WebGL contexts asked of the canvas: ${asked.join('; then ')}`);
    if (contexts.length !== 2 || asked[0] !== asked[1] || !contexts[1].same)
      fail('the page did not make the context the game asks for before the game ran');
    // The page fetched the code and the data, the loader took them: each file crossed the line once.
    console.log(`game files asked for: ${Object.entries(gameFilesAsked).map(([f, n]) => `${f} ${n}`).join(', ')}`);
    if (Object.values(gameFilesAsked).some((n) => n !== 1)) fail('a game file was not asked for exactly once');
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
    await until('the title waiting for a click', (t) => t.screen === SCREEN_TITLE && t.shows(TITLE_MENU) && t.modal);
    if (!(await hovered(...TITLE_START))) fail('no START GAME glowing under the pointer on the title');
    const titleAt = Date.now();
    // Sound waits for the first gesture: held until START GAME is clicked, running after it.
    const live = (states) => states.filter((a) => a !== 'closed');   // the audio library closes its probes
    const before = await page.evaluate(() => window.zorvantisAudioStates());
    await click(...TITLE_START);
    const startAfter = Date.now() - titleAt;
    const logo = await lum(300, 40, 680, 90), sky = await lum(100, 260, 1080, 200);   // the title as last shot
    console.log(`title: logo brightness ${logo}, sky ${sky}`);
    if (!(logo > sky + 30)) fail('no title logo drawn');
    const after = await page.evaluate(() => window.zorvantisAudioStates());
    console.log(`audio before the first click ${before}, after ${after}`);
    if (live(before).length === 0 || live(before).some((a) => a !== 'suspended')) fail('the sound did not wait for the first gesture: ' + before);
    if (live(after).length === 0 || live(after).some((a) => a !== 'running')) fail('the first click did not start the sound: ' + after);
    await until('one click on START GAME started a game', (t) => t.screen === SCREEN_PLAY);
    if (!(await waitFor(60, () => hovered(...PASS_TIME)))) fail('the game is playing but the picture shows no PASS TIME');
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
    const crtOn = (await state()).crt;
    await tapKey('F2');
    await until('F2 pressed once turned the CRT pass off', (t) => crtOn === 1 && t.crt === 0);
    for (const map of ['map_1', 'map_2'])
      spawnSync('convert', [path.join(siteDir, '..', 'data', 'gfx', map + '.png'), '-depth', '8', 'ppm:' + path.join(work, map + '.ppm')]);
    fs.copyFileSync(path.join(work, 'map_1.ppm'), path.join(work, 'map.ppm'));

    await answerEvents();
    const galaxy = await mapFree('the galaxy free for the pointer');
    await confirmMap('the galaxy', galaxy, 'galaxy');
    // The HUD's top line: SAVED and ON HAND in yellow figures on their green rule.
    const yellow = countPixels(0, 0, 900, 30, (r, g, b) => r > 190 && g > 170 && b < 110);
    const green = countPixels(0, 0, 1280, 30, (r, g, b) => g > 100 && g > r + 40 && g > b + 20);
    console.log(`galaxy: ${galaxy.nodes.length} nodes on screen, the ship at node ${galaxy.ship.node}; HUD yellow pixels ${yellow}, green ${green}`);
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

    // Travel: a node one link from the ship clicked twice, the first click choosing it and the
    // second setting off; the camera follows the ship there. One the camera can centre on (by
    // the world's edge it stops short of the ship), in the picture away from the HUD.
    const here = galaxy.ship.node;
    const world = (n) => [galaxy.camera.x + (n.x - 640) / galaxy.camera.zoom, galaxy.camera.y + (n.y - 512) / galaxy.camera.zoom];
    const centrable = (n) => { const [wx, wy] = world(n); return wx > 740 && wx < 4380 && wy > 612 && wy < 3484; };
    const here_at = galaxy.at(here);
    const candidates = galaxy.nodes.filter((n) => n.hops === 1 && n.x > 60 && n.x < 1220 && n.y > 70 && n.y < 900 && centrable(n))
      .sort((p, q) => Math.hypot(p.x - here_at.x, p.y - here_at.y) - Math.hypot(q.x - here_at.x, q.y - here_at.y));
    if (candidates.length === 0) fail('no node one link away to travel to: ' + JSON.stringify(galaxy.nodes));
    const there = candidates[0];
    console.log(`travel: from node ${here} to node ${there.node} at ${there.x},${there.y}`);
    await click(there.x, there.y);
    await until(`one click on node ${there.node} at ${there.x},${there.y} chose it`, (t) => t.route.selected === there.node);
    await click(there.x, there.y);
    await until(`a second click on node ${there.node} set off for it`, (t) => t.ship.moving || t.ship.node !== here);
    await shot('travel');
    const journeyEnd = Date.now() + 180000;
    for (;;) {
      const t = await state();
      if (t.ship.node === there.node && !t.ship.moving) break;
      if (t.ship.node >= 0 && t.ship.node !== here && !t.ship.moving) fail(`the journey to node ${there.node} stopped at node ${t.ship.node}`);
      if (Date.now() > journeyEnd) fail(`the ship did not arrive at node ${there.node}: ${describe(t)}`);
      if (t.modal || t.battle > 0) await answerEvents();
      await sleep(100);
    }
    await answerEvents();
    // At rest before the eye looks: a shot of a camera still easing shows the map where it was.
    const arrived = await settled(`the camera followed the ship to node ${there.node} and came to rest`, (t) => {
      const m = t.at(there.node);
      return m && Math.hypot(m.x - 640, m.y - 512) < 200 && t.ship.node === there.node;
    }, sameCamera);
    await confirmMap(`the ship at node ${there.node}`, arrived, 'arrived');
    console.log(`travel: arrived at node ${there.node}, drawn at ${arrived.at(there.node).x},${arrived.at(there.node).y}`);

    // The right button drags the map by the drag's own length (no context menu in the way).
    const unpanned = await mapFree('the map free for a right-button drag');
    const drag = inward(unpanned, [200, 100]);
    await rightDrag([640, 500], drag);
    const panned = await checkPan('a right-button drag', unpanned, drag);
    await confirmMap('the dragged map', panned, 'dragged');

    // The wheel zooms: two notches upwards, as a mouse wheel reports them (100 px each), are two
    // steps in, to 1.25 (a raw 100 px per notch would go to the deepest zoom, 1.5, reversed to
    // the widest, 0.5); the eye reads the map drawn at that zoom. The wheel's click brings 1 back.
    await point(640, 500);
    for (let k = 0; k < 2; k++) { await page.mouse.wheel(0, -100); await frames(2); }
    const zoomed = await settledZoom();
    console.log(`wheel: two notches upwards gave zoom ${zoomed.camera.zoom}`);
    if (Math.abs(zoomed.camera.zoom - 1.25) > 0.001) fail(`two notches of the wheel upwards gave zoom ${zoomed.camera.zoom}, not 1.25`);
    await confirmMap('the map zoomed by the wheel', zoomed, 'zoomed');
    await click(640, 500, 'middle');
    const unzoomed = await settledZoom();
    if (unzoomed.camera.zoom !== 1) fail(`the wheel's click left zoom ${unzoomed.camera.zoom}, not 1`);
    await confirmMap('the map after the wheel\'s click', unzoomed);

    await shipInfoOpensAndShuts('');
    await mapFree('the map free before Escape');
    await tapKey('Escape');
    await until('Escape pressed once ended the game', (t) => t.screen === SCREEN_SUMMARY);
    await continueUp('the summary\'s CONTINUE after Escape');
    await shot('summary');
    await heldClick(...CONTINUE);
    await until('one click on CONTINUE went back to the title', (t) => t.screen === SCREEN_TITLE && t.shows(TITLE_MENU));
    if (!(await waitFor(30, () => hovered(...TITLE_START)))) fail('the game is on the title but the picture shows no START GAME');
    if (await hovered(...TITLE_EXIT) === false) fail('EXIT does not glow under the pointer');
    if (await hovered(640, 300)) fail('the title glows where there is no item');
    await shot('title_again');
    console.log('summary, CONTINUE, title again');

    // The fullscreen button: on this touch screen the page fills the screen with its bar, so the
    // key buttons stay at hand, and the picture still fits at 5:4.
    await page.click('#fullscreen');
    await sleep(500);
    const inFull = await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.tagName);
    const fullBox = await canvas.boundingBox();
    const screen = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
    console.log(`fullscreen: ${inFull}, canvas ${fullBox.width}x${fullBox.height} in ${screen.join('x')}`);
    if (inFull !== 'BODY') fail('the fullscreen button did not put the page and its bar fullscreen on a touch screen');
    if (Math.abs(fullBox.width / fullBox.height - 1.25) > 0.01 || fullBox.width > screen[0] + 0.5 || fullBox.height > screen[1] + 0.5)
      fail('the picture does not fit the full screen at 5:4');
    await keysFit('fullscreen', ...screen);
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
    // The page decides at once, in the task that shows the message: nothing is asked for later.
    await p.locator('#notice', { hasText: 'WebGL' }).waitFor({ state: 'visible', timeout: 15000 }).catch(() => {});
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
