/*
 * Drives the grid control, its dialogs and its options menu as a user or a parent window would,
 * and checks the cells, notifications, dialog results and menu items that come out. Most tests
 * work on the grid the fixture supplies; others build one on a CDialog and send it keys or mouse
 * events. Listen logs the untyped notification signal in seen, so a test enables the notifications
 * it wants and calls Listen before it acts. Modal dialogs and popup menus are answered by scoped
 * handlers, which have to exist before the call that opens the dialog or menu. Texts shown to the
 * user collect in messages, and tests with several cases clear it between them.
 */
#include "grid/grid_dialogs.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "platform/ui/kit_text.h"
#include "grid/hex_dump_grid.h"
#include "grid/tests/grid_test_fixture.h"
#include "kalvix/foundation/string_table.h"
#include "platform/gridkit/tests/grid_test_input.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/popup_menu.h"

#include <cstdlib>
#include <algorithm>
#include <sstream>
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabBar>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace grid_window_test {
using kalvix::grid::test::GridFixture;

// What the parent saw: each notification in order.
struct SSeen
{
    UINT msg;
    // Filled for GXN_COLWIDTHCHANGING alone: first column, last column, then one size per column.
    // A block of columns 2 to 4 gives five entries; for other messages the vector stays empty.
    std::vector<DWORD> fields;
};

// Keeps the notification log beside the fixture's grid. Nothing here clears seen, so a count
// covers the whole test from the Listen call on.
class GridWindowTest : public GridFixture
{
protected:
    // Connects a recorder to the untyped signal. When answer is given, its return value goes into
    // *result; without it *result is left alone and the test merely watches. A second call in the
    // same test would add a second recorder and log each notification twice.
    void Listen(std::function<LRESULT(UINT, void*)> answer = nullptr)
    {
        QObject::connect(grid.get(), &CGXGrid::notification,
                         [this, answer](UINT msg, WPARAM, void* record, LRESULT* result) {
                             SSeen entry{msg, {}};
                             if (msg == GXN_COLWIDTHCHANGING) {
                                 // The type behind record depends on msg, so this cast holds only
                                 // inside the check for the column width message.
                                 auto* r = static_cast<GX_SIZECHANGE*>(record);
                                 entry.fields = {r->nFirst, r->nLast};
                                 // Both ends of the range count, so a single column with nFirst
                                 // equal to nLast still makes one pass. pSizes is indexed from the
                                 // first column of the block, not from column 0.
                                 for (DWORD i = 0; i <= r->nLast - r->nFirst; ++i)
                                     entry.fields.push_back(static_cast<DWORD>(r->pSizes[i]));
                             }
                             // Logged before answer runs, so the entry holds the values as they
                             // reached this slot and not what answer then changes in the record.
                             seen.push_back(entry);
                             if (answer)
                                 *result = answer(msg, record);
                         });
    }
    std::vector<SSeen> seen;
    int Count(UINT msg) const
    {
        return static_cast<int>(std::count_if(seen.begin(), seen.end(), [msg](const SSeen& s) { return s.msg == msg; }));
    }
};

TEST_F(GridWindowTest, NewGridHasTheDocumentedDefaults)
{
    CGXGrid fresh;
    EXPECT_EQ(fresh.GetUserOptions(), 0x1FFFu);
    EXPECT_EQ(fresh.GetNotifications(), 0u);
    EXPECT_EQ(fresh.GetFormatCellsFlags(), 31);
    EXPECT_EQ(fresh.GetThemeMask(), 3);
    EXPECT_TRUE(fresh.IsCutEnabled() && fresh.IsCopyEnabled() && fresh.IsPasteEnabled());
    EXPECT_TRUE(fresh.GetValidate());
    EXPECT_TRUE(fresh.GetCreatedInternational());   // none made yet

    fresh.SetUserOption(GXUO_INSERTROWS, FALSE);
    fresh.SetUserOption(GXUO_INSERTROWS, FALSE);   // already off: unchanged
    // 0x1FFF without bit 0x10 is 0x1FEF. If the option were toggled instead of cleared, the second
    // call would have brought 0x1FFF back.
    EXPECT_EQ(fresh.GetUserOptions(), 0x1FEFu);
    fresh.EnableAllNotifications(TRUE);
    // 0x2FFFF is bits 0 to 15 and bit 17, with bit 16 clear. Asking for all notifications does not
    // switch on the enter-key one, which the next line checks.
    EXPECT_EQ(fresh.GetNotifications(), 0x2FFFFu);
    EXPECT_FALSE(fresh.IsNotificationEnabled(GXNB_ENTERKEY));
    // Initialize: selection flags 239, no undo, no moving of rows.
    EXPECT_EQ(grid->GetAllowSelection(), 0xEF);
    EXPECT_FALSE(grid->IsUndoEnabled());
    EXPECT_FALSE(grid->IsMoveRowsEnabled());
    EXPECT_NE(grid->GetRegisteredControl(GX_IDS_CTRL_NUMBEREDIT), nullptr);
    EXPECT_TRUE(grid->GetStylesMap()->IsUserAttributeRegistered(50292));
    EXPECT_FALSE(grid->GetStylesMap()->IsUserAttributeRegistered(50282));
    EXPECT_EQ(grid->GetStylesMap()->GetUserAttributeOrder()[7], 50261);
}

TEST_F(GridWindowTest, InitialisingTwiceKeepsOneWindowClassAndRegistryGridsDieWithTheirDialog)
{
    // A baseline rather than a fixed number, so classes registered earlier in the same process do
    // not disturb the comparisons below.
    const int classes = kalvix::gridkit::GetWindowClassCount();
    GXInitialize();
    GXInitialize();
    EXPECT_EQ(kalvix::gridkit::GetWindowClassCount(), classes);
    EXPECT_TRUE(kalvix::gridkit::IsWindowClassRegistered("CGXGrid"));
    // Registering again gives the name and keeps the one class; the hex dump
    // grid's class comes and goes on its own.
    EXPECT_EQ(CGXGrid::RegisterClassA(), CString("CGXGrid"));
    // The count checked after this call is still the baseline, which means the hex dump grid's
    // class was already registered before the test began.
    EXPECT_EQ(CHexDumpGrid::RegisterClassA(reinterpret_cast<void*>(1)), CString("CHexDumpGrid"));
    EXPECT_EQ(kalvix::gridkit::GetWindowClassCount(), classes);
    EXPECT_TRUE(CHexDumpGrid::UnregisterClassA());
    EXPECT_FALSE(kalvix::gridkit::IsWindowClassRegistered("CHexDumpGrid"));
    EXPECT_TRUE(kalvix::gridkit::IsWindowClassRegistered("CGXGrid"));
    // Brings back the hex dump grid's class that was unregistered above; the next line needs it to
    // make a window by name.
    GXInitialize(reinterpret_cast<void*>(1));
    std::unique_ptr<QWidget> hex(kalvix::gridkit::CreateWindowOfClass("CHexDumpGrid", nullptr, 7));
    EXPECT_NE(qobject_cast<CHexDumpGrid*>(hex.get()), nullptr);

    auto* dialog = new CDialog(100);
    // A QPointer turns null when its widget is destroyed, so it can still be asked after the
    // dialog is deleted. A plain pointer would dangle there.
    QPointer<QWidget> made = kalvix::gridkit::CreateWindowOfClass("CGXGrid", dialog, 1200);
    ASSERT_TRUE(made);
    EXPECT_EQ(dialog->GetDlgItem(1200), made.data());
    EXPECT_NE(qobject_cast<CGXGrid*>(made.data()), nullptr);

    // A grid made with Create belongs to its creator. Deleting the dialog must detach it, against
    // Qt's usual rule that a parent deletes its children, so the test has to delete it by hand at
    // the end.
    auto* created = new CGXGrid;
    QPointer<CGXGrid> createdWatch(created);
    created->Create(0, CRect(0, 0, 100, 80), dialog, 1201);
    EXPECT_TRUE(created->IsCreatedByCreate());
    delete dialog;
    EXPECT_TRUE(made.isNull());           // went with its dialog
    ASSERT_FALSE(createdWatch.isNull());  // still its creator's
    EXPECT_EQ(created->parentWidget(), nullptr);
    delete created;
}

TEST_F(GridWindowTest, AVetoedMoveKeepsTheCellAndSendsNoChangedNotification)
{
    grid->SetRowCount(5);
    grid->SetColCount(5);
    grid->SetCurrentCell(1, 1);
    // Switched on after the first SetCurrentCell, so that move to (1, 1) is missing from the
    // counts below.
    grid->EnableNotification(GXNB_CURRENTCELLCHANGING | GXNB_CURRENTCELLCHANGED, TRUE);
    Listen();
    // The veto comes through the typed signal; the untyped one still sees it all.
    QObject::connect(grid.get(), &CGXGrid::currentCellNotification,
                     [](UINT msg, WPARAM, GX_CHANGECELL* change, LRESULT* result) {
                         if (msg == GXN_CURRENTCELLCHANGING && change->nNewRow == 3) {
                             change->bAllow = FALSE;
                             *result = 1;
                         }
                     });
    EXPECT_FALSE(grid->SetCurrentCell(3, 2));
    EXPECT_TRUE(grid->IsCurrentCell(1, 1));
    EXPECT_EQ(Count(GXN_CURRENTCELLCHANGED), 0);
    EXPECT_TRUE(grid->SetCurrentCell(2, 2));
    // Two attempts were announced, the refused move to (3, 2) and the allowed one to (2, 2), but
    // just the second one also reports that the cell has changed.
    EXPECT_EQ(Count(GXN_CURRENTCELLCHANGING), 2);
    EXPECT_EQ(Count(GXN_CURRENTCELLCHANGED), 1);
}

TEST_F(GridWindowTest, ResizingOneColumnOfAWholeColumnSelectionReportsTheBlock)
{
    grid->SetRowCount(5);
    grid->SetColCount(6);
    grid->SetColWidth(3, 3, 80);
    grid->EnableNotification(GXNB_COLWIDTHCHANGING, TRUE);
    Listen([](UINT, void* record) -> LRESULT {
        // Refuses the new width through bAllow as well as through the nonzero answer. Listen has
        // logged the sizes by the time this runs.
        static_cast<GX_SIZECHANGE*>(record)->bAllow = FALSE;
        return 1;
    });
    // Columns 2 to 4 are selected as whole columns, so tracking column 3 concerns the block and
    // not that column alone.
    grid->GetSelectionList()->AddTail(CGXRange().SetCols(2, 4));
    EXPECT_FALSE(grid->OnTrackColWidthEnd(3, 120));   // refused
    ASSERT_EQ(seen.size(), 1u);
    // First column, last column, then the sizes of columns 2, 3 and 4. They are the widths in
    // force, 80 as set above for column 3 and 64 for the two left untouched, not the tracked 120.
    const std::vector<DWORD> expected = {2, 4, 64, 80, 64};
    EXPECT_EQ(seen[0].fields, expected);
    // The qualified name calls the CGXGridCore version directly and skips any override in a
    // derived class.
    EXPECT_EQ(grid->CGXGridCore::GetColWidth(3), 80);
}

TEST_F(GridWindowTest, DeleteClearsPlainCellsButNotStaticOnesAndGoesToTheEditor)
{
    grid->SetRowCount(3);
    grid->SetColCount(3);
    grid->SetCellValue(1, 1, "plain");
    grid->MakeCellStatic(1, 2, "static");
    grid->MakeCellANumberEdit(1, 3, 0, GX_NUMBER_LONG);
    grid->SetCellValue(1, 3, 7L);
    grid->EnableNotification(GXNB_CELLSDELETED, TRUE);
    Listen();
    // One block spans a plain, a static and a number cell, so a single Delete shows how each kind
    // is treated, and the whole block gives one notification.
    grid->SetCellSelection(1, 1, 1, 3, FALSE);
    grid->SetCurrentCell(1, 1);
    Press(VK_DELETE);
    EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString(""));
    EXPECT_EQ(grid->GetCellCStringValue(1, 2), CString("static"));
    EXPECT_EQ(grid->GetCellCStringValue(1, 3), CString("7"));   // number cells only when asked
    EXPECT_EQ(Count(GXN_CELLSDELETED), 1);

    // While the cell is edited, Delete edits the text.
    grid->SetCellValue(2, 1, "abc");
    grid->SetCurrentCell(2, 1);
    // F2 opens the editor and Home puts the caret before the first letter, so Delete takes just
    // the "a". "abc" becomes "bc" once Return stores it.
    Press(VK_F2);
    Press(VK_HOME);
    Press(VK_DELETE);
    Press(VK_RETURN);
    EXPECT_EQ(grid->GetCellCStringValue(2, 1), CString("bc"));
    // Shift+Delete is left to the kit, which clears nothing.
    grid->SetCellValue(3, 1, "keep");
    grid->SetCurrentCell(3, 1);
    // Stands for a held Shift key. It stays set until it is put back to 0, so without the reset
    // below later keys would count as shifted too.
    grid->SetKeyState(MK_SHIFT);
    Press(VK_DELETE);
    grid->SetKeyState(0);
    EXPECT_EQ(grid->GetCellCStringValue(3, 1), CString("keep"));
}

TEST_F(GridWindowTest, AMaximumRowForSelectionRefusesRowsBelowIt)
{
    grid->SetRowCount(8);
    grid->SetColCount(2);
    // The limit is inclusive: row 5 can still be chosen and row 6 cannot. The three refusals cover
    // the query, the direct move and the start of a selection, and the last check shows that none
    // of them moved the current cell.
    grid->SetMaxRowForSelection(5);
    EXPECT_TRUE(grid->SetCurrentCell(5, 1));
    EXPECT_FALSE(grid->CanSelectCurrentCell(TRUE, 6, 1, 5, 1));
    EXPECT_FALSE(grid->SetCurrentCell(6, 1));
    EXPECT_FALSE(grid->OnStartSelection(6, 1, 0, CPoint()));
    EXPECT_TRUE(grid->IsCurrentCell(5, 1));
}

TEST_F(GridWindowTest, StoreHooksNotifyTheParent)
{
    grid->SetRowCount(5);
    grid->SetColCount(2);
    grid->EnableAllNotifications(TRUE);
    Listen();
    grid->InsertRows(2, 1);
    grid->DeleteRows(2, 3);
    grid->HideRows(1, 1);
    grid->SetCellValue(1, 1, "x");
    // The insertion and the deletion share one message, hence two. For style changes a lower bound
    // is enough, so this test does not fix how many of them the steps send.
    EXPECT_EQ(Count(GXN_ROWSCHANGED), 2);
    EXPECT_EQ(Count(GXN_ROWHIDDEN), 1);
    EXPECT_GE(Count(GXN_STYLECHANGED), 1);
}

TEST_F(GridWindowTest, EachRecordTypeHasItsOwnSignal)
{
    grid->SetRowCount(5);
    grid->SetColCount(2);
    grid->EnableAllNotifications(TRUE);
    std::vector<std::vector<DWORD>> rows, hidden, styles;
    QObject::connect(grid.get(), &CGXGrid::rowsColsNotification,
                     [&rows](UINT msg, WPARAM, GX_ROWSCOLS* r, LRESULT*) {
                         if (msg == GXN_ROWSCHANGED)
                             rows.push_back({r->nFirst, r->nCount, r->nInserted});
                     });
    QObject::connect(grid.get(), &CGXGrid::hideNotification, [&hidden](UINT msg, WPARAM, GX_HIDE* r, LRESULT*) {
        hidden.push_back({msg, r->nIndex, static_cast<DWORD>(r->bHidden)});
    });
    QObject::connect(grid.get(), &CGXGrid::styleChangeNotification,
                     [&styles](UINT, WPARAM, GX_STYLECHANGE* r, LRESULT*) { styles.push_back({r->nRow, r->nCol}); });
    int mouse = 0;
    QObject::connect(grid.get(), &CGXGrid::mouseNotification, [&mouse](UINT, WPARAM, GX_MOUSE*, LRESULT*) { ++mouse; });
    grid->InsertRows(2, 1);
    grid->DeleteRows(2, 3);
    grid->HideRows(1, 1);
    // Five rows plus one inserted less two deleted leaves four, so row 4 is the last row that
    // exists here.
    grid->SetCellValue(4, 2, "x");
    // First row, number of rows, inserted flag. InsertRows(2, 1) takes a count and reports one
    // row; DeleteRows(2, 3) takes a first and a last row and reports two rows from row 2 with the
    // flag at 0.
    const std::vector<std::vector<DWORD>> expectedRows = {{2, 1, 1}, {2, 2, 0}};
    EXPECT_EQ(rows, expectedRows);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0], (std::vector<DWORD>{GXN_ROWHIDDEN, 1, 1}));
    ASSERT_FALSE(styles.empty());
    // Looks at the last entry rather than the number of entries, since the earlier steps may send
    // style changes of their own.
    EXPECT_EQ(styles.back(), (std::vector<DWORD>{4, 2}));
    EXPECT_EQ(mouse, 0);   // no other record type was sent
}

TEST_F(GridWindowTest, DialogGridIsFilledEditedByKeysAndReadBack)
{
    CDialog dialog(200);
    auto* made = qobject_cast<CGXGrid*>(kalvix::gridkit::CreateWindowOfClass("CGXGrid", &dialog, 1300));
    ASSERT_NE(made, nullptr);
    made->Initialize();
    made->resize(400, 200);
    made->SetRowCount(3);
    made->SetColCount(3);
    made->MakeCellANumberEdit(1, 1, GX_NUMBER_THOUSANDS, GX_NUMBER_LONG);
    made->MakeCellADateTime(1, 2, 1);
    made->MakeCellATime(1, 3, 0, 3);
    made->SetCellValue(1, 1, 10L);
    CGXDate date(1, 2, 2026);
    made->SetCellValue(1, 2, &date);
    made->SetCellValue(1, 3, 60000LL, 0LL, 0LL);
    dialog.show();

    using kalvix::gridkit::test::SendKey;
    using kalvix::gridkit::test::SendText;
    made->SetCurrentCell(1, 1);
    // Typing into a current cell that is not open replaces its content: the 10 set above becomes
    // 12345, not 1012345.
    SendText(made, "12345");
    // Left moves the caret inside the edit (Right at the end of the text
    // would move on to the next cell, as Tab does).
    SendKey(made, Qt::Key_Left);
    SendKey(made, Qt::Key_Tab);     // leaves the cell: stored
    // Tab has made (1, 2) the current cell, so this text goes to the date cell. It is read day
    // first: the checks below expect day 4 and month 7.
    SendText(made, "04/07/2026");
    SendKey(made, Qt::Key_Tab);
    SendText(made, "01:30:00");
    SendKey(made, Qt::Key_Return);

    // Starts as TRUE so that the check after the call proves the flag was cleared and not simply
    // left alone.
    int error = TRUE;
    EXPECT_EQ(made->GetCellLongValue(1, 1, error), 12345);
    EXPECT_FALSE(error);
    EXPECT_EQ(made->GetCellCStringValue(1, 1), CString("12,345"));
    CGXDate read;
    ASSERT_TRUE(made->GetCellDateValue(1, 2, read));
    EXPECT_EQ(read.day, 4);
    EXPECT_EQ(read.month, 7);
    EXPECT_EQ(read.year, 2026);
    long long ms = 0;
    ASSERT_TRUE(made->GetCellTimeValue(1, 3, ms));
    // One hour and thirty minutes is 5,400 seconds, or 5,400,000 milliseconds; the 60,000 set at
    // the start has been replaced.
    EXPECT_EQ(ms, 5400000);
    // The dialog's exchange validates the grid: a refused entry fails it.
    CDataExchange dx(&dialog, TRUE);
    EXPECT_NO_THROW(DDV_Grid(&dx, made));
    made->SetCurrentCell(1, 1);
    SendText(made, "abc");
    EXPECT_THROW(DDV_Grid(&dx, made), kalvix::ui::DataExchangeFailure);
    EXPECT_EQ(made->GetCellCStringValue(1, 1), CString("12,345"));   // the old value stays
}

// A grid a window makes in code, on a panel of its own without a control id,
// is exchanged as one with an id: a value in range is stored, one out of its
// range fails the exchange with the cell's message, the text kept typed.
TEST_F(GridWindowTest, AGridWithoutAnIdIsValidatedByTheExchange)
{
    // The placeholders are filled with the ends of the cell's range, so the range 1 to 10 yields
    // the "between 1 and 10" looked for below.
    CStringTable::Instance().Set(50302, "Please enter a number between %1 and %2.");   // the fixture's table gives it back
    CDialog dialog(200);
    auto* panel = new QWidget(&dialog);
    auto* made = new CGXGrid(panel);
    made->Initialize();
    made->resize(300, 120);
    made->SetRowCount(1);
    made->SetColCount(1);
    made->MakeCellANumberEdit(1, 1, GX_NUMBER_RANGE_CHECK, GX_NUMBER_LONG);
    made->SetNumberEditRange(1, 1, 1L, 10L);
    made->SetCellValue(1, 1, 5L);
    dialog.show();
    // TRUE selects the direction from the controls to the data, in which entries are validated.
    // One exchange object serves both cases, so it has to work again after a success.
    CDataExchange dx(&dialog, TRUE);
    struct Case
    {
        const char* typed;
        bool refused;
    };
    // The order matters: the first case stores 7, and the refused 70 must then leave that same 7
    // in the cell.
    for (const Case& c : {Case{"7", false}, Case{"70", true}}) {
        SCOPED_TRACE(c.typed);
        made->SetCurrentCell(1, 1);
        kalvix::gridkit::test::SendText(made, c.typed);
        // Cleared after the typing, so a message counted below comes from the exchange and not
        // from the keys.
        messages.clear();
        if (c.refused) {
            EXPECT_THROW(DDV_Grid(&dx, made), kalvix::ui::DataExchangeFailure);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find("between 1 and 10"), std::string::npos) << messages[0];
            // What was typed and what is stored are read apart: the open control still holds "70"
            // for the user to correct, while the cell keeps "7".
            CString kept;
            made->GetCurrentCellControl()->GetCurrentText(kept);
            EXPECT_EQ(std::string(kept.GetString()), c.typed);
            EXPECT_EQ(made->GetCellCStringValue(1, 1), CString("7"));
        } else {
            EXPECT_NO_THROW(DDV_Grid(&dx, made));
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(made->GetCellCStringValue(1, 1), CString("7"));
        }
    }
}

// A grid between two edits of a dialog whose OK button is the default, as on
// the wizard pages: Tab walks the cells row by row and stores each edit,
// leaves the grid only past the last cell (Shift+Tab before the first), and
// Return opens or commits a cell without pressing the default button.
TEST_F(GridWindowTest, TabWalksTheCellsOfADialogGridAndReturnStaysInIt)
{
    CDialog dialog(200);
    auto* layout = new QVBoxLayout(&dialog);
    // Qt's default tab order follows the order in which the widgets are created, so before, the
    // grid and after must be made in this sequence for the focus checks below to hold.
    auto* before = new QLineEdit(&dialog);
    auto* made = qobject_cast<CGXGrid*>(kalvix::gridkit::CreateWindowOfClass("CGXGrid", &dialog, 1301));
    ASSERT_NE(made, nullptr);
    auto* after = new QLineEdit(&dialog);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&pressed] { ++pressed; });
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(made), static_cast<QWidget*>(after),
                       static_cast<QWidget*>(ok)})
        layout->addWidget(w);
    made->Initialize();
    made->SetRowCount(2);
    made->SetColCount(2);
    for (ROWCOL r = 1; r <= 2; ++r)
        for (ROWCOL c = 1; c <= 2; ++c)
            made->MakeCellANumberEdit(r, c, 0, GX_NUMBER_LONG);
    dialog.show();
    // Without an active window QApplication::focusWidget() would have nothing in this dialog to
    // return, and the keys below are sent to whatever it returns.
    QApplication::setActiveWindow(&dialog);
    made->setFocus();
    made->SetCurrentCell(1, 1);

    using kalvix::gridkit::test::SendKey;
    using kalvix::gridkit::test::SendText;
    // Keys go where the focus is, as the keyboard sends them.
    auto typeInto = [](const char* text) { SendText(QApplication::focusWidget(), text); };
    auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        SendKey(QApplication::focusWidget(), key, QString(), modifiers);
    };
    const char* typed[] = {"11", "12", "21", "22"};
    // The check at the top of each pass proves that the previous Tab stayed inside the grid. The
    // fourth Tab, from (2, 2), is the one that leaves it.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(QApplication::focusWidget(), made) << i;
        typeInto(typed[i]);
        press(Qt::Key_Tab);
    }
    // Past the last cell the focus moved on, every value stored.
    EXPECT_EQ(QApplication::focusWidget(), after);
    int error = 0;
    // Walks the cells row by row: i = 2 gives row 1 + 2 / 2 = 2 and column 1 + 2 % 2 = 1, where
    // "21" was typed.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(made->GetCellLongValue(static_cast<ROWCOL>(1 + i / 2), static_cast<ROWCOL>(1 + i % 2), error),
                  std::atol(typed[i]))
            << i;

    // Shift+Tab from the first cell row-wraps back, then leaves before it.
    made->setFocus();
    made->SetCurrentCell(2, 1);
    // Qt usually reports Shift+Tab as Key_Backtab. Key_Tab with the Shift modifier must go
    // backwards as well, so both forms are used in this test.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ROWCOL row = 0, col = 0;
    ASSERT_TRUE(made->GetCurrentCell(row, col));
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(ROWCOL(1), ROWCOL(2)));
    // The first press goes from (1, 2) to (1, 1); the second finds no cell before it and hands the
    // focus to the edit in front of the grid.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);

    // Return on a cell not being edited opens it; typing then Return commits.
    made->setFocus();
    // This cell still holds the 11 typed above, so adding a 5 behind it gives the 115 expected
    // below.
    made->SetCurrentCell(1, 1);
    press(Qt::Key_Return);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(QApplication::focusWidget(), made);
    typeInto("5");   // the caret stands after the text
    press(Qt::Key_Return);
    EXPECT_EQ(made->GetCellLongValue(1, 1, error), 115);
    press(Qt::Key_Return);
    // Key_Enter is the keypad's key and has its own code in Qt, so it has to be kept from the
    // default button separately from Key_Return.
    press(Qt::Key_Enter);
    EXPECT_EQ(pressed, 0);
    // Outside the grid Return still presses the default button.
    after->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
}

// The open editor of a cell takes the caret and the selection the mouse sets
// in it: the text dragged over is replaced by what is typed next, and a click
// at its left edge puts the next key before the text (a time cell as a text
// cell: the D value of a lethality set came out "01:100:20" typed over).
TEST_F(GridWindowTest, TheMouseInAnOpenEditorSetsWhereTheNextKeysGo)
{
    CDialog dialog(200);
    auto* made = qobject_cast<CGXGrid*>(kalvix::gridkit::CreateWindowOfClass("CGXGrid", &dialog, 1302));
    ASSERT_NE(made, nullptr);
    made->Initialize();
    made->resize(400, 200);
    made->SetRowCount(1);
    made->SetColCount(2);
    made->SetColWidth(1, 150);
    made->SetColWidth(2, 150);
    made->MakeCellATime(1, 2, 0, 3);
    dialog.show();
    made->setFocus();

    using kalvix::gridkit::test::SendText;
    // Sends press, move and release straight to the edit, at half its height and in its own
    // coordinates. When from equals to, no move is sent and the gesture is a plain click.
    auto drag = [](QWidget* edit, int from, int to) {
        const int y = edit->height() / 2;
        auto send = [edit, y](QEvent::Type type, int x, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPoint(x, y), edit->mapToGlobal(QPoint(x, y)), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(edit, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        if (to != from)
            send(QEvent::MouseMove, to, Qt::LeftButton);
        // Qt reports the buttons still held after the event, so a release of the only pressed
        // button carries NoButton.
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    };
    struct Case
    {
        ROWCOL col;
        const char* first;
        bool whole;   // dragged over the whole text, else clicked at its left edge
        const char* second;
        const char* stored;
    };
    // After a drag the second text replaces the first, so "Steam" turns into "Water". After a
    // click it goes in front: "S" and "team" give "Steam", "00" and ":30:00" give "00:30:00". The
    // later case in a column starts on the value left by the earlier one, which typing replaces.
    for (const Case& c : {Case{1, "Steam", true, "Water", "Water"}, Case{1, "team", false, "S", "Steam"},
                          Case{2, "01:1", true, "00:00:20", "00:00:20"}, Case{2, ":30:00", false, "00", "00:30:00"}}) {
        SCOPED_TRACE(c.first);
        made->SetCurrentCell(1, c.col);
        SendText(made, c.first);
        // Fetched after the first text is sent, because that typing is what opens the editor. The
        // cast gives null for a control of another kind, and the assertion stops the test before
        // the pointer is used.
        auto* control = dynamic_cast<CGXEditControl*>(made->GetCurrentCellControl());
        ASSERT_TRUE(control && control->GetEditWindow());
        QLineEdit* edit = control->GetEditWindow();
        // Pixel 1 is the left edge of the edit. The drag ends two pixels inside the right edge;
        // the next line makes sure that it selected something and that the click did not.
        drag(edit, 1, c.whole ? edit->width() - 2 : 1);
        ASSERT_EQ(edit->hasSelectedText(), c.whole);
        // Sent to the grid and not to the edit itself, so this also checks that the grid's keys
        // arrive at the caret the mouse has set.
        SendText(made, c.second);
        kalvix::gridkit::test::SendKey(made, Qt::Key_Return);
        // The streamed part is evaluated only when the check fails, that is when messages has an
        // entry, so front() is not called on an empty container.
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(std::string(made->GetCellCStringValue(1, c.col).GetString()), c.stored);
        messages.clear();
    }
}

// --- the grid's dialogs ------------------------------------------------------------------

TEST_F(GridWindowTest, FillDialogReadsTheStepInTheLocaleAndRefusesOtherTexts)
{
    CLocaleFormatter german(true, CLocaleSettings::Germany());
    struct Case
    {
        const char* step;
        bool accepted;
        double value;
    };
    // With German settings the comma is the decimal sign, so "2,5" is read as 2.5. The refused
    // text leaves the step at the 1.0 the dialog starts with.
    const Case cases[] = {{"2,5", true, 2.5}, {"abc", false, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        messages.clear();
        CGXFillDlg dialog(&german);
        // Plays the user while DoModal runs, so it has to be set up first. The code it returns is
        // what DoModal is expected to give back.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
            auto* edit = dialog.GetDlgItemAs<QLineEdit>(IDC_GX_FILL_STEP);
            // The step is shown in the same locale, "1,0", and stays disabled until the series
            // button is clicked.
            EXPECT_EQ(edit->text(), QStringLiteral("1,0"));
            EXPECT_FALSE(edit->isEnabled());
            dialog.GetDlgItemAs<QRadioButton>(IDC_GX_FILL_SERIES)->click();
            EXPECT_TRUE(edit->isEnabled());
            // The direction buttons have consecutive ids, so the base id plus 2 selects the
            // direction that is read back as 2.
            dialog.GetDlgItemAs<QRadioButton>(IDC_GX_FILL_DIRECTION + 2)->click();
            edit->setText(QString::fromUtf8(c.step));
            dialog.OnOK();
            // An end code of 0 means OnOK refused the entry and left the dialog open. Cancelling
            // it then gives the handler a real code to return, which is why a refused case ends as
            // IDCANCEL.
            if (dialog.GetEndCode() == 0)
                dialog.OnCancel();
            return dialog.GetEndCode();
        });
        EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL);
        EXPECT_DOUBLE_EQ(dialog.m_dStep, c.value);
        EXPECT_EQ(messages.size(), c.accepted ? 0u : 1u);
        if (c.accepted) {
            EXPECT_EQ(dialog.m_nFillType, 1);
            EXPECT_EQ(dialog.m_nDirection, 2);
        } else {
            EXPECT_EQ(messages.front(), "The step is not a number.");
        }
    }
}

TEST_F(GridWindowTest, UnhideDialogsTakeOnlyNumbersOfTheGrid)
{
    struct Case
    {
        bool rows;
        int choice;   // radio button clicked: 0 one, 1 all
        const char* number;
        bool accepted;
    };
    // Each dialog is made for 8 rows or columns, so 0 and 9 lie just outside the range and 1 and 8
    // are its ends. With the choice of all, the number is not read, so even "junk" passes.
    const Case cases[] = {
        {false, 0, "0", false}, {false, 0, "9", false}, {false, 0, "8", true},
        {false, 1, "junk", true}, {true, 0, "9", false}, {true, 0, "1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows ? "rows " : "columns ") + c.number);
        messages.clear();
        std::unique_ptr<CGXUnhideDlg> dialog;
        if (c.rows)
            dialog = std::make_unique<CGXUnhideRowsDlg>(8);
        else
            dialog = std::make_unique<CGXUnhideColsDlg>(8);
        // Both dialogs are driven through their common base; the ids of the single choice and of
        // its number field differ between rows and columns, while the button for all is shared.
        const int oneId = c.rows ? IDC_GX_UNHIDE_ONE_ROW : IDC_GX_UNHIDE_ONE_COL;
        const int numberId = c.rows ? IDC_GX_UNHIDE_ROW : IDC_GX_UNHIDE_COL;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
            dialog->GetDlgItemAs<QRadioButton>(c.choice ? IDC_GX_UNHIDE_ALL : oneId)->click();
            // The number field counts only for a single row or column, so it must be disabled as
            // soon as all is chosen.
            EXPECT_EQ(dialog->GetDlgItem(numberId)->isEnabled(), c.choice == 0);
            // Set even while the field is disabled, to show that OnOK does not look at the text in
            // that case.
            dialog->GetDlgItemAs<QLineEdit>(numberId)->setText(QString::fromUtf8(c.number));
            dialog->OnOK();
            if (dialog->GetEndCode() == 0)
                dialog->OnCancel();
            return dialog->GetEndCode();
        });
        EXPECT_EQ(dialog->DoModal(), c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(messages.size(), c.accepted ? 0u : 1u);
        EXPECT_EQ(dialog->m_nChoice, c.choice);
        // The number is compared only where the dialog had to read it. After a refusal or the
        // choice of all, its value is left open.
        if (c.accepted && c.choice == 0) {
            EXPECT_EQ(dialog->m_nNumber, static_cast<DWORD>(std::atoi(c.number)));
        }
    }
}

TEST_F(GridWindowTest, PasteSpecialDialogReturnsTheKind)
{
    CGXPasteSpecialDlg dialog;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
        // The first kind is checked when the dialog opens. The button with the next id stands for
        // kind 1, so the result differs from the preset.
        EXPECT_TRUE(dialog.GetDlgItemAs<QRadioButton>(IDC_GX_PASTE_KIND)->isChecked());
        dialog.GetDlgItemAs<QRadioButton>(IDC_GX_PASTE_KIND + 1)->click();
        dialog.OnOK();
        return dialog.GetEndCode();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nKind, 1);
}

TEST_F(GridWindowTest, NumberFormatPagePreviewsAndExchangesTheNumberAttributes)
{
    CGXFormatNumberPage page(grid.get());
    ASSERT_NE(page.m_pInternational, nullptr);
    // Makes the controls without showing the page; the lookups by id below depend on them.
    page.EnsureBuilt();
    auto preview = [&] { return page.GetDlgItemAs<QLabel>(IDC_GX_FORMAT_PREVIEW)->text().toStdString(); };
    auto* places = page.GetDlgItemAs<QLineEdit>(IDC_GX_FORMAT_PLACES);
    EXPECT_FALSE(places->isEnabled());
    EXPECT_EQ(preview(), page.m_pInternational->FormatDouble(1234.1234567890124, 0, 0, 0));

    page.GetDlgItemAs<QCheckBox>(IDC_GX_FORMAT_USE_PLACES)->click();
    EXPECT_TRUE(places->isEnabled());
    // 25 is more than the page takes. The preview caps it at 20 places and carries on, while
    // UpdateData refuses the entry and shows one message.
    places->setText("25");
    EXPECT_EQ(preview(), page.m_pInternational->FormatDouble(1234.1234567890124, kNumPrecision, 20, 0));
    EXPECT_FALSE(page.UpdateData(TRUE));
    EXPECT_EQ(messages.size(), 1u);
    places->setText("2");
    page.GetDlgItemAs<QCheckBox>(IDC_GX_FORMAT_SEPARATOR)->click();
    // 1234.1234567890124 with two places and the thousands separator.
    EXPECT_EQ(preview(), "1,234.12");
    ASSERT_TRUE(page.UpdateData(TRUE));

    CGXStyle style;
    // TRUE writes the page's settings into the style and FALSE, used below, reads them from it.
    // The UpdateData call before it has taken the entries over from the controls, so its order
    // matters.
    page.ExchangeStyle(style, TRUE);
    EXPECT_EQ(style.GetUserAttribute(GX_UA_NUMBER_DECIMALS), CString("2"));
    EXPECT_EQ(style.GetUserAttribute(GX_UA_NUMBER_FLAGS), CString("6"));
    // Made without a grid, so it has no number formatter. Reading a style still has to fill its
    // settings.
    CGXFormatNumberPage loaded(nullptr);
    EXPECT_EQ(loaded.m_pInternational, nullptr);
    loaded.ExchangeStyle(style, FALSE);
    EXPECT_TRUE(loaded.m_bUsePlaces);
    EXPECT_TRUE(loaded.m_bSeparator);
    EXPECT_EQ(loaded.m_nPlaces, 2u);
    // A style without format flags leaves the page as it is.
    CGXStyle plain;
    loaded.ExchangeStyle(plain, FALSE);
    EXPECT_EQ(loaded.m_nPlaces, 2u);
}

TEST_F(GridWindowTest, FormatCellsChangesOnlyWhatItsPagesChangedOverTheBlock)
{
    grid->SetRowCount(3);
    grid->SetColCount(3);
    for (DWORD r = 1; r <= 3; ++r)
        for (DWORD c = 1; c <= 3; ++c) {
            CString text;
            // %lu expects an unsigned long, hence the casts. The text is the row followed by the
            // column, 11 to 33, so a value that ended up in the wrong cell would show.
            text.Format("%lu%lu", static_cast<unsigned long>(r), static_cast<unsigned long>(c));
            grid->SetCellValue(r, c, text);
        }
    // This cell is inside the block but is not its first one, so its blue text would be lost if
    // the sheet wrote the first cell's colour over the whole block.
    grid->SetStyleRange(CGXRange(2, 2), CGXStyle().SetTextColor(RGB(0, 0, 255)));
    grid->SetSelection(CGXRange(1, 1, 2, 2));
    std::vector<QString> tabs;
    // The program's texts, as the program hands them to the kit.
    kalvix::test::SScopedEnglishTexts english;
    // Points the kit at the string table and keeps the source it replaces, which the destructor
    // puts back even when an assertion leaves the test early. Declared after english, it is undone
    // before those texts are.
    struct SKitTexts {
        kalvix::ui::TextSource saved = kalvix::ui::SetTextSource(
            [](UINT id, std::string& text) { return CStringTable::Instance().Lookup(id, text); });
        ~SKitTexts() { kalvix::ui::SetTextSource(saved); }
    } kitTexts;
    QString caption;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
        // The cast to a reference throws if some other dialog is shown, so the handler cannot work
        // on the wrong one.
        auto& sheet = dynamic_cast<CGXFormatCellsSheet&>(shown);
        caption = sheet.windowTitle();
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            tabs.push_back(sheet.GetTabBar()->tabText(i));
        // Four settings on three pages are changed: bold, strikeout, background and decimal
        // places. Whatever else the pages show must not be written to the cells.
        sheet.SetActivePage(0);
        sheet.GetActivePage()->GetDlgItemAs<QCheckBox>(IDC_GX_FONT_BOLD)->setCheckState(Qt::Checked);
        sheet.GetActivePage()->GetDlgItemAs<QCheckBox>(IDC_GX_FONT_STRIKEOUT)->setCheckState(Qt::Checked);
        sheet.SetActivePage(1);
        // Background: entry 10 is red (after the keep entry and nine others).
        sheet.GetActivePage()->GetDlgItemAs<QComboBox>(IDC_GX_COLOR_INTERIOR)->setCurrentIndex(10);
        sheet.SetActivePage(4);
        sheet.GetActivePage()->GetDlgItemAs<QCheckBox>(IDC_GX_FORMAT_USE_PLACES)->click();
        sheet.GetActivePage()->GetDlgItemAs<QLineEdit>(IDC_GX_FORMAT_PLACES)->setText("3");
        sheet.OnOK();
        return sheet.GetEndCode();
    });
    grid->FormatSelection();

    EXPECT_EQ(tabs, (std::vector<QString>{"Font", "Color", "Border", "Alignment", "Number"}));
    EXPECT_EQ(caption, QStringLiteral("Format Cells")) << "the sheet names itself in the program's texts";
    for (DWORD r = 1; r <= 3; ++r)
        for (DWORD c = 1; c <= 3; ++c) {
            SCOPED_TRACE(testing::Message() << r << "," << c);
            const CGXStyle style = grid->LookupStyleRowCol(r, c);
            // Rows and columns 1 and 2, the same block as selected above. Each format check
            // compares against this flag, so a cell outside the block fails if it did receive the
            // format.
            const bool inBlock = r <= 2 && c <= 2;
            CString text;
            text.Format("%lu%lu", static_cast<unsigned long>(r), static_cast<unsigned long>(c));
            EXPECT_EQ(style.GetValue(), text);
            EXPECT_EQ(style.GetFont().GetBold() != FALSE, inBlock);
            EXPECT_EQ(style.GetFont().GetLogFont().lfStrikeOut != 0, inBlock);
            EXPECT_EQ(style.GetInterior().GetColor() == RGB(255, 0, 0), inBlock);
            EXPECT_EQ(style.GetUserAttribute(GX_UA_NUMBER_DECIMALS), CString(inBlock ? "3" : ""));
        }
    // The cell's own text colour is not replaced by the first cell's.
    EXPECT_EQ(grid->LookupStyleRowCol(2, 2).GetTextColor(), RGB(0, 0, 255));

    // Cancelled, nothing changes.
    kalvix::ui::CScopedModalLoopHandler cancel([&](QDialog& shown) {
        auto& sheet = dynamic_cast<CGXFormatCellsSheet&>(shown);
        // No page is chosen first, as the sheet opens on the font page. Bold is taken off and the
        // sheet cancelled, so a cell that is still bold proves that nothing was applied.
        sheet.GetActivePage()->GetDlgItemAs<QCheckBox>(IDC_GX_FONT_BOLD)->setCheckState(Qt::Unchecked);
        sheet.OnCancel();
        return sheet.GetEndCode();
    });
    grid->FormatSelection();
    EXPECT_TRUE(grid->LookupStyleRowCol(1, 1).GetFont().GetBold());
}

TEST_F(GridWindowTest, GenericGridDialogFollowsItsGridsSize)
{
    for (const bool showCancel : {true, false}) {
        SCOPED_TRACE(showCancel ? "both buttons" : "OK alone");
        CGXGenericGridDlg dialog;
        dialog.ShowCancelButton(showCancel);
        dialog.EnsureInitialised();
        // Hides the fixture's member of the same name: from here to the end of the loop body, grid
        // is the dialog's own grid.
        CGXGrid* grid = dialog.GetGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetRowCount(), 5);
        EXPECT_EQ(grid->GetColCount(), 5);
        grid->SetColWidth(1, 5, 80);
        // Taken after the set-up and the new column widths but before ResizeToFit, so the
        // differences below come from that call alone.
        const QSize gridBefore = grid->size(), dialogBefore = dialog.size();
        const QPoint okBefore = dialog.GetDlgItem(IDOK)->pos(), cancelBefore = dialog.GetDlgItem(IDCANCEL)->pos();
        dialog.ResizeToFit(5, 5);
        // The height may shrink as well as grow, so it only has to differ, while five columns of
        // 80 must make the grid wider. The dialog and its buttons have to follow by exactly this
        // amount, negative or not.
        const QSize grown = grid->size() - gridBefore;
        EXPECT_GT(grown.width(), 0);
        EXPECT_NE(grown.height(), 0);
        const QPoint moved(grown.width(), grown.height());
        EXPECT_EQ(dialog.size(), dialogBefore + grown);
        // Without a Cancel button, OK takes its place, so its expected position starts from where
        // Cancel stood and not from its own.
        EXPECT_EQ(dialog.GetDlgItem(IDOK)->pos(), (showCancel ? okBefore : cancelBefore) + moved);
        if (showCancel)
            EXPECT_EQ(dialog.GetDlgItem(IDCANCEL)->pos(), cancelBefore + moved);
        else
            EXPECT_TRUE(dialog.GetDlgItem(IDCANCEL)->isHidden());
    }
}

// --- the options menu ---------------------------------------------------------------------

class GridOptionsMenuTest : public GridWindowTest
{
protected:
    // Base class constructors run first, so the fixture's grid already exists here.
    GridOptionsMenuTest()
    {
        grid->SetRowCount(5);
        grid->SetColCount(4);
    }
    // The items the menu shows for the current selection ("-x" for a greyed one).
    std::vector<std::string> MenuItems()
    {
        // Choosing nothing closes the menu without running a command, so the grid stays as it was.
        // The handler has done its work by the time DisplayOptionsMenu returns, which is why items
        // can be returned straight away.
        std::vector<std::string> items;
        kalvix::ui::CScopedPopupMenuHandler handler([&](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions())
                items.push_back((action->isEnabled() ? "" : "-") + action->text().toStdString());
            return nullptr;
        });
        grid->DisplayOptionsMenu(CPoint(0, 0));
        return items;
    }
    // Chooses the item with this text.
    void Choose(const std::string& text)
    {
        // The returned action is the one whose command runs. A text that is not in the menu is
        // recorded as a failure and nothing is chosen. The match does not ask whether the item is
        // enabled.
        kalvix::ui::CScopedPopupMenuHandler handler([&](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions())
                if (action->text().toStdString() == text) {
                    return action;
                }
            ADD_FAILURE() << "no item " << text;
            return nullptr;
        });
        grid->DisplayOptionsMenu(CPoint(0, 0));
    }
    // Short names stand in for the menu's texts while the test object lives, so the checks on its
    // shape do not depend on a language's wording.
    CScopedStringTable m_menuTexts{{{50400, "Copy"}, {50401, "Cut"}, {50402, "Paste"}, {50403, "Fill"},
                                    {50404, "InsRow"}, {50405, "InsCol"}, {50406, "Ins"}, {50407, "DelRow"},
                                    {50408, "DelCol"}, {50409, "Del"}, {50410, "Clear"}, {50411, "HideRow"},
                                    {50412, "HideCol"}, {50413, "Hide"}, {50414, "UnhideRows"},
                                    {50415, "UnhideCols"}, {50416, "GridOff"}, {50417, "GridOn"},
                                    {50418, "Format"}}};
};

TEST_F(GridOptionsMenuTest, ItemsFollowTheSelectionsShape)
{
    using Items = std::vector<std::string>;
    // An empty clipboard greys Paste, which gives the "-Paste" in the lists below; the item is
    // still there.
    QGuiApplication::clipboard()->clear();
    grid->SetCellSelection(2, 2, 2, 2, TRUE);
    EXPECT_EQ(MenuItems(), (Items{"Cut", "Copy", "-Paste", "Fill", "InsRow", "InsCol", "DelRow", "DelCol", "Clear",
                              "HideRow", "UnhideRows", "HideCol", "UnhideCols", "GridOff", "Format"}));
    // With the whole table selected, the commands that insert, delete, hide or unhide rows and
    // columns drop out.
    grid->SetSelection(CGXRange().SetTable());
    EXPECT_EQ(MenuItems(), (Items{"Cut", "Copy", "-Paste", "Fill", "Clear", "GridOff", "Format"}));
    // For whole rows the plain Ins, Del and Hide replace the separate row and column forms, while
    // both unhide commands remain.
    grid->SetSelection(CGXRange().SetRows(2, 3));
    EXPECT_EQ(MenuItems(), (Items{"Cut", "Copy", "-Paste", "Fill", "Ins", "Del", "Clear", "Hide", "UnhideRows",
                              "UnhideCols", "GridOff", "Format"}));
    // A block from row 0 that does not span all rows: no Hide row.
    grid->SetCellSelection(0, 2, 3, 3, FALSE);
    Items block = MenuItems();
    EXPECT_EQ(std::count(block.begin(), block.end(), "HideRow"), 0);
    EXPECT_EQ(std::count(block.begin(), block.end(), "HideCol"), 1);
    EXPECT_EQ(std::count(block.begin(), block.end(), "InsRow"), 0);
    // Paste disabled: absent, not greyed; user options take items away.
    grid->SetClipboardOptions(TRUE, TRUE, FALSE);
    // Three options are left: copy, paste and grid lines. Paste is switched off by the clipboard
    // options as well, so it goes too, and with the lines off the remaining item offers to turn
    // them on.
    grid->SetUserOptions(GXUO_COPY | GXUO_PASTE | GXUO_GRIDLINES);
    grid->SetGridLines(FALSE);
    EXPECT_EQ(MenuItems(), (Items{"Copy", "GridOn"}));
}

// The program's English texts name every item the menu can show.
TEST_F(GridOptionsMenuTest, TheEnglishLanguagePackNamesEveryItem)
{
    CStringTable::Texts english;
    {
        // Reads the texts from the source tree itself, so a menu text reworded there shows up in
        // this test. Binary mode hands the bytes to the parser unchanged.
        std::ifstream in(std::string(KALVIX_SOURCE_DIR) + "/langpack/en/strings.tsv", std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        ASSERT_TRUE(CStringTable::ParseTsv(content.str(), english, nullptr));
    }
    CStringTable::Texts menu;
    // Takes over just the menu's ids, both ends included. The resulting table covers the short
    // names from the class while shipped is in scope.
    for (UINT id = 50400; id <= 50418; ++id)
        menu[id] = english[id];
    CScopedStringTable shipped(menu);
    // With text on the clipboard Paste is enabled, so it is expected without the leading "-".
    QGuiApplication::clipboard()->setText("x");
    grid->SetCellSelection(2, 2, 2, 2, TRUE);
    const std::vector<std::string> cell = MenuItems();
    EXPECT_EQ(cell, (std::vector<std::string>{"Cut", "Copy", "Paste", "Fill...", "Insert Row", "Insert Column",
                                              "Delete Row", "Delete Column", "Clear", "Hide Row", "Unhide Rows...",
                                              "Hide Column", "Unhide Columns...", "Grid Lines Off",
                                              "Format Cells..."}));
    grid->SetSelection(CGXRange().SetRows(2, 3));
    const std::vector<std::string> rows = MenuItems();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Insert"), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Delete"), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Hide"), 1);
    grid->SetGridLines(FALSE);
    const std::vector<std::string> off = MenuItems();
    EXPECT_EQ(std::count(off.begin(), off.end(), "Grid Lines On"), 1);
}

TEST_F(GridOptionsMenuTest, RightClickShowsTheMenuOnlyWhenAskedAndCommandsRun)
{
    int shown = 0;
    {
        // The inner block ends this handler before Choose sets up one of its own, so shown counts
        // just the two right clicks.
        kalvix::ui::CScopedPopupMenuHandler handler([&](QMenu&, const QPoint&) -> QAction* {
            ++shown;
            return nullptr;
        });
        // The display option has not been set yet, so this click must not open a menu; the same
        // click after SetRButtonDisplayOptions opens one.
        grid->OnRButtonClickedRowCol(2, 2, 0, CPoint(0, 0));
        EXPECT_EQ(shown, 0);
        grid->SetRButtonDisplayOptions(TRUE);
        grid->OnRButtonClickedRowCol(2, 2, 0, CPoint(0, 0));
        EXPECT_EQ(shown, 1);
    }
    // Hide the current row, then bring every row back through the unhide dialog.
    grid->SetCellSelection(3, 2, 3, 2, TRUE);
    Choose("HideRow");
    EXPECT_TRUE(grid->IsRowHidden(3));
    // Has to exist before Choose("UnhideRows"), since that command opens its dialog during the
    // call. The cast is unchecked and relies on the dialog being an unhide dialog; loop lives to
    // the end of the test, so a dialog opened by a later command would reach it too.
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto& unhide = static_cast<CGXUnhideDlg&>(dialog);
        unhide.GetDlgItemAs<QRadioButton>(IDC_GX_UNHIDE_ALL)->click();
        unhide.OnOK();
        return unhide.GetEndCode();
    });
    Choose("UnhideRows");
    EXPECT_FALSE(grid->IsRowHidden(3));
    // Insert a row before the selected cell: the cell's value moves down.
    grid->SetCellValue(3, 2, "moved");
    // The new row goes in before row 3, so the value in (3, 2) moves to (4, 2) and the five rows
    // become six.
    grid->SetCellSelection(3, 2, 3, 2, TRUE);
    Choose("InsRow");
    EXPECT_EQ(grid->GetValueRowCol(4, 2), CString("moved"));
    EXPECT_EQ(grid->GetRowCount(), 6);
}

} // namespace grid_window_test
