/*
 * Shows one probe of a run as a line series on a chart and finds that series again by its name.
 * The series is made when a probe is set or the plug-in is attached, and a refresh either refills
 * it or, in incremental mode, appends new samples. Changes of probe, mode, emphasis or alignment
 * remove and rebuild it, while colours are set on the live series. Long traces can be filled for
 * the visible axis range alone, and a hook before drawing refills those whose range has moved. A
 * free function finds the sample nearest to a pixel column.
 */
#include "kalvix/graph/ui/plugins/g_probe_result.h"

#include "kalvix/foundation/worker_pool.h"

#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Shared by all traces and read when a series is created, so a change leaves existing series as
// they are until they are rebuilt.
BOOL g_useFastLineSeries = FALSE;

} // namespace

void CGProbeResult::SetUseFastLineSeries(BOOL use) { g_useFastLineSeries = use ? TRUE : FALSE; }
BOOL CGProbeResult::IsFastLineSeries() { return g_useFastLineSeries; }

// Constructors leave the program-wide fast-line switch as the options set it.
CGProbeResult::CGProbeResult() : CGraphPlugin("CGProbeResult") {}

CGProbeResult::CGProbeResult(CVekfile* run, int probeIndex) : CGraphPlugin("CGProbeResult"), m_run(run)
{
    // CreateSeries does nothing while the plug-in is unattached; OnAttach calls it again, so the
    // probe may be given before there is a chart.
    m_processFile = run ? run->GetProcessFile() : nullptr;
    if (probeIndex >= 0) {
        m_probeIndex = probeIndex;
        CreateSeries();
    }
}

CGProbeResult::~CGProbeResult()
{
    for (auto*& callback : m_callbacks)
        ReplaceMemberPtr(callback, nullptr);
}

// Takes ownership in every case: a callback for a slot that isn't accepted is deleted at once, so
// the caller must not use it afterwards. The accepted slots are 0, 1, 4 and 5.
void CGProbeResult::SetCallback(int slot, CMemberPtrBase* callback)
{
    if (slot < 0 || slot >= 6 || slot == 2 || slot == 3) {
        delete callback;
        return;
    }
    ReplaceMemberPtr(m_callbacks[slot], callback);
}

BOOL CGProbeResult::OnAttach(CGraph*)
{
    CreateSeries();
    return TRUE;
}

void CGProbeResult::OnDetach(CGraph*)
{
    PiRemoveAllSeries();
}

void CGProbeResult::OnEnableChanged()
{
    CTSeries series;
    // Hiding or disabling makes the series inactive but doesn't remove it, so showing it again
    // needs no refill.
    if (IsValid() && GetSeries(series))
        series.SetActive(IsEnabled() && IsVisible());
}

void CGProbeResult::OnVisibleChanged()
{
    OnEnableChanged();
}

void CGProbeResult::OnRefresh(BOOL, BOOL)
{
    if (m_incremental)
        AppendNewSamples();
    else
        FillSeries();
}

// The gate for creating and filling. The order matters, as the run must be known to exist before
// its probe count is read. An index of -1 stands for no probe.
BOOL CGProbeResult::IsValid() const
{
    return IsAttached() && m_run && m_probeIndex != -1 && m_probeIndex < m_run->GetProbeCount() &&
           m_run->IsProbeEnabled(m_probeIndex, false, true);
}

CProbeResult* CGProbeResult::GetProbe() const
{
    return m_run && m_probeIndex >= 0 ? m_run->GetProbeResult(m_probeIndex, true) : nullptr;
}

// This name is the key by which GetSeries finds the series, so a change to anything it is built
// from while a series exists would lose track of that series. An override replaces the built name
// altogether.
std::string CGProbeResult::GetSeriesName() const
{
    if (!m_nameOverride.empty())
        return m_nameOverride;
    std::string name;
    CGPluginUtils::BuildSeriesName(GetProbe(), m_nameFormat.c_str(), name, m_namePrefix);
    return name;
}

// The handle is cleared first, so a failed call doesn't leave the caller with an earlier series.
// It asks for less than IsValid: the series of a probe that has since been disabled can still be
// looked up.
BOOL CGProbeResult::GetSeries(CTSeries& series) const
{
    series = CTSeries();
    if (!IsAttached() || m_probeIndex < 0)
        return FALSE;
    return PiGetSeries(GetSeriesName(), series);
}

void CGProbeResult::CreateSeries()
{
    if (!IsValid())
        return;
    if (PiAddSeries(GetSeriesName(), IsFastLineSeries() ? scFastLine : scLine) >= 0)
        FillSeries();
    PlaceOnAxis(GetProbe());
    // One legend entry per series; the text style stays.
    if (GetAttachedGraph()->GetLegendStyle() != 1)
        GetAttachedGraph()->SetLegendStyle(1);
}

void CGProbeResult::PlaceOnAxis(CProbeResult* probe)
{
    // Humidity and the other measurement types 1..7 use the right axis.
    CTSeries series;
    if (probe && GetSeries(series)) {
        const int type = probe->GetMeasurementType();
        if (type >= 1 && type <= 7)
            series.SetVerticalAxis(atRight);
    }
}

void CGProbeResult::RemoveSeries()
{
    if (IsAttached())
        PiRemoveAllSeries();
}

// Uses m_run without a test, so callers must check IsValid() first, as FillSeries and
// AppendNewSamples do. The origin is in milliseconds and stays 0 when alignment is off. Partner
// and auxiliary stay null except for measurement type 3, and the partner also when no paired index
// is found.
void CGProbeResult::GetFillInputs(CProbeResult*& probe, double& origin, CProbeResult*& partner,
                                  CProbeResult*& auxiliary) const
{
    probe = GetProbe();
    CMilliseconds offset(0);
    if (!m_noAlignment)
        m_run->GetProbeTimeOffset(m_probeIndex, offset, false, false, true, true);
    origin = static_cast<double>(offset.GetMilliseconds());
    // A humidity probe reads its partner, the probe just before it.
    partner = nullptr;
    auxiliary = nullptr;
    if (probe && probe->GetMeasurementType() == 3) {
        // The partner as this trace is drawn (an overlay's copy for an overlay).
        const int paired = m_run->GetPairedTemperatureIndex(m_probeIndex);
        partner = paired >= 0 ? m_run->GetProbeResult(paired, true) : nullptr;
        auxiliary = m_run->GetAuxiliaryProbeResult();
    }
}

void CGProbeResult::FillSeries()
{
    if (!IsValid())
        return;
    CProbeResult* probe;
    CProbeResult* partner;
    CProbeResult* auxiliary;
    double origin;
    GetFillInputs(probe, origin, partner, auxiliary);
    // Emphasis counts only in mode 1, where a pen width of 2 becomes 4.
    const int width = m_mode == 1 && m_emphasis ? m_penWidth * 2 : m_penWidth;
    CGPluginUtils::SFillWindow window;
    const bool windowed = UsesWindow();
    bool empty = false;
    if (windowed && !CurrentWindow(window)) {
        // No plot yet: an empty series in the trace's looks, filled before
        // the chart first draws it.
        window = {0.0, 1.0, 0.0, 1.0};
        empty = true;
        // Forgets the range of the last fill, as the series is about to be emptied and no longer
        // holds it.
        m_window = {};
    } else if (windowed) {
        m_window = window;
    }
    CGPluginUtils::FillSeriesByName(this, probe, origin, m_nameFormat.c_str(), m_namePrefix, &m_xConverter,
                                    &m_valueConverter, m_colour, width, partner, auxiliary, m_penStyle, m_nameOverride,
                                    m_outlineColour, windowed ? &window : nullptr);
    CTSeries series;
    if (!GetSeries(series))
        return;
    // Cleared after the fill, not instead of it, so that the series keeps the looks the fill gave
    // it.
    if (empty)
        series.Clear();
    // Set last, so that the given title wins over the one the fill may have set.
    if (!m_title.empty())
        series.SetTitle(m_title);
}

void CGProbeResult::SetTitle(const std::string& title)
{
    m_title = title;
    CTSeries series;
    // An empty title is stored but leaves the title now shown as it is.
    if (!m_title.empty() && GetSeries(series))
        series.SetTitle(m_title);
}

void CGProbeResult::SetWindowed(BOOL windowed)
{
    // Compares truth values, so 1 and 2 count as the same setting and cause no refill.
    if ((windowed != 0) == (m_windowed != 0))
        return;
    m_windowed = windowed != 0;
    m_window = {};
    if (IsValid())
        FillSeries();
}

// A trace is filled by range only if it has more than kWindowedAbove samples, is not incremental,
// has no x converter and is not of measurement type 3. Otherwise FillSeries passes a null window
// and the whole trace is filled.
bool CGProbeResult::UsesWindow() const
{
    if (!m_windowed || m_incremental || m_xConverter)
        return false;
    const CProbeResult* probe = GetProbe();
    const CMeasurements* values = probe ? probe->GetMeasurements() : nullptr;
    return values != nullptr && values->GetCount() > kWindowedAbove && probe->GetMeasurementType() != 3;
}

bool CGProbeResult::CurrentWindow(CGPluginUtils::SFillWindow& window) const
{
    CGraph* chart = GetAttachedGraph();
    if (chart == nullptr || chart->GetPlotRect().Width() <= 0)
        return false;
    // A trace is drawn against the bottom axis.
    const ChartAxisMap map = chart->GetAxis(atBottom).GetMap();
    // Written as negated comparisons so that a NaN limit is refused too, along with empty and
    // inverted axes.
    if (map.inverted || !(map.maximum > map.minimum) || !(map.endPx > map.startPx))
        return false;
    window = {map.minimum, map.maximum, map.startPx, map.endPx};
    return true;
}

void CGProbeResult::FillWindowedTraces(CGraph* chart)
{
    if (chart == nullptr)
        return;
    // Once a render: every trace hears the hook, the first looks at all.
    const long render = chart->GetRenderSerial();
    // Collected first and filled after the scan. The pool's tasks read this list by reference, so
    // it has to outlive them.
    std::vector<CGProbeResult*> stale;
    for (long i = 0; i < chart->GetNumberOfPlugins(); ++i) {
        auto* trace = dynamic_cast<CGProbeResult*>(chart->GetPlugin(i));
        if (trace == nullptr || trace->m_windowsCheckedAt == render)
            continue;
        // Marked before the other tests, so traces that need no refill are also passed over when
        // the next trace's hook runs in the same render.
        trace->m_windowsCheckedAt = render;
        CGPluginUtils::SFillWindow window;
        if (!trace->m_windowed || !trace->IsValid() || !trace->UsesWindow() || !trace->CurrentWindow(window))
            continue;
        // A window that moved by less than a millionth of a pixel holds the
        // same points.
        const CGPluginUtils::SFillWindow& held = trace->m_window;
        // For a range of 1,000,000 over 1000 pixels this gives 0.001 in axis units. The lower
        // bound of 1.0 keeps a plot narrower than a pixel from inflating the tolerance. The pixel
        // ends are compared exactly, so any resize refills.
        const double tolerance = (window.to - window.from) / std::max(1.0, window.endPx - window.startPx) * 1e-6;
        if (std::fabs(window.from - held.from) > tolerance || std::fabs(window.to - held.to) > tolerance
            || window.startPx != held.startPx || window.endPx != held.endPx)
            stale.push_back(trace);
    }
    // Each trace fills its own series from its own probe.
    CWorkerPool::Shared().ForEach(stale.size(), [&](std::size_t i) { stale[i]->FillSeries(); });
}

int CGProbeResult::DoOnBeforeDrawSeries(CGraph* chart)
{
    if (m_windowed)
        FillWindowedTraces(chart);
    return 0;
}

// Takes the same inputs as FillSeries but passes no colour, width or window, as it adds samples to
// a series that already has its looks.
void CGProbeResult::AppendNewSamples()
{
    if (!IsValid())
        return;
    CProbeResult* probe;
    CProbeResult* partner;
    CProbeResult* auxiliary;
    double origin;
    GetFillInputs(probe, origin, partner, auxiliary);
    CGPluginUtils::AppendSeriesByName(this, probe, origin, m_nameFormat.c_str(), m_namePrefix, &m_xConverter,
                                      &m_valueConverter, partner, auxiliary, m_nameOverride);
}

template <class T>
void CGProbeResult::Rebuild(T& field, T value, bool onlyWhenValid)
{
    if (field == value)
        return;
    // Decided before the field changes, so that removal and creation go together. With
    // onlyWhenValid off, a step from an invalid state also builds: going from index -1 to 2 must
    // create a series although the trace wasn't valid before. When no rebuild is done, the new
    // value waits for the next creation.
    const bool rebuild = !onlyWhenValid || IsValid();
    if (rebuild)
        RemoveSeries();
    field = value;
    if (rebuild)
        CreateSeries();
}

void CGProbeResult::SetProbeIndex(int index) { Rebuild(m_probeIndex, index, false); }
void CGProbeResult::SetMode(int mode) { Rebuild(m_mode, mode, false); }
void CGProbeResult::SetEmphasis(BOOL emphasis) { Rebuild(m_emphasis, emphasis, true); }
void CGProbeResult::SetNoTimeAlignment(BOOL noAlignment) { Rebuild(m_noAlignment, noAlignment, true); }

// Has no test for an unchanged run, so passing the same one again rebuilds the series. A new run
// keeps the probe index, but a null run resets it to -1, and the index must then be set again
// before anything is drawn.
void CGProbeResult::SetRun(CVekfile* run)
{
    RemoveSeries();
    m_run = run;
    if (run) {
        m_processFile = run->GetProcessFile();
        CreateSeries();
    } else {
        m_probeIndex = -1;
        m_mode = 0;
        m_processFile = nullptr;
    }
}

void CGProbeResult::SetColour(COLORREF colour)
{
    if (colour == m_colour)
        return;
    // Stored even when there is no series yet, since FillSeries passes it on with the next fill.
    m_colour = colour;
    CTSeries series;
    if (GetSeries(series))
        series.SetColor(colour);
}

void CGProbeResult::SetOutlineColour(COLORREF colour)
{
    // Values with the top bit set, such as CLR_INVALID, turn negative here and are ignored.
    if (static_cast<int>(colour) < 0 || colour == m_outlineColour)
        return;
    m_outlineColour = colour;
    CTSeries series;
    // The outline pen is touched only on the scLine class; for a fast line the colour is just
    // stored.
    if (GetSeries(series) && series.GetSeriesClass() == scLine)
        series.GetOutlinePen().SetColor(colour);
}

void CGProbeResult::SetOutlineVisible(BOOL visible)
{
    CTSeries series;
    if (GetSeries(series) && series.GetSeriesClass() == scLine)
        series.GetOutlinePen().SetVisible(visible);
}

BOOL CGProbeResult::IsOutlineVisible() const
{
    CTSeries series;
    return GetSeries(series) && series.GetSeriesClass() == scLine && series.GetOutlinePen().GetVisible();
}

void CGProbeResult::ShowEditPoints(BOOL show)
{
    CTSeries series;
    if (!GetSeries(series) || series.GetSeriesClass() != scLine)
        return;
    // An editable trace shows its samples as small squares and the hand
    // over them.
    series.SetCursor(show ? crHandPoint : crDefault);
    if (show) {
        series.SetPointerStyle(0);
        series.SetPointerSize(2);
    }
    series.SetPointerVisible(show);
}

// Halves the index range, so the samples' pixels must rise with their index. For pixels 10, 20,
// 40, 80 and x at 37 it tries 20, then 40, and returns index 2. An x beyond either end gives that
// end. An empty series also gives 0, so check the count before using the result.
long FindNearestPointIndex(CGraph* graph, const CTSeries& series, long x)
{
    const long n = series.GetCount();
    if (!graph || n == 0)
        return 0;
    CTAxis axis = graph->GetAxis(series.GetHorizontalAxis());
    auto pixel = [&](long i) { return axis.CalcXPosValue(series.GetXValue(i)); };
    long best = 0;
    // Both ends are measured first because the loop looks only at indexes strictly between lo and
    // hi.
    long bestDistance = std::labs(x - pixel(0));
    if (std::labs(x - pixel(n - 1)) < bestDistance) {
        best = n - 1;
        bestDistance = std::labs(x - pixel(n - 1));
    }
    if (x == pixel(n - 1))
        return best;
    long lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const long mid = (lo + hi) / 2;
        const long px = pixel(mid);
        const long d = std::labs(x - px);
        // A strict comparison, so on a tie the sample found earlier stays. Every bound the loop
        // moves to has been measured, so the nearer of the last two neighbours is already in best
        // when it ends.
        if (d < bestDistance) {
            best = mid;
            bestDistance = d;
        }
        if (px == x)
            return mid;
        if (x < px)
            hi = mid;
        else
            lo = mid;
    }
    return best;
}
