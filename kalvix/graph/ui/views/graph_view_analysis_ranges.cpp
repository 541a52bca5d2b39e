// The time ranges of the area-under-curve and solar uniformity analyses on
// the profile chart while their option windows are open: the range shows
// the recipe's window, a drag of it reaches the document (which hands it to
// the window), its release has the analysis calculated again, and the
// window's edits redraw it.
#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/graph/ui/plugins/g_editable_range.h"
#include "kalvix/graph/ui/plugins/g_ranges.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/registered_message.h"

namespace {

constexpr int kAreaRangeAnalysisType = 12;
constexpr int kSolarRangeAnalysisType = 27;

int AnalysisRangeSlot(int analysisType)
{
    return analysisType == kAreaRangeAnalysisType ? 0 : analysisType == kSolarRangeAnalysisType ? 1 : -1;
}

bool IsRangeProcessFileEditable(const CVekfile* run)
{
    const CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    return file != nullptr && (!file->IsPasswordProtected() || file->IsUnlocked() != 0);
}

} // namespace

CGEditableRange* CGraphView::GetAnalysisRange(int analysisType) const
{
    if (analysisType == kAreaRangeAnalysisType)
        return dynamic_cast<CGEditableRange*>(m_areaUnderCurve);
    if (analysisType == kSolarRangeAnalysisType)
        return m_solarRange;
    return nullptr;
}

bool CGraphView::IsAnalysisRangeOpen(int analysisType) const
{
    const int slot = AnalysisRangeSlot(analysisType);
    return slot >= 0 && m_analysisRangeOpen[slot];
}

void CGraphView::RegisterAnalysisRangeHandlers()
{
    using kalvix::ui::OnWindowMessage;
    struct SRangeMessages
    {
        int analysisType;
        const char* changed;
        const char* shown;
    };
    for (const SRangeMessages& messages :
         {SRangeMessages{kAreaRangeAnalysisType, "Analysis View: Area Under Curve Options Changed",
                         "Analysis View: Show Area Options dlg"},
          SRangeMessages{kSolarRangeAnalysisType, "Analysis View: Solar Uniformity Options Changed",
                         "Analysis View: Show Solar Uniformity Options dlg"}}) {
        const int type = messages.analysisType;
        OnWindowMessage(this, RegisterWindowMessage(messages.changed), [this, type](CWindowMessageEvent& event) -> LRESULT {
            OnAnalysisRangeOptionsChanged(type, event.m_lParam != 0);
            return 0;
        });
        // Opening is the document's; the graph takes the range away on close.
        OnWindowMessage(this, RegisterWindowMessage(messages.shown), [this, type](CWindowMessageEvent& event) -> LRESULT {
            if (event.m_lParam == 0)
                HideAnalysisRange(type);
            return 0;
        });
    }
}

void CGraphView::OnAnalysisRangeOptionsChanged(int analysisType, bool recalculate)
{
    const int slot = AnalysisRangeSlot(analysisType);
    if (slot < 0)
        return;
    m_analysisRangeOpen[slot] = TRUE;
    if (recalculate && m_context.recalculateAnalysis)
        m_context.recalculateAnalysis(analysisType);
    ReapplyAnalysisRanges();
}

void CGraphView::HideAnalysisRange(int analysisType)
{
    const int slot = AnalysisRangeSlot(analysisType);
    if (slot < 0)
        return;
    m_analysisRangeOpen[slot] = FALSE;
    // The element stays drawn as the chart's options say; its cursors go.
    // The area under the curve stays drawn; the solar range goes with them.
    if (CGEditableRange* range = GetAnalysisRange(analysisType)) {
        if (analysisType != kAreaRangeAnalysisType)
            range->SetEnabled(FALSE);
        range->SetEditable(FALSE);
    }
}

void CGraphView::EndRangeEditing()
{
    if (m_furnaceRanges != nullptr && m_furnaceRanges->IsEditable())
        m_furnaceRanges->SetEditable(FALSE);
    for (const int type : {kAreaRangeAnalysisType, kSolarRangeAnalysisType})
        if (CGEditableRange* range = GetAnalysisRange(type); range != nullptr && range->IsEditable())
            range->SetEditable(FALSE);
}

void CGraphView::ReapplyAnalysisRanges()
{
    CVekfile* run = GetRun();
    CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    for (const int type : {kAreaRangeAnalysisType, kSolarRangeAnalysisType}) {
        CGEditableRange* range = GetAnalysisRange(type);
        if (range == nullptr || !IsAnalysisRangeOpen(type))
            continue;
        CMilliseconds start;
        CMilliseconds end;
        bool shown = false;
        if (type == kAreaRangeAnalysisType) {
            const auto* area = recipe != nullptr ? dynamic_cast<const CAreaUnderCurveAnalysisParameters*>(
                                                       recipe->FindAnalysisParameters(CAreaUnderCurveAnalysisParameters::kTypeCode, 0))
                                                 : nullptr;
            if (area != nullptr) {
                start = area->StartTime;
                end = area->EndTime;
                shown = area->UseTimeLimits != 0 && !run->IsRealTime() && IsRangeProcessFileEditable(run);
            }
        } else {
            const auto* solar = recipe != nullptr ? dynamic_cast<const CSolarAnalysisParameters*>(
                                                        recipe->FindAnalysisParameters(CSolarAnalysisParameters::kTypeCode, 0))
                                                  : nullptr;
            if (solar != nullptr) {
                start = solar->StartTime;
                end = solar->EndTime;
                shown = run->IsRealTime() || IsRangeProcessFileEditable(run);
            }
        }
        // Hooked once: the window answers a drag with its change message,
        // which comes back here while the range's handler still runs.
        if (const int slot = AnalysisRangeSlot(type); slot >= 0 && !m_analysisRangeHooked[slot]) {
            m_analysisRangeHooked[slot] = TRUE;
            range->SetRangeChangedCallback([this, type](const SRangeChangedEvent& moved) {
                if (IsAnalysisRangeOpen(type) && m_context.analysisRangeDragged)
                    m_context.analysisRangeDragged(type, moved.start, moved.end);
                return 0;
            });
            // The mouse released on the range: its analysis is calculated
            // again over the new window and the analysis pane follows.
            range->SetRangeDoneCallback([this, type](const SRangeDoneEvent&) {
                if (IsAnalysisRangeOpen(type) && m_context.recalculateAnalysis)
                    m_context.recalculateAnalysis(type);
                return 0;
            });
        }
        if (range->GetStart() != start || range->GetEnd() != end)
            range->SetRange(start, end);
        // The cursors are made anew on every switch: a drag under way keeps
        // its cursor only while nothing switches.
        const BOOL on = shown ? TRUE : FALSE;
        if (shown && !range->IsVisible())
            range->SetVisible(TRUE);
        if (range->IsEnabled() != on && (type != kAreaRangeAnalysisType || on))
            range->SetEnabled(on);
        if (range->IsEditable() != on)
            range->SetEditable(on);
    }
}
