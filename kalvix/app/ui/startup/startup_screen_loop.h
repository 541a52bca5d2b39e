// The start-up screens of the start-up modes, plugged into the application's
// start-up: each loop shows its screen until a choice other than the
// screen's wizard ends it, and the access password of the
// furnace-surveying mode.
#pragma once

#include "kalvix/app/ui/startup/startup_mode_screens.h"

class CKalvixApp;

// One loop: the chosen button id (8 ends the program). A loop whose screen
// no part of the program brings answers 0 (the program starts as usual).
int RunStartupScreenLoopScreens(int loop, const SStartupScreenServices& services);

// Sets the application's start-up hooks that are still empty.
void InstallStartupScreens(CKalvixApp& app);
