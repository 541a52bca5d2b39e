// The band page of a reflow baseline survey offscreen: the default widths of
// every visit, when the widths may be set zone by zone, the stepping and
// checking of widths, and what Next commits.
#include "kalvix/prediction/ui/reflow_survey_band_page.h"

#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <QApplication>
#include <QLineEdit>

#include <memory>
#include <string>
#include <vector>

namespace reflow_survey_band_page_test {
namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

using CBandPageWizard = kalvix::wizard::test::CHostedPageWizard<CCommsWizard>;

// Runs the band page inside a hosted wizard and checks what it shows and what it writes. The page
// gets the addresses of the fixture's widths, bands, parameters and process file, so a test reads
// the page's results straight from these members. A test fills the process file with SetUpFile,
// then calls Show, which builds the page and sets the page pointer. After that it types into the
// controls or calls the page's methods directly, and IsPageComplete commits the widths. Message
// boxes are answered with OK and their texts collected in messages.
class ReflowSurveyBandPage : public ::testing::Test
{
protected:
    ReflowSurveyBandPage()
        : m_boxes([this](const SMessageBoxRequest& request) {
              messages.emplace_back(request.text);
              return IDOK;
          })
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.unitsFormatter = &formatter;
    }
    // An oven of the zones given (inside the oven) and a recipe, both from
    // files when asked.
    void SetUpFile(int zones, bool fromFiles)
    {
        auto* oven = new COven;
        for (int i = 0; i < zones; ++i) {
            CZone zone;
            zone.SetInsideOven(1);
            oven->AddZone(zone);
        }
        auto* recipe = new CReflowRecipe;
        if (fromFiles) {
            oven->SetFilePath("/ovens/line.ovn");
            recipe->SetFilePath("/recipes/lead free.rcp");
        }
        // The oven and recipe are made with new and the two ownership flags hand them to the
        // process file, so a test must not delete them.
        file.SetOven(oven, 1);
        file.SetRecipe(recipe, 1);
        file.SetOwnsOven(1);
        file.SetOwnsRecipe(1);
    }
    // The page pointer is set while the wizard builds its page and is good only as long as the
    // returned wizard lives, so keep the result in a variable. Events are processed once so that
    // the page is really shown before a test asks about visibility.
    std::unique_ptr<CBandPageWizard> Show()
    {
        auto wizard = std::make_unique<CBandPageWizard>(
            [this](CCommsWizard* w) {
                page = new CReflowMarquonBaseLineSurveyWizardSelectBands(w, &singleBand, &bands, &inner, &outer,
                                                                         &parameters, &file);
                return page;
            },
            IDD_REFLOW_SURVEY_BANDS, 309, nullptr, nullptr, 2);
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        return wizard;
    }
    static std::string Text(CWizardDlgBase* page, int id) { return page->GetDlgItemText(id).GetString(); }
    static void Type(CWizardDlgBase* page, int id, const char* text)
    {
        // The id must be that of a line edit, as the cast gives null for other controls.
        qobject_cast<QLineEdit*>(page->GetDlgItem(id))->setText(text);
    }

    std::vector<std::string> messages;
    // Declared after messages, which its handler appends to, so the list exists for as long as the
    // handler does.
    CScopedMessageBoxHandler m_boxes;
    CGlobalOptions options;
    CScopedProgramOptions programOptions{&options};
    CUnitsFormatter formatter;
    CFakeAppServices services;
    CProcessFile file;
    CReflowMarquonBaseLineSurveyWizardSelectBands* page = nullptr;
    int singleBand = 0;
    CToleranceCurveAdditionalParameters bands;
    // Neither width starts at a value a test expects, so a 0.0 or 2.0 found later was written by
    // the page.
    double inner = -1.0;
    double outer = -1.0;
    CReflowMarquonAnalysisParameters parameters{0};
};

TEST_F(ReflowSurveyBandPage, EveryVisitStartsFromOneBandOfFiveAndAnInnerBandOfThree)
{
    SetUpFile(4, true);
    auto wizard = Show();
    ASSERT_EQ(wizard->GetShownPage(), page);
    // The fixture starts this at 0, so 1 shows that the first visit already chose one band.
    EXPECT_EQ(singleBand, 1);
    EXPECT_NE(page->IsDlgButtonChecked(IDC_SURVEY_ONE_BAND), 0u);
    const std::string five = formatter.FormatTemperatureDifference(5.0);
    EXPECT_EQ(Text(page, IDC_SURVEY_SINGLE_WIDTH), five);
    EXPECT_EQ(Text(page, IDC_SURVEY_OUTER_WIDTH), five);
    EXPECT_EQ(Text(page, IDC_SURVEY_INNER_WIDTH), formatter.FormatTemperatureDifference(3.0));
    EXPECT_TRUE(page->GetDlgItem(IDC_SURVEY_SINGLE_WIDTH)->isEnabled());
    EXPECT_FALSE(page->GetDlgItem(IDC_SURVEY_INNER_WIDTH)->isEnabled());
    // The limits hold one entry for each of the four zones: the alarm limits take the outer width,
    // the warning limits the inner one.
    EXPECT_EQ(parameters.m_alarmLimitsAbove, std::vector<double>(4, 5.0));
    EXPECT_EQ(parameters.m_warningLimitsBelow, std::vector<double>(4, 3.0));

    // Changed, then shown again going forward: the defaults are back.
    Type(page, IDC_SURVEY_SINGLE_WIDTH, "9");
    // One changed zone is enough, since the whole vector is compared after the next visit.
    parameters.m_alarmLimitsAbove[1] = 8.0;
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(Text(page, IDC_SURVEY_SINGLE_WIDTH), five);
    EXPECT_EQ(parameters.m_alarmLimitsAbove, std::vector<double>(4, 5.0));

    // Shown in Fahrenheit the inner band starts at 2.8 degrees Celsius.
    formatter.SetTemperatureUnit(1);
    // The widths are filled in on activation, so the new unit needs another visit. A difference of
    // 2.8 degrees Celsius is 5.04 in Fahrenheit, where 3.0 would be 5.4.
    page->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(Text(page, IDC_SURVEY_INNER_WIDTH), formatter.FormatTemperatureDifference(2.8));
}

TEST_F(ReflowSurveyBandPage, ZoneWidthsNeedTwoZonesOfAnOvenAndRecipeFromFiles)
{
    struct Case {
        int zones;
        bool fromFiles;
        bool offered;
    };
    // The first two cases each break one condition, too few zones or no files, and the last meets
    // both.
    for (const Case& c : {Case{1, true, false}, Case{4, false, false}, Case{4, true, true}}) {
        SetUpFile(c.zones, c.fromFiles);
        // The wizard goes at the end of each pass, and page then points to the one made in the
        // next pass. It has to be shown, because isVisible is false while a parent is hidden.
        auto wizard = Show();
        EXPECT_EQ(page->HasZoneWidths(), c.offered) << c.zones << c.fromFiles;
        EXPECT_EQ(page->GetDlgItem(IDC_SURVEY_ONE_BAND_ZONES)->isVisible(), c.offered);
        EXPECT_EQ(page->GetDlgItem(IDC_SURVEY_TWO_BAND_ZONES)->isVisible(), c.offered);
    }
}

// The unit after each width (Celsius and Fahrenheit) shows whole, a gap
// before the zone buttons, and the buttons show their captions whole
// inside the page.
TEST_F(ReflowSurveyBandPage, TheUnitsBesideTheWidthsStandClearOfTheZoneButtons)
{
    // The checks measure text, so the labels and buttons are given theirs before the page is
    // built.
    CScopedStringTable units({{33115, "\xB0"}, {33171, "C"}, {33172, "F"}, {41665, "Zones..."}});
    SetUpFile(4, true);
    auto wizard = Show();
    for (const int unit : {0, 1}) {
        SCOPED_TRACE(unit);
        formatter.SetTemperatureUnit(unit);
        page->OnActivatePage(TRUE, TRUE);
        for (int id : {5156, 5157, 5158}) {
            auto* label = qobject_cast<QLabel*>(page->GetDlgItem(id));
            ASSERT_NE(label, nullptr);
            // The column just past the text: a label at 100 with text 12 wide gives 112. Since
            // right() is the last column inside the label, 111 when it is 12 wide, one is added
            // below and an exact fit passes.
            const int textRight = label->x() + label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(textRight, label->geometry().right() + 1) << id;
            for (int button : {IDC_SURVEY_ONE_BAND_ZONES, IDC_SURVEY_TWO_BAND_ZONES})
                EXPECT_GE(page->GetDlgItem(button)->x(), textRight + 4) << id << " " << button;
        }
        for (int button : {IDC_SURVEY_ONE_BAND_ZONES, IDC_SURVEY_TWO_BAND_ZONES}) {
            auto* zones = qobject_cast<QPushButton*>(page->GetDlgItem(button));
            // The 8 pixels leave room for the button's frame around its caption.
            EXPECT_GE(zones->width(), zones->fontMetrics().horizontalAdvance(zones->text()) + 8) << button;
            EXPECT_LE(zones->geometry().right(), page->width() - 1) << "inside the page";
        }
    }
}

TEST_F(ReflowSurveyBandPage, AStepDownFromHalfADegreeGivesZeroAndAnInnerBandWiderThanTheOuterIsRefused)
{
    SetUpFile(4, true);
    auto wizard = Show();
    Type(page, IDC_SURVEY_SINGLE_WIDTH, "0.5");
    // The step ends at zero, so a width can't be stepped to a negative value.
    page->StepWidth(IDC_SURVEY_SINGLE_WIDTH, false);
    EXPECT_EQ(Text(page, IDC_SURVEY_SINGLE_WIDTH), formatter.FormatTemperatureDifference(0.0));

    page->CheckDlgButton(IDC_SURVEY_ONE_BAND, 0);
    page->CheckDlgButton(IDC_SURVEY_TWO_BANDS, 1);
    // The buttons are set without a click, so the controls are brought into line with them by
    // hand.
    page->UpdateBandControls();
    Type(page, IDC_SURVEY_OUTER_WIDTH, "5");
    Type(page, IDC_SURVEY_INNER_WIDTH, "6");
    // An inner width of 6 against an outer of 5 keeps the page open with one message; 2 against 5
    // then passes.
    EXPECT_EQ(page->IsPageComplete(TRUE), 0);
    EXPECT_EQ(messages.size(), 1u);
    Type(page, IDC_SURVEY_INNER_WIDTH, "2");
    ASSERT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_EQ(singleBand, 0);
    EXPECT_EQ(inner, 2.0);
    EXPECT_EQ(outer, 5.0);
    EXPECT_EQ(bands.m_tempInnerUpper.GetCelsius(), 2.0);
    EXPECT_EQ(bands.m_tempOuterLower.GetCelsius(), 5.0);
    // The inner width goes to all four zones, and as they are alike the per-zone flag stays 0.
    EXPECT_EQ(parameters.m_warningLimitsAbove, std::vector<double>(4, 2.0));
    EXPECT_EQ(parameters.m_bPerZoneLimits, 0);
}

TEST_F(ReflowSurveyBandPage, WidthsThatDifferByZoneAreKeptAndJudgedZoneByZone)
{
    SetUpFile(4, true);
    auto wizard = Show();
    int edited = 0;
    // Stands in for the zone dialog: it changes the third zone from 5.0 to 7.0 and answers OK, as
    // a user would.
    page->SetZoneWidthsEditor([&](QWidget*, COven* oven, int oneBand, UINT) {
        ++edited;
        EXPECT_EQ(oven, file.GetOven());
        EXPECT_EQ(oneBand, 1);
        parameters.m_alarmLimitsAbove[2] = 7.0;
        return IDOK;
    });
    page->OnZoneWidths(true);
    EXPECT_EQ(edited, 1);
    // Once the zones differ, one width can't describe them, so its edit is disabled.
    EXPECT_FALSE(page->GetDlgItem(IDC_SURVEY_SINGLE_WIDTH)->isEnabled());
    ASSERT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_EQ(parameters.m_bPerZoneLimits, 1);
    // Committing must not spread the single width of 5.0 over the zones again.
    EXPECT_EQ(parameters.m_alarmLimitsAbove[2], 7.0);
    EXPECT_EQ(singleBand, 1);
    // With one band the inner width is written as zero, not left at its start value of -1.0.
    EXPECT_EQ(inner, 0.0);
}

} // namespace
} // namespace reflow_survey_band_page_test
