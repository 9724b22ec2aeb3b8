// bench_web.cpp -- the frame benchmark's browser answers: a frame is waited for by reading
// a pixel back, and WebGL 1 has no occlusion queries to count fill with.
//
// NOTES: the page's JavaScript calls malloc by its own name, which a wrapped link would
// hide, so the browser's link wraps nothing and the benchmark's counting wrappers
// (frame_bench.cpp) reach malloc itself through these: there only operator new is counted.
#include "bench_platform.h"

#include <stdlib.h>      // Required for: malloc(), calloc(), realloc()

#include <GLES2/gl2.h>   // Required for: glReadPixels()

extern "C" {
void *__real_malloc(size_t size) { return malloc(size); }
void *__real_calloc(size_t n, size_t size) { return calloc(n, size); }
void *__real_realloc(void *p, size_t size) { return realloc(p, size); }
}

// WebGL's finish does not wait; reading a pixel back does, for everything before it.
void frame_drawn()
{
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

bool fill_counting() { return false; }
void fill_begin() {}
unsigned fill_end() { return 0; }
