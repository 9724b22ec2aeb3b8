// late_files_web.cpp -- the files the browser page fetches after the title, as the game sees them.
//
// NOTES: page.js names every such file in Module.zvComing (a Set of the paths the game
// opens, "sfx/rb_06.mp3") before the game starts, writes each into the file system as it
// arrives and only then drops its name; a file that fails to arrive is dropped too, and the
// page reports it. What the browser tests ask about these files is answered on their side
// (tests/probe/late_files_exports.cpp).
#include "shell/platform.h"

#include <emscripten.h>   // Required for: EM_JS()

EM_JS(int, page_still_fetching, (const char *path), {
    const coming = Module.zvComing;
    return coming && coming.has(UTF8ToString(path)) ? 1 : 0;
});

bool file_comes_later(const char *path)
{
    return path != nullptr && page_still_fetching(path) != 0;
}
