// sound.js -- the sound starts with the first click or key: browsers start audio only after
// a gesture, so every audio context the game makes is noted and resumed then.
'use strict';

// The page holds every context until then itself, whatever the browser would allow (a portal
// may grant autoplay, a browser may let a host it has seen clicked play at once): the sound
// starts with the first click or key, as the bar says, every time.
const soundNote = document.getElementById('sound');
const BaseAudioContext = window.AudioContext || window.webkitAudioContext;
let soundAllowed = false;
if (BaseAudioContext) {
  window.AudioContext = class extends BaseAudioContext {
    constructor(...args) {
      super(...args);
      zorvantis.audioContexts.push(this);
      if (!soundAllowed) super.suspend();
    }
    resume() { return soundAllowed ? super.resume() : Promise.resolve(); }
  };
}
function startSound() {
  soundAllowed = true;
  for (const context of zorvantis.audioContexts) if (context.state === 'suspended') context.resume();
  if (zorvantis.audioContexts.length > 0) { soundNote.textContent = 'Sound on.'; soundNote.classList.add('on'); }
}
document.getElementById('canvas').addEventListener('pointerdown', startSound);
window.addEventListener('keydown', startSound);
