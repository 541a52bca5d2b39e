// The recipe wizard's analysis pages: a working copy written back only when
// the page is left forward, the visit reported to the calculations page, and
// a locked recipe shown read-only with nothing written into it.
#include "grid/probe_button_bank.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/range_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/rise_fall_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/time_at_alarm_grid.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_kiln_pages.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"
#include "kalvix/setup/ui/recipe/tests/analyses_bytes.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_slopes_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_max_min_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_time_at_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_rise_fall_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_area_page.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "platform/ui/message_box.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/setup/ui/recipe/tests/one_page_wizard.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_cook_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_set_pages.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/curves/cure_schedule.h"
#include <QComboBox>
#include "kalvix/setup/ui/recipe/recipe_calculate_humidity_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_ramp_up_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_solar_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_temp_diff_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_wave_solder_page.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>
#include <string>
#include <vector>

#include <memory>

namespace recipe_calculate_page_test {

namespace {

using Page = CRecipeSetupWizardCalculateRisingTempDlg;

// Any analysis page alone in a wizard of its own.
using COneCalculatePageWizard = COnePageTestWizard;

// One rising-temperature page over a recipe whose single set, type 29, holds one alarm. The
// members are destroyed in reverse order: the wizard goes first, while the recipe it edits still
// exists, and app goes before the options and the formatter it points to.
struct SCalculatePageRun
{
    SCalculatePageRun()
    {
        // App() runs before any widget is made; the wizard is created later, in StartOn.
        kalvix::ui::test::App();
        app.options = &options;
        app.unitsFormatter = &formatter;
        auto* rising = new CRisingTempAnalysisParameters;
        rising->SetType(29);
        rising->AddAlarmParameters(new CAlarmParametersDouble(1, 150.0, 0, -1, 1));
        recipe.AddAnalysisParameters(rising);
    }
    Page& Start()
    {
        return StartOn(recipe);
    }
    // The factory gets the address of the recipe, so the page works on the caller's object and not
    // on a copy made here. This page is given no oven. After show, processEvents lets pending
    // events finish before a test looks at the page.
    Page& StartOn(CRecipe& edited)
    {
        wizard = std::make_unique<COneCalculatePageWizard>([this, &edited](CWizard* w) {
            return MakeRecipeCalculatePage(w, nullptr, Page::IDD, &edited, 4, &returned);
        });
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        return *qobject_cast<Page*>(wizard->page);
    }
    // Counts in the recipe itself, to set against the count of the page's working copy. The recipe
    // must hold the type 29 set, or there is nothing to count.
    int StoredAlarms() const { return recipe.FindAnalysisParameters(29, 0)->GetAlarmParametersCount(); }

    CGlobalOptions options{kFamilyOven};
    CUnitsFormatter formatter;
    CFakeAppServices app;
    CRecipe recipe;
    // The page reports its visit here: 0 until the wizard has shown it, 1 afterwards.
    int returned = 0;
    std::unique_ptr<COneCalculatePageWizard> wizard;
};

}  // namespace

// The counts follow two copies: the working copy goes 1, 2, back to 1 and again to 2, while the
// recipe stays at 1 until UpdateData(TRUE) raises it to 2. The alarm added before the page was
// shown again must not come back, or the last count would be 3.
TEST(RecipeCalculatePage, TheWorkingCopyIsWrittenBackOnlyWhenLeftForward)
{
    SCalculatePageRun run;
    Page& page = run.Start();
    EXPECT_EQ(run.returned, 1);
    EXPECT_TRUE(page.IsEditable());
    EXPECT_EQ(page.GetWorkingCopy()->GetAlarmParametersCount(), 1);
    page.OnAddAlarm();
    EXPECT_EQ(page.GetWorkingCopy()->GetAlarmParametersCount(), 2);
    EXPECT_EQ(run.StoredAlarms(), 1) << "the recipe waits until the page is left forward";
    // Shown again without going on: the recipe's alarms come back.
    page.OnActivatePage(TRUE, FALSE);
    EXPECT_EQ(page.GetWorkingCopy()->GetAlarmParametersCount(), 1);
    page.OnAddAlarm();
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(run.StoredAlarms(), 2);
}

// bare has no type 29 set. The page still opens and UpdateData still succeeds, so the wizard can
// go on; OnAddAlarm has no set to add to, and storing must not create one in the recipe.
TEST(RecipeCalculatePage, ARecipeWithoutTheAnalysisLoadsAndStoresNothing)
{
    SCalculatePageRun run;
    CRecipe bare;
    Page& page = run.StartOn(bare);
    page.OnAddAlarm();
    EXPECT_EQ(page.GetWorkingCopy()->GetAlarmParametersCount(), 0);
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(bare.FindAnalysisParameters(29, 0), nullptr);
    EXPECT_EQ(bare.GetAnalysisParametersCount(), 0);
}


namespace {

// A recipe with one set for each of eight analysis types, an oven, and a wizard that shows one
// page over them. Tests change the options, the recipe or the oven first and call Start or
// StartPage afterwards, since the page takes its data when it is activated. The solar, wave solder
// and set pages derive their own runs from this one.
struct SAnalysisPageRun
{
    // unit: the formatter's, 0 Celsius, 1 Fahrenheit.
    explicit SAnalysisPageRun(int unit = 0, int family = kFamilyKiln) : options(family)
    {
        kalvix::ui::test::App();
        formatter.SetTemperatureUnit(unit);
        // The formatter is set for the class and not for this run, so the destructor has to take
        // it back; otherwise the setting would point to the formatter of a run that is gone.
        CUnitsExchange::SetFormatter(&formatter);
        app.options = &options;
        app.unitsFormatter = &formatter;
        auto* qi = new CQIAnalysisParameters;
        qi->SetType(9);
        recipe.AddAnalysisParameters(qi);
        auto* hwi = new CHWIAnalysisParameters;
        hwi->SetType(8);
        // 600 is the starting value the heat work index tests expect, both in the edit and, for a
        // locked recipe, still stored at the end.
        hwi->SetThresholdTemperature(CDegreesC(600.0, kUnitCelsius));
        recipe.AddAnalysisParameters(hwi);
        auto* maxMin = new CMaximumMinimumAnalysisParameters(0);
        maxMin->SetType(2);
        // Cleared first, so that the set holds exactly one alarm. The test of the maximum/minimum
        // mode switch counts on this 1, and the humidity test on the alarm's id being 1.
        maxMin->ClearAlarmParameters();
        maxMin->AddDefaultAlarmParameters(CMaximumMinimumAnalysisParameters::alarmMaximumAbove);
        recipe.AddAnalysisParameters(maxMin);
        auto* timeAt = new CTimeAtMeasurementAnalysisParameters(0);
        timeAt->SetType(3);
        // Exactly two levels, whatever the constructor put in: the level tests start from two rows
        // and expect a third after one OnAddLevel.
        timeAt->ClearLevels();
        timeAt->AddLevel(150.0, 1, 0);
        timeAt->AddLevel(217.0, 1, 0);
        recipe.AddAnalysisParameters(timeAt);
        auto* peak = new CPeakDifferenceAnalysisParameters;
        peak->SetType(6);
        recipe.AddAnalysisParameters(peak);
        auto* riseFall = new CRiseFallAnalysisParameters(0);
        riseFall->SetType(4);
        // No ranges to begin with, so the rise/fall page opens with nothing to delete and with its
        // add alarm button disabled.
        riseFall->ClearRanges();
        recipe.AddAnalysisParameters(riseFall);
        auto* area = new CAreaUnderCurveAnalysisParameters;
        area->SetType(12);
        recipe.AddAnalysisParameters(area);
        auto* slopes = new CSlopeAnalysisParameters;
        slopes->SetType(5);
        recipe.AddAnalysisParameters(slopes);
        oven.CreateZones(8);   // six heated zones between the entry and the exit
    }
    // The destructor's body runs before the members are destroyed, so the shared pointer is
    // cleared while the formatter still exists.
    ~SAnalysisPageRun() { CUnitsExchange::SetFormatter(nullptr); }
    template <class Page>
    Page* Start()
    {
        // Page is the template parameter here and hides the alias of the same name. Its IDD picks
        // the template the factory builds, and the cast gives null if the factory made a page of
        // another class, which is why the callers check the result.
        wizard = std::make_unique<COneCalculatePageWizard>(
            [this](CWizard* w) { return MakeRecipeCalculatePage(w, &oven, Page::IDD, &recipe, 4, &returned); });
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        return qobject_cast<Page*>(wizard->page);
    }
    // The page of a template id, by the wizards' own factory.
    CRecipeSetupWizardCalculateDlg* StartPage(UINT templateId)
    {
        // For tables of template ids, where the class is not known when compiling: the page comes
        // back as the common base class. Another call replaces the wizard and with it the page
        // handed out before.
        wizard = std::make_unique<COneCalculatePageWizard>([this, templateId](CWizard* w) {
            return MakeRecipeCalculatePage(w, &oven, templateId, &recipe, 4, &returned);
        });
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        return qobject_cast<CRecipeSetupWizardCalculateDlg*>(wizard->page);
    }
    QString Text(int id) const
    {
        // The id must name an edit or a label; the edit is tried first, and the label is read when
        // there is none.
        if (auto* edit = wizard->page->GetDlgItemAs<QLineEdit>(id))
            return edit->text();
        return wizard->page->GetDlgItemAs<QLabel>(id)->text();
    }
    // setText emits textChanged but neither textEdited nor editingFinished, so a test that needs
    // the end of editing has to emit it itself. It also works on disabled edits, which the tests
    // of locked recipes rely on.
    void Type(int id, const char* text) { wizard->page->GetDlgItemAs<QLineEdit>(id)->setText(QString::fromLatin1(text)); }
    // The argument is in Celsius whatever unit the formatter shows, so the Fahrenheit test passes
    // 673.0 here as well.
    QString Degrees(double celsius) const { return QString::fromStdString(formatter.FormatDegreesC(celsius)); }
    const CQIAnalysisParameters* StoredQi() const
    {
        // The cast rests on the constructor having put a CQIAnalysisParameters under type 9,
        // instance 0.
        return static_cast<const CQIAnalysisParameters*>(recipe.FindAnalysisParameters(9, 0));
    }

    CGlobalOptions options;
    CUnitsFormatter formatter;
    CFakeAppServices app;
    // The list separator of zone ranges.
    CScopedStringTable texts{{{24452, ","}}};
    CRecipe recipe;
    COven oven;
    int returned = 0;
    // Declared after the options, the recipe and the oven, so it is destroyed before them and the
    // page does not outlive what it was given.
    std::unique_ptr<COneCalculatePageWizard> wizard;
    std::vector<std::string> messages;
    // Message boxes are caught here and answered with OK, so a refusal does not hold up the test
    // and its text can be read from messages. The handler is declared after the vector it writes
    // to and therefore goes before it.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDOK;
    }};
};

}  // namespace

// A recipe locked by its password: every analysis page shows it read-only,
// its buttons and alarm switch do nothing, and leaving it forward writes
// nothing into the recipe.
TEST(RecipeCalculatePage, EveryPageOfALockedRecipeIsReadOnlyAndStoresNothing)
{
    struct SCase
    {
        const char* name;
        UINT templateId;
        int type;
    };
    const SCase cases[] = {
        {"slopes", CRecipeSetupWizardCalculateSlopesDlg::IDD, 5},
        {"time at temperature", CRecipeSetupWizardCalculateTimeAtTempDlg::IDD, 3},
        {"rising temperature", CRecipeSetupWizardCalculateRisingTempDlg::IDD, 29},
        {"maximum/minimum", CRecipeSetupWizardCalculateMaxMinDlg::IDD, 2},
        {"peak difference", CRecipeSetupWizardCalculatePeakDiffDlg::IDD, 6},
        {"rise/fall", CRecipeSetupWizardCalculateRiseFallDlg::IDD, 4},
        {"area under the curve", CRecipeSetupWizardCalculateAreaDlg::IDD, 12},
        {"quality index", CRecipeSetupWizardCalculateQIDlg::IDD, 9},
        {"heat work index", CRecipeSetupWizardCalculateHWIDlg::IDD, 8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SAnalysisPageRun run;
        // The run has no type 29 set of its own, so one is added here to give the
        // rising-temperature page something to show.
        auto* rising = new CRisingTempAnalysisParameters;
        rising->SetType(29);
        rising->AddAlarmParameters(new CAlarmParametersDouble(1, 150.0, 0, -1, 1));
        run.recipe.AddAnalysisParameters(rising);
        run.recipe.SetPassword("secret");
        // The bytes are taken before the page is opened, so a write made while loading would show
        // up as well as one made on leaving.
        const std::string before = AnalysesBytes(run.recipe);
        const int alarms = run.recipe.FindAnalysisParameters(c.type, 0)->GetAlarmParametersCount();

        CRecipeSetupWizardCalculateDlg* page = run.StartPage(c.templateId);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->IsEditable());
        EXPECT_TRUE(page->GetDlgItem(CRecipeSetupWizardCalculateDlg::IDC_LOCKED_NOTE)->isVisibleTo(page));
        EXPECT_EQ(page->GetAlarmGrid()->m_bEditable, 0);
        // No edit, button or choice of the page takes input.
        for (QWidget* control : page->findChildren<QWidget*>())
            if ((qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractButton*>(control) ||
                 qobject_cast<QComboBox*>(control)) &&
                control->isVisibleTo(page)) {
                // The condition above skips hidden controls, since what the user cannot see takes
                // no input. The message gives the class and object name of a control that is still
                // enabled, as the loop itself does not tell which one failed.
                EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className() << " "
                                                   << control->objectName().toStdString();
            }
        // The handlers are called directly, past the disabled buttons, so they have to respect the
        // lock themselves.
        page->OnAddAlarm();
        page->OnModeSwitch();
        EXPECT_EQ(page->GetWorkingCopy()->GetAlarmParametersCount(), alarms);
        // A locked page must still let the wizard go on, so TRUE is expected although nothing is
        // stored.
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(run.recipe.FindAnalysisParameters(c.type, 0)->GetAlarmParametersCount(), alarms);
        // Compared inside EXPECT_TRUE, so a difference does not print the raw bytes of both
        // recipes.
        EXPECT_TRUE(AnalysesBytes(run.recipe) == before);
    }
}

// The band is centred on 573 Celsius: an upper difference of 5 gives 568 to 578, and a lower one
// of 7 moves the low end alone, to 566. What the recipe stores are the differences, 7 and 5, and
// not the two temperatures shown.
TEST(RecipeCalculatePage, TheQualityIndexBandFollowsItsEdits)
{
    using Qi = CRecipeSetupWizardCalculateQIDlg;
    SAnalysisPageRun run;
    Qi* page = run.Start<Qi>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(run.returned, 1);
    // The page opens on the upper difference.
    EXPECT_EQ(page->focusWidget(), page->GetDlgItem(Qi::IDC_UPPER));
    // The upper difference sets both; the lower one only itself.
    run.Type(Qi::IDC_UPPER, "5");
    EXPECT_EQ(run.Text(Qi::IDC_LOWER), QString::fromStdString(run.formatter.FormatTemperatureDifference(5.0)));
    EXPECT_EQ(run.Text(Qi::IDC_BAND_LOW), run.Degrees(568.0));
    EXPECT_EQ(run.Text(Qi::IDC_BAND_HIGH), run.Degrees(578.0));
    run.Type(Qi::IDC_LOWER, "7");
    EXPECT_EQ(run.Text(Qi::IDC_UPPER), QStringLiteral("5"));
    EXPECT_EQ(run.Text(Qi::IDC_BAND_LOW), run.Degrees(566.0));
    EXPECT_EQ(run.Text(Qi::IDC_BAND_HIGH), run.Degrees(578.0));
    page->GetDlgItemAs<QCheckBox>(Qi::IDC_RELATIVE)->setChecked(true);
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(run.StoredQi()->GetLowTemperature().GetCelsius(), 7.0);
    EXPECT_DOUBLE_EQ(run.StoredQi()->GetHighTemperature().GetCelsius(), 5.0);
    EXPECT_EQ(run.StoredQi()->GetRelativeSlopes(), 1);

    // 120 is beyond the widest band: the lower edit stays, Next is refused.
    run.Type(Qi::IDC_UPPER, "120");
    EXPECT_EQ(run.Text(Qi::IDC_LOWER), QStringLiteral("7"));
    // The refused pass leaves the recipe with the 5 stored by the accepted one above.
    EXPECT_FALSE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(run.StoredQi()->GetHighTemperature().GetCelsius(), 5.0);
}

// A difference converts by the factor 5/9 without the offset of 32: 180 Fahrenheit are 100
// Celsius, and 573 + 100 gives the 673 shown. The lower difference follows the upper one, so both
// are stored as 100, compared with a small tolerance because of the conversion.
TEST(RecipeCalculatePage, InFahrenheitTheBandReachesOneHundredEightyDegrees)
{
    using Qi = CRecipeSetupWizardCalculateQIDlg;
    SAnalysisPageRun run(1);
    Qi* page = run.Start<Qi>();
    ASSERT_NE(page, nullptr);
    run.Type(Qi::IDC_UPPER, "180");
    EXPECT_EQ(run.Text(Qi::IDC_BAND_HIGH), run.Degrees(673.0));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_NEAR(run.StoredQi()->GetHighTemperature().GetCelsius(), 100.0, 1e-9);
    EXPECT_NEAR(run.StoredQi()->GetLowTemperature().GetCelsius(), 100.0, 1e-9);
}

// Two runs, one for each page. Both pages pass UpdateData without storing: the quality index keeps
// the value it had before, the heat work index the 600 of the fixture.
TEST(RecipeCalculatePage, KilnPagesOfALockedRecipeChangeNothing)
{
    using Qi = CRecipeSetupWizardCalculateQIDlg;
    using Hwi = CRecipeSetupWizardCalculateHWIDlg;
    {
        SAnalysisPageRun run;
        run.recipe.SetPassword("kiln");
        const double before = run.StoredQi()->GetHighTemperature().GetCelsius();
        Qi* page = run.Start<Qi>();
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->IsEditable());
        EXPECT_FALSE(page->GetDlgItem(Qi::IDC_UPPER)->isEnabled());
        run.Type(Qi::IDC_UPPER, "9");
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_DOUBLE_EQ(run.StoredQi()->GetHighTemperature().GetCelsius(), before);
        // Shows that 9 was not the stored value to begin with; otherwise the comparison above
        // would prove nothing.
        EXPECT_NE(before, 9.0);
    }
    {
        SAnalysisPageRun run;
        run.recipe.SetPassword("kiln");
        Hwi* page = run.Start<Hwi>();
        ASSERT_NE(page, nullptr);
        run.Type(Hwi::IDC_TEMPERATURE, "700");
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_DOUBLE_EQ(static_cast<const CHWIAnalysisParameters*>(run.recipe.FindAnalysisParameters(8, 0))
                             ->GetThresholdTemperature()
                             .GetCelsius(),
                         600.0);
    }
}

// The run uses Celsius, so the typed 650 is also the stored 650. The cast relies on the fixture
// having put a CHWIAnalysisParameters under type 8.
TEST(RecipeCalculatePage, TheHeatWorkIndexTemperatureIsStored)
{
    using Hwi = CRecipeSetupWizardCalculateHWIDlg;
    SAnalysisPageRun run;
    Hwi* page = run.Start<Hwi>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->focusWidget(), page->GetDlgItem(Hwi::IDC_TEMPERATURE));
    EXPECT_EQ(run.Text(Hwi::IDC_TEMPERATURE), QString::fromStdString(run.formatter.FormatTemperature(600.0)));
    run.Type(Hwi::IDC_TEMPERATURE, "650");
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(
        static_cast<const CHWIAnalysisParameters*>(run.recipe.FindAnalysisParameters(8, 0))->GetThresholdTemperature().GetCelsius(),
        650.0);
}

// Zones are typed from 1 and stored from 0, both ends included: 1-3,5 becomes {0, 2} and {4, 4}.
// With six heated zones 6 is the last one allowed and becomes {5, 5}; 7 lies beyond them and 4-2
// runs backwards, so both are refused.
TEST(RecipeCalculatePage, SlopeZoneRangesAreReadAndCheckedAgainstTheHeatedZones)
{
    using Slopes = CRecipeSetupWizardCalculateSlopesDlg;
    struct SCase
    {
        const char* text;
        int alarmsByZone;
        bool accepted;
        // The pairs expected in the recipe, first and last zone counted from 0; empty for a
        // refused text.
        std::vector<std::pair<int, int>> ranges;
    };
    const SCase cases[] = {
        {"1-3,5", 1, true, {{0, 2}, {4, 4}}},
        // Without zone alarms only the first range counts.
        {"1-3,5", 0, true, {{0, 2}}},
        {"6", 1, true, {{5, 5}}},
        {"7", 1, false, {}},
        {"4-2", 1, false, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        SAnalysisPageRun run;
        // Set before Start, so the option is in force when the page is built.
        run.options.SetEnableAlarmsByZone(c.alarmsByZone);
        ASSERT_EQ(run.oven.GetHeatedZoneCount(), 6);
        Slopes* page = run.Start<Slopes>();
        ASSERT_NE(page, nullptr);
        // click emits clicked as well as toggled, while setChecked would emit toggled alone, so
        // this is closer to what a user does.
        page->GetDlgItemAs<QRadioButton>(CProcessZoneBlock::IDC_ZONE_RANGES)->click();
        EXPECT_TRUE(page->GetDlgItem(CProcessZoneBlock::IDC_ZONE_RANGE_EDIT)->isEnabled());
        run.Type(CProcessZoneBlock::IDC_ZONE_RANGE_EDIT, c.text);
        EXPECT_EQ(page->UpdateData(TRUE), c.accepted);
        const CZoneCalculation& zones = run.recipe.FindAnalysisParameters(5, 0)->GetZoneCalculation();
        if (!c.accepted) {
            // Type 2 stands for zone ranges. A 2 found here would mean that the refused text had
            // changed the set in the recipe.
            EXPECT_NE(zones.GetCalculationType(), 2) << "nothing reaches the recipe";
            continue;
        }
        EXPECT_EQ(zones.GetCalculationType(), 2);
        // The ranges are gathered in stored order and compared as a whole, so an extra range, a
        // lost one or a changed order fails.
        std::vector<std::pair<int, int>> stored;
        for (int i = 0; i < zones.GetRangeCount(); ++i) {
            int first = 0;
            int last = 0;
            zones.GetRange(first, last, i);
            stored.emplace_back(first, last);
        }
        EXPECT_EQ(stored, c.ranges);
    }
}

namespace {

// The stored zone ranges (0-based pairs) of a set of the recipe.
void StoreZoneRanges(CRecipe& recipe, int type, std::initializer_list<std::pair<int, int>> ranges)
{
    CZoneCalculation& zones = recipe.FindAnalysisParameters(type, 0)->GetZoneCalculation();
    // The type says that the ranges count; the old ones are cleared so that the set holds exactly
    // those given.
    zones.SetCalculationType(2);
    zones.ClearRanges();
    for (const auto& [first, last] : ranges)
        zones.AddRange(first, last);
}

// Runs check on each page that has the zone block, its alarm grid beside it.
void ForEachZonePage(SAnalysisPageRun& run, const std::function<void(CRecipeSetupWizardCalculateDlg&, CAlarmGrid&)>& check)
{
    struct SZonePage
    {
        UINT id;
        int type;
    };
    const SZonePage pages[] = {{CRecipeSetupWizardCalculateMaxMinDlg::IDD, 2},
                               {CRecipeSetupWizardCalculateTimeAtTempDlg::IDD, 3},
                               {CRecipeSetupWizardCalculateSlopesDlg::IDD, 5},
                               {CRecipeSetupWizardCalculatePeakDiffDlg::IDD, 6}};
    for (const SZonePage& zonePage : pages) {
        SCOPED_TRACE(zonePage.id);
        StoreZoneRanges(run.recipe, zonePage.type, {{0, 2}, {4, 4}});
        // Each page gets a wizard of its own, while the recipe, the oven and the options stay the
        // same for all four. They do not disturb each other because each page edits a set of
        // another type, filled just before by StoreZoneRanges.
        run.wizard = std::make_unique<COneCalculatePageWizard>([&run, &zonePage](CWizard* w) {
            return MakeRecipeCalculatePage(w, &run.oven, zonePage.id, &run.recipe, 4, &run.returned);
        });
        run.wizard->EnsureInitialised();
        run.wizard->show();
        QApplication::processEvents();
        auto* page = qobject_cast<CRecipeSetupWizardCalculateDlg*>(run.wizard->page);
        // A failed ASSERT leaves this helper and not the calling test; the trace of the template
        // id tells which page it was.
        ASSERT_NE(page, nullptr);
        check(*page, *page->GetAlarmGrid());
    }
}

} // namespace

// The grid holds its choices as one text with a line for each entry: the line of text 33542 first,
// then the ranges, numbered as in the zone edit. The two stored ranges therefore give a count of
// 3.
TEST(RecipeCalculatePage, TheStoredZoneRangesAreTheAlarmGridsZoneChoices)
{
    SAnalysisPageRun run;
    ForEachZonePage(run, [&run](CRecipeSetupWizardCalculateDlg& page, CAlarmGrid& grid) {
        EXPECT_EQ(grid.m_nZoneCount, 6);
        EXPECT_EQ(grid.m_bOption1, 1) << "alarms may name zones";
        EXPECT_EQ(grid.m_strZoneChoices, AlarmGridText(33542) + "1-3\r\n5\r\n");
        EXPECT_EQ(grid.m_nZoneChoiceCount, 3);
        EXPECT_EQ(run.Text(CProcessZoneBlock::IDC_ZONE_RANGE_EDIT), QStringLiteral("1-3,5"));
        // In the per-row list, ranges typed anew become the choices once the
        // edit is left.
        page.OnModeSwitch();
        ASSERT_TRUE(page.IsPerRowMode());
        run.Type(CProcessZoneBlock::IDC_ZONE_RANGE_EDIT, "2-4");
        // setText does not emit editingFinished, so the signal is sent by hand.
        emit page.GetDlgItemAs<QLineEdit>(CProcessZoneBlock::IDC_ZONE_RANGE_EDIT)->editingFinished();
        EXPECT_EQ(grid.m_strZoneChoices, AlarmGridText(33542) + "2-4\r\n");
        // The first line and the one range 2-4.
        EXPECT_EQ(grid.m_nZoneChoiceCount, 2);
        // Each heated zone: the zones themselves.
        page.GetDlgItemAs<QRadioButton>(CProcessZoneBlock::IDC_EACH_ZONE)->click();
        // The first line and the six heated zones.
        EXPECT_EQ(grid.m_nZoneChoiceCount, 7);
    });
}

// The word zone is left off in the name of a group. The stored 1-3 covers the whole PH group and
// shows as PH; 5 is only a part of the RF group and stays a number. Typing RF gives the zones 4 to
// 6, stored as {3, 5}.
TEST(RecipeCalculatePage, ZoneGroupsAreShownAndTakenByTheirNames)
{
    SAnalysisPageRun run;
    run.options.SetBrenholdExport(1);
    // The heated zones have the indexes 1 to 6; 0 and 7 are the entry and the exit and get no name
    // here.
    for (int zone = 1; zone <= 6; ++zone)
        run.oven.GetZone(zone)->SetName(zone <= 3 ? CString("PH zone") : CString("RF zone"));
    ForEachZonePage(run, [&run](CRecipeSetupWizardCalculateDlg& page, CAlarmGrid& grid) {
        EXPECT_EQ(grid.m_strZoneChoices, AlarmGridText(33542) + "PH\r\n5\r\n");
        EXPECT_EQ(run.Text(CProcessZoneBlock::IDC_ZONE_RANGE_EDIT), QStringLiteral("PH,5"));
        run.Type(CProcessZoneBlock::IDC_ZONE_RANGE_EDIT, "RF");
        ASSERT_TRUE(page.UpdateData(TRUE));
        // Read from the page's working copy, which holds the new range once UpdateData(TRUE) has
        // passed. An ASSERT in this lambda ends the check of one page, and the remaining pages
        // still run.
        const CZoneCalculation& zones = page.GetWorkingCopy()->GetZoneCalculation();
        ASSERT_EQ(zones.GetRangeCount(), 1);
        int first = 0;
        int last = 0;
        zones.GetRange(first, last, 0);
        EXPECT_EQ(std::make_pair(first, last), std::make_pair(3, 5));
    });
}

// m_bOption1 tells the grid whether alarms may name zones, and it is 1 for the kiln family in the
// test of the zone choices. These three families get 0, even with the export option set as in the
// zone group test, and the page offers no window spread.
TEST(RecipeCalculatePage, TheLiteFamiliesGiveNoZoneAlarmsOnTheMaximumMinimumPage)
{
    using MaxMin = CRecipeSetupWizardCalculateMaxMinDlg;
    for (int family : {kFamilyAmbrel, kFamilyLite, kFamilyReflowLite}) {
        SCOPED_TRACE(family);
        SAnalysisPageRun run(0, family);
        run.options.SetBrenholdExport(1);
        MaxMin* page = run.Start<MaxMin>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetAlarmGrid()->m_bOption1, 0);
        EXPECT_FALSE(page->OffersWindowSpread());
    }
}

// Both pages open on the common list, where the add button is hidden. In the per-row list one
// alarm is added and stored; the switch back throws it away, so the recipe ends with the number of
// alarms the page opened with.
TEST(RecipeCalculatePage, SlopeAndTimeAtAlarmsSwitchBetweenTheCommonListAndOneRowPerAlarm)
{
    using Slopes = CRecipeSetupWizardCalculateSlopesDlg;
    using TimeAt = CRecipeSetupWizardCalculateTimeAtTempDlg;
    for (UINT id : {UINT(Slopes::IDD), UINT(TimeAt::IDD)}) {
        SCOPED_TRACE(id);
        SAnalysisPageRun run;
        run.wizard = std::make_unique<COneCalculatePageWizard>([&run, id](CWizard* w) {
            return MakeRecipeCalculatePage(w, &run.oven, id, &run.recipe, 4, &run.returned);
        });
        run.wizard->EnsureInitialised();
        run.wizard->show();
        QApplication::processEvents();
        auto* page = qobject_cast<CRecipeSetupWizardCalculateDlg*>(run.wizard->page);
        ASSERT_NE(page, nullptr);
        QWidget* mode = page->GetDlgItem(CRecipeSetupWizardCalculateDlg::IDC_MODE);
        EXPECT_TRUE(mode->isVisibleTo(page));
        EXPECT_FALSE(page->GetDlgItem(CRecipeSetupWizardCalculateDlg::IDC_ADD_ALARM)->isVisibleTo(page));
        // Taken from the page and not written as a number, since the two pages need not have the
        // same count of default alarms.
        const int defaults = page->GetWorkingCopy()->GetAlarmParametersCount();
        page->OnModeSwitch();
        ASSERT_TRUE(page->IsPerRowMode());
        EXPECT_TRUE(page->GetDlgItem(CRecipeSetupWizardCalculateDlg::IDC_ADD_ALARM)->isVisibleTo(page));
        page->OnAddAlarm();
        ASSERT_TRUE(page->UpdateData(TRUE));
        // The same pointer is read again after the second UpdateData, so the test relies on the
        // page writing into the recipe's own set and not putting another object in its place.
        const CAnalysisParameters* stored = run.recipe.FindAnalysisParameters(id == Slopes::IDD ? 5 : 3, 0);
        EXPECT_EQ(stored->GetAlarmParametersCount(), defaults + 1);
        // Back to the common list: the kind's defaults again.
        page->OnModeSwitch();
        ASSERT_FALSE(page->IsPerRowMode());
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(stored->GetAlarmParametersCount(), defaults);
    }
}

// Two things must hold for the conditions box to show: the setting, which is made before the page
// is built, and the per-row list. Ticking the box reaches the grid at once, through m_bOption4,
// and the recipe on UpdateData.
TEST(RecipeCalculatePage, ConditionalTimeAtAlarmsAreOfferedByTheSetting)
{
    using TimeAt = CRecipeSetupWizardCalculateTimeAtTempDlg;
    for (int enabled : {0, 1}) {
        SCOPED_TRACE(enabled);
        SAnalysisPageRun run;
        run.options.SetEnableConditionalAlarms(enabled);
        TimeAt* page = run.Start<TimeAt>();
        ASSERT_NE(page, nullptr);
        QWidget* box = page->GetDlgItem(TimeAt::IDC_CONDITIONS);
        EXPECT_FALSE(box->isVisibleTo(page)) << "the common list has no conditions";
        page->OnModeSwitch();
        EXPECT_EQ(box->isVisibleTo(page), enabled != 0);
        // Without the setting the box stays hidden, so there is nothing to click or store.
        if (!enabled)
            continue;
        qobject_cast<QCheckBox*>(box)->click();
        auto* grid = static_cast<CTimeAtAlarmGrid*>(page->GetAlarmGrid());
        EXPECT_EQ(grid->m_bOption4, 1);
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(static_cast<const CTimeAtMeasurementAnalysisParameters*>(run.recipe.FindAnalysisParameters(3, 0))
                      ->GetSecondValueAlarms(),
                  1);
    }
}

// CreateZones(2) leaves an entry and an exit with no heated zone between them. The stored type
// starts at 0, so the 1 found at the end was written by the page: it falls back to the whole
// profile when the zone choices are disabled.
TEST(RecipeCalculatePage, AnOvenWithoutHeatedZonesOffersTheWholeProfileOnly)
{
    using Slopes = CRecipeSetupWizardCalculateSlopesDlg;
    SAnalysisPageRun run;
    run.oven.CreateZones(2);
    run.recipe.FindAnalysisParameters(5, 0)->GetZoneCalculation().SetCalculationType(0);
    Slopes* page = run.Start<Slopes>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsDlgButtonChecked(CProcessZoneBlock::IDC_WHOLE_OVEN));
    EXPECT_FALSE(page->GetDlgItem(CProcessZoneBlock::IDC_EACH_ZONE)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(CProcessZoneBlock::IDC_ZONE_RANGES)->isEnabled());
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(run.recipe.FindAnalysisParameters(5, 0)->GetZoneCalculation().GetCalculationType(), 1);
}

// The period may run from 50 ms to 604800000 ms, which is 7 days of 86400000 ms. Both of these are
// accepted, while 49 ms and 7 days plus one second are refused.
TEST(RecipeCalculatePage, SlopeTimesBelowFiftyMillisecondsAreRefused)
{
    using Slopes = CRecipeSetupWizardCalculateSlopesDlg;
    struct SCase
    {
        long long ms;
        bool accepted;
    };
    for (const SCase c : {SCase{49, false}, SCase{50, true}, SCase{604800000, true}, SCase{604801000, false}}) {
        SCOPED_TRACE(c.ms);
        SAnalysisPageRun run;
        Slopes* page = run.Start<Slopes>();
        ASSERT_NE(page, nullptr);
        // The typed text comes from the formatter, so it has the form the page can read, and 49
        // and 50 ms must stay apart in it.
        run.Type(Slopes::IDC_FIRST_TIME, run.formatter.FormatTime(static_cast<std::int64_t>(c.ms)).c_str());
        // Read before UpdateData, because a refused time has to leave the stored period as it was.
        const long long before =
            static_cast<const CSlopeAnalysisParameters*>(run.recipe.FindAnalysisParameters(5, 0))->GetSlopePeriod().GetMilliseconds();
        EXPECT_EQ(page->UpdateData(TRUE), c.accepted);
        const long long stored =
            static_cast<const CSlopeAnalysisParameters*>(run.recipe.FindAnalysisParameters(5, 0))->GetSlopePeriod().GetMilliseconds();
        EXPECT_EQ(stored, c.accepted ? c.ms : before);
    }
}

// Switching to one row per alarm keeps the single alarm of the fixture. Switching back drops the
// working list and builds the defaults of the product family: the reflow family has six kinds, the
// oven family the same ones without 512.
TEST(RecipeCalculatePage, LeavingPerRowMaximumMinimumAlarmsRestoresTheKindsDefaults)
{
    using MaxMin = CRecipeSetupWizardCalculateMaxMinDlg;
    struct SCase
    {
        int family;
        // The alarm types in the order of the default list; the vectors are compared with their
        // order.
        std::vector<int> kinds;
    };
    const SCase cases[] = {
        {kFamilyReflow, {1, 2, 256, 4, 128, 512}},
        {kFamilyOven, {1, 2, 256, 4, 128}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.family);
        SAnalysisPageRun run(0, c.family);
        MaxMin* page = run.Start<MaxMin>();
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->IsPerRowMode());
        page->OnModeSwitch();
        EXPECT_TRUE(page->IsPerRowMode());
        EXPECT_EQ(page->GetWorkingCopy()->GetAlarmParametersCount(), 1) << "entering keeps the alarms shown";
        page->OnModeSwitch();
        EXPECT_FALSE(page->IsPerRowMode());
        std::vector<int> kinds;
        for (int i = 0; i < page->GetWorkingCopy()->GetAlarmParametersCount(); ++i)
            kinds.push_back(page->GetWorkingCopy()->GetAlarmParameters(i)->GetAlarmType());
        EXPECT_EQ(kinds, c.kinds);
        // The typed reference is stored as m_dNominal in the same pass as the alarms.
        run.Type(MaxMin::IDC_REFERENCE, "183");
        ASSERT_TRUE(page->UpdateData(TRUE));
        const auto* stored = static_cast<const CMaximumMinimumAnalysisParameters*>(run.recipe.FindAnalysisParameters(2, 0));
        EXPECT_DOUBLE_EQ(stored->m_dNominal, 183.0);
        EXPECT_EQ(stored->GetAlarmParametersCount(), static_cast<int>(c.kinds.size()));
        // The page was left in the common list, which goes with 0 here.
        EXPECT_EQ(stored->m_bAlarmsPerZone, 0);
    }
}

// A tick has two steps, the value in the grid and the notice to the page, and the test makes both.
// Before them the probe buttons of row 1 are disabled; afterwards they are enabled, and the
// recipe's first alarm is on and has probes of its own.
TEST(RecipeCalculatePage, CheckingATimeAtAlarmGivesItsOwnRowTheProbes)
{
    using TimeAt = CRecipeSetupWizardCalculateTimeAtTempDlg;
    SAnalysisPageRun run;
    TimeAt* page = run.Start<TimeAt>();
    ASSERT_NE(page, nullptr);
    auto* alarms = dynamic_cast<CTimeAtAlarmGrid*>(page->GetDlgItem(TimeAt::IDC_GRID));
    ASSERT_NE(alarms, nullptr);
    ASSERT_GT(alarms->GetRowCount(), 0u);
    // The columns are asked from the grid and not written as numbers, so the test follows the
    // grid's layout.
    const ROWCOL check = static_cast<ROWCOL>(alarms->m_nCheckCol);
    const ROWCOL probes = static_cast<ROWCOL>(alarms->m_nProbeCol);
    // The user ticks the first alarm: the grid stores the tick and tells the
    // page, which gives the alarm's own probe cell every probe.
    ASSERT_FALSE(alarms->IsChecked(1, check));
    // True when the probe cell of row 1, the first alarm, has button bank properties and the
    // disabled bit is set in them. The call fills bits, so it has to come before the bit is
    // tested.
    auto bankOff = [alarms, probes] {
        DWORD bits = 0;
        return alarms->GetProbeButtonBankProperties(1, probes, bits) && (bits & GX_BANK_DISABLED) != 0;
    };
    EXPECT_TRUE(bankOff());
    // A value set by the program is not a click. The notice is therefore sent by hand, with the
    // row and column the page needs to find the alarm.
    alarms->SetValueRange(CGXRange(1, check), CString("1"));
    GX_BUTTON click;
    click.nRow = 1;
    click.nCol = check;
    alarms->SendNotificationMessage(GXN_BUTTONCLICKED, TimeAt::IDC_GRID, &click);
    EXPECT_FALSE(bankOff()) << "probe column " << probes;
    ASSERT_TRUE(page->UpdateData(TRUE));
    const auto* stored = static_cast<const CTimeAtMeasurementAnalysisParameters*>(run.recipe.FindAnalysisParameters(3, 0));
    ASSERT_GT(stored->GetAlarmParametersCount(), 0);
    const CAlarmParameters* first = stored->GetAlarmParameters(0);
    EXPECT_TRUE(first->IsEnabled());
    ASSERT_NE(first->GetProbes(), nullptr);
    // The probes given on the click must reach the recipe too, in the alarm's own list.
    EXPECT_FALSE(first->GetProbes()->GetProbes().empty()) << "probe column " << probes;
}

// A new level stays in the page until Next: it shows 3 rows while the recipe still has 2. At
// kMostLevels the add button is disabled, and OnAddLevel, called past the button, adds nothing.
TEST(RecipeCalculatePage, TimeAtTemperatureLevelsAreAddedUpToTwoHundred)
{
    using TimeAt = CRecipeSetupWizardCalculateTimeAtTempDlg;
    auto storedLevels = [](const CRecipe& recipe) {
        return static_cast<const CTimeAtMeasurementAnalysisParameters*>(recipe.FindAnalysisParameters(3, 0))
            ->GetLevelCount();
    };
    {
        SAnalysisPageRun run;
        TimeAt* page = run.Start<TimeAt>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetLevelRowCount(), 2);
        page->OnAddLevel();
        EXPECT_EQ(page->GetLevelRowCount(), 3);
        EXPECT_EQ(storedLevels(run.recipe), 2) << "the recipe waits for Next";
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(storedLevels(run.recipe), 3);
    }
    {
        SAnalysisPageRun run;
        auto* timeAt = static_cast<CTimeAtMeasurementAnalysisParameters*>(run.recipe.FindAnalysisParameters(3, 0));
        // Fills up from the two levels of the fixture, so the total is exactly kMostLevels when
        // the page opens.
        for (int i = timeAt->GetLevelCount(); i < TimeAt::kMostLevels; ++i)
            timeAt->AddLevel(100.0 + i, 1, 0);
        TimeAt* page = run.Start<TimeAt>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetLevelRowCount(), TimeAt::kMostLevels);
        EXPECT_FALSE(page->GetDlgItem(TimeAt::IDC_ADD_LEVEL)->isEnabled());
        page->OnAddLevel();
        EXPECT_EQ(page->GetLevelRowCount(), TimeAt::kMostLevels);
    }
    {
        // A recipe locked by its password takes no level.
        SAnalysisPageRun run;
        run.recipe.SetPassword("line");
        TimeAt* page = run.Start<TimeAt>();
        ASSERT_NE(page, nullptr);
        page->OnAddLevel();
        EXPECT_EQ(page->GetLevelRowCount(), 2);
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(storedLevels(run.recipe), 2);
    }
}

// The tick is made while the whole profile is chosen, outlives the change to each zone and back,
// and is stored as live run option 1 together with calculation type 1. While single zones are
// chosen the box is disabled.
TEST(RecipeCalculatePage, ThePeakDifferenceOptionBelongsToTheWholeProfile)
{
    using PeakDiff = CRecipeSetupWizardCalculatePeakDiffDlg;
    SAnalysisPageRun run;
    PeakDiff* page = run.Start<PeakDiff>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsDlgButtonChecked(CProcessZoneBlock::IDC_WHOLE_OVEN));
    EXPECT_TRUE(page->GetDlgItem(PeakDiff::IDC_WHOLE_OPTION)->isEnabled());
    page->GetDlgItemAs<QCheckBox>(PeakDiff::IDC_WHOLE_OPTION)->setChecked(true);
    page->GetDlgItemAs<QRadioButton>(CProcessZoneBlock::IDC_EACH_ZONE)->click();
    EXPECT_FALSE(page->GetDlgItem(PeakDiff::IDC_WHOLE_OPTION)->isEnabled());
    page->GetDlgItemAs<QRadioButton>(CProcessZoneBlock::IDC_WHOLE_OVEN)->click();
    EXPECT_TRUE(page->GetDlgItem(PeakDiff::IDC_WHOLE_OPTION)->isEnabled());
    // Per row and back: the kind's three default alarms.
    page->GetWorkingCopy()->ClearAlarmParameters();
    page->GetWorkingCopy()->AddAlarmParameters(new CAlarmParametersDouble(1, 5.0, 1, -1, 0));
    page->OnModeSwitch();
    ASSERT_TRUE(page->IsPerRowMode());
    page->OnModeSwitch();
    std::vector<int> kinds;
    for (int i = 0; i < page->GetWorkingCopy()->GetAlarmParametersCount(); ++i)
        kinds.push_back(page->GetWorkingCopy()->GetAlarmParameters(i)->GetAlarmType());
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 4}));
    ASSERT_TRUE(page->UpdateData(TRUE));
    const CAnalysisParameters* stored = run.recipe.FindAnalysisParameters(6, 0);
    EXPECT_EQ(stored->GetZoneCalculation().GetCalculationType(), 1);
    EXPECT_EQ(stored->GetZoneCalculation().GetLiveRunOption(), 1);
}

// With no range, the alarm's range choice, the delete button and the add alarm button start
// disabled; the first OnAddRange enables the range choice and the delete button. The second part
// opens the page at its limit.
TEST(RecipeCalculatePage, RiseFallAlarmsNeedARangeAndRangesStopAtTwoHundred)
{
    using RiseFall = CRecipeSetupWizardCalculateRiseFallDlg;
    auto storedRanges = [](const CRecipe& recipe) {
        return static_cast<const CRiseFallAnalysisParameters*>(recipe.FindAnalysisParameters(4, 0))->GetRangeCount();
    };
    {
        SAnalysisPageRun run;
        RiseFall* page = run.Start<RiseFall>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetRangeRowCount(), 0);
        EXPECT_FALSE(page->GetDlgItem(RiseFall::IDC_ALARM_RANGE)->isEnabled());
        EXPECT_FALSE(page->GetDlgItem(RiseFall::IDC_DELETE_RANGE)->isEnabled());
        EXPECT_FALSE(page->GetDlgItem(CRecipeSetupWizardCalculateDlg::IDC_ADD_ALARM)->isEnabled());
        page->OnAddRange();
        EXPECT_EQ(page->GetRangeRowCount(), 1);
        EXPECT_TRUE(page->GetDlgItem(RiseFall::IDC_ALARM_RANGE)->isEnabled());
        EXPECT_TRUE(page->GetDlgItem(RiseFall::IDC_DELETE_RANGE)->isEnabled());
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(storedRanges(run.recipe), 1);
    }
    {
        SAnalysisPageRun run(0, kFamilyReflow);
        auto* riseFall = static_cast<CRiseFallAnalysisParameters*>(run.recipe.FindAnalysisParameters(4, 0));
        // The fixture's set is empty, so this loop brings it to exactly kMostRanges before the
        // page opens.
        for (int i = 0; i < RiseFall::kMostRanges; ++i)
            riseFall->AddRange(CRiseFallRange());
        RiseFall* page = run.Start<RiseFall>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetRangeRowCount(), RiseFall::kMostRanges);
        EXPECT_FALSE(page->GetDlgItem(RiseFall::IDC_ADD_RANGE)->isEnabled());
        auto* alarms = dynamic_cast<CRiseFallAlarmGrid*>(page->GetDlgItem(RiseFall::IDC_GRID));
        ASSERT_NE(alarms, nullptr);
        ASSERT_GT(alarms->GetRowCount(), 0u);
        // With ranges present the first alarm row is shown.
        EXPECT_FALSE(alarms->IsRowHidden(1));
    }
}

// 4095 has the twelve lowest bits set and 255 the eight lowest. The reflow, solar and furnace
// families therefore get four alarm kinds more, the bits 256, 512, 1024 and 2048.
TEST(RecipeCalculatePage, RiseFallAlarmKindsFollowTheProductFamily)
{
    using RiseFall = CRecipeSetupWizardCalculateRiseFallDlg;
    const std::pair<int, UINT> cases[] = {{kFamilyReflow, 4095u}, {kFamilySolar, 4095u}, {kFamilyFurnace, 4095u},
                                          {kFamilyOven, 255u},    {kFamilyKiln, 255u},   {kFamilyFood, 255u}};
    for (const auto& [family, mask] : cases) {
        SCOPED_TRACE(family);
        SAnalysisPageRun run(0, family);
        RiseFall* page = run.Start<RiseFall>();
        ASSERT_NE(page, nullptr);
        auto* alarms = dynamic_cast<CRiseFallAlarmGrid*>(page->GetDlgItem(RiseFall::IDC_GRID));
        ASSERT_NE(alarms, nullptr);
        EXPECT_EQ(alarms->m_nAlarmTypeMask, mask);
    }
}

// One body serves both pages, as the chill page can be cast to the rise/fall page. The chill page
// works on the food recipe's own set, the other one on the type 4 set of the run.
TEST(RecipeCalculatePage, ATypedRangeKeepsItsLowBelowItsHigh)
{
    using RiseFall = CRecipeSetupWizardCalculateRiseFallDlg;
    using Chill = CRecipeSetupWizardCalculateRiseFallChillDlg;
    for (UINT id : {UINT(RiseFall::IDD), UINT(Chill::IDD)}) {
        SCOPED_TRACE(id);
        SAnalysisPageRun run;
        CFoodRecipe food;
        // Cleared of any ranges the food recipe comes with, so that the range added below is row 1
        // on both pages.
        static_cast<CRiseFallAnalysisParameters*>(food.GetRiseFallParameters())->ClearRanges();
        CRecipe& edited = id == Chill::IDD ? food : run.recipe;
        run.wizard = std::make_unique<COneCalculatePageWizard>([&run, &edited, id](CWizard* w) {
            return MakeRecipeCalculatePage(w, &run.oven, id, &edited, 4, &run.returned);
        });
        run.wizard->EnsureInitialised();
        run.wizard->show();
        QApplication::processEvents();
        auto* page = qobject_cast<RiseFall*>(run.wizard->page);
        ASSERT_NE(page, nullptr);
        page->OnAddRange();
        auto* ranges = dynamic_cast<CRangeGrid*>(page->GetDlgItem(RiseFall::IDC_RANGES));
        ASSERT_NE(ranges, nullptr);
        // The high end typed below the low end: the low end moves under it.
        const ROWCOL low = static_cast<ROWCOL>(ranges->LowerCol());
        const ROWCOL high = static_cast<ROWCOL>(ranges->UpperCol());
        ranges->SetValueRange(CGXRange(1, low), CString("150"));
        // Typing 120 over a low end of 150 pulls the low end down to 119, one degree below the new
        // high end. The value typed last is the one that stays.
        ranges->SetValueRange(CGXRange(1, high), CString("120"));
        int error = 0;
        EXPECT_DOUBLE_EQ(ranges->GetCellDoubleValue(1, static_cast<int>(high), error), 120.0);
        EXPECT_DOUBLE_EQ(ranges->GetCellDoubleValue(1, static_cast<int>(low), error), 119.0);
    }
}

// The range comes first, because without one the add alarm button is disabled. Deleting it again
// disables the check cell of the alarm in row 1 and the button, so an alarm cannot be switched on
// with no range to watch.
TEST(RecipeCalculatePage, PerRowRiseFallAlarmsWaitForARange)
{
    using RiseFall = CRecipeSetupWizardCalculateRiseFallDlg;
    SAnalysisPageRun run;
    RiseFall* page = run.Start<RiseFall>();
    ASSERT_NE(page, nullptr);
    page->OnAddRange();
    page->OnModeSwitch();
    ASSERT_TRUE(page->IsPerRowMode());
    page->OnAddAlarm();
    auto* alarms = dynamic_cast<CRiseFallAlarmGrid*>(page->GetDlgItem(RiseFall::IDC_GRID));
    ASSERT_NE(alarms, nullptr);
    ASSERT_GT(alarms->GetRowCount(), 0u);
    EXPECT_TRUE(alarms->IsCellEnabled(1, static_cast<ROWCOL>(alarms->CheckCol())));
    auto* ranges = dynamic_cast<CRangeGrid*>(page->GetDlgItem(RiseFall::IDC_RANGES));
    // The cursor is put on the range, so that OnDeleteRange has a row to delete.
    ranges->SetCurrentCell(1, 1);
    page->OnDeleteRange();
    ASSERT_EQ(page->GetRangeRowCount(), 0);
    EXPECT_FALSE(alarms->IsCellEnabled(1, static_cast<ROWCOL>(alarms->CheckCol())));
    EXPECT_FALSE(page->GetDlgItem(CRecipeSetupWizardCalculateDlg::IDC_ADD_ALARM)->isEnabled());
}

// The window first runs from 20000 to 19000 ms and is refused with one message, leaving the stored
// switch at 0. An end equal to the start, 20000 and 20000, is accepted, and the switch is stored
// as 1 with both times.
TEST(RecipeCalculatePage, TheAreaWindowMustNotEndBeforeItStarts)
{
    using Area = CRecipeSetupWizardCalculateAreaDlg;
    auto stored = [](const CRecipe& recipe) {
        return static_cast<const CAreaUnderCurveAnalysisParameters*>(recipe.FindAnalysisParameters(12, 0));
    };
    SAnalysisPageRun run;
    Area* page = run.Start<Area>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->GetDlgItem(Area::IDC_START)->isEnabled()) << "the window is off";
    // click switches the window on, and the start edit follows at once, before anything is stored.
    page->GetDlgItemAs<QCheckBox>(Area::IDC_USE_WINDOW)->click();
    EXPECT_TRUE(page->GetDlgItem(Area::IDC_START)->isEnabled());
    run.Type(Area::IDC_START, run.formatter.FormatTime(std::int64_t{20000}).c_str());
    run.Type(Area::IDC_END, run.formatter.FormatTime(std::int64_t{19000}).c_str());
    // The shipped texts: the message says what is wrong with the window.
    std::ifstream pack(KALVIX_SOURCE_DIR "/langpack/en/strings.tsv");
    std::stringstream texts;
    texts << pack.rdbuf();
    // The message is checked by its wording, so the texts have to be loaded before the UpdateData
    // that raises it.
    ASSERT_TRUE(CStringTable::Instance().LoadTsv(texts.str()));
    run.messages.clear();
    EXPECT_FALSE(page->UpdateData(TRUE));
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_NE(run.messages[0].find("before its start"), std::string::npos) << run.messages[0];
    EXPECT_EQ(stored(run.recipe)->UseTimeLimits, 0);
    run.Type(Area::IDC_END, run.formatter.FormatTime(std::int64_t{20000}).c_str());
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(stored(run.recipe)->UseTimeLimits, 1);
    EXPECT_EQ(stored(run.recipe)->GetStartTime().GetMilliseconds(), 20000);
    EXPECT_EQ(stored(run.recipe)->GetEndTime().GetMilliseconds(), 20000);
}

// The food recipe hands out this set through GetRiseFallParameters and does not list it among its
// analyses. The pointer taken before the page opens shows the stored range afterwards, while a
// search for type 4, instance 3 still finds nothing.
TEST(RecipeCalculatePage, TheChillPageEditsTheFoodRecipesOwnSet)
{
    using Chill = CRecipeSetupWizardCalculateRiseFallChillDlg;
    SAnalysisPageRun run;
    CFoodRecipe food;
    auto* chill = static_cast<CRiseFallAnalysisParameters*>(food.GetRiseFallParameters());
    ASSERT_NE(chill, nullptr);
    chill->ClearRanges();
    run.wizard = std::make_unique<COneCalculatePageWizard>([&run, &food](CWizard* w) {
        return MakeRecipeCalculatePage(w, nullptr, Chill::IDD, &food, 4, &run.returned);
    });
    run.wizard->EnsureInitialised();
    run.wizard->show();
    QApplication::processEvents();
    auto* page = qobject_cast<Chill*>(run.wizard->page);
    ASSERT_NE(page, nullptr);
    // Falling ranges, second temperature first; only the chill alarm kind.
    auto* ranges = dynamic_cast<CRangeGrid*>(page->GetDlgItem(Chill::IDC_RANGES));
    auto* alarms = dynamic_cast<CRiseFallAlarmGrid*>(page->GetDlgItem(Chill::IDC_GRID));
    ASSERT_TRUE(ranges != nullptr && alarms != nullptr);
    EXPECT_EQ(ranges->m_bUpperFirst, 1);
    // A single bit, 64, where the ordinary rise/fall page gets 255 or 4095.
    EXPECT_EQ(alarms->m_nAlarmTypeMask, 64u);
    EXPECT_EQ(alarms->m_bChill, 1);
    page->OnAddRange();
    EXPECT_EQ(page->GetRangeRowCount(), 1);
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(chill->GetRangeCount(), 1);
    EXPECT_EQ(food.FindAnalysisParameters(4, 3), nullptr) << "the set stays beside the analyses";
}


namespace {

// Alarm ids of a set, in order.
std::vector<int> AlarmIdsOf(const CAnalysisParameters* set)
{
    std::vector<int> ids;
    for (int i = 0; i < set->GetAlarmParametersCount(); ++i)
        ids.push_back(set->GetAlarmParameters(i)->GetAlarmId());
    return ids;
}

// The humidity sets of instance 3: two value alarms, two levels and one
// time alarm.
void AddHumiditySets(CRecipe& recipe)
{
    auto* values = new CMaximumMinimumAnalysisParameters(3);
    // A set is found by its type and instance together. The fixture already holds the types 2 and
    // 3 under instance 0, and these two go beside them under instance 3.
    values->SetType(2);
    values->SetInstance(3);
    values->ClearAlarmParameters();
    // The ids 1 and 2 here and the 1 of the time alarm below overlap, so an id alone does not tell
    // which set an alarm belongs to.
    values->AddAlarmParameters(new CAlarmParametersDouble(1, 80.0, 1));
    values->AddAlarmParameters(new CAlarmParametersDouble(2, 20.0, 1));
    recipe.AddAnalysisParameters(values);
    auto* times = new CTimeAtMeasurementAnalysisParameters(3);
    times->SetType(3);
    times->SetInstance(3);
    // Levels and alarms are cleared of what the constructor may have put in, so the counts the
    // tests expect come from the lines below alone.
    times->ClearLevels();
    times->AddLevel(40.0, 1, -1);
    times->AddLevel(60.0, 1, -1);
    times->ClearAlarmParameters();
    times->AddAlarmParameters(new CAlarmParametersTime(1, CMilliseconds(60000), 1));
    recipe.AddAnalysisParameters(times);
}

}  // namespace

// Loading puts the alarms of both sets into one working copy, the values first: 2 + 1 gives 3.
// Storing takes them apart by their kind, double or time, since id 1 occurs in both sets. The page
// must also leave the sets of instance 0 out, though their types are the same.
TEST(RecipeCalculatePage, HumidityAlarmsOfBothSetsShareOneListAndGoBackByKind)
{
    using Humidity = CRecipeSetupWizardCalculateHumidityDlg;
    SAnalysisPageRun run(0, kFamilyOven);
    AddHumiditySets(run.recipe);
    Humidity* page = run.Start<Humidity>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(run.returned, 1);
    const CAnalysisParameters* working = page->GetWorkingCopy();
    ASSERT_EQ(working->GetAlarmParametersCount(), 3);
    EXPECT_TRUE(working->GetAlarmParameters(0)->IsDoubleKind());
    EXPECT_TRUE(working->GetAlarmParameters(1)->IsDoubleKind());
    EXPECT_TRUE(working->GetAlarmParameters(2)->IsTimeKind());
    EXPECT_EQ(page->GetLevelRowCount(), 2);

    ASSERT_TRUE(page->UpdateData(TRUE));
    const CAnalysisParameters* values = run.recipe.FindAnalysisParameters(2, 3);
    const auto* times = static_cast<const CTimeAtMeasurementAnalysisParameters*>(run.recipe.FindAnalysisParameters(3, 3));
    EXPECT_EQ(AlarmIdsOf(values), (std::vector<int>{1, 2}));
    EXPECT_EQ(AlarmIdsOf(times), (std::vector<int>{1}));
    EXPECT_TRUE(times->GetAlarmParameters(0)->IsTimeKind());
    EXPECT_EQ(times->GetLevelCount(), 2);
    // The ordinary sets of instance 0 are left alone.
    EXPECT_EQ(AlarmIdsOf(run.recipe.FindAnalysisParameters(2, 0)), (std::vector<int>{1}));
}

// The time set starts with alarm 1 alone and ends with 1, 2, 4 and 8, so its list was built anew
// by the switch back. The value set ends with its two defaults, 1 and 2, the ids it started with.
TEST(RecipeCalculatePage, LeavingThePerRowHumidityListRestoresTheDefaultAlarms)
{
    using Humidity = CRecipeSetupWizardCalculateHumidityDlg;
    SAnalysisPageRun run(0, kFamilyOven);
    AddHumiditySets(run.recipe);
    Humidity* page = run.Start<Humidity>();
    ASSERT_NE(page, nullptr);
    page->OnModeSwitch();
    ASSERT_TRUE(page->IsPerRowMode());
    EXPECT_FALSE(page->GetDlgItem(Humidity::IDC_ALARM_LEVEL)->isEnabled()) << "per row, each alarm has its level";
    page->OnModeSwitch();
    ASSERT_FALSE(page->IsPerRowMode());
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(AlarmIdsOf(run.recipe.FindAnalysisParameters(2, 3)), (std::vector<int>{1, 2}));
    EXPECT_EQ(AlarmIdsOf(run.recipe.FindAnalysisParameters(3, 3)), (std::vector<int>{1, 2, 4, 8}));
}

// The first part has the time set alone: UpdateData passes, but leaves the alarms of that set as
// they are and adds no value set. The second part has both sets, with the levels at the limit when
// the page opens.
TEST(RecipeCalculatePage, TheHumidityPageNeedsBothSetsAndStopsAtTwoHundredLevels)
{
    using Humidity = CRecipeSetupWizardCalculateHumidityDlg;
    {
        // Without the value set nothing is loaded or stored.
        SAnalysisPageRun run(0, kFamilyOven);
        auto* times = new CTimeAtMeasurementAnalysisParameters(3);
        times->SetType(3);
        times->SetInstance(3);
        run.recipe.AddAnalysisParameters(times);
        // Taken before the page opens, so a change made while loading would be noticed too.
        const int before = times->GetAlarmParametersCount();
        Humidity* page = run.Start<Humidity>();
        ASSERT_NE(page, nullptr);
        page->OnAddLevel();
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(times->GetAlarmParametersCount(), before);
        EXPECT_EQ(run.recipe.FindAnalysisParameters(2, 3), nullptr);
    }
    SAnalysisPageRun run(0, kFamilyOven);
    AddHumiditySets(run.recipe);
    auto* times = static_cast<CTimeAtMeasurementAnalysisParameters*>(run.recipe.FindAnalysisParameters(3, 3));
    times->ClearLevels();
    // The levels rise from 1.0 in steps of 0.1, so no two of them are equal.
    for (int i = 0; i < Humidity::kMostLevels; ++i)
        times->AddLevel(1.0 + 0.1 * i, 1, -1);
    Humidity* page = run.Start<Humidity>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->GetDlgItem(Humidity::IDC_ADD_LEVEL)->isEnabled());
    page->OnAddLevel();
    EXPECT_EQ(page->GetLevelRowCount(), Humidity::kMostLevels);
}

// One stored list is shown in two grids: the ramp rate alarms come from the working copy, the
// nominal cure time alarms from GetNominalCopy. Storing joins them again, the ramps first. The
// test adds them the other way round, so the final order 1, 2 is the page's doing.
TEST(RecipeCalculatePage, RampUpAlarmsAreSplitBetweenItsTwoGridsAndStoredRampsFirst)
{
    using RampUp = CRecipeSetupWizardCalculateRampUpDlg;
    SAnalysisPageRun run(0, kFamilyOven);
    auto* rampUp = new CRampUpAnalysisParameters;
    rampUp->SetType(26);
    // A new set holds the nominal cure time alarm; a ramp rate alarm first.
    rampUp->AddTimePeriod(CMilliseconds(60000));
    auto* rate = new CAlarmParametersDouble(CRampUpAnalysisParameters::alarmRampRate, 0.05, 1, 0);
    // Removes the alarm a new set already holds, so that the two added below are the whole list.
    rampUp->DeleteAlarmParameters();
    rampUp->AddAlarmParameters(new CAlarmParametersTime(CRampUpAnalysisParameters::alarmNominalCureTime,
                                                        CMilliseconds(480000), 0));
    rampUp->AddAlarmParameters(rate);
    run.recipe.AddAnalysisParameters(rampUp);
    RampUp* page = run.Start<RampUp>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(AlarmIdsOf(page->GetWorkingCopy()), (std::vector<int>{1}));
    EXPECT_EQ(AlarmIdsOf(page->GetNominalCopy()), (std::vector<int>{2}));
    // 50 and 100 are what a new set starts with; the test has given it no temperatures.
    EXPECT_EQ(run.Text(RampUp::IDC_FIRST), QString::fromStdString(run.formatter.FormatTemperature(50.0)));
    EXPECT_EQ(run.Text(RampUp::IDC_SECOND), QString::fromStdString(run.formatter.FormatTemperature(100.0)));

    run.Type(RampUp::IDC_FIRST, "60");
    run.Type(RampUp::IDC_SECOND, "120");
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(AlarmIdsOf(rampUp), (std::vector<int>{1, 2}));
    EXPECT_DOUBLE_EQ(rampUp->GetRampStartTemperature().GetCelsius(), 60.0);
    EXPECT_DOUBLE_EQ(rampUp->GetNominalCureTemperature().GetCelsius(), 120.0);
    // The time period added before the page opened is still there, and storing has not doubled it.
    EXPECT_EQ(rampUp->GetTimePeriodCount(), 1);

    // A locked recipe keeps its temperatures.
    run.recipe.SetPassword("oven");
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(page->GetDlgItem(RampUp::IDC_FIRST)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(RampUp::IDC_ADD_RAMP)->isEnabled());
    run.Type(RampUp::IDC_FIRST, "70");
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(rampUp->GetRampStartTemperature().GetCelsius(), 60.0);
}

// The probe number is the item's data and not its row, so the test reads currentData and chooses
// by findData. The recipe starts with the probes 2 and 3 and gets 1 and 0.
TEST(RecipeCalculatePage, TheTemperatureDifferenceProbesAreTheItemsData)
{
    using TempDiff = CRecipeSetupWizardCalculateTempDiffDlg;
    SAnalysisPageRun run(0, kFamilyOven);
    auto* difference = new CTemperatureDifferenceAnalysisParameters;
    difference->SetType(25);
    difference->SetProbeA(2);
    difference->SetProbeB(3);
    run.recipe.AddAnalysisParameters(difference);
    TempDiff* page = run.Start<TempDiff>();
    ASSERT_NE(page, nullptr);
    // false asks for the box of the first probe, true for that of the second.
    CProbeColourComboBox* first = page->GetProbeBox(false);
    CProbeColourComboBox* second = page->GetProbeBox(true);
    // Four entries, whose data are the probes 0 to 3.
    ASSERT_EQ(first->count(), 4);
    EXPECT_EQ(first->currentData().toInt(), 2);
    EXPECT_EQ(second->currentData().toInt(), 3);
    EXPECT_EQ(page->GetAlarmGrid()->m_nProbeCount, 0) << "the alarms watch the two chosen probes";
    first->setCurrentIndex(first->findData(1));
    second->setCurrentIndex(second->findData(0));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(difference->GetProbeA(), 1);
    EXPECT_EQ(difference->GetProbeB(), 0);
    EXPECT_EQ(difference->GetRunA(), -1);

    run.recipe.SetPassword("oven");
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(first->isEnabled());
    // A program can still change the disabled box, but the locked page must not pass probe 3 on:
    // the stored 1 stays.
    first->setCurrentIndex(first->findData(3));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(difference->GetProbeA(), 1);
}

namespace {

// The solar page over a type 28 set with one level of 500, a band of 300 to 400 Celsius and a
// window of 10000 to 20000 ms. The tests compare refused or untouched fields with these values.
// With uniformity set, the page shows the two times instead of the level and the band.
struct SSolarPageRun : SAnalysisPageRun
{
    explicit SSolarPageRun(int recipeType, int uniformity = 0) : SAnalysisPageRun(0, kFamilySolar)
    {
        recipe.SetRecipeType(recipeType);
        solar = new CSolarAnalysisParameters;
        solar->SetType(28);
        solar->TimeAtParameters.ClearLevels();
        solar->TimeAtParameters.AddLevel(500.0, 1, -1);
        solar->LowTemperature = CDegreesC(300.0, kUnitCelsius);
        solar->HighTemperature = CDegreesC(400.0, kUnitCelsius);
        solar->StartTime = CMilliseconds(10000);
        solar->EndTime = CMilliseconds(20000);
        recipe.AddAnalysisParameters(solar);
        // The flag has to be on the page before EnsureInitialised, so the wizard is built here
        // with its own callback and not through Start. The recipe type and the set are in place by
        // then for the same reason.
        wizard = std::make_unique<COneCalculatePageWizard>([this, uniformity](CWizard* w) {
            auto* made = MakeRecipeCalculatePage(w, nullptr, CRecipeSetupWizardCalculateSolarDlg::IDD, &recipe, 4,
                                                 &returned);
            qobject_cast<CRecipeSetupWizardCalculateSolarDlg*>(made)->m_bUniformity = uniformity;
            return made;
        });
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        page = qobject_cast<CRecipeSetupWizardCalculateSolarDlg*>(wizard->page);
    }
    // Asks whether the control is hidden within the page, as the page hides the fields its recipe
    // type does not use.
    bool Shown(int id) const { return page->GetDlgItem(id)->isVisibleTo(page); }
    QString Time(long long ms) const { return QString::fromStdString(formatter.FormatTime(ms)); }

    // Both point to objects held elsewhere, the set by the recipe and the page by the wizard; the
    // tests read the stored values through solar after each UpdateData.
    CSolarAnalysisParameters* solar = nullptr;
    CRecipeSetupWizardCalculateSolarDlg* page = nullptr;
};

}  // namespace

// The masks are sums of bits. The types 13 and 16 share 316 and differ in one bit, 64 against 128;
// 14 and 15 have the same mask 296, and with uniformity set it is the single bit 1. The value
// shows for 12, 13 and 16, the band for 13 and 16.
TEST(RecipeCalculatePage, TheSolarPageShowsTheFieldsOfItsRecipeType)
{
    using Solar = CRecipeSetupWizardCalculateSolarDlg;
    const struct
    {
        int type;
        int uniformity;
        unsigned mask;
        bool times, value, band;
    } cases[] = {
        {12, 0, 28, false, true, false},  {13, 0, 380, false, true, true}, {14, 0, 296, false, false, false},
        {15, 0, 296, false, false, false}, {16, 0, 444, false, true, true}, {14, 1, 1, true, false, false},
    };
    for (const auto& c : cases) {
        SSolarPageRun run(c.type, c.uniformity);
        ASSERT_NE(run.page, nullptr);
        EXPECT_EQ(run.page->GetFeatureMask(), c.mask) << c.type;
        EXPECT_EQ(run.Shown(Solar::IDC_FIRST_TIME), c.times) << c.type;
        EXPECT_EQ(run.Shown(Solar::IDC_VALUE), c.value) << c.type;
        EXPECT_EQ(run.Shown(Solar::IDC_BAND_HIGH), c.band) << c.type;
        EXPECT_TRUE(run.page->GetAlarmGrid()->isVisibleTo(run.page));
    }
}

// An end 1 ms before the start is refused with one message, and the stored 10000 stays; equal
// times pass. The band is typed with 300 as its first temperature: type 13 refuses 299 and takes
// 350, type 16 refuses 350 and takes 250.
TEST(RecipeCalculatePage, SolarTimesAndBandsAreCheckedBeforeTheyAreStored)
{
    using Solar = CRecipeSetupWizardCalculateSolarDlg;
    {
        SSolarPageRun run(14, 1);
        ASSERT_NE(run.page, nullptr);
        EXPECT_EQ(run.page->GetPageTitle(), LoadWizardString(Solar::IDS_UNIFORMITY_TITLE));
        // The times are typed as the formatter writes them, and the text has to keep single
        // milliseconds, as the end below lies 1 ms before the start.
        run.Type(Solar::IDC_FIRST_TIME, run.Time(30000).toLatin1().constData());
        run.Type(Solar::IDC_SECOND_TIME, run.Time(29999).toLatin1().constData());
        EXPECT_FALSE(run.page->UpdateData(TRUE));
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_EQ(run.solar->StartTime.GetMilliseconds(), 10000);
        run.Type(Solar::IDC_SECOND_TIME, run.Time(30000).toLatin1().constData());
        ASSERT_TRUE(run.page->UpdateData(TRUE)) << "equal times are accepted";
        EXPECT_EQ(run.solar->StartTime.GetMilliseconds(), 30000);
        EXPECT_EQ(run.solar->EndTime.GetMilliseconds(), 30000);
        EXPECT_DOUBLE_EQ(run.solar->LowTemperature.GetCelsius(), 300.0) << "the band is the other page's";
    }
    // Type 13 runs the band upwards from its first temperature, 16 downwards.
    const struct
    {
        int type;
        const char* second;
        bool accepted;
    } bands[] = {{13, "299", false}, {13, "350", true}, {16, "350", false}, {16, "250", true}};
    for (const auto& b : bands) {
        SSolarPageRun run(b.type);
        ASSERT_NE(run.page, nullptr);
        run.Type(Solar::IDC_VALUE, "510");
        run.Type(Solar::IDC_BAND_LOW, "300");
        run.Type(Solar::IDC_BAND_HIGH, b.second);
        EXPECT_EQ(run.page->UpdateData(TRUE) != 0, b.accepted) << b.type << " " << b.second;
        if (b.accepted) {
            // The second temperature goes to HighTemperature for type 16 too, although 250 lies
            // below the first one.
            EXPECT_DOUBLE_EQ(run.solar->HighTemperature.GetCelsius(), std::atof(b.second));
            // The typed 510 takes the place of the fixture's 500 in the first level.
            EXPECT_DOUBLE_EQ(run.solar->TimeAtParameters.GetLevel(0), 510.0);
        }
    }
}

namespace {

// The wave solder page over a type 23 set with values the tests can recognise: a contact time of
// 2000 ms, one range from 100 to 150 that is switched on, and the levels 180 and 190. The recipe
// type is set first, since it decides which boxes the page shows.
struct SWavePageRun : SAnalysisPageRun
{
    explicit SWavePageRun(int recipeType) : SAnalysisPageRun(0, kFamilyReflow)
    {
        recipe.SetRecipeType(recipeType);
        wave = new CWaveSolderAnalysisParameters;
        wave->SetType(23);
        // The argument is 5 for recipe type 11 and 3 for any other, so the alarms are made for the
        // recipe type the page opens with.
        wave->ResetAlarmParameters(nullptr, recipeType == 11 ? 5 : 3, 4);
        wave->m_slope.SetSlopePeriod(CMilliseconds(2000));
        CRiseFallRange range;
        range.SetLow(100.0);
        range.SetHigh(150.0);
        wave->m_rise.ClearRanges();
        wave->m_rise.AddRange(range);
        // Switched on here, so the tests that need the range checked do not have to tick its box
        // first.
        wave->m_nRiseTimeSwitch = 1;
        wave->m_level.ClearLevels();
        wave->m_level.AddLevel(180.0, 1, -1);
        wave->m_level.AddLevel(190.0, 1, -1);
        recipe.AddAnalysisParameters(wave);
        // Start comes last, because the page takes the set and the recipe type as they are when
        // the wizard shows it.
        page = Start<CRecipeSetupWizardCalculateWaveSolderDlg>();
    }
    // setChecked emits toggled but not clicked, and it does nothing when the box already has that
    // state.
    void Check(int id, bool on) const { page->GetDlgItemAs<QCheckBox>(id)->setChecked(on); }

    CWaveSolderAnalysisParameters* wave = nullptr;
    CRecipeSetupWizardCalculateWaveSolderDlg* page = nullptr;
};

}  // namespace

// The range has to rise strictly: 200 to 200 is refused, while 200 to 200.1 passes. A contact time
// of 50 ms passes and one of 49 ms does not. Each refusal in the table shows exactly one message,
// and an accepted page shows none.
TEST(RecipeCalculatePage, TheWaveSolderRangeMustRiseAndTheContactTimeLastFiftyMilliseconds)
{
    using Wave = CRecipeSetupWizardCalculateWaveSolderDlg;
    const struct
    {
        const char* low;
        const char* high;
        long long contactMs;
        bool accepted;
        size_t messages;
    } cases[] = {
        {"200", "200", 1000, false, 1}, {"200", "200.1", 1000, true, 0}, {"200", "150", 1000, false, 1},
        {"100", "150", 49, false, 1},   {"100", "150", 50, true, 0},
    };
    for (const auto& c : cases) {
        SWavePageRun run(7);
        ASSERT_NE(run.page, nullptr);
        run.Type(Wave::IDC_RANGE_LOW, c.low);
        run.Type(Wave::IDC_RANGE_HIGH, c.high);
        run.Type(Wave::IDC_CONTACT_TIME, run.formatter.FormatTime(c.contactMs).c_str());
        EXPECT_EQ(run.page->UpdateData(TRUE) != 0, c.accepted) << c.low << "-" << c.high << " " << c.contactMs;
        EXPECT_EQ(run.messages.size(), c.messages) << c.low << "-" << c.high << " " << c.contactMs;
        if (c.accepted) {
            EXPECT_NEAR(run.wave->m_rise.GetRange(0)->GetHigh(), std::atof(c.high), 1e-9);
            EXPECT_EQ(run.wave->m_slope.GetSlopePeriod().GetMilliseconds(), c.contactMs);
        } else {
            // A refusal leaves the fixture's upper end of 150 in place.
            EXPECT_DOUBLE_EQ(run.wave->m_rise.GetRange(0)->GetHigh(), 150.0);
        }
    }
}

// Type 7 offers the pallet box and hides the level box, and type 11 does the reverse. A cleared
// box is stored as a switch of 0 while the values behind it stay, so ticking it later finds them
// again.
TEST(RecipeCalculatePage, WaveSolderOptionsFollowTheRecipeType)
{
    using Wave = CRecipeSetupWizardCalculateWaveSolderDlg;
    {
        // A cleared range box neither checks nor stores the range.
        SWavePageRun run(7);
        ASSERT_NE(run.page, nullptr);
        EXPECT_TRUE(run.page->GetDlgItem(Wave::IDC_PALLET)->isVisibleTo(run.page));
        EXPECT_FALSE(run.page->GetDlgItem(Wave::IDC_USE_LEVEL)->isVisibleTo(run.page));
        run.Check(Wave::IDC_USE_RANGE, false);
        // 10 lies below the low end of 100, so it would be refused if the range box were ticked.
        run.Type(Wave::IDC_RANGE_HIGH, "10");
        run.Check(Wave::IDC_PALLET, false);
        ASSERT_TRUE(run.page->UpdateData(TRUE));
        EXPECT_EQ(run.wave->m_nRiseTimeSwitch, 0);
        EXPECT_DOUBLE_EQ(run.wave->m_rise.GetRange(0)->GetHigh(), 150.0);
        EXPECT_EQ(run.wave->m_nContactOption, 0);
    }
    {
        // Type 11: a cleared level box keeps the levels, a checked one puts
        // the typed level in their place.
        SWavePageRun run(11);
        ASSERT_NE(run.page, nullptr);
        EXPECT_FALSE(run.page->GetDlgItem(Wave::IDC_PALLET)->isVisibleTo(run.page));
        EXPECT_TRUE(run.page->GetDlgItem(Wave::IDC_USE_LEVEL)->isVisibleTo(run.page));
        run.Check(Wave::IDC_USE_LEVEL, false);
        ASSERT_TRUE(run.page->UpdateData(TRUE));
        EXPECT_EQ(run.wave->m_level.GetLevelCount(), 2);
        run.Check(Wave::IDC_USE_LEVEL, true);
        run.Type(Wave::IDC_LEVEL, "185");
        ASSERT_TRUE(run.page->UpdateData(TRUE));
        // One level is left and not three: 185 replaces both 180 and 190.
        ASSERT_EQ(run.wave->m_level.GetLevelCount(), 1);
        EXPECT_DOUBLE_EQ(run.wave->m_level.GetLevel(0), 185.0);
        EXPECT_EQ(run.wave->m_nLevelSwitch, 1);
    }
}

// The alarms pass through the working copy and back with their count unchanged, first untouched
// and then after a trip through the per-row list. Under the lock the typed 9000 ms are ignored,
// and the 2000 ms of the fixture stay.
TEST(RecipeCalculatePage, WaveSolderAlarmsSurviveThePageAndALockedRecipeKeepsItsOwn)
{
    using Wave = CRecipeSetupWizardCalculateWaveSolderDlg;
    SWavePageRun run(7);
    ASSERT_NE(run.page, nullptr);
    const int alarms = run.wave->GetAlarmIdCount();
    // With no alarms in the set, the comparisons of counts below would pass without showing
    // anything.
    ASSERT_GT(alarms, 0);
    EXPECT_EQ(run.page->GetWorkingCopy()->GetAlarmParametersCount(), alarms);
    ASSERT_TRUE(run.page->UpdateData(TRUE));
    EXPECT_EQ(run.wave->GetAlarmIdCount(), alarms);
    // Per row and back: the default list of the machine kind.
    run.page->OnModeSwitch();
    EXPECT_TRUE(run.page->IsPerRowMode());
    run.page->OnModeSwitch();
    ASSERT_TRUE(run.page->UpdateData(TRUE));
    EXPECT_EQ(run.wave->GetAlarmIdCount(), alarms);
    EXPECT_EQ(run.wave->m_nAlarmEditorSwitch, 0);

    run.recipe.SetPassword("wave");
    run.page->OnActivatePage(TRUE, TRUE);
    EXPECT_FALSE(run.page->IsEditable());
    EXPECT_FALSE(run.page->GetDlgItem(Wave::IDC_CONTACT_TIME)->isEnabled());
    run.Type(Wave::IDC_CONTACT_TIME, run.formatter.FormatTime(9000).c_str());
    ASSERT_TRUE(run.page->UpdateData(TRUE));
    EXPECT_EQ(run.wave->m_slope.GetSlopePeriod().GetMilliseconds(), 2000);
}

// The reference temperature may go up to 1370 and the z value down to 0.1: 1371 and 0.05 are
// refused, and so are a reference of -201 and a name of 51 characters. The last part opens the
// page over a locked recipe.
TEST(RecipeCalculatePage, TheCookPageStoresItsOneSetAndNothingIntoALockedRecipe)
{
    using Cook = CRecipeSetupWizardCalculateCookDlg;
    const struct
    {
        const char* name;
        const char* reference;
        const char* z;
        bool accepted;
    } cases[] = {
        {"Roast", "90", "10", true},      {"Roast", "-201", "10", false}, {"Roast", "1370", "0.1", true},
        {"Roast", "90", "0.05", false},   {"Roast", "1371", "10", false},
        {"A name of fifty-one characters, one more than fifty", "90", "10", false},
    };
    for (const auto& c : cases) {
        SAnalysisPageRun run(0, kFamilyFood);
        auto* cook = new CF0AnalysisParameters;
        cook->SetType(24);
        cook->SetDefaultLethalityParameters(1, 24);
        // Set to -1 and 1, so that the 0 and 0 found after an accepted pass were written by the
        // page.
        cook->SetSelectedSet(-1);
        cook->SetAlarmsPerSet(1);
        run.recipe.AddAnalysisParameters(cook);
        Cook* page = run.Start<Cook>();
        ASSERT_NE(page, nullptr);
        run.Type(Cook::IDC_NAME, c.name);
        run.Type(Cook::IDC_REFERENCE, c.reference);
        run.Type(Cook::IDC_Z_VALUE, c.z);
        EXPECT_EQ(page->UpdateData(TRUE) != 0, c.accepted) << c.name << " " << c.reference << " " << c.z;
        if (!c.accepted) {
            // Roast is a good name, refused for the sake of another field. It must not be stored
            // by itself, so one wrong field holds the name back as well.
            EXPECT_NE(cook->GetLethalityName(0), CString(c.name));
            continue;
        }
        EXPECT_EQ(cook->GetLethalityName(0), CString(c.name));
        EXPECT_NEAR(cook->GetReferenceTemperature(0).GetCelsius(), std::atof(c.reference), 1e-9);
        EXPECT_NEAR(cook->GetZValue(0).GetCelsius(), std::atof(c.z), 1e-9);
        EXPECT_EQ(cook->GetSelectedSet(), 0);
        EXPECT_EQ(cook->GetAlarmsPerSet(), 0);
        EXPECT_EQ(cook->GetType(), 24);
    }

    SAnalysisPageRun run(0, kFamilyFood);
    auto* cook = new CF0AnalysisParameters;
    cook->SetType(24);
    cook->SetDefaultLethalityParameters(1, 24);
    // The default is read before the page opens and has to be found again at the end, whatever its
    // value is.
    const double reference = cook->GetReferenceTemperature(0).GetCelsius();
    run.recipe.AddAnalysisParameters(cook);
    run.recipe.SetPassword("food");
    Cook* page = run.Start<Cook>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->GetDlgItem(Cook::IDC_REFERENCE)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(Cook::IDC_NAME)->isEnabled());
    run.Type(Cook::IDC_REFERENCE, "95");
    run.Type(Cook::IDC_NAME, "Changed");
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(cook->GetReferenceTemperature(0).GetCelsius(), reference);
    EXPECT_NE(cook->GetLethalityName(0), CString("Changed"));
}

namespace {

// A product value and an F0 set in the recipe.
struct SSetPageRun : SAnalysisPageRun
{
    // The value set is left without schedules, which the page has to make up for by adding one.
    // Tests that need more sets put them in before Start.
    SSetPageRun() : SAnalysisPageRun(0, kFamilyFood)
    {
        value = new CVantrelValueAnalysisParameters;
        value->SetType(7);
        value->RemoveAllCureSchedules();
        recipe.AddAnalysisParameters(value);
        f0 = new CF0AnalysisParameters;
        f0->SetType(10);
        recipe.AddAnalysisParameters(f0);
    }
    bool Enabled(int id) const { return wizard->page->GetDlgItem(id)->isEnabled(); }
    bool Shown(int id) const { return wizard->page->GetDlgItem(id)->isVisibleTo(wizard->page); }
    // The set pages have control ids of their own, so the chooser is asked for by the id the page
    // itself reports.
    QComboBox* Chooser(const CRecipeCalculateSetsDlg& page) const
    {
        return page.GetDlgItemAs<QComboBox>(page.Ids().chooser);
    }

    // Both point to the sets handed to the recipe, so the tests can fill them before Start and
    // read the stored result after UpdateData.
    CVantrelValueAnalysisParameters* value = nullptr;
    CF0AnalysisParameters* f0 = nullptr;
    // %1 takes the number of sets left out; the load test looks for that number in the message.
    CScopedStringTable setTexts{{{41260, "%1 sets were left out."}}};
};

}  // namespace

// The page adds the first schedule itself. Deleting stops at one, both through the disabled button
// and in OnDeleteSet when it is called past the button. Adding makes two and enables the delete
// button; the recipe has both after UpdateData.
TEST(RecipeCalculatePage, AProductValueSetWithoutSchedulesGetsOneAndItsButtonsFollowTheCount)
{
    using Value = CRecipeSetupWizardCalculateVantrelValueDlg;
    SSetPageRun run;
    // The schedule editor opened from the grid draws on the graphs' colour.
    run.options.GetGraphOptions().GraphBgColour = 0x123456;
    Value* page = run.Start<Value>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetScheduleGrid()->m_clrEditor, COLORREF{0x123456});
    EXPECT_EQ(page->GetSetCount(), 1);
    ASSERT_EQ(run.Chooser(*page)->count(), 1);
    EXPECT_EQ(run.Chooser(*page)->currentText(), QStringLiteral("1"));
    EXPECT_FALSE(run.Enabled(page->Ids().deleteSet)) << "the last set stays";
    EXPECT_TRUE(run.Enabled(page->Ids().addSet));
    page->OnDeleteSet();
    EXPECT_EQ(page->GetSetCount(), 1);
    page->OnAddSet();
    EXPECT_EQ(page->GetSetCount(), 2);
    EXPECT_EQ(run.Chooser(*page)->count(), 2);
    EXPECT_TRUE(run.Enabled(page->Ids().deleteSet));
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(run.value->GetCureScheduleCount(), 2);
    // Adding a set does not choose it: the first schedule is still the chosen one.
    EXPECT_EQ(run.value->GetSelectedCureSchedule(), 0);
}

// The limits are 200 cure schedules and 20 lethality sets. Of 250 schedules 50 are left out and
// the choice 230 falls back to 0; of 25 lethality sets 5 are left out and the choice 22 falls back
// to 19, the last one kept. Three sets fit, so the choice 1 stays and no message appears.
TEST(RecipeCalculatePage, SetPagesStopAtTheirLimitsAndSayWhatALoadedFileLostTable)
{
    using Value = CRecipeSetupWizardCalculateVantrelValueDlg;
    using F0 = CRecipeSetupWizardCalculateF0Dlg;
    {
        SSetPageRun run;
        run.f0->RemoveAllLethalityParameters();
        // The set is full when the page opens, so the add button is disabled and OnAddSet, called
        // directly, changes nothing.
        for (int i = 0; i < F0::kMostLethalitySets; ++i)
            run.f0->AddLethalityParameters(new CLethalityParameters(CDegreesC(121.1, kUnitCelsius),
                                                                    CDegreesC(10.0, kUnitCelsius), CMilliseconds(60000),
                                                                    CString("set")));
        F0* page = run.Start<F0>();
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(run.Enabled(page->Ids().addSet));
        page->OnAddSet();
        EXPECT_EQ(page->GetSetCount(), F0::kMostLethalitySets);
    }
    // A file with more sets than the page keeps: the first ones stay, the
    // chosen set falls back, and the user is told how many were left out.
    const struct
    {
        bool f0;
        int sets;
        int selected;
        int kept;
        int selectedAfter;
        // The number the message has to contain; null when no message is expected.
        const char* leftOut;
    } loads[] = {{false, 250, 230, 200, 0, "50"}, {true, 25, 22, 20, 19, "5"}, {true, 3, 1, 3, 1, nullptr}};
    for (const auto& l : loads) {
        SSetPageRun run;
        // Both branches are cast to the common base, because the conditional operator does not
        // look for one by itself between two different page pointers.
        CRecipeCalculateSetsDlg* page = l.f0 ? static_cast<CRecipeCalculateSetsDlg*>(run.Start<F0>())
                                             : static_cast<CRecipeCalculateSetsDlg*>(run.Start<Value>());
        ASSERT_NE(page, nullptr);
        // The hook takes the place of reading a file. It gets 1 for open, fills the set it is
        // given, hands back the file's name through the pointer and returns 1. It holds l by
        // reference, so OnLoadSet has to be called within the same turn of the loop.
        page->m_parametersFile = [&l](int open, CAnalysisParameters* set, CString* fileName) {
            EXPECT_EQ(open, 1);
            if (l.f0) {
                auto* f0 = static_cast<CF0AnalysisParameters*>(set);
                f0->RemoveAllLethalityParameters();
                for (int i = 0; i < l.sets; ++i)
                    f0->AddLethalityParameters(new CLethalityParameters(CDegreesC(100.0 + i, kUnitCelsius),
                                                                        CDegreesC(10.0, kUnitCelsius),
                                                                        CMilliseconds(60000), CString("set")));
                f0->SetSelectedSet(l.selected);
            } else {
                auto* value = static_cast<CVantrelValueAnalysisParameters*>(set);
                value->RemoveAllCureSchedules();
                for (int i = 0; i < l.sets; ++i)
                    value->AddCureSchedule(CCureSchedule(1));
                value->SetSelectedCureSchedule(l.selected);
            }
            *fileName = "/sets/Loaded.set";
            return 1;
        };
        page->OnLoadSet();
        EXPECT_EQ(page->GetSetCount(), l.kept) << l.sets;
        EXPECT_EQ(run.Chooser(*page)->currentIndex(), l.selectedAfter) << l.sets;
        // The title is the file's name without its folder and its ending: /sets/Loaded.set shows
        // as Loaded.
        EXPECT_EQ(run.Text(page->Ids().fileTitle), QStringLiteral("Loaded"));
        if (l.leftOut == nullptr) {
            EXPECT_TRUE(run.messages.empty());
            continue;
        }
        ASSERT_EQ(run.messages.size(), 1u) << l.sets;
        EXPECT_NE(run.messages[0].find(l.leftOut), std::string::npos) << run.messages[0];
    }
}

// The password here belongs to the set and not to the recipe, so the set can be opened again from
// the page. With a locked recipe even the password button is disabled, as the next test shows.
TEST(RecipeCalculatePage, ASetLockedByItsOwnPasswordLeavesOnlyThePasswordButton)
{
    using F0 = CRecipeSetupWizardCalculateF0Dlg;
    SSetPageRun run;
    run.f0->SetPassword("lethal");
    F0* page = run.Start<F0>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsSetLocked());
    const CRecipeCalculateSetsDlg::SSetPageIds& ids = page->Ids();
    // Whatever would load, save, choose or change a set is off, and the switch of the alarm list
    // with it.
    for (int id : {ids.load, ids.save, ids.addSet, ids.deleteSet, ids.chooser,
                   static_cast<int>(CRecipeSetupWizardCalculateDlg::IDC_MODE)})
        EXPECT_FALSE(run.Enabled(id)) << id;
    EXPECT_TRUE(run.Enabled(ids.password));
    EXPECT_TRUE(run.Shown(ids.lockedNote));
    EXPECT_TRUE(run.Shown(ids.protectedLabel));
    // The right password opens the set.
    page->m_askPassword = [](CAnalysisParameters& set) {
        if (set.CheckPassword("lethal"))
            set.SetUnlocked(1);
    };
    page->OnPassword();
    EXPECT_FALSE(page->IsSetLocked());
    EXPECT_TRUE(run.Enabled(ids.chooser));
    EXPECT_FALSE(run.Shown(ids.lockedNote));
    // Opening the set does not take its password away, so the label that it is protected stays
    // while the locked note goes.
    EXPECT_TRUE(run.Shown(ids.protectedLabel));
}

// Three parts: the per-row list of the product value page, the title of the F0 page, and an F0 set
// in a locked recipe.
TEST(RecipeCalculatePage, SetPagesModesTitlesAndALockedRecipe)
{
    using Value = CRecipeSetupWizardCalculateVantrelValueDlg;
    using F0 = CRecipeSetupWizardCalculateF0Dlg;
    {
        // Per row the recipe gets no chosen set; back to the common list
        // the kind's default alarms return.
        SSetPageRun run;
        run.value->AddCureSchedule(CCureSchedule(1));
        // The set starts without alarms, so the ids 1, 8, 2 and 4 found below are the defaults
        // built by the switch back.
        run.value->DeleteAlarmParameters();
        Value* page = run.Start<Value>();
        ASSERT_NE(page, nullptr);
        page->OnModeSwitch();
        ASSERT_TRUE(page->IsPerRowMode());
        EXPECT_FALSE(run.Enabled(page->Ids().chooser));
        ASSERT_TRUE(page->UpdateData(TRUE));
        // In the per-row list no single set is chosen, so -1 is stored and the flag for alarms by
        // schedule is 1. The common list brings both back to 0.
        EXPECT_EQ(run.value->GetSelectedCureSchedule(), -1);
        EXPECT_EQ(run.value->GetAlarmsPerSchedule(), 1);
        page->OnModeSwitch();
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(AlarmIdsOf(run.value), (std::vector<int>{1, 8, 2, 4}));
        EXPECT_EQ(run.value->GetAlarmsPerSchedule(), 0);
        EXPECT_EQ(run.value->GetSelectedCureSchedule(), 0);
    }
    for (const int percent : {0, 1}) {
        SSetPageRun run;
        // The option picks the page's title: text 565 when it is on, text 2637 when it is off.
        run.options.SetShowPuForFo(percent);
        F0* page = run.Start<F0>();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetPageTitle(), LoadWizardString(percent ? 565 : 2637));
    }
    {
        SSetPageRun run;
        run.f0->SetDefaultLethalityParameters(1, 10);
        run.recipe.SetPassword("food");
        F0* page = run.Start<F0>();
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(run.Enabled(page->Ids().password));
        // The working copy is emptied past the page's controls. If the locked page stored it, the
        // alarms 1, 2, 4 and 8 would be gone from the recipe.
        page->GetWorkingCopy()->DeleteAlarmParameters();
        ASSERT_TRUE(page->UpdateData(TRUE));
        EXPECT_EQ(AlarmIdsOf(run.f0), (std::vector<int>{1, 2, 4, 8})) << "a locked recipe keeps its set";
    }
}

}  // namespace recipe_calculate_page_test
