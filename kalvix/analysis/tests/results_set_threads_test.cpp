// A results set calculated on several threads gives what it gives on one:
// every analysis kind on runs of several shapes (probe counts, gaps, blanked
// samples, samples timed one by one, a run of several loggers), the results
// compared value by value and bit for bit, the alarms field by field and in
// their order, the probes the calculation adds sample by sample.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/result.h"
#include "kalvix/analysis/results/area_under_curve_analysis_results.h"
#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysis/results/entry_exit_analysis_results.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysis/results/hwi_analysis_results.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/analysis/results/qi_analysis_results.h"
#include "kalvix/analysis/results/ramp_up_analysis_results.h"
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/solar_analysis_results.h"
#include "kalvix/analysis/results/temperature_difference_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/analysis/tests/support/every_kind_parameters.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace results_set_threads_test {

using results_run::TestRun;
using results_run::TimedOven;
using results_run::Trace;

namespace {

constexpr int kSamples = 400;
constexpr int kHumidity = 3;

struct Shape {
    const char* name;
    int probes;
    bool gaps = false;        // stretches without readings
    bool blanked = false;     // samples blanked after loading
    bool perSample = false;   // probes timed sample by sample
    bool loggers = false;     // a second logger's run beside the first
    bool setPerKind = false;  // a results set for every analysis, as the program makes them
    bool zoomed = false;      // the user's zoom on the plateau, with a value band, shown
    int samples = kSamples;
    double cooler = 0.0;      // the profiles that much cooler
};

// An oven profile: ambient, a rise, a plateau above 180 degrees, a cool-down;
// each probe a little later and hotter than the one before.
std::vector<double> Profile(int probe, int samples)
{
    std::vector<double> values(static_cast<size_t>(samples));
    const double peak = 230.0 + 1.5 * probe;
    for (int i = 0; i < samples; ++i) {
        const double x = static_cast<double>(i) / samples - 0.01 * probe;
        double v = 25.0;
        if (x >= 0.1 && x < 0.45) {
            const double u = (x - 0.1) / 0.35;
            v = 25.0 + (peak - 25.0) * u * u * (3.0 - 2.0 * u);
        } else if (x >= 0.45 && x < 0.7) {
            v = peak;
        } else if (x >= 0.7) {
            v = 25.0 + (peak - 25.0) * std::exp(-(x - 0.7) * 12.0);
        }
        values[static_cast<size_t>(i)] = v + 0.1 * ((i * 7 + probe * 3) % 5);
    }
    return values;
}

// Parameters of every kind, each alarm rule switched on, with three survey
// set points on the plateau.
void FillRecipe(CRecipe& recipe)
{
    std::vector<CFurnaceSurveyAnalysisSetPoint> points;
    for (int k = 0; k < 3; ++k) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(235.0, kUnitCelsius));
        point.SetLowerTolerance(CDegreesC(-4.0, kUnitCelsius));
        point.SetUpperTolerance(CDegreesC(4.0, kUnitCelsius));
        point.SetStartTime(CMilliseconds((190LL + 30LL * k) * 1000));
        point.SetEndTime(CMilliseconds((220LL + 30LL * k) * 1000));
        points.push_back(point);
    }
    every_kind::AddEveryKindParameters(recipe, points, true);
}

// Samples timed one by one, every fourth a little late.
void TimeSampleBySample(CProbeResult& probe)
{
    const int count = probe.GetSampleCount();
    probe.RemoveAllSegments();
    long long time = 0;
    for (int i = 0; i < count; ++i) {
        const long long next = (i + 1) * 1000LL + ((i + 1) % 4 == 1 ? 300 : 0);
        probe.AddSampleInterval(CSampleInterval(CMilliseconds(i + 1 < count ? next - time : 1000),
                                                static_cast<unsigned>(i), CMilliseconds(time)));
        time = next;
    }
    probe.InvalidateCache();
}

void AddProbes(CVekfile& run, const Shape& shape, int firstNumber, int seed)
{
    for (int p = 0; p < shape.probes; ++p) {
        std::vector<double> values = Profile(p + seed, shape.samples);
        for (double& v : values)
            v -= shape.cooler;
        if (shape.gaps && p % 2 == 0)
            for (int i = 150 + 10 * p; i < 170 + 10 * p && i < shape.samples; ++i)
                values[static_cast<size_t>(i)] = kUnsetGap;
        // The last two probes of a larger run measure humidity.
        const int type = shape.probes >= 4 && p >= shape.probes - 2 ? kHumidity : 0;
        if (type == kHumidity)
            for (double& v : values)
                v = 20.0 + (v - 25.0) * 0.3;
        const int index = run.AddProbeResult(Trace(firstNumber + p, values, 1000, type));
        CProbeResult* probe = run.GetProbeResult(index);
        if (shape.perSample && p % 3 == 1)
            TimeSampleBySample(*probe);
        if (shape.blanked)
            for (int i = 5 + p; i < shape.samples; i += 37)
                run.BlankProbeSample(index, i);
    }
}

// One analysis of every kind, the ones that change the run among them.
std::vector<std::unique_ptr<CAnalysis>> EveryKind()
{
    std::vector<std::unique_ptr<CAnalysis>> analyses;
    analyses.emplace_back(new CMaximumMinimumAnalysis);
    analyses.emplace_back(new CTimeAtMeasurementAnalysis);
    analyses.emplace_back(new CRiseFallAnalysis);
    analyses.emplace_back(new CSlopeAnalysis);
    analyses.emplace_back(new CPeakDifferenceAnalysis);
    analyses.emplace_back(new CVantrelValueAnalysis);
    analyses.emplace_back(new CHWIAnalysis);
    analyses.emplace_back(new CQIAnalysis);
    analyses.emplace_back(new CTemperatureDifferenceAnalysis);
    analyses.emplace_back(new CF0Analysis);
    analyses.emplace_back(new CBakeChartAnalysis);
    analyses.emplace_back(new CAreaUnderCurveAnalysis);
    analyses.emplace_back(new CEntryExitAnalysis);
    analyses.emplace_back(new CReflowMarquonAnalysis);
    auto* survey = new CFurnaceSurveyAnalysis;
    survey->SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    analyses.emplace_back(survey);
    analyses.emplace_back(new CHumidityAnalysis);
    analyses.emplace_back(new CWaveSolderAnalysis);
    analyses.emplace_back(new CRampUpAnalysis);
    analyses.emplace_back(new CSolarAnalysis);
    auto* humidity = new CMaximumMinimumAnalysis;
    humidity->SetInstance(kHumidity);
    analyses.emplace_back(humidity);
    auto* wetAndDry = new CHumidityAnalysis;
    wetAndDry->SetWetAndDryBulb(1);
    analyses.emplace_back(wetAndDry);
    analyses.emplace_back(new CMaximumMinimumAnalysis);
    // A second difference analysis: each clears the other's trace.
    analyses.emplace_back(new CTemperatureDifferenceAnalysis);
    return analyses;
}

struct ShapedRun {
    TestRun run{TimedOven({1, 1, 1, 1}, 60000)};
    explicit ShapedRun(const Shape& shape,
                       const std::function<std::vector<std::unique_ptr<CAnalysis>>()>& kinds = EveryKind)
    {
        FillRecipe(*run.recipe);
        const long long span = shape.samples * 1000LL;
        const CZoom whole(CMilliseconds(0), CMilliseconds(span), -1000.0, 1000.0);
        run->SetFullZoom(whole);
        run->SetUserZoom(whole);
        AddProbes(*run.get(), shape, 1, 0);
        if (shape.zoomed) {
            // The kinds with a column of the user's zoom fill it too.
            run->SetUserZoom(CZoom(CMilliseconds(span * 3 / 8), CMilliseconds(span * 3 / 4), 190.0, 1000.0));
            run->SetZoomMode(3);
        }
        CResultsSet all;
        for (const auto& analysis : kinds()) {
            if (shape.setPerKind) {
                CResultsSet one;
                one.AddAnalysis(analysis.get());
                run->AddResultsSet(one);
            } else {
                all.AddAnalysis(analysis.get());
            }
        }
        if (!shape.setPerKind)
            run->AddResultsSet(all);
        if (shape.loggers) {
            run->m_bMultiLogger = 1;
            auto* second = new CVekfile(0);
            second->m_bMultiLogger = 1;
            AddProbes(*second, shape, shape.probes + 1, 2);
            run->AddOverlay(second);
        }
        run->ResetResultsSets(false, false, 99);
    }
};

std::uint64_t Bits(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The value kinds and item bits the read interface is asked for.
std::vector<unsigned> Items()
{
    std::vector<unsigned> items;
    for (unsigned k = 0; k < 40; ++k)
        items.push_back(k);
    for (unsigned k = 6; k < 32; ++k)
        items.push_back(1u << k);
    return items;
}

void ExpectSameEntry(const CResult* a, const CResult* b, const std::string& where)
{
    SCOPED_TRACE(where);
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (a == nullptr)
        return;
    EXPECT_EQ(a->IsValid(), b->IsValid());
    EXPECT_EQ(a->GetAlarmFlags(), b->GetAlarmFlags());
    EXPECT_EQ(a->GetWarningFlags(), b->GetWarningFlags());
    for (unsigned kind : Items()) {
        double va = 0.0;
        double vb = 0.0;
        EXPECT_EQ(a->GetValue(kind, va), b->GetValue(kind, vb));
        EXPECT_EQ(Bits(va), Bits(vb)) << "value kind " << kind;
    }
}

// Every entry of a results table, when the results are of this kind.
template <class TResults>
void ExpectSameTable(CAnalysisResults* a, CAnalysisResults* b)
{
    auto* ta = dynamic_cast<TResults*>(a);
    auto* tb = dynamic_cast<TResults*>(b);
    if (ta == nullptr)
        return;
    ASSERT_NE(tb, nullptr);
    ASSERT_EQ(ta->GetRowCount(), tb->GetRowCount());
    ASSERT_EQ(ta->GetColumnCount(), tb->GetColumnCount());
    ASSERT_EQ(ta->GetLayerCount(), tb->GetLayerCount());
    for (int r = 0; r < ta->GetRowCount(); ++r)
        for (int c = 0; c < ta->GetColumnCount(); ++c)
            for (int l = 0; l < ta->GetLayerCount(); ++l)
                ExpectSameEntry(ta->GetTableEntry(r, c, l), tb->GetTableEntry(r, c, l),
                                "entry " + std::to_string(r) + "/" + std::to_string(c) + "/" + std::to_string(l));
}

void ExpectSameResults(CAnalysisResults* a, CAnalysisResults* b, int probes)
{
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (a == nullptr)
        return;
    EXPECT_EQ(a->HasResults(), b->HasResults());
    EXPECT_EQ(a->GetPassFailStatus(), b->GetPassFailStatus());
    EXPECT_EQ(a->GetCalculationZoom().GetStartTime(), b->GetCalculationZoom().GetStartTime());
    EXPECT_EQ(a->GetCalculationZoom().GetEndTime(), b->GetCalculationZoom().GetEndTime());
    for (int p = 0; p < probes; ++p) {
        ExpectSameEntry(a->GetResult(p), b->GetResult(p), "probe " + std::to_string(p));
        for (unsigned item : Items())
            for (int extra = 0; extra < 3; ++extra) {
                EXPECT_EQ(Bits(a->GetResultValue(p, item, extra)), Bits(b->GetResultValue(p, item, extra)))
                    << "probe " << p << " item " << item << " extra " << extra;
                const CResult* ea = a->GetProbeResult(p, item, extra);
                const CResult* eb = b->GetProbeResult(p, item, extra);
                ASSERT_EQ(ea == nullptr, eb == nullptr);
                if (ea != nullptr) {
                    EXPECT_EQ(ea->IsValid(), eb->IsValid());
                    EXPECT_EQ(ea->GetAlarmFlags(), eb->GetAlarmFlags());
                }
            }
    }
    if (auto* da = dynamic_cast<CTemperatureDifferenceAnalysisResults*>(a)) {
        auto* db = dynamic_cast<CTemperatureDifferenceAnalysisResults*>(b);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(da->GetDifferenceTrace() == nullptr, db->GetDifferenceTrace() == nullptr);
    }
    ExpectSameTable<CMaximumMinimumAnalysisResults>(a, b);
    ExpectSameTable<CTimeAtMeasurementAnalysisResults>(a, b);
    ExpectSameTable<CRiseFallAnalysisResults>(a, b);
    ExpectSameTable<CSlopeAnalysisResults>(a, b);
    ExpectSameTable<CPeakDifferenceAnalysisResults>(a, b);
    ExpectSameTable<CVantrelValueAnalysisResults>(a, b);
    ExpectSameTable<CHWIAnalysisResults>(a, b);
    ExpectSameTable<CQIAnalysisResults>(a, b);
    ExpectSameTable<CF0AnalysisResults>(a, b);
    ExpectSameTable<CBakeChartAnalysisResults>(a, b);
    ExpectSameTable<CAreaUnderCurveAnalysisResults>(a, b);
    ExpectSameTable<CEntryExitAnalysisResults>(a, b);
    ExpectSameTable<CReflowMarquonAnalysisResults>(a, b);
    ExpectSameTable<CFurnaceSurveyAnalysisResults>(a, b);
    ExpectSameTable<CTemperatureDifferenceAnalysisResults>(a, b);
    ExpectSameTable<CRampUpAnalysisResults>(a, b);
    ExpectSameTable<CSolarAnalysisResults>(a, b);
}

void ExpectSameProbes(const CVekfile& a, const CVekfile& b)
{
    ASSERT_EQ(a.GetProbeCount(true), b.GetProbeCount(true));
    for (int p = 0; p < a.GetProbeCount(true); ++p) {
        const CProbeResult* pa = a.GetProbeResult(p);
        const CProbeResult* pb = b.GetProbeResult(p);
        ASSERT_EQ(pa == nullptr, pb == nullptr);
        if (pa == nullptr)
            continue;
        EXPECT_EQ(pa->GetProbeNumber(), pb->GetProbeNumber());
        EXPECT_EQ(pa->GetMeasurementType(), pb->GetMeasurementType());
        ASSERT_EQ(pa->GetSampleCount(), pb->GetSampleCount());
        for (int i = 0; i < pa->GetSampleCount(); ++i)
            ASSERT_EQ(Bits(pa->GetValue(static_cast<unsigned>(i))), Bits(pb->GetValue(static_cast<unsigned>(i))))
                << "probe " << p << " sample " << i;
    }
}

// Alarms of both runs, field by field, in order; the clock time a survey
// alarm notes when it is raised aside.
void ExpectSameAlarms(const CVekfile& a, const CVekfile& b)
{
    ASSERT_EQ(a.GetAlarmCount(), b.GetAlarmCount());
    for (int i = 0; i < a.GetAlarmCount(); ++i) {
        CAlarm other(*b.GetAlarm(i));
        other.SetRaisedTime(a.GetAlarm(i)->GetRaisedTime());
        EXPECT_TRUE(*a.GetAlarm(i) == other) << "alarm " << i << ": analysis " << a.GetAlarm(i)->GetAnalysisType()
                                             << " / " << other.GetAnalysisType();
    }
}

void ExpectSameRuns(const CVekfile& a, const CVekfile& b)
{
    ExpectSameAlarms(a, b);
    ExpectSameProbes(a, b);
    ASSERT_EQ(a.GetResultsSetCount(), b.GetResultsSetCount());
    for (int s = 0; s < a.GetResultsSetCount(); ++s) {
        const CResultsSet* sa = a.GetResultsSet(s);
        const CResultsSet* sb = b.GetResultsSet(s);
        ASSERT_EQ(sa->GetAnalysisCount(), sb->GetAnalysisCount());
        EXPECT_EQ(sa->GetPassFailStatus(), sb->GetPassFailStatus());
        for (int i = 0; i < sa->GetAnalysisCount(); ++i) {
            SCOPED_TRACE("analysis " + std::to_string(i) + " of type " + std::to_string(sa->GetAnalysisType(i)));
            ExpectSameResults(sa->GetAnalysis(i)->GetResults(), sb->GetAnalysis(i)->GetResults(),
                              a.GetProbeCount(true));
        }
    }
}

// Calculates with the thread cap given, and back to the default after.
class ThreadCap
{
public:
    explicit ThreadCap(int threads) { CWorkerPool::SetThreadLimit(threads); }
    ~ThreadCap() { CWorkerPool::SetThreadLimit(0); }
    ThreadCap(const ThreadCap&) = delete;
    ThreadCap& operator=(const ThreadCap&) = delete;
};

int CalculateOn(ShapedRun& shaped, int threads)
{
    ThreadCap cap(threads);
    return shaped.run->CalculateRun(true, false, 99);
}

} // namespace

TEST(ResultsSetThreads, EveryKindGivesOnSeveralThreadsWhatItGivesOnOne)
{
    const Shape shapes[] = {
        {"one probe", 1},
        {"three probes", 3},
        {"eight probes", 8},
        {"seventeen probes", 17},
        {"gaps", 8, true},
        {"blanked samples", 8, false, true},
        {"samples timed one by one", 8, false, false, true},
        {"two loggers", 6, false, false, false, true},
        {"everything at once", 9, true, true, true, true},
        {"a set for every kind", 8, false, false, false, false, true},
        {"a set for every kind, everything at once", 9, true, true, true, true, true},
        {.name = "a zoom with a value band", .probes = 8, .gaps = true, .zoomed = true},
        // Readings beyond the processor's caches (16 MB or more): on one
        // thread the analyses take their probes in step.
        {.name = "readings beyond the caches", .probes = 9, .gaps = true, .blanked = true, .samples = 480000},
        {.name = "readings beyond the caches, a set for every kind, two loggers", .probes = 6, .gaps = true,
         .loggers = true, .setPerKind = true, .samples = 360000},
    };
    int alarms = 0;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        ShapedRun one(shape);
        ShapedRun several(shape);
        EXPECT_EQ(CalculateOn(one, 1), CalculateOn(several, 4));
        ExpectSameRuns(*one.run.get(), *several.run.get());
        for (int i = 0; i < one.run->GetOverlayCount(); ++i) {
            SCOPED_TRACE("second logger");
            ExpectSameRuns(*one.run->GetOverlay(i), *several.run->GetOverlay(i));
        }
        alarms += one.run->GetAlarmCount();
        // Calculated again, on the results of the first calculation.
        EXPECT_EQ(CalculateOn(one, 1), CalculateOn(several, 4));
        ExpectSameRuns(*one.run.get(), *several.run.get());
    }
    // The alarms' order was compared on runs that raise some.
    EXPECT_GT(alarms, 0);
}

// An analysis that shares its probes out on the pool, calculated alone: its
// probes' parts, long enough for every thread to take some, raise their
// alarms (the area's limit of 0 alarms on every probe) in the probes' order.
TEST(ResultsSetThreads, AKindSplitByProbeGivesAloneOnSeveralThreadsWhatItGivesOnOne)
{
    struct Case {
        const char* name;
        std::function<CAnalysis*()> make;
        bool zoomed;
        bool alarms;
        int samples;
        double cooler = 0.0;
    };
    const Case cases[] = {
        {"area under curve", [] { return new CAreaUnderCurveAnalysis; }, false, true, 40000},
        {"area under curve with the user's zoom", [] { return new CAreaUnderCurveAnalysis; }, true, true, 40000},
        {"bake chart", [] { return new CBakeChartAnalysis; }, false, false, 10000},
        // Every probe below the cure window's top: the levels go up to the
        // highest of the probes' maxima.
        {"bake chart of probes below the window's top", [] { return new CBakeChartAnalysis; }, false, false, 10000,
         40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape shape{.name = c.name, .probes = 16, .gaps = true, .blanked = true, .zoomed = c.zoomed,
                    .samples = c.samples, .cooler = c.cooler};
        auto kinds = [&c] {
            std::vector<std::unique_ptr<CAnalysis>> one;
            one.emplace_back(c.make());
            return one;
        };
        ShapedRun one(shape, kinds);
        ShapedRun several(shape, kinds);
        EXPECT_EQ(CalculateOn(one, 1), CalculateOn(several, 4));
        ExpectSameRuns(*one.run.get(), *several.run.get());
        // Again, on the results of the first calculation.
        EXPECT_EQ(CalculateOn(one, 1), CalculateOn(several, 4));
        ExpectSameRuns(*one.run.get(), *several.run.get());
        if (c.alarms) {
            EXPECT_GT(one.run->GetAlarmCount(), 1);
        }
        if (c.cooler > 0.0) {
            // The levels went on above the range, short of the window's top.
            const auto* chart =
                dynamic_cast<CBakeChartAnalysisResults*>(one.run->GetResultsSet(0)->GetAnalysis(0)->GetResults());
            ASSERT_NE(chart, nullptr);
            ASSERT_GT(chart->GetLevelCount(), 0);
            const double highest = chart->GetLevelTemperature(chart->GetLevelCount() - 1).GetCelsius();
            EXPECT_GT(highest, 200.0);
            EXPECT_LT(highest, 215.0);
        }
    }
}

TEST(ResultsSetThreads, AnExceptionOfOneAnalysisComesOutAfterTheOthersFinished)
{
    // It throws at once, or from one of its probes while the other
    // analyses share theirs out on the same threads.
    class CThrowingAnalysis : public CMaximumMinimumAnalysis
    {
    public:
        explicit CThrowingAnalysis(bool inProbe) : m_inProbe(inProbe) {}
        CAnalysis* Clone() const override { return new CThrowingAnalysis(*this); }
        int Calculate() override
        {
            if (!m_inProbe)
                throw std::runtime_error("failed");
            CWorkerPool::Shared().ForEach(8, [](size_t probe) {
                if (probe == 5)
                    throw std::runtime_error("failed");
            });
            return 1;
        }

    private:
        bool m_inProbe;
    };
    const std::pair<int, bool> cases[] = {{1, false}, {4, false}, {1, true}, {4, true}};
    for (const auto& [threads, inProbe] : cases) {
        SCOPED_TRACE(testing::Message() << threads << " threads, " << (inProbe ? "from a probe" : "at once"));
        ShapedRun shaped({"eight probes", 8});
        CResultsSet set;
        set.AddAnalysis(std::make_unique<CMaximumMinimumAnalysis>().get());
        set.AddAnalysis(std::make_unique<CThrowingAnalysis>(inProbe).get());
        set.AddAnalysis(std::make_unique<CMaximumMinimumAnalysis>().get());
        set.SetVekfile(shaped.run.get());
        shaped.run->RemoveAlarms(false, true);
        ThreadCap cap(threads);
        EXPECT_THROW(set.CalculateAll(), std::runtime_error);
        // The alarms of the analysis before the one that threw, and only
        // those, as on one thread.
        CResultsSet first;
        first.AddAnalysis(std::make_unique<CMaximumMinimumAnalysis>().get());
        ShapedRun reference({"eight probes", 8});
        first.SetVekfile(reference.run.get());
        reference.run->RemoveAlarms(false, true);
        first.CalculateAll();
        ExpectSameAlarms(*reference.run.get(), *shaped.run.get());
    }
}

namespace {

// The recipe's first maximum/minimum alarm rule, switched on at a limit.
void SetMaximumLimit(CVekfile& run, double limit)
{
    CAnalysisParameters* parameters =
        run.GetProcessFile()->GetRecipe()->FindAnalysisParameters(CMaximumMinimumAnalysis::kType, 0);
    auto* rule = dynamic_cast<CAlarmParametersDouble*>(parameters->GetAlarmParameters(0));
    ASSERT_NE(rule, nullptr);
    rule->SetEnabled(1);
    rule->SetLimit(limit);
}

// The analyses of the set reading the recipe's maximum/minimum settings.
std::vector<int> MaximumMinimumAnalyses(const CResultsSet& set)
{
    std::vector<int> found;
    for (int i = 0; i < set.GetAnalysisCount(); ++i)
        if (set.GetAnalysis(i)->GetType() == CMaximumMinimumAnalysis::kType && set.GetAnalysis(i)->GetInstance() == 0)
            found.push_back(i);
    return found;
}

} // namespace

TEST(ResultsSetThreads, AnEditedAnalysisRecalculatedAloneLeavesWhatTheWholeRunWould)
{
    struct Case {
        const char* name;
        double before;   // the limit of the first calculation
        double after;    // the edited limit
        int threads;
    };
    const Case cases[] = {
        {"alarms before and after", 100.0, 200.0, 1},
        {"alarms before and after, side by side", 100.0, 200.0, 4},
        {"none before", 1e6, 150.0, 4},
        {"none after", 150.0, 1e6, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shape shape{"eight probes", 8, true, true, false, false, c.threads == 4};
        ShapedRun edited(shape);
        ShapedRun whole(shape);
        SetMaximumLimit(*edited.run.get(), c.before);
        ThreadCap cap(c.threads);
        edited.run->CalculateRun(true, false, 99);
        const int alarmsBefore = edited.run->GetAlarmCount();

        SetMaximumLimit(*edited.run.get(), c.after);
        for (int s = 0; s < edited.run->GetResultsSetCount(); ++s) {
            CResultsSet* set = edited.run->GetResultsSet(s);
            for (int i : MaximumMinimumAnalyses(*set))
                EXPECT_EQ(set->RecalculateAnalysis(i), 1);
        }
        SetMaximumLimit(*whole.run.get(), c.after);
        whole.run->CalculateRun(true, false, 99);
        ExpectSameRuns(*whole.run.get(), *edited.run.get());
        if (c.before != c.after && c.before < 1e5 && c.after < 1e5) {
            EXPECT_NE(alarmsBefore, 0);
        }
    }
}

TEST(ResultsSetThreads, AnAnalysisIsNotRecalculatedAloneWhenTheSetsAlarmsAreGone)
{
    ShapedRun shaped({"eight probes", 8});
    SetMaximumLimit(*shaped.run.get(), 100.0);
    CResultsSet* set = shaped.run->GetResultsSet(0);
    const int first = MaximumMinimumAnalyses(*set).front();
    // Never calculated as a whole.
    EXPECT_EQ(set->RecalculateAnalysis(first), -1);
    shaped.run->CalculateRun(true, false, 99);
    EXPECT_EQ(set->RecalculateAnalysis(first), 1);
    // A kind calculated alone (it changes the run) is not recalculated alone.
    for (int i = 0; i < set->GetAnalysisCount(); ++i)
        if (set->GetAnalysis(i)->IsCalculatedAlone()) {
            EXPECT_EQ(set->RecalculateAnalysis(i), -1);
        }
    // The run's alarms taken away since.
    ASSERT_GT(shaped.run->GetAlarmCount(), 0);
    shaped.run->RemoveAlarms(false, true);
    EXPECT_EQ(set->RecalculateAnalysis(first), -1);
    EXPECT_EQ(shaped.run->GetAlarmCount(), 0);
}

} // namespace results_set_threads_test
