// The graph view's reaction to the document's update hints: each hint sets
// flags and lists; the charts are rebuilt by the next paint, which the
// repaint at the end of most hints causes.
#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_area_range.h"
#include "kalvix/graph/ui/plugins/g_axes_ticks.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_editable_range.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_memos.h"
#include "kalvix/graph/ui/plugins/g_mouse_position.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_profile_zones.h"
#include "kalvix/graph/ui/plugins/g_qi_band.h"
#include "kalvix/graph/ui/plugins/g_ranges.h"
#include "kalvix/graph/ui/plugins/g_slope_markers.h"
#include "kalvix/graph/ui/plugins/g_thermo_graph.h"
#include "kalvix/graph/ui/plugins/g_trend.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/chart/graph.h"
#include "platform/ui/registered_message.h"

void CGraphView::OnUpdate(int hint, const CHintFlag* flag)
{
    OnUpdate(hint, flag != nullptr ? flag->flags : DWORD(0));
}

void CGraphView::EnableReadOuts(BOOL profile, BOOL trend)
{
    if (m_profileMousePosition != nullptr)
        m_profileMousePosition->SetEnabled(profile);
    if (m_trendMousePosition != nullptr)
        m_trendMousePosition->SetEnabled(trend);
    // Without read-outs (the run closed under the mouse) the last one goes.
    if (!profile && !trend)
        ShowMousePosition(0.0, 0.0, 0.0, 0);
}

void CGraphView::AddZoomListFor(const void* owner)
{
    if (owner != nullptr)
        SelectZoomList(owner, true);
}

void CGraphView::EmptyView()
{
    m_viewReady = FALSE;
    ClearBuiltFlags();
}

void CGraphView::RefreshRunDependent(const CVekfile* /*run*/)
{
    // The document's hint has set what changed; the main view only asks
    // for the picture again.
    Repaint();
}

namespace {

bool RunWaitsForReadings(const CVekfile& run)
{
    const CProbeResult* first = run.GetProbeCount() > 0 ? run.GetProbeResult(0) : nullptr;
    return run.IsRealTime() && (first == nullptr || first->GetSampleCount() == 0);
}

} // namespace

bool CGraphView::ShowsLiveNoticeFor(const CVekfile* run) const
{
    const bool noticeUp = m_liveNoticeMode != 0 || (m_displayMode >= 3 && m_displayMode <= 5);
    return run != nullptr && noticeUp && RunWaitsForReadings(*run);
}

void CGraphView::OnUpdate(int hint, DWORD flags)
{
    CVekfile* run = GetRun();
    CSimpleTrendAnalysis* trend = run == nullptr ? GetTrend() : nullptr;
    const bool hasData = run != nullptr || trend != nullptr;
    const bool profileDrawing = m_profileChart != nullptr && m_profileChart->IsRendering();
    bool repaint = true;
    if (!hasData && !isVisible() && hint != kHintClosing)
        return;
    if (trend != nullptr)
        SetDisplayMode(7);
    else if (run != nullptr && m_displayMode == 7)
        SetDisplayMode(0);
    const bool renewList = flags & (0x01 | 0x20);
    if (run != nullptr && (hint == kHintRedraw || hint == kHintAnalysesChanged || hint == kHintLiveRunChanged) && renewList) {
        RemoveZoomList(run);
        SelectZoomList(run, true);
    } else if (trend != nullptr && hint == kHintRedraw && (flags & kHintFlagNewResults)) {
        RemoveZoomList(trend);
        SelectZoomList(trend, true);
    }
    if (hasData)
        SelectZoomList(run != nullptr ? static_cast<const void*>(run) : trend, hint != kHintClosing);
    // The run's full zoom is no longer the one its list was made with (its
    // readings came after its tab was first shown, an import or a download
    // renewed its zooms, or a new run took the place of a closed one): the
    // list takes the run's own zooms, so a new run is shown on its own axes.
    if (run != nullptr && m_currentZoom != nullptr && m_currentZoom->owner == run && !m_currentZoom->liveWindow &&
        !run->IsRealTime() && !(m_currentZoom->full == run->GetFullZoom())) {
        RemoveZoomList(run);
        SelectZoomList(run, hint != kHintClosing);
    }
    // A live run that has ended is shown as a recorded one: the zooms kept
    // while it followed the readings (the live window as the full zoom)
    // give way to the run's own, which the document renewed from the whole
    // recording.
    if (run != nullptr && m_currentZoom != nullptr && m_currentZoom->liveWindow && !run->IsRealTime()) {
        RemoveZoomList(run);
        SelectZoomList(run, hint != kHintClosing);
    }
    switch (hint) {
    case 1:
        EndRangeEditing();
        if (run != nullptr) {
            // Another run's tab chosen during a live session: a recorded run
            // is drawn; the live run still without readings shows its
            // notice again.
            const bool waiting = RunWaitsForReadings(*run);
            if (!waiting && m_displayMode >= 3 && m_displayMode <= 5) {
                SetDisplayMode(0);
                m_liveMode = FALSE;
            } else if (waiting && m_liveNoticeMode != 0) {
                SetDisplayMode(m_liveNoticeMode);
            }
        }
        if (hasData) {
            if (m_animationShown) {
                m_animationShown = FALSE;
                if (m_limitLines != nullptr)
                    m_limitLines->SetActive(1, FALSE);
            }
            ClearBuiltFlags();
            m_viewReady = TRUE;
            m_profileZoomPending = TRUE;
            EnableReadOuts(run != nullptr, run == nullptr);
        } else {
            EmptyView();
            EnableReadOuts(FALSE, FALSE);
        }
        break;
    case 2:
        if (run != nullptr) {
            SGraphZooms* entry = SelectZoomList(run, true);
            entry->full = run->GetFullZoom();
            entry->current.zoom = run->GetUserZoom();
            entry->current.kind = run->GetZoomMode();
            entry->current.index = entry->current.kind == 2 ? FindSavedZoom(run, &entry->current.zoom) : -1;
            if (m_liveMode) {
                m_liveFollow = FALSE;
                // A mouse zoom that reaches past the data is followed.
                if (entry->current.kind == 3 && run->GetFullZoom().GetEndTime() < entry->current.zoom.GetEndTime()) {
                    m_liveFollow = (flags & kHintFlagLiveSetUpChanged) == 0;
                    m_liveZoom = entry->current.zoom;
                    m_liveProbeList.clear();
                }
            }
            if (entry->current.kind != 3)
                entry->previous = entry->current;
            if (m_liveMode && entry->current.kind == 0) {
                CZoom live;
                if (ComputeLiveZoom(run, live))
                    entry->FollowLiveWindow(live);
            }
            // The automatic zoom chosen in a live run takes in the data at once.
            if (m_liveMode && entry->current.kind == 1)
                GrowAutomaticLiveZoom(run, entry, true);
            if (m_deviationGraph != nullptr && m_deviationGraphShown)
                m_deviationGraph->SetZooms(&entry->previous.zoom, entry->previous.kind, &entry->current.zoom,
                                           entry->current.kind);
            // Zoomed in, the view-data cursor and the run's view-data time
            // move to the middle of the window, and the table follows.
            // A window that takes in all the data (a zoom kind whose window
            // is not set reaches to the end of time) zooms into nothing: the
            // cursor stays where the run keeps it, at the first sample of a
            // new run.
            const long long dataStart = entry->full.GetStartTime().GetMilliseconds();
            const long long dataEnd = entry->full.GetEndTime().GetMilliseconds();
            const long long windowStart = std::max(entry->current.zoom.GetStartTime().GetMilliseconds(), dataStart);
            const long long windowEnd = std::min(entry->current.zoom.GetEndTime().GetMilliseconds(), dataEnd);
            const bool zoomedIn = windowStart <= windowEnd && (windowStart > dataStart || windowEnd < dataEnd);
            if (m_viewDataCursor != nullptr && entry->current.kind != 0 && zoomedIn) {
                const CMilliseconds middle(windowStart + (windowEnd - windowStart) / 2);
                m_viewDataCursor->SetCursorTime(middle, FALSE, 0);
                run->SetCursorTime(middle, run->GetCursorValue());
                if (m_context.updateAllViews)
                    m_context.updateAllViews(kHintSettingsPageChanged);
            }
            // The recipe's own intervals hold in its automatic zoom only.
            if (!m_rubberBandActive && m_profileAxes != nullptr && GetGraphOptions() != nullptr) {
                CGAxesTicks ticks(*m_profileAxes);
                GetGraphOptions()->ApplyAxisTickIntervals(&ticks, true, true, run, GetUnitsFormatter());
            }
        } else if (trend != nullptr) {
            // The trend's zoom as it now stands: its full zoom (when it has
            // one) and the zoom of its mode.
            if (SGraphZooms* entry = SelectZoomList(trend, true)) {
                if (const CZoom* full = trend->GetFullZoom())
                    entry->full = *full;
                if (const CZoom* zoom = trend->GetZoom())
                    entry->current.zoom = *zoom;
                entry->current.kind = trend->GetZoomMode();
                entry->current.index = -1;
                if (entry->current.kind != 3)
                    entry->previous = entry->current;
            }
        }
        break;
    case 3:
        if (run != nullptr && !profileDrawing) {
            if (m_currentZoom != nullptr && m_currentZoom->current.zoom.GetDuration().GetMilliseconds() > 0
                && HasAllProbeSeries())
                m_profileChart->RefreshAllPlugins("CGProbeResult", 0, 1);
            else if (run->GetProbeCount() > 0) {
                BuildProfileChart();
                ApplyInitialRunZoom();
            }
        }
        break;
    case 4:
        if (run != nullptr) {
            ClearBuiltFlags();
            m_profileZoomPending = TRUE;
            m_liveMode = FALSE;
            // The recalculation renewed the run's zooms (a downloaded run's
            // tab was first shown while it was still empty): the list takes
            // them, and the run's current zoom, which the view keeps in step
            // with what it shows. A live run keeps the window it follows.
            if (!run->IsRealTime())
                RemoveZoomList(run);
            SelectZoomList(run, true);
            EnableReadOuts(TRUE, m_trendMousePosition != nullptr && m_trendMousePosition->IsEnabled());
        } else {
            m_viewReady = FALSE;
            m_profileZoomPending = FALSE;
            EnableReadOuts(FALSE, m_trendMousePosition != nullptr && m_trendMousePosition->IsEnabled());
        }
        break;
    case 5:
    case 9:
        if (const CGraphOptions* options = GetGraphOptions()) {
            m_telemetryViewPeriod = options->TelemetryViewPeriod;
            m_telemetryCentreInYAxis = options->TelemetryCenterInYAxis;
            m_telemetryYAxisRange = options->TelemetryYAxisRange.GetCelsius();
            m_legendVisible = options->ShowProbeKey != 0;
        }
        if (!(flags & kHintFlagKindElevenOff))
            ClearBuiltFlags();
        // The cursor's value label in the units now chosen.
        if (m_viewDataCursor != nullptr && GetUnitsFormatter() != nullptr)
            m_viewDataCursor->SetAxisUnitTexts(GetUnitsFormatter()->GetTemperatureUnitText(), m_rightAxis.GetUnitText());
        break;
    case 6:
        EnableReadOuts(m_previousDisplayMode == 0, m_previousDisplayMode == 7);
        if (m_no3DChart)
            m_chart3DBuilt = FALSE;
        break;
    case 10:
    case 25:
        if (hint == kHintDownloaded) {
            m_loggerRunDuration = CMilliseconds(0);
            m_liveLastMinimum = m_liveLastMaximum = 0.0;
            m_liveLastMinimumValid = m_liveLastMaximumValid = FALSE;
        }
        SetDisplayMode(trend != nullptr ? 7 : 0);
        ClearBuiltFlags();
        m_liveNoticeMode = 0;
        m_liveMode = (flags & kHintFlagSessionReset) != 0;
        EndRangeEditing();
        if (hasData) {
            m_profileZoomPending = FALSE;
            m_viewReady = hint == kHintDownloaded;
            AddZoomListFor(run != nullptr ? static_cast<const void*>(run) : trend);
            EnableReadOuts(run != nullptr, run == nullptr);
        } else {
            EmptyView();
            EnableReadOuts(FALSE, FALSE);
        }
        if (m_animationShown) {
            m_animationShown = FALSE;
            if (m_limitLines != nullptr)
                m_limitLines->SetActive(1, FALSE);
            LayoutCharts();
        }
        break;
    case 11: {
        for (CGraph* chart : {m_profileChart, m_chart3D, m_trendChart, m_thermoChart})
            if (chart != nullptr) {
                chart->SetChartAutoRepaint(FALSE);
                chart->SetBlockRepaints(TRUE);
            }
        // The zoom list of the run or trend closing goes, whether it is the
        // one shown or another; the others stay.
        const void* closing = m_context.closingEntry ? m_context.closingEntry() : nullptr;
        if (closing == nullptr && m_currentZoom != nullptr)
            closing = m_currentZoom->owner;
        if (closing != nullptr)
            RemoveZoomList(closing);
        m_currentZoom = nullptr;
        if (m_viewDataCursor != nullptr) {
            m_viewDataCursor->SetRun(nullptr, -1, FALSE);
            m_viewDataCursor->SetVisible(FALSE);
        }
        if (m_thermoGraph != nullptr)
            m_thermoGraph->SetRunFile(nullptr);
        if (m_thermoZones != nullptr)
            m_thermoZones->SetVekfile(nullptr);
        if (m_profileZones != nullptr)
            m_profileZones->SetVekfile(nullptr);
        if (m_zones != nullptr)
            m_zones->SetVekfile(nullptr);
        if (m_memos != nullptr)
            m_memos->SetRunFile(nullptr);
        if (m_slopeMarkers != nullptr)
            m_slopeMarkers->SetRun(nullptr);
        if (m_qiBand != nullptr)
            m_qiBand->SetRunFile(nullptr);
        if (m_furnaceRanges != nullptr) {
            m_furnaceRanges->SetEnabled(FALSE);
            m_furnaceRanges->SetParameters(nullptr);
        }
        for (CGFloatingBar* bar : {static_cast<CGFloatingBar*>(m_thermoOvenBar), static_cast<CGFloatingBar*>(m_ovenBar),
                                   static_cast<CGFloatingBar*>(m_mimicBar)})
            if (bar != nullptr) {
                bar->SetVekfile(nullptr);
                bar->SetVisible(FALSE);
            }
        if (m_thermoMousePosition != nullptr)
            m_thermoMousePosition->SetEnabled(FALSE);
        if (m_profileLegend != nullptr)
            m_profileLegend->m_run = nullptr;
        if (m_trend != nullptr)
            m_trend->SetTrendAnalysis(nullptr);
        EndRangeEditing();
        if (auto* area = dynamic_cast<CGAreaUnderCurveRange*>(m_areaUnderCurve)) {
            area->SetRun(nullptr);
            area->SetEnabled(FALSE);
        }
        if (m_areaRange != nullptr) {
            m_areaRange->SetRun(nullptr);
            m_areaRange->SetEnabled(FALSE);
        }
        if (m_solarRange != nullptr)
            m_solarRange->SetEnabled(FALSE);
        m_viewReady = flags != 0 && hasData;
        if (flags == 0 && !hasData && IsEmptyDisplayMode(m_displayMode))
            SetDisplayMode(0);
        m_liveMode = FALSE;
        EnableReadOuts(FALSE, FALSE);
        ReleaseSeriesData(m_profileChart);
        m_dragGrabbed = FALSE;
        m_dragProbeResult = nullptr;
        if (m_deviationGraph != nullptr)
            m_deviationGraph->SetVekfile(nullptr);
        ClearBuiltFlags();
        break;
    }
    case 12: {
        // The oven-start or zone-length adjustment opened: its line tool on
        // the profile chart with the view-data cursor away; it closed: the
        // tool goes (at once when the change was put back, else with the
        // rebuild that follows).
        const int state = m_context.documentState ? m_context.documentState() : 0;
        if (run != nullptr && (state & (kDocumentOvenStartTool | kDocumentZoneLengthTool)) != 0) {
            SetDisplayMode(0);
            SendMessage(this, RegisterWindowMessage("Analysis View: View Data Visible"), 0, 0);
            if (m_profileBuilt)
                BeginOvenStartEdit();
            else
                m_ovenStartEditPending = TRUE;
        } else {
            m_ovenStartEditPending = FALSE;
            EndOvenStartEdit((flags & kHintFlagToolDiscarded) != 0 || (flags & kHintFlagToolKept) == 0);
            // Put back, the run is not recalculated and nothing rebuilds the
            // chart: the view-data cursor the tool took away comes back when
            // the analysis view still shows its table.
            if (flags & kHintFlagToolDiscarded)
                RestoreAnalysisViewData();
        }
        break;
    }
    case 13:
        if (!m_animationShown)
            return;
        m_animationShown = FALSE;
        if (m_limitLines != nullptr)
            m_limitLines->SetActive(1, FALSE);
        LayoutCharts();
        [[fallthrough]];
    case 19:
        if (hasData) {
            ClearBuiltFlags();
            m_viewReady = TRUE;
            m_profileZoomPending = TRUE;
        } else {
            EmptyView();
        }
        break;
    case 16:
        if (!m_animationShown) {
            if (m_animationWindow == nullptr && m_context.createAnimationWindow)
                m_animationWindow = m_context.createAnimationWindow(this);
            m_animationShown = TRUE;
            if (m_displayMode == 0)
                ShowProfileChart();
            else
                Show3DChart();
        } else {
            m_animationShown = FALSE;
            if (m_limitLines != nullptr)
                m_limitLines->SetActive(1, FALSE);
            if (hasData) {
                ClearBuiltFlags();
                m_viewReady = TRUE;
                m_profileZoomPending = TRUE;
            }
        }
        LayoutCharts();
        break;
    case 17:
    case 37:
        if (run != nullptr)
            m_profileBuilt = m_chart3DBuilt = m_thermoBuilt = FALSE;
        break;
    case 18:
        ClearBuiltFlags();
        break;
    case 21:
    case 28:
        return;
    case 24:
        if (run != nullptr && !profileDrawing) {
            if (HasProbeSeries()) {
                for (const char* type : {"CGZones", "CGOvenBar", "CGMimicBar"})
                    m_profileChart->RefreshAllPlugins(type, 0, 0);
            } else {
                BuildProfileChart();
                ApplyInitialRunZoom();
            }
        }
        break;
    case 26:
        if (!m_updateLocked && m_profileChart != nullptr) {
            m_profileChart->SetChartAutoRepaint(FALSE);
            for (long i = m_profileChart->GetNumberOfPlugins() - 1; i >= 0; --i) {
                CGraphPlugin* plugin = m_profileChart->GetPlugin(i);
                if (plugin->IsType("CGProbeResult") || plugin->IsType("CGToleranceCurve"))
                    plugin->SetEnabled(FALSE);
                else if (plugin->IsType("CGViewDataCursor"))
                    plugin->SetVisible(FALSE);
            }
            m_updateLocked = TRUE;
        }
        break;
    case 27:
        if (m_updateLocked && m_profileChart != nullptr) {
            for (long i = m_profileChart->GetNumberOfPlugins() - 1; i >= 0; --i) {
                CGraphPlugin* plugin = m_profileChart->GetPlugin(i);
                if (plugin->IsType("CGProbeResult") || plugin->IsType("CGToleranceCurve"))
                    plugin->SetEnabled(TRUE);
                else if (plugin == m_viewDataCursor && m_viewDataVisible && run != nullptr) {
                    // Back on the run's view-data probe and time, which the
                    // sheet may have moved.
                    m_viewDataCursor->SetRun(run, run->GetCursorValue(), FALSE);
                    m_viewDataCursor->SetCursorTime(run->GetCursorTime(), FALSE, 0);
                    m_viewDataCursor->SetVisible(TRUE);
                }
            }
            m_updateLocked = FALSE;
            m_profileChart->SetChartAutoRepaint(TRUE);
        }
        break;
    case 29:
        if (trend != nullptr) {
            if (m_displayMode != 7)
                SetDisplayMode(7);
        } else if (m_displayMode != 0) {
            SetDisplayMode(0);
        }
        break;
    case 30:
    case 31:
    case 32:
        ClearBuiltFlags();
        m_liveFollow = FALSE;
        m_profileZoomPending = FALSE;
        m_currentZoom = nullptr;
        SetDisplayMode(hint == kHintLiveDisplayMode3 ? 3 : hint == kHintLiveDisplayMode4 ? 4 : 5);
        m_liveNoticeMode = m_displayMode;
        m_liveDataShown = FALSE;
        m_liveMode = TRUE;
        EnableReadOuts(FALSE, FALSE);
        if (hint != kHintLiveDisplayMode4)
            ReleaseSeriesData(m_profileChart);
        break;
    case 33:
        if (run == nullptr)
            break;
        m_liveMode = TRUE;
        if (!profileDrawing && m_profileChart != nullptr) {
            if (HasProbeSeries())
                m_profileChart->RefreshAllPlugins("CGProbeResult", 0, (flags & 0x01) ? 0 : 1);
            else
                BuildProfileChart();
            // A saved zoom or the user's own stays while the data come in.
            if (run->GetProbeCount() > 0 && m_currentZoom != nullptr && m_currentZoom->current.kind <= 1)
                ReapplyRunZoom(run, flags);
        }
        m_liveDataShown = TRUE;
        break;
    case 34:
        if (run != nullptr) {
            SelectFurnaceSurveyRange(run);
            UpdateAreaUnderCurveMode(run);
        } else if (trend != nullptr) {
            SelectZoomList(trend, true);
            ClearBuiltFlags();
            m_liveMode = FALSE;
            m_viewReady = TRUE;
            m_profileZoomPending = FALSE;
            EndRangeEditing();
            EnableReadOuts(FALSE, TRUE);
        }
        break;
    case 35:
        if (hasData && !profileDrawing && !IsEmptyDisplayMode(m_displayMode) && m_profileChart != nullptr)
            m_profileChart->RefreshAllPlugins(nullptr, 1, 1);
        break;
    case 38: {
        // The tolerance-curve editor opened or closed: the curves' points
        // follow it, with the view-data cursor away while it is open.
        const bool editing = m_context.isCurveEditing && m_context.isCurveEditing();
        if (editing) {
            SetDisplayMode(0);
            SendMessage(this, RegisterWindowMessage("Analysis View: View Data Visible"), 0, 0);
        }
        SetToleranceCurvesEditable(editing);
        if (!editing)
            RestoreAnalysisViewData();
        break;
    }
    case 39: {
        // Points are dragged on the profile chart: editing brings it up.
        const bool editing = m_context.isRunEditable && m_context.isRunEditable();
        if (editing && m_displayMode != 0)
            SetDisplayMode(0);
        SetProbeSeriesEditable(editing);
        break;
    }
    default:
        break;
    }
    // The ranges follow the run shown; a closing run's go with it.
    if (hint != kHintClosing)
        ApplyFurnaceSurveyRanges();
    if (run != nullptr && m_furnaceRanges != nullptr)
        m_furnaceRanges->SetVisible(!run->IsSeparateLoggerTabs());
    if (repaint && !(flags & kHintFlagLiveRun))
        Repaint();
}

void CGraphView::RestoreAnalysisViewData()
{
    const int state = m_context.analysisViewDataState ? m_context.analysisViewDataState() : -1;
    if (state >= 0)
        SendMessage(this, RegisterWindowMessage("Analysis View: View Data Visible"), 0, state);
}

void CGraphView::ApplyInitialRunZoom()
{
    CVekfile* run = GetRun();
    if (run == nullptr || run->GetProbeCount() == 0)
        return;
    long long window = m_loggerRunDuration.GetMilliseconds();
    if (window <= 0) {
        CMilliseconds interval;
        const CProbeResult* probe = run->GetProbeResult(0);
        if (probe != nullptr)
            probe->GetSampleInterval(0, interval);
        window = interval.GetMilliseconds() * m_loggerSampleCount;
    }
    if (window < 1)
        return;
    CZoom zoom = run->GetUserZoom();
    zoom.Set(CMilliseconds(0), CMilliseconds(window), 0.0, GetProductFamily() == kFamilySolar ? 1000.0 : 300.0);
    SetAxesToZoom(zoom, TRUE, TRUE, FALSE, run);
    if (SGraphZooms* entry = SelectZoomList(run, true)) {
        entry->previous = {zoom, 0, -1};
        entry->current = entry->previous;
    }
}
