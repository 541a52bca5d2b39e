/*
 * Shows the survey windows of a furnace survey's set points as filled ranges and lets the user
 * drag the ends of the selected one. Rebuild copies times and limits from the parameters into
 * parallel tables indexed by set point, and the drawing code works from these tables. While the
 * element is editable, cursor tools of the chart stand at the window's ends. A drag comes in
 * through DoOnCursorToolChange, is clamped in OnCursorMoved, stored in the tables and reported
 * through the change callback. m_movingCursors is set whenever the code itself moves, adds or
 * removes cursors, so that those changes are not taken for drags.
 */
#include "kalvix/graph/ui/plugins/g_ranges.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <cmath>

namespace {

// How close (pixels) a dragged cursor may come to its partner, and the
// shortest window (ms) a drag leaves.
constexpr long kRangesPartnerGap = 3;
constexpr double kRangesShortestWindow = 1000.0;

} // namespace

CGRanges::CGRanges() : CGraphPlugin("CGRanges") {}

CGRanges::CGRanges(CFurnaceSurveyAnalysisParameters* parameters) : CGraphPlugin("CGRanges"), m_parameters(parameters)
{
    Rebuild();
}

CGRanges::~CGRanges() = default;

// Also drops the selection, so Rebuild has to read the selected set point after this call.
void CGRanges::ClearTables()
{
    for (auto* table : {&m_leadIns, &m_windowStarts, &m_windowEnds, &m_innerStarts, &m_innerEnds, &m_upperLimits,
                        &m_setPoints, &m_lowerLimits})
        table->clear();
    m_selected = -1;
}

// Reloads the tables from the parameters. Without parameters or set points they stay empty, and
// the drawing loop, which counts m_windowStarts, has nothing to do.
void CGRanges::Rebuild()
{
    m_hasSetPoints = FALSE;
    ClearTables();
    m_minimumSurveyTime = m_parameters ? m_parameters->GetMinimumSurveyTime().GetMillisecondsAsDouble() : 0.0;
    const int n = m_parameters ? m_parameters->GetSetPointCount() : 0;
    if (n <= 0)
        return;
    m_hasSetPoints = TRUE;
    m_selected = m_parameters->GetSelectedSetPoint();
    // m_leadIns is left out on purpose: it stays empty unless lead-ins are wanted, and DrawRange
    // checks its length before reading it.
    for (auto* table : {&m_windowStarts, &m_windowEnds, &m_innerStarts, &m_innerEnds, &m_upperLimits, &m_setPoints,
                        &m_lowerLimits})
        table->assign(static_cast<size_t>(n), 0.0);
    const bool leadIns = m_parameters->m_nApproachBandMode != 0 || m_parameters->m_nShowApproachStart != 0;
    for (int i = 0; i < n; ++i) {
        const CFurnaceSurveyAnalysisSetPoint* sp = m_parameters->GetSetPoint(i);
        // A missing set point keeps its zeros. Its start equals its end, so DrawRange fills no
        // range for it, and the indexes of the others stay right.
        if (!sp)
            continue;
        const auto k = static_cast<size_t>(i);
        ReadWindows(k, *sp);
        const double setPoint = sp->GetSetPointTemperature().GetCelsius();
        m_setPoints[k] = setPoint;
        // Tolerances are signed offsets from the set point, and both are added: 900 with an upper
        // tolerance of 5 and a lower one of -5 gives the limits 905 and 895.
        m_upperLimits[k] = sp->GetUpperTolerance().GetCelsius() + setPoint;
        m_lowerLimits[k] = sp->GetLowerTolerance().GetCelsius() + setPoint;
        if (leadIns) {
            if (m_leadIns.size() <= k)
                m_leadIns.resize(k + 1, 0.0);
            // An approach never calculated is no lead-in: it would hatch
            // everything left of the window.
            const long long approach = sp->GetApproachStart().GetMilliseconds();
            // DrawRange hatches only when the lead-in is strictly less than the start, so storing
            // the start itself means no hatching.
            m_leadIns[k] = approach == CFurnaceSurveyAnalysisSetPoint::kApproachNotCalculated
                               ? m_windowStarts[k]
                               : static_cast<double>(approach);
        }
    }
}

// Copies just the four times. The tables must already have an entry k, and limits and lead-ins
// keep their values.
void CGRanges::ReadWindows(size_t k, const CFurnaceSurveyAnalysisSetPoint& sp)
{
    m_windowStarts[k] = sp.GetStartTime().GetMillisecondsAsDouble();
    m_windowEnds[k] = sp.GetEndTime().GetMillisecondsAsDouble();
    m_innerStarts[k] = sp.GetSecondStartTime().GetMillisecondsAsDouble();
    m_innerEnds[k] = sp.GetSecondEndTime().GetMillisecondsAsDouble();
}

// Takes over a window that was changed in the parameters, without a full Rebuild. The table is
// updated for any valid set point, but cursors and chart only when it is the selected one.
void CGRanges::AdoptSetPointWindow(int setPoint)
{
    const CFurnaceSurveyAnalysisSetPoint* sp =
        m_parameters != nullptr && ValidSetPoint(setPoint) ? m_parameters->GetSetPoint(setPoint) : nullptr;
    if (sp == nullptr)
        return;
    const auto k = static_cast<size_t>(setPoint);
    ReadWindows(k, *sp);
    if (setPoint != m_selected || !IsAttached())
        return;
    const std::pair<long, double> cursors[] = {{m_startCursor, m_windowStarts[k]},
                                               {m_endCursor, m_windowEnds[k]},
                                               {m_innerStartCursor, m_innerStarts[k]},
                                               {m_innerEndCursor, m_innerEnds[k]}};
    // A cursor index of -1 means there is no such tool. A cursor already at its value is left
    // alone, and the others are moved through PutCursorBack so that the move does not come back as
    // a drag.
    for (const auto& [tool, value] : cursors)
        if (tool >= 0 && GetAttachedGraph()->GetTool(tool).GetValue() != value)
            PutCursorBack(tool, value);
    GetAttachedGraph()->Repaint();
}

void CGRanges::SetParameters(CFurnaceSurveyAnalysisParameters* parameters)
{
    // Called while m_parameters still points to the old parameters.
    OnParametersChanging();
    m_parameters = parameters;
    if (IsAttached() && m_parameters) {
        Rebuild();
        GetAttachedGraph()->Repaint();
    }
}

void CGRanges::SetFillColour(COLORREF colour)
{
    if (colour == m_fillColour)
        return;
    m_fillColour = colour;
    if (IsReady())
        GetAttachedGraph()->Repaint();
}

void CGRanges::SetSelectedFillColour(COLORREF colour)
{
    if (colour == m_selectedFillColour)
        return;
    m_selectedFillColour = colour;
    if (IsReady())
        GetAttachedGraph()->Repaint();
}

void CGRanges::SetStartCursorColour(COLORREF colour)
{
    if (colour == m_startCursorColour)
        return;
    m_startCursorColour = colour;
    if (IsReady() && m_selected >= 0 && IsEditable())
        GetAttachedGraph()->Repaint();
}

void CGRanges::SetEndCursorColour(COLORREF colour)
{
    if (colour == m_endCursorColour)
        return;
    m_endCursorColour = colour;
    if (IsReady() && m_selected >= 0 && IsEditable())
        GetAttachedGraph()->Repaint();
}

// --- the plug-in's own events -------------------------------------------------------

BOOL CGRanges::OnAttach(CGraph* graph)
{
    // A chart takes one element of this type; a second one is refused by returning FALSE.
    for (long i = 0; i < graph->GetNumberOfPlugins(); ++i) {
        const CGraphPlugin* other = graph->GetPlugin(i);
        if (other != this && other->IsType(GetType().c_str()))
            return FALSE;
    }
    graph->Repaint();
    return TRUE;
}

void CGRanges::OnDetach(CGraph*)
{
    // The cursors are tools of the chart and would stay behind in it. RemoveCursors does nothing
    // once detached, so it has to run while the chart is still attached.
    RemoveCursors();
}

// Brings the cursors in line with the state: they exist only while the element is enabled, visible
// and editable. Only a change of editability passes true, which also turns on the highlighting of
// the selected range.
void CGRanges::UpdateCursors(bool touchHighlight)
{
    if (IsReady()) {
        if (IsEnabled() && IsVisible() && IsEditable()) {
            if (touchHighlight)
                m_highlightSelected = TRUE;
            CreateCursors(m_selected);
        } else {
            RemoveCursors();
        }
    }
    if (IsAttached())
        GetAttachedGraph()->Repaint();
}

void CGRanges::OnEditableChanged()
{
    UpdateCursors(true);
}

void CGRanges::OnEnableChanged()
{
    UpdateCursors(false);
}

void CGRanges::OnVisibleChanged()
{
    UpdateCursors(false);
}

void CGRanges::OnRefresh(BOOL, BOOL)
{
    if (IsReady())
        GetAttachedGraph()->Repaint();
}

// --- drawing -----------------------------------------------------------------------------

bool CGRanges::RangeOverlapsVisible(const CTRect& visible, double a, double b)
{
    const double left = std::min(visible.GetLeft(), visible.GetRight());
    const double right = std::max(visible.GetLeft(), visible.GetRight());
    // A range is out of view only when both ends lie on the same side. With 100..200 visible,
    // 50..250 overlaps although both its ends are outside, while 10..90 does not.
    return !((a < left && b < left) || (a > right && b > right));
}

int CGRanges::DoOnBeforeDrawAxes(CGraph*)
{
    if (!IsReady() || !IsEnabled() || !IsVisible())
        return 0;
    if (!GetVisibleRect(this, m_visible))
        m_visible.Set(0, 0, 0, 0);
    const int n = static_cast<int>(m_windowStarts.size());
    // The highlighted range is skipped here and drawn last, so that neighbouring ranges cannot
    // cover it.
    for (int i = 0; i < n; ++i)
        if (!m_highlightSelected || i != m_selected)
            DrawRange(i);
    if (m_highlightSelected && ValidSetPoint(m_selected))
        DrawRange(m_selected);
    return 1;
}

// Draws one range in layers: the fill, the hatched lead-in, the limit lines, then the duration for
// the selected range and the ends of the inner window. It relies on m_visible, which
// DoOnBeforeDrawAxes sets just before.
void CGRanges::DrawRange(int i)
{
    if (!ValidSetPoint(i))
        return;
    CGraph* graph = GetAttachedGraph();
    CTCanvas canvas = graph->GetCanvas();
    const CTAxis bottomAxis = graph->GetAxis(atBottom);
    const CTAxis leftAxis = graph->GetAxis(atLeft);
    const auto k = static_cast<size_t>(i);
    const bool selected = m_highlightSelected && i == m_selected;
    const bool editing = IsEditable() && selected;
    const double start = m_windowStarts[k], end = m_windowEnds[k];
    // The ends are cut to the visible range before conversion: a window of 0..600000 with
    // 60000..120000 in view is drawn from one edge of the plot to the other.
    const long x1 = bottomAxis.CalcXPosValue(std::max(start, m_visible.GetLeft()));
    const long x2 = bottomAxis.CalcXPosValue(std::min(end, m_visible.GetRight()));
    double leftEdge = start;
    bool hatch = false;
    if (k < m_leadIns.size() && m_leadIns[k] < start) {
        leftEdge = m_leadIns[k];
        hatch = true;
    }
    const CRect chartRect = graph->GetPlotRect();
    const long yTop = leftAxis.CalcYPosValue(m_visible.GetTop());
    const long yBottom = leftAxis.CalcYPosValue(m_visible.GetBottom());
    long rangeLeft = x1;

    // An empty window draws nothing, even if it has a lead-in. The lead-in's edge is used in the
    // overlap test so that hatching stays visible when the window itself is scrolled out to the
    // right.
    if (!IsEqualDouble(start, end) && RangeOverlapsVisible(m_visible, leftEdge, end)) {
        canvas.ClipRectangle(chartRect.left + 1, chartRect.top + 1, chartRect.right - 1, chartRect.bottom - 1);
        CTRect box;
        long front = 0, back = 0;
        graph->GetChartBox(box, front, back);
        {
            const CCanvasStateSaver saver(canvas);
            canvas.SetBackMode(TRANSPARENT);
            canvas.GetPen().SetColor(RGB(0, 0, 0));
            canvas.GetPen().SetWidth(0);
            canvas.GetPen().SetStyle(psSolid);
            canvas.GetPen().SetVisible(TRUE);
            const COLORREF fill = selected ? m_selectedFillColour : m_fillColour;
            canvas.GetBrush().SetStyle(bsSolid);
            canvas.GetBrush().SetColor(fill);
            if (editing) {
                // While editing, cursors mark the two ends, so the fill has no outline of its own.
                canvas.GetPen().SetVisible(FALSE);
                canvas.RectangleWithZ(CTRect(x1, yBottom - 1, x2, yTop + 1), back);
                canvas.GetPen().SetVisible(TRUE);
            } else {
                canvas.RectangleWithZ(CTRect(x1, yBottom, x2, yTop), back);
            }
            if (hatch) {
                const long xL = bottomAxis.CalcXPosValue(std::max(leftEdge, m_visible.GetLeft()));
                const COLORREF backColour = canvas.GetBackColor();
                canvas.GetBrush().SetStyle(bsHatch);
                // In OPAQUE mode the gaps of a hatch brush are filled with the background colour,
                // here the wall's. Colour and mode are put back below because the limit lines
                // follow.
                canvas.SetBackColor(graph->GetBackWallColor());
                canvas.SetBackMode(OPAQUE);
                canvas.Rectangle(xL, yBottom, editing ? x1 - 1 : x1 + 1, yTop);
                canvas.SetBackMode(TRANSPARENT);
                canvas.SetBackColor(backColour);
                // From here on the limit lines start at the lead-in instead of the window's start.
                rangeLeft = xL;
            }
            if (m_showLimits) {
                const double visibleLow = std::min(m_visible.GetTop(), m_visible.GetBottom());
                const double visibleHigh = std::max(m_visible.GetTop(), m_visible.GetBottom());
                const double limits[3] = {m_upperLimits[k], m_setPoints[k], m_lowerLimits[k]};
                for (int line = 0; line < 3; ++line) {
                    double value = limits[line];
                    // Works on a local copy, so the limits in the tables stay in Celsius and are
                    // not converted again at the next drawing.
                    if (m_valueConverter)
                        m_valueConverter(SValueConversion{-1, &value});
                    if (!(value > visibleLow && value < visibleHigh))
                        continue;
                    const long y = leftAxis.CalcYPosValue(value);
                    canvas.MoveTo(rangeLeft, y);
                    canvas.LineTo(x2, y);
                    // The tolerance limits get a second line one pixel lower and so look twice as
                    // thick as the set point's line, which is number 1.
                    if (line != 1) {
                        canvas.MoveTo(rangeLeft, y + 1);
                        canvas.LineTo(x2, y + 1);
                    }
                }
            }
        }
        canvas.UnClipRectangle();
        if (selected)
            DrawDuration(i, x1, x2, selected);
    }

    // The inner window's ends.
    if (m_showInnerWindow && !editing && RangeOverlapsVisible(m_visible, m_innerStarts[k], m_innerEnds[k])) {
        // Skipped while editing, when cursor tools stand at the inner ends instead.
        canvas.ClipRectangle(chartRect.left + 1, chartRect.top + 1, chartRect.right - 1, chartRect.bottom - 1);
        {
            const CCanvasStateSaver saver(canvas);
            canvas.GetPen().SetColor(RGB(0, 0, 0xFF));
            canvas.GetPen().SetWidth(1);
            canvas.GetPen().SetStyle(psSolid);
            canvas.GetPen().SetVisible(TRUE);
            for (const double t : {m_innerStarts[k], m_innerEnds[k]}) {
                const long x = bottomAxis.CalcXPosValue(t);
                // An inner end on the same pixel as an edge of the range is left out, so that it
                // does not paint over that edge.
                if (x == rangeLeft || x == x2)
                    continue;
                canvas.MoveTo(x, yBottom);
                canvas.LineTo(x, yTop);
            }
        }
        canvas.UnClipRectangle();
    }
}

// Writes the window's length above the chart box, centred on the visible part between x1 and x2.
// The length is that of the whole window, so zooming in does not change it.
void CGRanges::DrawDuration(int i, long x1, long x2, bool)
{
    CGraph* graph = GetAttachedGraph();
    CTCanvas canvas = graph->GetCanvas();
    const auto k = static_cast<size_t>(i);
    const double duration = m_windowEnds[k] - m_windowStarts[k];
    const CCanvasStateSaver saver(canvas);
    const std::string face = LoadStringText(34002);
    if (!face.empty())
        canvas.GetFont().SetName(face);
    canvas.GetFont().SetHeight(11);
    canvas.GetFont().SetBold(FALSE);
    canvas.GetFont().SetCharset(GetUICharSet());
    // Red means shorter than the minimum survey time. With a minimum of 1800000 ms, 1799999 is red
    // and exactly 1800000 is black.
    const bool tooShort = m_minimumSurveyTime > duration;
    canvas.GetFont().SetColor(tooShort ? RGB(0xFF, 0, 0) : RGB(0, 0, 0));

    std::string text = graph->GetAxis(atBottom).FormatValue(duration);
    // If the axes element has a label callback for the bottom axis, it gets a pointer to the text
    // and can replace it, so the duration can read like the axis labels. Otherwise the axis's own
    // format stays.
    if (auto* axes = dynamic_cast<CGAxes*>(graph->FindPlugin("CGAxes"))) {
        if (const AxisLabelHandler* label = axes->GetAxisLabelCallback(atBottom))
            (*label)(SAxisLabelRequest{axes, nullptr, nullptr, 3L, 0L, 0L, duration, &text, 0});
    }
    const long th = canvas.TextHeight("M");
    CTRect box;
    long front = 0, back = 0;
    graph->GetChartBox(box, front, back);
    // With the box top at 50 and a text height of 12, the text starts at 36 and its white
    // background ends at 48, two pixels above the box.
    const long y = std::lround(box.GetTop()) - th - 2;
    canvas.GetBrush().SetStyle(bsSolid);
    canvas.GetBrush().SetColor(RGB(0xFF, 0xFF, 0xFF));
    canvas.SetBackColor(RGB(0xFF, 0xFF, 0xFF));
    canvas.GetPen().SetColor(RGB(0xFF, 0xFF, 0xFF));
    canvas.GetPen().SetStyle(psClear);
    canvas.GetPen().SetWidth(0);
    canvas.RectangleWithZ(CTRect(x1, y, x2, y + th), front);
    canvas.SetBackMode(TRANSPARENT);
    canvas.TextOut3D((x2 - x1) / 2 + x1 - canvas.TextWidth(text) / 2, y, front, text);
}

// --- cursors -------------------------------------------------------------------------------

long CGRanges::AddCursorTool(COLORREF colour, int width, double xValue)
{
    CGraph* graph = GetAttachedGraph();
    const long index = graph->AddTool(tcCursor);
    CTTool tool = graph->GetTool(index);
    // The callers store -1 as "no cursor", the same mark RemoveCursors leaves.
    if (tool.IsEmpty())
        return -1;
    tool.SetActive(IsEditable());
    tool.SetAxis(atBottom);
    tool.GetPen().SetStyle(psSolid);
    tool.GetPen().SetColor(colour);
    tool.GetPen().SetWidth(width);
    tool.SetValue(xValue);
    return index;
}

// Replaces any existing cursors by new ones at the set point's window. An invalid set point just
// removes them.
void CGRanges::CreateCursors(int setPoint)
{
    if (!IsReady())
        return;
    RemoveCursors();
    if (!ValidSetPoint(setPoint))
        return;
    const auto k = static_cast<size_t>(setPoint);
    // Adding a tool and setting its value may raise change events, which must not be handled
    // before all the indexes are stored.
    m_movingCursors = TRUE;
    if (m_showInnerWindow) {
        m_innerStartCursor = AddCursorTool(RGB(0, 0, 0xFF), 3, m_innerStarts[k]);
        m_innerEndCursor = AddCursorTool(RGB(0, 0, 0xFF), 3, m_innerEnds[k]);
    }
    m_startCursor = AddCursorTool(m_startCursorColour, 3, m_windowStarts[k]);
    m_endCursor = AddCursorTool(m_endCursorColour, 3, m_windowEnds[k]);
    m_movingCursors = FALSE;
    // The two outer cursors are needed together; if either could not be made, all are removed.
    if (m_startCursor < 0 || m_endCursor < 0)
        RemoveCursors();
}

void CGRanges::RemoveCursors()
{
    if (!IsAttached())
        return;
    m_movingCursors = TRUE;
    // Highest index first: removing a tool moves the ones after it.
    std::vector<long*> cursors = {&m_endCursor, &m_startCursor, &m_innerEndCursor, &m_innerStartCursor};
    // With cursors at 4, 5, 6 and 7, removing 4 first would turn 5 into 4 and leave the stored
    // indexes pointing at the wrong tools.
    std::sort(cursors.begin(), cursors.end(), [](const long* a, const long* b) { return *a > *b; });
    for (long* cursor : cursors) {
        if (*cursor >= 0)
            GetAttachedGraph()->RemoveTool(*cursor);
        *cursor = -1;
    }
    m_movingCursors = FALSE;
}

// Switches a cursor off while its value is outside the visible range and on again when it returns.
// This runs before the series are drawn, so it follows zooming and scrolling.
void CGRanges::UpdateCursorVisibility(long index)
{
    if (index < 0)
        return;
    CTTool tool = GetAttachedGraph()->GetTool(index);
    const double left = std::min(m_visible.GetLeft(), m_visible.GetRight());
    const double right = std::max(m_visible.GetLeft(), m_visible.GetRight());
    tool.SetActive(tool.GetValue() >= left && tool.GetValue() <= right);
}

int CGRanges::DoOnBeforeDrawSeries(CGraph*)
{
    if (!IsReady())
        return 0;
    if (IsEnabled() && IsVisible()) {
        if (!GetVisibleRect(this, m_visible))
            m_visible.Set(0, 0, 0, 0);
        for (const long tool : {m_startCursor, m_endCursor, m_innerStartCursor, m_innerEndCursor})
            UpdateCursorVisibility(tool);
    }
    return 1;
}

int CGRanges::DoOnCursorToolChange(CGraph*, long toolIndex, long x, long, double xValue, double, long, long)
{
    if (m_movingCursors)
        return 0;
    return OnCursorMoved(toolIndex, x, xValue);
}

// Moves a cursor without the move being handled as a drag. The flag is cleared at the end whatever
// it was before, so do not call this from code that still needs it set.
void CGRanges::PutCursorBack(long tool, double value)
{
    m_movingCursors = TRUE;
    GetAttachedGraph()->GetTool(tool).SetValue(value);
    m_movingCursors = FALSE;
}

// Handles a drag of one of the four cursors. Returns 0 for a tool that is not its own or without a
// valid selection, and 2 once the move has been handled.
int CGRanges::OnCursorMoved(long tool, long pixel, double xValue)
{
    if (tool < 0 || (tool != m_startCursor && tool != m_endCursor && tool != m_innerStartCursor &&
                     tool != m_innerEndCursor))
        return 0;
    // The handler needs a valid selection; cursors exist only for one.
    if (!ValidSetPoint(m_selected) || !IsAttached())
        return 0;
    CGraph* graph = GetAttachedGraph();
    const CTAxis axis = graph->GetAxis(atBottom);
    const auto s = static_cast<size_t>(m_selected);
    const bool movesStart = tool == m_startCursor || tool == m_innerStartCursor;
    const bool inner = tool == m_innerStartCursor || tool == m_innerEndCursor;
    // This is a reference into the table, so assigning to it below changes the stored window; the
    // partner is a plain copy of the opposite end.
    double& moved = inner ? (movesStart ? m_innerStarts[s] : m_innerEnds[s])
                          : (movesStart ? m_windowStarts[s] : m_windowEnds[s]);
    const double partner = inner ? (movesStart ? m_innerEnds[s] : m_innerStarts[s])
                                 : (movesStart ? m_windowEnds[s] : m_windowStarts[s]);
    const long partnerPixel = axis.CalcXPosValue(partner);
    bool clamped = false;
    double value = xValue;
    if (movesStart) {
        // The pixel gap is applied first. With the partner at pixel 300, a start dragged to 298 is
        // set to the value at pixel 297.
        if (pixel >= partnerPixel - kRangesPartnerGap) {
            value = axis.CalcPosPoint(partnerPixel - kRangesPartnerGap);
            clamped = true;
        }
        // The shortest window is tested on the result of the pixel gap and so has the last word:
        // with the partner at 60000, a start at 59800 becomes 59000.
        if (value > partner - kRangesShortestWindow) {
            value = partner - kRangesShortestWindow;
            clamped = true;
        }
    } else {
        // The same two limits mirrored for an end cursor, which has to stay to the right of its
        // partner.
        if (pixel <= partnerPixel + kRangesPartnerGap) {
            value = axis.CalcPosPoint(partnerPixel + kRangesPartnerGap);
            clamped = true;
        }
        if (value < partner + kRangesShortestWindow) {
            value = partner + kRangesShortestWindow;
            clamped = true;
        }
    }
    moved = value;
    // Without clamping the cursor already stands at the value, so only a corrected one has to be
    // moved.
    if (clamped)
        PutCursorBack(tool, value);
    graph->Repaint();
    // The parameters are not written here. The new times leave through this event, sent after the
    // table holds the clamped value.
    if (m_changeCallback)
        m_changeCallback(SRangesChangedEvent{this, m_parameters, m_selected, m_windowStarts[s], m_windowEnds[s],
                                             m_innerStarts[s], m_innerEnds[s]});
    return 2;
}
