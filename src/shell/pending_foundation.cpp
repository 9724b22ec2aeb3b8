// Temporary empty definitions until the asset catalog, input and screens land.
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/screens.h"

void load_textures() {}
void load_fonts() {}
void load_shaders() {}
void read_input() {}
void update_text_boxes() {}
void tutorial_step() {}
void draw_title() {}
void summary_screen() {}
