/*
 * Turns a live run and one telemetry packet into the joined list texts for a logger's OPC items.
 * The three texts built from a packet share one walk, PerReading, which pairs readings with
 * recorded probes and leaves the element's wording to a callback, so their elements line up
 * position by position. The sensor type text walks the recorded probes without a packet. The F0
 * text takes another path: the results are first collected from the run's analysis, one per
 * temperature probe, and then formatted.
 */
#include "kalvix/app/opc/opc_live_texts.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/result.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/run/vekfile.h"

#include <cstdio>
#include <functional>

namespace opc_live_texts {

constexpr int kF0AnalysisType = 10;
// The measurement type numbers as the run's probes report them. MeasurementOf maps these four to
// the OPC enum and all others to kOther, so 3 becomes kHumidity and 4 becomes kOther.
constexpr int kTemperature = 0;
constexpr int kHumidity = 3;
constexpr int kVoltage = 5;
constexpr int kCurrent = 6;

// The run's enabled custom unit for a measurement type, or null.
const CAxisCustomUnits* EnabledCustomUnit(const CVekfile& run, int measurementType)
{
    const CAxisCustomUnits* units = run.FindAxisCustomUnits(measurementType);
    return units != nullptr && units->Use ? units : nullptr;
}

// One element per reading of the packet that a recorded probe takes.
std::string PerReading(const CVekfile& run, const CPacketData& packet, const CUnitsFormatter& units,
                       const std::function<std::string(const CProbeResult&, double)>& element)
{
    std::vector<std::string> elements;
    for (int i = 0; i < packet.GetReadingCount(); ++i) {
        // Readings count from 0 and recorded probes from 1. The list ends at the first reading
        // without a probe: 5 readings with 3 recorded probes give 3 elements.
        const CProbeResult* probe = run.GetNthRecordedProbe(i + 1);
        if (probe == nullptr)
            break;
        // Set beforehand so that the callback gets the unset value, not an indeterminate one, if
        // GetReading stores nothing.
        double reading = kUnsetValue;
        packet.GetReading(i, &reading);
        elements.push_back(element(*probe, reading));
    }
    return OPCJoinList(elements, units.GetListSeparator());
}

EOPCMeasurement MeasurementOf(int measurementType)
{
    switch (measurementType) {
    case kTemperature: return EOPCMeasurement::kTemperature;
    case kHumidity: return EOPCMeasurement::kHumidity;
    case kVoltage: return EOPCMeasurement::kVoltage;
    case kCurrent: return EOPCMeasurement::kCurrent;
    default: return EOPCMeasurement::kOther;
    }
}

} // namespace opc_live_texts

std::string BuildOPCReadingsText(const CVekfile& run, const CPacketData& packet, const CUnitsFormatter& units)
{
    using namespace opc_live_texts;
    return PerReading(run, packet, units, [&](const CProbeResult& probe, double reading) -> std::string {
        // Tested before any conversion, since scaling an invalid marker by a custom unit could
        // turn it into an ordinary-looking number.
        if (IsInvalidValue(reading))
            return units.GetInvalidValueText();
        const int type = probe.GetMeasurementType();
        if (const CAxisCustomUnits* custom = EnabledCustomUnit(run, type)) {
            double value = reading;
            ToCustomUnits(value, custom);
            return units.FormatDouble(value, kNumPrecision, 1);
        }
        return units.FormatMeasurement(reading, type, false, kUnsetValue, kUnsetValue, false, false, 0);
    });
}

std::string BuildOPCModuleUnitsText(const CVekfile& run, const CPacketData& packet, const CUnitsFormatter& units)
{
    using namespace opc_live_texts;
    return PerReading(run, packet, units, [&](const CProbeResult& probe, double) -> std::string {
        const int type = probe.GetMeasurementType();
        // The same test as in BuildOPCReadingsText, so a converted number and its unit change
        // together. The reading is ignored here, so an invalid one still gets its unit and the
        // lists stay aligned.
        if (const CAxisCustomUnits* custom = EnabledCustomUnit(run, type))
            return OPCCustomUnitText(static_cast<const char*>(custom->Unit));
        return units.GetQuantityUnitText(type);
    });
}

std::string BuildOPCProbeNumbersText(const CVekfile& run, const CPacketData& packet, const CUnitsFormatter& units)
{
    return opc_live_texts::PerReading(run, packet, units, [](const CProbeResult& probe, double) {
        return std::to_string(probe.GetProbeNumber());
    });
}

std::string BuildOPCModuleTypeText(const CVekfile& run, const CUnitsFormatter& units)
{
    using namespace opc_live_texts;
    std::vector<std::string> elements;
    // The probe count is only an upper bound, as probes without samples are not recorded ones:
    // with 4 probes, one of them without samples, the fourth lookup gives null and the list has 3
    // elements.
    const int count = run.GetProbeCount();
    for (int n = 1; n <= count; ++n) {
        const CProbeResult* probe = run.GetNthRecordedProbe(n);
        if (probe == nullptr)
            break;
        elements.push_back(OPCSensorTypeText(MeasurementOf(probe->GetMeasurementType()), probe->GetProbeType()));
    }
    return OPCJoinList(elements, units.GetListSeparator());
}

std::vector<SOPCF0Result> CollectOPCF0Results(const CVekfile& run)
{
    using namespace opc_live_texts;
    std::vector<SOPCF0Result> out;
    const CF0AnalysisResults* results = nullptr;
    // Stops at the first set whose analysis really holds F0 results; one that fails the cast is
    // passed over. HasResults is tested only on the set found.
    for (int s = 0; results == nullptr && s < run.GetResultsSetCount(); ++s) {
        const CResultsSet* set = run.GetResultsSet(s);
        const CAnalysis* analysis = set != nullptr ? set->FindAnalysis(kF0AnalysisType, 0) : nullptr;
        if (analysis != nullptr)
            results = dynamic_cast<const CF0AnalysisResults*>(analysis->GetResults());
    }
    if (results == nullptr || !results->HasResults())
        return out;
    // The results' rows are the run's temperature probes in order.
    int row = 0;
    for (int i = 0; i < run.GetProbeCount(); ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        if (probe == nullptr || probe->GetMeasurementType() != kTemperature)
            continue;
        // The row moves on for temperature probes only, even when the entry is null. With probes
        // of types 0, 3 and 0, the first and third take rows 0 and 1; counting the humidity probe
        // would shift every later result.
        const CF0Result* entry = results->GetResultAt(row++, 0, 0);
        SOPCF0Result result;
        result.probeType = probe->GetProbeType();
        // The null test must come first, as the others read the entry. A probe without a usable
        // time still gets an element, marked invalid with 0 milliseconds, so the positions hold.
        result.valid = entry != nullptr && IsSetTime(entry->GetFTime()) &&
                       !IsInvalidTime(entry->GetFTime().GetMilliseconds());
        result.milliseconds = result.valid ? static_cast<double>(entry->GetFTime().GetMilliseconds()) : 0.0;
        out.push_back(result);
    }
    return out;
}

std::string BuildOPCF0Text(const CVekfile& run, const CUnitsFormatter& units)
{
    if (run.GetProbeCount() == 0)
        return {};
    return OPCF0Text(CollectOPCF0Results(run), units.GetListSeparator(), [&](double value, int decimals) {
        return units.FormatDouble(value, kNumPrecision, decimals);
    });
}
