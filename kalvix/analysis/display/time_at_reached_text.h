#pragma once

// The "Time reached" of a time-at level as the grids, reports and exports show
// it: the time the level was first met, or the invalid-value text with the
// reason when it was not reached ("n/a (never above 40.0 °C)" for a below
// level the probe started below and never came up through).
#include <string>

class CTimeAtMeasurementResult;
class CUnitsFormatter;

std::string FormatTimeAtReached(const CUnitsFormatter& units, const CTimeAtMeasurementResult& entry,
                                double levelCelsius);

// What a time-at grid shows in place of its times when the analysis has no
// level: the invalid-value text and why ("n/a (no level set)").
std::string FormatTimeAtNoLevel(const CUnitsFormatter& units);
