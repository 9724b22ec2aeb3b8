// actor.h -- the pool of on-screen actors.
#pragma once

#include <stdint.h>   // Required for: int32_t

void kill_ship_actors(int32_t ship);   // kill every live actor owned by a ship slot
void update_actors();                  // per tick: every actor's behaviour
