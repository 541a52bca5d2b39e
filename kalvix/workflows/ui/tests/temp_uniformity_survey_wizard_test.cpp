// The first page of the uniformity survey wizard: measuring now drops a run
// file chosen before, using an existing one keeps it.
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"

#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>

namespace temp_uniformity_survey_wizard_test {
namespace {

TEST(MeasureFurnaceOrUseExistingRun, MeasuringNowDiscardsTheRunChosenBeforeUsingOneKeepsIt)
{
    kalvix::ui::test::App();
    CFakeAppServices services;
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    auto* page = dynamic_cast<CMeasureFurnaceOrUseExistingVekfileDlg*>(wizard.GetPage(0));
    ASSERT_NE(page, nullptr);
    page->EnsureInitialised();
    auto* measure = page->GetDlgItemAs<QRadioButton>(IDC_MEASURE_FURNACE_NOW);
    auto* existing = page->GetDlgItemAs<QRadioButton>(IDC_USE_EXISTING_RUN);
    ASSERT_NE(measure, nullptr);
    ASSERT_NE(existing, nullptr);
    EXPECT_TRUE(measure->isChecked()) << "measuring is the default";
    EXPECT_EQ(page->HideFinish(), 1);

    // The user chose a run file on a later page and came back.
    auto* chosen = new CVekfile;
    wizard.SetExistingVekfile(chosen);
    wizard.SetUseExistingVekfile(1);
    existing->setChecked(true);
    EXPECT_EQ(page->GetNextChoice(), 0);
    EXPECT_EQ(wizard.GetExistingVekfile(), chosen);
    EXPECT_EQ(wizard.GetUseExistingVekfile(), 1);

    measure->setChecked(true);
    EXPECT_EQ(page->GetNextChoice(), 1);
    EXPECT_EQ(wizard.GetExistingVekfile(), nullptr);
    EXPECT_EQ(wizard.GetUseExistingVekfile(), 0);

    EXPECT_EQ(page->OnHelp(), TRUE);
    ASSERT_EQ(services.helpTopics.size(), 1u);
    EXPECT_EQ(services.helpTopics[0], IDD_MEASURE_FURNACE_OR_USE_EXISTING);
}

TEST(MeasureFurnaceOrUseExistingRun, ATelemetrySurveyStartsWithoutThePage)
{
    kalvix::ui::test::App();
    CTempUniformitySurveyWizardDlg wizard(nullptr, true);
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    EXPECT_EQ(wizard.GetPageCount(), 0);
}

} // namespace
} // namespace temp_uniformity_survey_wizard_test
