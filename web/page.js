// page.js -- our page around the game (page.css fits the canvas at 5:4): starts the sound on the
// first click, keeps the right button for panning, fullscreen, keeps the release for offline
// play, and loads the game only where WebGL is on offer.
'use strict';

const stage = document.getElementById('stage');
const canvas = document.getElementById('canvas');
const notice = document.getElementById('notice');
const soundNote = document.getElementById('sound');

// Moments of the start, in ms from the navigation, for the benchmark (tests/web/first_visit.js).
window.zvTimes = { page: performance.now() };
const mark = (name) => { if (!(name in window.zvTimes)) window.zvTimes[name] = performance.now(); };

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
  // On a touch screen the bar stays in fullscreen: its buttons are a finger's only keys.
  const whole = window.matchMedia('(any-pointer: coarse)').matches ? document.body : stage;
  whole.requestFullscreen().then(() => {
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
    // After the late files too, so the worker's fetch finds every file in the browser's cache.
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

// What the build knows of this release (index.html): the bytes of the code and data fetched
// before the title, and the files fetched after it, each [path in the game, bytes].
const BUILD = JSON.parse(document.getElementById('build').textContent);

// --- download progress ---------------------------------------------------------
// The bar fills with the bytes of the game's code and data as they arrive, against their
// sum as built, so it only rises and is full when the last of them is in. The page fetches
// both itself, at once, before anything else: zorvantis.wasm, compiled as it streams in, and
// zorvantis.data, handed to the loader in zorvantis.js (Module.getPreloadedPackage), which would
// otherwise ask for it only once it runs. Bytes are counted as they arrive (a compressing
// host's counted unpacked).
const loading = document.getElementById('loading');
const loadBar = document.getElementById('load-bar');
const loadFigures = document.getElementById('load-figures');
const fetchedBytes = { data: 0, wasm: 0 };
let wasmCompiled = null, dataFetched = null, dataBytes = null;

function showProgress() {
  const total = BUILD.beforeTitle;
  const done = Math.min(total, fetchedBytes.data + fetchedBytes.wasm);
  loadBar.max = total;
  loadBar.value = done;
  loadFigures.textContent = `${(done / 1e6).toFixed(1)} of ${(total / 1e6).toFixed(1)} MB`;
}

// Module.setStatus: were the loader to fetch the data itself, it reports "(loaded/total)".
function loadingStatus(text) {
  const figures = /\((\d+)\/(\d+)\)/.exec(text || '');
  if (figures) {
    fetchedBytes.data = Math.max(fetchedBytes.data, Number(figures[1]));
    if (figures[1] === figures[2]) mark('dataIn');
    showProgress();
  }
}

// A file of the game fetched by the page, its bytes counted into the bar as they come.
const downloads = new AbortController();
function countedFetch(file, counter, type) {
  return fetch(file, { signal: downloads.signal }).then((response) => {
    if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
    const reader = response.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) { mark(counter === 'wasm' ? 'codeIn' : 'dataIn'); controller.close(); return; }
        fetchedBytes[counter] += value.length;
        showProgress();
        controller.enqueue(value);
      },
    });
    return new Response(counted, { headers: { 'Content-Type': type } });
  });
}

function startLoading() {
  loading.hidden = false;
  showProgress();
  wasmCompiled = countedFetch('zorvantis.wasm', 'wasm', 'application/wasm').then((response) => (WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(response)
    : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)))).then((module) => { mark('compiled'); return module; });
  dataFetched = countedFetch('zorvantis.data', 'data', 'application/octet-stream')
    .then((response) => response.arrayBuffer())
    .then((bytes) => { dataBytes = bytes; });
  // Failures are said where they are waited for; until then they are not unhandled.
  wasmCompiled.catch(() => {});
  dataFetched.catch(() => {});
}

// Module.instantiateWasm: the runtime takes the code the page compiled.
function instantiateFetchedWasm(imports, receive) {
  wasmCompiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
    .catch((e) => { loading.hidden = true; say('ZORVANTIS could not load its code:\n' + e.message); });
  return {};
}

// Module.getPreloadedPackage: the data the page fetched, handed over once.
function fetchedData(name) {
  if (!/(^|\/)zorvantis\.data$/.test(name) || dataBytes === null) return null;
  const bytes = dataBytes;
  dataBytes = null;
  return bytes;
}

function loadingDone() { loading.hidden = true; }

// No game after all (no WebGL): the downloads are called off.
function stopLoading() {
  downloads.abort();
  loadingDone();
}
// --- end of download progress ------------------------------------------------------

// The files the title does not need (tools/web_late_files.txt: the voice clips, the menus'
// pictures, the music, the stings) are fetched once the game runs, in the order the game can
// first need them: small ones a few at a time so the line never idles between two, a large one
// alone, so the line is all its own. Each is written where the game looks for it, and only
// then struck from Module.zvComing, the list the game leaves alone at start-up; between two
// frames the game loads what arrived (Module.zvLateFiles). A file that cannot be fetched is an
// error here, and the game plays on without it.
const LATE_AT_ONCE = 3, LATE_SMALL = 128 * 1024;   // bytes in flight beside another file
const lateComing = new Set(BUILD.late.map(([file]) => file));
let lateFilesStarted;
const lateFilesFetched = new Promise((resolve) => { lateFilesStarted = resolve; }).then(() => new Promise((resolve) => {
  const queue = BUILD.late.slice();
  let flying = 0, flyingBytes = 0;
  const arrived = (file) => {
    lateComing.delete(file);
    window.Module.zvLateFiles = true;
  };
  const next = () => {
    while (queue.length > 0 && (flying === 0 || (flying < LATE_AT_ONCE && flyingBytes + queue[0][1] <= LATE_SMALL))) {
      const [file, bytes] = queue.shift();
      flying++;
      flyingBytes += bytes;
      fetch('late/' + file).then((response) => {
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        return response.arrayBuffer();
      }).then((data) => {
        window.Module.FS.writeFile('/' + file, new Uint8Array(data));
      }).catch((e) => {
        console.error(`ZORVANTIS could not fetch late/${file} (${e.message}); it plays on without it`);
      }).then(() => {
        arrived(file);
        flying--;
        flyingBytes -= bytes;
        next();
      });
    }
    if (queue.length === 0 && flying === 0) resolve();
  };
  next();
}));

// The game's own WebGL context, made here while its code is on the way: the browser's first
// context costs a few hundred milliseconds (its GPU process starts), and made at start-up it
// held up the title. The game then asks for the same context (the attributes Emscripten's GLFW
// asks for raylib's window, checked by the browser test) and is handed this one. No context:
// no WebGL, and the game is not loaded.
const GAME_CONTEXT = { antialias: false, alpha: true, depth: true, stencil: true };
function prepareWebGL() {
  try {
    return !!(window.WebGLRenderingContext && canvas.getContext('webgl', GAME_CONTEXT));
  } catch (e) {
    return false;
  }
}

const gameModule = {
  canvas,
  zvComing: lateComing,
  setStatus(text) { loadingStatus(text); if (text) say(text.replace(/\(.*\)/, '').trim() || 'Loading ZORVANTIS\u2026'); },
  instantiateWasm: instantiateFetchedWasm,
  getPreloadedPackage: fetchedData,
  onRuntimeInitialized() {
    mark('running');
    loadingDone(); say(''); canvas.focus(); lateFilesStarted();
    // Start-up and the first frame's work run before the timeout; the title's first frame is
    // drawn in the next animation frame and on screen by the one after.
    setTimeout(() => {
      mark('startedUp');
      requestAnimationFrame(() => requestAnimationFrame(() => mark('titleShown')));
    }, 0);
  },
  onExit() { say('ZORVANTIS has ended.\nReload the page to play again.'); },
  onAbort(what) { loadingDone(); say('ZORVANTIS stopped with an error:\n' + what); },
};

// The code and data are on the line before the context is made, so the line never waits for it.
offlineRelease(() => {
  mark('load');
  startLoading();
  if (!prepareWebGL()) {
    stopLoading();
    say('ZORVANTIS needs WebGL, and this browser has none to offer.\n' +
        'Turn on hardware acceleration in the browser\'s settings, or try another browser.');
    return;
  }
  mark('context');
  // The loader's code comes beside the rest; it runs once the data is in, so that it takes
  // the page's copy rather than asking for the file again.
  const preload = document.createElement('link');
  preload.rel = 'preload';
  preload.as = 'script';
  preload.href = 'zorvantis.js';
  document.head.appendChild(preload);
  dataFetched.then(() => {
    window.Module = gameModule;
    const script = document.createElement('script');
    script.src = 'zorvantis.js';
    document.body.appendChild(script);
  }, (e) => { loadingDone(); say('ZORVANTIS could not load its data:\n' + e.message); });
});
