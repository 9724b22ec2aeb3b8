// offline.js -- offline play: sw.js keeps every file of one release. On a first visit it is
// registered once the game and the files after the title have loaded, and fills its cache from
// what the browser just fetched. On a later visit the game loads from the kept release at once,
// while the page asks the server for a newer sw.js; a newer release is fetched whole and, if the
// player has not yet touched the game, takes over and the page reloads as it, else it waits
// whole and takes over at the next visit, before the game loads. A page never runs files of two
// releases. Offline, or with service workers off, the game loads as it is.
'use strict';

let playerBegan = false;   // a click, tap or key on the game: a newer release no longer cuts in
for (const type of ['pointerdown', 'keydown']) window.addEventListener(type, () => { playerBegan = true; }, true);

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
  let loaded = false;
  const load = () => { if (!loaded) { loaded = true; loadGame(); } };
  const takeOver = (worker) => {
    workers.addEventListener('controllerchange', () => window.location.reload());
    worker.postMessage('take over');
  };
  (async () => {
    const kept = await workers.getRegistration();
    if (kept && kept.waiting) {   // a newer release kept whole at the last visit
      say('Updating ZORVANTIS\u2026');
      takeOver(kept.waiting);
      return;
    }
    load();
    const registration = await workers.register('sw.js');
    await registration.update();   // offline it fails at once
    const next = registration.installing || registration.waiting;
    if (!next || !(await whole(next)) || playerBegan) return;
    stopLoading();   // nothing of this release is written into the game once the next takes over
    say('Updating ZORVANTIS\u2026');
    takeOver(next);
  })().catch(load);
}
