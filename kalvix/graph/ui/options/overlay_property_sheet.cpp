#include "kalvix/graph/ui/options/overlay_property_sheet.h"

#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <QGuiApplication>
#include <QPushButton>

#include <algorithm>

namespace overlay_property_sheet {

constexpr int kOpsComparedSource = 1;
constexpr int kOpsComparedRunType = 3;
constexpr int kOpsWaveSolderRecipeType = 8;

struct SOpsWaitCursor
{
    SOpsWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SOpsWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    SOpsWaitCursor(const SOpsWaitCursor&) = delete;
    SOpsWaitCursor& operator=(const SOpsWaitCursor&) = delete;
};

std::unique_ptr<CVekfile> OpsCopy(const CVekfile& run)
{
    return std::unique_ptr<CVekfile>(CVekfile::CreateIndependentCopy(run));
}

} // namespace overlay_property_sheet

using namespace overlay_property_sheet;

COverlayPropertySheet::COverlayPropertySheet(UINT caption, QWidget* parent, UINT selectPage, int prediction)
    : CResizingPropertySheet(caption, parent, selectPage), m_bPrediction(prediction)
{
    if (QPushButton* apply = GetApplyButton())
        apply->hide();
}

COverlayPropertySheet::~COverlayPropertySheet()
{
    if (m_closeTimer)
        m_closeTimer->DestroyWindow();
    ClearLists();
}

void COverlayPropertySheet::ClearLists()
{
    m_keptOverlays.clear();
    m_keptOverlayVisible.clear();
    for (int i = 0; i < kMaxRunFiles; ++i) {
        m_runFiles[i].reset();
        m_runFileVisible[i] = 0;
        m_runFileChanged[i] = 0;
    }
}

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
            if (overlay->IsMultiLoggerRun()) {
                m_keptOverlays.push_back(OpsCopy(*overlay));
                m_keptOverlayVisible.push_back(run->IsOverlayVisible(k));
                continue;
            }
            if (slot >= kMaxRunFiles - 1 && HasFixedLastRunFile())
                break;
            m_runFiles[slot] = OpsCopy(*overlay);
            m_runFileVisible[slot] = run->IsOverlayVisible(k);
            if (slot + 1 == kMaxRunFiles)
                break;
            ++slot;
        }
    }
    m_nOverlayMode = run->m_nOverlayMode;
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

void COverlayPropertySheet::SetOverlayMode(int mode)
{
    m_nOverlayMode = mode;
    m_bChanged = 1;
}

CVekfile* COverlayPropertySheet::GetRunFile(int i) const
{
    return i >= 0 && i < kMaxRunFiles ? m_runFiles[i].get() : nullptr;
}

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

void COverlayPropertySheet::ApplyToRun()
{
    CVekfile* run = m_pRun;
    if (run == nullptr)
        return;
    SOpsWaitCursor wait;
    const CRecipe* recipe = run->GetRecipe();
    const bool lineSpeedFixed = recipe != nullptr && recipe->GetRecipeType() != kOpsWaveSolderRecipeType &&
                                recipe->GetLineSpeed().GetMode() == 1;
    if (m_bPrediction || lineSpeedFixed)
        run->SetOverlayMode(0);
    else if (m_nOverlayMode != run->m_nOverlayMode)
        run->SetOverlayMode(m_nOverlayMode);

    // The run files go back whether or not the run has a recipe; only the
    // recipe's curves would need one.
    if (m_bChanged) {
        run->DeleteOverlays(0);
        const auto add = [run](std::unique_ptr<CVekfile> copy, int visible) {
            const int index = run->AddOverlay(copy.get());
            if (index < 0)
                return;
            copy.release();
            run->SetOverlayVisible(index, visible);
        };
        for (std::size_t k = 0; k < m_keptOverlays.size(); ++k)
            add(OpsCopy(*m_keptOverlays[k]), m_keptOverlayVisible[k]);
        for (int i = 0; i < kMaxRunFiles; ++i) {
            if (!m_runFiles[i])
                continue;
            m_runFiles[i]->DeleteOverlays(0);
            std::unique_ptr<CVekfile> copy = OpsCopy(*m_runFiles[i]);
            if (m_bPrediction && copy->GetRunType() != kOpsComparedRunType)
                copy->AlignToRunByPeak(run);
            add(std::move(copy), m_runFileVisible[i]);
        }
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
    m_bChanged = 0;
    m_bClosedWithOk = 0;
    EndDialog(IDCANCEL);
}

void COverlayPropertySheet::OnOK()
{
    // Closed already (the live run's timer): nothing more is written.
    if (GetEndCode() != 0)
        return;
    CResizingPropertySheet::OnOK();
    if (GetEndCode() != IDOK)
        return;
    ApplyToRun();
    m_bClosedWithOk = 1;
}

void COverlayPropertySheet::OnCancel()
{
    DiscardChanges();
    m_bClosedWithOk = 0;
    CResizingPropertySheet::OnCancel();
}
