// The merge wizard: the order files join the list in, the name checks of
// the save page, the correction warnings of merge mode, and Finish writing
// the combined run (opened afterwards only when asked; a failed save keeps
// the page).
#include "kalvix/dialogs/ui/runfile/merge_wizard_dlg.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace merge_wizard_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
namespace fs = std::filesystem;

// A fixture object is built anew for each test, so every test starts with its own folder, options
// and empty message list. The tests call the page and wizard methods directly instead of running a
// modal dialog, and read the outcome from the pages, the recorded messages and the files on disk.
class MergeWizard : public ::testing::Test
{
protected:
    // The string table swaps the real texts for one-word markers, so a test can tell which message
    // was shown by comparing a word such as "few" or "exists".
    MergeWizard()
        : m_strings({{2533, "blank"}, {1182, "title"}, {2536, "few"}, {2532, "exists"}, {2538, "failed"},
                     {1062, "Run Files (*.vek)|*.vek||"}}),
          m_boxes([this](const SMessageBoxRequest& r) {
              // Each box is recorded and then answered Yes. A question about overwriting a file is
              // therefore accepted, and the save goes on.
              messages.push_back(r.text);
              return IDYES;
          })
    {
        kalvix::ui::test::App();
        m_app.options = &m_options;
        m_app.unitsFormatter = &m_units;
        // A folder of this test program's own: two runs of the suite at once
        // must not share it.
        m_folder = fs::path(testing::TempDir()) / ("merge wizard " + std::to_string(getpid()));
        // A folder left behind under the same process number would add its files to the run file
        // list, where one test expects exactly two.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_options.SetVekfileDir(CString(m_folder.string()));
        // The save code gets a pointer to this fixture's options, so it must be taken back before
        // they are destroyed.
        SetVekfileSaveOptions(&m_options);
    }
    ~MergeWizard() override
    {
        // The destructor body runs before the members are destroyed, so the save code lets go of
        // m_options while it still exists.
        SetVekfileSaveOptions(nullptr);
        fs::remove_all(m_folder);
    }

    // A run of two probes written to the folder; corrected runs carry a
    // logger measurement correction.
    std::string Written(const char* name, bool corrected = false)
    {
        // The values differ by probe and by sample: p = 1 and s = 3 give 24.0.
        std::unique_ptr<CVekfile> run = MakeSampleRun(2, 30, [](int p, int s) { return 20.0 + p + s; }, true);
        if (corrected)
            run->SetLoggerMeasurementCorrection(new CMeasurementCorrection, false);
        const std::string path = (m_folder / name).string();
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a string does not allow.
        EXPECT_TRUE(WriteSampleRun(run.get(), path.c_str()));
        return path;
    }
    static std::vector<CString> Paths(std::initializer_list<std::string> paths)
    {
        std::vector<CString> list;
        for (const std::string& p : paths)
            list.emplace_back(p.c_str());
        return list;
    }
    // Started, the files added, on to the save page in the mode's radio.
    static void Start(CMergeWizardDlg& wizard)
    {
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
    }
    // Walks the pages as a user would: select, mode, save. It needs at least two files that load,
    // because the select page is not complete with a single ordinary run. An ASSERT that fails
    // here leaves this helper only, not the test that called it.
    void ToSavePage(CMergeWizardDlg& wizard, const std::vector<CString>& files, int modeId)
    {
        Start(wizard);
        ASSERT_NE(wizard.GetSelectPage(), nullptr);
        wizard.GetSelectPage()->AddFiles(files);
        wizard.OnNext();
        ASSERT_EQ(wizard.GetShownPage(), wizard.GetModePage());
        // click() sends the clicked signal as a mouse press does, whereas setChecked() would only
        // change the state and send toggled.
        wizard.GetModePage()->GetDlgItemAs<QRadioButton>(modeId)->click();
        wizard.OnNext();
        ASSERT_EQ(wizard.GetShownPage(), wizard.GetSavePage());
    }

    CScopedStringTable m_strings;
    CGlobalOptions m_options;
    CUnitsFormatter m_units;
    CFakeAppServices m_app;
    CScopedMessageBoxHandler m_boxes;
    std::vector<std::string> messages;
    fs::path m_folder;
};

TEST_F(MergeWizard, FilesAddedTogetherJoinLastFirstAndOneFileIsTooFew)
{
    const std::string a = Written("A.vek"), b = Written("B.vek"), c = Written("C.vek");
    CMergeWizardDlg wizard;
    Start(wizard);
    CMergeWizardSelectVekfilesDlg* page = wizard.GetSelectPage();
    ASSERT_NE(page, nullptr);
    page->AddFiles(Paths({a}));
    EXPECT_EQ(page->IsPageComplete(TRUE), 0) << "one run that is no logger set";
    // The whole list is compared, so this also proves that the box was shown just once.
    EXPECT_EQ(messages, std::vector<std::string>{"few"});
    // Takes A out again, so that the three rows expected below all come from the second AddFiles
    // call.
    page->OnRemove();
    page->AddFiles(Paths({a, b, c, (m_folder / "missing.vek").string()}));
    CFileStringListBox* list = page->GetList();
    ASSERT_EQ(list->count(), 3) << "a file that does not load is left out";
    // Added as A, B, C, the files stand as C, B, A. The missing fourth file leaves no gap, and the
    // selection is on A in row 2.
    EXPECT_EQ(list->GetPath(0).str(), c);
    EXPECT_EQ(list->GetPath(1).str(), b);
    EXPECT_EQ(list->GetPath(2).str(), a);
    EXPECT_EQ(list->GetSelectedPath().str(), a);
    page->OnMove(1);
    EXPECT_EQ(list->GetPath(2).str(), a) << "the last moves no lower";
    // The selection has stayed on A through the refused move, so this lifts A from row 2 to row 1
    // and the order becomes C, A, B.
    page->OnMove(-1);
    EXPECT_EQ(list->GetPath(1).str(), a);
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
}

TEST_F(MergeWizard, TheSavePageRefusesNamesThatMakeNoFileTitle)
{
    CMergeWizardDlg wizard;
    ToSavePage(wizard, Paths({Written("A.vek"), Written("B.vek")}), CMergeWizardMergeOrAppendDlg::IDC_APPEND);
    struct SCase
    {
        const char* name;
        const char* message;
    };
    // "   .vek" counts as blank because nothing but spaces is left once the extension is taken
    // off. "a.b.c" and "line:3" are not blank, but get the title message for their extra dot and
    // their colon.
    const SCase cases[] = {{"   ", "blank"}, {"   .vek", "blank"}, {"a.b.c", "title"}, {"line:3", "title"}};
    for (const SCase& c : cases) {
        // Cleared for each case, so that the comparison below sees the one message of this name
        // and none from the case before.
        messages.clear();
        wizard.GetSavePage()->GetNameEdit()->setText(QString::fromLatin1(c.name));
        EXPECT_EQ(wizard.GetSavePage()->IsPageComplete(TRUE), 0) << c.name;
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.name;
    }
    // No refused name may leave an output path behind in the wizard.
    EXPECT_TRUE(wizard.GetOutputPath().IsEmpty());
}

TEST_F(MergeWizard, CorrectionWarningsShowOnlyWhenMergingMixedRuns)
{
    // Only A carries a correction, which makes the set mixed. The same three files serve all
    // modes, so the mode alone decides the outcome in the loop.
    const std::vector<CString> files = Paths({Written("A.vek", true), Written("B.vek"), Written("C.vek")});
    struct SCase
    {
        int modeId;
        bool warned;
    };
    const SCase cases[] = {{CMergeWizardMergeOrAppendDlg::IDC_MERGE, true},
                           {CMergeWizardMergeOrAppendDlg::IDC_APPEND, false},
                           {CMergeWizardMergeOrAppendDlg::IDC_AVERAGE, false}};
    for (const SCase& c : cases) {
        // A new wizard for each mode, since ToSavePage expects to begin on the select page.
        CMergeWizardDlg wizard;
        ToSavePage(wizard, files, c.modeId);
        EXPECT_EQ(wizard.GetSavePage()->AreCorrectionWarningsShown(), c.warned) << c.modeId;
    }
    // The counterpart to the mixed set: two runs that are both corrected agree, so even merge mode
    // has nothing to warn about.
    CMergeWizardDlg allCorrected;
    ToSavePage(allCorrected, Paths({Written("D.vek", true), Written("E.vek", true)}),
               CMergeWizardMergeOrAppendDlg::IDC_MERGE);
    EXPECT_FALSE(allCorrected.GetSavePage()->AreCorrectionWarningsShown());
}

TEST_F(MergeWizard, FinishWritesTheCombinedRunAndOpensItOnlyWhenAsked)
{
    const std::vector<CString> files = Paths({Written("A.vek"), Written("B.vek")});
    for (const bool open : {true, false}) {
        CMergeWizardDlg wizard;
        ToSavePage(wizard, files, CMergeWizardMergeOrAppendDlg::IDC_MERGE);
        // One name is typed with its extension and one without. Both must end in a single ".vek",
        // giving merged.vek and kept.vek.
        wizard.GetSavePage()->GetNameEdit()->setText(open ? "merged.vek" : "kept");
        wizard.GetSavePage()->GetOpenBox()->setChecked(open);
        // Completing the save page is what writes the file: OnFinish is not called here, yet the
        // file is opened just below.
        ASSERT_EQ(wizard.GetSavePage()->IsPageComplete(TRUE), 1) << (messages.empty() ? "" : messages.back());
        const fs::path written = m_folder / (open ? "merged.vek" : "kept.vek");
        EXPECT_EQ(wizard.GetOutputPath().str(), written.string());
        EXPECT_EQ(wizard.GetOpenAfterwards(), open);
        // The opened run belongs to the caller, and the unique_ptr frees it.
        std::unique_ptr<CVekfile> merged(OpenVekfile(CString(written.string()), 0));
        ASSERT_TRUE(merged) << "the merged file opens";
        // Two probes from A and two from B make 4; joining the runs end to end would not add up to
        // that.
        EXPECT_EQ(merged->GetProbeCount(true), 4) << "both runs' probes side by side";
    }
}

TEST_F(MergeWizard, AFixedRunFolderNamesTheNewFileAmongItsFilesInsteadOfBrowsing)
{
    const std::vector<CString> files = Paths({Written("A.vek"), Written("B.vek")});
    // Set before the wizard is created, so that the save page is built with the fixed folder in
    // force.
    m_options.SetFixVekfileDir(1);
    {
        CMergeWizardDlg wizard;
        ToSavePage(wizard, files, CMergeWizardMergeOrAppendDlg::IDC_APPEND);
        CMergeWizardSaveDlg* page = wizard.GetSavePage();
        CFileListBox* list = page->GetFileList();
        // isHidden() reports the control's own state, while isVisible() would also depend on its
        // parent windows and on which page is shown.
        EXPECT_FALSE(list->isHidden());
        EXPECT_TRUE(page->GetDlgItem(CMergeWizardSaveDlg::IDC_BROWSE)->isHidden());
        ASSERT_EQ(list->count(), 2) << "the folder's run files";
        EXPECT_EQ(list->currentRow(), -1) << "no name is taken before the user picks one";
        // The row is looked up by path, so the test does not depend on how the list sorts its
        // files.
        const int b = list->FindFile((m_folder / "B.vek").string().c_str());
        ASSERT_GE(b, 0);
        list->setCurrentRow(b);
        EXPECT_EQ(page->GetNameEdit()->text().toStdString(), "B");
        // Joining an empty name adds the trailing separator that GetFolder returns.
        EXPECT_EQ(page->GetFolder().str(), (m_folder / "").string());
        // The picked name is an existing file: Finish asks before writing over it.
        messages.clear();
        ASSERT_EQ(page->IsPageComplete(TRUE), 1) << (messages.empty() ? "" : messages.back());
        ASSERT_FALSE(messages.empty());
        // The overwrite question must come first. The fixture's Yes lets the save continue, so
        // B.vek is both an input and the file written.
        EXPECT_EQ(messages.front(), "exists");
        EXPECT_EQ(wizard.GetOutputPath().str(), (m_folder / "B.vek").string());
    }
    m_options.SetFixVekfileDir(0);
    CMergeWizardDlg browsing;
    // B.vek now holds the appended run, which does no harm here: this part needs just two files
    // that load in order to reach the save page.
    ToSavePage(browsing, files, CMergeWizardMergeOrAppendDlg::IDC_APPEND);
    EXPECT_TRUE(browsing.GetSavePage()->GetFileList()->isHidden());
    EXPECT_FALSE(browsing.GetSavePage()->GetDlgItem(CMergeWizardSaveDlg::IDC_BROWSE)->isHidden());
}

TEST_F(MergeWizard, ASaveThatFailsSaysSoAndKeepsThePage)
{
    CMergeWizardDlg wizard;
    ToSavePage(wizard, Paths({Written("A.vek"), Written("B.vek")}), CMergeWizardMergeOrAppendDlg::IDC_APPEND);
    // Browse picks a place below a plain file: no folder can be made there.
    const fs::path blocker = m_folder / "not a folder";
    { std::FILE* f = std::fopen(blocker.string().c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    // A path that runs through a plain file fails for any user, whereas a write-protected folder
    // would not stop an administrator.
    const fs::path missing = blocker / "appended.vek";
    {
        // The scripted chooser is in place for the one OnBrowse call and is removed at the end of
        // this block.
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&missing](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                paths.assign(1, CString(missing.string()));
                return true;
            });
        wizard.GetSavePage()->OnBrowse();
    }
    // The name box shows the picked file without its folder and extension, although the save still
    // goes to the picked folder.
    EXPECT_EQ(wizard.GetSavePage()->GetNameEdit()->text().toStdString(), "appended");
    messages.clear();
    EXPECT_EQ(wizard.GetSavePage()->IsPageComplete(TRUE), 0) << "the page stays";
    EXPECT_FALSE(messages.empty()) << "the storage error is shown";
    EXPECT_FALSE(fs::exists(missing));
    // Finish has to respect the failed save too, and not close the wizard with no file written.
    wizard.OnFinish();
    EXPECT_EQ(wizard.GetShownPage(), wizard.GetSavePage()) << "Finish does not end the wizard";
}

}  // namespace
}  // namespace merge_wizard_test
