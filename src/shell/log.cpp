// log.cpp -- the event log
//
// NOTES: the format walk is our own rather than vfprintf so that a malformed
// format (a lone '%', a width) can never read an argument it was not given:
// an unknown pair is dropped and consumes nothing.
#include "shell/log.h"

#include <stdarg.h>   // Required for: va_list
#include <stdint.h>   // Required for: int32_t
#include <unistd.h>   // Required for: access(), unlink()

#include "raylib.h"
#include "shell/game_state.h"
#include "shell/platform.h"

static const char *log_file_name = "__LOG.txt";

void open_log()
{
    if (access(log_file_name, F_OK) == 0) unlink(log_file_name);
    game.log_file = nullptr;
    game.log_file = platform_open_log(log_file_name);
}

void log_message(int level, const char *format, ...)
{
    if (game.log_file == nullptr || level > game.log_level) return;
    FILE *out = game.log_file;

    va_list args;
    va_start(args, format);
    for (const char *p = format; p != nullptr && *p != '\0'; p++) {
        if (*p != '%') { fputc(*p, out); continue; }
        char c = p[1];
        if (c == '\0') break;          // a lone trailing '%' writes nothing
        p++;
        switch (c) {
        case '%': fputc('%', out); break;
        case 'd': case 'D': fprintf(out, "%d", (int32_t)va_arg(args, int)); break;
        case 'f': case 'F': fprintf(out, "%f", va_arg(args, double)); break;
        case 's': case 'S': {
            const char *s = va_arg(args, const char *);
            if (s != nullptr) fputs(s, out);   // a null string writes nothing
            break;
        }
        default: break;                // unknown pair: dropped, no argument taken
        }
    }
    va_end(args);
    fputc('\n', out);
    fflush(out);
}

void close_log()
{
    // Cleared so that a message after the close is dropped instead of
    // writing to a stream that no longer exists.
    if (game.log_file != nullptr) fclose(game.log_file);
    game.log_file = nullptr;
}

void shutdown()
{
    close_log();
    if (IsWindowReady()) CloseWindow();
}
