// Editing on the profile chart: the points of an editable run's traces
// dragged with the mouse (the points passed over set along a straight line,
// every value held to the product limits and written into the probe's
// readings), and the oven-start line tool that the oven-start and
// zone-length adjustments put on the chart.
#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/line_tools.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_line_tools.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_profile_zones.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zone_time_window.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/oven_start_detection.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/axis.h"
#include "platform/chart/graph.h"
#include "platform/chart/series.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Turns mouse work on the profile chart into changes of the run's data. A grab records series,
// point and probe in the m_drag members; each drag step converts the mouse position to a value,
// has it limited and written to the readings, and redraws the series; the end of the drag clears
// that state and asks the document to recalculate. Tolerance-curve points take their own path,
// with corrected values handed back through the event's pointers. The oven-start tool is built by
// BeginOvenStartEdit, which sets the name the later move and end calls find it by, and its line
// moves are passed on to the document.
bool CGraphView::IsRunEditableByDocument() const
{
    // Without a callback the run counts as editable; a callback can only take that permission
    // away.
    return !m_context.isRunEditable || m_context.isRunEditable();
}

// Returns 2 as soon as a point is found, even on a trace that may not be edited. What lets the
// following drag through is m_dragGrabbed, set here for an editable trace alone.
int CGraphView::OnSeriesPointGrab(CGraph* chart, long seriesIndex, long x)
{
    if (!IsRunEditableByDocument() || chart == nullptr || seriesIndex < 0 || seriesIndex >= chart->GetSeriesCount())
        return 0;
    const CTSeries series = chart->GetSeries(seriesIndex);
    m_dragPointIndex = FindNearestPointIndex(chart, series, x);
    if (m_dragPointIndex < 0)
        return 0;
    // The trace that draws the series.
    CGProbeResult* trace = nullptr;
    // Traces are matched by the chart index of the series they own, and the search ends at the
    // first match. If no trace owns the series, nothing is marked as grabbed.
    for (long i = 0; i < chart->GetNumberOfPlugins() && trace == nullptr; ++i)
        if (auto* candidate = dynamic_cast<CGProbeResult*>(chart->GetPlugin(i))) {
            CTSeries own;
            if (candidate->GetSeries(own) && chart->GetSeriesIndex(own.GetState()) == seriesIndex)
                trace = candidate;
        }
    if (trace != nullptr && trace->m_editableTrace && trace->IsEditable()) {
        chart->ChartStopMouse();
        m_dragGrabbed = TRUE;
        m_dragSeries = seriesIndex;
        m_dragProbeResult = trace->GetProbe();
        m_dragProbeIndex = trace->GetProbeIndex();
    }
    return 2;
}

// The mouse's x chooses the point and its y the new value. Returns 0 when there is no valid grab,
// 1 once the step is applied. A shift of 4 pins the drag to the point already held, so only that
// point's value changes.
int CGraphView::OnSeriesPointDrag(CGraph* chart, long shift, long x, long y)
{
    CVekfile* run = GetRun();
    if (!IsRunEditableByDocument() || run == nullptr || m_dragProbeResult == nullptr || chart == nullptr || !m_dragGrabbed)
        return 0;
    if (m_dragSeries < 0 || m_dragSeries >= chart->GetSeriesCount())
        return 0;
    chart->ChartStopMouse();
    CTSeries series = chart->GetSeries(m_dragSeries);
    // This value is in the displayed unit; StoreDraggedPoint converts it before it reaches the
    // readings.
    const double value = chart->GetAxis(atLeft).CalcPosPoint(y);
    CMilliseconds origin;
    if (run->GetProduct() != nullptr)
        run->GetProbeTimeOffset(m_dragProbeIndex, origin, true);
    // Series x values are counted from the probe's own offset, so this is added back before a
    // reading is looked up by time.
    const double offset = static_cast<double>(origin.GetMilliseconds());
    const long reached = FindNearestPointIndex(chart, series, x);
    const long from = m_dragPointIndex;
    // Neighbouring points have nothing between them, so the fill starts at a distance of two.
    if (shift != 4 && reached >= 0 && from >= 0 && std::labs(reached - from) > 1) {
        // The points passed over lie on the line from the grabbed point to
        // the mouse.
        const long steps = std::labs(reached - from);
        // From point 10 at 100 to point 14 at 140 there are 4 steps of 10 each: points 11, 12 and
        // 13 get 110, 120 and 130, and point 14 is set after the loop from the mouse value itself.
        const double step = (value - series.GetYValue(from)) / static_cast<double>(steps);
        const long direction = reached > from ? 1 : -1;
        double previous = series.GetYValue(from);
        // Runs in either direction and stops before the reached point, which is written below.
        for (long point = from + direction; point != reached; point += direction) {
            const double stored = StoreDraggedPoint(series.GetXValue(point) + offset, previous + step);
            // The chart gets the value that came back, not the one asked for, so a limited point
            // is drawn where it was held. Its x stays the same.
            series.SetXYValue(point, series.GetXValue(point), stored);
            // Advances along the unlimited line. Continuing from the stored value instead would
            // bend the rest of the line wherever one point hit a limit.
            previous += step;
        }
    }
    // The reached point becomes the start of the next step, so a fast drag that skips points is
    // filled in from one mouse event to the next.
    if (shift != 4 && reached >= 0)
        m_dragPointIndex = reached;
    if (m_dragPointIndex >= 0 && m_dragPointIndex < series.GetCount()) {
        const double stored = StoreDraggedPoint(series.GetXValue(m_dragPointIndex) + offset, value);
        series.SetXYValue(m_dragPointIndex, series.GetXValue(m_dragPointIndex), stored);
    }
    chart->Repaint();
    return 1;
}

// Takes a time in milliseconds and a value in the displayed unit, and returns the value to draw.
// Without axes, a grabbed probe or a formatter the value comes back unchanged and nothing is
// written.
double CGraphView::StoreDraggedPoint(double time, double value)
{
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (m_profileAxes == nullptr || m_dragProbeResult == nullptr || formatter == nullptr)
        return value;
    double low = 0.0, high = 0.0;
    m_profileAxes->GetAxisRange(atLeft, low, high);
    if (const CProductLimits* limits = formatter->GetProductLimits()) {
        // Both limits are brought into the displayed unit first, because the dragged value is
        // already in it.
        const double minimum = formatter->ConvertTemperatureForDisplay(limits->GetMinimumTemperature());
        const double maximum = formatter->ConvertTemperatureForDisplay(limits->GetMaximumTemperature());
        value = std::min(std::max(value, minimum), maximum);
    }
    // Has to be decided before low and high are stretched over the value; after that the test
    // could never be true.
    const bool widened = value < low || value > high;
    low = std::min(low, value);
    high = std::max(high, value);
    if (CMeasurements* readings = m_dragProbeResult->GetMeasurements(); readings != nullptr && readings->GetCount() > 0) {
        double old = 0.0;
        int index = -1;
        // The reading is found by time, so the index of a chart point need not equal the index of
        // its reading. Readings are kept in Celsius: a displayed 212 is stored as (212 - 32) / 1.8
        // = 100.
        if (m_dragProbeResult->GetValueAtTime(CMilliseconds(static_cast<long long>(std::llround(time))), old, index)
            && index >= 0 && index < readings->GetCount())
            readings->SetValue(index, IsCelsiusDisplay() ? value : (value - 32.0) / 1.8);
    }
    if (widened) {
        // The axis grows here and never shrinks: with a range of 0 to 200, a value of 230 gives 0
        // to 230, and dragging back down leaves it so.
        m_profileAxes->SetAxisLimits(atLeft, low, high);
        m_profileAxes->SetAxisRange(atLeft, low, high);
    }
    return value;
}

// May be called without a grab, and then does nothing, so a plain click causes no recalculation.
// Recalculating waits for the end of the drag instead of running at every mouse step.
void CGraphView::EndPointDrag()
{
    if (!m_dragGrabbed)
        return;
    // The drag state is cleared before the callback runs, so anything the recalculation triggers
    // in the view finds no drag in progress.
    m_dragGrabbed = FALSE;
    m_dragProbeResult = nullptr;
    m_dragSeries = -1;
    if (IsRunEditableByDocument() && m_context.recalculateEditedRun)
        m_context.recalculateEditedRun();
}

// --- the points of the tolerance curves ---------------------------------

double CGraphView::ClampToProductLimits(double value) const
{
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    const CProductLimits* limits = formatter != nullptr ? formatter->GetProductLimits() : nullptr;
    // No formatter or no limits means the value passes through as it is.
    if (limits == nullptr)
        return value;
    const double minimum = formatter->ConvertTemperatureForDisplay(limits->GetMinimumTemperature());
    const double maximum = formatter->ConvertTemperatureForDisplay(limits->GetMaximumTemperature());
    return std::min(std::max(value, minimum), maximum);
}

// e.value and e.time are both input and output: the limited value and the adjusted time are
// written back for the caller. Returns 1 on every path, including when something needed is
// missing.
int CGraphView::OnToleranceCurvePointMoved(const SToleranceCurvePointMovedEvent& e)
{
    if (m_profileAxes == nullptr || e.element == nullptr || e.value == nullptr || GetUnitsFormatter() == nullptr)
        return 1;
    double left = 0.0, right = 0.0, low = 0.0, high = 0.0;
    m_profileAxes->GetAxisRange(atBottom, left, right);
    m_profileAxes->GetAxisRange(atLeft, low, high);
    // Kept so that the axes are set again only if the edit really went beyond them.
    const double oldLow = low, oldHigh = high, oldRight = right;
    // The value held to the product limits; the value axis shows it.
    *e.value = ClampToProductLimits(*e.value);
    low = std::min(low, *e.value);
    high = std::max(high, *e.value);
    const double stored = IsCelsiusDisplay() ? *e.value : (*e.value - 32.0) / 1.8;
    CProbeResult* trace = e.element->GetBandTrace(e.band);
    CMeasurements* readings = trace != nullptr ? trace->GetMeasurements() : nullptr;
    // In this mode the time just picks the reading to change and is itself left alone.
    if (e.mode == CGToleranceCurve::kEditValue) {
        double old = 0.0;
        int index = -1;
        if (readings != nullptr && e.time != nullptr
            && trace->GetValueAtTime(CMilliseconds(static_cast<long long>(std::llround(*e.time))), old, index) && index >= 0
            && index < readings->GetCount())
            readings->SetValue(index, stored);
    } else if (e.time != nullptr) {
        // The point moves in time too: it keeps a second from each
        // neighbour, and the segments either side follow it.
        const double origin = e.element->GetTimeOrigin();
        // In kEditTime mode the time arrives absolute, in the others relative to the curve's
        // origin. All the work below is relative: with an origin of 5000, an absolute 12000
        // becomes 7000, and the origin is added again on the way out.
        const bool absolute = e.mode == CGToleranceCurve::kEditTime;
        double time = absolute ? *e.time - origin : *e.time;
        // Leaves a second of room to the right of the point: a time of 61000 on an axis ending at
        // 60000 moves the end to 62000.
        if (time > right)
            right = time + 1000.0;
        // One index serves both lists: reading d belongs to the point where segment d starts.
        const int d = e.point;
        if (readings != nullptr && d >= 0 && d < readings->GetCount())
            readings->SetValue(d, stored);
        CSampleInterval* current = trace != nullptr ? trace->GetSampleIntervalSegment(d) : nullptr;
        if (current != nullptr) {
            const double start = static_cast<double>(current->GetStartTime().GetMilliseconds()) - origin;
            // An edit that changes just the value leaves the segments untouched.
            if (std::fabs(time - start) > 1e-9) {
                CSampleInterval* previous = d > 0 ? trace->GetSampleIntervalSegment(d - 1) : nullptr;
                CSampleInterval* next = trace->GetSampleIntervalSegment(d + 1);
                // With the previous segment starting at 6000, this one at 10000 and an interval of
                // 5000, the point can move between 7000 and 14000. The first point has no lower
                // bound and the last no upper one.
                if (previous != nullptr)
                    time = std::max(time, static_cast<double>(previous->GetStartTime().GetMilliseconds()) - origin + 1000.0);
                if (next != nullptr)
                    time = std::min(time, start + static_cast<double>(current->GetInterval().GetMilliseconds()) - 1000.0);
                const auto ms = [](double t) { return CMilliseconds(static_cast<long long>(std::llround(t))); };
                // The previous segment is stretched or cut to end at the new time. In the same
                // example a move to 12000 makes its interval 6000 and leaves this segment 3000, up
                // to the next start at 15000, so later points do not shift.
                if (previous != nullptr)
                    previous->SetInterval(ms(time - (static_cast<double>(previous->GetStartTime().GetMilliseconds()) - origin)));
                if (next != nullptr)
                    current->SetInterval(ms(static_cast<double>(next->GetStartTime().GetMilliseconds()) - origin - time));
                // Segment starts are stored absolute, hence the origin added back.
                current->SetStartTime(ms(time + origin));
            }
        }
        *e.time = absolute ? time + origin : time;
    }
    if (low != oldLow || high != oldHigh) {
        m_profileAxes->SetAxisLimits(atLeft, low, high);
        m_profileAxes->SetAxisRange(atLeft, low, high);
    }
    // Only the right end can have moved; the left one is passed back as it was read.
    if (right != oldRight) {
        m_profileAxes->SetAxisLimits(atBottom, left, right);
        m_profileAxes->SetAxisRange(atBottom, left, right);
    }
    // Reported on every move, unlike a trace drag, which notifies the document once at its end.
    if (m_context.markEditModified)
        m_context.markEditModified();
    return 1;
}

// --- the oven-start line tool ---------------------------------------------

CMilliseconds CGraphView::GetOvenStartTime(const CVekfile* run)
{
    // The run's times are measured from its oven start, so the start it has
    // stands at 0 on the time axis. A start the recipe remembers but the run
    // has not taken yet stands where the recipe puts it.
    if (run == nullptr)
        return CMilliseconds(0);
    if (const CRecipe* recipe = const_cast<CVekfile*>(run)->GetRecipe()) {
        const long long start = const_cast<CRecipe*>(recipe)->GetOvenStart().GetTime().GetMilliseconds();
        // A start of 0 means the recipe remembers none. Otherwise the run's first start time is
        // taken off: a remembered 90000 with a first start of 60000 puts the line at 30000.
        if (start != 0)
            return CMilliseconds(start) - run->GetFirstStartTime();
    }
    return CMilliseconds(0);
}

// Checks everything it needs before touching the chart, so a return of 0 leaves the chart
// unchanged.
int CGraphView::BeginOvenStartEdit()
{
    CVekfile* run = GetRun();
    CUnitsFormatter* formatter = GetUnitsFormatter();
    if (m_profileChart == nullptr || run == nullptr || formatter == nullptr)
        return 0;
    // Repainting is held back while plugins are swapped. There is no return between here and the
    // line that turns it on again; a new early exit would have to restore it.
    m_profileChart->SetChartAutoRepaint(FALSE);
    if (CGraphPlugin* zones = FindPluginByType(m_profileChart, "CGZones"))
        zones->SetVisible(FALSE);
    if (CGraphPlugin* profileZones = FindPluginByType(m_profileChart, "CGProfileZones"))
        profileZones->SetVisible(FALSE);
    m_ovenStartToolName = m_namePrefix + "OvenStartCursor";
    // Beginning twice replaces the tool, so a lookup by name finds a single one. It is detached
    // before it is deleted, so that the chart does not keep a pointer to a freed plugin.
    if (CGraphPlugin* old = FindPluginByName(m_profileChart, m_ovenStartToolName)) {
        m_profileChart->DetachPlugin(old);
        delete old;
    }
    // Without a document state callback the tool serves the oven-start adjustment.
    const bool zoneLengths = m_context.documentState && (m_context.documentState() & kDocumentZoneLengthTool) != 0;
    auto* tool = new CGLineTools;
    tool->m_dragMode = zoneLengths ? 1 : 0;
    // Both callbacks capture this view, so the tool must not call them after the view is gone.
    tool->SetValueCallback([this](const SValueConversion& value) { return OnTemperatureValueEvent(value); });
    tool->SetMovedCallback([this](const SLineToolMovedEvent& e) { return OnOvenStartLineMoved(e.index, e.position); });
    tool->m_formatter = formatter;
    tool->SetName(m_ovenStartToolName);
    m_profileChart->AttachPlugin(tool);
    // The zone names and set temperatures the hidden zones showed go with
    // the zone lines.
    SOvenStartCursorOptions display;
    if (const auto* zones = dynamic_cast<const CGZones*>(FindPluginByType(m_profileChart, "CGZones")))
        display.showSetTemperatures = zones->GetDisplayMode() == 2;
    const CGlobalOptions* options = GetGlobalOptions();
    // A single temperature is shown in just one case: the oven family, with options present and
    // their lower-and-upper-heater setting off.
    display.bothTemperatures = GetProductFamily() != kFamilyOven || options == nullptr ||
                               options->GetOvenZonesHaveLowerAndUpperHeaters() != 0;
    FillOvenStartLineTool(*tool, *run, static_cast<double>(GetOvenStartTime(run).GetMilliseconds()), true, zoneLengths,
                          GetProductFamily(), &display);
    m_ovenStartToolAttached = FALSE;
    m_profileChart->SetChartAutoRepaint(TRUE);
    m_profileChart->Repaint();
    return 1;
}

// Positions are milliseconds on the time axis. Lines are added to whatever the tool already holds,
// so it should be passed in empty, and each line is released to the tool, which holds it from then
// on.
void CGraphView::FillOvenStartLineTool(CGLineTools& tool, const CVekfile& run, double start, bool zones,
                                       bool zoneLengths, int productFamily, const SOvenStartCursorOptions* display)
{
    // One line at the entry of every zone inside the oven, the first (the
    // oven start) with the oven-start caption, and one closing line at the
    // end of the last; without zones one caption line at the oven start. In
    // the zone-length adjustment line n is the end of zone n: the oven start
    // and a line after a timed zone stay where they are; in the oven-start
    // adjustment only the oven start moves.
    const COven* oven = zones ? run.GetOven() : nullptr;
    const int insideCount = oven != nullptr ? oven->GetZoneCount(0, 1) : 0;
    // Also reached when zones are not wanted or the run has no oven; past this block the oven
    // pointer is known to be set.
    if (insideCount == 0) {
        auto line = std::make_unique<SLineTool>();
        line->caption = GetOvenStartCursorCaption().GetString();
        line->position = start;
        tool.AddLine(line.release());
        // A kiln without zones inside: the second line ends the dwell.
        if (oven != nullptr && !zoneLengths && productFamily == kFamilyKiln) {
            auto end = std::make_unique<SLineTool>();
            end->position = start + static_cast<double>(KilnDwellTime(run).GetMilliseconds());
            tool.AddLine(end.release());
        }
        return;
    }
    const CProbeColors zoneColours;
    // An oven of a timed type gives its zones as times, not lengths: each
    // zone inside starts where the one before ended.
    std::vector<CZoneTimeWindow> windows;
    const CProcessFile* process = run.GetProcessFile();
    // The windows are computed only for a timed oven type with a process file. If that yields
    // nothing, timed is false and the zones are placed by their lengths.
    const bool timed = IsTimedOvenType(oven->GetOvenTypeCode()) && process != nullptr &&
                       process->ComputeZoneTimes(windows, 0, oven->GetZoneCount() - 1) != 0;
    auto distanceOffset = [&run](double millimetres) {
        return static_cast<double>(run.DistanceToDuration(millimetres).GetMilliseconds());
    };
    // Three counters run side by side: z over all zones, inside over those in the oven, and window
    // over the computed times.
    std::size_t window = 0;
    double end = 0.0;
    bool previousTimed = false;
    int inside = 0;
    for (int z = 0; z < oven->GetZoneCount(); ++z) {
        const CZone* zone = oven->GetZone(z);
        if (zone == nullptr || !zone->IsInsideOven())
            continue;
        double offset = 0.0;
        if (timed && window < windows.size()) {
            offset = static_cast<double>(windows[window].m_startMs);
            end = static_cast<double>(windows[window].m_endMs);
            ++window;
        } else if (!timed) {
            offset = distanceOffset(zone->GetStartPosition().GetMillimeters());
            end = distanceOffset(zone->GetStartPosition().GetMillimeters() + zone->GetLength().GetMillimeters());
        }
        auto entry = std::make_unique<SLineTool>();
        // The first line stands exactly at the start whatever its own offset. Later ones add
        // theirs: a start of 30000 and an offset of 120000 give 150000.
        entry->position = start + (inside == 0 ? 0.0 : offset);
        entry->showValue = zoneLengths ? 1 : 0;
        if (inside == 0) {
            entry->caption = GetOvenStartCursorCaption().GetString();
            entry->movable = zoneLengths ? 0 : 1;
        } else {
            entry->movable = zoneLengths && !previousTimed ? 1 : 0;
        }
        const SZoneLineContent content =
            GetZoneLineContent(*oven, z, inside, run.GetRecipe(), display ? *display : SOvenStartCursorOptions());
        entry->label = content.zoneLabel.GetString();
        entry->connectors = content.segment;
        entry->connectorValues = content.values;
        // The zone's own palette colour, not an overlay's lighter shade.
        entry->connectorColour = zoneColours.GetProbeColour(inside, -1);
        tool.AddLine(entry.release());
        // Set after the line is added, so that the next line, or the closing one, sees this zone
        // as the one before it.
        previousTimed = zone->IsTimedZone() != 0;
        ++inside;
    }
    auto closing = std::make_unique<SLineTool>();
    // Here end still holds the end of the last zone handled in the loop.
    closing->position = start + end;
    closing->showValue = zoneLengths ? 1 : 0;
    closing->movable = zoneLengths && !previousTimed ? 1 : 0;
    tool.AddLine(closing.release());
}

// With removeTool false the tool stays on the chart and the zones it stands in for stay hidden;
// the profile zones follow the graph options in both cases.
int CGraphView::EndOvenStartEdit(BOOL removeTool)
{
    CVekfile* run = GetRun();
    const CGraphOptions* options = GetGraphOptions();
    if (m_profileChart == nullptr || run == nullptr)
        return 0;
    m_profileChart->SetChartAutoRepaint(FALSE);
    m_ovenStartToolAttached = !removeTool;
    if (removeTool)
        if (CGraphPlugin* zones = FindPluginByType(m_profileChart, "CGZones"))
            zones->SetVisible(AreZonesShown());
    if (CGraphPlugin* profileZones = FindPluginByType(m_profileChart, "CGProfileZones"))
        profileZones->SetVisible(options != nullptr && options->ProfileZonesVisible);
    // An empty name means no edit was begun, so there is no tool to look for.
    if (removeTool && !m_ovenStartToolName.empty())
        if (CGraphPlugin* tool = FindPluginByName(m_profileChart, m_ovenStartToolName)) {
            m_profileChart->DetachPlugin(tool);
            delete tool;
        }
    m_profileChart->SetChartAutoRepaint(TRUE);
    m_profileChart->Repaint();
    return 1;
}

// The shift counts from the run's oven start, not from where the line is now, so repeating a call
// does not add up. With the start at 30000, a shift of -5000 puts it at 25000 each time.
int CGraphView::MoveOvenStartLine(const CMilliseconds& relative)
{
    CVekfile* run = GetRun();
    if (m_profileChart == nullptr || run == nullptr || m_ovenStartToolName.empty())
        return 0;
    // The cast gives null both for a missing plugin and for one of another type, so one check
    // covers both.
    auto* tool = dynamic_cast<CGLineTools*>(FindPluginByName(m_profileChart, m_ovenStartToolName));
    if (tool == nullptr)
        return 0;
    tool->MoveAllTo(static_cast<double>((GetOvenStartTime(run) + relative).GetMilliseconds()));
    return 1;
}

// Moves nothing itself: index and time go to the document, which decides what changes. Returns 1
// for a valid move even when no callback is set, and 0 without a run or a time.
int CGraphView::OnOvenStartLineMoved(int index, const CMilliseconds* time)
{
    if (GetRun() == nullptr || time == nullptr)
        return 0;
    if (m_context.ovenStartLineMoved)
        m_context.ovenStartLineMoved(index, *time);
    return 1;
}
