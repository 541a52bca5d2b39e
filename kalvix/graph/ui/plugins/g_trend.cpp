/*
 * Turns the results of a trend analysis into chart series, one per item, and optionally draws a
 * fitted line through each. The setters, the attach event and the refresh event lead to the
 * virtual Rebuild, which adds series from the current members but removes none, so old series have
 * to be removed before it runs on a populated chart. CGTrend draws with its own per-item colour
 * and style arrays. CGZentrioTrend overrides Rebuild to take colours from the probe colour object,
 * then derives both axis ranges from the series just added, so drawing has to come before
 * measuring. Its limit bands are painted separately, before the axes are drawn.
 */
#include "kalvix/graph/ui/plugins/g_trend.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/spc/trend_analysis.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <cmath>
#include <limits>

// --- CGTrend -------------------------------------------------------------------------------

CGTrend::CGTrend(CTrendAnalysis* analysis, int parameterIndex, int itemIndex)
    : CGraphPlugin("CGTrend"), m_analysis(analysis), m_parameterIndex(parameterIndex), m_itemIndex(itemIndex)
{
    // A virtual call in a constructor stops at the class being built, so this runs
    // CGTrend::Rebuild even when a CGZentrioTrend is being created.
    if (IsValid()) {
        ResetItemStyles(m_analysis->GetItemCount());
        Rebuild();
    }
}

CGTrend::CGTrend() : CGraphPlugin("CGTrend") {}

// The analysis is not deleted here: the plug-in only points to it, so it has to stay alive until
// it is replaced or the plug-in is gone.
CGTrend::~CGTrend()
{
    ReplaceMemberPtr(m_spareCallback1, nullptr);
    ReplaceMemberPtr(m_spareCallback2, nullptr);
}

// Guards the drawing code, which uses the attached graph and the analysis without further checks.
// With all items on, the item index is not looked at, and an analysis with no items still passes:
// LastItem is then -1 and the item loops do not run.
BOOL CGTrend::IsValid() const
{
    if (!IsAttached() || !m_analysis || m_parameterIndex < 0 || m_parameterIndex >= m_analysis->GetParameterSetCount())
        return FALSE;
    return m_allItems || (m_itemIndex >= 0 && m_itemIndex < m_analysis->GetItemCount());
}

int CGTrend::LastItem() const
{
    return m_allItems ? m_analysis->GetItemCount() - 1 : m_itemIndex;
}

// There is no test for an unchanged pointer, so passing the same analysis again redraws its
// current results. Null clears the drawn series and leaves the plug-in invalid. The style arrays
// are sized by the item count, so a new analysis starts them afresh and colours set earlier are
// lost.
void CGTrend::SetTrendAnalysis(CTrendAnalysis* analysis)
{
    if (IsAttached())
        PiRemoveAllSeries();
    m_analysis = analysis;
    if (IsValid()) {
        ResetItemStyles(m_analysis->GetItemCount());
        Rebuild();
    }
}

// Shared body of the simple setters. An equal value returns early and costs no redraw. Otherwise
// the old series go before the member changes, because series names are built from members such as
// the prefixes. While detached, Rebuild returns at its IsValid test and the value simply waits for
// OnAttach.
template <class T>
void CGTrend::SetAndRebuild(T& held, const T& value)
{
    if (held == value)
        return;
    if (IsAttached())
        PiRemoveAllSeries();
    held = value;
    Rebuild();
}

void CGTrend::SetParameterIndex(int index) { SetAndRebuild(m_parameterIndex, index); }
void CGTrend::SetSeriesKind(int kind) { SetAndRebuild(m_seriesKind, kind); }
void CGTrend::SetItemIndex(int index) { SetAndRebuild(m_itemIndex, index); }
void CGTrend::SetShowTrendLines(BOOL show) { SetAndRebuild(m_showTrendLines, show); }
void CGTrend::SetMinimumTrendRange(double range) { SetAndRebuild(m_minimumRange, range); }
void CGTrend::SetAllItems(BOOL all) { SetAndRebuild(m_allItems, all); }
void CGTrend::SetSeriesPrefix(const std::string& prefix) { SetAndRebuild(m_seriesPrefix, prefix); }
void CGTrend::SetTrendLinePrefix(const std::string& prefix) { SetAndRebuild(m_trendPrefix, prefix); }
void CGTrend::SetSpecialSeriesName(const std::string& name) { SetAndRebuild(m_specialName, name); }
void CGTrend::SetItemNames(const std::vector<std::string>& names) { SetAndRebuild(m_itemNames, names); }

// Keeps both arrays at the same length, which lets code that has checked an index against one use
// it on the other. A negative count becomes 0, since converting it to size_t would ask for an
// enormous array. A style of -1 means none was chosen, and point series then take one from the
// item number.
void CGTrend::ResetItemStyles(int count)
{
    m_itemColours.assign(static_cast<size_t>(std::max(0, count)), clTeeColor);
    m_itemStyles.assign(static_cast<size_t>(std::max(0, count)), -1);
}

// An item of -1 stands for the current item index. An index outside the array or an unchanged
// colour ends the call without a refresh. A caller changing several items can pass FALSE for all
// but the last, as each refresh removes and rebuilds all the plug-in's series.
void CGTrend::SetItemColour(COLORREF colour, int item, BOOL refresh)
{
    if (!IsValid())
        return;
    if (m_itemColours.empty())
        ResetItemStyles(m_analysis->GetItemCount());
    const int i = item == -1 ? m_itemIndex : item;
    if (i < 0 || i >= static_cast<int>(m_itemColours.size()) || m_itemColours[static_cast<size_t>(i)] == colour)
        return;
    m_itemColours[static_cast<size_t>(i)] = colour;
    if (refresh)
        OnRefresh(TRUE, FALSE);
}

void CGTrend::SetItemPointerStyle(int style, int item, BOOL refresh)
{
    if (!IsValid())
        return;
    // The arrays are still empty when the plug-in was created before it could be valid, so they
    // are sized on first use.
    if (m_itemStyles.empty())
        ResetItemStyles(m_analysis->GetItemCount());
    const int i = item == -1 ? m_itemIndex : item;
    if (i < 0 || i >= static_cast<int>(m_itemStyles.size()) || m_itemStyles[static_cast<size_t>(i)] == style)
        return;
    m_itemStyles[static_cast<size_t>(i)] = style;
    if (refresh)
        OnRefresh(TRUE, FALSE);
}

// Falls back to clTeeColor for an index outside the array, so it can be called before the arrays
// are filled.
COLORREF CGTrend::GetItemColour(int item) const
{
    const int i = item == -1 ? m_itemIndex : item;
    return i >= 0 && i < static_cast<int>(m_itemColours.size()) ? m_itemColours[static_cast<size_t>(i)] : clTeeColor;
}

int CGTrend::GetItemPointerStyle(int item) const
{
    const int i = item == -1 ? m_itemIndex : item;
    return i >= 0 && i < static_cast<int>(m_itemStyles.size()) ? m_itemStyles[static_cast<size_t>(i)] : -1;
}

// Changes the caller's variable in place and ignores the converter's answer. The channel passed is
// the parameter index, not the item.
void CGTrend::Convert(const ValueConverter& converter, double& value) const
{
    if (converter)
        converter(SValueConversion{m_parameterIndex, &value});
}

// Rebuild adds a series under this name and looks it up again by it, and the range methods do the
// same, so all must get the same text for an item. Names from m_itemNames win over the prefix when
// not empty. Numbering starts at 1: prefix "P" and item 0 give "P1".
std::string CGTrend::ItemSeriesName(int item) const
{
    const CTrendAnalysisParameters* parameters = m_analysis->GetParameters(m_parameterIndex);
    const CAnalysis* analysis = parameters ? parameters->GetAnalysis() : nullptr;
    if (analysis && analysis->GetType() == 16)
        return m_specialName;
    if (item >= 0 && item < static_cast<int>(m_itemNames.size()) && !m_itemNames[static_cast<size_t>(item)].empty())
        return m_itemNames[static_cast<size_t>(item)];
    return m_seriesPrefix + std::to_string(item + 1);
}

// Unlike the item names, this puts a space before the number: prefix "T" and item 0 give "T 1".
std::string CGTrend::TrendLineName(int item) const
{
    return m_trendPrefix + " " + std::to_string(item + 1);
}

// Adds one point for each run with a valid value; a run without one leaves no point. Both
// coordinates are converted in local copies, so the analysis keeps its own values.
void CGTrend::ItemPoints(int item, long seriesIndex)
{
    const CTrendAnalysisResult* result = m_analysis->GetResult(m_parameterIndex, item);
    if (!result)
        return;
    CTSeries series = GetAttachedGraph()->GetSeries(seriesIndex);
    const bool days = m_analysis->IsOffsetInDays() != 0;
    for (int j = 0; j < m_analysis->GetRunCount(); ++j) {
        double y = result->GetValue(j);
        if (!IsValidValue(y))
            continue;
        const double offset = m_analysis->GetRunOffset(j);
        // Dates count in days, so offsets held in hours are divided by 24: a start of 100 and an
        // offset of 36 hours give 101.5.
        double x = m_analysis->GetStartDate() + (days ? offset : offset / 24.0);
        Convert(m_xConverter, x);
        Convert(m_yConverter, y);
        series.AddXY(x, y);
    }
}

// Draws the fit from the start date to the last run, or further when the minimum range is larger.
// The title is the bare prefix, while the series name also carries the item number.
void CGTrend::AddTrendLine(int item)
{
    const CTrendAnalysisResult* result = m_analysis->GetResult(m_parameterIndex, item);
    const long index = PiAddSeries(TrendLineName(item), scLine);
    if (index < 0 || !result)
        return;
    CTSeries series = GetAttachedGraph()->GetSeries(index);
    series.SetColor(GetItemColour(item));
    series.SetTitle(m_trendPrefix);
    const bool days = m_analysis->IsOffsetInDays() != 0;
    const int runs = m_analysis->GetRunCount();
    // The last run's offset is taken as the longest, which relies on runs being in order of
    // offset. m stays in the unit of the offsets, which the fit uses, while span is the same
    // length in days for the axis. With hours, a last offset of 48 and a minimum of 240, m is 240
    // and span is 10.
    const double m = std::max<double>(runs > 0 ? m_analysis->GetRunOffset(runs - 1) : 0, m_minimumRange);
    const double span = days ? m : m / 24.0;
    double a = 0, b = 0, c = 0;
    result->GetFit(a, b, c);
    auto add = [&](double x, double y) {
        double px = m_analysis->GetStartDate() + x;
        Convert(m_xConverter, px);
        Convert(m_yConverter, y);
        series.AddXY(px, y);
    };
    // A straight line needs only its two ends: c at the start and b * m + c at the end.
    if (result->IsLinear()) {
        add(0, c);
        add(span, b * m + c);
    } else if (span > 0) {
        const double step = span / 100;
        // Adding the step 100 times gathers rounding error, so the tolerance lets the end point in
        // when x lands a hair past span. The curve gets 101 points.
        for (double x = 0; x < span || std::fabs(x - span) < 1e-9; x += step) {
            // The fit's coefficients belong to the offsets' unit, so x in days goes back to hours
            // before it enters the polynomial.
            const double h = days ? x : x * 24;
            add(x, a * h * h + b * h + c);
        }
    } else {
        // With no length to draw over, the curve shrinks to a single point at its start value.
        add(0, c);
    }
    series.SetShowInLegend(m_showInLegend);
}

// Adds the item series and their trend lines. Kind 1 gives bars and all other kinds give points
// here; lines exist only in CGZentrioTrend.
void CGTrend::Rebuild()
{
    if (!IsValid())
        return;
    if (m_itemColours.empty() || m_itemStyles.empty())
        ResetItemStyles(m_analysis->GetItemCount());
    if (GetAttachedGraph()->GetLegendStyle() != 1)
        GetAttachedGraph()->SetLegendStyle(1);
    for (int item = FirstItem(); item <= LastItem(); ++item) {
        const long index = PiAddSeries(ItemSeriesName(item), m_seriesKind == 1 ? scBar : scPoint);
        CTSeries series;
        if (index < 0 || !PiGetSeries(ItemSeriesName(item), series))
            continue;
        series.SetColor(GetItemColour(item));
        if (m_seriesKind != 1) {
            const int style = GetItemPointerStyle(item);
            // Items without a chosen style run through pointer styles 0 to 7, so item 9 gets style
            // 1.
            series.SetPointerStyle(style == -1 ? item % 8 : style);
        }
        ItemPoints(item, index);
        if (m_showTrendLines)
            AddTrendLine(item);
    }
}

BOOL CGTrend::OnAttach(CGraph*)
{
    Rebuild();
    return TRUE;
}

void CGTrend::OnDetach(CGraph*)
{
    PiRemoveAllSeries();
}

// Both flags are ignored: a refresh removes the series and builds them again from the analysis,
// which also picks up results that changed since the last build.
void CGTrend::OnRefresh(BOOL, BOOL)
{
    PiRemoveAllSeries();
    Rebuild();
}

// --- CGZentrioTrend -----------------------------------------------------------------------

CGZentrioTrend::CGZentrioTrend(CTrendAnalysis* analysis, int parameterIndex, int itemIndex)
    : CGTrend(analysis, parameterIndex, itemIndex)
{
    m_showTrendLines = FALSE;
}

CGZentrioTrend::CGZentrioTrend()
{
    // This class starts without trend lines, unlike its base; SetShowTrendLines turns them on.
    m_showTrendLines = FALSE;
}

// Draws nothing until m_colours is set. Kind 2 gives a line with pointers, which the base class
// does not offer.
void CGZentrioTrend::AddItemSeries(int item)
{
    if (!m_colours)
        return;
    const long seriesClass = m_seriesKind == 1 ? scBar : m_seriesKind == 2 ? scLine : scPoint;
    const long index = PiAddSeries(ItemSeriesName(item), seriesClass);
    CTSeries series;
    if (index < 0 || !PiGetSeries(ItemSeriesName(item), series))
        return;
    const COLORREF colour = m_colours->GetProbeColour(item, -1);
    const int style = m_colours->m_displayProperties.GetSymbol(item);
    // Storing the colour lets AddTrendLine, which reads GetItemColour, draw the fitted line in the
    // item's colour. It also replaces a colour set through SetItemColour.
    if (item >= 0 && item < static_cast<int>(m_itemColours.size())) {
        m_itemColours[static_cast<size_t>(item)] = colour;
        m_itemStyles[static_cast<size_t>(item)] = style;
    }
    series.SetColor(colour);
    if (seriesClass == scPoint) {
        series.SetPointerStyle(style == -1 ? item % 8 : style);
    } else if (seriesClass == scLine) {
        series.SetPointerStyle(style);
        series.SetPointerSize(3);
        series.SetPointerVisible(TRUE);
        CTPen pen = series.GetLinePen();
        // Thin lines override both the width and the dash style of the display properties.
        pen.SetWidth(m_thinLines ? 1 : m_colours->m_displayProperties.GetLineThickness(item));
        pen.SetStyle(m_thinLines ? psSolid : m_colours->m_displayProperties.GetLineStyle(item));
    }
    ItemPoints(item, index);
}

// Does not call the base version, so the legend style is left alone. Items without a result,
// without values or switched off get no series, and so they do not stretch the axes either.
void CGZentrioTrend::Rebuild()
{
    if (!IsValid() || !m_analysis)
        return;
    if (m_itemColours.empty() || m_itemStyles.empty())
        ResetItemStyles(m_analysis->GetItemCount());
    for (int item = FirstItem(); item <= LastItem(); ++item) {
        const CTrendAnalysisResult* result = m_analysis->GetResult(m_parameterIndex, item);
        if (!result || !result->HasValues() || !result->IsShown())
            continue;
        AddItemSeries(item);
        if (m_showTrendLines)
            AddTrendLine(item);
    }
    // The ranges are read back from the series, so this has to follow the loop. Without an axes
    // plug-in the axes stay as they were.
    CGraph* graph = GetAttachedGraph();
    auto* axes = dynamic_cast<CGAxes*>(graph->FindPlugin("CGAxes"));
    if (!axes)
        return;
    double bottom = 0, top = 0;
    if (ComputeTimeRange(bottom, top)) {
        graph->GetAxis(atBottom).SetAutomatic(FALSE);
        axes->SetAxisRange(atBottom, bottom, top);
    } else {
        graph->GetAxis(atBottom).SetAutomatic(TRUE);
    }
    graph->GetAxis(atLeft).SetAutomatic(FALSE);
    ComputeValueRange(bottom, top);
    axes->SetAxisRange(atLeft, bottom, top);
}

// Takes the lowest and highest x over the item series and, when shown, the trend lines. Returns
// false and leaves both outputs alone if no series qualifies; Rebuild then puts the bottom axis
// back to automatic.
bool CGZentrioTrend::ComputeTimeRange(double& bottom, double& top)
{
    bool found = false;
    double low = 0, high = 0;
    for (int item = FirstItem(); item <= LastItem(); ++item) {
        for (const std::string& name : {ItemSeriesName(item), TrendLineName(item)}) {
            if (name == TrendLineName(item) && !m_showTrendLines)
                continue;
            CTSeries series;
            if (!PiGetSeries(name, series) || series.GetCount() == 0)
                continue;
            const double minimum = series.MinXValue(), maximum = series.MaxXValue();
            if (!found) {
                // A limit of 0 counts as no date, so it neither starts the range nor lowers it
                // afterwards; otherwise one such point would stretch the axis back to day 0.
                if (minimum != 0 && maximum != 0) {
                    low = minimum;
                    high = maximum;
                    found = true;
                }
                continue;
            }
            if (minimum != 0)
                low = std::min(low, minimum);
            high = std::max(high, maximum);
        }
    }
    if (!found)
        return false;
    const double span = high - low;
    // Short ranges are padded to two days in all: a span of 0.5 gets 0.75 on each side, and a
    // single moment gets one day each way. From two days up the margin is 2 percent, so 10 days
    // get 0.2 on each side.
    const double margin = std::fabs(span) < 1e-9 ? 1 : span < 2 ? (2 - span) / 2 : span * 0.02;
    m_timeBottom = static_cast<double>(DaysToMilliseconds(low - margin));
    m_timeTop = static_cast<double>(DaysToMilliseconds(high + margin));
    bottom = m_timeBottom;
    top = m_timeTop;
    return true;
}

// Covers the drawn series and, for a single item, the limits and target, so these stay in view
// when the data lies far from them. Limits and target pass through the y converter first, because
// the series already hold converted values.
void CGZentrioTrend::ComputeValueRange(double& bottom, double& top)
{
    double high = -1000000, low = 1000000;
    auto widen = [&](double v) {
        high = std::max(high, v);
        low = std::min(low, v);
    };
    if (!m_allItems) {
        if (const CTrendAnalysisParameters* parameters = m_analysis->GetParameters(m_itemIndex)) {
            int rows = 0, columns = 0;
            parameters->GetLimitDimensions(rows, columns);
            // With four columns the limits are taken from columns 2 and 3, otherwise from 0 and 1.
            const int first = columns == 4 ? 2 : 0;
            for (int column : {first, first + 1}) {
                double limit = parameters->GetLimit(column, 0);
                if (IsValidValue(limit)) {
                    Convert(m_yConverter, limit);
                    widen(limit);
                }
            }
            double target = parameters->GetTarget(0);
            if (IsValidValue(target)) {
                Convert(m_yConverter, target);
                widen(target);
            }
        }
    }
    for (int item = FirstItem(); item <= LastItem(); ++item) {
        for (const std::string& name : {ItemSeriesName(item), TrendLineName(item)}) {
            CTSeries series;
            if (!PiGetSeries(name, series) || series.GetCount() == 0)
                continue;
            widen(series.MaxYValue());
            widen(series.MinYValue());
        }
    }
    // Leaves 6 percent free at both ends: values from 10 to 20 give an axis from 9.4 to 20.6.
    const double margin = (high - low) * 0.06;
    m_valueBottom = low - margin;
    m_valueTop = high + margin;
    bottom = m_valueBottom;
    top = m_valueTop;
}

// Fills the plot area with the limit bands before the axes are drawn, so that they lie behind the
// data. The early exits all come before the clip is set, so the one UnClipRectangle at the end
// matches it.
int CGZentrioTrend::DoOnBeforeDrawAxes(CGraph* chart)
{
    if (!IsValid())
        return 0;
    if (!IsVisible() || !IsEnabled() || !m_limitBands)
        return 1;
    CDC* dc = chart->GetCanvasDC();
    const CTrendAnalysisParameters* parameters = m_analysis->GetParameters(m_itemIndex);
    if (!dc || !parameters)
        return 1;
    const CRect plot = chart->GetPlotRect();
    CTCanvas canvas = chart->GetCanvas();
    canvas.ClipRectangle(plot.left - 1, plot.top + 1, plot.right + 1, plot.bottom - 1);
    int rows = 0, columns = 0;
    parameters->GetLimitDimensions(rows, columns);
    const CTAxis leftAxis = chart->GetAxis(atLeft);
    // Limits are converted like the data before they become pixels. Pixel rows count downwards, so
    // the larger value has the smaller row; min and max keep the rectangle upright whichever limit
    // comes first.
    auto band = [&](double a, double b, COLORREF colour) {
        Convert(m_yConverter, a);
        Convert(m_yConverter, b);
        const int y1 = static_cast<int>(leftAxis.CalcYPosValue(a));
        const int y2 = static_cast<int>(leftAxis.CalcYPosValue(b));
        CRect r(plot.left, std::min(y1, y2), plot.right, std::max(y1, y2));
        dc->FillSolidRect(&r, colour);
    };
    // The fills are solid and each covers what lies below it, so the order matters: the whole plot
    // first, then the band of limits 3 and 2, then that of limits 1 and 0.
    dc->FillSolidRect(&plot, m_bandColours[2]);
    if (columns == 4) {
        band(parameters->GetLimit(3, 0), parameters->GetLimit(2, 0), m_bandColours[1]);
        band(parameters->GetLimit(1, 0), parameters->GetLimit(0, 0), m_bandColours[0]);
    } else {
        band(parameters->GetLimit(1, 0), parameters->GetLimit(0, 0), columns == 2 ? m_bandColours[0] : m_bandColours[1]);
    }
    canvas.UnClipRectangle();
    return 1;
}
