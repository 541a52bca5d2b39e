// Set-up's recipe and new-process-file commands open their wizards on a
// process file of the installation's kind, and change no run.
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/command_runner_registrations.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/command_windows_fixture.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/ui/download_wizard.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/curves/target_profile_construction.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/ui/reflow_target_profile_wizard.h"
#include "kalvix/setup/ui/process/process_setup_wizard.h"
#include "kalvix/setup/ui/recipe/recipe_setup_wizard.h"
#include "kalvix/wizard/ui/wizard_choice_pages.h"
#include "kalvix/workflows/ui/char_wizard.h"
#include "kalvix/wizard/ui/wizard_save_vekfile_page.h"
#include "kalvix/wizard/ui/wave_solder_wizard.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/documents/document_files.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <filesystem>
#include <vector>

namespace setup_wizard_commands_test {

using namespace app_ui_fixture;

// The commands run against the fixture's own document, with no window manager or user: in each
// test a scoped handler receives the dialogs a command opens and gives the answer that a user
// would.
class SetupWizardCommandsTest : public CommandWindowsFixture
{
protected:
    // Set before any test body runs, because the kind of recipe the set-up wizard makes is checked
    // against this family: with kProductOven a COvenRecipe is expected.
    SetupWizardCommandsTest() { doc.SetProductFamily(kProductOven); }
};

TEST_F(SetupWizardCommandsTest, TheRecipeAndProcessCommandsOpenTheirWizards)
{
    std::vector<std::string> shown;
    bool ovenRecipe = false;
    bool processHasParts = false;
    // The handler captures by reference, so what it fills must be declared before it and outlive
    // it. It is called while the wizard is still alive, the only time its recipe or process file
    // can be looked at; the results are kept in plain flags for the checks below.
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
        if (auto* recipe = qobject_cast<CRecipeSetupWizardDlg*>(&dialog)) {
            shown.push_back("recipe");
            // The cast gives null for a recipe of another kind as well as for no recipe, so either
            // one leaves the flag false.
            ovenRecipe = dynamic_cast<COvenRecipe*>(recipe->GetRecipe()) != nullptr;
        } else if (auto* process = qobject_cast<CProcessSetupWizardDlg*>(&dialog)) {
            shown.push_back("process");
            const CProcessFile* file = process->GetProcessFile();
            processHasParts = file != nullptr && file->GetOven() != nullptr && file->GetRecipe() != nullptr &&
                              file->GetProduct() != nullptr;
        } else {
            shown.push_back("other");
        }
        // Cancelling is what makes the last check meaningful: both wizards were opened and left,
        // and the document still has no entry.
        return static_cast<int>(QDialog::Rejected);
    });
    doc.OnCmdMsg(ID_RECIPE_SETUP_WIZARD, nullptr);
    doc.OnCmdMsg(ID_PROCESS_SETUP_WIZARD, nullptr);
    // Comparing the whole list checks order and count as well: a second dialog from either
    // command, or an unexpected one recorded as "other", fails here.
    EXPECT_EQ(shown, (std::vector<std::string>{"recipe", "process"}));
    EXPECT_TRUE(ovenRecipe) << "the recipe is of the installation's kind";
    EXPECT_TRUE(processHasParts) << "the process file gets an oven, a recipe and the default product";
    EXPECT_EQ(doc.GetEntryCount(), 0);
}

// The developer option's sensor check comes before the characterisation
// wizard: without agreeing sensors (here no logger at all) the user is told
// and the wizard stays shut; without the option the wizard opens.
TEST_F(SetupWizardCommandsTest, TheCharacterisationPreCheckKeepsTheWizardShutWhenTheSensorsFail)
{
    // Supplies the message under the number the command looks up, so the text compared below does
    // not depend on a language file.
    CScopedStringTable texts{{{2076, "The sensors do not agree."}}};
    CGlobalDebugOptions debug;
    services.debugOptions = &debug;
    CFakeCommsHost host;
    CCommsManager manager(0, &host);
    doc.SetCommsManager(&manager);
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler messages([&boxes](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    // Only the option changes between the rounds; document, manager and missing logger stay the
    // same. With it on, one message and no wizard are expected; with it off, one wizard and no
    // message.
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check);
        debug.SetCharacterizationFlag(check ? TRUE : FALSE);
        // The message handler outlives the rounds and keeps appending to this list, so the first
        // round's text would otherwise be counted in the second.
        boxes.clear();
        int wizards = 0;
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
            if (qobject_cast<CCharWizardDlg*>(&dialog) != nullptr)
                ++wizards;
            return static_cast<int>(QDialog::Rejected);
        });
        doc.OnCmdMsg(ID_NEW_CHARACTERISATION_WIZARD, nullptr);
        EXPECT_EQ(wizards, check ? 0 : 1);
        EXPECT_EQ(boxes, check ? std::vector<std::string>{"The sensors do not agree."} : std::vector<std::string>{});
    }
    // The manager and the debug options are locals of this test, while the document and the
    // services belong to the fixture and live longer. Both pointers are taken back before the
    // locals go.
    doc.SetCommsManager(nullptr);
    services.debugOptions = nullptr;
}

TEST_F(SetupWizardCommandsTest, TheTargetProfileCommandEditsTheProfileFileItIsGiven)
{
    // A real profile file is needed, so one is built and saved first; the creation method has to
    // be set before the build that uses it.
    CTargetProfileConstruction saved;
    saved.GetEditParameters()->m_nCreationMethod = CTargetProfileConstruction::fivePointShape;
    ASSERT_TRUE(saved.BuildTargetProfile(nullptr, 0));
    const CString path(folder.Path("profile.tol").c_str());
    ASSERT_TRUE(saved.SaveTargetProfile(path));

    std::vector<CString> opened;
    // Read by reference each time a dialog opens, so one handler can cancel the first wizard and
    // accept the second.
    int answer = QDialog::Rejected;
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
        auto* wizard = qobject_cast<CReflowTargetProfileWizard*>(&dialog);
        // The null wizard is tested first, since the later branches call through it. An empty path
        // is expected to give a wizard without a profile, recorded as "new"; a given path gives
        // the loaded profile's file name.
        opened.push_back(wizard == nullptr                   ? CString("other")
                         : wizard->GetTargetProfile() == nullptr ? CString("new")
                                                                 : wizard->GetTargetProfile()->GetFilename());
        return answer;
    });
    // A cancelled wizard returns an empty name, an accepted one the name of the file it edited.
    EXPECT_EQ(doc.RunTargetProfileWizard(CString()), CString());
    answer = QDialog::Accepted;
    EXPECT_EQ(doc.RunTargetProfileWizard(path), path);
    EXPECT_EQ(opened, (std::vector<CString>{CString("new"), path}));
}

// After a download from a loaded profile the download wizard offers to save
// the run: saved in the run-file folder under the name typed, the run's tab
// no longer marked changed and the file among the recent ones.
TEST_F(SetupWizardCommandsTest, AfterADownloadTheRunIsSavedWhereTheWizardSaysAndTheDocumentKnowsIt)
{
    options.SetVekfileDir(CString(folder.Path("runs").c_str()));
    std::filesystem::create_directories(folder.Path("runs"));
    SetVekfileSaveOptions(&options);  // as the application does
    CVekfile* run = AddRun();
    // Marks the run changed beforehand; without this the later check that the mark is gone would
    // pass even if saving never cleared it.
    doc.UpdateEntryTitle(TRUE, doc.GetCurrentIndex());
    ASSERT_TRUE(doc.IsEntryModified(doc.GetCurrentIndex()));
    std::vector<std::string> shown;
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
        auto* wizard = qobject_cast<CDownloadWizard2*>(&dialog);
        if (wizard == nullptr) {
            shown.push_back("other");
            return static_cast<int>(QDialog::Rejected);
        }
        shown.push_back(wizard->GetVekfile() == run ? "download wizard" : "download wizard of another run");
        wizard->EnsureInitialised();
        wizard->show();
        // The cast is unchecked, so page 0 has to remain the save-choice page. The choice must be
        // set before OnNext, which leads on to the page holding the name field filled in next.
        static_cast<CWizardSelectSaveVekfileDlg*>(wizard->GetPage(0))->m_nSaveChoice = 1;
        wizard->OnNext();
        wizard->GetShownPage()->SetDlgItemText(IDC_SAVE_RUN_NAME, CString("line 3 test"));
        wizard->OnNext();
        return static_cast<int>(QDialog::Accepted);
    });
    doc.ContinueDownloadAfterOvenStart();
    // Then the chain of loaded profiles goes on with the next one.
    ASSERT_FALSE(shown.empty());
    // Only the first dialog is judged; later ones from the chain are recorded as "other" and
    // cancelled.
    EXPECT_EQ(shown.front(), "download wizard");
    const std::string saved = folder.Path("runs/line 3 test.vek");
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(doc.IsEntryModified(doc.GetCurrentIndex()));
    ASSERT_FALSE(options.GetRecentFilePaths().empty());
    EXPECT_EQ(std::string(options.GetRecentFilePaths().front()), saved);
    SetVekfileSaveOptions(nullptr);
}

// The wave-solder wizard with oven, product and recipe asked for at
// download: an installation whose family chooses them there fills the new
// process file on the wizard's page; any other shows the process-file page,
// and the file the user picks there is the run's set-up, not an empty one.
class WaveSolderSetUpCommand : public CommandWindowsFixture, public ::testing::WithParamInterface<int>
{
protected:
    // The parameter is the product family, given both to the base fixture and to the document.
    WaveSolderSetUpCommand() : CommandWindowsFixture(GetParam())
    {
        doc.SetProductFamily(GetParam());
        doc.BuildAnalysisCatalogue();
        doc.SetDebugOptions(&debug);
        services.debugOptions = &debug;
        services.commsManager = &manager;
        options.SetSpecifyOvenProductAndRecipeWhenDownloading(1);
    }
    ~WaveSolderSetUpCommand() override { services.commsManager = nullptr; }
    CGlobalDebugOptions debug;
    CFakeCommsHost host;
    // Declared after the host whose address it takes: members are destroyed in reverse order, so
    // the host outlives the manager.
    CCommsManager manager{0, &host};
};

TEST_P(WaveSolderSetUpCommand, TheRunGetsTheSetUpTheUserChose)
{
    CProcessFile chosen;
    doc.FillDefaultProcessFile(&chosen, 2, false);
    chosen.GetOven()->SetManufacturer("Wave line 2");
    const std::string path = folder.Path("wave line 2.pro");
    ASSERT_TRUE(SaveProcessFile(&chosen, CString(path.c_str())));
    const bool atDownload = GetParam() == kProductReflow;
    CVekfile* run = nullptr;
    bool asked = false;
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
        auto* wizard = qobject_cast<CWaveSolderWizardDlg*>(&dialog);
        if (wizard == nullptr)
            return static_cast<int>(QDialog::Rejected);
        wizard->show();
        // What the set-up page does: fill the new file, or name the file.
        asked = atDownload ? wizard->m_pSpecifyOvenProductRecipe != nullptr && wizard->m_pSelectProcessFile == nullptr
                           : wizard->m_pSelectProcessFile != nullptr && wizard->m_pSpecifyOvenProductRecipe == nullptr;
        if (wizard->m_pSpecifyOvenProductRecipe != nullptr && wizard->m_pProcessFile != nullptr) {
            doc.FillDefaultProcessFile(wizard->m_pProcessFile, 2, false);
            wizard->m_pProcessFile->GetOven()->SetManufacturer("Chosen at download");
        }
        if (wizard->m_pSelectProcessFile != nullptr)
            wizard->m_strProcessFileName = path.c_str();
        // The downloaded run, as the download page records it.
        run = AddRun(2, 40);
        return static_cast<int>(IDOK);
    });
    Run(ID_WAVE_SOLDER_WIZARD);
    EXPECT_TRUE(asked) << "the set-up page of the installation's family";
    // Still null if the wizard never opened; stopping here keeps the checks below from following a
    // null pointer.
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->GetProcessFile(), nullptr);
    ASSERT_NE(run->GetProcessFile()->GetOven(), nullptr);
    EXPECT_EQ(run->GetProcessFile()->GetOven()->GetManufacturer(), CString(atDownload ? "Chosen at download" : "Wave line 2"));
}

// One family for each branch: kProductReflow fills the new file at download, kProductOven names a
// saved one. A family added here is expected to take the saved-file branch unless atDownload is
// extended too.
INSTANTIATE_TEST_SUITE_P(Families, WaveSolderSetUpCommand, ::testing::Values(kProductOven, kProductReflow));

} // namespace setup_wizard_commands_test
