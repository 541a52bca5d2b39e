// The memo windows: the memo window's text limit, type box and auto-close,
// and the memo list, which works on copies (Cancel leaves the run), places
// new and retyped memos in the zoom and shows its placeholder row when
// empty.
#include "kalvix/dialogs/ui/runfile/add_memo_dlg.h"
#include "kalvix/dialogs/ui/runfile/memo_management_dlg.h"

#include "grid/grid.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace memo_dialogs_test {
namespace {

using kalvix::ui::CScopedModalLoopHandler;

// Runs the memo window and the memo list without a user. Tests of the memo window call its
// handlers directly; for the list and EditMemo, which open that window modally, AnswerMemoWindow
// installs a handler that fills it and presses OK or Cancel. The handler works only while the
// returned object lives, so tests keep it in a named variable around the call that opens the
// window. NoteMemo builds memos of type 1, a note, while type 0 points at the curve.
CMemo NoteMemo(const char* text, long long time, double value, unsigned colour)
{
    CMemo memo;
    memo.SetText(text);
    memo.SetMemoType(1);
    memo.SetPosition(CMilliseconds(time), value);
    memo.SetEndPoint(CMilliseconds(0), 0.0);
    memo.SetColour(colour);
    return memo;
}

// The memo window answers: it is filled, the test works it, OK or Cancel.
CScopedModalLoopHandler AnswerMemoWindow(std::function<void(CAddMemoDlg&)> work, int result)
{
    // The work is moved into the handler because it runs later, after this function has returned.
    return CScopedModalLoopHandler([work = std::move(work), result](QDialog& dialog) {
        auto* memo = dynamic_cast<CAddMemoDlg*>(&dialog);
        // Some other dialog is cancelled, so a test does not hang on a window it did not expect.
        if (memo == nullptr)
            return IDCANCEL;
        // The controls must be set up before the test's work fills them; set up afterwards, they
        // could overwrite its input.
        memo->EnsureInitialised();
        work(*memo);
        if (result == IDOK)
            memo->OnOK();
        else
            memo->OnCancel();
        // The dialog's own end code is returned, not the wanted result, since OK may be refused.
        return memo->GetEndCode();
    });
}

TEST(AddMemo, TheTextIsHeldTo200CharactersAndTheBoxGivesTheType)
{
    kalvix::ui::test::App();
    CAddMemoDlg dialog(nullptr, nullptr, false, false);
    dialog.EnsureInitialised();
    // A new memo starts white, pointing at the curve.
    EXPECT_EQ(dialog.GetColourButton()->m_colour, 0xFFFFFFu);
    EXPECT_FALSE(dialog.GetNoteBox()->isChecked());
    // One character over the limit. The surplus is dropped and OK still succeeds.
    dialog.GetTextEdit()->setText(QString(201, QLatin1Char('m')));
    dialog.GetNoteBox()->setChecked(true);
    dialog.GetColourButton()->m_colour = 0x0000FF;
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(dialog.GetMemo().GetText().GetLength(), 200);
    EXPECT_EQ(dialog.GetMemo().GetMemoType(), 1);
    EXPECT_EQ(dialog.GetMemo().GetColour(), 0x0000FFu);

    // An edited note keeps its colour and type.
    const CMemo note = NoteMemo("oven door", 1000, 50.0, 0x00FF00);
    CAddMemoDlg edit(nullptr, &note, false, false);
    edit.EnsureInitialised();
    EXPECT_EQ(edit.GetTextEdit()->text(), QStringLiteral("oven door"));
    EXPECT_TRUE(edit.GetNoteBox()->isChecked());
    EXPECT_EQ(edit.GetColourButton()->m_colour, 0x00FF00u);
}

// A memo typed with accents and the degree sign keeps them (as the run's
// Windows-1252 text) and shows them again; one with a character the run
// cannot keep is refused with a message and the dialog stays open.
TEST(AddMemo, AccentsAreKeptAndUnstorableCharactersRefused)
{
    kalvix::ui::test::App();
    CAddMemoDlg dialog(nullptr, nullptr, false, false);
    dialog.EnsureInitialised();
    std::vector<std::string> told;
    // Collects the message text and answers at once, so no real message box waits for a click.
    kalvix::ui::CScopedMessageBoxHandler messages([&told](const kalvix::ui::SMessageBoxRequest& request) {
        told.emplace_back(request.text);
        return IDOK;
    });
    // The arrow U+2192 has no place in Windows-1252, whereas the degree sign has one.
    dialog.GetTextEdit()->setText(QString::fromUtf8("Ofen \u2192 5 \u00b0C"));
    dialog.OnOK();
    // Asserted, because the next line reads the first message.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("U+2192"), std::string::npos) << told[0];
    EXPECT_NE(dialog.GetEndCode(), IDOK);
    // The same dialog is used again, which shows that the refusal left it usable.
    dialog.GetTextEdit()->setText(QString::fromUtf8("K\u00f6ln \u2013 5 \u00b0C"));
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    // In Windows-1252 the o with umlaut is F6, the en dash 96 and the degree sign B0. The literal
    // is split before the C, because C is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(dialog.GetMemo().GetText(), CString("K\xF6ln \x96 5 \xB0" "C"));
    CAddMemoDlg edit(nullptr, &dialog.GetMemo(), false, false);
    edit.EnsureInitialised();
    EXPECT_EQ(edit.GetTextEdit()->text(), QString::fromUtf8("K\u00f6ln \u2013 5 \u00b0C"));
}

TEST(AddMemo, AutoCloseCancelsTwoMinutesAfterConstruction)
{
    kalvix::ui::test::App();
    CAddMemoDlg plain(nullptr, nullptr, false, false);
    // Only the last constructor argument differs between the two dialogs, and without it no timer
    // exists.
    EXPECT_EQ(plain.GetAutoCloseTimer(), nullptr);

    CAddMemoDlg dialog(nullptr, nullptr, false, true);
    CTimer* timer = dialog.GetAutoCloseTimer();
    ASSERT_NE(timer, nullptr);
    // The timer already runs before the dialog is initialised or shown: the two minutes, 120000
    // ms, count from construction.
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(timer->GetInterval(), 120000u);
    dialog.EnsureInitialised();
    dialog.GetTextEdit()->setText(QStringLiteral("typed meanwhile"));
    // Delivers the tick by hand instead of waiting for it.
    timer->OnTimer(dialog.GetAutoCloseTimerId());
    EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
    EXPECT_FALSE(timer->IsRunning());
    // Closing by the timer counts as Cancel, so the typed text does not reach the memo.
    EXPECT_EQ(dialog.GetMemo().GetText(), CString());
}

// Gives the tests a run with a known user zoom, against which the positions of new and retyped
// memos are worked out.
class MemoManagement : public ::testing::Test
{
protected:
    MemoManagement()
    {
        kalvix::ui::test::App();
        run = MakeSampleRun(1, 100, [](int, int i) { return 20.0 + i; }, false);
        // The zoom shows 10 to 30 s and 0 to 200 degrees.
        run->SetUserZoom(CZoom(CMilliseconds(10000), CMilliseconds(30000), 0.0, 200.0));
    }
    std::unique_ptr<CVekfile> run;
};

TEST_F(MemoManagement, AddedMemosArePlacedInTheZoomAndOnlyOkKeepsThem)
{
    run->AddMemo(NoteMemo("first", 1000, 50.0, 0));
    // Cancel comes first on the same run. The second pass then finds one memo, still called
    // "first", which proves that the cancelled changes never reached the run.
    for (int result : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(result);
        CMemoManagementDlg dialog(nullptr, run.get());
        dialog.EnsureInitialised();
        ASSERT_EQ(dialog.GetMemos().size(), 1u);
        EXPECT_EQ(std::string(dialog.GetGrid()->GetValueRowCol(1, 1)), "first");
        {
            auto answer = AnswerMemoWindow([](CAddMemoDlg& memo) { memo.GetTextEdit()->setText("added"); }, IDOK);
            dialog.OnAdd();
        }
        ASSERT_EQ(dialog.GetMemos().size(), 2u);
        // Rows count from 1 and the memo list from 0, so the new memo is row 2 and index 1.
        EXPECT_EQ(dialog.GetCurrentRow(), 2);
        EXPECT_EQ(std::string(dialog.GetGrid()->GetValueRowCol(2, 1)), "added");
        const CMemo& added = dialog.GetMemos()[1];
        CMilliseconds time;
        double value = 0.0;
        added.GetPosition(time, value);
        // The text goes to the middle of the zoom's time, (10000 + 30000) / 2, and to nine tenths
        // of its height, 180 of 200.
        EXPECT_EQ(time.GetMilliseconds(), 20000);
        EXPECT_DOUBLE_EQ(value, 180.0);
        added.GetEndPoint(time, value);
        EXPECT_EQ(time.GetMilliseconds(), 20000);
        // The point sits below the text at the middle of the value range, 100.
        EXPECT_DOUBLE_EQ(value, 100.0);
        // A text typed into the grid is the memo's text.
        dialog.GetGrid()->SetValueRange(CGXRange(1, 1), CString("renamed"));
        // Tells the dialog that the cell was stored, which is when it copies the text into its
        // memo.
        dialog.OnCellStored(1, 1);
        EXPECT_EQ(std::string(dialog.GetMemos()[0].GetText()), "renamed");
        if (result == IDOK)
            dialog.OnOK();
        else
            dialog.OnCancel();
    }
    ASSERT_EQ(run->GetMemoCount(), 2);
    EXPECT_EQ(std::string(run->GetMemo(0)->GetText()), "renamed");
    EXPECT_EQ(std::string(run->GetMemo(1)->GetText()), "added");
}

// A memo's text still being typed when OK is pressed (the cell not left) is
// the memo's text.
TEST_F(MemoManagement, OkKeepsTheTextStillBeingTyped)
{
    run->AddMemo(NoteMemo("first", 1000, 50.0, 0));
    run->AddMemo(NoteMemo("second", 2000, 60.0, 0));
    CMemoManagementDlg dialog(nullptr, run.get());
    dialog.EnsureInitialised();
    // Row 2 is typed into, so the text must land in the second memo and leave the first as it was.
    grid_typing::TypeIntoCell(*dialog.GetGrid(), 2, 1, "retyped");
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    ASSERT_EQ(run->GetMemoCount(), 2);
    EXPECT_EQ(std::string(run->GetMemo(0)->GetText()), "first");
    EXPECT_EQ(std::string(run->GetMemo(1)->GetText()), "retyped");
}

TEST_F(MemoManagement, RetypingAMemoPlacesItAgain)
{
    struct Case
    {
        const char* name;
        int from, to;
        unsigned colour;
        long long anchorTime;
        double anchorValue;
        unsigned expectedColour;
    };
    // The memo's text at 5 s and 50 degrees, its point at 7 s and 120.
    const std::vector<Case> cases = {
        {"note to pointer, black", 1, 0, 0x000000, 5000, 180.0, 0xFFFFFF},
        {"note to pointer, coloured", 1, 0, 0x0000FF, 5000, 180.0, 0x0000FF},
        {"pointer to note", 0, 1, 0x000000, 7000, 50.0, 0x000000},
        {"unchanged", 1, 1, 0x000000, 5000, 50.0, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemo memo = NoteMemo("m", 5000, 50.0, c.colour);
        memo.SetMemoType(c.from);
        memo.SetEndPoint(CMilliseconds(7000), 120.0);
        // A copy for the lambda to capture, so that the handler does not depend on the loop's
        // case.
        const int to = c.to;
        {
            auto answer = AnswerMemoWindow([to](CAddMemoDlg& d) { d.GetNoteBox()->setChecked(to == 1); }, IDOK);
            // EditMemo returns 1 when the window ends with OK and 2 when it is cancelled.
            EXPECT_EQ(EditMemo(memo, run.get()), 1);
        }
        CMilliseconds time;
        double value = 0.0;
        memo.GetPosition(time, value);
        EXPECT_EQ(memo.GetMemoType(), c.to);
        EXPECT_EQ(time.GetMilliseconds(), c.anchorTime);
        EXPECT_DOUBLE_EQ(value, c.anchorValue);
        EXPECT_EQ(memo.GetColour(), c.expectedColour);
    }
    CMemo memo = NoteMemo("kept", 5000, 50.0, 0);
    auto answer = AnswerMemoWindow([](CAddMemoDlg& d) { d.GetTextEdit()->setText("dropped"); }, IDCANCEL);
    EXPECT_EQ(EditMemo(memo, run.get()), 2);
    // On Cancel the memo passed in is left untouched.
    EXPECT_EQ(std::string(memo.GetText()), "kept");
}

TEST_F(MemoManagement, DeletingTheLastMemoBringsBackThePlaceholder)
{
    // Counts the enabled buttons among Edit, Delete and Delete all: 3 means all of them, 0 none.
    auto buttonsEnabled = [](const CMemoManagementDlg& dialog) {
        int enabled = 0;
        for (int id : {CMemoManagementDlg::IDC_EDIT, CMemoManagementDlg::IDC_DELETE, CMemoManagementDlg::IDC_DELETE_ALL})
            enabled += dialog.GetDlgItem(id)->isEnabled() ? 1 : 0;
        return enabled;
    };
    {
        CMemoManagementDlg empty(nullptr, run.get());
        empty.EnsureInitialised();
        EXPECT_TRUE(empty.IsPlaceholderShown());
        // The placeholder takes up a row, so a row count of 1 does not tell whether there is a
        // memo.
        EXPECT_EQ(empty.GetGrid()->GetRowCount(), 1);
        EXPECT_EQ(buttonsEnabled(empty), 0);
    }
    run->AddMemo(NoteMemo("a", 1000, 50.0, 0));
    run->AddMemo(NoteMemo("b", 2000, 50.0, 0));
    CMemoManagementDlg dialog(nullptr, run.get());
    dialog.EnsureInitialised();
    EXPECT_FALSE(dialog.IsPlaceholderShown());
    EXPECT_EQ(buttonsEnabled(dialog), 3);
    dialog.GetGrid()->SetCurrentCell(2, 1);
    dialog.OnDelete();
    EXPECT_EQ(dialog.GetMemos().size(), 1u);
    // Row 2 is gone, so the selection moves to the row that remains. The next delete relies on
    // this and needs no new selection.
    EXPECT_EQ(dialog.GetCurrentRow(), 1);
    dialog.OnDelete();
    EXPECT_TRUE(dialog.GetMemos().empty());
    EXPECT_TRUE(dialog.IsPlaceholderShown());
    EXPECT_EQ(dialog.GetGrid()->GetRowCount(), 1);
    EXPECT_EQ(buttonsEnabled(dialog), 0);
    // Edit and Delete on the placeholder do nothing; the first new memo
    // takes its row.
    dialog.OnDelete();
    // No answer is installed at this point, so Edit has to return before it opens the memo window.
    dialog.OnEdit();
    {
        auto answer = AnswerMemoWindow([](CAddMemoDlg& memo) { memo.GetTextEdit()->setText("c"); }, IDOK);
        dialog.OnAdd();
    }
    EXPECT_FALSE(dialog.IsPlaceholderShown());
    EXPECT_EQ(dialog.GetGrid()->GetRowCount(), 1);
    EXPECT_EQ(std::string(dialog.GetGrid()->GetValueRowCol(1, 1)), "c");
    CGXRange covered;
    // The placeholder's covered cells must be undone when a memo takes the row over, or the new
    // row would still be merged.
    EXPECT_FALSE(dialog.GetGrid()->GetCoveredCellsRowCol(1, 1, covered));
    dialog.OnDeleteAll();
    EXPECT_TRUE(dialog.IsPlaceholderShown());
    // Cancel leaves the run's two memos.
    dialog.OnCancel();
    EXPECT_EQ(run->GetMemoCount(), 2);
}

} // namespace
} // namespace memo_dialogs_test
