// late_files_exports.cpp -- what the browser tests ask the game about the files that come
// after the title: the sound bank's plays and loads, the music tracks, the pictures.
//
// NOTES: linked into the probe page only (cmake/web_probe.cmake), never into the player's
// game. The tests ask the sound bank what it played rather than listen for it.
#include <emscripten.h>   // Required for: EMSCRIPTEN_KEEPALIVE

#include "audio/audio.h"
#include "shell/assets.h"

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
