// File > Export > Results on the bake chart's page, as CSV: the table a
// script reads by its column names with every cell of the level, probe and
// mean columns a number (pandas as it stands, or with comment='#' where the
// file has the '#' header); the curves' cure window verdicts come with the
// header as a '#' line after the table, and in text as the table's last row.
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bake_chart_results_export_test {

using result_grid_fixture::CResultGridTest;

class BakeChartResultsExport : public CResultGridTest
{
protected:
    // Levels of 100, 150 and 1000 °C (the last above every probe's peak),
    // the mean worked out, the default cure window judged.
    void BuildBakeChart(std::vector<int> overlays = {})
    {
        auto* analysis = new CBakeChartAnalysis;
        analysis->SetFlags(CBakeChartAnalysisResults::flagCalculate | CBakeChartAnalysisResults::flagMean);
        analysis->SetDisplayOptions(new CBakeChartAnalysisDisplayOptions);
        auto* parameters = new CBakeChartAnalysisParameters;
        CBakeChartCalculationParameters levels;
        levels.SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
        levels.RemoveAllSetPoints();
        for (const double t : {100.0, 150.0, 1000.0})
            levels.AddSetPoint(CDegreesC(t, kUnitCelsius));
        parameters->SetCalculationParameters(levels);
        parameters->GetZoneCalculation().SetCalculationType(1);
        Build({.overlays = overlays}, analysis, parameters);
    }

    // The dialog on the bake chart's data page, the results as CSV or text
    // to a file, with or without the '#' header; the file's text.
    std::string ExportToFile(const std::string& base, bool csv, bool header)
    {
        SResultsExportContext context;
        context.run = run.get();
        context.currentPageKind = [] { return kResultsPageBakeChart; };
        context.calculationIndex = [] { return 0; };
        options.SetDataExportRememberSettings(0);
        CResultsExportDlg dialog(context, &options, &debug, &units);
        EXPECT_TRUE(dialog.OnInitDialog());
        dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_ANALYSIS_RESULTS)->setChecked(true);
        dialog.GetDlgItemAs<QRadioButton>(csv ? CResultsExportDlg::IDC_CSV : CResultsExportDlg::IDC_TEXT)
            ->setChecked(true);
        dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_PROBE_HEADER)->setChecked(header);
        dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_TO_FILE)->setChecked(true);
        dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RUN_FOLDER)->setChecked(false);
        dialog.GetDlgItemAs<QLineEdit>(CResultsExportDlg::IDC_FILE_NAME)->setText(QString::fromStdString(base));
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        EXPECT_TRUE(dialog.m_bWroteSomething);
        std::ifstream in(base + (csv ? ".csv" : ".txt"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CGlobalOptions options;
    CGlobalDebugOptions debug;
};

// The lines of a text, without their CR LF.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line + ",");
    while (std::getline(in, cell, ','))
        cells.push_back(cell);
    return cells;
}

TEST_F(BakeChartResultsExport, ReadByAScriptAsNumbersWithTheVerdictsApart)
{
    BuildBakeChart();
    units.SetTimeUnit(0);
    const auto* results =
        dynamic_cast<const CBakeChartAnalysisResults*>(run->GetResultsSet(0)->GetAnalysis(0)->GetResults());
    ASSERT_NE(results, nullptr);
    ASSERT_NE(results->GetResult(0, 0), nullptr);
    ASSERT_NE(results->GetResult(0, 0)->GetCureWindowVerdict(), CBakeChartResult::kCureWindowNotJudged)
        << "the fixture's curves are judged against the default cure window";
    char folder[] = "/tmp/kalvix_bake_chart_export_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // Where the verdicts stand: a '#' line after the table in CSV (with the
    // header or without), the table's last row in text; then how they were
    // judged and the points of the window judged, the same way.
    enum EVerdicts { kComment, kRow };
    const struct
    {
        const char* name;
        bool csv, header;
        EVerdicts verdicts;
    } cases[] = {{"csv", true, false, kComment}, {"csv-header", true, true, kComment}, {"text", false, false, kRow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = std::string(folder) + "/" + c.name;
        const std::vector<std::string> lines = Lines(ExportToFile(base, c.csv, c.header));
        ASSERT_GE(lines.size(), 4u);
        // The header, where asked, stands above the table; nothing else
        // of the table begins with '#'.
        size_t first = 0;
        while (first < lines.size() && !lines[first].empty() && lines[first][0] == '#')
            ++first;
        EXPECT_EQ(first > 0, c.header);
        ASSERT_LT(first + 4, lines.size() + 1);
        const std::vector<std::string> names = Cells(lines[first]);
        // The level, five probes, the mean and its two counts.
        ASSERT_EQ(names.size(), 9u) << lines[first];
        const std::string mark = c.verdicts == kComment ? "#" : "";
        // The names, three levels, then the verdicts.
        ASSERT_GT(lines.size(), first + 5);
        const std::vector<std::string> verdicts = Cells(lines[first + 4]);
        EXPECT_EQ(verdicts[0], mark + "Cure window");
        // A cell for every column: each probe's verdict, the mean's, the
        // counts' empty.
        ASSERT_EQ(verdicts.size(), names.size()) << lines[first + 4];
        for (size_t col = 1; col <= 5; ++col)
            EXPECT_EQ(verdicts[col], "Fail") << col;
        EXPECT_EQ(verdicts[7], "");
        EXPECT_EQ(verdicts[8], "");
        EXPECT_EQ(lines[first + 5].rfind(mark + "Judged on the whole time at or above each level", 0), 0u)
            << lines[first + 5];
        // Every line after it a point of the window judged: a name, a time
        // and a temperature.
        size_t points = 0;
        for (size_t i = first + 6; i < lines.size(); ++i) {
            if (lines[i].empty())
                continue;
            const std::vector<std::string> point = Cells(lines[i]);
            ASSERT_EQ(point.size(), 4u) << lines[i];
            EXPECT_EQ(point[0], mark + "Cure window point");
            ++points;
        }
        EXPECT_GE(points, 3u);
        if (!c.csv)
            continue;
        // pandas and the csv module read every column by its name, each a
        // number (the level above every peak reads as missing).
        const std::string read = print_fixture::CommandOutput(
            std::string(KALVIX_SYSTEM_PYTHON) + " " KALVIX_SOURCE_DIR "/kalvix/reports/tests/read_export_by_name.py '" +
            base + ".csv' ',' 0 2>&1; echo \"exit $?\"");
        EXPECT_NE(read.find("exit 0"), std::string::npos) << read;
    }
    std::filesystem::remove_all(folder);
}

// The mean column's name carries the user's time unit as the grid's heading
// does: a count's short unit, a clock form's picture; never the picture of
// a count of seconds.
TEST_F(BakeChartResultsExport, TheMeanColumnIsNamedWithTheTimeUnit)
{
    BuildBakeChart();
    char folder[] = "/tmp/kalvix_bake_chart_units_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const struct
    {
        int format;
        const char* mean;
    } cases[] = {{0, "Mean (ms)"}, {1, "Mean (s)"}, {2, "Mean (mm:ss.ss)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        units.SetTimeUnit(c.format);
        const std::vector<std::string> names =
            Cells(Lines(ExportToFile(std::string(folder) + "/format " + std::to_string(c.format), true, false)).front());
        ASSERT_EQ(names.size(), 9u);
        EXPECT_EQ(names[6], c.mean);
    }
    std::filesystem::remove_all(folder);
}

// With an overlay each run has its mean columns, named after the run as its
// probes are: every column has a name of its own for a script to find.
TEST_F(BakeChartResultsExport, AnOverlaysMeanColumnsAreNamedAfterIt)
{
    BuildBakeChart({2});
    units.SetTimeUnit(0);
    char folder[] = "/tmp/kalvix_bake_chart_overlay_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string base = std::string(folder) + "/overlay";
    const std::vector<std::string> names = Cells(Lines(ExportToFile(base, true, false)).front());
    const std::string read = print_fixture::CommandOutput(
        std::string(KALVIX_SYSTEM_PYTHON) + " " KALVIX_SOURCE_DIR "/kalvix/reports/tests/read_export_by_name.py '" +
        base + ".csv' ',' 0 2>&1; echo \"exit $?\"");
    std::filesystem::remove_all(folder);
    EXPECT_NE(read.find("exit 0"), std::string::npos) << read;
    // The run's five probes and its mean, the overlay's two and its mean.
    ASSERT_EQ(names.size(), 1u + 5u + 3u + 2u + 3u) << read;
    EXPECT_EQ(names[6].rfind("Mean (", 0), 0u) << names[6];
    EXPECT_EQ(names[11].rfind("Mean (", 0), 0u) << names[11];
    EXPECT_NE(names[11], names[6]);
    EXPECT_EQ(names[12], "Curves reaching (Overlay 1)");
    EXPECT_EQ(names[13], "Curves (Overlay 1)");
}

} // namespace bake_chart_results_export_test
