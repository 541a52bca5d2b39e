#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"

#include "kalvix/model/run/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/statistics.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"

#include <cmath>

namespace {

constexpr short kOwnType = 2;

enum MessageId {
    msgMaximumAbove = 33000,
    msgMinimumBelow = 33001,
    msgDeviation = 33002,
    msgMaximumDeviation = 33004,
    msgMinimumDeviation = 33005,
    msgMeanAbove = 33006,
    msgMeanBelow = 33007,
    msgStandardDeviation = 33008,
    msgMaximumBelow = 33070,
    msgDeltaT = 33084,
    msgMaximumAboveAlternate = 34122
};

bool IsDifferenceProbe(const CProbeResult* probe)
{
    return probe != nullptr && probe->GetProbeType() == kDifferenceProbeType;
}

void CollectEqualRows(std::vector<int>& rows, const std::vector<double>& values, double target)
{
    for (int r = 0; r < static_cast<int>(values.size()); ++r)
        if (IsValidValue(values[static_cast<size_t>(r)]) && std::fabs(values[static_cast<size_t>(r)] - target) < kNumericTolerance)
            rows.push_back(r);
}

int ListCount(const CMaximumMinimumOverallResult* overall, const std::vector<int> CMaximumMinimumOverallResult::*list)
{
    return overall != nullptr ? static_cast<int>((overall->*list).size()) : 0;
}

int ListElement(const CMaximumMinimumOverallResult* overall, const std::vector<int> CMaximumMinimumOverallResult::*list,
                int position)
{
    if (overall == nullptr || position < 0 || position >= static_cast<int>((overall->*list).size()))
        return -1;
    return (overall->*list)[static_cast<size_t>(position)];
}

} // namespace

// ---------------------------------------------------------------------------
// One entry
// ---------------------------------------------------------------------------

CMaximumMinimumResult::CMaximumMinimumResult()
    : m_dMaximum(kUnsetValue), m_dMinimum(kUnsetValue), m_dMean(kUnsetValue), m_dMode(kUnsetValue), m_dMaximumDeviation(kUnsetValue),
      m_dMinimumDeviation(kUnsetValue), m_dStandardDeviation(kUnsetValue), m_timeOfMaximum(kUnsetTime),
      m_timeOfMinimum(kUnsetTime), m_dDeltaT(kUnsetValue)
{
}

int CMaximumMinimumResult::GetValue(unsigned kind, double& value) const
{
    switch (kind) {
    case valueMaximum: value = m_dMaximum; return 1;
    case valueMinimum: value = m_dMinimum; return 1;
    case valueMaximumDeviation: value = m_dMaximumDeviation; return 1;
    case valueStandardDeviation: value = m_dStandardDeviation; return 1;
    case valueMean: value = m_dMean; return 1;
    case valueMode: value = m_dMode; return 1;
    case valueDeltaT: value = m_dDeltaT; return 1;
    default: value = kUnsetValue; return 0;
    }
}

// ---------------------------------------------------------------------------
// One window
// ---------------------------------------------------------------------------

CMaximumMinimumOverallResult::CMaximumMinimumOverallResult()
    : m_thresholdTime(kUnsetTime), m_dSpread(kUnsetValue), m_dDeltaT(kUnsetValue)
{
}

// ---------------------------------------------------------------------------
// The results object
// ---------------------------------------------------------------------------

CMaximumMinimumAnalysisResults::CMaximumMinimumAnalysisResults(CAnalysis* analysis) : CTableAnalysisResults(analysis) {}

CMaximumMinimumAnalysisResults::~CMaximumMinimumAnalysisResults() = default;

double CMaximumMinimumAnalysisResults::GetResultValue(int probe, unsigned item, int extra)
{
    if (item == kSpreadValue)
        return m_overall.empty() ? kNoResultValue : m_overall.front().GetSpread();
    return CAnalysisResults::GetResultValue(probe, item, extra);
}

int CMaximumMinimumAnalysisResults::GetPassFailStatus() const
{
    if (m_table.AnyHasAlarm())
        return 0;
    for (const CMaximumMinimumOverallResult& overall : m_overall)
        if (overall.GetAlarmFlags() != 0)
            return 0;
    return 2;
}

void CMaximumMinimumAnalysisResults::Reset(int rows, int columns)
{
    if (rows <= 0 || columns <= 0)
        return;
    ResetTableEntries(rows, columns);
    m_overall.assign(static_cast<size_t>(columns), CMaximumMinimumOverallResult());
}

const CMaximumMinimumOverallResult* CMaximumMinimumAnalysisResults::GetOverallResult(int window) const
{
    if (window < 0 || window >= static_cast<int>(m_overall.size()))
        return nullptr;
    return &m_overall[static_cast<size_t>(window)];
}

CMaximumMinimumOverallResult* CMaximumMinimumAnalysisResults::GetOverallResult(int window)
{
    if (window < 0 || window >= static_cast<int>(m_overall.size()))
        return nullptr;
    return &m_overall[static_cast<size_t>(window)];
}

double CMaximumMinimumAnalysisResults::GetSpread(int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr ? overall->GetSpread() : 0.0;
}

double CMaximumMinimumAnalysisResults::GetDeltaT(int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr ? overall->GetDeltaT() : 0.0;
}

CMilliseconds CMaximumMinimumAnalysisResults::GetThresholdTime(int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr ? overall->GetThresholdTime() : CMilliseconds(kUnsetTime);
}

int CMaximumMinimumAnalysisResults::GetSpreadHighProbeCount(int window) const
{
    return ListCount(GetOverallResult(window), &CMaximumMinimumOverallResult::m_spreadHigh);
}

int CMaximumMinimumAnalysisResults::GetSpreadHighProbe(int window, int position) const
{
    return ListElement(GetOverallResult(window), &CMaximumMinimumOverallResult::m_spreadHigh, position);
}

int CMaximumMinimumAnalysisResults::GetSpreadLowProbeCount(int window) const
{
    return ListCount(GetOverallResult(window), &CMaximumMinimumOverallResult::m_spreadLow);
}

int CMaximumMinimumAnalysisResults::GetSpreadLowProbe(int window, int position) const
{
    return ListElement(GetOverallResult(window), &CMaximumMinimumOverallResult::m_spreadLow, position);
}

int CMaximumMinimumAnalysisResults::GetDeltaTHighProbeCount(int window) const
{
    return ListCount(GetOverallResult(window), &CMaximumMinimumOverallResult::m_deltaTHigh);
}

int CMaximumMinimumAnalysisResults::GetDeltaTHighProbe(int window, int position) const
{
    return ListElement(GetOverallResult(window), &CMaximumMinimumOverallResult::m_deltaTHigh, position);
}

int CMaximumMinimumAnalysisResults::GetDeltaTLowProbeCount(int window) const
{
    return ListCount(GetOverallResult(window), &CMaximumMinimumOverallResult::m_deltaTLow);
}

int CMaximumMinimumAnalysisResults::GetDeltaTLowProbe(int window, int position) const
{
    return ListElement(GetOverallResult(window), &CMaximumMinimumOverallResult::m_deltaTLow, position);
}

int CMaximumMinimumAnalysisResults::HasWindowAlarm(int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr && overall->GetAlarmFlags() != 0 ? 1 : 0;
}

int CMaximumMinimumAnalysisResults::AreWindowAlarmFlagsSet(unsigned bits, int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr && (overall->GetAlarmFlags() & bits) == bits ? 1 : 0;
}

void CMaximumMinimumAnalysisResults::AddWindowAlarmFlags(unsigned bits, int window)
{
    if (CMaximumMinimumOverallResult* overall = GetOverallResult(window))
        overall->SetAlarmFlags(overall->GetAlarmFlags() | bits);
}

void CMaximumMinimumAnalysisResults::ClearWindowAlarmFlags(int window)
{
    if (CMaximumMinimumOverallResult* overall = GetOverallResult(window))
        overall->SetAlarmFlags(0);
}

int CMaximumMinimumAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, nullptr, -1, items, parameters);
}

int CMaximumMinimumAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                  CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, zoom, probe, items, parameters);
}

// ---------------------------------------------------------------------------
// The calculation
// ---------------------------------------------------------------------------

int CMaximumMinimumAnalysisResults::CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                      CAnalysisParameters* given)
{
    const COven* oven = RunOven(run);
    if (oven == nullptr)
        return 0;
    CAnalysis* analysis = GetAnalysis();
    const short type = analysis != nullptr ? analysis->GetType() : kOwnType;
    const int instance = GetMeasurementType();
    if (given == nullptr)
        given = FindParameters(run, type, instance);
    const auto* parameters = dynamic_cast<const CMaximumMinimumAnalysisParameters*>(given);
    if ((items & flagDeviation) && parameters == nullptr)
        return 0;

    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    if (zoom == nullptr && parameters != nullptr)
        zones = parameters->GetZoneCalculation();

    // Rows are the run's probes of the measurement type; a calculation of one
    // probe overwrites that probe's row only.
    std::vector<unsigned> rowProbes;
    SelectProbes(run, -1, rowProbes);
    std::vector<int> rowsToCalculate;
    for (int r = 0; r < static_cast<int>(rowProbes.size()); ++r)
        if (probe < 0 || static_cast<int>(rowProbes[static_cast<size_t>(r)]) == probe)
            rowsToCalculate.push_back(r);
    if (rowsToCalculate.empty())
        return 0;
    const int rows = static_cast<int>(rowProbes.size());
    const int columns = GetZoneCount(run, &zones);
    if (zoom == nullptr || rows != m_table.GetRowCount() || columns != m_table.GetColumnCount())
        Reset(rows, columns);

    std::vector<CZoom> windows;
    if (!BuildCalculationWindows(run, &zones, zoom, windows, zones.GetLiveRunOption()))
        return 0;
    const int windowCount = static_cast<int>(windows.size());
    const bool live = run->IsRealTimeRun();
    const int calculationType = zones.GetCalculationType();
    const bool perWindowAlarms = calculationType == CZoneCalculation::typePerZone ||
                                 calculationType == CZoneCalculation::typeRanges;
    const bool analysisEnabled = analysis == nullptr || analysis->IsEnabled();

    std::vector<double> buffer;
    size_t bufferSize = 0;
    if (!live && (items & (flagStandardDeviation | flagMean | flagMode))) {
        for (int r : rowsToCalculate) {
            const CProbeResult* trace = run->GetProbeResult(static_cast<int>(rowProbes[static_cast<size_t>(r)]));
            if (trace != nullptr && static_cast<size_t>(trace->GetSampleCount()) > bufferSize)
                bufferSize = static_cast<size_t>(trace->GetSampleCount());
        }
        buffer.reserve(bufferSize);
    }

    const int spreadMode = parameters != nullptr ? parameters->m_nSpreadMode : 0;
    const double threshold = parameters != nullptr ? parameters->m_dThreshold : 0.0;
    const double nominal = parameters != nullptr ? parameters->m_dNominal : 0.0;
    for (int w = 0; w < windowCount; ++w) {
        CMaximumMinimumOverallResult* overall = GetOverallResult(w);
        if (overall == nullptr)
            continue;
        overall->SetThresholdSearch(spreadMode != 0 ? 1 : 0);
        if (spreadMode == 0 || IsUnsetValue(overall->GetSpread())) {
            overall->m_spreadHigh.clear();
            overall->m_spreadLow.clear();
        }
        if (live && !IsUnsetValue(overall->GetSpread()))
            overall->SetThresholdSearch(0);
    }

    for (int row : rowsToCalculate) {
        const int index = static_cast<int>(rowProbes[static_cast<size_t>(row)]);
        const CProbeResult* trace = run->GetProbeResult(index);
        if (trace == nullptr)
            return 0;
        CMilliseconds offset(0);
        run->GetProbeTimeOffset(index, offset);
        const CMilliseconds origin = live && !run->IsOverlay() ? trace->GetAdjustedStartTime(1) : offset;
        const bool enabled = trace->IsEnabled() != 0;
        const bool difference = IsDifferenceProbe(trace);

        for (int w = 0; w < windowCount; ++w) {
            if (!enabled) {
                if (w < columns)
                    m_table.SetAt(row, w, CMaximumMinimumResult());
                continue;
            }
            CMaximumMinimumOverallResult* overall = GetOverallResult(w);
            const CMaximumMinimumResult* existing = m_table.GetAt(row, w);
            double maximum = -kLargestDouble;
            double minimum = kLargestDouble;
            CMilliseconds timeOfMaximum(0);
            CMilliseconds timeOfMinimum(0);
            bool maximumFound = false;
            bool minimumFound = false;
            bool thresholdReached = false;
            buffer.clear();
            if (live && existing != nullptr && existing->IsValid()) {
                if (!IsUnsetValue(existing->GetMaximum()))
                    maximum = existing->GetMaximum();
                if (!IsUnsetValue(existing->GetMinimum()))
                    minimum = existing->GetMinimum();
            }

            const CZoom& window = windows[static_cast<size_t>(w)];
            for (int part = 0; part < trace->GetRunCount(); ++part) {
                double* values = nullptr;
                CMilliseconds interval;
                CMilliseconds start;
                const int count = trace->GetRun(part, values, interval, start);
                long long first = 0;
                long long last = 0;
                if (count <= 0 || values == nullptr ||
                    !GetSampleRangeInZoom(start, interval, origin, count, &window, first, last))
                    continue;
                long long time = (start - offset).GetMilliseconds() + first * interval.GetMilliseconds();
                for (long long i = first; i <= last; ++i, time += interval.GetMilliseconds()) {
                    const double value = values[i];
                    if (instance == kHumidityMeasurement && !IsValidValue(value))
                        continue;
                    if (buffer.size() < bufferSize)
                        buffer.push_back(value);
                    if ((items & (flagMaximum | flagSpread)) && value > maximum) {
                        maximum = value;
                        timeOfMaximum = CMilliseconds(time);
                        maximumFound = true;
                    }
                    if ((items & flagMinimum) && value < minimum) {
                        minimum = value;
                        timeOfMinimum = CMilliseconds(time);
                        minimumFound = true;
                    }
                    if ((items & flagSpread) && overall != nullptr && overall->GetThresholdSearch() &&
                        !thresholdReached && !difference && value >= threshold) {
                        thresholdReached = true;
                        if (time < overall->GetThresholdTime().GetMilliseconds())
                            overall->SetThresholdTime(CMilliseconds(time));
                    }
                }
            }

            // Statistics of the buffered values.
            double mean = 0.0;
            double deviation = 0.0;
            bool meanComputed = true;
            bool deviationComputed = true;
            const int buffered = static_cast<int>(buffer.size());
            if (items & flagStandardDeviation) {
                meanComputed = deviationComputed =
                    !live && ComputeStdDevAndMean(buffered, buffer.data(), &deviation, &mean) == kMathOk;
            } else if (items & flagMean) {
                deviationComputed = false;
                meanComputed = !live && ComputeMean(buffered, buffer.data(), &mean) == kMathOk;
            }
            double mode = 0.0;
            bool modeComputed = true;
            if (!live && (items & flagMode))
                modeComputed = ComputeMode(buffered, buffer.data(), &mode) == kMathOk;

            double maximumDeviation = 0.0;
            double minimumDeviation = 0.0;
            if (items & flagDeviation) {
                if (maximumFound)
                    maximumDeviation = maximum - nominal;
                if (minimumFound)
                    minimumDeviation = minimum - nominal;
            }

            CMaximumMinimumResult entry;
            if (live && existing != nullptr)
                entry = *existing;
            if (maximumFound) {
                entry.SetMaximum(maximum);
                entry.SetTimeOfMaximum(timeOfMaximum);
                entry.SetMaximumDeviation(maximumDeviation);
            }
            if (minimumFound) {
                entry.SetMinimum(minimum);
                entry.SetTimeOfMinimum(timeOfMinimum);
                entry.SetMinimumDeviation(minimumDeviation);
            }
            if (modeComputed)
                entry.SetMode(mode);
            if (meanComputed)
                entry.SetMean(mean);
            if (deviationComputed)
                entry.SetStandardDeviation(deviation);
            if ((items & flagDeltaT) && !difference && IsValidValue(entry.GetMaximum()) &&
                IsValidValue(entry.GetMinimum()))
                entry.SetDeltaT(entry.GetMaximum() - entry.GetMinimum());
            entry.SetValid(1);

            if (parameters != nullptr && analysisEnabled && !difference)
                CheckEntryAlarms(run, parameters, entry, items, index, perWindowAlarms ? w : -1, zones);
            if (w < columns)
                m_table.SetAt(row, w, entry);
        }
    }

    if ((items & flagSpread) && static_cast<int>(m_overall.size()) == columns) {
        for (int w = 0; w < windowCount && w < columns; ++w)
            CalculateSpread(run, w, spreadMode, rowProbes);
    }
    if ((items & flagDeltaT) && windowCount > 0 && columns > 0)
        CalculateOverallDeltaT(run, rowProbes);
    if (analysisEnabled) {
        for (int c = 0; c < columns; ++c)
            CheckWindowAlarms(run, parameters, items, perWindowAlarms ? c : -1, zones);
    }
    return 1;
}

void CMaximumMinimumAnalysisResults::CalculateSpread(const CVekfile* run, int window, int spreadMode,
                                                     const std::vector<unsigned>& rowProbes)
{
    CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    if (overall == nullptr)
        return;
    if (spreadMode != 0) {
        if (!overall->GetThresholdSearch() || overall->GetThresholdTime().IsNotSet())
            return;
        // A kept table may still hold the lists of an earlier calculation:
        // the run's routine appends, so start them empty.
        overall->m_spreadHigh.clear();
        overall->m_spreadLow.clear();
        double spread = 0.0;
        if (run->GetValueSpreadAtTime(overall->GetThresholdTime(), spread, GetMeasurementType(), true,
                                      overall->m_spreadHigh, overall->m_spreadLow))
            overall->SetSpread(spread);
        return;
    }
    std::vector<double> maxima(rowProbes.size(), kUnsetValue);
    double highest = -kLargestDouble;
    double lowest = kLargestDouble;
    for (int r = 0; r < static_cast<int>(rowProbes.size()); ++r) {
        const CMaximumMinimumResult* entry = m_table.GetAt(r, window);
        if (entry == nullptr || !entry->IsValid() || IsUnsetValue(entry->GetMaximum()) ||
            IsDifferenceProbe(run->GetProbeResult(static_cast<int>(rowProbes[static_cast<size_t>(r)]))))
            continue;
        maxima[static_cast<size_t>(r)] = entry->GetMaximum();
        if (entry->GetMaximum() > highest)
            highest = entry->GetMaximum();
        if (entry->GetMaximum() < lowest)
            lowest = entry->GetMaximum();
    }
    if (!IsValidValue(highest) || !IsValidValue(lowest))
        return;
    const double spread = highest - lowest;
    if (IsGreaterOrEqualDouble(spread, 0.0))
        overall->SetSpread(spread);
    CollectEqualRows(overall->m_spreadHigh, maxima, highest);
    CollectEqualRows(overall->m_spreadLow, maxima, lowest);
}

void CMaximumMinimumAnalysisResults::CalculateOverallDeltaT(const CVekfile* run, const std::vector<unsigned>& rowProbes)
{
    CMaximumMinimumOverallResult* overall = GetOverallResult(0);
    if (overall == nullptr)
        return;
    std::vector<double> maxima(rowProbes.size(), kUnsetValue);
    std::vector<double> minima(rowProbes.size(), kUnsetValue);
    double highest = -kLargestDouble;
    double lowest = kLargestDouble;
    for (int r = 0; r < static_cast<int>(rowProbes.size()); ++r) {
        const CProbeResult* trace = run->GetProbeResult(static_cast<int>(rowProbes[static_cast<size_t>(r)]));
        const CMaximumMinimumResult* entry = m_table.GetAt(r, 0);
        if (trace == nullptr || !trace->IsEnabled() || IsDifferenceProbe(trace) || entry == nullptr ||
            !entry->IsValid())
            continue;
        if (IsValidValue(entry->GetMaximum())) {
            maxima[static_cast<size_t>(r)] = entry->GetMaximum();
            if (entry->GetMaximum() > highest)
                highest = entry->GetMaximum();
        }
        if (IsValidValue(entry->GetMinimum())) {
            minima[static_cast<size_t>(r)] = entry->GetMinimum();
            if (entry->GetMinimum() < lowest)
                lowest = entry->GetMinimum();
        }
    }
    overall->m_deltaTHigh.clear();
    overall->m_deltaTLow.clear();
    if (!IsValidValue(highest) || !IsValidValue(lowest)) {
        overall->SetDeltaT(kLargestDouble);
        return;
    }
    overall->SetDeltaT(highest - lowest);
    CollectEqualRows(overall->m_deltaTHigh, maxima, highest);
    CollectEqualRows(overall->m_deltaTLow, minima, lowest);
}

// ---------------------------------------------------------------------------
// Alarms
// ---------------------------------------------------------------------------

bool CMaximumMinimumAnalysisResults::CanRaiseAlarms(const CVekfile* run,
                                                    const CMaximumMinimumAnalysisParameters* parameters)
{
    if (RunOven(run) == nullptr || parameters == nullptr || !parameters->HasActiveAlarmParameters())
        return false;
    // An overlay raises alarms only as a member of a multi-logger run set.
    return !run->IsOverlay() || run->IsMultiLoggerRun();
}

bool CMaximumMinimumAnalysisResults::IsRuleInWindow(const CVekfile* run,
                                                    const CMaximumMinimumAnalysisParameters* parameters, int zone,
                                                    int window, const CZoneCalculation& zones)
{
    if (!parameters->m_bAlarmsPerZone || zone < 0)
        return true;
    if (window == -1)
        return false;
    if (zones.GetCalculationType() == CZoneCalculation::typePerZone)
        zone = RunOven(run)->GetHeatedZoneIndex(zone) - 1;
    return window == zone;
}

void CMaximumMinimumAnalysisResults::FillAlarmRecord(CAlarm& alarm, const CVekfile* run, int window,
                                                     const CZoneCalculation& zones) const
{
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetWarning(0);
    int firstZone = window;
    int lastZone = window;
    if (zones.GetCalculationType() == CZoneCalculation::typeRanges) {
        int first = 0;
        int last = 0;
        zones.GetRange(first, last, window);
        const COven* oven = RunOven(run);
        firstZone = oven->GetHeatedZoneIndex(first) - 1;
        lastZone = oven->GetHeatedZoneIndex(last) - 1;
    }
    alarm.SetFirstZone(firstZone);
    alarm.SetLastZone(lastZone);
    if (GetAnalysis() != nullptr)
        alarm.SetAnalysisName(GetAnalysis()->GetDescription());
    alarm.SetUnitKind(GetMeasurementType());
}

void CMaximumMinimumAnalysisResults::CheckEntryAlarms(CVekfile* run, const CMaximumMinimumAnalysisParameters* parameters,
                                                      CMaximumMinimumResult& entry, unsigned items, int probe,
                                                      int window, const CZoneCalculation& zones)
{
    entry.ClearAlarmFlags();
    if (!CanRaiseAlarms(run, parameters))
        return;
    CAlarm alarm;
    FillAlarmRecord(alarm, run, window, zones);
    alarm.SetAnalysisType(kOwnType);
    alarm.m_nProbe = probe;
    const int globalProbe = run->IsMultiLoggerRun() ? probe + run->GetProbeIndexOffset(false) : probe;

    struct Check {
        unsigned id;
        unsigned flag;
        double value;
        bool above;
        int message;
        int format;
    };
    const Check checks[] = {
        {alarmMaximumAbove, flagMaximum, entry.GetMaximum(), true,
         m_bAlternateMessage == 1 ? msgMaximumAboveAlternate : msgMaximumAbove, CAlarm::formatMeasurement},
        {alarmMinimumBelow, flagMinimum, entry.GetMinimum(), false, msgMinimumBelow, CAlarm::formatMeasurement},
        {alarmMaximumBelow, flagMaximum, entry.GetMaximum(), false, msgMaximumBelow, CAlarm::formatMeasurement},
        {alarmDeviation, flagDeviation,
         IsUnsetValue(entry.GetMaximumDeviation()) ? kUnsetValue : std::fabs(entry.GetMaximumDeviation()), true,
         msgDeviation, CAlarm::formatTemperatureDifference},
        {alarmMaximumDeviation, flagDeviation, entry.GetMaximumDeviation(), true, msgMaximumDeviation,
         CAlarm::formatTemperatureDifference},
        {alarmMinimumDeviation, flagDeviation, entry.GetMinimumDeviation(), false, msgMinimumDeviation,
         CAlarm::formatTemperatureDifference},
        {alarmMeanAbove, flagMean, entry.GetMean(), true, msgMeanAbove, CAlarm::formatMeasurement},
        {alarmMeanBelow, flagMean, entry.GetMean(), false, msgMeanBelow, CAlarm::formatMeasurement},
        {alarmStandardDeviation, flagStandardDeviation, entry.GetStandardDeviation(), true, msgStandardDeviation,
         CAlarm::formatTemperatureDifference},
        {alarmDeltaT, flagDeltaT, entry.GetDeltaT(), true, msgDeltaT, CAlarm::formatTemperatureDifference},
    };

    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->IsActive() || !rule->AppliesToProbe(globalProbe) ||
            !IsRuleInWindow(run, parameters, rule->GetZone(), window, zones))
            continue;
        const double limit = rule->GetDoubleValue();
        for (const Check& check : checks) {
            if (static_cast<unsigned>(rule->GetAlarmId()) != check.id || !(items & check.flag) ||
                IsUnsetValue(check.value))
                continue;
            const bool broken = check.above ? IsGreaterDouble(check.value, limit) : IsLessDouble(check.value, limit);
            if (!broken)
                continue;
            entry.AddAlarmFlags(check.id);
            alarm.SetValueFormat(check.format);
            alarm.SetTextCode(check.message);
            alarm.SetMeasuredValue(check.value);
            alarm.SetLimit(limit);
            alarm.SetAbove(check.above ? 1 : 0);
            run->AddAlarm(alarm);
        }
    }
}

void CMaximumMinimumAnalysisResults::CheckWindowAlarms(CVekfile* run, const CMaximumMinimumAnalysisParameters* parameters,
                                                       unsigned items, int window, const CZoneCalculation& zones)
{
    const int column = window < 0 ? 0 : window;
    ClearWindowAlarmFlags(column);
    if (!CanRaiseAlarms(run, parameters) || !(items & flagSpread))
        return;
    const double spread = GetSpread(column);
    CAlarm alarm;
    FillAlarmRecord(alarm, run, window, zones);
    alarm.SetAnalysisType(GetAnalysis() != nullptr ? GetAnalysis()->GetType() : kOwnType);
    alarm.m_nProbe = -1;
    alarm.SetValueFormat(CAlarm::formatTemperatureDifference);
    alarm.SetTextCode(msgDeltaT);
    alarm.SetAbove(1);
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->IsActive() || static_cast<unsigned>(rule->GetAlarmId()) != alarmSpread ||
            !IsRuleInWindow(run, parameters, rule->GetZone(), window, zones))
            continue;
        const double limit = rule->GetDoubleValue();
        if (IsUnsetValue(spread) || !IsGreaterDouble(spread, limit))
            continue;
        AddWindowAlarmFlags(alarmSpread, column);
        alarm.SetMeasuredValue(spread);
        alarm.SetLimit(limit);
        run->AddAlarm(alarm);
    }
}
