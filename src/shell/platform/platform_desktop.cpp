// platform_desktop.cpp -- the desktop's answers (Linux and Windows, GLFW inside raylib).
#include "shell/platform.h"
#include "shell/platform/platform_live.h"

#include <stdio.h>    // Required for: fopen()

#include "rlgl.h"     // Required for: rlDrawRenderBatchActive()

#include "shell/platform/glfw.h"   // Required for: glfwGetProcAddress()

// raylib polls the window system as a frame ends; the next frame starts here.
void live_begin_frame() { latch_next_frame(); }
bool live_window_should_close() { return WindowShouldClose(); }
Vector2 live_mouse_delta() { return GetMouseDelta(); }
float live_wheel() { return GetMouseWheelMove(); }
float live_frame_time() { return GetFrameTime(); }

int platform_glsl_version() { return 330; }
void platform_mark(const char *moment) { (void)moment; }
bool platform_title_first() { return false; }

void platform_start_rasterizing()
{
    typedef void (*FlushFn)(void);
    static FlushFn flush = nullptr;
    // raylib offers no flush; its GLFW finds the call once the window's context exists.
    if (flush == nullptr) flush = (FlushFn)glfwGetProcAddress("glFlush");
    rlDrawRenderBatchActive();
    if (flush != nullptr) flush();
}

FILE *platform_open_log(const char *path) { return fopen(path, "a+"); }
