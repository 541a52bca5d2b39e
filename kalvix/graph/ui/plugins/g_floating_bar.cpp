/*
 * Draws horizontal bars along a chart's time axis that show the zones of an oven or kiln with a
 * scale of distance, cycles or kiln position. Refresh reads the zone windows of the run into
 * m_windows and marks timed zones in the parallel list m_timed; filling and scale both leave gaps
 * at these. A draw goes through LayOutAndDraw, which reserves room, reads the visible range,
 * places the bar, lets the derived class paint and then adjusts the panel margin, in that order. A
 * drag works on m_dragRect and becomes a new m_position when the mouse is released. Bars on one
 * chart find each other through the plugin list and their bar marker, and docked ones share the
 * bottom margin.
 */
#include "kalvix/graph/ui/plugins/g_floating_bar.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// --- construction ------------------------------------------------------------------

CGFloatingBar::CGFloatingBar(const char* type, CVekfile* run, int height)
    : CGraphPlugin(type), m_run(run), m_process(run ? run->GetProcessFile() : nullptr)
{
    // Before the first layout just the height is known. It has to be there already, because
    // CalculateBarRect and AdjustPanelMargin read it from this rectangle.
    m_barRect.SetRect(0, 0, 0, height);
    Refresh();
}

// With a process but no run the zone list stays empty, since Refresh takes the windows from the
// run.
CGFloatingBar::CGFloatingBar(const char* type, CProcessFile* process, int height)
    : CGraphPlugin(type), m_process(process)
{
    m_barRect.SetRect(0, 0, 0, height);
    Refresh();
}

CGFloatingBar::CGFloatingBar(const char* type, int height) : CGraphPlugin(type)
{
    m_barRect.SetRect(0, 0, 0, height);
}

CGFloatingBar::~CGFloatingBar()
{
    ReplaceMemberPtr(m_callback1, nullptr);
    ReplaceMemberPtr(m_callback2, nullptr);
}

void CGFloatingBar::SetVekfile(CVekfile* run)
{
    m_run = run;
    m_process = run ? run->GetProcessFile() : nullptr;
    Refresh();
}

// Drops the run, so the following Refresh leaves no zone windows of the earlier run behind.
void CGFloatingBar::SetProcessFile(CProcessFile* process)
{
    m_run = nullptr;
    m_process = process;
    Refresh();
}

// A distance scale depends on the handler: ScaleLabel gets its text from it and DrawScaleSection
// draws nothing without it. Cycle and kiln scales write plain whole numbers and do without.
void CGFloatingBar::SetScaleLabels(BOOL show, const std::string& format, AxisLabelHandler handler)
{
    m_showScale = show;
    m_labelFormat = format;
    m_labelCallback = std::move(handler);
}

void CGFloatingBar::GetScaleLabels(BOOL& show, std::string& format, AxisLabelHandler& handler) const
{
    show = m_showScale;
    format = m_labelFormat;
    handler = m_labelCallback;
}

void CGFloatingBar::SetPosition(int position)
{
    if (position == m_position)
        return;
    // A percentage is held within 0 to 100, so 130 becomes 100. The value -1 passes unchanged;
    // DoOnMouseUp stores it for a bar dropped at or below the bottom of the chart box. Pixel
    // positions are not limited.
    if (position != -1 && m_positionInPercent)
        position = std::clamp(position, 0, 100);
    m_position = position;
}

// A process is enough here; the DrawContents methods test for the run themselves.
BOOL CGFloatingBar::CanDraw() const
{
    return IsAttached() && IsEnabled() && IsVisible() && m_process != nullptr;
}

double CGFloatingBar::GetLineSpeed() const
{
    return GetRunLineSpeed(m_run, m_process);
}

BOOL CGFloatingBar::IsDistanceAxis() const
{
    return CanDraw() ? IsTimeAxisLength(this) : FALSE;
}

// Any other plugin with a bar marker counts as found, but docked can be set just by one that is a
// CGFloatingBar as well.
BOOL CGFloatingBar::FindOtherBars(BOOL& docked) const
{
    docked = FALSE;
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return FALSE;
    BOOL found = FALSE;
    for (long i = 0; i < graph->GetNumberOfPlugins(); ++i) {
        const CGraphPlugin* plugin = graph->GetPlugin(i);
        if (plugin == this || plugin->GetBarMarker() == 0)
            continue;
        found = TRUE;
        const auto* bar = dynamic_cast<const CGFloatingBar*>(plugin);
        if (bar && bar->IsDocked())
            docked = TRUE;
    }
    return found;
}

// Rebuilds the zone lists from nothing. They are cleared before the test for a run, so a bar
// without one keeps no stale zones, and m_timed always gets the length of m_windows.
void CGFloatingBar::Refresh()
{
    m_zoneCount = 0;
    m_windows.clear();
    m_timed.clear();
    if (!m_run)
        return;
    m_run->GetZoneWindows(m_windows, 1);
    m_zoneCount = static_cast<int>(m_windows.size());
    m_timed.assign(m_windows.size(), 0);
    const COven* oven = m_process ? m_process->GetOven() : nullptr;
    // Timed flags are read for ovens that are not of a timed type, and for type code 2 even if it
    // is one. For other ovens the flags stay 0 and the bar has no gaps.
    if (oven && (!IsTimedOvenType(oven->GetOvenTypeCode()) || oven->GetOvenTypeCode() == 2)) {
        // Zones are numbered from 1 and the flags from 0: zone 3 sets m_timed[2].
        for (int j = 1; j <= m_zoneCount; ++j) {
            const CZone* zone = oven->GetZone(j);
            if (zone && zone->IsTimedZone())
                m_timed[static_cast<size_t>(j - 1)] = 1;
        }
    }
}

// --- chart slots ---------------------------------------------------------------------

BOOL CGFloatingBar::OnAttach(CGraph* graph)
{
    // The count includes this bar, so 1 means that it is the only one of its type.
    if (graph->CountPlugins(GetType().c_str()) > 1)
        return FALSE;
    Refresh();
    return TRUE;
}

void CGFloatingBar::OnRefresh(BOOL, BOOL)
{
    Refresh();
}

void CGFloatingBar::OnVisibleChanged()
{
    // Both calls look at the visible state, so hiding a bar gives its margin and its room above
    // the plot back, and showing it takes them again.
    if (IsAttached()) {
        AdjustPanelMargin();
        ReserveRoomAbovePlot();
    }
}

int CGFloatingBar::DoOnAfterDraw(CGraph*)
{
    return Draw();
}

// --- layout ----------------------------------------------------------------------------

void CGFloatingBar::RefreshVisibleRange()
{
    // When there is no visible rectangle the old one is replaced by zeros instead of being used
    // again.
    if (!GetVisibleRect(this, m_visible))
        m_visible.Set(0, 0, 0, 0);
}

// Does not test for a graph, so callers have to be sure that the bar is attached, as CanDraw
// establishes.
long CGFloatingBar::TimePixel(double time) const
{
    return GetAttachedGraph()->GetAxis(atBottom).CalcXPosValue(time);
}

void CGFloatingBar::CalculateBarRect()
{
    // Kept before the rectangle is emptied: a bar that cannot draw still has to hold its height
    // for a later layout.
    const int height = m_barRect.Height();
    m_barRect.SetRectEmpty();
    if (!CanDraw()) {
        m_barRect.bottom = height;
        return;
    }
    CGraph* graph = GetAttachedGraph();
    CTRect box;
    long front = 0, back = 0;
    graph->GetChartBox(box, front, back);
    const int h = GetBarHeight();
    int top = 0;
    if (IsDocked()) {
        // Under the labels and the axis title: two label heights, or the
        // room the chart keeps under its bottom axis when that is more (the
        // title sits at the bottom of that room).
        const long room = std::max(2 * graph->GetBottomLabelsHeight(), graph->GetBottomAxisRoom());
        // With labels 14 pixels high and 40 pixels of room under the axis, the larger of 28 and 40
        // counts, and an axis at 500 puts the top at 542.
        top = static_cast<int>(graph->GetAxis(atBottom).GetPosAxis() + room + 2);
    } else if (m_positionInPercent) {
        // The percentage is measured upwards from the bottom of the box: with a box from 100 to
        // 500 and position 25 the top is 500 - 400 * 25 / 100 = 400.
        const int boxTop = static_cast<int>(box.GetTop());
        const int boxBottom = static_cast<int>(box.GetBottom());
        top = boxBottom - (boxBottom - boxTop) * m_position / 100;
    } else {
        // A pixel position names the edge that carries the scale, so with the scale at the bottom
        // the height is taken off to get the top.
        top = m_scaleAtBottom ? m_position - h : m_position;
    }
    m_barRect.top = top;
    m_barRect.bottom = top + h;
    // The bar spans from the first zone's start to the last zone's end, cut to the visible times.
    // Without windows left and right stay 0 and the bar has no width.
    if (!m_windows.empty()) {
        const double start = std::max(m_visible.GetLeft(), m_windows.front().GetStartTime().GetMillisecondsAsDouble());
        const double end = std::min(m_visible.GetRight(), m_windows.back().GetEndTime().GetMillisecondsAsDouble());
        m_barRect.left = static_cast<int>(TimePixel(start));
        m_barRect.right = static_cast<int>(TimePixel(end));
    }
}

// Sets the chart's bottom margin so that all visible docked bars fit below the plot. Any of the
// bars may call it and comes to the same sum, since it counts itself and the others by their
// rectangles.
void CGFloatingBar::AdjustPanelMargin()
{
    CGraph* graph = GetAttachedGraph();
    // On paper the report keeps the bars' room from the paper's window, not
    // from the window on screen.
    if (!graph || graph->GetPrinting())
        return;
    long left = 0, top = 0, right = 0, bottom = 0;
    if (!graph->GetPanelMargin(left, top, right, bottom))
        return;
    const int client = graph->height();
    if (client <= 0)
        return;
    int sum = 0;
    if (IsDocked() && IsVisible())
        sum += m_barRect.Height();
    for (long i = 0; i < graph->GetNumberOfPlugins(); ++i) {
        const CGraphPlugin* plugin = graph->GetPlugin(i);
        if (plugin == this || plugin->GetBarMarker() == 0 || !plugin->IsVisible())
            continue;
        const auto* bar = dynamic_cast<const CGFloatingBar*>(plugin);
        if (bar && bar->IsDocked())
            sum += bar->GetBarRect().Height();
    }
    // The margin is a percentage of the chart's height, with 15 pixels added to the bars and the
    // result rounded: 32 pixels in a height of 500 give 9.4 and thus 9. It is capped at 100; with
    // no docked bar the default returns.
    const long margin = sum > 0 ? std::min(100L, static_cast<long>((sum + 15.0) / client * 100.0 + 0.5)) : m_defaultMargin;
    // Runs at the end of every draw, so an unchanged margin is not set again.
    if (margin != bottom)
        graph->SetPanelMargin(left, top, right, margin);
}

// --- zone blocks -------------------------------------------------------------------

void CGFloatingBar::FillBlock(const CRect& rect, BOOL thickTop)
{
    CRect block;
    // Cuts the block to the bar, since zone times can lie outside the visible range; a block
    // wholly outside draws nothing.
    if (!block.IntersectRect(&rect, &m_barRect))
        return;
    CGraph* graph = GetAttachedGraph();
    CTCanvas canvas = graph->GetCanvas();
    const CCanvasStateSaver saver(canvas);
    CTPen p = canvas.GetPen();
    p.SetColor(RGB(0, 0, 0));
    p.SetStyle(psSolid);
    p.SetWidth(1);
    p.SetVisible(TRUE);
    canvas.GetBrush().SetColor(m_fillColour);
    // A docked bar is filled solid whatever fill style it has been given.
    canvas.GetBrush().SetStyle(IsDocked() ? bsSolid : m_fillStyle);
    canvas.Rectangle(block.left, block.top, block.right, block.bottom);
    // Drawn after the frame, so that the 2 pixel line covers its 1 pixel top edge.
    if (thickTop) {
        p.SetWidth(2);
        canvas.Line(block.left, block.top, block.right, block.top);
    }
}

// Joins neighbouring zones without the timed flag into one block and leaves the timed ones open.
// For zones A, B, T, C with T timed, a block runs from the left edge to T's start and a second
// from T's end to C's end.
void CGFloatingBar::FillZoneBlocks(const CRect& rect, BOOL thickTop)
{
    CRect block = rect;
    bool previousTimed = false;
    for (size_t i = 0; i < m_windows.size(); ++i) {
        const bool timed = i < m_timed.size() && m_timed[i];
        if (timed) {
            // Closes the block before a timed zone. A timed zone that comes first, or follows
            // another timed one, has nothing to close.
            if (!previousTimed && i > 0) {
                block.right = static_cast<int>(TimePixel(m_windows[i].GetStartTime().GetMillisecondsAsDouble()));
                FillBlock(block, thickTop);
            }
            block.left = static_cast<int>(TimePixel(m_windows[i].GetEndTime().GetMillisecondsAsDouble()));
        } else {
            block.right = static_cast<int>(TimePixel(m_windows[i].GetEndTime().GetMillisecondsAsDouble()));
            // The last block has no timed zone after it to close it, so it is drawn here.
            if (i + 1 == m_windows.size())
                FillBlock(block, thickTop);
        }
        previousTimed = timed;
    }
}

// --- scale -----------------------------------------------------------------------------

bool CGFloatingBar::ScaleValue(double time, double& value) const
{
    // Whole milliseconds are needed for the lookups, so the time is rounded, not cut.
    const CMilliseconds t(static_cast<__int64>(std::llround(time)));
    switch (m_scaleKind) {
    case kScaleDistance: {
        double position = 0;
        // With the conversion flag the distance counts again from the end of
        // each timed zone passed; without it the timed zones are left out.
        if (!m_run->GetPositionAtTimeInZones(t, position, m_conversionFlag != 0))
            return false;
        // The position comes in millimetres and is converted to the unit that the scale shows.
        value = CMillimeters(position, kLengthMillimeters).GetValue(m_lengthUnit);
        return true;
    }
    case kScaleCycles: {
        bool onStep = false;
        return m_run->GetIndexPosition(t, value, onStep, m_conversionFlag != 0);
    }
    default:
        // Unlike the other kinds a failed lookup counts as position 0 and still returns true, so
        // the section is not dropped.
        if (!m_run->GetKilnPositionAtTime(t, m_countPerCar != 0, value, false))
            value = 0;
        return true;
    }
}

// Numbers of cycle and kiln scales lose their fraction: 2.9 is written as 2. A kiln value above
// the limit gives an empty text, for which DrawScaleSection draws the tick but no label.
std::string CGFloatingBar::ScaleLabel(double value, double limit) const
{
    if (m_scaleKind != kScaleDistance) {
        if ((m_scaleKind == kScaleKilnPerCar || m_scaleKind == kScaleKiln) && value > limit)
            return std::string();
        char text[32];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
        return text;
    }
    std::string text;
    // The handler writes its text through the pointer in the request; without one the label is
    // empty.
    if (m_labelCallback)
        m_labelCallback(SAxisLabelRequest{this, m_run, m_process, 0L, 0L, 0L, value, &text, 0});
    return text;
}

namespace {

// The whole-number helper takes an int, which fits because the major steps passed here are 1, 2 or
// 5 times a power of ten and so have no fraction from 1 upwards.
double RoundToStep(double value, double step)
{
    return step >= 1 ? RoundToNearestMultiple(value, static_cast<int>(step)) : RoundToFractionalStep(value, step);
}

} // namespace

// Works in two modes. Measuring chooses m_majorStep and m_minorStep for the given span and draws
// nothing; otherwise ticks and labels are drawn with the steps chosen before. DrawContents
// measures once over all untimed zones, so that the sections share one step. labelEdge carries the
// right end of the last label from one section to the next.
void CGFloatingBar::DrawScaleSection(double start, double end, long& labelEdge, BOOL measuring)
{
    const COven* oven = m_process ? m_process->GetOven() : nullptr;
    if (!m_run || !oven || (m_scaleKind == kScaleDistance && !m_labelCallback))
        return;
    // The loops below advance by these steps and would not end with a step of 0.
    if (!measuring && (m_majorStep == 0 || m_minorStep == 0))
        return;
    CGraph* graph = GetAttachedGraph();
    CTRect box;
    long front = 0, back = 0;
    graph->GetChartBox(box, front, back);
    const long x0 = TimePixel(start);
    const long x1 = TimePixel(end);
    if (!measuring && (x1 < box.GetLeft() || x0 > box.GetRight()))
        return;
    double p0 = 0, p1 = 0;
    if (!ScaleValue(start, p0) || !ScaleValue(end, p1))
        return;
    double limit = 0;
    // The highest number a kiln scale may write, cut to a whole number; the per-car count
    // multiplies it by the oven's count.
    if (m_scaleKind == kScaleKilnPerCar || m_scaleKind == kScaleKiln)
        limit = std::trunc(m_countPerCar ? oven->GetCount() * oven->GetScale() : oven->GetScale());
    const double range = p1 - p0;
    CTCanvas canvas = graph->GetCanvas();
    auto pixelOf = [&](double value) {
        // Straight interpolation between the two ends: with values 0 to 10 over pixels 100 to 600,
        // value 4 lies at 300. An empty range gives 0 instead of a division by zero.
        return range > 0 ? x0 + static_cast<long>((value - p0) / range * (x1 - x0)) : 0L;
    };

    if (measuring) {
        // The finest steps allowed, so that a short section is not split into meaningless
        // fractions. Distance uses smaller ones for length units 1 and above.
        double baseMajor = 1.0, baseMinor = m_scaleKind == kScaleCycles ? 0.25 : 0.2;
        if (m_scaleKind == kScaleDistance) {
            if (m_lengthUnit == 1) {
                baseMajor = 0.1;
                baseMinor = 0.02;
            } else if (m_lengthUnit >= 2) {
                baseMajor = 0.01;
                baseMinor = 0.002;
            }
        }
        int m = 10;
        const long w = canvas.TextWidth(ScaleLabel(p1, limit));
        if (w >= 1)
            m = static_cast<int>((x1 - x0) / (w + 8)) + 1;
        m = std::max(1, m);
        double major = baseMajor, minor = baseMinor;
        for (;;) {
            const double target = range / m;
            major = baseMajor;
            minor = baseMinor;
            if (baseMajor < target) {
                // Looks for the first of 1, 2, 5, 10, 20 and so on, times the base step, that
                // reaches the target. A range of 130 in 10 intervals has the target 13, so with a
                // base step of 1 the major step is 20.
                for (double decade = 1;; decade *= 10) {
                    bool found = false;
                    for (int mult : {1, 2, 5}) {
                        const double step = baseMajor * mult * decade;
                        if (step >= target - 1e-9) {
                            major = step;
                            // The minor step divides the major so that ticks fall on round values:
                            // 2 goes into four parts, 5 into five, and 1 into five or, for cycles,
                            // four. A major step of 20 has minor steps of 5.
                            minor = mult == 2 ? step / 4 : (m_scaleKind == kScaleCycles && mult == 1 ? step * 0.25 : step / 5);
                            found = true;
                            break;
                        }
                    }
                    // The upper bound ends the search even when no step can ever reach the target.
                    if (found || decade > 1e12)
                        break;
                }
            }
            const double first = RoundToStep(p0, major);
            double last = RoundToStep(p1, major);
            // Rounding can go past the end of the range: 48 with a step of 5 rounds to 50 and is
            // taken back to 45.
            if (last > p1)
                last -= major;
            bool clash = false;
            int fitted = 0;
            long leftOfRight = 0;
            bool haveRight = false;
            // Tries up to four labels from the right, where the numbers are largest, and reports a
            // clash when two come closer than 8 pixels.
            for (double v = last; v >= first - 1e-9 && fitted < 4; v -= major) {
                const long px = pixelOf(v);
                const long lw = canvas.TextWidth(ScaleLabel(v, limit));
                const long labelLeft = px - lw / 2;
                const long labelRight = labelLeft + lw;
                if (haveRight && labelRight + 8 > leftOfRight) {
                    clash = true;
                    break;
                }
                leftOfRight = labelLeft;
                haveRight = true;
                ++fitted;
            }
            // A clash leads to another pass with one interval less and so a wider step. At a
            // single interval the result is taken as it is, which ends the loop.
            if (!clash || m <= 1)
                break;
            --m;
        }
        m_majorStep = major;
        m_minorStep = minor;
        return;
    }

    const CRect& bar = m_drawnRect;
    double firstMajor = RoundToStep(p0, m_majorStep);
    // Starts near the view instead of at a section start far to its left. With the view beginning
    // at 37 and a major step of 10, rounding gives 40, which is moved back to 30, so the tick
    // before the edge is included.
    if (m_visible.GetLeft() > start) {
        double atLeft = 0;
        if (ScaleValue(m_visible.GetLeft(), atLeft)) {
            double rounded = RoundToStep(atLeft, m_majorStep);
            if (rounded >= atLeft)
                rounded -= m_majorStep;
            firstMajor = std::max(firstMajor, rounded);
        }
    }
    // Ticks grow from the edge with the scale into the bar, upwards from the bottom or downwards
    // from the top.
    const long edge = m_scaleAtBottom ? bar.bottom : bar.top;
    const long direction = m_scaleAtBottom ? -1 : 1;
    for (double v = firstMajor - m_minorStep; v < p1; v += m_minorStep) {
        if (v < p0)
            continue;
        const long px = pixelOf(v);
        // Values rise from left to right, so a tick left of the box is skipped, while one to its
        // right ends the loop.
        if (px < box.GetLeft())
            continue;
        if (px > box.GetRight())
            break;
        canvas.LineWithZ(px, edge, px, edge + direction * 4, front);
    }
    const long textHeight = canvas.TextHeight("W");
    // The small tolerance keeps a tick that falls on the very end of the range, which repeated
    // addition may place slightly past it.
    for (double v = firstMajor; v <= p1 + 1e-9; v += m_majorStep) {
        if (v < p0 - 1e-9)
            continue;
        const long px = pixelOf(v);
        canvas.LineWithZ(px, edge, px, edge + direction * 7, front);
        const std::string label = ScaleLabel(v, limit);
        const long lw = canvas.TextWidth(label);
        // Centred on its tick, but within the bar's frame: the first and
        // last labels would otherwise straddle its edges ("0|0").
        const long labelLeft = std::max<long>(bar.left + 2, std::min<long>(px - lw / 2, bar.right - lw - 2));
        // A label that would touch the one before is left out although its tick is drawn. Since
        // labelEdge outlives the call, this also holds where two sections meet.
        if (!label.empty() && labelLeft > labelEdge + 2) {
            const long y = m_scaleAtBottom ? bar.bottom - textHeight - 7 : bar.top + 7;
            canvas.TextOut3D(labelLeft, y, front, label);
            labelEdge = labelLeft + lw;
        }
    }
}

// Splits the span where the line speed changes, because DrawScaleSection interpolates in a
// straight line and that fits just one speed at a time. Cycle scales are drawn in one piece.
void CGFloatingBar::DrawScale(double start, double end, long& labelEdge)
{
    if (!m_run || !m_process || !m_process->GetRecipe() || GetLineSpeed() == 0)
        return;
    const CLineSpeed& line = m_process->GetRecipe()->GetLineSpeed();
    std::vector<double> starts;
    if (line.GetMode() != 0 && line.GetSpeedCount() > 1 && m_scaleKind != kScaleCycles) {
        for (int i = 0; i < line.GetSpeedCount(); ++i) {
            double speed = 0;
            CMillimeters position;
            CMilliseconds time;
            // A speed whose position cannot be turned into a time is left out of the split.
            if (line.GetSpeedAndPosition(i, speed, position) && m_run->DistanceToTime(position, time))
                starts.push_back(time.GetMillisecondsAsDouble());
        }
    }
    if (starts.size() < 2) {
        DrawScaleSection(start, end, labelEdge, FALSE);
        return;
    }
    // Each section runs from one change of speed to the next, cut to the span. With changes at 0,
    // 60000 and 150000 and a span of 20000 to 100000, the sections are 20000 to 60000 and 60000 to
    // 100000; the third is empty and skipped.
    for (size_t i = 0; i < starts.size(); ++i) {
        const double from = std::max(start, starts[i]);
        const double to = std::min(end, i + 1 < starts.size() ? starts[i + 1] : end);
        if (to > from)
            DrawScaleSection(from, to, labelEdge, FALSE);
    }
}

// --- axis labels and dragging ------------------------------------------------------------

int CGFloatingBar::DoOnGetAxisLabel(CGraph* chart, long axis, long seriesIndex, long valueIndex, std::string* labelText)
{
    if (!chart->GetAxisLabelEvents() || !chart->GetBarAxisLabelEvents() || !m_labelCallback || !labelText)
        return 0;
    double value = 0;
    if (valueIndex == -1) {
        // The chart's label, written with its decimal separator.
        std::string number = *labelText;
        // strtod reads a point as the decimal sign in the C locale, so a label such as 12,5 has to
        // become 12.5 first.
        std::replace(number.begin(), number.end(), chart->GetDecimalSeparator(), '.');
        value = std::strtod(number.c_str(), nullptr);
    } else {
        const CTSeries series = chart->GetSeries(seriesIndex);
        // Checked before the series is read, so an index outside its points leaves the label
        // alone.
        if (series.IsEmpty() || valueIndex < 0 || valueIndex >= series.GetCount())
            return 0;
        value = series.GetXValue(valueIndex);
    }
    if (!m_run || !m_process)
        return 0;
    // The handler works on a copy; the chart's text is replaced only when the result is above 0.
    std::string text = *labelText;
    const int result =
        m_labelCallback(SAxisLabelRequest{this, m_run, m_process, axis, seriesIndex, valueIndex, value, &text, 0});
    if (result > 0)
        *labelText = text;
    return result;
}

// Inverts the pixels under the frame, so a second call with the same rectangle restores the
// picture. m_dragRect must therefore not change between drawing and erasing; m_dragFrameDrawn
// tells which of the two comes next.
void CGFloatingBar::DrawDragFrame()
{
    CDC* dc = GetAttachedGraph()->GetCanvasDC();
    if (!dc)
        return;
    const int oldRop = dc->SetROP2(R2_NOT);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    // A null brush leaves the inside of the rectangle alone, so just the outline is inverted.
    LOGBRUSH lb{BS_NULL, 0, 0};
    CBrush hollow;
    hollow.CreateBrushIndirect(&lb);
    CBrush* oldBrush = dc->SelectObject(&hollow);
    dc->Rectangle(m_dragRect.left, m_dragRect.top, m_dragRect.right, m_dragRect.bottom);
    // The local pen and brush must be out of the device context before they are destroyed at the
    // end of the method.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetROP2(oldRop);
    m_dragFrameDrawn = !m_dragFrameDrawn;
    GetAttachedGraph()->update();
}

// Keeps the frame between the top of the chart box and the bottom of the chart. With a chart
// bottom of 600 and a height of 32, a wanted top of 590 becomes 568. The lower limit is applied
// last and wins when both cannot be met.
void CGFloatingBar::DragTo(long y)
{
    CGraph* graph = GetAttachedGraph();
    CTRect box;
    long front = 0, back = 0;
    graph->GetChartBox(box, front, back);
    const int height = m_dragRect.Height();
    int top = static_cast<int>(std::max<long>(y - m_grabOffset, static_cast<long>(box.GetTop())));
    const int canvasBottom = graph->GetChartRect().bottom;
    if (top + height > canvasBottom)
        top = canvasBottom - height;
    m_dragRect.top = top;
    m_dragRect.bottom = top + height;
}

int CGFloatingBar::DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y)
{
    if (button != 1 || shift != 4 || !m_barRect.PtInRect(CPoint(static_cast<int>(x), static_cast<int>(y))) ||
        !CanDraw() || !IsEditable())
        return 0;
    // One bar at a time: where bars overlap, a press already taken by one must not start a second
    // drag.
    for (long i = 0; i < chart->GetNumberOfPlugins(); ++i) {
        const auto* other = dynamic_cast<const CGFloatingBar*>(chart->GetPlugin(i));
        if (other && other != this && other->GetBarMarker() && other->IsDragging())
            return 0;
    }
    chart->ChartStopMouse();
    m_dragRect = m_barRect;
    m_dragging = TRUE;
    // The distance from the bar's top to the pointer, which DragTo takes off again so that the bar
    // does not jump to the mouse.
    m_grabOffset = y - m_dragRect.top;
    PiGrabMouseEvents();
    DrawDragFrame();
    return 0;
}

int CGFloatingBar::DoOnMouseMove(CGraph* chart, long, long, long y)
{
    if (!m_dragging)
        return 0;
    chart->ChartStopMouse();
    // Erase, move, draw: the old frame has to be inverted back while m_dragRect still holds its
    // place.
    if (m_dragFrameDrawn)
        DrawDragFrame();
    DragTo(y);
    DrawDragFrame();
    return 2;
}

int CGFloatingBar::DoOnMouseUp(CGraph* chart, long, long, long, long y)
{
    if (!m_dragging)
        return 0;
    chart->ChartStopMouse();
    m_dragging = FALSE;
    // The last frame is erased before DragTo changes the rectangle, for the same reason as during
    // the move.
    if (m_dragFrameDrawn)
        DrawDragFrame();
    DragTo(y);
    m_barRect = m_dragRect;
    CTRect box;
    long front = 0, back = 0;
    chart->GetChartBox(box, front, back);
    const int boxTop = static_cast<int>(box.GetTop());
    const int boxBottom = static_cast<int>(box.GetBottom());
    // The reverse of the percentage in CalculateBarRect: with a box from 100 to 500 a top of 400
    // gives 100 * 100 / 400 = 25. A bar reaching the box's bottom or beyond gets -1. The second
    // test also keeps the division away from a box without height.
    if (m_barRect.bottom < boxBottom && boxBottom > boxTop)
        m_position = (boxBottom - m_barRect.top) * 100 / (boxBottom - boxTop);
    else
        m_position = -1;
    PiReleaseMouseEvents();
    // Has to follow the new position, which decides whether the bar needs room below the plot.
    AdjustPanelMargin();
    chart->Repaint();
    return 2;
}

// --- the oven and kiln bars ------------------------------------------------------------

CGOvenBar::CGOvenBar(CVekfile* run) : CGOvenBar("CGOvenBar", run) {}
CGOvenBar::CGOvenBar(CProcessFile* process) : CGOvenBar("CGOvenBar", process) {}
CGOvenBar::CGOvenBar() : CGOvenBar("CGOvenBar") {}

CGOvenBar::CGOvenBar(const char* type, CVekfile* run) : CGFloatingBar(type, run, 32)
{
    // A marker other than 0 makes the bar count in FindOtherBars, in the shared margin and in the
    // drag check.
    SetBarMarker(1);
}

CGOvenBar::CGOvenBar(const char* type, CProcessFile* process) : CGFloatingBar(type, process, 32)
{
    SetBarMarker(1);
}

CGOvenBar::CGOvenBar(const char* type) : CGFloatingBar(type, 32)
{
    SetBarMarker(1);
}

// Asks for at least one zone window as well, so a bar made from a process without a run is not
// drawn.
BOOL CGOvenBar::CanDraw() const
{
    return CGFloatingBar::CanDraw() && !m_windows.empty();
}

// A bar 32 high needs 34 pixels: under a sub-header of 20 it asks for 14 more, under one of 40 for
// none. When the bar cannot draw, the room is given back.
void CGFloatingBar::ReserveRoomAbovePlot()
{
    CGraph* graph = GetAttachedGraph();
    if (!graph || !m_pinToChartTop)
        return;
    // A sub-header under the titles gives the bar its room, as far as it
    // reaches.
    graph->SetRoomAbovePlot(CanDraw() ? std::max(0L, GetBarHeight() + 2 - graph->GetSubHeaderHeight()) : 0);
}

int CGFloatingBar::LayOutAndDraw(BOOL copyRect)
{
    // Comes before the test so that a bar which can no longer draw also releases its room.
    ReserveRoomAbovePlot();
    if (!CanDraw())
        return 0;
    if (m_pinToChartTop) {
        // On the plot's top edge, above the top axis' labels and title when
        // that axis is shown; the chart keeps the room for it there.
        CGraph* graph = GetAttachedGraph();
        // Must be switched off first: SetPosition would otherwise treat the pixel value as a
        // percentage and limit it to 100.
        m_positionInPercent = FALSE;
        // Both cases put the bar in the same place. With the plot's top at 100, no axis room and a
        // height of 32, a bottom scale stores 100 and CalculateBarRect takes off the height, while
        // a top scale stores 68 directly.
        SetPosition(graph->GetPlotRect().top - graph->GetTopAxisRoom() - (m_scaleAtBottom ? 0 : GetBarHeight()));
    }
    // CalculateBarRect cuts the bar to m_visible, so the visible range has to be read before it.
    RefreshVisibleRange();
    CalculateBarRect();
    if (copyRect)
        m_drawnRect = m_barRect;
    const int result = DrawContents();
    AdjustPanelMargin();
    return result;
}

int CGOvenBar::Draw()
{
    return LayOutAndDraw(TRUE);
}

int CGOvenBar::DrawContents()
{
    const COven* oven = m_process ? m_process->GetOven() : nullptr;
    if (!m_run || !oven)
        return 0;
    const int type = oven->GetOvenTypeCode();
    // The scale follows the oven's type code: 2 counts cycles, 4 shows kiln positions but just on
    // a bar with m_kiln set, and everything else shows distance.
    if (type == 2)
        m_scaleKind = kScaleCycles;
    else if (m_kiln && type == 4)
        m_scaleKind = m_countPerCar ? kScaleKilnPerCar : kScaleKiln;
    else
        m_scaleKind = kScaleDistance;
    // Filled first, so that zones, caption and scale are drawn over the blocks.
    if (m_fill)
        FillZoneBlocks(m_drawnRect, TRUE);
    CGraph* graph = GetAttachedGraph();
    CTRect box;
    long front = 0, back = 0;
    graph->GetChartBox(box, front, back);
    if (m_zonesInBar) {
        const CTRect drawn(m_drawnRect.left, m_drawnRect.top, m_drawnRect.right, m_drawnRect.bottom);
        m_utils.DrawOvenZones(this, nullptr, m_run, FALSE, FALSE, FALSE, TRUE, RGB(0x80, 0x80, 0x80), 1, 0, nullptr,
                              nullptr, FALSE, 0, drawn, front, back, FALSE, FALSE, FALSE, FALSE, TRUE, TRUE);
    }
    CTCanvas canvas = graph->GetCanvas();
    const CCanvasStateSaver saver(canvas);
    canvas.GetBrush().SetStyle(bsClear);
    canvas.GetFont().SetHeight(11);
    canvas.GetFont().SetCharset(GetUICharSet());
    canvas.GetPen().SetColor(RGB(0, 0, 0));
    if (!m_caption.empty()) {
        const long width = canvas.TextWidth(m_caption);
        const long left = static_cast<long>(box.GetLeft());
        // Centred on the chart box, not on the bar, whose ends move with zooming: a box from 100
        // to 700 and a text 80 wide give 360.
        const long x = left + static_cast<long>(box.GetRight() - box.GetLeft()) / 2 - width / 2;
        // The caption takes the edge opposite the scale, so the two do not share a line.
        const long y = m_scaleAtBottom ? m_drawnRect.top : m_drawnRect.bottom - canvas.TextHeight(m_caption) - 1;
        canvas.TextOut3D(x, y, front, m_caption);
    }
    if (m_showScale) {
        // These stay in use when measuring returns early, and they are never 0, which the drawing
        // mode would refuse.
        m_majorStep = 1.0;
        m_minorStep = 0.2;
        // The span from the first to the last zone without the timed flag; -1 means that none has
        // been met yet.
        double first = -1, last = -1;
        for (size_t i = 0; i < m_windows.size(); ++i) {
            if (i < m_timed.size() && m_timed[i])
                continue;
            if (first < 0)
                first = m_windows[i].GetStartTime().GetMillisecondsAsDouble();
            last = m_windows[i].GetEndTime().GetMillisecondsAsDouble();
        }
        if (first >= 0 && last >= 0) {
            // Measuring gets an edge of its own, separate from the one that keeps the drawn labels
            // apart.
            long edge = 0;
            DrawScaleSection(first, last, edge, TRUE);
        }
        long edge = 0;
        double runStart = m_windows.empty() ? 0 : m_windows.front().GetStartTime().GetMillisecondsAsDouble();
        bool inRun = false;
        double runEnd = 0;
        for (size_t i = 0; i < m_windows.size(); ++i) {
            const bool timed = i < m_timed.size() && m_timed[i];
            // A timed zone ends the stretch before it and the next one starts at its end, so the
            // scale has the same gaps as FillZoneBlocks. The shared edge keeps labels of
            // neighbouring stretches apart.
            if (timed) {
                if (inRun)
                    DrawScale(runStart, runEnd, edge);
                inRun = false;
                runStart = m_windows[i].GetEndTime().GetMillisecondsAsDouble();
            } else {
                inRun = true;
                runEnd = m_windows[i].GetEndTime().GetMillisecondsAsDouble();
            }
        }
        if (inRun)
            DrawScale(runStart, runEnd, edge);
    }
    return 1;
}

CGKilnBar::CGKilnBar(CVekfile* run) : CGOvenBar("CGKilnBar", run)
{
    // Allows the kiln scale but does not force it: DrawContents still asks for oven type 4 and
    // otherwise shows distance.
    m_kiln = TRUE;
}

CGKilnBar::CGKilnBar(CProcessFile* process) : CGOvenBar("CGKilnBar", process)
{
    m_kiln = TRUE;
}

CGKilnBar::CGKilnBar() : CGOvenBar("CGKilnBar")
{
    m_kiln = TRUE;
}

// --- the mimic bar ---------------------------------------------------------------------

CGMimicBar::CGMimicBar(CVekfile* run) : CGFloatingBar("CGMimicBar", run, 42)
{
    SetBarMarker(1);
    m_fillStyle = bsClear;
    // Replaces the bar height set up by the base constructor with that of the full layout, three
    // strips of 26 pixels.
    SetCompact(FALSE);
}

CGMimicBar::CGMimicBar(CProcessFile* process) : CGFloatingBar("CGMimicBar", process, 42)
{
    SetBarMarker(1);
    m_fillStyle = bsClear;
    SetCompact(FALSE);
}

CGMimicBar::CGMimicBar() : CGFloatingBar("CGMimicBar", 42)
{
    SetBarMarker(1);
    m_fillStyle = bsClear;
    SetCompact(FALSE);
}

CGMimicBar::~CGMimicBar() = default;

void CGMimicBar::SetVekfile(CVekfile* run)
{
    CGFloatingBar::SetVekfile(run);
    // The cache is passed to DrawMimics together with the run, so its contents must not outlast a
    // change of run.
    ClearCache();
}

// The bar is three equal parts high, two strips and the bar between them: 3 * 14 = 42 or 3 * 26 =
// 78. The heights have to change together.
void CGMimicBar::SetCompact(BOOL compact)
{
    m_compact = compact;
    m_stripHeight = compact ? 14 : 26;
    m_secondStrip = m_stripHeight;
    m_barHeight = compact ? 42 : 78;
}

// Lets the base class place the bar, then moves it below other docked bars and divides it into
// strips. The strips are set last because they follow from the final place.
void CGMimicBar::CalculateBarRect()
{
    CGFloatingBar::CalculateBarRect();
    CGraph* graph = GetAttachedGraph();
    if (graph && IsVisible() && IsDocked()) {
        for (long i = 0; i < graph->GetNumberOfPlugins(); ++i) {
            const auto* other = dynamic_cast<const CGFloatingBar*>(graph->GetPlugin(i));
            if (!other || other == this || !other->GetBarMarker() || !other->IsVisible() || !other->IsDocked())
                continue;
            const CRect& r = other->GetBarRect();
            // A corner of the other bar inside this one counts as overlap, and the bar then moves
            // down by that bar's height plus one pixel.
            if (m_barRect.PtInRect(r.TopLeft()) || m_barRect.PtInRect(r.BottomRight()))
                m_barRect.OffsetRect(0, r.Height() + 1);
        }
    }
    m_drawnRect = m_barRect;
    // Takes one strip off above and below: a bar from 500 to 578 with strips of 26 is drawn from
    // 526 to 552, with the strips at 500 to 526 and 552 to 578.
    m_drawnRect.DeflateRect(0, m_stripHeight);
    m_topStrip.SetRect(m_barRect.left, m_barRect.top, m_barRect.right, m_barRect.top + m_stripHeight);
    m_bottomStrip.SetRect(m_barRect.left, m_barRect.bottom - m_stripHeight, m_barRect.right, m_barRect.bottom);
}

int CGMimicBar::Draw()
{
    // The mimic bar's own layout sets the drawn rectangle between its strips.
    return LayOutAndDraw(FALSE);
}

int CGMimicBar::DrawContents()
{
    if (m_fill)
        FillZoneBlocks(m_drawnRect, FALSE);
    // Zones and mimics both come from the run; without one the method still reports that it has
    // drawn.
    if (!m_run)
        return 1;
    CTRect box;
    long front = 0, back = 0;
    GetAttachedGraph()->GetChartBox(box, front, back);
    const CTRect drawn(m_drawnRect.left, m_drawnRect.top, m_drawnRect.right, m_drawnRect.bottom);
    if (m_zonesInBar)
        m_utils.DrawOvenZones(this, nullptr, m_run, FALSE, FALSE, FALSE, TRUE, RGB(0x80, 0x80, 0x80), 1, 0, nullptr,
                              nullptr, FALSE, 0, drawn, front, back, FALSE, FALSE, FALSE, FALSE, TRUE, TRUE);
    // One pixel taller at the top and the bottom than the drawn bar, so the mimics are laid out
    // against the outside of its frame.
    const CTRect grown(m_drawnRect.left, m_drawnRect.top - 1, m_drawnRect.right, m_drawnRect.bottom + 1);
    CGPluginUtils::DrawMimics(this, m_run, 0, grown, m_compact, m_cache);
    return 1;
}
