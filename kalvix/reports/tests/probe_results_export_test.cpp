// The probe data export and the '#'-header text format it writes.
#include "kalvix/reports/export/probe_results_export.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/reports/tests/export_fixture.h"
#include "platform/afx/afxstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace probe_results_export_test {

using namespace export_fixture;

// The text of one export to the clipboard.
std::string ExportText(CVekfile* run, CUnitsFormatter* formatter, const SProbeExportSettings& settings, int header,
                       int compact, int interval = 1, int comsol = 0)
{
    CFakeClipboard clipboard;
    CProbeResultsExport exporter(nullptr, formatter, 0);
    exporter.m_bComsolLayout = comsol;
    exporter.Init(run, interval, nullptr, settings);
    exporter.Write(header, compact, 0, 0);
    return clipboard.text;
}

// The lines of a text, each still ending in its separator, without CR LF.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the text ends with CR LF";
    return lines;
}

TEST(ProbeDataExport, FullHeaderByteForByte)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    formatter->SetHumidityUnit(1);
    auto run = MakeRun(6, 2);
    run->GetProbeResult(5)->SetMeasurementType(3);
    auto overlay = MakeRun(6, 2, 1000, "C:\\Runs\\Second.vek");
    overlay->GetProbeResult(0)->SetProbeType(7);
    run->AddOverlay(overlay.release());
    SProbeExportSettings settings;
    settings.showTime = 0;
    const std::string expected =
        "#title,Oven run\r\n"
        "#vekfile start date,02/01/24\r\n"
        "#vekfile start time,03:04:05\r\n"
        "#start time,00:00:00\r\n"
        "#logger,Logger 7\r\n"
        "#operator,\r\n"
        "#interval,00:00:01\r\n"
        "#number of channels,12\r\n"
        "#number of enabled probes,12\r\n"
        "#probe number #1,1\r\n#probe number #2,2\r\n#probe number #3,3\r\n"
        "#probe number #4,4\r\n#probe number #5,5\r\n#probe number #6,6\r\n"
        "#probe number #7,7\r\n#probe number #8,8\r\n#probe number #9,9\r\n"
        "#probe number #10,10\r\n#probe number #11,11\r\n#probe number #12,12\r\n"
        "#1,P1\r\n#2,P2\r\n#3,P3\r\n#4,P4\r\n#5,P5\r\n#6,P6\r\n"
        // The overlay's probes are named with their run.
        "#7,P1 (run 1)\r\n#8,P2 (run 1)\r\n#9,P3 (run 1)\r\n#10,P4 (run 1)\r\n#11,P5 (run 1)\r\n"
        "#12,P6 (run 1)\r\n"
        "#note #1,\r\n"
        "#list separator,44\r\n"
        "#decimal separator,46\r\n"
        "#time format,hh:mm:ss\r\n"
        "#time length format,hh:mm:ss\r\n"
        "#date format,dd/MM/yy\r\n"
        "#use time of day,0\r\n"
        "#time column,0\r\n"
        "#distance column,0\r\n"
        "#temperature unit,C\r\n"
        "#probe unit #6,g/m3\r\n"
        "#probe unit #7,CJ\r\n"
        // No separator-only line: one row names the columns, the overlay's
        // with their run.
        "No.,\"P1 (#1)\",\"P2 (#2)\",\"P3 (#3)\",\"P4 (#4)\",\"P5 (#5)\",\"P6 (#6)\",\"P1 (#1) (run 1)\",\"P2 (#2) (run 1)\","
        "\"P3 (#3) (run 1)\",\"P4 (#4) (run 1)\",\"P5 (#5) (run 1)\",\"P6 (#6) (run 1)\"\r\n"
        // Probe 6 reads 26 % relative humidity beside its bulb (probe 5)
        // at 25 °C: about 6 g/m3 in the user's unit.
        "1,21.0,22.0,23.0,24.0,25.0,6.0,21.0,22.0,23.0,24.0,25.0,26.0\r\n"
        "2,21.1,22.1,23.1,24.1,25.1,6.0,21.1,22.1,23.1,24.1,25.1,26.1\r\n";
    EXPECT_EQ(ExportText(run.get(), formatter.get(), settings, 1, 0), expected);
}

// A run of the logger that keeps calibration records names each record
// in the header, after the logger; runs of other loggers do not.
TEST(ProbeDataExport, CalibrationRecordLinesOfTheLoggerThatKeepsThem)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    for (const int loggerType : {19, 21}) {
        SCOPED_TRACE(loggerType);
        auto run = MakeRun(2, 1);
        run->SetLoggerType(loggerType);
        for (const int serial : {1234, 77}) {
            auto* record = new CCalCertInfo;
            record->m_nSerialNumber = serial;
            run->AddCalCertInfo(record);
        }
        SProbeExportSettings settings;
        const std::vector<std::string> lines = Lines(ExportText(run.get(), formatter.get(), settings, 1, 0));
        const auto logger = std::find(lines.begin(), lines.end(), "#logger,Logger 7");
        ASSERT_NE(logger, lines.end());
        if (loggerType == 19) {
            ASSERT_GE(lines.end() - logger, 4);
            EXPECT_EQ(logger[1], "#TI ID1,Probe 1234");
            EXPECT_EQ(logger[2], "#TI ID2,Probe 77");
            EXPECT_EQ(logger[3].rfind("#operator", 0), 0u);
        } else {
            EXPECT_EQ(logger[1].rfind("#operator", 0), 0u) << logger[1];
        }
    }
}

TEST(ProbeDataExport, HumidityCellsGoThroughTheirBulbAndReferenceTemperatures)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    formatter->SetHumidityUnit(0);
    SProbeExportSettings settings;
    settings.showTime = 0;
    // The data line of the first step: its sample number, then probe k
    // reading 21 + k.
    const auto firstRow = [&](CVekfile* run) { return Lines(ExportText(run, formatter.get(), settings, 0, 0)).back(); };
    {
        // A humidity probe with no probe before it has no bulb: no cell.
        auto run = MakeRun(3, 1);
        run->GetProbeResult(0)->SetMeasurementType(3);
        EXPECT_EQ(firstRow(run.get()), "1,,22.0,23.0");
    }
    {
        // Relative humidity without a reference probe is shown as read.
        auto run = MakeRun(12, 1);
        run->GetProbeResult(10)->SetMeasurementType(3);
        EXPECT_NE(firstRow(run.get()).find(",30.0,31.0,32.0"), std::string::npos) << firstRow(run.get());
        // With a reference probe (probe 12 at 32 °C) the 31 % read beside
        // the bulb's 30 °C is corrected to the reference temperature.
        run->m_nReferenceProbe = 12;
        EXPECT_NE(firstRow(run.get()).find(",30.0,31.3,32.0"), std::string::npos) << firstRow(run.get());
    }
}

TEST(ProbeDataExport, SeparatorsTabAndTheUSLocaleOption)
{
    LoadEnglishTexts();
    auto run = MakeRun(1, 2);
    run->SetNotes("first\r\nsecond");
    run->SetOperatorName("Ann");

    auto tab = MakeFormatter('\t', '.');
    const std::vector<std::string> tabbed = Lines(ExportText(run.get(), tab.get(), {}, 1, 0));
    for (const std::string& line : tabbed)
        EXPECT_NE(line.back(), '\t') << line;
    EXPECT_NE(std::find(tabbed.begin(), tabbed.end(), "#list separator\t9"), tabbed.end());
    EXPECT_NE(std::find(tabbed.begin(), tabbed.end(), "#note #1\tfirst  second"), tabbed.end());
    EXPECT_NE(std::find(tabbed.begin(), tabbed.end(), "#operator\tAnn"), tabbed.end());

    auto german = MakeFormatter(';', ',');
    SProbeExportSettings us;
    us.useUSLocale = true;
    us.showTime = 0;
    const std::vector<std::string> lines = Lines(ExportText(run.get(), german.get(), us, 1, 0));
    for (const std::string& line : lines)
        EXPECT_NE(line.back(), ',') << line;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "#list separator,44"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "#decimal separator,46"), lines.end());
    EXPECT_EQ(lines.back(), "2,21.1");
    EXPECT_EQ(german->GetDecimalSeparator(), ',') << "the formatter has its separator back";
    SProbeExportSettings local;
    local.showTime = 0;
    EXPECT_EQ(Lines(ExportText(run.get(), german.get(), local, 1, 0)).back(), "2;21,1");
}

// A long export to a file (written to the disk in blocks as it grows) holds
// exactly the text the clipboard gets of the same export, in UTF-8 (a
// probe's accented name among it), after the line that tells a script how
// to read it.
TEST(ProbeDataExport, ALongFileHoldsTheTextTheClipboardGets)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    auto run = MakeRun(40, 20000);
    run->GetProbeResult(0)->SetLabel(CString("Entr\351e"));
    SProbeExportSettings settings;
    const std::string held = ExportText(run.get(), formatter.get(), settings, 1, 0);
    ASSERT_GT(held.size(), std::size_t(4) << 20) << "longer than a block";
    ASSERT_NE(held.find("Entr\351e"), std::string::npos) << "a name in the program's text";

    const std::string base = ::testing::TempDir() + "kalvix_export_blocks_" + std::to_string(getpid());
    CProbeResultsExport exporter(nullptr, formatter.get(), 0);
    exporter.Init(run.get(), 1, nullptr, settings);
    exporter.SetFileName(base);
    exporter.m_bFile = 1;
    ASSERT_EQ(exporter.Write(1, 0, 0, 0), 1);
    std::ifstream file(base + ".txt", std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string reader = "#Read with pandas.read_csv(path, comment='#')\r\n";
    EXPECT_EQ(written.substr(0, reader.size()), reader);
    EXPECT_TRUE(written.substr(std::min(reader.size(), written.size())) == kalvix::afx::Cp1252ToUtf8(held))
        << "the file is the text held whole";
    std::remove((base + ".txt").c_str());
}

TEST(ProbeDataExport, ColumnsRowsAndLayouts)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    SProbeExportSettings noTime;
    noTime.showTime = 0;

    auto run = MakeRun(6, 7);
    run->GetProbeResult(2)->SetEnabled(0);
    const std::vector<std::string> full = Lines(ExportText(run.get(), formatter.get(), noTime, 1, 0));
    EXPECT_NE(std::find(full.begin(), full.end(), "#number of enabled probes,5"), full.end());
    EXPECT_EQ(full.back(), "7,21.6,22.6,24.6,25.6,26.6");

    const std::vector<std::string> every3 = Lines(ExportText(run.get(), formatter.get(), noTime, 0, 0, 3));
    const std::vector<std::string> rows(every3.end() - 3, every3.end());
    EXPECT_EQ(rows[0].substr(0, 2), "1,");
    EXPECT_EQ(rows[1].substr(0, 2), "4,");
    EXPECT_EQ(rows[2].substr(0, 2), "7,");
    EXPECT_EQ(every3[every3.size() - 4], "No.,\"P1 (#1)\",\"P2 (#2)\",\"P4 (#4)\",\"P5 (#5)\",\"P6 (#6)\"") << "the column titles";

    auto small = MakeRun(1, 1);
    small->GetProbeResult(0)->SetData(std::vector<double>{7.5}.data(), 1, CMilliseconds(1000), 0);
    const std::vector<std::string> compact = Lines(ExportText(small.get(), formatter.get(), {}, 1, 1));
    EXPECT_EQ(compact.back(), "   7.5");
    EXPECT_EQ(compact.front(), "#interval,00:00:01");
    EXPECT_EQ(compact[compact.size() - 3], "#1,P1") << "no separator-only line closes the compact header";
    EXPECT_EQ(compact[compact.size() - 2], "\"P1 (#1)\"") << "one row names the columns before the data";

    small->GetProbeResult(0)->SetData(std::vector<double>{25.0}.data(), 1, CMilliseconds(1000), 0);
    const std::vector<std::string> comsol = Lines(ExportText(small.get(), formatter.get(), {}, 0, 0, 1, 1));
    ASSERT_EQ(comsol.size(), 2u);
    EXPECT_EQ(comsol[0], " NumReading=1");
    EXPECT_EQ(comsol[1], " 2250.0");
}

// A run through an oven of an entry zone, two 2000 mm zones at 1 mm/ms and an
// exit zone, the recipe's heaters set per zone.
// An oven of one zone a setting, each 'length' mm long (at the line's 1 m/s,
// as many ms), with a zone outside it before and after.
void PutThroughOven(CVekfile& run, const std::vector<std::pair<double, double>>& settings, double length = 2000.0)
{
    auto* oven = new COven;
    const int inside = static_cast<int>(settings.size());
    oven->CreateZones(inside + 2);
    for (int z = 1; z <= inside + 1; ++z)
        oven->GetZone(z)->SetStartPosition(CMillimeters(length * (z - 1), kLengthMillimeters));
    for (int z = 1; z <= inside; ++z)
        oven->GetZone(z)->SetLength(CMillimeters(length, kLengthMillimeters));
    auto* recipe = new CRecipe;
    recipe->GetLineSpeed().SetFirstSpeed(1.0);
    COvenSettings heaters;
    heaters.AddZone(CDegreesC(0.0, 1), CDegreesC(0.0, 1));
    for (const auto& [first, second] : settings)
        heaters.AddZone(CDegreesC(first, 1), CDegreesC(second, 1));
    heaters.AddZone(CDegreesC(0.0, 1), CDegreesC(0.0, 1));
    recipe->SetOvenSettings(heaters);
    auto* file = new CProcessFile;
    file->SetOven(oven, 1);
    file->SetProduct(new CProduct);
    file->SetRecipe(recipe, 1);
    run.SetProcessFile(file);
}

TEST(ProbeDataExport, ZoneSettingCellsAndThePredictedCurve)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    formatter->SetTimeUnit(0);
    SProbeExportSettings settings;
    settings.showTime = 1;
    const std::string unit = formatter->GetTemperatureUnitText();

    auto run = MakeRun(1, 5);
    PutThroughOven(*run, {{150.0, 160.0}, {200.0, 210.0}});
    CFakeClipboard clipboard;
    {
        CProbeResultsExport exporter(nullptr, formatter.get(), 1);
        exporter.m_nZoneSettings = 1;
        exporter.Init(run.get(), 1, nullptr, settings);
        ASSERT_EQ(exporter.Write(0, 0, 0, 0), 1);
    }
    std::vector<std::string> lines = Lines(clipboard.text);
    ASSERT_GE(lines.size(), 6u);
    const std::vector<std::string> tail(lines.end() - 6, lines.end());
    EXPECT_EQ(tail[0], "Time (ms),Zone setting - Upper (" + unit + "),Zone setting - Lower (" + unit + "),\"P1 (#1)\"");
    EXPECT_EQ(tail[1], "0,150.0,160.0,21.0") << "the first zone inside the oven";
    EXPECT_EQ(tail[3], "2000,200.0,210.0,21.2") << "the second zone's window starts at the boundary";
    EXPECT_EQ(tail[4], "3000,200.0,210.0,21.3");
    EXPECT_EQ(tail[5], "4000,200.0,210.0,21.4");

    {
        CProbeResultsExport header(nullptr, formatter.get(), 1);
        header.m_nZoneSettings = 1;
        header.Init(run.get(), 1, nullptr, settings);
        ASSERT_EQ(header.Write(1, 0, 0, 0), 1);
    }
    lines = Lines(clipboard.text);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "#zone setting column,2"), lines.end());

    // Equal heaters: one cell per row. The predicted profile comes before
    // the title as a curve block.
    auto equal = MakeRun(1, 3);
    PutThroughOven(*equal, {{150.0, 150.0}, {200.0, 200.0}});
    struct CPredictedRun : CPredictor
    {
        explicit CPredictedRun(CVekfile* run) { m_predictedRun = run; }
    };
    CPredictedRun predictor(MakeRun(1, 3, 1000, "C:\\Runs\\Predicted.vek").release());
    const auto exported = [&](int csv) {
        CProbeResultsExport exporter(nullptr, formatter.get(), csv);
        exporter.m_nZoneSettings = 1;
        exporter.Init(equal.get(), 1, &predictor, settings);
        EXPECT_EQ(exporter.Write(0, 0, 0, 0), 1);
        return Lines(clipboard.text);
    };
    // CSV without the header is the table alone: its names, then the data.
    const std::vector<std::string> table = {
        "Time (ms),Zone setting (" + unit + "),\"P1 (#1)\"",
        "0,150.0,21.0",
        "1000,150.0,21.1",
        "2000,200.0,21.2",
    };
    EXPECT_EQ(exported(1), table);
    lines = exported(0);
    const std::vector<std::string> expected = {
        "",
        "Tolerance curve",
        "Period (milliseconds)",
        "0,21.0",
        "1000,21.1",
        "2000,21.2",
        "",
        "# Probe data",
        "Time (ms),Zone setting (" + unit + "),\"P1 (#1)\"",
        "0,150.0,21.0",
        "1000,150.0,21.1",
        "2000,200.0,21.2",
    };
    EXPECT_EQ(lines, expected);
}

TEST(ProbeDataExport, CurveDataModesAndTheTimeFormatSwitch)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    auto curve = MakeRun(3, 2, 500);
    CFakeClipboard clipboard;
    {
        CProbeResultsExport exporter(nullptr, formatter.get(), 0);
        EXPECT_EQ(exporter.ExportCurveData(curve.get(), 1, -1, 1), 1);
    }
    const std::vector<std::string> lines = Lines(clipboard.text);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "#time column,1");
    EXPECT_EQ(lines[4], "#time length format,mm:ss.ss") << "format 2 while the interval is 500 ms";
    EXPECT_EQ(lines[6], "00:00.00,21.0,23.0");
    EXPECT_EQ(lines[7], "00:00.50,21.1,23.1");
    EXPECT_EQ(formatter->GetTimeUnit(), 3) << "format 3 again afterwards";

    curve->GetProbeResult(1)->SetData(std::vector<double>{kUnsetGap, 1.0}.data(), 2, CMilliseconds(500), 0);
    CProbeResultsExport exporter(nullptr, formatter.get(), 0);
    exporter.ExportCurveData(curve.get(), 2, -1, 0);
    EXPECT_EQ(Lines(clipboard.text)[0], "00:00.00,21.0,,23.0") << "an invalid value is an empty cell";
    CProbeResultsExport none(nullptr, formatter.get(), 0);
    EXPECT_EQ(none.ExportCurveData(nullptr, 0, 0, 1), 0);
}

// The thread cap of the worker pool while it lives.
struct SScopedThreads
{
    explicit SScopedThreads(int threads) { CWorkerPool::SetThreadLimit(threads); }
    ~SScopedThreads() { CWorkerPool::SetThreadLimit(0); }
    SScopedThreads(const SScopedThreads&) = delete;
    SScopedThreads& operator=(const SScopedThreads&) = delete;
};

std::string ExportWithThreads(CVekfile* run, CUnitsFormatter* formatter, const SProbeExportSettings& settings,
                              int threads, int interval, int userZoom, int zones = 0)
{
    const SScopedThreads cap(threads);
    CFakeClipboard clipboard;
    CProbeResultsExport exporter(nullptr, formatter, 1);
    exporter.m_nZoneSettings = zones;
    exporter.Init(run, interval, nullptr, settings);
    EXPECT_EQ(exporter.Write(0, 0, userZoom, 0), 1);
    return clipboard.text;
}

// The rows of a long table are formatted in blocks side by side: whatever
// the number of threads the text is the same, and every row is the one of
// its time (its sample number, each reading read back as the same double, a
// lost one an empty cell), whether the rows end inside a block or on its
// end, with every n-th sample or a zoom whose ends fall inside blocks.
TEST(ProbeDataExport, ALongTableIsTheSameTextOnAnyNumberOfThreads)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    formatter->SetTemperatureDecimals(2);
    struct SCase
    {
        const char* name;
        int probes, samples, interval;
        long long zoomFrom, zoomTo;  // ms; equal: the whole run
        bool lost;
    };
    const SCase cases[] = {
        {"one row", 40, 1, 1, 0, 0, false},
        {"a block of rows less one", 40, 779, 1, 0, 0, false},
        {"a block of rows", 40, 780, 1, 0, 0, false},
        {"a block and one row", 40, 781, 1, 0, 0, false},
        {"blocks with lost readings", 40, 5000, 1, 0, 0, true},
        {"every third sample", 3, 40000, 3, 0, 0, true},
        {"a zoom inside blocks", 40, 5000, 1, 1234000, 3456000, false},
    };
    SProbeExportSettings settings;
    settings.showTime = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = MakeRun(c.probes, c.samples);
        // Every seventh reading of the first probe lost, the readings of
        // the others with digits the user's decimals do not give back.
        const auto reading = [&](int p, int i) {
            if (c.lost && p == 1 && i % 7 == 3)
                return kUnsetValue;
            return p == 1 ? 20.0 + p + i / 10.0 : 20.0 + p + i / 3.0;
        };
        for (int p = 1; p <= c.probes; ++p) {
            std::vector<double> values;
            for (int i = 0; i < c.samples; ++i)
                values.push_back(reading(p, i));
            run->GetProbeResult(p - 1)->SetData(values.data(), c.samples, CMilliseconds(1000), 0);
        }
        const bool zoomed = c.zoomTo > c.zoomFrom;
        if (zoomed)
            run->SetUserZoom(CZoom(CMilliseconds(c.zoomFrom), CMilliseconds(c.zoomTo), 0.0, 0.0));
        const std::string one = ExportWithThreads(run.get(), formatter.get(), settings, 1, c.interval, zoomed);
        for (int threads : {2, 3, 8})
            EXPECT_TRUE(ExportWithThreads(run.get(), formatter.get(), settings, threads, c.interval, zoomed) == one)
                << threads << " threads";

        const std::vector<std::string> lines = Lines(one);
        ASSERT_FALSE(lines.empty());
        std::vector<int> expectedRows;
        for (int i = 0; i < c.samples; i += c.interval)
            if (!zoomed || (i * 1000LL >= c.zoomFrom && i * 1000LL <= c.zoomTo))
                expectedRows.push_back(i);
        ASSERT_EQ(lines.size(), expectedRows.size() + 1) << "the names, then a row a time";
        int wrong = 0;
        for (std::size_t r = 0; r < expectedRows.size() && wrong < 5; ++r) {
            const int i = expectedRows[r];
            std::vector<std::string> cells;
            std::stringstream line(lines[r + 1]);
            for (std::string cell; std::getline(line, cell, ',');)
                cells.push_back(cell);
            if (lines[r + 1].back() == ',')
                cells.emplace_back();
            bool right = cells.size() == static_cast<std::size_t>(c.probes) + 1 && cells[0] == std::to_string(i + 1);
            for (int p = 1; right && p <= c.probes; ++p) {
                const double value = reading(p, i);
                const std::string& cell = cells[static_cast<std::size_t>(p)];
                right = value == kUnsetValue ? cell.empty() : !cell.empty() && std::strtod(cell.c_str(), nullptr) == value;
            }
            if (!right) {
                ++wrong;
                ADD_FAILURE() << "sample " << i << ": " << lines[r + 1].substr(0, 120);
            }
        }
    }
}

// The zone a row is in counts the zone windows passed since the first row:
// a block that begins in the third zone shows the third zone's settings.
TEST(ProbeDataExport, ZoneSettingCellsOfRowsInEveryBlock)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    formatter->SetTimeUnit(0);
    SProbeExportSettings settings;
    settings.showTime = 1;
    auto run = MakeRun(1, 30000, 1);
    PutThroughOven(*run, {{150.0, 160.0}, {200.0, 210.0}, {250.0, 260.0}}, 8000.0);
    const std::string one = ExportWithThreads(run.get(), formatter.get(), settings, 1, 1, 0, 1);
    EXPECT_TRUE(ExportWithThreads(run.get(), formatter.get(), settings, 4, 1, 0, 1) == one);
    const std::vector<std::string> lines = Lines(one);
    ASSERT_EQ(lines.size(), 30001u);
    const auto settingsAt = [&](int row) {
        const std::string& line = lines[static_cast<std::size_t>(row) + 1];
        const std::size_t first = line.find(',');
        return line.substr(first + 1, line.rfind(',') - first - 1);
    };
    EXPECT_EQ(settingsAt(100), "150.0,160.0");
    EXPECT_EQ(settingsAt(12000), "200.0,210.0");
    EXPECT_EQ(settingsAt(22000), "250.0,260.0") << "a block that begins in the third zone";
    EXPECT_EQ(settingsAt(29000), ",") << "past the oven";
}

// A file whose writing fails part way (the disk takes no more) fails the
// export on any number of threads: the file that was there stays as it was
// and nothing is left beside it.
TEST(ProbeDataExport, AFailedWriteOfALongFileLeavesTheFileThatWasThere)
{
    LoadEnglishTexts();
    auto formatter = MakeFormatter(',', '.');
    auto run = MakeRun(40, 20000);
    const std::filesystem::path dir = ::testing::TempDir() + "kalvix_export_full_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::filesystem::path target = dir / "run.csv";
    {
        std::ofstream old(target, std::ios::binary);
        old << "the file that was there";
    }
    // Writes past 1 MB fail as on a full disk (EFBIG instead of a signal).
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{1 << 20, limit.rlim_max};
    for (int threads : {1, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const SScopedThreads cap(threads);
        CProbeResultsExport exporter(nullptr, formatter.get(), 1);
        exporter.Init(run.get(), 1, nullptr, {});
        exporter.SetFileName((dir / "run").string());
        exporter.m_bFile = 1;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        int error = 0;
        try {
            exporter.Write(1, 0, 0, 0);
        } catch (CFileException* e) {
            error = e->m_lOsError;
            e->Delete();
        }
        setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_EQ(error, EFBIG) << "the export fails and says why";
        std::ifstream file(target, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()),
                  "the file that was there");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
            << "no temporary file left";
    }
    std::signal(SIGXFSZ, previous);
    std::filesystem::remove_all(dir);
}

}  // namespace probe_results_export_test
