// press_latch_test.cpp -- the live input edge keeps every press: events that
// arrive between two frames are handed to the game one edge per frame, in order.
#include <gtest/gtest.h>

#include <string>

#include "shell/platform.h"

class PressLatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_input_script(nullptr, nullptr);
        clear_press_latch();
    }
    void TearDown() override
    {
        set_input_script(nullptr, nullptr);
        clear_press_latch();
    }

    // What the game reads of a mouse button on the frame that starts now: P
    // pressed this frame, D held, R released this frame, U up.
    static char button_frame(int button)
    {
        input_begin_frame();
        bool down = in_mouse_down(button), pressed = in_mouse_pressed(button), released = in_mouse_released(button);
        EXPECT_FALSE(pressed && !down);
        EXPECT_FALSE(released && down);
        return pressed ? 'P' : down ? 'D' : released ? 'R' : 'U';
    }

    static char key_frame(int key)
    {
        input_begin_frame();
        bool down = in_key_down(key), pressed = in_key_pressed(key);
        EXPECT_FALSE(pressed && !down);
        return pressed ? 'P' : down ? 'D' : 'U';
    }
};

// Each case: the events that arrive before each frame ('p' press, 'r' release,
// '.' none, frames split by '|'), and what the game reads on those frames.
struct EdgeCase { const char *name, *events, *reads; };

static const EdgeCase button_cases[] = {
    { "click inside one frame",              "pr|.|.",        "PRU" },
    { "press, release, press in one frame",  "prp|.|.|.",     "PRPD" },
    { "two quick clicks in one frame",       "prpr|.|.|.|.",  "PRPRU" },
    { "held across frames",                  "p|.|.|r|.",     "PDDRU" },
    { "released and pressed between frames", "p|.|rp|.|.|r|.","PDRPDRU" },
    { "a doubled press is one press",        "pp|.|r|.",      "PDRU" },
    { "a release with nothing held",         "r|.",           "UU" },
    { "click on the frame after a hold",     "p|r|pr|.|.",    "PRPRU" },
};

TEST_F(PressLatch, EveryPressReadsDownForOneFrameAtLeastInOrder)
{
    for (int button : { MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT, MOUSE_BUTTON_MIDDLE }) {
        for (const EdgeCase &c : button_cases) {
            clear_press_latch();
            std::string read;
            for (const char *e = c.events;; e++) {
                if (*e == 'p' || *e == 'r') latch_mouse_button(button, *e == 'p', Vector2{ 10.0f, 20.0f });
                if (*e == '|' || *e == '\0') read += button_frame(button);
                if (*e == '\0') break;
            }
            EXPECT_EQ(read, c.reads) << c.name << ", button " << button;
        }
    }
}

TEST_F(PressLatch, ButtonsKeepTheirOwnQueues)
{
    latch_mouse_button(MOUSE_BUTTON_LEFT, true, Vector2{});
    latch_mouse_button(MOUSE_BUTTON_RIGHT, true, Vector2{});
    latch_mouse_button(MOUSE_BUTTON_LEFT, false, Vector2{});
    latch_mouse_button(MOUSE_BUTTON_RIGHT, false, Vector2{});
    input_begin_frame();
    EXPECT_TRUE(in_mouse_pressed(MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(in_mouse_pressed(MOUSE_BUTTON_RIGHT));
    EXPECT_FALSE(in_mouse_down(MOUSE_BUTTON_MIDDLE));
    input_begin_frame();
    EXPECT_TRUE(in_mouse_released(MOUSE_BUTTON_LEFT));
    EXPECT_TRUE(in_mouse_released(MOUSE_BUTTON_RIGHT));
}

TEST_F(PressLatch, KeysTappedInsideOneFrameArePressedOnce)
{
    for (int key : { KEY_F2, KEY_F3, KEY_F10, KEY_ESCAPE, KEY_Z }) {
        clear_press_latch();
        latch_key(key, true);
        latch_key(key, false);
        std::string read;
        for (int frame = 0; frame < 3; frame++) read += key_frame(key);
        EXPECT_EQ(read, "PUU") << "key " << key;

        // Held, with the system's repeats, reads as held until its release.
        latch_key(key, true);
        read.clear();
        read += key_frame(key);
        latch_key(key, true);   // a repeat
        read += key_frame(key);
        latch_key(key, false);
        read += key_frame(key);
        EXPECT_EQ(read, "PDU") << "key " << key;
    }
}

TEST_F(PressLatch, ManyClicksBetweenTwoFramesKeepTheFinalState)
{
    // Far more edges than a slow frame ever gathers: the queue drops whole
    // clicks from its end, and the button ends as the last event left it.
    for (int edges : { 40, 41 }) {
        clear_press_latch();
        for (int i = 0; i < edges; i++) latch_mouse_button(MOUSE_BUTTON_LEFT, i % 2 == 0, Vector2{});
        int presses = 0, frames = 0;
        for (; frames < 64; frames++) {
            input_begin_frame();
            if (in_mouse_pressed(MOUSE_BUTTON_LEFT)) presses++;
        }
        EXPECT_GE(presses, 7) << edges << " edges";
        EXPECT_EQ(in_mouse_down(MOUSE_BUTTON_LEFT), edges % 2 == 1) << edges << " edges";
        latch_mouse_button(MOUSE_BUTTON_LEFT, edges % 2 == 0, Vector2{});   // and it still takes the next edge
        input_begin_frame();
        EXPECT_NE(in_mouse_down(MOUSE_BUTTON_LEFT), edges % 2 == 1) << edges << " edges";
    }
}

TEST_F(PressLatch, APressReadsWhereItHappened)
{
    // The pointer may have moved on before the frame starts; the click counts
    // where the button went down. The window is the picture's size here.
    latch_mouse_button(MOUSE_BUTTON_LEFT, true, Vector2{ 321.0f, 654.0f });
    latch_mouse_button(MOUSE_BUTTON_LEFT, false, Vector2{ 900.0f, 900.0f });
    input_begin_frame();
    Vector2 at = in_mouse_position();
    EXPECT_FLOAT_EQ(at.x, 321.0f);
    EXPECT_FLOAT_EQ(at.y, 654.0f);
    input_begin_frame();   // the release: the pointer reads where it is now
    at = in_mouse_position();
    EXPECT_FALSE(at.x == 321.0f && at.y == 654.0f);
}

TEST_F(PressLatch, OutOfRangeButtonsAndKeysAreNeverDown)
{
    latch_mouse_button(-1, true, Vector2{});
    latch_mouse_button(8, true, Vector2{});
    latch_key(-1, true);
    latch_key((int)INPUT_MAX_KEYS, true);
    input_begin_frame();
    for (int button : { -1, 8, 100 }) {
        EXPECT_FALSE(in_mouse_down(button));
        EXPECT_FALSE(in_mouse_pressed(button));
    }
    for (int key : { -1, (int)INPUT_MAX_KEYS }) {
        EXPECT_FALSE(in_key_down(key));
        EXPECT_FALSE(in_key_pressed(key));
    }
}

TEST_F(PressLatch, AScriptedGameReadsOnlyItsScript)
{
    set_input_script([](int frame, InputFrame *out, void *) { out->buttons = frame == 1 ? 1 : 0; }, nullptr);
    latch_mouse_button(MOUSE_BUTTON_LEFT, true, Vector2{});
    latch_mouse_button(MOUSE_BUTTON_LEFT, false, Vector2{});
    latch_key(KEY_ESCAPE, true);
    std::string read;
    for (int frame = 0; frame < 3; frame++) {
        input_begin_frame();
        read += in_mouse_pressed(MOUSE_BUTTON_LEFT) ? 'P' : in_mouse_down(MOUSE_BUTTON_LEFT) ? 'D' : 'U';
        EXPECT_FALSE(in_key_down(KEY_ESCAPE));
    }
    EXPECT_EQ(read, "UPU");
}
