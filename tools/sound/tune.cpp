// tune.cpp -- the game's small music sequencer: a .song text file into a seamlessly looping WAV.
//
// Usage: tune <song file> <output .wav>
//
// NOTES
//   A song is instruments (a waveform, an envelope, a filter, a pan and an echo send),
//   one-bar patterns of note tokens, sections that play pattern lists side by side, and
//   an order of sections. Everything is mixed into a circular buffer one loop long, so
//   notes that ring past the end come back in at the start, and the echo runs over the
//   loop three times and keeps only the last: the end flows into the beginning.
//   The WAV is meant for an MP3 encoder whose decoder puts 1105 samples of silence in
//   front and pads the end to whole 1152-sample frames (lame -t, decoded without gapless
//   trimming). We therefore require the loop to be a whole number of frames and write it
//   one frame short: the decoded file is then exactly one loop long, the beat keeps its
//   grid across the seam, and the 26 ms of silence replace the last moment of the last
//   bar, which the songs keep quiet.
//   The mix is high-passed at 20 Hz (no offset) and scaled to the song's `peak`
//   (0.89 unless given), which sets how loud the track sits against the effects.

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

static const int RATE = 44100;         // samples per second
static const long MP3_FRAME = 1152;    // samples per MPEG-1 layer III frame

struct Instrument {
    std::string wave = "sine";   // sine triangle saw square pulse noise kick snare hat
    double attack = 0.005, decay = 0.1, sustain = 1.0, release = 0.1;   // seconds, level
    double volume = 0.2, pan = 0.0, detune = 0.0;   // detune in semitones between two voices
    double cutoff = 0.0;                            // low-pass Hz, 0 = open
    double vibrato_rate = 0.0, vibrato_depth = 0.0; // Hz, semitones
    double echo = 0.0;                              // send to the echo
    double octave = 0.0;                            // transpose in octaves
};

struct Note {
    int step;                    // start step within the pattern
    int length;                  // steps held
    std::vector<double> pitches; // MIDI note numbers
};

struct Pattern {
    std::string instrument;
    int steps = 0;
    std::vector<Note> notes;
};

struct Song {
    int step_samples = 6912;
    double echo_steps = 3, echo_feedback = 0.3, echo_level = 0.4;
    double peak = 0.89;          // the mix is scaled so its loudest sample reaches this
    uint32_t seed = 1;
    std::map<std::string, Instrument> instruments;
    std::map<std::string, Pattern> patterns;
    std::map<std::string, std::vector<std::vector<std::string>>> sections;  // channel lists
    std::vector<std::string> order;
};

static bool fail(const std::string &what)
{
    fprintf(stderr, "tune: %s\n", what.c_str());
    return false;
}

// "A4" = 69; sharps with #, flats with b; "x" means the instrument's own pitch (C4).
static bool parse_pitch(const std::string &token, double *pitch)
{
    if (token == "x") {
        *pitch = 60;
        return true;
    }
    static const int semis[7] = { 9, 11, 0, 2, 4, 5, 7 };   // A B C D E F G
    if (token.empty() || token[0] < 'A' || token[0] > 'G') return false;
    int n = semis[token[0] - 'A'];
    size_t i = 1;
    if (i < token.size() && token[i] == '#') n++, i++;
    else if (i < token.size() && token[i] == 'b') n--, i++;
    if (i >= token.size()) return false;
    char *end = NULL;
    long octave = strtol(token.c_str() + i, &end, 10);
    if (*end != '\0') return false;
    *pitch = (octave + 1) * 12 + n;
    return true;
}

static bool set_instrument_field(Instrument &ins, const std::string &key, const std::string &value)
{
    if (key == "wave") {
        ins.wave = value;
        return true;
    }
    char *end = NULL;
    double v = strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != '\0') return false;
    if (key == "attack") ins.attack = v;
    else if (key == "decay") ins.decay = v;
    else if (key == "sustain") ins.sustain = v;
    else if (key == "release") ins.release = v;
    else if (key == "volume") ins.volume = v;
    else if (key == "pan") ins.pan = v;
    else if (key == "detune") ins.detune = v;
    else if (key == "cutoff") ins.cutoff = v;
    else if (key == "vibrato_rate") ins.vibrato_rate = v;
    else if (key == "vibrato_depth") ins.vibrato_depth = v;
    else if (key == "echo") ins.echo = v;
    else if (key == "octave") ins.octave = v;
    else return false;
    return true;
}

static bool parse_pattern_tokens(Pattern &p, std::istringstream &words)
{
    std::string token;
    while (words >> token) {
        if (token == "|") continue;
        if (token == "-") {
            if (!p.notes.empty() && p.notes.back().step + p.notes.back().length == p.steps) p.notes.back().length++;
            p.steps++;
            continue;
        }
        if (token == ".") {
            p.steps++;
            continue;
        }
        Note note{ p.steps, 1, {} };
        std::string part;
        std::istringstream chord(token);
        while (std::getline(chord, part, '+')) {
            double pitch;
            if (!parse_pitch(part, &pitch)) return fail("bad note " + token);
            note.pitches.push_back(pitch);
        }
        p.notes.push_back(note);
        p.steps++;
    }
    return true;
}

static bool load_song(const char *path, Song &song)
{
    FILE *f = fopen(path, "r");
    if (f == NULL) return fail(std::string("cannot read ") + path);
    char buffer[4096];
    std::string section;   // the section being read, if any
    Pattern *open_pattern = NULL;
    int line_no = 0;
    bool ok = true;
    while (ok && fgets(buffer, sizeof buffer, f) != NULL) {
        line_no++;
        std::string line = buffer;
        // A comment starts with a '#' that begins a word; inside a word it is a sharp.
        for (size_t i = 0; i < line.size(); i++)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.resize(i);
                break;
            }
        std::istringstream words(line);
        std::string head;
        if (!(words >> head)) continue;
        std::string where = std::string(path) + ":" + std::to_string(line_no) + ": ";

        if (open_pattern != NULL) {
            if (head == "end") {
                open_pattern = NULL;
                continue;
            }
            std::istringstream again(line);
            ok = parse_pattern_tokens(*open_pattern, again);
            continue;
        }
        if (!section.empty()) {
            if (head == "end") {
                section.clear();
                continue;
            }
            std::string colon;
            std::vector<std::string> list;
            words >> colon;
            if (colon != ":") ok = fail(where + "expected \"channel : patterns\"");
            std::string name;
            while (words >> name) list.push_back(name);
            song.sections[section].push_back(list);
            continue;
        }

        if (head == "step") words >> song.step_samples;
        else if (head == "seed") words >> song.seed;
        else if (head == "peak") words >> song.peak;
        else if (head == "echo") words >> song.echo_steps >> song.echo_feedback >> song.echo_level;
        else if (head == "instrument") {
            std::string name, kv;
            words >> name;
            Instrument ins;
            while (ok && words >> kv) {
                size_t eq = kv.find('=');
                if (eq == std::string::npos || !set_instrument_field(ins, kv.substr(0, eq), kv.substr(eq + 1)))
                    ok = fail(where + "bad instrument setting " + kv);
            }
            song.instruments[name] = ins;
        } else if (head == "pattern") {
            std::string name, instrument;
            words >> name >> instrument;
            if (song.instruments.count(instrument) == 0) ok = fail(where + "unknown instrument " + instrument);
            Pattern &p = song.patterns[name];
            p = Pattern{};
            p.instrument = instrument;
            std::string colon;
            if (words >> colon && colon == ":") ok = ok && parse_pattern_tokens(p, words);
            else open_pattern = &p;   // tokens follow on the next lines, up to "end"
        } else if (head == "section") {
            words >> section;
            song.sections[section].clear();
        } else if (head == "order") {
            std::string name;
            while (words >> name) song.order.push_back(name);
        } else {
            ok = fail(where + "unknown line " + head);
        }
    }
    fclose(f);
    return ok;
}

// A small fixed-seed generator: the noise of the drums is the same on every build.
static uint32_t noise_state = 1;
static double noise()
{
    noise_state ^= noise_state << 13;
    noise_state ^= noise_state >> 17;
    noise_state ^= noise_state << 5;
    return (noise_state / 4294967295.0) * 2.0 - 1.0;
}

static double oscillator(const std::string &wave, double phase)
{
    double t = phase - floor(phase);
    if (wave == "sine") return sin(2 * M_PI * t);
    if (wave == "triangle") return t < 0.5 ? 4 * t - 1 : 3 - 4 * t;
    if (wave == "saw") return 2 * t - 1;
    if (wave == "square") return t < 0.5 ? 0.6 : -0.6;
    if (wave == "pulse") return t < 0.25 ? 0.6 : -0.6;
    return 0.0;
}

static double envelope(const Instrument &ins, double t, double held)
{
    double level;
    if (t < ins.attack) level = t / ins.attack;
    else if (t < ins.attack + ins.decay) level = 1.0 - (1.0 - ins.sustain) * (t - ins.attack) / ins.decay;
    else level = ins.sustain;
    if (t >= held) {
        double at_release = envelope(ins, held, held + 1.0);
        double r = (t - held) / ins.release;
        level = r >= 1.0 ? 0.0 : at_release * (1.0 - r) * (1.0 - r);
    }
    return level;
}

// One note into the circular dry and echo-send buses, starting at sample start.
static void render_note(const Instrument &ins, double pitch, long start, double held, std::vector<float> &dry,
                        std::vector<float> &send, long loop)
{
    double seconds = held + ins.release;
    long count = (long)(seconds * RATE);
    double freq = 440.0 * pow(2.0, (pitch + 12 * ins.octave - 69) / 12.0);
    double left = cos((ins.pan + 1) * M_PI / 4), right = sin((ins.pan + 1) * M_PI / 4);
    double ph1 = 0, ph2 = 0.25, lp1 = 0, lp2 = 0, hp_prev = 0, hp = 0;
    double a = ins.cutoff > 0 ? 1.0 - exp(-2 * M_PI * ins.cutoff / RATE) : 1.0;
    for (long i = 0; i < count; i++) {
        double t = (double)i / (double)RATE;
        double env = envelope(ins, t, held);
        double vib = ins.vibrato_depth > 0 ? ins.vibrato_depth * sin(2 * M_PI * ins.vibrato_rate * t) : 0.0;
        double f = freq * pow(2.0, vib / 12.0);
        double s;
        if (ins.wave == "noise" || ins.wave == "hat") {
            s = noise();
            if (ins.wave == "hat") {   // crude high-pass: keep the fizz
                hp = s - hp_prev;
                hp_prev = s;
                s = hp;
            }
        } else if (ins.wave == "kick") {
            double kf = 45.0 + 110.0 * exp(-t * 30.0);
            ph1 += kf / RATE;
            s = sin(2 * M_PI * ph1) * (1.0 + 0.3 * exp(-t * 200.0));
        } else if (ins.wave == "snare") {
            ph1 += 185.0 / RATE;
            s = 0.5 * sin(2 * M_PI * ph1) * exp(-t * 25.0) + 0.7 * noise();
        } else {
            ph1 += f * pow(2.0, ins.detune / 24.0) / RATE;
            ph2 += f * pow(2.0, -ins.detune / 24.0) / RATE;
            s = ins.detune != 0.0 ? 0.5 * (oscillator(ins.wave, ph1) + oscillator(ins.wave, ph2))
                                  : oscillator(ins.wave, ph1);
        }
        lp1 += a * (s - lp1);
        lp2 += a * (lp1 - lp2);
        double v = lp2 * env * ins.volume;
        long at = (start + i) % loop;
        dry[2 * at] += (float)(v * left);
        dry[2 * at + 1] += (float)(v * right);
        send[at] += (float)(v * ins.echo);
    }
}

static bool render(const Song &song, std::vector<float> &out, long *loop_samples)
{
    // Lay the order out in steps: each section lasts as long as its longest channel.
    struct Placed { const Pattern *pattern; long step; };
    std::vector<Placed> placed;
    long step = 0;
    for (const std::string &name : song.order) {
        auto it = song.sections.find(name);
        if (it == song.sections.end()) return fail("unknown section " + name);
        long longest = 0;
        for (const auto &channel : it->second) {
            long len = 0;
            for (const std::string &pname : channel) {
                auto p = song.patterns.find(pname);
                if (p == song.patterns.end()) return fail("unknown pattern " + pname);
                len += p->second.steps;
            }
            if (len > longest) longest = len;
        }
        for (const auto &channel : it->second) {
            long at = 0;
            while (at < longest) {   // a shorter channel repeats to fill the section
                for (const std::string &pname : channel) {
                    const Pattern &p = song.patterns.at(pname);
                    if (at >= longest) break;
                    placed.push_back({ &p, step + at });
                    at += p.steps;
                }
                if (channel.empty()) break;
            }
        }
        step += longest;
    }

    long loop = step * song.step_samples;
    if (loop <= 0 || loop % MP3_FRAME != 0) return fail("the loop must be a whole number of 1152-sample frames");
    std::vector<float> dry(2 * loop, 0.0f), send(loop, 0.0f);
    noise_state = song.seed ? song.seed : 1;
    double step_seconds = (double)song.step_samples / RATE;
    for (const Placed &pl : placed) {
        const Instrument &ins = song.instruments.at(pl.pattern->instrument);
        for (const Note &n : pl.pattern->notes)
            for (double pitch : n.pitches)
                render_note(ins, pitch, (pl.step + n.step) * song.step_samples, n.length * step_seconds, dry, send, loop);
    }

    // Ping-pong echo, run over the loop three times so its tail wraps like the notes do.
    long delay = (long)(song.echo_steps * song.step_samples);
    std::vector<float> dl(delay, 0.0f), dr(delay, 0.0f);
    std::vector<float> wet(2 * loop, 0.0f);
    long pos = 0;
    for (int pass = 0; pass < 3; pass++) {
        for (long i = 0; i < loop; i++) {
            float l = dl[pos], r = dr[pos];
            dl[pos] = send[i] + r * (float)song.echo_feedback;
            dr[pos] = l * (float)song.echo_feedback;
            pos = (pos + 1) % delay;
            if (pass == 2) {
                wet[2 * i] = l;
                wet[2 * i + 1] = r;
            }
        }
    }

    out.assign(2 * loop, 0.0f);
    for (long i = 0; i < 2 * loop; i++) out[i] = (float)tanh(dry[i] + wet[i] * song.echo_level);

    // A 20 Hz high-pass takes out the offset that pulse waves and kicks leave; run
    // over the loop twice so the filter starts the kept pass already settled.
    double hp_a = exp(-2 * M_PI * 20.0 / RATE);
    for (int c = 0; c < 2; c++) {
        double x_prev = 0, y = 0;
        for (int pass = 0; pass < 2; pass++)
            for (long i = 0; i < loop; i++) {
                double x = out[2 * i + c];
                y = hp_a * (y + x - x_prev);
                x_prev = x;
                if (pass == 1) out[2 * i + c] = (float)y;
            }
    }
    double peak = 1e-9;
    for (float v : out) peak = fmax(peak, fabs(v));
    for (float &v : out) v = (float)(v * song.peak / peak);
    *loop_samples = loop;
    return true;
}

static bool write_wav(const char *path, const std::vector<float> &pcm, long frames)
{
    std::string bytes;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) bytes.push_back((char)(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { bytes.push_back((char)v); bytes.push_back((char)(v >> 8)); };
    uint32_t data = (uint32_t)(frames * 4);
    bytes += "RIFF"; u32(36 + data); bytes += "WAVEfmt "; u32(16); u16(1); u16(2);
    u32(RATE); u32(RATE * 4); u16(4); u16(16); bytes += "data"; u32(data);
    long fade = RATE / 500;   // 2 ms each side: no click into or out of the seam
    for (long i = 0; i < frames; i++) {
        double g = 1.0;
        if (i < fade) g = (double)i / fade;
        if (frames - 1 - i < fade) g = fmin(g, (double)(frames - 1 - i) / fade);
        for (int c = 0; c < 2; c++) u16((uint16_t)(int16_t)lrint(pcm[2 * i + c] * g * 32767.0));
    }
    FILE *f = fopen(path, "wb");
    if (f == NULL) return fail(std::string("cannot write ") + path);
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: tune <song file> <output .wav>\n");
        return 2;
    }
    Song song;
    std::vector<float> pcm;
    long loop = 0;
    if (!load_song(argv[1], song) || !render(song, pcm, &loop)) return 1;
    if (!write_wav(argv[2], pcm, loop - MP3_FRAME)) return 1;
    printf("tune: %s loops every %ld samples (%.1f s)\n", argv[1], loop, (double)loop / RATE);
    return 0;
}
