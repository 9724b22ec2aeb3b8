// synth.cpp -- the retro effect synthesizer: .sfs parameter files into 16-bit 44.1 kHz sounds.
//
// NOTES
//   Each sound is synthesized twice: a counting pass sizes the buffer, a rendering pass
//   fills it. Both passes see the same parameters, so only the noise values differ and
//   the lengths agree; the rendering pass is still bounded by the counted length so a
//   disagreement could never write past the buffer.
//   Parameter files are untrusted: every float that becomes an integer goes through
//   to_i32 (NaN and out-of-range values would otherwise be undefined conversions), and a
//   sound is cut at MAX_SYNTH_SAMPLES so absurd envelope lengths cost time, not memory.
//   The mix keeps the classic quirks on purpose: with no phaser offset the phaser adds
//   each sub-sample to itself, which the designed volumes already account for.

#include "audio/audio.h"

#include <math.h>     // Required for: sinf(), pow()
#include <stdio.h>    // Required for: FILE, fopen(), fread(), snprintf()
#include <stdlib.h>   // Required for: calloc(), free()
#include <string.h>   // Required for: memcpy()

#include "galaxy/random.h"
#include "shell/log.h"

enum {
    SUB_SAMPLES = 8,                 // supersampling per output sample
    SYNTH_CHUNK = 256,               // samples per synth_samples call in both passes
    MAX_SYNTH_SAMPLES = 1 << 20,     // about 24 s; sane files stay below 300,003
    NOISE_RANGE = 20000,
};

// One set of parameters and one running state serve whichever sound is being made: read_params
// fills the first, reset_synth derives the second from it, and synth_samples advances it. A
// SynthJob keeps neither, so a sound must be finished before another is begun.
SynthParams synth_params;
SynthState synth_state;

// Truncation towards zero that stays defined for NaN and values beyond int32.
static int32_t to_i32(double x)
{
    // Only NaN differs from itself.
    if (x != x) return 0;
    if (x <= -2147483648.0) return INT32_MIN;
    if (x >= 2147483647.0) return INT32_MAX;
    return (int32_t)x;
}

// NaN fails both comparisons and comes back unchanged, so a result that becomes an integer still
// has to go through to_i32.
static float clampf(float v, float lo, float hi)
{
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

// Clears every field before setting the defaults, so nothing of the previous sound survives in a
// field that an older version lacks or a short file cuts off.
void reset_params()
{
    SynthParams &p = synth_params;
    p = SynthParams{};
    p.wave_shape = 0;
    p.volume = 0.5f;
    p.start_freq = 0.3f;
    p.sustain = 0.3f;
    p.decay = 0.4f;
    p.lpf_cutoff = 1.0f;
    p.master_vol = 0.05f;
    p.sample_rate = 44100;
    p.sample_bits = 16;
}

// Short reads leave the field as it was: a truncated file keeps its trailing defaults.
static void read_f32(FILE *file, float *field)
{
    unsigned char bytes[4];
    if (fread(bytes, 1, 4, file) != 4) return;
    // Assembled low byte first, so the value is the same whatever the byte order of the machine;
    // memcpy then moves the bit pattern into the float without converting it.
    uint32_t bits = (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24;
    memcpy(field, &bits, 4);
}

static void read_i32(FILE *file, int32_t *field)
{
    unsigned char bytes[4];
    if (fread(bytes, 1, 4, file) != 4) return;
    *field = (int32_t)((uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24);
}

// The order of the reads is the file format. Call reset_params first: fields the file does not
// supply are left alone, and a file refused for its version changes nothing in synth_params.
bool read_params(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (file == NULL) {
        log_message(LV_ERROR, "[ERROR] - %s was not accessible when loading FM form", path);
        return false;
    }

    // Starts at 0 so that a file too short to hold a version fails the check below.
    int32_t version = 0;
    read_i32(file, &version);
    if (version != 100 && version != 101 && version != 102) {
        log_message(LV_ERROR, "[ERROR] - Version reported by file (%d) isn't 100, 101, or 102", version);
        fclose(file);
        return false;
    }

    SynthParams &p = synth_params;
    read_i32(file, &p.wave_shape);
    p.volume = 0.5f;
    if (version == 102) read_f32(file, &p.volume);
    read_f32(file, &p.start_freq);
    read_f32(file, &p.min_freq);
    read_f32(file, &p.slide);
    if (version >= 101) read_f32(file, &p.delta_slide);
    read_f32(file, &p.duty);
    read_f32(file, &p.duty_sweep);
    read_f32(file, &p.vibrato_depth);
    read_f32(file, &p.vibrato_speed);
    read_f32(file, &p.vibrato_delay);
    read_f32(file, &p.attack);
    read_f32(file, &p.sustain);
    read_f32(file, &p.decay);
    read_f32(file, &p.punch);
    // The one single-byte field among four-byte ones; unless it is consumed here, every float
    // after it is read one byte off.
    unsigned char flag;
    if (fread(&flag, 1, 1, file) == 1) p.filter_flag = flag;
    read_f32(file, &p.lpf_resonance);
    read_f32(file, &p.lpf_cutoff);
    read_f32(file, &p.lpf_sweep);
    read_f32(file, &p.hpf_cutoff);
    read_f32(file, &p.hpf_sweep);
    read_f32(file, &p.phaser_offset);
    read_f32(file, &p.phaser_sweep);
    read_f32(file, &p.repeat_speed);
    if (version >= 101) {
        read_f32(file, &p.arp_speed);
        read_f32(file, &p.arp_amount);
    }
    fclose(file);
    return true;
}

// Takes 32 draws from the shared generator. Each full reset calls it whatever the wave shape, so
// adding or dropping a reset shifts the noise of the sounds made afterwards.
static void fill_noise()
{
    for (int i = 0; i < 32; i++)
        synth_state.noise_buffer[i] = (float)(random_int(NOISE_RANGE) - 10000) / 10000.0f;
}

// (1 - speed)^2 * 20000 + 32 samples: the trigger of the arpeggio and of the repetition.
static int32_t speed_limit(float speed)
{
    // Higher speed means a shorter wait: 0 gives 20032 samples, 0.5 gives 0.25 * 20000 + 32 =
    // 5032, and 1 gives 32.
    float inv = 1.0f - speed;
    return to_i32(inv * inv * 20000.0f + 32.0f);
}

static int32_t phaser_delay_of(float pos)
{
    int32_t d = to_i32(pos);
    // Only the distance counts, so -5.7 becomes 5. INT32_MIN has no positive counterpart and is
    // replaced before the negation could overflow; the cap keeps the delay inside the 1024-entry
    // ring.
    if (d < 0) d = (d == INT32_MIN) ? INT32_MAX : -d;
    return d > 1023 ? 1023 : d;
}

// With restart true only the pitch, slide, duty and arpeggio go back to their starting values,
// while phase, filters, envelope, phaser and noise run on; that is how a repetition replays the
// sweep inside one envelope. Neither form touches playing or samples_written, which whoever starts
// a pass must set.
void reset_synth(bool restart)
{
    const SynthParams &p = synth_params;
    SynthState &s = synth_state;

    if (!restart) s.phase = 0;
    // The period is counted in sub-samples, eight to an output sample. A start_freq of 0.3 gives
    // 100 / 0.091, about 1099, or 352800 / 1099 = 321 Hz. The 0.001 keeps a frequency of 0 from
    // dividing by zero and limits the period to 100000.
    s.period_f = 100.0 / ((double)(p.start_freq * p.start_freq) + 0.001);
    s.period = to_i32(s.period_f);
    s.max_period = 100.0 / ((double)(p.min_freq * p.min_freq) + 0.001);
    // The factor multiplies the period on each sample, so a positive slide raises the pitch: 0.5
    // gives 0.99875. The cube keeps the sign of the slide.
    s.slide_factor = 1.0 - pow((double)p.slide, 3.0) * 0.01;
    s.slide_delta = -pow((double)p.delta_slide, 3.0) * 0.000001;
    s.square_duty = 0.5f - p.duty * 0.5f;
    s.square_slide = -0.00005f * p.duty_sweep;
    // Squaring loses the sign, hence two cases: 0.5 shortens the period to 0.775 of itself (higher
    // pitch), -0.5 stretches it to 3.5 times (lower pitch).
    if (p.arp_amount >= 0.0f) s.arp_factor = 1.0 - pow((double)p.arp_amount, 2.0) * 0.9;
    else s.arp_factor = 1.0 + pow((double)p.arp_amount, 2.0) * 10.0;
    s.arp_time = 0;
    // A speed of exactly 1 turns the arpeggio off, since a limit of 0 never triggers.
    s.arp_limit = (p.arp_speed == 1.0f) ? 0 : speed_limit(p.arp_speed);
    if (restart) return;

    s.lp_pos = 0.0f;
    s.lp_vel = 0.0f;
    s.lp_w = p.lpf_cutoff * p.lpf_cutoff * p.lpf_cutoff * 0.1f;
    s.lp_w_factor = 1.0f + p.lpf_sweep * 0.0001f;
    // More resonance means less damping, so the filter rings longer: at full cutoff the damping is
    // 0.55 with resonance 0 and about 0.026 with resonance 1.
    s.lp_damp = 5.0f / (1.0f + p.lpf_resonance * p.lpf_resonance * 20.0f) * (0.01f + s.lp_w);
    if (s.lp_damp > 0.8f) s.lp_damp = 0.8f;
    s.hp_pos = 0.0f;
    s.hp_w = p.hpf_cutoff * p.hpf_cutoff * 0.1f;
    s.hp_w_factor = 1.0f + p.hpf_sweep * 0.0003f;

    s.vib_phase = 0.0f;
    s.vib_step = p.vibrato_speed * p.vibrato_speed * 0.01f;
    s.vib_amp = p.vibrato_depth * 0.5f;

    s.env_vol = 0.0f;
    s.env_stage = 0;
    s.env_time = 0;
    // Stage lengths in samples: a sustain of 0.3 gives 9000, about a fifth of a second.
    s.env_length[0] = to_i32(p.attack * p.attack * 100000.0f);
    s.env_length[1] = to_i32(p.sustain * p.sustain * 100000.0f);
    s.env_length[2] = to_i32(p.decay * p.decay * 100000.0f);

    // The square drops the sign of the offset, so the next line puts it back; the sweep below is
    // treated the same way.
    s.phaser_pos = p.phaser_offset * p.phaser_offset * 1020.0f;
    if (p.phaser_offset < 0.0f) s.phaser_pos = -s.phaser_pos;
    s.phaser_step = p.phaser_sweep * p.phaser_sweep;
    if (p.phaser_sweep < 0.0f) s.phaser_step = -s.phaser_step;
    s.phaser_delay = phaser_delay_of(s.phaser_pos);
    s.phaser_index = 0;
    // Without this the phaser would mix in the tail of the previous pass or sound.
    for (float &v : s.phaser_buffer) v = 0.0f;

    fill_noise();

    s.rep_time = 0;
    s.rep_limit = (p.repeat_speed == 0.0f) ? 0 : speed_limit(p.repeat_speed);
}

// Position inside an envelope stage, 0..1. A stage of length 0 is left on the sample
// that enters it; it counts as its start rather than the 0/0 the plain division gives.
static float stage_fraction(int32_t time, int32_t length)
{
    if (length <= 0) return 0.0f;
    return (float)time / (float)length;
}

// Needs 0 <= phase < period, which synth_samples ensures by wrapping first; the noise index then
// stays within 0..31. The 64-bit product keeps phase * 32 from overflowing on long periods.
static float waveform(int32_t wave_shape)
{
    SynthState &s = synth_state;
    float fp = (float)s.phase / (float)s.period;
    switch (wave_shape) {
        case 0: return fp < s.square_duty ? 0.5f : -0.5f;
        case 1: return 1.0f - fp * 2.0f;
        case 2: return sinf(fp * 2.0f * 3.1415927f);
        case 3: return s.noise_buffer[(int64_t)s.phase * 32 / s.period];
        default: return 0.0f;
    }
}

// Advances the shared state by up to count samples and stops early once playing goes false. With a
// buffer it writes two bytes per sample from offset, so the caller must leave room for 2 * count;
// with NULL it does the same work and only counts.
void synth_samples(int count, unsigned char *buffer, int offset)
{
    if (count < 1) return;
    const SynthParams &p = synth_params;
    SynthState &s = synth_state;

    for (int i = 0; i < count && s.playing; i++) {
        if (s.env_stage > 2) {   // a finished sound stays finished
            s.playing = false;
            break;
        }
        s.rep_time++;
        if (s.rep_limit != 0 && s.rep_time >= s.rep_limit) {
            s.rep_time = 0;
            reset_synth(true);
        }

        s.arp_time++;
        // Fires once, as the limit is zeroed; a repetition arms it again through reset_synth.
        if (s.arp_limit != 0 && s.arp_time >= s.arp_limit) {
            s.period_f *= s.arp_factor;
            s.arp_limit = 0;
        }

        s.slide_factor += s.slide_delta;
        s.period_f *= s.slide_factor;
        // The lowest pitch allowed. With a min_freq above 0, reaching it ends the sound; otherwise
        // the pitch stays there. The current sample is still completed and counted after playing
        // goes false, in both passes.
        if (s.period_f > s.max_period) {
            s.period_f = s.max_period;
            if (p.min_freq > 0.0f) s.playing = false;
        }

        float rp;
        if (s.vib_amp > 0.0f) {
            s.vib_phase += s.vib_step;
            float wobble = sinf(s.vib_phase) * s.vib_amp;
            rp = (float)(s.period_f * (1.0 + (double)wobble));
        } else {
            rp = (float)s.period_f;
        }
        s.period = to_i32(rp);
        // Keeps the divisions and the modulo by the period away from zero, also when the vibrato
        // or a NaN has pushed it to 0 or below.
        if (s.period < 8) s.period = 8;

        s.square_duty = clampf(s.square_duty + s.square_slide, 0.0f, 0.5f);

        s.env_time++;
        // Each change of stage costs one extra sample, the last one included: lengths 0, 9000 and
        // 16000 make 25003 samples.
        if (s.env_time > s.env_length[s.env_stage]) {
            s.env_time = 0;
            s.env_stage++;
            if (s.env_stage == 3) s.playing = false;
        }
        // Attack rises from 0 to 1, sustain falls from 1 + 2 * punch to 1, and decay falls from 1
        // to 0.
        if (s.env_stage == 0) s.env_vol = stage_fraction(s.env_time, s.env_length[0]);
        else if (s.env_stage == 1) s.env_vol = 1.0f + (1.0f - stage_fraction(s.env_time, s.env_length[1])) * 2.0f * p.punch;
        else if (s.env_stage == 2) s.env_vol = 1.0f - stage_fraction(s.env_time, s.env_length[2]);

        s.phaser_pos += s.phaser_step;
        s.phaser_delay = phaser_delay_of(s.phaser_pos);

        if (s.hp_w_factor != 0.0f) s.hp_w = clampf(s.hp_w * s.hp_w_factor, 0.00001f, 0.1f);

        float sum = 0.0f;
        for (int k = 0; k < SUB_SAMPLES; k++) {
            s.phase++;
            if (s.phase >= s.period) {
                // The period may have shrunk since the last sample, leaving the phase several
                // periods ahead, so a single subtraction would not be enough.
                s.phase %= s.period;
                if (p.wave_shape == 3) fill_noise();
            }
            float sample = waveform(p.wave_shape);

            // The low-pass position before this step; the high-pass below works on how far it
            // moves.
            float pp = s.lp_pos;
            s.lp_w = clampf(s.lp_w * s.lp_w_factor, 0.0f, 0.1f);
            // A cutoff of exactly 1 bypasses the low-pass. Otherwise the position is pulled
            // towards the sample like a damped spring.
            if (p.lpf_cutoff != 1.0f) {
                s.lp_vel += (sample - s.lp_pos) * s.lp_w;
                s.lp_vel -= s.lp_vel * s.lp_damp;
            } else {
                s.lp_pos = sample;
                s.lp_vel = 0.0f;
            }
            s.lp_pos += s.lp_vel;

            // Adds only the change in the low-passed signal and then leaks a little towards zero,
            // so a steady level dies away.
            s.hp_pos += s.lp_pos - pp;
            s.hp_pos -= s.hp_pos * s.hp_w;
            sample = s.hp_pos;

            s.phaser_buffer[s.phaser_index] = sample;
            // The mask wraps negative indices too: index 3 with delay 5 gives -2, which becomes
            // 1022.
            sample += s.phaser_buffer[(s.phaser_index - s.phaser_delay) & 1023];
            s.phaser_index = (s.phaser_index + 1) & 1023;

            sum += sample * s.env_vol;
        }

        // The 0.125 averages the eight sub-samples; the default volumes then scale by 0.05 * 1 * 4
        // = 0.2.
        float v = sum * 0.125f * p.master_vol * (2.0f * p.volume) * 4.0f;
        v = clampf(v, -1.0f, 1.0f);

        if (buffer != NULL) {
            // At most 32000 either way after the clamp, so it fits 16 bits; a NaN becomes 0, a
            // silent sample.
            int16_t out = (int16_t)to_i32(v * 32000.0f);
            buffer[offset] = (unsigned char)((uint16_t)out & 0xFF);
            buffer[offset + 1] = (unsigned char)((uint16_t)out >> 8);
        }
        offset += 2;
        s.samples_written++;
    }
}

// Leaves the state at the end of the sound, so a rendering pass has to reset it. The limit is a
// multiple of SYNTH_CHUNK, so the count never goes past it.
int count_synth_samples()
{
    synth_state.samples_written = 0;
    reset_synth(false);
    synth_state.playing = true;
    while (synth_state.playing && synth_state.samples_written < MAX_SYNTH_SAMPLES)
        synth_samples(SYNTH_CHUNK, NULL, 0);
    return synth_state.samples_written;
}

static void put_u32(unsigned char *at, uint32_t v)
{
    for (int i = 0; i < 4; i++) at[i] = (unsigned char)(v >> (8 * i));
}

static void put_u16(unsigned char *at, uint16_t v)
{
    at[0] = (unsigned char)v;
    at[1] = (unsigned char)(v >> 8);
}

// The header of the WAV table but its two sizes, which write_wav_sizes fills in once known.
static void write_wav_header(unsigned char *wav)
{
    const SynthParams &p = synth_params;
    memcpy(wav + 0, "RIFF", 4);
    memcpy(wav + 8, "WAVE", 4);
    memcpy(wav + 12, "fmt ", 4);
    put_u32(wav + 16, 16);
    // Format 1 is plain PCM; the 1 after it is the channel count.
    put_u16(wav + 20, 1);
    put_u16(wav + 22, 1);
    put_u32(wav + 24, (uint32_t)p.sample_rate);
    put_u32(wav + 28, (uint32_t)(p.sample_rate * p.sample_bits / 8));
    put_u16(wav + 32, (uint16_t)(p.sample_bits / 8));
    put_u16(wav + 34, (uint16_t)p.sample_bits);
    memcpy(wav + 36, "data", 4);
}

// Answers the WAV's whole size.
static int write_wav_sizes(unsigned char *wav, int32_t samples)
{
    uint32_t data_size = (uint32_t)samples * 2;
    put_u32(wav + 40, data_size);
    // The RIFF size leaves out its own first eight bytes: 25003 samples give 50006 bytes of data
    // and 50042 here.
    put_u32(wav + 4, 36 + data_size);
    log_message(LV_SYNTH, "Rendered wave");
    return WAV_HEADER_BYTES + (int)data_size;
}

// The caller owns the buffer and releases it with free(); when the allocation fails the answer is
// NULL with a size of 0.
unsigned char *render_wav(int *size)
{
    int counted = count_synth_samples();
    int bytes = WAV_HEADER_BYTES + counted * 2;
    unsigned char *wav = (unsigned char *)calloc((size_t)bytes, 1);
    if (wav == NULL) {
        *size = 0;
        return NULL;
    }
    log_message(LV_SYNTH, "buffer size = %d", bytes);
    write_wav_header(wav);

    synth_state.samples_written = 0;
    reset_synth(false);
    synth_state.playing = true;
    while (synth_state.playing && synth_state.samples_written < counted) {
        // The last chunk is cut to what remains, which keeps the writes inside the counted buffer.
        int left = counted - synth_state.samples_written;
        synth_samples(left < SYNTH_CHUNK ? left : SYNTH_CHUNK, wav, WAV_HEADER_BYTES + synth_state.samples_written * 2);
    }
    *size = write_wav_sizes(wav, synth_state.samples_written);
    return wav;
}

Sound render_sound()
{
    int size = 0;
    unsigned char *wav = render_wav(&size);
    if (wav == NULL) return Sound{};
    Wave wave = LoadWaveFromMemory(".wav", wav, size);
    Sound sound = LoadSoundFromWave(wave);
    // The sound holds its own copy of the samples by now, so both the wave and the WAV bytes can
    // go.
    UnloadWave(wave);
    free(wav);
    return sound;
}

static void synth_path(char *path, size_t size, int n) { snprintf(path, size, "sfx/%03d.sfs", n); }

bool synth_file_exists(int n)
{
    char path[32];
    synth_path(path, sizeof path, n);
    return FileExists(path);
}

void load_synth_sounds()
{
    for (int n = 0; n < SOUND_COUNT; n++) {
        if (!synth_file_exists(n)) continue;
        char path[32];
        synth_path(path, sizeof path, n);
        reset_params();
        read_params(path);
        // The counting pass resets again, but this call also draws 32 noise values;
        // synth_job_begin makes the same extra call, which keeps the draws of both routes equal.
        reset_synth(false);
        sound_bank[n] = render_sound();
    }
}

// The same steps as load_synth_sounds and render_wav for one number, cut where a chunk of
// synth_samples ends: the counting pass, then the buffer, then the rendering pass.
void synth_job_begin(SynthJob *job, int number)
{
    char path[32];
    synth_path(path, sizeof path, number);
    reset_params();
    read_params(path);
    reset_synth(false);
    *job = SynthJob{ number, -1, NULL };
    synth_state.samples_written = 0;
    reset_synth(false);
    synth_state.playing = true;
}

// Does at most `chunks` turns, each one chunk of samples or the switch between passes, and answers
// true once synth_job_sound may be called. A negative `counted` marks the counting pass. The
// progress lives in synth_state, so nothing else may synthesize between calls.
bool synth_job_step(SynthJob *job, int chunks)
{
    SynthState &s = synth_state;
    for (int k = 0; k < chunks; k++) {
        if (job->counted < 0 && s.playing && s.samples_written < MAX_SYNTH_SAMPLES) {
            synth_samples(SYNTH_CHUNK, NULL, 0);
        } else if (job->counted < 0) {
            // The count has to be saved before samples_written is zeroed for the rendering pass.
            job->counted = s.samples_written;
            int bytes = WAV_HEADER_BYTES + job->counted * 2;
            job->wav = (unsigned char *)calloc((size_t)bytes, 1);
            // Done, but with no buffer: synth_job_sound then answers an empty sound.
            if (job->wav == NULL) return true;
            log_message(LV_SYNTH, "buffer size = %d", bytes);
            write_wav_header(job->wav);
            s.samples_written = 0;
            reset_synth(false);
            s.playing = true;
        } else if (s.playing && s.samples_written < job->counted) {
            int left = job->counted - s.samples_written;
            synth_samples(left < SYNTH_CHUNK ? left : SYNTH_CHUNK, job->wav, WAV_HEADER_BYTES + s.samples_written * 2);
        } else {
            return true;
        }
    }
    return false;
}

// Call it before the next job begins, since the length comes from synth_state. It frees the buffer
// and clears the pointer, so a second call gives an empty sound instead of freeing twice.
Sound synth_job_sound(SynthJob *job)
{
    if (job->wav == NULL) return Sound{};
    int size = write_wav_sizes(job->wav, synth_state.samples_written);
    Wave wave = LoadWaveFromMemory(".wav", job->wav, size);
    Sound sound = LoadSoundFromWave(wave);
    UnloadWave(wave);
    free(job->wav);
    job->wav = NULL;
    return sound;
}
