// The operator-mode pages around the logger's run: the note that the logger
// is ready with the steps of the run, the request to connect it for the
// download, and the battery page's title and button.
#include "kalvix/workflows/ui/operator_mode_logger_pages.h"

#include "kalvix/controls/ui/bullet_point_list.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/wizard/ui/tests/scripted_logger.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <memory>

namespace operator_mode_logger_pages_test {
namespace {

using kalvix::wizard::test::CScriptedComms;
using kalvix::wizard::test::CScriptedLogger;

// One page under test, then a last page.
using COnePageWizard = kalvix::wizard::test::CHostedPageWizard<CWizard>;

// Each test sets up the scripted logger and its comms, has Show build one page inside a small
// wizard, and then reads the page's texts, visibility and geometry. The string table supplies
// known words for the text numbers, so the checks do not depend on the program's real texts. The
// logger, options and transport have to be set before Show, because the pages take their content
// from them.
class OperatorLoggerPages : public ::testing::Test
{
protected:
    OperatorLoggerPages()
        : m_texts({{831, "Ready"},
                   {347, "Programmed"},
                   {2678, "Records %s sets."},
                   {41650, "Lead."},
                   {1147, "Every %1 %2."},
                   {2445, "Records continuously."},
                   {2714, "Starts with its button."},
                   {1759, "Into the oven."},
                   {1760, "Then download."},
                   {346, "Battery"},
                   {41651, "Connect the lead."},
                   {41652, "Let it cool."},
                   {41653, "Press Next."}})
    {
        kalvix::ui::test::App();
        services.options = &options;
        comms.logger = &logger;
        logger.interval = 2000;
    }
    // The factory receives the hosting wizard and returns the page to test. The wizard is really
    // shown and pending events are handled, because isVisible is false under a hidden parent and
    // the layout may not have settled before that. The caller must keep the returned wizard for as
    // long as it uses the page.
    std::unique_ptr<COnePageWizard> Show(std::function<CWizardDlgBase*(CWizard*)> make, UINT templateId)
    {
        auto wizard = std::make_unique<COnePageWizard>(std::move(make), templateId, 309, nullptr, 2, -1);
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        return wizard;
    }

    CScopedStringTable m_texts;
    kalvix::testing::ScopedStringLoader loader;
    CGlobalOptions options;
    // Built from the options above it, so it has to be declared after them.
    CScopedProgramOptions programOptions{&options};
    CFakeAppServices services;
    CScriptedLogger logger;
    // Points to the logger declared before it, and so is destroyed first.
    CScriptedComms comms;
};

TEST_F(OperatorLoggerPages, TheReadyPageSaysWhatWasProgrammedAndListsTheStepsOfTheRun)
{
    // The banner reads the page's title unless the logger records several
    // sets, which the summary's own header says.
    struct Case {
        const char* name;
        bool trigger;
        int sets;
        const char* heading;
    };
    // Only the last case changes the heading: 3 put into "Records %s sets." gives "Records 3
    // sets." A start level alone leaves the banner at the title.
    for (const Case& c : {Case{"no start condition", false, 1, "Ready"}, Case{"a start level", true, 1, "Ready"},
                          Case{"three sets", false, 3, "Records 3 sets."}}) {
        logger.hasTrigger = c.trigger;
        logger.setCount = c.sets;
        // Sets are the 10 family's (whose start text is its own).
        options.SetLastLoggerType(c.sets > 1 ? 10 : 25);
        // The start condition is filled in for every case, so hasTrigger alone decides whether its
        // step is shown.
        logger.trigger.type = 1;
        logger.trigger.level = 150.0;
        auto wizard = Show([this](CWizard* w) { return new COperatorModeWizardInformLoggerReset(w, &comms, -1); },
                           IDD_WIZARD_RESET_SUMMARY);
        auto* page = dynamic_cast<COperatorModeWizardInformLoggerReset*>(wizard->page);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(wizard->GetShownPage(), page);
        // The title stays the same even when the header above the page names the number of sets.
        EXPECT_EQ(page->GetPageTitle(), "Ready");
        EXPECT_EQ(page->GetHeaderText(), c.heading) << c.name;
        const std::string text = page->GetInstructionText().GetString();
        // Searching backwards from position 0 can only match at the very start, so this tests that
        // the text begins with the lead sentence followed by the interval.
        EXPECT_EQ(text.rfind("Lead. Every ", 0), 0u) << c.name << ": " << text;
        CBulletPointList* steps = page->GetSteps();
        ASSERT_NE(steps, nullptr);
        EXPECT_EQ(steps->GetItem(0)->text, c.sets > 1 ? "Starts with its button." : "Records continuously.");
        // The start condition's step is hidden, not removed, when there is none, so the two steps
        // after it keep the indices 2 and 3.
        EXPECT_EQ(steps->GetItem(1)->visible != 0, c.trigger) << c.name;
        EXPECT_EQ(steps->GetItem(2)->text, "Into the oven.");
        EXPECT_EQ(steps->GetItem(3)->text, "Then download.");
        EXPECT_TRUE(steps->isVisible());
        // The steps stand 20 pixels under the text; the summary's groups
        // are not shown.
        const QWidget* lead = page->GetDlgItem(IDC_RESET_SUMMARY_PLACEHOLDER);
        EXPECT_TRUE(lead->isVisible());
        // Qt's bottom() is the last row of pixels inside the rectangle, hence the 1. A text with
        // its top at 40 and a height of 30 has its bottom at 69, so the steps start at 90.
        EXPECT_EQ(steps->geometry().top(), lead->geometry().bottom() + 1 + 20);
        for (int id : kResetSummaryMovableIds)
            EXPECT_FALSE(page->GetDlgItem(id)->isVisible()) << id;
    }
}

TEST_F(OperatorLoggerPages, TheDownloadPageAsksForTheLeadUnlessTheLoggerIsOnBluetooth)
{
    // Transport 0 needs the lead; 1 is the Bluetooth case.
    for (int transport : {0, 1}) {
        comms.transport = transport;
        auto wizard = Show([this](CWizard*) { return new COperatorModeWizardInformDownloadLogger(nullptr, &comms, -1); },
                           IDD_WIZARD_INFORM_DOWNLOAD);
        // The page is built by its own wizard here, so it is shown by hand.
        CWizardDlgBase* page = wizard->page;
        // Activation is called directly because the page was given no wizard. The visibility
        // checks below depend on it having run.
        page->OnActivatePage(TRUE, TRUE);
        const auto* lead = qobject_cast<QLabel*>(page->GetDlgItem(IDC_DOWNLOAD_CABLE_TEXT));
        ASSERT_NE(lead, nullptr);
        // The text is filled in for both transports; only whether it is visible differs.
        EXPECT_EQ(lead->text().toStdString(), "Connect the lead.");
        EXPECT_EQ(qobject_cast<QLabel*>(page->GetDlgItem(IDC_DOWNLOAD_EXTRA1))->text().toStdString(), "Let it cool.");
        EXPECT_EQ(qobject_cast<QLabel*>(page->GetDlgItem(IDC_DOWNLOAD_EXTRA2))->text().toStdString(), "Press Next.");
        EXPECT_EQ(lead->isVisible(), transport == 0) << transport;
        // The bullet goes with its text, or a lone mark would be left on the page.
        EXPECT_EQ(page->GetDlgItem(IDC_DOWNLOAD_BULLET)->isVisible(), transport == 0) << transport;
    }
}

TEST_F(OperatorLoggerPages, TheBatteryPageHasItsTitleAndAButtonWideEnoughForItsCaption)
{
    auto wizard = Show([this](CWizard* w) { return new CWizardDisplayBatteryCharge(w, &comms, 14, 1, -1); },
                       IDD_WIZARD_BATTERY);
    CWizardDlgBase* page = wizard->page;
    EXPECT_EQ(page->GetPageTitle(), "Battery");
    auto* button = qobject_cast<QPushButton*>(page->GetDlgItem(IDC_BATTERY_RESET_SCREEN));
    ASSERT_NE(button, nullptr);
    // The size hint follows from the caption and the font in use, so the check holds whatever font
    // the test machine has.
    EXPECT_GE(button->width(), button->sizeHint().width());
    // Widening the button for a long caption must not push it beyond the page's right edge.
    EXPECT_LE(button->geometry().right(), page->width());
}

} // namespace
} // namespace operator_mode_logger_pages_test
