#include "kalvix/app/limit_changes.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace {

// What a limit of an analysis kind measures: a temperature, a difference of
// temperatures, a slope, an area, or a plain value.
enum class ELimitKind { Value, Temperature, Difference, Slope, Area };

ELimitKind KindOfLimit(int analysisType, int alarmId)
{
    switch (analysisType) {
    case CMaximumMinimumAnalysisParameters::kTypeCode:
        switch (alarmId) {
        case CMaximumMinimumAnalysisParameters::alarmMaximumAbove:
        case CMaximumMinimumAnalysisParameters::alarmMinimumBelow:
        case CMaximumMinimumAnalysisParameters::alarmMaximumBelow:
        case CMaximumMinimumAnalysisParameters::alarmMeanAbove:
        case CMaximumMinimumAnalysisParameters::alarmMeanBelow:
            return ELimitKind::Temperature;
        default:
            return ELimitKind::Difference;
        }
    case CPeakDifferenceAnalysisParameters::kTypeCode:
        return ELimitKind::Difference;
    case CSlopeAnalysisParameters::kTypeCode:
        return ELimitKind::Slope;
    case CAreaUnderCurveAnalysisParameters::kTypeCode:
        return ELimitKind::Area;
    default:
        return ELimitKind::Value;
    }
}

// The limit in the session's units, with its unit where it has one
// ("392.0 °F" for 200 °C in a Fahrenheit session).
std::string LimitText(int analysisType, const CAlarmParameters& alarm, const CUnitsFormatter& units)
{
    if (alarm.IsTimeKind())
        return units.FormatTime(alarm.GetTimeValue());
    const double value = alarm.GetDoubleValue();
    switch (KindOfLimit(analysisType, alarm.GetAlarmId())) {
    case ELimitKind::Temperature:
        return units.FormatTemperature(value) + " " + units.GetTemperatureUnitText();
    case ELimitKind::Difference:
        return units.FormatTemperatureDifference(value) + " " + units.GetTemperatureUnitText();
    case ELimitKind::Slope:
        return units.FormatSlope(value) + " " + units.GetSlopeDisplayUnitText();
    case ELimitKind::Area:
        return units.FormatTemperatureTime(value) + " " + units.GetTemperatureTimeUnitText();
    case ELimitKind::Value:
        break;
    }
    return units.FormatValue(value, 1);
}

bool SameLimit(const CAlarmParameters& a, const CAlarmParameters& b)
{
    return a.IsTimeKind() ? a.GetTimeValue() == b.GetTimeValue() : a.GetDoubleValue() == b.GetDoubleValue();
}

// The active alarm of the parameters with that id and zone.
const CAlarmParameters* FindActive(const CAnalysisParameters* parameters, const CAlarmParameters& like)
{
    for (int i = 0; parameters != nullptr && i < parameters->GetAlarmParametersCount(); ++i)
        if (const CAlarmParameters* alarm = parameters->GetAlarmParameters(i);
            alarm != nullptr && alarm->IsActive() && alarm->GetAlarmId() == like.GetAlarmId() &&
            alarm->GetZone() == like.GetZone())
            return alarm;
    return nullptr;
}

// The texts of the question, from the language pack.
constexpr unsigned kAnalysisOfType = 45893;
constexpr unsigned kLimitRemoved = 45894;
constexpr unsigned kLimitMoved = 45895;

std::string Text(unsigned id, const std::vector<std::string>& arguments)
{
    return ExpandAuditTrailText(LoadStringText(id), arguments);
}

} // namespace

std::vector<std::string> DescribeLimitChanges(const CVekfile& run, const CRecipe* before, const CRecipe* after,
                                              const CUnitsFormatter& units)
{
    std::vector<std::string> lines;
    for (int p = 0; before != nullptr && p < before->GetAnalysisParametersCount(); ++p) {
        const CAnalysisParameters* old = before->GetAnalysisParameters(p);
        if (old == nullptr)
            continue;
        const CAnalysisParameters* now =
            after != nullptr ? after->FindAnalysisParameters(old->GetType(), old->GetInstance()) : nullptr;
        const CAnalysis* analysis = run.FindAnalysis(old->GetType(), 0, old->GetInstance());
        std::string name = analysis != nullptr ? std::string(analysis->GetName().GetString()) : std::string();
        if (name.empty())
            name = Text(kAnalysisOfType, {std::to_string(old->GetType())});
        for (int i = 0; i < old->GetAlarmParametersCount(); ++i) {
            const CAlarmParameters* alarm = old->GetAlarmParameters(i);
            if (alarm == nullptr || !alarm->IsActive())
                continue;
            const CAlarmParameters* kept = FindActive(now, *alarm);
            if (kept == nullptr)
                lines.push_back(Text(kLimitRemoved, {name, LimitText(old->GetType(), *alarm, units)}));
            else if (!SameLimit(*alarm, *kept))
                lines.push_back(Text(kLimitMoved, {name, LimitText(old->GetType(), *alarm, units),
                                                  LimitText(old->GetType(), *kept, units)}));
        }
    }
    return lines;
}
