// platform.h -- the one door through which the game asks for input and time.
//
// NOTES: live, every call is the raylib call of the same name, except that the
// mouse is mapped from window pixels back into the game's 1280x1024 picture,
// which the window shows scaled and letterboxed at any size, and that buttons
// and keys come from the press latch (below) rather than raylib's state. A test
// may install an input script instead: at the start of every frame_step the
// script fills an InputFrame, and pressed/released edges are derived from the
// previous frame, so a whole game can be driven frame by frame and replayed.
#pragma once

#include <stdint.h>   // Required for: uint8_t
#include <stdio.h>    // Required for: FILE

#include "raylib.h"

enum { INPUT_MAX_KEYS = 512 };   // raylib key codes stay below this

struct InputFrame {
    Vector2 mouse;                     // picture pixels (1280x1024), as the game sees them
    uint8_t buttons;                   // bit b set = mouse button b held
    float wheel;                       // wheel movement this frame
    uint8_t keys[INPUT_MAX_KEYS];      // 1 = key held this frame
    float frame_time;                  // seconds since the previous frame
    bool close;                        // the window's close button was pressed
};

// Fills `out` for frame number `frame` (0 for the first scripted frame). `out`
// arrives holding the previous frame's values with wheel and close cleared.
typedef void (*InputScript)(int frame, InputFrame *out, void *user);

void set_input_script(InputScript script, void *user);  // nullptr: back to live raylib
bool input_scripted();
void input_begin_frame();            // called first thing in frame_step
int input_frame_number();            // frames begun since the script was installed

Vector2 in_mouse_position();
Vector2 in_mouse_delta();
bool in_mouse_down(int button);
bool in_mouse_pressed(int button);
bool in_mouse_released(int button);
float in_wheel();
bool in_key_pressed(int key);
bool in_key_down(int key);
float in_frame_time();
bool in_window_should_close();

// The press latch: every press and release the window system reports, queued
// per mouse button and key and handed to the game one edge per frame, so a
// click that starts and ends between two frames still reads as down on one
// frame and up on the next. Live only; a script's frames are taken as given.
void install_press_latch();                                   // once the window is open; the platform's own feed
void latch_mouse_button(int button, bool down, Vector2 at);   // at: window pixels, where it happened
void latch_key(int key, bool down);
void clear_press_latch();

// What closing the window does: exit(0) in the game; a test may catch it.
typedef void (*QuitHandler)();
void set_quit_handler(QuitHandler handler);   // nullptr: back to exit(0)
void quit_game();

// What a test sees of each frame: the observer runs as every frame_step ends. Only test
// programs install one; the game itself never does.
typedef void (*FrameObserver)();
void set_frame_observer(FrameObserver observer);   // nullptr: none
void frame_observed();                             // called last thing in frame_step

// Files that arrive after start-up: the browser page fetches the pictures, sounds and music the
// title does not need once the game runs. The handler runs between two frames when the page says
// some are in place, and again each frame while it answers that more wait to be loaded; on the
// desktop every file is there at start-up and it never runs.
typedef bool (*LateFilesHandler)();
void set_late_files_handler(LateFilesHandler handler);
// Whether a file is one the page is still fetching: start-up leaves it alone, no error.
// Always false on the desktop (late_files_desktop.cpp, late_files_web.cpp).
bool file_comes_later(const char *path);

// Work start-up leaves for between the title's frames where a first visit waits for the title
// (the browser): the handler gets the seconds it may take and answers whether work is left. The
// platform runs it once a frame is drawn, before it waits for the next; the desktop does
// everything at start-up and never runs it.
typedef bool (*IdleWork)(double seconds);
void set_idle_work(IdleWork work);

// What differs between the platforms the game is built for: platform_desktop.cpp, platform_web.cpp.
bool platform_title_first();                 // start-up makes only what the title needs; the rest is idle work
void platform_mark(const char *moment);      // a moment of the start, for the browser's benchmark; nothing on the desktop
int platform_glsl_version();                 // shader files: 330 for OpenGL 3.3, 100 for WebGL 1
FILE *platform_open_log(const char *path);   // the event log; in the browser each line also goes to the console
// Hands what is drawn so far to the driver, so that software OpenGL rasterizes
// it while the rest of the frame is still being batched (it otherwise starts
// only when the frame is complete); the picture is the same. Nothing in the browser.
void platform_start_rasterizing();

// The window shows the game's 1280x1024 picture scaled to the largest 5:4
// rectangle that fits, centred between black bars.
constexpr int PICTURE_WIDTH = 1280, PICTURE_HEIGHT = 1024;
Rectangle picture_rect(int window_width, int window_height);   // in window pixels
Vector2 window_to_picture(Vector2 at, Rectangle picture);      // window pixels to picture pixels
bool picture_scale_whole(Rectangle picture);                   // 1x, 2x, ...: copied texel for texel
// The largest 5:4 window that fits the usable area, or the full picture size when it fits.
void fit_window_size(int usable_width, int usable_height, int *width, int *height);

// The window itself (window_desktop.cpp, window_web.cpp).
void open_game_window(const char *title);   // sized to fit the screen's usable area
void toggle_fullscreen();                   // F3: borderless over the whole screen, and back
