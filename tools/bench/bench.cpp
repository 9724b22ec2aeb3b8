// bench.cpp -- how long the game takes to start, to synthesize its sounds and to
// run its world, and how much memory it holds at its peak.
//
// NOTES: start-up is timed from main() to the end of the first title frame,
// exactly the calls the game makes; the world tick is timed without drawing on
// a seeded map with a battle running (the busiest tick there is), so the figure
// is the game's own CPU work per tick, apart from any renderer.
//
// Usage, from the run folder (DISPLAY set): zv_bench [ticks = 6000]
#include <stdio.h>
#include <stdlib.h>         // Required for: atoi()
#include <sys/resource.h>   // Required for: getrusage()
#include <time.h>           // Required for: clock_gettime()

#include "audio/audio.h"
#include "battle/crew.h"
#include "galaxy/world.h"
#include "menus/menu.h"
#include "shell/game_state.h"

static double now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

static double cpu_ms()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

// A patrol next to the player, to fight.
static int32_t first_patrol()
{
    for (int32_t s = 1; s < MAX_SHIPS; s++)
        if (ships[s].active && ships[s].kind == PATROL) return s;
    return -1;
}

int main(int argc, char **argv)
{
    int ticks = argc > 1 ? atoi(argv[1]) : 6000;
    SetTraceLogLevel(LOG_WARNING);   // raylib's start-up chatter would drown the figures
    double t0 = now_ms();
    startup();
    double t_startup = now_ms();
    new_game();
    fade_out_all_music();
    open_menu(30);
    frame_step();
    double t_title = now_ms();

    double s0 = now_ms();
    load_synth_sounds();
    double synth = now_ms() - s0;

    seed_random(2026);
    new_game();
    close_menu(30);
    game.screen = SCREEN_PLAY;
    int32_t patrol = first_patrol();
    double tick_calm = 0.0, tick_battle = 0.0;
    double c0 = cpu_ms();
    for (int i = 0; i < ticks; i++) world_tick();
    tick_calm = (cpu_ms() - c0) / ticks;
    if (patrol >= 0) {
        ships[patrol].node = ships[0].node;
        game.battle_opponent = patrol;
        start_battle();
        c0 = cpu_ms();
        for (int i = 0; i < ticks; i++) world_tick();
        tick_battle = (cpu_ms() - c0) / ticks;
    }

    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    printf("start-up (main to end of startup):      %8.1f ms\n", t_startup - t0);
    printf("start-up to the first title frame:      %8.1f ms\n", t_title - t0);
    printf("sound bank synthesis (load_synth_sounds): %6.1f ms\n", synth);
    printf("world tick, map only:                   %8.4f ms CPU (%d ticks)\n", tick_calm, ticks);
    printf("world tick, battle running:             %8.4f ms CPU (%d ticks)\n", tick_battle, ticks);
    printf("peak resident memory:                   %8.1f MiB\n", (double)usage.ru_maxrss / 1024.0);
    return 0;
}
