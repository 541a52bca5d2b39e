// The download-plus set-up wizard: the process-file rule, the prefix and
// where each choice leads.
#include "kalvix/app/ui/downloads/download_plus_wizard.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace download_plus_wizard_test {
namespace {

using namespace app_ui_fixture;

// Gives each test a scratch run folder, a string table with three texts and a handler that answers
// every message box with IDOK. The box texts collect in messages, so a test can check which
// refusals the user would have seen.
class DownloadPlusSetUp : public ::testing::Test
{
protected:
    DownloadPlusSetUp()
        : m_texts({{146, "Not a file name."}, {2583, "Run"}, {2622, "Not a process file."}}),
          m_boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              messages.emplace_back(request.text);
              return IDOK;
          })
    {
        options.SetVekfileDir(folder.Folder().c_str());
        services.options = &options;
    }
    // A process file on disk with an oven.
    CString WriteProcessFile(const std::string& name)
    {
        CProcessFile file;
        file.SetOven(new COven, 1);
        file.SetOwnsOven(1);
        const CString path = folder.Path(name).c_str();
        // The page accepts a fixed path only if the file loads, so the tests need one really saved
        // to disk.
        EXPECT_NE(SaveProcessFile(&file, path), 0);
        return path;
    }
    // One-based page number, or 0 when no page is shown.
    static int Shown(const CWizard& wizard)
    {
        return wizard.GetShownPage() != nullptr ? wizard.GetPageNumber(wizard.GetShownPage()) : 0;
    }
    // Leaves the wizard on the process-file page. The mode and path must be set before, since that
    // page reads them on activation. A failed ASSERT returns from this helper only, and the
    // calling test goes on.
    static void Start(CDownloadPlusWizard& wizard)
    {
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        ASSERT_EQ(Shown(wizard), 1);
        wizard.OnNext();
        ASSERT_EQ(Shown(wizard), 2);
    }

    ScratchFolder folder;
    CScopedStringTable m_texts;
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    std::vector<std::string> messages;
    CGlobalOptions options;
    CFakeAppServices services;
};

// Choosing at every download skips the prefix; the fixed file must load as
// a process file, and gives the prefix its name.
TEST_F(DownloadPlusSetUp, TheProcessFileRuleDecidesTheWayOn)
{
    {
        CDownloadPlusWizard wizard(nullptr);
        // Mode 0 takes the second target of the process-file page, so the pages run 1, 2, 4.
        wizard.m_nMode = 0;
        Start(wizard);
        wizard.OnNext();
        EXPECT_EQ(Shown(wizard), 4) << "straight to the completion page";
        EXPECT_EQ(wizard.m_nMode, 0);
    }
    CDownloadPlusWizard wizard(nullptr);
    wizard.m_nMode = 1;
    // No such file is written, so the load fails and OnNext must stay on page 2 with one message.
    wizard.SetProcessFile(folder.Path("missing.pro").c_str());
    Start(wizard);
    // GetPage counts from 0: index 1 is page number 2.
    auto* page = static_cast<CDownloadPlusWizardSelectProcessFile*>(wizard.GetPage(1));
    EXPECT_TRUE(page->GetBrowseButton()->isEnabled());
    wizard.OnNext();
    EXPECT_EQ(Shown(wizard), 2) << "the file does not load";
    EXPECT_EQ(messages, std::vector<std::string>{"Not a process file."});
    page->SelectMode(2);
    EXPECT_FALSE(page->GetBrowseButton()->isEnabled());
    // Back to the fixed file, as the path is neither checked nor used for the prefix in mode 2.
    page->SelectMode(1);
    const CString path = WriteProcessFile("Line A.pro");
    page->SetPath(path);
    EXPECT_FALSE(page->GetShownPath().IsEmpty());
    wizard.OnNext();
    ASSERT_EQ(Shown(wizard), 3);
    EXPECT_EQ(wizard.m_nMode, 1);
    EXPECT_EQ(wizard.GetProcessFile(), path);
    auto* prefix = static_cast<CDownloadPlusWizardFilenamePrefix*>(wizard.GetPage(2));
    // The prefix was never typed: leaving the page forwards took it from "Line A.pro".
    EXPECT_EQ(kalvix::ui::ToCString(prefix->GetPrefixEdit()->text()), CString("Line A"));
    // Position 0 means the example begins with the prefix and a space. The length checked below
    // adds up as 6 for the prefix, 1, 8 for the date, 1 and 5 for the time, which makes 21.
    EXPECT_EQ(prefix->GetExampleText().Find("Line A "), 0);
    // The example's year has two digits: "Line A yy-mm-dd hh-mm".
    EXPECT_EQ(prefix->GetExampleText().GetLength(), 21) << static_cast<const char*>(prefix->GetExampleText());
    // Clearing emits textChanged, which rebuilds the example with the table's "Run".
    prefix->GetPrefixEdit()->clear();
    EXPECT_EQ(prefix->GetExampleText().Find("Run "), 0) << "the default prefix";
}

// A prefix that is no file title keeps the page; a good one is the
// wizard's on IDOK.
TEST_F(DownloadPlusSetUp, ThePrefixMustBeAFileTitle)
{
    // Mode 2 shows the prefix page without replacing the prefix, so "Old" must still be there when
    // the page opens.
    SDownloadPlusWizardRequest request{2, "Old", ""};
    std::vector<int> pages;
    // Takes the place of the modal loop inside DoModal: the lambda works the wizard as a user
    // would, and its return value becomes the dialog's result.
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
        auto& wizard = static_cast<CDownloadPlusWizard&>(shown);
        wizard.show();
        QApplication::processEvents();
        wizard.OnNext();
        wizard.OnNext();
        pages.push_back(Shown(wizard));
        auto* prefix = static_cast<CDownloadPlusWizardFilenamePrefix*>(wizard.GetPage(2));
        EXPECT_EQ(kalvix::ui::ToCString(prefix->GetPrefixEdit()->text()), CString("Old"));
        // A slash cannot stand in a file title, so the next OnNext shows the message and stays on
        // page 3.
        prefix->GetPrefixEdit()->setText("Line/1");
        wizard.OnNext();
        pages.push_back(Shown(wizard));
        prefix->GetPrefixEdit()->setText("Line1");
        wizard.OnNext();
        pages.push_back(Shown(wizard));
        wizard.OnFinish();
        return wizard.GetEndCode();
    });
    EXPECT_EQ(RunDownloadPlusWizard(request, nullptr), IDOK);
    // Page 3 on arrival, still 3 after the refused prefix, then 4 after the good one.
    EXPECT_EQ(pages, (std::vector<int>{3, 3, 4}));
    EXPECT_EQ(messages, std::vector<std::string>{"Not a file name."});
    EXPECT_EQ(request.processFileSelection, 2);
    EXPECT_EQ(request.prefix, CString("Line1"));
}

// The New button's process file becomes the fixed one.
TEST_F(DownloadPlusSetUp, ANewProcessFileBecomesTheFixedOne)
{
    CDownloadPlusWizard wizard(nullptr);
    const CString path = WriteProcessFile("New line.pro");
    int asked = 0;
    // The first call plays a cancelled set-up with an empty path; the second returns the saved
    // file.
    wizard.m_newProcessFile = [&] {
        ++asked;
        return asked == 1 ? CString() : path;
    };
    Start(wizard);
    auto* page = static_cast<CDownloadPlusWizardSelectProcessFile*>(wizard.GetPage(1));
    page->OnNewProcessFile();
    EXPECT_EQ(page->GetSelectedMode(), 0) << "cancelled: nothing changes";
    page->OnNewProcessFile();
    EXPECT_EQ(page->GetSelectedMode(), 1);
    EXPECT_EQ(page->GetPath(), path);
    EXPECT_TRUE(page->GetBrowseButton()->isEnabled());
    wizard.OnNext();
    EXPECT_EQ(Shown(wizard), 3);
    // The page's new path reached the wizard on the forward leave, which also turned "New
    // line.pro" into this prefix.
    EXPECT_EQ(wizard.GetPrefix(), CString("New line"));
}

}  // namespace
}  // namespace download_plus_wizard_test
