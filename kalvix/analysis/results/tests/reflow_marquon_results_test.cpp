// Reflow survey results: a survey run against its baseline overlay, probe by
// probe, with the differences kept in the run's difference run, graded by
// zone limits or alarm rules and by the recipe's tolerance curve.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <vector>

namespace reflow_marquon_results_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

// Bits of the items a calculation can be asked for: 0x1 the largest difference, 0x2 the mean, 0x4
// the tolerance curve check. The tests pass 0x2 or 0x3 to leave single items out.
constexpr unsigned kAllItems = 0x7;

// A survey run (type 7) with a baseline overlay (type 6) and a two-band
// tolerance curve around 100 (inner +-10, outer +-20) whose first trace
// spans `points` samples of 1 s: the comparison window is 0 .. points-1 s.
struct Survey
{
    TestRun run;
    // Handed to the run as an overlay in the constructor. Survey itself deletes none of its raw
    // pointers; they stay here so that a test can go on changing the objects after the hand-over.
    CVekfile* baseline = new CVekfile(0);
    CToleranceCurve* curve = new CToleranceCurve;
    CReflowMarquonAnalysis analysis;
    CReflowMarquonAnalysisParameters* parameters = new CReflowMarquonAnalysisParameters;

    // `points` sets the length of the curve and with it the window that is compared. A test with
    // longer traces has to raise it: with the default of 3, samples after 2 s are left out.
    explicit Survey(int points = 3, COven* oven = results_run::TimedOven({1}))
        : run(oven)
    {
        // The two types are a precondition of the comparison: with type 0 on the run, or type 7 on
        // the baseline, Calculate returns 0.
        run->SetRunType(7);
        baseline->SetRunType(6);
        run->AddOverlay(baseline);
        curve->SetPointCount(points);
        curve->SetInterval(CMilliseconds(1000));
        const auto flat = [points](double v) { return std::vector<double>(static_cast<size_t>(points), v); };
        // The arguments are the band, the side (1 upper, 0 lower) and the values; band 0 is the
        // centre line. A reading of 105 is thus inside the inner band, 115 only inside the outer
        // one, and 150 outside both.
        curve->AddBandTrace(2, 1, flat(120));
        curve->AddBandTrace(1, 1, flat(110));
        curve->AddBandTrace(0, 0, flat(100));
        curve->AddBandTrace(1, 0, flat(90));
        curve->AddBandTrace(2, 0, flat(80));
        run.recipe->AddToleranceCurve(curve);
        // Empties the rule list, so that the only alarm rules in play are those a test adds with
        // AddRule.
        parameters->DeleteAlarmParameters();
        analysis.SetParameters(parameters);
        // Attaching the run here means that Results() has an object to return before the first
        // calculation, which Calculate below relies on.
        analysis.SetVekfile(run.get());
    }

    // A survey probe and, unless `values` of the baseline are empty, its
    // baseline counterpart (same number).
    void Add(int number, const std::vector<double>& survey, const std::vector<double>& reference)
    {
        // The two traces share a number because that is how they are paired. An empty `reference`
        // leaves the probe in the survey alone, which gives an entry without differences.
        run.Add(Trace(number, survey));
        if (!reference.empty())
            baseline->AddProbeResult(Trace(number, reference));
    }
    // Type 1 is an alarm and type 2 a warning. The limit is a magnitude that holds on both sides
    // of zero. The rule is returned so that a test can still alter it, for example switch it off.
    CAlarmParametersDouble* AddRule(int type, double limit)
    {
        auto* rule = new CAlarmParametersDouble(type, limit, 1);
        parameters->AddAlarmParameters(rule);
        return rule;
    }
    // Calls the results object directly with the run and the parameters instead of going through
    // the analysis. Returns 1 when the comparison was made and 0 when it was refused.
    int Calculate(unsigned items = kAllItems)
    {
        return Results()->Calculate(run.get(), items, parameters, 0);
    }
    // The cast is unchecked; it holds because a reflow analysis creates results of this class,
    // which AnalysisCreatesItsResults checks with a dynamic_cast.
    CReflowMarquonAnalysisResults* Results()
    {
        return static_cast<CReflowMarquonAnalysisResults*>(analysis.GetResults());
    }
    // Rows count from 0 in the order the probes were added, while probe numbers in these tests
    // start at 1: probe 2 is row 1.
    const CReflowMarquonResult* Entry(int row) { return Results()->GetEntry(row, 0); }
    // The run keeps its difference run in m_pToleranceCurve; it is a whole CVekfile, not a
    // CToleranceCurve. The pointer is null after a refused calculation, so tests check it before
    // use.
    CVekfile* Differences() { return run->m_pToleranceCurve; }
};

// Builds a survey trace that differs from a flat baseline at `base` by the listed amounts: {3, -5,
// 4} gives {103, 95, 104}. Unset entries go through the same addition, so the zone cases that
// contain kUnsetValue count on the sum still reading as unset.
std::vector<double> Plus(const std::vector<double>& differences, double base = 100.0)
{
    std::vector<double> values;
    for (double d : differences)
        values.push_back(base + d);
    return values;
}

} // namespace

TEST(ReflowMarquonResults, LargestAndMeanDifferencePerProbe)
{
    struct Case {
        const char* label;
        std::vector<double> differences;
        double largest;
        long long time;
        double mean;
    };
    // The mean is ten times the average magnitude and takes the sign of the signed average. For
    // {3, -5, 4} that is 10 x (3+5+4)/3 = 40, positive because the sum is +2. For {-1, -1, 1} it
    // is 10 with a negative sum, so -10; the three magnitudes are equal there and the first one,
    // at 0 ms, is reported.
    const Case cases[] = {
        {"largest magnitude is negative, signed mean positive", {3, -5, 4}, -5, 1000, 40},
        {"signed mean negative", {-1, -1, 1}, -1, 0, -10},
        {"no difference", {0, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Survey s;
        s.Add(1, Plus(c.differences), {100, 100, 100});
        ASSERT_EQ(s.Calculate(), 1);
        const CReflowMarquonResult* entry = s.Entry(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->IsValid(), 1);
        EXPECT_DOUBLE_EQ(entry->GetLargestDifference(), c.largest);
        EXPECT_EQ(entry->GetLargestDifferenceTime().GetMilliseconds(), c.time);
        EXPECT_NEAR(entry->GetMeanDifference(), c.mean, 1e-9);
        // Kept in tenths; shown in degrees, never above the largest magnitude.
        EXPECT_NEAR(entry->GetMeanDifferenceDegrees(), c.mean / 10.0, 1e-9);
        EXPECT_LE(std::abs(entry->GetMeanDifferenceDegrees()), std::abs(c.largest));
        // Grades run from 2 (pass) through 1 (warning) to 0 (fail). There are no rules here and
        // the values stay within 10 of the centre line, so the entry passes.
        EXPECT_EQ(entry->GetStatus(), 2);
        EXPECT_DOUBLE_EQ(s.Results()->GetResultValue(0, 1, 0), c.largest);
        EXPECT_NEAR(s.Results()->GetResultValue(0, 2, 0), c.mean, 1e-9);
        // Item 4 is a check without a number of its own, so asking for its value gives the marker
        // for no result.
        EXPECT_EQ(s.Results()->GetResultValue(0, 4, 0), CAnalysisResults::kNoResultValue);
    }
}

TEST(ReflowMarquonResults, DifferenceRunHoldsTheComparedSamplesOnly)
{
    // Five samples, a window of three: the last two stay unset; a gap in
    // the survey and an unset baseline sample compare nothing.
    Survey s(4);
    // Four curve points make a window of 0 to 3 s with both ends included. Sample 3 is compared
    // (97 - 100 = -3), while 130 at 4 s lies outside and must not become the largest difference.
    // Samples 1 and 2 each lack a reading on one side.
    s.Add(1, {102, kUnsetValue, 101, 97, 130}, {100, 100, kUnsetValue, 100, 100});
    s.Add(2, {100, 100}, {});
    ASSERT_EQ(s.Calculate(), 1);
    CVekfile* differences = s.Differences();
    ASSERT_NE(differences, nullptr);
    ASSERT_EQ(differences->GetProbeCount(), 1);   // no baseline, no difference trace
    const CProbeResult* trace = differences->FindProbeByNumber(1);
    ASSERT_NE(trace, nullptr);
    const double expected[] = {2, kUnsetValue, kUnsetValue, -3, kUnsetValue};
    // The difference trace has as many samples as the survey trace, not as many as the window, so
    // that an index means the same sample in both.
    ASSERT_EQ(trace->GetSampleCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(trace->GetValue(static_cast<unsigned>(i)), expected[i]);
    }
    EXPECT_DOUBLE_EQ(s.Entry(0)->GetLargestDifference(), -3);
    EXPECT_NEAR(s.Entry(0)->GetMeanDifference(), -25, 1e-9);   // 10 x (2+3)/2, signed mean -0.5
    // The extent covers the set differences, not the unset samples.
    EXPECT_DOUBLE_EQ(differences->GetFullZoom().GetLowValue(), -3);
    EXPECT_DOUBLE_EQ(differences->GetFullZoom().GetHighValue(), 2);
    // The probe without a baseline: only its tolerance status.
    const CReflowMarquonResult* lone = s.Entry(1);
    // An entry without a baseline is still valid; its largest difference stays unset, so a reader
    // has to test the value and not just IsValid.
    EXPECT_EQ(lone->IsValid(), 1);
    EXPECT_EQ(lone->GetLargestDifference(), kUnsetValue);
    EXPECT_EQ(lone->GetToleranceStatus(), 2);

    // Recalculating reuses the difference trace and the difference run.
    ASSERT_EQ(s.Calculate(), 1);
    // Compares the pointers: a second calculation must fill the existing difference run, so that a
    // pointer taken before it stays usable.
    EXPECT_EQ(s.Differences(), differences);
    EXPECT_EQ(differences->GetProbeCount(), 1);
    EXPECT_DOUBLE_EQ(differences->FindProbeByNumber(1)->GetValue(0), 2);
}

// The baseline is read in place, a block of samples at a time, where its
// samples lie at the survey's times; on another time base, or past its end,
// sample by sample. Every way gives the differences worked out one by one.
TEST(ReflowMarquonResults, BaselineReadInBlocksOrSampleBySample)
{
    const int samples = 2500;   // more than one block
    std::vector<double> survey;
    for (int i = 0; i < samples; ++i)
        survey.push_back(150.0 + 40.0 * std::sin(i / 97.0) + (i % 7) * 0.25);
    survey[1500] = kUnsetValue;
    // A function of time instead of an index, so that baselines of different intervals hold the
    // same value wherever their samples share a time.
    auto reference = [](double seconds) { return 150.0 + 40.0 * std::sin(seconds / 97.0) + std::cos(seconds / 13.0); };
    // `unsetAt` is an index into the baseline, not a time. On the half-second base, sample 777
    // lies at 388.5 s, between two survey samples, so it must not remove a difference. On the
    // common base, sample 1030 does remove the one at 1030 s.
    struct Case {
        const char* label;
        long long interval;   // of the baseline
        int count;            // baseline samples
        int unsetAt;          // a baseline sample without a reading (-1: none)
    } cases[] = {
        {"same time base", 1000, samples, 1030},
        {"every half second", 500, 2 * samples, 777},
        {"baseline ends early", 1000, 1800, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<double> base;
        for (int k = 0; k < c.count; ++k)
            base.push_back(reference(static_cast<double>(k * c.interval) / 1000.0));
        if (c.unsetAt >= 0)
            base[static_cast<size_t>(c.unsetAt)] = kUnsetValue;
        Survey s(samples);
        // The run's full zoom is set to span 0 to 2500 s, which takes in all 2500 samples of the
        // long trace.
        s.run->SetFullZoom(CZoom(CMilliseconds(0), CMilliseconds(samples * 1000LL), -1000.0, 1000.0));
        s.Add(1, survey, {});
        // Added by hand because Add has no argument for the interval of the baseline trace.
        s.baseline->AddProbeResult(Trace(1, base, c.interval));
        // Asks for the largest difference alone, yet the mean and the difference trace are checked
        // below too: they have to be filled in with this item as well.
        ASSERT_EQ(s.Calculate(CReflowMarquonAnalysisResults::itemLargestDifference), 1);

        int count = 0;
        double signedSum = 0.0;
        double absoluteSum = 0.0;
        double largest = 0.0;
        long long largestTime = 0;
        std::vector<double> expected(static_cast<size_t>(samples), kUnsetValue);
        for (int i = 0; i < samples; ++i) {
            const long long t = i * 1000LL;
            // The test against the baseline's length must come before `base` is indexed. At a 500
            // ms interval, survey sample 3 (3000 ms) reads baseline sample 6; in the case that
            // ends early, samples from 1800 on are skipped here and stay unset in `expected`.
            if (t % c.interval != 0 || t / c.interval >= c.count || IsUnsetSample(survey[static_cast<size_t>(i)]))
                continue;
            const double b = base[static_cast<size_t>(t / c.interval)];
            if (IsUnsetSample(b))
                continue;
            const double d = survey[static_cast<size_t>(i)] - b;
            // The strict comparison keeps the first of several equal magnitudes, and `count == 0`
            // lets the first compared sample in even when its difference is zero.
            if (count == 0 || std::fabs(d) > std::fabs(largest)) {
                largest = d;
                largestTime = t;
            }
            ++count;
            signedSum += d;
            absoluteSum += std::fabs(d);
            expected[static_cast<size_t>(i)] = d;
        }
        const CReflowMarquonResult* entry = s.Entry(0);
        ASSERT_NE(entry, nullptr);
        // These checks are exact, without a tolerance: reading in blocks may not change a single
        // bit. The sums above are therefore added up in sample order, and the mean below is formed
        // as 10 x (sum / count); another order of operations could round differently.
        EXPECT_EQ(entry->GetLargestDifference(), largest);
        EXPECT_EQ(entry->GetLargestDifferenceTime().GetMilliseconds(), largestTime);
        const double mean = 10.0 * (absoluteSum / count);
        EXPECT_EQ(entry->GetMeanDifference(), signedSum / count < 0.0 ? -mean : mean);
        const CProbeResult* differences = s.Differences()->FindProbeByNumber(1);
        ASSERT_NE(differences, nullptr);
        // Counts the differing samples and reports once, instead of giving up to 2500 separate
        // failures. Unset samples take part, so a difference written where none belongs is counted
        // as well.
        int mismatches = 0;
        for (int i = 0; i < samples; ++i)
            mismatches += differences->GetValue(static_cast<unsigned>(i)) != expected[static_cast<size_t>(i)] ? 1 : 0;
        EXPECT_EQ(mismatches, 0);
        // The difference run's extent is the range of those differences.
        double low = kUnsetInvalid;
        // Low and high start at opposite extremes, so that the first set difference replaces both.
        double high = -kUnsetInvalid;
        for (double d : expected)
            if (!IsUnsetSample(d)) {
                low = std::min(low, d);
                high = std::max(high, d);
            }
        EXPECT_EQ(s.Differences()->GetFullZoom().GetLowValue(), low);
        EXPECT_EQ(s.Differences()->GetFullZoom().GetHighValue(), high);
    }
}

TEST(ReflowMarquonResults, DifferenceRunExtentCoversProbesNotRecalculated)
{
    // A zoomed calculation of one probe keeps the other's differences, and
    // the extent still spans them.
    Survey s;
    s.Add(1, Plus({1, 2, 3}), {100, 100, 100});
    s.Add(2, Plus({-4, 0, 5}), {100, 100, 100});
    ASSERT_EQ(s.Calculate(), 1);
    EXPECT_DOUBLE_EQ(s.Differences()->GetFullZoom().GetLowValue(), -4);
    EXPECT_DOUBLE_EQ(s.Differences()->GetFullZoom().GetHighValue(), 5);
    const CZoom zoom(CMilliseconds(0), CMilliseconds(2000), 0.0, 200.0);
    // The 0 after the zoom selects the first probe. Probe 1 alone would give an extent of 1 to 3,
    // so the -4 and 5 expected below can come only from the trace kept for probe 2.
    ASSERT_EQ(s.Results()->CalculateZoom(s.run.get(), &zoom, 0, kAllItems, s.parameters, 0), 1);
    EXPECT_DOUBLE_EQ(s.Differences()->FindProbeByNumber(2)->GetValue(0), -4);
    EXPECT_DOUBLE_EQ(s.Differences()->GetFullZoom().GetLowValue(), -4);
    EXPECT_DOUBLE_EQ(s.Differences()->GetFullZoom().GetHighValue(), 5);
}

TEST(ReflowMarquonResults, DifferenceRunExtentEndingAtZeroKeepsTheSignOfTheTraceOrder)
{
    // Differences +1, -0, +1, +1, +0: the extent starts at the +0 a read of
    // the trace four samples at a time finds, as it always has.
    Survey s(5);
    // Subtracting 0 from -0.0 leaves -0.0, so the trace holds a negative zero at index 1 and a
    // positive one at index 4.
    s.Add(1, {1.0, -0.0, 1.0, 1.0, 0.0}, {0, 0, 0, 0, 0});
    ASSERT_EQ(s.Calculate(CReflowMarquonAnalysisResults::itemLargestDifference), 1);
    // Without a negative zero in the trace the sign check below would prove nothing. The sign bit
    // has to be read because -0.0 and 0.0 compare equal in EXPECT_EQ.
    ASSERT_TRUE(std::signbit(s.Differences()->FindProbeByNumber(1)->GetValue(1)));
    EXPECT_EQ(s.Differences()->GetFullZoom().GetLowValue(), 0.0);
    EXPECT_FALSE(std::signbit(s.Differences()->GetFullZoom().GetLowValue()));
    EXPECT_EQ(s.Differences()->GetFullZoom().GetHighValue(), 1.0);
}

TEST(ReflowMarquonResults, DifferenceRunWithoutAnySetValueSpansMinusTwoToTwo)
{
    Survey s;
    // A probe with no reading at all is no failure: the calculation returns 1, and the extent
    // falls back to a fixed span instead of an inverted or unset one.
    s.Add(1, {kUnsetValue, kUnsetValue, kUnsetValue}, {100, 100, 100});
    ASSERT_EQ(s.Calculate(), 1);
    EXPECT_DOUBLE_EQ(s.Differences()->GetFullZoom().GetLowValue(), -2);
    EXPECT_DOUBLE_EQ(s.Differences()->GetFullZoom().GetHighValue(), 2);
    // The tolerance curve is copied without its curves.
    EXPECT_EQ(s.Differences()->GetProcessFile()->GetRecipe()->GetToleranceCurveCount(), 0);
    // The survey's own recipe must keep its curve; only the copy in the difference run goes
    // without.
    EXPECT_EQ(s.run.recipe->GetToleranceCurveCount(), 1);
}

TEST(ReflowMarquonResults, RunsThatCannotBeComparedAreRefused)
{
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(Survey&);
    };
    const Case cases[] = {
        {"not a survey run", [](Survey& s) { s.run->SetRunType(0); }},
        {"baseline of the wrong type", [](Survey& s) { s.baseline->SetRunType(7); }},
        {"no tolerance curve", [](Survey& s) { s.run.recipe->RemoveAllToleranceCurves(); }},
        {"an overlay", [](Survey& s) { s.run->m_bIsOverlay = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Survey s;
        // The differences of 100 break the limit of 5, and readings of 200 lie outside both bands.
        // Had the calculation gone ahead, it would have raised alarms, so a count of zero shows
        // that the refusal comes before any grading.
        s.Add(1, {200, 200, 200}, {100, 100, 100});
        s.AddRule(CReflowMarquonAnalysisResults::alarmLimit, 5);
        c.change(s);
        EXPECT_EQ(s.Calculate(), 0);
        EXPECT_EQ(s.run->GetAlarmCount(), 0);
        EXPECT_EQ(s.Differences(), nullptr);
    }
    // Without a baseline overlay, or without parameters anywhere.
    TestRun lone;
    lone->SetRunType(7);
    lone.Add(Trace(1, {100}));
    CReflowMarquonAnalysisResults results(nullptr);
    CReflowMarquonAnalysisParameters parameters;
    EXPECT_EQ(results.Calculate(lone.get(), kAllItems, &parameters, 0), 0);
    Survey s;
    s.Add(1, {100}, {100});
    EXPECT_EQ(s.Results()->Calculate(s.run.get(), kAllItems, nullptr, 0), 0);
    EXPECT_EQ(s.Results()->Calculate(nullptr, kAllItems, s.parameters, 0), 0);
}

TEST(ReflowMarquonResults, AlarmRulesGradeTheLargestDifference)
{
    struct Rule {
        int type;
        double limit;
    };
    // `mask` holds the flags expected on the entry, 0x1 for an alarm and 0x2 for a warning.
    // `limit` carries the sign of the side that was broken, and `above` is 1 for the upper side
    // and 0 for the lower.
    struct Case {
        const char* label;
        std::vector<Rule> rules;
        double difference;
        unsigned mask;
        int alarms;
        double limit;
        int above;
    };
    // Only alarms are added to the run; a warning just sets its flag. With limits 3 and 5, a
    // difference of 4 gives flag 0x2 and no alarm. A difference of -7 breaks both, yet sets 0x1
    // alone and shows the limit as -5.
    const Case cases[] = {
        {"above the alarm limit", {{1, 5}}, 6, 0x1, 1, 5, 1},
        {"below minus the alarm limit", {{1, 5}}, -6, 0x1, 1, -5, 0},
        {"equal to the limit passes", {{1, 5}}, 5, 0, 0, 0, 0},
        // Each warning rule is judged against its own limit, in either order.
        {"warning before alarm", {{2, 3}, {1, 5}}, 4, 0x2, 0, 0, 0},
        {"alarm before warning", {{1, 5}, {2, 3}}, 4, 0x2, 0, 0, 0},
        {"alarm wins over warning", {{2, 3}, {1, 5}}, -7, 0x1, 1, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Survey s;
        s.analysis.SetDescription("Reflow survey");
        // The differences used stay below 10 in magnitude, inside the inner band, so the tolerance
        // curve adds no alarm of its own to the count.
        s.Add(1, Plus({0, c.difference, 0}), {100, 100, 100});
        for (const Rule& r : c.rules)
            s.AddRule(r.type, r.limit);
        ASSERT_EQ(s.Calculate(), 1);
        EXPECT_EQ(s.Entry(0)->GetAlarmFlags(), c.mask);
        ASSERT_EQ(s.run->GetAlarmCount(), c.alarms);
        if (c.alarms == 1) {
            const CAlarm* alarm = s.run->GetAlarm(0);
            EXPECT_EQ(alarm->GetTextCode(), 34114);
            EXPECT_EQ(alarm->GetAnalysisType(), 17);
            EXPECT_EQ(alarm->GetValueFormat(), CAlarm::formatTemperatureDifference);
            EXPECT_EQ(alarm->GetSource(), CAlarm::sourceAnalysis);
            EXPECT_EQ(alarm->GetWarning(), 0);
            // The alarm refers to the probe by its position from 0, not by its number 1.
            EXPECT_EQ(alarm->m_nProbe, 0);
            EXPECT_DOUBLE_EQ(alarm->GetMeasuredValue(), c.difference);
            EXPECT_DOUBLE_EQ(alarm->GetLimit(), c.limit);
            EXPECT_EQ(alarm->GetAbove(), c.above);
            // A rule applies to the whole window, so its alarm names no zone; alarms from zone
            // limits do.
            EXPECT_EQ(alarm->GetFirstZone(), -1);
            EXPECT_EQ(alarm->GetAnalysisName(), CString("Reflow survey"));
        }
        const int expectedStatus = c.mask & 0x1 ? 0 : (c.mask & 0x2 ? 1 : 2);
        EXPECT_EQ(s.Results()->GetPassFailStatus(), expectedStatus);
    }
}

TEST(ReflowMarquonResults, AlarmRulesAreSkippedWhenSwitchedOffOrNotAsked)
{
    struct Case {
        const char* label;
        unsigned items;
        bool analysisEnabled;
        bool ruleEnabled;
    };
    const Case cases[] = {
        {"analysis switched off", kAllItems, false, true},
        {"rule switched off", kAllItems, true, false},
        {"largest difference not asked for", 0x2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Survey s;
        // A difference of 9 would break the limit of 5, while 109 is still inside the inner band.
        // Whatever is switched off, the calculation itself succeeds and just raises nothing.
        s.Add(1, Plus({0, 9, 0}), {100, 100, 100});
        s.AddRule(1, 5)->SetEnabled(c.ruleEnabled ? 1 : 0);
        s.analysis.SetEnabled(c.analysisEnabled ? 1 : 0);
        ASSERT_EQ(s.Calculate(c.items), 1);
        EXPECT_EQ(s.Entry(0)->GetAlarmFlags(), 0u);
        EXPECT_EQ(s.run->GetAlarmCount(), 0);
    }
}

TEST(ReflowMarquonResults, ToleranceCurveGradesEachProbe)
{
    Survey s;
    s.Add(1, {100, 101, 102}, {100, 100, 100});   // inside the inner band
    s.Add(2, {100, 115, 100}, {100, 100, 100});   // outer band only: amber
    s.Add(3, {100, 150, 100}, {});                // outside, no baseline
    ASSERT_EQ(s.Calculate(), 1);
    EXPECT_EQ(s.Entry(0)->GetToleranceStatus(), 2);
    EXPECT_EQ(s.Entry(1)->GetToleranceStatus(), 1);
    EXPECT_EQ(s.Entry(2)->GetToleranceStatus(), 0);
    EXPECT_EQ(s.Entry(0)->GetStatus(), 2);
    EXPECT_EQ(s.Entry(1)->GetStatus(), 1);
    EXPECT_EQ(s.Entry(2)->GetStatus(), 0);
    // The overall grade is the worst among the probes, so the third one alone brings it to 0.
    EXPECT_EQ(s.Results()->GetToleranceStatus(), 0);
    EXPECT_EQ(s.Results()->CountEntriesWithStatus(1), 1);
    EXPECT_EQ(s.Results()->GetPassFailStatus(), 0);
    // Only the probe outside the outer band raises an alarm; the amber one changes its status and
    // nothing else.
    ASSERT_EQ(s.run->GetAlarmCount(), 1);
    const CAlarm* alarm = s.run->GetAlarm(0);
    EXPECT_EQ(alarm->GetTextCode(), 33032);
    EXPECT_EQ(alarm->GetAnalysisType(), 13);
    EXPECT_EQ(alarm->GetValueFormat(), CAlarm::formatMeasurement);
    EXPECT_DOUBLE_EQ(alarm->GetMeasuredValue(), 1.0);
    EXPECT_EQ(alarm->m_nProbe, 2);

    // Without the curve item the compared probes keep the green grade; the
    // probe without a baseline is still checked.
    Survey again;
    again.Add(1, {100, 115, 100}, {100, 100, 100});
    again.Add(2, {100, 150, 100}, {});
    // 0x3 leaves out the curve item 0x4. The reading of 115, amber above, is then graded 2.
    ASSERT_EQ(again.Calculate(0x3), 1);
    EXPECT_EQ(again.Entry(0)->GetToleranceStatus(), 2);
    EXPECT_EQ(again.Entry(1)->GetToleranceStatus(), 0);
}

TEST(ReflowMarquonResults, ZoneLimitsGradePerOvenZone)
{
    // A sample on a zone boundary counts for the later zone: 3 at 4 s raises the alarm in zone 2.
    // Flags are gathered over the zones and an alarm displaces a warning, so 1.5 in zone 0
    // together with -3 in zone 2 leaves 0x1 alone.
    struct Case {
        const char* label;
        std::vector<double> differences;   // 1 s apart; zones 0-2 s, 2-4 s, 4-6 s
        unsigned mask;
        std::vector<int> alarmZones;
    };
    // Limits per zone: upper alarm 2, upper warning 1, lower warning 1,
    // lower alarm 2.
    const Case cases[] = {
        {"alarm in zone 1, later zones clean", {0, 0, 0, 3, 0, 0, 0}, 0x1, {1}},
        {"warning in zone 0, alarm below in zone 2", {1.5, 0, 0, 0, 0, -3, 0}, 0x1, {2}},
        {"warning only", {0, 0, 0, 0, 0, 1.5, 0}, 0x2, {}},
        {"clean", {0.5, -0.5, 0, 0, 0, 0, 0}, 0, {}},
        // The zone changes at the first compared sample past its end.
        {"no reading just past a zone's end", {0, 0, 0, kUnsetValue, 3, 0, 0}, 0x1, {2}},
        {"no reading at the end of the last zone", {0, 0, 0, 0, -3, kUnsetValue, 0}, 0x1, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Seven points give a window of 0 to 6 s, the full length of three zones of 2 s.
        Survey s(7, results_run::TimedOven({1, 1, 1}, 2000));
        s.parameters->m_bPerZoneLimits = 1;
        s.parameters->m_alarmLimitsAbove = {2, 2, 2};
        s.parameters->m_warningLimitsAbove = {1, 1, 1};
        // The lower limits are given as positive magnitudes: a limit of 2 is broken by -3.
        s.parameters->m_warningLimitsBelow = {1, 1, 1};
        s.parameters->m_alarmLimitsBelow = {2, 2, 2};
        // Rules at 100 are out of reach of differences up to 3, so a flag can come only from the
        // zone limits.
        s.AddRule(1, 100);
        s.AddRule(2, 100);
        s.Add(1, Plus(c.differences), std::vector<double>(7, 100.0));
        ASSERT_EQ(s.Calculate(), 1);
        EXPECT_EQ(s.Entry(0)->GetAlarmFlags(), c.mask);
        ASSERT_EQ(s.run->GetAlarmCount(), static_cast<int>(c.alarmZones.size()));
        for (size_t i = 0; i < c.alarmZones.size(); ++i) {
            const CAlarm* alarm = s.run->GetAlarm(static_cast<int>(i));
            EXPECT_EQ(alarm->GetTextCode(), 34114);
            EXPECT_EQ(alarm->GetFirstZone(), c.alarmZones[i]);
            EXPECT_EQ(alarm->GetLastZone(), c.alarmZones[i]);
        }
    }
}

TEST(ReflowMarquonResults, ZoneLimitsThatDoNotFitTheOvenLeaveTheAlarmRulesInCharge)
{
    struct Case {
        const char* label;
        std::vector<double> upperAlarm;
        int lowerCount;
    };
    // The limit lists are used only when they suit the oven. Here that fails for a single entry
    // with three zones, for a lower alarm list shorter than the others, and for four entries with
    // three zones.
    const Case cases[] = {
        {"one entry", {2}, 1},
        {"lengths differ", {2, 2, 2}, 2},
        {"more zones listed than the oven has", {2, 2, 2, 2}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Survey s(7, results_run::TimedOven({1, 1, 1}, 2000));
        s.parameters->m_bPerZoneLimits = 1;
        s.parameters->m_alarmLimitsAbove = c.upperAlarm;
        s.parameters->m_warningLimitsAbove = c.upperAlarm;
        s.parameters->m_warningLimitsBelow = c.upperAlarm;
        s.parameters->m_alarmLimitsBelow.assign(static_cast<size_t>(c.lowerCount), 2.0);
        s.AddRule(1, 5);
        // The 3 at 3 s would break a zone limit of 2 but not the rule's 5, so an entry without
        // flags shows that the rules decided.
        s.Add(1, Plus({0, 0, 0, 3, 0, 0, 0}), std::vector<double>(7, 100.0));
        ASSERT_EQ(s.Calculate(), 1);
        EXPECT_EQ(s.Entry(0)->GetAlarmFlags(), 0u);   // 3 is within the rule's 5
        EXPECT_EQ(s.run->GetAlarmCount(), 0);
    }
}

TEST(ReflowMarquonResults, EntryValuesStatusAndCopies)
{
    CReflowMarquonResult entry;
    // Starts at 0 so that the check for kUnsetValue shows GetValue wrote to it. A fresh entry
    // knows item 1 and returns 1 although the value is unset; item 4 returns 0.
    double value = 0;
    EXPECT_EQ(entry.GetValue(1, value), 1);
    EXPECT_EQ(value, kUnsetValue);
    EXPECT_EQ(entry.GetValue(4, value), 0);
    EXPECT_EQ(value, kUnsetValue);
    EXPECT_EQ(entry.GetStatus(), 2);

    // The status is the worse of two grades, the one from the flags and the tolerance status. A
    // warning flag with tolerance 0 gives 0, and no flag with tolerance 1 gives 1.
    struct Case {
        unsigned mask;
        int tolerance;
        int status;
    };
    for (const Case& c : {Case{0x1, 2, 0}, Case{0, 0, 0}, Case{0x2, 0, 0}, Case{0x2, 2, 1}, Case{0, 1, 1},
                          Case{0, 2, 2}}) {
        // Labels the case with both inputs in one number: mask 0x2 with tolerance 1 would show as
        // 21.
        SCOPED_TRACE(c.mask * 10 + static_cast<unsigned>(c.tolerance));
        CReflowMarquonResult e;
        e.AddAlarmFlags(c.mask);
        e.SetToleranceStatus(c.tolerance);
        EXPECT_EQ(e.GetStatus(), c.status);
    }

    entry.SetLargestDifference(-4.5);
    entry.SetLargestDifferenceTime(CMilliseconds(3000));
    entry.SetMeanDifference(12);
    entry.SetToleranceStatus(1);
    entry.AddAlarmFlags(0x2);
    CReflowMarquonResult copy;
    copy.CopyFrom(&entry);
    EXPECT_DOUBLE_EQ(copy.GetLargestDifference(), -4.5);
    EXPECT_EQ(copy.GetLargestDifferenceTime().GetMilliseconds(), 3000);
    EXPECT_DOUBLE_EQ(copy.GetMeanDifference(), 12);
    EXPECT_EQ(copy.GetToleranceStatus(), 1);
    EXPECT_EQ(copy.GetAlarmFlags(), 0x2u);

    // Results that were never calculated hold no entries; they return null for a row and count as
    // passed, so a caller has to ask HasResults to tell them from a real pass.
    CReflowMarquonAnalysisResults results(nullptr);
    EXPECT_EQ(results.HasResults(), 0);
    EXPECT_EQ(results.GetEntry(0, 0), nullptr);
    EXPECT_EQ(results.GetPassFailStatus(), 2);
}

TEST(ReflowMarquonResults, AnalysisCreatesItsResults)
{
    CReflowMarquonAnalysis analysis;
    TestRun run;
    // The run has to be attached before the results are asked for, the same order as in Survey's
    // constructor.
    analysis.SetVekfile(run.get());
    EXPECT_NE(dynamic_cast<CReflowMarquonAnalysisResults*>(analysis.GetResults()), nullptr);
}

}  // namespace reflow_marquon_results_test
