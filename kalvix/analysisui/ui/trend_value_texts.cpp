/*
 * Turns a trended value into the caption, unit suffix and number shown to the user, steered by its
 * analysis type and value flags. The caption and unit builders first fetch type and flags through
 * one shared lookup. Units and number formats then depend on four predicates for temperature,
 * temperature difference, time and rate, with single types handled after them. The order of those
 * tests matters, since a value takes the first kind that fits. Nothing is stored between calls.
 */
#include "kalvix/analysisui/ui/trend_value_texts.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/spc/trend_analysis.h"
#include "platform/ui/kit_text.h"

#include <cmath>
#include <cstdio>

namespace trend_value_texts {

// Compared with minutes, after the raw milliseconds have been divided by 60000.
constexpr double kLargestF0Minutes = 1000000.0;
// F0 values are minutes: the time base of their unit.
constexpr int kF0TimeBase = 2;
constexpr UINT IDS_ZONE = 33736;
constexpr UINT IDS_PROBE_PREFIX = 33658;

bool Has(unsigned flags, unsigned bit)
{
    return (flags & bit) != 0;
}

// The parameters of trended value index with the trended analysis's type
// (-1 without one) and the value flags; null without trend, formatter or
// parameters.
const CTrendAnalysisParameters* FindTrendedValue(const CTrendAnalysis* trend, const CUnitsFormatter* formatter,
                                                 int index, int& type, unsigned& flags)
{
    // The trend is tested before it is asked for its parameters, and a missing formatter counts as
    // nothing found, so callers need only one null test.
    const CTrendAnalysisParameters* parameters = trend != nullptr ? trend->GetParameters(index) : nullptr;
    if (parameters == nullptr || formatter == nullptr)
        return nullptr;
    const CAnalysis* analysis = parameters->GetAnalysis();
    // A missing analysis is not a failure: the parameters are still returned, and -1 matches none
    // of the types tested later. When null is returned instead, type and flags keep the caller's
    // values.
    type = analysis != nullptr ? analysis->GetType() : -1;
    flags = parameters->GetValueFlags();
    return parameters;
}

// The built-in text of a trended value; 0 for none.
UINT BaseTextId(int type, unsigned flags, bool puForF0)
{
    // When several flags are set, the first one tested decides: type 4 with flags 0x60 gets 24193.
    // A 0 means that the caption has no built-in text.
    switch (type) {
    case 2:
        return Has(flags, 0x1) ? 33439 : Has(flags, 0x2) ? 33440 : Has(flags, 0x40) ? 33441 : 0;
    case 3:
        return Has(flags, 0x4) ? 33465 : Has(flags, 0x1) ? 33442 : Has(flags, 0x2) ? 33443 : 0;
    case 4:
        if (Has(flags, 0x20))
            return 24193;
        if (Has(flags, 0x40))
            return 24194;
        return Has(flags, 0x4) ? 33444 : Has(flags, 0x8) ? 33445 : 0;
    case 5:
        return Has(flags, 0x1)    ? 33446
               : Has(flags, 0x2)  ? 33447
               : Has(flags, 0x8)  ? 33591
               : Has(flags, 0x10) ? 33592
               : Has(flags, 0x20) ? 24215
                                  : 0;
    case 6:
        return 33448;
    case 7:
        return 33449;
    case 8:
        return 33461;
    case 9:
        return Has(flags, 0x1) ? 33459 : Has(flags, 0x2) ? 33460 : 0;
    case 10:
        // This is a comparison with the whole flag word, so 0x1 must be the only bit set.
        return flags == 0x1 ? (puForF0 ? 33721 : 33451) : 0;
    case 12:
        return 33481;
    case 17:
        return Has(flags, 0x1) ? 24104 : Has(flags, 0x2) ? 24105 : 0;
    case 23: {
        // The two arrays are paired by position, so an entry added to one needs its partner at the
        // same place in the other. The order is also the precedence: flags 0x140 stops at 0x100,
        // index 7, and gives 33457, before 0x40 is tried.
        const unsigned order[] = {0x1, 0x400, 0x2, 0x4, 0x8, 0x10, 0x20, 0x100, 0x40, 0x80};
        const UINT ids[] = {33450, 24132, 33462, 33463, 33464, 33455, 33456, 33457, 33458, 33452};
        for (size_t i = 0; i < sizeof(order) / sizeof(order[0]); ++i)
            if (Has(flags, order[i]))
                return ids[i];
        return 0;
    }
    case 27:
        return Has(flags, 0x1) ? 24166 : 0;
    case 28:
        return Has(flags, 0x10) ? 24167 : Has(flags, 0x40) ? 24168 : Has(flags, 0x80) ? 24169 : 0;
    default:
        return 0;
    }
}

CString ZoneRangeSuffix(const CAnalysisParameters* parameters)
{
    // Only calculation type 2 has a zone range to show; for the others the caption is left as it
    // is.
    if (parameters == nullptr || parameters->GetZoneCalculation().GetCalculationType() != 2)
        return CString();
    int first = 0, last = 0;
    parameters->GetZoneCalculation().GetRange(first, last, 0);
    const CString prefix = kalvix::ui::LoadKitString(IDS_PROBE_PREFIX);
    CString text;
    // The stored zone indexes start at 0, so 1 is added for display: 0 and 2 print as 1 and 3. The
    // end is appended only when it lies beyond the start, so a single zone is not written as a
    // range.
    text.Format(" (%s %s%d", static_cast<const char*>(kalvix::ui::LoadKitString(IDS_ZONE)),
                static_cast<const char*>(prefix), first + 1);
    if (last > first) {
        CString end;
        end.Format("-%s%d", static_cast<const char*>(prefix), last + 1);
        text += end;
    }
    return text + ")";
}

} // namespace trend_value_texts

int IsTrendTemperatureValue(int type, unsigned flags)
{
    using trend_value_texts::Has;
    return (type == 2 && (Has(flags, 0x1) || Has(flags, 0x2))) || (type == 23 && (Has(flags, 0x2) || Has(flags, 0x10)))
               ? 1
               : 0;
}

// Types 6 and 17 need no flag, whereas type 2 belongs here only with 0x40 and is otherwise a
// temperature or nothing.
int IsTrendTemperatureDifferenceValue(int type, unsigned flags)
{
    using trend_value_texts::Has;
    return (type == 2 && Has(flags, 0x40)) || type == 6 || type == 17 || (type == 23 && Has(flags, 0x4))
                   || (type == 27 && Has(flags, 0x1)) || (type == 28 && Has(flags, 0x10))
               ? 1
               : 0;
}

// The kinds accepted here carry milliseconds, as the formatting in FormatTrendValue shows.
int IsTrendTimeValue(int type, unsigned flags)
{
    using trend_value_texts::Has;
    return type == 3 || (type == 4 && (Has(flags, 0x4) || Has(flags, 0x8)))
                   || (type == 23 && (Has(flags, 0x8) || Has(flags, 0x20) || Has(flags, 0x40)))
               ? 1
               : 0;
}

// Type 4 is a rate with 0x20 or 0x40 and a time with 0x4 or 0x8, so its type alone does not settle
// the unit.
int IsTrendRateValue(int type, unsigned flags)
{
    using trend_value_texts::Has;
    return (type == 4 && (Has(flags, 0x20) || Has(flags, 0x40))) || type == 5
                   || (type == 9 && (Has(flags, 0x1) || Has(flags, 0x2)))
                   || (type == 23 && (Has(flags, 0x1) || Has(flags, 0x400)))
                   || (type == 28 && (Has(flags, 0x40) || Has(flags, 0x80)))
               ? 1
               : 0;
}

CString BuildTrendValueCaption(const CTrendAnalysis* trend, const CUnitsFormatter* formatter, bool withParameters,
                               int index, bool puForF0)
{
    int type = -1;
    unsigned flags = 0;
    const CTrendAnalysisParameters* parameters = trend_value_texts::FindTrendedValue(trend, formatter, index, type, flags);
    if (parameters == nullptr)
        return CString();
    // An own caption takes the place of the built-in text only when it is switched on and its id
    // is not negative.
    const bool own = parameters->m_bOwnCaption != 0 && parameters->m_nCaptionId >= 0;
    CString caption;
    if (own)
        caption = kalvix::ui::LoadKitString(static_cast<UINT>(parameters->m_nCaptionId));
    else if (const UINT id = trend_value_texts::BaseTextId(type, flags, puForF0))
        caption = kalvix::ui::LoadKitString(id);
    // The first level of a time-above-level value.
    if (withParameters && type == 3)
        if (const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
                parameters->GetAnalysisParameters());
            levels != nullptr && levels->GetLevelCount() > 0)
            caption += CString(" (") + CString(formatter->FormatTemperature(levels->GetLevel(0), false, false, true, 1, true).c_str()) + ")";
    // The zone range comes last and is added whatever withParameters says, also behind an own
    // caption.
    return caption + trend_value_texts::ZoneRangeSuffix(parameters->GetAnalysisParameters());
}

CString BuildTrendUnitSuffix(const CTrendAnalysis* trend, const CUnitsFormatter* formatter, bool newLine,
                             bool inBrackets, int index)
{
    int type = -1;
    unsigned flags = 0;
    const CTrendAnalysisParameters* parameters = trend_value_texts::FindTrendedValue(trend, formatter, index, type, flags);
    if (parameters == nullptr)
        return CString();
    std::string unit;
    // Temperatures and differences share the unit text; they differ only in how the number is
    // converted.
    if (IsTrendTemperatureValue(type, flags) || IsTrendTemperatureDifferenceValue(type, flags))
        unit = formatter->GetTemperatureUnitText();
    else if (IsTrendTimeValue(type, flags))
        unit = formatter->GetTimeUnitText();
    else if (IsTrendRateValue(type, flags))
        unit = formatter->GetSlopeDisplayUnitText();
    else if (type == 10 && trend_value_texts::Has(flags, 0x1))
        unit = formatter->GetTimeUnitName(true, trend_value_texts::kF0TimeBase, false);
    else if (type == 12)
        unit = formatter->GetTemperatureTimeUnitText();
    else if (type == 23 && trend_value_texts::Has(flags, 0x100))
        unit = formatter->GetLengthUnitText();
    else if (type == 23 && trend_value_texts::Has(flags, 0x80))
        unit = formatter->GetSpeedUnitText();
    // Kinds without a unit, and values without an analysis, end here, so no lone separator or
    // empty brackets are returned.
    if (unit.empty())
        return CString();
    CString suffix(newLine ? "\n" : " ");
    // Both branches are made CString so that the conditional has one type. The unit "s" gives
    // "(s)" or "s" behind the separator.
    suffix += inBrackets ? CString("(") + CString(unit.c_str()) + ")" : CString(unit.c_str());
    return suffix;
}

CString FormatTrendNumber(double value, const CUnitsFormatter* formatter, int decimals)
{
    if (formatter == nullptr)
        return CString();
    // Everything from the marker upwards counts as invalid and must not reach Format, which would
    // print it as a number.
    if (value >= kUnsetInvalid)
        return CString(formatter->GetInvalidValueText().c_str());
    CString text;
    text.Format("%.*f", decimals, value);
    return text;
}

CString FormatTrendValue(int type, unsigned flags, double value, const CUnitsFormatter* formatter, bool spread)
{
    if (formatter == nullptr)
        return CString();
    const bool temperature = IsTrendTemperatureValue(type, flags) != 0;
    const bool difference = IsTrendTemperatureDifferenceValue(type, flags) != 0;
    // Comes before the plain temperature case because a spread is an interval: 10 degrees C must
    // become 18 degrees F, without the offset of 32.
    if (spread && (temperature || difference))
        return CString(formatter->FormatTemperatureDifference(value, false, false, true, 2).c_str());
    if (!spread && temperature)
        return CString(formatter->FormatTemperature(value).c_str());
    // Single times are rounded to whole milliseconds for FormatTime; spreads are divided down to
    // seconds, so 250 reads "0.25".
    if (IsTrendTimeValue(type, flags))
        return spread ? FormatTrendNumber(value / 1000.0, formatter, 2)
                      : CString(formatter->FormatTime(static_cast<std::int64_t>(std::llround(value))).c_str());
    if (IsTrendRateValue(type, flags))
        return CString(formatter->FormatSlope(value).c_str());
    // Only single differences arrive here, since their spreads have been returned above.
    if (difference)
        return CString(formatter->FormatTemperatureDifference(value).c_str());
    switch (type) {
    case 7:
    case 8:
        // A single value has no decimals, a spread has two.
        return FormatTrendNumber(value, formatter, spread ? 2 : 0);
    case 10: {
        // A raw value of 150000 milliseconds is 2.5 minutes and prints as "2.50"; results below 0
        // or above the limit show the invalid-value text.
        const double minutes = value / 60000.0;
        if (minutes < 0.0 || minutes > trend_value_texts::kLargestF0Minutes)
            return CString(formatter->GetInvalidValueText().c_str());
        return FormatTrendNumber(minutes, formatter, 2);
    }
    case 12:
        return CString(formatter->FormatTemperatureTime(value).c_str());
    // Temperature, time and rate flags of this type have been dealt with above, so only 0x100 and
    // 0x80 still have a format, and anything else gives an empty string.
    case 23:
        if (trend_value_texts::Has(flags, 0x100))
            return CString(formatter->FormatLength(value, false, 0, spread ? 2 : -1).c_str());
        if (trend_value_texts::Has(flags, 0x80))
            return CString(formatter->FormatSpeed(value, spread ? 2 : -1).c_str());
        return CString();
    default:
        return CString();
    }
}
