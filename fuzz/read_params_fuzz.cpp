// read_params_fuzz.cpp -- any bytes as a .sfs parameter file: read, then synthesize.
//
// NOTES
//   A file may ask for a sound of a million samples, and rendering each input whole held
//   the fuzzer to about eight inputs a second. So only the first FUZZ_SAMPLES (46 ms of
//   sound) are rendered, through the same chunked calls the game makes, into a buffer of
//   that size; a sound that ends within them is then rendered again whole by render_wav,
//   counting pass, header and all, as the game renders it. Every stage is still reached:
//   the fuzzer finds short envelopes as easily as long ones.
#include <stddef.h>   // Required for: size_t
#include <stdint.h>   // Required for: uint8_t
#include <stdio.h>    // Required for: fopen(), fwrite()
#include <stdlib.h>   // Required for: free()
#include <unistd.h>   // Required for: getpid()

#include "audio/audio.h"

enum { FUZZ_SAMPLES = 2048, FUZZ_CHUNK = 256 };

static unsigned char rendered[WAV_HEADER_BYTES + FUZZ_SAMPLES * 2];

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static char path[64];
    if (path[0] == '\0') snprintf(path, sizeof path, "/tmp/zv_fuzz_%d.sfs", (int)getpid());
    FILE *f = fopen(path, "wb");
    if (f == nullptr) return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    reset_params();
    if (!read_params(path)) return 0;
    synth_state.samples_written = 0;
    reset_synth(false);
    synth_state.playing = true;
    while (synth_state.playing && synth_state.samples_written < FUZZ_SAMPLES) {
        int left = FUZZ_SAMPLES - synth_state.samples_written;
        synth_samples(left < FUZZ_CHUNK ? left : FUZZ_CHUNK, rendered,
                      WAV_HEADER_BYTES + synth_state.samples_written * 2);
    }
    if (!synth_state.playing) {
        int bytes = 0;
        free(render_wav(&bytes));
    }
    return 0;
}
