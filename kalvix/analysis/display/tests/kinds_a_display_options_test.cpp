// Display options of the maximum/minimum, time-at, QI, heat work index,
// humidity, area-under-curve, reflow survey, peak and temperature difference
// kinds: base settings, named switches, what a copy takes, the threshold
// lists and their match with the recipe's levels.
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kinds_a_display_options_test {

namespace {

// Runs the call and tells whether it threw the invalid argument exception. An exception of another
// type passes through and fails the test.
template <class F>
bool RefusesNegativeIndex(F call)
{
    try {
        call();
    } catch (CInvalidArgException* e) {
        // The platform throws its exceptions as pointers, so the catcher has to release them.
        e->Delete();
        return true;
    }
    return false;
}

// A process file whose recipe holds time-at parameters with the given level
// count for the instance.
std::unique_ptr<CProcessFile> ProcessFileWithLevels(int levels, int instance)
{
    auto file = std::make_unique<CProcessFile>();
    auto* recipe = new CRecipe;
    auto* timeAt = new CTimeAtMeasurementAnalysisParameters;
    // The lookup goes by type code and instance, so a test must ask with this same instance to
    // find the levels.
    timeAt->SetInstance(instance);
    // The temperatures 100, 101 and so on only make the levels differ; the matching reads nothing
    // but their count.
    for (int i = 0; i < levels; ++i)
        timeAt->AddLevel(100.0 + i, 1, -1);
    recipe->AddAnalysisParameters(timeAt);
    // The parameters and the recipe are created with plain new and not deleted here: the recipe
    // takes the parameters, and the file is told to own the recipe.
    file->SetRecipe(recipe, 1);
    file->SetOwnsRecipe(1);
    return file;
}

}  // namespace

TEST(KindDisplayOptions, BaseSettingsOfEachKind)
{
    struct Case
    {
        const char* name;
        // A factory rather than an object, so that each case builds a fresh one of its own kind,
        // still holding its defaults.
        std::function<CAnalysisDisplayOptions*()> make;
        std::uint32_t tab;
        int switchable, offered, value;
    };
    // The columns after the factory are the tab colour, whether the orientation can be switched,
    // whether a view switch is offered, and that switch's value.
    const std::vector<Case> cases = {
        {"max/min", [] { return new CMaximumMinimumAnalysisDisplayOptions; }, 0x008080, 1, 0, -1},
        {"time at", [] { return new CTimeAtMeasurementAnalysisDisplayOptions; }, 0xFF00FF, 1, 0, 0},
        {"peak difference", [] { return new CPeakDifferenceAnalysisDisplayOptions; }, 0x800080, 1, 0, -1},
        {"temperature difference", [] { return new CTemperatureDifferenceAnalysisDisplayOptions; }, 0xFF6633, 0, 0,
         -1},
        {"heat work index", [] { return new CHWIAnalysisDisplayOptions; }, 0xFF0000, 1, 1, -1},
        {"area under curve", [] { return new CAreaUnderCurveAnalysisDisplayOptions; }, 0xCC99FF, 1, 0, -1},
        {"QI", [] { return new CQIAnalysisDisplayOptions; }, 0x808000, 1, 1, -1},
        {"humidity", [] { return new CHumidityAnalysisDisplayOptions; }, 0x00C800, 1, 0, -1},
        {"reflow survey", [] { return new CReflowMarquonAnalysisDisplayOptions; }, 0x00C800, 1, 0, -1},
        {"chill", [] { return new CChillAnalysisDisplayOptions; }, 0x808000, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CAnalysisDisplayOptions> o(c.make());
        EXPECT_EQ(o->GetTabColourCount(), 1);
        EXPECT_EQ(o->GetTabColour(0), c.tab);
        // Only one tab colour exists, yet index 3 answers with it too instead of failing.
        EXPECT_EQ(o->GetTabColour(3), c.tab);
        EXPECT_EQ(o->IsOrientationSwitchable(), c.switchable);
        EXPECT_EQ(o->IsViewSwitchOffered(), c.offered);
        EXPECT_EQ(o->GetViewSwitchValue(), c.value);
        EXPECT_EQ(o->GetSortBy(), 0);
        EXPECT_EQ(o->GetGridOrientation(), 1);
    }
}

// Each source is moved away from its defaults before the copy. A default found in the copy then
// shows that the setting was left behind, and a changed value that it was taken along.
TEST(KindDisplayOptions, CopiesTakeTheBaseButNotTheKindsSwitches)
{
    CMaximumMinimumAnalysisDisplayOptions maxMin;
    maxMin.SetShowDeltaT(0);
    maxMin.SetShowMean(0);
    maxMin.SetSortBy(3);
    maxMin.SetTabColourCount(2);
    // Index 1 exists only because the count was raised to 2 just before; the copy must bring both
    // the count and the colour.
    maxMin.SetTabColour(1, 0x123456);
    CMaximumMinimumAnalysisDisplayOptions maxMinCopy;
    maxMin.CopyTo(&maxMinCopy);
    EXPECT_EQ(maxMinCopy.GetSortBy(), 3);
    EXPECT_EQ(maxMinCopy.GetTabColourCount(), 2);
    EXPECT_EQ(maxMinCopy.GetTabColour(1), 0x123456u);
    // The source holds 0 here, so the 1 is the copy's own default.
    EXPECT_EQ(maxMinCopy.GetShowDeltaT(), 1);
    EXPECT_EQ(maxMinCopy.GetShowMean(), 1);

    CQIAnalysisDisplayOptions qi;
    EXPECT_EQ(qi.GetHeatingSlopeShown(), 0);
    qi.SetHeatingSlopeShown(1);
    qi.SetCoolingIndexShown(1);
    qi.SetGridOrientation(0);
    CQIAnalysisDisplayOptions qiCopy;
    qi.CopyTo(&qiCopy);
    EXPECT_EQ(qiCopy.GetGridOrientation(), 0);
    EXPECT_EQ(qiCopy.GetHeatingSlopeShown(), 0);
    EXPECT_EQ(qiCopy.GetCoolingIndexShown(), 0);

    CHumidityAnalysisDisplayOptions humidity;
    humidity.SetShowMean(0);
    humidity.AddShowTimeAt(0);
    CHumidityAnalysisDisplayOptions humidityCopy;
    humidity.CopyTo(&humidityCopy);
    EXPECT_EQ(humidityCopy.GetShowMean(), 1);
    // The threshold list stays behind as well: the source has one entry, the copy none.
    EXPECT_EQ(humidityCopy.GetShowTimeAtCount(), 0);

    CReflowMarquonAnalysisDisplayOptions marquon;
    marquon.SetShowProbesPicture(0);
    CReflowMarquonAnalysisDisplayOptions marquonCopy;
    marquon.CopyTo(&marquonCopy);
    EXPECT_EQ(marquonCopy.GetShowProbesPicture(), 1);
}

// Colours and contracted mode travel with the copy, but the shade switch does not: the source has
// it at 1 and the target keeps its 0.
TEST(KindDisplayOptions, AreaUnderCurveCopyLeavesTheTargetsShading)
{
    CAreaUnderCurveAnalysisDisplayOptions a;
    EXPECT_EQ(a.m_colours, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(a.m_patterns, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(a.GetShadeArea(), 0);
    EXPECT_EQ(a.GetContractedMode(), 1);

    a.SetColourCount(2);
    // The list has two entries by now, so index 1 is the last that can be set; the result is {0,
    // 7}.
    a.SetColour(1, 7);
    a.SetShadeArea(1);
    a.SetContractedMode(0);
    CAreaUnderCurveAnalysisDisplayOptions b;
    a.CopyTo(&b);
    EXPECT_EQ(b.m_colours, (std::vector<int>{0, 7}));
    EXPECT_EQ(b.m_patterns, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(b.GetContractedMode(), 0);
    EXPECT_EQ(b.GetShadeArea(), 0);

    // Into plain display options only the base goes.
    CAnalysisDisplayOptions plain;
    // This colour is the area-under-curve kind's own default, so finding it in the plain object
    // proves that the base part was copied.
    a.CopyTo(&plain);
    EXPECT_EQ(plain.GetTabColour(0), 0xCC99FFu);
}

// Reading past the end gives -1 and writing there changes nothing, while a negative index throws
// for both.
TEST(KindDisplayOptions, AreaUnderCurveListsAnswerMinusOnePastTheEnd)
{
    CAreaUnderCurveAnalysisDisplayOptions a;
    EXPECT_EQ(a.GetColourCount(), 4);
    EXPECT_EQ(a.GetColour(3), 3);
    // Four entries make 3 the last valid index, so 4 is the first one past the end.
    EXPECT_EQ(a.GetColour(4), -1);
    EXPECT_EQ(a.GetPattern(4), -1);
    a.SetColour(4, 9);
    a.SetPattern(4, 9);
    EXPECT_EQ(a.GetColourCount(), 4);
    EXPECT_EQ(a.GetPatternCount(), 4);
    a.SetPatternCount(3);
    // Setting the count does not keep the old entries: {1, 2, 3, 4} becomes three zeros, not {1,
    // 2, 3}.
    EXPECT_EQ(a.m_patterns, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(RefusesNegativeIndex([&] { a.GetColour(-1); }));
    EXPECT_TRUE(RefusesNegativeIndex([&] { a.SetPattern(-1, 0); }));
}

// The steps build on each other, so their order matters. Two adds give {0, 1}, setting entry 0
// gives {1, 1}, and removing it leaves {1} for the resizing that follows.
TEST(KindDisplayOptions, ThresholdListOperations)
{
    CHumidityAnalysisDisplayOptions h;
    EXPECT_EQ(h.AddShowTimeAt(0), 0);
    EXPECT_EQ(h.AddShowTimeAt(1), 1);
    EXPECT_EQ(h.GetShowTimeAt(1), 1);
    EXPECT_EQ(h.GetShowTimeAt(2), 0);
    // Index 2 is one past the two entries, so 0 reports that nothing was stored.
    EXPECT_EQ(h.SetShowTimeAt(2, 1), 0);
    EXPECT_EQ(h.SetShowTimeAt(0, 1), 1);
    EXPECT_EQ(h.RemoveShowTimeAt(2), 0);
    EXPECT_EQ(h.RemoveShowTimeAt(0), 1);
    EXPECT_EQ(h.GetShowTimeAtCount(), 1);
    // Without fill the remaining 1 is kept and only the two new entries get 0.
    h.SetShowTimeAtCount(3, 0, 0);
    EXPECT_EQ(h.m_showTimeAt, (std::vector<int>{1, 0, 0}));
    // Cutting alone would leave {1, 0}; the second 1 shows that fill overwrites the kept entries
    // too.
    h.SetShowTimeAtCount(2, 1, 1);
    EXPECT_EQ(h.m_showTimeAt, (std::vector<int>{1, 1}));
    h.SetShowTimeReachedCount(2, 0, 0);
    EXPECT_EQ(h.GetShowTimeReachedCount(), 2);
    h.ClearShowTimeAt();
    EXPECT_EQ(h.GetShowTimeAtCount(), 0);
    EXPECT_TRUE(RefusesNegativeIndex([&] { h.GetShowTimeReached(-1); }));
    EXPECT_TRUE(RefusesNegativeIndex([&] { h.RemoveShowTimeAt(-1); }));

    CTimeAtMeasurementAnalysisDisplayOptions t;
    t.AddShowTimeAboveBelow(0);
    t.AddShowTimeReached(0);
    // The same rule under this kind's names: the 0 stays and two entries of 1 are added.
    t.ResizeShowTimeAboveBelow(3, 1, 0);
    EXPECT_EQ(t.m_showTimeAt, (std::vector<int>{0, 1, 1}));
    t.ResizeShowTimeReached(2, 0, 1);
    EXPECT_EQ(t.m_showTimeReached, (std::vector<int>{0, 0}));
    EXPECT_EQ(t.SetShowTimeReached(1, 1), 1);
    EXPECT_EQ(t.GetShowTimeReached(1), 1);
    EXPECT_EQ(t.GetShowTimeAboveBelowCount(), 3);
}

TEST(KindDisplayOptions, ListsFollowTheRecipesLevelCount)
{
    // Four levels under instance 3; the calls below vary the known count, the instance and the
    // file against these.
    auto file = ProcessFileWithLevels(4, 3);

    CHumidityAnalysisDisplayOptions h;
    h.AddShowTimeAt(0);
    h.AddShowTimeAt(0);
    h.AddShowTimeReached(0);
    h.AddShowTimeReached(0);
    // With 2 known out of 4 levels, the two entries set to 0 stay off and the two new ones come
    // switched on.
    h.MatchRecipeThresholdCount(file.get(), 2, 3);
    EXPECT_EQ(h.m_showTimeAt, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(h.m_showTimeReached, (std::vector<int>{0, 0, 1, 1}));

    // The known count already matches, another instance or no recipe: nothing.
    CTimeAtMeasurementAnalysisDisplayOptions t;
    t.AddShowTimeAboveBelow(0);
    t.SyncLevelCount(file.get(), 4, 3);
    // The known count of 1 differs from the recipe's 4, so only the failed lookup for instance 0
    // can leave the list alone.
    t.SyncLevelCount(file.get(), 1, 0);
    t.SyncLevelCount(nullptr, 1, 3);
    CProcessFile empty;
    t.SyncLevelCount(&empty, 1, 3);
    EXPECT_EQ(t.m_showTimeAt, (std::vector<int>{0}));

    // Fewer levels than shown: both lists are cut.
    auto two = ProcessFileWithLevels(2, 0);
    CTimeAtMeasurementAnalysisDisplayOptions u;
    for (int i = 0; i < 3; ++i) {
        u.AddShowTimeAboveBelow(0);
        u.AddShowTimeReached(0);
    }
    // Three known and two levels: the last entry goes and the others keep their 0.
    u.SyncLevelCount(two.get(), 3, 0);
    EXPECT_EQ(u.m_showTimeAt, (std::vector<int>{0, 0}));
    EXPECT_EQ(u.m_showTimeReached, (std::vector<int>{0, 0}));
}

}  // namespace kinds_a_display_options_test
