// The reflow tolerance-curve wizard: its liquidus, the curves it builds,
// the page a curve opens on, and the pasted-specification page's grid.
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/setup/ui/tolerance_curve_wizards.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/setup/ui/tests/tolerance_wizards_fixture.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/model/curves/specification_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/reflow_tolerance_curve_edit.h"
#include "kalvix/setup/ui/tolerance_curve_paste_spec.h"
#include "platform/chart/graph.h"
#include "kalvix/setup/ui/tolerance_curve_grid.h"
#include "platform/gridkit/gx_range.h"
#include "platform/gridkit/gx_style.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QAbstractButton>
#include <QLabel>
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

namespace reflow_tolerance_curve_wizard_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// GoogleTest builds a fresh instance for each test, so messages starts empty every time. The
// string table and the message box handler take effect for as long as the instance lives, without
// any set-up call in the tests.
class ReflowToleranceWizardTest : public ToleranceCurveWizardsTest
{
protected:
    ReflowToleranceWizardTest() : ToleranceCurveWizardsTest(kFamilyReflow) {}
    // Texts the wizard looks up by number. The two with %s are templates: the axis title test
    // expects the unit in that place, for example "Temperature (" followed by the formatter's unit
    // and ")".
    CScopedStringTable texts{{{1289, "no curve"}, {1227, "name needed"}, {1249, ".tol"}, {1251, "replace?"},
                              {150, "Temperature (%s)"}, {152, "Time (%s)"}}};
    // Declared before the handler that appends to it. Members are destroyed in reverse order, so
    // the list outlives the handler's captured this.
    std::vector<std::string> messages;
    // Answers yes to each box without showing it, so a test that runs into a question does not
    // block, and keeps the text for tests that check what was said.
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDYES;
    }};
};

// Bounds of given corner points (upper on traces 0-2, lower on 3-4).
std::unique_ptr<CReflowToleranceCurve> MakeBounds(const SpecificationPoints& upper, const SpecificationPoints& lower)
{
    // Gives each of the five traces a CProbeResult of its own, although three share the upper
    // points and two the lower ones. Tests can then see whether an edit of one bound reached its
    // traces and left the other bound alone.
    auto curve = std::make_unique<CReflowToleranceCurve>();
    for (int trace = 0; trace < 5; ++trace) {
        auto* made = new CProbeResult(0);
        WriteSpecificationPoints(*made, trace <= 2 ? upper : lower);
        curve->SetTrace(made, trace);
    }
    // The kind is set by hand because nothing here goes through a wizard. A wizard opened on a
    // curve picks its creation method and first page from this kind.
    curve->SetCurveKind(CToleranceCurve::kindReflowPointwise);
    curve->SetValid(1);
    return curve;
}

// A zigzag of segments + 1 points, 10 s apart, alternating between base and base + 50. Chain(3,
// 100.0) gives 100, 150, 100, 150 at 0, 10, 20 and 30 s. Neighbouring points always differ, so no
// segment is flat. With bases 100 and 20 the lower bound peaks at 70 and stays under the upper one
// throughout.
SpecificationPoints Chain(int segments, double base)
{
    SpecificationPoints points;
    // The loop includes i == segments, since a chain needs one more point than it has segments.
    for (int i = 0; i <= segments; ++i)
        points.push_back({static_cast<long long>(i) * 10000, base + (i % 2 == 0 ? 0.0 : 50.0)});
    return points;
}

// Takes plain ints so the tests can count rows and columns without casts. Row 0 holds the headings
// and column 0 the row labels.
CString Cell(const CGXGrid& grid, int row, int column)
{
    return grid.GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column));
}

} // namespace

TEST_F(ReflowToleranceWizardTest, TheLiquidusLivesInTheTargetProfilesReflowRegion)
{
    // With no curve to read from, the wizard starts at the default liquidus of 183 C.
    CReflowToleranceCurveWizard wizard(nullptr, nullptr);
    EXPECT_DOUBLE_EQ(wizard.GetLiquidusTemperature().GetCelsius(), 183.0);
    wizard.SetLiquidusTemperature(CDegreesC(217.0, kUnitCelsius));
    ASSERT_NE(wizard.GetTargetProfile(), nullptr);
    // Reads the region directly and then through the getter: both must show the new value, so the
    // wizard may not keep a separate copy that drifts from its target profile.
    EXPECT_DOUBLE_EQ(wizard.GetTargetProfile()->GetReflowRegion()->m_liquidus.GetCelsius(), 217.0);
    EXPECT_DOUBLE_EQ(wizard.GetLiquidusTemperature().GetCelsius(), 217.0);
}

TEST_F(ReflowToleranceWizardTest, EachCreationMethodBuildsItsCurve)
{
    // A points value of -1 means the number of samples is not checked, because the test below asks
    // for points > 0.
    struct Case { int method; int built; int kind; int points; };
    // Expected result per method. The specification gives the pointwise kind with the seven points
    // of the built-in window, the band values give an ordinary curve, and the file method fails
    // because no file has been chosen.
    const Case cases[] = {{CToleranceCurveWizard::kFromSpecification, 1, CToleranceCurve::kindReflowPointwise, 7},
                          {CToleranceCurveWizard::kFromBandValues, 1, CToleranceCurve::kindOrdinary, -1},
                          {CToleranceCurveWizard::kFromFile, 0, 0, 0}};
    for (const Case& c : cases) {
        CReflowToleranceCurveWizard wizard(nullptr, nullptr);
        wizard.SetCreationMethod(c.method);
        ASSERT_EQ(wizard.BuildToleranceCurve(), c.built) << c.method;
        // A failed build must leave no curve behind. The remaining checks dereference the curve,
        // so the loop moves on here.
        if (!c.built) {
            EXPECT_EQ(wizard.GetToleranceCurve(), nullptr);
            continue;
        }
        CToleranceCurve* curve = wizard.GetToleranceCurve();
        // Whatever the method, the wizard has to produce the reflow type and not just some
        // CToleranceCurve.
        EXPECT_NE(dynamic_cast<CReflowToleranceCurve*>(curve), nullptr) << c.method;
        EXPECT_EQ(curve->GetCurveKind(), c.kind) << c.method;
        EXPECT_EQ(curve->GetBandCount(), wizard.GetBandCount()) << c.method;
        if (c.points > 0) {
            EXPECT_EQ(curve->GetTrace(0)->GetSampleCount(), c.points);
        }
    }
}

TEST_F(ReflowToleranceWizardTest, ARunWithoutUsableProbesGivesNoCurveAndTheEditPageStops)
{
    // The sample function ignores the probe, so the three probes carry the same ramp of 25, 26, 27
    // and so on. The run is declared before the wizard, which gets a plain pointer to it, and
    // therefore outlives it.
    std::unique_ptr<CVekfile> run = MakeSampleRun(3, 50, [](int, int sample) { return 25.0 + sample; }, false);
    // Switching off all three probes is what makes the run unusable; their samples are still
    // there.
    for (int probe = 0; probe < 3; ++probe)
        run->GetProbeResult(probe)->SetEnabled(0);
    CReflowToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.SetPresetRunFile(run.get());
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromRun);
    wizard.SetUseSeveralProbes(1);
    EXPECT_EQ(wizard.BuildToleranceCurve(), 0);

    CReflowToleranceCurveWizardEdit edit(&wizard, 1);
    edit.OnActivatePage(TRUE, TRUE);
    // The count covers both the direct build above and the activation of the page: together they
    // may tell the user only once. It is an ASSERT because the next line indexes the list.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "no curve");
    // Without a curve there is nothing to edit or save, so the page blocks the way forward and
    // hides its chart.
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));
    EXPECT_TRUE(edit.GetChart()->isHidden());
}

TEST_F(ReflowToleranceWizardTest, TheEditPageDrawsTheLiquidusLineWithItsValue)
{
    CReflowToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    CReflowToleranceCurveWizardEdit edit(&wizard, 1);
    edit.OnActivatePage(TRUE, TRUE);
    ASSERT_NE(wizard.GetToleranceCurve(), nullptr);
    ASSERT_NE(edit.GetLiquidusLine(), nullptr);
    // Both start at values the checks below would reject, so a getter that wrote nothing would
    // make the test fail.
    double value = 0.0;
    BOOL active = FALSE;
    edit.GetLiquidusLine()->GetValue(CReflowToleranceCurveWizardEdit::kLiquidusLine, value);
    edit.GetLiquidusLine()->GetActive(CReflowToleranceCurveWizardEdit::kLiquidusLine, active);
    EXPECT_DOUBLE_EQ(value, 183.0);
    EXPECT_TRUE(active);
    // rfind with position 0 tests for a prefix. The label must begin with the value, and the unit
    // after the space is left open.
    EXPECT_EQ(edit.LiquidusLabel().rfind("183.0 ", 0), 0u) << edit.LiquidusLabel();
    // The axes hold the curve with 5 % of its temperatures and 3 % of its time to spare.
    const CZoom& zoom = wizard.GetToleranceCurve()->GetFullZoom();
    // The margins are shares of the curve's own extent. A curve from 20 to 220 C has a span of 200
    // and gets axes from 10 to 230; one that runs from 0 to 400000 ms gets a right end of 412000.
    const double span = zoom.GetHighValue() - zoom.GetLowValue();
    const double length = static_cast<double>(zoom.GetEndTime().GetMilliseconds() - zoom.GetStartTime().GetMilliseconds());
    EXPECT_NEAR(edit.GetChart()->GetAxis(atLeft).GetMinimum(), zoom.GetLowValue() - 0.05 * span, 1e-6);
    EXPECT_NEAR(edit.GetChart()->GetAxis(atLeft).GetMaximum(), zoom.GetHighValue() + 0.05 * span, 1e-6);
    EXPECT_NEAR(edit.GetChart()->GetAxis(atBottom).GetMaximum(),
                static_cast<double>(zoom.GetEndTime().GetMilliseconds()) + 0.03 * length, 1e-6);
    // The grid beside the chart has its cell types: its cells are drawn.
    ASSERT_NE(edit.GetCurveGrid(), nullptr);
    EXPECT_NE(edit.GetCurveGrid()->GetControl(1, 1), nullptr);
    // A page made without the line has none.
    CReflowToleranceCurveWizardEdit plain(&wizard, 0);
    EXPECT_EQ(plain.GetLiquidusLine(), nullptr);
}

// Dragging a point of the curve on the edit page: under the chart the page
// names the band and shows the point's time and temperature, first where it
// was picked, then where each move of the drag took it.
TEST_F(ReflowToleranceWizardTest, TheEditPageShowsWhereTheDraggedPointIs)
{
    CReflowToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    CReflowToleranceCurveWizardEdit edit(&wizard, 0);
    // The page is sized and shown, and pending events are handled, because the drag below works in
    // pixels and needs a chart that has been laid out.
    edit.resize(700, 560);
    edit.show();
    edit.OnActivatePage(TRUE, TRUE);
    QApplication::processEvents();
    CGraph* chart = edit.GetChart();
    CGToleranceCurve* element = edit.GetCurveElement();
    ASSERT_NE(element, nullptr);
    ASSERT_NE(edit.GetPointReadout(), nullptr);
    chart->GetPicture();
    // Band 2 is the ideal curve. The series is a local copy, but the checks after the move expect
    // it to give the moved values, so it has to act as a handle on the chart's live series and not
    // as a snapshot.
    const CTSeries ideal = element->FindBandSeries(2);
    // More than three points leave point 2 with a neighbour on each side, so it is not an end
    // point of the curve.
    ASSERT_GT(ideal.GetCount(), 3);
    const long point = 2;
    // Builds the expected text, "name: time, temperature unit", from chart values. The chart holds
    // display units while FormatTemperature takes the internal ones, hence the conversion back
    // before formatting. Time is rounded to whole milliseconds.
    const auto readoutOf = [&](double time, double value) {
        return element->GetInitialProfileName() + ": " + formatter.FormatTime(std::llround(time)) + ", " +
               formatter.FormatTemperature(formatter.ConvertTemperatureFromDisplay(value)) + " " +
               formatter.GetTemperatureUnitText();
    };
    const CTAxis bottom = chart->GetAxis(atBottom), left = chart->GetAxis(atLeft);
    // The pixel position is taken once, before the drag. y keeps the old height, which is what the
    // moved point is compared with at the end.
    const long x = bottom.CalcXPosValue(ideal.GetXValue(point)), y = left.CalcYPosValue(ideal.GetYValue(point));
    chart->ChartMouseDown(1, 0, x, y);
    // These three must hold before the readout means anything: a press that missed the point, or
    // picked another band, would make the text comparison misleading.
    ASSERT_TRUE(element->IsDragging());
    ASSERT_EQ(element->GetPickedBand(), 2);
    ASSERT_EQ(element->GetPickedPoint(), point);
    EXPECT_EQ(edit.GetPointReadout()->text().toStdString(),
              readoutOf(ideal.GetXValue(point), ideal.GetYValue(point)));
    // Moves 15 pixels up with the same x. Pixel rows count downwards, so up means a smaller y, and
    // the point's new position must be less than the old one.
    chart->ChartMouseMove(0, x, y - 15);
    // The expected text is worked out again from the series, so it now holds the value the move
    // left in the point.
    EXPECT_EQ(edit.GetPointReadout()->text().toStdString(),
              readoutOf(ideal.GetXValue(point), ideal.GetYValue(point)));
    EXPECT_LT(left.CalcYPosValue(ideal.GetYValue(point)), y) << "the point followed the pointer up";
    chart->ChartMouseUp(1, 0, x, y - 15);
}

TEST_F(ReflowToleranceWizardTest, TheEditPageAxesCarryTheirUnitsAndTheFitButtonShowsTheWholeCurveAgain)
{
    CReflowToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    CReflowToleranceCurveWizardEdit edit(&wizard, 1);
    edit.OnActivatePage(TRUE, TRUE);
    CToleranceCurve* curve = wizard.GetToleranceCurve();
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(edit.GetAxes(), nullptr);
    EXPECT_EQ(edit.GetAxes()->GetAxisTitle(atLeft), "Temperature (" + formatter.GetTemperatureUnitText() + ")");
    EXPECT_EQ(edit.GetAxes()->GetAxisTitle(atBottom), "Time (" + TimeUnitLabel(formatter) + ")");

    // A refresh of the chart keeps the fitted ranges (the plug-in applies
    // what it holds).
    const double fittedTop = edit.GetChart()->GetAxis(atLeft).GetMaximum();
    // If the fitted range were set on the chart's axis alone, the refresh would replace it with
    // the plug-in's older one.
    edit.GetChart()->RefreshChart();
    EXPECT_DOUBLE_EQ(edit.GetChart()->GetAxis(atLeft).GetMaximum(), fittedTop);

    // Zoomed in, and the ideal trace raised beyond the view: the fit button
    // takes the axes over the curve's new extent with their margins.
    edit.GetAxes()->SetAxisRange(atLeft, 50.0, 60.0);
    edit.GetAxes()->SetAxisRange(atBottom, 0.0, 1000.0);
    CProbeResult* ideal = curve->GetIdealTrace();
    ASSERT_NE(ideal, nullptr);
    // 900 lies far above the curve, so the old extent and the new one cannot be confused. The
    // cache is dropped right after, because the sample was changed behind the curve's back and the
    // full extent has to take it in.
    ideal->SetSampleValue(0, 900.0, 1);
    ideal->InvalidateCache();
    auto* fit = qobject_cast<QAbstractButton*>(edit.GetDlgItem(CReflowToleranceCurveWizardEdit::IDC_FIT_TO_CURVE));
    ASSERT_NE(fit, nullptr);
    fit->click();
    // Read after the click, so the margins are worked out from the extent the button used. If the
    // lowest value were 20, the span would be 880, the margin 44 and the top 944.
    const CZoom& zoom = curve->GetFullZoom();
    EXPECT_DOUBLE_EQ(zoom.GetHighValue(), 900.0);
    const double span = zoom.GetHighValue() - zoom.GetLowValue();
    const double length = static_cast<double>(zoom.GetEndTime().GetMilliseconds() - zoom.GetStartTime().GetMilliseconds());
    EXPECT_NEAR(edit.GetChart()->GetAxis(atLeft).GetMaximum(), 900.0 + 0.05 * span, 1e-6);
    EXPECT_NEAR(edit.GetChart()->GetAxis(atLeft).GetMinimum(), zoom.GetLowValue() - 0.05 * span, 1e-6);
    EXPECT_NEAR(edit.GetChart()->GetAxis(atBottom).GetMaximum(),
                static_cast<double>(zoom.GetEndTime().GetMilliseconds()) + 0.03 * length, 1e-6);
}

TEST_F(ReflowToleranceWizardTest, APointDraggedOutOfViewWidensTheAxesToTakeIt)
{
    CReflowToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromBandValues);
    CReflowToleranceCurveWizardEdit edit(&wizard, 1);
    edit.OnActivatePage(TRUE, TRUE);
    CToleranceCurve* curve = wizard.GetToleranceCurve();
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(edit.GetAxes(), nullptr);
    double low = 0.0, high = 0.0, start = 0.0, end = 0.0;
    ASSERT_TRUE(edit.GetAxes()->GetAxisRange(atLeft, low, high));
    ASSERT_TRUE(edit.GetAxes()->GetAxisRange(atBottom, start, end));
    // The index of the last point. It must be at least 1 because point 1 is moved first.
    const int last = curve->GetIdealTrace()->GetSampleCount() - 1;
    ASSERT_GE(last, 1);

    // Within view: nothing moves.
    double value = (low + high) / 2.0;
    double time = start;
    SToleranceCurvePointMovedEvent inside;
    // The event carries pointers, not numbers: value and time stay in this function and must live
    // until OnPointMoved returns. This first event is a pure change of value, so it is given no
    // time.
    inside.curve = curve;
    inside.band = 2;
    inside.mode = CGToleranceCurve::kEditValue;
    inside.point = 1;
    inside.value = &value;
    edit.OnPointMoved(inside);
    double nowLow = 0.0, nowHigh = 0.0;
    edit.GetAxes()->GetAxisRange(atLeft, nowLow, nowHigh);
    EXPECT_DOUBLE_EQ(nowLow, low);
    EXPECT_DOUBLE_EQ(nowHigh, high);

    // Above the view, and the last point beyond its end.
    value = high + 300.0;
    time = end + 60000.0;
    // The copy still points at the same value variable, which now holds high + 300, so only mode,
    // point and time need setting.
    SToleranceCurvePointMovedEvent beyond = inside;
    beyond.mode = CGToleranceCurve::kEditValue + 1;
    beyond.point = last;
    beyond.time = &time;
    edit.OnPointMoved(beyond);
    edit.GetAxes()->GetAxisRange(atLeft, nowLow, nowHigh);
    EXPECT_DOUBLE_EQ(nowLow, low);
    // The top goes exactly to the point, without the 5 % margin of a fit, and the bottom stays. A
    // view from 10 to 230 with the point at 530 becomes 10 to 530.
    EXPECT_DOUBLE_EQ(nowHigh, value);
    double lowerLimit = 0.0, upperLimit = 0.0;
    // The limits bound how far the axis may go, so they have to grow with the range.
    edit.GetAxes()->GetAxisLimits(atLeft, lowerLimit, upperLimit);
    EXPECT_GE(upperLimit, value);
    double nowStart = 0.0, nowEnd = 0.0;
    edit.GetAxes()->GetAxisRange(atBottom, nowStart, nowEnd);
    // The time axis leaves one second after the point. With an old end of 412000 the point lies at
    // 472000 and the axis ends at 473000.
    EXPECT_DOUBLE_EQ(nowEnd, time + 1000.0);
    // The range was read from the plug-in so far; this makes sure the chart's own axis got it too.
    EXPECT_DOUBLE_EQ(edit.GetChart()->GetAxis(atLeft).GetMaximum(), value);
}

TEST_F(ReflowToleranceWizardTest, ASpecificationCurveOpensOnTheSpecificationPageAnOrdinaryOneOnTheEditPage)
{
    struct Case { int kind; bool specification; };
    for (const Case& c : {Case{CToleranceCurve::kindReflowPointwise, true}, Case{CToleranceCurve::kindOrdinary, false}}) {
        auto* curve = new CReflowToleranceCurve;
        // Both cases get the same points, so the kind set on the next line is the only thing that
        // can decide which page opens.
        FillSpecificationWindow(*curve, 480000);
        curve->SetCurveKind(c.kind);
        auto wizard = std::make_unique<CReflowToleranceCurveWizard>(nullptr, curve);
        // The creation method is already derived from the curve in the constructor, before any
        // page is shown.
        EXPECT_EQ(wizard->GetCreationMethod() == CToleranceCurveWizard::kFromSpecification, c.specification);
        bool onSpecification = false;
        bool onEdit = false;
        // The handler runs in place of the modal loop when DoModal is called, so it must exist
        // before that call. The current page is looked at inside it, the results are kept in the
        // two flags, and IDCANCEL ends the dialog without saving.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
            wizard->show();
            QApplication::processEvents();
            onSpecification = dynamic_cast<CToleranceCurveWizardDefineFromPasteSpec*>(wizard->GetCurrentPage()) != nullptr;
            onEdit = dynamic_cast<CReflowToleranceCurveWizardEdit*>(wizard->GetCurrentPage()) != nullptr;
            return IDCANCEL;
        });
        wizard->DoModal();
        EXPECT_EQ(onSpecification, c.specification) << c.kind;
        EXPECT_EQ(onEdit, !c.specification) << c.kind;
    }
}

TEST_F(ReflowToleranceWizardTest, APastedSpecificationGoesFromTheMethodThroughTheLiquidusToTheSpecificationPage)
{
    auto wizard = std::make_unique<CReflowToleranceCurveWizard>(nullptr, nullptr);
    wizard->SetCreationMethod(CToleranceCurveWizard::kFromSpecification);
    // Two bands left from a one-probe choice made before going back.
    wizard->SetBandCount(2);
    std::vector<std::string> reached;
    double liquidusLine = 0.0;
    BOOL liquidusShown = FALSE;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
        wizard->show();
        QApplication::processEvents();
        // Each round notes the page before leaving it, so the three entries are the pages in the
        // order reached. On the third page the liquidus line is read while the page exists, and
        // the loop ends without another click on Next.
        for (int step = 0; step < 3; ++step) {
            CWizardDlgBase* page = wizard->GetCurrentPage();
            reached.push_back(page != nullptr ? typeid(*page).name() : "none");
            // typeid of the dereferenced pointer gives the page's actual class, not
            // CWizardDlgBase, which lets the names be compared exactly.
            if (step == 2)
                if (auto* specification = dynamic_cast<CToleranceCurveWizardDefineFromPasteSpec*>(page)) {
                    specification->GetLiquidusLine()->GetValue(CToleranceCurveWizardEdit::kLiquidusLine, liquidusLine);
                    specification->GetLiquidusLine()->GetActive(CToleranceCurveWizardEdit::kLiquidusLine,
                                                               liquidusShown);
                    break;
                }
            wizard->GetButton(CWizard::NextButton)->click();
            // Lets the page change finish before the next round asks for the current page.
            QApplication::processEvents();
        }
        return IDCANCEL;
    });
    wizard->DoModal();
    ASSERT_EQ(reached.size(), 3u);
    EXPECT_EQ(reached[0], typeid(CToleranceCurveWizardSelectCreationMethod).name());
    EXPECT_EQ(reached[1], typeid(CToleranceCurveWizardLiquidus).name());
    EXPECT_EQ(reached[2], typeid(CToleranceCurveWizardDefineFromPasteSpec).name());
    ASSERT_NE(wizard->GetToleranceCurve(), nullptr);
    EXPECT_EQ(wizard->GetToleranceCurve()->GetCurveKind(), CToleranceCurve::kindReflowPointwise);
    // The specification is one band, and its chart shows the liquidus.
    EXPECT_EQ(wizard->GetBandCount(), 1);
    EXPECT_EQ(wizard->GetToleranceCurve()->GetBandCount(), 1);
    EXPECT_TRUE(liquidusShown);
    EXPECT_DOUBLE_EQ(liquidusLine, wizard->GetLiquidusTemperature().GetCelsius());
}

TEST_F(ReflowToleranceWizardTest, ASavedCurveReopensWithItsLiquidusAndMethod)
{
    QTemporaryDir folder;
    const CString path(folder.filePath("reflow.tol").toLocal8Bit().constData());
    {
        // This wizard lives in its own block and is gone before the file is loaded, so what the
        // second wizard shows can only have come through the file.
        CReflowToleranceCurveWizard wizard(nullptr, nullptr);
        // The dialog is never run here, so the pages are created by hand; the save page is fetched
        // from them below.
        wizard.CreatePages();
        wizard.SetCreationMethod(CToleranceCurveWizard::kFromSpecification);
        // Differs from the default of 183, so a liquidus that was not saved could not pass
        // unnoticed.
        wizard.SetLiquidusTemperature(CDegreesC(221.0, kUnitCelsius));
        ASSERT_EQ(wizard.BuildToleranceCurve(), 1);
        auto* save = dynamic_cast<CToleranceCurveWizardSave*>(wizard.GetPage(8));
        ASSERT_NE(save, nullptr);
        save->SetFolder(CString(folder.path().toLocal8Bit().constData()));
        save->SetDlgItemText(CToleranceCurveWizardSave::IDC_NAME, "reflow");
        // Completing the page with TRUE is the step that writes the file, so the load below
        // depends on it. The name was typed without an extension, and the file is expected as
        // reflow.tol.
        ASSERT_EQ(save->IsPageComplete(TRUE), 1);
    }
    auto* loaded = new CReflowToleranceCurve;
    ASSERT_EQ(LoadToleranceCurve(loaded, path, 0), 1);
    EXPECT_EQ(loaded->GetCurveKind(), CToleranceCurve::kindReflowPointwise);
    CReflowToleranceCurveWizard reopened(nullptr, loaded);
    EXPECT_DOUBLE_EQ(reopened.GetLiquidusTemperature().GetCelsius(), 221.0);
    EXPECT_EQ(reopened.GetCreationMethod(), CToleranceCurveWizard::kFromSpecification);
    EXPECT_EQ(ReadSpecificationPoints(loaded->GetTrace(0)).size(), 7u);
}

// --- the pasted-specification grid ----------------------------------------------

TEST_F(ReflowToleranceWizardTest, TheGridHasAColumnPairPerSegmentAndLeavesMissingLowerCellsEmpty)
{
    std::unique_ptr<CReflowToleranceCurve> curve = MakeBounds(Chain(12, 100.0), Chain(8, 20.0));
    CToleranceCurveWizardPasteSpecGrid grid;
    grid.SetUnitsFormatter(&formatter);
    grid.SetCurve(curve.get());
    // Rebuilds the columns and cells from the curve, so the formatter and the curve have to be set
    // first.
    grid.RefreshSegments(1);
    EXPECT_EQ(grid.GetSegmentCount(), 12);
    // Two columns per segment, a value and a narrow separator, plus two summary columns: 2 * 12 +
    // 2 = 26. The longer bound decides the number of segments.
    EXPECT_EQ(grid.GetColCount(), 26u);
    EXPECT_EQ(grid.GetRowCount(), 9u);
    // Segments 8 to 11 exist in the upper bound only. Their upper cells in rows 1 to 4 belong to
    // real points, while rows 6 to 9 have no lower point behind them and must be empty and
    // read-only. Segment 8 is column 17, segment 11 column 23.
    for (int segment = 8; segment < 12; ++segment) {
        const int column = SpecificationColumnOfSegment(segment);
        EXPECT_FALSE(Cell(grid, 1, column).IsEmpty()) << segment;
        for (int row = 6; row <= 9; ++row) {
            EXPECT_TRUE(Cell(grid, row, column).IsEmpty()) << row << "/" << segment;
            EXPECT_TRUE(grid.LookupStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)).GetReadOnly());
        }
    }
    EXPECT_FALSE(grid.LookupStyleRowCol(6, 1).GetReadOnly());
    // The heading counts from one, while the segment index counts from zero.
    EXPECT_EQ(Cell(grid, 0, 1), CString("1"));
    // Without the language pack's list the widths are their defaults.
    EXPECT_EQ(grid.GetColWidth(1), 50);
    EXPECT_EQ(grid.GetColWidth(2), 3);
    EXPECT_EQ(grid.GetColWidth(25), 76);
    EXPECT_EQ(grid.GetColWidth(26), 82);
    // The row labels ("Slope (°C/s)" the longest) are read in full.
    EXPECT_EQ(grid.GetColWidth(0), CalcGridColumnTextWidth(&grid, 0) + 22);
    EXPECT_GT(grid.GetColWidth(0), 22);
}

TEST_F(ReflowToleranceWizardTest, ARebuiltGridKeepsItsScrollPositionWhileTheColumnsItShowedRemain)
{
    std::unique_ptr<CReflowToleranceCurve> wide = MakeBounds(Chain(12, 100.0), Chain(12, 20.0));
    std::unique_ptr<CReflowToleranceCurve> narrow = MakeBounds(Chain(3, 100.0), Chain(3, 20.0));
    CToleranceCurveWizardPasteSpecGrid grid;
    grid.SetUnitsFormatter(&formatter);
    grid.SetCurve(wide.get());
    grid.RefreshSegments(1);
    // Column 15 exists in the wide grid but lies beyond the narrow one's 2 * 3 + 2 = 8 columns.
    // Row 4 exists in both, so the top row survives both rebuilds.
    grid.SetLeftCol(15);
    grid.SetTopRow(4);
    grid.RefreshSegments(1);
    EXPECT_EQ(grid.GetLeftCol(), 15u);
    EXPECT_EQ(grid.GetTopRow(), 4u);
    // Three segments give 8 columns: the view goes back to the first one.
    grid.SetCurve(narrow.get());
    grid.RefreshSegments(1);
    EXPECT_EQ(grid.GetLeftCol(), 1u);
    EXPECT_EQ(grid.GetTopRow(), 4u);
}

TEST_F(ReflowToleranceWizardTest, ADraggedPointOfAWideSpecificationIsScrolledIntoView)
{
    std::unique_ptr<CReflowToleranceCurve> curve = MakeBounds(Chain(12, 100.0), Chain(12, 20.0));
    CToleranceCurveWizardPasteSpecGrid grid;
    // Too narrow for the whole curve: twelve segments at the default 50 + 3 pixels already take
    // 636, before the summary columns. Scrolling is therefore needed to reach the last one.
    grid.resize(400, 220);
    grid.show();
    grid.SetUnitsFormatter(&formatter);
    grid.SetCurve(curve.get());
    grid.RefreshSegments(1);
    ASSERT_EQ(grid.GetLeftCol(), 1u);
    // The last point of the upper bound: segment 11 ends there.
    grid.HighlightPoint(kSpecificationUpper, 12);
    const auto column = static_cast<ROWCOL>(SpecificationColumnOfSegment(11));
    EXPECT_GT(grid.GetLeftCol(), 1u);
    EXPECT_LE(grid.GetLeftCol(), column);
    // Having the column to the right of the left edge is not enough; its right edge must also fit
    // in the viewport, so the cell is seen in full.
    EXPECT_LE(grid.CalcRectFromRowCol(1, column).right, grid.viewport()->width());
    // Back at the first point the view returns to the first segment.
    grid.HighlightPoint(kSpecificationUpper, 0);
    EXPECT_EQ(grid.GetLeftCol(), 1u);
}

TEST_F(ReflowToleranceWizardTest, SegmentCellsAreNumberEditsThatRefuseValuesBeyondTheirRanges)
{
    std::unique_ptr<CReflowToleranceCurve> curve = MakeBounds(Chain(3, 100.0), Chain(2, 20.0));
    CToleranceCurveWizardPasteSpecGrid grid;
    grid.Initialize();
    grid.resize(600, 400);
    grid.SetClientSize(600, 400);
    grid.SetUnitsFormatter(&formatter);
    grid.SetCurve(curve.get());
    grid.RefreshSegments(1);
    // Row 5 is left out because it lies between the upper bound's rows 1 to 4 and the lower
    // bound's rows 6 to 9.
    for (int row : {1, 2, 3, 4, 6, 7, 8, 9})
        EXPECT_TRUE(grid.IsNumberEdit(static_cast<DWORD>(row), 1)) << row;
    // The lower bound has no third segment: its cells take nothing.
    EXPECT_FALSE(grid.IsNumberEdit(6, 5));
    EXPECT_TRUE(grid.IsNumberEdit(1, 5));

    struct TypedCase { DWORD row; const char* text; bool accepted; };
    const TypedCase cases[] = {
        {1, "2500", false},   // above the highest temperature
        {1, "150", true},
        {3, "-5", false},     // a negative duration
        {4, "9000", false},   // steeper than 2 degrees per millisecond
        {4, "1.5", true},
    };
    for (const TypedCase& typed : cases) {
        // The cases run in order on one grid, so a value that was accepted stays in the curve for
        // the cases after it.
        grid.SetCurrentCell(typed.row, 1);
        // Sends the text key by key, as typing does, so the cell's editor sees it. The cast keeps
        // a character from turning negative when it is widened.
        for (char ch : std::string(typed.text))
            grid.ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
        // Moving to another cell makes the grid check the typed text, so whether the move succeeds
        // tells whether the value was accepted. 9000 degrees per second is 9 per millisecond, well
        // over the allowed 2.
        const bool left = grid.SetCurrentCell(typed.row == 9 ? 1 : typed.row + 1, 1) != FALSE;
        EXPECT_EQ(left, typed.accepted) << typed.row << " " << typed.text;
        // Drops the refused text. Otherwise the cell would still hold it and could stop the next
        // case from moving on.
        if (!left)
            grid.TransferCurrentCell(FALSE);
    }
}

TEST_F(ReflowToleranceWizardTest, TypedCellsChangeTheCurveOnlyInSegmentColumns)
{
    std::unique_ptr<CReflowToleranceCurve> curve =
        MakeBounds({{0, 20.0}, {100000, 220.0}, {200000, 40.0}}, {{0, 10.0}, {100000, 150.0}, {200000, 20.0}});
    CToleranceCurveWizardPasteSpecGrid grid;
    // The values are set by code, and the style-changed notification is how the grid hears of them
    // and passes them on to the curve.
    grid.EnableNotification(GXNB_STYLECHANGED, TRUE);
    grid.SetUnitsFormatter(&formatter);
    grid.SetLiquidusTemperature(183.0);
    grid.SetCurve(curve.get());
    grid.RefreshSegments(1);
    int edits = 0;
    QObject::connect(&grid, &CToleranceCurveWizardPasteSpecGrid::curveEdited, [&edits] { ++edits; });

    // The upper bound's end of segment 0 typed below the lower bound: raised to it.
    grid.SetValueRange(CGXRange(2, 1), "100");
    EXPECT_DOUBLE_EQ(curve->GetTrace(0)->GetValue(1), 150.0);
    EXPECT_DOUBLE_EQ(curve->GetTrace(2)->GetValue(1), 150.0);
    EXPECT_EQ(Cell(grid, 2, 1), CString(formatter.FormatTemperature(150.0).c_str()));
    EXPECT_EQ(Cell(grid, 1, 3), CString(formatter.FormatTemperature(150.0).c_str()));   // segment 1 starts there
    EXPECT_EQ(edits, 1);

    // A slope of 1 C/s over segment 1 of the lower bound (150 -> 20) is against its fall: 1 s.
    grid.SetValueRange(CGXRange(9, 3), "1");
    EXPECT_EQ(ReadSpecificationPoints(curve->GetTrace(4))[2].time, 101000);
    EXPECT_EQ(ReadSpecificationPoints(curve->GetTrace(3))[2].time, 101000);
    EXPECT_EQ(edits, 2);

    // Values outside the cells' ranges are refused and the cell shows the curve again.
    grid.SetValueRange(CGXRange(1, 1), "2500");
    EXPECT_DOUBLE_EQ(curve->GetTrace(0)->GetValue(0), 20.0);
    EXPECT_EQ(Cell(grid, 1, 1), CString(formatter.FormatTemperature(20.0).c_str()));
    // Seven days are 604800 s. A refused value leaves the curve as it was and sends no signal, so
    // edits stays at 2.
    grid.SetValueRange(CGXRange(3, 1), "700000");   // over seven days
    EXPECT_EQ(ReadSpecificationPoints(curve->GetTrace(0))[1].time, 100000);
    EXPECT_EQ(edits, 2);

    // The label column, a separator and the summary columns change nothing.
    const SpecificationPoints before = ReadSpecificationPoints(curve->GetTrace(0));
    // Two segments give six columns: 0 holds the labels, 2 and 4 are separators, 5 and 6 the
    // summaries. The handler has to map a column to a segment only when there is one.
    for (int column : {0, 2, 4, 5, 6}) {
        grid.SetValueRange(CGXRange(3, static_cast<ROWCOL>(column)), "0.5");
        grid.SetValueRange(CGXRange(1, static_cast<ROWCOL>(column)), "500");
    }
    const SpecificationPoints after = ReadSpecificationPoints(curve->GetTrace(0));
    // Stops here if the number of points changed, since the loop reads both lists at the same
    // index.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].time, before[i].time) << i;
        EXPECT_DOUBLE_EQ(after[i].value, before[i].value) << i;
    }
    EXPECT_EQ(edits, 2);
}

TEST_F(ReflowToleranceWizardTest, ADraggedPointShowsItsTwoSegmentsInBlueUntilTheDragEnds)
{
    CReflowToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromSpecification);
    CToleranceCurveWizardDefineFromPasteSpec page(&wizard, CReflowToleranceCurveWizardEdit::IDD_REFLOW);
    page.OnActivatePage(TRUE, TRUE);
    CToleranceCurve* curve = wizard.GetToleranceCurve();
    ASSERT_NE(curve, nullptr);
    double time = 200000.0;
    double value = 190.0;
    SToleranceCurvePointMovedEvent moved;
    moved.curve = curve;
    // Band 0 is the upper bound. Point 2 ends segment 1 and starts segment 2, which are columns 3
    // and 5.
    moved.band = 0;
    moved.point = 2;
    moved.mode = CGToleranceCurve::kEditTime;
    moved.time = &time;
    moved.value = &value;
    // Called directly with a made-up event, so no mouse, visible chart or pixel position is
    // involved.
    page.OnPointMoved(moved);
    // The upper bound's traces all take the point.
    for (int trace = 0; trace <= 2; ++trace) {
        const SpecificationPoints points = ReadSpecificationPoints(curve->GetTrace(trace));
        EXPECT_EQ(points[2].time, 200000) << trace;
        EXPECT_DOUBLE_EQ(points[2].value, 190.0) << trace;
    }
    // The lower bound keeps its value: a drag in one band must not write to the other's traces.
    EXPECT_EQ(ReadSpecificationPoints(curve->GetTrace(4))[2].value, 150.0);
    CToleranceCurveWizardPasteSpecGrid& grid = *page.GetSpecificationGrid();
    const COLORREF blue = RGB(0, 0, 255);
    // Looks the style up anew on each call, so the same helper serves before and after the
    // highlight is cleared.
    auto colour = [&grid](int row, int column) {
        return grid.LookupStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)).GetTextColor();
    };
    EXPECT_EQ(colour(2, 3), blue);   // segment 1 ends at the point
    EXPECT_EQ(colour(1, 5), blue);   // segment 2 starts there
    EXPECT_EQ(colour(3, 3), blue);
    EXPECT_EQ(colour(4, 5), blue);
    EXPECT_EQ(colour(0, 5), blue);
    // Segment 1 starts at point 1, which did not move, so its start cell stays plain although its
    // end, duration and slope depend on the dragged point. Segment 0 does not touch the point at
    // all.
    EXPECT_NE(colour(1, 3), blue);
    EXPECT_NE(colour(3, 1), blue);
    EXPECT_NE(colour(8, 5), blue);   // the lower bound is not touched
    grid.ClearHighlight();
    EXPECT_NE(colour(2, 3), blue);
    EXPECT_NE(colour(0, 5), blue);
}

TEST_F(ReflowToleranceWizardTest, FahrenheitTemperaturesAreAbsoluteAndSlopesAreDifferences)
{
    std::unique_ptr<CReflowToleranceCurve> curve =
        MakeBounds({{0, 20.0}, {100000, 220.0}, {200000, 40.0}}, {{0, 10.0}, {100000, 150.0}, {200000, 20.0}});
    // Unit 1 is Fahrenheit. It is set before the grid is filled, so the cells are shown and read
    // in it from the start.
    formatter.SetTemperatureUnit(1);
    CToleranceCurveWizardPasteSpecGrid grid;
    grid.EnableNotification(GXNB_STYLECHANGED, TRUE);
    grid.SetUnitsFormatter(&formatter);
    grid.SetCurve(curve.get());
    grid.RefreshSegments(1);
    // An absolute temperature loses the offset of 32 first: (212 - 32) / 1.8 = 100.
    grid.SetValueRange(CGXRange(1, 1), "212");   // 100 C
    EXPECT_NEAR(curve->GetTrace(0)->GetValue(0), 100.0, 1e-9);
    // 7.2 F/s is 4 C/s: the 120 C rise from 100 to 220 C takes 30 s.
    grid.SetValueRange(CGXRange(4, 1), "7.2");
    EXPECT_EQ(ReadSpecificationPoints(curve->GetTrace(0))[1].time, 30000);
    formatter.SetTemperatureUnit(0);
}

TEST_F(ReflowToleranceWizardTest, TheSpecificationPageShowsTheBuiltInWindowWithItsSummaries)
{
    CReflowToleranceCurveWizard wizard(nullptr, nullptr);
    wizard.SetCreationMethod(CToleranceCurveWizard::kFromSpecification);
    CToleranceCurveWizardDefineFromPasteSpec page(&wizard, CReflowToleranceCurveWizardEdit::IDD_REFLOW);
    page.OnActivatePage(TRUE, TRUE);
    ASSERT_NE(wizard.GetToleranceCurve(), nullptr);
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
    CToleranceCurveWizardPasteSpecGrid* grid = page.GetSpecificationGrid();
    // The built-in window has seven points, so six segments: 2 * 6 + 2 = 14. The last two columns
    // are the time above the liquidus and the peak temperature.
    EXPECT_EQ(grid->GetColCount(), 14u);
    // The outer bound is above 183 C from its 150-200 C rise to its 200-150 C fall.
    const double above = SpecificationTimeAboveLiquidus(ReadSpecificationPoints(wizard.GetToleranceCurve()->GetTrace(0)), 183.0);
    // The cell drops the fraction of a millisecond before it turns to seconds with one decimal:
    // 83456.7 ms counts as 83456 and becomes 83.456 s. The expected text has to cut in the same
    // way to match.
    EXPECT_EQ(Cell(*grid, 1, 13), CString(formatter.FormatValue(std::trunc(above) / 1000.0, 1).c_str()));
    EXPECT_EQ(Cell(*grid, 1, 14), CString(formatter.FormatTemperature(250.0).c_str()));
    // Typing a duration moves the later points of the bound.
    grid->EnableNotification(GXNB_STYLECHANGED, TRUE);
    // Half a second is below the shortest segment of one second, so the cell is taken as 1000 ms.
    grid->SetValueRange(CGXRange(3, 1), "0.5");
    EXPECT_EQ(ReadSpecificationPoints(wizard.GetToleranceCurve()->GetTrace(0))[1].time, 1000);
    // The later points keep their distances and move as a whole. The first segment shrinks from
    // 77808 to 1000 ms, so the last point goes from 480000 to 403192.
    EXPECT_EQ(ReadSpecificationPoints(wizard.GetToleranceCurve()->GetTrace(0))[6].time, 480000 - 77808 + 1000);
}

} // namespace reflow_tolerance_curve_wizard_test
