// maps.cpp -- the two map pictures: node pixels joined by links of their own colour.
//
// NOTES: a link is a one-pixel 8-connected line from node pixel to node pixel,
// so it crosses each end's 5 by 5 ring in exactly one pixel. A link is only
// drawn when that pixel is free at both ends and the line keeps 3 pixels away
// from every other node, so a scan finds exactly the links drawn here. Links
// are taken shortest first from a relative-neighbourhood graph (planar, always
// connected), plus a few longer ones that close loops.
#include "art.h"

#include <math.h>       // Required for: sqrtf, cosf, sinf
#include <stdio.h>      // Required for: fprintf
#include <stdlib.h>     // Required for: exit
#include <algorithm>    // Required for: std::sort

static const int MAP_W = 190, MAP_H = 190;
static const float UNIT_X = 27.0f, UNIT_Y = 21.5f;
static const Color NODE = { 255, 72, 0, 255 };
static const Color BACKGROUND = { 108, 94, 181, 255 };
static const int MAX_RING_LINKS = 5;   // a sixth ring colour would be refused by the scan

struct MapNode { int x, y; int links; };
struct MapLink { int a, b; float len; };

static Color link_color(int i)
{
    return Color{ (unsigned char)(32 + (i % 12) * 18), (unsigned char)(32 + (i / 12 % 12) * 18),
                  (unsigned char)(40 + (i / 144) * 60), 255 };
}

static float world_dist(const MapNode &a, const MapNode &b)
{
    float dx = (a.x - b.x) * UNIT_X, dy = (a.y - b.y) * UNIT_Y;
    return sqrtf(dx * dx + dy * dy);
}

// Pixels of the line a-b (same walk as draw_line).
static std::vector<std::pair<int, int>> line_pixels(int x0, int y0, int x1, int y1)
{
    std::vector<std::pair<int, int>> out;
    int dx = abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        out.push_back({ x0, y0 });
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
    return out;
}

static int cheb(int ax, int ay, int bx, int by) { return std::max(abs(ax - bx), abs(ay - by)); }

struct MapBuilder {
    Image img;
    std::vector<MapNode> nodes;
    int colors = 0;

    bool try_link(int a, int b)
    {
        MapNode &na = nodes[(size_t)a], &nb = nodes[(size_t)b];
        if (na.links >= MAX_RING_LINKS || nb.links >= MAX_RING_LINKS) return false;
        auto px = line_pixels(na.x, na.y, nb.x, nb.y);
        for (auto [x, y] : px) {
            for (size_t k = 0; k < nodes.size(); k++) {
                if ((int)k == a || (int)k == b) continue;
                if (cheb(x, y, nodes[k].x, nodes[k].y) < 4) return false;
            }
            // The line's ring pixels must be free, or two links would share one.
            bool ring = cheb(x, y, na.x, na.y) == 2 || cheb(x, y, nb.x, nb.y) == 2;
            if (ring && !ColorIsEqual(get(img, x, y), BACKGROUND)) return false;
            // Beyond the rings, do not run along another link's ring pixel either.
        }
        Color c = link_color(colors++);
        for (auto [x, y] : px)
            if (cheb(x, y, na.x, na.y) >= 1 && cheb(x, y, nb.x, nb.y) >= 1) put(img, x, y, c);
        na.links++;
        nb.links++;
        return true;
    }

    static bool ColorIsEqual(Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b; }

    void finish()
    {
        for (auto &n : nodes) put(img, n.x, n.y, NODE);
    }
};

// Relative neighbourhood: a-b is kept when no third node is closer to both.
static std::vector<MapLink> candidate_links(const std::vector<MapNode> &nodes, float slack)
{
    std::vector<MapLink> out;
    for (size_t a = 0; a < nodes.size(); a++)
        for (size_t b = a + 1; b < nodes.size(); b++) {
            float d = world_dist(nodes[a], nodes[b]);
            bool keep = true;
            for (size_t c = 0; c < nodes.size() && keep; c++) {
                if (c == a || c == b) continue;
                if (std::max(world_dist(nodes[a], nodes[c]), world_dist(nodes[b], nodes[c])) < d * slack) keep = false;
            }
            if (keep) out.push_back({ (int)a, (int)b, d });
        }
    std::sort(out.begin(), out.end(), [](const MapLink &p, const MapLink &q) {
        return p.len != q.len ? p.len < q.len : (p.a != q.a ? p.a < q.a : p.b < q.b);
    });
    return out;
}

static int find_root(std::vector<int> &parent, int i)
{
    while (parent[(size_t)i] != i) i = parent[(size_t)i] = parent[(size_t)parent[(size_t)i]];
    return i;
}

// Node spots: a two-armed spiral of dart throws with a minimum spacing.
static std::vector<MapNode> galaxy_nodes()
{
    std::vector<MapNode> nodes;
    const float min_gap = 430.0f;
    for (uint32_t t = 0; t < 40000 && nodes.size() < 104; t++) {
        float u = hash01(t, 1, 777), v = hash01(t, 2, 777);
        float wx = 260.0f + u * (5120.0f - 520.0f), wy = 260.0f + v * (4096.0f - 520.0f);
        // Favour the spiral arms: distance to the nearest arm sets the odds.
        float cx = wx - 2560.0f, cy = (wy - 2048.0f) * 1.25f;
        float r = sqrtf(cx * cx + cy * cy), ang = atan2f(cy, cx);
        float arm = fabsf(sinf(ang - r / 900.0f));
        float keep = 0.25f + 0.75f * (1.0f - arm);
        if (r < 500.0f) keep = 0.9f;
        if (hash01(t, 3, 777) > keep) continue;
        MapNode n = { (int)(wx / UNIT_X), (int)(wy / UNIT_Y), 0 };
        bool ok = true;
        for (auto &m : nodes) if (world_dist(n, m) < min_gap) { ok = false; break; }
        if (ok) nodes.push_back(n);
    }
    return nodes;
}

Image make_galaxy_map()
{
    MapBuilder mb;
    mb.img = new_canvas(MAP_W, MAP_H, BACKGROUND);
    mb.nodes = galaxy_nodes();
    std::vector<int> parent(mb.nodes.size());
    for (size_t i = 0; i < parent.size(); i++) parent[i] = (int)i;
    // First a spanning tree, shortest links first, then loops.
    auto links = candidate_links(mb.nodes, 1.0f);
    std::vector<MapLink> extra;
    for (auto &l : links) {
        int ra = find_root(parent, l.a), rb = find_root(parent, l.b);
        if (ra == rb) { extra.push_back(l); continue; }
        if (mb.try_link(l.a, l.b)) parent[(size_t)ra] = rb;
    }
    for (auto &l : extra) mb.try_link(l.a, l.b);
    // Loops from the looser (Gabriel-like) set give the map its crossroads.
    for (auto &l : candidate_links(mb.nodes, 0.85f)) {
        if (l.len > 1150.0f) continue;
        bool had = false;
        for (auto &m : links) if (m.a == l.a && m.b == l.b) had = true;
        if (!had && hash01((uint32_t)l.a, (uint32_t)l.b, 99) < 0.45f) mb.try_link(l.a, l.b);
    }
    // Nodes the tree could not reach are dropped.
    int root = find_root(parent, 0), reached = 0;
    for (size_t i = 0; i < mb.nodes.size(); i++) {
        if (find_root(parent, (int)i) == root) reached++;
        else { fprintf(stderr, "art: map node %zu unreachable\n", i); exit(1); }
    }
    mb.finish();
    return mb.img;
}

// Tutorial: a serpentine path walked in scan order; each node sits lower than
// the one before, so its number in the scan is its place on the path.
Image make_tutorial_map()
{
    static const int path[19][2] = {
        { 22, 14 },  { 48, 17 },  { 74, 20 },  { 100, 23 }, { 126, 26 }, { 152, 29 }, { 170, 48 },
        { 144, 66 }, { 118, 69 }, { 92, 72 },  { 66, 75 },  { 40, 78 },  { 20, 98 },  { 44, 118 },
        { 70, 121 }, { 96, 124 }, { 122, 127 }, { 148, 130 }, { 168, 150 },
    };
    MapBuilder mb;
    mb.img = new_canvas(MAP_W, MAP_H, BACKGROUND);
    for (auto &p : path) mb.nodes.push_back({ p[0], p[1], 0 });
    for (int i = 0; i + 1 < 19; i++)
        if (!mb.try_link(i, i + 1)) { fprintf(stderr, "art: tutorial link %d refused\n", i); exit(1); }
    mb.finish();
    return mb.img;
}
