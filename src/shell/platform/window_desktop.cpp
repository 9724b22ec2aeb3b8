// window_desktop.cpp -- opening the game's window to fit the screen, and the F3 fullscreen
//
// NOTES: raylib 4.5 knows the monitor's size but not the part of it that panels
// and docks leave free, nor how tall the window manager's title bar is, and its
// own fullscreen switches the monitor's video mode. GLFW, which raylib carries
// inside it on the desktop, knows all three, so the few calls needed are
// declared in platform/glfw.h. The work area comes from the window manager
// (_NET_WORKAREA on X11, the taskbar-free area on Windows); with no window manager at all, as on
// a bare X server, it is the whole monitor and there are no title bars, which
// is then the truth. Fullscreen is GLFW's "windowed fullscreen": the window is
// given the monitor at the monitor's current video mode, so nothing switches.
#include "shell/game_state.h"

#include "shell/platform.h"
#include "shell/platform/glfw.h"

// Where the window stood before F3 took it fullscreen.
struct WindowedPlace { int x, y, width, height; };
static WindowedPlace windowed;

// raylib's GetWindowHandle() is the GLFW window on Linux but the HWND on Windows;
// the game's window is the one whose context raylib made current, everywhere.
static GLFWwindow *game_window() { return glfwGetCurrentContext(); }

static GLFWmonitor *window_monitor()
{
    int count = 0;
    GLFWmonitor **monitors = glfwGetMonitors(&count);
    int current = GetCurrentMonitor();
    if (monitors == nullptr || current < 0 || current >= count) return nullptr;
    return monitors[current];
}

// Called by startup() in place of a bare InitWindow: a screen whose usable area
// holds 1280x1024 gets exactly that window; a smaller one the largest 5:4
// window that fits, centred in the usable area.
void open_game_window(const char *title)
{
    SetConfigFlags(FLAG_VSYNC_HINT | FLAG_WINDOW_RESIZABLE);
    InitWindow(PICTURE_WIDTH, PICTURE_HEIGHT, title);
    install_press_latch();
    GLFWmonitor *monitor = window_monitor();
    if (monitor == nullptr) return;
    int ax = 0, ay = 0, aw = 0, ah = 0;
    glfwGetMonitorWorkarea(monitor, &ax, &ay, &aw, &ah);
    int left = 0, top = 0, right = 0, bottom = 0;
    glfwGetWindowFrameSize(game_window(), &left, &top, &right, &bottom);
    int usable_w = aw - left - right, usable_h = ah - top - bottom;
    if (usable_w <= 0 || usable_h <= 0) return;
    int w = 0, h = 0;
    fit_window_size(usable_w, usable_h, &w, &h);
    if (w == PICTURE_WIDTH && h == PICTURE_HEIGHT) return;
    SetWindowSize(w, h);
    SetWindowPosition(ax + left + (usable_w - w) / 2, ay + top + (usable_h - h) / 2);
}

// F3: the whole screen at its own resolution, and back to the window it came from.
void toggle_fullscreen()
{
    GLFWwindow *window = game_window();
    if (glfwGetWindowMonitor(window) != nullptr) {
        glfwSetWindowMonitor(window, nullptr, windowed.x, windowed.y, windowed.width, windowed.height, 0);
        return;
    }
    GLFWmonitor *monitor = window_monitor();
    if (monitor == nullptr) return;
    const GLFWvidmode *mode = glfwGetVideoMode(monitor);
    if (mode == nullptr) return;
    glfwGetWindowPos(window, &windowed.x, &windowed.y);
    glfwGetWindowSize(window, &windowed.width, &windowed.height);
    // A fullscreen window that hides itself whenever another window is clicked is a nuisance.
    glfwSetWindowAttrib(window, GLFW_AUTO_ICONIFY, 0);
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}
