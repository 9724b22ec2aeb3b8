// probe_page.cpp -- the game for the browser tests: the player's game, started on a galaxy
// the test chose, its state on the page after every frame.
//
// NOTES: the test puts the seed on the page before the game loads (zorvantis.seed, from
// Playwright's addInitScript); a probe page without one stops at once, so no test plays a
// galaxy it did not choose. Every game starts from that seed, not only the first: the generator
// is seeded again after a summary's last frame, just before the next galaxy is made, so a test's
// second round plays the galaxy of its first.
// Only the probe page (build-web/probe-site/, cmake/web_probe.cmake) is linked from this; the
// player's page has none of it.
#include <emscripten.h>   // Required for: EM_JS()
#include <stdio.h>        // Required for: fprintf()
#include <stdint.h>       // Required for: uint64_t
#include <stdlib.h>       // Required for: exit()

#include "probe/probe.h"
#include "shell/game_state.h"
#include "shell/platform.h"

// --- the probe's entries on the page bridge ----------------------------------------------
// The tests' own entries on window.zorvantis (the page's are declared in web/page/bridge.js, the
// game's in src/shell/platform/platform_web.cpp); only this page has them, never the player's.
//   seed   the galaxy's seed, a whole number the test sets before the page's scripts run
//          (addInitScript); the page keeps it when it makes its own entries
//   state  probe_describe's text, written after every frame: the tests read it by key
//          (tests/probe/probe.cpp lists the keys)

// -1 when the page holds no whole number to seed with.
EM_JS(double, page_seed, (), {
    const seed = globalThis.zorvantis && globalThis.zorvantis.seed;
    return Number.isSafeInteger(seed) && seed >= 0 ? seed : -1;
});

EM_JS(void, publish_state, (const char *text), { globalThis.zorvantis.state = UTF8ToString(text); });
// --- end of the probe's entries ----------------------------------------------------------

static char state_text[PROBE_TEXT_MAX];
static uint64_t galaxy_seed;

static void write_state()
{
    if (probe_new_game_next()) probe_seed(galaxy_seed);
    probe_describe(state_text, sizeof state_text);
    publish_state(state_text);
}

int main()
{
    double seed = page_seed();
    if (seed < 0) {
        fprintf(stderr, "probe page: no zorvantis.seed set before the game loaded\n");
        exit(2);
    }
    galaxy_seed = (uint64_t)seed;
    startup();
    probe_seed(galaxy_seed);
    set_frame_observer(write_state);
    run_screens();
    exit(0);
}
