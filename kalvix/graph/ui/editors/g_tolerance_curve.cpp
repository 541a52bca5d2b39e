// The tolerance curve element: its settings, its series and the filled
// areas behind them. Editing is in g_tolerance_curve_editing.cpp.
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>

// Takes the curve at index 0. A missing process or recipe gives null, which the callers treat as
// having no curve.
CToleranceCurve* FirstToleranceCurveOf(const CProcessFile* process)
{
    const CRecipe* recipe = process ? process->GetRecipe() : nullptr;
    return recipe ? recipe->GetToleranceCurve(0) : nullptr;
}

// The time in milliseconds that is subtracted from the samples: with an origin of 12000, a sample
// at 12500 lies at 500 before unit conversion.
double ToleranceCurveOrigin(const CToleranceCurve* curve)
{
    return curve ? static_cast<double>(curve->GetFirstStartTime().GetMilliseconds()) : 0.0;
}

CGToleranceCurve::CGToleranceCurve() : CGraphPlugin("CGToleranceCurve")
{
    ResetDefaults();
}

// Delegating first matters, since ResetDefaults clears the curve and the origin that are set here.
// No series are built yet; that waits for OnAttach.
CGToleranceCurve::CGToleranceCurve(CVekfile* run) : CGToleranceCurve()
{
    if (run && run->GetProcessFile()) {
        // The origin is the run's start and not the curve's, so the curve keeps its offset within
        // the run: a run from 10000 puts a curve sample at 12500 at 2500.
        m_origin = static_cast<double>(run->GetFirstStartTime().GetMilliseconds());
        m_curve = FirstToleranceCurveOf(run->GetProcessFile());
    }
}

CGToleranceCurve::CGToleranceCurve(CProcessFile* process) : CGToleranceCurve()
{
    m_curve = FirstToleranceCurveOf(process);
    m_origin = ToleranceCurveOrigin(m_curve);
}

CGToleranceCurve::CGToleranceCurve(CToleranceCurve* curve) : CGToleranceCurve()
{
    m_curve = curve;
    m_origin = ToleranceCurveOrigin(curve);
}

CGToleranceCurve::~CGToleranceCurve()
{
    // Without this the chart would go on naming a destroyed element as its mouse holder.
    if (CGraph* graph = GetAttachedGraph(); graph && graph->GetMouseHolder() == this)
        graph->ReleaseMouseEvents(this);
}

// Both bands start hidden although their fill flags are on; DrawBands tests visibility first, so
// the flags take effect once a band is shown. The curve pointer is cleared without touching any
// series.
void CGToleranceCurve::ResetDefaults()
{
    m_curve = nullptr;
    m_origin = 0;
    m_initialVisible = 1;
    m_initialColour = RGB(0, 0, 255);
    m_innerVisible = 0;
    m_innerColour = RGB(0, 128, 0);
    m_innerFilled = 1;
    m_innerFillColour = RGB(0, 128, 0);
    m_outerVisible = 0;
    m_outerColour = RGB(0, 255, 255);
    m_outerFilled = 1;
    m_outerFillColour = RGB(0, 255, 255);
    m_initialName = "Initial Profile";
    m_innerName = "Inner Tolerance";
    m_outerName = "Outer Tolerance";
    m_lineWidth = 1;
    m_pointsVisible = 0;
    m_pointSize = 2;
    m_editMode = kEditValue;
    m_constrain = 1;
    m_limitByBand = 0;
    m_maximumTime = 1e9;
    m_drawFillsWhileDragging = 1;
    m_editableMark = 0;
    m_bandRules.fill(SToleranceBandEdit());
    m_dragging = FALSE;
    m_changed.fill(false);
}

// --- the curve ----------------------------------------------------------------------

void CGToleranceCurve::SetToleranceCurve(CToleranceCurve* curve)
{
    // The old series go before the curve changes. Setting a curve before attaching is fine:
    // BuildSeries then returns at once and OnAttach builds the series later.
    RemoveSeries();
    m_curve = curve;
    m_origin = ToleranceCurveOrigin(curve);
    if (m_curve)
        BuildSeries();
}

void CGToleranceCurve::SetProcessFile(CProcessFile* process)
{
    RemoveSeries();
    m_curve = FirstToleranceCurveOf(process);
    m_origin = ToleranceCurveOrigin(m_curve);
    if (m_curve)
        BuildSeries();
}

void CGToleranceCurve::SetRun(CVekfile* run)
{
    RemoveSeries();
    // Cleared first, so a null run, or one without a process file or recipe, leaves the element
    // with no curve and an origin of 0.
    m_origin = 0;
    m_curve = nullptr;
    if (run && run->GetProcessFile() && run->GetProcessFile()->GetRecipe()) {
        m_curve = FirstToleranceCurveOf(run->GetProcessFile());
        m_origin = static_cast<double>(run->GetFirstStartTime().GetMilliseconds());
    }
    if (m_curve)
        BuildSeries();
}

// Null stands for no curve as well as for a band outside the range; FillBandSeries and the outline
// builder both accept a null trace.
CProbeResult* CGToleranceCurve::GetBandTrace(int band) const
{
    if (!m_curve || band < 0 || band >= kBandCount)
        return nullptr;
    return m_curve->GetTrace(band);
}

// --- display setters ------------------------------------------------------------------

void CGToleranceCurve::Rebuild()
{
    // Before attaching, or without a curve, a setter just stores its value. When the element is
    // hidden or disabled, the series are still removed and BuildSeries then adds none, which is
    // how this one call serves both showing and hiding.
    if (IsAttached() && m_curve) {
        RemoveSeries();
        BuildSeries();
        GetAttachedGraph()->Repaint();
    }
}

namespace {

// Returns true when the value differed, so that setting the same value again costs no rebuild.
template <class T>
bool StoreChanged(T& held, const T& value)
{
    if (held == value)
        return false;
    held = value;
    return true;
}

} // namespace

void CGToleranceCurve::SetInitialProfileVisible(int visible)
{
    // A pointwise reflow curve never shows its initial profile: a request to show it is stored as
    // 0. The test uses the curve held at the time of the call.
    if (m_curve && m_curve->GetCurveKind() == CToleranceCurve::kindReflowPointwise)
        visible = 0;
    if (StoreChanged(m_initialVisible, visible))
        Rebuild();
}

void CGToleranceCurve::SetInitialProfileColour(COLORREF colour)
{
    if (StoreChanged(m_initialColour, colour))
        Rebuild();
}

void CGToleranceCurve::SetInnerVisible(int visible)
{
    // Showing the inner band takes a curve with at least two bands, the outer one a curve with at
    // least one. Hiding is always accepted, and without a curve the wish is stored untested.
    if (visible && m_curve && m_curve->GetBandCount() < 2)
        return;
    if (StoreChanged(m_innerVisible, visible))
        Rebuild();
}

void CGToleranceCurve::SetInnerColour(COLORREF colour)
{
    if (StoreChanged(m_innerColour, colour))
        Rebuild();
}

void CGToleranceCurve::SetInnerFilled(int filled)
{
    if (StoreChanged(m_innerFilled, filled))
        Rebuild();
}

void CGToleranceCurve::SetInnerFillColour(COLORREF colour)
{
    if (StoreChanged(m_innerFillColour, colour))
        Rebuild();
}

void CGToleranceCurve::SetOuterVisible(int visible)
{
    if (visible && m_curve && m_curve->GetBandCount() < 1)
        return;
    if (StoreChanged(m_outerVisible, visible))
        Rebuild();
}

void CGToleranceCurve::SetOuterColour(COLORREF colour)
{
    if (StoreChanged(m_outerColour, colour))
        Rebuild();
}

void CGToleranceCurve::SetOuterFilled(int filled)
{
    if (StoreChanged(m_outerFilled, filled))
        Rebuild();
}

void CGToleranceCurve::SetOuterFillColour(COLORREF colour)
{
    if (StoreChanged(m_outerFillColour, colour))
        Rebuild();
}

void CGToleranceCurve::SetLineWidth(int width)
{
    if (StoreChanged(m_lineWidth, width))
        Rebuild();
}

void CGToleranceCurve::SetPointSize(int size)
{
    if (StoreChanged(m_pointSize, size))
        Rebuild();
}

void CGToleranceCurve::SetPointsVisible(int visible)
{
    if (StoreChanged(m_pointsVisible, visible))
        Rebuild();
}

void CGToleranceCurve::SetInitialProfileName(const std::string& name)
{
    if (name == m_initialName)
        return;
    // Removes and rebuilds directly instead of through Rebuild, so no repaint is requested here.
    // The name serves as the series title, while lookups go by SeriesKey.
    RemoveSeries();
    m_initialName = name;
    if (IsAttached() && m_curve)
        BuildSeries();
}

void CGToleranceCurve::SetInnerName(const std::string& name)
{
    if (name == m_innerName)
        return;
    RemoveSeries();
    m_innerName = name;
    if (IsAttached() && m_curve)
        BuildSeries();
}

void CGToleranceCurve::SetOuterName(const std::string& name)
{
    if (name == m_outerName)
        return;
    RemoveSeries();
    m_outerName = name;
    if (IsAttached() && m_curve)
        BuildSeries();
}

// The band index is checked, but first and last are stored as given. Nothing is rebuilt, because
// neither the series nor the fills use these rules.
void CGToleranceCurve::SetBandGroup(int band, int first, int last)
{
    if (band < 0 || band >= kBandCount)
        return;
    m_bandRules[static_cast<size_t>(band)].firstBand = first;
    m_bandRules[static_cast<size_t>(band)].lastBand = last;
}

void CGToleranceCurve::GetBandGroup(int band, int& first, int& last) const
{
    // For a band out of range both outputs keep what the caller put in them, so they need a value
    // beforehand.
    if (band < 0 || band >= kBandCount)
        return;
    first = m_bandRules[static_cast<size_t>(band)].firstBand;
    last = m_bandRules[static_cast<size_t>(band)].lastBand;
}

void CGToleranceCurve::SetBandLimitBand(int band, int limitBand)
{
    if (band >= 0 && band < kBandCount)
        m_bandRules[static_cast<size_t>(band)].limitBand = limitBand;
}

void CGToleranceCurve::SetBandFirstPointFixed(int band, int fixed)
{
    if (band >= 0 && band < kBandCount)
        m_bandRules[static_cast<size_t>(band)].firstPointFixed = fixed;
}

CTRect CGToleranceCurve::GetVisibleRect() const
{
    CGraph* graph = GetAttachedGraph();
    if (!graph)
        return CTRect();
    // The chart hands out right before left, while the rectangle takes left, top, right, bottom;
    // the names keep the two orders apart.
    double right, left, top, bottom, front, back;
    graph->GetVisibleLimits(right, left, top, bottom, front, back);
    return CTRect(left, top, right, bottom);
}

COLORREF CGToleranceCurve::DarkenColour(COLORREF colour)
{
    // Takes 80 off a channel and stops at 0, as a negative value would wrap round in RGB: green
    // 128 becomes 48, blue 255 becomes 175, and 80 or less becomes 0.
    auto darken = [](int c) { return c <= 80 ? 0 : c - 80; };
    return RGB(darken(GetRValue(colour)), darken(GetGValue(colour)), darken(GetBValue(colour)));
}

// --- the chart's events -----------------------------------------------------------------

BOOL CGToleranceCurve::OnAttach(CGraph* graph)
{
    // The base class comes first because CanBuild requires the element to be attached.
    if (!CGraphPlugin::OnAttach(graph))
        return FALSE;
    m_dragging = FALSE;
    BuildSeries();
    return TRUE;
}

void CGToleranceCurve::OnDetach(CGraph* graph)
{
    // Mouse, then series, then the base class: RemoveSeries reaches the chart only while the
    // element is still attached.
    if (m_dragging && graph && graph->GetMouseHolder() == this)
        graph->ReleaseMouseEvents(this);
    m_dragging = FALSE;
    RemoveSeries();
    CGraphPlugin::OnDetach(graph);
}

void CGToleranceCurve::OnEnableChanged()
{
    Rebuild();
}

void CGToleranceCurve::OnVisibleChanged()
{
    Rebuild();
}

// Editability decides the cursor over the lines and whether separate legend entries exist, and
// both are set while building.
void CGToleranceCurve::OnEditableChanged()
{
    Rebuild();
}

void CGToleranceCurve::OnRefresh(BOOL, BOOL)
{
    // A drag in progress is given up, since the series it works on are about to be replaced.
    if (m_dragging) {
        if (CGraph* graph = GetAttachedGraph(); graph && graph->GetMouseHolder() == this)
            PiReleaseMouseEvents();
        m_dragging = FALSE;
    }
    RemoveSeries();
    BuildSeries();
}

// --- series -------------------------------------------------------------------------------

std::string CGToleranceCurve::SeriesName(int band) const
{
    // Bands are numbered from the top down: outer upper, inner upper, initial profile, inner
    // lower, outer lower. The partner of band b is therefore 4 - b, as in the pairs 0 and 4, 1 and
    // 3.
    switch (band) {
    case 0: return m_outerName;
    case 1: return m_innerName;
    case 2: return m_initialName;
    case 3: return m_innerName + "Low";
    case 4: return m_outerName + "Low";
    default: return std::string();
    }
}

std::string CGToleranceCurve::SeriesKey(int band)
{
    // The band's own key: its title is the user's text, which may be empty
    // or the same for two bands.
    return "ToleranceBand" + std::to_string(band);
}

void CGToleranceCurve::RemoveSeries()
{
    if (IsAttached())
        PiRemoveAllSeries();
    // The held series are reset even when unattached, so none is kept that refers to a removed
    // series.
    m_series.fill(CTSeries());
}

bool CGToleranceCurve::CanBuild() const
{
    return IsAttached() && m_curve && IsVisible() && IsEnabled();
}

void CGToleranceCurve::FillBandSeries(CTSeries series, CProbeResult* trace, COLORREF colour, int inLegend)
{
    // Emptied before the checks, so a missing or empty trace leaves an existing series without
    // points.
    series.Clear();
    if (!trace || !trace->GetMeasurements() || trace->GetMeasurements()->GetCount() < 1)
        return;
    const COLORREF dark = DarkenColour(colour);
    series.SetColor(dark);
    series.SetShowInLegend(inLegend);
    series.GetLinePen().SetStyle(psSolid);
    series.SetCursor(IsEditable() ? crHandPoint : crDefault);
    series.SetPointerStyle(0);
    // A size of 0 or less leaves the pointer size of the series unchanged.
    if (m_pointSize > 0)
        series.SetPointerSize(m_pointSize);
    series.SetPointerVisible(m_pointsVisible);
    CGPluginUtils::FillSeries(this, trace, m_origin, series, &m_timeConverter, &m_valueConverter, dark, 1, nullptr, nullptr,
                              psSolid, static_cast<COLORREF>(-1));
}

void CGToleranceCurve::BuildSeries()
{
    if (!CanBuild())
        return;
    CGraph* graph = GetAttachedGraph();
    // The outer pair, the inner pair, then the initial profile.
    struct Pair { int upper, lower, pair; COLORREF colour; int visible; };
    const Pair pairs[] = {{0, 4, 0, m_outerColour, m_outerVisible}, {1, 3, 1, m_innerColour, m_innerVisible}};
    for (const Pair& p : pairs) {
        // Hidden bands get their series too and are switched off below, so the keys can be looked
        // up whatever the visibility.
        const long upper = PiAddSeries(SeriesKey(p.upper), scLine);
        const long lower = PiAddSeries(SeriesKey(p.lower), scLine);
        if (upper >= 0 && lower >= 0) {
            graph->GetSeries(upper).SetTitle(SeriesName(p.upper));
            graph->GetSeries(lower).SetTitle(SeriesName(p.lower));
            FillBandSeries(graph->GetSeries(upper), GetBandTrace(p.upper), p.colour, 1);
            FillBandSeries(graph->GetSeries(lower), GetBandTrace(p.lower), p.colour, 0);
            // The outline is worked out here once and kept, so painting does not have to walk the
            // samples again.
            BuildBandFill(p.pair, GetBandTrace(p.upper), GetBandTrace(p.lower));
            if (!p.visible) {
                graph->GetSeries(upper).SetActive(FALSE);
                graph->GetSeries(lower).SetActive(FALSE);
            }
        }
    }
    const long initial = PiAddSeries(SeriesKey(2), scLine);
    if (initial >= 0) {
        graph->GetSeries(initial).SetTitle(SeriesName(2));
        FillBandSeries(graph->GetSeries(initial), GetBandTrace(2), m_initialColour, 1);
        if (!m_initialVisible)
            graph->GetSeries(initial).SetActive(FALSE);
    }
    if (!IsEditable()) {
        // One legend entry per band, in the band's darkened colour.
        const std::pair<int, COLORREF> legends[] = {{0, m_outerColour}, {1, m_innerColour}};
        for (const auto& [band, colour] : legends) {
            CTSeries upper;
            // A band that is missing or switched off gets no legend entry.
            if (!PiGetSeries(SeriesKey(band), upper) || !upper.GetActive())
                continue;
            upper.SetShowInLegend(FALSE);
            // A series without points that exists for its legend line. The suffix keeps its key
            // apart from the band's own.
            const long entry = PiAddSeries(SeriesKey(band) + " legend", scLine);
            CTSeries legend = graph->GetSeries(entry);
            legend.SetTitle(SeriesName(band));
            legend.SetColor(DarkenColour(colour));
            legend.SetShowInLegend(TRUE);
        }
    }
    if (graph->GetLegendStyle() != 1)
        graph->SetLegendStyle(1);
}

// Runs along the upper trace and back along the lower one, so the points form a ring: upper A B C
// and lower a b c give A B C c b a. One sample or none in the upper trace gives an empty result; a
// missing lower trace leaves just the upper points.
std::vector<std::pair<double, double>> BuildToleranceBandOutline(const CProbeResult* upper, const CProbeResult* lower,
                                                                 double origin, const ValueConverter* timeConverter,
                                                                 const ValueConverter* valueConverter)
{
    std::vector<std::pair<double, double>> points;
    if (!upper || upper->GetSampleCount() <= 1)
        return points;
    // Cut to whole milliseconds so that the subtraction below is done in integers.
    const long long whole = static_cast<long long>(origin);
    auto walk = [&](const CProbeResult* trace, bool reverse) {
        std::vector<std::pair<double, double>> out;
        const CMeasurements* m = trace ? trace->GetMeasurements() : nullptr;
        if (!m)
            return out;
        const int total = m->GetCount();
        const int segments = trace->GetSampleIntervalCount();
        long long previousEnd = 0;
        for (int s = 0; s < segments; ++s) {
            const CSampleInterval* segment = trace->GetSampleIntervalSegment(s);
            const CSampleInterval* next = s + 1 < segments ? trace->GetSampleIntervalSegment(s + 1) : nullptr;
            const int first = static_cast<int>(segment->GetFirstSampleIndex());
            // A segment ends where the next one starts, the last at the sample count. The minimum
            // keeps the index within the measurements if a segment claims a later start.
            const int end = std::min(next ? static_cast<int>(next->GetFirstSampleIndex()) : total, total);
            const long long start = segment->GetStartTime().GetMilliseconds();
            const long long interval = segment->GetInterval().GetMilliseconds();
            // Leaves out the first sample of a segment that does not continue the previous one.
            // Five samples from 0 at 100 ms end at 500: a next segment at 500 keeps all its
            // samples, one at 800 loses its first. The first segment loses none.
            const int skip = s > 0 && start != previousEnd ? 1 : 0;
            for (int k = skip; k < end - first; ++k) {
                // With a start of 500, an interval of 100 and an origin of 200, sample k = 2 lies
                // at 500.
                double time = static_cast<double>(start + k * interval - whole);
                double value = m->GetValue(first + k);
                // A band trimmed short holds samples that are not set: the
                // outline runs over the set ones only.
                if (value >= kUnsetNoReading - 1.0)
                    continue;
                // Converts in place, and after the test for unset samples, because that test
                // compares the raw value.
                ConvertValue(timeConverter, {.channel = 0, .value = &time});
                ConvertValue(valueConverter, {.channel = 0, .value = &value});
                out.emplace_back(time, value);
            }
            // Counts all samples of the segment, including those left out above, so the comparison
            // with the next start rests on the recorded timing.
            previousEnd = start + static_cast<long long>(end - first) * interval;
        }
        if (reverse)
            std::reverse(out.begin(), out.end());
        return out;
    };
    points = walk(upper, false);
    const auto back = walk(lower, true);
    points.insert(points.end(), back.begin(), back.end());
    return points;
}

void DrawToleranceBandOutline(CGraph* graph, const std::vector<std::pair<double, double>>& outline, int lineWidth,
                              COLORREF line, COLORREF fill, int filled)
{
    CDC* dc = graph && !outline.empty() ? graph->GetCanvas().GetHandleDC() : nullptr;
    if (!dc)
        return;
    const CTAxis bottom = graph->GetAxis(atBottom), left = graph->GetAxis(atLeft);
    std::vector<POINT> points;
    points.reserve(outline.size());
    // Pixels are worked out at each drawing, as they change with the axes' scale and the chart's
    // size.
    for (const auto& [time, value] : outline)
        points.push_back(POINT{static_cast<LONG>(bottom.CalcXPosValue(time)), static_cast<LONG>(left.CalcYPosValue(value))});
    CPen pen(PS_SOLID, lineWidth, line);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush brush;
    CGdiObject* oldBrush = nullptr;
    if (filled) {
        brush.CreateSolidBrush(fill);
        oldBrush = dc->SelectObject(&brush);
    } else {
        // The empty stock brush leaves the inside unpainted, so an unfilled band still shows its
        // outline.
        oldBrush = dc->SelectStockObject(NULL_BRUSH);
    }
    // Polygon joins the last point to the first, which closes the ring at its left end.
    dc->Polygon(points.data(), static_cast<int>(points.size()));
    // The old objects go back in before the pen and brush are destroyed at the end of the
    // function, as GDI objects must not be deleted while selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CGToleranceCurve::BuildBandFill(int pair, const CProbeResult* upper, const CProbeResult* lower)
{
    m_fills[pair] = BuildToleranceBandOutline(upper, lower, m_origin, &m_timeConverter, &m_valueConverter);
    // The count is -1 for an empty outline; DrawOutline paints for counts above 0.
    m_fillCounts[pair] = m_fills[pair].empty() ? -1 : static_cast<int>(m_fills[pair].size());
}

// --- painting the fills ---------------------------------------------------------------------

int CGToleranceCurve::DoOnBeforeDrawAxes(CGraph*)
{
    // The same condition as for building, so outlines kept from an earlier build are not painted
    // while the element is hidden or has no curve.
    if (!CanBuild())
        return 0;
    DrawBands();
    return 1;
}

void CGToleranceCurve::DrawBands()
{
    if (m_dragging && !m_drawFillsWhileDragging)
        return;
    CGraph* graph = GetAttachedGraph();
    const CRect plot = graph->GetPlotRect();
    CTCanvas canvas = graph->GetCanvas();
    // One pixel in from each side, so the fills stay off the edge of the plot.
    canvas.ClipRectangle(plot.left + 1, plot.top + 1, plot.right - 1, plot.bottom - 1);
    // The outer band goes first; painted second, it would cover the inner one.
    if (m_outerVisible)
        DrawOutline(0, m_outerColour, m_outerFillColour, m_outerFilled);
    if (m_innerVisible)
        DrawOutline(1, m_innerColour, m_innerFillColour, m_innerFilled);
    canvas.UnClipRectangle();
}

void CGToleranceCurve::DrawOutline(int pair, COLORREF line, COLORREF fill, int filled)
{
    if (m_fillCounts[pair] > 0)
        DrawToleranceBandOutline(GetAttachedGraph(), m_fills[pair], m_lineWidth, line, fill, filled);
}
