// The data tables of the value and temperature difference pages as text.
#include "kalvix/reports/export/data_export.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/temperature_difference_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/reports/tests/export_fixture.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace data_export_test {

using namespace export_fixture;

// Builds small runs, exports them with CDataExport and compares the text with rows worked out by
// hand. Mode 1 gives the value table, which takes its rows from the run's user zoom, and mode 0
// the difference table, which follows the samples of the trace it finds. The text lands in the
// fake clipboard that is alive at the time, or in a file for the last test. This helper splits it
// at "\r\n" and drops whatever follows the last line end, so a row without its line end would go
// missing from the count.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Gives the run the recipe and product the exports work with. Tests that add analysis parameters
// reach them through GetRecipe, so this has to come first. The objects are handed on as they are
// created, and no pointer to them is kept here.
void GiveRecipe(CVekfile& run)
{
    auto* process = new CProcessFile;
    process->SetRecipe(new COvenRecipe, 0);
    process->SetProduct(new CProduct);
    run.SetProcessFile(process);
}

// A value analysis whose cure trace of probe 0, schedule 0, holds the values.
void AddValueResults(CVekfile& run, const std::vector<double>& cure, long long interval)
{
    // The local analysis and set end with this function. The results therefore go into the
    // analysis fetched back from the run, out of the set added last.
    CVantrelValueAnalysis analysis;
    CResultsSet set;
    set.AddAnalysis(&analysis);
    run.AddResultsSet(set);
    CAnalysis* stored = run.GetResultsSet(run.GetResultsSetCount() - 1)->GetAnalysis(0);
    if (!stored->GetResults())
        stored->CreateResults();
    auto* results = dynamic_cast<CVantrelValueAnalysisResults*>(stored->GetResults());
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on
    // without a value trace.
    ASSERT_NE(results, nullptr);
    // The tables are sized for all probes of the run before a trace is asked for. Only probe 0
    // gets data, so the others stay without value results.
    results->ResizeTables(run.GetProbeCount(true), 1, 1);
    results->GetValueTrace(0, 0)->SetData(cure.data(), static_cast<int>(cure.size()), CMilliseconds(interval), 0);
}

TEST(DataExport, ValuesBesideTheReadingsOverTheUserZoom)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    // Unit 0 writes times as plain milliseconds, in place of the unit MakeFormatter chose.
    formatter->SetTimeUnit(0);
    // It registers itself as the clipboard service while it lives, so it has to exist before the
    // first export.
    CFakeClipboard clipboard;

    auto run = MakeRun(2, 4, 1000);
    // Probe 2 stops reading after its second sample.
    run->GetProbeResult(1)->SetData(std::vector<double>{22.0, 22.5}.data(), 2, CMilliseconds(1000), 0);
    GiveRecipe(*run);
    // The value column shows whole numbers: 12.4 becomes 12 and 99.6 becomes 100. The 12000.0 is
    // there to bring out the invalid text.
    AddValueResults(*run, {0.0, 12.4, 12000.0, 99.6}, 1000);

    const std::string unit = formatter->GetTemperatureUnitText();
    CDataExport exporter(nullptr, formatter.get(), 1);
    exporter.m_nMode = 1;
    exporter.SetRun(run.get());
    ASSERT_EQ(exporter.Export(), 1) << "without a user zoom: the header lines only";
    // One row names every column whole: a column of a probe by its label.
    // A CSV text without the '#' header is the names and the data: the
    // schedule's title comes with the header, and in text.
    const std::string names = "Period (ms),\"#1 P1 Temperature (" + unit + ")\",\"#1 P1 Value\","
                              "\"#2 P2 Temperature (" + unit + ")\",\"#2 P2 Value\"";
    EXPECT_EQ(Lines(clipboard.text), (std::vector<std::string>{names}));
    // The schedule's title is expected in two cases: in the text format without the probe header,
    // and in CSV once that header is switched on.
    for (const bool header : {false, true}) {
        CDataExport titled(nullptr, formatter.get(), header ? 1 : 0);
        titled.m_nMode = 1;
        titled.m_bProbeHeader = header ? 1 : 0;
        titled.SetRun(run.get());
        ASSERT_EQ(titled.Export(), 1);
        const std::vector<std::string> text = Lines(clipboard.text);
        EXPECT_NE(std::find(text.begin(), text.end(), "# Schedule 1"), text.end()) << clipboard.text;
    }

    run->SetUserZoom(CZoom(CMilliseconds(0), CMilliseconds(3000), 0.0, 300.0));
    CDataExport zoomed(nullptr, formatter.get(), 1);
    zoomed.m_nMode = 1;
    zoomed.SetRun(run.get());
    ASSERT_EQ(zoomed.Export(), 1);
    const std::vector<std::string> lines = Lines(clipboard.text);
    // The names and four rows, at 0, 1000, 2000 and 3000 ms: the end of the zoom is included.
    ASSERT_EQ(lines.size(), 5u);
    const std::string invalid = formatter->GetInvalidValueText();
    EXPECT_EQ(lines[1], "0,21.0,0,22.0," + invalid) << "a probe without value results shows the invalid text";
    EXPECT_EQ(lines[2], "1000,21.1,12,22.5," + invalid);
    EXPECT_EQ(lines[3], "2000,21.2," + invalid + ",,") << "12000 is no whole value; no sample: two empty cells";
    EXPECT_EQ(lines[4], "3000,21.3,100,,");
}

// A long table is formatted in blocks side by side: the same text on any
// number of threads, each row the one of its time.
TEST(DataExport, ALongValueTableIsTheSameOnAnyNumberOfThreads)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    formatter->SetTimeUnit(0);
    CFakeClipboard clipboard;
    constexpr int kSamples = 30000;
    auto run = MakeRun(2, kSamples, 1000);
    GiveRecipe(*run);
    std::vector<double> cure;
    for (int i = 0; i < kSamples; ++i)
        cure.push_back(i % 100);
    AddValueResults(*run, cure, 1000);
    // The zoom ends at the last sample, 29999 s, so the 30000 samples give 30000 rows. Its last
    // two arguments do not limit the rows: at i = 2991 the reading is 320.1, above 300, and its
    // row is still expected.
    run->SetUserZoom(CZoom(CMilliseconds(0), CMilliseconds(1000LL * (kSamples - 1)), 0.0, 300.0));
    std::string one;
    // The count of 1 has to come first, as its text is the one the others are compared with.
    for (const int threads : {1, 2, 5}) {
        CWorkerPool::SetThreadLimit(threads);
        CDataExport exporter(nullptr, formatter.get(), 1);
        exporter.m_nMode = 1;
        exporter.SetRun(run.get());
        ASSERT_EQ(exporter.Export(), 1);
        if (threads == 1)
            one = clipboard.text;
        else
            EXPECT_TRUE(clipboard.text == one) << threads << " threads";
    }
    // The limit is static and would outlast this test, as the loop leaves it at 5.
    CWorkerPool::SetThreadLimit(0);
    const std::vector<std::string> lines = Lines(one);
    ASSERT_EQ(lines.size(), kSamples + 1u);
    const std::string invalid = formatter->GetInvalidValueText();
    // Steps of 997 check 31 rows spread over the table, with a changing remainder of 100. Row 997,
    // for example, has the time 997000, the reading 120.7, the value 97 and 121.7 for probe 2.
    for (int i = 0; i < kSamples; i += 997)
        EXPECT_EQ(lines[i + 1u], std::to_string(i * 1000LL) + "," + formatter->FormatReadingField(21.0 + i / 10.0) +
                                     "," + std::to_string(i % 100) + "," +
                                     formatter->FormatReadingField(22.0 + i / 10.0) + "," + invalid);
}

TEST(DataExport, TheDifferenceTraceOfTheOverlayThatHoldsIt)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(';', ',');
    formatter->SetTimeUnit(0);
    CFakeClipboard clipboard;

    auto run = MakeRun(2, 4, 1000);
    GiveRecipe(*run);
    // The difference is A less B. Run 0 is the first overlay and -1 the run itself, while probes
    // count from 0, so this is probe 2 of the overlay less probe 1 of the run, named "#2 - #1".
    auto* parameters = new CTemperatureDifferenceAnalysisParameters;
    parameters->SetRunA(0);
    parameters->SetProbeA(1);
    parameters->SetRunB(-1);
    parameters->SetProbeB(0);
    run->GetRecipe()->AddAnalysisParameters(parameters);
    // release() gives up the overlay's ownership to the run, and the test fetches it back with
    // GetOverlay further down.
    run->AddOverlay(MakeRun(2, 3, 2000, "C:\\Runs\\Second.vek").release());

    // The mode is left as constructed, which gives the difference table. The column name comes
    // from the recipe's parameters, so it is there before any results are.
    CDataExport nothing(nullptr, formatter.get(), 0);
    nothing.SetRun(run.get());
    nothing.Export();
    EXPECT_EQ(Lines(clipboard.text),
              (std::vector<std::string>{"Period (ms);\"#2 - #1 Difference (" + formatter->GetTemperatureUnitText() + ")\""}))
        << "no run holds a difference trace: the header lines only";

    CVekfile* overlay = run->GetOverlay(0);
    CTemperatureDifferenceAnalysis analysis;
    CResultsSet set;
    set.AddAnalysis(&analysis);
    overlay->AddResultsSet(set);
    CAnalysis* stored = overlay->GetResultsSet(0)->GetAnalysis(0);
    if (!stored->GetResults())
        stored->CreateResults();
    auto* results = dynamic_cast<CTemperatureDifferenceAnalysisResults*>(stored->GetResults());
    ASSERT_NE(results, nullptr);
    // The results are reset to their size before the trace is filled.
    results->ResetResults(1, 1);
    const std::vector<double> differences{1.26, -0.5, 2.0};
    results->GetDifferenceTrace()->SetData(differences.data(), 3, CMilliseconds(2000), 0);

    CDataExport exporter(nullptr, formatter.get(), 0);
    exporter.SetRun(run.get());
    ASSERT_EQ(exporter.Export(), 1);
    const std::vector<std::string> lines = Lines(clipboard.text);
    // The names and one row for each of the trace's three samples, at its own step of 2000 ms. No
    // user zoom is set here, unlike for the value table.
    ASSERT_EQ(lines.size(), 4u);
    // 1.26 is rounded to the formatter's one decimal. With ';' between the fields, the decimal
    // comma needs no quotes.
    EXPECT_EQ(lines[1], "0;1,3");
    EXPECT_EQ(lines[2], "2000;-0,5");
    EXPECT_EQ(lines[3], "4000;2,0");

    // A saved run that holds its own trace, as the page shows it: its own
    // readings are exported, where the names alone were.
    CTemperatureDifferenceAnalysis own;
    CResultsSet ownSet;
    ownSet.AddAnalysis(&own);
    run->AddResultsSet(ownSet);
    CAnalysis* base = run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysis(0);
    if (!base->GetResults())
        base->CreateResults();
    auto* baseResults = dynamic_cast<CTemperatureDifferenceAnalysisResults*>(base->GetResults());
    ASSERT_NE(baseResults, nullptr);
    baseResults->ResetResults(1, 1);
    // On the grid of its reference probe, #2 of the overlay (every 2 s).
    const std::vector<double> ownDifferences{0.5, 0.6, 0.7};
    baseResults->GetDifferenceTrace()->SetData(ownDifferences.data(), 3, CMilliseconds(2000), 0);
    // The run must count as a saved one for the case below. The overlay still holds its own trace,
    // so the rows show which of the two is taken.
    ASSERT_FALSE(run->IsRealTimeRun());
    CDataExport saved(nullptr, formatter.get(), 0);
    saved.SetRun(run.get());
    ASSERT_EQ(saved.Export(), 1);
    const std::vector<std::string> ownLines = Lines(clipboard.text);
    // The run's own trace goes before the overlay's. The line of names is the same as before,
    // since the parameters have not changed.
    EXPECT_EQ(ownLines, (std::vector<std::string>{lines[0], "0;0,5", "2000;0,6", "4000;0,7"})) << clipboard.text;
}

TEST(DataExport, ProbeLabels)
{
    LoadEnglishTexts();
    auto run = MakeRun(1, 2);
    auto overlay = MakeRun(1, 2, 1000, "C:\\Runs\\Second.vek");
    // The index -1 marks the run itself and adds nothing to the label. An overlay's index is shown
    // counted from 1, so 1 reads "Overlay 2".
    EXPECT_EQ(FormatDataExportProbeLabel(false, run.get(), -1, run->GetProbeResult(0)), "#1 P1");
    EXPECT_EQ(FormatDataExportProbeLabel(false, overlay.get(), 1, overlay->GetProbeResult(0)), "#1 (Overlay 2) P1");
    run->GetProbeResult(0)->SetLabel("");
    // Without a label the number stands alone, with no space after it.
    EXPECT_EQ(FormatDataExportProbeLabel(false, run.get(), -1, run->GetProbeResult(0)), "#1");
}

// Both data tables written to a CSV file and read as a script reads them,
// by their column names (pandas with '#' as its comment mark, and the csv
// module): every column named, trimmed, none empty, every value a number.
TEST(DataExport, BothTablesReadByNameByAScript)
{
    LoadEnglishTexts();
    model_a::ScratchDir dir;
    auto formatter = MakeFormatter(',', '.');
    formatter->SetTimeUnit(0);
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        // The value table gets a single probe, because a second one without value results would
        // show the invalid text, and the script expects numbers throughout.
        auto run = MakeRun(mode == 1 ? 1 : 2, 4, 1000);
        GiveRecipe(*run);
        if (mode == 1) {
            // Without a user zoom the value table would hold its names and no rows.
            run->SetUserZoom(CZoom(CMilliseconds(0), CMilliseconds(3000), 0.0, 300.0));
            // All four values lie in the range that is written as a number, for the same reason.
            AddValueResults(*run, {0.0, 12.4, 50.0, 99.6}, 1000);
        } else {
            // The overlay holds the difference of its probe 2 and the run's
            // probe 1.
            auto* parameters = new CTemperatureDifferenceAnalysisParameters;
            parameters->SetRunA(0);
            parameters->SetProbeA(1);
            parameters->SetRunB(-1);
            parameters->SetProbeB(0);
            run->GetRecipe()->AddAnalysisParameters(parameters);
            run->AddOverlay(MakeRun(2, 3, 2000, "C:\\Runs\\Second.vek").release());
            CVekfile* overlay = run->GetOverlay(0);
            CTemperatureDifferenceAnalysis analysis;
            CResultsSet set;
            set.AddAnalysis(&analysis);
            overlay->AddResultsSet(set);
            CAnalysis* stored = overlay->GetResultsSet(0)->GetAnalysis(0);
            if (!stored->GetResults())
                stored->CreateResults();
            auto* results = dynamic_cast<CTemperatureDifferenceAnalysisResults*>(stored->GetResults());
            ASSERT_NE(results, nullptr);
            results->ResetResults(1, 1);
            const std::vector<double> differences{1.26, -0.5, 2.0};
            results->GetDifferenceTrace()->SetData(differences.data(), 3, CMilliseconds(2000), 0);
        }
        // The name has no extension: the export adds ".csv", and the command below asks for the
        // file under that full name.
        const std::string base = dir.File("data" + std::to_string(mode));
        CDataExport exporter(nullptr, formatter.get(), 1);
        exporter.m_nMode = mode;
        exporter.SetRun(run.get());
        exporter.SetFileName(base);
        // This sends the text to the named file. No fake clipboard is set up in this test.
        exporter.m_bFile = 1;
        ASSERT_EQ(exporter.Export(), 1);
        int status = 0;
        // The script's error output is joined to its normal output, so a failed check prints what
        // the script complained about. The status is that of the closed pipe, 0 on success, or -1
        // if the command could not be started.
        const std::string names = Output(std::string(KALVIX_SYSTEM_PYTHON) + " " KALVIX_SOURCE_DIR
                                         "/kalvix/reports/tests/read_export_by_name.py '" + base + ".csv' ',' 0 2>&1",
                                         status);
        EXPECT_EQ(status, 0) << names;
    }
}

}  // namespace data_export_test
