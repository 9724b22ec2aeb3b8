// presentation.h -- camera, frame composition, sprite animations and easing.
#pragma once

#include <stdint.h>   // Required for: int32_t

#include "raylib.h"

// --- camera (camera.cpp) ---

extern Camera2D camera;             // frames the 5120 by 4096 galaxy; offset is the window centre

void reset_camera();                // new game: target (640, 512), rotation 0, zoom 1
void clamp_camera();                // keep the view inside the world
void laggy_cam(int32_t ship);       // per tick: ease the camera target towards a ship
void ease_zoom();                   // per tick: ease the zoom towards wanted_zoom
void camera_input();                // per frame on the map: right drag pans, wheel zooms, wheel click resets

// --- frame composition (render.cpp) ---

enum { DRAW_ORDER_SIZE = 640 };

// One entry of the actor draw order: the ground-position key and the actor slot.
// A slot that must not be drawn holds (-1, -1).
struct DrawPair { int32_t key; int32_t actor; };

extern DrawPair draw_order[DRAW_ORDER_SIZE];
extern float wave_time;             // the wave shader's running time, never reset
// Drawing that saves fill and leaves the picture as it is; off only to check that.
extern bool lean_drawing;

void draw_frame();                  // compose and present one frame
void mosaic_pass();                 // pixelate scene_target through post_target
void present_scene();               // draw_frame's last step: scene_target to the window, CRT when on
void update_shader_uniforms();      // per tick: wave time and mosaic block size
void sort_draw_order(int32_t left, int32_t right);   // quicksort of draw_order by key

// --- sprite animations, rolling counters, easing (anim.cpp) ---

enum { SPRITE_ANIM_COUNT = 15, ANIM_MAX_FRAMES = 10 };

struct AnimFrame { int32_t column, row, duration; };   // a sprite-sheet cell and its ticks

struct SpriteAnim {
    AnimFrame frames[ANIM_MAX_FRAMES];
    int32_t frame_count;            // 0: never played
};

extern SpriteAnim sprite_anims[SPRITE_ANIM_COUNT];

void init_sprite_anims();           // fill the sprite animation table at start-up
void step_sprite_anims();           // per tick: advance every actor's animation
void play_anim(int32_t actor, int32_t anim, int32_t repeats);   // repeats = extra loops
void stop_anim(int32_t actor);      // clear the animation, leave the cell shown
void roll_counters();               // per tick: HUD money counters

float ease_in(float t, float start, float end, float from, float to);    // tanh curve
float ease_out(float t, float start, float end, float from, float to);   // log curve
float remap_safe(float v, float a, float b, float c, float d);           // 0 when a == b
