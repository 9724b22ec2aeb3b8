// random_test.cpp -- the generator's known answers and the geometry helpers.
//
// Expected values were worked out with an independent implementation of
// splitmix64 seeding and xoshiro256+ (Python, 64-bit masked arithmetic).
#include <gtest/gtest.h>

#include "galaxy/random.h"

TEST(Random, SplitmixSeedingFillsTheFourWords)
{
    seed_random(0);
    EXPECT_EQ(rng.s[0], 0xe220a8397b1dcdafull);
    EXPECT_EQ(rng.s[1], 0xa706dd2f4d197e6full);
    EXPECT_EQ(rng.s[2], 0x238275bc38fcbe91ull);
    EXPECT_EQ(rng.s[3], 0x2130748aaac80268ull);
}

TEST(Random, XoshiroStepsGiveKnownAnswers)
{
    seed_random(0);
    EXPECT_EQ(random_step(), 0x03511cc425e5d017ull);
    EXPECT_EQ(random_step(), 0x9396f26372016ea2ull);
    EXPECT_EQ(random_step(), 0xc3685b14e50d9b7cull);
}

TEST(Random, IntAndFloatScaleTheUnitValue)
{
    seed_random(12345);
    const int expected[5] = { 30, 93, 51, 57, 87 };
    for (int e : expected) EXPECT_EQ(random_int(100), e);
    seed_random(12345);
    EXPECT_FLOAT_EQ(random_float(10.0f), 3.0228405f);
    EXPECT_FLOAT_EQ(random_float(10.0f), 9.3947592f);
}

TEST(Random, EveryCallTakesExactlyOneStep)
{
    seed_random(7);
    EXPECT_EQ(random_int(1), 0);
    EXPECT_EQ(random_int(0), 0);
    random_float(3.0f);
    uint64_t fourth = random_step();
    seed_random(7);
    for (int i = 0; i < 3; i++) random_step();
    EXPECT_EQ(random_step(), fourth);
}

TEST(Random, NeverReturnsTheUpperBound)
{
    // The largest unit value below 1 times n rounds up to n in double precision.
    rng.s[0] = 0xFFFFFFFFFFFFFFFFull;
    rng.s[1] = 0; rng.s[2] = 0; rng.s[3] = 0;
    EXPECT_EQ(random_int(5120), 5119);
    rng.s[0] = 0xFFFFFFFFFFFFFFFFull;
    rng.s[1] = 0; rng.s[2] = 0; rng.s[3] = 0;
    EXPECT_EQ(random_int(0x7FFFFFFF), 0x7FFFFFFE);
    seed_random(99);
    for (int i = 0; i < 20000; i++) {
        int32_t v = random_int(5120);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5120);
    }
}

TEST(Geometry, HelpersGiveTheListedValues)
{
    EXPECT_FLOAT_EQ(remap(0.05f, 0.0f, 0.1f, 0.0f, 1.0f), 0.5f);
    EXPECT_TRUE(same_rgb(Color{ 255, 72, 0, 255 }, Color{ 255, 72, 0, 0 }));
    EXPECT_FALSE(same_rgb(Color{ 255, 72, 0, 255 }, Color{ 255, 73, 0, 255 }));
    EXPECT_EQ(int_distance(0, 0, 3, 4), 5);
    EXPECT_EQ(int_distance(0, 0, 1, 1), 1);
    Vector2 right = polar_offset(90.0f, 80.0f);
    EXPECT_NEAR(right.x, 80.0f, 1e-4);
    EXPECT_NEAR(right.y, 0.0f, 1e-4);
    Vector2 up = polar_offset(0.0f, 80.0f);
    EXPECT_NEAR(up.x, 0.0f, 1e-4);
    EXPECT_NEAR(up.y, -80.0f, 1e-4);
}

TEST(Geometry, SpriteRectUsesIntegerHalves)
{
    // w = 5 at x = 10: the sprite spans 8 .. 13 (a half of 2, not 2.5), and
    // touching edges do not collide.
    EXPECT_FALSE(sprite_hits_rect(10.0f, 10.0f, 0, 0, 8, 20, 5, 5));
    EXPECT_TRUE(sprite_hits_rect(10.0f, 10.0f, 0, 0, 9, 20, 5, 5));
    EXPECT_TRUE(sprite_hits_rect(10.0f, 10.0f, 12, 0, 1, 20, 5, 5));
    EXPECT_FALSE(sprite_hits_rect(10.0f, 10.0f, 13, 0, 1, 20, 5, 5));
}
