/*
 * Paints coloured rectangles into the plot area before the axes are drawn, to show where a run
 * breaches its limits. SetRun or SetSegments fills the time boundaries, and DoOnBeforeDrawAxes
 * then hands over to DrawSegments or DrawBands, depending on m_bandMode. Both modes share m_times,
 * where n + 1 boundaries describe n segments, so the mode has to be chosen before SetRun loads the
 * data. Limits are held as positive distances from zero, and the lower ones are negated only while
 * drawing.
 */
#include "kalvix/graph/ui/plugins/g_area_range.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/probes/zoom.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kReflowSurveyType = 17;

} // namespace

CGAreaRange::CGAreaRange() : CGraphPlugin("CGAreaRange")
{
    // A virtual call made during construction cannot reach an override in a derived class; the
    // qualified name makes that explicit.
    CGAreaRange::Reset();
}

CGAreaRange::~CGAreaRange()
{
}

// Drops the boundaries and states but keeps limits and band switches. In band mode the kept limits
// then apply across the whole visible width, because DrawBands treats an empty m_times that way.
void CGAreaRange::Reset()
{
    m_times.clear();
    m_states.clear();
}

BOOL CGAreaRange::OnAttach(CGraph* graph)
{
    // Refuses the attach once the chart counts two or more plugins of this type.
    if (graph->CountPlugins(GetType().c_str()) >= 2)
        return FALSE;
    graph->Repaint();
    return TRUE;
}

// IsReady is virtual and by default means attached, so this guard also keeps the graph pointer
// from being used while there is none.
void CGAreaRange::RepaintIfReady()
{
    if (IsReady())
        GetAttachedGraph()->Repaint();
}

// Stores one symmetric limit: 10 stands for +10 and -10. Only segment 0 finds it, since At returns
// 0 for higher indexes. Neither the draw switch nor the picture changes here; the caller sets
// m_drawAlarmBands and triggers a repaint.
void CGAreaRange::SetAlarmLimit(double value)
{
    m_upperAlarm.assign(1, value);
    m_lowerAlarm.assign(1, value);
}

void CGAreaRange::SetWarningLimit(double value)
{
    m_upperWarning.assign(1, value);
    m_lowerWarning.assign(1, value);
}

// Expects one more time than states. A segment without a state is drawn as state 0, which is the
// alarm colour.
void CGAreaRange::SetSegments(const std::vector<CMilliseconds>& times, const std::vector<unsigned>& states)
{
    m_times = times;
    m_states = states;
    RepaintIfReady();
}

void CGAreaRange::SetRun(CVekfile* run)
{
    // Clearing first means that a run without usable results leaves no segments of the previous
    // run behind.
    Reset();
    if (!run) {
        OnRefresh(TRUE, FALSE);
        return;
    }
    if (m_bandMode) {
        SetBandsFromRun(run);
        return;
    }
    const CAnalysis* analysis = run->FindAnalysis(kReflowSurveyType, 0, 0);
    const auto* results =
        analysis ? dynamic_cast<const CReflowMarquonAnalysisResults*>(analysis->GetResults()) : nullptr;
    // Times and codes are matched by index, so lists of different length are rejected as a whole.
    if (!results || results->GetStatusTimes().size() != results->GetStatusCodes().size())
        return;
    m_times = results->GetStatusTimes();
    m_states = results->GetStatusCodes();
    OnRefresh(TRUE, FALSE);
}

// Builds m_times and the four limit lists in step, so that entry i of each list belongs to the
// segment between times i and i + 1. Uses limits per zone when the run's zone windows match them,
// otherwise one set of limits for the whole span.
void CGAreaRange::SetBandsFromRun(CVekfile* run)
{
    const CRecipe* recipe = run->GetRecipe();
    const auto* parameters = recipe ? dynamic_cast<const CReflowMarquonAnalysisParameters*>(
                                          recipe->FindAnalysisParameters(kReflowSurveyType, 0))
                                    : nullptr;
    if (!parameters)
        return;
    // The span the tolerance curve covers.
    double t0 = 0, t1 = 0;
    // The recipe cannot be null here, because parameters was obtained through it. Without a usable
    // curve t0 and t1 both stay 0 and the span has no width.
    if (CToleranceCurve* curve = recipe->GetToleranceCurve(0)) {
        const CProbeResult* first = curve->GetProbeResult(0, false, true);
        int firstIndex = 0, lastIndex = 0;
        CMilliseconds start, end;
        if (first && first->GetSampleIntervalCount() > 0 &&
            first->GetSegmentBounds(0, firstIndex, start, lastIndex, end, 0, 0)) {
            const int count = first->GetSegmentSampleCount(0);
            t0 = static_cast<double>((start - curve->GetFirstStartTime()).GetMilliseconds());
            // A segment of n samples has n - 1 intervals: with t0 = 2000, 101 samples and 500 ms
            // between them, t1 is 2000 + 500 * 100 = 52000.
            t1 = t0 + static_cast<double>(first->GetSegmentInterval(0).GetMilliseconds()) * (count - 1);
        }
    }
    m_drawAlarmBands = FALSE;
    m_drawWarningBands = FALSE;
    const bool perZone = parameters->m_bPerZoneLimits && parameters->HasZoneLimits();
    // Reads only the on/off switches, since the limits themselves come from the zone lists. If
    // several entries have the same type, the last one decides.
    auto switches = [&]() {
        for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
            const CAlarmParameters* alarm = parameters->GetAlarmParameters(i);
            if (!alarm)
                continue;
            if (alarm->GetAlarmType() == CReflowMarquonAnalysisParameters::alarmLimit)
                m_drawAlarmBands = alarm->GetEnabled();
            else if (alarm->GetAlarmType() == CReflowMarquonAnalysisParameters::warningLimit)
                m_drawWarningBands = alarm->GetEnabled();
        }
    };
    std::vector<CZoom> windows;
    const size_t zones = parameters->m_alarmLimitsAbove.size();
    if (perZone)
        switches();
    // Zones are used only if there is more than one and each has its window; otherwise the lists
    // could not be paired by index.
    if (perZone && run->GetZoneWindows(windows, 0) && windows.size() == zones && zones > 1) {
        m_upperAlarm.clear();
        m_upperWarning.clear();
        m_lowerWarning.clear();
        m_lowerAlarm.clear();
        // The zone that holds t0 (or follows the gap it lies in; the first
        // or the last zone when t0 lies before or after them all).
        size_t first = windows.size() - 1;
        // With zones ending at 10000, 20000 and 30000 and t0 = 12000, the search stops at index 1.
        for (size_t z = 0; z < windows.size(); ++z) {
            if (t0 <= static_cast<double>(windows[z].GetEndTime().GetMilliseconds())) {
                first = z;
                break;
            }
        }
        // Each pass adds a start boundary and one entry to each limit list. For zones starting at
        // 0, 10000 and 20000, t0 = 12000 and t1 = 25000 this gives times 12000, 20000, 25000 and
        // two sets of limits. A gap between zones keeps the limits of the zone before it.
        for (size_t z = first; z < windows.size(); ++z) {
            m_times.push_back(CMilliseconds(
                static_cast<long long>(z == first ? t0 : static_cast<double>(windows[z].GetStartTime().GetMilliseconds()))));
            m_upperAlarm.push_back(parameters->m_alarmLimitsAbove[z]);
            m_upperWarning.push_back(parameters->m_warningLimitsAbove[z]);
            m_lowerWarning.push_back(parameters->m_warningLimitsBelow[z]);
            m_lowerAlarm.push_back(parameters->m_alarmLimitsBelow[z]);
            // The zone that reaches t1, or the last one, adds the closing boundary that makes
            // m_times one longer than the limit lists.
            if (z + 1 == windows.size() || static_cast<double>(windows[z].GetEndTime().GetMilliseconds()) >= t1) {
                m_times.push_back(CMilliseconds(static_cast<long long>(t1)));
                break;
            }
        }
        if (m_upperAlarm.empty())
            m_drawAlarmBands = m_drawWarningBands = FALSE;
        if (m_upperWarning.empty())
            m_drawWarningBands = FALSE;
    } else {
        m_upperAlarm.clear();
        m_upperWarning.clear();
        m_lowerWarning.clear();
        m_lowerAlarm.clear();
        // One segment results, so only the first limit found for each type is drawn, whereas the
        // switch comes from the last entry of that type.
        for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
            const CAlarmParameters* alarm = parameters->GetAlarmParameters(i);
            if (!alarm)
                continue;
            // A blank entry keeps its switch but adds no limit (it reads as 0).
            const double value = alarm->GetDoubleValue();
            const bool blank = IsInvalidValue(value);
            if (alarm->GetAlarmType() == CReflowMarquonAnalysisParameters::warningLimit) {
                m_drawWarningBands = alarm->GetEnabled();
                if (!blank) {
                    m_upperWarning.push_back(value);
                    m_lowerWarning.push_back(value);
                }
            } else if (alarm->GetAlarmType() == CReflowMarquonAnalysisParameters::alarmLimit) {
                m_drawAlarmBands = alarm->GetEnabled();
                if (!blank) {
                    m_upperAlarm.push_back(value);
                    m_lowerAlarm.push_back(value);
                }
            }
        }
        m_times = {CMilliseconds(static_cast<long long>(t0)), CMilliseconds(static_cast<long long>(t1))};
    }
    OnRefresh(TRUE, FALSE);
}

// Draws nothing; it only renews the cached visible rectangle.
int CGAreaRange::DoOnBeforeDrawSeries(CGraph* chart)
{
    if (!IsReady() || !IsEnabled() || !IsVisible() || !chart)
        return 0;
    GetVisibleRect(this, m_visible);
    return 1;
}

int CGAreaRange::DoOnBeforeDrawAxes(CGraph* chart)
{
    if (!IsReady() || !IsEnabled() || !IsVisible() || !chart)
        return 0;
    // Must come before drawing, as both draw methods clamp against m_visible.
    GetVisibleRect(this, m_visible);
    const CRect plot = chart->GetPlotRect();
    CTCanvas canvas = chart->GetCanvas();
    // Stays one pixel inside the plot edges. DrawBands does not clamp its x positions, so this
    // clipping is what bounds them.
    canvas.ClipRectangle(plot.left + 1, plot.top + 1, plot.right - 1, plot.bottom - 1);
    const long backMode = canvas.GetBackMode();
    canvas.SetBackMode(TRANSPARENT);
    if (m_bandMode)
        DrawBands(chart);
    else
        DrawSegments(chart);
    canvas.SetBackMode(backMode);
    canvas.UnClipRectangle();
    return 1;
}

// The callback changes the value in place through the pointer. It gets the address of this
// method's own copy, so the stored limits stay unconverted.
double CGAreaRange::Converted(double value) const
{
    if (m_valueCallback)
        m_valueCallback(SValueConversion{0, &value});
    return value;
}

void CGAreaRange::DrawSegments(CGraph* chart)
{
    CDC* dc = chart->GetCanvas().GetHandleDC();
    if (!dc)
        return;
    const CTAxis bottom = chart->GetAxis(atBottom);
    const CTAxis leftAxis = chart->GetAxis(atLeft);
    const double left = m_visible.GetLeft(), right = m_visible.GetRight();
    const long top = leftAxis.CalcYPosValue(m_visible.GetTop());
    const long bottomPx = leftAxis.CalcYPosValue(m_visible.GetBottom());
    for (size_t i = 0; i + 1 < m_times.size(); ++i) {
        const unsigned state = i < m_states.size() ? m_states[i] : 0;
        if (state == 2)
            continue;
        const double t0 = static_cast<double>(m_times[i].GetMilliseconds());
        const double t1 = static_cast<double>(m_times[i + 1].GetMilliseconds());
        // Times are whole milliseconds, so the tolerance only filters out segments of zero length.
        if (IsInvalidValue(t0) || IsInvalidValue(t1) || std::fabs(t1 - t0) < 1e-9)
            continue;
        if ((t0 < left && t1 < left) || (t0 > right && t1 > right))
            continue;
        // Clamped to the visible range: with 1000 to 5000 visible, a segment from 0 to 2000 is
        // filled from 1000 to 2000.
        const long x1 = bottom.CalcXPosValue(std::max(t0, left));
        const long x2 = bottom.CalcXPosValue(std::min(t1, right));
        CBrush brush(state == 0 ? m_alarmColour : m_warningColour);
        const CRect area(x1, top, x2, bottomPx);
        dc->FillRect(&area, &brush);
    }
}

// Fills lower to upper, cut to the visible height: with -10 to 10 visible, a band from 5 to 20 is
// filled from 5 to 10. Empty, inverted or wholly hidden bands are dropped.
void CGAreaRange::FillBand(CGraph* chart, long x1, long x2, double lower, double upper, COLORREF colour)
{
    const double top = m_visible.GetTop(), bottom = m_visible.GetBottom();
    if (upper <= lower || upper < bottom || lower > top)
        return;
    const CTAxis leftAxis = chart->GetAxis(atLeft);
    const long y1 = leftAxis.CalcYPosValue(std::min(upper, top));
    const long y2 = leftAxis.CalcYPosValue(std::max(lower, bottom));
    CDC* dc = chart->GetCanvas().GetHandleDC();
    if (!dc)
        return;
    // A printed chart ends its bands 4 pixels short of the right edge.
    const long right = chart->GetPrinting() ? x2 - 4 : x2;
    CBrush brush(colour);
    const CRect area(x1, y1, right, y2);
    dc->FillRect(&area, &brush);
}

void CGAreaRange::DrawBands(CGraph* chart)
{
    const CTAxis bottom = chart->GetAxis(atBottom);
    std::vector<double> times;
    // Without boundaries a single segment spans the visible width, which is how limits set by
    // SetAlarmLimit and SetWarningLimit can show without a run.
    if (m_times.empty()) {
        times = {m_visible.GetLeft(), m_visible.GetRight()};
    } else {
        for (const CMilliseconds& t : m_times)
            times.push_back(static_cast<double>(t.GetMilliseconds()));
    }
    for (size_t i = 0; i + 1 < times.size(); ++i) {
        const long x1 = bottom.CalcXPosValue(times[i]);
        const long x2 = bottom.CalcXPosValue(times[i + 1]);
        if (m_drawWarningBands) {
            // With warning 5 and alarm 10 the warning colour covers 5 to 10 and -10 to -5. A
            // missing alarm limit reads as 0, so the upper band would run from 5 to 0 and FillBand
            // drops it.
            FillBand(chart, x1, x2, Converted(At(m_upperWarning, i)), Converted(At(m_upperAlarm, i)), m_warningColour);
            FillBand(chart, x1, x2, Converted(-At(m_lowerAlarm, i)), Converted(-At(m_lowerWarning, i)),
                     m_warningColour);
        }
        if (m_drawAlarmBands) {
            // The alarm colour takes over at the alarm limit and continues to the edge of the
            // visible range on either side.
            FillBand(chart, x1, x2, Converted(At(m_upperAlarm, i)), Converted(m_visible.GetTop()), m_alarmColour);
            FillBand(chart, x1, x2, Converted(m_visible.GetBottom()), Converted(-At(m_lowerAlarm, i)), m_alarmColour);
        }
    }
}
