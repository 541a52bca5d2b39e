// The menu commands of the logger and of the current run that open a window
// of another part or change the run: through the document's command routing
// as the menu sends them.
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_rules.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/logger/measurement_correction.h"
#include "platform/ui/message_box.h"

#include <cmath>
#include <string>
#include <vector>

namespace logger_and_run_commands_test {

using namespace app_ui_fixture;

class LoggerAndRunCommands : public DocumentFixture
{
protected:
    LoggerAndRunCommands()
        : m_boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              messages.emplace_back(request.text);
              return answer;
          })
    {
    }
    int AuditEntries(const CVekfile* run) const
    {
        return run->GetAuditTrail() != nullptr ? run->GetAuditTrail()->GetCount() : 0;
    }
    kalvix::ui::CScopedMessageBoxHandler m_boxes;
    std::vector<std::string> messages;
    int answer = IDYES;
};

// Each logger command opens its window, the busy logger holding back all
// but the file-system viewer; the set-up's search command asks the dialog to
// search at once.
TEST_F(LoggerAndRunCommands, LoggerCommandsOpenTheirWindows)
{
    int viewer = 0, receivers = 0, brisko = 0;
    std::vector<int> setupModes;
    CScopedCommandRunner<SLoggerFileSystemRequest> a([&](SLoggerFileSystemRequest&) { return ++viewer, IDOK; });
    CScopedCommandRunner<SRadioReceiversRequest> b([&](SRadioReceiversRequest&) {
        EXPECT_TRUE(doc.IsBusy()) << "no other logger command starts while the receivers are read";
        return ++receivers, IDOK;
    });
    CScopedCommandRunner<SBriskoDemoRequest> c([&](SBriskoDemoRequest&) { return ++brisko, IDOK; });
    CScopedCommandRunner<SCommunicationsSetupRequest> d([&](SCommunicationsSetupRequest& r) {
        setupModes.push_back(r.mode);
        EXPECT_TRUE(r.diagnostics) << "the dialog can start the logger diagnostics";
        return IDOK;
    });
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy" : "idle");
        doc.SetBusy(busy);
        for (UINT id : {ID_VIEW_LOGGER_FILE_SYSTEM, ID_RADIO_RECEIVERS, ID_BRISKO_USB_MODE, ID_COMMUNICATIONS_SETUP,
                        ID_COMMUNICATIONS_SETUP_SEARCH})
            Run(id);
    }
    doc.SetBusy(false);
    EXPECT_EQ(viewer, 2) << "the viewer opens also while the logger is busy";
    EXPECT_EQ(receivers, 1);
    EXPECT_EQ(brisko, 2);
    EXPECT_EQ(setupModes, (std::vector<int>{0, 1}));
    EXPECT_FALSE(doc.IsBusy());
}

// Reading the logger's calibration: a run that has a logger correction
// keeps it unless the user agrees; a failed read changes nothing and leaves
// the logger free.
TEST_F(LoggerAndRunCommands, ReadingTheLoggersCalibrationAsksBeforeReplacing)
{
    CVekfile* run = AddRun(2, 40);
    auto* correction = new CMeasurementCorrection;
    correction->m_nLoggerCorrection = 1;
    run->SetLoggerMeasurementCorrection(correction, false);
    int reads = 0;
    CScopedCommandRunner<SLoggerCertificatesRequest> read([&](SLoggerCertificatesRequest& r) {
        EXPECT_NE(r.certificates, nullptr);
        EXPECT_TRUE(doc.IsBusy());
        ++reads;
        return IDCANCEL;
    });
    answer = IDNO;
    Run(ID_READ_LOGGER_CERTIFICATES);
    EXPECT_EQ(reads, 0);
    ASSERT_EQ(messages.size(), 1u);
    answer = IDYES;
    Run(ID_READ_LOGGER_CERTIFICATES);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(doc.IsBusy());
    EXPECT_EQ(run->GetLoggerMeasurementOffsets(), correction) << "a failed read keeps the run's correction";
}

// The set-point mode rounds the corrected readings to whole degrees after
// the user agrees; switching it off asks nothing; each writes its audit
// entry, and the menu offers the other command afterwards.
TEST_F(LoggerAndRunCommands, SetPointModeRoundsTheReadingsAndIsAudited)
{
    CVekfile* run = AddRun(2, 40);
    const double raw = run->GetProbeResult(0)->GetValue(7);
    ASSERT_NE(raw, std::round(raw)) << "the fixture's readings have fractions";
    auto enabled = [this](UINT id) {
        SCommandState state = doc.GetCommandState();
        return EvaluateCommandRule(id, state).enable == ECommandEnable::Enabled;
    };
    EXPECT_TRUE(enabled(ID_SET_POINT_MODE_ON));
    EXPECT_FALSE(enabled(ID_SET_POINT_MODE_OFF));

    answer = IDCANCEL;
    Run(ID_SET_POINT_MODE_ON);
    EXPECT_EQ(run->GetRoundValues(), 0) << "only Yes switches it on";
    const int entries = AuditEntries(run);

    answer = IDYES;
    Run(ID_SET_POINT_MODE_ON);
    EXPECT_EQ(run->GetRoundValues(), 1);
    EXPECT_EQ(run->GetProbeResult(0)->GetValue(7), std::round(raw));
    EXPECT_EQ(AuditEntries(run), entries + 1);
    EXPECT_TRUE(enabled(ID_SET_POINT_MODE_OFF));
    EXPECT_FALSE(enabled(ID_SET_POINT_MODE_ON));

    messages.clear();
    Run(ID_SET_POINT_MODE_OFF);
    EXPECT_TRUE(messages.empty()) << "switching off asks nothing";
    EXPECT_EQ(run->GetRoundValues(), 0);
    EXPECT_DOUBLE_EQ(run->GetProbeResult(0)->GetValue(7), raw);
    EXPECT_EQ(AuditEntries(run), entries + 2);
}

// The combined run: a new entry of type 11 that carries a copy of the run
// as its overlay; a recipe whose line speed cannot be used says so and
// makes nothing.
TEST_F(LoggerAndRunCommands, TheCombinedRunIsANewEntryOverItsOwnCopy)
{
    CVekfile* run = AddRun(3, 40);
    ASSERT_NE(run->GetRecipe(), nullptr);
    CLineSpeed& speed = run->GetRecipe()->GetLineSpeed();
    speed.Initialise(1, 2);   // two speeds: no combined run
    Run(ID_CREATE_DERIVED_RUN);
    EXPECT_EQ(doc.GetEntryCount(), 1);
    ASSERT_EQ(messages.size(), 1u);

    speed.Initialise(0, 1);
    speed.SetFirstSpeed(1.5);
    Run(ID_CREATE_DERIVED_RUN);
    ASSERT_EQ(doc.GetEntryCount(), 2);
    CVekfile* combined = doc.GetVekfile();
    ASSERT_NE(combined, run);
    EXPECT_EQ(combined->GetRunType(), 11);
    EXPECT_EQ(combined->GetSourceType(), 1) << "the combined run may be edited";
    EXPECT_EQ(combined->GetProbeCount(), 3);
    ASSERT_EQ(combined->GetOverlayCount(), 1);
    EXPECT_EQ(combined->GetOverlay(0)->GetRunType(), 0);
    EXPECT_EQ(run->GetRunType(), 0) << "the current run stays as it was";
}

// The developer aids put memos on the run: one per peak of the first
// probe, two per probe window from the fourth probe on.
TEST_F(LoggerAndRunCommands, DeveloperAidsMarkPeaksAndProbeWindows)
{
    // Two humps on every probe.
    auto humps = [](int, int i) { return 20.0 + 100.0 * std::exp(-std::pow((i % 50 - 25) / 6.0, 2.0)); };
    CVekfile* run = AddRunEntry(MakeSampleRun(5, 100, humps, false), "humps.vek");
    const int before = run->GetMemoCount();
    Run(ID_TEST_MARK_PEAKS);
    const int peaks = run->GetMemoCount() - before;
    EXPECT_GE(peaks, 1);
    if (peaks > 0) {
        const CMemo* first = run->GetMemo(before);
        CMilliseconds tip, anchor;
        double tipValue = 0, anchorValue = 0;
        first->GetEndPoint(tip, tipValue);
        first->GetPosition(anchor, anchorValue);
        EXPECT_NEAR(anchorValue - tipValue, 10.0, 1e-9) << "the text 10 above the peak";
        EXPECT_EQ(std::string(first->GetText()).rfind("0: ", 0), 0u);
    }
    Run(ID_TEST_MARK_WINDOWS);
    EXPECT_EQ(run->GetMemoCount() - before - peaks, 4) << "probes 4 and 5, start and end";
    EXPECT_EQ(std::string(run->GetMemo(before + peaks)->GetText()).rfind("4: ", 0), 0u);
}

}  // namespace logger_and_run_commands_test
