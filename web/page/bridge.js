// bridge.js -- everything the page and the game say to each other, on one object: window.zorvantis.
// The game's side is the "page bridge" block of src/shell/platform/platform_web.cpp; each side reads the
// other's entries by name.
// The page's parts (web/page/*.js) are joined in the order cmake/web.cmake gives into page.js.
// Entries put on window.zorvantis before the page runs are kept: the browser tests' probe page
// reads its seed there, set by the test before any script of the page (tests/probe/probe_page.cpp
// declares those entries).
'use strict';

const zorvantis = window.zorvantis = Object.assign(window.zorvantis || {}, {
  // Written by the page, read by the game.
  coming: new Set(),     // paths of the files fetched after the title still on the way ("sfx/rb_06.mp3"):
                         // start-up leaves them alone, and the game loads each once it is struck off
  landed: false,         // a file fetched after the title has been written where the game looks for it;
                         // the game clears it between two frames and loads what arrived
  // Written by the game, read by the page, the tests and the benchmark.
  clock: null,           // the frame clock: { last, frame, away, longest, longestWait } (ms, s, bool, s, s)
  wheel: 0,              // the wheel's notches counted on the canvas since the game last took them
  memory: 0,             // the game's memory in bytes as its last frame began (fixed at build time)
  memoryUsed: 0,         // how far into it the game's heap has ever reached, in bytes
  // The page's own, read by the tests and the benchmark.
  moments: { page: performance.now() },   // ms from the navigation to each moment of the start, the game's too
  audioContexts: [],     // every audio context the game made; each resumed by the first click or key
});

// A moment of the start, kept the first time it comes.
const mark = (name) => { if (!(name in zorvantis.moments)) zorvantis.moments[name] = performance.now(); };
