#pragma once

// How the F0 grids and reports describe a lethality set beside its name:
// "(121.10, z 10.00, D 00:12.60)", its reference temperature, z value and
// D value (without the D value where decimal reductions are not shown).
#include <string>

class CF0AnalysisParameters;
class CUnitsFormatter;

std::string FormatLethalityDescription(const CUnitsFormatter& units, const CF0AnalysisParameters& parameters, int set,
                                       bool withDValue);

// What a set's title ends in, after " - ", while no F0 limit is switched on:
// its values are judged by nothing.
inline constexpr const char* kLethalityNoLimitText = "no limit is set";
