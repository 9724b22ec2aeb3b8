// generation_scan_test.cpp -- turning a map picture into nodes, links and planets.
#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>

#include "galaxy/random.h"
#include "galaxy/world.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "log_reader.h"

namespace {

// The pixel colour that scan_map() turns into a node; it must match exactly the one used in the
// map pictures.
const Color NODE_PX = { 255, 72, 0, 255 };
const Color BACK_PX = { 108, 94, 181, 255 };

// Gives a distinct colour for each i from 0 to 7: 0 is (20, 200, 0) and 6 is (200, 200, 60). From
// 8 on the red value passes 255 and wraps. Green 200 keeps them all apart from the node and
// background colours.
Color link_colour(int i)
{
    return Color{ (unsigned char)(20 + 30 * i), 200, (unsigned char)(10 * i), 255 };
}

// A background picture that frees itself.
struct Picture {
    // The destructor frees these pixels, so a Picture must not be copied: both copies would free
    // the same buffer.
    Image image;
    Picture(int w, int h) : image(GenImageColor(w, h, BACK_PX)) {}
    ~Picture() { UnloadImage(image); }
    void put(int x, int y, Color c) { ImageDrawPixel(&image, x, y, c); }
};

int existing_nodes()
{
    // The sum is a count only because exists holds 0 or 1.
    int n = 0;
    for (const Node &node : nodes) n += node.exists;
    return n;
}

class MapScan : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.log_level = 1;
        open_log();
        // Ships are global and find_free_node() takes them into account, so none may be left over
        // from another test.
        for (unsigned s = 0; s < MAX_SHIPS; s++) clear_ship(s);
        seed_random(7);
    }
    void TearDown() override { close_log(); }
};

}  // namespace

TEST_F(MapScan, SingleNodeHasNoLinks)
{
    Picture p(9, 9);
    p.put(4, 4, NODE_PX);
    scan_map(p.image);
    ASSERT_EQ(existing_nodes(), 1);
    // A pixel's column times 27 and row times 21.5 give the world position, here 108 and 86.
    EXPECT_FLOAT_EQ(nodes[0].pos.x, 4 * 27.0f);
    EXPECT_FLOAT_EQ(nodes[0].pos.y, 4 * 21.5f);
    for (int l : nodes[0].links) EXPECT_EQ(l, -1);
    EXPECT_EQ(log_text(), "");
}

TEST_F(MapScan, LineOfOneColourLinksBothEnds)
{
    Picture p(16, 7);
    p.put(3, 3, NODE_PX);
    p.put(12, 3, NODE_PX);
    // Links are read from the ring two pixels out from a node, here x 5 for the left node and x 10
    // for the right. Both carry the same colour, which is what joins them.
    for (int x = 4; x < 12; x++) p.put(x, 3, link_colour(0));
    scan_map(p.image);
    ASSERT_EQ(existing_nodes(), 2);
    EXPECT_EQ(nodes[0].links[0], 1);
    EXPECT_EQ(nodes[1].links[0], 0);
    for (int l = 1; l < MAX_LINKS; l++) {
        EXPECT_EQ(nodes[0].links[l], -1);
        EXPECT_EQ(nodes[1].links[l], -1);
    }
}

TEST_F(MapScan, ColourInThreeRingsLinksToTheHighestOtherNode)
{
    Picture p(30, 7);
    for (int i = 0; i < 3; i++) {
        p.put(3 + 9 * i, 3, NODE_PX);
        p.put(5 + 9 * i, 3, link_colour(1));   // right-hand ring pixel of each
    }
    scan_map(p.image);
    ASSERT_EQ(existing_nodes(), 3);
    // Nodes 0 and 1 both pick node 2, the highest that shares the colour. Node 2 cannot link to
    // itself and takes 1, so node 0 gets no link back.
    EXPECT_EQ(nodes[0].links[0], 2);
    EXPECT_EQ(nodes[1].links[0], 2);
    EXPECT_EQ(nodes[2].links[0], 1);
}

TEST_F(MapScan, ProbesOutsideThePictureTakeSlotsButLinkNothing)
{
    // The node sits one pixel from the left edge: its top-left probe is outside,
    // its right-hand probe carries a link, and the four left-hand probes are outside.
    Picture p(20, 9);
    p.put(1, 4, NODE_PX);
    p.put(3, 4, link_colour(2));
    p.put(12, 4, NODE_PX);
    p.put(10, 4, link_colour(2));
    scan_map(p.image);
    ASSERT_EQ(existing_nodes(), 2);
    // In probe order, the top-left probe takes slot 0 with -1, the coloured pixel on the right
    // takes slot 1, and the four left-hand probes fill slots 2 to 5. Filling the sixth slot is
    // enough for the log line, even without a seventh link.
    const int32_t expected[MAX_LINKS] = { -1, 1, -1, -1, -1, -1 };
    for (int l = 0; l < MAX_LINKS; l++) EXPECT_EQ(nodes[0].links[l], expected[l]) << l;
    EXPECT_EQ(nodes[1].links[0], 0);
    EXPECT_EQ(log_text(), "Too many links at map 1, 4\n");
}

TEST_F(MapScan, CornerNodeOfATinyPictureIsSafe)
{
    Picture p(1, 1);
    p.put(0, 0, NODE_PX);
    scan_map(p.image);
    ASSERT_EQ(existing_nodes(), 1);
    for (int l : nodes[0].links) EXPECT_EQ(l, -1);
}

TEST_F(MapScan, SixRingColoursKeepTheSixthAndDropTheRest)
{
    // Seven colours around node 0, in probe order; each also sits in the ring of a partner node.
    const int ring[7][2] = { { -2, -2 }, { -1, -2 }, { 0, -2 }, { 1, -2 }, { 2, -2 }, { 2, -1 }, { 2, 0 } };
    Picture p(60, 40);
    p.put(10, 10, NODE_PX);
    for (int k = 0; k < 7; k++) {
        p.put(10 + ring[k][0], 10 + ring[k][1], link_colour(k));
        // The partners stand on row 30 from left to right, so they become nodes 1 to 7 and colour
        // k leads to node k + 1.
        p.put(20 + 5 * k, 30, NODE_PX);
        p.put(22 + 5 * k, 30, link_colour(k));
    }
    scan_map(p.image);
    ASSERT_EQ(existing_nodes(), 8);
    for (int k = 0; k < MAX_LINKS; k++) EXPECT_EQ(nodes[0].links[k], k + 1) << k;
    EXPECT_EQ(nodes[6].links[0], 0);    // the sixth colour still links
    EXPECT_EQ(nodes[7].links[0], -1);   // the seventh was never read
    EXPECT_EQ(log_text(), "Too many links at map 10, 10\n");
}

TEST_F(MapScan, MoreThan128NodePixelsStopAtTheTableSize)
{
    // 12 by 11 nodes three pixels apart, their rings inside the picture: no node lies in another's ring.
    Picture p(38, 35);
    // This makes 132 node pixels, four more than the table holds.
    for (int y = 0; y < 11; y++)
        for (int x = 0; x < 12; x++) p.put(2 + 3 * x, 2 + 3 * y, NODE_PX);
    scan_map(p.image);
    EXPECT_EQ(existing_nodes(), MAX_NODES);
    // Node 127 is the 128th in scan order: row 10, column 7.
    EXPECT_FLOAT_EQ(nodes[127].pos.x, (2 + 3 * 7) * 27.0f);
    EXPECT_FLOAT_EQ(nodes[127].pos.y, (2 + 3 * 10) * 21.5f);
    for (const Node &n : nodes)
        for (int l : n.links) EXPECT_EQ(l, -1);
    // The pixel named is the 129th, row 10 and column 8: x is 2 + 3 * 8 and y is 2 + 3 * 10. The
    // scan ends there, so the other three surplus pixels add no lines.
    EXPECT_EQ(log_text(), "Too many nodes at map 26, 32\n");
}

TEST_F(MapScan, PlanetNamesRunOnFromARandomStartAndWrap)
{
    Picture p(38, 35);
    for (int y = 0; y < 11; y++)
        for (int x = 0; x < 12; x++) p.put(2 + 3 * x, 2 + 3 * y, NODE_PX);
    for (uint64_t seed : { 3u, 11u, 12345u }) {
        seed_random(seed);
        // Repeats the draw that scan_map() makes for the first name, then seeds again so the scan
        // sees the same number. This works only while that draw is the scan's first use of the
        // generator.
        int32_t start = random_int(79);
        seed_random(seed);
        scan_map(p.image);
        for (int i = 0; i < MAX_NODES; i++)
            ASSERT_STREQ(nodes[i].name, planet_names[(start + i) % 80]) << "seed " << seed << " node " << i;
        // With a start of 70, node 9 gets the last of the 80 names and node 10 the first. There
        // are 128 nodes, so the wrap is reached from any start.
        int wrap = 80 - start;
        EXPECT_STREQ(nodes[wrap - 1].name, "POONTOPIA");
        EXPECT_STREQ(nodes[wrap].name, "AQUIUS");
    }
}

TEST_F(MapScan, EighteenPlanetsNeverOfferWhatTheyWant)
{
    Picture p(38, 35);
    for (int y = 0; y < 11; y++)
        for (int x = 0; x < 12; x++) p.put(2 + 3 * x, 2 + 3 * y, NODE_PX);
    for (uint64_t seed = 1; seed <= 20; seed++) {
        seed_random(seed);
        scan_map(p.image);
        int planets = 0;
        for (const Node &n : nodes) {
            if (n.kind != PLANET) {
                EXPECT_EQ(n.planet_sprite, 0);
                continue;
            }
            planets++;
            // The goods are rolled, so the rule is checked over twenty seeds rather than one.
            EXPECT_NE(n.offered_kind, n.wanted_kind);
            EXPECT_GE(n.planet_sprite, 1);
            EXPECT_LE(n.planet_sprite, 9);
            EXPECT_GE(n.units, 2);
            EXPECT_LE(n.units, 5);
            EXPECT_GE(n.market_timer, 30);
            EXPECT_LE(n.market_timer, 49);
            EXPECT_EQ(n.restock_timer, 6);
        }
        EXPECT_EQ(planets, 18) << "seed " << seed;
    }
}

TEST_F(MapScan, UnreadablePicturesLeaveAnEmptyGalaxy)
{
    Picture good(8, 8);
    good.put(3, 3, NODE_PX);
    std::vector<Image> bad;
    bad.push_back(Image{});                                   // never loaded
    // The altered copies share the pixels of good, which alone frees them; the vector holds plain
    // Image values and releases nothing.
    Image no_width = good.image; no_width.width = 0; bad.push_back(no_width);
    Image negative = good.image; negative.height = -5; bad.push_back(negative);
    Image compressed = good.image; compressed.format = PIXELFORMAT_COMPRESSED_DXT1_RGB; bad.push_back(compressed);
    Image nonsense = good.image; nonsense.format = 9999; bad.push_back(nonsense);
    for (const Image &image : bad) {
        scan_map(image);
        EXPECT_EQ(existing_nodes(), 0);
        for (const Node &n : nodes) EXPECT_STREQ(n.name, "DEADBEEF");
    }
    // Only the line for the never loaded image is looked for. The picture without a width still
    // has a height of 8, so it cannot produce this text.
    EXPECT_NE(log_text().find("Map picture unreadable: w = 0, h = 0\n"), std::string::npos);
}

TEST_F(MapScan, FreeNodeSkipsPlanetsObjectsThePlayerAndOptionallyShips)
{
    // Every node starts out existing and free, so nodes 0 to 3 are ruled out only by what is set
    // below.
    reset_nodes();
    for (Node &n : nodes) n.exists = 1;
    nodes[0].kind = PLANET;
    nodes[0].planet_sprite = 3;
    nodes[1].kind = PIMP_STATION;
    ships[0].active = 1;
    ships[0].node = 2;
    ships[7].active = 1;
    ships[7].node = 3;
    bool ship_node_offered = false;
    for (int i = 0; i < 400; i++) {
        int32_t any = find_free_node(false);
        EXPECT_GT(any, 1);
        EXPECT_NE(any, 2);
        ship_node_offered = ship_node_offered || any == 3;
        // With true, ships other than the player's block their nodes too, so node 3 is ruled out
        // along with 0, 1 and 2.
        EXPECT_GT(find_free_node(true), 3);
    }
    EXPECT_TRUE(ship_node_offered);
    // Nodes 0 to 3 are already blocked, so this leaves nothing to offer and the answer must be -1.
    for (int n = 4; n < MAX_NODES; n++) nodes[n].kind = WARP_COIL;
    EXPECT_EQ(find_free_node(true), -1);
}
