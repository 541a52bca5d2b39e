/*
 * Turns the alarm rules of an oven, food or kiln recipe into live checks and raises alarms when
 * analysis results meet them. BuildChecks maps rule ids to check types. On each pass
 * CheckAnalysisAlarms collects the results and parameters once, then VisitAnalysisChecks calls
 * back with a check, its rule and a probe. The callback picks the method for the check's type,
 * which tests the result, delivers an alarm and marks the probe and column in the check's table,
 * so that the same alarm does not repeat. The base class's analysis checks run only in a pass
 * where these raised nothing.
 */
#include "kalvix/analysis/checks/oven_run_checks.h"

#include "kalvix/analysis/checks/run_checks_internal.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results/humidity_analysis_results.h"
#include "kalvix/analysis/result.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/recipes/food_recipe.h"

IMPLEMENT_DYNAMIC(COvenRunCheck, CRunCheck)
IMPLEMENT_DYNAMIC(CFoodRunCheck, CRunCheck)
IMPLEMENT_DYNAMIC(CKilnRunCheck, CRunCheck)

namespace {

// Analysis type numbers for FindAnalysis and FindParameters. The value, F0 and lethality analyses
// are looked up with instance 0, the humidity ones with kHumidityInstance.
constexpr int kValueType = 7;
constexpr int kF0Type = 10;
constexpr int kLethalityType = 24;
constexpr int kHumidityInstance = 3;

// Message ids of the oven and food alerts.
constexpr int kValueWarningMessage = 33097;
constexpr int kValueLowMessage = 33096;
constexpr int kF0TimeMessage = 33077;
constexpr int kF0TimeAlternativeMessage = 33095;
constexpr int kF0ValueMessage = 33078;
constexpr int kLethalityTimeMessage = 34105;
// Serves twice: as the id of the chill rule in the recipe and as the flag bit tested on a
// rise/fall result, so both uses change together.
constexpr int kChillAlarmId = 64;
constexpr int kRiseFallType = 4;

// Gives a time rule's limit in milliseconds, the unit fall times are compared in: a rule of 90
// seconds gives 90000.0. A rule of another kind gives 0, which any positive fall time exceeds.
double TimeLimitMs(const CAlarmParameters* alarm)
{
    return alarm->GetKind() == CAlarmParameters::kindTime
               ? static_cast<double>(alarm->GetTimeValue().GetMilliseconds())
               : 0.0;
}

// True as soon as one rule is active, has its second switch on and carries one of the ids. Null
// parameters end the loop before its first step, so callers may pass the result of a failed lookup
// straight in.
bool HasWatchedRule(const CAnalysisParameters* parameters, const std::vector<int>& ids)
{
    for (int i = 0; parameters != nullptr && i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->GetActive() || !rule->GetSecondSwitch())
            continue;
        for (int id : ids) {
            if (rule->GetAlarmId() == id)
                return true;
        }
    }
    return false;
}

// The humidity analysis's maximum and time-at parts: the analyses of those
// kinds over humidity probes, with their recipe records.
struct HumidityParts
{
    CAnalysisResults* maximum = nullptr;
    CAnalysisResults* timeAt = nullptr;
    CAnalysisParameters* maximumParameters = nullptr;
    CAnalysisParameters* timeAtParameters = nullptr;
    int levelCount = 0;

    // Dereferences run at once, so callers test it for null first. The combined humidity analysis
    // is asked before the separate analyses, and each part falls back by itself: the maximum may
    // come from the combined analysis and the time-at part from one of its own.
    explicit HumidityParts(const CVekfile* run)
    {
        // The humidity analysis carries both parts; a set may also hold them
        // as analyses of their own over the humidity probes.
        const CAnalysis* humidity = run->FindAnalysis(CHumidityAnalysis::kType, 0, kHumidityInstance);
        if (const auto* parts =
                humidity != nullptr ? dynamic_cast<const CHumidityAnalysisResults*>(humidity->GetResults()) : nullptr) {
            maximum = parts->GetMaximumMinimumAnalysis().GetResults();
            timeAt = parts->GetTimeAtMeasurementAnalysis().GetResults();
        }
        if (maximum == nullptr) {
            if (const CAnalysis* analysis = run->FindAnalysis(2, 0, kHumidityInstance))
                maximum = analysis->GetResults();
        }
        if (timeAt == nullptr) {
            if (const CAnalysis* analysis = run->FindAnalysis(3, 0, kHumidityInstance))
                timeAt = analysis->GetResults();
        }
        // The rules come from these parameters whichever analysis supplied the results above, so a
        // part can have rules but no results yet; ResultsOf covers that case.
        maximumParameters = CAnalysisResults::FindParameters(run, 2, kHumidityInstance);
        timeAtParameters = CAnalysisResults::FindParameters(run, 3, kHumidityInstance);
        // The cast also yields null for missing parameters, which leaves levelCount at 0 and so
        // switches the time-at part off in ResultsOf.
        if (const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(timeAtParameters))
            levelCount = levels->GetLevelCount();
    }

    // Null for a type that is not a humidity type, so a wrong type cannot pick up another
    // analysis's rules.
    const CAnalysisParameters* ParametersOf(int type) const
    {
        return type == CRunCheck::typeHumidityMaximum ? maximumParameters
               : type == CRunCheck::typeHumidityTimeAt ? timeAtParameters
                                                       : nullptr;
    }
    // Whether the part of the type has results to check.
    CAnalysisResults* ResultsOf(int type) const
    {
        // Treats a type other than the maximum as time-at, so callers filter for the two humidity
        // types first. A null return means there is nothing to check in this pass.
        CAnalysisResults* results = type == CRunCheck::typeHumidityMaximum ? maximum : timeAt;
        if (results == nullptr || !results->HasResults())
            return nullptr;
        // Time-at results are held per level, so without levels there is nothing a rule could
        // refer to.
        if (type == CRunCheck::typeHumidityTimeAt && levelCount <= 0)
            return nullptr;
        return results;
    }
};

// Both humidity parts use rule id 1, so the id alone cannot tell them apart and the analysis type
// decides: id 1 with type 2 gives the maximum check, id 1 with type 3 the time-at check. Another
// id gives 0, meaning no check.
int HumidityTypeOfId(int id, int analysisType)
{
    if (id != 1)
        return 0;
    return analysisType == 2 ? CRunCheck::typeHumidityMaximum : CRunCheck::typeHumidityTimeAt;
}

// Whether a watched rule of the humidity analysis's maximum or time-at part
// asks for a check.
bool HasHumidityRules(const CVekfile* run)
{
    return HasWatchedRule(CAnalysisResults::FindParameters(run, 2, kHumidityInstance), {1}) ||
           HasWatchedRule(CAnalysisResults::FindParameters(run, 3, kHumidityInstance), {1});
}

// The chilling parameters of the run's food recipe; none for other recipes.
CAnalysisParameters* ChillParameters(const CVekfile* run)
{
    // Null covers a missing run, a missing recipe and a recipe that is not a food recipe;
    // HasWatchedRule accepts that null.
    const auto* recipe = run != nullptr ? dynamic_cast<const CFoodRecipe*>(run->GetRecipe()) : nullptr;
    return recipe != nullptr ? recipe->GetRiseFallParameters() : nullptr;
}

// The chill analysis: the rise/fall analysis of the run's first combined
// results set of category 3 that holds one.
CAnalysis* FindChillAnalysis(const CVekfile* run)
{
    // Sets are searched in order and the first match wins, so a later set with another rise/fall
    // analysis is ignored. The run must not be null.
    for (int s = 0; s < run->GetResultsSetCount(); ++s) {
        const CResultsSet* set = run->GetResultsSet(s);
        if (set == nullptr || set->GetKind() != 1 || set->GetCategory() != 3)
            continue;
        for (int a = 0; a < set->GetAnalysisCount(); ++a) {
            CAnalysis* analysis = set->GetAnalysis(a);
            if (analysis != nullptr && analysis->GetType() == 4)
                return analysis;
        }
    }
    return nullptr;
}

} // namespace

// Shared by the three BuildChecks overrides. Each lambda fixes the analysis type its rules came
// from, because HumidityTypeOfId needs it to separate the two parts.
void CRunCheck::AppendHumidityChecks(const CVekfile* run, int requested)
{
    AppendChecksByRule(CAnalysisResults::FindParameters(run, 2, kHumidityInstance),
                       [](int id) { return HumidityTypeOfId(id, 2); }, requested);
    AppendChecksByRule(CAnalysisResults::FindParameters(run, 3, kHumidityInstance),
                       [](int id) { return HumidityTypeOfId(id, 3); }, requested);
}

// ----- oven -------------------------------------------------------------------

int COvenRunCheck::HasChecks(const CVekfile* run) const
{
    if (CRunCheck::HasChecks(run))
        return 1;
    if (!HasRecipe(run))
        return 0;
    // These ids must match the cases in BuildChecks below: an id added there but not here would
    // leave a run with only that rule reporting no checks.
    return HasWatchedRule(CAnalysisResults::FindParameters(run, kValueType, 0), {1, 2, 4, 8}) || HasHumidityRules(run)
               ? 1
               : 0;
}

void COvenRunCheck::BuildChecks(CVekfile* run, int type)
{
    CRunCheck::BuildChecks(run, type);
    if (!HasRecipe(run))
        return;
    // Translates rule ids to check types: 1 is the value alarm, 2 the low message, 8 the warning
    // and 4 the peak. An id outside these gives 0, as in HumidityTypeOfId.
    AppendChecksByRule(CAnalysisResults::FindParameters(run, kValueType, 0), [](int id) {
        switch (id) {
        case 1: return static_cast<int>(typeValue);
        case 2: return static_cast<int>(typeValueLow);
        case 8: return static_cast<int>(typeValueWarning);
        case 4: return static_cast<int>(typeValuePeak);
        default: return 0;
        }
    }, type);
    AppendHumidityChecks(run, type);
}

int COvenRunCheck::CheckAnalysisAlarms(CVekfile* run)
{
    // A run that is not ready skips the base checks too, since this returns before reaching them.
    if (run == nullptr || !run->IsReadyForRealTimeChecks())
        return 0;
    const CAnalysis* valueAnalysis = run->FindAnalysis(kValueType, 0, 0);
    CAnalysisResults* values = valueAnalysis != nullptr ? valueAnalysis->GetResults() : nullptr;
    CAnalysisParameters* valueParameters = CAnalysisResults::FindParameters(run, kValueType, 0);
    const auto* schedules = dynamic_cast<const CVantrelValueAnalysisParameters*>(valueParameters);
    // Stays 0 unless the analysis exists and its parameters are of the cure schedule class, so one
    // test below covers all these cases.
    const int scheduleCount = valueAnalysis != nullptr && schedules != nullptr ? schedules->GetCureScheduleCount() : 0;
    if (run->m_aProbeResults.empty() || scheduleCount == 0)
        return CRunCheck::CheckAnalysisAlarms(run);

    const HumidityParts humidity(run);
    // The first callback tells which parameters hold the rules of a check type, the second tests
    // one probe. The run's results were looked up before this call, so they are not searched again
    // for each probe.
    const int raised = VisitAnalysisChecks(
        run, {typeValue, typeValueWarning, typeValueLow, typeValuePeak, typeHumidityMaximum, typeHumidityTimeAt},
        [&](int type) -> const CAnalysisParameters* {
            return type == typeHumidityMaximum || type == typeHumidityTimeAt ? humidity.ParametersOf(type)
                                                                              : valueParameters;
        },
        [&](CRealTimeAnalysisCalculationCheck& check, const CAlarmParameters* alarm, int probe, int number,
            int* raisedFlag) {
            // The callback receives the probe's index before its number, while the check methods
            // take the number first. The two must not be swapped: the number finds the probe in
            // the check's table, the index finds its results.
            const int type = check.GetType();
            if (type == typeHumidityMaximum || type == typeHumidityTimeAt) {
                if (CAnalysisResults* results = humidity.ResultsOf(type))
                    CheckHumidity(type, raisedFlag, alarm, results, run, &check, number, probe,
                                  type == typeHumidityMaximum ? humidity.maximumParameters
                                                              : humidity.timeAtParameters);
            } else if (values != nullptr && values->HasResults()) {
                CheckValueAlarm(type, raisedFlag, alarm, values, run, &check, number, probe, valueParameters);
            }
        });
    // The base checks wait for a pass in which nothing was raised here; an alarm that stays marked
    // does not hold them back, because it is not raised again.
    return raised ? raised : CRunCheck::CheckAnalysisAlarms(run);
}

// Tests one probe against one cure schedule or all of them. The casts guard against a check,
// results or parameters of another class; any mismatch leaves without touching the raised flag.
void COvenRunCheck::CheckValueAlarm(int type, int* raised, const CAlarmParameters* alarm, CAnalysisResults* results,
                                    CVekfile* run, CRealTimeCheck* check, int probeNumber, int probeIndex,
                                    CAnalysisParameters* parameters)
{
    auto* state = dynamic_cast<CRealTimeAnalysisCalculationCheck*>(check);
    auto* values = dynamic_cast<CVantrelValueAnalysisResults*>(results);
    const auto* schedules = dynamic_cast<const CVantrelValueAnalysisParameters*>(parameters);
    if (state == nullptr || values == nullptr || schedules == nullptr || alarm == nullptr || raised == nullptr)
        return;
    const std::string name = NameOf(run);
    const double limit = NumberLimit(alarm);

    // The schedule selects the result and the column selects the mark in the check's table. They
    // differ when a single schedule is watched, as its mark is then kept in column 0.
    auto decide = [&](int schedule, int column) {
        if (state->IsAlarmRaised(probeNumber, column, name))
            return;
        const CVantrelValueResult* result = values->GetResultAt(probeIndex, 0, schedule);
        if (result == nullptr)
            return;
        const double cure = result->GetCureValue();
        // Both sides are rounded to whole numbers before the strict comparison, so fractions do
        // not trigger: with a limit of 10, a cure of 10.4 rounds to 10 and raises nothing, while
        // 10.6 rounds to 11 and does.
        const bool cureAbove = !IsUnsetValue(cure) && RoundToDecimals(cure, 0) > RoundToDecimals(limit, 0);
        CAlarm* alarmRaised = nullptr;
        bool toAlerts = false;
        switch (type) {
        case typeValue:
            // The flag from the analysis and the comparison must both hold, so a cure above the
            // limit raises nothing while the result lacks its flag. The alarm takes its level from
            // the check, unlike the messages below, which pass a fixed 2.
            if (result->AreAlarmFlagsSet(1) && cureAbove)
                alarmRaised = RaiseAlarm(typeValue, kValueType, probeIndex, schedule, state->GetLevel(), 5, limit, 1, run);
            break;
        case typeValueWarning:
            if (result->AreWarningFlagsSet(8) && cureAbove) {
                alarmRaised = RaiseAlarm(kValueWarningMessage, kValueType, probeIndex, schedule, 2, 5, limit, 1, run);
                toAlerts = true;
            }
            break;
        case typeValueLow:
            if (result->AreWarningFlagsSet(16) && cureAbove) {
                alarmRaised = RaiseAlarm(kValueLowMessage, kValueType, probeIndex, schedule, 2, 5, limit, 0, run);
                toAlerts = true;
            }
            break;
        case typeValuePeak: {
            const CCureSchedule* cureSchedule = schedules->GetCureSchedule(schedule);
            if (cureSchedule == nullptr || !result->AreAlarmFlagsSet(4))
                break;
            // The peak is compared with the schedule's own upper temperature limit, not with the
            // rule's number, and without rounding. An unset limit or peak raises nothing.
            const double upper = cureSchedule->GetUpperTemperatureLimit().GetCelsius();
            const double peak = result->GetPeak();
            if (!IsUnsetValue(upper) && !IsUnsetValue(peak) && peak > upper) {
                alarmRaised = RaiseAlarm(typeValuePeak, kValueType, probeIndex, schedule, state->GetLevel(), 0, upper, 1,
                                         run);
                alarmRaised->SetMeasuredValue(peak);
            }
            break;
        }
        default:
            break;
        }
        if (alarmRaised == nullptr)
            return;
        // The peak case has already stored its temperature; setting the cure here as well would
        // overwrite it.
        if (type != typeValuePeak)
            alarmRaised->SetMeasuredValue(cure);
        Deliver(alarmRaised, run, toAlerts);
        *raised = 1;
        // Marking comes after delivery and uses the same probe number, column and run name that
        // were tested at the start, so the next pass stops at that test.
        state->MarkAlarmRaised(probeNumber, column, name);
    };

    // The schedule selected in the parameters comes first, then the rule's own level index. If
    // both are negative the rule applies to all schedules.
    int schedule = schedules->GetSelectedCureSchedule();
    if (schedule < 0)
        schedule = alarm->GetLevelIndex();
    if (schedule >= 0) {
        decide(schedule, 0);
        return;
    }
    const int count = schedules->GetCureScheduleCount();
    // IsAlarmRaised reports a column beyond the table as already raised, so the table needs a
    // column per schedule before the loop; otherwise later schedules would be passed over.
    EnsureColumns(*state, run, count);
    // Stops at the first schedule that raises. With three schedules all over the limit, one pass
    // raises 0, the next finds 0 marked and raises 1, and a third raises 2.
    for (int i = 0; i < count && !*raised; ++i)
        decide(i, i);
}

// ----- food -------------------------------------------------------------------

int CFoodRunCheck::HasChecks(const CVekfile* run) const
{
    if (CRunCheck::HasChecks(run))
        return 1;
    if (!HasRecipe(run))
        return 0;
    return HasHumidityRules(run) || HasWatchedRule(ChillParameters(run), {kChillAlarmId}) ? 1 : 0;
}

void CFoodRunCheck::BuildChecks(CVekfile* run, int type)
{
    CRunCheck::BuildChecks(run, type);
    if (!HasRecipe(run))
        return;
    // Rule id 2 means a time check both here and in the lethality analysis below, so each analysis
    // needs its own mapping.
    AppendChecksByRule(CAnalysisResults::FindParameters(run, kF0Type, 0), [](int id) {
        return id == 2 ? static_cast<int>(typeF0Time) : id == 8 ? static_cast<int>(typeF0Value) : 0;
    }, type);
    AppendChecksByRule(CAnalysisResults::FindParameters(run, kLethalityType, 0),
                       [](int id) { return id == 2 ? static_cast<int>(typeLethality) : 0; }, type);
    AppendHumidityChecks(run, type);
    // The chill rules come from the food recipe itself rather than from a FindParameters lookup.
    // ChillParameters may return null here.
    AppendChecksByRule(ChillParameters(run),
                       [](int id) { return id == kChillAlarmId ? static_cast<int>(typeChill) : 0; }, type);
}

int CFoodRunCheck::CheckAnalysisAlarms(CVekfile* run)
{
    if (run == nullptr || !run->IsReadyForRealTimeChecks())
        return 0;
    if (run->m_aProbeResults.empty())
        return CRunCheck::CheckAnalysisAlarms(run);
    // Reduces a missing analysis, missing results and empty results to one null, so the callback
    // needs a single test for each analysis.
    auto resultsOf = [run](int type) -> CAnalysisResults* {
        const CAnalysis* analysis = run->FindAnalysis(type, 0, 0);
        CAnalysisResults* results = analysis != nullptr ? analysis->GetResults() : nullptr;
        return results != nullptr && results->HasResults() ? results : nullptr;
    };
    CAnalysisResults* f0 = resultsOf(kF0Type);
    CAnalysisResults* lethality = resultsOf(kLethalityType);
    CAnalysisParameters* f0Parameters = CAnalysisResults::FindParameters(run, kF0Type, 0);
    CAnalysisParameters* lethalityParameters = CAnalysisResults::FindParameters(run, kLethalityType, 0);
    const HumidityParts humidity(run);
    CAnalysisParameters* chillParameters = ChillParameters(run);
    const CAnalysis* chillAnalysis = FindChillAnalysis(run);
    CAnalysisResults* chill = chillAnalysis != nullptr ? chillAnalysis->GetResults() : nullptr;
    // The chill analysis's own parameters supply the ranges, while the recipe's chill parameters
    // supply the rules; the two are kept apart on purpose in the callbacks below.
    const auto* chillOwn =
        chillAnalysis != nullptr ? dynamic_cast<const CRiseFallAnalysisParameters*>(chillAnalysis->GetParameters())
                                 : nullptr;
    // Clearing chill here turns the check off for this pass when there are no results or no ranges
    // to index.
    if (chill == nullptr || !chill->HasResults() || chillOwn == nullptr || chillOwn->GetRangeCount() == 0)
        chill = nullptr;
    const int raised = VisitAnalysisChecks(
        run, {typeF0Time, typeF0Value, typeLethality, typeHumidityMaximum, typeHumidityTimeAt, typeChill},
        [&](int type) -> const CAnalysisParameters* {
            if (type == typeHumidityMaximum || type == typeHumidityTimeAt)
                return humidity.ParametersOf(type);
            if (type == typeChill)
                return chillParameters;
            return type == typeLethality ? lethalityParameters : f0Parameters;
        },
        [&](CRealTimeAnalysisCalculationCheck& check, const CAlarmParameters* alarm, int probe, int number,
            int* raisedFlag) {
            const int type = check.GetType();
            if (type == typeHumidityMaximum || type == typeHumidityTimeAt) {
                if (CAnalysisResults* results = humidity.ResultsOf(type))
                    CheckHumidity(type, raisedFlag, alarm, results, run, &check, number, probe,
                                  type == typeHumidityMaximum ? humidity.maximumParameters
                                                              : humidity.timeAtParameters);
            } else if (type == typeChill) {
                // A non-null chill implies a non-null chillAnalysis, which is why its parameters
                // can be read without another test.
                if (chill != nullptr)
                    CheckFoodAlarm(type, raisedFlag, alarm, chill, run, &check, number, probe,
                                   chillAnalysis->GetParameters());
            } else if (type == typeLethality) {
                if (lethality != nullptr)
                    CheckFoodAlarm(type, raisedFlag, alarm, lethality, run, &check, number, probe, lethalityParameters);
            } else if (f0 != nullptr) {
                CheckFoodAlarm(type, raisedFlag, alarm, f0, run, &check, number, probe, f0Parameters);
            }
        });
    return raised ? raised : CRunCheck::CheckAnalysisAlarms(run);
}

void CFoodRunCheck::CheckFoodAlarm(int type, int* raised, const CAlarmParameters* alarm, CAnalysisResults* results,
                                   CVekfile* run, CRealTimeCheck* check, int probeNumber, int probeIndex,
                                   CAnalysisParameters* parameters)
{
    // Must come before the casts: the chill check brings rise/fall results and parameters, which
    // would fail the F0 casts and end the method silently.
    if (type == typeChill) {
        CheckChillAlarm(raised, alarm, results, run, check, probeNumber, probeIndex, parameters);
        return;
    }
    auto* state = dynamic_cast<CRealTimeAnalysisCalculationCheck*>(check);
    // The lethality check passes through these casts too, so its results and parameters must also
    // be of the F0 classes.
    auto* f0 = dynamic_cast<CF0AnalysisResults*>(results);
    const auto* sets = dynamic_cast<const CF0AnalysisParameters*>(parameters);
    if (state == nullptr || f0 == nullptr || sets == nullptr || alarm == nullptr || raised == nullptr)
        return;
    const std::string name = NameOf(run);
    // The F0 display options may ask for the alternative alarm texts.
    int alternative = 0;
    if (const CAnalysis* analysis = f0->GetAnalysis()) {
        if (const auto* options = dynamic_cast<const CF0AnalysisDisplayOptions*>(analysis->GetDisplayOptions()))
            alternative = options->GetSwitch(CF0AnalysisDisplayOptions::kShowPu);
    }

    // The result's warning flags alone decide here. The rule's limit is not compared again but
    // only passed on to the alarm, so a changed limit shows its effect once the analysis has
    // updated the flags.
    auto decide = [&](int set, int column) {
        if (state->IsAlarmRaised(probeNumber, column, name))
            return;
        const CF0Result* result = f0->GetResultAt(probeIndex, 0, set);
        if (result == nullptr)
            return;
        CAlarm* alarmRaised = nullptr;
        // Flag 16 stands for the time condition in both the F0 and the lethality analysis, so the
        // check type has to be tested with it. The display option changes the message id of this
        // case alone.
        if (type == typeF0Time && result->AreWarningFlagsSet(16))
            alarmRaised = RaiseAlarm(alternative ? kF0TimeAlternativeMessage : kF0TimeMessage, kF0Type, probeIndex, set, 2, 2, TimeLimitMs(alarm), 0, run);
        else if (type == typeF0Value && result->AreWarningFlagsSet(32))
            alarmRaised = RaiseAlarm(kF0ValueMessage, kF0Type, probeIndex, set, 2, 7, NumberLimit(alarm), 0, run);
        else if (type == typeLethality && result->AreWarningFlagsSet(16))
            alarmRaised = RaiseAlarm(kLethalityTimeMessage, kLethalityType, probeIndex, -1, 2, 2, TimeLimitMs(alarm), 0,
                                     run);
        if (alarmRaised == nullptr)
            return;
        Deliver(alarmRaised, run, true);
        *raised = 1;
        state->MarkAlarmRaised(probeNumber, column, name);
    };

    // Lethality is read from set 0 and marked in column 0. Its alarm carries -1 in place of a set
    // index.
    if (type == typeLethality) {
        decide(0, 0);
        return;
    }
    // With alarms per set the rule names its set, otherwise the selected set counts. A negative
    // index from either means all sets, each with a column of its own.
    const int set = sets->GetAlarmsPerSet() ? alarm->GetLevelIndex() : sets->GetSelectedSet();
    if (set >= 0) {
        decide(set, 0);
        return;
    }
    const int count = sets->GetLethalityParametersCount();
    EnsureColumns(*state, run, count);
    // As with cure schedules, the first set that raises ends the loop, and the remaining sets get
    // their turn in later passes.
    for (int i = 0; i < count && !*raised; ++i)
        decide(i, i);
}

void CFoodRunCheck::CheckChillAlarm(int* raised, const CAlarmParameters* alarm, CAnalysisResults* results,
                                    CVekfile* run, CRealTimeCheck* check, int probeNumber, int probeIndex,
                                    const CAnalysisParameters* parameters)
{
    auto* state = dynamic_cast<CRealTimeAnalysisCalculationCheck*>(check);
    auto* chill = dynamic_cast<CRiseFallAnalysisResults*>(results);
    const auto* ranges = dynamic_cast<const CRiseFallAnalysisParameters*>(parameters);
    if (state == nullptr || chill == nullptr || ranges == nullptr || alarm == nullptr || raised == nullptr)
        return;
    const std::string name = NameOf(run);
    const double limit = TimeLimitMs(alarm);
    auto decide = [&](int range, int column) {
        if (state->IsAlarmRaised(probeNumber, column, name))
            return;
        // Raises only if the result carries the chill flag and its fall time is set and strictly
        // above the limit. With a limit of 5400000 ms, a fall of exactly 5400000 raises nothing
        // and 5400001 does. The set-time test precedes the comparison so that an unset time is
        // never compared.
        const CRiseFallResult* result = chill->GetResult(probeIndex, range);
        if (result == nullptr || !result->AreAlarmFlagsSet(kChillAlarmId) || !IsSetTime(result->GetFallTime()) ||
            static_cast<double>(result->GetFallTime().GetMilliseconds()) <= limit)
            return;
        CAlarm* alarmRaised = RaiseAlarm(typeChill, kRiseFallType, probeIndex, range, state->GetLevel(), 2, limit, 1,
                                         run);
        // The fall time is stored in milliseconds, the same unit as the limit given to the alarm.
        alarmRaised->SetMeasuredValue(static_cast<double>(result->GetFallTime().GetMilliseconds()));
        Deliver(alarmRaised, run, false);
        *raised = 1;
        state->MarkAlarmRaised(probeNumber, column, name);
    };
    // The range is chosen by the rule when alarms are per range, otherwise by the parameters. Here
    // too a negative index means all ranges.
    const int range = ranges->GetPerRangeAlarms() ? alarm->GetLevelIndex() : ranges->GetAlarmRange();
    if (range >= 0) {
        decide(range, 0);
        return;
    }
    const int count = ranges->GetRangeCount();
    // One column per range lets each range raise its own alarm for a probe; with a single column,
    // the ranges after the first would count as raised.
    EnsureColumns(*state, run, count);
    for (int i = 0; i < count && !*raised; ++i)
        decide(i, i);
}

// ----- kiln -------------------------------------------------------------------

int CKilnRunCheck::HasChecks(const CVekfile* run) const
{
    if (CRunCheck::HasChecks(run))
        return 1;
    if (!HasRecipe(run))
        return 0;
    // Humidity rules are the one addition to the base checks here, matching what BuildChecks
    // appends.
    return HasHumidityRules(run) ? 1 : 0;
}

void CKilnRunCheck::BuildChecks(CVekfile* run, int type)
{
    CRunCheck::BuildChecks(run, type);
    if (!HasRecipe(run))
        return;
    AppendHumidityChecks(run, type);
}

int CKilnRunCheck::CheckAnalysisAlarms(CVekfile* run)
{
    if (run == nullptr || !run->IsReadyForRealTimeChecks())
        return 0;
    // Without probe results there is nothing to visit, so the base checks decide alone.
    if (run->m_aProbeResults.empty())
        return CRunCheck::CheckAnalysisAlarms(run);
    const HumidityParts humidity(run);
    const int raised = VisitAnalysisChecks(
        run, {typeHumidityMaximum, typeHumidityTimeAt},
        [&](int type) { return humidity.ParametersOf(type); },
        [&](CRealTimeAnalysisCalculationCheck& check, const CAlarmParameters* alarm, int probe, int number,
            int* raisedFlag) {
            // Null results, or a time-at part without levels, skip the check without marking it,
            // so it can still raise in a later pass.
            if (CAnalysisResults* results = humidity.ResultsOf(check.GetType()))
                CheckKilnAlarm(check.GetType(), raisedFlag, alarm, results, run, &check, number, probe,
                               check.GetType() == typeHumidityMaximum ? humidity.maximumParameters
                                                                      : humidity.timeAtParameters);
        });
    return raised ? raised : CRunCheck::CheckAnalysisAlarms(run);
}

void CKilnRunCheck::CheckKilnAlarm(int type, int* raised, const CAlarmParameters* alarm, CAnalysisResults* results,
                                   CVekfile* run, CRealTimeCheck* check, int probeNumber, int probeIndex,
                                   CAnalysisParameters* parameters)
{
    // Ignores other check types, since the parameters passed in belong to one of the two humidity
    // parts.
    if (type == typeHumidityMaximum || type == typeHumidityTimeAt)
        CheckHumidity(type, raised, alarm, results, run, check, probeNumber, probeIndex, parameters);
}
