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
// player's page with the game seeded from zorvantis.seed, so every run plays the
// same galaxy (its facts in tests/probe/galaxies.txt), and the game's own account of itself on
// zorvantis.state after every frame, read by key (tests/probe/probe.cpp): the screen, the menus,
// the ship's node, the camera, the nodes on screen, and where each button, item and choice
// lies. Each action is sent once (browser.js) and its effect waited for there; a lost one fails
// the test by name. The eye, the desktop end-to-end tests' screenshot reader
// (tests/e2e/eye.cpp), confirms the picture shows what the game says.
//
// The page is played over a phone's slow line (slow 4G as web performance tools define it):
// its progress bar must follow the bytes as they arrive, START GAME is clicked as soon as the
// title is up, and the sounds fetched after the title must still be there when the game first
// plays them.
//
// Usage: node play_test.js <probe-site-dir> <eye-binary> <shots-dir>
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { launch, serve, fail, waitFor, describe, galaxy, player, seedProbe, SCREEN, MENU } = require('./browser');

const [siteDir, eyeBin, shotsDir] = process.argv.slice(2);
if (!shotsDir) { console.error('usage: node play_test.js <probe-site-dir> <eye-binary> <shots-dir>'); process.exit(2); }
fs.mkdirSync(shotsDir, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zv-web-'));

// The galaxy every game of this test plays (the probe page seeds each game with it), and what
// it holds: the ship's node, a plain node one link away in view; no patrol near.
const SEED = 9;
const GALAXY = galaxy(SEED);
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const PLAY_START_SOUND = 226;
const GAME_FILES = ['zorvantis.wasm', 'zorvantis.data'];

let p, page, canvas;
const problems = [];     // console errors, page errors, failed requests
const logLines = [];     // the game's event log as echoed to the console
const consoleLines = []; // everything else, raylib's own reports among them

const state = () => p.state();
const until = (...a) => p.until(...a);
const frames = (n) => p.frames(n);
const shot = (name) => p.shot(name);
const eye = (...a) => p.eye(...a);
const hand = () => (p.fingers ? 'tap' : 'click');
// Where the game says NAME lies, now; fails when it shows none.
async function placeNow(name, test = () => true) {
  const s = await until(`the game shows ${name}`, (t) => !!t.place(name) && test(t));
  return p.placeOf(s, name);
}

// --- the eye ---------------------------------------------------------------------------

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
const countPixels = (...a) => p.count(...a);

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
const mapFree = (what) => settled(what, (t) => t.screen === SCREEN.play && t.menus.length === 0 && !t.modal && t.battle === 0 &&
                                                t.ship.node >= 0 && !t.ship.moving, sameCamera);

const settledZoom = () => settled('the zoom settled', () => true, (a, b) => a.camera.zoom === b.camera.zoom);

// A drag of d picture pixels toward the galaxy's middle, where the map cannot stop it.
const inward = (s, [dx, dy]) => [s.camera.x < 2560 ? -dx : dx, s.camera.y < 2048 ? -dy : dy];

// The map moved by the drag's own length: the camera by d the other way, at zoom 1.
async function checkPan(what, before, d) {
  const after = await p.gameFrames(3);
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
  return { title, labels, figures, shown: title > 500 && labels > 3000 && figures > 1500, picture: p.picture };
}

// The share of the summary's place (its title, labels and figures) that differs from another
// look by more than a star's twinkle: the panel is gone when next to none of it does.
const PANEL = [620, 100, 620, 250];
function changedShare(a, b) {
  const [x0, y0, w, h] = PANEL;
  let n = 0;
  for (let y = y0; y < y0 + h; y++)
    for (let x = x0; x < x0 + w; x++) {
      const i = 3 * (y * a.width + x);
      if (Math.max(Math.abs(a.rgb[i] - b.rgb[i]), Math.abs(a.rgb[i + 1] - b.rgb[i + 1]), Math.abs(a.rgb[i + 2] - b.rgb[i + 2])) > 24) n++;
    }
  return n / (w * h);
}

async function shipInfoOpensAndShuts(how) {
  const words = (t) => `title ${t.title}, labels ${t.labels}, figures ${t.figures}`;
  const look = async () => { await shot(); return shipSummaryText(); };
  const before = await mapFree('the map free before SHIP INFO');
  const at = p.placeOf(before, 'button.ship_info');
  // The pointer rests off the panel while the eye looks; moved there once.
  await p.point(640, 300);
  const closed = await look();
  if (closed.shown) fail('the ship summary is up before SHIP INFO: ' + words(closed));
  await p.click(...at);
  await until(`SHIP INFO${how} opened the ship summary after one ${hand()} at ${at}`, (t) => t.shows(MENU.shipSummary));
  await p.point(640, 300);
  let open = null;
  await waitFor(15, async () => (open = await look()).shown);   // it fades in
  await shot('ship_info' + how);
  if (!open.shown) fail('the game opened SHIP INFO but the picture shows no ship summary: ' + words(open));
  const shut = await until('the ship summary open, SHIP INFO answering', (t) => t.shows(MENU.shipSummary) && !!t.place('button.ship_info'));
  const again = p.placeOf(shut, 'button.ship_info');
  await p.click(...again);
  await until(`SHIP INFO${how} closed the ship summary after one ${hand()} at ${again}`, (t) => !t.shows(MENU.shipSummary));
  await p.point(640, 300);
  // Gone is the panel's place back as the map alone showed it: its veil, its words and its
  // frame all gone, however faint (a panel left up at a third of its opacity changed 39% of it;
  // the map's own twinkles, a spinning planet or the ship there, up to 2%).
  const opened = changedShare(closed.picture, open.picture);
  const gone = (t) => changedShare(closed.picture, t.picture) < 0.1;
  let after = null;
  await waitFor(15, async () => gone(after = await look()));   // it fades out
  console.log(`ship info${how}: summary text pixels closed (${words(closed)}), open (${words(open)}), closed again (${words(after)}); ` +
              `its place changed ${(100 * opened).toFixed(1)}% open, ${(100 * changedShare(closed.picture, after.picture)).toFixed(1)}% closed again`);
  if (!gone(after)) fail('the game closed SHIP INFO but the picture still shows the ship summary: its place ' +
                         `${(100 * changedShare(closed.picture, after.picture)).toFixed(1)}% changed from the map before it opened`);
}

// The summary's CONTINUE prompt, waiting for a click, as the game and the eye see it.
async function continueUp(what) {
  const s = await until(what, (t) => t.screen === SCREEN.summary && t.shows(MENU.continue) && t.modal &&
                                      !!t.place('summary.continue'), 90);
  await p.hover('CONTINUE', p.placeOf(s, 'summary.continue'), (t) => t.item >= 0);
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
    await frames(2);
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
  await frames(2);
}

// The CRT button, tapped on the title with the game's pointer resting on EXIT: each tap
// turns the CRT pass over once (a doubled key would turn it back), and no click reaches
// the game from the bar (it would choose EXIT).
async function crtButtonOnTitle() {
  const exit = await placeNow('title.exit', (t) => t.screen === SCREEN.title && t.modal);
  await p.point(...exit);
  const before = await until(`EXIT at ${exit} lit under the resting pointer`, (t) => t.screen === SCREEN.title && t.shows(MENU.title) && t.item >= 0);
  for (const [k, want] of [[1, 1 - before.crt], [2, before.crt]]) {
    await p.tapButton('#key-crt');
    await until(`tap ${k} on the CRT button turned the CRT pass ${want ? 'on' : 'off'}`, (t) => t.crt === want);
    const later = await p.gameFrames(5);
    if (later.crt !== want) fail(`tap ${k} on the CRT button turned the CRT pass over more than once`);
    if (later.screen !== SCREEN.title || !later.shows(MENU.title) || later.item !== before.item)
      fail(`tap ${k} on the CRT button reached the game as a click: ${describe(later)}`);
  }
  console.log(`CRT button on the title: two taps turned the CRT pass ${before.crt ? 'off and on' : 'on and off'}, EXIT under the pointer untouched`);
}

// In the tutorial, by touch: journeys to a planet by taps on its node, where a finger resting on
// PICKIP shows its description and the lift picks cargo up. The tutorial's galaxy is always the
// same: a chain of nodes from node 0 at the top left, the planet at node 2 offering cargo, LINKS
// links away (one link a turn), at PLANET_AT in the world.
const TUTORIAL = { start: 0, planet: 2, links: 2, planetAt: [1998, 430] };
const PICKIP = 0, LEAVE = 2;   // the trade's items
const NOWHERE = [640, 40];     // a place in the picture over no button, item or node

// The planet in the middle third of the picture: where the camera has it already, or brought
// there by finger drags of the length the camera's place calls for, as many as that length
// needs at up to 1000 px each (a finger stays on the picture), each checked.
async function planetInView() {
  let s = await mapFree('the tutorial\'s map free for a drag');
  const x = (TUTORIAL.planetAt[0] - s.camera.x) * s.camera.zoom + 640;
  if (x > 300 && x < 980 && s.at(TUTORIAL.planet)) return s.at(TUTORIAL.planet);
  const dx = Math.round(640 - x), drags = Math.ceil(Math.abs(dx) / 1000), d = Math.round(dx / drags);
  for (let k = 1; k <= drags; k++) {
    await p.drag([640 - d / 2, 600], [d, 0], { finger: true, steps: 8 });
    s = await checkPan(`finger drag ${k} of ${drags} toward the planet`, s, [d, 0]);
  }
  const at = s.at(TUTORIAL.planet);
  if (!at || at.x < 300 || at.x > 980) fail(`finger drags of ${dx} px in all did not bring the planet into view: ${describe(s)}`);
  return at;
}

async function tutorialTrade() {
  await p.tap(...(await placeNow('title.tutorial', (t) => t.screen === SCREEN.title && t.modal)));
  const begun = await until('a tap on TUTORIAL started it', (t) => t.screen === SCREEN.play && t.tutorial === 1 && t.menus.length === 0);
  if (begun.ship.node !== TUTORIAL.start) fail(`the tutorial starts at node ${begun.ship.node}, not ${TUTORIAL.start}`);
  // One link a turn in the tutorial: a tap chooses the planet, the next sets off for the next node
  // on its route; once there a tap on it opens its trade.
  let at = null;
  for (let leg = 1; leg <= TUTORIAL.links; leg++) {
    const node = await planetInView();
    const s = await state();
    at = [node.x, node.y];
    if (node.hops !== TUTORIAL.links - leg + 1) fail(`leg ${leg}: the planet is ${node.hops} links away, not ${TUTORIAL.links - leg + 1}`);
    await p.tap(...at);
    const chosen = await until(`leg ${leg}: a tap on the planet at ${at} chose it`, (t) => t.route.selected === TUTORIAL.planet);
    if (chosen.route.travel !== -1 || chosen.ship.moving || chosen.ship.node !== s.ship.node)
      fail(`leg ${leg}: one tap on the planet at ${at} chose it and set off at once: ${describe(chosen)}`);
    await p.tap(...at);
    await until(`leg ${leg}: the second tap on the planet at ${at} set off`, (t) => t.ship.moving || t.ship.node !== s.ship.node);
    const stop = p.nothingOpened(await mapFree(`leg ${leg}: the journey over`), `leg ${leg} of the tutorial`);
    if (stop.ship.node === s.ship.node) fail(`leg ${leg}: the journey ended where it began: ${describe(stop)}`);
  }
  const there = await planetInView();
  if ((await state()).ship.node !== TUTORIAL.planet) fail(`${TUTORIAL.links} journeys did not reach the planet: ${describe(await state())}`);
  at = [there.x, there.y];
  await p.tap(...at);
  const trade = await until(`a tap on the planet at ${at}, the ship there, opened its trade`, (t) => t.modal && t.menu === MENU.trade);
  console.log(`tutorial: ${TUTORIAL.links} journeys by taps, the planet's trade menu opened by a tap at ${at}`);

  // A finger resting on PICKIP shows its description (the tutorial's hint box
  // dims the item's own glow too much for the eye); the lift picks cargo up.
  const rows = [620, 610, 660, 200];
  const text = (r, g, b) => (r > 180 && g > 160 && b < 120) || (b > 180 && g > 160 && r < 140);   // yellow and light blue
  const pickip = p.placeOf(await until('the trade open', (t) => !!t.place(`menu.${trade.menu}.item.${PICKIP}`)), `menu.${trade.menu}.item.${PICKIP}`);
  await page.mouse.move(...(await p.toPage(...NOWHERE)));
  await frames(3);
  await shot();
  const bare = countPixels(...rows, text);
  const before = await state();
  await p.touches('touchStart', [pickip]);
  await until(`a finger resting on PICKIP at ${pickip} lit it`, (t) => t.item === PICKIP);
  let described = 0;
  await waitFor(10, async () => { await shot(); described = countPixels(...rows, text); return described > 300 && described > 4 * bare; });
  await shot('finger_resting');
  await p.touches('touchEnd');
  const after = await until('lifting the finger from PICKIP picked cargo up', (t) => t.cargo > before.cargo);
  await page.mouse.move(...(await p.toPage(...NOWHERE)));
  await frames(3);
  await shot('finger_lifted');
  const cargoShown = parseInt(eye('cargo').out.split(' ')[2], 10);
  console.log(`trade by touch: description text pixels ${bare} with no finger, ${described} with the finger resting; ` +
              `cargo ${before.cargo} before the lift, ${after.cargo} after, ${cargoShown} cargo pixels on the HUD`);
  if (!(described > 300 && described > 4 * bare)) fail('a resting finger did not show the description');
  if (!eye('cargo').ok) fail('the game took cargo on but the HUD shows none');
  return trade.menu;
}

// The round once more, by touch alone (the mouse only parks the pointer away
// before each tap, and points for the eye's looks), the page's key buttons among it.
async function touchRound() {
  await crtButtonOnTitle();
  const start = await placeNow('title.start_game', (t) => t.screen === SCREEN.title && t.modal);
  await p.tap(...start);
  const started = await until(`a tap on START GAME at ${start} started a game`, (t) => t.screen === SCREEN.play);
  // Each game starts with the CRT pass on; off for the eye, by the button.
  if (started.crt !== 1) fail('the game started with the CRT pass off');
  await p.tapButton('#key-crt');
  await until('a tap on the CRT button in play turned the CRT pass off', (t) => t.crt === 0);

  // One finger dragged pans the map by the drag's own length (the zoom is 1).
  const still = p.nothingOpened(await mapFree('the map free for a finger drag'), 'the second game\'s start');
  if (still.ship.node !== GALAXY.home) fail(`the second game's ship starts at node ${still.ship.node}, not ${GALAXY.home}: not seed ${SEED}'s galaxy`);
  const d = inward(still, [240, 120]);
  await p.drag([640, 500], d, { finger: true, steps: 8 });
  await checkPan('a finger drag', still, d);

  // Two fingers spread by a third zoom in two wheel notches, to 1.25 (the eye reads the map
  // there); a two-finger tap brings the usual zoom back.
  const base = await mapFree('the map free for a pinch');
  const pair = base.nodes.filter((n) => Math.abs(n.x - 640) < 300 && Math.abs(n.y - 500) < 240);
  if (pair.length < 2) fail('too few nodes near the middle to see a pinch: ' + JSON.stringify(base.nodes));
  const [na, nb] = [pair[0].node, pair[1].node];
  const spread = (s) => { const a = s.at(na), b = s.at(nb); return a && b ? Math.hypot(a.x - b.x, a.y - b.y) : 0; };
  await page.evaluate(() => { window.zvTurns = []; window.addEventListener('wheel', (e) => window.zvTurns.push(e.deltaY), true); });
  await p.pinch([640, 500], 150, 200);
  const turns = await page.evaluate(() => window.zvTurns.join(' '));
  const pinched = await settledZoom();
  await confirmMap('the pinched map', pinched, 'pinched');
  // A tap of 50 ms by the touches' own times: the page tells a tap by the time between them.
  const tapAt = Date.now() / 1000;
  await p.pageTouches('touchStart', await p.onPage(p.twoFingers([640, 500], 120)), tapAt);
  await p.pageTouches('touchEnd', [], tapAt + 0.05);
  await frames(3);
  const back = await settledZoom();
  console.log(`pinch: wheel turns sent ${turns}; zoom ${base.camera.zoom} to ${pinched.camera.zoom}, nodes ${na} and ${nb} ` +
              `${Math.round(spread(base))} px apart, pinched ${Math.round(spread(pinched))}; after a two-finger tap zoom ${back.camera.zoom}, ${Math.round(spread(back))} px`);
  if (Math.abs(pinched.camera.zoom - 1.25) > 0.001 || !(spread(pinched) > 1.1 * spread(base))) fail(`spreading two fingers by a third gave zoom ${pinched.camera.zoom}, not 1.25`);
  if (back.camera.zoom !== 1 || Math.abs(spread(back) - spread(base)) > 0.1 * spread(base)) fail('a two-finger tap did not bring the usual zoom back');

  await shipInfoOpensAndShuts('_touch');

  // The End game button: one tap ends the game to the summary.
  await p.tapButton('#key-escape');
  const ended = await until('a tap on the End game button ended the game', (t) => t.screen === SCREEN.summary);
  // The round's tally: no journey, no turn.
  if (ended.turns !== 0) fail(`the touch round ended after ${ended.turns} turns, not 0`);
  console.log('End game button: one tap ended the game to the summary');
  const summary = await continueUp('the summary\'s CONTINUE after End game');
  await p.tap(...p.placeOf(summary, 'summary.continue'));
  await until('a tap on CONTINUE went back to the title', (t) => t.screen === SCREEN.title && t.shows(MENU.title));

  const trade = await tutorialTrade();
  const leave = await placeNow(`menu.${trade}.item.${LEAVE}`);
  await p.tap(...leave);
  await until(`a tap on LEAVE at ${leave} closed the trade`, (t) => !t.modal);

  // The Hold button: a finger on it holds Z down, and the summary holds CONTINUE back while it
  // rests, ten frames and more after its fade has cleared (without it CONTINUE comes then);
  // lifted, CONTINUE comes. The game is ended with the mouse on End game: a second finger's
  // touch while one rests is no tap.
  await p.pageTouches('touchStart', [await p.middleOf('#key-hold')]);
  await until('a finger on the Hold button held Z down', (t) => t.held === 1);
  await page.mouse.click(...(await p.middleOf('#key-escape')));
  await until('a click on End game ended the tutorial', (t) => t.screen === SCREEN.summary);
  const cleared = await until('the summary\'s fade cleared, a finger on Hold', (t) => (t.screen === SCREEN.summary && t.fade === 0) || t.shows(MENU.continue));
  const held = await until('the summary ten frames after its fade, the finger still on Hold',
                           (t) => t.frame >= cleared.frame + 10 || t.shows(MENU.continue));
  await shot('summary_held');
  if (held.shows(MENU.continue) || held.held !== 1) fail(`CONTINUE came with a finger on the Hold button: ${describe(held)}`);
  await p.pageTouches('touchEnd');
  const lifted = await continueUp('CONTINUE came once the finger lifted from Hold');
  console.log(`Hold: CONTINUE held back ${held.frame - cleared.frame} frames past the summary's fade, shown ${lifted.frame - held.frame} frames after the lift`);
  await p.tap(...p.placeOf(lifted, 'summary.continue'));
  await until('a tap on CONTINUE after the tutorial went back to the title', (t) => t.screen === SCREEN.title && t.shows(MENU.title));
  console.log('touch round: CRT button, START GAME, drag, pinch, two-finger tap, SHIP INFO, End game, CONTINUE, TUTORIAL, a trade, Hold, all by touch');
}

async function playThrough(url) {
  // A window smaller than the picture: the canvas is scaled down to fit.
  const { context, close } = await launch([], { width: 1000, height: 800 }, { hasTouch: true });
  try {
    // The probe page's galaxy, set before any of the page's scripts run.
    await seedProbe(context, SEED);
    page = context.pages()[0] || await context.newPage();
    p = player(page, { shots: shotsDir, eye: eyeBin, prefix: 'web_', work });
    canvas = p.canvas;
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
    // The bytes of the code and the data as they reach the page, counted here apart from the
    // page's own count: each file's body is handed to the page a piece at a time, only as the page
    // asks for it, and each time it asks the bar is read. By then the page has counted every piece
    // of that file it was handed, and of the other file all but the last at most, so the bar
    // stands between the bytes handed over less the other file's last piece and the bytes handed
    // over. zvSteps: [bytes handed over, the other file's last piece, the bar].
    await page.addInitScript((files) => {
      window.zvHanded = Object.fromEntries(files.map((f) => [f, 0]));
      const lastPiece = Object.fromEntries(files.map((f) => [f, 0]));
      window.zvSteps = [];
      const realFetch = window.fetch.bind(window);
      window.fetch = async (input, init) => {
        const response = await realFetch(input, init);
        const file = new URL(typeof input === 'string' ? input : input.url, location.href).pathname.split('/').pop();
        if (!files.includes(file) || !response.body) return response;
        const other = files.find((f) => f !== file);
        const reader = response.body.getReader();
        const body = new ReadableStream({
          async pull(controller) {
            const handed = files.reduce((n, f) => n + window.zvHanded[f], 0);
            window.zvSteps.push([handed, lastPiece[other], Number(document.getElementById('load-bar').value)]);
            const { done, value } = await reader.read();
            if (done) { controller.close(); return; }
            window.zvHanded[file] += value.length;
            lastPiece[file] = value.length;
            controller.enqueue(value);
          },
        }, { highWaterMark: 0 });
        return new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers });
      };
    }, GAME_FILES);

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
    if (!(await waitFor(90, async () => logLines.some((l) => l.startsWith('Gamepad name'))))) fail('the game did not start (no log line in the console)');
    console.log('started; the log reaches the console: ' + JSON.stringify(logLines.slice(0, 2)));
    await until('the game\'s account of itself on the page', () => true);

    // The download progress bar counted every byte of the code and the data, then gave way to the game.
    const bar = await page.evaluate(() => {
      const p = document.getElementById('load-bar');
      return { value: p.value, max: p.max, shown: !document.getElementById('loading').hidden };
    });
    const codeAndData = GAME_FILES.reduce((n, f) => n + fs.statSync(path.join(siteDir, f)).size, 0);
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
    // Its every step with the bytes as they arrived: never ahead of them (a bar counting twice is
    // full halfway), never behind by more than a piece in hand (a bar that jumps at the end).
    const handed = await page.evaluate(() => window.zvHanded);
    const steps = await page.evaluate(() => window.zvSteps);
    for (const f of GAME_FILES) {
      if (handed[f] !== fs.statSync(path.join(siteDir, f)).size) fail(`${f}: ${handed[f]} bytes reached the page, not the file's ${fs.statSync(path.join(siteDir, f)).size}`);
    }
    const astray = steps.find(([bytes, piece, value]) => value > bytes || value < bytes - piece);
    const midway = steps.filter(([bytes]) => bytes > 0.25 * codeAndData && bytes < 0.75 * codeAndData).length;
    console.log(`progress bar: read at ${steps.length} pieces handed to the page, ${midway} of them between a quarter and three quarters in` +
                (astray ? `; at ${astray[0]} bytes handed over it stood at ${astray[2]}` : ', each time within a piece of the bytes arrived'));
    if (astray) fail(`the progress bar stood at ${astray[2]} bytes when ${astray[0]} had reached the page (the last piece of the other file ${astray[1]})`);
    if (midway === 0) fail('the progress bar was never read midway: the line handed the files over whole');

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
    const title = await until('the title waiting for a click', (t) => t.screen === SCREEN.title && t.shows(MENU.title) && t.modal &&
                                                                      !!t.place('title.start_game'));
    const start = p.placeOf(title, 'title.start_game');
    await p.hover('START GAME', start, (t) => t.item >= 0);
    const titleAt = Date.now();
    // Sound waits for the first gesture: held until START GAME is clicked, running after it.
    const live = (states) => states.filter((a) => a !== 'closed');   // the audio library closes its probes
    const before = await page.evaluate(() => zorvantis.audioContexts.map((c) => c.state));
    await p.click(...start);
    const startAfter = Date.now() - titleAt;
    const logo = await lum(300, 40, 680, 90), sky = await lum(100, 260, 1080, 200);   // the title as last shot
    console.log(`title: logo brightness ${logo}, sky ${sky}`);
    if (!(logo > sky + 30)) fail('no title logo drawn');
    const after = await page.evaluate(() => zorvantis.audioContexts.map((c) => c.state));
    console.log(`audio before the first click ${before}, after ${after}`);
    if (live(before).length === 0 || live(before).some((a) => a !== 'suspended')) fail('the sound did not wait for the first gesture: ' + before);
    if (live(after).length === 0 || live(after).some((a) => a !== 'running')) fail('the first click did not start the sound: ' + after);
    await until(`one click on START GAME at ${start} started a game`, (t) => t.screen === SCREEN.play);
    const passTime = await placeNow('button.pass_time');
    await p.hover('PASS TIME', passTime, (t) => t.button >= 0);
    await shot('play_scaled');
    // Play starts with a voice clip, a file the page fetched after the title: it played.
    const early = await page.evaluate((n) => ({ plays: Module._zv_sound_plays(n), skipped: Module._zv_sounds_skipped() }), PLAY_START_SOUND);
    console.log(`START GAME clicked ${(startAfter / 1000).toFixed(1)} s after the title was seen; sound ${PLAY_START_SOUND} ` +
                `played ${early.plays} time(s), plays skipped for a file not there yet: ${early.skipped}`);
    if (early.plays !== 1 || early.skipped !== 0) fail(`sound ${PLAY_START_SOUND} did not play at the start of play: its file had not arrived`);


    // The picture at its own size now, and the CRT off so the eye sees straight.
    await page.setViewportSize({ width: 1280, height: 1100 });
    await frames(2);
    const full = await canvas.boundingBox();
    if (Math.round(full.width) !== 1280) fail('the canvas did not grow with the window: ' + full.width);
    await p.point(640, 300);
    const crtOn = (await state()).crt;
    await p.key('F2');
    await until('F2 pressed once turned the CRT pass off', (t) => crtOn === 1 && t.crt === 0);
    const map = spawnSync('convert', [path.join(siteDir, '..', 'data', 'gfx', 'map_1.png'), '-depth', '8', 'ppm:' + path.join(work, 'map.ppm')]);
    if (map.status !== 0) fail('convert could not read the map picture: ' + map.stderr);

    const galaxy = p.nothingOpened(await mapFree('the galaxy free for the pointer'), 'the start of seed ' + SEED);
    if (galaxy.ship.node !== GALAXY.home) fail(`the ship starts at node ${galaxy.ship.node}, not ${GALAXY.home}: not seed ${SEED}'s galaxy`);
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
    await p.hover('PASS TIME', p.placeOf(galaxy, 'button.pass_time'), (t) => t.button >= 0);
    await p.hover('SHIP INFO', p.placeOf(galaxy, 'button.ship_info'), (t) => t.button >= 0);

    // Travel: the plain node one link from the ship clicked twice, the first click choosing it and
    // the second setting off; the camera follows the ship there. The first click only chooses:
    // the whole route says so, and still does a few frames on (a click counted twice would set
    // off at once).
    const here = galaxy.ship.node;
    const there = galaxy.at(GALAXY.near);
    if (!there || there.hops !== 1) fail(`node ${GALAXY.near} is not in view one link from the ship: ${describe(galaxy)}`);
    console.log(`travel: from node ${here} to node ${there.node} at ${there.x},${there.y}`);
    await p.click(there.x, there.y);
    const chosen = await until(`one click on node ${there.node} at ${there.x},${there.y} chose it`, (t) => t.route.selected === there.node);
    const settledChoice = await p.gameFrames(5);
    for (const t of [chosen, settledChoice]) {
      if (t.route.dest !== there.node || t.route.travel !== -1 || t.ship.node !== here || t.ship.moving)
        fail(`one click on node ${there.node} did more than choose it: ${describe(t)}`);
    }
    await p.click(there.x, there.y);
    await until(`a second click on node ${there.node} set off for it`, (t) => t.route.travel === there.node && (t.ship.moving || t.ship.node !== here));
    await shot('travel');
    // Seed 9 holds nothing on this link: no event, no battle, no menu on the way or on arrival.
    const stop = await until(`the ship arrived at node ${there.node}`, (t) => (t.ship.node === there.node && !t.ship.moving) ||
                             t.event !== 0 || t.battle !== 0 || t.modal || (t.ship.node >= 0 && t.ship.node !== here && !t.ship.moving), 180);
    p.nothingOpened(stop, `the journey to node ${there.node}`);
    if (stop.ship.node !== there.node) fail(`the journey to node ${there.node} stopped at node ${stop.ship.node}`);
    if (stop.turns !== galaxy.turns + 1) fail(`the journey of one link took ${stop.turns - galaxy.turns} turns`);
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
    await p.drag([640, 500], drag);
    const panned = await checkPan('a right-button drag', unpanned, drag);
    await confirmMap('the dragged map', panned, 'dragged');

    // The wheel zooms: two notches upwards, as a mouse wheel reports them (100 px each), are two
    // steps in, to 1.25 (a raw 100 px per notch would go to the deepest zoom, 1.5, reversed to
    // the widest, 0.5); the eye reads the map drawn at that zoom. The wheel's click brings 1 back.
    await p.point(640, 500);
    for (let k = 0; k < 2; k++) { await page.mouse.wheel(0, -100); await frames(2); }
    const zoomed = await settledZoom();
    console.log(`wheel: two notches upwards gave zoom ${zoomed.camera.zoom}`);
    if (Math.abs(zoomed.camera.zoom - 1.25) > 0.001) fail(`two notches of the wheel upwards gave zoom ${zoomed.camera.zoom}, not 1.25`);
    await confirmMap('the map zoomed by the wheel', zoomed, 'zoomed');
    await p.click(640, 500, { button: 'middle' });
    const unzoomed = await settledZoom();
    if (unzoomed.camera.zoom !== 1) fail(`the wheel's click left zoom ${unzoomed.camera.zoom}, not 1`);
    await confirmMap('the map after the wheel\'s click', unzoomed);

    await shipInfoOpensAndShuts('');
    await mapFree('the map free before Escape');
    await p.key('Escape');
    const over = await until('Escape pressed once ended the game', (t) => t.screen === SCREEN.summary);
    // The round's tally: one journey of one link, one turn.
    if (over.turns !== 1) fail(`the round ended after ${over.turns} turns, not the one its journey took`);
    const summary = await continueUp('the summary\'s CONTINUE after Escape');
    await shot('summary');
    const cont = p.placeOf(summary, 'summary.continue');
    await p.click(...cont, { held: 100 });
    const back = await until(`one click on CONTINUE at ${cont} went back to the title`, (t) => t.screen === SCREEN.title && t.shows(MENU.title) &&
                                                                                           t.modal && !!t.place('title.start_game'));
    await p.hover('START GAME', p.placeOf(back, 'title.start_game'), (t) => t.item >= 0);
    await p.hover('EXIT', p.placeOf(back, 'title.exit'), (t) => t.item >= 0);
    await p.point(640, 300);
    await until('the pointer moved once off the title\'s choices', (t) => t.item === -1);
    await frames();
    await shot();
    if (p.eye('hover', 640, 300).ok) fail('the title glows where there is no item');
    await shot('title_again');
    console.log('summary, CONTINUE, title again');

    // The fullscreen button: on this touch screen the page fills the screen with its bar, so the
    // key buttons stay at hand, and the picture still fits at 5:4.
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 10000 }).catch(() => {});
    await frames(2);
    const inFull = await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.tagName);
    const fullBox = await canvas.boundingBox();
    const screen = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
    console.log(`fullscreen: ${inFull}, canvas ${fullBox.width}x${fullBox.height} in ${screen.join('x')}`);
    if (inFull !== 'BODY') fail('the fullscreen button did not put the page and its bar fullscreen on a touch screen');
    if (Math.abs(fullBox.width / fullBox.height - 1.25) > 0.01 || fullBox.width > screen[0] + 0.5 || fullBox.height > screen[1] + 0.5)
      fail('the picture does not fit the full screen at 5:4');
    await keysFit('fullscreen', ...screen);
    await page.evaluate(() => document.exitFullscreen());
    await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 10000 });
    await frames(2);

    await phoneSizes();
    p.fingers = true;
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
      return { files: files.length, missing: files.filter((f) => loaded(f) !== 1), coming: zorvantis.coming.size,
               skipped: Module._zv_sounds_skipped() };
    });
    console.log(`late files: ${late.files} fetched after the title, ${late.files - late.missing.length} loaded by the game; ` +
                `plays skipped for a file not there yet: ${late.skipped}`);
    if (late.files === 0 || late.missing.length > 0 || late.coming > 0) fail('late files not loaded: ' + late.missing.join(' '));
    if (late.skipped !== 0) fail(`${late.skipped} plays were skipped: a file came after the game first played it`);
    const errors = logLines.filter((l) => /ERROR|not successfully loaded/.test(l));
    if (errors.length > 0) fail('errors in the log:\n  ' + errors.join('\n  '));

    // EXIT tapped on the title ends the game; the page says so.
    await p.tap(...(await placeNow('title.exit', (t) => t.screen === SCREEN.title && t.modal)));
    const ended = await waitFor(30, async () => /has ended/.test(await page.locator('#notice').innerText()) &&
                                               await page.locator('#notice').isVisible());
    await page.screenshot({ path: path.join(shotsDir, 'web_exit.png') });
    if (!ended) fail('EXIT did not end the game with the page\'s word');
    console.log('EXIT: the page says the game has ended');
  } catch (e) {
    if (p) await shot('failed').catch(() => {});
    throw e;
  } finally {
    await close();
  }
}

// Without WebGL the page says so and the game never starts. The page's head asks for the game's
// code and data at once, before it can know, so what is fetched proves nothing: the loader is
// never run (no script of zorvantis.js on the page), and the game never logs a line.
async function withoutWebGL(url) {
  const { context, close } = await launch(['--disable-webgl', '--disable-3d-apis']);
  try {
    const p = context.pages()[0] || await context.newPage();
    const logged = [];
    p.on('console', (m) => { if (m.text().startsWith('[log]')) logged.push(m.text()); });
    await p.goto(url);
    await p.locator('#notice', { hasText: 'WebGL' }).waitFor({ state: 'visible', timeout: 15000 }).catch(() => {});
    // Everything the page asked for is in (or called off) before the game is looked for.
    await p.waitForLoadState('networkidle');
    const text = await p.locator('#notice').innerText();
    await p.screenshot({ path: path.join(shotsDir, 'web_no_webgl.png') });
    console.log('without WebGL: ' + JSON.stringify(text));
    if (!/WebGL/.test(text) || !(await p.locator('#notice').isVisible())) fail('no WebGL message');
    const loaders = await p.evaluate(() => [...document.scripts].filter((s) => /zorvantis\.js$/.test(s.src)).length);
    if (loaders > 0) fail('the game\'s loader was run without WebGL');
    if (logged.length > 0) fail('the game started without WebGL: ' + logged[0]);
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
