// input.cpp -- what the world tick reads of the keyboard and the pointer.
//
// NOTES: the mouse position itself is read once per frame by frame_step, so
// a frame that runs no tick keeps the last tick's hover while the pointer
// drawing is already fresh.
#include "shell/input.h"

#include "actors/actor.h"
#include "menus/menu.h"
#include "shell/game_state.h"
#include "shell/platform.h"

// Strict edges: a pointer exactly on a button's border hovers nothing.
static bool inside_button(const Button &b, Vector2 p)
{
    return p.x > b.x && p.x < b.x + (float)b.width && p.y > b.y && p.y < b.y + (float)b.height;
}

void read_input()
{
    if (player_actor >= 0 && player_actor < MAX_ACTORS)
        actors[player_actor].action_held = in_key_down(KEY_Z) ? 1 : 0;

    // Buttons exist only on the play screen; elsewhere the last hover stands.
    if (game.screen != SCREEN_PLAY) return;
    game.hovered_button = -1;
    for (int32_t b = 0; b < BUTTON_SLOTS; b++)
        if (buttons[b].active && inside_button(buttons[b], game.mouse)) game.hovered_button = b;
}
