/*
 * Gives the default answers of a results object and the helpers that calculations share: finding
 * parameters, choosing probes, building windows, turning a window into sample indices and raising
 * alarms. The defaults describe an object without entries, and the value lookup goes through the
 * virtual GetResult, so a derived class that overrides GetResult gets working value reads as well.
 * Probe choice and window building both use the object's measurement type, which starts at 0 and
 * has to be set before either is called for another type. Building windows also records the first
 * one as the calculation zoom.
 */
#include "kalvix/analysis/analysis_results.h"

#include "kalvix/analysis/result.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"

CAnalysisResults::CAnalysisResults(CAnalysis* analysis) : m_pAnalysis(analysis) {}

// The owning analysis is held by plain pointer and is not deleted here.
CAnalysisResults::~CAnalysisResults() = default;

// Reports success without calculating, whereas the default CalculateZoom reports failure; a
// derived class overrides the one it supports.
int CAnalysisResults::CalculateZoomWithOptions(CVekfile*, const CZoom*, int, CAnalysisParameters*,
                                               CAnalysisDisplayOptions*)
{
    return 1;
}

int CAnalysisResults::IsApplicable(CVekfile*)
{
    return 1;
}

// The item and the extra argument are ignored, so a table with more than one entry per probe has
// to override this.
CResult* CAnalysisResults::GetProbeResult(int probe, unsigned, int)
{
    return GetResult(probe);
}

CResult* CAnalysisResults::GetResult(int)
{
    return nullptr;
}

double CAnalysisResults::GetResultValue(int probe, unsigned item, int)
{
    // A missing entry and an entry without the item give the same kNoResultValue, so a caller
    // cannot tell the two apart.
    const CResult* entry = GetResult(probe);
    if (entry == nullptr)
        return kNoResultValue;
    double value = 0.0;
    if (!entry->GetValue(item, value))
        return kNoResultValue;
    return value;
}

int CAnalysisResults::HasResults() const
{
    return 0;
}

int CAnalysisResults::CalculateZoom(CVekfile*, const CZoom*, int, unsigned, CAnalysisParameters*, int)
{
    return 0;
}

CAnalysisParameters* CAnalysisResults::FindParameters(const CVekfile* run, int type, int measurementType)
{
    return run != nullptr ? run->FindAnalysisParameters(type, measurementType) : nullptr;
}

int CAnalysisResults::SelectProbes(const CVekfile* run, int probe, std::vector<unsigned>& indices,
                                   bool matchByNumber) const
{
    indices.clear();
    if (run == nullptr)
        return 0;
    // A negative probe means the whole run. On a run without probes last becomes -1 and the loop
    // does not execute.
    const int first = probe < 0 ? 0 : probe;
    const int last = probe < 0 ? run->GetProbeCount(false, false, false, false) - 1 : probe;
    // Matching by number matters only when an overlay is visible; otherwise each probe's own
    // measurement type decides.
    const bool byNumber = matchByNumber && run->GetOverlayCount(false) > 0;
    for (int index = first; index <= last; ++index) {
        const CProbeResult* result = run->GetProbeResult(index);
        if (result == nullptr)
            continue;
        const bool taken = byNumber ? run->IsProbeNumberOfType(result->GetProbeNumber(), m_nMeasurementType, true)
                                    : result->GetMeasurementType() == m_nMeasurementType;
        if (taken)
            indices.push_back(static_cast<unsigned>(index));
    }
    return static_cast<int>(indices.size());
}

// With samples every 1000 ms from 5000 and origin 0, ten samples span 5000 to 14000. A zoom of
// 7000 to 11000 gives first = 2 and last = 6, both inclusive.
int CAnalysisResults::GetSampleRangeInZoom(const CMilliseconds& segmentStart, const CMilliseconds& interval,
                                           const CMilliseconds& origin, int sampleCount, const CZoom* zoom,
                                           long long& first, long long& last)
{
    if (zoom == nullptr)
        return 0;
    const long long step = interval.GetMilliseconds();
    const long long firstTime = segmentStart.GetMilliseconds() - origin.GetMilliseconds();
    // The last sample lies sampleCount - 1 steps after the first. The long long 1 makes the
    // product 64-bit, so a long recording does not overflow int.
    const long long lastTime = segmentStart.GetMilliseconds() + step * (sampleCount - 1LL) - origin.GetMilliseconds();
    const long long zoomStart = zoom->GetStartTime().GetMilliseconds();
    const long long zoomEnd = zoom->GetEndTime().GetMilliseconds();
    if (step == 0 || firstTime > zoomEnd || lastTime < zoomStart)
        return 0;
    long long low = firstTime;
    long long high = lastTime;
    // The empty zoom's bounds do not clip.
    if (zoomStart != 2147483647LL && zoomStart > low)
        low = zoomStart;
    if (zoomEnd != -2147483648LL && zoomEnd < high)
        high = zoomEnd;
    first = (low - firstTime) / step;
    last = (high - firstTime) / step;
    return 1;
}

const COven* RunOven(const CVekfile* run)
{
    if (run == nullptr || run->GetProcessFile() == nullptr)
        return nullptr;
    return run->GetProcessFile()->GetOven();
}

bool CAnalysisResults::KeepsAlarms(const CVekfile* run)
{
    return run != nullptr;
}

void CAnalysisResults::RaiseAlarm(CVekfile* run, const CAlarm& alarm)
{
    if (KeepsAlarms(run))
        run->AddAlarm(alarm);
}

int CAnalysisResults::GetZoneCount(const CVekfile* run, const CZoneCalculation* zones)
{
    const COven* oven = RunOven(run);
    if (oven == nullptr || zones == nullptr)
        return 0;
    switch (zones->GetCalculationType()) {
    case CZoneCalculation::typePerZone: {
        // An oven without inside zones still counts as one window, matching the single fallback
        // window of BuildCalculationWindows.
        const int count = oven->GetZoneCount(0, 1);
        return count > 0 ? count : 1;
    }
    case CZoneCalculation::typeRanges:
        return zones->GetRangeCount();
    default:
        return 1;
    }
}

int CAnalysisResults::BuildCalculationWindows(const CVekfile* run, const CZoneCalculation* zones, const CZoom* given,
                                              std::vector<CZoom>& windows, int moving)
{
    windows.clear();
    if (run == nullptr)
        return 0;
    const int type = GetMeasurementType();
    const COven* oven = RunOven(run);
    // No zone calculation is treated as the whole run, so the range branch below can use zones
    // without a null check.
    const int calculationType = zones != nullptr ? zones->GetCalculationType() : CZoneCalculation::typeWholeRun;
    const int insideZones = oven != nullptr ? oven->GetZoneCount(0, 1) : 0;

    if (calculationType == CZoneCalculation::typeRanges) {
        for (int r = 0; r < zones->GetRangeCount(); ++r) {
            int first = 0;
            int last = 0;
            zones->GetRange(first, last, r);
            const int firstIndex = oven != nullptr ? oven->GetHeatedZoneIndex(first) : 0;
            if (firstIndex < 0 || firstIndex > insideZones)
                continue;
            CZoom window;
            // A range whose first zone has no window is skipped without a placeholder, so windows
            // can hold fewer entries than GetZoneCount reports.
            if (!run->GetZoneWindow(firstIndex, window, type))
                continue;
            // A range of zones 2 to 4 runs from the start of zone 2 to the end of zone 4. If the
            // last zone yields no window, the range keeps the first zone's end.
            if (last > first) {
                const int lastIndex = oven != nullptr ? oven->GetHeatedZoneIndex(last) : 0;
                CZoom lastWindow;
                if (lastIndex >= 0 && lastIndex <= insideZones && run->GetZoneWindow(lastIndex, lastWindow, type))
                    window.SetEndTime(lastWindow.GetEndTime());
            }
            windows.push_back(window);
        }
    } else if (calculationType == CZoneCalculation::typePerZone && insideZones > 0) {
        if (!run->GetZoneWindows(windows, type)) {
            windows.clear();
            return 0;
        }
    }

    // Reached also when no zone range yielded a window, or for a per-zone calculation on an oven
    // without inside zones; both then use one ordinary window. A per-zone calculation with zones
    // does not fall back.
    if (windows.empty() && !(calculationType == CZoneCalculation::typePerZone && insideZones > 0)) {
        // A live run whose window follows the data: the displayed window, or
        // for a window of new data the trailing stretch as long as the
        // displayed one.
        if (calculationType == CZoneCalculation::typeWholeRun && moving && run->IsRealTimeRun()) {
            const CZoom& shown = run->GetUserZoom();
            if (given == nullptr) {
                windows.push_back(shown);
            } else {
                const CZoom& full = run->GetFullZoom();
                CZoom window(full);
                // With data from 0 to 600 s and a displayed window of 500 to 560 s, the trailing
                // window is 540 to 600 s. The start is then raised if it lies before the data or
                // before the displayed start: a display of 570 to 630 s gives 570 to 600 s.
                CMilliseconds start = full.GetEndTime() - shown.GetDuration();
                if (start < full.GetStartTime())
                    start = full.GetStartTime();
                if (start < shown.GetStartTime())
                    start = shown.GetStartTime();
                window.SetStartTime(start);
                windows.push_back(window);
            }
        } else if (given != nullptr) {
            windows.push_back(*given);
        } else if (const CZoom* stored = run->GetStoredWindow(run->GetZoomMode())) {
            windows.push_back(*stored);
        } else {
            return 0;
        }
    }
    if (windows.empty())
        return 0;
    // The run's windows already count in the probes' own sample time (the
    // full zoom starts at the earliest first sample), so they are only put on
    // the sample grid: moving them by the first sample again would leave
    // that sample out of every result.
    for (CZoom& window : windows)
        run->RoundZoomToSampleGrid(&window, type);
    // Taken after the rounding, so the stored zoom matches the window the calculation uses; on a 0
    // return the earlier zoom stays in place.
    SetCalculationZoom(windows.front());
    return 1;
}
