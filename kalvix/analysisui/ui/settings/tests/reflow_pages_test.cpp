// The reflow results-set settings pages over the result-grid tests' run:
// the calculations shown, the reflow temperatures and what OK pushes into
// the set's own analyses.
#include "kalvix/analysisui/ui/settings/analysis_property_page_reflow.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_color.h"
#include "kalvix/analysisui/ui/settings/calculations_grid.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/foundation/string_table.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace reflow_pages_test {

using settings_sheet_fixture::Bytes;
using FullPage = CAnalysisPropertyPageReflowResultsSet;
using SimplePage = CAnalysisPropertyPageDuvozuZidi;

// Shows a reflow results set, edits its settings page and checks how the values spread over the
// recipe, the set's own analyses and the display options. ShowReflow must run first: it builds the
// run, the recipe entries and the set, and fills in the page that Own and Options read. The
// category picks the page under test, 1 for the full one and 5 for the simplified one. OK writes a
// temperature to more than one place, so the tests read the recipe through Reflow or the run and
// the analyses' copies through Own.
class ReflowPagesTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    // A reflow set of the category with its rise/fall (ranges as given),
    // time-at-level, maximum/minimum and slope analyses.
    void ShowReflow(int category, int ranges)
    {
        // The run comes first because the lines below add to its recipe. Maximum/minimum and slope
        // parameters go into the recipe as well as the set, so a test can check that OK updates
        // both.
        MakeRun({});
        recipe->AddAnalysisParameters(new CMaximumMinimumAnalysisParameters);
        recipe->AddAnalysisParameters(new CSlopeAnalysisParameters);
        prototypeSet = std::make_unique<CResultsSet>();
        prototypeSet->SetCategory(category);
        prototypeSet->SetName("Reflow");
        prototypeSet->SetDisplayOptions(new CReflowAnalysisDisplayOptions, 1);
        // The parameters are attached before the analysis joins the set. The analysis is deleted
        // straight afterwards, so its pointer must not be used once add returns.
        auto add = [&](CAnalysis* analysis, CAnalysisParameters* parameters) {
            analysis->SetParameters(parameters);
            prototypeSet->AddAnalysis(analysis);
            delete analysis;
        };
        auto* riseFall = new CRiseFallAnalysisParameters;
        // Cleared so that the number of ranges is exactly the argument. The limits 10 and 20
        // differ from anything the tests type, so a range left over would be noticed.
        riseFall->ClearRanges();
        for (int i = 0; i < ranges; ++i) {
            CRiseFallRange range;
            range.SetLow(10.0);
            range.SetHigh(20.0);
            riseFall->AddRange(range);
        }
        add(new CRiseFallAnalysis, riseFall);
        add(new CTimeAtMeasurementAnalysis, new CTimeAtMeasurementAnalysisParameters);
        add(new CMaximumMinimumAnalysis, new CMaximumMinimumAnalysisParameters);
        add(new CSlopeAnalysis, new CSlopeAnalysisParameters);
        // Takes the finished prototypeSet, so nothing may be added to the set after this. The
        // tests work on the set of the page it creates, not on prototypeSet.
        ShowWithSet();
        page = view.GetPage(0);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->GetResultsSet(), nullptr);
        ASSERT_EQ(page->GetResultsSet()->GetKind(), 1);
        // Turns on the three sheet pages; the page count checked in the full page test depends on
        // it.
        for (int i = 0; i < 3; ++i)
            page->SetSheetPageShown(i, 1);
    }
    CReflowRecipe* Reflow() const { return dynamic_cast<CReflowRecipe*>(run->GetRecipe()); }
    // Returns the parameters held by the set's analysis, not those in the recipe. The found
    // analysis is used without a null check, so type must be one that ShowReflow added: 2, 3, 4 or
    // 5.
    template <class T>
    T* Own(int type) const
    {
        return dynamic_cast<T*>(page->GetResultsSet()->FindAnalysis(type, 0)->GetParameters());
    }
    CReflowAnalysisDisplayOptions* Options() const
    {
        return dynamic_cast<CReflowAnalysisDisplayOptions*>(page->GetResultsSet()->GetDisplayOptions(-1));
    }
    static void Type(CPropertyPage& p, int id, const char* text) { p.GetDlgItemAs<QLineEdit>(id)->setText(text); }
};

TEST_F(ReflowPagesTest, FullPageStoresTheTemperaturesAndPushesThemIntoTheSet)
{
    // The set starts with no range or with one, and OK must leave two either way: missing ranges
    // are added and an existing one is overwritten.
    for (int ranges : {0, 1}) {
        ShowReflow(1, ranges);
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        // General, reflow and colour pages.
        ASSERT_EQ(sheet->GetPageCount(), 3);
        EXPECT_EQ(sheet->GetHelpTopic(), 24056u);
        EXPECT_EQ(Run(*sheet, [](CAnalysisPropertySheet& s) {
                      FullPage* p = FindPage<FullPage>(s);
                      ASSERT_NE(p, nullptr);
                      EXPECT_FALSE(p->GetDlgItem(FullPage::IDC_SORT_BY_RUN)->isEnabled());
                      ASSERT_EQ(p->GetCalculationsGrid()->GetCalculationCount(), FullPage::kCalculationCount);
                      // Limit 3 has to be greater than limit 2 or the page refuses OK, hence 100
                      // and 150.
                      Type(*p, FullPage::IDC_LIMIT_2, "100");
                      Type(*p, FullPage::IDC_LIMIT_3, "150");
                      Type(*p, FullPage::IDC_REFLOW, "217");
                      Type(*p, FullPage::IDC_SLOPE_THRESHOLD, "40");
                      p->GetDlgItemAs<QRadioButton>(FullPage::IDC_MODE_1)->setChecked(true);
                      // Time above the peak minus the offset off.
                      p->GetCalculationsGrid()->SetRowChecked(10, false);
                  }, true),
                  IDOK)
            << ranges;
        EXPECT_DOUBLE_EQ(Reflow()->GetLimitTemperature2().GetCelsius(), 100.0);
        EXPECT_DOUBLE_EQ(Reflow()->GetLimitTemperature3().GetCelsius(), 150.0);
        EXPECT_DOUBLE_EQ(Reflow()->GetReflowTemperature().GetCelsius(), 217.0);
        auto* riseFall = Own<CRiseFallAnalysisParameters>(4);
        // The first range runs between the two limits, 100 to 150. The second starts at the reflow
        // temperature, 217, and ends at a fixed 5000. Neither keeps the 10 to 20 set at the start.
        ASSERT_EQ(riseFall->GetRangeCount(), 2);
        EXPECT_DOUBLE_EQ(riseFall->GetRange(0)->GetLow(), 100.0);
        EXPECT_DOUBLE_EQ(riseFall->GetRange(0)->GetHigh(), 150.0);
        EXPECT_DOUBLE_EQ(riseFall->GetRange(1)->GetLow(), 217.0);
        EXPECT_DOUBLE_EQ(riseFall->GetRange(1)->GetHigh(), 5000.0);
        EXPECT_EQ(Own<CMaximumMinimumAnalysisParameters>(2)->m_nSpreadMode, 1);
        EXPECT_DOUBLE_EQ(Own<CSlopeAnalysisParameters>(5)->GetReferenceTemperature(), 40.0);
        // The slope threshold of 40 must reach the recipe's slope parameters as well as the set's
        // copy checked just above.
        EXPECT_DOUBLE_EQ(
            dynamic_cast<CSlopeAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(5, 0))
                ->GetReferenceTemperature(),
            40.0);
        EXPECT_EQ(Options()->GetSwitch(CReflowAnalysisDisplayOptions::kShowTimeAbovePeakMinusOffset), 0);
        // Unchecking row 10 has two effects: the display switch goes to 0, and bit 0x10 is cleared
        // in the flags of the time-at-level analysis, type 3.
        EXPECT_EQ(page->GetResultsSet()->FindAnalysis(3, 0)->GetFlags() & 0x10u, 0u);
    }
}

// The third calculation is named by the language pack's text (its ampersands
// dropped, as every row's); without it the page's own caption stands.
TEST_F(ReflowPagesTest, TheSlopeAboveTheThresholdRowTakesThePacksText)
{
    ShowReflow(1, 1);
    struct Case
    {
        const char* packed;
        const char* shown;
    };
    // A null shown means that no exact text is expected, only that the row is not empty.
    for (const Case& c : {Case{"Slope &above threshold", "Slope above threshold"}, Case{"", nullptr}}) {
        // The table has to be in place before the page opens and names its rows. It ends with each
        // round, so the second case does not see the first one's text.
        CScopedStringTable texts({{24214, c.packed}});
        // Declared outside the lambda because they are compared after the page has closed.
        CString row3, row4;
        EXPECT_EQ(RunPage<FullPage>([&](FullPage& p) {
                      CCalculationsGrid* grid = p.GetCalculationsGrid();
                      row3 = grid->LookupStyleRowCol(3, 1).GetChoiceList();
                      row4 = grid->LookupStyleRowCol(4, 1).GetChoiceList();
                  }, false),
                  IDCANCEL);
        if (c.shown != nullptr)
            EXPECT_EQ(row3, CString(c.shown));
        else
            EXPECT_FALSE(row3.IsEmpty());
        // Holds in both cases, so the row's own caption cannot be a repeat of the row below it.
        EXPECT_NE(row3, row4);
    }
}

TEST_F(ReflowPagesTest, LimitThreeMustLieAboveLimitTwoAndTheLastCalculationStays)
{
    ShowReflow(1, 1);
    // Taken before the page opens, to prove that a refused OK stores nothing.
    const Bytes before = RecipeBytes();
    settings_sheet_fixture::SMessageCounter messages;
    EXPECT_EQ(RunPage<FullPage>([](FullPage& p) {
                  // Equal limits are the edge case: 150 and 150 must be refused, so limit 3 has to
                  // be strictly greater.
                  Type(p, FullPage::IDC_LIMIT_2, "150");
                  Type(p, FullPage::IDC_LIMIT_3, "150");
                  CCalculationsGrid* grid = p.GetCalculationsGrid();
                  // SetRowChecked lets even the last row be cleared, which leaves the grid with
                  // nothing checked, the state KeepOneChecked has to deal with. Rows count from 1.
                  for (int row = 1; row <= grid->GetCalculationCount(); ++row)
                      grid->SetRowChecked(row, false);
                  // With nothing checked, the call checks row 4 again and returns true. Row 4 then
                  // counts as the one left, so the same call for row 5 has nothing to do and
                  // returns false.
                  EXPECT_TRUE(grid->KeepOneChecked(4));
                  EXPECT_TRUE(grid->IsRowChecked(4));
                  EXPECT_FALSE(grid->KeepOneChecked(5));
              }, true),
              IDCANCEL);
    // Only the refused limits raise a message; KeepOneChecked works silently. The refusal also
    // keeps the page open, so the run ends as cancelled despite the OK.
    EXPECT_EQ(messages.count, 1);
    EXPECT_EQ(messages.last, kalvix::ui::LoadKitString(IDS_REFLOW_LIMITS_ORDER));
    EXPECT_EQ(RecipeBytes(), before);
}

TEST_F(ReflowPagesTest, SimplifiedPageWithoutColourPageAndItsSlopeTime)
{
    // slopeTime only labels the round in a failure message; the text typed into the page is
    // formatted from ms further down.
    struct Row
    {
        const char* slopeTime;
        bool accepted;
    };
    // 49 ms must be refused and 30 s accepted. The set is built anew each round, so the refused
    // round leaves nothing behind for the second.
    for (const Row& row : {Row{"0.049", false}, Row{"30", true}}) {
        ShowReflow(5, 0);
        auto sheet = MakeSheet(page->GetResultsSet());
        ASSERT_EQ(sheet->BuildPages(), 1);
        EXPECT_EQ(sheet->GetColourPage(), nullptr);
        settings_sheet_fixture::SMessageCounter messages;
        const std::int64_t ms = row.accepted ? 30000 : 49;
        // FormatTime writes the time in the form the current units use, so the page reads back the
        // same number of milliseconds.
        const CString typed = units.FormatTime(ms).c_str();
        EXPECT_EQ(Run(*sheet, [&](CAnalysisPropertySheet& s) {
                      SimplePage* p = FindPage<SimplePage>(s);
                      ASSERT_NE(p, nullptr);
                      Type(*p, SimplePage::IDC_SLOPE_TIME, typed.GetString());
                      Type(*p, SimplePage::IDC_REFLOW, "220");
                      // The last box stays checked.
                      for (int id : {int(SimplePage::IDC_SHOW_MAX_POSITIVE_SLOPE),
                                     int(SimplePage::IDC_SHOW_MAX_POSITIVE_SLOPE_TIME),
                                     int(SimplePage::IDC_SHOW_RISE_TIME), int(SimplePage::IDC_SHOW_TIME_ABOVE_LIQUIDUS),
                                     int(SimplePage::IDC_SHOW_PEAK_DIFFERENCE), int(SimplePage::IDC_SHOW_DELTA_T),
                                     int(SimplePage::IDC_SHOW_MAX_NEGATIVE_SLOPE)})
                          p->GetDlgItemAs<QCheckBox>(id)->click();
                      EXPECT_TRUE(
                          p->GetDlgItemAs<QCheckBox>(SimplePage::IDC_SHOW_MAX_NEGATIVE_SLOPE)->isChecked());
                  }, true),
                  row.accepted ? IDOK : IDCANCEL)
            << row.slopeTime;
        // No message in the accepted round also shows that the last box is kept checked silently,
        // unlike on the maximum/minimum page.
        EXPECT_EQ(messages.count, row.accepted ? 0 : 1);
        // A refused OK stores nothing, so the checks below apply only to the accepted round.
        if (!row.accepted)
            continue;
        EXPECT_EQ(dynamic_cast<CSlopeAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(5, 0))
                      ->GetSlopePeriod()
                      .GetMilliseconds(),
                  30000);
        // The reflow temperature becomes level 0 of the time-at-level analysis, and the rise/fall
        // analysis, which started with no range, ends with one.
        EXPECT_DOUBLE_EQ(Own<CTimeAtMeasurementAnalysisParameters>(3)->GetLevel(0), 220.0);
        EXPECT_EQ(Own<CRiseFallAnalysisParameters>(4)->GetRangeCount(), 1);
        // The first box clicked was turned off and stored as 0; the last one could not be turned
        // off and is stored as 1.
        EXPECT_EQ(Options()->GetSwitch(CReflowAnalysisDisplayOptions::kShowMaxPositiveSlope), 0);
        EXPECT_EQ(Options()->GetSwitch(CReflowAnalysisDisplayOptions::kShowMaxNegativeSlope), 1);
    }
}

} // namespace reflow_pages_test
