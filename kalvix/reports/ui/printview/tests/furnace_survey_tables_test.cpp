// The set-point tables of a furnace survey report: plain texts for a single
// probe, the first of equal minima marked, tolerances in the heading and
// correction rows in Fahrenheit.

#include "kalvix/reports/ui/printview/grids/furnace_survey_tables.h"

#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/controls/ui/grids/range_report_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "platform/ui/dc.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace furnace_survey_tables_test {

namespace {

// Holds everything a table needs for one set point of 800 °C with a tolerance of ±5 °C: a drawing
// surface, a run, the parameters and hand-written results. The input points at the fixture's own
// members, so a test can change results, units or parameters after construction and the next table
// built sees the change. Changes therefore have to come before the call that builds the table.
struct SurveyFixture
{
    explicit SurveyFixture(int probes)
        : application((kalvix::ui::test::App(), 0)), image(800, 600, QImage::Format_RGB32), painter(&image),
          dc(&painter), results(nullptr)
    {
        // The run reads a constant 800; the survey results below are set by hand rather than
        // calculated from it, so each test chooses its own numbers.
        run = MakeSampleRun(probes, 60, [](int, int) { return 800.0; }, false);
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(800.0, kUnitCelsius));
        point.SetLowerTolerance(CDegreesC(-5.0, kUnitCelsius));
        point.SetUpperTolerance(CDegreesC(5.0, kUnitCelsius));
        point.SetEndTime(CMilliseconds(600000));
        parameters.AddSetPoint(point);
        results.SetSize(probes, 1);
        for (int i = 0; i < probes; ++i)
        {
            CFurnaceSurveyResult* r = results.GetSurveyResult(i, 0);
            r->SetValid(1);
            r->SetProbeNumber(i + 1);
            // The figures rise by one degree per probe and agree with each other: probe 1 runs
            // from 795 to 802, which is -5 and +2 from the set point with a spread of 7, and probe
            // 3 from 797 to 804.
            r->SetMinimum(795.0 + i);
            r->SetMaximum(802.0 + i);
            r->SetAverage(799.0);
            r->SetSpread(7.0);
            r->SetMaximumDeviation(2.0 + i);
            r->SetMinimumDeviation(-5.0 + i);
            r->SetCpk(1.5);
        }
        CFurnaceSurveyOverallResult* o = results.GetOverallResult(0);
        o->SetValid(1);
        // Because the readings rise with the probe number, the first probe is the coldest and the
        // last the hottest. With one probe, both names fall on probe 1.
        o->m_lowestMinimumProbe.m_nProbeNumber = 1;
        o->m_highestMaximumProbe.m_nProbeNumber = probes;
        o->m_earliestArrivalProbe.m_nProbeNumber = 1;
        o->m_latestArrivalProbe.m_nProbeNumber = probes;
        o->m_earliestArrival = CMilliseconds(1000);
        o->m_latestArrival = CMilliseconds(61000);
        o->m_dCpk = 1.2;
        input.run = run.get();
        input.results = &results;
        input.parameters = &parameters;
        input.display = &display;
        input.units = &units;
    }

    std::string Text(const CMaxSpreadReportGrid& grid, int row, int column)
    {
        // The cast lets the helper take a const grid; the text is copied into a std::string and
        // the cell is left unchanged.
        return std::string(const_cast<CMaxSpreadReportGrid&>(grid).GetCell(row, column)->text);
    }

    // Members are initialised in the order of declaration, so this one comes first: its
    // initialiser calls App() and discards the result through the comma operator, which sets up
    // the application before the image and painter are made.
    int application;
    // Image, painter and device context must stay in this order. Each is built on the one before
    // it, and destruction runs backwards, so the painter is gone before the image it paints on.
    QImage image;
    QPainter painter;
    CDC dc;
    std::unique_ptr<CVekfile> run;
    CFurnaceSurveyAnalysisParameters parameters;
    CFurnaceSurveyAnalysisResults results;
    CFurnaceSurveyAnalysisDisplayOptions display;
    CUnitsFormatter units;
    SFurnaceSurveyTableInput input;
};

// The caller has to keep the returned table in a named variable for the whole test. A discarded
// temporary would be destroyed at the end of its statement, before any grid is built.
CScopedStringTable SurveyTexts()
{
    return CScopedStringTable({{1435, "Tolerance"}, {42513, "+/-"}, {33137, "+"},
                               {2493, "Set point %d: %s %s, %s, window %s"}, {1907, "Logger %s %s"},
                               {1908, "Probe %s %s"}, {24074, "%s: class %s"}});
}

} // namespace

TEST(FurnaceSurveyTables, OneProbeShowsPlainTextsInsteadOfRangeMarks)
{
    auto strings = SurveyTexts();
    SurveyFixture f(1);
    auto grid = BuildFurnaceSurveySetPointTable(&f.dc, f.input, 0);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), kSurveyTableRows);
    EXPECT_EQ(grid->GetColumnCount(), 2);
    // With a single probe the coldest and the hottest are the same, so there are no two columns
    // for a mark to run between; the overall values stand as text in the probe's own column.
    EXPECT_EQ(grid->GetRangeCount(), 0);
    EXPECT_FALSE(f.Text(*grid, kSurveyRowOverallSpread, 1).empty());
    // The fixture sets arrivals 60 seconds apart, yet a lag needs two probes, so the row shows the
    // text for an invalid value.
    EXPECT_EQ(f.Text(*grid, kSurveyRowLag, 1), f.units.GetInvalidValueText());
    // The overall row takes the 1.2 of the overall result and the row checked next the 1.5 of the
    // probe itself; differing numbers show that the two are not mixed up.
    EXPECT_EQ(f.Text(*grid, kSurveyRowOverallCapability, 1), "1.20");
    EXPECT_EQ(f.Text(*grid, kSurveyRowCapability, 1), "1.50");
    // Symmetric tolerance: one value after the sign.
    const std::string heading = f.Text(*grid, kSurveyRowHeading, 1);
    EXPECT_NE(heading.find("Tolerance +/-" + f.units.FormatTemperatureDifference(5.0)), std::string::npos) << heading;
}

TEST(FurnaceSurveyTables, SeveralProbesGetRangeMarksAndTheExtremesAreMarked)
{
    auto strings = SurveyTexts();
    SurveyFixture f(3);
    // Probes 1 and 2 share the lowest minimum; the calculation names probe 1.
    f.results.GetSurveyResult(1, 0)->SetMinimum(795.0);
    CFurnaceSurveyOverallResult* o = f.results.GetOverallResult(0);
    SProbeNumberOverlayIndexPair one, two;
    one.m_nProbeNumber = 1;
    two.m_nProbeNumber = 2;
    // The ties list both probes while the lowest minimum still names probe 1 from the fixture.
    // Bold type follows the named probe, the extreme deviation follows the ties.
    o->m_lowestMinimumTies = {one, two};
    o->m_dLowestMinimumDeviation = -5.0;
    auto grid = BuildFurnaceSurveySetPointTable(&f.dc, f.input, 0);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetRangeCount(), 3) << "spread, lag and overall capability";
    // Each mark runs between the columns of the probes it names (probe n
    // stands in column n): the spread from the coldest probe (1) to the
    // hottest (3), the lag from the first to arrive (1) to the last (3), the
    // capability from the first valid probe to the last.
    for (int i = 0; i < 3; ++i) {
        const CRangeCellInfo* mark = grid->GetRange(i);
        ASSERT_NE(mark, nullptr);
        // Offsets count from one, so offset 1 is the base column itself: base column 1 with
        // offsets 1 and 3 spans columns 1 to 3.
        EXPECT_EQ(mark->baseColumn + mark->firstOffset - 1, 1) << "mark " << i;
        EXPECT_EQ(mark->baseColumn + mark->secondOffset - 1, 3) << "mark " << i;
    }
    EXPECT_NE(grid->GetCell(kSurveyRowMinimum, 1)->styleFlags & REPORT_STYLE_BOLD, 0) << "the coldest is bold";
    EXPECT_EQ(grid->GetCell(kSurveyRowMinimum, 2)->styleFlags & REPORT_STYLE_BOLD, 0) << "only the first of equal minima";
    EXPECT_EQ(f.Text(*grid, kSurveyRowExtremeDeviation, 1), f.Text(*grid, kSurveyRowExtremeDeviation, 2))
        << "both carry the lowest deviation";
    EXPECT_FALSE(f.Text(*grid, kSurveyRowExtremeDeviation, 1).empty());
}

// Red stands for a reading outside the set point's tolerance (800 ±5 °C),
// whichever probe it is and in either unit; the row's extreme is bold, red
// only when it is outside too.
TEST(FurnaceSurveyTables, RedMarksTheReadingsOutsideTheToleranceOnly)
{
    auto strings = SurveyTexts();
    const struct
    {
        const char* name;
        int unit;
    } units[] = {{"Celsius", 0}, {"Fahrenheit", 1}};
    for (const auto& u : units) {
        SCOPED_TRACE(u.name);
        SurveyFixture f(3);
        // Only the unit of the formatter changes; the results stay in Celsius. The same cells must
        // therefore be red in both passes.
        f.units.SetTemperatureUnit(u.unit);
        // Probe 1: every reading inside, the coldest. Probe 2: a maximum
        // of 805.1 °C (1481.2 °F), outside, though not the hottest named.
        // Probe 3: the hottest named, at the upper limit itself.
        const struct
        {
            double minimum, maximum, average, maxDeviation, minDeviation;
        } readings[] = {{795.0, 801.0, 799.0, 1.0, -5.0}, {797.0, 805.1, 801.0, 5.1, -3.0},
                        {798.0, 805.0, 801.5, 5.0, -2.0}};
        for (int i = 0; i < 3; ++i) {
            CFurnaceSurveyResult* r = f.results.GetSurveyResult(i, 0);
            r->SetMinimum(readings[i].minimum);
            r->SetMaximum(readings[i].maximum);
            r->SetAverage(readings[i].average);
            r->SetMaximumDeviation(readings[i].maxDeviation);
            r->SetMinimumDeviation(readings[i].minDeviation);
        }
        CFurnaceSurveyOverallResult* o = f.results.GetOverallResult(0);
        // Probe 3 is named the hottest although probe 2 reads 0.1 °C more. This separates the two
        // marks: column 2 of the maximum row must be red but not bold, column 3 bold but not red.
        o->m_highestMaximumProbe.m_nProbeNumber = 3;
        auto grid = BuildFurnaceSurveySetPointTable(&f.dc, f.input, 0);
        ASSERT_NE(grid, nullptr);
        const COLORREF red = RGB(255, 0, 0);
        // The limits themselves count as inside: the minimum of 795.0 and the maximum of 805.0
        // stay uncoloured, and so do the deviations -5.0 and +5.0, while 805.1 and +5.1 turn red.
        const struct
        {
            int row, column;
            bool red, bold;
        } cells[] = {
            {kSurveyRowMinimum, 1, false, true},  {kSurveyRowMinimum, 2, false, false},
            {kSurveyRowMaximum, 1, false, false}, {kSurveyRowMaximum, 2, true, false},
            {kSurveyRowMaximum, 3, false, true},  {kSurveyRowAverage, 2, false, false},
            {kSurveyRowDeviation, 1, false, false}, {kSurveyRowDeviation, 2, true, false},
            {kSurveyRowDeviation, 3, false, false},
        };
        for (const auto& c : cells) {
            SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.column));
            const SCellInfo* cell = grid->GetCell(c.row, c.column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->textColour == red, c.red) << cell->text.GetString();
            EXPECT_EQ((cell->styleFlags & REPORT_STYLE_BOLD) != 0, c.bold) << cell->text.GetString();
        }
        EXPECT_EQ(f.Text(*grid, kSurveyRowMaximum, 2), f.units.FormatTemperature(805.1));
    }
}

// A class not reached says what stopped it: readings beyond every class, or
// (with the tolerance counted in) a tolerance wider than every class. The
// set point is 800 ±5 °C; the classes ±3 and ±4 °C.
TEST(FurnaceSurveyTables, AClassNotReachedSaysWhatStoppedIt)
{
    auto strings = SurveyTexts();
    // Readings of -2.0 to +2.5 fit the ±3 class. A high of +7.0 exceeds even ±4. In the last case
    // the readings would fit again, but the ±5 tolerance is counted in and is wider than ±4.
    const struct
    {
        const char* name;
        double low, high;
        int includeTolerance;
        const char* said;
    } cases[] = {
        {"within the first class", -2.0, 2.5, 0, "class 1"},
        {"beyond every class", -2.0, 7.0, 0, " (readings -2.0/+7.0"},
        {"the tolerance counted in", -2.0, 2.5, 1, " (tolerance -5.0/+5.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurveyFixture f(1);
        CFurnaceClassSpecification classes;
        classes.AddClass(-3.0, 3.0);
        classes.AddClass(-4.0, 4.0);
        f.parameters.AddClassSpecification(&classes);
        f.parameters.m_nIncludeToleranceInFurnaceClass = c.includeTolerance;
        CFurnaceSurveyOverallResult* o = f.results.GetOverallResult(0);
        o->m_dLowestMinimumDeviation = c.low;
        o->m_dHighestMaximumDeviation = c.high;
        // Classification reads the specifications and the tolerance switch from the parameters, so
        // both must be set before this call, and the call must come before the table is built.
        ClassifyFurnaceSurvey(f.parameters, 0, c.low, c.high, *o);
        auto grid = BuildFurnaceSurveySetPointTable(&f.dc, f.input, 0);
        ASSERT_NE(grid, nullptr);
        const std::string text = f.Text(*grid, kSurveyRowClass, 1);
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
    }
}

// The classes of several specifications, each not reached and why, make a
// line far wider than the probes' columns: the table wraps it in its row
// and prints it, where a single line would not be printed at all.
TEST(FurnaceSurveyTables, AClassLineWiderThanTheProbesIsPrintedWrapped)
{
    auto strings = SurveyTexts();
    SurveyFixture f(4);
    // The vector gets its full size at once, so the addresses handed to the parameters in the loop
    // are not moved by later growth.
    std::vector<CFurnaceClassSpecification> specifications(3);
    const char* names[] = {"Aerospace furnace class", "Customer specification", "Heat treatment class"};
    for (std::size_t i = 0; i < specifications.size(); ++i) {
        specifications[i].m_strName = names[i];
        specifications[i].AddClass(-3.0, 3.0);
        f.parameters.AddClassSpecification(&specifications[i]);
    }
    CFurnaceSurveyOverallResult* o = f.results.GetOverallResult(0);
    o->m_dLowestMinimumDeviation = -5.0;
    o->m_dHighestMaximumDeviation = 5.0;
    // Deviations of ±5 lie outside the single ±3 class of each of the three specifications, so
    // each one adds its reason to the line.
    ClassifyFurnaceSurvey(f.parameters, 0, -5.0, 5.0, *o);
    auto grid = BuildFurnaceSurveySetPointTable(&f.dc, f.input, 0);
    ASSERT_NE(grid, nullptr);
    grid->FitRowsToWrappedText();
    grid->SetPageArea(0, 0, f.image.width(), f.image.height());
    grid->SetFirstRow(0);
    grid->SetFirstColumn(0);
    grid->FitPage(FALSE);
    // A new QImage has uninitialised pixels; the white fill makes sure that any other colour
    // counted below was drawn by the grid.
    f.image.fill(Qt::white);
    grid->Draw();
    CRect cell;
    grid->GetCellRect(&cell, kSurveyRowClass, 1, TRUE);
    const std::string text = f.Text(*grid, kSurveyRowClass, 1);
    ASSERT_NE(text.find("beyond every class"), std::string::npos) << text;
    // Without this check the test could pass on a line that fits unwrapped, and the ink found
    // would prove nothing about wrapping.
    ASSERT_GT(f.painter.fontMetrics().horizontalAdvance(QString::fromStdString(text)), cell.Width())
        << "the line is wider than its row";
    // Inside the cell, away from its border lines.
    int ink = 0;
    for (int y = cell.top + 2; y < cell.bottom - 2; ++y)
        for (int x = cell.left + 2; x < cell.right - 2; ++x)
            ink += f.image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_GT(ink, 0) << "the class line is printed";
}

TEST(FurnaceSurveyTables, AsymmetricToleranceAndCorrectionsInFahrenheit)
{
    auto strings = SurveyTexts();
    SurveyFixture f(1);
    // Limits of -5 and +10 differ in size, so the heading has to give both values, separated by a
    // slash, instead of one value after a common sign.
    f.parameters.GetSetPoint(0)->SetLowerTolerance(CDegreesC(-5.0, kUnitCelsius));
    f.parameters.GetSetPoint(0)->SetUpperTolerance(CDegreesC(10.0, kUnitCelsius));
    auto* correction = new CMeasurementCorrection;
    CMeasurementCorrectionProbes set;
    set.AddProbe(1);
    CMeasurementCorrectionSetPoint low, high;
    // Both points read 2 °C below their reference, 698 for 700 and 898 for 900, so the correction
    // is +2 °C at the 800 °C between them as well.
    low.m_dReference = 700.0;
    low.m_dFirstReading = 698.0;
    high.m_dReference = 900.0;
    high.m_dFirstReading = 898.0;
    set.AddSetPoint(low);
    set.AddSetPoint(high);
    correction->AddCorrectionProbes(&set);
    // The coefficients are calculated from the correction points, so this follows the adding of
    // the set.
    correction->CalculateCoefficients();
    f.run->SetMeasurementCorrection(correction, false);
    // Only the logger correction is switched on and given a run count; the probe correction row
    // must stay hidden.
    f.display.SetSwitch(CFurnaceSurveyAnalysisDisplayOptions::kShowLoggerCorrection, 1);
    f.input.loggerCorrectionRuns = 1;
    f.units.SetTemperatureUnit(1);
    auto grid = BuildFurnaceSurveySetPointTable(&f.dc, f.input, 0);
    ASSERT_NE(grid, nullptr);
    const std::string heading = f.Text(*grid, kSurveyRowHeading, 1);
    EXPECT_NE(heading.find("/+"), std::string::npos) << heading;
    EXPECT_TRUE(grid->IsRowVisible(kSurveyRowLoggerCorrection));
    EXPECT_FALSE(grid->IsRowVisible(kSurveyRowProbeCorrection));
    // A correction of +2 °C is +3.6 °F, not 35.6.
    const std::string corrected = f.Text(*grid, kSurveyRowLoggerCorrection, 1);
    EXPECT_EQ(corrected.substr(0, 4), "+3.6") << corrected;
}

// Each refusal is tested alone: first an index of 1 where only set point 0 exists, with the other
// inputs intact, then a valid index with null results.
TEST(FurnaceSurveyTables, MissingInputsGiveNoTable)
{
    auto strings = SurveyTexts();
    SurveyFixture f(1);
    EXPECT_EQ(BuildFurnaceSurveySetPointTable(&f.dc, f.input, 1), nullptr) << "no such set point";
    f.input.results = nullptr;
    EXPECT_EQ(BuildFurnaceSurveySetPointTable(&f.dc, f.input, 0), nullptr);
    // Ties go to the even last digit: 2.345 lies between 2.34 and 2.35 and gives 2.34, while 2.355
    // gives 2.36. Likewise 1.5 and 2.5 both give 2, where rounding halves up would turn 2.5 into
    // 3.
    EXPECT_DOUBLE_EQ(RoundHalfEven(2.345, 2), 2.34);
    EXPECT_DOUBLE_EQ(RoundHalfEven(2.355, 2), 2.36);
    EXPECT_DOUBLE_EQ(RoundHalfEven(1.5, 0), 2.0);
    EXPECT_DOUBLE_EQ(RoundHalfEven(2.5, 0), 2.0);
}

} // namespace furnace_survey_tables_test
