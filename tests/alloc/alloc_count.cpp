// alloc_count.cpp -- the game allocates nothing after start-up: a whole game,
// title to EXIT, played through the input script, while every heap allocation
// in the process is counted and traced back to the code that asked for it.
//
// NOTES: this binary replaces malloc and its kin and the global operator new,
// forwarding to glibc's own entry points. While counting, each allocation
// leaves its stack (backtrace into a fixed table, no heap) and after the game
// the stacks are resolved with addr2line. The C and C++ runtimes (libc,
// libstdc++, libgcc, libm, the loader) are looked through: fopen allocates for
// whoever called it. The first frame past them says whose code asked. Frames
// in src/ are the game's own; frames in raylib's source are raylib's, unless
// game code called the raylib function that allocated (a file loaded mid-game
// is the game's allocation, even though raylib's LoadFileData made it); any
// other shared library (the GL driver, ALSA) owns what it allocates, on its
// own thread or under a raylib call.
// Prints the start-up allocations and those of the screen flow; fails when
// the game's own code allocated anything during the screen flow.
#include <dlfcn.h>       // Required for: dladdr()
#include <execinfo.h>    // Required for: backtrace()
#include <malloc.h>      // Required for: memalign prototypes
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h> // Required for: SYS_gettid
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "galaxy/random.h"
#include "galaxy/world.h"
#include "menus/menu.h"
#include "presentation/presentation.h"
#include "shell/game_state.h"
#include "shell/platform.h"
#include "one_pixel_fill.h"

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}

// ---------------------------------------------------------------------------
// Counting
// ---------------------------------------------------------------------------

enum { DEPTH = 20, MAX_RECORDS = 600000, FLOW_RECORDS = 400000 };
enum Phase { PHASE_OFF = 0, PHASE_STARTUP = 1, PHASE_FLOW = 2 };

struct Record {
    void *frames[DEPTH];
    int depth;
    int phase;
    int frame;        // frames of the screen flow begun so far
    bool main_thread;
    size_t bytes;
};

// The screen flow keeps a share of the table of its own, however busy start-up was.
static Record records[MAX_RECORDS];
static std::atomic<int> phase_records[3];
static const int record_first[3] = { 0, 0, MAX_RECORDS - FLOW_RECORDS };
static const int record_room[3] = { 0, MAX_RECORDS - FLOW_RECORDS, FLOW_RECORDS };
static std::atomic<long> phase_totals[3];
static std::atomic<int> phase{ PHASE_OFF };
static long main_tid;
static __thread bool inside;   // static TLS: no allocation on first use

static void note(size_t bytes)
{
    int p = phase.load(std::memory_order_relaxed);
    if (p == PHASE_OFF || inside) return;
    inside = true;
    phase_totals[p]++;
    int i = phase_records[p].fetch_add(1);
    if (i < record_room[p]) {
        Record &r = records[record_first[p] + i];
        r.depth = backtrace(r.frames, DEPTH);
        r.phase = p;
        r.frame = p == PHASE_FLOW ? input_frame_number() : -1;
        r.main_thread = syscall(SYS_gettid) == main_tid;
        r.bytes = bytes;
    }
    inside = false;
}

extern "C" {
void *malloc(size_t n) { note(n); return __libc_malloc(n); }
void *calloc(size_t n, size_t size) { note(n * size); return __libc_calloc(n, size); }
void *realloc(void *p, size_t n) { note(n); return __libc_realloc(p, n); }
void free(void *p) { __libc_free(p); }
void *memalign(size_t align, size_t n) { note(n); return __libc_memalign(align, n); }
void *aligned_alloc(size_t align, size_t n) { note(n); return __libc_memalign(align, n); }
void *valloc(size_t n) { note(n); return __libc_memalign(4096, n); }
int posix_memalign(void **out, size_t align, size_t n)
{
    note(n);
    void *p = __libc_memalign(align, n);
    if (p == nullptr) return 12;   // ENOMEM
    *out = p;
    return 0;
}
}

static void *counted_new(size_t n)
{
    note(n);
    void *p = __libc_malloc(n ? n : 1);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void *operator new(size_t n) { return counted_new(n); }
void *operator new[](size_t n) { return counted_new(n); }
void *operator new(size_t n, const std::nothrow_t &) noexcept { note(n); return __libc_malloc(n ? n : 1); }
void *operator new[](size_t n, const std::nothrow_t &) noexcept { note(n); return __libc_malloc(n ? n : 1); }
void *operator new(size_t n, std::align_val_t a) { note(n); return __libc_memalign((size_t)a, n); }
void *operator new[](size_t n, std::align_val_t a) { note(n); return __libc_memalign((size_t)a, n); }
void operator delete(void *p) noexcept { __libc_free(p); }
void operator delete[](void *p) noexcept { __libc_free(p); }
void operator delete(void *p, size_t) noexcept { __libc_free(p); }
void operator delete[](void *p, size_t) noexcept { __libc_free(p); }
void operator delete(void *p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void *p, size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void *p, size_t, std::align_val_t) noexcept { __libc_free(p); }

// ---------------------------------------------------------------------------
// The game a player would play: START GAME, a journey to a neighbouring node,
// PASS TIME, the ship summary opened and closed, Escape, CONTINUE, EXIT.
// Each step waits for what it needs to see in the game state; a press is held
// for two frames and released for two.
// ---------------------------------------------------------------------------

enum Step {
    AT_TITLE, PICK_NODE, CONFIRM_NODE, TRAVELLING, PASS_TIME, PASSING, OPEN_INFO, CLOSE_INFO,
    ESCAPE, AT_SUMMARY, AT_TITLE_AGAIN, DONE,
};

struct Player {
    Step step;
    int wait;          // frames to let pass before the next action
    int press;         // frames left of the current press; the button is held while > 2
    Vector2 target;
    int dest;
    int title_visits;
    int stuck;         // frames spent on the current step
    int turns;         // turns played, as the summary counts them
};

static Player player;
enum { FRAME_LIMIT = 40000, STEP_LIMIT = 6000 };

static void go(Step s, int wait)
{
    player.step = s;
    player.wait = wait;
    player.stuck = 0;
}

static void press_at(Vector2 at)
{
    player.target = at;
    player.press = 4;
}

static Vector2 item_centre(int slot, int item)
{
    const Menu &m = menus[slot];
    float x = m.x + (m.plain ? 0.0f : (float)MENU_BOX) + m.item_dx + 1280.0f / m.item_width_div / 2.0f;
    float y = m.y + m.item_dy + (float)item * 1024.0f / m.item_pitch_div + 1024.0f / m.item_height_div / 2.0f;
    return Vector2{ x, y };
}

static int neighbour_of_player()
{
    int here = ships[0].node;
    if (here < 0 || here >= MAX_NODES) return -1;
    for (int k = 0; k < MAX_LINKS; k++) {
        int n = nodes[here].links[k];
        if (n >= 0 && n < MAX_NODES && n != here) return n;
    }
    return -1;
}

static bool answering_a_menu()
{
    // A menu the galaxy opened by itself (an event, an attack) gets its first item.
    int slot = game.active_menu;
    if (!game.menu_modal || slot < 0 || slot == MENU_SHIP_SUMMARY) return false;
    if (game.screen != SCREEN_PLAY || player.step == AT_SUMMARY) return false;
    press_at(item_centre(slot, 0));
    return true;
}

static void script(int frame, InputFrame *in, void *)
{
    in->frame_time = 3.0f / 60.0f;   // three ticks a frame: the same game in a third of the drawing
    in->keys[KEY_ESCAPE] = 0;
    if (frame > FRAME_LIMIT) { in->close = true; return; }
    if (player.press > 0) {
        in->mouse = player.target;
        in->buttons = player.press > 2 ? 1 : 0;
        player.press--;
        return;
    }
    if (player.wait > 0) { player.wait--; return; }
    if (++player.stuck > STEP_LIMIT) { in->close = true; return; }

    switch (player.step) {
    case AT_TITLE:
        if (game.screen != SCREEN_TITLE || !game.menu_modal) return;
        press_at(item_centre(MENU_TITLE, 0));
        player.title_visits++;
        go(PICK_NODE, 30);
        return;
    case PICK_NODE: {
        if (game.screen != SCREEN_PLAY || game.fade_alpha > 0.0f || game.menu_modal) return;
        player.dest = neighbour_of_player();
        if (player.dest < 0) { go(PASS_TIME, 0); return; }
        press_at(GetWorldToScreen2D(nodes[player.dest].pos, camera));
        go(CONFIRM_NODE, 10);
        return;
    }
    case CONFIRM_NODE:
        press_at(GetWorldToScreen2D(nodes[player.dest].pos, camera));
        go(TRAVELLING, 10);
        return;
    case TRAVELLING:
        if (answering_a_menu()) return;
        if (game.travel_dest != -1 || ships[0].node != player.dest) return;
        go(PASS_TIME, 60);
        return;
    case PASS_TIME:
        if (answering_a_menu()) return;
        press_at(Vector2{ 80.0f, 976.0f });
        go(PASSING, 30);
        return;
    case PASSING:
        if (answering_a_menu()) return;
        if (game.banner != 0 || game.pass_time_requested != 0) return;
        go(OPEN_INFO, 20);
        return;
    case OPEN_INFO:
        if (answering_a_menu()) return;
        press_at(Vector2{ 1200.0f, 976.0f });
        go(CLOSE_INFO, 120);
        return;
    case CLOSE_INFO:
        if (game.active_menu != MENU_SHIP_SUMMARY) { go(ESCAPE, 0); return; }
        press_at(Vector2{ 1200.0f, 976.0f });
        go(ESCAPE, 120);
        return;
    case ESCAPE:
        if (answering_a_menu()) return;
        if (game.screen == SCREEN_PLAY) { in->keys[KEY_ESCAPE] = 1; player.wait = 2; return; }
        go(AT_SUMMARY, 0);
        return;
    case AT_SUMMARY:
        if (game.screen != SCREEN_SUMMARY || !game.menu_modal) return;
        player.turns = game.stat_turns;
        press_at(item_centre(MENU_CONTINUE, 0));
        go(AT_TITLE_AGAIN, 30);
        return;
    case AT_TITLE_AGAIN:
        if (game.screen != SCREEN_TITLE || !game.menu_modal) return;
        press_at(item_centre(MENU_TITLE, 2));
        go(DONE, 0);
        return;
    case DONE:
        return;
    }
}

static void gave_up()
{
    fprintf(stderr, "FAIL: the scripted game got stuck at step %d (frame %d)\n", player.step, input_frame_number());
    _exit(1);
}

// ---------------------------------------------------------------------------
// Who asked
// ---------------------------------------------------------------------------

struct Place { std::string function, file; };

static std::map<void *, Place> resolve(const std::vector<void *> &addresses, void *base, const char *exe)
{
    std::map<void *, Place> places;
    char list[] = "/tmp/alloc_count_XXXXXX";
    int fd = mkstemp(list);
    if (fd < 0) return places;
    FILE *f = fdopen(fd, "w");
    for (void *a : addresses) fprintf(f, "%#lx\n", (unsigned long)((char *)a - (char *)base - 1));
    fclose(f);
    std::string cmd = std::string("addr2line -f -C -e ") + exe + " < " + list;
    FILE *out = popen(cmd.c_str(), "r");
    char fn[4096], file[4096];
    for (void *a : addresses) {
        if (!out || !fgets(fn, sizeof fn, out) || !fgets(file, sizeof file, out)) break;
        fn[strcspn(fn, "\n")] = 0;
        file[strcspn(file, "\n")] = 0;
        places[a] = Place{ fn, file };
    }
    if (out) pclose(out);
    unlink(list);
    return places;
}

// dladdr also searches the object's symbols for the nearest one, which is slow; the same
// return addresses come back in thousands of stacks, so each is looked up once.
static bool object_of(void *address, Dl_info *info)
{
    static std::unordered_map<void *, std::pair<bool, Dl_info>> known;
    auto it = known.find(address);
    if (it == known.end()) {
        Dl_info found{};
        bool ok = dladdr(address, &found) != 0;
        it = known.emplace(address, std::make_pair(ok, found)).first;
    }
    *info = it->second.second;
    return it->second.first;
}

// The C and C++ runtimes: they allocate on behalf of their caller, so the
// owner is found further out.
static bool runtime_object(const char *path)
{
    static const char *const runtimes[] = { "/libc.so", "/libstdc++.so", "/libgcc_s.so", "/libm.so",
                                            "/ld-linux", "/libpthread.so", "/libdl.so" };
    if (path == nullptr) return false;
    for (const char *r : runtimes)
        if (strstr(path, r) != nullptr) return true;
    return false;
}

enum Owner { OWNER_GAME, OWNER_RAYLIB, OWNER_TEST, OWNER_LIBRARY };
static const char *const owner_names[] = { "game", "raylib", "this test", "shared library (GL driver, ALSA)" };

struct Blame { Owner owner; std::string where; std::string game_caller; };

int main()
{
    main_tid = syscall(SYS_gettid);
    void *warm[4];
    backtrace(warm, 4);   // loads the unwinder now, not inside a counted allocation
    set_quit_handler(gave_up);

    phase = PHASE_STARTUP;
    startup();
    seed_random(20240611);
    set_input_script(script, nullptr);
    fill_one_pixel(true);   // the script reads the game's state, never its pixels
    phase = PHASE_FLOW;
    run_screens();
    phase = PHASE_OFF;
    fill_one_pixel(false);
    int flow_frames = input_frame_number();
    set_input_script(nullptr, nullptr);

    // The journey and the passed turn each count at least one turn.
    bool finished = player.step == DONE && player.title_visits == 1 && player.turns >= 2;
    printf("screen flow: %d frames, %d turns, scripted game %s\n", flow_frames, player.turns,
           finished ? "played to EXIT" : "INCOMPLETE");

    Dl_info self;
    dladdr((void *)&main, &self);
    std::vector<int> kept;
    for (int ph = PHASE_STARTUP; ph <= PHASE_FLOW; ph++)
        for (int i = 0; i < phase_records[ph].load() && i < record_room[ph]; i++) kept.push_back(record_first[ph] + i);
    std::vector<void *> addresses;
    for (int i : kept)
        for (int d = 1; d < records[i].depth; d++) {
            Dl_info info;
            if (object_of(records[i].frames[d], &info) && info.dli_fbase == self.dli_fbase)
                addresses.push_back(records[i].frames[d]);
        }
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    char exe[4096];
    ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[len > 0 ? len : 0] = 0;
    std::map<void *, Place> places = resolve(addresses, self.dli_fbase, exe);

    // Whoever called the allocator owns the allocation: the first frame past
    // the counting hooks and the C and C++ runtimes (a file the game opens
    // mid-game allocates inside fopen, for the game), looking through the
    // standard library's templates to the code that used them. raylib's
    // allocation is the game's when game code called into raylib for it: the
    // first game frame further out names the caller. On another thread (the
    // audio mixer) nothing of the game is on the stack and it stays raylib's. A
    // stack cut short on the main thread is the game's too: everything there
    // runs under the game's screen flow. Another shared library's allocation
    // (the GL driver under a raylib draw call) is that library's; it names the
    // raylib function and the game function that led there.
    auto is_hook = [](const Place &p) {
        static const char *const hooks[] = { "note", "malloc", "calloc", "realloc", "memalign", "valloc",
                                             "operator new", "counted_new" };
        if (p.file.find("alloc_count.cpp") == std::string::npos) return false;
        for (const char *h : hooks)
            if (p.function.find(h) != std::string::npos) return true;
        return false;
    };
    auto library_name = [](const Dl_info &info, bool found) {
        const char *lib = found && info.dli_fname ? info.dli_fname : "?";
        const char *slash = strrchr(lib, '/');
        return std::string(slash ? slash + 1 : lib);
    };
    auto blame = [&](const Record &r) {
        Blame b{ OWNER_LIBRARY, "", "" };
        bool owned = false;
        std::string runtime;   // the runtime the allocation came through, if any
        for (int d = 1; d < r.depth; d++) {
            auto it = places.find(r.frames[d]);
            if (it == places.end()) {   // a shared library's frame
                Dl_info info;
                bool found = object_of(r.frames[d], &info);
                if (owned) continue;
                if (found && runtime_object(info.dli_fname)) {
                    if (runtime.empty()) runtime = library_name(info, found);
                    continue;
                }
                owned = true;
                b.owner = OWNER_LIBRARY;
                b.where = library_name(info, found);
                continue;
            }
            const Place &p = it->second;
            if (is_hook(p)) continue;
            bool in_src = p.file.find("/src/") != std::string::npos && p.file.find("/.deps/") == std::string::npos;
            bool in_test = p.file.find("alloc_count.cpp") != std::string::npos;
            bool in_std = p.function.rfind("std::", 0) == 0 || p.file.rfind("/usr/", 0) == 0;
            if (!owned) {
                if (in_std) continue;
                owned = true;
                b.owner = in_test ? OWNER_TEST : in_src ? OWNER_GAME : OWNER_RAYLIB;
                b.where = p.function;
                if (!runtime.empty()) b.where += " through " + runtime;
                if (b.owner == OWNER_GAME) break;
                continue;
            }
            if (b.owner == OWNER_LIBRARY && !in_src && !in_std && b.where.find(" via ") == std::string::npos)
                b.where += " via " + p.function;
            if (in_src) {
                b.game_caller = p.function;
                if (b.owner == OWNER_RAYLIB) {
                    b.owner = OWNER_GAME;
                    b.where = "raylib's " + b.where;
                }
                break;
            }
        }
        if (!owned) b.where = runtime.empty() ? "" : runtime + " (no caller past it)";
        if (b.owner == OWNER_RAYLIB && b.game_caller.empty() && r.depth == DEPTH && r.main_thread) {
            b.owner = OWNER_GAME;
            b.where = "raylib's " + b.where + " (stack cut short)";
        }
        return b;
    };
    auto print_stack = [&](const Record &r) {
        for (int d = 1; d < r.depth; d++) {
            auto it = places.find(r.frames[d]);
            if (it != places.end()) printf("        %s  %s\n", it->second.function.c_str(), it->second.file.c_str());
            else printf("        %p (shared library)\n", r.frames[d]);
        }
    };

    for (int ph = PHASE_STARTUP; ph <= PHASE_FLOW; ph++) {
        std::map<std::string, long> by_place;
        long by_owner[4] = {}, main_thread = 0, other_thread = 0;
        long bytes = 0;
        for (int i : kept) {
            const Record &r = records[i];
            if (r.phase != ph) continue;
            Blame b = blame(r);
            by_owner[b.owner]++;
            bytes += (long)r.bytes;
            (r.main_thread ? main_thread : other_thread)++;
            std::string key = std::string(owner_names[b.owner]) + ": " + (b.where.empty() ? "(no frame here)" : b.where);
            if (!b.game_caller.empty()) key += "  <- " + b.game_caller;
            if (!r.main_thread) key += "  [other thread]";
            by_place[key]++;
            if (ph == PHASE_FLOW && b.owner == OWNER_GAME && by_owner[OWNER_GAME] <= 3) {
                printf("   game allocation at frame %d, %zu bytes:\n", r.frame, r.bytes);
                print_stack(r);
            }
        }
        printf("\n== %s: %ld allocations (%ld recorded, %ld bytes), main thread %ld, other threads %ld\n",
               ph == PHASE_STARTUP ? "start-up" : "screen flow", phase_totals[ph].load(),
               main_thread + other_thread, bytes, main_thread, other_thread);
        for (int o = 0; o < 4; o++) printf("   %-40s %ld\n", owner_names[o], by_owner[o]);
        std::vector<std::pair<long, std::string>> top;
        for (auto &kv : by_place) top.push_back({ kv.second, kv.first });
        std::sort(top.rbegin(), top.rend());
        for (size_t i = 0; i < top.size() && i < 16; i++) printf("   %7ld  %s\n", top[i].first, top[i].second.c_str());
        for (int o : { OWNER_GAME, OWNER_RAYLIB }) {
            printf("   %s's own callers:\n", owner_names[o]);
            int shown = 0;
            for (auto &t : top)
                if (t.second.rfind(owner_names[o], 0) == 0 && shown++ < 10) printf("   %7ld  %s\n", t.first, t.second.c_str());
        }
        if (ph == PHASE_FLOW && flow_frames > 0)
            printf("   per frame of the screen flow: %.2f allocations\n", (double)phase_totals[ph].load() / flow_frames);
        if (ph == PHASE_FLOW && by_owner[OWNER_GAME] != 0) {
            printf("FAIL: the game's own code allocated %ld times during the screen flow\n", by_owner[OWNER_GAME]);
            return 1;
        }
    }
    if (phase_records[PHASE_STARTUP].load() > record_room[PHASE_STARTUP])
        printf("(only the first %d start-up allocations were traced)\n", record_room[PHASE_STARTUP]);
    if (phase_records[PHASE_FLOW].load() > record_room[PHASE_FLOW]) {
        printf("FAIL: only %d of the screen flow's allocations were traced\n", record_room[PHASE_FLOW]);
        return 1;
    }
    if (!finished) { printf("FAIL: the scripted game did not reach EXIT\n"); return 1; }
    printf("PASS: no allocation by the game's own code from the first frame of the screen flow to EXIT\n");
    return 0;
}
