// The F0 report's parameter blocks: which lethality set and which alarm
// limits they list, the F0 and cook value wording, and when there is none.
#include "kalvix/reports/ui/printview/grids/f0_parameter_grid.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/reports/ui/printview/tests/limits_fixture.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include <QImage>
#include <QPainter>

namespace f0_parameter_grid_test {

using limits_fixture::AddF0Parameters;
using print_fixture::CommandOutput;
using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

// Checks the lethality parameter blocks first as single grids and then in the planned and printed
// F0 report. AddF0Run supplies the two things a block depends on, an analysis in the run's results
// and matching parameters in its recipe, and each test adds its own limits afterwards. Build calls
// the grid builder directly, while the page tests set up the job and options, plan them and
// compare block positions, then print and search the PDF text page by page. Texts fetched by id
// from the string table let cells be compared without repeating their wording.
CString F0GridText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

struct F0ParameterGridFixture : PrintFixture
{
    QImage page{200, 200, QImage::Format_RGB32};
    QPainter painter{&page};
    CDC dc{&painter};
    CF0Analysis f0Analysis;
    CF0Analysis cookAnalysis;
    // Null until AddF0Run has run, and set anew by each call, so it refers to the parameters of
    // the latest run.
    CF0AnalysisParameters* f0 = nullptr;

    // An F0 results set (with the cook value when asked) and recipe
    // parameters with three sets; the alarm rules are each test's own.
    void AddF0Run(bool cook)
    {
        CResultsSet set;
        set.SetName("Lethality");
        set.AddAnalysis(&f0Analysis);
        if (cook) {
            // The type is what makes this a cook value analysis, so it is set before the analysis
            // joins the set.
            cookAnalysis.SetType(CF0AnalysisParameters::kCookValueTypeCode);
            set.AddAnalysis(&cookAnalysis);
        }
        // The analyses go in without calculated values. That is enough for the parameter blocks;
        // tests that print F0 results call CalculateRun afterwards.
        run->AddResultsSet(set);
        f0 = AddF0Parameters(*run->GetRecipe(), 3);
        // Set 1 gets a name and a temperature of its own, so a block that listed another set would
        // show different texts.
        f0->SetLethalityName(1, "Second");
        f0->SetReferenceTemperature(1, CDegreesC(115.0, kUnitCelsius));
        // Starts without limits, so the rows after the fixed ones are exactly those the test adds.
        f0->DeleteAlarmParameters();
    }

    // Type 10 asks for the F0 block and 24 for the cook value block; other types give no grid. The
    // source only has to live for the call here, and a null result is a valid answer that the
    // tests check for.
    std::unique_ptr<CReportGrid> Build(int type, int lethalitySet)
    {
        SF0ParameterGridSource source;
        source.run = run.get();
        source.units = &units;
        source.globalOptions = &options;
        source.lethalitySet = lethalitySet;
        return BuildF0ParameterGrid(&dc, source, type);
    }

    // One text per row, title row included, so a whole column can be compared at once and a
    // missing or extra row fails as well.
    static std::vector<std::string> Column(CReportGrid& grid, int column)
    {
        std::vector<std::string> texts;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            texts.emplace_back(static_cast<const char*>(grid.GetCell(r, column)->text));
        return texts;
    }
};

TEST_F(F0ParameterGridFixture, NoBlockWithoutTheResultOrTheRecipeParameters)
{
    EXPECT_EQ(Build(10, 0), nullptr) << "no F0 result";
    AddF0Run(false);
    EXPECT_EQ(Build(24, 0), nullptr) << "no cook value result";
    EXPECT_EQ(Build(3, 0), nullptr) << "not a lethality kind";
    EXPECT_NE(Build(10, 0), nullptr);
    // The F0 result is still in the run, so the missing block is due to the recipe alone. f0 must
    // not be used from here on, as the recipe has dropped the parameters it refers to.
    run->GetRecipe()->RemoveAllAnalysisParameters();
    EXPECT_EQ(Build(10, 0), nullptr) << "no F0 parameters in the recipe";
}

TEST_F(F0ParameterGridFixture, ListsTheShownSetAndTheLimitsThatApplyToIt)
{
    AddF0Run(false);
    // Per-set limits: set 1's own, every set's, a disabled one and set 0's.
    f0->SetAlarmsPerSet(1);
    // 210000 ms, which the block prints as 3.50 minutes. The last two arguments of a limit are its
    // enabled flag and the set it belongs to, with -1 for all sets.
    f0->AddAlarmParameters(new CAlarmParametersTime(2, CMilliseconds(3 * 60000 + 30000), 1, 1));
    f0->AddAlarmParameters(new CAlarmParametersTime(2, CMilliseconds(60000), 1, -1));
    f0->AddAlarmParameters(new CAlarmParametersTime(2, CMilliseconds(120000), 0, 1));
    f0->AddAlarmParameters(new CAlarmParametersTime(2, CMilliseconds(600000), 1, 0));
    // This limit and the last one below are enabled and belong to set 1, but their kinds, 1 and 4,
    // are not minimums and get no row. 15 minutes or 99.0 in the list would give them away.
    f0->AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(900000), 1, 1));
    f0->AddAlarmParameters(new CAlarmParametersDouble(8, 12.0, 1, 1));
    f0->AddAlarmParameters(new CAlarmParametersDouble(4, 99.0, 1, 1));

    auto grid = Build(10, 1);
    ASSERT_NE(grid, nullptr);
    const std::string minutes = units.GetTimeUnitName(true, 2, true);
    const std::string unit = units.GetTemperatureUnitText();
    // Five fixed rows, then the limits in the order they were added.
    const std::vector<std::string> labels = {
        "F0 parameters", "Lethality set", "Reference temperature", "z value", "D value",
        "Minimum F0",    "Minimum F0",    "Minimum decimal reductions"};
    EXPECT_EQ(Column(*grid, 0), labels);
    // Row 0 is one merged cell holding the title.
    const std::vector<std::string> values = {
        "",
        "Second",
        units.FormatDegreesC(CDegreesC(115.0, kUnitCelsius)) + " " + unit,
        units.FormatTemperatureDifference(10.0) + " " + unit,
        units.FormatTime(CMilliseconds(60000)) + " " + units.GetTimeUnitText(),
        units.FormatValue(3.5, 2) + " " + minutes,
        units.FormatValue(1.0, 2) + " " + minutes,
        units.FormatValue(12.0, 2)};
    EXPECT_EQ(Column(*grid, 1), values);

    // One set for every probe: the limits belong to the chosen set only.
    f0->SetAlarmsPerSet(0);
    f0->SetSelectedSet(2);
    // Set 1 owns limits of its own, yet with one set for all probes it is not the set in use, so
    // only the five fixed rows remain.
    EXPECT_EQ(Build(10, 1)->GetRowCount(), 5) << "another set than the chosen one lists no limits";
    // The four are 3.5 minutes, 1 minute, the 10 minutes that name set 0 and the 12 reductions.
    // The disabled 2 minutes stay out in this mode too.
    EXPECT_EQ(Build(10, 2)->GetRowCount(), 5 + 4) << "every enabled minimum, whatever set it names";
}

TEST_F(F0ParameterGridFixture, PuWordingAndTheCookValueBlock)
{
    AddF0Run(true);
    f0->AddAlarmParameters(new CAlarmParametersTime(2, CMilliseconds(60000), 1, -1));
    // A second parameter object in the same recipe, told apart from the F0 one by its type code,
    // with its own sets and limits.
    auto* cook = AddF0Parameters(*run->GetRecipe(), 2, CF0AnalysisParameters::kCookValueTypeCode);
    cook->SetLethalityName(0, "Cook");
    cook->DeleteAlarmParameters();
    cook->AddAlarmParameters(new CAlarmParametersTime(2, CMilliseconds(1200000), 1, -1));
    // The F0 block would list this kind of limit; the cook value block has no row for it, which
    // the list of labels below confirms.
    cook->AddAlarmParameters(new CAlarmParametersDouble(8, 3.0, 1, -1));

    options.SetShowPuForFo(1);
    auto grid = Build(10, 0);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCell(0, 0)->text, F0GridText(569));
    // Row 5 is the first limit, right after the five fixed rows.
    EXPECT_EQ(grid->GetCell(5, 0)->text, F0GridText(572));

    // The cook value: its first set, no D value row, times only.
    auto cookGrid = Build(24, 2);
    ASSERT_NE(cookGrid, nullptr);
    const std::vector<std::string> labels = {"Cook value parameters", "Lethality set", "Reference temperature",
                                             "z value", "Minimum cook value"};
    EXPECT_EQ(Column(*cookGrid, 0), labels);
    EXPECT_EQ(cookGrid->GetCell(1, 1)->text, CString("Cook"));
    // 1200000 ms are 20 minutes. The limit is in row 4, one row higher than in the F0 block,
    // because there is no D value row.
    EXPECT_EQ(cookGrid->GetCell(4, 1)->text,
              CString((units.FormatValue(20.0, 2) + " " + units.GetTimeUnitName(true, 2, true)).c_str()));
}

TEST_F(F0ParameterGridFixture, TheF0ReportPrintsTheBlocksBelowTheRunDetailsOrAtTheTopOfPageTwo)
{
    AddF0Run(true);
    f0->SetSelectedSet(1);
    CF0AnalysisParameters* cook = AddF0Parameters(*run->GetRecipe(), 1, CF0AnalysisParameters::kCookValueTypeCode);
    cook->SetLethalityName(0, "Cook");
    // Minimum times of 1, 2, ... minutes: a row of the block each.
    const auto addTimeLimits = [](CF0AnalysisParameters* parameters, int count) {
        for (int i = 0; i < count; ++i)
            parameters->AddAlarmParameters(new CAlarmParametersTime(2, CMilliseconds(60000 * (i + 1)), 1, -1));
    };
    // The report type the job falls back to after printing, too.
    options.GetPrintOptions().ReportType = REPORT_F0;
    options.GetPrintOptions().JobReportType = REPORT_F0;
    options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS;
    // Run details short enough for both blocks below them on page 1.
    job.installation.processDetailsShown = false;
    {
        SPlannedJob planned(job);
        const CPrintView& view = planned.view;
        ASSERT_NE(view.GetF0ParameterGrid(0), nullptr);
        ASSERT_NE(view.GetF0ParameterGrid(1), nullptr);
        const CRect first = view.GetF0ParameterRect(0);
        const CRect second = view.GetF0ParameterRect(1);
        EXPECT_EQ(view.GetF0ParameterPage(0), 1);
        EXPECT_EQ(view.GetF0ParameterPage(1), 1);
        EXPECT_EQ(first.left, view.GetPageRect().left);
        // The block reaches from the page's left edge to the right edge of the run details, so
        // both line up on the right.
        EXPECT_EQ(first.Width(), view.GetRunDetailsRect().right - view.GetPageRect().left);
        EXPECT_GE(first.top, view.GetRunDetailsRect().top);
        EXPECT_EQ(second.top, first.bottom) << "the cook value block follows below";
        EXPECT_LE(second.bottom, view.GetContentRect().bottom);
        // The lethality sets follow the results, every set listed.
        ASSERT_NE(view.GetLethalityGrid(), nullptr);
        int lastTablePage = 0;
        // Entry p belongs to page p + 1, and a negative start row marks a page without a part of
        // the table. The last page with rows must also be the report's last, so no empty page
        // follows.
        for (std::size_t p = 0; p < view.GetLethalityPages().size(); ++p)
            if (view.GetLethalityPages()[p].startRow >= 0)
                lastTablePage = static_cast<int>(p) + 1;
        EXPECT_GE(lastTablePage, 1);
        EXPECT_EQ(view.GetPageCount(), lastTablePage);
    }
    const std::string onePage = PathIn("f0_one_page.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, onePage), 1) << (messages.empty() ? "" : messages.front());
    // The layout option keeps the words of a line together as they stand on the page, which the
    // search for longer phrases relies on.
    const std::string text = CommandOutput("pdftotext -layout '" + onePage + "' - 2>/dev/null");
    for (const char* expected : {"F0 parameters", "Second", "Cook value parameters", "Cook", "Lethality parameters",
                                 "Second (used in this report)"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    // Limits enough to pass the page's bottom: the F0 block, and the cook
    // value block after it, open page 2.
    addTimeLimits(f0, 30);
    {
        SPlannedJob planned(job);
        const CPrintView& view = planned.view;
        EXPECT_EQ(view.GetF0ParameterPage(0), 2);
        EXPECT_EQ(view.GetF0ParameterPage(1), 2);
        const CRect first = view.GetF0ParameterRect(0);
        // On page 2 there are no run details to align with, so the block is placed from the
        // content area, one gap in from the left and half a line plus a gap down from the top.
        EXPECT_EQ(first.left, view.GetContentRect().left + view.GetMetrics().gap);
        EXPECT_EQ(first.top,
                  view.GetContentRect().top + view.GetMetrics().lineHeight / 2 + view.GetMetrics().gap);
        EXPECT_EQ(view.GetF0ParameterRect(1).top, first.bottom);
        EXPECT_GE(view.GetPageCount(), 2);
        EXPECT_EQ(view.GetF0ParameterGrid(0)->GetCell(34, 0)->textFormat, 10) << "the block's closing row";
    }
    const std::string twoPages = PathIn("f0_two_pages.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, twoPages), 2);
    const std::string page1 = CommandOutput("pdftotext -f 1 -l 1 '" + twoPages + "' - 2>/dev/null");
    const std::string page2 = CommandOutput("pdftotext -f 2 -l 2 '" + twoPages + "' - 2>/dev/null");
    // Page 1 names the parameters in its header only.
    const std::size_t header = page1.find("F0 parameters");
    // The first hit must exist, since the search for a second one starts from its position. A
    // second hit would mean that the block itself had been printed on page 1.
    ASSERT_NE(header, std::string::npos);
    EXPECT_EQ(page1.find("F0 parameters", header + 1), std::string::npos);
    EXPECT_EQ(page1.find("Cook value parameters"), std::string::npos);
    EXPECT_NE(page2.find("F0 parameters"), std::string::npos);
    EXPECT_NE(page2.find("Cook value parameters"), std::string::npos);
    // A cook value block too long for what page 2 has left opens page 3,
    // and the result grids there start below it.
    {
        // The cook value block grows to 44 rows while the F0 block keeps its 35 and its place on
        // page 2, so it is the second block alone that moves on.
        addTimeLimits(cook, 40);
        SPlannedJob planned(job);
        const CPrintView& view = planned.view;
        EXPECT_EQ(view.GetF0ParameterPage(0), 2);
        ASSERT_EQ(view.GetF0ParameterPage(1), 3);
        EXPECT_GE(view.GetPageCount(), 3);
        const int gap = view.GetMetrics().gap;
        // Each page's result area starts one gap below the block on that page, so grids and blocks
        // cannot overlap.
        EXPECT_EQ(view.GetPagination().GetGridArea(2).top, view.GetF0ParameterRect(0).bottom + gap);
        EXPECT_EQ(view.GetPagination().GetGridArea(3).top, view.GetF0ParameterRect(1).bottom + gap);
    }
    const std::string threePages = PathIn("f0_three_pages.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, threePages), 3);
    const std::string page3 = CommandOutput("pdftotext -f 3 -l 3 '" + threePages + "' - 2>/dev/null");
    EXPECT_NE(page3.find("Cook value parameters"), std::string::npos) << page3;
}

TEST_F(F0ParameterGridFixture, TheF0GridAtTheFootOfTheDetailsBlockWhenItFitsElseFromPageTwo)
{
    struct SCase
    {
        int probes;
        bool fits;
    };
    for (const SCase c : {SCase{6, true}, SCase{40, false}}) {
        // The old run is destroyed by this assignment, so job.run has to follow before anything is
        // planned, and AddF0Run must be called again for the new run.
        run = MakeSampleRun(
            c.probes, 600, [](int p, int i) { return SampleOvenReading(p, i, 600); }, true);
        job.run = run.get();
        AddF0Run(false);
        // The analyses have to be in the run before this point: the results are reset first and
        // then calculated, which gives the F0 grid its values.
        run->ResetResultsSets(false, false, 99);
        run->CalculateRun(true, false, 99);
        options.GetPrintOptions().ReportType = REPORT_F0;
        options.GetPrintOptions().JobReportType = REPORT_F0;
        options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS;
        SPlannedJob planned(job);
        const CPrintView& view = planned.view;
        ASSERT_EQ(view.GetResultGridCount(), 1) << "the run's F0 grid";
        CReportGrid* grid = view.GetResultGrid(0);
        EXPECT_EQ(view.GetF0FitsOnFirstPage(), c.fits) << c.probes;
        // A grid that fits below the details does without its title row; one that starts a page of
        // its own shows it.
        EXPECT_EQ(grid->IsRowVisible(0) != 0, !c.fits) << "the title row only above a grid of its own page";
        // Printed on portrait paper: the grid on the page its own plan
        // gives it, and always drawn.
        const std::string path = PathIn("f0_results.pdf");
        const int pages = CPrintManager::PrintToPdf(job, path);
        ASSERT_GE(pages, 1);
        const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
        // The name of the last probe, 6 or 40, stands at the far end of the grid, so finding it
        // shows that the grid was drawn to its end.
        EXPECT_NE(text.find(c.fits ? "#6" : "#40"), std::string::npos) << text;
        if (!c.fits) {
            EXPECT_GE(pages, 2);
            const std::string first = CommandOutput("pdftotext -f 1 -l 1 '" + path + "' - 2>/dev/null");
            EXPECT_EQ(first.find("#40"), std::string::npos) << "the wide grid leaves page 1 to the details";
        }
    }

    // The grid holds the lethality set the F0 page shows, under its number.
    job.f0LethalitySet = 1;
    SPlannedJob planned(job);
    CReportGrid* grid = planned.view.GetResultGrid(0);
    ASSERT_NE(grid, nullptr);
    std::string sets;
    // Joins the headings of row 1 from column 1 on, so the checks do not depend on which column
    // carries the set's name.
    for (int c = 1; c < grid->GetColumnCount(); ++c)
        sets += static_cast<const char*>(grid->GetCell(1, c)->text);
    EXPECT_NE(sets.find("#2. Second"), std::string::npos) << sets;
    EXPECT_EQ(sets.find("#1."), std::string::npos) << sets;
    EXPECT_EQ(sets.find("#3."), std::string::npos) << sets;
}

// The F0 report's pages are headed by its title and file; page 1 also by
// the run's company and site and the lethality set it prints.
TEST_F(F0ParameterGridFixture, TheF0HeaderNamesTheRunAndOnPageOneTheSetItPrints)
{
    // Forty probes make the results grid too wide for page 1, which gives the report the second
    // page whose header is compared with the first.
    run = MakeSampleRun(
        40, 600, [](int p, int i) { return SampleOvenReading(p, i, 600); }, true);
    job.run = run.get();
    run->SetFilename("/runs/Retort 2.vek");
    run->m_strCompany = "Canning works";
    run->m_strSite = "Hall 3";
    AddF0Run(false);
    run->ResetResultsSets(false, false, 99);
    run->CalculateRun(true, false, 99);
    CPrintOptions& print = options.GetPrintOptions();
    print.ReportType = REPORT_F0;
    print.JobReportType = REPORT_F0;
    print.ItemsToInclude = ITEM_RUN_DETAILS;
    print.ReportTitle = "Sterilisation record";
    // Chooses the set named Second in AddF0Run, the name expected in the header of page 1.
    job.f0LethalitySet = 1;
    const std::string path = PathIn("f0_header.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 2) << "the wide grid takes page 2";
    const std::string first = CommandOutput("pdftotext -f 1 -l 1 '" + path + "' - 2>/dev/null");
    const std::string second = CommandOutput("pdftotext -f 2 -l 2 '" + path + "' - 2>/dev/null");
    // Read from the string table, so the expected header follows its wording.
    const std::string parameters = LoadStringText(2644);
    for (const std::string& expected :
         {std::string("Sterilisation record"), std::string("Retort 2.vek"), std::string("Canning works"),
          std::string("Hall 3"), parameters + " - Second"})
        EXPECT_NE(first.find(expected), std::string::npos) << expected << "\n" << first;
    EXPECT_NE(second.find("Retort 2.vek"), std::string::npos) << second;
    EXPECT_EQ(second.find("Canning works"), std::string::npos) << "the run's texts head page 1 only";
    // Searched together with the dash, so the words alone may stand on page 2; only the name of a
    // set after them would be wrong there.
    EXPECT_EQ(second.find(parameters + " - "), std::string::npos);
    // The graph starts below the header's last row.
    SPlannedJob planned(job);
    const int line = planned.view.GetMetrics().lineHeight;
    // The header reaches at least one and a half lines down from the top of the page, and a graph
    // starting higher would run into it.
    EXPECT_GE(planned.view.GetGraphRect().top, planned.view.GetPageRect().top + line + line / 2);
}

} // namespace f0_parameter_grid_test
