// assets.h -- every picture, font, map image and shader, loaded once at start-up (in the
// browser, the pictures the title does not show once their files arrive).
//
// NOTES: nothing here is checked by the game itself; a missing file leaves
// raylib's empty texture, default font or default shader in place.
#pragma once

#include "raylib.h"

// Textures, in load order.
extern Texture2D tex_title;          // title logo, drawn at scale 2
extern Texture2D tex_title_bg;       // title background, scale 3 fills the window
extern Texture2D tex_summary_bg;     // summary background, scale 2.5
extern Texture2D tex_8x;             // 8-pixel cells: crew, cargo and trade icons
extern Texture2D tex_32x;            // 32-pixel cells: ships, shots, auras, bar frame
extern Texture2D tex_64x;            // 64-pixel cells: planets, warp coil
extern Texture2D box_tex;            // seamless fill of the tutorial boxes
extern Texture2D tex_crew;           // 32-pixel crew cells of the battle screen
extern Texture2D tex_aura;           // loaded only
extern Texture2D tex_voidstar;       // 128 by 128 hazard layer
extern Texture2D tex_celestial_r;    // 173 by 173 additive layer, red
extern Texture2D tex_celestial_b;    // 173 by 173 additive layer, blue
extern Texture2D tex_star;           // 64 by 64 star glow
extern Texture2D tex_stars;          // nebula behind the galaxy, drawn at scale 9
extern Texture2D tex_l_stripe;       // 128 by 32 stripe under "WANTED"
extern Texture2D tex_stripes;        // seamless scrolling stripes
extern Texture2D tex_mouse_pointer;  // drawn at scale 4, hot spot one texel in

extern Image map_1;                  // node layout of a normal galaxy (CPU side)
extern Image map_2;                  // node layout of the tutorial galaxy

enum { PORTRAIT_COUNT = 36 };
extern Texture2D tex_port[PORTRAIT_COUNT];   // menu box pictures; id 0 = none

extern Font menu_font;               // gfx/noop_01.png
extern Font square_font;             // gfx/5x_square.png

extern Shader wave_shader;
extern Shader mosaic_shader;
extern Shader crt_shader;
extern Shader edge_fade_shader;

extern int wave_loc_time;            // "secondes"
extern int wave_loc_freq_x;
extern int wave_loc_freq_y;
extern int wave_loc_amp_x;
extern int wave_loc_amp_y;
extern int wave_loc_speed_x;
extern int wave_loc_speed_y;
extern int mosaic_loc_size;
extern int mosaic_loc_aspect;

// Picture numbers that have a portrait file, ascending.
extern const int portrait_numbers[25];

void load_textures();   // textures and the two map images; a file that comes later is left empty
bool load_late_pictures(double seconds = 0.0);   // textures whose files arrived after start-up, for about that long; true: more may wait
bool map_pictures_coming();                // a picture the title or the map draws is not loaded, its file on the way
int pictures_missing();                    // textures and portraits with no picture loaded
void load_fonts();      // menu_font, square_font
void load_shaders();    // wave, mosaic, crt, edge_fade and their uniform locations
