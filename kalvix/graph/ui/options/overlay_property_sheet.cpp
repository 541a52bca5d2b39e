/*
 * Holds working copies of a run's overlays and of its recipe's curves while the pages edit them,
 * and writes them back when the sheet is closed with OK. SetRun copies everything in, the getters
 * and setters serve the pages by slot, and ApplyToRun replaces the run's lists from the slots. The
 * setters raise m_bChanged, without which ApplyToRun leaves overlays and curves alone. Cancel and
 * the close timer drop the copies instead. The run itself is borrowed and must outlive its use
 * here.
 */
#include "kalvix/graph/ui/options/overlay_property_sheet.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"

#include <QGuiApplication>
#include <QPushButton>

#include <algorithm>

namespace overlay_property_sheet {

constexpr int kOpsComparedSource = 1;
constexpr int kOpsComparedRunType = 3;
constexpr int kOpsWaveSolderRecipeType = 8;

// Qt keeps override cursors on a stack, so each one set needs exactly one restore. The destructor
// does that on every return path, copying is deleted to prevent a second restore, and nested
// instances, as in ApplyToRun and WriteCurves, are harmless.
struct SOpsWaitCursor
{
    SOpsWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SOpsWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    SOpsWaitCursor(const SOpsWaitCursor&) = delete;
    SOpsWaitCursor& operator=(const SOpsWaitCursor&) = delete;
};

// The overloads give the sheet and the run separate objects, so an edit in a slot does not reach
// the run before ApplyToRun.
std::unique_ptr<CVekfile> OpsCopy(const CVekfile& run)
{
    return std::unique_ptr<CVekfile>(CVekfile::CreateIndependentCopy(run));
}

std::unique_ptr<CToleranceCurve> OpsCopy(const CToleranceCurve& curve)
{
    auto copy = std::make_unique<CToleranceCurve>();
    copy->CopyFrom(curve);
    return copy;
}

std::unique_ptr<CIdealCurve> OpsCopy(const CIdealCurve& curve)
{
    return std::make_unique<CIdealCurve>(curve);
}

// The trace of a tolerance curve laid on a run's probe to align it.
constexpr int kOpsCurveAlignTrace = 2;
// The help topics of the run-files page and of the curve pages.
constexpr UINT kRunFilesHelpTopic = 2791;
constexpr UINT kCurvesHelpTopic = 2793;

} // namespace overlay_property_sheet

using namespace overlay_property_sheet;

COverlayPropertySheet::COverlayPropertySheet(UINT caption, QWidget* parent, UINT selectPage, int prediction)
    : CResizingPropertySheet(caption, parent, selectPage), m_bPrediction(prediction)
{
    // Changes are written once, in OnOK, so there is nothing for an Apply button to do.
    if (QPushButton* apply = GetApplyButton())
        apply->hide();
    // The dialog font the options force, at their height.
    if (const IAppServices* services = GetAppServices())
        if (const CGlobalOptions* options = services->GetGlobalOptions()) {
            m_bUseDialogFont = options->GetForceDialogFont();
            m_nFontHeight = options->GetDialogFontHeight();
        }
    ConnectHelp([this] { OnHelp(); });
}

void COverlayPropertySheet::OnHelp()
{
    // Page index 0, or a negative one, opens the run-files topic; later pages share the curves
    // topic.
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(GetActiveIndex() <= 0 ? kRunFilesHelpTopic : kCurvesHelpTopic);
}

COverlayPropertySheet::~COverlayPropertySheet()
{
    // The timer's callback captures this sheet, so the timer is taken down before the lists are.
    if (m_closeTimer)
        m_closeTimer->DestroyWindow();
    ClearLists();
}

// Frees every copy and its flags but leaves m_pRun, m_bChanged and the overlay mode as they are.
// Callers that need those reset do it themselves.
void COverlayPropertySheet::ClearLists()
{
    m_keptOverlays.clear();
    m_keptOverlayVisible.clear();
    for (int i = 0; i < kMaxRunFiles; ++i) {
        m_runFiles[i].reset();
        m_runFileVisible[i] = 0;
        m_runFileChanged[i] = 0;
    }
    for (int j = 0; j < kMaxCurves; ++j) {
        m_toleranceCurves[j].reset();
        m_toleranceCurveSelected[j] = m_toleranceCurveChanged[j] = 0;
        m_idealCurves[j].reset();
        m_idealCurveSelected[j] = m_idealCurveChanged[j] = 0;
    }
    m_processCurve.reset();
    m_processCurveSelected = m_processCurveChanged = 0;
}

// True for a run of source type 1 and run type 3. Its last overlay is kept apart in the last slot,
// where the run-files page does not let it be replaced or removed.
bool COverlayPropertySheet::HasFixedLastRunFile() const
{
    return m_pRun != nullptr && m_pRun->GetSourceType() == kOpsComparedSource &&
           m_pRun->GetRunType() == kOpsComparedRunType;
}

int COverlayPropertySheet::GetFreeRunFileSlots() const
{
    // The run holds ten overlays at most, the kept ones among them.
    return std::max(0, kMaxRunFiles - GetKeptOverlayCount());
}

// Starts over from the given run, which stays the caller's. A null run leaves the sheet empty and
// ApplyToRun without effect.
void COverlayPropertySheet::SetRun(CVekfile* run)
{
    SOpsWaitCursor wait;
    ClearLists();
    m_bChanged = 0;
    m_pRun = run;
    if (run == nullptr)
        return;
    const int type = run->GetRunType();
    m_bSurveyRun = type == 4 || type == 5;
    m_bReflowSurveyRun = type == 6 || type == 7;
    m_bCombinedRun = type == 11;

    int n = run->GetOverlayCount();
    if (n > 0) {
        if (HasFixedLastRunFile()) {
            // The last overlay goes to the last slot, and lowering n keeps the loop below from
            // copying it a second time.
            --n;
            if (const CVekfile* last = run->GetOverlay(n)) {
                m_runFiles[kMaxRunFiles - 1] = OpsCopy(*last);
                m_runFileVisible[kMaxRunFiles - 1] = run->IsOverlayVisible(n);
            }
        }
        int slot = 0;
        for (int k = 0; k < n; ++k) {
            const CVekfile* overlay = run->GetOverlay(k);
            if (overlay == nullptr)
                continue;
            // Multi-logger overlays are set aside with their visibility: the page does not list
            // them, but ApplyToRun puts them back.
            if (overlay->IsMultiLoggerRun()) {
                m_keptOverlays.push_back(OpsCopy(*overlay));
                m_keptOverlayVisible.push_back(run->IsOverlayVisible(k));
                continue;
            }
            // Slots count only the listed overlays, so slot and k can differ: if overlay 1 of
            // three is a multi-logger run, overlays 0 and 2 land in slots 0 and 1. The last slot
            // is not filled here when it is reserved for the fixed file.
            if (slot >= kMaxRunFiles - 1 && HasFixedLastRunFile())
                break;
            m_runFiles[slot] = OpsCopy(*overlay);
            m_runFileVisible[slot] = run->IsOverlayVisible(k);
            if (slot + 1 == kMaxRunFiles)
                break;
            ++slot;
        }
    }
    if (const CRecipe* recipe = run->GetRecipe()) {
        // Slots keep the recipe's index, and a null curve leaves its slot empty.
        for (int j = 0; j < kMaxCurves && j < recipe->GetToleranceCurveCount(); ++j)
            if (const CToleranceCurve* curve = recipe->GetToleranceCurve(j)) {
                m_toleranceCurves[j] = OpsCopy(*curve);
                m_toleranceCurveSelected[j] = recipe->IsToleranceCurveSelected(j);
            }
        for (int j = 0; j < kMaxCurves && j < recipe->GetIdealCurveCount(); ++j)
            if (const CIdealCurve* curve = recipe->GetIdealCurve(j)) {
                m_idealCurves[j] = OpsCopy(*curve);
                m_idealCurveSelected[j] = recipe->IsIdealCurveSelected(j);
            }
        if (const CToleranceCurve* target = recipe->GetTargetProfile()) {
            m_processCurve = OpsCopy(*target);
            m_processCurveSelected = recipe->GetShowTargetProfile();
        }
    }
    m_nOverlayMode = run->m_nOverlayMode;
    // A run with separate logger tabs gets a timer that closes the sheet without writing. It is
    // created once, so another SetRun on this sheet does not start a second one.
    if (run->IsSeparateLoggerTabs() && !m_closeTimer) {
        m_closeTimer = std::make_unique<CTimer>();
        m_closeTimer->CreateTimerWindow(this);
        m_closeTimer->SetCallback([this](const STimerTick&) {
            OnCloseTimer();
            return 0;
        });
        m_closeTimer->SetInterval(kLiveCloseTime);
        m_closeTimer->Start();
    }
}

// Marks the sheet as changed even if the mode is the same as before.
void COverlayPropertySheet::SetOverlayMode(int mode)
{
    m_nOverlayMode = mode;
    m_bChanged = 1;
}

CVekfile* COverlayPropertySheet::GetRunFile(int i) const
{
    return i >= 0 && i < kMaxRunFiles ? m_runFiles[i].get() : nullptr;
}

// Takes ownership in every case: a run for an index out of range is deleted at once. Null empties
// the slot. A pointer from GetRunFile is dead once its slot is set again, and must not be passed
// back for the same slot, as reset would delete it.
void COverlayPropertySheet::SetRunFile(int i, CVekfile* run)
{
    if (i < 0 || i >= kMaxRunFiles) {
        delete run;
        return;
    }
    m_runFiles[i].reset(run);
    m_runFileVisible[i] = 1;
    m_runFileChanged[i] = 1;
    m_bChanged = 1;
}

int COverlayPropertySheet::IsRunFileVisible(int i) const
{
    return i >= 0 && i < kMaxRunFiles ? m_runFileVisible[i] : 0;
}

void COverlayPropertySheet::SetRunFileVisible(int i, int visible)
{
    if (i < 0 || i >= kMaxRunFiles)
        return;
    m_runFileVisible[i] = visible;
    m_runFileChanged[i] = 1;
    m_bChanged = 1;
}

CToleranceCurve* COverlayPropertySheet::GetToleranceCurve(int i) const
{
    return i >= 0 && i < kMaxCurves ? m_toleranceCurves[i].get() : nullptr;
}

// Owns the curve like SetRunFile. A new curve starts out selected, and its changed flag lets
// WriteCurves align it to the run.
void COverlayPropertySheet::SetToleranceCurve(int i, CToleranceCurve* curve)
{
    if (i < 0 || i >= kMaxCurves) {
        delete curve;
        return;
    }
    m_toleranceCurves[i].reset(curve);
    m_toleranceCurveSelected[i] = 1;
    m_toleranceCurveChanged[i] = 1;
    m_bChanged = 1;
}

int COverlayPropertySheet::IsToleranceCurveSelected(int i) const
{
    return i >= 0 && i < kMaxCurves ? m_toleranceCurveSelected[i] : 0;
}

// The changed flag is raised for a mere switch too, so a curve that is switched on again can be
// aligned anew on OK.
void COverlayPropertySheet::SetToleranceCurveSelected(int i, int selected)
{
    if (i < 0 || i >= kMaxCurves)
        return;
    m_toleranceCurveSelected[i] = selected;
    m_toleranceCurveChanged[i] = 1;
    m_bChanged = 1;
}

CIdealCurve* COverlayPropertySheet::GetIdealCurve(int i) const
{
    return i >= 0 && i < kMaxCurves ? m_idealCurves[i].get() : nullptr;
}

// Same ownership as SetToleranceCurve, but WriteCurves does not align ideal curves.
void COverlayPropertySheet::SetIdealCurve(int i, CIdealCurve* curve)
{
    if (i < 0 || i >= kMaxCurves) {
        delete curve;
        return;
    }
    m_idealCurves[i].reset(curve);
    m_idealCurveSelected[i] = 1;
    m_idealCurveChanged[i] = 1;
    m_bChanged = 1;
}

int COverlayPropertySheet::IsIdealCurveSelected(int i) const
{
    return i >= 0 && i < kMaxCurves ? m_idealCurveSelected[i] : 0;
}

void COverlayPropertySheet::SetIdealCurveSelected(int i, int selected)
{
    if (i < 0 || i >= kMaxCurves)
        return;
    m_idealCurveSelected[i] = selected;
    m_idealCurveChanged[i] = 1;
    m_bChanged = 1;
}

// Takes ownership; null removes the curve, and WriteCurves then leaves the recipe without a target
// profile.
void COverlayPropertySheet::SetProcessToleranceCurve(CToleranceCurve* curve)
{
    m_processCurve.reset(curve);
    m_processCurveSelected = 1;
    m_processCurveChanged = 1;
    m_bChanged = 1;
}

void COverlayPropertySheet::SetProcessToleranceCurveSelected(int selected)
{
    m_processCurveSelected = selected;
    if (selected == 0)
        m_processCurveChanged = 1;
    m_bChanged = 1;
}

// Empties the recipe's curve lists and refills them from the slots. This works because the slots
// hold copies of their own, not the recipe's objects.
void COverlayPropertySheet::WriteCurves(CVekfile& run, CRecipe& recipe)
{
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const bool autoAlign = options != nullptr && options->GetProductFamily() == kFamilyReflow &&
                           options->GetAutoAlignToleranceCurves() != 0;
    recipe.RemoveAllToleranceCurves();
    recipe.RemoveAllIdealCurves();
    recipe.SetTargetProfile(nullptr);
    for (int j = 0; j < kMaxCurves; ++j) {
        CToleranceCurve* added = nullptr;
        if (m_toleranceCurves[j]) {
            m_toleranceCurves[j]->DeleteOverlays(0);
            std::unique_ptr<CToleranceCurve> copy = OpsCopy(*m_toleranceCurves[j]);
            const int index = recipe.AddToleranceCurve(copy.get());
            // The recipe owns the copy only if it gave an index; otherwise the unique_ptr frees
            // it. The selection is set by that index rather than by j, since empty slots are
            // skipped and the two need not agree.
            if (index >= 0) {
                added = copy.release();
                recipe.SetToleranceCurveSelected(index, m_toleranceCurveSelected[j]);
            }
        }
        // A curve the user has just switched on is laid on the run's
        // fullest probe (survey and combined runs keep their own times).
        if (m_toleranceCurveChanged[j] && added != nullptr && autoAlign && m_toleranceCurveSelected[j] &&
            !IsReadOnlyRun()) {
            SOpsWaitCursor wait;
            const int probe = run.GetProbeWithMostValues();
            const CMilliseconds offset = run.CalculateAlignmentOffset(added, true, probe, kOpsCurveAlignTrace);
            // The offset goes to the curve now in the recipe, which added points to without owning
            // it; the sheet's own copy keeps its old offset.
            added->SetOvenStartOffset(offset, false, false, false);
        }
        if (m_idealCurves[j]) {
            m_idealCurves[j]->DeleteOverlays(0);
            std::unique_ptr<CIdealCurve> copy = OpsCopy(*m_idealCurves[j]);
            const int index = recipe.AddIdealCurve(copy.get());
            if (index >= 0) {
                copy.release();
                recipe.SetIdealCurveSelected(index, m_idealCurveSelected[j]);
            }
        }
    }
    if (m_processCurve) {
        recipe.SetTargetProfile(OpsCopy(*m_processCurve).release());
        recipe.SetShowTargetProfile(m_processCurveSelected);
    }
}

// Writes the mode first, then overlays and curves if anything changed, and finally drops the
// copies. The sheet therefore needs another SetRun before it can be used again.
void COverlayPropertySheet::ApplyToRun()
{
    CVekfile* run = m_pRun;
    if (run == nullptr)
        return;
    SOpsWaitCursor wait;
    const CRecipe* recipe = run->GetRecipe();
    const bool lineSpeedFixed = recipe != nullptr && recipe->GetRecipeType() != kOpsWaveSolderRecipeType &&
                                recipe->GetLineSpeed().GetMode() == 1;
    // A prediction, or a recipe other than type 8 with line speed mode 1, is held at mode 0
    // whatever the pages have set.
    if (m_bPrediction || lineSpeedFixed)
        run->SetOverlayMode(0);
    else if (m_nOverlayMode != run->m_nOverlayMode)
        run->SetOverlayMode(m_nOverlayMode);

    // The run files go back whether or not the run has a recipe; only the
    // recipe's curves would need one.
    if (m_bChanged) {
        run->DeleteOverlays(0);
        // The run takes over the copy only when it returns an index; on a negative one the copy is
        // freed here and the overlay is left out.
        const auto add = [run](std::unique_ptr<CVekfile> copy, int visible) {
            const int index = run->AddOverlay(copy.get());
            if (index < 0)
                return;
            copy.release();
            run->SetOverlayVisible(index, visible);
        };
        for (std::size_t k = 0; k < m_keptOverlays.size(); ++k)
            add(OpsCopy(*m_keptOverlays[k]), m_keptOverlayVisible[k]);
        // Slots are added in ascending order, so the file in the last slot ends up as the run's
        // last overlay, which is where SetRun looks for a fixed one.
        for (int i = 0; i < kMaxRunFiles; ++i) {
            if (!m_runFiles[i])
                continue;
            m_runFiles[i]->DeleteOverlays(0);
            std::unique_ptr<CVekfile> copy = OpsCopy(*m_runFiles[i]);
            // For a prediction the copy is aligned by peak before it is added, except for run type
            // 3.
            if (m_bPrediction && copy->GetRunType() != kOpsComparedRunType)
                copy->AlignToRunByPeak(run);
            add(std::move(copy), m_runFileVisible[i]);
        }
        // The curves belong to the recipe: without one they stay as they are.
        if (CRecipe* writable = run->GetRecipe())
            WriteCurves(*run, *writable);
        // Overrides the mode set above, since without overlays nothing is left to adjust.
        if (run->GetOverlayCount() == 0)
            run->SetOverlayMode(0);
        if (run->GetRunCount(true) == 0)
            run->m_bShowBaseRun = 1;
        m_bChanged = 0;
    }
    ClearLists();
}

void COverlayPropertySheet::DiscardChanges()
{
    ClearLists();
}

void COverlayPropertySheet::OnCloseTimer()
{
    if (m_closeTimer)
        m_closeTimer->Stop();
    DiscardChanges();
    // Must go with the emptied lists: if ApplyToRun ran with the flag still set, it would delete
    // the run's overlays and have none to put back.
    m_bChanged = 0;
    m_bClosedWithOk = 0;
    EndDialog(IDCANCEL);
}

void COverlayPropertySheet::OnOK()
{
    // Closed already (the live run's timer): nothing more is written.
    if (GetEndCode() != 0)
        return;
    // The base class decides whether the sheet may close. If it does not end with IDOK, the copies
    // stay as they are and the user can go on editing.
    CResizingPropertySheet::OnOK();
    if (GetEndCode() != IDOK)
        return;
    ApplyToRun();
    m_bClosedWithOk = 1;
}

void COverlayPropertySheet::OnCancel()
{
    // The copies go before the base class closes the sheet; the run has not been touched, so there
    // is nothing to restore.
    DiscardChanges();
    m_bClosedWithOk = 0;
    CResizingPropertySheet::OnCancel();
}
