// The waits of the logger pages and dialogs (a logger reading its battery
// again, a logger switching its demonstration mode) go through one function
// that tests replace, so that they count the pauses instead of waiting.
#pragma once

#include <functional>

void WizardPause(int ms);
// An empty function puts the real wait back.
void SetWizardPauseFunction(std::function<void(int ms)> pause);
