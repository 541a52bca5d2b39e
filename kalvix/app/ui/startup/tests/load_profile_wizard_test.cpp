// The load-profile wizard: its seven pages (the process set-up page by the
// installation), the walk through them by the Bluetooth loggers and the
// options, and Cancel after a download.
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/startup/load_profile_wizard.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/run_start_pages.h"
#include "kalvix/comms/ui/wizard_select_bluetooth_device_page.h"
#include "kalvix/dialogs/ui/selection/specify_oven_product_recipe_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "kalvix/wizard/ui/wizard_select_calibration_offset_file.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace load_profile_wizard_test {
namespace {

// The application's link as far as the wizard asks: the transport it
// chooses, and the logger object made and configured.
class CLoadProfileComms : public ICommsLink
{
public:
    // With no logger to hand out, pages that ask for one find nothing to talk to.
    ILoggerLink* GetLogger() override { return nullptr; }
    int RegisterEventHandler(EventHandler, int) override { return -1; }
    void UnregisterEventHandler(int) override {}
    int GetTransportType() const override { return transport; }
    void CreateLogger() override { ++created; }
    void ConfigurePort() override { ++configured; }
    // Both transport queries answer from the same field, so a case fixes the transport whatever
    // arguments the wizard passes.
    int ChooseTransport(int, int) override { return transport; }
    int transport = 0;
    int created = 0;
    int configured = 0;
};

class CLoadProfileRunFiles : public IDownloadRunFiles
{
public:
    // No run is created here; the wizard can see just the one a test puts into the run field,
    // which is borrowed and not owned.
    CVekfile* CreateDownloadRun(int) override { return nullptr; }
    CVekfile* GetCurrentRun() override { return run; }
    void BeginLoggerDownload(int) override {}
    void AddDefaultAnalyses(CVekfile*) override {}
    void RecalculateMergedRun(CVekfile*) override {}
    void ShowRunRead(CVekfile*) override {}
    CVekfile* run = nullptr;
};

// The serial number also ends the address, so loggers of one case differ in both: serial 0 ends in
// 10, serial 1 in 11.
SBluetoothDevice KnownLogger(int serial)
{
    SBluetoothDevice device;
    device.m_type = 23;
    device.m_serialNumber = serial;
    device.m_address = "00:11:22:33:44:" + std::to_string(10 + serial);
    return device;
}

class LoadProfileWizardTest : public ::testing::Test
{
protected:
    // Qt needs its application object before the first widget is built, hence this call ahead of
    // each test.
    void SetUp() override { kalvix::ui::test::App(); }

    void Open(CLoadProfileWizard& wizard)
    {
        // The pages have to exist before the wizard is shown; the events that showing queues are
        // then handled before a test looks at the result.
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
    }

    // The pages from page 1 along each page's first successor.
    static std::vector<int> Walk(CLoadProfileWizard& wizard)
    {
        std::vector<int> walk;
        CWizardDlgBase* page = wizard.GetPage(0);
        // The limit of 10 ends the walk if the links ever form a circle. A proper walk through
        // seven pages is shorter, so the limit never cuts one.
        while (page != nullptr && walk.size() < 10) {
            // Page numbers count from 1 while GetPage counts from 0, so the walk that starts at
            // GetPage(0) begins with 1.
            walk.push_back(wizard.GetPageNumber(page));
            CWizardNode* node = wizard.FindNode(page);
            page = node != nullptr && node->m_pSuccessors && !node->m_pSuccessors->empty()
                       ? node->m_pSuccessors->front()
                       : nullptr;
        }
        return walk;
    }

    // The test framework builds a new fixture for each test, so the counters in comms start at 0
    // every time.
    CLoadProfileComms comms;
    CGlobalOptions options;
    CCustomizeableFeatures features;
};

TEST_F(LoadProfileWizardTest, ThePagesAndTheirWalkFollowTheLoggersTheOptionsAndTheInstallation)
{
    // The walk lists page numbers. Page 3, the Bluetooth choice, comes in when transport 1 meets
    // two known loggers, and then stands before page 2. Page 5, the process set-up, drops out when
    // the run takes its process file. Page 6, the correction offsets, drops out without the prompt
    // option, and for food even with it.
    const struct {
        const char* name;
        int family;
        int transport;
        int knownLoggers;
        bool useProcessFile;
        bool promptForCorrections;
        bool specifyOvenProductRecipe;
        bool veradaz;
        std::vector<int> walk;
        bool ovenProductRecipePage;
    } cases[] = {
        {"one Bluetooth logger", kProductOven, 1, 1, false, true, false, false, {1, 2, 4, 5, 6, 7}, false},
        {"two Bluetooth loggers", kProductOven, 1, 2, false, true, false, false, {1, 3, 2, 4, 5, 6, 7}, false},
        {"two loggers known, serial chosen", kProductOven, 2, 2, false, true, false, false, {1, 2, 4, 5, 6, 7},
         false},
        {"the run takes its process file", kProductReflow, 0, 0, true, true, true, false, {1, 2, 4, 6, 7}, true},
        {"no correction prompt", kProductOven, 0, 0, false, false, true, false, {1, 2, 4, 5, 7}, true},
        {"food never prompts", kProductFood, 0, 0, false, true, false, false, {1, 2, 4, 5, 7}, false},
        {"the Ambrel line", kProductAmbrel, 0, 0, false, false, true, false, {1, 2, 4, 5, 7}, false},
        {"veradaz iduredaru", kProductOven, 0, 0, false, false, true, true, {1, 2, 4, 5, 7}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        comms.transport = c.transport;
        // These options hide the fixture's member of the same name. They are made anew for the
        // case's family, so no setting carries over to the next case.
        CGlobalOptions options(c.family);
        options.SetUseProcessFile(c.useProcessFile ? 1 : 0);
        options.SetPromptForCorrectionFactorsWhenDownloading(c.promptForCorrections ? 1 : 0);
        options.SetSpecifyOvenProductAndRecipeWhenDownloading(c.specifyOvenProductRecipe ? 1 : 0);
        // Emptying the list first makes the number of known loggers exactly the case's count.
        options.GetBluetoothDevices().clear();
        for (int i = 0; i < c.knownLoggers; ++i)
            options.GetBluetoothDevices().push_back(KnownLogger(i));
        CLoadProfileWizard wizard(nullptr, &comms, &options, &features, c.veradaz);
        Open(wizard);
        // The count stays at seven in every case: a page that the walk leaves out is still built,
        // and only the links between pages change.
        ASSERT_EQ(wizard.GetPageCount(), 7);
        EXPECT_NE(dynamic_cast<CProfileWizardStartDownloadDlg*>(wizard.GetPage(0)), nullptr);
        EXPECT_NE(dynamic_cast<CWizardInformDownloadLogger*>(wizard.GetPage(1)), nullptr);
        EXPECT_NE(dynamic_cast<CWizardSelectBluetoothDeviceDlg*>(wizard.GetPage(2)), nullptr);
        EXPECT_NE(dynamic_cast<CDownloadLoggerProgressDlg*>(wizard.GetPage(3)), nullptr);
        EXPECT_EQ(dynamic_cast<CSpecifyOvenProductRecipeDlg*>(wizard.GetPage(4)) != nullptr, c.ovenProductRecipePage);
        // Exactly one of the two page kinds stands at this position, so this check is the reverse
        // of the one before it.
        EXPECT_EQ(dynamic_cast<CProfileWizardSelectProcessFile*>(wizard.GetPage(4)) != nullptr,
                  !c.ovenProductRecipePage);
        auto* offsets = dynamic_cast<CWizardSelectCalibrationOffsetFile*>(wizard.GetPage(5));
        ASSERT_NE(offsets, nullptr);
        EXPECT_EQ(offsets->m_bApply, 1) << "applied to the downloaded run";
        EXPECT_NE(dynamic_cast<CProfileWizardAdjustOvenStart*>(wizard.GetPage(6)), nullptr);
        EXPECT_EQ(Walk(wizard), c.walk);
        // Known loggers are taken over for transport 1 alone: the third case knows two loggers but
        // uses transport 2, so its list stays empty.
        EXPECT_EQ(static_cast<int>(wizard.GetBluetoothLoggers().size()), c.transport == 1 ? c.knownLoggers : 0);
        for (const SBluetoothDevice& device : wizard.GetBluetoothLoggers())
            EXPECT_EQ(device.m_inRange, 1) << "offered";
    }
    // Eight cases open one wizard each, and comms is shared between them, so 8 means one logger
    // object made and one port configured per wizard.
    EXPECT_EQ(comms.created, 8);
    EXPECT_EQ(comms.configured, 8);
}

TEST_F(LoadProfileWizardTest, WithoutOptionsTheWizardHasNoPages)
{
    // CreatePages is called directly to see its return value. Without options it stops before the
    // link is asked for a logger, which the zero count confirms.
    CLoadProfileWizard wizard(nullptr, &comms, nullptr, &features, false);
    EXPECT_EQ(wizard.CreatePages(), 0);
    EXPECT_EQ(wizard.GetPageCount(), 0);
    EXPECT_EQ(comms.created, 0);
}

TEST_F(LoadProfileWizardTest, CancelAfterADownloadThatHoldsDataAsksFirst)
{
    CScopedStringTable texts({{343, "Lose the run?"}});
    // The unique_ptr keeps the run alive for the whole test, while files merely points to it. The
    // run has data in it, which is what makes Cancel ask.
    std::unique_ptr<CVekfile> run = MakeSampleRun(2, 3, [](int, int) { return 50.0; }, false);
    CLoadProfileRunFiles files;
    files.run = run.get();
    SetDownloadRunFiles(&files);
    // With nothing downloaded the answer is never used: IDNO stands there, yet the wizard closes.
    // After a download IDNO keeps the wizard open and IDYES closes it.
    const struct {
        const char* name;
        int downloaded;
        int answer;
        bool asked;
        bool cancelled;
    } cases[] = {{"nothing downloaded", 0, IDNO, false, true},
                 {"downloaded, kept", 1, IDNO, true, false},
                 {"downloaded, given up", 1, IDYES, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> questions;
        kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
            questions.push_back(request.text);
            return c.answer;
        });
        CLoadProfileWizard wizard(nullptr, &comms, &options, &features, false);
        Open(wizard);
        // The flag takes the place of a real download, which the link without a logger could not
        // deliver.
        wizard.SetDownloadedFlag(c.downloaded);
        wizard.OnCancelWizard();
        EXPECT_EQ(!questions.empty(), c.asked);
        if (c.asked) {
            EXPECT_EQ(questions.front(), "Lose the run?");
        }
        EXPECT_EQ(wizard.isVisible(), !c.cancelled);
    }
    // The registered pointer leads to a local object, so it is cleared before that object goes out
    // of scope.
    SetDownloadRunFiles(nullptr);
}

// The document's run selection reaches the download page, which reads it
// when entered: the position, the count and the run map.
TEST_F(LoadProfileWizardTest, TheDownloadPageTakesTheDocumentsRunSelection)
{
    CLoadProfileRunFiles files;
    SetDownloadRunFiles(&files);
    std::vector<int> selection{7, 8, 9};
    CLoadProfileWizard wizard(nullptr, &comms, &options, &features, false);
    wizard.m_nDownloadSetting1 = 1;
    wizard.m_nDownloadSetting2 = 3;
    wizard.m_pDownloadList = &selection;
    Open(wizard);
    auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard.GetPage(3));
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(download->IsWizardMode());
    // Opening the wizard shows its first page, so the download page is entered by hand to make it
    // read the selection.
    download->OnEnterPage(TRUE);
    EXPECT_EQ(download->m_bMultiRun, 1);
    EXPECT_EQ(download->m_nRunCount, 3);
    // The map is checked for null before it is dereferenced; its entries are unsigned, while the
    // selection holds plain ints.
    ASSERT_NE(download->m_pRunMap, nullptr);
    EXPECT_EQ(*download->m_pRunMap, (std::vector<unsigned>{7, 8, 9}));
    // The link's GetLogger gives null, so nothing is read and the position keeps the 1 set above.
    EXPECT_EQ(wizard.m_nDownloadSetting1, 1) << "no logger answered: the position stays";
    SetDownloadRunFiles(nullptr);
}

} // namespace
} // namespace load_profile_wizard_test
