// The document's side of the live pop-ups: alarms of its runs shown one at
// a time, a closed run's queued alarms dropped, and the count-down alert
// closed by the operator moving the count-down on.
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/opc/opc_logger_tags.h"
#include "kalvix/app/ui/document/kalvix_doc_realtime_alarms.h"
#include "kalvix/app/ui/document/kalvix_doc_survey_state.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/comms/ui/live/count_down_alerts_manager.h"
#include "kalvix/comms/ui/live/real_time_alarm_windows.h"
#include "kalvix/comms/ui/live/tests/live_alarm_fixture.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace kalvix_doc_realtime_alarms_test {

using namespace app_ui_fixture;

using live_alarm_fixture::AlarmAcknowledgements;
using live_alarm_fixture::MakeLiveAlarm;

class DocRealTimeAlarmsTest : public ::testing::Test
{
protected:
    DocRealTimeAlarmsTest()
    {
        options.SetIniFile(folder.Path("Vantrel.ini"));
        options.SetAlarmBeep(0);
        services.options = &options;
        services.unitsFormatter = &units;
        doc.SetFrame(&frame);
        doc.SetOptions(&options);
    }
    ~DocRealTimeAlarmsTest() override
    {
        doc.SetFrame(nullptr);
        QApplication::processEvents();
    }
    CVekfile* AddRun()
    {
        std::unique_ptr<CVekfile> run = MakeRun(2, 20);
        CVekfile* raw = run.get();
        const std::string path = folder.Path("run" + std::to_string(doc.GetEntryCount()) + ".vek");
        raw->SetFilename(path.c_str());
        doc.AppendEntry(path.c_str(), run.release());
        frame.AddRunTab("x", "", TRUE, FALSE, -1);
        return raw;
    }
    CRealTimeAlarmQueue& Queue() { return *doc.GetRealTimeAlarms()->queue; }

    QApplication& app = kalvix::ui::test::App();
    kalvix::ui::CScopedBeepHandler beeps{[](UINT) {}};
    kalvix::ui::CScopedToneHandler tones{[](UINT, UINT) {}};
    kalvix::ui::CScopedMessageBoxHandler boxes{[](const kalvix::ui::SMessageBoxRequest&) { return IDNO; }};
    ScratchFolder folder;
    CGlobalOptions options{kProductOven};
    CUnitsFormatter units;
    CFakeAppServices services;
    FakeFrame frame;
    CKalvixDoc doc;
};

TEST_F(DocRealTimeAlarmsTest, AlarmsShowOneAtATimeAndAClosedRunsQueuedAlarmsGo)
{
    CVekfile* first = AddRun();
    CVekfile* second = AddRun();
    doc.RaiseRealTimeAlarms(first, {MakeLiveAlarm(CAlarm::notifyAlarmWindow, "a1"),
                                    MakeLiveAlarm(CAlarm::notifyAlarmWindow, "a2"),
                                    MakeLiveAlarm(CAlarm::notifyAlarmWindow, "a3")});
    doc.RaiseRealTimeAlarms(second, {MakeLiveAlarm(CAlarm::notifyAlertWindow, "b")});
    ASSERT_NE(Queue().GetAlarmWindow(), nullptr);
    EXPECT_EQ(Queue().GetAlarmWindow()->GetAlarm()->GetText().str(), "a1");
    EXPECT_EQ(Queue().GetQueuedCount(), 3);
    // The window names its run by an identifier the document answers.
    const int firstId = Queue().GetAlarmWindow()->m_nRunId;
    EXPECT_EQ(doc.FindVekfileById(firstId), first);
    EXPECT_EQ(doc.FindVekfileById(firstId + 100), nullptr);
    EXPECT_NE(second->GetRunId(), firstId);

    // OK acknowledges into the run that raised it, and the next alarm shows.
    Queue().GetAlarmWindow()->OnOK();
    EXPECT_EQ(AlarmAcknowledgements(*first), 1);
    ASSERT_NE(Queue().GetAlarmWindow(), nullptr);
    EXPECT_EQ(Queue().GetAlarmWindow()->GetAlarm()->GetText().str(), "a2");

    // The first run is closed: its last alarm goes, the other run's alert
    // shows.
    doc.CloseEntry(0, TRUE, FALSE);
    ASSERT_EQ(doc.GetEntryCount(), 1);
    EXPECT_EQ(doc.FindVekfileById(firstId), nullptr);
    Queue().GetAlarmWindow()->OnCancel();
    EXPECT_EQ(Queue().GetAlarmWindow(), nullptr);
    ASSERT_NE(Queue().GetAlertWindow(), nullptr);
    EXPECT_EQ(Queue().GetAlertWindow()->GetAlertCount(), 1);
    EXPECT_EQ(Queue().GetQueuedCount(), 0);
}

// A further logger of a live session is a member of the tab's run: its
// alarm is acknowledged into its own audit trail, and its queued alarm is
// still shown; once the member has left the set its alarms are dropped.
TEST_F(DocRealTimeAlarmsTest, AnAlarmOfAFurtherLoggerInTheSetIsAcknowledgedIntoItsRun)
{
    CVekfile* base = AddRun();
    std::unique_ptr<CVekfile> owned = MakeRun(2, 20);
    CVekfile* member = owned.get();
    member->SetLoggerNumber(22);
    ASSERT_GE(base->AddOverlay(owned.release()), 0);
    doc.RaiseRealTimeAlarms(member, {MakeLiveAlarm(CAlarm::notifyAlarmWindow, "m1"),
                                     MakeLiveAlarm(CAlarm::notifyAlarmWindow, "m2")});
    ASSERT_NE(Queue().GetAlarmWindow(), nullptr);
    // The window names the tab's run and the member's place in its set.
    EXPECT_EQ(doc.FindVekfileById(Queue().GetAlarmWindow()->m_nRunId), base);
    EXPECT_EQ(Queue().GetAlarmWindow()->GetAlarm()->m_nRunIndex, 0);
    Queue().GetAlarmWindow()->OnOK();
    EXPECT_EQ(AlarmAcknowledgements(*member), 1);
    EXPECT_EQ(AlarmAcknowledgements(*base), 0);
    ASSERT_NE(Queue().GetAlarmWindow(), nullptr) << "the member's queued alarm is shown";
    EXPECT_EQ(Queue().GetAlarmWindow()->GetAlarm()->GetText().str(), "m2");
    Queue().GetAlarmWindow()->OnCancel();

    doc.RaiseRealTimeAlarms(member, {MakeLiveAlarm(CAlarm::notifyAlarmWindow, "m3"),
                                     MakeLiveAlarm(CAlarm::notifyAlarmWindow, "m4")});
    base->RemoveOverlay(0);
    delete member;
    Queue().GetAlarmWindow()->OnCancel();
    EXPECT_EQ(Queue().GetAlarmWindow(), nullptr) << "a left member's queued alarm is dropped";
}

// A tab kept from an earlier session still holds the id a new session's
// run starts with: the new run's queued alarm is still its own.
TEST_F(DocRealTimeAlarmsTest, ARunKeptFromAnEarlierSessionDoesNotTakeANewRunsAlarms)
{
    CVekfile* earlier = AddRun();
    CVekfile* current = AddRun();
    earlier->SetRunId(1);
    current->SetRunId(1);
    doc.RaiseRealTimeAlarms(current, {MakeLiveAlarm(CAlarm::notifyAlarmWindow, "c1"),
                                      MakeLiveAlarm(CAlarm::notifyAlarmWindow, "c2")});
    ASSERT_NE(Queue().GetAlarmWindow(), nullptr);
    EXPECT_EQ(doc.FindVekfileById(Queue().GetAlarmWindow()->m_nRunId), current);
    EXPECT_EQ(earlier->GetRunId(), 1) << "the earlier run keeps its id";
    Queue().GetAlarmWindow()->OnOK();
    ASSERT_NE(Queue().GetAlarmWindow(), nullptr);
    Queue().GetAlarmWindow()->OnOK();
    EXPECT_EQ(AlarmAcknowledgements(*current), 2);
    EXPECT_EQ(AlarmAcknowledgements(*earlier), 0);
}

// An alarm put on screen redraws the run it came from when that run is
// shown; one that waits in the queue, or one of a run in another tab, does
// not.
TEST_F(DocRealTimeAlarmsTest, AnAlarmOnScreenRedrawsTheRunShown)
{
    RecordingView view;
    doc.AddView(&view);
    CVekfile* hidden = AddRun();
    CVekfile* shown = AddRun();
    doc.SetCurrentEntry(1);
    view.Clear();
    doc.RaiseRealTimeAlarms(hidden, {MakeLiveAlarm(CAlarm::notifyAlarmWindow, "other tab")});
    EXPECT_EQ(view.Count(kHintRedraw), 0);
    Queue().GetAlarmWindow()->OnCancel();
    doc.RaiseRealTimeAlarms(shown, {MakeLiveAlarm(CAlarm::notifyAlarmWindow, "shown")});
    EXPECT_EQ(view.Count(kHintRedraw), 1);
    doc.RaiseRealTimeAlarms(shown, {MakeLiveAlarm(CAlarm::notifyAlarmWindow, "queued")});
    EXPECT_EQ(view.Count(kHintRedraw), 1) << "a queued alarm waits";
    doc.RemoveView(&view);
}

// The alert window's help is the survey's in a furnace installation and
// the live run's elsewhere; an alert during a survey that marks the graph
// ("AddTUSVerticalMarkersInRealtime") redraws the views with its marker.
TEST_F(DocRealTimeAlarmsTest, AlertsTakeTheirInstallationsHelpAndMarkASurveysGraph)
{
    RecordingView view;
    doc.AddView(&view);
    CVekfile* run = AddRun();
    struct SCase
    {
        int family;
        bool surveying;
        int markers;
        UINT topic;
        int redraws;
    };
    for (const SCase& c : {SCase{kProductFurnace, true, 1, 2463, 1}, SCase{kProductFurnace, true, 0, 2463, 0},
                           SCase{kProductFurnace, false, 1, 2463, 0}, SCase{kProductOven, false, 1, 5496, 0}}) {
        SCOPED_TRACE(testing::Message() << c.family << " " << c.surveying << " " << c.markers);
        doc.SetProductFamily(c.family);
        doc.GetSurvey().running = c.surveying;
        options.SetAddTUSVerticalMarkersInRealtime(c.markers);
        view.Clear();
        doc.RaiseRealTimeAlarms(run, {MakeLiveAlarm(CAlarm::notifyAlertWindow, "alert")});
        ASSERT_NE(Queue().GetAlertWindow(), nullptr);
        services.helpTopics.clear();
        Queue().GetAlertWindow()->GetDlgItemAs<QPushButton>(9)->click();
        EXPECT_EQ(services.helpTopics, std::vector<UINT>{c.topic});
        EXPECT_EQ(view.Count(kHintMemosChanged), c.redraws);
        Queue().GetAlertWindow()->OnOK();
    }
    doc.GetSurvey().running = false;
    doc.RemoveView(&view);
}

TEST_F(DocRealTimeAlarmsTest, ClosingTheCountDownAlertStartsTheStabilisingPeriod)
{
    options.SetAllowCountDownAlerts(1);
    options.SetAllowCountDownAlertsForTUSOnly(0);
    options.SetCountDownInitialWaitTime(10);
    CCountDownAlertsManager* countDown = doc.GetCountDownAlerts();
    ASSERT_NE(countDown, nullptr);
    countDown->Start();
    ASSERT_TRUE(countDown->IsActive());
    for (int tick = countDown->GetTicksToWait(); tick > 0; --tick)
        countDown->OnTick();
    CRealTimeAlertDlg* window = doc.GetRealTimeAlarms()->countDownWindow.get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_bCountDownAlert, 1);
    EXPECT_EQ(window->GetAlertCount(), 1);
    EXPECT_EQ(countDown->GetStage(), 0);

    window->OnOK();
    EXPECT_EQ(doc.GetRealTimeAlarms()->countDownWindow, nullptr);
    EXPECT_EQ(countDown->GetStage(), 1);
    countDown->Stop();
}

// With "EnableOPC" on, an alarm or alert put on screen sets the count and
// last-description items of the logger that raised it; one that waits in
// the queue does so only once it is shown, and nothing is set with the
// option off.
TEST_F(DocRealTimeAlarmsTest, AnAlarmOnScreenSetsItsLoggersOpcItems)
{
    std::vector<std::string> items;   // "transmitter property value"
    doc.GetApplicationHooks().publishOpcLoggerValue = [&items](int transmitter, int property, const void* value) {
        const bool text = property == kOpcLastRunAlarmDescription || property == kOpcLastRunAlertDescription;
        items.push_back(std::to_string(transmitter) + " " + std::to_string(property) + " " +
                        (text ? std::string(static_cast<const char*>(value))
                              : std::to_string(*static_cast<const std::int32_t*>(value))));
    };
    CVekfile* run = AddRun();
    run->SetLoggerNumber(77);
    for (const bool opc : {false, true}) {
        SCOPED_TRACE(opc);
        options.SetEnableOPC(opc ? 1 : 0);
        items.clear();
        doc.RaiseRealTimeAlarms(run, {MakeLiveAlarm(CAlarm::notifyAlarmWindow, "a1"),
                                      MakeLiveAlarm(CAlarm::notifyAlarmWindow, "a2")});
        const std::string alarms = std::to_string(run->CountKindOneAlarms(false));
        const auto expectShown = [&](const std::vector<std::string>& expected) {
            ASSERT_EQ(items.size(), expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(items[i].substr(0, expected[i].size()), expected[i]) << items[i];
        };
        if (!opc) {
            EXPECT_TRUE(items.empty());
        } else {
            expectShown({"77 14 " + alarms, "77 15 "});
        }
        Queue().GetAlarmWindow()->OnCancel();
        if (opc) {
            expectShown({"77 14 " + alarms, "77 15 ", "77 14 " + alarms, "77 15 "});
        }
        Queue().GetAlarmWindow()->OnCancel();
        items.clear();
        doc.RaiseRealTimeAlarms(run, {MakeLiveAlarm(CAlarm::notifyAlertWindow, "b")});
        if (opc)
            expectShown({"77 16 " + std::to_string(run->GetAlertCount(false)), "77 17 "});
        else
            EXPECT_TRUE(items.empty());
        Queue().GetAlertWindow()->OnCancel();
    }
    doc.GetApplicationHooks().publishOpcLoggerValue = nullptr;
}

// With the developer's diagnostics on, a session's start empties
// "Diagnostic.txt" in the run-file folder and every status adds its pieces:
// one line per sequence number missed before it (or one for a failed
// check), then its own text, each time-stamped while the stamps are on.
// Without the option nothing is written.
TEST_F(DocRealTimeAlarmsTest, TheDiagnosticFileHoldsEveryStatusOfTheSession)
{
    CScopedStringTable texts{{{2507, "failed %d\r\n"}, {2508, "missed %d\r\n"}}};
    const std::filesystem::path dir = std::filesystem::path(folder.Path("x")).parent_path();
    options.SetVekfileDir(dir.string().c_str());
    const std::filesystem::path file = dir / "Diagnostic.txt";
    CGlobalDebugOptions debug;
    services.debugOptions = &debug;
    CTelemetryStatus missedThree;
    missedThree.SetSequenceId(10);
    missedThree.AddMissedPackets(3);
    missedThree.SetMessage("status 10\r\n");
    CTelemetryStatus failed;
    failed.SetSequenceId(11);
    failed.AddMissedPackets(2);
    failed.SetPacketState(CTelemetryStatus::kPacketCheckFailed);
    failed.SetMessage("Checksum invalid.");
    const std::string pieces[] = {"missed 7\r\n", "missed 8\r\n", "missed 9\r\n", "status 10\r\n",
                                  "failed 11\r\n", "Checksum invalid."};
    const std::regex stamp("[A-Z][a-z]+day, [A-Z][a-z]+ [0-9]{2} - [0-9]{2}-[0-9]{2}-[0-9]{2}: ");
    for (const int stamps : {1, 0}) {
        SCOPED_TRACE(stamps);
        std::ofstream(file, std::ios::binary) << "an earlier session\r\n";
        debug.SetSaveDiagnosticInformation(TRUE);
        debug.SetTimeStampDiagnostics(stamps);
        doc.CreateDiagnosticFile();
        doc.WriteTelemetryDiagnostics(&missedThree);
        doc.WriteTelemetryDiagnostics(&failed);
        std::ostringstream read;
        read << std::ifstream(file, std::ios::binary).rdbuf();
        std::string rest = read.str();
        for (const std::string& piece : pieces) {
            std::smatch found;
            if (stamps == 1) {
                ASSERT_TRUE(std::regex_search(rest, found, stamp, std::regex_constants::match_continuous)) << rest;
                rest = found.suffix();
            }
            ASSERT_EQ(rest.substr(0, piece.size()), piece);
            rest = rest.substr(piece.size());
        }
        EXPECT_EQ(rest, "");
    }
    // Off: the file is neither emptied nor written.
    debug.SetSaveDiagnosticInformation(FALSE);
    std::ofstream(file, std::ios::binary) << "kept";
    doc.CreateDiagnosticFile();
    doc.WriteTelemetryDiagnostics(&missedThree);
    std::ostringstream read;
    read << std::ifstream(file, std::ios::binary).rdbuf();
    EXPECT_EQ(read.str(), "kept");
    services.debugOptions = nullptr;
}

}  // namespace kalvix_doc_realtime_alarms_test
