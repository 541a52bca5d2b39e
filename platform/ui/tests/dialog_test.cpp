/*
 * Drives CDialog, its DDX/DDV data exchange and the modal loop on real Qt widgets, with scoped
 * handlers standing in for the parts that would wait for a user. A message box handler records
 * requests and answers OK, and a modal loop handler receives the dialog and acts on it before
 * returning the end code. Members travel into the controls when a dialog is initialised and come
 * back through DoDataExchange on OK, where a failing field ends the transfer. The later tests
 * check where windows are placed and which one gets the keyboard back. Those checks read geometry
 * and focus after pending events have been processed, because showing and activating finish
 * through the event loop.
 */
#include "platform/afx/afxstring.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace dialog_test {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::CScopedModalLoopHandler;
using kalvix::ui::SMessageBoxRequest;

namespace {

// The three mode ids must stay consecutive and in button order: the radio calls take the first id,
// or the first and last, and count from there, so IDC_MODE_C is index 2 of the group.
enum : int
{
    IDC_COUNT = 1001,
    IDC_FACTOR = 1002,
    IDC_ENABLED = 1003,
    IDC_MODE_A = 1004,
    IDC_MODE_B = 1005,
    IDC_MODE_C = 1006,
    IDC_KIND = 1007,
    IDC_NAME = 1008,
};

// A dialog with one control of each kind the exchange handles.
class CSampleDlg : public CDialog
{
public:
    // AddControl hands the widget back, so one expression gives it its id and puts it in the
    // layout. The layout makes the dialog the parent of all three radio buttons, and that shared
    // parent is what makes them exclude each other.
    CSampleDlg() : CDialog(200)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(AddControl(new QLineEdit, IDC_COUNT));
        layout->addWidget(AddControl(new QLineEdit, IDC_FACTOR));
        layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Enabled")), IDC_ENABLED));
        layout->addWidget(AddControl(new QRadioButton(QStringLiteral("A")), IDC_MODE_A));
        layout->addWidget(AddControl(new QRadioButton(QStringLiteral("B")), IDC_MODE_B));
        layout->addWidget(AddControl(new QRadioButton(QStringLiteral("C")), IDC_MODE_C));
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        layout->addWidget(AddControl(combo, IDC_KIND));
        layout->addWidget(AddControl(new QLineEdit, IDC_NAME));
    }

    // The count rises before the base class does its work, so a test can tell that a second
    // DoModal did not initialise the dialog again.
    BOOL OnInitDialog() override
    {
        ++initCount;
        return CDialog::OnInitDialog();
    }

    void OnCancel() override
    {
        ++cancelCount;
        CDialog::OnCancel();
    }

    // Serves both directions, with pDX deciding between load and save. Each DDV check directly
    // follows the DDX call for its control, because a refused value is reported against the
    // control exchanged last. The order is also what tests rely on: a bad count or factor ends the
    // exchange before enabled is written.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_COUNT, count);
        DDV_MinMaxInt(pDX, count, 0, 100);
        DDX_Text(pDX, IDC_FACTOR, factor);
        DDV_MinMaxDouble(pDX, factor, 0.5, 2.5);
        DDX_Check(pDX, IDC_ENABLED, enabled);
        DDX_Radio(pDX, IDC_MODE_A, mode);
        DDX_CBIndex(pDX, IDC_KIND, kind);
        DDX_Text(pDX, IDC_NAME, name);
        DDV_MaxChars(pDX, name, 5);
    }

    QLineEdit* Edit(int id) const { return GetDlgItemAs<QLineEdit>(id); }

    // These defaults are visible in the controls: mode 2 checks the third radio button and kind 1
    // selects "two". Tests compare against 42 and "abc" to prove that a cancelled or refused
    // exchange stored nothing, so changing them means changing those tests.
    int count = 42;
    double factor = 1.25;
    int enabled = 1;
    int mode = 2;
    int kind = 1;
    CString name = "abc";
    int initCount = 0;
    int cancelCount = 0;
};

// Holds its own copy of the text, so it can be checked after the request passed to the handler is
// gone.
struct ShownBox
{
    std::string text;
    UINT type;
    UINT helpId;
};

class DialogTest : public ::testing::Test
{
protected:
    // Qt needs its application object before the first widget is built, and test bodies build
    // dialogs straight away.
    void SetUp() override { kalvix::ui::test::App(); }

    // The handler is built before the vector it fills. That works because the lambda reaches shown
    // through this, and runs only when a message is requested, which happens in a test body, after
    // both members exist.
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        shown.push_back({request.text, request.type, request.helpId});
        return IDOK;
    }};
    std::vector<ShownBox> shown;
};

TEST_F(DialogTest, ModalRunFillsControlsAndOkStoresThem)
{
    CSampleDlg dlg;
    // The handler plays the user: it checks what was loaded, edits the controls, presses OK, and
    // returns the end code that DoModal is then expected to give.
    CScopedModalLoopHandler loop([&](QDialog& shownDialog) {
        EXPECT_EQ(&shownDialog, &dlg);
        // The controls show the members before the loop starts.
        EXPECT_EQ(dlg.Edit(IDC_COUNT)->text(), QStringLiteral("42"));
        EXPECT_EQ(dlg.Edit(IDC_FACTOR)->text(), QStringLiteral("1.25"));
        EXPECT_TRUE(dlg.GetDlgItemAs<QRadioButton>(IDC_MODE_C)->isChecked());
        EXPECT_EQ(dlg.GetDlgItemAs<QComboBox>(IDC_KIND)->currentIndex(), 1);
        // The blanks are deliberate: a number with spaces around it must still be stored as 77.
        dlg.Edit(IDC_COUNT)->setText(QStringLiteral(" 77 "));
        dlg.Edit(IDC_FACTOR)->setText(QStringLiteral("2"));
        dlg.GetDlgItemAs<QCheckBox>(IDC_ENABLED)->setChecked(false);
        // Checking A also unchecks C, so the saved mode goes from 2 to 0, the position of A in the
        // group.
        dlg.GetDlgItemAs<QRadioButton>(IDC_MODE_A)->setChecked(true);
        dlg.GetDlgItemAs<QComboBox>(IDC_KIND)->setCurrentIndex(2);
        dlg.Edit(IDC_NAME)->setText(QStringLiteral("Zo\u00EB"));
        dlg.OnOK();
        return dlg.GetEndCode();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.count, 77);
    EXPECT_DOUBLE_EQ(dlg.factor, 2.0);
    EXPECT_EQ(dlg.enabled, 0);
    EXPECT_EQ(dlg.mode, 0);
    EXPECT_EQ(dlg.kind, 2);
    EXPECT_STREQ(dlg.name.GetString(), "Zo\xEB");   // Windows-1252
    EXPECT_TRUE(shown.empty());

    // OnInitDialog runs once, also across a second DoModal.
    CScopedModalLoopHandler again([&](QDialog&) { return IDCANCEL; });
    // This run must reach the newer handler although the first is still in scope. The first would
    // fail here, since it expects "42" in a control that was changed since.
    dlg.DoModal();
    EXPECT_EQ(dlg.initCount, 1);
}

TEST_F(DialogTest, FailedExchangeShowsMessageFocusesControlAndKeepsDialogOpen)
{
    struct Case
    {
        int id;
        const char* text;
        const char* message;
        UINT helpId;
    };
    // "12a", the empty text and "1,5" fail while being read as numbers, while "101", "-1" and "3"
    // are read and then fail the range check. 101 and -1 lie just one step outside 0 to 100.
    const Case cases[] = {
        {IDC_COUNT, "12a", "Please enter an integer.", AFX_IDP_PARSE_INT},
        {IDC_COUNT, "", "Please enter an integer.", AFX_IDP_PARSE_INT},
        {IDC_COUNT, "101", "Please enter an integer between 0 and 100.", AFX_IDP_PARSE_INT_RANGE},
        {IDC_COUNT, "-1", "Please enter an integer between 0 and 100.", AFX_IDP_PARSE_INT_RANGE},
        {IDC_FACTOR, "1,5", "Please enter a number.", AFX_IDP_PARSE_REAL},
        {IDC_FACTOR, "3", "Please enter a number between 0.5 and 2.5.", AFX_IDP_PARSE_REAL_RANGE},
    };
    for (const Case& c : cases) {
        shown.clear();
        // A new dialog for each case brings back the default members and an end code of 0, so one
        // refusal cannot hide another.
        CSampleDlg dlg;
        // The dialog has to be on screen, since the checks below ask for its visibility and its
        // focus widget.
        dlg.show();
        QApplication::processEvents();
        dlg.Edit(c.id)->setText(QString::fromLatin1(c.text));
        // A check box yields 0, 1 or 2, so 7 can survive only if the exchange never reached this
        // member.
        dlg.enabled = 7;   // set by the exchange only after the failing field

        dlg.OnOK();
        QApplication::processEvents();

        ASSERT_EQ(shown.size(), 1u) << c.text;
        EXPECT_EQ(shown[0].text, c.message);
        // The mask drops the button bits, so the comparison looks at the icon alone.
        EXPECT_EQ(shown[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
        EXPECT_EQ(shown[0].helpId, c.helpId);
        // 0 means not ended: OK would give IDOK (1) and cancel IDCANCEL (2).
        EXPECT_EQ(dlg.GetEndCode(), 0) << "the dialog must stay open";
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), dlg.Edit(c.id)) << c.text;
        EXPECT_EQ(dlg.Edit(c.id)->selectedText(), QString::fromLatin1(c.text));
        EXPECT_EQ(dlg.enabled, 7) << "the exchange stops at the failing field";
        dlg.hide();
    }
}

// A text with a character outside Windows-1252 is refused with a message,
// never stored with '?' in its place; "€" and "µ" are stored.
TEST_F(DialogTest, TextThatCannotBeStoredIsRefusedNotChanged)
{
    CSampleDlg dlg;
    dlg.show();
    QApplication::processEvents();
    // Five UTF-8 bytes make two characters, so the limit of 5 is not what refuses this text. The
    // first has no Windows-1252 code and the second does.
    dlg.Edit(IDC_NAME)->setText(QString::fromUtf8("\xD0\x94\xE2\x82\xAC"));   // "Д€"
    dlg.OnOK();
    QApplication::processEvents();
    ASSERT_EQ(shown.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test. The
    // message itself is Windows-1252, so it shows "?" for the first character and byte 0x80 for
    // the euro sign.
    EXPECT_EQ(shown[0].text.rfind("The text \"?\x80\" has characters outside", 0), 0u) << shown[0].text;
    EXPECT_EQ(dlg.GetEndCode(), 0);
    EXPECT_EQ(dlg.focusWidget(), dlg.Edit(IDC_NAME));
    EXPECT_EQ(dlg.name, CString("abc"));

    shown.clear();
    // Here both signs have a code, and the three characters become three bytes: 0x80, a space and
    // 0xB5.
    dlg.Edit(IDC_NAME)->setText(QString::fromUtf8("\xE2\x82\xAC \xC2\xB5"));   // "€ µ"
    dlg.OnOK();
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(dlg.name, CString("\x80 \xB5"));
    dlg.hide();
}

TEST_F(DialogTest, EscapeAndCloseReachOnCancel)
{
    CSampleDlg dlg;
    dlg.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the result can be checked without
    // processing events.
    QApplication::sendEvent(&dlg, &escape);
    EXPECT_EQ(dlg.cancelCount, 1);
    EXPECT_EQ(dlg.GetEndCode(), IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());

    // The dialog is shown again after it has ended, and the count going from 1 to 2 shows that
    // closing the window takes the same path as Escape.
    dlg.show();
    dlg.close();
    EXPECT_EQ(dlg.cancelCount, 2);
    EXPECT_EQ(dlg.count, 42) << "cancel stores nothing";
}

TEST_F(DialogTest, EnterWithoutDefaultButtonMeansOk)
{
    CSampleDlg dlg;
    dlg.show();
    QApplication::processEvents();
    dlg.Edit(IDC_COUNT)->setText(QStringLiteral("5"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The sample dialog has no push button at all, so the key is sent to the dialog itself, which
    // must treat it as OK. The stored 5 shows that the exchange ran too.
    QApplication::sendEvent(&dlg, &enter);
    EXPECT_EQ(dlg.GetEndCode(), IDOK);
    EXPECT_EQ(dlg.count, 5);
}

// A dialog shown as a part of another window (a sheet's page of settings)
// stays shown on Enter and Escape typed in it: they reach the window, which
// ends with OK or Cancel.
TEST_F(DialogTest, EnterAndEscapeInADialogShownInsideAWindowEndTheWindow)
{
    for (const auto& [key, code] : {std::pair{Qt::Key_Escape, IDCANCEL}, std::pair{Qt::Key_Return, IDOK}}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Enter");
        // The order of these two matters: part becomes a child of window, and being declared later
        // it is destroyed first. The other way round, window would try to delete an object that
        // lives on the stack.
        CSampleDlg window;
        CSampleDlg part;
        // Setting a parent this way resets the window flags, so part turns from a window of its
        // own into a widget inside the other dialog.
        part.setParent(&window);
        // part is never run with DoModal, so its initialisation has to be asked for here.
        part.EnsureInitialised();
        window.show();
        part.show();
        QApplication::processEvents();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The key starts at the edit, as typing would. Qt passes a key press that a widget ignores
        // on to its parent, so it climbs from the edit through part to window.
        QApplication::sendEvent(part.Edit(IDC_NAME), &press);
        EXPECT_EQ(window.GetEndCode(), code);
        EXPECT_EQ(part.GetEndCode(), 0);
        EXPECT_EQ(part.cancelCount, 0);
        // Ending the window hides it, so isVisible would be false for part as well. isVisibleTo
        // asks whether part itself was hidden.
        EXPECT_TRUE(part.isVisibleTo(&window));
    }
}

TEST_F(DialogTest, ControlsByIdAndMissingControls)
{
    CSampleDlg dlg;
    EXPECT_EQ(kalvix::ui::GetControlId(dlg.GetDlgItem(IDC_NAME)), IDC_NAME);
    EXPECT_EQ(dlg.GetDlgItem(9999), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(0), nullptr);

    dlg.SetDlgItemInt(IDC_COUNT, -12);
    // The flag is what tells an unreadable text from a number: "-12" sets it to TRUE, and "x" sets
    // it to FALSE.
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(dlg.GetDlgItemInt(IDC_COUNT, &ok)), -12);
    EXPECT_TRUE(ok);
    dlg.SetDlgItemText(IDC_COUNT, CString("x"));
    dlg.GetDlgItemInt(IDC_COUNT, &ok);
    EXPECT_FALSE(ok);

    // 2 must come back as 2 and not be reduced to a plain "checked" 1.
    dlg.CheckDlgButton(IDC_ENABLED, 2);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENABLED), 2u);
    dlg.CheckRadioButton(IDC_MODE_A, IDC_MODE_C, IDC_MODE_B);
    EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_MODE_A, IDC_MODE_C), IDC_MODE_B);

    // An exchange that names a control the dialog lacks fails instead of crashing.
    struct CBrokenDlg : CDialog
    {
        // No control has the id 4242, and value is a throwaway target. The failure has to come out
        // as a FALSE from UpdateData.
        void DoDataExchange(CDataExchange* pDX) override
        {
            int value = 0;
            DDX_Text(pDX, 4242, value);
        }
    } broken;
    EXPECT_FALSE(broken.UpdateData(TRUE));
}

TEST_F(DialogTest, MaxCharsLimitsTheEditAndRefusesLongerText)
{
    CSampleDlg dlg;
    // Loading is enough to set the limit: DDV_MaxChars passes its 5 on to the edit, which then
    // stops longer typing by itself.
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.Edit(IDC_NAME)->maxLength(), 5);

    // A text that did not come through the edit's limit is still refused.
    struct CLongDlg : CDialog
    {
        CLongDlg() { AddControl(new QComboBox, IDC_KIND)->setProperty("editable", true); }
        void DoDataExchange(CDataExchange* pDX) override
        {
            DDX_CBString(pDX, IDC_KIND, text);
            DDV_MaxChars(pDX, text, 5);
        }
        CString text;
    } longDlg;
    // Nothing was loaded into this dialog first, so the seven characters reach the exchange whole
    // and the check against 5 has to refuse them.
    longDlg.GetDlgItemAs<QComboBox>(IDC_KIND)->setEditText(QStringLiteral("toolong"));
    EXPECT_FALSE(longDlg.UpdateData(TRUE));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Please enter no more than 5 characters.");
    EXPECT_EQ(shown[0].helpId, AFX_IDP_PARSE_STRING_SIZE);
}

TEST_F(DialogTest, RadioGroupLoadsNoneAndSavesMinusOne)
{
    CSampleDlg dlg;
    // -1 stands for no selection in both directions. The load leaves all three buttons unchecked,
    // and the member is then set to 5 so that the -1 found after the save must have been written
    // by it.
    dlg.mode = -1;
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    for (int id : {IDC_MODE_A, IDC_MODE_B, IDC_MODE_C})
        EXPECT_FALSE(dlg.GetDlgItemAs<QRadioButton>(id)->isChecked());
    dlg.mode = 5;
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.mode, -1);
}

TEST(InsertFormatting, PercentInsertsAreReplaced)
{
    const CString inserts[2] = {CString("A"), CString("B")};
    // Inserts are numbered from 1, so %2 takes inserts[1]. The last "%" has no digit after it and
    // stays as it is.
    EXPECT_STREQ(FormatInserts(CString("%2 then %1, 100%"), inserts, 2).GetString(), "B then A, 100%");
    // With two inserts there is no third, and the missing one shows as "?".
    EXPECT_STREQ(FormatInserts(CString("%3"), inserts, 2).GetString(), "?");
}


// A window owned by a widget inside the main window goes over the middle of
// that window, and stays whole on the screen when the window is near its edge.
TEST(CentreOverOwner, CentresOnTheOwnersWindowAndKeepsToTheScreen)
{
    kalvix::ui::test::App();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The first window leaves room for the 260x180 box around its middle. The second is 300 wide
    // and starts 150 before the right edge, so its middle lies about on the edge and a centred box
    // would hang half outside.
    const struct {
        QRect window;
        bool centred;
    } cases[] = {
        {QRect(screen.left() + 100, screen.top() + 80, 500, 400), true},
        {QRect(screen.right() - 150, screen.bottom() - 120, 300, 240), false},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.setGeometry(c.window);
        // The owner is this inner widget, whose middle lies 20 pixels below that of the window.
        // Centring on the widget instead of its window would therefore fail the check.
        QWidget view(&window);
        view.setGeometry(0, 40, c.window.width(), c.window.height() - 40);
        QDialog box(&view);
        box.resize(260, 180);
        kalvix::ui::CentreOverOwner(box);
        const QRect placed(box.pos(), box.size());
        if (c.centred) {
            EXPECT_EQ(placed.center(), window.geometry().center());
        }
        EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    }
}

// A dialog that moves itself as it is shown, as some do from their own
// placement code.
class CMovesWhenShownDlg : public QDialog
{
public:
    QPoint to;

protected:
    // The move happens inside show(), after any position chosen beforehand, so placing the dialog
    // before it is shown is not enough to keep it on the screen.
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        move(to);
    }
};

// Every dialog the modal loop runs opens over its owner's window (the main
// window when it has no owner), and whole on the screen: also one its own
// code put off the screen, and one owned by a window near the screen's edge.
TEST(ModalLoopPlacement, EveryDialogOpensOverItsOwnerAndWholeOnTheScreen)
{
    kalvix::ui::test::App();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // This is the window the cases without an owner are expected to open over.
    QMainWindow main;
    main.setGeometry(screen.left() + 60, screen.top() + 40, 500, 400);
    main.show();
    // The owner at the edge has its middle 30 pixels beyond the right and bottom edges, so exact
    // centring and staying on the screen cannot both hold. The last case puts the 260 wide dialog
    // 400 pixels left of the screen, wholly out of sight.
    const struct {
        const char* name;
        QRect owner;        // empty: no owner
        QPoint movedTo;     // (-1, -1): not placed by its own code
        bool centred;
    } cases[] = {
        {"owned", QRect(screen.left() + 120, screen.top() + 100, 460, 380), QPoint(-1, -1), true},
        {"no owner", QRect(), QPoint(-1, -1), true},
        {"owner at the edge", QRect(screen.right() - 120, screen.bottom() - 90, 300, 240), QPoint(-1, -1), false},
        {"placed off the screen", QRect(), QPoint(screen.left() - 400, screen.top() - 300), false},
    };
    for (const auto& c : cases) {
        QWidget owner;
        QWidget view(&owner);
        if (!c.owner.isEmpty()) {
            owner.setGeometry(c.owner);
            view.setGeometry(0, 30, c.owner.width(), c.owner.height() - 30);
            owner.show();
        }
        QDialog box(c.owner.isEmpty() ? nullptr : &view);
        box.resize(260, 180);
        if (c.movedTo != QPoint(-1, -1))
            box.move(c.movedTo);
        QRect shown;
        // The geometry is taken while the dialog is visible and after events have run, so it
        // includes the window frame and any correction made on showing.
        kalvix::ui::CScopedModalLoopHandler handler([&shown](QDialog& dialog) {
            dialog.show();
            QCoreApplication::processEvents();
            shown = dialog.frameGeometry();
            dialog.hide();
            return 0;
        });
        kalvix::ui::RunModalLoop(box);
        if (c.centred) {
            EXPECT_EQ(shown.center(), (c.owner.isEmpty() ? main.frameGeometry() : owner.frameGeometry()).center())
                << c.name;
        }
        EXPECT_TRUE(screen.contains(shown)) << c.name << ": " << shown.x() << "," << shown.y();
    }
    // At this target 160 pixels of the width and 130 of the height would lie off the screen, so
    // the dialog must be moved back after its own move.
    CMovesWhenShownDlg moving;
    moving.resize(260, 180);
    moving.to = QPoint(screen.right() - 100, screen.bottom() - 50);
    QRect shown;
    kalvix::ui::CScopedModalLoopHandler handler([&shown](QDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
        shown = dialog.frameGeometry();
        dialog.hide();
        return 0;
    });
    kalvix::ui::RunModalLoop(moving);
    EXPECT_TRUE(screen.contains(shown)) << "moved as shown: " << shown.x() << "," << shown.y();
}


// A message box sizes itself to its text only as it is shown: it still opens
// centred over the window it belongs to (a long message was put a hundred
// pixels to one side), and whole on the screen.
TEST(ModalLoopPlacement, AMessageBoxOpensCentredOverItsOwnerAtTheSizeItTakes)
{
    kalvix::ui::test::App();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow main;
    main.setGeometry(screen.left() + 80, screen.top() + 60, 900, 600);
    main.show();
    QCoreApplication::processEvents();
    // Unlike the dialogs above, the box is given no size here. The long text makes the size it
    // takes on showing matter for where its middle ends up.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Open"),
                    QStringLiteral("The run file \"Damaged copy of the sample oven run.vek\" is damaged: parts of it "
                                   "could not be read. Probes not read: #1 and #6."),
                    QMessageBox::Ok, &main);
    QRect shown;
    kalvix::ui::CScopedModalLoopHandler handler([&shown](QDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
        shown = dialog.frameGeometry();
        dialog.hide();
        return 0;
    });
    kalvix::ui::RunModalLoop(box);
    const QPoint off = shown.center() - main.frameGeometry().center();
    // One pixel is allowed because QRect::center rounds to whole pixels, so an odd and an even
    // width can differ by one.
    EXPECT_LE(std::abs(off.x()), 1) << shown.width();
    EXPECT_LE(std::abs(off.y()), 1) << shown.height();
    EXPECT_TRUE(screen.contains(shown));
}

// A dialog (or a message) closed gives the keyboard back to the window it
// was opened over, to the control that had it: the window's menu access
// keys answer at once. It goes back to the window that had it, whichever.
TEST(ModalLoopFocus, TheWindowBehindTakesTheKeyboardBackWhenTheDialogCloses)
{
    kalvix::ui::test::App();
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("&File"));
    auto* edit = new QLineEdit(&main);
    main.setCentralWidget(edit);
    main.show();
    main.activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    // Everything below depends on main being active first; without that, getting the keyboard back
    // would prove nothing.
    ASSERT_EQ(QApplication::activeWindow(), &main);
    // As the real loop does: the dialog comes in front and takes the
    // keyboard, then closes.
    const auto inFront = [](QDialog& shown, int result) {
        shown.show();
        shown.activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &shown);
        // done() hides the dialog while the handler is still running, so the hand-over is tested
        // around the return of RunModalLoop. Events are processed on both sides because window
        // activation arrives through them.
        shown.done(result);
        QApplication::processEvents();
        return result;
    };
    CScopedModalLoopHandler loop([&](QDialog& shown) { return inFront(shown, QDialog::Accepted); });
    // Both kinds go through the same loop and the same handler. The second round also shows that
    // the first left main and its edit in a state to start from again.
    for (const char* kind : {"dialog", "message"}) {
        SCOPED_TRACE(kind);
        if (std::string(kind) == "dialog") {
            QDialog dialog(&main);
            EXPECT_EQ(kalvix::ui::RunModalLoop(dialog), QDialog::Accepted);
        } else {
            QMessageBox box(QMessageBox::Information, QStringLiteral("Kalvix"), QStringLiteral("Done."), QMessageBox::Ok,
                            &main);
            kalvix::ui::RunModalLoop(box);
        }
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &main);
        // Having the window active is not enough: the edit that had the focus before must have it
        // again.
        EXPECT_EQ(QApplication::focusWidget(), edit);
    }

    // Opened while another window was in front: that window takes it back.
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &other);
    // The owner is main but the active window is other, so this separates the two possible
    // answers: the keyboard goes to the window that had it, not to the owner.
    QDialog behind(&main);
    kalvix::ui::RunModalLoop(behind);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}

} // namespace

}  // namespace dialog_test
