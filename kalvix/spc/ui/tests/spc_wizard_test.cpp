// The SPC wizard: its pages by mode, the sample run, what it writes into the
// trend analysis, and the limits it proposes.
#include "kalvix/analysis/analysis.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/ui/spc_wizard.h"
#include "kalvix/spc/ui/spc_wizard_pages.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace spc_wizard_test {

namespace fs = std::filesystem;

TEST(SpcWizard, PagesFollowTheMode)
{
    const std::vector<UINT> create = {IDD_SPC_RUN_PAGE, IDD_SPC_ANALYSIS_PAGE, IDD_SPC_LIMITS_PAGE};
    EXPECT_EQ(CSPCWizard::PagesOfMode(0), create);
    EXPECT_EQ(CSPCWizard::PagesOfMode(1), std::vector<UINT>{IDD_SPC_RUN_PAGE});
    EXPECT_EQ(CSPCWizard::PagesOfMode(2), (std::vector<UINT>{IDD_SPC_ANALYSIS_PAGE, IDD_SPC_LIMITS_PAGE}));
    EXPECT_EQ(CSPCWizard::PagesOfMode(9), std::vector<UINT>{IDD_SPC_RUN_PAGE});
    EXPECT_TRUE(CSPCWizard::PagesOfMode(10).empty());
}

TEST(SpcWizard, LimitsAreProposedFromTheValues)
{
    double limits[5] = {};
    ASSERT_TRUE(CSPCWizSelectLimits::ProposeLimits(33439, {200, 210, 220, DBL_MAX}, limits));
    EXPECT_DOUBLE_EQ(limits[2], 210);
    EXPECT_DOUBLE_EQ(limits[1], 220);
    EXPECT_DOUBLE_EQ(limits[3], 200);
    EXPECT_DOUBLE_EQ(limits[0], 230);
    EXPECT_DOUBLE_EQ(limits[4], 190);
    EXPECT_FALSE(CSPCWizSelectLimits::ProposeLimits(33439, {DBL_MAX}, limits));
    // A fixed proposal needs no values.
    ASSERT_TRUE(CSPCWizSelectLimits::ProposeLimits(24105, {}, limits));
    EXPECT_DOUBLE_EQ(limits[0], 50);
}

TEST(SpcWizard, TheEarliestRunIsTheSampleAndFinishingFillsTheTrend)
{
    const fs::path dir = fs::temp_directory_path() / ("kalvix-spc-wizard-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> paths;
    for (int day : {3, 1}) {
        auto run = MakeSampleRun(2, 20, [day](int probe, int) { return 200.0 + day + probe; }, true);
        run->SetStartDateTime(COleDateTime(2026, 3, day, 10, 0, 0));
        paths.push_back((dir / ("r" + std::to_string(day) + ".vek")).string());
        ASSERT_TRUE(WriteSampleRun(run.get(), paths.back().c_str()));
    }
    kalvix::ui::test::App();
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 0, nullptr);
    for (int i = 0; i < 2; ++i) {
        SFileObject run;
        run.m_strPath = paths[static_cast<size_t>(i)].c_str();
        run.m_date = COleDateTime(2026, 3, i == 0 ? 3 : 1, 10, 0, 0);
        wizard.AddRun(run);
    }
    ASSERT_TRUE(wizard.LoadSampleRun());
    EXPECT_EQ(trend.GetTemplateRunPath(), CString(paths[1].c_str()));
    wizard.m_nSelectionId = 33440;
    const double limits[5] = {230, 220, 210, 200, 190};
    std::copy(std::begin(limits), std::end(limits), wizard.m_limits);
    wizard.m_bLimitsChosen = 1;
    wizard.ApplyToTrendAnalysis();
    ASSERT_EQ(trend.GetParametersCount(), 1);
    const CTrendAnalysisParameters* item = trend.GetParameters(0);
    ASSERT_NE(item->GetAnalysis(), nullptr);
    EXPECT_EQ(item->GetAnalysis()->GetType(), 2);
    EXPECT_EQ(item->GetResultItem(), 2);
    double lower = 0, upper = 0;
    item->GetLimits(lower, upper, 0);
    EXPECT_EQ(lower, 190);
    EXPECT_EQ(upper, 230);
    EXPECT_EQ(item->GetLimit(0, 0), 200);
    EXPECT_EQ(item->GetTarget(0), 210);
    EXPECT_EQ(trend.GetFileCount(), 2);
    EXPECT_TRUE(trend.Compute(0));
    EXPECT_EQ(trend.GetRunCount(), 2);
    fs::remove_all(dir);
}

} // namespace spc_wizard_test

namespace spc_wizard_test {

TEST(SpcWizard, TheRunPageListsTheRunsItFinds)
{
    kalvix::ui::test::App();
    const fs::path dir = fs::temp_directory_path() / ("kalvix-spc-runpage-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"a.vek", "b.vek", "TEMPFILE.VEK"})
        std::ofstream(dir / name) << "x";
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 1, nullptr);
    wizard.GetSearch().m_strFolder = dir.string().c_str();
    CSPCWizFileSelectionDlg page(&wizard);
    EXPECT_EQ(page.Search(), 2);
    EXPECT_EQ(wizard.GetRunCount(), 2);
    fs::remove_all(dir);
}

} // namespace spc_wizard_test

#include "kalvix/options/global_options.h"

#include <QLineEdit>

namespace spc_wizard_test {

TEST(SpcWizard, RememberedLimitsComeBackForTheirResult)
{
    kalvix::ui::test::App();
    const fs::path ini = fs::temp_directory_path() / ("kalvix-spc-limits-" + std::to_string(getpid()) + ".ini");
    CGlobalOptions options;
    options.SetIniFile(ini.string().c_str());
    options.SetRememberSPCLimits(1);
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 2, &options);
    wizard.m_nSelectionId = 33439;
    {
        CSPCWizSelectLimits page(&wizard);
        const char* typed[5] = {"240", "230", "220", "210", "200"};
        for (int i = 0; i < 5; ++i)
            dynamic_cast<QLineEdit*>(page.GetDlgItem(IDC_SPC_LIMIT_FIRST + i))->setText(typed[i]);
        page.OnActivatePage(FALSE, TRUE);
    }
    EXPECT_EQ(wizard.m_limits[2], 220);
    CSPCWizSelectLimits again(&wizard);
    again.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(dynamic_cast<QLineEdit*>(again.GetDlgItem(IDC_SPC_LIMIT_FIRST))->text(), QStringLiteral("240"));
    EXPECT_EQ(dynamic_cast<QLineEdit*>(again.GetDlgItem(IDC_SPC_LIMIT_FIRST + 4))->text(), QStringLiteral("200"));
    fs::remove(ini);
}

} // namespace spc_wizard_test

#include "kalvix/foundation/ui/colored_button.h"
#include "platform/ui/modal_loop.h"

#include <QAbstractButton>
#include <QApplication>

namespace spc_wizard_test {

// The wizard as the user goes through it: a search over the folder, the
// result, the proposed limits and Finish; the trend it filled then lives on
// after the wizard and its sample run are gone.
TEST(SpcWizard, FinishingLeavesATrendThatOutlivesTheWizard)
{
    kalvix::ui::test::App();
    const fs::path dir = fs::temp_directory_path() / ("kalvix-spc-finish-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int day = 1; day <= 3; ++day) {
        auto run = MakeSampleRun(2, 20, [day](int probe, int) { return 200.0 + day + probe; }, true);
        run->SetStartDateTime(COleDateTime(2026, 3, day, 10, 0, 0));
        ASSERT_TRUE(WriteSampleRun(run.get(), (dir / ("r" + std::to_string(day) + ".vek")).string().c_str()));
    }
    auto trend = std::make_unique<CSimpleTrendAnalysis>();
    int ended = 0;
    {
        auto wizard = std::make_unique<CSPCWizard>(nullptr, trend.get(), 0, nullptr);
        wizard->GetSearch().m_strFolder = dir.string().c_str();
        kalvix::ui::CScopedModalLoopHandler loop([&wizard](QDialog&) {
            wizard->show();
            QApplication::processEvents();
            auto* search = dynamic_cast<QAbstractButton*>(wizard->GetCurrentPage()->GetDlgItem(IDC_SPC_SEARCH));
            if (search != nullptr)
                search->click();
            for (int page = 0; page < 2; ++page) {
                wizard->GetButton(CWizard::NextButton)->click();
                QApplication::processEvents();
            }
            wizard->GetButton(CWizard::FinishButton)->click();
            QApplication::processEvents();
            return wizard->GetEndCode();
        });
        ended = static_cast<int>(wizard->DoModal());
        EXPECT_EQ(wizard->GetRunCount(), 3);
    }
    QApplication::processEvents();
    ASSERT_EQ(ended, IDOK);
    ASSERT_EQ(trend->GetParametersCount(), 1);
    EXPECT_EQ(trend->GetFileCount(), 3);
    ASSERT_TRUE(trend->Compute(0));
    EXPECT_EQ(trend->GetRunCount(), 3);
    CSimpleTrendAnalysis copy;
    copy.CopyFrom(*trend);
    trend.reset();
    EXPECT_EQ(copy.GetRunCount(), 3);
    EXPECT_TRUE(copy.Compute(0));
    fs::remove_all(dir);
}

} // namespace spc_wizard_test
