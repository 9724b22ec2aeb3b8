// browser.js -- the system Chromium under Playwright, the site on a plain static server, and a
// player's hands and eyes on the page, for the browser tests and the benchmark.
//
// NOTES: one set of hands for every page test. A click, tap, drag, key or pointer move is sent
// once; the test then waits for the state it must bring (the probe page's account of itself,
// tests/probe/probe.cpp, read by key) and fails naming the action when it does not come. Where a
// button, item or choice lies is read from the same account (place.NAME), never held here.
'use strict';
const { chromium } = require('playwright-core');
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');

// What these tests start ends with node, however node is stopped: the page servers carry a
// parent-death signal (setpriv) and are killed at exit; Chromium ends when Playwright's pipe to it
// closes, and Playwright kills it at exit. INT, TERM and HUP end node at once (Playwright's own
// TERM and HUP handlers close the browser but leave node running on).
const servers = new Set();
process.on('exit', () => { for (const server of servers) server.kill('SIGKILL'); });
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(signal, () => process.exit(128 + os.constants.signals[signal]));
}

// Debian's Chromium, headless, WebGL through its software rasterizer, and
// nothing fetched from elsewhere.
const CHROMIUM_ARGS = [
  '--headless', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic',
];

// options: more of Playwright's context options (hasTouch: a touch screen beside the mouse).
async function launch(extraArgs = [], viewport = { width: 1280, height: 1080 }, options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zv-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.ZV_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [...CHROMIUM_ARGS, ...extraArgs],
    viewport,
    ...options,
  });
  const close = async () => {
    await context.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// python3's http.server over a folder, as a player would serve it; on a given port, the same
// address again.
async function serve(folder, port) {
  port = port || await freePort();
  const server = spawn('setpriv', ['--pdeathsig', 'KILL', '--', 'python3', '-m', 'http.server', String(port),
                                   '--bind', '127.0.0.1', '--directory', folder], { stdio: ['ignore', 'ignore', 'pipe'] });
  servers.add(server);
  server.on('exit', () => servers.delete(server));
  let log = '';
  server.stderr.on('data', (d) => { log += d; });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; i++) {
    const up = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
    if (up) return { url, stop: () => server.kill(), log: () => log };
    await sleep(100);
  }
  server.kill();
  throw new Error('the static server did not start: ' + log);
}

function fail(message) { throw new Error(message); }

// Asks `what` every 0.4 s until it answers true (true) or the seconds run out (false). It only
// looks: whatever it asks sends nothing to the page.
async function waitFor(seconds, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await what()) return true;
    if (Date.now() > end) return false;
    await sleep(400);
  }
}

// --- the game's account of itself, read by key (tests/probe/probe.cpp lists the keys) ---------

const SCREEN = { title: 0, play: 2, summary: 3 };

// The probe page's galaxy (zorvantis.seed, tests/probe/probe_page.cpp), set on a context or a page
// before any of the page's scripts run; the page's bridge keeps it.
const seedProbe = (target, seed) => target.addInitScript((n) => {
  window.zorvantis = Object.assign(window.zorvantis || {}, { seed: n });
}, seed);
const MENU = { encounter: 1, trade: 5, shipSummary: 9, title: 30, continue: 31 };

function readState(text) {
  const lines = new Map();
  for (const line of text.split('\n')) {
    const at = line.indexOf(' ');
    const key = at < 0 ? line : line.slice(0, at);
    if (key !== '') lines.set(key, at < 0 ? [] : line.slice(at + 1).split(' '));
  }
  const num = (key, i = 0) => (lines.has(key) && lines.get(key).length > i ? Number(lines.get(key)[i]) : NaN);
  const nodes = [];
  for (const [key, v] of lines) {
    if (key.startsWith('node.')) nodes.push({ node: Number(key.slice(5)), x: +v[0], y: +v[1], kind: +v[2], hops: +v[3] });
  }
  const s = {
    text, num, nodes,
    frame: num('frame'), screen: num('screen'), tutorial: num('tutorial'), fade: num('fade'), crt: num('crt'),
    menu: num('menu'), modal: num('modal'), item: num('item'), open: num('open'), button: num('button'),
    menus: (lines.get('menus') || []).map(Number), event: num('event'), held: num('held'),
    turns: num('turns'), cargo: num('cargo'), battle: num('battle'),
    ship: { node: num('ship.node'), moving: num('ship.moving') },
    route: { selected: num('route.selected'), dest: num('route.dest'), travel: num('route.travel') },
    camera: { x: num('camera'), y: num('camera', 1), zoom: num('camera', 2) },
  };
  s.shows = (slot) => s.menus.includes(slot);
  s.at = (node) => nodes.find((n) => n.node === node);
  // place.NAME as { x, y, w, h, mid: [x, y] } (its middle, where a player aims), or null.
  s.place = (name) => {
    const v = lines.get('place.' + name);
    if (!v || v.length !== 4) return null;
    const [x, y, w, h] = v.map(Number);
    return { x, y, w, h, mid: [Math.round(x + w / 2), Math.round(y + h / 2)] };
  };
  s.places = () => [...lines.keys()].filter((k) => k.startsWith('place.')).map((k) => k.slice(6));
  return s;
}

const describe = (s) => (s ? `frame ${s.frame}, screen ${s.screen}, menus [${s.menus.join(' ')}]${s.modal ? ' waiting' : ''}, ` +
  `event ${s.event}, battle ${s.battle}, ship at node ${s.ship.node}${s.ship.moving ? ' moving' : ''}, ` +
  `route ${s.route.selected}/${s.route.dest}/${s.route.travel}, camera ${s.camera.x},${s.camera.y} zoom ${s.camera.zoom}, ` +
  `crt ${s.crt}, held ${s.held}, turns ${s.turns}, cargo ${s.cargo}, places ${s.places().join(' ')}` : 'no state');

// What the tests know of the galaxies the probe makes, each seed's facts written once
// (tests/probe/galaxies.txt): galaxy(9).home, galaxy(9).near...
function galaxy(seed) {
  const facts = {};
  const file = path.join(__dirname, '..', 'probe', 'galaxies.txt');
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const f = line.trim().split(/\s+/);
    if (f.length >= 3 && f[0] === String(seed)) facts[f[1]] = Number(f[2]);
  }
  if (Object.keys(facts).length === 0) fail(`${file} holds nothing of seed ${seed}`);
  return facts;
}

// --- the picture ------------------------------------------------------------------------

// A binary PPM (P6, 8 bits): { width, height, rgb }, rgb three bytes a pixel.
function readPpm(file) {
  const data = fs.readFileSync(file);
  const fields = [];
  let at = 0;
  while (fields.length < 4) {
    while (/\s/.test(String.fromCharCode(data[at]))) at++;
    const from = at;
    while (!/\s/.test(String.fromCharCode(data[at]))) at++;
    fields.push(data.toString('latin1', from, at));
  }
  const [magic, width, height, depth] = [fields[0], +fields[1], +fields[2], +fields[3]];
  if (magic !== 'P6' || depth !== 255) fail(`${file} is not an 8-bit P6 picture`);
  const rgb = data.subarray(at + 1);
  if (rgb.length !== width * height * 3) fail(`${file}: ${rgb.length} bytes of pixels for ${width}x${height}`);
  return { width, height, rgb };
}

// Pixels of a picture in a rectangle that pass a colour test.
function countPixels(picture, x0, y0, w, h, test) {
  const { width, rgb } = picture;
  let n = 0;
  for (let y = y0; y < y0 + h; y++)
    for (let x = x0; x < x0 + w; x++) {
      const i = 3 * (y * width + x);
      if (test(rgb[i], rgb[i + 1], rgb[i + 2])) n++;
    }
  return n;
}

// --- a player at one page ---------------------------------------------------------------
//
// player(page, { shots, eye, prefix, work, frame }): the hands and eyes on that page's canvas.
// shots: where named screenshots are kept (prefix + name + .png); eye: the eye tool
// (tests/e2e/eye.cpp), which reads 1280x1024 pictures, so every shot of the canvas is brought to
// the game's own pixels first. frame: the game's page is that frame of the page (a portal's
// iframe): the hands still act on the whole page, as a player's do, and everything else is
// asked of the frame. p.fingers = true makes click() a tap.
function player(page, { shots, eye: eyeBin, prefix = 'web_', work, frame = null }) {
  const game = frame || page;   // the document the game runs in
  const canvas = game.locator('#canvas');
  const ppm = path.join(work, 'shot.ppm');
  const p = { page, game, canvas, fingers: false, cdp: null, ppm, picture: null };

  // A place in the game's 1280x1024 picture, in the page's pixels, wherever and however large
  // the canvas is shown (in a frame, Playwright gives its box in the whole page's pixels).
  p.toPage = async (x, y) => {
    const box = await canvas.boundingBox();
    if (!box) fail('the game\'s canvas is not on the page');
    return [box.x + (x + 0.5) * box.width / 1280, box.y + (y + 0.5) * box.height / 1024];
  };
  p.onPage = async (points) => { const out = []; for (const [x, y] of points) out.push(await p.toPage(x, y)); return out; };

  // n animation frames drawn by the page, each one game frame, so that what the game did with an
  // input is on screen before the next look.
  p.frames = (n = 3) => game.evaluate((count) => new Promise((resolve) => {
    let seen = 0;
    const step = () => { if (++seen >= count) resolve(); else requestAnimationFrame(step); };
    requestAnimationFrame(step);
  }), n);

  // --- the state (the probe page only) ---
  p.state = async () => {
    const text = await game.evaluate(() => window.zorvantis && window.zorvantis.state);
    return text ? readState(text) : null;
  };
  // Waits for the game to reach a state and returns it; if it does not, fails with what was
  // expected (the action and what it must bring) and the last state seen.
  p.until = async (what, test, seconds = 60) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const s = await p.state();
      if (s && test(s)) return s;
      if (Date.now() > end) fail(`${what} (last seen: ${describe(s)})`);
      await sleep(50);
    }
  };
  p.gameFrames = async (n) => {
    const from = (await p.state()).frame;
    return p.until(`${n} more frames drawn`, (s) => s.frame >= from + n);
  };
  // The middle of place.NAME in the state given; fails when the game does not show it.
  p.placeOf = (s, name) => {
    const r = s.place(name);
    if (!r) fail(`the game shows no ${name} (${describe(s)})`);
    return r.mid;
  };

  // --- hands ---
  // In a frame of another origin the browser maps the whole page's pointer into the frame's own
  // process, and Chromium 156 has mapped it to the wrong place there after the page's screen was
  // emulated anew (see frameShot): each move is checked where the game reads it, the frame's
  // canvas, in the game's pixels, and one that lands elsewhere fails naming both places.
  const landed = () => game.evaluate(() => {
    const hands = window.zvHands || (window.zvHands = { at: null, moves: 0 });
    if (!hands.canvas) {
      hands.canvas = document.getElementById('canvas');
      hands.canvas.addEventListener('mousemove', (e) => {
        const r = hands.canvas.getBoundingClientRect();
        hands.at = [(e.clientX - r.left) * 1280 / r.width, (e.clientY - r.top) * 1024 / r.height];
        hands.moves++;
      }, true);
    }
    return { at: hands.at, moves: hands.moves };
  });
  const move = async (x, y) => {
    const before = frame ? await landed() : null;
    await page.mouse.move(...(await p.toPage(x, y)));
    if (!frame) return;
    let now = before;
    const seen = await waitFor(5, async () => (now = await landed()).moves > before.moves);
    if (!seen) fail(`the pointer moved once to ${x},${y} on the page, and no move reached the game's frame`);
    const [gx, gy] = now.at;
    if (Math.hypot(gx - x, gy - y) > 4) fail(`the pointer moved once to ${x},${y} reached the game's frame at ${Math.round(gx)},${Math.round(gy)}`);
  };
  // A move the game sees: the pointer may already be there, so it comes from 3 px aside.
  p.point = async (x, y) => {
    await move(x + 3, y);
    await p.frames();
    await move(x, y);
    await p.frames();
  };
  // Pressed and released back to back: the game must count it however short. held: the button
  // held across frames for so many ms, as a hand holds it.
  p.click = async (x, y, { button = 'left', held = 0 } = {}) => {
    if (p.fingers && button === 'left') return p.tap(x, y);
    await p.point(x, y);
    await page.mouse.down({ button });
    if (held > 0) { await p.frames(); await sleep(held); }
    await page.mouse.up({ button });
    await p.frames();
  };
  // A key: tapped (no hold) or held across frames for so many ms.
  p.key = async (key, held = 0) => {
    if (held === 0) await page.keyboard.press(key);
    else { await page.keyboard.down(key); await p.frames(); await sleep(held); await page.keyboard.up(key); }
    await p.frames();
  };
  // Touches at places in the page's own pixels; an end lifts every finger. at: the event's own
  // time (seconds since the epoch), as a touch screen stamps it, whenever the busy page takes it.
  p.pageTouches = async (type, points = [], at = undefined) => {
    if (!p.cdp) p.cdp = await page.context().newCDPSession(page);
    await p.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })), ...(at ? { timestamp: at } : {}) });
  };
  p.touches = async (type, points = []) => p.pageTouches(type, await p.onPage(points));
  // A touch with no length, the mouse's pointer parked elsewhere first (the picture's top
  // middle, over no button): the finger alone must bring the pointer to the place it clicks.
  p.tap = async (x, y) => {
    await page.mouse.move(...(await p.toPage(640, 40)));
    await p.frames();
    await p.touches('touchStart', [[x, y]]);
    await p.touches('touchEnd');
    await p.frames();
  };
  // The middle of one of the page's own elements, in page pixels.
  p.middleOf = async (selector) => {
    const box = await game.locator(selector).boundingBox();
    if (!box) fail(`no ${selector} on the page`);
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  p.tapButton = async (selector) => {
    await p.pageTouches('touchStart', [await p.middleOf(selector)]);
    await p.pageTouches('touchEnd');
    await p.frames();
  };
  // A drag by d (game pixels) from a place: with the right button, or one finger.
  p.drag = async (from, d, { finger = false, steps = 6 } = {}) => {
    const at = (k) => [from[0] + d[0] * k / steps, from[1] + d[1] * k / steps];
    if (finger) await p.touches('touchStart', [from]);
    else { await p.point(...from); await page.mouse.down({ button: 'right' }); }
    await p.frames();
    for (let k = 1; k <= steps; k++) {
      if (finger) await p.touches('touchMove', [at(k)]);
      else await move(...at(k));
      await p.frames(2);
    }
    if (finger) await p.touches('touchEnd');
    else await page.mouse.up({ button: 'right' });
    await p.frames(3);
  };
  const twoFingers = ([x, y], apart) => [[x - apart / 2, y], [x + apart / 2, y]];
  p.twoFingers = twoFingers;
  p.pinch = async (centre, from, to, steps = 6) => {
    await p.touches('touchStart', twoFingers(centre, from));
    await p.frames();
    for (let k = 1; k <= steps; k++) { await p.touches('touchMove', twoFingers(centre, from + (to - from) * k / steps)); await p.frames(2); }
    await p.touches('touchEnd');
    await p.frames(3);
  };

  // --- eyes ---
  // The game's canvas in a frame: the whole page as the browser shows it, cut to the canvas here.
  // A capture clipped by the browser (Playwright's element shots too) changes the page's emulated
  // screen while it shoots, and Chromium 156 can leave a frame of another origin mapping the pointer
  // with the wrong scale after that; a plain capture of the page changes nothing.
  const frameShot = async (png) => {
    const box = await canvas.boundingBox();
    if (!box) fail('the game\'s canvas is not on the page');
    const scale = await page.evaluate(() => window.devicePixelRatio);
    if (!p.cdp) p.cdp = await page.context().newCDPSession(page);
    const { data } = await p.cdp.send('Page.captureScreenshot', { format: 'png', captureBeyondViewport: false });
    const whole = path.join(work, 'page.png');
    fs.writeFileSync(whole, Buffer.from(data, 'base64'));
    const [x, y, w, h] = [box.x, box.y, box.width, box.height].map((v) => Math.round(v * scale));
    const c = spawnSync('convert', [whole, '-crop', `${w}x${h}+${x}+${y}`, '+repage', png], { encoding: 'utf8' });
    if (c.status !== 0) fail('convert failed: ' + c.stderr);
  };
  p.shot = async (name) => {
    const png = path.join(name ? shots : work, name ? `${prefix}${name}.png` : 'shot.png');
    if (frame) await frameShot(png);
    else await canvas.screenshot({ path: png });
    const c = spawnSync('convert', [png, '-filter', 'point', '-resize', '1280x1024!', '-depth', '8', 'ppm:' + ppm], { encoding: 'utf8' });
    if (c.status !== 0) fail('convert failed: ' + c.stderr);
    p.picture = readPpm(ppm);
    return p.picture;
  };
  p.eye = (...args) => {
    const r = spawnSync(eyeBin, [args[0], ppm, ...args.slice(1).map(String)], { encoding: 'utf8' });
    return { ok: r.status === 0, out: r.stdout };
  };
  p.count = (x, y, w, h, test) => countPixels(p.picture, x, y, w, h, test);
  // The eye sees a glow under (x, y) in the picture, looked at again (nothing sent) until it
  // does or the seconds run out: a glow fades in.
  p.glows = async (x, y, seconds = 10) => waitFor(seconds, async () => { await p.shot(); return p.eye('hover', x, y).ok; });
  // The pointer moved once onto a place; the game must light what lies there (lit(state)), and
  // the picture must show it glowing. Fails naming the move.
  p.hover = async (what, [x, y], lit) => {
    await p.point(x, y);
    if (lit) await p.until(`the pointer moved once onto ${what} at ${x},${y} and the game lit it`, lit, 20);
    if (!(await p.glows(x, y))) fail(`the game lit ${what} at ${x},${y} but the picture shows no glow there`);
  };

  // --- what the galaxy opens by itself ---
  // The known galaxies hold no event or battle on the tests' way, so anything opened fails.
  p.nothingOpened = (s, where) => {
    if (s.event !== 0 || s.battle !== 0 || s.modal || s.menus.length > 0)
      fail(`${where}: the galaxy opened what this seed does not hold: ${describe(s)}`);
    return s;
  };
  return p;
}

// --- where a page that tells nothing of itself draws its buttons ----------------------------

// The player's page (the release's) holds no account of itself; the probe page, the same game
// (build-web/probe-site/), is asked where it draws what such a test clicks, on a seed of the
// test's: START GAME on the title, clicked once; PASS TIME in play, and Escape pressed once;
// CONTINUE on the summary. The eye then finds each glowing on the player's page.
// Answers { start, passTime, continue } in the game's own pixels.
async function placesFromProbe(context, probeSite, { seed, shots, eye, work, prefix }) {
  const site = await serve(probeSite);
  const probe = await context.newPage();
  try {
    await seedProbe(probe, seed);
    await probe.goto(site.url);
    const q = player(probe, { shots, eye, prefix, work });
    const title = await q.until('the probe page\'s title waiting for a click', (t) => t.screen === SCREEN.title && t.modal &&
                                                                                    !!t.place('title.start_game'), 120);
    const start = q.placeOf(title, 'title.start_game');
    await q.click(...start);
    const play = await q.until(`one click on the probe page's START GAME at ${start} started a game`,
                               (t) => t.screen === SCREEN.play && !!t.place('button.pass_time'));
    const passTime = q.placeOf(play, 'button.pass_time');
    await q.key('Escape');
    const summary = await q.until('Escape pressed once on the probe page brought the summary\'s CONTINUE',
                                  (t) => t.screen === SCREEN.summary && t.shows(MENU.continue) && t.modal &&
                                         !!t.place('summary.continue'), 90);
    const found = { start, passTime, continue: q.placeOf(summary, 'summary.continue') };
    console.log(`the probe page: START GAME at ${found.start}, PASS TIME at ${found.passTime}, CONTINUE at ${found.continue}`);
    return found;
  } finally {
    await probe.close();
    site.stop();
  }
}

module.exports = { launch, serve, sleep, fail, waitFor, readState, describe, galaxy, readPpm, countPixels, player,
                   seedProbe, placesFromProbe, SCREEN, MENU };
