// The survey's logger offsets page: the run's own correction offered when
// the run carries one, and the checks of a chosen file against the logger
// and its expiry.
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/select_logger_measurement_offsets_page.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace select_logger_measurement_offsets_page_test {
namespace {

// Runs the logger offsets page inside a one-page wizard and checks which radio it starts on, which
// correction files it accepts and what it reports to the survey. Each test builds its wizard on
// the fixture's host and brings it up with Show. Where the starting choice matters,
// EnsureInitialised and OnPrepareLayout(TRUE) follow, and UpdateData(TRUE) then plays the Next
// button. The host records each reported source as a pair, while the options outlive a wizard and
// so carry the remembered file from one survey to the next.
class SurveyHost : public ISurveyCorrectionHost
{
public:
    const CVekfile* GetSurveyRun() const override { return run; }
    bool GetCheckFlag() const override { return check; }
    void SetCheckFlag(bool flag) override { check = flag; }
    bool GetResetLogger() const override { return true; }
    void SetCorrectionSource(int kind, int logger) override { sources.emplace_back(kind, logger); }
    // The correction is handed over for good, so the host must delete it; the tests look only at
    // the recorded source.
    void SetCorrection(CMeasurementCorrection* correction, int) override { delete correction; }
    const CVekfile* run = nullptr;
    bool check = true;
    std::vector<std::pair<int, int>> sources;
};

class OffsetsPageWizard : public CWizard
{
public:
    explicit OffsetsPageWizard(SurveyHost* host) : CWizard(309, nullptr, 2, -1), m_host(host) {}
    int CreatePages() override
    {
        page = new CSelectLoggerMeasurementOffsetsDlg(this, m_host);
        // The two pointers are copied when the page is made, so a test must set several and names
        // before it calls Show.
        page->m_pSeveralLoggers = several;
        page->m_pLoggerNames = names;
        AddPage(page, CSelectLoggerMeasurementOffsetsDlg::IDD);
        return 1;
    }
    int DefineSequence() override
    {
        SetNextPage(1, -1);
        return 1;
    }
    // Null until CreatePages has run, which is why Show checks it before a test uses it.
    CSelectLoggerMeasurementOffsetsDlg* page = nullptr;
    // The survey's several-loggers flag and logger list, as it hands them on.
    int* several = nullptr;
    std::vector<CString>* names = nullptr;

private:
    SurveyHost* m_host;
};

class LoggerOffsetsPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is built, so this comes ahead of
        // everything else.
        kalvix::ui::test::App();
        ASSERT_TRUE(folder.isValid());
        // The page reads and stores the remembered offsets file through these services, so it
        // works on the same options the tests inspect.
        services.options = &options;
        // The leading zeros are deliberate: a file made for logger 12345 has to match this run.
        run.SetLoggerName("0012345");
        run.SetStartDateTime(COleDateTime(45000.5));
        host.run = &run;
    }
    // Returns void because a fatal gtest assertion needs that. A failure here ends Show alone, not
    // the test that called it.
    static void Show(OffsetsPageWizard& wizard)
    {
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        ASSERT_NE(wizard.page, nullptr);
    }
    // Writes a correction file with one probe and one set point and returns its path. The name is
    // fixed, so a second call within a test replaces the earlier file. The check on saving is an
    // EXPECT because a function that returns a value cannot use ASSERT.
    std::string Save(const char* logger, double expiry)
    {
        CMeasurementCorrection correction;
        correction.m_nLoggerCorrection = 1;
        CMeasurementCorrectionProbes group;
        group.AddProbe(1);
        group.AddSetPoint(CMeasurementCorrectionSetPoint(100, 99, 99));
        group.m_strLoggerName = logger;
        group.m_expiryDate = COleDateTime(expiry);
        correction.AddCorrectionProbes(&group);
        const std::string path = folder.path().toStdString() + "/offsets.lcf";
        EXPECT_EQ(SaveLoggerCorrectionFactors(&correction, CString(path.c_str())), 1);
        return path;
    }

    CScopedStringTable texts{{{1344, "other logger"}, {2006, "expired %1"}, {134, "Logger #%s"}}};
    QTemporaryDir folder;
    CGlobalOptions options;
    CFakeAppServices services;
    CVekfile run{0};
    SurveyHost host;
    std::vector<std::string> messages;
    // Declared after messages, which it fills: members are destroyed in reverse order, so the
    // handler goes before the vector does.
    kalvix::ui::CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& request) {
        const std::string text = request.text != nullptr ? request.text : "";
        // Keeps the first word only: "other logger" becomes "other", and "expired %1" becomes
        // "expired" whatever replaces the %1. Without a space, find returns npos and the whole
        // text is kept.
        messages.push_back(text.substr(0, text.find(' ')));
        // No turns the file down, so a case that raises a question also expects the file to be
        // refused.
        return IDNO;
    }};
};

}  // namespace

TEST_F(LoggerOffsetsPage, TheRunsOwnCorrectionIsOfferedOnlyWhenItHasOne)
{
    // The order matters: both passes share the fixture's run, and once it has been given a
    // correction it keeps it, so the pass without one goes first.
    for (const bool carries : {false, true}) {
        SCOPED_TRACE(carries);
        if (carries) {
            auto* own = new CMeasurementCorrection;
            own->m_nLoggerCorrection = 1;
            CMeasurementCorrectionProbes group;
            group.AddProbe(1);
            own->AddCorrectionProbes(&group);
            run.SetLoggerMeasurementCorrection(own, false);
        }
        OffsetsPageWizard wizard(&host);
        Show(wizard);
        CSelectLoggerMeasurementOffsetsDlg* page = wizard.page;
        page->EnsureInitialised();
        page->OnPrepareLayout(TRUE);
        EXPECT_EQ(page->GetDlgItem(CSelectLoggerMeasurementOffsetsDlg::IDC_RUN_CORRECTION)->isHidden(), !carries);
        EXPECT_EQ(page->IsDlgButtonChecked(CSelectLoggerMeasurementOffsetsDlg::IDC_RUN_CORRECTION) == 1, carries);
        EXPECT_EQ(page->IsDlgButtonChecked(CSelectLoggerMeasurementOffsetsDlg::IDC_OTHER_SOURCE) == 1, !carries);
        EXPECT_EQ(page->IsDlgButtonChecked(CSelectLoggerMeasurementOffsetsDlg::IDC_FILE), 0);
        // Browse goes with the file choice, and neither pass starts on that.
        EXPECT_FALSE(page->GetDlgItem(CSelectLoggerMeasurementOffsetsDlg::IDC_BROWSE)->isEnabled());
    }
}

TEST_F(LoggerOffsetsPage, AFileIsCheckedAgainstTheLoggerAndItsExpiry)
{
    struct Case {
        const char* name;
        const char* logger;
        double expiry;
        bool accepted;
        std::vector<std::string> questions;
    };
    // The run belongs to logger 0012345 and starts at 45000.5. An empty logger name raises no
    // question about the logger and leaves the expiry to decide: 45000.5, the very start of the
    // run, is already expired, while 45001.0 is not. An expiry of 0.0 raises no expiry question.
    const Case cases[] = {
        {"leading zeros do not count", "12345", 0.0, true, {}},
        {"another logger", "777", 0.0, false, {"other"}},
        {"no logger name, expired", "", 45000.5, false, {"expired"}},
        {"no logger name, still valid", "", 45001.0, true, {}},
    };
    OffsetsPageWizard wizard(&host);
    Show(wizard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Save(c.logger, c.expiry);
        messages.clear();
        EXPECT_EQ(wizard.page->CheckCorrectionFile(CString(path.c_str())), c.accepted);
        EXPECT_EQ(messages, c.questions);
    }
}

// The logger offsets file chosen for one survey is offered to the next,
// on its radio, while it is still there; a file gone since is not.
TEST_F(LoggerOffsetsPage, TheLastOffsetsFileIsOfferedToTheNextSurvey)
{
    using Page = CSelectLoggerMeasurementOffsetsDlg;
    const std::string path = Save("12345", 0.0);
    {
        // This wizard is gone at the end of the block, so only what reached the options can carry
        // the file over to the next one.
        OffsetsPageWizard first(&host);
        Show(first);
        first.page->EnsureInitialised();
        first.page->OnPrepareLayout(TRUE);
        EXPECT_TRUE(first.page->GetDlgItemText(Page::IDC_FILE_NAME).IsEmpty()) << "nothing used before";
        // click() emits the clicked signal as a user's press does; setChecked() would not.
        static_cast<QRadioButton*>(first.page->GetDlgItem(Page::IDC_FILE))->click();
        // Takes the place of browsing: the path goes straight into the member, and
        // UpdateData(TRUE) then accepts it and remembers it in the options.
        first.page->m_strChosenFile = path.c_str();
        ASSERT_TRUE(first.page->UpdateData(TRUE));
    }
    EXPECT_EQ(std::string(options.GetLastLoggerOffsetsFile().GetString()), path);
    {
        OffsetsPageWizard next(&host);
        Show(next);
        next.page->EnsureInitialised();
        next.page->OnPrepareLayout(TRUE);
        EXPECT_EQ(next.page->IsDlgButtonChecked(Page::IDC_FILE), 1);
        EXPECT_EQ(std::string(next.page->GetDlgItemText(Page::IDC_FILE_NAME).GetString()), path);
        ASSERT_TRUE(next.page->UpdateData(TRUE)) << "Next takes it without a browse";
    }
    // Only the file goes; the options still hold its path, so the page itself has to find out that
    // it no longer exists.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
    OffsetsPageWizard gone(&host);
    Show(gone);
    gone.page->EnsureInitialised();
    gone.page->OnPrepareLayout(TRUE);
    EXPECT_TRUE(gone.page->GetDlgItemText(Page::IDC_FILE_NAME).IsEmpty()) << "a file gone since";
    EXPECT_EQ(gone.page->IsDlgButtonChecked(Page::IDC_FILE), 0) << "a file gone since";
}

// A survey with no offsets file remembered starts on the choice that needs
// no file (the offsets kept for the logger), so Next goes on without a
// browse; a remembered file that is still there starts on the file.
TEST_F(LoggerOffsetsPage, TheFirstChoiceNeedsNoFileUnlessOneIsRemembered)
{
    using Page = CSelectLoggerMeasurementOffsetsDlg;
    const std::string path = Save("12345", 0.0);
    struct Case {
        const char* name;
        std::string remembered;
        int checked;
        int source;
    };
    // The last column is the kind reported to the host: 2 for the other source, 1 for a file. No
    // offsets at all is reported as 0.
    const Case cases[] = {
        {"nothing remembered", "", Page::IDC_OTHER_SOURCE, 2},
        {"a file gone since", path + ".gone", Page::IDC_OTHER_SOURCE, 2},
        {"a file still there", path, Page::IDC_FILE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.SetLastLoggerOffsetsFile(c.remembered.c_str());
        // The host is shared by all cases, and the comparison below is with the whole list, so an
        // entry left from the case before would fail it.
        host.sources.clear();
        messages.clear();
        OffsetsPageWizard wizard(&host);
        Show(wizard);
        wizard.page->EnsureInitialised();
        wizard.page->OnPrepareLayout(TRUE);
        // The run's own radio is left out because this run carries no correction and the page
        // hides that choice.
        for (int id : {Page::IDC_OTHER_SOURCE, Page::IDC_FILE, Page::IDC_NONE})
            EXPECT_EQ(wizard.page->IsDlgButtonChecked(id), id == c.checked ? 1 : 0) << id;
        EXPECT_EQ(wizard.page->GetDlgItem(Page::IDC_BROWSE)->isEnabled(), c.checked == Page::IDC_FILE);
        ASSERT_TRUE(wizard.page->UpdateData(TRUE)) << "Next goes on";
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(host.sources, (std::vector<std::pair<int, int>>{{c.source, 0}}));
    }
}

// A run surveyed before without logger offsets (it carries none) surveyed
// again: the page starts on "No logger offsets", whatever offsets file the
// last survey used, and Next keeps that choice.
TEST_F(LoggerOffsetsPage, ASurveyMadeAgainKeepsNoLoggerOffsets)
{
    using Page = CSelectLoggerMeasurementOffsetsDlg;
    // A file that exists is remembered on purpose: by itself it would start the page on the file
    // choice, so the test shows that the run's earlier survey takes precedence.
    options.SetLastLoggerOffsetsFile(Save("12345", 0.0).c_str());
    run.SetFurnaceSurveyRun(true, false);
    OffsetsPageWizard wizard(&host);
    Show(wizard);
    wizard.page->EnsureInitialised();
    wizard.page->OnPrepareLayout(TRUE);
    for (int id : {Page::IDC_OTHER_SOURCE, Page::IDC_FILE, Page::IDC_NONE})
        EXPECT_EQ(wizard.page->IsDlgButtonChecked(id), id == Page::IDC_NONE ? 1 : 0) << id;
    ASSERT_TRUE(wizard.page->UpdateData(TRUE));
    EXPECT_EQ(host.sources, (std::vector<std::pair<int, int>>{{0, 0}}));
}

// A survey of several loggers without a run file: the page's header names
// the logger whose offsets are chosen, with its number on its colour, as the
// survey's other logger pages do.
TEST_F(LoggerOffsetsPage, ASurveyOfSeveralLoggersNamesTheLoggerInTheHeader)
{
    CScopedProgramOptions programOptions{&options};
    CScopedStringTable heading{{{1497, "Offsets of %s"}}};
    ASSERT_NE(options.GetLoggerColors(), nullptr);
    host.run = nullptr;
    // Counted from 0: 1 picks the second name, VT-2, which the heading shows as "2" in the colour
    // at index 1. The wizard gets only the addresses of this and the list, so both are declared
    // before it and outlive it.
    int several = 1;
    std::vector<CString> names{"VT-1", "VT-2"};
    OffsetsPageWizard wizard(&host);
    wizard.several = &several;
    wizard.names = &names;
    Show(wizard);
    EXPECT_EQ(std::string(wizard.page->GetHeaderText().GetString()), "Offsets of VT-2");
    EXPECT_EQ(wizard.page->m_nHeadingMode, 1);
    EXPECT_EQ(std::string(wizard.page->m_strSecondHeading.GetString()), "2");
    EXPECT_EQ(wizard.page->m_clrSecondHeading, options.GetLoggerColors()->GetLoggerColour(1));
}

}  // namespace select_logger_measurement_offsets_page_test
