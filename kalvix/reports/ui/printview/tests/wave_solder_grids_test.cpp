// The printed grids of a wave-solder run: which oven gets which layout, the
// leading probes beside the board probes, and the probe labels.
#include "kalvix/reports/ui/printview/result_grids_builder.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/wave_solder_analysis_results.h"
#include "kalvix/controls/ui/report_grid.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/reports/printview/report_types.h"

#include "kalvix/reports/ui/printview/tests/print_fixture.h"

namespace wave_solder_grids_test {

class WaveSolderGridsTest : public print_fixture::PrintFixture
{
protected:
    WaveSolderGridsTest() : image(400, 300, QImage::Format_RGB32), painter(&image), dc(&painter)
    {
        font.CreateFont(12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
        run = MakeSampleRun(
            10, 120, [](int p, int i) { return 20.0 + i + p; }, true);
        run->SetRunType(2);
        run->GetRecipe()->AddAnalysisParameters(new CWaveSolderAnalysisParameters);
        wave.SetDisplayOptions(new CWaveSolderAnalysisDisplayOptions);
        CResultsSet set;
        set.AddAnalysis(&wave);
        run->AddResultsSet(set);
        run->GetResultsSet(0)->GetAnalysis(0)->CreateResults();
        context.dc = &dc;
        context.run = run.get();
        context.options = job.options;
        context.globalOptions = &options;
        context.units = &units;
        context.reportType = REPORT_STANDARD;
        context.textFont = context.textBoldFont = context.largeBoldFont = &font;
    }
    ~WaveSolderGridsTest() override { dc.Detach(); }

    SResultGrid Build() { return BuildWaveSolderGrid(context, 0, 0, 23); }

    CWaveSolderAnalysis wave;
    QImage image;
    QPainter painter;
    CDC dc;
    CFont font;
    SResultGridContext context;
};

TEST_F(WaveSolderGridsTest, OnlyWaveMachinesGetAGrid)
{
    struct SCase
    {
        int ovenCode;
        int columns;   // 0: no grid
    };
    for (const SCase c : {SCase{3, 17}, SCase{5, 12}, SCase{0, 0}, SCase{4, 0}}) {
        SCOPED_TRACE(c.ovenCode);
        run->GetOven()->SetOvenTypeCode(c.ovenCode);
        SResultGrid entry = Build();
        if (c.columns == 0) {
            EXPECT_EQ(entry.grid, nullptr);
            continue;
        }
        ASSERT_NE(entry.grid, nullptr);
        EXPECT_EQ(entry.grid->GetColumnCount(), c.columns);
    }
    run->GetOven()->SetOvenTypeCode(3);
    run->SetRunType(0);
    EXPECT_EQ(Build().grid, nullptr) << "a run that is no wave-solder run";
}

TEST_F(WaveSolderGridsTest, LeadingProbesBesideTheBoardProbes)
{
    run->GetOven()->SetOvenTypeCode(3);
    run->GetProbeResult(9)->SetLabel("Connector J12 under wave");   // 25 characters
    SResultGrid entry = Build();
    ASSERT_NE(entry.grid, nullptr);
    CReportGrid& grid = *entry.grid;
    ASSERT_EQ(grid.GetRowCount(), 3 + 7) << "3 leading probes beside 7 board probes";
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(grid.GetCell(3 + k, 0)->text.Find(CString("#") + std::to_string(k + 1).c_str()), 0);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(grid.GetCell(3 + k, 7)->text.Find(CString("#") + std::to_string(k + 4).c_str()), 0);
    EXPECT_NE(grid.GetCell(3, 7)->text.Find(CString(LoadStringText(33584).c_str())), -1) << "the lead probe";
    EXPECT_NE(grid.GetCell(5, 7)->text.Find(CString(LoadStringText(33586).c_str())), -1) << "the trail probe";
    const CString last = grid.GetCell(9, 7)->text;
    EXPECT_NE(last.Find(CString("Connector J12 under ") + LoadStringText(24459).c_str()), -1) << last;
    EXPECT_EQ(last.Find("wave"), -1);
    EXPECT_EQ(grid.GetCell(3, 8)->text, CString(units.GetInvalidValueText().c_str())) << "no results yet";
    EXPECT_FALSE(grid.IsColumnVisible(11)) << "no second wave";
    EXPECT_FALSE(grid.IsColumnVisible(15));
}

TEST_F(WaveSolderGridsTest, ReportPaginatesTheGridByItsOwnLabelColumns)
{
    struct SCase
    {
        int ovenCode;
        int builtInSensor;   // a probe of type 7 (-1: none)
        bool split;
        bool marked;
    };
    for (const SCase c : {SCase{3, -1, true, false}, SCase{5, -1, false, false}, SCase{5, 9, false, true}}) {
        SCOPED_TRACE(c.ovenCode);
        run->GetOven()->SetOvenTypeCode(c.ovenCode);
        if (c.builtInSensor >= 0)
            run->GetProbeResult(c.builtInSensor)->SetProbeType(7);
        options.GetPrintOptions().JobReportType = REPORT_STANDARD;
        options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS;
        job.run = run.get();
        print_fixture::SPlannedJob planned(job);
        const CResultsPagination::SLayout& layout = planned.view.GetPagination().Layout();
        int wave = -1;
        for (int i = 0; i < planned.view.GetResultGridCount(); ++i)
            if (planned.view.GetResultGrid(i)->GetColumnCount() == (c.split ? 17 : 12))
                wave = i;
        ASSERT_GE(wave, 0);
        EXPECT_EQ(layout.waveSolderGrid, c.split ? wave : -1);
        EXPECT_EQ(layout.contactGrid, c.split ? -1 : wave);
        EXPECT_EQ(layout.contactGridMarked, c.marked);
    }
}

} // namespace wave_solder_grids_test
