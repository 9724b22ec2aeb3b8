// late_files_desktop.cpp -- on the desktop every file is beside the game at start-up.
#include "shell/platform.h"

bool file_comes_later(const char *path)
{
    (void)path;
    return false;
}
