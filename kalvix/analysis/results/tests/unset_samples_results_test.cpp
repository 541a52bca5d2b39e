// Samples that hold no reading inside the window: a blanked sample, a "no
// reading" sample and an event mark. Every results kind leaves them out:
// its results on such a run are those of the same run with the samples
// marked as gaps (the marker every check has always treated as empty), and
// no result carries a marker's magnitude.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/results/area_under_curve_analysis_results.h"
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
void AddTraces(TestRun& run, const std::vector<std::vector<double>>& traces, bool asGaps)
{
    for (size_t p = 0; p < traces.size(); ++p) {
        std::vector<double> values = traces[p];
        values[kNoReading] = asGaps ? kUnsetGap : kUnsetNoReading;
        values[kEventMark] = asGaps ? kUnsetGap : kUnsetEventMark;
        if (asGaps)
            values[kBlanked] = kUnsetGap;
        const int index = run.Add(Trace(static_cast<int>(p + 1), values));
        if (!asGaps)
            ASSERT_EQ(run->BlankProbeSample(index, kBlanked), 1);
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
};

// The kind's analysis with parameters of its own (alarm rules left out),
// set up by `setup`, and the items asked for (0: the kind's defaults).
template <typename A, typename P>
Kind Plain(const std::string& name, std::function<void(P&)> setup = nullptr, unsigned flags = 0)
{
    return {name, [] { return new A; },
            [setup]() -> CAnalysisParameters* {
                auto* p = new P;
                p->DeleteAlarmParameters();
                if (setup)
                    setup(*p);
                return p;
            },
            flags};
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
        Plain<CBakeChartAnalysis, CBakeChartAnalysisParameters>("bake chart"),
        Plain<CAreaUnderCurveAnalysis, CAreaUnderCurveAnalysisParameters>("area under curve"),
        // Entry and exit at a blanked sample and at an event mark.
        {"entry/exit", [] { return new CEntryExitAnalysis; }, [] { return nullptr; }, 0, &kTraces,
         kBlanked * 1000, kEventMark * 1000},
        Plain<CReflowMarquonAnalysis, CReflowMarquonAnalysisParameters>("reflow survey"),
        Plain<CHumidityAnalysis, CHumidityAnalysisParameters>("humidity"),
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
        Plain<CSolarAnalysis, CSolarAnalysisParameters>("solar"),
    };
}

// Every item of every probe row the results answer, in a fixed order.
std::vector<double> ResultValues(const Kind& kind, bool asGaps, int& calculated)
{
    TestRun run;
    AddTraces(run, *kind.traces, asGaps);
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
        printf("%s: calculated %d, %d values\n", kind.name.c_str(), markedCalculated, answered);
    }
}

} // namespace
