// The texts of trended values: which kind of quantity a trended value is
// (by its analysis type and value flags), the caption of a trended
// analysis's tab, and a trended value formatted for the user's units. The
// trend pages, grids and reports share them.
#pragma once

#include "platform/afx/afxstring.h"

class CTrendAnalysis;
class CUnitsFormatter;

int IsTrendTemperatureValue(int type, unsigned flags);
int IsTrendTemperatureDifferenceValue(int type, unsigned flags);
int IsTrendTimeValue(int type, unsigned flags);
int IsTrendRateValue(int type, unsigned flags);

// The caption of trended value index: its own caption or the built-in text
// of its type and flags, the parameters' part when asked, and the zone range
// of a zone-range calculation. Empty without trend, formatter or
// parameters.
CString BuildTrendValueCaption(const CTrendAnalysis* trend, const CUnitsFormatter* formatter, bool withParameters,
                               int index, bool puForF0);
// The unit part of the caption of trended value index: a line break (or a
// blank without the new-line flag), then the unit, in brackets when asked;
// empty for a value without a unit (and without trend, formatter or
// parameters).
CString BuildTrendUnitSuffix(const CTrendAnalysis* trend, const CUnitsFormatter* formatter, bool newLine,
                             bool inBrackets, int index);
// One trended value; a spread (a standard deviation, a range) is formatted
// as a difference.
CString FormatTrendValue(int type, unsigned flags, double value, const CUnitsFormatter* formatter, bool spread);
// The invalid-value text for the invalid-value marker and above, else the
// number.
CString FormatTrendNumber(double value, const CUnitsFormatter* formatter, int decimals);
