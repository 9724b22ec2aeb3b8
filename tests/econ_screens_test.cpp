// econ_screens_test.cpp -- screenshots of the station, trade, encounter, event and summary menus, saved for
// review and read back: the hovered item lit, the others not, the captions and titles written.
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
    out->mouse = button_centre(BUTTON_SHIP_INFO);
    out->buttons = 0;
    if (menus[MENU_SHIP_SUMMARY].progress < 1.0f && s.open_frames == 0) return;
    if (++s.open_frames == 4) econ::saves_screenshot(s.file);
    if (s.open_frames > 4 && s.press_frames++ < 3) out->buttons = 1;
}

// Mean colour of the (2 half + 1) square about (cx, cy): one pixel could be a scanline.
Color mean_colour(const Image &image, int cx, int cy, int half)
{
    int r = 0, g = 0, b = 0, n = 0;
    for (int y = cy - half; y <= cy + half; y++)
        for (int x = cx - half; x <= cx + half; x++) {
            Color c = GetImageColor(image, x, y);
            r += c.r;
            g += c.g;
            b += c.b;
            n++;
        }
    return Color{ (unsigned char)(r / n), (unsigned char)(g / n), (unsigned char)(b / n), 255 };
}

// Mean colour of a rectangle.
Color mean_of(const Image &image, int x0, int y0, int x1, int y1)
{
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            Color c = GetImageColor(image, x, y);
            r += c.r;
            g += c.g;
            b += c.b;
            n++;
        }
    return Color{ (unsigned char)(r / n), (unsigned char)(g / n), (unsigned char)(b / n), 255 };
}

// A hovered item pulses between yellow and orange; the others are a translucent grey
// over the menu's own colour, which may be blue or orange.
int yellowness(Color c) { return (c.r + c.g) / 2 - c.b; }

// Pixels in the rectangle that pass the test: text drawn there.
template <typename F> int pixels_where(const Image &image, int x0, int y0, int x1, int y1, F test)
{
    int n = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) n += test(GetImageColor(image, x, y));
    return n;
}

bool near_white(Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool yellow(Color c) { return c.r > 200 && c.g > 200 && c.b < 90; }

std::string describe(Color c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// A menu's screenshot read back from its file: the whole window, the hovered
// item lit and the others not, and the caption under the picture written.
void expect_menu_shot(const char *file, int slot, int hovered)
{
    SCOPED_TRACE(file);
    Image shot = LoadImage(file);
    ASSERT_NE(shot.data, nullptr) << "no picture in the file";
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 1024);
    Vector2 at = item_centre(slot, hovered);
    Color lit = mean_colour(shot, (int)at.x - 250, (int)at.y, 3);   // left of the label
    EXPECT_GT(yellowness(lit), 50) << "the hovered item is not lit: " << describe(lit);
    for (int i = 0; i < menus[slot].item_count; i++) {
        if (i == hovered) continue;
        Vector2 c = item_centre(slot, i);
        Color bar = mean_colour(shot, (int)c.x - 250, (int)c.y, 3);
        EXPECT_GT(yellowness(lit) - yellowness(bar), 50) << "item " << i << " is lit too: " << describe(bar);
    }
    EXPECT_GT(pixels_where(shot, 105, 595, 580, 630, near_white), 150) << "no caption under the picture";
    UnloadImage(shot);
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
    const char *summary = "../econ_ship_summary.png";
    // The folder outlives the run: a file left from an earlier one must not pass.
    for (const char *file : { station, trade, encounter, event, summary }) remove(file);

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
    SummaryShot shot = { summary };
    set_input_script(drive_summary_shot, &shot);
    ship_summary_menu();

    expect_menu_shot(station, MENU_UPGRADE, 0);
    expect_menu_shot(trade, MENU_TRADE, 1);
    expect_menu_shot(encounter, MENU_ENCOUNTER, 0);
    expect_menu_shot(event, MENU_SALVAGE, 0);

    // The summary: its yellow title, the capacity lines, SHIP INFO lit under the pointer.
    Image sheet = LoadImage(summary);
    ASSERT_NE(sheet.data, nullptr) << summary;
    EXPECT_GT(pixels_where(sheet, 800, 115, 1090, 155, yellow), 150) << "no SHIP SUMMARY title";
    EXPECT_GT(pixels_where(sheet, 640, 185, 1000, 245, near_white), 300) << "no capacity lines";
    const Button &ib = buttons[BUTTON_SHIP_INFO], &pb = buttons[BUTTON_PASS_TIME];
    Color info = mean_of(sheet, (int)ib.x, (int)ib.y, (int)ib.x + ib.width - 15, (int)ib.y + 60);
    Color pass = mean_of(sheet, (int)pb.x + 15, (int)pb.y, (int)pb.x + pb.width, (int)pb.y + 60);
    EXPECT_GT(yellowness(info) - yellowness(pass), 40) << "SHIP INFO " << describe(info) << ", PASS TIME " << describe(pass);
    UnloadImage(sheet);
}
