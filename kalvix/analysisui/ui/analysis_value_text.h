// The text of a value an analysis gives as a trend follows it over many
// runs (one value of an analysis kind, picked by the value selector), and
// the unit that value is shown in. Both follow the texts of trended values
// (trend_value_texts.h).
#pragma once

#include "platform/afx/afxstring.h"

class CTrendAnalysis;
class CUnitsFormatter;

// The value in the unit of its kind (temperature, temperature difference,
// time, slope, F0 minutes, area, length, speed or a plain number); as a
// difference (a spread, a standard deviation) without the Fahrenheit
// offset. The invalid-value text for a value that is not set.
CString FormatAnalysisValue(int analysisType, int valueSelector, double value, const CUnitsFormatter& formatter,
                            bool difference = false);
// The unit of the trended value of a parameter set, after a line break (or
// a blank without the new-line flag), in brackets when asked; empty for a
// value without a unit.
CString GetTrendUnitText(const CTrendAnalysis* trend, const CUnitsFormatter& formatter, bool newLine,
                         bool inBrackets, int parameterSet);
