#include "kalvix/app/about_text.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/bluetooth/bluetooth_server_start.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/ui/live/raw_telemetry_data_dlg.h"
#include "kalvix/comms/ui/communications_setup_dlg.h"
#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "scripts/loggersim/bluetooth_server_simulator.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/ui/method_list.h"
#include "kalvix/comms/ui/reset/logger_setup_pages.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/options/program_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/startup/startup_dlg.h"
#include "kalvix/app/ui/startup/startup_screen_loop.h"
#include "kalvix/dialogs/ui/selection/select_oven_product_recipe_dlg.h"
#include "kalvix/workflows/ui/variant_startup_menus.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/program_icon.h"
#include "kalvix/app/opc/opc_server.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/settings/print_options_layout_dlg.h"
#include "kalvix/reports/ui/settings/print_options_property_sheet_dlg.h"
#include "platform/ui/command.h"
#include "kalvix/controls/ui/buttons/button_bank.h"
#include "kalvix/controls/ui/hover_control.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "platform/opc/ua_client.h"
#include "platform/opc/ua_status_codes.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include <QDialogButtonBox>
#include <QPushButton>
#include <QToolBar>
#include "kalvix/setup/ui/probe_tool_bar.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/app/command_rules.h"
#include "kalvix/app/ui/sdi_doc_template.h"
#include "kalvix/app/ui/vtl_property_sheet.h"
#include "kalvix/app/help_utility.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "grid/grid.h"
#include "kalvix/model/legacy/v4_vek_index.h"
#include "platform/ui/dialog.h"
#include "platform/ui/registered_message.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "grid/hex_dump_grid.h"
#include "platform/gridkit/gx_grid_wnd.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/app/ui/tests/live_packet_fixture.h"
#include "kalvix/testing/command_output.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/ui/select_calibration_file_dlg.h"
#include "kalvix/logger/ui/select_logger_correction_factor_dlg.h"
#include "platform/opc/ua_subscription_services.h"
#include "kalvix/testing/scoped_environment.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/controls/ui/vantrel_tab_control.h"
#include "platform/ui/gdi_objects.h"
#include "kalvix/foundation/file_version_info.h"
#include "kalvix/reports/ui/printview/print_manager.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/storage/bitmap_file.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/options/graph_options_profile.h"
#include "kalvix/graph/ui/options/overlay_page_vekfiles.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "platform/chart/graph.h"
#include "platform/ui/command.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/property_sheet.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/global_debug_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"
#include "platform/afx/system_path.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QRadioButton>
#include <QTreeWidget>
#include <QIcon>
#include <QImage>
#include <QThread>
#include <QTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <cstdlib>
#include <dlfcn.h>
#include <csignal>
#include <unistd.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <fstream>
#include <iterator>

namespace app_startup_test {

using namespace app_ui_fixture;

using namespace app_startup_fixture;

// The options of a start that opens no recent files, with the wizards shown
// at start-up or not.
void WriteStartOptions(const ScratchFolder& folder, bool wizards)
{
    std::ofstream(folder.Path("Vantrel.ini"))
        << "[MISC]\nStartupNumberFiles=0\nShowWizardsOnStartup=" << (wizards ? 1 : 0) << "\n";
}

// What a start hands over to the program that runs already: the run, or
// nothing.
std::vector<CString> HandedOver(bool handedOver, const std::string& run)
{
    return handedOver ? std::vector<CString>{CString(run.c_str())} : std::vector<CString>{};
}

TEST_F(StartupTest, StepsInOrderAndShutdown)
{
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    const std::vector<std::string> expected = {"resources", "units", "settings", "language", "limits",
                                               "debug", "comms", "templates", "instance", "bluetooth",
                                               "frame", "menu", "title", "show", "help", "open", "opc",
                                               "colour depth"};
    // The Bluetooth and OPC steps run (their options are on by default) with
    // the real hooks.
    EXPECT_EQ(app.GetTrace(), expected);
    EXPECT_EQ(app.GetSettingsFile(), folder.Path("Vantrel.ini"));
    ASSERT_NE(app.GetMainFrame(), nullptr);
    EXPECT_FALSE(app.GetMainFrame()->menuBar()->actions().isEmpty());
    // The main window carries the program's icon.
    ASSERT_FALSE(app.GetMainFrame()->windowIcon().isNull());
    EXPECT_EQ(app.GetMainFrame()->windowIcon().pixmap(32).toImage(),
              kalvix::ui::ProgramIcon().pixmap(32).toImage());
    EXPECT_EQ(app.GetMainFrame()->OnReadCanActivate(), 1);
    // Help: the folder defaults to the start folder; the file follows the tag.
    EXPECT_EQ(app.GetHelpFileName(), CString("KalvixEN.chm"));
    EXPECT_FALSE(app.GetGlobalOptions()->GetHelpDir().IsEmpty());
    app.saveFails = true;
    app.ExitInstance();
    const std::vector<std::string>& trace = app.GetTrace();
    const auto refused = std::find(trace.begin(), trace.end(), "options save refused");
    ASSERT_NE(refused, trace.end());
    EXPECT_NE(std::find(refused, trace.end(), "debug save"), trace.end());   // shutdown goes on
    // The OPC server stops before the options are saved.
    const auto exit = std::find(trace.begin(), trace.end(), "exit");
    EXPECT_LT(std::find(exit, trace.end(), "opc"), refused);
    EXPECT_EQ(app.GetOPCServer(), nullptr);
    EXPECT_EQ(messages.size(), 1u);
}

// An operator the options sheet adds is in the users file once the sheet is
// closed with OK, and is known at the next start.
TEST_F(StartupTest, OperatorsAddedInTheOptionsAreKept)
{
    {
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        CUsersManager* users = app.GetUsersManager();
        ASSERT_NE(users, nullptr);
        CScopedCommandRunner<SOptionsSheetRequest> sheet([users](SOptionsSheetRequest&) {
            users->AddUser("Anna", "a", CUser::kOperator);
            return IDOK;
        });
        app.GetDocument()->OnGlobalOptions();
        std::string stored;
        CIniFile(folder.Path("Users.ini")).ReadString("OPERATOR", "User1", stored);
        EXPECT_EQ(stored, "Anna");
        app.ExitInstance();
    }
    FakeApp again(folder.Folder());
    ASSERT_TRUE(again.InitInstance({}));
    EXPECT_EQ(again.GetUsersManager()->CheckPassword("Anna", "a"), 1);
    again.ExitInstance();
}

// A board file that does not import is refused with its reason while the
// program runs; once it is gone nothing is shown any more.
TEST_F(StartupTest, ABoardFileThatDoesNotImportSaysWhy)
{
    for (const UINT id : {kIdsIdfNoLibrary, kIdsIdfLibraryUnreadable, kIdsIdfNoBoardFile, kIdsIdfImportFailed})
        CStringTable::Instance().Set(id, ("board refused " + std::to_string(id)).c_str());
    const std::string board = folder.Path("damaged.brd");
    std::ofstream(board) << "not a board\n";
    CNodedPcb pcb;
    {
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        messages.clear();
        EXPECT_EQ(ImportIdfIntoNodedPcb(&pcb, board.c_str(), 4, 0, 0, 0, 0), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind("board refused ", 0), 0u) << messages[0];
        app.ExitInstance();
    }
    messages.clear();
    EXPECT_EQ(ImportIdfIntoNodedPcb(&pcb, board.c_str(), 4, 0, 0, 0, 0), 0);
    EXPECT_TRUE(messages.empty());
}

// Installed (its folder without the build's marker), the program only reads
// its folder, even where it could write there (as root): the user's
// settings start as a copy of the shipped ones in the user's configuration
// folder, each folder the shipped settings name in the program folder moves
// to the user's data folder with the samples of its kind, and the stored
// methods and the OPC kit's registration record go there as well.
TEST_F(StartupTest, AnInstalledProgramWritesNothingIntoItsFolder)
{
    namespace fs = std::filesystem;
    kalvix::testing::TestCaseFolder installation("kalvix-installed");
    kalvix::testing::TestCaseFolder user("kalvix-user");
    const std::string program = installation.Folder();
    fs::create_directories(program + "/Samples");
    fs::create_directories(program + "/Mimics");
    fs::copy_file(folder.Path("Installation.ini"), program + "/Installation.ini");
    fs::copy_file(std::string(KALVIX_PROGRAM_DIR) + "/WtOPCSvr.so", program + "/WtOPCSvr.so");
    WriteRunFile(program + "/Samples/Sample Oven Run.vek");
    std::ofstream(program + "/Samples/Sample Oven.ovn") << "oven";
    std::ofstream(program + "/Samples/sample_board.emn") << "board";
    // The furnace survey's set-up files, which the survey looks for among
    // the runs.
    std::ofstream(program + "/Samples/Sample Furnace Classes.fcs") << "classes";
    std::ofstream(program + "/Samples/Sample Thermocouple Correction.tcf") << "correction";
    std::ofstream(program + "/Mimics/Fan.mim") << "fan";
    std::ofstream(program + "/Vantrel.ini")
        << "[GENERAL]\nEnableOPC=1\n[MISC]\nStartupNumberFiles=0\n[DIRECTORIES]\nVekfileDir=" << program
        << "/Samples\nOvenDir=" << program << "/Samples\nProductDir=" << program << "/Samples\nMimicDir=" << program
        << "/Mimics\nHelpDir=" << program << "/Help\n";
    const auto contents = [](const std::string& root) {
        std::vector<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) {
                entries.push_back(entry.path().string() + "/");
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            entries.push_back(entry.path().string() + "=" +
                              std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    const std::vector<std::string> shipped = contents(program);
    const kalvix::testing::CScopedEnvironment config("XDG_CONFIG_HOME", user.Path("config"));
    const kalvix::testing::CScopedEnvironment data("XDG_DATA_HOME", user.Path("data"));
    const char* registrationWas = std::getenv("KALVIX_OPC_REGISTRATION_FILE");
    const std::string registrationBefore = registrationWas ? registrationWas : "";
    ::unsetenv("KALVIX_OPC_REGISTRATION_FILE");
    const std::string own = user.Path("data") + "/kalvix";
    // The program started from there, as the package's command starts it.
    kalvix::win::SetProgramFolderPathForTesting(program);
    for (int start = 0; start < 2; ++start) {
        FakeApp app(program);
        app.keepOptions = true;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(app.GetSettingsFile(), user.Path("config") + "/kalvix/Vantrel.ini");
        const CGlobalOptions& o = *app.GetGlobalOptions();
        EXPECT_EQ(o.GetVekfileDir().str(), own + "/Runs");
        EXPECT_EQ(o.GetOvenDir().str(), own + "/Ovens");
        EXPECT_EQ(o.GetProductDir().str(), own + "/Products");
        EXPECT_EQ(o.GetMimicDir().str(), own + "/Mimics");
        EXPECT_EQ(o.GetReportsDir().str(), own + "/Reports");
        EXPECT_EQ(o.GetResetMethodDir().str(), own + "/Methods");
        EXPECT_EQ(o.GetHelpDir().str(), program + "/Help");   // read only: it stays
        EXPECT_EQ(app.DataFolder(), own);
        app.ExitInstance();
    }
    for (const char* file : {"/Runs/Sample Oven Run.vek", "/Runs/Sample Furnace Classes.fcs",
                             "/Runs/Sample Thermocouple Correction.tcf", "/Ovens/Sample Oven.ovn",
                             "/Products/sample_board.emn", "/Mimics/Fan.mim", "/WtOPCSvr.registration"})
        EXPECT_TRUE(fs::is_regular_file(own + file)) << file;
    kalvix::win::SetProgramFolderPathForTesting("");
    EXPECT_FALSE(fs::exists(own + "/Runs/Sample Oven.ovn"));
    EXPECT_EQ(contents(program), shipped);
    std::ifstream saved(user.Path("config") + "/kalvix/Vantrel.ini");
    const std::string settings((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(settings.find("VekfileDir=" + own + "/Runs"), std::string::npos);
    EXPECT_EQ(settings.find(program + "/Samples"), std::string::npos);
    if (registrationWas)
        ::setenv("KALVIX_OPC_REGISTRATION_FILE", registrationBefore.c_str(), 1);
    else
        ::unsetenv("KALVIX_OPC_REGISTRATION_FILE");
}

// Stored reset methods live in the program's own folder, made at start-up:
// a method kept from the logger's settings in one session is offered by the
// programming wizard's page in the next, and choosing it gives the logger
// the kept settings. While the program runs its options are the program's.
TEST_F(StartupTest, AResetMethodKeptInOneSessionIsOfferedInTheNext)
{
    const CScopedStringTable texts(
        {{149, "Untitled"}, {24459, "~"}, {548, "Method"}, {550, ".mth"}, {553, "Current settings"}});
    CResetParameters kept;
    kept.SetManualReset(7);
    CProbeProfile probes;
    for (int i = 0; i < 3; ++i)
        probes.AddProbe(CProbe());
    kept.SetProbeProfile(probes);
    const std::string methods = folder.Path("Methods");
    {
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(GetProgramOptions(), app.GetGlobalOptions());
        EXPECT_EQ(std::string(static_cast<const char*>(app.GetGlobalOptions()->GetResetMethodDir())), methods);
        EXPECT_TRUE(std::filesystem::is_directory(methods));
        CProfileWizardSelectStoredResetMethod page(nullptr, app.GetCommsManager()->GetCommsLink());
        page.EnsureInitialised();
        CMethodList* list = page.GetMethodList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count(), 0);
        list->SetCurrentSettings(kept);
        list->AddMethod(kept);
        list->CommitChanges();
        app.ExitInstance();
    }
    EXPECT_EQ(GetProgramOptions(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(methods + "/Method 1.mth"));

    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    CLogger* logger = app.GetCommsManager()->GetLogger();
    ASSERT_NE(logger, nullptr);
    CResetParameters* settings = logger->GetResetParameters();
    settings->SetManualReset(1);
    CProfileWizardSelectStoredResetMethod page(nullptr, app.GetCommsManager()->GetCommsLink());
    page.EnsureInitialised();
    CMethodList* list = page.GetMethodList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), "Method 1");
    page.GetDlgItemAs<QRadioButton>(IDC_METHOD_STORED)->click();
    list->setCurrentRow(0);
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
    page.OnActivatePage(FALSE, FALSE);
    EXPECT_EQ(settings->GetManualReset(), 7u);
    EXPECT_EQ(settings->GetProbeProfile()->GetProbeCount(), 3);
    app.ExitInstance();
}

// The start-up screens of the installation's start-up mode: button 8 ends the
// program, 4877 of the ZAV survey screen keeps its interface with everything
// shown; operator mode only when its options ask for it. The operator's runs
// print the operator's report (the reflow survey report in the reflow
// family); the full interface afterwards prints and saves the user's
// print settings again.
TEST_F(StartupTest, StartupModesRunTheirScreens)
{
    struct Case
    {
        const char* name;
        int family;
        int mode;
        bool operatorMode;
        int button;
        int loop;   // -1: no screen
        bool started;
        bool zavActive;
        int catalogueSets;   // of the screens' document: operator mode's is smaller
        int screenReport;    // the report type the screens' runs print
    };
    const Case cases[] = {
        {"ZAV survey ends", kProductFurnace, kStartupZavSurvey, false, 8, kLoopZavSurvey, false, false, 8, 2},
        {"ZAV survey interface", kProductFurnace, kStartupZavSurvey, false, 4877, kLoopZavSurvey, true, true, 8, 2},
        {"ZAV survey standard", kProductFurnace, kStartupZavSurvey, false, 5, kLoopZavSurvey, true, false, 8, 2},
        {"reflow survey ends", kProductReflow, kStartupReflowSurvey, false, 8, kLoopReflowSurvey, false, false, 1,
         REPORT_SURVEY},
        {"reflow survey goes on", kProductReflow, kStartupReflowSurvey, false, 6, kLoopReflowSurvey, true, false, 1,
         REPORT_SURVEY},
        {"oven operator mode", kProductOven, kStartupStandard, true, 6, kLoopOvenOperatorMode, true, false, 7,
         REPORT_STANDARD},
        {"food operator mode", kProductFood, kStartupStandard, true, 8, kLoopFoodOperatorMode, false, false, 8,
         REPORT_STANDARD},
        {"oven without operator mode", kProductOven, kStartupStandard, false, 8, -1, true, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFamily(c.family, c.mode);
        std::ofstream(folder.Path("Vantrel.ini"))
            << "[MISC]\nStartupNumberFiles=0\n[PRINTING]\nReportType=2\n[OPERATOR_MODE_WIZARD_OPTIONS]\nEnableOperatorMode="
            << (c.operatorMode ? 1 : 0) << "\n";
        FakeApp app(folder.Folder());
        std::vector<int> loops;
        // The screens work on a document of their own, made ready for them.
        bool ownDocument = false;
        int catalogueSets = 0;
        int screenReport = -1;
        app.GetStartupHooks().startupScreenLoop = [&](int loop) {
            loops.push_back(loop);
            CKalvixDoc* own = app.GetDocument();
            ownDocument = own != nullptr && own != app.GetMainFrame()->GetDocument()
                          && own->GetViewDataParameters() != nullptr && own->GetCatalogue() != nullptr
                          && app.GetHelpUtility() != nullptr;
            catalogueSets = own != nullptr ? own->GetCatalogueCount() : -1;
            screenReport = app.GetGlobalOptions()->GetPrintOptions().JobReportType;
            return c.button;
        };
        EXPECT_EQ(app.InitInstance({}) != FALSE, c.started);
        EXPECT_EQ(loops, c.loop < 0 ? std::vector<int>{} : std::vector<int>{c.loop});
        EXPECT_EQ(ownDocument, c.loop >= 0);
        EXPECT_EQ(catalogueSets, c.catalogueSets);
        EXPECT_EQ(screenReport, c.screenReport);
        EXPECT_EQ(app.GetDocument(), app.GetMainFrame()->GetDocument());
        EXPECT_EQ(app.IsZavSurveyActive(), c.zavActive);
        if (c.zavActive) {
            EXPECT_EQ(app.GetCustomizeableFeatures()->GetFeatureCount(), 0);
        }
        if (c.started) {
            const CPrintOptions& print = app.GetGlobalOptions()->GetPrintOptions();
            EXPECT_EQ(print.JobReportType, 2) << "the user's report again";
            EXPECT_EQ(print.OperatorModeResultsSets, 0) << "the print settings are saved again";
        }
        app.ExitInstance();
    }
}

// Every start looks for a program that runs already, and so marks itself as
// running: a plain start, a file's, and one the device manager made with its
// download or reset verb (else the device manager, not finding it, would
// start yet another program for the next logger). Only a file goes over to a
// program that ran already; a verb runs in this start.
TEST_F(StartupTest, EveryStartMarksTheProgramAsRunning)
{
    class CountingApp : public FakeApp
    {
    public:
        using FakeApp::FakeApp;
        int lookups = 0;
        std::vector<CString> verbs;

    protected:
        QString FindRunningInstance() override
        {
            ++lookups;
            return FakeApp::FindRunningInstance();
        }
        void RunCommandLineVerb(const CString& verb) override { verbs.push_back(verb); }
    };
    const std::string run = WriteRunFile(folder.Path("run.vek"), 2, 20);
    struct Case
    {
        const char* name;
        std::vector<CString> arguments;
        bool otherRuns;
        const char* verb;  // the verb run, if any
        bool handedOver;
    };
    const Case cases[] = {
        {"plain", {}, false, nullptr, false},
        {"plain, another runs", {}, true, nullptr, false},
        {"download verb", {"KALVIX-Download"}, false, "KALVIX-Download", false},
        {"reset verb, another runs", {"KALVIX-Reset"}, true, "KALVIX-Reset", false},
        {"file", {CString(run.c_str())}, false, nullptr, false},
        {"file, another runs", {CString(run.c_str())}, true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteStartOptions(folder, false);
        CountingApp app(folder.Folder());
        if (c.otherRuns)
            app.runningInstance = QStringLiteral("running");
        EXPECT_EQ(app.InitInstance(c.arguments) != FALSE, !c.handedOver);
        EXPECT_EQ(app.lookups, 1);
        EXPECT_EQ(app.verbs, c.verb ? std::vector<CString>{CString(c.verb)} : std::vector<CString>{});
        EXPECT_EQ(app.handedOver, HandedOver(c.handedOver, run));
        app.ExitInstance();
    }
    // A running program that does not take the file (it hangs, or ended
    // since it was found) leaves the start to go on and open it itself.
    WriteStartOptions(folder, false);
    CountingApp refused(folder.Folder());
    refused.runningInstance = QStringLiteral("running");
    refused.handOverTaken = false;
    ASSERT_TRUE(refused.InitInstance({CString(run.c_str())}));
    EXPECT_EQ(refused.handedOver, HandedOver(true, run));
    ASSERT_EQ(refused.GetDocument()->GetEntryCount(), 1);
    EXPECT_EQ(refused.GetDocument()->GetCurrentPath(), CString(run.c_str()));
    refused.ExitInstance();
}

// A second start with a file, while the program runs: the start-up screen of
// the installation comes first as for a plain start, and the file goes to
// the running program only when the screen lets the program go on; this
// start then ends.
TEST_F(StartupTest, ASecondStartRunsTheStartupScreenBeforeHandingItsFileOver)
{
    struct Case
    {
        const char* name;
        int family;
        int mode;
        int button;
        bool screen;      // the start-up screen was shown
        bool handedOver;  // the file went to the running program
    };
    const Case cases[] = {
        {"ZAV survey goes on", kProductFurnace, kStartupZavSurvey, 5, true, true},
        {"ZAV survey ends", kProductFurnace, kStartupZavSurvey, 8, true, false},
        {"reflow survey goes on", kProductReflow, kStartupReflowSurvey, 6, true, true},
        {"no screen", kProductOven, kStartupStandard, 8, false, true},
    };
    const std::string run = WriteRunFile(folder.Path("run.vek"), 2, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFamily(c.family, c.mode);
        WriteStartOptions(folder, false);
        FakeApp app(folder.Folder());
        app.runningInstance = QStringLiteral("running");
        bool screen = false;
        app.GetStartupHooks().startupScreenLoop = [&](int) {
            screen = true;
            EXPECT_TRUE(app.handedOver.empty()) << "the file waits for the screen";
            return c.button;
        };
        EXPECT_FALSE(app.InitInstance({CString(run.c_str())}));
        EXPECT_EQ(screen, c.screen);
        EXPECT_EQ(app.handedOver, HandedOver(c.handedOver, run));
        app.ExitInstance();
    }
}

// An installation with a start-up menu of its own shows that menu where the
// start-up screen would be: the kiln menu for kilns, the oven menu for ovens
// and the multi-logger menu otherwise or when asked for; the task chosen is
// carried out, and the menu's check box is the show-at-start-up option.
TEST_F(StartupTest, TheInstallationsStartupMenuStandsInForTheStartupScreen)
{
    struct Case
    {
        const char* name;
        int family;
        int menuSetting;
        int button;          // 0: closed without a choice
        bool untick;         // the check box is cleared before
        std::vector<std::string> shown;   // the windows shown, in order
    };
    const Case cases[] = {
        {"kiln menu", kProductKiln, kStartupMenuFamily, CKelvoStartupMenu::IDC_PROCESS, false,
         {"CKilnKelvoStartupDlg", "CProcessSetupWizardDlg"}},
        // The first choice of set-up is cancelled and the menu stays; the
        // second picks the oven.
        {"oven menu", kProductOven, kStartupMenuFamily, CKelvoStartupMenu::IDC_SETUP, false,
         {"COvenKelvoStartupDlg", "CSelectOvenProductRecipeDlg", "CSelectOvenProductRecipeDlg",
          "COvenSetupWizardDlg"}},
        {"multi-logger menu of another family", kProductReflow, kStartupMenuFamily, CKelvoStartupMenu::IDC_SPC, false,
         {"CMultiKelvoStartupDlg", "CSPCWizard"}},
        {"multi-logger menu asked for", kProductKiln, kStartupMenuMultiLogger, 0, true, {"CMultiKelvoStartupDlg"}},
        {"general screen", kProductKiln, kStartupMenuGeneral, 0, false, {"CStartupDlg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder.Path("Installation.ini")) << "[INSTALLATION]\nProductFamily=" << c.family
                                                        << "\nStartupMode=0\nStartupMenu=" << c.menuSetting << "\n";
        WriteStartOptions(folder, true);
        std::vector<std::string> shown;
        int choosers = 0;
        bool stayedOpen = true;
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
            shown.emplace_back(dialog.metaObject()->className());
            if (auto* chooser = qobject_cast<CSelectOvenProductRecipeDlg*>(&dialog)) {
                if (choosers++ == 0)
                    return static_cast<int>(IDCANCEL);
                chooser->EnsureInitialised();
                chooser->GetButton(CSelectOvenProductRecipeDlg::IDC_NEW_OVEN)->OnHoverClick();
                QCoreApplication::processEvents();
                return chooser->GetEndCode();
            }
            auto* menu = qobject_cast<CKelvoStartupMenu*>(&dialog);
            if (menu == nullptr)
                return static_cast<int>(IDCANCEL);
            menu->EnsureInitialised();
            EXPECT_EQ(menu->IsDlgButtonChecked(CKelvoStartupMenu::IDC_CHECK), 1u);
            if (c.untick)
                menu->GetDlgItemAs<QCheckBox>(CKelvoStartupMenu::IDC_CHECK)->click();
            if (c.button == 0)
                return static_cast<int>(IDCANCEL);
            menu->GetButton(c.button)->OnHoverClick();
            QCoreApplication::processEvents();
            if (c.button == CKelvoStartupMenu::IDC_SETUP) {
                stayedOpen = menu->GetEndCode() == 0;
                menu->GetButton(c.button)->OnHoverClick();
                QCoreApplication::processEvents();
            }
            return menu->GetEndCode();
        });
        CCommandRunners::Unregister<SStartupDlgRequest>();
        {
            FakeApp app(folder.Folder());
            InstallStartupScreens(app);
            ASSERT_TRUE(app.InitInstance({}));
            EXPECT_EQ(app.GetProfile().startupMenu, c.menuSetting);
            EXPECT_EQ(app.GetGlobalOptions()->GetShowWizardsOnStartup(), c.untick ? 0 : 1);
            app.ExitInstance();
        }
        CCommandRunners::Unregister<SStartupDlgRequest>();
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(stayedOpen) << "a cancelled choice of set-up keeps the menu";
    }
}

// The start-up command of a running program shows the screen of its
// installation with what its document holds: the predictions from a run are
// offered only while a measured run is open; OK keeps the check box as the
// show-at-start-up option, a task does not.
TEST_F(StartupTest, TheStartupCommandOffersThePredictionsFromARunOnlyWithARunOpen)
{
    std::ofstream(folder.Path("Installation.ini"))
        << "[INSTALLATION]\nProductFamily=" << kProductReflow << "\nStartupMode=0\nOvenSetupWorkflow=" << kOvenSetupMorvenda
        << "\n";
    WriteStartOptions(folder, false);
    const std::string runPath = WriteRunFile(folder.Path("measured.vek"), 3, 50);
    std::vector<int> offered;
    int endWith = IDCANCEL;
    bool tick = false;
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
        auto* screen = qobject_cast<CStartupDlg*>(&dialog);
        if (screen == nullptr)
            return static_cast<int>(IDCANCEL);
        screen->EnsureInitialised();
        offered.clear();
        for (const CHoverControl* button : screen->GetButtons())
            offered.push_back(button->GetCommandId());
        if (tick)
            screen->GetDlgItemAs<QCheckBox>(CStartupDlg::IDC_SHOW_AT_STARTUP)->click();
        screen->OnButtonCommand(endWith);
        return screen->GetEndCode();
    });
    CCommandRunners::Unregister<SStartupDlgRequest>();
    {
        FakeApp app(folder.Folder());
        InstallStartupScreens(app);
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_TRUE(offered.empty()) << "no screen at start-up with the option off";
        CKalvixDoc* document = app.GetDocument();
        ASSERT_NE(document, nullptr);
        const auto offers = [&offered](int id) { return std::count(offered.begin(), offered.end(), id) == 1; };
        document->OnCmdMsg(ID_STARTUP_WIZARDS, nullptr);
        ASSERT_FALSE(offered.empty());
        EXPECT_TRUE(offers(188));
        EXPECT_FALSE(offers(189));
        EXPECT_FALSE(offers(190));
        ASSERT_TRUE(app.OpenDocumentFile(runPath.c_str()));
        // Cancel with the box ticked: the option stays off.
        tick = true;
        document->OnCmdMsg(ID_STARTUP_WIZARDS, nullptr);
        EXPECT_TRUE(offers(189));
        EXPECT_TRUE(offers(190));
        EXPECT_EQ(app.GetGlobalOptions()->GetShowWizardsOnStartup(), 0);
        // OK with the box ticked: the screen comes at the next start.
        endWith = IDOK;
        document->OnCmdMsg(ID_STARTUP_WIZARDS, nullptr);
        EXPECT_EQ(app.GetGlobalOptions()->GetShowWizardsOnStartup(), 1);
        app.ExitInstance();
    }
    CCommandRunners::Unregister<SStartupDlgRequest>();
}

TEST_F(StartupTest, FurnaceSurveyingChoiceAndItsPassword)
{
    struct Case
    {
        const char* name;
        int choice;
        bool password;
        int passwordAnswer;
        bool started;
        bool veradaz;
        int reportType;
    };
    const Case cases[] = {
        {"cancelled", IDCANCEL, false, IDOK, false, true, 3},
        {"surveying", 5243, false, IDOK, true, true, 6},
        {"surveying, password given", 5243, true, IDOK, true, true, 6},
        {"surveying, password refused", 5243, true, IDCANCEL, false, true, 3},
        {"standard furnace", 5242, false, IDOK, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFamily(kProductFurnace, kStartupVeradaz);
        std::ofstream(folder.Path("Vantrel.ini")) << "[MISC]\nStartupNumberFiles=0\n[PRINTING]\nReportType=3\n";
        FakeApp app(folder.Folder());
        int asked = 0;
        app.GetStartupHooks().selectFurnaceSurveying = [&] { return c.choice; };
        app.GetStartupHooks().furnaceSurveyingPassword = [&] { return ++asked, c.passwordAnswer; };
        // The password is a setting of the options, so the choice is made
        // again once the options hold it.
        if (c.password) {
            app.GetStartupHooks().selectFurnaceSurveying = [&]() {
                app.GetGlobalOptions()->SetEnableFurnaceSurveyingStartupPassword(1);
                app.GetGlobalOptions()->SetFurnaceSurveyingStartupPassword("secret");
                return c.choice;
            };
        }
        EXPECT_EQ(app.InitInstance({}) != FALSE, c.started);
        EXPECT_EQ(asked, c.password ? 1 : 0);
        EXPECT_EQ(app.IsVeradazActive(), c.veradaz);
        EXPECT_EQ(app.GetGlobalOptions()->GetPrintOptions().ReportType, c.reportType);
        app.ExitInstance();
        // The start-up decides the report type of this installation, so the
        // settings file keeps the report type it had.
        std::string stored;
        CIniFile(folder.Path("Vantrel.ini")).ReadString("PRINTING", "ReportType", stored);
        EXPECT_EQ(stored, "3");
    }
}

// The report kind chosen in Print Setup is the one the next start prints,
// in every installation that offers it.
TEST_F(StartupTest, TheReportKindChosenIsKeptFromStartToStart)
{
    struct SKindCase
    {
        int family;
        int reportType;
    } cases[] = {{kProductFood, 8}, {kProductOven, 9}, {kProductOven, 10}, {kProductOven, 2}};
    for (const SKindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.family << " " << c.reportType);
        SetFamily(c.family);
        std::ofstream(folder.Path("Vantrel.ini")) << "[MISC]\nStartupNumberFiles=0\n";
        {
            FakeApp app(folder.Folder());
            app.keepOptions = true;
            ASSERT_TRUE(app.InitInstance({}));
            app.GetGlobalOptions()->GetPrintOptions().SetReportType(c.reportType);
            app.ExitInstance();
        }
        FakeApp again(folder.Folder());
        ASSERT_TRUE(again.InitInstance({}));
        EXPECT_EQ(again.GetGlobalOptions()->GetPrintOptions().ReportType, c.reportType);
        EXPECT_EQ(again.GetGlobalOptions()->GetPrintOptions().JobReportType, c.reportType);
        again.ExitInstance();
    }
}

TEST_F(StartupTest, CalibrationExpiryAndSurveyResume)
{
    SetFamily(kProductFurnace, kStartupVeradaz);
    std::ofstream(folder.Path("Vantrel.ini")) << "[MISC]\nStartupNumberFiles=0\n";
    FakeApp app(folder.Folder());
    std::vector<std::string> steps;
    SStartupHooks& hooks = app.GetStartupHooks();
    hooks.selectFurnaceSurveying = [] { return 5243; };
    hooks.hasUnfinishedSurvey = [] { return true; };
    hooks.resumeSurvey = [&] { return steps.emplace_back("resume"), true; };
    hooks.deleteSurveyState = [&] { steps.emplace_back("delete"); };
    // Yes at start-up: resumed, then its stored state goes.
    answers = {IDYES};
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(steps, (std::vector<std::string>{"resume", "delete"}));
    struct Answer
    {
        int answer;
        std::vector<std::string> steps;
    };
    for (const Answer& a : {Answer{IDNO, {"delete"}}, Answer{IDCANCEL, {}}}) {
        steps.clear();
        answers = {a.answer};
        app.ResumeUniformitySurvey();
        EXPECT_EQ(steps, a.steps);
    }

    // Loggers whose calibration runs out within the warning days.
    std::vector<CString> warned;
    hooks.calibrationExpiryWarning = [&](const CLoggerInformationArray& shown) {
        for (int i = 0; i < shown.GetCount(); ++i)
            if (shown.GetAt(i)->IsExpiring(shown.GetDaysBeforeExpiryWarning()))
                warned.emplace_back(shown.GetAt(i)->GetLoggerName().c_str());
    };
    CLoggerInformationArray& loggers = app.GetGlobalOptions()->GetLoggerInformation();
    const double today = static_cast<double>(COleDateTime::GetCurrentTime());
    for (const auto& [name, days] : std::vector<std::pair<std::string, double>>{{"soon", 10}, {"later", 60}}) {
        CLoggerInformation logger;
        logger.SetLoggerName(name);
        logger.SetExpiryDate(today + days);
        loggers.Add(logger);
    }
    loggers.SetDaysBeforeExpiryWarning(30);
    loggers.SetShowExpiryWarning(1);
    app.CheckCalibrationExpiry();
    EXPECT_EQ(warned, std::vector<CString>{"soon"});
    warned.clear();
    loggers.SetShowExpiryWarning(0);
    app.CheckCalibrationExpiry();
    EXPECT_TRUE(warned.empty());
    app.ExitInstance();
}

// A survey resumed at start-up whose set-point window is left open keeps
// the start-up page away; a survey that ends, or one the user does not
// resume, lets the page come as usual.
TEST_F(StartupTest, AResumedSurveysOpenSetPointWindowKeepsTheStartupPageAway)
{
    SetFamily(kProductFurnace, kStartupVeradaz);
    WriteStartOptions(folder, true);
    const std::string runPath = WriteRunFile(folder.Path("survey.vek"), 3, 50);
    struct Case
    {
        const char* name;
        int answer;
        bool windowLeftOpen;
        int pages;
    };
    for (const Case& c : {Case{"window open", IDYES, true, 0}, Case{"survey ended", IDYES, false, 1},
                          Case{"not resumed", IDNO, false, 1}}) {
        SCOPED_TRACE(c.name);
        FakeApp app(folder.Folder());
        SStartupHooks& hooks = app.GetStartupHooks();
        hooks.selectFurnaceSurveying = [] { return 5243; };
        hooks.hasUnfinishedSurvey = [] { return true; };
        hooks.deleteSurveyState = [] {};
        int pages = 0;
        hooks.showStartupPage = [&pages] { ++pages; };
        hooks.resumeSurvey = [&app, &runPath, &c] {
            CKalvixDoc* document = app.GetDocument();
            if (!c.windowLeftOpen || document == nullptr || !app.OpenDocumentFile(runPath.c_str()))
                return true;
            CVekfile* run = document->GetVekfile();
            CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
            if (recipe == nullptr)
                return true;
            // The survey the furnace installation gave the run, with its set
            // points.
            auto* survey = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(recipe->FindAnalysisParameters(18, 0));
            if (survey == nullptr)
                recipe->AddAnalysisParameters(survey = new CFurnaceSurveyAnalysisParameters);
            for (const double t : {100.0, 200.0}) {
                CFurnaceSurveyAnalysisSetPoint point;
                point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
                survey->AddSetPoint(point);
            }
            document->m_setPointSelectionFactory = [](int, bool, bool) {};
            document->OpenSetPointSelection(0, TRUE);
            return true;
        };
        answers = {c.answer};
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(app.GetDocument()->IsSetPointSelectionOpen(), c.windowLeftOpen);
        EXPECT_EQ(pages, c.pages);
        app.ExitInstance();
    }
}

// Without hooks of its own the start-up offer asks the document about the
// survey's resume point in the program folder: a point that does not read
// resumes nothing and stays; No deletes it; Cancel leaves it.
TEST_F(StartupTest, TheSurveyResumeOfferWorksOnTheStoredResumePoint)
{
    SetFamily(kProductFurnace, kStartupVeradaz);
    std::ofstream(folder.Path("Vantrel.ini")) << "[MISC]\nStartupNumberFiles=0\n";
    const std::string point = folder.Path("TusParameters.tus");
    std::ofstream(point, std::ios::binary) << "not a store at all";
    FakeApp app(folder.Folder());
    app.GetStartupHooks().selectFurnaceSurveying = [] { return 5243; };
    answers = {IDYES};
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_TRUE(std::filesystem::exists(point));
    EXPECT_FALSE(app.GetDocument()->IsUniformitySurveyRunning());
    for (const int answer : {IDCANCEL, IDNO}) {
        answers = {answer};
        app.ResumeUniformitySurvey();
        EXPECT_EQ(std::filesystem::exists(point), answer == IDCANCEL) << answer;
    }
    app.ExitInstance();
}

// A furnace installation without the furnace-surveying start-up mode asks
// nothing at start-up, but the survey command's offer asks; other
// installations are never asked.
TEST_F(StartupTest, EveryFurnaceInstallationOffersTheResumeBeforeASurvey)
{
    struct SCase
    {
        int family;
        bool offered;
    };
    for (const SCase& c : {SCase{kProductFurnace, true}, SCase{kProductOven, false}}) {
        SCOPED_TRACE(c.family);
        SetFamily(c.family);
        std::ofstream(folder.Path("Vantrel.ini")) << "[MISC]\nStartupNumberFiles=0\n";
        FakeApp app(folder.Folder());
        std::vector<std::string> steps;
        SStartupHooks& hooks = app.GetStartupHooks();
        hooks.hasUnfinishedSurvey = [] { return true; };
        hooks.resumeSurvey = [&] { return steps.emplace_back("resume"), true; };
        hooks.deleteSurveyState = [&] { steps.emplace_back("delete"); };
        ASSERT_TRUE(app.InitInstance({}));
        messages.clear();
        app.ResumeUniformitySurvey();
        EXPECT_TRUE(messages.empty()) << "not at start-up without the start-up mode";
        answers = {IDYES};
        EXPECT_EQ(app.OfferSurveyResume(), c.offered);
        EXPECT_EQ(messages.size(), c.offered ? 1u : 0u);
        EXPECT_EQ(steps, c.offered ? (std::vector<std::string>{"resume", "delete"}) : std::vector<std::string>{});
        answers.clear();
        app.ExitInstance();
    }
}

// The profile-adjusted temperature commands are in the menu only with their
// setting on ("GENERAL"); the menu never offered them.
TEST_F(StartupTest, TheProfileAdjustedTemperatureCommandFollowsItsSetting)
{
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        std::ofstream(folder.Path("Vantrel.ini"))
            << "[MISC]\nStartupNumberFiles=0\n[GENERAL]\nProfileAdjustedTemperature=" << enabled << "\n";
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_NE(app.GetMainFrame(), nullptr);
        int top = 0, position = 0, sub = 0;
        EXPECT_EQ(FindMenuCommand(&app.GetMainFrame()->GetMainMenu(), ID_PROFILE_ADJUSTED_TEMPERATURE, &top, &position,
                                  &sub) != FALSE,
                  enabled);
        app.ExitInstance();
    }
}

// A furnace installation's menus and tool bar offer none of the reflow
// family's commands (its survey runs, the prediction, the wave-solder
// wizard); a reflow installation keeps them, and the furnace its own survey.
TEST_F(StartupTest, AFurnaceInstallationOffersNoReflowCommands)
{
    const std::vector<UINT> reflowOnly{ID_OPEN_REFLOW_RUN_FILES, ID_PREDICTION_WIZARD, ID_REFLOW_PREDICTION_WIZARD,
                                       ID_REFLOW_TARGET_PROFILE_WIZARD, ID_WAVE_SOLDER_WIZARD};
    for (const int family : {kProductFurnace, kProductReflow}) {
        SCOPED_TRACE(family);
        SetFamily(family);
        std::ofstream(folder.Path("Vantrel.ini")) << "[MISC]\nStartupNumberFiles=0\n";
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame* frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        const bool furnace = family == kProductFurnace;
        auto inMenu = [frame](UINT id) {
            int top = 0, position = 0, sub = 0;
            return FindMenuCommand(&frame->GetMainMenu(), id, &top, &position, &sub) != FALSE;
        };
        for (UINT id : reflowOnly)
            EXPECT_EQ(inMenu(id), !furnace) << id;
        const QList<QAction*> tops = frame->menuBar()->actions();
        EXPECT_EQ(std::any_of(tops.begin(), tops.end(),
                              [](const QAction* top) { return top->text() == QStringLiteral("&Prediction"); }),
                  !furnace);
        for (const SToolbarEntry& entry : frame->GetToolbarEntries())
            if (furnace) {
                EXPECT_TRUE(std::find(reflowOnly.begin(), reflowOnly.end(), entry.command) == reflowOnly.end())
                    << entry.command;
            }
        if (furnace) {
            EXPECT_TRUE(inMenu(ID_START_SURVEY));
            EXPECT_TRUE(inMenu(ID_OPEN_SURVEY_FILES));
        }
        app.ExitInstance();
    }
}

// What the options decide in parts below the windows reaches the program:
// the question before a reset changes a logger's noise rejection
// ("CheckLoggers60HzNoiseRejectionWhenResetting", in the program's message
// box, its answer the user's) and the graph's fast line series
// ("UseFastLineSeries", at load); a picture file the storage refuses is told
// in a message box.
TEST_F(StartupTest, OptionsQuestionsAndSwitchesReachTheWindows)
{
    for (const int ask : {1, 0}) {
        SCOPED_TRACE(ask);
        std::ofstream(folder.Path("Vantrel.ini"))
            << "[MISC]\nStartupNumberFiles=0\n[GENERAL]\nUseFastLineSeries=" << ask
            << "\nCheckLoggers60HzNoiseRejectionWhenResetting=" << ask
            << "\n[LOGGER]\nVek21-60HzRejection=0\nLastLoggersNoiseRejectionType=0\n";
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(CGProbeResult::IsFastLineSeries() != FALSE, ask == 1);
        messages.clear();
        answers = {IDNO};
        EXPECT_EQ(app.GetGlobalOptions()->CheckNoiseRejection(1, 16), ask ? IDNO : IDYES);
        EXPECT_EQ(messages.size(), ask ? 1u : 0u);
        answers.clear();
        // A picture the storage refuses is told.
        messages.clear();
        EXPECT_EQ(LoadBitmapFile(std::string(300, 'p').c_str(), nullptr, TRUE), nullptr);
        EXPECT_EQ(messages.size(), 1u);
        app.ExitInstance();
    }
}

// "CommsPriority" sets the priority of the logger's transport thread from
// the start; a value outside -2..2, or none, leaves the normal one.
TEST_F(StartupTest, TheCommsPriorityReachesTheLoggersTransport)
{
    const std::pair<const char*, int> cases[] = {{"2", 2}, {"-2", -2}, {"1", 1}, {"7", 0}, {nullptr, 0}};
    for (const auto& [stored, priority] : cases) {
        SCOPED_TRACE(stored != nullptr ? stored : "none");
        std::ofstream ini(folder.Path("Vantrel.ini"));
        ini << "[MISC]\nStartupNumberFiles=0\n";
        if (stored != nullptr)
            ini << "[COMMUNICATIONS]\nCommsPriority=" << stored << "\n";
        ini.close();
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        CCommsManager* manager = app.GetCommsManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetCommsPriority(), priority);
        ASSERT_NE(manager->GetLogger(), nullptr);
        EXPECT_EQ(manager->GetLogger()->GetTransportThreadPriority(), priority);
        app.ExitInstance();
    }
}

// "FileDebugOutput" sends the trace lines to the file it names; a file that
// cannot be written switches it off and tells the user once.
TEST_F(StartupTest, TheDebugTraceGoesToTheFileTheDebugOptionsName)
{
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable);
        const std::string trace = writable ? folder.Path("trace.txt") : folder.Path("no such folder/trace.txt");
        std::ofstream(folder.Path("Vantrel.ini"))
            << "[MISC]\nStartupNumberFiles=0\n[DEBUG]\nFileDebugOutput=1," << trace << "\n";
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        messages.clear();
        DebugTrace("traced %d\n", 42);
        DebugTrace("traced %d\n", 43);
        QApplication::processEvents();
        if (writable) {
            std::ifstream in(trace);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find("traced 42\r\ntraced 43\r\n"), std::string::npos) << text;
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], "Debug output to file could not be performed, so will be disabled.");
            EXPECT_FALSE(app.GetDebugOptions()->GetFileDebugOutput());
        }
        app.ExitInstance();
    }
}

// Commands the options add to the main menu: the radio location commands
// ("SetRax21Location"), the logger file system ("ShowViewLoggerFileSystemMenu")
// and the scanner import ("EnableScannerImport"); without them the menu
// does not offer them.
TEST_F(StartupTest, OptionalCommandsFollowTheirSettings)
{
    struct SCase {
        const char* section;
        const char* key;
        std::vector<UINT> commands;
    };
    const SCase cases[] = {
        {"GENERAL", "SetRax21Location", {ID_SET_LOGGER_TELEMETRY_LOCATION, ID_SET_RECEIVER_TELEMETRY_LOCATION}},
        {"LOGGER", "ShowViewLoggerFileSystemMenu", {ID_VIEW_LOGGER_FILE_SYSTEM}},
        {"GENERAL", "EnableScannerImport", {ID_IMPORT_SCANNER_FILE, ID_SHOW_SCANNER_IMPORT_WINDOW}},
    };
    for (const SCase& c : cases) {
        for (bool enabled : {true, false}) {
            SCOPED_TRACE(std::string(c.key) + (enabled ? " on" : " off"));
            std::ofstream(folder.Path("Vantrel.ini"))
                << "[MISC]\nStartupNumberFiles=0\n[" << c.section << "]\n" << c.key << "=" << enabled << "\n";
            FakeApp app(folder.Folder());
            ASSERT_TRUE(app.InitInstance({}));
            for (UINT command : c.commands) {
                int top = 0, position = 0, sub = 0;
                EXPECT_EQ(FindMenuCommand(&app.GetMainFrame()->GetMainMenu(), command, &top, &position, &sub) != FALSE,
                          enabled)
                    << command;
            }
            app.ExitInstance();
        }
    }
}

// The Bluetooth and OPC steps run where start-up and shutdown place them,
// only when the options enable them.
TEST_F(StartupTest, BluetoothAndOpcStepsFollowTheOptions)
{
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        std::ofstream(folder.Path("Vantrel.ini"))
            << "[MISC]\nStartupNumberFiles=0\n[GENERAL]\nEnableOPC=" << enabled
            << "\n[BluetoothDevicesSection]\nEnableBluetooth=" << enabled
            << "\n[COMMUNICATIONS]\nBluetoothManagerShutdown=1\n";
        FakeApp app(folder.Folder());
        std::vector<std::string> calls;
        SStartupHooks& hooks = app.GetStartupHooks();
        hooks.connectBluetooth = [&] { calls.emplace_back("connect"); };
        hooks.resetOpcTags = [&] { calls.emplace_back("opc tags"); };
        hooks.disconnectBluetooth = [&](bool shutDown) { calls.emplace_back(shutDown ? "shut down" : "disconnect"); };
        hooks.stopOpcServer = [&] { calls.emplace_back("stop opc"); };
        ASSERT_TRUE(app.InitInstance({}));
        const std::vector<std::string>& trace = app.GetTrace();
        const auto at = [&trace](const char* step) { return std::find(trace.begin(), trace.end(), step) - trace.begin(); };
        if (enabled) {
            EXPECT_LT(at("instance"), at("bluetooth"));
            EXPECT_LT(at("bluetooth"), at("frame"));
            EXPECT_LT(at("open"), at("opc"));
            EXPECT_LT(at("opc"), at("colour depth"));
            EXPECT_EQ(calls, (std::vector<std::string>{"connect", "opc tags"}));
        } else {
            EXPECT_TRUE(calls.empty());
        }
        calls.clear();
        app.ExitInstance();
        // At the end the Bluetooth server is asked to shut down, as the
        // option says, and the OPC server stops.
        EXPECT_EQ(calls, (std::vector<std::string>{"shut down", "stop opc"}));
    }
}

// The Bluetooth server the options name, reached the way the program
// reaches it: start-up starts the server program when none answers (settings
// written for Windows name the program folder's), telling it the port the
// options name, Communications Set-up's Bluetooth search lists the loggers
// it serves, and at the end the server the program started is asked to end;
// one it found running is asked only when the options say so.
TEST_F(StartupTest, TheBluetoothServerTheOptionsNameIsStartedSearchedAndEnded)
{
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        bool enabled;
        bool windowsFolder;  // the options' folder is the Windows default
        bool shutDownOption;
        bool alreadyRunning;  // another program started the server
        bool ends;
    } cases[] = {{"own folder, option on", true, false, true, false, true},
                 {"Windows folder, option off: the server started here ends", true, true, false, false, true},
                 {"found running, option off: left running", true, false, false, true, false},
                 {"found running, option on: asked to end", true, true, true, true, true},
                 {"Bluetooth off", false, false, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string serverFolder = c.windowsFolder ? folder.Folder() : folder.Path(std::string("bt ") + c.name);
        fs::create_directories(serverFolder);
        fs::remove(serverFolder + "/VtlBTServer");
        fs::create_symlink(KALVIX_BTSERVER_STUB, serverFolder + "/VtlBTServer");
        int port = 0;
        {
            loggersim::BluetoothServerSimulator probe;
            ASSERT_TRUE(probe.Start());
            port = probe.Port();
        }
        // The server's own setting names another port: the program's wins.
        std::ofstream(serverFolder + "/port") << 1;
        std::ofstream(folder.Path("Vantrel.ini"))
            << "[MISC]\nStartupNumberFiles=0\n[BluetoothDevicesSection]\nEnableBluetooth=" << c.enabled
            << "\n[COMMUNICATIONS]\nConnectionMethod=1\nBluetoothManagerShutdown=" << c.shutDownOption
            << "\nBluetoothManagerExe=VtlBtServer\nBluetoothManagerAddress=127.0.0.1\nBluetoothManagerPort=" << port
            << "\nBluetoothManagerPath=" << (c.windowsFolder ? "C:\\Vantrel\\VtlBTServer" : serverFolder) << "\n";
        std::shared_ptr<SBtServerLaunch> running;
        if (c.alreadyRunning) {
            ASSERT_TRUE(StartBluetoothServer(serverFolder, "VtlBTServer", port, &running));
            CBluetoothManager waiter;
            waiter.SetServerPort(port);
            bool answered = false;
            for (int waited = 0; !(answered = waiter.EnsureConnected(false)) && waited < 5000; waited += 20)
                QThread::msleep(20);
            ASSERT_TRUE(answered);
            waiter.Shutdown();
        }
        const std::shared_ptr<SBtServerLaunch> before = LastBluetoothServerLaunch();
        std::shared_ptr<SBtServerLaunch> launch;
        {
            FakeApp app(folder.Folder());
            app.bluetoothFromOptions = true;
            ASSERT_TRUE(app.InitInstance({}));
            ASSERT_EQ(CBluetoothManager::ApplicationManager(), app.GetBluetoothManager());
            launch = LastBluetoothServerLaunch();
            if (!c.enabled) {
                EXPECT_EQ(launch, before) << "no server is started";
                EXPECT_EQ(app.GetBluetoothManager()->GetClientState(), 0);
                app.ExitInstance();
                continue;
            }
            if (c.alreadyRunning) {
                EXPECT_EQ(launch, before) << "the running server is used";
                EXPECT_FALSE(app.GetBluetoothManager()->IsStartedServerRunning());
                launch = running;
            } else {
                ASSERT_NE(launch, before);
                ASSERT_TRUE(launch->started.load());
                EXPECT_TRUE(app.GetBluetoothManager()->IsStartedServerRunning());
            }
            EXPECT_NE(app.GetBluetoothManager()->GetClientState(), 0);
            EXPECT_EQ(app.GetBluetoothManager()->GetServerPort(), port);

            // A search takes a scan's time: one case searches.
            if (!c.windowsFolder && !c.alreadyRunning) {
                // Logger > Communications Set-up, Bluetooth, Search...: the
                // search runs until both loggers are listed, then is stopped.
                std::vector<std::string> addresses;
                CString status;
                kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
                    auto* setup = qobject_cast<CCommunicationsSetupDlg*>(&dialog);
                    if (setup == nullptr)
                        return static_cast<int>(QDialog::Rejected);
                    QTimer stop;
                    const auto started = std::chrono::steady_clock::now();
                    QObject::connect(&stop, &QTimer::timeout, [&] {
                        if (setup->GetShownDevices().size() >= 2 ||
                            std::chrono::steady_clock::now() - started > std::chrono::seconds(20))
                            setup->OnSearchBluetooth();
                    });
                    stop.start(50);
                    setup->OnSearchBluetooth();
                    for (const SBluetoothDevice& device : setup->GetShownDevices())
                        addresses.push_back(device.m_address);
                    status = setup->GetDlgItemText(IDC_COMMS_STATUS);
                    return static_cast<int>(QDialog::Rejected);
                });
                app.GetDocument()->OnCmdMsg(ID_COMMUNICATIONS_SETUP, nullptr);
                std::sort(addresses.begin(), addresses.end());
                EXPECT_EQ(addresses, (std::vector<std::string>{"00:11:22:33:44:55", "00:11:22:33:44:66"}));
                EXPECT_TRUE(messages.empty()) << messages.front() << " / " << static_cast<const char*>(status);
                // The search started no second server.
                EXPECT_EQ(LastBluetoothServerLaunch(), launch);
            }
            app.ExitInstance();
        }
        // The stub ends when it is asked to; one not asked is ended here.
        for (int waited = 0; c.ends && launch->launchStatus.load() != 3 && waited < 10000; waited += 20)
            QThread::msleep(20);
        EXPECT_EQ(launch->launchStatus.load() == 3, c.ends);
        if (launch->launchStatus.load() != 3)
            ::kill(launch->pid.load(), SIGTERM);
        for (int waited = 0; launch->launchStatus.load() != 3 && waited < 10000; waited += 20)
            QThread::msleep(20);
        EXPECT_EQ(launch->launchStatus.load(), 3);
    }
}

TEST_F(StartupTest, FailureExits)
{
    {
        FakeApp app(folder.Folder());
        app.packPresent = false;
        EXPECT_FALSE(app.InitInstance({}));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "The resource DLL could not be loaded.  Please reinstall the software.  If this "
                               "problem persists, contact Vantrel.");
        EXPECT_EQ(app.GetTrace(), std::vector<std::string>{"resources"});
    }
    messages.clear();
    {
        CScopedStringTable texts({{2592, "drive?"}, {367, "KalvixEN"}});
        FakeApp app(folder.Folder());
        app.drive = 'U';
        EXPECT_FALSE(app.InitInstance({}));
        EXPECT_EQ(messages, std::vector<std::string>{"drive?"});
        EXPECT_EQ(app.GetMainFrame(), nullptr);
    }
    messages.clear();
    {
        // A network installation without a template cannot make the user's file.
        CScopedStringTable texts({{2593, "copy?"}, {367, "KalvixEN"}});
        FakeApp app(folder.Folder());
        app.drive = 'N';
        EXPECT_FALSE(app.InitInstance({}));
        EXPECT_EQ(messages, std::vector<std::string>{"copy?"});
    }
}

TEST_F(StartupTest, NetworkInstallationCopiesTheTemplate)
{
    // The template names drive folders of the machine it was written on;
    // the user's copy gets them under the network installation.
    std::ofstream(folder.Path("NetVantrel.ini"))
        << "[MISC]\nStartupNumberFiles=0\n[DIRECTORIES]\nVekfileDir=C:\\Data\\Runs\nOvenDir=\\\\server\\ovens\n";
    FakeApp app(folder.Folder());
    app.drive = 'N';
    ASSERT_TRUE(app.InitInstance({}));
    const char* user = std::getenv("USER");
    std::string name = user && *user ? user : "USER";
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string settings = folder.Path("Users/" + name + ".ini");
    EXPECT_EQ(app.GetSettingsFile(), settings);
    ASSERT_TRUE(std::filesystem::exists(settings));
    CIniFile ini(settings);
    std::string runs, ovens;
    ASSERT_TRUE(ini.ReadString("DIRECTORIES", "VekfileDir", runs));
    EXPECT_EQ(runs, folder.Path("Data/Runs"));
    ASSERT_TRUE(ini.ReadString("DIRECTORIES", "OvenDir", ovens));
    EXPECT_EQ(ovens, "\\\\server\\ovens");
}

TEST_F(StartupTest, ColourDepth)
{
    struct Row
    {
        int family, bits;
        BOOL result;
        const char* message;
    };
    const Row rows[] = {
        {kProductOven, 7, FALSE, "1386"}, {kProductReflow, 12, TRUE, "1390"}, {kProductFood, 8, TRUE, "2682"},
        {kProductKiln, 15, TRUE, "2682"}, {kProductOven, 12, TRUE, nullptr}, {kProductReflow, 16, TRUE, nullptr},
    };
    for (const Row& row : rows) {
        CScopedStringTable texts({{1386, "1386"}, {1390, "1390"}, {2682, "2682"}, {367, "KalvixEN"}});
        SetFamily(row.family);
        messages.clear();
        FakeApp app(folder.Folder());
        app.bitsPerPixel = row.bits;
        EXPECT_EQ(app.InitInstance({}), row.result) << row.family << "/" << row.bits;
        // The steps after the check still ran: the window exists.
        EXPECT_NE(app.GetMainFrame(), nullptr);
        if (row.message == nullptr)
            EXPECT_TRUE(messages.empty()) << row.family << "/" << row.bits;
        else
            EXPECT_EQ(messages, std::vector<std::string>{row.message}) << row.family << "/" << row.bits;
        if (chdir(m_cwd.c_str()) != 0)
            FAIL();
    }
}

TEST_F(StartupTest, LanguageSwitches)
{
    // The grid library starts on the pack (and on every new pack): dialogs
    // find its window classes.
    auto classesRegistered = [] {
        return kalvix::gridkit::IsWindowClassRegistered("CGXGrid") &&
               kalvix::gridkit::IsWindowClassRegistered("CHexDumpGrid");
    };
    auto unregisterClasses = [] {
        CGXGrid::UnregisterClassA();
        CHexDumpGrid::UnregisterClassA();
    };
    unregisterClasses();
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_TRUE(classesRegistered());
    EXPECT_EQ(app.GetCurrentLanguage(), 2);
    unregisterClasses();
    app.SetLanguage(5);
    EXPECT_TRUE(classesRegistered());
    EXPECT_EQ(app.packsLoaded.back(), "Langpack_GE");
    EXPECT_EQ(app.GetCurrentLanguage(), 5);
    EXPECT_EQ(app.GetHelpFileName(), CString("KalvixDE.chm"));
    app.SetLanguage(2);
    EXPECT_EQ(app.packsLoaded.back(), "Langpack");
    // 99 only applies the font settings.
    const size_t loads = app.packsLoaded.size();
    app.SetLanguage(99);
    EXPECT_EQ(app.packsLoaded.size(), loads);
    // A pack that fails keeps the one in use.
    app.packPresent = false;
    app.SetLanguage(7);
    EXPECT_EQ(app.GetCurrentLanguage(), 2);
    EXPECT_EQ(messages.size(), 1u);
    app.ExitInstance();

    // Over a Japanese pack a Latin language keeps the pack's character set
    // and face for the program's own fonts; back on the pack they are reset.
    CScopedStringTable face({{33939, "MS UI Gothic"}, {33234, "128"}});
    FakeApp japanese(folder.Folder());
    japanese.installedTag = "KalvixJA";
    ASSERT_TRUE(japanese.InitInstance({}));
    EXPECT_EQ(japanese.GetLibraryLanguage(), 7);
    EXPECT_EQ(japanese.GetLibraryCharSet(), 128);
    japanese.SetLanguage(5);
    EXPECT_EQ(GetUICharSet(), 128);
    EXPECT_EQ(GetGridCharSetOverride(), 128);
    EXPECT_EQ(GetGridFaceNameOverride(), CString("MS UI Gothic"));
    EXPECT_TRUE(japanese.IsLatinLanguageOverAsianLibrary());
    japanese.SetLanguage(8);   // not a Latin language: left as they are
    EXPECT_EQ(GetGridCharSetOverride(), 128);
    japanese.SetLanguage(7);
    EXPECT_EQ(GetGridCharSetOverride(), 1);
    EXPECT_EQ(GetGridFaceNameOverride(), CString());
    japanese.ExitInstance();
    SetUICharSetOverride(1);
}

// A language switched: the texts the graph's elements keep (here the trend
// chart's target line label) come from the new pack.
TEST_F(StartupTest, TheGraphTakesTheTextsOfANewLanguage)
{
    CScopedStringTable texts({{707, "Target"}});
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    CGraphView* graph = app.GetMainFrame() != nullptr ? app.GetMainFrame()->GetGraphView() : nullptr;
    ASSERT_NE(graph, nullptr);
    auto* lines = dynamic_cast<CGColouredLine*>(graph->FindElement(graph->GetTrendChart(), "TrendColouredLines"));
    ASSERT_NE(lines, nullptr);
    std::string label;
    ASSERT_TRUE(lines->GetLabel(0, label));
    EXPECT_EQ(label, "Target");
    const CStringTable::Texts german{{707, "Zielwert"}};
    app.englishPack = &german;
    app.SetLanguage(5);
    ASSERT_TRUE(lines->GetLabel(0, label));
    EXPECT_EQ(label, "Zielwert");
    app.ExitInstance();
}

// A language switched: the analysis pane's tab strip is drawn in the face
// the new pack names for tabs, as the run tabs are.
TEST_F(StartupTest, TheAnalysisTabsTakeTheFaceOfANewLanguage)
{
    CScopedStringTable texts({{IDS_TAB_FONT_FACE, "Arial"}});
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    CKalvixView* view = app.GetMainFrame() != nullptr ? app.GetMainFrame()->GetKalvixView() : nullptr;
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetAnalysisView(), nullptr);
    const CVantrelTabControl* tabs = view->GetAnalysisView()->GetTabStrip();
    ASSERT_NE(tabs, nullptr);
    const auto face = [tabs] {
        LOGFONT font{};
        return tabs->GetTabFont() != nullptr && tabs->GetTabFont()->GetLogFont(&font) ? CString(font.lfFaceName)
                                                                                         : CString();
    };
    EXPECT_EQ(face(), CString("Arial"));
    const CStringTable::Texts german{{IDS_TAB_FONT_FACE, "Tahoma"}};
    app.englishPack = &german;
    app.SetLanguage(5);
    EXPECT_EQ(face(), CString("Tahoma"));
    app.ExitInstance();
}

// A language switched: the furnace survey reports' template of items starts
// again from the new pack's labels (the old language's items do not stay).
TEST_F(StartupTest, TheFurnaceSurveyDetailsTakeTheLabelsOfANewLanguage)
{
    CScopedStringTable texts({{2389, "Furnace"}});
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    CFurnaceSurveyDetails* details = app.GetGlobalOptions()->GetPrintOptions().GetFurnaceSurveyDetails();
    ASSERT_NE(details, nullptr);
    ASSERT_FALSE(details->Items().empty());
    EXPECT_EQ(details->Items().front().label, CString("Furnace"));
    const int fixedItems = details->GetItemCount();
    details->AddUserItem("Customer", "Acme");
    const CStringTable::Texts german{{2389, "Ofen"}};
    app.englishPack = &german;
    app.SetLanguage(5);
    // The options' record itself, not a second one.
    EXPECT_EQ(app.GetGlobalOptions()->GetPrintOptions().GetFurnaceSurveyDetails(), details);
    EXPECT_EQ(details->Items().front().label, CString("Ofen"));
    EXPECT_EQ(details->GetItemCount(), fixedItems);
    EXPECT_EQ(details->GetUserItemCount(), 0);
    // A language whose pack is missing changes nothing.
    details->AddUserItem("Customer", "Acme");
    app.packPresent = false;
    app.SetLanguage(7);
    EXPECT_EQ(details->GetUserItemCount(), 1);
    app.ExitInstance();
}

// The raw telemetry window's Close goes through the document: the window
// hides and the session's frames stop.
TEST_F(StartupTest, ClosingTheRawTelemetryWindowStopsItsFrames)
{
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    CKalvixDoc* document = app.GetDocument();
    CCommsManager* manager = app.GetCommsManager();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(manager, nullptr);
    document->ShowRawTelemetryWindow(1);
    CRawTelemetryDataDlg* window = GetRawTelemetryWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(manager->IsRawTelemetryEnabled());
    window->OnCancel();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(manager->IsRawTelemetryEnabled());
    app.ExitInstance();
}

// The dialogs' grids take the grid font the options hold for the language.
TEST_F(StartupTest, DialogGridsTakeTheOptionsGridFont)
{
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    CGlobalOptions* options = app.GetGlobalOptions();
    ASSERT_NE(options, nullptr);
    QWidget dialog;
    auto* grid = new QWidget(&dialog);
    options->SetGridFontFlag(0);
    EXPECT_EQ(ApplyOptionsGridFont(grid, -1, FALSE), 0);
    options->SetGridFontFlag(1);
    options->SetGridFontHeight(-17);
    EXPECT_EQ(ApplyOptionsGridFont(grid, -1, FALSE), 1);
    EXPECT_EQ(grid->font().pixelSize(), 17);
    app.ExitInstance();
}

// A Latin language on a Japanese system cannot show the degree sign: the
// formatter writes "deg" for it and shows no degree symbol; on another
// system the sign comes back.
TEST_F(StartupTest, TheLanguageDecidesWhetherTheDegreeSignIsShown)
{
    CScopedStringTable texts({{33156, "\xB0"}, {33178, "deg"}});
    FakeApp app(folder.Folder());
    app.systemLanguage = "JPN";
    ASSERT_TRUE(app.InitInstance({}));
    app.SetLanguage(5);
    CUnitsFormatter* formatter = app.GetUnitsFormatter();
    ASSERT_NE(formatter, nullptr);
    EXPECT_FALSE(formatter->GetLanguageShowsDegreeSign());
    EXPECT_EQ(formatter->GetDegreeSignText(), "deg");
    EXPECT_FALSE(formatter->GetShowDegreeSymbol());
    app.systemLanguage = "ENU";
    app.SetLanguage(2);
    EXPECT_TRUE(formatter->GetLanguageShowsDegreeSign());
    EXPECT_EQ(formatter->GetDegreeSignText(), "\xB0");
    app.ExitInstance();
}

// The user's regional settings, read once at start-up, shape every number,
// date and grid the program shows; the options file keeps its own form.
TEST_F(StartupTest, TheUsersRegionalSettingsShapeNumbersAndDatesButNotTheOptionsFile)
{
    {
        FakeApp app(folder.Folder());
        app.locale = CLocaleSettings::Germany();
        app.keepOptions = true;
        ASSERT_TRUE(app.InitInstance({}));
        const CUnitsFormatter* formatter = app.GetUnitsFormatter();
        ASSERT_NE(formatter, nullptr);
        EXPECT_EQ(formatter->FormatDouble(1234567.891, kNumPrecision | kNumGroup, 2), "1.234.567,89");
        EXPECT_DOUBLE_EQ(formatter->StringToDouble("12,5", kNumDecimal, nullptr), 12.5);
        EXPECT_EQ(formatter->FormatDateFields(24, 12, 2026), "24.12.2026");
        EXPECT_EQ(formatter->GetListSeparator(), ';');
        // Formatters made later, on their own, and the grids follow too.
        EXPECT_EQ(CUnitsFormatter().FormatDouble(0.5, kNumPrecision, 1), "0,5");
        CGXGrid grid;
        EXPECT_EQ(grid.GetInternational()->GetDecimalSeparator(), ',');
        app.ExitInstance();
    }
    std::ifstream in(folder.Path("Vantrel.ini"));
    const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t key = ini.find("OverrideLinespeed=");
    ASSERT_NE(key, std::string::npos);
    EXPECT_EQ(ini.substr(key, ini.find('\r', key) - key), "OverrideLinespeed=1.000000");

    // Without regional settings of the user's the program keeps its own.
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(app.GetUnitsFormatter()->FormatDouble(1234.5, kNumPrecision | kNumGroup, 1), "1,234.5");
    app.ExitInstance();
}

TEST_F(StartupTest, TheSampleOnTheCommandLineOpensInTheWindow)
{
    const std::string run = WriteRunFile(folder.Path("Oven Profile.vek"), 6, 120);
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({CString(run.c_str())}));
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    frame->resize(900, 700);
    frame->show();
    QApplication::processEvents();

    CKalvixDoc* doc = app.GetDocument();
    ASSERT_EQ(doc->GetEntryCount(), 1);
    EXPECT_EQ(doc->GetCurrentIndex(), 0);
    EXPECT_EQ(doc->GetCurrentPath(), CString(run.c_str()));
    EXPECT_EQ(doc->GetVekfile()->GetProbeCount(), 6);
    EXPECT_EQ(frame->GetRunTabStrip()->GetTabText(0), CString(" Oven Profile "));
    EXPECT_EQ(app.GetGlobalOptions()->GetRecentFilePath(0), CString(run.c_str()));
    EXPECT_EQ(frame->GetKalvixView()->GetAnalysisView()->GetVekfile(), doc->GetVekfile());

    const QImage shot = frame->grab().toImage();
    EXPECT_FALSE(frame->menuBar()->actions().isEmpty());
    const QColor first = kalvix::ui::ToQColor(frame->GetGraphView()->GetProbeColour(0));
    const QPoint offset = frame->GetGraphView()->mapTo(frame, QPoint(0, 0));
    const QImage graph = shot.copy(QRect(offset, frame->GetGraphView()->size()));
    int matching = 0;
    for (int y = 0; y < graph.height(); ++y)
        for (int x = 0; x < graph.width(); ++x)
            if (graph.pixelColor(x, y).rgb() == first.rgb())
                ++matching;
    EXPECT_GT(matching, 50);
    frame->hide();
}

// A file named on the command line that is not there: the message says so
// once, under the name of the command that opens files, not under the
// program's name alone, and the program starts as a plain start does.
TEST_F(StartupTest, AMissingFileOnTheCommandLineIsToldUnderTheOpenCommandsName)
{
    CScopedStringTable texts({{24345, "%1 was not found."}});
    std::vector<std::pair<std::string, std::string>> shown;
    kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
        shown.emplace_back(std::string(request.caption), std::string(request.text));
        return IDOK;
    });
    const std::string missing = folder.Path("Gone.vek");
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({CString(missing.c_str())}));
    ASSERT_EQ(shown.size(), 1u) << "told once";
    EXPECT_NE(shown[0].second.find("Gone.vek was not found."), std::string::npos) << shown[0].second;
    const std::string command(CCommandRouter::Instance().CommandName(ID_OPEN_RUN_FILES));
    ASSERT_FALSE(command.empty());
    EXPECT_EQ(shown[0].first.rfind(command + " - ", 0), 0u) << shown[0].first;
    EXPECT_EQ(app.GetDocument()->GetEntryCount(), 0);
    app.ExitInstance();
}

// A run under "Ünïcode dir/Café Run.vek" (Windows-1252 in the program, UTF-8
// on disk) opens from the command line, from the recent-files list after a
// restart and by a path relative to the folder the user started in; a second
// start hands the running program the whole path.
TEST_F(StartupTest, ARunWithAccentsOpensFromEveryWayIn)
{
    const std::string subFolder = "\xDCn\xEF" "code dir";
    const std::string name = "Caf\xE9 Run.vek";
    const std::string programFolder = folder.Folder() + "/" + subFolder;
    const std::string run = programFolder + "/" + name;
    ASSERT_EQ(kalvix::afx::MakeFolder(programFolder.c_str()), 0);
    // A probe label and the operator with characters beyond ASCII.
    const CString label("Zo\xEB \x80 \xB5");
    std::unique_ptr<CVekfile> made = MakeRun(4, 40);
    made->SetProbeLabel(0, label);
    made->SetOperatorName("Zo\xEB");
    ASSERT_TRUE(WriteSampleRun(made.get(), run.c_str()));
    ASSERT_TRUE(std::filesystem::exists(folder.Path("\xC3\x9Cn\xC3\xAF" "code dir/Caf\xC3\xA9 Run.vek")));
    {
        FakeApp app(folder.Folder());
        app.keepOptions = true;
        ASSERT_TRUE(app.InitInstance({CString(run)}));
        CKalvixDoc* doc = app.GetDocument();
        ASSERT_EQ(doc->GetEntryCount(), 1);
        EXPECT_EQ(doc->GetCurrentPath(), CString(run));
        EXPECT_EQ(doc->GetVekfile()->GetProbeCount(), 4);
        EXPECT_EQ(doc->GetVekfile()->GetProbeLabel(0), label);
        EXPECT_EQ(doc->GetVekfile()->GetOperatorName(), CString("Zo\xEB"));
        EXPECT_EQ(app.GetMainFrame()->GetRunTabStrip()->GetTabText(0), CString(" Caf\xE9 Run "));
        EXPECT_EQ(app.GetGlobalOptions()->GetRecentFilePath(0), CString(run));
        app.ExitInstance();
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
    {
        // Restarted without a file: the recent list brings the run back.
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_EQ(app.GetDocument()->GetEntryCount(), 1);
        EXPECT_EQ(app.GetDocument()->GetCurrentPath(), CString(run));
        // File > Open, through the file chooser itself.
        const std::string systemFolder = folder.Path("\xC3\x9Cn\xC3\xAF" "code dir");
        std::filesystem::copy_file(systemFolder + "/Caf\xC3\xA9 Run.vek", systemFolder + "/Zo\xC3\xAB.vek");
        kalvix::ui::UseUtf8FileNames();
        kalvix::ui::CScopedModalLoopHandler chooser([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            files.setDirectory(QString::fromStdString(systemFolder));
            files.selectFile(QString::fromUtf8("Zo\xC3\xAB.vek"));
            // OK as the user presses it: the dialog checks the file it takes.
            static_cast<QDialog&>(files).accept();
            return files.result();
        });
        app.GetDocument()->OpenFilesFromDialog(0);
        ASSERT_EQ(app.GetDocument()->GetEntryCount(), 2);
        EXPECT_EQ(app.GetDocument()->GetVekfile()->GetProbeLabel(0), label);
        app.ExitInstance();
    }
    ASSERT_EQ(chdir((folder.Folder() + "/\xC3\x9Cn\xC3\xAF" "code dir").c_str()), 0);
    {
        // Relative to where the user started, not to the program's folder.
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({CString(name)}));
        ASSERT_EQ(app.GetDocument()->GetEntryCount(), 1);
        EXPECT_EQ(app.GetDocument()->GetCurrentPath(), CString(run));
        app.ExitInstance();
    }
    ASSERT_EQ(chdir(folder.Folder().c_str()), 0);
    {
        FakeApp second(folder.Folder());
        second.runningInstance = QStringLiteral("running");
        EXPECT_FALSE(second.InitInstance({CString(subFolder + "/" + name)}));
        EXPECT_EQ(second.handedOver, std::vector<CString>{CString(run)});
    }
    EXPECT_TRUE(messages.empty());
}

// A run named on the command line opens alone; one that cannot be opened is
// told, and the runs of the last session come back as for a plain start.
TEST_F(StartupTest, ACommandLineRunThatDoesNotOpenLeavesTheLastSessionsRuns)
{
    CScopedStringTable texts({{24345, "%1 was not found."}});
    const std::string kept = WriteRunFile(folder.Path("kept.vek"), 2, 20);
    const std::string other = WriteRunFile(folder.Path("other.vek"), 3, 20);
    {
        FakeApp app(folder.Folder());
        app.keepOptions = true;
        ASSERT_TRUE(app.InitInstance({CString(kept.c_str())}));
        ASSERT_EQ(app.GetDocument()->GetEntryCount(), 1);
        app.ExitInstance();
    }
    struct Case
    {
        const char* name;
        std::string argument;
        bool told;
        std::string shown;
    };
    const Case cases[] = {
        {"another run opens alone", other, false, other},
        {"a missing run", folder.Path("missing.vek"), true, kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({CString(c.argument.c_str())}));
        ASSERT_EQ(app.GetDocument()->GetEntryCount(), 1);
        EXPECT_EQ(app.GetDocument()->GetCurrentPath(), CString(c.shown.c_str()));
        EXPECT_EQ(!messages.empty(), c.told);
        app.ExitInstance();
    }
}

// Kalvix a.vek b.vek c.vek, as a file manager starts it with three runs
// chosen: every run opens, in order, the last one shown; one that cannot
// be opened is told and the others open. With the program running already
// every file goes over to it, in order; from the first it refuses, the
// rest open in this start.
TEST_F(StartupTest, EveryRunNamedOnTheCommandLineOpensOrGoesToTheRunningProgram)
{
    CScopedStringTable texts({{24345, "%1 was not found."}, {149, "Untitled"}, {24459, "~"}});
    std::vector<CString> runs;
    for (const char* name : {"a.vek", "b.vek", "c.vek"})
        runs.emplace_back(WriteRunFile(folder.Path(name), 2, 20).c_str());
    {
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance(runs));
        ASSERT_EQ(app.GetDocument()->GetEntryCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(app.GetDocument()->GetEntry(i)->GetPath(), runs[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(app.GetDocument()->GetCurrentPath(), runs.back());
        app.ExitInstance();
    }
    {
        messages.clear();
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({runs[0], CString(folder.Path("missing.vek").c_str()), runs[2]}));
        EXPECT_EQ(app.GetDocument()->GetEntryCount(), 2);
        EXPECT_EQ(messages.size(), 1u) << "the missing run is told";
        app.ExitInstance();
    }
    {
        FakeApp second(folder.Folder());
        second.runningInstance = QStringLiteral("running");
        EXPECT_FALSE(second.InitInstance(runs));
        EXPECT_EQ(second.handedOver, runs);
        second.ExitInstance();
    }
    {
        // The running program takes none: this start opens them all.
        FakeApp second(folder.Folder());
        second.runningInstance = QStringLiteral("running");
        second.handOverTaken = false;
        ASSERT_TRUE(second.InitInstance(runs));
        EXPECT_EQ(second.handedOver, std::vector<CString>{runs[0]});
        EXPECT_EQ(second.GetDocument()->GetEntryCount(), 3);
        second.ExitInstance();
    }
}

// Start-up registers the graph view's template (128) and the main view's
// (129) over the one document, and files from outside open through the
// application: a file held already only becomes current, nothing opens
// while a modeless editor works or during a live session without the option,
// and the Ambrel line closes its run before it opens another.
TEST_F(StartupTest, TemplatesAndFilesFromOutside)
{
    const std::string a = WriteRunFile(folder.Path("a.vek"), 2, 20);
    const std::string b = WriteRunFile(folder.Path("b.vek"), 2, 20);
    const std::string c = WriteRunFile(folder.Path("c.vek"), 2, 20);
    {
        FakeApp app(folder.Folder());
        EXPECT_EQ(app.GetFirstTemplate(), nullptr);
        EXPECT_FALSE(app.OpenDocumentFile(a.c_str()));   // no options yet
        ASSERT_TRUE(app.InitInstance({CString(a.c_str())}));
        CMainFrame* frame = app.GetMainFrame();
        CSDIDocTemplate* graph = app.GetFirstTemplate();
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->GetResourceId(), 128u);
        EXPECT_EQ(graph->GetView(), frame->GetGraphView());
        CSDIDocTemplate* main = app.FindTemplateByViewClass(&CKalvixView::staticMetaObject);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->GetResourceId(), 129u);
        EXPECT_EQ(app.FindTemplateOfView(frame->GetKalvixView()), main);
        EXPECT_EQ((std::vector<int>{graph->GetSplitterGroup(), graph->GetSplitterRow(), main->GetSplitterGroup(),
                                    main->GetSplitterRow(), main->GetSplitterColumn()}),
                  (std::vector<int>{0, 0, 0, 1, 0}));

        CKalvixDoc* doc = app.GetDocument();
        ASSERT_EQ(doc->GetEntryCount(), 1);
        EXPECT_TRUE(app.OpenDocumentFile(b.c_str()));
        EXPECT_TRUE(app.OpenDocumentFile(a.c_str()));
        EXPECT_EQ(doc->GetEntryCount(), 2);
        EXPECT_EQ(doc->GetCurrentPath(), CString(a.c_str()));
        doc->SetOvenStartToolOpen(true);
        EXPECT_FALSE(app.OpenDocumentFile(b.c_str()));
        EXPECT_EQ(doc->GetCurrentPath(), CString(a.c_str()));
        doc->SetOvenStartToolOpen(false);
        doc->SetRealTimeSession(true);
        app.GetGlobalOptions()->SetAllowMultipleFilesInRealTime(0);
        EXPECT_FALSE(app.OpenDocumentFile(c.c_str()));
        app.GetGlobalOptions()->SetAllowMultipleFilesInRealTime(1);
        EXPECT_TRUE(app.OpenDocumentFile(c.c_str()));
        EXPECT_EQ(doc->GetEntryCount(), 3);
        doc->SetRealTimeSession(false);
        app.ExitInstance();
    }
    SetFamily(kProductAmbrel);
    FakeApp ambrel(folder.Folder());
    ASSERT_TRUE(ambrel.InitInstance({CString(a.c_str())}));
    CKalvixDoc* doc = ambrel.GetDocument();
    ASSERT_EQ(doc->GetEntryCount(), 1);
    // Live: never a second file in the Ambrel line.
    doc->SetRealTimeSession(true);
    ambrel.GetGlobalOptions()->SetAllowMultipleFilesInRealTime(1);
    EXPECT_FALSE(ambrel.OpenDocumentFile(b.c_str()));
    doc->SetRealTimeSession(false);
    EXPECT_TRUE(ambrel.OpenDocumentFile(b.c_str()));
    EXPECT_EQ(doc->GetEntryCount(), 1);
    EXPECT_EQ(doc->GetCurrentPath(), CString(b.c_str()));
    // A changed run whose close the user cancels stays, and nothing opens.
    doc->UpdateEntryTitle(TRUE, 0);
    messages.clear();
    answers = {IDCANCEL};
    EXPECT_FALSE(ambrel.OpenDocumentFile(c.c_str()));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(doc->GetEntryCount(), 1);
    EXPECT_EQ(doc->GetCurrentPath(), CString(b.c_str()));
    ambrel.ExitInstance();
}

// "NewGridTheme" bands the grids with the options' colours; the analysis
// view starts at the remembered page when the options ask for it; "UseTuvelar"
// and "RenameV4FilesInfileDlg" reach their program-wide switches.
TEST_F(StartupTest, GridThemeAndTheRememberedAnalysisPage)
{
    for (const int on : {1, 0}) {
        SCOPED_TRACE(on);
        CGXGrid::SetupTheme(0, 0, 0);
        SetAssistantMessageBoxes(1 - on);
        SetV4IndexEnabled(1 - on);
        std::ofstream(folder.Path("Vantrel.ini"))
            << "[GENERAL]\nNewGridTheme=" << on << "\nRememberCurrentAnalysisPage=" << on
            << "\nCurrentAnalysisPageIndex=3\nUseTuvelar=" << on << "\nRenameV4FilesInfileDlg=" << on << "\n";
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(GetAssistantMessageBoxes(), on);
        EXPECT_EQ(IsV4IndexEnabled(), on != 0);
        EXPECT_EQ(CGXGrid::m_staticNewTheme.on, on);
        if (on) {
            EXPECT_EQ(CGXGrid::m_staticNewTheme.bandColour, app.GetGlobalOptions()->GetGridShadedColor());
            EXPECT_EQ(CGXGrid::m_staticNewTheme.lineColour, app.GetGlobalOptions()->GetGridLineColor());
        }
        EXPECT_EQ(app.GetMainFrame()->GetKalvixView()->GetAnalysisView()->GetSelectedRunPage(), on ? 3 : 0);
        app.ExitInstance();
    }
    CGXGrid::SetupTheme(0, 0, 0);
    SetAssistantMessageBoxes(1);
}

// The correction-factor dialogs' Help opens the topic of the product: the
// oven family has its own thermocouple and logger-file topics, the other
// families the dialogs' own.
TEST_F(StartupTest, CorrectionFactorHelpFollowsTheProductFamily)
{
    struct Case {
        int family;
        std::vector<std::string> topics;
    };
    const Case cases[] = {{kProductOven, {"tc-oven.htm", "lcf-oven.htm"}}, {kProductReflow, {"tc.htm", "lcf.htm"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        SetFamily(c.family);
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        std::ofstream(folder.Path("KalvixEN.ali")) << "HIDD_SELECT_CALIBRATION_OFFSET=tc.htm\n"
                                                      "HIDD_APPLY_THERMOCOUPLE_CORRECTION_FACTORS_OVEN=tc-oven.htm\n"
                                                      "HIDD_APPLY_LOGGER_CORRECTION_FACTOR_FILE=lcf.htm\n"
                                                      "HIDD_APPLY_LOGGER_CORRECTION_FACTOR_FILE_OVEN=lcf-oven.htm\n";
        app.GetGlobalOptions()->SetHelpDir(folder.Folder().c_str());
        app.CreateHelpUtility();
        std::vector<std::string> topics;
        const CHelpUtility::Viewer previous = CHelpUtility::SetViewer(
            [&topics](const CString&, const CString& topic) { topics.emplace_back(static_cast<const char*>(topic)); });
        const auto pressHelp = [](QWidget& dialog) {
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            if (buttons != nullptr && buttons->button(QDialogButtonBox::Help) != nullptr)
                buttons->button(QDialogButtonBox::Help)->click();
        };
        {
            CSelectCalibrationFileDlg thermocouple;
            thermocouple.EnsureInitialised();
            pressHelp(thermocouple);
            CSelectLoggerCorrectionFactorDlg loggerFile(nullptr);
            loggerFile.EnsureInitialised();
            pressHelp(loggerFile);
        }
        CHelpUtility::SetViewer(previous);
        EXPECT_EQ(topics, c.topics);
        app.ExitInstance();
    }
}

// Help goes to the topic of the dialog the user works in; a dialog without a
// topic, or no dialog, opens the help file at its start.
TEST_F(StartupTest, HelpFollowsTheActiveDialog)
{
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    std::ofstream(folder.Path("KalvixEN.ali")) << "HIDD_ABOUTBOX=about.htm\n";
    app.GetGlobalOptions()->SetHelpDir(folder.Folder().c_str());
    app.CreateHelpUtility();
    std::vector<std::string> topics;
    const CHelpUtility::Viewer previous = CHelpUtility::SetViewer(
        [&topics](const CString&, const CString& topic) { topics.emplace_back(static_cast<const char*>(topic)); });
    app.OnHelp();
    EXPECT_EQ(topics, std::vector<std::string>{""});
    struct Case
    {
        UINT dialog;
        std::vector<std::string> shown;
    };
    // Dialog 100 has a topic; 240 has a name but no alias; 0 has no id.
    const Case cases[] = {{100, {"about.htm"}}, {240, {"", ""}}, {0, {""}}};
    for (const Case& c : cases) {
        topics.clear();
        CDialog dialog(c.dialog, app.GetMainFrame());
        QTimer::singleShot(0, &dialog, [&] {
            app.OnHelp();
            dialog.reject();
        });
        dialog.exec();
        EXPECT_EQ(topics, c.shown) << c.dialog;
    }
    CHelpUtility::SetViewer(previous);
}

// A sheet with the auto-close flag cancels itself when its two minutes run
// out; the dialog font follows "ForceDialogFont" and string 1755.
TEST_F(StartupTest, PropertySheetsCloseThemselvesAndTakeTheDialogFont)
{
    CScopedStringTable height({{1755, "9"}});
    CVtlPropertySheet plain("Plain");
    EXPECT_EQ(plain.GetAutoCloseTimer(), nullptr);
    EXPECT_EQ(plain.m_nFontHeight, -9);
    EXPECT_EQ(plain.m_bUseDialogFont, 0);

    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({}));
    app.GetGlobalOptions()->SetForceDialogFont(1);
    CVtlPropertySheet sheet(IDS_SHEET_OK, app.GetMainFrame(), 0, TRUE);
    EXPECT_EQ(sheet.m_bUseDialogFont, 1);
    CTimer* timer = sheet.GetAutoCloseTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetInterval(), kVtlSheetAutoCloseMs);
    EXPECT_TRUE(timer->IsRunning());
    const UINT_PTR tick = timer->Start();
    QTimer::singleShot(0, &sheet, [&] { timer->OnTimer(tick); });
    EXPECT_EQ(sheet.exec(), IDCANCEL);
    EXPECT_FALSE(timer->IsRunning());
}

// Start-up gives the units formatter the display units of the options and
// selects the industry of the product family, whose texts stand in for the
// common ones until shutdown releases them.
TEST_F(StartupTest, UnitsAndIndustryFollowTheSettingsAndTheFamily)
{
    struct Case
    {
        int family;
        int industry;
        int substitute;   // what text 345 reads as
    };
    const Case cases[] = {{kProductOven, 0, 345},    {kProductReflow, 1, 345}, {kProductKiln, 2, 2260},
                          {kProductFurnace, 3, 2261}, {kProductFood, 4, 345},   {kProductAmbrel, 0, 345},
                          {kProductSolar, 5, 2261}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family);
        SetFamily(c.family);
        std::ofstream(folder.Path("Vantrel.ini"))
            << "[MISC]\nStartupNumberFiles=0\n[UNITS]\nTemperature=1\nSize=3\nTime=2\nSlopeTime=0\n"
               "LinespeedTime=1\nHumidity=1\nUseTimeOfDayFormat=1\n";
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        const CUnitsFormatter* units = app.GetUnitsFormatter();
        ASSERT_NE(units, nullptr);
        EXPECT_EQ(units->GetTemperatureUnit(), 1);
        EXPECT_EQ(units->GetLengthUnit(), 3);
        EXPECT_EQ(units->GetTimeUnit(), 2);
        EXPECT_EQ(units->GetSlopeTimeBase(), 0);
        EXPECT_EQ(units->GetLineSpeedTimeBase(), 1);
        // (Kiln installations keep no humidity unit of their own.)
        EXPECT_EQ(units->GetHumidityUnit(), app.GetGlobalOptions()->GetHumidityUnit());
        EXPECT_TRUE(units->IsTimeOfDayFormat());
        ASSERT_NE(GetIndustryCustomizer(), nullptr);
        EXPECT_EQ(GetIndustryCustomizer()->GetIndustry(), c.industry);
        EXPECT_EQ(GetIndustryResourceId(345, kIndustryResourceText), c.substitute);
        app.ExitInstance();
        EXPECT_EQ(GetIndustryCustomizer(), nullptr);
    }
}

// With the real OPC steps: the first reset finds no kit in the program
// folder and stops before the folder, the next makes it; a logger's
// property reaches OPC UA clients; exit ends the server, with a client
// connected, before the options are saved.
TEST_F(StartupTest, OpcServerStartsServesAndEndsWithTheProgram)
{
    const std::string run = WriteRunFile(folder.Path("live.vek"), 2, 20);
    std::ofstream(folder.Path("Vantrel.ini")) << "[MISC]\nStartupNumberFiles=0\n[GENERAL]\nEnableOPC=1\n";
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({CString(run.c_str())}));
    const std::vector<std::string>& trace = app.GetTrace();
    const auto at = [&trace](const char* step) { return std::find(trace.begin(), trace.end(), step) - trace.begin(); };
    EXPECT_LT(at("open"), at("opc"));
    EXPECT_LT(at("opc"), at("colour depth"));
    COPCServer* server = app.GetOPCServer();
    ASSERT_NE(server, nullptr);
    EXPECT_FALSE(server->IsKitLoaded());
    ASSERT_TRUE(server->IsOPCUARunning());
    CUaClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server->OPCUAPort())) << client.Error();
    const SUaNodeId folderId = SUaNodeId::Numeric(1, COPCServer::kFolderId);
    EXPECT_EQ(client.Browse({folderId}).at(0).status, kUaBadNodeIdUnknown);
    app.ResetOPCTags();
    EXPECT_EQ(client.Browse({folderId}).at(0).status, kUaGood);

    // The live run of transmitter 7 is logger #1234.
    CKalvixDoc* doc = app.GetDocument();
    doc->GetEntryRun(0)->SetLoggerName("#1234");
    doc->SetEntryTransmitter(0, 7);
    EXPECT_EQ(app.GetOPCLoggerNumber(7), 1234);
    EXPECT_EQ(app.GetOPCLoggerNumber(8), 0);
    const int16_t stopped = 1;
    app.UpdateOPCLoggerProperty(7, 2, &stopped);
    EXPECT_TRUE(app.IsOPCTransmitterKnown(7));
    const auto values = client.Read({{SUaNodeId::String(1, "Logger1234.Stopped")},
                                     {SUaNodeId::String(1, "Logger1234.SerialNumber")}});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].value, SUaVariant::Scalar(kUaBoolean, true));
    EXPECT_EQ(values[1].value, SUaVariant::Scalar(kUaString, std::string("1234")));
    EXPECT_EQ(app.GetOPCTagName("Logger1234", 0), CString("Logger1234.TransmitterID"));

    // A telemetry packet reaches the logger's element items only in
    // real-time mode; its third reading has no recorded probe.
    CPacketData packet;
    for (double reading : {12.5, 13.0, 99.0})
        packet.AddReading(reading);
    const auto reading0 = SUaNodeId::String(1, "Logger1234.Reading[0]");
    doc->PublishTelemetryToOPC(7, packet);
    EXPECT_EQ(client.Read({{reading0}}).at(0).status, kUaBadNodeIdUnknown);
    doc->SetRealTimeSession(true);
    doc->PublishTelemetryToOPC(7, packet);
    doc->SetRealTimeSession(false);
    const auto elements = client.Read({{reading0},
                                       {SUaNodeId::String(1, "Logger1234.Reading[1]")},
                                       {SUaNodeId::String(1, "Logger1234.Reading[2]")},
                                       {SUaNodeId::String(1, "Logger1234.ProbeNumber[1]")}});
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0].value, SUaVariant::Scalar(kUaFloat, 12.5));
    EXPECT_EQ(elements[1].value, SUaVariant::Scalar(kUaFloat, 13.0));
    EXPECT_EQ(elements[2].status, kUaBadNodeIdUnknown);
    EXPECT_EQ(elements[3].value, SUaVariant::Scalar(kUaInt32, int32_t(doc->GetEntryRun(0)->GetProbeNumber(1))));
    // No OPC DA client: the close check asks nothing.
    EXPECT_EQ(app.CanCloseOPCServer(), 1);
    EXPECT_TRUE(messages.empty());

    const auto before = std::chrono::steady_clock::now();
    app.ExitInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(COPCServer::kStopWaitMs));
    EXPECT_EQ(app.GetOPCServer(), nullptr);
    EXPECT_LT(at("opc"), at("options saved"));
}

// A live session as the user starts it (Start Monitoring on a radio
// receiver): the session prepares the OPC server, and the logger it hears
// gets its items, named after the number in its name ("Logger #4711"), with
// the values it reports (its battery pack by its type), a good status and a
// source time. A client subscribed to them hears each change; the stop
// leaves the logger marked stopped.
TEST_F(StartupTest, ALiveSessionsLoggerAppearsOnOpcUaWithItsValues)
{
    // The logger names itself, or is heard by its transmitter only (a radio
    // logger that sends no name is the transmitter's, as the live tools call it).
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named);
        std::ofstream(folder.Path("Vantrel.ini")) << "[MISC]\nStartupNumberFiles=0\n[GENERAL]\nEnableOPC=1\n"
                                                     "EnableBluetooth=0\nAllowMultipleFilesInRealTime=0\n";
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({}));
        COPCServer* server = app.GetOPCServer();
        ASSERT_NE(server, nullptr);
        ASSERT_TRUE(server->IsOPCUARunning());
        CUaClient client;
        ASSERT_TRUE(client.Connect("127.0.0.1", server->OPCUAPort())) << client.Error();
        const SUaNodeId folderId = SUaNodeId::Numeric(1, COPCServer::kFolderId);
        const std::string prefix = named ? "Logger4711." : "Logger11.";
        const auto item = [&prefix](const char* name) { return SUaNodeId::String(1, prefix + name); };
        CCommsManager& manager = *app.GetCommsManager();
        const auto status = [&manager](long sequence, int battery) {
            CTelemetryStatus s;
            s.SetTransmitter(11);
            s.SetSequenceId(sequence);
            s.SetBatteryLevel(battery);
            DispatchTelemetryStatus(manager, s);
        };
        std::vector<std::string> seen;
        CKalvixDoc* doc = app.GetDocument();
        doc->m_runLiveLoop = [&](CLogger* logger) {
            logger->ReportNewTransmitter(11);
            CLoggerAttributes attributes;
            attributes.SetIdentityString("4711", 0);
            attributes.SetLoggerType(23);
            attributes.SetFirmwareMajor(2);
            attributes.SetFirmwareMinor(5);
            if (named)
                logger->ReportAttributesAndTrigger(&attributes, nullptr);
            ReportLiveLoggerProfiles(*logger, 1, 1000);
            status(7, 80);
            DispatchLivePacket(manager, {21.5});

            // The items are in the folder, with their values.
            const auto browsed = client.Browse({folderId});
            EXPECT_EQ(browsed.at(0).status, kUaGood);
            for (const SUaReferenceDescription& r : browsed.at(0).references)
                seen.push_back(r.browseName.name);
            const auto values = client.Read({{item("SerialNumber")}, {item("SequenceID")}, {item("BatteryLevel")},
                                             {item("FirmwareVersion")}, {item("Stopped")}, {item("Reading[0]")},
                                             {item("BatteryType")}});
            EXPECT_EQ(values.size(), 7u);
            if (values.size() == 7) {
                EXPECT_EQ(values[0].value, SUaVariant::Scalar(kUaString, std::string(named ? "4711" : "11")));
                EXPECT_EQ(values[1].value, SUaVariant::Scalar(kUaInt32, int64_t{7}));
                EXPECT_EQ(values[2].value, SUaVariant::Scalar(kUaInt32, int64_t{80}));
                EXPECT_EQ(values[3].value, SUaVariant::Scalar(kUaString, std::string(named ? "2.5" : "")));
                EXPECT_EQ(values[4].value, SUaVariant::Scalar(kUaBoolean, false));
                EXPECT_EQ(values[5].value, SUaVariant::Scalar(kUaFloat, 21.5));
                // The pack a type-23 logger is made with; none while its type is unknown.
                EXPECT_EQ(values[6].value, SUaVariant::Scalar(kUaInt32, int64_t{named ? 15 : 0}));
                for (const SUaDataValue& v : values) {
                    EXPECT_EQ(v.status, kUaGood);
                    EXPECT_TRUE(v.hasSourceTimestamp);
                }
            }

            // Subscribed: the first values, then the changes of the next status.
            const SUaSubscriptionAnswer s =
                UaRequests::ReadSubscription(client.Call(UaRequests::CreateSubscription(client.Token(), 50, 600, 10)));
            SUaMonitoredItemRequest sequence, battery;
            sequence.item.nodeId = item("SequenceID");
            sequence.parameters.clientHandle = 1;
            battery.item.nodeId = item("BatteryLevel");
            battery.parameters.clientHandle = 2;
            EXPECT_EQ(UaRequests::ReadMonitoredItems(
                          client.Call(UaRequests::CreateMonitoredItems(client.Token(), s.subscriptionId, {sequence, battery})))
                          .size(),
                      2u);
            const auto publish = [&client] {
                return UaRequests::ReadPublish(client.Receive(client.Send(UaRequests::Publish(client.Token(), {}, 5000))));
            };
            EXPECT_EQ(publish().changes.size(), 2u);
            status(8, 70);
            const SUaPublishAnswer changed = publish();
            EXPECT_EQ(changed.changes.size(), 2u);
            if (changed.changes.size() == 2) {
                EXPECT_EQ(changed.changes[0].value.value, SUaVariant::Scalar(kUaInt32, int64_t{8}));
                EXPECT_EQ(changed.changes[1].value.value, SUaVariant::Scalar(kUaInt32, int64_t{70}));
                EXPECT_EQ(changed.changes[0].value.status, kUaGood);
            }
            doc->OnCmdMsg(ID_STOP_MONITORING, nullptr);
            return 1;
        };
        answers = {IDNO, IDNO, IDNO};
        doc->OnCmdMsg(ID_START_MONITORING, nullptr);
        doc->m_runLiveLoop = nullptr;
        for (const char* name : {"TransmitterID", "SerialNumber", "SequenceID", "Stopped", "Reading[0]"})
            EXPECT_NE(std::find(seen.begin(), seen.end(), prefix + name), seen.end()) << name;
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                                [](const std::string& n) { return n.find('[') == std::string::npos; }),
                  14);
        const auto stopped = client.Read({{item("Stopped")}});
        ASSERT_EQ(stopped.size(), 1u);
        EXPECT_EQ(stopped[0].value, SUaVariant::Scalar(kUaBoolean, true));
        app.ExitInstance();
    }
}

// A port that another program holds: the program says so once, naming the
// address and where to choose another, and its log names it each time.
TEST_F(StartupTest, AnOpcUaPortInUseIsToldOnce)
{
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(holder, 1), 0);
    ::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string taken = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    std::ofstream(folder.Path("Vantrel.ini")) << "[MISC]\nStartupNumberFiles=0\n[GENERAL]\nEnableOPC=1\n";
    FakeApp app(folder.Folder());
    app.listenAddress = taken;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_NE(app.GetOPCServer(), nullptr);
    EXPECT_FALSE(app.GetOPCServer()->IsOPCUARunning());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("listen on " + taken), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("Address already in use"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("\"OPC UA server address\""), std::string::npos) << messages[0];
    // Started again (the option switched off and on): the log, no message.
    app.StopOPCServer();
    app.ResetOPCTags();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages.size(), 1u);
    std::size_t lines = 0;
    for (std::size_t at = log.find("OPC UA server did not start"); at != std::string::npos;
         at = log.find("OPC UA server did not start", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u);
    EXPECT_NE(log.find(taken), std::string::npos);
    app.ExitInstance();
    ::close(holder);
}

// OPC DA clients connected: the close check first asks them to disconnect,
// then the user (1864 and 2002 joined by a blank); No keeps the program
// open.
TEST_F(StartupTest, OpcCloseCheckAsksWhileClientsAreConnected)
{
    CScopedStringTable texts({{1864, "Clients are connected."}, {2002, "Close anyway?"}, {367, "KalvixEN"}});
    ::setenv("KALVIX_OPC_REGISTRATION_FILE", folder.Path("registration").c_str(), 1);
    std::ofstream(folder.Path("Vantrel.ini")) << "[MISC]\nStartupNumberFiles=0\n[GENERAL]\nEnableOPC=1\n";
    FakeApp app(folder.Folder());
    app.opcKit = std::string(KALVIX_OPC_KITS) + "/clients/WtOPCSvr.so";
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_NE(app.GetOPCServer(), nullptr);
    ASSERT_TRUE(app.GetOPCServer()->IsKitLoaded());
    // Held open here, so that it outlives the server's own hold.
    void* kit = ::dlopen(app.opcKit.c_str(), RTLD_NOW);
    ASSERT_NE(kit, nullptr);
    const auto disconnects = reinterpret_cast<int (*)()>(::dlsym(kit, "StandInDisconnectRequests"));
    ASSERT_NE(disconnects, nullptr);
    messages.clear();
    answers = {IDNO};
    EXPECT_FALSE(app.GetDocument()->CanCloseFrame());
    EXPECT_EQ(messages, std::vector<std::string>{"Clients are connected. Close anyway?"});
    EXPECT_EQ(disconnects(), 1) << "asked before the question";
    answers = {IDYES};
    EXPECT_EQ(app.CanCloseOPCServer(), 1);
    EXPECT_EQ(disconnects(), 2);
    app.ExitInstance();
    EXPECT_EQ(disconnects(), 3) << "and at the end";
    ::dlclose(kit);
    ::unsetenv("KALVIX_OPC_REGISTRATION_FILE");
}

// A right click on the chart of an opened run shows the family's context
// menu, and the command chosen in it reaches the document.
// View > Probe Toolbar and View > Logger Toolbar show their bars
// when hidden and hide them when shown; the probe bar's check mark follows
// it and the logger bar's choice is kept in the options.
TEST_F(StartupTest, TheToolbarCommandsShowAndHideTheirBars)
{
    const std::string a = WriteRunFile(folder.Path("bars.vek"), 2, 20);
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({CString(a.c_str())}));
    CMainFrame* frame = app.GetMainFrame();
    CKalvixDoc* doc = app.GetDocument();
    ASSERT_NE(frame->GetProbeToolbar(), nullptr);
    ASSERT_NE(frame->GetLoggerToolbar(), nullptr);
    const bool probeShown = frame->IsProbeToolBarVisible();
    doc->OnCmdMsg(ID_VIEW_PROBE_TOOLBAR, nullptr);
    EXPECT_NE(frame->IsProbeToolBarVisible(), probeShown);
    // Each floating bar is titled as the View menu names it.
    EXPECT_EQ(frame->GetProbeToolbar()->windowTitle(), QStringLiteral("Probe Toolbar"));
    // The bar holds a button per probe of the run shown.
    CProbeToolBar* bar = frame->GetProbeToolBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetRowCount(), 1);
    ASSERT_NE(bar->GetRowBank(0), nullptr);
    EXPECT_EQ(bar->GetRowBank(0)->GetButtonCount(), 2);
    EXPECT_NE(doc->GetCommandState().probeToolBarVisible, probeShown);
    if (!probeShown) {
        // Shown, it stands in the window beside the graph, never over it
        // (without a window manager nobody could move a floating bar away).
        frame->resize(900, 600);
        frame->show();
        QCoreApplication::processEvents();
        const QToolBar* probes = frame->GetProbeToolbar();
        const QWidget* graph = frame->GetGraphView();
        ASSERT_NE(graph, nullptr);
        EXPECT_FALSE(probes->isWindow());
        EXPECT_EQ(frame->toolBarArea(frame->GetProbeToolbar()), Qt::TopToolBarArea);
        const QRect bar(probes->mapTo(frame, QPoint(0, 0)), probes->size());
        const QRect view(graph->mapTo(frame, QPoint(0, 0)), graph->size());
        EXPECT_FALSE(view.isEmpty());
        EXPECT_FALSE(bar.intersects(view)) << "bar " << bar.x() << "," << bar.y() << " " << bar.width() << "x"
                                           << bar.height() << " over the graph " << view.x() << "," << view.y()
                                           << " " << view.width() << "x" << view.height();
        EXPECT_LE(bar.bottom(), view.top()) << "above the graph";
    }
    doc->OnCmdMsg(ID_VIEW_PROBE_TOOLBAR, nullptr);
    EXPECT_EQ(frame->IsProbeToolBarVisible(), probeShown);

    const bool loggerShown = !frame->GetLoggerToolbar()->isHidden();
    doc->OnCmdMsg(ID_VIEW_LOGGER_TOOLBAR, nullptr);
    EXPECT_NE(!frame->GetLoggerToolbar()->isHidden(), loggerShown);
    EXPECT_EQ(frame->GetLoggerToolbar()->windowTitle(), QStringLiteral("Logger Toolbar"));
    EXPECT_EQ(app.GetGlobalOptions()->GetShowLoggerToolBar(), loggerShown ? 0 : 1);
    app.ExitInstance();
}

// Edit > Edit Run Points... and File > Open Run as Overlay... stand in their
// menus and are enabled with a run open; the overlay is opened from a file
// onto the first run, the points editor opens on the current run.
TEST_F(StartupTest, EditRunPointsAndOpenRunAsOverlayAreReachedFromTheirMenus)
{
    const std::string a = WriteRunFile(folder.Path("points.vek"), 2, 20);
    const std::string b = WriteRunFile(folder.Path("other.vek"), 2, 20);
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({CString(a.c_str())}));
    ASSERT_TRUE(app.OpenDocumentFile(b.c_str()));
    CMainFrame* frame = app.GetMainFrame();
    CKalvixDoc* doc = app.GetDocument();
    ASSERT_EQ(doc->GetEntryCount(), 2);
    auto menuHolding = [frame](UINT id) -> QMenu* {
        QAction* action = CCommandRouter::Instance().Action(id);
        for (QAction* top : frame->menuBar()->actions())
            if (QMenu* menu = top->menu(); menu != nullptr && menu->actions().contains(action))
                return menu;
        return nullptr;
    };
    for (UINT id : {ID_EDIT_RUN_POINTS, ID_OPEN_RUN_AS_OVERLAY}) {
        QMenu* menu = menuHolding(id);
        ASSERT_NE(menu, nullptr) << id;
        CCommandRouter::Instance().UpdateMenu(menu);
        EXPECT_TRUE(CCommandRouter::Instance().Action(id)->isEnabled()) << id;
    }
    EXPECT_EQ(menuHolding(ID_EDIT_RUN_POINTS)->title(), QStringLiteral("&Edit"));

    int shown = 0;
    kalvix::ui::CScopedModalLoopHandler dialogs([&shown](QDialog& dialog) {
        ++shown;
        dialog.reject();
        return static_cast<int>(QDialog::Rejected);
    });
    CCommandRouter::Instance().Action(ID_EDIT_RUN_POINTS)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(shown, 1) << "the points editor opened";

    const std::string third = WriteRunFile(folder.Path("third.vek"), 2, 20);
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&third](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.push_back(third.c_str());
            return true;
        });
    // The overlay goes on the run of the current tab (the second).
    ASSERT_EQ(doc->GetCurrentIndex(), 1);
    CVekfile* current = doc->GetVekfile();
    ASSERT_NE(current, nullptr);
    const int overlays = current->GetOverlayCount();
    CCommandRouter::Instance().Action(ID_OPEN_RUN_AS_OVERLAY)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(current->GetOverlayCount(), overlays + 1);
    EXPECT_EQ(doc->GetCurrentIndex(), 1);
    EXPECT_EQ(doc->GetEntryCount(), 2);
    app.ExitInstance();
}

// Help > About and the printed report's footer show the one version of
// the program, with the decimal separator of the user's number format.
TEST_F(StartupTest, TheAboutBoxAndTheReportFooterShowOneVersion)
{
    const std::string a = WriteRunFile(folder.Path("version.vek"), 2, 20);
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({CString(a.c_str())}));
    ASSERT_NE(ProgramVersionText(nullptr), "x.xx") << "the program registers its version";
    CUnitsFormatter* units = app.GetUnitsFormatter();
    ASSERT_NE(units, nullptr);
    const char saved = units->GetDecimalSeparator();

    for (const char separator : {'.', ','}) {
        SCOPED_TRACE(separator);
        units->SetDecimalSeparator(separator);
        const std::string version = ProgramVersionText(units);
        ASSERT_NE(version.find(separator), std::string::npos) << version;

        QString shown;
        std::vector<CString> listed;
        kalvix::ui::CScopedModalLoopHandler dialogs([&shown, &listed](QDialog& dialog) {
            if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("Version1449")))
                shown = label->text();
            if (auto* list = dialog.findChild<CBulletPointList*>())
                for (int i = 0; list->GetItem(i); ++i)
                    listed.push_back(list->GetItem(i)->text);
            return static_cast<int>(QDialog::Rejected);
        });
        CCommandRouter::Instance().Action(ID_APP_ABOUT)->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(shown.contains(QString::fromStdString(" " + version))) << shown.toStdString();
        // The marks the program's own name holds are listed, each with its
        // description; a name without marks shows no list.
        std::vector<CString> expected;
        for (const auto& [name, description] : BuildAboutText(app.GetProductName(TRUE), "", "").trademarks) {
            expected.push_back(name);
            expected.push_back(description);
        }
        EXPECT_EQ(listed, expected) << app.GetProductName(TRUE).GetString();

        SPrintJob job;
        job.options = &app.GetGlobalOptions()->GetPrintOptions();
        job.globalOptions = app.GetGlobalOptions();
        job.units = units;
        job.run = app.GetDocument()->GetVekfile();
        const std::string pdf = folder.Path(separator == '.' ? "version.pdf" : "version-comma.pdf");
        ASSERT_GE(CPrintManager::PrintToPdf(job, pdf), 1);
        std::string text;
        if (FILE* pipe = popen(("pdftotext '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
            char buffer[4096];
            for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                text.append(buffer, n);
            if (WEXITSTATUS(pclose(pipe)) == 127)
                text.clear();
        }
        if (text.empty()) {
            ADD_FAILURE() << kalvix::testing::NoPdfText(pdf);
            continue;
        }
        const std::size_t footer = text.find("Kalvix ");
        ASSERT_NE(footer, std::string::npos) << text;
        EXPECT_NE(text.find(version, footer), std::string::npos) << text;
        EXPECT_EQ(text.find(KALVIX_VERSION_TEXT), std::string::npos) << "no second form of the version";
    }
    units->SetDecimalSeparator(saved);
    app.ExitInstance();
}

TEST_F(StartupTest, GraphContextMenuReachesTheDocument)
{
    const std::string a = WriteRunFile(folder.Path("menu.vek"), 2, 20);
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({CString(a.c_str())}));
    CGraphView* view = app.GetMainFrame()->GetGraphView();
    ASSERT_NE(view, nullptr);
    CVekfile* run = app.GetDocument()->GetVekfile();
    ASSERT_NE(run, nullptr);
    view->SetDisplayMode(0);
    run->SetZoomMode(2);
    std::vector<UINT> shown;
    {
        kalvix::ui::CScopedPopupMenuHandler handler([&shown](QMenu& menu, const QPoint&) -> QAction* {
            QAction* zoomFull = nullptr;
            std::function<void(QMenu&)> walk = [&](QMenu& m) {
                for (QAction* action : m.actions()) {
                    if (action->menu() != nullptr)
                        walk(*action->menu());
                    else if (!action->isSeparator())
                        shown.push_back(action->data().toUInt());
                    if (action->data().toUInt() == 32838 && action->isEnabled())
                        zoomFull = action;
                }
            };
            walk(menu);
            return zoomFull;
        });
        view->ShowContextMenu(view->GetProfileChart(), QPoint(10, 10));
    }
    for (UINT command : {32835u, 32836u, 32838u, 32839u, 32920u})
        EXPECT_NE(std::find(shown.begin(), shown.end(), command), shown.end()) << command;
    EXPECT_EQ(run->GetZoomMode(), 0) << "the chosen zoom reached the document";
    app.ExitInstance();
}

// While the probe alignment is being adjusted, the graph's menu keeps the
// other adjustments and the display switches away, and the table's
// view-data cursor stays off the chart; once the window closes both return.
TEST_F(StartupTest, AnAdjustmentInHandGreysTheOtherAdjustmentsOnTheGraphMenu)
{
    const std::string a = WriteRunFile(folder.Path("adjust.vek"), 2, 20);
    FakeApp app(folder.Folder());
    ASSERT_TRUE(app.InitInstance({CString(a.c_str())}));
    CGraphView* view = app.GetMainFrame()->GetGraphView();
    CKalvixDoc* document = app.GetDocument();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document->GetVekfile(), nullptr);
    view->SetDisplayMode(0);
    const auto enabled = [view] {
        std::map<UINT, bool> states;
        kalvix::ui::CScopedPopupMenuHandler handler([&states](QMenu& menu, const QPoint&) -> QAction* {
            std::function<void(QMenu&)> walk = [&](QMenu& m) {
                for (QAction* action : m.actions())
                    if (action->menu() != nullptr)
                        walk(*action->menu());
                    else if (!action->isSeparator())
                        states[action->data().toUInt()] = action->isEnabled();
            };
            walk(menu);
            return nullptr;
        });
        view->ShowContextMenu(view->GetProfileChart(), QPoint(10, 10));
        return states;
    };
    const UINT adjustments[] = {ID_ADJUST_OVEN_START_TOOL, ID_ADJUST_PROBE_ALIGNMENT, ID_GRAPH_TEMPERATURE,
                                ID_GRAPH_TABLE, ID_STARTUP_WIZARDS};
    const UINT viewDataVisible = RegisterWindowMessage("Analysis View: View Data Visible");

    ASSERT_TRUE(CCommandRouter::Instance().Execute(ID_ADJUST_PROBE_ALIGNMENT));
    ASSERT_TRUE(document->IsProbeAlignmentToolOpen());
    std::map<UINT, bool> states = enabled();
    for (UINT id : adjustments) {
        ASSERT_EQ(states.count(id), 1u) << id;
        EXPECT_FALSE(states[id]) << id;
    }
    EXPECT_TRUE(states[ID_GRAPH_OPTIONS]);
    SendMessage(view, viewDataVisible, 0, 1);
    EXPECT_FALSE(view->IsViewDataVisible());

    document->CloseEditTools();
    states = enabled();
    for (UINT id : {ID_ADJUST_OVEN_START_TOOL, ID_ADJUST_PROBE_ALIGNMENT, ID_GRAPH_TEMPERATURE, ID_STARTUP_WIZARDS})
        EXPECT_TRUE(states[id]) << id;
    SendMessage(view, viewDataVisible, 0, 1);
    EXPECT_TRUE(view->IsViewDataVisible());
    app.ExitInstance();
}

}  // namespace app_startup_test

namespace app_startup_test {

// The graph options and overlays as a new user meets them, through the
// menu commands: probe 1 red and 3 px wide in the graph options, drawn so
// and still so after a restart; a second run file laid over the run, both
// drawn, and the overlay still there after saving, closing and opening
// the run again.
TEST_F(StartupTest, GraphOptionsAndOverlaysLastThroughRestarts)
{
    const std::string run = WriteRunFile(folder.Path("Oven Profile.vek"), 6, 120);
    const std::string second = WriteRunFile(folder.Path("Second Run.vek"), 6, 120);
    const auto redTrace = [](CGraphView* view) {
        CGraph* chart = view->GetProfileChart();
        for (long i = 0; chart != nullptr && i < chart->GetSeriesCount(); ++i) {
            const CTSeries series = chart->GetSeries(i);
            if (series.GetActive() && series.GetColor() == RGB(255, 0, 0))
                return static_cast<int>(series.GetLinePen().GetWidth());
        }
        return 0;
    };
    // The program started on the run, its window shown; it saves its
    // options at the end.
    const auto StartShown = [&run](FakeApp& app) -> CMainFrame* {
        app.keepOptions = true;
        if (!app.InitInstance({CString(run.c_str())}))
            return nullptr;
        CMainFrame* frame = app.GetMainFrame();
        frame->resize(900, 700);
        frame->show();
        QApplication::processEvents();
        return frame;
    };
    COLORREF red = 0;
    {
        FakeApp app(folder.Folder());
        CMainFrame* frame = StartShown(app);
        ASSERT_NE(frame, nullptr);
        CProbeColors& colours = app.GetGlobalOptions()->GetGraphOptions().GetProbeColors();
        red = colours.GetPaletteColour(colours.FindNearestPaletteIndex(RGB(255, 0, 0)));
        ASSERT_EQ(red, RGB(255, 0, 0));
        kalvix::ui::CScopedModalLoopHandler sheetHandler([&](QDialog& shown) {
            auto& sheet = dynamic_cast<CPropertySheet&>(shown);
            auto* page = dynamic_cast<CGraphOptionsProfile*>(sheet.GetActivePage());
            EXPECT_NE(page, nullptr);
            if (page != nullptr) {
                page->GetProbeGrid()->SetColorCellColor(1, 1, red);
                page->GetProbeGrid()->SetCellValue(1, 3, "3");
            }
            sheet.PressButton(PSBTN_OK);
            return sheet.GetEndCode();
        });
        CCommandRouter::Instance().Action(ID_GRAPH_OPTIONS)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(redTrace(frame->GetGraphView()), 3);
        frame->hide();
        app.ExitInstance();
    }
    {
        FakeApp app(folder.Folder());
        CMainFrame* frame = StartShown(app);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(redTrace(frame->GetGraphView()), 3);

        CKalvixDoc* doc = app.GetDocument();
        const long tracesBefore = frame->GetGraphView()->GetProfileChart()->GetSeriesCount();
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                paths.push_back(second.c_str());
                return true;
            });
        kalvix::ui::CScopedModalLoopHandler sheetHandler([&](QDialog& shown) {
            auto& sheet = dynamic_cast<CPropertySheet&>(shown);
            auto* page = dynamic_cast<COverlayPageVekfiles*>(sheet.GetActivePage());
            EXPECT_NE(page, nullptr);
            if (page != nullptr)
                page->OnAdd();
            sheet.PressButton(PSBTN_OK);
            return sheet.GetEndCode();
        });
        CCommandRouter::Instance().Action(ID_OVERLAYS)->trigger();
        QApplication::processEvents();
        ASSERT_EQ(doc->GetVekfile()->GetOverlayCount(), 1);
        EXPECT_TRUE(doc->GetVekfile()->IsOverlayVisible(0));
        // Both runs' traces are on the chart.
        EXPECT_GE(frame->GetGraphView()->GetProfileChart()->GetSeriesCount(), tracesBefore + 6);
        CCommandRouter::Instance().Action(ID_FILE_SAVE)->trigger();
        QApplication::processEvents();
        frame->hide();
        app.ExitInstance();
    }
    {
        FakeApp app(folder.Folder());
        ASSERT_TRUE(app.InitInstance({CString(run.c_str())}));
        CKalvixDoc* doc = app.GetDocument();
        ASSERT_NE(doc->GetVekfile(), nullptr);
        ASSERT_EQ(doc->GetVekfile()->GetOverlayCount(), 1);
        EXPECT_NE(std::string(doc->GetVekfile()->GetOverlay(0)->GetFilename().GetString()).find("Second Run"),
                  std::string::npos);
        app.ExitInstance();
    }
}

// The print-settings command shows the pages of the installation: the
// sections and the run report's layout in the ordinary families, the
// brazing survey's layout without titles in the ZAV installation, the
// furnace survey's layout without view data in the surveying installation
// for a run without a survey; without a run the trend layout of the
// installation.
TEST_F(StartupTest, ThePrintSettingsSheetShowsThePagesOfTheInstallation)
{
    struct Case
    {
        const char* name;
        int family;
        int mode;
        std::vector<UINT> pages;
        bool title;
        bool viewData;
        UINT trendPage;
    };
    const Case cases[] = {
        {"oven", kProductOven, kStartupStandard, {CPrintOptionsSectionsDlg::kTemplate, 943}, true, true, 3109},
        {"brazing survey", kProductFurnace, kStartupZavSurvey, {469}, false, true, 468},
        {"furnace surveying", kProductFurnace, kStartupVeradaz, {3052}, true, false, 3109},
    };
    const std::string run = WriteRunFile(folder.Path("Profile.vek"), 2, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFamily(c.family, c.mode);
        std::ofstream(folder.Path("Vantrel.ini")) << "[MISC]\nStartupNumberFiles=0\n";
        FakeApp app(folder.Folder());
        app.GetStartupHooks().selectFurnaceSurveying = [] { return 5243; };
        ASSERT_TRUE(app.InitInstance({CString(run.c_str())}));
        ASSERT_NE(app.GetDocument()->GetVekfile(), nullptr);
        std::vector<UINT> shown;
        bool title = false;
        bool viewData = false;
        {
            kalvix::ui::CScopedModalLoopHandler sheets([&](QDialog& dialog) {
                if (auto* sheet = qobject_cast<CPrintOptionsPropertySheetDlg*>(&dialog))
                    for (int i = 0; i < sheet->GetPageCount(); ++i) {
                        CPropertyPage* page = sheet->GetPage(i);
                        shown.push_back(page->GetTemplateId());
                        if (qobject_cast<CPrintOptionsLayoutDlg*>(page)) {
                            title = page->GetDlgItem(CPrintOptionsLayoutDlg::kTitleEdit) != nullptr;
                            viewData = page->GetDlgItem(CPrintOptionsLayoutDlg::kViewDataEdit) != nullptr;
                        }
                    }
                return IDCANCEL;
            });
            ASSERT_TRUE(CCommandRouter::Instance().Execute(ID_PRINT_SETUP_SHEET));
        }
        EXPECT_EQ(shown, c.pages);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(viewData, c.viewData);
        // A trend analysis shown: the trend reports' layout page of the
        // installation alone.
        ASSERT_NE(app.GetDocument()->AddTrendAnalysis(), nullptr);
        shown.clear();
        {
            kalvix::ui::CScopedModalLoopHandler sheets([&](QDialog& dialog) {
                if (auto* sheet = qobject_cast<CPrintOptionsPropertySheetDlg*>(&dialog))
                    for (int i = 0; i < sheet->GetPageCount(); ++i)
                        shown.push_back(sheet->GetPage(i)->GetTemplateId());
                return IDCANCEL;
            });
            ASSERT_TRUE(CCommandRouter::Instance().Execute(ID_PRINT_SETUP_SHEET));
        }
        EXPECT_EQ(shown, std::vector<UINT>{c.trendPage});
        app.ExitInstance();
    }
}

} // namespace app_startup_test
