// Temporary definitions until map interaction and map drawing land.
#include "galaxy/world.h"

void map_input() {}
void animate_galaxy() {}
