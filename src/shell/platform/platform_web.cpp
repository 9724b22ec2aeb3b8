// platform_web.cpp -- the browser's answers: its clock, wheel, mouse move, log and GLSL.
//
// NOTES: every frame hands control back to the browser until its next animation
// frame (Asyncify unwinds and resumes the game's nested loops as they are); a
// page cannot be closed from inside, so the answer to "close?" is always no. The
// press latch (platform.cpp) works here as on the desktop: Emscripten's GLFW
// feeds it from the page's mouse and key events.
#include "shell/platform.h"
#include "shell/platform/platform_live.h"

#include <stdint.h>       // Required for: uintptr_t
#include <stdio.h>        // Required for: fopen(), fopencookie(), fwrite()
#include <unistd.h>       // Required for: sbrk()

#include <emscripten.h>   // Required for: EM_JS(), EM_ASYNC_JS()

// --- the page bridge ----------------------------------------------------------------
// Everything the game says to the page and hears from it is on one object of the page's,
// window.zorvantis, declared with its entries in web/page/bridge.js; these are the game's only
// reads and writes of it. A page without it (the frame benchmark's) gets one made here.
//   clock   the frame clock, written here every frame; the tests read it
//   wheel   the wheel's notches, counted by the canvas listener made here
//   memory  the game's memory in bytes as each frame begins; fixed at build time
//   memoryUsed  how far into it the game's heap has ever reached, in bytes
//   coming  the files the page still fetches after the title: start-up leaves them alone
//   landed  set by the page when such a file is in place; cleared here as the game loads it
//   moments the start's moments, ms from the navigation: the page's and the game's (page_mark)

// Answers the frame's time in seconds, from the end of one wait to the end of the next. A
// hidden or frozen page (another tab, another app, the screen off) gets no animation frames,
// so its wait spans the whole time away: such a frame counts as one ordinary frame, the one
// before it, and the game goes on from where it was instead of running every tick owed at once.
EM_ASYNC_JS(double, wait_animation_frame, (double heap_top), {
    const zv = globalThis.zorvantis || (globalThis.zorvantis = { moments: {} });
    let clock = zv.clock;
    if (!clock) {
        clock = zv.clock = { last: 0, frame: 1 / 60, away: false, longest: 0, longestWait: 0 };
        document.addEventListener('visibilitychange', () => { if (document.hidden) clock.away = true; });
        document.addEventListener('freeze', () => { clock.away = true; });
    }
    await new Promise(resolve => requestAnimationFrame(resolve));
    const now = performance.now();
    if (clock.last > 0) clock.longestWait = Math.max(clock.longestWait, (now - clock.last) / 1000);
    if (clock.last > 0 && !clock.away && !document.hidden) clock.frame = (now - clock.last) / 1000;
    clock.away = false;
    clock.last = now;
    clock.longest = Math.max(clock.longest, clock.frame);
    zv.memory = HEAP8.length;
    zv.memoryUsed = heap_top;
    return clock.frame;
});

// Emscripten's GLFW hands raylib the page's raw deltaY: about 100 for one notch of a mouse
// wheel, positive downwards, the reverse of the desktop's +1 per notch upwards. The page's
// wheel events are read here instead, in the desktop's units: a notch is 100 px, 3 lines or
// one page, and a touchpad's small moves give fractions of one, as they do on the desktop.
// The wheel zooms the map and nothing else: the page around the game (a portal's) never scrolls.
EM_JS(void, listen_to_wheel, (), {
    const zv = globalThis.zorvantis;
    zv.wheel = 0;
    Module.canvas.addEventListener('wheel', (event) => {
        event.preventDefault();
        const unit = event.deltaMode === 1 ? 3 : event.deltaMode === 2 ? 1 : 100;
        zv.wheel -= event.deltaY / unit;
    }, { capture: true, passive: false });
});

EM_JS(double, take_wheel_notches, (), {
    const zv = globalThis.zorvantis;
    const notches = zv.wheel;
    zv.wheel = 0;
    return notches;
});

// The page fetches some files after the game has started (what the title does not need)
// and says so; the game is told between two frames.
EM_JS(int, late_files_arrived, (), {
    const zv = globalThis.zorvantis;
    if (!zv.landed) return 0;
    zv.landed = false;
    return 1;
});

EM_JS(int, page_still_fetching, (const char *path), {
    const coming = globalThis.zorvantis && globalThis.zorvantis.coming;
    return coming && coming.has(UTF8ToString(path)) ? 1 : 0;
});

EM_JS(void, page_mark, (const char *moment), {
    const zv = globalThis.zorvantis;
    const name = UTF8ToString(moment);
    if (zv && zv.moments && !(name in zv.moments)) zv.moments[name] = performance.now();
});
// --- end of the page bridge ---------------------------------------------------------

bool page_fetches_later(const char *path) { return path != nullptr && page_still_fetching(path) != 0; }
void platform_mark(const char *moment) { page_mark(moment); }
bool platform_title_first() { return true; }

// raylib takes the pointer's previous place and clears the wheel when a frame
// ends; in the browser the events arrive only while the page has control, at
// the start of the next frame, so code outside the frame step (the map's pan
// and zoom) would always read no move. The move and the wheel are measured
// across the wait instead: the last frame's, as on the desktop.
static Vector2 web_mouse_delta;
static float web_wheel;

static float web_frame_time = 1.0f / 60.0f;
static bool wheel_listening;   // the canvas's wheel listener is made with the first frame
static double web_frame_began;  // GetTime() as the last wait ended
static bool late_files_waiting; // files arrived that the game has not all loaded yet

// Of a 60 Hz frame's 16.7 ms, what the frame's own work and the idle work may take together;
// idle work gets at least the least share, or a quarter of a slow frame's own, so it ends even
// behind slow frames.
static const double IDLE_FRAME_SHARE = 0.010, IDLE_LEAST_SHARE = 0.002;

// The page's events arrive during the wait, so the latch moves on after it.
void live_begin_frame() {}

bool live_window_should_close()
{
    if (!wheel_listening) {
        wheel_listening = true;
        listen_to_wheel();
        page_mark("startedUp");   // start-up done: the first frame begins
    }
    double spent = GetTime() - web_frame_began;
    double least = spent / 4 > IDLE_LEAST_SHARE ? spent / 4 : IDLE_LEAST_SHARE;
    run_idle_work(spent < IDLE_FRAME_SHARE - least ? IDLE_FRAME_SHARE - spent : least);
    Vector2 before = GetMousePosition();
    web_frame_time = (float)wait_animation_frame((double)(uintptr_t)sbrk(0));
    web_frame_began = GetTime();
    page_mark("firstFrame");   // the first frame drawn and handed to the browser
    latch_next_frame();
    Vector2 after = GetMousePosition();
    web_mouse_delta = Vector2{ after.x - before.x, after.y - before.y };
    web_wheel = (float)take_wheel_notches();
    if (late_files_arrived()) late_files_waiting = true;
    if (late_files_waiting) late_files_waiting = late_files_landed();
    return false;
}

Vector2 live_mouse_delta() { return web_mouse_delta; }
float live_wheel() { return web_wheel; }
float live_frame_time() { return web_frame_time; }

int platform_glsl_version() { return 100; }
void platform_start_rasterizing() {}

EM_JS(void, console_log_line, (const char *text), { console.log("[log] " + UTF8ToString(text)); });

// The log file in the page's file system, with every finished line copied to
// the browser console (empty lines are left out there).
struct LogEcho { FILE *file; char line[256]; size_t used; };
static LogEcho log_echo;

static void echo_line(LogEcho *echo)
{
    if (echo->used == 0) return;
    echo->line[echo->used] = '\0';
    console_log_line(echo->line);
    echo->used = 0;
}

static ssize_t echo_write(void *cookie, const char *data, size_t size)
{
    LogEcho *echo = (LogEcho *)cookie;
    size_t written = fwrite(data, 1, size, echo->file);
    fflush(echo->file);
    for (size_t i = 0; i < size; i++) {
        if (data[i] == '\n') { echo_line(echo); continue; }
        if (echo->used == sizeof echo->line - 1) echo_line(echo);   // a long line goes out in pieces
        echo->line[echo->used++] = data[i];
    }
    return (ssize_t)written;
}

static int echo_close(void *cookie)
{
    LogEcho *echo = (LogEcho *)cookie;
    echo_line(echo);
    return fclose(echo->file);
}

FILE *platform_open_log(const char *path)
{
    log_echo.file = fopen(path, "a+");
    log_echo.used = 0;
    if (log_echo.file == nullptr) return nullptr;
    cookie_io_functions_t io = { nullptr, echo_write, nullptr, echo_close };
    FILE *out = fopencookie(&log_echo, "w", io);
    if (out == nullptr) fclose(log_echo.file);
    return out;
}
