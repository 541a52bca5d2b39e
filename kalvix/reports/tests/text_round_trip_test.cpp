// A run with an overlay exported as CSV with the full header and imported
// back: the same probes, numbers, labels, units, times and values (the
// temperatures exact, humidity to the exported decimals).
#include "kalvix/reports/export/probe_results_export.h"
#include "kalvix/reports/import/csv_import.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/reports/tests/export_fixture.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace text_round_trip_test {

using namespace export_fixture;

std::unique_ptr<CVekfile> SampleRunWithOverlay()
{
    auto run = MakeSampleRun(
        6, 120, [](int p, int i) { return p == 5 ? 40.0 + 0.37 * i : SampleOvenReading(p, i, 120); }, false);
    run->SetFilename("C:\\Runs\\Sample.vek");
    run->SetStartDateTime(COleDateTime(2024, 3, 4, 8, 30, 0));
    for (int p = 0; p < 6; ++p)
        run->GetProbeResult(p)->SetLabel(CString(("Board " + std::to_string(p + 1)).c_str()));
    run->GetProbeResult(5)->SetMeasurementType(3);   // a humidity probe in %RH
    auto overlay = MakeSampleRun(6, 120, [](int p, int i) { return SampleOvenReading(p, i, 120) - 3.0; }, false);
    overlay->SetFilename("C:\\Runs\\Second.vek");
    run->AddOverlay(overlay.release());
    return run;
}

// The label a probe of SampleRunWithOverlay comes back with: the run's
// probes their own, the overlay's (the probes from the seventh on) theirs or
// their number, with the run named.
CString ImportedLabel(const CProbeResult& original, int global)
{
    const CString own = original.GetLabel();
    if (global < 6)
        return own;
    return (own.IsEmpty() ? CString(("#" + std::to_string(original.GetProbeNumber())).c_str()) : own) + " (run 1)";
}

// The run exported as CSV with the full header, to base + ".csv".
void ExportFullHeaderCsv(CVekfile* run, CUnitsFormatter* formatter, const std::string& base)
{
    CProbeResultsExport exporter(nullptr, formatter, 1);
    exporter.Init(run, 1, nullptr, {});
    exporter.SetFileName(base);
    exporter.m_bFile = 1;
    ASSERT_EQ(exporter.Write(1, 0, 0, 0), 1);
}

// The value as printed with the decimals, read back.
double Rounded(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::strtod(text, nullptr);
}

TEST(TextRoundTrip, FullHeaderCsvInUkAndGermanLocales)
{
    LoadEnglishTexts();
    model_a::ScratchDir dir;
    std::vector<std::string> paths;
    for (const auto& [list, decimal] : {std::pair{',', '.'}, std::pair{';', ','}}) {
        SCOPED_TRACE(std::string("list separator ") + list);
        auto formatter = MakeFormatter(list, decimal);
        auto run = SampleRunWithOverlay();
        const std::string base = dir.File(list == ',' ? "export-uk" : "export-de");
        ExportFullHeaderCsv(run.get(), formatter.get(), base);
        if (::testing::Test::HasFatalFailure())
            return;
        const std::string path = base + ".csv";
        paths.push_back(path);

        CCSVImport import(CString(path.c_str()));
        import.SetUnitsFormatter(formatter.get());
        std::unique_ptr<CVekfile> back = import.ImportRun();
        ASSERT_NE(back, nullptr) << import.GetErrorText().str();
        ASSERT_EQ(back->GetProbeCount(true), 12);
        EXPECT_EQ(back->GetStartDateTime(), run->GetStartDateTime());
        for (int g = 0; g < 12; ++g) {
            SCOPED_TRACE(g);
            const CProbeResult* original = run->GetProbeResultGlobal(g, true);
            const CProbeResult* imported = back->GetProbeResult(g);
            ASSERT_NE(original, nullptr);
            ASSERT_NE(imported, nullptr);
            EXPECT_EQ(imported->GetProbeNumber(), g + 1) << "the overlay continues the numbering";
            // The overlay's probes are named with their run, one without a
            // label by its own number in it ("#1 (run 1)", not "#7").
            EXPECT_EQ(imported->GetLabel(), ImportedLabel(*original, g));
            EXPECT_EQ(imported->GetMeasurementType(), original->GetMeasurementType());
            ASSERT_EQ(imported->GetSampleCount(), original->GetSampleCount());
            ASSERT_EQ(imported->GetSampleIntervalCount(), 1);
            EXPECT_EQ(imported->GetSegmentInterval(0).GetMilliseconds(), 1000);
            // Temperatures come back as they were (written with the digits
            // they need); humidity in the user's unit to its decimals.
            const bool humidity = original->GetMeasurementType() == 3;
            const int decimals = formatter->GetHumidityDecimals(false, 0);
            for (int i = 0; i < original->GetSampleCount(); ++i) {
                const double recorded = original->GetValue(static_cast<unsigned>(i));
                const double expected = humidity ? Rounded(recorded, decimals) : recorded;
                ASSERT_NEAR(imported->GetValue(static_cast<unsigned>(i)), expected, 1e-9) << "sample " << i;
                double value = 0.0;
                int index = 0;
                ASSERT_TRUE(imported->GetValueAtTime(CMilliseconds(i * 1000LL), value, index)) << "time of " << i;
            }
        }
    }
    // A script reads both files with the csv module, the separator from the
    // header (skipped where python3 is missing: exit status 127).
    std::string command = "python3 " + std::string(KALVIX_SOURCE_DIR) + "/kalvix/reports/tests/read_export_csv.py";
    for (const std::string& path : paths)
        command += " '" + path + "'";
    const int status = std::system((command + " > /dev/null 2>&1").c_str());
    if (WEXITSTATUS(status) != 127) {
        EXPECT_EQ(status, 0) << "the csv module reads every data row alike";
    }
}


// The raw readings as CSV and as text, with and without the header, read by
// their column names by pandas (as it stands, or with comment='#' where the
// file has '#' lines) and by the csv module: every column named, trimmed,
// numbers read as numbers. The program's own importer reads each file, and
// a file written before (a separator after every line's last cell) too.
TEST(TextRoundTrip, ExportsReadByNameByAScriptAndByTheImporter)
{
    LoadEnglishTexts();
    model_a::ScratchDir dir;
    auto formatter = MakeFormatter(',', '.');
    auto run = SampleRunWithOverlay();
    run->GetProbeResult(2)->SetLabel(CString(""));      // a probe without a label
    run->GetProbeResult(3)->SetLabel(CString("Rail, left"));
    run->SetNotes("a note, with commas, and \"quotes\"");
    struct Case
    {
        const char* name;
        int csv;
        int header;
        int time;
        int labelStyle = 2;   // 5: the titles name each probe's unit
    };
    const Case cases[] = {{"csv-plain", 1, 0, 0},        {"csv-header", 1, 1, 0}, {"csv-time", 1, 0, 1},
                          {"csv-time-units", 1, 0, 1, 5}, {"csv-numbers-units", 1, 0, 0, 5},
                          {"text-plain", 0, 0, 0},        {"text-header", 0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = dir.File(c.name);
        SProbeExportSettings settings;
        settings.showTime = c.time;
        settings.labelStyle = c.labelStyle;
        {
            CProbeResultsExport exporter(nullptr, formatter.get(), c.csv);
            exporter.Init(run.get(), 1, nullptr, settings);
            exporter.SetFileName(base);
            exporter.m_bFile = 1;
            ASSERT_EQ(exporter.Write(c.header, 0, 0, 0), 1);
        }
        const std::string path = base + (c.csv ? ".csv" : ".txt");
        int status = 0;
        // The time column (a clock text) stays text; every probe is a number.
        const std::string names = Output(std::string(KALVIX_SYSTEM_PYTHON) + " " KALVIX_SOURCE_DIR
                                         "/kalvix/reports/tests/read_export_by_name.py '" + path + "' ',' 1 2>&1",
                                         status);
        ASSERT_EQ(status, 0) << names;
        EXPECT_NE(names.find("Board 1"), std::string::npos) << names;
        EXPECT_NE(names.find("Rail, left"), std::string::npos) << names;

        // The header's values, read by the csv module as one key and one
        // value a line, are the run's own, the note with its commas and
        // quotes whole.
        const char separator = ',';   // the list separator, in text as in CSV
        std::vector<std::pair<std::string, std::string>> header;
        if (c.header) {
            const std::string pairs = Output(std::string(KALVIX_SYSTEM_PYTHON) + " " KALVIX_SOURCE_DIR
                                             "/kalvix/reports/tests/read_export_header.py '" + path + "' '" +
                                             std::string(1, separator) + "' 2>&1",
                                             status);
            ASSERT_EQ(status, 0) << pairs;
            std::istringstream rows(pairs);
            for (std::string row; std::getline(rows, row);)
                header.emplace_back(row.substr(0, row.find('\t')), row.substr(row.find('\t') + 1));
            const auto value = [&](const std::string& key) {
                for (const auto& [k, v] : header)
                    if (k == key)
                        return v;
                return std::string("(none)");
            };
            EXPECT_EQ(value("#note #1"), "a note, with commas, and \"quotes\"");
            EXPECT_EQ(value("#list separator"), std::to_string(static_cast<int>(separator)));
            EXPECT_EQ(value("#4"), "Rail, left");
            EXPECT_EQ(value("#number of enabled probes"), "12");
        }

        // The importer takes the file, and the same file as it was written
        // before: "#key = value" header lines and a separator after each
        // line's last cell.
        std::ifstream in(path, std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        std::string old;
        std::istringstream lines(whole.str());
        std::size_t headerLine = 0;
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line.front() == '#' && headerLine < header.size()) {
                line = header[headerLine].first + " = " + header[headerLine].second;
                ++headerLine;
            }
            old += line + (line.empty() ? "" : std::string(1, separator)) + "\r\n";
        }
        EXPECT_EQ(headerLine, header.size());
        const std::string oldPath = base + "-old" + (c.csv ? ".csv" : ".txt");
        std::ofstream(oldPath, std::ios::binary) << old;
        const long long interval = run->GetProbeSampleInterval(0).GetMilliseconds();
        if (!c.header && !c.time) {
            // A table of sample numbers gives its rows no time: without an
            // interval it is refused, saying what the file lacks.
            CCSVImport import(CString(path.c_str()));
            import.SetUnitsFormatter(formatter.get());
            EXPECT_EQ(import.ImportRun(), nullptr);
            EXPECT_TRUE(import.IsSampleNumberTable());
            EXPECT_EQ(import.GetErrorText(), CString(LoadStringText(2550).c_str()));
        }
        for (const std::string& file : {path, oldPath}) {
            CCSVImport import(CString(file.c_str()));
            import.SetUnitsFormatter(formatter.get());
            // The interval the user gives a table of sample numbers.
            import.SetSampleNumberInterval(interval);
            std::unique_ptr<CVekfile> back = import.ImportRun();
            ASSERT_NE(back, nullptr) << file << ": " << import.GetErrorText().str();
            ASSERT_EQ(back->GetProbeCount(true), 12) << file;
            EXPECT_EQ(back->GetProbeResult(3)->GetLabel(), CString("Rail, left")) << file;
            EXPECT_EQ(back->GetProbeResult(2)->GetLabel(), CString()) << file;
            EXPECT_EQ(back->GetProbeResult(6)->GetProbeNumber(), 7) << file << ": the overlay's numbers go on";
            EXPECT_EQ(back->GetProbeResult(0)->GetSampleCount(), run->GetProbeResult(0)->GetSampleCount()) << file;
            EXPECT_EQ(back->GetProbeResult(0)->GetSegmentInterval(0).GetMilliseconds(), interval) << file;
            // The humidity probe keeps its kind where the header or its
            // title names it, the temperatures theirs.
            if (c.header || c.labelStyle == 5) {
                EXPECT_EQ(back->GetProbeResult(5)->GetMeasurementType(), 3) << file;
            }
            EXPECT_EQ(back->GetProbeResult(4)->GetMeasurementType(), 0) << file;
            // A table's readings come back at the sample they were written at.
            for (int i = 0; i < 120 && !c.header; i += 59) {
                EXPECT_NEAR(back->GetProbeResult(1)->GetValue(static_cast<unsigned>(i)),
                            run->GetProbeResult(1)->GetValue(static_cast<unsigned>(i)), 1e-9)
                    << file << " sample " << i;
            }
        }
    }
}

// The raw readings exported in °F: each reading at the digits its °C
// reading has and one more (397.7 °C is 747.86, never the conversion's
// 747.8599999999999), and the importer gives the °C readings back, in both
// decimal marks.
TEST(TextRoundTrip, FahrenheitReadingsGoOutAtTheirOwnDigitsAndComeBack)
{
    LoadEnglishTexts();
    model_a::ScratchDir dir;
    // A logger's readings of 0.1 and 0.01 °C (each the nearest double to
    // its decimal, as read from the logger) and a plateau around 397.7.
    const auto reading = [](int p, int i) {
        const int hundredths = p == 0 ? 39770 + 10 * (i % 3) : p == 1 ? 2000 + 37 * i : 39766 - i;
        return hundredths / 100.0;
    };
    for (const auto& [list, decimal] : {std::pair{',', '.'}, std::pair{';', ','}}) {
        SCOPED_TRACE(std::string("decimal mark ") + decimal);
        auto formatter = MakeFormatter(list, decimal);
        formatter->SetTemperatureUnit(1);
        auto run = MakeSampleRun(3, 30, reading, false);
        run->SetStartDateTime(COleDateTime(2024, 3, 4, 8, 30, 0));
        const std::string base = dir.File(decimal == '.' ? "fahrenheit-uk" : "fahrenheit-de");
        ExportFullHeaderCsv(run.get(), formatter.get(), base);
        if (::testing::Test::HasFatalFailure())
            return;
        std::ifstream in(base + ".csv", std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        const std::string text = whole.str();
        const std::string plateau = std::string("747") + decimal + "86";
        EXPECT_NE(text.find(plateau), std::string::npos) << text.substr(0, 600);
        // No reading carries a conversion's rounding error: at most three
        // decimals (the 0.01 °C readings' one more) anywhere in the data.
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line.front() == '#')
                continue;
            std::istringstream cells(line);
            for (std::string cell; std::getline(cells, cell, list);)
                if (const auto mark = cell.find(decimal); mark != std::string::npos) {
                    EXPECT_LE(cell.size() - mark - 1, 3u) << line;
                }
        }
        CCSVImport import(CString((base + ".csv").c_str()));
        import.SetUnitsFormatter(formatter.get());
        std::unique_ptr<CVekfile> back = import.ImportRun();
        ASSERT_NE(back, nullptr) << import.GetErrorText().str();
        ASSERT_EQ(back->GetProbeCount(true), 3);
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < 30; ++i)
                ASSERT_NEAR(back->GetProbeResult(p)->GetValue(static_cast<unsigned>(i)), reading(p, i), 1e-9)
                    << "probe " << p << " sample " << i;
    }
}

// Readings of every length an export writes, from a whole number to the 17
// digits some doubles need (the sums of many small steps, ones a hair from a
// user's decimal, a tie of 16 digits), exported with the digits that give
// each back and imported again: every reading is the same double, in both
// decimal marks.
TEST(TextRoundTrip, ReadingsOfEveryLengthComeBackAsTheSameDouble)
{
    LoadEnglishTexts();
    model_a::ScratchDir dir;
    std::uint64_t state = 12345;
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    auto run = MakeSampleRun(4, 3000, [&](int p, int i) {
        switch (p) {
        case 0: return -60.0 + 460.0 * next();                     // 15 to 17 digits
        case 1: return std::nextafter(std::round(next() * 4000.0) / 10.0, p * i % 2 ? 1e9 : -1e9);
        case 2: return 0.1 * i + 0.2 * p;                           // sums with their rounding
        default: return (i % 7 ? 1.0 : -1.0) * (std::round(next() * 1e6) / 1e3 + 1e-13 * (i % 5));
        }
    }, false);
    for (const auto& [list, decimal] : {std::pair{',', '.'}, std::pair{';', ','}}) {
        SCOPED_TRACE(std::string("decimal mark ") + decimal);
        auto formatter = MakeFormatter(list, decimal);
        const std::string base = dir.File(list == ',' ? "digits-uk" : "digits-de");
        ExportFullHeaderCsv(run.get(), formatter.get(), base);
        if (::testing::Test::HasFatalFailure())
            return;
        CCSVImport import(CString((base + ".csv").c_str()));
        import.SetUnitsFormatter(formatter.get());
        std::unique_ptr<CVekfile> back = import.ImportRun();
        ASSERT_NE(back, nullptr) << import.GetErrorText().str();
        ASSERT_EQ(back->GetProbeCount(true), 4);
        for (int p = 0; p < 4; ++p) {
            const CProbeResult* original = run->GetProbeResult(p);
            const CProbeResult* imported = back->GetProbeResult(p);
            ASSERT_EQ(imported->GetSampleCount(), original->GetSampleCount());
            for (int i = 0; i < original->GetSampleCount(); ++i) {
                ASSERT_EQ(imported->GetValue(static_cast<unsigned>(i)), original->GetValue(static_cast<unsigned>(i)))
                    << "probe " << p << " sample " << i;
            }
        }
    }
}

// The program's exports of a run with an overlay whose readings were lost at
// one time in every probe (a dropped radio packet), in every layout the
// importer reads, imported again: the lost readings were written as empty
// fields, and come back as no reading; every other reading comes back as it
// was, under the probe's number and label.
TEST(TextRoundTrip, ALostPacketStaysEmptyInEveryLayout)
{
    LoadEnglishTexts();
    model_a::ScratchDir dir;
    auto formatter = MakeFormatter(',', '.');
    auto run = SampleRunWithOverlay();
    run->GetProbeResult(5)->SetMeasurementType(0);
    run->GetProbeResult(1)->SetLabel(CString(""));
    constexpr int kLost = 7;
    for (int g = 0; g < 12; ++g) {
        CProbeResult* probe = run->GetProbeResultGlobal(g, true);
        probe->GetMeasurements()->SetValue(kLost, g % 2 ? kUnsetNoValueAtTime : kUnsetNoReading);
        probe->InvalidateCache();
    }
    struct Case
    {
        const char* name;
        int csv;
        int header;
        char list;
        char decimal;
    };
    const Case cases[] = {{"csv-header", 1, 1, ',', '.'}, {"csv-plain", 1, 0, ',', '.'},
                          {"text-header", 0, 1, ';', ','}, {"text-plain", 0, 0, ';', ','}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto units = MakeFormatter(c.list, c.decimal);
        const std::string base = dir.File(c.name);
        {
            CProbeResultsExport exporter(nullptr, units.get(), c.csv);
            exporter.Init(run.get(), 1, nullptr, {});
            exporter.SetFileName(base);
            exporter.m_bFile = 1;
            ASSERT_EQ(exporter.Write(c.header, 0, 0, 0), 1);
        }
        const std::string path = base + (c.csv ? ".csv" : ".txt");
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().find(c.list + std::string("899999999999")), std::string::npos)
            << "a lost reading written as a number";
        // The row of the lost packet: its time, then only separators.
        const std::string lostRow = "00:00:07" + std::string(12, c.list) + "\r\n";
        EXPECT_NE(text.str().find(lostRow), std::string::npos) << text.str().substr(0, 2000);

        CCSVImport import(CString(path.c_str()));
        import.SetUnitsFormatter(units.get());
        std::unique_ptr<CVekfile> back = import.ImportRun();
        ASSERT_NE(back, nullptr) << import.GetErrorText().str();
        ASSERT_EQ(back->GetProbeCount(true), 12);
        for (int g = 0; g < 12; ++g) {
            SCOPED_TRACE(g);
            const CProbeResult* original = run->GetProbeResultGlobal(g, true);
            const CProbeResult* imported = back->GetProbeResult(g);
            EXPECT_EQ(imported->GetProbeNumber(), g + 1);
            EXPECT_EQ(imported->GetLabel(), ImportedLabel(*original, g));
            ASSERT_EQ(imported->GetSampleCount(), original->GetSampleCount() - 1);
            for (int i = 0; i < original->GetSampleCount(); ++i) {
                double value = 0.0;
                int index = 0;
                const bool read = imported->GetValueAtTime(CMilliseconds(i * 1000LL), value, index) != 0;
                if (i == kLost) {
                    EXPECT_FALSE(read && IsValidFiniteValue(value)) << "a reading where the packet was lost";
                    continue;
                }
                ASSERT_TRUE(read) << "sample " << i;
                ASSERT_EQ(value, original->GetValue(static_cast<unsigned>(i))) << "sample " << i;
            }
        }
    }
}

// A table imported in a session of the other unit: each column is read in
// the unit its title (or the header) names, never in the session's (300 °C
// written under "#1 (°C)" is 300 °C in a °F session, not 300 °F), and the
// probes keep their numbers and names, an overlay's too.
TEST(TextRoundTrip, EachColumnInTheUnitItsTitleNamesWhateverTheSession)
{
    LoadEnglishTexts();
    model_a::ScratchDir dir;
    const auto reading = [](int p, int i) { return (2000 + 37 * i + 500 * p) / 10.0; };
    struct Case
    {
        const char* name;
        int exportUnit;
        int importUnit;
        int header;
        int labelStyle;   // 3: "#1 (°C)", 5: "Rail (#2) - °C"
    };
    const Case cases[] = {{"c-in-f-plain", 0, 1, 0, 3}, {"f-in-c-plain", 1, 0, 0, 3},
                          {"c-in-f-named", 0, 1, 0, 5}, {"f-in-c-named", 1, 0, 0, 5},
                          {"c-in-f-header", 0, 1, 1, 3}, {"f-in-c-header", 1, 0, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = MakeSampleRun(3, 30, reading, false);
        run->SetStartDateTime(COleDateTime(2024, 3, 4, 8, 30, 0));
        run->GetProbeResult(1)->SetLabel(CString("Rail"));
        auto overlay = MakeSampleRun(3, 30, [&](int p, int i) { return reading(p, i) - 5.0; }, false);
        run->AddOverlay(overlay.release());
        auto written = MakeFormatter(',', '.');
        written->SetTemperatureUnit(c.exportUnit);
        const std::string base = dir.File(c.name);
        {
            SProbeExportSettings settings;
            settings.labelStyle = c.labelStyle;
            CProbeResultsExport exporter(nullptr, written.get(), 1);
            exporter.Init(run.get(), 1, nullptr, settings);
            exporter.SetFileName(base);
            exporter.m_bFile = 1;
            ASSERT_EQ(exporter.Write(c.header, 0, 0, 0), 1);
        }
        auto session = MakeFormatter(',', '.');
        session->SetTemperatureUnit(c.importUnit);
        CCSVImport import(CString((base + ".csv").c_str()));
        import.SetUnitsFormatter(session.get());
        std::unique_ptr<CVekfile> back = import.ImportRun();
        ASSERT_NE(back, nullptr) << import.GetErrorText().str();
        std::ifstream in(base + ".csv", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        SCOPED_TRACE(text.str().substr(0, 400));
        ASSERT_EQ(back->GetProbeCount(true), 6);
        // Titles in the style of numbers and units name no label.
        const bool labelled = c.header || c.labelStyle == 5;
        const char* labels[] = {"", labelled ? "Rail" : "", "", "#1 (run 1)", "#2 (run 1)", "#3 (run 1)"};
        for (int g = 0; g < 6; ++g) {
            SCOPED_TRACE(g);
            const CProbeResult* probe = back->GetProbeResult(g);
            EXPECT_EQ(probe->GetProbeNumber(), g + 1);
            EXPECT_EQ(probe->GetLabel(), CString(labels[g]));
            for (int i = 0; i < 30; ++i)
                ASSERT_NEAR(probe->GetValue(static_cast<unsigned>(i)), reading(g % 3, i) - (g < 3 ? 0.0 : 5.0), 1e-6)
                    << "sample " << i;
        }
    }

    // A table a user put together: one column in °C, one in °F, one that
    // names no unit (read in the session's).
    const std::string path = dir.File("mixed.csv");
    {
        std::ofstream out(path, std::ios::binary);
        out << "Time (hh:mm:ss),#1 (\xC2\xB0" "C),#2 (\xC2\xB0" "F),Door\r\n"
               "00:00:00,300.0,572.0,212.0\r\n00:00:01,100.0,212.0,32.0\r\n";
    }
    for (const int sessionUnit : {0, 1}) {
        SCOPED_TRACE(sessionUnit);
        auto session = MakeFormatter(',', '.');
        session->SetTemperatureUnit(sessionUnit);
        CCSVImport import(CString(path.c_str()));
        import.SetUnitsFormatter(session.get());
        std::unique_ptr<CVekfile> back = import.ImportRun();
        ASSERT_NE(back, nullptr) << import.GetErrorText().str();
        ASSERT_EQ(back->GetProbeCount(true), 3);
        EXPECT_NEAR(back->GetProbeResult(0)->GetValue(0), 300.0, 1e-9);
        EXPECT_NEAR(back->GetProbeResult(1)->GetValue(0), 300.0, 1e-9);
        EXPECT_NEAR(back->GetProbeResult(1)->GetValue(1), 100.0, 1e-9);
        EXPECT_NEAR(back->GetProbeResult(2)->GetValue(0), sessionUnit == 0 ? 212.0 : 100.0, 1e-9);
        EXPECT_EQ(back->GetProbeResult(0)->GetLabel(), CString());
        EXPECT_EQ(back->GetProbeResult(2)->GetLabel(), CString("Door"));
    }
}

}  // namespace text_round_trip_test
