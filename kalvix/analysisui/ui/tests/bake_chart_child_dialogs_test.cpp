// The panes of a run's bake chart settings. The calculation pane: a range
// put in order (or widened, or given a step), a list stored sorted, the last
// level kept, target points stored, a read-only pane writing nothing, and
// the range left alone without a units formatter. The chart pane: a note
// added at the click, and no menu and no dragging while read-only.
#include "kalvix/analysisui/ui/bake_chart_child_dialogs.h"

#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/bakechart/add_bake_chart_memo_dlg.h"
#include "kalvix/analysisui/ui/bakechart/bc_target_points_grid.h"
#include "kalvix/analysisui/ui/bakechart/bc_temp_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/time_measurement_pair.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/memo.h"
#include "platform/chart/axis.h"
#include "platform/chart/graph.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <vector>

namespace bake_chart_child_dialogs_test {

using Dlg = CAnalysisBakeChartDlg;

// Drives the two bake chart settings panes against one parameters object that the fixture owns.
// The calculation tests put texts into a pane's own controls, have UpdateData(TRUE) store them,
// and compare what the parameters then hold; UpdateData(FALSE) carries values the other way. The
// chart test sets a click point, runs the pane's command with a scripted dialog in place of the
// user, and compares the stored note with positions worked out from the chart's axes. The
// fixture's starting range is known, so a test can also show that nothing was written.
class BakeChartCalculationPaneTest : public ::testing::Test
{
protected:
    BakeChartCalculationPaneTest() : texts({{33543, "None"}})
    {
        GXInitialize();
        // A range of 100 to 200 in steps of 10 is the starting point of the tests; the one without
        // a formatter expects exactly these values back.
        Calculation().SetCalculationType(CBakeChartCalculationParameters::kRange);
        Calculation().SetMinimumTemperature(CDegreesC(100.0, kUnitCelsius));
        Calculation().SetMaximumTemperature(CDegreesC(200.0, kUnitCelsius));
        Calculation().SetTemperatureStep(CDegreesC(10.0, kUnitCelsius));
    }
    CBakeChartCalculationParameters& Calculation() { return parameters.GetCalculationParameters(); }
    // The pane has no parent, so the returned pointer is its only owner. It must go before the
    // fixture, whose parameters and view it was given by address. The edit state is set before the
    // controls are filled; passing 0 opens the pane read-only.
    std::unique_ptr<Dlg> Open(const CUnitsFormatter* formatter, int editable = 1)
    {
        auto pane = std::make_unique<Dlg>(nullptr, &parameters, formatter, &view);
        pane->SetEditable(editable);
        pane->UpdateData(FALSE);
        return pane;
    }
    static void SetRange(Dlg& pane, const char* minimum, const char* maximum, const char* step)
    {
        // Checking a radio button from code emits no clicked signal, so ApplyMode is called by
        // hand. The three texts stay in the edits until a test calls UpdateData(TRUE).
        pane.GetDlgItemAs<QRadioButton>(Dlg::IDC_RANGE)->setChecked(true);
        pane.ApplyMode();
        pane.GetDlgItemAs<QLineEdit>(Dlg::IDC_MINIMUM)->setText(minimum);
        pane.GetDlgItemAs<QLineEdit>(Dlg::IDC_MAXIMUM)->setText(maximum);
        pane.GetDlgItemAs<QLineEdit>(Dlg::IDC_STEP)->setText(step);
    }
    std::vector<double> Levels()
    {
        // Levels come out in stored order, so comparing them with an ascending list checks the
        // sorting as well as the values.
        std::vector<double> levels;
        for (int i = 0; i < Calculation().GetSetPointCount(); ++i)
            levels.push_back(Calculation().GetSetPoint(i).GetCelsius());
        return levels;
    }

    CScopedStringTable texts;
    // Members are constructed in the order they are declared. Qt needs its application object
    // before any widget is made, so this one has to stay ahead of the view.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    // Answers any message box with OK, so a box put up by a pane does not leave the test waiting
    // for a user.
    kalvix::ui::CScopedMessageBoxHandler boxes{[](const kalvix::ui::SMessageBoxRequest&) { return IDOK; }};
    CUnitsFormatter units;
    CAnalysisView view;
    CBakeChartAnalysisParameters parameters;
};

TEST_F(BakeChartCalculationPaneTest, ARangeIsStoredInOrderWidenedAndGivenAStep)
{
    auto pane = Open(&units);
    // 200 to 150 is swapped to 150 to 200, the empty range 80 to 80 grows by one degree to 80 to
    // 81, and a step of 0 becomes 1. One pane serves all three cases, so each starts from what the
    // case before it stored.
    const struct
    {
        const char *minimum, *maximum, *step;
        double storedMinimum, storedMaximum, storedStep;
    } cases[] = {{"200", "150", "5", 150, 200, 5}, {"80", "80", "5", 80, 81, 5}, {"100", "200", "0", 100, 200, 1}};
    for (const auto& c : cases) {
        SetRange(*pane, c.minimum, c.maximum, c.step);
        ASSERT_TRUE(pane->UpdateData(TRUE)) << c.minimum;
        EXPECT_EQ(Calculation().GetCalculationType(), CBakeChartCalculationParameters::kRange);
        EXPECT_DOUBLE_EQ(Calculation().GetMinimumTemperature().GetCelsius(), c.storedMinimum) << c.minimum;
        EXPECT_DOUBLE_EQ(Calculation().GetMaximumTemperature().GetCelsius(), c.storedMaximum) << c.minimum;
        EXPECT_DOUBLE_EQ(Calculation().GetTemperatureStep().GetCelsius(), c.storedStep) << c.minimum;
    }
    // A step below a degree is shown, and so stored again, as one degree.
    Calculation().SetTemperatureStep(CDegreesC(0.5, kUnitCelsius));
    // Reloads the edits from the parameters. Without it the check would say nothing about 0.5,
    // because the 0 typed in the last case is stored as 1 too.
    pane->UpdateData(FALSE);
    ASSERT_TRUE(pane->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(Calculation().GetTemperatureStep().GetCelsius(), 1.0);
    // The range edits show in range mode, the level grid in list mode.
    EXPECT_FALSE(pane->GetDlgItem(Dlg::IDC_MINIMUM)->isHidden());
    // The test never shows the pane, so isVisible would be false for both controls; isHidden tells
    // whether the control itself was hidden.
    EXPECT_TRUE(pane->GetDlgItem(Dlg::IDC_LEVEL_GRID)->isHidden());
}

TEST_F(BakeChartCalculationPaneTest, AListIsStoredSortedAndItsLastLevelCannotBeDeleted)
{
    // Drops any levels the parameters start with, so the list holds just the three added here,
    // deliberately out of order.
    Calculation().RemoveAllSetPoints();
    for (const double t : {60.0, 40.0, 80.0})
        Calculation().AddSetPoint(CDegreesC(t, kUnitCelsius));
    // Set before the pane opens, because the pane picks its mode, and so the checked button, from
    // the stored type.
    Calculation().SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
    auto pane = Open(&units);
    EXPECT_TRUE(pane->GetDlgItemAs<QRadioButton>(Dlg::IDC_LIST)->isChecked());
    EXPECT_TRUE(pane->GetDlgItem(Dlg::IDC_MINIMUM)->isHidden());
    // A bad range text is not read in list mode.
    pane->GetDlgItemAs<QLineEdit>(Dlg::IDC_MINIMUM)->setText("abc");
    ASSERT_TRUE(pane->UpdateData(TRUE));
    EXPECT_EQ(Levels(), (std::vector<double>{40, 60, 80}));
    EXPECT_EQ(Calculation().GetCalculationType(), CBakeChartCalculationParameters::kSetPoints);
    // Three deletions against three levels: the count goes from 3 to 2 to 1, and the third call
    // must leave the last level in place even though it bypasses the disabled button.
    for (int i = 0; i < 3; ++i) {
        pane->GetLevelGrid()->SetCurrentCell(1, 1);
        pane->OnDeleteLevel();
    }
    EXPECT_EQ(pane->GetLevelGrid()->GetRowCount(), 1u);
    EXPECT_FALSE(pane->GetDlgItem(Dlg::IDC_DELETE_LEVEL)->isEnabled());
}

TEST_F(BakeChartCalculationPaneTest, TargetPointsAreStoredAndAReadOnlyPaneWritesNothing)
{
    {
        auto pane = Open(&units);
        EXPECT_FALSE(pane->GetDlgItem(Dlg::IDC_DELETE_TARGET)->isEnabled()) << "nothing to delete yet";
        pane->OnAddTarget();
        EXPECT_TRUE(pane->GetDlgItem(Dlg::IDC_DELETE_TARGET)->isEnabled());
        ASSERT_TRUE(pane->UpdateData(TRUE));
        EXPECT_EQ(parameters.GetTargetPointMemoCount(), 1);
    }
    // Taken after the first pane has stored its target point, so the state that must survive
    // already has a target in it. Clone hands over a new object, which is owned here.
    const std::unique_ptr<CAnalysisParameters> before(parameters.Clone());
    auto pane = Open(&units, 0);
    for (int id : {int{Dlg::IDC_RANGE}, int{Dlg::IDC_MINIMUM}, int{Dlg::IDC_ADD_TARGET}, int{Dlg::IDC_DELETE_TARGET}})
        EXPECT_FALSE(pane->GetDlgItem(id)->isEnabled()) << id;
    // Disabled controls still accept changes made from code, and the handler is called without its
    // button. So this shows that the read-only pane itself holds back the write, while UpdateData
    // still reports success.
    SetRange(*pane, "50", "60", "2");
    pane->OnAddTarget();
    ASSERT_TRUE(pane->UpdateData(TRUE));
    EXPECT_TRUE(parameters.IsEqual(before.get()));
}

TEST_F(BakeChartCalculationPaneTest, WithoutAUnitsFormatterTheRangeIsNeitherShownNorRead)
{
    auto pane = Open(nullptr);
    EXPECT_TRUE(pane->GetDlgItemAs<QLineEdit>(Dlg::IDC_MINIMUM)->text().isEmpty());
    // None of this would pass as a range if it were read: the minimum is no number and the step is
    // 0. UpdateData must succeed all the same and leave the fixture's 100, 200 and 10 alone.
    SetRange(*pane, "abc", "40", "0");
    ASSERT_TRUE(pane->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(Calculation().GetMinimumTemperature().GetCelsius(), 100.0);
    EXPECT_DOUBLE_EQ(Calculation().GetMaximumTemperature().GetCelsius(), 200.0);
    EXPECT_DOUBLE_EQ(Calculation().GetTemperatureStep().GetCelsius(), 10.0);
}

TEST_F(BakeChartCalculationPaneTest, TheChartPaneAddsANoteAtTheClickAndIsFrozenWhileReadOnly)
{
    CCureWindow window;
    window.AddPoint(CTimeMeasurementPair(CMilliseconds(60000), 120.0));
    window.AddPoint(CTimeMeasurementPair(CMilliseconds(600000), 180.0));
    parameters.AddCureWindow(window);
    CAnalysisPropertyPageCureWindowDlg pane(nullptr, &parameters);
    // Formatter, view, size and edit state are all in place before EnsureInitialised, and the
    // graph is asked for only after it. The size counts too, since the click is later taken from
    // the plot rectangle.
    pane.m_pUnitsFormatter = &units;
    pane.m_pAnalysisView = &view;
    pane.resize(500, 300);
    pane.SetEditable(1);
    pane.EnsureInitialised();
    ASSERT_NE(pane.GetGraph(), nullptr);
    EXPECT_TRUE(pane.GetGraph()->GetChart()->GetDrawBorder()) << "the program's chart background";
    EXPECT_EQ(pane.GetGraph()->GetChart()->GetBorderColor(), kChartBorderColour);
    EXPECT_EQ(pane.GetGraph()->Parameters, &parameters);
    EXPECT_EQ(pane.GetGraph()->CureWindowsEditable, 1);
    std::unique_ptr<QMenu> menu = pane.BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    // Each action carries its command number as data. The whole list is compared, so order matters
    // and an additional entry would fail the test.
    std::vector<UINT> commands;
    for (QAction* action : menu->actions())
        commands.push_back(action->data().toUInt());
    EXPECT_EQ(commands, (std::vector<UINT>{33975, 33982}));

    const CRect plot = pane.GetGraph()->GetChart()->GetPlotRect();
    const QPoint click((plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2);
    pane.SetClickPoint(click);
    // A label sits at the click; an arrow's label sits near the top of the
    // chart and its arrow points to the click.
    CGraph* chart = pane.GetGraph()->GetChart();
    // CalcPosPoint turns a pixel into a value in the axis's own unit; ConvertToCelsius then gives
    // the unit in which the note's value is compared.
    const double clicked = pane.GetGraph()->ConvertToCelsius(chart->GetAxis(atLeft).CalcPosPoint(click.y()));
    const double high = chart->GetAxisScalesMax(atLeft), low = chart->GetAxisScalesMin(atLeft);
    // A tenth of the axis span below its top: an axis from 0 to 200 would give 180, while a click
    // halfway up gives about 100.
    const double top = pane.GetGraph()->ConvertToCelsius(high - 0.1 * (high - low));
    // If the two heights nearly met, the label and arrow cases could not be told apart and the
    // checks below would prove little.
    ASSERT_GT(std::fabs(top - clicked), 1.0);
    struct Case
    {
        int style;
        double anchor;
    };
    for (const Case& c : {Case{CAddBakeChartMemoDlg::IDC_LABEL, clicked}, Case{CAddBakeChartMemoDlg::IDC_ARROW, top}}) {
        SCOPED_TRACE(c.style);
        // The count before the command is also the index of the note it adds.
        const int before = parameters.GetTargetNoteMemoCount();
        {
            // Plays the user while OnCommand runs the dialog modally. A dialog of another type is
            // cancelled, so the test fails on the note count instead of hanging. The handler ends
            // with this block, before the next case installs its own.
            const kalvix::ui::CScopedModalLoopHandler handler([&c](QDialog& shown) {
                auto* dialog = dynamic_cast<CAddBakeChartMemoDlg*>(&shown);
                if (dialog == nullptr)
                    return static_cast<int>(IDCANCEL);
                dialog->GetTextEdit()->setText("Door opened");
                dialog->GetStyleButton(c.style)->setChecked(true);
                dialog->OnOK();
                return dialog->result();
            });
            pane.OnCommand(33975);
        }
        ASSERT_EQ(parameters.GetTargetNoteMemoCount(), before + 1);
        CMilliseconds time, endTime;
        double value = 0.0, endValue = 0.0;
        parameters.GetTargetNoteMemo(before)->GetPosition(time, value);
        parameters.GetTargetNoteMemo(before)->GetEndPoint(endTime, endValue);
        EXPECT_NEAR(static_cast<double>(time.GetMilliseconds()), chart->GetAxis(atBottom).CalcPosPoint(click.x()), 1.0);
        EXPECT_NEAR(value, c.anchor, 1e-6);
        // Holds for both styles: a label's end point coincides with its own position, while an
        // arrow's lies below its label.
        EXPECT_NEAR(endValue, clicked, 1e-6) << "the arrow points to the click";
    }

    // The graph already exists with editing on, so the pane has to pass the change on to it, not
    // just remember it for the next initialisation.
    pane.SetEditable(0);
    EXPECT_EQ(pane.BuildContextMenu(), nullptr);
    EXPECT_EQ(pane.GetGraph()->CureWindowsEditable, 0);
    EXPECT_EQ(pane.GetGraph()->MemosEditable, 0);
}

} // namespace bake_chart_child_dialogs_test
