// read_params_fuzz.cpp -- any bytes as a .sfs parameter file: read, then synthesize.
#include <stddef.h>   // Required for: size_t
#include <stdint.h>   // Required for: uint8_t
#include <stdio.h>    // Required for: fopen(), fwrite()
#include <stdlib.h>   // Required for: free()
#include <unistd.h>   // Required for: getpid()

#include "audio/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static char path[64];
    if (path[0] == '\0') snprintf(path, sizeof path, "/tmp/zv_fuzz_%d.sfs", (int)getpid());
    FILE *f = fopen(path, "wb");
    if (f == nullptr) return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    reset_params();
    if (read_params(path)) {
        int bytes = 0;
        unsigned char *wav = render_wav(&bytes);
        free(wav);
    }
    return 0;
}
