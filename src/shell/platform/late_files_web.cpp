// late_files_web.cpp -- the files the browser page fetches after the title, as the game sees them.
//
// NOTES: the page names every such file in the bridge's coming (platform_web.cpp, a Set of the
// paths the game opens, "sfx/rb_06.mp3") before the game starts, writes each into the file
// system as it arrives and only then drops its name; a file that fails to arrive is dropped
// too, and the page reports it. What the browser tests ask about these files is answered on
// their side (tests/probe/late_files_exports.cpp).
#include "shell/platform.h"
#include "shell/platform/platform_live.h"   // Required for: page_fetches_later()

bool file_comes_later(const char *path) { return page_fetches_later(path); }
