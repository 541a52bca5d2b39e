// Bringing the analyses of a run up to date with the parameters of its
// recipe after the run's process file or recipe changed.
#pragma once

class CVekfile;

// The rise/fall analyses (type 4, the instance) with parameters of their own
// in the run's chill sets (kind 1, category 3) take the food recipe's
// chilling parameters. 1 when any was updated; 0 without run, recipe or
// chilling parameters.
int ApplyRecipeRiseFallParameters(CVekfile* run, int instance);
// The recipe's slope parameters (type 5, the instance) and every slope
// analysis of the run with parameters of its own take the recipe's periods
// and, as threshold, the reflow temperature of a reflow recipe (0 for any
// other recipe). 1 when anything changed.
int ApplyRecipeSlopeParameters(CVekfile* run, int instance);
