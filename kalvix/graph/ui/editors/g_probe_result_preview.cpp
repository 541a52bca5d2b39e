/*
 * Draws the probe traces of a run and its visible overlays, and can outline one saved zoom.
 * BuildSeries is the centre: changes to the run, axis mode, points or sampling remove the series
 * and call it again, and it does nothing until CanDraw holds. It adds one series per probe and
 * records the probe at the same position in m_seriesProbes, which highlighting relies on. With no
 * run it creates a sample run that the window owns, while a run passed in stays the caller's. The
 * range methods translate between time and distance according to the axis mode.
 */
#include "kalvix/graph/ui/editors/g_probe_result_preview.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/graph/ui/editors/oven_chart_drawing.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

CGProbeResultPreview::CGProbeResultPreview(QWidget* parent) : CGPreviewWindow(parent)
{
    m_timeLabels.timeAxis = 1;
    m_timeLabels.axisCode = atBottom;
    m_timeLabels.smallestStep = 1.0;
    m_timeLabels.fewestLabels = 3;
    m_timeLabels.mostLabels = 10;
    m_valueLabels.axisCode = atLeft;
    m_valueLabels.smallestStep = 0.1;
    m_valueLabels.fewestLabels = 2;
    m_valueLabels.mostLabels = 3;
}

// Both pointers are only borrowed, as m_ownsRun stays 0, so the caller must keep them alive while
// the window uses them. Nothing is drawn before Create.
CGProbeResultPreview::CGProbeResultPreview(CVekfile* run, CProbeColors* colours)
    : CGProbeResultPreview(static_cast<QWidget*>(nullptr))
{
    m_run = run;
    m_colours = colours;
}

CGProbeResultPreview::~CGProbeResultPreview()
{
    if (m_ownsRun)
        delete m_run;
}

BOOL CGProbeResultPreview::Create(QWidget* parent, const CRect& rect)
{
    CGraphPreview::Create(parent, rect);
    // Must be set before BuildSeries below, which returns at once while CanDraw is false.
    m_created = true;
    SetBackWallColor(m_backColour);
    SetTitleText(0, std::string());
    SetLegendVisible(m_showLegend);
    CTAxis left = GetAxis(atLeft), bottom = GetAxis(atBottom);
    // Automatic scaling is off because BuildSeries sets the limits itself from the run's extents.
    left.SetAutomatic(FALSE);
    left.SetValueFormat("###0.###");
    bottom.SetAutomatic(FALSE);
    bottom.SetValueFormat("#######0.###");
    for (CTAxis* axis : {&left, &bottom}) {
        axis->GetTicksPen().SetColor(RGB(0, 0, 0));
        axis->GetMinorTicksPen().SetColor(RGB(0, 0, 0));
        axis->GetInnerTicksPen().SetColor(RGB(0, 0, 0));
    }
    BuildSeries();
    return TRUE;
}

// Builds the profile from one-value segments, each starting where the one before ends: 15000 +
// 115000 gives 130000, the third start. The offset shifts each value, so 30 turns the first 25
// into 55 and the peak of 210 into 240. The caller receives a new object and has to pass it on or
// delete it.
CProbeResult* CGProbeResultPreview::MakeSampleProbe(int probeNumber, double offset)
{
    struct SPoint { long long start; long long interval; double value; };
    static const SPoint kProfile[] = {{0, 15000, 25},       {15000, 115000, 30}, {130000, 55000, 120},
                                      {185000, 115000, 140}, {300000, 15000, 210}, {315000, 60000, 210},
                                      {375000, 105000, 150}, {480000, 1, 72}};
    auto* probe = new CProbeResult(probeNumber);
    for (size_t i = 0; i < std::size(kProfile); ++i) {
        const double value = kProfile[i].value + offset;
        if (i == 0)
            probe->SetData(&value, 1, CMilliseconds(kProfile[i].interval), 0);
        else
            probe->AppendSegment(&value, CMilliseconds(kProfile[i].interval), CMilliseconds(kProfile[i].start), 1);
    }
    probe->SetEnabled(1);
    return probe;
}

void CGProbeResultPreview::RemoveAllSeries()
{
    // Runs from the last series down, because removing one moves those after it to lower indices.
    for (long i = GetSeriesCount() - 1; i >= 0; --i)
        RemoveSeries(i);
    m_seriesProbes.clear();
}

// A sample run made by this window is deleted and its flag cleared, so the destructor won't delete
// the caller's run. Null is accepted: BuildSeries then makes a sample again, provided the window
// can draw.
void CGProbeResultPreview::SetRun(CVekfile* run)
{
    if (m_ownsRun) {
        delete m_run;
        m_run = nullptr;
        m_ownsRun = 0;
    }
    RemoveAllSeries();
    m_run = run;
    BuildSeries();
}

// Null is ignored, so colours once given can't be taken away. Nothing is redrawn here; the new
// colours show at the next build.
void CGProbeResultPreview::SetProbeColours(CProbeColors* colours)
{
    if (colours)
        m_colours = colours;
}

// While updates are off, setters such as SetShowAxes still remove the series but BuildSeries adds
// none. Turning updates on rebuilds from the current settings. Without a run nothing is built
// here, not even the sample.
void CGProbeResultPreview::SetUpdatesEnabled(int enabled)
{
    m_updatesEnabled = enabled;
    if (enabled && m_run) {
        RemoveAllSeries();
        BuildSeries();
    }
}

namespace {

// Stores the value and tells whether it differed, so that setting the same value again costs no
// rebuild or repaint.
template <class T>
bool StoreProbePreviewChange(T& held, const T& value)
{
    if (held == value)
        return false;
    held = value;
    return true;
}

} // namespace

void CGProbeResultPreview::SetShowAxes(int show)
{
    if (StoreProbePreviewChange(m_showAxes, show)) {
        RemoveAllSeries();
        BuildSeries();
    }
}

void CGProbeResultPreview::SetPointsVisible(int visible)
{
    if (StoreProbePreviewChange(m_pointsVisible, visible)) {
        RemoveAllSeries();
        BuildSeries();
    }
}

void CGProbeResultPreview::SetSamplesPerProbe(int samples)
{
    if (StoreProbePreviewChange(m_samplesPerProbe, samples)) {
        RemoveAllSeries();
        BuildSeries();
    }
}

void CGProbeResultPreview::SetXAxisMode(int distance, int lengthUnit)
{
    // Made 0 or 1 before the comparison, so another nonzero value, such as 5 after 1, doesn't
    // count as a change.
    distance = distance ? 1 : 0;
    if (distance == m_timeLabels.lengthAxis && lengthUnit == m_timeLabels.lengthUnit)
        return;
    m_timeLabels.lengthAxis = distance;
    m_timeLabels.lengthUnit = lengthUnit;
    RemoveAllSeries();
    BuildSeries();
}

void CGProbeResultPreview::SetBackColour(COLORREF colour)
{
    if (colour == m_backColour)
        return;
    // Kept even when the window can't draw yet; Create and BuildSeries apply it later.
    m_backColour = colour;
    if (CanDraw()) {
        SetBackWallColor(colour);
        Repaint();
    }
}

void CGProbeResultPreview::SetShowLegend(int show)
{
    m_showLegend = show;
    SetLegendVisible(show);
    Repaint();
}

void CGProbeResultPreview::SetTitle(const std::string& title)
{
    if (StoreProbePreviewChange(m_title, title))
        Repaint();
}

// --- series -------------------------------------------------------------------------------

std::string CGProbeResultPreview::FormatProbeName(const CProbeResult* probe, const char* format,
                                                  const std::string& prefix) const
{
    // The prefix goes before a label as well as before a number: "A" with probe 3 and "#%ld" gives
    // "A #3" when no label is used.
    std::string name = prefix.empty() ? std::string() : prefix + " ";
    const CString label = probe->GetLabel();
    if (m_useProbeLabels && !label.IsEmpty()) {
        name += static_cast<const char*>(label);
    } else {
        char text[64];
        // The format must take exactly one long. A result over 63 characters is cut to fit the
        // buffer.
        std::snprintf(text, sizeof text, format, static_cast<long>(probe->GetProbeNumber()));
        name += text;
    }
    return name;
}

// Fills one series with evenly spaced points instead of every measurement. A probe without
// measurements leaves it empty and unstyled; one without a time range or sample intervals leaves
// it styled and titled but without points.
void CGProbeResultPreview::AddProbeSeries(CTSeries series, CProbeResult* probe, COLORREF colour, double timeOffset)
{
    series.Clear();
    const CMeasurements* m = probe ? probe->GetMeasurements() : nullptr;
    if (!m || m->GetCount() < 1)
        return;
    series.SetColor(colour);
    series.SetActive(probe->IsEnabled());
    series.SetShowInLegend(TRUE);
    series.GetLinePen().SetStyle(psSolid);
    series.GetLinePen().SetWidth(m_lineWidth);
    series.SetPointerStyle(0);
    series.SetPointerSize(2);
    series.SetPointerVisible(m_pointsVisible);
    series.SetTitle(FormatProbeName(probe, "#%ld", std::string()));
    CMilliseconds start, end;
    if (!probe->GetTimeRange(start, end, 0, 1) || probe->GetSampleIntervalCount() == 0)
        return;
    const long long first = start.GetMilliseconds(), last = end.GetMilliseconds();
    // A range of 480000 ms at 50 samples gives a step of 9600 ms and 50 points. Division rounds
    // down, so there can be more: 99 ms gives a step of 1 and 99 points. The inner limit prevents
    // division by zero, the outer one a step of 0 that would never end the loop.
    const long long step = std::max<long long>(1, (last - first) / std::max(1, m_samplesPerProbe));
    for (long long t = first; t < last; t += step) {
        double value = 0;
        int isSample = 0, index = 0;
        // Only the drawn position is shifted by the offset; the lookup below uses the probe's own
        // time.
        const double x = static_cast<double>(t) - timeOffset;
        if (probe->LookupValueNearTime(CMilliseconds(t), value, isSample, index, 0, 1, 0) && IsValidFiniteValue(value)) {
            // Conversion comes after the validity check, so the converter isn't called for missing
            // or invalid values.
            ConvertValue(&m_valueConverter, {.channel = probe->GetProbeNumber(), .value = &value});
            series.AddXY(x, value);
        } else {
            // A null point keeps its place in time but has no value, so a gap isn't drawn as a
            // reading of 0.
            series.AddNullXY(x, 0);
        }
    }
}

// Adds series without removing those already on the chart, so callers empty it first with
// RemoveAllSeries. Otherwise positions in m_seriesProbes would no longer match the series indices.
void CGProbeResultPreview::BuildSeries()
{
    if (!CanDraw())
        return;
    if (!m_run) {
        // The sample run stays in m_run, so later builds reuse it until SetRun replaces it. Its
        // five probes share one profile, set apart by their offsets.
        m_run = new CVekfile;
        m_ownsRun = 1;
        auto* recipe = new CRecipe;
        recipe->GetLineSpeed().SetFirstSpeed(100);
        auto* process = new CProcessFile;
        process->SetRecipe(recipe, 1);
        m_run->SetProcessFile(process);
        const double offsets[] = {30, 15, 0, -20, -40};
        for (int n = 0; n < 5; ++n)
            m_run->AddProbeResult(MakeSampleProbe(n, offsets[n]));
    }
    m_seriesProbes.clear();
    const int runs = m_run->GetRunCount(false);
    // Index 0 is the run itself and k is overlay k - 1. The loop runs at least once, so the run
    // itself is considered even when the count is 0.
    for (int k = 0; k < std::max(1, runs); ++k) {
        CVekfile* shown = k == 0 ? m_run : m_run->GetOverlay(k - 1);
        if (!shown || (k == 0 && !m_run->IsBaseRunShown()) || (k > 0 && !m_run->IsOverlayVisible(k - 1)))
            continue;
        // The sample run numbers its probes from 0, which counts as unnumbered.
        for (int i = 0; i < shown->GetProbeCount(m_ownsRun != 0); ++i) {
            CMilliseconds offset;
            shown->GetProbeTimeOffset(i, offset, true);
            CProbeResult* probe = shown->GetProbeResult(i);
            const long index = AddSeries(nullptr, "Probe" + std::to_string(k) + "." + std::to_string(i), scLine);
            // Stored even when null: the series has been added already, and skipping the entry
            // would shift the probes after it.
            m_seriesProbes.push_back(probe);
            if (probe)
                AddProbeSeries(GetSeries(index), probe, m_colours->GetProbeColour(probe->GetProbeNumber() - 1, k - 1),
                               static_cast<double>(offset.GetMilliseconds()));
        }
    }
    if (GetLegendStyle() != 1)
        SetLegendStyle(1);
    for (long a : {atLeft, atTop, atRight, atBottom})
        GetAxis(a).SetVisible(m_showAxes);
    SetBackWallColor(m_backColour);
    // Leaves a margin of 3% of the span on each side: 0 to 480000 ms is shown as -14400 to 494400.
    // If no extents can be calculated, the axes keep their limits.
    CZoom extents;
    if (m_run->CalculateExtents(extents)) {
        const double start = static_cast<double>(extents.GetStartTime().GetMilliseconds());
        const double end = static_cast<double>(extents.GetEndTime().GetMilliseconds());
        const double mx = (end - start) * 0.03, my = extents.GetValueSpan() * 0.03;
        GetAxis(atBottom).SetMinMax(start - mx, end + mx);
        GetAxis(atLeft).SetMinMax(extents.GetLowValue() - my, extents.GetHighValue() + my);
    }
    Repaint();
}

// --- highlighting ---------------------------------------------------------------------------------

bool CGProbeResultPreview::MatchesHighlight(const CProbeResult* probe, int probeNumber, const char* text) const
{
    if (!probe)
        return false;
    // A negative number switches this test off, leaving the match to the text alone.
    if (probeNumber >= 0 && probe->GetProbeNumber() == probeNumber)
        return true;
    if (!text || !*text)
        return false;
    // Part of a label is enough, so "Zone 1" also matches a probe labelled "Zone 12".
    const CString label = probe->GetLabel();
    if (m_useProbeLabels && !label.IsEmpty())
        return std::string(static_cast<const char*>(label)).find(text) != std::string::npos;
    // A name made from the number: the whole number, with or without "Probe".
    const std::string number = std::to_string(probe->GetProbeNumber());
    return text == number || text == "Probe" + number;
}

// Each pass also sets probes that don't match back to the normal width, so a call with -1 and null
// clears the highlight. The loop stops at the shorter of the two counts, because the zoom
// rectangle is a series with no entry in m_seriesProbes.
void CGProbeResultPreview::HighlightProbe(int probeNumber, const char* text)
{
    if (!CanDraw() || !m_run || GetSeriesCount() == 0)
        return;
    for (long i = 0; i < GetSeriesCount() && static_cast<size_t>(i) < m_seriesProbes.size(); ++i) {
        const bool wide = MatchesHighlight(m_seriesProbes[static_cast<size_t>(i)], probeNumber, text);
        GetSeries(i).GetLinePen().SetWidth(wide ? 2 * m_lineWidth : m_lineWidth);
    }
    Repaint();
}

// Without byLabel the index is taken as a probe number; with it, as a position in the run, whose
// probe is then matched by its label. The two can select different probes.
void CGProbeResultPreview::HighlightProbeAt(int index, int byLabel)
{
    if (!CanDraw() || !m_run)
        return;
    if (!byLabel) {
        HighlightProbe(index, nullptr);
        return;
    }
    HighlightProbeResult(m_run->GetProbeResult(index));
}

// Null leaves the present highlight as it is. A probe with an empty label matches nothing, so the
// highlight is cleared.
void CGProbeResultPreview::HighlightProbeResult(const CProbeResult* probe)
{
    if (probe)
        HighlightProbe(-1, static_cast<const char*>(probe->GetLabel()));
}

// --- conversions ------------------------------------------------------------------------------------

double CGProbeResultPreview::GetLineSpeed() const
{
    return m_run ? GetRunLineSpeed(m_run, m_run->GetProcessFile()) : 0.0;
}

CMilliseconds CGProbeResultPreview::DistanceToTime(const CMillimeters& distance) const
{
    // For the sample run a speed of 0 is passed on, not the one set in its recipe. TimeToDistance
    // does the same, and the two must stay alike to be each other's reverse.
    return OvenDistanceToTime(m_ownsRun ? 0.0 : GetLineSpeed(), distance);
}

CMillimeters CGProbeResultPreview::TimeToDistance(const CMilliseconds& time) const
{
    return OvenTimeToDistance(m_ownsRun ? 0.0 : GetLineSpeed(), time);
}

// The axis limits are millimetres in distance mode and milliseconds otherwise, so only the first
// case needs the line speed. Casting drops fractions: 1500.9 becomes 1500. When the answer is 0,
// start and end are left untouched.
int CGProbeResultPreview::GetVisibleTimeRange(CMilliseconds& start, CMilliseconds& end) const
{
    if (!CanDraw())
        return 0;
    const double left = GetAxisScalesMin(atBottom), right = GetAxisScalesMax(atBottom);
    if (m_timeLabels.lengthAxis) {
        start = DistanceToTime(CMillimeters(left, kLengthMillimeters));
        end = DistanceToTime(CMillimeters(right, kLengthMillimeters));
    } else {
        start = CMilliseconds(static_cast<__int64>(left));
        end = CMilliseconds(static_cast<__int64>(right));
    }
    return 1;
}

// The counterpart of GetVisibleTimeRange: here it is the time axis that needs converting, after
// its limits are cut to whole milliseconds.
int CGProbeResultPreview::GetVisibleDistanceRange(CMillimeters& start, CMillimeters& end) const
{
    if (!CanDraw())
        return 0;
    const double left = GetAxisScalesMin(atBottom), right = GetAxisScalesMax(atBottom);
    if (m_timeLabels.lengthAxis) {
        start = CMillimeters(left, kLengthMillimeters);
        end = CMillimeters(right, kLengthMillimeters);
    } else {
        start = TimeToDistance(CMilliseconds(static_cast<__int64>(left)));
        end = TimeToDistance(CMilliseconds(static_cast<__int64>(right)));
    }
    return 1;
}

void CGProbeResultPreview::ShowTimeRange(const CMilliseconds& start, const CMilliseconds& end)
{
    if (!CanDraw())
        return;
    // The limits have to be in the axis's current unit, so times are converted first in distance
    // mode.
    if (m_timeLabels.lengthAxis)
        GetAxis(atBottom).SetMinMax(TimeToDistance(start).GetMillimeters(), TimeToDistance(end).GetMillimeters());
    else
        GetAxis(atBottom).SetMinMax(static_cast<double>(start.GetMilliseconds()), static_cast<double>(end.GetMilliseconds()));
    Repaint();
}

// Takes distances in either mode; on a time axis they become milliseconds by way of the line
// speed, so the result depends on the run.
void CGProbeResultPreview::ShowDistanceRange(const CMillimeters& start, const CMillimeters& end)
{
    if (!CanDraw())
        return;
    if (m_timeLabels.lengthAxis)
        GetAxis(atBottom).SetMinMax(start.GetMillimeters(), end.GetMillimeters());
    else
        GetAxis(atBottom).SetMinMax(static_cast<double>(DistanceToTime(start).GetMilliseconds()),
                                    static_cast<double>(DistanceToTime(end).GetMilliseconds()));
    Repaint();
}

// --- the chart's events ------------------------------------------------------------------------------

int CGProbeResultPreview::DoOnAfterDraw()
{
    // Drawn after the chart so that the box lies over the traces. An empty title draws nothing.
    DrawTitleBox(m_title, true);
    return 1;
}

int CGProbeResultPreview::DoOnDblClick()
{
    UndoZoom();
    return 1;
}

int CGProbeResultPreview::DoOnGetAxisLabel(long axis, long seriesIndex, long valueIndex, std::string* text)
{
    // Handled before the base method, which returns without clearing the text when the chart has
    // no series.
    if (axis == atTop || axis == atRight) {
        if (text)
            text->clear();
        return 0;
    }
    return CGPreviewWindow::DoOnGetAxisLabel(axis, seriesIndex, valueIndex, text);
}

// --- the zoom preview ----------------------------------------------------------------------------------

CGVekZoomPreview::CGVekZoomPreview(CVekfile* run, CProbeColors* colours) : CGProbeResultPreview(run, colours) {}

void CGVekZoomPreview::SelectZoom(int index)
{
    if (index == m_selectedZoom)
        return;
    // Stored before the check, so a zoom chosen while the window can't draw is outlined by the
    // next build. An index outside the saved zooms, such as -1, just removes the outline.
    m_selectedZoom = index;
    if (!CanDraw())
        return;
    // The rectangle is added after the probe series, so removing it leaves their indices in step
    // with m_seriesProbes.
    if (m_rectangleSeries >= 0 && m_rectangleSeries < GetSeriesCount())
        RemoveSeries(m_rectangleSeries);
    m_rectangleSeries = -1;
    BuildZoomRectangle();
}

void CGVekZoomPreview::BuildSeries()
{
    // The old index is dropped because callers have emptied the chart; kept, it could point at a
    // probe series, which would then be turned into the rectangle. The base build runs first so
    // that the probes take the first indices.
    m_rectangleSeries = -1;
    CGProbeResultPreview::BuildSeries();
    BuildZoomRectangle();
}

void CGVekZoomPreview::BuildZoomRectangle()
{
    if (!CanDraw() || !m_run || m_selectedZoom < 0 || m_selectedZoom >= m_run->GetSavedZoomCount())
        return;
    const CZoom* zoom = m_run->GetSavedZoom(m_selectedZoom);
    if (!zoom)
        return;
    // Reuses the rectangle's series if there is one, so repeated calls don't pile up outlines.
    if (m_rectangleSeries < 0)
        m_rectangleSeries = AddSeries(nullptr, "ZoomRectangle", scShape);
    CTSeries shape = GetSeries(m_rectangleSeries);
    shape.SetShapeStyle(0);
    shape.SetShapeTransparent(TRUE);
    shape.SetShowInLegend(FALSE);
    shape.GetLinePen().SetColor(RGB(0, 0, 0));
    // The time bounds are in milliseconds, like the points of the traces.
    shape.SetShapeBounds(static_cast<double>(zoom->GetStartTime().GetMilliseconds()), zoom->GetLowValue(),
                         static_cast<double>(zoom->GetEndTime().GetMilliseconds()), zoom->GetHighValue());
    Repaint();
}
