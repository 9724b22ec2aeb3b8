// input.h -- per-tick input: the player actor's key state and the hovered screen button.
#pragma once

void read_input();        // first step of every world tick
void read_frame_keys();   // every frame, before its ticks: Z, and Escape kept until a tick has run
