// The text of a value an analysis gives (a trend follows one value of an
// analysis kind over many runs), and the unit that value is shown in.
#pragma once

#include "platform/afx/afxstring.h"

class CUnitsFormatter;

// The value of the analysis type (the value selector picks which of the
// kind's values it is) in the kind's unit; a difference (a spread, a
// standard deviation) of a temperature without the Fahrenheit offset. The
// invalid-value text for a value that is not set.
CString FormatAnalysisValue(int analysisType, int valueSelector, double value, const CUnitsFormatter& formatter,
                            bool difference = false);
// The unit text of that value; empty for a plain number.
CString GetTrendUnitText(int analysisType, int valueSelector, const CUnitsFormatter& formatter, bool probesInRows);
