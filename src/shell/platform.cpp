// platform.cpp -- input and clock queries, live from raylib or from a script.
#include "shell/platform.h"

#include <stdlib.h>   // Required for: exit()
#include <string.h>   // Required for: memcpy(), memset()

struct InputSeam {
    InputScript script;
    void *user;
    int frame;
    InputFrame now;
    InputFrame before;
    QuitHandler quit;
};

static InputSeam seam;

void set_input_script(InputScript script, void *user)
{
    memset(&seam.now, 0, sizeof seam.now);
    memset(&seam.before, 0, sizeof seam.before);
    seam.now.frame_time = 1.0f / 60.0f;
    seam.script = script;
    seam.user = user;
    seam.frame = 0;
}

bool input_scripted() { return seam.script != nullptr; }
int input_frame_number() { return seam.frame; }

void input_begin_frame()
{
    if (seam.script == nullptr) return;
    memcpy(&seam.before, &seam.now, sizeof seam.now);
    seam.now.wheel = 0.0f;
    seam.now.close = false;
    seam.script(seam.frame, &seam.now, seam.user);
    seam.frame++;
}

static bool button_bit(const InputFrame &f, int button)
{
    return button >= 0 && button < 8 && ((f.buttons >> button) & 1) != 0;
}

static bool key_bit(const InputFrame &f, int key)
{
    return key >= 0 && key < INPUT_MAX_KEYS && f.keys[key] != 0;
}

Vector2 in_mouse_position()
{
    return seam.script ? seam.now.mouse : GetMousePosition();
}

Vector2 in_mouse_delta()
{
    if (seam.script == nullptr) return GetMouseDelta();
    return Vector2{ seam.now.mouse.x - seam.before.mouse.x, seam.now.mouse.y - seam.before.mouse.y };
}

bool in_mouse_down(int button)
{
    return seam.script ? button_bit(seam.now, button) : IsMouseButtonDown(button);
}

bool in_mouse_pressed(int button)
{
    if (seam.script == nullptr) return IsMouseButtonPressed(button);
    return button_bit(seam.now, button) && !button_bit(seam.before, button);
}

bool in_mouse_released(int button)
{
    if (seam.script == nullptr) return IsMouseButtonReleased(button);
    return !button_bit(seam.now, button) && button_bit(seam.before, button);
}

float in_wheel()
{
    return seam.script ? seam.now.wheel : GetMouseWheelMove();
}

bool in_key_pressed(int key)
{
    if (seam.script == nullptr) return IsKeyPressed(key);
    return key_bit(seam.now, key) && !key_bit(seam.before, key);
}

bool in_key_down(int key)
{
    return seam.script ? key_bit(seam.now, key) : IsKeyDown(key);
}

float in_frame_time()
{
    return seam.script ? seam.now.frame_time : GetFrameTime();
}

bool in_window_should_close()
{
    return seam.script ? seam.now.close : WindowShouldClose();
}

void set_quit_handler(QuitHandler handler) { seam.quit = handler; }

void quit_game()
{
    if (seam.quit != nullptr) seam.quit();
    exit(0);
}
