// The trend-analysis settings page: the statistics shown, one kept, and the
// overall value that needs a capability index.
#include "kalvix/analysisui/ui/settings/analysis_property_page_trend_analysis.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/foundation/string_table.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace trend_page_test {

using TrendPage = CAnalysisPropertyPageTrendAnalysis;
using Trend = CTrendAnalysisDisplayOptions;

// Runs the trend page in a settings sheet and checks which statistic switches reach the trend's
// display options. SetUp puts a maximum/minimum analysis on show and ties the options to the
// trend. RunTrend then builds a sheet for that trend, passes its page to the test's body and ends
// with OK or Cancel. The tests set the switches beforehand and read the same options object
// afterwards.
class TrendPageTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    void SetUp() override
    {
        auto* analysis = new CMaximumMinimumAnalysis;
        analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
        Show(analysis, new CMaximumMinimumAnalysisParameters);
        trend.SetDisplayOptions(&options);
    }
    // The trend is given to the sheet before BuildPages, as the trend page is looked up among the
    // pages built there. The ASSERT inside the lambda leaves the lambda alone; the sheet is still
    // ended and its code returned.
    INT_PTR RunTrend(const std::function<void(TrendPage&)>& body, bool ok)
    {
        auto sheet = MakeSheet(page->GetResultsSet());
        sheet->SetTrendAnalysis(&trend);
        EXPECT_EQ(sheet->BuildPages(), 1);
        return Run(*sheet, [&](CAnalysisPropertySheet& s) {
            TrendPage* p = FindPage<TrendPage>(s);
            ASSERT_NE(p, nullptr);
            body(*p);
        }, ok);
    }
    static QCheckBox* Box(TrendPage& p, int id) { return p.GetDlgItemAs<QCheckBox>(id); }

    // Declared before the trend, which is given its address, so the options are destroyed after
    // the trend and outlive it.
    Trend options;
    CSimpleTrendAnalysis trend;
};

TEST_F(TrendPageTest, TheOverallValueNeedsACapabilityIndexAndKeepsItsFlagWithout)
{
    options.SetSwitch(Trend::kShowOverall, 1);
    for (int i : {Trend::kShowPp, Trend::kShowPpk, Trend::kShowCp, Trend::kShowCpk})
        options.SetSwitch(i, 0);
    EXPECT_EQ(RunTrend([](TrendPage& p) {
                  EXPECT_FALSE(Box(p, TrendPage::IDC_SHOW_OVERALL)->isEnabled());
                  // setChecked changes a disabled box too, where click would do nothing. The box
                  // is thus unchecked while disabled, and OK must still leave the stored flag at
                  // 1.
                  Box(p, TrendPage::IDC_SHOW_OVERALL)->setChecked(false);
              }, true),
              IDOK);
    EXPECT_EQ(options.GetSwitch(Trend::kShowOverall), 1);
    // Check all enables it; OK stores it.
    EXPECT_EQ(RunTrend([](TrendPage& p) {
                  p.GetDlgItemAs<QPushButton>(TrendPage::IDC_CHECK_ALL)->click();
                  EXPECT_TRUE(Box(p, TrendPage::IDC_SHOW_OVERALL)->isEnabled());
                  EXPECT_TRUE(Box(p, TrendPage::IDC_SHOW_PP)->isChecked());
              }, true),
              IDOK);
    // Checking all covers the four capability switches set to 0 above as well as the overall one,
    // so every switch must now read 1.
    for (int i = 0; i < Trend::kSwitches; ++i)
        EXPECT_EQ(options.GetSwitch(i), 1) << i;
}

TEST_F(TrendPageTest, TheLastStatisticStaysWithTheMessageAndCancelKeepsTheOptions)
{
    settings_sheet_fixture::SMessageCounter messages;
    EXPECT_EQ(RunTrend([](TrendPage& p) {
                  // The overall box first, while a capability index still enables it.
                  const int ids[] = {TrendPage::IDC_SHOW_OVERALL, TrendPage::IDC_SHOW_MAX, TrendPage::IDC_SHOW_MIN,
                                     TrendPage::IDC_SHOW_MEAN, TrendPage::IDC_SHOW_SD, TrendPage::IDC_SHOW_PP,
                                     TrendPage::IDC_SHOW_PPK, TrendPage::IDC_SHOW_CP, TrendPage::IDC_SHOW_CPK,
                                     TrendPage::IDC_SHOW_WITHIN_SPEC};
                  // Each box that can be changed is clicked off in turn. Nine of the ten go; the
                  // click on the last is undone with one message, which is why one box stays
                  // checked and the counter reads 1.
                  for (int id : ids)
                      if (Box(p, id)->isChecked() && Box(p, id)->isEnabled())
                          Box(p, id)->click();
                  int checked = 0;
                  for (int id : ids)
                      checked += Box(p, id)->isChecked() ? 1 : 0;
                  EXPECT_EQ(checked, 1);
              }, false),
              IDCANCEL);
    // After Cancel all the switches are still 1, so the nine boxes cleared in the page changed
    // nothing in the options.
    EXPECT_EQ(messages.count, 1);
    for (int i = 0; i < Trend::kSwitches; ++i)
        EXPECT_EQ(options.GetSwitch(i), 1) << i;
}

// A trend whose results are alarm results names its within-spec box for
// them, as its grid heads that column.
TEST_F(TrendPageTest, AnAlarmResultsTrendNamesItsWithinBoxForThem)
{
    CScopedStringTable texts({{24063, "Within alarm limits"}});
    // The pack text is there in both rounds, so only the heading flag decides the caption: 0 keeps
    // the specification wording, 1 takes the text from the table.
    for (int alternative : {0, 1}) {
        trend.SetAlternativeHeading(alternative);
        EXPECT_EQ(RunTrend([alternative](TrendPage& p) {
                      const CString caption(Box(p, TrendPage::IDC_SHOW_WITHIN_SPEC)->text().toStdString().c_str());
                      EXPECT_EQ(caption, CString(alternative != 0 ? "Within alarm limits" : "Within specification"));
                  }, false),
                  IDCANCEL)
            << alternative;
    }
}

} // namespace trend_page_test
