// The F0 data page as text.
#include "kalvix/reports/export/f0_data_export.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/lethality_description.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/reports/tests/export_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace f0_data_export_test {

using namespace export_fixture;

// Gives the run an F0 analysis whose trace of probe 0 holds the values (ms).
void AddF0Results(CVekfile& run, const std::vector<double>& lethality, long long interval)
{
    // The display options belong to the program's options, not the analysis.
    static CF0AnalysisDisplayOptions options;
    options.SetSwitch(CF0AnalysisDisplayOptions::kDisplayDecimalReduction, 0);
    options.SetSwitch(CF0AnalysisDisplayOptions::kDisplayTemperatureValue, 0);
    CF0Analysis analysis;
    CResultsSet set;
    set.AddAnalysis(&analysis);
    run.AddResultsSet(set);
    CAnalysis* stored = run.GetResultsSet(0)->GetAnalysis(0);
    stored->SetDisplayOptions(&options);
    if (!stored->GetResults())
        stored->CreateResults();
    auto* results = dynamic_cast<CF0AnalysisResults*>(stored->GetResults());
    ASSERT_NE(results, nullptr);
    results->ResizeTables(run.GetProbeCount(true), 1, 1);
    results->GetFTrace(0, 0)->SetData(lethality.data(), static_cast<int>(lethality.size()), CMilliseconds(interval), 0);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

TEST(F0DataExport, ColumnsInvalidValuesAndTheCommonStep)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    formatter->SetTimeUnit(0);
    CFakeClipboard clipboard;

    // Probe 1 of the base run every 2 s, an overlay's probe every 3 s.
    auto run = MakeRun(1, 4, 2000);
    auto* process = new CProcessFile;
    process->SetRecipe(new COvenRecipe, 0);
    run->SetProcessFile(process);
    run->SetUserZoom(CZoom(CMilliseconds(0), CMilliseconds(6000), 0.0, 300.0));
    auto overlay = MakeRun(1, 3, 3000, "C:\\Runs\\Second.vek");
    run->AddOverlay(overlay.release());
    AddF0Results(*run, {60000.0, 1000001.0 * 60000.0, -60000.0, 120000.0}, 2000);

    CF0DataExport exporter(nullptr, formatter.get(), 0);
    exporter.SetRun(run.get());
    EXPECT_EQ(exporter.m_bTemperature, 0) << "the switches come from the display options";
    EXPECT_EQ(exporter.m_bDecimalReduction, 0);
    exporter.m_bTemperature = 1;
    ASSERT_EQ(exporter.Export(), 1);
    const std::vector<std::string> lines = Lines(clipboard.text);
    ASSERT_GE(lines.size(), 2u);
    // One row names every column whole: a column of a probe by its label.
    EXPECT_EQ(lines[0], "Period (ms),\"#1 P1 Temperature (" + formatter->GetTemperatureUnitText() +
                            ")\",\"#1 P1 F0 (min)\",\"#1 (run 1) P1 Temperature (" +
                            formatter->GetTemperatureUnitText() + ")\",\"#1 (run 1) P1 F0 (min)\"");
    const std::string invalid = formatter->GetInvalidValueText();
    const std::vector<std::string> rows(lines.begin() + 1, lines.end());
    const std::vector<std::string> expected = {
        "0,21.0,1.00,21.0,",
        "2000,21.1," + invalid + ",,",
        "3000,,,21.1,",
        "4000,21.2," + invalid + ",,",
        "6000,21.3,2.00,21.2,",
    };
    EXPECT_EQ(rows, expected) << "1 s apart; steps without any sample are left out; the overlay without F0 "
                                 "results keeps an empty F0 column";
}


// The running values as the F0 analysis works them out on a run: a flat run
// at the reference temperature, 121.1 °C, sampled every 60 s, with z 10 and
// D 1 min. By the trapezoid rule, which the final F value uses, the
// lethality up to the sample at i minutes is i minutes (0 at the first
// sample, not the half sample 0.50), and the decimal reductions of the same
// row are i minutes over D = i: both columns read the same in every row,
// and the last row is the final F value, 15 min.
TEST(F0DataExport, TheRunningValuesAreTheLethalityUpToEachSample)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    formatter->SetTimeUnit(0);
    CFakeClipboard clipboard;

    auto run = std::make_unique<CVekfile>(0);
    run->AddProbeResult(MakeProbe(1, std::vector<double>(16, 121.1), 60000));
    auto* process = new CProcessFile;
    process->SetOven(new COven, 0);
    process->SetRecipe(new COvenRecipe, 0);
    run->SetProcessFile(process);
    const CZoom whole(CMilliseconds(0), CMilliseconds(15 * 60000), 0.0, 300.0);
    run->SetFullZoom(whole);
    run->SetUserZoom(whole);

    static CF0AnalysisDisplayOptions options;
    CF0Analysis analysis;
    CResultsSet set;
    set.AddAnalysis(&analysis);
    run->AddResultsSet(set);
    CAnalysis* stored = run->GetResultsSet(0)->GetAnalysis(0);
    stored->SetDisplayOptions(&options);
    auto* parameters = new CF0AnalysisParameters;
    parameters->RemoveAllLethalityParameters();
    parameters->AddLethalityParameters(new CLethalityParameters(CDegreesC(121.1, kUnitCelsius),
                                                                CDegreesC(10.0, kUnitCelsius), CMilliseconds(60000),
                                                                CString("Sterilisation")));
    stored->SetParameters(parameters);
    stored->SetFlags(CF0AnalysisResults::flagFValueAlarms | CF0AnalysisResults::flagDecimalReductions);
    stored->SetVekfile(run.get());
    ASSERT_EQ(stored->Calculate(), 1);
    const auto* results = dynamic_cast<CF0AnalysisResults*>(stored->GetResults());
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->GetResultAt(0, 0, 0)->GetFTime().GetMilliseconds(), 15 * 60000);

    CF0DataExport exporter(nullptr, formatter.get(), 0);
    exporter.SetRun(run.get());
    exporter.m_bTemperature = 0;
    exporter.m_bDecimalReduction = 1;
    ASSERT_EQ(exporter.Export(), 1);
    const std::vector<std::string> lines = Lines(clipboard.text);
    ASSERT_EQ(lines.size(), 1u + 16u) << clipboard.text;
    // The reductions' column is named as the grid names it.
    EXPECT_NE(lines[0].find("Decimal reductions"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("D reduction"), std::string::npos) << lines[0];

    // The recipe's lethality set heads the table: its name, then what it
    // is (reference temperature, z and D values), then an empty line.
    auto* recipeSet = new CF0AnalysisParameters;
    recipeSet->RemoveAllLethalityParameters();
    recipeSet->AddLethalityParameters(new CLethalityParameters(CDegreesC(121.1, kUnitCelsius),
                                                               CDegreesC(10.0, kUnitCelsius), CMilliseconds(60000),
                                                               CString("Sterilisation")));
    run->GetRecipe()->AddAnalysisParameters(recipeSet);
    clipboard.text.clear();
    CF0DataExport headedExport(nullptr, formatter.get(), 0);
    headedExport.SetRun(run.get());
    headedExport.m_bTemperature = 0;
    headedExport.m_bDecimalReduction = 1;
    ASSERT_EQ(headedExport.Export(), 1);
    const std::vector<std::string> headed = Lines(clipboard.text);
    ASSERT_EQ(headed.size(), 3u + 1u + 16u) << clipboard.text;
    EXPECT_EQ(headed[0], "#1. Sterilisation");
    EXPECT_EQ(headed[1], "# " + FormatLethalityDescription(*formatter, *recipeSet, 0, true));
    EXPECT_EQ(headed[2], "");
    EXPECT_NE(headed[1].find("121.1"), std::string::npos) << headed[1];
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        char minutes[16];
        std::snprintf(minutes, sizeof minutes, "%d.00", i);
        const std::string row = lines[static_cast<std::size_t>(1 + i)];
        // The time, the F value, the reductions (whatever the line's end).
        const std::string start = std::to_string(i * 60000) + "," + minutes + "," + minutes;
        EXPECT_EQ(row.substr(0, start.size()), start) << row;
    }
}

}  // namespace f0_data_export_test
