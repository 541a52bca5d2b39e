// The wave solder page of the process sheet's calculations page for the
// recipes of both wave soldering machines: the interval, the rise window and
// the contact level reach the recipe's set; refused values store nothing.
#include "grid/grid.h"
#include "kalvix/analysisui/ui/alarm_grids/wave_solder_alarm_grid.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/setup/ui/recipe/process_analysis_wave_solder_page.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/setup/ui/recipe/tests/calculations_page_test_support.h"

#include <QCheckBox>

#include <memory>

namespace process_analysis_wave_solder_page_test {

namespace {

using Page = CPPageProcessAnalysisWaveSolderDlg;

// Each test calls Build first and Open after it, since the helpers below read the set that Build
// puts into the file's recipe.
class WaveSolderPageTest : public CCalculationsPageTest
{
protected:
    // The second string is the text that the rise window test expects word for word in messages.
    WaveSolderPageTest()
        : CCalculationsPageTest({{171, "Wave Solder"}, {33875, "The upper temperature must be above the lower temperature."}})
    {
        UseFamily(kFamilyReflow);
    }
    // A recipe of the wave machine of the oven type (3 contact sensors, 5
    // level).
    void Build(int ovenType)
    {
        std::unique_ptr<COven> oven = HeatedZoneOven(1);
        oven->SetOvenTypeCode(ovenType);
        auto recipe = std::make_unique<CRecipe>();
        // The type code has to be set by now, because the recipe takes over the oven as it stands
        // here. The oven must also still be held locally: after release() the pointer is null.
        recipe->AdaptToOven(*oven);
        // Whatever the adapting brought in goes, so the set found later under type 23 is the one
        // added next.
        recipe->RemoveAllAnalysisParameters();
        recipe->AddAnalysisParameters(new CWaveSolderAnalysisParameters);
        file.SetOven(oven.release(), 1);
        file.SetRecipe(recipe.release(), 1);
        file.SetProduct(new CProduct);
        sheet.SetProcessFile(&file);
        sheet.SetEditMode(CPSheetProcess::kModeProcessFile);
    }
    // Looks the set up afresh on each call, so it stays right after another Build. It gives null
    // when the recipe has no such set, and most callers use the result unchecked.
    CWaveSolderAnalysisParameters* Wave() const
    {
        return dynamic_cast<CWaveSolderAnalysisParameters*>(file.GetRecipe()->FindAnalysisParameters(23, 0));
    }
    // The text comes from the formatter, so the tests hold no spelling of a temperature of their
    // own.
    void TypeTemperature(Page& on, int id, double celsius)
    {
        on.SetDlgItemText(id, CString(formatter.FormatTemperature(celsius).c_str()));
    }
    const CRiseFallRange* Window() const { return Wave()->m_rise.GetRange(0); }

};

TEST_F(WaveSolderPageTest, SlopeIntervalsBelowFiftyMillisecondsAreRefused)
{
    Build(3);
    // 49 lies just below the limit and 50 on it, which shows that the limit itself is accepted.
    for (auto [milliseconds, accepted] : {std::pair{49LL, false}, std::pair{50LL, true}, std::pair{20000LL, true}}) {
        SCOPED_TRACE(milliseconds);
        // No case types 10000, so finding it afterwards proves that the refused interval never
        // reached the set.
        Wave()->m_slope.SetSlopePeriod(CMilliseconds(10000));
        Page* wave = Open<Page>();
        ASSERT_NE(wave, nullptr);
        wave->SetDlgItemText(Page::IDC_INTERVAL, CString(formatter.FormatTime(milliseconds).c_str()));
        EXPECT_EQ(page->UpdateData(TRUE) != FALSE, accepted);
        EXPECT_EQ(Wave()->m_slope.GetSlopePeriod().GetMilliseconds(), accepted ? milliseconds : 10000);
    }
}

TEST_F(WaveSolderPageTest, ARiseWindowEndingAtItsStartIsRefusedAndAClearedWindowIsKept)
{
    Build(3);
    ASSERT_NE(Window(), nullptr);
    // Plain copies, because Window() reads the set anew and would show later changes.
    const double low = Window()->GetLow();
    const double high = Window()->GetHigh();
    Page* wave = Open<Page>();
    ASSERT_NE(wave, nullptr);
    ASSERT_TRUE(wave->IsDlgButtonChecked(Page::IDC_RANGE_USED));
    TypeTemperature(*wave, Page::IDC_RANGE_START, 150.0);
    TypeTemperature(*wave, Page::IDC_RANGE_END, 150.0);
    EXPECT_FALSE(page->UpdateData(TRUE));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The upper temperature must be above the lower temperature.");
    EXPECT_DOUBLE_EQ(Window()->GetLow(), low);
    // Only the end is typed again; the start field still holds 150 from the refused attempt, so
    // the stored window becomes 150 to 151.
    TypeTemperature(*wave, Page::IDC_RANGE_END, 151.0);
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(Window()->GetLow(), 150.0);
    EXPECT_DOUBLE_EQ(Window()->GetHigh(), 151.0);
    // A cleared window disables its fields and keeps what was stored.
    qobject_cast<QCheckBox*>(wave->GetDlgItem(Page::IDC_RANGE_USED))->click();
    EXPECT_FALSE(wave->GetDlgItem(Page::IDC_RANGE_START)->isEnabled());
    // Setting the text works on a disabled field too. The exchange succeeds, yet the stored start
    // must stay 150.
    TypeTemperature(*wave, Page::IDC_RANGE_START, 10.0);
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(Wave()->m_nRiseTimeSwitch, 0);
    EXPECT_DOUBLE_EQ(Window()->GetLow(), 150.0);
    EXPECT_NE(high, 0.0);
}

TEST_F(WaveSolderPageTest, OnlyTheLevelMachineShowsAndStoresTheContactLevel)
{
    for (const int ovenType : {3, 5}) {
        SCOPED_TRACE(ovenType);
        Build(ovenType);
        const bool level = ovenType == 5;
        // With no level left over, the count after the exchange tells whether this round stored
        // one.
        Wave()->m_level.ClearLevels();
        // The switch is on for both machines, so it cannot be what keeps type 3 from storing a
        // level.
        Wave()->m_nLevelSwitch = 1;
        Page* wave = Open<Page>();
        ASSERT_NE(wave, nullptr);
        // isVisibleTo asks whether the field would show if the page did, so no window has to be
        // open.
        EXPECT_EQ(wave->GetDlgItem(Page::IDC_LEVEL)->isVisibleTo(wave), level);
        EXPECT_EQ(wave->GetDlgItem(Page::IDC_PALLET)->isVisibleTo(wave), !level);
        TypeTemperature(*wave, Page::IDC_LEVEL, 190.0);
        ASSERT_TRUE(page->UpdateData(TRUE));
        ASSERT_EQ(Wave()->m_level.GetLevelCount(), level ? 1 : 0);
        if (level) {
            EXPECT_DOUBLE_EQ(Wave()->m_level.GetLevel(0), 190.0);
        }
    }
}

} // namespace

} // namespace process_analysis_wave_solder_page_test
