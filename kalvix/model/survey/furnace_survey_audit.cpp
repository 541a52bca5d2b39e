#include "kalvix/model/survey/furnace_survey_audit.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace furnace_survey_audit {
namespace {

constexpr unsigned kStabilisedByTime = 45872;
constexpr unsigned kStabilisedByTemperature = 45873;
constexpr unsigned kSetPointCriteria = 45874;
constexpr unsigned kMinimumTime = 45870;
constexpr unsigned kMinimumTimeNotChecked = 45871;
constexpr unsigned kFromTo = 45878;
constexpr unsigned kMinimumTimeChange = 45879;
constexpr unsigned kStabilisationChange = 45880;
constexpr unsigned kWindowChange = 45881;
constexpr unsigned kSetPointsChange = 45882;
constexpr unsigned kRenumbered = 45883;
constexpr unsigned kNothingChanged = 45885;
constexpr unsigned kSetPointWindow = 45891;
constexpr unsigned kNoneRenumbered = 45892;
// An extra holding a temperature in °C, shown in the user's unit.
constexpr int kTemperatureExtra = 5;

// The text of the string, its places filled in order ("%1", "%2", ...); the
// English text where the string table has none.
std::string Filled(unsigned id, const char* english, std::initializer_list<std::string> values)
{
    std::string text = LoadStringText(id);
    if (text.empty())
        text = english;
    int n = 1;
    for (const std::string& value : values) {
        const std::string place = "%" + std::to_string(n++);
        for (std::size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + value.size()))
            text.replace(at, place.size(), value);
    }
    return text;
}

std::string TimeText(const CMilliseconds& t, const CUnitsFormatter* units)
{
    if (units != nullptr)
        return FormatTimeWithUnit(*units, t.GetMilliseconds());
    char text[64];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(t.GetMilliseconds()) / 1000.0);
    return text;
}

std::string TemperatureText(double celsius, const CUnitsFormatter* units)
{
    if (units != nullptr)
        return units->FormatDegreesC(celsius) + " " + units->GetTemperatureUnitText();
    char text[64];
    std::snprintf(text, sizeof text, "%.1f \xB0""C", celsius);
    return text;
}

std::string DifferenceText(double celsius, const CUnitsFormatter* units)
{
    if (units != nullptr)
        return units->FormatTemperatureDifference(celsius) + " " + units->GetTemperatureUnitText();
    char text[64];
    std::snprintf(text, sizeof text, "%.1f \xB0""C", celsius);
    return text;
}

std::string SetPointText(const CFurnaceSurveyAnalysisSetPoint& point, const CUnitsFormatter* units)
{
    return TemperatureText(point.GetSetPointTemperature().GetCelsius(), units) + " " +
           DifferenceText(point.GetLowerTolerance().GetCelsius(), units) + "/+" +
           DifferenceText(point.GetUpperTolerance().GetCelsius(), units);
}

std::string SetPointsText(const CFurnaceSurveyAnalysisParameters& parameters, const CUnitsFormatter* units)
{
    std::string text;
    for (int i = 0; i < parameters.GetSetPointCount(); ++i)
        if (const CFurnaceSurveyAnalysisSetPoint* point = parameters.GetSetPoint(i))
            text += (text.empty() ? "" : ", ") + SetPointText(*point, units);
    return text;
}

bool SameWindow(const CFurnaceSurveyAnalysisSetPoint& a, const CFurnaceSurveyAnalysisSetPoint& b)
{
    return a.GetStartTime().GetMilliseconds() == b.GetStartTime().GetMilliseconds() &&
           a.GetEndTime().GetMilliseconds() == b.GetEndTime().GetMilliseconds();
}

int Record(CVekfile& run, int code, std::initializer_list<CAuditTrailExtra*> made)
{
    std::vector<CAuditTrailExtra> extras;
    for (CAuditTrailExtra* extra : made) {
        std::unique_ptr<CAuditTrailExtra> owned(extra);
        extras.push_back(*owned);
    }
    return run.AddAuditTrailEntry(code, CVekfile::GetUserName(), COleDateTime::GetCurrentTime(), &extras);
}

} // namespace
} // namespace furnace_survey_audit

std::string SurveyWindowText(const CMilliseconds& start, const CMilliseconds& end, const CUnitsFormatter* units)
{
    using namespace furnace_survey_audit;
    return Filled(kFromTo, "%1 \x96 %2", {TimeText(start, units), TimeText(end, units)});
}

std::string SurveyMinimumTimeText(const CFurnaceSurveyAnalysisParameters& parameters, const CUnitsFormatter* units)
{
    using namespace furnace_survey_audit;
    if (!parameters.IsCheckEnabled(CFurnaceSurveyAnalysisParameters::kCheckSurveyTime))
        return Filled(kMinimumTimeNotChecked, "Minimum survey time: not checked", {});
    return Filled(kMinimumTime, "Minimum survey time %1", {TimeText(parameters.GetMinimumSurveyTime(), units)});
}

std::string SurveyStabilisationText(const CFurnaceSurveyAnalysisParameters& parameters, int setPoint,
                                    const CUnitsFormatter* units)
{
    using namespace furnace_survey_audit;
    if (parameters.m_nStabiliseByTime != 0)
        return Filled(kStabilisedByTime, "Stabilised by time: every probe within the tolerance for %1",
                      {TimeText(parameters.GetStabilizeByTimeTime(), units)});
    int count = 0;
    CDegreesC band;
    CMilliseconds hold;
    parameters.GetStabilisationCriteria(count, band, hold, setPoint);
    const std::string rule =
        Filled(kStabilisedByTemperature,
               "Stabilised by temperature (a rate-of-change rule): %1 probes within the tolerance, the readings of "
               "each within \xB1%2 of their middle for %3",
               {std::to_string(count), DifferenceText(band.GetCelsius(), units), TimeText(hold, units)});
    if (parameters.m_nAdvancedStabilisation == 0 || setPoint < 0)
        return rule;
    return Filled(kSetPointCriteria, "Set point %1: %2", {std::to_string(setPoint + 1), rule});
}

int RecordSurveyWindowChange(CVekfile& run, int index, const CFurnaceSurveyAnalysisSetPoint& point,
                             const CMilliseconds& fromStart, const CMilliseconds& fromEnd, const CMilliseconds& toStart,
                             const CMilliseconds& toEnd, const CUnitsFormatter* units)
{
    using namespace furnace_survey_audit;
    if (fromStart.GetMilliseconds() == toStart.GetMilliseconds() && fromEnd.GetMilliseconds() == toEnd.GetMilliseconds())
        return -1;
    return Record(run, CAuditTrailEntry::eventSurveyWindowChanged,
                  {CAuditTrailExtra::MakeInteger(index + 1),
                   CAuditTrailExtra::MakeNumber(kTemperatureExtra,
                                                point.GetSetPointTemperature().GetCelsius()),
                   CAuditTrailExtra::MakeText(SurveyWindowText(fromStart, fromEnd, units).c_str()),
                   CAuditTrailExtra::MakeText(SurveyWindowText(toStart, toEnd, units).c_str())});
}

int RecordSurveySetPointDeleted(CVekfile& run, const CFurnaceSurveyAnalysisParameters& before, int index,
                                const CUnitsFormatter* units)
{
    using namespace furnace_survey_audit;
    const CFurnaceSurveyAnalysisSetPoint* gone = before.GetSetPoint(index);
    if (gone == nullptr)
        return -1;
    std::string renumbered;
    for (int i = index + 1; i < before.GetSetPointCount(); ++i)
        if (const CFurnaceSurveyAnalysisSetPoint* point = before.GetSetPoint(i))
            renumbered += (renumbered.empty() ? "" : ", ") +
                          Filled(kRenumbered, "%1 (%2) is now %3",
                                 {std::to_string(i + 1), TemperatureText(point->GetSetPointTemperature().GetCelsius(), units),
                                  std::to_string(i)});
    // The last set point leaves none to renumber.
    if (renumbered.empty())
        renumbered = Filled(kNoneRenumbered, "none", {});
    return Record(run, CAuditTrailEntry::eventSurveySetPointDeleted,
                  {CAuditTrailExtra::MakeInteger(index + 1),
                   CAuditTrailExtra::MakeNumber(kTemperatureExtra,
                                                gone->GetSetPointTemperature().GetCelsius()),
                   CAuditTrailExtra::MakeText(SurveyWindowText(gone->GetStartTime(), gone->GetEndTime(), units).c_str()),
                   CAuditTrailExtra::MakeText(renumbered.c_str())});
}

int RecordSurveyProbeFailed(CVekfile& run, int probeNumber, const CMilliseconds& failedAt,
                            const CUnitsFormatter* units)
{
    using namespace furnace_survey_audit;
    const CString time(TimeText(failedAt, units).c_str());
    if (const CAuditTrail* trail = run.GetAuditTrail())
        for (int i = 0; i < trail->GetCount(); ++i) {
            const CAuditTrailEntry* entry = trail->GetEntry(i);
            const std::vector<CAuditTrailExtra>& extras = entry->GetExtras();
            if (entry->GetEventCode() == CAuditTrailEntry::eventSurveyProbeFailed && extras.size() == 2 &&
                extras[0].GetInteger() == probeNumber && extras[1].GetText() == time)
                return -1;
        }
    return Record(run, CAuditTrailEntry::eventSurveyProbeFailed,
                  {CAuditTrailExtra::MakeInteger(probeNumber), CAuditTrailExtra::MakeText(time)});
}

namespace furnace_survey_audit {
namespace {

// What differs between the two settings, the changes joined by "; "; empty
// when nothing does.
std::string ChangesText(const CFurnaceSurveyAnalysisParameters* before, const CFurnaceSurveyAnalysisParameters& after,
                        const CUnitsFormatter* units)
{
    std::vector<std::string> changes;
    const std::string minimumBefore = SurveyMinimumTimeText(*before, units);
    const std::string minimumAfter = SurveyMinimumTimeText(after, units);
    if (minimumBefore != minimumAfter)
        changes.push_back(Filled(kMinimumTimeChange, "%1, now %2", {minimumBefore, minimumAfter}));
    const std::string ruleBefore = SurveyStabilisationText(*before, -1, units);
    const std::string ruleAfter = SurveyStabilisationText(after, -1, units);
    if (ruleBefore != ruleAfter)
        changes.push_back(Filled(kStabilisationChange, "%1, now %2", {ruleBefore, ruleAfter}));
    const std::string pointsBefore = SetPointsText(*before, units);
    const std::string pointsAfter = SetPointsText(after, units);
    if (pointsBefore != pointsAfter)
        changes.push_back(Filled(kSetPointsChange, "set points %1, now %2", {pointsBefore, pointsAfter}));
    for (int i = 0; i < after.GetSetPointCount() && i < before->GetSetPointCount(); ++i) {
        const CFurnaceSurveyAnalysisSetPoint* was = before->GetSetPoint(i);
        const CFurnaceSurveyAnalysisSetPoint* now = after.GetSetPoint(i);
        if (was == nullptr || now == nullptr || SameWindow(*was, *now))
            continue;
        changes.push_back(Filled(kWindowChange, "set point %1 (%2): window %3, now %4",
                                 {std::to_string(i + 1),
                                  TemperatureText(now->GetSetPointTemperature().GetCelsius(), units),
                                  SurveyWindowText(was->GetStartTime(), was->GetEndTime(), units),
                                  SurveyWindowText(now->GetStartTime(), now->GetEndTime(), units)}));
    }
    std::string text;
    for (const std::string& change : changes)
        text += (text.empty() ? "" : "; ") + change;
    return text;
}

// The settings and windows a first survey was worked out with.
std::string SetUpText(const CFurnaceSurveyAnalysisParameters& parameters, const CUnitsFormatter* units)
{
    std::string text = SurveyMinimumTimeText(parameters, units) + "; " + SurveyStabilisationText(parameters, -1, units);
    for (int i = 0; i < parameters.GetSetPointCount(); ++i)
        if (const CFurnaceSurveyAnalysisSetPoint* point = parameters.GetSetPoint(i))
            text += Filled(kSetPointWindow, "; set point %1 (%2): window %3",
                           {std::to_string(i + 1), SetPointText(*point, units),
                            SurveyWindowText(point->GetStartTime(), point->GetEndTime(), units)});
    return text;
}

} // namespace
} // namespace furnace_survey_audit

int RecordSurveyRedone(CVekfile& run, const CFurnaceSurveyAnalysisParameters* before,
                       const CFurnaceSurveyAnalysisParameters& after, const CUnitsFormatter* units)
{
    using namespace furnace_survey_audit;
    if (before == nullptr)
        return Record(run, CAuditTrailEntry::eventSurveySetUp, {CAuditTrailExtra::MakeText(SetUpText(after, units).c_str())});
    std::string text = ChangesText(before, after, units);
    if (text.empty())
        text = Filled(kNothingChanged, "the same settings and windows", {});
    return Record(run, CAuditTrailEntry::eventSurveyRedone, {CAuditTrailExtra::MakeText(text.c_str())});
}

int RecordSurveySettingsEdited(CVekfile& run, const CFurnaceSurveyAnalysisParameters& before,
                               const CFurnaceSurveyAnalysisParameters& after, const std::vector<int>& kept,
                               const CUnitsFormatter* units)
{
    using namespace furnace_survey_audit;
    // From the last deleted to the first: each entry numbers the set points
    // as they were when it went.
    CFurnaceSurveyAnalysisParameters remaining(before);
    int last = -1;
    for (int i = before.GetSetPointCount() - 1; i >= 0; --i) {
        if (std::find(kept.begin(), kept.end(), i) != kept.end())
            continue;
        const int entry = RecordSurveySetPointDeleted(run, remaining, i, units);
        last = entry >= 0 ? entry : last;
        remaining.RemoveSetPoint(i);
    }
    const std::string text = ChangesText(&remaining, after, units);
    if (text.empty())
        return last;
    return Record(run, CAuditTrailEntry::eventSurveyRedone, {CAuditTrailExtra::MakeText(text.c_str())});
}
