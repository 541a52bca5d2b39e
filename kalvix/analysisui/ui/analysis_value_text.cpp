/*
 * Turns one analysis value, or the unit beside it, into display text by passing it to the shared
 * trend texts, answering here only for values that cannot be shown.
 */
#include "kalvix/analysisui/ui/analysis_value_text.h"

#include "kalvix/analysisui/ui/texts/trend_value_texts.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"

#include <cmath>

CString FormatAnalysisValue(int analysisType, int valueSelector, double value, const CUnitsFormatter& formatter,
                            bool difference)
{
    // NaN and infinity are tested first, so the two marker tests see finite numbers.
    if (!std::isfinite(value) || IsInvalidValue(value) || IsUnsetValue(value))
        return CString(formatter.GetInvalidValueText().c_str());
    return FormatTrendValue(analysisType, static_cast<unsigned>(valueSelector), value, &formatter, difference);
}

CString GetTrendUnitText(const CTrendAnalysis* trend, const CUnitsFormatter& formatter, bool newLine,
                         bool inBrackets, int parameterSet)
{
    return BuildTrendUnitSuffix(trend, &formatter, newLine, inBrackets, parameterSet);
}
