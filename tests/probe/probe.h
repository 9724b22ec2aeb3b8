// probe.h -- what a test may ask a running game: a fixed galaxy and where things are.
//
// NOTES: only test programs link this (the probe executable on the desktop, the probe page
// in the browser); the player's game has none of it and reads no seed from anywhere. The
// state is plain text, one fact a line, so a shell script and a page's script read it alike.
#pragma once

#include <stddef.h>   // Required for: size_t
#include <stdint.h>   // Required for: uint64_t

// Seeds the game's random generator: call after startup() and before run_screens(), so
// the first galaxy and everything a scripted player meets in it are the same every run.
void probe_seed(uint64_t seed);

// True after the last frame of a game's summary (its fade to black has ended): the title's
// new game is made before the next frame, so seeding now gives every game the same galaxy.
bool probe_new_game_next();

// Writes the game's state as text into out (always terminated); returns its length.
size_t probe_describe(char *out, size_t size);

enum { PROBE_TEXT_MAX = 16384 };
