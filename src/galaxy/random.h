// random.h -- the game's one random generator and the small shared geometry helpers.
#pragma once

#include <stdint.h>   // Required for: uint64_t, int32_t

#include "raylib.h"

struct RngState {
    uint64_t s[4];            // xoshiro256+ state; never all zero after seeding
};

extern RngState rng;

void seed_random(uint64_t seed);   // splitmix64 chain; start-up seeds from the clock
uint64_t random_step();            // one xoshiro256+ step: the raw 64-bit result
int32_t random_int(int32_t n);     // 0..n-1 (0 when n is 0), one step per call
float random_float(float x);       // 0..x, one step per call

float remap(float v, float a, float b, float c, float d);  // single precision
bool same_rgb(Color c1, Color c2);                          // alpha ignored
int32_t int_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
Vector2 polar_offset(float angle, float radius);           // 0 = up, clockwise
bool sprite_hits_rect(float x, float y, int32_t rx, int32_t ry, int32_t rw, int32_t rh,
                      int32_t w, int32_t h);
