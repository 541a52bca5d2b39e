// The bake chart calculation page of the process sheet: the iso-cure range
// is stored in order, the list keeps at least one temperature, and a
// read-only page stores nothing.
#include "grid/grid.h"
#include "kalvix/analysisui/ui/bakechart/bc_target_points_grid.h"
#include "kalvix/analysisui/ui/bakechart/bc_temp_grid.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/analysisui/ui/bakechart/process_analysis_bake_chart_page.h"
#include "kalvix/setup/ui/tests/sheet_page_test_support.h"

#include <memory>

namespace process_analysis_bake_chart_page_test {

namespace {

using Page = CPPageProcessAnalysisBakeChartDlg;

// Fixture for the calculation page. Pages are opened one after another over the same parameters
// object, so what one page stored is what the next one starts from.
class BakeChartCalculationPageTest : public CSheetPageTest
{
protected:
    // Editability is set after the controls exist and before OnShowPage, so the page is shown in
    // its final state. The caller owns the page.
    std::unique_ptr<Page> Open(bool editable = true)
    {
        auto page = std::make_unique<Page>(nullptr, &parameters);
        page->EnsureInitialised();
        page->SetEditable(editable ? TRUE : FALSE);
        page->OnShowPage();
        return page;
    }
    // Takes Celsius and writes the text in the formatter's current unit. A step is a difference
    // and needs its own conversion: in Fahrenheit a temperature of 5 becomes 41, but a step of 5
    // becomes 9.
    void Type(Page& on, int id, double celsius, bool difference = false)
    {
        on.SetDlgItemText(id, CString((difference ? formatter.FormatTemperatureDifference(celsius)
                                                  : formatter.FormatTemperature(celsius))
                                          .c_str()));
    }
    // Returned by reference, so a test can prepare values before opening a page and read the
    // stored ones afterwards.
    CBakeChartCalculationParameters& Calculation() { return parameters.GetCalculationParameters(); }

    CBakeChartAnalysisParameters parameters;
};

TEST_F(BakeChartCalculationPageTest, TheRangeIsStoredInOrderAndNeverEmpty)
{
    formatter.SetTemperatureUnit(0);
    // What is typed, then what must be stored. 200 to 150 is swapped, 150 to 150 is widened by one
    // degree to 151, and a step of 0 becomes 1.
    struct SRangeCase
    {
        double minimum, maximum, step;
        double storedMinimum, storedMaximum, storedStep;
    };
    for (const SRangeCase& c : {SRangeCase{200, 150, 5, 150, 200, 5}, SRangeCase{150, 150, 5, 150, 151, 5},
                                SRangeCase{100, 180, 0, 100, 180, 1}}) {
        SCOPED_TRACE(testing::Message() << c.minimum << "-" << c.maximum << " step " << c.step);
        // The parameters keep the values of the previous case, which is why all three fields are
        // typed each time.
        auto page = Open();
        Type(*page, Page::IDC_MINIMUM, c.minimum);
        Type(*page, Page::IDC_MAXIMUM, c.maximum);
        Type(*page, Page::IDC_STEP, c.step, true);
        // TRUE moves the entries from the controls into the parameters. These inputs are corrected
        // without a refusal, so the call succeeds.
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_DOUBLE_EQ(Calculation().GetMinimumTemperature().GetCelsius(), c.storedMinimum);
        EXPECT_DOUBLE_EQ(Calculation().GetMaximumTemperature().GetCelsius(), c.storedMaximum);
        EXPECT_DOUBLE_EQ(Calculation().GetTemperatureStep().GetCelsius(), c.storedStep);
        EXPECT_EQ(Calculation().GetCalculationType(), CBakeChartCalculationParameters::kRange);
    }
}

TEST_F(BakeChartCalculationPageTest, StepsBelowOneDegreeCelsiusPassOnlyInFahrenheit)
{
    // Put straight into the parameters, past the page's own check, to see how the page shows a
    // step it would not accept.
    Calculation().SetTemperatureStep(CDegreesC(0.5, kUnitCelsius));
    formatter.SetTemperatureUnit(0);
    {
        auto page = Open();
        // The stored 0.5 is shown as 1. atof reads the leading number and ignores any text after
        // it.
        EXPECT_DOUBLE_EQ(std::atof(page->GetDlgItemText(Page::IDC_STEP).GetString()), 1.0);
        Type(*page, Page::IDC_STEP, 0.5, true);
        // A typed 0.5 is refused, whereas the 0 of the range test is replaced by 1.
        EXPECT_FALSE(page->UpdateData(TRUE));
    }
    formatter.SetTemperatureUnit(1);
    auto page = Open();
    // Typed as plain text in Fahrenheit: one degree is 5/9, about 0.556 degrees Celsius, which
    // passes here although it is below the Celsius minimum.
    page->SetDlgItemText(Page::IDC_STEP, "1");
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_NEAR(Calculation().GetTemperatureStep().GetCelsius(), 5.0 / 9.0, 1e-6);
}

TEST_F(BakeChartCalculationPageTest, TheListKeepsOneTemperatureAndIsStoredSorted)
{
    Calculation().SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
    Calculation().RemoveAllSetPoints();
    // Added hotter first, so that finding 120 at index 0 afterwards proves the sorting.
    Calculation().AddSetPoint(CDegreesC(180.0, kUnitCelsius));
    Calculation().AddSetPoint(CDegreesC(120.0, kUnitCelsius));
    auto page = Open();
    EXPECT_TRUE(page->IsDlgButtonChecked(Page::IDC_LIST));
    // isVisibleTo asks whether the control would show if the page did; the page itself is not
    // shown here, so isVisible would be false in any case.
    EXPECT_FALSE(page->GetDlgItem(Page::IDC_MINIMUM)->isVisibleTo(page.get()));
    EXPECT_TRUE(page->GetDlgItem(Page::IDC_DELETE_LEVEL)->isEnabled());
    ASSERT_TRUE(page->UpdateData(TRUE));
    ASSERT_EQ(Calculation().GetSetPointCount(), 2);
    EXPECT_DOUBLE_EQ(Calculation().GetSetPoint(0).GetCelsius(), 120.0);
    // Row 1 is made current because the delete acts on the current row.
    page->GetLevelGrid()->SetCurrentCell(1, 1);
    page->OnDeleteLevel();
    EXPECT_FALSE(page->GetDlgItem(Page::IDC_DELETE_LEVEL)->isEnabled());
    // Called past the disabled button: the handler itself has to keep the last temperature, and
    // the count below is still 1.
    page->OnDeleteLevel();
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(Calculation().GetSetPointCount(), 1);
}

TEST_F(BakeChartCalculationPageTest, AReadOnlyPageStoresNothing)
{
    Calculation().SetMinimumTemperature(CDegreesC(100.0, kUnitCelsius));
    auto page = Open(false);
    EXPECT_FALSE(page->GetDlgItem(Page::IDC_MINIMUM)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(Page::IDC_ADD_TARGET)->isEnabled());
    // Again the handler is called although its button is disabled, and no target point may appear.
    page->OnAddTarget();
    Type(*page, Page::IDC_MINIMUM, 140.0);
    // Success is reported even though the typed 140 is dropped and the stored minimum stays at
    // 100.
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(Calculation().GetMinimumTemperature().GetCelsius(), 100.0);
    EXPECT_EQ(parameters.GetTargetPointMemoCount(), 0);
}

} // namespace

} // namespace process_analysis_bake_chart_page_test
