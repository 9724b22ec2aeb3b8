// press_latch_glfw.cpp -- the press latch fed from GLFW's own events, on the platforms whose
// window is GLFW's: the desktop (GLFW inside raylib) and the browser (Emscripten's GLFW,
// which takes them from the page's mouse and key events).
//
// NOTES: raylib 4.5 keeps only each button's and key's state, refreshed once a frame, so a
// press and a release between two frames would never read as down (platform.cpp). GLFW's
// callbacks see every event; ours are put in front of raylib's, which still run first.
#include "shell/platform.h"

#include "shell/platform/glfw.h"

static GLFWmousebuttonfun raylib_mouse_button;
static GLFWkeyfun raylib_key;

static void on_mouse_button(GLFWwindow *window, int button, int action, int mods)
{
    if (raylib_mouse_button != nullptr) raylib_mouse_button(window, button, action, mods);
    // raylib has taken the pointer's place from the moves that came before the press.
    if (action == GLFW_PRESS || action == GLFW_RELEASE) latch_mouse_button(button, action == GLFW_PRESS, GetMousePosition());
}

static void on_key(GLFWwindow *window, int key, int scancode, int action, int mods)
{
    if (raylib_key != nullptr) raylib_key(window, key, scancode, action, mods);
    if (action == GLFW_PRESS || action == GLFW_RELEASE) latch_key(key, action == GLFW_PRESS);
}

void install_press_latch()
{
    clear_press_latch();
    GLFWwindow *window = glfwGetCurrentContext();
    raylib_mouse_button = glfwSetMouseButtonCallback(window, on_mouse_button);
    raylib_key = glfwSetKeyCallback(window, on_key);
}
