// The bake chart report's graph page: its header block grows with the
// run's notes and a named cure window, the logo takes its band only when it
// loads, the graph ends 47.5 % of the page above the body's bottom and the
// band below is cut into four boxes.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/page_metrics.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/reports/ui/printview/print_view.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <QImage>

namespace print_view_bake_chart_test {

using print_fixture::SPlannedJob;

struct BakeChartReportFixture : print_fixture::PrintFixture
{
    CBakeChartAnalysis bakeChart;

    void SetUpReport()
    {
        CResultsSet set;
        set.SetName("Bake chart");
        set.AddAnalysis(&bakeChart);
        run->AddResultsSet(set);
        CPrintOptions& print = options.GetPrintOptions();
        print.ReportType = REPORT_BAKE_CHART;
        print.JobReportType = REPORT_BAKE_CHART;
        print.ItemsToInclude = ITEM_BAKE_CHART_DATA;
    }

    void NameFirstCureWindow(const char* name)
    {
        auto* parameters = new CBakeChartAnalysisParameters;
        parameters->RemoveAllCureWindows();
        CCureWindow window;
        window.SetName(name);
        parameters->AddCureWindow(window);
        run->GetRecipe()->AddAnalysisParameters(parameters);
    }
};

TEST_F(BakeChartReportFixture, WithoutNotesWindowOrLogoTheHeaderIsHalfALineAndFourBoxesFillTheBand)
{
    SetUpReport();
    options.GetPrintOptions().CompanyLogo = PathIn("missing.png");   // does not load
    SPlannedJob planned(job);
    const CPrintView& view = planned.view;
    ASSERT_EQ(view.GetReportType(), REPORT_BAKE_CHART);
    const CRect& page = view.GetPageRect();
    const int lh = view.GetMetrics().lineHeight;
    const int band = PercentOfLength(page.Height(), 47.5);
    const CRect& graph = view.GetGraphRect();
    EXPECT_EQ(graph.top, page.top + lh / 2);
    EXPECT_EQ(graph.bottom, view.GetContentRect().bottom - band);
    EXPECT_EQ(graph.left, page.left);
    EXPECT_EQ(graph.right, page.right);
    EXPECT_TRUE(view.GetBakeChartLogoRect().IsRectEmpty());
    EXPECT_EQ(view.GetBakeChartGridTop(), lh / 2);
    // Top left, top right, bottom right, bottom left: equal quarters.
    const int middleY = graph.bottom + band / 2;
    const int middleX = page.left + page.Width() / 2;
    EXPECT_EQ(view.GetBakeChartBox(0), CRect(page.left, graph.bottom, middleX, middleY));
    EXPECT_EQ(view.GetBakeChartBox(1), CRect(middleX, graph.bottom, page.right, middleY));
    EXPECT_EQ(view.GetBakeChartBox(2), CRect(middleX, middleY, page.right, view.GetContentRect().bottom));
    EXPECT_EQ(view.GetBakeChartBox(3), CRect(page.left, middleY, middleX, view.GetContentRect().bottom));
}

TEST_F(BakeChartReportFixture, NotesANamedCureWindowAndALogoPushTheGraphDown)
{
    SetUpReport();
    run->SetNotes("Second oven load");
    NameFirstCureWindow("Epoxy cure");
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(QString::fromStdString(PathIn("logo.png"))));
    options.GetPrintOptions().CompanyLogo = PathIn("logo.png");
    {
        SPlannedJob planned(job);
        const CPrintView& view = planned.view;
        const int lh = view.GetMetrics().lineHeight;
        const CRect& page = view.GetPageRect();
        const CRect& logoRect = view.GetBakeChartLogoRect();
        EXPECT_EQ(logoRect.top, page.top + lh + lh / 2) << "notes: a line; the window's name: half a line more";
        EXPECT_EQ(logoRect.Height(), PercentOfLength(page.Height(), 7.0));
        EXPECT_EQ(view.GetGraphRect().top, logoRect.bottom);
        EXPECT_EQ(view.GetBakeChartGridTop(), lh);
    }
    const std::string path = PathIn("bake_chart.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = print_fixture::CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const char* expected : {"File:", "Sample Oven Run", "Notes:", "Second oven load", "Bake Chart: Epoxy cure"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // A path longer than 128 characters is not loaded.
    options.GetPrintOptions().CompanyLogo = std::string(130, 'a') + ".png";
    SPlannedJob longPath(job);
    EXPECT_TRUE(longPath.view.GetBakeChartLogoRect().IsRectEmpty());
}

} // namespace print_view_bake_chart_test
