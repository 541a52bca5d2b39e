// Attributes of a run with a rule of their own: memo colours for printing
// in black and white, overlays placed in a given slot, source file names,
// owned records handed over, and run-time edits that keep the probe times,
// alarm indices and recipe in step.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/logger/calibration_details.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/documents/creation_hooks.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"

#include <algorithm>

namespace {

// The memos of the run, then the recipe's, in the order the colour lists
// keep them.
std::vector<CMemo*> MemosForPrinting(CVekfile& run)
{
    std::vector<CMemo*> memos;
    // The list holds addresses of the elements in m_aMemos, so it is good only while that
    // container is unchanged. Both callers build it anew and use it at once.
    for (CMemo& memo : run.m_aMemos)
        memos.push_back(&memo);
    CProcessFile* file = run.GetProcessFile();
    CRecipe* recipe = file ? file->GetRecipe() : nullptr;
    // Without a process file or recipe the loop ends at its first test and the run's own memos are
    // returned alone.
    for (int i = 0; recipe && i < recipe->GetMemoCount(); ++i)
        memos.push_back(recipe->GetMemo(i));
    return memos;
}

} // namespace

// Saves both colours of each memo by its position in the list, then overwrites them.
// RestoreMemoColours finds them again by position only, so memos must not be added, removed or
// reordered between the two calls. A second call before restoring would save the printing colours
// over the real ones.
void CVekfile::PrepareMemoColoursForPrinting()
{
    const std::vector<CMemo*> memos = MemosForPrinting(*this);
    // A null memo still takes up a position, with 0 saved for it, so the entries after it stay
    // matched to their memos.
    m_adwSavedMemoColours.assign(memos.size(), 0);
    m_adwSavedMemoSymbols.assign(memos.size(), 0);
    for (std::size_t i = 0; i < memos.size(); ++i) {
        CMemo* memo = memos[i];
        if (!memo)
            continue;
        m_adwSavedMemoColours[i] = memo->GetColour();
        // Despite its name, the symbol list holds the memo's second colour.
        m_adwSavedMemoSymbols[i] = memo->GetSecondColour();
        memo->SetColour(memo->GetMemoType() == 1 ? 0u : 0xFFFFFFu);
        memo->SetSecondColour(0);
    }
}

// Puts the saved colours back without clearing the lists. The size checks leave memos beyond the
// saved count as they are, so a call with nothing saved changes nothing.
void CVekfile::RestoreMemoColours()
{
    const std::vector<CMemo*> memos = MemosForPrinting(*this);
    for (std::size_t i = 0; i < memos.size(); ++i) {
        if (!memos[i])
            continue;
        if (i < m_adwSavedMemoColours.size())
            memos[i]->SetColour(m_adwSavedMemoColours[i]);
        if (i < m_adwSavedMemoSymbols.size())
            memos[i]->SetSecondColour(m_adwSavedMemoSymbols[i]);
    }
}

// Returns the slot, or -1 for a null curve or a slot outside 0 to kMaxOverlays - 1. In that case
// nothing has been changed and the curve has not been adopted.
int CVekfile::AddOverlayAt(int slot, CVekfile* curve, bool recalculate)
{
    if (!curve || slot < 0 || slot > kMaxOverlays - 1)
        return -1;
    // With one overlay present and slot 3 asked for, both lists grow to four entries, and slots 1
    // and 2 stay null and hidden. This is why loops over the overlays test for null. Growing has
    // to come before the reference below is taken, as a resize can move the elements.
    if (static_cast<int>(m_aOverlays.size()) <= slot) {
        m_aOverlays.resize(static_cast<std::size_t>(slot) + 1, nullptr);
        m_abOverlayVisible.resize(static_cast<std::size_t>(slot) + 1, 0);
    }
    CVekfile*& place = m_aOverlays[static_cast<std::size_t>(slot)];
    // Placing the curve that already sits in the slot must not delete it, since it is used again
    // below.
    if (place != curve)
        delete place;
    // The slot is emptied before AdoptOverlay runs, so that the list holds no pointer to the
    // deleted overlay meanwhile.
    place = nullptr;
    AdoptOverlay(curve, recalculate);
    m_aOverlays[static_cast<std::size_t>(slot)] = curve;
    m_abOverlayVisible[static_cast<std::size_t>(slot)] = 1;
    curve->SetBaseRun(this);
    SyncOverlays();
    return slot;
}

void CVekfile::SetSourceFileNames(const std::vector<const CVekfile*>* runs)
{
    // A null or empty list keeps the present names, while a list holding nothing but null runs
    // clears them.
    if (!runs || runs->empty())
        return;
    m_astrSourceFiles.RemoveAll();
    for (const CVekfile* run : *runs)
        if (run)
            m_astrSourceFiles.Add(run->GetFilename());
}

void CVekfile::SetAuditTrail(CAuditTrail* trail)
{
    ReplaceOwnedRecord(m_pAuditTrail, trail);
}

void CVekfile::SetFurnaceSurveyDetails(CFurnaceSurveyVekfileDetails* details)
{
    ReplaceOwnedRecord(m_pFurnaceSurveyDetails, details);
}

void CVekfile::SetCalibrationDetails(CCalibrationDetails* details)
{
    ReplaceOwnedRecord(m_pCalibrationDetails, details);
}

// The leading :: selects the free function; without it the method would call itself. The creator
// is not stored in this run, and the same holds for the product and recipe creators below.
void CVekfile::SetOvenCreator(COvenCreator* creator)
{
    ::SetOvenCreator(creator);
}

void CVekfile::SetProductCreator(CProductCreator* creator)
{
    ::SetProductCreator(creator);
}

void CVekfile::SetRecipeCreator(CRecipeCreator* creator)
{
    ::SetRecipeCreator(creator);
}

void CVekfile::SetOwnToleranceCurve(CVekfile* curve)
{
    ReplaceOwnedRecord(m_pToleranceCurve, curve);
}

// Replaces an entry that already exists; the list never grows here. The former pointer is
// overwritten without being deleted, and null is accepted as the new value.
bool CVekfile::SetProbeResultAt(int index, CProbeResult* probe)
{
    if (index < 0 || index >= static_cast<int>(m_aProbeResults.size()))
        return false;
    m_aProbeResults[static_cast<std::size_t>(index)] = probe;
    return true;
}

void CVekfile::RestoreProductProbeMap()
{
    if (CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr)
        product->RestoreProbeMapBackup();
}

// ---------------------------------------------------------------------------
// Alignment offsets, empty probes, temperature offsets

void CVekfile::SetProbeAlignmentOffsets(const CMilliseconds& time, bool add)
{
    // With an offset of 500 ms and a time of 200 ms, adding gives 700 ms and setting gives 200 ms.
    auto apply = [&](CProbeResult* probe) {
        if (probe)
            probe->SetAlignmentOffset(add ? probe->GetAlignmentOffset() + time : time);
    };
    for (CProbeResult* probe : m_aProbeResults)
        apply(probe);
    if (m_pOverlayParameters) {
        m_pOverlayParameters->SetProbeAlignmentMode(1);
        // The overlay parameters are asked for as many probes as the run has, and an index for
        // which they return null is skipped.
        for (int i = 0; i < static_cast<int>(m_aProbeResults.size()); ++i)
            apply(m_pOverlayParameters->GetProbeResult(i));
    }
    if (CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr) {
        product->SetProbeAlignmentMode(1);
        product->SetProbeAlignmentParameter(0);
    }
}

// Removes probes without samples, without segments or with nothing but zero intervals, and moves
// the indices that refer to later probes. Returns the number removed. An overlay returns 0 at
// once; its probes are handled through the run that holds it when that is a set of loggers.
int CVekfile::RemoveEmptyProbes()
{
    if (m_bIsOverlay)
        return 0;
    // The run and, for a set of loggers, its overlays, their probes counted
    // one run after the other.
    std::vector<CVekfile*> runs{this};
    if (m_bMultiLogger)
        for (CVekfile* overlay : m_aOverlays)
            if (overlay)
                runs.push_back(overlay);
    // Taken before anything is removed, so that the removed indices refer to the original
    // numbering. If the run has 4 probes and its overlay 3, the first indices are 0 and 4, and
    // probe 2 of the overlay is recorded as 6.
    std::vector<int> firstIndex;
    int total = 0;
    for (const CVekfile* run : runs) {
        firstIndex.push_back(total);
        total += static_cast<int>(run->m_aProbeResults.size());
    }
    CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    std::vector<int> removed;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        CVekfile& run = *runs[r];
        // The logger the parameters name: -1 the run itself, else its overlay.
        const int logger = r == 0 ? -1 : static_cast<int>(
            std::find(m_aOverlays.begin(), m_aOverlays.end(), &run) - m_aOverlays.begin());
        // Going from the last probe down keeps the indices still to be visited valid after a
        // removal.
        for (int i = static_cast<int>(run.m_aProbeResults.size()) - 1; i >= 0; --i) {
            CProbeResult* probe = run.m_aProbeResults[static_cast<std::size_t>(i)];
            if (!probe)
                continue;
            bool anyInterval = false;
            for (int s = 0; s < probe->GetSampleIntervalCount(); ++s)
                anyInterval = anyInterval || probe->GetSegmentInterval(s).GetMilliseconds() != 0;
            if (probe->GetSampleCount() == 0 || probe->GetSampleIntervalCount() == 0 || !anyInterval) {
                run.RemoveProbeResult(i);
                removed.push_back(firstIndex[r] + i);
                for (auto* list : {&run.m_aAlarms, &run.m_aAlerts}) {
                    for (CAlarm* alarm : *list) {
                        if (!alarm)
                            continue;
                        // When probe 3 goes, an alarm on probe 5 now belongs to index 4, while one
                        // on probe 2 stays.
                        if (alarm->m_nProbe > i)
                            --alarm->m_nProbe;
                        if (alarm->m_nSecondProbe > i)
                            --alarm->m_nSecondProbe;
                    }
                }
                // The analyses that name probes of this logger by index.
                for (int p = 0; recipe && p < recipe->GetAnalysisParametersCount(); ++p) {
                    CAnalysisParameters* parameters = recipe->GetAnalysisParameters(p);
                    if (auto* difference = dynamic_cast<CTemperatureDifferenceAnalysisParameters*>(parameters)) {
                        // Both the logger and the index must match, because the same index in
                        // another logger names a different probe.
                        if (difference->m_nRunA == logger && difference->m_nProbeA > i)
                            --difference->m_nProbeA;
                        if (difference->m_nRunB == logger && difference->m_nProbeB > i)
                            --difference->m_nProbeB;
                    } else if (auto* survey = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(parameters)) {
                        // The selection counts the run itself as 0 and the overlay in slot 0 as 1,
                        // hence the shift by one.
                        survey->RemoveProbeSelectionEntry(logger + 1, i);
                    } else if (auto* peak = dynamic_cast<CPeakDifferenceAnalysisParameters*>(parameters)) {
                        // Peak flags are changed only for probes of the run itself, not for those
                        // of overlays.
                        if (r == 0)
                            peak->RemoveProbeFlag(i);
                    }
                }
                continue;
            }
            const int last = probe->GetSampleIntervalCount() - 1;
            if (probe->GetSegmentInterval(last).GetMilliseconds() == 0) {
                // A probe that stays loses a last segment whose interval is zero. The index of its
                // first sample must be read before the segment is removed.
                const int cut = static_cast<int>(probe->GetSampleIntervalSegment(last)->GetFirstSampleIndex());
                probe->RemoveSegment(last);
                if (cut != 0)
                    probe->TruncateAt(cut);
            }
        }
    }
    if (!removed.empty()) {
        // Indices were collected downwards within each run, for example 3, 1, 6, and are put in
        // ascending order before being passed on.
        std::sort(removed.begin(), removed.end());
        RemoveProbesFromAlarmSelections(removed);
    }
    return static_cast<int>(removed.size());
}

// Adds the offset to the raw values of enabled probes with measurement type 0. With fewer than
// three zones by the count below, the zone argument is ignored and the whole run is shifted;
// otherwise only samples inside that zone's window are. Repeated calls add up.
void CVekfile::AddTemperatureOffset(double offset, int zone)
{
    const COven* oven = m_pProcessFile ? m_pProcessFile->GetOven() : nullptr;
    if (!oven)
        return;
    auto addTo = [&](CProbeResult* probe, const CZoom* window) {
        CMeasurements* values = probe->GetRawMeasurements();
        for (int i = 0; values && i < values->GetCount(); ++i) {
            // A sample without a reading keeps its marker.
            if (!probe->IsRawSampleSet(i))
                continue;
            CMilliseconds at;
            // The start belongs to the window and the end does not: from 1000 to 2000 ms, a sample
            // at 1000 is shifted and one at 2000 is not. A sample whose time cannot be found is
            // left alone.
            if (window && (!probe->GetSampleTime(i, at) || at < window->GetStartTime() || !(at < window->GetEndTime())))
                continue;
            probe->SetSampleValue(i, values->GetValue(i) + offset, 1);
        }
        probe->InvalidateCache();
    };
    if (oven->GetZoneCount(1, 1) < 3) {
        for (CProbeResult* probe : m_aProbeResults)
            if (probe && probe->IsEnabled() && probe->GetMeasurementType() == 0)
                addTo(probe, nullptr);
        return;
    }
    std::vector<CZoom> windows;
    // A zone outside the windows that were built changes nothing.
    if (!BuildZoneZooms(windows, true, 0) || zone < 0 || zone >= static_cast<int>(windows.size()))
        return;
    // Each window but the last ends 1 ms earlier, so one that ended at 60000 ms now ends at 59999.
    for (std::size_t w = 0; w + 1 < windows.size(); ++w)
        windows[w].SetEndTime(windows[w].GetEndTime() - CMilliseconds(1));
    CZoom window = windows[static_cast<std::size_t>(zone)];
    CMilliseconds start = window.GetStartTime();
    CMilliseconds end = window.GetEndTime();
    SnapTimeToSampleStep(start, false, true, 0);
    SnapTimeToSampleStep(end, true, false, 0);
    window.SetStartTime(start);
    window.SetEndTime(end);
    for (CProbeResult* probe : m_aProbeResults)
        if (probe && probe->IsEnabled() && probe->GetMeasurementType() == 0)
            addTo(probe, &window);
}

// Leaves one entry for each non-null given one, in the given order. An entry already held for that
// sensor type is kept with its own values; the given one is copied only where none is held.
void CVekfile::MergeAxisCustomUnits(const std::vector<CAxisCustomUnits*>& units)
{
    std::vector<CAxisCustomUnits*> merged;
    for (const CAxisCustomUnits* given : units) {
        if (!given)
            continue;
        CAxisCustomUnits* own = nullptr;
        for (CAxisCustomUnits*& mine : m_aAxisCustomUnits) {
            if (mine && mine->SensorType == given->SensorType) {
                own = mine;
                // Clearing the slot marks the entry as taken, so the clean-up below does not
                // delete it and a second given entry of the same type gets a copy of its own.
                mine = nullptr;
                break;
            }
        }
        merged.push_back(own ? own : new CAxisCustomUnits(*given));
    }
    for (CAxisCustomUnits* left : m_aAxisCustomUnits)
        delete left;
    m_aAxisCustomUnits = merged;
}

// Overlays do the same in turn, each making its own copies, so no two runs share an entry they
// would both delete.
void CVekfile::SetAxisCustomUnits(const std::vector<CAxisCustomUnits*>& units)
{
    MergeAxisCustomUnits(units);
    for (CVekfile* overlay : m_aOverlays)
        if (overlay)
            overlay->SetAxisCustomUnits(units);
}

// Returns the first match or null. The entry stays owned by the run, and a later merge that does
// not list its type deletes it.
const CAxisCustomUnits* CVekfile::FindAxisCustomUnits(int measurementType) const
{
    for (const CAxisCustomUnits* units : m_aAxisCustomUnits)
        if (units && units->SensorType == measurementType)
            return units;
    return nullptr;
}
