// start.js -- the page's start: the game loads, from the kept release or the server.
'use strict';

offlineRelease(loadGame);
