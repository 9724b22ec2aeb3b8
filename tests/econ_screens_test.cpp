// econ_screens_test.cpp -- screenshots of the station, trade, encounter and event menus for review.
#include "econ_fixture.h"

namespace {

enum { PATROL_SLOT = 3 };

std::vector<econ::Step> hover_then_click(int hover, const char *file, int click_item)
{
    return { econ::Step{ hover, file }, econ::Step{ click_item, nullptr } };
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

    for (const char *file : { station, trade, encounter, event }) EXPECT_TRUE(saved(file)) << file;
}
