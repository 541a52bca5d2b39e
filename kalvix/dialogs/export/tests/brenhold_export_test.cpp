// The customer's results record: preconditions, classification, the comment
// parts, the quantities and their limits against golden files, and the file.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/dialogs/export/brenhold_export.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/probe.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace brenhold_export_test {
namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Golden(const char* name)
{
    return ReadFile(std::filesystem::path(KALVIX_SOURCE_DIR) / "kalvix/dialogs/export/tests/data" / name);
}

// The record as its file holds it: every line, the data line too, ended by
// CR LF.
std::string AsFile(const std::string& record)
{
    std::string crlf;
    for (char c : record)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf + "\r\n";
}

CAlarmParameters* Limit(int kind, double value, int zone = -1, int item = -1)
{
    auto* limit = new CAlarmParametersDouble;
    limit->SetAlarmType(kind);
    limit->SetValue(value);
    limit->SetEnabled(1);
    limit->SetZone(zone);
    limit->SetItemIndex(item);
    return limit;
}

CAlarmParameters* TimeLimit(int kind, long long ms, int item = -1)
{
    auto* limit = new CAlarmParametersTime;
    limit->SetAlarmType(kind);
    limit->SetValue(CMilliseconds(ms));
    limit->SetEnabled(1);
    limit->SetItemIndex(item);
    return limit;
}

// A run of three probes over 30 minutes rising 0.5 °C a second from 20 °C
// to a plateau (peak - 5 °C per probe), through a furnace of four heated
// zones, with the three analyses calculated.
class ExportTest : public ::testing::Test
{
protected:
    void MakeRun(double peak, int maxMinZoneType = 2, double timeLevel = 200)
    {
        m_run = MakeSampleRun(3, 1801, [peak](int p, int i) { return std::min(20.0 + 0.5 * i, peak - 5.0 * p); },
                              true);
        if (m_adjustProbes)
            m_adjustProbes(*m_run);
        m_run->SetStartDateTime(COleDateTime(2026, 5, 17, 7, 30, 0));
        m_run->SetFilename("C:\\runs\\line 2\\run 7.vek");
        m_run->GetOven()->SetManufacturer("Furnace 2");
        auto* product = new CProduct;
        product->SetProductName("HX-200");
        product->SetComments("Acme;Radiator;HX;B;EN 1;no;yes");
        m_run->GetProcessFile()->SetProduct(product);

        auto* maxMin = new CMaximumMinimumAnalysisParameters;
        maxMin->DeleteAlarmParameters();
        CZoneCalculation zones;
        zones.SetCalculationType(maxMinZoneType);
        zones.ClearRanges();
        zones.AddRange(0, 3);   // the full calculation zone
        zones.AddRange(0, 0);
        zones.AddRange(2, 3);
        for (auto [first, last] : m_extraRanges)
            zones.AddRange(first, last);
        maxMin->GetZoneCalculation() = zones;
        maxMin->AddAlarmParameters(Limit(1, 650));
        maxMin->AddAlarmParameters(Limit(256, 150));
        maxMin->AddAlarmParameters(Limit(512, 20));

        auto* timeAt = new CTimeAtMeasurementAnalysisParameters;
        timeAt->DeleteAlarmParameters();
        CZoneCalculation whole;
        whole.SetCalculationType(1);
        timeAt->GetZoneCalculation() = whole;
        for (double level : {timeLevel, 160.0, 450.0, 577.0})
            timeAt->AddLevel(level, 1, 0);
        timeAt->AddAlarmParameters(TimeLimit(2, 60000));
        timeAt->AddAlarmParameters(TimeLimit(1, 3600000));

        auto* riseFall = new CRiseFallAnalysisParameters;
        riseFall->DeleteAlarmParameters();
        for (auto [low, high] : {std::pair{250.0, 400.0}, std::pair{530.0, 577.0}}) {
            CRiseFallRange range;
            range.SetLow(low);
            range.SetHigh(high);
            riseFall->AddRange(range);
        }
        riseFall->AddAlarmParameters(Limit(256, 45.0 / 60000.0));   // 45 °C/min
        riseFall->AddAlarmParameters(TimeLimit(16, 300000));

        CRecipe* recipe = m_run->GetRecipe();
        for (CAnalysisParameters* parameters : {static_cast<CAnalysisParameters*>(maxMin),
                                                static_cast<CAnalysisParameters*>(timeAt),
                                                static_cast<CAnalysisParameters*>(riseFall)}) {
            recipe->AddAnalysisParameters(parameters->Clone());
            CResultsSet set;
            std::unique_ptr<CAnalysis> analysis(MakeAnalysis(parameters->GetType()));
            analysis->SetParameters(parameters);
            set.AddAnalysis(analysis.get());
            m_run->AddResultsSet(set);
        }
        m_run->ResetResultsSets(false, false, 99);
        m_run->CalculateRun(false, false, 99);
    }

    static CAnalysis* MakeAnalysis(int type)
    {
        if (type == CMaximumMinimumAnalysis::kType)
            return new CMaximumMinimumAnalysis;
        if (type == CTimeAtMeasurementAnalysis::kType)
            return new CTimeAtMeasurementAnalysis;
        return new CRiseFallAnalysis;
    }

    // The record's text without the line break that ends its data line.
    std::string Record()
    {
        CBrenholdExport exporter(&m_units, &m_settings, m_run.get());
        std::string text;
        EXPECT_TRUE(exporter.BuildRecord(text));
        EXPECT_TRUE(!text.empty() && text.back() == '\n') << "the data line is a whole line";
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    // A change to the probes made before the analyses run.
    std::function<void(CVekfile&)> m_adjustProbes;
    // Calculation zones stored after the fixture's own.
    std::vector<std::pair<int, int>> m_extraRanges;
    CUnitsFormatter m_units;
    SBrenholdSettings m_settings;
    std::unique_ptr<CVekfile> m_run;
};

TEST_F(ExportTest, BrazingRunAgainstItsGoldenRecord)
{
    MakeRun(600);
    EXPECT_EQ(AsFile(Record()), Golden("brazing.csv"));
    // Written in °C whatever the user's unit.
    m_units.SetTemperatureUnit(1);
    EXPECT_EQ(AsFile(Record()), Golden("brazing.csv"));
}

TEST_F(ExportTest, DeoilerRunWithHeadersAgainstItsGoldenRecord)
{
    MakeRun(300);
    m_settings.includeHeaders = true;
    // The file's line breaks are CR LF.
    EXPECT_EQ(AsFile(Record()), Golden("deoiler_headers.csv"));
}
TEST_F(ExportTest, ARunAtExactlyTheLimitIsABrazingRun)
{
    // The hottest probe decides; 400 is the limit.
    for (auto [peak, brazing] : {std::pair{400.0, true}, std::pair{399.9, false}}) {
        MakeRun(peak);
        CBrenholdExport exporter(&m_units, &m_settings, m_run.get());
        std::string text;
        ASSERT_TRUE(exporter.BuildRecord(text));
        EXPECT_EQ(exporter.IsBrazingRun(), brazing) << peak;
    }
}

TEST_F(ExportTest, MissingPiecesWriteNothing)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "brenhold_missing";
    std::filesystem::create_directories(folder);
    m_settings.exportDir = CString(folder.string());
    for (int missing = 0; missing < 3; ++missing) {
        MakeRun(600);
        if (missing == 0)
            m_run->GetProcessFile()->SetProduct(nullptr);
        else if (missing == 1)
            m_run->GetRecipe()->SetAnalysisParameters(m_run->GetRecipe()->FindAnalysisParametersIndex(3, 0), nullptr);
        else
            m_run->GetRecipe()->SetAnalysisParameters(m_run->GetRecipe()->FindAnalysisParametersIndex(4, 0), nullptr);
        CBrenholdExport exporter(&m_units, &m_settings, m_run.get());
        EXPECT_EQ(exporter.Export(), 0) << missing;
        EXPECT_FALSE(std::filesystem::exists(folder / "run 7.csv")) << missing;
    }
    CBrenholdExport none(&m_units, &m_settings, nullptr);
    EXPECT_EQ(none.Export(), 0);
}

TEST_F(ExportTest, CommentParts)
{
    using Parts = std::vector<std::string>;
    struct Case
    {
        const char* comments;
        Parts parts;
    };
    const Case cases[] = {
        {"Acme;Radiator", {"Acme", "Radiator"}},
        {"Acme;Radiator;", {"Acme", "Radiator"}},
        {";Radiator", {"", "Radiator"}},
        {"1;2;3;4;5;6;7;8;9", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBrenholdExport::SplitComments(c.comments), c.parts) << c.comments;

    // In the record: two texts leave five empty fields, nine keep seven.
    MakeRun(600);
    auto fields = [this] {
        const std::string text = Record();
        Parts all;
        std::size_t start = 0;
        for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
            all.push_back(text.substr(start, comma - start));
        return Parts(all.begin() + 5, all.begin() + 12);
    };
    m_run->GetProduct()->SetComments(";Radiator");
    EXPECT_EQ(fields(), (Parts{"", "Radiator", "", "", "", "", ""}));
    m_run->GetProduct()->SetComments("1;2;3;4;5;6;7;8;9");
    EXPECT_EQ(fields(), (Parts{"1", "2", "3", "4", "5", "6", "7"}));
}

TEST_F(ExportTest, SeparatorsInsideFieldsAreQuoted)
{
    EXPECT_EQ(CBrenholdExport::CsvField("plain", ','), "plain");
    EXPECT_EQ(CBrenholdExport::CsvField("a,b", ','), "\"a,b\"");
    EXPECT_EQ(CBrenholdExport::CsvField("a;b", ','), "a;b");
    EXPECT_EQ(CBrenholdExport::CsvField("5\" tube", ','), "\"5\"\" tube\"");
    EXPECT_EQ(CBrenholdExport::CsvField("two\nlines", ';'), "\"two\nlines\"");
    MakeRun(600);
    m_run->GetProduct()->SetProductName("HX-200, \"long\"");
    m_run->GetProduct()->SetComments("Acme, Inc;Radiator;HX;B;EN 1;no;yes");
    EXPECT_EQ(AsFile(Record()), Golden("quoted.csv"));
}

TEST_F(ExportTest, AMissingLevelKeepsTheDefaults)
{
    // The dryer level moved to 210 while the parameters keep 200: the two
    // fields read "-" and "no limit"; the headers keep their texts.
    MakeRun(600);
    m_settings.dryerTimeAboveTemp = 210;
    m_settings.includeHeaders = true;
    const std::string text = Record();
    EXPECT_NE(text.find("Time > 200C"), std::string::npos);
    const std::string data = text.substr(text.rfind('\n') + 1);
    EXPECT_EQ(data.substr(0, data.find(",150.0,169.5")), "0,2026-05-17,,Furnace 2,HX-200,Acme,Radiator,HX,B,EN 1,no,"
                                                         "yes,-,no limit,no limit,-,no limit,-,no limit");
}

TEST_F(ExportTest, ZoneCalculationTypeOneLeavesTheZoneQuantitiesAtTheirDefaults)
{
    MakeRun(600, 1);
    EXPECT_EQ(AsFile(Record()), Golden("brazing_zone_type1.csv"));
    MakeRun(300, 1);
    // The deoiler's maximum temperature is still computed.
    EXPECT_NE(Record().find(",01:00,150.0,295.0,650.0,"), std::string::npos);
}

// The analyses keep a table row for each probe of their measurement type, and
// their spread leaves difference probes out; the record reads each probe's
// own row and the spread the analysis holds, as the analysis view shows them.
TEST_F(ExportTest, QuantitiesFollowTheAnalysisOfEachProbe)
{
    struct Case
    {
        const char* what;
        std::function<void(CVekfile&)> adjust;
        std::string tail;   // brazing temperature (36-38) and temperature difference (39-40)
    };
    const Case cases[] = {
        {"every probe a temperature", {}, ",150.0,595.0,650.0,10.0,20.0,"},
        // Probe 0 reads another quantity and probe 1 nothing: probe 2 alone
        // (plateau 590 °C) counts.
        {"probe of another quantity",
         [](CVekfile& run) {
             run.GetProbeResult(0)->SetMeasurementType(1);
             run.GetProbeResult(1)->GetMeasurements()->RemoveAll();
         },
         ",150.0,590.0,650.0,0.0,20.0,"},
        // Probe 2 is the difference of two others: the mean still takes it,
        // the spread is that of probes 0 and 1.
        {"difference probe", [](CVekfile& run) { run.GetProbeResult(2)->SetProbeType(kDifferenceProbeType); },
         ",150.0,595.0,650.0,5.0,20.0,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_adjustProbes = c.adjust;
        MakeRun(600);
        const std::string text = Record();
        ASSERT_GE(text.size(), c.tail.size());
        EXPECT_EQ(text.substr(text.size() - c.tail.size()), c.tail) << text;
    }
}

// Zones with the same first zone are tried latest stored first for the
// dryer; the temperature difference then takes the first stored zone the
// dryer and preheat left.
TEST_F(ExportTest, ZonesSharingTheirFirstZoneAreTriedLatestFirst)
{
    m_extraRanges = {{0, 1}};   // after (0,0): zones 0-1 peak at 319.5 °C
    MakeRun(600);
    const std::string text = Record();
    EXPECT_NE(text.find(",01:00,150.0,319.5,650.0,"), std::string::npos) << text;
    // (0,0) is left: every probe peaks at 169.5 °C there.
    const std::string tail = ",150.0,595.0,650.0,0.0,20.0,";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

// The file is named after the run. A file already there (the logger's text
// file the run was imported from) is written over only with the user's
// word: without a prompt, or when the user says no, it stays whole; the
// user may give another name instead.
TEST_F(ExportTest, TheFileIsNamedAfterTheRunAndReplacedOnlyWhenTheUserSays)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "brenhold_file";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    m_settings.exportDir = CString(folder.string());
    const std::string logger = "Time;#1;#2\r\n0;20.0;21.0\r\n" + std::string(500, 'x');
    auto putOld = [&] {
        std::ofstream old(folder / "run 7.csv", std::ios::binary);
        old << logger;
    };
    MakeRun(600);
    struct Case
    {
        const char* what;
        bool withPrompt;
        bool answer;          // the prompt's answer
        const char* otherName; // a name the user chose instead, or none
        const char* written;  // the file that holds the record, or none
    };
    const Case cases[] = {
        {"no prompt", false, false, nullptr, nullptr},
        {"the user keeps the file", true, false, nullptr, nullptr},
        {"the user replaces it", true, true, nullptr, "run 7.csv"},
        {"the user gives another name", true, true, "run 7 export.csv", "run 7 export.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putOld();
        std::filesystem::remove(folder / "run 7 export.csv");
        CBrenholdExport exporter(&m_units, &m_settings, m_run.get());
        EXPECT_EQ(exporter.GetExportPath().str(), folder.string() + "/run 7.csv");
        int asked = 0;
        CBrenholdExport::ReplacePrompt prompt;
        if (c.withPrompt)
            prompt = [&](CString& path) {
                ++asked;
                EXPECT_EQ(path.str(), folder.string() + "/run 7.csv");
                if (c.otherName)
                    path = CString((folder / c.otherName).string());
                return c.answer;
            };
        EXPECT_EQ(exporter.Export({}, prompt), 1);
        EXPECT_EQ(asked, c.withPrompt ? 1 : 0);
        EXPECT_EQ(exporter.WasWritten(), c.written != nullptr);
        if (c.written) {
            EXPECT_EQ(exporter.GetWrittenPath().str(), (folder / c.written).string());
            EXPECT_EQ(ReadFile(folder / c.written), Golden("brazing.csv"));
        }
        if (!c.written || c.otherName) {
            EXPECT_EQ(ReadFile(folder / "run 7.csv"), logger) << "the file that was there is whole";
        }
    }

    // Where no file stands nothing is asked.
    std::filesystem::remove(folder / "run 7.csv");
    CBrenholdExport fresh(&m_units, &m_settings, m_run.get());
    EXPECT_EQ(fresh.Export({}, [](CString&) -> bool { ADD_FAILURE() << "asked without a file there"; return false; }), 1);
    EXPECT_EQ(ReadFile(folder / "run 7.csv"), Golden("brazing.csv"));

    // A folder that cannot be written: asked once per failure; No gives up.
    m_settings.exportDir = CString((folder / "missing" / "deeper").string());
    int asked = 0;
    CBrenholdExport failing(&m_units, &m_settings, m_run.get());
    EXPECT_EQ(failing.Export([&asked](const CString&) { return ++asked < 3; }), 1);
    EXPECT_EQ(asked, 3);
}

}  // namespace
}  // namespace brenhold_export_test
