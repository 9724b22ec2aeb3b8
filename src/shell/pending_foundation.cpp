// Temporary empty definitions until the asset catalog and input land.
#include "shell/assets.h"

void load_textures() {}
void load_fonts() {}
void load_shaders() {}
