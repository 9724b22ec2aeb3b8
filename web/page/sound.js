// sound.js -- the sound starts with the first click or key: browsers start audio only after
// a gesture, so every audio context the game makes is noted and resumed then.
'use strict';

const soundNote = document.getElementById('sound');
const BaseAudioContext = window.AudioContext || window.webkitAudioContext;
if (BaseAudioContext) {
  window.AudioContext = class extends BaseAudioContext {
    constructor(...args) { super(...args); zorvantis.audioContexts.push(this); }
  };
}
function startSound() {
  for (const context of zorvantis.audioContexts) if (context.state === 'suspended') context.resume();
  if (zorvantis.audioContexts.length > 0) { soundNote.textContent = 'Sound on.'; soundNote.classList.add('on'); }
}
document.getElementById('canvas').addEventListener('pointerdown', startSound);
window.addEventListener('keydown', startSound);
