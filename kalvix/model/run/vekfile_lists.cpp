// The run's lists: appending records, removing one entry, emptying lists, and
// returning a run to the state of a new run while keeping its probes.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "platform/afx/exceptions.h"

// ---------------------------------------------------------------------------
// Appending

int CVekfile::AddProbeResult(CProbeResult* probe)
{
    // The run takes over the probe: RemoveProbeResult deletes it, so it must come from new and
    // must not be freed elsewhere.
    m_aProbeResults.push_back(probe);
    return static_cast<int>(m_aProbeResults.size()) - 1;
}

int CVekfile::AddMemo(const CMemo& memo)
{
    m_aMemos.push_back(memo);
    return static_cast<int>(m_aMemos.size()) - 1;
}

int CVekfile::AddSavedZoom(const CZoom& zoom)
{
    m_aSavedZooms.push_back(zoom);
    // The zoom is passed down to the overlays and, through the recursion, to their own overlays.
    // The index returned applies to this run's list only.
    for (CVekfile* overlay : m_aOverlays)
        if (overlay)
            overlay->AddSavedZoom(zoom);
    return static_cast<int>(m_aSavedZooms.size()) - 1;
}

int CVekfile::AddStartTime(const CMilliseconds& time)
{
    // Only the first start time is handed to the probes, and only to those already in the list.
    // Later times are just recorded.
    if (m_aStartTimes.empty()) {
        for (CProbeResult* probe : m_aProbeResults)
            if (probe)
                probe->SetStartTime(time);
    }
    m_aStartTimes.push_back(time);
    return static_cast<int>(m_aStartTimes.size()) - 1;
}

int CVekfile::AddTelemetryReceiver(int receiver)
{
    m_anTelemetryRx.push_back(receiver);
    return static_cast<int>(m_anTelemetryRx.size()) - 1;
}

void CVekfile::AddNotesPair(double x, double y)
{
    // Both lists grow together, so the same index gives the two halves of one point.
    m_adNotesX.push_back(x);
    m_adNotesY.push_back(y);
}

void CVekfile::MarkProbeNumbers(std::vector<int>& flags, int measurementType) const
{
    for (const CProbeResult* probe : m_aProbeResults) {
        if (!probe || probe->GetMeasurementType() != measurementType)
            continue;
        // Probes of type 7 are left out when measurement type 0 is asked for, but are marked for
        // other types.
        if (measurementType == 0 && probe->GetProbeType() == 7)
            continue;
        const int n = probe->GetProbeNumber();
        if (n <= 0)
            continue;
        // Probe numbers count from 1 and the flags from 0. Numbers 2 and 5 turn an empty list into
        // 0, 1, 0, 0, 1. Flags already set are kept, so several runs can be gathered in one list.
        if (static_cast<int>(flags.size()) < n)
            flags.resize(static_cast<std::size_t>(n), 0);
        flags[static_cast<std::size_t>(n - 1)] = 1;
    }
}

bool CVekfile::HasSamples() const
{
    for (const CProbeResult* probe : m_aProbeResults)
        if (probe && probe->GetSampleCount() > 0)
            return true;
    return false;
}

bool CVekfile::HasBackupProbeResults() const
{
    // Only the first entry is looked at, so a list that begins with null counts as having no
    // copies.
    return !m_aBackupProbeResults.empty() && m_aBackupProbeResults.front() != nullptr;
}

bool CVekfile::HasNotesX() const
{
    // A list holding nothing but unset values counts as empty.
    for (double x : m_adNotesX)
        if (IsValidValue(x))
            return true;
    return false;
}

bool CVekfile::HasNotesY() const
{
    for (double y : m_adNotesY)
        if (IsValidValue(y))
            return true;
    return false;
}

bool CVekfile::GetNotesPointAt(int index, double& x, double& y) const
{
    // Both outputs are preset so that they are defined even for a bad index. The lists are then
    // read separately: with four x values and two y values, index 3 gives an x and an unset y, and
    // still returns true.
    x = kUnsetGap;
    y = kUnsetGap;
    if (index < 0)
        return false;
    if (index < static_cast<int>(m_adNotesX.size()))
        x = m_adNotesX[static_cast<std::size_t>(index)];
    if (index < static_cast<int>(m_adNotesY.size()))
        y = m_adNotesY[static_cast<std::size_t>(index)];
    return IsValidValue(x) || IsValidValue(y);
}

// ---------------------------------------------------------------------------
// Removing

namespace {
// A negative index throws, an index past the end removes nothing and returns 0, and a successful
// removal returns 1.
template <class List> int RemoveAtIndex(List& list, int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= static_cast<int>(list.size()))
        return 0;
    list.erase(list.begin() + index);
    return 1;
}
} // namespace

int CVekfile::RemoveMemo(int index)
{
    return RemoveAtIndex(m_aMemos, index);
}

int CVekfile::RemoveStartTime(int index)
{
    return RemoveAtIndex(m_aStartTimes, index);
}

int CVekfile::RemoveSavedZoom(int index)
{
    return RemoveAtIndex(m_aSavedZooms, index);
}

int CVekfile::RemoveProbeResult(int index)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= static_cast<int>(m_aProbeResults.size()))
        return 0;
    CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(index)];
    // The entry leaves the list before the probe is deleted, so the list never holds a pointer to
    // a freed probe.
    m_aProbeResults.erase(m_aProbeResults.begin() + index);
    delete probe;
    return 1;
}

int CVekfile::DropLostProbes()
{
    int dropped = 0;
    // The lists are compared before anything is erased. Equal sizes mean that each copy belongs to
    // the probe at the same index, and only then are copies and smoothing factors removed
    // alongside.
    const bool copiesAlongside = m_aBackupProbeResults.size() == m_aProbeResults.size();
    // Going backwards keeps the indexes still to be visited valid. With nulls at 1 and 3, entry 3
    // goes first and entry 1 has not moved.
    for (int i = static_cast<int>(m_aProbeResults.size()) - 1; i >= 0; --i) {
        if (m_aProbeResults[static_cast<std::size_t>(i)] != nullptr)
            continue;
        m_aProbeResults.erase(m_aProbeResults.begin() + i);
        if (copiesAlongside) {
            delete m_aBackupProbeResults[static_cast<std::size_t>(i)];
            m_aBackupProbeResults.erase(m_aBackupProbeResults.begin() + i);
            if (i < static_cast<int>(m_anSmoothingFactors.size()))
                m_anSmoothingFactors.erase(m_anSmoothingFactors.begin() + i);
        }
        ++dropped;
    }
    // The count returned includes what the overlays dropped. The test against this keeps a run
    // listed among its own overlays from recursing without end.
    for (CVekfile* overlay : m_aOverlays)
        if (overlay != nullptr && overlay != this)
            dropped += overlay->DropLostProbes();
    return dropped;
}

int CVekfile::RemoveOverlay(int index)
{
    if (index < 0 || index >= static_cast<int>(m_aOverlays.size()))
        return 0;
    // The overlay is only taken out of the list, not deleted, unlike in DeleteOverlays; whoever
    // calls this must still hold it. Its visibility flag goes with it so that later flags stay
    // matched to their overlays.
    m_aOverlays.erase(m_aOverlays.begin() + index);
    if (index < static_cast<int>(m_abOverlayVisible.size()))
        m_abOverlayVisible.erase(m_abOverlayVisible.begin() + index);
    return 1;
}

void CVekfile::RemoveAllProbes()
{
    // Removing from the back means that no remaining entries have to be moved.
    for (int i = static_cast<int>(m_aProbeResults.size()) - 1; i >= 0; --i)
        RemoveProbeResult(i);
}

void CVekfile::ClearValueLists()
{
    m_adNotesX.clear();
    m_adNotesY.clear();
}

void CVekfile::DeleteOverlays(int startIndex)
{
    const int count = static_cast<int>(m_aOverlays.size());
    if (startIndex < 0)
        startIndex = 0;
    if (startIndex >= count)
        return;
    for (int i = startIndex; i < count; ++i) {
        CVekfile* overlay = m_aOverlays[static_cast<std::size_t>(i)];
        if (!overlay)
            continue;
        // Nested overlays are freed before the overlay that holds them. With five overlays and a
        // start index of 2, entries 2 to 4 are deleted and 0 and 1 remain.
        overlay->DeleteOverlays(0);
        delete overlay;
    }
    m_aOverlays.resize(static_cast<std::size_t>(startIndex));
    // The flags are only ever cut, because the list may be shorter than the overlays and resizing
    // would then add entries.
    if (static_cast<int>(m_abOverlayVisible.size()) > startIndex)
        m_abOverlayVisible.resize(static_cast<std::size_t>(startIndex));
}

void CVekfile::DeleteBackupProbeResults()
{
    ClearRecord(Rec::BackupProbeResults);
}

void CVekfile::DeleteExtraProbeResults()
{
    while (!m_aExtraProbeResults.empty()) {
        CProbeResult* probe = m_aExtraProbeResults.back();
        m_aExtraProbeResults.pop_back();
        delete probe;
    }
}

// ---------------------------------------------------------------------------
// Clearing a run for a new download

void CVekfile::ClearAnnotations()
{
    m_aMemos.clear();
    ClearRecord(Rec::SlopeMarkers);
    ClearRecord(Rec::Alarms);
    ClearRecord(Rec::Alerts);
    m_strOperator.Empty();
    m_strNotes.Empty();
    m_strSurveyNotes.Empty();
}

void CVekfile::ResetToTraces(bool dropProcessFile)
{
    // The probes and their samples stay; what was calculated from them or added to them goes.
    ClearDerivedProbeParameters(false);
    DeleteResultsSets();
    ClearAnnotations();
    DeleteOverlays(0);
    m_aOverlays.clear();
    m_abOverlayVisible.clear();
    ClearRecord(Rec::Calculations);
    ClearNotesImage();
    ClearReportImages();
    if (dropProcessFile) {
        // A borrowed process file belongs to someone else and is only let go of. Clearing the flag
        // as well keeps a file set later from being mistaken for a borrowed one.
        if (m_pProcessFile && !m_bProcessFileBorrowed)
            delete m_pProcessFile;
        m_pProcessFile = nullptr;
        m_bProcessFileBorrowed = 0;
    }
    // The full zoom is updated after the overlays are gone and before it is copied, so the user
    // and process zooms start from the remaining traces.
    UpdateFullZoom();
    m_zoomUser = m_zoomFull;
    m_zoomThird = m_zoomFull;
    m_aSavedZooms.clear();
    m_nZoomMode = 0;
}

void CVekfile::ClearRun(bool releaseProcessFile)
{
    for (CProbeResult* probe : m_aProbeResults) {
        if (!probe)
            continue;
        // The probes are emptied but stay in the list, so the pointers and their order survive for
        // the next download.
        probe->ClearData();
        probe->Reset();
        probe->SetLabel(CString());
    }

    DeleteResultsSets();
    ClearAnnotations();

    m_aStartTimes.clear();
    // The list is left with a single zero start time instead of being empty.
    m_aStartTimes.push_back(CMilliseconds());

    if (releaseProcessFile) {
        if (m_pProcessFile && !m_bProcessFileBorrowed)
            delete m_pProcessFile;
        m_pProcessFile = nullptr;
    }

    // This must follow the clearing of the probes, or the zooms copied from it would still show
    // the old readings.
    UpdateFullZoom();
    m_zoomUser = m_zoomFull;
    m_zoomThird = m_zoomFull;
    m_zoomFourth = CZoom(CMilliseconds(), CMilliseconds(), 0.0, 0.0);

    m_aSavedZooms.clear();
    m_nZoomMode = 0;
    m_bIsOverlay = 0;

    DeleteOverlays(0);
    m_aOverlays.clear();
    m_abOverlayVisible.clear();
    ClearRecord(Rec::Calculations);
    ClearRecord(Rec::CalibrationDetails);

    m_errorCode.Clear();
    m_nEditKind = 2;
    m_bKeepFilenameOnLoad = 1;
    m_bHasFilename = 1;
    m_tCursor = CMilliseconds();
    m_nCursorValue = 0;
    // The base is only forgotten, not deleted. Together with the cleared overlay flag this lets
    // the run stand as its own base.
    m_pBaseRun = nullptr;
    m_astrSourceFiles.RemoveAll();
    ClearRecord(Rec::OverlayParameters);
    m_tProcessEnd = CMilliseconds();
    m_strReportTitle.Empty();
    m_bSampleIntervalsSet = 0;
    ClearNotesImage();
    m_strNotesImageName.Empty();
    m_tempLogged1 = CDegreesC();
    m_tempLogged2 = CDegreesC();
    m_tempLogged3 = CDegreesC();
    m_nLogged1a = m_nLogged1b = m_nLogged2a = m_nLogged2b = 0;
    m_bDetailsLocked = 0;
    {
        // A newly constructed COleDateTime has the status valid, so the old status is carried
        // over. Otherwise a date marked null or invalid would turn into a valid zero date.
        const COleDateTime::DateTimeStatus status = m_dtLogged1.GetStatus();
        m_dtLogged1 = COleDateTime();
        m_dtLogged1.SetStatus(status);
    }
    ClearRecord(Rec::LoggerStatistics);
    delete m_pToleranceCurve;
    // Setting the pointer to null makes a second call harmless, since deleting null does nothing.
    m_pToleranceCurve = nullptr;
    ClearRecord(Rec::LoggerPassFail);
    ClearValueLists();
}
