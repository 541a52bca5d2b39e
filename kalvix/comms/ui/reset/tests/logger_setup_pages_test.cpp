// The pages that prepare a logger before its channels are chosen: the
// logging-mode choice and the channel count of a MemvekXL logger's
// transducer interface or interface boards, over a logger object.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/ui/tests/logger_page_fixture.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/logger_setup_pages.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/comms/ui/method_list.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>

#include <filesystem>
#include <memory>

#include <unistd.h>

namespace logger_setup_pages_test {
namespace {

// Drives the pages that prepare a logger, without a wizard around them. A test gives the manager a
// logger with a known profile, builds a page on the manager's link, shows it with
// OnActivatePage(TRUE, TRUE), clicks, and leaves with FALSE as the first argument. Showing
// preselects from the profile, the options or a variable the page points to, and leaving writes
// the choice back, so expectations on stored values follow the leave. The logger and the options
// outlive a single table row, so the loops set up whatever a row depends on before building its
// page.
class LoggerSetupPages : public CLoggerPageTest
{
protected:
    // Each string id gets a short text of its own, so an expectation on a header or note tells
    // which id the page loaded: "bluetooth title" comes from 1964 here and from no other entry.
    LoggerSetupPages()
        : CLoggerPageTest({{308, "lead title"},
                           {1964, "bluetooth title"},
                           {1488, "next logger"},
                           {1965, "next bluetooth logger"},
                           {1962, "keep it in range"}})
    {
    }

    // A logger of the type whose profile holds `probes` labelled probes.
    CLogger* Logger(int type, int probes)
    {
        CLogger* logger = NewLogger(type);
        CProbeProfile profile;
        for (int i = 0; i < probes; ++i) {
            CProbe probe;
            // Labels count from 1, so the probe at index 9 is labelled "10". Later checks use this
            // to tell a probe that was kept from one the page added.
            probe.SetLabel(CString(std::to_string(i + 1).c_str()));
            profile.AddProbe(probe);
        }
        // The profile goes in before a page is built, because the pages preselect from its probe
        // count when they are shown.
        logger->GetResetParameters()->SetProbeProfile(profile);
        return logger;
    }
    // Looks the profile up anew on each call, so a check after leaving a page reads what the
    // logger holds then. It needs a logger to exist already.
    const CProbeProfile& Probes() const { return *manager->GetLogger()->GetResetParameters()->GetProbeProfile(); }
    template <class Page>
    static void Click(Page& page, int id)
    {
        // click() emits clicked and unchecks the other buttons of the group, as a user's click
        // does, while setChecked() would emit toggled alone. It has no effect on a disabled
        // button.
        page.template GetDlgItemAs<QRadioButton>(id)->click();
    }
    template <class Page>
    static bool Checked(const Page& page, int id)
    {
        return page.template GetDlgItemAs<QRadioButton>(id)->isChecked();
    }
};

TEST_F(LoggerSetupPages, ConnectPageFollowsTheLinkAndTheLoggersOfTheRun)
{
    struct Case {
        const char* name;
        int transport;
        // The template matters apart from the transport: over Bluetooth the lead text is hidden on
        // the cable's template but stays on the Bluetooth one.
        UINT templateId;
        bool multiple;
        const char* header;
        bool leadShown;
        const char* note;
    };
    const Case cases[] = {
        {"a cable", 0, IDD_CONNECT_LEAD, false, "lead title", true, "Press Next when the logger is connected."},
        {"Bluetooth", 1, IDD_CONNECT_LEAD, false, "bluetooth title", false, "keep it in range"},
        {"Bluetooth on its own template", 1, IDD_CONNECT_BLUETOOTH_LEAD, false, "bluetooth title", true,
         "keep it in range"},
        {"the second logger of a run", 0, IDD_CONNECT_LEAD, true, "next logger", true,
         "Press Next when the logger is connected."},
        {"the second Bluetooth logger of a run", 1, IDD_CONNECT_LEAD, true, "next bluetooth logger", false,
         "keep it in range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same logger in every row, so a different result comes from the transport, the
        // template or the run.
        Logger(8, 8);
        manager->SetTransportType(c.transport);
        // The page works through pointers to this flag and to the names, so both are declared
        // before it and are destroyed after it.
        int multiple = c.multiple ? 1 : 0;
        // One name already in the list makes the logger being connected the second of the run,
        // hence the heading "2" below. Without the flag the heading stays empty although the name
        // is there.
        std::vector<CString> names{CString("first")};
        CProfileWizardConnectCommunicationsLead page(nullptr, -1, -1, 1, c.templateId, manager->GetCommsLink());
        page.m_pMultipleLoggers = &multiple;
        page.m_pLoggerNames = &names;
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page.GetHeaderText(), CString(c.header));
        EXPECT_EQ(page.m_strSecondHeading, c.multiple ? CString("2") : CString());
        // isHidden() reports the widget's own state, so it also holds when the page's window is
        // not on screen, where isVisible() would be false for every child.
        EXPECT_EQ(!page.GetDlgItem(IDC_CONNECT_LEAD_TEXT)->isHidden(), c.leadShown);
        EXPECT_FALSE(page.GetDlgItem(IDC_CONNECT_EXTRA_TEXT)->isHidden());
        EXPECT_EQ(page.GetDlgItemAs<QLabel>(IDC_CONNECT_NOTE)->text().toStdString(), c.note);
    }
}

TEST_F(LoggerSetupPages, InterfaceBoardsSplitTheProbesAndStoreTheirSum)
{
    struct Case {
        int probes;
        int firstBoard;
        int secondBoard;
    };
    const int firstIds[] = {IDC_FIRST_BOARD_4, IDC_FIRST_BOARD_6, IDC_FIRST_BOARD_8};
    const int secondIds[] = {IDC_SECOND_BOARD_4, IDC_SECOND_BOARD_6, IDC_SECOND_BOARD_8};
    // The larger board comes first: 10 splits into 6 and 4, 14 into 8 and 6. No two boards add up
    // to 5, so that row falls back to 4 and 4.
    const Case cases[] = {{8, 4, 4}, {10, 6, 4}, {12, 6, 6}, {14, 8, 6}, {16, 8, 8}, {5, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probes);
        Logger(22, c.probes);
        CProfileWizardSelectDIB page(nullptr, 166, manager->GetCommsLink());
        page.OnActivatePage(TRUE, TRUE);
        for (int i = 0; i < 3; ++i) {
            // Index i stands for a board of 4 + 2 * i channels, so 0, 1 and 2 mean 4, 6 and 8.
            // Checking all three buttons also shows that the other two are off.
            EXPECT_EQ(Checked(page, firstIds[i]), c.firstBoard == 4 + 2 * i);
            EXPECT_EQ(Checked(page, secondIds[i]), c.secondBoard == 4 + 2 * i);
        }
    }

    // Ten probes preselect 6 and 4, so both clicks below change something and the sum of 16 has to
    // come from them.
    Logger(22, 10);
    CProfileWizardSelectDIB page(nullptr, 166, manager->GetCommsLink());
    page.OnActivatePage(TRUE, TRUE);
    Click(page, IDC_FIRST_BOARD_8);
    Click(page, IDC_SECOND_BOARD_8);
    page.OnActivatePage(FALSE, TRUE);
    // Stops here on a wrong count, since the probes at 9 and 15 are read next.
    ASSERT_EQ(Probes().GetProbeCount(), 16);
    // The probes there were stay; the new ones are enabled interface channels.
    EXPECT_EQ(Probes().GetProbe(9)->GetLabel(), CString("10"));
    // Index 15 is the last of the six probes added to the ten there were, at 10 to 15.
    EXPECT_EQ(Probes().GetProbe(15)->GetProbeType(), 18);
    EXPECT_TRUE(Probes().GetProbe(15)->IsIntervalMaskBitSet(0));
    // Leaving also records the sum and the use of boards in the options, the two values from which
    // the transducer interface page preselects.
    EXPECT_EQ(options.GetResetNumberOfProbes(), 16);
    EXPECT_EQ(options.GetResetDibUsed(), 1);
}

TEST_F(LoggerSetupPages, TransducerInterfacePreselectsTheCountAndCutsTheProfile)
{
    struct Case {
        const char* name;
        int probes;
        // 0 means that no count is remembered, and the profile's own count decides.
        int rememberedProbes;
        int boardsUsed;
        int checked;
        // Showing the page can already change the profile: two probes with a remembered count of 4
        // become four before anything is clicked. The other rows keep their count.
        int probesAfterShow;
    };
    const Case cases[] = {
        {"eight probes", 8, 0, 0, IDC_TRANSDUCER_8, 8},
        {"eight probes on boards", 8, 0, 1, IDC_TRANSDUCER_BOARDS, 8},
        {"six probes", 6, 0, 0, IDC_TRANSDUCER_6, 6},
        {"the remembered count extends a short profile", 2, 4, 0, IDC_TRANSDUCER_4, 4},
        {"a count no interface has", 12, 0, 0, IDC_TRANSDUCER_BOARDS, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logger(22, c.probes);
        options.SetResetNumberOfProbes(c.rememberedProbes);
        // Eight probes fit both the plain interface and the boards, and this flag decides between
        // them. Twelve probes lead to the boards even with the flag at 0.
        options.SetResetDibUsed(c.boardsUsed);
        CProfileWizardSelectTransducerInterface page(nullptr, 166, manager->GetCommsLink());
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_TRUE(Checked(page, c.checked));
        EXPECT_EQ(page.GetNextChoice(), c.checked == IDC_TRANSDUCER_BOARDS ? 1 : 0);
        EXPECT_EQ(Probes().GetProbeCount(), c.probesAfterShow);
        // Going on to the boards leaves the profile to the boards' page.
        if (c.checked == IDC_TRANSDUCER_BOARDS) {
            page.OnActivatePage(FALSE, TRUE);
            EXPECT_EQ(Probes().GetProbeCount(), c.probesAfterShow);
            // The rows that get here remember 0, so a page that stored its 8 or 12 on leaving
            // would be noticed.
            EXPECT_EQ(options.GetResetNumberOfProbes(), c.rememberedProbes);
        }
    }

    // Starts like the "eight probes on boards" row, with the boards checked. The click on 4 then
    // has to change the count, the remembered number and the boards flag together.
    Logger(22, 8);
    options.SetResetNumberOfProbes(0);
    options.SetResetDibUsed(1);
    CProfileWizardSelectTransducerInterface page(nullptr, 166, manager->GetCommsLink());
    page.OnActivatePage(TRUE, TRUE);
    Click(page, IDC_TRANSDUCER_4);
    page.OnActivatePage(FALSE, TRUE);
    ASSERT_EQ(Probes().GetProbeCount(), 4);
    // Cutting from eight to four drops probes from the end, so index 3 still carries its label
    // "4".
    EXPECT_EQ(Probes().GetProbe(3)->GetLabel(), CString("4"));
    EXPECT_EQ(options.GetResetNumberOfProbes(), 4);
    EXPECT_EQ(options.GetResetDibUsed(), 0);
}

TEST_F(LoggerSetupPages, LoggingModeSetsTheFirstTriggerOption)
{
    struct Case {
        int type;
        int optionA;
        const char* runs;
        int next;
    };
    // Type 24 comes with the option on and off, which shows that the next choice of 1 depends on
    // the type and not on the option.
    const Case cases[] = {{24, 1, "3", 1}, {24, 0, "3", 1}, {18, 0, "10", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Logger(c.type, 8);
        // The page writes through a pointer and the case is const, so it gets a copy. The copy is
        // declared before the page in order to outlive it.
        int optionA = c.optionA;
        CProfileWizardSelectLoggingMode page(nullptr, -1, manager->GetCommsLink());
        page.m_pTriggerOptionA = &optionA;
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(Checked(page, IDC_LOGGING_MODE_OPTION_ON), c.optionA != 0);
        EXPECT_EQ(Checked(page, IDC_LOGGING_MODE_OPTION_OFF), c.optionA == 0);
        EXPECT_TRUE(page.GetDlgItemAs<QLabel>(IDC_LOGGING_MODE_COUNT_TEXT)->text().contains(QLatin1String(c.runs)));
        EXPECT_EQ(page.GetNextChoice(), c.next);
        // Clicks the button that is not preselected, so leaving has to turn 1 into 0 or 0 into 1.
        // An untouched variable would fail.
        Click(page, c.optionA ? IDC_LOGGING_MODE_OPTION_OFF : IDC_LOGGING_MODE_OPTION_ON);
        page.OnActivatePage(FALSE, TRUE);
        EXPECT_EQ(optionA, c.optionA ? 0 : 1);
    }
}

} // namespace
TEST_F(LoggerSetupPages, AStoredMethodIsRequiredWhenChosenAndProgrammedWhenLeft)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kalvix-page-methods-" + std::to_string(::getpid()));
    // A run that stopped at an ASSERT leaves its folder behind, and an old method file in it would
    // upset the count of one below.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    CScopedStringTable methodTexts({{550, ".mth"}, {557, "choose a method"}});
    CResetParameters stored;
    // The file holds 9 and the logger 1, so this one value tells whose parameters are in force.
    stored.SetManualReset(9);
    ASSERT_EQ(SaveResetParameters(&stored, (folder / "Oven A.mth").string().c_str()), 1);
    // Set before the page is initialised, so that its list is filled from this folder.
    options.SetResetMethodDir(folder.string().c_str());
    CLogger* logger = Logger(21, 4);
    logger->GetResetParameters()->SetManualReset(1);

    CProfileWizardSelectStoredResetMethod page(nullptr, manager->GetCommsLink());
    page.EnsureInitialised();
    CMethodList* list = page.GetMethodList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 1);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(Checked(page, IDC_METHOD_CURRENT_PARAMETERS));
    EXPECT_EQ(page.GetNextChoice(), 0);
    // Keeping the current parameters needs no further choice: the page is complete, and leaving it
    // does not touch the logger's 1.
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
    page.OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(logger->GetResetParameters()->GetManualReset(), 1u);

    Click(page, IDC_METHOD_STORED);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(page.GetNextChoice(), 1);
    // A stored method is chosen but no row is selected yet, so the page is refused with one
    // message. The earlier check of completeness added none to the list.
    EXPECT_EQ(page.IsPageComplete(TRUE), 0);
    EXPECT_EQ(shown, std::vector<std::string>{"choose a method"});
    list->setCurrentRow(0);
    EXPECT_EQ(page.IsPageComplete(TRUE), 1);
    // Leaving loads the selected file into the logger, which turns ManualReset from 1 into 9.
    page.OnActivatePage(FALSE, FALSE);
    EXPECT_EQ(logger->GetResetParameters()->GetManualReset(), 9u);
    std::filesystem::remove_all(folder);
}

} // namespace logger_setup_pages_test
