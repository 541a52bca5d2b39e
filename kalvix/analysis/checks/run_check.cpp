/*
 * Raises alarms on runs while they are recorded live and when recording ends, and keeps the list
 * of checks that decides which alarm rules are watched. A caller builds the checks from the run's
 * parameters, then feeds in telemetry packets, analysis results or new samples; each pass pairs a
 * check with its rule by position among the checks of its type, prepares the state kept under the
 * run's name, and decides probe by probe. Raised alarms go to the run and into a pending list that
 * this object owns until it is taken or cleared. The order of the checks must therefore follow the
 * order of the rules.
 */
#include "kalvix/analysis/checks/run_check.h"

#include "kalvix/analysis/checks/run_checks_internal.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/checks/real_time_checks.h"
#include "kalvix/analysis/result.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CRunCheck, CObject)

namespace {

// Analysis types, used to look up results and parameters and stored in the alarm. They are a
// different numbering from the check types such as typeMaximum, which also serve as text codes.
constexpr int kMaximumMinimumType = 2;
constexpr int kTimeAtType = 3;
constexpr int kRisingTempType = 29;
constexpr int kHumidityType = 19;

// The rule's limit as a time: its time for the time kind, else 0 ms.
long long TimeLimit(const CAlarmParameters* alarm)
{
    return alarm->GetKind() == CAlarmParameters::kindTime ? alarm->GetTimeValue().GetMilliseconds() : 0;
}

// The rule's limit to one decimal, as the settings pages compare them.
long long TenthsOf(const CAlarmParameters* alarm)
{
    // Two limits count as equal when they round to the same tenth: 121.1 and 121.14 both give
    // 1211, while 121.16 gives 1212. Times go through the same formula in milliseconds, so a
    // difference of one millisecond still counts as a change.
    const double value = alarm->GetKind() == CAlarmParameters::kindTime
                             ? static_cast<double>(alarm->GetTimeValue().GetMilliseconds())
                             : alarm->GetDoubleValue();
    return static_cast<long long>(value * 10.0 + 0.5);
}

// Collects the rules in the order the parameters hold them, inactive ones included, because the
// position in this list is what links a rule to its check. Null parameters give an empty list.
std::vector<const CAlarmParameters*> RulesWithId(const CAnalysisParameters* parameters, int alarmId)
{
    std::vector<const CAlarmParameters*> rules;
    if (parameters == nullptr)
        return rules;
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule != nullptr && rule->GetAlarmId() == alarmId)
            rules.push_back(rule);
    }
    return rules;
}

CAnalysisResults* ResultsOf(const CAnalysis* analysis)
{
    return analysis != nullptr ? analysis->GetResults() : nullptr;
}

} // namespace

CRunCheck::CRunCheck() = default;

// An MFC CObject has no usable copy constructor, so the base is default constructed and the
// members are copied by CopyFrom.
CRunCheck::CRunCheck(const CRunCheck& other) : CObject()
{
    CopyFrom(other);
}

CRunCheck& CRunCheck::operator=(const CRunCheck& other)
{
    // CopyFrom clears this object's pending alarms before reading the other's, so copying onto
    // itself would lose them.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CRunCheck::~CRunCheck()
{
    ClearPendingAlarms();
}

// Both objects delete their own pending alarms, so the alarms are cloned; sharing the pointers
// would delete them twice. The check lists are copied with their per-run state, so a copy does not
// raise again what the source has already raised.
void CRunCheck::CopyFrom(const CRunCheck& other)
{
    m_bCheckInternalTemp = other.m_bCheckInternalTemp;
    m_bCheckBatteryCharge = other.m_bCheckBatteryCharge;
    m_bCheckInvalidResults = other.m_bCheckInvalidResults;
    m_internalTempChecks = other.m_internalTempChecks;
    m_analysisChecks = other.m_analysisChecks;
    m_telemetryChecks = other.m_telemetryChecks;
    ClearPendingAlarms();
    for (const CAlarm* alarm : other.m_pendingAlarms)
        m_pendingAlarms.push_back(new CAlarm(*alarm));
}

void CRunCheck::SetInternalTemperatureChecks(const std::vector<CInternalLoggerTemperatureCheck>* checks)
{
    // Null means no change; an empty list, in contrast, removes the existing checks.
    if (checks == nullptr)
        return;
    m_internalTempChecks.resize(checks->size());
    for (size_t i = 0; i < checks->size(); ++i)
        m_internalTempChecks[i] = (*checks)[i];
}

// The pointer stays owned by this object and is valid until the pending alarms are cleared, or
// taken and deleted by their new owner.
const CAlarm* CRunCheck::GetPendingAlarm(int index) const
{
    return index >= 0 && index < GetPendingAlarmCount() ? m_pendingAlarms[static_cast<size_t>(index)] : nullptr;
}

// Hands over ownership: the swap leaves the member list empty, so the destructor no longer touches
// these alarms and the caller has to delete them.
std::vector<CAlarm*> CRunCheck::TakePendingAlarms()
{
    std::vector<CAlarm*> taken;
    taken.swap(m_pendingAlarms);
    return taken;
}

void CRunCheck::ClearPendingAlarms()
{
    for (CAlarm* alarm : m_pendingAlarms)
        delete alarm;
    m_pendingAlarms.clear();
}

// Creates the alarm, fills in what the live checks have in common and queues it as pending. The
// returned pointer is still owned by the pending list; callers use it to add the measured value
// and then pass it to Deliver, so it must not be deleted by them.
CAlarm* CRunCheck::RaiseAlarm(int textCode, int analysisType, int probe, int itemIndex, int notificationLevel,
                              int valueFormat, double limit, int above, const CVekfile* run)
{
    auto* alarm = new CAlarm;
    alarm->SetTextCode(textCode);
    alarm->SetSource(1);
    alarm->SetAnalysisType(static_cast<short>(analysisType));
    alarm->m_nProbe = probe;
    alarm->SetNotificationLevel(notificationLevel);
    alarm->SetRaisedTimeNow();
    alarm->m_nItemIndex = itemIndex;
    alarm->SetUnitKind(analysisType == kHumidityType ? 3 : 0);
    alarm->SetValueFormat(valueFormat);
    alarm->SetLimit(limit);
    alarm->SetAbove(above);
    // Ties the alarm to its place in the live group; without a run the index keeps the value the
    // constructor gave it.
    if (run != nullptr)
        alarm->m_nRunIndex = run->GetLiveGroupIndex();
    m_pendingAlarms.push_back(alarm);
    return alarm;
}

// Hands the finished alarm to the run, as an alert for limit crossings and as an alarm for
// analysis results. Ownership of the pending object does not move. The run must not be null.
void CRunCheck::Deliver(CAlarm* alarm, CVekfile* run, bool toAlerts)
{
    if (toAlerts)
        run->AddAlert(*alarm);
    else
        run->AddAlarm(*alarm);
}

// The pointer refers into the vector, so adding or removing checks makes it invalid.
CRealTimeAnalysisCalculationCheck* CRunCheck::GetAnalysisCheck(int index)
{
    return index >= 0 && index < GetAnalysisCheckCount() ? &m_analysisChecks[static_cast<size_t>(index)] : nullptr;
}

const CInternalLoggerTemperatureCheck* CRunCheck::GetInternalTemperatureCheck(int index) const
{
    return index >= 0 && index < GetInternalTemperatureCheckCount() ? &m_internalTempChecks[static_cast<size_t>(index)]
                                                                     : nullptr;
}

CRealTimeTelemetryDataCheck* CRunCheck::GetTelemetryCheck(int index)
{
    return index >= 0 && index < GetTelemetryCheckCount() ? &m_telemetryChecks[static_cast<size_t>(index)]
                                                           : nullptr;
}

// New checks go to the end, which makes the new one the last of its type. That matches a rule
// appended at the end of the parameters.
void CRunCheck::AddAnalysisCheck(int type)
{
    CRealTimeAnalysisCalculationCheck check;
    check.SetType(type);
    m_analysisChecks.push_back(check);
}

void CRunCheck::AddTelemetryCheck(int type)
{
    CRealTimeTelemetryDataCheck check;
    check.SetType(type);
    m_telemetryChecks.push_back(check);
}

// ----- shared steps --------------------------------------------------------

bool CRunCheck::BeginRealTime(const CVekfile* run, RunNames& names)
{
    // Fills in the names under which state is kept. A run without a base run is its own base. The
    // run is used without a null test, so callers have to rule that out first.
    names.name = NameOf(run);
    const CVekfile* base = run->GetBaseRun();
    names.baseName = base != nullptr ? NameOf(base) : names.name;
    names.current = 1;
    // An overlay is examined while its live group is consistent; otherwise the caller gives up the
    // whole pass. Its state is added without becoming the current entry, which stays with the main
    // run.
    if (run->IsOverlay()) {
        if (!run->IsLiveGroupConsistent())
            return false;
        names.current = 0;
    }
    return true;
}

namespace {

// A check built before the logger's name was known adopts the base name.
void AdoptBaseName(CRealTimeRunCheck& check, const std::string& baseName, int current)
{
    // Renaming the unnamed current entry keeps its state. Without this step the run would not be
    // found under its new name and would get a second, fully armed entry, so alarms already raised
    // could come again. Overlays never rename, since the current entry is not theirs.
    const int entry = check.GetCurrentRun();
    if (current && !baseName.empty() && entry >= 0 && check.GetRunName(entry).empty())
        check.SetRunName(entry, baseName);
}

} // namespace

// Makes sure the run has a table before its alarms are asked for. An existing table with rows is
// left alone, so cells marked as raised survive from one pass to the next. One column is enough
// until a rule watches several levels, when the table is replaced by a wider one.
void CRunCheck::PrepareState(CRealTimeAnalysisCalculationCheck& check, const CVekfile* run, const RunNames& names)
{
    AdoptBaseName(check, names.baseName, names.current);
    if (!check.HasTable(names.name)) {
        std::vector<int> numbers;
        run->GetProbeNumbers(numbers, true, false);
        check.SetTable(numbers, 1, names.name, names.current != 0);
    }
}

// The same step for the crossing checks: a new entry starts with counters of 0, so the run's
// samples are examined from the first one on.
void CRunCheck::PrepareState(CRealTimeTelemetryDataCheck& check, const CVekfile* run, const RunNames& names)
{
    AdoptBaseName(check, names.baseName, names.current);
    if (!check.HasEntry(names.name)) {
        std::vector<int> numbers;
        run->GetProbeNumbers(numbers, true, false);
        check.SetEntry(numbers, names.name, names.current != 0);
    }
}

// Finds the rule that belongs to a check from its alarm id and its position among the rules with
// that id. A switched-off rule still holds its position: with rules A, B and C and B switched off,
// ordinal 1 gives null and ordinal 2 still gives C. Both switches must be on for the rule to be
// watched.
const CAlarmParameters* CRunCheck::FindWatchedAlarm(const CAnalysisParameters* parameters, int alarmId, int ordinal)
{
    const std::vector<const CAlarmParameters*> rules = RulesWithId(parameters, alarmId);
    if (ordinal < 0 || ordinal >= static_cast<int>(rules.size()))
        return nullptr;
    const CAlarmParameters* rule = rules[static_cast<size_t>(ordinal)];
    return rule->GetActive() && rule->GetSecondSwitch() ? rule : nullptr;
}

// Counts the earlier checks of the same type. For the types maximum, maximum, time-at, maximum,
// the check at index 3 has ordinal 2 and the one at index 2 has ordinal 0. The index must be
// within the list.
int CRunCheck::AnalysisCheckOrdinal(int index) const
{
    int ordinal = 0;
    for (int i = 0; i < index; ++i) {
        if (m_analysisChecks[static_cast<size_t>(i)].GetType() == m_analysisChecks[static_cast<size_t>(index)].GetType())
            ++ordinal;
    }
    return ordinal;
}

// Counts like AnalysisCheckOrdinal, so rise and fall checks may be mixed in the list and still
// find their own rules.
int CRunCheck::TelemetryCheckOrdinal(int index) const
{
    int ordinal = 0;
    for (int i = 0; i < index; ++i) {
        if (m_telemetryChecks[static_cast<size_t>(i)].GetType() ==
            m_telemetryChecks[static_cast<size_t>(index)].GetType())
            ++ordinal;
    }
    return ordinal;
}

// Reports the probe number as well as the decision. Number 0 is turned away because the state
// tables use 0 for a cell whose alarm has been raised.
bool CRunCheck::ProbeTakesPart(const CVekfile* run, int probeIndex, const CAlarmParameters* alarm, int& probeNumber)
{
    probeNumber = run->GetProbeNumber(probeIndex);
    if (probeNumber == 0)
        return false;
    // The rule is asked with the index shifted by the run's offset: probe 2 of a run with offset 3
    // is looked up as 5.
    return alarm->AppliesToProbe(probeIndex + run->GetProbeIndexOffset(false)) != 0;
}

// Gives the alarm id that a check type's rule carries in its own analysis parameters. Several
// types share an id because an id has meaning only together with the analysis it belongs to. Types
// not listed, such as typeRise, use id 1; the result must agree with the ids that BuildChecks
// tests.
int CRunCheck::AlarmIdOfType(int type)
{
    switch (type) {
    case typeValueWarning:
    case typeF0Value:
        return 8;
    case typeValueLow:
    case typeF0Time:
    case typeLethality:
    case typeFall:
        return 2;
    case typeValuePeak:
        return 4;
    case typeChill:
        return 64;
    default:
        return 1;
    }
}

// Applies the same two switches as FindWatchedAlarm, but is satisfied with one matching rule at
// whatever position.
bool CRunCheck::HasWatchedAlarm(const CAnalysisParameters* parameters, int alarmId)
{
    for (const CAlarmParameters* rule : RulesWithId(parameters, alarmId)) {
        if (rule->GetActive() && rule->GetSecondSwitch())
            return true;
    }
    return false;
}

// Adds a check for inactive rules as well. Skipping them would shift the ordinals, and the later
// checks would be paired with the wrong rules.
void CRunCheck::AppendAnalysisChecks(const CAnalysisParameters* parameters, int alarmId, int type)
{
    const size_t count = RulesWithId(parameters, alarmId).size();
    for (size_t i = 0; i < count; ++i)
        AddAnalysisCheck(type);
}

// The remaining checks keep their relative order, so their ordinals within their own types do not
// change.
void CRunCheck::RemoveChecksOfType(int type)
{
    std::erase_if(m_analysisChecks, [type](const CRealTimeAnalysisCalculationCheck& c) { return c.GetType() == type; });
    std::erase_if(m_telemetryChecks, [type](const CRealTimeTelemetryDataCheck& c) { return c.GetType() == type; });
}

// ----- when live recording ends ----------------------------------------------

int CRunCheck::CheckFinishedRun(CVekfile* run)
{
    if (run == nullptr)
        return 0;
    // A run in a live group is examined together with the overlays that belong to the same group;
    // other overlays are passed over.
    std::vector<CVekfile*> runs{run};
    if (run->IsLiveGroupMember()) {
        for (int k = 0; k < run->GetOverlayCount(true); ++k) {
            CVekfile* overlay = run->GetOverlay(k);
            if (overlay != nullptr && overlay->IsLiveGroupMember())
                runs.push_back(overlay);
        }
    }
    int result = 0;
    for (CVekfile* examined : runs) {
        CAlarm alarm;
        alarm.SetSource(1);
        alarm.SetNotificationLevel(2);
        alarm.SetRaisedTimeNow();
        alarm.m_nRunIndex = examined->GetLiveGroupIndex();
        // One alarm object serves all raises for this run, with its text code replaced each time.
        // The pending list gets a clone because the object itself lives on the stack.
        auto raise = [&](int code) {
            alarm.SetTextCode(code);
            examined->AddAlarm(alarm);
            m_pendingAlarms.push_back(new CAlarm(alarm));
            result = 1;
        };
        if (m_bCheckBatteryCharge && examined->GetLoggerWarning() == 1)
            raise(codeBattery);
        if (m_bCheckInternalTemp && examined->GetLoggerWarning() == 2)
            raise(codeInternalTemperature);
        if (m_bCheckInvalidResults) {
            const int count = static_cast<int>(examined->m_aProbeResults.size());
            for (int i = 0; i < count; ++i) {
                const CProbeResult* probe = examined->GetProbeResult(i);
                // A missing probe result counts as invalid too. The first such probe ends the
                // search, so a run gets at most one of these alarms per call, however many probes
                // are affected.
                if (probe == nullptr || probe->GetSampleCount() != probe->GetValidSampleCount()) {
                    alarm.SetTextCode(codeInvalidValues);
                    examined->AddAlarm(alarm);
                    break;
                }
            }
        }
    }
    run->SetHasRealTimeChecks(HasChecks(run));
    return result;
}

// ----- telemetry status --------------------------------------------------------

int CRunCheck::CheckTelemetryStatus(CVekfile* run, const CTelemetryStatus* packet)
{
    if (run == nullptr || packet == nullptr)
        return 0;
    // With no internal temperature checks the packet has nothing to decide itself and just
    // triggers a pass over the analysis alarms.
    if (m_internalTempChecks.empty())
        return CheckAnalysisAlarms(run);
    RunNames names;
    if (!BeginRealTime(run, names))
        return 0;
    const double temperature = packet->GetInternalTemperature().GetCelsius();
    for (CInternalLoggerTemperatureCheck& check : m_internalTempChecks) {
        // The same adoption of the base name as in AdoptBaseName, for the temperature checks,
        // which keep their logger names themselves.
        const int entry = check.GetCurrentLoggerIndex();
        if (names.current && !names.baseName.empty() && entry >= 0 && check.GetAlarmLoggerName(entry).empty())
            check.SetAlarmLoggerName(entry, names.baseName);
        // The logger's entry has to exist before its raised state is read and later set.
        if (check.FindLoggerAlarm(names.name) < 0)
            check.AddLoggerAlarm(names.name, names.current != 0);
        // Reaching the limit is enough: with a limit of 60, a reading of 59.9 is skipped and 60.0
        // raises the alarm. A logger whose alarm is already raised stays quiet in later packets.
        if (check.IsAlarmRaised(names.name) || temperature < check.GetLimit())
            continue;
        auto* alarm = new CAlarm;
        alarm->SetSource(1);
        alarm->SetTextCode(codeTelemetryTemperature);
        alarm->SetNotificationLevel(check.m_level);
        alarm->SetRaisedTimeNow();
        alarm->SetUnitKind(0);
        alarm->SetValueFormat(0);
        alarm->SetLimit(check.GetLimit());
        alarm->SetMeasuredValue(temperature);
        alarm->m_nRunIndex = run->GetLiveGroupIndex();
        run->AddAlarm(*alarm);
        // From here on the pending list owns the alarm.
        m_pendingAlarms.push_back(alarm);
        check.SetAlarmRaised(1, names.name);
        // One packet raises at most one temperature alarm. The remaining checks and the analysis
        // alarms are left to a later packet, when this check is skipped as already raised.
        return 1;
    }
    return CheckAnalysisAlarms(run);
}

// ----- live analysis results ---------------------------------------------------

int CRunCheck::CheckAnalysisAlarms(CVekfile* run)
{
    if (!HasRecipe(run) || !run->IsReadyForRealTimeChecks())
        return 0;
    RunNames names;
    if (!BeginRealTime(run, names))
        return 0;
    CAnalysisResults* maximum = ResultsOf(run->FindAnalysis(kMaximumMinimumType, 0, 0));
    CAnalysisResults* timeAt = ResultsOf(run->FindAnalysis(kTimeAtType, 0, 0));
    CAnalysisParameters* maximumParameters =
        maximum != nullptr ? CAnalysisResults::FindParameters(run, kMaximumMinimumType, 0) : nullptr;
    CAnalysisParameters* timeAtParameters =
        timeAt != nullptr ? CAnalysisResults::FindParameters(run, kTimeAtType, 0) : nullptr;
    // The cast gives null for missing parameters too, which leaves the level count at 0 and so
    // keeps the time-at checks from deciding anything.
    const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(timeAtParameters);
    const int levelCount = levels != nullptr ? levels->GetLevelCount() : 0;
    const int probeCount = static_cast<int>(run->m_aProbeResults.size());

    int raised = 0;
    // The pass ends with the first alarm. Nothing is lost by that, because the cells of the others
    // stay armed: if two probes are over the limit, this call raises the first and the next call,
    // finding it marked, raises the second.
    for (int c = 0; c < GetAnalysisCheckCount() && !raised && probeCount > 0; ++c) {
        CRealTimeAnalysisCalculationCheck& check = m_analysisChecks[static_cast<size_t>(c)];
        const int type = check.GetType();
        if (!check.IsEnabled() || (type != typeMaximum && type != typeTimeAt))
            continue;
        CAnalysisResults* results = type == typeMaximum ? maximum : timeAt;
        CAnalysisParameters* parameters = type == typeMaximum ? maximumParameters : timeAtParameters;
        const CAlarmParameters* alarm = FindWatchedAlarm(parameters, 1, AnalysisCheckOrdinal(c));
        if (alarm == nullptr)
            continue;
        // Must come before the probe loop, since the decisions read and mark cells of the run's
        // table.
        PrepareState(check, run, names);
        for (int j = 0; j < probeCount && !raised; ++j) {
            int number = 0;
            if (!ProbeTakesPart(run, j, alarm, number))
                continue;
            if (results == nullptr || !results->HasResults() || (type == typeTimeAt && levelCount <= 0))
                continue;
            CheckMaximumOrTimeAt(type, &raised, alarm, results, run, &check, number, j, parameters);
        }
    }
    return raised;
}

void CRunCheck::CheckMaximumOrTimeAt(int type, int* raised, const CAlarmParameters* alarm,
                                     CAnalysisResults* results, CVekfile* run, CRealTimeCheck* check,
                                     int probeNumber, int probeIndex, CAnalysisParameters* parameters)
{
    // These results have a row per probe, so the probe index is passed a second time as the row.
    if (type == typeMaximum)
        DecideMaximumOrTimeAt(type, typeMaximum, kMaximumMinimumType, raised, alarm, results, run, check,
                              probeNumber, probeIndex, probeIndex, parameters);
    else if (type == typeTimeAt)
        DecideMaximumOrTimeAt(type, typeTimeAt, kTimeAtType, raised, alarm, results, run, check, probeNumber,
                              probeIndex, probeIndex, parameters);
}

// Turns a humidity check into the matching maximum or time-at decision. The text code keeps the
// humidity type, so the alarm can still be told from a temperature one.
void CRunCheck::CheckHumidity(int type, int* raised, const CAlarmParameters* alarm, CAnalysisResults* results,
                              CVekfile* run, CRealTimeCheck* check, int probeNumber, int probeIndex,
                              CAnalysisParameters* parameters)
{
    if (type != typeHumidityMaximum && type != typeHumidityTimeAt)
        return;
    // Humidity results hold one row per humidity probe.
    if (run->GetProbeMeasurementType(probeIndex) != 3)
        return;
    const int row = run->GetIndexWithinType(probeIndex, 3, false);
    if (row < 0)
        return;
    // The two positions differ here: the probe index goes into the alarm, while the row selects
    // the result among the humidity probes.
    DecideMaximumOrTimeAt(type == typeHumidityMaximum ? typeMaximum : typeTimeAt, type, kHumidityType, raised, alarm,
                          results, run, check, probeNumber, probeIndex, row, parameters);
}

// The decision shared by temperature and humidity. The type chooses the maximum or the time
// branch, while textCode and analysisType merely label the alarm. An alarm needs an armed cell,
// the rule's flag set in the result, a value that is set, and a value strictly above the limit.
void CRunCheck::DecideMaximumOrTimeAt(int type, int textCode, int analysisType, int* raised,
                                      const CAlarmParameters* alarm, CAnalysisResults* results, CVekfile* run,
                                      CRealTimeCheck* check, int probeNumber, int probeIndex, int row,
                                      CAnalysisParameters* parameters)
{
    // A null check also fails this cast, so no separate test is needed.
    auto* state = dynamic_cast<CRealTimeAnalysisCalculationCheck*>(check);
    if (state == nullptr || alarm == nullptr || results == nullptr || raised == nullptr)
        return;
    const std::string name = NameOf(run);
    const auto alarmId = static_cast<unsigned>(alarm->GetAlarmId());

    if (type == typeMaximum) {
        auto* maximum = dynamic_cast<CMaximumMinimumAnalysisResults*>(results);
        if (maximum == nullptr || state->IsAlarmRaised(probeNumber, 0, name))
            return;
        const CMaximumMinimumResult* result = maximum->GetResult(row, 0);
        const double limit = NumberLimit(alarm);
        // A maximum equal to the limit does not raise. Writing the test as a negated comparison
        // also turns away a value that is not a number.
        if (result == nullptr || !result->AreAlarmFlagsSet(alarmId) || IsUnsetValue(result->GetMaximum()) ||
            !(result->GetMaximum() > limit))
            return;
        CAlarm* raisedAlarm = RaiseAlarm(textCode, analysisType, probeIndex, -1, state->m_level, 0, limit, 1, run);
        raisedAlarm->SetMeasuredValue(result->GetMaximum());
        Deliver(raisedAlarm, run, false);
        *raised = 1;
        // Without this mark the same maximum would raise a new alarm on each later pass, as it
        // stays above the limit.
        state->MarkAlarmRaised(probeNumber, 0, name);
        return;
    }

    auto* timeAt = dynamic_cast<CTimeAtMeasurementAnalysisResults*>(results);
    const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(parameters);
    if (timeAt == nullptr || levels == nullptr)
        return;
    const long long limit = TimeLimit(alarm);
    // Takes the level and the table column separately: a rule for a single level always uses
    // column 0, whichever level it watches, while a rule over all levels uses one column per
    // level.
    auto decide = [&](int level, int column) {
        if (state->IsAlarmRaised(probeNumber, column, name))
            return;
        const CTimeAtMeasurementResult* result = timeAt->GetResult(row, level, 0);
        if (result == nullptr || !result->AreAlarmFlagsSet(alarmId) || result->GetTime().IsNotSet() ||
            !(result->GetTime().GetMilliseconds() > limit))
            return;
        // The level is stored as the alarm's item index, and limit and measured value are both in
        // milliseconds.
        CAlarm* raisedAlarm = RaiseAlarm(textCode, analysisType, probeIndex, level, state->m_level, 2,
                                         static_cast<double>(limit), 1, run);
        raisedAlarm->SetMeasuredValue(static_cast<double>(result->GetTime().GetMilliseconds()));
        Deliver(raisedAlarm, run, false);
        *raised = 1;
        state->MarkAlarmRaised(probeNumber, column, name);
    };
    // The level comes from the rule when alarms are set per level, otherwise from the analysis
    // settings. A negative level means that all levels are watched.
    const int level = levels->GetAlarmsPerLevel() ? alarm->GetLevelIndex() : levels->GetSelectedLevel();
    if (level >= 0) {
        decide(level, 0);
        return;
    }
    const int levelCount = levels->GetLevelCount();
    // PrepareState creates a single column, so the first pass over three levels replaces it with
    // three. The new table is fully armed and earlier marks are gone, which is why it is replaced
    // only when the column count differs.
    if (state->GetColumnCount(name) != levelCount) {
        std::vector<int> numbers;
        run->GetProbeNumbers(numbers, true, false);
        state->SetTable(numbers, levelCount, name, false);
    }
    // Stops at the first level that raises; the later levels keep their armed cells for the next
    // pass.
    for (int i = 0; i < levelCount && !*raised; ++i)
        decide(i, i);
}

// ----- rising-temperature crossings ----------------------------------------------

int CRunCheck::CheckTelemetryData(CVekfile* run, const CMilliseconds& time, int* surveyChanged)
{
    (void)time;
    (void)surveyChanged;
    if (run == nullptr)
        return 0;
    CAnalysisParameters* parameters = CAnalysisResults::FindParameters(run, kRisingTempType, 0);
    if (parameters == nullptr)
        return 0;
    RunNames names;
    if (!BeginRealTime(run, names))
        return 0;
    int raised = 0;
    const int probeCount = static_cast<int>(run->m_aProbeResults.size());
    // Unlike the analysis checks, this loop goes on after an alarm. The samples are examined once
    // as they arrive, and a crossing passed over now would not be found again later.
    for (int c = 0; c < GetTelemetryCheckCount(); ++c) {
        CRealTimeTelemetryDataCheck& check = m_telemetryChecks[static_cast<size_t>(c)];
        if (!check.IsEnabled() || (check.GetType() != typeRise && check.GetType() != typeFall))
            continue;
        const CAlarmParameters* alarm =
            FindWatchedAlarm(parameters, AlarmIdOfType(check.GetType()), TelemetryCheckOrdinal(c));
        if (alarm == nullptr)
            continue;
        PrepareState(check, run, names);
        for (int j = 0; j < probeCount; ++j) {
            int number = 0;
            if (ProbeTakesPart(run, j, alarm, number))
                CheckCrossing(check.GetType(), &raised, alarm, nullptr, run, &check, number, j, parameters);
        }
    }
    return raised;
}

// Walks through the samples that are new since the last call and raises an alert when the value
// passes to the alarming side of the limit. The side, the sample count and whether a valid sample
// has been seen are kept per probe between calls, so a crossing between two calls is noticed. For
// a rise through 50, the samples 40, 55, 60, 45, 52 raise at 55 and at 52.
void CRunCheck::CheckCrossing(int type, int* raised, const CAlarmParameters* alarm, CAnalysisResults* results,
                              CVekfile* run, CRealTimeCheck* check, int probeNumber, int probeIndex,
                              CAnalysisParameters* parameters)
{
    (void)results;
    (void)parameters;
    auto* crossing = dynamic_cast<CRealTimeTelemetryDataCheck*>(check);
    const CProbeResult* probe = run != nullptr ? run->GetProbeResult(probeIndex) : nullptr;
    if (crossing == nullptr || alarm == nullptr || probe == nullptr || !probe->IsEnabled() ||
        probe->GetMeasurementType() != 0 || probe->GetSampleCount() == 0)
        return;
    const int entry = crossing->FindEntry(NameOf(run));
    CRealTimeLoggerData* data = crossing->GetEntry(entry);
    const int position = crossing->FindProbe(probeNumber, entry);
    if (data == nullptr || position < 0)
        return;
    const auto at = static_cast<size_t>(position);
    const double level = NumberLimit(alarm);
    const int last = probe->GetSampleCount() - 1;
    // Continues after the samples already examined: with 9 examined and 12 present, the loop runs
    // over 9, 10 and 11. The bounds keep the start inside the data even when the probe now has
    // fewer samples than before.
    const int start = std::max(0, std::min(static_cast<int>(data->m_anSamplesExamined[at]), last));
    int above = data->m_anState[at];
    int seen = data->m_anStarted[at];
    // Begins on the quiet side of the limit, which is below it for a rise and above it for a fall.
    if (start == 0)
        above = type == typeFall ? 1 : 0;
    for (int i = start; i <= last; ++i) {
        const double x = probe->GetValue(static_cast<unsigned>(i));
        // An invalid sample changes neither the side nor the seen flag, so a gap in the data does
        // not count as a crossing.
        if (!IsValidMeasurement(x))
            continue;
        bool alarmNow = false;
        // The first valid sample just fixes the side. A run that starts at 60 with a rise limit of
        // 50 raises nothing until it has been below 50 and reaches it again.
        if (!seen) {
            if (type == typeRise && x >= level)
                above = 1;
            else if (type == typeFall && x <= level)
                above = 0;
        } else if (type == typeRise) {
            // A value equal to the limit already counts as the alarming side, for a rise as well
            // as for a fall.
            if (x >= level) {
                alarmNow = above == 0;
                above = 1;
            } else {
                above = 0;
            }
        } else {
            if (x <= level) {
                alarmNow = above == 1;
                above = 0;
            } else {
                above = 1;
            }
        }
        seen = 1;
        if (alarmNow) {
            CAlarm* alarmRaised = RaiseAlarm(type, kRisingTempType, probeIndex, -1, 2, 0, level, type == typeRise,
                                             run);
            alarmRaised->SetAbove(type == typeRise ? 1 : 0);
            alarmRaised->SetMeasuredValue(x);
            Deliver(alarmRaised, run, true);
            if (raised != nullptr)
                *raised = 1;
        }
    }
    // Written back once after the loop, so the next call picks up with the same side and position.
    data->m_anSamplesExamined[at] = static_cast<unsigned>(last + 1);
    data->m_anState[at] = above;
    data->m_anStarted[at] = seen;
}

// ----- building and keeping the checks ----------------------------------------------

void CRunCheck::BuildChecks(CVekfile* run, int type)
{
    // For all types the internal temperature checks themselves stay, as they come from settings
    // and not from the recipe; just their per-logger state is cleared.
    if (type == typeAll) {
        for (CInternalLoggerTemperatureCheck& check : m_internalTempChecks)
            check.ClearLoggerAlarms();
        m_analysisChecks.clear();
        m_telemetryChecks.clear();
    } else {
        RemoveChecksOfType(type);
    }
    // Tested after the removal, so a run without a recipe does not keep checks from earlier
    // parameters.
    if (!HasRecipe(run))
        return;
    if (type == typeAll || type == typeMaximum)
        AppendAnalysisChecks(CAnalysisResults::FindParameters(run, kMaximumMinimumType, 0), 1, typeMaximum);
    if (type == typeAll || type == typeTimeAt)
        AppendAnalysisChecks(CAnalysisResults::FindParameters(run, kTimeAtType, 0), 1, typeTimeAt);
    if (type == typeAll || type == typeRise || type == typeFall) {
        const CAnalysisParameters* rising = CAnalysisResults::FindParameters(run, kRisingTempType, 0);
        // The rules are taken in their own order and rises and falls may alternate. Ordinals are
        // counted per type, so each check still finds its rule.
        for (int i = 0; rising != nullptr && i < rising->GetAlarmParametersCount(); ++i) {
            const CAlarmParameters* rule = rising->GetAlarmParameters(i);
            const int id = rule != nullptr ? rule->GetAlarmId() : 0;
            if (id == 1 && type != typeFall)
                AddTelemetryCheck(typeRise);
            else if (id == 2 && type != typeRise)
                AddTelemetryCheck(typeFall);
        }
    }
}

void CRunCheck::ResetChecks(int type)
{
    for (CRealTimeAnalysisCalculationCheck& check : m_analysisChecks) {
        if (type == typeAll || check.GetType() == type)
            check.Reset();
    }
}

int CRunCheck::HasChecks(const CVekfile* run) const
{
    // These checks do not depend on analysis parameters and are enough without a recipe.
    if (!m_internalTempChecks.empty() || m_bCheckInternalTemp || m_bCheckBatteryCharge || m_bCheckInvalidResults)
        return 1;
    if (!HasRecipe(run))
        return 0;
    if (HasWatchedAlarm(CAnalysisResults::FindParameters(run, kMaximumMinimumType, 0), 1) ||
        HasWatchedAlarm(CAnalysisResults::FindParameters(run, kTimeAtType, 0), 1))
        return 1;
    const CAnalysisParameters* rising = CAnalysisResults::FindParameters(run, kRisingTempType, 0);
    return HasWatchedAlarm(rising, 1) || HasWatchedAlarm(rising, 2) ? 1 : 0;
}

// Brings the checks in line with edited parameters without rebuilding them all, so that checks of
// unchanged rules keep their state. Old and new rules with the same id are compared by position.
void CRunCheck::UpdateAlarmChecks(const CVekfile* run, const CAnalysisParameters* oldParameters,
                                  const CAnalysisParameters* newParameters, int alarmId, int checkType)
{
    if (run == nullptr || oldParameters == nullptr || newParameters == nullptr || !run->IsRealTimeRun())
        return;
    const std::vector<const CAlarmParameters*> oldRules = RulesWithId(oldParameters, alarmId);
    const std::vector<const CAlarmParameters*> newRules = RulesWithId(newParameters, alarmId);
    const bool telemetry = checkType == typeRise || checkType == typeFall;

    // The k-th check of the type in the list that holds that kind.
    auto kthCheck = [&](int k) -> CRealTimeRunCheck* {
        int ordinal = 0;
        if (telemetry) {
            for (CRealTimeTelemetryDataCheck& check : m_telemetryChecks) {
                // The ordinal advances only on checks of the wanted type, because the second half
                // of the condition is not evaluated for the others.
                if (check.GetType() == checkType && ordinal++ == k)
                    return &check;
            }
        } else {
            for (CRealTimeAnalysisCalculationCheck& check : m_analysisChecks) {
                if (check.GetType() == checkType && ordinal++ == k)
                    return &check;
            }
        }
        return nullptr;
    };
    // Removes the first check of the type whose ordinal is at least k.
    auto removeFrom = [&](int k) {
        auto erase = [&](auto& list) {
            int ordinal = 0;
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->GetType() != checkType)
                    continue;
                if (ordinal++ >= k) {
                    list.erase(it);
                    // Leaves at once, since erasing makes the iterator invalid.
                    return;
                }
            }
        };
        erase(m_analysisChecks);
        erase(m_telemetryChecks);
    };

    const size_t walk = std::max(oldRules.size(), newRules.size());
    for (size_t k = 0; k < walk; ++k) {
        const bool hasOld = k < oldRules.size();
        const bool hasNew = k < newRules.size();
        // A rule beyond the old count gets a new check at the end of the list, where its ordinal
        // equals the rule's position.
        if (hasNew && !hasOld) {
            if (telemetry)
                AddTelemetryCheck(checkType);
            else
                AddAnalysisCheck(checkType);
        } else if (hasNew && hasOld) {
            const CAlarmParameters* before = oldRules[k];
            const CAlarmParameters* after = newRules[k];
            // If either probe selection is missing, the pointers are compared, which gives equal
            // just when both are missing. The contents are compared when both exist.
            const bool sameProbes = before->GetProbes() == nullptr || after->GetProbes() == nullptr
                                        ? before->GetProbes() == after->GetProbes()
                                        : before->GetProbes()->IsEqual(*after->GetProbes()) != 0;
            // An unchanged rule leaves its check alone; resetting it would arm probes again and
            // repeat alarms already raised.
            if (TenthsOf(before) == TenthsOf(after) && sameProbes &&
                before->GetLevelIndex() == after->GetLevelIndex())
                continue;
            if (CRealTimeRunCheck* check = kthCheck(static_cast<int>(k))) {
                // A changed limit, level or probe selection makes the old marks meaningless. The
                // next pass finds no state for the run and PrepareState sets up a fresh one.
                check->Reset();
                check->SetEnabled(1);
            }
        } else if (hasOld) {
            const int keep = newRules.empty() ? 0 : static_cast<int>(newRules.size()) - 1;
            removeFrom(keep);
        }
    }
}

// The state of the old name is dropped and not carried over, so under the new name the checks work
// with that name's own entry or build a new one.
void CRunCheck::RunRenamed(const std::string& oldName, const std::string& newName)
{
    for (CInternalLoggerTemperatureCheck& check : m_internalTempChecks) {
        check.RemoveLoggerAlarm(oldName);
        check.SetCurrentLogger(newName);
    }
    for (CRealTimeAnalysisCalculationCheck& check : m_analysisChecks)
        check.Rename(oldName, newName);
    for (CRealTimeTelemetryDataCheck& check : m_telemetryChecks)
        check.Rename(oldName, newName);
}

void CRunCheck::RunClosed(const CVekfile* run)
{
    if (run == nullptr)
        return;
    // The names are collected first, the run's own and those of its live group overlays, as all of
    // them may have state in the checks.
    std::vector<std::string> names{NameOf(run)};
    for (int k = 0; k < run->GetOverlayCount(true); ++k)
        if (const CVekfile* overlay = run->GetOverlay(k); overlay != nullptr && overlay->IsLiveGroupMember())
            names.push_back(NameOf(overlay));
    for (const std::string& name : names) {
        for (CInternalLoggerTemperatureCheck& check : m_internalTempChecks)
            check.RemoveLoggerAlarm(name);
        for (CRealTimeAnalysisCalculationCheck& check : m_analysisChecks)
            check.RemoveRun(name);
        for (CRealTimeTelemetryDataCheck& check : m_telemetryChecks)
            check.RemoveRun(name);
    }
}

// ----- helpers of the industry checks ---------------------------------------------------

int CRunCheck::VisitAnalysisChecks(CVekfile* run, const std::vector<int>& types, const ParametersOfType& parametersOf,
                                   const ProbeDecision& decide)
{
    // The null test has to come before BeginRealTime, which uses the run at once.
    RunNames names;
    if (run == nullptr || !BeginRealTime(run, names))
        return 0;
    const int probeCount = static_cast<int>(run->m_aProbeResults.size());
    int raised = 0;
    for (int c = 0; c < GetAnalysisCheckCount() && !raised && probeCount > 0; ++c) {
        CRealTimeAnalysisCalculationCheck& check = m_analysisChecks[static_cast<size_t>(c)];
        if (!check.IsEnabled() || std::find(types.begin(), types.end(), check.GetType()) == types.end())
            continue;
        // Null from parametersOf is allowed; it yields no rules, and the check is skipped.
        const CAlarmParameters* alarm =
            FindWatchedAlarm(parametersOf(check.GetType()), AlarmIdOfType(check.GetType()), AnalysisCheckOrdinal(c));
        if (alarm == nullptr)
            continue;
        PrepareState(check, run, names);
        // The decision reports an alarm through the flag, which ends the pass as in
        // CheckAnalysisAlarms and leaves the other probes armed for the next one.
        for (int j = 0; j < probeCount && !raised; ++j) {
            int number = 0;
            if (ProbeTakesPart(run, j, alarm, number))
                decide(check, alarm, j, number, &raised);
        }
    }
    return raised;
}

// Gives the run's table the wanted number of columns. A different count replaces the table and
// arms all its cells again, while an equal count keeps the marks. A count of 0 or less changes
// nothing.
void CRunCheck::EnsureColumns(CRealTimeAnalysisCalculationCheck& check, const CVekfile* run, int columns)
{
    const std::string name = NameOf(run);
    if (columns > 0 && check.GetColumnCount(name) != columns) {
        std::vector<int> numbers;
        run->GetProbeNumbers(numbers, true, false);
        check.SetTable(numbers, columns, name, false);
    }
}

// Adds checks in rule order for parameters whose rules lead to different check types. The callback
// returns 0 for an id that has no check.
void CRunCheck::AppendChecksByRule(const CAnalysisParameters* parameters, const std::function<int(int id)>& typeOfId,
                                   int requested)
{
    for (int i = 0; parameters != nullptr && i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        const int type = rule != nullptr ? typeOfId(rule->GetAlarmId()) : 0;
        // Does not look at the rule's switches, so an inactive rule keeps its place in the
        // ordinals and FindWatchedAlarm filters it later.
        if (type != 0 && (requested == typeAll || requested == type))
            AddAnalysisCheck(type);
    }
}
