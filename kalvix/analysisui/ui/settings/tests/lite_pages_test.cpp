// The settings pages of the simplified analyses over the result-grid
// tests' run: the four result columns, up to three levels, the one cure
// schedule, and a locked process file that keeps them.
#include "kalvix/analysisui/ui/settings/analysis_property_page_lite.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace lite_pages_test {

using settings_sheet_fixture::Bytes;
using MaxMinLite = CAnalysisPropertyPageMaximumMinimumLite;
using TimeAtLite = CAnalysisPropertyPageTimeAtMeasurementLite;
using ValueLite = CAnalysisPropertyPageVantrelValueLite;

// Drives each simplified settings page through its widgets or handlers, then reads back what OK
// left in the recipe and in the analysis's display options. ShowLite pairs an analysis with its
// parameters under one type number and hands both to the fixture's Show. Run and RunPage then open
// the page, apply a lambda to it and, given true, finish with OK. Levels and Value look the
// parameters up in the recipe again, so they see the stored result and not the page's working
// copy. Units, view options and file handlers are set before the page opens.
class LitePagesTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    // A is the analysis class and O the display options class that goes with it. The type goes to
    // both the analysis and the parameters, because the tests later find the parameters in the
    // recipe by that number. The default flags have every bit set, so a test passes its own only
    // to withhold result columns.
    template <class A, class O>
    void ShowLite(short type, CAnalysisParameters* parameters, unsigned flags = static_cast<unsigned>(-1))
    {
        auto* analysis = new A;
        analysis->SetType(type);
        analysis->SetFlags(flags);
        analysis->SetDisplayOptions(new O);
        parameters->SetType(type);
        Show(analysis, parameters);
    }
    // The cast gives null when the recipe holds nothing under 21 or something of another class, so
    // a test shows type 21 before it calls this.
    CTimeAtMeasurementAnalysisParameters* Levels() const
    {
        return dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(RecipeParameters(21));
    }
    CVantrelValueAnalysisParameters* Value() const
    {
        return dynamic_cast<CVantrelValueAnalysisParameters*>(RecipeParameters(22));
    }
};

TEST_F(LitePagesTest, MaximumMinimumLiteColumnsAndTheSheetWithoutColours)
{
    // Flags 0x02 leave bit 0 clear and bit 1 set: the maximum box must come up disabled and the
    // minimum box enabled.
    ShowLite<CMaximumMinimumAnalysis, CMaximumMinimumAnalysisDisplayOptions>(20, new CMaximumMinimumAnalysisParameters,
                                                                              0x02);
    // The sheet is built by hand because the test asks for its page count and colour page before
    // running it.
    auto sheet = MakeSheet(page->GetResultsSet());
    ASSERT_EQ(sheet->BuildPages(), 1);
    EXPECT_EQ(sheet->GetAnalysisPageCount(), 1);
    EXPECT_EQ(sheet->GetColourPage(), nullptr);
    settings_sheet_fixture::SMessageCounter messages;
    EXPECT_EQ(Run(*sheet, [](CAnalysisPropertySheet& s) {
                  MaxMinLite* p = FindPage<MaxMinLite>(s);
                  // A failed ASSERT leaves only the lambda; the checks after Run still execute.
                  ASSERT_NE(p, nullptr);
                  EXPECT_FALSE(p->GetDlgItem(MaxMinLite::IDC_SHOW_MAXIMUM)->isEnabled());
                  EXPECT_TRUE(p->GetDlgItem(MaxMinLite::IDC_SHOW_MINIMUM)->isEnabled());
                  // The loop relies on the four box ids being consecutive. setChecked does not
                  // emit Qt's clicked signal, so the boxes can be cleared here without the page
                  // stepping in.
                  for (int id = MaxMinLite::IDC_SHOW_MAXIMUM; id <= MaxMinLite::IDC_SHOW_TIME_MINIMUM; ++id)
                      if (p->GetDlgItemAs<QCheckBox>(id)->isChecked())
                          p->GetDlgItemAs<QCheckBox>(id)->setChecked(false);
                  p->GetDlgItemAs<QCheckBox>(MaxMinLite::IDC_SHOW_MINIMUM)->setChecked(true);
                  // click does emit clicked. It would clear the only checked box, so the page
                  // checks it again and shows the one message counted below.
                  p->GetDlgItemAs<QCheckBox>(MaxMinLite::IDC_SHOW_MINIMUM)->click();
                  EXPECT_TRUE(p->GetDlgItemAs<QCheckBox>(MaxMinLite::IDC_SHOW_MINIMUM)->isChecked());
              }, true),
              IDOK);
    EXPECT_EQ(messages.count, 1);
    auto* options = Analysis()->GetDisplayOptions();
    EXPECT_EQ(options->GetSwitch(CMaximumMinimumAnalysisDisplayOptions::kShowMaximumMeasurement), 0);
    EXPECT_EQ(options->GetSwitch(CMaximumMinimumAnalysisDisplayOptions::kShowMinimumMeasurement), 1);
}

TEST_F(LitePagesTest, TimeAtLiteLevelsUpToThreeAndAFahrenheitNewLevel)
{
    // Unit 1 is Fahrenheit and is set before the page is shown. Levels are still stored in
    // Celsius: the added one must come back as 0.0, whereas a plain 0 read as Fahrenheit would
    // give about -17.8.
    units.SetTemperatureUnit(1);
    auto* parameters = new CTimeAtMeasurementAnalysisParameters;
    parameters->AddLevel(100.0, 1, -1);
    parameters->AddLevel(150.0, 1, -1);
    ShowLite<CTimeAtMeasurementAnalysis, CTimeAtMeasurementAnalysisDisplayOptions>(21, parameters);
    EXPECT_EQ(RunPage<TimeAtLite>([](TimeAtLite& p) {
                  EXPECT_EQ(p.GetLevelCount(), 2);
                  EXPECT_TRUE(p.GetDlgItem(TimeAtLite::IDC_ADD_LEVEL)->isEnabled());
                  p.OnAddLevel();
                  EXPECT_EQ(p.GetLevelCount(), 3);
                  EXPECT_FALSE(p.GetDlgItem(TimeAtLite::IDC_ADD_LEVEL)->isEnabled());
              }, true),
              IDOK);
    ASSERT_EQ(Levels()->GetLevelCount(), 3);
    EXPECT_NEAR(Levels()->GetLevel(0), 100.0, 1e-6);
    EXPECT_NEAR(Levels()->GetLevel(2), 0.0, 1e-6);
    // Every level deleted: the recipe keeps none.
    EXPECT_EQ(RunPage<TimeAtLite>([](TimeAtLite& p) {
                  // Deleting moves the remaining levels up, so row 1 is a valid target each time:
                  // 3 levels become 2, then 1, then 0.
                  for (int i = 0; i < 3; ++i) {
                      p.GetLevelGrid()->SetCurrentCell(1, 1);
                      p.OnDeleteLevel();
                  }
                  EXPECT_EQ(p.GetLevelCount(), 0);
                  EXPECT_FALSE(p.GetDlgItem(TimeAtLite::IDC_DELETE_LEVEL)->isEnabled());
              }, true),
              IDOK);
    EXPECT_EQ(Levels()->GetLevelCount(), 0);
}

// The page opens on the first level, so Delete without a click removes it;
// a new level shows both its times even where a deleted level of that
// number showed none, and OK keeps one pair of switches per level.
TEST_F(LitePagesTest, TimeAtLiteDeletesTheFirstLevelAndANewLevelShowsBothTimes)
{
    auto* parameters = new CTimeAtMeasurementAnalysisParameters;
    parameters->AddLevel(100.0, 1, -1);
    parameters->AddLevel(150.0, 1, -1);
    ShowLite<CTimeAtMeasurementAnalysis, CTimeAtMeasurementAnalysisDisplayOptions>(21, parameters);
    auto* options = dynamic_cast<CTimeAtMeasurementAnalysisDisplayOptions*>(Analysis()->GetDisplayOptions());
    ASSERT_NE(options, nullptr);
    // Both lists are emptied first so that the index of each switch added below equals the index
    // of its level.
    options->ClearShowTimeAboveBelow();
    options->ClearShowTimeReached();
    // Level 100 gets the pair 1 and 1, level 150 the pair 0 and 0.
    for (int shown : {1, 0}) {
        options->AddShowTimeAboveBelow(shown);
        options->AddShowTimeReached(shown);
    }
    // Clicking the button, unlike calling the handler, does nothing when the button is disabled,
    // so this also proves that it is enabled.
    auto click = [](TimeAtLite& p, int id) { p.GetDlgItemAs<QPushButton>(id)->click(); };
    EXPECT_EQ(RunPage<TimeAtLite>([&](TimeAtLite& p) {
                  // No cell is selected beforehand. Deleting 100 moves 150 with its 0 pair to row
                  // 1; the new level takes row 2, the place that 0 pair held before, and must not
                  // inherit it.
                  click(p, TimeAtLite::IDC_DELETE_LEVEL);
                  click(p, TimeAtLite::IDC_ADD_LEVEL);
                  CThresholdGrid* grid = p.GetLevelGrid();
                  ASSERT_EQ(p.GetLevelCount(), 2);
                  EXPECT_TRUE(grid->IsChecked(2, grid->m_nFirstFlagCol));
                  EXPECT_TRUE(grid->IsChecked(2, grid->m_nSecondFlagCol));
              }, true),
              IDOK);
    ASSERT_EQ(Levels()->GetLevelCount(), 2);
    EXPECT_NEAR(Levels()->GetLevel(0), 150.0, 1e-6);
    EXPECT_NEAR(Levels()->GetLevel(1), 0.0, 1e-6);
    // Index 0 now belongs to 150, which brought its hidden times along when it moved up.
    EXPECT_EQ(options->GetShowTimeAboveBelow(0), 0);
    EXPECT_EQ(options->GetShowTimeAboveBelow(1), 1);
    EXPECT_EQ(options->GetShowTimeReached(1), 1);
    // One level left: one pair of switches.
    EXPECT_EQ(RunPage<TimeAtLite>([&](TimeAtLite& p) {
                  p.GetLevelGrid()->SetCurrentCell(2, 1);
                  click(p, TimeAtLite::IDC_DELETE_LEVEL);
              }, true),
              IDOK);
    EXPECT_EQ(Levels()->GetLevelCount(), 1);
    EXPECT_EQ(options->GetShowTimeAboveBelowCount(), 1);
    EXPECT_EQ(options->GetShowTimeReachedCount(), 1);
}

TEST_F(LitePagesTest, ValueLiteKeepsTwoHundredSchedulesAndTakesOnlyTheFirstFromAFile)
{
    auto* parameters = new CVantrelValueAnalysisParameters;
    // Any schedules the constructor may have added are removed, so the count is exactly 250, 50
    // above what the page keeps.
    parameters->RemoveAllCureSchedules();
    for (int i = 0; i < 250; ++i)
        parameters->AddCureSchedule(CCureSchedule(1));
    ShowLite<CVantrelValueAnalysis, CVantrelValueAnalysisDisplayOptions>(22, parameters);
    CCureSchedule fromFile(1);
    // 123000 ms marks the schedule from the file, so it can be told from those built with
    // CCureSchedule(1).
    fromFile.SetTime1(CMilliseconds(123000));
    // Answers the page's request for a parameters file by filling the request's object and
    // returning 1 for success. It supplies two schedules, the marked one first, so taking more
    // than the first would show up.
    view.PageHandlers().analysisParametersFile = [&](int, SAnalysisParametersFileRequest* request) {
        auto* loaded = dynamic_cast<CVantrelValueAnalysisParameters*>(request->parameters);
        loaded->RemoveAllCureSchedules();
        loaded->AddCureSchedule(fromFile);
        loaded->AddCureSchedule(CCureSchedule(1));
        return 1;
    };
    view.GetViewOptions()->m_graphBackColour = 0x123456;
    EXPECT_EQ(RunPage<ValueLite>([](ValueLite& p) {
                  EXPECT_EQ(p.GetScheduleGrid()->m_clrEditor, COLORREF{0x123456});
                  EXPECT_EQ(p.GetWorkingCopy()->GetCureScheduleCount(), 200);
                  EXPECT_EQ(p.OnLoadSchedule(), 1);
              }, true),
              IDOK);
    // The count stays at 200 and only index 0 bears the mark: loading replaces the first schedule
    // and neither appends to the list nor clears it.
    EXPECT_EQ(Value()->GetCureScheduleCount(), 200);
    EXPECT_EQ(Value()->GetCureSchedule(0)->GetTime1().GetMilliseconds(), 123000);
    EXPECT_NE(Value()->GetCureSchedule(1)->GetTime1().GetMilliseconds(), 123000);
}

TEST_F(LitePagesTest, ALockedProcessFileKeepsTheLiteParameters)
{
    auto* parameters = new CTimeAtMeasurementAnalysisParameters;
    parameters->AddLevel(100.0, 1, -1);
    ShowLite<CTimeAtMeasurementAnalysis, CTimeAtMeasurementAnalysisDisplayOptions>(21, parameters);
    // The lock follows ShowLite, which has to place the parameters first, and the bytes are taken
    // after it so that they describe the locked recipe.
    Lock();
    const Bytes before = RecipeBytes();
    EXPECT_EQ(RunPage<TimeAtLite>([](TimeAtLite& p) {
                  // With one level of three in use, the limit cannot be what disables this button;
                  // the lock is.
                  EXPECT_FALSE(p.GetDlgItem(TimeAtLite::IDC_ADD_LEVEL)->isEnabled());
                  EXPECT_FALSE(p.GetDlgItem(IDC_LIMIT_READ_ONLY)->isHidden());
                  // The direct call gets past the disabled button, so the byte comparison also
                  // covers the handler and OK.
                  p.OnAddLevel();
              }, true),
              IDOK);
    EXPECT_EQ(RecipeBytes(), before);
}

} // namespace lite_pages_test
