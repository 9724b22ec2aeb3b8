// battle_screen_test.cpp -- crew places on the band, the result text and the voice, in the real window.
#include <gtest/gtest.h>

#include <stdio.h>   // Required for: remove(), printf()

#include "actors/actor.h"
#include "audio/audio.h"
#include "battle/crew.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/platform.h"
#include "window_fixture.h"

namespace {

void sixty_hertz(int, InputFrame *out, void *) { out->frame_time = 1.0f / 60.0f; }

const char *scene_file(const char *name) { return TextFormat("../battle_%s.png", name); }

// The composed scene (before the CRT pass) saved under the build folder.
void save_scene(const char *name)
{
    Image shot = LoadImageFromTexture(scene_target.texture);
    ImageFlipVertical(&shot);
    ExportImage(shot, scene_file(name));
    UnloadImage(shot);
}

// The result text's yellow in the rows it is drawn on, read back from a saved scene:
// how many pixels, and the leftmost and rightmost columns holding any. At full
// strength it is the text's own yellow; faded, any colour well off the blue band
// towards yellow (the warp coil's rim, right of the middle, passes that too).
struct ResultInk { int pixels, left, right; };

bool full_yellow(Color c) { return c.r >= 170 && c.g >= 170 && c.b <= 110; }
bool faded_yellow(Color c) { return c.r >= 120 && c.g >= 120 && c.r >= c.b + 50 && c.g >= c.b + 50; }

ResultInk result_ink(const char *name, bool (*yellow)(Color))
{
    ResultInk ink = { -1, -1, -1 };
    Image shot = LoadImage(scene_file(name));
    if (shot.data == nullptr) return ink;
    ink.pixels = 0;
    for (int y = 612; y < 666; y++)
        for (int x = 0; x < shot.width; x++) {
            Color c = GetImageColor(shot, x, y);
            if (!yellow(c)) continue;
            ink.pixels++;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (x > ink.right) ink.right = x;
        }
    UnloadImage(shot);
    return ink;
}

bool any_voice_playing()
{
    for (int32_t n = 221; n <= 240; n++)
        if (IsSoundPlaying(sound_bank[n])) return true;
    return false;
}

} // namespace

// A fresh galaxy with the player's crew against a scout of grunts at the player's node.
class BattleScreenTest : public WindowTest {
protected:
    void SetUp() override
    {
        seed_random(4242);
        new_game();
        game.screen = SCREEN_PLAY;
        enemy = create_patrol(0, ships[0].node);
        ASSERT_NE(enemy, -1);
        ships[0].cargo[0] = 3;
        set_input_script(sixty_hertz, nullptr);
    }

    int32_t enemy = -1;
};

TEST_F(BattleScreenTest, CrewPlacesSlideWithTheFadeAndStayOnceItIsFull)
{
    for (int32_t type : { PSYCHOCAT, LUVBOT, SIREN }) assign_crew(0, type);
    game.battle_opponent = enemy;
    start_battle();

    struct Case { float f; float player0, player1, patrol0, patrol1; };
    const Case cases[] = {
        { 0.5f,   1030.0f, 1217.5f, 250.0f, 62.5f },
        { 0.985f, 787.5f,  865.875f, 492.5f, 414.125f },
        { 0.0f,   1280.0f, 1580.0f, 0.0f,   -300.0f },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_NEAR(battle_place_x(0, 0, c.f), c.player0, 1e-3);
        EXPECT_NEAR(battle_place_x(0, 1, c.f), c.player1, 1e-3);
        EXPECT_NEAR(battle_place_x(1, 0, c.f), c.patrol0, 1e-3);
        EXPECT_NEAR(battle_place_x(1, 1, c.f), c.patrol1, 1e-3);
    }

    // Drawn at f = 0.5 the first members stand at 1030 and 250 on the band.
    int32_t first_player = game.line_up[0][0];
    int32_t first_patrol = game.line_up[1][0];
    game.battle_fade = 0.5f;
    BeginTextureMode(scene_target);
    draw_battle_screen();
    EndTextureMode();
    EXPECT_EQ(actors[first_player].x, 1030.0f);
    EXPECT_EQ(actors[first_patrol].x, 250.0f);
    EXPECT_EQ(actors[first_player].y, 824.0f);
    EXPECT_EQ(actors[first_player].shown, 1);
    EXPECT_EQ(actors[first_player].texture.id, tex_crew.id);

    // At exactly 1.0 the places are left as they were.
    actors[first_player].x = 1.0f;
    game.battle_fade = 1.0f;
    BeginTextureMode(scene_target);
    draw_battle_screen();
    EndTextureMode();
    EXPECT_EQ(actors[first_player].x, 1.0f);
}

// Drawn frames are slow on a software renderer: only the fade-in and the two
// pictures are drawn, the rest of the fight runs as bare world ticks.
TEST_F(BattleScreenTest, FightAtSixtyFramesEndsInAWinWithOneVoice)
{
    for (int32_t type : { PSYCHOCAT, PSYCHOCAT, GLOAMER, SIREN }) assign_crew(0, type);
    game.battle_opponent = enemy;
    start_battle();
    // The folder outlives the run: pictures left from an earlier one must not pass.
    for (const char *name : { "mid_fight", "you_win", "fading_out" }) remove(scene_file(name));

    // The fade-in at one tick per frame: the last frame below 1.0 draws 0.985.
    for (int32_t i = 0; i < 41; i++) frame_step();
    EXPECT_EQ(game.battle_fade, 1.0f);
    EXPECT_NEAR(actors[game.line_up[0][0]].x, 787.5f, 1e-3);
    EXPECT_NEAR(actors[game.line_up[1][0]].x, 492.5f, 1e-3);

    // Mid-fight: a few shots in the air.
    int32_t ticks = 0;
    for (;;) {
        world_tick();
        ticks++;
        int32_t shots = 0;
        for (const Actor &a : actors) shots += a.in_use && a.behaviour == BEHAVIOUR_SHOT;
        if ((shots >= 3 && ticks > 60) || ticks > 600) break;
    }
    frame_step();
    save_scene("mid_fight");
    ASSERT_EQ(game.battle_result, -1);

    while (game.battle_result == -1 && ticks < 5000) { world_tick(); ticks++; }
    ASSERT_EQ(game.battle_result, 0);

    // The voice starts when the timer reaches 40, and only then.
    bool early = false;
    while (game.battle_timer < 39) { world_tick(); early = early || any_voice_playing(); }
    EXPECT_FALSE(early);
    world_tick();
    EXPECT_EQ(game.battle_timer, 40);
    EXPECT_TRUE(any_voice_playing());
    for (int32_t n = 221; n <= 240; n++) StopSound(sound_bank[n]);
    for (int32_t i = 0; i < 20; i++) world_tick();
    frame_step();
    save_scene("you_win");
    bool again = false;
    while (game.battle_timer < 209) { world_tick(); again = again || any_voice_playing(); }
    frame_step();   // halfway through the fade-out: the letters spread apart
    save_scene("fading_out");
    while (game.battle_timer != 0) { world_tick(); again = again || any_voice_playing(); }
    EXPECT_FALSE(again);

    // No result while they fight; then YOU WIN across the middle, whose letters spread
    // wider as the screen fades out.
    ResultInk fighting = result_ink("mid_fight", faded_yellow), won = result_ink("you_win", full_yellow);
    ResultInk fading = result_ink("fading_out", faded_yellow);
    printf("result ink: fighting %d, won %d in %d..%d, fading %d in %d..%d\n", fighting.pixels, won.pixels, won.left,
           won.right, fading.pixels, fading.left, fading.right);
    EXPECT_EQ(fighting.pixels, 0);
    EXPECT_GT(won.pixels, 400);
    EXPECT_LT(won.left, 560);
    EXPECT_GT(won.right, 720);
    EXPECT_NEAR((won.left + won.right) / 2, 640, 20) << "YOU WIN is not centred";
    EXPECT_GT(fading.pixels, 50);
    EXPECT_LT(fading.left, won.left - 300) << "the letters did not spread";
}

TEST_F(BattleScreenTest, ForcedRetreatMovesAShipOneLinkAway)
{
    int32_t from = ships[0].node;
    ASSERT_GE(from, 0);
    for (int32_t ship : { 0, enemy }) {
        SCOPED_TRACE(ship);
        ships[ship].holding = 1;
        force_retreat(ship);
        const Ship &s = ships[ship];
        bool linked = false;
        for (int32_t link : nodes[from].links) linked = linked || (link != -1 && link == s.node);
        EXPECT_TRUE(linked) << "ended at node " << s.node;
        EXPECT_EQ(s.next_node, -1);
        EXPECT_EQ(s.holding, 0);
        EXPECT_GE(game.move_progress, 1.0f);
    }
}
