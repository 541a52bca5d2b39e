// The humidity calculation: humidity channels converted into the unit of
// the parameters inside a private copy of the run, the inner maximum/minimum
// and time-at analyses on that copy, their alarms copied back, and the
// channels the wet-and-dry-bulb variant derives from probe pairs.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/analysis/results/humidity_analysis_results.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/foundation/humidity_conversions.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace humidity_results_test {

namespace {

using results_run::TestRun;
using results_run::Trace;
using Results = CHumidityAnalysisResults;

const std::vector<double> kTemperatures = {20.0, 25.0, 30.0, 35.0};
const std::vector<double> kHumidities = {40.0, 50.0, 60.0, 70.0};

// Probe 1 a temperature, probe 2 its humidity channel; recipe parameters of
// the humidity, maximum/minimum and time-at kinds for humidity probes.
struct HumidityRun
{
    TestRun run;
    CHumidityAnalysisParameters* humidity = new CHumidityAnalysisParameters;
    CMaximumMinimumAnalysisParameters* maxMin = new CMaximumMinimumAnalysisParameters;
    CTimeAtMeasurementAnalysisParameters* timeAt = new CTimeAtMeasurementAnalysisParameters;
    CHumidityAnalysis analysis;

    explicit HumidityRun(int unit = kHumidityAbsolute, bool humidityFirst = false)
    {
        if (humidityFirst) {
            run.Add(Trace(1, kHumidities, 1000, 3));
        } else {
            run.Add(Trace(1, kTemperatures));
            run.Add(Trace(2, kHumidities, 1000, 3));
        }
        humidity->SetInstance(3);
        humidity->SetHumidityUnit(unit);
        maxMin->SetInstance(3);
        maxMin->DeleteAlarmParameters();
        timeAt->SetInstance(3);
        timeAt->DeleteAlarmParameters();
        timeAt->AddLevel(10.0, 1, -1);
        run.recipe->AddAnalysisParameters(humidity);
        run.recipe->AddAnalysisParameters(maxMin);
        run.recipe->AddAnalysisParameters(timeAt);
        analysis.SetVekfile(run.get());
    }

    Results* results() { return dynamic_cast<Results*>(analysis.GetResults()); }
    const CMaximumMinimumAnalysisResults* innerMaxMin()
    {
        return dynamic_cast<const CMaximumMinimumAnalysisResults*>(
            results()->GetMaximumMinimumAnalysis().GetResults());
    }
    double HumidityRunValue(int probe, int sample)
    {
        return results()->GetHumidityRun()->GetProbeResult(probe)->GetRawMeasurements()->GetValue(sample);
    }
};

CZoom Window(long long start, long long end)
{
    return CZoom(CMilliseconds(start), CMilliseconds(end), 0.0, 100.0);
}

} // namespace

TEST(HumidityResults, TheKindCreatesPlainOrWetAndDryBulbResults)
{
    TestRun run;
    CHumidityAnalysis plain(run.get());
    ASSERT_NE(plain.GetResults(), nullptr);
    EXPECT_EQ(typeid(*plain.GetResults()), typeid(CHumidityAnalysisResults));
    EXPECT_EQ(plain.GetResults()->GetMeasurementType(), 3);

    CHumidityAnalysis bulbs;
    bulbs.SetWetAndDryBulb(1);
    bulbs.SetVekfile(run.get());
    EXPECT_NE(dynamic_cast<CWetAndDryBulbHumidityAnalysisResults*>(bulbs.GetResults()), nullptr);
    std::unique_ptr<CAnalysis> clone(bulbs.Clone());
    EXPECT_EQ(dynamic_cast<CHumidityAnalysis&>(*clone).GetWetAndDryBulb(), 1);
}

TEST(HumidityResults, ChannelsAreConvertedInTheCopyAndBothInnerAnalysesCalculated)
{
    // Relative humidity passes unchanged without a reference; the other
    // units follow the humidity physics of each sample's own temperature.
    const int units[] = {kHumidityRelative, kHumidityAbsolute, kHumidityDewPoint};
    for (int unit : units) {
        SCOPED_TRACE(unit);
        HumidityRun f(unit);
        ASSERT_EQ(f.analysis.Calculate(), 1);
        Results* r = f.results();
        CVekfile* copy = r->GetHumidityRun();
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->GetProbeCount(), 2);

        // The temperature probe is there as settings only.
        const CProbeResult* temperature = copy->GetProbeResult(0);
        EXPECT_EQ(temperature->IsEnabled(), 0);
        EXPECT_EQ(temperature->GetProbeNumber(), 1);
        EXPECT_EQ(temperature->GetSampleCount(), 0);

        double largest = -1e300;
        for (int g = 0; g < 4; ++g) {
            double want = kHumidities[g];
            if (unit == kHumidityAbsolute)
                want = CalcAbsoluteHumidity(kTemperatures[g], kHumidities[g]);
            else if (unit == kHumidityDewPoint)
                want = CalcDewPoint(kTemperatures[g], kHumidities[g]);
            EXPECT_NEAR(f.HumidityRunValue(1, g), want, 1e-9) << g;
            // The run's own channel keeps its readings.
            EXPECT_DOUBLE_EQ(f.run->GetProbeResult(1)->GetValue(static_cast<unsigned>(g)), kHumidities[g]);
            largest = std::max(largest, want);
        }
        // A channel left as read is not doubled in the copy; a converted one
        // holds values of its own.
        EXPECT_EQ(copy->GetProbeResult(1)->GetRawMeasurements()->IsShared(), unit == kHumidityRelative);
        // Dew point at 35 degrees and 70 % lies near 28.7 degrees.
        if (unit == kHumidityDewPoint) {
            EXPECT_NEAR(f.HumidityRunValue(1, 3), 28.7, 0.2);
        }

        const CMaximumMinimumAnalysisResults* maxMin = f.innerMaxMin();
        ASSERT_NE(maxMin, nullptr);
        ASSERT_EQ(maxMin->GetRowCount(), 1);
        ASSERT_NE(maxMin->GetResult(0, 0), nullptr);
        EXPECT_NEAR(maxMin->GetResult(0, 0)->GetMaximum(), largest, 1e-9);
        EXPECT_EQ(r->HasResults(), 1);
        EXPECT_EQ(r->GetPassFailStatus(), 2);
    }
}

// A reference probe corrects relative humidities to its temperature (0.15 %RH
// a degree warmer, from 30 %RH up); below 30 %RH and without a reference the
// readings stay as they are.
TEST(HumidityResults, RelativeHumidityIsCorrectedToAReferenceProbe)
{
    const std::vector<double> references = {30.0, 30.0, 40.0, 40.0};
    const std::vector<double> humidities = {20.0, 50.0, 60.0, 70.0};
    for (bool withReference : {false, true}) {
        SCOPED_TRACE(withReference);
        HumidityRun f(kHumidityRelative);
        f.run->GetProbeResult(1)->GetRawMeasurements()->SetValue(0, humidities[0]);
        f.run.Add(Trace(3, references));
        if (withReference)
            f.run->m_nReferenceProbe = 3;
        ASSERT_EQ(f.analysis.Calculate(), 1);
        for (int g = 0; g < 4; ++g) {
            const auto at = static_cast<std::size_t>(g);
            const double own = humidities[at];
            const double warmer = references[at] - kTemperatures[at];
            const double corrected = withReference && own >= 30.0 ? own + 0.15 * warmer : own;
            EXPECT_NEAR(f.HumidityRunValue(1, g), corrected, 1e-9) << g;
        }
    }
}

TEST(HumidityResults, AZoomedRecalculationConvertsOnlyNewSamples)
{
    HumidityRun f(kHumidityAbsolute);
    ASSERT_EQ(f.analysis.Calculate(), 1);
    const double converted = f.HumidityRunValue(1, 0);
    CVekfile* copy = f.results()->GetHumidityRun();

    // A live run grows by one sample; the same window is calculated again.
    f.run->GetProbeResult(0)->GetRawMeasurements()->AddValue(40.0);
    f.run->GetProbeResult(1)->GetRawMeasurements()->AddValue(80.0);
    f.run->GetProbeResult(0)->InvalidateCache();
    f.run->GetProbeResult(1)->InvalidateCache();
    const CZoom all = Window(0, 10000);
    ASSERT_EQ(f.results()->CalculateZoom(f.run.get(), &all, -1, 3, nullptr, 0), 1);
    EXPECT_EQ(f.results()->GetHumidityRun(), copy) << "the copy is extended, not rebuilt";
    EXPECT_DOUBLE_EQ(f.HumidityRunValue(1, 0), converted) << "an old sample is not converted twice";
    ASSERT_EQ(copy->GetProbeResult(1)->GetRawMeasurements()->GetCount(), 5);
    EXPECT_NEAR(f.HumidityRunValue(1, 4), CalcAbsoluteHumidity(40.0, 80.0), 1e-9);
}

TEST(HumidityResults, MissingInputsFail)
{
    {
        HumidityRun f;
        EXPECT_EQ(f.results()->Calculate(nullptr, 3, nullptr, 0), 0);
    }
    {
        // No humidity parameters in the recipe.
        HumidityRun f;
        f.run.recipe->RemoveAllAnalysisParameters();
        EXPECT_EQ(f.analysis.Calculate(), 0);
    }
    // A humidity channel with no probe before it has no temperature, in a
    // unit that converts and in one that leaves the readings as they are.
    for (int unit : {kHumidityAbsolute, kHumidityRelative}) {
        HumidityRun f(unit, true);
        EXPECT_EQ(f.analysis.Calculate(), 0) << unit;
    }
    {
        HumidityRun f;
        EXPECT_EQ(f.results()->CalculateZoom(f.run.get(), nullptr, 7, 3, nullptr, 0), 0) << "no such probe";
    }
}

// The inner analyses' alarms reach the run as the run's own analyses raise
// them: the run and a member of a multi-logger set keep them; an overlay
// laid over a run only to be compared keeps none, its humidity row flagged
// all the same.
TEST(HumidityResults, AlarmsOfTheInnerAnalysesReachTheRun)
{
    struct Case
    {
        const char* name;
        int overlay;
        int multiLogger;
        bool kept;
    };
    const Case cases[] = {
        {"the run", 0, 0, true},
        {"a member of a multi-logger set", 1, 1, true},
        {"an overlay to compare with (its own alarms)", 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HumidityRun f(kHumidityRelative);
        f.run->m_bIsOverlay = c.overlay;
        f.run->m_bMultiLogger = c.multiLogger;
        f.maxMin->AddAlarmParameters(
            new CAlarmParametersDouble(static_cast<int>(CMaximumMinimumAnalysisResults::alarmMaximumAbove), 65.0, 1));
        ASSERT_EQ(f.analysis.Calculate(), 1);
        const CMaximumMinimumAnalysisResults* inner = f.innerMaxMin();
        ASSERT_NE(inner, nullptr);
        ASSERT_NE(inner->GetResult(0, 0), nullptr);
        EXPECT_EQ(inner->GetResult(0, 0)->HasAlarm(), 1) << "the humidity row beyond its limit";
        CVekfile* copy = f.results()->GetHumidityRun();
        if (c.kept) {
            ASSERT_GE(copy->GetAlarmCount(), 1);
            ASSERT_EQ(f.run->GetAlarmCount(), copy->GetAlarmCount());
            EXPECT_EQ(f.run->GetAlarm(0)->GetAnalysisType(), 2);
            EXPECT_DOUBLE_EQ(f.run->GetAlarm(0)->GetMeasuredValue(), 70.0);
            EXPECT_DOUBLE_EQ(f.run->GetAlarm(0)->GetLimit(), 65.0);
            EXPECT_EQ(f.results()->GetPassFailStatus(), 0);
        } else {
            EXPECT_EQ(f.run->GetAlarmCount(), 0);
        }
        f.run->m_bIsOverlay = 0;   // an overlay leaves its process file to its base run
    }
}

// A run whose humidity channels are too large to stay cached: on one thread
// the inner analyses take the channels in step, and give the rows, the
// times and the alarms (in their order: the maximum/minimum ones first) that
// they give one after the other on several threads.
TEST(HumidityResults, LargeRunsGiveTheSameRowsAndAlarmsOnOneThreadAsOnSeveral)
{
    struct Outcome
    {
        std::vector<double> extremes;
        std::vector<long long> times;
        std::vector<std::vector<double>> alarms;
    };
    auto calculate = [](int threads) {
        CWorkerPool::SetThreadLimit(threads);
        const int samples = 1100000;
        HumidityRun f(kHumidityRelative, false);
        std::vector<double> temperatures(static_cast<size_t>(samples));
        std::vector<double> humidities(static_cast<size_t>(samples));
        for (int pair = 0; pair < 2; ++pair) {
            for (int i = 0; i < samples; ++i) {
                temperatures[static_cast<size_t>(i)] = 20.0 + 0.00001 * i;
                humidities[static_cast<size_t>(i)] = 50.0 + 30.0 * std::sin(i * 0.01 * (pair + 1));
            }
            f.run.Add(Trace(3 + 2 * pair, temperatures));
            f.run.Add(Trace(4 + 2 * pair, humidities, 1000, 3));
        }
        f.maxMin->AddAlarmParameters(
            new CAlarmParametersDouble(static_cast<int>(CMaximumMinimumAnalysisResults::alarmMaximumAbove), 75.0, 1));
        auto* rule = new CAlarmParametersTime;
        rule->SetAlarmId(1);
        rule->SetActive(1);
        rule->SetLevelIndex(0);
        rule->SetValue(CMilliseconds(1000));
        f.timeAt->AddAlarmParameters(rule);
        Outcome outcome;
        EXPECT_EQ(f.analysis.Calculate(), 1);
        const CMaximumMinimumAnalysisResults* maxMin = f.innerMaxMin();
        const auto* timeAt = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(
            f.results()->GetTimeAtMeasurementAnalysis().GetResults());
        if (maxMin == nullptr || timeAt == nullptr) {
            ADD_FAILURE() << "no inner results";
            return outcome;
        }
        for (int row = 0; row < maxMin->GetRowCount(); ++row)
            if (const auto* entry = maxMin->GetResult(row, 0)) {
                outcome.extremes.push_back(entry->GetMaximum());
                outcome.extremes.push_back(entry->GetMinimum());
            }
        for (int row = 0; row < 3; ++row)
            if (const CTimeAtMeasurementResult* entry = timeAt->GetResult(row, 0, 0)) {
                outcome.times.push_back(entry->GetTime().GetMilliseconds());
                outcome.times.push_back(entry->GetFirstTime().GetMilliseconds());
                outcome.times.push_back(entry->GetLastTime().GetMilliseconds());
            }
        for (int i = 0; i < f.run->GetAlarmCount(); ++i) {
            const CAlarm* alarm = f.run->GetAlarm(i);
            outcome.alarms.push_back({static_cast<double>(alarm->GetAnalysisType()), static_cast<double>(alarm->m_nProbe),
                                      alarm->GetMeasuredValue(), alarm->GetLimit()});
        }
        return outcome;
    };
    const Outcome one = calculate(1);
    const Outcome several = calculate(4);
    CWorkerPool::SetThreadLimit(0);
    ASSERT_EQ(one.extremes.size(), 6u);
    EXPECT_EQ(one.extremes, several.extremes);
    EXPECT_GE(one.times.size(), 6u);
    EXPECT_EQ(one.times, several.times);
    // Both kinds raised alarms, maximum/minimum first.
    ASSERT_GE(one.alarms.size(), 4u);
    EXPECT_EQ(one.alarms, several.alarms);
    EXPECT_NE(one.alarms.front()[0], one.alarms.back()[0]);
}

namespace {

// Probe 1 a dry bulb, probes 2 and 3 wet bulbs (the first shorter).
struct BulbRun
{
    TestRun run;
    CHumidityAnalysisParameters* humidity = new CHumidityAnalysisParameters;
    CHumidityAnalysis analysis;

    BulbRun()
    {
        run.Add(Trace(1, {30.0, 30.0, 30.0}));
        run.Add(Trace(2, {20.0, 20.0}));
        run.Add(Trace(3, {30.0, 30.0, kUnsetValue}));
        humidity->SetInstance(3);
        humidity->SetHumidityUnit(kHumidityAbsolute);
        humidity->SetBulbProbe(2, -1);
        humidity->SetBulbProbe(3, -1);
        run.recipe->AddAnalysisParameters(humidity);
        analysis.SetWetAndDryBulb(1);
        analysis.SetFlags(0xFFFFFFFFu);
        analysis.SetVekfile(run.get());
    }
};

} // namespace

TEST(HumidityResults, WetAndDryBulbPairsBecomeHumidityChannels)
{
    BulbRun f;
    f.run->m_nReferenceProbe = 3;
    f.analysis.Calculate();
    ASSERT_EQ(f.run->GetProbeCount(), 4);
    const CProbeResult* channel = f.run->GetProbeResult(3);
    EXPECT_EQ(channel->GetMeasurementType(), 3);
    EXPECT_EQ(channel->IsCalculated(), 1);
    EXPECT_EQ(channel->GetProbeNumber(), 4);
    EXPECT_EQ(channel->IsEnabled(), 1);
    EXPECT_STREQ(static_cast<const char*>(channel->GetLabel()), "(#1, #2)");
    // Hand-worked psychrometer value for 30 degrees dry and 20 wet; the
    // third sample takes the wet bulb's last reading.
    ASSERT_EQ(channel->GetSampleCount(), 3);
    for (unsigned k = 0; k < 3; ++k)
        EXPECT_NEAR(channel->GetValue(k), 38.994, 1e-3) << k;
    // The reference is cleared and relative humidity forced.
    EXPECT_EQ(f.run->m_nReferenceProbe, 0);
    EXPECT_EQ(f.humidity->GetHumidityUnit(), kHumidityRelative);
    EXPECT_EQ(f.humidity->GetPreviousBulbProbe(0), 0);
    EXPECT_EQ(f.humidity->GetPreviousBulbProbe(1), 1);

    // The same selection again keeps the channel.
    f.analysis.Calculate();
    EXPECT_EQ(f.run->GetProbeCount(), 4);

    // Another wet bulb replaces the channel by one numbered after the last probe.
    f.humidity->SetBulbProbe(1, 2);
    f.analysis.Calculate();
    ASSERT_EQ(f.run->GetProbeCount(), 4);
    channel = f.run->GetProbeResult(3);
    EXPECT_STREQ(static_cast<const char*>(channel->GetLabel()), "(#1, #3)");
    EXPECT_EQ(channel->GetProbeNumber(), 4);
    // Where the wet bulb has no reading the channel holds the marker.
    EXPECT_DOUBLE_EQ(channel->GetRawMeasurements()->GetValue(2), kUnsetValue);
    EXPECT_NEAR(channel->GetValue(0), 100.0, 1e-9);

    // Fewer items than all: the derived channel goes.
    f.analysis.SetFlags(3);
    f.analysis.Calculate();
    EXPECT_EQ(f.run->GetProbeCount(), 3);
}

TEST(HumidityResults, ARunOfOneProbeBuildsNoChannelAndCalculatesNothing)
{
    TestRun run;
    run.Add(Trace(1, {30.0, 30.0}));
    auto* humidity = new CHumidityAnalysisParameters;
    humidity->SetInstance(3);
    run.recipe->AddAnalysisParameters(humidity);
    CHumidityAnalysis analysis;
    analysis.SetWetAndDryBulb(1);
    analysis.SetFlags(0xFFFFFFFFu);
    analysis.SetVekfile(run.get());
    EXPECT_EQ(analysis.Calculate(), 1);
    EXPECT_EQ(run->GetProbeCount(), 1);
    EXPECT_EQ(analysis.GetResults()->HasResults(), 0);
}

TEST(HumidityResults, TheRunsHumidityRangeComesFromATemporaryCalculation)
{
    // No humidity analysis in the recipe: the run calculates one of its own
    // and keeps nothing of it.
    TestRun run;
    run.Add(Trace(1, kTemperatures));
    run.Add(Trace(2, kHumidities, 1000, 3));
    double low = 0.0, high = 0.0;
    ASSERT_TRUE(run->GetHumidityRange(low, high, kHumidityRelative, false));
    EXPECT_DOUBLE_EQ(low, 40.0);
    EXPECT_DOUBLE_EQ(high, 70.0);
    EXPECT_EQ(run->GetResultsSetCount(), 0);

    // A visible overlay widens the range; a hidden base run gives none of its own.
    auto* overlay = new CVekfile(0);
    overlay->AddProbeResult(Trace(1, kTemperatures));
    overlay->AddProbeResult(Trace(2, {30.0, 85.0, 50.0, 45.0}, 1000, 3));
    run->AddOverlay(overlay);
    ASSERT_TRUE(run->GetHumidityRange(low, high, kHumidityRelative, true));
    EXPECT_DOUBLE_EQ(low, 30.0);
    EXPECT_DOUBLE_EQ(high, 85.0);
    run->m_bShowBaseRun = 0;
    ASSERT_TRUE(run->GetHumidityRange(low, high, kHumidityRelative, true));
    EXPECT_DOUBLE_EQ(low, 30.0);
    EXPECT_FALSE(run->GetHumidityRange(low, high, kHumidityRelative, false));
    EXPECT_GT(low, 8.9e15);
    EXPECT_LT(high, -8.9e15);

    // Without humidity probes there is no range.
    TestRun dry;
    dry.Add(Trace(1, kTemperatures));
    EXPECT_FALSE(dry->GetHumidityRange(low, high, kHumidityRelative, false));
}

}  // namespace humidity_results_test
