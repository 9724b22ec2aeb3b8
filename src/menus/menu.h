// menu.h -- the menu framework, the menus built on it, spark chains, drawing helpers.
#pragma once

#include <stdint.h>   // Required for: int32_t

void open_menu(int32_t slot);
void close_menu(int32_t slot);
int32_t wait_menu_choice(int32_t slot);   // modal: the chosen item
void animate_menus();                     // per tick: menu fades
void update_chains();                     // per tick: spark chains
