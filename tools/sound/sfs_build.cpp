// sfs_build.cpp -- turns the readable effect list (assets/sound/effects.sfx) into version-102 .sfs files.
//
// Usage: sfs_build <effects.sfx> <output folder>
// Each entry starts with "[NNN] description" and lists "name = value" lines; a parameter
// left out keeps the synthesizer's reset value. Unknown names and bad numbers stop the build.

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

struct Field {
    const char *name;
    float reset;     // the synthesizer's reset value
};

// The file layout of version 102, in order (after the version word). wave_shape is an
// i32 and filter_flag one byte; everything else is a little-endian f32.
static const Field fields[] = {
    { "wave_shape", 0.0f },     { "volume", 0.5f },        { "start_freq", 0.3f },
    { "min_freq", 0.0f },       { "slide", 0.0f },         { "delta_slide", 0.0f },
    { "duty", 0.0f },           { "duty_sweep", 0.0f },    { "vibrato_depth", 0.0f },
    { "vibrato_speed", 0.0f },  { "vibrato_delay", 0.0f }, { "attack", 0.0f },
    { "sustain", 0.3f },        { "decay", 0.4f },         { "punch", 0.0f },
    { "filter_flag", 0.0f },    { "lpf_resonance", 0.0f }, { "lpf_cutoff", 1.0f },
    { "lpf_sweep", 0.0f },      { "hpf_cutoff", 0.0f },    { "hpf_sweep", 0.0f },
    { "phaser_offset", 0.0f },  { "phaser_sweep", 0.0f },  { "repeat_speed", 0.0f },
    { "arp_speed", 0.0f },      { "arp_amount", 0.0f },
};
enum { FIELD_COUNT = sizeof fields / sizeof fields[0], FILE_BYTES = 105 };

static const char *wave_names[] = { "square", "sawtooth", "sine", "noise" };

static int field_index(const std::string &name)
{
    for (int i = 0; i < FIELD_COUNT; i++)
        if (name == fields[i].name) return i;
    return -1;
}

static void put_u32(std::string &out, uint32_t v)
{
    for (int i = 0; i < 4; i++) out.push_back((char)(v >> (8 * i)));
}

static bool write_sfs(const std::string &folder, int number, const float *values)
{
    std::string bytes;
    put_u32(bytes, 102);
    for (int i = 0; i < FIELD_COUNT; i++) {
        if (strcmp(fields[i].name, "wave_shape") == 0) {
            put_u32(bytes, (uint32_t)(int32_t)values[i]);
        } else if (strcmp(fields[i].name, "filter_flag") == 0) {
            bytes.push_back((char)(values[i] != 0.0f));
        } else {
            uint32_t bits;
            memcpy(&bits, &values[i], 4);
            put_u32(bytes, bits);
        }
    }
    if (bytes.size() != FILE_BYTES) return false;
    char path[1024];
    snprintf(path, sizeof path, "%s/%03d.sfs", folder.c_str(), number);
    FILE *f = fopen(path, "wb");
    if (f == NULL) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

static std::string trim(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: sfs_build <effects.sfx> <output folder>\n");
        return 2;
    }
    FILE *in = fopen(argv[1], "r");
    if (in == NULL) {
        fprintf(stderr, "sfs_build: cannot read %s\n", argv[1]);
        return 1;
    }

    float values[FIELD_COUNT];
    int number = -1;
    int line_no = 0;
    int written = 0;
    bool seen[256] = {};
    char line[512];
    auto flush = [&]() {
        if (number < 0) return true;
        if (!write_sfs(argv[2], number, values)) {
            fprintf(stderr, "sfs_build: cannot write sound %03d into %s\n", number, argv[2]);
            return false;
        }
        written++;
        return true;
    };

    while (fgets(line, sizeof line, in) != NULL) {
        line_no++;
        std::string text = line;
        size_t hash = text.find('#');
        if (hash != std::string::npos) text.resize(hash);
        text = trim(text);
        if (text.empty()) continue;

        if (text[0] == '[') {
            if (!flush()) return 1;
            char *end = NULL;
            long n = strtol(text.c_str() + 1, &end, 10);
            if (end == NULL || *end != ']' || n < 0 || n > 255 || seen[n]) {
                fprintf(stderr, "%s:%d: bad or repeated sound number\n", argv[1], line_no);
                return 1;
            }
            seen[n] = true;
            number = (int)n;
            for (int i = 0; i < FIELD_COUNT; i++) values[i] = fields[i].reset;
            continue;
        }

        size_t eq = text.find('=');
        if (eq == std::string::npos || number < 0) {
            fprintf(stderr, "%s:%d: expected \"name = value\" inside an entry\n", argv[1], line_no);
            return 1;
        }
        std::string name = trim(text.substr(0, eq));
        std::string value = trim(text.substr(eq + 1));
        int field = field_index(name);
        if (field < 0) {
            fprintf(stderr, "%s:%d: unknown parameter %s\n", argv[1], line_no, name.c_str());
            return 1;
        }
        bool named_wave = false;
        if (name == "wave_shape") {
            for (int w = 0; w < 4; w++)
                if (value == wave_names[w]) {
                    values[field] = (float)w;
                    named_wave = true;
                }
        }
        if (!named_wave) {
            char *end = NULL;
            float v = strtof(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0') {
                fprintf(stderr, "%s:%d: bad number %s\n", argv[1], line_no, value.c_str());
                return 1;
            }
            values[field] = v;
        }
    }
    fclose(in);
    if (!flush()) return 1;
    printf("sfs_build: %d sound files written\n", written);
    return 0;
}
