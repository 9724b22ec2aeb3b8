// bench_platform.h -- what the frame benchmark asks of the platform it runs on; each
// platform answers in a file of its own (bench_desktop.cpp, bench_web.cpp) that the
// build picks, as the game's own platform files are picked.
#pragma once

void frame_drawn();                 // returns once everything drawn so far is on the screen

// Fill counting: the fragments rasterized between fill_begin and fill_end. Where the
// platform has no occlusion queries (WebGL 1) fill_counting() is false.
bool fill_counting();
void fill_begin();
unsigned fill_end();
