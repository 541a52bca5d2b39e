// The limit tables of a run report: the pass/fail limits a logger grades a
// run by (the cure-schedule and time-at-temperature tables built alone,
// where their block goes on the page, the block printed after the result
// grids) and the lethality parameter table.
#include "kalvix/reports/ui/printview/grids/alarm_limits_table.h"

#include <algorithm>
#include <string>
#include <vector>
#include "kalvix/reports/ui/printview/grids/lethality_parameters_table.h"
#include "kalvix/reports/ui/printview/grids/pass_fail_limits_grids.h"
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/wave_solder_alarm_grid.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/printview/report_types.h"

#include "kalvix/reports/ui/printview/tests/limits_fixture.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"

namespace print_view_limits_test {

using limits_fixture::AddF0Parameters;
using limits_fixture::MakeLimits;

using print_fixture::CommandOutput;
using print_fixture::PrintFixture;
using print_fixture::SPlannedJob;

// Gives a string table entry as a CString, so it can be compared directly with the text of a grid
// cell.
CString LimitsText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// Lets the table builders run alone, without a job or a page plan: they get a device context, a
// formatter, fonts and the limits, and return a grid.
struct LimitsGridsTest : ::testing::Test
{
    LimitsGridsTest() { kalvix::ui::test::App(); }
    // The order of these three members matters. The painter opens on the page and the device
    // context wraps the painter, and as members are destroyed in reverse, each goes before the one
    // it uses.
    QImage page{200, 200, QImage::Format_RGB32};
    QPainter painter{&page};
    CDC dc{&painter};
    // The expected texts are looked up by number through LimitsText, so the English table has to
    // stay in place for the whole test.
    CScopedStringTable texts{print_fixture::EnglishTexts()};
    CUnitsFormatter units;
    SPassFailLimitsFonts fonts;
};

// Builds the table without schedules and with two. The first argument of MakeLimits is the number
// of schedules, the second the number of temperature levels.
TEST_F(LimitsGridsTest, CureScheduleRowsValuesAndSeparators)
{
    for (int schedules : {0, 2}) {
        SCOPED_TRACE(schedules);
        auto limits = MakeLimits(schedules, 1);
        auto grid = BuildCureScheduleGrid(&dc, limits.get(), &units, fonts);
        ASSERT_NE(grid, nullptr);
        // Four rows stand above the schedules, so two schedules give 6 rows. None gives 5 and not
        // 4, because one row is kept for the text shown in their place.
        EXPECT_EQ(grid->GetRowCount(), schedules == 0 ? 5 : schedules + 4);
        EXPECT_EQ(grid->GetColumnCount(), 13);
        EXPECT_FALSE(grid->IsColumnVisible(0));
        int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
        // GetSpan returns the cell's extent through its last four arguments. Without schedules
        // both separators end at row 4. With two, the first runs on to row 5 and the second still
        // ends at 4, which tells them apart.
        grid->GetSpan(2, 7, firstRow, lastRow, firstColumn, lastColumn);
        EXPECT_EQ(lastRow, grid->GetRowCount() - 1) << "the first separator runs to the last row";
        grid->GetSpan(2, 10, firstRow, lastRow, firstColumn, lastColumn);
        EXPECT_EQ(lastRow, 4) << "the second separator stops at row 4";
        if (schedules == 0) {
            EXPECT_EQ(grid->GetCell(4, 1)->text, LimitsText(1060));
            continue;
        }
        // The schedules fill the rows from 4 on in their own order. The temperatures are formatted
        // as the grid formats them, so the check does not depend on the unit in use.
        EXPECT_EQ(grid->GetCell(4, 1)->text, CString(units.FormatTemperature(120.0).c_str()));
        EXPECT_EQ(grid->GetCell(5, 1)->text, CString(units.FormatTemperature(121.0).c_str()));
        EXPECT_EQ(grid->GetCell(4, 11)->text, CString("85"));
        EXPECT_TRUE(grid->GetCell(4, 12)->text.IsEmpty()) << "a time limit is no value limit";
    }
}

TEST_F(LimitsGridsTest, TimeAtTemperatureLevelsTimesAndPeakLimit)
{
    for (int levels : {0, 2}) {
        SCOPED_TRACE(levels);
        auto limits = MakeLimits(1, levels);
        auto grid = BuildTimeAtTemperatureGrid(&dc, limits.get(), &units, fonts);
        ASSERT_NE(grid, nullptr);
        // Three heading rows come first, so two levels give 5 rows. With no level, one row is kept
        // for the replacement text, which gives 4.
        EXPECT_EQ(grid->GetRowCount(), levels == 0 ? 4 : levels + 3);
        // The peak limit stands in the heading rows and does not depend on the levels, so it is
        // checked before the case without levels is left.
        EXPECT_EQ(grid->GetCell(1, 7)->text, CString(units.FormatTemperature(250.0).c_str()));
        EXPECT_EQ(grid->GetCell(2, 7)->hidden, 1);
        if (levels == 0) {
            EXPECT_EQ(grid->GetCell(3, 1)->text, LimitsText(1060));
            continue;
        }
        EXPECT_EQ(grid->GetCell(4, 2)->text, CString(units.FormatTemperature(160.0).c_str()));
        // The limit of 90000 milliseconds is a minute and a half. It is compared as formatted text
        // and not as a number.
        EXPECT_EQ(grid->GetCell(3, 4)->text, CString(units.FormatTime(CMilliseconds(90000)).c_str()));
        EXPECT_TRUE(grid->GetCell(3, 5)->text.IsEmpty()) << "a value limit is no time limit";
        EXPECT_EQ(grid->GetCell(2, 4)->text, LimitsText(24114));
    }
}

// A builder answers with a null grid, not an empty one, when the limits are null, are freshly
// constructed or lack an analysis the table needs. Callers have to test the pointer.
TEST_F(LimitsGridsTest, NoGridWithoutTheAnalysesItNeeds)
{
    EXPECT_EQ(BuildCureScheduleGrid(&dc, nullptr, &units, fonts), nullptr);
    EXPECT_EQ(BuildTimeAtTemperatureGrid(&dc, nullptr, &units, fonts), nullptr);
    COvenPassFailParameters empty;
    EXPECT_EQ(BuildCureScheduleGrid(&dc, &empty, &units, fonts), nullptr);
    EXPECT_EQ(BuildTimeAtTemperatureGrid(&dc, &empty, &units, fonts), nullptr);
    auto limits = MakeLimits(1, 1);
    CRecipe& recipe = *limits->GetRecipe();
    // Type 2, instance 0 is the maximum/minimum set. Only its entry is set to null, and the rest
    // of the recipe stays.
    recipe.SetAnalysisParameters(recipe.FindAnalysisParametersIndex(2, 0), nullptr);
    // The cure table is still built from the same limits, so the missing second table can only be
    // due to the peak parameters.
    EXPECT_NE(BuildCureScheduleGrid(&dc, limits.get(), &units, fonts), nullptr);
    EXPECT_EQ(BuildTimeAtTemperatureGrid(&dc, limits.get(), &units, fonts), nullptr) << "no peak parameters";
}

// Gives the run a logger record with two schedules and two levels, and a report that includes the
// pass/fail block.
struct PrintLimitsFixture : PrintFixture
{
    PrintLimitsFixture()
    {
        options.GetPrintOptions().JobReportType = REPORT_STANDARD;
        options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_PASS_FAIL_LIMITS;
        // This local set is released when the constructor ends. Tests reach the record through
        // run->m_pLoggerPassFailParameters and not through this pointer.
        auto limits = MakeLimits(2, 2);
        limits->GetRecipe()->SetComments("Agreed limits");
        run->SetLoggerPassFailParameters(limits.get());
    }
};

TEST_F(PrintLimitsFixture, BlockMovesToTheNextPageWhenItWouldReachTheBottom)
{
    SPlannedJob planned(job);
    CPrintView& view = planned.view;
    ASSERT_NE(view.GetPassFailLimitsGrid(0), nullptr);
    ASSERT_NE(view.GetPassFailLimitsGrid(1), nullptr);
    EXPECT_GE(view.GetPassFailLimitsPage(), 1) << "placed by the page plan";
    QPainter painter(&planned.image);
    // The planned image is an eighth of the view's scale. The painter is scaled to match, so the
    // block is placed in the view's own units.
    painter.scale(0.125, 0.125);
    CDC dc(&painter);
    // This first placement at offset 0 only serves to measure the block's height, from which the
    // limit below is worked out.
    view.PlacePassFailLimitsBlock(dc, 1, 0);
    const int height = view.GetPassFailLimitsRect().Height();
    ASSERT_GT(height, 0);
    const int g = view.GetMetrics().gap;
    // A block placed at an offset starts one gap lower and needs another gap beneath it. With a
    // content bottom of 1000, a height of 200 and a gap of 10, the edge is 780: offset 779 still
    // fits and starts at 789, while 780 goes to the next page.
    const int edge = view.GetContentRect().bottom - height - 2 * g;

    view.PlacePassFailLimitsBlock(dc, 1, edge - 1);
    EXPECT_EQ(view.GetPassFailLimitsPage(), 1);
    EXPECT_EQ(view.GetPassFailLimitsRect().top, edge - 1 + g);

    // Reaching the bottom exactly already counts as too far, so the offset one unit larger moves
    // the block.
    view.PlacePassFailLimitsBlock(dc, 1, edge);
    EXPECT_EQ(view.GetPassFailLimitsPage(), 2);
    // On the new page the block ignores the old offset and starts one line height and one gap
    // below the top of the page.
    EXPECT_EQ(view.GetPassFailLimitsRect().top, view.GetPageRect().top + view.GetMetrics().lineHeight + g);
    EXPECT_GE(view.GetPageCount(), 2);
    EXPECT_EQ(view.GetPassFailLimitsRect().left, view.GetPageRect().left + g);
}

TEST_F(PrintLimitsFixture, BlockPrintsAfterTheResultGrids)
{
    const std::string path = PathIn("limits.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    const std::size_t results = text.find("Maximum/Minimum");
    const std::size_t limits = text.find(LoadStringText(33715));
    // Checked before the order is compared. npos is the largest size_t, so a missing limits title
    // would otherwise pass as coming after the results.
    ASSERT_NE(limits, std::string::npos);
    EXPECT_NE(text.find(LoadStringText(33953)), std::string::npos);
    EXPECT_NE(text.find("Agreed limits"), std::string::npos);
    ASSERT_NE(results, std::string::npos);
    EXPECT_LT(results, limits);
}

TEST_F(PrintLimitsFixture, NoBlockWithoutTestsInTheRecord)
{
    // Works on a copy of the fixture's record and clears only the value test flag. Schedules and
    // levels are still there, so the block is dropped for the flag and not for want of data.
    COvenPassFailParameters idle(*run->m_pLoggerPassFailParameters);
    idle.m_bValueTest = 0;
    run->SetLoggerPassFailParameters(&idle);
    SPlannedJob planned(job);
    EXPECT_EQ(planned.view.GetPassFailLimitsGrid(0), nullptr);
    EXPECT_EQ(planned.view.GetItemsToInclude() & ITEM_PASS_FAIL_LIMITS, 0u);
}

// Adds to the print fixture what the lethality table builder needs, so a table can be built
// directly or through a planned job.
struct LethalityTableFixture : PrintFixture
{
    QImage page{200, 200, QImage::Format_RGB32};
    QPainter painter{&page};
    CDC dc{&painter};
    // The source only points at the fixture's run, units and options. A change to the options
    // therefore takes effect at the next build, without a new source.
    SLethalityGridSource Source()
    {
        SLethalityGridSource source;
        source.run = run.get();
        source.units = &units;
        source.globalOptions = &options;
        return source;
    }
    // Three lethality sets in the recipe, and a results set "Lethality" of
    // an F0 analysis on the run.
    void GiveTheRunAnF0ResultsSet()
    {
        AddF0Parameters(*run->GetRecipe(), 3);
        CResultsSet set;
        set.SetName("Lethality");
        set.AddAnalysis(&f0);
        run->AddResultsSet(set);
    }
    CF0Analysis f0;  // what the run's results set was copied from
};

TEST_F(LethalityTableFixture, AtMostTwentySetsAndTheCookValueBlockWhenShown)
{
    EXPECT_EQ(BuildLethalityParametersGrid(&dc, Source()), nullptr) << "no F0 parameters";
    // Five sets more than the table takes. The two cook value sets go into the same recipe and are
    // told apart by their type code alone.
    AddF0Parameters(*run->GetRecipe(), 25);
    AddF0Parameters(*run->GetRecipe(), 2, CF0AnalysisParameters::kCookValueTypeCode);
    struct SCase
    {
        int cookShown;
        int puShown;
        int rows;
        UINT title;
    };
    // Two heading rows and 20 sets make 22 rows. Showing the cook value adds four more: 26 in all,
    // with its title in row 22 and its second set in row 24.
    for (const SCase c : {SCase{0, 0, 22, 2860}, SCase{1, 1, 26, 2861}}) {
        SCOPED_TRACE(c.cookShown);
        options.SetShowF0CookValue(c.cookShown);
        options.SetShowPuForFo(c.puShown);
        auto grid = BuildLethalityParametersGrid(&dc, Source());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetRowCount(), c.rows);
        EXPECT_EQ(grid->GetCell(0, 1)->text, LimitsText(c.title));
        // Sets start at row 2, so the twentieth stands in row 2 + 19 = 21.
        EXPECT_EQ(grid->GetCell(21, 2)->text, CString("Set 20")) << "the twentieth set is the last";
        EXPECT_EQ(grid->GetCell(21, 5)->text, CString(units.FormatTime(CMilliseconds(60000)).c_str()));
        if (c.cookShown) {
            EXPECT_EQ(grid->GetCell(22, 1)->text, LimitsText(2862));
            EXPECT_EQ(grid->GetCell(24, 2)->text, CString("Set 2"));
            EXPECT_TRUE(grid->GetCell(24, 5)->text.IsEmpty()) << "no D value in the cook value block";
        }
    }
}

TEST_F(LethalityTableFixture, TablePrintsAfterTheResultGridsOfAnF0Run)
{
    GiveTheRunAnF0ResultsSet();
    options.GetPrintOptions().JobReportType = REPORT_STANDARD;
    options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_F0_PARAMETERS;
    SPlannedJob planned(job);
    ASSERT_NE(planned.view.GetLethalityGrid(), nullptr);
    const auto& pages = planned.view.GetLethalityPages();
    ASSERT_FALSE(pages.empty());
    // Two heading rows and three sets fill rows 0 to 4, so the last page has to end with row 4 for
    // all the sets to be printed.
    EXPECT_EQ(pages.back().endRow, 4);

    const std::string path = PathIn("lethality.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    for (const char* expected : {"Lethality parameters", "Set 3"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;

    // The run keeps its F0 sets and results here. Without the item the table is not built.
    options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS;
    SPlannedJob without(job);
    EXPECT_EQ(without.view.GetLethalityGrid(), nullptr);

    // An installation whose customisation hides the F0 analysis prints no
    // lethality sets, whatever the items ask.
    options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_F0_PARAMETERS;
    job.installation.f0AnalysisShown = false;
    SPlannedJob hidden(job);
    EXPECT_EQ(hidden.view.GetLethalityGrid(), nullptr);
    // The view takes the item out of its own copy, though the options still ask for it.
    EXPECT_EQ(hidden.view.GetItemsToInclude() & ITEM_F0_PARAMETERS, 0u);
    const std::string hiddenPath = PathIn("lethality_hidden.pdf");
    // The report itself must still be printed. Only the lethality table is left out of it.
    ASSERT_GE(CPrintManager::PrintToPdf(job, hiddenPath), 1) << (messages.empty() ? "" : messages.front());
    EXPECT_EQ(CommandOutput("pdftotext '" + hiddenPath + "' - 2>/dev/null").find("Lethality parameters"),
              std::string::npos);
}

// Adds alarms to the recipe and a source for the alarm table, and keeps the lethality helpers so
// that both tables can be planned in one report.
struct AlarmLimitsTableFixture : LethalityTableFixture
{
    // Maximum/minimum parameters with an enabled maximum alarm of 250 and a
    // disabled minimum alarm, counted over the whole run unless per zone.
    CAnalysisParameters* AddPeakAlarms(int zoneCalculation)
    {
        auto* peak = new CMaximumMinimumAnalysisParameters;
        // A new parameter set may bring alarms of its own. Clearing them makes index 0 the maximum
        // alarm and index 1 the minimum.
        peak->DeleteAlarmParameters();
        peak->AddAlarmParameters(new CAlarmParametersDouble(1, 250.0, 1, -1));
        peak->AddAlarmParameters(new CAlarmParametersDouble(2, 20.0, 0, -1));
        peak->GetZoneCalculation().SetCalculationType(zoneCalculation);
        // The set is complete when it goes into the recipe. The pointer is still returned, because
        // tests switch alarms and descriptions through it between builds.
        run->GetRecipe()->AddAnalysisParameters(peak);
        return peak;
    }
    SAlarmLimitsSource LimitsSource()
    {
        SAlarmLimitsSource source;
        source.run = run.get();
        source.units = &units;
        return source;
    }
    const CRect area{0, 0, 4000, 4000};
};

TEST_F(AlarmLimitsTableFixture, OneRowAnEnabledAlarmInTheScreensTexts)
{
    // Takes the recipe through three states: no alarms at all, alarms that are all disabled, and
    // one enabled. Only the last gives a table.
    EXPECT_EQ(BuildAlarmLimitsGrid(&dc, LimitsSource(), area), nullptr) << "no alarms in the recipe";
    CAnalysisParameters* peak = AddPeakAlarms(CZoneCalculation::typeWholeRun);
    peak->GetAlarmParameters(0)->SetEnabled(0);
    EXPECT_EQ(BuildAlarmLimitsGrid(&dc, LimitsSource(), area), nullptr) << "no enabled alarm, no table";
    peak->GetAlarmParameters(0)->SetEnabled(1);

    auto grid = BuildAlarmLimitsGrid(&dc, LimitsSource(), area);
    ASSERT_NE(grid, nullptr);
    // Two heading rows and one row for the enabled maximum alarm. The disabled minimum alarm gets
    // no row.
    EXPECT_EQ(grid->GetRowCount(), 3);
    EXPECT_EQ(grid->GetColumnCount(), 7);
    // The on-screen alarm grid supplies the expected texts, so the printed table has to use the
    // same wording. It needs the formatter and the parameters before it is asked for a text.
    CMaxMinAlarmGrid screen;
    screen.m_pUnitsFormatter = &units;
    screen.m_pAnalysisParameters = peak;
    EXPECT_EQ(grid->GetCell(2, 1)->text, CString("1"));
    EXPECT_EQ(grid->GetCell(2, 3)->text, screen.GetAlarmText(peak->GetAlarmParameters(0), 0));
    EXPECT_EQ(grid->GetCell(2, 4)->text, screen.GetValueText(peak->GetAlarmParameters(0), 0));
    // Two empty texts would also be equal, so the value is checked to be there.
    EXPECT_FALSE(grid->GetCell(2, 4)->text.IsEmpty());
    EXPECT_FALSE(grid->IsColumnVisible(0));
    EXPECT_FALSE(grid->IsColumnVisible(6)) << "no alarm has zone text";

    // A time-at-level alarm names its level after the analysis.
    auto* level = new CTimeAtMeasurementAnalysisParameters;
    level->AddLevel(183.0, 1, -1);
    // Called after the level is added, so the time alarm added next is the only one on this
    // analysis.
    level->DeleteAlarmParameters();
    level->AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(90000), 1, 0));
    level->SetDescription("Time above");
    run->GetRecipe()->AddAnalysisParameters(level);
    grid = BuildAlarmLimitsGrid(&dc, LimitsSource(), area);
    ASSERT_NE(grid, nullptr);
    // Two heading rows, the peak alarm and the time alarm make 4. The numbering goes on across
    // analyses, so the new row is number 2.
    ASSERT_EQ(grid->GetRowCount(), 4);
    EXPECT_EQ(grid->GetCell(3, 1)->text, CString("2")) << "numbered over the whole table";
    // The title has to begin with the description, and the level's temperature may follow anywhere
    // after it.
    EXPECT_EQ(grid->GetCell(3, 2)->text.Find("Time above"), 0);
    EXPECT_NE(grid->GetCell(3, 2)->text.Find(CString(units.FormatTemperature(183.0).c_str())), -1)
        << grid->GetCell(3, 2)->text;
}

// Neither the run's analysis nor its parameters carry a description (the
// sample runs' do not): the row names the analysis by the run's analysis
// name, as the alarms table above it does, instead of standing empty.
TEST_F(AlarmLimitsTableFixture, AnAnalysisWithoutADescriptionGoesByItsName)
{
    CAnalysisParameters* peak = AddPeakAlarms(CZoneCalculation::typeWholeRun);
    // Makes sure the set starts without a description. Otherwise the fallback to the analysis name
    // would not be tested.
    ASSERT_TRUE(peak->GetDescription().IsEmpty());
    CMaximumMinimumAnalysis analysis;
    analysis.SetName("Peak temperatures");
    CResultsSet set;
    set.AddAnalysis(&analysis);
    run->AddResultsSet(set);
    auto grid = BuildAlarmLimitsGrid(&dc, LimitsSource(), area);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCell(2, 2)->text, CString("Peak temperatures"));
    // A description, where there is one, stays the title.
    peak->SetDescription("Board peaks");
    // The analysis name is still on the run. With both present the description wins.
    grid = BuildAlarmLimitsGrid(&dc, LimitsSource(), area);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCell(2, 2)->text, CString("Board peaks"));
}

TEST_F(AlarmLimitsTableFixture, TablePrintsBetweenTheAlarmsAndTheLethalitySets)
{
    AddPeakAlarms(CZoneCalculation::typeWholeRun);
    options.GetPrintOptions().JobReportType = REPORT_STANDARD;
    options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_ALARM_LIMITS;
    SPlannedJob planned(job);
    ASSERT_NE(planned.view.GetAlarmLimitsGrid(), nullptr);
    ASSERT_FALSE(planned.view.GetAlarmLimitsPages().empty());
    const std::string path = PathIn("alarm_limits.pdf");
    ASSERT_GE(CPrintManager::PrintToPdf(job, path), 1) << (messages.empty() ? "" : messages.front());
    const std::string text = CommandOutput("pdftotext '" + path + "' - 2>/dev/null");
    const std::size_t results = text.find("Maximum/Minimum");
    const std::size_t table = text.find(LoadStringText(1837));
    // Both texts must be found before their order means anything, since a missing table would give
    // npos and pass the comparison.
    ASSERT_NE(results, std::string::npos);
    ASSERT_NE(table, std::string::npos);
    EXPECT_LT(results, table);
}

// Both limit tables draw their frames with the report's pen (the thin one
// of a PDF) and mark in the user's alarm colour, like the result grids.
TEST_F(AlarmLimitsTableFixture, LimitTablesTakeTheReportsPenAndColours)
{
    AddPeakAlarms(CZoneCalculation::typeWholeRun);
    GiveTheRunAnF0ResultsSet();
    // The colour is set before the job is planned, because the grids are checked as the plan made
    // them. Its unusual value is unlikely to match a default.
    options.SetAlarmResultColor(RGB(201, 17, 33));
    options.GetPrintOptions().JobReportType = REPORT_STANDARD;
    options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_ALARM_LIMITS | ITEM_F0_PARAMETERS;
    SPlannedJob planned(job);
    const int pen = planned.view.GetMetrics().thickPen;
    ASSERT_EQ(pen, 1) << "a PDF's pens are thin";
    // Both grids are checked against the same pen and colour, each after a null test, as either
    // may be missing from a plan.
    for (CReportGrid* grid : {planned.view.GetAlarmLimitsGrid(), planned.view.GetLethalityGrid()}) {
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetFramePenWidth(), pen);
        EXPECT_EQ(grid->GetHighlightColour(), RGB(201, 17, 33));
    }
}

// The analyses the alarm table lists follow the installation: its product
// family (humidity in the food, kiln and oven families, the rising
// temperature analysis in food and oven, the cook value only where it is
// shown), what its customisation hides, and the one analysis a run of type
// 11 reports. The humidity alarms come from its maximum/minimum and its
// time-at-level sets together, under the humidity analysis' name.
TEST_F(AlarmLimitsTableFixture, TheListedAnalysesFollowTheFamilyTheCustomisationAndTheRunType)
{
    CRecipe& recipe = *run->GetRecipe();
    // F0 parameters are in the recipe already.
    auto add = [&recipe](CAnalysisParameters* parameters, short type, int instance, const char* name, bool alarm,
                         bool inRecipe = false) {
        parameters->SetType(type);
        parameters->SetInstance(instance);
        parameters->SetDescription(name);
        // Removes alarms the set came with, so the alarm argument alone decides whether add gives
        // it one.
        parameters->DeleteAlarmParameters();
        if (alarm)
            parameters->AddAlarmParameters(new CAlarmParametersDouble(1, 75.0, 1, -1));
        // AddF0Parameters has already put its sets into the recipe. The flag keeps them from being
        // added a second time.
        if (!inRecipe)
            recipe.AddAnalysisParameters(parameters);
    };
    add(new CMaximumMinimumAnalysisParameters, 2, 0, "Peak", true);
    add(AddF0Parameters(recipe, 1), CF0AnalysisParameters::kTypeCode, 0, "Lethality", true, true);
    add(AddF0Parameters(recipe, 1, CF0AnalysisParameters::kCookValueTypeCode), CF0AnalysisParameters::kCookValueTypeCode,
        0, "Cook", true, true);
    // A plain CAnalysisParameters is enough here, as the type number tells the table which
    // analysis it is.
    add(new CAnalysisParameters, 29, 0, "Rising", true);
    // The humidity set has no alarm and only lends its name. The rows come from the sets of types
    // 2 and 3 that share its instance 3, which is why Humidity is expected twice.
    add(new CAnalysisParameters, 19, 3, "Humidity", false);
    add(new CMaximumMinimumAnalysisParameters, 2, 3, "Humidity values", true);
    auto* times = new CTimeAtMeasurementAnalysisParameters;
    add(times, 3, 3, "Humidity times", false);
    // Added by hand, because add only makes alarms with a plain number, and this set needs one
    // with a time.
    times->AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(90000), 1, 0));
    options.GetPrintOptions().JobReportType = REPORT_STANDARD;
    options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_ALARM_LIMITS;

    // The oven case hides nothing but leaves out Cook, as the cook value is off. Reflow shows Cook
    // but has neither Rising nor Humidity. A run of type 11 keeps only Lethality for food, while
    // for oven nothing is left to list.
    const struct
    {
        const char* name;
        int family;
        int cookValue;
        int runType;
        std::vector<unsigned> hidden;  // analysis types the customisation hides
        std::vector<std::string> listed;
    } cases[] = {
        {"oven", kFamilyOven, 0, 0, {}, {"Peak", "Lethality", "Rising", "Humidity", "Humidity"}},
        {"food with the cook value", kFamilyFood, 1, 0, {}, {"Peak", "Lethality", "Cook", "Rising", "Humidity", "Humidity"}},
        {"reflow", kFamilyReflow, 1, 0, {}, {"Peak", "Lethality", "Cook"}},
        {"oven, peak and humidity hidden", kFamilyOven, 0, 0, {2, 19}, {"Lethality", "Rising"}},
        {"food, a run of one analysis", kFamilyFood, 0, 11, {}, {"Lethality"}},
        {"oven, a run of one analysis", kFamilyOven, 0, 11, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These options live for one pass only, and the job points at them. The planned job is
        // declared later in the pass and so is destroyed before them.
        CGlobalOptions installation(c.family);
        installation.SetShowF0CookValue(c.cookValue);
        job.globalOptions = &installation;
        // The lambda keeps its own copy of the list, because it is stored in the job, which
        // outlives this pass and the table of cases.
        const std::vector<unsigned> hidden = c.hidden;
        // Hides a type only for kind 0 and category 0. Every other combination is reported as
        // shown.
        job.installation.analysisShown = [hidden](int kind, int category, unsigned type) {
            return !(kind == 0 && category == 0 && std::find(hidden.begin(), hidden.end(), type) != hidden.end());
        };
        run->SetRunType(c.runType);
        SPlannedJob planned(job);
        CReportGrid* grid = planned.view.GetAlarmLimitsGrid();
        // With nothing to list there is no grid at all, not one holding only headings.
        if (c.listed.empty()) {
            EXPECT_EQ(grid, nullptr);
            continue;
        }
        ASSERT_NE(grid, nullptr);
        std::vector<std::string> listed;
        for (int row = 2; row < grid->GetRowCount(); ++row)
            listed.emplace_back(grid->GetCell(row, 2)->text.GetString());
        // Comparing whole lists also checks the order of the rows and that none is repeated or
        // extra.
        EXPECT_EQ(listed, c.listed);
    }
    // The options of the last pass are gone by now, so the job is pointed back at the fixture's
    // own.
    job.globalOptions = &options;
    run->SetRunType(0);
}

// A wave soldering recipe of the reflow family lists the limits of its
// nested sets under the wave-solder analysis, in the wave-solder editor's
// words; a recipe of another kind, or another family, lists none of them.
TEST_F(AlarmLimitsTableFixture, AWaveSolderingRecipeListsTheLimitsOfItsNestedSets)
{
    auto* wave = new CWaveSolderAnalysisParameters;
    wave->SetDescription("Wave");
    wave->ResetAlarmParameters(nullptr, CWaveSolderAnalysisParameters::kOvenLevel, run->GetProbeCount());
    int enabled = 0;
    // The alarms sit in nested sets. They are gathered into this flat set, enabled there and then
    // distributed back, which saves the test from knowing how they are nested.
    CWaveSolderAnalysisParameters gathered;
    // Leaves only the gathered alarms in the set, so that its count and indexes are theirs.
    gathered.DeleteAlarmParameters();
    wave->GatherAlarmParameters(&gathered);
    for (int k = 0; k < gathered.GetAlarmParametersCount(); ++k)
        if (CAlarmParameters* alarm = gathered.GetAlarmParameters(k)) {
            alarm->SetEnabled(1);
            ++enabled;
        }
    // With no enabled alarm the row checks below would have nothing to compare.
    ASSERT_GT(enabled, 0);
    // Carries the enabled flags back into the nested sets. This has to happen before planning, as
    // the table is built from the recipe's set and not from gathered.
    wave->DistributeAlarmParameters(&gathered);
    run->GetRecipe()->AddAnalysisParameters(wave);
    options.GetPrintOptions().JobReportType = REPORT_STANDARD;
    options.GetPrintOptions().ItemsToInclude = ITEM_RUN_DETAILS | ITEM_ALARM_LIMITS;

    // A listing needs both the reflow family and recipe type 11. The second case changes only the
    // recipe type and the third only the family.
    const struct
    {
        const char* name;
        int family;
        int recipeType;
        bool listed;
    } cases[] = {
        {"reflow, wave soldering recipe", kFamilyReflow, 11, true},
        {"reflow, another recipe", kFamilyReflow, 0, false},
        {"oven", kFamilyOven, 11, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGlobalOptions installation(c.family);
        job.globalOptions = &installation;
        run->GetRecipe()->SetRecipeType(c.recipeType);
        SPlannedJob planned(job);
        CReportGrid* grid = planned.view.GetAlarmLimitsGrid();
        if (!c.listed) {
            EXPECT_EQ(grid, nullptr);
            continue;
        }
        ASSERT_NE(grid, nullptr);
        // Two heading rows and one row for each alarm enabled above. The count must match before
        // the rows are read by index.
        ASSERT_EQ(grid->GetRowCount(), enabled + 2);
        CWaveSolderAlarmGrid screen;
        screen.m_pUnitsFormatter = &units;
        // The screen grid is given the recipe kind as well, so its texts are those for this kind
        // of recipe.
        screen.m_nRecipeKind = c.recipeType;
        screen.m_pAnalysisParameters = &gathered;
        // Row 2 + k is compared with gathered alarm k, so the table has to keep the order in which
        // the alarms were gathered.
        for (int k = 0; k < enabled; ++k) {
            EXPECT_EQ(grid->GetCell(2 + k, 2)->text, CString("Wave"));
            EXPECT_EQ(grid->GetCell(2 + k, 3)->text, screen.GetAlarmText(gathered.GetAlarmParameters(k), k));
        }
    }
    // The job must not go on pointing at the options of the last pass, which ended with the loop.
    job.globalOptions = &options;
    run->GetRecipe()->SetRecipeType(0);
}

} // namespace print_view_limits_test
