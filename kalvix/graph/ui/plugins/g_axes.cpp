/*
 * Keeps the settings of a chart's axes and pushes them to the chart it is attached to. The setters
 * that change m_axes store the value and then call ApplyAxis, which does nothing without a graph,
 * so settings can be made early and OnAttach delivers them through ApplyAll. A parallel array,
 * m_records, feeds the labeller that chooses label positions and widens zooms. Chart events for
 * zoom, scroll and label text are passed on to optional callbacks together with the current run
 * and process file. Other plugins on the same chart reach the axes through the free functions at
 * the end.
 */
#include "kalvix/graph/ui/plugins/g_axes.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace {

// Indexed by axis number, so the order must match the at... constants.
const char* const kGAxesTitles[CGAxes::kAxisCount] = {"LeftAxis", "TopAxis", "RightAxis", "BottomAxis", "DepthAxis", "CustomAxis"};

// The chart's own label texts use a decimal point until told otherwise.
constexpr char kGAxesChartSeparator = '.';

// The copy is needed because target is const. The colour clTeeColor means that the chart's own
// colour is left as it is, while style, width and visibility are written in any case.
void GAxesApplyPen(const CTPen& target, const SGAxisPen& pen)
{
    CTPen p = target;
    if (pen.colour != clTeeColor)
        p.SetColor(pen.colour);
    p.SetStyle(pen.style);
    p.SetWidth(pen.width);
    p.SetVisible(pen.visible);
}

} // namespace

long CGAxes::VerticalLabelWidth(CGraph* graph, int a)
{
    // The room the labels get is the width of the format text, widened to
    // the widest label the axis shows at either end of its range (a label
    // callback may write more than the format does), in the labels' font.
    CTAxis axis = graph->GetAxis(a);
    const ChartFontState* labels = axis.GetLabelsFont().GetState();
    // Without a font state nothing can be measured; ApplyAxis then falls back on the room set by
    // SetAxisLabelRoom.
    if (!labels)
        return 0;
    QFont font(QString::fromStdString(labels->name));
    // Qt accepts only pixel sizes above 0.
    font.setPixelSize(std::max(1, labels->height));
    const QFontMetrics metrics(font);
    const SGAxisSettings& s = m_axes[a];
    int width = metrics.horizontalAdvance(QString::fromStdString(s.labelFormat));
    for (double value : {s.minimum, s.maximum}) {
        std::string text = axis.FormatValue(value);
        // The -1 indexes tell DoOnGetAxisLabel to read the value from the text instead of from a
        // series point. If no callback answers, the text stays as the axis formatted it.
        DoOnGetAxisLabel(graph, a, -1, -1, &text);
        width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(text)));
    }
    return width;
}

CGAxes::CGAxes() : CGraphPlugin("CGAxes"), m_labeller(std::make_unique<CAxisLabeller>())
{
    // Settings and labeller record start out consistent: left and right are vertical, top and
    // bottom are time axes, and both share the same label format. Left, right and custom axes may
    // step by 0.1, the others by no less than 1.
    for (int a = 0; a < kAxisCount; ++a) {
        SGAxisSettings& s = m_axes[a];
        s.visible = a == atLeft || a == atBottom;
        s.vertical = a == atLeft || a == atRight;
        s.title = kGAxesTitles[a];
        s.labelFormat = a == atLeft ? "###0.#" : "###0.##";
        SAxisLabellerRecord& r = m_records[a];
        r.timeAxis = a == atTop || a == atBottom;
        r.lengthAxis = 0;
        r.horizontal = !(a == atLeft || a == atRight);
        r.format = s.labelFormat;
        r.axisCode = a;
        r.smallestStep = (a == atLeft || a == atRight || a == atCustom) ? 0.1 : 1.0;
        r.fewestLabels = 3;
        r.mostLabels = 10;
    }
    ApplyAll();
}

CGAxes::~CGAxes() = default;

BOOL CGAxes::OnAttach(CGraph* graph)
{
    if (graph->CountPlugins("CGAxes") >= 2)
        return FALSE;
    // Delivers whatever was set before there was a graph.
    ApplyAll();
    return TRUE;
}

void CGAxes::OnDetach(CGraph*) {}
void CGAxes::OnEnableChanged() { ApplyAll(); }
void CGAxes::OnVisibleChanged() { ApplyAll(); }
void CGAxes::OnEditableChanged() { ApplyAll(); }
void CGAxes::OnRefresh(BOOL, BOOL) { ApplyAll(); }

// Only the pointer is kept, so the formatter must outlive this plugin or be replaced by null
// first. Null brings back the decimal point.
void CGAxes::SetUnitsFormatter(const CUnitsFormatter* formatter)
{
    m_formatter = formatter;
    ApplyDecimalSeparator();
}

void CGAxes::ApplyDecimalSeparator()
{
    if (CGraph* graph = GetAttachedGraph())
        graph->SetDecimalSeparator(m_formatter != nullptr ? m_formatter->GetDecimalSeparator()
                                                          : kGAxesChartSeparator);
}

void CGAxes::ApplyAll()
{
    if (!IsAttached())
        return;
    ApplyDecimalSeparator();
    // Ends at atDepth, so an axis numbered above it is not pushed from here.
    for (int a = 0; a <= atDepth; ++a)
        ApplyAxis(a);
}

// Pushes all settings of one axis and repaints. Returns FALSE only without a graph or for an
// invalid axis; a disabled plugin hides the axis and still returns TRUE.
BOOL CGAxes::ApplyAxis(int a)
{
    CGraph* graph = GetAttachedGraph();
    if (!graph || !ValidAxis(a))
        return FALSE;
    CTAxis axis = graph->GetAxis(a);
    // Hidden while it is being changed and shown again near the end, so the early return for a
    // disabled plugin leaves it hidden.
    axis.SetVisible(FALSE);
    if (!IsEnabled())
        return TRUE;
    SGAxisSettings& s = m_axes[a];
    axis.SetTitle(s.title);
    // The clamped range is written back to the settings: with limits 0 to 300, a requested range
    // of -20 to 350 becomes 0 to 300, and GetAxisRange reports that from then on.
    if (s.minimum < s.lowerLimit)
        s.minimum = s.lowerLimit;
    if (s.maximum > s.upperLimit)
        s.maximum = s.upperLimit;
    axis.SetMinMax(s.minimum, s.maximum);
    axis.SetIncrement(s.increment);
    axis.SetLabelsVisible(s.labelsVisible);
    axis.SetValueFormat(s.labelFormat);
    // Comes after the clamping and the format, because the measurement uses both. The wider value
    // wins: labels measuring 38 pixels with a room of 50 get 50.
    if (s.vertical) {
        m_measuredLabelWidth[a] = VerticalLabelWidth(graph, a);
        axis.SetLabelsSize(std::max(m_measuredLabelWidth[a], m_labelRoom[a]));
    }
    GAxesApplyPen(axis.GetGridPen(), s.gridPen);
    // Grid and ticks need both their own switch and a visible pen.
    axis.SetGridVisible(s.gridVisible && s.gridPen.visible);
    axis.SetTicksVisible(s.ticksVisible && s.ticksPen.visible);
    axis.SetTickLength(s.tickLength);
    GAxesApplyPen(axis.GetTicksPen(), s.ticksPen);
    axis.SetMinorTicksVisible(s.minorTicksVisible && s.minorTicksPen.visible);
    // The two count fields have different uses: minorTickCount1 is the number of minor ticks,
    // minorTickCount2 is their length.
    axis.SetMinorTickCount(s.minorTickCount1);
    axis.SetMinorTickLength(s.minorTickCount2);
    GAxesApplyPen(axis.GetMinorTicksPen(), s.minorTicksPen);
    axis.SetInnerTicksVisible(s.innerTicksVisible && s.innerTicksPen.visible);
    axis.SetInnerTickLength(s.innerTickLength);
    GAxesApplyPen(axis.GetInnerTicksPen(), s.innerTicksPen);
    axis.SetVisible(s.visible && IsVisible());
    // The labeller gets the text of the maximum, as rewritten by the callback, for its format.
    // This replaces a format given through SetLabellerFormat each time the bottom axis is applied.
    if (a == atBottom && m_labelCallbacks[a]) {
        std::string text = axis.FormatValue(s.maximum);
        DoOnGetAxisLabel(graph, a, 0, 0, &text);
        m_records[a].format = text;
    }
    graph->Repaint();
    return TRUE;
}

// GetVisibleLimits delivers right before left, while Set takes left, top, right, bottom. Without a
// graph or limits the result is a default rectangle.
CTRect CGAxes::VisibleRect() const
{
    CTRect r;
    if (CGraph* graph = GetAttachedGraph()) {
        double right, left, top, bottom, d0, d1;
        if (graph->GetVisibleLimits(right, left, top, bottom, d0, d1))
            r.Set(left, top, right, bottom);
    }
    return r;
}

// Draws a black line at value 0 of the left axis if m_zeroLine is set.
int CGAxes::DoOnBeforeDrawSeries(CGraph* chart)
{
    if (!m_zeroLine)
        return 1;
    const CTRect visible = VisibleRect();
    // Zero has to lie strictly inside the visible range; on the edge no line is drawn.
    if (!(visible.GetBottom() < 0 && visible.GetTop() > 0))
        return 1;
    CTCanvas canvas = chart->GetCanvas();
    CTPen pen = canvas.GetPen();
    // The pen belongs to the canvas, so its state is saved here and put back after the line, or
    // later drawing would inherit the black default pen.
    const ChartPenState saved = *pen.GetState();
    *pen.GetState() = ChartPenState();
    pen.SetColor(RGB(0, 0, 0));
    CTRect box;
    long front = 0, back = 0;
    chart->GetChartBox(box, front, back);
    const long y = chart->GetAxis(atLeft).CalcPosValue(0);
    // Runs from front to back along the left side and then across the back wall, so the line
    // follows the box of a 3D chart.
    canvas.MoveTo3D(static_cast<long>(box.GetLeft()), y, front);
    canvas.LineTo3D(static_cast<long>(box.GetLeft()), y, back);
    canvas.LineTo3D(static_cast<long>(box.GetRight()), y, back);
    *pen.GetState() = saved;
    return 1;
}

int CGAxes::DoOnDblClick(CGraph* chart)
{
    chart->UndoZoom();
    return 1;
}

// Lets the labeller widen the new zoom for each visible axis, then tells the zoom callback. The
// return value always has bit 1 set, with the callback's bits added.
int CGAxes::DoOnZoom(CGraph* chart)
{
    CTRect rect = VisibleRect();
    int result = 0;
    bool widened = false;
    if (m_zoomSnapping) {
        // All axes work on the same rect, so a later axis sees what an earlier one has widened.
        for (int a = atLeft; a <= atBottom; ++a)
            if (chart->GetAxis(a).GetVisible() && m_labeller->WidenZoomOfGraph(chart, m_records[a], rect))
                widened = true;
    }
    if (widened) {
        // Goes straight to the chart and leaves m_axes alone. The stored range therefore survives
        // the zoom, and the next ApplyAxis for that axis puts it back.
        chart->GetAxis(atBottom).SetMinMax(rect.GetLeft(), rect.GetRight());
        chart->GetAxis(atLeft).SetMinMax(rect.GetBottom(), rect.GetTop());
    } else if (m_zoomed) {
        m_zoomRect = rect;
    }
    m_zoomed = TRUE;
    result = 1;
    // The event points at a local rectangle, so a handler has to copy it if it needs it after
    // returning.
    if (m_zoomCallback)
        result |= m_zoomCallback(SAxesZoomEvent{this, m_run, m_processFile, 1, &rect, 0});
    return result;
}

int CGAxes::DoOnUndoZoom(CGraph*)
{
    m_zoomed = FALSE;
    // Read after the chart has changed its limits, if the chart raises this event once the zoom is
    // undone.
    m_zoomRect = VisibleRect();
    int result = 1;
    if (m_zoomCallback)
        result |= m_zoomCallback(SAxesZoomEvent{this, m_run, m_processFile, 0, &m_zoomRect, 0});
    return result;
}

// The final 1 in the event marks a rubber band still being reported as such; a finished zoom
// carries 0 there. Without a callback the result is 0.
int CGAxes::DoOnZoomRubberBand(CGraph*, double left, double top, double right, double bottom)
{
    if (!m_rubberBandCallback)
        return 0;
    CTRect rect(left, top, right, bottom);
    return m_rubberBandCallback(SAxesZoomEvent{this, m_run, m_processFile, 1, &rect, 1});
}

int CGAxes::DoOnScroll(CGraph*)
{
    m_zoomRect = VisibleRect();
    int result = 1;
    if (m_scrollCallback)
        result |= m_scrollCallback(SAxesScrollEvent{this, m_run, m_processFile, &m_zoomRect});
    return result;
}

// Finds the numeric value behind a label and offers it to the axis callback, which may rewrite the
// text. Returns 0 when nothing was asked, otherwise the callback's own result.
int CGAxes::DoOnGetAxisLabel(CGraph* chart, long axis, long seriesIndex, long valueIndex, std::string* labelText)
{
    if (!chart || chart->GetSeriesCount() == 0 || !ValidAxis(static_cast<int>(axis)) || !labelText)
        return 0;
    const AxisLabelHandler& callback = m_labelCallbacks[axis];
    if (!callback)
        return 0;
    double value = 0;
    // With a point index the value comes from the series, Y for a vertical axis and X otherwise.
    // With -1 there is only the text, which has to be parsed back.
    if (valueIndex != -1) {
        CTSeries series = chart->GetSeries(seriesIndex);
        value = m_axes[axis].vertical ? series.GetYValue(valueIndex) : series.GetXValue(valueIndex);
    } else if (m_formatter) {
        // The formatter parses with its own decimal separator, which may differ from the chart's.
        const std::string text = WithUnitsSeparator(*labelText);
        int status = 0;
        value = m_formatter->StringToDouble(text, 0, &status);
    } else {
        // Text that does not start with a number gives 0.
        value = std::strtod(labelText->c_str(), nullptr);
    }
    // The callback works on a copy, so whatever it writes is dropped unless it returns a value
    // above 0.
    std::string filled = *labelText;
    const int result =
        callback(SAxisLabelRequest{this, m_run, m_processFile, axis, seriesIndex, valueIndex, value, &filled, 1});
    if (result > 0)
        *labelText = filled;
    return result;
}

int CGAxes::DoOnGetNextAxisLabel(CGraph* chart, long axis, long labelIndex, double* labelValue, BOOL* moreLabels)
{
    if (!chart || chart->GetSeriesCount() == 0 || !ValidAxis(static_cast<int>(axis)) || !labelValue || !moreLabels)
        return 0;
    // The labeller fills labelValue and moreLabels directly. A result of 2 reports that it
    // supplied a label, 0 that it did not.
    return m_labeller->GetNextLabelOfGraph(chart, m_records[axis], labelIndex, *labelValue, *moreLabels) ? 2 : 0;
}

// --- settings -------------------------------------------------------------------

void CGAxes::SetAxisVisible(int axis, BOOL visible)
{
    if (!ValidAxis(axis)) return;
    m_axes[axis].visible = visible;
    ApplyAxis(axis);
}

BOOL CGAxes::IsAxisVisible(int axis) const { return ValidAxis(axis) && m_axes[axis].visible; }

void CGAxes::SetAxisTitle(int axis, const std::string& title)
{
    if (!ValidAxis(axis)) return;
    m_axes[axis].title = title;
    ApplyAxis(axis);
}

// Swaps the chart's decimal separator for the formatter's: "-1.5" becomes "-1,5" when the
// formatter uses a comma. While attached, ApplyDecimalSeparator normally makes both the same and
// the text passes through.
std::string CGAxes::WithUnitsSeparator(std::string text) const
{
    const CGraph* graph = GetAttachedGraph();
    const char chartSeparator = graph != nullptr ? graph->GetDecimalSeparator() : kGAxesChartSeparator;
    const char separator = m_formatter != nullptr ? m_formatter->GetDecimalSeparator() : chartSeparator;
    if (separator == chartSeparator || separator == 0)
        return text;
    // The sign is taken off during the replacement so that it cannot be mistaken for a separator,
    // and is put back afterwards.
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.erase(0, 1);
    std::replace(text.begin(), text.end(), chartSeparator, separator);
    if (negative)
        text.insert(0, 1, '-');
    return text;
}

std::string CGAxes::GetAxisTitle(int axis) const { return ValidAxis(axis) ? m_axes[axis].title : std::string(); }

// The range is stored even when the result is FALSE for want of a graph. It is clamped to the axis
// limits when applied, so widen the limits first if the new range needs it.
BOOL CGAxes::SetAxisRange(int axis, double minimum, double maximum)
{
    if (!ValidAxis(axis)) return FALSE;
    m_axes[axis].minimum = minimum;
    m_axes[axis].maximum = maximum;
    return ApplyAxis(axis);
}

BOOL CGAxes::GetAxisRange(int axis, double& minimum, double& maximum) const
{
    if (!ValidAxis(axis)) return FALSE;
    minimum = m_axes[axis].minimum;
    maximum = m_axes[axis].maximum;
    return TRUE;
}

// Narrower limits cut the stored range as soon as they are applied. Widening them later does not
// bring the earlier range back.
void CGAxes::SetAxisLimits(int axis, double lower, double upper)
{
    if (!ValidAxis(axis)) return;
    m_axes[axis].lowerLimit = lower;
    m_axes[axis].upperLimit = upper;
    ApplyAxis(axis);
}

BOOL CGAxes::GetAxisLimits(int axis, double& lower, double& upper) const
{
    if (!ValidAxis(axis)) return FALSE;
    lower = m_axes[axis].lowerLimit;
    upper = m_axes[axis].upperLimit;
    return TRUE;
}

void CGAxes::SetAxisIncrement(int axis, int kind, double increment)
{
    if (!ValidAxis(axis)) return;
    // The kind is only kept for GetAxisIncrement; ApplyAxis passes on just the increment.
    m_axes[axis].incrementKind = kind;
    m_axes[axis].increment = increment;
    ApplyAxis(axis);
}

BOOL CGAxes::GetAxisIncrement(int axis, int& kind, double& increment) const
{
    if (!ValidAxis(axis)) return FALSE;
    kind = m_axes[axis].incrementKind;
    increment = m_axes[axis].increment;
    return TRUE;
}

void CGAxes::SetAxisLabels(int axis, BOOL visible, const std::string& format, AxisLabelHandler handler)
{
    if (!ValidAxis(axis))
        return;
    m_axes[axis].labelsVisible = visible;
    m_axes[axis].labelFormat = format;
    // An empty handler removes the callback, and the labels return to the plain format.
    m_labelCallbacks[axis] = std::move(handler);
    ApplyAxis(axis);
}

BOOL CGAxes::GetAxisLabels(int axis, BOOL& visible, std::string& format) const
{
    if (!ValidAxis(axis)) return FALSE;
    visible = m_axes[axis].labelsVisible;
    format = m_axes[axis].labelFormat;
    return TRUE;
}

// Points into this object, so the pointer is valid only as long as the plugin, and a later
// SetAxisLabels changes what it refers to.
const AxisLabelHandler* CGAxes::GetAxisLabelCallback(int axis) const
{
    return ValidAxis(axis) && m_labelCallbacks[axis] ? &m_labelCallbacks[axis] : nullptr;
}

void CGAxes::SetAxisGrid(int axis, BOOL visible, const SGAxisPen& gridPen, const SGAxisPen& minorGridPen, int gridOption)
{
    if (!ValidAxis(axis)) return;
    m_axes[axis].gridVisible = visible;
    m_axes[axis].gridPen = gridPen;
    // The minor pen and the grid option are stored for GetAxisGrid; ApplyAxis sends only the main
    // grid pen.
    m_axes[axis].minorGridPen = minorGridPen;
    m_axes[axis].gridOption = gridOption;
    ApplyAxis(axis);
}

BOOL CGAxes::GetAxisGrid(int axis, BOOL& visible, SGAxisPen& gridPen, SGAxisPen& minorGridPen, int& gridOption) const
{
    if (!ValidAxis(axis))
        return FALSE;
    visible = m_axes[axis].gridVisible;
    gridPen = m_axes[axis].gridPen;
    minorGridPen = m_axes[axis].minorGridPen;
    gridOption = m_axes[axis].gridOption;
    return TRUE;
}

void CGAxes::SetAxisTicks(int axis, BOOL visible, const SGAxisPen& pen, int length)
{
    if (!ValidAxis(axis)) return;
    m_axes[axis].ticksVisible = visible;
    m_axes[axis].ticksPen = pen;
    m_axes[axis].tickLength = length;
    ApplyAxis(axis);
}

BOOL CGAxes::GetAxisTicks(int axis, BOOL& visible, SGAxisPen& pen, int& length) const
{
    if (!ValidAxis(axis))
        return FALSE;
    visible = m_axes[axis].ticksVisible;
    pen = m_axes[axis].ticksPen;
    length = m_axes[axis].tickLength;
    return TRUE;
}

// Mind the order of the last two arguments: 3, 4 gives four minor ticks of length 3.
void CGAxes::SetAxisMinorTicks(int axis, BOOL visible, const SGAxisPen& pen, int second, int first)
{
    if (!ValidAxis(axis)) return;
    m_axes[axis].minorTicksVisible = visible;
    m_axes[axis].minorTicksPen = pen;
    m_axes[axis].minorTickCount1 = first;
    m_axes[axis].minorTickCount2 = second;
    ApplyAxis(axis);
}

BOOL CGAxes::GetAxisMinorTicks(int axis, BOOL& visible, SGAxisPen& pen, int& second, int& first) const
{
    if (!ValidAxis(axis))
        return FALSE;
    visible = m_axes[axis].minorTicksVisible;
    pen = m_axes[axis].minorTicksPen;
    first = m_axes[axis].minorTickCount1;
    second = m_axes[axis].minorTickCount2;
    return TRUE;
}

void CGAxes::SetAxisInnerTicks(int axis, BOOL visible, const SGAxisPen& pen, int length)
{
    if (!ValidAxis(axis)) return;
    m_axes[axis].innerTicksVisible = visible;
    m_axes[axis].innerTicksPen = pen;
    m_axes[axis].innerTickLength = length;
    ApplyAxis(axis);
}

BOOL CGAxes::GetAxisInnerTicks(int axis, BOOL& visible, SGAxisPen& pen, int& length) const
{
    if (!ValidAxis(axis))
        return FALSE;
    visible = m_axes[axis].innerTicksVisible;
    pen = m_axes[axis].innerTicksPen;
    length = m_axes[axis].innerTickLength;
    return TRUE;
}

void CGAxes::SetAxisScaleOption(int axis, int option)
{
    if (!ValidAxis(axis)) return;
    m_axes[axis].scaleOption = option;
    ApplyAxis(axis);
}

// Keeps the settings and the labeller record in step. After this call an axis is either a length
// or a time axis, whereas left and right start out as neither.
void CGAxes::SetAxisIsLength(int axis, BOOL length)
{
    if (!ValidAxis(axis)) return;
    m_axes[axis].lengthAxis = length;
    m_records[axis].lengthAxis = length;
    m_records[axis].timeAxis = !length;
    ApplyAxis(axis);
}

BOOL CGAxes::IsAxisLength(int axis) const { return ValidAxis(axis) && m_axes[axis].lengthAxis; }

void CGAxes::SetAxisLengthUnit(int axis, int unit)
{
    if (!ValidAxis(axis)) return;
    m_axes[axis].lengthUnit = unit;
    m_records[axis].lengthUnit = unit;
    ApplyAxis(axis);
}

BOOL CGAxes::IsAxisVertical(int axis) const { return ValidAxis(axis) && m_axes[axis].vertical; }

// Sets a minimum width for the labels; negative values count as 0. An unchanged value returns
// early, which saves a full reapply and repaint.
void CGAxes::SetAxisLabelRoom(int axis, long pixels)
{
    if (!ValidAxis(axis) || m_labelRoom[axis] == std::max(0L, pixels))
        return;
    m_labelRoom[axis] = std::max(0L, pixels);
    ApplyAxis(axis);
}

// The width found when the axis was last applied, before the label room was taken into account.
long CGAxes::GetMeasuredLabelWidth(int axis) const { return ValidAxis(axis) ? m_measuredLabelWidth[axis] : 0; }

// Replaces the settings as a whole but leaves the labeller record alone, so length flag, unit and
// format in m_records need their own setters.
void CGAxes::SetAxisSettings(int axis, const SGAxisSettings& settings)
{
    if (!ValidAxis(axis)) return;
    m_axes[axis] = settings;
    ApplyAxis(axis);
}

const SGAxisSettings* CGAxes::GetAxisSettings(int axis) const { return ValidAxis(axis) ? &m_axes[axis] : nullptr; }

// Changes made through this pointer or the labeller setters below do not repaint; they count from
// the next time the labeller reads the record.
SAxisLabellerRecord* CGAxes::GetLabellerRecord(int axis) { return ValidAxis(axis) ? &m_records[axis] : nullptr; }
void CGAxes::SetLabellerFormat(int axis, const std::string& format) { if (ValidAxis(axis)) m_records[axis].format = format; }
void CGAxes::SetLabellerKind(int axis, int kind) { if (ValidAxis(axis)) m_records[axis].labelKind = kind; }
void CGAxes::SetLabellerMinStep(int axis, double step) { if (ValidAxis(axis)) m_records[axis].smallestStep = step; }
void CGAxes::SetLabellerMinLabels(int axis, int count) { if (ValidAxis(axis)) m_records[axis].fewestLabels = count; }
void CGAxes::SetLabellerMaxLabels(int axis, int count) { if (ValidAxis(axis)) m_records[axis].mostLabels = count; }
void CGAxes::SetLabellerStepSwitch(int axis, int value) { if (ValidAxis(axis)) m_records[axis].stepSwitch = value; }

// The labeller takes a preferred step above 0 when it fits the axis.
void CGAxes::SetAxisAutomaticIncrement(int axis, BOOL automatic)
{
    if (!ValidAxis(axis))
        return;
    m_automaticIncrement[axis] = automatic;
    // A step of 0 leaves the choice to the labeller. The fixed value is remembered meanwhile: with
    // 50 stored, switching automatic on gives 0 and switching it off gives 50 again.
    m_records[axis].preferredStep = automatic ? 0.0 : m_fixedIncrement[axis];
}

BOOL CGAxes::IsAxisAutomaticIncrement(int axis) const { return ValidAxis(axis) ? m_automaticIncrement[axis] : TRUE; }

void CGAxes::SetAxisFixedIncrement(int axis, double increment)
{
    if (!ValidAxis(axis))
        return;
    m_fixedIncrement[axis] = increment;
    // In automatic mode the value is only stored and takes effect once SetAxisAutomaticIncrement
    // switches that mode off.
    if (!m_automaticIncrement[axis])
        m_records[axis].preferredStep = increment;
}

double CGAxes::GetAxisFixedIncrement(int axis) const { return ValidAxis(axis) ? m_fixedIncrement[axis] : 0.0; }

// Takes ownership of the labeller, which must come from new and must not be the one already held.
// Null installs a new default labeller, so m_labeller is never null.
void CGAxes::SetAxisLabeller(CAxisLabeller* labeller)
{
    if (labeller) {
        m_labeller.reset(labeller);
        return;
    }
    auto fresh = std::make_unique<CAxisLabeller>();
    // The gaps are copied before the old labeller is destroyed by the assignment. A choice made
    // through SetLabellerMode is not carried over.
    fresh->m_verticalGap = m_labeller->m_verticalGap;
    fresh->m_verticalWideGap = m_labeller->m_verticalWideGap;
    fresh->m_horizontalGap = m_labeller->m_horizontalGap;
    fresh->m_horizontalWideGap = m_labeller->m_horizontalWideGap;
    m_labeller = std::move(fresh);
}

void CGAxes::SetLabellerMode(int mode) { m_labeller->SetValueTableChoice(mode); }

void CGAxes::SetAxesBehind(BOOL behind)
{
    m_axesBehind = behind;
    ApplyAll();
}

void CGAxes::SetUserFlag(BOOL flag)
{
    m_userFlag = flag;
    ApplyAll();
}

// An empty handler switches the notification off, as it does for the two setters below.
void CGAxes::SetZoomCallback(std::function<int(const SAxesZoomEvent&)> handler)
{
    m_zoomCallback = std::move(handler);
}
void CGAxes::SetRubberBandCallback(std::function<int(const SAxesZoomEvent&)> handler)
{
    m_rubberBandCallback = std::move(handler);
}
void CGAxes::SetScrollCallback(std::function<int(const SAxesScrollEvent&)> handler)
{
    m_scrollCallback = std::move(handler);
}

// Run and process file are not owned; they are only handed on in the callback events. Pass null
// before the run goes away.
void CGAxes::SetRun(CVekfile* run)
{
    m_run = run;
    m_processFile = run ? run->GetProcessFile() : nullptr;
}

void CGAxes::SetProcessFile(CProcessFile* processFile)
{
    // Clears the run so that events never pair this process file with a run set earlier.
    m_run = nullptr;
    m_processFile = processFile;
}

// Returns null for a null plugin, one that is not attached, or a chart without axes plugin, so the
// functions below need just one check.
CGAxes* FindChartAxes(const CGraphPlugin* plugin)
{
    CGraph* graph = plugin ? plugin->GetAttachedGraph() : nullptr;
    return graph ? dynamic_cast<CGAxes*>(graph->FindPlugin("CGAxes")) : nullptr;
}

// On FALSE the two output values are left untouched.
BOOL GetChartAxisLimits(const CGraphPlugin* plugin, int axis, double& lower, double& upper)
{
    const CGAxes* axes = FindChartAxes(plugin);
    return axes ? axes->GetAxisLimits(axis, lower, upper) : FALSE;
}

BOOL GetChartAxisRange(const CGraphPlugin* plugin, int axis, double& minimum, double& maximum)
{
    const CGAxes* axes = FindChartAxes(plugin);
    return axes ? axes->GetAxisRange(axis, minimum, maximum) : FALSE;
}

void SetChartAxisLimits(const CGraphPlugin* plugin, int axis, double lower, double upper)
{
    if (CGAxes* axes = FindChartAxes(plugin))
        axes->SetAxisLimits(axis, lower, upper);
}

// Goes through SetAxisRange, so the range is clamped to the axis limits and the chart repaints.
BOOL SetChartAxisRange(const CGraphPlugin* plugin, int axis, double minimum, double maximum)
{
    CGAxes* axes = FindChartAxes(plugin);
    return axes ? axes->SetAxisRange(axis, minimum, maximum) : FALSE;
}
