// sounds.h -- every sound the game plays by name, one line each with what plays it.
//
// NOTES: the number is the sound bank's slot (sound_bank.cpp), so it picks the file that
// makes the sound: sfx/NNN.sfs, sfx/080.wav and sfx/081.wav, or sfx/rb_01.mp3 (221) to
// sfx/rb_20.mp3 (240). The battle picks further numbers from the rules' own tables,
// which keep them as numbers, row by row: Gun::shot_sound in battle/crew.cpp (a shot
// fired, by crew type), death_sound there (a crew member dies), and win_voices and
// lose_voices in battle/outcome.cpp (the battle's result, spoken).
// A sound is named here and nowhere else; the mix test (tests/sound_mix_test.cpp) reads
// this table and hears every number in it.
#pragma once

enum {
    SND_ENDING_1      = 17,    // the ending sequence starts (flow.cpp start_ending), with SND_ENDING_2
    SND_DROPOFF       = 51,    // a trade menu drop-off has been paid (station_menus.cpp)
    SND_MENU_CHOICE   = 52,    // a menu choice taken: title, summary's continue, purchase, pickup, encounter answers
    SND_ENDING_2      = 83,    // the ending sequence starts, at once after SND_ENDING_1
    SND_MENU_CLOSE    = 84,    // a menu owner closes its menu (leave_menu; the encounter menu closes silently)
    SND_MENU_OPEN     = 85,    // a menu owner opens its menu (enter_menu)
    SND_FIND          = 86,    // salvage, rescue or celestial fire message acknowledged (event_menus.cpp)
    SND_DEPART        = 100,   // the player's ship departs on a turn (turns.cpp)
    SND_WARP          = 101,   // warp coil message acknowledged, before the warp (event_menus.cpp)
    SND_REFUSED       = 201,   // a click on a disabled menu item (deny_click)
    SND_CATS_TAUNT    = 221,   // may replace the win voice when the player's crew holds two PSYCHOCATs or more
    SND_BOTS_TAUNT    = 223,   // may replace the loss voice when the opponent holds two ASSAULT_BOTs or more
    SND_PLAY_START    = 226,   // play starts, after the fade from black (flow.cpp run_screens)
    SND_LEAVE_SYSTEM  = 227,   // a ship drifts off the map and leaves the system (turns.cpp remove_ship_event)
    SND_STING         = 228,   // a station visit spent nearly all the money (station_menus.cpp)
};
