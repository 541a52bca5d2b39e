// The chart window. CGraph draws the whole chart into a retained picture
// through one Render (painter, rectangle, printing), which printing reuses;
// paintEvent only copies the picture, so plug-ins may draw inverted rubber
// lines into it between renders. A render runs: panel and walls,
// BeforeDrawChart, BeforeDrawAxes, axes and grid, BeforeDrawSeries, series,
// tools, legend and titles, AfterDraw. Every event goes to the attached
// plug-ins in list order; a plug-in that answers a mouse or key event with 2
// takes it over. Built in: drag zoom (left button, down and right; a drag up
// or left undoes the zoom), scrolling with the right button, chart cursors,
// a chart timer.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/chart/axis.h"
#include "platform/chart/canvas.h"
#include "platform/chart/chart_values.h"
#include "platform/chart/series.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDC;
class CGraphPlugin;
class QTimer;

// Chart cursor codes.
inline constexpr long crDefault = 0;
inline constexpr long crCross = -3;
inline constexpr long crSizeNS = -7;
inline constexpr long crSizeWE = -9;
inline constexpr long crHandPoint = -21;
inline constexpr long crSizeAll = -22;

// Legend positions.
inline constexpr long laLeft = 0;
inline constexpr long laRight = 1;
inline constexpr long laTop = 2;
inline constexpr long laBottom = 3;

// Tool classes.
inline constexpr long tcCursor = 0;
inline constexpr long tcColorLine = 6;
inline constexpr long tcAnnotation = 10;

struct ChartToolState
{
    long toolClass = tcCursor;
    bool active = true;
    int axis = atBottom;           // cursor and colour line: the axis of the value
    double value = 0;
    bool allowDrag = false;         // colour line: the user may drag it (kept for the editor)
    std::shared_ptr<ChartPenState> pen = std::make_shared<ChartPenState>();
    std::string text;              // annotation
    long left = 0, top = 0;        // annotation position (pixels)
    std::shared_ptr<ChartFontState> font = std::make_shared<ChartFontState>();
    std::shared_ptr<ChartBrushState> brush = std::make_shared<ChartBrushState>();
};

class CTTool
{
public:
    CTTool() = default;
    explicit CTTool(std::shared_ptr<ChartToolState> state) : m_state(std::move(state)) {}
    bool IsEmpty() const { return !m_state; }
    ChartToolState* GetState() const { return m_state.get(); }
    long GetToolClass() const { return m_state ? m_state->toolClass : -1; }
    BOOL GetActive() const { return m_state && m_state->active; }
    void SetActive(BOOL a) { if (m_state) m_state->active = a != 0; }
    double GetValue() const { return m_state ? m_state->value : 0; }
    void SetValue(double v) { if (m_state) m_state->value = v; }
    BOOL GetAllowDrag() const { return m_state && m_state->allowDrag; }
    void SetAllowDrag(BOOL a) { if (m_state) m_state->allowDrag = a != 0; }
    long GetAxis() const { return m_state ? m_state->axis : -1; }
    void SetAxis(long a) { if (m_state && a >= 0 && a < kChartAxisCount) m_state->axis = static_cast<int>(a); }
    CTPen GetPen() const { return CTPen(m_state ? m_state->pen : nullptr); }
    CTFont GetFont() const { return CTFont(m_state ? m_state->font : nullptr); }
    CTBrush GetBrush() const { return CTBrush(m_state ? m_state->brush : nullptr); }
    std::string GetText() const { return m_state ? m_state->text : std::string(); }
    void SetText(const std::string& t) { if (m_state) m_state->text = t; }
    void SetPosition(long left, long top) { if (m_state) { m_state->left = left; m_state->top = top; } }
    long GetLeft() const { return m_state ? m_state->left : 0; }
    long GetTop() const { return m_state ? m_state->top : 0; }

private:
    std::shared_ptr<ChartToolState> m_state;
};

// The 3-D view: the aspect of the chart and the options of its 3-D editor.
struct ChartAspect
{
    bool view3D = false;
    bool orthogonal = true;
    // The direction in which the orthogonal view draws depth, in degrees
    // from the horizontal (45: as far right as up).
    int orthoAngle = 45;
    int chart3DPercent = 15;
    int rotation = 345;
    int elevation = 345;
    int perspective = 15;
    int zoom = 100;
    int horizOffset = 0;
    int vertOffset = 0;
    int tilt = 0;
    bool zoomText = true;
    // Stored only: the OpenGL options and light of the chart's 3-D editor.
    bool openGL = false;
    int lightX = 0, lightY = 0, lightZ = 0;
    int shininess = 0;
};

// A mouse button pressed or released on the chart (1 left, 2 right).
struct SChartMouseEvent
{
    CGraph* chart = nullptr;
    long button = 0;
    long shift = 0;
    long x = 0;
    long y = 0;
};
using ChartMouseHandler = std::function<int(const SChartMouseEvent&)>;

// A series clicked: the series and the point under the mouse. The owner's
// handler stops the chart's own zoom or scroll with ChartStopMouse.
struct SChartSeriesClickEvent
{
    CGraph* chart = nullptr;
    long seriesIndex = -1;
    long valueIndex = -1;
    long button = 0;
    long shift = 0;
    long x = 0;
    long y = 0;
};
using ChartSeriesClickHandler = std::function<int(const SChartSeriesClickEvent&)>;

// A legend entry's text, which the handler may rewrite.
struct SChartLegendTextEvent
{
    CGraph* chart = nullptr;
    long style = 0;
    long index = 0;
    std::string* text = nullptr;
};
using ChartLegendTextHandler = std::function<int(const SChartLegendTextEvent&)>;

// The legend's rectangle, which the handler may move.
struct SChartLegendRectEvent
{
    CGraph* chart = nullptr;
    long* left = nullptr;
    long* top = nullptr;
    long* right = nullptr;
    long* bottom = nullptr;
};
using ChartLegendRectHandler = std::function<int(const SChartLegendRectEvent&)>;

// One legend row's text and symbol position, which the handler may move.
struct SChartLegendPosEvent
{
    CGraph* chart = nullptr;
    long index = 0;
    long* x = nullptr;
    long* y = nullptr;
    long* xColour = nullptr;
};
using ChartLegendPosHandler = std::function<int(const SChartLegendPosEvent&)>;
// A chart-wide event (before drawing, undo zoom): 0 not handled, 1 handled,
// 2 handled and the chart's own work skipped.
using ChartEventHandler = std::function<int(CGraph*)>;

class CGraph : public QWidget
{
    Q_OBJECT

public:
    explicit CGraph(QWidget* parent = nullptr);
    ~CGraph() override;

    // --- plug-ins --------------------------------------------------------------
    // Lists the plug-in and calls its OnAttach; a plug-in that answers 0 is
    // not kept. Returns nonzero when attached.
    BOOL AttachPlugin(CGraphPlugin* plugin);
    // Calls OnDetach, unlists it and tells the other plug-ins
    // (OnPluginDetached); the creator deletes it.
    BOOL DetachPlugin(CGraphPlugin* plugin);
    long GetNumberOfPlugins() const { return static_cast<long>(m_plugins.size()); }
    CGraphPlugin* GetPlugin(long index) const;
    // The first plug-in of that type (compared without case), else null.
    CGraphPlugin* FindPlugin(const char* type) const;
    long CountPlugins(const char* type) const;
    // Refreshes the plug-ins of that type (every plug-in for null).
    void RefreshAllPlugins(const char* type = nullptr, BOOL redraw = TRUE, BOOL rescale = FALSE);

    // --- series ------------------------------------------------------------------
    long GetSeriesCount() const { return static_cast<long>(m_series.size()); }
    CTSeries GetSeries(long index) const;
    long GetSeriesIndex(const ChartSeriesState* series) const;
    long AddSeries(const CGraphPlugin* owner, const std::string& name, long seriesClass);
    long FindSeries(const CGraphPlugin* owner, const std::string& name) const;
    BOOL RemoveSeries(long index);
    BOOL ExchangeSeries(long first, long second);

    // --- axes -------------------------------------------------------------------
    CTAxis GetAxis(long code) const;
    // Left, right, top, bottom and the plot's value ranges at the last layout.
    BOOL GetChartBox(CTRect& box, long& frontDepth, long& backDepth) const;
    BOOL GetVisibleLimits(double& right, double& left, double& top, double& bottom,
                          double& depthFront, double& depthBack) const;
    // The plot rectangle (right and bottom exclusive) of the last layout.
    CRect GetPlotRect() const { return m_plot; }
    CRect GetChartRect() const { return m_chartRect; }
    double GetAxisScalesMin(long code) const;
    double GetAxisScalesMax(long code) const;
    // Gives the automatic axes the ranges of the series shown now, as the
    // next drawing will (a chart not drawn yet keeps its first ranges).
    void UpdateAutomaticAxes() { AutoScaleAxes(); }
    // The pixel position of the axis line at the last layout: x of the left
    // and right axes, y of the top and bottom axes (0 for another code).
    long GetAxisPosition(long code) const;

    // --- zoom and scroll ----------------------------------------------------
    BOOL GetZoomEnabled() const { return m_zoomEnabled; }
    void SetZoomEnabled(BOOL e) { m_zoomEnabled = e != 0; }
    BOOL GetScrollEnabled() const { return m_scrollEnabled; }
    void SetScrollEnabled(BOOL e) { m_scrollEnabled = e != 0; }
    // Which axes a mouse scroll moves: 1 the horizontal ones, 2 the
    // vertical ones, 3 both (the default).
    void SetScrollMode(long mode) { m_scrollMode = static_cast<int>(mode & 3); }
    long GetScrollMode() const { return m_scrollMode; }
    // Zooms to a pixel rectangle of the plot (as a drag would).
    void ZoomRect(const CRect& pixels);
    void UndoZoom();
    BOOL IsZoomed() const { return !m_zoomSaved.empty(); }
    // Cancels the chart's own mouse handling (zoom or scroll) of the current
    // mouse event.
    void ChartStopMouse();

    // --- mouse grabs ----------------------------------------------------------
    BOOL GrabMouseEvents(CGraphPlugin* plugin);
    void ReleaseMouseEvents(CGraphPlugin* plugin);
    CGraphPlugin* GetMouseHolder() const { return m_grab; }

    // --- legend ---------------------------------------------------------------
    BOOL GetLegendVisible() const { return m_legendVisible; }
    void SetLegendVisible(BOOL v) { m_legendVisible = v != 0; }
    long GetLegendAlignment() const { return m_legendAlignment; }
    void SetLegendAlignment(long a) { m_legendAlignment = a; }
    CRect GetLegendRect() const { return m_legendRect; }
    // Legend style: 0 automatic, 1 one entry per series, 2 values, 3 last
    // values; this chart lists one entry per series for every style and
    // hands the style to the legend-text event. Text style: 0 plain, else
    // kept for the editor.
    long GetLegendStyle() const { return m_legendStyle; }
    long GetLegendTextStyle() const { return m_legendTextStyle; }
    void SetLegendStyle(long style) { m_legendStyle = style; }
    void SetLegendTextStyle(long style) { m_legendTextStyle = style; }
    // The width of the legend's symbols in percent of the legend's width.
    long GetLegendSymbolWidth() const { return m_legendSymbolWidth; }
    // The distance from one legend row to the next, in pixels.
    int GetLegendRowHeight() const;
    void SetLegendSymbolWidth(long percent) { m_legendSymbolWidth = percent; }
    long GetLegendShadowSize() const { return m_legendShadow; }
    void SetLegendShadowSize(long s) { m_legendShadow = s; }
    BOOL GetLegendFrameVisible() const { return m_legendFrame->visible; }
    void SetLegendFrameVisible(BOOL v) { m_legendFrame->visible = v != 0; }
    CTFont GetLegendFont() const { return CTFont(m_legendFont); }
    // The series index of the legend entry at the pixel, -1 when none.
    long GetLegendClicked(long x, long y) const;

    // --- the owner's event handlers (after the plug-ins hear the event) -------
    void SetOnMouseDown(ChartMouseHandler handler) { m_onMouseDown = std::move(handler); }
    void SetOnMouseUp(ChartMouseHandler handler) { m_onMouseUp = std::move(handler); }
    // The mouse moved over the chart (button 0); answering 2 stops the
    // chart's own zoom or scroll.
    void SetOnMouseMove(ChartMouseHandler handler) { m_onMouseMove = std::move(handler); }
    void SetOnClickSeries(ChartSeriesClickHandler handler) { m_onClickSeries = std::move(handler); }
    void SetOnAfterDraw(std::function<int(CGraph*)> handler) { m_onAfterDraw = std::move(handler); }
    void SetOnGetLegendText(ChartLegendTextHandler handler) { m_onLegendText = std::move(handler); }
    void SetOnGetLegendRect(ChartLegendRectHandler handler) { m_onLegendRect = std::move(handler); }
    void SetOnGetLegendPos(ChartLegendPosHandler handler) { m_onLegendPos = std::move(handler); }
    // Before anything of the chart is drawn, after the layout.
    void SetOnBeforeDrawChart(ChartEventHandler handler) { m_onBeforeDrawChart = std::move(handler); }
    // UndoZoom: an answer of 2 keeps the axes as the handler left them.
    void SetOnUndoZoom(ChartEventHandler handler) { m_onUndoZoom = std::move(handler); }

    // --- visibility, mouse modes --------------------------------------------
    void SetChartVisible(BOOL visible) { setVisible(visible != 0); }
    BOOL GetChartVisible() const { return !isHidden(); }
    // A hidden title line keeps its text and takes no room.
    void SetTitleVisible(long line, BOOL visible);
    BOOL GetTitleVisible(long line) const;
    void SetAxisTitleSize(long axis, long size);
    long GetAxisTitleSize(long axis) const;
    // With zooming off, the left button scrolls.
    void SetLeftMouseScrolling(BOOL on) { m_leftScroll = on != 0; }
    BOOL GetLeftMouseScrolling() const { return m_leftScroll; }
    void SetDisableRightMouseScroll(BOOL off) { m_rightScrollOff = off != 0; }
    BOOL GetDisableRightMouseScroll() const { return m_rightScrollOff; }
    // Stored for the chart editor: zooms are shown at once.
    void SetZoomAnimated(BOOL animated) { m_zoomAnimated = animated != 0; }
    BOOL GetZoomAnimated() const { return m_zoomAnimated; }
    // The rendered picture on the clipboard.
    void ExportCopyToClipboardBitmap();

    // --- titles, panel, margins ---------------------------------------------
    void SetTitleText(long line, const std::string& text);
    std::string GetTitleText(long line) const;
    CTFont GetTitleFont() const { return CTFont(m_titleFont); }
    COLORREF GetPanelColor() const { return m_panelColour; }
    void SetPanelColor(COLORREF c) { m_panelColour = c; }
    COLORREF GetBackWallColor() const { return m_wallColour; }
    void SetBackWallColor(COLORREF c) { m_wallColour = c; }
    // A hidden back wall leaves the panel showing behind the series; the
    // bottom wall (the floor of the 3-D view) is drawn once given a colour.
    void SetBackWallVisible(BOOL visible) { m_backWallVisible = visible != FALSE; }
    BOOL GetBackWallVisible() const { return m_backWallVisible ? TRUE : FALSE; }
    void SetLeftWallVisible(BOOL visible) { m_leftWallVisible = visible != FALSE; }
    BOOL GetLeftWallVisible() const { return m_leftWallVisible ? TRUE : FALSE; }
    void SetBottomWallColor(COLORREF c) { m_bottomWallColour = c; m_bottomWallDrawn = true; }
    COLORREF GetBottomWallColor() const { return m_bottomWallColour; }
    // How far the 3-D view moves the back plane from the front one (right
    // and up, in pixels); none in 2-D.
    QPoint GetDepthOffset() const;
    // What the canvas can draw: whether the 3-D view turns all the way round
    // (every rotation and elevation, far faces drawn first), or only within
    // 270 to 360 degrees.
    BOOL GetCanvasTurnsFully() const { return m_canvasTurnsFully ? TRUE : FALSE; }
    void SetCanvasTurnsFully(BOOL full) { m_canvasTurnsFully = full != FALSE; }
    // How far back a point lies after the view's turn (larger: further);
    // 0 in 2-D and in the orthogonal view.
    double ProjectedDepth(double x, double y, double z) const;
    void SetMargins(long left, long top, long right, long bottom);
    long GetMarginLeft() const { return m_margins.left; }
    long GetMarginTop() const { return m_margins.top; }
    long GetMarginRight() const { return m_margins.right; }
    long GetMarginBottom() const { return m_margins.bottom; }
    // Panel margins in percent of the chart's width (left, right) and height
    // (top, bottom), added to the pixel margins; all 0 by default.
    BOOL GetPanelMargin(long& left, long& top, long& right, long& bottom) const;
    void SetPanelMargin(long left, long top, long right, long bottom);
    // Whether plug-ins may rewrite axis labels (DoOnGetAxisLabel); set.
    BOOL GetAxisLabelEvents() const { return m_axisLabelEvents; }
    // The decimal separator of every axis's own labels ('.' until set).
    void SetDecimalSeparator(char separator);
    char GetDecimalSeparator() const;
    void SetAxisLabelEvents(BOOL on) { m_axisLabelEvents = on != 0; }
    // Whether the bars drawn under the plot (oven, kiln and mimic bars) may
    // rewrite the axes' labels as well; clear, so a time axis keeps the
    // texts its axes give it and a bar's length format stays on its scale.
    BOOL GetBarAxisLabelEvents() const { return m_barAxisLabelEvents; }
    void SetBarAxisLabelEvents(BOOL on) { m_barAxisLabelEvents = on != 0; }
    // The height of the bottom axis' labels at the last layout (pixels).
    long GetBottomLabelsHeight() const { return m_bottomLabelsHeight; }
    // The room the last layout kept under the plot for the bottom axis'
    // labels and title (pixels).
    long GetBottomAxisRoom() const { return m_bottomAxisRoom; }
    // Room the layout keeps above the top axis (under the titles and a
    // legend on top) for what a plug-in draws over the plot, such as a bar
    // pinned there (pixels; 0: none).
    long GetRoomAbovePlot() const { return m_roomAbovePlot; }
    void SetRoomAbovePlot(long pixels);
    // The sub-header: lines ("\n" between them) under the titles, in the
    // title font, shown while visible; blank lines keep their room.
    void SetSubHeaderText(const std::string& text);
    const std::string& GetSubHeaderText() const { return m_subHeader; }
    void SetSubHeaderVisible(BOOL visible);
    BOOL GetSubHeaderVisible() const { return m_subHeaderVisible ? TRUE : FALSE; }
    // The room the sub-header takes (0 while hidden or empty).
    long GetSubHeaderHeight() const;
    // The room the last layout kept above the plot for the top axis' labels
    // and title (pixels; 0 while the top axis is hidden).
    long GetTopAxisRoom() const { return m_topAxisRoom; }
    // The border the program's graphs draw around the chart.
    void SetDrawBorder(BOOL draw) { m_drawBorder = draw != 0; }
    void SetBorderColor(COLORREF colour) { m_borderColour = colour; }
    BOOL GetDrawBorder() const { return m_drawBorder ? TRUE : FALSE; }
    COLORREF GetBorderColor() const { return m_borderColour; }

    // --- tools ------------------------------------------------------------------
    long AddTool(long toolClass);
    CTTool GetTool(long index) const;
    long GetToolCount() const { return static_cast<long>(m_tools.size()); }
    BOOL RemoveTool(long index);

    // --- 3-D ----------------------------------------------------------------------
    ChartAspect& GetAspect() { return m_aspect; }
    const ChartAspect& GetAspect() const { return m_aspect; }
    // A point of the chart's 3-D space (pixels, depth in pixels) on the screen.
    QPointF Project(double x, double y, double z) const;
    long GetDepthSize() const;

    // --- canvas, cursor, timer -------------------------------------------
    CTCanvas GetCanvas() { return CTCanvas(this); }
    CDC* GetCanvasDC();
    long GetChartCursor() const { return m_cursorCode; }
    void SetChartCursor(long code);
    void SetTimerInterval(long ms);
    long GetTimerInterval() const { return m_timerInterval; }
    void SetTimerEnabled(BOOL enabled);
    BOOL GetTimerEnabled() const;

    // --- drawing ------------------------------------------------------------
    // Draws the whole chart into the rectangle of the painter's device.
    void Render(QPainter& painter, const QRect& rect, BOOL printing);
    // Prints into a page rectangle: Render with the printing state set.
    void Print(QPainter& painter, const QRect& pageRect) { Render(painter, pageRect, TRUE); }
    BOOL GetPrinting() const { return m_printing; }
    // Nonzero while this chart renders (from before its panel is painted to
    // after the plug-ins' AfterDraw).
    BOOL IsRendering() const { return m_rendering; }
    // Marks the picture for a new render and schedules a paint (only while
    // automatic repaint is on and repaints are not blocked).
    void Repaint();
    // Repaint batching: with automatic repaint off, changes mark the picture
    // out of date without scheduling a paint; while repaints are blocked a
    // paint shows the picture last rendered. ChartRepaint lifts the block
    // and renders now.
    void SetChartAutoRepaint(BOOL on) { m_autoRepaint = on != 0; }
    BOOL GetChartAutoRepaint() const { return m_autoRepaint; }
    void SetBlockRepaints(BOOL block) { m_blockRepaints = block != 0; }
    BOOL GetBlockRepaints() const { return m_blockRepaints; }
    void ChartRepaint();
    // How many times the chart has rendered its picture.
    long GetRenderCount() const { return m_renderCount; }
    // Counts every Render, printing included (plug-ins that work once a
    // render compare it).
    long GetRenderSerial() const { return m_renderSerial; }
    // The retained picture, rendered now when it is out of date.
    const QImage& GetPicture();
    // Long line series may be drawn side by side: runner(count, part) calls
    // part(i) for every i in [0, count), possibly on several threads, and
    // returns when all have returned; threads() tells how many it would use.
    // Consecutive series are then drawn in groups, each on a picture of its
    // own, laid on the plot in order: the pixels are those of drawing them
    // one after the other. Without a runner (the default) they are. A group
    // is made for pointsPerGroup points at least.
    using PartsRunner = std::function<void(std::size_t count, const std::function<void(std::size_t)>& part)>;
    void SetSeriesDrawRunner(PartsRunner runner, std::function<int()> threads, std::size_t pointsPerGroup = 300000);
    // Calls every plug-in's OnRefresh and repaints.
    void RefreshChart();

    // Maps a hook over the plug-ins in order; each answer combines by the
    // highest. With stopAtTakeOver, a 2 ends the walk.
    int DispatchHook(const std::function<int(CGraphPlugin*)>& hook, bool stopAtTakeOver = false);

    // Mouse and key input as the chart receives it (the widget's events call
    // these; tests may too). Buttons: 1 left, 2 right, 3 middle; shift: 1 Shift,
    // 2 Alt, 4 Ctrl.
    void ChartMouseDown(long button, long shift, long x, long y);
    void ChartMouseMove(long shift, long x, long y);
    void ChartMouseUp(long button, long shift, long x, long y);
    void ChartKeyDown(long key, long shift);
    // The mouse grab is lost without a button-up: the plug-in holding the
    // mouse hears it and loses its grab.
    void ChartMouseCaptureLost();
    // The mouse position of the last mouse event (pixels); 0 before any.
    BOOL GetMousePosition(long& x, long& y) const;

    // Series hit-test: the series and point index under the pixel, false when none.
    bool HitTestSeries(long x, long y, long& seriesIndex, long& valueIndex) const;

    // Canvas state shared by every CTCanvas of this chart.
    struct CanvasState;
    CanvasState& GetCanvasState() { return *m_canvas; }

protected:
    // The window's own hooks: a plug-in of the window itself, never listed,
    // that hears every chart event before the attached plug-ins.
    void SetWindowHooks(CGraphPlugin* hooks);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Layout(QPainter& painter, const QRect& rect);
    void AutoScaleAxes();
    void DrawAxes(QPainter& painter);
    void DrawAxisLabels(QPainter& painter, int code);
    // The ticks at a label's pixel and the minor ticks since the previous
    // label's pixel (-1: none before).
    void DrawAxisTicks(QPainter& painter, int code, long pos, long previous);
    void DrawSeriesAll(QPainter& painter);
    // Draws the series [first, last) (line series without pointers or marks)
    // in groups side by side; false (nothing drawn) when it cannot.
    bool DrawSeriesBeside(QPainter& painter, long first, long last);
    // A surface series in the 3-D view: quads between neighbouring grid
    // points, projected, from the back row to the front.
    void DrawSurface(QPainter& painter, const ChartSeriesState& s);
    void DrawTools(QPainter& painter);
    void DrawLegend(QPainter& painter);
    void DrawTitles(QPainter& painter);
    void DrawRubberRect();
    void EndDrag();
    // The active cursor tool within 3 pixels of the point, -1 when none.
    long FindCursorToolAt(long x, long y) const;
    void MoveCursorTool(long x, long y);
    std::vector<long> LegendEntries() const;

    std::vector<CGraphPlugin*> m_plugins;
    unsigned long m_detachCount = 0;   // plug-ins detached so far
    CGraphPlugin* m_windowHooks = nullptr;
    std::vector<std::shared_ptr<ChartSeriesState>> m_series;
    std::shared_ptr<ChartAxisState> m_axes[kChartAxisCount];
    std::vector<std::shared_ptr<ChartToolState>> m_tools;
    std::unique_ptr<CanvasState> m_canvas;

    QImage m_picture;
    bool m_dirty = true;
    bool m_autoRepaint = true;
    bool m_blockRepaints = false;
    long m_renderCount = 0;
    long m_renderSerial = 0;
    bool m_rendering = false;
    BOOL m_printing = FALSE;
    PartsRunner m_seriesDrawRunner;
    std::function<int()> m_seriesDrawThreads;
    std::size_t m_pointsPerGroup = 300000;
    CRect m_chartRect;
    CRect m_plot;
    CRect m_legendRect;
    CRect m_margins{5, 5, 5, 5};
    CRect m_panelMargins{0, 0, 0, 0};
    bool m_axisLabelEvents = true;
    bool m_barAxisLabelEvents = false;
    long m_bottomLabelsHeight = 0;
    long m_bottomAxisRoom = 0;
    long m_roomAbovePlot = 0;
    long m_topAxisRoom = 0;
    std::vector<std::string> m_titles;
    std::vector<bool> m_titleHidden;
    std::string m_subHeader;
    bool m_subHeaderVisible = false;
    long m_axisTitleSizes[kChartAxisCount] = {1, 1, 1, 1, 1, 1};
    bool m_leftScroll = false;
    int m_scrollMode = 3;
    bool m_rightScrollOff = false;
    bool m_zoomAnimated = false;
    ChartMouseHandler m_onMouseDown, m_onMouseUp, m_onMouseMove;
    ChartSeriesClickHandler m_onClickSeries;
    std::function<int(CGraph*)> m_onAfterDraw;
    ChartEventHandler m_onBeforeDrawChart, m_onUndoZoom;
    ChartLegendTextHandler m_onLegendText;
    ChartLegendRectHandler m_onLegendRect;
    ChartLegendPosHandler m_onLegendPos;
    std::shared_ptr<ChartFontState> m_titleFont;
    std::shared_ptr<ChartFontState> m_legendFont;
    std::shared_ptr<ChartPenState> m_legendFrame;
    bool m_legendVisible = true;
    long m_legendAlignment = laRight;
    long m_legendShadow = 3;
    long m_legendSymbolWidth = 20;
    long m_legendStyle = 0;
    long m_legendTextStyle = 0;
    COLORREF m_panelColour = RGB(255, 255, 255);
    COLORREF m_wallColour = RGB(255, 255, 255);
    bool m_canvasTurnsFully = true;
    bool m_backWallVisible = true;
    bool m_leftWallVisible = true;
    bool m_bottomWallDrawn = false;
    COLORREF m_bottomWallColour = RGB(255, 255, 255);
    bool m_drawBorder = false;
    COLORREF m_borderColour = RGB(0, 0, 0);
    ChartAspect m_aspect;

    // Mouse.
    QPoint m_mousePos;
    bool m_mouseKnown = false;
    CGraphPlugin* m_grab = nullptr;
    bool m_stopMouse = false;
    enum class Drag { None, Zoom, Scroll, Cursor } m_drag = Drag::None;
    // The mouse's shape for a cursor code; over a series with a cursor of
    // its own, that one.
    void ShowCursorShape(long code);
    void ShowSeriesCursorAt(long x, long y);
    long m_dragTool = -1;
    QPoint m_dragStart, m_dragNow;
    bool m_rubberDrawn = false;
    bool m_zoomEnabled = true;
    bool m_scrollEnabled = true;
    struct SavedAxis { bool automatic; double minimum, maximum; };
    std::vector<std::vector<SavedAxis>> m_zoomSaved;

    long m_cursorCode = crDefault;
    // The cursor of the series under the mouse while it shows, and the
    // mouse's cursor before it.
    long m_seriesCursor = crDefault;
    QCursor m_cursorOffSeries;
    QTimer* m_timer = nullptr;
    long m_timerInterval = 1000;
};
