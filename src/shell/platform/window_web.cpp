// window_web.cpp -- the game's canvas, and the F3 fullscreen, in the browser
//
// NOTES: the canvas keeps the picture's size and the page scales it.
#include "shell/game_state.h"

#include "shell/platform.h"

// Called by startup() in place of a bare InitWindow: the canvas at the picture's own size.
void open_game_window(const char *title)
{
    // A resizable canvas would follow the browser's window; the page scales a fixed one instead.
    SetConfigFlags(FLAG_VSYNC_HINT);
    InitWindow(PICTURE_WIDTH, PICTURE_HEIGHT, title);
    install_press_latch();
}

// F3: raylib's own fullscreen for the canvas, and back.
void toggle_fullscreen()
{
    ToggleFullscreen();
}
