// The limits the SPC wizard proposes for a selection: fixed ones for a few
// selections, else limits around the mean of the values a sample run gives
// per probe. Limits come as five values, top to bottom: outer upper, inner
// upper, target, inner lower, outer lower (internal units).
#pragma once

#include <vector>

// The fixed limits of the selection: the ZAV installation's maximum
// temperature and time above temperature, and the survey family's two
// reflow results. False for every other selection.
bool GetFixedSpcLimits(int selectionId, bool zavInstallation, double limits[5]);

// Limits from the probes' values of the selection (values that are not set,
// or outside what the selection counts, are skipped): the mean (capped at
// the selection's largest limit, rounded to a whole number unless the
// selection is a fine one) as target and one and two spreads on each side;
// the spread is a tenth of the mean (10 for maximum and minimum
// temperatures), at least the selection's smallest spread. False when no
// value counts or they add up to 0.
bool ProposeSpcLimits(int selectionId, const std::vector<double>& values, double limits[5]);
