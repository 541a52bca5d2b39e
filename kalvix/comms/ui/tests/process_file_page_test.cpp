// The process-file page of the run wizards over a folder of process files:
// what it offers with an empty folder, the oven-type filter, and the path it
// hands its wizard, with the message when no file is chosen.
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/tests/logger_page_fixture.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "platform/ui/file_dialog.h"

#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace process_file_page_test {
namespace {

class ProcessFilePage : public CLoggerPageTest
{
protected:
    ProcessFilePage() : CLoggerPageTest({{24402, "choose a file"}})
    {
        folder = std::filesystem::temp_directory_path() / ("kalvix-process-page-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        options.SetProcessDir(CString(folder.string().c_str()));
    }
    ~ProcessFilePage() override { std::filesystem::remove_all(folder); }

    // A process file of an oven of the type.
    void AddProcessFile(const char* name, int ovenType)
    {
        CProcessFile file;
        file.CreateDefaultParts();
        file.GetOven()->SetOvenTypeCode(ovenType);
        ASSERT_EQ(SaveProcessFile(&file, CString((folder / name).string().c_str())), 1);
    }
    static bool Checked(const CProfileWizardSelectProcessFile& page, int id)
    {
        return page.GetDlgItemAs<QRadioButton>(id)->isChecked();
    }

    std::filesystem::path folder;
    CString chosen = "left over";
};

TEST_F(ProcessFilePage, AnEmptyFolderOffersNoProcessFile)
{
    CProfileWizardSelectProcessFile page(nullptr, 0, &chosen, 0, 0, 3);
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(Checked(page, IDC_PROCESS_FILE_NONE));
    EXPECT_FALSE(page.GetDlgItem(IDC_PROCESS_FILE_LIST)->isEnabled());
    EXPECT_TRUE(page.UpdateData(TRUE));
    EXPECT_TRUE(chosen.IsEmpty());
}

// In the download wizard a run that takes its process file from the
// options, or an installation that hides process files, offers no choice of
// one even with files in the folder; other wizards offer them.
TEST_F(ProcessFilePage, TheDownloadWizardOffersNoFileWhenProcessFilesComeFromElsewhereOrAreHidden)
{
    AddProcessFile("line.pro", 0);
    const struct
    {
        const char* name;
        int kind;
        bool useProcessFile;
        bool hidden;
        bool offered;
    } cases[] = {
        {"download", 16, false, false, true},
        {"download, process file from the options", 16, true, false, false},
        {"download, process files hidden", 16, false, true, false},
        {"reset, process files hidden", 3, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.SetUseProcessFile(c.useProcessFile ? 1 : 0);
        services.hiddenFeatures = c.hidden ? std::vector<int>{368} : std::vector<int>{};
        CProfileWizardSelectProcessFile page(nullptr, 0, &chosen, 0, 0, c.kind);
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_TRUE(Checked(page, IDC_PROCESS_FILE_NONE));
        EXPECT_EQ(page.GetDlgItem(IDC_PROCESS_FILE_USE)->isEnabled(), c.offered);
        EXPECT_FALSE(page.GetDlgItem(IDC_PROCESS_FILE_LIST)->isEnabled());
        EXPECT_FALSE(page.GetDlgItem(IDC_PROCESS_FILE_BROWSE)->isEnabled());
    }
    options.SetUseProcessFile(0);
    services.hiddenFeatures.clear();
}

TEST_F(ProcessFilePage, TheChosenFileGoesToTheWizardAndTheFilterKeepsItsOvens)
{
    AddProcessFile("line a.pro", 0);
    AddProcessFile("line b.pro", 3);
    struct Case {
        const char* name;
        int filter;
        int listed;
    };
    const Case cases[] = {{"every process file", 0, 2}, {"ovens of type 3 only", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CProfileWizardSelectProcessFile page(nullptr, 0, &chosen, c.filter, 0, 3);
        page.m_processTypes = {3};
        page.OnActivatePage(TRUE, TRUE);
        auto* list = page.GetDlgItemAs<CFileListBox>(IDC_PROCESS_FILE_LIST);
        ASSERT_EQ(list->count(), c.listed);
        page.GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_USE)->click();
        EXPECT_TRUE(list->isEnabled());
        list->setCurrentRow(c.listed - 1);
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(chosen, CString((folder / "line b.pro").string().c_str()));
    }

    // Using a process file without choosing one keeps the user on the page.
    CProfileWizardSelectProcessFile page(nullptr, 0, &chosen, 0, 0, 3);
    page.OnActivatePage(TRUE, TRUE);
    page.GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_USE)->click();
    page.GetDlgItemAs<CFileListBox>(IDC_PROCESS_FILE_LIST)->setCurrentRow(-1);
    shown.clear();
    EXPECT_FALSE(page.UpdateData(TRUE));
    EXPECT_EQ(shown, std::vector<std::string>{"choose a file"});
}

// Applied to the open run (mode 1): leaving the page hands the run the
// chosen file, or, with "no process file", takes the run's own away; the
// other hook is left alone either way.
TEST_F(ProcessFilePage, TheOpenRunTakesTheChosenFileOrLosesItsOwn)
{
    AddProcessFile("line a.pro", 3);
    for (const bool useFile : {true, false}) {
        SCOPED_TRACE(useFile ? "a process file" : "no process file");
        CProfileWizardSelectProcessFile page(nullptr, 1, nullptr, 0, 0, 15);
        std::vector<int> ovenTypes;
        int removed = 0;
        page.SetApplyToRun([&](const CProcessFile& file) { ovenTypes.push_back(file.GetOven()->GetOvenTypeCode()); });
        page.SetRemoveFromRun([&] { ++removed; });
        page.OnActivatePage(TRUE, TRUE);
        if (useFile) {
            page.GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_USE)->click();
            page.GetDlgItemAs<CFileListBox>(IDC_PROCESS_FILE_LIST)->setCurrentRow(0);
        } else {
            page.GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_NONE)->click();
        }
        ASSERT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(ovenTypes, useFile ? std::vector<int>{3} : std::vector<int>{});
        EXPECT_EQ(removed, useFile ? 0 : 1);
    }
    // A page that only returns a path never touches the run.
    CProfileWizardSelectProcessFile page(nullptr, 0, &chosen, 0, 0, 15);
    int removed = 0;
    page.SetRemoveFromRun([&] { ++removed; });
    page.OnActivatePage(TRUE, TRUE);
    page.GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_NONE)->click();
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(chosen.IsEmpty());
}

TEST_F(ProcessFilePage, BrowsingAddsAnAcceptedFileAndRefusesAnotherOven)
{
    // The chosen files lie outside the process folder.
    const std::filesystem::path elsewhere = folder / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    const std::filesystem::path saved = folder;
    folder = elsewhere;
    AddProcessFile("oven 3.pro", 3);
    AddProcessFile("oven 5.pro", 5);
    folder = saved;
    struct Case {
        const char* file;
        bool added;
    };
    const Case cases[] = {{"oven 5.pro", false}, {"oven 3.pro", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CString path((elsewhere / c.file).string().c_str());
        kalvix::ui::CScopedFileChooserHandler chooser(
            [path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                paths = {path};
                return true;
            });
        CProfileWizardSelectProcessFile page(nullptr, 0, &chosen, 1, 0, 3);
        page.m_processTypes = {3};
        page.OnActivatePage(TRUE, TRUE);
        ASSERT_EQ(page.GetDlgItemAs<CFileListBox>(IDC_PROCESS_FILE_LIST)->count(), 0);
        shown.clear();
        page.GetDlgItemAs<QRadioButton>(IDC_PROCESS_FILE_USE)->click();
        page.GetDlgItemAs<QPushButton>(IDC_PROCESS_FILE_BROWSE)->click();
        EXPECT_EQ(page.GetDlgItemAs<CFileListBox>(IDC_PROCESS_FILE_LIST)->count(), c.added ? 1 : 0);
        EXPECT_EQ(shown.empty(), c.added);
        if (c.added) {
            ASSERT_TRUE(page.UpdateData(TRUE));
            EXPECT_EQ(chosen, path);
        }
    }
}

} // namespace
} // namespace process_file_page_test
