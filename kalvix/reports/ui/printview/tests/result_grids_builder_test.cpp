// Which results sets and analyses of a run become printed grids, in which
// order, and the frame and marks the grids share.
#include "kalvix/reports/ui/printview/result_grids_builder.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/ui/report_grid.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/reports/printview/report_types.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <QImage>
#include <QPainter>

namespace result_grids_builder_test {

using print_fixture::PrintFixture;

class ResultGridsTest : public PrintFixture
{
protected:
    ResultGridsTest() : image(400, 300, QImage::Format_RGB32), painter(&image), dc(&painter)
    {
        font.CreateFont(12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
        context.dc = &dc;
        context.run = run.get();
        context.options = job.options;
        context.units = &units;
        context.textFont = context.textBoldFont = context.largeBoldFont = &font;
    }
    ~ResultGridsTest() override { dc.Detach(); }

    void AddSet(CAnalysis& analysis, int kind = 0, int category = 0)
    {
        CResultsSet set;
        set.SetKind(kind);
        set.SetCategory(category);
        set.AddAnalysis(&analysis);
        run->AddResultsSet(set);
    }
    // A builder that answers a small grid and counts its calls.
    ResultGridBuilder Counting(int& calls, bool newBand = false, int columns = 2)
    {
        return [&calls, newBand, columns](const SResultGridContext& c, int, int, int) {
            ++calls;
            SResultGrid entry;
            entry.grid = MakeResultGrid(c, 2, columns);
            entry.startsNewBand = newBand;
            return entry;
        };
    }

    QImage image;
    QPainter painter;
    CDC dc;
    CFont font;
    SResultGridContext context;
};

TEST_F(ResultGridsTest, SetsSwitchedOffAreLeftOutButCategorySixAlwaysCounts)
{
    int maxMinCalls = 0;
    CScopedResultGridBuilder counted(2, Counting(maxMinCalls));
    job.options->ResultsSetOptions = {CResultsSetOption{0, 0, 2, 0}};
    EXPECT_TRUE(BuildResultGrids(context, true).empty());
    EXPECT_EQ(maxMinCalls, 0);

    CMaximumMinimumAnalysis second;
    AddSet(second, 0, 6);
    job.options->ResultsSetOptions.push_back(CResultsSetOption{0, 6, 2, 0});
    EXPECT_EQ(BuildResultGrids(context, true).size(), 1u);
    EXPECT_EQ(maxMinCalls, 1);

    context.reportType = REPORT_GRAPH;
    EXPECT_TRUE(BuildResultGrids(context, true).empty()) << "a graph report has no result grids";
}

TEST_F(ResultGridsTest, EveryF0AnalysisAsksTheF0BuilderAndNewBandGridsGoLast)
{
    int f0Calls = 0;
    int humidityCalls = 0;
    int maxMinCalls = 0;
    CScopedResultGridBuilder f0(10, Counting(f0Calls, false, 3));
    CScopedResultGridBuilder humidity(19, Counting(humidityCalls, true, 4));
    CScopedResultGridBuilder maxMin(2, Counting(maxMinCalls, false, 5));
    CF0Analysis first;
    CF0Analysis second;
    CHumidityAnalysis wet;
    AddSet(first);
    AddSet(wet);
    AddSet(second);
    const std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    EXPECT_EQ(f0Calls, 2);
    ASSERT_EQ(grids.size(), 4u);
    std::vector<int> columns;
    for (const SResultGrid& g : grids)
        columns.push_back(g.grid->GetColumnCount());
    EXPECT_EQ(columns, std::vector<int>({6, 4, 4, 5})) << "max/min, F0, F0, then humidity";
    EXPECT_TRUE(grids.back().startsNewBand);
}

TEST_F(ResultGridsTest, MaximumMinimumGridHidesOnlyWhatIsSwitchedOff)
{
    auto* display = dynamic_cast<CMaximumMinimumAnalysisDisplayOptions*>(maxMin.GetDisplayOptions());
    ASSERT_NE(display, nullptr);
    display->SetShowDeltaT(0);
    const std::vector<SResultGrid> grids = BuildResultGrids(context, true);
    ASSERT_EQ(grids.size(), 1u);
    CReportGrid& grid = *grids[0].grid;
    EXPECT_EQ(grid.GetRowCount(), 6 + 3);
    EXPECT_EQ(grid.GetHeaderRowCount(), 3);
    EXPECT_TRUE(grid.IsColumnVisible(1)) << "the maximum stays";
    EXPECT_FALSE(grid.IsColumnVisible(5)) << "delta T goes";
    EXPECT_EQ(grid.GetCell(3, 0)->text, CString("#1"));
    EXPECT_EQ(grid.GetCell(0, 0)->text, CString("Probe"));
    EXPECT_EQ(grid.GetCell(1, 1)->text, CString("Maximum"));

    display->SetShowMaximum(0);
    display->SetShowTimeMaximumReached(0);
    display->SetShowMinimum(0);
    display->SetShowTimeMinimumReached(0);
    EXPECT_TRUE(BuildResultGrids(context, true).empty()) << "a grid with nothing but probe labels is dropped";
}

TEST_F(ResultGridsTest, ProbeLabels)
{
    run->GetProbeResult(0)->SetProbeType(7);
    run->GetProbeResult(1)->SetLabel(CString(std::string(60, 'x').c_str()));
    std::unique_ptr<CReportGrid> grid = MakeResultGrid(context, 3, 1);
    EXPECT_EQ(FillProbeLabels(*grid, 3, 0, *run, 3), 3);
    EXPECT_EQ(grid->GetCell(3, 0)->text, CString("Built-in sensor"));
    EXPECT_EQ(grid->GetCell(4, 0)->text.GetLength(), 50) << "long labels are cut";
    EXPECT_EQ(grid->GetCell(4, 0)->text.Left(4), CString("#2 x"));
    EXPECT_EQ(grid->GetCell(5, 0)->text, CString("#3"));
}

TEST_F(ResultGridsTest, MarksAndEqualRowHeights)
{
    std::unique_ptr<CReportGrid> a = MakeResultGrid(context, 3, 2);
    std::unique_ptr<CReportGrid> b = MakeResultGrid(context, 5, 1);
    a->SetResultMark(3, 1, 1);
    a->SetAlarmMark(3, 1, 0);
    EXPECT_TRUE(a->GetCell(3, 1)->styleFlags & REPORT_STYLE_HIGHLIGHT_B) << "clearing the alarm keeps the warning";
    a->SetResultMark(3, 1, 2);
    EXPECT_FALSE(a->GetCell(3, 1)->styleFlags & (REPORT_STYLE_HIGHLIGHT_A | REPORT_STYLE_HIGHLIGHT_B));
    a->SetResultMark(4, 1, 0);
    EXPECT_TRUE(a->GetCell(4, 1)->styleFlags & REPORT_STYLE_HIGHLIGHT_A);

    a->SetRowHeight(1, 40);
    b->SetRowHeight(4, 33);
    EqualiseGridRowHeights({a.get(), b.get(), nullptr});
    EXPECT_EQ(b->GetRowHeight(1), 40);
    for (int row = 3; row < a->GetRowCount(); ++row)
        EXPECT_EQ(a->GetRowHeight(row), b->GetRowHeight(4));
    EqualiseGridRowHeights({});
}

} // namespace result_grids_builder_test
