// Temporary definitions until the station, encounter and event menus land; weak,
// so the real menus replace them as soon as both are linked. The owner deletes this file.
#include "menus/menu.h"

__attribute__((weak)) void upgrade_menu() {}
__attribute__((weak)) void recruit_menu_basic() {}
__attribute__((weak)) void recruit_menu_expert() {}
__attribute__((weak)) void trade_menu() {}
// -1 neither fights nor pays: the arrival handling then does nothing.
__attribute__((weak)) int32_t bacon_menu(int32_t) { return -1; }
__attribute__((weak)) void ship_summary_menu() {}
__attribute__((weak)) void voidstar_menu() {}
__attribute__((weak)) void warp_coil_menu() {}
__attribute__((weak)) void salvage_menu(int32_t) {}
__attribute__((weak)) void rescue_menu(int32_t) {}
__attribute__((weak)) void celestial_fire_menu(int32_t) {}
__attribute__((weak)) void win_menu() {}
