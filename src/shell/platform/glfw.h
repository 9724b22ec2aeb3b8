// glfw.h -- the few GLFW calls the GLFW platforms make past raylib, declared in one place.
//
// NOTES: raylib 4.5 carries GLFW inside it on the desktop (Linux, Windows), and Emscripten
// provides its own GLFW in the browser, but raylib's install ships no GLFW header; these
// declarations match glfw3.h (3.3 and later). The values are glfw3.h's. Only the files of
// src/shell/platform/ (and the frame benchmark's desktop file) include this.
#pragma once

extern "C" {
struct GLFWmonitor;
struct GLFWwindow;
struct GLFWvidmode { int width, height, redBits, greenBits, blueBits, refreshRate; };
typedef void (*GLFWmousebuttonfun)(GLFWwindow *window, int button, int action, int mods);
typedef void (*GLFWkeyfun)(GLFWwindow *window, int key, int scancode, int action, int mods);

GLFWwindow *glfwGetCurrentContext(void);
void *glfwGetProcAddress(const char *name);
GLFWmousebuttonfun glfwSetMouseButtonCallback(GLFWwindow *window, GLFWmousebuttonfun callback);
GLFWkeyfun glfwSetKeyCallback(GLFWwindow *window, GLFWkeyfun callback);
GLFWmonitor **glfwGetMonitors(int *count);
GLFWmonitor *glfwGetWindowMonitor(GLFWwindow *window);
const GLFWvidmode *glfwGetVideoMode(GLFWmonitor *monitor);
void glfwGetMonitorWorkarea(GLFWmonitor *monitor, int *x, int *y, int *width, int *height);
void glfwGetWindowFrameSize(GLFWwindow *window, int *left, int *top, int *right, int *bottom);
void glfwGetWindowPos(GLFWwindow *window, int *x, int *y);
void glfwGetWindowSize(GLFWwindow *window, int *width, int *height);
void glfwSetWindowMonitor(GLFWwindow *window, GLFWmonitor *monitor, int x, int y, int width, int height, int rate);
void glfwSetWindowAttrib(GLFWwindow *window, int attrib, int value);
}

enum {
    GLFW_RELEASE = 0,                 // a button or key let go
    GLFW_PRESS = 1,                   // pressed; GLFW_REPEAT (2) is a held key's repeat, no edge
    GLFW_AUTO_ICONIFY = 0x00020006,   // window attribute: minimise a fullscreen window that loses focus
};
