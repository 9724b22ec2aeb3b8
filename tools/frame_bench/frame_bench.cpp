// frame_bench.cpp -- times the game's frame against a bare reference frame on a busy map
//
// NOTES: software OpenGL on a small machine is bound by filling pixels, so an
// absolute frame rate says little; what matters is how much the game's frame
// costs beyond the layers no frame can skip: the clear, the nebula, the
// galaxy rectangle and the final copy to the window. Both frames run in the
// same process, interleaved in rounds, so load from elsewhere hits both alike.
// Wall time gives the frame rate; the main thread's CPU time is the game's own
// work plus the driver's per-call work (the rasterizer runs on other threads).
// Allocations by the game's and raylib's code are counted while timing.
//
// Usage, from the run folder (DISPLAY set, e.g. to an Xvfb server):
//   zv_frame_bench [frames per round = 60] [rounds = 5] [actor load in percent = 100]
// ZV_BENCH_CRT_OFF=1 turns the CRT pass off in both frames;
// ZV_BENCH_NO_PULSE=1 leaves out the pulsing artifact whose ring makes stars flare;
// ZV_BENCH_BREAKDOWN=1 then times the reference plus each map layer on its own.
//
// In the browser (scripts/bench_web.sh) WebGL hands the drawing to another
// process: every frame waits there until it is drawn, so both frames are timed
// whole; the page has no per-thread CPU clock, so that column reads zero there.
#include <stdio.h>
#include <stdlib.h>   // Required for: atoi()
#include <time.h>     // Required for: clock_gettime()

#include "actors/actor.h"
#include "galaxy/world.h"
#include "menus/draw_helpers.h"
#include "presentation/presentation.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/platform.h"

#if defined(__EMSCRIPTEN__)
#include <GLES2/gl2.h>   // Required for: glReadPixels()
// WebGL's finish does not wait; reading a pixel back does, for everything before it.
static void frame_drawn()
{
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}
#else
static void frame_drawn() {}
#endif

// --- allocation counting (the link wraps malloc, calloc and realloc) ---

#if defined(__EMSCRIPTEN__)
// The page's JavaScript calls malloc by its own name, which a wrapped link
// hides: in the browser only operator new is counted.
extern "C" {
void *__real_malloc(size_t size) { return malloc(size); }
void *__real_calloc(size_t n, size_t size) { return calloc(n, size); }
void *__real_realloc(void *p, size_t size) { return realloc(p, size); }
}
#else
extern "C" {
void *__real_malloc(size_t size);
void *__real_calloc(size_t n, size_t size);
void *__real_realloc(void *p, size_t size);
}
#endif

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

// --- the busy map ---

// How many actors of each kind the busy map carries: the trail of a wreck
// (sparks of both sizes it sheds) around a battle's crews, shots and auras.
struct ActorLoad { int32_t count; int32_t draw_type; int32_t cell_x; float scale; float scale_spread; uint8_t flicker; };

static const ActorLoad actor_load[] = {
    { 150, 1,  1, 1.0f,  1.0f,  1 },   // big sparks of a wreck: wave shader, flicker
    { 150, 1,  1, 0.25f, 0.25f, 1 },   // its small sparks
    {  10, 3,  2, 3.0f,  0.0f,  1 },   // auras: five additive copies
    {  24, 0,  3, 4.0f,  0.0f,  0 },   // shots in flight
    {   6, 0,  1, 3.0f,  0.0f,  0 },   // bodies, the wreck, ship copies
    {  12, 9,  0, 3.0f,  0.0f,  0 },   // crew with health bars
    {   1, 8,  0, 1.0f,  0.0f,  0 },   // celestial fire
    {   1, 11, 0, 1.0f,  0.0f,  0 },   // voidstar copy
    {   1, 12, 0, 2.0f,  0.0f,  0 },   // warp coil copy
};

static void input_at_60(int, InputFrame *out, void *)
{
    out->frame_time = 1.0f / 60.0f;
    out->mouse = Vector2{ 700.0f, 500.0f };
}

static void build_busy_map(int actor_percent)
{
    seed_random(7);
    new_game();
    game.screen = SCREEN_PLAY;
    game.crt_enabled = getenv("ZV_BENCH_CRT_OFF") == nullptr ? 1 : 0;
    game.scanner_level = 2;
    game.wanted_alpha = 1.0f;
    game.wanted_turns = 5;
    game.savings = 40000;
    game.money = 9000;
    game.selected_node = ships[3].node;
    if (getenv("ZV_BENCH_NO_PULSE") == nullptr)
        for (int32_t n = 0; n < MAX_NODES; n++)
            if (nodes[n].exists && nodes[n].planet_sprite > 0) { nodes[n].pulse_turns = 9; break; }

    // Actors around the view centre; they stand still (behaviour 0) so the
    // load stays the same for the whole run.
    Vector2 centre = ships[0].pos;
    for (const ActorLoad &load : actor_load) {
        for (int32_t k = 0; k < load.count * actor_percent / 100; k++) {
            int32_t slot = acquire_actor(centre.x - 600.0f + (float)random_int(1200),
                                         centre.y - 450.0f + (float)random_int(900), 0.0f, load.cell_x, false);
            if (slot < 0) break;
            Actor &a = actors[slot];
            a.cell_w = a.cell_h = 32;
            a.scale = load.scale + load.scale_spread * (float)random_int(1000) / 1000.0f;
            a.draw_type = load.draw_type;
            a.flicker = load.flicker;
            a.tint = Color{ 255, 161, 0, 255 };
            a.health = 70;
            a.rotation = (float)random_int(360);
        }
    }
    camera.target = centre;
}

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
// rectangle, and the copy to the window (through the CRT like the game's).
static void reference_frame(Extra extra = EXTRA_NONE)
{
    BeginDrawing();
    BeginTextureMode(scene_target);
    ClearBackground(Color{ 0, 0, 0, 255 });
    clamp_camera();
    BeginMode2D(camera);
    if (extra == EXTRA_STARS) {
        draw_galaxy_background();   // draws the nebula and the rectangle itself
    } else {
        draw_sprite_rotated(tex_stars, 0, 0, 1280, 1024, tex_stars.width, tex_stars.height, 0.0f, 9.0f,
                            Fade(WHITE, 0.75f));
        DrawRectangle(0, 0, 5120, 4096, Fade(Color{ 0, 121, 241, 255 }, 0.25f));
        draw_extra(extra);
    }
    EndMode2D();
    EndTextureMode();
    Rectangle source = { 0.0f, 0.0f, (float)scene_target.texture.width, (float)-scene_target.texture.height };
    if (game.crt_enabled) BeginShaderMode(crt_shader);
    DrawTexturePro(scene_target.texture, source, Rectangle{ 0.0f, 0.0f, 1280.0f, 1024.0f },
                   Vector2{ 0.0f, 0.0f }, 0.0f, WHITE);
    if (game.crt_enabled) EndShaderMode();
    EndDrawing();
}

static double seconds(clockid_t clock)
{
    timespec t;
    if (clock_gettime(clock, &t) != 0) return 0.0;   // no such clock here
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

struct Tally { double wall, cpu; long frames, allocs; };

// One round of frames of one kind; the game's frame is the whole frame step:
// one world tick and the drawing.
static void run_round(bool game_frame, int frames, Tally *tally, Extra extra = EXTRA_NONE)
{
    long before = allocations;
    double wall = seconds(CLOCK_MONOTONIC), cpu = seconds(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < frames; i++) {
        if (game_frame) frame_step();
        else reference_frame(extra);
        frame_drawn();
    }
    tally->wall += seconds(CLOCK_MONOTONIC) - wall;
    tally->cpu += seconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
    tally->frames += frames;
    tally->allocs += allocations - before;
}

static void report(const char *name, const Tally &t)
{
    double ms = 1000.0 * t.wall / (double)t.frames, cpu_ms = 1000.0 * t.cpu / (double)t.frames;
    printf("%-10s %6ld frames  %7.2f fps  %7.3f ms/frame  main-thread CPU %7.3f ms/frame  allocations %ld\n",
           name, t.frames, 1000.0 / ms, ms, cpu_ms, t.allocs);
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
    set_input_script(input_at_60, nullptr);
    build_busy_map(actor_percent);

    int32_t live = 0;
    for (const Actor &a : actors) live += a.in_use;
    for (int i = 0; i < 30; i++) { frame_step(); reference_frame(); }   // warm up both paths

    Tally game_tally = {}, reference_tally = {};
    for (int r = 0; r < rounds; r++) {
        run_round(false, frames, &reference_tally);
        run_round(true, frames, &game_tally);
    }
    printf("busy map: %d stars, %d live actors, CRT %s\n", 1280 + 1024 + 640 + 384, live,
           game.crt_enabled ? "on" : "off");
    report("reference", reference_tally);
    report("game", game_tally);
    printf("ratio game/reference: wall %.3f", game_tally.wall / reference_tally.wall);
    if (reference_tally.cpu > 0.0) printf("  main-thread CPU %.3f\n", game_tally.cpu / reference_tally.cpu);
    else printf("  (no thread CPU clock here)\n");   // the browser has none

    // Where the difference goes: the reference plus one layer at a time.
    if (getenv("ZV_BENCH_BREAKDOWN") == nullptr) return 0;
    Tally extra_tally[EXTRA_COUNT] = {};
    for (int r = 0; r < rounds; r++)
        for (int e = 0; e < EXTRA_COUNT; e++) run_round(false, frames, &extra_tally[e], (Extra)e);
    for (int e = 0; e < EXTRA_COUNT; e++) report(extra_names[e], extra_tally[e]);
    return 0;
}
