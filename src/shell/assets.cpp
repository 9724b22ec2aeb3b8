// assets.cpp -- the asset catalog: loads every picture, font and shader once.
//
// NOTES: in the browser the page fetches the pictures the title does not show after the
// title is up (file_comes_later); start-up leaves their textures empty, which raylib draws
// as nothing, and load_late_pictures loads each between two frames once it has arrived.
#include "shell/assets.h"
#include "shell/platform.h"

#include "presentation/cell_bounds.h"
#include "shell/game_state.h"   // Required for: game.mosaic, screen_size, screen_aspect

Texture2D tex_title;
Texture2D tex_title_bg;
Texture2D tex_summary_bg;
Texture2D tex_8x;
Texture2D tex_32x;
Texture2D tex_64x;
Texture2D box_tex;
Texture2D tex_crew;
Texture2D tex_aura;
Texture2D tex_voidstar;
Texture2D tex_celestial_r;
Texture2D tex_celestial_b;
Texture2D tex_star;
Texture2D tex_stars;
Texture2D tex_l_stripe;
Texture2D tex_stripes;
Texture2D tex_mouse_pointer;

Image map_1;
Image map_2;

Texture2D tex_port[PORTRAIT_COUNT];

Font menu_font;
Font square_font;

Shader wave_shader;
Shader mosaic_shader;
Shader crt_shader;
Shader edge_fade_shader;

int wave_loc_time;
int wave_loc_freq_x;
int wave_loc_freq_y;
int wave_loc_amp_x;
int wave_loc_amp_y;
int wave_loc_speed_x;
int wave_loc_speed_y;
int mosaic_loc_size;
int mosaic_loc_aspect;

// Where a picture is first drawn: in the browser the page fetches the map's and the summary's
// after the title is up, and play begins only once the map's are in.
enum FirstDrawn : int32_t { ON_TITLE, ON_MAP, ON_SUMMARY };

struct TextureFile {
    Texture2D *texture;
    const char *file;
    int32_t cell;         // sheets drawn by cells are measured, so only their visible part is drawn
    FirstDrawn first;
};

static const TextureFile texture_files[] = {
    { &tex_title,         "gfx/tex_title.png",          0, ON_TITLE },
    { &tex_title_bg,      "gfx/tex_title_bg.png",       0, ON_TITLE },
    { &tex_summary_bg,    "gfx/tex_summary_bg.png",     0, ON_SUMMARY },
    { &tex_8x,            "gfx/tex_8x.png",             8, ON_MAP },
    { &tex_32x,           "gfx/tex_32x.png",           32, ON_MAP },
    { &tex_64x,           "gfx/tex_64x.png",           64, ON_MAP },
    { &box_tex,           "gfx/box_tex.png",            0, ON_MAP },
    { &tex_crew,          "gfx/tex_crew.png",          32, ON_MAP },
    { &tex_aura,          "gfx/tex_aura.png",           0, ON_MAP },
    { &tex_voidstar,      "gfx/tex_voidstar.png",     128, ON_MAP },
    { &tex_celestial_r,   "gfx/tex_celestial_r.png",  173, ON_MAP },
    { &tex_celestial_b,   "gfx/tex_celestial_b.png",  173, ON_MAP },
    { &tex_star,          "gfx/tex_star.png",          64, ON_MAP },
    { &tex_stars,         "gfx/tex_stars.png",          0, ON_MAP },
    { &tex_l_stripe,      "gfx/tex_l_stripe.png",       0, ON_MAP },
    { &tex_stripes,       "gfx/tex_stripes.png",        0, ON_TITLE },
    { &tex_mouse_pointer, "gfx/tex_mouse_pointer.png",  0, ON_TITLE },
};

enum { TEXTURE_FILE_COUNT = sizeof texture_files / sizeof texture_files[0] };
static uint8_t texture_awaited[TEXTURE_FILE_COUNT];      // 1 from start-up, which left it for later, until its file is read
static uint8_t texture_unreadable[TEXTURE_FILE_COUNT];   // 1 once its file was read and held no picture

const int portrait_numbers[25] = {
    1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 25, 29, 30, 31, 32, 33, 34, 35,
};

static bool is_power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

static const char *portrait_file(int n) { return TextFormat("gfx/tex_port_%i.png", n); }

static void load_texture_file(const TextureFile &row)
{
    texture_awaited[&row - texture_files] = 0;
    Image image = LoadImage(row.file);
    *row.texture = Texture2D{};
    texture_unreadable[&row - texture_files] = image.data == nullptr ? 1 : 0;
    if (image.data == nullptr) return;   // a missing picture costs its texture only
    *row.texture = LoadTextureFromImage(image);
    // Scrolling bands draw past their texture's edge. The desktop GL repeats
    // every texture, but raylib clamps them all where non-power-of-two sizes
    // cannot repeat (WebGL 1); sizes that can are made to repeat everywhere.
    if (is_power_of_two(image.width) && is_power_of_two(image.height))
        SetTextureWrap(*row.texture, TEXTURE_WRAP_REPEAT);
    if (row.cell > 0) measure_cells(image, *row.texture, row.cell);
    UnloadImage(image);
}

void load_textures()
{
    for (const TextureFile &row : texture_files) {
        *row.texture = Texture2D{};
        if (file_comes_later(row.file)) texture_awaited[&row - texture_files] = 1;
        else load_texture_file(row);
    }
    map_1 = LoadImage("gfx/map_1.png");
    map_2 = LoadImage("gfx/map_2.png");
    for (int n : portrait_numbers)
        if (!file_comes_later(portrait_file(n))) tex_port[n] = LoadTexture(portrait_file(n));
}

static bool arrived(const char *file) { return !file_comes_later(file) && FileExists(file); }

// Called between two frames when the browser page says files have arrived: pictures not loaded
// yet whose files are there now are loaded as start-up would have, one at least and then more
// until `seconds` have passed, so no frame decodes many. Answers whether it stopped with time
// up, and so whether more may wait.
bool load_late_pictures(double seconds)
{
    double until = GetTime() + seconds;
    bool loaded = false;
    for (const TextureFile &row : texture_files) {
        if (row.texture->id != 0 || texture_unreadable[&row - texture_files] || !arrived(row.file)) continue;
        if (loaded && GetTime() >= until) return true;
        load_texture_file(row);
        loaded = true;
    }
    for (int n : portrait_numbers) {
        if (tex_port[n].id != 0 || !arrived(portrait_file(n))) continue;
        if (loaded && GetTime() >= until) return true;
        tex_port[n] = LoadTexture(portrait_file(n));
        loaded = true;
    }
    return false;
}

bool map_pictures_coming()
{
    for (const TextureFile &row : texture_files)
        if (row.first <= ON_MAP && texture_awaited[&row - texture_files] && (file_comes_later(row.file) || FileExists(row.file)))
            return true;
    return false;
}

int pictures_missing()
{
    int missing = 0;
    for (const TextureFile &row : texture_files) missing += row.texture->id == 0 ? 1 : 0;
    for (int n : portrait_numbers) missing += tex_port[n].id == 0 ? 1 : 0;
    return missing;
}

void load_fonts()
{
    menu_font = LoadFont("gfx/noop_01.png");
    square_font = LoadFont("gfx/5x_square.png");
}

void load_shaders()
{
    wave_shader = LoadShader(nullptr, TextFormat("shaders/wave_%i.fs", platform_glsl_version()));
    wave_loc_time = GetShaderLocation(wave_shader, "secondes");
    wave_loc_freq_x = GetShaderLocation(wave_shader, "freqX");
    wave_loc_freq_y = GetShaderLocation(wave_shader, "freqY");
    wave_loc_amp_x = GetShaderLocation(wave_shader, "ampX");
    wave_loc_amp_y = GetShaderLocation(wave_shader, "ampY");
    wave_loc_speed_x = GetShaderLocation(wave_shader, "speedX");
    wave_loc_speed_y = GetShaderLocation(wave_shader, "speedY");
    int wave_loc_size = GetShaderLocation(wave_shader, "size");
    SetShaderValue(wave_shader, wave_loc_size, &screen_size, SHADER_UNIFORM_VEC2);

    mosaic_shader = LoadShader(nullptr, TextFormat("shaders/mosaic_%i.fs", platform_glsl_version()));
    mosaic_loc_size = GetShaderLocation(mosaic_shader, "mosaic_size");
    mosaic_loc_aspect = GetShaderLocation(mosaic_shader, "aspect");
    SetShaderValue(mosaic_shader, mosaic_loc_size, &game.mosaic, SHADER_UNIFORM_FLOAT);
    SetShaderValue(mosaic_shader, mosaic_loc_aspect, &screen_aspect, SHADER_UNIFORM_FLOAT);

    crt_shader = LoadShader(nullptr, TextFormat("shaders/crt_%i.fs", platform_glsl_version()));
    int crt_loc_size = GetShaderLocation(crt_shader, "size");
    SetShaderValue(crt_shader, crt_loc_size, &screen_size, SHADER_UNIFORM_VEC2);

    edge_fade_shader = LoadShader(nullptr, TextFormat("shaders/edge_fade_%i.fs", platform_glsl_version()));
}
