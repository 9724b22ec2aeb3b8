// sound_mix_test.cpp -- the mix as the game plays it: no sound clips, none carries a DC
// offset, and every victory and defeat line is at least as loud as the battle music
// it plays over. Figures as the sound tool's listening report gives them.
#include <gtest/gtest.h>

#include <ctype.h>    // Required for: isalnum()
#include <stdio.h>    // Required for: printf()
#include <stdlib.h>   // Required for: free()

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../tools/sound/loudness.h"
#include "audio/audio.h"

namespace {

struct Heard {
    std::string name;
    int number;          // bank number, or -1 - track
    Listening figures;
};

// ---------------------------------------------------------------------------
// The effects the game plays, read from its sources: every name in the one table of
// sounds (src/audio/sounds.h), and every number in the rules' tables of sounds (a table
// whose name ends in "sound", "sounds" or "voices", a record's field whose name holds
// "sound", as Gun::shot_sound in its rows). Each argument play_sound is handed must be
// one of these: a name of the table, an element of such a table or field, or a choice
// between them. Anything else (a bare number, a number worked out elsewhere) is a fault,
// and so is a sound named outside the table: each would hide an effect from this reading.
// ---------------------------------------------------------------------------

struct EffectsPlayed {
    std::set<int> numbers;
    std::vector<std::string> faults;   // what hides an effect from this reading, one line each
};

// Source text without comments and string literals, which name no sound.
std::string code_only(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') i++;
            out += '\n';
        } else if (text.compare(i, 2, "/*") == 0) {
            size_t e = text.find("*/", i + 2);
            i = e == std::string::npos ? text.size() : e + 1;
            out += ' ';
        } else if (text[i] == '"' || text[i] == '\'') {
            char q = text[i];
            for (i++; i < text.size() && text[i] != q; i++)
                if (text[i] == '\\') i++;
            out += "\"\"";
        } else {
            out += text[i];
        }
    }
    return out;
}

// Whole numbers written in the text; 0.3f and 0x10 are no sound numbers.
std::vector<int> numbers_in(const std::string &text)
{
    std::vector<int> out;
    static const std::regex token("[0-9][0-9A-Za-z_.]*");
    for (std::sregex_iterator m(text.begin(), text.end(), token), e; m != e; ++m) {
        size_t at = (size_t)m->position();
        bool part_of_word = at > 0 && (isalnum((unsigned char)text[at - 1]) || text[at - 1] == '_' || text[at - 1] == '.');
        std::string t = m->str();
        if (!part_of_word && t.find_first_not_of("0123456789") == std::string::npos) out.push_back(std::stoi(t));
    }
    return out;
}

// The elements of a brace list at its top level, as text: "{ 1, { 2, 3 }, 4 }" gives 1, { 2, 3 }, 4.
std::vector<std::string> top_level(const std::string &list)
{
    std::vector<std::string> out;
    std::string item;
    int depth = 0;
    for (char c : list) {
        if (c == '{' && depth++ == 0) continue;
        if (c == '}' && --depth == 0) break;
        if (c == ',' && depth == 1) { out.push_back(item); item.clear(); continue; }
        if (depth >= 1) item += c;
    }
    if (item.find_first_not_of(" \t\n") != std::string::npos) out.push_back(item);
    return out;
}

// The brace list that starts at `at` (an opening brace), whole.
std::string braced(const std::string &code, size_t at)
{
    int depth = 0;
    for (size_t i = at; i < code.size(); i++) {
        if (code[i] == '{') depth++;
        if (code[i] == '}' && --depth == 0) return code.substr(at, i - at + 1);
    }
    return code.substr(at);
}

std::string trimmed(const std::string &text)
{
    size_t a = text.find_first_not_of(" \t\n"), b = text.find_last_not_of(" \t\n");
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

// Where the top-level '?' of a choice and its ':' stand, or npos when the text is none.
bool split_choice(const std::string &text, size_t *question, size_t *colon)
{
    int depth = 0;
    *question = *colon = std::string::npos;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '(' || c == '[' || c == '{') depth++;
        if (c == ')' || c == ']' || c == '}') depth--;
        if (depth != 0) continue;
        if (c == '?' && *question == std::string::npos) *question = i;
        if (c == ':' && *question != std::string::npos && text.compare(i, 2, "::") != 0) { *colon = i; break; }
    }
    return *colon != std::string::npos;
}

struct SoundSources {
    std::set<std::string> names;    // SND_* of the table
    std::set<std::string> tables;   // the rules' tables of sound numbers
    std::set<std::string> fields;   // records' fields that hold a sound number
};

// Whether an argument of play_sound says which effects it plays.
bool names_its_sound(const std::string &arg, const SoundSources &from)
{
    std::string a = trimmed(arg);
    size_t question, colon;
    if (split_choice(a, &question, &colon))
        return names_its_sound(a.substr(question + 1, colon - question - 1), from) &&
               names_its_sound(a.substr(colon + 1), from);
    std::smatch m;
    if (std::regex_match(a, m, std::regex("\\(\\s*([\\s\\S]*)\\)"))) return names_its_sound(m[1], from);
    if (std::regex_match(a, m, std::regex("(SND_[A-Z0-9_]+)"))) return from.names.count(m[1]) > 0;
    if (std::regex_match(a, m, std::regex("(\\w+)\\s*\\[[^\\]]*\\]"))) return from.tables.count(m[1]) > 0;
    if (std::regex_match(a, m, std::regex("[\\w\\[\\]]+\\s*(?:\\.|->)\\s*(\\w+)"))) return from.fields.count(m[1]) > 0;
    return false;
}

// table: the text of sounds.h; sources: every other source of the game.
EffectsPlayed read_effects_played(const std::string &table, const std::vector<std::string> &sources)
{
    EffectsPlayed found;
    SoundSources from;
    std::string names_code = code_only(table);
    static const std::regex constant("\\b(SND_[A-Z0-9_]+)\\s*=\\s*(\\d+)\\b");
    for (std::sregex_iterator m(names_code.begin(), names_code.end(), constant), e; m != e; ++m) {
        from.names.insert((*m)[1]);
        found.numbers.insert(std::stoi((*m)[2]));
    }
    std::string code;
    for (const std::string &text : sources) code += code_only(text) + "\n";
    static const std::regex named_elsewhere("\\b(SND_[A-Z0-9_]+)\\s*=\\s*-?\\d+\\b");
    for (std::sregex_iterator m(code.begin(), code.end(), named_elsewhere), e; m != e; ++m)
        found.faults.push_back(m->str() + ": a sound named outside src/audio/sounds.h");

    // The rules' tables of sounds: death_sound[CREW_TYPES] = { 75, ... }.
    static const std::regex table_of("\\b(\\w*(?:sound|sounds|voices))\\s*\\[[^\\]]*\\]\\s*=\\s*\\{");
    for (std::sregex_iterator m(code.begin(), code.end(), table_of), e; m != e; ++m) {
        from.tables.insert((*m)[1]);
        for (int n : numbers_in(braced(code, (size_t)(m->position() + m->length() - 1)))) found.numbers.insert(n);
    }
    // A field that holds a sound, in every table of its record: Gun::shot_sound.
    static const std::regex record("\\bstruct\\s+(\\w+)\\s*\\{([^}]*)\\}");
    for (std::sregex_iterator m(code.begin(), code.end(), record), e; m != e; ++m) {
        std::string type = (*m)[1], body = (*m)[2];
        std::vector<std::string> fields;
        static const std::regex field("(\\w+)\\s*(?:\\[[^\\]]*\\])?\\s*;");
        for (std::sregex_iterator f(body.begin(), body.end(), field), fe; f != fe; ++f) fields.push_back((*f)[1]);
        for (size_t column = 0; column < fields.size(); column++) {
            if (fields[column].find("sound") == std::string::npos) continue;
            from.fields.insert(fields[column]);
            std::regex rows("\\b" + type + "\\s+\\w+\\s*\\[[^\\]]*\\]\\s*=\\s*\\{");
            for (std::sregex_iterator t(code.begin(), code.end(), rows), te; t != te; ++t)
                for (const std::string &row : top_level(braced(code, (size_t)(t->position() + t->length() - 1)))) {
                    size_t brace = row.find('{');
                    if (brace == std::string::npos) continue;
                    std::vector<std::string> cells = top_level(braced(row, brace));
                    if (column < cells.size())
                        for (int n : numbers_in(cells[column])) found.numbers.insert(n);
                }
        }
    }
    // Every argument play_sound is handed. Its own declaration and definition
    // ("void play_sound(int n)") hand it nothing.
    static const std::regex callee("\\bplay_sound\\s*\\(");
    for (std::sregex_iterator m(code.begin(), code.end(), callee), e; m != e; ++m) {
        size_t at = (size_t)m->position();
        size_t line = code.rfind('\n', at);
        std::string before = code.substr(line == std::string::npos ? 0 : line + 1, at - (line == std::string::npos ? 0 : line + 1));
        if (std::regex_search(before, std::regex("\\bvoid\\s*$"))) continue;
        size_t open = at + (size_t)m->length() - 1, close = open;
        for (int depth = 0; close < code.size(); close++) {
            if (code[close] == '(') depth++;
            if (code[close] == ')' && --depth == 0) break;
        }
        std::string arg = code.substr(open + 1, close - open - 1);
        if (!names_its_sound(arg, from))
            found.faults.push_back("play_sound(" + arg + "): which effect it plays is not told by the table of sounds");
    }
    // Sound numbers are the bank's slots; SOUND_COUNT itself is none.
    for (auto it = found.numbers.begin(); it != found.numbers.end();)
        it = *it >= SOUND_COUNT ? found.numbers.erase(it) : std::next(it);
    return found;
}

std::string text_of(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const char *const SOUND_TABLE = "src/audio/sounds.h";

// Every source of the game but the table of sounds.
std::vector<std::string> game_sources()
{
    std::vector<std::string> texts;
    std::filesystem::path table = std::filesystem::path(ZV_SOURCE_ROOT) / SOUND_TABLE;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(std::string(ZV_SOURCE_ROOT) + "/src")) {
        std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        if (std::filesystem::equivalent(entry.path(), table)) continue;
        texts.push_back(text_of(entry.path()));
    }
    return texts;
}

// Every effect file found is heard, and every effect the game plays: one it plays with
// no file, or an unreadable one, is heard as nothing, zero seconds long.
std::vector<Heard> hear_everything(const std::set<int> &played)
{
    std::vector<Heard> all;
    Listening nothing = listen_to(Wave{}, 1.0f);
    for (int n = 0; n < SOUND_COUNT; n++) {
        std::string path = TextFormat("sfx/%03d.sfs", n);
        if (!FileExists(path.c_str())) continue;
        reset_params();
        int size = 0;
        unsigned char *wav = read_params(path.c_str()) ? render_wav(&size) : nullptr;
        if (wav == nullptr) {
            all.push_back({ path + " (unreadable)", n, nothing });
            continue;
        }
        Wave wave = LoadWaveFromMemory(".wav", wav, size);
        all.push_back({ path, n, listen_to(wave, bank_volume(n)) });
        UnloadWave(wave);
        free(wav);
    }
    std::vector<std::pair<std::string, int>> files = { { "sfx/080.wav", 80 }, { "sfx/081.wav", 81 } };
    for (int k = 1; k <= 20; k++) files.push_back({ TextFormat("sfx/rb_%02d.mp3", k), 220 + k });
    files.push_back({ "sfx/m_001.mp3", -1 - MAP_MUSIC });
    files.push_back({ "sfx/m_002.mp3", -1 - BATTLE_MUSIC });
    for (auto &f : files) {
        Wave wave = LoadWave(f.first.c_str());
        float volume = f.second >= 0 ? bank_volume(f.second) : track_volume(-1 - f.second);
        all.push_back({ f.first, f.second, listen_to(wave, volume) });
        UnloadWave(wave);
    }
    for (int n : played) {
        bool heard = false;
        for (const Heard &h : all) heard = heard || h.number == n;
        if (!heard) all.push_back({ TextFormat("effect %d, played by the game (no file)", n), n, nothing });
    }
    return all;
}

} // namespace

TEST(SoundMix, NothingClipsNothingCarriesAnOffsetAndTheVoicesStandOverTheBattleMusic)
{
    SetTraceLogLevel(LOG_WARNING);
    EffectsPlayed played = read_effects_played(text_of(std::filesystem::path(ZV_SOURCE_ROOT) / SOUND_TABLE), game_sources());
    for (const std::string &f : played.faults) ADD_FAILURE() << f;
    EXPECT_GE(played.numbers.size(), 10u) << "the game's sources name next to no effect";
    printf("effects the game plays, read from its sources:");
    for (int n : played.numbers) printf(" %d", n);
    printf("\n");
    std::vector<Heard> all = hear_everything(played.numbers);

    float battle = 0.0f;
    for (const Heard &h : all)
        if (h.number == -1 - BATTLE_MUSIC) battle = h.figures.loudness_db;
    ASSERT_GT(battle, -60.0f) << "the battle music did not load or is silent";

    int voices = 0;
    for (const Heard &h : all) {
        const Listening &l = h.figures;
        EXPECT_GT(l.seconds, 0.0f) << h.name;
        EXPECT_EQ(l.clipped, 0) << h.name << " clips (peak " << l.peak << ")";
        EXPECT_LT(l.peak, 1.0f) << h.name;
        EXPECT_LT(l.dc_percent, 2.0f) << h.name << " carries a DC offset";
        if (h.number >= 221 && h.number <= 240) {
            voices++;
            EXPECT_GE(l.loudness_db, battle) << h.name << " sits under the battle music";
        }
    }
    EXPECT_EQ(voices, 20);
}

// The reading of the sources, on small ones: each names the effects it plays through the
// table of sounds or a table of the rules, or hides one.
TEST(SoundMix, TheEffectsPlayedAreReadFromTheTableOfSoundsAndTheRulesTables)
{
    const char *table = "enum {\n    SND_NEW  = 30,   // played by f\n    SND_OLD  = 31,\n};";
    struct Case {
        const char *source;
        std::set<int> numbers;   // beyond the table's 30 and 31
        size_t faults;
    };
    const Case cases[] = {
        { "void f() { play_sound(SND_NEW); }", {}, 0 },
        { "void f() { play_sound(SND_GONE); }", {}, 1 },   // a name the table does not hold
        { "void f() { play_sound(12); }\n// play_sound(99);\n/* play_sound(98); */", {}, 1 },
        { "enum { SND_STRAY = 40 };\nvoid f() { play_sound(SND_STRAY); }", {}, 2 },
        { "static const int32_t hit_sounds[3] = { 41, 42, 43 };\nvoid f(int k) { play_sound(hit_sounds[k]); }",
          { 41, 42, 43 }, 0 },
        { "struct Gun {\n int32_t damage;\n int32_t shot_sound;\n Color tint;\n};\n"
          "static const Gun guns[2] = {\n { 10, 82, { 1, 2, 3, 4 } },\n { 5, 25, { 1, 2, 3, 4 } },\n};\n"
          "void f(const Gun &g) { play_sound(g.shot_sound); }", { 82, 25 }, 0 },
        { "static const int32_t win_voices[2] = { 225, 229 };\n"
          "void f(bool taunt, int k) { play_sound(taunt ? SND_OLD : win_voices[k]); }", { 225, 229 }, 0 },
        { "void f(bool taunt, int next_sound) { play_sound(taunt ? SND_OLD : next_sound); }", {}, 1 },
        { "void f(int next_sound) { play_sound(next_sound); }", {}, 1 },
        { "void f() { int32_t voice = 3; play_sound(voice); }", {}, 1 },
        { "static const SoundVolume sound_volumes[] = { { 10, 0.15f }, { 14, 0.3f } };", {}, 0 },
        { "void play_sound(int n);\nvoid play_sound(int n)\n{\n    PlaySound(bank[n]);\n}", {}, 0 },
        { "enum { SOUND_COUNT = 256 };", {}, 0 },
    };
    for (const Case &c : cases) {
        EffectsPlayed found = read_effects_played(table, { c.source });
        std::set<int> numbers = c.numbers;
        numbers.insert({ 30, 31 });
        EXPECT_EQ(found.numbers, numbers) << c.source;
        EXPECT_EQ(found.faults.size(), c.faults) << c.source;
    }
}

// The meter itself, on waves whose figures are known.
TEST(SoundMix, ListeningFiguresOfKnownWaves)
{
    const int rate = 44100;
    std::vector<float> samples((size_t)rate);
    auto wave_of = [&](std::vector<float> &s) {
        Wave w = { (unsigned int)s.size(), (unsigned int)rate, 32, 1, s.data() };
        return w;
    };
    // A full-scale-half sine after 0.1 s of silence, with a 5% offset.
    for (int i = 0; i < rate; i++)
        samples[(size_t)i] = i < rate / 10 ? 0.0f : 0.5f * sinf(2.0f * 3.14159265f * 441.0f * (float)i / rate) + 0.05f;
    Wave w = wave_of(samples);
    Listening l = listen_to(w, 1.0f);
    EXPECT_NEAR(l.lead_ms, 100.0f, 0.1f);
    EXPECT_NEAR(l.peak, 0.55f, 0.001f);
    EXPECT_NEAR(l.dc_percent, 4.5f, 0.05f);   // the silent tenth counts too
    EXPECT_EQ(l.clipped, 0);
    // Silence is gated out: the sine plus offset alone, 0.5^2/2 + 0.05^2 in power.
    EXPECT_NEAR(l.loudness_db, 10.0f * log10f(0.125f + 0.0025f), 0.05f);
    // Half the volume is 6 dB down.
    EXPECT_NEAR(listen_to(w, 0.5f).loudness_db, l.loudness_db - 6.02f, 0.02f);

    samples.assign((size_t)rate, 0.0f);
    samples[1000] = 1.0f;
    samples[2000] = -1.2f;
    w = wave_of(samples);
    l = listen_to(w, 1.0f);
    EXPECT_EQ(l.clipped, 2);
    EXPECT_NEAR(l.peak, 1.2f, 1e-6f);
}
