// Chart series: the points a plug-in adds and their drawing. Line and fast
// line series draw decimated: every point is entered into a min/max index when
// it is added, and a redraw looks up, per pixel column, the lowest and highest
// value of the points in that column, so a redraw costs about the plot width
// rather than the point count. Points of colour clNone and null points keep
// their gaps.
#pragma once

#include "platform/chart/axis.h"
#include "platform/chart/chart_values.h"

#include <Qt>
#include <algorithm>

#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPoint;
class QRect;

// Series classes.
inline constexpr int scLine = 0;
inline constexpr int scBar = 1;
inline constexpr int scPoint = 4;
inline constexpr int scFastLine = 6;
inline constexpr int scShape = 7;
inline constexpr int scSurface = 13;
inline constexpr int scColorGrid = 30;

class CGraphPlugin;

struct ChartSeriesState
{
    // How a point breaks the line around it.
    enum PointKind : unsigned char { Normal = 0, BreakBefore = 1, Null = 2 };

    int seriesClass = scLine;
    std::string title;
    std::string name;              // the owner's key; the title starts as it
    const CGraphPlugin* owner = nullptr;
    bool active = true;
    bool showInLegend = true;
    COLORREF colour = RGB(255, 0, 0);
    int horizontalAxis = atBottom;
    int verticalAxis = atLeft;
    std::shared_ptr<ChartPenState> linePen = std::make_shared<ChartPenState>();
    std::shared_ptr<ChartPenState> outlinePen = [] {
        auto p = std::make_shared<ChartPenState>();
        p->visible = false;
        return p;
    }();
    std::shared_ptr<ChartBrushState> brush = std::make_shared<ChartBrushState>();
    int pointerSize = 3;
    int pointerStyle = 0;          // 0 square ... 7 diamond, as the legend draws them
    int gridDepth = 0;             // colour grid: Z values per column (points column by column)
    bool pointerVisible = false;   // line series: pointers at the points
    COLORREF pointerPenColour = clTeeColor;   // the pointers' outline (automatic: the point's colour)
    bool pointerClear = false;               // pointers outlined only
    // Bars: from the origin (when used) or the bottom of the axis to the
    // point; a width in pixels (0: the chart's own, shared by the bars) and
    // the bar's outline pen. With point labels on the bottom axis the bottom
    // axis writes each point's label under it instead of its values.
    bool barUseOrigin = false;
    double barOrigin = 0;
    int barWidthPixels = 0;
    int barWidthPercent = 70;
    // In the 3-D view a bar's top and side are drawn darker than its front.
    bool dark3D = true;
    bool barLabelsOnAxis = false;
    std::shared_ptr<ChartPenState> barPen = std::make_shared<ChartPenState>();
    // Shapes: 0 rectangle, 6 a line from the first to the second point;
    // a transparent shape draws its outline only.
    int shapeStyle = 0;
    bool shapeTransparent = false;
    // The mouse cursor over the series (a chart cursor code).
    long cursor = 0;
    // Marks: a text at the points (style 0 the value, 1 the label), every
    // drawEvery-th point, armLength pixels above it.
    bool marksVisible = false;
    int marksStyle = 0;
    int marksArrowLength = 8;
    int marksDrawEvery = 1;

    std::vector<double> x, y, z;
    std::vector<COLORREF> colours;        // per point, clTeeColor: the series colour
    std::vector<unsigned char> kinds;     // PointKind per point
    std::vector<std::string> labels;      // only filled when a label was given
    // Indices i where the segment (i - 1, i) is not drawn, ascending.
    std::vector<size_t> cuts;
    bool xSorted = true;

    // The min/max index over the y values: level L holds, per block of
    // 8^(L+1) points, the lowest and highest y of the points that are drawn.
    // lowest and highest y of the points that are drawn.
    static constexpr int kLevels = 4;
    static constexpr int kFanShift = 3;   // 8 entries per block
    std::vector<double> levelMin[kLevels], levelMax[kLevels];

    void Clear();
    size_t Count() const { return x.size(); }
    void Add(double px, double py, COLORREF colour, unsigned char kind);
    void SetPointColour(size_t index, COLORREF colour);
    void RebuildIndex();
    // Lowest and highest drawn y over [first, last); false when none is drawn.
    bool RangeMinMax(size_t first, size_t last, double& lo, double& hi) const;
    // Index of the first point with x >= value (x sorted).
    size_t LowerBound(double value) const;
    bool IsLineClass() const { return seriesClass == scLine || seriesClass == scFastLine; }
    // Lowest and highest x and y of the drawn points; false without any.
    bool Extent(double& xMin, double& xMax, double& yMin, double& yMax) const;
};

// A handle on a series of a chart. An empty handle (no such series) ignores
// changes and reads zeros.
class CTSeries
{
public:
    CTSeries() = default;
    explicit CTSeries(std::shared_ptr<ChartSeriesState> state) : m_state(std::move(state)) {}
    bool IsEmpty() const { return !m_state; }
    ChartSeriesState* GetState() const { return m_state.get(); }

    long GetSeriesClass() const { return m_state ? m_state->seriesClass : -1; }
    std::string GetTitle() const { return m_state ? m_state->title : std::string(); }
    // The name its plug-in keeps it by (the title may be changed for the legend).
    std::string GetName() const { return m_state ? m_state->name : std::string(); }
    void SetTitle(const std::string& t) { if (m_state) m_state->title = t; }
    BOOL GetActive() const { return m_state && m_state->active; }
    void SetActive(BOOL a) { if (m_state) m_state->active = a != 0; }
    BOOL GetShowInLegend() const { return m_state && m_state->showInLegend; }
    void SetShowInLegend(BOOL s) { if (m_state) m_state->showInLegend = s != 0; }
    COLORREF GetColor() const { return m_state ? m_state->colour : 0; }
    void SetColor(COLORREF c) { if (m_state) m_state->colour = c; }
    long GetHorizontalAxis() const { return m_state ? m_state->horizontalAxis : atBottom; }
    void SetHorizontalAxis(long a) { if (m_state && (a == atTop || a == atBottom)) m_state->horizontalAxis = static_cast<int>(a); }
    long GetVerticalAxis() const { return m_state ? m_state->verticalAxis : atLeft; }
    void SetVerticalAxis(long a) { if (m_state && (a == atLeft || a == atRight || a == atCustom)) m_state->verticalAxis = static_cast<int>(a); }
    CTPen GetLinePen() const;
    CTPen GetOutlinePen() const;
    CTBrush GetBrush() const { return CTBrush(m_state ? m_state->brush : nullptr); }
    long GetPointerSize() const { return m_state ? m_state->pointerSize : 0; }
    void SetPointerSize(long s) { if (m_state) m_state->pointerSize = static_cast<int>(s); }
    long GetGridDepth() const { return m_state ? m_state->gridDepth : 0; }
    void SetGridDepth(long n) { if (m_state) m_state->gridDepth = static_cast<int>(n); }
    long GetPointerStyle() const { return m_state ? m_state->pointerStyle : 0; }
    void SetPointerStyle(long s) { if (m_state) m_state->pointerStyle = static_cast<int>(s); }
    BOOL GetPointerVisible() const { return m_state && m_state->pointerVisible; }
    void SetPointerVisible(BOOL v) { if (m_state) m_state->pointerVisible = v != 0; }
    void SetPointerPenColor(COLORREF c) { if (m_state) m_state->pointerPenColour = c; }
    COLORREF GetPointerPenColor() const { return m_state ? m_state->pointerPenColour : clTeeColor; }
    void SetPointerClear(BOOL clear) { if (m_state) m_state->pointerClear = clear != 0; }
    BOOL GetPointerClear() const { return m_state && m_state->pointerClear; }

    long GetCount() const { return m_state ? static_cast<long>(m_state->Count()) : 0; }
    // Bars.
    void SetBarUseOrigin(BOOL use) { if (m_state) m_state->barUseOrigin = use != 0; }
    BOOL GetBarUseOrigin() const { return m_state && m_state->barUseOrigin; }
    void SetBarOrigin(double origin) { if (m_state) m_state->barOrigin = origin; }
    double GetBarOrigin() const { return m_state ? m_state->barOrigin : 0; }
    void SetBarWidthPixels(long width) { if (m_state) m_state->barWidthPixels = static_cast<int>(width); }
    long GetBarWidthPixels() const { return m_state ? m_state->barWidthPixels : 0; }
    void SetBarWidthPercent(long percent) { if (m_state) m_state->barWidthPercent = static_cast<int>(percent); }
    void SetDark3D(BOOL dark) { if (m_state) m_state->dark3D = dark != FALSE; }
    BOOL GetDark3D() const { return m_state && m_state->dark3D ? TRUE : FALSE; }
    long GetBarWidthPercent() const { return m_state ? m_state->barWidthPercent : 0; }
    void SetBarLabelsOnAxis(BOOL on) { if (m_state) m_state->barLabelsOnAxis = on != 0; }
    BOOL GetBarLabelsOnAxis() const { return m_state && m_state->barLabelsOnAxis; }
    CTPen GetBarPen() const;
    // Shapes: the first point is (X0, Y0), the second (X1, Y1).
    void SetShapeStyle(long style) { if (m_state) m_state->shapeStyle = static_cast<int>(style); }
    long GetShapeStyle() const { return m_state ? m_state->shapeStyle : 0; }
    void SetShapeTransparent(BOOL t) { if (m_state) m_state->shapeTransparent = t != 0; }
    BOOL GetShapeTransparent() const { return m_state && m_state->shapeTransparent; }
    void SetShapeBounds(double x0, double y0, double x1, double y1);
    void SetShapeY(double y0, double y1);
    // The cursor over the series.
    void SetCursor(long code) { if (m_state) m_state->cursor = code; }
    long GetCursor() const { return m_state ? m_state->cursor : 0; }
    // Marks.
    void SetMarksVisible(BOOL v) { if (m_state) m_state->marksVisible = v != 0; }
    BOOL GetMarksVisible() const { return m_state && m_state->marksVisible; }
    void SetMarksStyle(long style) { if (m_state) m_state->marksStyle = static_cast<int>(style); }
    long GetMarksStyle() const { return m_state ? m_state->marksStyle : 0; }
    void SetMarksArrowLength(long length) { if (m_state) m_state->marksArrowLength = static_cast<int>(length); }
    long GetMarksArrowLength() const { return m_state ? m_state->marksArrowLength : 0; }
    void SetMarksDrawEvery(long every) { if (m_state) m_state->marksDrawEvery = static_cast<int>(std::max(1L, every)); }
    long GetMarksDrawEvery() const { return m_state ? m_state->marksDrawEvery : 1; }
    // A point's label (bars show it on the bottom axis when asked).
    void SetPointLabel(long index, const std::string& label);
    std::string GetPointLabel(long index) const;
    // The text of a point's mark: its label, or its value written with the
    // given decimal separator.
    std::string GetMarkText(long index, char decimalSeparator = '.') const;
    double GetXValue(long index) const;
    double GetYValue(long index) const;
    double GetZValue(long index) const;
    COLORREF GetPointColor(long index) const;
    BOOL IsNull(long index) const;
    void SetPointColor(long index, COLORREF colour);
    void Clear() { if (m_state) m_state->Clear(); }
    // Adds a point; returns its index (-1 on an empty handle).
    long AddXY(double x, double y, const std::string& label = {}, COLORREF colour = clTeeColor);
    long AddNullXY(double x, double y, const std::string& label = {});
    long AddXYZ(double x, double y, double z, COLORREF colour = clTeeColor);
    // Adds count points at once: the y values and the x values.
    void AddArray(long count, const double* yValues, const double* xValues);
    void Delete(long index);
    // Moves a point to (x, y).
    void SetXYValue(long index, double x, double y);
    // Index of the point with exactly that x value, -1 when none.
    long LocateX(double x) const;
    // Lowest and highest y of the drawn points.
    double MinYValue() const;
    double MaxYValue() const;
    double MinXValue() const;
    double MaxXValue() const;

private:
    long AddLabelled(double x, double y, const std::string& label, COLORREF colour, unsigned char kind);
    std::shared_ptr<ChartSeriesState> m_state;
};

// The Qt pen style of a chart pen style.
Qt::PenStyle ChartQtPenStyle(int style);

// Draws a series into the plot rectangle through the two axis mappings.
void DrawChartSeries(QPainter& painter, const ChartSeriesState& series,
                     const ChartAxisMap& horizontal, const ChartAxisMap& vertical,
                     const QRect& plot);
// A bar series in the 3-D view: each bar a box whose top and right side go
// back by the depth offset (right and up), drawn left to right so that a bar
// covers the side of the one before it.
void DrawChartBars3D(QPainter& painter, const ChartSeriesState& series, const ChartAxisMap& horizontal,
                     const ChartAxisMap& vertical, const QRect& plot, const QPoint& depth);
// Line drawing with every segment (no decimation): the reference the decimated
// drawing is measured against.
void DrawChartSeriesAllSegments(QPainter& painter, const ChartSeriesState& series,
                                const ChartAxisMap& horizontal, const ChartAxisMap& vertical,
                                const QRect& plot);
