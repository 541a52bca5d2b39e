// The probe data export and the '#'-header text format it writes.
#include "kalvix/reports/export/probe_results_export.h"

#include "kalvix/logger/cal_cert_info.h"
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
#include <fstream>
#include <cstdio>
#include <iterator>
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
void PutThroughOven(CVekfile& run, const std::vector<std::pair<double, double>>& settings)
{
    auto* oven = new COven;
    oven->CreateZones(4);
    for (int z = 1; z <= 3; ++z)
        oven->GetZone(z)->SetStartPosition(CMillimeters(2000.0 * (z - 1), kLengthMillimeters));
    for (int z = 1; z <= 2; ++z)
        oven->GetZone(z)->SetLength(CMillimeters(2000.0, kLengthMillimeters));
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

}  // namespace probe_results_export_test
