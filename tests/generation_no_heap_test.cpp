// generation_no_heap_test.cpp -- a new game, the tutorial and a busy actor pool never touch the heap.
//
// The test binary's own malloc family counts the calls made by the counting
// thread and hands every request on to the C library, so the count covers
// operator new, raylib's allocations and the C library's alike.
#include <gtest/gtest.h>

#include <stddef.h>

#include "actors/actor.h"
#include "battle/crew.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/log.h"

#if !defined(__SANITIZE_ADDRESS__)

extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_calloc(size_t count, size_t size);
extern "C" void *__libc_realloc(void *old, size_t size);

static __thread bool counting_allocations;
static __thread int allocations;

extern "C" void *malloc(size_t size)
{
    if (counting_allocations) allocations++;
    return __libc_malloc(size);
}

extern "C" void *calloc(size_t count, size_t size)
{
    if (counting_allocations) allocations++;
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *old, size_t size)
{
    if (counting_allocations) allocations++;
    return __libc_realloc(old, size);
}

namespace {

// Everything a game does with the pool and the galaxy outside of start-up.
void play_a_while()
{
    seed_random(21);
    new_game();
    for (int32_t s = 1; s < MAX_SHIPS; s++)
        if (ships[s].kind == PATROL) {
            load_coffin(s, GRUNT);
            load_coffin(s, ASSAULT_BOT);
            clone_ship(s, 0);
            break;
        }
    clone_ship(0, 1);
    int32_t target = actors[player_actor + 1].in_use ? player_actor + 1 : player_actor;
    spawn_radiance(100.0f, 100.0f, 0.0f, target, true);
    spawn_aura(target, 6, 2.0f, WHITE);
    for (int t = 0; t < 300; t++) {
        update_actors();
        for (int32_t s = 0; s < MAX_SHIPS; s++)
            if (ships[s].active) count_crew(s);
    }
    create_patrol(3, -1);
    create_misc_event(1, -1);
    kill_actor(640);   // one logged refusal
    game.tutorial = 1;
    setup_tutorial();
    game.tutorial = 0;
}

}  // namespace

TEST(NoHeap, NewGameTutorialAndActorsAllocateNothingAfterStartUp)
{
    if (map_1.data == nullptr) map_1 = LoadImage("gfx/map_1.png");
    if (map_2.data == nullptr) map_2 = LoadImage("gfx/map_2.png");
    ASSERT_NE(map_1.data, nullptr);
    game.log_level = 1;
    open_log();
    play_a_while();   // start-up: the log's stream buffer and the like come into being

    allocations = 0;
    counting_allocations = true;
    play_a_while();
    counting_allocations = false;
    EXPECT_EQ(allocations, 0);

    // The counter itself works: a plain allocation is seen.
    counting_allocations = true;
    void *volatile probe = malloc(16);
    counting_allocations = false;
    free(probe);
    EXPECT_EQ(allocations, 1);
    kill_all_actors();
    close_log();
}

#endif
