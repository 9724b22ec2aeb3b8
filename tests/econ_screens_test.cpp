// econ_screens_test.cpp -- screenshots of the station, trade, encounter and event menus for review.
#include "econ_fixture.h"

namespace {

enum { PATROL_SLOT = 3 };

std::vector<econ::Step> hover_then_click(int hover, const char *file, int click_item)
{
    return { econ::Step{ hover, file }, econ::Step{ click_item, nullptr } };
}

// Waits for the summary to open, saves it, then clicks SHIP INFO.
struct SummaryShot {
    const char *file;
    int open_frames = 0;
    int press_frames = 0;
    int frames = 0;
};

void drive_summary_shot(int, InputFrame *out, void *user)
{
    SummaryShot &s = *static_cast<SummaryShot *>(user);
    out->frame_time = econ::SCRIPT_FRAME_TIME;
    if (++s.frames > econ::SCRIPT_FRAME_LIMIT) out->close = true;
    out->mouse = Vector2{ 1200, 976 };
    out->buttons = 0;
    if (menus[MENU_SHIP_SUMMARY].progress < 1.0f && s.open_frames == 0) return;
    if (++s.open_frames == 4) econ::saves_screenshot(s.file);
    if (s.open_frames > 4 && s.press_frames++ < 3) out->buttons = 1;
}

bool saved(const char *file)
{
    return FileExists(file) && GetFileLength(file) > 0;
}

} // namespace

class MenuScreensTest : public EconTest {
protected:
    void shoot(std::vector<econ::Step> steps)
    {
        script = econ::ClickScript{};
        script.steps = std::move(steps);
        set_input_script(econ::drive_clicks, &script);
    }
};

TEST_F(MenuScreensTest, StationTradeEncounterAndEventMenusAreSaved)
{
    const char *station = "../econ_station.png";
    const char *trade = "../econ_trade_dropoff.png";
    const char *encounter = "../econ_encounter.png";
    const char *event = "../econ_event.png";

    game.money = 3000;
    shoot(hover_then_click(0, station, 4));
    upgrade_menu();

    ships[0].cargo[POIDS] = 3;
    ships[0].cargo[OOZE] = 2;
    ships[0].cargo[BIPEDS] = 1;
    nodes[econ::HOME].units = 6;
    shoot(hover_then_click(1, trade, 2));
    trade_menu();

    Ship &p = ships[PATROL_SLOT];
    p.active = 1;
    p.kind = PATROL;
    p.patrol_class = 2;
    p.node = econ::HOME;
    p.pos = nodes[econ::HOME].pos;
    p.sprite = 1;
    snprintf(p.name, NAME_LEN, "%s", "KRONG SPITE");
    shoot(hover_then_click(0, encounter, 0));
    bacon_menu(PATROL_SLOT);

    nodes[econ::HOME].kind = DERELICT;
    shoot(hover_then_click(0, event, 0));
    salvage_menu(econ::HOME);

    // Crew of every type at several healths shows the icons and the bar bands.
    game.crew_capacity = 6;
    give_crew(LUVBOT, 1);
    give_crew(SIREN, 1);
    const int healths[6] = { 100, 90, 45, 20, 5, 70 };
    int k = 0;
    for (Actor &a : actors)
        if (a.in_use && a.ship == 0 && a.crew_type >= 0 && k < 6) a.health = healths[k++];
    game.scanner_level = 2;
    game.engine_level = 1;
    SummaryShot shot = { "../econ_ship_summary.png" };
    set_input_script(drive_summary_shot, &shot);
    ship_summary_menu();

    for (const char *file : { station, trade, encounter, event, shot.file })
        EXPECT_TRUE(saved(file)) << file;
}
