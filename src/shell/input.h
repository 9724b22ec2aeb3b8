// input.h -- per-tick input: the player actor's key state and the hovered screen button.
#pragma once

void read_input();      // first step of every world tick
