// log_reader.h -- what the game has written to __LOG.txt so far, for tests that check log lines.
#pragma once

#include <stdio.h>
#include <string>

#include "shell/game_state.h"

inline std::string log_text()
{
    if (game.log_file != nullptr) fflush(game.log_file);
    std::string text;
    FILE *f = fopen("__LOG.txt", "rb");
    char buf[1024];
    size_t n;
    while (f != nullptr && (n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    if (f != nullptr) fclose(f);
    return text;
}
