// audio_sink.c -- a sound card for tests: takes what ALSA plays from stdin at a
// card's pace and throws it away. The ALSA null device takes samples as fast as
// they come, so the audio thread of every test spins a whole core mixing sound
// nobody hears; through this sink it waits as it would on real hardware.
// Usage: audio_sink <bytes-per-second>   (ALSA's file plugin pipes to it; see isolate.sh)
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double seconds_since(const struct timespec *t0)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - t0->tv_sec) + (double)(now.tv_nsec - t0->tv_nsec) / 1e9;
}

int main(int argc, char **argv)
{
    double rate = argc > 1 ? atof(argv[1]) : 0.0;
    if (rate <= 0.0) {
        fprintf(stderr, "usage: audio_sink <bytes-per-second>\n");
        return 2;
    }
    static char buffer[8192];
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    double taken = 0.0;
    for (;;) {
        ssize_t n = read(0, buffer, sizeof buffer);
        if (n <= 0) return 0;
        taken += (double)n;
        double ahead = taken / rate - seconds_since(&start);
        if (ahead > 0.0) usleep((useconds_t)(ahead * 1e6));
    }
}
