// The predictor's list operations, profile measurements and small utility
// operations.
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/tests/oven_fixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace predictor_operations_test
{
using namespace oven_fixture;

TEST(PredictorOperations, HistoryKeepsTheLastTenAndListsOwnTheirRecipes)
{
    CPredictor predictor;
    std::vector<CRecipe*> made;
    for (int i = 0; i < 11; ++i)
    {
        made.push_back(MakeRecipe({100.0 + i}, 0.01));
        predictor.AddToHistory(made.back());
    }
    // Eleven recipes go in, so made[0] has dropped out and the history runs from made[1] to
    // made[10]. The pointer made[0] must not be followed after this.
    ASSERT_EQ(predictor.GetRecipeHistory().size(), 10u);
    EXPECT_EQ(predictor.GetRecipeHistory().front(), made[1]);
    EXPECT_EQ(predictor.GetRecipeHistory().back(), made[10]);
    predictor.AddRecipe(MakeRecipe({100}, 0.01), FALSE);
    EXPECT_EQ(predictor.GetRecipe(-1), nullptr);
    EXPECT_EQ(predictor.GetRecipe(1), nullptr);
    EXPECT_NE(predictor.GetRecipe(0), nullptr);
    // Replacing the product with the same pointer keeps it.
    auto* product = new COneNodeProduct(200, 200, 0.9, [](double) { return 1.0; });
    predictor.SetProduct(product);
    predictor.SetProduct(product);
    // Reading through the product shows it is still alive: a setter that freed the old product
    // without comparing pointers would have freed this very object.
    EXPECT_EQ(predictor.GetProduct()->GetProbeMapEntryCount(), 1);
    // Marking the probe of a node twice appends two asterisks; the run's
    // probes take the probe map's labels.
    predictor.GetProduct()->GetProbeMapEntry(0)->SetLabel("TC1");
    predictor.MarkProbe(0, 0);
    predictor.MarkProbe(0, 0);
    // No probe sits at node (5, 5), so this call must leave the label at two asterisks.
    predictor.MarkProbe(5, 5);
    EXPECT_EQ(predictor.GetProduct()->GetProbeMapEntry(0)->GetLabel(), CString("TC1**"));
    CVekfile run;
    run.AddProbeResult(new CProbeResult(1));
    predictor.NameProbesFromProbeMap(&run);
    EXPECT_EQ(run.GetProbeResult(0)->GetLabel(), CString("TC1**"));
    predictor.SelectPredictionNodes(7, 0, 0);
    EXPECT_EQ(predictor.GetPredictionNodeCount(), 0);
    predictor.RequestStop();
    EXPECT_EQ(predictor.IsStopRequested(), 1);
}

// The analysis settings chosen on a predicted run reach every prediction:
// each result recipe's own analyses are replaced by copies.
TEST(PredictorOperations, PredictionsTakeTheAnalysesOfARecipe)
{
    CPredictor predictor;
    // One recipe starts with an analysis and the other with none. A count of 2 in both afterwards
    // therefore means replacing; appending would give 3 for the first. The raw pointers stay
    // usable because the predictor keeps both recipes.
    CRecipe* first = MakeRecipe({100}, 0.01);
    first->AddAnalysisParameters(new CTimeAtMeasurementAnalysisParameters);
    CRecipe* second = MakeRecipe({110}, 0.01);
    predictor.AddRecipe(first, FALSE);
    predictor.AddRecipe(second, FALSE);

    CRecipe source;
    auto* slope = new CSlopeAnalysisParameters;
    slope->SetSlopePeriod(CMilliseconds(4000LL));
    source.AddAnalysisParameters(slope);
    source.AddAnalysisParameters(new CTimeAtMeasurementAnalysisParameters);
    predictor.ResetPredictionAnalyses(source);
    for (CRecipe* prediction : {first, second}) {
        ASSERT_EQ(prediction->GetAnalysisParametersCount(), 2);
        const auto* copy = dynamic_cast<const CSlopeAnalysisParameters*>(prediction->GetAnalysisParameters(0));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, slope);
        EXPECT_EQ(copy->GetSlopePeriod().GetMilliseconds(), 4000);
    }
    // Their own copies: changing the source later changes none of them.
    slope->SetSlopePeriod(CMilliseconds(9000LL));
    EXPECT_EQ(dynamic_cast<const CSlopeAnalysisParameters*>(second->GetAnalysisParameters(0))
                  ->GetSlopePeriod().GetMilliseconds(),
              4000);
    // A source that is itself a prediction keeps its analyses; a source
    // without any empties the others.
    predictor.ResetPredictionAnalyses(*first);
    // The source is now in the predictor's own list. Emptying the recipes before copying would
    // wipe the source as well and leave 0 in both.
    EXPECT_EQ(first->GetAnalysisParametersCount(), 2);
    EXPECT_EQ(second->GetAnalysisParametersCount(), 2);
    predictor.ResetPredictionAnalyses(CRecipe());
    EXPECT_EQ(first->GetAnalysisParametersCount(), 0);
    EXPECT_EQ(second->GetAnalysisParametersCount(), 0);
}

TEST(PredictorOperations, PeakAndTimeAbove)
{
    const auto twin = Series({20, 80, 50, 80, 30}, 1000);
    double value = 0;
    int index = -1;
    ASSERT_TRUE(CPredictor::FindPeak(twin.get(), &value, &index));
    EXPECT_EQ(value, 80);
    // The value 80 occurs at samples 1 and 3, and the earlier one wins.
    EXPECT_EQ(index, 1);

    struct Case
    {
        std::vector<double> trace;
        double threshold;
        double seconds;
        int first;
        int last;
    };
    // The time is the number of samples from the first to the last one at or above the threshold,
    // times the 1000 ms interval: samples 1 to 3 give 3 s, sample 2 alone gives 1 s.
    const Case cases[] = {
        {{20, 30, 40}, 100, 0, -1, -1},              // never reached: success, nothing
        {{20, 120, 90, 130, 50}, 100, 3, 1, 3},      // a dip counts in the span
        {{150, 150}, 150, 2, 0, 1},                  // at the threshold counts
        {{20, 8999999999999999.0, 200}, 100, 1, 2, 2},  // not-set samples are skipped
    };
    for (const Case& c : cases)
    {
        const auto probe = Series(c.trace, 1000);
        // The start values differ from the 0, -1, -1 of the trace that stays below its threshold,
        // so the method has to write its outputs even when it finds nothing.
        double seconds = -1;
        int first = 0;
        int last = 0;
        ASSERT_TRUE(CPredictor::GetTimeAbove(probe.get(), c.threshold, &seconds, &first, &last));
        EXPECT_EQ(seconds, c.seconds);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
    double seconds = 0;
    int first = 0;
    int last = 0;
    EXPECT_FALSE(CPredictor::GetTimeAbove(nullptr, 100, &seconds, &first, &last));
    // A threshold as high as the not-set mark is refused, unlike one that is merely not reached,
    // which succeeds with 0 s.
    EXPECT_FALSE(CPredictor::GetTimeAbove(twin.get(), 9e15, &seconds, &first, &last));
}

TEST(PredictorOperations, SetPointsAndUtilities)
{
    std::unique_ptr<CRecipe> recipe(MakeRecipe({150, 180, 210}, 0.01));
    int count = 0;
    std::unique_ptr<double[]> values(CPredictor::ReadSetPoints(recipe.get(), &count));
    // Three zones give five values because the entry and the exit are included, so the second
    // zone's 180 sits at index 2. The caller frees the array with delete[], here through
    // unique_ptr.
    ASSERT_EQ(count, 5);
    EXPECT_EQ(values[2], 180);
    const double shorter[] = {25, 160, 25};
    CPredictor::WriteSetPoints(recipe.get(), shorter, 3);
    // Writing three values resizes the recipe from five slots to three instead of leaving the old
    // tail in place.
    EXPECT_EQ(recipe->GetOvenSettings().GetZoneCount(), 3);
    CDegreesC t;
    EXPECT_TRUE(CPredictor::GetSetPoint(recipe.get(), 1, &t));
    EXPECT_EQ(t.GetCelsius(), 160);
    // Index 2 is the last of the three slots, the exit, and is refused as a set point although it
    // holds 25.
    EXPECT_FALSE(CPredictor::GetSetPoint(recipe.get(), 2, &t));
    EXPECT_EQ(CPredictor::ReadSetPoints(nullptr, &count), nullptr);

    const int some[] = {-1, -1, 4};
    int position = 0;
    EXPECT_EQ(CPredictor::FindNextNonNegative(some, 3, &position), 4);
    // The position is both input and output: the search starts there, skips negative entries and
    // leaves it on the hit, here from 0 to 2.
    EXPECT_EQ(position, 2);
    const int none[] = {-1, -2, -3};
    position = 1;
    EXPECT_EQ(CPredictor::FindNextNonNegative(none, 3, &position), -1);
    // A start equal to the count leaves nothing to look at and gives -1, without reading past the
    // array.
    position = 3;
    EXPECT_EQ(CPredictor::FindNextNonNegative(some, 3, &position), -1);

    std::unique_ptr<int[]> range(CPredictor::MakeIndexRange(3, 6, &count));
    // Both ends belong to the range: 6 - 3 + 1 = 4 entries, from 3 to 6.
    ASSERT_EQ(count, 4);
    EXPECT_EQ(range[3], 6);

    double step = 2;
    CPredictor::ChooseStep(&step, -5, 10, 20, 15, 0);
    EXPECT_EQ(step, -5);
    step = -2;
    CPredictor::ChooseStep(&step, 1, 30, 20, 40, 0);
    // The first call took over the -5 it was given. This one ends at 2, the old step with its sign
    // turned, and not at the 1 it was given.
    EXPECT_EQ(step, 2);

    COvenSettings settings(2);
    settings.SetZoneTemperatures(0, CDegreesC(100, 1), CDegreesC(200, 1));
    settings.SetZoneTemperatures(1, CDegreesC(0, 1), CDegreesC(-5, 1));
    EXPECT_EQ(CPredictor::GetMeanSetTemperature(&settings, 0), 150);
    // A plain mean of 0 and -5 would be -2.5; the expected -5 shows that the 0 does not enter it.
    // Index 4 lies past the two zones and gives 0.
    EXPECT_EQ(CPredictor::GetMeanSetTemperature(&settings, 1), -5);
    EXPECT_EQ(CPredictor::GetMeanSetTemperature(&settings, 4), 0);
}

}  // namespace predictor_operations_test

namespace predictor_operations_test
{

// Zone lookups of a trace on a hand-set oven: 0 mm entry, three zones of
// 500 mm at 7.8125 mm a sample (64 samples a zone).
TEST(PredictorOperations, ZoneEndValuesAndPeakZone)
{
    // A speed of 1/64 m/s over 500 ms is 7.8125 mm, and both are exact in binary, so the zones end
    // right on samples 64, 128 and 192 with no rounding to blur the lookups.
    auto oven = HandSetOven(0, {500, 500, 500}, {150, 200, 250}, 200, 500, 1.0 / 64);
    CPredictor predictor;
    predictor.SetOven(oven.get());
    // The unique_ptr above frees the oven, so the predictor must not.
    predictor.SetOwnsOven(0);
    std::vector<double> trace(200);
    // Each value gives away its sample: 364 can only be sample 64. The spike at 150 and the drop
    // to 20 from sample 180 on serve the peak and threshold checks.
    for (int i = 0; i < 200; ++i)
        trace[static_cast<std::size_t>(i)] = 300 + i;
    trace[150] = 900;
    for (int i = 180; i < 200; ++i)
        trace[static_cast<std::size_t>(i)] = 20;
    const auto probe = Series(trace, 500);
    // Zone 1 ends at 500 mm: sample 64.
    EXPECT_EQ(predictor.GetZoneEndValue(probe.get(), 1), 364);
    EXPECT_EQ(predictor.GetZoneEndValue(probe.get(), 2), 300 + 128);
    // There is no zone 9, and DBL_MAX stands for "no value", which no real temperature can be
    // mistaken for.
    EXPECT_EQ(predictor.GetZoneEndValue(probe.get(), 9), DBL_MAX);
    const auto shortTrace = Series({1, 2, 3}, 500);
    EXPECT_EQ(predictor.GetZoneEndValue(shortTrace.get(), 2), 3);  // past the end: the last value
    // Sample 150 lies between 128 and 192, so the peak is in zone 3; zones count from 1 here.
    EXPECT_EQ(predictor.GetPeakZone(probe.get()), 3);
    int first = 0;
    int last = 0;
    // The trace first reaches 400 at sample 100, in zone 2 (64 to 127), and is last above it at
    // sample 179, in zone 3.
    EXPECT_TRUE(predictor.GetThresholdZones(probe.get(), 400, &first, &last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 3);
    // Without bands the exit bands are not met.
    EXPECT_FALSE(predictor.AreZoneExitBandsMet(probe.get()));
    CVekfile run;
    for (int p = 0; p < 4; ++p)
    {
        auto* copy = new CProbeResult(*probe);
        copy->SetProbeNumber(p + 1);
        run.AddProbeResult(copy);
    }
    // Index 7 is past the four probes, so the call gives null and leaves the run as it was.
    EXPECT_FALSE(CPredictor::MakeRepresentativeRun(&run, 0, 1, 7, false));
    EXPECT_EQ(run.GetProbeCount(), 4);
    // With the last argument false the result is a separate run that the caller owns, and the
    // source keeps its four probes, as the next call still needs index 3.
    std::unique_ptr<CVekfile> three(CPredictor::MakeRepresentativeRun(&run, 3, 0, 2, false));
    ASSERT_TRUE(three);
    EXPECT_EQ(three->GetProbeCount(), 3);
    // With true the run itself is cut down to the three probes and returned. It lives on the
    // stack, so this result must not go into an owning pointer.
    EXPECT_EQ(CPredictor::MakeRepresentativeRun(&run, 3, 0, 2, true), &run);
    EXPECT_EQ(run.GetProbeCount(), 3);
}

}  // namespace predictor_operations_test
