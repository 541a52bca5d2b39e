// The zooms of the graph view: one zoom list per run or trend analysis
// shown, the application of a zoom to the chart of the current display,
// the zoom kind in the chart title, the rubber band and the live window.
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/options/global_options.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_surface.h"
#include "kalvix/graph/ui/plugins/g_thermo_graph.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/chart/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace graph_view_zoom {

// The tolerance is relative, with a floor of 1e-9 for small values: near 300 degrees it is 3e-7,
// near 86400000 ms about 0.09 ms. Rounding in a unit conversion therefore does not count as a
// moved axis.
bool Differs(double a, double b)
{
    return std::fabs(a - b) > 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// Both spans must be greater than zero, so a zoom of a single instant or a single value is
// refused. ApplyZoom relies on this before it touches an axis, the run or the trend.
bool IsValidZoom(const CZoom& zoom)
{
    return zoom.GetEndTime().GetMilliseconds() > zoom.GetStartTime().GetMilliseconds()
           && zoom.GetHighValue() > zoom.GetLowValue();
}

// Sets the limits (when asked) and the displayed range of an axis where
// they differ from the range (or always when forced); TRUE when set.
// (the axes plug-in, or a surface that passes them on to it).
template <class Axes>
bool SetAxis(Axes* axes, int axis, double low, double high, bool setLimits, bool force)
{
    bool changed = false;
    double a = 0.0;
    double b = 0.0;
    // An axis whose limits cannot be read counts as different and is set. With force the query is
    // skipped altogether, so a and b hold nothing useful after this line.
    if (setLimits && (force || !axes->GetAxisLimits(axis, a, b) || Differs(a, low) || Differs(b, high))) {
        axes->SetAxisLimits(axis, low, high);
        changed = true;
    }
    // The displayed range is tested apart from the limits, since a zoom may leave one as it is and
    // move the other. The result tells RedrawBottomAxisIfPending whether the axis moved.
    if (force || !axes->GetAxisRange(axis, a, b) || Differs(a, low) || Differs(b, high)) {
        axes->SetAxisRange(axis, low, high);
        changed = true;
    }
    return changed;
}

// A probe's readings and the time of its last one; null when it has none.
const CMeasurements* ReadingsAndLastTime(const CProbeResult* probe, long long& last)
{
    // A null result leaves last as the caller set it, so callers test the pointer before they use
    // the time.
    const CMeasurements* values = probe != nullptr ? probe->GetMeasurements() : nullptr;
    if (values == nullptr || values->GetCount() == 0)
        return nullptr;
    CMilliseconds interval;
    probe->GetSampleInterval(0, interval);
    // The first reading is at time 0, hence the count less one: 11 readings 500 ms apart end at
    // 5000 ms.
    last = interval.GetMilliseconds() * (values->GetCount() - 1);
    return values;
}

} // namespace graph_view_zoom

using graph_view_zoom::Differs;
using graph_view_zoom::IsValidZoom;
using graph_view_zoom::ReadingsAndLastTime;

// Finds the entry of a run or trend and makes it m_currentZoom, which the other zoom methods work
// on. A null owner leaves the current entry alone; an owner that is not found, with create false,
// leaves no entry current. A run's entry is looked up with item -1, a trend's with the number of
// its parameters set.
SGraphZooms* CGraphView::SelectZoomList(const void* owner, bool create)
{
    if (owner == nullptr)
        return nullptr;
    // A trend analysis keeps one entry per parameters set: the entry of its
    // current set is selected, the first when the index is past its sets.
    CSimpleTrendAnalysis* trend = GetTrend();
    const bool isTrend = trend != nullptr && static_cast<const void*>(trend) == owner && GetRun() != owner;
    const int item = isTrend ? std::max(0, trend->GetSelectedParameters()) : -1;
    // The item is compared as well as the owner, so choosing another parameters set of the same
    // trend goes on to look for that set's entry.
    if (m_currentZoom != nullptr && m_currentZoom->owner == owner && m_currentZoom->item == item)
        return m_currentZoom;
    // Cleared before the search, so that a failed look-up does not leave another owner's zooms in
    // use.
    m_currentZoom = nullptr;
    SGraphZooms* first = nullptr;
    for (const auto& list : m_zoomLists) {
        if (list->owner != owner)
            continue;
        if (list->item == item)
            return m_currentZoom = list.get();
        if (first == nullptr || list->item < first->item)
            first = list.get();
    }
    // With 3 sets and a selected index of 5, the entry with the lowest item, normally 0, is taken
    // instead of making one for a set that does not exist.
    if (isTrend && first != nullptr && item >= trend->GetParameterSetCount())
        return m_currentZoom = first;
    if (!create)
        return nullptr;
    if (isTrend) {
        // The current set shows the trend's own zoom as it was last shown,
        // the others their full zoom.
        const CZoom full = trend->GetFullZoom() != nullptr ? *trend->GetFullZoom() : CZoom();
        // At least one entry is made, even for a trend that reports no sets, so there is something
        // to select below.
        const int sets = std::max(1, trend->GetParameterSetCount());
        const int current = item < sets ? item : 0;
        for (int i = 0; i < sets; ++i) {
            bool listed = false;
            for (const auto& list : m_zoomLists)
                listed = listed || (list->owner == owner && list->item == i);
            // A set that is already listed keeps its zooms; when sets were added to the trend,
            // entries are made for the new ones alone.
            if (listed)
                continue;
            auto entry = std::make_unique<SGraphZooms>();
            entry->owner = owner;
            entry->item = i;
            entry->full = full;
            entry->current = {full, 0, -1};
            // The trend has one zoom of its own, so it goes to the current set alone, and then
            // only if it is not the full zoom and has a positive span both ways.
            if (i == current && trend->GetZoomMode() != 0 && trend->GetZoom() != nullptr &&
                IsValidZoom(*trend->GetZoom()))
                entry->current = {*trend->GetZoom(), trend->GetZoomMode(), -1};
            entry->previous = {full, 0, -1};
            // The list holds pointers to entries, so its growth does not move them and an
            // m_currentZoom taken earlier stays valid.
            m_zoomLists.push_back(std::move(entry));
        }
        for (const auto& list : m_zoomLists)
            if (list->owner == owner && list->item == current)
                return m_currentZoom = list.get();
        return nullptr;
    }
    auto entry = std::make_unique<SGraphZooms>();
    entry->owner = owner;
    // An owner that is neither the run shown nor the trend shown gets an entry with just its owner
    // filled in.
    if (CVekfile* run = GetRun(); run == owner) {
        // The run's zooms as it was last shown; a saved zoom it no longer
        // has falls back to the full zoom.
        entry->full = run->GetFullZoom();
        entry->current = {run->GetUserZoom(), run->GetZoomMode(), -1};
        if (entry->current.kind == 2) {
            // A run keeps its saved zoom by value, not by number, so the number for the title has
            // to be found again by comparison.
            entry->current.index = FindSavedZoom(run, &entry->current.zoom);
            if (entry->current.index < 0)
                entry->current = {entry->full, 0, -1};
        }
        // The run's user zoom may still hold an older window when its mode is the full zoom; the
        // full zoom itself is what counts then.
        if (entry->current.kind == 0)
            entry->current.zoom = entry->full;
        // This is the state that undoing a mouse zoom goes back to. An automatic or saved zoom
        // qualifies; the user's own zoom (kind 3) does not, or undoing it would lead back to
        // itself, so the full zoom stands in.
        entry->previous = entry->current.kind == 1 || entry->current.kind == 2 ? entry->current
                                                                               : SGraphZoomState{entry->full, 0, -1};
    }
    m_zoomLists.push_back(std::move(entry));
    return m_currentZoom = m_zoomLists.back().get();
}

// Drops all entries of the owner, for a trend those of its whole range of parameters sets.
// Pointers from SelectZoomList to these entries are dead afterwards; a caller that goes on with
// the same owner selects again, which builds the entry from the owner's present zooms.
void CGraphView::RemoveZoomList(const void* owner)
{
    if (owner == nullptr)
        return;
    // The current entry is owned by the list, so the pointer must go before the erase destroys
    // what it points to.
    if (m_currentZoom != nullptr && m_currentZoom->owner == owner)
        m_currentZoom = nullptr;
    m_zoomLists.erase(std::remove_if(m_zoomLists.begin(), m_zoomLists.end(),
                                     [owner](const std::unique_ptr<SGraphZooms>& list) { return list->owner == owner; }),
                      m_zoomLists.end());
}

const SGraphZooms* CGraphView::GetZoomEntry(int index) const
{
    if (m_currentZoom == nullptr)
        return nullptr;
    // A run has a single entry, reached as index 0; for a trend the index is the parameters set.
    if (m_currentZoom->item < 0)
        return index == 0 ? m_currentZoom : nullptr;
    for (const auto& list : m_zoomLists)
        if (list->owner == m_currentZoom->owner && list->item == index)
            return list.get();
    return nullptr;
}

// Widens a zoom by 3 % of its time and 5 % of its values on each side: 0 to 100000 ms and 0 to 300
// become -3000 to 103000 ms and -15 to 315. A second call widens it again, so callers apply it to
// a copy and the stored zooms stay without margins.
void CGraphView::AddZoomMargins(CZoom& zoom)
{
    // Whole-number arithmetic, with the multiplication first: dividing first would lose the
    // remainder, and a span below 34 ms gets no time margin.
    const long long t = (zoom.GetEndTime().GetMilliseconds() - zoom.GetStartTime().GetMilliseconds()) * 3 / 100;
    const double v = (zoom.GetHighValue() - zoom.GetLowValue()) * 5 / 100;
    zoom.Set(CMilliseconds(zoom.GetStartTime().GetMilliseconds() - t), CMilliseconds(zoom.GetEndTime().GetMilliseconds() + t),
             zoom.GetLowValue() - v, zoom.GetHighValue() + v);
}

// Narrows the zoom to what both have in common: 0 to 100 s with 60 to 200 s gives 60 to 100 s. The
// two must overlap for the result to have any extent.
void CGraphView::IntersectZooms(CZoom& zoom, const CZoom& other)
{
    zoom.Set(std::max(zoom.GetStartTime(), other.GetStartTime()), std::min(zoom.GetEndTime(), other.GetEndTime()),
             std::max(zoom.GetLowValue(), other.GetLowValue()), std::min(zoom.GetHighValue(), other.GetHighValue()));
}

int CGraphView::FindSavedZoom(const CVekfile* run, const CZoom* zoom)
{
    if (run == nullptr || zoom == nullptr)
        return -1;
    // Of equal saved zooms the first is found. The result is the index, or -1 when the zoom has
    // been changed or deleted since.
    for (int i = 0; i < run->GetSavedZoomCount(); ++i)
        if (const CZoom* saved = run->GetSavedZoom(i); saved != nullptr && *saved == *zoom)
            return i;
    return -1;
}

// Shows a zoom of the given kind (0 full, 1 automatic, 2 saved by index, 3 the zoom passed in) and
// records it in the run or trend and in its entry. A kind that yields no usable zoom leaves axes,
// records and titles as they were. An entry must already be current.
void CGraphView::ApplyZoom(int kind, const CZoom* zoom, int index)
{
    if (m_currentZoom == nullptr)
        return;
    if (CVekfile* run = GetRun()) {
        SGraphZooms* entry = SelectZoomList(run, true);
        const CZoom* used = nullptr;
        switch (kind) {
        case 0: used = &entry->full; break;
        // While data come in, the automatic zoom grows with their maximum.
        case 1:
            // Taking the entry's zoom here keeps the height that GrowAutomaticLiveZoom has added;
            // the run's automatic zoom could lie below the readings.
            used = m_liveMode && entry->current.kind == 1 ? &entry->current.zoom : run->GetZoomForMode(true, 1);
            break;
        // A number outside the saved zooms gives null, which ends the call below without a change.
        case 2: used = index >= 0 && index < run->GetSavedZoomCount() ? run->GetSavedZoom(index) : nullptr; break;
        case 3: used = zoom; break;
        default: break;
        }
        if (used == nullptr || !IsValidZoom(*used))
            return;
        // A copy is needed, because used may point into the entry or the run, and both are written
        // to below.
        const CZoom applied = *used;
        // Margins belong to the full zoom of a recorded run. A live window already has its room
        // from ComputeLiveZoom, and the other kinds are shown exactly as chosen.
        const BOOL margins = kind == 0 && !m_liveMode;
        SetAxesToZoom(applied, margins, TRUE, margins, run);
        run->SetUserZoom(applied);
        run->SetZoomMode(kind);
        entry->current = {applied, kind, kind == 2 ? index : -1};
        entry->userZoomFlag = kind == 3;
        UpdateZoomTitle(m_profileChart, kind, index);
        // The 3D axes are moved by the full zoom of a recorded run alone, so its title keeps kind
        // 0 whatever the other charts show.
        UpdateZoomTitle(m_chart3D, 0, index);
        UpdateZoomTitle(m_thermoChart, kind, index);
        return;
    }
    if (CSimpleTrendAnalysis* trend = GetTrend()) {
        SGraphZooms* entry = SelectZoomList(trend, true);
        // A trend answers to the full zoom and the user's zoom; kinds 1 and 2 yield null here and
        // change nothing.
        const CZoom* used = kind == 0 ? &entry->full : kind == 3 ? zoom : nullptr;
        if (used == nullptr || !IsValidZoom(*used))
            return;
        const CZoom applied = *used;
        SetAxesToZoom(applied, kind == 0, TRUE, kind == 0, nullptr);
        trend->SetZoom(applied);
        trend->SetZoomMode(kind);
        entry->current = {applied, kind, -1};
        entry->userZoomFlag = kind == 3;
        UpdateZoomTitle(m_trendChart, kind, index);
    }
}

void CGraphView::ReapplyCurrentZoom()
{
    if (m_currentZoom == nullptr)
        return;
    // Passed on as a copy, so that the state being applied holds still if the entry's current zoom
    // is rewritten meanwhile.
    const SGraphZoomState state = m_currentZoom->current;
    ApplyZoomEntry(state);
}

// Moves the axes of the chart now displayed, chosen by the display mode; the other charts are left
// alone. A run's zoom has times in milliseconds and temperatures in stored units, converted here
// for the axis; without a run the zoom is taken as the trend's. With a run the result is 1 even
// when the display has no axes to set.
int CGraphView::SetAxesToZoom(const CZoom& zoom, BOOL withMargins, BOOL setLimits, BOOL set3D, const CVekfile* run)
{
    using graph_view_zoom::SetAxis;
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (run != nullptr) {
        CZoom shown = zoom;
        if (withMargins)
            AddZoomMargins(shown);
        double low = shown.GetLowValue();
        double high = shown.GetHighValue();
        if (formatter != nullptr) {
            low = formatter->ConvertTemperatureForDisplay(low);
            high = formatter->ConvertTemperatureForDisplay(high);
        }
        const double start = static_cast<double>(shown.GetStartTime().GetMilliseconds());
        const double end = static_cast<double>(shown.GetEndTime().GetMilliseconds());
        if (m_displayMode == 0 && m_profileAxes != nullptr) {
            bool changed = SetAxis(m_profileAxes, atLeft, low, high, setLimits, m_forceAxisReset);
            // The call stands before "|| changed" on purpose: the other way round, a moved left
            // axis would short-circuit the call and the time axis would not be set.
            changed = SetAxis(m_profileAxes, atBottom, start, end, setLimits, m_forceAxisReset) || changed;
            // The forced reset holds for one pass over both axes. It is cleared in this display
            // alone, so a reset asked for while another chart is up waits until the profile is
            // shown.
            m_forceAxisReset = FALSE;
            RedrawBottomAxisIfPending(m_profileAxes, changed);
            if (m_currentZoom != nullptr) {
                // A copy, since margins may be added to it and the entry's full zoom has to stay
                // without them. With separate logger tabs the zoom before the user's serves as the
                // reference, without margins.
                CZoom reference = m_currentZoom->full;
                if (run->IsSeparateLoggerTabs())
                    reference = m_currentZoom->previous.zoom;
                else
                    AddZoomMargins(reference);
                m_rightAxis.UpdateRange(reference, low, high, m_currentZoom->current.kind, run);
            }
        } else if (m_displayMode == 1 && set3D && m_chart3D != nullptr) {
            if (auto* surface = dynamic_cast<CGSurface*>(FindPluginByType(m_chart3D, "CGSurface"))) {
                SetAxis(surface, atLeft, low, high, setLimits, false);
                SetAxis(surface, atBottom, start, end, setLimits, false);
            }
        } else if (m_displayMode == 6 && m_thermoAxes != nullptr && m_thermoGraph != nullptr) {
            // The unwidened times are used here, so this chart shows no margins even when they
            // were asked for.
            const double rawStart = static_cast<double>(zoom.GetStartTime().GetMilliseconds());
            const double rawEnd = static_cast<double>(zoom.GetEndTime().GetMilliseconds());
            bool changed = SetAxis(m_thermoGraph, atBottom, rawStart, rawEnd, setLimits, false);
            const double from = m_thermoGraph->TimeToDistance(rawStart);
            const double to = m_thermoGraph->TimeToDistance(rawEnd);
            // The distance axis is set only for a range that runs forward; otherwise it keeps its
            // last range while the time axis still moves.
            if (to > from)
                changed = SetAxis(m_thermoGraph, atTop, from, to, setLimits, false) || changed;
            RedrawBottomAxisIfPending(m_thermoAxes, changed);
        }
        return 1;
    }
    if (m_displayMode == 7 && m_trendAxes != nullptr) {
        // The zoom keeps stored values; the axis shows them converted.
        double low = TrendValueToDisplay(zoom.GetLowValue());
        double high = TrendValueToDisplay(zoom.GetHighValue());
        // The conversion may turn the order round, and the axis needs its low end first.
        if (low > high)
            std::swap(low, high);
        // The trend's axis counts in days: 129600000 ms is 1.5. The divisor is floating point so
        // that parts of a day survive.
        double start = zoom.GetStartTime().GetMilliseconds() / 86400000.0;
        double end = zoom.GetEndTime().GetMilliseconds() / 86400000.0;
        if (withMargins) {
            // The same 3 % and 5 % as AddZoomMargins, but taken from the displayed values and in
            // days, so they look even on an axis whose conversion is not linear.
            const double t = (end - start) * 0.03;
            const double v = (high - low) * 0.05;
            start -= t;
            end += t;
            low -= v;
            high += v;
        }
        bool changed = SetAxis(m_trendAxes, atLeft, low, high, setLimits, false);
        // The time axis is passed false for its limits, so just the displayed range moves,
        // whatever the caller asked for.
        changed = SetAxis(m_trendAxes, atBottom, start, end, false, false) || changed;
        RedrawBottomAxisIfPending(m_trendAxes, changed);
        return 1;
    }
    return 0;
}

void CGraphView::SetLiveNote(const std::string& note)
{
    if (note == m_liveNote)
        return;
    // Stored before the test for a zoom, so a note that comes before any zoom list exists still
    // appears with the next title update.
    m_liveNote = note;
    if (m_currentZoom == nullptr || GetRun() == nullptr)
        return;
    const SGraphZoomState& shown = m_currentZoom->current;
    UpdateZoomTitle(m_profileChart, shown.kind, shown.index);
    UpdateZoomTitle(m_thermoChart, shown.kind, shown.index);
}

void CGraphView::UpdateZoomTitle(CGraph* chart, int kind, int index)
{
    if (chart == nullptr)
        return;
    std::string title = chart->GetTitleText(0);
    const std::string before = title;
    // A bracketed kind after the first character is replaced.
    const size_t bracket = title.find('[', 1);
    // The cut starts one character before the bracket, to take the space along: "Run A [ x ]"
    // becomes "Run A". Searching from position 1 makes that step back possible. All that follows
    // the bracket goes too, including the line break added below, so repeated updates do not pile
    // up.
    if (bracket != std::string::npos)
        title.erase(bracket - 1);
    std::string kindText;
    switch (kind) {
    case 0: kindText = LoadStringText(m_liveMode ? 1563 : 762); break;
    case 1: kindText = LoadStringText(763); break;
    case 2:
        if (index >= 0) {
            char text[256];
            // The text from the string table is the format and takes one whole number. Saved zooms
            // are numbered from 1 for the user, so index 0 shows as 1; longer texts are cut to fit
            // the buffer.
            std::snprintf(text, sizeof text, LoadStringText(768).c_str(), index + 1);
            kindText = text;
        } else {
            kindText = LoadStringText(770);
        }
        break;
    case 3: kindText = LoadStringText(765); break;
    default: kindText = LoadStringText(770); break;
    }
    if (m_liveMode && !m_liveNote.empty())
        kindText += ": " + m_liveNote;
    title += " [ " + kindText + " ]";
    if (chart == m_profileChart)
        title += "\r\n";
    // Titles are compared without line breaks, so a difference in those alone does not cause a
    // repaint.
    auto plain = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        return text;
    };
    // The chart keeps its picture until it is told it changed: a live
    // run's note comes when no reading does, and nothing else redraws it.
    if (plain(title) != plain(before)) {
        chart->SetTitleText(0, title);
        chart->Repaint();
    }
}

// Handles the mouse zoom of a chart: event 4 comes while the rectangle is dragged, event 5 ends
// it, and event 5 without a rectangle undoes the zoom. While dragging, the run or trend and the
// entry already follow the rectangle; the other views are told at the end. Returns 0 if there is
// no entry or no attached axes, else 1.
int CGraphView::OnZoomRectangle(int event, CGAxes* axes, const CTRect* rect)
{
    if (m_currentZoom == nullptr || axes == nullptr || !axes->IsAttached())
        return 0;
    CVekfile* run = GetRun();
    CSimpleTrendAnalysis* trend = run == nullptr ? GetTrend() : nullptr;
    SGraphZooms* entry = m_currentZoom;
    if (event == 5 && rect == nullptr) {
        // The zoom undone: back to the zoom before the user's.
        if (entry->userZoomFlag) {
            if (m_liveMode && run != nullptr) {
                // Following has to end before the window is computed, since ComputeLiveZoom would
                // otherwise use the length and values of the very zoom being undone.
                m_liveFollow = FALSE;
                m_liveProbeList.clear();
                CZoom live;
                if (ComputeLiveZoom(run, live)) {
                    entry->FollowLiveWindow(live);
                    entry->userZoomFlag = FALSE;
                }
            }
            // Read after the live window was given to the entry, and copied because applying it
            // may rewrite the entry.
            const SGraphZoomState previous = entry->previous;
            ApplyZoomEntry(previous);
        }
        // Set after the zoom was applied, so it acts on the next pass through SetAxesToZoom, which
        // then sets the profile axes even where their range seems right already.
        m_forceAxisReset = TRUE;
        if (m_context.updateAllViews)
            m_context.updateAllViews(kHintZoomChanged);
        return 1;
    }
    if (event == 5)
        entry->userZoomFlag = TRUE;
    if (event == 4 && !m_rubberBandActive) {
        m_rubberBandActive = TRUE;
        entry->userZoomFlag = TRUE;
    }
    if (rect == nullptr || (axes != m_profileAxes && axes != m_thermoAxes && axes != m_trendAxes))
        return 1;
    const double start = rect->GetLeft();
    const double end = rect->GetRight();
    double low = rect->GetBottom();
    double high = rect->GetTop();
    // A rectangle on this chart chooses times only; the temperatures stay those of the current
    // zoom.
    if (axes == m_thermoAxes) {
        low = entry->current.zoom.GetLowValue();
        high = entry->current.zoom.GetHighValue();
    } else if (run != nullptr) {
        if (const CUnitsFormatter* formatter = GetUnitsFormatter()) {
            low = formatter->ConvertTemperatureFromDisplay(low);
            high = formatter->ConvertTemperatureFromDisplay(high);
        }
    }
    if (low > high)
        std::swap(low, high);
    if (run != nullptr) {
        // Rounding to whole milliseconds lets the comparison below recognise an unchanged
        // rectangle instead of seeing tiny differences.
        const CZoom zoom(CMilliseconds(static_cast<long long>(std::llround(start))),
                         CMilliseconds(static_cast<long long>(std::llround(end))), low, high);
        if (zoom != run->GetUserZoom()) {
            run->SetUserZoom(zoom);
            entry->current = {zoom, 3, -1};
            if (event == 5) {
                // Cleared before the views are told: the zoom handling in OnUpdate leaves the axis
                // tick intervals alone while the rubber band is active.
                m_rubberBandActive = FALSE;
                if (m_context.updateAllViews)
                    m_context.updateAllViews(kHintZoomChanged);
            }
        }
    } else if (trend != nullptr) {
        double storedLow = TrendValueFromDisplay(low);
        double storedHigh = TrendValueFromDisplay(high);
        // Low and high were in order as displayed, but converting back to stored values may
        // reverse them, so they are put in order a second time.
        if (storedLow > storedHigh)
            std::swap(storedLow, storedHigh);
        // From days back to milliseconds, the reverse of SetAxesToZoom: 1.5 becomes 129600000.
        const CZoom zoom(CMilliseconds(static_cast<long long>(std::llround(start * 86400000.0))),
                         CMilliseconds(static_cast<long long>(std::llround(end * 86400000.0))), storedLow, storedHigh);
        if (zoom != entry->current.zoom) {
            trend->SetZoom(zoom);
            entry->current = {zoom, 3, -1};
            if (event == 5 && m_context.updateAllViews)
                m_context.updateAllViews(kHintZoomChanged);
        }
    }
    // Also reached when the rectangle changed nothing and for a trend, so the end of a drag clears
    // the state on those paths too.
    if (event == 5)
        m_rubberBandActive = FALSE;
    return 1;
}

namespace {

// Set when a view showing the view data was activated: the next zoom that
// moves no axis draws the bottom axis again (its labels may have been
// drawn while the view was covered).
BOOL g_pendingAxisRedraw = FALSE;

} // namespace

BOOL CGraphView::IsAxisRedrawPending()
{
    return g_pendingAxisRedraw;
}

// One mark serves all graph views: the first zoom in any of them that moves no axis uses it up.
void CGraphView::SetAxisRedrawPending(BOOL pending)
{
    g_pendingAxisRedraw = pending;
}

void CGraphView::RedrawBottomAxisIfPending(CGAxes* axes, bool changed)
{
    // When the zoom moved an axis the mark stays set and waits for a later zoom that moves none.
    if (!g_pendingAxisRedraw || changed || axes == nullptr)
        return;
    const BOOL visible = axes->IsAxisVisible(atBottom);
    // Switching the visibility over and back makes the axis change twice and end as it was, hidden
    // or shown, which is how it comes to be drawn again.
    axes->SetAxisVisible(atBottom, !visible);
    axes->SetAxisVisible(atBottom, visible);
    g_pendingAxisRedraw = FALSE;
}

void CGraphView::SetAnalysisZoomMark()
{
    if (m_currentZoom != nullptr)
        m_currentZoom->previous.kind = 1;
}

// Raises the top of the zoom to the highest valid reading of the run and never lowers it: a top of
// 300 becomes 312.5 for a maximum of 312.5 and stays 300 for 280. Times and the low value are
// kept.
void CGraphView::ExtendZoomToDataMaximum(CZoom& zoom, const CVekfile* run)
{
    if (run == nullptr)
        return;
    bool found = false;
    double maximum = 0.0;
    for (int p = 0; p < run->GetProbeCount(); ++p) {
        const CProbeResult* probe = run->GetProbeResult(p);
        const CMeasurements* values = probe != nullptr ? probe->GetMeasurements() : nullptr;
        if (values == nullptr)
            continue;
        for (int i = 0; i < values->GetCount(); ++i) {
            const double v = values->GetValue(i);
            // The first valid reading is taken whatever its value, so a run wholly below zero does
            // not report the initial 0 as its maximum.
            if (IsValidValue(v) && (!found || v > maximum)) {
                maximum = v;
                found = true;
            }
        }
    }
    if (found) {
        m_liveLastMaximum = maximum;
        m_liveLastMaximumValid = TRUE;
    } else if (m_liveLastMaximumValid) {
        // Without one valid reading now, the last known maximum serves, so the zoom does not drop
        // back during a gap. ComputeLiveZoom keeps the same value up to date.
        maximum = m_liveLastMaximum;
        found = true;
    }
    if (found && maximum > zoom.GetHighValue())
        zoom.Set(zoom.GetStartTime(), zoom.GetEndTime(), zoom.GetLowValue(), maximum);
}

// Starts afresh from the run's automatic zoom on each call and extends it, so growth does not add
// up from call to call. With recompute the run renews that automatic zoom first. Without an
// automatic zoom, run and entry stay as they are.
void CGraphView::GrowAutomaticLiveZoom(CVekfile* run, SGraphZooms* entry, bool recompute)
{
    if (recompute)
        run->UpdateProcessZoom(false);
    const CZoom* automatic = run->GetZoomForMode(true, 1);
    if (automatic == nullptr)
        return;
    // A copy, so that extending it does not alter the run's own automatic zoom before SetUserZoom
    // stores the result.
    CZoom zoom = *automatic;
    ExtendZoomToDataMaximum(zoom, run);
    // The run and its loggers keep the grown zoom as automatic.
    run->SetUserZoom(zoom);
    run->SetZoomMode(1);
    if (entry != nullptr)
        entry->current = {zoom, 1, -1};
}

// Searches the list itself rather than calling SelectZoomList, which would make the run's entry
// the current one. A run without an entry is left alone.
void CGraphView::ReapplyRunZoom(CVekfile* run, DWORD flags)
{
    if (run == nullptr)
        return;
    // The run's own entry, whichever entry is current.
    for (const auto& list : m_zoomLists)
        if (list->owner == run) {
            UpdateLiveZoom(run, list.get(), flags);
            return;
        }
}

// Decides what new readings do to a live run's zoom. The full zoom gives way to the live window;
// the automatic one grows; a saved or user's zoom stays until the data pass its end while it is
// followed. Before the first data are shown, or after a set-up change, the live window is taken
// whatever the kind.
void CGraphView::UpdateLiveZoom(CVekfile* run, SGraphZooms* entry, DWORD flags)
{
    if (run == nullptr)
        return;
    // Following the user's zoom ends once the data have reached its end.
    bool passed = false;
    if (m_liveDataShown && m_liveFollow && entry != nullptr) {
        long long last = 0;
        for (int p = 0; p < run->GetProbeCount(); ++p) {
            long long end = 0;
            if (ReadingsAndLastTime(run->GetProbeResult(p), end) != nullptr)
                last = std::max(last, end);
        }
        // With a zoom ending at 60000 ms, data up to 59500 leave it alone and data at 60000 start
        // the moving window. m_liveFollow stays set, so that window keeps the length the user
        // chose.
        passed = last >= entry->current.zoom.GetEndTime().GetMilliseconds();
    }
    if (flags & kHintFlagLiveSetUpChanged) {
        m_liveFollow = FALSE;
        // The user's zoom belonged to the former set-up, so the live window replaces it at once.
        passed = true;
    }
    if (m_liveDataShown && run->GetZoomMode() != 0 && !passed) {
        if (run->GetZoomMode() == 1)
            GrowAutomaticLiveZoom(run, entry, false);
        return;
    }
    if (entry == nullptr)
        return;
    CZoom live;
    if (!ComputeLiveZoom(run, live))
        return;
    entry->FollowLiveWindow(live);
    run->SetUserZoom(live);
    // With kind 0 recorded, the next readings pass the test above and move the window on.
    run->SetZoomMode(0);
}

// Works out the window for a live run: times from the view period or the followed zoom, values
// from the readings. It also updates the marked probes and the last known range, so a call is not
// without effect on the view. On FALSE the caller's zoom is untouched.
BOOL CGraphView::ComputeLiveZoom(const CVekfile* run, CZoom& zoom)
{
    if (run == nullptr)
        return FALSE;
    // Following the user's zoom, the probes it held data of are found once;
    // the temperatures then follow those probes only (all when none).
    const int probes = run->GetProbeCount();
    // An empty list means the search is still to be done; whoever sets a new zoom to follow clears
    // it, or the former zoom's probes would go on counting.
    if (m_liveFollow && m_liveProbeList.empty()) {
        m_liveProbeList.assign(static_cast<size_t>(std::max(probes, 0)), 0);
        const long long from = m_liveZoom.GetStartTime().GetMilliseconds();
        const long long to = m_liveZoom.GetEndTime().GetMilliseconds();
        for (int p = 0; p < probes; ++p) {
            long long end = 0;
            const CProbeResult* probe = run->GetProbeResult(p);
            const CMeasurements* values = ReadingsAndLastTime(probe, end);
            if (values == nullptr)
                continue;
            CMilliseconds interval;
            probe->GetSampleInterval(0, interval);
            for (int i = 0; i < values->GetCount(); ++i) {
                const long long at = interval.GetMilliseconds() * i;
                const double v = values->GetValue(i);
                // One valid reading inside the zoom, in time and in value, marks the probe, so the
                // search stops there.
                if (at >= from && at <= to && IsValidValue(v) && v >= m_liveZoom.GetLowValue()
                    && v <= m_liveZoom.GetHighValue()) {
                    m_liveProbeList[static_cast<size_t>(p)] = 1;
                    break;
                }
            }
        }
    }
    const bool someMarked =
        m_liveFollow && std::find(m_liveProbeList.begin(), m_liveProbeList.end(), 1) != m_liveProbeList.end();
    // The data's first and last times over every probe, the value range
    // over those that count.
    long long first = 0;
    long long last = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    bool any = false;
    bool anyValue = false;
    for (int p = 0; p < probes; ++p) {
        long long end = 0;
        const CMeasurements* values = ReadingsAndLastTime(run->GetProbeResult(p), end);
        if (values == nullptr)
            continue;
        // Taken before unmarked probes are skipped: the window must keep up with the latest
        // reading of any probe, even one that does not count for the values.
        last = any ? std::max(last, end) : end;
        any = true;
        // A probe that was added after the list was made lies past its end and is treated as
        // unmarked.
        if (someMarked && (static_cast<size_t>(p) >= m_liveProbeList.size() || m_liveProbeList[static_cast<size_t>(p)] == 0))
            continue;
        for (int i = 0; i < values->GetCount(); ++i) {
            const double v = values->GetValue(i);
            if (!IsValidValue(v))
                continue;
            minimum = anyValue ? std::min(minimum, v) : v;
            maximum = anyValue ? std::max(maximum, v) : v;
            anyValue = true;
        }
    }
    if (!any)
        return FALSE;
    // Readings not yet valid keep the range the last ones gave.
    if (anyValue) {
        m_liveLastMinimum = minimum;
        m_liveLastMaximum = maximum;
        m_liveLastMinimumValid = m_liveLastMaximumValid = TRUE;
    } else if (m_liveLastMinimumValid && m_liveLastMaximumValid) {
        minimum = m_liveLastMinimum;
        maximum = m_liveLastMaximum;
    } else {
        // No valid reading yet and none remembered, so there is no value range to show.
        return FALSE;
    }
    // Following the user's zoom: its length, and its temperatures unless
    // the options centre them on the data.
    const long long window = m_liveFollow ? (m_liveZoom.GetEndTime() - m_liveZoom.GetStartTime()).GetMilliseconds()
                                          : m_telemetryViewPeriod.GetMilliseconds();
    const CGlobalOptions* options = GetGlobalOptions();
    const bool centreOnData =
        !m_liveFollow || (options != nullptr && options->GetCenterRTMouseZoomAroundLastDataPoint() != 0);
    double low = minimum;
    double high = maximum;
    if (m_telemetryCentreInYAxis || m_liveFollow) {
        if (centreOnData) {
            // Readings from 100 to 140 with a range of 60 give 90 to 150. With a range of 20 the
            // result would be 110 to 130, which cuts readings off, so each end is moved out to the
            // data plus its margin.
            const double centre = (minimum + maximum) / 2;
            const double range =
                m_liveFollow ? m_liveZoom.GetHighValue() - m_liveZoom.GetLowValue() : m_telemetryYAxisRange;
            low = centre - range / 2;
            high = centre + range / 2;
            if (minimum < low)
                low = minimum - m_liveMarginBelow;
            if (maximum > high)
                high = maximum + m_liveMarginAbove;
        } else {
            // Following without centring keeps the user's temperatures as drawn, even if the
            // readings leave them.
            low = m_liveZoom.GetLowValue();
            high = m_liveZoom.GetHighValue();
        }
    } else {
        low -= m_liveMarginBelow;
        high += m_liveMarginAbove;
    }
    // Equal readings with no margins leave no height to draw, and the previous zoom is kept.
    if (!(high > low))
        return FALSE;
    // The window keeps its length; once the data fill it, the last data
    // stay 1 % of the window before its end.
    const long long p = window / 100;
    long long start = 0;
    long long end = window;
    // For a window of 60000 ms, p is 600. Data up to 59399 ms show 0 to 60000; at 59400 the window
    // starts to move from that same place, so nothing jumps; at 90000 it is 30600 to 90600.
    if (last - first >= window - p) {
        end = last + p;
        start = end - window;
        if (start < 0) {
            start = 0;
            end = window;
        }
    }
    zoom.Set(CMilliseconds(start), CMilliseconds(end), low, high);
    return TRUE;
}
