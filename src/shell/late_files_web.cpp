// late_files_web.cpp -- the files the browser page fetches after the title, as the game sees them.
//
// NOTES: the page names every such file in the bridge's coming (platform_web.cpp, a Set of the
// paths the game opens, "sfx/rb_06.mp3") before the game starts, writes each into the file
// system as it arrives and only then drops its name; a file that fails to arrive is dropped
// too, and the page reports it. The zv_* exports are for the browser tests, which ask the sound bank what
// it played rather than listen for it.
#include "shell/platform.h"
#include "shell/platform_live.h"   // Required for: page_fetches_later()

#include <emscripten.h>   // Required for: EMSCRIPTEN_KEEPALIVE

#include "audio/audio.h"
#include "shell/assets.h"

bool file_comes_later(const char *path) { return page_fetches_later(path); }

extern "C" {
EMSCRIPTEN_KEEPALIVE int zv_sound_plays(int n) { return n >= 0 && n < SOUND_COUNT ? sound_plays[n] : -1; }
EMSCRIPTEN_KEEPALIVE int zv_sounds_skipped() { return sounds_skipped; }
EMSCRIPTEN_KEEPALIVE int zv_sound_loaded(int n) { return n >= 0 && n < SOUND_COUNT && IsSoundReady(sound_bank[n]) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int zv_pictures_missing() { return pictures_missing(); }
EMSCRIPTEN_KEEPALIVE int zv_music_loaded(int track)
{
    return track >= 0 && track < MUSIC_TRACK_COUNT ? music_tracks[track].loaded : 0;
}
}
