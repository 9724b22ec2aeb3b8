// render_screens_test.cpp -- the real frame renderer on a seeded new game: pictures saved for
// review under the build folder (screens/), and the checks that the final copy and the mosaic
// pass act as they should.
#include <gtest/gtest.h>

#include <math.h>    // Required for: sqrtf(), fminf()
#include <stdio.h>
#include <sys/stat.h>   // Required for: mkdir()

#include "actors/actor.h"
#include "galaxy/world.h"
#include "presentation/presentation.h"
#include "shell/game_state.h"
#include "shell/platform.h"
#include "window_fixture.h"

namespace {

const char *const SCREENS_DIR = "../screens";

void steady_frames(int, InputFrame *out, void *)
{
    out->frame_time = 1.0f / 60.0f;   // one tick per frame
    out->mouse = Vector2{ 820.0f, 600.0f };
}

void save(Image image, const char *name)
{
    mkdir(SCREENS_DIR, 0755);
    char path[256];
    snprintf(path, sizeof path, "%s/%s.png", SCREENS_DIR, name);
    ExportImage(image, path);
}

// The window's picture as the player sees it, CRT pass included.
Image grab_window() { return LoadImageFromScreen(); }

// The composed picture before the final copy; stored upside down like every render texture.
Image grab_scene()
{
    Image image = LoadImageFromTexture(scene_target.texture);
    ImageFlipVertical(&image);
    return image;
}

// Writes into shown_path a shortest route (breadth first) from `from` to the
// farthest node that is at least `min_steps` links away; returns that node or -1.
int32_t show_route_to_far_node(int32_t from, int32_t min_steps)
{
    int32_t came_from[MAX_NODES], steps[MAX_NODES], queue[MAX_NODES];
    for (int32_t n = 0; n < MAX_NODES; n++) { came_from[n] = -1; steps[n] = -1; }
    int32_t head = 0, tail = 0, far = -1;
    steps[from] = 0;
    queue[tail++] = from;
    while (head < tail) {
        int32_t n = queue[head++];
        if (steps[n] >= min_steps && far == -1) far = n;
        for (int32_t k = 0; k < MAX_LINKS; k++) {
            int32_t m = nodes[n].links[k];
            if (m < 0 || m >= MAX_NODES || steps[m] != -1) continue;
            steps[m] = steps[n] + 1;
            came_from[m] = n;
            queue[tail++] = m;
        }
    }
    if (far == -1) return -1;
    for (int32_t k = 0; k < MAX_NODES; k++) shown_path[k] = -1;
    for (int32_t n = far, k = steps[far]; n != -1; n = came_from[n], k--) shown_path[k] = n;
    return far;
}

// The node whose surroundings, at the given zoom, hold the most kinds of map
// object and planets: the busiest view for a picture.
Vector2 busiest_view(float zoom)
{
    float half_w = 640.0f / zoom, half_h = 512.0f / zoom;
    Vector2 best = ships[0].pos;
    int32_t best_score = -1;
    for (const Node &centre : nodes) {
        if (!centre.exists) continue;
        bool kinds[32] = {};
        int32_t score = 0;
        for (const Ship &s : ships) {
            if (!s.active || s.node < 0) continue;
            Vector2 p = nodes[s.node].pos;
            if (p.x < centre.pos.x - half_w + 100 || p.x > centre.pos.x + half_w - 100) continue;
            if (p.y < centre.pos.y - half_h + 150 || p.y > centre.pos.y + half_h - 150) continue;
            if (!kinds[s.kind & 31]) score += 10;
            kinds[s.kind & 31] = true;
        }
        for (const Node &n : nodes)
            if (n.exists && n.planet_sprite > 0 && n.pos.x > centre.pos.x - half_w && n.pos.x < centre.pos.x + half_w &&
                n.pos.y > centre.pos.y - half_h && n.pos.y < centre.pos.y + half_h) score += 1;
        if (score > best_score) { best_score = score; best = centre.pos; }
    }
    return best;
}

// Nodes nearest to `from` that hold nothing: no kind, no planet, no ship.
int32_t nearest_free_nodes(int32_t from, int32_t *out, int32_t max)
{
    int32_t count = 0;
    bool used[MAX_NODES] = {};
    used[from] = true;
    for (const Ship &s : ships)
        if (s.active && s.node >= 0) used[s.node] = true;
    while (count < max) {
        int32_t best = -1;
        float best_d = 1e9f;
        for (int32_t n = 0; n < MAX_NODES; n++) {
            if (used[n] || !nodes[n].exists || nodes[n].kind != EMPTY || nodes[n].planet_sprite > 0) continue;
            float dx = nodes[n].pos.x - nodes[from].pos.x, dy = nodes[n].pos.y - nodes[from].pos.y;
            if (dx * dx + dy * dy < best_d) { best_d = dx * dx + dy * dy; best = n; }
        }
        if (best == -1) break;
        used[best] = true;
        out[count++] = best;
    }
    return count;
}

// Brings one map object of each kind next to the player's ship, so that one
// window shows them all: the seeded galaxy scatters them over the whole world.
void gather_around_player()
{
    const int32_t kinds[] = { STATION, PATROL, VOIDSTAR, WARP_COIL, DERELICT, RESCUE };
    int32_t free_nodes[8];
    int32_t n_free = nearest_free_nodes(ships[0].node, free_nodes, 8);
    int32_t used = 0;
    for (int32_t kind : kinds) {
        for (int32_t slot = 1; slot < MAX_SHIPS && used < n_free; slot++) {
            Ship &s = ships[slot];
            if (!s.active || s.kind != kind) continue;
            if (s.kind != PATROL) nodes[s.node].kind = EMPTY;
            s.node = free_nodes[used++];
            s.pos = nodes[s.node].pos;
            if (s.kind != PATROL) nodes[s.node].kind = s.kind == STATION ? PIMP_STATION : s.kind;
            break;
        }
    }
    if (used < n_free) {
        int32_t fire = free_nodes[used];
        create_misc_event(2, fire);
        nodes[fire].pulse_turns = 5;               // an artifact pulsing: stars flare on its ring
        nodes[fire].pulse_radius = 150.0f;
    }
}

// Horizontal neighbours that differ along a few rows: a mosaic leaves few.
int32_t row_changes(const Image &image)
{
    Color *pixels = LoadImageColors(image);
    int32_t changes = 0;
    for (int32_t y = 100; y < image.height; y += 97)
        for (int32_t x = 1; x < image.width; x++) {
            Color a = pixels[y * image.width + x - 1], b = pixels[y * image.width + x];
            if (a.r != b.r || a.g != b.g || a.b != b.b) changes++;
        }
    UnloadImageColors(pixels);
    return changes;
}

bool node_holds_ship(int32_t n)
{
    for (const Ship &s : ships)
        if (s.active && s.node == n) return true;
    return false;
}

float distance_to_segment(Vector2 p, Vector2 a, Vector2 b)
{
    float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    float t = len2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return sqrtf(ex * ex + ey * ey);
}

struct RouteLook {
    int32_t links_in_view;   // links of shown_path whose middle is in the window
    int32_t links_lit;       // of those, links with a yellow pixel near their middle
    int32_t changed;         // pixels that differ between the two pictures
    int32_t stray;           // of those, pixels further than a line's width from every route link
};

// A link on the route is drawn half-opaque yellow instead of faint white: redder and
// less blue than the same spot without the route. Planets may cover a link's middle,
// so the middle third of each link is searched.
RouteLook compare_route(const Image &with, const Image &without)
{
    RouteLook look = {};
    Color *a = LoadImageColors(with), *b = LoadImageColors(without);
    const int32_t w = with.width, h = with.height;
    auto yellower = [&](int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        Color p = a[y * w + x], q = b[y * w + x];
        return p.r >= q.r + 50 && p.b < q.b;
    };
    Vector2 ends[MAX_NODES][2];
    int32_t segments = 0;
    for (int32_t k = 0; k + 1 < MAX_NODES && shown_path[k + 1] != -1; k++) {
        Vector2 p = GetWorldToScreen2D(nodes[shown_path[k]].pos, camera);
        Vector2 q = GetWorldToScreen2D(nodes[shown_path[k + 1]].pos, camera);
        ends[segments][0] = p;
        ends[segments][1] = q;
        segments++;
        Vector2 mid = { (p.x + q.x) / 2, (p.y + q.y) / 2 };
        if (mid.x < 0 || mid.y < 0 || mid.x >= w || mid.y >= h) continue;
        look.links_in_view++;
        bool found = false;
        for (float t = 1.0f / 3.0f; t <= 2.0f / 3.0f && !found; t += 0.01f)
            found = yellower((int32_t)(p.x + t * (q.x - p.x)), (int32_t)(p.y + t * (q.y - p.y)));
        if (found) look.links_lit++;
    }
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            Color p = a[y * w + x], q = b[y * w + x];
            if (p.r == q.r && p.g == q.g && p.b == q.b) continue;
            look.changed++;
            float nearest = 1e9f;
            for (int32_t k = 0; k < segments; k++)
                nearest = fminf(nearest, distance_to_segment(Vector2{ (float)x, (float)y }, ends[k][0], ends[k][1]));
            if (nearest > 8.0f) look.stray++;
        }
    UnloadImageColors(a);
    UnloadImageColors(b);
    return look;
}

// Red, green and blue of every pixel; the window keeps no alpha worth comparing.
bool same_pixels(const Image &a, const Image &b)
{
    if (a.width != b.width || a.height != b.height) return false;
    Color *pa = LoadImageColors(a), *pb = LoadImageColors(b);
    bool same = true;
    for (int32_t i = 0; i < a.width * a.height && same; i++)
        same = pa[i].r == pb[i].r && pa[i].g == pb[i].g && pa[i].b == pb[i].b;
    UnloadImageColors(pa);
    UnloadImageColors(pb);
    return same;
}

class RenderScreensTest : public WindowTest {
protected:
    void SetUp() override
    {
        seed_random(20261215);
        new_game();
        game.screen = SCREEN_PLAY;
        game.scanner_level = 2;                   // every planet shows its trade
        game.savings = 12345;
        game.money = 678;
        ships[0].cargo[0] = 2;
        ships[0].cargo[2] = 1;
        ships[0].cargo[3] = 3;
        camera.target = ships[0].pos;
        set_input_script(steady_frames, nullptr);
        for (int i = 0; i < 30; i++) frame_step();
    }
};

} // namespace

TEST_F(RenderScreensTest, PlayScreenSelectedPathAndZoomedOut)
{
    gather_around_player();
    game.wanted_alpha = 0.9f;
    game.wanted_turns = 3;
    for (int i = 0; i < 12; i++)
        spawn_spark(ships[0].pos.x + 200.0f, ships[0].pos.y + 150.0f, 0.0f, Color{ 255, 161, 0, 255 }, 0.5f, 0.3f);
    camera.target = ships[0].pos;
    for (int i = 0; i < 40; i++) frame_step();
    save(grab_window(), "play");
    game.wanted_zoom = 0.7f;
    camera.zoom = 0.7f;
    frame_step();
    save(grab_window(), "play_wide");
    game.wanted_zoom = 1.0f;
    camera.zoom = 1.0f;

    int32_t dest = show_route_to_far_node(ships[0].node, 3);
    ASSERT_NE(dest, -1);
    game.selected_node = dest;
    game.path_dest = dest;
    game.path_valid = 1;
    camera.target = Vector2{ (ships[0].pos.x + nodes[dest].pos.x) * 0.5f,
                             (ships[0].pos.y + nodes[dest].pos.y) * 0.5f };
    for (int i = 0; i < 8; i++) frame_step();
    save(grab_window(), "selected_path");

    // The same frame with and without the route: it lights its own links and nothing else.
    Image with_route = grab_scene();
    game.path_valid = 0;
    draw_frame();
    Image without_route = grab_scene();
    game.path_valid = 1;
    RouteLook look = compare_route(with_route, without_route);
    UnloadImage(with_route);
    UnloadImage(without_route);
    EXPECT_GE(look.links_in_view, 2);
    EXPECT_EQ(look.links_lit, look.links_in_view) << "a link of the route is not drawn yellow";
    EXPECT_GT(look.changed, 500);
    EXPECT_EQ(look.stray, 0) << "pixels away from the route changed with it";

    // Half zoom on a view the test places inside the world itself: at 0.5 the
    // window shows 2560 by 2048 of the 5120 by 4096 world, so the centre stays
    // 1280 and 1024 from its edges. The camera follows no ship meanwhile.
    const float HALF = 0.5f;
    Vector2 view = busiest_view(HALF);
    view.x = fminf(fmaxf(view.x, 640.0f / HALF), WORLD_W - 640.0f / HALF);
    view.y = fminf(fmaxf(view.y, 512.0f / HALF), WORLD_H - 512.0f / HALF);
    game.follow_ship = -1;
    game.wanted_zoom = HALF;
    camera.zoom = HALF;
    camera.target = view;
    frame_step();
    save(grab_window(), "zoom_half");
    // Drawn at half size: each free node's disc lies half as far from the window's
    // centre as it lies in the world from the view's centre. The places come from
    // the zoom and the view set here, never from the camera under test, so a camera
    // that eased away from them draws its nodes elsewhere.
    Image half = grab_scene();
    int32_t seen = 0, lit = 0;
    for (int32_t n = 0; n < MAX_NODES; n++) {
        if (!nodes[n].exists || node_holds_ship(n)) continue;
        Vector2 at = { 640.0f + (nodes[n].pos.x - view.x) * HALF, 512.0f + (nodes[n].pos.y - view.y) * HALF };
        if (at.x < 20 || at.x > 1260 || at.y < 20 || at.y > 900) continue;
        seen++;
        Color c = GetImageColor(half, (int)at.x, (int)at.y);
        if (c.r > 140 && c.g > 140) lit++;
        else ADD_FAILURE() << "node " << n << " at " << at.x << "," << at.y << " shows " << (int)c.r << ","
                           << (int)c.g << "," << (int)c.b;
    }
    UnloadImage(half);
    EXPECT_GE(seen, 12) << "too few nodes in the half-zoom view to tell";
    EXPECT_EQ(lit, seen);
}

TEST_F(RenderScreensTest, CrtPassChangesOnlyTheFinalCopy)
{
    game.crt_enabled = 1;
    draw_frame();
    Image window_on = grab_window();
    Image scene_on = grab_scene();
    game.crt_enabled = 0;
    draw_frame();
    Image window_off = grab_window();
    Image scene_off = grab_scene();
    save(window_on, "crt_on");
    save(window_off, "crt_off");

    EXPECT_TRUE(same_pixels(scene_on, scene_off)) << "the composed picture does not depend on the CRT toggle";
    EXPECT_FALSE(same_pixels(window_on, window_off));
    EXPECT_TRUE(same_pixels(window_off, scene_off)) << "without the CRT the copy is exact";
    for (Image *image : { &window_on, &scene_on, &window_off, &scene_off }) UnloadImage(*image);
}

TEST_F(RenderScreensTest, MosaicPassRunsOnlyForAPositiveAmount)
{
    game.crt_enabled = 0;
    game.mosaic = 0.0f;
    update_shader_uniforms();
    draw_frame();
    Image plain = grab_scene();

    game.mosaic = -0.2f;                         // what a refusal pulse leaves behind
    update_shader_uniforms();
    draw_frame();
    Image negative = grab_scene();
    EXPECT_TRUE(same_pixels(plain, negative));

    game.mosaic = 0.5f;
    update_shader_uniforms();
    draw_frame();
    Image mosaic = grab_scene();
    Image seen = grab_window();                  // opaque, as the player sees it
    save(seen, "mosaic");
    UnloadImage(seen);
    int32_t plain_changes = row_changes(plain), mosaic_changes = row_changes(mosaic);
    EXPECT_GT(plain_changes, 200);
    EXPECT_LT(mosaic_changes * 5, plain_changes) << plain_changes << " vs " << mosaic_changes;
    game.mosaic = 0.0f;
    UnloadImage(plain);
    UnloadImage(negative);
    UnloadImage(mosaic);
}

// The HUD hands the camera back when it is done; the buttons and the pointer
// after it must still land in window pixels wherever the camera looks.
TEST_F(RenderScreensTest, PointerStaysInWindowPlaceWhateverTheCamera)
{
    game.crt_enabled = 0;
    camera.target = Vector2{ 3500.0f, 3000.0f };
    camera.zoom = 0.75f;
    const Vector2 spots[2] = { { 300.0f, 300.0f }, { 900.0f, 700.0f } };
    Image frames[2];
    for (int k = 0; k < 2; k++) {
        game.mouse = spots[k];
        draw_frame();
        frames[k] = grab_scene();
    }
    Color *a = LoadImageColors(frames[0]), *b = LoadImageColors(frames[1]);
    int32_t changed = 0, stray = 0;
    for (int32_t y = 0; y < frames[0].height; y++)
        for (int32_t x = 0; x < frames[0].width; x++) {
            Color p = a[y * frames[0].width + x], q = b[y * frames[0].width + x];
            if (p.r == q.r && p.g == q.g && p.b == q.b) continue;
            changed++;
            bool near = false;
            for (const Vector2 &s : spots)
                near = near || (x >= s.x - 4 && x < s.x + 60 && y >= s.y - 4 && y < s.y + 60);
            if (!near) stray++;
        }
    UnloadImageColors(a);
    UnloadImageColors(b);
    UnloadImage(frames[0]);
    UnloadImage(frames[1]);
    EXPECT_GT(changed, 50);
    EXPECT_EQ(stray, 0);
}
