// crew.h -- crew types, ship crews and the battle.
#pragma once

#include <stdint.h>   // Required for: int32_t

int32_t count_crew(int32_t ship);   // recount a ship's crew from the actor pool
void battle_step();                 // per tick on the play screen
