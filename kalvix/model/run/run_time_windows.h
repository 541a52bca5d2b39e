// The recipe's time windows between a set-up file and the run it is put on.
#pragma once

class CRecipe;
class CVekfile;

// A set-up in a file counts the recipe's area-under-curve and solar windows
// from the probes' first samples; on a run they are kept in the run's time.
// direction 1 moves them onto the run (a file put on it), -1 back off it
// (the run's set-up written to a file). An area window not in use and a
// solar window of 0 to 0 (not set) stay as they are.
void MoveRecipeTimeWindows(const CVekfile& run, CRecipe* recipe, int direction);
