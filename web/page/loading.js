// loading.js -- the game's code and data fetched under a progress bar, its WebGL context made
// while they come, and the game started with them (Module, Emscripten's loader's settings).
'use strict';

const canvas = document.getElementById('canvas');
const notice = document.getElementById('notice');

function say(text) {
  notice.textContent = text;
  notice.hidden = text === '';
}

// What the build knows of this release (index.html): the bytes of the code and data fetched
// before the title, and the files fetched after it, each [path in the game, bytes].
const BUILD = JSON.parse(document.getElementById('build').textContent);

// The bar fills with the bytes of the game's code and data as they arrive, against their sum as
// built, so it only rises and is full when the last of them is in. The page fetches both itself,
// at once, before anything else (index.html asks the browser to preload them): zorvantis.wasm,
// compiled as it streams in, and zorvantis.data, handed to the loader in zorvantis.js
// (Module.getPreloadedPackage), which would otherwise ask for it only once it runs. Bytes are
// counted as they arrive (a compressing host's counted unpacked).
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

// No game after all (no WebGL, or a newer release taking over): the downloads are called off.
function stopLoading() {
  downloads.abort();
  loadingDone();
}

// The game's own WebGL context, made here while its code is on the way: the browser's first
// context costs a few hundred milliseconds (its GPU process starts), and made at start-up it
// held up the title. The game then asks for the same context (the attributes Emscripten's GLFW
// asks for raylib's window) and is handed this one. No context: no WebGL, and no game.
// The context's first shader and first texture wake the browser's shader compiler and its
// rasterizer, hundreds of milliseconds more: a throwaway pair is made here too, while the line is
// busy, so the game's start-up finds them awake.
const GAME_CONTEXT = { antialias: false, alpha: true, depth: true, stencil: true };
const WAKE_VERTEX = 'attribute vec3 p; uniform mat4 m; void main() { gl_Position = m * vec4(p, 1.0); }';
const WAKE_FRAGMENT = 'precision mediump float; uniform sampler2D t; void main() { gl_FragColor = texture2D(t, vec2(0.5)); }';
function wakeWebGL(gl) {
  const shaders = [[gl.VERTEX_SHADER, WAKE_VERTEX], [gl.FRAGMENT_SHADER, WAKE_FRAGMENT]].map(([type, source]) => {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    return shader;
  });
  const program = gl.createProgram();
  for (const shader of shaders) gl.attachShader(program, shader);
  gl.linkProgram(program);
  gl.getProgramParameter(program, gl.LINK_STATUS);
  const texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
  gl.bindTexture(gl.TEXTURE_2D, null);
  gl.clearColor(0, 0, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.deleteTexture(texture);
  gl.deleteProgram(program);
  for (const shader of shaders) gl.deleteShader(shader);
  gl.clearColor(0, 0, 0, 0);
}
function prepareWebGL() {
  try {
    const gl = window.WebGLRenderingContext && canvas.getContext('webgl', GAME_CONTEXT);
    // Only while the code is still on the line: from the worker's cache it is in at once, and
    // the wake would only hold up the start.
    const idle = window.requestIdleCallback || ((work) => setTimeout(work, 0));
    if (gl) idle(() => { if (!('codeIn' in zorvantis.moments)) { wakeWebGL(gl); mark('contextAwake'); } });
    return !!gl;
  } catch (e) {
    return false;
  }
}

// The page's icon and the web app's manifest (which names the larger icons): nothing the title
// needs, so not on the line before it.
function linkAfterTitle() {
  for (const [rel, href] of [['icon', 'icon-192.png'], ['manifest', 'manifest.webmanifest']]) {
    const link = document.createElement('link');
    link.rel = rel;
    link.href = href;
    document.head.appendChild(link);
  }
}

const gameModule = {
  canvas,
  setStatus(text) { if (text) say(text.replace(/\(.*\)/, '').trim() || 'Loading ZORVANTIS\u2026'); },
  instantiateWasm: instantiateFetchedWasm,
  getPreloadedPackage: fetchedData,
  onRuntimeInitialized() {
    mark('running');
    loadingDone(); say(''); canvas.focus(); lateFilesStarted();
    linkAfterTitle();
  },
  onExit() { say('ZORVANTIS has ended.\nReload the page to play again.'); },
  onAbort(what) { loadingDone(); say('ZORVANTIS stopped with an error:\n' + what); },
};

// The code and data are on the line before the context is made, so the line never waits for it.
function loadGame() {
  mark('load');
  startLoading();
  if (!prepareWebGL()) {
    stopLoading();
    say('ZORVANTIS needs WebGL, and this browser has none to offer.\n' +
        'Turn on hardware acceleration in the browser\'s settings, or try another browser.');
    return;
  }
  mark('context');
  // The loader's script runs once the data is in, so that it takes the page's copy rather than
  // asking for the file again.
  dataFetched.then(() => {
    window.Module = gameModule;
    const script = document.createElement('script');
    script.src = 'zorvantis.js';
    document.body.appendChild(script);
  }, (e) => { loadingDone(); say('ZORVANTIS could not load its data:\n' + e.message); });
}
