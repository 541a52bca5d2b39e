// The list texts a live logger's telemetry packet gives its OPC items.
#include "kalvix/app/opc/opc_live_texts.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <memory>

namespace opc_live_texts_test {

CProbeResult* Probe(int number, int measurementType, int probeType, int samples)
{
    auto* probe = new CProbeResult(number);
    probe->SetMeasurementType(measurementType);
    probe->SetProbeType(probeType);
    const std::vector<double> values(static_cast<std::size_t>(samples), 20.0);
    if (samples > 0)
        probe->SetData(values.data(), samples, CMilliseconds(1000), 0);
    return probe;
}

CPacketData Packet(const std::vector<double>& readings)
{
    CPacketData packet;
    packet.SetPacketKind(CPacketData::kindTelemetry);
    for (double r : readings)
        packet.AddReading(r);
    return packet;
}

std::unique_ptr<CUnitsFormatter> Formatter(char list)
{
    CLocaleSettings locale;
    locale.listSeparator = list;
    locale.decimalSeparator = '.';
    auto formatter = std::make_unique<CUnitsFormatter>(locale);
    formatter->SetTemperatureDecimals(1);
    return formatter;
}

struct Texts
{
    CScopedStringTable table{{{33100, "n/a"}, {33171, "C"}, {33172, "F"}}};
};

// Probes 3 (thermocouple T), 4 (no samples: not counted), 5 (voltage with a
// custom unit "Kilopascal" over 0-11000 mV onto 0-100), 6 (cold junction).
std::unique_ptr<CVekfile> LiveRun(bool customUnitOn)
{
    auto run = std::make_unique<CVekfile>(0);
    run->AddProbeResult(Probe(3, 0, 2, 5));
    run->AddProbeResult(Probe(4, 0, 0, 0));
    run->AddProbeResult(Probe(5, 5, 0, 5));
    run->AddProbeResult(Probe(6, 0, 7, 5));
    // The run keeps copies of the units it is given.
    const auto custom = std::make_unique<CAxisCustomUnits>();
    custom->SensorType = 5;
    custom->Use = customUnitOn ? 1 : 0;
    custom->Name = "Pressure";
    custom->Unit = "Kilopascal";
    custom->Min = 0.0;
    custom->Max = 100.0;
    custom->LimitMin = 0.0;
    custom->LimitMax = 11000.0;
    run->SetAxisCustomUnits({custom.get()});
    return run;
}

TEST(OPCLiveTexts, ReadingsUnitsNumbersAndTypesFollowTheRecordedProbes)
{
    Texts texts;
    const auto units = Formatter(';');
    const auto run = LiveRun(true);
    // Four readings, three recorded probes: the fourth reading has no probe.
    const CPacketData packet = Packet({12.54, 5500.0, kUnsetInvalid, 99.0});
    EXPECT_EQ(BuildOPCReadingsText(*run, packet, *units), "12.5; 50.0; n/a");
    EXPECT_EQ(BuildOPCModuleUnitsText(*run, packet, *units), "C; Kilopasc; C");
    EXPECT_EQ(BuildOPCProbeNumbersText(*run, packet, *units), "3; 5; 6");
    EXPECT_EQ(BuildOPCModuleTypeText(*run, *units), "T; V; CJ");

    // Fewer readings than probes: one element per reading.
    const CPacketData one = Packet({100.0});
    EXPECT_EQ(BuildOPCReadingsText(*run, one, *units), "100.0");
    EXPECT_EQ(BuildOPCProbeNumbersText(*run, one, *units), "3");
    EXPECT_EQ(BuildOPCReadingsText(*run, Packet({}), *units), "");

    // The custom unit switched off: the voltage by its own formatter and unit.
    const auto plain = LiveRun(false);
    EXPECT_EQ(BuildOPCModuleUnitsText(*plain, packet, *units),
              "C; " + units->GetQuantityUnitText(5) + "; C");
    EXPECT_EQ(BuildOPCReadingsText(*plain, packet, *units),
              "12.5; " + units->FormatMeasurement(5500.0, 5, false, 0, 0, false, false, 0) + "; n/a");

    // Fahrenheit shown: the temperature converted.
    units->SetTemperatureUnit(1);
    EXPECT_EQ(BuildOPCReadingsText(*run, one, *units), "212.0");
}

// The F0 analysis's results: per temperature probe in order, minutes with 2
// decimals; the cold junction and probes without a valid result left out.
TEST(OPCLiveTexts, F0ValuesInMinutes)
{
    Texts texts;
    const auto units = Formatter(',');
    auto run = std::make_unique<CVekfile>(0);
    EXPECT_EQ(BuildOPCF0Text(*run, *units), "") << "no probes";
    run->AddProbeResult(Probe(1, 0, 0, 5));
    run->AddProbeResult(Probe(2, 5, 0, 5));
    run->AddProbeResult(Probe(3, 0, 7, 5));
    run->AddProbeResult(Probe(4, 0, 9, 5));
    run->AddProbeResult(Probe(5, 0, 9, 5));
    EXPECT_EQ(BuildOPCF0Text(*run, *units), "") << "no F0 analysis";

    CF0Analysis analysis;
    CResultsSet set;
    set.AddAnalysis(&analysis);
    run->AddResultsSet(set);
    CAnalysis* stored = run->GetResultsSet(0)->GetAnalysis(0);
    if (!stored->GetResults())
        stored->CreateResults();
    auto* results = dynamic_cast<CF0AnalysisResults*>(stored->GetResults());
    ASSERT_NE(results, nullptr);
    // Rows: the temperature probes 1, 3, 4, 5.
    results->ResizeTables(4, 1, 1);
    results->GetResultAt(0, 0, 0)->SetFTime(CMilliseconds(90000));
    results->GetResultAt(1, 0, 0)->SetFTime(CMilliseconds(60000));
    results->GetResultAt(2, 0, 0)->SetFTime(CMilliseconds(754321));
    const std::vector<SOPCF0Result> collected = CollectOPCF0Results(*run);
    ASSERT_EQ(collected.size(), 4u);
    EXPECT_EQ(collected[1].probeType, 7);
    EXPECT_FALSE(collected[3].valid) << "probe 5 has no F time";
    EXPECT_EQ(BuildOPCF0Text(*run, *units), "1.50, 12.57");
}

}  // namespace opc_live_texts_test
