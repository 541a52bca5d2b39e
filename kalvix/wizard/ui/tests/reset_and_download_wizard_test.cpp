// The reset-and-download wizard: its page order by wizard kind and offers,
// the first page shown, the download page ending the wizard when nothing
// follows, and Cancel after a run was downloaded.
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/reset_and_download_wizard.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/wizard/ui/wizard_instructions_dlg.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>
#include <QApplication>

#include <map>
#include <string>
#include <vector>

using kalvix::wizard::test::CWizardFixture;

namespace reset_and_download_wizard_test {
namespace {

// A communications link with no device behind it: GetLogger answers null, both registrations
// answer -1 and the other calls have empty bodies. A wizard can therefore be built, shown and
// cancelled here without a port or a logger.
class CResetAndDownloadTestComms : public ICommsLink
{
public:
    ILoggerLink* GetLogger() override { return nullptr; }
    int RegisterEventHandler(EventHandler, int) override { return -1; }
    int RegisterPayloadHandler(PayloadHandler, int) override { return -1; }
    void UnregisterEventHandler(int) override {}
    void CreateLogger() override {}
    void ConfigurePort() override {}
    int ChooseTransport(int, int) override { return transport; }
    int transport = 2;
};

using SSequence = std::map<int, std::vector<int>>;

// The map serves lookup by page number alone. It sorts by key and so loses the order of the lists,
// and for a repeated page number its range constructor keeps one list only. The first page must
// therefore be read from the vector, not from the map.
SSequence AsMap(const std::vector<std::pair<int, std::vector<int>>>& lists)
{
    return SSequence(lists.begin(), lists.end());
}

} // namespace

// The document's wizard opens with its introduction and its instructions
// page; the multiple-logger choice comes first only on other kinds; the
// tail after programming and after the download follows the two offers.
TEST(ResetAndDownloadSequence, FirstPageAndTailsFollowKindAndOffers)
{
    struct Case {
        const char* name;
        SResetAndDownloadSequenceState state;
        int first;
        SSequence expected;  // the lists checked (others unchecked)
    };
    // Follow pages 9 and 18 down the rows. With both offers 9 can go to 19, then 20, then 12, and
    // 18 can go to 21, then 22, whose empty list ends the wizard. With one offer the other page
    // drops out of the chain. With none, 9 holds 12 twice, so either choice lands on the same
    // page, and 18 keeps 17 alone.
    const Case cases[] = {
        {"document, both offers",
         {15, true, 3, true, true},
         23,
         {{23, {1}}, {9, {12, 19}}, {19, {20}}, {20, {12}}, {12, {1, 10, 16}}, {10, {11}}, {11, {16}}, {16, {17}},
          {17, {18}}, {18, {17, 21}}, {21, {22}}, {22, {}}}},
        {"several loggers over Bluetooth, process file only",
         {16, true, 2, true, false},
         15,
         {{15, {24}}, {24, {1}}, {9, {12, 19}}, {19, {12}}, {12, {24, 10, 17}}, {10, {17}}, {18, {17, 21}}, {21, {}}}},
        {"several loggers by cable, corrections only",
         {16, true, 1, false, true},
         15,
         {{15, {1}}, {9, {12, 20}}, {20, {12}}, {12, {1, 11, 17}}, {11, {17}}, {18, {17, 22}}, {22, {}}}},
        {"nothing offered",
         {16, false, 0, false, false},
         1,
         {{1, {2}}, {3, {4, 5, 6, 13}}, {7, {8, 9}}, {13, {5, 14}}, {9, {12, 12}}, {12, {1, 17, 17}}, {18, {17}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lists = ResetAndDownloadSequence(c.state);
        // Calling front() on an empty vector is undefined, so the test stops here first. The front
        // entry is the page the wizard opens with.
        ASSERT_FALSE(lists.empty());
        EXPECT_EQ(lists.front().first, c.first);
        const SSequence all = AsMap(lists);
        for (const auto& [page, next] : c.expected) {
            const auto found = all.find(page);
            ASSERT_NE(found, all.end()) << "page " << page;
            EXPECT_EQ(found->second, next) << "page " << page;
        }
        const bool document = c.state.wizardKind == 15;
        // The first row has the multiple-logger option on and still must lack page 15, which shows
        // that the kind overrides the option. The last row lacks it because the option is off.
        EXPECT_EQ(all.count(23), document ? 1u : 0u);
        EXPECT_EQ(all.count(16), document ? 1u : 0u) << "the instructions are the document's";
        EXPECT_EQ(all.count(15), !document && c.state.multipleLoggersOption ? 1u : 0u)
            << "the document's wizard resets one logger";
    }
}

// The wizards take the addresses of both members. They are locals of the test bodies, so the link
// and the options outlive them.
class ResetAndDownloadWizardTest : public CWizardFixture
{
protected:
    CResetAndDownloadTestComms m_comms;
    CGlobalOptions m_options;
};

TEST_F(ResetAndDownloadWizardTest, TheDocumentsWizardShowsItsIntroductionFirst)
{
    // The option is on for both kinds, so the difference in first page and in the option flag
    // below comes from the kind alone.
    m_options.SetAllowMultipleLoggerResetInResetAndDownloadWizard(1);
    for (const int kind : {15, 16}) {
        SCOPED_TRACE(kind);
        CResetAndDownloadWizard wizard(nullptr, &m_comms, &m_options);
        // The kind is set before EnsureInitialised, so that the first page and the option flag
        // already follow it when the wizard is shown.
        wizard.m_iWizardKind = kind;
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        ASSERT_NE(wizard.GetShownPage(), nullptr);
        EXPECT_EQ(wizard.GetPageNumber(wizard.GetShownPage()), kind == 15 ? 23 : 15);
        EXPECT_EQ(wizard.m_bMultipleLoggersOption, kind == 15 ? 0 : 1);
        // GetPage counts from 0 while page numbers count from 1: index 22 is page 23, the
        // introduction, and index 15 is page 16, the instructions.
        ASSERT_NE(wizard.GetPage(22), nullptr);
        EXPECT_NE(dynamic_cast<CResetAndDownloadWizardIntroductionDlg*>(wizard.GetPage(22)), nullptr);
        EXPECT_NE(dynamic_cast<CWizardInstructionsDlg*>(wizard.GetPage(15)), nullptr);
    }
}

// The instructions page: four lines and the picture with its caption in
// every kind; the document's wizard also gives it its title, header and
// introduction.
TEST_F(ResetAndDownloadWizardTest, TheInstructionsPageHoldsItsLinesPictureAndTheDocumentsIntroduction)
{
    // All the texts are loaded for both kinds. An empty title, header or introduction below is
    // therefore the page's own decision and not a missing string.
    CScopedStringTable texts{{{1716, "Before the run"}, {1719, "Put the logger in the oven."},
                              {1720, "one"}, {1721, "two"}, {1722, "three"}, {1723, "four"},
                              {1724, "The logger in its barrier"}}};
    for (const int kind : {15, 16}) {
        SCOPED_TRACE(kind);
        CResetAndDownloadWizard wizard(nullptr, &m_comms, &m_options);
        wizard.m_iWizardKind = kind;
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        auto* page = dynamic_cast<CWizardInstructionsDlg*>(wizard.GetPage(15));
        ASSERT_NE(page, nullptr);
        // The wizard opens on another page, so the test initialises, sizes and lays out this one
        // itself. The caption rectangle is checked after that layout.
        page->EnsureInitialised();
        page->resize(500, 400);
        ASSERT_EQ(page->OnPrepareLayout(TRUE), 1);
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(page->GetDlgItemText(IDC_INSTRUCTIONS_FIRST_LINE + 2 * line + 1),
                      CString(std::vector<const char*>{"one", "two", "three", "four"}[static_cast<size_t>(line)]));
        EXPECT_EQ(page->m_nPictureId, 3077u);
        EXPECT_EQ(page->m_strPictureCaption, CString("The logger in its barrier"));
        EXPECT_TRUE(page->GetCaptionRect().isValid()) << "the caption is laid out after the lines";
        const bool document = kind == 15;
        EXPECT_EQ(page->GetPageTitle(), CString(document ? "Before the run" : ""));
        EXPECT_EQ(page->GetHeaderText(), CString(document ? "Before the run" : ""));
        EXPECT_EQ(page->GetDlgItemText(IDC_INSTRUCTIONS_INTRO), CString(document ? "Put the logger in the oven." : ""));
    }
}

// With neither the process file nor the corrections offered the download
// page ends the wizard with Finish.
TEST_F(ResetAndDownloadWizardTest, TheDownloadPageFinishesWhenNothingFollows)
{
    for (const bool offered : {false, true}) {
        SCOPED_TRACE(offered);
        // The option runs opposite to the offer: with process files switched off (0) the process
        // file page is offered, with them on (1) it is not. Corrections are off in both rounds, so
        // this option alone decides whether the download page gets Finish.
        m_options.SetUseProcessFile(offered ? 0 : 1);
        m_options.SetPromptForCorrectionFactorsWhenDownloading(0);
        CResetAndDownloadWizard wizard(nullptr, &m_comms, &m_options);
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        auto* download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard.GetPage(17));
        ASSERT_NE(download, nullptr);
        EXPECT_EQ(download->m_bFinishControl, offered ? 0 : 1);
        // The page must point at the wizard's own name list and index, not at copies, so that both
        // see the same current logger.
        EXPECT_EQ(download->m_pLoggerNames, &wizard.m_loggerNames);
        EXPECT_EQ(download->m_pCurrentLogger, &wizard.m_nCurrentLoggerIndex);
    }
}

// Cancel once a run was downloaded asks first; No keeps the wizard open.
TEST_F(ResetAndDownloadWizardTest, CancelAfterADownloadAsksFirst)
{
    struct Case {
        int runFileCreated;
        int answer;
        bool asked;
        bool cancelled;
    };
    // In the first row the answer is No and yet the wizard is cancelled, because without a run
    // file no question is put and the answer is not read.
    const Case cases[] = {{0, IDNO, false, true}, {1, IDNO, true, false}, {1, IDYES, true, true}};
    for (const Case& c : cases) {
        // The trace number tells the rows apart: 0, then 10 for a run answered No, then 11 for a
        // run answered Yes.
        SCOPED_TRACE(c.runFileCreated * 10 + (c.answer == IDYES));
        int asked = 0;
        kalvix::ui::CScopedMessageBoxHandler boxes([&](const kalvix::ui::SMessageBoxRequest&) {
            ++asked;
            return c.answer;
        });
        CResetAndDownloadWizard wizard(nullptr, &m_comms, &m_options);
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        // Setting the flag by hand stands for a finished download, which this link could not
        // deliver.
        wizard.m_bRunFileCreated = c.runFileCreated;
        wizard.OnCancelWizard();
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(wizard.GetEndCode() == IDCANCEL, c.cancelled);
    }
}

} // namespace reset_and_download_wizard_test
