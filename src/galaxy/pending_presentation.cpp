// Temporary: the player's shown route until route finding lands. Weak, so the
// real table replaces it the moment both are linked.
#include "galaxy/world.h"

__attribute__((weak)) int32_t shown_path[MAX_NODES];
