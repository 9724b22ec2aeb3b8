// page.js -- our page around the game (page.css fits the canvas at 5:4): starts the sound on the
// first click, keeps the right button for panning, fullscreen, keeps the release for offline
// play, and loads the game only where WebGL is on offer.
'use strict';

const stage = document.getElementById('stage');
const canvas = document.getElementById('canvas');
const notice = document.getElementById('notice');
const soundNote = document.getElementById('sound');

function say(text) {
  notice.textContent = text;
  notice.hidden = text === '';
}


// Browsers start audio only after a gesture: every audio context the game
// makes is noted and resumed on the first click or key.
const audioContexts = [];
const BaseAudioContext = window.AudioContext || window.webkitAudioContext;
if (BaseAudioContext) {
  window.AudioContext = class extends BaseAudioContext {
    constructor(...args) { super(...args); audioContexts.push(this); }
  };
}
function startSound() {
  for (const context of audioContexts) if (context.state === 'suspended') context.resume();
  if (audioContexts.length > 0) { soundNote.textContent = 'Sound on.'; soundNote.classList.add('on'); }
}
canvas.addEventListener('pointerdown', startSound);
window.zorvantisAudioStates = () => audioContexts.map((context) => context.state);   // for the browser tests
window.addEventListener('keydown', startSound);

// The right button pans the map: no context menu over the game.
canvas.addEventListener('contextmenu', (event) => event.preventDefault());

function toggleFullscreen() {
  if (document.fullscreenElement) { document.exitFullscreen(); return; }
  stage.requestFullscreen().then(() => {
    // Escape ends a game; held, it still leaves fullscreen.
    if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
  }).catch(() => {});
}
document.getElementById('fullscreen').addEventListener('click', () => { toggleFullscreen(); canvas.focus(); });

// The game's hot keys would also work the browser's own (F3 searches); F3 is
// fullscreen here, done by the page since only a page may ask for it.
window.addEventListener('keydown', (event) => {
  if (event.key === 'F2' || event.key === 'F3' || event.key === 'F10') event.preventDefault();
  if (event.key === 'F3' && !event.repeat) toggleFullscreen();
});

// The game ends with exit(), which Emscripten carries out by throwing its
// ExitStatus; after EXIT that is the expected way out, not an error.
const isExit = (what) => !!what && what.name === 'ExitStatus';
window.addEventListener('error', (event) => { if (isExit(event.error)) event.preventDefault(); });
window.addEventListener('unhandledrejection', (event) => { if (isExit(event.reason)) event.preventDefault(); });

// Offline play: sw.js keeps every file of one release. On a first visit it is registered once
// the game has loaded, and fills its cache from what the browser just fetched. Later, before
// the game loads, a newer release on the server is installed whole and takes over, and the page
// reloads as that release: a page never runs files of two releases. Offline, or with service
// workers off, the game loads as it is.
function offlineRelease(loadGame) {
  const workers = navigator.serviceWorker;
  if (!workers) { loadGame(); return; }
  if (!workers.controller) {
    loadGame();
    // After the music too, so the worker's fetch finds every file in the browser's cache.
    lateFilesFetched.then(() => workers.register('sw.js').catch(() => {}));
    return;
  }
  const whole = (worker) => new Promise((resolve) => {
    const check = () => {
      if (worker.state === 'redundant') resolve(false);
      else if (worker.state !== 'installing') resolve(true);
    };
    worker.addEventListener('statechange', check);
    check();
  });
  (async () => {
    const registration = await workers.register('sw.js');
    let next = registration.installing || registration.waiting;
    if (!next) {
      // A short look for a newer sw.js; offline it fails at once, on a bad line it gives up.
      await Promise.race([registration.update().catch(() => {}), new Promise((r) => setTimeout(r, 3000))]);
      next = registration.installing || registration.waiting;
    }
    if (!next) return false;
    say('Updating ZORVANTIS\u2026');
    // On a slow line the old release plays this time; the new one waits whole for the next visit.
    if (!(await Promise.race([whole(next), new Promise((r) => setTimeout(() => r(false), 30000))]))) return false;
    workers.addEventListener('controllerchange', () => window.location.reload());
    next.postMessage('take over');
    return true;
  })().catch(() => false).then((replacing) => { if (!replacing) loadGame(); });
}

// --- download progress ---------------------------------------------------------
// The bar fills with the bytes of the game's code and data as they arrive: the
// data's from the loader's own status figures, the code's from the page's own
// fetch of zorvantis.wasm (begun beside zorvantis.js, not after it), which the
// runtime compiles as it streams in. A host that compresses gives no raw length
// for the code, so its share joins the bar's total as it arrives.
const loading = document.getElementById('loading');
const loadBar = document.getElementById('load-bar');
const loadFigures = document.getElementById('load-figures');
const fetchedBytes = { data: [0, 0], wasm: [0, 0] };   // [arrived, expected]
let wasmResponse = null;

function showProgress() {
  const done = fetchedBytes.data[0] + fetchedBytes.wasm[0];
  const total = Math.max(done, fetchedBytes.data[1] + fetchedBytes.wasm[1], 1);
  loadBar.max = total;
  loadBar.value = done;
  loadFigures.textContent = `${(done / 1e6).toFixed(1)} of ${(total / 1e6).toFixed(1)} MB`;
}

// Module.setStatus: the loader reports "Downloading data... (loaded/total)".
function loadingStatus(text) {
  const figures = /\((\d+)\/(\d+)\)/.exec(text || '');
  if (figures) {
    fetchedBytes.data = [Number(figures[1]), Number(figures[2])];
    showProgress();
  }
}

function startLoading() {
  loading.hidden = false;
  showProgress();
  // The code is counted as it streams through to the compiler, which starts on
  // the first bytes as it would on the plain response.
  wasmResponse = fetch('zorvantis.wasm').then((response) => {
    if (!response.ok) throw new Error(`zorvantis.wasm: HTTP ${response.status}`);
    const length = Number(response.headers.get('Content-Length')) || 0;
    if (!response.headers.get('Content-Encoding')) fetchedBytes.wasm[1] = length;
    const reader = response.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) { controller.close(); return; }
        fetchedBytes.wasm[0] += value.length;
        showProgress();
        controller.enqueue(value);
      },
    });
    return new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
  });
}

// Module.instantiateWasm: the runtime takes the code the page is fetching.
function instantiateFetchedWasm(imports, receive) {
  wasmResponse.then((response) => (WebAssembly.instantiateStreaming
    ? WebAssembly.instantiateStreaming(response, imports)
    : response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports))))
    .then((result) => receive(result.instance, result.module))
    .catch((e) => { loading.hidden = true; say('ZORVANTIS could not load its code:\n' + e.message); });
  return {};
}

function loadingDone() { loading.hidden = true; }
// --- end of download progress ------------------------------------------------------

// The music is not in the data the game needs before its title: the page fetches it once
// the game runs, puts each track where the game looks for it (sfx/) and says so on
// Module; between two frames the game loads what arrived. A track that cannot be fetched
// is played as silence, as a missing file is on the desktop.
const LATE_FILES = [['music/m_001.mp3', '/sfx/m_001.mp3'], ['music/m_002.mp3', '/sfx/m_002.mp3']];
let lateFilesStarted;
const lateFilesFetched = new Promise((resolve) => { lateFilesStarted = resolve; }).then(() => Promise.allSettled(
  LATE_FILES.map(([url, file]) => fetch(url).then((response) => {
    if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
    return response.arrayBuffer();
  }).then((bytes) => {
    window.Module.FS.writeFile(file, new Uint8Array(bytes));
    window.Module.zvLateFiles = true;
  }).catch((e) => console.warn(`ZORVANTIS plays without ${file}: ${e.message}`)))));

function hasWebGL() {
  try {
    const probe = document.createElement('canvas');
    return !!(window.WebGLRenderingContext && probe.getContext('webgl'));
  } catch (e) {
    return false;
  }
}

if (!hasWebGL()) {
  say('ZORVANTIS needs WebGL, and this browser has none to offer.\n' +
      'Turn on hardware acceleration in the browser\'s settings, or try another browser.');
} else {
  window.Module = {
    canvas,
    setStatus(text) { loadingStatus(text); if (text) say(text.replace(/\(.*\)/, '').trim() || 'Loading ZORVANTIS\u2026'); },
    instantiateWasm: instantiateFetchedWasm,
    onRuntimeInitialized() { loadingDone(); say(''); canvas.focus(); lateFilesStarted(); },
    onExit() { say('ZORVANTIS has ended.\nReload the page to play again.'); },
    onAbort(what) { loadingDone(); say('ZORVANTIS stopped with an error:\n' + what); },
  };
  offlineRelease(() => {
    startLoading();
    const script = document.createElement('script');
    script.src = 'zorvantis.js';
    document.body.appendChild(script);
  });
}
