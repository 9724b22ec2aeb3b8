// open_page.js -- a folder served and open in Chromium as the browser tests have them
// (browser.js), until this process is stopped: for the test that stops it and then looks for
// what is left (tests/e2e/stopped_runner.sh browser).
// Usage: node open_page.js <folder>
'use strict';
const { launch, serve } = require('./browser');

(async () => {
  const server = await serve(process.argv[2]);
  const { context } = await launch();
  const page = await context.newPage();
  await page.goto(server.url);
  console.log('open: ' + await page.title());
  setInterval(() => {}, 60000);   // until stopped
})().catch((e) => { console.error(e); process.exit(1); });
