// Samples that hold no reading inside the window: a blanked sample, a "no
// reading" sample and an event mark. Every results kind leaves them out:
// its results on such a run are those of the same run with the samples
// marked as gaps (the marker every check has always treated as empty), and
// no result carries a marker's magnitude.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/results/area_under_curve_analysis_results.h"
#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysis/results/humidity_analysis_results.h"
#include "kalvix/foundation/humidity_conversions.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/analysis/statistics_traces.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/curves/cure_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace unset_samples_results_test {

namespace {

using results_run::TestRun;
using results_run::Trace;

// Two probes, one reading a second, rising to a peak and falling back.
const std::vector<std::vector<double>> kTraces = {
    {20, 100, 200, 300, 400, 500, 600, 700, 620, 540, 460, 380, 300},
    {25, 110, 190, 310, 390, 510, 590, 690, 630, 530, 470, 370, 310},
};
constexpr int kBlanked = 3;     // blanked on the run after loading
constexpr int kNoReading = 6;   // stored without a reading (the peak)
constexpr int kEventMark = 9;   // an event mark

// Slow passages through the quality band around 573 degrees.
const std::vector<std::vector<double>> kBandTraces = {
    {500, 560, 565, 570, 575, 580, 590, 600, 590, 580, 570, 560, 500},
    {500, 555, 566, 572, 578, 585, 595, 598, 588, 578, 566, 550, 500},
};

// The run with the three samples blanked, held without a reading and held
// as an event mark, or with all three as gaps.
void AddTraces(TestRun& run, const std::vector<std::vector<double>>& traces, const std::vector<int>& types,
               bool asGaps)
{
    for (size_t p = 0; p < traces.size(); ++p) {
        std::vector<double> values = traces[p];
        values[kNoReading] = asGaps ? kUnsetGap : kUnsetNoReading;
        values[kEventMark] = asGaps ? kUnsetGap : kUnsetEventMark;
        if (asGaps)
            values[kBlanked] = kUnsetGap;
        const int index = run.Add(Trace(static_cast<int>(p + 1), values, 1000, types[p]));
        if (!asGaps) {
            ASSERT_EQ(run->BlankProbeSample(index, kBlanked), 1);
        }
    }
}

// A result that took a marker for a reading shows it: a value near or above
// the markers that is none of the values a result stands unset with.
bool CarriesMarker(double value)
{
    if (value == kUnsetValue || value == kUnsetGap || std::fabs(value) == kLargestDouble)
        return false;
    return std::fabs(value) >= 1e12;
}

struct Kind
{
    std::string name;
    std::function<CAnalysis*()> make;
    std::function<CAnalysisParameters*()> parameters;
    unsigned flags = 0;
    const std::vector<std::vector<double>>* traces = &kTraces;
    // The analysis's own window (start, end in milliseconds), when set.
    long long windowStart = -1;
    long long windowEnd = -1;
    // Measurement type of each probe.
    std::vector<int> types = {0, 0};
    // What the run needs beyond its probes, before the analysis attaches.
    std::function<void(TestRun&)> prepare;
    // Values the results give besides their items, when they give any.
    std::function<void(CAnalysisResults&, std::vector<double>&)> read;
};

// The kind's analysis with parameters of its own (alarm rules left out),
// set up by `setup`, and the items asked for (0: the kind's defaults).
template <typename A, typename P>
Kind Plain(const std::string& name, std::function<void(P&)> setup = nullptr, unsigned flags = 0)
{
    Kind kind;
    kind.name = name;
    kind.make = [] { return new A; };
    kind.parameters = [setup]() -> CAnalysisParameters* {
        auto* p = new P;
        p->DeleteAlarmParameters();
        if (setup)
            setup(*p);
        return p;
    };
    kind.flags = flags;
    return kind;
}

// The entry/exit analysis (no parameters) over the window start to end.
Kind EntryExit(const std::string& name, long long start, long long end)
{
    Kind kind;
    kind.name = name;
    kind.make = [] { return new CEntryExitAnalysis; };
    kind.parameters = [] { return nullptr; };
    kind.windowStart = start;
    kind.windowEnd = end;
    return kind;
}

CRiseFallRange Range(double low, double high)
{
    CRiseFallRange range;
    range.SetLow(low);
    range.SetHigh(high);
    return range;
}

CCureSchedule Schedule()
{
    CCureSchedule schedule;
    schedule.SetTime1(CMilliseconds(2000));
    schedule.SetTime2(CMilliseconds(4000));
    schedule.SetTime3(CMilliseconds(8000));
    schedule.SetTemperature1(CDegreesC(500.0, kUnitCelsius));
    schedule.SetTemperature2(CDegreesC(400.0, kUnitCelsius));
    schedule.SetTemperature3(CDegreesC(300.0, kUnitCelsius));
    schedule.SetLowerTemperatureLimit(CDegreesC(150.0, kUnitCelsius));
    schedule.SetUpperTemperatureLimit(CDegreesC(800.0, kUnitCelsius));
    return schedule;
}

std::vector<Kind> Kinds()
{
    return {
        Plain<CMaximumMinimumAnalysis, CMaximumMinimumAnalysisParameters>("maximum/minimum"),
        Plain<CTimeAtMeasurementAnalysis, CTimeAtMeasurementAnalysisParameters>(
            "time at", [](CTimeAtMeasurementAnalysisParameters& p) {
                p.AddLevel(150.0, 1, -1);
                p.AddLevel(450.0, 1, -1);
            }),
        Plain<CRiseFallAnalysis, CRiseFallAnalysisParameters>(
            "rise/fall", [](CRiseFallAnalysisParameters& p) { p.AddRange(Range(150, 450)); }, 0xFFFFFFFFu),
        Plain<CSlopeAnalysis, CSlopeAnalysisParameters>("slope"),
        Plain<CPeakDifferenceAnalysis, CPeakDifferenceAnalysisParameters>("peak difference"),
        Plain<CVantrelValueAnalysis, CVantrelValueAnalysisParameters>("value",
                                                                    [](CVantrelValueAnalysisParameters& p) {
                                                                        p.AddCureSchedule(Schedule());
                                                                        p.SetSelectedCureSchedule(0);
                                                                    }),
        Plain<CHWIAnalysis, CHWIAnalysisParameters>("heat work"),
        [] {
            Kind qi = Plain<CQIAnalysis, CQIAnalysisParameters>("QI", nullptr, 0xFFFFFFFFu);
            qi.traces = &kBandTraces;
            return qi;
        }(),
        Plain<CF0Analysis, CF0AnalysisParameters>("F0"),
        [] {
            Kind chart = Plain<CBakeChartAnalysis, CBakeChartAnalysisParameters>(
                "bake chart",
                [](CBakeChartAnalysisParameters& p) {
                    CBakeChartCalculationParameters& calculation = p.GetCalculationParameters();
                    calculation.SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
                    calculation.RemoveAllSetPoints();
                    for (double t : {150.0, 350.0, 550.0, 650.0})
                        calculation.AddSetPoint(CDegreesC(t, kUnitCelsius));
                },
                3);
            chart.read = [](CAnalysisResults& results, std::vector<double>& values) {
                auto& chartResults = dynamic_cast<CBakeChartAnalysisResults&>(results);
                for (int row = 0; row < chartResults.GetRowCount(); ++row)
                    for (int level = 0; level < chartResults.GetLevelCount(); ++level)
                        values.push_back(chartResults.GetResult(row, 0)->GetTime(level).GetMillisecondsAsDouble());
            };
            return chart;
        }(),
        Plain<CAreaUnderCurveAnalysis, CAreaUnderCurveAnalysisParameters>("area under curve"),
        // Entry at a blanked sample, then exit at an event mark.
        EntryExit("entry/exit at a blanked sample", kBlanked * 1000, 11000),
        EntryExit("entry/exit at an event mark", 1000, kEventMark * 1000),
        [] {
            // A survey run against a baseline run without markers.
            Kind survey = Plain<CReflowMarquonAnalysis, CReflowMarquonAnalysisParameters>("reflow survey");
            survey.prepare = [](TestRun& run) {
                run->SetRunType(7);
                auto* baseline = new CVekfile(0);
                baseline->SetRunType(6);
                for (size_t p = 0; p < kTraces.size(); ++p) {
                    std::vector<double> reference = kTraces[p];
                    for (double& v : reference)
                        v += 5.0;
                    baseline->AddProbeResult(Trace(static_cast<int>(p + 1), reference));
                }
                run->AddOverlay(baseline);
                auto* curve = new CToleranceCurve;
                const int points = static_cast<int>(kTraces[0].size());
                curve->SetPointCount(points);
                curve->SetInterval(CMilliseconds(1000));
                const auto flat = [points](double v) { return std::vector<double>(static_cast<size_t>(points), v); };
                curve->AddBandTrace(2, 1, flat(20));
                curve->AddBandTrace(1, 1, flat(10));
                curve->AddBandTrace(0, 0, flat(0));
                curve->AddBandTrace(1, 0, flat(-10));
                curve->AddBandTrace(2, 0, flat(-20));
                run.recipe->AddToleranceCurve(curve);
            };
            return survey;
        }(),
        [] {
            // A temperature and a humidity probe, the humidity settings
            // and those of its inner analyses in the recipe.
            Kind humidity;
            humidity.name = "humidity";
            humidity.make = [] { return new CHumidityAnalysis; };
            humidity.parameters = [] { return nullptr; };
            humidity.types = {0, kHumidityMeasurement};
            humidity.prepare = [](TestRun& run) {
                auto* settings = new CHumidityAnalysisParameters;
                settings->SetInstance(kHumidityMeasurement);
                settings->SetHumidityUnit(kHumidityAbsolute);
                auto* maxMin = new CMaximumMinimumAnalysisParameters;
                maxMin->SetInstance(kHumidityMeasurement);
                maxMin->DeleteAlarmParameters();
                auto* timeAt = new CTimeAtMeasurementAnalysisParameters;
                timeAt->SetInstance(kHumidityMeasurement);
                timeAt->DeleteAlarmParameters();
                timeAt->AddLevel(10.0, 1, -1);
                run.recipe->AddAnalysisParameters(settings);
                run.recipe->AddAnalysisParameters(maxMin);
                run.recipe->AddAnalysisParameters(timeAt);
            };
            humidity.read = [](CAnalysisResults& results, std::vector<double>& values) {
                auto& inner = dynamic_cast<CHumidityAnalysisResults&>(results);
                CAnalysisResults* maxMin = inner.GetMaximumMinimumAnalysis().GetResults();
                if (maxMin != nullptr)
                    for (unsigned bit = 0; bit < 16; ++bit)
                        values.push_back(maxMin->GetResultValue(0, 1u << bit, 0));
            };
            return humidity;
        }(),
        Plain<CTemperatureDifferenceAnalysis, CTemperatureDifferenceAnalysisParameters>("temperature difference"),
        Plain<CRampUpAnalysis, CRampUpAnalysisParameters>(
            "ramp-up",
            [](CRampUpAnalysisParameters& p) {
                p.SetRampStartTemperature(CDegreesC(150.0, kUnitCelsius));
                p.SetNominalCureTemperature(CDegreesC(650.0, kUnitCelsius));
                p.AddTimePeriod(CMilliseconds(2000));
                p.AddTimePeriod(CMilliseconds(2000));
            },
            0xFFFFFFFFu),
        Plain<CSolarAnalysis, CSolarAnalysisParameters>("solar",
                                                        [](CSolarAnalysisParameters& p) {
                                                            p.LowTemperature = CDegreesC(150.0, kUnitCelsius);
                                                            p.HighTemperature = CDegreesC(450.0, kUnitCelsius);
                                                            p.GetTimeAtParameters().SetLevel(0, 300.0);
                                                            p.GetSlopeParameters().SetSlopePeriod(CMilliseconds(2000));
                                                            p.GetMaximumMinimumParameters().DeleteAlarmParameters();
                                                        },
                                                        0x1FFu),
    };
}

// Every item of every probe row the results answer, in a fixed order.
std::vector<double> ResultValues(const Kind& kind, bool asGaps, int& calculated)
{
    TestRun run;
    AddTraces(run, *kind.traces, kind.types, asGaps);
    if (kind.prepare)
        kind.prepare(run);
    std::unique_ptr<CAnalysis> analysis(kind.make());
    analysis->SetVekfile(run.get());
    if (CAnalysisParameters* parameters = kind.parameters())
        analysis->SetParameters(parameters);
    if (kind.flags != 0)
        analysis->SetFlags(kind.flags);
    const CZoom window(CMilliseconds(kind.windowStart), CMilliseconds(kind.windowEnd), -1000.0, 1000.0);
    if (kind.windowStart >= 0)
        analysis->SetWindow(&window);
    if (analysis->GetResults() == nullptr)
        analysis->CreateResults();
    calculated = analysis->Calculate();
    std::vector<double> values;
    CAnalysisResults* results = analysis->GetResults();
    if (results == nullptr)
        return values;
    for (int probe = 0; probe < static_cast<int>(kTraces.size()); ++probe)
        for (unsigned bit = 0; bit <= 16; ++bit)
            for (int extra = 0; extra < 2; ++extra)
                values.push_back(results->GetResultValue(probe, bit == 16 ? 0u : 1u << bit, extra));
    if (kind.read)
        kind.read(*results, values);
    return values;
}

TEST(UnsetSamples, NoResultsKindCountsAMarkerAsAReading)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        int markedCalculated = 0;
        int gapCalculated = 0;
        const std::vector<double> marked = ResultValues(kind, false, markedCalculated);
        const std::vector<double> gaps = ResultValues(kind, true, gapCalculated);
        EXPECT_EQ(markedCalculated, gapCalculated);
        ASSERT_EQ(marked.size(), gaps.size());
        int answered = 0;
        for (size_t i = 0; i < marked.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(CarriesMarker(marked[i])) << marked[i];
            if (std::isnan(gaps[i]))
                EXPECT_TRUE(std::isnan(marked[i]));
            else
                EXPECT_DOUBLE_EQ(marked[i], gaps[i]);
            if (marked[i] != kUnsetValue && std::fabs(marked[i]) != kLargestDouble)
                ++answered;
        }
        // Each kind calculates and answers values on this run.
        EXPECT_EQ(markedCalculated, 1);
        EXPECT_GT(answered, 0);
    }
}

// The area of {10, 20, 30, 40} with the second sample blanked is that of
// the remaining samples {10, 30, 40} over the lowest value: heights 0, 20
// and 30, one second apart.
TEST(UnsetSamples, AreaUnderCurveOfTheRemainingSamples)
{
    const auto area = [](const std::vector<double>& values, int blank) {
        TestRun run;
        const int index = run.Add(Trace(1, values));
        if (blank >= 0) {
            EXPECT_EQ(run->BlankProbeSample(index, blank), 1);
        }
        CAreaUnderCurveAnalysis analysis;
        analysis.SetVekfile(run.get());
        analysis.SetParameters(new CAreaUnderCurveAnalysisParameters);
        EXPECT_EQ(analysis.Calculate(), 1);
        auto* results = dynamic_cast<CAreaUnderCurveAnalysisResults*>(analysis.GetResults());
        return results != nullptr ? results->GetEntry(0, 0)->GetArea() : -1.0;
    };
    EXPECT_DOUBLE_EQ(area({10, 20, 30, 40}, 1), 35000.0);
    EXPECT_DOUBLE_EQ(area({10, 30, 40}, -1), 35000.0);
}

// The statistics traces bridge no marker: their steps are those of the run
// with the samples as gaps.
TEST(UnsetSamples, StatisticsTracesLeaveMarkersOut)
{
    const auto traces = [](bool asGaps) {
        TestRun run;
        AddTraces(run, kTraces, {0, 0}, asGaps);
        std::vector<double> values;
        for (const auto& trace :
             GetStatisticsTraces(run.get(), nullptr, kStatisticsAllTypes, static_cast<int>(kTraces[0].size()), nullptr,
                                 true))
            for (int i = 0; i < trace->GetSampleCount(); ++i)
                values.push_back(trace->GetValue(static_cast<unsigned>(i)));
        return values;
    };
    const std::vector<double> marked = traces(false);
    const std::vector<double> gaps = traces(true);
    ASSERT_FALSE(marked.empty());
    ASSERT_EQ(marked.size(), gaps.size());
    for (size_t i = 0; i < marked.size(); ++i) {
        EXPECT_FALSE(CarriesMarker(marked[i])) << i;
        EXPECT_DOUBLE_EQ(marked[i], gaps[i]) << i;
    }
}

} // namespace

}  // namespace unset_samples_results_test
