// File > Export > Results on a furnace survey's page: the survey whole, every set
// point with its number, temperature, tolerance and window beside each
// probe's figures, one value per cell, read back by pandas.
#include "kalvix/reports/ui/export/analysis_results_export.h"
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysisui/ui/result_grids/analysis_furnace_survey_grid.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "kalvix/model/survey/furnace_class_specification.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>


namespace furnace_survey_results_export_test {

using result_grid_fixture::CResultGridTest;

// The cells of a CSV line; a quoted cell keeps its commas.
std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// The lines of an exported file but its '#' header, each as its cells.
std::vector<std::vector<std::string>> Rows(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            rows.push_back(Cells(line));
    }
    return rows;
}

class FurnaceSurveyResultsExport : public CResultGridTest
{
protected:
    // Two set points over the fixture's rising and falling profile (probe n
    // reads 25 + 200 sin(pi t / 240 s) - 3n °C): 185 °C ±25 from 60 s to
    // 90 s and 220 °C -4/+6 from 100 s to 140 s.
    void BuildSurvey(const std::vector<CFurnaceClassSpecification>& classes = {})
    {
        auto* analysis = new CFurnaceSurveyAnalysis;
        analysis->SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
        auto* parameters = new CFurnaceSurveyAnalysisParameters;
        const struct
        {
            double temperature, lower, upper;
            long long start, end;
        } points[] = {{185.0, -25.0, 25.0, 60000, 90000}, {220.0, -4.0, 6.0, 100000, 140000}};
        for (const auto& p : points) {
            CFurnaceSurveyAnalysisSetPoint point;
            point.SetSetPointTemperature(CDegreesC(p.temperature, kUnitCelsius));
            point.SetLowerTolerance(CDegreesC(p.lower, kUnitCelsius));
            point.SetUpperTolerance(CDegreesC(p.upper, kUnitCelsius));
            point.SetStartTime(CMilliseconds(p.start));
            point.SetEndTime(CMilliseconds(p.end));
            parameters->AddSetPoint(point);
        }
        parameters->SetCheckEnabled(CFurnaceSurveyAnalysisResults::checkMinimum, 1);
        for (const CFurnaceClassSpecification& specification : classes)
            parameters->AddClassSpecification(&specification);
        Build({}, analysis, parameters);
    }

    // File > Export > Results on the survey's page: the analysis results,
    // as CSV, to a file named in the dialog.
    std::string ExportToFile(const std::string& base)
    {
        SResultsExportContext context;
        context.run = run.get();
        context.currentPageKind = [] { return kResultsPageOther; };
        context.calculationIndex = [] { return 0; };
        context.grids.currentResultsGrid = [this](CString& title) -> CGXGrid* {
            title = "Furnace survey";
            return Grid();
        };
        options.SetDataExportRememberSettings(0);
        CResultsExportDlg dialog(context, &options, &debug, &units);
        EXPECT_TRUE(dialog.OnInitDialog());
        dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_ANALYSIS_RESULTS)->setChecked(true);
        dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_CSV)->setChecked(true);
        dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_TO_FILE)->setChecked(true);
        dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RUN_FOLDER)->setChecked(false);
        dialog.GetDlgItemAs<QLineEdit>(CResultsExportDlg::IDC_FILE_NAME)->setText(QString::fromStdString(base));
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        EXPECT_TRUE(dialog.m_bWroteSomething);
        return base + ".csv";
    }

    CGlobalOptions options;
    CGlobalDebugOptions debug;
};

TEST_F(FurnaceSurveyResultsExport, EverySetPointWithItsNumberToleranceAndWindowOneValueACell)
{
    BuildSurvey();
    ASSERT_NE(dynamic_cast<CAnalysisFurnaceSurveyGrid*>(Grid()), nullptr) << "the survey's page is shown";
    char folder[] = "/tmp/kalvix_survey_export_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = ExportToFile(std::string(folder) + "/survey");

    // pandas and the csv module read the same columns, every one from the
    // set point's number on as numbers (the thermocouple correction and type
    // before it are texts).
    const std::string names = print_fixture::CommandOutput(
        std::string(KALVIX_SYSTEM_PYTHON) + " " KALVIX_SOURCE_DIR "/kalvix/reports/tests/read_export_by_name.py '" +
        path + "' ',' 4 2>&1; echo \"exit $?\"");
    ASSERT_NE(names.find("exit 0"), std::string::npos) << names;
    for (const char* name : {"Result", "Thermocouple correction", "Thermocouple type", "Set point", "Window start (s)",
                             "Window end (s)", "Probe", "Maximum deviation"})
        EXPECT_NE(names.find(name), std::string::npos) << name << " in " << names;

    // A line per set point and enabled temperature probe (five: probe 5 is
    // switched off), the set point's own figures on each.
    const std::vector<std::vector<std::string>> rows = Rows(path);
    ASSERT_EQ(rows.size(), 1u + 2u * 5u);
    const std::vector<std::string> header = rows[0];
    auto column = [&header](const std::string& prefix) {
        for (size_t c = 0; c < header.size(); ++c)
            if (header[c].rfind(prefix, 0) == 0)
                return c;
        return header.size();
    };
    // Set point 2, probe 1: from 100 s to 140 s it reads 215.2 °C at both
    // ends (25 + 200 sin 75° - 3) and 222.0 °C at 120 s.
    const std::vector<std::string>* line = nullptr;
    for (const auto& row : rows)
        if (row.size() == header.size() && row[column("Set point")] == "2" && row[column("Probe")] == "1")
            line = &row;
    ASSERT_NE(line, nullptr);
    const struct
    {
        const char* column;
        const char* value;
    } expected[] = {{"Temperature", "220.0"},      {"Lower tolerance", "-4.0"},  {"Upper tolerance", "6.0"},
                    {"Window start", "100.0"},     {"Window end", "140.0"},      {"Minimum", "215.2"},
                    {"Maximum", "222.0"},          {"Maximum deviation", "2.0"}, {"Minimum deviation", "-4.8"}};
    for (const auto& e : expected) {
        ASSERT_LT(column(e.column), header.size()) << e.column;
        EXPECT_EQ((*line)[column(e.column)], e.value) << e.column;
    }
    // 215.2 °C is below 216 °C: set point 2 failed, and says why.
    EXPECT_EQ((*line)[column("Result")], "Fail");
    // No correction file: as the report's details say.
    EXPECT_FALSE((*line)[column("Thermocouple correction")].empty());
    EXPECT_FALSE((*line)[column("Thermocouple type")].empty());
    EXPECT_NE((*line)[column("Reason")].find("out of tolerance"), std::string::npos) << (*line)[column("Reason")];
    std::filesystem::remove_all(folder);
}

// Each class specification of the survey gets a column of its own after the
// probes' figures: the class each set point earned on every line of it,
// empty where it earned none. Both set points' probes lie between 2 and 25
// degrees from their set points, on both sides.
TEST_F(FurnaceSurveyResultsExport, EachClassSpecificationGivesTheClassOfEverySetPoint)
{
    std::vector<CFurnaceClassSpecification> classes(3);
    const struct
    {
        const char* name;
        std::vector<std::pair<double, double>> bands;
    } specifications[] = {{"Wide (Centigrade)", {{-100.0, 100.0}}},
                          {"Stepped", {{-1.0, 1.0}, {-100.0, 100.0}}},
                          {"Narrow", {{-1.0, 1.0}}}};
    for (std::size_t i = 0; i < classes.size(); ++i) {
        classes[i].m_strName = specifications[i].name;
        for (const auto& [lower, upper] : specifications[i].bands)
            classes[i].AddClass(lower, upper);
    }
    BuildSurvey(classes);
    char folder[] = "/tmp/kalvix_survey_export_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::vector<std::vector<std::string>> rows = Rows(ExportToFile(std::string(folder) + "/survey"));
    ASSERT_EQ(rows.size(), 1u + 2u * 5u);
    const std::vector<std::string>& header = rows[0];
    ASSERT_GE(header.size(), 3u);
    // The unit mark of a specification's name is left out, as on its page.
    EXPECT_EQ(std::vector<std::string>(header.end() - 3, header.end()),
              (std::vector<std::string>{"Wide class", "Stepped class", "Narrow class"}));
    for (std::size_t r = 1; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), header.size()) << "line " << r;
        EXPECT_EQ(std::vector<std::string>(rows[r].end() - 3, rows[r].end()), (std::vector<std::string>{"1", "2", ""}))
            << "line " << r;
    }
    std::filesystem::remove_all(folder);
}

} // namespace furnace_survey_results_export_test
