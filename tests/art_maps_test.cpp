// art_maps_test.cpp -- the two map pictures read back into the graphs the game plays on.
//
// NOTES: the graphs come from the game's own scan_map. The ring-level checks
// (each link colour in exactly two rings, at most five ring pixels a node) need
// more than the scan keeps, so a small reader of the picture format does those.
#include <gtest/gtest.h>

#include <math.h>     // Required for: sqrtf, fminf

#include "galaxy/random.h"
#include "galaxy/world.h"
#include "raylib.h"

namespace {

const Color MAP_NODE_COLOR = { 255, 72, 0, 255 };
const Color MAP_BACKGROUND = { 108, 94, 181, 255 };
const int RING[16][2] = {
    { -2, -2 }, { -1, -2 }, { 0, -2 }, { 1, -2 }, { 2, -2 }, { 2, -1 }, { 2, 0 }, { 2, 1 },
    { 2, 2 },   { 1, 2 },   { 0, 2 },  { -1, 2 }, { -2, 2 }, { -2, 1 }, { -2, 0 }, { -2, -1 },
};

bool rgb_equal(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct ScannedNode {
    int x, y;
    int ring_count;        // non-background ring pixels, every one takes a link slot
    Color ring[16];
    int links[16];         // other node whose ring shares the colour; -1 none
    int matches[16];       // how many other rings hold that colour
};

struct ScannedMap {
    int width = 0, height = 0;
    int count = 0;
    ScannedNode nodes[256];
};

Color probe(const Image &img, int x, int y)
{
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return Color{ 0, 0, 0, 0 };
    return GetImageColor(img, x, y);
}

ScannedMap scan(const char *file)
{
    ScannedMap map;
    Image img = LoadImage(file);
    map.width = img.width;
    map.height = img.height;
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            if (!rgb_equal(GetImageColor(img, x, y), MAP_NODE_COLOR) || map.count >= 256) continue;
            ScannedNode &n = map.nodes[map.count++];
            n = ScannedNode{ x, y, 0, {}, {}, {} };
            for (const auto &d : RING) {
                Color c = probe(img, x + d[0], y + d[1]);
                if (!rgb_equal(c, MAP_BACKGROUND)) n.ring[n.ring_count++] = c;
            }
        }
    for (int i = 0; i < map.count; i++)
        for (int k = 0; k < map.nodes[i].ring_count; k++) {
            ScannedNode &n = map.nodes[i];
            n.links[k] = -1;
            n.matches[k] = 0;
            for (int j = 0; j < map.count; j++) {
                if (j == i) continue;
                bool hit = false;
                for (int m = 0; m < map.nodes[j].ring_count; m++) hit |= rgb_equal(map.nodes[j].ring[m], n.ring[k]);
                if (hit) { n.links[k] = j; n.matches[k]++; }
            }
        }
    UnloadImage(img);
    return map;
}

bool linked(const ScannedMap &map, int a, int b)
{
    for (int k = 0; k < map.nodes[a].ring_count; k++)
        if (map.nodes[a].links[k] == b) return true;
    return false;
}

int reachable_from_zero(const ScannedMap &map)
{
    bool seen[256] = {};
    int queue[256], head = 0, tail = 0;
    seen[0] = true;
    queue[tail++] = 0;
    while (head < tail) {
        int i = queue[head++];
        for (int k = 0; k < map.nodes[i].ring_count; k++) {
            int j = map.nodes[i].links[k];
            if (j >= 0 && !seen[j]) { seen[j] = true; queue[tail++] = j; }
        }
    }
    return tail;
}

// Every ring colour must be one link touching exactly the two rings it joins:
// a colour in a third ring would mean a link running through another node.
void expect_clean_links(const ScannedMap &map)
{
    for (int i = 0; i < map.count; i++) {
        const ScannedNode &n = map.nodes[i];
        EXPECT_LE(n.ring_count, 5) << "node " << i << " would log Too many links";
        for (int k = 0; k < n.ring_count; k++) {
            EXPECT_EQ(n.matches[k], 1) << "node " << i << " ring colour " << k;
            for (int m = 0; m < k; m++) EXPECT_FALSE(rgb_equal(n.ring[m], n.ring[k])) << "node " << i << " repeats a colour";
            if (n.links[k] >= 0) {
                EXPECT_TRUE(linked(map, n.links[k], i)) << i << " -> " << n.links[k] << " one-way";
            }
        }
    }
}

float world_distance(const ScannedNode &a, const ScannedNode &b)
{
    float dx = (a.x - b.x) * 27.0f, dy = (a.y - b.y) * 21.5f;
    return sqrtf(dx * dx + dy * dy);
}

// The game's scan of a picture: the node count, and the node table filled.
int game_scan(const char *file)
{
    Image img = LoadImage(file);
    seed_random(3);
    scan_map(img);
    UnloadImage(img);
    int count = 0;
    for (const Node &n : nodes) count += n.exists;
    return count;
}

bool game_linked(int a, int b)
{
    for (int32_t j : nodes[a].links)
        if (j == b) return true;
    return false;
}

int game_reachable_from_zero()
{
    bool seen[MAX_NODES] = {};
    int queue[MAX_NODES], head = 0, tail = 0;
    seen[0] = true;
    queue[tail++] = 0;
    while (head < tail)
        for (int32_t j : nodes[queue[head++]].links)
            if (j >= 0 && !seen[j]) { seen[j] = true; queue[tail++] = j; }
    return tail;
}

void expect_symmetric_links(int count)
{
    for (int i = 0; i < count; i++) {
        EXPECT_TRUE(nodes[i].exists) << "nodes are numbered from 0 without gaps: " << i;
        for (int32_t j : nodes[i].links) {
            if (j < 0) continue;
            EXPECT_NE(j, i);
            EXPECT_TRUE(game_linked(j, i)) << i << " -> " << j << " one-way";
        }
    }
}

}  // namespace

TEST(MapPictures, GalaxyMapScansToOneConnectedGalaxyOfSixtyToOneTwentyEightNodes)
{
    int count = game_scan("gfx/map_1.png");
    EXPECT_GE(count, 60);
    EXPECT_LE(count, 128);
    expect_symmetric_links(count);
    EXPECT_EQ(game_reachable_from_zero(), count);
}

TEST(MapPictures, EveryRingColourIsOneLinkBetweenExactlyTwoNodes)
{
    for (const char *file : { "gfx/map_1.png", "gfx/map_2.png" }) {
        ScannedMap map = scan(file);
        EXPECT_EQ(map.width, 190) << file;
        EXPECT_EQ(map.height, 190) << file;
        SCOPED_TRACE(file);
        expect_clean_links(map);
        EXPECT_EQ(reachable_from_zero(map), map.count);
    }
}

TEST(MapPictures, GalaxyMapNodesStayFarEnoughApartForNamesAndOrbits)
{
    ScannedMap map = scan("gfx/map_1.png");
    float nearest = 1e9f;
    for (int i = 0; i < map.count; i++)
        for (int j = i + 1; j < map.count; j++) nearest = fminf(nearest, world_distance(map.nodes[i], map.nodes[j]));
    // Orbiting ships sit 80 units out and names run about 120 either side.
    EXPECT_GE(nearest, 400.0f);
    for (int i = 0; i < map.count; i++) {
        // A ring pixel off the picture would take a link slot and link nothing.
        EXPECT_GE(map.nodes[i].x, 2);
        EXPECT_GE(map.nodes[i].y, 2);
        EXPECT_LT(map.nodes[i].x, map.width - 2);
        EXPECT_LT(map.nodes[i].y, map.height - 2);
    }
}

TEST(MapPictures, TutorialMapWalksNodesZeroToEighteenInScanOrder)
{
    // Start 0, planets 2 and 3, patrol 6, stations 7 to 9, cargo gift 13,
    // the four patrol classes 14 to 17, farewell 18: one path, in that order.
    int count = game_scan("gfx/map_2.png");
    ASSERT_EQ(count, 19);
    expect_symmetric_links(count);
    for (int i = 0; i + 1 < count; i++) EXPECT_TRUE(game_linked(i, i + 1)) << "no link " << i << " - " << i + 1;
    for (int i = 0; i < count; i++)
        for (int j = i + 2; j < count; j++) EXPECT_FALSE(game_linked(i, j)) << "shortcut " << i << " - " << j;
    EXPECT_EQ(game_reachable_from_zero(), 19);
    ScannedMap map = scan("gfx/map_2.png");
    for (int i = 0; i < map.count; i++)
        for (int j = i + 1; j < map.count; j++) EXPECT_GE(world_distance(map.nodes[i], map.nodes[j]), 400.0f) << i << ", " << j;
}
