// presentation.h -- camera, frame composition, sprite animations and easing.
#pragma once

#include <stdint.h>   // Required for: int32_t

void laggy_cam(int32_t ship);       // per tick: ease the camera target towards a ship
void ease_zoom();                   // per tick: ease the zoom towards wanted_zoom
void init_sprite_anims();           // fill the sprite animation table at start-up
void step_sprite_anims();           // per tick: advance every actor's animation
void update_shader_uniforms();      // per tick
void roll_counters();               // per tick: HUD money counters
void draw_frame();                  // compose and present one frame
