// The operator-mode results grid and the page that shows it: the column
// groups the settings, the customisation and the run allow, the maximum
// and minimum of each probe with its alarm, and the rows shown unscrolled.
#include "kalvix/workflows/ui/operator_mode_results_grid.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "grid/range_cells.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/humidity_analysis_results.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/dialogs/ui/profile/adjust_oven_start_simple_dlg.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/line_tools.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_line_tools.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/ui/operator_mode_display_results.h"
#include "kalvix/workflows/ui/operator_mode_wizard.h"
#include "kalvix/workflows/ui/operator_run_services.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <string>
#include <initializer_list>
#include <memory>

namespace operator_mode_results_grid_test {
namespace {

// Hides the analyses the test names from the user's customisation.
class CHidingRuns : public IOperatorRunServices
{
public:
    // Puts itself in place of the installed services for the fixture's lifetime and keeps the
    // earlier pointer, which the destructor puts back. Without that step the global would go on
    // pointing at a destroyed object once the test ends.
    CHidingRuns() : m_previous(GetOperatorRunServices()) { SetOperatorRunServices(this); }
    ~CHidingRuns() override { SetOperatorRunServices(m_previous); }
    // Preparing and printing answer 1 without touching the run, so what the tests see in a run
    // comes from the test's own set-up.
    int PrepareOperatorRun(CVekfile*, const CString&, const CProcessFile*) override { return 1; }
    int PrintOperatorRun(CVekfile*, const CString&, QWidget*) override { return 1; }
    bool IsFeatureShown(int) const override { return true; }
    // Compares the analysis type alone; the two arguments before it are ignored, so a combined set
    // with the same type is hidden as well. At the initial -1 none of the types these tests use is
    // hidden.
    bool IsAnalysisShown(int, int, int type) const override { return type != hiddenType; }
    int hiddenType = -1;

private:
    // Borrowed, not owned: the services installed before must outlive this object, because the
    // destructor installs them again.
    IOperatorRunServices* m_previous;
};

// A run of the probes with its maximum/minimum (and, when asked, its peak
// difference) calculated.
std::unique_ptr<CVekfile> MaxMinRun(int probes, bool peakDifference = false)
{
    // Readings climb 3 degrees a sample and each further probe lies 1 degree lower. Over samples 0
    // to 59 the first probe goes from 20 to 197 and the third from 18 to 195, so maxima, minima
    // and differences can be worked out by hand. The final true gives the run the recipe that the
    // next lines fill.
    std::unique_ptr<CVekfile> run =
        MakeSampleRun(probes, 60, [](int probe, int sample) { return 20.0 + 3.0 * sample - probe; }, true);
    // The parameters go to the recipe as a raw pointer and are not deleted here, unlike the
    // analyses, which are copied into their set and may be locals.
    auto* parameters = new CMaximumMinimumAnalysisParameters;
    run->GetProcessFile()->GetRecipe()->AddAnalysisParameters(parameters);
    CResultsSet set;
    const CMaximumMinimumAnalysis maximum;   // the set keeps a copy
    set.AddAnalysis(&maximum);
    run->AddResultsSet(set);
    if (peakDifference) {
        // The peak difference gets a results set of its own, which the grid can then show as a
        // second column group beside the maximum/minimum.
        run->GetProcessFile()->GetRecipe()->AddAnalysisParameters(new CPeakDifferenceAnalysisParameters);
        CResultsSet peaks;
        const CPeakDifferenceAnalysis difference;
        peaks.AddAnalysis(&difference);
        run->AddResultsSet(peaks);
    }
    // Reset and calculation come last, once the recipe and the results sets are complete, so one
    // pass covers both analyses.
    run->ResetResultsSets(false, false, 99);
    run->CalculateRun(true, false, 99);
    return run;
}

// Shared ground for the grid tests: options, formatter, replaceable run services and one grid
// window. Members are built in the order they are declared and destroyed in reverse, so the grid
// is made after the options, the formatter and the services, and goes before them.
class OperatorResultsGridTest : public ::testing::Test
{
protected:
    OperatorResultsGridTest()
    {
        // The services hold plain pointers to the fixture's own options and formatter, so a test
        // that edits the options later is seen through them. The application is asked for again
        // here, although making the grid has already done so.
        kalvix::ui::test::App();
        services.options = &options;
        services.unitsFormatter = &units;
    }
    // Replaces the wizard's list of analyses with exactly these types. The list is cleared first
    // because a new object may come with entries for its family. The order of the types is the
    // order of the column groups. Kind and category keep their initial values, so a combined set
    // needs an option built by hand, as in the chilling test.
    static void UseAnalyses(CGlobalOptions& options, int family, std::vector<int> types)
    {
        auto analyses = std::make_unique<COperatorModeWizardAnalysisOptions>(family);
        analyses->GetOptions().clear();
        for (int type : types) {
            CResultsSetOption option;
            option.m_analysisType = static_cast<unsigned short>(type);
            analyses->GetOptions().push_back(option);
        }
        options.GetOperatorModeWizardOptions()->SetAnalysisOptions(std::move(analyses));
    }
    // Rows 0 and 1 are the header and the probe with index p is on row p + 2; column 0 holds the
    // probe names and results begin at column 1. The third probe's first result is therefore
    // Text(4, 1).
    CString Text(int row, int column) { return grid.GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)); }
    // The grid filled for the run under those settings.
    void Show(CVekfile* run, CGlobalOptions& settings)
    {
        // Run, options and formatter must be set before the fill, which reads them to lay out the
        // columns. A test that has merely changed a result or a text afterwards refills with
        // false; after a change of run the fill is called with true again.
        grid.InitGrid();
        grid.SetRun(run);
        grid.SetOptions(&settings);
        grid.SetFormatter(&units);
        grid.FillResults(true);
    }
    // Result sets of those analyses (each set keeps a copy) calculated with
    // the run.
    static void Calculate(CVekfile& run, std::initializer_list<const CAnalysis*> analyses)
    {
        // Takes over the analyses: callers pass new objects, and each is deleted as soon as its
        // set holds the copy. The recipe must already contain the matching parameters, since the
        // calculation follows directly.
        for (const CAnalysis* analysis : analyses) {
            CResultsSet set;
            set.AddAnalysis(analysis);
            run.AddResultsSet(set);
            delete analysis;
        }
        // One reset and one calculation after the loop serve all the sets added, instead of
        // recalculating the run per analysis.
        run.ResetResultsSets(false, false, 99);
        run.CalculateRun(true, false, 99);
    }

    CGlobalOptions options;
    CUnitsFormatter units;
    CFakeAppServices services;
    // Declared before the grid, so the replaced services are in force when the grid is made and
    // until it is gone.
    CHidingRuns runs;
    // Made once the application exists.
    std::unique_ptr<COperatorModeWizardResultsGrid> gridWindow = MakeGrid();
    // Bound to the window made by the member above it, so the two declarations must stay in this
    // order.
    COperatorModeWizardResultsGrid& grid = *gridWindow;

private:
    // Member initialisers run before the body of the fixture's constructor, and a widget can't be
    // created without an application. The application is therefore made here, ahead of the grid.
    static std::unique_ptr<COperatorModeWizardResultsGrid> MakeGrid()
    {
        kalvix::ui::test::App();
        return std::make_unique<COperatorModeWizardResultsGrid>();
    }
};

// Runs the same data through two families, 2 with two result columns and 6 with four, and fills
// the one grid again for each, so the second pass also shows that the earlier layout is replaced.
TEST_F(OperatorResultsGridTest, TheFoodFamilyShowsFourMaximumMinimumColumnsTheOvenFamilyTwo)
{
    std::unique_ptr<CVekfile> run = MaxMinRun(3);
    // Guards the premise: the run really holds a set of analysis type 2, so a missing group below
    // would be the grid's doing and not the data's.
    ASSERT_NE(run->FindResultsSet(0, 0, 2), nullptr);
    for (const auto& [family, columns] : {std::pair<int, int>{2, 2}, {6, 4}}) {
        SCOPED_TRACE(family);
        // Peak difference is asked for but the run has none: one group, no
        // separator.
        CGlobalOptions familyOptions(family);
        UseAnalyses(familyOptions, family, {2, 6});
        grid.InitGrid();
        grid.SetRun(run.get());
        grid.SetOptions(&familyOptions);
        grid.SetFormatter(&units);
        grid.FillResults(true);
        ASSERT_EQ(grid.GetLayout().groups.size(), 1u);
        EXPECT_TRUE(grid.GetLayout().separators.empty());
        EXPECT_EQ(static_cast<int>(grid.GetColCount()), columns);
        // The row count is the index of the last row, as row 0 is not counted: rows 0 and 1 for
        // the header and 2 to 4 for three probes give 4.
        EXPECT_EQ(static_cast<int>(grid.GetRowCount()), 3 + 1) << "two header rows and the probes";
        // Probe 1 peaks at the last sample.
        const CString maximum(units.FormatTemperature(20.0 + 3.0 * 59, true).c_str());
        EXPECT_EQ(Text(2, 1), maximum);
        // With four columns the minimum moves in at column 3. The first probe starts at its lowest
        // reading, 20 degrees at sample 0.
        if (columns == 4) {
            EXPECT_EQ(Text(2, 3), CString(units.FormatTemperature(20.0, true).c_str()));
        }
    }
}

// The peak difference is one value for the run: its cells cover every probe
// row, after a separator.
// The columns take the language's widths, a width the list leaves at 0 a
// usable one; the probe names are in the probes' colours with their labels
// as tips, and a probe switched off greys its name and its results.
TEST_F(OperatorResultsGridTest, ColumnsTakeTheLanguagesWidthsAndProbesTheirColours)
{
    // The number in front of each list belongs to the name column and the rest to the result
    // columns. The name column takes 72 from the first list, the four maximum/minimum columns take
    // 81 to 112 from the second and the three peak difference columns take 113, 96 and 97 from the
    // third. The 3 between the groups is the separator.
    CScopedStringTable widths({{33641, "72,100,100,160,80"}, {33587, "70,81,111,82,112"}, {33654, "70,113,96,97"}});
    std::unique_ptr<CVekfile> run = MaxMinRun(3, true);
    // Labels the second probe, on row 3; the first one stays unlabelled so that the empty tip can
    // be checked too.
    run->GetProbeResult(1)->SetLabel("Left rail");
    CGlobalOptions food(6);
    UseAnalyses(food, 6, {2, 6});
    Show(run.get(), food);
    ASSERT_EQ(grid.GetLayout().groups.size(), 2u);
    const std::vector<int> expected{72, 81, 111, 82, 112, 3, 113, 96, 97};
    // The column count leaves out column 0, hence the 1 added: eight counted columns and the names
    // make the nine widths. Asserted because the loop below walks by the size of the expected
    // list.
    ASSERT_EQ(static_cast<size_t>(grid.GetColCount()) + 1, expected.size());
    for (size_t c = 0; c < expected.size(); ++c)
        EXPECT_EQ(grid.GetColWidth(static_cast<ROWCOL>(c)), expected[c]) << "column " << c;

    CProbeColors* colours = food.GetProbeColors();
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(grid.LookupStyleRowCol(static_cast<ROWCOL>(p + 2), 0).GetTextColor(), colours->GetProbeColour(p, -1))
            << "probe " << p;
    EXPECT_EQ(grid.LookupStyleRowCol(3, 0).GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT), CString("Left rail"));
    EXPECT_TRUE(grid.LookupStyleRowCol(2, 0).GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT).IsEmpty());

    // Probe 2 off: greyed name, its results on the filler colour; on again,
    // its row is as the others.
    grid.OnLButtonClickedRowCol(3, 0, 0, CPoint());
    ASSERT_FALSE(run->GetProbeResult(1)->IsEnabled());
    EXPECT_EQ(grid.LookupStyleRowCol(3, 0).GetTextColor(), COLORREF{0xA4A0A0});
    EXPECT_EQ(grid.LookupStyleRowCol(3, 1).GetInterior().GetColor(), COLORREF{0xF0FBFF});
    // The row above must not carry the filler colour, otherwise the check before it would also
    // pass on a grid greyed as a whole.
    EXPECT_NE(grid.LookupStyleRowCol(2, 1).GetInterior().GetColor(), COLORREF{0xF0FBFF});
    grid.OnLButtonClickedRowCol(3, 0, 0, CPoint());
    ASSERT_TRUE(run->GetProbeResult(1)->IsEnabled());
    EXPECT_EQ(grid.LookupStyleRowCol(3, 0).GetTextColor(), colours->GetProbeColour(1, -1));
    // Compared with a neighbour that was never switched off, so the check doesn't depend on which
    // colour a plain result cell has.
    EXPECT_EQ(grid.LookupStyleRowCol(3, 1).GetInterior().GetColor(), grid.LookupStyleRowCol(2, 1).GetInterior().GetColor());
}

// The two maximum/minimum columns fill 1 and 2, the separator is 3 and the peak difference starts
// at 4 with its bar, followed by the difference in 5 and the time in 6.
TEST_F(OperatorResultsGridTest, ThePeakDifferenceCoversEveryProbeRowAfterASeparator)
{
    std::unique_ptr<CVekfile> run = MaxMinRun(3, true);
    ASSERT_NE(run->FindResultsSet(0, 0, 6), nullptr);
    UseAnalyses(options, 2, {2, 6});
    Show(run.get(), options);
    ASSERT_EQ(grid.GetLayout().groups.size(), 2u);
    // Separators are listed by column number, and there is one fewer than there are groups: a
    // strip stands between groups, not after the last.
    EXPECT_EQ(grid.GetLayout().separators, (std::vector<int>{3}));
    EXPECT_EQ(grid.GetLayout().groups[1].firstColumn, 4);
    // The separator is an empty static strip in the separator colour from
    // the header down to the last probe.
    for (int row : {0, 2, 4}) {
        const CGXStyle strip = grid.LookupStyleRowCol(static_cast<ROWCOL>(row), 3);
        EXPECT_EQ(strip.GetControl(), GX_IDS_CTRL_STATIC) << row;
        EXPECT_EQ(strip.GetInterior().GetColor(), COLORREF{0xF0FBFF}) << row;
        EXPECT_TRUE(Text(row, 3).IsEmpty()) << row;
    }
    EXPECT_EQ(grid.GetColWidth(3), 3);
    CGXRange covered;
    // The range must run from row 2 to row 4, the first to the third probe. The value is stored in
    // the top cell, which is why the text is read from row 2.
    ASSERT_TRUE(grid.GetCoveredCellsRowCol(2, 5, covered));
    EXPECT_EQ(covered.top, 2u);
    EXPECT_EQ(covered.bottom, 4u);
    // Probe 1 reads 1 degree above probe 2 and 2 above probe 3 all along.
    EXPECT_EQ(Text(2, 5), CString(units.FormatTemperatureDifference(2.0, true).c_str()));
    EXPECT_EQ(Text(0, 5).Find("Peak difference"), 0) << Text(0, 5).GetString();
    // The first cell is a bar from the coolest probe's row (the third) to
    // the hottest one's (the first), labelled with both peaks.
    const CGXStyle range = grid.LookupStyleRowCol(2, 4);
    // The row attributes are probe positions counted from 1 within the covered cell, not grid
    // rows: "3" is grid row 4 and "1" is grid row 2.
    EXPECT_EQ(range.GetControl(), GX_IDS_CTRL_RANGE);
    EXPECT_EQ(range.GetUserAttribute(GX_UA_RANGE_MIN_ROWS), CString("3"));
    EXPECT_EQ(range.GetUserAttribute(GX_UA_RANGE_MAX_ROWS), CString("1"));
    const auto* peaks =
        dynamic_cast<const CPeakDifferenceResult*>(run->FindResultsSet(0, 0, 6)->GetAnalysis(0)->GetResults()->GetResult(0));
    ASSERT_NE(peaks, nullptr);
    // The bar's end values travel as text in the style. Reading them back must give the calculated
    // doubles almost to the last bit, so a number rounded for display would fail here.
    EXPECT_DOUBLE_EQ(std::stod(range.GetUserAttribute(GX_UA_RANGE_MAX_VALUE).GetString()), peaks->GetMaximumValue());
    EXPECT_DOUBLE_EQ(std::stod(range.GetUserAttribute(GX_UA_RANGE_MIN_VALUE).GetString()), peaks->GetMinimumValue());
    EXPECT_EQ(Text(0, 6).Find("Time of difference"), 0) << Text(0, 6).GetString();
}

TEST_F(OperatorResultsGridTest, TimeAtMeasurementTakesTwoColumnsPerRecipeLevel)
{
    std::unique_ptr<CVekfile> run = MaxMinRun(3);
    // Two levels with two columns each make a group of four in columns 1 to 4; the separator takes
    // 5 and the next group begins at 6.
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    levels->AddLevel(100.0, 1, 0);
    levels->AddLevel(150.0, 1, 0);
    run->GetProcessFile()->GetRecipe()->AddAnalysisParameters(levels);
    CResultsSet set;
    const CTimeAtMeasurementAnalysis timeAt;   // the set keeps a copy
    set.AddAnalysis(&timeAt);
    // This set is added after the run was calculated and isn't calculated itself. That is enough
    // here, because the test looks at the layout alone, which follows from the recipe's levels.
    run->AddResultsSet(set);
    // Asks for type 3 before type 2 although the run received its maximum/minimum set first: the
    // groups must follow the settings, not the order of the run's sets.
    UseAnalyses(options, 2, {3, 2});
    Show(run.get(), options);
    ASSERT_EQ(grid.GetLayout().groups.size(), 2u);
    EXPECT_EQ(grid.GetLayout().groups[0].type, 3);
    EXPECT_EQ(grid.GetLayout().groups[0].columns, 4);
    EXPECT_EQ(grid.GetLayout().groups[1].firstColumn, 6);
}

// The oven operator's cure value and the recipe's levels are read in their
// columns: per schedule the time above its third, second and first
// temperature and the value, per level the time above it and when it was
// reached; a probe that is not a temperature shows the invalid text.
TEST_F(OperatorResultsGridTest, CureValuesAndLevelTimesFillTheirColumnsUnderTheirTemperatures)
{
    // Probe 1 rises to 205 degrees and stays: above the schedule's 190 and
    // 200, never its 210; probe 2 stays at 20.
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        2, 120, [](int probe, int sample) { return probe == 0 ? std::min(20.0 + 5.0 * sample, 205.0) : 20.0; }, true);
    CRecipe* recipe = run->GetProcessFile()->GetRecipe();
    auto* cures = new CVantrelValueAnalysisParameters;
    // The readings reach 190 degrees at sample 34, 200 at sample 36 and their ceiling of 205 at
    // sample 37. The times above the two lower temperatures therefore differ, and the one above
    // 210 is zero.
    cures->AddCureSchedule(CCureSchedule());   // 210, 200 and 190 degrees
    recipe->AddAnalysisParameters(cures);
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    levels->AddLevel(100.0, 1, 0);
    recipe->AddAnalysisParameters(levels);
    Calculate(*run, {new CVantrelValueAnalysis, new CTimeAtMeasurementAnalysis});
    UseAnalyses(options, 2, {7, 3});
    Show(run.get(), options);
    ASSERT_EQ(grid.GetLayout().groups.size(), 2u);
    ASSERT_EQ(grid.GetLayout().groups[0].columns, 4);
    ASSERT_EQ(grid.GetLayout().groups[1].firstColumn, 6);

    const auto* values =
        dynamic_cast<const CVantrelValueAnalysisResults*>(run->FindResultsSet(0, 0, 7)->GetAnalysis(0)->GetResults());
    ASSERT_NE(values, nullptr);
    const CVantrelValueResult* cure = values->GetResultAt(0, 0, 0);
    ASSERT_TRUE(cure != nullptr && cure->IsValid());
    // Makes sure the three times differ from one another before the cells are compared; with equal
    // times, columns shown in the wrong order would pass unnoticed.
    ASSERT_GT(cure->GetTimeAboveLow().GetMilliseconds(), cure->GetTimeAboveMid().GetMilliseconds());
    ASSERT_EQ(cure->GetTimeAboveHigh().GetMilliseconds(), 0);
    auto time = [this](long long ms) { return CString(units.FormatTime(ms).c_str()); };
    // The columns run from the lowest temperature to the highest, so the low time comes first. An
    // empty text in the last field means that the loop checks the header alone; the value in
    // column 6 is compared further down.
    const struct {
        int column;
        CString header;
        CString shown;
    } cells[] = {
        {1, CString("Time above\n") + units.FormatTemperature(190.0).c_str(), time(cure->GetTimeAboveLow().GetMilliseconds())},
        {2, CString("Time above\n") + units.FormatTemperature(200.0).c_str(), time(cure->GetTimeAboveMid().GetMilliseconds())},
        {3, CString("Time above\n") + units.FormatTemperature(210.0).c_str(), time(0)},
        {6, CString("Time above\n") + units.FormatTemperature(100.0).c_str(), CString()},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(Text(1, c.column).Find(c.header), 0) << Text(1, c.column).GetString();
        if (!c.shown.IsEmpty()) {
            EXPECT_EQ(Text(2, c.column), c.shown);
        }
    }
    CString value;
    // The cell shows a cure value below zero as 0.00, so the expected text is clamped in the same
    // way before it is formatted.
    value.Format("%.2f", std::max(cure->GetCureValue(), 0.0));
    EXPECT_EQ(Text(2, 4), value);
    EXPECT_EQ(Text(0, 1).Find("Schedule"), 0) << "the schedule names its four columns";

    // Probe 1 passes 100 degrees at 16 s and stays above it.
    const auto* timeAt = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(
        run->FindResultsSet(0, 0, 3)->GetAnalysis(0)->GetResults());
    ASSERT_NE(timeAt, nullptr);
    // Read at probe 0 and the first level, which are the indices behind row 2 and columns 6 and 7.
    const CTimeAtMeasurementResult* above = timeAt->GetResult(0, 0, 0);
    ASSERT_TRUE(above != nullptr && above->IsValid());
    EXPECT_GT(above->GetTime().GetMilliseconds(), 0);
    EXPECT_EQ(Text(2, 6), time(above->GetTime().GetMilliseconds()));
    EXPECT_EQ(Text(2, 7), time(above->GetFirstTime().GetMilliseconds()));
    // The two comparisons before it build the expected text from the same result as the cell. This
    // one rules out that the cell fell back to the invalid text.
    EXPECT_NE(Text(2, 6), CString(units.GetInvalidValueText().c_str()));
}

// A humidity probe shows its maximum, mean and minimum, the temperature
// probes the invalid text there; each probe reads its own row of the results
// of its kind, also after a probe of another kind.
TEST_F(OperatorResultsGridTest, AHumidityProbeShowsItsMaximumMeanAndMinimumAndEachProbeItsOwnResults)
{
    // Probe 2 is a humidity channel read with probe 1's temperature: 40 %RH
    // rising to 59 %RH; probe 3 rises from 30 to 49 degrees.
    std::unique_ptr<CVekfile> run = MakeSampleRun(3, 20, [](int probe, int sample) {
        return probe == 1 ? 40.0 + sample : probe == 2 ? 30.0 + sample : 25.0;
    }, true);
    // Measurement type 3 turns the middle channel into the humidity probe. It sits between two
    // temperature probes on purpose of the row checks: the probe after it must not slip into its
    // results.
    run->GetProbeResult(1)->SetMeasurementType(3);
    // The humidity analysis and its inner maximum/minimum, as a recipe of
    // the oven family holds them.
    CRecipe* recipe = run->GetProcessFile()->GetRecipe();
    for (CAnalysisParameters* parameters :
         std::initializer_list<CAnalysisParameters*>{new CHumidityAnalysisParameters,
                                                     new CMaximumMinimumAnalysisParameters(3)}) {
        // Instance 3 keeps the humidity's own maximum/minimum parameters apart from the plain ones
        // added after the loop, which have the same class but keep their initial instance.
        parameters->SetInstance(3);
        recipe->AddAnalysisParameters(parameters);
    }
    recipe->AddAnalysisParameters(new CMaximumMinimumAnalysisParameters);
    Calculate(*run, {new CHumidityAnalysis, new CMaximumMinimumAnalysis});
    UseAnalyses(options, 2, {19, 2});
    Show(run.get(), options);
    ASSERT_EQ(grid.GetLayout().groups.size(), 2u);
    // Maximum, mean and minimum take columns 1 to 3 and the separator takes 4, so the temperature
    // group begins at 5.
    ASSERT_EQ(grid.GetLayout().groups[0].columns, 3);
    ASSERT_EQ(grid.GetLayout().groups[1].firstColumn, 5);
    EXPECT_EQ(Text(0, 2).Find("Mean"), 0) << Text(0, 2).GetString();
    const CString invalid(units.GetInvalidValueText().c_str());
    // Twenty readings from 40 to 59 give a maximum of 59.0, a mean of (40 + 59) / 2 = 49.5 and a
    // minimum of 40.0. The last probe ends at 30 + 19 = 49 degrees. The humidity probe has the
    // invalid text in the temperature group, just as the temperature probes have it in the
    // humidity group.
    const struct {
        int row, column;
        CString shown;
    } cells[] = {
        {3, 1, "59.0"}, {3, 2, "49.5"}, {3, 3, "40.0"},             // the humidity probe
        {2, 1, invalid}, {4, 1, invalid},                           // temperatures
        {4, 5, CString(units.FormatTemperature(49.0, true).c_str())},  // the probe after it
        {2, 5, CString(units.FormatTemperature(25.0, true).c_str())},
        {3, 5, invalid},
    };
    for (const auto& c : cells)
        EXPECT_EQ(Text(c.row, c.column), c.shown) << c.row << "," << c.column;
    // Each probe is named by its number and the unit of what it measures.
    CScopedStringTable texts{{{33886, "#%1"}, {33171, "C"}, {33147, "%RH"}}};
    // The names are built during the fill, so the replaced texts show after a refill. "#%1"
    // becomes "#1" on row 2, and the unit in brackets follows the probe's measurement type.
    grid.FillResults(false);
    EXPECT_EQ(Text(2, 0), CString("#1 (") + units.GetTemperatureUnitText().c_str() + ")");
    EXPECT_EQ(Text(3, 0), CString("#2 (%RH)"));
}

// Slopes and rise times fill their columns: the food family's steepest rise
// and fall with their times, the rise through each of the recipe's ranges
// under the range it names.
TEST_F(OperatorResultsGridTest, SlopesAndRiseTimesFillTheirColumns)
{
    // Both probes rise 3 degrees a sample up to sample 40 and then fall by 1, which gives a
    // steepest rise and a steepest fall of different size. The fall ends at 98 degrees and so
    // doesn't run through the whole range from 100 down to 50; the rise does.
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        2, 80, [](int probe, int sample) { return sample < 40 ? 20.0 + 3.0 * sample - probe : 137.0 - (sample - 40); },
        true);
    CRecipe* recipe = run->GetProcessFile()->GetRecipe();
    recipe->AddAnalysisParameters(new CSlopeAnalysisParameters);
    auto* ranges = new CRiseFallAnalysisParameters;
    CRiseFallRange range;
    range.SetLow(50.0);
    range.SetHigh(100.0);
    ranges->AddRange(range);
    recipe->AddAnalysisParameters(ranges);
    Calculate(*run, {new CSlopeAnalysis, new CRiseFallAnalysis});
    CGlobalOptions food(6);
    UseAnalyses(food, 6, {5, 4});
    Show(run.get(), food);
    ASSERT_EQ(grid.GetLayout().groups.size(), 2u);
    ASSERT_EQ(grid.GetLayout().groups[0].columns, 4) << "the food family shows the fall too";
    // Four slope columns in 1 to 4 and a separator in 5 put the single rise range in column 6.
    ASSERT_EQ(grid.GetLayout().groups[1].firstColumn, 6);
    const auto* slopes =
        dynamic_cast<const CSlopeAnalysisResults*>(run->FindResultsSet(0, 0, 5)->GetAnalysis(0)->GetResults());
    const auto* rises =
        dynamic_cast<const CRiseFallAnalysisResults*>(run->FindResultsSet(0, 0, 4)->GetAnalysis(0)->GetResults());
    ASSERT_TRUE(slopes != nullptr && rises != nullptr);
    // Probe index 1 is read, so the cells compared are on row 3. Its readings lie 1 degree below
    // the first probe's on the way up.
    const CSlopeResult* slope = slopes->GetSlopeResult(1, 0);
    const CRiseFallResult* rise = rises->GetResult(1, 0);
    ASSERT_TRUE(slope != nullptr && slope->IsValid() && rise != nullptr && rise->IsRiseFound());
    EXPECT_EQ(Text(3, 1), CString(units.FormatSlope(slope->GetSteepestRise()).c_str()));
    EXPECT_EQ(Text(3, 2), CString(units.FormatTime(slope->GetSteepestRiseTime()).c_str()));
    EXPECT_EQ(Text(3, 3), CString(units.FormatSlope(slope->GetSteepestFall()).c_str()));
    EXPECT_EQ(Text(3, 4), CString(units.FormatTime(slope->GetSteepestFallTime()).c_str()));
    EXPECT_GT(rise->GetRiseTime().GetMilliseconds(), 0);
    EXPECT_EQ(Text(3, 6), CString(units.FormatTime(rise->GetRiseTime()).c_str()));
    // A rise the analysis could only estimate carries "*".
    const_cast<CRiseFallResult*>(rise)->SetPartial(1);
    grid.FillResults(false);
    EXPECT_EQ(Text(3, 6), CString(units.FormatTime(rise->GetRiseTime()).c_str()) + "*");
    EXPECT_EQ(Text(0, 6).Find("(" + CString(units.FormatTemperature(50.0).c_str())), 0) << Text(0, 6).GetString();
    // In a cell covering two rows the text belongs to the upper one, so the lower row must not
    // contain it a second time.
    EXPECT_EQ(Text(1, 1).Find("Max. rising slope"), -1) << "the slope header covers both header rows";
    EXPECT_EQ(Text(0, 1).Find("Max. rising slope"), 0) << Text(0, 1).GetString();
}

// The food operator reads each lethality set's F time in minutes and its
// decimal reductions under the set's number and name.
TEST_F(OperatorResultsGridTest, EachLethalitySetShowsItsFTimeAndDecimalReductions)
{
    // Ten minutes at the reference temperature.
    std::unique_ptr<CVekfile> run = MakeSampleRun(1, 601, [](int, int) { return 121.1; }, true);
    CRecipe* recipe = run->GetProcessFile()->GetRecipe();
    // The sample recipe may already carry parameters of this type. They are reused if so, because
    // a second object of the same type and instance would leave open which one the analysis reads.
    auto* lethality = dynamic_cast<CF0AnalysisParameters*>(recipe->FindAnalysisParameters(10, 0));
    if (lethality == nullptr) {
        lethality = new CF0AnalysisParameters;
        recipe->AddAnalysisParameters(lethality);
    }
    // Drops whatever sets the parameters came with, so the one added next is number 1, as the
    // header "#1. Spores" expects.
    lethality->RemoveAllLethalityParameters();
    lethality->AddLethalityParameters(new CLethalityParameters(CDegreesC(121.1, kUnitCelsius), CDegreesC(10.0, kUnitCelsius),
                                                               CMilliseconds(12000), "Spores"));
    Calculate(*run, {new CF0Analysis});
    CGlobalOptions food(6);
    UseAnalyses(food, 6, {10});
    Show(run.get(), food);
    ASSERT_EQ(grid.GetLayout().groups.size(), 1u);
    ASSERT_GE(grid.GetLayout().groups[0].columns, 2);
    const auto* results =
        dynamic_cast<const CF0AnalysisResults*>(run->FindResultsSet(0, 0, 10)->GetAnalysis(0)->GetResults());
    ASSERT_NE(results, nullptr);
    const CF0Result* result = results->GetResultAt(0, 0, 0);
    ASSERT_TRUE(result != nullptr && result->IsValid());
    EXPECT_NEAR(result->GetFTime().GetMilliseconds() / 60000.0, 10.0, 0.2);
    CString minutes, reductions;
    // Milliseconds divided by 60000 are minutes, written with two decimals as in the cell; the 0.2
    // minute tolerance above applies to the calculated time and not to the text.
    minutes.Format("%.2f", result->GetFTime().GetMilliseconds() / 60000.0);
    reductions.Format("%.2f", result->GetDecimalReductions());
    EXPECT_EQ(Text(2, 1), minutes);
    EXPECT_EQ(Text(2, 2), reductions);
    EXPECT_EQ(Text(0, 1), CString("#1. Spores"));
}

// With the cook value shown the food operator also reads the cook time and
// its ratio to each set's F time, under the cook parameters' name.
TEST_F(OperatorResultsGridTest, TheCookValueShowsItsTimeAndItsRatioToEachSet)
{
    std::unique_ptr<CVekfile> run = MakeSampleRun(1, 601, [](int, int) { return 121.1; }, true);
    CRecipe* recipe = run->GetProcessFile()->GetRecipe();
    // One lethality set of the F0 and one of the cook value.
    auto lethalitySet = [recipe](short type, double reference, double z, const char* name) {
        auto* parameters = dynamic_cast<CF0AnalysisParameters*>(recipe->FindAnalysisParameters(type, 0));
        if (parameters == nullptr) {
            parameters = new CF0AnalysisParameters;
            parameters->SetType(type);
            recipe->AddAnalysisParameters(parameters);
        }
        parameters->RemoveAllLethalityParameters();
        parameters->AddLethalityParameters(new CLethalityParameters(
            CDegreesC(reference, kUnitCelsius), CDegreesC(z, kUnitCelsius), CMilliseconds(12000), name));
    };
    lethalitySet(CF0AnalysisParameters::kTypeCode, 121.1, 10.0, "Spores");
    lethalitySet(CF0AnalysisParameters::kCookValueTypeCode, 100.0, 33.0, "Cook");
    // The F0 set holds the cook value as its second analysis.
    CResultsSet set;
    const CF0Analysis f0;
    set.AddAnalysis(&f0);
    // Type and flags are set before the analysis is added, since the set stores a copy and later
    // changes to this local would not reach it. Both analyses go into one set, which the helper
    // with its one set per analysis can't do.
    CF0Analysis cook;
    cook.SetType(CF0AnalysisParameters::kCookValueTypeCode);
    cook.SetFlags(1u);
    set.AddAnalysis(&cook);
    run->AddResultsSet(set);
    run->ResetResultsSets(false, false, 99);
    run->CalculateRun(true, false, 99);

    CGlobalOptions food(6);
    UseAnalyses(food, 6, {10});
    food.SetShowF0CookValue(1);
    Show(run.get(), food);
    ASSERT_EQ(grid.GetLayout().groups.size(), 1u);
    // The F time and the reductions take columns 1 and 2, the cook time 3 and its ratio to the F
    // time 4.
    ASSERT_EQ(grid.GetLayout().groups[0].columns, 4);
    // The set is looked up by type 10, and the cook value is then found inside it by its own type
    // code.
    const CResultsSet* held = run->FindResultsSet(0, 0, 10);
    ASSERT_NE(held, nullptr);
    const auto* f0Results = dynamic_cast<const CF0AnalysisResults*>(held->FindAnalysis(10, 0)->GetResults());
    const CAnalysis* cookAnalysis = held->FindAnalysis(CF0AnalysisParameters::kCookValueTypeCode, 0);
    ASSERT_TRUE(f0Results != nullptr && cookAnalysis != nullptr);
    const auto* cookResults = dynamic_cast<const CF0AnalysisResults*>(cookAnalysis->GetResults());
    ASSERT_NE(cookResults, nullptr);
    const CF0Result* f0Result = f0Results->GetResultAt(0, 0, 0);
    const CF0Result* cookResult = cookResults->GetResultAt(0, 0, 0);
    ASSERT_TRUE(f0Result != nullptr && f0Result->IsValid() && cookResult != nullptr && cookResult->IsValid());
    // 21.1 degrees above the cook's reference with z 33.
    const double cookMinutes = cookResult->GetFTime().GetMilliseconds() / 60000.0;
    // The rate at 121.1 degrees is 10 to the power of 21.1 / 33, about 4.36, so ten minutes count
    // as roughly 43.6 cook minutes. The ratio to the F time of ten minutes is then about 4.36.
    EXPECT_NEAR(cookMinutes, 10.0 * std::pow(10.0, 21.1 / 33.0), 1.0);
    CString minutes;
    minutes.Format("%.2f", cookMinutes);
    EXPECT_EQ(Text(2, 3), minutes);
    const double ratio = static_cast<double>(cookResult->GetFTime().GetMilliseconds()) /
                         static_cast<double>(f0Result->GetFTime().GetMilliseconds());
    EXPECT_EQ(Text(2, 4), CString(units.FormatValue(ratio, 4).c_str()));
    EXPECT_EQ(Text(0, 3), CString("Cook"));
    CGXRange covered;
    ASSERT_TRUE(grid.GetCoveredCellsRowCol(0, 3, covered));
    // The name "Cook" spans the time and the ratio, columns 3 and 4 of the upper header row; the
    // two are told apart in the row below it.
    EXPECT_EQ(covered.right, 4u);
    EXPECT_EQ(Text(1, 3).Find("C0"), 0) << Text(1, 3).GetString();
    EXPECT_EQ(Text(1, 4), CString("#1. C0 / F0"));

    // Without the cook result its cells keep the invalid text.
    const_cast<CF0Result*>(cookResult)->SetValid(0);
    grid.FillResults(false);
    EXPECT_EQ(Text(2, 3), CString(units.GetInvalidValueText().c_str()));
    EXPECT_EQ(Text(2, 4), CString(units.GetInvalidValueText().c_str()));
}

// The food family's chilling is a combined set: per range, from its high
// end down to its low end, the time of the fall through it.
TEST_F(OperatorResultsGridTest, TheChillingShowsEachRangesFallTime)
{
    // Up 3 degrees a sample to 137 and down again at the same rate to 20. The 60 degrees from 90
    // to 30 take 20 samples, and the fall lies wholly within the run.
    std::unique_ptr<CVekfile> run = MakeSampleRun(
        2, 80, [](int probe, int sample) { return sample < 40 ? 20.0 + 3.0 * sample - probe : 137.0 - 3.0 * (sample - 40); },
        true);
    auto* chilling = new CRiseFallAnalysisParameters;
    CRiseFallRange range;
    range.SetLow(30.0);
    range.SetHigh(90.0);
    chilling->AddRange(range);
    CRiseFallAnalysis chill;
    // The range belongs to the analysis itself here and not to the recipe, so the run's recipe
    // gets no parameters for it.
    chill.SetParameters(chilling);
    chill.SetFlags(10u);
    CResultsSet set;
    // Kind 1 and category 3 identify the combined set. The same pair must stand in the option
    // below and in the lookup, or the set isn't matched and the grid has no group for it.
    set.SetKind(1);
    set.SetCategory(3);
    set.AddAnalysis(&chill);
    run->AddResultsSet(set);
    run->ResetResultsSets(false, false, 99);
    run->CalculateRun(true, false, 99);

    CGlobalOptions food(6);
    // Built by hand because the helper fills in the type alone and would ask for a set of the
    // initial kind and category.
    auto analyses = std::make_unique<COperatorModeWizardAnalysisOptions>(6);
    analyses->GetOptions().clear();
    CResultsSetOption option;
    option.m_kind = 1;
    option.m_category = 3;
    option.m_analysisType = 4;
    analyses->GetOptions().push_back(option);
    food.GetOperatorModeWizardOptions()->SetAnalysisOptions(std::move(analyses));
    Show(run.get(), food);
    ASSERT_EQ(grid.GetLayout().groups.size(), 1u);
    ASSERT_EQ(grid.GetLayout().groups[0].columns, 1);
    const CAnalysis* held = run->FindResultsSet(1, 3, 4)->FindAnalysis(4, 0);
    const auto* results = dynamic_cast<const CRiseFallAnalysisResults*>(held->GetResults());
    ASSERT_NE(results, nullptr);
    const CRiseFallResult* fall = results->GetResult(1, 0);
    ASSERT_TRUE(fall != nullptr && fall->IsValid() && fall->IsFallFound());
    EXPECT_GT(fall->GetFallTime().GetMilliseconds(), 0);
    EXPECT_EQ(Text(3, 1), CString(units.FormatTime(fall->GetFallTime()).c_str()));
    // A fall is headed from its high end, so the text starts with 90; the rise range in the slope
    // test starts with its low end.
    EXPECT_EQ(Text(0, 1).Find("(" + CString(units.FormatTemperature(90.0).c_str())), 0) << Text(0, 1).GetString();
    EXPECT_EQ(Text(1, 1).Find("Fall time"), 0) << Text(1, 1).GetString();
}

// A reflow survey grades each probe: its differences from the survey are
// bold in the alarm colour when red, in the warning colour when amber.
TEST_F(OperatorResultsGridTest, ReflowSurveyDifferencesShowInTheColourOfTheirGrade)
{
    std::unique_ptr<CVekfile> run = MakeSampleRun(3, 20, [](int, int sample) { return 20.0 + sample; }, true);
    CResultsSet set;
    const CReflowMarquonAnalysis survey;   // the set keeps a copy
    set.AddAnalysis(&survey);
    run->AddResultsSet(set);
    CAnalysis* analysis = run->FindResultsSet(0, 0, 17)->GetAnalysis(0);
    // Nothing has been calculated in this test, so the results may not exist yet. They are then
    // created and filled by hand, which lets the test choose the grades directly.
    if (analysis->GetResults() == nullptr)
        analysis->CreateResults();
    auto* results = dynamic_cast<CReflowMarquonAnalysisResults*>(analysis->GetResults());
    ASSERT_NE(results, nullptr);
    // One entry for each of the three probes. The table is set up before the loop, as the loop
    // writes into the entries it provides.
    results->ResetTable(3, 1);
    // One grade per probe in row order: none on row 2, amber on row 3 and red on row 4.
    const unsigned grades[3] = {0, CReflowMarquonAnalysisResults::gradeAmber, CReflowMarquonAnalysisResults::gradeRed};
    for (int p = 0; p < 3; ++p) {
        CReflowMarquonResult* entry = results->GetEntry(p, 0);
        entry->SetValid(1);
        entry->SetToleranceStatus(2);
        // The differences are 2, 3 and 4 degrees, so row 3 must read 3.0. The mean is kept at ten
        // times its shown value: 10.0 appears as 1.0.
        entry->SetLargestDifference(2.0 + p);
        entry->SetLargestDifferenceTime(CMilliseconds(5000));
        entry->SetMeanDifference(10.0);
        entry->AddAlarmFlags(grades[p]);
    }
    UseAnalyses(options, 3, {17});
    // Must be set before the grid is filled. A colour of its own tells the ungraded probe's cell
    // from one that was left without a result colour.
    options.SetValidResultColor(RGB(200, 255, 200));
    Show(run.get(), options);
    ASSERT_EQ(grid.GetLayout().groups.size(), 1u);
    ASSERT_EQ(grid.GetLayout().groups[0].columns, 3);
    EXPECT_EQ(Text(3, 1), CString(units.FormatTemperatureDifference(3.0, true).c_str()));
    EXPECT_EQ(Text(3, 3), CString(units.FormatTemperatureDifference(1.0, true).c_str())) << "a tenth of the kept mean";
    const struct {
        int row;
        COLORREF colour;
        bool bold;
    } rows[] = {{2, options.GetValidResultColor(), false}, {3, options.GetWarningColor(), false},
                {4, options.GetAlarmResultColor(), true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const CGXStyle style = grid.LookupStyleRowCol(static_cast<ROWCOL>(r.row), 1);
        EXPECT_EQ(style.GetInterior().GetColor(), r.colour);
        EXPECT_EQ(style.GetFont().GetBold() != 0, r.bold);
    }
}

TEST_F(OperatorResultsGridTest, AnF0TimeBeyondAMillionMinutesShowsTheInvalidTextWithTheLimit)
{
    grid.InitGrid();
    grid.SetFormatter(&units);
    // No run is shown in this test, so the grid gets its size by hand before single cells are
    // written.
    grid.SetColCount(2);
    grid.SetRowCount(3);
    const CString invalid(units.GetInvalidValueText().c_str());
    // Returns 1 when the time is shown and 0 when the invalid text takes its place. The value is
    // written with two decimals, 12.345 as 12.35.
    EXPECT_EQ(grid.SetF0TimeCell(2, 1, 12.345, false), 1);
    EXPECT_EQ(Text(2, 1), CString("12.35"));
    EXPECT_EQ(grid.SetF0TimeCell(2, 2, 1000000.5, false), 0);
    EXPECT_EQ(Text(2, 2), invalid);
    const CString tip = grid.LookupStyleRowCol(2, 2).GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT);
    EXPECT_NE(tip.Find("1000000"), -1) << tip.GetString();
    // A negative time is refused like one beyond the limit.
    EXPECT_EQ(grid.SetF0TimeCell(3, 1, -1.0, false), 0);
    EXPECT_EQ(Text(3, 1), invalid);
}

TEST_F(OperatorResultsGridTest, HiddenSetsAndRunsWithoutARecipeTakeNoColumns)
{
    std::unique_ptr<CVekfile> run = MaxMinRun(3);
    UseAnalyses(options, 2, {2});
    // The only analysis asked for is also the hidden one, so no group is left and the grid has no
    // result columns at all.
    runs.hiddenType = 2;
    Show(run.get(), options);
    EXPECT_TRUE(grid.GetLayout().groups.empty());
    EXPECT_EQ(grid.GetColCount(), 0u);

    // Shows the type again, so the empty grid below is due to the missing recipe and not to the
    // customisation.
    runs.hiddenType = -1;
    std::unique_ptr<CVekfile> bare = MakeSampleRun(3, 10, [](int, int) { return 20.0; }, false);
    // The options and the formatter from the earlier fill stay in place; the run alone is
    // exchanged. The count remains 0 because the fill changes nothing.
    grid.SetRun(bare.get());
    grid.FillResults(true);
    EXPECT_EQ(grid.GetColCount(), 0u) << "a run without a recipe leaves the grid as it was";
}

TEST_F(OperatorResultsGridTest, ThePageShowsAtMostTenProbesUnscrolled)
{
    UseAnalyses(options, 2, {2});
    CFakeCommsHost host;
    CCommsManager manager(0, &host);
    CUsersManager users;
    // The second number counts the visible rows as the grid does, without row 0: three probes give
    // 3 + 1 = 4, and twenty are cut to 10 + 1 = 11.
    for (const auto& [probes, rows] : {std::pair<int, int>{3, 4}, {20, 11}}) {
        SCOPED_TRACE(probes);
        COperatorModeWizard wizard(nullptr, &manager, &options, &users);
        // The wizard is initialised, shown and given its events before the run is set, so the page
        // is later laid out inside a window that exists.
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        // Hands the run over: the wizard owns it from here, and the test reaches it through
        // GetDownloadedRun.
        wizard.SetDownloadedRun(MaxMinRun(probes));
        // Pages are numbered from 1 but fetched by an index from 0, hence the subtraction.
        auto* page = dynamic_cast<COperatorModeWizardDisplayResults*>(wizard.GetPage(21 - 1));
        ASSERT_NE(page, nullptr);
        page->EnsureInitialised();
        page->resize(600, 400);
        // Activation fills the grid and places the chart, so the size must be set before it.
        page->OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page->GetGridVisibleRows(), rows);
        // The limit concerns the visible height alone. All twenty probes are in the grid and can
        // be reached by scrolling.
        EXPECT_EQ(static_cast<int>(page->GetGrid()->GetRowCount()), probes + 1);
        EXPECT_FALSE(page->GetGrid()->isHidden());
        ASSERT_NE(page->GetChart(), nullptr);
        EXPECT_EQ(page->GetChart()->GetVekfile(), wizard.GetDownloadedRun()) << "the run is on the chart";
        EXPECT_LE(page->GetChart()->geometry().bottom(), page->GetGrid()->geometry().top()) << "above the grid";
    }
}

// The left button switches a probe, never the last one on, off; the right
// one shows it alone or every probe again. The recipe's peak difference
// takes in the probes left on either way.
TEST_F(OperatorResultsGridTest, ProbeNameClicksSwitchProbesOnlyOneOrAllAgain)
{
    // The peak difference is asked for so that its parameters are in the recipe; the grid itself
    // shows just the maximum/minimum.
    std::unique_ptr<CVekfile> run = MaxMinRun(3, true);
    UseAnalyses(options, 2, {2});
    Show(run.get(), options);
    int changes = 0;
    grid.SetProbesChangedHandler([&] { ++changes; });
    auto enabled = [&] {
        std::vector<int> on;
        for (int p = 0; p < run->GetProbeCount(); ++p)
            on.push_back(run->GetProbeResult(p)->IsEnabled() ? 1 : 0);
        return on;
    };
    const auto* peak =
        dynamic_cast<const CPeakDifferenceAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(6, 0));
    ASSERT_NE(peak, nullptr);
    // A probe beyond the stored flags counts as included, so a recipe whose flags were never
    // written reads as one that takes in every probe.
    auto included = [&] {
        std::vector<int> in;
        for (int p = 0; p < run->GetProbeCount(); ++p)
            in.push_back(p < peak->GetProbeFlagCount() ? peak->IsProbeIncluded(p) : 1);
        return in;
    };
    struct SClick
    {
        ROWCOL row, column;
        bool right;
        int changed;
        std::vector<int> after;
    };
    // The clicks build on one another, each starting from the state the last one left. Probe 2
    // goes off and on; a result cell and a header cell do nothing; a right click leaves probe 1
    // alone; a left click on it is refused without a notification; a second right click brings
    // back the others. Row 9 lies below the last probe and is ignored.
    for (const SClick& c : {SClick{3, 0, false, 1, {1, 0, 1}}, SClick{3, 0, false, 1, {1, 1, 1}},
                            SClick{4, 1, false, 0, {1, 1, 1}}, SClick{1, 0, false, 0, {1, 1, 1}},
                            SClick{2, 0, true, 1, {1, 0, 0}}, SClick{2, 0, false, 0, {1, 0, 0}},
                            SClick{2, 0, true, 1, {1, 1, 1}},
                            SClick{9, 0, true, 0, {1, 1, 1}}}) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column << (c.right ? " right" : " left"));
        const int before = changes;
        if (c.right)
            grid.OnRButtonClickedRowCol(c.row, c.column, 0, CPoint());
        else
            grid.OnLButtonClickedRowCol(c.row, c.column, 0, CPoint());
        EXPECT_EQ(changes - before, c.changed);
        EXPECT_EQ(enabled(), c.after);
        // The recipe's flags must match the enabled probes after each step, the refused clicks
        // included.
        EXPECT_EQ(included(), c.after);
    }
}

// Each probe's name is its button, down while the probe is off. The button
// of the only probe left on goes down under the click (the button's own
// toggle) and comes back up: the probe stays on.
TEST_F(OperatorResultsGridTest, TheLastProbeOnKeepsItsButtonUp)
{
    std::unique_ptr<CVekfile> run = MaxMinRun(2, true);
    UseAnalyses(options, 2, {2});
    Show(run.get(), options);
    // Reads the button back from the grid and also fails if the cell has no button, so a missing
    // button can't pass for a state.
    const auto state = [this](ROWCOL row) {
        GX_PROBE_STATE shown = GX_PROBE_NONE;
        EXPECT_TRUE(grid.GetProbeButtonState(row, 0, shown)) << row;
        return shown;
    };
    ASSERT_TRUE(grid.IsProbeButton(2, 0));
    ASSERT_TRUE(grid.IsProbeButton(3, 0));
    // Imitates a real click: the button flips first and the grid is told afterwards. The order
    // matters, since the grid has to correct a flip that has already happened when it refuses to
    // switch the probe off.
    const auto click = [this](ROWCOL row) {
        GX_PROBE_STATE shown = GX_PROBE_NONE;
        grid.GetProbeButtonState(row, 0, shown);
        grid.SetProbeButtonState(row, 0, shown == GX_PROBE_ON ? GX_PROBE_OFF : GX_PROBE_ON);
        grid.OnLButtonClickedRowCol(row, 0, 0, CPoint());
    };
    click(3);
    EXPECT_FALSE(run->GetProbeResult(1)->IsEnabled());
    EXPECT_EQ(state(3), GX_PROBE_OFF);
    // Probe 1 is the last one on. Its button is flipped to off before the call, so finding it on
    // again proves that the grid put it back.
    click(2);
    EXPECT_TRUE(run->GetProbeResult(0)->IsEnabled()) << "the last probe on stays on";
    EXPECT_EQ(state(2), GX_PROBE_ON) << "and its button up";
    click(3);
    EXPECT_TRUE(run->GetProbeResult(1)->IsEnabled());
    EXPECT_EQ(state(3), GX_PROBE_ON);
}

TEST_F(OperatorResultsGridTest, ThePageDrawsTheRecipeLevelsUnlessTheCustomisationHidesTheirAnalysis)
{
    UseAnalyses(options, 2, {2});
    CFakeCommsHost host;
    CCommsManager manager(0, &host);
    CUsersManager users;
    // The first pass hides nothing; the second hides type 3, the analysis the levels belong to.
    // The type is set before the page is activated, which is when the lines are drawn up.
    for (int hidden : {-1, 3}) {
        SCOPED_TRACE(hidden);
        runs.hiddenType = hidden;
        COperatorModeWizard wizard(nullptr, &manager, &options, &users);
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        std::unique_ptr<CVekfile> run = MaxMinRun(3);
        auto* levels = new CTimeAtMeasurementAnalysisParameters;
        levels->AddLevel(150.0, 1, 0);
        levels->AddLevel(180.0, 1, 0);
        // The levels go in while the test still owns the run; after the move below the local
        // pointer is empty. No recalculation is needed because the lines come from the recipe and
        // not from results.
        run->GetProcessFile()->GetRecipe()->AddAnalysisParameters(levels);
        wizard.SetDownloadedRun(std::move(run));
        auto* page = dynamic_cast<COperatorModeWizardDisplayResults*>(wizard.GetPage(21 - 1));
        ASSERT_NE(page, nullptr);
        page->EnsureInitialised();
        page->resize(600, 400);
        page->OnActivatePage(TRUE, TRUE);
        ASSERT_NE(page->GetColouredLine(), nullptr);
        // Starts as false, so the second pass doesn't depend on the call writing a value for a
        // line that isn't drawn.
        BOOL last = FALSE;
        page->GetColouredLine()->GetActive(19, last);
        EXPECT_EQ(last != FALSE, hidden < 0) << "the last level on the last line";
    }
    runs.hiddenType = -1;
}

TEST_F(OperatorResultsGridTest, ThePageMovesTheOvenStartOnceAtATimeAndSavesAnAutomaticRunOnLeaving)
{
    UseAnalyses(options, 2, {2});
    CFakeCommsHost host;
    CCommsManager manager(0, &host);
    CUsersManager users;
    QTemporaryDir folder;
    // Registers the fixture's options globally for saving runs. The pointer is withdrawn at the
    // end of the test because the options are destroyed with the fixture.
    SetVekfileSaveOptions(&options);
    // The prompted pass must come first. Both passes use the same folder and file name, and the
    // automatic pass writes the file; in the reverse order the check that a prompted run leaves no
    // file would find it there.
    for (int prompted : {1, 0}) {
        SCOPED_TRACE(prompted);
        options.GetOperatorModeWizardOptions()->m_promptResultsFile = prompted;
        COperatorModeWizard wizard(nullptr, &manager, &options, &users);
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        wizard.SetDownloadedRun(MaxMinRun(3));
        // A folder deep enough that the caption must shorten the path.
        const QString deep = folder.filePath(QStringLiteral("the runs of the fourth line, kept for the audit"));
        // Succeeds in the second pass too, as a path that exists already counts as made.
        ASSERT_TRUE(QDir().mkpath(deep));
        const CString path = kalvix::ui::ToCString(deep + QStringLiteral("/line 4.vek"));
        wizard.GetDownloadedRun()->SetFilename(path);
        // The narrow window is the other half of the shortening: the caption has to fit 560
        // pixels, which the long folder name doesn't allow in full.
        wizard.resize(560, wizard.height());
        auto* page = dynamic_cast<COperatorModeWizardDisplayResults*>(wizard.GetPage(21 - 1));
        ASSERT_NE(page, nullptr);
        page->EnsureInitialised();
        page->resize(600, 400);
        page->OnActivatePage(TRUE, TRUE);
        // A rectangle's bottom is its last pixel row, so 1 leads to the first row below it and 4
        // more are the gap. A button ending at 295 puts the grid's top at 300.
        const QRect button = page->GetOvenStartButton()->geometry();
        EXPECT_FALSE(page->GetOvenStartButton()->isHidden());
        EXPECT_EQ(button.bottom() + 1 + 4, page->GetGrid()->geometry().top()) << "4 pixels above the grid";
        EXPECT_LE(page->GetChart()->geometry().bottom(), button.top()) << "the chart above the button";
        EXPECT_EQ(page->GetPageTitle().Find("line 4") >= 0, prompted == 0) << "the path only for an automatic name";
        // The button's two companions stand beside it, on its bottom line.
        for (QWidget* control : page->GetOvenStartControls()) {
            ASSERT_NE(control, nullptr);
            EXPECT_FALSE(control->isHidden());
            EXPECT_EQ(control->geometry().bottom(), button.bottom());
            // The button is among the controls the loop visits, so it is held to the left edge
            // alone; the other two must begin no further left than where it ends.
            EXPECT_GE(control->geometry().left(), control == page->GetOvenStartButton() ? 0 : button.right());
        }
        if (prompted == 0) {
            // The caption names the page and the run's place, the path
            // shortened to the room the caption leaves.
            EXPECT_EQ(wizard.GetCaption(), wizard.GetTitlePrefix() + " : " + page->GetPageTitle());
            EXPECT_GE(wizard.GetCaption().Find("..."), 0) << wizard.GetCaption().GetString();
            EXPECT_LE(QFontMetrics(wizard.font()).horizontalAdvance(kalvix::ui::ToQString(wizard.GetCaption())),
                      wizard.width());
            // The header text is checked only if the wizard has a banner, and is measured in the
            // banner's own font and width.
            if (QWidget* banner = wizard.GetBanner()) {
                EXPECT_GE(page->GetHeaderText().Find("line 4"), 0);
                EXPECT_LE(QFontMetrics(banner->font()).horizontalAdvance(kalvix::ui::ToQString(page->GetHeaderText())),
                          banner->width());
            }
        }

        page->OnAdjustOvenStart();
        CAdjustOvenStartSimpleDlg* dialog = page->GetOvenStartDialog();
        ASSERT_NE(dialog, nullptr);
        // The first call returns with the dialog still open. Asking again must keep that dialog
        // and not open a second one.
        page->OnAdjustOvenStart();
        EXPECT_EQ(page->GetOvenStartDialog(), dialog) << "one adjustment only";
        // The cursor is the oven start with the oven's zone entries, which
        // move with it while the zones themselves are hidden.
        CGLineTools* cursor = nullptr;
        // The chart carries several plug-ins, so the cursor is picked out by its name.
        for (long i = 0; i < page->GetChart()->GetNumberOfPlugins(); ++i)
            if (page->GetChart()->GetPlugin(i)->GetName() == "OperatorModeWizardDisplayResultsOvenStartCursor")
                cursor = dynamic_cast<CGLineTools*>(page->GetChart()->GetPlugin(i));
        ASSERT_NE(cursor, nullptr);
        const COven* oven = wizard.GetDownloadedRun()->GetOven();
        ASSERT_NE(oven, nullptr);
        // A line at the entry of each zone inside the oven and one closing
        // the last of them.
        int inside = 0;
        for (int z = 0; z < oven->GetZoneCount(); ++z)
            inside += oven->GetZone(z)->IsInsideOven() ? 1 : 0;
        ASSERT_GE(inside, 1);
        ASSERT_EQ(cursor->GetLineCount(), inside + 1);
        EXPECT_EQ(cursor->GetLine(0)->caption, std::string(GetOvenStartCursorCaption().GetString()));
        EXPECT_EQ(cursor->GetLine(0)->position, 0.0) << "the run's times count from its oven start";
        bool named = false;
        for (int line = 1; line < cursor->GetLineCount(); ++line)
            named = named || !cursor->GetLine(line)->label.empty();
        EXPECT_TRUE(named) << "the zones inside are named on their lines";
        dialog->OnOK();
        QApplication::processEvents();
        // Accepting the adjustment marks the run as unsaved in both passes; the difference shows
        // when the page is left.
        EXPECT_EQ(wizard.m_bSavePending, 1);
        page->OnLeavePage(TRUE);
        EXPECT_EQ(QFileInfo::exists(deep + QStringLiteral("/line 4.vek")), prompted == 0);
        // Leaving saves the automatic run and clears the mark, so 0 is left. The prompted one
        // keeps its 1, and no file is written.
        EXPECT_EQ(wizard.m_bSavePending, prompted) << "a prompted run is saved later";

        // Without them the chart takes the room down to the grid.
        page->m_bShowOvenStartControls = 0;
        // The flag takes effect when the page is activated again, so the layout is read after this
        // call.
        page->OnActivatePage(TRUE, FALSE);
        for (QWidget* control : page->GetOvenStartControls())
            EXPECT_TRUE(control->isHidden());
        EXPECT_EQ(page->GetChart()->geometry().bottom() + 1 + 4, page->GetGrid()->geometry().top());
    }
    // The options belong to the fixture and are about to go, so the global pointer must not
    // outlast them.
    SetVekfileSaveOptions(nullptr);
}

} // namespace
} // namespace operator_mode_results_grid_test
