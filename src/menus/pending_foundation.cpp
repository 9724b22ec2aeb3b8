// Temporary definitions until the menu framework lands: the title menu is a
// plain wait for a left click, answered as START GAME.
#include "menus/menu.h"

#include "shell/game_state.h"
#include "shell/platform.h"

void open_menu(int32_t) {}
void close_menu(int32_t) {}
void animate_menus() {}
void update_chains() {}

int32_t wait_menu_choice(int32_t)
{
    do frame_step(); while (!in_mouse_pressed(MOUSE_BUTTON_LEFT));
    return 0;
}
