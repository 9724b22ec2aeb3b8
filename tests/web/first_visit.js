// first_visit.js -- the page's start on a slow line and from the service worker's cache (a
// benchmark, not a test). First visits: Chromium's network emulation (CDP
// Network.emulateNetworkConditions, cache off, a fresh profile each time): a mid-range phone as
// web performance tools model one (slow 4G, 1.6 Mbps down, 750 kbps up, 150 ms, and the
// processor slowed fourfold, CDP Emulation.setCPUThrottlingRate 4), then slow 4G alone, against
// a plain static server that compresses nothing (python3 -m http.server); with ZV_VISIT_4MBPS=1
// also 4 Mbps down with 100 ms latency, plain and against a server that sends the site's
// precompressed .gz files as a compressing host would. Prints, per site, the time until the game runs (its
// first log line in the console) and until its title is lit (the first frame the browser presented
// with the logo bright, from its screencast), every file fetched before
// the game runs, and what the page fetches after that, with when its last byte came.
// Later visits: one profile per site, a first visit with no emulation until the service worker
// keeps the release, then three more visits from the same profile, each from a blank tab and timed
// from the navigation, the sites' visits taking turns; where the page records its own moments
// (zorvantis.moments, window.zvTimes before it) they are printed too.
// Usage: node first_visit.js <site-dir> [<other-site-dir>] [runs = 2]
// With two folders the visits alternate between them, so load from elsewhere hits both alike.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { spawnSync } = require('child_process');
const { launch, serve } = require('./browser');

const args = process.argv.slice(2);
const runs = /^\d+$/.test(args[args.length - 1] || '') ? Number(args.pop()) : 2;
const sites = args.map((s) => path.resolve(s));
if (sites.length === 0) { console.log('usage: node first_visit.js <site-dir> [<other-site-dir>] [runs]'); process.exit(2); }

const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const LINES = [
  { name: 'a mid-range phone: slow 4G (1.6 Mbps, 150 ms), the processor slowed fourfold', gz: false, conditions: SLOW_4G, cpu: 4 },
  { name: 'slow 4G: 1.6 Mbps, 150 ms', gz: false, conditions: SLOW_4G, cpu: 1 },
];
if (process.env.ZV_VISIT_4MBPS) {
  LINES.push({ name: '4 Mbps, 100 ms', gz: true, cpu: 1,
               conditions: { offline: false, latency: 100, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 } });
}
// The page's own moments: on the bridge, or where the landed build kept them.
const MOMENTS = () => (window.zorvantis && window.zorvantis.moments) || window.zvTimes || null;
const LATER_VISITS = 3;
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.json': 'application/json' };

// A static host that compresses: file.gz beside a file is sent in its place,
// encoded, to a browser that accepts gzip.
function serveCompressed(folder) {
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(req.url.split('?')[0]);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' };
    let body = file;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(file + '.gz')) {
      body = file + '.gz';
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = fs.statSync(body).size;
    res.writeHead(200, headers);
    fs.createReadStream(body).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, stop: () => server.close() });
  }));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The title lit: the first frame the browser presented after the navigation with the logo bright
// (not a blank tab's white: the logo is a picture on a dark sky). The frames come
// from the browser's screencast, each stamped with the time it was drawn, and are looked at
// once the visit is over, so that looking costs the page nothing while it starts: a screenshot
// asked for during the start waited a second or two for its turn and measured itself.
// watchTitle starts watching; its `lit` answers ms from the navigation, or 0.
async function watchTitle(page, cdp) {
  const frames = [];
  const onFrame = (e) => {
    frames.push(e);
    cdp.send('Page.screencastFrameAck', { sessionId: e.sessionId }).catch(() => {});
  };
  cdp.on('Page.screencastFrame', onFrame);
  await cdp.send('Page.startScreencast', { format: 'jpeg', quality: 70, maxWidth: 640, maxHeight: 640 });
  return async () => {
    await cdp.send('Page.stopScreencast').catch(() => {});
    cdp.off('Page.screencastFrame', onFrame);
    const origin = await page.evaluate(() => performance.timeOrigin);
    const box = await page.locator('#canvas').boundingBox();
    for (const f of frames) {
      const k = Buffer.from(f.data, 'base64');
      const scale = f.metadata.deviceWidth > 0 ? 640 / Math.max(f.metadata.deviceWidth, f.metadata.deviceHeight) : 1;
      const c = box.width / 1280;
      const crop = `${Math.round(680 * c * scale)}x${Math.round(90 * c * scale)}+${Math.round((box.x + 300 * c) * scale)}+${Math.round((box.y + 40 * c) * scale)}`;
      const mean = Number(spawnSync('convert', ['jpeg:-', '-crop', crop, '-colorspace', 'gray', '-format', '%[fx:mean]', 'info:'],
                                    { input: k }).stdout.toString());
      if (process.env.ZV_VISIT_DEBUG) console.log(`${Math.round(f.metadata.timestamp * 1000 - origin)} ms: logo brightness ${mean}`);
      // Frames before the navigation, and a blank tab's white, are not the title.
      if (f.metadata.timestamp * 1000 >= origin && mean > 0.15 && mean < 0.9) return f.metadata.timestamp * 1000 - origin;
    }
    return 0;
  };
}

// The game's first frame handed to the browser (the landed build marked its title two animation
// frames after the runtime was up), and half a second more for the browser to present it.
async function untilFirstFrame(page) {
  await page.waitForFunction(() => {
    const m = (window.zorvantis && window.zorvantis.moments) || window.zvTimes;
    const at = m && (m.firstFrame || m.titleShown);
    return at && performance.now() > at + 500;
  }, null, { timeout: 120000, polling: 100 }).catch(() => {});
}

async function visit(url, line) {
  const { context, close } = await launch([], { width: 1280, height: 1100 });
  try {
    const page = context.pages()[0] || await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', line.conditions);
    if (line.cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: line.cpu });
    const start = Date.now();
    const files = new Map();
    const names = new Map();
    cdp.on('Network.responseReceived', (e) => names.set(e.requestId, e.response.url));
    const flying = new Set();
    cdp.on('Network.requestWillBeSent', (e) => flying.add(e.requestId));
    cdp.on('Network.loadingFailed', (e) => flying.delete(e.requestId));
    let lastByte = 0, lastLateByte = 0, running = 0;
    const late = new Map();   // what the page fetches once the game runs
    cdp.on('Network.loadingFinished', (e) => {
      flying.delete(e.requestId);
      const name = (names.get(e.requestId) || '?').replace(url, '') || 'index.html';
      const into = running ? late : files;
      if (running) lastLateByte = Date.now() - start;
      else lastByte = Date.now() - start;
      into.set(name, { bytes: (into.get(name) || { bytes: 0 }).bytes + e.encodedDataLength, at: Date.now() - start });
    });
    let barSteps = 0, barBack = 0, barLast = -1;
    page.on('console', (m) => {
      if (!running && m.text().startsWith('[log] ')) running = Date.now() - start;
    });
    const lit = await watchTitle(page, cdp);
    await page.goto(url, { waitUntil: 'commit' });
    // The bar, read as it goes: it must never fall back.
    const watch = setInterval(async () => {
      const fill = await page.evaluate(() => { const p = document.getElementById('load-bar'); return p && p.max ? p.value / p.max : -1; }).catch(() => -1);
      if (fill < 0) return;
      if (fill < barLast - 1e-9) barBack++;
      if (fill > 0) barSteps++;
      barLast = fill;
    }, 50);
    await untilFirstFrame(page);
    clearInterval(watch);
    const title = Math.round(await lit());
    // What comes after the title, until nothing is on the way for five seconds.
    let quietSince = Date.now();
    for (let i = 0; i < 900 && title; i++) {
      if (flying.size > 0) quietSince = Date.now();
      else if (Date.now() - quietSince > 5000) break;
      await sleep(100);
    }
    const marks = await page.evaluate(MOMENTS).catch(() => null);
    return { running, title, lastByte, lastLateByte, files: [...files.entries()], late: [...late.entries()],
             progressSeen: barSteps > 0, barBack, marks };
  } finally {
    await close();
  }
}

// One profile per site, each left with the release kept by the service worker; then LATER_VISITS
// more visits of each, the sites taking turns, so load from elsewhere hits both alike.
async function laterVisits(urls) {
  const profiles = [];
  try {
    for (const url of urls) {
      const { context, close } = await launch([], { width: 1280, height: 1100 });
      const page = context.pages()[0] || await context.newPage();
      profiles.push({ url, page, close, cdp: await context.newCDPSession(page), times: [], kept: false });
    }
    for (const p of profiles) {
      await p.page.goto(p.url);
      p.kept = await p.page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller,
                                            null, { timeout: 120000 }).then(() => true).catch(() => false);
    }
    for (let k = 0; k < LATER_VISITS; k++) {
      for (const p of profiles) {
        if (!p.kept) continue;
        // From a blank tab, as a player comes back: the last visit's game gone first, so its
        // teardown (its WebGL context's, hundreds of milliseconds of the GPU process) is not timed.
        await p.page.goto('about:blank');
        await sleep(1000);
        let running = 0;
        const onConsole = (m) => { if (!running && m.text().startsWith('[log] ')) running = Date.now() - start; };
        p.page.on('console', onConsole);
        const start = Date.now();
        const lit = await watchTitle(p.page, p.cdp);
        await p.page.goto(p.url, { waitUntil: 'commit' });
        await untilFirstFrame(p.page);
        const title = Math.round(await lit());
        const marks = await p.page.evaluate(MOMENTS).catch(() => null);
        const controlled = await p.page.evaluate(() => !!navigator.serviceWorker.controller).catch(() => false);
        p.page.off('console', onConsole);
        p.times.push({ running, title, marks, controlled });
      }
    }
    return profiles.map((p) => ({ times: p.times, kept: p.kept }));
  } finally {
    for (const p of profiles) await p.close();
  }
}

(async () => {
  const servers = [];
  for (const site of sites) servers.push({ site, plain: await serve(site), gz: await serveCompressed(site) });
  const results = LINES.map(() => servers.map(() => ({ plain: [], gz: [] })));
  const later = servers.map(() => []);
  try {
    for (let r = 0; r < runs; r++) {
      for (let l = 0; l < LINES.length; l++) {
        for (let k = 0; k < servers.length; k++) {
          for (const kind of ['plain', 'gz']) {
            if (kind === 'gz' && (!LINES[l].gz || !fs.readdirSync(servers[k].site).some((f) => f.endsWith('.gz')))) continue;
            results[l][k][kind].push(await visit(servers[k][kind].url, LINES[l]));
          }
        }
      }
    }
    later.splice(0, later.length, ...await laterVisits(servers.map((s) => s.plain.url)));
  } finally {
    for (const s of servers) { s.plain.stop(); s.gz.stop(); }
  }
  const mb = (n) => (n / 1e6).toFixed(2);
  const s1 = (ms) => (ms / 1000).toFixed(1);
  const s2 = (ms) => (ms / 1000).toFixed(2);   // the title lit, against aims in tenths
  LINES.forEach((line, l) => {
    console.log(`== first visit: Chromium network emulation ${line.name}, no cache`);
    servers.forEach((s, k) => {
      for (const kind of ['plain', 'gz']) {
        const list = results[l][k][kind];
        if (list.length === 0) continue;
        console.log(`${s.site} (${kind === 'plain' ? 'python3 -m http.server, nothing compressed' : 'host serving the .gz files'}):`);
        for (const [name, f] of list[0].files.sort()) console.log(`  ${name.padEnd(22)} ${mb(f.bytes).padStart(6)} MB on the wire, in at ${s1(f.at)} s`);
        const total = list[0].files.reduce((t, [, f]) => t + f.bytes, 0);
        console.log(`  fetched ${mb(total)} MB before the game runs; progress bar seen filling: ${list.every((v) => v.progressSeen) ? 'yes' : 'no'}, ` +
                    `seen falling back: ${list.map((v) => v.barBack).join(' / ')} times`);
        const after = list[0].late.sort((a, b) => a[1].at - b[1].at);
        for (const [name, f] of after) console.log(`  then ${name.padEnd(22)} ${mb(f.bytes).padStart(6)} MB, in at ${s1(f.at)} s`);
        const lateTotal = after.reduce((t, [, f]) => t + f.bytes, 0);
        console.log(`  last byte before the game runs in ${list.map((v) => s1(v.lastByte)).join(' / ')} s;` +
                    ` game running (first log line) ${list.map((v) => s1(v.running)).join(' / ')} s;` +
                    ` title lit ${list.map((v) => s2(v.title)).join(' / ')} s` +
                    (lateTotal > 0 ? `; after it ${mb(lateTotal)} MB, the last byte at ${list.map((v) => s1(v.lastLateByte)).join(' / ')} s` : ''));
        for (const v of list) {
          if (v.marks) console.log('  the page\'s own moments (ms from the navigation): ' +
                                   Object.entries(v.marks).map(([name, ms]) => `${name} ${Math.round(ms)}`).join(', '));
        }
      }
    });
  });
  console.log(`== later visits: the service worker in control, no emulation, ${LATER_VISITS} visits from one profile`);
  servers.forEach((s, k) => {
    const v = later[k];
    console.log(`${s.site}:`);
    if (!v.kept) { console.log('  the service worker never took control'); return; }
    console.log(`  game running ${v.times.map((t) => s1(t.running)).join(' / ')} s; title lit ${v.times.map((t) => s2(t.title)).join(' / ')} s` +
                ` after the navigation; controlled: ${v.times.map((t) => (t.controlled ? 'yes' : 'no')).join(' / ')}`);
    for (const t of v.times) {
      if (!t.marks) continue;
      console.log('  the page\'s own moments (ms from the navigation): ' +
                  Object.entries(t.marks).map(([name, ms]) => `${name} ${Math.round(ms)}`).join(', '));
    }
  });
})();
