// The guided procedures' commands: runs the survey wizards make become
// entries, the logger's event handlers step aside while they run.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/logger_information.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <filesystem>

namespace kalvix_doc_surveys_test {

using namespace app_ui_fixture;

class SurveyCommandsTest : public ::testing::Test
{
protected:
    SurveyCommandsTest()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.SetCustomizeableFeatures(&features);
        doc.BuildAnalysisCatalogue();
        doc.AddView(&view);
        doc.m_unregisterCommsEventHandlers = [this] { calls.push_back("off"); };
        doc.m_reregisterCommsEventHandlers = [this] { calls.push_back("on"); };
    }
    ~SurveyCommandsTest() override { doc.SetFrame(nullptr); }
    void Run(UINT id) { doc.OnCmdMsg(id, nullptr); }
    ScratchFolder folder;
    CGlobalOptions options{kProductFurnace};
    CCustomizeableFeatures features{kProductFurnace};
    FakeFrame frame;
    RecordingView view;
    CKalvixDoc doc;
    std::vector<std::string> calls;
};

TEST_F(SurveyCommandsTest, WizardRunsBecomeEntries)
{
    struct Case
    {
        const char* name;
        UINT command;
        int answer;
        bool added;
        bool modified;
    };
    const Case cases[] = {
        {"baseline finished", ID_BASELINE_SURVEY_WIZARD, IDOK, true, false},
        // The baseline survey's run comes over even when cancelled, unsaved.
        {"baseline cancelled", ID_BASELINE_SURVEY_WIZARD, IDCANCEL, true, true},
        {"operator finished", ID_SURVEY_OPERATOR_WIZARD, IDOK, true, false},
        {"operator cancelled", ID_SURVEY_OPERATOR_WIZARD, IDCANCEL, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        const int before = doc.GetEntryCount();
        CScopedCommandRunner<SSurveyWizardRequest> wizard([&](SSurveyWizardRequest& request) {
            calls.push_back("wizard");
            request.result = MakeRun(2, 40);
            request.result->SetFilename(folder.Path("survey.vek").c_str());
            return c.answer;
        });
        Run(c.command);
        EXPECT_EQ(calls, (std::vector<std::string>{"off", "wizard", "on"}));
        ASSERT_EQ(doc.GetEntryCount(), before + (c.added ? 1 : 0));
        if (c.added) {
            EXPECT_EQ(doc.GetEntry(doc.GetEntryCount() - 1)->IsModified(), c.modified);
            EXPECT_EQ(frame.tabs.back().name.Left(6), CString("survey"));
            EXPECT_EQ(doc.GetEntry(doc.GetEntryCount() - 1)->GetPath(), CString(folder.Path("survey.vek").c_str()));
        }
    }
}

// File > Save on an operator's run that was never saved (its name has no
// folder) in a reflow installation goes through the operator procedure,
// which names and saves it; a run saved before is saved in place, and other
// installations save as usual.
TEST(OperatorRunSaveTest, ANeverSavedReflowOperatorRunIsSavedThroughItsProcedure)
{
    struct Case
    {
        const char* what;
        int family;
        int runType;
        bool inFolder;
        int procedures;   // operator procedures run
        int dialogs;      // file dialogs shown
    };
    const Case cases[] = {
        {"reflow survey operator run, never saved", kProductReflow, 7, false, 1, 0},
        {"reflow operator run, never saved", kProductReflow, 5, false, 1, 0},
        {"reflow operator run saved before", kProductReflow, 7, true, 0, 0},
        {"oven operator run, never saved", kProductOven, 5, false, 0, 1},
        {"reflow ordinary run, never saved", kProductReflow, 0, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        CGlobalOptions options{c.family};
        options.SetIniFile(folder.Path("Vantrel.ini"));
        FakeFrame frame;
        CKalvixDoc doc;
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.SetProductFamily(c.family);
        SetVekfileSaveOptions(&options);
        std::unique_ptr<CVekfile> made = MakeRun(2, 40);
        made->SetRunType(c.runType);
        doc.SetUpProcessFileDefaults(made.get());
        const std::string saved = folder.Path("operator run.vek");
        made->SetFilename(c.inFolder ? saved.c_str() : "Untitled");
        CVekfile* run = made.get();
        doc.AppendEntry(c.inFolder ? saved.c_str() : "", made.release());
        frame.AddRunTab("Untitled", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(0);
        doc.UpdateEntryTitle(TRUE, 0);
        const std::string named = folder.Path("Oven 3 line 2.vek");
        std::vector<int> kinds;
        CScopedCommandRunner<SSurveyWizardRequest> procedure([&](SSurveyWizardRequest& request) {
            kinds.push_back(request.kind);
            EXPECT_EQ(request.rerun, run);
            // The procedure's last page saves the run under its own name.
            run->SetFilename(named.c_str());
            return IDOK;
        });
        int dialogs = 0;
        kalvix::ui::CScopedModalLoopHandler prompts([&dialogs](QDialog&) {
            ++dialogs;
            return static_cast<int>(QDialog::Rejected);
        });
        kalvix::ui::CScopedMessageBoxHandler boxes([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });
        doc.OnCmdMsg(ID_FILE_SAVE, nullptr);
        EXPECT_EQ(static_cast<int>(kinds.size()), c.procedures);
        EXPECT_EQ(dialogs, c.dialogs);
        if (c.procedures > 0) {
            EXPECT_EQ(kinds.front(), c.runType == 7 ? SSurveyWizardRequest::ReflowSurveyOperator
                                                    : SSurveyWizardRequest::Operator);
            EXPECT_EQ(doc.GetCurrentPath(), CString(named.c_str()));
            EXPECT_FALSE(doc.IsEntryModified(0));
        }
        if (c.inFolder) {
            EXPECT_TRUE(std::filesystem::exists(saved)) << "saved in place";
            EXPECT_FALSE(doc.IsEntryModified(0));
        }
        SetVekfileSaveOptions(nullptr);
        doc.SetFrame(nullptr);
    }
}

TEST_F(SurveyCommandsTest, FurnaceWindowsGetTheRunsProcessFile)
{
    std::vector<bool> limits;
    CScopedCommandRunner<SFurnaceInformationRequest> window([&](SFurnaceInformationRequest& request) {
        limits.push_back(request.limits);
        return IDOK;
    });
    Run(ID_FURNACE_INFORMATION);
    EXPECT_TRUE(limits.empty());   // no run
    std::unique_ptr<CVekfile> run = MakeRun(2, 40);
    doc.SetUpProcessFileDefaults(run.get());
    doc.AppendEntry("", run.release());
    frame.AddRunTab("x", "", TRUE, FALSE, -1);
    doc.SetCurrentEntry(0);
    Run(ID_FURNACE_INFORMATION);
    Run(ID_FURNACE_LIMITS);
    EXPECT_EQ(limits, (std::vector<bool>{false, true}));
}

// The wave-solder wizard records the current run; the document gives it the
// wave's oven type, a name and its analyses, or closes it when the wizard
// asks after a failure.
class WaveSolderWizardTest : public ::testing::Test
{
protected:
    WaveSolderWizardTest()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
        doc.SetProductFamily(kProductReflow);
        doc.SetCustomizeableFeatures(&features);
        doc.BuildAnalysisCatalogue();
        std::unique_ptr<CVekfile> made = MakeRun(6, 60);
        doc.SetUpProcessFileDefaults(made.get());
        run = made.get();
        doc.AppendEntry("", made.release());
        frame.AddRunTab("x", "", TRUE, FALSE, -1);
        doc.SetCurrentEntry(0);
        SetVekfileSaveOptions(&options);
    }
    ~WaveSolderWizardTest() override
    {
        SetVekfileSaveOptions(nullptr);
        doc.SetFrame(nullptr);
    }
    void Run(UINT id) { doc.OnCmdMsg(id, nullptr); }
    ScratchFolder folder;
    CGlobalOptions options{kProductReflow};
    CCustomizeableFeatures features{kProductReflow};
    FakeFrame frame;
    CKalvixDoc doc;
    CVekfile* run = nullptr;
};

TEST_F(WaveSolderWizardTest, TheWizardsRunIsFinishedOrClosed)
{
    CStringTable::Instance().Set(149, "Untitled");
    int wizards = 0;
    int answer = IDOK;
    bool closeEntry = false;
    CScopedCommandRunner<SWaveSolderWizardRequest> wizard([&](SWaveSolderWizardRequest& request) {
        ++wizards;
        EXPECT_EQ(request.newFile, nullptr);
        request.pallet = true;
        request.closeEntry = closeEntry;
        return answer;
    });
    // The wizard needs the developer options of the application.
    Run(ID_WAVE_SOLDER_WIZARD);
    EXPECT_EQ(wizards, 0);

    CGlobalDebugOptions debug;
    doc.SetDebugOptions(&debug);
    Run(ID_WAVE_SOLDER_WIZARD);
    EXPECT_EQ(wizards, 1);
    ASSERT_NE(run->GetProcessFile()->GetOven(), nullptr);
    EXPECT_EQ(run->GetProcessFile()->GetOven()->GetOvenTypeCode(), 3);
    EXPECT_EQ(run->GetFilename(), CString("Untitled"));
    EXPECT_TRUE(doc.IsEntryModified(0));

    // Saved at once in the run-file folder under the name pattern's name:
    // the wizard's title and the run's start.
    CStringTable::Instance().Set(171, "Wave Solder Wizard");
    options.SetAutoSaveInWaveSolderWizard(1);
    options.SetVekfileDir(folder.Folder().c_str());
    run->SetStartDateTime(COleDateTime(2024, 3, 5, 14, 7, 0));
    Run(ID_WAVE_SOLDER_WIZARD);
    const std::string saved = folder.Path("Wave Solder Wizard 2024-03-05 14-07.vek");
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_FALSE(doc.IsEntryModified(0));
    EXPECT_EQ(std::filesystem::path(doc.GetCurrentPath().GetString()).replace_extension(".vek"), saved);

    // Cancelled: the run stays unless the wizard asks to close it.
    answer = IDCANCEL;
    Run(ID_WAVE_SOLDER_WIZARD);
    EXPECT_EQ(doc.GetEntryCount(), 1);
    closeEntry = true;
    Run(ID_WAVE_SOLDER_WIZARD);
    EXPECT_EQ(doc.GetEntryCount(), 0);
    doc.SetDebugOptions(nullptr);
}

// A pallet's type names the contact and speed probes among the enabled
// temperature probes: type 1 the last two, type 0 probes 5 and 4 of a
// six-probe pallet; a type the probes do not fit leaves the roles.
TEST_F(WaveSolderWizardTest, ThePalletTypeNamesTheWaveProbes)
{
    CGlobalDebugOptions debug;
    doc.SetDebugOptions(&debug);
    bool pallet = true;
    int palletType = 0;
    CScopedCommandRunner<SWaveSolderWizardRequest> wizard([&](SWaveSolderWizardRequest& request) {
        request.pallet = pallet;
        request.palletType = palletType;
        return IDOK;
    });
    struct Case
    {
        bool pallet;
        int type;
        int disabled;   // probes switched off from the end
        int speed1, speed2;
    };
    const Case cases[] = {
        {true, 1, 0, 4, 5},    // six probes: the last two
        {true, 1, 2, 2, 3},    // four enabled: the last two of those
        {true, 0, 0, 5, 4},    // six-probe pallet
        {true, 0, 1, 18, 19},  // five probes do not fit type 0
        {false, 1, 0, 18, 19}, // no pallet: the roles stay
    };
    // The first wizard gives the run its wave-solder analysis, whose probe
    // roles the pallet names from then on.
    pallet = false;
    Run(ID_WAVE_SOLDER_WIZARD);
    for (const Case& c : cases) {
        for (int i = 0; i < run->GetProbeCount(); ++i)
            run->GetProbeResult(i)->SetEnabled(i < run->GetProbeCount() - c.disabled ? 1 : 0);
        run->SetWaveSolderProbeLayout(1, 20);
        pallet = c.pallet;
        palletType = c.type;
        Run(ID_WAVE_SOLDER_WIZARD);
        EXPECT_EQ(run->GetWaveMarkerProbe(0), 3) << c.type << " " << c.disabled;
        EXPECT_EQ(run->GetWaveMarkerProbe(2), c.speed1) << c.type << " " << c.disabled;
        EXPECT_EQ(run->GetWaveMarkerProbe(1), c.speed2) << c.type << " " << c.disabled;
    }
    doc.SetDebugOptions(nullptr);
}

// The wizard's run, once it has its analyses, is checked as a downloaded run
// is: in a furnace installation a logger whose calibration has run out is
// recorded in the run's audit trail (a furnace-survey run is left to its
// survey's own check), and a level trigger moves the run's start back by the
// time the first probe took to reach the level.
TEST_F(WaveSolderWizardTest, TheRunIsCheckedForCalibrationAndItsTriggerTime)
{
    CGlobalDebugOptions debug;
    doc.SetDebugOptions(&debug);
    doc.SetProductFamily(kProductFurnace);
    for (const auto& [name, expiry] :
         {std::pair{"4321", COleDateTime(2020, 1, 1, 0, 0, 0)}, std::pair{"5555", COleDateTime(2090, 1, 1, 0, 0, 0)}}) {
        CLoggerInformation record;
        record.SetLoggerName(name);
        record.SetExpiryDate(static_cast<double>(expiry));
        options.GetLoggerInformation().Add(record);
    }
    CScopedCommandRunner<SWaveSolderWizardRequest> wizard([](SWaveSolderWizardRequest&) { return IDOK; });
    const COleDateTime start(2026, 3, 1, 12, 0, 0);
    const struct
    {
        const char* name;
        const char* logger;
        bool surveyRun;
        int triggerType;
        double level;
        double secondsBack;
        int calibrationEvents;
    } cases[] = {
        // The first probe reads 20 + 100/60 per second: 60 is reached after 24 s.
        {"expired logger, rising trigger", "4321", false, CTriggerQuantity::typeRising, 60.0, 24.0, 1},
        {"logger calibrated on", "5555", false, CTriggerQuantity::typeRising, 30.0, 6.0, 0},
        {"furnace-survey run", "4321", true, CTriggerQuantity::typeRising, 60.0, 24.0, 0},
        {"falling level never reached", "4321", false, CTriggerQuantity::typeFalling, 60.0, 0.0, 1},
        {"no level trigger", "4321", false, 3, 60.0, 0.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run->SetLoggerName(c.logger);
        run->SetStartDateTime(start);
        run->SetFurnaceSurveyRun(c.surveyRun, false);
        auto* parameters = new CResetParameters;
        CTriggerDefinitions definition;
        CTriggerQuantity quantity;
        quantity.SetTriggerType(c.triggerType);
        quantity.SetTriggerLevel(c.level);
        definition.AddTriggerQuantity(quantity);
        parameters->GetTriggerProfile()->AddTriggerDefinitions(definition);
        run->SetResetParameters(parameters);
        run->SetOwnsResetParameters(1);
        const int before = run->GetAuditTrail() != nullptr ? run->GetAuditTrail()->GetCount() : 0;

        Run(ID_WAVE_SOLDER_WIZARD);

        ASSERT_EQ(doc.GetVekfile(), run);
        EXPECT_NEAR((static_cast<double>(start) - static_cast<double>(run->GetStartDateTime())) * 86400.0,
                    c.secondsBack, 1e-3);
        int events = 0;
        if (const CAuditTrail* trail = run->GetAuditTrail())
            for (int i = before; i < trail->GetCount(); ++i)
                events += trail->GetEntry(i)->GetEventCode() == 7 ? 1 : 0;
        EXPECT_EQ(events, c.calibrationEvents);
    }
    doc.SetDebugOptions(nullptr);
}

} // namespace kalvix_doc_surveys_test
