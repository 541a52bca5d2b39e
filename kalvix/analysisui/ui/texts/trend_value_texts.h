// The texts of analysis values shared by the analysis view, the graph views,
// the result grids and the reports: the height of analysis texts, which kind
// of quantity a trended value is (by its analysis type and value flags), its
// name, caption and unit, and a trended value formatted for the user's
// units. They keep no state.
#pragma once

#include "platform/afx/afxstring.h"

class CTrendAnalysis;
class CUnitsFormatter;

// The height of the analysis view's item fonts: string 24140; no number or
// one outside 5..22 gives 10.
int GetAnalysisFontHeight();

int IsTrendTemperatureValue(int type, unsigned flags);
int IsTrendTemperatureDifferenceValue(int type, unsigned flags);
int IsTrendTimeValue(int type, unsigned flags);
int IsTrendRateValue(int type, unsigned flags);

// The name of the quantity trended value index follows (temperature, time,
// rate, F0 ...); empty without parameters or analysis. The value argument is
// not read.
CString GetTrendValueQuantityText(const CTrendAnalysis* trend, const CUnitsFormatter* formatter, double value,
                                  int index, bool puForF0);
// The caption of trended value index: its own caption or the built-in text
// of its type and flags, the parameters' part when asked (some types always
// show theirs), and the zone range of a zone-range calculation. Empty
// without trend, formatter or parameters.
CString BuildTrendValueCaption(const CTrendAnalysis* trend, const CUnitsFormatter* formatter, bool withParameters,
                               int index, bool puForF0);
// The unit part of a trended value's caption: a separator ("\n", or " "
// without newLine) and the unit text, in brackets when asked. Empty for
// values without a unit.
CString BuildTrendUnitSuffix(const CTrendAnalysis* trend, const CUnitsFormatter* formatter, bool newLine,
                             bool brackets, int index);
// One trended value; a spread (a standard deviation, a range) is formatted
// as a difference.
CString FormatTrendValue(int type, unsigned flags, double value, const CUnitsFormatter* formatter, bool spread);
// The heading of a trend's column: "#3" for a probe column, the set-point
// temperature with its unit ("600 °C") for a column of a survey's set point.
// With the unit, a probe's heading is followed by the temperature unit in
// brackets ("#3 (°C) ") as the grids show it.
CString TrendColumnHeading(const CTrendAnalysis* trend, int column, const CUnitsFormatter& formatter,
                           bool withUnit);
// The text id of the heading over those headings: "Set point" over a
// survey's set points, "Probe" over probes.
unsigned TrendColumnsTitleId(const CTrendAnalysis* trend);
// The invalid-value text for the invalid-value marker and above, else the
// number.
CString FormatTrendNumber(double value, const CUnitsFormatter* formatter, int decimals);
