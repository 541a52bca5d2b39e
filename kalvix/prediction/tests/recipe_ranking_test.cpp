// The predictor's recipe lists (sorting, trimming, rounding, removing
// near-duplicates), its zone set-point operations and the zig-zag check of
// neighbouring zones.
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/tests/oven_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace recipe_ranking_test {
using namespace oven_fixture;

// A plain oven of the given number of inner zones, all heated (limits 20 to
// 500 degC).
// The predictor takes characterised ovens only; these hold just the zones.
COven* MakeOven(int inner)
{
    // Created as the derived type that the predictor needs but returned as the base class. The
    // inner zones are numbered from 1, because an outer zone precedes them and another follows.
    auto* oven = new CCharacterizedOven;
    SetZones(*oven, 100, std::vector<double>(static_cast<std::size_t>(inner), 400.0));
    return oven;
}

// Builds a recipe with a preset rating, so that the list operations can be tested without scoring
// a run. The caller owns it until it is passed to a predictor or released with DeleteRecipeList.
CRecipe* Scored(double score, double speed, std::vector<double> inner = {200, 220, 240})
{
    CRecipe* recipe = MakeRecipe(inner, speed);
    recipe->SetPredictionRating(score);
    return recipe;
}

std::vector<double> Scores(const std::vector<CRecipe*>& list)
{
    std::vector<double> scores;
    for (const CRecipe* recipe : list)
        scores.push_back(recipe->GetPredictionRating());
    return scores;
}

// Zone 1 is the first value given to MakeRecipe; index 0 belongs to the outer zone ahead of it.
double SetPoint(const CRecipe* recipe, int zone)
{
    CDegreesC t;
    recipe->GetOvenSettings().GetZoneSetpoint(zone, t);
    return t.GetCelsius();
}

TEST(RecipeRanking, SortsByKeyWithTieBreak)
{
    // Two recipes share the score 9 and differ in speed, which leaves their order to the tie key.
    std::vector<CRecipe*> list = {Scored(5, 0.01), Scored(9, 0.03), Scored(9, 0.02), Scored(1, 0.01)};
    CPredictor::SortRecipes(&list, 0, false, 0, -1, -1);
    EXPECT_EQ(Scores(list), (std::vector<double>{9, 9, 5, 1}));
    // Tie key 4 puts the lower speed first, so the two nines end up as 0.02, 0.03.
    CPredictor::SortRecipes(&list, 0, true, 4, -1, -1);
    EXPECT_EQ(Scores(list), (std::vector<double>{9, 9, 5, 1}));
    EXPECT_DOUBLE_EQ(list[0]->GetLineSpeed().GetSpeed(0), 0.02);
    EXPECT_DOUBLE_EQ(list[1]->GetLineSpeed().GetSpeed(0), 0.03);
    // A tie run at the end of the list is sorted too.
    list[2]->SetPredictionRating(1);
    list[2]->GetLineSpeed().SetFirstSpeed(0.05);
    // Tie key 3 puts the higher speed first. It swaps the two nines as well, which is why list[0]
    // is the recipe with speed 0.03 in the key checks below.
    CPredictor::SortRecipes(&list, 0, true, 3, -1, -1);
    EXPECT_DOUBLE_EQ(list[2]->GetLineSpeed().GetSpeed(0), 0.05);

    // Keys: mean set temperature over a zone range, first speed, lowest style bit.
    struct Case
    {
        int key;
        double expected;
        bool ascending;
    };
    CRecipe* recipe = list[0];
    recipe->SetPredictionZoneFlag(10, 1);
    recipe->SetPredictionZoneFlag(12, 1);
    // Keys 1 and 2 yield the same mean, as 3 and 4 yield the same speed; the pairs differ in
    // direction. Key 1 over zones 1 to 2 is (200 + 220) / 2 = 210, key 5 returns 10 as the lower
    // of the flags 10 and 12, and key 7 returns the rating, like key 0.
    const Case cases[] = {{0, 9, false},   {1, 210, false}, {2, 210, true}, {3, 0.03, false},
                          {4, 0.03, true}, {5, 10, true},   {7, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_DOUBLE_EQ(CPredictor::GetSortKey(recipe, c.key, 1, 2), c.expected);
        EXPECT_EQ(CPredictor::IsAscendingKey(c.key), c.ascending);
    }
    // A recipe without a zone flag has no lowest bit and yields -1.
    EXPECT_EQ(CPredictor::GetSortKey(list[1], 5, -1, -1), -1);
    CPredictor::DeleteRecipeList(list);
}

TEST(RecipeRanking, KeepFirstAndMoveFirst)
{
    std::vector<CRecipe*> three = {Scored(1, 0.01), Scored(2, 0.01), Scored(3, 0.01)};
    // A limit above the list's size and a negative limit both leave the list alone.
    CPredictor::KeepFirst(&three, 5);
    EXPECT_EQ(three.size(), 3u);
    CPredictor::KeepFirst(&three, -1);
    EXPECT_EQ(three.size(), 3u);
    std::vector<CRecipe*> eight;
    for (int i = 0; i < 8; ++i)
        eight.push_back(Scored(i, 0.01));
    CPredictor::KeepFirst(&eight, 5);
    EXPECT_EQ(Scores(eight), (std::vector<double>{0, 1, 2, 3, 4}));

    CRecipe* first = three.front();
    // The recipe goes to the back of the target, and its pointer leaves the source. Each recipe
    // thus stays in one list, and the two DeleteRecipeList calls at the end free it once.
    CPredictor::MoveFirstRecipe(&three, &eight);
    EXPECT_EQ(three.size(), 2u);
    EXPECT_EQ(eight.back(), first);
    std::vector<CRecipe*> empty;
    CPredictor::MoveFirstRecipe(&empty, &eight);
    // Five recipes were kept and one was moved in; moving from an empty list adds nothing.
    EXPECT_EQ(eight.size(), 6u);
    CPredictor::DeleteRecipeList(three);
    CPredictor::DeleteRecipeList(eight);
}

TEST(RecipeRanking, SelectionFollowsItsRecipe)
{
    CPredictor predictor;
    predictor.SetOven(MakeOven(3));
    for (double s : {5.0, 9.0, 1.0, 7.0})
        predictor.AddRecipe(Scored(s, 0.01), FALSE);
    predictor.SetSelectedRecipe(2);  // score 1
    // The pointer identifies the recipe while its index changes with each sort and deletion.
    CRecipe* selected = predictor.GetRecipe(2);
    predictor.SortResultsByColumn(0);
    EXPECT_EQ(predictor.GetRecipe(predictor.GetSelectedRecipe()), selected);
    // Sorting by score gives 9, 7, 5, 1, so the recipe with score 1 moves from index 2 to 3.
    EXPECT_EQ(predictor.GetSelectedRecipe(), 3);
    // All speeds are equal here, so the resulting order is not checked, just that the selection
    // still names the same recipe.
    predictor.SortResultsByColumn(4);
    EXPECT_EQ(predictor.GetRecipe(predictor.GetSelectedRecipe()), selected);

    // Deleting before the selection keeps it on its recipe; deleting the
    // selected one clears it; deleting after it changes nothing.
    predictor.SortResultsByColumn(0);  // 9, 7, 5, 1; selected at 3
    predictor.DeleteRecipe(0);
    EXPECT_EQ(predictor.GetSelectedRecipe(), 2);
    EXPECT_EQ(predictor.GetRecipe(2), selected);
    predictor.SetSelectedRecipe(0);
    predictor.DeleteRecipe(1);
    EXPECT_EQ(predictor.GetSelectedRecipe(), 0);
    predictor.DeleteRecipe(0);
    EXPECT_EQ(predictor.GetSelectedRecipe(), -1);
    // An index past the end is ignored: of four recipes three were deleted, and one remains.
    predictor.DeleteRecipe(5);
    EXPECT_EQ(predictor.GetRecipeCount(), 1);
}

// The expected results fix the tolerance. With 7 zones two may differ by 8 or 9, but a third
// differing zone or a single difference of 12 is too much. With 5 zones a difference of 4 in one
// zone already counts as distinct, while 2 in both inner zones of a 4-zone oven does not. The zone
// counts in the names include the two outer zones.
TEST(RecipeRanking, SimilarRecipes)
{
    struct Case
    {
        const char* name;
        int inner;
        std::vector<double> offsets;
        bool similar;
    };
    const Case cases[] = {
        {"4 zones, 2 in every zone", 2, {2, 2}, true},
        {"4 zones, 2 and 12", 2, {2, 12}, false},
        {"5 zones, 4 in one zone", 3, {0, 4, 0}, false},
        {"7 zones, 8 in two zones", 5, {0, 8, 8, 0, 0}, true},
        {"7 zones, 9 and 4", 5, {9, 0, 4, 0, 0}, true},
        {"7 zones, 12 in one zone", 5, {0, 0, 12, 0, 0}, false},
        {"7 zones, 4 in three zones", 5, {4, 4, 4, 0, 0}, false},
        {"7 zones, identical", 5, {0, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPredictor predictor;
        predictor.SetOven(MakeOven(c.inner));
        std::vector<double> base(static_cast<std::size_t>(c.inner), 200.0);
        std::vector<double> other = base;
        for (std::size_t i = 0; i < other.size(); ++i)
            other[i] += c.offsets[i];
        std::unique_ptr<CRecipe> a(MakeRecipe(base, 0.01));
        // The speeds differ in every case, which shows that speed plays no part outside search
        // mode 3.
        std::unique_ptr<CRecipe> b(MakeRecipe(other, 0.02));
        EXPECT_EQ(predictor.AreRecipesSimilar(a.get(), b.get()), c.similar);
        // The arguments are swapped here, so this also checks that the comparison does not depend
        // on their order.
        EXPECT_EQ(predictor.IsSimilarRecipe(b.get(), a.get()), c.similar ? TRUE : FALSE);
    }

    // Different zone counts, no oven, and in mode 3 different speeds are never similar.
    CPredictor predictor;
    std::unique_ptr<CRecipe> a(MakeRecipe({200, 200}, 0.01));
    std::unique_ptr<CRecipe> b(MakeRecipe({200, 200}, 0.02));
    std::unique_ptr<CRecipe> c(MakeRecipe({200, 200, 200}, 0.01));
    // The set points are equal, so the missing oven alone causes the refusal; the same pair passes
    // once an oven is set.
    EXPECT_FALSE(predictor.AreRecipesSimilar(a.get(), b.get()));
    predictor.SetOven(MakeOven(2));
    EXPECT_TRUE(predictor.AreRecipesSimilar(a.get(), b.get()));
    EXPECT_FALSE(predictor.AreRecipesSimilar(a.get(), c.get()));
    COven sourceOven;
    SetZones(sourceOven, 100, {400, 400});
    predictor.SetSourceRun(MakeRun(sourceOven, MakeRecipe({200, 200}, 0.01), {{25, 26}}, 1000).get());
    predictor.SetSearchMode(3);
    EXPECT_FALSE(predictor.AreRecipesSimilar(a.get(), b.get()));
    // With equal speeds the pair is similar again, so in mode 3 the speed made the difference.
    b->GetLineSpeed().SetFirstSpeed(0.01);
    EXPECT_TRUE(predictor.AreRecipesSimilar(a.get(), b.get()));
}

TEST(RecipeRanking, SortAndRemoveSimilarKeepsTheBestOfEachGroup)
{
    CPredictor predictor;
    predictor.SetOven(MakeOven(3));
    std::vector<CRecipe*> list = {Scored(3, 0.01, {200, 220, 240}), Scored(8, 0.01, {201, 221, 241}),
                                  Scored(5, 0.01, {260, 260, 260}), Scored(4, 0.01, {200, 220, 241})};
    // Sorting comes first so that the best of a group is met first and survives. In the order 8,
    // 5, 4, 3 the recipes scoring 4 and 3 lie within one degree of the one scoring 8 and are
    // removed, while the one at 260 is far from it and stays.
    predictor.SortAndRemoveSimilar(&list);
    EXPECT_EQ(Scores(list), (std::vector<double>{8, 5}));
    CPredictor::DeleteRecipeList(list);
}

TEST(RecipeRanking, SameSetPointsAndSettings)
{
    struct Case
    {
        double a;
        double b;
        bool same;
    };
    // Set points are compared after rounding to whole degrees, not by their difference. 199.6 and
    // 200.4 both become 200, and 200.5 and 201.4 both become 201, but 199.4 becomes 199 and no
    // longer matches 200.4.
    const Case cases[] = {{199.6, 200.4, true}, {199.4, 200.4, false}, {200.5, 201.4, true}};
    for (const Case& c : cases) {
        std::unique_ptr<CRecipe> a(MakeRecipe({150, c.a}, 0.01));
        std::unique_ptr<CRecipe> b(MakeRecipe({150, c.b}, 0.01));
        EXPECT_EQ(CPredictor::HaveSameSetPoints(a.get(), b.get()), c.same) << c.a << " " << c.b;
    }
    std::unique_ptr<CRecipe> shorter(MakeRecipe({150}, 0.01));
    std::unique_ptr<CRecipe> a(MakeRecipe({150, 200}, 0.01));
    EXPECT_FALSE(CPredictor::HaveSameSetPoints(a.get(), shorter.get()));

    CPredictor predictor;
    EXPECT_FALSE(predictor.IsInHistory(a.get()));
    // Rounds to 150 and 200 like recipe a, but runs at another speed. The history looks at set
    // points alone, whereas IsSameRecipeSettings below also compares the speed.
    predictor.AddToHistory(MakeRecipe({150.3, 199.8}, 0.02));
    EXPECT_TRUE(predictor.IsInHistory(a.get()));

    std::unique_ptr<CRecipe> b(MakeRecipe({150, 200}, 0.01));
    EXPECT_TRUE(CPredictor::IsSameRecipeSettings(a.get(), b.get()));
    b->GetLineSpeed().SetFirstSpeed(0.011);
    EXPECT_FALSE(CPredictor::IsSameRecipeSettings(a.get(), b.get()));
    EXPECT_FALSE(CPredictor::IsSameRecipeSettings(a.get(), shorter.get()));
}

TEST(RecipeRanking, RoundingOfSetPoints)
{
    CPredictor predictor;
    auto* oven = new CCharacterizedOven;
    SetZones(*oven, 100, {400, 400, 400});
    // With steps of 5, 232.4 / 5 = 46.48 goes down to 230 and 232.5 / 5 = 46.5 goes up to 235.
    oven->SetSetPointResolution(CDegreesC(5, 1));
    predictor.SetOven(oven);
    std::unique_ptr<CRecipe> recipe(MakeRecipe({232.4, 232.5, 237.4}, 0.01));
    predictor.RoundToSetPointResolution(recipe.get());
    EXPECT_EQ(SetPoint(recipe.get(), 1), 230);
    EXPECT_EQ(SetPoint(recipe.get(), 2), 235);
    EXPECT_EQ(SetPoint(recipe.get(), 3), 235);

    // Rounded copies go to multiples of 10 (halves away from zero) in the
    // user's unit and double the list; whole degrees round in place.
    std::vector<CRecipe*> list = {MakeRecipe({234.9, 235.0, 244.9}, 0.01)};
    predictor.AddRoundedCopies(&list);
    // The originals stay unrounded at the front and the copies follow, so list[1] is the rounded
    // form of list[0].
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(SetPoint(list[0], 1), 234.9);
    EXPECT_EQ(SetPoint(list[1], 1), 230);
    EXPECT_EQ(SetPoint(list[1], 2), 240);
    // Needs to run before the switch to Fahrenheit below, since the expected 245 is a whole degree
    // Celsius.
    predictor.RoundResultsToWholeDegrees(&list);
    EXPECT_EQ(SetPoint(list[0], 3), 245);
    predictor.SetCelsiusUnits(0);
    std::vector<CRecipe*> fahrenheit = {MakeRecipe({100.0, 100.0, 100.0}, 0.01)};  // 212 degF
    predictor.AddRoundedVariants(&fahrenheit);
    EXPECT_NEAR(SetPoint(fahrenheit[1], 1), 210.0 / 1.8 - 32 / 1.8, 1e-9);  // 210 degF
    CPredictor::DeleteRecipeList(list);
    CPredictor::DeleteRecipeList(fahrenheit);
}

TEST(RecipeRanking, ZoneLimitsAndPeakStep)
{
    CPredictor predictor;
    // The pointer is kept after SetOven because the test later changes the limits of a zone
    // through it and expects the predictor to see the change.
    COven* oven = MakeOven(4);
    predictor.SetOven(oven);
    double value = 490;
    // The upper limit itself is allowed: 490 + 10 = 500. A step beyond it is refused and leaves
    // the value as it was.
    EXPECT_TRUE(predictor.AddWithinZoneLimits(1, value, 10));
    EXPECT_EQ(value, 500);
    EXPECT_FALSE(predictor.AddWithinZoneLimits(1, value, 1));
    EXPECT_EQ(value, 500);
    // There is no zone 9 in this oven, so the step is refused whatever its size.
    EXPECT_FALSE(predictor.AddWithinZoneLimits(9, value, -1));
    // Zones without limits fall back to 20 .. 400.
    oven->GetZone(2)->SetFirstTemperature(CDegreesC(0, 1));
    oven->GetZone(2)->SetSecondTemperature(CDegreesC(0, 1));
    value = 395;
    // 395 + 10 = 405 exceeds the fallback limit of 400, though it would pass the 500 the other
    // zones have.
    EXPECT_FALSE(predictor.AddWithinZoneLimits(2, value, 10));

    predictor.SetMaximumZoneSettingDifference(50);
    // With a permitted step of 50 the peak of 300 aims at 250. Zone 1 rises to (150 + 250) / 2 =
    // 200 and zone 3 to (180 + 250) / 2 = 215.
    double t[] = {25, 150, 300, 180, 150, 25};
    ASSERT_TRUE(predictor.SplitPeakStep(2, t, 6));
    // Zone 1 moves half-way to 250 (+50), zone 3 half-way (+35); the peak
    // drops by the larger step.
    EXPECT_EQ(t[1], 200);
    EXPECT_EQ(t[3], 215);
    EXPECT_EQ(t[2], 250);
    // Zone 2 is followed by a hotter zone and is therefore no peak. In the next array it is one,
    // but its steps of 20 are within the permitted 50.
    double rising[] = {25, 150, 200, 250, 300, 25};
    EXPECT_FALSE(predictor.SplitPeakStep(2, rising, 6));
    double small[] = {25, 200, 220, 200, 150, 25};
    EXPECT_FALSE(predictor.SplitPeakStep(2, small, 6));
}

TEST(RecipeRanking, AdjacentZonePattern)
{
    // A source run over a 7-zone oven gives the heated range 1 .. 7.
    COven sourceOven;
    SetZones(sourceOven, 100, std::vector<double>(7, 400.0));
    struct Case
    {
        const char* name;
        std::vector<double> zones;
        BOOL passes;
    };
    const Case cases[] = {
        {"smooth", {150, 170, 190, 210, 230, 250, 240}, TRUE},
        {"zig-zag of 15", {150, 165, 150, 165, 200, 240, 240}, TRUE},
        {"zig-zag of 45", {150, 195, 150, 195, 200, 240, 240}, FALSE},
        {"zig-zag at the peak zone", {150, 160, 280, 175, 230, 220, 200}, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPredictor predictor;
        predictor.SetSourceRun(MakeRun(sourceOven, MakeRecipe(c.zones, 0.01), {{25, 26}}, 1000).get());
        std::unique_ptr<CRecipe> recipe(MakeRecipe(c.zones, 0.01));
        // FALSE asks for the check without the repair. The comparison with the source run's
        // recipe, which has the same zones, proves that the set points were left alone.
        EXPECT_EQ(predictor.CheckAdjacentZones(recipe.get(), FALSE), c.passes);
        EXPECT_TRUE(
            CPredictor::HaveSameSetPoints(recipe.get(), predictor.GetSourceRun()->GetProcessFile()->GetRecipe()));
    }

    CPredictor predictor;
    std::unique_ptr<CRecipe> recipe(MakeRecipe({150, 195, 150, 195, 200, 240, 240}, 0.01));
    // Without a source run there is no heated range to examine, so the check passes even for a
    // zig-zag of 45. It must also leave the recipe unrepaired, as the same object is used again
    // below.
    EXPECT_TRUE(predictor.CheckAdjacentZones(recipe.get(), TRUE));  // no source run
    int first = 0;
    int last = 0;
    EXPECT_FALSE(predictor.GetHeatedZoneRange(&first, &last));
    EXPECT_EQ(first, -1);
    // The source recipe has a single set point, yet the range is 1 to 7: it comes from the zones
    // of the run's oven.
    predictor.SetSourceRun(MakeRun(sourceOven, MakeRecipe({150}, 0.01), {{25, 26}}, 1000).get());
    EXPECT_TRUE(predictor.GetHeatedZoneRange(&first, &last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 7);
    // Repair away from the peak: zones 1 .. 3 take their mean (165), the
    // window's hottest (zone 2) 5 more.
    EXPECT_FALSE(predictor.CheckAdjacentZones(recipe.get(), TRUE));
    EXPECT_DOUBLE_EQ(SetPoint(recipe.get(), 1), 165);
    EXPECT_DOUBLE_EQ(SetPoint(recipe.get(), 2), 170);
    EXPECT_DOUBLE_EQ(SetPoint(recipe.get(), 3), 165);
    // Repair at the peak (zone 3 of 160, 280, 175): zone g - 1 is the
    // window's coolest and g its hottest, so the coolest takes zone g + 1's
    // value.
    std::unique_ptr<CRecipe> peak(MakeRecipe({150, 160, 280, 175, 230, 220, 200}, 0.01));
    // The same zones pass in the table above when no repair is asked for; with repair the pattern
    // is reported and changed. Zone 2 rises from 160 to 175 and the peak zone keeps its 280.
    EXPECT_FALSE(predictor.CheckAdjacentZones(peak.get(), TRUE));
    EXPECT_DOUBLE_EQ(SetPoint(peak.get(), 2), 175);
    EXPECT_DOUBLE_EQ(SetPoint(peak.get(), 3), 280);
}
}  // namespace recipe_ranking_test

namespace recipe_ranking_score_test {
using namespace oven_fixture;
using recipe_ranking_test::MakeOven;

// A reflow-like trace at 1 s: 25 degC rising 2 degC/s to the peak, 10 s
// there, falling 2 degC/s.
std::vector<double> Reflow(double peak)
{
    std::vector<double> trace;
    for (double t = 25; t < peak; t += 2)
        trace.push_back(t);
    for (int i = 0; i < 10; ++i)
        trace.push_back(peak);
    // Starts at the peak again, so the peak is held for eleven samples in all. For 235 the rise
    // ends at 233 and the fall at 27.
    for (double t = peak; t > 25; t -= 2)
        trace.push_back(t);
    return trace;
}

// Bundles an oven, a run with one probe per trace and a predictor with its limits. The run is
// built from the oven, and as members are destroyed in reverse order, the oven outlives both the
// run and the predictor.
struct ScoreFixture
{
    std::unique_ptr<COven> oven{MakeOven(5)};
    std::unique_ptr<CVekfile> run;
    CPredictor predictor;

    explicit ScoreFixture(const std::vector<std::vector<double>>& traces)
    {
        run = MakeRun(*oven, MakeRecipe({150, 170, 190, 230, 250}, 0.01), traces, 1000);
        auto* limits = new CRecipePredictionProcessLimits;
        limits->m_checkSlope = 1;
        limits->m_checkRamp = 1;
        predictor.SetProcessLimits(limits);
    }
    // Scores a recipe for the given inner zones at the speed the run was made with. Callers that
    // do not need the violation bits may omit them; a local variable then receives them, so
    // ScoreRecipe gets a valid pointer either way.
    double Score(const std::vector<double>& zones, int* bits = nullptr, int options = 0)
    {
        std::unique_ptr<CRecipe> recipe(MakeRecipe(zones, 0.01));
        int ignored = 0;
        return predictor.ScoreRecipe(run.get(), recipe.get(), bits ? bits : &ignored, options);
    }
};

TEST(RecipeScore, AveragesProbesAndPenalisesZones)
{
    ScoreFixture f({Reflow(235), Reflow(240)});
    int bits = -1;
    // A hottest zone of 300 is the reference: the ratio expected below shows that the score is not
    // yet reduced at this value.
    const double base = f.Score({150, 170, 190, 230, 300}, &bits);
    EXPECT_GT(base, 0);
    // 16 and 32 are the bits for a peak below and above its window; 235 and 240 both lie inside.
    EXPECT_EQ(bits & (16 | 32), 0);
    // A hottest zone of 350 scales the score by 300 / 350.
    EXPECT_NEAR(f.Score({150, 170, 190, 230, 350}), base * 300 / 350, 1e-9);
    // A peak above the window reports "too high".
    ScoreFixture hot({Reflow(260), Reflow(240)});
    // One of the two probes is too hot. That is enough to set the bit and to lower the averaged
    // score.
    const double hs = hot.Score({150, 170, 190, 230, 250}, &bits);
    EXPECT_LT(hs, base);
    EXPECT_NE(bits & 32, 0);
    // Missing inputs give 0.
    EXPECT_EQ(f.predictor.ScoreRecipe(nullptr, nullptr, &bits, 0), 0);
    // This predictor was given no process limits, so it cannot score a run that is otherwise
    // usable.
    CPredictor bare;
    std::unique_ptr<CRecipe> recipe(MakeRecipe({150}, 0.01));
    EXPECT_EQ(bare.ScoreRecipe(f.run.get(), recipe.get(), &bits, 0), 0);
}

// With each probe disabled there is nothing to average; the result has to be 0 and not a division
// by zero.
TEST(RecipeScore, NoEnabledProbeScoresNothing)
{
    ScoreFixture f({Reflow(235), Reflow(240)});
    for (int i = 0; i < f.run->GetProbeCount(); ++i)
        f.run->GetProbeResult(i)->SetEnabled(0);
    EXPECT_EQ(f.Score({150, 170, 190, 230, 250}), 0);
}

TEST(RecipeScore, ZoneStepAndZigZagPenalties)
{
    ScoreFixture f({Reflow(235)});
    COven sourceOven;
    SetZones(sourceOven, 100, std::vector<double>(5, 400.0));
    // The run supplies the heated range, zones 1 to 5, that the zone checks work on.
    f.predictor.SetSourceRun(MakeRun(sourceOven, MakeRecipe({150}, 0.01), {{25, 26}}, 1000).get());
    // The hottest zone stays below 300, which keeps the hottest-zone scaling out of the
    // comparison.
    const std::vector<double> steep = {100, 130, 160, 190, 290};  // a step of 100
    const double unpenalised = f.Score(steep);
    ASSERT_GT(unpenalised, 0);
    struct Case
    {
        double maximumDifference;
        int options;
        double factor;
    };
    // A permitted step at or above the actual 100 costs nothing. With 80 the score is scaled by 80
    // / 100 = 0.8, unless the option flag switches this penalty off.
    const Case cases[] = {{150, 0, 1.0}, {120, 0, 1.0}, {80, 0, 0.8}, {80, CPredictor::NoZoneDifferencePenalty, 1.0}};
    for (const Case& c : cases) {
        f.predictor.SetMaximumZoneSettingDifference(c.maximumDifference);
        EXPECT_NEAR(f.Score(steep, nullptr, c.options), unpenalised * c.factor, 1e-9) << c.maximumDifference;
    }
    // A marked zig-zag away from the peak zone halves the score.
    f.predictor.SetMaximumZoneSettingDifference(150);
    // Both recipes have the same hottest zone, 240, and no step above 150, so the zig-zag of 45
    // accounts for the whole difference between the scores.
    EXPECT_NEAR(f.Score({150, 195, 150, 195, 240}), f.Score({150, 165, 180, 195, 240}) * 0.5, 1e-9);
}
}  // namespace recipe_ranking_score_test
