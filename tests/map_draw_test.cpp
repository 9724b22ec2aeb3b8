// map_draw_test.cpp -- the map's visibility rules, the banner fade and the per-tick galaxy animation.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string>

#include "galaxy/world.h"
#include "presentation/presentation.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "log_reader.h"

namespace {

// The smallest world: no nodes, no ships, no stars, camera at the world centre.
class MapDrawTest : public ::testing::Test {
protected:
    // Whatever animate_galaxy would advance is put at rest, such as equal real and shown money or
    // a finished move, so a test sees just the change it sets up itself.
    void SetUp() override
    {
        for (Node &n : nodes) n = Node{};
        for (Ship &s : ships) s = Ship{};
        // Stars are parked far outside the world, beyond the reach of a pulse ring, so a star
        // glows only where a test has placed it.
        for (auto &layer : stars)
            for (Star &star : layer) star = Star{ -9999.0f, -9999.0f, 0.5f, 0, 0.0f, 0.0f };
        reset_camera();
        camera.target = Vector2{ 2560.0f, 2048.0f };   // no parallax shift at the centre
        game.scanner_level = 0;
        game.savings = game.shown_savings = game.savings_roll = 0;
        game.money = game.shown_money = game.money_roll = 0;
        game.wanted_alpha = 0.0f;
        game.wanted_turns = 0;
        game.move_progress = 1.0f;
        game.slow_move = 0;
        game.fuzz_offline = 0;
    }
};

// Sets just these four fields and returns a reference, so the test can go on to set intel, spin or
// pulse values. The index is not checked and must lie within the node table.
Node &planet_at(int32_t i, float x, float y)
{
    nodes[i].exists = 1;
    nodes[i].pos = Vector2{ x, y };
    nodes[i].kind = PLANET;
    nodes[i].planet_sprite = 3;
    return nodes[i];
}

} // namespace

TEST_F(MapDrawTest, ScannerShowsCargoIconsWithinRangeOrWhileIntelIsFresh)
{
    ships[0].active = 1;
    ships[0].pos = Vector2{ 1000.0f, 1000.0f };
    // Nodes 1 and 2 stand one unit apart to pin the range limit: scanner level 1 shows icons at
    // 1279 but not at 1280, while level 2 shows both.
    planet_at(1, 1000.0f + 1279.0f, 1000.0f);
    planet_at(2, 1000.0f + 1280.0f, 1000.0f);
    Node &intel = planet_at(3, 1000.0f + 3000.0f, 1000.0f);
    // At 3000 units this node is out of scanner range, so its icons depend on intel_turns alone,
    // even at scanner level 0.
    intel.intel_turns = 4;
    nodes[4].exists = 1;                       // not a planet: never any icons
    nodes[4].pos = ships[0].pos;

    struct Case { int32_t scanner; bool near_1279, at_1280, far_with_intel, not_planet; };
    const Case cases[] = {
        { 0, false, false, true, false },
        { 1, true,  false, true, false },
        { 2, true,  true,  true, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scanner);
        game.scanner_level = c.scanner;
        EXPECT_EQ(cargo_icons_visible(1), c.near_1279);
        EXPECT_EQ(cargo_icons_visible(2), c.at_1280);
        EXPECT_EQ(cargo_icons_visible(3), c.far_with_intel);
        EXPECT_EQ(cargo_icons_visible(4), c.not_planet);
    }
    intel.intel_turns = 0;
    game.scanner_level = 0;
    EXPECT_FALSE(cargo_icons_visible(3)) << "intel run out: icons gone";
}

TEST_F(MapDrawTest, BannerFadesInOverTheFirstTenthAndOutOverTheLast)
{
    // The ramps are linear over a tenth of the progress: 0.05 / 0.1 gives 0.5 on the way in, and
    // (1 - 0.95) / 0.1 gives 0.5 on the way out.
    struct Case { float progress, fade; };
    const Case cases[] = {
        { 0.0f,  0.0f }, { 0.05f, 0.5f }, { 0.1f,  1.0f }, { 0.5f, 1.0f },
        { 0.9f,  1.0f }, { 0.95f, 0.5f }, { 1.0f,  0.0f },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.progress);
        game.banner_progress = c.progress;
        EXPECT_NEAR(banner_fade(), c.fade, 1e-5);
    }
}

TEST_F(MapDrawTest, AnimateGalaxyHandsMoneyDifferencesToTheCounters)
{
    game.savings = 1200;
    game.shown_savings = 200;
    game.money = 50;
    game.shown_money = 80;
    animate_galaxy();
    // A roll is the real value minus the shown one: 1200 - 200 = 1000, and 50 - 80 = -30, so a
    // loss rolls downwards.
    EXPECT_EQ(game.savings_roll, 1000);
    EXPECT_EQ(game.money_roll, -30);
    // Equal values leave the roll alone.
    game.money = game.shown_money;
    // The first call left -30 here, so it is cleared before the second one.
    game.money_roll = 0;
    animate_galaxy();
    EXPECT_EQ(game.money_roll, 0);
}

TEST_F(MapDrawTest, AnimateGalaxySpinsPlanetsAndOrbitsOnlyDockedShips)
{
    Node &p = planet_at(0, 500.0f, 500.0f);
    p.spin = 10.0f;
    nodes[1].exists = 1;                       // a plain node does not spin
    ships[0] = Ship{};
    ships[0].active = 1;
    ships[0].node = 0;
    ships[0].orbit_angle = 5.0f;
    ships[1].active = 1;
    ships[1].node = -1;                        // in transit
    ships[1].orbit_angle = 5.0f;
    ships[2].active = 0;                       // free slot
    ships[2].node = 0;
    ships[2].orbit_angle = 5.0f;
    // Ten ticks add up to steps large enough to check: the planet turns 0.1 a tick (10 to 11) and
    // the docked ship orbits 0.4 a tick (5 to 9). The tolerances absorb float rounding.
    for (int tick = 0; tick < 10; tick++) animate_galaxy();
    EXPECT_NEAR(p.spin, 11.0f, 1e-4);
    EXPECT_EQ(nodes[1].spin, 0.0f);
    EXPECT_NEAR(ships[0].orbit_angle, 9.0f, 1e-4);
    EXPECT_EQ(ships[1].orbit_angle, 5.0f);
    EXPECT_EQ(ships[2].orbit_angle, 5.0f);
}

TEST_F(MapDrawTest, MoveProgressStepsToOneQuicklyOrSlowly)
{
    // Forty steps of 0.025 stored as f32 leave 0.9999996, so an ordinary move
    // needs a 41st tick; a slow one takes 286.
    struct Case { int32_t slow; int ticks; };
    // The slow count fits a step of about 0.0035: 285 steps reach 0.9975 and the 286th passes 1.
    const Case cases[] = { { 0, 41 }, { 1, 286 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slow);
        game.slow_move = c.slow;
        game.move_progress = 0.0f;
        int ticks = 0;
        // The cap of 1000 turns stalled progress into a wrong count instead of an endless loop.
        while (game.move_progress < 1.0f && ticks < 1000) { animate_galaxy(); ticks++; }
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST_F(MapDrawTest, WantedSignRisesWhileWantedFallsAfterAndStaysOffUntilStarted)
{
    game.wanted_alpha = 0.0f;
    game.wanted_turns = 16;
    animate_galaxy();
    EXPECT_EQ(game.wanted_alpha, 0.0f) << "only a started sign changes";

    // Any start above zero will do; from here the sign climbs by itself while wanted_turns is set.
    game.wanted_alpha = 0.002f;
    for (int tick = 0; tick < 150; tick++) animate_galaxy();
    // The exact comparison works because the rise stops at 1 however many of the 150 ticks are
    // left over.
    EXPECT_EQ(game.wanted_alpha, 1.0f);
    game.wanted_turns = 0;
    // The fall is 0.01 a tick, so 50 ticks take the sign from 1 to 0.5. A further 100 would pass
    // zero, and the two bounds below check that it stops there.
    for (int tick = 0; tick < 50; tick++) animate_galaxy();
    EXPECT_NEAR(game.wanted_alpha, 0.5f, 1e-3);
    for (int tick = 0; tick < 100; tick++) animate_galaxy();
    EXPECT_LE(game.wanted_alpha, 0.001f);
    EXPECT_GE(game.wanted_alpha, 0.0f);
}

TEST_F(MapDrawTest, PulseRingGrowsWrapsAndTakesTheFuzzOffline)
{
    Node &n = planet_at(5, 2000.0f, 2000.0f);
    n.pulse_turns = 3;
    n.pulse_radius = 100.0f;
    // The ring grows by 14 a tick, from 100 to 114, and a pulsing node switches fuzz_offline on in
    // the same tick.
    animate_galaxy();
    EXPECT_EQ(n.pulse_radius, 114.0f);
    EXPECT_EQ(game.fuzz_offline, 1);
    // One more step would give 5004, which is past the limit, so the ring starts again at 10 and
    // not at the remainder.
    n.pulse_radius = 4990.0f;
    animate_galaxy();
    EXPECT_EQ(n.pulse_radius, 10.0f);
    // With no pulsing node left, fuzz_offline is cleared and the radius stays where it was.
    n.pulse_turns = 0;
    animate_galaxy();
    EXPECT_EQ(game.fuzz_offline, 0);
    EXPECT_EQ(n.pulse_radius, 10.0f);
}

TEST_F(MapDrawTest, StarsNearThePulseRingFlareAndFadeOverAbout130Ticks)
{
    Node &n = planet_at(5, 2000.0f, 2000.0f);
    n.pulse_turns = 1;
    n.pulse_radius = 86.0f;                    // 100 after this tick's growth
    // Layer 3 has no parallax; layer 0 is shifted by 0.8 of the camera's offset.
    Star &on_ring = stars[3][0];
    // The star lies 100 to the right of the node, exactly on the ring once this tick has grown it
    // from 86 to 100.
    on_ring = Star{ 2100.0f, 2000.0f, 0.5f, 0, 0.0f, 0.0f };
    Star &edge_in = stars[3][1];
    edge_in = Star{ 2000.0f, 2114.0f, 0.5f, 0, 0.0f, 0.0f };   // 14 from the ring
    Star &edge_out = stars[3][2];
    edge_out = Star{ 2000.0f, 2115.0f, 0.5f, 0, 0.0f, 0.3f };  // 15 from the ring: only fades
    Star &shifted = stars[0][0];
    camera.target = Vector2{ 2560.0f - 50.0f, 2048.0f };       // layer 0 is shown 40 to the left
    // Stored 40 further right to cancel the layer's shift, so it is shown 100 from the node. It
    // would miss the ring if the test of distance used the stored position.
    shifted = Star{ 2100.0f + 40.0f, 2000.0f, 0.5f, 0, 0.0f, 0.0f };
    Star &beyond_count = stars[3][1279];                       // layer 3 draws only 384 stars
    // It shares on_ring's position, so its index alone keeps it dark.
    beyond_count = Star{ 2100.0f, 2000.0f, 0.5f, 0, 0.0f, 0.0f };

    animate_galaxy();
    // A star near the ring is set to 1 and then fades by 0.0075 within the same tick, which leaves
    // 0.9925. The star just outside fades from 0.3 to 0.2925.
    EXPECT_FLOAT_EQ(on_ring.glow, 0.9925f);
    EXPECT_FLOAT_EQ(edge_in.glow, 0.9925f);
    EXPECT_FLOAT_EQ(edge_out.glow, 0.2925f);
    EXPECT_FLOAT_EQ(shifted.glow, 0.9925f);
    EXPECT_EQ(beyond_count.glow, 0.0f);

    n.pulse_turns = 0;
    int ticks = 0;
    // The glow still to lose is 0.9925, and 0.9925 / 0.0075 is about 132.3, so the 133rd tick
    // brings it to zero.
    while (on_ring.glow > 0.0f && ticks < 1000) { animate_galaxy(); ticks++; }
    EXPECT_EQ(ticks, 133);
}

TEST_F(MapDrawTest, DrawingRefusesShipsAndNodesOutsideTheTables)
{
    game.log_level = 1;
    open_log();
    // The first argument is the node and the second the ship. This fixture opens no window, so the
    // calls have to return at the range check, before they draw anything.
    draw_ship(0, 32, 0.0f, 0.0f);
    draw_ship(128, 0, 0.0f, 0.0f);
    draw_ship(-2, 0, 0.0f, 0.0f);
    draw_node_name(128);
    EXPECT_EQ(log_text(), "Ship OOB in call to draw_ship. Ship = 32\n"
                          "Node OOB in call to draw_ship. Node = 128\n"
                          "Node OOB in call to draw_ship. Node = -2\n"
                          "what OOB in call to draw_node_name. What = 128\n");
    close_log();
    game.log_file = nullptr;
}
