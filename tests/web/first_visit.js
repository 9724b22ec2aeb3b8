// first_visit.js -- the page's first visit on a slow line (a benchmark, not a test):
// Chromium's network emulation (CDP Network.emulateNetworkConditions, 4 Mbps down,
// 100 ms latency, cache off, a fresh profile each time) against a plain static
// server that compresses nothing (python3 -m http.server), and against one that
// serves the site's precompressed .gz files as a compressing host would. Prints,
// per site, the time until the game runs (its first log line in the console) and
// until its title is on screen, every file fetched before the game runs, and what
// the page fetches after that (the music).
// Usage: node first_visit.js <site-dir> [<other-site-dir>] [runs = 2]
// With two folders the visits alternate between them, so load from elsewhere
// hits both alike.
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

const LINE = { offline: false, latency: 100, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 };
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

async function visit(url) {
  const { context, close } = await launch([], { width: 1280, height: 1100 });
  try {
    const page = context.pages()[0] || await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', LINE);
    const start = Date.now();
    const files = new Map();
    const names = new Map();
    cdp.on('Network.responseReceived', (e) => names.set(e.requestId, e.response.url));
    let lastByte = 0;
    const late = new Map();   // what the page fetches once the game runs (the music)
    cdp.on('Network.loadingFinished', (e) => {
      const name = (names.get(e.requestId) || '?').replace(url, '') || 'index.html';
      const into = running ? late : files;
      if (!running) lastByte = Date.now() - start;
      into.set(name, (into.get(name) || 0) + e.encodedDataLength);
    });
    let running = 0, progressSeen = false, music = 0, tracks = 0;
    page.on('console', (m) => {
      if (!running && m.text().startsWith('[log] ')) running = Date.now() - start;
      if (m.text().startsWith('[log] Music arrived after start-up') && ++tracks === 2) music = Date.now() - start;
    });
    await page.goto(url, { waitUntil: 'commit' });
    // The title: its logo bright where the loading screen was black.
    let title = 0;
    for (let i = 0; i < 600 && !title; i++) {
      if (!progressSeen) progressSeen = await page.evaluate(() => { const p = document.querySelector('progress, [role="progressbar"]'); return !!p && !p.closest('[hidden]') && Number(p.value || p.getAttribute('aria-valuenow')) > 0; }).catch(() => false);
      if (running) {
        const box = await page.locator('#canvas').boundingBox().catch(() => null);
        const k = box ? box.width / 1280 : 1;
        const shot = box ? await page.screenshot({ clip: { x: box.x + 300 * k, y: box.y + 40 * k, width: 680 * k, height: 90 * k } })
          .catch(() => null) : null;
        const mean = shot ? Number(spawnSync('convert', ['png:-', '-colorspace', 'gray', '-format', '%[fx:mean]', 'info:'],
                                             { input: shot }).stdout.toString()) : 0;
        if (process.env.ZV_VISIT_DEBUG) console.log(`${Date.now() - start} ms: logo brightness ${mean}`);
        if (mean > 0.15) {
          title = Date.now() - start;
          break;
        }
      }
      await sleep(100);
    }
    // The music comes after the title (a build that packs it with the data has it at once).
    for (let i = 0; i < 600 && title && !music && files.size > 0; i++) {
      if (!music && [...late.keys()].length === 0 && i > 50) break;
      await sleep(100);
    }
    return { running, title, music, lastByte, files: [...files.entries()], late: [...late.entries()], progressSeen };
  } finally {
    await close();
  }
}

(async () => {
  console.log(`== first visit: Chromium network emulation ${LINE.downloadThroughput * 8 / 1e6} Mbps down, ${LINE.latency} ms latency, no cache`);
  const servers = [];
  for (const site of sites) servers.push({ site, plain: await serve(site), gz: await serveCompressed(site) });
  const results = servers.map(() => ({ plain: [], gz: [] }));
  try {
    for (let r = 0; r < runs; r++) {
      for (let k = 0; k < servers.length; k++) {
        for (const kind of ['plain', 'gz']) {
          if (kind === 'gz' && !fs.readdirSync(servers[k].site).some((f) => f.endsWith('.gz'))) continue;
          results[k][kind].push(await visit(servers[k][kind].url));
        }
      }
    }
  } finally {
    for (const s of servers) { s.plain.stop(); s.gz.stop(); }
  }
  const mb = (n) => (n / 1e6).toFixed(2);
  servers.forEach((s, k) => {
    for (const kind of ['plain', 'gz']) {
      const list = results[k][kind];
      if (list.length === 0) continue;
      console.log(`${s.site} (${kind === 'plain' ? 'python3 -m http.server, nothing compressed' : 'host serving the .gz files'}):`);
      for (const [name, bytes] of list[0].files.sort()) console.log(`  ${name.padEnd(18)} ${mb(bytes).padStart(6)} MB on the wire`);
      const total = list[0].files.reduce((t, [, b]) => t + b, 0);
      console.log(`  fetched ${mb(total)} MB before the game runs; progress bar seen filling: ${list.every((v) => v.progressSeen) ? 'yes' : 'no'}`);
      for (const [name, bytes] of list[0].late.sort()) console.log(`  then ${name.padEnd(13)} ${mb(bytes).padStart(6)} MB, fetched once the game runs`);
      console.log(`  last byte before the game runs in ${list.map((v) => (v.lastByte / 1000).toFixed(1)).join(' / ')} s;` +
                  ` game running (first log line) ${list.map((v) => (v.running / 1000).toFixed(1)).join(' / ')} s;` +
                  ` title on screen ${list.map((v) => (v.title / 1000).toFixed(1)).join(' / ')} s` +
                  (list.some((v) => v.music) ? `; music loaded ${list.map((v) => (v.music / 1000).toFixed(1)).join(' / ')} s` : ''));
    }
  });
})();
