#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/wave_solder_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/run/records/alarm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace wave_solder_results_test {

using namespace results_run;

namespace {

// A board probe through one solder wave: a 25 degree base, a slow preheat
// ramp to 100 at 40 s, then a sharp triangular wave peaking at `at` ms.
CProbeResult* WaveTrace(int number, double at)
{
    std::vector<double> values;
    for (int i = 0; i < 200; ++i) {
        const double t = i * 500.0;
        double v = t < 40000.0 ? 25.0 + 75.0 * t / 40000.0 : 100.0;
        const double rise = 1500.0;
        if (std::fabs(t - at) < rise)
            v += 150.0 * (1.0 - std::fabs(t - at) / rise);
        values.push_back(v);
    }
    return Trace(number, values, 500);
}

// A wave machine (oven type 3): three fixture probes and five contact
// probes, the speed probes (indices 5 and 4) meeting the wave 2 s apart.
struct WaveRun
{
    TestRun run{TimedOven({1})};
    CWaveSolderAnalysis analysis;
    CWaveSolderAnalysisParameters* parameters = new CWaveSolderAnalysisParameters;
    CWaveSolderAnalysisResults results{&analysis};

    explicit WaveRun(int ovenType = 3)
    {
        run->GetOven()->SetOvenTypeCode(ovenType);
        run.recipe->AddAnalysisParameters(parameters);
        const double waves[] = {50000, 50000, 50000, 50000, 54000, 52000, 50000, 50000};
        for (int i = 0; i < 8; ++i)
            run.Add(WaveTrace(i + 1, waves[i]));
        run->m_nSpeedProbeDistance = 40;   // 40 mm in 2000 ms: 0.02 mm/ms
    }
    int Calculate(unsigned items = 0xFFFFFFFFu) { return results.Calculate(run.get(), items, nullptr, 0); }
};

}  // namespace

TEST(WaveSolderResults, ContactsAndLineSpeedOnAWaveMachine)
{
    WaveRun w;
    ASSERT_EQ(w.Calculate(), 1);
    ASSERT_EQ(w.results.GetProbeCount(), 8);
    const CWaveSolderResult* overall = w.results.GetOverallEntry();
    ASSERT_TRUE(overall && overall->IsValid());
    EXPECT_NEAR(overall->m_dLineSpeed, 0.02, 1e-12);
    const CWaveSolderResult* contact = w.results.GetEntry(3, 0);
    ASSERT_TRUE(contact && contact->IsValid());
    ASSERT_NE(contact->GetContactTime().GetMilliseconds(), CWaveSolderResult::kNoTime);
    EXPECT_NEAR(contact->m_dContactLength, contact->GetContactTime().GetMilliseconds() * 0.02, 1e-9);
    EXPECT_EQ(w.results.GetTotalContactTime(3), contact->GetContactTime());
    // The speed is handed to the recipe's line speed.
    double speed = 0.0;
    if (w.run->GetLineSpeed(speed, 0)) {
        EXPECT_NEAR(speed, 0.02, 1e-12);
    }
    // No second wave anywhere.
    EXPECT_EQ(w.results.HasSecondWave(), 0);
    EXPECT_EQ(w.results.GetEntry(3, 1), nullptr);
    EXPECT_EQ(w.results.GetWaveEntry(1), nullptr);
    EXPECT_NE(w.results.GetWaveEntry(0), nullptr);
}

TEST(WaveSolderResults, OtherOvenTypesAreRefusedAndKeepTheResults)
{
    WaveRun w;
    ASSERT_EQ(w.Calculate(), 1);
    const CMilliseconds before = w.results.GetEntry(3, 0)->GetContactTime();
    w.run->GetOven()->SetOvenTypeCode(4);
    EXPECT_EQ(w.Calculate(), 0);
    EXPECT_EQ(w.results.GetEntry(3, 0)->GetContactTime(), before);
}

TEST(WaveSolderResults, MeasuredWaveDelayIsKept)
{
    WaveRun w;
    ASSERT_EQ(w.parameters->m_referenceTime.GetMilliseconds(), 0);
    ASSERT_EQ(w.Calculate(), 1);
    const long long measured = w.parameters->m_referenceTime.GetMilliseconds();
    EXPECT_GT(measured, 40000);
    EXPECT_LT(measured, 55000);
    ASSERT_EQ(w.Calculate(), 1);
    EXPECT_EQ(w.parameters->m_referenceTime.GetMilliseconds(), measured);
}

// An analysis calculated with parameters of its own (as a trend does with
// its copies) takes the wave delay from the recipe; only a delay the recipe
// leaves at 0 is measured, and then kept in the parameters it was given.
TEST(WaveSolderResults, GivenParametersFollowTheRecipesWaveDelay)
{
    struct Case
    {
        long long recipeDelay;
        double preheatPeak;   // fixture probe 1 up to the wave time
        bool measured;        // the given parameters receive a measured delay
    };
    // Up to 30 s the preheat ramp reaches 25 + 75 * 30 / 40; the measured
    // wave time lies on the plateau of 100.
    for (const Case& c : {Case{30000, 81.25, false}, Case{0, 100.0, true}}) {
        SCOPED_TRACE(c.recipeDelay);
        WaveRun w;
        w.parameters->m_referenceTime = CMilliseconds(c.recipeDelay);
        std::unique_ptr<CWaveSolderAnalysisParameters> own(
            static_cast<CWaveSolderAnalysisParameters*>(w.parameters->Clone()));
        own->m_referenceTime = CMilliseconds(0);
        ASSERT_EQ(w.results.Calculate(w.run.get(), 0x2, own.get(), 0), 1);
        EXPECT_NEAR(w.results.GetResultValue(0, 0x2, 0), c.preheatPeak, 0.5);
        EXPECT_EQ(own->m_referenceTime.GetMilliseconds() > 40000, c.measured);
        EXPECT_EQ(w.parameters->m_referenceTime.GetMilliseconds(), c.recipeDelay) << "the recipe keeps its own";
    }
}

TEST(WaveSolderResults, ParallelismBeyondItsLimitRaisesAlarm32)
{
    WaveRun w;
    w.parameters->m_nContactOption = 0;   // from the wave sample times
    w.run->m_nSpeedProbe1 = 4;            // meets the wave 2 s after index 5
    w.run->m_nSpeedProbe2 = 5;
    w.parameters->AddAlarmParameters(
        new CAlarmParametersTime(CWaveSolderAnalysisResults::alarmParallelism, CMilliseconds(1000), 1));
    ASSERT_EQ(w.Calculate(), 1);
    const CWaveSolderResult* wave = w.results.GetWaveEntry(0);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->GetParallelism().GetMilliseconds(), -2000);
    ASSERT_EQ(w.run->GetAlarmCount(), 1);
    const CAlarm* alarm = w.run->GetAlarm(0);
    EXPECT_EQ(alarm->GetTextCode(), 33083);
    EXPECT_DOUBLE_EQ(alarm->GetMeasuredValue(), -2000.0);
    EXPECT_DOUBLE_EQ(alarm->GetLimit(), 1000.0);
    EXPECT_EQ(wave->AreAlarmFlagsSet(32), 1);
    EXPECT_EQ(w.results.GetPassFailStatus(), 0);
}

TEST(WaveSolderResults, EveryCalculationStartsFromFreshEntries)
{
    WaveRun w;
    w.parameters->AddAlarmParameters(
        new CAlarmParametersDouble(CWaveSolderAnalysisResults::alarmSpeedHigh, 0.01, 1));
    ASSERT_EQ(w.Calculate(), 1);
    ASSERT_TRUE(w.results.GetOverallEntry()->IsValid());
    EXPECT_EQ(w.results.GetOverallEntry()->AreAlarmFlagsSet(8), 1);

    // Speed probes meeting the wave together: no speed this time.
    w.run->m_nSpeedProbe1 = 6;
    w.run->m_nSpeedProbe2 = 7;
    ASSERT_EQ(w.Calculate(), 1);
    const CWaveSolderResult* overall = w.results.GetOverallEntry();
    EXPECT_FALSE(overall->IsValid());
    EXPECT_EQ(overall->HasAlarm(), 0);
    EXPECT_EQ(overall->m_dLineSpeed, 9e15);
}

TEST(WaveSolderResults, AnalysisAlarmsComeFromAnyNestedSet)
{
    WaveRun w;
    w.analysis.SetVekfile(w.run.get());
    w.parameters->DeleteAlarmParameters();
    w.parameters->m_firstMaximumMinimum.DeleteAlarmParameters();
    w.parameters->m_secondMaximumMinimum.DeleteAlarmParameters();
    w.parameters->m_rise.DeleteAlarmParameters();
    w.parameters->m_slope.DeleteAlarmParameters();
    w.parameters->m_level.DeleteAlarmParameters();
    EXPECT_EQ(w.analysis.HasActiveAlarms(), 0);
    w.parameters->m_level.AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(1000), 1));
    EXPECT_EQ(w.analysis.HasActiveAlarms(), 1);
    EXPECT_NE(dynamic_cast<CWaveSolderAnalysisResults*>(w.analysis.GetResults()), nullptr);
}

// A wave-solder run on a wave machine from start to end: made a wave-solder
// run, calculated through the run's one entry point, its contact windows and
// line speed read back from the run and from the results.
TEST(WaveSolderResults, AWaveMachineRunEndToEnd)
{
    // Eight probes: the wave-solder layout takes the last two as speed probes.
    WaveRun w;
    w.run->RemoveAllProbes();
    const double waves[] = {50000, 50000, 50000, 50000, 50000, 50000, 52000, 54000};
    for (int i = 0; i < 8; ++i)
        w.run.Add(WaveTrace(i + 1, waves[i]));
    w.run->MakeWaveSolderRun();
    EXPECT_EQ(w.run->GetRunType(), 2);
    EXPECT_EQ(w.run->GetOven()->GetOvenTypeCode(), 3);   // eight probes keep the wave machine
    CResultsSet set;
    set.AddAnalysis(&w.analysis);
    w.run->AddResultsSet(set);
    w.run->ResetResultsSets(false, false, 99);   // the sets attached to the run, as the document does
    w.run->CalculateRun(false, false, 99);
    ASSERT_EQ(w.run->GetResultsSetCount(), 1);
    CAnalysis* analysis = w.run->GetResultsSet(0)->FindAnalysis(CWaveSolderAnalysis::kType, w.analysis.GetInstance());
    ASSERT_NE(analysis, nullptr);
    auto* results = dynamic_cast<CWaveSolderAnalysisResults*>(analysis->GetResults());
    ASSERT_NE(results, nullptr);
    const CWaveSolderResult* overall = results->GetOverallEntry();
    ASSERT_TRUE(overall && overall->IsValid());
    EXPECT_NEAR(overall->m_dLineSpeed, 0.02, 1e-12);
    // The fixture probes only mark contact: contact windows from the fourth probe on.
    std::vector<int> first, second, fast;
    std::vector<CZoom> firstWindows, secondWindows;
    double speed = 0.0;
    ASSERT_TRUE(w.run->GetWaveSolderContacts(first, second, firstWindows, secondWindows, fast, speed));
    EXPECT_NEAR(speed, 0.02, 1e-12);
    ASSERT_EQ(firstWindows.size(), 5u);
    for (const CZoom& window : firstWindows) {
        EXPECT_LT(window.GetStartTime(), window.GetEndTime());
        EXPECT_GT(window.GetStartTime().GetMilliseconds(), 45000);
        EXPECT_LT(window.GetEndTime().GetMilliseconds(), 58000);
    }
    EXPECT_TRUE(secondWindows.empty());
    for (int probe = 3; probe < 8; ++probe) {
        const CWaveSolderResult* contact = results->GetEntry(probe, 0);
        ASSERT_TRUE(contact && contact->IsValid()) << probe;
        EXPECT_NEAR(contact->m_dContactLength, contact->GetContactTime().GetMilliseconds() * 0.02, 1e-9);
    }
}

}  // namespace wave_solder_results_test
