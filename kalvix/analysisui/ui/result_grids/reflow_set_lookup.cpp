/*
 * Serves the reflow grids from constant tables and stateless functions. A heading takes two steps:
 * a text id comes from the item or zone table, then the matching format function loads that text
 * and fills in units and recipe levels. The same item number must go into both steps, since it
 * selects the table row as well as the arguments. Analyses are found by their position in the
 * results set, so the set's order matters. The alarm checks combine what the parameters have
 * enabled with the flags the result carries.
 */
#include "kalvix/analysisui/ui/result_grids/reflow_set_lookup.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/result.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/recipes/reflow_recipe.h"

#include <algorithm>

namespace {

// Whole-profile and zone slope analyses share type 5; this exact name is what tells them apart in
// FindReflowSetAnalysis.
constexpr const char* kReflowSlopeName = "REFLOW_SLOPE_ANALYSIS";
constexpr unsigned kReflowZoneTitleText = 33725;
// The row position is the item number that the switch in FormatReflowItemHeading tests, so moving
// or inserting a row means renumbering its cases. Item 10 has a null width sample, which users of
// the sample must allow for.
constexpr SReflowItem kReflowItems[kReflowSetItems] = {
    {CReflowAnalysisDisplayOptions::kShowMaxPositiveSlope, 33877, 33870, "-100000.00"},
    {CReflowAnalysisDisplayOptions::kShowMaxPositiveSlopeTime, 33878, 33871, "1000000.00"},
    {CReflowAnalysisDisplayOptions::kShowPositiveSlopeAboveThreshold, 24212, 24213, "-100000.00"},
    {CReflowAnalysisDisplayOptions::kShowRiseTime, 33872, 33874, "1000000.00"},
    {CReflowAnalysisDisplayOptions::kShowRiseTimeToPeak, 24198, 24199, "1000000.00"},
    {CReflowAnalysisDisplayOptions::kShowMeanSlopeToPeak, 33589, 33590, "-100000.00"},
    {CReflowAnalysisDisplayOptions::kShowMeanSlopeThresholdToPeak, 24208, 24209, "-100000.00"},
    {CReflowAnalysisDisplayOptions::kShowTimeAboveLiquidus, 33824, 33734, "1000000.00"},
    {CReflowAnalysisDisplayOptions::kShowPeakDifference, 33826, 33735, " 2000.0"},
    {CReflowAnalysisDisplayOptions::kShowTimeAbovePeakMinusOffset, 24201, 24200, " 2000.0"},
    {CReflowAnalysisDisplayOptions::kShowDeltaT, 33866, 33869, nullptr},
    {CReflowAnalysisDisplayOptions::kShowMaxNegativeSlope, 33880, 33873, "-100000.00"},
};
// Indexed by zone value, then 0 for probes in rows and 1 for probes in columns.
constexpr unsigned kReflowZoneHeadings[kReflowZoneValues][2] = {
    {33818, 33730}, {33820, 33731}, {33822, 33732}};
constexpr const char* kReflowZoneSamples[kReflowZoneValues] = {"-100000.00", "-100000.00",
                                                                                       " 2000.0"};

// Dereferences the parameters unchecked, so callers test for null first. A disabled alarm of the
// type does not count.
bool HasEnabledAlarmOfType(const CAnalysisParameters* parameters, int type)
{
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i)
        if (const CAlarmParameters* alarm = parameters->GetAlarmParameters(i);
            alarm != nullptr && alarm->IsEnabled() && alarm->GetAlarmType() == type)
            return true;
    return false;
}

} // namespace

const SReflowItem& ReflowItem(int item)
{
    // Out-of-range numbers give the nearest row: -1 yields item 0, 12 yields item 11.
    return kReflowItems[std::clamp(item, 0, kReflowSetItems - 1)];
}

unsigned ReflowZoneHeadingId(int value, bool probesInRows)
{
    return kReflowZoneHeadings[std::clamp(value, 0, kReflowZoneValues - 1)][probesInRows ? 0 : 1];
}

const char* ReflowZoneSample(int value)
{
    return kReflowZoneSamples[std::clamp(value, 0, kReflowZoneValues - 1)];
}

CString FormatReflowItemHeading(int item, unsigned textId, const CUnitsFormatter& units, const CReflowRecipe& recipe)
{
    const CString temperature(units.GetTemperatureUnitText().c_str());
    const CString time(TimeUnitLabel(units).c_str());
    const CString slope(units.GetSlopeUnitText().c_str());
    // Some texts take the slope unit as this one joined argument, others as temperature and slope
    // separately (the default case below).
    const CString rate = temperature + "/" + slope;
    auto t = [&](const CDegreesC& value) { return CString(units.FormatDegreesC(value.GetCelsius()).c_str()); };
    const CString text = CAnalysisGrid::LoadText(textId);
    auto fill = [&text](std::initializer_list<CString> arguments) {
        return CAnalysisGrid::FillArguments(text, arguments);
    };
    // The item number is not clamped here: items 0, 5 and 11, and any number outside the table,
    // reach the default.
    switch (item) {
    case 1: return fill({time});
    case 2: {
        // The steepest rise is taken from where the trace reaches the
        // slope parameters' second level; the heading names that level.
        double level = 0.0;
        // Without slope parameters of this class the cast gives null and the heading shows the
        // level 0 °C, in the display unit.
        if (const auto* slopeParameters =
                dynamic_cast<const CSlopeAnalysisParameters*>(recipe.FindAnalysisParameters(5, 0)))
            level = slopeParameters->GetReferenceTemperature();
        return fill({CString(units.FormatDegreesC(level).c_str()) + temperature, rate});
    }
    case 3: return fill({t(recipe.GetLimitTemperature2()), t(recipe.GetLimitTemperature3()), temperature, time});
    case 4: return fill({t(recipe.GetLimitTemperature4()) + temperature, time});
    case 6: return fill({t(recipe.GetReflowTemperature()) + temperature, rate});
    case 7: return fill({t(recipe.GetReflowTemperature()), temperature, time});
    case 8:
    case 10: return fill({temperature});
    case 9:
        // This is an offset, not a level, so it is formatted as a difference instead of through t:
        // 10 °C as a difference is 18 °F, as a level 50 °F.
        return fill({CString(units.FormatTemperatureDifference(recipe.GetLimitTemperature5().GetCelsius()).c_str()),
                     temperature, time});
    default: return fill({temperature, slope});
    }
}

CString FormatReflowZoneHeading(int value, unsigned textId, const CUnitsFormatter& units)
{
    const CString temperature(units.GetTemperatureUnitText().c_str());
    const CString text = CAnalysisGrid::LoadText(textId);
    // Value 2 is a plain temperature; the other values are slopes and need the slope unit too.
    if (value == 2)
        return CAnalysisGrid::FillArguments(text, {temperature});
    return CAnalysisGrid::FillArguments(text, {temperature, CString(units.GetSlopeUnitText().c_str())});
}

CString ReflowProfileZoneTitle(const CProfileZone* zone, int zoneNumber)
{
    if (zone != nullptr && !zone->GetName().IsEmpty())
        return zone->GetName();
    CString number;
    number.Format("%d", zoneNumber);
    CString text = CAnalysisGrid::LoadText(kReflowZoneTitleText);
    // The number is put in by replacement, so the loaded text is never used as a format string.
    text.Replace("%d", number.GetString());
    return text;
}

// Zones are numbered by the type 15 analyses, each opening its zone. In a set with types 5 (the
// named one), 15, 5, 15, 5, asking for type 5 in zone 1 returns the last entry, and zone -1 the
// first. If a zone has no analysis of the type the result is null, not a neighbour's.
CAnalysis* FindReflowSetAnalysis(const CResultsSet* set, int type, int zoneIndex)
{
    if (set == nullptr)
        return nullptr;
    int entryExits = -1;
    for (int i = 0; i < set->GetAnalysisCount(); ++i) {
        CAnalysis* analysis = set->GetAnalysis(i);
        if (analysis == nullptr)
            continue;
        // Counted before the type filter, so that a search for type 5 also notices the zone starts
        // it passes. Starting at -1 makes the first one zone 0.
        if (analysis->GetType() == 15)
            ++entryExits;
        if (analysis->GetType() != type)
            continue;
        // Types other than 5 and 15 ignore the zone index; the first match is returned.
        if (type != 5 && type != 15)
            return analysis;
        if (zoneIndex < 0) {
            if (type == 5 && analysis->GetName() == kReflowSlopeName)
                return analysis;
            if (type == 15)
                return analysis;
        } else if (entryExits == zoneIndex && (type == 15 || analysis->GetName() != kReflowSlopeName)) {
            return analysis;
        }
    }
    return nullptr;
}

bool IsMaximumResultInAlarm(const CResult* result, const CAnalysisParameters* parameters, unsigned analysisFlags)
{
    if (result == nullptr || parameters == nullptr || !parameters->HasEnabledAlarm() || !(analysisFlags & 1))
        return false;
    // Each flag counts only together with its own enabled alarm: a result flagged 256 while just a
    // type 1 alarm is enabled is not marked.
    return (HasEnabledAlarmOfType(parameters, 1) && result->AreAlarmFlagsSet(1)) ||
           (HasEnabledAlarmOfType(parameters, 256) && result->AreAlarmFlagsSet(256));
}

// Unlike the maximum check, this one does not depend on the analysis flags, and its second alarm
// is type 2, so flag 256 has no effect here.
bool IsTimeResultInAlarm(const CResult* result, const CAnalysisParameters* parameters)
{
    if (result == nullptr || parameters == nullptr || !parameters->HasEnabledAlarm())
        return false;
    return (HasEnabledAlarmOfType(parameters, 1) && result->AreAlarmFlagsSet(1)) ||
           (HasEnabledAlarmOfType(parameters, 2) && result->AreAlarmFlagsSet(2));
}
