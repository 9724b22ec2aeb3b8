// eye.cpp -- what an end-to-end test sees on the screen: reads a screenshot
// (binary PPM) and answers one question about it, the way a player's eye would.
//
// NOTES: the desktop end-to-end tests ask the game itself where things are
// (tests/probe/) and ask the eye only whether the picture shows them there
// (marker, panel, banner, hover). Where the game tells nothing (the release
// test plays the player's own build, its galaxy fixed by a clock held still
// but where the camera looks not told), view registers the camera: the
// map picture beside the game tells where every node lies in the world; the
// node markers found in the screenshot tell where the camera looks, so every
// node's place on the screen follows, even one hidden under a planet or a ship.
//
// Usage:
//   eye view  <shot.ppm> <map.ppm> [Z]  camera registration: prints "nodes N matched M",
//                                       "camera X Y" (the world point at the picture's top left),
//                                       then one line per node on screen:
//                                       "node I X Y PLANET_SCORE", the one nearest the centre first;
//                                       Z: the map drawn at that zoom (markers and distances
//                                       times Z about the picture's centre; default 1)
//   eye marker <shot.ppm> X Y [X Y...]  exit 0 when a node marker is drawn centred within 4 pixels
//                                       of each (X, Y) (a test asks the game where its nodes are;
//                                       this says whether the picture shows them there)
//   eye hover <shot.ppm> X Y            exit 0 when a menu item or button under (X, Y) glows
//                                       in its hover colour (the game is waiting for a click there)
//   eye bar   <shot.ppm> Y              exit 0 when the menu item bar at row Y glows end to end
//   eye cargo <shot.ppm>                exit 0 when the HUD shows cargo icons
//   eye lum   <shot.ppm> X Y W H        prints the mean brightness of a rectangle
//   eye banner <shot.ppm> [before.ppm]  exit 0 when a status banner's line of white letters
//                                       crosses the middle of the picture at row 276 (a turn
//                                       passing shows one); with a picture from before, only
//                                       what turned white since counts (a map label may stand there)
//   eye panel <shot.ppm> <before.ppm> X Y W H
//                                       exit 0 when a dark panel with words on it covers the
//                                       rectangle: no brighter than before, and light letters
//                                       where before had none (a fade to black has no words)
//   eye textbox <shot.ppm> X Y W H      exit 0 when a text box stands on that rectangle: a white
//                                       outline all round and white words inside (the tutorial's hints)
//   eye stripes <shot.ppm> X Y W H P    exit 0 when the rectangle holds diagonal stripes (rising to
//                                       the right) P pixels apart along a row (the HUD's scrolling bands)
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char *at(int x, int y) const { return &rgb[3 * ((size_t)y * w + x)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

static bool read_ppm(const char *path, Picture &p)
{
    FILE *f = fopen(path, "rb");
    if (!f) { fprintf(stderr, "eye: cannot open %s\n", path); return false; }
    char magic[3] = {};
    int maxval = 0;
    bool ok = fscanf(f, "%2s %d %d %d", magic, &p.w, &p.h, &maxval) == 4 && strcmp(magic, "P6") == 0 &&
              maxval == 255 && p.w > 0 && p.h > 0 && p.w < 20000 && p.h < 20000;
    if (ok) {
        fgetc(f);
        p.rgb.resize((size_t)p.w * p.h * 3);
        ok = fread(p.rgb.data(), 1, p.rgb.size(), f) == p.rgb.size();
    }
    fclose(f);
    if (!ok) fprintf(stderr, "eye: %s is not an 8-bit binary PPM\n", path);
    return ok;
}

static float lum(const Picture &p, int x, int y)
{
    if (!p.inside(x, y)) return 0.0f;
    const unsigned char *c = p.at(x, y);
    return (c[0] + c[1] + c[2]) / 3.0f;
}

// Brightness at radius r in direction k of eight.
static float probe(const Picture &p, int cx, int cy, int k, float r)
{
    float a = (float)k * 0.785398f + 0.3927f;
    return lum(p, cx + (int)lroundf(r * cosf(a)), cy + (int)lroundf(r * sinf(a)));
}

// A node marker is a pale disc of radius 10 inside a pale ring from 13 to 16,
// with a dark gap between them: in every direction but one the disc and the
// ring must outshine the gap and the ring the space outside it.
static float marker_score(const Picture &p, int x, int y, float z)
{
    float centre = lum(p, x, y);
    int good = 0;
    float worst = 255.0f;
    for (int k = 0; k < 8; k++) {
        float disc = fminf(centre, probe(p, x, y, k, 5.0f * z));
        float gap = probe(p, x, y, k, 11.5f * z);
        float ring = probe(p, x, y, k, 14.5f * z);
        float outside = probe(p, x, y, k, 19.0f * z);
        float contrast = fminf(fminf(disc - gap, ring - gap), ring - outside);
        if (contrast > 12.0f) good++;
        worst = fminf(worst, contrast);
    }
    return good >= 7 ? 20.0f + good + worst / 100.0f : 0.0f;
}

struct Spot { int x, y; float score; };

static std::vector<Spot> find_markers(const Picture &p, float z)
{
    std::vector<Spot> found;
    for (int y = 40; y < p.h - 40; y++)
        for (int x = 20; x < p.w - 20; x++) {
            if (lum(p, x, y) < 120.0f) continue;
            float s = marker_score(p, x, y, z);
            if (s <= 0.0f) continue;
            bool merged = false;
            for (Spot &f : found)
                if (abs(f.x - x) < 12 * z && abs(f.y - y) < 12 * z) {
                    if (s > f.score) f = Spot{ x, y, s };
                    merged = true;
                }
            if (!merged) found.push_back(Spot{ x, y, s });
        }
    return found;
}

// Nodes of the map picture, in the game's scan order, in world units.
struct World { float x, y; };

static std::vector<World> map_nodes(const Picture &map)
{
    std::vector<World> nodes;
    for (int y = 0; y < map.h; y++)
        for (int x = 0; x < map.w; x++) {
            const unsigned char *c = map.at(x, y);
            if (c[0] == 255 && c[1] == 72 && c[2] == 0) nodes.push_back(World{ x * 27.0f, y * 21.5f });
        }
    return nodes;
}

// Share of the pixels around a node that are not dark space: a planet's
// picture fills them, a plain node leaves them to the nebula and the stars.
static float planet_score(const Picture &p, int cx, int cy)
{
    int lit = 0, all = 0;
    for (int dy = -48; dy <= 16; dy++)
        for (int dx = -48; dx <= 48; dx++) {
            int d2 = dx * dx + dy * dy;
            if (d2 < 22 * 22 || d2 > 46 * 46 || !p.inside(cx + dx, cy + dy)) continue;
            const unsigned char *c = p.at(cx + dx, cy + dy);
            all++;
            if (lum(p, cx + dx, cy + dy) > 110.0f || c[0] > c[2] + 20) lit++;
        }
    return all ? (float)lit / all : 0.0f;
}

// The node a marker lands on, within 3 pixels, under the camera t at zoom z
// (world = screen / z + t).
static const World *node_under(const std::vector<World> &nodes, const Spot &o, float tx, float ty, float z)
{
    for (const World &m : nodes)
        if (fabsf(m.x - tx - o.x / z) <= 3.0f / z && fabsf(m.y - ty - o.y / z) <= 3.0f / z) return &m;
    return nullptr;
}

static int cmd_view(const Picture &shot, const Picture &map, float z)
{
    std::vector<World> nodes = map_nodes(map);
    std::vector<Spot> spots = find_markers(shot, z);
    // Every pairing of a marker with a node proposes a camera; the camera that
    // puts the most markers on nodes wins.
    int best_votes = 0;
    float best_tx = 0.0f, best_ty = 0.0f;
    for (const Spot &s : spots)
        for (const World &n : nodes) {
            float tx = n.x - s.x / z, ty = n.y - s.y / z;
            int votes = 0;
            for (const Spot &o : spots) votes += node_under(nodes, o, tx, ty, z) != nullptr;
            if (votes > best_votes) { best_votes = votes; best_tx = tx; best_ty = ty; }
        }
    printf("nodes %zu markers %zu matched %d\n", nodes.size(), spots.size(), best_votes);
    if (best_votes < 2) return 1;
    // The winning pairing alone can be off by the 3-pixel tolerance, and which
    // pairing wins can change from one shot to the next: the mean over every
    // matched marker gives the same camera for the same screen.
    float sx = 0.0f, sy = 0.0f;
    for (const Spot &o : spots)
        if (const World *m = node_under(nodes, o, best_tx, best_ty, z)) { sx += m->x - o.x / z; sy += m->y - o.y / z; }
    best_tx = sx / best_votes;
    best_ty = sy / best_votes;
    printf("camera %.0f %.0f\n", best_tx, best_ty);

    struct Seen { int index, x, y; float planet, centre; };
    std::vector<Seen> seen;
    for (size_t i = 0; i < nodes.size(); i++) {
        int x = (int)lroundf((nodes[i].x - best_tx) * z), y = (int)lroundf((nodes[i].y - best_ty) * z);
        if (x < 0 || y < 0 || x >= shot.w || y >= shot.h) continue;
        float dx = x - shot.w / 2.0f, dy = y - shot.h / 2.0f;
        seen.push_back(Seen{ (int)i, x, y, planet_score(shot, x, y), sqrtf(dx * dx + dy * dy) });
    }
    for (size_t i = 0; i < seen.size(); i++)
        for (size_t j = i + 1; j < seen.size(); j++)
            if (seen[j].centre < seen[i].centre) { Seen t = seen[i]; seen[i] = seen[j]; seen[j] = t; }
    for (const Seen &s : seen) printf("node %d %d %d %.2f\n", s.index, s.x, s.y, s.planet);
    return 0;
}

static int cmd_marker(const Picture &p, int count, char **places)
{
    int missing = 0;
    for (int k = 0; k + 1 < count; k += 2) {
        int x = atoi(places[k]), y = atoi(places[k + 1]);
        float best = 0.0f;
        for (int dy = -4; dy <= 4; dy++)
            for (int dx = -4; dx <= 4; dx++)
                if (lum(p, x + dx, y + dy) >= 120.0f) best = fmaxf(best, marker_score(p, x + dx, y + dy, 1.0f));
        printf("marker at %d %d: %s\n", x, y, best > 0.0f ? "yes" : "no");
        missing += best <= 0.0f;
    }
    return missing == 0 ? 0 : 1;
}

// Hover colours are full-saturation reds, oranges and yellows, seen through
// a menu that lets some of the blue behind it through: red well above blue.
static bool warm(const unsigned char *c) { return c[0] > 120 && c[0] > c[2] + 80; }

// The pointer is drawn below and right of its hot spot, so the patch left of
// the hot spot is looked at.
static int cmd_hover(const Picture &p, int x, int y)
{
    int hits = 0, all = 0;
    for (int dy = -6; dy <= 6; dy++)
        for (int dx = -34; dx <= -8; dx++) {
            if (!p.inside(x + dx, y + dy)) continue;
            const unsigned char *c = p.at(x + dx, y + dy);
            all++;
            if (warm(c)) hits++;
        }
    printf("hover %d of %d\n", hits, all);
    return all > 0 && hits * 4 > all ? 0 : 1;   // the CRT mask blacks out many pixels
}

// A menu item glows across its whole bar (x 600 to 1260), not just under the
// pointer: both ends beside the label are looked at, so an orange planet of the
// map showing through a menu's place is not taken for a waiting item.
static int cmd_bar(const Picture &p, int y)
{
    int n_warm = 0, all = 0;
    for (int yy = y - 10; yy <= y + 10; yy += 5)
        for (int x = 610; x <= 1250; x += 10) {
            if (x > 760 && x < 1110) continue;   // the label
            if (!p.inside(x, yy)) continue;
            const unsigned char *c = p.at(x, yy);
            all++;
            if (warm(c)) n_warm++;
        }
    printf("bar %d of %d\n", n_warm, all);
    return all > 0 && n_warm * 4 >= all * 3 ? 0 : 1;
}

// Cargo icons sit on the bottom row in the four cargo colours.
static int cmd_cargo(const Picture &p)
{
    static const int colours[4][3] = { { 246, 101, 125 }, { 255, 208, 39 }, { 95, 238, 216 }, { 116, 92, 237 } };
    int hits = 0;
    for (int y = 970; y < 1020 && y < p.h; y++)
        for (int x = 300; x < 980 && x < p.w; x++) {
            const unsigned char *c = p.at(x, y);
            for (const auto &k : colours)
                if (abs(c[0] - k[0]) < 24 && abs(c[1] - k[1]) < 24 && abs(c[2] - k[2]) < 24) hits++;
        }
    printf("cargo pixels %d\n", hits);
    return hits > 40 ? 0 : 1;
}

static bool white(const unsigned char *c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }

// Share of a rectangle that is white, and was not in `before` when one is given.
static float white_share(const Picture &p, int x0, int y0, int x1, int y1, const Picture *before = nullptr)
{
    int n = 0, all = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            if (!p.inside(x, y)) continue;
            all++;
            bool was = before != nullptr && before->inside(x, y) && white(before->at(x, y));
            n += white(p.at(x, y)) && !was;
        }
    return all ? (float)n / all : 0.0f;
}

// The banner's words are white capitals about 20 pixels high, centred on
// the picture, their top at row 276; the rows just above and below them hold
// the band's stripes or the map, not a white panel.
static int cmd_banner(const Picture &p, const Picture *before)
{
    float letters = white_share(p, 560, 280, 720, 296, before);
    float above = white_share(p, 560, 250, 720, 270, before), below = white_share(p, 560, 306, 720, 330, before);
    printf("banner letters %.2f above %.2f below %.2f\n", letters, above, below);
    return letters >= 0.15f && above < 0.05f && below < 0.05f ? 0 : 1;
}

// A box's outline is 4 pixels of white; each of its four sides is looked at
// along its length, a little in from the corners (the box may still be growing
// by a pixel or two). Its words are white on the box's dark texture.
static int cmd_textbox(const Picture &p, int x, int y, int w, int h)
{
    auto side = [&](int x0, int y0, int x1, int y1) {   // share of positions with white across the line's width
        int n = 0, all = 0;
        bool across_x = x1 - x0 < y1 - y0;                // a vertical side: look across in x
        int len = across_x ? y1 - y0 : x1 - x0;
        for (int k = len / 10; k < len - len / 10; k += 2) {
            bool hit = false;
            for (int d = -3; d <= 6 && !hit; d++) {
                int px = across_x ? x0 + d : x0 + k, py = across_x ? y0 + k : y0 + d;
                hit = p.inside(px, py) && white(p.at(px, py));
            }
            all++;
            n += hit;
        }
        return all ? (float)n / all : 0.0f;
    };
    float top = side(x, y, x + w, y), bottom = side(x, y + h - 4, x + w, y + h - 4);
    float left = side(x, y, x, y + h), right = side(x + w - 4, y, x + w - 4, y + h);
    float words = white_share(p, x + 20, y + 20, x + w - 20, y + h - 20);
    printf("textbox top %.2f bottom %.2f left %.2f right %.2f words %.3f\n", top, bottom, left, right, words);
    return top > 0.9f && bottom > 0.9f && left > 0.9f && right > 0.9f && words > 0.005f ? 0 : 1;
}

static float mean_lum(const Picture &p, int x, int y, int w, int h)
{
    double sum = 0.0;
    int all = 0;
    for (int yy = y; yy < y + h; yy++)
        for (int xx = x; xx < x + w; xx++)
            if (p.inside(xx, yy)) { sum += lum(p, xx, yy); all++; }
    return all ? (float)(sum / all) : 0.0f;
}

// The panel's ground is a dark veil over the map (over dark space it changes little), its
// words light grey and blue: letters fill a good part of a panel's text rows, the map's
// links and labels far less.
static int cmd_panel(const Picture &p, const Picture &before, int x, int y, int w, int h)
{
    int letters = 0, all = 0;
    for (int yy = y; yy < y + h; yy++)
        for (int xx = x; xx < x + w; xx++) {
            if (!p.inside(xx, yy)) continue;
            all++;
            letters += lum(p, xx, yy) >= 140.0f && !(before.inside(xx, yy) && lum(before, xx, yy) >= 140.0f);
        }
    float now = mean_lum(p, x, y, w, h), was = mean_lum(before, x, y, w, h);
    float share = all ? (float)letters / all : 0.0f;
    printf("panel brightness %.1f (before %.1f), new letters %.3f\n", now, was, share);
    return now <= was + 10.0f && share >= 0.04f ? 0 : 1;
}

static int cmd_lum(const Picture &p, int x, int y, int w, int h)
{
    printf("%.1f\n", mean_lum(p, x, y, w, h));
    return 0;
}

// Diagonal stripes P pixels apart along a row: a step of P/4 right and P/4 up
// stays on the same stripe, one of P/4 right and P/4 down lands half a period
// over. Whatever else lies there (flat lines where a texture did not repeat,
// the nebula's checker at any zoom, stars) differs about alike both ways.
static int cmd_stripes(const Picture &p, int x, int y, int w, int h, int period)
{
    int d = period / 4;
    double along = 0.0, across = 0.0;
    int all = 0;
    for (int yy = y + d; yy + d < y + h; yy++)
        for (int xx = x; xx + d < x + w; xx++)
            if (p.inside(xx, yy - d) && p.inside(xx + d, yy + d)) {
                along += fabsf(lum(p, xx, yy) - lum(p, xx + d, yy - d));
                across += fabsf(lum(p, xx, yy) - lum(p, xx + d, yy + d));
                all++;
            }
    if (all == 0) { fprintf(stderr, "eye: no room to look along\n"); return 2; }
    along /= all;
    across /= all;
    printf("stripes: %.1f apart across them, %.1f along\n", across, along);
    return across > along + 2.0 && across > 1.4 * along ? 0 : 1;
}

int main(int argc, char **argv)
{
    if (argc < 3) { fprintf(stderr, "usage: eye view|marker|hover|panel|bar|cargo|lum|banner|textbox|stripes SHOT.ppm ...\n"); return 2; }
    Picture shot;
    if (!read_ppm(argv[2], shot)) return 2;
    if (strcmp(argv[1], "view") == 0 && (argc == 4 || argc == 5)) {
        Picture map;
        if (!read_ppm(argv[3], map)) return 2;
        float z = argc == 5 ? (float)atof(argv[4]) : 1.0f;
        if (!(z >= 0.25f && z <= 4.0f)) { fprintf(stderr, "eye: zoom %s out of reach\n", argv[4]); return 2; }
        return cmd_view(shot, map, z);
    }
    if (strcmp(argv[1], "marker") == 0 && argc >= 5 && argc % 2 == 1) return cmd_marker(shot, argc - 3, argv + 3);
    if (strcmp(argv[1], "hover") == 0 && argc == 5) return cmd_hover(shot, atoi(argv[3]), atoi(argv[4]));
    if (strcmp(argv[1], "bar") == 0 && argc == 4) return cmd_bar(shot, atoi(argv[3]));
    if (strcmp(argv[1], "cargo") == 0) return cmd_cargo(shot);
    if (strcmp(argv[1], "lum") == 0 && argc == 7)
        return cmd_lum(shot, atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6]));
    if (strcmp(argv[1], "banner") == 0 && (argc == 3 || argc == 4)) {
        Picture before;
        if (argc == 4 && !read_ppm(argv[3], before)) return 2;
        return cmd_banner(shot, argc == 4 ? &before : nullptr);
    }
    if (strcmp(argv[1], "panel") == 0 && argc == 8) {
        Picture before;
        if (!read_ppm(argv[3], before)) return 2;
        return cmd_panel(shot, before, atoi(argv[4]), atoi(argv[5]), atoi(argv[6]), atoi(argv[7]));
    }
    if (strcmp(argv[1], "textbox") == 0 && argc == 7)
        return cmd_textbox(shot, atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6]));
    if (strcmp(argv[1], "stripes") == 0 && argc == 8 && atoi(argv[7]) >= 4)
        return cmd_stripes(shot, atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6]), atoi(argv[7]));
    fprintf(stderr, "eye: unknown question\n");
    return 2;
}
