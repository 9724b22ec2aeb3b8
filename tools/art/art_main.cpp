// art_main.cpp -- zv_art: writes every picture and font of the game's gfx/ folder.
//
// Usage: zv_art <assets/art folder> <output gfx folder> [desktop icon .png [web icon folder]]
#include "art.h"

#include <stdio.h>   // Required for: fprintf

std::vector<Sprite> load_glyphs(const std::string &path);

static const int portraits[25] = { 1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 25, 29, 30, 31, 32, 33, 34, 35 };

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 5) {
        fprintf(stderr, "usage: zv_art <art sources> <gfx output> [icon.png [web icon folder]]\n");
        return 2;
    }
    SetTraceLogLevel(LOG_WARNING);
    std::string src = argv[1], out = std::string(argv[2]) + "/";
    load_palette(src + "/palette.txt");
    std::vector<Sprite> sprites;
    for (const char *file : { "crew.txt", "ships.txt", "icons.txt" }) {
        auto more = load_sprites(src + "/" + file);
        sprites.insert(sprites.end(), more.begin(), more.end());
    }
    auto menu_glyphs = load_glyphs(src + "/font_menu.txt");
    auto square_glyphs = load_glyphs(src + "/font_square.txt");

    struct Out { const char *name; Image img; };
    Out outs[] = {
        { "tex_title.png",         make_title(square_glyphs) },
        { "tex_title_bg.png",      make_title_bg() },
        { "tex_summary_bg.png",    make_summary_bg() },
        { "tex_8x.png",            make_tex_8x(sprites) },
        { "tex_32x.png",           make_tex_32x(sprites) },
        { "tex_64x.png",           make_tex_64x() },
        { "box_tex.png",           make_box_tex() },
        { "tex_crew.png",          make_tex_crew(sprites) },
        { "tex_aura.png",          make_tex_aura(sprites) },
        { "tex_voidstar.png",      make_voidstar() },
        { "tex_celestial_r.png",   make_celestial(true) },
        { "tex_celestial_b.png",   make_celestial(false) },
        { "tex_star.png",          make_star() },
        { "tex_stars.png",         make_nebula(864, 688) },
        { "tex_l_stripe.png",      make_l_stripe() },
        { "tex_stripes.png",       make_stripes() },
        { "tex_mouse_pointer.png", make_pointer(sprites) },
        { "map_1.png",             make_galaxy_map() },
        { "map_2.png",             make_tutorial_map() },
        { "noop_01.png",           make_font(menu_glyphs, false, 0) },
        { "5x_square.png",         make_font(square_glyphs, true, 5) },
    };
    for (Out &o : outs) {
        save(o.img, out + o.name);
        UnloadImage(o.img);
    }
    if (argc >= 4) {
        Image icon = make_icon(sprites, 128);
        save(icon, argv[3]);
        UnloadImage(icon);
    }
    if (argc == 5) {   // the web app's icons, at the sizes browsers ask a manifest for
        for (int size : { 192, 512 }) {
            Image icon = make_icon(sprites, size);
            save(icon, std::string(argv[4]) + "/icon-" + std::to_string(size) + ".png");
            UnloadImage(icon);
        }
    }
    for (int n : portraits) {
        Image img = make_portrait(n, sprites);
        save(img, out + "tex_port_" + std::to_string(n) + ".png");
        UnloadImage(img);
    }
    return 0;
}
