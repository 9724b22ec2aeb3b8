// platform.cpp -- input and clock queries, live from raylib or from a script.
//
// NOTES: this file keeps what every platform shares: the input seam, the press
// latch, the picture's geometry and the hooks. Each platform's own answers (the
// clock, the wheel, the pointer's move, the window's close, the log, the GL
// flush, the shader language, the events that feed the press latch) are in its
// files under shell/platform/, whichever the build compiles, behind
// platform/platform_live.h.
//
// raylib 4.5 (and the versions after it) keeps only each mouse button's
// and key's state, refreshed once a frame when it polls the window system, so a
// press and a release that both arrive between two frames -- a quick click on a
// slow frame, a touchpad's tap, a touch screen's tap, a test tool's click --
// never read as down, and two quick clicks read as one. The press latch takes
// the events themselves, as the platform's window system reports them
// (install_press_latch, in the platform's files). Each frame hands out at most
// one edge per button and key, in order.
#include "shell/platform.h"
#include "shell/platform/platform_live.h"

#include <math.h>     // Required for: floorf(), fminf(), roundf()
#include <stdlib.h>   // Required for: exit()
#include <string.h>   // Required for: memcpy(), memset()

struct InputSeam {
    InputScript script;
    void *user;
    int frame;
    InputFrame now;
    InputFrame before;
    QuitHandler quit;
    LateFilesHandler late_files;
    IdleWork idle;                 // work start-up left for between frames, until it answers none is left
    FrameObserver observer;
};

static InputSeam seam;

void set_input_script(InputScript script, void *user)
{
    memset(&seam.now, 0, sizeof seam.now);
    memset(&seam.before, 0, sizeof seam.before);
    seam.now.frame_time = 1.0f / 60.0f;
    seam.script = script;
    seam.user = user;
    seam.frame = 0;
}

bool input_scripted() { return seam.script != nullptr; }
int input_frame_number() { return seam.frame; }

void input_begin_frame()
{
    if (seam.script == nullptr) { live_begin_frame(); return; }
    memcpy(&seam.before, &seam.now, sizeof seam.now);
    seam.now.wheel = 0.0f;
    seam.now.close = false;
    seam.script(seam.frame, &seam.now, seam.user);
    seam.frame++;
}

static bool button_bit(const InputFrame &f, int button)
{
    return button >= 0 && button < 8 && ((f.buttons >> button) & 1) != 0;
}

static bool key_bit(const InputFrame &f, int key)
{
    return key >= 0 && key < INPUT_MAX_KEYS && f.keys[key] != 0;
}

// ---------------------------------------------------------------------------
// The press latch
// ---------------------------------------------------------------------------

enum { LATCH_BUTTONS = 8, LATCH_DEPTH = 16 };

struct LatchLine {
    uint8_t now;       // what the game reads this frame: 1 = down
    uint8_t before;    // what it read the frame before
    uint8_t pending;   // edges received and not handed out yet; each one flips `now`
};

struct PressLatch {
    LatchLine buttons[LATCH_BUTTONS];
    LatchLine keys[INPUT_MAX_KEYS];
    Vector2 edge_at[LATCH_BUTTONS][LATCH_DEPTH];   // where each pending edge happened, a ring from `first`
    uint8_t first[LATCH_BUTTONS];
    bool pressed_here;   // this frame handed out a press: the pointer reads where it happened
    Vector2 here;
};

static PressLatch latch;

// Queues an edge and returns its place in the queue, or -1 when there is none
// to keep: a press while a press is already the last word (a key's repeat, a
// doubled event) changes nothing, and a full queue drops its newest edge along
// with the new one, losing a whole click but never the final state.
static int queue_edge(LatchLine *line, bool down)
{
    bool last = ((line->now ^ line->pending) & 1) != 0;
    if (last == down) return -1;
    if (line->pending == LATCH_DEPTH) { line->pending--; return -1; }
    return line->pending++;
}

// Hands out one edge; true when it was one.
static bool next_edge(LatchLine *line)
{
    line->before = line->now;
    if (line->pending == 0) return false;
    line->now ^= 1;
    line->pending--;
    return true;
}

void latch_mouse_button(int button, bool down, Vector2 at)
{
    if (button < 0 || button >= LATCH_BUTTONS) return;
    int place = queue_edge(&latch.buttons[button], down);
    if (place >= 0) latch.edge_at[button][(latch.first[button] + place) % LATCH_DEPTH] = at;
}

void latch_key(int key, bool down)
{
    if (key < 0 || key >= INPUT_MAX_KEYS) return;
    queue_edge(&latch.keys[key], down);
}

void clear_press_latch() { memset(&latch, 0, sizeof latch); }

void latch_next_frame()
{
    latch.pressed_here = false;
    for (int b = 0; b < LATCH_BUTTONS; b++) {
        if (!next_edge(&latch.buttons[b])) continue;
        Vector2 at = latch.edge_at[b][latch.first[b]];
        latch.first[b] = (uint8_t)((latch.first[b] + 1) % LATCH_DEPTH);
        if (latch.buttons[b].now && !latch.pressed_here) { latch.pressed_here = true; latch.here = at; }
    }
    for (LatchLine &key : latch.keys) next_edge(&key);
}

Rectangle picture_rect(int window_width, int window_height)
{
    if (window_width <= 0 || window_height <= 0) return Rectangle{ 0.0f, 0.0f, PICTURE_WIDTH, PICTURE_HEIGHT };
    float scale = fminf((float)window_width / PICTURE_WIDTH, (float)window_height / PICTURE_HEIGHT);
    // Whole pixels, so a whole-number scale lands every texel on a pixel grid.
    float w = fmaxf(1.0f, roundf(PICTURE_WIDTH * scale));
    float h = fmaxf(1.0f, roundf(PICTURE_HEIGHT * scale));
    return Rectangle{ floorf((window_width - w) / 2.0f), floorf((window_height - h) / 2.0f), w, h };
}

Vector2 window_to_picture(Vector2 at, Rectangle picture)
{
    if (picture.width <= 0.0f || picture.height <= 0.0f) return at;
    return Vector2{ (at.x - picture.x) * PICTURE_WIDTH / picture.width,
                    (at.y - picture.y) * PICTURE_HEIGHT / picture.height };
}

bool picture_scale_whole(Rectangle picture)
{
    int w = (int)picture.width, h = (int)picture.height;
    return w > 0 && w % PICTURE_WIDTH == 0 && h == w / PICTURE_WIDTH * PICTURE_HEIGHT;
}

void fit_window_size(int usable_width, int usable_height, int *width, int *height)
{
    if (usable_width >= PICTURE_WIDTH && usable_height >= PICTURE_HEIGHT) {
        *width = PICTURE_WIDTH;
        *height = PICTURE_HEIGHT;
        return;
    }
    // Height from the tighter side, width from the height: 5:4 exactly where it can be.
    int h = usable_height;
    if (usable_width * PICTURE_HEIGHT < usable_height * PICTURE_WIDTH) h = usable_width * PICTURE_HEIGHT / PICTURE_WIDTH;
    if (h < 4) h = 4;
    *height = h;
    *width = h * PICTURE_WIDTH / PICTURE_HEIGHT;
}

static Rectangle window_picture() { return picture_rect(GetScreenWidth(), GetScreenHeight()); }

Vector2 in_mouse_position()
{
    if (seam.script) return seam.now.mouse;
    return window_to_picture(latch.pressed_here ? latch.here : GetMousePosition(), window_picture());
}

Vector2 in_mouse_delta()
{
    if (seam.script == nullptr) {
        Rectangle picture = window_picture();
        Vector2 d = live_mouse_delta();
        return Vector2{ d.x * PICTURE_WIDTH / picture.width, d.y * PICTURE_HEIGHT / picture.height };
    }
    return Vector2{ seam.now.mouse.x - seam.before.mouse.x, seam.now.mouse.y - seam.before.mouse.y };
}

static const LatchLine no_line = {};   // a button or key out of range: never down

static const LatchLine *latch_button(int button)
{
    return button >= 0 && button < LATCH_BUTTONS ? &latch.buttons[button] : &no_line;
}

static const LatchLine *latch_key_line(int key)
{
    return key >= 0 && key < INPUT_MAX_KEYS ? &latch.keys[key] : &no_line;
}

bool in_mouse_down(int button)
{
    return seam.script ? button_bit(seam.now, button) : latch_button(button)->now != 0;
}

bool in_mouse_pressed(int button)
{
    if (seam.script == nullptr) return latch_button(button)->now && !latch_button(button)->before;
    return button_bit(seam.now, button) && !button_bit(seam.before, button);
}

bool in_mouse_released(int button)
{
    if (seam.script == nullptr) return !latch_button(button)->now && latch_button(button)->before;
    return !button_bit(seam.now, button) && button_bit(seam.before, button);
}

float in_wheel()
{
    return seam.script ? seam.now.wheel : live_wheel();
}

bool in_key_pressed(int key)
{
    if (seam.script == nullptr) return latch_key_line(key)->now && !latch_key_line(key)->before;
    return key_bit(seam.now, key) && !key_bit(seam.before, key);
}

bool in_key_down(int key)
{
    return seam.script ? key_bit(seam.now, key) : latch_key_line(key)->now != 0;
}

float in_frame_time()
{
    return seam.script ? seam.now.frame_time : live_frame_time();
}

bool in_window_should_close()
{
    return seam.script ? seam.now.close : live_window_should_close();
}

void set_quit_handler(QuitHandler handler) { seam.quit = handler; }
void set_late_files_handler(LateFilesHandler handler) { seam.late_files = handler; }
void set_idle_work(IdleWork work) { seam.idle = work; }
void set_frame_observer(FrameObserver observer) { seam.observer = observer; }

void run_idle_work(double seconds)
{
    if (seam.idle != nullptr && !seam.idle(seconds)) seam.idle = nullptr;
}

bool late_files_landed()
{
    return seam.late_files != nullptr && seam.late_files();
}

void frame_observed()
{
    if (seam.observer != nullptr) seam.observer();
}

void quit_game()
{
    if (seam.quit != nullptr) seam.quit();
    exit(0);
}
