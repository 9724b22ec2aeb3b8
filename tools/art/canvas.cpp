// canvas.cpp -- pixel operations, deterministic noise, palette and text grids.
#include "canvas.h"

#include <math.h>     // Required for: floorf, fabsf
#include <stdio.h>    // Required for: fprintf
#include <stdlib.h>   // Required for: exit, strtoul
#include <fstream>    // Required for: std::ifstream

static Color palette[128];
static bool palette_set[128];

Color rgba(uint32_t hex)
{
    return Color{ (unsigned char)(hex >> 24), (unsigned char)(hex >> 16), (unsigned char)(hex >> 8),
                  (unsigned char)hex };
}

static unsigned char lerp8(unsigned char a, unsigned char b, float t)
{
    float v = (float)a + ((float)b - (float)a) * t;
    if (v < 0.0f) v = 0.0f;
    if (v > 255.0f) v = 255.0f;
    return (unsigned char)(v + 0.5f);
}

Color mix(Color a, Color b, float t)
{
    return Color{ lerp8(a.r, b.r, t), lerp8(a.g, b.g, t), lerp8(a.b, b.b, t), lerp8(a.a, b.a, t) };
}

Color with_alpha(Color c, float a)
{
    if (a < 0.0f) a = 0.0f;
    if (a > 1.0f) a = 1.0f;
    c.a = (unsigned char)(a * 255.0f + 0.5f);
    return c;
}

Image new_canvas(int w, int h, Color fill)
{
    return GenImageColor(w, h, fill);
}

Color get(const Image &img, int x, int y)
{
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return Color{ 0, 0, 0, 0 };
    return ((Color *)img.data)[y * img.width + x];
}

void put(Image &img, int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    ((Color *)img.data)[y * img.width + x] = c;
}

void blend(Image &img, int x, int y, Color c)
{
    if (c.a == 0) return;
    Color d = get(img, x, y);
    float sa = c.a / 255.0f;
    float da = d.a / 255.0f;
    float oa = sa + da * (1.0f - sa);
    if (oa <= 0.0f) return;
    Color o;
    o.r = (unsigned char)((c.r * sa + d.r * da * (1.0f - sa)) / oa + 0.5f);
    o.g = (unsigned char)((c.g * sa + d.g * da * (1.0f - sa)) / oa + 0.5f);
    o.b = (unsigned char)((c.b * sa + d.b * da * (1.0f - sa)) / oa + 0.5f);
    o.a = (unsigned char)(oa * 255.0f + 0.5f);
    put(img, x, y, o);
}

void add(Image &img, int x, int y, Color c, float k)
{
    Color d = get(img, x, y);
    auto sat = [](int v) { return (unsigned char)(v > 255 ? 255 : v); };
    d.r = sat(d.r + (int)(c.r * k));
    d.g = sat(d.g + (int)(c.g * k));
    d.b = sat(d.b + (int)(c.b * k));
    d.a = sat(d.a + (int)(c.a * k));
    put(img, x, y, d);
}

void fill_rect(Image &img, int x, int y, int w, int h, Color c)
{
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++) put(img, i, j, c);
}

void fill_disc(Image &img, float cx, float cy, float r, Color c)
{
    for (int y = (int)floorf(cy - r); y <= (int)(cy + r); y++)
        for (int x = (int)floorf(cx - r); x <= (int)(cx + r); x++) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r) blend(img, x, y, c);
        }
}

void draw_line(Image &img, int x0, int y0, int x1, int y1, Color c)
{
    int dx = abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put(img, x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void outline(Image &img, int x, int y, int w, int h, Color c)
{
    std::vector<unsigned char> solid((size_t)w * h);
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) solid[(size_t)j * w + i] = get(img, x + i, y + j).a > 0;
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
            if (solid[(size_t)j * w + i]) continue;
            bool edge = false;
            for (int k = 0; k < 4 && !edge; k++) {
                int ni = i + (k == 0) - (k == 1), nj = j + (k == 2) - (k == 3);
                if (ni >= 0 && nj >= 0 && ni < w && nj < h && solid[(size_t)nj * w + ni]) edge = true;
            }
            if (edge) put(img, x + i, y + j, c);
        }
}

void save(const Image &img, const std::string &path)
{
    if (!ExportImage(img, path.c_str())) {
        fprintf(stderr, "art: could not write %s\n", path.c_str());
        exit(1);
    }
}

uint32_t hash3(uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float hash01(uint32_t a, uint32_t b, uint32_t c)
{
    return (hash3(a, b, c) & 0xFFFFFF) / 16777216.0f;
}

static float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

static float lattice(int x, int y, uint32_t seed, int period)
{
    if (period > 0) {
        x = ((x % period) + period) % period;
        y = ((y % period) + period) % period;
    }
    return hash01((uint32_t)x, (uint32_t)y, seed);
}

static float noise_at(float x, float y, uint32_t seed, int period)
{
    int xi = (int)floorf(x), yi = (int)floorf(y);
    float fx = smooth(x - xi), fy = smooth(y - yi);
    float a = lattice(xi, yi, seed, period), b = lattice(xi + 1, yi, seed, period);
    float c = lattice(xi, yi + 1, seed, period), d = lattice(xi + 1, yi + 1, seed, period);
    return (a + (b - a) * fx) * (1.0f - fy) + (c + (d - c) * fx) * fy;
}

float value_noise(float x, float y, uint32_t seed) { return noise_at(x, y, seed, 0); }

float fbm(float x, float y, uint32_t seed, int octaves)
{
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; o++) {
        sum += amp * noise_at(x, y, seed + (uint32_t)o * 101u, 0);
        norm += amp;
        x *= 2.0f;
        y *= 2.0f;
        amp *= 0.5f;
    }
    return sum / norm;
}

float tile_fbm(float x, float y, float period, uint32_t seed, int octaves)
{
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    int p = (int)period;
    for (int o = 0; o < octaves; o++) {
        sum += amp * noise_at(x, y, seed + (uint32_t)o * 101u, p);
        norm += amp;
        x *= 2.0f;
        y *= 2.0f;
        p *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

bool bayer(int x, int y, float level)
{
    static const int m[4][4] = { { 0, 8, 2, 10 }, { 12, 4, 14, 6 }, { 3, 11, 1, 9 }, { 15, 7, 13, 5 } };
    return level * 16.0f > (float)m[y & 3][x & 3] + 0.5f;
}

Color ramp(const std::vector<Color> &colors, float level, int x, int y)
{
    if (level < 0.0f) level = 0.0f;
    if (level > 0.9999f) level = 0.9999f;
    float f = level * (float)(colors.size() - 1);
    int i = (int)f;
    float t = f - (float)i;
    if (i + 1 >= (int)colors.size()) return colors.back();
    return bayer(x, y, t) ? colors[i + 1] : colors[i];
}

static std::string trim(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

void load_palette(const std::string &path)
{
    std::ifstream in(path);
    if (!in) { fprintf(stderr, "art: no palette %s\n", path.c_str()); exit(1); }
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.size() < 3 || line[0] == '#') continue;
        unsigned char key = (unsigned char)line[0];
        std::string hex = trim(line.substr(1));
        hex = hex.substr(0, hex.find_first_of(" \t#"));
        uint32_t v = (uint32_t)strtoul(hex.c_str(), nullptr, 16);
        if (hex.size() == 6) v = (v << 8) | 0xFF;
        if (key < 128) { palette[key] = rgba(v); palette_set[key] = true; }
    }
}

Color pal(char key)
{
    unsigned char k = (unsigned char)key;
    if (k >= 128 || !palette_set[k]) {
        fprintf(stderr, "art: palette has no '%c'\n", key);
        exit(1);
    }
    return palette[k];
}

// Grid files: "sprite NAME [mirror]" starts a grid, a blank line ends it. With
// mirror, the rows given are the top half and the last one is the centre row.
std::vector<Sprite> load_sprites(const std::string &path)
{
    std::ifstream in(path);
    if (!in) { fprintf(stderr, "art: no sprites %s\n", path.c_str()); exit(1); }
    std::vector<Sprite> out;
    std::vector<std::string> rows;
    std::string name;
    bool mirror = false;
    auto finish = [&]() {
        if (name.empty()) return;
        if (mirror)
            for (int i = (int)rows.size() - 2; i >= 0; i--) rows.push_back(rows[(size_t)i]);
        Sprite s;
        s.name = name;
        s.h = (int)rows.size();
        for (auto &r : rows) s.w = (int)r.size() > s.w ? (int)r.size() : s.w;
        s.px.assign((size_t)s.w * s.h, Color{ 0, 0, 0, 0 });
        for (int y = 0; y < s.h; y++)
            for (int x = 0; x < (int)rows[(size_t)y].size(); x++) {
                char c = rows[(size_t)y][(size_t)x];
                if (c != '.' && c != ' ') s.px[(size_t)y * s.w + x] = pal(c);
            }
        out.push_back(s);
        name.clear();
        rows.clear();
    };
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("sprite ", 0) == 0) {
            finish();
            std::string rest = trim(line.substr(7));
            size_t sp = rest.find(' ');
            name = rest.substr(0, sp);
            mirror = sp != std::string::npos && trim(rest.substr(sp)) == "mirror";
            continue;
        }
        if (line.empty() || line[0] == '#') { finish(); continue; }
        if (!name.empty()) rows.push_back(trim(line));
    }
    finish();
    return out;
}

const Sprite &find_sprite(const std::vector<Sprite> &all, const std::string &name)
{
    for (auto &s : all)
        if (s.name == name) return s;
    fprintf(stderr, "art: no sprite named %s\n", name.c_str());
    exit(1);
}

void stamp(Image &img, const Sprite &s, int x, int y, bool flip_x, Color tint)
{
    for (int j = 0; j < s.h; j++)
        for (int i = 0; i < s.w; i++) {
            Color c = s.px[(size_t)j * s.w + (flip_x ? s.w - 1 - i : i)];
            if (c.a == 0) continue;
            c.r = (unsigned char)(c.r * tint.r / 255);
            c.g = (unsigned char)(c.g * tint.g / 255);
            c.b = (unsigned char)(c.b * tint.b / 255);
            blend(img, x + i, y + j, c);
        }
}

void stamp_scaled(Image &img, const Sprite &s, int x, int y, int k, bool flip_x)
{
    for (int j = 0; j < s.h * k; j++)
        for (int i = 0; i < s.w * k; i++) {
            int si = i / k;
            Color c = s.px[(size_t)(j / k) * s.w + (flip_x ? s.w - 1 - si : si)];
            if (c.a) blend(img, x + i, y + j, c);
        }
}
