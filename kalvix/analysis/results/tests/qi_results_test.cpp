// QI results: the heating and cooling rates through the band around 573
// degrees C, the smoothness indices of both passages, the doubling for
// re-crossing and for relative rates, and the alarms against the limits.
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/analysis/results/qi_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qi_results_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

using Results = CQIAnalysisResults;

// Through the default band 563..583 and back: the heating passage runs from
// 570 at 2 s to 590 at 4 s (20 degrees in 2 s), the cooling passage from 590
// at 6 s to 570 at 8 s.
const std::vector<double> kSmooth = {500, 560, 570, 580, 590, 600, 590, 580, 570, 560, 500};
// Twice as fast: 570 at 1 s to 590 at 2 s, 570 at 5 s to 550 at 6 s.
const std::vector<double> kFast = {500, 570, 590, 600, 590, 570, 550};
// Half as fast: 570 at 2 s to 590 at 6 s, 580 at 9 s to 560 at 13 s.
const std::vector<double> kSlow = {500, 560, 570, 580, 580, 580, 590, 600, 590, 580, 580, 580, 570, 560, 500};

// A QI analysis on the run with its own parameters: the default band
// (10 degrees C each side) and no alarm rules.
struct QI
{
    TestRun run;
    CQIAnalysis analysis;
    CQIAnalysisParameters* parameters = new CQIAnalysisParameters;

    explicit QI(unsigned flags = Results::itemHeating | Results::itemCooling)
    {
        parameters->DeleteAlarmParameters();
        analysis.SetParameters(parameters);
        analysis.SetFlags(flags);
    }

    int AddTrace(const std::vector<double>& values)
    {
        return run.Add(Trace(run->GetProbeCount(false, false, false, false) + 1, values));
    }
    int Calculate()
    {
        analysis.SetVekfile(run.get());
        return analysis.Calculate();
    }
    Results* results() { return dynamic_cast<Results*>(analysis.GetResults()); }
    const CQIResult* Entry(int row) { return results()->GetQIResult(row, 0); }

    template <class Rule>
    Rule* AddRule(int id)
    {
        auto* rule = new Rule;
        rule->SetAlarmId(id);
        rule->SetActive(1);
        rule->GetProbes()->SelectAll();
        parameters->AddAlarmParameters(rule);
        return rule;
    }
    void AddLimit(int id, double limit) { AddRule<CAlarmParametersDouble>(id)->SetValue(limit); }
};

void ExpectDefaultEntry(const CQIResult* entry)
{
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->IsValid(), 0);
    EXPECT_EQ(entry->GetHeatingRate(), 0.0);
    EXPECT_EQ(entry->GetCoolingRate(), 0.0);
    EXPECT_EQ(entry->GetHeatingIndex(), 0.0);
    EXPECT_EQ(entry->GetCoolingIndex(), 0.0);
    EXPECT_EQ(entry->GetAlarmFlags(), 0u);
}

} // namespace

TEST(QIResults, SmoothPassagesGiveRatesFromTheRiseFallAndIndicesOfOne)
{
    QI f;
    f.AddTrace(kSmooth);
    f.AddTrace(kFast);
    ASSERT_EQ(f.Calculate(), 1);
    Results* results = f.results();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->HasResults(), 1);
    EXPECT_EQ(results->GetRowCount(), 2);
    EXPECT_EQ(results->GetWindowCount(), 1);

    struct Row
    {
        int row;
        double heating;
        double cooling;
    };
    const Row rows[] = {{0, 20.0 / 2000, -20.0 / 2000}, {1, 20.0 / 1000, -20.0 / 1000}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        const CQIResult* entry = f.Entry(r.row);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->IsValid(), 1);
        EXPECT_NEAR(entry->GetHeatingRate(), r.heating, 1e-12);
        EXPECT_NEAR(entry->GetCoolingRate(), r.cooling, 1e-12);
        EXPECT_DOUBLE_EQ(entry->GetHeatingIndex(), 1.0);
        EXPECT_DOUBLE_EQ(entry->GetCoolingIndex(), 1.0);
        EXPECT_EQ(results->GetResult(r.row), entry);

        double value = 0.0;
        EXPECT_EQ(entry->GetValue(Results::itemHeating, value), 1);
        EXPECT_NEAR(value, r.heating, 1e-12);
        EXPECT_EQ(entry->GetValue(Results::itemCooling, value), 1);
        EXPECT_NEAR(value, r.cooling, 1e-12);
        EXPECT_EQ(entry->GetValue(4, value), 0);
        EXPECT_EQ(value, kUnsetValue);
    }
    EXPECT_EQ(results->GetQIResult(2, 0), nullptr);
    EXPECT_EQ(results->GetQIResult(0, 1), nullptr);
    EXPECT_EQ(results->GetPassFailStatus(), 2);
    EXPECT_EQ(f.run->GetAlarmCount(), 0);

    // A copied entry carries every value.
    CQIResult copy;
    copy.CopyFrom(f.Entry(1));
    EXPECT_EQ(copy.IsValid(), 1);
    EXPECT_EQ(copy.GetHeatingRate(), f.Entry(1)->GetHeatingRate());
    EXPECT_EQ(copy.GetCoolingRate(), f.Entry(1)->GetCoolingRate());
    EXPECT_EQ(copy.GetHeatingIndex(), 1.0);
    EXPECT_EQ(copy.GetCoolingIndex(), 1.0);
}

TEST(QIResults, SmoothnessIndexSumsReversalsAndDoublesOnReCrossing)
{
    struct Case
    {
        const char* name;
        std::vector<double> values;
        int first;
        int last;
        double width;
        double expected;
    };
    const Case cases[] = {
        {"smooth climb", {560, 565, 570, 575, 580}, 0, 4, 10, 1.0},
        {"ends swapped", {560, 565, 570}, 2, 0, 10, 1.0},
        {"one sample: no difference", {560, 565, 570}, 1, 1, 10, 1.0},
        // +1 +1 -1 +1 ...: two reversals worth 1 each below 573.
        {"one step back below 573", {568, 569, 570, 569, 570, 571, 572, 573, 574, 575, 576, 577, 578}, 0, 12, 10,
         21.0},
        // Reversals (2 + 1) / 2 and (2 + 3) / 2, and back below 573 after
        // reaching it: (1 + 100 x 4 / 10) x 2.
        {"heating re-crosses 573", {568, 569, 570, 571, 572, 573, 574, 572, 575, 576, 577, 578}, 0, 11, 10, 82.0},
        // A cooling passage back above 573 after reaching it: one reversal
        // pair (1 + 2) / 2 + (2 + 1) / 2 = 3, doubled.
        {"cooling re-crosses 573", {580, 576, 575, 572, 574, 573, 570}, 0, 6, 20, 2.0 * (1.0 + 100.0 * 4.0 / 20)},
        // Samples without reading take part in no difference.
        {"invalid samples skipped", {565, 570, kUnsetNoReading, 575, 580}, 0, 4, 10, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(Results::SmoothnessIndex(c.values, c.first, c.last, c.width), c.expected);
    }
}

TEST(QIResults, PassagesStopAtThePeakAndNeedAStartBelowTheBand)
{
    struct Case
    {
        const char* name;
        std::vector<double> values;
        double heating;
        double cooling;
    };
    const Case cases[] = {
        // Peak below 700: the heating scan runs to the end, so the return to
        // the top at 5 s moves the heating end; the passage 570 590 600 570
        // 590 has reversals (10 + 30) / 2 and (30 + 20) / 2 and falls back
        // below 573: (1 + 100 x 45 / 20) x 2. The cooling passage (600 at
        // 3 s to 590 at 5 s) lies before that end: no cooling index.
        {"peak below 700", {500, 570, 590, 600, 570, 590, 500}, 452.0, kUnsetValue},
        // A peak of 800 stops the heating scan there: 570..590 is smooth.
        // The cooling scan stops at the peak too: 800 570 590, one reversal
        // pair (230 + 20) / 2: 1 + 100 x 125 / 20.
        {"peak stops the scans", {500, 570, 590, 800, 570, 590, 500}, 1.0, 626.0},
        // Never below the band before the passage: no heating index.
        {"starts inside the band", {570, 580, 590, 600, 590, 580, 570, 500}, kUnsetValue, 1.0},
        // Never reaches the top of the band.
        {"stays below the top", {500, 570, 575, 570, 500}, kUnsetValue, kUnsetValue},
    };
    const CQIAnalysisParameters parameters;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CProbeResult> probe(Trace(1, c.values));
        double heating = 0.0;
        double cooling = 0.0;
        Results::ComputeIndices(probe.get(), &parameters, true, true, heating, cooling);
        EXPECT_DOUBLE_EQ(heating, c.heating);
        EXPECT_DOUBLE_EQ(cooling, c.cooling);
    }

    // Only the wanted index is computed; nothing without a probe.
    std::unique_ptr<CProbeResult> probe(Trace(1, kSmooth));
    double heating = 0.0;
    double cooling = 0.0;
    Results::ComputeIndices(probe.get(), &parameters, false, true, heating, cooling);
    EXPECT_EQ(heating, kUnsetValue);
    EXPECT_DOUBLE_EQ(cooling, 1.0);
    Results::ComputeIndices(nullptr, &parameters, true, true, heating, cooling);
    EXPECT_EQ(heating, kUnsetValue);
    EXPECT_EQ(cooling, kUnsetValue);

    // A band without width computes nothing.
    CQIAnalysisParameters flat;
    flat.SetLowTemperature(CDegreesC(0.0, kUnitCelsius));
    flat.SetHighTemperature(CDegreesC(0.0, kUnitCelsius));
    Results::ComputeIndices(probe.get(), &flat, true, true, heating, cooling);
    EXPECT_EQ(heating, kUnsetValue);
    EXPECT_EQ(cooling, kUnsetValue);
}

TEST(QIResults, RelativeRatesDoubleTheIndicesOfProbesTwiceAsFastAsTheSlowest)
{
    // The slowest probe heats at 0.005/ms; 0.02/ms is more than twice that,
    // 0.01/ms exactly twice is not.
    for (int relative : {0, 1}) {
        SCOPED_TRACE(relative);
        QI f;
        f.parameters->SetRelativeSlopes(relative);
        f.AddTrace(kSlow);
        f.AddTrace(kSmooth);
        f.AddTrace(kFast);
        ASSERT_EQ(f.Calculate(), 1);
        ASSERT_NEAR(f.Entry(0)->GetHeatingRate(), 20.0 / 4000, 1e-12);
        ASSERT_NEAR(f.Entry(0)->GetCoolingRate(), -20.0 / 4000, 1e-12);
        const double doubled = relative ? 2.0 : 1.0;
        EXPECT_DOUBLE_EQ(f.Entry(0)->GetHeatingIndex(), 1.0);
        EXPECT_DOUBLE_EQ(f.Entry(0)->GetCoolingIndex(), 1.0);
        EXPECT_DOUBLE_EQ(f.Entry(1)->GetHeatingIndex(), 1.0);
        EXPECT_DOUBLE_EQ(f.Entry(1)->GetCoolingIndex(), 1.0);
        EXPECT_DOUBLE_EQ(f.Entry(2)->GetHeatingIndex(), doubled);
        EXPECT_DOUBLE_EQ(f.Entry(2)->GetCoolingIndex(), doubled);
    }
}

TEST(QIResults, SkippedProbesKeepDefaultEntries)
{
    QI f;
    f.AddTrace(kSmooth);
    f.AddTrace(kSmooth);
    f.AddTrace(kSmooth);
    f.run->GetProbeResult(0)->SetEnabled(0);
    f.run->GetProbeResult(1)->SetProbeType(7);
    ASSERT_EQ(f.Calculate(), 1);
    ExpectDefaultEntry(f.Entry(0));
    ExpectDefaultEntry(f.Entry(1));
    EXPECT_EQ(f.Entry(2)->IsValid(), 1);

    // A trace that peaks inside the band has only a partial rise and fall.
    QI partial;
    partial.AddTrace({500, 565, 570, 575, 580, 575, 570, 565, 500});
    ASSERT_EQ(partial.Calculate(), 1);
    const auto* inner = dynamic_cast<CRiseFallAnalysisResults*>(partial.results()->GetRiseFallAnalysis()->GetResults());
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner->GetResult(0, 0), nullptr);
    ASSERT_EQ(inner->GetResult(0, 0)->IsPartial(), 1);
    ExpectDefaultEntry(partial.Entry(0));
}

TEST(QIResults, RefusesWithoutRunParametersOrProbes)
{
    {
        QI f;
        f.AddTrace(kSmooth);
        CQIAnalysisResults results(nullptr);
        EXPECT_EQ(results.Calculate(nullptr, 3, f.parameters, 0), 0);
        // No parameters of its own and none in the recipe.
        EXPECT_EQ(results.Calculate(f.run.get(), 3, nullptr, 0), 0);
        EXPECT_EQ(results.HasResults(), 0);
    }
    {
        // The recipe's parameters stand in for missing ones.
        QI f;
        f.AddTrace(kSmooth);
        auto* stored = new CQIAnalysisParameters;
        stored->DeleteAlarmParameters();
        f.run.recipe->AddAnalysisParameters(stored);
        CQIAnalysisResults results(nullptr);
        ASSERT_EQ(results.Calculate(f.run.get(), 3, nullptr, 0), 1);
        ASSERT_NE(results.GetQIResult(0, 0), nullptr);
        EXPECT_DOUBLE_EQ(results.GetQIResult(0, 0)->GetHeatingIndex(), 1.0);
    }
    {
        QI f;   // no probes
        EXPECT_EQ(f.Calculate(), 0);
    }
    {
        // Humidity traces are not temperature probes of a QI analysis.
        QI f;
        f.run.Add(Trace(1, kSmooth, 1000, 1));
        EXPECT_EQ(f.Calculate(), 0);
    }
    {
        // Without heating or cooling items only the table is reset.
        QI f(0);
        f.AddTrace(kSmooth);
        ASSERT_EQ(f.Calculate(), 1);
        EXPECT_EQ(f.results()->HasResults(), 1);
        ExpectDefaultEntry(f.Entry(0));
    }
}

TEST(QIResults, AlarmsAgainstTheLimits)
{
    // kFast: heating 0.02/ms, cooling -0.02/ms. The index trace climbs with
    // one reversal pair below 573 (index 21 in a 10-degree band) and falls
    // smoothly.
    const std::vector<double> stepped = {560, 568, 569, 570, 569, 570, 571, 572, 573, 574, 575, 576, 577, 578, 600,
                                         578, 573, 568, 560};
    struct Case
    {
        const char* name;
        int id;
        double limit;
        bool raised;
        int message;
        int format;
        double measured;
        double alarmLimit;
    };
    const Case cases[] = {
        {"heating rate above", CQIAnalysisParameters::alarmHeatingSlope, 0.015, true, 33060, CAlarm::formatSlope,
         0.02, 0.015},
        {"heating rate within", CQIAnalysisParameters::alarmHeatingSlope, 0.025, false, 0, 0, 0, 0},
        {"negative limit counts by size", CQIAnalysisParameters::alarmCoolingSlope, -0.015, true, 33087,
         CAlarm::formatSlope, -0.02, -0.015},
        {"cooling rate within", CQIAnalysisParameters::alarmCoolingSlope, 0.025, false, 0, 0, 0, 0},
        {"heating index above", CQIAnalysisParameters::alarmHeatingIndex, 20, true, 33088, CAlarm::formatNumber, 21,
         20},
        {"heating index within", CQIAnalysisParameters::alarmHeatingIndex, 21, false, 0, 0, 0, 0},
        {"cooling index above", CQIAnalysisParameters::alarmCoolingIndex, 0.5, true, 33089, CAlarm::formatNumber, 1,
         0.5},
        {"cooling index within", CQIAnalysisParameters::alarmCoolingIndex, 1, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool indexRule = c.id == CQIAnalysisParameters::alarmHeatingIndex ||
                               c.id == CQIAnalysisParameters::alarmCoolingIndex;
        QI f;
        if (indexRule) {
            f.parameters->SetLowTemperature(CDegreesC(5.0, kUnitCelsius));
            f.parameters->SetHighTemperature(CDegreesC(5.0, kUnitCelsius));
        }
        f.analysis.SetDescription(CString("Kiln"));
        f.AddTrace(indexRule ? stepped : kFast);
        f.AddLimit(c.id, c.limit);
        ASSERT_EQ(f.Calculate(), 1);
        ASSERT_EQ(f.run->GetAlarmCount(), c.raised ? 1 : 0);
        EXPECT_EQ(f.Entry(0)->GetAlarmFlags(), c.raised ? static_cast<unsigned>(c.id) : 0u);
        EXPECT_EQ(f.results()->GetPassFailStatus(), c.raised ? 0 : 2);
        if (!c.raised) {
            continue;
        }
        const CAlarm* alarm = f.run->GetAlarm(0);
        ASSERT_NE(alarm, nullptr);
        EXPECT_EQ(alarm->GetTextCode(), c.message);
        EXPECT_EQ(alarm->GetValueFormat(), c.format);
        EXPECT_NEAR(alarm->GetMeasuredValue(), c.measured, 1e-9);
        EXPECT_NEAR(alarm->GetLimit(), c.alarmLimit, 1e-12);
        EXPECT_EQ(alarm->GetAbove(), 1);
        EXPECT_EQ(alarm->GetAnalysisType(), CQIAnalysis::kType);
        EXPECT_EQ(alarm->GetSource(), CAlarm::sourceAnalysis);
        EXPECT_EQ(alarm->m_nProbe, 0);
        EXPECT_EQ(alarm->m_nItemIndex, -1);
        EXPECT_EQ(alarm->GetFirstZone(), -1);
        EXPECT_EQ(alarm->GetAnalysisName(), CString("Kiln"));
    }
}

TEST(QIResults, AlarmRulesFollowItemsProbesAndRelativeRates)
{
    {
        // A rule for the heating rate is not checked without the heating item.
        QI f(Results::itemCooling);
        f.AddTrace(kFast);
        f.AddLimit(CQIAnalysisParameters::alarmHeatingSlope, 0.001);
        ASSERT_EQ(f.Calculate(), 1);
        EXPECT_EQ(f.run->GetAlarmCount(), 0);
    }
    {
        // A rule for the second probe only.
        QI f;
        f.AddTrace(kFast);
        f.AddTrace(kFast);
        auto* rule = f.AddRule<CAlarmParametersDouble>(CQIAnalysisParameters::alarmHeatingSlope);
        rule->SetValue(0.001);
        rule->GetProbes()->RemoveAll();
        rule->GetProbes()->AddProbe(1);
        ASSERT_EQ(f.Calculate(), 1);
        ASSERT_EQ(f.run->GetAlarmCount(), 1);
        EXPECT_EQ(f.run->GetAlarm(0)->m_nProbe, 1);
        EXPECT_EQ(f.Entry(0)->GetAlarmFlags(), 0u);
    }
    {
        // With relative rates the doubled index is the one checked:
        // the fast probe's 1.0 becomes 2.0, above a limit of 1.5.
        QI f;
        f.parameters->SetRelativeSlopes(1);
        f.AddTrace(kSlow);
        f.AddTrace(kFast);
        f.AddLimit(CQIAnalysisParameters::alarmHeatingIndex, 1.5);
        ASSERT_EQ(f.Calculate(), 1);
        ASSERT_EQ(f.run->GetAlarmCount(), 1);
        EXPECT_EQ(f.run->GetAlarm(0)->m_nProbe, 1);
        EXPECT_DOUBLE_EQ(f.run->GetAlarm(0)->GetMeasuredValue(), 2.0);
    }
    {
        // A time rule takes the last numeric limit before it, 0 before any.
        QI f;
        f.AddTrace(kFast);
        f.AddRule<CAlarmParametersTime>(CQIAnalysisParameters::alarmHeatingIndex)->SetValue(CMilliseconds(5));
        f.AddLimit(CQIAnalysisParameters::alarmCoolingSlope, 0.001);
        f.AddRule<CAlarmParametersTime>(CQIAnalysisParameters::alarmHeatingSlope)->SetValue(CMilliseconds(5));
        ASSERT_EQ(f.Calculate(), 1);
        ASSERT_EQ(f.run->GetAlarmCount(), 3);
        struct Raised
        {
            int message;
            double limit;
        };
        const Raised raised[] = {{33088, 0.0}, {33087, -0.001}, {33060, 0.001}};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(f.run->GetAlarm(k)->GetTextCode(), raised[k].message);
            EXPECT_DOUBLE_EQ(f.run->GetAlarm(k)->GetLimit(), raised[k].limit);
        }
        EXPECT_EQ(f.Entry(0)->GetAlarmFlags(), 32u | 4u | 1u);
    }
}

}  // namespace qi_results_test
