// browser.js -- the system Chromium under Playwright, and the site on a plain
// static server, for the browser tests and the benchmark.
'use strict';
const { chromium } = require('playwright-core');
const { spawn } = require('child_process');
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
    await new Promise((r) => setTimeout(r, 100));
  }
  server.kill();
  throw new Error('the static server did not start: ' + log);
}

// A place in the game's 1280x1024 picture, in the page's pixels, wherever and however large
// the canvas is shown.
async function toPagePoint(canvas, x, y) {
  const box = await canvas.boundingBox();
  return [box.x + (x + 0.5) * box.width / 1280, box.y + (y + 0.5) * box.height / 1024];
}

// Waits until the page has drawn n animation frames, each one game frame, so
// that what the game did with an input is on screen before the next look.
async function animationFrames(page, n = 3) {
  await page.evaluate((count) => new Promise((resolve) => {
    let seen = 0;
    const step = () => { if (++seen >= count) resolve(); else requestAnimationFrame(step); };
    requestAnimationFrame(step);
  }), n);
}

// A move the game sees: the pointer may already be there, so it comes from 3 px aside.
async function pointAt(page, canvas, x, y) {
  const [px, py] = await toPagePoint(canvas, x + 3, y);
  await page.mouse.move(px, py);
  await animationFrames(page);
  const [qx, qy] = await toPagePoint(canvas, x, y);
  await page.mouse.move(qx, qy);
  await animationFrames(page);
}

// A retry inside a test is named, and kept in retries.txt in the test's own folder, which
// scripts/run_tests.sh lists at the end of the run (CTest shows nobody a passing test's output).
function retried(what) {
  console.log('  tried again: ' + what);
  if (process.env.ZV_TEST_DIR) fs.appendFileSync(path.join(process.env.ZV_TEST_DIR, 'retries.txt'), what + '\n');
}

// Asks `what` every 0.4 s until it answers true (true) or the seconds run out (false).
async function waitFor(seconds, what) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await what()) return true;
    await new Promise((resolve) => setTimeout(resolve, 400));
  }
  return false;
}

module.exports = { launch, serve, retried, toPagePoint, animationFrames, pointAt, waitFor };
