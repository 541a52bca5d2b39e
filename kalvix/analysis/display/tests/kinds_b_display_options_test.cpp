// Display options of the bake chart, value, F0, slope, rise/fall and reflow sets.
#include "kalvix/analysis/display/analysis_display_options.h"

#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"

#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kinds_b_display_options_test {

namespace {

// Returns true only if the call throws CInvalidArgException by pointer, the way MFC throws. A call
// that returns normally gives false, and an exception of another type passes through and fails the
// running test.
bool RaisesInvalidArgument(const std::function<void()>& call)
{
    try {
        call();
    } catch (CInvalidArgException* e) {
        // An MFC exception caught by pointer is released through its own Delete, so each expected
        // throw leaves nothing behind on the heap.
        e->Delete();
        return true;
    }
    return false;
}

}  // namespace

TEST(BakeChartDisplayOptions, Defaults)
{
    const CBakeChartAnalysisDisplayOptions o;
    EXPECT_EQ(o.GetSortBy(), 1);
    EXPECT_EQ(o.GetGridOrientation(), 0);
    EXPECT_EQ(o.IsOrientationSwitchable(), 1);
    EXPECT_EQ(o.GetTabColourCount(), 2);
    EXPECT_EQ(o.GetTabColour(1), 0x808000u);
    EXPECT_EQ(o.m_colours, (std::vector<int>{0, 1, 0, 1, 0}));
    EXPECT_EQ(o.m_patterns, (std::vector<int>{1, 0, 1, 0, 1}));
    EXPECT_EQ(o.m_overlappedColours, (std::vector<int>{1}));
    EXPECT_EQ(o.m_overlappedPatterns, (std::vector<int>{1}));
    EXPECT_EQ(o.GetLinesJoined(), 1);
    EXPECT_EQ(o.GetDisplayMeanOnly(), 0);
    EXPECT_EQ(o.GetDisplayOverlaps(), 1);
    EXPECT_EQ(o.GetLineThickness(), 2);
}

TEST(BakeChartDisplayOptions, ListEntriesPastTheEnd)
{
    CBakeChartAnalysisDisplayOptions o;
    // The default colour list has five entries, so 4 is the last valid index and 5 the first one
    // past the end. Reading there gives -1, and writing there is dropped and does not grow the
    // list.
    EXPECT_EQ(o.GetColour(5), -1);
    o.SetColour(5, 3);
    EXPECT_EQ(o.GetColourCount(), 5);
    EXPECT_EQ(o.m_colours, (std::vector<int>{0, 1, 0, 1, 0}));
    o.SetColour(4, 3);
    EXPECT_EQ(o.GetColour(4), 3);
    EXPECT_EQ(o.GetOverlappedPattern(1), -1);
    o.SetPatternCount(2);
    // The patterns were {1, 0, 1, 0, 1}. Setting the count to 2 gives {0, 0} and not {1, 0}, so a
    // new count refills the list with zeros instead of cutting it. A caller has to set the entries
    // again afterwards.
    EXPECT_EQ(o.m_patterns, (std::vector<int>{0, 0}));
    o.SetOverlappedColourCount(0);
    EXPECT_EQ(o.GetOverlappedColour(0), -1);
    // A negative index is treated as a caller's error and raises, unlike an index past the end,
    // which is tolerated.
    EXPECT_TRUE(RaisesInvalidArgument([&] { o.GetPattern(-1); }));
    EXPECT_TRUE(RaisesInvalidArgument([&] { o.SetOverlappedPattern(-1, 1); }));
}

TEST(BakeChartDisplayOptions, CopiesBetweenKinds)
{
    CBakeChartAnalysisDisplayOptions source;
    source.SetColourCount(7);
    source.SetColour(6, 9);
    source.SetLineThickness(4);
    source.SetDisplayMeanOnly(1);
    source.SetSortBy(2);

    CBakeChartAnalysisDisplayOptions target;
    // The target starts with three overlapped colours so that the copy has to shrink the list to
    // the source's one entry, not just overwrite the front of it.
    target.SetOverlappedColourCount(3);
    source.CopyTo(&target);
    EXPECT_EQ(target.GetColourCount(), 7);
    EXPECT_EQ(target.GetColour(6), 9);
    EXPECT_EQ(target.GetOverlappedColourCount(), 1);
    EXPECT_EQ(target.GetLineThickness(), 4);
    EXPECT_EQ(target.GetDisplayMeanOnly(), 1);
    EXPECT_EQ(target.GetSortBy(), 2);

    // Into another kind: only the base settings, the kind's switches stay.
    CSlopeAnalysisDisplayOptions slope;
    source.CopyTo(&slope);
    EXPECT_EQ(slope.GetSortBy(), 2);
    EXPECT_EQ(slope.GetSwitchCount(), CSlopeAnalysisDisplayOptions::kSwitches);
    for (int i = 0; i < slope.GetSwitchCount(); ++i)
        EXPECT_EQ(slope.GetSwitch(i), 1);
    EXPECT_EQ(slope.GetTabColourCount(), 2);

    // The other direction: the source is no bake chart, so the sort setting 0 arrives while line
    // thickness 2 and the five colours stay at the target's own defaults.
    CBakeChartAnalysisDisplayOptions fromSlope;
    slope.SetSortBy(0);
    slope.CopyTo(&fromSlope);
    EXPECT_EQ(fromSlope.GetSortBy(), 0);
    EXPECT_EQ(fromSlope.GetLineThickness(), 2);
    EXPECT_EQ(fromSlope.GetColourCount(), 5);
}

TEST(KindDisplayOptions, CopiesLeaveTheTargetsSwitches)
{
    struct Case {
        const char* kind;
        // A factory instead of an object, because each case needs two fresh instances of the same
        // concrete kind behind the base pointer.
        std::function<std::unique_ptr<CAnalysisDisplayOptions>()> make;
    };
    const Case cases[] = {
        {"value", [] { return std::make_unique<CVantrelValueAnalysisDisplayOptions>(); }},
        {"F0", [] { return std::make_unique<CF0AnalysisDisplayOptions>(); }},
        {"slope", [] { return std::make_unique<CSlopeAnalysisDisplayOptions>(); }},
        {"reflow", [] { return std::make_unique<CReflowAnalysisDisplayOptions>(); }},
        {"ramp-up", [] { return std::make_unique<CRampUpAnalysisDisplayOptions>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto source = c.make();
        auto target = c.make();
        // The value 7 marks the source's switches, so any switch carried over by the copy would
        // stand out against the target's values noted in `before`.
        for (int i = 0; i < source->GetSwitchCount(); ++i)
            source->SetSwitch(i, 7);
        source->SetGridOrientation(0);
        source->SetTabColourCount(3);
        source->SetViewSwitchValue(4);
        std::vector<int> before;
        for (int i = 0; i < target->GetSwitchCount(); ++i)
            before.push_back(target->GetSwitch(i));
        source->CopyTo(target.get());
        EXPECT_EQ(target->GetGridOrientation(), 0);
        EXPECT_EQ(target->GetTabColourCount(), 3);
        EXPECT_EQ(target->GetViewSwitchValue(), 4);
        for (int i = 0; i < target->GetSwitchCount(); ++i)
            EXPECT_EQ(target->GetSwitch(i), before[static_cast<std::size_t>(i)]);
    }

    CRiseFallAnalysisDisplayOptions riseFall;
    // The rise/fall kind also has a list of ranges. Two entries in the source and none in the
    // target show that the list stays behind as the switches do, while the sort setting is copied.
    riseFall.m_ranges.resize(2);
    CRiseFallAnalysisDisplayOptions other;
    riseFall.SetSortBy(3);
    riseFall.CopyTo(&other);
    EXPECT_EQ(other.GetSortBy(), 3);
    EXPECT_TRUE(other.m_ranges.empty());
}

TEST(ReflowDisplayOptions, ZoneSwitchesAndShownItems)
{
    CReflowAnalysisDisplayOptions o;
    o.SetProfileZoneCount(3);
    // With three zones the valid zones are 0 to 2 and the valid columns 0 to 2, each switched on
    // at first. Anything outside that grid reads as 0 and raises nothing.
    EXPECT_EQ(o.GetProfileZoneSwitch(2, 2), 1);
    EXPECT_EQ(o.GetProfileZoneSwitch(2, 3), 0);   // no fourth column
    EXPECT_EQ(o.GetProfileZoneSwitch(3, 0), 0);
    EXPECT_EQ(o.GetProfileZoneSwitch(0, -1), 0);
    o.SetProfileZoneSwitch(1, 3, 0);              // ignored
    o.SetProfileZoneSwitch(1, -1, 0);
    EXPECT_EQ(o.IsProfileZoneHidden(1), 0);
    for (int column = 0; column < 3; ++column)
        o.SetProfileZoneSwitch(1, column, 0);
    // A zone counts as hidden only once all three of its columns are off. Zone 0 keeps its
    // switches and stays visible.
    EXPECT_EQ(o.IsProfileZoneHidden(1), 1);
    EXPECT_EQ(o.IsProfileZoneHidden(0), 0);
    o.SetProfileZoneCount(0);
    EXPECT_EQ(o.GetProfileZoneCount(), 0);

    // No profile zones are left at this point, yet something still counts as shown, because the
    // kind's own switches are on.
    EXPECT_EQ(o.IsNothingShown(), 0);
    EXPECT_EQ(o.EnsureSomethingShown(), 0);
    for (int i = 0; i < CReflowAnalysisDisplayOptions::kSwitches; ++i)
        o.SetSwitch(i, 0);
    // The result tells whether a change was needed: 0 while something was shown, 1 after all
    // switches were off. The repair turns on a single switch, the maximum positive slope at index
    // 0, and leaves the rest off.
    EXPECT_EQ(o.EnsureSomethingShown(), 1);
    EXPECT_EQ(o.GetSwitch(CReflowAnalysisDisplayOptions::kShowMaxPositiveSlope), 1);
    for (int i = 1; i < CReflowAnalysisDisplayOptions::kSwitches; ++i)
        EXPECT_EQ(o.GetSwitch(i), 0);
}

TEST(RiseFallDisplayOptions, RangeListFollowsTheRecipe)
{
    CRiseFallAnalysisDisplayOptions o;
    o.AddRangeDisplayOptions();
    EXPECT_EQ(o.GetRangeDisplayCount(), 1);
    EXPECT_EQ(o.GetRangeDisplayOptions(0)->m_show[CRangeDisplayOptions::kShowTimeBetween], 1);
    EXPECT_EQ(o.GetRangeDisplayOptions(1), nullptr);
    EXPECT_EQ(o.GetRangeDisplayOptions(-1), nullptr);
    o.RemoveRangeDisplayOptions(1);   // nothing
    EXPECT_TRUE(RaisesInvalidArgument([&] { o.RemoveRangeDisplayOptions(-1); }));
    o.GetRangeDisplayOptions(0)->m_show[0] = 0;
    o.SetRangeDisplayCount(2);
    EXPECT_EQ(o.GetRangeDisplayCount(), 2);
    // The 0 written to this entry is back to 1, so setting the count rebuilds the entries with
    // defaults and does not keep the existing ones.
    EXPECT_EQ(o.GetRangeDisplayOptions(0)->m_show[0], 1);
    o.RemoveRangeDisplayOptions(0);
    EXPECT_EQ(o.GetRangeDisplayCount(), 1);

    CProcessFile file;
    o.MatchRecipeRangeCount(&file, 0, 0);   // no recipe: nothing
    o.MatchRecipeRangeCount(nullptr, 0, 0);
    auto* recipe = new CRecipe;
    file.SetRecipe(recipe, 1);
    // The file is marked as owner of the recipe, which is why the test never deletes it.
    file.SetOwnsRecipe(1);
    o.MatchRecipeRangeCount(&file, 0, 0);   // no rise/fall parameters: nothing
    EXPECT_EQ(o.GetRangeDisplayCount(), 1);

    auto* ranges = new CRiseFallAnalysisParameters;
    // The instance number selects the parameters in the recipe. It is compared with the last
    // argument of MatchRecipeRangeCount, while the middle argument is the range count the caller
    // already knows.
    ranges->SetInstance(3);
    for (int i = 0; i < 3; ++i)
        ranges->AddRange(CRiseFallRange());
    recipe->AddAnalysisParameters(ranges);
    o.MatchRecipeRangeCount(&file, 0, 0);   // another instance
    EXPECT_EQ(o.GetRangeDisplayCount(), 1);
    o.MatchRecipeRangeCount(&file, 3, 3);   // the count is already known
    EXPECT_EQ(o.GetRangeDisplayCount(), 1);
    o.MatchRecipeRangeCount(&file, 0, 3);
    // The known count 0 differs from the recipe's 3 ranges and the instance matches, so the list
    // grows from one entry to three.
    EXPECT_EQ(o.GetRangeDisplayCount(), 3);
    o.SetRangeDisplayCount(5);
    o.MatchRecipeRangeCount(&file, 0, 3);   // never shortened
    EXPECT_EQ(o.GetRangeDisplayCount(), 5);
}

TEST(KindDisplayOptions, NamedSwitches)
{
    CSlopeAnalysisDisplayOptions slope;
    slope.SetShowMeanSlope(0);
    EXPECT_EQ(slope.GetSwitch(CSlopeAnalysisDisplayOptions::kShowMeanSlope), 0);
    EXPECT_EQ(slope.GetShowTimeReachedNegative(), 1);
    CF0AnalysisDisplayOptions f0;
    EXPECT_EQ(f0.GetDecimalReductionShown(), 1);
    EXPECT_EQ(f0.GetC0ToF0RatioShown(), 1);
    f0.SetF0OnGraphShown(0);
    EXPECT_EQ(f0.GetSwitch(CF0AnalysisDisplayOptions::kDisplayF0OnGraph), 0);
    CRampUpAnalysisDisplayOptions ramp;
    ramp.SetShowNominalCure(0);
    EXPECT_EQ(ramp.GetShowNominalCure(), 0);
    EXPECT_EQ(ramp.GetShowRampRate(), 1);
}

}  // namespace kinds_b_display_options_test
