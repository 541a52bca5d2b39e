// The commands that change the current run: memos and slope markers, the
// recorded data, smoothing, swapped and virtual probes, the modeless
// editing windows, properties and notes, merging and extracting.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/dialogs/profile/oven_start_time.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/slope_marker.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"

#include <algorithm>
#include <memory>
#include <vector>

// The run's virtual-probe definitions, as Edit > Undo puts them back.
struct SVirtualProbesUndo
{
    // What a definition asks of the run.
    struct SDefinition
    {
        // The definition's kind; PutBackVirtualProbeDefinitions picks the call that adds it to the
        // run by this value.
        int kind = 0;
        int enabled = 0;
        // The probes the definition works on, copied so that later changes to the run do not reach
        // the kept state.
        std::vector<int> selection;
        // Filled only for a first-derivative definition; the other kinds leave it at 0, so it
        // never makes two of them differ.
        long long periodMs = 0;
        // Member by member, the selection's order included. ID_VIRTUAL_PROBES relies on it to tell
        // whether the dialog changed anything.
        bool operator==(const SDefinition&) const = default;
    };
    // In the run's own order, which putting them back keeps.
    std::vector<SDefinition> definitions;
};
using SVirtualProbeDefinition = SVirtualProbesUndo::SDefinition;

namespace {

constexpr unsigned kNewMemoColour = 0xFFFFFF;
// The label of a temperature-difference probe.
constexpr UINT kTemperatureDifferenceLabel = 24147;

// The definitions of the run (only those switched on: the others make
// nothing).
std::vector<SVirtualProbeDefinition> VirtualProbeDefinitions(const CVekfile& run, bool switchedOnOnly = true)
{
    std::vector<SVirtualProbeDefinition> definitions;
    // The run gives no count here: the walk ends at the first index that has no definition, so a
    // run without definitions yields an empty list.
    for (int i = 0; const CVirtualProbeCalculationParameters* definition = run.GetDerivedProbeParameters(i); ++i) {
        // A definition switched off makes nothing (the dialog keeps one of
        // each kind, off, for a run without).
        if (switchedOnOnly && definition->m_nEnabled == 0)
            continue;
        // Only the first-derivative type carries a period. The cast gives null for the other
        // types, and their period is then recorded as 0.
        const auto* fd = dynamic_cast<const CVirtualProbeCalculationFDParameters*>(definition);
        definitions.push_back({definition->m_nKind, definition->m_nEnabled, definition->m_probeSelection,
                               fd != nullptr ? fd->m_derivativePeriod.GetMilliseconds() : 0});
    }
    return definitions;
}

} // namespace

// Brings the click inside the visible axis ranges and leaves the ranges and pixel sizes as they
// are. With left 0 and right 100, a time of 120 becomes 100.
SChartClick SChartClick::Clamped() const
{
    SChartClick c = *this;
    // std::clamp needs its lower bound first, so the bounds are sorted; an axis that runs
    // backwards, say left 100 and right 0, works the same way.
    c.time = std::clamp(time, std::min(left, right), std::max(left, right));
    c.value = std::clamp(value, std::min(bottom, top), std::max(bottom, top));
    return c;
}

// Ties each command to its handler. The handlers that open a dialog share one pattern: close the
// editing tools, take the state to undo, run the request, and stop unless the answer is IDOK. Only
// then are the undo step kept and the run recalculated.
void CKalvixDoc::RegisterRunEditingCommands()
{
    OnCommand(ID_ADD_MEMO, [this] { AddMemoAtClick(); });
    OnCommand(ID_MEMO_MANAGEMENT, [this] {
        CloseEditTools(FALSE);
        CVekfile* run = GetVekfile();
        if (run == nullptr)
            return;
        SMemoManagementRequest request{run};
        // A request that comes back without an answer counts as cancelled, here and in the other
        // handlers.
        if (CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK) {
            UpdateEntryTitle(TRUE, m_nCurrent);
            UpdateAllViews(kHintMemosChanged);
        }
    });
    OnCommand(ID_ADD_LIVE_MEMO, [this] { AddLiveMemo(); });
    OnCommand(ID_ADD_SLOPE_MARKER, [this] { AddSlopeMarkerAtClick(); });
    OnCommand(ID_RESTORE_RECORDED_DATA, [this] { RestoreRecordedData(); });
    OnCommand(ID_EDIT_UNDO, [this] { UndoReadingsEdit(); });
    OnCommand(ID_EDIT_REDO, [this] { RedoReadingsEdit(); });
    OnCommand(ID_SMOOTHING, [this] {
        CloseEditTools(FALSE);
        CVekfile* run = GetVekfile();
        // Taken before the dialog runs, since afterwards the old readings can no longer be read
        // from the run. A null run gives a null state, so the run can be tested later, just before
        // the request is run.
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
        if (run == nullptr)
            return;
        // Two lists are taken: this one holds the definitions switched on and decides whether
        // anything changed; the one for undo also holds those switched off, so that undo puts back
        // the full set.
        const std::vector<SVirtualProbeDefinition> before = VirtualProbeDefinitions(*run);
        auto undo = std::make_shared<SVirtualProbesUndo>();
        undo->definitions = VirtualProbeDefinitions(*run, false);
        SVirtualProbesRequest request{run};
        if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
            return;
        // An OK that made, took away or changed no probe changes nothing of
        // the run.
        if (VirtualProbeDefinitions(*run) == before)
            return;
        // No readings go into this step. The virtual probes are calculated again from the
        // definitions, both now and when the step is undone.
        KeepReadingsForUndo(run, nullptr, nullptr, std::move(undo));
        ApplyVirtualProbeDefinitions(run);
    });
    OnCommand(ID_EDIT_RUN_POINTS, [this] { EditRunPoints(); });
    // Two command ids, one action.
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
        // The run counts as a prediction only when the predictor belongs to the current entry; for
        // another entry the request gets no predictor.
        request.prediction = predictor != nullptr && predictionEntry == m_nCurrent;
        request.predictor = request.prediction ? predictor : nullptr;
        request.simplified = m_simplifiedProcessEditing;
        if (CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK)
            UpdateEntryTitle(TRUE, m_nCurrent);
    });
    OnCommand(ID_MERGE_WIZARD, [this] {
        SMergeWizardRequest request;
        // An OK without a path opens nothing.
        if (CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK && !request.mergedPath.IsEmpty())
            OpenVekfile(request.mergedPath);
    });
    OnCommand(ID_EXTRACT_RUN, [this] { ExtractZoomedPart(); });
}

// Without a chart or a click this gives a default SChartClick, which a caller cannot tell from a
// real one. AddSlopeMarkerAtClick therefore asks the frame itself.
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
    // Set before the request runs, because the dialog has to know whether the memo goes to a live
    // run.
    request.liveRun = IsLiveEntry(m_nCurrent);
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    const SChartClick click = GetClampedChartClick();
    CMemo memo = request.memo;
    const CMilliseconds t(static_cast<long long>(click.time));
    // A memo of type 1 is tied to a time alone, so its values and its end point are zeroed.
    if (memo.GetMemoType() == 1) {
        memo.SetPosition(t, 0.0);
        memo.SetEndPoint(CMilliseconds(0), 0.0);
    } else {
        // With a chart from 0 to 200 the middle is 100. A click at 150 puts the text at 100 - 40 =
        // 60, and a click at 50 puts it at 200 - 20 = 180. A click exactly on the middle counts as
        // the lower half.
        const double height = click.top - click.bottom;
        const double mid = click.bottom + height / 2.0;
        memo.SetEndPoint(t, click.value);
        // The text box stands away from the point, in the other half.
        memo.SetPosition(t, click.value > mid ? mid - 0.2 * height : click.top - 0.1 * height);
    }
    // Set for both types after the dialog, so these three override whatever the request's memo
    // carried.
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
    // The current entry is preferred when it is live, otherwise the first live entry is taken, and
    // -1 stands for none. The memo can thus land on a run that is not the current one.
    const int live = IsLiveEntry(m_nCurrent) ? m_nCurrent : (m_liveEntries.empty() ? -1 : m_liveEntries.front());
    CVekfile* run = GetEntryRun(live);
    if (run == nullptr)
        return;
    // The time comes from the full zoom, so the memo marks the end of the run even when the user
    // has zoomed elsewhere. The heights come from the user's zoom, so it shows within the value
    // range on screen.
    const long long end = run->GetFullZoom().GetEndTime().GetMilliseconds();
    const double low = run->GetUserZoom().GetLowValue();
    const double high = run->GetUserZoom().GetHighValue();
    SMemoRequest request;
    request.edit = true;
    request.liveRun = true;
    request.memo.SetMemoType(1);
    // With a visible range of 0 to 300 the end point lies at 150 and the text at 270.
    request.memo.SetEndPoint(CMilliseconds(end), low + (high - low) / 2.0);
    request.memo.SetPosition(CMilliseconds(end), high - 0.1 * (high - low));
    request.memo.SetColour(0);
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;
    run->AddMemo(request.memo);
    // The entry that received the memo, which need not be m_nCurrent.
    UpdateEntryTitle(TRUE, live);
    UpdateAllViews(kHintMemosChanged);
}

void CKalvixDoc::AddSlopeMarkerAtClick()
{
    CloseEditTools(FALSE);
    CVekfile* run = GetVekfile();
    SChartClick click;
    // Unlike a memo, a marker is not added without a real click, as it would have no place to
    // start from.
    if (run == nullptr || m_frame == nullptr || !m_frame->HasGraphView() || !m_frame->GetChartClick(click))
        return;
    const SChartClick at = click.Clamped();
    // Signed differences, not lengths: on a reversed axis the marker still runs to the right and
    // upwards on the screen.
    const double duration = at.right - at.left;
    const double span = at.top - at.bottom;
    // Turns an equal distance in pixels into values. On a chart of 800 by 400 pixels the aspect is
    // 2: a tenth of the width is 80 pixels, and 0.1 * 2 = 0.2 of the height is 80 pixels too. A
    // height of 0 falls back to 1 and avoids the division.
    const double aspect = at.heightPixels > 0 ? static_cast<double>(at.widthPixels) / at.heightPixels : 1.0;
    CSlopeMarker marker;
    marker.m_start.Set(CMilliseconds(static_cast<long long>(at.time)), at.value);
    // A tenth of the chart's width to the right, rising at 45 degrees on
    // the screen.
    marker.m_end.Set(CMilliseconds(static_cast<long long>(at.time + 0.1 * duration)), at.value + 0.1 * aspect * span);
    // Only the start was clamped; a click near the right edge gives a marker whose end lies beyond
    // the visible range.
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
    // Comes after the undo step is kept, as this call replaces the readings the step has to hold.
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
    // Both the undo state and the recorded copies must exist before the dialog opens, because it
    // edits the run directly.
    auto before = TakeReadingsForUndo(run);
    // The runs returned are the ones whose copies are dropped again if nothing was edited, so
    // looking at the points leaves no copies behind.
    const std::vector<CVekfile*> kept = run->KeepRecordedReadings();
    SEditRunPointsRequest request{run};
    // The answer is ignored on purpose; changedReadings decides what follows.
    CCommandRunners::Run(request);
    // A remove or an offset changes the readings at once, also when the
    // dialog is then cancelled.
    if (!request.changedReadings) {
        for (CVekfile* copied : kept)
            copied->DeleteBackupProbeResults();
        return;
    }
    // Must come before the state is moved into the undo step on the next line, since the text is
    // found by comparing the run with that state.
    const CString what = before != nullptr ? DescribeReadingsEdit(*run, *before) : CString();
    KeepReadingsForUndo(run, std::move(before));
    run->RecordReadingsEdit(what);
    OnRunReadingsChanged(run);
}

// Builds the audit text by comparing the run as it stands with an earlier state, so it has to be
// called after the change. Without the application or its units formatter the text is empty, and
// the callers record the edit all the same.
CString CKalvixDoc::DescribeReadingsEdit(const CVekfile& run, const SRunReadingsState& before) const
{
    CKalvixApp* app = CKalvixApp::GetApp();
    const CUnitsFormatter* units = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    if (units == nullptr)
        return CString();
    const std::vector<CVekfile::SReadingsChange> changes = run.DescribeReadingsChanges(before);
    // The probes named, a few at most: the trail is read line by line.
    constexpr std::size_t kProbesNamed = 4;
    // Temperatures are written in the user's unit with its sign, other quantities with two
    // decimals.
    const auto value = [units](const CVekfile::SReadingsChange& c, double v) {
        return c.temperature ? units->FormatTemperature(v) + units->GetTemperatureUnitText() : units->FormatValue(v, 2);
    };
    std::string text;
    for (std::size_t i = 0; i < changes.size() && i < kProbesNamed; ++i) {
        const CVekfile::SReadingsChange& c = changes[i];
        // A negative index means the run itself and gets no prefix; overlay indexes count from 0
        // but are written from 1, so index 0 reads "overlay 1".
        std::string part = c.runIndex >= 0 ? "overlay " + std::to_string(c.runIndex + 1) + " " : std::string();
        part += "#" + std::to_string(c.probeNumber) + ": ";
        const auto count = [](int n, const char* what) {
            return std::to_string(n) + (n == 1 ? " reading " : " readings ") + what;
        };
        // One kind of change is named per probe: removed readings come before added ones, and
        // changed ones are named only when neither occurred.
        if (c.removed > 0)
            part += count(c.removed, "removed") + " at " + units->FormatTime(c.first.GetMilliseconds());
        else if (c.added > 0)
            part += count(c.added, "added") + " at " + units->FormatTime(c.first.GetMilliseconds());
        else {
            // One moment is written with "at", a stretch with "from" and "to". Three changed
            // readings on probe 2 begin as "#2: 3 readings changed from", followed by the two
            // times.
            part += count(c.changed, "changed") + " " +
                    (c.first == c.last ? "at " + units->FormatTime(c.first.GetMilliseconds())
                                       : "from " + units->FormatTime(c.first.GetMilliseconds()) + " to " + units->FormatTime(c.last.GetMilliseconds()));
            // The values before and after are added only when the comparison could name them.
            if (c.valueKnown)
                part += ", " + value(c, c.before) + " to " + value(c, c.after);
        }
        text += (text.empty() ? "" : "; ") + part;
    }
    // With six changed probes, four are written out and the text ends in "; 2 more probes".
    if (changes.size() > kProbesNamed)
        text += "; " + std::to_string(changes.size() - kProbesNamed) + " more probes";
    return CString(text.c_str());
}

// Accepts null and hands null back, so handlers may call it before they test the run.
std::shared_ptr<const SRunReadingsState> CKalvixDoc::TakeReadingsForUndo(const CVekfile* run) const
{
    return run != nullptr ? run->TakeReadingsState() : nullptr;
}

// Adds a step to the current entry's undo list. The caller fills one of the three states and
// leaves the others null. A run other than the current one is ignored, because the step would land
// in the wrong entry's list.
void CKalvixDoc::KeepReadingsForUndo(const CVekfile* run, std::shared_ptr<const SRunReadingsState> before,
                                     std::shared_ptr<const SRunCorrectionsState> corrections,
                                     std::shared_ptr<const SVirtualProbesUndo> virtualProbes)
{
    CFileManager* entry = GetEntry(m_nCurrent);
    if (entry == nullptr || run == nullptr || (before == nullptr && corrections == nullptr && virtualProbes == nullptr) ||
        run != GetVekfile())
        return;
    auto& steps = entry->GetReadingsUndo();
    // Each step holds a copy of every reading: the oldest go first.
    constexpr std::size_t kMaxReadingsUndoSteps = 10;
    // Makes room for the new step before it is added: with 10 steps, 10 - 10 + 1 = 1 goes and 9
    // stay, so the list is back at 10 afterwards.
    if (steps.size() >= kMaxReadingsUndoSteps)
        steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() - kMaxReadingsUndoSteps + 1));
    // SwapReadingsStep looks at which member is set to choose how to undo, and takes the readings
    // when none of the others is. A step must therefore never be stored with all of them empty,
    // which the test above ensures.
    steps.push_back({run, std::move(before), std::move(corrections), std::move(virtualProbes), {}});
    // A new edit: what was taken back stays taken back.
    entry->GetReadingsRedo().clear();
}

// For edits that bring their own way back as a function instead of a stored state. Such a step can
// be undone but not redone. What the function captures must live as long as the step stays in the
// list.
void CKalvixDoc::KeepRunEditForUndo(const CVekfile* run, std::function<void()> restore)
{
    CFileManager* entry = GetEntry(m_nCurrent);
    if (entry == nullptr || run == nullptr || !restore || run != GetVekfile())
        return;
    auto& steps = entry->GetReadingsUndo();
    // The same limit as for the readings, since both kinds share one list and are undone in the
    // order they were made.
    constexpr std::size_t kMaxUndoSteps = 10;
    if (steps.size() >= kMaxUndoSteps)
        steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() - kMaxUndoSteps + 1));
    steps.push_back({run, nullptr, nullptr, nullptr, std::move(restore)});
    // A new edit: what was taken back stays taken back.
    entry->GetReadingsRedo().clear();
}

// True only when the last step was made on the run now shown; the entry's run may have been
// replaced since.
bool CKalvixDoc::CanUndoReadingsEdit() const
{
    // m_files is indexed directly below, so the index has to be checked here.
    if (m_nCurrent < 0 || m_nCurrent >= GetEntryCount())
        return false;
    const CFileManager& entry = m_files[static_cast<std::size_t>(m_nCurrent)];
    return entry.CanUndoReadings() && entry.GetReadingsUndoRun() == GetVekfile();
}

bool CKalvixDoc::CanRedoReadingsEdit() const
{
    if (m_nCurrent < 0 || m_nCurrent >= GetEntryCount())
        return false;
    // The cast only gives access to the redo list from a const method; nothing is changed through
    // it.
    CFileManager& entry = const_cast<CFileManager&>(m_files[static_cast<std::size_t>(m_nCurrent)]);
    return !entry.GetReadingsRedo().empty() && entry.GetReadingsRedoRun() == GetVekfile();
}

namespace {

// Takes the last step of one list back to the state it holds, keeping the
// state it leaves as the last step of the other list (Undo: from the undo
// steps to the redo steps; Redo: the other way).
// The definitions of an undo step put back on the run (their probes are
// made by the caller).
void PutBackVirtualProbeDefinitions(CVekfile& run, const SVirtualProbesUndo& state)
{
    // The present definitions go first, otherwise those put back would be added to them.
    run.ClearDerivedProbeParameters(false);
    for (const SVirtualProbeDefinition& definition : state.definitions) {
        // The first derivative has its own call because it alone needs a period; the others pass
        // their kind instead.
        if (definition.kind == CVirtualProbeCalculationParameters::kindFirstDerivative)
            run.AddFirstDerivativeProbe(definition.enabled, definition.selection, CMilliseconds(definition.periodMs));
        else
            run.AddDerivedProbe(definition.enabled, definition.selection, definition.kind);
    }
}

// Moves one step from one list to the other and applies it; undo and redo differ only in which
// list is passed as which. Returns true only when readings were put back, so that the caller then
// runs OnRunReadingsChanged. In the other cases the callback does the follow-up work, and false
// keeps the run from being recalculated twice.
bool SwapReadingsStep(std::vector<CFileManager::SReadingsUndoStep>& from,
                      std::vector<CFileManager::SReadingsUndoStep>& to, CVekfile* run,
                      const std::function<void(const SRunCorrectionsState&)>& restoreCorrections,
                      const std::function<void(const SVirtualProbesUndo&)>& restoreVirtualProbes,
                      const std::function<CString(const SRunReadingsState& left)>& describe,
                      const std::function<void(const std::function<void()>& restore)>& restoreEdit)
{
    if (from.empty())
        return false;
    // A copy, because pop_back destroys the element while its state is still needed.
    const CFileManager::SReadingsUndoStep step = from.back();
    from.pop_back();
    // A prediction's run made again since: its edits went with the old one.
    if (step.run != run) {
        // The states belong to a run that is no longer there, so neither list can be applied to
        // the present one.
        from.clear();
        to.clear();
        return false;
    }
    if (step.corrections != nullptr) {
        // The present corrections are stored before the callback overwrites them; in the opposite
        // order the step would hold the restored state and lead nowhere.
        to.push_back({run, nullptr, run->TakeCorrectionsState(), nullptr, {}});
        restoreCorrections(*step.corrections);
        return false;
    }
    // The function holds no state for the way forward, so the other list is emptied instead of
    // getting a step that could not be applied.
    if (step.restore) {
        // An edit a window kept: put back, and not to be made again.
        to.clear();
        restoreEdit(step.restore);
        return false;
    }
    if (step.virtualProbes != nullptr) {
        auto now = std::make_shared<SVirtualProbesUndo>();
        // Includes the definitions switched off, like the state taken before the dialog, so going
        // back and forth loses none.
        now->definitions = VirtualProbeDefinitions(*run, false);
        to.push_back({run, nullptr, nullptr, std::move(now), {}});
        restoreVirtualProbes(*step.virtualProbes);
        return false;
    }
    // The one snapshot serves twice: as the step for the way back and as the state the audit text
    // is compared with.
    auto left = run->TakeReadingsState();
    to.push_back({run, left, nullptr, nullptr, {}});
    run->RestoreReadings(*step.before);
    // Recorded after the restore, as the text describes the difference between the state left and
    // the run as it now stands. An undo thus gets an audit entry of its own.
    run->RecordReadingsEdit(describe(*left));
    return true;
}

}  // namespace

void CKalvixDoc::UndoReadingsEdit()
{
    CloseEditTools(FALSE);
    CFileManager* entry = GetEntry(m_nCurrent);
    // The step's run is not compared here; SwapReadingsStep does that and drops both lists when it
    // differs.
    if (entry != nullptr && entry->CanUndoReadings())
        SwapReadingsEdit(entry->GetReadingsUndo(), entry->GetReadingsRedo());
}

void CKalvixDoc::RedoReadingsEdit()
{
    CloseEditTools(FALSE);
    CFileManager* entry = GetEntry(m_nCurrent);
    // Same path with the lists exchanged, so the state left by a redo can be undone again.
    if (entry != nullptr && CanRedoReadingsEdit())
        SwapReadingsEdit(entry->GetReadingsRedo(), entry->GetReadingsUndo());
}

void CKalvixDoc::SwapReadingsEdit(std::vector<CFileManager::SReadingsUndoStep>& from,
                                  std::vector<CFileManager::SReadingsUndoStep>& to)
{
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    // The callbacks give the free function access to the document's methods without making it a
    // member.
    if (SwapReadingsStep(from, to, run,
                         [&](const SRunCorrectionsState& state) { UndoCorrectionChange(run, state); },
                         [&](const SVirtualProbesUndo& state) {
                             // Definitions first, then the probes: ApplyVirtualProbeDefinitions
                             // builds them from what the run now holds.
                             PutBackVirtualProbeDefinitions(*run, state);
                             ApplyVirtualProbeDefinitions(run);
                         },
                         [&](const SRunReadingsState& left) { return DescribeReadingsEdit(*run, left); },
                         [&](const std::function<void()>& restore) {
                             // The function changes the run only; the title, the results and the
                             // views are brought up to date here.
                             restore();
                             UpdateEntryTitle(TRUE, m_nCurrent);
                             RecalculateVekfile(run, {.keepZoom = true, .calculateResults = true});
                             UpdateAllViews(kHintRunRecalculated);
                         }))
        OnRunReadingsChanged(run);
}

// The common end of every change to readings in these commands. The order matters: caches are
// dropped first, virtual probes are rebuilt from the new readings, then the results are
// calculated, and the views are told last.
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

// Expects the new definitions to be on the run already. It does not go through
// OnRunReadingsChanged, because the recorded readings are untouched.
void CKalvixDoc::ApplyVirtualProbeDefinitions(CVekfile* run)
{
    RebuildVirtualProbes(run);
    UpdateEntryTitle(TRUE, m_nCurrent);
    // The process zoom is used only if the run was already shown that way (mode 1).
    RecalculateVekfile(run, {.useProcessZoom = run->GetZoomMode() == 1, .keepZoom = true, .calculateResults = true});
    CHintFlag flag{kHintFlagNewResults};
    UpdateAllViews(kHintRedraw, &flag);
}

void CKalvixDoc::RebuildVirtualProbes(CVekfile* run)
{
    // The derived probes follow the definitions the dialog left: the old
    // ones go (with their probe-map entries) and the new ones are built.
    run->RemoveDerivedProbes(false);
    // Must follow the removal, or the old derived probes would stand beside the new ones.
    run->CalculateDerivedProbes();
    if (run->GetProbeCount() > 0)
        run->EnsureAnyProbeEnabled();
    // Loaded once, then used for both the run's probes and the product's probe map, so the two
    // show the same text.
    const CString differenceLabel(LoadStringText(kTemperatureDifferenceLabel).c_str());
    // A difference of two probes keeps the label that names them.
    const auto isPairDifference = [](const CProbeResult* probe) {
        // The cast fails for a probe that is not derived, so such a probe of measurement type 7
        // gets the general label.
        const auto* derived = dynamic_cast<const CDerivedProbeResult*>(probe);
        return derived != nullptr && derived->GetDerivedKind() == CDerivedProbeResult::kindDifference;
    };
    for (int i = 0; i < run->GetProbeCount(); ++i)
        if (CProbeResult* probe = run->GetProbeResult(i);
            probe != nullptr && probe->GetMeasurementType() == 7 && !isPairDifference(probe))
            probe->SetLabel(differenceLabel);
    CProcessFile* file = run->GetProcessFile();
    CProduct* product = file != nullptr ? file->GetProduct() : nullptr;
    if (product == nullptr)
        return;
    // The map has to match the run's probes before it is labelled, since the loop below pairs
    // entries and probes by index.
    SyncProductProbeMap(product, run);
    // Bounded by both counts, as the map may differ in length from the run's probes.
    for (int i = 0; i < product->GetProbeMapEntryCount() && i < run->GetProbeCount(); ++i)
        if (const CProbeResult* probe = run->GetProbeResult(i);
            probe != nullptr && probe->GetMeasurementType() == 7 && !isPairDifference(probe))
            if (CProbeMapEntry* entry = product->GetProbeMapEntry(i))
                entry->SetLabel(differenceLabel);
}

// Opens one of the modeless tools and returns TRUE only when it is really open. A second call for
// an open tool does nothing.
BOOL CKalvixDoc::OpenEditingWindow(ERunEditTool kind)
{
    if (IsEditToolOpen(kind))
        return FALSE;
    CVekfile* run = GetVekfile();
    // Zone lengths belong to the process file, so that tool needs one; the file is used again
    // below without another test.
    if (run == nullptr || (kind == kToolZoneLengths && run->GetProcessFile() == nullptr))
        return FALSE;
    if (kind == kToolOverlayAlignment)
        ZoomForTool(IsLiveEntry(m_nCurrent) ? TRUE : FALSE, FALSE);
    SEditToolRequest request;
    request.kind = kind;
    // Zone lengths take 2777, probe alignment 2775 and any other kind 3340.
    request.dialogTemplate = kind == kToolZoneLengths ? 2777 : kind == kToolProbeAlignment ? 2775 : 3340;
    request.run = run;
    // Both are needed: an answer to the request and a tool in it.
    if (!CCommandRunners::Run(request).has_value() || !request.tool)
        return FALSE;
    // The tool's ownership passes on here; the request no longer holds it afterwards.
    if (!OpenEditTool(kind, std::move(request.tool)))
        return FALSE;
    UpdateAllViews(kHintEditToolOpened);
    if (kind == kToolZoneLengths) {
        const CProcessFile* file = run->GetProcessFile();
        // With an unprotected or unlocked process file the closed hint follows the opened one at
        // once. For a protected file that is still locked only the opened hint is sent.
        if (!file->IsPasswordProtected() || file->IsUnlocked())
            UpdateAllViews(kHintEditToolClosed);
    }
    return TRUE;
}

// Passes the cursor on to each open tool; slots of closed tools are null.
void CKalvixDoc::OnEditCursorMoved(int line, long long timeMs)
{
    for (auto& tool : m_tools)
        if (tool)
            tool->OnCursorMoved(line, timeMs);
}

// Only remembers the time; ApplyPendingOvenStart puts it on the run. Without an open oven-start
// tool the value is dropped.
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

// Type 3 places the start by the pending temperature, types 0 and 1 by the pending time. Other
// types leave the start alone, but the survey check is still updated.
void CKalvixDoc::ApplyPendingOvenStart(CVekfile* run, int type)
{
    if (run == nullptr)
        return;
    // Read before the start is moved, because the last call needs the old start time.
    const CMilliseconds before = run->GetFirstStartTime();
    if (type == 3) {
        run->SetOvenStartAtLevel(m_pendingOvenStartCelsius, true, true, false, true);
    } else if (type == 0 || type == 1) {
        // The start lies on the run's sample grid; the overlays and the
        // analyses' windows follow it, and the recipe remembers it.
        const CMilliseconds time = SnapOvenStartIntoRun(*run, m_pendingOvenStartTime);
        // The snapped time, not the pending one, goes to both the run and the recipe, so the two
        // agree.
        run->SetOvenStartOffset(time, true, false, true);
        CProcessFile* file = run->GetProcessFile();
        // The recipe stores the start as time and as distance. The distance is calculated from the
        // time by the run, after its start has been set. Without a process file or recipe only the
        // run changes.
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
    // Joined as they are, so the folder has to end in a separator of its own.
    const CString target = request.folder + request.fileName;
    // A local run that lives only until it is saved; the original run is not changed into the
    // part.
    CVekfile part;
    part.CreateAdjustedProfile(run);
    CString name = target;
    const int dot = name.ReverseFind('.');
    const int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    // Only a dot after the last separator starts an extension. In "C:\runs.v2\part" the dot is at
    // 7 and the separator at 10, so nothing is cut. Without either, both are -1 and the name stays
    // whole.
    if (dot > slash)
        name = name.Left(dot);
    part.SetFilename(name);
    // Opened again, the part is the file it was saved to.
    part.SetKeepFilenameOnLoad(0);
    // Before the next line, which copies the full zoom into the user's zoom; the part then opens
    // showing all of itself.
    part.UpdateFullZoom();
    part.SetUserZoom(part.GetFullZoom());
    part.SetZoomMode(0);
    // When saving fails the part is dropped and nothing is opened.
    if (!SaveVekfileVerified(&part, FALSE, TRUE, 12, m_frame != nullptr ? m_frame->GetWindow() : nullptr, TRUE))
        return;
    if (request.openResult)
        OpenVekfile(part.GetFilename());
}

// Takes a new place from the views. runMemo chooses between the run's memos and the recipe's,
// which have separate indexes.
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
    // Type 0 has a text box and a point, so both move. Type 1 keeps a time only, and its value
    // stays 0 as when it was added.
    if (memo->GetMemoType() == 0) {
        memo->SetPosition(anchorTime, anchorValue);
        memo->SetEndPoint(endTime, endValue);
    } else if (memo->GetMemoType() == 1) {
        memo->SetPosition(anchorTime, 0.0);
    }
    // No hint is sent to the views here, so a caller that needs a redraw has to see to it.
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
    // The dialog works on a copy, so cancelling leaves the memo as it was.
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
    // An index without a memo ends here, so the title and the views are updated only after a real
    // removal.
    if (run == nullptr || run->GetMemo(index) == nullptr)
        return;
    run->RemoveMemo(index);
    UpdateEntryTitle(TRUE, m_nCurrent);
    UpdateAllViews(kHintMemosChanged);
}

// Sets both ends at once, in the order given and without clamping. As with MoveMemo, the views are
// not told.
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
    // Slope markers share the memos' hint, as when one is added.
    UpdateAllViews(kHintMemosChanged);
}
