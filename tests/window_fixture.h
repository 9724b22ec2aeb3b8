// window_fixture.h -- tests that need the real game window, started once per process.
#pragma once

#include <gtest/gtest.h>

#include "shell/game_state.h"
#include "shell/platform.h"

#include "one_pixel_fill.h"

// Opens the window, audio, log and every asset exactly as the game does.
inline void start_game_once()
{
    static bool started = false;
    if (started) return;
    started = true;
    startup();
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { start_game_once(); }
    void TearDown() override { set_input_script(nullptr, nullptr); }
};
