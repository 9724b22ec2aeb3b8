// camera_test.cpp -- follow lag, zoom easing, the world-edge clamp and the player's pan and zoom.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string>

#include "galaxy/world.h"
#include "presentation/presentation.h"
#include "shell/game_state.h"
#include "shell/log.h"
#include "shell/platform.h"
#include "log_reader.h"

namespace {

// One scripted input frame, applied before camera_input reads it.
struct ScriptedInput { Vector2 mouse; uint8_t buttons; float wheel; };

// user points at the test's own ScriptedInput, so changing that variable alters what the next
// input_begin_frame delivers, with no need to set the script again.
void play_input(int, InputFrame *out, void *user)
{
    const ScriptedInput *in = static_cast<const ScriptedInput *>(user);
    out->mouse = in->mouse;
    out->buttons = in->buttons;
    out->wheel = in->wheel;
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_camera();
        game.wanted_zoom = 1.0f;
        game.follow_ship = -1;
        ships[0] = Ship{};
        game.log_level = 1;
        open_log();
    }
    void TearDown() override
    {
        // The script holds a pointer to a local of the test body, which is gone by now, so it must
        // be dropped before another frame is read.
        set_input_script(nullptr, nullptr);
        close_log();
        game.log_file = nullptr;
    }
};

} // namespace

// Outside the dead zone the step on an axis is 20 x offset / window size, which is offset / 64
// across and offset / 51.2 down. The dead zone ends where that step would be exactly 1, so an
// offset of 64 moves nothing and 65 moves about 1.016.
TEST_F(CameraTest, LaggyCamStepsByDistanceOutsideTheDeadZone)
{
    // Ship offset from the view centre, and the target's move after one tick.
    struct Case { float ship_dx, ship_dy, move_x, move_y; };
    const Case cases[] = {
        {  640.0f,    0.0f, 10.0f,      0.0f     },   // half a window right: 10 a tick
        { -640.0f,    0.0f, -10.0f,     0.0f     },
        {   64.0f,   51.2f,  0.0f,      0.0f     },   // the dead zone's edge does not move
        {  -64.0f,  -51.2f,  0.0f,      0.0f     },
        {   65.0f,    0.0f, 65.0f / 64, 0.0f     },   // just outside: 20 x 65/1280
        {    0.0f,  512.0f,  0.0f,     10.0f     },   // half a window down
        {    0.0f,  -52.0f,  0.0f,    -52.0f / 51.2f },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ship_dx << "," << c.ship_dy);
        // This is far enough from the world's edges that the clamp cannot change the expected
        // moves.
        camera.target = Vector2{ 2000.0f, 2000.0f };
        ships[0].pos = Vector2{ 2000.0f + c.ship_dx, 2000.0f + c.ship_dy };
        laggy_cam(0);
        EXPECT_NEAR(camera.target.x, 2000.0f + c.move_x, 1e-3);
        EXPECT_NEAR(camera.target.y, 2000.0f + c.move_y, 1e-3);
    }
}

TEST_F(CameraTest, LaggyCamRefusesShipsOutsideTheTableAndLeavesTheCamera)
{
    camera.target = Vector2{ 1500.0f, 1200.0f };
    camera.zoom = 0.75f;
    laggy_cam(32);
    laggy_cam(-1);
    EXPECT_EQ(camera.target.x, 1500.0f);
    EXPECT_EQ(camera.target.y, 1200.0f);
    EXPECT_EQ(camera.zoom, 0.75f);
    EXPECT_EQ(log_text(), "Ship OOB in call to laggy_cam. Ship = 32\n"
                          "Ship OOB in call to laggy_cam. Ship = -1\n");
}

TEST_F(CameraTest, FollowedShipAtTheWorldEdgeCannotPullTheViewOut)
{
    camera.target = Vector2{ 4400.0f, 3500.0f };
    ships[0].pos = Vector2{ 5119.0f, 4095.0f };
    // The first step across is 719 / 64, about 11, so the edge is reached in roughly ten ticks and
    // the rest show that the view stays there. Without the clamp the target would creep on to
    // about 5055, where the ship enters the dead zone.
    for (int tick = 0; tick < 300; tick++) laggy_cam(0);
    EXPECT_EQ(camera.target.x, 5120.0f - 640.0f);
    EXPECT_EQ(camera.target.y, 4096.0f - 512.0f);
}

TEST_F(CameraTest, EaseZoomLandsExactlyOnOneAfterAWheelClick)
{
    // From 1.5 it falls 0.023 a tick (22 ticks); from 0.5 it climbs 0.016 (32 ticks).
    struct Case { float from; int ticks; };
    // 0.5 / 0.023 is about 21.7, so after 21 ticks the zoom is 1.017 and a full 22nd step would
    // overshoot to 0.994. The last step has to be cut short to land on 1.0.
    const Case cases[] = { { 1.5f, 22 }, { 0.5f, 32 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        camera.zoom = c.from;
        game.wanted_zoom = 1.0f;
        for (int tick = 1; tick < c.ticks; tick++) {
            ease_zoom();
            EXPECT_NE(camera.zoom, 1.0f) << "tick " << tick;
        }
        ease_zoom();
        EXPECT_EQ(camera.zoom, 1.0f);
        ease_zoom();
        EXPECT_EQ(camera.zoom, 1.0f);
    }
}

TEST_F(CameraTest, ClampKeepsTheViewInsideTheWorld)
{
    struct Case { float zoom, x, y, want_x, want_y; };
    // The target keeps 640 / zoom and 512 / zoom away from the edges of a 5120 x 4096 world. At
    // zoom 0.2 the half width is 3200, so the near limit is 3200 and the far one 5120 - 3200 =
    // 1920, which is the one kept.
    const Case cases[] = {
        { 1.0f,     0.0f,     0.0f,  640.0f,  512.0f },
        { 1.0f,  9000.0f,  9000.0f, 4480.0f, 3584.0f },
        { 1.0f,  2000.0f,  1500.0f, 2000.0f, 1500.0f },   // inside: untouched
        { 0.5f,   100.0f,   100.0f, 1280.0f, 1024.0f },
        { 0.5f,  5000.0f,  4000.0f, 3840.0f, 3072.0f },
        { 1.5f,     0.0f,  4096.0f, 640.0f / 1.5f, 4096.0f - 512.0f / 1.5f },
        { 0.2f,     0.0f,     0.0f, 1920.0f, 1536.0f },   // wider than the world: far edge wins
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << " " << c.x << "," << c.y);
        camera.zoom = c.zoom;
        camera.target = Vector2{ c.x, c.y };
        clamp_camera();
        EXPECT_NEAR(camera.target.x, c.want_x, 1e-3);
        EXPECT_NEAR(camera.target.y, c.want_y, 1e-3);
    }
}

TEST_F(CameraTest, RightDragPansAgainstThePointerAndStopsFollowing)
{
    ScriptedInput in = { { 300.0f, 300.0f }, 0, 0.0f };
    set_input_script(play_input, &in);
    // This first frame sets the earlier pointer position, so the next one sees a move of 40, -20
    // and not a jump from wherever the pointer was before.
    input_begin_frame();
    camera.zoom = 0.5f;
    camera.target = Vector2{ 2000.0f, 2000.0f };
    game.follow_ship = 0;

    in = { { 340.0f, 280.0f }, 1 << MOUSE_BUTTON_RIGHT, 0.0f };
    input_begin_frame();
    camera_input();
    EXPECT_EQ(game.follow_ship, -1);
    EXPECT_FLOAT_EQ(camera.target.x, 2000.0f - 80.0f);   // 40 pixels at zoom 0.5
    EXPECT_FLOAT_EQ(camera.target.y, 2000.0f + 40.0f);

    // Moving without the button pans nothing.
    game.follow_ship = 0;
    in = { { 400.0f, 400.0f }, 0, 0.0f };
    input_begin_frame();
    camera_input();
    EXPECT_EQ(game.follow_ship, 0);
    EXPECT_FLOAT_EQ(camera.target.x, 1920.0f);
}

TEST_F(CameraTest, WheelStepsStopAtTheZoomLimitsAndWheelClickResets)
{
    struct Step { float wheel; uint8_t buttons; float want; };
    // The steps build on one another at 0.125 a notch, so their order matters: 9 notches down from
    // 1.5 would give 0.375 and is held at 0.5.
    const Step steps[] = {
        {  1.0f, 0, 1.125f },
        {  3.0f, 0, 1.5f   },   // would be 1.5
        {  2.0f, 0, 1.5f   },   // beyond: held at the limit
        { -9.0f, 0, 0.5f   },
        { -1.0f, 0, 0.5f   },
        {  0.0f, 1 << MOUSE_BUTTON_MIDDLE, 1.0f },
    };
    ScriptedInput in = { { 0.0f, 0.0f }, 0, 0.0f };
    set_input_script(play_input, &in);
    for (const Step &s : steps) {
        SCOPED_TRACE(s.wheel);
        in.wheel = s.wheel;
        in.buttons = s.buttons;
        input_begin_frame();
        camera_input();
        // The check is on the wanted zoom; ease_zoom is what moves camera.zoom towards its goal,
        // tick by tick.
        EXPECT_FLOAT_EQ(game.wanted_zoom, s.want);
    }
}
