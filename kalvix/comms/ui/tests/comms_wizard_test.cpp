// The communications wizard base: a fresh logger when made, the live run
// its ten handlers fill, the probe-fault alarm, the Cancel question and the
// registrations let go with the wizard.
#include "kalvix/comms/ui/comms_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/raise_comms_event.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace comms_wizard_test {
namespace {

// Supplies the two overrides with stubs that report success without making a page. That is enough
// here, since the tests call the wizard's own methods and don't walk through pages.
class CPlainCommsWizard : public CCommsWizard
{
public:
    using CCommsWizard::CCommsWizard;
    int CreatePages() override { return 1; }
    int DefineSequence() override { return 1; }
};

// Gives each test a comms manager on a fake host, together with services that point to the
// fixture's options and manager. The host is declared before the manager, which is built with its
// address.
class CommsWizard : public ::testing::Test
{
protected:
    CommsWizard()
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.debugOptions = &debug;
        services.commsManager = &manager;
    }
    // Sends an event to the handlers registered with the manager. The mask picks the event and
    // count is the number of arguments it claims to have; the tests below show 0 when nobody
    // listens and -1 when a handler rejects the count.
    int Raise(int mask, int count, void* first = nullptr, void* second = nullptr, long value = 0)
    {
        return kalvix::testing::RaiseCommsEvent(manager, mask, count, first, second, value);
    }
    // Looks at the free bit in each slot's mask, so a test can tell whether registrations were
    // given back.
    int FreeSlots() const
    {
        int free = 0;
        for (int i = 0; i < manager.GetHandlerSlotCount(); ++i)
            free += (manager.GetHandlerMask(i) & kCommsSlotFree) != 0 ? 1 : 0;
        return free;
    }

    CGlobalOptions options;
    CGlobalDebugOptions debug;
    CFakeAppServices services;
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
};

TEST_F(CommsWizard, MadeOnTheApplicationsManagerWithAFreshLogger)
{
    // The name marks the old logger object. Comparing pointers would prove less, because a new
    // object may be given the address of the one just deleted.
    manager.GetLogger()->SetDeviceName("the old logger object");
    // No manager is passed in, so the wizard takes the one from the application services.
    CPlainCommsWizard wizard(0, nullptr, nullptr, 4);
    EXPECT_EQ(wizard.GetCommsManager(), &manager);
    ASSERT_NE(manager.GetLogger(), nullptr);
    EXPECT_TRUE(manager.GetLogger()->GetDeviceName().IsEmpty()) << "a logger object made afresh";
    // The logger wizards are handed the same manager as their link.
    EXPECT_EQ(GetApplicationCommsLink(), manager.GetCommsLink());
}

TEST_F(CommsWizard, TheLiveRunTakesTheHandlersAndTheWizardLetsThemGo)
{
    {
        CPlainCommsWizard wizard(0, nullptr, &manager, 4);
        // Takes the debug options away for a moment: StartLiveRun must then fail with 0 and leave
        // no half-made run behind.
        services.debugOptions = nullptr;
        EXPECT_EQ(wizard.StartLiveRun(), 0) << "no debug options";
        EXPECT_EQ(wizard.GetLiveRun(), nullptr);
        services.debugOptions = &debug;
        ASSERT_EQ(wizard.StartLiveRun(), 1);
        ASSERT_NE(wizard.GetLiveRun(), nullptr);
        EXPECT_NE(wizard.GetLiveRun()->GetProcessFile(), nullptr);
        int ids[kCommsWizardHandlerCount];
        for (int i = 0; i < kCommsWizardHandlerCount; ++i) {
            // A handler id of 0 or more means the registration succeeded. The ids are kept to
            // compare with those after the second start.
            ids[i] = wizard.GetHandlerId(i);
            EXPECT_GE(ids[i], 0) << i;
        }
        // A second live run replaces the first and keeps the registrations.
        ASSERT_EQ(wizard.StartLiveRun(), 1);
        for (int i = 0; i < kCommsWizardHandlerCount; ++i)
            EXPECT_EQ(wizard.GetHandlerId(i), ids[i]) << i;
        // The wizard's handlers leave no slot free while it lives. After its destruction as many
        // slots are free as it had handlers, so each registration was given back.
        EXPECT_EQ(FreeSlots(), 0);
    }
    EXPECT_EQ(FreeSlots(), kCommsWizardHandlerCount);
    // Raising an event after the wizard has gone must reach no handler. One left behind would be
    // called for an object that no longer exists.
    EXPECT_EQ(Raise(kCommsEventFirstStatusWord, 4, nullptr, nullptr, 7), 0) << "nobody listens";
}

TEST_F(CommsWizard, WhatTheLoggerReportsReachesTheLiveRun)
{
    CPlainCommsWizard wizard(0, nullptr, &manager, 4);
    // Nothing happens before there is a live run.
    EXPECT_EQ(Raise(kCommsEventResetParameters, 3), 0);
    ASSERT_EQ(wizard.StartLiveRun(), 1);
    CVekfile* run = wizard.GetLiveRun();

    // Reset parameters: copied once, never over the run's own; the run is
    // the installation's site's and company's.
    options.SetDefaultSite("Line 4");
    options.SetDefaultCompanyName("Ovenworks");
    CScopedProgramOptions programOptions(&options);
    EXPECT_EQ(Raise(kCommsEventResetParameters, 3), 1);
    EXPECT_EQ(run->m_strSite, CString("Line 4"));
    EXPECT_EQ(run->m_strCompany, CString("Ovenworks"));
    ASSERT_NE(run->GetResetParameters(), nullptr);
    // The pointer is remembered so that the second event can be shown to leave the run's existing
    // object in place instead of making a new one.
    CResetParameters* own = run->GetResetParameters();
    EXPECT_EQ(Raise(kCommsEventResetParameters, 3), 1);
    EXPECT_EQ(run->GetResetParameters(), own);
    // The operator is expected in capitals, so the user name is converted before the comparison.
    CString user = CVekfile::GetUserName();
    user.MakeUpper();
    EXPECT_EQ(run->GetOperatorName(), user);

    // Status words, the temperature-limit flag and a wrong count.
    Raise(kCommsEventFirstStatusWord, 4, nullptr, nullptr, 0x21);
    Raise(kCommsEventSecondStatusWord, 4, nullptr, nullptr, 0x42);
    EXPECT_EQ(run->GetStatusWord(), 0x21);
    EXPECT_EQ(run->GetStatusWord2(), 0x42);
    // A flag value of 0 adds bit 12 to the first status word, 0x21 + 0x1000 = 0x1021, and keeps
    // the bits already there. A value of 1 leaves the word as it is and sets stop reason 2.
    Raise(kCommsEventWarningFlag, 4, nullptr, nullptr, 0);
    EXPECT_EQ(run->GetStatusWord(), 0x1021);
    Raise(kCommsEventWarningFlag, 4, nullptr, nullptr, 1);
    EXPECT_EQ(run->GetStopReason(), 2);
    // This event carries four arguments. With five the handler returns -1 and must not touch the
    // run, so the word is still 0x1021 and not 1.
    EXPECT_EQ(Raise(kCommsEventFirstStatusWord, 5, nullptr, nullptr, 1), -1);
    EXPECT_EQ(run->GetStatusWord(), 0x1021);

    // Attributes: the logger's name, type and firmware; the trigger time
    // only when later than 1 January 1980.
    CLoggerAttributes attributes;
    attributes.SetLoggerType(16);
    attributes.SetIdentityString("A1234", 0);
    const COleDateTime start(2025, 6, 1, 8, 0, 0);
    // Gives the run a start time of its own first, so that a trigger time which is ignored can be
    // seen to leave it unchanged.
    run->SetStartDateTime(start);
    struct SCase {
        COleDateTime trigger;
        COleDateTime expected;
    };
    // The first case lies exactly on the limit: midnight on 1 January 1980 is not later than
    // itself, so the run's start stays. The second is later and replaces it.
    const SCase cases[] = {
        {COleDateTime(1980, 1, 1, 0, 0, 0), start},
        {COleDateTime(2026, 2, 3, 4, 5, 6), COleDateTime(2026, 2, 3, 4, 5, 6)},
    };
    for (const SCase& c : cases) {
        // The trigger time sits inside a quantity, the quantity inside definitions and those
        // inside the profile, so the parts are filled from the inside outwards.
        CTriggerProfile trigger;
        CTriggerDefinitions definitions;
        CTriggerQuantity quantity;
        quantity.SetTriggerTime(c.trigger);
        definitions.AddTriggerQuantity(quantity);
        trigger.AddTriggerDefinitions(definitions);
        // This event returns 0 even when it is handled, the same as with no listener, so the proof
        // lies in what the run holds afterwards.
        EXPECT_EQ(Raise(kCommsEventAttributesAndTrigger, 5, &trigger, &attributes), 0);
        EXPECT_EQ(run->GetStartDateTime(), c.expected);
    }
    EXPECT_EQ(run->GetLoggerType(), 16);
    // The name is built from the identity: "A1234" becomes "Logger #A1234".
    EXPECT_EQ(run->GetLoggerName(), CString("Logger #A1234"));
}

// The logger's temperatures come through the manager as the logger reports
// them: the internal one alone, or with the highest it reached second.
TEST_F(CommsWizard, TheLoggersTemperaturesReachTheLiveRun)
{
    CPlainCommsWizard wizard(0, nullptr, &manager, 4);
    ASSERT_EQ(wizard.StartLiveRun(), 1);
    CVekfile* run = wizard.GetLiveRun();
    // Fetched after the wizard was made, because making the wizard replaces the manager's logger
    // and an earlier pointer would be stale.
    CLogger* logger = manager.GetLogger();
    const CDegreesC internal(31.5, kUnitCelsius);
    // A null second pointer means that no highest temperature was reported, and the run's second
    // temperature then reads 0.
    logger->ReportTemperatures(&internal, nullptr);
    EXPECT_DOUBLE_EQ(run->GetLoggerInternalTemperature().GetCelsius(), 31.5);
    EXPECT_DOUBLE_EQ(run->GetSecondLoggerTemperature().GetCelsius(), 0.0) << "no second temperature given";

    const CDegreesC later(33.0, kUnitCelsius);
    CDegreesC highest(47.25, kUnitCelsius);
    logger->ReportTemperatures(&later, &highest);
    EXPECT_DOUBLE_EQ(run->GetLoggerInternalTemperature().GetCelsius(), 33.0);
    EXPECT_DOUBLE_EQ(run->GetSecondLoggerTemperature().GetCelsius(), 47.25);

    // A copy of the run (as the document keeps it) carries it along.
    CVekfile copy;
    // The second temperature has to be part of CopyFrom, or it would be lost when a run is copied.
    copy.CopyFrom(*run);
    EXPECT_DOUBLE_EQ(copy.GetSecondLoggerTemperature().GetCelsius(), 47.25);
}

TEST_F(CommsWizard, AProbeFaultAlarmIsRaisedOnceAbove2000)
{
    CPlainCommsWizard wizard(0, nullptr, &manager, 4);
    ASSERT_EQ(wizard.StartLiveRun(), 1);
    CVekfile* run = wizard.GetLiveRun();
    // Samples run from 1996 to 2000 for i from 0 to 4, so the maximum falls exactly on the limit.
    // The comparison is strict and no alarm is added.
    std::unique_ptr<CVekfile> made = MakeSampleRun(2, 5, [](int, int i) { return 1996.0 + i; }, false);
    *run = *made;
    wizard.AddProbeFaultAlarm();
    EXPECT_EQ(run->GetAlarmCount(), 0) << "a maximum of exactly 2000 is no fault";
    // A single value of 2000.5, the last sample of the second probe, is enough, so the search must
    // not stop at the first probe or before the final sample.
    made = MakeSampleRun(2, 5, [](int p, int i) { return p == 1 && i == 4 ? 2000.5 : 20.0; }, false);
    *run = *made;
    // Called twice on purpose: the second call must notice the alarm already there and add no
    // other.
    wizard.AddProbeFaultAlarm();
    wizard.AddProbeFaultAlarm();
    ASSERT_EQ(run->GetAlarmCount(), 1);
    EXPECT_EQ(run->GetAlarm(0)->GetSource(), CAlarm::sourceRunCheck);
}

TEST_F(CommsWizard, CancelWithALiveRunAsksFirst)
{
    // One way of pressing Cancel: the state of the wizard, the answer the message box would give,
    // how many questions are expected and the end code. An end code of 0 means the wizard is still
    // open.
    struct SCase {
        bool liveRun;
        bool noConfirmation;
        int answer;
        size_t asked;
        int endCode;
    };
    // Without a live run there is nothing to lose and no question comes. With one, No keeps the
    // wizard open and Yes ends it. In the last case confirmation is switched off, so the prepared
    // No goes unused and the wizard closes.
    const SCase cases[] = {
        {false, false, IDNO, 0, IDCANCEL},
        {true, false, IDNO, 1, 0},
        {true, false, IDYES, 1, IDCANCEL},
        {true, true, IDNO, 0, IDCANCEL},
    };
    for (const SCase& c : cases) {
        std::vector<CString> asked;
        // Answers the message box in place of a user and notes its text. The list and the handler
        // are made anew for each case, so the count starts from zero.
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest& request) {
            asked.emplace_back(request.text);
            return c.answer;
        });
        CPlainCommsWizard wizard(0, nullptr, &manager, 4);
        if (c.liveRun) {
            ASSERT_EQ(wizard.StartLiveRun(), 1);
        }
        wizard.SetNoConfirmation(c.noConfirmation ? 1 : 0);
        // Cancel goes in as a command, so the wizard's own handling decides whether to ask before
        // it ends.
        wizard.OnCommand(IDCANCEL);
        EXPECT_EQ(asked.size(), c.asked) << c.liveRun << c.noConfirmation << c.answer;
        EXPECT_EQ(wizard.GetEndCode(), c.endCode) << c.liveRun << c.noConfirmation << c.answer;
    }
}

} // namespace
} // namespace comms_wizard_test
