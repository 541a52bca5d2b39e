// The F0 report's parameter block beside the run details: the lethality set
// the F0 data page shows (name, reference temperature, z value, D value) and
// the minimum F0 times and decimal reductions its alarms require; the cook
// value's block lists its set and minimum cook times.
#pragma once

#include "kalvix/reports/ui/printview/grids/lethality_parameters_table.h"

// The run, units, options and fonts of the lethality table (the bold font
// for the title and bold cells, no title font), and the set to show.
struct SF0ParameterGridSource : SLethalityGridSource
{
    // The lethality set the F0 data page shows (the F0 block only; the cook
    // value block always shows its first set); negative: the set the F0
    // parameters have chosen.
    int lethalitySet = -1;
};

// The block of analysis type 10 (F0) or 24 (cook value); null without a run,
// units, a result of that type in the run or the recipe's parameters of it.
std::unique_ptr<CReportGrid> BuildF0ParameterGrid(CDC* dc, const SF0ParameterGridSource& source, int analysisType);
