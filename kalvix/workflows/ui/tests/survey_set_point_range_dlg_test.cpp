// The set point range dialog: its buttons along a sequence of set points,
// both windows stored on the run's samples, and Previous, Cancel and Help.
#include "kalvix/workflows/ui/survey_set_point_range_dlg.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace survey_set_point_range_dlg_test {
namespace {

// These tests drive the set point range dialog without showing it on screen, calling its handlers
// directly and reading back the controls or the survey it edits. The fixture supplies three set
// points, a run with a 5 s probe and a message box handler that records each text and gives a
// fixed answer. Each dialog gets the run, a set point index, the survey and a sequence flag, and
// is initialised before its controls or windows are used. Next, Previous and Cancel act on the set
// point inside the fixture's survey, so results are read there. Steps in one test share that
// survey, so earlier writes stay in place.
struct SRangeFixture
{
    // The handler captures the fixture itself and reads the answer when a box comes up, so a test
    // can change the answer between two calls on the same dialog.
    SRangeFixture()
        : boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              messages.push_back(request.text);
              return answer;
          })
    {
        kalvix::ui::test::App();
        // The services hold pointers to the options and the formatter. Both members are declared
        // before the services, so they are destroyed after them.
        services.options = &options;
        services.unitsFormatter = &formatter;
        // Clearing first makes indexes 0, 1 and 2 stand for the 300, 600 and 900 degree points,
        // whatever a fresh parameters object holds.
        survey.ClearSetPoints();
        for (double t : {300.0, 600.0, 900.0}) {
            CFurnaceSurveyAnalysisSetPoint point;
            point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
            point.SetStartTime(CMilliseconds(100000));
            point.SetEndTime(CMilliseconds(200000));
            // The second window, 120 s to 180 s, lies inside the first, 100 s to 200 s. No two of
            // the four times are equal, so a mix-up of the windows would show.
            point.SetSecondStartTime(CMilliseconds(120000));
            point.SetSecondEndTime(CMilliseconds(180000));
            survey.AddSetPoint(point);
        }
        // A run sampled every 5 s.
        auto* probe = new CProbeResult;
        probe->AddSampleInterval(CSampleInterval(CMilliseconds(5000), 0, CMilliseconds(0)));
        run.AddProbeResult(probe);
    }
    CGlobalOptions options;
    CUnitsFormatter formatter;
    CFakeAppServices services;
    CFurnaceSurveyAnalysisParameters survey;
    CVekfile run;
    std::vector<std::string> messages;
    // No is the default, so a question before closing is declined until a test sets another
    // answer.
    int answer = IDNO;
    // Declared last on purpose: the handler uses the messages and the answer, so it has to be
    // built after them and destroyed before them.
    kalvix::ui::CScopedMessageBoxHandler boxes;
};

// Opens the dialog once for each place in a sequence of three and compares its controls with one
// row of the table. Previous and Next are checked for being enabled, while Finish and the closing
// section are checked for being shown.
TEST(SetPointRangeDialog, ASequenceShowsItsButtonsByThePlaceOfTheSetPoint)
{
    SRangeFixture fixture;
    struct SButtons
    {
        bool previous, finishShown, next, report;
    };
    // One row for each index. The first set point has nothing before it, so Previous is off; the
    // last has nothing after it, so Next is off and Finish and the closing section appear.
    const SButtons expected[] = {{false, false, true, false}, {true, false, true, false}, {true, true, false, true}};
    // Each id gets a different text, so a check on a label also tells which string the dialog
    // picked.
    const CScopedStringTable texts({{42660, "The last set point."},
                                    {42661, "Finish and Report opens the report."},
                                    {42543, "Drag, then Next."},
                                    {42662, "Drag, then Finish."}});
    int heights[3] = {};
    for (int index = 0; index < 3; ++index) {
        CTempUniformitySurveySelectSetPointsDlg dialog(nullptr, &fixture.run, index, &fixture.survey, 1);
        // The flag goes in before initialising, because the controls are read straight afterwards
        // with no other refresh.
        dialog.SetLast(index == 2 ? 1 : 0);
        dialog.EnsureInitialised();
        heights[index] = dialog.height();
        using D = CTempUniformitySurveySelectSetPointsDlg;
        EXPECT_EQ(dialog.GetDlgItem(D::IDC_PREVIOUS_SET_POINT)->isEnabled(), expected[index].previous) << index;
        // The dialog is never shown, so isVisible would be false for every control. isHidden tells
        // whether the control itself was hidden.
        EXPECT_EQ(!dialog.GetDlgItem(D::IDC_FINISH_RANGES)->isHidden(), expected[index].finishShown) << index;
        EXPECT_EQ(dialog.GetDlgItem(D::IDC_NEXT_SET_POINT)->isEnabled(), expected[index].next) << index;
        // The closing section: picture, frame, notes and Finish and Report.
        for (int id : {D::IDC_FINISH_AND_REPORT, D::IDC_PICTURE, D::IDC_LAST_FRAME, D::IDC_LAST_NOTE, D::IDC_REPORT_NOTE})
            EXPECT_EQ(!dialog.GetDlgItem(id)->isHidden(), expected[index].report) << index << " control " << id;
        EXPECT_FALSE(dialog.GetDlgItem(D::IDC_HELP)->isHidden());
        // The line names the button that goes on: Finish where Next is off.
        EXPECT_STREQ(dialog.GetDlgItemText(D::IDC_INSTRUCTION).GetString(),
                     expected[index].next ? "Drag, then Next." : "Drag, then Finish.")
            << index;
        if (expected[index].report) {
            EXPECT_STREQ(dialog.GetDlgItemText(D::IDC_LAST_NOTE).GetString(), "The last set point.");
            const auto* picture = dialog.GetDlgItemAs<QLabel>(D::IDC_PICTURE);
            // A null label ends the test here, before the next line would use it.
            ASSERT_NE(picture, nullptr);
            EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << "the closing section's picture";
        }
    }
    EXPECT_EQ(heights[0], heights[1]);
    EXPECT_LT(heights[1], heights[2]) << "without the closing section the dialog is shorter";
}

TEST(SetPointRangeDialog, HelpShowsTheDialogsTopic)
{
    SRangeFixture fixture;
    for (int sequence : {0, 1}) {
        // The topics are recorded in the shared services, so the list is emptied for each pass;
        // otherwise the second pass would see two entries.
        fixture.services.helpTopics.clear();
        CTempUniformitySurveySelectSetPointsDlg dialog(nullptr, &fixture.run, 0, &fixture.survey, sequence);
        dialog.EnsureInitialised();
        auto* help = dialog.GetDlgItemAs<QPushButton>(CTempUniformitySurveySelectSetPointsDlg::IDC_HELP);
        ASSERT_NE(help, nullptr);
        help->click();
        // The braces make a list with the single entry 1600, so this also checks that one click
        // asks for help exactly once.
        EXPECT_EQ(fixture.services.helpTopics, std::vector<UINT>{1600u}) << sequence;
        EXPECT_FALSE(dialog.IsFinished()) << "help closes nothing";
    }
}

// One set point on its own: no stepping, OK in place of Finish and the
// instruction in the dialog's own text line (the picture stays away).
TEST(SetPointRangeDialog, ASingleSetPointShowsTheInstructionAndNoSteps)
{
    SRangeFixture fixture;
    // Both Close and OK are supplied, so a button that took the wrong string would read Close
    // rather than stay empty.
    const CScopedStringTable texts({{2509, "Range"},
                                    {2537, "Drag, then click OK."},
                                    {42543, "Drag, then Next."},
                                    {337, "Close"},
                                    {2457, "OK"}});
    using D = CTempUniformitySurveySelectSetPointsDlg;
    // Index 1 has a neighbour on either side, so the missing step buttons come from the sequence
    // flag of 0 and not from the place in the list.
    CTempUniformitySurveySelectSetPointsDlg dialog(nullptr, &fixture.run, 1, &fixture.survey, 0);
    dialog.EnsureInitialised();
    // The button the instruction names is there: OK, not Close.
    EXPECT_EQ(dialog.GetDlgItemAs<QPushButton>(D::IDC_FINISH_RANGES)->text().toStdString(), "OK");
    EXPECT_TRUE(dialog.GetDlgItem(D::IDC_NEXT_SET_POINT)->isHidden());
    EXPECT_TRUE(dialog.GetDlgItem(D::IDC_PREVIOUS_SET_POINT)->isHidden());
    EXPECT_TRUE(dialog.GetDlgItem(D::IDC_PICTURE)->isHidden());
    EXPECT_FALSE(dialog.GetDlgItem(D::IDC_INSTRUCTION)->isHidden());
    EXPECT_STREQ(dialog.GetDlgItemText(D::IDC_INSTRUCTION).GetString(), "Drag, then click OK.");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Range");
    // In a sequence the line says how to go on.
    CTempUniformitySurveySelectSetPointsDlg step(nullptr, &fixture.run, 0, &fixture.survey, 1);
    step.EnsureInitialised();
    EXPECT_STREQ(step.GetDlgItemText(D::IDC_INSTRUCTION).GetString(), "Drag, then Next.");
}

TEST(SetPointRangeDialog, WindowsAreStoredOnTheSamplesAndPreviousRestoresThem)
{
    SRangeFixture fixture;
    // With this option on, Next moves window times onto the probes' sample times before storing
    // them.
    fixture.options.SetFurnaceSurveyMapSetPointRangeToDataPoints(1);
    struct SWindowCase
    {
        // The times set in the dialog, then those expected in the survey, all in milliseconds.
        // With 5 s steps 12400 goes down to 10000 and 58900 up to 60000. The short window from
        // 1000 to 2000 becomes 0 to 5000, one full step.
        long long start, end, storedStart, storedEnd;
    };
    // Each window on its own: the second one as the first.
    const SWindowCase cases[] = {{12400, 58900, 10000, 60000}, {1000, 2000, 0, 5000}};
    for (const SWindowCase& c : cases) {
        CTempUniformitySurveySelectSetPointsDlg dialog(nullptr, &fixture.run, 1, &fixture.survey, 1);
        std::vector<int> reports;
        dialog.SetCloseReport([&reports](CTempUniformitySurveySelectSetPointsDlg&, int cancelled) {
            reports.push_back(cancelled);
        });
        dialog.EnsureInitialised();
        // The second window gets the other row, so both ranges are tried in both windows.
        // Comparing addresses works because the loop variable is a reference; with a copy the
        // address would never match and the first row would be picked each time.
        const SWindowCase& other = &c == &cases[0] ? cases[1] : cases[0];
        dialog.SetCurrentStart(CMilliseconds(c.start));
        dialog.SetCurrentEnd(CMilliseconds(c.end));
        dialog.SetCurrentSecondStart(CMilliseconds(other.start));
        dialog.SetCurrentSecondEnd(CMilliseconds(other.end));
        dialog.OnNextSetPoint();
        const CFurnaceSurveyAnalysisSetPoint* point = fixture.survey.GetSetPoint(1);
        EXPECT_EQ(point->GetStartTime().GetMilliseconds(), c.storedStart);
        EXPECT_EQ(point->GetEndTime().GetMilliseconds(), c.storedEnd);
        EXPECT_EQ(point->GetSecondStartTime().GetMilliseconds(), other.storedStart);
        EXPECT_EQ(point->GetSecondEndTime().GetMilliseconds(), other.storedEnd);
        // One report with the value 0: Next closes the dialog once and not as cancelled.
        EXPECT_EQ(reports, std::vector<int>{0});
    }
    // The windows the graph gave, stored by Next into set point index.
    const auto storeWindows = [&fixture](int index, long long start, long long end, long long secondStart,
                                         long long secondEnd) {
        CTempUniformitySurveySelectSetPointsDlg dialog(nullptr, &fixture.run, index, &fixture.survey, 1);
        dialog.EnsureInitialised();
        dialog.SetCurrentStart(CMilliseconds(start));
        dialog.SetCurrentEnd(CMilliseconds(end));
        dialog.SetCurrentSecondStart(CMilliseconds(secondStart));
        dialog.SetCurrentSecondEnd(CMilliseconds(secondEnd));
        dialog.OnNextSetPoint();
        // The pointer leads into the fixture's survey, so it can still be read after the local
        // dialog is gone.
        return fixture.survey.GetSetPoint(index);
    };
    // A humidity probe sampled every 7 s leaves the step at the temperature
    // probes' 5 s: a window that rounds to nothing still gets one sample.
    {
        auto* humidity = new CProbeResult;
        // The type is what sets this probe apart from the temperature probes. If its 7 s counted
        // as the step, the window from 500 to 1000 would end at 7000 instead of 5000.
        humidity->SetMeasurementType(3);
        humidity->AddSampleInterval(CSampleInterval(CMilliseconds(7000), 0, CMilliseconds(0)));
        fixture.run.AddProbeResult(humidity);
        const CFurnaceSurveyAnalysisSetPoint* point = storeWindows(2, 500, 1000, 12400, 58900);
        EXPECT_EQ(point->GetStartTime().GetMilliseconds(), 0);
        EXPECT_EQ(point->GetEndTime().GetMilliseconds(), 5000);
        // The fixture's own probe is at index 0 and the added one at 1. Taking it out keeps its
        // interval from affecting the next block.
        fixture.run.RemoveProbeResult(1);
    }
    // A probe sampled every 5 s that goes on every second from 600 s: a
    // window before the change keeps to its 5 s data points.
    {
        auto* changing = new CProbeResult;
        // 120 samples at 5 s run from 0 to 595 s, so the fast segment starting at 600 s follows on
        // without a gap. Its 60 samples reach 659 s, beyond the end of the second window.
        const std::vector<double> slow(120, 500.0);
        const std::vector<double> fast(60, 500.0);
        changing->AppendSegment(slow.data(), CMilliseconds(5000), CMilliseconds(0), static_cast<int>(slow.size()));
        changing->AppendSegment(fast.data(), CMilliseconds(1000), CMilliseconds(600000), static_cast<int>(fast.size()));
        fixture.run.AddProbeResult(changing);
        // One call covers both sides of the change, which shows that the step is found for each
        // window separately. The second window follows the 1 s step although the fixture's first
        // probe keeps its 5 s interval.
        const CFurnaceSurveyAnalysisSetPoint* point = storeWindows(2, 12400, 58900, 601400, 630600);
        EXPECT_EQ(point->GetStartTime().GetMilliseconds(), 10000);
        EXPECT_EQ(point->GetEndTime().GetMilliseconds(), 60000);
        EXPECT_EQ(point->GetSecondStartTime().GetMilliseconds(), 601000) << "the window after the change: 1 s";
        EXPECT_EQ(point->GetSecondEndTime().GetMilliseconds(), 631000);
        fixture.run.RemoveProbeResult(1);
    }
    // Without the option the times go in as the graph gave them.
    fixture.options.SetFurnaceSurveyMapSetPointRangeToDataPoints(0);
    {
        // Set point 0 has not been stored to before in this test, so these values cannot be left
        // over from an earlier step.
        const CFurnaceSurveyAnalysisSetPoint* point = storeWindows(0, 12400, 58900, 13000, 57000);
        EXPECT_EQ(point->GetStartTime().GetMilliseconds(), 12400);
        EXPECT_EQ(point->GetSecondStartTime().GetMilliseconds(), 13000);
        EXPECT_EQ(point->GetSecondEndTime().GetMilliseconds(), 57000);
    }

    // Previous (in a sequence) keeps both windows as dragged, as Next does;
    // Cancel (on its own) puts them back as they were when the dialog
    // opened.
    for (int sequence : {1, 0}) {
        CFurnaceSurveyAnalysisSetPoint* point = fixture.survey.GetSetPoint(2);
        // The times are set before the dialog is made, since these are the values Cancel must
        // bring back. They are set again on each pass because the Previous pass leaves 1 and 2
        // behind.
        point->SetStartTime(CMilliseconds(400000));
        point->SetEndTime(CMilliseconds(500000));
        point->SetSecondStartTime(CMilliseconds(410000));
        point->SetSecondEndTime(CMilliseconds(490000));
        CTempUniformitySurveySelectSetPointsDlg dialog(nullptr, &fixture.run, 2, &fixture.survey, sequence);
        dialog.EnsureInitialised();
        // Mapping to data points is off by now, so times as small as 1 and 2 ms are stored
        // unchanged.
        dialog.SetCurrentStart(CMilliseconds(1));
        dialog.SetCurrentEnd(CMilliseconds(2));
        dialog.SetCurrentSecondStart(CMilliseconds(1));
        dialog.SetCurrentSecondEnd(CMilliseconds(2));
        // Two times are changed behind the open dialog to values that were neither dragged nor
        // there at opening. Previous must therefore really write the dragged times, and Cancel
        // must restore from what the dialog kept, not just leave the point alone.
        point->SetStartTime(CMilliseconds(7));
        point->SetSecondEndTime(CMilliseconds(8));
        if (sequence != 0) {
            dialog.OnPreviousSetPoint();
            EXPECT_TRUE(dialog.IsBack());
            EXPECT_EQ(point->GetStartTime().GetMilliseconds(), 1) << "the drag is kept";
            EXPECT_EQ(point->GetEndTime().GetMilliseconds(), 2);
            EXPECT_EQ(point->GetSecondStartTime().GetMilliseconds(), 1);
            EXPECT_EQ(point->GetSecondEndTime().GetMilliseconds(), 2);
            // Cancel in a sequence asks a question first, which the next test covers, so this pass
            // stops after Previous.
            continue;
        }
        // The fixture still answers No, so restoring the windows of a single set point does not
        // depend on a Yes.
        dialog.OnCancelRange();
        EXPECT_EQ(point->GetStartTime().GetMilliseconds(), 400000) << "as it was when opened";
        EXPECT_EQ(point->GetEndTime().GetMilliseconds(), 500000);
        EXPECT_EQ(point->GetSecondStartTime().GetMilliseconds(), 410000);
        EXPECT_EQ(point->GetSecondEndTime().GetMilliseconds(), 490000);
    }
}

TEST(SetPointRangeDialog, CancellingASequenceAnsweredNoKeepsEditing)
{
    SRangeFixture fixture;
    CTempUniformitySurveySelectSetPointsDlg dialog(nullptr, &fixture.run, 0, &fixture.survey, 1);
    std::vector<int> reports;
    dialog.SetCloseReport([&reports](CTempUniformitySurveySelectSetPointsDlg&, int cancelled) {
        reports.push_back(cancelled);
    });
    dialog.EnsureInitialised();
    // The first attempt is answered No: one question is recorded and no close is reported.
    dialog.OnCancelRange();
    EXPECT_EQ(fixture.messages.size(), 1u);
    EXPECT_TRUE(reports.empty()) << "No keeps the dialog open";
    fixture.answer = IDYES;
    // The same dialog is cancelled again, which shows that it stayed usable after the No. This
    // time there is one report, with the value 1 for cancelled.
    dialog.OnCancelRange();
    EXPECT_EQ(reports, std::vector<int>{1});

    CTempUniformitySurveySelectSetPointsDlg single(nullptr, &fixture.run, 0, &fixture.survey, 0);
    single.EnsureInitialised();
    // No close report is set on this dialog, so its finished state is what shows that it closed.
    single.OnOK();
    EXPECT_TRUE(single.IsFinished()) << "Enter acts as Finish";
}

} // namespace
} // namespace survey_set_point_range_dlg_test
