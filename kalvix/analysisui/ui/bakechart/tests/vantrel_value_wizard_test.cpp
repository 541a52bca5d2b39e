// The product value wizard: the points sorted hottest first on the limits
// page, cure times that do not rise (or a first time of 0) refused, limits
// equal to the outer points accepted, a dragged point kept within its
// neighbours and rounded, Back from the graph page dropping its edits, no
// alarms skipping the alarm page, and the save page's checks and the file
// it writes read back equal.
#include "kalvix/analysisui/ui/bakechart/vantrel_value_wizard.h"
#include "kalvix/foundation/units/time_with_unit.h"

#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_graph_editing.h"
#include "kalvix/analysisui/ui/alarm_grids/vantrel_value_alarm_grid.h"
#include "kalvix/analysisui/ui/bakechart/vantrel_value_wizard_pages.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_vnv_editor.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "platform/chart/axis.h"
#include "platform/chart/chart_values.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace vantrel_value_wizard_test {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Milliseconds in a minute, the unit of the times in the schedule and on the graph's time axis.
constexpr long long kMinute = 60000;
constexpr int kPasswordEdit = 2685;
constexpr int kConfirmationEdit = 1715;

class VantrelValueWizardTest : public ::testing::Test
{
protected:
    // The texts are set in the initialiser list and are therefore in place before the wizard is
    // built in the body.
    VantrelValueWizardTest()
        : texts({{1613, "times"}, {1614, "upper"}, {1615, "lower"}, {1617, ".vnv"}, {1618, "name"}, {1182, "title"},
                 {774, "confirm"}, {776, "differs"}, {1619, "replace"},
                 {33913, "t[%1]=%2 T[%3]=%4"}, {33115, "\xB0"}, {1610, "one so far"}, {1611, "two so far"}})
    {
        GXInitialize();
        // A fatal assertion cannot be used in a constructor, so the check is an EXPECT.
        EXPECT_TRUE(folder.isValid());
        // The path gives the wizard its folder; the save tests then find their files there under
        // the name typed as title.
        wizard = std::make_unique<CVantrelValueWizardDlg>(
            nullptr, nullptr, CString((folder.path() + "/cure.vnv").toLocal8Bit().constData()));
        wizard->SetUnits(&units);
        wizard->EnsureInitialised();
        wizard->show();
        // Handles the pending show and layout events, so the pages have real sizes.
        QApplication::processEvents();
    }
    // Null if the page on show is of another type, so a wrong page does not pass for the expected
    // one.
    template <class Page>
    Page* Shown() const
    {
        return dynamic_cast<Page*>(wizard->GetShownPage());
    }
    int ShownNumber() const { return wizard->GetPageNumber(wizard->GetShownPage()); }
    // Goes forward with OnNext, so the checks of every page passed on the way run as for a user.
    // It does nothing if the page is already reached, cannot go back, and stops beyond the target
    // if that page is skipped.
    void NextTo(int page)
    {
        while (ShownNumber() < page) {
            const int before = ShownNumber();
            wizard->OnNext();
            // A page that refuses its entries would keep the loop going for ever. The ASSERT
            // leaves this function only; the calling test carries on.
            ASSERT_NE(ShownNumber(), before) << "stuck on page " << before;
        }
    }
    // A reference to the wizard's own schedule; a test that wants to compare before and after has
    // to copy it.
    CCureSchedule& Schedule() const { return *wizard->GetSchedule(); }

    CScopedStringTable texts;
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    // Declared before the handler that writes into it, so it exists for as long as the handler
    // does.
    std::vector<std::string> boxes;
    CScopedMessageBoxHandler answer{[this](const SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        // Yes to every box, which also agrees to replacing an existing file. Tests that care look
        // at the recorded texts.
        return IDYES;
    }};
    QTemporaryDir folder;
    CUnitsFormatter units;
    // Declared last and so destroyed first, while the units, the folder and the message handler
    // still exist.
    std::unique_ptr<CVantrelValueWizardDlg> wizard;
};

TEST_F(VantrelValueWizardTest, PointsInAnyOrderAreSortedHottestFirstOnTheLimitsPage)
{
    NextTo(CVantrelValueWizardDlg::kPagePoint3);
    // The coolest point typed as the hottest.
    Shown<CVantrelValueWizardTimeAtTempDlg>()->GetDlgItemAs<QLineEdit>(1007)->setText("230");
    // The points start as 210, 200 and 190. Point 3, the 190, was typed as 230, so sorting moves
    // the others down: 230, 210, 200.
    NextTo(CVantrelValueWizardDlg::kPageLimits);
    EXPECT_DOUBLE_EQ(Schedule().GetTemperature1().GetCelsius(), 230.0);
    EXPECT_DOUBLE_EQ(Schedule().GetTemperature2().GetCelsius(), 210.0);
    EXPECT_DOUBLE_EQ(Schedule().GetTemperature3().GetCelsius(), 200.0);
    // Row 3 of the grid is point 1.
    auto* limits = Shown<CVantrelValueWizardMinMaxTempDlg>();
    int error = 0;
    EXPECT_DOUBLE_EQ(limits->GetGrid()->GetCellDoubleValue(3, 1, error), 230.0);
}

// Points 2 and 1 list the points entered before them under a heading
// that counts them; point 3, the first, has neither.
TEST_F(VantrelValueWizardTest, EachPointPageHeadsThePointsEnteredBeforeIt)
{
    // A null heading stands for a page that has neither heading nor list.
    struct Case { int page; const char* heading; int rows; };
    // Point 3 is asked for first, so the cases follow the wizard's order; NextTo could not reach
    // them the other way round.
    for (const Case& c : {Case{CVantrelValueWizardDlg::kPagePoint3, nullptr, 0},
                          Case{CVantrelValueWizardDlg::kPagePoint2, "one so far", 1},
                          Case{CVantrelValueWizardDlg::kPagePoint1, "two so far", 2}}) {
        SCOPED_TRACE(c.page);
        NextTo(c.page);
        auto* page = Shown<CVantrelValueWizardTimeAtTempDlg>();
        ASSERT_NE(page, nullptr);
        auto* heading = page->GetDlgItemAs<QLabel>(CVantrelValueWizardTimeAtTempDlg::IDC_ENTERED);
        // The controls must not exist at all on the first page, so a hidden or empty one would
        // fail.
        if (c.heading == nullptr) {
            EXPECT_EQ(heading, nullptr);
            EXPECT_EQ(page->GetGrid(), nullptr);
            continue;
        }
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text().toStdString(), c.heading);
        ASSERT_NE(page->GetGrid(), nullptr);
        EXPECT_EQ(static_cast<int>(page->GetGrid()->GetRowCount()), c.rows);
        QApplication::processEvents();
        // Mapped to the page's coordinates, since the grid may sit inside another widget and its
        // own geometry would then be relative to that one.
        const QRect grid(page->GetGrid()->mapTo(page, QPoint(0, 0)), page->GetGrid()->size());
        EXPECT_LE(heading->geometry().bottom(), grid.top()) << "the heading stands above the grid";
    }
}

TEST_F(VantrelValueWizardTest, TimesThatDoNotRiseOrAFirstTimeOfZeroAreRefused)
{
    NextTo(CVantrelValueWizardDlg::kPageLimits);
    auto* page = Shown<CVantrelValueWizardMinMaxTempDlg>();
    // The rows run from the coolest point, so point 1 is row 3 and point 3 is row 1. Column 2
    // holds the times.
    auto setTimes = [page](long long t1, long long t2, long long t3) {
        page->GetGrid()->SetCellValue(3, 2, t1, 0LL, 0LL);
        page->GetGrid()->SetCellValue(2, 2, t2, 0LL, 0LL);
        page->GetGrid()->SetCellValue(1, 2, t3, 0LL, 0LL);
    };
    const struct
    {
        long long t1, t2, t3;
        // The row the cursor must land on, that of the earlier point of the bad pair: points 1 and
        // 2 equal gives row 3, points 2 and 3 equal gives row 2. A first time of 0 gives row 3.
        ROWCOL row;
    } refused[] = {{10 * kMinute, 10 * kMinute, 12 * kMinute, 3},
                   {0, 10 * kMinute, 12 * kMinute, 3},
                   {9 * kMinute, 12 * kMinute, 12 * kMinute, 2}};
    for (const auto& c : refused) {
        setTimes(c.t1, c.t2, c.t3);
        EXPECT_FALSE(page->UpdateData(TRUE)) << c.t1;
        EXPECT_EQ(page->GetErrorText().str(), "times") << c.t1;
        // Set to 0 first, so a call that found no current cell would not look like a match.
        ROWCOL row = 0, col = 0;
        page->GetGrid()->GetCurrentCell(row, col);
        EXPECT_EQ(row, c.row) << c.t1;
        EXPECT_EQ(col, 2u) << c.t1;
    }
    // Limits equal to point 3 (lower) and point 1 (upper) are taken.
    setTimes(9 * kMinute, 10 * kMinute, 12 * kMinute);
    page->GetDlgItemAs<QLineEdit>(CVantrelValueWizardMinMaxTempDlg::IDC_LOWER)->setText("190");
    page->GetDlgItemAs<QLineEdit>(CVantrelValueWizardMinMaxTempDlg::IDC_UPPER)->setText("210");
    EXPECT_TRUE(page->UpdateData(TRUE));
    // The text of the earlier refusals has to be gone once the entries are accepted.
    EXPECT_TRUE(page->GetErrorText().IsEmpty());
    EXPECT_DOUBLE_EQ(Schedule().GetLowerTemperatureLimit().GetCelsius(), 190.0);
    EXPECT_DOUBLE_EQ(Schedule().GetUpperTemperatureLimit().GetCelsius(), 210.0);
    const struct
    {
        // Only one limit is wrong in each case: 191 lies above point 3's 190, and 209 below point
        // 1's 210.
        const char *lower, *upper, *error;
    } limits[] = {{"191", "210", "lower"}, {"190", "209", "upper"}};
    for (const auto& c : limits) {
        page->GetDlgItemAs<QLineEdit>(CVantrelValueWizardMinMaxTempDlg::IDC_LOWER)->setText(c.lower);
        page->GetDlgItemAs<QLineEdit>(CVantrelValueWizardMinMaxTempDlg::IDC_UPPER)->setText(c.upper);
        EXPECT_FALSE(page->UpdateData(TRUE)) << c.error;
        EXPECT_EQ(page->GetErrorText().str(), c.error);
    }
}

TEST(CurePointDrag, PointsKeepADegreeAndTenSecondsFromTheirNeighbours)
{
    // Points 1 .. 3 (time ms, degrees) with 1 and 3 one degree apart.
    const double points[3][2] = {{540000, 201}, {600000, 200.5}, {720000, 200}};
    // Index 0 is point 1. In the first case 205 is cut to 201 - 1 = 200 and then raised to 200 + 1
    // = 201, so the bound from the cooler neighbour wins. A time of 500000 becomes 540000 + 10000
    // = 550000.
    const struct
    {
        int index;
        double time, value, expectedTime, expectedValue;
    } cases[] = {
        // Point 2 between two points a degree apart ends at point 3 + 1.
        {1, 600000, 205, 600000, 201},
        {1, 500000, 150, 550000, 201},
        // Point 1 stays above point 2 and 10 s before it, inside the limits.
        {0, 700000, 190, 590000, 201.5},
        {0, 1000, 300, 11000, 250},
        // Point 3 stays below point 2 and 10 s after it.
        {2, 100000, 240, 610000, 199.5},
    };
    for (const auto& c : cases) {
        // Copies, because the call changes time and value in place.
        double time = c.time, value = c.value;
        // 150 and 250 bound the temperature, so 300 becomes 250. The time range starts at 1000,
        // and point 1 keeps ten seconds from that too: 1000 + 10000 = 11000.
        ClampDraggedCurePoint(c.index, time, value, points, 150, 250, 1000, 2000000, 0, 1e9);
        EXPECT_DOUBLE_EQ(time, c.expectedTime) << c.index << " " << c.time;
        EXPECT_DOUBLE_EQ(value, c.expectedValue) << c.index << " " << c.time;
    }
}

TEST_F(VantrelValueWizardTest, BackFromTheGraphPageDropsItsEditsAndNextKeepsThem)
{
    NextTo(CVantrelValueWizardDlg::kPageGraph);
    auto* page = Shown<CVantrelValueWizardEditCureScheduleDlg>();
    ASSERT_NE(page->GetGraph()->GetEditor(), nullptr);
    // A copy and not a reference, so it keeps the values from before any drag.
    const CCureSchedule before = Schedule();
    double time = 9 * kMinute + 4000.0, value = 212.4;
    // The result is 0 as long as editing is off and the move is refused. Index 0 is point 1.
    EXPECT_EQ(page->GetGraph()->OnPointMoved(0, &time, &value), 0) << "not before editing is switched on";
    page->OnEditOnGraph();
    EXPECT_EQ(page->GetGraph()->OnPointMoved(0, &time, &value), 1);
    // Stored rounded to whole degrees and to 10 s.
    EXPECT_DOUBLE_EQ(page->GetWorkingCopy().GetTemperature1().GetCelsius(), 212.0);
    // 9 minutes and 4 seconds is 544000 ms, and the nearest 10 seconds is 540000; 212.4 becomes
    // 212 in the same way.
    EXPECT_EQ(page->GetWorkingCopy().GetTime1().GetMilliseconds(), 9 * kMinute);
    // The drag went into the page's working copy, so leaving backwards only has to abandon that
    // copy.
    wizard->OnBack();
    EXPECT_EQ(Schedule(), before);
    wizard->OnNext();
    ASSERT_EQ(ShownNumber(), CVantrelValueWizardDlg::kPageGraph);
    // The same page object is shown again. Without a reload on entry it would still hold the
    // dropped 212.
    EXPECT_EQ(page->GetWorkingCopy(), before) << "entered forward again: reloaded";
    page->OnEditOnGraph();
    // Set anew because the earlier call got pointers to both and may have changed them.
    time = 9 * kMinute + 4000.0;
    value = 212.4;
    page->GetGraph()->OnPointMoved(0, &time, &value);
    // Going forward is what copies the working copy into the wizard's schedule.
    wizard->OnNext();
    EXPECT_DOUBLE_EQ(Schedule().GetTemperature1().GetCelsius(), 212.0);
}

// The graph page's buttons and read-out stand below the graph, not under
// it, and the alarm page holds its whole grid (its last column was cut).
TEST_F(VantrelValueWizardTest, TheGraphLeavesItsButtonsClearAndTheAlarmGridFitsItsPage)
{
    NextTo(CVantrelValueWizardDlg::kPageGraph);
    auto* graphPage = Shown<CVantrelValueWizardEditCureScheduleDlg>();
    // The layout has to be done before positions are compared.
    QApplication::processEvents();
    // Found by its object name, so renaming the widget makes this null and stops the test at the
    // next line.
    const QWidget* graph = graphPage->findChild<QWidget*>(QStringLiteral("VNV Editor Graph"));
    ASSERT_NE(graph, nullptr);
    for (int id : {CVantrelValueWizardEditCureScheduleDlg::IDC_EDIT_ON_GRAPH, CVantrelValueWizardEditCureScheduleDlg::IDC_RESET,
                   CVantrelValueWizardEditCureScheduleDlg::IDC_READ_OUT}) {
        const QWidget* control = graphPage->GetDlgItem(id);
        EXPECT_FALSE(control->geometry().intersects(graph->geometry())) << id;
        EXPECT_LE(control->geometry().bottom(), graphPage->height()) << id;
    }
    // Passes the alarm choice page with its initial choice, which has to lead to the alarm page.
    NextTo(CVantrelValueWizardDlg::kPageAlarms);
    auto* alarmPage = dynamic_cast<CVantrelValueWizardSetupAlarmsDlg*>(wizard->GetShownPage());
    ASSERT_NE(alarmPage, nullptr);
    QApplication::processEvents();
    const QWidget* grid = alarmPage->findChild<CVantrelValueAlarmGrid*>();
    ASSERT_NE(grid, nullptr);
    // Given in the page's coordinates, because the grid's parent need not be the page.
    const QRect inPage(grid->mapTo(alarmPage, QPoint(0, 0)), grid->size());
    // QRect::right is the last column inside the rectangle, so the largest value that fits is
    // width - 1.
    EXPECT_LE(inPage.right(), alarmPage->width() - 1);
    // Checked against the direct parent as well: a grid wider than its container would be cut even
    // if the page were wide enough.
    EXPECT_LE(grid->width(), grid->parentWidget()->width());
}

TEST_F(VantrelValueWizardTest, TheMouseReadOutFillsItsTextWithTheRoundedTimeAndTemperature)
{
    NextTo(CVantrelValueWizardDlg::kPageGraph);
    auto* page = Shown<CVantrelValueWizardEditCureScheduleDlg>();
    auto* readOut = page->GetDlgItemAs<QLabel>(CVantrelValueWizardEditCureScheduleDlg::IDC_READ_OUT);
    ASSERT_NE(readOut, nullptr);
    page->GetGraph()->OnMousePosition(9 * kMinute + 4000.0, 212.4);
    EXPECT_TRUE(readOut->text().isEmpty()) << "no read-out before editing is switched on";
    page->OnEditOnGraph();
    // 9 minutes 6 seconds rounds up to 9 minutes 10 seconds and 212.6 to 213, the same steps as a
    // dragged point.
    page->GetGraph()->OnMousePosition(9 * kMinute + 6000.0, 212.6);
    // The fixture's pattern filled in order: time unit, time, temperature unit, temperature.
    const std::string expected = "t[" + TimeUnitLabel(units) + "]=" + units.FormatTime(9 * kMinute + 10000) +
                                 " T[" + units.GetTemperatureUnitText() + "]=213.0";
    EXPECT_EQ(readOut->text(), kalvix::ui::ToQString(std::string_view(expected)));
    // The unit text holds the degree sign as the single byte 0xB0, which is not valid UTF-8 by
    // itself, so a wrong conversion to QString would lose it.
    EXPECT_TRUE(readOut->text().contains(QChar(0xB0))) << "the degree sign of the unit kept";
}

// Until "Edit on the Graph" is pressed the limit lines stay where the
// schedule has them: a drag moves neither the line nor the limit.
TEST_F(VantrelValueWizardTest, TheLimitLinesMoveOnlyOnceEditingOnTheGraphIsOn)
{
    NextTo(CVantrelValueWizardDlg::kPageGraph);
    auto* page = Shown<CVantrelValueWizardEditCureScheduleDlg>();
    CGVNVEditor* editor = page->GetGraph()->GetEditor();
    ASSERT_NE(editor, nullptr);
    // Drags the upper limit line ten degrees up; the limits after it.
    auto dragUpper = [editor]() {
        editor->GetPicture();
        double upper = 0, lower = 0;
        editor->GetLimits(upper, lower);
        double left = 0, right = 0, bottom = 0, top = 0;
        editor->GetVisibleRange(left, right, bottom, top);
        // The same x serves for press, move and release, so the drag is purely vertical.
        const long x = editor->GetAxis(atBottom).CalcXPosValue(left + (right - left) * 0.9);
        // Pressed exactly on the line; the limits were read just before, so this also holds on the
        // second call, whatever the first one did.
        editor->ChartMouseDown(1, 0, x, editor->GetAxis(atLeft).CalcYPosValue(upper));
        editor->ChartMouseMove(0, x, editor->GetAxis(atLeft).CalcYPosValue(upper + 10.0));
        editor->ChartMouseUp(1, 0, x, editor->GetAxis(atLeft).CalcYPosValue(upper + 10.0));
        // Read again after the release, so the lambda returns where the line ended up and not
        // where the mouse went.
        editor->GetLimits(upper, lower);
        return upper;
    };
    const double stored = Schedule().GetUpperTemperatureLimit().GetCelsius();
    // The first drag runs with editing off and must end at the stored limit.
    EXPECT_NEAR(dragUpper(), stored, 1e-9) << "the line stays";
    EXPECT_DOUBLE_EQ(page->GetWorkingCopy().GetUpperTemperatureLimit().GetCelsius(), stored);
    page->OnEditOnGraph();
    const double moved = dragUpper();
    // A tolerance of one degree, since the mouse position passes through whole pixels.
    EXPECT_NEAR(moved, stored + 10.0, 1.0) << "the line follows the mouse";
    // Much tighter: whatever value the line took, the working copy has to hold the same one.
    EXPECT_NEAR(page->GetWorkingCopy().GetUpperTemperatureLimit().GetCelsius(), moved, 1e-9);
}

TEST_F(VantrelValueWizardTest, TheGraphsAxesReachTwelvePercentPastTheCurveAndTheLimits)
{
    NextTo(CVantrelValueWizardDlg::kPageGraph);
    CCureScheduleGraphEditing* graph = Shown<CVantrelValueWizardEditCureScheduleDlg>()->GetGraph();
    ASSERT_NE(graph->GetEditor(), nullptr);
    const double first = graph->GetFirstCurveTime(), last = graph->GetLastCurveTime();
    EXPECT_GE(last, 12.0 * kMinute) << "the curve reaches point 3's time";
    double left = 0, right = 0, bottom = 0, top = 0;
    graph->GetEditor()->GetVisibleRange(left, right, bottom, top);
    // The margin is a share of the curve's own length, so it is worked out from the curve and not
    // from the schedule's points.
    const double span = last - first;
    EXPECT_NEAR(left, first - 0.12 * span, 1.0);
    EXPECT_NEAR(right, last + 0.12 * span, 1.0);
    // Limits 160 and 220 degrees.
    EXPECT_NEAR(bottom, 160.0 - 0.12 * 60.0, 1e-6);
    // The limits are 60 degrees apart and 12 percent of that is 7.2, so the axis runs from 152.8
    // to 227.2.
    EXPECT_NEAR(top, 220.0 + 0.12 * 60.0, 1e-6);
    // The time axis counts milliseconds and labels them in the time format
    // (here seconds).
    units.SetTimeUnit(1);
    // The raw axis value in milliseconds. The call replaces it with the formatted text, 600
    // seconds here.
    std::string label = "600000";
    EXPECT_EQ(graph->GetEditor()->DoOnGetAxisLabel(atBottom, 0, -1, &label), 2);
    EXPECT_EQ(label, units.FormatTime(600000));
    // Starts with 600, and the next check rules out the untouched 600000, which starts the same
    // way.
    EXPECT_EQ(label.rfind("600", 0), 0u) << label;
    EXPECT_NE(label, "600000");
    // Temperatures with one decimal, in the program's chart frame.
    label = "212.4567";
    EXPECT_EQ(graph->GetEditor()->DoOnGetAxisLabel(atLeft, 0, -1, &label), 2);
    // One decimal is left of 212.4567, in the formatter's own notation.
    EXPECT_EQ(label, units.FormatValue(212.4567, 1));
    EXPECT_TRUE(graph->GetEditor()->GetDrawBorder());
    EXPECT_EQ(graph->GetEditor()->GetBorderColor(), static_cast<COLORREF>(0x99A8AC));
}

TEST_F(VantrelValueWizardTest, NoAlarmsSkipsTheAlarmPage)
{
    NextTo(CVantrelValueWizardDlg::kPageAlarmChoice);
    Shown<CVantrelValueWizardSelectAlarmsDlg>()->GetNoAlarmsButton()->setChecked(true);
    wizard->OnNext();
    EXPECT_EQ(ShownNumber(), CVantrelValueWizardDlg::kPageSave);
    // Back has to skip the alarm page too; otherwise the user would land on a page that was never
    // shown on the way forward.
    wizard->OnBack();
    EXPECT_EQ(ShownNumber(), CVantrelValueWizardDlg::kPageAlarmChoice);
    // Checking another radio button of the group releases the "no alarms" one.
    Shown<CVantrelValueWizardSelectAlarmsDlg>()->GetDlgItemAs<QRadioButton>(1014)->setChecked(true);
    wizard->OnNext();
    EXPECT_EQ(ShownNumber(), CVantrelValueWizardDlg::kPageAlarms);
}

TEST_F(VantrelValueWizardTest, TheSavePageChecksItsEntriesAndTheFileReadsBackEqual)
{
    NextTo(CVantrelValueWizardDlg::kPageAlarmChoice);
    // Without alarms the way to the save page is one step shorter and needs no alarm entries.
    Shown<CVantrelValueWizardSelectAlarmsDlg>()->GetNoAlarmsButton()->setChecked(true);
    NextTo(CVantrelValueWizardDlg::kPageSave);
    auto* page = Shown<CVantrelValueWizardSaveDlg>();
    auto* title = page->GetDlgItemAs<QLineEdit>(CVantrelValueWizardSaveDlg::IDC_TITLE);
    const struct
    {
        // A name of blanks, a slash in the name, a password without confirmation and one with a
        // different confirmation, each with the text of the box it must raise.
        const char *name, *password, *confirmation, *box;
    } refused[] = {{"   ", "", "", "name"}, {"a/b", "", "", "title"}, {"cure", "secret", "", "confirm"},
                   {"cure", "secret", "other", "differs"}};
    for (const auto& c : refused) {
        // Emptied for each case, so the comparison demands exactly one box and the right one.
        boxes.clear();
        title->setText(c.name);
        page->GetDlgItemAs<QLineEdit>(kPasswordEdit)->setText(c.password);
        page->GetDlgItemAs<QLineEdit>(kConfirmationEdit)->setText(c.confirmation);
        EXPECT_EQ(page->IsPageComplete(TRUE), 0) << c.name;
        EXPECT_EQ(boxes, std::vector<std::string>{c.box}) << c.name;
    }
    const QString path = folder.path() + "/cure.vnv";
    // None of the refused attempts may have written a file.
    EXPECT_FALSE(QFile::exists(path));
    boxes.clear();
    // Saved as cure.vnv and not cure.txt.vnv.
    title->setText("cure.txt");
    page->GetDlgItemAs<QLineEdit>(kPasswordEdit)->setText("");
    page->GetDlgItemAs<QLineEdit>(kConfirmationEdit)->setText("");
    // 1 means that the page is complete; the file has been written within this call.
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(QFile::exists(path)) << "the name's own extension replaced";
    CVantrelValueAnalysisParameters loaded;
    ASSERT_TRUE(LoadValueAnalysisParameters(&loaded, CString(path.toLocal8Bit().constData()), 0));
    ASSERT_EQ(loaded.GetCureScheduleCount(), 1);
    // The single schedule in the file equals the one built by the wizard, limits included.
    EXPECT_EQ(*loaded.GetCureSchedule(0), Schedule());
    EXPECT_TRUE(loaded.IsEqual(wizard->GetParameters()));
    EXPECT_FALSE(loaded.IsPasswordProtected()) << "no password typed, none stored";
    // Saving again asks before replacing the file; a password goes into the
    // file as its hash and is checked when the file is read back.
    page->GetDlgItemAs<QLineEdit>(kPasswordEdit)->setText("secret");
    page->GetDlgItemAs<QLineEdit>(kConfirmationEdit)->setText("secret");
    // The title is unchanged, so this goes to the same path. The fixture's handler answers yes,
    // and the save goes ahead.
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{"replace"});
    CVantrelValueAnalysisParameters locked;
    // Loading works without giving the password; it is checked afterwards through CheckPassword.
    ASSERT_TRUE(LoadValueAnalysisParameters(&locked, CString(path.toLocal8Bit().constData()), 0));
    ASSERT_TRUE(locked.IsPasswordProtected());
    EXPECT_TRUE(locked.CheckPassword("secret"));
    EXPECT_FALSE(locked.CheckPassword("other"));
    // An empty password must not open a protected file.
    EXPECT_FALSE(locked.CheckPassword(""));
    EXPECT_STRNE(locked.GetPassword().GetString(), "secret") << "never kept in the clear";
    // The password makes no difference to the stored analysis values.
    EXPECT_TRUE(locked.IsEqual(wizard->GetParameters()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw bytes, so the typed password would be found wherever in the file it stood.
    EXPECT_FALSE(file.readAll().contains("secret"));
}

// Finish on the save page, as the user presses it, writes the named file.
TEST_F(VantrelValueWizardTest, FinishOnTheSavePageWritesTheNamedFile)
{
    NextTo(CVantrelValueWizardDlg::kPageAlarmChoice);
    Shown<CVantrelValueWizardSelectAlarmsDlg>()->GetNoAlarmsButton()->setChecked(true);
    NextTo(CVantrelValueWizardDlg::kPageSave);
    auto* page = Shown<CVantrelValueWizardSaveDlg>();
    page->GetDlgItemAs<QLineEdit>(CVantrelValueWizardSaveDlg::IDC_TITLE)->setText("oven cure");
    // Calls the wizard's own Finish handler, where the test above asks the page directly.
    wizard->OnFinish();
    // The message is evaluated only when the check fails, and then boxes has an entry, so front()
    // is never called on an empty vector.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // The folder comes from the path given to the wizard, while the typed title takes the place of
    // the name "cure".
    const QString path = folder.path() + "/oven cure.vnv";
    ASSERT_TRUE(QFile::exists(path));
    CVantrelValueAnalysisParameters loaded;
    ASSERT_TRUE(LoadValueAnalysisParameters(&loaded, CString(path.toLocal8Bit().constData()), 0));
    EXPECT_TRUE(loaded.IsEqual(wizard->GetParameters()));
}

} // namespace vantrel_value_wizard_test
