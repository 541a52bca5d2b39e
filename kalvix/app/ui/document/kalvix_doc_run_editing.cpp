// The commands that change the current run: memos and slope markers, the
// recorded data, smoothing, swapped and virtual probes, the modeless
// editing windows, properties and notes, merging and extracting.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/dialogs/profile/oven_start_time.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/slope_marker.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"

#include <algorithm>

namespace {

constexpr unsigned kNewMemoColour = 0xFFFFFF;
// The label of a temperature-difference probe.
constexpr UINT kTemperatureDifferenceLabel = 24147;

} // namespace

SChartClick SChartClick::Clamped() const
{
    SChartClick c = *this;
    c.time = std::clamp(time, std::min(left, right), std::max(left, right));
    c.value = std::clamp(value, std::min(bottom, top), std::max(bottom, top));
    return c;
}

void CKalvixDoc::RegisterRunEditingCommands()
{
    OnCommand(ID_ADD_MEMO, [this] { AddMemoAtClick(); });
    OnCommand(ID_MEMO_MANAGEMENT, [this] {
        CloseEditTools(FALSE);
        CVekfile* run = GetVekfile();
        if (run == nullptr)
            return;
        SMemoManagementRequest request{run};
        if (CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK) {
            UpdateEntryTitle(TRUE, m_nCurrent);
            UpdateAllViews(kHintMemosChanged);
        }
    });
    OnCommand(ID_ADD_LIVE_MEMO, [this] { AddLiveMemo(); });
    OnCommand(ID_ADD_SLOPE_MARKER, [this] { AddSlopeMarkerAtClick(); });
    OnCommand(ID_RESTORE_RECORDED_DATA, [this] { RestoreRecordedData(); });
    OnCommand(ID_EDIT_UNDO, [this] { UndoReadingsEdit(); });
    OnCommand(ID_SMOOTHING, [this] {
        CloseEditTools(FALSE);
        CVekfile* run = GetVekfile();
        auto before = TakeReadingsForUndo(run);
        SSmoothingRequest request{run};
        if (run == nullptr || CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
            return;
        KeepReadingsForUndo(run, std::move(before));
        OnRunReadingsChanged(run);
    });
    OnCommand(ID_SWAP_PROBES, [this] {
        CloseEditTools(FALSE);
        CVekfile* run = GetVekfile();
        auto before = TakeReadingsForUndo(run);
        SSwapProbesRequest request{run};
        if (run == nullptr || CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
            return;
        KeepReadingsForUndo(run, std::move(before));
        OnRunReadingsChanged(run);
    });
    OnCommand(ID_VIRTUAL_PROBES, [this] {
        CloseEditTools(FALSE);
        CVekfile* run = GetVekfile();
        SVirtualProbesRequest request{run};
        if (run == nullptr || CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
            return;
        RebuildVirtualProbes(run);
        UpdateEntryTitle(TRUE, m_nCurrent);
        RecalculateVekfile(run, {.useProcessZoom = run->GetZoomMode() == 1, .keepZoom = true,
                                 .calculateResults = true});
        CHintFlag flag{kHintFlagNewResults};
        UpdateAllViews(kHintRedraw, &flag);
    });
    OnCommand(ID_EDIT_RUN_POINTS, [this] { EditRunPoints(); });
    for (UINT id : {ID_ADJUST_OVEN_START, ID_ADJUST_OVEN_START_TOOL})
        OnCommand(id, [this] { OpenOvenStartTool(0); });
    OnCommand(ID_ZONE_LENGTHS, [this] { OpenEditingWindow(kToolZoneLengths); });
    OnCommand(ID_ADJUST_PROBE_ALIGNMENT, [this] { OpenEditingWindow(kToolProbeAlignment); });
    OnCommand(ID_ADJUST_OVERLAY_ALIGNMENT, [this] { OpenEditingWindow(kToolOverlayAlignment); });
    OnCommand(ID_RUN_PROPERTIES, [this] { OnRunProperties(); });
    OnCommand(ID_RUN_NOTES, [this] {
        int predictionEntry = -1;
        CPredictor* predictor = FindPredictor(&predictionEntry);
        SRunNotesRequest request;
        request.run = GetVekfile();
        request.prediction = predictor != nullptr && predictionEntry == m_nCurrent;
        request.predictor = request.prediction ? predictor : nullptr;
        request.simplified = m_simplifiedProcessEditing;
        if (CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK)
            UpdateEntryTitle(TRUE, m_nCurrent);
    });
    OnCommand(ID_MERGE_WIZARD, [this] {
        SMergeWizardRequest request;
        if (CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK && !request.mergedPath.IsEmpty())
            OpenVekfile(request.mergedPath);
    });
    OnCommand(ID_EXTRACT_RUN, [this] { ExtractZoomedPart(); });
}

SChartClick CKalvixDoc::GetClampedChartClick() const
{
    SChartClick click;
    if (m_frame == nullptr || !m_frame->HasGraphView() || !m_frame->GetChartClick(click))
        return SChartClick();
    return click.Clamped();
}

void CKalvixDoc::AddMemoAtClick()
{
    CloseEditTools(FALSE);
    SMemoRequest request;
    request.liveRun = IsLiveEntry(m_nCurrent);
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    const SChartClick click = GetClampedChartClick();
    CMemo memo = request.memo;
    const CMilliseconds t(static_cast<long long>(click.time));
    if (memo.GetMemoType() == 1) {
        memo.SetPosition(t, 0.0);
        memo.SetEndPoint(CMilliseconds(0), 0.0);
    } else {
        const double height = click.top - click.bottom;
        const double mid = click.bottom + height / 2.0;
        memo.SetEndPoint(t, click.value);
        // The text box stands away from the point, in the other half.
        memo.SetPosition(t, click.value > mid ? mid - 0.2 * height : click.top - 0.1 * height);
    }
    memo.SetPointerStyle(1);
    memo.SetSymbol(nullptr);
    memo.SetPointerHidden(0);
    run->AddMemo(memo);
    UpdateEntryTitle(TRUE, m_nCurrent);
    UpdateAllViews(kHintMemosChanged);
}

void CKalvixDoc::AddLiveMemo()
{
    if (!IsRealTimeModeActive())
        return;
    const int live = IsLiveEntry(m_nCurrent) ? m_nCurrent : (m_liveEntries.empty() ? -1 : m_liveEntries.front());
    CVekfile* run = GetEntryRun(live);
    if (run == nullptr)
        return;
    const long long end = run->GetFullZoom().GetEndTime().GetMilliseconds();
    const double low = run->GetUserZoom().GetLowValue();
    const double high = run->GetUserZoom().GetHighValue();
    SMemoRequest request;
    request.edit = true;
    request.liveRun = true;
    request.memo.SetMemoType(1);
    request.memo.SetEndPoint(CMilliseconds(end), low + (high - low) / 2.0);
    request.memo.SetPosition(CMilliseconds(end), high - 0.1 * (high - low));
    request.memo.SetColour(0);
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;
    run->AddMemo(request.memo);
    UpdateEntryTitle(TRUE, live);
    UpdateAllViews(kHintMemosChanged);
}

void CKalvixDoc::AddSlopeMarkerAtClick()
{
    CloseEditTools(FALSE);
    CVekfile* run = GetVekfile();
    SChartClick click;
    if (run == nullptr || m_frame == nullptr || !m_frame->HasGraphView() || !m_frame->GetChartClick(click))
        return;
    const SChartClick at = click.Clamped();
    const double duration = at.right - at.left;
    const double span = at.top - at.bottom;
    const double aspect = at.heightPixels > 0 ? static_cast<double>(at.widthPixels) / at.heightPixels : 1.0;
    CSlopeMarker marker;
    marker.m_start.Set(CMilliseconds(static_cast<long long>(at.time)), at.value);
    // A tenth of the chart's width to the right, rising at 45 degrees on
    // the screen.
    marker.m_end.Set(CMilliseconds(static_cast<long long>(at.time + 0.1 * duration)), at.value + 0.1 * aspect * span);
    run->AddSlopeMarker(marker);
    UpdateEntryTitle(TRUE, m_nCurrent);
    UpdateAllViews(kHintMemosChanged);
}

void CKalvixDoc::RestoreRecordedData()
{
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    // A run without recorded copies keeps its probes, but the restore is
    // still recorded and the run calculated again, so the audit trail shows
    // every time someone asked for the recorded data.
    KeepReadingsForUndo(run, TakeReadingsForUndo(run));
    run->RestoreRecordedReadings();
    run->RecordCommandEntry();
    OnRunReadingsChanged(run);
}

void CKalvixDoc::EditRunPoints()
{
    CloseEditTools(FALSE);
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    auto before = TakeReadingsForUndo(run);
    const std::vector<CVekfile*> kept = run->KeepRecordedReadings();
    SEditRunPointsRequest request{run};
    CCommandRunners::Run(request);
    // A remove or an offset changes the readings at once, also when the
    // dialog is then cancelled.
    if (!request.changedReadings) {
        for (CVekfile* copied : kept)
            copied->DeleteBackupProbeResults();
        return;
    }
    KeepReadingsForUndo(run, std::move(before));
    run->RecordReadingsEdit();
    OnRunReadingsChanged(run);
}

std::shared_ptr<const SRunReadingsState> CKalvixDoc::TakeReadingsForUndo(const CVekfile* run) const
{
    return run != nullptr ? run->TakeReadingsState() : nullptr;
}

void CKalvixDoc::KeepReadingsForUndo(const CVekfile* run, std::shared_ptr<const SRunReadingsState> before,
                                     std::shared_ptr<const SRunCorrectionsState> corrections)
{
    CFileManager* entry = GetEntry(m_nCurrent);
    if (entry == nullptr || run == nullptr || (before == nullptr && corrections == nullptr) || run != GetVekfile())
        return;
    auto& steps = entry->GetReadingsUndo();
    // Each step holds a copy of every reading: the oldest go first.
    constexpr std::size_t kMaxReadingsUndoSteps = 10;
    if (steps.size() >= kMaxReadingsUndoSteps)
        steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() - kMaxReadingsUndoSteps + 1));
    steps.push_back({run, std::move(before), std::move(corrections)});
}

void CKalvixDoc::KeepRunEditForUndo(const CVekfile* run, std::function<void()> restore)
{
    CFileManager* entry = GetEntry(m_nCurrent);
    if (entry == nullptr || run == nullptr || !restore || run != GetVekfile())
        return;
    auto& steps = entry->GetReadingsUndo();
    constexpr std::size_t kMaxUndoSteps = 10;
    if (steps.size() >= kMaxUndoSteps)
        steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() - kMaxUndoSteps + 1));
    steps.push_back({run, nullptr, nullptr, std::move(restore)});
}

bool CKalvixDoc::CanUndoReadingsEdit() const
{
    if (m_nCurrent < 0 || m_nCurrent >= GetEntryCount())
        return false;
    const CFileManager& entry = m_files[static_cast<std::size_t>(m_nCurrent)];
    return entry.CanUndoReadings() && entry.GetReadingsUndoRun() == GetVekfile();
}

void CKalvixDoc::UndoReadingsEdit()
{
    CloseEditTools(FALSE);
    CFileManager* entry = GetEntry(m_nCurrent);
    CVekfile* run = GetVekfile();
    if (entry == nullptr || run == nullptr || !entry->CanUndoReadings())
        return;
    auto& steps = entry->GetReadingsUndo();
    const CFileManager::SReadingsUndoStep step = steps.back();
    steps.pop_back();
    // A prediction's run made again since: its edits went with the old one.
    if (step.run != run) {
        steps.clear();
        return;
    }
    if (step.corrections != nullptr) {
        UndoCorrectionChange(run, *step.corrections);
        return;
    }
    if (step.restore) {
        step.restore();
        UpdateEntryTitle(TRUE, m_nCurrent);
        RecalculateVekfile(run, {.keepZoom = true, .calculateResults = true});
        UpdateAllViews(kHintRunRecalculated);
        return;
    }
    run->RestoreReadings(*step.before);
    run->RecordReadingsEdit();
    OnRunReadingsChanged(run);
}

void CKalvixDoc::OnRunReadingsChanged(CVekfile* run)
{
    if (run == nullptr)
        return;
    // The commands act on the current run.
    run->InvalidateProbeCaches();
    // The virtual probes are made from the readings as they now stand.
    if (run->GetDerivedProbeParameters(0) != nullptr)
        RebuildVirtualProbes(run);
    UpdateEntryTitle(TRUE, m_nCurrent);
    // The value range of the full zoom follows the readings; the zoom shown
    // stays unless it was the full one.
    RecalculateVekfile(run, {.renewZooms = true, .keepZoom = true, .calculateResults = true, .offUiThread = true});
    UpdateAllViews(kHintRunRecalculated);
}

void CKalvixDoc::RebuildVirtualProbes(CVekfile* run)
{
    // The derived probes follow the definitions the dialog left: the old
    // ones go (with their probe-map entries) and the new ones are built.
    run->RemoveDerivedProbes(false);
    run->CalculateDerivedProbes();
    if (run->GetProbeCount() > 0)
        run->EnsureAnyProbeEnabled();
    const CString differenceLabel(LoadStringText(kTemperatureDifferenceLabel).c_str());
    for (int i = 0; i < run->GetProbeCount(); ++i)
        if (CProbeResult* probe = run->GetProbeResult(i); probe != nullptr && probe->GetMeasurementType() == 7)
            probe->SetLabel(differenceLabel);
    CProcessFile* file = run->GetProcessFile();
    CProduct* product = file != nullptr ? file->GetProduct() : nullptr;
    if (product == nullptr)
        return;
    SyncProductProbeMap(product, run);
    for (int i = 0; i < product->GetProbeMapEntryCount() && i < run->GetProbeCount(); ++i)
        if (const CProbeResult* probe = run->GetProbeResult(i); probe != nullptr && probe->GetMeasurementType() == 7)
            if (CProbeMapEntry* entry = product->GetProbeMapEntry(i))
                entry->SetLabel(differenceLabel);
}

BOOL CKalvixDoc::OpenEditingWindow(ERunEditTool kind)
{
    if (IsEditToolOpen(kind))
        return FALSE;
    CVekfile* run = GetVekfile();
    if (run == nullptr || (kind == kToolZoneLengths && run->GetProcessFile() == nullptr))
        return FALSE;
    if (kind == kToolOverlayAlignment)
        ZoomForTool(IsLiveEntry(m_nCurrent) ? TRUE : FALSE, FALSE);
    SEditToolRequest request;
    request.kind = kind;
    request.dialogTemplate = kind == kToolZoneLengths ? 2777 : kind == kToolProbeAlignment ? 2775 : 3340;
    request.run = run;
    if (!CCommandRunners::Run(request).has_value() || !request.tool)
        return FALSE;
    if (!OpenEditTool(kind, std::move(request.tool)))
        return FALSE;
    UpdateAllViews(kHintEditToolOpened);
    if (kind == kToolZoneLengths) {
        const CProcessFile* file = run->GetProcessFile();
        if (!file->IsPasswordProtected() || file->IsUnlocked())
            UpdateAllViews(kHintEditToolClosed);
    }
    return TRUE;
}

void CKalvixDoc::OnEditCursorMoved(int line, long long timeMs)
{
    for (auto& tool : m_tools)
        if (tool)
            tool->OnCursorMoved(line, timeMs);
}

void CKalvixDoc::SetPendingOvenStartTime(const CMilliseconds& time)
{
    if (m_tools[kToolOvenStart])
        m_pendingOvenStartTime = time;
}

void CKalvixDoc::SetPendingOvenStartTemperature(double celsius)
{
    if (m_tools[kToolOvenStart])
        m_pendingOvenStartCelsius = celsius;
}

void CKalvixDoc::ApplyPendingOvenStart(CVekfile* run, int type)
{
    if (run == nullptr)
        return;
    const CMilliseconds before = run->GetFirstStartTime();
    if (type == 3) {
        run->SetOvenStartAtLevel(m_pendingOvenStartCelsius, true, true, false, true);
    } else if (type == 0 || type == 1) {
        // The start lies on the run's sample grid; the overlays and the
        // analyses' windows follow it, and the recipe remembers it.
        const CMilliseconds time = SnapOvenStartIntoRun(*run, m_pendingOvenStartTime);
        run->SetOvenStartOffset(time, true, false, true);
        CProcessFile* file = run->GetProcessFile();
        if (CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr) {
            recipe->GetOvenStart().SetTime(time);
            recipe->GetOvenStart().SetDistance(CMillimeters(run->DurationToDistance(time), kLengthMillimeters));
        }
    }
    FollowOvenStartInSurveyCheck(run, before);
}

void CKalvixDoc::ExtractZoomedPart()
{
    CloseEditTools(FALSE);
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    SExtractRequest request;
    request.run = run;
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;
    const CString target = request.folder + request.fileName;
    CVekfile part;
    part.CreateAdjustedProfile(run);
    CString name = target;
    const int dot = name.ReverseFind('.');
    const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    if (dot > slash)
        name = name.Left(dot);
    part.SetFilename(name);
    // Opened again, the part is the file it was saved to.
    part.SetKeepFilenameOnLoad(0);
    part.UpdateFullZoom();
    part.SetUserZoom(part.GetFullZoom());
    part.SetZoomMode(0);
    if (!SaveVekfileVerified(&part, FALSE, TRUE, 12, m_frame != nullptr ? m_frame->GetWindow() : nullptr, TRUE))
        return;
    if (request.openResult)
        OpenVekfile(part.GetFilename());
}

void CKalvixDoc::MoveMemo(int index, BOOL runMemo, const CMilliseconds& endTime, double endValue,
                          const CMilliseconds& anchorTime, double anchorValue)
{
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    CMemo* memo = nullptr;
    if (runMemo)
        memo = run->GetMemo(index);
    else if (CRecipe* recipe = run->GetRecipe())
        memo = recipe->GetMemo(index);
    if (memo == nullptr)
        return;
    if (memo->GetMemoType() == 0) {
        memo->SetPosition(anchorTime, anchorValue);
        memo->SetEndPoint(endTime, endValue);
    } else if (memo->GetMemoType() == 1) {
        memo->SetPosition(anchorTime, 0.0);
    }
    UpdateEntryTitle(TRUE, m_nCurrent);
}

void CKalvixDoc::EditMemo(int index)
{
    CVekfile* run = GetVekfile();
    CMemo* memo = run != nullptr ? run->GetMemo(index) : nullptr;
    if (memo == nullptr)
        return;
    SMemoRequest request;
    request.edit = true;
    request.liveRun = IsLiveEntry(m_nCurrent);
    request.memo = *memo;
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != 1)
        return;
    *memo = request.memo;
    UpdateEntryTitle(TRUE, m_nCurrent);
    UpdateAllViews(kHintMemosChanged);
}

void CKalvixDoc::DeleteMemo(int index)
{
    CVekfile* run = GetVekfile();
    if (run == nullptr || run->GetMemo(index) == nullptr)
        return;
    run->RemoveMemo(index);
    UpdateEntryTitle(TRUE, m_nCurrent);
    UpdateAllViews(kHintMemosChanged);
}

void CKalvixDoc::MoveSlopeMarker(int index, const CMilliseconds& firstTime, double firstValue,
                                 const CMilliseconds& secondTime, double secondValue)
{
    CVekfile* run = GetVekfile();
    CSlopeMarker* marker = run != nullptr ? run->GetSlopeMarker(index) : nullptr;
    if (marker == nullptr)
        return;
    marker->m_start.Set(firstTime, firstValue);
    marker->m_end.Set(secondTime, secondValue);
    UpdateEntryTitle(TRUE, m_nCurrent);
}

void CKalvixDoc::DeleteSlopeMarker(int index)
{
    CVekfile* run = GetVekfile();
    if (run == nullptr || run->GetSlopeMarker(index) == nullptr)
        return;
    run->RemoveSlopeMarker(index);
    UpdateEntryTitle(TRUE, m_nCurrent);
    UpdateAllViews(kHintMemosChanged);
}
