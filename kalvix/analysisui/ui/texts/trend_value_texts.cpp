/*
 * Builds the texts shown for a trended value, which is identified by its analysis type and value
 * flags: quantity name, caption, unit suffix and formatted number. Four predicates sort type and
 * flags into temperature, temperature difference, time or rate, and the unit and formatting
 * functions try these before turning to single types. A caption is put together from a base text,
 * a part taken from the analysis parameters and a zone range. Functions that take a trend look the
 * value up by index on each call, and no result is kept between calls. A value that cannot be
 * named or formatted mostly ends as an empty string.
 */
#include "kalvix/analysisui/ui/texts/trend_value_texts.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/spc/trend_analysis.h"
#include "platform/ui/kit_text.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace trend_value_texts {

// The upper limit is compared after the conversion from milliseconds, so it corresponds to a raw
// value of 60,000,000,000.
constexpr double kLargestF0Minutes = 1000000.0;
// The quartz inversion the QI band lies around (degrees C).
constexpr double kQuartzInversion = 573.0;
constexpr UINT IDS_FONT_HEIGHT = 24140;
constexpr UINT IDS_ZONE = 33736;
// Despite its name, this text goes in front of the zone numbers in ZoneRangeSuffix.
constexpr UINT IDS_PROBE_PREFIX = 33658;
// Takes its arguments by position: first temperature and time, then the second pair, then the
// third. The wording has to keep that order, because the placeholders carry no numbers.
constexpr UINT IDS_CURE_POINTS = 24054;
constexpr UINT IDS_LETHALITY_SETTINGS = 33923;
constexpr UINT IDS_BAND_TO = 33677;
// F0 values are counted in minutes (time unit 2).
constexpr int kF0TimeUnit = 2;

// A mask of several bits would match when just one of them is set; the callers here pass a single
// bit.
bool Has(unsigned flags, unsigned bit)
{
    return (flags & bit) != 0;
}

CString Text(UINT id)
{
    return kalvix::ui::LoadKitString(id);
}

CString Str(const std::string& text)
{
    return CString(text.c_str());
}

// A temperature with its unit.
CString Temperature(const CUnitsFormatter& formatter, double celsius)
{
    // The unit is joined on without a space, so any gap has to come from the unit text itself.
    return Str(formatter.FormatTemperature(celsius) + formatter.GetTemperatureUnitText());
}

// Each "%s" of the text in turn takes the next argument (the arguments are
// never read as formats).
CString FillPlaceholders(CString text, std::initializer_list<CString> arguments)
{
    // The search position moves past each inserted argument, so a "%s" inside an argument is left
    // as it is. With "%s at %s" and the arguments "80" and "5", the first goes in at 0, the search
    // resumes at 2 and the second goes in at 6, giving "80 at 5".
    int from = 0;
    for (const CString& argument : arguments) {
        const int at = text.Find("%s", from);
        // Arguments left over once the text has no more placeholders are dropped; placeholders
        // left over once the arguments run out stay in the text.
        if (at < 0)
            break;
        text = text.Left(at) + argument + text.Mid(at + 2);
        from = at + argument.GetLength();
    }
    return text;
}

// The flag of type 5 that chose its text (0x1, 0x2, 0x8, 0x10, 0x20 in
// that order); 0 for none.
unsigned SlopeFlag(unsigned flags)
{
    // The first match wins, so flags 0x12 gives 0x2. BaseTextId and ParameterSuffix both rely on
    // this one choice, which keeps the caption and the level shown behind it about the same value.
    for (const unsigned bit : {0x1u, 0x2u, 0x8u, 0x10u, 0x20u})
        if (Has(flags, bit))
            return bit;
    return 0;
}

// The flag of type 23 that chose its text; 0 for none.
unsigned WaveSolderFlag(unsigned flags)
{
    // The order is one of precedence, not of size: flags 0x140 gives 0x100, because that bit is
    // tried before 0x40. Sorting the list would change the captions of values with several flags.
    for (const unsigned bit : {0x1u, 0x400u, 0x2u, 0x4u, 0x8u, 0x10u, 0x20u, 0x100u, 0x40u, 0x80u})
        if (Has(flags, bit))
            return bit;
    return 0;
}

// The built-in text of a trended value; 0 for none.
UINT BaseTextId(int type, unsigned flags, bool puForF0)
{
    // Within a type the tests run in order of precedence, so type 2 with flags 0x3 gets 33439. A
    // result of 0 tells BuildTrendValueCaption to leave the base text out.
    switch (type) {
    case 2:
        return Has(flags, 0x1) ? 33439 : Has(flags, 0x2) ? 33440 : Has(flags, 0x40) ? 33441 : 0;
    case 3:
        // The highest bit is tested first here: flags 0x5 gives 33465, not 33442.
        return Has(flags, 0x4) ? 33465 : Has(flags, 0x1) ? 33442 : Has(flags, 0x2) ? 33443 : 0;
    case 4:
        if (Has(flags, 0x20))
            return 24193;
        if (Has(flags, 0x40))
            return 24194;
        return Has(flags, 0x4) ? 33444 : Has(flags, 0x8) ? 33445 : 0;
    case 5:
        switch (SlopeFlag(flags)) {
        case 0x1: return 33446;
        case 0x2: return 33447;
        case 0x8: return 33591;
        case 0x10: return 33592;
        case 0x20: return 24215;
        default: return 0;
        }
    case 6:
        return 33448;
    case 7:
        return 33449;
    case 8:
        return 33461;
    case 9:
        return Has(flags, 0x1) ? 33459 : Has(flags, 0x2) ? 33460 : 0;
    case 10:
        // The flags must equal 0x1 exactly; with a further bit, as in 0x3, there is no text.
        return flags == 0x1 ? (puForF0 ? 33721 : 33451) : 0;
    case 12:
        return 33481;
    case 17:
        return Has(flags, 0x1) ? 24104 : Has(flags, 0x2) ? 24105 : 0;
    case 18:
        return Has(flags, 0x1) ? 41418 : Has(flags, 0x2) ? 41419 : Has(flags, 0x4) ? 41420 : 0;
    case 23:
        switch (WaveSolderFlag(flags)) {
        case 0x1: return 33450;
        case 0x400: return 24132;
        case 0x2: return 33462;
        case 0x4: return 33463;
        case 0x8: return 33464;
        case 0x10: return 33455;
        case 0x20: return 33456;
        case 0x100: return 33457;
        case 0x40: return 33458;
        case 0x80: return 33452;
        default: return 0;
        }
    case 27:
        return Has(flags, 0x1) ? 24166 : 0;
    case 28:
        return Has(flags, 0x10) ? 24167 : Has(flags, 0x40) ? 24168 : Has(flags, 0x80) ? 24169 : 0;
    default:
        return 0;
    }
}

// " (low - high)" of a rise/fall part's first range, each end with its unit.
CString FirstRangeSuffix(const CUnitsFormatter& formatter, const CRiseFallAnalysisParameters& riseFall,
                         bool highFirst)
{
    // The count is checked before the first range is fetched, and without a range the caption gets
    // no suffix at all, not even empty brackets.
    const CRiseFallRange* range = riseFall.GetRangeCount() > 0 ? riseFall.GetRange(0) : nullptr;
    if (range == nullptr)
        return CString();
    const CString low = Temperature(formatter, range->GetLow());
    const CString high = Temperature(formatter, range->GetHigh());
    // The order follows the direction of the change: with a range of 100 to 200, a rise reads 100
    // - 200 and, with highFirst, a fall reads 200 - 100.
    return " (" + (highFirst ? high : low) + " - " + (highFirst ? low : high) + ")";
}

// The part of the caption the analysis's parameters give; some types show
// it only when asked, others always.
CString ParameterSuffix(int type, unsigned flags, const CAnalysisParameters* parameters, bool withParameters,
                        const CUnitsFormatter& formatter)
{
    if (parameters == nullptr)
        return CString();
    // Each case casts to the parameter class it expects. When the type number and the object do
    // not belong together the cast gives null and the suffix stays empty, so nothing is read
    // through the wrong class.
    switch (type) {
    case 3:
        // Only the first level is shown, even when the parameters hold several.
        if (const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(parameters);
            withParameters && levels != nullptr && levels->GetLevelCount() > 0)
            return " (" + Temperature(formatter, levels->GetLevel(0)) + ")";
        return CString();
    case 4:
        // Flags 0x8 and 0x40 turn the range round so that the high end is printed first.
        if (const auto* riseFall = dynamic_cast<const CRiseFallAnalysisParameters*>(parameters);
            withParameters && riseFall != nullptr)
            return FirstRangeSuffix(formatter, *riseFall, Has(flags, 0x8) || Has(flags, 0x40));
        return CString();
    // This type does not look at withParameters: its level is part of the caption even when the
    // caller asks for none.
    case 5: {
        // The level a mean slope or a slope above a level is measured to.
        const unsigned flag = SlopeFlag(flags);
        const auto* slope = dynamic_cast<const CSlopeAnalysisParameters*>(parameters);
        if (slope == nullptr || (flag != 0x10 && flag != 0x20))
            return CString();
        // Only 0x10 and 0x20 get this far, so the choice between the threshold and the reference
        // temperature is complete.
        const double level = flag == 0x10 ? slope->GetThresholdTemperature() : slope->GetReferenceTemperature();
        return " (" + Temperature(formatter, level) + ")";
    }
    case 7: {
        const auto* cure = dynamic_cast<const CVantrelValueAnalysisParameters*>(parameters);
        // Only the first cure schedule is described. The null result covers three cases at once:
        // no parameters wanted, another parameter class and an empty schedule list.
        const CCureSchedule* schedule =
            withParameters && cure != nullptr && cure->GetCureScheduleCount() > 0 ? cure->GetCureSchedule(0) : nullptr;
        if (schedule == nullptr)
            return CString();
        auto time = [&formatter](const CMilliseconds& t) { return Str(formatter.FormatTime(t.GetMilliseconds())); };
        // No space or bracket is added here, unlike in the other cases, so the loaded text has to
        // bring its own separation from the caption.
        return FillPlaceholders(Text(IDS_CURE_POINTS),
                                {Temperature(formatter, schedule->GetTemperature1().GetCelsius()),
                                 time(schedule->GetTime1()),
                                 Temperature(formatter, schedule->GetTemperature2().GetCelsius()),
                                 time(schedule->GetTime2()),
                                 Temperature(formatter, schedule->GetTemperature3().GetCelsius()),
                                 time(schedule->GetTime3())});
    }
    case 9: {
        const auto* band = dynamic_cast<const CQIAnalysisParameters*>(parameters);
        if (!withParameters || band == nullptr)
            return CString();
        // The two parameters are distances from the inversion, not temperatures on the scale: with
        // 10 and 15 the band runs from 563 to 588.
        double lower = kQuartzInversion - band->GetLowTemperature().GetCelsius();
        double upper = kQuartzInversion + band->GetHighTemperature().GetCelsius();
        // After the swap the names no longer say which end is which, only which is printed first.
        // With 0x2 alone the band above reads from 588 down to 563; when 0x1 is set as well, the
        // rising order stays.
        if (Has(flags, 0x2) && !Has(flags, 0x1))
            std::swap(lower, upper);
        // Only the second end carries the unit.
        return " (" + Str(formatter.FormatTemperature(lower)) + " " + Text(IDS_BAND_TO) + " "
               + Temperature(formatter, upper) + ")";
    }
    case 10: {
        const auto* f0 = dynamic_cast<const CF0AnalysisParameters*>(parameters);
        if (!withParameters || f0 == nullptr || f0->GetLethalityParametersCount() == 0)
            return CString();
        // A selected index outside the list falls back to set 0, for example index 3 with three
        // sets. The count test above guarantees that set 0 exists.
        const int set = f0->GetSelectedSet() >= 0 && f0->GetSelectedSet() < f0->GetLethalityParametersCount()
                            ? f0->GetSelectedSet()
                            : 0;
        // The z value is an interval, so it goes through the difference formatting: 10 degrees C
        // is an interval of 18 degrees F, while as a temperature it would read 50.
        const CString z =
            Str(formatter.FormatTemperatureDifference(f0->GetZValue(set).GetCelsius(), false, false, true, 2)
                + formatter.GetTemperatureUnitText());
        // The text carries its own brackets.
        return " " + FillPlaceholders(Text(IDS_LETHALITY_SETTINGS),
                                      {Temperature(formatter, f0->GetReferenceTemperature(set).GetCelsius()), z});
    }
    case 23:
        // The test is on the flag that chose the caption, not on the bit alone. Flags 0xC are
        // captioned by 0x4, so no range is added although 0x8 is set.
        if (const auto* wave = dynamic_cast<const CWaveSolderAnalysisParameters*>(parameters);
            withParameters && wave != nullptr && WaveSolderFlag(flags) == 0x8)
            return FirstRangeSuffix(formatter, wave->m_rise, false);
        return CString();
    default:
        // Type 28's band has no parameters of its own in the run model yet.
        return CString();
    }
}

CString ZoneRangeSuffix(const CAnalysisParameters* parameters)
{
    // Other calculation types are not tied to a zone range and add nothing.
    if (parameters == nullptr || parameters->GetZoneCalculation().GetCalculationType() != 2)
        return CString();
    int first = 0, last = 0;
    parameters->GetZoneCalculation().GetRange(first, last, 0);
    const CString prefix = Text(IDS_PROBE_PREFIX);
    CString text;
    // Zones are counted from 0 in the model and from 1 on screen: a range of 1 to 3 prints the
    // numbers 2 and 4, a range of 1 to 1 only the 2. The casts are needed because Format takes
    // variable arguments; the temporary text lives until the call has ended.
    text.Format(" (%s %s%d", static_cast<const char*>(Text(IDS_ZONE)), static_cast<const char*>(prefix), first + 1);
    if (last > first) {
        CString end;
        end.Format("-%s%d", static_cast<const char*>(prefix), last + 1);
        text += end;
    }
    return text + ")";
}

// The analysis type and value flags of trended value index; false without
// parameters or analysis.
bool TrendedValue(const CTrendAnalysis* trend, int index, int& type, unsigned& flags)
{
    const CTrendAnalysisParameters* parameters = trend != nullptr ? trend->GetParameters(index) : nullptr;
    const CAnalysis* analysis = parameters != nullptr ? parameters->GetAnalysis() : nullptr;
    if (analysis == nullptr)
        return false;
    // The outputs are written only on success; on false the caller's values stay as they were.
    type = analysis->GetType();
    flags = parameters->GetValueFlags();
    return true;
}

} // namespace trend_value_texts

int GetAnalysisFontHeight()
{
    const CString text = kalvix::ui::LoadKitString(trend_value_texts::IDS_FONT_HEIGHT);
    // Text without leading digits converts to 0, which lies below the lower limit and so ends at
    // 10, while "12 pt" would still give 12.
    const int height = std::atoi(static_cast<const char*>(text));
    return height < 5 || height > 22 ? 10 : height;
}

// Temperatures on the scale are kept apart from differences because a change between degrees C and
// F shifts the first by an offset but only scales the second.
int IsTrendTemperatureValue(int type, unsigned flags)
{
    using trend_value_texts::Has;
    return (type == 2 && (Has(flags, 0x1) || Has(flags, 0x2))) || (type == 23 && (Has(flags, 0x2) || Has(flags, 0x10)))
               ? 1
               : 0;
}

// Types 6 and 17 count as differences whatever their flags; the other types need a particular bit.
int IsTrendTemperatureDifferenceValue(int type, unsigned flags)
{
    using trend_value_texts::Has;
    return (type == 2 && Has(flags, 0x40)) || type == 6 || type == 17 || (type == 18 && Has(flags, 0x1))
                   || (type == 23 && Has(flags, 0x4))
                   || (type == 27 && Has(flags, 0x1)) || (type == 28 && Has(flags, 0x10))
               ? 1
               : 0;
}

// Type 3 is a time whatever its flags. FormatTrendValue treats values accepted here as
// milliseconds.
int IsTrendTimeValue(int type, unsigned flags)
{
    using trend_value_texts::Has;
    return type == 3 || (type == 4 && (Has(flags, 0x4) || Has(flags, 0x8)))
                   || (type == 23 && (Has(flags, 0x8) || Has(flags, 0x20) || Has(flags, 0x40)))
               ? 1
               : 0;
}

// Type 5 is a rate whatever its flags. Type 4 is shared with IsTrendTimeValue, and the flag
// decides between the two.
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

CString GetTrendValueQuantityText(const CTrendAnalysis* trend, const CUnitsFormatter* /*formatter*/, double /*value*/,
                                  int index, bool puForF0)
{
    using trend_value_texts::Has;
    using trend_value_texts::Text;
    int type = 0;
    unsigned flags = 0;
    if (!trend_value_texts::TrendedValue(trend, index, type, flags))
        return CString();
    // Naming is coarser than the predicates: type 2 with 0x40 and type 6 are differences by unit
    // but carry the same name as temperatures.
    if (type == 2 || type == 6 || (type == 23 && (Has(flags, 0x2) || Has(flags, 0x10))))
        return Text(33599);
    // Type 17 is left out although it is a difference, so that it reaches the switch below and
    // gets a name for each flag.
    if ((type == 18 && Has(flags, 0x1)) || (type == 23 && Has(flags, 0x4)) || (type == 27 && Has(flags, 0x1))
        || (type == 28 && Has(flags, 0x10)))
        return Text(24147);
    if (IsTrendTimeValue(type, flags))
        return Text(33958);
    if (IsTrendRateValue(type, flags))
        return Text(24051);
    switch (type) {
    case 7:
        return Text(33449);
    case 8:
        return Text(33461);
    case 10:
        return Has(flags, 0x1) ? Text(puForF0 ? 33721 : 33451) : CString();
    case 12:
        return Text(33481);
    case 17:
        return Has(flags, 0x1) ? Text(24104) : Has(flags, 0x2) ? Text(24105) : CString();
    // Flag 0x1 has already been answered above, which leaves the other two.
    case 18:
        return Has(flags, 0x2) ? Text(41419) : Has(flags, 0x4) ? Text(41420) : CString();
    case 23:
        return Has(flags, 0x100) ? Text(24052) : Has(flags, 0x80) ? Text(33452) : CString();
    default:
        return CString();
    }
}

CString BuildTrendValueCaption(const CTrendAnalysis* trend, const CUnitsFormatter* formatter, bool withParameters,
                               int index, bool puForF0)
{
    const CTrendAnalysisParameters* parameters = trend != nullptr ? trend->GetParameters(index) : nullptr;
    if (parameters == nullptr || formatter == nullptr)
        return CString();
    const CAnalysis* analysis = parameters->GetAnalysis();
    // Without an analysis the type is -1, which matches no built-in text; an own caption and the
    // zone range can still appear.
    const int type = analysis != nullptr ? analysis->GetType() : -1;
    const unsigned flags = parameters->GetValueFlags();
    // Both the switch and a non-negative id are needed; otherwise the built-in text is used.
    const bool own = parameters->m_bOwnCaption != 0 && parameters->m_nCaptionId >= 0;
    CString caption;
    if (own)
        caption = trend_value_texts::Text(static_cast<UINT>(parameters->m_nCaptionId));
    else if (const UINT id = trend_value_texts::BaseTextId(type, flags, puForF0))
        caption = trend_value_texts::Text(id);
    // An own caption still names the levels, range, schedule or band these
    // types were measured with; for the others it stands alone.
    if (!own || type == 3 || type == 4 || type == 7 || type == 9)
        caption += trend_value_texts::ParameterSuffix(type, flags, parameters->GetAnalysisParameters(), withParameters,
                                                      *formatter);
    // The zone range is added to own captions too and does not depend on withParameters.
    return caption + trend_value_texts::ZoneRangeSuffix(parameters->GetAnalysisParameters());
}

CString BuildTrendUnitSuffix(const CTrendAnalysis* trend, const CUnitsFormatter* formatter, bool newLine,
                             bool brackets, int index)
{
    using trend_value_texts::Has;
    using trend_value_texts::Str;
    int type = 0;
    unsigned flags = 0;
    if (formatter == nullptr || !trend_value_texts::TrendedValue(trend, index, type, flags))
        return CString();
    CString unit;
    // A difference has the same unit text as a temperature, so one branch serves both.
    if (IsTrendTemperatureValue(type, flags) || IsTrendTemperatureDifferenceValue(type, flags))
        unit = Str(formatter->GetTemperatureUnitText());
    else if (IsTrendTimeValue(type, flags))
        unit = Str(TimeUnitLabel(*formatter));
    else if (IsTrendRateValue(type, flags))
        unit = Str(formatter->GetSlopeDisplayUnitText());
    else if (type == 10 && Has(flags, 0x1))
        unit = Str(formatter->GetTimeUnitName(true, trend_value_texts::kF0TimeUnit, false));
    else if (type == 12)
        unit = Str(formatter->GetTemperatureTimeUnitText());
    else if (type == 23 && Has(flags, 0x100))
        unit = Str(formatter->GetLengthUnitText());
    else if (type == 23 && Has(flags, 0x80))
        unit = Str(formatter->GetSpeedUnitText());
    // Without a unit the separator is left out too, so a caller can append the result without
    // testing it.
    if (unit.IsEmpty())
        return CString();
    // With newLine and brackets, the unit "s" gives a line break followed by "(s)". The leading
    // CString makes the plus signs join strings; two bare literals could not be added.
    return CString(newLine ? "\n" : " ") + (brackets ? "(" : "") + unit + (brackets ? ")" : "");
}

CString TrendColumnHeading(const CTrendAnalysis* trend, int column, const CUnitsFormatter& formatter,
                           bool withUnit)
{
    using trend_value_texts::Str;
    const std::string unit = formatter.GetTemperatureUnitText();
    double celsius = 0.0;
    // A set-point column shows its unit even when withUnit is false; the argument only affects the
    // numbered headings below.
    if (trend != nullptr && trend->GetSetPointOfColumn(column, celsius))
        return Str(formatter.FormatTemperature(celsius) + (unit.empty() ? std::string() : " " + unit));
    CString heading;
    // Columns are counted from 0, so column 2 becomes "#3".
    heading.Format("#%d", column + 1);
    if (withUnit && !unit.empty())
        heading += Str(" (" + unit + ") ");
    return heading;
}

unsigned TrendColumnsTitleId(const CTrendAnalysis* trend)
{
    constexpr unsigned kProbe = 33605, kSetPoint = 40753;
    // A single set-point column is enough to choose the set-point title, while TrendColumnHeading
    // decides column by column.
    return trend != nullptr && !trend->GetSetPointColumns().empty() ? kSetPoint : kProbe;
}

CString FormatTrendNumber(double value, const CUnitsFormatter* formatter, int decimals)
{
    if (formatter == nullptr)
        return CString();
    // The marker is an ordinary large number to Format, so it has to be caught before the digits
    // are written.
    if (value >= kUnsetInvalid)
        return CString(formatter->GetInvalidValueText().c_str());
    CString text;
    text.Format("%.*f", decimals, value);
    return text;
}

CString FormatTrendValue(int type, unsigned flags, double value, const CUnitsFormatter* formatter, bool spread)
{
    using trend_value_texts::Str;
    if (formatter == nullptr)
        return CString();
    const bool temperature = IsTrendTemperatureValue(type, flags) != 0;
    const bool difference = IsTrendTemperatureDifferenceValue(type, flags) != 0;
    // The spread of a temperature is an interval, so this test comes before the plain temperature
    // case: a deviation of 5 degrees C is 9 degrees F, not 41.
    if (spread && (temperature || difference))
        return Str(formatter->FormatTemperatureDifference(value, false, false, true, 2));
    if (!spread && temperature)
        return Str(formatter->FormatTemperature(value));
    // A time is rounded to whole milliseconds for FormatTime, so 1499.6 is passed as 1500. A
    // spread is given in seconds instead, so 1530 becomes "1.53".
    if (IsTrendTimeValue(type, flags))
        return spread ? FormatTrendNumber(value / 1000.0, formatter, 2)
                      : Str(formatter->FormatTime(static_cast<std::int64_t>(std::llround(value))));
    // A rate has no zero offset to remove, so values and spreads share one format.
    if (IsTrendRateValue(type, flags))
        return Str(formatter->FormatSlope(value));
    if (difference)
        return Str(formatter->FormatTemperatureDifference(value));
    switch (type) {
    case 7:
    // Single values are shown as whole numbers, spreads with two decimals, so that a small
    // deviation does not vanish into 0.
    case 8:
        return FormatTrendNumber(value, formatter, spread ? 2 : 0);
    case 18:
        // The overall Ppk reads with two decimals, a class as its number.
        return FormatTrendNumber(value, formatter, trend_value_texts::Has(flags, 0x4) && !spread ? 0 : 2);
    case 10: {
        // The raw value is in milliseconds: 90000 gives 1.5 minutes and prints as "1.50". A
        // negative result or one above the limit is replaced by the invalid-value text.
        const double minutes = value / 60000.0;
        if (minutes < 0.0 || minutes > trend_value_texts::kLargestF0Minutes)
            return Str(formatter->GetInvalidValueText());
        return FormatTrendNumber(minutes, formatter, 2);
    }
    case 12:
        return Str(formatter->FormatTemperatureTime(value));
    // The other flags known to WaveSolderFlag were answered by the predicates above, which leaves
    // length and speed here.
    case 23:
        if (trend_value_texts::Has(flags, 0x100))
            return Str(formatter->FormatLength(value, false, 0, spread ? 2 : -1));
        if (trend_value_texts::Has(flags, 0x80))
            return Str(formatter->FormatSpeed(value, spread ? 2 : -1));
        return CString();
    default:
        return CString();
    }
}
