// The profile zones of a reflow recipe over its oven: their rows, their
// spans, the names as they fit, and the boundary lines' series.
#include "kalvix/foundation/string_table.h"
#include "kalvix/graph/ui/editors/g_reflow_oven_editor.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/profile_zone.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace g_reflow_oven_editor_test {

// Both first and last are indices into the oven's zone list, and both ends count. The entry sits
// at 0 and Z1 to Z4 at 1 to 4, so {"Preheat", 1, 2} covers Z1 and Z2.
struct SProfileSpec
{
    const char* name;
    int first;
    int last;
};

// An oven of entry, four zones of 1000 mm and exit, with a reflow recipe
// holding the profile zones given.
std::unique_ptr<CProcessFile> ReflowProcess(std::initializer_list<SProfileSpec> profiles)
{
    auto file = std::make_unique<CProcessFile>();
    auto* oven = new COven;
    CZone entry;
    entry.SetInsideOven(0);
    oven->AddZone(entry);
    for (int i = 0; i < 4; ++i) {
        CZone zone;
        zone.SetName(CString(("Z" + std::to_string(i + 1)).c_str()));
        zone.SetLength(CMillimeters(1000, kLengthMillimeters));
        oven->AddZone(zone);
    }
    oven->AddZone(entry);
    // Runs after the last AddZone so that the start positions take in the whole list; the first
    // test compares the editor's spans with them.
    oven->RecalculateZonePositions();
    auto* recipe = new CReflowRecipe;
    for (const SProfileSpec& spec : profiles) {
        // This zone lives for one pass of the loop only, so the recipe must have taken what it
        // needs by the time AddProfileZone returns.
        const CProfileZone zone(spec.name, spec.first, spec.last, 0);
        recipe->AddProfileZone(&zone);
    }
    file->SetOven(oven, 1);
    file->SetRecipe(recipe, 1);
    file->SetProduct(new CProduct);
    return file;
}

// Member order matters: the editor is given a raw pointer to the process, which is declared first
// and so destroyed last. The editor is destroyed before the graph, hence the detach in the
// destructor, while both still exist.
struct CReflowEditorChart
{
    std::unique_ptr<CProcessFile> process;
    CGraph graph;
    CGReflowOvenEditor editor;

    explicit CReflowEditorChart(std::initializer_list<SProfileSpec> profiles) : process(ReflowProcess(profiles))
    {
        graph.resize(600, 300);
        editor.SetXAxisMode(1, 0);
        graph.AttachPlugin(&editor);
        editor.SetProcessFile(process.get());
        // Paints once, because GetDrawnSpans reports what the last painting laid out; a test that
        // resizes the graph or changes its axis has to paint again before reading it.
        graph.GetPicture();
    }
    ~CReflowEditorChart() { graph.DetachPlugin(&editor); }
    CTSeries Lines()
    {
        CTSeries series;
        editor.PiGetSeries(CGReflowOvenEditor::kProfileZoneLinesName, series);
        return series;
    }
};

class ReflowOvenEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // The string table is shared by the whole process, so the text is saved here and put back
        // in TearDown. A fixed "..." lets the tests compare the end of a shortened name.
        m_ellipsis = CStringTable::Instance().Get(34005);
        CStringTable::Instance().Set(34005, "...");
    }
    void TearDown() override { CStringTable::Instance().Set(34005, m_ellipsis); }

private:
    std::string m_ellipsis;
};

TEST_F(ReflowOvenEditorTest, OverlappingProfileZonesTakeTwoRowsAndAThirdNone)
{
    // Preheat takes row 0. Soak shares zone 2 with it and moves to row 1. Whole overlaps both, and
    // with no third row to go to it gets -1.
    CReflowEditorChart chart({{"Preheat", 1, 2}, {"Soak", 2, 3}, {"Whole", 1, 4}});
    ASSERT_EQ(chart.editor.GetProfileZoneCount(), 3);
    EXPECT_EQ(chart.editor.GetProfileZoneLevel(0), 0);
    EXPECT_EQ(chart.editor.GetProfileZoneLevel(1), 1);
    EXPECT_EQ(chart.editor.GetProfileZoneLevel(2), -1);
    // Spans in mm from the first zone's start over the zones' lengths.
    EXPECT_DOUBLE_EQ(chart.editor.GetProfileZoneStarts()[1], chart.process->GetOven()->GetZone(2)->GetStartPosition().GetMillimeters());
    EXPECT_DOUBLE_EQ(chart.editor.GetProfileZoneEnds()[1] - chart.editor.GetProfileZoneStarts()[1], 2000.0);
    // Two boundary points per profile zone.
    EXPECT_EQ(chart.Lines().GetCount(), 6);
}

TEST_F(ReflowOvenEditorTest, NamesAreShortenedToTheirSpanOrLeftOutWithTheirArrows)
{
    CReflowEditorChart chart({{"Preheat", 1, 3}, {"A name that is far too wide for one zone", 4, 4}, {"W", 4, 4}});
    const auto& drawn = chart.editor.GetDrawnSpans();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(drawn[0].framed);
    EXPECT_EQ(drawn[0].name, "Preheat");
    // Shortened with the ellipsis to fit the span less 8 pixels.
    EXPECT_TRUE(drawn[1].visible);
    EXPECT_LT(drawn[1].name.size(), std::string("A name that is far too wide for one zone").size());
    EXPECT_EQ(drawn[1].name.substr(drawn[1].name.size() - 3), "...");
    EXPECT_TRUE(drawn[2].framed);

    // A chart too narrow for even the shortest form draws no name, arrows
    // or frame for it.
    chart.graph.resize(60, 300);
    chart.graph.GetPicture();
    const auto& narrow = chart.editor.GetDrawnSpans();
    ASSERT_EQ(narrow.size(), 3u);
    // The two flags differ: visible tells that the span lies in the axis range, framed that there
    // was room for the name.
    EXPECT_TRUE(narrow[1].visible);
    EXPECT_FALSE(narrow[1].framed);
}

TEST_F(ReflowOvenEditorTest, ASpanOutsideTheVisibleRangeIsSkipped)
{
    CReflowEditorChart chart({{"Early", 1, 1}, {"Late", 4, 4}});
    const double lateStart = chart.editor.GetProfileZoneStarts()[1];
    // Late starts three zones after Early, so an axis ending 500 mm before it leaves it wholly
    // outside while Early stays in view. The skipped span keeps its entry, so indices still match
    // the profile zones.
    chart.graph.GetAxis(atBottom).SetMinMax(0, lateStart - 500);
    chart.graph.Repaint();
    chart.graph.GetPicture();
    const auto& drawn = chart.editor.GetDrawnSpans();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(drawn[0].visible);
    EXPECT_FALSE(drawn[1].visible);
}

TEST_F(ReflowOvenEditorTest, DisablingOrHidingDeactivatesTheBoundaryLines)
{
    CReflowEditorChart chart({{"Preheat", 1, 2}});
    EXPECT_TRUE(chart.Lines().GetActive());
    chart.editor.SetEnabled(FALSE);
    EXPECT_FALSE(chart.Lines().GetActive());
    // Switched on again so that the last check shows hiding alone turning the lines off.
    chart.editor.SetEnabled(TRUE);
    EXPECT_TRUE(chart.Lines().GetActive());
    chart.editor.SetVisible(FALSE);
    EXPECT_FALSE(chart.Lines().GetActive());
}

TEST_F(ReflowOvenEditorTest, ARecipeWithoutProfileZonesAddsNoLines)
{
    CReflowEditorChart chart({});
    EXPECT_EQ(chart.editor.GetProfileZoneCount(), 0);
    EXPECT_EQ(chart.Lines().GetCount(), 0);
    long left, top, right, bottom;
    chart.graph.GetPanelMargin(left, top, right, bottom);
    EXPECT_EQ(left, 8);
    EXPECT_EQ(top, 10);
    EXPECT_EQ(right, 8);
    EXPECT_EQ(bottom, 8);
}

} // namespace g_reflow_oven_editor_test
