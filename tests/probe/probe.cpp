// probe.cpp -- the game's state as text, for the tests that drive the real program.
//
// One fact a line, `key value...`, each key once (positions in picture pixels, the game's
// 1280x1024 picture). Every key a test may read:
//   frame N                      frames drawn since start-up
//   screen S                     0 title, 2 play, 3 summary
//   tutorial T                   1 while the tutorial galaxy is played
//   play_over P                  the play loop's end
//   ending E                     the ending sequence has begun
//   crt C                        the CRT pass is on
//   fade A                       the full-screen fade, 0 clear to 1 covered (a screen's start or end)
//   vsync V                      vertical sync asked for (F10)
//   ticks T                      world ticks this frame ran
//   idle N                       frames so far that ran no tick
//   menu M                       the menu being shown (-1 none)
//   modal D                      a menu waiting for a click
//   item I                       the waiting menu's item under the pointer (-1 none)
//   open P                       how far the menu shown has opened (1.00 fully)
//   menus A B ...                every menu slot drawn
//   opened.SLOT N                how many times menu SLOT has opened since start-up, for each
//                                slot opened at least once (counted as the probe describes frames)
//   button B                     the screen button lit under the pointer (-1 none)
//   event E                      the arrival event waiting to be handled
//   banner B ALPHA               a turn's status banner (0 none, 3 PASSING TIME) and how strongly
//                                it is drawn, 0..1 (1.00 between its fade in and out)
//   held H                       the Z key as the player's actor last read it
//   turns T                      turns played
//   savings S                    savings
//   money M                      money on hand
//   cargo C                      cargo carried
//   battle B                     0 no battle, 1 fighting, then counts through its ending
//   music.map STATE FADE AT LENGTH  the map music: its state (0 stopped, 2 fading in, 3 playing,
//                                4 paused, 6 fading out), its fade 0..1, where it plays and how
//                                long it is, in seconds (-1 silent); just after a rewind the
//                                audio library counts what is still buffered back from the end
//   ship.node N                  the player's node (-1 between nodes)
//   ship.moving M                1 while a move is running
//   route.selected N             the chosen node (-1 none)
//   route.dest N                 the shown route's end (-1 none)
//   route.travel N               the journey's end (-1 none)
//   camera X Y ZOOM              the camera's target in world units and its zoom
//   picture X Y W H              where the picture lies in the window, window pixels
//   vessel.SLOT KIND NODE HOPS   every active ship slot; HOPS the links from the player's node to it
//   node.I X Y KIND HOPS         every node whose centre is in the picture; HOPS the links from the
//                                player's node, -1 when no route reaches it
//   place.button.NAME X Y W H    each screen button drawn and answering, NAME its two words
//                                (place.button.pass_time, place.button.ship_info)
//   place.menu.SLOT.item.I X Y W H   each item of each menu shown but the title's and summary's
//   place.title.CHOICE X Y W H   the title's choices while shown (start_game, tutorial, exit)
//   place.summary.CHOICE X Y W H the summary's choice while shown (continue)
//   filled F                     how the frame was filled, 1 in full (probe_main.cpp only)
//   paused                       only while a test holds the game between two frames (probe_main.cpp)
//   end                          the last line
#include "probe/probe.h"

#include <ctype.h>    // Required for: tolower()
#include <stdarg.h>   // Required for: va_list
#include <stdio.h>    // Required for: vsnprintf()

#include "actors/actor.h"
#include "audio/audio.h"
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

// A label of the game's own tables as a key: lower case, words joined by '_'.
static void put_name(Text *t, const char *label)
{
    for (const char *c = label; *c != '\0'; c++) {
        char k = *c == ' ' ? '_' : (char)tolower((unsigned char)*c);
        put(t, "%c", k);
    }
}

static void put_rect(Text *t, Rectangle r)
{
    put(t, " %.0f %.0f %.0f %.0f\n", r.x, r.y, r.width, r.height);
}

// Where each thing a player may click is, from the tables the game hit-tests against.
static void put_places(Text *t)
{
    if (game.screen == SCREEN_PLAY && game.play_over == 0) {
        for (int slot = 0; slot < BUTTON_SLOTS; slot++) {
            const Button &b = buttons[slot];
            if (!b.active) continue;
            put(t, "place.button.");
            put_name(t, b.line1);
            if (b.line2[0] != '\0') put(t, "_");
            put_name(t, b.line2);
            put_rect(t, Rectangle{ b.x, b.y, (float)b.width, (float)b.height });
        }
    }
    for (int slot = 0; slot < MENU_SLOTS; slot++) {
        const Menu &m = menus[slot];
        if (!m.visible) continue;
        for (int i = 0; i < m.item_count && i < MENU_ITEMS; i++) {
            int label = m.item_label[i];
            if (slot == MENU_TITLE || slot == MENU_CONTINUE) {
                put(t, slot == MENU_TITLE ? "place.title." : "place.summary.");
                put_name(t, label >= 0 && label < MENU_LABEL_COUNT ? menu_labels[label] : "");
            } else {
                put(t, "place.menu.%d.item.%d", slot, i);
            }
            put_rect(t, menu_item_rect(slot, i));
        }
    }
}

static void put_music(Text *t)
{
    const MusicTrack &m = music_tracks[MAP_MUSIC];
    float played = m.playable ? GetMusicTimePlayed(m.music) : -1.0f;
    float length = m.playable ? GetMusicTimeLength(m.music) : -1.0f;
    put(t, "music.map %d %.2f %.2f %.2f\n", m.state, m.fade, played, length);
}

static int frames_drawn, frames_idle;
static int menu_openings[MENU_SLOTS];
static bool menu_was_visible[MENU_SLOTS];

size_t probe_describe(char *out, size_t size)
{
    Text t = { out, size, 0 };
    if (size == 0) return 0;
    out[0] = '\0';
    frames_drawn++;
    put(&t, "frame %d\n", frames_drawn);
    put(&t, "screen %d\n", game.screen);
    put(&t, "tutorial %d\n", game.tutorial);
    put(&t, "play_over %d\nending %d\ncrt %d\n", game.play_over, game.ending_started, game.crt_enabled);
    put(&t, "fade %.2f\n", game.fade_alpha);
    if (game.ticks_this_frame == 0) frames_idle++;
    put(&t, "vsync %d\nticks %d\nidle %d\n", IsWindowState(FLAG_VSYNC_HINT) ? 1 : 0, game.ticks_this_frame,
        frames_idle);
    float open = game.active_menu >= 0 && game.active_menu < MENU_SLOTS ? menus[game.active_menu].progress : 0.0f;
    put(&t, "menu %d\nmodal %d\nitem %d\nopen %.2f\n", game.active_menu, game.menu_modal, game.hovered_item, open);
    put(&t, "menus");
    for (int slot = 0; slot < MENU_SLOTS; slot++)
        if (menus[slot].visible) put(&t, " %d", slot);
    put(&t, "\n");
    for (int slot = 0; slot < MENU_SLOTS; slot++) {
        bool visible = menus[slot].visible != 0;
        if (visible && !menu_was_visible[slot]) menu_openings[slot]++;
        menu_was_visible[slot] = visible;
        if (menu_openings[slot] > 0) put(&t, "opened.%d %d\n", slot, menu_openings[slot]);
    }
    put(&t, "button %d\n", game.hovered_button);
    put(&t, "event %d\n", game.pending_event);
    put(&t, "banner %d %.2f\n", game.banner, game.banner != 0 ? banner_fade() : 0.0f);
    int held = player_actor >= 0 && player_actor < MAX_ACTORS ? actors[player_actor].action_held : 0;
    put(&t, "held %d\n", held);
    put(&t, "turns %d\nsavings %d\nmoney %d\ncargo %d\nbattle %d\n", game.stat_turns, game.savings, game.money,
        game.cargo_carried, game.battle_timer);
    put_music(&t);
    put(&t, "ship.node %d\nship.moving %d\n", ships[0].node,
        game.move_progress > 0.0f && game.move_progress < 1.0f ? 1 : 0);
    put(&t, "route.selected %d\nroute.dest %d\nroute.travel %d\n", game.selected_node, game.path_dest,
        game.travel_dest);
    put(&t, "camera %.1f %.1f %.3f\n", camera.target.x, camera.target.y, camera.zoom);
    Rectangle picture = picture_rect(GetScreenWidth(), GetScreenHeight());
    put(&t, "picture %.0f %.0f %.0f %.0f\n", picture.x, picture.y, picture.width, picture.height);
    int32_t hops[MAX_NODES];
    count_hops(ships[0].node, hops);
    for (int slot = 0; slot < MAX_SHIPS; slot++) {
        if (!ships[slot].active) continue;
        int32_t n = ships[slot].node;
        put(&t, "vessel.%d %d %d %d\n", slot, ships[slot].kind, n, n >= 0 && n < MAX_NODES ? hops[n] : -1);
    }
    for (int i = 0; i < MAX_NODES; i++) {
        if (!nodes[i].exists) continue;
        Vector2 at = GetWorldToScreen2D(nodes[i].pos, camera);
        if (at.x < 0.0f || at.y < 0.0f || at.x >= PICTURE_WIDTH || at.y >= PICTURE_HEIGHT) continue;
        put(&t, "node.%d %.0f %.0f %d %d\n", i, at.x, at.y, nodes[i].kind, hops[i]);
    }
    put_places(&t);
    put(&t, "end\n");
    return t.used;
}
