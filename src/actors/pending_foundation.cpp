// Temporary definitions until the actor pool lands.
#include "actors/actor.h"

void kill_ship_actors(int32_t) {}
void update_actors() {}
