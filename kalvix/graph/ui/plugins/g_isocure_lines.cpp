/*
 * Builds a curve and a marker line for each cure percentage from one schedule, and lets that
 * schedule's points be dragged in an edit mode. AddLine scales the schedule and fills both lines;
 * SetSchedule and OnEditLineChanged change the schedule and refill the existing lines through
 * RecomputeAll. The line plugins are owned here and lent to the graph as raw pointers, so they are
 * detached before they are destroyed. The schedule stays in Celsius and points are converted while
 * being filled, so m_formatter and m_endTime must be set before lines are added.
 */
#include "kalvix/graph/ui/plugins/g_isocure_lines.h"

#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_simple_line.h"
#include "kalvix/model/probes/zoom.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <cstdio>
#include <vector>

CGIsocureLines::CGIsocureLines() : CGraphPlugin("CGIsocureLines") {}

CGIsocureLines::~CGIsocureLines()
{
    // Inside the destructor this call runs this class's own OnDetach, so the line plugins leave
    // the graph while their owner still exists.
    OnDetach(GetAttachedGraph());
}

CGSimpleLine* CGIsocureLines::GetCurve(int index) const
{
    return index >= 0 && index < GetLineCount() ? m_curves[static_cast<size_t>(index)].get() : nullptr;
}

CGSimpleLine* CGIsocureLines::GetMarkers(int index) const
{
    return index >= 0 && index < static_cast<int>(m_markers.size()) ? m_markers[static_cast<size_t>(index)].get()
                                                                    : nullptr;
}

void CGIsocureLines::OnDetach(CGraph*)
{
    for (CGraphPlugin* plugin : {static_cast<CGraphPlugin*>(m_limitLines.get()),
                                 static_cast<CGraphPlugin*>(m_editLine.get())})
        if (plugin && plugin->GetAttachedGraph())
            plugin->GetAttachedGraph()->DetachPlugin(plugin);
    m_limitLines.reset();
    m_editLine.reset();
    RemoveAllLines();
}

double CGIsocureLines::ToDisplay(double celsius) const
{
    // Unit 1 is Fahrenheit; any other unit, or no formatter, leaves the value in Celsius.
    return m_formatter && m_formatter->GetTemperatureUnit() == 1 ? CelsiusToFahrenheit(celsius, 1) : celsius;
}

double CGIsocureLines::ToCelsius(double display) const
{
    return m_formatter && m_formatter->GetTemperatureUnit() == 1 ? FahrenheitToCelsius(display, 1) : display;
}

std::unique_ptr<CGSimpleLine> CGIsocureLines::CreateLinePlugin(bool curve)
{
    auto line = std::make_unique<CGSimpleLine>();
    char name[32];
    // Curves and markers share one counter, so the first pair from AddLine is named Line0 and
    // Points1.
    std::snprintf(name, sizeof name, curve ? "Line%d" : "Points%d", m_nextNumber++);
    line->SetName(name);
    line->SetTitle(name);
    line->m_closed = 0;
    line->SetColour(m_colour);
    line->SetWidth(m_width);
    line->SetEditable(FALSE);
    line->SetEnabled(TRUE);
    line->SetLineMode(curve ? 1 : 0);
    line->m_markerSize = 2;
    line->SetMarkersVisible(curve ? 0 : 1);
    line->m_blackMarkerOutline = 0;
    line->SetVisible(TRUE);
    line->m_showInLegend = 0;
    return line;
}

// Fills the line either with the computed cure curve or with the schedule's three points. With cut
// set, points after m_endTime are dropped, but a first point that is already too late stays as the
// single point. If no point results, the line keeps the points it had.
void CGIsocureLines::FillLine(CGSimpleLine& line, const CCureSchedule& schedule, bool curveMode, bool cut) const
{
    const double end = static_cast<double>(m_endTime.GetMilliseconds());
    std::vector<double> xs, ys;
    if (curveMode) {
        CCureSchedule copy = schedule;
        std::vector<double> times;
        std::vector<double> temperatures;
        const int n = CalculateCureCurve(&copy, 0, times, temperatures);
        for (int i = 0; i < n; ++i) {
            if (cut && times[i] > end) {
                // The curve ends exactly at the end time by linear interpolation in Celsius: 200
                // at 1000 ms, 180 at 3000 ms and an end of 2000 ms give 200 - 20 * 1000 / 2000 =
                // 190. The test for equal times keeps the divisor from being zero.
                if (i > 0 && times[i] != times[i - 1]) {
                    const double t = temperatures[i - 1] +
                                     (temperatures[i] - temperatures[i - 1]) * (end - times[i - 1]) /
                                         (times[i] - times[i - 1]);
                    xs.push_back(end);
                    ys.push_back(ToDisplay(t));
                } else if (i == 0) {
                    xs.push_back(times[0]);
                    ys.push_back(ToDisplay(temperatures[0]));
                }
                break;
            }
            xs.push_back(times[i]);
            ys.push_back(ToDisplay(temperatures[i]));
        }
    } else {
        const CMilliseconds pointTimes[3] = {schedule.GetTime1(), schedule.GetTime2(), schedule.GetTime3()};
        const CDegreesC pointValues[3] = {schedule.GetTemperature1(), schedule.GetTemperature2(),
                                          schedule.GetTemperature3()};
        int count = 3;
        // The first point always counts and the others are counted by their times, which relies on
        // ascending times: points at 60, 120 and 180 s with an end at 150 s give 2.
        if (cut)
            count = 1 + (pointTimes[1].GetMilliseconds() <= m_endTime.GetMilliseconds() ? 1 : 0) +
                    (pointTimes[2].GetMilliseconds() <= m_endTime.GetMilliseconds() ? 1 : 0);
        for (int i = 0; i < count; ++i) {
            xs.push_back(static_cast<double>(pointTimes[i].GetMilliseconds()));
            ys.push_back(ToDisplay(pointValues[i].GetCelsius()));
        }
    }
    if (!xs.empty()) {
        line.SetPoints(static_cast<int>(xs.size()), xs.data(), ys.data());
        line.SetVisible(TRUE);
    }
}

void CGIsocureLines::ComputeLine(double percent, CGSimpleLine& curve, CGSimpleLine& markers) const
{
    CCureSchedule scaled;
    ScaleCureSchedule(m_schedule, percent, scaled);
    FillLine(curve, scaled, true, true);
    FillLine(markers, scaled, false, true);
}

// Returns 1 when the line was added, and 0 when percent is below 1 or the cut curve has fewer than
// two points. Nothing is attached or stored before that test, so a rejected pair simply goes out
// of scope.
int CGIsocureLines::AddLine(double percent)
{
    if (percent < 1)
        return 0;
    std::unique_ptr<CGSimpleLine> curve = CreateLinePlugin(true);
    std::unique_ptr<CGSimpleLine> markers = CreateLinePlugin(false);
    markers->SetLineMode(0);
    markers->SetMarkersVisible(1);
    ComputeLine(percent, *curve, *markers);
    if (curve->GetPointCount() <= 1)
        return 0;
    // The graph gets raw pointers; moving the unique_ptrs into the vectors afterwards does not
    // move the plugins themselves.
    if (CGraph* graph = GetAttachedGraph()) {
        graph->AttachPlugin(curve.get());
        graph->AttachPlugin(markers.get());
    }
    m_curves.push_back(std::move(curve));
    m_markers.push_back(std::move(markers));
    m_values.push_back(percent);
    return 1;
}

void CGIsocureLines::SetSchedule(const CCureSchedule& schedule)
{
    m_schedule = schedule;
    RecomputeAll();
}

void CGIsocureLines::RecomputeAll()
{
    // Refills the plugins in place, so they stay attached and keep their names.
    for (size_t i = 0; i < m_curves.size() && i < m_markers.size() && i < m_values.size(); ++i) {
        if (!m_curves[i] || !m_markers[i])
            continue;
        ComputeLine(m_values[i], *m_curves[i], *m_markers[i]);
        // Hides the markers where the curve has been cut to a single point. It comes after
        // ComputeLine because it needs the new point count.
        m_markers[i]->SetMarkersVisible(m_curves[i]->GetPointCount() > 1);
    }
}

void CGIsocureLines::RemoveAllLines()
{
    for (auto* list : {&m_markers, &m_curves}) {
        for (auto& line : *list)
            if (line && line->GetAttachedGraph())
                line->GetAttachedGraph()->DetachPlugin(line.get());
        list->clear();
    }
    if (CGraph* graph = GetAttachedGraph())
        graph->Repaint();
}

void CGIsocureLines::StartEdit(const CCureSchedule& schedule)
{
    m_schedule = schedule;
    RecomputeAll();
    CGraph* graph = GetAttachedGraph();
    if (m_curves.empty()) {
        m_curves.push_back(CreateLinePlugin(true));
        m_markers.push_back(CreateLinePlugin(false));
        m_values.push_back(100);
    }
    FillLine(*m_curves[0], m_schedule, true, true);
    FillLine(*m_markers[0], m_schedule, false, true);
    if (graph) {
        if (!m_curves[0]->IsAttached())
            graph->AttachPlugin(m_curves[0].get());
        if (!m_markers[0]->IsAttached())
            graph->AttachPlugin(m_markers[0].get());
    }
    if (m_editLine && m_editLine->GetAttachedGraph())
        m_editLine->GetAttachedGraph()->DetachPlugin(m_editLine.get());
    m_editLine = std::make_unique<CGEditableLine>();
    m_editLine->SetName("IsocureEditLine");
    m_editLine->SetTitle("IsocureEditLine");
    m_editLine->m_canInsert = 0;
    m_editLine->m_canDelete = 0;
    m_editLine->m_closed = 0;
    m_editLine->SetColour(m_colour);
    m_editLine->SetLineMode(0);
    m_editLine->SetCallback([this](const SLineEditEvent& edit) { return OnEditLineChanged(edit); });
    m_editLine->m_showInLegend = 0;
    m_editLine->SetMarkersVisible(1);
    m_editLine->SetMarkerStyle(0);
    // The snap steps are in axis units: 1000 ms, so whole seconds, and one degree of the display
    // unit.
    m_editLine->m_snap = 1;
    m_editLine->m_xSnapStep = 1000;
    m_editLine->m_ySnapStep = 1.0;
    // Left uncut so that the line has all three points, even those after the end of the run, and
    // their indexes 0 to 2 match the cases in OnEditLineChanged.
    FillLine(*m_editLine, m_schedule, false, false);
    if (graph)
        graph->AttachPlugin(m_editLine.get());
    m_editLine->SetEditable(TRUE);
    if (!m_limitLines) {
        m_limitLines = std::make_unique<CGColouredLine>();
        m_limitLines->SetName("IsocureColouredLines");
        if (graph)
            graph->AttachPlugin(m_limitLines.get());
    }
    const std::string unit = m_formatter ? m_formatter->GetTemperatureUnitText() : std::string();
    struct SLimit { COLORREF colour; unsigned text; CDegreesC value; };
    // COLORREF keeps blue in its high byte, so the lower limit's 0xFF0000 is blue, while the upper
    // limit is red.
    const SLimit limits[2] = {{RGB(255, 0, 0), 34016, m_schedule.GetUpperTemperatureLimit()},
                              {0xFF0000, 34017, m_schedule.GetLowerTemperatureLimit()}};
    for (int line = 0; line < 2; ++line) {
        const SLimit& l = limits[line];
        m_limitLines->SetPen(line, l.colour, 0, 1);
        m_limitLines->SetAxis(line, atLeft);
        const std::string value = m_formatter ? m_formatter->FormatDegreesC(l.value) : std::string();
        m_limitLines->SetLabel(line, SubstituteFields(LoadStringText(l.text), {value, unit}));
        m_limitLines->SetLabelPosition(line, 0);
        m_limitLines->SetActive(line, TRUE);
        m_limitLines->SetValue(line, ToDisplay(l.value.GetCelsius()));
    }
    m_limitLines->SetVisible(TRUE);
}

// Destroying the edit line is also what lets DoOnAfterDraw paint labels and brackets again. The
// edited schedule stays in m_schedule, and no repaint is requested here.
void CGIsocureLines::EndEdit()
{
    for (CGraphPlugin* plugin : {static_cast<CGraphPlugin*>(m_limitLines.get()),
                                 static_cast<CGraphPlugin*>(m_editLine.get())})
        if (plugin && plugin->GetAttachedGraph())
            plugin->GetAttachedGraph()->DetachPlugin(plugin);
    m_limitLines.reset();
    m_editLine.reset();
    if (!m_markers.empty() && m_markers[0])
        m_markers[0]->SetVisible(TRUE);
}

// Clamps the proposed position of an edit point, stores it in the schedule and writes the clamped
// values back through edit.x and edit.y. The clamps keep temperatures falling and times rising
// from point 1 to point 3, with a gap of one display degree and 1000 ms. Index -2 reports the end
// of a drag instead.
int CGIsocureLines::OnEditLineChanged(const SLineEditEvent& edit)
{
    const int index = edit.index;
    double* x = edit.x;
    double* y = edit.y;
    // Compared in the display unit; the schedule keeps degrees C.
    const double t1 = ToDisplay(m_schedule.GetTemperature1().GetCelsius());
    const double t2 = ToDisplay(m_schedule.GetTemperature2().GetCelsius());
    const double t3 = ToDisplay(m_schedule.GetTemperature3().GetCelsius());
    const double lower = ToDisplay(m_schedule.GetLowerTemperatureLimit().GetCelsius());
    const double upper = ToDisplay(m_schedule.GetUpperTemperatureLimit().GetCelsius());
    const double m1 = static_cast<double>(m_schedule.GetTime1().GetMilliseconds());
    const double m2 = static_cast<double>(m_schedule.GetTime2().GetMilliseconds());
    const double m3 = static_cast<double>(m_schedule.GetTime3().GetMilliseconds());
    auto clamp = [](double v, double lo, double hi) { return std::min(std::max(v, lo), hi); };
    if (x && y && index >= 0 && index <= 2) {
        double temperature = *y, time = *x;
        if (index == 0) {
            // The upper limit is applied last, so it wins if the two bounds conflict. With t2 =
            // 200 and upper = 240, a drag to 195 gives 201 and one to 250 gives 240.
            temperature = std::min(std::max(temperature, t2 + 1), upper);
            time = std::min(std::max(time, 1000.0), m2 - 1000);
            m_schedule.SetTemperature1(CDegreesC(ToCelsius(temperature), kUnitCelsius));
            m_schedule.SetTime1(CMilliseconds(static_cast<long long>(time)));
        } else if (index == 1) {
            temperature = clamp(temperature, t3 + 1, t1 - 1);
            time = clamp(time, m1 + 1000, m3 - 1000);
            m_schedule.SetTemperature2(CDegreesC(ToCelsius(temperature), kUnitCelsius));
            m_schedule.SetTime2(CMilliseconds(static_cast<long long>(time)));
        } else {
            temperature = clamp(temperature, lower, t2 - 1);
            // The end of the run is applied last and so takes precedence over the 1000 ms gap to
            // point 2.
            time = std::min(std::max(time, m2 + 1000), static_cast<double>(m_endTime.GetMilliseconds()));
            m_schedule.SetTemperature3(CDegreesC(ToCelsius(temperature), kUnitCelsius));
            m_schedule.SetTime3(CMilliseconds(static_cast<long long>(time)));
        }
        *y = temperature;
        *x = time;
    } else if (index == -2 && m_callback) {
        m_callback(SIsocureEditEndEvent{this});
    }
    // The percentages are scaled from this one schedule, so moving a single point changes the
    // other curves too.
    RecomputeAll();
    if (CGraph* graph = GetAttachedGraph())
        graph->Repaint();
    return 0;
}

// The comparisons are strict, so of equal values the first index wins; with one suitable line both
// results are the same index.
void CGIsocureLines::FindExtremes(int minimumPoints, int& lowest, int& highest) const
{
    lowest = highest = -1;
    for (int i = 0; i < GetLineCount() && i < static_cast<int>(m_values.size()); ++i) {
        if (!m_curves[static_cast<size_t>(i)] || m_curves[static_cast<size_t>(i)]->GetPointCount() < minimumPoints)
            continue;
        const double v = m_values[static_cast<size_t>(i)];
        if (lowest < 0 || v < m_values[static_cast<size_t>(lowest)])
            lowest = i;
        if (highest < 0 || v > m_values[static_cast<size_t>(highest)])
            highest = i;
    }
}

void CGIsocureLines::FitZoom(CZoom& zoom) const
{
    int lowest = -1, highest = -1;
    FindExtremes(0, lowest, highest);
    // Neutral limits in ms: if no curve has points, the min and max below leave the zoom's times
    // as they are.
    double start = 100000000000.0, end = -100000000000.0;
    int n = 0;
    const double* xs = nullptr;
    const double* ys = nullptr;
    if (lowest >= 0) {
        m_curves[static_cast<size_t>(lowest)]->GetPoints(n, xs, ys);
        if (n > 0) {
            // Copied before the second GetPoints overwrites xs and n. The range runs from the
            // first time of the lowest curve to the last time of the highest.
            const double first = xs[0];
            if (highest >= 0) {
                m_curves[static_cast<size_t>(highest)]->GetPoints(n, xs, ys);
                if (n > 0) {
                    start = first;
                    end = xs[n - 1];
                }
            }
        }
    }
    // The zoom is widened, not narrowed: 0 to 600000 ms with curves from 60000 to 900000 ms
    // becomes 0 to 900000. Its values are compared in Celsius, without ToDisplay.
    zoom.SetLowValue(std::min(zoom.GetLowValue(), m_schedule.GetLowerTemperatureLimit().GetCelsius()));
    zoom.SetHighValue(std::max(zoom.GetHighValue(), m_schedule.GetUpperTemperatureLimit().GetCelsius()));
    zoom.SetStartTime(CMilliseconds(static_cast<long long>(
        std::min(static_cast<double>(zoom.GetStartTime().GetMilliseconds()), start))));
    zoom.SetEndTime(CMilliseconds(static_cast<long long>(
        std::max(static_cast<double>(zoom.GetEndTime().GetMilliseconds()), end))));
}

int CGIsocureLines::DoOnAfterDraw(CGraph* chart)
{
    if (chart && !m_editLine) {
        DrawLabels(chart);
        DrawBrackets(chart);
    }
    return 1;
}

void CGIsocureLines::DrawLabels(CGraph* chart)
{
    if (GetLineCount() > static_cast<int>(m_values.size()) || !m_formatter)
        return;
    CTCanvas canvas = chart->GetCanvas();
    CDC* dc = canvas.GetHandleDC();
    if (!dc)
        return;
    const CCanvasStateSaver saver(canvas);
    const CRect plot = chart->GetPlotRect();
    canvas.ClipRectangle(plot.left, plot.top, plot.right, plot.bottom);
    CTFont font = canvas.GetFont();
    font.SetHeight(11);
    font.SetCharset(GetUICharSet());
    const int rop = dc->SetROP2(R2_COPYPEN);
    for (int i = 0; i < GetLineCount(); ++i) {
        int n = 0;
        const double* xs = nullptr;
        const double* ys = nullptr;
        m_curves[static_cast<size_t>(i)]->GetPoints(n, xs, ys);
        if (n <= 1)
            continue;
        const std::string text = m_formatter->FormatDouble(m_values[static_cast<size_t>(i)], 2, 0);
        const long x = chart->GetAxis(atBottom).CalcXPosValue(xs[0]);
        const long y = chart->GetAxis(atLeft).CalcYPosValue(ys[0]);
        const long w = canvas.TextWidth(text), h = canvas.TextHeight(text);
        // The label is centred over the curve's first point and its box ends 3 pixels above it: x
        // = 100, y = 50, w = 20 and h = 11 give a box from (88, 34) to (112, 47).
        const long left = x - w / 2, top = y - h - 4;
        canvas.GetPen().SetColor(RGB(0, 0, 0));
        canvas.GetPen().SetStyle(psSolid);
        canvas.GetPen().SetVisible(TRUE);
        canvas.GetBrush().SetColor(RGB(255, 255, 255));
        canvas.GetBrush().SetStyle(bsSolid);
        canvas.Rectangle(left - 2, top - 1, left + w + 2, y - 4 + 1);
        canvas.GetBrush().SetStyle(bsClear);
        canvas.SetBackMode(TRANSPARENT);
        canvas.TextOut(left, top, text);
    }
    dc->SetROP2(rop);
    canvas.UnClipRectangle();
}

// Takes axis values, not pixels, and puts the pen back itself because DrawBrackets calls it
// without a state saver.
void CGIsocureLines::DrawSegment(CGraph* chart, double x0, double y0, double x1, double y1)
{
    CTCanvas canvas = chart->GetCanvas();
    CTPen pen = canvas.GetPen();
    const ChartPenState saved = *pen.GetState();
    pen.SetColor(m_colour);
    pen.SetWidth(m_width);
    pen.SetStyle(psSolid);
    pen.SetVisible(TRUE);
    const CRect plot = chart->GetPlotRect();
    canvas.ClipRectangle(plot.left, plot.top, plot.right, plot.bottom);
    const CTAxis bottom = chart->GetAxis(atBottom), left = chart->GetAxis(atLeft);
    canvas.Line(bottom.CalcXPosValue(x0), left.CalcYPosValue(y0), bottom.CalcXPosValue(x1), left.CalcYPosValue(y1));
    *pen.GetState() = saved;
    canvas.UnClipRectangle();
}

void CGIsocureLines::DrawBrackets(CGraph* chart)
{
    if (GetLineCount() == 0 || GetLineCount() != static_cast<int>(m_values.size()))
        return;
    int lowest = -1, highest = -1;
    // Asking for two points guarantees that the first and last elements read below exist.
    FindExtremes(2, lowest, highest);
    if (lowest < 0 || highest < 0)
        return;
    int nl = 0, nh = 0;
    const double *lx = nullptr, *ly = nullptr, *hx = nullptr, *hy = nullptr;
    m_curves[static_cast<size_t>(lowest)]->GetPoints(nl, lx, ly);
    m_curves[static_cast<size_t>(highest)]->GetPoints(nh, hx, hy);
    // A bracket runs level from the lowest curve's point to the time of the highest curve's point,
    // then upright to that point: from (60, 200) to (90, 230) it turns at (90, 200). The first two
    // segments join the starts, the other two the ends. When one line is both extremes, the
    // segments have no length.
    DrawSegment(chart, lx[0], ly[0], hx[0], ly[0]);
    DrawSegment(chart, hx[0], ly[0], hx[0], hy[0]);
    DrawSegment(chart, lx[nl - 1], ly[nl - 1], hx[nh - 1], ly[nl - 1]);
    DrawSegment(chart, hx[nh - 1], ly[nl - 1], hx[nh - 1], hy[nh - 1]);
}
