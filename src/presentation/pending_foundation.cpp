// Temporary definitions until the camera, animations and frame renderer land.
#include "presentation/presentation.h"

#include "raylib.h"

void laggy_cam(int32_t) {}
void ease_zoom() {}
void init_sprite_anims() {}
void step_sprite_anims() {}
void update_shader_uniforms() {}
void roll_counters() {}

// Presents an empty frame so the window stays alive (EndDrawing polls input).
void draw_frame()
{
    BeginDrawing();
    ClearBackground(BLACK);
    EndDrawing();
}
