#include "kalvix/analysis/results/temperature_difference_analysis_results.h"

#include "kalvix/model/run/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr short kOwnType = 25;

using Results = CTemperatureDifferenceAnalysisResults;

// The temperature difference results of the analyses of one run.
std::vector<Results*> DifferenceResultsOf(const CVekfile* run)
{
    std::vector<Results*> found;
    if (run == nullptr)
        return found;
    for (int s = 0; s < run->GetResultsSetCount(); ++s) {
        const CResultsSet* set = run->GetResultsSet(s);
        for (int a = 0; set != nullptr && a < set->GetAnalysisCount(); ++a) {
            const CAnalysis* analysis = set->GetAnalysis(a);
            if (auto* results = analysis != nullptr ? dynamic_cast<Results*>(analysis->GetResults()) : nullptr)
                found.push_back(results);
        }
    }
    return found;
}

// The runs of a set as they are shown: the base run when it is shown (or
// none), then each overlay when it is visible (or none), in order.
std::vector<const CVekfile*> ShownRuns(const CVekfile* base)
{
    std::vector<const CVekfile*> runs{base->GetRunByIndex(-1, true)};
    for (int k = 0; k < base->GetOverlayCount(); ++k)
        runs.push_back(base->GetRunByIndex(k, true));
    return runs;
}

const CVekfile* BaseOf(const CVekfile* run)
{
    return run->IsOverlay() && run->GetBaseRun() != nullptr ? run->GetBaseRun() : run;
}

bool HoldsMeasurements(const CProbeResult* probe)
{
    return probe != nullptr && probe->IsEnabled() && probe->GetMeasurements() != nullptr &&
           probe->GetSampleCount() > 0;
}

} // namespace

// ---------------------------------------------------------------------------
// One entry
// ---------------------------------------------------------------------------

CTemperatureDifferenceResult::CTemperatureDifferenceResult() : m_difference(kUnsetValue, kUnitCelsius), m_time(kUnsetTime) {}

CTemperatureDifferenceResult::CTemperatureDifferenceResult(const CTemperatureDifferenceResult& other)
    : CTemperatureDifferenceResult()
{
    CopyFrom(&other);
}

CTemperatureDifferenceResult& CTemperatureDifferenceResult::operator=(const CTemperatureDifferenceResult& other)
{
    CopyFrom(&other);
    return *this;
}

void CTemperatureDifferenceResult::CopyFrom(const CResult* source)
{
    if (source == nullptr || source == this)
        return;
    CResult::CopyFrom(source);
    const auto* other = dynamic_cast<const CTemperatureDifferenceResult*>(source);
    if (other == nullptr)
        return;
    m_difference = other->m_difference;
    m_time = other->m_time;
    m_nStatus = other->m_nStatus;
}

int CTemperatureDifferenceResult::GetValue(unsigned, double& value) const
{
    value = m_difference.GetCelsius();
    return 1;
}

int CTemperatureDifferenceResult::GetResultStatus() const
{
    if (AreAlarmFlagsSet(0x1) || m_nStatus == 0)
        return 0;
    if (AreAlarmFlagsSet(0x2) || m_nStatus == 1)
        return 1;
    return 2;
}

// ---------------------------------------------------------------------------
// The results object
// ---------------------------------------------------------------------------

CTemperatureDifferenceAnalysisResults::CTemperatureDifferenceAnalysisResults(CAnalysis* analysis)
    : CAnalysisResults(analysis)
{
}

CTemperatureDifferenceAnalysisResults::~CTemperatureDifferenceAnalysisResults() = default;

CTemperatureDifferenceResult* CTemperatureDifferenceAnalysisResults::GetResultAt(int row, int column)
{
    return m_grid.GetAt(row, column);
}

const CTemperatureDifferenceResult* CTemperatureDifferenceAnalysisResults::GetResultAt(int row, int column) const
{
    return m_grid.GetAt(row, column);
}

CResult* CTemperatureDifferenceAnalysisResults::GetResult(int probe)
{
    return m_grid.GetAt(probe, 0);
}

int CTemperatureDifferenceAnalysisResults::HasResults() const
{
    return m_grid.GetRowCount() > 0 && m_grid.GetColumnCount() > 0 ? 1 : 0;
}

int CTemperatureDifferenceAnalysisResults::GetPassFailStatus() const
{
    return m_grid.AnyHasAlarm() ? 0 : 2;
}

int CTemperatureDifferenceAnalysisResults::GetWorstStatus() const
{
    int worst = 2;
    for (int r = 0; r < m_grid.GetRowCount(); ++r)
        for (int c = 0; c < m_grid.GetColumnCount(); ++c) {
            const int status = m_grid.GetAt(r, c)->GetResultStatus();
            if (status == 0)
                return 0;
            worst = std::min(worst, status);
        }
    return worst;
}

void CTemperatureDifferenceAnalysisResults::ResetResults(int rows, int columns)
{
    if (rows > 0 && columns > 0) {
        m_grid.SetSize(rows, columns);
        const CTemperatureDifferenceResult empty;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                m_grid.SetAt(r, c, empty);
    }
    m_pDifferenceTrace = std::make_unique<CProbeResult>(1);
}

void CTemperatureDifferenceAnalysisResults::DeleteDifferenceTrace()
{
    m_pDifferenceTrace.reset();
}

int CTemperatureDifferenceAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters,
                                                     int)
{
    const int done = CalculateDifference(run, nullptr, -1, items, parameters);
    if (!done)
        DeleteDifferenceTrace();
    return done;
}

int CTemperatureDifferenceAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                         CAnalysisParameters* parameters, int)
{
    const int done = CalculateDifference(run, zoom, probe, items, parameters);
    if (!done)
        DeleteDifferenceTrace();
    return done;
}

CProbeResult* CTemperatureDifferenceAnalysisResults::FindDifferenceTrace(const CVekfile* run, int& position,
                                                                         int& swapped)
{
    position = -1;
    swapped = 0;
    if (run == nullptr)
        return nullptr;
    const std::vector<const CVekfile*> runs = ShownRuns(BaseOf(run));
    for (size_t r = 0; r < runs.size(); ++r) {
        for (const Results* results : DifferenceResultsOf(runs[r])) {
            if (results->GetDifferenceTrace() != nullptr) {
                position = static_cast<int>(r);
                swapped = results->IsSwapped();
                return results->GetDifferenceTrace();
            }
        }
    }
    return nullptr;
}

void CTemperatureDifferenceAnalysisResults::ClearOtherDifferenceTraces(const CVekfile* base, const CVekfile* keep)
{
    if (base == nullptr)
        return;
    for (const CVekfile* member : ShownRuns(base))
        if (member != keep)
            for (Results* results : DifferenceResultsOf(member))
                results->DeleteDifferenceTrace();
}

// ---------------------------------------------------------------------------
// The calculation
// ---------------------------------------------------------------------------

int CTemperatureDifferenceAnalysisResults::CalculateDifference(CVekfile* run, const CZoom* zoom, int, unsigned flags,
                                                               CAnalysisParameters* given)
{
    if (run == nullptr)
        return 0;
    CAnalysis* analysis = GetAnalysis();
    const int instance = GetMeasurementType();
    if (given == nullptr)
        given = FindParameters(run, analysis != nullptr ? analysis->GetType() : kOwnType, instance);
    const auto* parameters = dynamic_cast<const CTemperatureDifferenceAnalysisParameters*>(given);
    if (parameters == nullptr)
        return 0;

    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    if (zoom == nullptr)
        zones = parameters->GetZoneCalculation();
    const CProduct* product = run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetProduct() : nullptr;
    const int align = product != nullptr ? product->GetProbeAlignmentMode() : 0;

    CVekfile* runA = run->GetRunByIndex(parameters->GetRunA(), false);
    CVekfile* runB = run->GetRunByIndex(parameters->GetRunB(), false);
    int indexA = parameters->GetProbeA();
    int indexB = parameters->GetProbeB();
    const CProbeResult* probeA = runA != nullptr && indexA >= 0 ? runA->GetProbeResult(indexA) : nullptr;
    const CProbeResult* probeB = runB != nullptr && indexB >= 0 ? runB->GetProbeResult(indexB) : nullptr;
    if (!HoldsMeasurements(probeA) || !HoldsMeasurements(probeB)) {
        DeleteDifferenceTrace();
        return 0;
    }

    // Only one run of the set calculates; the others leave it the work.
    const bool live = run->IsRealTimeRun();
    bool calculates = false;
    if (!live || zoom == nullptr) {
        calculates = run == runA;
    } else if (parameters->GetRunA() >= 0 && !runA->IsMultiLoggerRun()) {
        calculates = run == runB;
        if (calculates)
            zoom = nullptr;
    } else if (runA == runB) {
        calculates = run == runA;
    } else {
        CMilliseconds startA;
        CMilliseconds endA;
        CMilliseconds startB;
        CMilliseconds endB;
        if (probeA->GetTimeSpan(startA, endA, 1, align) && probeB->GetTimeSpan(startB, endB, 1, align)) {
            if (endA == endB)
                calculates = true;
            else
                calculates = run == (endB < endA ? runB : runA);
        }
    }
    if (!calculates) {
        DeleteDifferenceTrace();
        return 0;
    }

    const CVekfile* base = BaseOf(run);
    ClearOtherDifferenceTraces(base, run);

    m_bSwapped = base->IsRealTimeRun() && parameters->GetRunA() >= 0 && !runA->IsMultiLoggerRun() &&
                         (runB == base || runB->IsMultiLoggerRun())
                     ? 1
                     : 0;
    const CVekfile* firstRun = m_bSwapped ? runB : runA;
    const CVekfile* secondRun = m_bSwapped ? runA : runB;
    const CProbeResult* first = m_bSwapped ? probeB : probeA;
    const CProbeResult* second = m_bSwapped ? probeA : probeB;
    const int firstIndex = m_bSwapped ? indexB : indexA;
    const int secondIndex = m_bSwapped ? indexA : indexB;

    // The time both probes cover, each on its own aligned time base.
    CMilliseconds commonStart;
    CMilliseconds commonEnd;
    CMilliseconds secondStartSpan;
    CMilliseconds secondEndSpan;
    if (!first->GetTimeSpan(commonStart, commonEnd, 1, align) ||
        !second->GetTimeSpan(secondStartSpan, secondEndSpan, 1, align))
        return 0;
    commonStart = std::max(commonStart, secondStartSpan);
    commonEnd = std::min(commonEnd, secondEndSpan);
    if (commonEnd < commonStart)
        return 0;

    const int windowCount = GetZoneCount(run, &zones);
    const bool incremental = zoom != nullptr && m_grid.GetRowCount() == 1 && m_grid.GetColumnCount() == windowCount &&
                             m_pDifferenceTrace != nullptr;
    if (!incremental) {
        if (m_pDifferenceTrace == nullptr)
            zoom = nullptr;
        ResetResults(1, windowCount);
    }
    CProbeResult* trace = m_pDifferenceTrace.get();
    if (trace == nullptr)
        return 0;

    CZoom shifted;
    if (zoom != nullptr && live) {
        shifted = *zoom;
        CMilliseconds offset(0);
        if (run->GetLargestAlignmentOffset(instance, false, offset))
            shifted.SetStartTime(shifted.GetStartTime() - offset);
        zoom = &shifted;
    }
    std::vector<CZoom> windows;
    if (!BuildCalculationWindows(run, &zones, zoom, windows, 0))
        return 0;

    // Lay the trace out like the first side; samples not yet worked out
    // hold no value.
    const int sampleCount = first->GetSampleCount();
    std::vector<double> values(static_cast<size_t>(sampleCount), kUnsetValue);
    if (incremental) {
        const int kept = std::min(trace->GetSampleCount(), sampleCount);
        for (int i = 0; i < kept; ++i)
            values[static_cast<size_t>(i)] = trace->GetValue(static_cast<unsigned>(i));
    }
    const int probeFlags = trace->GetProbeFlags();
    trace->SetData(values.data(), sampleCount, first->GetSegmentInterval(0), 0);
    trace->CopySegments(first);
    if (incremental) {
        trace->SetProbeFlags(probeFlags | kIncrementalTraceFlag);
    } else {
        trace->CProbe::operator=(*first);
        trace->SetProbeNumber(1);
        trace->SetEnabled(first->IsEnabled());
    }
    trace->SetAlignmentOffset(first->GetAlignmentOffset());
    trace->SetStartTime(first->GetStartTime());
    if (trace->GetMeasurements() == nullptr)
        return 0;

    CMilliseconds firstStart(0);
    firstRun->GetProbeTimeOffset(firstIndex, firstStart);
    const CMilliseconds origin =
        live && !firstRun->IsOverlay() && zoom != nullptr ? first->GetAdjustedStartTime(0) : firstStart;
    CMilliseconds secondStart(0);
    secondRun->GetProbeTimeOffset(secondIndex, secondStart);
    const bool track = (flags & kTrackFlag) != 0;
    const bool checkAlarms = analysis == nullptr || analysis->IsEnabled();

    for (int w = 0; w < static_cast<int>(windows.size()); ++w) {
        const CZoom& window = windows[static_cast<size_t>(w)];
        double best = 0.0;
        double bestMagnitude = 0.0;
        CMilliseconds bestTime(0);
        const CTemperatureDifferenceResult* existing = m_grid.GetAt(0, w);
        if (live && existing != nullptr && existing->IsValid() && IsValidValue(existing->GetDifference().GetCelsius())) {
            best = existing->GetDifference().GetCelsius();
            bestMagnitude = std::fabs(best);
            bestTime = existing->GetTime();
        }
        for (int part = 0; part < first->GetRunCount(); ++part) {
            double* samples = nullptr;
            CMilliseconds interval;
            CMilliseconds start;
            const int count = first->GetRun(part, samples, interval, start);
            long long low = 0;
            long long high = 0;
            if (count <= 0 || samples == nullptr ||
                !GetSampleRangeInZoom(start, interval, origin, count, &window, low, high))
                continue;
            int runFirstIndex = 0;
            int runLength = 0;
            first->GetRunBounds(part, runFirstIndex, runLength);
            const long long step = interval.GetMilliseconds();
            const long long firstTime = (start - firstStart).GetMilliseconds() + low * step;
            const long long lastTime = firstTime + (high - low) * step;
            if (lastTime < commonStart.GetMilliseconds() || firstTime > commonEnd.GetMilliseconds())
                continue;
            long long time = firstTime;
            for (long long i = low; i <= high; ++i, time += step) {
                if (time < commonStart.GetMilliseconds() || time > commonEnd.GetMilliseconds())
                    continue;
                double other = 0.0;
                int isSample = 0;
                int index = 0;
                if (!second->LookupValueNearTime(CMilliseconds(time) + secondStart, other, isSample, index, 0, 0, 0) ||
                    !IsValidValue(other))
                    continue;
                double difference = samples[i] - other;
                if (m_bSwapped)
                    difference = -difference;
                trace->SetSampleValue(runFirstIndex + static_cast<int>(i), difference, 1);
                if (track && std::fabs(difference) > bestMagnitude) {
                    best = difference;
                    bestMagnitude = std::fabs(difference);
                    bestTime = CMilliseconds(time);
                }
            }
        }
        CTemperatureDifferenceResult entry;
        entry.SetDifference(CDegreesC(best, kUnitCelsius));
        entry.SetTime(bestTime);
        entry.SetValid(1);
        if (checkAlarms)
            CheckAlarms(run, parameters, &entry, flags, -1);
        m_grid.SetAt(0, w, entry);
    }
    trace->InvalidateCache();
    return 1;
}

// ---------------------------------------------------------------------------
// Alarms
// ---------------------------------------------------------------------------

void CTemperatureDifferenceAnalysisResults::CheckAlarms(CVekfile* run,
                                                        const CTemperatureDifferenceAnalysisParameters* parameters,
                                                        CTemperatureDifferenceResult* entry, unsigned flags,
                                                        int zone) const
{
    if (run == nullptr || parameters == nullptr || entry == nullptr)
        return;
    entry->ClearAlarmFlags();
    if (!parameters->HasActiveAlarmParameters() || (run->IsOverlay() && !run->IsMultiLoggerRun()))
        return;
    const double difference = entry->GetDifference().GetCelsius();
    double limit = 0.0;
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->IsActive())
            continue;
        if (rule->IsDoubleKind())
            limit = rule->GetDoubleValue();
        if (static_cast<unsigned>(rule->GetAlarmId()) != kAlarmDifference || !(flags & kTrackFlag) ||
            !IsValidValue(difference) || !IsGreaterDouble(std::fabs(difference), std::fabs(limit)))
            continue;
        entry->AddAlarmFlags(kAlarmDifference);
        CAlarm alarm;
        alarm.SetSource(CAlarm::sourceAnalysis);
        alarm.SetWarning(0);
        alarm.SetValueFormat(CAlarm::formatTemperatureDifference);
        alarm.SetUnitKind(GetMeasurementType());
        alarm.SetAnalysisType(kOwnType);
        alarm.m_nProbe = parameters->GetProbeA();
        alarm.m_nSecondProbe = parameters->GetProbeB();
        alarm.m_nRunIndex = parameters->GetRunA();
        alarm.m_nSecondRunIndex = parameters->GetRunB();
        alarm.SetTextCode(kMessageDifference);
        alarm.SetMeasuredValue(difference);
        alarm.SetAbove(difference < 0.0 ? 0 : 1);
        alarm.SetLimit(difference < 0.0 ? -limit : limit);
        alarm.SetFirstZone(zone);
        if (GetAnalysis() != nullptr)
            alarm.SetAnalysisName(GetAnalysis()->GetDescription());
        run->AddAlarm(alarm);
    }
}
