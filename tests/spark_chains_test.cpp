// spark_chains_test.cpp -- laying, moving, retiring and running out of spark chains.
#include <gtest/gtest.h>

#include <math.h>

#include "galaxy/random.h"
#include "menu_support.h"
#include "menus/menu.h"
#include "shell/game_state.h"

namespace {

const Color GLOW = { 209, 140, 71, 255 };

// The 480 by 480 box of a menu at (100, 100), as menus pass it.
const Vector2 BOX[CHAIN_CORNERS] = {
    { 100.0f, 100.0f }, { 580.0f, 100.0f }, { 580.0f, 580.0f }, { 100.0f, 580.0f }, { 0.0f, 0.0f }, { 0.0f, 0.0f },
};

int active_chains()
{
    int n = 0;
    for (const Chain &c : chains) n += c.active;
    return n;
}

} // namespace

class SparkChains : public ::testing::Test {
protected:
    void SetUp() override
    {
        seed_random(7);
        clear_chains();
    }
};

TEST_F(SparkChains, PointsAreEvenlySpacedWithBothCornersSharedBySides)
{
    lay_chains(4, BOX, GLOW);
    ASSERT_EQ(active_chains(), 4);
    for (int side = 0; side < 4; side++) {
        SCOPED_TRACE(side);
        Vector2 a = BOX[side], b = BOX[(side + 1) % 4];
        const Chain &c = chains[side];
        for (int k = 0; k < CHAIN_POINTS; k++) {
            EXPECT_FLOAT_EQ(c.points[k].pos.x, a.x + (b.x - a.x) * k / 32.0f);
            EXPECT_FLOAT_EQ(c.points[k].pos.y, a.y + (b.y - a.y) * k / 32.0f);
            EXPECT_EQ(c.points[k].alpha, 1.0f);
            EXPECT_EQ(c.points[k].speed, 2.0f);
            EXPECT_EQ(c.points[k].jitter, 25.0f);
            EXPECT_GE(c.points[k].fade, 0.01f);
            EXPECT_LT(c.points[k].fade, 0.015f);
            EXPECT_EQ(c.points[k].color.r, GLOW.r);
        }
        // Each side ends exactly where the next one starts; the last closes on corner 0.
        const Chain &next = chains[(side + 1) % 4];
        EXPECT_EQ(c.points[32].pos.x, next.points[0].pos.x);
        EXPECT_EQ(c.points[32].pos.y, next.points[0].pos.y);
    }
}

TEST_F(SparkChains, PointsHeadAwayFromTheScreenCentre)
{
    struct Case { float x, y; float heading; };
    const Case cases[] = {
        { 640.0f, 512.0f,  90.0f },   // atan2(0, 0) is 0: the centre itself moves right
        { 900.0f, 512.0f,  90.0f },
        { 640.0f, 100.0f,   0.0f },
        { 640.0f, 900.0f, 180.0f },
        { 100.0f, 512.0f, 270.0f },
        { 540.0f, 412.0f, 315.0f },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heading);
        clear_chains();
        const Vector2 one[CHAIN_CORNERS] = { { c.x, c.y } };
        lay_chains(1, one, GLOW);   // a single corner: all 33 points on one spot
        const ChainPoint &p = chains[0].points[17];
        EXPECT_EQ(p.pos.x, c.x);
        EXPECT_EQ(p.pos.y, c.y);
        EXPECT_NEAR(p.heading, c.heading, 1e-3);
        EXPECT_NEAR(p.vel.x, 2.0f * sinf(c.heading * DEG2RAD), 1e-5);
        EXPECT_NEAR(p.vel.y, -2.0f * cosf(c.heading * DEG2RAD), 1e-5);
    }
}

TEST_F(SparkChains, FullTableLaysWhatFitsAndLogsEachCall)
{
    fresh_log();
    reset_shell_state();
    fresh_menus();
    for (int c = 0; c < 30; c++) chains[c].active = 1;
    lay_menu_chains(MENU_UPGRADE);
    EXPECT_EQ(active_chains(), 32);
    EXPECT_EQ(log_text(), "no free chains\nno free chains\n");
    // The first call got both free chains: the top and the right side of the box.
    EXPECT_EQ(chains[30].points[0].pos.x, 100.0f);
    EXPECT_EQ(chains[30].points[32].pos.x, 580.0f);
    EXPECT_EQ(chains[31].points[32].pos.y, 580.0f);
    EXPECT_EQ(chains[31].points[0].color.g, 140);
}

TEST_F(SparkChains, ChainsDriftFadeAndRetire)
{
    lay_chains(4, BOX, GLOW);
    Vector2 corner = chains[0].points[0].pos;
    Vector2 vel = chains[0].points[0].vel;
    update_chains();
    EXPECT_FLOAT_EQ(chains[0].points[0].pos.x, corner.x + vel.x);
    EXPECT_FLOAT_EQ(chains[0].points[0].pos.y, corner.y + vel.y);

    int ticks = 1;
    while (ticks < 66) { update_chains(); ticks++; }
    EXPECT_EQ(active_chains(), 4);   // the fastest fade lasts 67 ticks
    while (active_chains() > 0 && ticks < 200) { update_chains(); ticks++; }
    EXPECT_LE(ticks, 101);
    EXPECT_EQ(chains[0].points[5].alpha, 0.0f);
    EXPECT_EQ(chains[0].points[5].fade, 0.0f);
}

TEST_F(SparkChains, OnePointStillShowingKeepsItsChainAndItsFadedNeighboursMoving)
{
    lay_chains(1, BOX, GLOW);
    for (ChainPoint &p : chains[0].points) p.fade = 1.0f;
    chains[0].points[20].fade = 0.01f;
    update_chains();
    EXPECT_EQ(chains[0].active, 1);
    Vector2 before = chains[0].points[3].pos;
    update_chains();
    EXPECT_NE(chains[0].points[3].pos.x, before.x);   // faded, still drifting
}

TEST_F(SparkChains, OutlineOfMoreThanSixCornersIsRefused)
{
    fresh_log();
    lay_chains(7, BOX, GLOW);
    lay_chains(0, BOX, GLOW);
    EXPECT_EQ(active_chains(), 0);
    EXPECT_EQ(log_text(), "Count OOB in call to lay_chains. Count = 7\nCount OOB in call to lay_chains. Count = 0\n");
}

TEST_F(SparkChains, ClearFreesEveryChain)
{
    lay_chains(4, BOX, GLOW);
    lay_chains(4, BOX, GLOW);
    clear_chains();
    EXPECT_EQ(active_chains(), 0);
    EXPECT_EQ(chains[0].points[0].alpha, 0.0f);
}
