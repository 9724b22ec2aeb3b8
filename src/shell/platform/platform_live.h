// platform_live.h -- what each platform's file fills in for the shared input seam.
//
// NOTES: platform.cpp keeps what every platform shares (the input seam, the
// press latch, the picture's geometry, the hooks) and asks the live platform
// only these questions. Each platform answers them, and platform.h's
// platform_*() calls, in a file of its own that the build picks:
// platform_desktop.cpp (Linux and Windows) or platform_web.cpp (the browser);
// window_desktop.cpp and window_web.cpp open the window the same way. Private
// to platform.cpp and the files of this folder.
#pragma once

#include "raylib.h"

// Each platform's answers, used by platform.cpp when no input script is installed.
void live_begin_frame();           // first thing in a frame
bool live_window_should_close();   // right after it; the browser waits here for its next frame
Vector2 live_mouse_delta();        // the last frame's pointer move, in window pixels
float live_wheel();                // the last frame's wheel, in notches, up positive
float live_frame_time();           // the last frame's length in seconds

// The browser's page bridge (platform_web.cpp), for the web's other files.
bool page_fetches_later(const char *path);   // the page still fetches this file (its coming)

// What platform.cpp offers the platforms' files.
void latch_next_frame();           // hands out the next edge of every button and key
bool late_files_landed();          // runs the late files handler, if one is set: whether more wait
void run_idle_work(double seconds);   // runs the idle work, if any is left, for about that long
