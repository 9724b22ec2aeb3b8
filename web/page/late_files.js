// late_files.js -- the files the title does not need (tools/web_late_files.txt: the map's
// pictures, the voice clips, the menus' pictures, the music, the stings), fetched once the game
// runs, in the order the game can first need them: small ones a few at a time so the line never
// idles between two, a large one alone, so the line is all its own. Each is written where the
// game looks for it, and only then struck from zorvantis.coming, the list the game leaves alone
// at start-up; between two frames the game loads what arrived (zorvantis.landed). A file that
// cannot be fetched is an error here, and the game plays on without it.
'use strict';

const LATE_AT_ONCE = 3, LATE_SMALL = 128 * 1024;   // bytes in flight beside another file
for (const [file] of BUILD.late) zorvantis.coming.add(file);
let lateFilesStarted;
const lateFilesFetched = new Promise((resolve) => { lateFilesStarted = resolve; }).then(() => new Promise((resolve) => {
  const queue = BUILD.late.slice();
  let flying = 0, flyingBytes = 0;
  const arrived = (file) => {
    zorvantis.coming.delete(file);
    zorvantis.landed = true;
    if (zorvantis.coming.size === 0) mark('lateIn');
  };
  const next = () => {
    while (queue.length > 0 && (flying === 0 || (flying < LATE_AT_ONCE && flyingBytes + queue[0][1] <= LATE_SMALL))) {
      const [file, bytes] = queue.shift();
      flying++;
      flyingBytes += bytes;
      fetch('late/' + file, { signal: downloads.signal }).then((response) => {
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        return response.arrayBuffer();
      }).then((data) => {
        window.Module.FS.writeFile('/' + file, new Uint8Array(data));
      }).catch((e) => {
        if (downloads.signal.aborted) return;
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
