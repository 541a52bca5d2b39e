// The first page of the uniformity survey wizard: measuring now drops a run
// file chosen before, using an existing one keeps it.
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"

#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/tests/fake_download_run_files.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>

#include <string>
#include <vector>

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
    wizard.SetSurveyRunFile(chosen);
    wizard.SetSurveySource(2);
    existing->setChecked(true);
    EXPECT_EQ(page->GetNextChoice(), 0);
    EXPECT_EQ(wizard.GetSurveyRunFile(), chosen);
    EXPECT_EQ(wizard.GetSurveySource(), 2);

    measure->setChecked(true);
    EXPECT_EQ(page->GetNextChoice(), 1);
    EXPECT_EQ(wizard.GetSurveyRunFile(), nullptr);
    EXPECT_EQ(wizard.GetSurveySource(), 0);

    EXPECT_EQ(page->OnHelp(), TRUE);
    ASSERT_EQ(services.helpTopics.size(), 1u);
    EXPECT_EQ(services.helpTopics[0], IDD_MEASURE_FURNACE_OR_USE_EXISTING);
}

TEST(MeasureFurnaceOrUseExistingRun, TheDownloadPassHasOnlyItsThreePages)
{
    kalvix::ui::test::App();
    CFakeAppServices services;
    CTempUniformitySurveyWizardDlg wizard(nullptr, nullptr, 1);
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    EXPECT_EQ(wizard.GetPageCount(), 3);
    EXPECT_EQ(dynamic_cast<CMeasureFurnaceOrUseExistingVekfileDlg*>(wizard.GetPage(0)), nullptr);
}

// The survey's programming page leaves the logger unprogrammed while the
// developer's wizard short-cut is on; its reading page only reads.
TEST(MeasureFurnaceOrUseExistingRun, OnlyTheProgrammingPageFollowsTheWizardShortCut)
{
    kalvix::ui::test::App();
    CGlobalOptions options;
    CUnitsFormatter units;
    CFakeAppServices services;
    services.options = &options;
    services.unitsFormatter = &units;
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    ASSERT_EQ(wizard.CreatePages(), 1);
    // The reading page comes first, the programming page second.
    std::vector<int> skips;
    for (int i = 0; i < wizard.GetPageCount(); ++i)
        if (const auto* page = dynamic_cast<CResetLoggerProgressDlg*>(wizard.GetPage(i)))
            skips.push_back(page->m_bDeveloperSkip);
    EXPECT_EQ(skips, (std::vector<int>{0, 1}));
}

// Both the survey and the download pass after a live survey read the
// logger into a run file their download page makes itself, so the run comes
// in as a tab of its own rather than over the open run, or nowhere with no
// run open; the wizard then counts the run as downloaded.
TEST(UniformitySurveyDownloadPage, TheDownloadPageMakesTheRunFileItFills)
{
    kalvix::ui::test::App();
    CFakeAppServices services;
    CFakeRunFiles files;
    SetDownloadRunFiles(&files);
    for (const int downloadMode : {0, 1}) {
        SCOPED_TRACE(downloadMode != 0 ? "download pass" : "survey");
        files.runs.clear();
        CTempUniformitySurveyWizardDlg wizard(nullptr, nullptr, downloadMode);
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        CDownloadLoggerProgressDlg* download = nullptr;
        for (int i = 0; i < wizard.GetPageCount() && download == nullptr; ++i)
            download = dynamic_cast<CDownloadLoggerProgressDlg*>(wizard.GetPage(i));
        ASSERT_NE(download, nullptr);
        download->EnsureInitialised();
        EXPECT_EQ(wizard.GetRunDownloaded(), 0);
        download->OnEnterPage(TRUE);
        EXPECT_EQ(files.runs.size(), 1u);
        EXPECT_EQ(wizard.GetRunDownloaded(), 1);
        // Back over the page makes nothing.
        download->OnEnterPage(FALSE);
        EXPECT_EQ(files.runs.size(), 1u);
    }
    SetDownloadRunFiles(nullptr);
}

} // namespace
} // namespace temp_uniformity_survey_wizard_test

namespace temp_uniformity_survey_wizard_test {
namespace {

// The logger offsets page hands the survey its choice per logger: none, or
// a checked file whose correction the survey then owns.
TEST(UniformitySurveyLoggerOffsets, ThePageHandsItsChoiceToTheSurvey)
{
    kalvix::ui::test::App();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CGlobalOptions options;
    CFakeAppServices services;
    services.options = &options;
    CScopedStringTable texts({{1344, "other logger"}, {2006, "expired %1"}, {1160, "choose a file"}});
    std::vector<std::string> messages;
    kalvix::ui::CScopedMessageBoxHandler boxes([&messages](const kalvix::ui::SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDNO;
    });
    CTempUniformitySurveyWizardDlg wizard(nullptr);
    auto* run = new CVekfile;
    run->SetLoggerName("0012345");
    run->SetStartDateTime(COleDateTime(45000.5));
    wizard.SetSurveyRunFile(run);
    EXPECT_EQ(wizard.GetSurveyRun(), nullptr) << "the survey measures now";
    wizard.SetSurveySource(2);
    EXPECT_EQ(wizard.GetSurveyRun(), run);

    CMeasurementCorrection correction;
    correction.m_nLoggerCorrection = 1;
    CMeasurementCorrectionProbes group;
    group.AddProbe(1);
    group.m_strLoggerName = "12345";
    group.AddSetPoint(CMeasurementCorrectionSetPoint(100, 98, 98));
    correction.AddCorrectionProbes(&group);
    const std::string path = folder.path().toStdString() + "/offsets.lcf";
    ASSERT_EQ(SaveLoggerCorrectionFactors(&correction, CString(path.c_str())), 1);

    CSelectLoggerMeasurementOffsetsDlg page(&wizard, &wizard);
    page.m_pSeveralLoggers = &wizard.m_bMultipleLoggers;
    page.m_pLoggerNames = &wizard.m_loggerSerials;
    page.EnsureInitialised();
    page.OnPrepareLayout(TRUE);
    EXPECT_TRUE(page.GetDlgItem(CSelectLoggerMeasurementOffsetsDlg::IDC_RUN_CORRECTION)->isHidden())
        << "the run carries no logger correction";
    // No offsets file used before: the page starts on the offsets kept for
    // the logger, which need no file.
    EXPECT_EQ(page.IsDlgButtonChecked(CSelectLoggerMeasurementOffsetsDlg::IDC_OTHER_SOURCE), 1);
    EXPECT_EQ(page.IsDlgButtonChecked(CSelectLoggerMeasurementOffsetsDlg::IDC_FILE), 0);
    EXPECT_EQ(wizard.GetLoggerOffsetsCount(), 0) << "nothing chosen yet";

    page.CheckDlgButton(CSelectLoggerMeasurementOffsetsDlg::IDC_FILE, 1);
    page.CheckDlgButton(CSelectLoggerMeasurementOffsetsDlg::IDC_OTHER_SOURCE, 0);
    EXPECT_FALSE(page.UpdateData(TRUE)) << "a file is asked for";
    EXPECT_EQ(messages, std::vector<std::string>{"choose a file"});
    page.m_strChosenFile = CString(path.c_str());
    messages.clear();
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_TRUE(messages.empty()) << "12345 is the run's logger 0012345";
    EXPECT_EQ(wizard.GetLoggerOffsetsChoice(0), 1);
    ASSERT_NE(wizard.GetLoggerOffsets(0), nullptr);
    EXPECT_EQ(wizard.GetLoggerOffsets(0)->GetCorrectionProbesCount(), 1);

    page.CheckDlgButton(CSelectLoggerMeasurementOffsetsDlg::IDC_FILE, 0);
    page.CheckDlgButton(CSelectLoggerMeasurementOffsetsDlg::IDC_NONE, 1);
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(wizard.GetLoggerOffsetsChoice(0), 0);
    EXPECT_EQ(wizard.GetLoggerOffsets(0), nullptr) << "none drops the file's correction";
    EXPECT_EQ(wizard.GetLoggerOffsetsChoice(3), 0);
}

}  // namespace
}  // namespace temp_uniformity_survey_wizard_test
