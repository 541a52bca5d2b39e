// The furnace run check on small live survey runs: set point checks built
// from the survey parameters, the set point walking from waiting to
// stabilised with its markers, the in-tolerance, set point start and survey
// time alerts, a probe leaving the band, and the alarms when recording ends.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/analysis/checks/furnace_run_check.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace furnace_run_check_test {

using results_run::TestRun;
using results_run::Trace;

namespace {


// Tolerances are offsets from the set point temperature, not absolute limits: 100 with -5 and 5
// gives a band of 95 to 105. Start and end are in milliseconds and stay 0 except in the test that
// needs a survey window.
CFurnaceSurveyAnalysisSetPoint Point(double temperature, double lower = -5.0, double upper = 5.0,
                                     long long start = 0, long long end = 0)
{
    CFurnaceSurveyAnalysisSetPoint point;
    point.SetSetPointTemperature(CDegreesC(temperature, kUnitCelsius));
    point.SetLowerTolerance(CDegreesC(lower, kUnitCelsius));
    point.SetUpperTolerance(CDegreesC(upper, kUnitCelsius));
    point.SetStartTime(CMilliseconds(start));
    point.SetEndTime(CMilliseconds(end));
    return point;
}

// A live furnace survey run, one sample a second, with the survey
// parameters in its recipe: hold 2 s, survey time 3 s.
struct SurveyRun : TestRun
{
    // Tests keep using this pointer after the recipe has received the object, both to change
    // settings and to read back what the check wrote to the set points during a call.
    CFurnaceSurveyAnalysisParameters* survey = new CFurnaceSurveyAnalysisParameters;

    SurveyRun(const std::vector<std::vector<double>>& probes, const std::vector<CFurnaceSurveyAnalysisSetPoint>& points)
    {
        run->SetLoggerName("FURNACE-1");
        run->m_bRealTime = 1;
        run->SetRunType(1);
        // Probe numbers start at 1 while probe indexes start at 0, so the second trace is number 2
        // at index 1.
        for (size_t i = 0; i < probes.size(); ++i)
            Add(Trace(static_cast<int>(i) + 1, probes[i]));
        survey->DeleteAlarmParameters();
        for (const auto& point : points)
            survey->AddSetPoint(point);
        // Stabilising by time is the default here: all probes must stay in the band for 2000 ms. A
        // test that wants the temperature criteria has to switch this off first.
        survey->m_nStabiliseByTime = 1;
        survey->SetStabilizeByTimeTime(CMilliseconds(2000));
        survey->SetMinimumSurveyTime(CMilliseconds(3000));
        recipe->AddAnalysisParameters(survey);
    }

    // Passes null for the changed flag, which the check must therefore accept as optional.
    int Check(CFurnaceRunCheck& check) { return check.CheckTelemetryData(run.get(), CMilliseconds(0), nullptr); }
};

// Reads the run's alert list only, in the order raised. Out-of-tolerance and end-of-recording
// alarms go to the separate alarm list and never show up here.
std::vector<int> AlertCodes(const CVekfile* run)
{
    std::vector<int> codes;
    for (const CAlarm* alert : run->m_aAlerts)
        codes.push_back(alert->GetTextCode());
    return codes;
}

std::vector<std::string> MemoTexts(const CVekfile* run)
{
    std::vector<std::string> texts;
    for (int i = 0; i < run->GetMemoCount(); ++i)
        texts.emplace_back(static_cast<const char*>(run->GetMemo(i)->GetText()));
    return texts;
}

// Warming up, in the band from 2 s on (100 +- 5).
const std::vector<double> kWarmUp = {20.0, 60.0, 98.0, 100.0, 101.0, 100.0, 99.0, 100.0, 100.0, 100.0};
// The 93.0 at 2 s lies below 95, so this probe enters the band at 3 s, one sample after the other
// one. Run together, the two traces show that the slowest probe decides when a set point is in
// tolerance.
const std::vector<double> kWarmUpLater = {20.0, 50.0, 93.0, 99.0, 100.0, 100.0, 100.0, 101.0, 100.0, 100.0};

} // namespace

TEST(FurnaceRunCheckSetUp, OneCheckPerSetPointWithSwitchesLinksAndStabilisationCriteria)
{
    // The temperatures are chosen for the linking rules: an equal pair (100, 100), then a rise to
    // 200 and a drop to 150 that breaks the ascending order.
    SurveyRun survey({kWarmUp}, {Point(100.0), Point(100.0), Point(200.0), Point(150.0)});
    survey.survey->m_nStabiliseByTime = 0;
    survey.survey->m_nStabiliseByTempProbeCount = 3;
    survey.survey->SetStabilizeByTempTemp(CDegreesC(2.0, kUnitCelsius));
    survey.survey->SetStabilizeByTempTime(CMilliseconds(4000));
    CFurnaceRunCheck check;
    // The four switches are, in order, out of tolerance, set point start, survey time and in
    // tolerance. Setting only the first and third shows that none is mixed up with its neighbour.
    check.SetUp(survey.survey, 1, 0, 1, 0);
    ASSERT_EQ(check.GetSetPointCheckCount(), 4);
    const CFurnaceSurveySetPointCheck* first = check.GetSetPointCheck(0);
    EXPECT_EQ(first->m_bOvershootPending, 1);
    EXPECT_EQ(first->m_bSetPointStartPending, 0);
    EXPECT_EQ(first->m_bSurveyTimePending, 1);
    EXPECT_EQ(first->m_bInTolerancePending, 0);
    EXPECT_EQ(first->m_nStabilisationProbeCount, 3);
    EXPECT_DOUBLE_EQ(first->m_stabilisationBand.GetCelsius(), 2.0);
    EXPECT_EQ(first->m_byTempHold.GetMilliseconds(), 4000);
    EXPECT_DOUBLE_EQ(first->m_lowerTolerance.GetCelsius(), -5.0);
    // Equal temperatures link the second to the first; out of order, every
    // later set point waits for the one before.
    EXPECT_EQ(first->m_bNextHasSameTemperature, 1);
    // -1 means that the set point waits for no other one.
    EXPECT_EQ(first->m_nPrevious, -1);
    EXPECT_EQ(check.GetSetPointCheck(1)->m_nPrevious, 0);
    EXPECT_EQ(check.GetSetPointCheck(2)->m_nPrevious, 1);
    EXPECT_EQ(check.GetSetPointCheck(3)->m_nPrevious, 2);
    EXPECT_EQ(check.GetMinimumSurveyTime().GetMilliseconds(), 3000);
    EXPECT_EQ(check.HasChecks(nullptr), 1);   // an out-of-tolerance switch

    // The advanced criteria come from each set point.
    survey.survey->m_nAdvancedStabilisation = 1;
    // Only this set point gets 7 while the survey-wide count stays 3, so reading 7 back proves
    // which of the two was used.
    survey.survey->GetSetPoint(0)->m_nStabilisationProbeCount = 7;
    check.SetUp(survey.survey, 0, 0, 0, 0);
    EXPECT_EQ(check.GetSetPointCheck(0)->m_nStabilisationProbeCount, 7);
    // Set point checks without any switch on do not count as checks, even though their states are
    // still tracked.
    EXPECT_EQ(check.HasChecks(nullptr), 0);

    // Null parameters empty the list built before. With no set points left, the question whether
    // all were reached is answered with yes.
    check.SetUp(nullptr, 1, 1, 1, 1);
    EXPECT_EQ(check.GetSetPointCheckCount(), 0);
    EXPECT_EQ(check.AllSetPointsReached(), 1);
}

TEST(FurnaceRunCheckSetUp, RemovesReachedOrUnreachedSetPointsAndShiftsTimes)
{
    struct Case
    {
        int reached;
        std::vector<double> left;
        int selected;
    };
    // With 1 the reached set points go and 300 is left; with 0 the unreached one goes and 100 and
    // 200 are left. The selection starts at index 2: removing the two before it moves it to 0, and
    // removing the selected one itself moves it to the last one left, 1.
    for (const Case& c : {Case{1, {300.0}, 0}, Case{0, {100.0, 200.0}, 1}}) {
        SCOPED_TRACE(c.reached);
        SurveyRun survey({kWarmUp}, {Point(100.0), Point(200.0), Point(300.0)});
        survey.survey->SetSelectedSetPoint(2);
        CFurnaceRunCheck check;
        check.SetUp(survey.survey, 0, 0, 0, 0);
        check.GetSetPointCheck(0)->m_nState = 3;
        // State 1 is enough to count as reached for the removal, although the set point has not
        // come to state 3. The third set point stays at 0 and is the unreached one.
        check.GetSetPointCheck(1)->m_nState = 1;
        EXPECT_EQ(check.AllSetPointsReached(), 0);
        check.RemoveSetPoints(survey.survey, c.reached);
        std::vector<double> left;
        for (int i = 0; i < survey.survey->GetSetPointCount(); ++i)
            left.push_back(survey.survey->GetSetPoint(i)->GetSetPointTemperature().GetCelsius());
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(survey.survey->GetSelectedSetPoint(), c.selected);
        // Once the parameters no longer match the checks nothing is removed.
        check.RemoveSetPoints(survey.survey, c.reached);
        EXPECT_EQ(survey.survey->GetSetPointCount(), static_cast<int>(c.left.size()));
    }

    SurveyRun survey({kWarmUp}, {Point(100.0)});
    CFurnaceRunCheck check;
    check.SetUp(survey.survey, 0, 0, 0, 0);
    check.GetSetPointCheck(0)->m_inToleranceTime = CMilliseconds(1000);
    // The shift is added to every time checked here: 1000 becomes 1500, and the activation time of
    // the first set point goes from 0 to 500.
    check.ShiftTimes(CMilliseconds(500));
    EXPECT_EQ(check.GetSetPointCheck(0)->m_inToleranceTime.GetMilliseconds(), 1500);
    EXPECT_EQ(check.GetSetPointCheck(0)->m_activationTime.GetMilliseconds(), 500);
}

TEST(FurnaceRunCheckSurvey, SetPointReachesToleranceStabilisesAndHoldsTheSurveyTime)
{
    SurveyRun survey({kWarmUp, kWarmUpLater}, {Point(100.0)});
    CFurnaceRunCheck check;
    check.SetUp(survey.survey, 0, 1, 1, 1);
    // The markers are the memos whose texts and times are compared below.
    check.SetAddMarkers(1);
    int changed = 0;

    // First call: in tolerance at 3 s (the later probe), searching from 5 s,
    // stabilised from 3 s on; the in-tolerance alert is this call's event.
    EXPECT_EQ(check.CheckTelemetryData(survey.get(), CMilliseconds(0), &changed), 1);
    EXPECT_EQ(changed, 1);
    const CFurnaceSurveySetPointCheck* point = check.GetSetPointCheck(0);
    EXPECT_EQ(point->m_nState, 3);
    EXPECT_EQ(point->m_inToleranceTime.GetMilliseconds(), 3000);
    EXPECT_EQ(point->m_setPointStart.GetMilliseconds(), 3000);
    EXPECT_EQ(MemoTexts(survey.get()),
              (std::vector<std::string>{"Stabilizing by Time: Probes In Tolerance",
                                        "Stabilizing by Time: Searching for Stabilization",
                                        "Stabilizing by Time: Set Point Start"}));
    // The search marker stands at 3000 + 2000 = 5000 ms, when the hold has passed, while the set
    // point start is dated back to 3000 ms, when the hold began.
    EXPECT_EQ(survey->GetMemo(1)->m_positionTime.GetMilliseconds(), 5000);
    EXPECT_EQ(AlertCodes(survey.get()), std::vector<int>{34113});
    EXPECT_EQ(survey.survey->GetSetPoint(0)->m_nRemovable, 1);
    EXPECT_EQ(check.AllSetPointsReached(), 1);

    // The set point start, then the survey time, each in its own call.
    EXPECT_EQ(survey.Check(check), 1);
    EXPECT_EQ(AlertCodes(survey.get()), (std::vector<int>{34113, 33042}));
    // The survey time is met because 3 s + 3 s = 6 s lies before the last sample at 9 s.
    EXPECT_EQ(survey.Check(check), 1);
    ASSERT_EQ(AlertCodes(survey.get()), (std::vector<int>{34113, 33042, 34112}));
    const CAlarm* held = survey->m_aAlerts.back();
    // The measured value of this alert is the survey time in milliseconds, while its limit is the
    // set point temperature in degrees.
    EXPECT_DOUBLE_EQ(held->GetMeasuredValue(), 3000.0);
    EXPECT_DOUBLE_EQ(held->GetLimit(), 100.0);
    EXPECT_EQ(held->GetAnalysisType(), 18);
    EXPECT_EQ(held->GetNotificationLevel(), 2);
    EXPECT_EQ(held->m_nSecondProbe, 1);
    EXPECT_EQ(point->m_bSurveyComplete, 1);
    EXPECT_EQ(MemoTexts(survey.get()).back(), "In Tolerance For Survey Time");
    EXPECT_EQ(check.GetPendingAlarmCount(), 3);

    // Nothing is left to report.
    EXPECT_EQ(survey.Check(check), 0);
    EXPECT_EQ(survey->m_aAlerts.size(), 3u);
}

TEST(FurnaceRunCheckSurvey, NoSurveyTimeAlertBeforeTheDataSpanTheSurveyTime)
{
    // Stabilised from 2 s, data to 5 s: 3 s would be needed after the start.
    SurveyRun survey({{20.0, 60.0, 98.0, 100.0, 100.0, 100.0}}, {Point(100.0)});
    CFurnaceRunCheck check;
    check.SetUp(survey.survey, 0, 0, 1, 0);
    survey.survey->SetMinimumSurveyTime(CMilliseconds(4000));
    // SetUp runs again after the survey time was changed, so that the check works with 4000 ms.
    // From the start at 2 s that needs data up to 6 s, and the last sample is at 5 s.
    check.SetUp(survey.survey, 0, 0, 1, 0);
    // 0 means that no event was raised, not that nothing happened: the set point still moves to
    // state 3. The survey time stays pending, so later samples can complete it.
    EXPECT_EQ(survey.Check(check), 0);
    EXPECT_EQ(check.GetSetPointCheck(0)->m_nState, 3);
    EXPECT_TRUE(survey->m_aAlerts.empty());
    EXPECT_EQ(check.GetSetPointCheck(0)->m_bSurveyTimePending, 1);
}

TEST(FurnaceRunCheckSurvey, AProbeLeavingTheBandRaisesTheOutOfToleranceAlarmOnce)
{
    std::vector<double> leaving = kWarmUp;
    // 110 at 6 s is above the upper limit of 105, long after both probes settled in the band at 2
    // s.
    leaving[6] = 110.0;
    SurveyRun survey({kWarmUp, leaving}, {Point(100.0)});
    CFurnaceRunCheck check;
    check.SetUp(survey.survey, 1, 0, 0, 0);
    // The long survey time keeps the watch open. With the fixture's 3000 ms it would end at 2 s +
    // 3 s = 5 s, before the probe leaves at 6 s, and no alarm would come.
    survey.survey->SetMinimumSurveyTime(CMilliseconds(10000));
    check.SetUp(survey.survey, 1, 0, 0, 0);
    EXPECT_EQ(survey.Check(check), 1);
    ASSERT_EQ(survey->GetAlarmCount(), 1);
    const CAlarm* alarm = survey->GetAlarm(0);
    EXPECT_EQ(alarm->GetTextCode(), 5);
    EXPECT_EQ(alarm->GetTextId(), 33041);
    // The alarm carries the probe index, so 1 is the second trace, whose probe number is 2.
    EXPECT_EQ(alarm->m_nProbe, 1);
    EXPECT_EQ(alarm->m_nItemIndex, 0);
    EXPECT_EQ(alarm->GetNotificationLevel(), 1);
    EXPECT_DOUBLE_EQ(alarm->GetLimit(), 100.0);
    EXPECT_EQ(check.GetSetPointCheck(0)->m_bOvershootPending, 0);
    EXPECT_EQ(survey.Check(check), 0);
    EXPECT_EQ(survey->GetAlarmCount(), 1);

    // Probes that stay inside until the survey time has passed end the watch
    // without an alarm.
    SurveyRun steady({kWarmUp}, {Point(100.0)});
    CFurnaceRunCheck quiet;
    quiet.SetUp(steady.survey, 1, 0, 0, 0);
    EXPECT_EQ(steady.Check(quiet), 0);
    // The pending switch is cleared on both outcomes, by the alarm and by the survey time passing,
    // so 0 alone does not tell whether an alarm was raised.
    EXPECT_EQ(quiet.GetSetPointCheck(0)->m_bOvershootPending, 0);
    EXPECT_EQ(steady->GetAlarmCount(), 0);
}

TEST(FurnaceRunCheckSurvey, AnEqualTemperatureSetPointWaitsUntilTheFirstHeldItsSurveyTime)
{
    SurveyRun survey({kWarmUp}, {Point(100.0), Point(100.0)});
    CFurnaceRunCheck check;
    check.SetUp(survey.survey, 0, 0, 1, 1);
    // The first set point takes its events one call at a time; the second is
    // not looked at before the first has held its survey time.
    EXPECT_EQ(survey.Check(check), 1);   // in tolerance of the first
    EXPECT_EQ(check.GetSetPointCheck(1)->m_nState, 0);
    // The set point start switch is off, so the survey time is the next event after in tolerance.
    EXPECT_EQ(survey.Check(check), 1);   // survey time of the first
    EXPECT_EQ(check.GetSetPointCheck(0)->m_bSurveyComplete, 1);
    EXPECT_EQ(check.GetSetPointCheck(1)->m_bActivated, 0);
    // The second watches from the end of the data on: in tolerance there.
    EXPECT_EQ(survey.Check(check), 1);
    EXPECT_EQ(check.GetSetPointCheck(1)->m_bActivated, 1);
    // The second set point does not reuse samples that served the first. It starts at the last
    // sample, 9 s, and since 100.0 is in its band it is in tolerance at that same moment.
    EXPECT_EQ(check.GetSetPointCheck(1)->m_activationTime.GetMilliseconds(), 9000);
    EXPECT_EQ(check.GetSetPointCheck(1)->m_inToleranceTime.GetMilliseconds(), 9000);
    EXPECT_EQ(AlertCodes(survey.get()), (std::vector<int>{34113, 34112, 34113}));
}

TEST(FurnaceRunCheckSurvey, NothingWhileCheckingIsOffOrWithoutSurveyParameters)
{
    SurveyRun survey({kWarmUp}, {Point(100.0)});
    CFurnaceRunCheck check;
    check.SetUp(survey.survey, 1, 1, 1, 1);
    check.SetCheckingEnabled(0);
    EXPECT_EQ(survey.Check(check), 0);
    // Switching the checking off also stops the tracking of states, not just the alerts.
    EXPECT_EQ(check.GetSetPointCheck(0)->m_nState, 0);
    check.SetCheckingEnabled(1);
    // This run has no survey parameters, and the next call passes no run at all; both must give 0
    // even though the check still holds its set points.
    TestRun plain;
    plain->AddProbeResult(Trace(1, kWarmUp));
    EXPECT_EQ(check.CheckTelemetryData(plain.get(), CMilliseconds(0), nullptr), 0);
    EXPECT_EQ(check.CheckTelemetryData(nullptr, CMilliseconds(0), nullptr), 0);
}

TEST(FurnaceRunCheckFinishedRun, InvalidValuesCountOnlyInsideTheSurveyWindow)
{
    struct Case
    {
        const char* name;
        int gapAt;
        long long windowStart, windowEnd;
        bool alarm;
    };
    const Case cases[] = {
        {"gap inside the window", 5, 2000, 8000, true},
        {"gap before the window", 1, 2000, 8000, false},
        {"gap after the window", 9, 2000, 8000, false},
        {"no window", 5, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values = kWarmUp;
        values[static_cast<size_t>(c.gapAt)] = kUnsetNoReading;
        // The window runs from the start of the first set point to the end of the last. For 2000
        // to 8000, the gap at sample 5 (5 s) is inside, while those at 1 s and 9 s are outside.
        SurveyRun survey({kWarmUp, values}, {Point(100.0, -5.0, 5.0, c.windowStart, 4000), Point(150.0, -5.0, 5.0, 4000, c.windowEnd)});
        CFurnaceRunCheck check;
        check.SetCheckInvalidResults(1);
        // The invalid-values alarm goes to the run's list only: the return value stays 0 and
        // nothing becomes pending, so callers cannot rely on either to notice it.
        EXPECT_EQ(check.CheckFinishedRun(survey.get()), 0);
        EXPECT_EQ(survey->GetAlarmCount(), c.alarm ? 1 : 0);
        if (c.alarm) {
            EXPECT_EQ(survey->GetAlarm(0)->GetTextCode(), 3);
        }
        EXPECT_EQ(check.GetPendingAlarmCount(), 0);
        // A second end of recording adds nothing.
        check.CheckFinishedRun(survey.get());
        EXPECT_EQ(survey->GetAlarmCount(), c.alarm ? 1 : 0);
    }
}

TEST(FurnaceRunCheckFinishedRun, BatteryBeforeTemperatureAndOnlyOnce)
{
    SurveyRun survey({kWarmUp}, {Point(100.0)});
    survey->SetLoggerWarning(1);
    CFurnaceRunCheck check;
    check.SetCheckBatteryCharge(1);
    check.SetCheckInternalTemp(1);
    EXPECT_EQ(check.CheckFinishedRun(survey.get()), 1);
    // The second call finds the battery alarm already given and returns 0, which keeps the run at
    // one alarm.
    EXPECT_EQ(check.CheckFinishedRun(survey.get()), 0);
    ASSERT_EQ(survey->GetAlarmCount(), 1);
    EXPECT_EQ(survey->GetAlarm(0)->GetTextCode(), 1);
    EXPECT_EQ(survey->GetHasRealTimeChecks(), 1);

    // A run of another kind gets the plain checks.
    TestRun plain;
    plain->SetLoggerWarning(1);
    EXPECT_EQ(check.CheckFinishedRun(plain.get()), 1);
    // For a run that is not a furnace survey the same call answers 1 again, so the once-only
    // answer above holds for survey runs.
    EXPECT_EQ(check.CheckFinishedRun(plain.get()), 1);
}

}  // namespace furnace_run_check_test
