// random.cpp -- xoshiro256+ seeded by splitmix64, and the geometry helpers
//
// NOTES: every random choice in the game, from map generation to the
// synthesizer's noise, draws from this one stream; exactly one step is taken
// per call so that a seeded game replays identically.
#include "galaxy/random.h"

#include <math.h>       // Required for: sqrt(), sinf(), cosf()
#include <sys/time.h>   // Required for: gettimeofday()

static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void seed_random(uint64_t seed)
{
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 4; i++) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z = z ^ (z >> 31);
        rng.s[i] = z;
        z = rng.s[i] + 0x9E3779B97F4A7C15ull;
    }
}

static RngState seeded_from_clock()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    seed_random((uint64_t)tv.tv_sec * 1000000000ull + (uint64_t)tv.tv_usec * 1000ull);
    return rng;
}

// Seeded during static initialisation, before any game code runs.
RngState rng = seeded_from_clock();

uint64_t random_step()
{
    uint64_t *s = rng.s;
    uint64_t result = s[0] + s[3];
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

static double unit_value() { return (double)random_step() * 0x1.0p-64; }

int32_t random_int(int32_t n)
{
    double u = unit_value();
    int32_t r = (int32_t)(u * (double)n);
    // u is below 1, but u * n can still round up to n for large n.
    if (n > 0 && r >= n) r = n - 1;
    return r;
}

float random_float(float x)
{
    return (float)((double)x * unit_value());
}

float remap(float v, float a, float b, float c, float d)
{
    return (v - a) / (b - a) * (d - c) + c;
}

bool same_rgb(Color c1, Color c2)
{
    return c1.r == c2.r && c1.g == c2.g && c1.b == c2.b;
}

int32_t int_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    double dx = (double)x2 - (double)x1;
    double dy = (double)y2 - (double)y1;
    return (int32_t)sqrt(dx * dx + dy * dy);
}

Vector2 polar_offset(float angle, float radius)
{
    float a = angle * 0.017453293f;
    return Vector2{ sinf(a) * radius, -cosf(a) * radius };
}

bool sprite_hits_rect(float x, float y, int32_t rx, int32_t ry, int32_t rw, int32_t rh,
                      int32_t w, int32_t h)
{
    Rectangle box = { (float)rx, (float)ry, (float)rw, (float)rh };
    Rectangle sprite = { x - (float)(w / 2), y - (float)(h / 2), (float)w, (float)h };
    return CheckCollisionRecs(box, sprite);
}
