// The profile-adjusted temperature wizard: the defined bell and the run's
// mean profile, the creation-method checks, the edit page's commands and
// grid, the results page's refusals and the save page.
#include "kalvix/prediction/ui/pat_wizard.h"

#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/clipboard_text_export.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/tests/window_services_fixture.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/model/curves/profile_curve_edits.h"
#include "kalvix/model/curves/specification_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/ui/pat_edit_grid.h"
#include "kalvix/prediction/ui/pat_edit_page.h"
#include "kalvix/prediction/ui/pat_print.h"
#include "kalvix/prediction/ui/pat_results_page.h"
#include "kalvix/prediction/ui/pat_wizard_pages.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "grid/probe_button.h"
#include "grid/tests/grid_typing.h"
#include "platform/chart/graph.h"
#include "platform/gridkit/gx_range.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "kalvix/reports/print_options.h"
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

namespace pat_wizard_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Runs the wizard for the reflow family with known texts and with message boxes that are answered
// at once. What a box would have said is kept in messages, in the order it was asked.
class PatWizardTest : public WindowServicesTest
{
protected:
    PatWizardTest() : WindowServicesTest(kFamilyReflow) {}
    // Most of these texts are invented for the tests, so finding one in a message or on a button
    // shows which id was looked up.
    CScopedStringTable texts{{{1289, "no curve"}, {1744, "no usable probe"}, {1745, "not combined"},
                              {1739, "name needed"}, {1182, "bad name"}, {1740, ".pat"}, {1741, "replace?"},
                              {50302, "Enter a value from %1 to %2."}, {42690, "Split it"}, {42691, "Add one"},
                              {42692, "Drop one"}, {41982, "Print it"}, {42693, "Look first"},
                              {42694, "Copy plain"}}};
    std::vector<std::string> messages;
    // The handler reads this at each request, so a test can change its reply midway; the save test
    // goes from IDNO to IDYES.
    int answer = IDYES;
    // Declared after messages and answer, which the handler uses, so both exist before it is
    // installed and outlive it.
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return answer;
    }};
};

// The text the clipboard received last.
class CPatTestClipboard : public IClipboardService
{
public:
    // The object is the clipboard service for as long as it lives. The destructor sets the service
    // to null, not back to an earlier one, so tests keep one of these at a time.
    CPatTestClipboard() { SetClipboardService(this); }
    ~CPatTestClipboard() override { SetClipboardService(nullptr); }
    // The format name is ignored and each call overwrites the text, so a search sees just the last
    // thing written.
    bool SetText(const std::string& /*formatName*/, const std::string& written) override
    {
        text = written;
        return true;
    }
    std::string text;
};

// Takes the temperatures of the ideal trace in point order and drops the times, so index i of the
// result is point i, counted from 0.
std::vector<double> IdealValues(const CToleranceCurve& curve)
{
    std::vector<double> values;
    for (const SSpecificationPoint& p : ReadSpecificationPoints(curve.GetIdealTrace()))
        values.push_back(p.value);
    return values;
}

} // namespace

TEST_F(PatWizardTest, TheDefinedProfileIsTheBellOfItsSettings)
{
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    // A profile has one point more than it has segments: 11 points close 10 segments, each 360000
    // ms long in the default hour.
    EXPECT_EQ(wizard.GetPointCount(), 11);
    EXPECT_EQ(wizard.GetDuration().GetMilliseconds(), 3600000);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    ASSERT_EQ(wizard.BuildToleranceCurve(), 1);
    const CToleranceCurve& curve = *wizard.GetToleranceCurve();
    // The values fit 25 + 775 * exp(-0.18 * k * k), with k the number of points away from the
    // peak. For k = 1 that is 25 + 775 * 0.8353 = 672.3, and for k = 5 it is 25 + 8.6 = 33.6.
    const double expected[] = {33.6, 68.5, 178.4, 402.2, 672.3, 800.0, 672.3, 402.2, 178.4, 68.5, 33.6};
    const std::vector<double> values = IdealValues(curve);
    ASSERT_EQ(values.size(), 11u);
    for (std::size_t i = 0; i < 11; ++i)
        EXPECT_NEAR(values[i], expected[i], 0.05) << i;
    // The duration holds for the other traces too: the last point of trace 4, index 10, also lies
    // at one hour.
    EXPECT_EQ(ReadSpecificationPoints(curve.GetTrace(4))[10].time, 3600000);
    EXPECT_DOUBLE_EQ(wizard.GetUpperOuterWidth().GetCelsius(), 0.0);
    // Nine segments: an even point count repeats the peak.
    wizard.SetSegmentCount(9);
    wizard.SetPeakTemperature(CDegreesC(300.0, kUnitCelsius));
    ASSERT_EQ(wizard.BuildToleranceCurve(), 1);
    const std::vector<double> nine = IdealValues(*wizard.GetToleranceCurve());
    ASSERT_EQ(nine.size(), 10u);
    EXPECT_DOUBLE_EQ(nine[4], 300.0);
    EXPECT_DOUBLE_EQ(nine[5], 300.0);
}

TEST_F(PatWizardTest, ARunGivesTheMeanOfItsTemperatureProbesOrNothing)
{
    std::unique_ptr<CVekfile> run = MakeSampleRun(2, 120, [](int probe, int sample) { return 20.0 + 10 * probe + sample; }, false);
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromRun);
    // The failed build leaves the wizard usable: the same object builds a curve as soon as it is
    // given a run.
    EXPECT_EQ(wizard.BuildToleranceCurve(), 0);   // no run at all
    wizard.SetPresetRunFile(run.get());
    ASSERT_EQ(wizard.BuildToleranceCurve(), 1);
    const std::vector<double> values = IdealValues(*wizard.GetToleranceCurve());
    // The 120 samples of each probe come down to the wizard's default 11 points.
    ASSERT_EQ(values.size(), 11u);
    EXPECT_NEAR(values.front(), 25.0, 1e-6);   // (20 + 30) / 2
    EXPECT_EQ(run->GetProbeCount(), 2);        // the run itself keeps its probes
    // Probes that are switched off do not count towards the mean. With both off there is nothing
    // to average, so the build fails although the run is still set.
    for (int probe = 0; probe < 2; ++probe)
        run->GetProbeResult(probe)->SetEnabled(0);
    EXPECT_EQ(wizard.BuildToleranceCurve(), 0);
}

TEST_F(PatWizardTest, TheCreationPageRefusesSegmentsOutsideThreeToFifty)
{
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    CProfileAdjustedTemperatureWizardSelectCreationMethod page(&wizard);
    page.OnActivatePage(TRUE, TRUE);
    page.CheckDlgButton(CProfileAdjustedTemperatureWizardSelectCreationMethod::IDC_DEFINED, 1);
    // The handler is called by hand after the buttons are set; it carries the choice to the wizard
    // and decides the page's next choice, 1 for a defined profile and 0 for a run.
    page.OnMethodRadio();
    EXPECT_EQ(wizard.GetCreationMethod(), CToleranceCurveWizard::kFromBandValues);
    EXPECT_EQ(page.GetNextChoice(), 1);
    struct Case { const char* segments; BOOL accepted; int stored; };
    const Case cases[] = {{"2", FALSE, 10}, {"51", FALSE, 10}, {"3", TRUE, 3}, {"50", TRUE, 50}};
    for (const Case& c : cases) {
        // Put back to 10 before each case, so that a refused entry shows by the 10 still being
        // there and not by a value left from the case before.
        wizard.SetSegmentCount(10);
        page.SetDlgItemText(CProfileAdjustedTemperatureWizardSelectCreationMethod::IDC_SEGMENTS, c.segments);
        // The limits themselves are accepted: 3 and 50 are stored, while 2 and 51, one step
        // outside, leave the count alone.
        EXPECT_EQ(page.UpdateData(TRUE), c.accepted) << c.segments;
        EXPECT_EQ(wizard.GetSegmentCount(), c.stored) << c.segments;
    }
    // A peak above 2000 C stops the page before the segments are read.
    wizard.SetSegmentCount(10);
    page.SetDlgItemText(CProfileAdjustedTemperatureWizardSelectCreationMethod::IDC_PEAK, "2001");
    // 20 would be accepted by itself, so a count that stays at 10 shows that the segments were
    // never stored.
    page.SetDlgItemText(CProfileAdjustedTemperatureWizardSelectCreationMethod::IDC_SEGMENTS, "20");
    EXPECT_FALSE(page.UpdateData(TRUE));
    EXPECT_EQ(wizard.GetSegmentCount(), 10);
    page.CheckDlgButton(CProfileAdjustedTemperatureWizardSelectCreationMethod::IDC_DEFINED, 0);
    page.CheckDlgButton(CProfileAdjustedTemperatureWizardSelectCreationMethod::IDC_FROM_RUN, 1);
    page.OnMethodRadio();
    EXPECT_EQ(page.GetNextChoice(), 0);
}

TEST_F(PatWizardTest, TheEditPageSplitsAddsAndDeletesPoints)
{
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    CProfileAdjustedTemperatureWizardEdit page(&wizard);
    // Nothing in this test builds the curve directly: activating the page does it from the chosen
    // creation method, which therefore has to be set first.
    page.OnActivatePage(TRUE, TRUE);
    CToleranceCurve* curve = wizard.GetToleranceCurve();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(page.GetSelectedSegment(), 0);
    // The last point can be dragged out to ten days, no further.
    ASSERT_NE(page.GetCurveElement(), nullptr);
    // Times are in milliseconds, so ten days are 10 * 86400000.
    EXPECT_DOUBLE_EQ(page.GetCurveElement()->m_maximumTime, 864000000.0);
    // A click on the chart picks the segment under it.
    struct Click { double time; int segment; };
    // Points lie 360000 ms apart and segments count from 0. 400000 falls between points 1 and 2,
    // so it picks segment 1; 720000 is exactly point 2 and belongs to the segment that starts
    // there. Times before the start or past the end go to the first or last segment.
    for (const Click& c : {Click{-5000.0, 0}, Click{400000.0, 1}, Click{720000.0, 2}, Click{9e6, 9}}) {
        page.OnChartClickedAt(c.time);
        EXPECT_EQ(page.GetSelectedSegment(), c.segment) << c.time;
    }
    // The chart marks the selected segment from point to point.
    ASSERT_GE(page.GetHighlightSeriesIndex(), 0);
    CTSeries shape = page.GetChart()->GetSeries(page.GetHighlightSeriesIndex());
    EXPECT_TRUE(shape.GetActive());
    // The last click left segment 9 selected, which runs from 9 * 360000 = 3240000 to the end of
    // the hour.
    EXPECT_DOUBLE_EQ(shape.GetXValue(0), 3240000.0);
    EXPECT_DOUBLE_EQ(shape.GetXValue(1), 3600000.0);
    // The grid shows the segment's first temperature in blue, the others black.
    const auto colourAt = [&page](ROWCOL col) {
        // The style is looked up anew at each call, so the same lambda shows the colour before and
        // after the selection changes.
        return page.GetPatGrid()
            ->LookupStyleRowCol(CProfileAdjustedTemperatureEditGrid::kTemperatureRow, col)
            .GetTextColor();
    };
    // Column 0 holds the labels, so point i is in column i + 1: segment 9 starts at point 9, shown
    // in column 10.
    EXPECT_EQ(colourAt(10), RGB(0, 0, 255));
    EXPECT_EQ(colourAt(3), RGB(0, 0, 0));
    // -1 means no segment: the marking series goes inactive and the blue cell turns black again.
    page.SelectSegment(-1);
    EXPECT_FALSE(page.GetChart()->GetSeries(page.GetHighlightSeriesIndex()).GetActive());
    EXPECT_EQ(colourAt(10), RGB(0, 0, 0));
    page.SelectSegment(0);
    // Delete is off at the first point and does nothing there.
    EXPECT_FALSE(page.GetDlgItem(CProfileAdjustedTemperatureWizardEdit::IDC_DELETE)->isEnabled());
    // Called directly, past the disabled button, so it is the handler itself that has to leave the
    // first point alone.
    page.OnDeletePoint();
    EXPECT_EQ(GetProfilePointCount(*curve), 11);
    // Split segment 2: the mean time and temperature.
    page.SelectSegment(2);
    // Read before the split, because the expected point is worked out from the two old neighbours.
    const SpecificationPoints before = ReadSpecificationPoints(curve->GetIdealTrace());
    page.OnSplitSegment();
    curve = wizard.GetToleranceCurve();
    const SpecificationPoints split = ReadSpecificationPoints(curve->GetIdealTrace());
    ASSERT_EQ(split.size(), 12u);
    // Points 2 and 3 lie at 720000 and 1080000 ms with about 178.4 and 402.2 degrees. The new
    // point goes between them as index 3, at 900000 ms and about 290.3 degrees.
    EXPECT_EQ(split[3].time, (before[2].time + before[3].time) / 2);
    EXPECT_DOUBLE_EQ(split[3].value, (before[2].value + before[3].value) / 2.0);
    EXPECT_TRUE(page.GetDlgItem(CProfileAdjustedTemperatureWizardEdit::IDC_DELETE)->isEnabled());
    page.OnAddPoint();
    EXPECT_EQ(GetProfilePointCount(*curve), 13);
    // The added point comes 360000 ms after the old end, as long as the last interval was, and the
    // wizard's duration grows with it to 3960000.
    EXPECT_EQ(wizard.GetDuration().GetMilliseconds(), 3600000 + 360000);
    page.OnDeletePoint();
    EXPECT_EQ(GetProfilePointCount(*curve), 12);
    // The selection ends on segment 1, the one before segment 2 that was chosen for the split.
    EXPECT_EQ(page.GetSelectedSegment(), 1);
}

// The profile's last point dragged later on the chart ends the profile
// there: the wizard's duration and its box follow.
TEST_F(PatWizardTest, DraggingTheLastPointOnTheChartSetsTheDuration)
{
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    CProfileAdjustedTemperatureWizardEdit page(&wizard);
    page.OnActivatePage(TRUE, TRUE);
    CToleranceCurve* curve = wizard.GetToleranceCurve();
    ASSERT_NE(curve, nullptr);
    const int last = GetProfilePointCount(*curve) - 1;
    // With last at least 2, the index last / 2 used further down is neither the first nor the last
    // point; here it is 10 / 2 = 5.
    ASSERT_GE(last, 2);
    CGraph& chart = *page.GetChart();
    chart.SetLegendVisible(FALSE);
    chart.resize(800, 500);
    // The picture itself is not used. The call has the chart laid out at its new size, so that the
    // axes can turn values into pixels below.
    chart.GetPicture();
    const CTSeries ideal = page.GetCurveElement()->FindBandSeries(CToleranceCurve::traceIdeal);
    ASSERT_EQ(ideal.GetCount(), last + 1);
    // Both lambdas ask the axis at the moment of the call, so they follow a scale that has changed
    // since the chart was first drawn.
    auto x = [&chart](double time) { return chart.GetAxis(atBottom).CalcXPosValue(time); };
    auto y = [&chart](double value) { return chart.GetAxis(atLeft).CalcYPosValue(value); };
    const double end = ideal.GetXValue(last), value = ideal.GetYValue(last);
    ASSERT_DOUBLE_EQ(end, 3600000.0);
    // Kept as a pixel, since the same position is needed for the move, for the release and for
    // working out the dropped time.
    const long targetX = x(end + 60000.0);
    // The height stays the same through press, move and release, so the drag changes the point's
    // time and not its temperature.
    chart.ChartMouseDown(1, 0, x(end), y(value));
    chart.ChartMouseMove(0, targetX, y(value));
    chart.ChartMouseUp(1, 0, targetX, y(value));
    // An hour across at most 800 pixels makes a pixel 4500 ms wide or more, so the drop cannot be
    // expected at exactly end + 60000. Turning the pixel back into a time allows a tolerance of 1
    // ms.
    const double dropped = chart.GetAxis(atBottom).CalcPosPoint(targetX);
    const long long endTime = static_cast<long long>(ReadSpecificationPoints(curve->GetIdealTrace()).back().time);
    EXPECT_NEAR(static_cast<double>(endTime), dropped, 1.0);
    EXPECT_GT(endTime, 3600000);
    EXPECT_EQ(wizard.GetDuration().GetMilliseconds(), endTime);
    EXPECT_EQ(CString(page.GetDlgItemText(CProfileAdjustedTemperatureWizardEdit::IDC_DURATION)),
              CString(wizard.GetUnitsFormatter()->FormatTime(endTime).c_str()));

    // A point before the last leaves the duration alone.
    const CTSeries moved = page.GetCurveElement()->FindBandSeries(CToleranceCurve::traceIdeal);
    // The series was looked up again after the first drag, so the press lands on the point where
    // it is now drawn.
    const double middle = moved.GetXValue(last / 2), middleValue = moved.GetYValue(last / 2);
    chart.ChartMouseDown(1, 0, x(middle), y(middleValue));
    // This drag changes both time and temperature, by 20000 ms and 10 degrees, yet only the last
    // point may set the duration.
    chart.ChartMouseMove(0, x(middle + 20000.0), y(middleValue + 10.0));
    chart.ChartMouseUp(1, 0, x(middle + 20000.0), y(middleValue + 10.0));
    EXPECT_EQ(wizard.GetDuration().GetMilliseconds(), endTime);
}

// The point grid takes the grid font of the options, when they ask for one.
TEST_F(PatWizardTest, TheEditGridTakesTheOptionsGridFont)
{
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    const auto sizeOf = [](CProfileAdjustedTemperatureWizardEdit& page) {
        return page.GetPatGrid()->LookupStyleRowCol(1, 0).GetFont().GetSize();
    };
    // Built before the font source is set, so it shows the size the grid has without the options.
    CProfileAdjustedTemperatureWizardEdit plain(&wizard);
    // The flag says that the options ask for a font of their own. The height is negative, as
    // Windows font heights are when they give the character height in pixels.
    SetGridFontSettingsSource([](int& flag, int& height) {
        flag = 1;
        height = -23;
        return true;
    });
    CProfileAdjustedTemperatureWizardEdit page(&wizard);
    // The source is shared by all grids, so it is taken away at once. The page built in between
    // keeps its font, which shows that the grid reads the source while it is constructed.
    SetGridFontSettingsSource({});
    // At 96 pixels to the inch, 23 pixels are 23 * 72 / 96 = 17.25 points, held as 17.
    EXPECT_EQ(sizeOf(page), 17) << "23 pixels in points";
    EXPECT_NE(sizeOf(plain), sizeOf(page));
}

// The columns take the language pack's widths; a pack without them leaves
// the preset widths, not columns of no width.
TEST_F(PatWizardTest, TheEditGridsColumnsKeepTheirPresetWidthsWithoutTheLanguagePacksOnes)
{
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    {
        // This page has a block of its own, so it is gone before the language pack's widths are
        // set.
        CProfileAdjustedTemperatureWizardEdit page(&wizard);
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page.GetPatGrid()->GetColWidth(0), 115);
        EXPECT_EQ(page.GetPatGrid()->GetColWidth(1), 115) << "the values as wide as the labels";
    }
    // The first number is for the label column and the second for the value columns. The text is
    // set before the next page is made and activated.
    CStringTable::Instance().Set(1743, "90,60");
    CProfileAdjustedTemperatureWizardEdit page(&wizard);
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page.GetPatGrid()->GetColWidth(0), 90);
    EXPECT_EQ(page.GetPatGrid()->GetColWidth(1), 60);
}

TEST_F(PatWizardTest, TheEditPageButtonsAreLabelledFromTheLanguagePack)
{
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    // The page is not activated here, so the labels have to be in place once it is constructed.
    CProfileAdjustedTemperatureWizardEdit page(&wizard);
    using Page = CProfileAdjustedTemperatureWizardEdit;
    // Each button has a different text, so two labels that were swapped would be noticed.
    const struct {
        int id;
        const char* text;
    } buttons[] = {{Page::IDC_SPLIT, "Split it"},  {Page::IDC_ADD, "Add one"},       {Page::IDC_DELETE, "Drop one"},
                   {Page::IDC_PRINT, "Print it"}, {Page::IDC_PREVIEW, "Look first"}, {Page::IDC_COPY_FIXED_UNITS, "Copy plain"}};
    for (const auto& b : buttons) {
        const auto* button = page.GetDlgItemAs<QPushButton>(b.id);
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->text().toStdString(), b.text) << b.id;
    }
}

TEST_F(PatWizardTest, TheGridTakesTypedValuesAndShowsTheAdjustedTemperature)
{
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    CProfileAdjustedTemperatureWizardEdit page(&wizard);
    page.OnActivatePage(TRUE, TRUE);
    CProfileAdjustedTemperatureEditGrid* grid = page.GetPatGrid();
    CToleranceCurve* curve = wizard.GetToleranceCurve();
    // There is a value column for each of the 11 points beside the label column 0, so column c
    // shows point c - 1.
    ASSERT_EQ(grid->GetColCount(), 11u);
    // The expected text comes from the curve's own calculation, so this checks what the grid shows
    // and not the formula.
    const CDegreesC adjusted = curve->GetIdealTrace()->CalculateAdjustedTemperature(1.8);
    EXPECT_EQ(grid->GetValueRowCol(CProfileAdjustedTemperatureEditGrid::kAdjustedRow, 1),
              CString(formatter.FormatTemperature(adjusted.GetCelsius()).c_str()));
    // The average row is filled in even while it is hidden; hiding it does not leave the cell
    // empty.
    EXPECT_TRUE(grid->IsRowHidden(CProfileAdjustedTemperatureEditGrid::kAverageRow));
    EXPECT_FALSE(grid->GetValueRowCol(CProfileAdjustedTemperatureEditGrid::kAverageRow, 1).IsEmpty());
    // The layout is the curve's own: no sizing, no range selection.
    EXPECT_FALSE(grid->IsColSizingEnabled());
    EXPECT_FALSE(grid->IsRowSizingEnabled());
    EXPECT_FALSE(grid->IsCellSelectionEnabled());
    // A temperature typed into every trace; one above 2000 C is refused.
    grid->SetValueRange(CGXRange(CProfileAdjustedTemperatureEditGrid::kTemperatureRow, 4), "500");
    // Column 4 is point 3. The value goes into all five traces, so that the bands move together
    // with the ideal trace.
    for (int trace = 0; trace < 5; ++trace)
        EXPECT_DOUBLE_EQ(curve->GetTrace(trace)->GetValue(3), 500.0) << trace;
    grid->SetValueRange(CGXRange(CProfileAdjustedTemperatureEditGrid::kTemperatureRow, 4), "2100");
    // The refused value leaves the 500 of the entry before, both in the curve and in the cell.
    EXPECT_DOUBLE_EQ(curve->GetIdealTrace()->GetValue(3), 500.0);
    EXPECT_EQ(grid->GetValueRowCol(CProfileAdjustedTemperatureEditGrid::kTemperatureRow, 4),
              CString(formatter.FormatTemperature(500.0).c_str()));
    // Typed, the cell itself refuses it and says so.
    const std::size_t told = messages.size();
    ASSERT_TRUE(grid->SetCurrentCell(CProfileAdjustedTemperatureEditGrid::kTemperatureRow, 4));
    // Keys go through the cell's editor one by one, unlike SetValueRange above, so the check
    // happens when the cell is left.
    for (char ch : std::string("2100"))
        grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
    // Moving to another row is what makes the cell check its text. FALSE means that the cell could
    // not be left, and exactly one message goes with it.
    EXPECT_FALSE(grid->SetCurrentCell(CProfileAdjustedTemperatureEditGrid::kTimeRow, 4));
    EXPECT_EQ(messages.size(), told + 1);
    // FALSE gives up the typed text instead of storing it, so the refused 2100 does not hold up
    // the steps that follow.
    grid->TransferCurrentCell(FALSE);
    EXPECT_DOUBLE_EQ(curve->GetIdealTrace()->GetValue(3), 500.0);
    // An interval moves the later points and the duration with them.
    grid->SetValueRange(CGXRange(CProfileAdjustedTemperatureEditGrid::kIntervalRow, 1),
                        CString(formatter.FormatTime(60000).c_str()));
    EXPECT_EQ(ReadSpecificationPoints(curve->GetTrace(0))[1].time, 60000);
    // The first interval shrinks from 360000 to 60000 ms, so each later point comes 300000 ms
    // earlier and the profile ends at 3300000.
    EXPECT_EQ(wizard.GetDuration().GetMilliseconds(), 3600000 - 300000);
    // A typed duration rescales every point; the first stays at 0.
    page.SetDlgItemText(CProfileAdjustedTemperatureWizardEdit::IDC_DURATION, formatter.FormatTime(1800000).c_str());
    // Setting the field's text does not count as an edit here, so the test calls the handler that
    // applies the new duration.
    page.OnDurationEdited();
    const SpecificationPoints scaled = ReadSpecificationPoints(curve->GetIdealTrace());
    EXPECT_EQ(scaled.front().time, 0);
    EXPECT_EQ(scaled.back().time, 1800000);
    EXPECT_EQ(scaled[1].time, 32727);   // 60 s of 3300 s scaled to 1800 s
}

// A temperature or a time still being typed when Next is pressed (the cell
// not left) goes into the profile once its cell's range takes it; one out of
// range (a temperature below zero, a time past ten days) is told with its
// cell's message, stays typed and keeps the page; the profile keeps its point.
TEST_F(PatWizardTest, LeavingThePageStoresTheCellStillBeingTyped)
{
    // Both range messages are given the word the test looks for, "between", which the fixture's
    // own text for 50302 does not have.
    CStringTable::Instance().Set(50302, "Please enter a number between %1 and %2.");   // the fixture's table gives it back
    CStringTable::Instance().Set(50308, "Please enter a time between %1 and %2.");
    using G = CProfileAdjustedTemperatureEditGrid;
    struct Case
    {
        // For an accepted case, temperature tells whether the point's value or its time is
        // compared; refused says whether the page must stay.
        ROWCOL row;
        std::string typed;
        bool temperature;
        bool refused;
    };
    // Column 4 is point 3, at 1080000 ms. 700000 lies even before point 2 at 720000 and is still
    // accepted, because the range is measured from the profile's start and end and not from the
    // neighbouring points.
    for (const Case& c : {Case{G::kTemperatureRow, "480", true, false},
                          Case{G::kTimeRow, formatter.FormatTime(700000), false, false},
                          Case{G::kTemperatureRow, "-50", true, true},
                          Case{G::kTimeRow, formatter.FormatTime(864000000 + 60000), false, true}}) {
        SCOPED_TRACE(c.typed);
        // Each case has its own wizard and page, so text that was refused and stays typed cannot
        // reach the next one.
        CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
        wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
        CProfileAdjustedTemperatureWizardEdit page(&wizard);
        page.OnActivatePage(TRUE, TRUE);
        const CToleranceCurve* curve = wizard.GetToleranceCurve();
        const double temperatureBefore = curve->GetIdealTrace()->GetValue(3);
        const long long timeBefore = ReadSpecificationPoints(curve->GetIdealTrace())[3].time;
        grid_typing::TypeIntoCell(*page.GetPatGrid(), c.row, 4, c.typed);
        // Emptied after the typing, so that the count below covers just what leaving the page
        // reports.
        messages.clear();
        // UpdateData(TRUE) takes the open cell's text into the profile; FALSE is the answer that
        // keeps the user on the page.
        EXPECT_EQ(page.UpdateData(TRUE) == FALSE, c.refused);
        curve = wizard.GetToleranceCurve();
        if (c.refused) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find("between"), std::string::npos) << messages[0];
            CString kept;
            // Read from the cell's editor and not from the grid's values, since text that was
            // refused exists only in the editor.
            page.GetPatGrid()->GetCurrentCellControl()->GetCurrentText(kept);
            EXPECT_EQ(std::string(kept.GetString()), c.typed);
            EXPECT_DOUBLE_EQ(curve->GetIdealTrace()->GetValue(3), temperatureBefore);
            EXPECT_EQ(ReadSpecificationPoints(curve->GetIdealTrace())[3].time, timeBefore);
        } else if (c.temperature) {
            EXPECT_DOUBLE_EQ(curve->GetIdealTrace()->GetValue(3), 480.0);
        } else {
            EXPECT_EQ(ReadSpecificationPoints(curve->GetIdealTrace())[3].time, 700000);
        }
    }
}

// Times keep a second per point from the start and from the end of the ten
// days a profile may last; an interval is a second to ten days.
TEST_F(PatWizardTest, TypedTimesAndIntervalsStayInTheirPointsRanges)
{
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    CProfileAdjustedTemperatureWizardEdit page(&wizard);
    page.OnActivatePage(TRUE, TRUE);
    CProfileAdjustedTemperatureEditGrid* grid = page.GetPatGrid();
    ASSERT_EQ(grid->GetColCount(), 11u);
    using G = CProfileAdjustedTemperatureEditGrid;
    const SpecificationPoints points = ReadSpecificationPoints(wizard.GetToleranceCurve()->GetIdealTrace());
    ASSERT_EQ(points.size(), 11u);
    for (ROWCOL column = 1; column <= 11; ++column) {
        // Starts at -1 because the first point's time is 0: a call that wrote nothing would
        // otherwise go unnoticed in column 1.
        long long ms = -1;
        EXPECT_TRUE(grid->GetCellTimeValue(G::kTimeRow, column, ms)) << column;
        EXPECT_EQ(ms, points[column - 1].time) << column;
        // An interval belongs to the point it starts from. The last point has none after it, so
        // this row is read up to column 10.
        if (column < 11) {
            EXPECT_TRUE(grid->GetCellTimeValue(G::kIntervalRow, column, ms)) << column;
            EXPECT_EQ(ms, points[column].time - points[column - 1].time) << column;
        }
    }
    struct TypedTime
    {
        ROWCOL row;
        ROWCOL column;
        long long ms;
        bool accepted;
    };
    // The one accepted entry comes last, so the refused ones are all tried on the unchanged
    // profile.
    const TypedTime cases[] = {
        {G::kTimeRow, 3, 2000, false},                     // point 3: not before 3 s
        {G::kTimeRow, 11, 864000000 + 60000, false},       // beyond ten days
        {G::kIntervalRow, 1, 0, false},                    // no interval of 0
        {G::kIntervalRow, 1, 864000000 + 60000, false},    // beyond ten days
        {G::kIntervalRow, 1, 120000, true},
    };
    for (const TypedTime& typed : cases) {
        const std::string text = formatter.FormatTime(typed.ms);
        ASSERT_TRUE(grid->SetCurrentCell(typed.row, typed.column));
        for (char ch : text)
            grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
        // The move goes to the temperature row of the same column, so it leaves the typed cell
        // whichever of the two rows that is in.
        const bool left = grid->SetCurrentCell(G::kTemperatureRow, typed.column) != FALSE;
        EXPECT_EQ(left, typed.accepted) << typed.row << "/" << typed.column << " " << text;
        // A refused text has to be given up here, or the next case could not move to its own cell.
        if (!left)
            grid->TransferCurrentCell(FALSE);
    }
    // The first interval starts at 0, so the accepted 120000 ms is also the time of point 1.
    EXPECT_EQ(ReadSpecificationPoints(wizard.GetToleranceCurve()->GetIdealTrace())[1].time, 120000);
}

TEST_F(PatWizardTest, AOnePointCurveHasNoIntervalMeanOrAdjustedTemperature)
{
    CToleranceCurve curve;
    for (int trace = 0; trace < 5; ++trace) {
        auto* made = new CProbeResult(0);
        // A single point at time 0 makes a curve without any segment, the smallest one the grid is
        // given in these tests.
        WriteSpecificationPoints(*made, {{0, 150.0}});
        curve.SetTrace(made, trace);
    }
    // The average row is hidden unless this option is on, as the test of typed values shows; here
    // it has to appear.
    options.SetProfileAdjustedTemperatureShowProfileAverage(1);
    // The grid is used without its page, so the test hands it the formatter and the options
    // itself, before LayoutCurve fills the cells with them.
    CProfileAdjustedTemperatureEditGrid grid;
    grid.SetUnitsFormatter(&formatter);
    grid.SetOptions(&options);
    grid.LayoutCurve(&curve);
    EXPECT_EQ(grid.GetColCount(), 1u);
    EXPECT_FALSE(grid.IsRowHidden(CProfileAdjustedTemperatureEditGrid::kAverageRow));
    EXPECT_EQ(grid.GetValueRowCol(CProfileAdjustedTemperatureEditGrid::kTemperatureRow, 1),
              CString(formatter.FormatTemperature(150.0).c_str()));
    // Without a segment there is no interval, no mean and nothing to adjust. The cells stay empty
    // instead of showing 0, which could be taken for a value.
    EXPECT_TRUE(grid.GetValueRowCol(CProfileAdjustedTemperatureEditGrid::kIntervalRow, 1).IsEmpty());
    EXPECT_TRUE(grid.GetValueRowCol(CProfileAdjustedTemperatureEditGrid::kSegmentMeanRow, 1).IsEmpty());
    EXPECT_TRUE(grid.GetValueRowCol(CProfileAdjustedTemperatureEditGrid::kAdjustedRow, 1).IsEmpty());
}

TEST_F(PatWizardTest, PrintingHandsTheCurveAndChartOverWithoutTheSegmentSelection)
{
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    CProfileAdjustedTemperatureWizardEdit page(&wizard);
    page.OnActivatePage(TRUE, TRUE);
    // A segment other than the first is chosen, so that a selection merely put back to 0 would be
    // noticed after printing.
    page.SelectSegment(3);
    std::vector<SProfileCurvePrintJob> jobs;
    // Starts at 0, so that the -1 expected below can only come from the printer having looked at
    // the page.
    int selectionWhilePrinting = 0;
    CString pathSeen;
    SetProfileCurvePrinter([&](const SProfileCurvePrintJob& job) {
        // The job is copied, and its curve and chart pointers can still be compared later because
        // the wizard and the page own those objects and are alive. The path is copied as text, so
        // nothing depends on its pointer after the call.
        jobs.push_back(job);
        selectionWhilePrinting = page.GetSelectedSegment();
        pathSeen = job.pdfPath != nullptr ? *job.pdfPath : CString();
        // An arbitrary result that PrintCurve has to pass on unchanged; without a printer it gives
        // 0.
        return 2;
    });
    EXPECT_EQ(page.PrintCurve(SProfileCurvePrintJob::kPdf, "profile.pdf"), 2);
    // Taken away before the checks, because the lambda refers to locals of this test and a failed
    // ASSERT leaves the function at once.
    SetProfileCurvePrinter(nullptr);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].curve, wizard.GetToleranceCurve());
    EXPECT_EQ(jobs[0].chart, page.GetChart());
    EXPECT_EQ(jobs[0].output, SProfileCurvePrintJob::kPdf);
    EXPECT_EQ(pathSeen, CString("profile.pdf"));
    EXPECT_EQ(selectionWhilePrinting, -1);
    EXPECT_EQ(page.GetSelectedSegment(), 3);
    // Without a printer nothing is printed.
    EXPECT_EQ(page.PrintCurve(SProfileCurvePrintJob::kPrinter), 0);
}

TEST_F(PatWizardTest, CopyingInFixedUnitsWritesCelsiusAndLeavesTheUsersUnits)
{
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    CProfileAdjustedTemperatureWizardEdit page(&wizard);
    page.OnActivatePage(TRUE, TRUE);
    // Unit 1 is Fahrenheit. With one decimal it differs from the fixed form in both unit and
    // precision, so neither copy can pass for the other.
    formatter.SetTemperatureUnit(1);
    formatter.SetTemperatureDecimals(1);
    // Has to exist before the first copy, since it registers itself to receive the text.
    CPatTestClipboard clipboard;
    page.OnCopyInFixedUnits();
    // The peak of 800 appears in Celsius with six decimals although the formatter is set to
    // Fahrenheit with one.
    EXPECT_NE(clipboard.text.find("800.000000"), std::string::npos) << clipboard.text.substr(0, 400);
    // The copy in fixed units must leave the user's unit and decimals as they were, or the
    // ordinary copy that follows would come out in Celsius.
    EXPECT_EQ(formatter.GetTemperatureUnit(), 1);
    EXPECT_EQ(formatter.GetTemperatureDecimals(), 1);
    page.OnCopyTraces();
    EXPECT_NE(clipboard.text.find("1472.0"), std::string::npos) << clipboard.text.substr(0, 400);   // 800 C in F
    formatter.SetTemperatureUnit(0);
}

TEST_F(PatWizardTest, TheResultsPageRefusesARunWithoutUsableProbes)
{
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    CProfileAdjustedTemperatureWizardDisplayResults page(&wizard);
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);   // no run: nothing to refuse
    std::unique_ptr<CVekfile> run = MakeSampleRun(2, 30, [](int probe, int sample) { return 20.0 + probe + sample; }, false);
    wizard.SetPresetRunFile(run.get());
    // The two sample probes share one interval, so they can be combined and the page lets the user
    // go on.
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
    // A second probe recorded at another interval cannot be combined.
    auto* slower = new CProbeResult(3);
    const std::vector<double> values(10, 30.0);
    // Ten values, one every 2000 ms from time 0, make this probe's interval differ from that of
    // the sample run.
    slower->AppendSegment(values.data(), CMilliseconds(2000), CMilliseconds(0), 10);
    run->AddProbeResult(slower);
    EXPECT_EQ(page.IsPageComplete(TRUE), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "not combined");
    // With every probe off the refusal changes its reason: there is nothing left to combine, so
    // the message is about usable probes and not about intervals.
    for (int probe = 0; probe < run->GetProbeCount(); ++probe)
        run->GetProbeResult(probe)->SetEnabled(0);
    EXPECT_EQ(page.IsPageComplete(TRUE), 0);
    EXPECT_EQ(messages.back(), "no usable probe");
    // One probe alone has nothing to be combined with, and the slower one is still off, so the
    // page is complete again.
    run->GetProbeResult(0)->SetEnabled(1);
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
}

// From a run: the results page shows the run on its chart with each
// probe's maximum, mean and minimum; a probe switched off there is left
// out of the profile the edit page then shows.
TEST_F(PatWizardTest, TheResultsPageShowsTheRunAndItsProbeButtonsChooseTheProfile)
{
    // The first probe runs from 20 to 20 + 119 = 139 with a mean of 79.5, the second from 60 to
    // 179. These are the figures the grid has to show.
    std::unique_ptr<CVekfile> run =
        MakeSampleRun(2, 120, [](int probe, int sample) { return 20.0 + 40 * probe + sample; }, true);
    // A results set of the document's analyses: the page replaces it.
    CResultsSet other;
    other.SetKind(0);
    other.SetCategory(4);
    run->AddResultsSet(other);
    auto wizard = std::make_unique<CProfileAdjustedTemperatureWizard>(nullptr, nullptr);
    wizard->SetPresetRunFile(run.get());
    // The findings are gathered inside the modal loop and checked after it, because ASSERT cannot
    // be used in a lambda that returns a value.
    struct SSeen
    {
        bool onResults = false;
        int sets = -1;
        bool runOnChart = false;
        CString maximum, mean, minimum, secondMaximum;
        GX_PROBE_STATE before = GX_PROBE_NONE, after = GX_PROBE_NONE;
        // Starts as "x", so that an empty text afterwards shows the cell was read and had been
        // blanked.
        CString offCell = "x";
        bool onEdit = false;
        std::vector<double> profile;
        bool optionsHanded = false;
        bool setOfTheOption = false;
    } seen;
    // DoModal runs this instead of waiting for a user, so the whole walk through the pages happens
    // in here, and IDCANCEL ends the dialog.
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
        wizard->show();
        QApplication::processEvents();
        // Two steps lead from the first page to the results when the profile comes from a run; a
        // defined profile reaches the edit page in one.
        for (int step = 0; step < 2; ++step) {
            wizard->GetButton(CWizard::NextButton)->click();
            QApplication::processEvents();
        }
        auto* results = dynamic_cast<CProfileAdjustedTemperatureWizardDisplayResults*>(wizard->GetCurrentPage());
        // Stops early with onResults still false, so the test fails on its first ASSERT and does
        // not go on with a null page.
        if (results == nullptr)
            return IDCANCEL;
        seen.onResults = true;
        seen.sets = run->GetResultsSetCount();
        seen.runOnChart = results->GetChart() != nullptr && results->GetChart()->GetVekfile() == run.get();
        CProfileAdjustedTemperatureWizardResultsGrid* grid = results->GetResultsGrid();
        // The grid reads the page's one option: the maximum/minimum set
        // of kind 0, category 0, shown; the run holds that set.
        const std::vector<CResultsSetOption>* handed = grid->GetResultsSetOptions();
        // The addresses are compared, so the grid has to read the page's own list and not a copy
        // that could fall behind it.
        seen.optionsHanded = handed == &results->GetResultsSetOptions() && handed->size() == 1u &&
                             handed->front().m_kind == 0 && handed->front().m_category == 0 &&
                             handed->front().m_analysisType == 2 && handed->front().m_on == 1;
        seen.setOfTheOption = run->FindResultsSet(0, 0, 2) != nullptr;
        // Row 2 is the first probe and row 3 the second; columns 1 to 3 hold maximum, mean and
        // minimum.
        seen.maximum = grid->GetValueRowCol(2, 1);
        seen.mean = grid->GetValueRowCol(2, 2);
        seen.minimum = grid->GetValueRowCol(2, 3);
        seen.secondMaximum = grid->GetValueRowCol(3, 1);
        grid->GetProbeButtonState(2, 0, seen.before);
        // The first probe's button: off.
        grid->OnLButtonClickedRowCol(2, 0, 0, CPoint());
        grid->GetProbeButtonState(2, 0, seen.after);
        seen.offCell = grid->GetValueRowCol(2, 1);
        // The edit page's profile is built on the way there, so the probe has to be switched off
        // before this click.
        wizard->GetButton(CWizard::NextButton)->click();
        QApplication::processEvents();
        seen.onEdit = dynamic_cast<CProfileAdjustedTemperatureWizardEdit*>(wizard->GetCurrentPage()) != nullptr;
        if (wizard->GetToleranceCurve() != nullptr)
            seen.profile = IdealValues(*wizard->GetToleranceCurve());
        return IDCANCEL;
    });
    wizard->DoModal();
    ASSERT_TRUE(seen.onResults);
    // The run came with one set, of category 4. A count of 1 after the page has made its own means
    // that the old set was replaced and not added to.
    EXPECT_EQ(seen.sets, 1);
    EXPECT_TRUE(seen.optionsHanded);
    EXPECT_TRUE(seen.setOfTheOption);
    EXPECT_TRUE(seen.runOnChart);
    EXPECT_EQ(seen.maximum, CString(formatter.FormatTemperature(139.0).c_str()));
    EXPECT_EQ(seen.mean, CString(formatter.FormatTemperature(79.5).c_str()));
    EXPECT_EQ(seen.minimum, CString(formatter.FormatTemperature(20.0).c_str()));
    EXPECT_EQ(seen.secondMaximum, CString(formatter.FormatTemperature(179.0).c_str()));
    EXPECT_EQ(seen.before, GX_PROBE_ON);
    EXPECT_EQ(seen.after, GX_PROBE_OFF);
    // A probe that is switched off loses its figures in the grid as well as its part in the
    // profile.
    EXPECT_EQ(seen.offCell, CString());
    EXPECT_TRUE(seen.onEdit);
    // The second probe alone: it starts at 60, the mean of both at 40.
    ASSERT_FALSE(seen.profile.empty());
    EXPECT_NEAR(seen.profile.front(), 60.0, 1e-6);
}

TEST_F(PatWizardTest, TheSavePageKeepsTheWizardOnABadNameAndASavedCurveReopens)
{
    // The folder and the files saved in it are removed when this object goes out of scope.
    QTemporaryDir folder;
    const CString dir(folder.path().toLocal8Bit().constData());
    CProfileAdjustedTemperatureWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    wizard.SetSegmentCount(4);
    ASSERT_EQ(wizard.BuildToleranceCurve(), 1);
    // Point 2 of the five is the peak, 800 in a freshly built bell, so the 444 tells a curve that
    // was really loaded from one that was built again.
    SetProfilePointTemperature(*wizard.GetToleranceCurve(), 2, 444.0);
    CProfileAdjustedTemperatureWizardSave save(&wizard);
    save.SetFolder(dir);
    struct Case { const char* name; const char* message; };
    // A name of blanks counts as no name. The question mark is a character that Windows does not
    // allow in file names.
    for (const Case& c : {Case{"", "name needed"}, Case{"  ", "name needed"}, Case{"a?b", "bad name"}}) {
        messages.clear();
        save.SetDlgItemText(CToleranceCurveWizardSave::IDC_NAME, c.name);
        EXPECT_EQ(save.IsPageComplete(TRUE), 0) << c.name;
        ASSERT_FALSE(messages.empty()) << c.name;
        EXPECT_EQ(messages.back(), c.message) << c.name;
    }
    // The page is given only "bell" as the name; the file it would write has the .pat extension.
    const CString path = dir + "/bell.pat";
    QFile other(QString::fromLocal8Bit(path.GetString()));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("kept");
    other.close();
    // With the answer no, the page is not complete and the file keeps its bytes; the message alone
    // would not prove that nothing was written.
    answer = IDNO;
    save.SetDlgItemText(CToleranceCurveWizardSave::IDC_NAME, "bell");
    EXPECT_EQ(save.IsPageComplete(TRUE), 0);
    EXPECT_EQ(messages.back(), "replace?");
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("kept"));
    other.close();
    // The same page is tried again with the same name, so the answer alone decides that the file
    // is now replaced.
    answer = IDYES;
    ASSERT_EQ(save.IsPageComplete(TRUE), 1);

    auto* loaded = new CToleranceCurve;
    ASSERT_EQ(LoadToleranceCurve(loaded, path, 0), 1);
    const std::vector<double> values = IdealValues(*loaded);
    // Four segments give five points, so index 4 used below is the last one and lies at the full
    // hour.
    ASSERT_EQ(values.size(), 5u);
    EXPECT_DOUBLE_EQ(values[2], 444.0);
    EXPECT_EQ(ReadSpecificationPoints(loaded->GetTrace(0))[4].time, 3600000);
    CProfileAdjustedTemperatureWizard reopened(nullptr, loaded);
    // Being given a curve is what makes the wizard edit; those constructed with null build their
    // own.
    EXPECT_TRUE(reopened.IsEditingExistingCurve());
    CProfileAdjustedTemperatureWizardEdit edit(&reopened);
    edit.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(reopened.GetToleranceCurve(), loaded);   // the given curve is kept, not rebuilt
    EXPECT_EQ(reopened.GetDuration().GetMilliseconds(), 3600000);
}

TEST_F(PatWizardTest, ADefinedProfileGoesFromTheMethodStraightToTheEditPageAndThenTheSavePage)
{
    auto wizard = std::make_unique<CProfileAdjustedTemperatureWizard>(nullptr, nullptr);
    std::vector<std::string> reached;
    int points = 0;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
        wizard->show();
        QApplication::processEvents();
        auto* method = dynamic_cast<CProfileAdjustedTemperatureWizardSelectCreationMethod*>(wizard->GetCurrentPage());
        if (method == nullptr)
            return IDCANCEL;
        // Both buttons are set, so that the handler finds the defined profile chosen and the run
        // not.
        method->CheckDlgButton(CProfileAdjustedTemperatureWizardSelectCreationMethod::IDC_DEFINED, 1);
        method->CheckDlgButton(CProfileAdjustedTemperatureWizardSelectCreationMethod::IDC_FROM_RUN, 0);
        method->OnMethodRadio();
        // The text only reaches the wizard when Next makes the page read its fields; the 7 points
        // at the end show that it did.
        method->SetDlgItemText(CProfileAdjustedTemperatureWizardSelectCreationMethod::IDC_SEGMENTS, "6");
        for (int step = 0; step < 2; ++step) {
            wizard->GetButton(CWizard::NextButton)->click();
            QApplication::processEvents();
            CWizardDlgBase* page = wizard->GetCurrentPage();
            // typeid on the object gives its real class although the pointer is to the base class.
            // Null is handled first, because typeid on a dereferenced null pointer throws.
            reached.push_back(page != nullptr ? typeid(*page).name() : "none");
            // Counted after the first step, when the edit page has been reached and the curve
            // exists.
            if (step == 0 && wizard->GetToleranceCurve() != nullptr)
                points = GetProfilePointCount(*wizard->GetToleranceCurve());
        }
        return IDCANCEL;
    });
    wizard->DoModal();
    // Asserted before the two entries are read, since a loop that stopped early leaves the list
    // empty.
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_EQ(reached[0], typeid(CProfileAdjustedTemperatureWizardEdit).name());
    EXPECT_EQ(reached[1], typeid(CProfileAdjustedTemperatureWizardSave).name());
    EXPECT_EQ(points, 7);
}

TEST_F(PatWizardTest, TheRunnerEditsACopyAndOpensOnTheEditPage)
{
    // The test keeps ownership and hands the runner a plain pointer, so the curve can still be
    // examined after the wizard has closed.
    std::unique_ptr<CToleranceCurve> curve = MakeBellProfileCurve(10, 3600000, 800.0);
    bool onEdit = false;
    kalvix::ui::CScopedModalLoopHandler loop([&onEdit](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        // The runner makes the wizard itself, so the test meets it only as the dialog passed to
        // the loop and has to cast it to ask for its page.
        auto* wizard = dynamic_cast<CWizard*>(&dialog);
        onEdit = wizard != nullptr &&
                 dynamic_cast<CProfileAdjustedTemperatureWizardEdit*>(wizard->GetCurrentPage()) != nullptr;
        return IDCANCEL;
    });
    // The value the loop returns comes back as the runner's result, here IDCANCEL.
    EXPECT_EQ(RunProfileAdjustedTemperatureWizard(curve.get(), nullptr, nullptr), IDCANCEL);
    EXPECT_TRUE(onEdit);
    EXPECT_EQ(GetProfilePointCount(*curve), 11);   // the caller's curve is still its own
}

} // namespace pat_wizard_test
