// camera.cpp -- the one world camera: clamp, follow lag, zoom easing and the player's pan and zoom
//
// NOTES: the target is the world point at the window centre. Following and
// zooming are eased per tick; the drag and the wheel only change the target
// and wanted_zoom, and the clamp run by every frame keeps the view inside the
// world.
#include "presentation/presentation.h"

#include <math.h>     // Required for: fabsf()

#include "galaxy/world.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "shell/platform.h"

static const float FOLLOW_DEAD_ZONE = 0.05f;   // share of the window the ship may stray unfollowed
static const float FOLLOW_RATE      = 20.0f;    // pixels per tick per window-width of distance
static const float ZOOM_IN_STEP     = 0.016f;
static const float ZOOM_OUT_STEP    = 0.023f;
static const float WHEEL_ZOOM_STEP  = 0.125f;
static const float ZOOM_MIN         = 0.5f;
static const float ZOOM_MAX         = 1.5f;

Camera2D camera = { { 640.0f, 512.0f }, { 640.0f, 512.0f }, 0.0f, 1.0f };

void reset_camera()
{
    camera.offset = Vector2{ 640.0f, 512.0f };
    camera.target = Vector2{ 640.0f, 512.0f };
    camera.rotation = 0.0f;
    camera.zoom = 1.0f;
}

// When the view is wider than the world the far-edge test wins, pinning the
// view to the right or bottom edge.
void clamp_camera()
{
    float z = camera.zoom;
    float half_w = 640.0f / z;
    float half_h = 512.0f / z;
    float max_x = (float)(5120.0 - 640.0 / (double)z);
    float max_y = (float)(4096.0 - 512.0 / (double)z);
    if (half_w > camera.target.x) camera.target.x = half_w;
    if (camera.target.x > max_x) camera.target.x = max_x;
    if (half_h > camera.target.y) camera.target.y = half_h;
    if (camera.target.y > max_y) camera.target.y = max_y;
}

// The camera closes a share of the distance that grows with it, and rests
// while the ship is within 64 by 51.2 pixels of the view centre.
void laggy_cam(int32_t ship)
{
    if (ship < 0 || ship >= MAX_SHIPS) {
        log_message(LV_ERROR, "Ship OOB in call to %s. Ship = %d", "laggy_cam", ship);
        return;
    }
    float dx = (ships[ship].pos.x - camera.target.x) / 1280.0f;
    float dy = (ships[ship].pos.y - camera.target.y) * 0.0009765625f;
    float step_x = fabsf(dx) > FOLLOW_DEAD_ZONE ? FOLLOW_RATE * fabsf(dx) : 0.0f;
    float step_y = fabsf(dy) > FOLLOW_DEAD_ZONE ? FOLLOW_RATE * fabsf(dy) : 0.0f;
    if (dx > 0.0f) camera.target.x += step_x;
    if (dx < 0.0f) camera.target.x -= step_x;
    if (dy > 0.0f) camera.target.y += step_y;
    if (dy < 0.0f) camera.target.y -= step_y;
    clamp_camera();
}

// Zooming in is slower per tick than zooming out; neither overshoots.
void ease_zoom()
{
    float w = game.wanted_zoom;
    float z = camera.zoom;
    if (w > z) {
        float next = z + ZOOM_IN_STEP;
        camera.zoom = next > w ? w : next;
    } else if (z > w) {
        float next = z - ZOOM_OUT_STEP;
        camera.zoom = next < w ? w : next;
    }
}

// Called by the map interaction once per frame while no menu is active.
void camera_input()
{
    if (in_mouse_down(MOUSE_BUTTON_RIGHT)) {
        Vector2 delta = in_mouse_delta();
        float k = -1.0f / camera.zoom;
        game.follow_ship = -1;
        camera.target.x += delta.x * k;
        camera.target.y += delta.y * k;
    }
    float wheel = in_wheel();
    if (wheel != 0.0f) {
        float w = game.wanted_zoom + wheel * WHEEL_ZOOM_STEP;
        if (w < ZOOM_MIN) w = ZOOM_MIN;
        if (w > ZOOM_MAX) w = ZOOM_MAX;
        game.wanted_zoom = w;
    }
    if (in_mouse_down(MOUSE_BUTTON_MIDDLE)) game.wanted_zoom = 1.0f;
}
