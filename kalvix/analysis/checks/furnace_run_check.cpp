/*
 * Follows a live furnace survey through a list of per-set-point states and, once recording ends,
 * looks for logger warnings and invalid probe values. SetUp must fill the list first; without it
 * the live pass visits no set point. Each telemetry call goes through CheckTelemetryData, which
 * lets the base checks run first and then hands the set points in index order to CheckSetPoint.
 * That method moves a state forward from waiting to stabilised and turns pending flags into alerts
 * or alarms, clearing each flag so that the event isn't raised again. Set points can be linked to
 * an earlier one, and then its progress decides when they start.
 */
#include "kalvix/analysis/checks/furnace_run_check.h"

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"

#include <cmath>
#include <string>

IMPLEMENT_DYNAMIC(CFurnaceRunCheck, CRunCheck)

namespace {

// Used both to look up the survey parameters of a run and to tag the alarms raised for the survey.
constexpr int kSurveyType = 18;

CFurnaceSurveyAnalysisParameters* SurveyOf(const CVekfile* run)
{
    // Null when nothing is found or when the parameters found are of another class, so callers
    // have to test the result.
    return dynamic_cast<CFurnaceSurveyAnalysisParameters*>(CAnalysisResults::FindParameters(run, kSurveyType, 0));
}

// The run itself and, for a live group, its overlays that belong to it.
std::vector<CVekfile*> GroupRuns(CVekfile* run)
{
    // The run itself comes first, also when it isn't in a live group, so the list is never empty.
    std::vector<CVekfile*> runs{run};
    if (run->IsLiveGroupMember()) {
        for (int k = 0; k < run->GetOverlayCount(true); ++k) {
            CVekfile* overlay = run->GetOverlay(k);
            if (overlay != nullptr && overlay->IsLiveGroupMember())
                runs.push_back(overlay);
        }
    }
    return runs;
}

bool HasRunCheckAlarm(const CVekfile* run, int code)
{
    for (int i = 0; i < run->GetAlarmCount(); ++i) {
        const CAlarm* alarm = run->GetAlarm(i);
        // Source 1 is what CheckFinishedRun sets on its own alarms; an alarm with the same text
        // code from another source doesn't count.
        if (alarm != nullptr && alarm->GetSource() == 1 && alarm->GetTextCode() == code)
            return true;
    }
    return false;
}

// Whether a probe holds an invalid value inside the survey window (run
// time); a missing probe counts as invalid.
bool HasInvalidValueInWindow(const CVekfile* run, int index, long long start, long long end)
{
    const CProbeResult* probe = run->GetProbeResult(index);
    if (probe == nullptr)
        return true;
    CMilliseconds origin;
    // Without an offset the sample times are taken as run time unchanged. With an offset of 5000
    // ms, a sample at 65000 ms counts as 60000 ms.
    if (!run->GetProbeTimeOffset(index, origin, false))
        origin = CMilliseconds(0);
    for (int i = 0; i < probe->GetSampleCount(); ++i) {
        CMilliseconds time;
        // A sample without a readable time can't be placed in the window and is passed over.
        if (!probe->GetSampleTime(i, time))
            continue;
        const long long t = time.GetMilliseconds() - origin.GetMilliseconds();
        if (t < start)
            continue;
        // Ending here relies on sample times that ascend. Both limits belong to the window, since
        // only t < start and t > end are left out.
        if (t > end)
            break;
        if (!IsValidMeasurement(probe->GetValue(static_cast<unsigned>(i))))
            return true;
    }
    return false;
}

// The run time of the last sample of the first enabled temperature probe
// with data (over the live group when asked); false without one.
bool LatestSampleTime(CVekfile* run, bool liveGroup, CMilliseconds& time)
{
    for (CVekfile* member : liveGroup ? GroupRuns(run) : std::vector<CVekfile*>{run}) {
        for (const CProbeResult* probe : member->m_aProbeResults) {
            if (probe == nullptr || !probe->IsEnabled() || probe->GetMeasurementType() != 0 ||
                probe->GetSampleCount() == 0)
                continue;
            // A probe whose last sample has no time is passed over and the next one is tried. When
            // no probe qualifies, the caller's time stays untouched.
            CMilliseconds last;
            if (!probe->GetSampleTime(probe->GetSampleCount() - 1, last))
                continue;
            time = last - probe->GetAdjustedStartTime(0);
            return true;
        }
    }
    return false;
}

} // namespace

// The pointer leads into the vector, so a later SetUp, which clears and refills it, makes it
// invalid.
CFurnaceSurveySetPointCheck* CFurnaceRunCheck::GetSetPointCheck(int index)
{
    return index >= 0 && index < GetSetPointCheckCount() ? &m_setPointChecks[static_cast<size_t>(index)] : nullptr;
}

void CFurnaceRunCheck::SetUp(const CFurnaceSurveyAnalysisParameters* parameters, int outOfTolerance,
                             int setPointStart, int surveyTime, int inTolerance)
{
    // The old checks go even when parameters is null; in that case the minimum survey time keeps
    // its former value.
    m_setPointChecks.clear();
    if (parameters == nullptr)
        return;
    const bool inOrder = parameters->AreSetPointsInOrder(1) != 0;
    // One pattern is filled in anew for each set point and copied into the list. The four alarm
    // switches are set once, so all set points start with the same ones.
    CFurnaceSurveySetPointCheck pattern;
    pattern.m_bOvershootPending = outOfTolerance;
    pattern.m_bSetPointStartPending = setPointStart;
    pattern.m_bSurveyTimePending = surveyTime;
    pattern.m_bInTolerancePending = inTolerance;
    double previous = -273.0;
    for (int i = 0; i < parameters->GetSetPointCount(); ++i) {
        const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(i);
        pattern.m_setPoint = point->GetSetPointTemperature();
        pattern.m_lowerTolerance = point->GetLowerTolerance();
        pattern.m_upperTolerance = point->GetUpperTolerance();
        pattern.m_bStabiliseByTime = parameters->m_nStabiliseByTime;
        pattern.m_byTimeHold = parameters->GetStabilizeByTimeTime();
        if (!pattern.m_bStabiliseByTime) {
            pattern.m_nStabilisationProbeCount = 5;
            pattern.m_stabilisationBand = CDegreesC(5.0, kUnitCelsius);
            pattern.m_byTempHold = CMilliseconds(600000);
            if (parameters->m_nAdvancedStabilisation) {
                pattern.m_nStabilisationProbeCount = point->m_nStabilisationProbeCount;
                pattern.m_stabilisationBand = point->GetStabilisationBand();
                pattern.m_byTempHold = point->GetStabilisationTime();
            } else {
                pattern.m_nStabilisationProbeCount = parameters->m_nStabiliseByTempProbeCount;
                pattern.m_stabilisationBand = parameters->GetStabilizeByTempTemp();
                pattern.m_byTempHold = parameters->GetStabilizeByTempTime();
            }
        }
        const double temperature = pattern.m_setPoint.GetCelsius();
        if (i > 0) {
            // Links the set point to the one before it, which makes CheckTelemetryData hold it
            // back until that one has made progress.
            if (!inOrder)
                pattern.m_nPrevious = i - 1;
            // Equal temperatures are linked whatever the order setting, because the same readings
            // would satisfy both set points at once. For 800, 800 the first check gets
            // m_bNextHasSameTemperature and the second gets m_nPrevious 0. The small margin
            // absorbs rounding in the conversion to Celsius.
            if (std::fabs(temperature - previous) < 1e-7) {
                m_setPointChecks.back().m_bNextHasSameTemperature = 1;
                pattern.m_nPrevious = i - 1;
            }
        }
        m_setPointChecks.push_back(pattern);
        previous = temperature;
    }
    m_minimumSurveyTime = parameters->GetMinimumSurveyTime();
}

int CFurnaceRunCheck::AllSetPointsReached() const
{
    // Any state past waiting counts as reached, so coming into tolerance is enough and stabilising
    // isn't required. With no checks at all the answer is 1.
    for (const CFurnaceSurveySetPointCheck& check : m_setPointChecks) {
        if (check.m_nState == CFurnaceSurveySetPointCheck::stateWaiting)
            return 0;
    }
    return 1;
}

void CFurnaceRunCheck::RemoveSetPoints(CFurnaceSurveyAnalysisParameters* parameters, int reached) const
{
    // Checks and set points are paired by index alone, so differing counts leave the parameters as
    // they are.
    if (parameters == nullptr || parameters->GetSetPointCount() != GetSetPointCheckCount())
        return;
    // Runs from the back so that a removal doesn't move the set points still to be examined. The
    // checks themselves stay, so after a removal the counts differ and a second call does nothing.
    for (int i = GetSetPointCheckCount() - 1; i >= 0; --i) {
        const bool isReached = m_setPointChecks[static_cast<size_t>(i)].m_nState >= 1;
        if (isReached == (reached != 0))
            parameters->RemoveSetPoint(i);
    }
    const int count = parameters->GetSetPointCount();
    // Keeps the selection inside the shortened list: with set point 2 selected and one left, it
    // becomes 0; with none left it becomes -1.
    if (parameters->GetSelectedSetPoint() >= count)
        parameters->SetSelectedSetPoint(count - 1);
}

void CFurnaceRunCheck::ShiftTimes(const CMilliseconds& offset)
{
    // m_searchStart needs no shift, as CheckSetPoint derives it again from m_inToleranceTime
    // before it reads it.
    for (CFurnaceSurveySetPointCheck& check : m_setPointChecks) {
        check.m_inToleranceTime += offset;
        check.m_setPointStart += offset;
        check.m_activationTime += offset;
    }
}

int CFurnaceRunCheck::HasChecks(const CVekfile* run) const
{
    if (CRunCheck::HasChecks(run))
        return 1;
    // Of the four survey flags only the one for leaving the band counts here; pending alerts for
    // tolerance, start or survey time don't.
    for (const CFurnaceSurveySetPointCheck& check : m_setPointChecks) {
        if (check.m_bOvershootPending)
            return 1;
    }
    return 0;
}

// ----- when live recording ends --------------------------------------------------

int CFurnaceRunCheck::CheckFinishedRun(CVekfile* run)
{
    if (run == nullptr)
        return 0;
    if (!run->IsFurnaceSurveyRun())
        return CRunCheck::CheckFinishedRun(run);
    int result = 0;
    for (CVekfile* examined : GroupRuns(run)) {
        if (!examined->IsFurnaceSurveyRun())
            continue;
        // Looked up before anything is added, so that a second call doesn't repeat an alarm the
        // run already carries.
        const bool hasBattery = HasRunCheckAlarm(examined, codeBattery);
        const bool hasTemperature = HasRunCheckAlarm(examined, codeInternalTemperature);
        const bool hasInvalid = HasRunCheckAlarm(examined, codeInvalidValues);
        CAlarm alarm;
        alarm.SetSource(1);
        alarm.SetNotificationLevel(2);
        alarm.SetRaisedTimeNow();
        alarm.m_nRunIndex = examined->GetLiveGroupIndex();
        // At most one of the two logger alarms results per run, since the logger warning is either
        // 1 or 2.
        int code = 0;
        if (!hasBattery && GetCheckBatteryCharge() && examined->GetLoggerWarning() == 1)
            code = codeBattery;
        else if (!hasTemperature && GetCheckInternalTemp() && examined->GetLoggerWarning() == 2)
            code = codeInternalTemperature;
        if (code != 0) {
            alarm.SetTextCode(code);
            examined->AddAlarm(alarm);
            // The run is given the local alarm, while m_pendingAlarms holds a pointer to a
            // separate heap copy that outlives this loop pass.
            m_pendingAlarms.push_back(new CAlarm(alarm));
            result = 1;
        }
        if (hasInvalid || !GetCheckInvalidResults())
            continue;
        // The window reaches from the start of the first set point to the end of the last. Without
        // a survey or set points both limits stay 0, and the start >= end test below skips the
        // run.
        long long start = 0;
        long long end = 0;
        if (const CFurnaceSurveyAnalysisParameters* survey = SurveyOf(examined)) {
            const int count = survey->GetSetPointCount();
            if (count > 0) {
                start = survey->GetSetPoint(0)->GetStartTime().GetMilliseconds();
                end = survey->GetSetPoint(count - 1)->GetEndTime().GetMilliseconds();
            }
        }
        if (start >= end)
            continue;
        const int probes = static_cast<int>(examined->m_aProbeResults.size());
        for (int i = 0; i < probes; ++i) {
            if (HasInvalidValueInWindow(examined, i, start, end)) {
                alarm.SetTextCode(codeInvalidValues);
                examined->AddAlarm(alarm);
                // One alarm stands for the whole run, so the first probe with an invalid value
                // ends the search.
                break;
            }
        }
    }
    run->SetHasRealTimeChecks(HasChecks(run));
    return result;
}

// ----- the live survey -----------------------------------------------------------

void CFurnaceRunCheck::AddMarker(const char* text, const CMilliseconds& time, CVekfile* run) const
{
    if (!m_bAddMarkers || run == nullptr)
        return;
    // The two heights are taken from the full zoom, at 90% and 50% of its range: for values from 0
    // to 200 they are 180 and 100.
    const CZoom& zoom = run->GetFullZoom();
    const double low = zoom.GetLowValue();
    const double high = zoom.GetHighValue();
    CMemo memo(CString(text), time, high - 0.1 * (high - low), time, low + 0.5 * (high - low), 1);
    memo.SetColour(0);
    memo.SetPointerStyle(1);
    memo.SetPointerHidden(0);
    run->AddMemo(memo);
}

void CFurnaceRunCheck::RaiseAlert(int messageId, double limit, CVekfile* run, double measured, int secondProbe)
{
    CAlarm* alert = RaiseAlarm(messageId, kSurveyType, -1, -1, 2, 0, limit, 1, run);
    // The measured value and second probe are filled in before AddAlert, so that the alert handed
    // to the run carries them.
    alert->SetMeasuredValue(measured);
    alert->m_nSecondProbe = secondProbe;
    run->AddAlert(*alert);
}

int CFurnaceRunCheck::CheckTelemetryData(CVekfile* run, const CMilliseconds& time, int* surveyChanged)
{
    if (!IsCheckingEnabled() || run == nullptr)
        return 0;
    // An overlay of a live group is replaced by its base run, so the group is evaluated from one
    // place whichever member delivered the data.
    if (run->IsLiveGroupMember() && run->IsOverlay() && run->GetBaseRun() != nullptr)
        run = run->GetBaseRun();
    CFurnaceSurveyAnalysisParameters* survey = SurveyOf(run);
    if (survey == nullptr)
        return 0;
    const bool liveGroup = run->IsLiveGroupMember() != 0;
    for (CVekfile* member : liveGroup ? GroupRuns(run) : std::vector<CVekfile*>{run}) {
        // The survey waits until every member has samples; until then the base checks below don't
        // run either.
        if (!member->HasSamples())
            return 0;
    }
    const int probeCount = liveGroup ? run->GetLiveGroupProbeCount() : static_cast<int>(run->m_aProbeResults.size());

    // An alarm from the base checks ends the call. The survey states are untouched and go on from
    // the same point with the next call.
    const int rising = CRunCheck::CheckTelemetryData(run, time, surveyChanged);
    if (rising)
        return rising;

    bool changed = false;
    int raised = 0;
    // What set points without a previous one hand to their searches: the
    // whole run, or what a linked set point visited before left there.
    int startKnown = 0;
    CMilliseconds watchStart;
    for (int i = 0; i < GetSetPointCheckCount(); ++i) {
        CFurnaceSurveySetPointCheck& check = m_setPointChecks[static_cast<size_t>(i)];
        const int previous = check.m_nPrevious;
        if (i > 0 && previous >= 0 && previous < GetSetPointCheckCount()) {
            const CFurnaceSurveySetPointCheck& before = m_setPointChecks[static_cast<size_t>(previous)];
            // A successor at the same temperature waits until the earlier set point has no alarm
            // pending and has held its survey time. At another temperature it is enough that the
            // earlier one has come into tolerance. Only this set point is skipped; later ones are
            // still visited.
            const bool waiting =
                before.m_bNextHasSameTemperature
                    ? (!before.IsClear() || !before.m_bSurveyComplete)
                    : before.m_nState == CFurnaceSurveySetPointCheck::stateWaiting;
            if (waiting)
                continue;
            // The activation time is stamped once, when the earlier set point first lets this one
            // go, and limits its searches to data from there on. If no sample time is available,
            // the flag stays 0 and the next call tries again.
            if (!check.m_bActivated && LatestSampleTime(run, liveGroup, check.m_activationTime))
                check.m_bActivated = 1;
            startKnown = check.m_bActivated;
            watchStart = check.m_activationTime;
        }
        // An event ends the pass, so later set points get their turn with the next call.
        if (CheckSetPoint(i, run, survey, liveGroup, probeCount, changed, raised, startKnown, watchStart))
            break;
    }
    // Only ever written as 1 here, so the flag keeps what the base checks or the caller put there
    // when nothing changed.
    if (changed && surveyChanged != nullptr)
        *surveyChanged = 1;
    return raised;
}

bool CFurnaceRunCheck::CheckSetPoint(int index, CVekfile* run, CFurnaceSurveyAnalysisParameters* survey,
                                     bool liveGroup, int probeCount, bool& changed, int& raisedAny, int startKnown,
                                     const CMilliseconds& watchStart)
{
    CFurnaceSurveySetPointCheck& check = m_setPointChecks[static_cast<size_t>(index)];
    const double setPoint = check.m_setPoint.GetCelsius();
    const double lowerTolerance = check.m_lowerTolerance.GetCelsius();
    const double upperTolerance = check.m_upperTolerance.GetCelsius();
    // Both tolerances are added, so a lower one is normally negative: 800 with -10 and +10 gives a
    // band from 790 to 810.
    const double lower = setPoint + lowerTolerance;
    const double upper = setPoint + upperTolerance;
    const bool byTime = check.m_bStabiliseByTime != 0;
    const char* const kind = byTime ? "Stabilizing by Time: " : "Stabilizing by Temp: ";
    const int count = GetSetPointCheckCount();
    // Set when the next set point is linked to this one and has the same temperature. It keeps the
    // search for the start and the survey time going even with no alert pending, because the
    // successor waits for m_bSurveyComplete.
    const int linkedSuccessor = (!check.m_bSurveyComplete && index + 1 < count &&
                                 m_setPointChecks[static_cast<size_t>(index) + 1].m_nPrevious == index)
                                    ? check.m_bNextHasSameTemperature
                                    : 0;
    CMilliseconds dataStart;
    CMilliseconds dataEnd;
    const bool hasData = run->GetCombinedTimeRange(dataStart, dataEnd, liveGroup);

    bool cameIn = false;
    // All probes came into tolerance: the earlier set points are done with.
    auto enterTolerance = [&](const CMilliseconds& found, const std::string& marker) {
        check.m_nState = CFurnaceSurveySetPointCheck::stateInTolerance;
        check.m_inToleranceTime = found;
        // Clears all four flags of the lower indices, so an earlier set point raises nothing more
        // once a later one has been reached.
        for (int k = 0; k < index; ++k)
            m_setPointChecks[static_cast<size_t>(k)].ClearPendingFlags();
        changed = true;
        cameIn = true;
        AddMarker(marker.c_str(), found, run);
    };

    // Fixed before the steps below change the state, so the plain tolerance search further down
    // doesn't run in a call that has already searched here.
    const bool searched =
        !check.m_bSetPointStartFound && (check.m_bSetPointStartPending || check.m_bSurveyTimePending || linkedSuccessor);
    if (searched) {
        CMilliseconds found;
        if (check.m_nState == CFurnaceSurveySetPointCheck::stateWaiting &&
            run->FindProbesInTolerance(upper, lower, found, 0, startKnown, watchStart, liveGroup))
            enterTolerance(found, std::string(kind) + "Probes In Tolerance");
        // The steps are separate ifs rather than a chain, so a single call can go from waiting to
        // stabilised when the data already reaches far enough.
        if (check.m_nState == CFurnaceSurveySetPointCheck::stateInTolerance) {
            // Probes in tolerance at 1200000 ms with a hold of 600000 ms put the search start at
            // 1800000 ms; the state moves on once the data reaches that time.
            check.m_searchStart = check.m_inToleranceTime + (byTime ? check.m_byTimeHold : check.m_byTempHold);
            if (hasData && dataEnd >= check.m_searchStart) {
                check.m_nState = CFurnaceSurveySetPointCheck::stateSearching;
                AddMarker((std::string(kind) + "Searching for Stabilization").c_str(), check.m_searchStart, run);
            }
        }
        if (check.m_nState == CFurnaceSurveySetPointCheck::stateSearching) {
            // By time, the allowed spread is the whole tolerance band, 20 for -10 and +10, and all
            // probes take part. By temperature it is twice the stabilisation band, 10 for a band
            // of 5, with the configured number of probes.
            const double spread = byTime ? upperTolerance - lowerTolerance : 2.0 * check.m_stabilisationBand.GetCelsius();
            const int probes = byTime ? probeCount : check.m_nStabilisationProbeCount;
            const CMilliseconds& hold = byTime ? check.m_byTimeHold : check.m_byTempHold;
            if (run->FindStabilisation(setPoint, upperTolerance, lowerTolerance, found, 0, probes, spread, hold,
                                       startKnown, watchStart, liveGroup, byTime)) {
                check.m_nState = CFurnaceSurveySetPointCheck::stateStabilised;
                check.m_bSetPointStartFound = 1;
                check.m_setPointStart = found;
                AddMarker((std::string(kind) + "Set Point Start").c_str(), found, run);
            }
        }
    }

    bool event = false;
    // In tolerance.
    bool inTolerance = check.m_nState != CFurnaceSurveySetPointCheck::stateWaiting;
    // Follows the tolerance alone when no start has to be searched, since the state is also what
    // releases linked set points and answers AllSetPointsReached.
    if (!searched && !inTolerance) {
        CMilliseconds found;
        if (run->FindProbesInTolerance(upper, lower, found, 0, startKnown, watchStart, liveGroup)) {
            enterTolerance(found, "Probes In Tolerance");
            inTolerance = true;
        }
    }
    // The alerts come in the order tolerance, start, survey time, with at most one per call. One
    // that is held back keeps its pending flag and is raised by a later call.
    if (check.m_bInTolerancePending && inTolerance) {
        RaiseAlert(msgInTolerance, setPoint, run);
        check.m_bInTolerancePending = 0;
        event = true;
        raisedAny = 1;
    }
    // Set point start.
    if (!event && check.m_bSetPointStartFound && check.m_bSetPointStartPending && hasData && dataEnd >= check.m_setPointStart) {
        RaiseAlert(msgSetPointStart, setPoint, run);
        check.m_bSetPointStartPending = 0;
        event = true;
        raisedAny = 1;
    }
    // Survey time held.
    if (!event && check.m_bSetPointStartFound && (check.m_bSurveyTimePending || linkedSuccessor) && hasData &&
        dataEnd > check.m_setPointStart && dataEnd - check.m_setPointStart >= m_minimumSurveyTime) {
        int outcome = 0;
        if (run->FindInToleranceForSurveyTime(setPoint, upperTolerance, lowerTolerance, m_minimumSurveyTime, 0,
                                              outcome, startKnown, watchStart, liveGroup)) {
            // Set even when no survey time alert is pending, because a successor at the same
            // temperature waits for it.
            check.m_bSurveyComplete = 1;
            if (check.m_bSurveyTimePending) {
                // The alert carries the survey time in milliseconds as its measured value and the
                // outcome as its second probe; an outcome of 1 selects the first message.
                RaiseAlert(outcome == 1 ? msgSurveyTime : msgSurveyTimeOther, setPoint, run,
                           static_cast<double>(m_minimumSurveyTime.GetMilliseconds()), outcome);
                check.m_bSurveyTimePending = 0;
                raisedAny = 1;
            }
            AddMarker("In Tolerance For Survey Time", dataEnd, run);
            for (int k = 0; k < index; ++k)
                m_setPointChecks[static_cast<size_t>(k)].m_bSurveyTimePending = 0;
            // With the survey time held, a probe that leaves the band afterwards no longer raises
            // an alarm for this set point.
            check.m_bOvershootPending = 0;
            event = true;
        }
    }
    // A probe left the band.
    if (check.m_bOvershootPending) {
        int probe = -1;
        int finished = 0;
        if (run->FindProbeOutOfTolerance(setPoint, upperTolerance, m_minimumSurveyTime, 0, probe, finished, 0,
                                         startKnown, watchStart, liveGroup)) {
            int local = probe;
            int runIndex = -1;
            CVekfile* holder = run;
            // Turns the probe number of the group into a run and a probe number within it, so the
            // alarm lands on the run that holds the probe. A negative run index means the base
            // run; if the lookup fails, the number is used unchanged on the base run.
            if (run->LocateProbe(local, runIndex, probe, true)) {
                if (runIndex >= 0 && run->GetOverlay(runIndex) != nullptr)
                    holder = run->GetOverlay(runIndex);
            } else {
                local = probe;
            }
            CAlarm* alarm = RaiseAlarm(kOutOfToleranceCode, kSurveyType, local, index, 1, 0, setPoint, 1, holder);
            holder->AddAlarm(*alarm);
            check.m_bOvershootPending = 0;
            event = true;
            raisedAny = 1;
        } else if (finished) {
            // The search has ended without a probe out of tolerance, so later calls needn't repeat
            // it.
            check.m_bOvershootPending = 0;
        }
    }
    if (cameIn) {
        // Done on the call in which the probes came into tolerance, whether or not an alert was
        // due. The survey is addressed by the same index as the checks, and a set point it no
        // longer has is skipped.
        if (CFurnaceSurveyAnalysisSetPoint* point = survey->GetSetPoint(index))
            point->m_nRemovable = 1;
    }
    return event;
}
