// main.cpp -- ZORVANTIS: start up, then run the screens until EXIT.
#include "shell/game_state.h"

int main()
{
    startup();
    run_screens();
    return 0;
}
