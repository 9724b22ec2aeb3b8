// render_test.cpp -- the actor draw order: its fill and its in-place quicksort.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/actor.h"
#include "galaxy/random.h"
#include "presentation/presentation.h"

namespace {

// Fills draw_order with the keys given, each paired with its own index, then
// sorts the range and checks keys ascend and every pair came through intact.
void expect_sorted_with_pairs_intact(const std::vector<int32_t> &keys, int32_t left, int32_t right)
{
    for (int32_t i = 0; i < DRAW_ORDER_SIZE; i++) draw_order[i] = DrawPair{ -1, -1 };
    for (size_t i = 0; i < keys.size(); i++) draw_order[i] = DrawPair{ keys[i], (int32_t)i };
    std::vector<DrawPair> before(draw_order, draw_order + DRAW_ORDER_SIZE);

    sort_draw_order(left, right);

    std::vector<int32_t> seen;
    for (int32_t i = left; i <= right; i++) {
        if (i > left) EXPECT_LE(draw_order[i - 1].key, draw_order[i].key) << "at " << i;
        int32_t actor = draw_order[i].actor;
        if (actor == -1) { EXPECT_EQ(draw_order[i].key, -1); continue; }
        ASSERT_GE(actor, 0);
        EXPECT_EQ(draw_order[i].key, keys[actor]) << "pair split at " << i;
        seen.push_back(actor);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end()) << "an actor doubled";
    for (int32_t i = 0; i < DRAW_ORDER_SIZE; i++)
        if (i < left || i > right) EXPECT_EQ(draw_order[i].actor, before[i].actor) << "outside the range";
}

} // namespace

TEST(SortDrawOrder, SortsByKeyWithPairsIntact)
{
    seed_random(99);
    std::vector<int32_t> random_keys, few_keys, descending, equal, sparse;
    for (int i = 0; i < DRAW_ORDER_SIZE; i++) {
        random_keys.push_back(random_int(4096) - 200);
        few_keys.push_back(random_int(3) * 100);
        descending.push_back(DRAW_ORDER_SIZE - i);
        equal.push_back(824);
        sparse.push_back(i % 7 == 0 ? 900 - i : -1);   // like a frame with few live actors
    }
    struct Case { const char *name; const std::vector<int32_t> *keys; int32_t left, right; };
    const std::vector<int32_t> two = { 5, 3 };
    const std::vector<int32_t> three = { 2, 9, 1 };
    const Case cases[] = {
        { "random",     &random_keys, 0, DRAW_ORDER_SIZE - 1 },
        { "few keys",   &few_keys,    0, DRAW_ORDER_SIZE - 1 },
        { "descending", &descending,  0, DRAW_ORDER_SIZE - 1 },
        { "all equal",  &equal,       0, DRAW_ORDER_SIZE - 1 },
        { "sparse",     &sparse,      0, DRAW_ORDER_SIZE - 1 },
        { "two",        &two,         0, 1 },
        { "three",      &three,       0, 2 },
        { "sub-range",  &random_keys, 100, 199 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expect_sorted_with_pairs_intact(*c.keys, c.left, c.right);
    }
}

// Ties are not kept in slot order: the quicksort's swaps decide them. The orders
// below were traced by hand through its steps; each frame refills the table and
// sorts it again, and must give the same order.
TEST(SortDrawOrder, EqualKeysComeOutInTheSameOrderEveryFrame)
{
    struct Case {
        const char *name;
        std::vector<int32_t> keys;       // by slot; -1 an empty slot
        std::vector<int32_t> expected;   // actors in sorted order; -1 an empty slot
    };
    const Case cases[] = {
        { "three ties of 7, two of 3", { 7, 3, 7, 3, 7, 5 }, { 3, 1, 5, 0, 4, 2 } },
        { "empty slots and three ties of 4", { -1, 4, -1, 4, 2, -1, 4 }, { -1, -1, -1, 4, 1, 6, 3 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t right = (int32_t)c.keys.size() - 1;
        for (int frame = 0; frame < 3; frame++) {
            for (int32_t i = 0; i < DRAW_ORDER_SIZE; i++) draw_order[i] = DrawPair{ -1, -1 };
            for (int32_t i = 0; i <= right; i++) draw_order[i] = DrawPair{ c.keys[i], c.keys[i] == -1 ? -1 : i };
            sort_draw_order(0, right);
            std::vector<int32_t> got;
            for (int32_t i = 0; i <= right; i++) got.push_back(draw_order[i].actor);
            EXPECT_EQ(got, c.expected) << "frame " << frame;
        }
    }

    // A whole table, as the game sorts it every frame: the same order twice.
    std::vector<int32_t> keys;
    for (int i = 0; i < 40; i++) keys.push_back(i % 3 == 0 ? 500 : 300 + i);
    for (int32_t i = 0; i < DRAW_ORDER_SIZE; i++) draw_order[i] = DrawPair{ -1, -1 };
    for (size_t i = 0; i < keys.size(); i++) draw_order[i] = DrawPair{ keys[i], (int32_t)i };
    sort_draw_order(0, DRAW_ORDER_SIZE - 1);
    std::vector<DrawPair> first(draw_order, draw_order + DRAW_ORDER_SIZE);

    for (int32_t i = 0; i < DRAW_ORDER_SIZE; i++) draw_order[i] = DrawPair{ -1, -1 };
    for (size_t i = 0; i < keys.size(); i++) draw_order[i] = DrawPair{ keys[i], (int32_t)i };
    sort_draw_order(0, DRAW_ORDER_SIZE - 1);
    for (int32_t i = 0; i < DRAW_ORDER_SIZE; i++) EXPECT_EQ(draw_order[i].actor, first[i].actor);
}

TEST(SortDrawOrder, LiveActorsAreKeyedByGroundPositionNotHeight)
{
    for (Actor &a : actors) a = Actor{};
    actors[3].in_use = 1;  actors[3].y = 700.9f;  actors[3].z = 0.0f;
    actors[4].in_use = 1;  actors[4].y = 650.0f;  actors[4].z = 400.0f;   // flies high, stands further up
    actors[5].in_use = 1;  actors[5].y = 700.2f;  actors[5].shown = 0;    // listed even when hidden
    actors[6].in_use = 0;  actors[6].y = 10.0f;
    fill_draw_order();
    EXPECT_EQ(draw_order[3].key, 700);
    EXPECT_EQ(draw_order[3].actor, 3);
    EXPECT_EQ(draw_order[4].key, 650);
    EXPECT_EQ(draw_order[5].key, 700);
    EXPECT_EQ(draw_order[6].key, -1);
    EXPECT_EQ(draw_order[6].actor, -1);

    sort_draw_order(0, DRAW_ORDER_SIZE - 1);
    int32_t at4 = -1, at3 = -1;
    for (int32_t i = 0; i < DRAW_ORDER_SIZE; i++) {
        if (draw_order[i].actor == 4) at4 = i;
        if (draw_order[i].actor == 3) at3 = i;
    }
    EXPECT_LT(at4, at3) << "the lower actor is drawn later whatever its height";
    for (Actor &a : actors) a = Actor{};
}
