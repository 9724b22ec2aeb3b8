// probe_main.cpp -- the game for the end-to-end tests: the player's game, started on a
// galaxy the test chose, writing what it shows to a file after every frame.
//
// Usage: zorvantis_probe SEED STATE_FILE [--one-pixel-fill | --fill-when-looked]
// The file is replaced whole each frame (written beside it, then renamed), so a reader
// never sees half of one. Every game started from the title, not only the first, is the
// seed's galaxy. --one-pixel-fill: every draw call runs, but the rasterizer fills one
// pixel (one_pixel_fill.h), so that software GL draws frames as fast as a player's card
// would, for a test that reads the state alone. --fill-when-looked: so too, at most 60 frames
// a second, except while a file STATE_FILE.look exists: then each frame is filled in full, for
// a test that reads the state and now and then photographs the picture. The state's line
// "filled F", before its last, says how the frame it describes was drawn (1 in full).
//
// A test holds the game still between two frames to photograph a passing moment (a turn's
// banner), however slow its screenshots: while a file STATE_FILE.hold exists, the game
// waits after the first frame whose state holds the file's first line as a line of its own
// (or after the next frame, the file empty), that frame on the screen and "paused" in its
// state before the end.
#include <stdio.h>    // Required for: fopen(), rename()
#include <stdlib.h>   // Required for: exit(), strtoull()
#include <stdint.h>   // Required for: uint64_t
#include <string.h>   // Required for: snprintf(), strcmp(), memcpy(), strlen()

#include "probe/probe.h"
#include "shell/game_state.h"
#include "shell/platform.h"

#include "one_pixel_fill.h"   // after raylib.h, which rlgl.h needs first

static char state_path[1024];
static char state_temp[1040];
static char hold_path[1040];
static char look_path[1040];
static bool fill_when_looked;
static bool filled_in_full = true;   // how the frame being drawn is filled
static bool full_fill_forced;        // ZV_TEST_FULL_FILL: every frame whole (one_pixel_fill.h)
static char state_text[PROBE_TEXT_MAX];
static uint64_t seed;

#if defined(_WIN32)
// The C library's rename() will not replace a file on Windows; the system call can.
extern "C" __declspec(dllimport) int __stdcall MoveFileExA(const char *from, const char *to, unsigned long flags);
static bool replace_file(const char *from, const char *to) { return MoveFileExA(from, to, 1) != 0; }
#else
static bool replace_file(const char *from, const char *to) { return rename(from, to) == 0; }
#endif

static void write_text(size_t length)
{
    FILE *f = fopen(state_temp, "wb");
    if (f == nullptr) return;
    bool whole = fwrite(state_text, 1, length, f) == length;
    if (fclose(f) == 0 && whole) replace_file(state_temp, state_path);
}

static bool file_there(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (f == nullptr) return false;
    fclose(f);
    return true;
}

static bool held() { return file_there(hold_path); }

// Whether the frame just described is the one the hold file waits for.
static bool hold_here()
{
    char wanted[128] = "";
    FILE *f = fopen(hold_path, "rb");
    if (f == nullptr) return false;
    if (fgets(wanted, sizeof wanted - 1, f) == nullptr) wanted[0] = '\0';
    fclose(f);
    size_t n = strcspn(wanted, "\r\n");
    if (n == 0) return true;
    char line[132];
    snprintf(line, sizeof line, "\n%.*s\n", (int)n, wanted);
    return strstr(state_text, line) != nullptr;
}

// The frame's state with LINES put before its last line, "end"; the new length.
static size_t put_before_end(size_t length, const char *lines)
{
    size_t n = strlen(lines);
    if (length < 4 || length - 4 + n + 5 > sizeof state_text) return length;
    memcpy(state_text + length - 4, lines, n);
    memcpy(state_text + length - 4 + n, "end\n", 5);
    return length - 4 + n + 4;
}

static void after_frame()
{
    size_t length = probe_describe(state_text, sizeof state_text);
    length = put_before_end(length, filled_in_full || full_fill_forced ? "filled 1\n" : "filled 0\n");
    write_text(length);
    if (fill_when_looked) {
        // Decided between two frames, so a frame is filled either whole or in one pixel.
        bool looked_at = file_there(look_path);
        if (looked_at != filled_in_full) fill_one_pixel(!looked_at);
        filled_in_full = looked_at;
    }
    if (probe_new_game_next()) probe_seed(seed);
    if (!hold_here()) return;
    write_text(put_before_end(length, "paused\n"));
    while (held()) WaitTime(0.01);
}

int main(int argc, char **argv)
{
    bool one_pixel = argc == 4 && strcmp(argv[3], "--one-pixel-fill") == 0;
    fill_when_looked = argc == 4 && strcmp(argv[3], "--fill-when-looked") == 0;
    if (argc != 3 && !one_pixel && !fill_when_looked) {
        fprintf(stderr, "usage: zorvantis_probe SEED STATE_FILE [--one-pixel-fill | --fill-when-looked]\n");
        return 2;
    }
    snprintf(state_path, sizeof state_path, "%s", argv[2]);
    snprintf(state_temp, sizeof state_temp, "%s.part", argv[2]);
    snprintf(hold_path, sizeof hold_path, "%s.hold", argv[2]);
    snprintf(look_path, sizeof look_path, "%s.look", argv[2]);
    seed = strtoull(argv[1], nullptr, 10);
    full_fill_forced = getenv("ZV_TEST_FULL_FILL") != nullptr;
    startup();
    if (one_pixel || fill_when_looked) fill_one_pixel(true);
    // Frames nobody looks at cost little; drawn as fast as they go, they would take the
    // processor from whatever runs beside the test. A display's rate is enough.
    if (fill_when_looked) SetTargetFPS(60);
    filled_in_full = !(one_pixel || fill_when_looked);
    probe_seed(seed);
    set_frame_observer(after_frame);
    run_screens();
    exit(0);
}
