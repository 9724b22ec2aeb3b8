// scan_map_fuzz.cpp -- any pixels as a map picture: scan it into nodes and links.
//
// The first two bytes give the picture's size (1..64 each); the rest fill its
// RGB pixels, so node pixels, ring colours and links come in any arrangement.
#include <stddef.h>   // Required for: size_t
#include <stdint.h>   // Required for: uint8_t
#include <string.h>   // Required for: memcpy()

#include "galaxy/random.h"
#include "galaxy/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static uint8_t pixels[64 * 64 * 3];
    if (size < 2) return 0;
    int w = 1 + data[0] % 64;
    int h = 1 + data[1] % 64;
    size_t want = (size_t)(w * h * 3);
    memset(pixels, 0, sizeof pixels);
    memcpy(pixels, data + 2, size - 2 < want ? size - 2 : want);

    Image image = { pixels, w, h, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8 };
    seed_random(1);
    scan_map(image);
    for (const Node &n : nodes)
        for (int link : n.links)
            if (link < -1 || link >= MAX_NODES) __builtin_trap();
    return 0;
}
