/*
 * Draws one tolerance curve as up to five line series over two filled bands, from a curve the
 * caller lends or from a sample made here. Every source ends in m_curve and m_origin. BuildSeries
 * turns these into series and fill outlines, and the paint hook draws the outlines beneath the
 * lines. Setters store a value and call Rebuild, which does nothing until Create has run and while
 * updates are off, so a preview can be configured before it has a window. Only the sample is
 * owned, as m_ownsCurve records, and it must be dropped before m_curve is pointed elsewhere.
 */
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"

#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/units/units_formatter.h"

#include <algorithm>


CGTolerancePreview::CGTolerancePreview(QWidget* parent) : CGPreviewWindow(parent)
{
    m_timeLabels.timeAxis = 1;
    m_timeLabels.lengthAxis = 0;
    m_timeLabels.labelKind = 3;
    m_timeLabels.format = "99:99:99";
    m_timeLabels.axisCode = atBottom;
    m_timeLabels.smallestStep = 1.0;
    m_timeLabels.fewestLabels = 2;
    m_timeLabels.mostLabels = 6;
    m_valueLabels.axisCode = atLeft;
    m_valueLabels.smallestStep = 0.1;
    m_valueLabels.fewestLabels = 3;
    m_valueLabels.mostLabels = 16;
    // A time axis counts milliseconds: its labels read in the user's time
    // format once a units formatter is given (a length axis keeps its own).
    SetBottomAxisLabelHandler([this](const SPreviewAxisLabelRequest& r) {
        // Units formatter and axis mode are looked up at each request, so a later SetXAxisMode or
        // a formatter given afterwards takes effect without registering the handler again.
        // Returning 0 leaves the text untouched.
        const CUnitsFormatter* units = GetUnitsFormatter();
        if (r.axis != atBottom || r.text == nullptr || units == nullptr || m_timeLabels.lengthAxis)
            return 0;
        *r.text = units->FormatTime(static_cast<std::int64_t>(r.value));
        return 2;
    });
}

// Times are counted from the run's first start, not from the curve's own origin as in the two
// constructors below. Without a process file or recipe m_curve stays null, and BuildSeries then
// falls back to the sample.
CGTolerancePreview::CGTolerancePreview(CVekfile* run) : CGTolerancePreview(static_cast<QWidget*>(nullptr))
{
    if (run && run->GetProcessFile() && run->GetProcessFile()->GetRecipe()) {
        m_curve = FirstToleranceCurveOf(run->GetProcessFile());
        m_origin = static_cast<double>(run->GetFirstStartTime().GetMilliseconds());
    }
}

CGTolerancePreview::CGTolerancePreview(CProcessFile* process) : CGTolerancePreview(static_cast<QWidget*>(nullptr))
{
    m_curve = FirstToleranceCurveOf(process);
    m_origin = ToleranceCurveOrigin(m_curve);
}

CGTolerancePreview::CGTolerancePreview(CToleranceCurve* curve) : CGTolerancePreview(static_cast<QWidget*>(nullptr))
{
    m_curve = curve;
    m_origin = ToleranceCurveOrigin(curve);
}

// Frees the sample only; a curve that was passed in stays with its owner and is not deleted here.
CGTolerancePreview::~CGTolerancePreview()
{
    DropSample();
}

std::unique_ptr<CToleranceCurve> CGTolerancePreview::MakeSampleCurve()
{
    struct SPoint { long long time; double value; long long interval; };
    // Each row is a start time, a value and the interval to the next row: 15000 + 115000 = 130000,
    // the start of the third. Keep the sums matching when editing, because LoadSeries breaks the
    // line wherever a segment does not start at the previous one's end.
    static const SPoint kProfile[] = {{0, 25, 15000},       {15000, 30, 115000},  {130000, 120, 55000},
                                      {185000, 140, 115000}, {300000, 210, 15000}, {315000, 210, 60000},
                                      {375000, 150, 105000}, {480000, 72, 1}};
    // Offsets run from the top line to the bottom one, and BuildSeries relies on that order: 0 and
    // 4 bound the outer band, 1 and 3 the inner, and 2 is the profile itself. At the 210 degree
    // peak the five traces read 240, 225, 210, 190 and 170.
    static const double kOffsets[] = {30, 15, 0, -20, -40};
    auto curve = std::make_unique<CToleranceCurve>();
    for (int band = 0; band < 5; ++band) {
        auto* trace = new CProbeResult(band);
        for (size_t i = 0; i < std::size(kProfile); ++i) {
            const double value = kProfile[i].value + kOffsets[band];
            // The rows are unevenly spaced, so each becomes a segment holding a single sample. The
            // first sets up the trace's data and the rest are appended with their own start time.
            if (i == 0)
                trace->SetData(&value, 1, CMilliseconds(kProfile[i].interval), 0);
            else
                trace->AppendSegment(&value, CMilliseconds(kProfile[i].interval), CMilliseconds(kProfile[i].time), 1);
        }
        trace->SetEnabled(1);
        curve->AddProbeResult(trace);
    }
    curve->SetBandCount(2);
    return curve;
}

BOOL CGTolerancePreview::Create(QWidget* parent, const CRect& rect)
{
    CGraphPreview::Create(parent, rect);
    // Must be set before BuildSeries, which returns at once while Ready() is false.
    m_created = true;
    SetupChart();
    BuildSeries();
    return TRUE;
}

void CGTolerancePreview::SetupChart()
{
    SetBackWallColor(m_backColour);
    SetTitleText(0, std::string());
    SetLegendVisible(FALSE);
    CTAxis left = GetAxis(atLeft), bottom = GetAxis(atBottom);
    left.SetMinimum(0);
    left.SetMaximum(100);
    left.SetAutomatic(TRUE);
    bottom.SetMinimum(0);
    bottom.SetMaximum(60000);
    bottom.SetAutomatic(TRUE);
    for (CTAxis* axis : {&left, &bottom}) {
        axis->SetValueFormat("###0.###");
        axis->GetTicksPen().SetColor(RGB(0, 0, 0));
    }
    left.GetMinorTicksPen().SetColor(RGB(0, 0, 0));
    left.GetInnerTicksPen().SetColor(RGB(0, 0, 0));
}

void CGTolerancePreview::DropSample()
{
    // A borrowed curve is left alone and m_curve keeps pointing to it; only an owned sample is
    // deleted and its pointer cleared.
    if (m_ownsCurve) {
        delete m_curve;
        m_curve = nullptr;
        m_ownsCurve = 0;
    }
}

// Throws all series away and makes them anew from the current settings, since hiding a line
// changes how many series exist and which index each one has. The sample, if shown, is kept and
// used again.
void CGTolerancePreview::Rebuild()
{
    if (!Ready())
        return;
    // Runs from the last index down, because removing a series shifts the ones after it.
    for (long i = GetSeriesCount() - 1; i >= 0; --i)
        RemoveSeries(i);
    BuildSeries();
}

// Fills one series from a trace, segment by segment. A null or empty trace leaves the series
// cleared, with no points and none of the styling below.
void CGTolerancePreview::LoadSeries(long index, CProbeResult* trace, COLORREF colour, int inLegend)
{
    CTSeries series = GetSeries(index);
    series.Clear();
    const CMeasurements* m = trace ? trace->GetMeasurements() : nullptr;
    if (!m || m->GetCount() < 1)
        return;
    series.SetColor(CGToleranceCurve::DarkenColour(colour));
    series.SetActive(trace->IsEnabled());
    series.SetShowInLegend(inLegend);
    series.GetLinePen().SetStyle(psSolid);
    series.SetPointerStyle(0);
    series.SetPointerSize(2);
    series.SetPointerVisible(m_pointsVisible);
    const long long origin = static_cast<long long>(m_origin);
    const int total = m->GetCount();
    const int segments = trace->GetSampleIntervalCount();
    long long previousEnd = 0;
    for (int s = 0; s < segments; ++s) {
        const CSampleInterval* segment = trace->GetSampleIntervalSegment(s);
        const CSampleInterval* next = s + 1 < segments ? trace->GetSampleIntervalSegment(s + 1) : nullptr;
        const int first = static_cast<int>(segment->GetFirstSampleIndex());
        // A segment runs up to the first sample of the next one, and the last runs to the end of
        // the data. With 10 samples and segments starting at 0 and 4, the ranges are 0 to 3 and 4
        // to 9. The clamp to total keeps a segment index beyond the measurements from being read.
        const int end = std::min(next ? static_cast<int>(next->GetFirstSampleIndex()) : total, total);
        const long long start = segment->GetStartTime().GetMilliseconds();
        const long long interval = segment->GetInterval().GetMilliseconds();
        for (int k = 0; k < end - first; ++k) {
            // The origin is taken off before conversion, so the converter gets time elapsed since
            // the origin. With start 60000, interval 1000 and origin 50000, the third sample (k =
            // 2) lies at 12000.
            double time = static_cast<double>(start + k * interval - origin);
            double value = m->GetValue(first + k);
            ConvertValue(&m_timeConverter, {.channel = 0, .value = &time});
            ConvertValue(&m_valueConverter, {.channel = 0, .value = &value});
            // A segment that does not start where the previous one ended opens with a null point,
            // so no line is drawn across the gap. Three samples 1000 apart from 0 end at 3000: a
            // next segment at 3000 joins on, one at 5000 leaves a break.
            if (k == 0 && s > 0 && start != previousEnd)
                series.AddNullXY(time, value);
            else
                series.AddXY(time, value);
        }
        // Kept in unconverted milliseconds without the origin taken off, to be comparable with the
        // next segment's start.
        previousEnd = start + static_cast<long long>(end - first) * interval;
    }
}

// Expects a chart without series, since it only adds; Rebuild and the curve setters remove the old
// ones first.
void CGTolerancePreview::BuildSeries()
{
    if (!Ready())
        return;
    // With no curve given, the sample takes its place and is flagged as owned, which makes
    // GetToleranceCurve report null and lets DropSample delete it later.
    if (!m_curve) {
        m_curve = MakeSampleCurve().release();
        m_ownsCurve = 1;
    }
    // Both outlines are emptied first because the loop skips a hidden band, which would otherwise
    // keep the outline of an earlier build.
    m_fills[0].clear();
    m_fills[1].clear();
    struct Pair { int upper, lower, pair; COLORREF colour; int visible; };
    // Traces 0 and 4 enclose the outer band and 1 and 3 the inner one. The third number is the
    // index in m_fills that DoOnBeforeDrawSeries reads, so the two places must agree.
    const Pair pairs[] = {{0, 4, 0, m_outerColour, m_outerVisible}, {1, 3, 1, m_innerColour, m_innerVisible}};
    for (const Pair& p : pairs) {
        if (!p.visible)
            continue;
        const long upper = AddSeries(nullptr, "Band" + std::to_string(p.upper), scLine);
        const long lower = AddSeries(nullptr, "Band" + std::to_string(p.lower), scLine);
        // Only the upper line of a pair goes into the legend, giving one entry per band.
        LoadSeries(upper, m_curve->GetTrace(p.upper), p.colour, 1);
        LoadSeries(lower, m_curve->GetTrace(p.lower), p.colour, 0);
        // The outline gets the same origin and converters as the lines, so the filled area and its
        // edges use the same coordinates.
        m_fills[p.pair] = BuildToleranceBandOutline(m_curve->GetTrace(p.upper), m_curve->GetTrace(p.lower), m_origin,
                                                    &m_timeConverter, &m_valueConverter);
    }
    if (m_initialVisible)
        LoadSeries(AddSeries(nullptr, "Band2", scLine), m_curve->GetTrace(2), m_initialColour, 1);
    if (GetLegendStyle() != 1)
        SetLegendStyle(1);
    GetAxis(atLeft).SetVisible(m_showAxes);
    GetAxis(atBottom).SetVisible(m_showAxes);
    SetBackWallColor(m_backColour);
    Repaint();
}

// --- the curve ---------------------------------------------------------------------------

void CGTolerancePreview::SetToleranceCurve(CToleranceCurve* curve)
{
    // Must come before m_curve is overwritten, or the pointer to an owned sample would be lost.
    // The new curve must therefore not be the sample that GetShownCurve can return, as it is
    // deleted here.
    DropSample();
    for (long i = GetSeriesCount() - 1; i >= 0; --i)
        RemoveSeries(i);
    m_curve = curve;
    m_origin = ToleranceCurveOrigin(curve);
    if (m_curve)
        BuildSeries();
    Repaint();
}

void CGTolerancePreview::SetProcessFile(CProcessFile* process)
{
    SetToleranceCurve(FirstToleranceCurveOf(process));
}

void CGTolerancePreview::SetRun(CVekfile* run)
{
    DropSample();
    for (long i = GetSeriesCount() - 1; i >= 0; --i)
        RemoveSeries(i);
    // Reset for the case where the run yields no curve: BuildSeries then makes the sample, whose
    // times start at 0.
    m_origin = 0;
    m_curve = nullptr;
    if (run && run->GetProcessFile() && run->GetProcessFile()->GetRecipe()) {
        m_curve = FirstToleranceCurveOf(run->GetProcessFile());
        m_origin = static_cast<double>(run->GetFirstStartTime().GetMilliseconds());
    }
    BuildSeries();
}

// --- display --------------------------------------------------------------------------------

namespace {

// Tells whether the value really changed, so that setting the same value again costs no rebuild.
template <class T>
bool StorePreviewChange(T& held, const T& value)
{
    if (held == value)
        return false;
    held = value;
    return true;
}

} // namespace

void CGTolerancePreview::SetInitialProfileVisible(int visible)
{
    // A given curve of this kind never shows its initial profile, whatever the caller asks. The
    // forced 0 is what gets stored, so the request is not remembered for a later curve.
    if (m_curve && !m_ownsCurve && m_curve->GetCurveKind() == CToleranceCurve::kindReflowPointwise)
        visible = 0;
    if (StorePreviewChange(m_initialVisible, visible))
        Rebuild();
}

void CGTolerancePreview::SetInitialProfileColour(COLORREF colour)
{
    if (StorePreviewChange(m_initialColour, colour))
        Rebuild();
}

void CGTolerancePreview::SetInnerVisible(int visible)
{
    // The inner band needs a curve with at least two bands: with one, SetInnerVisible(1) stores 0
    // and the getter returns 0.
    if (m_curve && m_curve->GetBandCount() < 2)
        visible = 0;
    if (StorePreviewChange(m_innerVisible, visible))
        Rebuild();
}

void CGTolerancePreview::SetInnerColour(COLORREF colour)
{
    if (StorePreviewChange(m_innerColour, colour))
        Rebuild();
}

void CGTolerancePreview::SetInnerFilled(int filled)
{
    if (StorePreviewChange(m_innerFilled, filled))
        Rebuild();
}

void CGTolerancePreview::SetInnerFillColour(COLORREF colour)
{
    if (StorePreviewChange(m_innerFillColour, colour))
        Rebuild();
}

void CGTolerancePreview::SetOuterVisible(int visible)
{
    // One band is enough for the outer pair, so only a curve without bands forces it hidden.
    if (m_curve && m_curve->GetBandCount() < 1)
        visible = 0;
    if (StorePreviewChange(m_outerVisible, visible))
        Rebuild();
}

void CGTolerancePreview::SetOuterColour(COLORREF colour)
{
    if (StorePreviewChange(m_outerColour, colour))
        Rebuild();
}

void CGTolerancePreview::SetOuterFilled(int filled)
{
    if (StorePreviewChange(m_outerFilled, filled))
        Rebuild();
}

void CGTolerancePreview::SetOuterFillColour(COLORREF colour)
{
    if (StorePreviewChange(m_outerFillColour, colour))
        Rebuild();
}

void CGTolerancePreview::SetBandColours(COLORREF inner, COLORREF outer)
{
    SetInnerColour(inner);
    SetInnerFillColour(inner);
    SetOuterColour(outer);
    SetOuterFillColour(outer);
}

// Call it after the curve has been set, as the visibility setters check the current curve's kind
// and band count. Each setting that differs triggers its own rebuild, up to nine on a live chart;
// switching updates off around the call avoids that. The initial profile's colour is left as it
// is.
void CGTolerancePreview::ShowLooksOf(const CGraphOptions& graph, int curve)
{
    SetInitialProfileVisible(graph.GetToleranceInitialProfileVisible(curve));
    SetInnerVisible(graph.GetToleranceInnerBoundaryVisible(curve));
    SetOuterVisible(graph.GetToleranceOuterBoundaryVisible(curve));
    SetInnerFilled(graph.GetToleranceInnerBoundaryShaded(curve));
    SetOuterFilled(graph.GetToleranceOuterBoundaryShaded(curve));
    SetBandColours(static_cast<COLORREF>(graph.GetToleranceInnerColour(curve)),
                   static_cast<COLORREF>(graph.GetToleranceOuterColour(curve)));
}

void CGTolerancePreview::SetShowAxes(int show)
{
    if (StorePreviewChange(m_showAxes, show))
        Rebuild();
}

void CGTolerancePreview::SetPointsVisible(int visible)
{
    if (StorePreviewChange(m_pointsVisible, visible))
        Rebuild();
}

void CGTolerancePreview::SetXAxisMode(int distance, int lengthUnit)
{
    // Reduced to 0 or 1 so that it compares correctly with the stored flag; 5 and 1 both mean
    // distance.
    distance = distance ? 1 : 0;
    if (distance == m_timeLabels.lengthAxis && lengthUnit == m_timeLabels.lengthUnit)
        return;
    m_timeLabels.lengthAxis = distance;
    m_timeLabels.lengthUnit = lengthUnit;
    m_timeLabels.timeAxis = distance ? 0 : 1;
    // Reloads the points through m_timeConverter. SetTimeConverter only stores its converter, so
    // one for the new unit has to be set before this call.
    Rebuild();
}

void CGTolerancePreview::SetBackColour(COLORREF colour)
{
    m_backColour = colour;
    SetBackWallColor(colour);
    Repaint();
}

void CGTolerancePreview::SetTitle(const std::string& title)
{
    m_title = title;
    Repaint();
}

// While updates are off Ready() is false, so the display setters just store their values;
// switching back on applies them all in a single rebuild.
void CGTolerancePreview::SetUpdatesEnabled(int enabled)
{
    m_updatesEnabled = enabled;
    if (enabled && m_curve) {
        m_origin = ToleranceCurveOrigin(m_curve);
        Rebuild();
    }
}

// --- view --------------------------------------------------------------------------------------

int CGTolerancePreview::GetVisibleTimeRange(CMilliseconds& start, CMilliseconds& end) const
{
    if (!Ready())
        return 0;
    // On a length axis both ends come back as 0 with a result of 1, so GetXAxisMode is needed to
    // tell this from a real range. Otherwise the ends are axis positions, relative to the origin
    // as plotted, cut to whole milliseconds: 1999.7 gives 1999.
    if (m_timeLabels.lengthAxis) {
        start = end = CMilliseconds(static_cast<__int64>(0));
    } else {
        start = CMilliseconds(static_cast<__int64>(GetAxisScalesMin(atBottom)));
        end = CMilliseconds(static_cast<__int64>(GetAxisScalesMax(atBottom)));
    }
    return 1;
}

int CGTolerancePreview::GetVisibleDistanceRange(CMillimeters& start, CMillimeters& end) const
{
    if (!Ready())
        return 0;
    if (m_timeLabels.lengthAxis) {
        start = CMillimeters(GetAxisScalesMin(atBottom), kLengthMillimeters);
        end = CMillimeters(GetAxisScalesMax(atBottom), kLengthMillimeters);
    } else {
        start = end = CMillimeters(0, kLengthMillimeters);
    }
    return 1;
}

void CGTolerancePreview::ShowTimeRange(const CMilliseconds& start, const CMilliseconds& end)
{
    if (!Ready())
        return;
    if (m_timeLabels.lengthAxis)
        GetAxis(atBottom).SetMinMax(0, 0);
    else
        GetAxis(atBottom).SetMinMax(static_cast<double>(start.GetMilliseconds()), static_cast<double>(end.GetMilliseconds()));
    Repaint();
}

void CGTolerancePreview::ShowDistanceRange(const CMillimeters& start, const CMillimeters& end)
{
    if (!Ready())
        return;
    if (m_timeLabels.lengthAxis)
        GetAxis(atBottom).SetMinMax(start.GetMillimeters(), end.GetMillimeters());
    else
        GetAxis(atBottom).SetMinMax(0, 0);
    Repaint();
}

// --- painting --------------------------------------------------------------------------------

int CGTolerancePreview::DoOnBeforeDrawSeries()
{
    if (!Ready())
        return 0;
    const CRect chart = GetChartRect();
    CTCanvas canvas = GetCanvas();
    // Keeps the fills one pixel inside the chart area on each side.
    canvas.ClipRectangle(chart.left + 1, chart.top + 1, chart.right - 1, chart.bottom - 1);
    // Runs before the series are drawn, so the lines stay visible on top of the fills. The outer
    // band goes first because the inner one lies within it and would be covered.
    if (m_outerVisible)
        DrawToleranceBandOutline(this, m_fills[0], m_lineWidth, m_outerColour, m_outerFillColour, m_outerFilled);
    if (m_innerVisible)
        DrawToleranceBandOutline(this, m_fills[1], m_lineWidth, m_innerColour, m_innerFillColour, m_innerFilled);
    // Lifted before the title box, which would otherwise be clipped to the chart area as well.
    canvas.UnClipRectangle();
    DrawTitleBox(m_title, true);
    return 1;
}

int CGTolerancePreview::DoOnAfterDraw()
{
    // The title was already drawn before the series, whose lines may have crossed it, so it is
    // drawn once more on top.
    if (Ready())
        DrawTitleBox(m_title, true);
    return 1;
}

int CGTolerancePreview::DoOnDblClick()
{
    UndoZoom();
    return 1;
}
