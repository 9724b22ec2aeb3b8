// tutorial_walk_test.cpp -- the framed game: the summary's Z gate and copied
// statistics, and a scripted tutorial from the title menu to the summary.
#include <gtest/gtest.h>

#include "battle/crew.h"
#include "galaxy/world.h"
#include "menu_support.h"
#include "presentation/presentation.h"
#include "shell/screens.h"
#include "window_fixture.h"

namespace {

void save_scene(const char *file)
{
    Image image = LoadImageFromTexture(scene_target.texture);
    ImageFlipVertical(&image);
    ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8);   // as the window shows it: opaque
    ExportImage(image, file);
    UnloadImage(image);
}

bool menu_waiting(int32_t slot)
{
    const Menu &m = menus[slot];
    return game.menu_modal && m.visible && !m.opening && !m.closing && m.progress >= 0.99f;
}

// A scripted hand: presses and releases at a spot, or holds keys.
struct Hand {
    int press, release;        // frames left of the current click
    Vector2 at;
    void click(Vector2 p) { at = p; press = 2; release = 2; }
    bool busy() const { return press > 0 || release > 0; }
    bool play(InputFrame *out)
    {
        if (press > 0) { out->mouse = at; out->buttons = 1; press--; return true; }
        if (release > 0) { out->mouse = at; out->buttons = 0; release--; return true; }
        return false;
    }
};

struct SummaryScript {
    Hand hand;
    int z_frames;              // frames Z is held from the start
    bool prompt_seen_with_z;
    bool prompt_seen;
};

void summary_script(int frame, InputFrame *out, void *user)
{
    SummaryScript *s = static_cast<SummaryScript *>(user);
    if (frame > 600) throw_on_quit();
    out->frame_time = 2.0f / 60.0f;
    out->keys[KEY_Z] = frame < s->z_frames;
    if (frame == 1) game.stat_turns = 4242;   // later changes do not reach the summary
    if (menus[MENU_CONTINUE].visible) {
        s->prompt_seen = true;
        if (out->keys[KEY_Z]) s->prompt_seen_with_z = true;
    }
    if (s->hand.play(out)) return;
    if (menu_waiting(MENU_CONTINUE)) s->hand.click(item_centre(MENU_CONTINUE, 0));
}

// The tutorial walk: TUTORIAL, then node by node along the path to 18, fights
// answered with FIGHT IT OUT, Escape, CONTINUE and EXIT.
struct Walk {
    Hand hand;
    int frames;
    bool tutorial_chosen, title_saved, gift_box_saved, last_box_saved, summary_saved;
    int gift_box_frames;
    int nodes_visited_mask;
    int battles;
    bool in_battle;
    bool full_fill;
};

bool on_screen(Vector2 p) { return p.x > 40 && p.x < 1240 && p.y > 80 && p.y < 900; }

void walk_script(int frame, InputFrame *out, void *user)
{
    Walk *w = static_cast<Walk *>(user);
    w->frames = frame;
    if (frame > 20000) throw_on_quit();
    // One tick a frame while a battle screen fades in, so the crews stand where
    // a real display would have placed them; quicker elsewhere.
    bool fading_in = game.battle_timer > 0 && game.battle_fade < 1.0f;
    out->frame_time = (fading_in ? 1.0f : 8.0f) / 60.0f;
    out->wheel = 0.0f;
    out->keys[KEY_ESCAPE] = 0;
    if (game.battle_timer > 0 && !w->in_battle) w->battles++;
    w->in_battle = game.battle_timer > 0;
    // Only the frames a picture is saved from are filled in full: the title, the summary and
    // the hint boxes at 13 and 18 while they are written, so the frame before each save is whole.
    int32_t at = ships[0].node;
    bool pictured = game.screen != SCREEN_PLAY ||
                    ((at == 13 || at == 18) && text_boxes[at].active && game.battle_timer == 0);
    if (pictured != w->full_fill) {
        fill_one_pixel(!pictured);
        w->full_fill = pictured;
    }
    if (w->hand.play(out)) return;

    if (game.screen == SCREEN_TITLE) {
        if (!menu_waiting(MENU_TITLE)) return;
        if (!w->tutorial_chosen) {
            save_scene("tutorial_title.png");
            w->title_saved = true;
            w->tutorial_chosen = true;
            w->hand.click(item_centre(MENU_TITLE, 1));
        } else {
            w->hand.click(item_centre(MENU_TITLE, 2));
        }
        return;
    }
    if (game.screen == SCREEN_SUMMARY) {
        if (menu_waiting(MENU_CONTINUE)) {
            save_scene("tutorial_summary.png");
            w->summary_saved = true;
            w->hand.click(item_centre(MENU_CONTINUE, 0));
        }
        return;
    }
    if (game.menu_modal) {
        int32_t slot = game.active_menu;
        if (slot < 0 || !menu_waiting(slot)) return;
        int32_t item = slot == MENU_ENCOUNTER ? 0 : menus[slot].item_count - 1;
        w->hand.click(item_centre(slot, item));
        return;
    }
    int32_t here = ships[0].node;
    if (here < 0 || game.battle_timer > 0) return;
    w->nodes_visited_mask |= here <= 18 ? 1 << here : 0;

    const TextBox &box = text_boxes[here < MAX_TEXT_BOXES ? here : 0];
    bool box_written = box.active && box.state == 1 && box.chars > 40;
    if (here == 13 && !w->gift_box_saved) {
        if (!box_written) return;
        save_scene("tutorial_hint_box.png");
        w->gift_box_saved = true;
    }
    if (here == 18) {
        if (!w->last_box_saved) {
            if (!box_written) return;
            save_scene("tutorial_last_hint.png");
            w->last_box_saved = true;
        }
        out->keys[KEY_ESCAPE] = 1;
        return;
    }
    int32_t next = here + 1;
    Vector2 p = GetWorldToScreen2D(nodes[next].pos, camera);
    if (!on_screen(p)) {
        if (game.wanted_zoom > 0.5f) out->wheel = -1.0f;
        return;
    }
    w->hand.click(p);   // the first click selects, the second travels
}

} // namespace

class FramedGame : public WindowTest {
protected:
    void TearDown() override
    {
        set_quit_handler(nullptr);
        WindowTest::TearDown();
    }
};

TEST_F(FramedGame, SummaryKeepsItsPromptAwayWhileZIsHeldAndShowsTheStatsCopiedAtItsStart)
{
    new_game();
    game.screen = SCREEN_PLAY;
    const int32_t stats[SUMMARY_ROWS] = { 120, 34500, 88, 5, 2, 7 };
    game.stat_turns = stats[0];
    game.stat_money_spent = stats[1];
    game.stat_deliveries = stats[2];
    game.stat_battles_won = stats[3];
    game.stat_battles_lost = stats[4];
    game.stat_crew_killed = stats[5];

    SummaryScript script = {};
    script.z_frames = 60;   // far beyond the 25-tick fade at two ticks a frame
    set_input_script(summary_script, &script);
    set_quit_handler(throw_on_quit);
    try {
        summary_screen();
    } catch (const ScriptRanOut &) {
        FAIL() << "the summary never finished";
    }
    EXPECT_TRUE(script.prompt_seen);
    EXPECT_FALSE(script.prompt_seen_with_z);
    EXPECT_GE(input_frame_number(), 60);
    for (int k = 0; k < SUMMARY_ROWS; k++) EXPECT_EQ(summary_values[k], stats[k]) << summary_labels[k];
    EXPECT_EQ(game.screen, SCREEN_SUMMARY);
    EXPECT_EQ(game.fade_alpha, 1.0f);
}

TEST_F(FramedGame, TutorialWalkFromTheTitleThroughItsHintsToTheSummary)
{
    seed_random(1215);
    Walk walk = {};
    set_input_script(walk_script, &walk);
    set_quit_handler(throw_on_quit);
    fill_one_pixel(true);
    bool stuck = false;
    try {
        run_screens();
    } catch (const ScriptRanOut &) {
        stuck = true;
    }
    fill_one_pixel(false);
    ASSERT_FALSE(stuck) << "the walk got stuck at node " << ships[0].node << " on screen " << game.screen;
    EXPECT_TRUE(walk.title_saved);
    EXPECT_TRUE(walk.gift_box_saved);
    EXPECT_TRUE(walk.last_box_saved);
    EXPECT_TRUE(walk.summary_saved);
    for (int n : { 0, 13, 18 }) EXPECT_TRUE(walk.nodes_visited_mask & (1 << n)) << n;
    EXPECT_GE(walk.battles, 1);   // the patrols past the gift attack a ship with cargo
    printf("tutorial walk: %d frames, %d battles\n", walk.frames, walk.battles);
}
