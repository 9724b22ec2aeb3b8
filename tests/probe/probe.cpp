// probe.cpp -- the game's state as text, for the tests that drive the real program.
//
// Lines, in this order (positions in picture pixels, the game's 1280x1024 picture):
//   frame N                      frames drawn since start-up
//   screen S                     0 title, 2 play, 3 summary
//   play_over P ending E crt C   the play loop's end, the ending sequence, the CRT pass
//   fade A                       the full-screen fade, 0 clear to 1 covered (a screen's start or end)
//   vsync V ticks T idle N       vertical sync asked for (F10), world ticks this frame ran, frames
//                                so far that ran none
//   menu M modal D item I open P the menu being shown (-1 none), a menu waiting for a click, its item under
//                                the pointer, how far the menu shown has opened (1.00 fully)
//   menus A B ...                every menu slot drawn
//   button B                     the screen button lit under the pointer (-1 none)
//   event E                      the arrival event waiting to be handled
//   banner B ALPHA               a turn's status banner (0 none, 3 PASSING TIME) and how strongly
//                                it is drawn, 0..1 (1.00 between its fade in and out)
//   held H                       the Z key as the player's actor last read it
//   turns T savings S money M cargo C battle B
//   ship NODE MOVING             the player's node (-1 between nodes) and whether a move is running
//   route SELECTED DEST TRAVEL   the chosen node, the shown route's end, the journey's end
//   camera X Y ZOOM              the camera's target in world units and its zoom
//   picture X Y W H              where the picture lies in the window, window pixels
//   vessel SLOT KIND NODE HOPS   every active ship slot; HOPS the links from the player's node to it
//   node I X Y KIND HOPS         every node whose centre is in the picture; HOPS the links from the
//                                player's node, -1 when no route reaches it
//   paused                       only while a test holds the game between two frames (probe_main.cpp)
//   end
#include "probe/probe.h"

#include <stdarg.h>   // Required for: va_list
#include <stdio.h>    // Required for: vsnprintf()

#include "actors/actor.h"
#include "galaxy/random.h"
#include "galaxy/world.h"
#include "menus/menu.h"
#include "presentation/presentation.h"
#include "shell/game_state.h"
#include "shell/platform.h"

void probe_seed(uint64_t seed) { seed_random(seed); }

bool probe_new_game_next()
{
    return game.screen == SCREEN_SUMMARY && game.fade_alpha >= 1.0f && game.fade_step == 0.0f;
}

struct Text { char *out; size_t size, used; };

static void put(Text *t, const char *format, ...)
{
    if (t->used + 1 >= t->size) return;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(t->out + t->used, t->size - t->used, format, args);
    va_end(args);
    if (n > 0) t->used += (size_t)n < t->size - t->used ? (size_t)n : t->size - t->used - 1;
}

// Links from the player's node, breadth first over the map's links.
static void count_hops(int32_t from, int32_t hops[MAX_NODES])
{
    int32_t queue[MAX_NODES];
    int head = 0, tail = 0;
    for (int i = 0; i < MAX_NODES; i++) hops[i] = -1;
    if (from < 0 || from >= MAX_NODES || !nodes[from].exists) return;
    hops[from] = 0;
    queue[tail++] = from;
    while (head < tail) {
        int32_t n = queue[head++];
        for (int32_t next : nodes[n].links) {
            if (next < 0 || next >= MAX_NODES || !nodes[next].exists || hops[next] != -1) continue;
            hops[next] = hops[n] + 1;
            queue[tail++] = next;
        }
    }
}

static int frames_drawn, frames_idle;

size_t probe_describe(char *out, size_t size)
{
    Text t = { out, size, 0 };
    if (size == 0) return 0;
    out[0] = '\0';
    frames_drawn++;
    put(&t, "frame %d\n", frames_drawn);
    put(&t, "screen %d\n", game.screen);
    put(&t, "play_over %d ending %d crt %d\n", game.play_over, game.ending_started, game.crt_enabled);
    put(&t, "fade %.2f\n", game.fade_alpha);
    if (game.ticks_this_frame == 0) frames_idle++;
    put(&t, "vsync %d ticks %d idle %d\n", IsWindowState(FLAG_VSYNC_HINT) ? 1 : 0, game.ticks_this_frame, frames_idle);
    float open = game.active_menu >= 0 && game.active_menu < MENU_SLOTS ? menus[game.active_menu].progress : 0.0f;
    put(&t, "menu %d modal %d item %d open %.2f\n", game.active_menu, game.menu_modal, game.hovered_item, open);
    put(&t, "menus");
    for (int slot = 0; slot < MENU_SLOTS; slot++)
        if (menus[slot].visible) put(&t, " %d", slot);
    put(&t, "\n");
    put(&t, "button %d\n", game.hovered_button);
    put(&t, "event %d\n", game.pending_event);
    put(&t, "banner %d %.2f\n", game.banner, game.banner != 0 ? banner_fade() : 0.0f);
    int held = player_actor >= 0 && player_actor < MAX_ACTORS ? actors[player_actor].action_held : 0;
    put(&t, "held %d\n", held);
    put(&t, "turns %d savings %d money %d cargo %d battle %d\n", game.stat_turns, game.savings, game.money,
        game.cargo_carried, game.battle_timer);
    put(&t, "ship %d %d\n", ships[0].node, game.move_progress > 0.0f && game.move_progress < 1.0f ? 1 : 0);
    put(&t, "route %d %d %d\n", game.selected_node, game.path_dest, game.travel_dest);
    put(&t, "camera %.1f %.1f %.3f\n", camera.target.x, camera.target.y, camera.zoom);
    Rectangle picture = picture_rect(GetScreenWidth(), GetScreenHeight());
    put(&t, "picture %.0f %.0f %.0f %.0f\n", picture.x, picture.y, picture.width, picture.height);
    int32_t hops[MAX_NODES];
    count_hops(ships[0].node, hops);
    for (int slot = 0; slot < MAX_SHIPS; slot++) {
        if (!ships[slot].active) continue;
        int32_t n = ships[slot].node;
        put(&t, "vessel %d %d %d %d\n", slot, ships[slot].kind, n, n >= 0 && n < MAX_NODES ? hops[n] : -1);
    }
    for (int i = 0; i < MAX_NODES; i++) {
        if (!nodes[i].exists) continue;
        Vector2 at = GetWorldToScreen2D(nodes[i].pos, camera);
        if (at.x < 0.0f || at.y < 0.0f || at.x >= PICTURE_WIDTH || at.y >= PICTURE_HEIGHT) continue;
        put(&t, "node %d %.0f %.0f %d %d\n", i, at.x, at.y, nodes[i].kind, hops[i]);
    }
    put(&t, "end\n");
    return t.used;
}
