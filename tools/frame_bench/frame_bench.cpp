// frame_bench.cpp -- times the game's frame against a bare reference frame on a busy map
//
// NOTES: software OpenGL on a small machine is bound by filling pixels, so an
// absolute frame rate says little; what matters is how much the game's frame
// costs beyond the layers no frame can skip: the clear, the nebula, the
// galaxy rectangle and the final copy to the window. Both frames run in the
// same process, interleaved in rounds, so load from elsewhere hits both alike.
// Wall time gives the frame rate; the main thread's CPU time is the game's own
// work plus the driver's per-call work (the rasterizer runs on other threads);
// the CPU time of all threads is the whole work of a frame, rasterizing
// included, and swings far less than wall time on a machine shared with others.
// Allocations by the game's and raylib's code are counted while timing.
//
// Usage, from the run folder (DISPLAY set, e.g. to an Xvfb server):
//   zv_frame_bench [frames per round = 60] [rounds = 5] [actor load in percent = 100]
// ZV_BENCH_CRT_OFF=1 turns the CRT pass off in both frames;
// ZV_BENCH_NO_PULSE=1 leaves out the pulsing artifact whose ring makes stars flare;
// ZV_BENCH_BREAKDOWN=1 then times the reference plus each map layer on its own;
// ZV_BENCH_FILL=1 (desktop) counts the pixels each layer and each kind of actor fills;
// ZV_BENCH_PLAIN=1 also times the game's frame drawn without its fill savings
// (lean_drawing off), interleaved with the others in the same process.
//
// In the browser (scripts/bench_web.sh) WebGL hands the drawing to another
// process: every frame waits there until it is drawn, so both frames are timed
// whole; the page has no per-thread CPU clock, so that column reads zero there.
#include <stdio.h>
#include <stdlib.h>   // Required for: atoi()
#include <time.h>     // Required for: clock_gettime()

#include "actors/actor.h"
#include "bench_platform.h"
#include "busy_map.h"
#include "galaxy/world.h"
#include "menus/draw_helpers.h"
#include "presentation/presentation.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/platform.h"

// --- allocation counting (the desktop's link wraps malloc, calloc and realloc; the
// browser's wraps nothing and bench_web.cpp hands these to malloc itself) ---

extern "C" {
void *__real_malloc(size_t size);
void *__real_calloc(size_t n, size_t size);
void *__real_realloc(void *p, size_t size);
}

static long allocations;

extern "C" void *__wrap_malloc(size_t size) { allocations++; return __real_malloc(size); }
extern "C" void *__wrap_calloc(size_t n, size_t size) { allocations++; return __real_calloc(n, size); }
extern "C" void *__wrap_realloc(void *p, size_t size) { allocations++; return __real_realloc(p, size); }

void *operator new(size_t size) { allocations++; return __real_malloc(size); }
void *operator new[](size_t size) { allocations++; return __real_malloc(size); }
void operator delete(void *p) noexcept { free(p); }
void operator delete[](void *p) noexcept { free(p); }
void operator delete(void *p, size_t) noexcept { free(p); }
void operator delete[](void *p, size_t) noexcept { free(p); }

// --- the busy map (busy_map.h) ---

static int8_t load_row_of[MAX_ACTORS];   // which row of the load a slot was filled from

// Extra layers the breakdown adds, one at a time, to the reference frame.
enum Extra { EXTRA_NONE, EXTRA_STARS, EXTRA_LINKS, EXTRA_NODES, EXTRA_ACTORS, EXTRA_HUD, EXTRA_COUNT };
static const char *const extra_names[EXTRA_COUNT] = { "reference", "+stars", "+links", "+nodes", "+actors", "+hud" };

static void draw_extra(Extra extra)
{
    switch (extra) {
    case EXTRA_STARS: draw_galaxy_background(); break;
    case EXTRA_LINKS: draw_links(); break;
    case EXTRA_NODES: draw_nodes_and_ships(); break;
    case EXTRA_ACTORS:
        fill_draw_order();
        sort_draw_order(0, DRAW_ORDER_SIZE - 1);
        draw_actors();
        break;
    case EXTRA_HUD: draw_hud(); break;
    default: break;
    }
}

// The layers every frame draws whatever the state: clear, nebula, galaxy
// rectangle, and the game's own copy to the window (present_scene, the CRT on
// or off as in the game's frame).
// The composed reference draws the nebula and the rectangle as the game now
// does, as one layer blended at start-up: the least a frame can cost.
static void reference_frame(Extra extra = EXTRA_NONE, bool composed = false)
{
    BeginDrawing();
    BeginTextureMode(scene_target);
    ClearBackground(Color{ 0, 0, 0, 255 });
    clamp_camera();
    BeginMode2D(camera);
    if (composed) {
        draw_galaxy_base();
    } else if (extra == EXTRA_STARS) {
        lean_drawing = false;
        draw_galaxy_background();   // draws the nebula and the rectangle itself, as two layers
        lean_drawing = true;
    } else {
        draw_sprite_rotated(tex_stars, 0, 0, 1280, 1024, tex_stars.width, tex_stars.height, 0.0f, 9.0f,
                            Fade(WHITE, 0.75f));
        DrawRectangle(0, 0, 5120, 4096, Fade(Color{ 0, 121, 241, 255 }, 0.25f));
        draw_extra(extra);
    }
    EndMode2D();
    EndTextureMode();
    present_scene();
    EndDrawing();
}

// One frame of the game's layers, each counted on its own: the pixels it
// fills, in full screens of 1280x1024.
static void report_fill()
{
    if (!fill_counting()) {
        printf("fill: no occlusion queries here\n");
        return;
    }
    auto measure = [&](const char *name, void (*draw)()) {
        fill_begin();
        draw();
        unsigned n = fill_end();
        printf("fill %-26s %9u px  %5.3f screens\n", name, n, (double)n / (1280.0 * 1024.0));
    };
    BeginDrawing();
    BeginTextureMode(scene_target);
    ClearBackground(Color{ 0, 0, 0, 255 });
    clamp_camera();
    BeginMode2D(camera);
    measure("nebula", [] {
        draw_sprite_rotated(tex_stars, 0, 0, 1280, 1024, tex_stars.width, tex_stars.height, 0.0f, 9.0f,
                            Fade(WHITE, 0.75f));
    });
    measure("galaxy rectangle", [] { DrawRectangle(0, 0, 5120, 4096, Fade(Color{ 0, 121, 241, 255 }, 0.25f)); });
    measure("nebula and rectangle, composed", draw_galaxy_base);
    lean_drawing = false;
    measure("stars + nebula + rectangle", draw_galaxy_background);
    lean_drawing = true;
    measure("links", draw_links);
    measure("nodes and ships", draw_nodes_and_ships);
    fill_draw_order();
    sort_draw_order(0, DRAW_ORDER_SIZE - 1);
    static const char *const row_names[] = { "big sparks", "small sparks", "auras", "shots", "bodies",
                                             "crew", "celestial fire", "voidstar", "warp coil" };
    static uint8_t was_shown[MAX_ACTORS];
    for (int32_t i = 0; i < MAX_ACTORS; i++) was_shown[i] = actors[i].shown;
    for (int row = 0; row < BUSY_LOAD_ROWS; row++) {
        for (int32_t i = 0; i < MAX_ACTORS; i++) actors[i].shown = was_shown[i] && load_row_of[i] == row;
        char name[40];
        snprintf(name, sizeof name, "actors: %s", row_names[row]);
        measure(name, draw_actors);
    }
    for (int32_t i = 0; i < MAX_ACTORS; i++) actors[i].shown = was_shown[i];
    measure("hud", draw_hud);
    EndMode2D();
    EndTextureMode();
    measure("copy to the window", present_scene);
    EndDrawing();
    measure("the game's whole frame", draw_frame);
}

static double seconds(clockid_t clock)
{
    timespec t;
    if (clock_gettime(clock, &t) != 0) return 0.0;   // no such clock here
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

struct Tally { double wall, cpu, process; long frames, allocs; };

// One round of frames of one kind; the game's frame is the whole frame step:
// one world tick and the drawing.
enum FrameKind { FRAME_REFERENCE, FRAME_COMPOSED_REFERENCE, FRAME_GAME, FRAME_GAME_PLAIN };

static void run_round(FrameKind kind, int frames, Tally *tally, Extra extra = EXTRA_NONE)
{
    long before = allocations;
    double wall = seconds(CLOCK_MONOTONIC), cpu = seconds(CLOCK_THREAD_CPUTIME_ID);
    double process = seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; i++) {
        if (kind == FRAME_GAME || kind == FRAME_GAME_PLAIN) {
            lean_drawing = kind == FRAME_GAME;
            frame_step();
            lean_drawing = true;
        } else {
            reference_frame(extra, kind == FRAME_COMPOSED_REFERENCE);
        }
        frame_drawn();
    }
    tally->wall += seconds(CLOCK_MONOTONIC) - wall;
    tally->cpu += seconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
    tally->process += seconds(CLOCK_PROCESS_CPUTIME_ID) - process;
    tally->frames += frames;
    tally->allocs += allocations - before;
}

static void report(const char *name, const Tally &t)
{
    double ms = 1000.0 * t.wall / (double)t.frames, cpu_ms = 1000.0 * t.cpu / (double)t.frames;
    double process_ms = 1000.0 * t.process / (double)t.frames;
    printf("%-10s %6ld frames  %7.2f fps  %7.3f ms/frame  main-thread CPU %7.3f ms/frame  "
           "all-thread CPU %7.3f ms/frame  allocations %ld\n",
           name, t.frames, 1000.0 / ms, ms, cpu_ms, process_ms, t.allocs);
}

int main(int argc, char **argv)
{
    int frames = argc > 1 ? atoi(argv[1]) : 60;
    int rounds = argc > 2 ? atoi(argv[2]) : 5;
    if (frames < 1) frames = 1;
    if (rounds < 1) rounds = 1;
    int actor_percent = argc > 3 ? atoi(argv[3]) : 100;

    startup();
    ClearWindowState(FLAG_VSYNC_HINT);
    set_input_script(busy_input_at_60, nullptr);
    build_busy_map(actor_percent, getenv("ZV_BENCH_NO_PULSE") == nullptr, getenv("ZV_BENCH_CRT_OFF") == nullptr,
                   load_row_of);

    int32_t live = 0;
    for (const Actor &a : actors) live += a.in_use;
    for (int i = 0; i < 30; i++) { frame_step(); reference_frame(); reference_frame(EXTRA_NONE, true); }   // warm up

    bool plain_too = getenv("ZV_BENCH_PLAIN") != nullptr;
    Tally game_tally = {}, reference_tally = {}, composed_tally = {}, plain_tally = {};
    for (int r = 0; r < rounds; r++) {
        run_round(FRAME_REFERENCE, frames, &reference_tally);
        run_round(FRAME_GAME, frames, &game_tally);
        run_round(FRAME_COMPOSED_REFERENCE, frames, &composed_tally);
        if (plain_too) run_round(FRAME_GAME_PLAIN, frames, &plain_tally);
    }
    printf("busy map: %d stars, %d live actors, CRT %s\n", 1280 + 1024 + 640 + 384, live,
           game.crt_enabled ? "on" : "off");
    report("reference", reference_tally);
    report("composed", composed_tally);
    report("game", game_tally);
    if (plain_too) {
        report("game plain", plain_tally);
        printf("the game's frame without its fill savings, against the reference: wall %.3f", plain_tally.wall / reference_tally.wall);
        if (reference_tally.process > 0.0) printf("  all-thread CPU %.3f", plain_tally.process / reference_tally.process);
        printf("\n");
    }
    // The yardstick stays the two-layer reference, so figures compare across
    // versions; the composed one shows what the game's own layers cost now.
    printf("against the composed reference: wall %.3f", game_tally.wall / composed_tally.wall);
    if (composed_tally.process > 0.0) printf("  all-thread CPU %.3f", game_tally.process / composed_tally.process);
    printf("\n");
    printf("ratio game/reference: wall %.3f", game_tally.wall / reference_tally.wall);
    if (reference_tally.cpu > 0.0)
        printf("  main-thread CPU %.3f  all-thread CPU %.3f\n", game_tally.cpu / reference_tally.cpu,
               game_tally.process / reference_tally.process);
    else printf("  (no thread CPU clock here)\n");   // the browser has none

    if (getenv("ZV_BENCH_FILL") != nullptr) report_fill();
    // Where the difference goes: the reference plus one layer at a time.
    if (getenv("ZV_BENCH_BREAKDOWN") == nullptr) return 0;
    Tally extra_tally[EXTRA_COUNT] = {};
    for (int r = 0; r < rounds; r++)
        for (int e = 0; e < EXTRA_COUNT; e++) run_round(FRAME_REFERENCE, frames, &extra_tally[e], (Extra)e);
    for (int e = 0; e < EXTRA_COUNT; e++) report(extra_names[e], extra_tally[e]);
    return 0;
}
