// The SPC wizard: its pages by mode, the sample run, what it writes into the
// trend analysis, and the limits it proposes.
#include "grid/tests/grid_typing.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/range_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/controls/ui/file_string_list_ctrl.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/spc_file_search.h"
#include "kalvix/spc/spc_selections.h"
#include "kalvix/spc/ui/spc_limits_grid.h"
#include "kalvix/spc/ui/spc_wizard.h"
#include "kalvix/spc/ui/spc_wizard_pages.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/spc/ui/tests/english_texts.h"
#include "kalvix/storage/file_list.h"
#include "kalvix/testing/test_case_folder.h"
#include "platform/ui/command.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace spc_wizard_test {

namespace fs = std::filesystem;

// Settings of the test's own, in an INI file of its scratch folder.
struct SScratchOptions
{
    explicit SScratchOptions(const char* prefix) : folder(prefix)
    {
        options.SetIniFile(folder.Path("spc.ini").c_str());
    }
    kalvix::testing::TestCaseFolder folder;
    CGlobalOptions options;
};

// The run file at the path, listed on the wizard as the user adds it.
void AddListedRun(CSPCWizard& wizard, const std::string& path)
{
    SFileObject run;
    run.m_strPath = path.c_str();
    wizard.AddRun(run);
}

// A sample run of two probes holding 200 and 201 degrees.
std::unique_ptr<CVekfile> LevelRun()
{
    return MakeSampleRun(2, 20, [](int probe, int) { return 200.0 + probe; }, true);
}

TEST(SpcWizard, PagesFollowTheMode)
{
    const UINT run = IDD_SPC_RUN_PAGE, analysis = IDD_SPC_ANALYSIS_PAGE, limits = IDD_SPC_LIMITS_PAGE;
    const UINT zavRuns = IDD_SPC_ZAV_RUN_PAGE, zavLimits = IDD_SPC_ZAV_LIMITS_PAGE;
    const UINT family = IDD_SPC_FAMILY_PAGE, surveyRuns = IDD_SPC_SURVEY_RUN_PAGE;
    struct SModeCase
    {
        int mode, trendKind;
        std::vector<UINT> pages;
        // The page mode of each page.
        std::vector<int> pageModes;
    } cases[] = {
        {0, 0, {run, analysis, limits}, {0, 0, 0}},
        {1, 0, {run}, {1}},
        {2, 0, {analysis, limits}, {2, 0}},
        {3, 1, {zavRuns, zavLimits}, {3, 0}},
        {4, 1, {zavRuns}, {4}},
        {5, 1, {zavLimits}, {0}},
        {6, 0, {family, run, analysis, surveyRuns, analysis, limits}, {0, 0, 0, 6, 6, 0}},
        {7, 0, {run}, {1}},
        {7, 2, {surveyRuns}, {7}},
        {8, 0, {analysis, limits}, {2, 0}},
        {8, 2, {analysis, limits}, {8, 0}},
        {9, 0, {surveyRuns}, {6}},
        {10, 0, {}, {}},
    };
    for (const SModeCase& c : cases) {
        EXPECT_EQ(CSPCWizard::PagesOfMode(c.mode, c.trendKind), c.pages) << "mode " << c.mode << " kind " << c.trendKind;
        std::vector<int> modes;
        for (const CSPCWizard::SPage& page : CSPCWizard::PageListOfMode(c.mode, c.trendKind))
            modes.push_back(page.pageMode);
        EXPECT_EQ(modes, c.pageModes) << "mode " << c.mode << " kind " << c.trendKind;
    }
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
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-wizard");
    const fs::path& dir = scratch.Dir();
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
}

TEST(SpcWizard, TheRunPageListsTheRunsItFinds)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-runpage");
    const fs::path& dir = scratch.Dir();
    for (const char* name : {"a.vek", "b.vek", "TEMPFILE.VEK"})
        std::ofstream(dir / name) << "x";
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 1, nullptr);
    wizard.GetSearch().m_strFolder = dir.string().c_str();
    CSPCWizFileSelectionDlg page(&wizard);
    EXPECT_EQ(page.Search(), 2);
    EXPECT_EQ(wizard.GetRunCount(), 2);
}

// The runs a search finds are listed in the order they were made, whatever
// order the folder gives them in; runs without a start follow by name.
TEST(SpcWizard, TheRunsASearchFindsAreListedInTheOrderTheyWereMade)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-order");
    const fs::path& dir = scratch.Dir();
    for (int n : {2, 5, 1, 3, 4}) {
        auto run = MakeSampleRun(2, 20, [](int probe, int sample) { return 150.0 + probe + sample; }, true);
        // Run 4 was made first, the others in their numbers' order.
        run->SetStartDateTime(COleDateTime(2026, 3, n == 4 ? 1 : 1 + n, 10, 0, 0));
        ASSERT_TRUE(WriteSampleRun(run.get(), (dir / ("Run" + std::to_string(n) + ".vek")).string().c_str()));
    }
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 1, nullptr);
    wizard.GetSearch().m_strFolder = dir.string().c_str();
    CSPCWizFileSelectionDlg page(&wizard);
    ASSERT_EQ(page.Search(), 5);
    std::vector<std::string> names;
    for (const SFileObject& run : wizard.GetRuns())
        names.push_back(std::string(GetFileNameFromPath(run.m_strPath)));
    EXPECT_EQ(names, (std::vector<std::string>{"Run4.vek", "Run1.vek", "Run2.vek", "Run3.vek", "Run5.vek"}));
}

// A new search starts in the remembered run folder only while folders are
// remembered; on a ZAV installation always in the run folder's trend folder.
TEST(SpcWizard, ANewSearchStartsInTheRememberedOrTheRunFolder)
{
    SScratchOptions settings("kalvix-spc-folder");
    CGlobalOptions& options = settings.options;
    options.SetVekfileDir("/data/runs");
    options.SetLastVekfileDir("/data/last");
    options.SetRememberLastDirectory(0);
    EXPECT_EQ(CSPCWizFileSelectionDlg::DefaultSearchFolder(&options, false), CString("/data/runs"));
    options.SetRememberLastDirectory(1);
    EXPECT_EQ(CSPCWizFileSelectionDlg::DefaultSearchFolder(&options, false), CString("/data/last"));
    options.SetLastVekfileDir("");
    EXPECT_EQ(CSPCWizFileSelectionDlg::DefaultSearchFolder(&options, false), CString("/data/runs"));
    options.SetLastVekfileDir("/data/last");
    const CString trend = LoadWizardString(2705);
    ASSERT_FALSE(trend.IsEmpty());
    EXPECT_EQ(CSPCWizFileSelectionDlg::DefaultSearchFolder(&options, true), CString("/data/runs/") + trend);
    EXPECT_TRUE(CSPCWizFileSelectionDlg::DefaultSearchFolder(nullptr, false).IsEmpty());
}

// A row of the limits column as shown.
QString LimitCell(const CSPCWizSelectLimits& page, int row)
{
    return QString::fromUtf8(page.GetGrid()->GetCellText(row, 1).GetString());
}

TEST(SpcWizard, RememberedLimitsComeBackForTheirResult)
{
    kalvix::ui::test::App();
    SScratchOptions settings("kalvix-spc-limits");
    CGlobalOptions& options = settings.options;
    options.SetRememberSPCLimits(1);
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 2, &options);
    wizard.m_nSelectionId = 33439;
    CUnitsFormatter units;
    {
        CSPCWizSelectLimits page(&wizard);
        page.SetUnits(&units);
        page.OnActivatePage(TRUE, TRUE);
        ASSERT_EQ(page.GetGrid()->GetRowCount(), 3) << "a proposal is one set";
        page.CheckDlgButton(IDC_SPC_ONE_SET, 0);
        page.CheckDlgButton(IDC_SPC_TWO_SETS, 1);
        page.OnLimitModeChanged();
        ASSERT_EQ(page.GetGrid()->GetRowCount(), 5);
        const char* typed[5] = {"240", "230", "220", "210", "200"};
        for (int i = 0; i < 5; ++i)
            page.GetGrid()->SetValueRange(CGXRange(static_cast<ROWCOL>(i + 1), 1), CString(typed[i]));
        page.OnActivatePage(FALSE, TRUE);
    }
    EXPECT_EQ(wizard.m_limits[2], 220);
    EXPECT_EQ(wizard.m_bOneLimitSet, 0);
    CSPCWizSelectLimits again(&wizard);
    again.SetUnits(&units);
    again.OnActivatePage(TRUE, TRUE);
    // The trend now follows that result, so its own limits stay unrounded.
    EXPECT_DOUBLE_EQ(LimitCell(again, 1).toDouble(), 240);
    EXPECT_DOUBLE_EQ(LimitCell(again, 5).toDouble(), 200);
    // Limits typed out of order keep the page with the message of the pair.
    again.GetGrid()->SetValueRange(CGXRange(5, 1), CString("215"));
    std::vector<std::string> told;
    kalvix::ui::CScopedMessageBoxHandler handler([&told](const kalvix::ui::SMessageBoxRequest& shown) {
        told.emplace_back(shown.text);
        return IDOK;
    });
    EXPECT_EQ(again.IsPageComplete(TRUE), 0);
    CString pair;
    pair.LoadString(775);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], std::string(pair.GetString()));
}

// A limit still being typed when Next is pressed (the cell not left) counts
// once its cell's range (the product's temperatures) takes it; one out of
// range is told with its cell's message, stays typed and keeps the page.
TEST(SpcWizard, NextTakesTheLimitStillBeingTypedWithinItsRange)
{
    kalvix::ui::test::App();
    CScopedStringTable texts({{50302, "Enter a value from %1 to %2."}});
    struct Case
    {
        const char* typed;
        bool refused;
    };
    for (const Case& c : {Case{"215", false}, Case{"99999", true}}) {
        SCOPED_TRACE(c.typed);
        SScratchOptions settings("kalvix-spc-typed-limit");
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 1, &settings.options);
        wizard.m_nSelectionId = 33439;
        CUnitsFormatter units;
        CSPCWizSelectLimits page(&wizard);
        page.SetUnits(&units);
        page.OnActivatePage(TRUE, TRUE);
        ASSERT_EQ(page.GetGrid()->GetRowCount(), 3);
        const char* shown[3] = {"230", "220", "200"};
        for (int i = 0; i < 3; ++i)
            page.GetGrid()->SetValueRange(CGXRange(static_cast<ROWCOL>(i + 1), 1), CString(shown[i]));
        grid_typing::TypeIntoCell(*page.GetGrid(), 2, 1, c.typed);   // the target
        std::vector<std::string> told;
        kalvix::ui::CScopedMessageBoxHandler handler([&told](const kalvix::ui::SMessageBoxRequest& request) {
            told.emplace_back(request.text);
            return IDOK;
        });
        EXPECT_EQ(page.IsPageComplete(TRUE) == 0, c.refused);
        if (c.refused) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].rfind("Enter a value from", 0), 0u) << told[0];
            CString kept;
            page.GetGrid()->GetCurrentCellControl()->GetCurrentText(kept);
            EXPECT_EQ(std::string(kept.GetString()), c.typed);
        } else {
            EXPECT_TRUE(told.empty());
            page.OnActivatePage(FALSE, TRUE);
            EXPECT_EQ(wizard.m_limits[2], 215);
        }
    }
}

// The wizard as the user goes through it: a search over the folder, the
// result, the proposed limits and Finish; the trend it filled then lives on
// after the wizard and its sample run are gone.
TEST(SpcWizard, FinishingLeavesATrendThatOutlivesTheWizard)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-finish");
    const fs::path& dir = scratch.Dir();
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
}

// The wizard's captions and messages are checked by the language pack's
// texts, whichever case runs first or alone.
class CEnglishTexts : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(spc_ui_test::LoadEnglishTexts()); }
};
[[maybe_unused]] const ::testing::Environment* const kEnglishTexts =
    ::testing::AddGlobalTestEnvironment(new CEnglishTexts);

// The messages the wizard shows, by their text.
struct SToldTexts
{
    std::vector<std::string> texts;
    kalvix::ui::CScopedMessageBoxHandler handler{[this](const kalvix::ui::SMessageBoxRequest& shown) {
        texts.emplace_back(shown.text);
        return IDOK;
    }};
    bool Told(UINT id) const
    {
        const CString text = LoadWizardString(id);
        return !text.IsEmpty() && std::find(texts.begin(), texts.end(), std::string(text.GetString())) != texts.end();
    }
};

// The wizard opens centred on the screen at the size it takes with its
// first page shown (it was centred at the size it had before its pages
// were laid out, and stood off to the side), whole on the screen.
TEST(SpcWizard, TheWizardOpensCentredOnTheScreenAtItsOwnSize)
{
    kalvix::ui::test::App();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow main;
    main.setGeometry(screen.left() + 40, screen.top() + 30, std::min(1200, screen.width() - 80),
                     std::min(860, screen.height() - 60));
    main.show();
    QApplication::processEvents();
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 0, nullptr);
    QRect shown;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        dialog.show();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 200)
            QApplication::processEvents();
        shown = dialog.frameGeometry();
        return IDCANCEL;
    });
    wizard.DoModal();
    const QPoint off = shown.center() - screen.center();
    EXPECT_LE(std::abs(off.x()), 1) << shown.width() << "x" << shown.height();
    EXPECT_LE(std::abs(off.y()), 1) << shown.width() << "x" << shown.height();
    EXPECT_TRUE(screen.contains(shown));
}

TEST(SpcWizard, TheModeSetsTheTrendKindForecastingAndTitles)
{
    kalvix::ui::test::App();
    struct SKindCase
    {
        int mode, lastRunPageMode;
        int kind, forecast, items;
    } cases[] = {{0, 0, 0, 0, 1}, {6, 0, 0, 0, 1}, {6, 6, 2, 0, 1}, {3, 3, 1, 1, 1}};
    for (const SKindCase& c : cases) {
        CSimpleTrendAnalysis trend;
        trend.m_nTrendKind = 5;
        CSPCWizard wizard(nullptr, &trend, c.mode, nullptr);
        wizard.m_nLastRunPageMode = c.lastRunPageMode;
        wizard.m_nSelectionId = c.lastRunPageMode == 6 ? 24105 : 33439;
        wizard.ApplyToTrendAnalysis();
        EXPECT_EQ(trend.m_nTrendKind, c.kind) << "mode " << c.mode;
        EXPECT_EQ(trend.m_bForecast, c.forecast) << "mode " << c.mode;
        ASSERT_EQ(trend.GetParametersCount(), c.items) << "mode " << c.mode;
        EXPECT_EQ(trend.GetParameters(0)->m_bOwnCaption, c.mode == 3 ? 1 : 0);
        if (c.mode == 3) {
            EXPECT_EQ(trend.GetParameters(0)->m_nCaptionId, 24061);
        }
    }
    // A selection outside the catalogue gives an item of no analysis.
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 0, nullptr);
    wizard.m_nSelectionId = 12345;
    wizard.ApplyToTrendAnalysis();
    EXPECT_EQ(GetTrendAnalysisType(&trend), 99);
}

TEST(SpcWizard, AWaveSolderResultTakesWaveSolderRunsOnly)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-wave");
    const fs::path& dir = scratch.Dir();
    auto oven = LevelRun();
    const std::string ovenRun = (dir / "oven.vek").string();
    ASSERT_TRUE(WriteSampleRun(oven.get(), ovenRun.c_str()));
    std::ofstream(dir / "broken.vek") << "not a run";
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 0, nullptr);
    AddListedRun(wizard, (dir / "broken.vek").string());
    SToldTexts told;
    // A run that cannot be read passes and keeps its unknown kind.
    EXPECT_TRUE(wizard.CheckRunTypes(33452));
    EXPECT_EQ(wizard.GetRuns()[0].m_nRunType, 12);
    AddListedRun(wizard, ovenRun);
    EXPECT_TRUE(wizard.CheckRunTypes(33439));
    EXPECT_TRUE(told.texts.empty());
    EXPECT_FALSE(wizard.CheckRunTypes(33452));
    EXPECT_TRUE(told.Told(2717));
}

// Runs as the run page lists them, made for the page.
void ListRuns(CSPCWizard& wizard, int count)
{
    for (int i = 0; i < count; ++i) {
        AddListedRun(wizard, ("/runs/r" + std::to_string(i) + ".vek"));
    }
}

// A run file of a run kind written for the page: a baseline survey (4 or 6)
// serves as the reference run of the ZAV and survey kinds.
std::string WriteRunOfType(const fs::path& dir, const char* name, int runType)
{
    auto run = MakeSampleRun(2, 20, [](int probe, int sample) { return 150.0 + probe + sample; }, true);
    run->SetRunType(runType);
    const std::string path = (dir / name).string();
    return WriteSampleRun(run.get(), path.c_str()) ? path : std::string();
}

TEST(SpcWizard, TheRunPageNeedsTwoRunsAndSoundCriteria)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder referenceScratch("kalvix-spc-reference");
    const fs::path& references = referenceScratch.Dir();
    const std::string reference = WriteRunOfType(references, "baseline.vek", 4);
    ASSERT_FALSE(reference.empty());
    for (const auto& [pageMode, message] : {std::pair<int, UINT>{0, 2536}, {3, 2729}, {6, 2729}}) {
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        CSPCWizFileSelectionDlg page(&wizard, pageMode);
        if (pageMode != 0) {
            // Without a reference run the ZAV and survey kinds go no further.
            ListRuns(wizard, 2);
            SToldTexts told;
            EXPECT_FALSE(page.IsPageComplete(TRUE)) << pageMode;
            EXPECT_TRUE(told.Told(752)) << pageMode;
            ASSERT_TRUE(page.ChooseReferenceRun(reference.c_str())) << pageMode;
            EXPECT_EQ(wizard.GetRunCount(), 0) << "a new reference run starts the list again";
        }
        ListRuns(wizard, 1);
        SToldTexts told;
        EXPECT_FALSE(page.IsPageComplete(TRUE)) << pageMode;
        EXPECT_TRUE(told.Told(message)) << pageMode;
        ListRuns(wizard, 1);
        EXPECT_TRUE(page.IsPageComplete(TRUE)) << pageMode;
        EXPECT_EQ(wizard.m_nLastRunPageMode, pageMode);
        // The trend finds its runs again by the reference run.
        EXPECT_EQ(trend.GetSearchStringCount(), pageMode != 0 ? 2 : 0) << pageMode;
        if (pageMode != 0) {
            EXPECT_EQ(trend.GetSearchString(0), CString(reference.c_str()));
        }
    }
    fs::remove_all(references);

    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-criteria");
    const fs::path& dir = scratch.Dir();
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 0, nullptr);
    CSPCWizFileSelectionDlg page(&wizard, 0);
    dynamic_cast<QLineEdit*>(page.GetDlgItem(IDC_SPC_FOLDER))->setText(QString::fromStdString(dir.string()));
    // Dates are typed in the user's short date format.
    const CUnitsFormatter units;
    const std::string first = units.FormatDate(COleDateTime(2026, 3, 1, 0, 0, 0));
    const std::string second = units.FormatDate(COleDateTime(2026, 3, 2, 0, 0, 0));
    constexpr UINT kUnreadable = 1;   // the formatter's own message
    struct SCriteriaCase
    {
        int radio;
        std::string from, to;
        const char* count;
        UINT message;   // 0: accepted
    } cases[] = {
        {IDC_SPC_BETWEEN_DATES, second, first, "1", 2706},
        {IDC_SPC_BETWEEN_DATES, second, second, "1", 0},
        {IDC_SPC_BETWEEN_DATES, "2 March", second, "1", kUnreadable},
        {IDC_SPC_BETWEEN_DATES, second, "2026-13-45", "1", kUnreadable},
        {IDC_SPC_LAST_PERIOD, "", "", "0", 39202},
        {IDC_SPC_LAST_PERIOD, "", "", "366", 39202},
        {IDC_SPC_LAST_PERIOD, "", "", "365", 0},
    };
    for (const SCriteriaCase& c : cases) {
        dynamic_cast<QRadioButton*>(page.GetDlgItem(c.radio))->setChecked(true);
        dynamic_cast<QLineEdit*>(page.GetDlgItem(IDC_SPC_FROM_DATE))->setText(QString::fromStdString(c.from));
        dynamic_cast<QLineEdit*>(page.GetDlgItem(IDC_SPC_TO_DATE))->setText(QString::fromStdString(c.to));
        dynamic_cast<QLineEdit*>(page.GetDlgItem(IDC_SPC_PERIOD_COUNT))->setText(c.count);
        SToldTexts told;
        const int found = page.Search();
        if (c.message == kUnreadable) {
            EXPECT_EQ(found, -1) << c.from << " " << c.to;
            EXPECT_EQ(told.texts.size(), 1u) << c.from << " " << c.to;
        } else if (c.message != 0) {
            EXPECT_EQ(found, -1) << c.from << " " << c.count;
            EXPECT_TRUE(told.Told(c.message)) << c.from << " " << c.count;
        } else {
            // The empty folder: no run is found.
            EXPECT_EQ(found, 0) << c.from << " " << c.count;
            EXPECT_TRUE(told.Told(2800)) << c.from << " " << c.count;
        }
    }
    const CSPCFileSearch& criteria = wizard.GetSearch();
    EXPECT_EQ(criteria.m_nPeriodCount, 365);
    EXPECT_EQ(COleDateTime(criteria.m_toDate).GetHour(), 23) << "the to day counts whole";
}

// Criteria changed after the search are the ones the trend keeps to find
// its runs again; criteria that do not read keep the user on the page.
TEST(SpcWizard, TheTrendKeepsTheCriteriaShownWhenTheRunPageIsLeft)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-kept");
    const fs::path& dir = scratch.Dir();
    for (const char* name : {"a.vek", "b.vek"})
        std::ofstream(dir / name) << "x";
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 0, nullptr);
    CSPCWizFileSelectionDlg page(&wizard, 0);
    dynamic_cast<QLineEdit*>(page.GetDlgItem(IDC_SPC_FOLDER))->setText(QString::fromStdString(dir.string()));
    ASSERT_EQ(page.Search(), 2);
    ASSERT_EQ(wizard.GetSearch().m_nDateRestriction, CSPCFileSearch::kAllDates);
    dynamic_cast<QRadioButton*>(page.GetDlgItem(IDC_SPC_LAST_PERIOD))->setChecked(true);
    dynamic_cast<QLineEdit*>(page.GetDlgItem(IDC_SPC_PERIOD_COUNT))->setText("3");
    dynamic_cast<QComboBox*>(page.GetDlgItem(IDC_SPC_PERIOD_UNIT))->setCurrentIndex(1);
    ASSERT_TRUE(page.IsPageComplete(TRUE));
    const CSPCFileSearch* kept = trend.GetSpcSearch();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->m_nDateRestriction, CSPCFileSearch::kLastPeriod);
    EXPECT_EQ(kept->m_nPeriodCount, 3);
    EXPECT_EQ(kept->m_nPeriodUnit, 1);
    EXPECT_EQ(kept->m_strFolder, CString(dir.string().c_str()));

    // The page that changes the trend's runs shows them again.
    CSPCWizard editing(nullptr, &trend, 1, nullptr);
    CSPCWizFileSelectionDlg again(&editing, 1);
    EXPECT_TRUE(dynamic_cast<QRadioButton*>(again.GetDlgItem(IDC_SPC_LAST_PERIOD))->isChecked());
    EXPECT_EQ(dynamic_cast<QLineEdit*>(again.GetDlgItem(IDC_SPC_PERIOD_COUNT))->text(), QString("3"));

    dynamic_cast<QLineEdit*>(page.GetDlgItem(IDC_SPC_PERIOD_COUNT))->setText("0");
    {
        SToldTexts told;
        EXPECT_FALSE(page.IsPageComplete(TRUE));
        EXPECT_TRUE(told.Told(39202));
    }
    EXPECT_EQ(trend.GetSpcSearch()->m_nPeriodCount, 3) << "a refused count is not kept";
    dynamic_cast<QLineEdit*>(page.GetDlgItem(IDC_SPC_PERIOD_COUNT))->setText("3");
    dynamic_cast<QLineEdit*>(page.GetDlgItem(IDC_SPC_FOLDER))->setText(QString::fromStdString((dir / "gone").string()));
    SToldTexts told;
    EXPECT_FALSE(page.IsPageComplete(TRUE));
    EXPECT_TRUE(told.Told(2568));
}

TEST(SpcWizard, RemovingRunsIsUndoneOnce)
{
    kalvix::ui::test::App();
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 0, nullptr);
    CSPCWizFileSelectionDlg page(&wizard, 0);
    ListRuns(wizard, 3);
    EXPECT_FALSE(page.CanUndo());
    page.RemoveAll();
    EXPECT_EQ(wizard.GetRunCount(), 0);
    ASSERT_TRUE(page.CanUndo());
    page.Undo();
    EXPECT_EQ(wizard.GetRunCount(), 3);
    EXPECT_FALSE(page.CanUndo());
    page.Undo();
    EXPECT_EQ(wizard.GetRunCount(), 3);
}

// Browsing runs: the listed runs print as the SPC file list report through
// the main window's print command, and the print settings keep neither the
// list nor the report kind afterwards.
TEST(SpcWizard, BrowsingRunsPrintsTheListedRunsAsTheFileListReport)
{
    kalvix::ui::test::App();
    CSimpleTrendAnalysis trend;
    CGlobalOptions options;
    CPrintOptions& print = options.GetPrintOptions();
    print.SetReportType(REPORT_STANDARD);
    CSPCWizard browsing(nullptr, &trend, 9, &options);
    CSPCWizFileSelectionDlg page(&browsing, 6);
    ASSERT_NE(page.GetDlgItemAs<QPushButton>(IDC_SPC_PRINT_LIST), nullptr);
    // The run browser says what it is for and is named so.
    ASSERT_NE(page.GetDlgItem(IDC_SPC_BROWSER_NOTE), nullptr);
    EXPECT_EQ(page.GetDlgItemText(IDC_SPC_BROWSER_NOTE), LoadWizardString(32985));
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(browsing.windowTitle().toStdString(), std::string(LoadWizardString(2797).GetString()));
    EXPECT_EQ(browsing.m_strFinishText, LoadWizardString(42521)) << "its one button closes it";
    ListRuns(browsing, 3);
    int printedKind = -1;
    std::vector<std::string> printed;
    CCmdTarget printer;
    printer.OnCommand(ID_PRINT_FROM_TOOLBAR, [&] {
        printedKind = print.JobReportType;
        if (const std::vector<SFileObject*>* files = print.GetSPCFileList())
            for (const SFileObject* file : *files)
                printed.emplace_back(static_cast<const char*>(file->m_strPath));
    });
    CCommandRouter::Instance().SetTarget(CCommandRouter::Document, &printer);
    page.PrintList();
    CCommandRouter::Instance().SetTarget(CCommandRouter::Document, nullptr);
    EXPECT_EQ(printedKind, REPORT_SPC_FILE_LIST);
    EXPECT_EQ(printed, (std::vector<std::string>{"/runs/r0.vek", "/runs/r1.vek", "/runs/r2.vek"}));
    EXPECT_EQ(print.GetSPCFileList(), nullptr);
    EXPECT_EQ(print.JobReportType, REPORT_STANDARD);

    // Only browsing offers the print button.
    CSPCWizard making(nullptr, &trend, 0, &options);
    CSPCWizFileSelectionDlg ordinary(&making, 0);
    EXPECT_EQ(ordinary.GetDlgItem(IDC_SPC_PRINT_LIST), nullptr);
}

// The run browser's two tools are captioned in the user's language.
TEST(SpcWizard, TheRunBrowsersToolsSpeakTheUsersLanguage)
{
    kalvix::ui::test::App();
    CSimpleTrendAnalysis trend;
    CGlobalOptions options;
    const CScopedStringTable texts({{46947, "Liste drucken"}, {46948, "Lauf anzeigen"}});
    CSPCWizard browsing(nullptr, &trend, 9, &options);
    CSPCWizFileSelectionDlg page(&browsing, 6);
    const auto* print = page.GetDlgItemAs<QPushButton>(IDC_SPC_PRINT_LIST);
    const auto* open = page.GetDlgItemAs<QPushButton>(IDC_SPC_OPEN_RUN);
    ASSERT_NE(print, nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(print->text(), QStringLiteral("Liste drucken"));
    EXPECT_EQ(open->text(), QStringLiteral("Lauf anzeigen"));
}

// Mode 6 through the real wizard: the family page's choice decides which
// run page follows; back and another choice take the other way.
TEST(SpcWizard, TheFamilyChoiceLeadsToTheOrdinaryOrTheSurveyRuns)
{
    kalvix::ui::test::App();
    CSimpleTrendAnalysis trend;
    auto wizard = std::make_unique<CSPCWizard>(nullptr, &trend, 6, nullptr);
    std::vector<int> reached;
    kalvix::ui::CScopedModalLoopHandler loop([&wizard, &reached](QDialog&) {
        wizard->show();
        QApplication::processEvents();
        auto next = [&] {
            wizard->GetButton(CWizard::NextButton)->click();
            QApplication::processEvents();
            auto* runs = dynamic_cast<CSPCWizFileSelectionDlg*>(wizard->GetCurrentPage());
            reached.push_back(runs != nullptr ? runs->GetPageMode() : -1);
        };
        next();
        wizard->GetButton(CWizard::BackButton)->click();
        QApplication::processEvents();
        dynamic_cast<QRadioButton*>(wizard->GetCurrentPage()->GetDlgItem(IDC_SPC_SURVEY_FAMILY))->setChecked(true);
        next();
        return IDCANCEL;
    });
    wizard->DoModal();
    EXPECT_EQ(reached, (std::vector<int>{0, 6}));
}

// Temperature limits show in the user's unit and come back in Celsius.
TEST(SpcWizard, TemperatureLimitsShowInTheUsersUnit)
{
    CUnitsFormatter units;
    units.SetTemperatureUnit(1);
    struct SUnitCase
    {
        int kind;
        double celsius, shown;
    } cases[] = {{0, 100, 212}, {1, 10, 18}, {2, 60000, 60000}};
    for (const SUnitCase& c : cases) {
        EXPECT_NEAR(CSPCWizSelectLimits::ToDisplay(c.kind, c.celsius, &units), c.shown, 1e-9) << c.kind;
        EXPECT_NEAR(CSPCWizSelectLimits::FromDisplay(c.kind, c.shown, &units), c.celsius, 1e-9) << c.kind;
    }
    units.SetTemperatureUnit(0);
    EXPECT_EQ(CSPCWizSelectLimits::ToDisplay(0, 100, &units), 100);
    EXPECT_EQ(CSPCWizSelectLimits::ToDisplay(0, 100, nullptr), 100);
}

double ShownNumber(const CWizardDlgBase& page, int id)
{
    return dynamic_cast<QWidget*>(page.GetDlgItem(id)) != nullptr
               ? QString::fromUtf8(page.GetDlgItemText(id).GetString()).toDouble()
               : -1;
}

void ChooseResult(CWizardDlgBase& page, int selectionId)
{
    auto* combo = dynamic_cast<QComboBox*>(page.GetDlgItem(IDC_SPC_SELECTION));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findData(selectionId));
    ASSERT_EQ(combo->currentData().toInt(), selectionId);
}

// A new SPC's result page in the given units, the result chosen.
struct SResultPage
{
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard{nullptr, &trend, 0, nullptr};
    CSPCWizSelectAnalysis page{&wizard, 0};
    SResultPage(const CUnitsFormatter& units, int selectionId)
    {
        page.SetUnits(&units);
        ChooseResult(page, selectionId);
    }
};

// A number on the result page's grid as it shows it.
double GridNumber(const CSPCWizSelectAnalysis& page, int row, int column)
{
    const CGXGrid* grid = page.GetParameterGrid();
    return grid != nullptr ? QString::fromUtf8(grid->GetCellText(row, column).GetString()).toDouble() : -1;
}

// A level selection without a level of its own starts from the default of
// the installation and the display unit on the level grid, and hands it to
// the wizard (a Fahrenheit level is a whole degree).
TEST(SpcWizard, TheResultPageProposesTheLevelOfTheSelection)
{
    kalvix::ui::test::App();
    struct SLevelCase
    {
        int selection;
        bool zav;
        int unit;
        double celsius, shown;
        int above;
    } cases[] = {
        {33465, false, 0, 183, 183, 1}, {33465, true, 1, 182.78, 361, 1}, {33442, true, 0, 585, 585, 1},
        {33442, true, 1, 585, 1085, 1}, {33442, false, 0, 100, 100, 1},  {33442, false, 1, 110, 230, 1},
        {33443, false, 0, 100, 100, 0},
    };
    for (const SLevelCase& c : cases) {
        CUnitsFormatter units;
        units.SetTemperatureUnit(c.unit);
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        wizard.m_bZavInstallation = c.zav;
        CSPCWizSelectAnalysis page(&wizard, 0);
        page.SetUnits(&units);
        ChooseResult(page, c.selection);
        ASSERT_NE(dynamic_cast<const CThresholdGrid*>(page.GetParameterGrid()), nullptr) << c.selection;
        EXPECT_EQ(page.GetParameterGrid()->GetRowCount(), 1) << c.selection;
        EXPECT_NEAR(GridNumber(page, 1, 1), c.shown, 0.05) << c.selection << " zav " << c.zav;
        ASSERT_TRUE(page.IsPageComplete(TRUE)) << c.selection;
        const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(wizard.GetSelectionParameters());
        ASSERT_NE(levels, nullptr) << c.selection;
        ASSERT_EQ(levels->GetLevelCount(), 1);
        EXPECT_NEAR(levels->GetLevel(0), c.celsius, 0.05) << c.selection << " zav " << c.zav << " unit " << c.unit;
        EXPECT_EQ(levels->IsLevelAbove(0), c.above) << c.selection;
    }
}

// The limits page says how the limits it shows were proposed: from the
// earliest run's mean, 10 and 20 degrees either side for the maximum
// temperature, a tenth and a fifth of the mean for a time.
TEST(SpcWizard, TheLimitsPageSaysHowItsLimitsWereProposed)
{
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-proposal");
    auto run = MakeSampleRun(2, 20, [](int probe, int sample) { return 200.0 + probe + sample; }, true);
    const std::string path = (scratch.Dir() / "first.vek").string();
    ASSERT_TRUE(WriteSampleRun(run.get(), path.c_str()));
    kalvix::ui::test::App();
    CUnitsFormatter units;
    const struct
    {
        int selection;
        const char* spread;
    } cases[] = {{33439, "the mean \u00b1 20 \u00b0C"}, {33442, "the mean \u00b1 20 %"}};
    for (const auto& c : cases) {
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        AddListedRun(wizard, path);
        CSPCWizSelectAnalysis result(&wizard, 0);
        result.SetUnits(&units);
        ChooseResult(result, c.selection);
        result.OnActivatePage(TRUE, TRUE);
        ASSERT_TRUE(result.IsPageComplete(TRUE));
        CSPCWizSelectLimits limits(&wizard);
        limits.SetUnits(&units);
        limits.OnActivatePage(TRUE, TRUE);
        const QString said = dynamic_cast<QLabel*>(limits.GetDlgItem(IDC_SPC_LIMITS_ORIGIN))->text();
        EXPECT_TRUE(said.startsWith(QStringLiteral("Proposed from the earliest run (first.vek)"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.spread))) << said.toStdString();
    }
}

// Coming forward with runs chosen, the sample run's recipe proposes the
// level, except for the single-level results and in a ZAV installation.
TEST(SpcWizard, TheResultPageTakesTheLevelOfTheSampleRunsRecipe)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-recipe");
    const fs::path& dir = scratch.Dir();
    auto sample = LevelRun();
    ASSERT_NE(sample->GetRecipe(), nullptr);
    auto* recipeLevels = new CTimeAtMeasurementAnalysisParameters();
    recipeLevels->AddLevel(217, 1, -1);
    recipeLevels->AddLevel(150, 1, -1);
    sample->GetRecipe()->AddAnalysisParameters(recipeLevels);
    const std::string path = (dir / "r.vek").string();
    ASSERT_TRUE(WriteSampleRun(sample.get(), path.c_str()));
    struct SRecipeCase
    {
        int selection;
        bool zav;
        double level;
    } cases[] = {{33442, false, 217}, {33442, true, 585}, {33465, false, 183}};
    for (const SRecipeCase& c : cases) {
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        wizard.m_bZavInstallation = c.zav;
        AddListedRun(wizard, path);
        CSPCWizSelectAnalysis page(&wizard, 0);
        ChooseResult(page, c.selection);
        page.OnActivatePage(TRUE, TRUE);
        ASSERT_TRUE(page.IsPageComplete(TRUE));
        const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(wizard.GetSelectionParameters());
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->GetLevelCount(), 1) << "the recipe's first level only";
        EXPECT_NEAR(levels->GetLevel(0), c.level, 0.05) << c.selection << " zav " << c.zav;
    }
}

// The time a slope is measured over lies between 50 ms and seven days.
TEST(SpcWizard, TheResultPageRefusesATimeOutsideItsRange)
{
    kalvix::ui::test::App();
    CUnitsFormatter units;
    struct STimeCase
    {
        std::int64_t milliseconds;
        bool accepted;
    } cases[] = {{49, false}, {50, true}, {604800000, true}, {604800001, false}};
    for (const STimeCase& c : cases) {
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        CSPCWizSelectAnalysis page(&wizard, 0);
        page.SetUnits(&units);
        ChooseResult(page, 33446);
        page.SetDlgItemText(IDC_SPC_SELECTION_TIME, CString(units.FormatTime(c.milliseconds).c_str()));
        SToldTexts told;
        EXPECT_EQ(page.IsPageComplete(TRUE) != 0, c.accepted) << c.milliseconds;
        EXPECT_EQ(told.texts.empty(), c.accepted) << c.milliseconds;
        const auto* slope = dynamic_cast<const CSlopeAnalysisParameters*>(wizard.GetSelectionParameters());
        if (c.accepted) {
            ASSERT_NE(slope, nullptr);
            EXPECT_EQ(slope->GetSlopePeriod().GetMilliseconds(), c.milliseconds);
        } else {
            EXPECT_EQ(slope, nullptr) << "a refused time hands nothing on";
        }
    }
}

// The upper quartz band distance sets both; the lower one alone moves only
// the lower temperature; a distance past 100 degrees changes nothing.
TEST(SpcWizard, TheQuartzBandFollowsTheDistancesTyped)
{
    kalvix::ui::test::App();
    CUnitsFormatter units;
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 0, nullptr);
    CSPCWizSelectAnalysis page(&wizard, 0);
    page.SetUnits(&units);
    ChooseResult(page, 33459);
    auto* upper = dynamic_cast<QLineEdit*>(page.GetDlgItem(IDC_SPC_QI_UPPER_DISTANCE));
    auto* lower = dynamic_cast<QLineEdit*>(page.GetDlgItem(IDC_SPC_QI_LOWER_DISTANCE));
    ASSERT_TRUE(upper != nullptr && lower != nullptr);
    upper->setText("40");
    EXPECT_DOUBLE_EQ(ShownNumber(page, IDC_SPC_QI_LOWER_DISTANCE), 40);
    EXPECT_DOUBLE_EQ(ShownNumber(page, IDC_SPC_QI_UPPER_TEMPERATURE), 613);
    EXPECT_DOUBLE_EQ(ShownNumber(page, IDC_SPC_QI_LOWER_TEMPERATURE), 533);
    upper->setText("150");
    EXPECT_DOUBLE_EQ(ShownNumber(page, IDC_SPC_QI_LOWER_DISTANCE), 40);
    EXPECT_DOUBLE_EQ(ShownNumber(page, IDC_SPC_QI_UPPER_TEMPERATURE), 613);
    upper->setText("40");
    lower->setText("5");
    EXPECT_DOUBLE_EQ(ShownNumber(page, IDC_SPC_QI_UPPER_TEMPERATURE), 613);
    EXPECT_DOUBLE_EQ(ShownNumber(page, IDC_SPC_QI_LOWER_TEMPERATURE), 568);
    ASSERT_TRUE(page.IsPageComplete(TRUE));
    const auto* qi = dynamic_cast<const CQIAnalysisParameters*>(wizard.GetSelectionParameters());
    ASSERT_NE(qi, nullptr);
    EXPECT_DOUBLE_EQ(qi->GetHighTemperature().GetCelsius(), 40);
    EXPECT_DOUBLE_EQ(qi->GetLowTemperature().GetCelsius(), 5);
    // A distance typed past the band's range is refused at Next.
    lower->setText("120");
    SToldTexts told;
    EXPECT_FALSE(page.IsPageComplete(TRUE));
    EXPECT_FALSE(told.texts.empty());
}

// Under a comma-decimal desktop the result page writes its temperatures and
// band distances with the user's separator, and what it wrote reads back at
// Next.
TEST(SpcWizard, TheResultPageWritesItsTemperaturesWithTheUsersDecimalSeparator)
{
    kalvix::ui::test::App();
    CUnitsFormatter units;
    CLocaleSettings locale;
    locale.decimalSeparator = ',';
    locale.thousandsSeparator = '.';
    units.LoadLocaleSettings(locale);
    units.SetTemperatureDecimals(1);
    auto text = [](const CWizardDlgBase& page, int id) { return std::string(page.GetDlgItemText(id).GetString()); };
    {
        SResultPage quartz(units, 33459);
        auto* upper = dynamic_cast<QLineEdit*>(quartz.page.GetDlgItem(IDC_SPC_QI_UPPER_DISTANCE));
        ASSERT_NE(upper, nullptr);
        upper->setText("40,5");
        EXPECT_EQ(text(quartz.page, IDC_SPC_QI_LOWER_DISTANCE), "40,5");
        EXPECT_EQ(text(quartz.page, IDC_SPC_QI_UPPER_TEMPERATURE), "613,5");
        EXPECT_EQ(text(quartz.page, IDC_SPC_QI_LOWER_TEMPERATURE), "532,5");
        SToldTexts told;
        ASSERT_TRUE(quartz.page.IsPageComplete(TRUE)) << (told.texts.empty() ? std::string() : told.texts[0]);
        const auto* qi = dynamic_cast<const CQIAnalysisParameters*>(quartz.wizard.GetSelectionParameters());
        ASSERT_NE(qi, nullptr);
        EXPECT_DOUBLE_EQ(qi->GetLowTemperature().GetCelsius(), 40.5);
    }
    {
        SResultPage area(units, 33481);
        dynamic_cast<QCheckBox*>(area.page.GetDlgItem(IDC_SPC_AREA_USE_THRESHOLD))->setChecked(true);
        EXPECT_EQ(text(area.page, IDC_SPC_AREA_THRESHOLD), "20,0");
        SToldTexts told;
        ASSERT_TRUE(area.page.IsPageComplete(TRUE)) << (told.texts.empty() ? std::string() : told.texts[0]);
        const auto* parameters =
            dynamic_cast<const CAreaUnderCurveAnalysisParameters*>(area.wizard.GetSelectionParameters());
        ASSERT_NE(parameters, nullptr);
        EXPECT_DOUBLE_EQ(parameters->BaseTemperature, 20.0);
    }
}

// The date choice opens only its own fields, on every kind of run page;
// picking runs one by one closes them all, and the folder search gives back
// those of the date choice made.
TEST(SpcWizard, TheDateChoiceEnablesOnlyItsOwnFields)
{
    kalvix::ui::test::App();
    struct SDateCase
    {
        int radio;
        bool window, period;
    } const cases[] = {
        {IDC_SPC_ALL_DATES, false, false},
        {IDC_SPC_BETWEEN_DATES, true, false},
        {IDC_SPC_LAST_PERIOD, false, true},
    };
    for (int pageMode : {0, 3, 6}) {
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        CSPCWizFileSelectionDlg page(&wizard, pageMode);
        const auto expectFields = [&page, pageMode](bool window, bool period, const char* when) {
            EXPECT_EQ(page.GetDlgItem(IDC_SPC_FROM_DATE)->isEnabled(), window) << pageMode << when;
            EXPECT_EQ(page.GetDlgItem(IDC_SPC_TO_DATE)->isEnabled(), window) << pageMode << when;
            EXPECT_EQ(page.GetDlgItem(IDC_SPC_PERIOD_COUNT)->isEnabled(), period) << pageMode << when;
            EXPECT_EQ(page.GetDlgItem(IDC_SPC_PERIOD_UNIT)->isEnabled(), period) << pageMode << when;
        };
        expectFields(false, false, " at the start (all dates)");
        for (const SDateCase& c : cases) {
            dynamic_cast<QRadioButton*>(page.GetDlgItem(c.radio))->setChecked(true);
            expectFields(c.window, c.period, " after a date choice");
        }
        if (pageMode != 0)
            continue;
        dynamic_cast<QRadioButton*>(page.GetDlgItem(IDC_SPC_PICK_RUNS))->setChecked(true);
        expectFields(false, false, " while picking runs");
        dynamic_cast<QRadioButton*>(page.GetDlgItem(IDC_SPC_SEARCH_FOLDER))->setChecked(true);
        expectFields(false, true, " back at the folder search");
    }
}

// The run page's choices, fields and list buttons are captioned from the
// language pack: the English pack gives the words the page always showed,
// another language its own on every kind of run page.
TEST(SpcWizard, TheRunPagesControlsSpeakTheUsersLanguage)
{
    kalvix::ui::test::App();
    struct SCaption
    {
        int control;   // 0: a label without an id of its own
        UINT text;
        const char* english;
        bool ordinaryOnly;
    } const captions[] = {
        {IDC_SPC_SEARCH_FOLDER, 46960, "Search a folder", true},
        {IDC_SPC_PICK_RUNS, 46961, "Choose runs one by one", true},
        {0, 46962, "Folder of the runs:", true},
        {IDC_SPC_BROWSE, 46964, "Browse...", false},
        {IDC_SPC_SUBFOLDERS, 46965, "Include its sub-folders", false},
        {IDC_SPC_ALL_DATES, 46966, "All dates", false},
        {IDC_SPC_BETWEEN_DATES, 46967, "From", false},
        {0, 46968, "to", false},
        {IDC_SPC_LAST_PERIOD, 46969, "The last", false},
        {IDC_SPC_SEARCH, 46970, "Search", false},
        {IDC_SPC_ADVANCED, 46971, "Advanced...", true},
        {IDC_SPC_ADD_RUNS, 46972, "Add Runs...", true},
        {IDC_SPC_REMOVE, 46973, "Remove", false},
        {IDC_SPC_REMOVE_ALL, 46974, "Remove All", false},
        {IDC_SPC_UNDO, 46975, "Undo", false},
    };
    const auto labelled = [](const CSPCWizFileSelectionDlg& page, const QString& text) {
        const QList<QLabel*> labels = page.findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(), [&text](const QLabel* label) { return label->text() == text; });
    };
    // What the page shows for a caption; a label without an id is looked
    // for by its words.
    const auto expectCaption = [&labelled](const CSPCWizFileSelectionDlg& page, const SCaption& c, const QString& text) {
        if (c.control == 0) {
            EXPECT_TRUE(labelled(page, text)) << c.text;
            return;
        }
        const auto* button = page.GetDlgItemAs<QAbstractButton>(c.control);
        ASSERT_NE(button, nullptr) << c.text;
        EXPECT_EQ(button->text().toStdString(), text.toStdString()) << c.text;
    };
    CStringTable::Texts translated;
    for (const SCaption& c : captions)
        translated[c.text] = "<" + std::to_string(c.text) + ">";
    translated[46963] = "<46963>";
    for (const int pageMode : {0, 3, 6}) {
        SCOPED_TRACE(pageMode);
        for (const bool english : {true, false}) {
            SCOPED_TRACE(english ? "English" : "another language");
            std::optional<kalvix::test::SScopedEnglishTexts> pack;
            std::optional<CScopedStringTable> other;
            if (english) {
                pack.emplace();
                ASSERT_TRUE(pack->Loaded());
            } else {
                other.emplace(translated);
            }
            CSimpleTrendAnalysis trend;
            CSPCWizard wizard(nullptr, &trend, 0, nullptr);
            CSPCWizFileSelectionDlg page(&wizard, pageMode);
            for (const SCaption& c : captions) {
                if (c.ordinaryOnly && pageMode != 0)
                    continue;
                expectCaption(page, c, english ? QString::fromUtf8(c.english) : QString::fromStdString(translated[c.text]));
            }
            // The reference kinds name their reference run instead of a folder.
            if (pageMode != 0) {
                EXPECT_TRUE(labelled(page, english ? QStringLiteral("Reference run:") : QStringLiteral("<46963>")));
            }
        }
    }
}

// Runs picked one by one: the folder search's controls step aside, the
// temporary run (in any case), a run already listed and a file that does not
// read are left out, the runs come newest choice first and go with one undo.
TEST(SpcWizard, RunsPickedOneByOneAreAddedAndUndoneTogether)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-pick");
    const fs::path& dir = scratch.Dir();
    const std::string a = WriteRunOfType(dir, "a.vek", 0), b = WriteRunOfType(dir, "b.vek", 0);
    const std::string temporary = WriteRunOfType(dir, "TempFile.vek", 0);
    const std::string broken = (dir / "broken.vek").string();
    std::ofstream(broken) << "not a run";
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 0, nullptr);
    CSPCWizFileSelectionDlg page(&wizard, 0);
    dynamic_cast<QRadioButton*>(page.GetDlgItem(IDC_SPC_PICK_RUNS))->setChecked(true);
    EXPECT_FALSE(page.GetDlgItem(IDC_SPC_SEARCH)->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(IDC_SPC_FOLDER)->isEnabled());
    EXPECT_TRUE(page.GetDlgItem(IDC_SPC_ADD_RUNS)->isEnabled());
    EXPECT_EQ(wizard.GetSearch().m_bManualSelection, 1);

    EXPECT_EQ(page.AddRuns({a.c_str(), temporary.c_str(), broken.c_str(), b.c_str()}), 2);
    ASSERT_EQ(wizard.GetRunCount(), 2);
    EXPECT_EQ(wizard.GetRuns()[0].m_strPath, CString(b.c_str()));
    EXPECT_EQ(wizard.GetRuns()[1].m_strPath, CString(a.c_str()));
    EXPECT_EQ(page.AddRuns({a.c_str()}), 0) << "a listed run is not added twice";
    EXPECT_EQ(page.AddRuns({b.c_str(), (dir / "c.vek").string().c_str()}), 0);
    EXPECT_EQ(page.AddRuns({WriteRunOfType(dir, "c.vek", 0).c_str()}), 1);
    ASSERT_TRUE(page.CanUndo());
    page.Undo();
    EXPECT_EQ(wizard.GetRunCount(), 2) << "undo takes back the last addition only";

    // Picking runs keeps no folder search: the trend does not search again.
    ASSERT_TRUE(page.IsPageComplete(TRUE));
    ASSERT_NE(trend.GetSpcSearch(), nullptr);
    EXPECT_EQ(trend.GetSpcSearch()->m_bManualSelection, 1);
    dynamic_cast<QRadioButton*>(page.GetDlgItem(IDC_SPC_SEARCH_FOLDER))->setChecked(true);
    EXPECT_TRUE(page.GetDlgItem(IDC_SPC_SEARCH)->isEnabled());
    EXPECT_FALSE(page.GetDlgItem(IDC_SPC_ADD_RUNS)->isEnabled());
    EXPECT_EQ(wizard.GetSearch().m_bManualSelection, 0);
}

// A reference run must be a baseline survey run; the trend keeps its path
// and the auto-update flag of the page.
TEST(SpcWizard, TheReferenceRunIsABaselineSurvey)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-refkind");
    const fs::path& dir = scratch.Dir();
    struct SReferenceCase
    {
        const char* name;
        int runType;
        bool accepted;
    } cases[] = {{"plain.vek", 0, false}, {"survey4.vek", 4, true}, {"survey6.vek", 6, true}, {"overlay.vek", 5, false}};
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 3, nullptr);
    CSPCWizFileSelectionDlg page(&wizard, 3);
    for (const SReferenceCase& c : cases) {
        const std::string path = WriteRunOfType(dir, c.name, c.runType);
        ASSERT_FALSE(path.empty());
        SToldTexts told;
        EXPECT_EQ(page.ChooseReferenceRun(path.c_str()), c.accepted) << c.name;
        EXPECT_EQ(told.Told(752), !c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(page.GetReferencePath(), CString(path.c_str()));
            ASSERT_NE(wizard.GetReferenceRun(), nullptr);
            EXPECT_EQ(wizard.GetReferenceRun()->GetRunType(), c.runType);
        }
    }
    EXPECT_TRUE(page.GetReferencePath().Find("survey6") >= 0) << "a refused run keeps the one chosen before";
    SToldTexts told;
    EXPECT_FALSE(page.ChooseReferenceRun((dir / "missing.vek").string().c_str()));
    EXPECT_TRUE(told.Told(752));
    ListRuns(wizard, 2);
    page.SetAutoUpdate(1);
    ASSERT_TRUE(page.IsPageComplete(TRUE));
    EXPECT_EQ(trend.GetAutoUpdate(), 1);
    ASSERT_EQ(trend.GetSearchStringCount(), 2);
    EXPECT_EQ(trend.GetSearchString(0), page.GetReferencePath());
}

// The ZAV SPC follows the maximum temperature and the time above the levels
// of its reference run's recipe.
TEST(SpcWizard, TheZavTrendFollowsTheReferenceRunsTimeAboveItsLevels)
{
    kalvix::ui::test::App();
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 3, nullptr);
    wizard.CreatePages();
    ASSERT_NE(wizard.GetReferenceRun(), nullptr) << "the ZAV pages start with an empty reference run";
    auto reference = MakeSampleRun(2, 20, [](int, int sample) { return 500.0 + sample; }, true);
    ASSERT_NE(reference->GetRecipe(), nullptr);
    auto* levels = new CTimeAtMeasurementAnalysisParameters;
    levels->AddLevel(585, 1, -1);
    reference->GetRecipe()->AddAnalysisParameters(levels);
    wizard.SetReferenceRun(std::move(reference));
    wizard.ApplyToTrendAnalysis();
    ASSERT_EQ(trend.GetParametersCount(), 2);
    ASSERT_NE(trend.GetParameters(1)->GetAnalysis(), nullptr);
    EXPECT_EQ(trend.GetParameters(0)->GetAnalysis()->GetType(), 2);
    EXPECT_EQ(trend.GetParameters(1)->GetAnalysis()->GetType(), 3);
    EXPECT_EQ(trend.GetParameters(1)->m_nCaptionId, 24062);
    EXPECT_EQ(trend.m_nTrendKind, 1);
}

// Column clicks: the list turns each column's own direction (ascending
// first, also after other columns); the survey grid sorts another column
// ascending and reverses only the same column clicked again.
TEST(SpcWizard, ColumnClicksSortTheRuns)
{
    kalvix::ui::test::App();
    auto listRuns = [](CSPCWizard& wizard) {
        const char* paths[3] = {"/b/Run2.vek", "/a/run1.vek", "/c/Run3.vek"};
        const int days[3] = {2, 3, 1};
        const int alarms[3] = {1, 2, 0};
        for (int i = 0; i < 3; ++i) {
            SFileObject run;
            run.m_strPath = paths[i];
            run.m_date = COleDateTime(2026, 3, days[i], 8, 0, 0);
            run.m_nAlarmState = alarms[i];
            wizard.AddRun(run);
        }
    };
    auto order = [](const CSPCWizard& wizard) {
        std::string names;
        for (const SFileObject& run : wizard.GetRuns())
            names += fs::path(run.m_strPath.GetString()).stem().string().back();
        return names;
    };
    struct SClickCase
    {
        int column;
        const char* order;   // the last digits of the names
    };
    const struct
    {
        int mode;
        const char* columns;
        std::vector<SClickCase> clicks;
    } pages[] = {
        // Names compare case first ("Run" before "run").
        {0, "list column", {{0, "231"}, {0, "132"}, {2, "321"}, {1, "123"}, {2, "123"}, {0, "231"}}},
        {6, "grid column", {{1, "123"}, {1, "321"}, {2, "321"}, {2, "123"}, {3, "321"}, {1, "123"}}},
    };
    for (const auto& shown : pages) {
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, shown.mode, nullptr);
        CSPCWizFileSelectionDlg page(&wizard, shown.mode);
        listRuns(wizard);
        for (const SClickCase& c : shown.clicks) {
            page.SortList(c.column);
            EXPECT_EQ(order(wizard), c.order) << shown.columns << " " << c.column;
        }
    }
}

// With "ShowPuForFo" the F0 result is named PU, in the list of results and
// over its limits.
TEST(SpcWizard, F0IsNamedPuWhileTheOptionsAskForIt)
{
    kalvix::ui::test::App();
    SScratchOptions settings("kalvix-spc-pu");
    CGlobalOptions& options = settings.options;
    CUnitsFormatter units;
    for (int pu = 0; pu <= 1; ++pu) {
        options.SetShowPuForFo(pu);
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, &options);
        CSPCWizSelectAnalysis page(&wizard, 0);
        page.SetUnits(&units);
        ChooseResult(page, 33451);
        const QString expected = QString::fromUtf8(LoadWizardString(pu ? 33721 : 33451).GetString());
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(dynamic_cast<QComboBox*>(page.GetDlgItem(IDC_SPC_SELECTION))->currentText(), expected) << pu;
        wizard.m_nSelectionId = 33451;
        CSPCWizSelectLimits limits(&wizard);
        limits.SetUnits(&units);
        limits.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(dynamic_cast<QLabel*>(limits.GetDlgItem(IDC_SPC_LIMITS_SELECTION))->text(), expected) << pu;
    }
}

// The F0 result starts from the lethality of the display's unit and takes a
// reference temperature from -200 to 1370 degrees and a z value of 0.1 or
// more.
TEST(SpcWizard, TheF0ResultTakesItsReferenceAndZValue)
{
    kalvix::ui::test::App();
    CUnitsFormatter units;
    struct SF0Case
    {
        const char* reference;
        const char* zValue;
        bool accepted;
    } cases[] = {{"121.1", "10", true}, {"-200", "0.1", true}, {"1370", "0", false},
                 {"-201", "10", false}, {"121.1", "1371", false}, {"hot", "10", false}};
    for (const SF0Case& c : cases) {
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        CSPCWizSelectAnalysis page(&wizard, 0);
        page.SetUnits(&units);
        ChooseResult(page, 33451);
        EXPECT_EQ(ShownNumber(page, IDC_SPC_F0_REFERENCE), 63) << "the F0 default in degrees C";
        EXPECT_NEAR(ShownNumber(page, IDC_SPC_F0_Z_VALUE), 5.5, 1e-9);
        page.SetDlgItemText(IDC_SPC_F0_REFERENCE, c.reference);
        page.SetDlgItemText(IDC_SPC_F0_Z_VALUE, c.zValue);
        SToldTexts told;
        EXPECT_EQ(page.IsPageComplete(TRUE) != 0, c.accepted) << c.reference << " " << c.zValue;
        EXPECT_EQ(told.texts.empty(), c.accepted) << c.reference << " " << c.zValue;
        const auto* f0 = dynamic_cast<const CF0AnalysisParameters*>(wizard.GetSelectionParameters());
        ASSERT_EQ(f0 != nullptr, c.accepted);
        if (c.accepted) {
            EXPECT_NEAR(f0->GetReferenceTemperature(0).GetCelsius(), std::atof(c.reference), 1e-9);
            EXPECT_NEAR(f0->GetZValue(0).GetCelsius(), std::atof(c.zValue), 1e-9);
        }
    }
}

// The area under the curve: a threshold and a time window only when
// checked; a window that ends before it starts is refused.
TEST(SpcWizard, TheAreaUnderTheCurveTakesItsThresholdAndTimeWindow)
{
    kalvix::ui::test::App();
    CUnitsFormatter units;
    struct SAreaCase
    {
        bool threshold;
        bool window;
        std::int64_t startMs, endMs;
        bool accepted;
    } cases[] = {{false, false, 90000, 30000, true},   // an unchecked window is not read
                 {true, true, 30000, 90000, true},
                 {false, true, 60000, 60000, true},
                 {false, true, 90000, 30000, false}};
    for (const SAreaCase& c : cases) {
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        CSPCWizSelectAnalysis page(&wizard, 0);
        page.SetUnits(&units);
        ChooseResult(page, 33481);
        EXPECT_FALSE(page.GetDlgItem(IDC_SPC_AREA_THRESHOLD)->isEnabled());
        dynamic_cast<QCheckBox*>(page.GetDlgItem(IDC_SPC_AREA_USE_THRESHOLD))->setChecked(c.threshold);
        dynamic_cast<QCheckBox*>(page.GetDlgItem(IDC_SPC_AREA_USE_WINDOW))->setChecked(c.window);
        EXPECT_EQ(page.GetDlgItem(IDC_SPC_AREA_THRESHOLD)->isEnabled(), c.threshold);
        EXPECT_EQ(page.GetDlgItem(IDC_SPC_AREA_START)->isEnabled(), c.window);
        page.SetDlgItemText(IDC_SPC_AREA_THRESHOLD, "150");
        page.SetDlgItemText(IDC_SPC_AREA_START, CString(units.FormatTime(c.startMs).c_str()));
        page.SetDlgItemText(IDC_SPC_AREA_END, CString(units.FormatTime(c.endMs).c_str()));
        SToldTexts told;
        EXPECT_EQ(page.IsPageComplete(TRUE) != 0, c.accepted) << c.startMs << " " << c.endMs;
        EXPECT_EQ(told.Told(41950), !c.accepted) << (told.texts.empty() ? std::string() : told.texts[0]);
        const auto* area = dynamic_cast<const CAreaUnderCurveAnalysisParameters*>(wizard.GetSelectionParameters());
        ASSERT_EQ(area != nullptr, c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ(area->UseBaseTemperature, c.threshold ? 1 : 0);
        EXPECT_EQ(area->BaseTemperature, c.threshold ? 150.0 : 20.0);
        EXPECT_EQ(area->UseTimeLimits, c.window ? 1 : 0);
        if (c.window) {
            EXPECT_EQ(area->StartTime.GetMilliseconds(), c.startMs);
            EXPECT_EQ(area->EndTime.GetMilliseconds(), c.endMs);
        }
    }
}

// A new ZAV SPC proposes the temperature and time bands of its reference
// run's furnace recipe and names the level the times are over; changing the
// limits of one shows its two items' limits.
TEST(SpcWizard, TheZavLimitsComeFromTheReferenceRunOrTheTrend)
{
    kalvix::ui::test::App();
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 3, nullptr);
    CSPCWizSelectLimitsZAV page(&wizard);
    double temperatures[5], times[5];
    page.FillLimits(temperatures, times);
    EXPECT_EQ(std::vector<double>(temperatures, temperatures + 5), std::vector<double>(5, 0.0)) << "no reference run";
    EXPECT_EQ(page.GetLevelTemperature(), 0.0);

    auto reference = MakeSampleRun(2, 20, [](int, int sample) { return 580.0 + sample; }, true);
    auto* recipe = new CFurnaceRecipe;
    ASSERT_NE(recipe->GetTimeAtLevelParameters(), nullptr);
    static_cast<CTimeAtMeasurementAnalysisParameters*>(recipe->GetTimeAtLevelParameters())->AddLevel(585, 1, -1);
    CTemperatureLimits* band = recipe->GetTemperatureLimits();
    band->SetUpperFail(610);
    band->SetUpperWarning(605);
    band->SetNominal(600);
    band->SetLowerWarning(595);
    band->SetLowerFail(590);
    recipe->GetTimeLimits()->SetUpperFail(CMilliseconds(420000));
    recipe->GetTimeLimits()->SetNominal(CMilliseconds(240000));
    recipe->GetTimeLimits()->SetLowerFail(CMilliseconds(60000));
    reference->GetProcessFile()->SetRecipe(recipe, 1);
    wizard.SetReferenceRun(std::move(reference));
    page.FillLimits(temperatures, times);
    EXPECT_EQ(std::vector<double>(temperatures, temperatures + 5), (std::vector<double>{610, 605, 600, 595, 590}));
    EXPECT_EQ(std::vector<double>(times, times + 5), (std::vector<double>{420000, 0, 240000, 0, 60000}));
    EXPECT_EQ(page.GetLevelTemperature(), 585.0);
    // The ZAV trend's second item follows the time above that level.
    wizard.ApplyToTrendAnalysis();
    ASSERT_EQ(trend.GetParametersCount(), 2);
    const auto* levels =
        dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(trend.GetParameters(1)->GetAnalysisParameters());
    ASSERT_NE(levels, nullptr);
    ASSERT_GT(levels->GetLevelCount(), 0);
    EXPECT_EQ(levels->GetLevel(0), 585.0);

    // Changing the limits: the trend's own rows (inner lower, inner upper,
    // outer lower, outer upper) and its time-at-level item's level.
    const double rows[2][5] = {{700, 690, 680, 670, 660}, {9000, 8000, 7000, 6000, 5000}};
    for (int set = 0; set < 2; ++set)
        trend.GetParameters(set)->SetLimitRow(rows[set], false);
    CSPCWizard editor(nullptr, &trend, 5, nullptr);
    CSPCWizSelectLimitsZAV editPage(&editor);
    editPage.FillLimits(temperatures, times);
    EXPECT_EQ(std::vector<double>(temperatures, temperatures + 5), std::vector<double>(rows[0], rows[0] + 5));
    EXPECT_EQ(std::vector<double>(times, times + 5), std::vector<double>(rows[1], rows[1] + 5));
    EXPECT_EQ(editPage.GetLevelTemperature(), 585.0);

    // The grid shows them; completing writes both columns back.
    CUnitsFormatter units;
    editPage.SetUnits(&units);
    editPage.OnActivatePage(TRUE, TRUE);
    CSPCLimitsGridZAV* grid = editPage.GetGrid();
    ASSERT_EQ(grid->GetRowCount(), 5);
    grid->SetValueRange(CGXRange(3, 1), CString("682"));
    grid->SetValueRange(CGXRange(3, 2), CString(units.FormatTime(7500).c_str()));
    ASSERT_EQ(editPage.IsPageComplete(TRUE), 1);
    EXPECT_DOUBLE_EQ(trend.GetParameters(0)->GetTarget(0), 682);
    EXPECT_DOUBLE_EQ(trend.GetParameters(0)->GetLimit(3, 0), 700) << "outer upper";
    EXPECT_DOUBLE_EQ(trend.GetParameters(1)->GetTarget(0), 7500);
    EXPECT_DOUBLE_EQ(trend.GetParameters(1)->GetLimit(0, 0), 6000) << "inner lower";
}

// Proposed limits come as one set; remembered ones and a trend's own come
// with the number of sets they had.
TEST(SpcWizard, TheLimitsPageChoosesOneOrTwoSets)
{
    kalvix::ui::test::App();
    SScratchOptions settings("kalvix-spc-sets");
    CGlobalOptions& options = settings.options;
    CUnitsFormatter units;
    auto checked = [](const CWizardDlgBase& page) {
        return std::pair<bool, bool>{page.IsDlgButtonChecked(IDC_SPC_ONE_SET) != 0,
                                     page.IsDlgButtonChecked(IDC_SPC_TWO_SETS) != 0};
    };
    {
        // A fixed proposal.
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, &options);
        wizard.m_nSelectionId = 24105;
        CSPCWizSelectLimits page(&wizard);
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(checked(page), (std::pair<bool, bool>{true, false}));
    }
    options.SetRememberSPCLimits(1);
    options.SaveSPCLimits(33439, 0, 240, 230, 220, 210, 200);
    {
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, &options);
        wizard.m_nSelectionId = 33439;
        CSPCWizSelectLimits page(&wizard);
        page.SetUnits(&units);
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(checked(page), (std::pair<bool, bool>{false, true})) << "remembered two sets";
        EXPECT_EQ(LimitCell(page, 2).toDouble(), 230);
    }
    {
        // A trend of two sets whose result stays keeps them.
        CSimpleTrendAnalysis trend;
        trend.AddAnalysis(2, 1, nullptr, 0, 0, true, nullptr);
        const double row[5] = {300, 290, 280, 270, 260};
        trend.GetParameters(0)->SetLimitRow(row, false);
        options.SetRememberSPCLimits(0);
        CSPCWizard wizard(nullptr, &trend, 2, &options);
        wizard.m_nSelectionId = 33439;
        CSPCWizSelectLimits page(&wizard);
        page.SetUnits(&units);
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(checked(page), (std::pair<bool, bool>{false, true}));
        EXPECT_DOUBLE_EQ(LimitCell(page, 4).toDouble(), 270);
    }
    {
        // F0 limits are kept in milliseconds and shown in minutes; a one-set
        // row gives the middles as the inner limits.
        CSimpleTrendAnalysis trend;
        trend.AddAnalysis(GetSelectionAnalysisType(33451) & 0xFFFF, GetSelectionResultItem(33451, false), nullptr, 0, 0,
                          true, nullptr);
        ASSERT_EQ(GetTrendSelectionId(&trend), 33451);
        const double row[5] = {600000, 0, 300000, 0, 120000};
        trend.GetParameters(0)->SetLimitRow(row, true);
        CSPCWizard wizard(nullptr, &trend, 2, &options);
        wizard.m_nSelectionId = 33451;
        CSPCWizSelectLimits page(&wizard);
        page.SetUnits(&units);
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(checked(page), (std::pair<bool, bool>{true, false}));
        EXPECT_NEAR(LimitCell(page, 1).toDouble(), 10, 1e-9);
        EXPECT_NEAR(LimitCell(page, 3).toDouble(), 2, 1e-9);
        page.OnActivatePage(FALSE, TRUE);
        EXPECT_DOUBLE_EQ(wizard.m_limits[0], 600000);
        EXPECT_DOUBLE_EQ(wizard.m_limits[4], 120000);
    }
}

// Limits proposed from the sample run come from the run worked out with the
// level chosen on the result page: a higher level gives a shorter time.
TEST(SpcWizard, TheProposalFromTheSampleRunUsesTheChosenLevel)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-proposal");
    // Two probes climbing 3 degrees a second for 100 s.
    auto run = MakeSampleRun(2, 100, [](int, int sample) { return 3.0 * sample; }, true);
    run->SetStartDateTime(COleDateTime(2026, 3, 1, 10, 0, 0));
    const std::string path = (scratch.Dir() / "ramp.vek").string();
    ASSERT_TRUE(WriteSampleRun(run.get(), path.c_str()));
    CUnitsFormatter units;
    auto proposedTarget = [&](double level) {
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        SFileObject file;
        file.m_strPath = path.c_str();
        file.m_date = COleDateTime(2026, 3, 1, 10, 0, 0);
        wizard.AddRun(file);
        wizard.m_nSelectionId = 33442;
        CTimeAtMeasurementAnalysisParameters levels;
        levels.AddLevel(level, 1, -1);
        wizard.SetSelectionParameters(&levels);
        CSPCWizSelectLimits page(&wizard);
        page.SetUnits(&units);
        page.OnActivatePage(TRUE, TRUE);
        page.OnActivatePage(FALSE, TRUE);
        return wizard.m_limits[2];
    };
    // Above 150 degrees from 50 s to 99 s, above 240 from 80 s.
    EXPECT_NEAR(proposedTarget(150), 49000, 1500);
    EXPECT_NEAR(proposedTarget(240), 19000, 1500);
}

// F0 is proposed in minutes, as the grid shows it, from a run held at the
// reference temperature: 13.5 minutes of lethality propose a target of 14
// minutes (kept in milliseconds) and limits a tenth of it apart, not the
// run's milliseconds taken for minutes.
TEST(SpcWizard, TheF0ProposalIsInMinutes)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-f0-proposal");
    // Two probes at 121.1 degrees for 810 s, sampled every 10 s.
    auto run = MakeSampleRun(2, 82, [](int, int) { return 121.1; }, true, 10000);
    run->SetStartDateTime(COleDateTime(2026, 3, 1, 10, 0, 0));
    const std::string path = (scratch.Dir() / "retort.vek").string();
    ASSERT_TRUE(WriteSampleRun(run.get(), path.c_str()));
    CUnitsFormatter units;
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 0, nullptr);
    SFileObject file;
    file.m_strPath = path.c_str();
    file.m_date = COleDateTime(2026, 3, 1, 10, 0, 0);
    wizard.AddRun(file);
    wizard.m_nSelectionId = 33451;
    CF0AnalysisParameters f0;
    f0.SetReferenceTemperature(0, CDegreesC(121.1, kUnitCelsius));
    f0.SetZValue(0, CDegreesC(10, kUnitCelsius));
    wizard.SetSelectionParameters(&f0);
    CSPCWizSelectLimits page(&wizard);
    page.SetUnits(&units);
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_NEAR(LimitCell(page, 1).toDouble(), 14 + 2 * 1.4, 1e-6) << "upper, minutes";
    EXPECT_NEAR(LimitCell(page, 2).toDouble(), 14, 1e-6) << "target, minutes";
    EXPECT_NEAR(LimitCell(page, 3).toDouble(), 14 - 2 * 1.4, 1e-6) << "lower, minutes";
    page.OnActivatePage(FALSE, TRUE);
    EXPECT_NEAR(wizard.m_limits[2], 14 * 60000.0, 1e-3);
    EXPECT_NEAR(wizard.m_limits[0], (14 + 2 * 1.4) * 60000.0, 1e-3);
}

// A solar installation offers the solar results first. Their band slopes
// run from the first temperature on: upwards for the rising slope, down
// for the falling one; a second temperature the other way is refused.
TEST(SpcWizard, TheSolarBandSlopesRunFromTheirFirstTemperature)
{
    kalvix::ui::test::App();
    EXPECT_EQ(CSPCWizSelectAnalysis::SelectionsOfMode(0, false, kFamilySolar).front(), 24166);
    EXPECT_EQ(CSPCWizSelectAnalysis::SelectionsOfMode(0, false, kFamilyNone).front(), 33439);
    CGlobalOptions options(kFamilySolar);
    CUnitsFormatter units;
    struct SBandCase
    {
        int selection;
        const char* first;
        const char* second;
        bool accepted;
    } cases[] = {{24168, "300", "400", true},  {24168, "300", "299", false}, {24168, "300", "300", true},
                 {24169, "400", "300", true},  {24169, "400", "401", false}};
    for (const SBandCase& c : cases) {
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, &options);
        CSPCWizSelectAnalysis page(&wizard, 0);
        page.SetUnits(&units);
        ChooseResult(page, c.selection);
        // The solar defaults of 300 and 400 degrees, in the slope's order.
        EXPECT_EQ(ShownNumber(page, IDC_SPC_BAND_FIRST), c.selection == 24168 ? 300 : 400) << c.selection;
        page.SetDlgItemText(IDC_SPC_BAND_FIRST, c.first);
        page.SetDlgItemText(IDC_SPC_BAND_SECOND, c.second);
        SToldTexts told;
        EXPECT_EQ(page.IsPageComplete(TRUE) != 0, c.accepted) << c.selection << " " << c.second;
        EXPECT_EQ(told.texts.empty(), c.accepted) << c.selection << " " << c.second;
        const auto* solar = dynamic_cast<const CSolarAnalysisParameters*>(wizard.GetSelectionParameters());
        ASSERT_EQ(solar != nullptr, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(solar->GetLowTemperature().GetCelsius(), std::atof(c.first));
            EXPECT_EQ(solar->GetHighTemperature().GetCelsius(), std::atof(c.second));
        }
    }
}

// Browsing runs: the run selected in the survey grid goes to the document
// to be shown or opened; without a selection nothing goes.
TEST(SpcWizard, BrowsingRunsOpensTheSelectedRun)
{
    kalvix::ui::test::App();
    CUnitsFormatter units;
    CFakeAppServices services;
    services.unitsFormatter = &units;
    CSPCWizard wizard(nullptr, nullptr, 9, nullptr);
    std::vector<std::string> opened;
    wizard.m_openRun = [&opened](const CString& path) { opened.emplace_back(path.GetString()); };
    CSPCWizFileSelectionDlg page(&wizard, 6);
    EXPECT_FALSE(page.GetDlgItem(IDC_SPC_OPEN_RUN)->isEnabled()) << "nothing listed";
    ListRuns(wizard, 3);
    page.SortList(1);
    EXPECT_TRUE(page.GetDlgItem(IDC_SPC_OPEN_RUN)->isEnabled());
    // Sorting the grid selects its first row; the second is chosen here.
    auto* grid = dynamic_cast<CGXGridCore*>(page.GetDlgItem(IDC_SPC_RUN_GRID));
    ASSERT_NE(grid, nullptr);
    grid->SetCurrentCell(2, 1);
    page.OpenSelectedRun();
    EXPECT_EQ(opened, (std::vector<std::string>{"/runs/r1.vek"}));
}

// A furnace installation is offered the furnace's own results, never the
// wave's, the board's, the liquidus's, the kiln's nor F0; a food one keeps F0
// and loses the soldering and kiln results; the other families keep the list.
TEST(SpcWizard, AnInstallationIsOfferedItsOwnResults)
{
    const int soldering[] = {33450, 24132, 33455, 33456, 33457, 33458, 33452, 33465, 33592};
    const int kiln[] = {33459, 33460, 33461};
    const struct
    {
        int family;
        bool soldering;
        bool f0;
    } cases[] = {{kFamilyFurnace, false, false}, {kFamilyFood, false, true}, {kFamilyOven, true, true},
                 {kFamilyReflow, true, true}};
    for (const auto& c : cases) {
        const std::vector<int> offered = CSPCWizSelectAnalysis::SelectionsOfMode(0, true, c.family);
        auto has = [&offered](int id) { return std::find(offered.begin(), offered.end(), id) != offered.end(); };
        for (int id : soldering)
            EXPECT_EQ(has(id), c.soldering) << c.family << " " << id;
        for (int id : kiln)
            EXPECT_EQ(has(id), c.soldering) << c.family << " " << id;
        EXPECT_EQ(has(33451), c.f0) << c.family;
        for (int id : {33439, 33440, 33441, 33442, 33446})
            EXPECT_TRUE(has(id)) << c.family << " " << id;
        // A furnace's survey measures follow its temperatures, and only a
        // furnace is offered them.
        const bool furnace = c.family == kFamilyFurnace;
        for (int id : {41418, 41419, 41420})
            EXPECT_EQ(has(id), furnace) << c.family << " " << id;
        if (furnace) {
            EXPECT_EQ(std::vector<int>(offered.begin(), offered.begin() + 5),
                      (std::vector<int>{33439, 33440, 41418, 41419, 41420}));
        }
    }
}

// Every result hands the wizard parameters of its own analysis, worked out
// over the whole oven unless the user picks zones.
TEST(SpcWizard, EveryResultHandsOnParametersOfItsAnalysis)
{
    kalvix::ui::test::App();
    CUnitsFormatter units;
    for (int mode : {0, 6}) {
        for (int id : CSPCWizSelectAnalysis::SelectionsOfMode(mode, true)) {
            CSimpleTrendAnalysis trend;
            CSPCWizard wizard(nullptr, &trend, 0, nullptr);
            CSPCWizSelectAnalysis page(&wizard, mode);
            page.SetUnits(&units);
            ChooseResult(page, id);
            SToldTexts told;
            page.IsPageComplete(TRUE);
            const CAnalysisParameters* parameters = wizard.GetSelectionParameters();
            ASSERT_NE(parameters, nullptr) << id;
            EXPECT_EQ(parameters->GetType(), GetSelectionAnalysisType(id) & 0xffff) << id;
            EXPECT_EQ(parameters->GetZoneCalculation().GetCalculationType(), CZoneCalculation::typeWholeRun) << id;
        }
    }
}

// A zone result over the sample run's oven: a zone, a stretch of zones or a
// zone group's name; a zone the oven does not have is refused.
TEST(SpcWizard, AZoneResultTakesTheZonesTyped)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-zones");
    const fs::path& dir = scratch.Dir();
    auto sample = LevelRun();
    const std::string path = (dir / "r.vek").string();
    ASSERT_TRUE(WriteSampleRun(sample.get(), path.c_str()));
    struct SZoneCase
    {
        int selection;
        const char* text;   // nullptr: the whole oven
        bool accepted;
        int first, last;
    } cases[] = {
        {33439, nullptr, true, 0, 0}, {33439, "3", true, 2, 2},  {33446, "2-4", true, 1, 3},
        {33448, "full", true, 0, 3},  {33442, "5", false, 0, 0}, {33440, "4-2", false, 0, 0},
    };
    for (const SZoneCase& c : cases) {
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        AddListedRun(wizard, path);
        CSPCWizSelectAnalysis page(&wizard, 0);
        ChooseResult(page, c.selection);
        page.OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(page.GetHeatedZoneCount(), 4);
        ASSERT_FALSE(page.GetDlgItem(IDC_SPC_ZONE_TEXT)->isEnabled()) << "the whole oven to begin with";
        if (c.text != nullptr) {
            page.CheckRadioButton(IDC_SPC_ZONE_WHOLE_OVEN, IDC_SPC_ZONE_RANGE, IDC_SPC_ZONE_RANGE);
            EXPECT_TRUE(page.GetDlgItem(IDC_SPC_ZONE_TEXT)->isEnabled());
            page.SetDlgItemText(IDC_SPC_ZONE_TEXT, CString(c.text));
        }
        SToldTexts told;
        EXPECT_EQ(page.IsPageComplete(TRUE) != 0, c.accepted) << c.selection << " " << (c.text ? c.text : "oven");
        EXPECT_EQ(told.texts.empty(), c.accepted) << c.selection;
        if (!c.accepted)
            continue;
        const CZoneCalculation& zones = wizard.GetSelectionParameters()->GetZoneCalculation();
        if (c.text == nullptr) {
            EXPECT_EQ(zones.GetCalculationType(), CZoneCalculation::typeWholeRun);
            continue;
        }
        ASSERT_EQ(zones.GetCalculationType(), CZoneCalculation::typeRanges) << c.text;
        ASSERT_EQ(zones.GetRangeCount(), 1);
        int first = -1, last = -1;
        zones.GetRange(first, last, 0);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(last, c.last) << c.text;
    }

    // The recipe's zones come back in the zone text, by name where a group
    // spans them.
    std::vector<COvenZoneGroup> groups{COvenZoneGroup("pre", 1, 2), COvenZoneGroup("full", 1, 4)};
    EXPECT_EQ(std::string(CSPCWizSelectAnalysis::FormatZoneRange(2, 2, groups).GetString()), "3");
    EXPECT_EQ(std::string(CSPCWizSelectAnalysis::FormatZoneRange(1, 3, groups).GetString()), "2-4");
    EXPECT_EQ(std::string(CSPCWizSelectAnalysis::FormatZoneRange(0, 1, groups).GetString()), "pre");
    EXPECT_EQ(std::string(CSPCWizSelectAnalysis::FormatZoneRange(0, 3, groups).GetString()), "full");

    auto zoned = LevelRun();
    auto* maximum = new CMaximumMinimumAnalysisParameters();
    zoned->GetRecipe()->AddAnalysisParameters(maximum);
    CZoneCalculation recipeZones;
    recipeZones.SetCalculationType(CZoneCalculation::typeRanges);
    recipeZones.SetRange(1, 3, 0);
    maximum->SetZoneCalculation(recipeZones);
    const std::string zonedPath = (dir / "zoned.vek").string();
    ASSERT_TRUE(WriteSampleRun(zoned.get(), zonedPath.c_str()));
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 0, nullptr);
    AddListedRun(wizard, zonedPath);
    CSPCWizSelectAnalysis page(&wizard, 0);
    ChooseResult(page, 33439);
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(page.IsDlgButtonChecked(IDC_SPC_ZONE_RANGE));
    EXPECT_EQ(std::string(page.GetDlgItemText(IDC_SPC_ZONE_TEXT).GetString()), "2-4");
}

// Without a sample run's oven there is nothing to pick zones of.
TEST(SpcWizard, AZoneResultWithoutAnOvenIsOverTheWholeRun)
{
    kalvix::ui::test::App();
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 0, nullptr);
    CSPCWizSelectAnalysis page(&wizard, 0);
    ChooseResult(page, 33439);
    EXPECT_TRUE(page.GetDlgItem(IDC_SPC_ZONE_TEXT)->parentWidget()->isHidden());
    page.CheckRadioButton(IDC_SPC_ZONE_WHOLE_OVEN, IDC_SPC_ZONE_RANGE, IDC_SPC_ZONE_RANGE);
    page.SetDlgItemText(IDC_SPC_ZONE_TEXT, CString("9"));
    ASSERT_TRUE(page.IsPageComplete(TRUE));
    EXPECT_EQ(wizard.GetSelectionParameters()->GetZoneCalculation().GetCalculationType(),
              CZoneCalculation::typeWholeRun);
}

// The main wave's contact time over a temperature, and its parallelism.
TEST(SpcWizard, TheMainWaveResultsTakeTheirSwitches)
{
    kalvix::ui::test::App();
    CUnitsFormatter units;
    struct SWaveCase
    {
        int selection;
        bool checked;
        const char* temperature;
        bool accepted;
    } cases[] = {
        {33456, true, "250", true}, {33456, false, "x", true}, {33456, true, "x", false},
        {33458, true, "", true},    {33458, false, "", true},
    };
    for (const SWaveCase& c : cases) {
        SResultPage shown(units, c.selection);
        CSPCWizSelectAnalysis& page = shown.page;
        CSPCWizard& wizard = shown.wizard;
        const int box = c.selection == 33456 ? IDC_SPC_CONTACT_LEVEL_USED : IDC_SPC_PARALLELISM;
        EXPECT_FALSE(page.GetDlgItem(box)->isHidden());
        page.CheckDlgButton(box, c.checked);
        if (c.selection == 33456) {
            EXPECT_EQ(page.GetDlgItem(IDC_SPC_CONTACT_TEMPERATURE)->isEnabled(), c.checked);
            page.SetDlgItemText(IDC_SPC_CONTACT_TEMPERATURE, CString(c.temperature));
        }
        SToldTexts told;
        page.IsPageComplete(TRUE);
        const auto* wave = dynamic_cast<const CWaveSolderAnalysisParameters*>(wizard.GetSelectionParameters());
        if (!c.accepted) {
            EXPECT_EQ(wave, nullptr) << "a refused temperature hands nothing on";
            EXPECT_FALSE(told.texts.empty());
            continue;
        }
        ASSERT_NE(wave, nullptr) << c.selection;
        if (c.selection == 33458) {
            EXPECT_EQ(wave->m_nContactOption, c.checked ? 1 : 0);
            continue;
        }
        EXPECT_EQ(wave->m_nLevelSwitch, c.checked ? 1 : 0);
        if (c.checked) {
            ASSERT_EQ(wave->m_level.GetLevelCount(), 1);
            EXPECT_NEAR(wave->m_level.GetLevel(0), 250, 1e-9);
            EXPECT_EQ(wave->m_level.IsLevelAbove(0), 1);
        }
    }
}

// Changing the result of a trend that follows no wave-solder result offers
// none, and says so.
TEST(SpcWizard, TheWaveSolderNoteShowsWhenTheyAreNotOffered)
{
    kalvix::ui::test::App();
    struct SNoteCase
    {
        int mode;
        int trendSelection;
        bool note;
    } cases[] = {{0, 33439, false}, {2, 33439, true}, {2, 33456, false}};
    for (const SNoteCase& c : cases) {
        CSimpleTrendAnalysis trend;
        trend.AddAnalysis(GetSelectionAnalysisType(c.trendSelection), GetSelectionResultItem(c.trendSelection, false),
                          nullptr, 0, 0, true, nullptr);
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        CSPCWizSelectAnalysis page(&wizard, c.mode);
        EXPECT_EQ(!page.GetDlgItem(IDC_SPC_WAVE_SOLDER_NOTE)->isHidden(), c.note) << c.mode << " " << c.trendSelection;
        auto* combo = dynamic_cast<QComboBox*>(page.GetDlgItem(IDC_SPC_SELECTION));
        EXPECT_EQ(combo->findData(33456) >= 0, !c.note);
    }
}

// The rise and fall slopes are worked out over the recipe's slope times: the
// rising one over the first, the falling one over the second.
TEST(SpcWizard, TheRiseAndFallSlopesTakeTheRecipesSlopeTimes)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-risefall");
    const fs::path& dir = scratch.Dir();
    auto sample = LevelRun();
    auto* slope = dynamic_cast<CSlopeAnalysisParameters*>(sample->GetRecipe()->FindAnalysisParameters(5, 0));
    if (slope == nullptr) {
        slope = new CSlopeAnalysisParameters();
        sample->GetRecipe()->AddAnalysisParameters(slope);
    }
    slope->SetSlopePeriod(CMilliseconds(7000));
    slope->SetNegativeSlopePeriod(CMilliseconds(9000));
    const std::string path = (dir / "r.vek").string();
    ASSERT_TRUE(WriteSampleRun(sample.get(), path.c_str()));
    for (const auto& [selection, milliseconds] : {std::pair<int, long long>{24193, 7000}, {24194, 9000}}) {
        const int id = selection;
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        AddListedRun(wizard, path);
        CSPCWizSelectAnalysis page(&wizard, 0);
        ChooseResult(page, id);
        page.OnActivatePage(TRUE, TRUE);
        ASSERT_TRUE(page.IsPageComplete(TRUE)) << id;
        const auto* riseFall = dynamic_cast<const CRiseFallAnalysisParameters*>(wizard.GetSelectionParameters());
        ASSERT_NE(riseFall, nullptr);
        EXPECT_EQ(riseFall->GetTimeSetting().GetMilliseconds(), milliseconds) << id;
    }
}

// The runs' start dates show in the run list only for a developer who asks
// for them, in the third column whether or not the folders show.
TEST(SpcWizard, TheRunDatesShowOnlyWhenTheDeveloperOptionIsSet)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-dates");
    const fs::path& dir = scratch.Dir();
    CUnitsFormatter units;
    for (const bool on : {false, true}) {
        const fs::path ini = dir / (on ? "on.ini" : "off.ini");
        std::ofstream(ini) << "[DEBUG]\nShowSPCDatesInWizard=" << (on ? 1 : 0) << "\n";
        CGlobalDebugOptions debug;
        debug.SetIniFile(ini.string());
        ASSERT_TRUE(debug.Load());
        ASSERT_EQ(debug.GetShowSPCDatesInWizard() != 0, on);
        CFakeAppServices services;
        services.unitsFormatter = &units;
        services.debugOptions = &debug;
        for (int mode : {0, 3}) {
            CSimpleTrendAnalysis trend;
            CSPCWizard wizard(nullptr, &trend, mode, nullptr);
            CSPCWizFileSelectionDlg page(&wizard, mode);
            auto* list = dynamic_cast<CFileStringListCtrl*>(page.GetDlgItem(IDC_SPC_RUN_LIST));
            ASSERT_NE(list, nullptr);
            // The coloured header replaces the list's own and still sorts.
            EXPECT_EQ(list->header(), list->GetColourHeader());
            EXPECT_TRUE(list->header()->sectionsClickable());
            for (int day : {2, 1}) {
                SFileObject run;
                run.m_strPath = ("/runs/r" + std::to_string(day) + ".vek").c_str();
                run.m_date = COleDateTime(2026, 3, day, 8, 0, 0);
                wizard.AddRun(run);
            }
            page.SortList(0);
            ASSERT_EQ(list->topLevelItemCount(), 2) << mode;
            EXPECT_EQ(list->columnCount(), on ? 3 : 2) << mode;
            EXPECT_EQ(list->isColumnHidden(1), mode != 0) << "the folders show for a folder search only";
            EXPECT_EQ(list->topLevelItem(0)->text(2).isEmpty(), !on) << mode;
            if (on) {
                EXPECT_EQ(list->columnWidth(2), 80);
            }
        }
    }
}

// Changing the runs of a survey-family trend lists each run as its header
// tells it: its start and its kind, not the file's time stamp.
TEST(SpcWizard, ChangingSurveyRunsReadsEachRunsHeader)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-headers");
    const fs::path& dir = scratch.Dir();
    CSimpleTrendAnalysis trend;
    for (int day : {3, 5}) {
        auto run = MakeSampleRun(2, 20, [day](int probe, int) { return 200.0 + probe + day; }, true);
        run->SetRunType(4);
        run->SetStartDateTime(COleDateTime(2026, 3, day, 9, 30, 0));
        const std::string path = (dir / ("survey" + std::to_string(day) + ".vek")).string();
        ASSERT_TRUE(WriteSampleRun(run.get(), path.c_str()));
        ASSERT_TRUE(trend.AddFile(CString(path.c_str())));
    }
    std::ofstream(dir / "broken.vek") << "not a run";
    ASSERT_TRUE(trend.AddFile(CString((dir / "broken.vek").string().c_str())));
    CSPCWizard wizard(nullptr, &trend, 7, nullptr);
    CSPCWizFileSelectionDlg page(&wizard, 7);
    const auto& runs = wizard.GetRuns();
    ASSERT_EQ(runs.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(runs[i].m_nRunType, 4) << i;
        ASSERT_EQ(runs[i].m_date.GetStatus(), COleDateTime::valid) << i;
        EXPECT_EQ(runs[i].m_date.GetDay(), i == 0 ? 3 : 5);
        EXPECT_EQ(runs[i].m_date.GetHour(), 9);
    }
    EXPECT_EQ(runs[2].m_nRunType, 12) << "a run that does not load stays of unknown kind";
}

// Changing the runs of a survey-family trend shows its reference run
// selected among the reference runs of the run folder and keeps the
// trend's runs listed, also when that reference is not the first one.
TEST(SpcWizard, ChangingSurveyRunsKeepsThemWithTheirReferenceSelected)
{
    kalvix::ui::test::App();
    SScratchOptions settings("kalvix-spc-survey-edit");
    const fs::path dir = settings.folder.Path("runs");
    fs::create_directories(dir);
    settings.options.SetVekfileDir(dir.string().c_str());
    // Baseline runs as the folder keeps them, under their own extension.
    std::vector<std::string> baselines;
    for (const char* name : {"a-baseline", "b-baseline"}) {
        const std::string written = WriteRunOfType(dir, (std::string(name) + ".vek").c_str(), 4);
        ASSERT_FALSE(written.empty());
        baselines.push_back((dir / (std::string(name) + ".vkb")).string());
        fs::rename(written, baselines.back());
    }
    const std::string& second = baselines[1];
    CSimpleTrendAnalysis trend;
    for (const char* name : {"one.vek", "two.vek"})
        ASSERT_TRUE(trend.AddFile(CString(WriteRunOfType(dir, name, 5).c_str())));
    trend.SetSearchStringCount(1);
    trend.SetSearchString(0, CString(second.c_str()));
    CSPCWizard wizard(nullptr, &trend, 7, &settings.options);
    CSPCWizFileSelectionDlg page(&wizard, 7);
    EXPECT_EQ(wizard.GetRunCount(), 2);
    EXPECT_EQ(page.GetReferencePath(), CString(second.c_str()));
    auto* references = dynamic_cast<QListWidget*>(page.GetDlgItem(IDC_SPC_REFERENCE_LIST));
    ASSERT_NE(references, nullptr);
    ASSERT_NE(references->currentItem(), nullptr);
    EXPECT_EQ(references->currentItem()->text(), QString("b-baseline"));
}

// The survey runs a search finds show, as runs already listed do, the
// bands of their recipe's tolerance curve and whether they are in alarm.
TEST(SpcWizard, SurveyRunsFoundShowTheirBandsAndAlarmState)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-survey-found");
    const fs::path& dir = scratch.Dir();
    const std::string reference = WriteRunOfType(dir, "baseline.vek", 4);
    ASSERT_FALSE(reference.empty());
    struct SSurveyRun
    {
        const char* name;
        int bands;
        bool alarm;
    } surveys[] = {{"calm.vek", 1, false}, {"banded.vek", 2, false}, {"alarmed.vek", 2, true}};
    for (const SSurveyRun& survey : surveys) {
        auto run = MakeSampleRun(2, 20, [](int probe, int sample) { return 150.0 + probe + sample; }, true);
        run->SetRunType(5);
        auto* baseline = MakeSampleRun(2, 20, [](int, int) { return 150.0; }, true).release();
        baseline->SetFilename(CString(reference.c_str()));
        run->AddOverlay(baseline);
        CRecipe* recipe = run->GetRecipe();
        ASSERT_NE(recipe, nullptr);
        auto* curve = new CToleranceCurve;
        curve->SetBandCount(survey.bands);
        recipe->AddToleranceCurve(curve);
        if (survey.alarm) {
            recipe->SetToleranceAlarmEnabled(1);
            run->AddAlarm(CAlarm());
        }
        ASSERT_TRUE(WriteSampleRun(run.get(), (dir / survey.name).string().c_str())) << survey.name;
    }
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 6, nullptr);
    CSPCWizFileSelectionDlg page(&wizard, 6);
    ASSERT_TRUE(page.ChooseReferenceRun(reference.c_str()));
    ASSERT_EQ(page.Search(), 3);
    for (const SSurveyRun& survey : surveys) {
        const auto& runs = wizard.GetRuns();
        const auto found = std::find_if(runs.begin(), runs.end(), [&survey](const SFileObject& run) {
            return fs::path(run.m_strPath.GetString()).filename() == survey.name;
        });
        ASSERT_NE(found, runs.end()) << survey.name;
        EXPECT_EQ(found->m_nRunType, 5) << survey.name;
        EXPECT_EQ(found->m_nToleranceBandKind, survey.bands) << survey.name;
        EXPECT_EQ(found->m_nAlarmState, survey.alarm ? 0 : 2) << survey.name;
    }
}

// The levels, ranges and cure schedules of a result are edited on the
// result page's grid, and what is typed there reaches the parameters the
// wizard takes; the other results have no grid.
TEST(SpcWizard, TheResultPageEditsLevelsRangesAndCureSchedulesOnItsGrid)
{
    kalvix::ui::test::App();
    CUnitsFormatter units;
    enum EGrid { kNone, kLevels, kRanges, kSchedules };
    struct SGridCase
    {
        int selection;
        EGrid grid;
        int row, column;
        const char* typed;
        double expected;   // degrees C, as the parameters keep it
    } cases[] = {
        {33442, kLevels, 1, 1, "200", 200},   {33443, kLevels, 1, 1, "90", 90},
        {33592, kLevels, 1, 1, "190", 190},   {24215, kLevels, 1, 1, "175", 175},
        {33444, kRanges, 1, 2, "60", 60},     {24193, kRanges, 1, 3, "170", 170},
        {33464, kRanges, 1, 2, "70", 70},     {33449, kSchedules, 0, 0, nullptr, 0},
        {33439, kNone, 0, 0, nullptr, 0},     {33446, kNone, 0, 0, nullptr, 0},
    };
    for (const SGridCase& c : cases) {
        SResultPage shown(units, c.selection);
        CSPCWizSelectAnalysis& page = shown.page;
        CSPCWizard& wizard = shown.wizard;
        CGXGrid* grid = page.GetParameterGrid();
        switch (c.grid) {
        case kNone: EXPECT_EQ(grid, nullptr) << c.selection; break;
        case kLevels: EXPECT_NE(dynamic_cast<CThresholdGrid*>(grid), nullptr) << c.selection; break;
        case kRanges: EXPECT_NE(dynamic_cast<CRangeGrid*>(grid), nullptr) << c.selection; break;
        case kSchedules: EXPECT_NE(dynamic_cast<CCureScheduleGrid*>(grid), nullptr) << c.selection; break;
        }
        EXPECT_EQ(page.GetDlgItem(IDC_SPC_SELECTION_GRID), grid) << c.selection;
        // A range's other temperature, as shown before typing.
        const double other = c.grid == kRanges ? GridNumber(page, c.row, c.column == 2 ? 3 : 2) : 0;
        if (c.typed != nullptr)
            grid->SetValueRange(CGXRange(static_cast<ROWCOL>(c.row), static_cast<ROWCOL>(c.column)), CString(c.typed));
        ASSERT_TRUE(page.IsPageComplete(TRUE)) << c.selection;
        const CAnalysisParameters* handed = wizard.GetSelectionParameters();
        ASSERT_NE(handed, nullptr) << c.selection;
        if (const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(handed)) {
            ASSERT_EQ(levels->GetLevelCount(), 1);
            EXPECT_DOUBLE_EQ(levels->GetLevel(0), c.expected) << c.selection;
            EXPECT_EQ(levels->IsLevelAbove(0), c.selection == 33443 ? 0 : 1) << "the result decides above or below";
        } else if (c.selection == 33592) {
            EXPECT_DOUBLE_EQ(static_cast<const CSlopeAnalysisParameters*>(handed)->GetThresholdTemperature(), 190);
        } else if (c.selection == 24215) {
            EXPECT_DOUBLE_EQ(static_cast<const CSlopeAnalysisParameters*>(handed)->GetReferenceTemperature(), 175);
        } else if (c.grid == kRanges) {
            const auto* ranges = c.selection == 33464 ? &static_cast<const CWaveSolderAnalysisParameters*>(handed)->m_rise
                                                      : static_cast<const CRiseFallAnalysisParameters*>(handed);
            ASSERT_EQ(ranges->GetRangeCount(), 1) << c.selection;
            // Typed into the lower (column 2) or the upper temperature.
            EXPECT_DOUBLE_EQ(c.column == 2 ? ranges->GetRange(0)->GetLow() : ranges->GetRange(0)->GetHigh(), c.expected);
            EXPECT_NEAR(c.column == 2 ? ranges->GetRange(0)->GetHigh() : ranges->GetRange(0)->GetLow(), other, 0.05);
        } else if (c.grid == kSchedules) {
            EXPECT_EQ(static_cast<const CVantrelValueAnalysisParameters*>(handed)->GetCureScheduleCount(), 1)
                << "a result without a schedule gets the default one";
        }
    }
}

// The single-level results take one level above whatever was typed; the
// default range shows 130 to 310 in Fahrenheit; the page refuses a cure
// schedule the grid refuses, with the grid focused.
TEST(SpcWizard, TheResultPageGridsKeepTheirResultsRules)
{
    kalvix::ui::test::App();
    CUnitsFormatter fahrenheit;
    fahrenheit.SetTemperatureUnit(1);
    {
        SResultPage shown(fahrenheit, 33444);
        CSPCWizSelectAnalysis& page = shown.page;
        EXPECT_NEAR(GridNumber(page, 1, 2), 130, 0.05);
        EXPECT_NEAR(GridNumber(page, 1, 3), 310, 0.05);
        ChooseResult(page, 33465);
        ASSERT_NE(page.GetParameterGrid(), nullptr);
        EXPECT_EQ(page.GetParameterGrid()->GetRowCount(), 1);
        EXPECT_NEAR(GridNumber(page, 1, 1), 361, 0.05);
    }
    CUnitsFormatter units;
    SResultPage shown(units, 33449);
    CSPCWizSelectAnalysis& page = shown.page;
    CGXGrid* grid = page.GetParameterGrid();
    ASSERT_NE(grid, nullptr);
    // The lower temperature limit above the upper one.
    grid->SetValueRange(CGXRange(3, 11), CString("900"));
    grid->SetValueRange(CGXRange(3, 12), CString("100"));
    SToldTexts told;
    EXPECT_FALSE(page.IsPageComplete(TRUE));
    EXPECT_EQ(told.texts.size(), 1u);
    EXPECT_EQ(shown.wizard.GetSelectionParameters(), nullptr) << "a refused schedule hands nothing on";
}

// Changing a trend's result shows the levels it has, all of them for a
// level result and the first for a single-level one, each as the result
// takes it.
TEST(SpcWizard, ChangingALevelResultShowsTheTrendsLevels)
{
    kalvix::ui::test::App();
    CUnitsFormatter units;
    for (const int selection : {33442, 33465}) {
        CTimeAtMeasurementAnalysisParameters levels;
        levels.AddLevel(150, 1, -1);
        levels.AddLevel(170, 0, -1);
        CSimpleTrendAnalysis trend;
        trend.AddAnalysis(GetSelectionAnalysisType(selection) & 0xFFFF, GetSelectionResultItem(selection, false),
                          &levels, 0, 0, true, nullptr);
        CSPCWizard wizard(nullptr, &trend, 2, nullptr);
        CSPCWizSelectAnalysis page(&wizard, 2);
        page.SetUnits(&units);
        ChooseResult(page, selection);
        ASSERT_NE(page.GetParameterGrid(), nullptr);
        const int rows = selection == 33465 ? 1 : 2;
        EXPECT_EQ(page.GetParameterGrid()->GetRowCount(), rows) << selection;
        EXPECT_NEAR(GridNumber(page, 1, 1), 150, 0.05);
        ASSERT_TRUE(page.IsPageComplete(TRUE)) << selection;
        const auto* handed = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(wizard.GetSelectionParameters());
        ASSERT_NE(handed, nullptr);
        ASSERT_EQ(handed->GetLevelCount(), rows) << selection;
        for (int i = 0; i < rows; ++i) {
            EXPECT_DOUBLE_EQ(handed->GetLevel(i), i == 0 ? 150 : 170);
            EXPECT_EQ(handed->IsLevelAbove(i), 1) << "time above: every level above";
        }
    }
}

// The wave-solder results that read the fixture's probes show its picture
// and its note; the others do not.
TEST(SpcWizard, TheFixturePictureShowsForTheWaveSolderFixtureResults)
{
    kalvix::ui::test::App();
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 0, nullptr);
    CSPCWizSelectAnalysis page(&wizard, 0);
    for (const int selection : {33452, 33457, 33458, 33463, 33439, 33456, 33442}) {
        ChooseResult(page, selection);
        const bool shown = selection != 33439 && selection != 33456 && selection != 33442;
        EXPECT_EQ(!page.GetDlgItem(IDC_SPC_SELECTION_PICTURE)->isHidden(), shown) << selection;
        EXPECT_EQ(!page.GetDlgItem(IDC_SPC_SELECTION_PICTURE_TEXT)->isHidden(), shown) << selection;
        EXPECT_EQ(page.GetParameterGrid() != nullptr, selection == 33442) << selection;
    }
}

// The ZAV reference run shows shortened to its field, as much as the
// field's width needs, and whole in the field's tip; changing the trend's
// runs shows the reference it has.
TEST(SpcWizard, TheZavReferenceRunIsShortenedToItsFieldAndWholeInItsTip)
{
    kalvix::ui::test::App();
    const kalvix::testing::TestCaseFolder scratch("kalvix-spc-a-folder-name-long-enough-to-be-shortened");
    const fs::path dir = scratch.Dir() / "and-one-more-folder";
    fs::create_directories(dir);
    const std::string path = WriteRunOfType(dir, "survey4.vek", 4);
    ASSERT_FALSE(path.empty());
    CSimpleTrendAnalysis trend;
    CSPCWizard wizard(nullptr, &trend, 3, nullptr);
    CSPCWizFileSelectionDlg page(&wizard, 3);
    auto* field = dynamic_cast<QLineEdit*>(page.GetDlgItem(IDC_SPC_FOLDER));
    ASSERT_NE(field, nullptr);
    field->resize(160, 24);
    ASSERT_TRUE(page.ChooseReferenceRun(path.c_str()));
    CString tip;
    page.GetToolTipText(field, tip);
    EXPECT_EQ(tip, page.GetReferenceText());
    EXPECT_EQ(tip.Find(dir.string().c_str()), 0) << tip.GetString();
    EXPECT_GE(tip.Find("survey4"), 0) << tip.GetString();
    EXPECT_LT(field->text().size(), QString::fromUtf8(tip.GetString()).size()) << field->text().toStdString();
    EXPECT_TRUE(field->text().contains(QStringLiteral("survey4"))) << "the run's name stays whole";
    // A wider field shows it whole.
    const QSize narrow = field->size();
    field->resize(4000, 24);
    QResizeEvent widened(field->size(), narrow);
    QCoreApplication::sendEvent(field, &widened);
    EXPECT_EQ(field->text(), QString::fromUtf8(tip.GetString()));

    trend.SetSearchStringCount(2);
    trend.SetSearchString(0, CString(path.c_str()));
    CSPCWizard changing(nullptr, &trend, 4, nullptr);
    CSPCWizFileSelectionDlg edit(&changing, 4);
    auto* editField = dynamic_cast<QLineEdit*>(edit.GetDlgItem(IDC_SPC_FOLDER));
    ASSERT_NE(editField, nullptr);
    CString editTip;
    edit.GetToolTipText(editField, editTip);
    EXPECT_EQ(editTip, CString(path.c_str()));
}

// The user's customisation decides the results offered: a hidden analysis
// takes its results away, the feature entry its five and the wave-solder
// entry its ten; with none left the list says so and there is no going on.
TEST(SpcWizard, TheResultsOfferedFollowTheUsersCustomisation)
{
    kalvix::ui::test::App();
    struct SHidden
    {
        int kind, subtype, type;
    };
    struct SCustomCase
    {
        std::vector<SHidden> hidden;
        std::vector<int> gone, kept;
    } cases[] = {
        {{{0, 0, 2}}, {33439, 33440}, {33442, 33465, 33450}},
        {{{1, 1, 99}}, {33465, 33441, 33591, 33592, 24215}, {33439, 33448}},
        {{{0, 4, 23}}, {33450, 24132, 33452, 33458}, {33439, 33459}},
        {{{0, 0, 10}, {0, 0, 7}}, {33451, 33449}, {33481, 33461}},
    };
    auto offered = [](const CSPCWizSelectAnalysis& page) {
        std::vector<int> ids;
        const auto* combo = dynamic_cast<const QComboBox*>(page.GetDlgItem(IDC_SPC_SELECTION));
        for (int i = 0; combo != nullptr && i < combo->count(); ++i)
            ids.push_back(combo->itemData(i).toInt());
        return ids;
    };
    for (const SCustomCase& c : cases) {
        CSPCWizard::SetAnalysisQuery([&c](int kind, int subtype, int type) {
            return std::none_of(c.hidden.begin(), c.hidden.end(), [&](const SHidden& h) {
                return h.kind == kind && h.subtype == subtype && h.type == type;
            });
        });
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        CSPCWizSelectAnalysis page(&wizard, 0);
        const std::vector<int> ids = offered(page);
        for (int id : c.gone)
            EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << id;
        for (int id : c.kept)
            EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;
    }
    CSPCWizard::SetAnalysisQuery([](int, int, int) { return false; });
    {
        CSimpleTrendAnalysis trend;
        CSPCWizard wizard(nullptr, &trend, 0, nullptr);
        CSPCWizSelectAnalysis page(&wizard, 0);
        EXPECT_EQ(offered(page), std::vector<int>{0});
        SToldTexts told;
        EXPECT_FALSE(page.IsPageComplete(TRUE));
        EXPECT_EQ(told.texts.size(), 1u);
        // The survey family's two results are always there.
        CSPCWizSelectAnalysis survey(&wizard, 6);
        EXPECT_EQ(offered(survey), (std::vector<int>{24104, 24105}));
    }
    CSPCWizard::SetAnalysisQuery({});
}

} // namespace spc_wizard_test
