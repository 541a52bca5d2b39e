// The set point range dialog: its buttons along a sequence of set points,
// the window stored on the run's samples, and Previous and Cancel.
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

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace survey_set_point_range_dlg_test {
namespace {

struct SRangeFixture
{
    SRangeFixture()
        : boxes([this](const kalvix::ui::SMessageBoxRequest& request) {
              messages.push_back(request.text);
              return answer;
          })
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.unitsFormatter = &formatter;
        survey.ClearSetPoints();
        for (double t : {300.0, 600.0, 900.0}) {
            CFurnaceSurveyAnalysisSetPoint point;
            point.SetSetPointTemperature(CDegreesC(t, kUnitCelsius));
            point.SetStartTime(CMilliseconds(100000));
            point.SetEndTime(CMilliseconds(200000));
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
    int answer = IDNO;
    kalvix::ui::CScopedMessageBoxHandler boxes;
};

TEST(SetPointRangeDialog, ASequenceShowsItsButtonsByThePlaceOfTheSetPoint)
{
    SRangeFixture fixture;
    struct SButtons
    {
        bool previous, finishShown, next, report;
    };
    const SButtons expected[] = {{false, false, true, false}, {true, false, true, false}, {true, true, false, true}};
    for (int index = 0; index < 3; ++index) {
        CTempUniformitySurveySelectSetPointsDlg dialog(nullptr, &fixture.run, index, &fixture.survey, 1);
        dialog.SetLast(index == 2 ? 1 : 0);
        dialog.EnsureInitialised();
        using D = CTempUniformitySurveySelectSetPointsDlg;
        EXPECT_EQ(dialog.GetDlgItem(D::IDC_PREVIOUS_SET_POINT)->isEnabled(), expected[index].previous) << index;
        EXPECT_EQ(!dialog.GetDlgItem(D::IDC_FINISH_RANGES)->isHidden(), expected[index].finishShown) << index;
        EXPECT_EQ(dialog.GetDlgItem(D::IDC_NEXT_SET_POINT)->isEnabled(), expected[index].next) << index;
        EXPECT_EQ(!dialog.GetDlgItem(D::IDC_FINISH_AND_REPORT)->isHidden(), expected[index].report) << index;
    }
}

// One set point on its own: no stepping, OK in place of Finish and the
// instruction in the dialog's own text line (the picture stays away).
TEST(SetPointRangeDialog, ASingleSetPointShowsTheInstructionAndNoSteps)
{
    SRangeFixture fixture;
    const CScopedStringTable texts({{2509, "Range"}, {2537, "Drag, then click OK."}, {42543, "Drag, then Next."}});
    using D = CTempUniformitySurveySelectSetPointsDlg;
    CTempUniformitySurveySelectSetPointsDlg dialog(nullptr, &fixture.run, 1, &fixture.survey, 0);
    dialog.EnsureInitialised();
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
    fixture.options.SetFurnaceSurveyMapSetPointRangeToDataPoints(1);
    struct SWindowCase
    {
        long long start, end, storedStart, storedEnd;
    };
    for (const SWindowCase& c : {SWindowCase{12400, 58900, 10000, 60000}, SWindowCase{1000, 2000, 0, 5000}}) {
        CTempUniformitySurveySelectSetPointsDlg dialog(nullptr, &fixture.run, 1, &fixture.survey, 1);
        std::vector<int> reports;
        dialog.SetCloseReport([&reports](CTempUniformitySurveySelectSetPointsDlg&, int cancelled) {
            reports.push_back(cancelled);
        });
        dialog.EnsureInitialised();
        dialog.SetCurrentStart(CMilliseconds(c.start));
        dialog.SetCurrentEnd(CMilliseconds(c.end));
        dialog.OnNextSetPoint();
        EXPECT_EQ(fixture.survey.GetSetPoint(1)->GetStartTime().GetMilliseconds(), c.storedStart);
        EXPECT_EQ(fixture.survey.GetSetPoint(1)->GetEndTime().GetMilliseconds(), c.storedEnd);
        EXPECT_EQ(reports, std::vector<int>{0});
    }

    fixture.survey.GetSetPoint(2)->SetStartTime(CMilliseconds(400000));
    fixture.survey.GetSetPoint(2)->SetEndTime(CMilliseconds(500000));
    CTempUniformitySurveySelectSetPointsDlg dialog(nullptr, &fixture.run, 2, &fixture.survey, 1);
    dialog.EnsureInitialised();
    dialog.SetCurrentStart(CMilliseconds(1));
    dialog.SetCurrentEnd(CMilliseconds(2));
    fixture.survey.GetSetPoint(2)->SetStartTime(CMilliseconds(7));
    dialog.OnPreviousSetPoint();
    EXPECT_TRUE(dialog.IsBack());
    EXPECT_EQ(fixture.survey.GetSetPoint(2)->GetStartTime().GetMilliseconds(), 400000) << "as it was when opened";
    EXPECT_EQ(fixture.survey.GetSetPoint(2)->GetEndTime().GetMilliseconds(), 500000);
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
    dialog.OnCancelRange();
    EXPECT_EQ(fixture.messages.size(), 1u);
    EXPECT_TRUE(reports.empty()) << "No keeps the dialog open";
    fixture.answer = IDYES;
    dialog.OnCancelRange();
    EXPECT_EQ(reports, std::vector<int>{1});

    CTempUniformitySurveySelectSetPointsDlg single(nullptr, &fixture.run, 0, &fixture.survey, 0);
    single.EnsureInitialised();
    single.OnOK();
    EXPECT_TRUE(single.IsFinished()) << "Enter acts as Finish";
}

} // namespace
} // namespace survey_set_point_range_dlg_test
