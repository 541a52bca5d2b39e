// The start-up screen's results and the profile-load chain.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/startup_screen_rules.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/logger/logger_information.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "kalvix/testing/scoped_string_loader.h"

#include <functional>
#include <memory>
#include <set>

namespace kalvix_doc_startup_test {

using kalvix::testing::ScopedStringLoader;

using namespace app_ui_fixture;

class StartupScreenDocTest : public DocumentFixture
{
protected:
    StartupScreenDocTest() { doc.SetProductTitle("Vantrel Zentrio"); }
    ScopedStringLoader strings;
};

TEST_F(StartupScreenDocTest, OkStoresOnlyTheCheckBox)
{
    options.SetShowWizardsOnStartup(1);
    int shownWith = -1;
    int wizards = 0;
    CScopedCommandRunner<SStartupDlgRequest> screen([&](SStartupDlgRequest& request) {
        shownWith = request.showOnStartup;
        request.showOnStartup = 0;
        return IDOK;
    });
    CScopedCommandRunner<SProcessLimitsWizardRequest> limits([&](SProcessLimitsWizardRequest&) {
        return ++wizards, IDOK;
    });
    EXPECT_EQ(doc.ShowStartupScreen(), 2);
    EXPECT_EQ(shownWith, 1);
    EXPECT_EQ(options.GetShowWizardsOnStartup(), 0);
    EXPECT_EQ(wizards, 0);
}

TEST_F(StartupScreenDocTest, ResultCodesRunTheirCommands)
{
    // 3007 and 4980 name the same command, as do 3008 and 4981.
    EXPECT_EQ(CKalvixDoc::StartupChoiceCommand(3007), ID_BASELINE_SURVEY_WIZARD);
    EXPECT_EQ(CKalvixDoc::StartupChoiceCommand(4980), ID_BASELINE_SURVEY_WIZARD);
    EXPECT_EQ(CKalvixDoc::StartupChoiceCommand(3008), CKalvixDoc::StartupChoiceCommand(4981));
    EXPECT_EQ(CKalvixDoc::StartupChoiceCommand(188), ID_NEW_PROCESS_LIMITS);
    EXPECT_EQ(CKalvixDoc::StartupChoiceCommand(2998), 0u);
    // The screen's result starts what it names: the process-limits wizard,
    // a new oven, nothing for a code the table lacks (Cancel too).
    int limits = 0, ovens = 0;
    CScopedCommandRunner<SProcessLimitsWizardRequest> limitsWizard([&](SProcessLimitsWizardRequest&) {
        return ++limits, IDOK;
    });
    CScopedCommandRunner<SOvenSetupWizardRequest> ovenWizard([&](SOvenSetupWizardRequest& request) {
        EXPECT_EQ(request.oven, nullptr);
        EXPECT_TRUE(request.path.IsEmpty());
        return ++ovens, IDOK;
    });
    int result = 188;
    CScopedCommandRunner<SStartupDlgRequest> screen([&](SStartupDlgRequest&) { return result; });
    for (int code : {188, 1979, 12345, IDCANCEL}) {
        result = code;
        EXPECT_EQ(doc.ShowStartupScreen(), 2);
    }
    EXPECT_EQ(limits, 1);
    EXPECT_EQ(ovens, 1);
    // The two offset buttons start their wizards without a correction to
    // begin from; a logger offset wizard's result is kept as its command
    // keeps it.
    std::vector<std::string> wizards;
    CScopedCommandRunner<SCalibrationOffsetWizardRequest> calibration([&](SCalibrationOffsetWizardRequest& request) {
        EXPECT_EQ(request.correction, nullptr);
        wizards.push_back("calibration");
        return IDCANCEL;
    });
    CScopedCommandRunner<SLoggerOffsetWizardRequest> loggerOffsets([&](SLoggerOffsetWizardRequest& request) {
        EXPECT_EQ(request.correction, nullptr);
        wizards.push_back("logger");
        return IDCANCEL;
    });
    for (int code : {3603, 3604, 4982}) {
        result = code;
        EXPECT_EQ(doc.ShowStartupScreen(), 2);
    }
    EXPECT_EQ(wizards, (std::vector<std::string>{"calibration", "logger", "calibration"}));
    // The prediction button of a reflow installation starts the prediction
    // wizard, as the prediction commands do.
    doc.SetProductFamily(kProductReflow);
    int predictions = 0;
    CScopedCommandRunner<SPredictionWizardRequest> prediction([&](SPredictionWizardRequest&) {
        return ++predictions, IDCANCEL;
    });
    result = 1924;
    EXPECT_EQ(doc.ShowStartupScreen(), 2);
    EXPECT_EQ(predictions, 1);
    // Without a product title there is no screen.
    doc.SetProductTitle("");
    EXPECT_EQ(doc.ShowStartupScreen(), -1);
}

// Every button any installation's start-up screen can show leads somewhere:
// a command the document handles or one of its own start-up routines. The
// new set-up button asks its chooser in the screen and ends on the chooser's
// oven, product or recipe.
TEST_F(StartupScreenDocTest, EveryButtonOfEveryInstallationsScreenHasSomethingToRun)
{
    const std::set<int> routines = {1368, 1922, 1924, 1979, 1980, 2998, 3001, 3602, 5401};
    const SStartupButtonConditions all{true, true, true, true, true, true, true, true};
    for (int mode = kScreenReflow; mode <= kScreenOther; ++mode) {
        for (const int button : StartupScreenButtons(static_cast<EStartupScreenMode>(mode), all)) {
            SCOPED_TRACE(testing::Message() << "screen " << mode << ", button " << button);
            const std::vector<int> results = button == 1918 ? std::vector<int>{1979, 1980, 1983} : std::vector<int>{button};
            for (const int result : results) {
                const UINT command = CKalvixDoc::StartupChoiceCommand(result);
                if (command != 0)
                    EXPECT_TRUE(doc.HasCommandHandler(command)) << "command " << command;
                else
                    EXPECT_EQ(routines.count(result), 1u) << "result " << result;
            }
        }
    }
}

// The start-up command shows nothing while the document is busy or while a
// report wizard it opened (the report template command) is still open; the
// screen comes again once that is over.
TEST_F(StartupScreenDocTest, ABusyDocumentOrAnOpenReportWizardShowsNoScreen)
{
    struct ReportWizard : IReportWizardWindow
    {
        bool IsFurnaceSurveyReport() const override { return false; }
        bool WasFinished() const override { return false; }
    };
    CScopedCommandRunner<SReportWindowRequest> reports([](SReportWindowRequest& request) {
        request.wizard = std::make_unique<ReportWizard>();
        return IDOK;
    });
    struct Case
    {
        const char* name;
        std::function<void()> hold, release;
    };
    const Case cases[] = {
        {"busy", [this] { doc.SetBusy(true); }, [this] { doc.SetBusy(false); }},
        {"report wizard open", [this] { doc.OnCmdMsg(ID_NEW_REPORT_TEMPLATE, nullptr); },
         [this] { doc.CloseReportWizard(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int shown = 0;
        CScopedCommandRunner<SStartupDlgRequest> screen([&](SStartupDlgRequest&) { return ++shown, IDCANCEL; });
        c.hold();
        doc.OnCmdMsg(ID_STARTUP_WIZARDS, nullptr);
        EXPECT_EQ(shown, 0);
        c.release();
        doc.OnCmdMsg(ID_STARTUP_WIZARDS, nullptr);
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(StartupScreenDocTest, ResetAndDownloadWizardGetsItsSubstitutionsInOrder)
{
    std::vector<std::pair<UINT, UINT>> substitutions;
    bool hadFile = true;
    CScopedCommandRunner<SResetAndDownloadWizardRequest> wizard([&](SResetAndDownloadWizardRequest& request) {
        substitutions = request.substitutions;
        hadFile = request.processFile != nullptr;
        EXPECT_EQ(request.titleId, 1715u);
        EXPECT_EQ(request.setting, 15);
        request.task = 4;
        return IDCANCEL;
    });
    CScopedCommandRunner<SStartupDlgRequest> screen([&](SStartupDlgRequest&) { return 5401; });
    doc.ShowStartupScreen();
    const std::vector<std::pair<UINT, UINT>> expected = {
        {172, 5391}, {248, 5391}, {288, 5390}, {1599, 5398}, {291, 5395},  {293, 5399},  {299, 5396},
        {2459, 5396}, {294, 5394}, {746, 5400}, {299, 5397}, {2459, 5397}, {296, 5392}, {187, 5393}};
    EXPECT_EQ(substitutions, expected);
    EXPECT_FALSE(hadFile);
    // With "SpecifyOvenProductAndRecipeWhenDownloading" the wizard gets a
    // process file to fill.
    options.SetSpecifyOvenProductAndRecipeWhenDownloading(1);
    doc.ShowStartupScreen();
    EXPECT_TRUE(hadFile);
}

TEST_F(StartupScreenDocTest, LoadProfileWizardStartsWithEmptyKeptState)
{
    CCustomizeableFeatures features;
    doc.SetCustomizeableFeatures(&features);
    doc.m_nSurveySelection = 3;
    doc.m_nSurveySelection2 = 2;
    doc.m_surveySelection = {1, 2};
    SLoadProfileWizardRequest seen;
    std::vector<int> listSeen{99};
    CScopedCommandRunner<SLoadProfileWizardRequest> wizard([&](SLoadProfileWizardRequest& request) {
        seen = request;
        listSeen = *request.downloadList;
        request.setting1 = 5;
        return IDCANCEL;
    });
    CScopedCommandRunner<SStartupDlgRequest> screen([&](SStartupDlgRequest&) { return 2998; });
    doc.ShowStartupScreen();
    EXPECT_EQ(seen.setting1, 0);
    EXPECT_EQ(seen.setting2, 0);
    EXPECT_TRUE(listSeen.empty());
    // A cancelled wizard ends the chain with both values reset.
    EXPECT_EQ(doc.m_nSurveySelection, 0);
    EXPECT_EQ(doc.m_nSurveySelection2, 0);
}

TEST_F(StartupScreenDocTest, DownloadPlusSettingsComeBackOnOkOnly)
{
    options.SetDownloadPlusPrefix("Line");
    for (int answer : {IDCANCEL, IDOK}) {
        CScopedCommandRunner<SDownloadPlusWizardRequest> wizard([&](SDownloadPlusWizardRequest& request) {
            EXPECT_EQ(request.prefix, CString("Line"));
            request.prefix = "Oven";
            request.processFileSelection = 2;
            return answer;
        });
        doc.EditDownloadPlusSettings();
        if (answer == IDCANCEL) {
            EXPECT_EQ(options.GetDownloadPlusPrefix(), CString("Line"));
        }
    }
    EXPECT_EQ(options.GetDownloadPlusPrefix(), CString("Oven"));
    EXPECT_EQ(options.GetProcessFileSelection(), 2);
}

// The wizard's New button: a process file of the installation's kind with
// an oven, edited in the process set-up wizard; its path when finished.
TEST_F(StartupScreenDocTest, DownloadPlusNewProcessFileGoesThroughTheProcessSetUpWizard)
{
    CString made;
    CScopedCommandRunner<SDownloadPlusWizardRequest> wizard([&](SDownloadPlusWizardRequest& request) {
        EXPECT_TRUE(static_cast<bool>(request.newProcessFile));
        if (request.newProcessFile) {
            EXPECT_EQ(request.newProcessFile(), CString()) << "cancelled";
            made = request.newProcessFile();
        }
        return IDCANCEL;
    });
    int answer = IDCANCEL;
    CScopedCommandRunner<SProcessSetupWizardRequest> setUp([&](SProcessSetupWizardRequest& request) {
        EXPECT_NE(request.file, nullptr);
        if (request.file != nullptr) {
            EXPECT_NE(request.file->GetOven(), nullptr);
            EXPECT_NE(request.file->GetRecipe(), nullptr);
            request.file->SetProcessName("/processes/Line 2.pro");
        }
        const int given = answer;
        answer = IDOK;
        return given;
    });
    doc.EditDownloadPlusSettings();
    EXPECT_EQ(made, CString("/processes/Line 2.pro"));
}

// Three profiles in a row with numbered names: runs whose pattern gave no
// name take string 273 with consecutive numbers, and the counter grows for
// every run.
TEST_F(StartupScreenDocTest, ProfileChainNamesNumberedRuns)
{
    CCustomizeableFeatures features;
    doc.SetCustomizeableFeatures(&features);
    doc.BuildAnalysisCatalogue();
    int profiles = 0;
    CScopedCommandRunner<SLoadProfileWizardRequest> wizard([&](SLoadProfileWizardRequest& request) {
        ++profiles;
        request.setting2 = 2;
        request.setting1 = profiles < 3 ? 1 : -1;
        std::unique_ptr<CVekfile> run = MakeRun(2, 50);
        doc.SetUpProcessFileDefaults(run.get());
        doc.AppendEntry("", run.release());
        frame.AddRunTab("x", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(doc.GetEntryCount() - 1);
        request.downloaded = 1;
        return IDOK;
    });
    int pages = 0;
    CScopedCommandRunner<SDownloadWizardPageRequest> page([&](SDownloadWizardPageRequest&) { return ++pages, IDOK; });
    doc.m_makeRunFileName = [&](const CVekfile*, const CString& baseName, bool& fellBack) {
        EXPECT_TRUE(baseName.IsEmpty());
        fellBack = profiles != 2;
        return CString("Pattern");
    };
    CStringTable::Instance().Set(273, "Run %d");
    doc.ResetSurveySelection();
    ASSERT_EQ(profiles, 3);
    EXPECT_EQ(pages, 3);
    ASSERT_EQ(doc.GetEntryCount(), 3);
    EXPECT_EQ(doc.GetVekfile(0, 0)->GetFilename(), CString("Run 1"));
    EXPECT_EQ(doc.GetVekfile(0, 1)->GetFilename(), CString("Pattern"));
    EXPECT_EQ(doc.GetVekfile(0, 2)->GetFilename(), CString("Run 3"));
    EXPECT_EQ(doc.m_nNextDownloadNumber, 4);
    EXPECT_EQ(doc.m_nSurveySelection, 0);
}

// The load-profile wizard ends asking whether to adjust where the oven
// starts: Yes opens the oven-start tool (which goes on with the download as
// it closes), No goes on with the download at once, and so does Yes on a
// run the tool cannot open on (no process file).
TEST_F(StartupScreenDocTest, TheAdjustOvenStartAnswerOpensTheToolOnlyOnYes)
{
    std::vector<std::string> asked;
    kalvix::ui::CScopedMessageBoxHandler boxes([&asked](const kalvix::ui::SMessageBoxRequest& request) {
        asked.emplace_back(request.text);
        return IDNO;
    });
    CCustomizeableFeatures features;
    doc.SetCustomizeableFeatures(&features);
    doc.BuildAnalysisCatalogue();
    class Tool : public IRunEditTool
    {
    public:
        bool IsChanged() const override { return false; }
        void Restore() override {}
        bool WasEntryModified() const override { return false; }
    };
    const struct
    {
        const char* name;
        int result;
        bool processFile;
        std::vector<int> toolModes;
        int downloadPages;
    } cases[] = {
        {"yes", IDOK, true, {1}, 0},
        {"no", 9999, true, {}, 1},
        {"yes without a process file", IDOK, false, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> modes;
        doc.m_ovenStartToolFactory = [&modes](int, int mode) -> std::unique_ptr<IRunEditTool> {
            modes.push_back(mode);
            return std::make_unique<Tool>();
        };
        CScopedCommandRunner<SLoadProfileWizardRequest> wizard([&](SLoadProfileWizardRequest& request) {
            request.setting1 = -1;
            std::unique_ptr<CVekfile> run = MakeRun(2, 50);
            doc.SetUpProcessFileDefaults(run.get());
            if (!c.processFile)
                run->SetProcessFile(nullptr);
            doc.AppendEntry("", run.release());
            frame.AddRunTab("x", "", TRUE, FALSE, -1);
            doc.SetCurrentEntry(doc.GetEntryCount() - 1);
            request.downloaded = 1;
            return c.result;
        });
        int pages = 0;
        CScopedCommandRunner<SDownloadWizardPageRequest> page([&](SDownloadWizardPageRequest&) {
            ++pages;
            return IDCANCEL;
        });
        doc.ResetSurveySelection();
        EXPECT_EQ(modes, c.toolModes);
        EXPECT_EQ(pages, c.downloadPages);
        doc.CloseEditTools();
        doc.CloseAllEntries();
    }
    doc.m_ovenStartToolFactory = nullptr;
    doc.SetCustomizeableFeatures(nullptr);
}

// A profile run recalculated in its analysis zoom (a run through an oven
// with zones inside) leaves the graph view's mark of it; a run whose oven
// has none, a solar run, a run of type 2 and a cancelled wizard do not.
TEST_F(StartupScreenDocTest, AProfileRunInItsAnalysisZoomMarksTheGraph)
{
    CCustomizeableFeatures features;
    doc.SetCustomizeableFeatures(&features);
    doc.BuildAnalysisCatalogue();
    const struct
    {
        const char* name;
        int family;
        int runType;
        bool zoneInside;
        int result;
        int marks;
    } cases[] = {
        {"run through the oven", kProductOven, 0, true, IDOK, 1},
        {"oven without zones inside", kProductOven, 0, false, IDOK, 0},
        {"solar run", kProductSolar, 0, true, IDOK, 0},
        {"run of type 2", kProductOven, 2, true, IDOK, 0},
        {"wizard cancelled", kProductOven, 0, true, IDCANCEL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.SetProductFamily(c.family);
        frame.zoomMarks = 0;
        CScopedCommandRunner<SLoadProfileWizardRequest> wizard([&](SLoadProfileWizardRequest& request) {
            request.setting1 = -1;
            std::unique_ptr<CVekfile> run = MakeRun(2, 50);
            run->SetRunType(c.runType);
            doc.SetUpProcessFileDefaults(run.get());
            EXPECT_NE(run->GetOven(), nullptr);
            if (c.zoneInside && run->GetOven() != nullptr) {
                CZone inner;
                inner.SetInsideOven(1);
                run->GetOven()->InsertZone(1, inner);
            }
            doc.AppendEntry("", run.release());
            frame.AddRunTab("x", "", TRUE, FALSE, -1);
            doc.SetCurrentEntry(doc.GetEntryCount() - 1);
            request.downloaded = 1;
            return c.result;
        });
        CScopedCommandRunner<SDownloadWizardPageRequest> page([](SDownloadWizardPageRequest&) { return IDCANCEL; });
        doc.ResetSurveySelection();
        EXPECT_EQ(frame.zoomMarks, c.marks);
    }
    doc.SetCustomizeableFeatures(nullptr);
}

// A run the load-profile wizard brings: a logger due for calibration is
// recorded in its audit trail (not on a furnace-survey run), and a rising
// level trigger moves the start back by the time the first probe crossed it.
TEST_F(StartupScreenDocTest, AProfileRunIsCheckedForCalibrationAndItsTriggerTime)
{
    CCustomizeableFeatures features{kProductFurnace};
    doc.SetCustomizeableFeatures(&features);
    doc.SetProductFamily(kProductFurnace);
    doc.BuildAnalysisCatalogue();
    CLoggerInformation record;
    record.SetLoggerName("4321");
    record.SetExpiryDate(static_cast<double>(COleDateTime(2020, 1, 1, 0, 0, 0)));
    options.GetLoggerInformation().Add(record);
    const COleDateTime start(2026, 3, 1, 12, 0, 0);
    const struct
    {
        const char* name;
        bool surveyRun;
        int triggerType;
        int secondsBack;
        int calibrationEvents;
    } cases[] = {
        // The first probe reads 20 + 2 per second: 60 is reached after 20 s.
        {"rising trigger", false, CTriggerQuantity::typeRising, 20, 1},
        {"furnace-survey run", true, CTriggerQuantity::typeRising, 20, 0},
        {"no level trigger", false, 3, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVekfile* added = nullptr;
        CScopedCommandRunner<SLoadProfileWizardRequest> wizard([&](SLoadProfileWizardRequest& request) {
            request.setting1 = -1;
            std::unique_ptr<CVekfile> run = MakeRun(2, 50);
            run->SetLoggerName("4321");
            run->SetStartDateTime(start);
            if (c.surveyRun)
                run->SetFurnaceSurveyRun(true, false);
            auto* parameters = new CResetParameters;
            CTriggerDefinitions definition;
            CTriggerQuantity quantity;
            quantity.SetTriggerType(c.triggerType);
            quantity.SetTriggerLevel(60.0);
            definition.AddTriggerQuantity(quantity);
            parameters->GetTriggerProfile()->AddTriggerDefinitions(definition);
            run->SetResetParameters(parameters);
            run->SetOwnsResetParameters(1);
            added = run.get();
            doc.SetUpProcessFileDefaults(added);
            doc.AppendEntry("", run.release());
            frame.AddRunTab("x", "", TRUE, FALSE, -1);
            doc.SetCurrentEntry(doc.GetEntryCount() - 1);
            request.downloaded = 1;
            return IDOK;
        });
        CScopedCommandRunner<SDownloadWizardPageRequest> page([](SDownloadWizardPageRequest&) { return IDCANCEL; });
        doc.ResetSurveySelection();
        ASSERT_NE(added, nullptr);
        EXPECT_NEAR((static_cast<double>(start) - static_cast<double>(added->GetStartDateTime())) * 86400.0,
                    c.secondsBack, 1e-3);
        int events = 0;
        if (const CAuditTrail* trail = added->GetAuditTrail())
            for (int i = 0; i < trail->GetCount(); ++i)
                events += trail->GetEntry(i)->GetEventCode() == 7 ? 1 : 0;
        EXPECT_EQ(events, c.calibrationEvents);
    }
    doc.SetCustomizeableFeatures(nullptr);
}

} // namespace kalvix_doc_startup_test
