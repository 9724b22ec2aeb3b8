// canvas.h -- pixel operations the art tool builds every picture from.
//
// NOTES: everything works on raylib RGBA8 images on the CPU; no window is
// opened. Randomness comes from a hash of fixed seeds, never from the clock,
// so the same sources always give the same bytes.
#pragma once

#include <stdint.h>   // Required for: uint32_t
#include <string>     // Required for: std::string (tool-side only)
#include <vector>     // Required for: std::vector (tool-side only)

#include "raylib.h"

// A small sprite read from a text grid; '.' cells are transparent.
struct Sprite {
    std::string name;
    int w = 0;
    int h = 0;
    std::vector<Color> px;
};

Color rgba(uint32_t hex);                        // 0xRRGGBBAA
Color mix(Color a, Color b, float t);             // linear blend, alpha too
Color with_alpha(Color c, float a);

Image new_canvas(int w, int h, Color fill);
Color get(const Image &img, int x, int y);       // outside: transparent
void put(Image &img, int x, int y, Color c);     // outside: ignored
void blend(Image &img, int x, int y, Color c);   // source-over
void add(Image &img, int x, int y, Color c, float k);   // additive glow, k in 0..1
void fill_rect(Image &img, int x, int y, int w, int h, Color c);
void fill_disc(Image &img, float cx, float cy, float r, Color c);
void draw_line(Image &img, int x0, int y0, int x1, int y1, Color c);   // 8-connected
void outline(Image &img, int x, int y, int w, int h, Color c);   // ring round opaque pixels
void save(const Image &img, const std::string &path);

// Deterministic noise.
uint32_t hash3(uint32_t a, uint32_t b, uint32_t c);
float hash01(uint32_t a, uint32_t b, uint32_t c);
float value_noise(float x, float y, uint32_t seed);              // 0..1, smooth
float fbm(float x, float y, uint32_t seed, int octaves);         // 0..1
float tile_fbm(float x, float y, float period, uint32_t seed, int octaves);   // seamless over period
bool bayer(int x, int y, float level);           // ordered dither: true when level beats the 4x4 threshold

// Palettes and text grids (assets/art).
void load_palette(const std::string &path);
Color pal(char key);
std::vector<Sprite> load_sprites(const std::string &path);
const Sprite &find_sprite(const std::vector<Sprite> &all, const std::string &name);
void stamp(Image &img, const Sprite &s, int x, int y, bool flip_x = false, Color tint = WHITE);
void stamp_scaled(Image &img, const Sprite &s, int x, int y, int k, bool flip_x = false);

// Ramps: a palette ramp picked by a 0..1 level with ordered dithering.
Color ramp(const std::vector<Color> &colors, float level, int x, int y);
