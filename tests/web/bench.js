// bench.js -- the web build's benchmark in the system Chromium: the frame
// benchmark page (the game's frame against the reference frame of the layers
// no frame can skip, interleaved in one run) and the download size of the site.
// Usage: node bench.js <web-build-dir> [frames per round] [rounds] [actor load %] [ENV=1&ENV2=1]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { launch, serve } = require('./browser');

const [webDir, frames = '60', rounds = '5', actors = '100', env = ''] = process.argv.slice(2);

// Every file of the site, subfolders too (music/, which the page fetches once the game runs).
function siteFiles(site, under = '') {
  return fs.readdirSync(path.join(site, under), { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))
    .flatMap((e) => (e.isDirectory() ? siteFiles(site, path.join(under, e.name)) : [path.join(under, e.name)]));
}

function downloadSize() {
  const site = path.join(webDir, 'site');
  let raw = 0, gz = 0;
  for (const name of siteFiles(site)) {
    if (name.endsWith('.gz')) continue;   // the host's precompressed copies, measured below as gzip
    const data = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(data, { level: 9 }).length;
    raw += data.length; gz += packed;
    console.log(`  ${name.padEnd(16)} ${(data.length / 1024).toFixed(1).padStart(8)} KiB  gzip ${(packed / 1024).toFixed(1).padStart(8)} KiB`);
  }
  const mb = (n) => (n / 1e6).toFixed(2);
  console.log(`download: ${mb(raw)} MB raw, ${mb(gz)} MB gzip (goal: under 8 MB)`);
}

(async () => {
  console.log('== download size of the page (build-web/site)');
  downloadSize();
  console.log('== frame against the reference frame, CRT on, in Chromium (WebGL 1 through SwiftShader)');
  const server = await serve(webDir);
  const { context, close } = await launch();
  let status = 1;
  try {
    const page = context.pages()[0] || await context.newPage();
    const done = new Promise((resolve) => {
      page.on('console', (m) => {
        const text = m.text();
        if (/busy map|fps|ratio|against/.test(text)) console.log(text);
        if (text.startsWith(env.includes('BREAKDOWN') ? '+hud' : 'ratio')) resolve(true);
      });
      page.on('pageerror', (e) => { console.log('page error: ' + e.message); resolve(false); });
    });
    await page.goto(`${server.url}bench/?${frames}&${rounds}&${actors}#${env}`);
    const finished = await Promise.race([done, new Promise((r) => setTimeout(() => r(false), 600000))]);
    status = finished ? 0 : 1;
    if (!finished) console.log('the benchmark did not finish');
  } finally {
    await close();
    server.stop();
  }
  process.exit(status);
})();
