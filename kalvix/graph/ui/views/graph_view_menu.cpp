// The graph view's context menu: the menu of the product family (or of the
// trend chart), its commands greyed, removed or checked for the run shown,
// tracked at the mouse; the chosen command goes to the document.
#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/dialogs/ui/runfile/vekfile_previewer_dlg.h"
#include "kalvix/dialogs/ui/three_d_graph_window.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/graph/ui/plugins/g_editable_range.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_memos.h"
#include "kalvix/graph/ui/plugins/g_slope_markers.h"
#include "kalvix/graph/ui/plugins/g_mouse_position.h"
#include "kalvix/graph/ui/plugins/g_ranges.h"
#include "kalvix/graph/ui/plugins/g_trend.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/chart/graph.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace graph_view_menu {

SGraphMenuItem* Find(std::vector<SGraphMenuItem>& items, UINT id)
{
    for (SGraphMenuItem& item : items) {
        if (item.id == id && !item.IsPopup())
            return &item;
        if (SGraphMenuItem* inner = Find(item.items, id))
            return inner;
    }
    return nullptr;
}

bool Remove(std::vector<SGraphMenuItem>& items, UINT id)
{
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->id == id && !it->IsPopup()) {
            items.erase(it);
            return true;
        }
        if (Remove(it->items, id))
            return true;
    }
    return false;
}

void Fill(QMenu& menu, const std::vector<SGraphMenuItem>& items)
{
    for (const SGraphMenuItem& item : items) {
        if (item.IsPopup()) {
            QMenu* sub = menu.addMenu(kalvix::ui::ToQString(item.text));
            sub->setEnabled(item.enabled);
            Fill(*sub, item.items);
        } else if (item.id == 0) {
            menu.addSeparator();
        } else {
            QAction* action = menu.addAction(kalvix::ui::ToQString(item.text));
            action->setData(static_cast<uint>(item.id));
            action->setEnabled(item.enabled);
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
        }
    }
}

} // namespace graph_view_menu

void SGraphMenu::Grey(UINT id)
{
    if (SGraphMenuItem* item = graph_view_menu::Find(items, id))
        item->enabled = false;
}

void SGraphMenu::Check(UINT id, bool checked)
{
    if (SGraphMenuItem* item = graph_view_menu::Find(items, id))
        item->checked = checked;
}

void SGraphMenu::Remove(UINT id)
{
    graph_view_menu::Remove(items, id);
}

const SGraphMenuItem* SGraphMenu::Find(UINT id) const
{
    return graph_view_menu::Find(const_cast<std::vector<SGraphMenuItem>&>(items), id);
}

UINT CGraphView::GetContextMenuResource() const
{
    const int family = GetProductFamily();
    if (GetRun() == nullptr && GetTrend() != nullptr)
        return family == kFamilyFurnace ? 3142 : 3020;
    switch (family) {
    case kFamilyFurnace: return 3022;
    case kFamilyFood: return 3016;
    case kFamilyKiln: return 3018;
    case kFamilySolar: return 3264;
    case kFamilyReflow: return 254;
    default: return 3016;
    }
}

void CGraphView::PrepareContextMenu(SGraphMenu& menu, bool remove)
{
    menu.Grey(32840);
    if (remove) {
        menu.Remove(32840);
        menu.Remove(32842);
    }
    // The saved zooms' popup: the first popup whose first command is the
    // first saved zoom.
    for (auto it = menu.items.begin(); it != menu.items.end(); ++it)
        if (it->IsPopup() && !it->items.empty() && it->items.front().id == 32845) {
            if (remove)
                menu.items.erase(it);
            else
                it->enabled = false;
            break;
        }
}

bool CGraphView::BuildContextMenu(SGraphMenu& menu)
{
    if (m_displayMode != 0 && m_displayMode != 1 && m_displayMode != 2 && m_displayMode != 6 && m_displayMode != 7)
        return false;
    if (!m_context.loadMenu)
        return false;
    menu.items = m_context.loadMenu(GetContextMenuResource());
    if (menu.items.empty())
        return false;
    const int family = GetProductFamily();
    const bool thermoFamily = family == kFamilyOven || family == kFamilyFood || family == kFamilyFurnace;
    CVekfile* run = GetRun();
    CSimpleTrendAnalysis* trend = run == nullptr ? GetTrend() : nullptr;
    const int runType = run != nullptr ? run->GetRunType() : 0;
    const bool typeA = runType == 4 || runType == 5;
    const bool typeB = runType == 6 || runType == 7;
    const int overlays = run != nullptr ? run->GetOverlayCount() : 0;
    const CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    const int curves = recipe != nullptr ? recipe->GetToleranceCurveCount(1) : 0;
    const bool separateTabs = run != nullptr && run->IsSeparateLoggerTabs();
    const int state = m_context.documentState ? m_context.documentState() : 0;
    auto grey = [&menu](std::initializer_list<UINT> ids) {
        for (UINT id : ids)
            menu.Grey(id);
    };
    if (family == kFamilyFood)
        menu.Remove(32996);
    if ((state & kDocumentLiveRun) && separateTabs) {
        grey({32871, 32873});
        if (overlays == 0 && curves == 0)
            grey({32992});
        grey({32891, 32920, 32806});
        if (thermoFamily) {
            grey({32936});
            menu.Check(32935, true);
        }
        grey({32837, 32842});
        PrepareContextMenu(menu, true);
        grey({32877, 32969, 32996});
    } else if (run == nullptr && trend == nullptr) {
        grey({32835, 32836, 32859, 32871, 32873, 32992, 32891, 32920, 32806});
        if (thermoFamily)
            grey({32936, 32935});
        grey({32837, 32877, 32838, 32839, 32842});
        PrepareContextMenu(menu, false);
        menu.Remove(32924);
        grey({32799, 32969, 32996});
    } else if (state & kDocumentRangeEditing) {
        grey({32836, 32859, 32871, 32873, 32992, 32891, 32920, 32806});
        if (thermoFamily)
            grey({32936});
        grey({32837, 32877});
        PrepareContextMenu(menu, false);
        menu.Remove(32924);
        grey({32842, 32816, 32799, 32969});
    } else if (state & kDocumentAdjusting) {
        grey({32859, 32871, 32873, 32992, 32891, 32806});
        if (thermoFamily) {
            grey({32936});
            menu.Check(32935, true);
        }
        grey({32816});
    } else if (trend != nullptr) {
        // The trend point under the mouse: the commands that act on one run
        // of the trend.
        const int runs = trend->GetRunCount();
        m_trendPointIndex = -1;
        if (runs >= 2 && m_trendChart != nullptr && m_trendMousePosition != nullptr && m_trendMenuPoint.x() >= 0)
            m_trendPointIndex = FindTrendRunAt(m_trendMenuPoint.x(), m_trendMenuPoint.y(),
                                               m_trendMousePosition->GetHitTolerance());
        if (runs < 3 || m_trendPointIndex < 0)
            grey({32949});
        if (m_trendPointIndex < 0)
            grey({32959});
        // The ZAV trend edits its limits (32958); the others their selection
        // and limits (32947). A furnace trend changes its runs only as a ZAV
        // trend, the other families only when not one.
        const bool zav = trend->GetTrendType() == 1;
        if (family == kFamilyFurnace && !zav)
            grey({32958, 32948});
        else if (family != kFamilyFurnace && zav)
            grey({32947, 32948});
        if (trend->GetName().IsEmpty())
            grey({32929});
    } else {
        const int mode = m_displayMode;
        if (thermoFamily) {
            menu.Check(32806, mode == 1);
            menu.Check(32935, mode == 0);
            menu.Check(32936, mode == 6);
        } else {
            menu.Check(32806, mode == 1);
        }
        const int saved = run->GetSavedZoomCount();
        if (saved == 0 || mode == 1)
            PrepareContextMenu(menu, false);
        menu.Remove(32924);
        if (saved <= 10)
            menu.Remove(32856);
        if (saved >= 1 && saved <= 9)
            for (UINT id = 32845 + saved; id <= 32854; ++id)
                menu.Remove(id);
        const COven* oven = run->GetOven();
        // Zone lengths are those of the zones inside the oven.
        if (oven == nullptr || oven->GetZoneCount(0, 1) == 0)
            grey({32871});
        const bool specialRun = runType == 11;
        const CGlobalOptions* options = GetGlobalOptions();
        const bool alignProbes = options != nullptr && options->GetAlwaysAllowAdjustProbeAlignment();
        const bool alignOverlays = options != nullptr && options->GetAlwaysAllowAdjustOverlayAlignment();
        if (m_predictionShown)
            grey({32996, 32920});
        if (specialRun)
            grey({32996, 32969});
        if (m_predictionShown || typeA || specialRun) {
            grey({32871, 32859});
            if (!alignProbes)
                grey({32873});
            if (!alignOverlays)
                grey({32992});
        }
        if (saved > 0 && run->GetZoomMode() == 2) {
            const int index = FindSavedZoom(run, &run->GetUserZoom());
            if (index >= 0)
                menu.Check(32845 + static_cast<UINT>(index), true);
        }
        if (mode == 1)
            grey({32838, 32839, 32842});
        if (mode == 1 || mode == 6)
            grey({32920, 32859, 32891, 32996});
        if (typeA)
            grey({32920});
        if (typeB) {
            const CProcessFile* process = run->GetProcessFile();
            if (process == nullptr || oven == nullptr || recipe == nullptr)
                grey({32871, 32839});
            if (!alignProbes)
                grey({32873});
        }
        if (overlays > 0) {
            if (curves == 0 || typeA || typeB)
                grey({32891});
        } else if (curves == 0) {
            grey({32992, 32891});
        } else if (typeA || typeB) {
            grey({32891});
        }
    }
    return true;
}

int CGraphView::FindTrendRunAt(long x, long y, double maxPixels) const
{
    const CSimpleTrendAnalysis* trend = GetTrend();
    if (trend == nullptr || m_trendChart == nullptr || m_trend == nullptr)
        return -1;
    const CRect plot = m_trendChart->GetPlotRect();
    if (plot.Width() <= 0 || plot.Height() <= 0 || !plot.PtInRect(CPoint(static_cast<int>(x), static_cast<int>(y))))
        return -1;
    const double left = m_trendChart->GetAxisScalesMin(atBottom);
    const double right = m_trendChart->GetAxisScalesMax(atBottom);
    const double bottom = m_trendChart->GetAxisScalesMin(atLeft);
    const double top = m_trendChart->GetAxisScalesMax(atLeft);
    if (!(right > left) || !(top > bottom))
        return -1;
    // The points where the trend element puts them: the run's offset (hours
    // or days) after the trend's start, the value as the user reads it.
    const int parameters = m_trend->GetParameterIndex();
    const int first = m_trend->GetAllItems() ? 0 : m_trend->GetItemIndex();
    const int last = m_trend->GetAllItems() ? trend->GetItemCount() - 1 : first;
    const bool days = trend->IsOffsetInDays() != 0;
    const double limit = maxPixels < 0.0 ? -1.0 : maxPixels * maxPixels;
    double best = -1.0;
    int run = -1;
    for (int item = std::max(0, first); item <= last; ++item) {
        const CTrendAnalysisResult* result = trend->GetResult(parameters, item);
        if (result == nullptr || !result->IsActive())
            continue;
        for (int j = 0; j < trend->GetRunCount(); ++j) {
            const double value = result->GetValue(j);
            if (!IsValidValue(value))
                continue;
            const double offset = trend->GetRunOffset(j);
            const double at = trend->GetStartDate() + (days ? offset : offset / 24.0);
            const double dx = plot.left + (at - left) * plot.Width() / (right - left) - static_cast<double>(x);
            const double dy = plot.top + (top - TrendValueToDisplay(value)) * plot.Height() / (top - bottom) -
                              static_cast<double>(y);
            const double distance = dx * dx + dy * dy;
            if ((limit < 0.0 || distance <= limit) && (best < 0.0 || distance < best)) {
                best = distance;
                run = j;
            }
        }
    }
    return run;
}

void CGraphView::DestroyRunPreviewer()
{
    delete m_runPreviewer.data();
    m_runPreviewer.clear();
}

int CGraphView::OpenRunPreview(long x, long y)
{
    DestroyRunPreviewer();
    const CSimpleTrendAnalysis* trend = GetTrend();
    if (m_displayMode != 7 || trend == nullptr || !m_context.loadPreviewRun)
        return 0;
    const int run = FindTrendRunAt(x, y, -1.0);
    const CString path = run >= 0 ? trend->GetFilePathAt(run) : CString();
    if (path.IsEmpty())
        return 0;
    std::unique_ptr<CVekfile> loaded;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        loaded = m_context.loadPreviewRun(path);
        QApplication::restoreOverrideCursor();
    }
    // A file that cannot be loaded shows nothing.
    if (!loaded)
        return 0;
    auto* popup = new CVekfilePreviewerDlg(window(), std::move(loaded), GetUnitsFormatter());
    m_runPreviewer = popup;
    popup->ShowNear(m_trendChart->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y))));
    return 1;
}

namespace graph_view_menu {

// The menu of a memo or slope marker tracked at the point of the profile
// chart; the command chosen, 0 when none.
UINT TrackMarkerMenu(CGraphView& view, const SGraphViewContext& context, UINT resource, const QPoint& point)
{
    if (!context.loadMenu)
        return 0;
    SGraphMenu menu;
    menu.items = context.loadMenu(resource);
    if (menu.items.empty())
        return 0;
    QMenu popup(&view);
    Fill(popup, menu.items);
    QWidget* chart = view.GetProfileChart();
    const QPoint global = (chart != nullptr ? chart : static_cast<QWidget*>(&view))->mapToGlobal(point);
    QAction* chosen = kalvix::ui::TrackPopupMenu(popup, global);
    return chosen != nullptr ? chosen->data().toUInt() : 0;
}

// A value the profile chart shows as degrees C.
double ChartTemperatureToCelsius(bool celsius, double value)
{
    return celsius ? value : (value - 32.0) / 1.8;
}

} // namespace graph_view_menu

int CGraphView::OnMemoMoved(const SMemoMovedEvent& event)
{
    if (m_profileChart != nullptr)
        m_profileChart->update();
    // Memos of the recipe (marker 0) and of the run (1); the others are
    // not the document's.
    if (!m_context.moveMemo || event.marker > 1 || event.memoIndex < 0)
        return 0;
    const bool celsius = IsCelsiusDisplay();
    m_context.moveMemo(event.memoIndex, event.marker == 1 ? TRUE : FALSE,
                       CMilliseconds(static_cast<long long>(std::llround(event.endTime))),
                       graph_view_menu::ChartTemperatureToCelsius(celsius, event.endValue),
                       CMilliseconds(static_cast<long long>(std::llround(event.positionTime))),
                       graph_view_menu::ChartTemperatureToCelsius(celsius, event.positionValue));
    return 1;
}

int CGraphView::OnSlopeMarkerMoved(const SSlopeMarkerMovedEvent& event)
{
    if (!m_context.moveSlopeMarker || event.index < 0)
        return 0;
    const bool celsius = IsCelsiusDisplay();
    m_context.moveSlopeMarker(event.index, CMilliseconds(static_cast<long long>(std::llround(event.tailTime))),
                              graph_view_menu::ChartTemperatureToCelsius(celsius, event.tailValue),
                              CMilliseconds(static_cast<long long>(std::llround(event.headTime))),
                              graph_view_menu::ChartTemperatureToCelsius(celsius, event.headValue));
    return 1;
}

int CGraphView::OnMemoContextMenu(int index, const QPoint& point)
{
    return ShowMarkerMenu(m_memoMenuIndex, index, kMemoMenuResource, {ID_EDIT_MEMO, ID_DELETE_MEMO}, point);
}

int CGraphView::OnSlopeMarkerContextMenu(int index, const QPoint& point)
{
    return ShowMarkerMenu(m_slopeMarkerMenuIndex, index, kSlopeMarkerMenuResource, {ID_DELETE_SLOPE_MARKER}, point);
}

int CGraphView::ShowMarkerMenu(int& menuIndex, int index, UINT resource, std::initializer_list<UINT> commands,
                               const QPoint& point)
{
    if (index < 0)
        return 0;
    menuIndex = index;
    m_markerMenuShown = TRUE;
    const UINT command = graph_view_menu::TrackMarkerMenu(*this, m_context, resource, point);
    if (std::find(commands.begin(), commands.end(), command) != commands.end() && m_context.markerCommand)
        m_context.markerCommand(command, menuIndex);
    return 1;
}

void CGraphView::ShowContextMenu(CGraph* chart, const QPoint& point)
{
    if (m_menuOpen)
        return;
    SGraphMenu menu;
    if (!BuildContextMenu(menu))
        return;
    m_menuOpen = TRUE;
    QMenu popup(this);
    graph_view_menu::Fill(popup, menu.items);
    const QPoint global = (chart != nullptr ? static_cast<QWidget*>(chart) : this)->mapToGlobal(point + QPoint(0, 15));
    QAction* chosen = kalvix::ui::TrackPopupMenu(popup, global);
    m_menuOpen = FALSE;
    if (chosen != nullptr && m_context.runCommand)
        m_context.runCommand(chosen->data().toUInt());
}

LRESULT CGraphView::OnTabControlClicked(WPARAM wParam, LPARAM lParam)
{
    if (!m_tabClickedHandler)
        return 0;
    QPoint point;
    if (wParam != 0 && lParam != 0) {
        const auto* at = reinterpret_cast<const POINT*>(lParam);
        point = QPoint(at->x, at->y);
    }
    m_tabClickedHandler(wParam != 0, point);
    return 1;
}

void CGraphView::OnActivateView(bool activate, QWidget* activated, QWidget* deactivated)
{
    (void)deactivated;
    if (activate && activated == this && m_viewDataVisible) {
        const bool chartShown = (m_displayMode == 0 && m_profileChart != nullptr)
                                || (m_displayMode == 1 && m_chart3D != nullptr) || m_displayMode == 6
                                || m_displayMode == 7;
        if (chartShown)
            SetAxisRedrawPending(TRUE);
    }
    if (m_lines3DWindow != nullptr)
        m_lines3DWindow->SetViewActive(activate && activated == this);
}

void CGraphView::OnActivateFrame(int state)
{
    if (m_lines3DWindow != nullptr)
        m_lines3DWindow->SetViewActive(state != 0);
}

void CGraphView::ApplyFurnaceSurveyRanges()
{
    if (m_furnaceRanges == nullptr)
        return;
    CVekfile* run = GetRun();
    CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    auto* survey = recipe != nullptr ? dynamic_cast<CFurnaceSurveyAnalysisParameters*>(
                                           recipe->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
                                     : nullptr;
    // The survey's display options colour the windows, show or hide their
    // limit lines and whether the windows are drawn at all.
    using Display = CFurnaceSurveyAnalysisDisplayOptions;
    const Display* display = nullptr;
    for (int s = 0; run != nullptr && display == nullptr && s < run->GetResultsSetCount(); ++s)
        if (const CResultsSet* set = run->GetResultsSet(s))
            for (int a = 0; display == nullptr && a < set->GetAnalysisCount(); ++a) {
                const CAnalysis* analysis = set->GetAnalysis(a);
                if (analysis != nullptr && analysis->GetType() == CFurnaceSurveyAnalysisParameters::kTypeCode
                    && analysis->GetInstance() == 0)
                    display = dynamic_cast<const Display*>(analysis->GetDisplayOptions());
            }
    if (display != nullptr) {
        m_furnaceRanges->SetFillColour(static_cast<COLORREF>(display->GetSwitch(Display::kGraphRangeColour)));
        m_furnaceRanges->SetSelectedFillColour(static_cast<COLORREF>(display->GetSwitch(Display::kCurrentRangeColour)));
        m_furnaceRanges->SetShowLimits(display->GetSwitch(Display::kShowHorizontalLimits) != 0 ? TRUE : FALSE);
    }
    const BOOL shown = survey != nullptr && (display == nullptr || display->GetSwitch(Display::kShowGraphRange) != 0);
    if (survey == m_furnaceRanges->GetParameters()) {
        // The same set points, perhaps changed in place (the survey's Finish
        // finds their approach starts, its settings move their windows):
        // drawn as they are now, unless the user is dragging them.
        if (survey != nullptr && !m_furnaceRanges->IsEditable())
            m_furnaceRanges->Rebuild();
        if ((m_furnaceRanges->IsEnabled() != 0) != (shown != 0))
            m_furnaceRanges->SetEnabled(shown);
        else if (m_profileChart != nullptr)
            m_profileChart->Repaint();
        return;
    }
    m_furnaceRanges->SetEnabled(FALSE);
    m_furnaceRanges->SetParameters(survey);
    m_furnaceRanges->SetEnabled(shown);
}

int CGraphView::GetSelectedResultsSetType(const CVekfile* run) const
{
    const int index = m_context.selectedResultsSet ? m_context.selectedResultsSet() : -1;
    const CResultsSet* set = run != nullptr && index >= 0 && index < run->GetResultsSetCount()
                                 ? run->GetResultsSet(index)
                                 : nullptr;
    return set != nullptr && set->GetAnalysisCount() > 0 ? set->GetAnalysisType(0) : CResultsSet::kTypeNone;
}

void CGraphView::SelectFurnaceSurveyRange(const CVekfile* run)
{
    if (m_furnaceRanges == nullptr || m_furnaceRanges->IsEditable() || run == nullptr)
        return;
    const BOOL highlight = GetSelectedResultsSetType(run) == CFurnaceSurveyAnalysisParameters::kTypeCode;
    const CRecipe* recipe = run->GetRecipe();
    const auto* survey = recipe != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                                                 recipe->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
                                           : nullptr;
    const int selected = survey != nullptr ? survey->GetSelectedSetPoint() : 0;
    if (highlight == m_furnaceRanges->GetHighlightSelected() && selected == m_furnaceRanges->GetSelectedSetPoint())
        return;
    m_furnaceRanges->SetHighlightSelected(highlight);
    m_furnaceRanges->SetSelectedSetPoint(selected);
    if (m_profileChart != nullptr)
        m_profileChart->RefreshAllPlugins("CGRanges", 0, 0);
}

void CGraphView::UpdateAreaUnderCurveMode(const CVekfile* run)
{
    auto* area = dynamic_cast<CGAreaUnderCurveRange*>(m_areaUnderCurve);
    if (run == nullptr || area == nullptr)
        return;
    const BOOL fill = GetProductFamily() != kFamilySolar
                      || GetSelectedResultsSetType(run) == CAreaUnderCurveAnalysisParameters::kTypeCode;
    if (fill == area->m_fillEnabled)
        return;
    area->m_fillEnabled = fill;
    if (m_profileChart != nullptr)
        m_profileChart->RefreshAllPlugins("CGAreaUnderCurveRange", 0, 0);
}

void CGraphView::RegisterMessageHandlers()
{
    using kalvix::ui::OnWindowMessage;
    // A click on the run tab strip over the view.
    static const UINT tabClicked = RegisterWindowMessage("Vantrel Tab Control: Clicked");
    OnWindowMessage(this, tabClicked, [this](CWindowMessageEvent& event) -> LRESULT {
        return OnTabControlClicked(event.m_wParam, event.m_lParam);
    });
    static const UINT topRowChanged = RegisterWindowMessage("Analysis View: Top Row Changed");
    static const UINT viewDataVisible = RegisterWindowMessage("Analysis View: View Data Visible");
    static const UINT graphHeightChanged = RegisterWindowMessage("Graph View: Graph Height Changed");
    static const UINT applyToPrediction = RegisterWindowMessage("Test Profile: Apply To Prediction");
    static const UINT editFurnaceRanges = RegisterWindowMessage("Analysis View: Edit Furnace Ranges");
    // The test profile's window applies its profile to the prediction
    // through the document's command.
    OnWindowMessage(this, applyToPrediction, [this](CWindowMessageEvent&) -> LRESULT {
        if (m_context.runCommand)
            m_context.runCommand(ID_CALIBRATE_PREDICTION);
        return 0;
    });
    // The survey's set-point window edits the furnace ranges on the chart
    // (lParam 1) or has finished (0); editing starts at the recipe's
    // selected set point.
    OnWindowMessage(this, editFurnaceRanges, [this](CWindowMessageEvent& event) -> LRESULT {
        if (m_furnaceRanges == nullptr)
            return 0;
        const bool edit = event.m_lParam != 0;
        // The windows are read again from the set points: the dialog may
        // have stored or put back times since they were last drawn.
        m_furnaceRanges->SetEditable(FALSE);
        m_furnaceRanges->SetParameters(nullptr);
        ApplyFurnaceSurveyRanges();
        if (edit) {
            const CFurnaceSurveyAnalysisParameters* survey = m_furnaceRanges->GetParameters();
            m_furnaceRanges->SetSelectedSetPoint(survey != nullptr ? survey->GetSelectedSetPoint() : 0);
            m_furnaceRanges->SetEditable(TRUE);
        }
        return 0;
    });
    // The analysis view's table moved: the view-data cursor follows it (the
    // time lives on the sender's stack) and, asked so, the probe windows.
    OnWindowMessage(this, topRowChanged, [this](CWindowMessageEvent& event) -> LRESULT {
        const auto* time = reinterpret_cast<const CMilliseconds*>(event.m_lParam);
        CVekfile* run = GetRun();
        if (time == nullptr || run == nullptr || m_viewDataCursor == nullptr)
            return 0;
        m_viewDataCursor->SetCursorTime(*time, TRUE, 0);
        run->SetCursorTime(*time, run->GetCursorValue());
        if (event.m_wParam == 1)
            OnDataCursorMoved(*time);
        return 0;
    });
    OnWindowMessage(this, viewDataVisible, [this](CWindowMessageEvent& event) -> LRESULT {
        CVekfile* run = GetRun();
        if (run == nullptr)
            return 0;
        // Not while the oven start, the zone lengths or the run is being
        // adjusted: their lines are dragged where the cursor would be.
        const int state = m_context.documentState ? m_context.documentState() : 0;
        m_viewDataVisible = event.m_lParam != 0 && !(run->IsSeparateLoggerTabs() && run->GetZoomMode() == 0)
                            && (state & kDocumentAdjusting) == 0;
        if (m_profileChart == nullptr)
            return 0;
        // The table's cursor takes over from the survey's selected set point.
        if (event.m_lParam != 0 && m_furnaceRanges != nullptr)
            m_furnaceRanges->SetHighlightSelected(FALSE);
        if (m_viewDataCursor == nullptr)
            m_viewDataCursor = dynamic_cast<CGViewDataCursor*>(FindPluginByType(m_profileChart, "CGViewDataCursor"));
        if (m_viewDataCursor == nullptr) {
            m_viewDataVisible = FALSE;
            return 0;
        }
        if (m_viewDataVisible && !m_updateLocked) {
            m_viewDataCursor->SetEnabled(TRUE);
            m_viewDataCursor->SetRun(run, run->GetCursorValue(), TRUE);
        }
        m_viewDataCursor->SetVisible(m_viewDataVisible);
        if (m_profileLegend != nullptr) {
            if (m_viewDataVisible)
                m_profileLegend->ClearHighlight();
            m_profileLegend->m_hoverHighlight = !m_viewDataVisible && !run->IsSeparateLoggerTabs();
        }
        return 0;
    });
    OnWindowMessage(this, graphHeightChanged, [this](CWindowMessageEvent& event) -> LRESULT {
        if (CGlobalOptions* options = GetGlobalOptions())
            options->SetDeviationGraphLarge(event.m_lParam != 0 ? 1 : 0);
        m_deviationGraphHeight = event.m_lParam != 0 ? 0.47 : 0.2;
        ShowProfileChart();
        return 0;
    });
    RegisterAnalysisRangeHandlers();
}
