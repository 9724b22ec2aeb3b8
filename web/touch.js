// touch.js -- a finger as the game's pointer. The game knows only a mouse, and
// this page turns touches into the mouse's own events on the canvas before the
// game or the browser sees them:
//   a finger that rests puts the pointer there (what a resting pointer shows
//   appears); lifting it clicks there, however short the touch;
//   one finger moved more than a few pixels drags with the right button (pans
//   the map) and clicks nothing;
//   two fingers pinch to turn the wheel (zoom); a two-finger tap is the wheel's
//   click (the zoom back to normal).
// The touches are stopped before they reach the canvas, so the browser neither
// scrolls, zooms nor makes mouse clicks of its own from them.
//
// The game's keys a finger has no other way to press sit in the bar beside
// Fullscreen (#keys): End game is Escape, CRT is F2, each tapped as a key's
// press and release; Hold is Z, down while the finger (or the mouse button)
// is. They are outside the canvas, and their own presses are kept from making
// mouse events or taking the focus from the game.
'use strict';

(() => {
  const canvas = document.getElementById('canvas');
  const SLOP = 10;             // CSS pixels a resting finger may wander and still click
  const PINCH_STEP = 1.15;     // fingers spread or closed by this factor turn the wheel one notch
  const TWO_FINGER_TAP_MS = 600;   // by the events' own times: a slow frame may hold them up
  const LEFT = 0, MIDDLE = 1, RIGHT = 2;   // DOM button numbers
  const BUTTON_BITS = { [LEFT]: 1, [MIDDLE]: 4, [RIGHT]: 2 };

  // mode: none, rest (one finger, pointer put down), pan (right-button drag),
  // pinch (two fingers), spent (fingers left over after a pinch or tap).
  let mode = 'none';
  let rest = null;             // where the finger came to rest, client pixels
  let pinch = null;            // { distance, notches, moved, started }
  let releaseRight = 0;        // animation frame that lets the pan's button go

  function mouse(type, at, button = LEFT, buttons = 0) {
    canvas.dispatchEvent(new MouseEvent(type, {
      bubbles: true, cancelable: true, view: window, clientX: at.x, clientY: at.y, button, buttons,
    }));
  }

  function click(at, button) {
    mouse('mousedown', at, button, BUTTON_BITS[button]);
    mouse('mouseup', at, button, 0);
  }

  // A mouse wheel's notch, as the browser reports it: 100 px, negative upwards (zoom in).
  function wheel(at, notches) {
    canvas.dispatchEvent(new WheelEvent('wheel', {
      bubbles: true, cancelable: true, view: window, clientX: at.x, clientY: at.y, deltaY: -100 * notches, deltaMode: 0,
    }));
  }

  const place = (touch) => ({ x: touch.clientX, y: touch.clientY });
  const apart = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);
  const middle = (a, b) => ({ x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });

  // The pan's last move and its release may come in one animation frame; the
  // game would drop that move with the button up, so the release waits a frame.
  function endPan(at) {
    releaseRight = requestAnimationFrame(() => { releaseRight = 0; mouse('mouseup', at, RIGHT, 0); });
  }
  function flushPan() {
    if (releaseRight === 0) return;
    cancelAnimationFrame(releaseRight);
    releaseRight = 0;
    mouse('mouseup', rest, RIGHT, 0);
  }

  function startPinch(event) {
    const a = place(event.touches[0]), b = place(event.touches[1]);
    pinch = { distance: apart(a, b), centre: middle(a, b), notches: 0, moved: false, started: event.timeStamp };
    mode = 'pinch';
  }

  function onStart(event) {
    flushPan();
    if (event.touches.length === 1) {
      mode = 'rest';
      rest = place(event.touches[0]);
      mouse('mousemove', rest);
      return;
    }
    if (mode === 'pan') mouse('mouseup', rest, RIGHT, 0);
    if (mode !== 'pinch' && mode !== 'spent') startPinch(event);
  }

  function onMove(event) {
    if (mode === 'rest' || mode === 'pan') {
      const now = place(event.touches[0]);
      if (mode === 'rest') {
        if (apart(now, rest) <= SLOP) return;
        mode = 'pan';
        mouse('mousedown', rest, RIGHT, BUTTON_BITS[RIGHT]);   // from where the finger landed: the whole drag pans
      }
      mouse('mousemove', now, LEFT, BUTTON_BITS[RIGHT]);
      rest = now;
    } else if (mode === 'pinch' && event.touches.length >= 2) {
      const a = place(event.touches[0]), b = place(event.touches[1]);
      const d = apart(a, b);
      if (Math.abs(d - pinch.distance) > SLOP || apart(middle(a, b), pinch.centre) > SLOP) pinch.moved = true;
      const notches = Math.round(Math.log(Math.max(d, 1) / Math.max(pinch.distance, 1)) / Math.log(PINCH_STEP));
      if (notches !== pinch.notches) { wheel(pinch.centre, notches - pinch.notches); pinch.notches = notches; }
    }
  }

  function onEnd(event) {
    const left = event.touches.length, cancelled = event.type === 'touchcancel';
    if (mode === 'rest' && left === 0) {
      if (!cancelled) click(rest, LEFT);
    } else if (mode === 'pan' && left === 0) {
      if (cancelled) mouse('mouseup', rest, RIGHT, 0); else endPan(rest);
    } else if (mode === 'pinch') {
      if (!cancelled && !pinch.moved && pinch.notches === 0 && event.timeStamp - pinch.started < TWO_FINGER_TAP_MS)
        click(pinch.centre, MIDDLE);
      mode = 'spent';
    }
    if (left === 0) mode = 'none';
  }

  const handlers = { touchstart: onStart, touchmove: onMove, touchend: onEnd, touchcancel: onEnd };
  for (const [type, handler] of Object.entries(handlers)) {
    // On the window and before anyone else: the canvas's own listeners never see a touch.
    window.addEventListener(type, (event) => {
      if (event.target !== canvas) return;
      event.preventDefault();
      event.stopPropagation();
      handler(event);
      // A lifted finger is a gesture the browser lets start the sound.
      if (type === 'touchend' && typeof startSound === 'function') startSound();
    }, { capture: true, passive: false });
  }
})();

(() => {
  // Emscripten's GLFW takes keys from the window's key events, by their keyCode,
  // which a page's own KeyboardEvent cannot set in every browser: it is put on each.
  function key(type, button) {
    const event = new KeyboardEvent(type, { key: button.dataset.key, code: button.dataset.code, bubbles: true, cancelable: true });
    Object.defineProperty(event, 'keyCode', { value: Number(button.dataset.keyCode) });
    window.dispatchEvent(event);
  }

  function release(button) {
    if (!button.classList.contains('down')) return;
    button.classList.remove('down');
    key('keyup', button);
  }

  for (const button of document.querySelectorAll('#keys button')) {
    const held = button.hasAttribute('data-held');
    // No mouse events of the browser's making, no focus taken from the canvas, no callout on a long press.
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      if (!held) return;
      button.setPointerCapture(event.pointerId);
      button.classList.add('down');
      key('keydown', button);
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
    if (held) {
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, () => release(button));
    } else {
      button.addEventListener('click', () => { key('keydown', button); key('keyup', button); });
    }
  }
})();
