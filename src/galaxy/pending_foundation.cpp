// Temporary definitions until map interaction lands.
#include "galaxy/world.h"

void map_input() {}
