// menu_screenshot_test.cpp -- an open menu and the spark burst of its close, drawn by the
// real frame renderer and saved as menu_open.png and spark_burst.png in the run folder.
#include <gtest/gtest.h>

#include "galaxy/world.h"
#include "menu_support.h"
#include "menus/menu.h"
#include "shell/game_state.h"
#include "shell/platform.h"
#include "window_fixture.h"

namespace {

struct Pointer { Vector2 at; };

void rest_pointer(int, InputFrame *out, void *user)
{
    out->frame_time = 1.0f / 60.0f;
    out->mouse = static_cast<Pointer *>(user)->at;
    out->buttons = 0;
}

// The composed frame before the CRT copy; render textures are stored upside down.
Image capture_scene(const char *file)
{
    Image image = LoadImageFromTexture(scene_target.texture);
    ImageFlipVertical(&image);
    ExportImage(image, file);
    return image;
}

int active_chains()
{
    int n = 0;
    for (const Chain &c : chains) n += c.active;
    return n;
}

} // namespace

class MenuPicture : public WindowTest {
protected:
    void TearDown() override
    {
        game.menu_modal = 0;
        WindowTest::TearDown();
    }
};

TEST_F(MenuPicture, OpenMenuGlowsAndItsCloseBurstsIntoChains)
{
    new_game();
    game.screen = SCREEN_PLAY;
    game.money = 6000;
    Pointer pointer = { item_centre(MENU_UPGRADE, 1) };
    set_input_script(rest_pointer, &pointer);

    menus[MENU_UPGRADE].item_disabled[0] = 1;
    enter_menu(MENU_UPGRADE);
    await_menu_open(MENU_UPGRADE);
    EXPECT_EQ(game.active_menu, MENU_UPGRADE);
    game.menu_modal = 1;
    for (int i = 0; i < 3; i++) frame_step();
    EXPECT_EQ(game.hovered_item, 1);   // worked out by the renderer's menu pass

    Image open = capture_scene("menu_open.png");
    // Just right of the box the glow still has the frame colour (209, 140, 71).
    Color glow = GetImageColor(open, 100 + 480 + 2, 60 + 100);
    EXPECT_GT(glow.r, 150);
    EXPECT_GT(glow.r, glow.b + 80);
    UnloadImage(open);

    game.menu_modal = 0;
    leave_menu(MENU_UPGRADE, true);
    EXPECT_EQ(game.active_menu, -1);
    EXPECT_EQ(menus[MENU_UPGRADE].visible, 0);
    EXPECT_EQ(active_chains(), 8);
    for (int i = 0; i < 20; i++) frame_step();
    EXPECT_EQ(active_chains(), 8);

    Image burst = capture_scene("spark_burst.png");
    // The top side has drifted about 40 pixels up from y 100: look for its glow there.
    int bright = 0;
    for (int y = 40; y < 80; y++) {
        Color c = GetImageColor(burst, 340, y);
        bright += c.r > 150 && c.r > c.b + 60;
    }
    EXPECT_GT(bright, 0);
    UnloadImage(burst);
}
