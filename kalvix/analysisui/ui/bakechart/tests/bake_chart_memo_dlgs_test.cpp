// The bake chart's memo windows: the placeholder row of an empty list, a
// new note placed in the chart's range, a retyped note moved back into it,
// text typed into the grid cut to its length, OK and Cancel, a read-only
// list, and the auto-close that waits for an open memo window; the memo
// window's three styles.
#include "kalvix/analysisui/ui/bakechart/add_bake_chart_memo_dlg.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_memo_management_dlg.h"

#include "grid/grid.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/memo.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>

namespace bake_chart_memo_dlgs_test {

// The label position and the end point get the same coordinates, so a test can tell which of the
// two a dialog moved. The defaults, 60000 ms and 150 degrees, lie inside the chart range that Open
// sets; tests that need a note outside it pass a value such as -5 or 20.
CMemo MakeNote(const char* text, int type, int pointerHidden, long long time = 60000, double value = 150.0)
{
    CMemo memo;
    memo.SetText(text);
    memo.SetMemoType(type);
    memo.SetPointerHidden(pointerHidden);
    memo.SetPosition(CMilliseconds(time), value);
    memo.SetEndPoint(CMilliseconds(time), value);
    return memo;
}

// Runs the memo list dialog without a real memo window. A test sets next, answer, reportTimeOut
// and during, then calls the dialog's handlers, which reach those settings through the runner that
// Open installs.
class BakeChartMemoTest : public ::testing::Test
{
protected:
    BakeChartMemoTest() : texts({{33543, "None"}})
    {
        GXInitialize();
        // The list has to start empty, since the tests count memos and expect the placeholder row.
        parameters.RemoveAllTargetNoteMemos();
    }
    // m_bEditable has to be set before this call, because the dialog is initialised here and the
    // tests read the button states straight afterwards.
    void Open(CBakeChartMemoManagementDlg& dialog)
    {
        // A chart of 0 .. 10 min and 100 .. 200 degrees.
        dialog.SetRange(CZoom(CMilliseconds(0), CMilliseconds(600000), 100.0, 200.0));
        // Takes the place of the modal memo window. It captures the fixture and not its values, so
        // a test may change answer, next or during after Open and the following OnAdd or OnEditRow
        // sees the change.
        dialog.SetMemoRunner([this](CMemo& memo, bool editing, bool& timedOut) {
            editings.push_back(editing);
            // Runs before any result is handed back, so what it does to the dialog happens while
            // the memo window still counts as open.
            if (during)
                during();
            timedOut = reportTimeOut;
            // Only OK hands a memo back; on Cancel the caller's memo stays as it was passed in.
            if (answer == IDOK)
                memo = next;
            return answer;
        });
        dialog.EnsureInitialised();
    }
    // Rows count from 1, so row 1 is memo 0. Column 0 holds the number, or the placeholder text,
    // and column 1 holds the memo text.
    static std::string CellText(CBakeChartMemoManagementDlg& dialog, int row, int column)
    {
        return dialog.GetGrid()->GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)).str();
    }
    static bool Enabled(CBakeChartMemoManagementDlg& dialog, int id) { return dialog.GetDlgItem(id)->isEnabled(); }

    // Members are constructed in this order: the texts, the application, then the chart. The
    // dialogs are locals of the tests, so they are created after the application and destroyed
    // before it.
    CScopedStringTable texts;
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CBakeChartAnalysisParameters parameters;
    CMemo next;
    int answer = IDOK;
    bool reportTimeOut = false;
    std::function<void()> during;
    // One entry for each time the memo window was run: false for a new memo, true for an existing
    // one. An empty list proves that no window was opened.
    std::vector<bool> editings;
};

TEST_F(BakeChartMemoTest, APlaceholderStandsForAnEmptyListAndANewLabelGoesIntoTheChartsRange)
{
    CBakeChartMemoManagementDlg dialog(nullptr, &parameters, false);
    Open(dialog);
    EXPECT_TRUE(dialog.IsPlaceholderShown());
    EXPECT_EQ(CellText(dialog, 1, 0), "None");
    EXPECT_FALSE(Enabled(dialog, CBakeChartMemoManagementDlg::IDC_EDIT));
    EXPECT_FALSE(Enabled(dialog, CBakeChartMemoManagementDlg::IDC_DELETE_ALL));

    // The value -5 lies below the chart's 100 degrees and the time is almost at its start, so
    // neither coordinate can pass for the expected one if the dialog leaves it alone.
    next = MakeNote("Oven door", 0, 0, 1, -5);
    dialog.OnAdd();
    EXPECT_FALSE(dialog.IsPlaceholderShown());
    ASSERT_EQ(dialog.GetMemos().size(), 1u);
    EXPECT_EQ(CellText(dialog, 1, 1), "Oven door");
    CMilliseconds time, end;
    double value = 0, endValue = 0;
    dialog.GetMemos()[0].GetPosition(time, value);
    // With the range from Open the time is (0 + 600000) / 2 = 300000 ms, the label is at 100 + 0.9
    // * 100 = 190 and its point at 100 + 0.5 * 100 = 150.
    dialog.GetMemos()[0].GetEndPoint(end, endValue);
    // Mid time; the label at 90 % of the temperatures, its point at 50 %.
    EXPECT_EQ(time.GetMilliseconds(), 300000);
    EXPECT_DOUBLE_EQ(value, 190.0);
    EXPECT_EQ(end.GetMilliseconds(), 300000);
    EXPECT_DOUBLE_EQ(endValue, 150.0);
    EXPECT_TRUE(Enabled(dialog, CBakeChartMemoManagementDlg::IDC_DELETE));
    EXPECT_EQ(editings, std::vector<bool>{false});

    // OnDelete works on the row of the current cell, so the cell is placed on the only memo first.
    dialog.GetGrid()->SetCurrentCell(1, 1);
    dialog.OnDelete();
    EXPECT_TRUE(dialog.IsPlaceholderShown());
    EXPECT_TRUE(dialog.GetMemos().empty());
    EXPECT_FALSE(Enabled(dialog, CBakeChartMemoManagementDlg::IDC_DELETE));
}

// The text column takes the grid's width beside the number column, again
// after a memo is added.
TEST_F(BakeChartMemoTest, TheTextColumnFillsTheGrid)
{
    CBakeChartMemoManagementDlg dialog(nullptr, &parameters, false);
    Open(dialog);
    dialog.resize(900, 500);
    dialog.show();
    // The layout is worked out while events are processed; without this the grid would not yet
    // have its real width to compare with.
    QApplication::processEvents();
    CGXGrid* grid = dialog.GetGrid();
    ASSERT_GT(grid->GetGridRect().Width(), 0);
    next = MakeNote("Oven door", 0, 0, 1, -5);
    dialog.OnAdd();
    // Both columns together stay one pixel short of the grid. A grid 800 wide with a number column
    // of 40 gives a text column of 759.
    EXPECT_EQ(grid->GetColWidth(1), grid->GetGridRect().Width() - grid->GetColWidth(0) - 1);
}

// The line lies at 20 degrees, below the range, and at 120000 ms, inside it. Becoming a label or
// an arrow gives it the heights of a new note, 190 and 150, but unlike a new note it keeps its
// time.
TEST_F(BakeChartMemoTest, ALineRetypedToALabelMovesBackIntoTheRangeAtItsOwnTime)
{
    parameters.AddTargetNoteMemo(MakeNote("Door open", 1, 0, 120000, 20.0));
    CBakeChartMemoManagementDlg dialog(nullptr, &parameters, false);
    Open(dialog);
    ASSERT_FALSE(dialog.IsPlaceholderShown());
    const struct
    {
        int button;
        COLORREF colour, expectedColour;
    } cases[] = {{CAddBakeChartMemoDlg::IDC_ARROW, 0, 0xFFFFFF}, {CAddBakeChartMemoDlg::IDC_LABEL, 0x00FF00, 0x00FF00}};
    for (const auto& c : cases) {
        parameters.RemoveAllTargetNoteMemos();
        // The dialog is constructed before the memo is added and still shows it after Open, so the
        // list is read on initialisation and not in the constructor.
        CBakeChartMemoManagementDlg fresh(nullptr, &parameters, false);
        parameters.AddTargetNoteMemo(MakeNote("Door open", 1, 0, 120000, 20.0));
        Open(fresh);
        next = MakeNote("Door open", 1, 0, 120000, 20.0);
        // Turns the line, type 1, into type 0. The colour is set afterwards, so the dialog
        // receives exactly the colour of the case: 0 comes back as white, green stays green.
        CAddBakeChartMemoDlg::ApplyStyleButton(next, c.button);
        next.SetColour(c.colour);
        fresh.OnEditRow(1);
        const CMemo& memo = fresh.GetMemos()[0];
        CMilliseconds time, end;
        double value = 0, endValue = 0;
        memo.GetPosition(time, value);
        memo.GetEndPoint(end, endValue);
        EXPECT_EQ(time.GetMilliseconds(), 120000) << c.button;
        EXPECT_DOUBLE_EQ(value, 190.0) << c.button;
        EXPECT_EQ(end.GetMilliseconds(), 120000) << c.button;
        EXPECT_DOUBLE_EQ(endValue, 150.0) << c.button;
        EXPECT_EQ(memo.GetColour(), c.expectedColour) << c.button;
        EXPECT_EQ(fresh.GetMemos()[0].GetMemoType(), 0);
    }
    // Cancel in the memo window leaves the row alone.
    answer = IDCANCEL;
    // The runner reads answer at the time of the call, so this dialog, opened before the loop, is
    // cancelled too and its line keeps type 1.
    dialog.OnEditRow(1);
    EXPECT_EQ(dialog.GetMemos()[0].GetMemoType(), 1);
}

// The dialog edits a list of its own. Cancel drops that list, and OK replaces the chart's memos
// with it.
TEST_F(BakeChartMemoTest, TextTypedIntoTheGridIsCutAndOnlyOkWritesTheList)
{
    parameters.AddTargetNoteMemo(MakeNote("first", 0, 1));
    parameters.AddTargetNoteMemo(MakeNote("second", 0, 1));
    {
        CBakeChartMemoManagementDlg dialog(nullptr, &parameters, false);
        Open(dialog);
        dialog.GetGrid()->SetValueRange(CGXRange(2, 1), CString(std::string(250, 'x').c_str()));
        // SetValueRange only fills the cell, so the test itself reports the stored cell, which
        // takes the text into the memo list. Row 2 is memo 1, and its 250 characters are cut to
        // 200.
        dialog.OnCellStored(2, 1);
        EXPECT_EQ(dialog.GetMemos()[1].GetText().GetLength(), 200);
        dialog.OnDeleteAll();
        EXPECT_TRUE(dialog.IsPlaceholderShown());
        dialog.OnCancel();
        EXPECT_EQ(parameters.GetTargetNoteMemoCount(), 2) << "Cancel writes nothing";
    }
    CBakeChartMemoManagementDlg dialog(nullptr, &parameters, false);
    Open(dialog);
    dialog.GetGrid()->SetValueRange(CGXRange(1, 1), CString("changed"));
    dialog.OnCellStored(1, 1);
    dialog.OnOK();
    // Still two and not four: OK replaces the chart's memos and does not append to them.
    ASSERT_EQ(parameters.GetTargetNoteMemoCount(), 2);
    EXPECT_EQ(parameters.GetTargetNoteMemo(0)->GetText().str(), "changed");
    EXPECT_EQ(parameters.GetTargetNoteMemo(1)->GetText().str(), "second");
}

// A memo text still being typed when OK is pressed goes into the list.
TEST_F(BakeChartMemoTest, OkStoresTheTextBeingTyped)
{
    parameters.AddTargetNoteMemo(MakeNote("first", 0, 1));
    CBakeChartMemoManagementDlg dialog(nullptr, &parameters, false);
    Open(dialog);
    CGXGrid* grid = dialog.GetGrid();
    grid->SetCurrentCell(1, 1);
    // The keys go through the grid as typed characters and OnCellStored is not called, so OK
    // itself has to finish the open edit. The first key starts a new text, which is why "first" is
    // replaced and not extended.
    for (const char ch : std::string("new"))
        grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(ch));
    dialog.OnOK();
    ASSERT_EQ(parameters.GetTargetNoteMemoCount(), 1);
    EXPECT_EQ(parameters.GetTargetNoteMemo(0)->GetText().str(), "new");
}

TEST_F(BakeChartMemoTest, AReadOnlyListShowsItsNoteAndChangesNothing)
{
    parameters.AddTargetNoteMemo(MakeNote("first", 0, 1));
    CBakeChartMemoManagementDlg dialog(nullptr, &parameters, false);
    dialog.m_bEditable = FALSE;
    Open(dialog);
    for (int id : {int{CBakeChartMemoManagementDlg::IDC_ADD}, int{CBakeChartMemoManagementDlg::IDC_EDIT},
                   int{CBakeChartMemoManagementDlg::IDC_DELETE}, int{CBakeChartMemoManagementDlg::IDC_DELETE_ALL}})
        EXPECT_FALSE(Enabled(dialog, id)) << id;
    EXPECT_FALSE(dialog.GetDlgItem(CBakeChartMemoManagementDlg::IDC_READ_ONLY_NOTE)->isHidden());
    // The handlers are called directly, past the disabled buttons, so they have to check for
    // themselves that the list may be changed.
    dialog.OnDeleteAll();
    dialog.OnAdd();
    EXPECT_EQ(dialog.GetMemos().size(), 1u);
    EXPECT_TRUE(editings.empty());
}

TEST_F(BakeChartMemoTest, AnAutoCloseWaitsForTheOpenMemoWindowAndThenCancels)
{
    CBakeChartMemoManagementDlg dialog(nullptr, &parameters, true);
    Open(dialog);
    next = MakeNote("late", 0, 1);
    // The time-out arrives while OnAdd is still waiting for the memo window. The dialog may only
    // note it then; ending at once would pull the list away from under the running OnAdd.
    during = [&dialog] {
        dialog.OnAutoClose();
        EXPECT_EQ(dialog.GetEndCode(), 0) << "still open while the memo window is";
    };
    dialog.OnAdd();
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
    // The memo window answered OK, but the pending close wins and the new memo is not added.
    EXPECT_TRUE(dialog.GetMemos().empty());
    // A memo window that timed out itself ends the list too.
    CBakeChartMemoManagementDlg second(nullptr, &parameters, false);
    Open(second);
    // Cleared because the callback acts on the first dialog and would run again in the second
    // dialog's OnAdd.
    during = nullptr;
    // Here the list learns of the time-out through the runner's timedOut argument. It cancels
    // although the answer is still IDOK.
    reportTimeOut = true;
    second.OnAdd();
    EXPECT_EQ(second.GetEndCode(), IDCANCEL);
    // Without a memo window open the time-out ends the list at once.
    CBakeChartMemoManagementDlg third(nullptr, &parameters, true);
    Open(third);
    third.OnAutoClose();
    EXPECT_EQ(third.GetEndCode(), IDCANCEL);
}

// The style is held in two values, the memo type and the hidden pointer. Types 1 and 2 both show
// as a line; for type 0 the pointer decides, hidden for a label and shown for an arrow.
TEST_F(BakeChartMemoTest, TheMemoWindowShowsAndStoresTheThreeStyles)
{
    const struct
    {
        int type, pointerHidden, button;
    } cases[] = {{1, 0, CAddBakeChartMemoDlg::IDC_LINE}, {2, 1, CAddBakeChartMemoDlg::IDC_LINE},
                 {0, 1, CAddBakeChartMemoDlg::IDC_LABEL}, {0, 0, CAddBakeChartMemoDlg::IDC_ARROW}};
    for (const auto& c : cases) {
        const CMemo memo = MakeNote("note", c.type, c.pointerHidden);
        CAddBakeChartMemoDlg dialog(nullptr, &memo, false);
        dialog.EnsureInitialised();
        EXPECT_TRUE(dialog.GetStyleButton(c.button)->isChecked()) << c.type << "/" << c.pointerHidden;
    }
    // A new memo starts as a label; the chosen button and the cut text are stored.
    CAddBakeChartMemoDlg dialog(nullptr, nullptr, false);
    dialog.EnsureInitialised();
    EXPECT_TRUE(dialog.GetStyleButton(CAddBakeChartMemoDlg::IDC_LABEL)->isChecked());
    dialog.GetTextEdit()->setText(QString(250, QChar('y')));
    dialog.GetStyleButton(CAddBakeChartMemoDlg::IDC_LINE)->setChecked(true);
    dialog.OnOK();
    // A line chosen here is stored as type 1 with its pointer shown, not as type 2, though both
    // show the same button.
    EXPECT_EQ(dialog.GetMemo().GetMemoType(), 1);
    EXPECT_EQ(dialog.GetMemo().GetPointerHidden(), 0);
    EXPECT_EQ(dialog.GetMemo().GetText().GetLength(), 200);
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
}

TEST_F(BakeChartMemoTest, HelpShowsEachWindowsOwnTopic)
{
    CFakeAppServices services;
    CBakeChartMemoManagementDlg list(nullptr, &parameters, false);
    Open(list);
    CAddBakeChartMemoDlg memo(nullptr, nullptr, false, nullptr);
    memo.EnsureInitialised();
    // Both dialogs are cast to QWidget so that the list has one element type. The order of the
    // clicks is the order of the topics expected below.
    for (QWidget* window : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&memo)}) {
        auto* box = window->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->button(QDialogButtonBox::Help), nullptr);
        box->button(QDialogButtonBox::Help)->click();
    }
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{CBakeChartMemoManagementDlg::IDD, CAddBakeChartMemoDlg::IDD}));
}

} // namespace bake_chart_memo_dlgs_test
