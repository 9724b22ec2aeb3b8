// keys.js -- the right button, the game's hot keys and fullscreen: what the browser would
// otherwise do with them, and F3 and the Fullscreen button, which only the page may carry out.
'use strict';

// The right button pans the map: no context menu over the game.
document.getElementById('canvas').addEventListener('contextmenu', (event) => event.preventDefault());

// A portal's frame may be granted no fullscreen (no allow="fullscreen"): the button then says so
// and does nothing, and F3 does nothing.
const fullscreenButton = document.getElementById('fullscreen');
if (!document.fullscreenEnabled) {
  fullscreenButton.disabled = true;
  fullscreenButton.title = 'This page is shown where fullscreen is not allowed';
  fullscreenButton.textContent = 'No fullscreen here';
}

function toggleFullscreen() {
  if (!document.fullscreenEnabled) return;
  if (document.fullscreenElement) { document.exitFullscreen().catch(() => {}); return; }
  // On a touch screen the bar stays in fullscreen: its buttons are a finger's only keys.
  const whole = window.matchMedia('(any-pointer: coarse)').matches ? document.body : document.getElementById('stage');
  whole.requestFullscreen().then(() => {
    // Escape ends a game; held, it still leaves fullscreen.
    if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
  }).catch(() => {});
}
fullscreenButton.addEventListener('click', () => { toggleFullscreen(); document.getElementById('canvas').focus(); });

// The game's hot keys would also work the browser's own (F3 searches); F3 is fullscreen here.
// Keys that scroll a page (Space, the arrows, Page Up and Down, Home, End) scroll nothing while
// the game has them: in a portal's frame they would scroll the page around it.
const SCROLLING_KEYS = new Set([' ', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End']);
window.addEventListener('keydown', (event) => {
  if (event.key === 'F2' || event.key === 'F3' || event.key === 'F10') event.preventDefault();
  if (SCROLLING_KEYS.has(event.key) && !(event.target instanceof HTMLButtonElement) &&
      !(event.target instanceof HTMLElement && event.target.closest('details'))) event.preventDefault();
  if (event.key === 'F3' && !event.repeat) toggleFullscreen();
});

// The game ends with exit(), which Emscripten carries out by throwing its ExitStatus; after
// EXIT that is the expected way out, not an error.
const isExit = (what) => !!what && what.name === 'ExitStatus';
window.addEventListener('error', (event) => { if (isExit(event.error)) event.preventDefault(); });
window.addEventListener('unhandledrejection', (event) => { if (isExit(event.reason)) event.preventDefault(); });
