// main.cpp -- ZORVANTIS: start up, then run the screens until EXIT.
#include <stdlib.h>   // Required for: exit()

#include "shell/game_state.h"

int main()
{
    startup();
    run_screens();
    // exit() rather than a return: in the browser a main resumed by Asyncify
    // ends the runtime (and tells the page) only this way.
    exit(0);
}
