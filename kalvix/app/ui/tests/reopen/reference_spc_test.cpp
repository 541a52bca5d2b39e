// The SPC figures the program shows, against the independent reference
// (tests/reference/kalvix_reference.py) worked out from the same readings:
// runs of five days written to a folder, one with a thermocouple that
// failed part way (the logger's over-range reading from then on), charted
// through Set-up > New SPC Analysis and its wizard's own pages. The limits
// the wizard's last page proposes, and the trend's grid as the main window
// shows it (per probe: maximum, minimum, mean, deviation, Cp, Cpk, Pp, Ppk;
// overall: Cp, Cpk, Pp, Ppk), go to the reference's check, which names the
// first figures that differ.
#include "kalvix/analysisui/ui/result_grids/trend_analysis_grid.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "kalvix/app/ui/tests/reopen/run_commands.h"
#include "kalvix/app/ui/tests/spc_wizard_driver.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/setup/ui/tests/english_texts.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/ui/spc_limits_grid.h"
#include "kalvix/testing/command_output.h"
#include "platform/ui/command.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>

namespace reference_spc_test {

using namespace app_startup_fixture;
namespace fs = std::filesystem;

constexpr int kProbes = 3;
constexpr int kSamples = 40;
constexpr int kFailedProbe = 1;
constexpr int kFailedFrom = 25;

// Probe p's reading at sample i of the run of day d: a rise a little
// different each day and probe, probe #2 of the failed day's run failed from
// its 26th reading on.
double Reading(int failedDay, int day, int probe, int sample)
{
    if (day == failedDay && probe == kFailedProbe && sample >= kFailedFrom)
        return kMeasurementRangeTop;
    return 20.0 + sample * (4 + probe) + day + ((day * 7 + probe * 3) % 5) * 0.7;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

struct SCase
{
    const char* name;
    int days;
    bool extrapolate;
    int failedDay;
};

// Five runs with the forecast on judge each probe by its forecast; four
// runs are too few for a forecast and, like the forecast switched off, judge
// every run's value against the limits.
const SCase kCases[] = {
    {"five_runs_forecast", 5, true, 3},
    {"four_runs_too_few_to_forecast", 4, true, 3},
    {"five_runs_no_forecast", 5, false, 3},
    // The earliest run, whose figures the limits are proposed from, failed.
    {"the_limits_run_failed", 4, false, 1},
};

class ReferenceSpcTest : public StartupTest, public ::testing::WithParamInterface<SCase>
{
protected:
    kalvix::test::SScopedEnglishTexts english;
};

TEST_P(ReferenceSpcTest, TheWizardsLimitsAndTheTrendsFiguresAreTheReferences)
{
    ASSERT_TRUE(english.Loaded());
    const SCase& c = GetParam();
    const fs::path runs = folder.Path("runs");
    fs::create_directories(runs);
    std::string arguments = " --start-hours ";
    for (int day = 1; day <= c.days; ++day)
        arguments += std::to_string(24 * day) + (day < c.days ? "," : "");
    if (c.extrapolate)
        arguments += " --extrapolate";
    for (int day = 1; day <= c.days; ++day) {
        auto run = MakeSampleRun(kProbes, kSamples, [&c, day](int p, int i) { return Reading(c.failedDay, day, p, i); }, true);
        run->SetStartDateTime(COleDateTime(2026, 3, day, 10, 0, 0));
        const std::string name = "day" + std::to_string(day);
        ASSERT_TRUE(WriteSampleRun(run.get(), (runs / (name + ".vek")).c_str()));
        // The readings as written, for the reference.
        const std::string readings = folder.Path(name + " readings.csv");
        std::ofstream out(readings);
        out << "Time (s),#1,#2,#3\n";
        for (int i = 0; i < kSamples; ++i) {
            out << i;
            for (int p = 0; p < kProbes; ++p)
                out << "," << Reading(c.failedDay, day, p, i);
            out << "\n";
        }
        arguments += " " + Quoted(readings);
    }
    const std::string shown = folder.Path("shown.vek");
    fs::copy_file(runs / "day1.vek", shown);
    FakeApp app(folder.Folder());
    app.englishPack = &english.english;
    ASSERT_TRUE(app.InitInstance({CString(shown.c_str())}));
    // The technician's option to forecast the trend.
    GetAppServices()->GetGlobalOptions()->SetExtrapolateSPCResults(c.extrapolate ? 1 : 0);
    // The limits the wizard's last page proposes, as its grid shows them.
    std::string limits;
    {
        kalvix::ui::CScopedModalLoopHandler loop(
            spc_wizard_driver::SpcWizardDriver(runs.string(), [&limits](CWizardDlgBase& page) {
                if (auto* limitsPage = dynamic_cast<CSPCWizSelectLimits*>(&page))
                    if (limitsPage->GetGrid() != nullptr)
                        limits = reopen_rule::GridText(*limitsPage->GetGrid());
            }));
        CCommandRouter::Instance().Execute(ID_NEW_SPC_ANALYSIS);
        QApplication::processEvents();
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_NE(app.GetDocument()->GetCurrentTrendAnalysis(), nullptr) << "the wizard made the trend";
    ASSERT_FALSE(limits.empty()) << "the wizard showed its limits page";
    std::string trend;
    for (CTrendAnalysisGrid* grid : app.GetMainFrame()->findChildren<CTrendAnalysisGrid*>())
        trend += reopen_rule::GridText(*grid);
    ASSERT_FALSE(trend.empty()) << "the trend's grid is shown";
    std::ofstream(folder.Path("limits.txt")) << limits;
    std::ofstream(folder.Path("trend.txt")) << trend;
    const std::string check = kalvix::testing::CommandOutput(
        std::string(KALVIX_SYSTEM_PYTHON) + " " +
        Quoted(std::string(KALVIX_SOURCE_DIR) + "/tests/reference/spc_check.py") + " --limits " +
        Quoted(folder.Path("limits.txt")) + " --trend " + Quoted(folder.Path("trend.txt")) + arguments + " 2>&1");
    EXPECT_NE(check.find("every figure agrees"), std::string::npos) << check << "\nlimits:\n"
                                                                     << limits << "\ntrend:\n"
                                                                     << trend;
    app.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(EveryCase, ReferenceSpcTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

} // namespace reference_spc_test
