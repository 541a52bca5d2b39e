// The QI and HWI settings pages over the result-grid tests' run: the band
// around the quartz inversion as typed, the result columns the analysis
// offers, the HWI temperature, and what OK and a locked file leave.
#include "kalvix/analysisui/ui/settings/analysis_property_page_qi.h"
#include "kalvix/analysisui/ui/settings/tests/settings_sheet_fixture.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace qi_hwi_pages_test {

using settings_sheet_fixture::Bytes;
using QIPage = CAnalysisPropertyPageQI;
using HWIPage = CAnalysisPropertyPageHWI;

// Opens the QI and HWI pages on a fresh analysis, types into their fields and compares the recipe
// and display options after OK. ShowQI builds the QI case with chosen flags and switches, while
// the HWI cases call the fixture's Show directly. The two kinds of result are stored apart:
// temperatures go to the recipe, read through QI and HWI, and the sort order and shown columns go
// to the analysis's display options. That is why a locked file or a recipe without settings stops
// the first but not the second.
class QIHWIPagesTest : public settings_sheet_fixture::CSettingsSheetTest
{
protected:
    // With noneShown, every switch is cleared before the options are handed over, so the page
    // opens on an analysis that shows no result column.
    void ShowQI(unsigned flags = static_cast<unsigned>(-1), bool noneShown = false)
    {
        auto* analysis = new CQIAnalysis;
        analysis->SetFlags(flags);
        auto* options = new CQIAnalysisDisplayOptions;
        if (noneShown)
            for (int i = 0; i < CQIAnalysisDisplayOptions::kSwitches; ++i)
                options->SetSwitch(i, 0);
        analysis->SetDisplayOptions(options);
        Show(analysis, new CQIAnalysisParameters(1));
    }
    // Null when the recipe has no parameters of type 9; the last test relies on that to show that
    // OK creates none.
    CQIAnalysisParameters* QI() const { return dynamic_cast<CQIAnalysisParameters*>(RecipeParameters(9)); }
    CHWIAnalysisParameters* HWI() const { return dynamic_cast<CHWIAnalysisParameters*>(RecipeParameters(8)); }
    static CString Text(QWidget* control) { return kalvix::ui::GetControlText(control); }
};

TEST_F(QIHWIPagesTest, ABandTypedAboveSetsBothSidesAndTheLimitsFollow)
{
    ShowQI();
    EXPECT_EQ(RunPage<QIPage>([](QIPage& p) {
                  // The side below has not been typed yet and follows: around the quartz inversion
                  // at 573 the limits become 573 - 15 = 558 and 573 + 15 = 588. Find returns -1
                  // when the digits are absent, so the unit text does not matter.
                  p.GetDlgItemAs<QLineEdit>(QIPage::IDC_BAND_ABOVE)->setText("15");
                  EXPECT_NE(Text(p.GetDlgItem(QIPage::IDC_LOWER_LIMIT)).Find("558"), -1);
                  EXPECT_NE(Text(p.GetDlgItem(QIPage::IDC_UPPER_LIMIT)).Find("588"), -1);
                  // Typing below moves only the lower limit, 573 - 5 = 568; the upper one stays at
                  // 588.
                  p.GetDlgItemAs<QLineEdit>(QIPage::IDC_BAND_BELOW)->setText("5");
                  EXPECT_NE(Text(p.GetDlgItem(QIPage::IDC_LOWER_LIMIT)).Find("568"), -1);
                  EXPECT_NE(Text(p.GetDlgItem(QIPage::IDC_UPPER_LIMIT)).Find("588"), -1);
                  // Out of range while typing: nothing changes.
                  p.GetDlgItemAs<QLineEdit>(QIPage::IDC_BAND_ABOVE)->setText("150");
                  // Had 150 been accepted, it would have been copied to the side below as well;
                  // the 5 shows that it was not.
                  EXPECT_EQ(Text(p.GetDlgItem(QIPage::IDC_BAND_BELOW)), CString("5"));
                  // Above comes first, because a valid entry there can also set the side below and
                  // would replace a 5 typed earlier.
                  p.GetDlgItemAs<QLineEdit>(QIPage::IDC_BAND_ABOVE)->setText("15");
                  p.GetDlgItemAs<QLineEdit>(QIPage::IDC_BAND_BELOW)->setText("5");
              }, true),
              IDOK);
    // The recipe keeps the widths of the band, 15 and 5, not the limits 588 and 568.
    EXPECT_DOUBLE_EQ(QI()->GetHighTemperature().GetCelsius(), 15.0);
    EXPECT_DOUBLE_EQ(QI()->GetLowTemperature().GetCelsius(), 5.0);
}

TEST_F(QIHWIPagesTest, AFahrenheitBandIsADifference)
{
    units.SetTemperatureUnit(1);
    ShowQI();
    EXPECT_EQ(RunPage<QIPage>([](QIPage& p) { p.GetDlgItemAs<QLineEdit>(QIPage::IDC_BAND_ABOVE)->setText("18"); },
                              true),
              IDOK);
    // A difference converts by the factor alone, 18 * 5 / 9 = 10. Converted as a temperature, 18
    // would give about -7.8. Only the side above was typed, so the side below must have followed.
    EXPECT_NEAR(QI()->GetHighTemperature().GetCelsius(), 10.0, 1e-9);
    EXPECT_NEAR(QI()->GetLowTemperature().GetCelsius(), 10.0, 1e-9);
}

TEST_F(QIHWIPagesTest, ResultColumnsFollowTheAnalysisFlagsAndOneStaysShown)
{
    // With only bit 0 set, both heating boxes are enabled and both cooling boxes disabled. All
    // switches start at 0, so the checked heating slope below is the page's own choice.
    ShowQI(0x01, true);
    settings_sheet_fixture::SMessageCounter messages;
    EXPECT_EQ(RunPage<QIPage>([](QIPage& p) {
                  auto* heating = p.GetDlgItemAs<QCheckBox>(QIPage::IDC_SHOW_HEATING_SLOPE);
                  EXPECT_TRUE(heating->isChecked());
                  EXPECT_FALSE(p.GetDlgItem(QIPage::IDC_SHOW_COOLING_SLOPE)->isEnabled());
                  EXPECT_FALSE(p.GetDlgItem(QIPage::IDC_SHOW_COOLING_INDEX)->isEnabled());
                  EXPECT_TRUE(p.GetDlgItem(QIPage::IDC_SHOW_HEATING_INDEX)->isEnabled());
                  heating->click();
                  EXPECT_TRUE(heating->isChecked());
              }, true),
              IDOK);
    // The one message comes from the click; checking a box on opening raised none.
    EXPECT_EQ(messages.count, 1);
    EXPECT_EQ(Analysis()->GetDisplayOptions()->GetSwitch(CQIAnalysisDisplayOptions::kShowHeatingSlope), 1);
}

TEST_F(QIHWIPagesTest, TheHwiTemperatureAndALockedFile)
{
    // Each round shows a new analysis with new parameters, so the 700 stored in the unlocked round
    // cannot pass for a result of the locked one.
    for (bool locked : {false, true}) {
        auto* analysis = new CHWIAnalysis;
        analysis->SetDisplayOptions(new CHWIAnalysisDisplayOptions);
        Show(analysis, new CHWIAnalysisParameters);
        if (locked)
            Lock();
        // Sorting starts at 0, so the 1 expected after OK can only come from the radio button.
        Analysis()->GetDisplayOptions()->SetSortBy(0);
        const Bytes before = RecipeBytes();
        EXPECT_EQ(RunPage<HWIPage>([&](HWIPage& p) {
                      EXPECT_EQ(p.GetDlgItem(HWIPage::IDC_TEMPERATURE)->isEnabled(), !locked);
                      EXPECT_EQ(p.GetDlgItem(IDC_LIMIT_READ_ONLY)->isHidden(), !locked);
                      // setText works on a disabled field too, so in the locked round the page
                      // really holds 700 when OK is pressed and must still leave the recipe alone.
                      p.GetDlgItemAs<QLineEdit>(HWIPage::IDC_TEMPERATURE)->setText("700");
                      p.GetDlgItemAs<QRadioButton>(HWIPage::IDC_SORT_BY_RUN)->setChecked(true);
                  }, true),
                  IDOK);
        // Checked in both rounds: the lock covers the recipe, not the display options.
        EXPECT_EQ(Analysis()->GetDisplayOptions()->GetSortBy(), 1);
        if (locked)
            EXPECT_EQ(RecipeBytes(), before);
        else
            EXPECT_DOUBLE_EQ(HWI()->GetThresholdTemperature().GetCelsius(), 700.0);
    }
}

// A recipe that lacks the analysis's settings: the page shows no values,
// and OK keeps what it shows of the display (before, the probe order flipped
// to "by run" and the QI result columns were dropped).
TEST_F(QIHWIPagesTest, WithoutRecipeSettingsOkKeepsTheDisplayShown)
{
    auto* qi = new CQIAnalysis;
    auto* qiOptions = new CQIAnalysisDisplayOptions;
    // One column starts hidden, so its box must open unchecked, and the click below makes a change
    // that OK has to store.
    qiOptions->SetSwitch(CQIAnalysisDisplayOptions::kShowHeatingIndex, 0);
    qi->SetDisplayOptions(qiOptions);
    // Null parameters leave the recipe without an entry for this analysis.
    Show(qi, nullptr);
    Analysis()->GetDisplayOptions()->SetSortBy(0);
    EXPECT_EQ(RunPage<QIPage>([](QIPage& p) {
                  EXPECT_TRUE(p.GetDlgItemAs<QRadioButton>(QIPage::IDC_SORT_BY_PROBE)->isChecked());
                  EXPECT_FALSE(p.GetDlgItemAs<QCheckBox>(QIPage::IDC_SHOW_HEATING_INDEX)->isChecked());
                  EXPECT_FALSE(p.GetDlgItem(QIPage::IDC_BAND_ABOVE)->isEnabled());
                  p.GetDlgItemAs<QCheckBox>(QIPage::IDC_SHOW_HEATING_INDEX)->click();
              }, true),
              IDOK);
    EXPECT_EQ(Analysis()->GetDisplayOptions()->GetSortBy(), 0);
    EXPECT_EQ(Analysis()->GetDisplayOptions()->GetSwitch(CQIAnalysisDisplayOptions::kShowHeatingIndex), 1);
    // OK stored the display change without adding parameters to the recipe.
    EXPECT_EQ(QI(), nullptr);

    auto* hwi = new CHWIAnalysis;
    hwi->SetDisplayOptions(new CHWIAnalysisDisplayOptions);
    Show(hwi, nullptr);
    Analysis()->GetDisplayOptions()->SetSortBy(0);
    EXPECT_EQ(RunPage<HWIPage>([](HWIPage& p) {
                  EXPECT_TRUE(p.GetDlgItemAs<QRadioButton>(HWIPage::IDC_SORT_BY_PROBE)->isChecked());
                  // The field is empty rather than 0, so no temperature is shown that the recipe
                  // does not hold.
                  EXPECT_TRUE(Text(p.GetDlgItem(HWIPage::IDC_TEMPERATURE)).IsEmpty());
                  EXPECT_FALSE(p.GetDlgItem(HWIPage::IDC_TEMPERATURE)->isEnabled());
              }, true),
              IDOK);
    EXPECT_EQ(Analysis()->GetDisplayOptions()->GetSortBy(), 0);
    EXPECT_EQ(HWI(), nullptr);
}

} // namespace qi_hwi_pages_test
