// File > Export > Results as CSV of a result grid whose heading spans two
// rows (a group title over its columns' names), or whose range bars stand
// under a blank heading: one row of names, each the group's title and its
// column's name, none empty and no two alike, and the values under them
// read by pandas as numbers.
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace results_export_headings_test {

using result_grid_fixture::CResultGridTest;

class ResultsExportHeadings : public CResultGridTest
{
public:
    // Two cure schedules, their three times above and the value each.
    void BuildVantrelValue()
    {
        auto* analysis = new CVantrelValueAnalysis;
        auto* display = new CVantrelValueAnalysisDisplayOptions;
        display->SetGridOrientation(1);
        display->SetTimeAboveLowShown(1);
        display->SetTimeAboveMidShown(1);
        display->SetTimeAboveHighShown(1);
        analysis->SetDisplayOptions(display);
        auto* parameters = new CVantrelValueAnalysisParameters;
        for (int k = 0; k < 2; ++k) {
            CCureSchedule schedule(1);
            schedule.SetTemperature1(CDegreesC(180.0, kUnitCelsius));
            schedule.SetTemperature2(CDegreesC(160.0, kUnitCelsius));
            schedule.SetTemperature3(CDegreesC(140.0, kUnitCelsius));
            parameters->AddCureSchedule(schedule);
        }
        CZoneCalculation zones;
        zones.SetCalculationType(1);
        parameters->GetZoneCalculation() = zones;
        Build({}, analysis, parameters);
    }

    // One level, its time above and the time it was reached, zone by zone:
    // each zone's title over its two columns.
    void BuildTimeAtPerZone()
    {
        auto* analysis = new CTimeAtMeasurementAnalysis;
        auto* display = new CTimeAtMeasurementAnalysisDisplayOptions;
        display->SetGridOrientation(1);
        analysis->SetDisplayOptions(display);
        auto* parameters = new CTimeAtMeasurementAnalysisParameters;
        parameters->ClearLevels();
        parameters->AddLevel(100.0, 1, 0);
        display->AddShowTimeAboveBelow(1);
        display->AddShowTimeReached(1);
        CZoneCalculation zones;
        zones.SetCalculationType(0);
        parameters->GetZoneCalculation() = zones;
        Build({.heatedZones = 2}, analysis, parameters);
    }

    // The peak difference over the whole run: the range bars (the lowest
    // and the highest reading, each in its probe's row), the difference and
    // its time.
    void BuildPeakDifference()
    {
        auto* analysis = new CPeakDifferenceAnalysis;
        analysis->SetDisplayOptions(new CAnalysisDisplayOptions);
        auto* parameters = new CPeakDifferenceAnalysisParameters;
        CZoneCalculation zones;
        zones.SetCalculationType(1);
        parameters->GetZoneCalculation() = zones;
        Build({}, analysis, parameters);
    }

    // The dialog on the grid's page, the results as CSV to a file; the
    // file's text.
    std::string ExportToFile(const std::string& base)
    {
        SResultsExportContext context;
        context.run = run.get();
        context.currentPageKind = [] { return kResultsPageOther; };
        context.calculationIndex = [] { return 0; };
        context.grids.currentResultsGrid = [this](CString& title) -> CGXGrid* {
            title = Item()->GetTitle();
            return Grid();
        };
        options.SetDataExportRememberSettings(0);
        CResultsExportDlg dialog(context, &options, &debug, &units);
        EXPECT_TRUE(dialog.OnInitDialog());
        dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_ANALYSIS_RESULTS)->setChecked(true);
        dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_CSV)->setChecked(true);
        dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_PROBE_HEADER)->setChecked(false);
        dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_TO_FILE)->setChecked(true);
        dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RUN_FOLDER)->setChecked(false);
        dialog.GetDlgItemAs<QLineEdit>(CResultsExportDlg::IDC_FILE_NAME)->setText(QString::fromStdString(base));
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        std::ifstream in(base + ".csv", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

protected:
    CGlobalOptions options;
    CGlobalDebugOptions debug;
};

TEST_F(ResultsExportHeadings, ATwoRowHeadingIsOneRowOfNamesReadAsNumbersByName)
{
    char folder[] = "/tmp/kalvix_export_headings_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const struct
    {
        const char* name;
        void (ResultsExportHeadings::*build)();
        // The names as a reader finds them, one a line: the group's title
        // before each of its columns' names, the spacer between two groups
        // named by its place.
        const char* names;
    } cases[] = {
        {"vantrel", &ResultsExportHeadings::BuildVantrelValue,
         "Probe\n"
         "Schedule 1 Time above 140.0\xC2\xB0" "C (ms)\nSchedule 1 Time above 160.0\xC2\xB0" "C (ms)\n"
         "Schedule 1 Time above 180.0\xC2\xB0" "C (ms)\nSchedule 1 Value\nColumn 6\n"
         "Schedule 2 Time above 140.0\xC2\xB0" "C (ms)\nSchedule 2 Time above 160.0\xC2\xB0" "C (ms)\n"
         "Schedule 2 Time above 180.0\xC2\xB0" "C (ms)\nSchedule 2 Value\n"},
        {"time-at", &ResultsExportHeadings::BuildTimeAtPerZone,
         "Probe\nZ1 Time above 100.0\xC2\xB0" "C (ms)\nZ1 Time reached 100.0\xC2\xB0" "C (ms)\n"},
        // The range bars' column is named, not "Column 2".
        {"peak difference", &ResultsExportHeadings::BuildPeakDifference,
         "Probe\nRange (\xC2\xB0" "C)\nPeak difference (\xC2\xB0" "C)\nTime of difference (ms)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.build)();
        ASSERT_NE(Grid(), nullptr);
        ASSERT_GE(Grid()->GetRowCount(), 2u);
        const std::string base = std::string(folder) + "/" + c.name;
        const std::string text = ExportToFile(base);
        // The first probe's row follows the names straight away.
        const std::size_t second = text.find("\r\n");
        ASSERT_NE(second, std::string::npos) << text;
        EXPECT_EQ(text.compare(second + 2, 3, "\"#1"), 0) << text;
        // pandas and the csv module read every column by its name, the
        // probes' values as numbers.
        const std::string read = print_fixture::CommandOutput(
            std::string(KALVIX_SYSTEM_PYTHON) + " " KALVIX_SOURCE_DIR "/kalvix/reports/tests/read_export_by_name.py '" +
            base + ".csv' ',' 1 2>&1; echo \"exit $?\"");
        EXPECT_EQ(read, std::string(c.names) + "exit 0\n") << text;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace results_export_headings_test
