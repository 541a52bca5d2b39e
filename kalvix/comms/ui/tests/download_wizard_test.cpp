/*
 * Steps through the download wizard with Next and Back and checks that the choice on the first
 * page decides the route. Not saving jumps from page 1 to page 3, Back from there skips page 2 as
 * well, and saving leads to page 2.
 */
#include "kalvix/comms/ui/download_wizard.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard_choice_pages.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace download_wizard_test {
namespace {

class DownloadWizard : public ::testing::Test
{
protected:
    DownloadWizard()
    {
        kalvix::ui::test::App();
        options.SetVekfileDir("/runs");
        services.options = &options;
    }
    // Gives the shown page's number, counted from 1, or 0 when no page is shown, which no check
    // expects.
    int Shown(const CWizard& wizard) const
    {
        return wizard.GetShownPage() != nullptr ? wizard.GetPageNumber(wizard.GetShownPage()) : 0;
    }
    CGlobalOptions options;
    CFakeAppServices services;
    CVekfile run{0};
};

TEST_F(DownloadWizard, NotSavingGoesToPrintingAndBackReturnsToTheFirstPage)
{
    CDownloadWizard2 wizard(nullptr, &run);
    EXPECT_EQ(std::string(wizard.GetSaveFolder()), "/runs/");
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    ASSERT_EQ(Shown(wizard), 1);
    // GetPage counts from 0, so index 0 is the page that Shown reports as 1.
    static_cast<CWizardSelectSaveVekfileDlg*>(wizard.GetPage(0))->m_nSaveChoice = 0;
    wizard.OnNext();
    EXPECT_EQ(Shown(wizard), 3);
    wizard.OnBack();
    EXPECT_EQ(Shown(wizard), 1);
    static_cast<CWizardSelectSaveVekfileDlg*>(wizard.GetPage(0))->m_nSaveChoice = 1;
    wizard.OnNext();
    EXPECT_EQ(Shown(wizard), 2) << "saving shows the save page";
}

} // namespace
} // namespace download_wizard_test
