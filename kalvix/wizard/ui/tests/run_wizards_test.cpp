// The run wizards (test profile, wave solder) and the adapters that put the
// program's logger object behind the pages' logger and communications
// links, driven by a recording link or by the in-process simulated logger.
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/wizard/ui/wizard_oven_setup_pages.h"
#include "kalvix/foundation/degrees_c.h"
#include "grid/grid.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/retry_dlg.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/controls/ui/displays/digital_led_static.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/brisko_demo_dlg.h"
#include "kalvix/wizard/ui/logger_adapters.h"
#include "kalvix/wizard/ui/test_profile_wizard.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/wizard/ui/wave_solder_pages.h"
#include "kalvix/wizard/ui/wave_solder_wizard.h"
#include "kalvix/wizard/ui/wizard_reset_summary_page.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_pause.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <string>
#include <vector>

namespace run_wizards_test {

using kalvix::wizard::test::CWizardFixture;
using kalvix::wizard::test::RunPosted;

// A communications link without a logger object: it keeps the handlers by
// index and fires the events a test makes up.
class CRecordingComms : public ICommsLink
{
public:
    ILoggerLink* GetLogger() override { return nullptr; }
    // Both kinds of registration push to all three vectors, with null in the slot of the other
    // kind, so one index names the same registration in each of them.
    int RegisterEventHandler(EventHandler handler, int mask) override
    {
        plain.push_back(std::move(handler));
        payloadHandlers.push_back(nullptr);
        masks.push_back(mask);
        return static_cast<int>(masks.size()) - 1;
    }
    int RegisterPayloadHandler(PayloadHandler handler, int mask) override
    {
        plain.push_back(nullptr);
        payloadHandlers.push_back(std::move(handler));
        masks.push_back(mask);
        return static_cast<int>(masks.size()) - 1;
    }
    void UnregisterEventHandler(int index) override
    {
        // The slot is emptied and not erased, because erasing would shift the indexes other
        // handlers were given. A mask of 0 marks the slot as released. An index that was never
        // handed out makes at() throw and so fails the test.
        plain.at(static_cast<size_t>(index)) = nullptr;
        payloadHandlers.at(static_cast<size_t>(index)) = nullptr;
        masks.at(static_cast<size_t>(index)) = 0;
    }
    void CreateLogger() override { calls.push_back("create"); }
    void ConfigurePort() override { calls.push_back("port"); }
    int ChooseTransport(int, int) override
    {
        calls.push_back("transport");
        return 2;
    }
    // The count goes by the mask, which a release sets to 0. It therefore gives the handlers still
    // held, not the number of slots ever used.
    int Registered() const
    {
        int n = 0;
        for (int mask : masks)
            n += mask != 0 ? 1 : 0;
        return n;
    }
    // The answer of the handler of a mask (-2 when none is registered).
    int Fire(int mask, int code, const SCommsEventPayload& payload = {})
    {
        // The first payload handler that shares a bit with the mask answers, and the search ends
        // there. Plain event handlers are not called. The -2 for nobody registered differs from
        // the -1 that the wizard's handlers give for an unexpected code.
        for (size_t i = 0; i < masks.size(); ++i)
            if ((masks[i] & mask) && payloadHandlers[i])
                return payloadHandlers[i](code, payload);
        return -2;
    }

    std::vector<EventHandler> plain;
    std::vector<PayloadHandler> payloadHandlers;
    std::vector<int> masks;
    // The calls are kept in order, so a test can check that the logger is created before the port
    // is configured and the transport chosen.
    std::vector<std::string> calls;
};

// Message boxes answered from a script, their texts recorded.
class CBoxes
{
public:
    explicit CBoxes(int answer = IDOK) : m_answer(answer) {}
    std::vector<std::string> texts;
    int m_answer;
    // The handler captures this and reads m_answer when a box comes up, so a test can change the
    // answer between two boxes. It is declared last so that the texts and the answer exist before
    // it is installed and until it is removed.
    kalvix::ui::CScopedMessageBoxHandler handler{[this](const kalvix::ui::SMessageBoxRequest& r) {
        texts.emplace_back(r.text);
        return m_answer;
    }};
};

// A run whose first probe holds n samples.
void AddRunSamples(CVekfile& run, int n)
{
    // The values are all 20.0, since the tests that use this look at the number of samples alone.
    // The run gets the new probe and no pointer to it is kept here.
    auto* probe = new CProbeResult(1);
    std::vector<double> values(static_cast<size_t>(n), 20.0);
    probe->SetData(values.data(), n, CMilliseconds(static_cast<__int64>(1000)), 0);
    run.AddProbeResult(probe);
}

// Shows a wizard and returns the number of the page on screen.
int StartWizard(CWizard& wizard)
{
    // The posted events must run before the page is asked for. Page numbers begin at 1, so 0 means
    // that no page is shown.
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    return wizard.GetShownPage() ? wizard.GetPageNumber(wizard.GetShownPage()) : 0;
}

int ShownNumber(const CWizard& wizard)
{
    // Unlike StartWizard this handles no events, so it tells what a call such as OnNext has done
    // by the time it returns.
    return wizard.GetShownPage() ? wizard.GetPageNumber(wizard.GetShownPage()) : 0;
}

// ---------------------------------------------------------------------------
// Test-profile wizard

class TestProfileWizard : public CWizardFixture
{
protected:
    CScopedStringTable m_strings{{{IDS_CANCEL_DOWNLOADED_RUN, "Discard the run?"},
                                  {IDS_LOGGER_SERIAL_FORMAT, "Logger #%s"}}};
    // A fixture member outlives the wizards that are built in the test bodies. They release their
    // handlers through it when they are destroyed, and the tests count the handlers afterwards.
    CRecordingComms m_comms;
    CFakeAppServices m_app;
};

// Left to the application, the skip-reset developer option of its debug
// options decides whether the logger programming runs.
TEST_F(TestProfileWizard, TheApplicationsDebugOptionSkipsTheLoggerProgramming)
{
    CGlobalDebugOptions debug;
    m_app.debugOptions = &debug;
    for (const BOOL skip : {TRUE, FALSE}) {
        SCOPED_TRACE(skip);
        debug.SetSkipLoggerReset(skip);
        CTestProfileWizard wizard(nullptr, nullptr, nullptr, &m_comms);
        // The value -1 leaves the decision to the application. A test that writes 0 or 1 here
        // overrides the debug option.
        ASSERT_EQ(wizard.m_nSkipLoggerReset, -1);
        ASSERT_EQ(StartWizard(wizard), 1);
        // Three presses lead from page 1 to page 4 whatever the option says. The fourth is where
        // the ways part: to 13, the download, with the skip, or to 5, where the programming
        // begins.
        for (int step = 0; step < 3; ++step)
            wizard.OnNext();
        ASSERT_EQ(ShownNumber(wizard), 4);
        wizard.OnNext();
        EXPECT_EQ(ShownNumber(wizard), skip ? 13 : 5);
    }
}

TEST_F(TestProfileWizard, SequenceWithAndWithoutTheLoggerProgramming)
{
    struct Case {
        int skip;
        std::vector<int> pages;
    };
    // Without the skip flag the whole programming runs; the battery page
    // of a logger-less link takes its first successor.
    const Case cases[] = {{1, {1, 2, 3, 4, 13}}, {0, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skip);
        CTestProfileWizard wizard(nullptr, nullptr, nullptr, &m_comms);
        wizard.m_nSkipLoggerReset = c.skip;
        std::vector<int> visited{StartWizard(wizard)};
        // The walk ends at page 13, or when Next leaves the same page in front. The limit of 16
        // steps keeps a looping sequence from hanging the test; the longer list needs 11.
        for (int step = 0; step < 16 && visited.back() != 13; ++step) {
            wizard.OnNext();
            if (ShownNumber(wizard) == visited.back())
                break;
            visited.push_back(ShownNumber(wizard));
        }
        EXPECT_EQ(visited, c.pages);
        // The logger pages (4 to 13) show the communication pages' picture;
        // the wizard's own pages ask for its default picture.
        for (int number = 1; number <= 13; ++number) {
            ASSERT_NE(wizard.GetPage(number - 1), nullptr);
            EXPECT_EQ(wizard.GetPage(number - 1)->GetPictureId(),
                      number >= 4 ? static_cast<UINT>(GetCommsPageResourceId()) : 9999u)
                << "page " << number;
        }
        // The battery page answers the noise-rejection question into the
        // charge choice that the second reset page reads.
        auto* battery = dynamic_cast<CWizardDisplayBatteryCharge*>(wizard.GetPage(5));
        ASSERT_NE(battery, nullptr);
        // The addresses are compared, because the battery page writes its answer straight into the
        // wizard's member.
        EXPECT_EQ(battery->m_pNoiseRejectionAnswer, &wizard.m_nChargeChoice);
        EXPECT_EQ(m_comms.calls, (std::vector<std::string>{"create", "port", "transport"}));
        EXPECT_EQ(wizard.GetRegisteredHandlerCount(), kTestProfileHandlerCount);
        // The link is shared by both rows, so the log is emptied or the second row would see the
        // calls of the first as well.
        m_comms.calls.clear();
    }
}

// The reset summary warns of the cool barrier on a furnace installation:
// the family is the installation's, whichever wizard shows the page.
TEST_F(TestProfileWizard, TheResetSummaryWarnsOfTheCoolBarrierOnAFurnaceInstallation)
{
    for (const int family : {kFamilyFurnace, kFamilyNone}) {
        SCOPED_TRACE(family);
        // The options are built for the family and made the program's own for this round. The page
        // is told no family and has to find it there.
        CGlobalOptions options(family);
        CScopedProgramOptions scope(&options);
        CTestProfileWizard wizard(nullptr, nullptr, nullptr, &m_comms);
        ASSERT_EQ(StartWizard(wizard), 1);
        auto* summary = dynamic_cast<CWizardInformLoggerReset*>(wizard.GetPage(10));
        ASSERT_NE(summary, nullptr);
        // A logger of another type than the barrier-proof one.
        summary->m_nLastLoggerType = 10;
        EXPECT_EQ(summary->ShowsCoolBarrierWarning(), family == kFamilyFurnace);
        options.SetFurnaceCoolBarrierWarning(0);
        // A second page is made after the option is switched off, with the constant that means the
        // installation's family. It must not warn for either family, so the warning needs both the
        // furnace family and the option.
        CWizardInformLoggerReset off(&wizard, &m_comms, CWizardInformLoggerReset::kInstalledFamily);
        off.m_nLastLoggerType = 10;
        EXPECT_FALSE(off.ShowsCoolBarrierWarning());
    }
}

// The wizard's own pages say what to do, and the oven page lists the zone
// settings of the prediction being tried.
TEST_F(TestProfileWizard, ItsPagesSayWhatToDoAndTheOvenPageShowsThePredictionsSettings)
{
    // The grid library has to be initialised before the oven page creates its grid.
    GXInitialize();
    CScopedStringTable texts{{{IDS_TEST_PROFILE_START_TEXT, "Take a test run."},
                              {IDS_TEST_PROFILE_STABILIZE_TEXT, "Wait until every zone holds."},
                              {1133, "heated"}, {1134, "unheated"}}};
    COven oven;
    CRecipe recipe;
    // The zones are Z0 to Z3 with settings of 150, 160, 170 and 180 degrees. Oven and recipe get
    // one entry each per round, so a zone and its setting share an index.
    for (int i = 0; i < 4; ++i) {
        CZone zone;
        zone.SetName(CString(("Z" + std::to_string(i)).c_str()));
        zone.SetHeated(1);
        oven.AddZone(zone);
        recipe.GetOvenSettings().AddZone(CDegreesC(150 + 10 * i, kUnitCelsius), CDegreesC(150 + 10 * i, kUnitCelsius));
    }
    CTestProfileWizard wizard(nullptr, &recipe, &oven, &m_comms);
    wizard.m_nSkipLoggerReset = 1;
    ASSERT_EQ(StartWizard(wizard), 1);
    EXPECT_EQ(wizard.GetShownPage()->GetDlgItemText(IDC_TEST_PROFILE_INSTRUCTION), CString("Take a test run."));
    wizard.OnNext();
    auto* setup = dynamic_cast<CWizardPromptOvenSetupDlg*>(wizard.GetShownPage());
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(setup->GetGrid(), nullptr);
    // Entrance and exit are not set: the two zones between them are.
    ASSERT_EQ(setup->GetGrid()->GetRowCount(), 2u);
    // Grid rows count from 1 here and column 2 holds the zone name. The first row is Z1 because
    // Z0, the entrance, is left out, and Z3, the exit, is left out at the other end.
    EXPECT_EQ(setup->GetGrid()->GetValueRowCol(1, 2), CString("Z1"));
    EXPECT_EQ(setup->GetGrid()->GetValueRowCol(2, 2), CString("Z2"));
    wizard.OnNext();
    EXPECT_EQ(wizard.GetShownPage()->GetDlgItemText(IDC_TEST_PROFILE_INSTRUCTION),
              CString("Wait until every zone holds."));
}

TEST_F(TestProfileWizard, NextOnTheDownloadPageFinishesAndReleasesEveryHandler)
{
    CTestProfileWizard wizard(nullptr, nullptr, nullptr, &m_comms);
    wizard.m_nSkipLoggerReset = 1;
    StartWizard(wizard);
    EXPECT_EQ(m_comms.Registered(), kTestProfileHandlerCount);
    // With the programming skipped, four presses go through 2, 3 and 4 to 13. Nothing follows 13,
    // so a fifth press ends the wizard with IDOK and gives every handler back.
    for (int step = 0; step < 4; ++step)
        wizard.OnNext();
    ASSERT_EQ(ShownNumber(wizard), 13);
    wizard.OnNext();
    EXPECT_EQ(wizard.GetEndCode(), IDOK);
    EXPECT_EQ(m_comms.Registered(), 0);
}

TEST_F(TestProfileWizard, EnterOnAPageThatHidesFinishKeepsTheHandlers)
{
    CTestProfileWizard wizard(nullptr, nullptr, nullptr, &m_comms);
    wizard.m_nSkipLoggerReset = 1;
    StartWizard(wizard);
    wizard.OnCommand(IDOK);   // Enter: Finish is hidden on every page
    // An end code of 0 means that the wizard has not ended. Its handlers must then still be
    // registered, or it would go on without hearing the logger.
    EXPECT_EQ(wizard.GetEndCode(), 0);
    EXPECT_EQ(m_comms.Registered(), kTestProfileHandlerCount);
}

TEST_F(TestProfileWizard, CancelAsksOnlyAfterMoreThanTenSamples)
{
    struct Case {
        int samples;
        int answer;
        bool asked;
        bool cancelled;
    };
    // Ten samples are still given up without a question, and the eleventh is what brings it. In
    // the first row the answer is therefore not read.
    const Case cases[] = {{10, IDYES, false, true}, {11, IDNO, true, false}, {11, IDYES, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        CBoxes boxes(c.answer);
        CVekfile run;
        AddRunSamples(run, c.samples);
        CTestProfileWizard wizard(nullptr, nullptr, nullptr, &m_comms);
        wizard.m_nSkipLoggerReset = 1;
        wizard.SetRunObject(&run);
        StartWizard(wizard);
        wizard.OnCommand(IDCANCEL);
        EXPECT_EQ(boxes.texts.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(wizard.GetEndCode(), c.cancelled ? IDCANCEL : 0);
        // When the user declines, the full set of handlers must remain, because the wizard stays
        // in use. They are released only by a cancel that goes through.
        EXPECT_EQ(m_comms.Registered(), c.cancelled ? 0 : kTestProfileHandlerCount);
    }
}

TEST_F(TestProfileWizard, DestroyingARunningWizardReleasesItsHandlers)
{
    {
        // The inner block destroys the wizard while it is still running, with neither Finish nor
        // Cancel, so the release checked below can come from the destructor alone.
        CTestProfileWizard wizard(nullptr, nullptr, nullptr, &m_comms);
        StartWizard(wizard);
        EXPECT_EQ(m_comms.Registered(), kTestProfileHandlerCount);
    }
    EXPECT_EQ(m_comms.Registered(), 0);
    // The payload handlers are gone with their wizard: nothing answers.
    EXPECT_EQ(m_comms.Fire(kCommsMaskDataPacket, 5), -2);
}

TEST_F(TestProfileWizard, HandlersCopyWhatTheLoggerReportsIntoTheRun)
{
    CVekfile run;
    CTestProfileWizard wizard(nullptr, nullptr, nullptr, &m_comms);
    wizard.SetRunObject(&run);
    StartWizard(wizard);

    // An unexpected code leaves the run alone and answers -1.
    EXPECT_EQ(m_comms.Fire(kCommsMaskDownloadEnd, 4), -1);
    EXPECT_EQ(run.GetResetParameters(), nullptr);

    CLogger logger(0);
    logger.GetResetParameters()->GetProbeProfile()->AddProbe(CProbe());
    SCommsEventPayload end;
    end.logger = &logger;
    EXPECT_EQ(m_comms.Fire(kCommsMaskDownloadEnd, 3, end), 1);
    ASSERT_NE(run.GetResetParameters(), nullptr);
    // The run must hold its own copy of the parameters: another address, but the same single
    // probe. The logger's object can then change or go away without touching the run.
    EXPECT_NE(run.GetResetParameters(), logger.GetResetParameters());
    EXPECT_EQ(run.GetResetParameters()->GetProbeProfile()->GetProbeCount(), 1);

    CLoggerAttributes attributes;
    attributes.SetIdentityString(CString("778899"), 0);
    attributes.SetFirmwareMajor(3);
    attributes.SetFirmwareMinor(14);
    attributes.SetRecordedSampleCount(250);
    attributes.SetProbeCount(6);
    CTriggerQuantity start;
    start.SetTriggerTime(COleDateTime(2024, 5, 6, 7, 8, 9));
    CTriggerDefinitions definitions;
    definitions.AddTriggerQuantity(start);
    CTriggerProfile trigger;
    trigger.AddTriggerDefinitions(definitions);
    attributes.SetMainsRejection(1);
    SCommsEventPayload details;
    // The receivers cast the stored pointer back to CObject and find the real type by a dynamic
    // cast. It must therefore be stored as a CObject pointer, since the address of the derived
    // object need not be the same.
    details.first = static_cast<CObject*>(&trigger);
    details.second = static_cast<CObject*>(&attributes);
    EXPECT_EQ(run.GetNoiseRejection(), 2) << "unknown until the logger tells";
    EXPECT_EQ(m_comms.Fire(kCommsMaskAttributes, 5, details), 1);
    EXPECT_EQ(run.GetNoiseRejection(), 1);
    EXPECT_EQ(run.GetLoggerName(), CString("Logger #778899"));
    EXPECT_EQ(run.GetStartDateTime(), COleDateTime(2024, 5, 6, 7, 8, 9));
    ASSERT_NE(run.GetVersionInfo(), nullptr);
    EXPECT_EQ(run.GetVersionInfo()->m_nFirmwareMajor, 3);
    EXPECT_EQ(run.GetVersionInfo()->m_nFirmwareMinor, 14);
    EXPECT_EQ(run.GetReadingCount(), 1500);   // 250 per probe x 6 probes

    // A trigger time before 1980 is not a start time.
    start.SetTriggerTime(COleDateTime(1979, 12, 31, 0, 0, 0));
    CTriggerDefinitions early;
    early.AddTriggerQuantity(start);
    CTriggerProfile earlyTrigger;
    earlyTrigger.AddTriggerDefinitions(early);
    details.first = static_cast<CObject*>(&earlyTrigger);
    attributes.SetFirmwareMajor(4);
    attributes.SetMainsRejection(0);
    m_comms.Fire(kCommsMaskAttributes, 5, details);
    EXPECT_EQ(run.GetNoiseRejection(), 0);
    EXPECT_EQ(run.GetStartDateTime(), COleDateTime(2024, 5, 6, 7, 8, 9));
    EXPECT_EQ(run.GetVersionInfo()->m_nFirmwareMajor, 3);   // the first download's

    // Without a run object the handlers do nothing.
    wizard.SetRunObject(nullptr);
    // Without a run the handler answers 0, which differs from 1 for handled and -1 for an
    // unexpected code.
    EXPECT_EQ(m_comms.Fire(kCommsMaskDownloadEnd, 3, end), 0);
}

TEST_F(TestProfileWizard, TriggerAndStatusWordsReachTheRun)
{
    CLogger logger(0);
    // The first four fields describe the event and the last four the handler's answer and the
    // run's state afterwards. The run is not reset between the rows, so their order matters and an
    // inserted row changes what the later ones must expect.
    struct Step {
        int mask;
        int code;
        bool withLogger;
        long value;
        int answer;
        int triggerState;
        unsigned short status;
        unsigned short status2;
    };
    // Each row fires one event into the same run and shows the run after it.
    const Step steps[] = {
        {kCommsMaskRunStart, 5, true, 1, -1, 0, 0, 0},             // wrong code: untouched
        {kCommsMaskRunStart, 4, false, 0, 1, 0, 0, 0},             // no logger: untouched
        {kCommsMaskStatusFlags, 4, false, 0x0042, 1, 0, 0x0042, 0},
        {kCommsMaskRunStart, 4, true, 0, 1, 0, 0x1042, 0},          // did not trigger: bit 0x1000
        {kCommsMaskLastError, 4, false, 0x1ABCD, 1, 0, 0x1042, 0xABCD},  // 16 bits kept
        {kCommsMaskRunStart, 4, true, 7, 1, 2, 0x1042, 0xABCD},     // triggered
        {kCommsMaskStatusFlags, 4, false, 0x0003, 1, 2, 0x0003, 0xABCD},
        {kCommsMaskLastError, 3, false, 0x1111, -1, 2, 0x0003, 0xABCD},
    };
    CVekfile run;
    CTestProfileWizard wizard(nullptr, nullptr, nullptr, &m_comms);
    wizard.SetRunObject(&run);
    StartWizard(wizard);
    int row = 0;
    for (const Step& step : steps) {
        SCommsEventPayload payload;
        payload.logger = step.withLogger ? &logger : nullptr;
        payload.value = step.value;
        EXPECT_EQ(m_comms.Fire(step.mask, step.code, payload), step.answer) << "row " << row;
        EXPECT_EQ(run.GetTriggerState(), step.triggerState) << "row " << row;
        EXPECT_EQ(run.GetStatusWord(), step.status) << "row " << row;
        EXPECT_EQ(run.GetStatusWord2(), step.status2) << "row " << row;
        ++row;
    }
}

// The test-profile wizard on the logger object over the simulated 21-series
// logger, filling its run, without the logger programming; message boxes
// answered No.
#define START_TEST_PROFILE_DOWNLOAD()                                   \
    CLoggerSession session("vek21-16");                                 \
    CBoxes boxes(IDNO);                                                 \
    CLoggerCommsLink link;                                              \
    CVekfile run;                                                       \
    CTestProfileWizard wizard(nullptr, nullptr, nullptr, &link);        \
    wizard.m_nSkipLoggerReset = 1;                                      \
    wizard.SetRunObject(&run);                                          \
    StartWizard(wizard);                                                \
    ASSERT_NE(link.GetLoggerObject(), nullptr);                         \
    link.GetLoggerObject()->SetLookForVek21First(1)

// The whole way down: the wizard's link is the logger object over the
// simulated 21-series logger; the download page fills the run through the
// handlers. Cancel once the run is read asks whether to discard it.
TEST_F(TestProfileWizard, DownloadThroughTheLoggerObjectFillsTheRunAndAsksBeforeCancel)
{
    // The macro declares session, boxes, link, run and wizard in the test's own scope, in that
    // order. They are destroyed in reverse, so the wizard goes before the link and the run it
    // uses. The link starts without a logger object, and starting the wizard creates it.
    START_TEST_PROFILE_DOWNLOAD();
    EXPECT_EQ(link.GetHandlerCount(), kTestProfileHandlerCount);
    // The fourth press enters page 13, and the whole download runs inside that call. The checks
    // can follow at once, without handling events.
    for (int step = 0; step < 4; ++step)
        wizard.OnNext();

    ASSERT_EQ(ShownNumber(wizard), 13);
    EXPECT_EQ(wizard.GetEndCode(), 0);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(wizard.GetDownloadFlag(), 1);
    EXPECT_EQ(link.GetHandlerCount(), kTestProfileHandlerCount);
    EXPECT_EQ(run.GetProbeCount(), 8);
    // More than ten samples are needed here, as the question on Cancel below depends on that
    // limit.
    EXPECT_GT(run.GetProbeSampleCount(0), 10);
    ASSERT_NE(run.GetResetParameters(), nullptr);

    // Now the page is idle: Cancel asks, No keeps the wizard, Yes ends it.
    wizard.OnCommand(IDCANCEL);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Discard the run?"});
    EXPECT_EQ(wizard.GetEndCode(), 0);
    boxes.m_answer = IDYES;
    wizard.OnCommand(IDCANCEL);
    EXPECT_EQ(wizard.GetEndCode(), IDCANCEL);
    EXPECT_EQ(link.GetHandlerCount(), 0);
}

// Cancel while the download runs stops it: the page says the download was
// cancelled, and the wizard closes once the download has stopped (not
// under it).
TEST_F(TestProfileWizard, CancelWhileTheDownloadRunsStopsItThenEndsTheWizard)
{
    START_TEST_PROFILE_DOWNLOAD();

    bool cancelTried = false;
    int endWhileDownloading = -1;
    // The hook runs at each command sent to the logger, so Cancel is pressed in the middle of the
    // download. The flag is set before the press, so a command sent while cancelling cannot press
    // it a second time.
    CSessionTransport::s_onSend = [&](const std::string&) {
        if (!cancelTried && wizard.GetShownPage() && wizard.GetPageNumber(wizard.GetShownPage()) == 13) {
            cancelTried = true;
            wizard.OnCommand(IDCANCEL);
            endWhileDownloading = wizard.GetEndCode();
        }
    };
    for (int step = 0; step < 4; ++step)
        wizard.OnNext();
    // The hook is static and refers to locals of this test, so it is taken out before they go.
    CSessionTransport::s_onSend = nullptr;
    ASSERT_TRUE(cancelTried);
    // The variable began as -1, so a 0 was really read inside the hook, after Cancel had been
    // pressed and before the download had stopped.
    EXPECT_EQ(endWhileDownloading, 0) << "the wizard stays while the download stops";
    auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard.GetShownPage());
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->m_nResult, 0);
    ASSERT_NE(download->GetRetryPanel(), nullptr);
    EXPECT_EQ(std::string(download->GetRetryPanel()->GetLineText(0).GetString()), GetCommsErrorText(2));
    // The wizard closes by a posted event. Until events are handled the download page is still the
    // one shown, which is why its result and its message are looked at first.
    QApplication::processEvents();
    EXPECT_EQ(wizard.GetEndCode(), IDCANCEL);
    EXPECT_EQ(link.GetHandlerCount(), 0);
}

// The reset page after the battery page reads its answer: Yes (or no
// question at all) programs the options' mains rejection, No keeps the
// logger's own.
TEST_F(TestProfileWizard, TheResetProgramsTheOptionsMainsRejectionUnlessKept)
{
    CGlobalOptions options;
    // The options say 1 and the logger is set to 0 below, so the value found at the end tells
    // which of the two won.
    options.SetVek21NoiseRejection60Hz(1);
    CScopedProgramOptions scope(&options);
    struct Case {
        const char* name;
        bool given;
        int choice;
        int rejection;
    };
    // The first row gives the page no answer at all and its choice is not used. That counts as
    // Yes, so the options' 1 is programmed. Only an explicit 0 keeps the logger's 0.
    const Case cases[] = {{"no answer kept", false, 0, 1}, {"yes", true, 1, 1}, {"no", true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLoggerSession session("vek21-16");
        CLoggerCommsLink link(&session.logger);
        // The details are read first, because the attributes changed below come from that reading.
        // A later reading would overwrite the 0 set here.
        session.logger.ReadLoggerDetails(CString());
        CLoggerAttributes* attributes = session.logger.GetCapabilities()->GetAttributes();
        attributes->SetMainsRejection(0);
        std::string sent;
        // Recording begins after the details were read, so what is collected is the traffic of the
        // reset page.
        CSessionTransport::s_onSend = [&](const std::string& data) { sent += data; };
        CResetLoggerProgressDlg page(nullptr, &link, 1, 0, 0, 1, -1, nullptr);
        int choice = c.choice;
        // The pointer is left unset when the battery page put no question. The local it may point
        // to outlives the use in OnEnterPage.
        if (c.given)
            page.m_pChargeChoice = &choice;
        page.OnEnterPage(TRUE);
        CSessionTransport::s_onSend = nullptr;
        EXPECT_EQ(page.m_nResult, 1);
        EXPECT_EQ(attributes->GetMainsRejection(), c.rejection);
        // The MODE command must be among the data in all three rows: keeping the logger's own
        // rejection does not mean that the programming is left out.
        EXPECT_NE(sent.find("MODE"), std::string::npos);
    }
}

// ---------------------------------------------------------------------------
// Adapters

TEST(LoggerAdapters, TheLoggerLinkReadsTheLoggerObject)
{
    CLoggerSession session("vek21-16");
    // The adapter reads from the logger object, so the details must be in it before the type,
    // probe count and serial number can be compared.
    session.logger.ReadLoggerDetails(CString());
    CLoggerLinkAdapter link(&session.logger);
    EXPECT_EQ(link.GetLoggerType(), 16);
    EXPECT_EQ(link.GetProbeCount(), 8);
    EXPECT_EQ(link.GetSerial(), CString("123456"));
    EXPECT_EQ(link.GetModelName(), CString(GetLoggerTypeName(16).c_str()));
    SLoggerVolatileState state;
    EXPECT_TRUE(link.ReadVolatile(state));
    EXPECT_EQ(state.batteryCharge, session.logger.GetVolatileState()->GetBatteryState());

    // The interval the summaries show: the first set one, past probes that
    // are off (0 ms) in a per-probe profile; none without a profile.
    CSampleProfile* samples = session.logger.GetResetParameters()->GetSampleProfile();
    // The reading has left a sample profile in the logger. It is removed to get the case without
    // one, for which the interval is 0.
    samples->RemoveAll();
    EXPECT_EQ(link.GetFirstSampleInterval(), 0);
    CProbeSampleIntervals perProbe;
    // The intervals are 0, 1500 and 2000 ms. The 0 of a probe that is off is passed over, so the
    // answer is 1500 and not the first entry.
    for (long long ms : {0LL, 1500LL, 2000LL}) {
        CSampleInterval interval;
        interval.SetInterval(CMilliseconds(ms));
        perProbe.AddInterval(interval);
    }
    samples->AddProbeSampleIntervals(perProbe);
    EXPECT_EQ(link.GetFirstSampleInterval(), 1500);
}

// The start the summaries describe: the first quantity of the first
// definitions the logger holds; nothing without one.
TEST(LoggerAdapters, TheFirstTriggerConditionIsTheFirstQuantityOfTheFirstDefinitions)
{
    CLoggerSession session("vek21-16");
    session.logger.ReadLoggerDetails(CString());
    CLoggerLinkAdapter link(&session.logger);
    CTriggerProfile* profile = session.logger.GetResetParameters()->GetTriggerProfile();
    const auto quantity = [](int type, double level, const COleDateTime& when) {
        CTriggerQuantity q;
        q.SetTriggerType(type);
        q.SetTriggerLevel(level);
        q.SetTriggerTime(when);
        return q;
    };
    const COleDateTime noon(2026, 12, 20, 12, 0, 0);
    struct Case {
        const char* name;
        std::vector<std::vector<CTriggerQuantity>> definitions;
        bool found;
        int type;
        double level;
    };
    // The last row holds a usable quantity in its second definitions, behind empty first ones.
    // Nothing is found, because the link does not look past the first definitions. In the row with
    // several quantities the type 3 one wins because it comes first.
    const Case cases[] = {
        {"no definitions", {}, false, 0, 0},
        {"definitions without a quantity", {{}}, false, 0, 0},
        {"a rising level", {{quantity(1, 150.0, COleDateTime())}}, true, 1, 150.0},
        {"the first of several", {{quantity(3, 0, noon), quantity(1, 80.0, COleDateTime())}}, true, 3, 0},
        {"the first definitions only", {{}, {quantity(2, 40.0, COleDateTime())}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One logger serves all the rows, so its profile is emptied before each of them is filled
        // in.
        profile->RemoveAll();
        for (const auto& quantities : c.definitions) {
            CTriggerDefinitions definitions;
            for (const CTriggerQuantity& q : quantities)
                definitions.AddTriggerQuantity(q);
            profile->AddTriggerDefinitions(definitions);
        }
        SLoggerTriggerCondition condition;
        // The type starts at a value no row expects, so a match below shows that the link wrote
        // it.
        condition.type = -1;
        ASSERT_EQ(link.GetFirstTriggerCondition(condition), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(condition.type, c.type);
        EXPECT_DOUBLE_EQ(condition.level, c.level);
        // The time is compared for type 3 only, as that is the quantity built with a real time.
        if (c.type == 3) {
            EXPECT_EQ(condition.when, noon);
        }
    }
}

TEST(LoggerAdapters, EventsReachTheHandlersOfTheirBitUntilReleased)
{
    CLoggerSession session("vek21-16");
    std::vector<std::string> seen;
    {
        // The link lives in an inner block while the logger lives on, so what its destruction
        // leaves behind in the logger can be checked afterwards.
        CLoggerCommsLink link(&session.logger);
        const int profiles = link.RegisterPayloadHandler(
            [&](int code, const SCommsEventPayload& payload) {
                // The payload pointers carry no type of their own. Going back through CObject lets
                // the dynamic casts tell whether the sample profile really came first and the
                // probe profile second.
                auto* samples = dynamic_cast<CSampleProfile*>(static_cast<CObject*>(payload.first));
                auto* probes = dynamic_cast<CProbeProfile*>(static_cast<CObject*>(payload.second));
                seen.push_back("profiles " + std::to_string(code) + (samples && probes ? " ok" : " bad"));
                EXPECT_EQ(payload.logger, &session.logger);
                return 1;
            },
            kCommsMaskProfiles);
        link.RegisterPayloadHandler(
            [&](int code, const SCommsEventPayload&) {
                seen.push_back("end " + std::to_string(code));
                return 1;
            },
            kCommsMaskDownloadEnd);
        int packets = 0;
        link.RegisterEventHandler(
            [&](int event, int) {
                // Packets are only counted, since their number depends on the data. It is enough
                // that at least one arrives.
                packets += event == kCommsMaskDataPacket ? 1 : 0;
                return 1;
            },
            kCommsMaskDataPacket);

        ASSERT_EQ(session.logger.Download(1, CString(), 0), 1);
        // The comparison fixes the order as well: the profiles are reported, with code 5, before
        // the end of the download with code 3.
        EXPECT_EQ(seen, (std::vector<std::string>{"profiles 5 ok", "end 3"}));
        EXPECT_GT(packets, 0);

        link.UnregisterEventHandler(profiles);
        link.UnregisterEventHandler(99);   // out of range: nothing
        seen.clear();
        ASSERT_EQ(session.logger.Download(1, CString(), 0), 1);
        EXPECT_EQ(seen, std::vector<std::string>{"end 3"});
        // Three handlers were registered and one released. The index 99 must not have changed the
        // count.
        EXPECT_EQ(link.GetHandlerCount(), 2);
    }
    // The link empties the hooks it filled.
    EXPECT_EQ(session.logger.HasEventHandler(kEventProfiles), 0);
    EXPECT_EQ(session.logger.HasEventHandler(kEventDownloadEnd), 0);
}

TEST_F(CWizardFixture, DemonstrationModeOverUsbReadsTheLoggerAndTellsItNothing)
{
    CLoggerSession session("vek21-23");
    // The maker for USB transports is replaced by the simulated one, so opening a USB logger
    // reaches the session above and no hardware.
    SetTransportMaker(kTransportUsb, &CSessionTransport::Make);
    CScopedStringTable strings({{IDS_DEMO_NOT_DONE, "not switched"}});
    CBoxes boxes;
    std::vector<int> pauses;
    // The pauses are noted and not waited for. An empty list later shows that the dialog did not
    // get as far as pausing.
    SetWizardPauseFunction([&](int ms) { pauses.push_back(ms); });
    std::vector<std::string> commands;
    CBriskoDemoDlg::SetUsbLoggerOpener([&]() -> std::unique_ptr<IUsbLoggerSession> {
        return std::make_unique<CUsbLoggerSession>();
    });
    CUsbLoggerSession probe;
    int type = 0;
    ASSERT_TRUE(probe.ReadCapabilities(type));
    EXPECT_EQ(type, 23);
    EXPECT_EQ(probe.Logger().GetTransportType(), kTransportUsb);
    // The first session shows that the simulated logger answers over USB as type 23. It is
    // disconnected before the dialog opens a session of its own.
    probe.Disconnect();

    CBriskoDemoDlg dialog;
    EXPECT_FALSE(dialog.SwitchDemoMode(true));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"not switched"});
    EXPECT_TRUE(pauses.empty());
    // Commands were sent although the switch failed, so the dialog did talk to the logger before
    // it gave up with the message.
    EXPECT_FALSE(CSessionTransport::s_lastCommands.empty());

    // All three replacements are global and are taken back here. The pause function refers to a
    // local of this test and must not stay behind.
    CBriskoDemoDlg::SetUsbLoggerOpener(nullptr);
    SetWizardPauseFunction(nullptr);
    SetTransportMaker(kTransportUsb, nullptr);
}

// ---------------------------------------------------------------------------
// Wave-solder wizard

class WaveSolderWizard : public CWizardFixture
{
protected:
    // Six probes is the case with the short key-probe text. Tests that need the text for many
    // probes set 8 or 12 themselves.
    WaveSolderWizard() { m_options.SetDefaultNumberOfProbes(6); }

    // The key-probe text is filled into other texts: it becomes %1 in the placing lines and %2 in
    // the line on the probe's place. The short strings let a test write down the whole composed
    // result.
    CScopedStringTable m_strings{{{IDS_WAVE_CANCEL_DOWNLOADED_RUN, "Discard the run?"},
                                  {IDS_WAVE_KEY_PROBES_FEW, "probes %1 and %2"},
                                  {IDS_WAVE_KEY_PROBES_MANY, "probes %1 and %2 (many)"},
                                  {IDS_WAVE_PROBE_PREFIX, "P"},
                                  {IDS_WAVE_PLACE_KEY_PROBES, "Key: %1."},
                                  {IDS_WAVE_PLACE_THIRD_PROBE, "Third: %1."},
                                  {IDS_WAVE_KEY_PROBE_PLACE, "Probe %1 (%2) on %s at %s"},
                                  {IDS_WAVE_PALLET1_TEXT, "pallet one"},
                                  {IDS_WAVE_PALLET_OTHER_TEXT, "other pallet"},
                                  {IDS_WAVE_PROBE_SUMMARY, "%d probes every %s %s"}}};
    CRecordingComms m_comms;
    CGlobalOptions m_options;
    CGlobalDebugOptions m_debug;
    CFakeAppServices m_app;
};

// A page's help is the application's topic of the page's template.
TEST_F(WaveSolderWizard, HelpShowsTheTopicOfThePageInFront)
{
    CWaveSolderWizardDlg wizard(nullptr, &m_comms, &m_options, &m_debug);
    ASSERT_EQ(StartWizard(wizard), 1);
    CWizardDlgBase* page = wizard.GetShownPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->OnHelp(), 1);
    // Even when the application finds no topic, the page asks for it. The list therefore holds the
    // same template id twice, and only the answer changes from 1 to 0.
    m_app.helpFound = FALSE;
    EXPECT_EQ(page->OnHelp(), 0);
    EXPECT_EQ(m_app.helpTopics, (std::vector<UINT>{page->GetTemplateId(), page->GetTemplateId()}));
}

// After the download a run only downloaded goes on to the choice of its
// wave and then to its set-up; a run the wizard programmed goes straight to
// its set-up, and its download ends the wizard unless the run's oven,
// product and recipe are still to be chosen (process files off and the
// process set-up shown).
TEST_F(WaveSolderWizard, TheDownloadPageLeadsOnByWhatTheWizardDid)
{
    m_app.options = &m_options;
    // The first two rows differ only in the process file option and both lead to 10: for a run
    // that was merely downloaded the option does not matter here. For a programmed run page 9
    // needs both process files off and the set-up shown. Losing either condition ends the wizard.
    const struct
    {
        int runFlag;
        int useProcessFile;
        bool setupShown;
        int next;   // the page Next shows after the download, 0: the wizard ends
    } cases[] = {
        {0, 0, true, 10}, {0, 1, true, 10}, {1, 0, true, 9}, {1, 1, true, 0}, {1, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.runFlag << " " << c.useProcessFile << " " << c.setupShown);
        m_options.SetUseProcessFile(c.useProcessFile);
        // Feature 368 stands for the process set-up: listing it as hidden is what takes the set-up
        // away in the last row.
        m_app.hiddenFeatures = c.setupShown ? std::vector<int>{} : std::vector<int>{368};
        CWaveSolderWizardDlg wizard(nullptr, &m_comms, &m_options, &m_debug);
        ASSERT_EQ(StartWizard(wizard), 1);
        auto* battery = dynamic_cast<CWizardDisplayBatteryCharge*>(wizard.GetPage(3));
        ASSERT_NE(battery, nullptr);
        EXPECT_EQ(battery->m_pNoiseRejectionAnswer, &wizard.m_nChargeChoice);
        // The logger pages show the product family's picture, the wizard's
        // own pages its default picture (3056).
        for (int number = 1; number <= 12; ++number) {
            // This is true for pages 2 to 5, 7, 8 and 12, and false for 1, 6, 9, 10 and 11. A page
            // added to the wizard has to be entered here too.
            const bool loggerPage = number <= 5 ? number >= 2 : number == 7 || number == 8 || number == 12;
            EXPECT_EQ(wizard.GetPage(number - 1)->GetPictureId(),
                      loggerPage ? static_cast<UINT>(GetCommsPageResourceId()) : 9999u)
                << "page " << number;
        }
        EXPECT_EQ(wizard.GetPictureControl()->GetBitmapId(), static_cast<UINT>(kWaveSolderDefaultPicture));
        // Download is checked and the run unchecked, so Next goes from page 1 straight to 7, and
        // the run flag becomes 0.
        wizard.GetPage(0)->CheckDlgButton(IDC_WAVE_DOWNLOAD, 1);
        wizard.GetPage(0)->CheckDlgButton(IDC_WAVE_RUN, 0);
        wizard.OnNext();
        EXPECT_EQ(ShownNumber(wizard), 7);
        EXPECT_EQ(wizard.GetPictureControl()->GetBitmapId(), static_cast<UINT>(GetCommsPageResourceId()));
        EXPECT_EQ(wizard.m_bRunFlag, 0);
        wizard.OnNext();
        ASSERT_EQ(ShownNumber(wizard), 8);
        // A run the wizard programmed reaches the same page after the
        // logger's reset and its run.
        wizard.m_bRunFlag = c.runFlag;
        wizard.OnNext();
        if (c.next == 0) {
            EXPECT_EQ(wizard.GetEndCode(), IDOK) << "the download ends the wizard";
            // The wizard has ended, so there is no following page to look at in this row.
            continue;
        }
        EXPECT_EQ(wizard.GetEndCode(), 0);
        EXPECT_EQ(ShownNumber(wizard), c.next);
        if (c.next == 10) {
            // Download only: the wave-type page leads to the set-up page.
            wizard.GetPage(9)->CheckDlgButton(IDC_WAVE_TYPE5, 1);
            wizard.GetPage(9)->CheckDlgButton(IDC_WAVE_TYPE3, 0);
            wizard.OnNext();
            EXPECT_EQ(ShownNumber(wizard), 9);
            // Wave type 5 is stored as flag 0. The set-up page must then be limited to process
            // type 5.
            EXPECT_EQ(wizard.m_bWaveTypeFlag, 0);
            ASSERT_NE(wizard.m_pSelectProcessFile, nullptr);
            EXPECT_EQ(wizard.m_pSelectProcessFile->m_processTypes, std::vector<int>{5});
        }
    }
}

TEST_F(WaveSolderWizard, CancelWaitsForTheOperationAndAsksAfterADownload)
{
    CBoxes boxes(IDNO);
    CWaveSolderWizardDlg wizard(nullptr, &m_comms, &m_options, &m_debug);
    StartWizard(wizard);
    // The flag is set by hand in place of a download. The same wizard is then cancelled twice: No
    // leaves it running with end code 0, and Yes ends it.
    wizard.m_bDownloaded = 1;
    wizard.OnCommand(IDCANCEL);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Discard the run?"});
    EXPECT_EQ(wizard.GetEndCode(), 0);
    boxes.m_answer = IDYES;
    wizard.OnCommand(IDCANCEL);
    EXPECT_EQ(wizard.GetEndCode(), IDCANCEL);
}

// The wave-solder reset page over the simulated 21-series logger: it takes
// the logger's type, rewrites the parameters for the wave and programs the
// logger with them; its successor follows the wave type.
TEST_F(WaveSolderWizard, TheResetPageProgramsTheLoggerForTheWave)
{
    CLoggerSession session("vek21-16");
    CLoggerCommsLink link(&session.logger);
    session.logger.ReadLoggerDetails(CString());
    ASSERT_EQ(session.logger.GetResetParameters()->GetProbeProfile()->GetProbeCount(), 8);
    // The wizard is not started. It serves the page as the holder of the wave type, and the page
    // is entered directly.
    CWaveSolderWizardDlg wizard(nullptr, &link, &m_options, &m_debug);
    wizard.m_bWaveTypeFlag = 0;
    CWaveSolderResetLoggerProgressDlg page(&wizard, &link);
    EXPECT_EQ(page.GetNextChoice(), 0);
    const CLoggerAttributes* attributes = session.logger.GetCapabilities()->GetAttributes();
    // As read: a logger keeping several runs, with the events it holds.
    EXPECT_EQ(attributes->GetTriggerOptionA(), 0);
    EXPECT_GT(attributes->GetTriggerOptionB(), 1);

    // The page does the whole reset inside this call, so the result is there and the page is no
    // longer running when it returns.
    page.OnEnterPage(TRUE);

    EXPECT_EQ(page.m_nLoggerType, 16);
    // A multi-run 21-series logger may start on either trigger option.
    EXPECT_EQ(attributes->GetTriggerOptionA(), 1);
    EXPECT_EQ(attributes->GetTriggerOptionB(), 1);
    EXPECT_EQ(page.m_nResult, 1);
    EXPECT_FALSE(page.IsRunning());
    const CSampleProfile* samples = session.logger.GetResetParameters()->GetSampleProfile();
    ASSERT_EQ(samples->GetCount(), 1);
    // There is a single group with one interval for each of the 8 probes, and a type 16 logger
    // samples every 50 ms.
    EXPECT_EQ(samples->GetProbeSampleIntervals(0)->GetIntervalCount(), 8);
    EXPECT_EQ(samples->GetProbeSampleIntervals(0)->GetInterval(0)->GetInterval().GetMilliseconds(), 50);
    // The flag is changed after the reset and the answer changes with it. The page reads the
    // wizard's wave type when it is asked and does not keep it from entering.
    wizard.m_bWaveTypeFlag = 1;
    EXPECT_EQ(page.GetNextChoice(), 1);
}

// The installation's product family, recorded in the global options, decides
// the set-up page, the external trigger and whether wave type 5 skips the
// probe page.
TEST_F(WaveSolderWizard, TheProductFamilyDecidesSetupTriggerAndProbePage)
{
    struct Case {
        int family;
        bool setupAtDownload;
        bool externalTrigger;
        int wave5Choice;
    };
    // Both options are switched on for each family, so the rows show what the family itself
    // decides. One of the four gets the set-up at download and the external trigger. For the two
    // lite families wave type 5 gives choice 1, for the other two 0.
    const Case cases[] = {{kFamilyOven, false, false, 0},
                          {kFamilyReflow, true, true, 0},
                          {kFamilyReflowLite, false, false, 1},
                          {kFamilyLite, false, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        CGlobalOptions options(c.family);
        options.SetAllowWaveSolderExternalTrigger(1);
        options.SetSpecifyOvenProductAndRecipeWhenDownloading(1);
        CWaveSolderWizardDlg wizard(nullptr, &m_comms, &options, &m_debug);
        EXPECT_EQ(wizard.IsExternalTriggerAllowed(), c.externalTrigger);
        ASSERT_EQ(StartWizard(wizard), 1);
        // Exactly one of the two set-up pages exists: the one for oven, product and recipe, or the
        // one for the process file. The other pointer stays null.
        EXPECT_EQ(wizard.m_pSpecifyOvenProductRecipe != nullptr, c.setupAtDownload);
        EXPECT_EQ(wizard.m_pSelectProcessFile == nullptr, c.setupAtDownload);

        CWaveSolderWizardSelectTypeDlg page(&wizard);
        page.EnsureInitialised();
        page.CheckDlgButton(IDC_WAVE_TYPE3, 0);
        page.CheckDlgButton(IDC_WAVE_TYPE5, 1);
        // The buttons are set on a page made for this check. The choice follows them without the
        // page being shown.
        EXPECT_EQ(page.GetNextChoice(), c.wave5Choice);
        // The option alone offers nothing outside the family.
        options.SetAllowWaveSolderExternalTrigger(0);
        EXPECT_FALSE(wizard.IsExternalTriggerAllowed());
    }
}

TEST(WaveSolderReset, IntervalsProbesAndTriggerForTheLoggerType)
{
    struct Case {
        int type;
        int probes;
        int waveFlag;
        bool external;
        int interval;
        int trigger;
    };
    // A type 15 logger with wave flag 0 samples every 300 ms with 12 probes but every 1000 ms with
    // 20. With flag 1 it takes 200 ms. Type 12 gets trigger 5 when the external trigger is allowed
    // and 4 when it is not. Type 2 gets 0 although it is allowed.
    const Case cases[] = {
        {15, 12, 0, false, 300, 4}, {15, 20, 0, false, 1000, 4}, {15, 12, 1, false, 200, 4},
        {12, 8, 1, true, 100, 5},   {12, 8, 1, false, 100, 4},   {2, 8, 1, true, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.probes << " " << c.waveFlag << " " << c.external);
        CResetParameters parameters;
        CProbeProfile probes;
        for (int i = 0; i < c.probes; ++i) {
            CProbe probe;
            // The mask starts empty, so a bit found set afterwards was set by the reset.
            probe.SetIntervalMask(0);
            probes.AddProbe(probe);
        }
        parameters.SetProbeProfile(probes);
        CTriggerQuantity first;
        // No row expects trigger type 9 or 8, so the type found afterwards cannot be one that was
        // merely left alone.
        first.SetTriggerType(9);
        CTriggerQuantity second;
        second.SetTriggerType(8);
        CTriggerDefinitions definitions;
        definitions.AddTriggerQuantity(first);
        definitions.AddTriggerQuantity(second);
        CTriggerProfile trigger;
        trigger.AddTriggerDefinitions(definitions);
        parameters.SetTriggerProfile(trigger);

        ApplyWaveSolderReset(parameters, c.type, c.waveFlag, c.external);

        const CProbeSampleIntervals* group = parameters.GetSampleProfile()->GetProbeSampleIntervals(0);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(parameters.GetSampleProfile()->GetCount(), 1);
        EXPECT_EQ(group->GetInterval(0)->GetInterval().GetMilliseconds(), c.interval);
        const CTriggerDefinitions* start = parameters.GetTriggerProfile()->GetTriggerDefinitions(0);
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->GetTriggerQuantity(0)->GetTriggerType(), c.trigger);
        // The 21-series family keeps the first condition alone.
        EXPECT_EQ(start->GetCount(), c.type == 15 ? 1 : 2);
        // With wave flag 1 the recording probes end after the twelfth. With flag 0 all of them
        // record, as in the row with 20 probes.
        const int limit = c.waveFlag == 1 ? 12 : c.probes;
        for (int i = 0; i < c.probes; ++i)
            EXPECT_EQ(parameters.GetProbeProfile()->GetProbe(i)->IsIntervalMaskBitSet(0), i < limit ? 1 : 0) << i;
    }
}

TEST(WaveSolderReset, HumidityChannelsOfThe21SeriesDoNotRecord)
{
    CResetParameters parameters;
    CProbeProfile probes;
    for (int i = 0; i < 4; ++i) {
        CProbe probe;
        // Measurement type 3 marks the channel at index 2 as a humidity channel.
        probe.SetMeasurementType(i == 2 ? 3 : 0);
        probes.AddProbe(probe);
    }
    parameters.SetProbeProfile(probes);
    ApplyWaveSolderReset(parameters, 16, 0, false);
    EXPECT_EQ(parameters.GetProbeProfile()->GetProbe(1)->IsIntervalMaskBitSet(0), 1);
    EXPECT_EQ(parameters.GetProbeProfile()->GetProbe(2)->IsIntervalMaskBitSet(0), 0);
    // The humidity channel does not record but still has its interval. With four intervals for
    // four probes, the index of an interval stays the index of its probe.
    EXPECT_EQ(parameters.GetSampleProfile()->GetProbeSampleIntervals(0)->GetIntervalCount(), 4);
}

TEST_F(WaveSolderWizard, KeyProbesAndTheProbeDistanceOfThePallet)
{
    struct Case {
        int pallet;
        int probes;
        std::vector<int> keys;
        const char* sentence;
        UINT picture;
    };
    // The sentence names the first two key probes with the smaller first: 11 and 4 give "probes 4
    // and 11". The third is used in the placing texts. With 6 probes the pallet changes the keys
    // and the picture. With 8 or 12 the text and the picture for many probes are used, and with 8
    // all three keys are probe 1.
    const Case cases[] = {{1, 12, {11, 4, 12}, "probes 4 and 11 (many)", kWavePositionBitmapMany},
                          {0, 6, {6, 4, 5}, "probes 4 and 6", kWavePositionBitmapOther},
                          {1, 6, {5, 4, 6}, "probes 4 and 5", kWavePositionBitmap1},
                          {0, 8, {1, 1, 1}, "probes 1 and 1 (many)", kWavePositionBitmapMany}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probes);
        m_options.SetDefaultNumberOfProbes(c.probes);
        CWaveSolderWizardDlg wizard(nullptr, &m_comms, &m_options, &m_debug);
        wizard.m_bPalletFlag = c.pallet;
        CWaveSolderWizardPositionProbesDlg page(&wizard);
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(std::vector<int>(page.m_nKeyProbes, page.m_nKeyProbes + 3), c.keys);
        EXPECT_EQ(page.GetKeyProbeSentence(), CString(c.sentence));
        // Nothing stored yet: the pallet's default distance.
        EXPECT_EQ(page.GetDlgItemText(IDC_WAVE_PROBE_DISTANCE), CString(c.pallet == 1 ? "195" : "240"));
        EXPECT_EQ(page.GetPalletPictureId(), c.picture);
        // The placing texts: the third key probe, the sentence, the pallet
        // and its default distance in the user's length unit.
        const CUnitsFormatter& units = CUnitsExchange::Formatter();
        // The third key probe is the one whose place is described, and the other two serve as the
        // reference in the sentence.
        const std::string third = std::to_string(c.keys[2]);
        EXPECT_EQ(std::string(page.GetDlgItemText(IDC_WAVE_KEY_PROBE_TEXT).GetString()),
                  "Probe " + third + " (" + c.sentence + ") on " + (c.pallet == 1 ? "pallet one" : "other pallet") +
                      " at " + units.FormatLength(c.pallet == 1 ? 195 : 240) + " " + units.GetLengthUnitText());
        EXPECT_EQ(std::string(page.GetDlgItemText(IDC_WAVE_THIRD_PROBE_TEXT).GetString()),
                  "Probe " + third + " goes where " + c.sentence);
        EXPECT_EQ(std::string(page.GetDlgItemText(IDC_WAVE_LENGTH_UNIT).GetString()), units.GetLengthUnitText());

        // The bullet list: the heading, the fixing line, the two key-probe
        // lines and the last three statics' texts, under the heading only
        // without a bullet.
        CBulletPointList* list = page.GetBulletList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(page.GetDlgItem(kWaveBulletListId), list);
        EXPECT_TRUE(list->IsLaidOut());
        std::vector<std::string> texts;
        // GetItem gives null past the last entry, which ends the loop. The count of seven is
        // asserted before the entries are read by index.
        for (int i = 0; list->GetItem(i); ++i)
            texts.push_back(list->GetItem(i)->text.GetString());
        ASSERT_EQ(texts.size(), 7u);
        EXPECT_EQ(texts[0], page.GetDlgItemText(IDC_WAVE_BULLET_FIRST).GetString());
        EXPECT_EQ(texts[2], "Key: " + std::string(c.sentence) + ".");
        EXPECT_EQ(texts[3], "Third: " + std::to_string(c.keys[2]) + ".");
        EXPECT_EQ(texts[6], page.GetDlgItemText(4744).GetString());
        // Kind 2 is the heading, which has no bullet, and kind 0 is an ordinary line with one.
        EXPECT_EQ(list->GetItem(0)->kind, 2);
        EXPECT_EQ(list->GetItem(1)->kind, 0);
        // The page is not on screen, so isVisible would be false for any control. isVisibleTo asks
        // whether it would be seen if the page were shown.
        EXPECT_FALSE(page.GetDlgItem(IDC_WAVE_BULLET_FIRST)->isVisibleTo(&page));
        // A second showing keeps the one list.
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page.GetBulletList(), list);
    }
}

// Pixels of a clear red, as the probe marks of the wave pictures are drawn.
int CountRedPixels(const QImage& image)
{
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // All three channels have to fit. White and light grey also have a strong red channel,
            // and their green and blue keep them out of the count.
            red += pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60 ? 1 : 0;
        }
    return red;
}

TEST_F(WaveSolderWizard, PositioningPageHidesItsBulletStaticsAndShowsItsPicture)
{
    for (const bool languagePack : {true, false}) {
        SCOPED_TRACE(languagePack);
        // The language pack's bitmap 3059 is a plain green square.
        kalvix::ui::CScopedBitmapSource source([languagePack](UINT id, QImage& image) {
            if (!languagePack || id != IDB_WAVE_POSITION_PROBES)
                return false;
            image = QImage(10, 10, QImage::Format_RGB32);
            image.fill(Qt::green);
            return true;
        });
        CWaveSolderWizardDlg wizard(nullptr, &m_comms, &m_options, &m_debug);
        CWaveSolderWizardPositionProbesDlg page(&wizard);
        page.EnsureInitialised();
        page.resize(400, 400);
        // The page is shown and the events are handled before the picture is grabbed, so that
        // layout and sizes are settled.
        page.show();
        page.OnActivatePage(TRUE, TRUE);
        QApplication::processEvents();
        for (int id = 4735; id <= 4739; ++id) {
            SCOPED_TRACE(id);
            ASSERT_NE(page.GetDlgItemAs<CBulletPointStaticControl>(id), nullptr);
            EXPECT_FALSE(page.GetDlgItem(id)->isVisibleTo(&page));
        }
        auto* picture = page.GetDlgItemAs<CStaticBitmap>(4734);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetBitmapId(), 3059u);
        EXPECT_TRUE(picture->isVisibleTo(&page));
        // The control keeps its bitmap id in both rounds. A width of 0 is what tells that no
        // bitmap was found for it.
        EXPECT_EQ(picture->GetBitmapWidth(), languagePack ? 10 : 0);
        // Without the pack's bitmap the page draws its own picture: the
        // pallet with the red probe leads.
        const QImage shown = picture->grab().toImage();
        // The pack's square is plain green, so red can come from the page's own drawing alone. It
        // must be there without the pack and absent with it.
        EXPECT_EQ(CountRedPixels(shown) > 0, !languagePack);
    }
}

TEST(WavePalletPicture, DrawnOnTheButtonFaceWithTheKeyProbesMarked)
{
    const QColor face = kalvix::ui::ToQColor(GetSysColor(COLOR_BTNFACE));
    struct Case {
        UINT id;
        bool picture;
    };
    const Case cases[] = {{kWavePalletBitmap0, true},    {kWavePalletBitmap1, true},       {kWavePalletBitmapMany, true},
                          {kWavePositionBitmap1, true}, {kWavePositionBitmapOther, true}, {kWavePositionBitmapMany, true},
                          {4711, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A tall area: the pallet keeps its proportions and is centred.
        QImage image(120, 200, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            // The painter ends with this block, before the image is read. An image should not be
            // examined while a painter is still active on it.
            QPainter painter(&image);
            DrawWavePalletPicture(painter, QRect(10, 10, 100, 180), c.id);
        }
        EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(12, 12), face);
        EXPECT_EQ(image.pixelColor(12, 187), face);
        EXPECT_EQ(CountRedPixels(image) > 0, c.picture);
        // The centre of the area lies on the pallet for the known ids. The unknown id 4711 still
        // gets the button face over its area, but no pallet and no marks.
        EXPECT_EQ(image.pixelColor(60, 100) != face, c.picture);
    }
}

TEST_F(WaveSolderWizard, DistancesOutsideTheRangeKeepThePage)
{
    CBoxes boxes;
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {{"50", false}, {"2500", false}, {"300", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The debug options are shared by all the rows. The distance is put back to 0, so a
        // refused value cannot be mistaken for one stored earlier.
        m_debug.SetWaveSolderProbeDistance(0);
        CWaveSolderWizardDlg wizard(nullptr, &m_comms, &m_options, &m_debug);
        CWaveSolderWizardPositionProbesDlg page(&wizard);
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        page.SetDlgItemText(IDC_WAVE_PROBE_DISTANCE, CString(c.text));
        // UpdateData(TRUE) takes the values from the controls and checks them. For 50 and 2500 it
        // fails and the stored distance stays 0, while 300 passes and is stored.
        EXPECT_EQ(page.UpdateData(TRUE) != FALSE, c.accepted);
        EXPECT_EQ(m_debug.GetWaveSolderProbeDistance(), c.accepted ? 300 : 0);
        EXPECT_EQ(m_debug.GetWaveSolderProbeDistanceRQ7300(), 0);
    }
}

TEST_F(WaveSolderWizard, ProbeButtonsFollowTheLoggersProbeProfile)
{
    struct Case {
        int probes;
        int humidity;   // index of a humidity channel, -1 none
        int buttons;
        const char* firstCaption;
    };
    // Thirty probes are cut to 20 buttons with bare numbers as captions. Of 8 probes the humidity
    // channel gets no button, which leaves 7, and their captions carry the prefix.
    const Case cases[] = {{30, -1, 20, "1"}, {8, 2, 7, "P1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probes);
        CLoggerCommsLink link;
        // A link made without a logger has no logger object until this call, and the profile below
        // is filled in that object.
        link.CreateLogger();
        CProbeProfile* profile = link.GetLoggerObject()->GetResetParameters()->GetProbeProfile();
        for (int i = 0; i < c.probes; ++i) {
            CProbe probe;
            probe.SetMeasurementType(i == c.humidity ? 3 : 0);
            profile->AddProbe(probe);
        }
        CLoggerAttributes* attributes = link.GetLoggerObject()->GetCapabilities()->GetAttributes();
        attributes->SetLoggerType(9);
        attributes->SetProbeCount(c.probes);
        attributes->SetMemoryCapacity(100000);
        CWaveSolderWizardDlg wizard(nullptr, &link, &m_options, &m_debug);
        CWaveSolderWizardSelectProbesDlg page(&wizard);
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        CProbeButtonBank* bank = page.GetBank();
        ASSERT_NE(bank, nullptr);
        ASSERT_EQ(bank->GetButtonCount(), c.buttons);
        EXPECT_EQ(std::string(bank->GetButton(0)->GetCaption().GetString()), c.firstCaption);
        EXPECT_EQ(bank->GetButton(0)->GetPushOnPushOff(), 1);
        // Each button carries its probe's own colour (not an overlay's
        // lighter shade) and number (user data 10001 + index).
        const int third = c.humidity >= 0 ? 3 : 2;
        EXPECT_EQ(bank->GetButton(2)->GetTextColour(), m_options.GetProbeColors()->GetProbeColour(third, -1));
        EXPECT_NE(bank->GetButton(2)->GetTextColour(), m_options.GetProbeColors()->GetProbeColour(third, 0));
        EXPECT_EQ(*static_cast<int*>(bank->GetButton(2)->GetUserData()), kWaveProbeButtonId + 1 + third);
        EXPECT_EQ(page.GetDlgItem(kWaveProbeButtonId + third), bank->GetButton(2));
        if (c.humidity >= 0) {
            EXPECT_EQ(std::string(bank->GetButton(2)->GetCaption().GetString()), "P4");
        }
        // Square buttons of at most 25 pixels, in one row where the placeholder was.
        EXPECT_EQ(page.m_nButtonSize, std::min(25, (page.width() - page.GetDlgItem(IDC_WAVE_PROBE_PLACEHOLDER)->x()) / c.buttons - 2));
        EXPECT_EQ(bank->width(), c.buttons * (page.m_nButtonSize + 4));
        EXPECT_FALSE(page.GetDlgItem(IDC_WAVE_PROBE_PLACEHOLDER)->isVisibleTo(&page));
        // The recording time is the memory's for the temperature probes.
        EXPECT_GT(page.m_nRecordingTime, 0);
        const std::string summary = page.GetDlgItemText(IDC_WAVE_PROBE_SUMMARY).GetString();
        const CString intervalLine = page.GetDlgItemText(IDC_WAVE_INTERVAL_TEXT);
        EXPECT_EQ(intervalLine.Left(17), CString("One sample every "));
        // A percent sign left in the line would mean that a place in the text was not filled.
        EXPECT_EQ(intervalLine.Find('%'), -1);
        EXPECT_EQ(summary.substr(0, summary.find(' ')), std::to_string(c.buttons));

        // Pressed, latched and disabled buttons leave their probes out.
        bank->GetButton(1)->SetState(CEnhancedButton::StateLatched);
        bank->GetButton(2)->SetState(CEnhancedButton::StatePressed);
        bank->GetButton(3)->SetState(CEnhancedButton::StateDisabled);
        // Leaving the page is what stores the choice. Until this call the button states are not in
        // the wizard's analysis parameters, which hold one entry per button.
        page.OnActivatePage(FALSE, TRUE);
        const CWaveSolderAnalysisParameters& parameters = *wizard.m_pAnalysisParameters;
        ASSERT_EQ(parameters.GetProbeInclusionCount(), c.buttons);
        EXPECT_EQ(parameters.IsProbeIncluded(0), 1);
        EXPECT_EQ(parameters.IsProbeIncluded(1), 0);
        EXPECT_EQ(parameters.IsProbeIncluded(2), 0);
        EXPECT_EQ(parameters.IsProbeIncluded(3), 0);
        EXPECT_EQ(parameters.IsProbeIncluded(4), 1);

        // Showing the page again builds a fresh bank from the profile.
        page.OnActivatePage(TRUE, TRUE);
        ASSERT_NE(page.GetBank(), nullptr);
        EXPECT_EQ(page.GetBank()->GetButtonCount(), c.buttons);
        // Button 1 was latched before. In the new bank it is back to normal, so button states are
        // not carried over when the page is shown again.
        EXPECT_EQ(page.GetBank()->GetButton(1)->GetState(), CEnhancedButton::StateNormal);
    }
}

TEST_F(WaveSolderWizard, IntervalAndRecordingTimeTextsFollowTheLoggerType)
{
    // This table is laid over the fixture's for the length of the test and supplies the unit texts
    // that the summary and the display use.
    CScopedStringTable strings({{IDS_WAVE_PROBE_SUMMARY, "%d probes every %s %s"},
                                {IDS_WAVE_RECORDING_UNIT, "longest (%s)"},
                                {33122, "ms"},
                                {33126, "ms"},
                                {33128, "mm:ss.ss"},
                                {33153, "mm:ss"},
                                {33129, "hh:mm:ss"}});
    struct Case {
        int type;
        int waveFlag;
        int capacity;
        const char* summary;
        bool hours;
    };
    // 50 ms loggers show hundredths; the others tenths with the short unit.
    const Case cases[] = {
        {16, 1, 100000, "12 probes every 0:00.05 mm:ss.ss", false},
        {15, 0, 100000, "12 probes every 0:00.3 mm:ss", false},
        {21, 1, 100000000, "12 probes every 0:01.0 mm:ss", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CLoggerCommsLink link;
        link.CreateLogger();
        CProbeProfile* profile = link.GetLoggerObject()->GetResetParameters()->GetProbeProfile();
        for (int i = 0; i < 12; ++i)
            profile->AddProbe(CProbe());
        CLoggerAttributes* attributes = link.GetLoggerObject()->GetCapabilities()->GetAttributes();
        attributes->SetLoggerType(9);
        attributes->SetProbeCount(12);
        attributes->SetMemoryCapacity(c.capacity);
        // The type that decides is the last logger type in the options. The attributes say 9 in
        // each row and yet the interval changes from row to row.
        m_options.SetLastLoggerType(c.type);
        CWaveSolderWizardDlg wizard(nullptr, &link, &m_options, &m_debug);
        wizard.SetWaveType(c.waveFlag);
        CWaveSolderWizardSelectProbesDlg page(&wizard);
        page.EnsureInitialised();
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page.GetDlgItemText(IDC_WAVE_PROBE_SUMMARY), CString(c.summary));

        // Green on black, showing the longest recording.
        const CDigitalLedStatic* display = page.GetDisplay();
        ASSERT_EQ(page.GetDlgItem(IDC_WAVE_RECORDING_TIME), display);
        EXPECT_EQ(display->GetBackgroundColour(), RGB(0, 0, 0));
        EXPECT_EQ(display->GetUnlitColour(), RGB(0, 0, 0));
        EXPECT_EQ(display->GetLitColour(), RGB(20, 255, 20));
        const long long d = page.m_nRecordingTime;
        // An hour is 3600000 ms. From there on the display changes from the user's time format to
        // hours, minutes and seconds, and the unit text has to change with it.
        ASSERT_EQ(d >= 3600000, c.hours) << d;
        CString want;
        if (c.hours)
            want.Format("%02lld:%02lld:%02lld", d / 3600000, d / 60000 % 60, d / 1000 % 60);
        else
            want.Format("%lld", d);  // the user's time format: milliseconds
        EXPECT_EQ(display->GetText(), want);
        EXPECT_EQ(page.GetDlgItemText(IDC_WAVE_RECORDING_UNIT), CString(c.hours ? "longest (hh:mm:ss)" : "longest (ms)"));

        // Hours of a duration are no clock's: no AM or PM, nothing folded.
        if (c.hours) {
            const CUnitsFormatter twelveHour(CLocaleSettings::UnitedStates());
            CUnitsExchange::SetFormatter(&twelveHour);
            page.OnActivatePage(TRUE, TRUE);
            // The formatter is held by address and is a local of this block, so it is taken back
            // before the block ends.
            CUnitsExchange::SetFormatter(nullptr);
            const CString shown = display->GetText();
            EXPECT_EQ(shown.Find('M'), -1) << shown.GetString();
            // The hours before the first colon are compared as a whole number. A clock format
            // would fold a long recording at 12 or 24.
            EXPECT_EQ(atoll(shown.Left(shown.Find(':')).GetString()), d / 3600000) << shown.GetString();
        }
    }
}

TEST_F(WaveSolderWizard, ManyDefaultProbesForceTheFirstPallet)
{
    // The stored choice is pallet 0, which eight probes do not allow. The page first shows it as
    // stored, and activating the page then moves the choice to pallet 1 and disables the other
    // button.
    m_options.SetWaveSolderWizardDefaultPalletType(0);
    m_options.SetDefaultNumberOfProbes(8);
    CWaveSolderWizardDlg wizard(nullptr, &m_comms, &m_options, &m_debug);
    CWaveSolderWizardSelectTypeDlg page(&wizard);
    page.EnsureInitialised();
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_WAVE_PALLET_OTHER), 1u);
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_WAVE_PALLET1), 1u);
    EXPECT_FALSE(page.GetDlgItem(IDC_WAVE_PALLET_OTHER)->isEnabled());
    EXPECT_EQ(page.GetPalletBitmapId(), kWavePalletBitmapMany);
    // The picture is painted into the area the hidden control marks: the
    // key probes in red for wave type 3, nothing for wave type 5.
    const auto redInArea = [&page] {
        // The page is not shown, so its layout is activated by hand. Without that the area's
        // geometry could be out of date when the picture is grabbed.
        page.layout()->activate();
        const QImage image = page.grab().toImage();
        // Only the part of the area the page shows can be looked at.
        const QRect area = page.GetDlgItem(IDC_WAVE_PICTURE_AREA)->geometry() & image.rect();
        int red = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                red += pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60 ? 1 : 0;
            }
        return red;
    };
    EXPECT_GT(redInArea(), 0);
    page.CheckDlgButton(IDC_WAVE_TYPE3, 0);
    page.CheckDlgButton(IDC_WAVE_TYPE5, 1);
    // The buttons are set by the test and not clicked, so the page is told to bring its picture
    // and its enabled controls into line. For wave type 5 the picture id is 0, nothing red is
    // painted and the pallet choice is disabled.
    page.UpdateControls();
    EXPECT_EQ(page.GetPalletBitmapId(), 0u);
    EXPECT_EQ(redInArea(), 0);
    EXPECT_FALSE(page.GetDlgItem(IDC_WAVE_PALLET1)->isEnabled());
    page.CheckDlgButton(IDC_WAVE_TYPE5, 0);
    page.CheckDlgButton(IDC_WAVE_TYPE3, 1);
    page.UpdateControls();
    // Wave type 3 goes straight to the reset; the choice is stored.
    EXPECT_EQ(page.GetNextChoice(), 1);
    // Taking over the data stores the forced pallet both in the wizard and in the options, where
    // it replaces the 0 from the start of the test.
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(wizard.m_bPalletFlag, 1);
    EXPECT_EQ(m_options.GetWaveSolderWizardDefaultPalletType(), 1);
    EXPECT_EQ(m_options.GetWaveSolderWizardDefaultWaveType(), 3);
}

} // namespace run_wizards_test
