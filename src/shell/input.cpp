// input.cpp -- what the world tick and the frame read of the keyboard and the pointer.
//
// NOTES: the mouse position itself is read once per frame by frame_step, so
// a frame that runs no tick keeps the last tick's hover while the pointer
// drawing is already fresh.
#include "shell/input.h"

#include "actors/actor.h"
#include "menus/menu.h"
#include "shell/game_state.h"
#include "shell/platform.h"

static void read_z_key()
{
    if (player_actor >= 0 && player_actor < MAX_ACTORS)
        actors[player_actor].action_held = in_key_down(KEY_Z) ? 1 : 0;
}

void read_input()
{
    read_z_key();

    // Buttons exist only on the play screen; elsewhere the last hover stands.
    if (game.screen != SCREEN_PLAY) return;
    game.hovered_button = button_at(game.mouse);
}

// A key down for one frame only must still be seen, and on a display faster
// than 60 Hz that frame may run no tick: Z and Escape are also read per frame.
void read_frame_keys()
{
    read_z_key();
    if (in_key_down(KEY_ESCAPE)) game.escape_seen = 1;
}
