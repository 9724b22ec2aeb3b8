// Temporary definitions until generation, map interaction and map drawing land.
#include "galaxy/world.h"

void new_game() { reset_shell_state(); }
void setup_tutorial() {}
void map_input() {}
void animate_galaxy() {}
