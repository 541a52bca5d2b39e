#include "kalvix/app/limit_changes.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

namespace {

std::string LimitText(const CAlarmParameters& alarm, const CUnitsFormatter& units)
{
    if (alarm.IsTimeKind())
        return units.FormatTime(alarm.GetTimeValue());
    return units.FormatValue(alarm.GetDoubleValue(), 1);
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
                lines.push_back(Text(kLimitRemoved, {name, LimitText(*alarm, units)}));
            else if (!SameLimit(*alarm, *kept))
                lines.push_back(Text(kLimitMoved, {name, LimitText(*alarm, units), LimitText(*kept, units)}));
        }
    }
    return lines;
}
