// Counts and checks over a run's probes and records, its extents and full
// zoom, and moving its oven start.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"

#include <cstdlib>
#include <vector>

namespace {
// Goes by the probe type alone. GetLastOrdinaryProbeIndex tests the same two codes but pairs each
// with a measurement type, so the two checks don't always agree.
bool IsSpecialProbeType(int probeType)
{
    return probeType == 7 || probeType == 17;
}
} // namespace

// The base run's own probes count only while m_bShowBaseRun is set. multiLoggerOnly is not applied
// to them; it is only handed on to the overlay count.
int CVekfile::CountProbesOfType(int measurementType, bool withOverlays, bool enabledOnly, bool excludeSpecial,
                                bool multiLoggerOnly) const
{
    int n = 0;
    if (m_bShowBaseRun) {
        for (const CProbeResult* probe : m_aProbeResults) {
            if (!probe || probe->GetMeasurementType() != measurementType)
                continue;
            if (excludeSpecial && IsSpecialProbeType(probe->GetProbeType()))
                continue;
            if (enabledOnly && !probe->IsEnabled())
                continue;
            ++n;
        }
    }
    if (withOverlays)
        n += CountProbesOfTypeInOverlays(measurementType, enabledOnly, excludeSpecial, multiLoggerOnly);
    return n;
}

// Each visible overlay is counted through its own CountProbesOfType with withOverlays false, so
// overlays of an overlay are not added. That call also tests the overlay's own m_bShowBaseRun, and
// an overlay with it cleared adds nothing.
int CVekfile::CountProbesOfTypeInOverlays(int measurementType, bool enabledOnly, bool excludeSpecial,
                                          bool multiLoggerOnly) const
{
    int n = 0;
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        const CVekfile* overlay = GetOverlay(i);
        if (!overlay || !IsOverlayVisible(i))
            continue;
        if (multiLoggerOnly && !overlay->m_bMultiLogger)
            continue;
        n += overlay->CountProbesOfType(measurementType, false, enabledOnly, excludeSpecial, false);
    }
    return n;
}

// An index out of range and an empty slot both give 0, the same answer as a probe without samples.
int CVekfile::GetProbeSampleCount(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_aProbeResults.size()))
        return 0;
    const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(index)];
    return probe ? probe->GetSampleCount() : 0;
}

int CVekfile::GetLargestSampleCount() const
{
    int largest = 0;
    for (const CProbeResult* probe : m_aProbeResults)
        if (probe && probe->GetSampleCount() > largest)
            largest = probe->GetSampleCount();
    return largest;
}

// The base run adds its alarms whenever it is shown, but an overlay must be visible and have
// m_bMultiLogger set. With 3 base alarms, a multi-logger overlay with 2 and another overlay with
// 5, the result is 3 + 2 = 5.
int CVekfile::GetAlarmCount(bool withOverlays) const
{
    int n = m_bShowBaseRun ? static_cast<int>(m_aAlarms.size()) : 0;
    if (withOverlays) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            if (overlay && IsOverlayVisible(i) && overlay->m_bMultiLogger)
                n += overlay->GetAlarmCount(false);
        }
    }
    return n;
}

// Follows the same rules as GetAlarmCount, on m_aAlerts; keep the two in step if the choice of
// runs changes.
int CVekfile::GetAlertCount(bool withOverlays) const
{
    int n = m_bShowBaseRun ? static_cast<int>(m_aAlerts.size()) : 0;
    if (withOverlays) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            if (overlay && IsOverlayVisible(i) && overlay->m_bMultiLogger)
                n += overlay->GetAlertCount(false);
        }
    }
    return n;
}

// ---------------------------------------------------------------------------
// Extents and the full zoom

int CVekfile::GetAlignmentMode() const
{
    // An overlay's own parameters take precedence. An overlay without them falls through to its
    // product, and 0 is the mode when neither is there.
    if (m_bIsOverlay && m_pOverlayParameters)
        return m_pOverlayParameters->GetProbeAlignmentMode();
    if (m_pProcessFile && m_pProcessFile->GetProduct())
        return m_pProcessFile->GetProduct()->GetProbeAlignmentMode();
    return 0;
}

bool CVekfile::CalculateExtents(CZoom& zoom, int measurementType, bool withRecipe, bool withOverlays) const
{
    return CalculateExtentsOf(zoom, measurementType, withRecipe, withOverlays, true);
}

// With withValues false no readings are scanned for a value range, which spares the costly part
// when only the start and end matter.
bool CVekfile::CalculateTimeExtents(CZoom& zoom, int measurementType) const
{
    return CalculateExtentsOf(zoom, measurementType, false, false, false);
}

// Collects value ranges first, then merges times and values of this run, then those of the visible
// overlays, then the recipe's set temperatures. Only a run that is not an overlay gets the final
// tidying of low and high.
bool CVekfile::CalculateExtentsOf(CZoom& zoom, int measurementType, bool withRecipe, bool withOverlays,
                                  bool withValues) const
{
    // The merge starts from the empty markers, so the first real range found replaces them. A run
    // with nothing to show keeps them to the end.
    long long start = CZoom::kEmptyStart;
    long long end = CZoom::kEmptyEnd;
    double low = CZoom::kEmptyLow;
    double high = CZoom::kEmptyHigh;
    const int align = GetAlignmentMode();

    // Each probe's value range is a pass over its readings: the probes take
    // them side by side, each filling only its own caches.
    struct SRange {
        bool found = false;
        double highest = 0.0;
        double lowest = 0.0;
    };
    // Sized once before the workers start and never resized, so worker k can write slot k without
    // a lock. Without values it stays empty and ForEach has no items to run.
    std::vector<SRange> ranges(withValues ? m_aProbeResults.size() : 0);
    CWorkerPool::Shared().ForEach(ranges.size(), [&](std::size_t k) {
        const CProbeResult* probe = m_aProbeResults[k];
        // A probe that is skipped here leaves found false in its slot. The merge below relies on
        // that to leave its values out.
        if (!probe || (m_bExtentsEnabledOnly && !probe->IsEnabled()) || probe->GetMeasurementType() != measurementType)
            return;
        SRange& range = ranges[k];
        range.found = probe->GetRunsValueRange(range.highest, range.lowest) != 0;
    });

    // The merge runs on one thread because start, end, low and high are shared by all probes. It
    // must not begin until the ranges are filled.
    for (std::size_t k = 0; k < m_aProbeResults.size(); ++k) {
        const CProbeResult* probe = m_aProbeResults[k];
        // Measurement type is not tested here, so a probe of another type still stretches the time
        // span while adding nothing to low and high.
        if (!probe || (m_bExtentsEnabledOnly && !probe->IsEnabled()))
            continue;
        CMilliseconds first, last;
        if (probe->GetTimeRange(first, last, 1, align)) {
            if (first.GetMilliseconds() < start)
                start = first.GetMilliseconds();
            if (last.GetMilliseconds() > end)
                end = last.GetMilliseconds();
        }
        // withValues has to be tested first: without values the ranges vector is empty and
        // ranges[k] would read past its end.
        if (withValues && ranges[k].found) {
            if (ranges[k].lowest < low)
                low = ranges[k].lowest;
            if (ranges[k].highest > high)
                high = ranges[k].highest;
        }
    }

    if (withOverlays) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            CVekfile* overlay = GetOverlay(i);
            if (!overlay || !IsOverlayVisible(i))
                continue;
            // The overlay must filter its probes as this run does, or the merged extents would mix
            // both rules. The setting stays on the overlay after the call.
            overlay->m_bExtentsEnabledOnly = m_bExtentsEnabledOnly;
            CZoom other;
            // The recipe is left out for overlays, since the caller widens to its own recipe once,
            // after all runs are merged.
            overlay->CalculateExtents(other, measurementType, false, true);
            if (other.GetStartTime().GetMilliseconds() < start)
                start = other.GetStartTime().GetMilliseconds();
            if (other.GetEndTime().GetMilliseconds() > end)
                end = other.GetEndTime().GetMilliseconds();
            if (other.GetLowValue() < low)
                low = other.GetLowValue();
            if (other.GetHighValue() > high)
                high = other.GetHighValue();
        }
    }

    if (withRecipe)
        WidenToRecipeSetTemperatures(low, high);

    zoom.Set(CMilliseconds(start), CMilliseconds(end), low, high);
    // An overlay returns its raw extents. If an empty overlay reported 0.0 here, a base range of
    // 150 to 240 would be pulled down to start at 0 when merged.
    if (!m_bIsOverlay) {
        if (IsInvalidValue(zoom.GetLowValue()))
            zoom.SetLowValue(0.0);
        if (IsInvalidValue(zoom.GetHighValue()))
            zoom.SetHighValue(0.0);
        // Comes after invalid values were replaced by 0.0, so the tolerance curves extend a usable
        // range, and before the flatness check, which must see the final values.
        ExtendZoomForToleranceCurves(zoom);
        // A flat range would have no height to scale by. A constant 25.0 becomes 24.0 to 26.0, and
        // a run whose low and high both fell back to 0.0 becomes -1.0 to 1.0.
        if (std::abs(zoom.GetHighValue() - zoom.GetLowValue()) < 1e-9) {
            zoom.SetLowValue(zoom.GetLowValue() - 1.0);
            zoom.SetHighValue(zoom.GetHighValue() + 1.0);
        }
    }
    return true;
}

// The full zoom is worked out before it is handed on, so this run and its visible overlays end up
// with the same one. Hidden overlays keep the zoom they had.
void CVekfile::UpdateFullZoom(int /*ignored*/, int measurementType, bool withOverlays, bool passToOverlays)
{
    CalculateExtents(m_zoomFull, measurementType, false, withOverlays);
    // Records that overlays were asked for and exist, not that one of them was visible and widened
    // the zoom.
    m_bFullZoomWithOverlays = (!m_aOverlays.empty() && withOverlays) ? 1 : 0;
    if (passToOverlays) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            CVekfile* overlay = GetOverlay(i);
            if (overlay && IsOverlayVisible(i)) {
                overlay->SetFullZoom(m_zoomFull);
                overlay->m_bFullZoomWithOverlays = 1;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Oven start

void CVekfile::SetStartTimes(const CMilliseconds& time)
{
    // Only the first start time is replaced; any later entries keep their values.
    if (m_aStartTimes.empty())
        m_aStartTimes.push_back(time);
    else
        m_aStartTimes.front() = time;
    for (std::size_t i = 0; i < m_aProbeResults.size(); ++i) {
        if (m_aProbeResults[i])
            m_aProbeResults[i]->SetStartTime(time);
        // An overlay can hold a second copy of a probe in its overlay parameters. Both must get
        // the new start, or the copy would stay at the old time.
        CProbeResult* copy = m_bIsOverlay ? OverlayParameterProbe(static_cast<int>(i)) : nullptr;
        if (copy)
            copy->SetStartTime(time);
    }
}


// ---------------------------------------------------------------------------
// Probe counts and look-ups

int CVekfile::CountEnabledProbes() const
{
    int n = 0;
    for (const CProbeResult* probe : m_aProbeResults)
        if (probe && probe->IsEnabled())
            ++n;
    return n;
}

// This run's enabled probes count even when m_bShowBaseRun is off; shownOnly filters the overlays
// alone.
int CVekfile::CountEnabledProbesAllRuns(bool shownOnly) const
{
    int n = CountEnabledProbes();
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        const CVekfile* overlay = GetOverlay(i);
        if (overlay && (!shownOnly || IsOverlayVisible(i)))
            n += overlay->CountEnabledProbes();
    }
    return n;
}

// Gives -1 for a bad index or an empty slot, unlike GetProbeSampleCount, so callers can tell a
// missing probe from one with no intervals.
int CVekfile::GetProbeSegmentCount(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_aProbeResults.size()))
        return -1;
    const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(index)];
    return probe ? probe->GetSampleIntervalCount() : -1;
}

// Counts distinct types from 0 to 7 and passes over probes numbered 0. Probes of types 0, 0, 3 and
// 9 give 2: the second 0 is already seen and 9 is out of range.
int CVekfile::CountMeasurementTypes() const
{
    bool seen[8] = {};
    int n = 0;
    for (const CProbeResult* probe : m_aProbeResults) {
        if (!probe || probe->GetProbeNumber() == 0)
            continue;
        const int type = probe->GetMeasurementType();
        if (type >= 0 && type <= 7 && !seen[type]) {
            seen[type] = true;
            ++n;
        }
    }
    return n;
}

int CVekfile::GetMeasurementTypes(std::vector<int>& types, int n) const
{
    // Slots are filled with 8, one past the highest type accepted, so unused slots can't be
    // mistaken for a type. A negative n is treated as an empty list.
    types.assign(static_cast<std::size_t>(n > 0 ? n : 0), 8);
    // When the room is too small for all the types, nothing is listed: the result is 0 and each
    // slot still holds 8.
    if (n < CountMeasurementTypes())
        return 0;
    int filled = 0;
    for (const CProbeResult* probe : m_aProbeResults) {
        if (!probe || probe->GetProbeNumber() == 0)
            continue;
        const int type = probe->GetMeasurementType();
        if (type < 0 || type > n || type > 7)
            continue;
        bool known = false;
        for (int k = 0; k < filled && !known; ++k)
            known = types[static_cast<std::size_t>(k)] == type;
        if (!known && filled < n)
            types[static_cast<std::size_t>(filled++)] = type;
    }
    return filled;
}

// Counts the matching probes up to and including probeIndex and takes one off to get a zero-based
// position. With types 0, 3, 0, index 2 and type 0 give 2 - 1 = 1. If nothing matches, the result
// is -1.
int CVekfile::GetIndexWithinType(int probeIndex, int measurementType, bool enabledOnly) const
{
    // Index 0 is answered before its type or enabled state is looked at.
    if (probeIndex == 0)
        return 0;
    int n = 0;
    for (int i = 0; i <= probeIndex && i < static_cast<int>(m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        if (probe && probe->GetMeasurementType() == measurementType && (!enabledOnly || probe->IsEnabled()))
            ++n;
    }
    return n - 1;
}

// Here n counts from 0, whereas the lookups by probe type below count from 1.
int CVekfile::GetIndexOfNthProbeOfType(int n, int measurementType, bool enabledOnly) const
{
    int seen = 0;
    for (int i = 0; i < static_cast<int>(m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        if (!probe || probe->GetMeasurementType() != measurementType || (enabledOnly && !probe->IsEnabled()))
            continue;
        if (seen == n)
            return i;
        ++seen;
    }
    // When there are too few matches the last index of the list is returned, whatever that probe's
    // type, so a result is no proof of a match. An empty list gives -1.
    return static_cast<int>(m_aProbeResults.size()) - 1;
}

// Stops at the first derived probe rather than skipping it, so ordinary probes behind it don't
// count. For ordinary, ordinary, derived, ordinary the result is 1; if the first probe is derived
// it is -1.
int CVekfile::GetLastOrdinaryProbeIndex(bool excludeSpecial) const
{
    int last = -1;
    for (int i = 0; i < static_cast<int>(m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        if (!probe)
            continue;
        if (probe->IsDerived())
            break;
        if (excludeSpecial) {
            const int m = probe->GetMeasurementType();
            const int p = probe->GetProbeType();
            // A special probe ends the search only when both codes fit; probe type 7 with a
            // measurement type other than 0 still counts as ordinary.
            if ((m == 0 && p == 7) || (m == 5 && p == 17))
                break;
        }
        last = i;
    }
    return last;
}

int CVekfile::FindNthProbeOfProbeType(int n, int probeType, bool mainList) const
{
    const std::vector<CProbeResult*>& list = mainList ? m_aProbeResults : m_aExtraProbeResults;
    int seen = 0;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const CProbeResult* probe = list[static_cast<std::size_t>(i)];
        // The increment stands last in the chain so that only full matches are counted. It yields
        // 1 for the first match, so an n of 0 or less finds nothing and gives -1.
        if (probe && !probe->IsDerived() && probe->GetProbeType() == probeType && ++seen == n)
            return i;
    }
    return -1;
}

CProbeResult* CVekfile::GetNthProbeOfProbeType(int n, int probeType, bool mainList) const
{
    const int index = FindNthProbeOfProbeType(n, probeType, mainList);
    if (index < 0)
        return nullptr;
    // The index is only valid in the list it was searched in, so mainList has to pick the same
    // list here as in FindNthProbeOfProbeType.
    return (mainList ? m_aProbeResults : m_aExtraProbeResults)[static_cast<std::size_t>(index)];
}

// Counts from 1 over probes that are not derived and hold at least one sample; the others don't
// use up a number.
CProbeResult* CVekfile::GetNthRecordedProbe(int n) const
{
    if (n <= 0)
        return nullptr;
    int seen = 0;
    for (CProbeResult* probe : m_aProbeResults)
        if (probe && !probe->IsDerived() && probe->GetSampleCount() > 0 && ++seen == n)
            return probe;
    return nullptr;
}

// If several extra probes share the number, the first in the list wins.
CProbeResult* CVekfile::FindExtraProbeByNumber(int probeNumber) const
{
    for (CProbeResult* probe : m_aExtraProbeResults)
        if (probe && probe->GetProbeNumber() == probeNumber)
            return probe;
    return nullptr;
}

CProbeResult* CVekfile::GetReferenceProbe() const
{
    // Number 0 stands for no reference probe, so no search is made.
    if (m_nReferenceProbe == 0)
        return nullptr;
    const int index = FindProbeIndex(m_nReferenceProbe);
    return index >= 0 ? m_aProbeResults[static_cast<std::size_t>(index)] : nullptr;
}

// Needs a humidity probe at index and takes the temperature from the probe directly before it in
// the list, so the order of the two matters. On false, neither output has been written.
bool CVekfile::GetHumidityReference(int index, const CMilliseconds& time, double& temperature,
                                    double& reference) const
{
    constexpr int kHumidityMeasurement = 3;
    // Index 0 is refused as well, because there would be no probe before it to read.
    const CProbeResult* humidity = index > 0 ? GetProbeResult(index) : nullptr;
    if (humidity == nullptr || humidity->GetMeasurementType() != kHumidityMeasurement)
        return false;
    const CProbeResult* bulb = GetProbeResult(index - 1);
    int sample = 0;
    double value = 0.0;
    if (bulb == nullptr || !bulb->GetValueAtTime(time, value, sample) || IsUnsetSample(value))
        return false;
    // Saved now because value is used again for the reference probe's reading.
    temperature = value;
    // The reference is optional: without a usable reading the call still returns true, and
    // kLargestDouble tells the caller there is none.
    reference = kLargestDouble;
    const CProbeResult* probe = GetReferenceProbe();
    if (probe != nullptr && probe->GetValueAtTime(time, value, sample) && !IsUnsetSample(value))
        reference = value;
    return true;
}

// Returns at the first probe with data, so overlays are looked at only when this run has none.
// This run is searched even if it is hidden, since visibleOnly concerns overlays.
bool CVekfile::HasProbeData(bool withOverlays, bool visibleOnly, bool strict) const
{
    for (const CProbeResult* probe : m_aProbeResults)
        if (probe && probe->GetProbeNumber() != 0 && probe->HasData(strict ? 1 : 0))
            return true;
    if (!withOverlays)
        return false;
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        const CVekfile* overlay = GetOverlay(i);
        if (overlay && (!visibleOnly || IsOverlayVisible(i)) && overlay->HasProbeData(false, false, strict))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Corrections and audit entries

CMeasurementCorrection* CVekfile::GetCorrection(int kind) const
{
    if (kind == 0)
        return m_pProbeCalibrationOffsets;
    if (kind == 1)
        return m_pLoggerMeasurementOffsets;
    return nullptr;
}

// Overlays are checked whether or not they are visible; CountRunsWithCorrection can limit itself
// to shown runs.
bool CVekfile::HasCorrection(const CVekfile* run, int kind, bool withOverlays)
{
    if (!run)
        return false;
    if (run->GetCorrection(kind))
        return true;
    if (withOverlays)
        for (const CVekfile* overlay : run->m_aOverlays)
            if (overlay && overlay->GetCorrection(kind))
                return true;
    return false;
}

int CVekfile::CountRunsWithCorrection(int kind, bool allRuns, bool shownOnly, bool multiLoggerOnly) const
{
    // Counting starts at the run SetBase returns, so the base and overlay tests below are all made
    // on that run and not on this one.
    const CVekfile* base = SetBase();
    int n = 0;
    if ((!shownOnly || base->m_bShowBaseRun) && (!multiLoggerOnly || base->m_bMultiLogger) && base->GetCorrection(kind))
        ++n;
    if (allRuns) {
        for (int i = 0; i < static_cast<int>(base->m_aOverlays.size()); ++i) {
            const CVekfile* overlay = base->GetOverlay(i);
            if (!overlay || (shownOnly && !base->IsOverlayVisible(i)) || (multiLoggerOnly && !overlay->m_bMultiLogger))
                continue;
            if (overlay->GetCorrection(kind))
                ++n;
        }
    }
    return n;
}

// Starts at this run, not at SetBase as CountRunsWithCorrection does. It adds up entries rather
// than runs: trails of 4 and 3 entries give 7.
int CVekfile::CountAuditTrailEntries(bool allRuns, bool shownOnly, bool multiLoggerOnly) const
{
    int n = 0;
    if ((!shownOnly || m_bShowBaseRun) && (!multiLoggerOnly || m_bMultiLogger) && m_pAuditTrail)
        n += m_pAuditTrail->GetCount();
    if (allRuns) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            if (!overlay || (shownOnly && !IsOverlayVisible(i)) || (multiLoggerOnly && !overlay->m_bMultiLogger))
                continue;
            if (overlay->m_pAuditTrail)
                n += overlay->m_pAuditTrail->GetCount();
        }
    }
    return n;
}

// ---------------------------------------------------------------------------
// Checks of the probe list

int CVekfile::CountProbesWithSamples(bool enabledOnly) const
{
    int n = 0;
    for (const CProbeResult* probe : m_aProbeResults)
        if (probe && probe->GetProbeNumber() != 0 && probe->GetUsableSampleCount() > 0 &&
            (!enabledOnly || probe->IsEnabled()))
            ++n;
    return n;
}

// A run counts once however many probes of the type it has, and disabled probes count too.
int CVekfile::CountRunsWithProbesOfType(int measurementType, bool shownOnly) const
{
    auto hasType = [measurementType](const CVekfile* run) {
        for (const CProbeResult* probe : run->m_aProbeResults)
            if (probe && probe->GetMeasurementType() == measurementType)
                return true;
        return false;
    };
    int n = 0;
    // The shown flag is read from the run SetBase returns, while the probes searched are this
    // run's own.
    if ((!shownOnly || SetBase()->m_bShowBaseRun) && hasType(this))
        ++n;
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        const CVekfile* overlay = GetOverlay(i);
        if (overlay && (!shownOnly || IsOverlayVisible(i)) && hasType(overlay))
            ++n;
    }
    return n;
}

// Works only if the very last probe has measurement type 3. With five probes the indexes are 4 and
// 3; with one probe they are 0 and -1, and the call still returns true.
bool CVekfile::GetTrailingProbePair(int& lastIndex, int& previousIndex, int& referenceIndex) const
{
    // Set before the first return, so on false all three hold -1.
    lastIndex = previousIndex = referenceIndex = -1;
    if (m_aProbeResults.empty() || !m_aProbeResults.back() || m_aProbeResults.back()->GetMeasurementType() != 3)
        return false;
    lastIndex = static_cast<int>(m_aProbeResults.size()) - 1;
    previousIndex = lastIndex > 0 ? lastIndex - 1 : -1;
    referenceIndex = m_nReferenceProbe != 0 ? FindProbeIndex(m_nReferenceProbe) : -1;
    return true;
}

// A null selection means every probe. Each chosen probe is compared with the first chosen one, not
// with its neighbour.
bool CVekfile::AreSelectedProbesCompatible(const std::vector<int>* selection, bool timeGiven) const
{
    const CProbeResult* first = nullptr;
    int selected = 0;
    for (int i = 0; i < static_cast<int>(m_aProbeResults.size()); ++i) {
        // The selection may be shorter than the probe list; probes past its end count as not
        // selected.
        if (selection && (i >= static_cast<int>(selection->size()) || !(*selection)[static_cast<std::size_t>(i)]))
            continue;
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        if (!probe)
            continue;
        ++selected;
        if (!first)
            first = probe;
        else if (!first->HasSameIntervals(probe))
            return false;
    }
    if (timeGiven && m_nRunType == 2 && m_pProcessFile && m_pProcessFile->GetOven() &&
        m_pProcessFile->GetOven()->GetOvenTypeCode() == 3)
        return false;
    // An explicit selection needs at least two existing probes to be comparable. Without a
    // selection even an empty list passes.
    return !selection || selected >= 2;
}

// Tells whether no enabled probe carries a different number. A null probe is treated as number 0.
bool CVekfile::IsOnlyProbeNumberEnabled(const CProbeResult* probe) const
{
    const int number = probe ? probe->GetProbeNumber() : 0;
    const int count = GetProbeCount(false, true);
    bool otherEnabled = false, otherNumber = false, sameNumberDisabled = false;
    int sameNumberCount = 0;
    for (int g = 0; g < count; ++g) {
        const CProbeResult* other = GetProbeResultGlobal(g, true);
        if (!other)
            continue;
        // This comes before probe itself is skipped, so its own disabled state counts towards
        // sameNumberDisabled too.
        if (other->GetProbeNumber() == number) {
            ++sameNumberCount;
            if (!other->IsEnabled())
                sameNumberDisabled = true;
        }
        if (other == probe || !other->IsEnabled())
            continue;
        otherEnabled = true;
        if (other->GetProbeNumber() != number)
            otherNumber = true;
    }
    // With two or more probes of the number, all must be enabled: if one of two is off the answer
    // is false, even when nothing else is enabled. A single disabled probe is not refused here.
    if (sameNumberCount >= 2 && sameNumberDisabled)
        return false;
    return !otherEnabled || !otherNumber;
}

// Gives null if the process file or its recipe is missing, so callers need only one check.
CAnalysisParameters* CVekfile::FindAnalysisParameters(int type, int measurementType) const
{
    const CProcessFile* processFile = GetProcessFile();
    if (processFile == nullptr)
        return nullptr;
    const CRecipe* recipe = processFile->GetRecipe();
    if (recipe == nullptr)
        return nullptr;
    return recipe->FindAnalysisParameters(type, measurementType);
}

bool CVekfile::HasOverlayLineSpeedChange() const
{
    const CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    // Only a run that is not itself an overlay, in overlay mode 1 and with a recipe, can report a
    // change; the recipe's line speed is what overlays are measured against.
    if (m_bIsOverlay || m_nOverlayMode != 1 || !recipe)
        return false;
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        const CVekfile* overlay = GetOverlay(i);
        // Hidden overlays and those without parameters are passed over, and one differing speed is
        // enough to return true.
        if (overlay && IsOverlayVisible(i) && overlay->m_pOverlayParameters &&
            !(overlay->m_pOverlayParameters->GetLineSpeed() == recipe->GetLineSpeed()))
            return true;
    }
    return false;
}
