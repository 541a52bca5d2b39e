#include "platform/afx/afxstring.h"
#include "platform/ui/command.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/tests/test_app.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace seams_test {

using namespace kalvix::ui;

namespace {

TEST(MessageBoxSeam, AllBoxesReachTheHandlerWithCaptionAndFlags)
{
    test::App();
    std::vector<std::string> texts, captions;
    std::vector<UINT> types, helpIds;
    CScopedMessageBoxHandler handler([&](const SMessageBoxRequest& r) {
        texts.push_back(r.text);
        captions.push_back(r.caption);
        types.push_back(r.type);
        helpIds.push_back(r.helpId);
        return IDNO;
    });
    SetApplicationCaption(CString("Kalvix"));
    EXPECT_EQ(AfxMessageBox("Delete the run?", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(AfxMessageBox(AFX_IDP_PARSE_REAL), IDNO);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Delete the run?");
    EXPECT_EQ(captions[0], "Kalvix");
    EXPECT_EQ(types[0], MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(texts[1], "Please enter a number.");
    EXPECT_EQ(helpIds[1], AFX_IDP_PARSE_REAL) << "a string id is its own help id";

    // The program's string table overrides the kit's own text.
    const TextSource previous = SetTextSource([](UINT id, std::string& text) {
        if (id != AFX_IDP_PARSE_REAL)
            return false;
        text = "Bitte eine Zahl eingeben.";
        return true;
    });
    AfxMessageBox(AFX_IDP_PARSE_REAL);
    EXPECT_EQ(texts.back(), "Bitte eine Zahl eingeben.");
    EXPECT_STREQ(LoadKitString(AFX_IDP_PARSE_INT).GetString(), "Please enter an integer.");
    SetTextSource(previous);
}

// A box shown without a caption is named by what it belongs to, with the
// program's name: the dialog it stands over, else the command that runs
// (its menu text without mnemonic, shortcut, dots and a recent file's
// number); else the program alone. A caption given stays.
TEST(MessageBoxSeam, ABoxIsNamedByItsCommandOrItsDialog)
{
    test::App();
    std::vector<std::string> captions;
    CScopedMessageBoxHandler handler([&](const SMessageBoxRequest& r) {
        captions.push_back(r.caption);
        return IDOK;
    });
    SetApplicationCaption(CString("Kalvix"));
    CCommandRouter router;
    CCmdTarget target;
    router.SetTarget(CCommandRouter::Document, &target);
    constexpr UINT kExport = 40001, kOpen = 40002, kRecent = 40003, kUnnamed = 40004;
    for (UINT id : {kExport, kRecent, kUnnamed})
        target.OnCommand(id, [] { AfxMessageBox("The file cannot be written."); });
    target.OnCommand(kOpen, [] {
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Export Settings"));
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        AfxMessageBox("Nothing is chosen.");
        SMessageBoxRequest given;
        given.text = "Replace the file?";
        given.caption = "Replace";
        ShowMessageBoxRequest(given);
        dialog.hide();
        AfxMessageBox("The export was written.");
    });
    router.Action(kExport, "&Export Raw Readings...\tCtrl+E");
    router.Action(kOpen, "Res&ults Export...");
    router.Action(kRecent, "&2 /runs/Copy.vek");
    router.Execute(kExport);
    router.Execute(kOpen);
    router.Execute(kRecent);
    router.Execute(kUnnamed);
    AfxMessageBox("No command runs.");
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Export Raw Readings - Kalvix", "Export Settings - Kalvix", "Replace",
                                        "Results Export - Kalvix", "/runs/Copy.vek - Kalvix", "Kalvix", "Kalvix"}));
    router.SetTarget(CCommandRouter::Document, nullptr);
}

TEST(MessageBoxSeam, BeepsGoThroughTheirHandler)
{
    std::vector<UINT> beeps;
    CScopedBeepHandler handler([&](UINT type) { beeps.push_back(type); });
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBeep(MB_SIMPLEBEEP);
    EXPECT_EQ(beeps, (std::vector<UINT>{MB_ICONEXCLAMATION, MB_SIMPLEBEEP}));
}

// The standard box, driven through the modal-loop handler: Escape must
// never read as Yes.
TEST(StandardMessageBox, EscapeAnswers)
{
    test::App();
    struct Case
    {
        UINT type;
        int expected;
    };
    const Case cases[] = {
        {MB_YESNO, IDNO},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_OKCANCEL, IDCANCEL},
        {MB_OK, IDOK},
        {MB_RETRYCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        CScopedModalLoopHandler loop([](QDialog& box) {
            box.show();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&box, &escape);
            return box.result();
        });
        SMessageBoxRequest request;
        request.text = "Question";
        request.caption = "Kalvix";
        request.type = c.type;
        EXPECT_EQ(ShowStandardMessageBox(request), c.expected) << c.type;
    }
}

TEST(StandardMessageBox, ButtonsMapToTheirIds)
{
    test::App();
    CScopedModalLoopHandler loop([](QDialog& dialog) {
        auto& box = static_cast<QMessageBox&>(dialog);
        EXPECT_EQ(box.buttons().size(), 3);
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        box.button(QMessageBox::Retry)->click();
        return box.result();
    });
    SMessageBoxRequest request;
    request.text = "Logger not found";
    request.type = MB_ABORTRETRYIGNORE | MB_ICONWARNING;
    EXPECT_EQ(ShowStandardMessageBox(request), IDRETRY);
}

// While the program is busy every window shows the busy cursor; a message
// box the user must answer meanwhile shows the pointer, and the busy cursor
// returns once it is answered.
TEST(WaitCursor, BusyWhileItLivesAndNotOverAMessageTheUserAnswers)
{
    test::App();
    const auto shape = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr ? int(cursor->shape()) : -1;
    };
    ASSERT_EQ(shape(), -1);
    std::vector<int> during;
    CScopedModalLoopHandler loop([&](QDialog& box) {
        during.push_back(shape());
        box.show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&box, &escape);
        return box.result();
    });
    SMessageBoxRequest request;
    request.text = "The file could not be written.";
    request.type = MB_OK;
    {
        const CWaitCursor wait;
        EXPECT_EQ(shape(), int(Qt::WaitCursor));
        ShowStandardMessageBox(request);
        EXPECT_EQ(shape(), int(Qt::WaitCursor));
        {
            const CWaitCursor nested;
            EXPECT_EQ(shape(), int(Qt::WaitCursor));
        }
        EXPECT_EQ(shape(), int(Qt::WaitCursor));
    }
    EXPECT_EQ(shape(), -1);
    // Without a busy program a message box sets no cursor of its own.
    ShowStandardMessageBox(request);
    EXPECT_EQ(during, (std::vector<int>{int(Qt::ArrowCursor), -1}));
    EXPECT_EQ(shape(), -1);
}

TEST(FileChooserSeam, FiltersDefaultExtensionAndCancel)
{
    std::vector<std::pair<CString, CString>> filters;
    bool open = true;
    CString answer = "/tmp/runs/oven";
    CScopedFileChooserHandler handler(
        [&](const SFileChooserRequest& r, std::vector<CString>& paths, int& index) {
            filters = r.filters;
            open = r.open;
            if (answer.IsEmpty())
                return false;
            paths.push_back(answer);
            index = 2;
            return true;
        });

    CFileDialog save(FALSE, "kvx", "oven.kvx", OFN_OVERWRITEPROMPT,
                     "Run files (*.kvx)|*.kvx|All files (*.*)|*.*||");
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_FALSE(open);
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_STREQ(filters[0].first.GetString(), "Run files (*.kvx)");
    EXPECT_STREQ(filters[1].second.GetString(), "*.*");
    EXPECT_STREQ(save.GetPathName().GetString(), "/tmp/runs/oven.kvx");
    EXPECT_STREQ(save.GetFileName().GetString(), "oven.kvx");
    EXPECT_STREQ(save.GetFileTitle().GetString(), "oven");
    EXPECT_STREQ(save.GetFileExt().GetString(), "kvx");
    EXPECT_STREQ(save.GetFolderPath().GetString(), "/tmp/runs");
    EXPECT_EQ(save.GetFilterIndex(), 2);

    answer = "";
    CFileDialog openDialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Pictures|*.bmp;*.png||");
    EXPECT_EQ(openDialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    EXPECT_TRUE(openDialog.GetPathName().IsEmpty());
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_STREQ(filters[0].second.GetString(), "*.bmp;*.png");
}

// The real chooser (its loop answered here): a chosen file under
// "Ünïcode dir" comes back in the program's text; "温度.vek" cannot be held,
// so the choice is refused with a message naming it.
TEST(FileChooserSeam, ChosenNamesBeyondAsciiComeBackOrAreRefused)
{
    kalvix::ui::test::App();
    UseUtf8FileNames();
    const std::string base = std::filesystem::temp_directory_path().string() + "/kalvix-chooser-" +
                             std::to_string(QCoreApplication::applicationPid());
    const std::string folder = base + "/\xC3\x9Cn\xC3\xAF" "code dir";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Caf\xC3\xA9 Run.vek") << "run";
    std::ofstream(folder + "/\xE6\xB8\xA9\xE5\xBA\xA6.vek") << "run";
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes([&](const SMessageBoxRequest& request) {
        messages.emplace_back(request.text);
        return IDOK;
    });
    std::string chosen;
    CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        files.setDirectory(QString::fromStdString(folder));
        files.selectFile(QString::fromStdString(chosen));
        return static_cast<int>(QDialog::Accepted);
    });

    chosen = "Caf\xC3\xA9 Run.vek";
    CFileDialog open(TRUE, "vek", nullptr, OFN_FILEMUSTEXIST, "Run files (*.vek)|*.vek||");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), CString(base + "/\xDCn\xEF" "code dir/Caf\xE9 Run.vek"));
    EXPECT_TRUE(messages.empty());

    chosen = "\xE6\xB8\xA9\xE5\xBA\xA6.vek";
    CFileDialog refused(TRUE, "vek", nullptr, OFN_FILEMUSTEXIST, "Run files (*.vek)|*.vek||");
    EXPECT_EQ(refused.DoModal(), IDCANCEL);
    EXPECT_TRUE(refused.GetPathName().IsEmpty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("?.vek\" cannot be used"), std::string::npos) << messages[0];
    std::filesystem::remove_all(base);
}

TEST(FileChooserSeam, FilterParsingEdgeCases)
{
    EXPECT_TRUE(ParseFileFilter(nullptr).empty());
    EXPECT_TRUE(ParseFileFilter("").empty());
    EXPECT_EQ(ParseFileFilter("Text|*.txt").size(), 1u);    // no closing bars
    EXPECT_EQ(ParseFileFilter("Text|*.txt|Odd").size(), 1u); // description without patterns
}

} // namespace

namespace {

TEST(PopupMenuSeam, ChosenActionIsTriggeredAndDisabledOnesAreNot)
{
    kalvix::ui::test::App();
    QMenu menu;
    int copies = 0, pastes = 0;
    QAction* copy = menu.addAction(QStringLiteral("Copy"), [&] { ++copies; });
    QAction* paste = menu.addAction(QStringLiteral("Paste"), [&] { ++pastes; });
    paste->setEnabled(false);
    QPoint where;
    {
        CScopedPopupMenuHandler handler([&](QMenu& shown, const QPoint& at) {
            where = at;
            return shown.actions().at(0);
        });
        EXPECT_EQ(TrackPopupMenu(menu, QPoint(10, 20)), copy);
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(where, QPoint(10, 20));
    CScopedPopupMenuHandler dismiss([&](QMenu&, const QPoint&) { return paste; });
    EXPECT_EQ(TrackPopupMenu(menu, QPoint()), nullptr);
    EXPECT_EQ(pastes, 0);
}

} // namespace

}  // namespace seams_test
