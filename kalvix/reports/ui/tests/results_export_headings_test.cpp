// File > Export > Results as CSV of a result grid whose heading spans two
// rows (a group title over its columns' names), or whose range bars stand
// under a blank heading: one row of names, each the group's title and its
// column's name, none empty and no two alike, and the values under them
// read by pandas as numbers; the spacer columns between groups left out; a
// range's ends each in its own row; a file with its '#' header read as its
// first line says; no distance column for a run without positions.
#include "kalvix/reports/ui/export/analysis_results_export.h"
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "kalvix/reports/ui/printview/tests/print_fixture.h"

#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/reports/export/view_data_table.h"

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
#include <utility>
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

    // A new analysis with the plain display options and its parameters,
    // calculated over the whole run.
    template <class Analysis, class Parameters>
    static std::pair<Analysis*, Parameters*> WholeRun()
    {
        auto* analysis = new Analysis;
        analysis->SetDisplayOptions(new CAnalysisDisplayOptions);
        auto* parameters = new Parameters;
        CZoneCalculation zones;
        zones.SetCalculationType(1);
        parameters->GetZoneCalculation() = zones;
        return {analysis, parameters};
    }

    // The peak difference over the whole run: the range bars (the lowest
    // and the highest reading, each in its probe's row), the difference and
    // its time.
    void BuildPeakDifference()
    {
        const auto [analysis, parameters] = WholeRun<CPeakDifferenceAnalysis, CPeakDifferenceAnalysisParameters>();
        Build({}, analysis, parameters);
    }

    // The F0 results of a retort run: two lethality sets (each its value
    // and decimal reductions), the cook value and its ratios, a spacer
    // column between each two groups on screen.
    void BuildF0()
    {
        auto* analysis = new CF0Analysis;
        auto* display = new CF0AnalysisDisplayOptions;
        display->SetGridOrientation(1);
        display->SetDecimalReductionShown(1);
        analysis->SetDisplayOptions(display);
        auto* parameters = new CF0AnalysisParameters;
        parameters->SetDefaultLethalityParameters(1, 10);
        parameters->AddLethalityParameters(new CLethalityParameters(
            CDegreesC(115.0, kUnitCelsius), CDegreesC(10.0, kUnitCelsius), CMilliseconds(12000), CString("Set 2")));
        Build({}, analysis, parameters, [this](CVekfile& each) {
            auto* c0Parameters = new CF0AnalysisParameters;
            c0Parameters->SetDefaultLethalityParameters(1, 24);
            c0Parameters->SetType(24);
            recipe->AddAnalysisParameters(c0Parameters);
            CF0Analysis c0;
            c0.SetType(24);
            c0.SetFlags(CF0Analysis::kDefaultFlags);
            each.GetResultsSet(0)->AddAnalysis(&c0);
        });
    }

    // What the export dialog is given.
    struct SChoice
    {
        bool raw = false;          // the readings, else the results shown
        bool header = false;       // the '#' header (the probe header of results)
        bool compact = false;      // its compact form (readings)
        int page = kResultsPageOther;   // the page shown: its results, or its data
    };

    // The dialog on the grid's page, the results as CSV to a file; the
    // file's text.
    std::string ExportToFile(const std::string& base) { return ExportToFile(base, SChoice()); }
    std::string ExportToFile(const std::string& base, const SChoice& choice)
    {
        SResultsExportContext context;
        context.run = run.get();
        context.viewData = &viewData;
        context.currentPageKind = [page = choice.page] { return page; };
        context.calculationIndex = [] { return 0; };
        context.grids.currentResultsGrid = [this](CString& title) -> CGXGrid* {
            title = Item()->GetTitle();
            return Grid();
        };
        options.SetDataExportRememberSettings(0);
        CResultsExportDlg dialog(context, &options, &debug, &units);
        EXPECT_TRUE(dialog.OnInitDialog());
        dialog.GetDlgItemAs<QRadioButton>(choice.raw ? CResultsExportDlg::IDC_RAW : CResultsExportDlg::IDC_ANALYSIS_RESULTS)
            ->setChecked(true);
        dialog.GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_CSV)->setChecked(true);
        dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_PROBE_HEADER)->setChecked(!choice.raw && choice.header);
        dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RAW_HEADER)->setChecked(choice.raw && choice.header);
        dialog.GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RAW_COMPACT)->setChecked(choice.raw && choice.compact);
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

    static SChoice Choice(bool raw, bool header, bool compact, int page = kResultsPageOther)
    {
        SChoice choice;
        choice.raw = raw;
        choice.header = header;
        choice.compact = compact;
        choice.page = page;
        return choice;
    }

    // The run's maximum and minimum, whole run.
    void BuildMaximumMinimum()
    {
        const auto [analysis, parameters] = WholeRun<CMaximumMinimumAnalysis, CMaximumMinimumAnalysisParameters>();
        Build({}, analysis, parameters);
    }

    // Rise and fall through the default ranges, whole run.
    void BuildRiseFall()
    {
        auto* analysis = new CRiseFallAnalysis;
        analysis->SetDisplayOptions(new CAnalysisDisplayOptions);
        Build({}, analysis, new CRiseFallAnalysisParameters);
    }

    // What read_export_as_told.py makes of a file, with its exit status.
    static std::string ReadAsTold(const std::string& path)
    {
        return print_fixture::CommandOutput(std::string(KALVIX_SYSTEM_PYTHON) +
                                            " " KALVIX_SOURCE_DIR "/kalvix/reports/tests/read_export_as_told.py '" + path +
                                            "' 2>&1; echo \"exit $?\"");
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
        // before each of its columns' names (the spacer between two groups
        // is not written).
        const char* names;
    } cases[] = {
        {"vantrel", &ResultsExportHeadings::BuildVantrelValue,
         "Probe\n"
         "Schedule 1 Time above 140.0\xC2\xB0" "C (ms)\nSchedule 1 Time above 160.0\xC2\xB0" "C (ms)\n"
         "Schedule 1 Time above 180.0\xC2\xB0" "C (ms)\nSchedule 1 Value\n"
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

// The F0 results as CSV: the spacer columns that keep the sets and the
// cook value apart on screen are not written (no "Column 4", "Column 7"),
// every column has its name and reads as numbers.
TEST_F(ResultsExportHeadings, TheF0ResultsLeaveTheirSpacerColumnsOut)
{
    char folder[] = "/tmp/kalvix_export_f0_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    BuildF0();
    ASSERT_NE(Grid(), nullptr);
    ASSERT_GE(Grid()->GetColCount(), 6) << "two sets, two spacers, the cook value";
    const std::string base = std::string(folder) + "/f0";
    const std::string text = ExportToFile(base);
    const std::string read = print_fixture::CommandOutput(
        std::string(KALVIX_SYSTEM_PYTHON) + " " KALVIX_SOURCE_DIR "/kalvix/reports/tests/read_export_by_name.py '" +
        base + ".csv' ',' 1 2>&1; echo \"exit $?\"");
    EXPECT_NE(read.find("exit 0\n"), std::string::npos) << read << text;
    EXPECT_EQ(read.find("Column"), std::string::npos) << read << text;
    // The names: the probes', then each set's value and decimal reductions,
    // then the cook value's columns; as many as the grid shows less its
    // spacers.
    int names = 0;
    for (std::size_t at = 0; (at = read.find('\n', at)) != std::string::npos; ++at)
        ++names;
    int spacers = 0;
    for (ROWCOL c = 1; c <= static_cast<ROWCOL>(Grid()->GetColCount()); ++c)
        spacers += CAnalysisResultsExportItem::IsSpacerColumn(Grid(), c) ? 1 : 0;
    EXPECT_EQ(spacers, 2);
    EXPECT_EQ(names - 1, static_cast<int>(Grid()->GetColCount()) + 1 - spacers) << read;
    std::filesystem::remove_all(folder);
}

// Every export with its '#' header (the readings' full and compact
// headers, each analysis's results with the probe header) says on its first
// line how pandas reads it, and that call, as it stands, gives the table:
// every column named, a row for each data line.
TEST_F(ResultsExportHeadings, EveryExportWithItsHeaderReadsAsItsFirstLineSays)
{
    char folder[] = "/tmp/kalvix_export_told_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const struct
    {
        const char* name;
        void (ResultsExportHeadings::*build)();
        SChoice choice;
    } cases[] = {
        {"raw full header", &ResultsExportHeadings::BuildPeakDifference, Choice(true, true, false)},
        {"raw compact header", &ResultsExportHeadings::BuildPeakDifference, Choice(true, true, true)},
        {"peak difference results", &ResultsExportHeadings::BuildPeakDifference, Choice(false, true, false)},
        {"time-at results", &ResultsExportHeadings::BuildTimeAtPerZone, Choice(false, true, false)},
        {"vantrel results", &ResultsExportHeadings::BuildVantrelValue, Choice(false, true, false)},
        {"F0 results", &ResultsExportHeadings::BuildF0, Choice(false, true, false)},
        {"F0 data page", &ResultsExportHeadings::BuildF0, Choice(false, true, false, kResultsPageF0Data)},
        {"maximum and minimum results", &ResultsExportHeadings::BuildMaximumMinimum, Choice(false, true, false)},
        {"rise and fall results", &ResultsExportHeadings::BuildRiseFall, Choice(false, true, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.build)();
        ASSERT_NE(Grid(), nullptr);
        const std::string base = std::string(folder) + "/" + c.name;
        const std::string text = ExportToFile(base, c.choice);
        ASSERT_EQ(text.rfind("#Read with pandas.read_csv(path, comment='#')\r\n", 0), 0u) << text.substr(0, 200);
        const std::string read = ReadAsTold(base + ".csv");
        EXPECT_NE(read.find("\nexit 0\n"), std::string::npos) << read << text.substr(0, 2000);
    }
    // Without a header the table stands alone: no line about reading it.
    BuildPeakDifference();
    const std::string plain = ExportToFile(std::string(folder) + "/plain", Choice(true, false, false));
    EXPECT_NE(plain.rfind("Time", 0), std::string::npos) << plain.substr(0, 200);
    std::filesystem::remove_all(folder);
}

// The readings of a run without positions along the line (a retort's, no
// line speed) have no distance column, as View Data shows none; a run
// through a conveyor oven keeps it.
TEST_F(ResultsExportHeadings, TheReadingsOfARunWithoutPositionsHaveNoDistanceColumn)
{
    char folder[] = "/tmp/kalvix_export_distance_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    viewData.SetShowPositionColumn(1);
    for (bool positions : {true, false}) {
        SCOPED_TRACE(positions ? "a conveyor oven" : "no line speed");
        BuildPeakDifference();
        // A conveyor oven; the retort's line does not move.
        run->GetOven()->SetOvenTypeCode(0);
        CLineSpeed speed;
        speed.SetSpeed(0, positions ? CLineSpeed::kDefaultSpeed : 0.0);
        run->GetRecipe()->SetLineSpeed(speed);
        ASSERT_EQ(ViewDataRunHasPositions(run.get()), positions);
        const std::string base = std::string(folder) + (positions ? "/conveyor" : "/retort");
        const std::string text = ExportToFile(base, Choice(true, true, false));
        const std::string read = ReadAsTold(base + ".csv");
        EXPECT_NE(read.find("\nexit 0\n"), std::string::npos) << read;
        EXPECT_EQ(read.find("Distance") != std::string::npos, positions) << read;
        EXPECT_NE(text.find(positions ? "#distance column,1" : "#distance column,0"), std::string::npos);
    }
    std::filesystem::remove_all(folder);
}

// The peak difference of a run with two overlays, exported as CSV: each
// end of a range stands in the row of the probe (by run) or of the run (by
// probe number) that holds it, as the range bars on screen show it, and no
// value strays into a row of another run's block or another number's group.
TEST_F(ResultsExportHeadings, ThePeakDifferenceRangeStandsInTheRowsOfItsEnds)
{
    char folder[] = "/tmp/kalvix_export_range_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The base run's #1 100 degrees hotter than every other trace, so that
    // each end belongs to one row only.
    const auto build = [this](int order) {
        auto [analysis, parameters] = WholeRun<CPeakDifferenceAnalysis, CPeakDifferenceAnalysisParameters>();
        result_grid_fixture::SRunShape shape;
        shape.overlays = {3, 3};
        shape.probeOrder = order;
        MakeRun(shape);
        if (analysis->GetDisplayOptions() != nullptr)
            analysis->GetDisplayOptions()->SetSortBy(order);
        CProbeResult* hottest = run->GetProbeResult(0);
        std::vector<double> values(static_cast<std::size_t>(hottest->GetSampleCount()));
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = hottest->GetValue(static_cast<unsigned>(i)) + 100.0;
        hottest->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(1000), 0);
        ShowWithAnalysis(analysis, parameters);
    };
    // The exported rows: the probe's name, its Range cell and its Peak
    // difference cell.
    struct SRow
    {
        std::string name, range, difference;
    };
    const auto rowsOf = [](const std::string& text) {
        std::vector<SRow> rows;
        std::istringstream in(text);
        std::string line;
        std::getline(in, line);   // the names
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::vector<std::string> cells;
            std::size_t from = line[0] == '"' ? line.find('"', 1) + 1 : 0;
            cells.push_back(line.substr(0, line.find(',', from)));
            for (std::size_t at = line.find(',', from); at != std::string::npos;) {
                const std::size_t next = line.find(',', at + 1);
                cells.push_back(line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
                at = next;
            }
            cells.resize(3);
            rows.push_back({cells[0], cells[1], cells[2]});
        }
        return rows;
    };
    const std::string degrees = "\xC2\xB0" "C";
    const auto row = [&degrees](int number, int overlay) {
        return "\"#" + std::to_string(number) + " (" + degrees + ")" +
               (overlay > 0 ? " (run " + std::to_string(overlay) + ")" : std::string()) + "\"";
    };
    struct Case
    {
        const char* what;
        int order;
        // The groups of rows, each's first row holding its difference, and
        // in each group the two rows that hold its ends (hottest, coldest).
        std::vector<std::pair<std::string, std::string>> ends;
    };
    const std::vector<Case> cases = {
        // The base run's block: #1 the hottest, #6 the coldest (#5 is off
        // and no row); each overlay's block: its #1 and #3.
        {"by run", 1, {{row(1, 0), row(6, 0)}, {row(1, 1), row(3, 1)}, {row(1, 2), row(3, 2)}}},
        // Number 1 across the runs: the hottest is the base run's, the
        // coldest the first overlay's (the two overlays read alike).
        {"by probe number", 0, {{row(1, 0), row(1, 1)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.order);
        ASSERT_NE(Grid(), nullptr);
        const std::string text = ExportToFile(std::string(folder) + "/" + std::to_string(c.order));
        const std::vector<SRow> rows = rowsOf(text);
        const auto find = [&rows](const std::string& name) {
            for (const SRow& r : rows)
                if (r.name == name)
                    return r;
            return SRow{};
        };
        for (const SRow& r : rows) {
            if (c.order == 0 && r.name.find("#1 (") == std::string::npos)
                continue;   // the other numbers read alike in every run
            bool anEnd = false;
            for (const auto& [hottest, coldest] : c.ends)
                anEnd = anEnd || r.name == hottest || r.name == coldest;
            EXPECT_EQ(!r.range.empty(), anEnd) << r.name << "\n" << text;
        }
        for (const auto& [hottest, coldest] : c.ends) {
            const SRow high = find(hottest), low = find(coldest);
            ASSERT_FALSE(high.range.empty() || low.range.empty() || high.difference.empty()) << text;
            EXPECT_NEAR(std::stod(high.range) - std::stod(low.range), std::stod(high.difference), 0.051)
                << hottest << " " << coldest << "\n" << text;
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace results_export_headings_test
