// Temporary definitions until crews and the battle engine land.
#include "battle/crew.h"

// Until crews exist the player counts as crewed, so play does not end at once.
int32_t count_crew(int32_t) { return 1; }
void battle_step() {}
// Shots land harmlessly until the battle engine lands.
void apply_damage(int32_t, int32_t) {}
