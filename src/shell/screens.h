// screens.h -- title picture, summary screen and tutorial hint boxes.
#pragma once

void draw_title();          // the title picture behind the title menu
void summary_screen();      // modal: the statistics until CONTINUE
void update_text_boxes();   // per tick: tutorial hint boxes
void tutorial_step();       // once per frame while the tutorial is played
