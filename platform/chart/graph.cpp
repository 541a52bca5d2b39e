/*
 * Draws a chart into a cached picture and turns mouse, key and timer events into plug-in calls,
 * zooming, scrolling and cursor drags. Setters change state and mostly call Repaint, which marks
 * the picture stale; paintEvent then fetches it through GetPicture, which runs Render again if
 * needed. Render scales the axes, lays out the pixels and draws axes, series, tools, legend and
 * titles in that order, so the later steps rely on m_plot and the axis limits set by the earlier
 * ones. Plug-ins are reached mostly through DispatchHook, where an answer of 2 takes an event
 * over. Screen coordinates are widget pixels with y growing downwards, and m_plot excludes its
 * right and bottom edge.
 */
#include "platform/chart/graph.h"

#include "platform/afx/afxstring.h"
#include "platform/chart/graph_internal.h"
#include "platform/chart/graph_plugin.h"
#include "platform/ui/qt_convert.h"

#include <QFontMetrics>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

// --- canvas state ----------------------------------------------------------------

void CGraph::CanvasState::Select(CDC& dc)
{
    // A hidden pen becomes a null pen, so shapes drawn through the context lose their outline
    // without the caller having to test for it. The width is raised to at least 1.
    auto newPen = std::make_unique<CPen>(pen->visible ? pen->style : PS_NULL, std::max(1, pen->width), pen->colour);
    auto newBrush = std::make_unique<CBrush>();
    // A clear brush needs a null brush: a solid one would cover what lies under the shape. Styles
    // other than clear and hatch fall through to solid.
    if (brush->style == bsClear) {
        LOGBRUSH lb{BS_NULL, 0, 0};
        newBrush->CreateBrushIndirect(&lb);
    } else if (brush->style == bsHatch) {
        newBrush->CreateHatchBrush(HS_DIAGCROSS, brush->colour);
    } else {
        newBrush->CreateSolidBrush(brush->colour);
    }
    auto newFont = std::make_unique<CFont>();
    // A negative height asks Windows font mapping for the character height, without the internal
    // leading that a positive cell height includes. A height of 0 would mean a default size, hence
    // the minimum of 1.
    newFont->CreateFont(-std::max(1, font->height), 0, 0, 0, font->bold ? FW_BOLD : 400, font->italic ? 1 : 0, 0, 0,
                        font->charSet, 0, 0, 0, 0, font->name.c_str());
    // The new objects are selected before the old ones are released below. In the other order the
    // context would for a moment hold a pen, brush or font that is already destroyed.
    dc.SelectObject(newPen.get());
    dc.SelectObject(newBrush.get());
    dc.SelectObject(newFont.get());
    dc.SetTextColor(font->colour);
    dc.SetBkColor(backColour);
    dc.SetBkMode(backMode);
    dc.SetTextAlign(textAlign);
    // Kept as members because the context goes on using the objects after this method returns; the
    // move destroys the previous set, which is no longer selected.
    gdiPen = std::move(newPen);
    gdiBrush = std::move(newBrush);
    gdiFont = std::move(newFont);
}

// While Render runs, renderDC is set and no update is requested. Without that test a settings
// change made by a hook during a paint would schedule the next paint, and so on without end.
void CGraph::CanvasState::Touched(CGraph& graph)
{
    if (!renderDC)
        graph.update();
}

// --- construction ------------------------------------------------------------------

CGraph::CGraph(QWidget* parent)
    : QWidget(parent), m_canvas(std::make_unique<CanvasState>()),
      m_titleFont(std::make_shared<ChartFontState>()), m_legendFont(std::make_shared<ChartFontState>()),
      m_legendFrame(std::make_shared<ChartPenState>())
{
    // The axis code is also the index into m_axes, which the drawing and scaling code relies on.
    // Top and bottom are horizontal; the others, depth and custom included, count as vertical.
    for (int code = 0; code < kChartAxisCount; ++code) {
        m_axes[code] = std::make_shared<ChartAxisState>();
        m_axes[code]->code = code;
        m_axes[code]->horizontal = code == atTop || code == atBottom;
        m_axes[code]->gridPen->colour = RGB(192, 192, 192);
        m_axes[code]->gridPen->style = psDot;
    }
    // These four start hidden, so a new chart shows its left and bottom axes until a caller asks
    // for more.
    m_axes[atTop]->visible = false;
    m_axes[atRight]->visible = false;
    m_axes[atDepth]->visible = false;
    m_axes[atCustom]->visible = false;
    m_titleFont->height = 13;
    // Without tracking, Qt reports moves just while a button is held, and ShowSeriesCursorAt could
    // not react to a mouse that merely hovers over a series.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers the whole widget with the picture, so Qt need not erase the background
    // first, which would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] { DispatchHook([this](CGraphPlugin* p) { return p->DoOnTimer(this); }); });
}

// Detaches whatever is still attached, so that each plug-in gets its OnDetach and its pointer to
// this chart is cleared before the chart goes.
CGraph::~CGraph()
{
    // Plug-ins outlive the chart only as unattached objects.
    const auto plugins = m_plugins;
    // The loop runs over a copy because DetachPlugin erases from m_plugins, which would invalidate
    // an iterator over the member itself.
    for (CGraphPlugin* plugin : plugins)
        DetachPlugin(plugin);
    // This context draws into m_picture, so it is let go while the picture still exists.
    m_canvas->pictureDC.reset();
}

// --- plug-ins -------------------------------------------------------------------

BOOL CGraph::AttachPlugin(CGraphPlugin* plugin)
{
    // A plug-in belongs to one chart at a time: one that already has a chart must be detached
    // there before it can be attached here.
    if (!plugin || plugin->m_graph)
        return FALSE;
    // The plug-in is listed and given its chart before OnAttach runs, so it can already add series
    // or query the chart from inside that call. A refusal has to undo both.
    m_plugins.push_back(plugin);
    plugin->m_graph = this;
    BOOL accepted = FALSE;
    try {
        accepted = plugin->OnAttach(this);
    } catch (...) {
        // An exception counts as a refusal and does not reach the caller.
        accepted = FALSE;
    }
    if (!accepted) {
        plugin->m_graph = nullptr;
        std::erase(m_plugins, plugin);
        // OnAttach may have been called from within a hook. Raising the count tells a DispatchHook
        // walk in progress to look plug-ins up again, so that the refused one is skipped.
        ++m_detachCount;
        return FALSE;
    }
    Repaint();
    return TRUE;
}

// Removes a plug-in in a fixed order: it hears OnDetach while still listed, then loses its mouse
// grab and its series, then leaves the list, and lastly the remaining ones are told. The chart
// does not delete the object. Returns FALSE for one that is not attached here.
BOOL CGraph::DetachPlugin(CGraphPlugin* plugin)
{
    auto it = std::find(m_plugins.begin(), m_plugins.end(), plugin);
    if (it == m_plugins.end())
        return FALSE;
    try {
        plugin->OnDetach(this);
    } catch (...) {
    }
    // A grab left behind would send later mouse moves to a plug-in that no longer belongs to the
    // chart.
    if (m_grab == plugin)
        m_grab = nullptr;
    // Its series go with it.
    for (long i = GetSeriesCount() - 1; i >= 0; --i)
        if (m_series[i]->owner == plugin)
            m_series.erase(m_series.begin() + i);
    // The position is looked up again because OnDetach may have changed the list, which makes the
    // iterator found at the top unusable.
    const long index = static_cast<long>(std::find(m_plugins.begin(), m_plugins.end(), plugin) - m_plugins.begin());
    m_plugins.erase(m_plugins.begin() + index);
    // DispatchHook compares this count with the one it started with, and searches the list again
    // once they differ.
    ++m_detachCount;
    plugin->m_graph = nullptr;
    // The plug-ins behind the gap moved down by one. Taking index 1 out of four leaves the former
    // 2 and 3 at 1 and 2, and those two are told their new index; the one at 0 is not disturbed.
    for (long i = index; i < GetNumberOfPlugins(); ++i) {
        try {
            m_plugins[i]->OnIndexChanged(i);
        } catch (...) {
        }
    }
    // The others let go of it: a cursor on a trace removed with a rebuild
    // must not reach for it once it is deleted.
    for (long i = 0; i < GetNumberOfPlugins(); ++i) {
        try {
            m_plugins[i]->OnPluginDetached(plugin);
        } catch (...) {
        }
    }
    Repaint();
    return TRUE;
}

// An index outside the list gives null. Indices follow the order of attaching and shift down when
// an earlier plug-in is detached.
CGraphPlugin* CGraph::GetPlugin(long index) const
{
    return index >= 0 && index < GetNumberOfPlugins() ? m_plugins[index] : nullptr;
}

// Returns the first match in attach order, or null when no attached plug-in is of that type.
CGraphPlugin* CGraph::FindPlugin(const char* type) const
{
    for (CGraphPlugin* p : m_plugins)
        if (p->IsType(type))
            return p;
    return nullptr;
}

long CGraph::CountPlugins(const char* type) const
{
    return static_cast<long>(std::count_if(m_plugins.begin(), m_plugins.end(), [type](CGraphPlugin* p) { return p->IsType(type); }));
}

// Refreshes the plug-ins of one type, or the whole list when type is null. A plug-in that throws
// does not keep the others from being refreshed, and a single Repaint at the end covers them
// together.
void CGraph::RefreshAllPlugins(const char* type, BOOL redraw, BOOL rescale)
{
    // A Refresh may attach or detach plug-ins, so the loop must not iterate over the member list.
    const auto plugins = m_plugins;
    for (CGraphPlugin* p : plugins) {
        if (type && !p->IsType(type))
            continue;
        try {
            p->Refresh(redraw, rescale);
        } catch (...) {
        }
    }
    Repaint();
}

void CGraph::RefreshChart()
{
    RefreshAllPlugins(nullptr, TRUE, FALSE);
}

// Sets the one hook object that stands outside m_plugins. DispatchHook asks it before the
// plug-ins, yet it has no index and is not found by GetPlugin or FindPlugin. Null removes it; the
// previous object loses its chart pointer first, so passing the same object again ends with the
// pointer set.
void CGraph::SetWindowHooks(CGraphPlugin* hooks)
{
    if (m_windowHooks)
        m_windowHooks->m_graph = nullptr;
    m_windowHooks = hooks;
    if (hooks)
        hooks->m_graph = this;
}

// Calls one hook on the window hooks and then on the plug-ins in attach order, and returns the
// largest answer. Answers 0, 1, 0 give 1. With stopAtTakeOver the walk ends at the first 2, so for
// 0, 2, 1 the third plug-in is not asked. An exception counts as 0. A plug-in attached during the
// walk is first asked at the next dispatch.
int CGraph::DispatchHook(const std::function<int(CGraphPlugin*)>& hook, bool stopAtTakeOver)
{
    int result = 0;
    if (m_windowHooks) {
        try {
            result = hook(m_windowHooks);
        } catch (...) {
            result = 0;
        }
        if (stopAtTakeOver && result == 2)
            return result;
    }
    // A hook may detach plug-ins: the walk goes over the list as it was and
    // skips one detached since (looked up only once something was).
    // The copy sits on the stack for the usual few plug-ins: a chart asks
    // its plug-ins thousands of times a paint.
    constexpr std::size_t kStackPlugins = 24;
    CGraphPlugin* onStack[kStackPlugins];
    std::vector<CGraphPlugin*> onHeap;
    const std::size_t count = m_plugins.size();
    CGraphPlugin* const* plugins = onStack;
    // Up to 24 plug-ins are copied to the stack array and need no allocation; a longer list goes
    // to the vector, whose memory plugins then points at.
    if (count <= kStackPlugins) {
        std::copy(m_plugins.begin(), m_plugins.end(), onStack);
    } else {
        onHeap = m_plugins;
        plugins = onHeap.data();
    }
    const unsigned long detached = m_detachCount;
    for (std::size_t k = 0; k < count; ++k) {
        CGraphPlugin* p = plugins[k];
        // Comparing the counts is cheap and normally settles it; the search runs just for the rest
        // of a walk during which something was detached. Without it the hook could be called on a
        // deleted plug-in.
        if (m_detachCount != detached && std::find(m_plugins.begin(), m_plugins.end(), p) == m_plugins.end())
            continue;
        int answer = 0;
        try {
            answer = hook(p);
        } catch (...) {
            answer = 0;   // a failed step never reaches the chart
        }
        result = std::max(result, answer);
        if (stopAtTakeOver && answer == 2)
            break;
    }
    return result;
}

// --- series ------------------------------------------------------------------------

CTSeries CGraph::GetSeries(long index) const
{
    // The wrapper shares the series' state, so changes through it reach the chart. An index out of
    // range gives a default-made wrapper instead of failing.
    return index >= 0 && index < GetSeriesCount() ? CTSeries(m_series[index]) : CTSeries();
}

// Finds a series by the identity of its state, not by name; -1 when it is not in the chart.
long CGraph::GetSeriesIndex(const ChartSeriesState* series) const
{
    for (long i = 0; i < GetSeriesCount(); ++i)
        if (m_series[i].get() == series)
            return i;
    return -1;
}

// Returns the index of a new series, or of the one this owner already has under that name, so a
// repeated call makes no second series. An unknown class, or an existing series of another class,
// gives -1. The index holds until series are removed or exchanged.
long CGraph::AddSeries(const CGraphPlugin* owner, const std::string& name, long seriesClass)
{
    switch (seriesClass) {
    case scLine: case scBar: case scPoint: case scFastLine: case scShape: case scSurface: case scColorGrid:
        break;
    default:
        return -1;
    }
    const long existing = FindSeries(owner, name);
    if (existing >= 0)
        return m_series[existing]->seriesClass == seriesClass ? existing : -1;
    // Name and title start out equal, but FindSeries compares the name, so a title changed later
    // for the legend does not break the lookup. The owner decides which series DetachPlugin
    // removes.
    auto s = std::make_shared<ChartSeriesState>();
    s->seriesClass = static_cast<int>(seriesClass);
    s->title = name;
    s->name = name;
    s->owner = owner;
    static const COLORREF kDefaultColours[] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(255, 255, 0), RGB(0, 0, 255),
                                               RGB(255, 255, 255), RGB(128, 128, 128), RGB(255, 0, 255), RGB(0, 128, 128)};
    // Colours go round by the number of series present: the third series (size 2) gets yellow, the
    // ninth (size 8) red again. After a removal the next series may repeat a colour still in use.
    s->colour = kDefaultColours[m_series.size() % 8];
    m_series.push_back(std::move(s));
    return GetSeriesCount() - 1;
}

long CGraph::FindSeries(const CGraphPlugin* owner, const std::string& name) const
{
    // Both owner and name must match, so two plug-ins may use the same series name without getting
    // each other's data.
    for (long i = 0; i < GetSeriesCount(); ++i)
        if (m_series[i]->owner == owner && m_series[i]->name == name)
            return i;
    return -1;
}

BOOL CGraph::RemoveSeries(long index)
{
    if (index < 0 || index >= GetSeriesCount())
        return FALSE;
    // Later series move down by one index, so indices held elsewhere must be looked up again. The
    // picture is not marked stale here; that is left to the caller.
    m_series.erase(m_series.begin() + index);
    return TRUE;
}

BOOL CGraph::ExchangeSeries(long first, long second)
{
    if (first < 0 || second < 0 || first >= GetSeriesCount() || second >= GetSeriesCount())
        return FALSE;
    // The position in m_series is also the drawing order, the hit-test order and the legend order,
    // so an exchange changes which series lies on top.
    std::swap(m_series[first], m_series[second]);
    return TRUE;
}

// --- axes ----------------------------------------------------------------------------

CTAxis CGraph::GetAxis(long code) const
{
    return code >= 0 && code < kChartAxisCount ? CTAxis(m_axes[code]) : CTAxis();
}

void CGraph::SetDecimalSeparator(char separator)
{
    // A zero character is refused, and an unchanged one returns early to spare a full render.
    if (separator == 0 || separator == GetDecimalSeparator())
        return;
    for (auto& axis : m_axes)
        axis->decimalSeparator = separator;
    Repaint();
}

char CGraph::GetDecimalSeparator() const
{
    // SetDecimalSeparator writes the same character to each axis, so the left one can answer for
    // them.
    return m_axes[atLeft]->decimalSeparator;
}

// Gives the plot rectangle in pixels as the last Layout left it, right and bottom lying one past
// the last pixel. The depth runs from 0 at the front to GetDepthSize, or stays 0 in a flat view.
BOOL CGraph::GetChartBox(CTRect& box, long& frontDepth, long& backDepth) const
{
    box.Set(m_plot.left, m_plot.top, m_plot.right, m_plot.bottom);
    frontDepth = 0;
    backDepth = m_aspect.view3D ? GetDepthSize() : 0;
    return TRUE;
}

// The order of the parameters is right before left, which is easy to mix up since they are all
// doubles. Horizontal limits come from the bottom axis, vertical ones from the left axis.
BOOL CGraph::GetVisibleLimits(double& right, double& left, double& top, double& bottom,
                              double& depthFront, double& depthBack) const
{
    right = m_axes[atBottom]->maximum;
    left = m_axes[atBottom]->minimum;
    top = m_axes[atLeft]->maximum;
    bottom = m_axes[atLeft]->minimum;
    depthFront = m_axes[atDepth]->minimum;
    depthBack = m_axes[atDepth]->maximum;
    return TRUE;
}

double CGraph::GetAxisScalesMin(long code) const
{
    return code >= 0 && code < kChartAxisCount ? m_axes[code]->minimum : 0.0;
}

double CGraph::GetAxisScalesMax(long code) const
{
    return code >= 0 && code < kChartAxisCount ? m_axes[code]->maximum : 0.0;
}

long CGraph::GetAxisPosition(long code) const
{
    return code >= atLeft && code <= atBottom ? m_axes[code]->positionPx : 0;
}


// Gathers the data extents of the active series per axis and writes them to the axes that are on
// automatic. An axis that is not automatic, or that no series touched, keeps its limits. Render
// calls this before Layout, so hooks that run during the layout already see the new limits.
void CGraph::AutoScaleAxes()
{
    double lo[kChartAxisCount], hi[kChartAxisCount];
    bool any[kChartAxisCount] = {};
    for (int a = 0; a < kChartAxisCount; ++a) {
        // Starting at plus and minus infinity lets the first value win both comparisons. The any
        // flag is needed with it: an axis without data would otherwise get infinite limits.
        lo[a] = std::numeric_limits<double>::infinity();
        hi[a] = -lo[a];
    }
    for (const auto& s : m_series) {
        if (!s->active || s->Count() == 0)
            continue;
        double x0, x1, y0, y1;
        if (s->seriesClass == scSurface || s->seriesClass == scColorGrid) {
            if (!s->Extent(x0, x1, y0, y1))
                continue;
            // For surfaces and colour grids the z values set the depth axis, while x and y go
            // through the common code below.
            if (!s->z.empty()) {
                auto [zlo, zhi] = std::minmax_element(s->z.begin(), s->z.end());
                lo[atDepth] = std::min(lo[atDepth], *zlo);
                hi[atDepth] = std::max(hi[atDepth], *zhi);
                any[atDepth] = true;
            }
        } else if (s->xSorted) {
            // Ends of a sorted series, the y extent from the min/max index.
            size_t n = s->Count();
            // Null points at either end carry no usable x, so the ends move inwards to the first
            // and last real point. With kinds Null, Normal, Normal, Null the range becomes [1, 3).
            // A series of nothing but nulls leaves first equal to last and is skipped.
            size_t first = 0, last = n;
            while (first < n && s->kinds[first] == ChartSeriesState::Null) ++first;
            while (last > first && s->kinds[last - 1] == ChartSeriesState::Null) --last;
            if (first >= last || !s->RangeMinMax(first, last, y0, y1))
                continue;
            // In a sorted series the two ends are the x extent, so the x values need not be
            // scanned; this keeps long recordings cheap to rescale at each render.
            x0 = s->x[first];
            x1 = s->x[last - 1];
        } else if (!s->Extent(x0, x1, y0, y1)) {
            continue;
        }
        const int h = s->horizontalAxis, v = s->verticalAxis;
        lo[h] = std::min(lo[h], x0); hi[h] = std::max(hi[h], x1); any[h] = true;
        lo[v] = std::min(lo[v], y0); hi[v] = std::max(hi[v], y1); any[v] = true;
    }
    for (int a = 0; a < kChartAxisCount; ++a) {
        auto& axis = *m_axes[a];
        if (!axis.automatic || !any[a])
            continue;
        axis.minimum = lo[a];
        axis.maximum = hi[a];
        // Equal limits would leave a range of zero, by which positions cannot be scaled. A single
        // value of 5 gives an axis from 4 to 6.
        if (axis.maximum <= axis.minimum) {
            axis.minimum -= 1;
            axis.maximum += 1;
        }
    }
}

// --- zoom, scroll and grabs -------------------------------------------------------

void CGraph::ZoomRect(const CRect& pixels)
{
    // The limits are saved at the first zoom only. Zooming twice and undoing once therefore goes
    // back to the view before the first zoom, not to the one between.
    if (m_zoomSaved.empty()) {
        std::vector<SavedAxis> saved;
        for (const auto& a : m_axes)
            saved.push_back({a->automatic, a->minimum, a->maximum});
        m_zoomSaved.push_back(std::move(saved));
    }
    CRect r = pixels;
    // The rectangle may have been given from any corner; normalising puts left before right and
    // top before bottom.
    r.NormalizeRect();
    for (const auto& a : m_axes) {
        if (a->code == atDepth)
            continue;
        CTAxis axis(a);
        double v0, v1;
        if (a->horizontal) {
            // Both values are read before the axis is changed below, because the conversion uses
            // the current limits.
            v0 = axis.CalcPosPoint(r.left);
            v1 = axis.CalcPosPoint(r.right);
        } else {
            v0 = axis.CalcPosPoint(r.bottom);
            v1 = axis.CalcPosPoint(r.top);
        }
        a->automatic = false;
        // On an inverted axis the first value is the larger one. Sorting the two keeps minimum
        // below maximum, and the direction stays a matter of the axis' own flag.
        a->minimum = std::min(v0, v1);
        a->maximum = std::max(v0, v1);
    }
    DispatchHook([this](CGraphPlugin* p) { return p->DoOnZoom(this); });
    Repaint();
}

// Goes back to the limits saved by the first ZoomRect. Without saved limits nothing is restored,
// but the plug-ins are still told and the chart is repainted.
void CGraph::UndoZoom()
{
    // An answer of 2 means the handler has set the view itself. The saved limits are then dropped
    // unused, so that the next zoom saves afresh.
    if (m_onUndoZoom && m_onUndoZoom(this) == 2) {
        m_zoomSaved.clear();
        DispatchHook([this](CGraphPlugin* p) { return p->DoOnUndoZoom(this); });
        Repaint();
        return;
    }
    if (!m_zoomSaved.empty()) {
        const auto& saved = m_zoomSaved.front();
        for (int a = 0; a < kChartAxisCount; ++a) {
            m_axes[a]->automatic = saved[a].automatic;
            m_axes[a]->minimum = saved[a].minimum;
            m_axes[a]->maximum = saved[a].maximum;
        }
        m_zoomSaved.clear();
    }
    DispatchHook([this](CGraphPlugin* p) { return p->DoOnUndoZoom(this); });
    Repaint();
}

// Meant to be called from inside a mouse hook. The mouse methods clear the flag on entry and test
// it after their dispatch, so it stops the chart's own handling of the event being dispatched.
void CGraph::ChartStopMouse()
{
    m_stopMouse = true;
    EndDrag();
}

void CGraph::EndDrag()
{
    // The band must go before the drag state is reset, while m_dragStart and m_dragNow still
    // describe the rectangle that was drawn.
    if (m_rubberDrawn)
        DrawRubberRect();   // inverted twice: gone
    m_drag = Drag::None;
}

// Gives one plug-in the mouse moves and releases exclusively; presses still go through the normal
// dispatch. It fails while another plug-in holds the grab, and succeeds when the holder asks
// again. The grab lasts until it is released, the capture is lost or the plug-in is detached.
BOOL CGraph::GrabMouseEvents(CGraphPlugin* plugin)
{
    if (!plugin || plugin->m_graph != this)
        return FALSE;
    if (m_grab && m_grab != plugin)
        return FALSE;
    m_grab = plugin;
    return TRUE;
}

void CGraph::ReleaseMouseEvents(CGraphPlugin* plugin)
{
    // A release by a plug-in that does not hold the grab is ignored, so it cannot take it from the
    // holder.
    if (m_grab == plugin)
        m_grab = nullptr;
}

// Draws the zoom band by inverting pixels, so a second call with the same corners restores what
// was there. This avoids rendering the chart for each mouse move. m_rubberDrawn flips with each
// drawing and tells the callers whether a band has to be taken away before the corners change.
void CGraph::DrawRubberRect()
{
    CDC* dc = GetCanvasDC();
    if (!dc)
        return;
    const int oldRop = dc->SetROP2(R2_NOT);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    // The null brush keeps the inside untouched; with a filling brush the inversion would cover
    // the whole rectangle.
    LOGBRUSH lb{BS_NULL, 0, 0};
    CBrush hollow;
    hollow.CreateBrushIndirect(&lb);
    CBrush* oldBrush = dc->SelectObject(&hollow);
    const QRect r = QRect(m_dragStart, m_dragNow).normalized();
    // QRect's right and bottom name the last pixel, while Rectangle takes the edge one beyond it.
    dc->Rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    // The previous objects go back in before pen and hollow leave scope, since the context
    // outlives them.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetROP2(oldRop);
    m_rubberDrawn = !m_rubberDrawn;
    // The band was drawn into the cached picture, which is not marked stale, so the coming paint
    // shows it without a new render.
    update();
}

namespace {

// A click on a bar anywhere from its base to its top, within its width
// (at least 3 pixels either side).
bool HitsBar(const ChartSeriesState& s, const ChartAxisMap& h, const ChartAxisMap& v, long plotWidth, size_t shown,
             double px, double py, long x, long y)
{
    // The percentage is kept within 1 to 100. A plot of 400 pixels with 10 bars at 50 percent
    // gives bars 20 pixels wide; a fixed pixel width takes precedence over this.
    const double percent = std::clamp(s.barWidthPercent, 1, 100) / 100.0;
    const double width = s.barWidthPixels > 0 ? s.barWidthPixels
                                              : std::max(1.0, plotWidth * percent / static_cast<double>(std::max<size_t>(1, shown)));
    // Without an origin of its own a bar stands on zero, moved to the nearest limit when zero is
    // off the axis. For an axis from 5 to 20 the base is 5.
    const double baseValue = s.barUseOrigin ? s.barOrigin
                                            : std::clamp(0.0, std::min(v.minimum, v.maximum), std::max(v.minimum, v.maximum));
    const double base = v.ToPixel(baseValue);
    (void)h;
    // min and max let the test work for bars below their base as well as above it. The 3 pixels of
    // slack keep very flat bars clickable.
    return std::fabs(px - x) <= std::max(3.0, width / 2) && y >= std::min(py, base) - 3 && y <= std::max(py, base) + 3;
}

// A click on a shape: near its line (style 6) or inside its rectangle.
bool HitsShape(const ChartSeriesState& s, const ChartAxisMap& h, const ChartAxisMap& v, long x, long y)
{
    // Reads the first two points as opposite corners or line ends, so the caller has to make sure
    // that the series has at least two.
    const double ax = h.ToPixel(s.x[0]), ay = v.ToPixel(s.y[0]);
    const double bx = h.ToPixel(s.x[1]), by = v.ToPixel(s.y[1]);
    if (s.shapeStyle == 6) {
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        // t is the place on the line nearest to the click, held to 0..1 so that the line's
        // extension does not count. For a line from (0,0) to (10,0) and a click at (4,2), t is 0.4
        // and the squared distance 4, within the limit of 9, which is 3 pixels. A line of zero
        // length is treated as a point.
        const double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0.0;
        const double ex = ax + t * dx - x, ey = ay + t * dy - y;
        return ex * ex + ey * ey <= 9;
    }
    return x >= std::min(ax, bx) - 3 && x <= std::max(ax, bx) + 3 && y >= std::min(ay, by) - 3 && y <= std::max(ay, by) + 3;
}

} // namespace

// Finds the series and point under a pixel. The two outputs are written only on a hit, so callers
// must not read them after false. The tolerance is 3 pixels.
bool CGraph::HitTestSeries(long x, long y, long& seriesIndex, long& valueIndex) const
{
    // Series drawn later lie on top, so the search goes from last to first and finds the one the
    // user sees.
    for (long i = GetSeriesCount() - 1; i >= 0; --i) {
        const auto& s = *m_series[i];
        if (!s.active || s.Count() == 0)
            continue;
        const ChartAxisMap h = CTAxis(m_axes[s.horizontalAxis]).GetMap();
        const ChartAxisMap v = CTAxis(m_axes[s.verticalAxis]).GetMap();
        size_t first = 0, last = s.Count();
        // A sorted series needs testing just around the mouse. The order of the two values depends
        // on the axis direction, hence min and max below. One more point is taken on the left,
        // because a segment can begin well outside the 4 pixels and still pass under the mouse.
        if (s.xSorted) {
            const double a = h.ToValue(x - 4), b = h.ToValue(x + 4);
            first = s.LowerBound(std::min(a, b));
            if (first > 0) --first;
            last = std::min(s.Count(), s.LowerBound(std::max(a, b)) + 1);
        }
        // A shape is one object, so it reports point 0 wherever it is hit, and its corners are not
        // tested as single points.
        if (s.seriesClass == scShape && s.Count() >= 2) {
            if (HitsShape(s, h, v, x, y)) {
                seriesIndex = i;
                valueIndex = 0;
                return true;
            }
            continue;
        }
        for (size_t k = first; k < last; ++k) {
            if (s.kinds[k] == ChartSeriesState::Null)
                continue;
            const double px = h.ToPixel(s.x[k]), py = v.ToPixel(s.y[k]);
            if (s.seriesClass == scBar && HitsBar(s, h, v, m_plot.Width(), last - first, px, py, x, y)) {
                seriesIndex = i;
                valueIndex = static_cast<long>(k);
                return true;
            }
            // The points come before the segments, so a click close to a point reports that point.
            if (std::fabs(px - x) <= 3 && std::fabs(py - y) <= 3) {
                seriesIndex = i;
                valueIndex = static_cast<long>(k);
                return true;
            }
            // On the segment to the next point.
            if (s.IsLineClass() && k + 1 < s.Count() && s.kinds[k + 1] == ChartSeriesState::Normal) {
                // The same nearest-place calculation as for a shape's line. It runs only when the
                // next point is Normal, so a gap in the trace cannot be hit.
                const double qx = h.ToPixel(s.x[k + 1]), qy = v.ToPixel(s.y[k + 1]);
                const double dx = qx - px, dy = qy - py, len2 = dx * dx + dy * dy;
                const double t = len2 > 0 ? std::clamp(((x - px) * dx + (y - py) * dy) / len2, 0.0, 1.0) : 0.0;
                const double ex = px + t * dx - x, ey = py + t * dy - y;
                if (ex * ex + ey * ey <= 9) {
                    seriesIndex = i;
                    // Reports whichever end is nearer: with t at 0.7 the click belongs to point k
                    // + 1.
                    valueIndex = static_cast<long>(t < 0.5 ? k : k + 1);
                    return true;
                }
            }
        }
    }
    return false;
}

// Handles a press in three stages: the click hooks for the legend, a series or the background,
// then the general mouse-down hooks, and last the chart's own drag. The legend wins over a series
// beneath it. A press inside the plot that hits no series sends none of the three click calls,
// just the mouse-down.
void CGraph::ChartMouseDown(long button, long shift, long x, long y)
{
    m_mousePos = QPoint(static_cast<int>(x), static_cast<int>(y));
    m_mouseKnown = true;
    // Cleared first, so that a ChartStopMouse from an earlier event does not block this one.
    m_stopMouse = false;
    long seriesIndex, valueIndex;
    if (m_legendVisible && m_legendRect.PtInRect(CPoint(static_cast<int>(x), static_cast<int>(y))))
        DispatchHook([&](CGraphPlugin* p) { return p->DoOnClickLegend(this, button, shift, x, y); });
    else if (HitTestSeries(x, y, seriesIndex, valueIndex)) {
        DispatchHook([&](CGraphPlugin* p) { return p->DoOnClickSeries(this, seriesIndex, valueIndex, button, shift, x, y); });
        if (m_onClickSeries)
            m_onClickSeries({.chart = this, .seriesIndex = seriesIndex, .valueIndex = valueIndex,
                             .button = button, .shift = shift, .x = x, .y = y});
    } else if (!m_plot.PtInRect(CPoint(static_cast<int>(x), static_cast<int>(y))))
        DispatchHook([&](CGraphPlugin* p) { return p->DoOnClickBackground(this, button, shift, x, y); });
    // The first plug-in that answers 2 takes the press over, and the chart's own handler is then
    // not asked.
    int answer = DispatchHook([&](CGraphPlugin* p) { return p->DoOnMouseDown(this, button, shift, x, y); }, true);
    if (answer != 2 && m_onMouseDown)
        answer = m_onMouseDown({.chart = this, .button = button, .shift = shift, .x = x, .y = y});
    // Once a plug-in took the event, stopped it or grabbed the mouse, starting a drag here as well
    // would have two parties acting on the same movement.
    if (answer == 2 || m_stopMouse || m_grab)
        return;
    const bool inPlot = m_plot.PtInRect(CPoint(static_cast<int>(x), static_cast<int>(y)));
    const long cursorTool = button == 1 && inPlot ? FindCursorToolAt(x, y) : -1;
    // The order of these branches sets the priority: cursor tool, then zoom, then scroll.
    // Scrolling with the left button is therefore reached only while zooming is off.
    if (cursorTool >= 0) {
        // A cursor tool under the mouse is dragged instead of zooming.
        m_drag = Drag::Cursor;
        m_dragTool = cursorTool;
    } else if (button == 1 && m_zoomEnabled && inPlot) {
        m_drag = Drag::Zoom;
        m_dragStart = m_dragNow = QPoint(static_cast<int>(x), static_cast<int>(y));
    } else if (((button == 2 && !m_rightScrollOff) || (button == 1 && m_leftScroll)) && m_scrollEnabled && inPlot) {
        // From here m_dragNow holds the last position handled; ChartMouseMove scrolls by the
        // difference from it and not from the start.
        m_drag = Drag::Scroll;
        m_dragStart = m_dragNow = QPoint(static_cast<int>(x), static_cast<int>(y));
    }
}

BOOL CGraph::GetPanelMargin(long& left, long& top, long& right, long& bottom) const
{
    // Panel margins are percentages of the chart's size, unlike m_margins, which are pixels.
    left = m_panelMargins.left;
    top = m_panelMargins.top;
    right = m_panelMargins.right;
    bottom = m_panelMargins.bottom;
    return TRUE;
}

void CGraph::SetRoomAbovePlot(long pixels)
{
    // Negative room is taken as none, and an unchanged value returns without a repaint, so a hook
    // may call this at each layout without causing endless paints.
    pixels = std::max(0L, pixels);
    if (pixels == m_roomAbovePlot)
        return;
    m_roomAbovePlot = pixels;
    Repaint();
}

void CGraph::SetPanelMargin(long left, long top, long right, long bottom)
{
    m_panelMargins = CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
    Repaint();
}

BOOL CGraph::GetMousePosition(long& x, long& y) const
{
    // The last position a mouse event reported. The return value tells whether there has been one;
    // before that the coordinates mean nothing.
    x = m_mousePos.x();
    y = m_mousePos.y();
    return m_mouseKnown;
}

// Routes a move to the plug-in holding the grab, or else to the hooks and then to the drag in
// progress. With no drag running it just adjusts the mouse cursor.
void CGraph::ChartMouseMove(long shift, long x, long y)
{
    m_mousePos = QPoint(static_cast<int>(x), static_cast<int>(y));
    m_mouseKnown = true;
    m_stopMouse = false;
    if (m_grab) {
        // The holder alone hears the move. It may release its grab or detach itself during the
        // call, which is why the pointer is copied first.
        CGraphPlugin* holder = m_grab;
        try {
            holder->DoOnMouseMove(this, shift, x, y);
        } catch (...) {
        }
        return;
    }
    int answer = DispatchHook([&](CGraphPlugin* p) { return p->DoOnMouseMove(this, shift, x, y); }, true);
    if (answer != 2 && m_onMouseMove)
        answer = std::max(answer, m_onMouseMove({.chart = this, .button = 0, .shift = shift, .x = x, .y = y}));
    if (answer == 2 || m_stopMouse) {
        // A plug-in that takes over in the middle of a drag ends it, so a zoom band does not stay
        // on the chart.
        EndDrag();
        return;
    }
    const QPoint now(static_cast<int>(x), static_cast<int>(y));
    if (m_drag == Drag::Cursor) {
        MoveCursorTool(x, y);
    } else if (m_drag == Drag::Zoom) {
        // The old band is taken away while m_dragNow still holds its corner. Changing the corner
        // first would invert different pixels and leave the old band visible.
        if (m_rubberDrawn)
            DrawRubberRect();
        m_dragNow = now;
        // The band shows just for a drag to the right and down, the direction that zooms in.
        // Moving up or left shows none, since releasing there undoes the zoom.
        if (m_dragNow.x() > m_dragStart.x() && m_dragNow.y() > m_dragStart.y()) {
            DrawRubberRect();
            // The plug-ins hear where the band now reaches.
            const CTAxis bottomAxis(m_axes[atBottom]), leftAxis(m_axes[atLeft]);
            const double left = bottomAxis.CalcPosPoint(m_dragStart.x()), right = bottomAxis.CalcPosPoint(m_dragNow.x());
            const double top = leftAxis.CalcPosPoint(m_dragStart.y()), bottom = leftAxis.CalcPosPoint(m_dragNow.y());
            DispatchHook([&](CGraphPlugin* p) { return p->DoOnZoomRubberBand(this, left, top, right, bottom); });
        }
    } else if (m_drag == Drag::Scroll) {
        // The step since the last move. m_dragNow advances even if the hooks refuse the scroll, so
        // a refused distance is not made up later.
        const QPoint delta = now - m_dragNow;
        m_dragNow = now;
        bool moved = false;
        for (const auto& a : m_axes) {
            // Bit 1 of the mode allows the horizontal axes to scroll and bit 2 the vertical ones;
            // 3 allows both.
            if (a->code == atDepth || !(m_scrollMode & (a->horizontal ? 1 : 2)))
                continue;
            CTAxis axis(a);
            const int d = a->horizontal ? delta.x() : delta.y();
            if (d == 0)
                continue;
            const int from = a->horizontal ? axis.GetIStartPos() : axis.GetIStartPos();
            // The value distance of d pixels, measured on the axis itself so that its direction is
            // taken into account. On a linear axis of 0..100 at 0.5 per pixel, 20 pixels to the
            // right give -10 and new limits of -10..90: the curve follows the mouse.
            double shiftBy = axis.CalcPosPoint(from) - axis.CalcPosPoint(from + d);
            double mn = a->minimum + shiftBy, mx = a->maximum + shiftBy;
            // The hooks get pointers to the proposed limits and may change them, for instance to
            // hold them at the end of the data, or clear allow to leave this axis where it is.
            BOOL allow = TRUE;
            DispatchHook([&](CGraphPlugin* p) { return p->DoOnAllowScroll(this, a->code, &mn, &mx, &allow); });
            if (!allow)
                continue;
            // An axis left on automatic would jump back to the data extent at the next render.
            a->automatic = false;
            a->minimum = mn;
            a->maximum = mx;
            moved = true;
        }
        if (moved) {
            DispatchHook([this](CGraphPlugin* p) { return p->DoOnScroll(this); });
            Repaint();
        }
    } else {
        ShowSeriesCursorAt(x, y);
    }
}

void CGraph::ShowSeriesCursorAt(long x, long y)
{
    // Over a series that has a cursor of its own the mouse shows it; off
    // the series, the cursor it had before.
    long code = crDefault;
    long seriesIndex = -1, valueIndex = -1;
    if (HitTestSeries(x, y, seriesIndex, valueIndex))
        code = m_series[seriesIndex]->cursor;
    // Most moves stay on the same kind of spot, and returning here avoids setting the cursor again
    // for each.
    if (code == m_seriesCursor)
        return;
    // The outside cursor is saved only when coming from no series. Going straight from one series
    // to another would otherwise save the first series' shape as the one to return to.
    if (m_seriesCursor == crDefault)
        m_cursorOffSeries = cursor();
    m_seriesCursor = code;
    if (code != crDefault)
        ShowCursorShape(code);
    else
        setCursor(m_cursorOffSeries);
}

// Ends whatever the press began. A grab holder gets the release alone; otherwise the hooks are
// asked first, and the chart then completes a zoom or undoes one. DoOnClick follows unless the
// event was taken or a cursor tool was dragged.
void CGraph::ChartMouseUp(long button, long shift, long x, long y)
{
    m_mousePos = QPoint(static_cast<int>(x), static_cast<int>(y));
    m_mouseKnown = true;
    m_stopMouse = false;
    if (m_grab) {
        CGraphPlugin* holder = m_grab;
        try {
            holder->DoOnMouseUp(this, button, shift, x, y);
        } catch (...) {
        }
        // This ends the chart's drag but not the grab, which the holder gives back itself through
        // ReleaseMouseEvents.
        EndDrag();
        return;
    }
    int answer = DispatchHook([&](CGraphPlugin* p) { return p->DoOnMouseUp(this, button, shift, x, y); }, true);
    if (answer != 2 && m_onMouseUp)
        answer = m_onMouseUp({.chart = this, .button = button, .shift = shift, .x = x, .y = y});
    // Copied because EndDrag resets the drag kind, which is still needed below to tell a zoom from
    // a click.
    const Drag drag = m_drag;
    const QPoint start = m_dragStart;
    EndDrag();
    if (answer == 2 || m_stopMouse || drag == Drag::Cursor)
        return;
    if (drag == Drag::Zoom) {
        const QPoint end(static_cast<int>(x), static_cast<int>(y));
        // Three pixels of movement separate a drag from an unsteady click. From (100,100), a
        // release at (140,150) zooms in, (140,90) undoes the zoom because it ends above the start,
        // and (102,102) does neither.
        if (end.x() > start.x() + 3 && end.y() > start.y() + 3)
            ZoomRect(CRect(start.x(), start.y(), end.x(), end.y()));
        else if (end.x() < start.x() - 3 || end.y() < start.y() - 3)
            UndoZoom();
    }
    DispatchHook([this](CGraphPlugin* p) { return p->DoOnClick(this); });
}

// Returns the topmost active cursor tool within 3 pixels of the mouse, or -1. Tools are drawn in
// list order, so the search runs backwards.
long CGraph::FindCursorToolAt(long x, long y) const
{
    for (long i = GetToolCount() - 1; i >= 0; --i) {
        const auto& t = *m_tools[static_cast<size_t>(i)];
        if (t.toolClass != tcCursor || !t.active)
            continue;
        CTAxis axis(m_axes[t.axis]);
        const long pos = axis.CalcPosValue(t.value);
        // A tool on a horizontal axis is an upright line, so its distance is measured along x; on
        // a vertical axis it is measured along y.
        if (std::labs((axis.GetHorizontal() ? x : y) - pos) <= 3)
            return i;
    }
    return -1;
}

void CGraph::MoveCursorTool(long x, long y)
{
    // The tool may have been removed by a hook since the press that started the drag.
    if (m_dragTool < 0 || m_dragTool >= GetToolCount())
        return;
    auto& t = *m_tools[static_cast<size_t>(m_dragTool)];
    CTAxis axis(m_axes[t.axis]);
    // The new value is stored before the hooks run, so a plug-in that reads the tool sees where it
    // now stands. Whatever the tool's own axis is, the hooks also get the mouse position on the
    // bottom and left axes.
    t.value = axis.CalcPosPoint(axis.GetHorizontal() ? x : y);
    const double xValue = CTAxis(m_axes[atBottom]).CalcPosPoint(x);
    const double yValue = CTAxis(m_axes[atLeft]).CalcPosPoint(y);
    const long tool = m_dragTool;
    DispatchHook([&](CGraphPlugin* p) { return p->DoOnCursorToolChange(this, tool, x, y, xValue, yValue, -1, -1); });
    Repaint();
}

// Ends a drag and a grab whose release will not arrive, because the chart was hidden or a popup
// took the mouse. The grab is cleared after the holder has been told, so during the call it still
// counts as the holder.
void CGraph::ChartMouseCaptureLost()
{
    EndDrag();
    CGraphPlugin* holder = m_grab;
    if (!holder)
        return;
    try {
        holder->DoOnMouseCaptureLost(this);
    } catch (...) {
    }
    m_grab = nullptr;
}

void CGraph::hideEvent(QHideEvent*)
{
    ChartMouseCaptureLost();
}

void CGraph::focusOutEvent(QFocusEvent* event)
{
    // A popup or another window taking the mouse while a button is held.
    if (event && event->reason() == Qt::PopupFocusReason && m_grab)
        ChartMouseCaptureLost();
}

void CGraph::ChartKeyDown(long key, long shift)
{
    // Keys go to the plug-ins alone, up to the first that answers 2; the chart has no key handling
    // of its own.
    DispatchHook([&](CGraphPlugin* p) { return p->DoOnKeyDown(this, key, shift); }, true);
}

namespace {

// The height of one legend row: the legend font's line height and two pixels.
// Rows keep it whatever rectangle a hook gives the legend: a legend cut short
// loses its last rows (a hook moves them off the canvas) rather than
// squeezing every row over the next.
int ChartLegendRowHeight(const ChartFontState& font)
{
    QFont legendFont(QString::fromStdString(font.name));
    // Qt rejects a pixel size below 1, so a height of zero or less is raised.
    legendFont.setPixelSize(std::max(1, font.height));
    return QFontMetrics(legendFont).height() + 2;
}


// Left, right and middle become 1, 2 and 3, the codes the drag rules in ChartMouseDown test for;
// other buttons give 0 and start no drag.
long GraphButtonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 3;
    default: return 0;
    }
}

// The modifiers add up as bits: Shift 1, Alt 2, Control 4, so Shift with Control gives 5.
long GraphShiftState(Qt::KeyboardModifiers m)
{
    long s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::AltModifier) s |= 2;
    if (m & Qt::ControlModifier) s |= 4;
    return s;
}

// Translates Qt's key codes into Windows virtual key codes, which is what the key hooks receive.
long GraphVirtualKey(int key)
{
    switch (key) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    // From the space up to Z, Qt's codes equal the ASCII ones, so A passes through as 65. Keys
    // without a mapping, such as the function keys, give 0.
    default: return key >= 0x20 && key <= 0x5A ? key : 0;
    }
}

} // namespace

void CGraph::mousePressEvent(QMouseEvent* e)
{
    ChartMouseDown(GraphButtonCode(e->button()), GraphShiftState(e->modifiers()), e->x(), e->y());
}

void CGraph::mouseMoveEvent(QMouseEvent* e)
{
    ChartMouseMove(GraphShiftState(e->modifiers()), e->x(), e->y());
}

void CGraph::mouseReleaseEvent(QMouseEvent* e)
{
    ChartMouseUp(GraphButtonCode(e->button()), GraphShiftState(e->modifiers()), e->x(), e->y());
}

void CGraph::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt sends this in place of the second press, so ChartMouseDown does not run for it and no
    // drag begins.
    DispatchHook([this](CGraphPlugin* p) { return p->DoOnDblClick(this); });
}

void CGraph::keyPressEvent(QKeyEvent* e)
{
    // The key code goes out first and the character after it, even if a plug-in took the key. Keys
    // that produce no text, such as the arrows, send just the first of the two.
    ChartKeyDown(GraphVirtualKey(e->key()), GraphShiftState(e->modifiers()));
    if (!e->text().isEmpty()) {
        const long ch = e->text().at(0).unicode();
        DispatchHook([&](CGraphPlugin* p) { return p->DoOnKeyPress(this, ch); }, true);
    }
}

void CGraph::keyReleaseEvent(QKeyEvent* e)
{
    const long key = GraphVirtualKey(e->key()), shift = GraphShiftState(e->modifiers());
    DispatchHook([&](CGraphPlugin* p) { return p->DoOnKeyUp(this, key, shift); }, true);
}

void CGraph::enterEvent(QEvent*)
{
    DispatchHook([this](CGraphPlugin* p) { return p->DoOnEnter(this); });
}

void CGraph::leaveEvent(QEvent*)
{
    DispatchHook([this](CGraphPlugin* p) { return p->DoOnExit(this); });
}

// --- legend, titles, margins, tools ----------------------------------------------

std::vector<long> CGraph::LegendEntries() const
{
    // The result maps legend rows to series indices. With three series and the middle one hidden
    // it is {0, 2}, so row 1 stands for series 2. Layout, drawing and clicking use this same list
    // and so agree on the rows.
    std::vector<long> entries;
    for (long i = 0; i < GetSeriesCount(); ++i)
        if (m_series[i]->active && m_series[i]->showInLegend)
            entries.push_back(i);
    return entries;
}

long CGraph::GetLegendClicked(long x, long y) const
{
    if (!m_legendVisible || !m_legendRect.PtInRect(CPoint(static_cast<int>(x), static_cast<int>(y))))
        return -1;
    const auto entries = LegendEntries();
    if (entries.empty())
        return -1;
    // The rows begin 3 pixels below the legend's top, as DrawLegend places them. With rows of 16
    // pixels, a click 40 below the top gives 37 / 16, row 2. Clicks below the last row give -1.
    const long row = std::max(0L, (y - m_legendRect.top - 3) / ChartLegendRowHeight(*m_legendFont));
    return row < static_cast<long>(entries.size()) ? entries[row] : -1;
}

void CGraph::SetTitleText(long line, const std::string& text)
{
    if (line < 0 || line > 16)
        return;
    if (static_cast<size_t>(line) >= m_titles.size())
        m_titles.resize(line + 1);
    m_titles[line] = text;
}

std::string CGraph::GetTitleText(long line) const
{
    return line >= 0 && static_cast<size_t>(line) < m_titles.size() ? m_titles[line] : std::string();
}

namespace {

std::vector<std::string> SubHeaderLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    // The comparison includes the end of the text so that a trailing line break yields a last
    // empty line: "a\n" gives "a" and "". An empty text gives one empty line.
    while (from <= text.size()) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    return lines;
}

} // namespace

void CGraph::SetSubHeaderText(const std::string& text)
{
    // An unchanged text returns early, so plug-ins may set it repeatedly without forcing a render
    // each time.
    if (text == m_subHeader)
        return;
    m_subHeader = text;
    Repaint();
}

void CGraph::SetSubHeaderVisible(BOOL visible)
{
    if ((visible != 0) == m_subHeaderVisible)
        return;
    m_subHeaderVisible = visible != 0;
    Repaint();
}

long CGraph::GetSubHeaderHeight() const
{
    if (!m_subHeaderVisible || m_subHeader.empty())
        return 0;
    // Each line takes the title font's height and 4 pixels, the step DrawTitles uses too. Two
    // lines at a height of 13 need 34 pixels. Hidden or empty gives 0, which DrawTitles reads as
    // nothing to draw.
    return static_cast<long>(SubHeaderLines(m_subHeader).size()) * (m_titleFont->height + 4);
}

void CGraph::SetMargins(long left, long top, long right, long bottom)
{
    // In pixels, added to the percentages of the panel margins in Layout. No repaint is requested
    // here.
    m_margins = CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
}

long CGraph::AddTool(long toolClass)
{
    // Other tool classes are refused with -1. The returned index shifts when an earlier tool is
    // removed.
    if (toolClass != tcCursor && toolClass != tcColorLine && toolClass != tcAnnotation)
        return -1;
    auto t = std::make_shared<ChartToolState>();
    t->toolClass = toolClass;
    m_tools.push_back(std::move(t));
    return GetToolCount() - 1;
}

CTTool CGraph::GetTool(long index) const
{
    return index >= 0 && index < GetToolCount() ? CTTool(m_tools[index]) : CTTool();
}

BOOL CGraph::RemoveTool(long index)
{
    if (index < 0 || index >= GetToolCount())
        return FALSE;
    m_tools.erase(m_tools.begin() + index);
    return TRUE;
}

// --- 3-D --------------------------------------------------------------------------------

long CGraph::GetDepthSize() const
{
    // The depth is a percentage of the plot's shorter side: a plot of 400 by 300 at 15 percent is
    // 45 pixels deep. It depends on m_plot and is therefore current only once Layout has run.
    if (!m_aspect.view3D)
        return 0;
    return std::max(0L, static_cast<long>(std::lround(std::min(m_plot.Width(), m_plot.Height()) * m_aspect.chart3DPercent / 100.0)));
}

// How far the back of the chart is moved against its front, to the right and up. The y is positive
// for upwards, so callers subtract it from a screen coordinate.
QPoint CGraph::GetDepthOffset() const
{
    if (!m_aspect.view3D)
        return QPoint(0, 0);
    // At 45 degrees the depth goes as far right as up.
    const double depth = static_cast<double>(GetDepthSize()) * M_SQRT2;
    // The factor of the square root of 2 cancels the cosine of 45 degrees: a depth of 45 then
    // gives an offset of (45, 45).
    const double angle = m_aspect.orthoAngle * M_PI / 180.0;
    return QPoint(static_cast<int>(std::lround(depth * std::cos(angle))),
                  static_cast<int>(std::lround(depth * std::sin(angle))));
}

namespace {

// A point turned by the view about the plot's centre: rotation about the
// vertical axis, then elevation about the horizontal one; depth is how far
// back it then lies.
struct STurnedPoint
{
    double x = 0, y = 0, depth = 0;
};

STurnedPoint TurnPoint(const ChartAspect& aspect, double px, double py, double pz)
{
    // An angle of 360 means not turned, and smaller values turn one way. In the orthogonal view
    // both angles are 0 and the point comes back unchanged, with its depth equal to pz.
    const double rot = aspect.orthogonal ? 0.0 : (aspect.rotation - 360) * M_PI / 180.0;
    const double elev = aspect.orthogonal ? 0.0 : (aspect.elevation - 360) * M_PI / 180.0;
    const double rz = px * std::sin(rot) + pz * std::cos(rot);
    return {px * std::cos(rot) - pz * std::sin(rot), py * std::cos(elev) - rz * std::sin(elev),
            py * std::sin(elev) + rz * std::cos(elev)};
}

} // namespace

// How far back a point lies once turned, for sorting from back to front. A flat or orthogonal view
// gives 0 for every point, and DrawSurface then keeps its order of rows.
double CGraph::ProjectedDepth(double x, double y, double z) const
{
    if (!m_aspect.view3D || m_aspect.orthogonal)
        return 0.0;
    const double cx = (m_plot.left + m_plot.right) / 2.0, cy = (m_plot.top + m_plot.bottom) / 2.0;
    return TurnPoint(m_aspect, x - cx, y - cy, z - GetDepthSize() / 2.0).depth;
}

// Maps a pixel position and a depth, 0 at the front, to where it appears on the chart. A flat view
// returns x and y as they are, without zoom or offset.
QPointF CGraph::Project(double x, double y, double z) const
{
    if (!m_aspect.view3D)
        return QPointF(x, y);
    // Turned around the plot's centre; perspective shrinks what lies
    // further back.
    const double cx = (m_plot.left + m_plot.right) / 2.0, cy = (m_plot.top + m_plot.bottom) / 2.0;
    // The depth is measured from its middle, so the chart turns about the centre of its volume and
    // not about its front face.
    const double pz = z - GetDepthSize() / 2.0;
    const STurnedPoint turned = TurnPoint(m_aspect, x - cx, y - cy, pz);
    double rx = turned.x, ry = turned.y, rz2 = turned.depth;
    if (m_aspect.orthogonal) {
        // The orthogonal view: depth moves right and up along the
        // orthogonal angle (as far right as up at 45 degrees).
        const double angle = m_aspect.orthoAngle * M_PI / 180.0;
        // Depth moves the point right and, since y grows downwards, up by subtraction. TurnPoint
        // left the point unturned, so this shift is all that shows the depth.
        rx += pz * M_SQRT2 * std::cos(angle);
        ry -= pz * M_SQRT2 * std::sin(angle);
        rz2 = 0;
    }
    double scale = m_aspect.zoom / 100.0;
    if (!m_aspect.orthogonal && m_aspect.perspective > 0) {
        // The stronger the perspective, the closer the viewer. A plot of 400 by 300 at 100 is seen
        // from 700 pixels, and a point 70 further back is drawn at 700 / 770, about 91 percent.
        // The lower limits of 1 prevent division by zero or a negative scale for points near the
        // viewer.
        const double distance = std::max(1.0, (m_plot.Width() + m_plot.Height()) * 100.0 / m_aspect.perspective);
        scale *= distance / std::max(1.0, distance + rz2);
    }
    return QPointF(cx + rx * scale + m_aspect.horizOffset, cy + ry * scale + m_aspect.vertOffset);
}

// --- canvas, cursor, timer ------------------------------------------------------------

CDC* CGraph::GetCanvasDC()
{
    if (m_canvas->renderDC)
        return m_canvas->renderDC;
    if (m_dirty || m_picture.isNull())
        GetPicture();
    if (m_picture.isNull())
        return nullptr;
    if (!m_canvas->pictureDC)
        m_canvas->pictureDC = std::make_unique<CDC>(&m_picture);
    return m_canvas->pictureDC.get();
}

void CGraph::SetChartCursor(long code)
{
    // Forgetting the series cursor makes the next move over a series save the shape set here as
    // the one to return to.
    m_cursorCode = code;
    m_seriesCursor = crDefault;
    ShowCursorShape(code);
}

void CGraph::ShowCursorShape(long code)
{
    switch (code) {
    case crSizeWE: setCursor(Qt::SizeHorCursor); break;
    case crSizeNS: setCursor(Qt::SizeVerCursor); break;
    case crSizeAll: setCursor(Qt::SizeAllCursor); break;
    case crHandPoint: setCursor(Qt::PointingHandCursor); break;
    case crCross: setCursor(Qt::CrossCursor); break;
    // Other codes, crDefault among them, give the cursor back to Qt, which then shows the
    // parent's.
    default: unsetCursor(); break;
    }
}

void CGraph::SetTimerInterval(long ms)
{
    // An interval of 0 would make Qt fire the timer whenever the event loop is idle, so 1 ms is
    // the least.
    m_timerInterval = std::max(1L, ms);
    m_timer->setInterval(static_cast<int>(m_timerInterval));
}

void CGraph::SetTimerEnabled(BOOL enabled)
{
    if (enabled)
        m_timer->start(static_cast<int>(m_timerInterval));
    else
        m_timer->stop();
}

BOOL CGraph::GetTimerEnabled() const
{
    return m_timer->isActive();
}

// --- drawing ---------------------------------------------------------------------

void CGraph::Repaint()
{
    m_dirty = true;
    if (m_autoRepaint && !m_blockRepaints)
        update();
}

void CGraph::SetTitleVisible(long line, BOOL visible)
{
    if (line < 0)
        return;
    // The list stores hidden lines, so a line beyond its end counts as visible and a new title
    // shows without a call to this method.
    if (static_cast<size_t>(line) >= m_titleHidden.size())
        m_titleHidden.resize(static_cast<size_t>(line) + 1, false);
    m_titleHidden[static_cast<size_t>(line)] = !visible;
    Repaint();
}

BOOL CGraph::GetTitleVisible(long line) const
{
    return line < 0 || static_cast<size_t>(line) >= m_titleHidden.size() || !m_titleHidden[static_cast<size_t>(line)];
}

void CGraph::SetAxisTitleSize(long axis, long size)
{
    if (axis >= 0 && axis < kChartAxisCount)
        m_axisTitleSizes[axis] = size;
}

long CGraph::GetAxisTitleSize(long axis) const
{
    return axis >= 0 && axis < kChartAxisCount ? m_axisTitleSizes[axis] : 0;
}

void CGraph::ExportCopyToClipboardBitmap()
{
    // GetPicture renders first if anything changed, so the copy matches the current settings.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(GetPicture());
}

// Lifts a block on repaints and renders at once instead of waiting for the paint event.
void CGraph::ChartRepaint()
{
    m_blockRepaints = false;
    m_dirty = true;
    // A hook may call this during a render. The picture cannot be rendered inside itself, so the
    // stale mark and update() carry the request over to the next paint.
    if (!m_rendering)
        GetPicture();
    update();
}

// Returns the cached picture and renders it only when it is stale or the widget's size changed.
// The reference is to the member, so its contents change with the next render.
const QImage& CGraph::GetPicture()
{
    // A widget without width or height still gets one pixel, because an empty QImage is null and
    // cannot be painted on.
    const QSize size(std::max(1, width()), std::max(1, height()));
    // While repaints are blocked the old picture is kept even if it is stale. A size change still
    // renders, as the old picture would not fill the widget.
    if (m_blockRepaints && !m_picture.isNull() && m_picture.size() == size) {
        return m_picture;
    }
    if (m_dirty || m_picture.size() != size) {
        ++m_renderCount;
        // The drawing context refers to the picture that is about to be painted over or replaced.
        // GetCanvasDC makes a new one on demand.
        m_canvas->pictureDC.reset();
        if (m_picture.size() != size)
            m_picture = QImage(size, QImage::Format_RGB32);
        // Cleared before rendering, so that a Repaint called by a hook during Render marks the
        // picture stale again and is not lost.
        m_dirty = false;
        QPainter painter(&m_picture);
        Render(painter, QRect(QPoint(0, 0), size), FALSE);
    } else if (m_canvas->pictureDC) {
        // Nothing to render, but plug-ins or the zoom band may have drawn through GetCanvasDC
        // since; that is flushed before the picture is handed out.
        m_canvas->pictureDC->Flush();
    }
    return m_picture;
}

void CGraph::paintEvent(QPaintEvent*)
{
    const QImage& picture = GetPicture();
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

void CGraph::resizeEvent(QResizeEvent*)
{
    m_dirty = true;
    DispatchHook([this](CGraphPlugin* p) { return p->DoOnResize(this); });
}

// Divides the rectangle from the outside in: margins, titles, legend, axis labels and titles, then
// the 3-D depth. What remains becomes m_plot, and the axes get their pixel ranges from it. The
// order matters because each step starts from the edges the previous one left.
void CGraph::Layout(QPainter& painter, const QRect& rect)
{
    // QRect's right is the last pixel, while CRect's is one past it: a chart 400 wide from 0 has
    // 399 there and 400 here.
    m_chartRect = CRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    QFont labelFont(QString::fromStdString(m_axes[atLeft]->labelsFont->name));
    labelFont.setPixelSize(std::max(1, m_axes[atLeft]->labelsFont->height));
    const QFontMetrics fm(labelFont);
    const int textHeight = fm.height();
    m_bottomLabelsHeight = textHeight;
    const int width = m_chartRect.Width(), height = m_chartRect.Height();
    // Pixels and percentages add up: at a width of 800, a margin of 10 pixels and a panel margin
    // of 3 percent put the left edge at 34.
    int left = m_chartRect.left + m_margins.left + width * m_panelMargins.left / 100;
    int top = m_chartRect.top + m_margins.top + height * m_panelMargins.top / 100;
    int right = m_chartRect.right - m_margins.right - width * m_panelMargins.right / 100;
    int bottom = m_chartRect.bottom - m_margins.bottom - height * m_panelMargins.bottom / 100;
    // Must skip the same lines and use the same height as DrawTitles, or the titles would run into
    // the plot or leave a gap.
    for (size_t line = 0; line < m_titles.size(); ++line)
        if (!m_titles[line].empty() && GetTitleVisible(static_cast<long>(line)))
            top += m_titleFont->height + 4;
    top += static_cast<int>(GetSubHeaderHeight());
    // The legend.
    m_legendRect = CRect();
    const auto entries = LegendEntries();
    if (m_legendVisible && !entries.empty()) {
        QFont legendFont(QString::fromStdString(m_legendFont->name));
        legendFont.setPixelSize(std::max(1, m_legendFont->height));
        const QFontMetrics lm(legendFont);
        int textWidth = 0;
        for (long i : entries)
            textWidth = std::max(textWidth, lm.horizontalAdvance(kalvix::ui::ToQString(std::string_view(m_series[i]->title))));
        const int rowHeight = ChartLegendRowHeight(*m_legendFont);
        const int rows = static_cast<int>(entries.size());
        // The 30 pixels are the 24 before the text, where DrawLegend puts the line sample, and 6
        // after it. The height adds 3 above and 3 below the rows.
        int w = textWidth + 30, h = rowHeight * rows + 6;
        if (m_legendAlignment == laLeft || m_legendAlignment == laRight) {
            // Beside the plot: rows that do not fit under one another go on in
            // further columns, for which the legend is made wider (up to half
            // the chart). The room left for them allows for a caption above
            // the rows and the bottom axis' labels and title below.
            const int room = (bottom - top) - 6 - 3 * rowHeight - 15 - 2 * (textHeight + 6);
            // A room of 100 pixels with rows of 16 holds 6 per column, so 14 rows need 3 columns.
            // The minimum of 1 covers a chart too low for even a single row.
            const int perColumn = std::max(1, room / std::max(1, rowHeight));
            if (rows > perColumn) {
                const int columns = (rows + perColumn - 1) / perColumn;
                // Three columns of 120 pixels would take 360; on a chart 600 wide they are limited
                // to 300. A single column wider than half the chart keeps its width.
                w = std::min(w * columns, std::max(w, width / 2));
                h = rowHeight * perColumn + 6;
            }
        }
        // The legend takes a strip off the edge it stands at, plus a gap, so the plot shrinks on
        // that side. An alignment other than left, top or bottom is treated as right.
        if (m_legendAlignment == laLeft) {
            m_legendRect = CRect(left, top, left + w, top + h);
            left += w + 8;
        } else if (m_legendAlignment == laTop) {
            m_legendRect = CRect(left, top, left + w, top + h);
            top += h + 4;
        } else if (m_legendAlignment == laBottom) {
            m_legendRect = CRect(left, bottom - h, left + w, bottom);
            bottom -= h + 4;
        } else {
            m_legendRect = CRect(right - w, top, right, top + h);
            right -= w + 8;
        }
        // The hooks work on long copies of the rectangle. The plug-ins go first and the chart's
        // handler sees what they left, so the handler has the last word.
        long l = m_legendRect.left, t = m_legendRect.top, r = m_legendRect.right, b = m_legendRect.bottom;
        DispatchHook([&](CGraphPlugin* p) { return p->DoOnGetLegendRect(this, &l, &t, &r, &b); });
        if (m_onLegendRect)
            m_onLegendRect({.chart = this, .left = &l, .top = &t, .right = &r, .bottom = &b});
        // The corrections that follow can only move the plot's edge inwards; a hook that makes the
        // legend narrower does not give the plot more room.
        m_legendRect = CRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b));
        // A hook that widened the legend towards the plot moves the plot's
        // edge with it, so that the two never overlap.
        if (m_legendAlignment == laRight)
            right = std::min(right, m_legendRect.left - 8);
        else if (m_legendAlignment == laLeft)
            left = std::max(left, m_legendRect.right + 8);
    }
    // Room for a typical number on a vertical axis. It is a fixed sample, so the plot does not
    // shift sideways as the limits change; an axis with a labelsSize uses that instead.
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("-00000.0")) + 6;
    // The pixels an axis needs outside the plot. With a text height of 14, a bottom axis with
    // labels and a title takes 14 + 6 + 14 + 4 = 38; a hidden axis keeps 4.
    auto reserve = [&](int code) {
        const auto& a = *m_axes[code];
        if (!a.visible)
            return 4;
        int size = a.labelsVisible ? (a.horizontal ? textHeight + 6 : (a.labelsSize > 0 ? a.labelsSize + 6 : labelWidth)) : 4;
        if (!a.title.empty())
            size += textHeight + 4;
        return size;
    };
    left += reserve(atLeft);
    right -= reserve(atRight);
    top += m_roomAbovePlot;
    m_topAxisRoom = m_axes[atTop]->visible ? reserve(atTop) : 0;
    // Labels of the vertical axes are centred on their ticks, so the topmost one reaches about
    // half a line above the plot and needs that room even without a top axis.
    top += m_axes[atTop]->visible ? m_topAxisRoom : textHeight / 2;
    m_bottomAxisRoom = reserve(atBottom);
    bottom -= m_bottomAxisRoom;
    // The depth goes right and up, so room for it comes off these two sides. At 45 degrees a free
    // area of 400 by 300 with 15 percent gives up 45 pixels on each. GetDepthSize later works from
    // the smaller plot and gives 38 there, which fits.
    if (m_aspect.view3D) {
        const double depth = std::lround(std::min(right - left, bottom - top) * m_aspect.chart3DPercent / 100.0);
        const double angle = (m_aspect.orthogonal ? m_aspect.orthoAngle : 45) * M_PI / 180.0;
        right -= static_cast<int>(std::lround(depth * M_SQRT2 * std::cos(angle)));
        top += static_cast<int>(std::lround(depth * M_SQRT2 * std::sin(angle)));
    }
    // A chart too small for its margins still gets a plot of one pixel, so later divisions and
    // rectangles keep a positive size.
    if (right <= left) right = left + 1;
    if (bottom <= top) bottom = top + 1;
    m_plot = CRect(left, top, right, bottom);
    // startPx and endPx are the first and last pixel inside the plot, while positionPx is where
    // the axis line stands. For the right and bottom axes that is one past the plot, and the
    // drawing of the right axis moves it in by one.
    for (const auto& a : m_axes) {
        if (a->horizontal) {
            a->startPx = left;
            a->endPx = right - 1;
            a->positionPx = a->code == atTop ? top : bottom;
        } else {
            a->startPx = top;
            a->endPx = bottom - 1;
            a->positionPx = a->code == atRight ? right : left;
        }
    }
    (void)painter;
}

namespace {

// Turns the chart's pen settings into a Qt pen; an invisible one becomes NoPen, so callers can set
// it without a test of their own.
QPen GraphPen(const ChartPenState& p)
{
    if (!p.visible)
        return QPen(Qt::NoPen);
    QPen pen(kalvix::ui::ToQColor(p.colour));
    pen.setWidth(std::max(1, p.width));
    pen.setStyle(ChartQtPenStyle(p.style));
    return pen;
}

QFont GraphFont(const ChartFontState& f)
{
    QFont font(QString::fromStdString(f.name));
    font.setPixelSize(std::max(1, f.height));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

// A label step of 1, 2 or 5 times a power of ten giving about `count` labels.
double GraphNiceStep(double range, int count)
{
    // Written as a negation so that a NaN range is caught as well as zero or a negative one; the
    // step is then 1.
    if (!(range > 0) || count <= 0)
        return 1;
    const double raw = range / count;
    // The power of ten below the raw step. A range of 100 for 8 labels gives 12.5, so p is 10 and
    // the first factor that reaches it is 2: a step of 20, which makes 6 labels from 0 to 100.
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * p)
            return m * p;
    // Reached only if rounding in the logarithm leaves the raw step just above ten times p.
    return 10 * p;
}

} // namespace

// Draws the labels, ticks and grid lines of one axis. The values come from one of three sources,
// tried in this order: the point labels of a bar series, the plug-ins, and even steps. Labels at
// the sides are drawn at once, while those along a horizontal axis are collected and thinned at
// the end, when the widths of all of them are known.
void CGraph::DrawAxisLabels(QPainter& painter, int code)
{
    auto& a = *m_axes[code];
    CTAxis axis(m_axes[code]);
    const double lo = std::min(a.minimum, a.maximum), hi = std::max(a.minimum, a.maximum);
    painter.setFont(GraphFont(*a.labelsFont));
    const QFontMetrics fm(painter.fontMetrics());
    // No label has been placed yet. DrawAxisTicks puts minor ticks between two labels, so it needs
    // to know when there is no earlier one.
    long previous = -1;
    // Labels on a horizontal axis that would run into each other are
    // thinned (their ticks and grid lines stay), as the kit's label
    // separation does: long time texts on a narrow chart stay readable. The
    // labels kept stand at even steps, never a gap of two steps beside
    // labels a step apart. Evenly stepped labels keep the round values, the
    // multiples of n steps (0, 120, ... 1080 s for every second label a
    // minute apart, wherever the axis ends); the labels a plug-in gives keep
    // every n-th counted back from the last one, so the axis says where it
    // ends.
    struct SAcrossLabel
    {
        long left;
        long right;
        int pos;
        QString text;
        long long multiple;   // the value in steps from zero (stepped labels)
    };
    std::vector<SAcrossLabel> across;
    bool stepped = false;
    double labelStep = 1;
    // Two neighbours must stay at least a space apart, and no less than 4 pixels in a small font.
    const int labelGap = std::max(4, fm.horizontalAdvance(QLatin1Char(' ')));
    // Handles one value: text, grid line, ticks, then the label. A hook that empties the text
    // removes just the label; the tick and grid line at that value stay.
    auto drawLabel = [&](double value) {
        std::string text = axis.FormatValue(value);
        if (m_axisLabelEvents)
            DispatchHook([&](CGraphPlugin* p) { return p->DoOnGetAxisLabel(this, code, -1, -1, &text); });
        const int pos = axis.CalcPosValue(value);
        if (a.gridVisible && (code == atLeft || code == atBottom || code == atRight || code == atTop)) {
            painter.setPen(GraphPen(*a.gridPen));
            if (a.horizontal)
                painter.drawLine(pos, m_plot.top, pos, m_plot.bottom - 1);
            else
                painter.drawLine(m_plot.left, pos, m_plot.right - 1, pos);
        }
        DrawAxisTicks(painter, code, pos, previous);
        previous = pos;
        if (!a.labelsVisible || text.empty())
            return;
        painter.setPen(kalvix::ui::ToQColor(a.labelsFont->colour));
        const QString q = kalvix::ui::ToQString(std::string_view(text));
        const int w = fm.horizontalAdvance(q);
        if (code == atBottom || code == atTop) {
            const long left = pos - w / 2;
            // The multiple is rounded because the value came from repeated addition: 360 at a step
            // of 60 is the sixth even if the sum is slightly off. It stays 0 for labels from
            // plug-ins, which are counted by position.
            across.push_back({left, left + w, pos, q, stepped ? std::llround(value / labelStep) : 0});
            return;
        }
        if (code == atLeft || code == atCustom)
            painter.drawText(m_plot.left - 4 - w, pos + fm.ascent() / 2, q);
        else
            painter.drawText(m_plot.right + 4, pos + fm.ascent() / 2, q);
    };
    // The labels of a horizontal axis that are drawn, and drawing them.
    auto drawAcross = [&]() {
        // Widens both labels by the gap and tests for overlap from either side, so it also works
        // on an inverted axis, where the labels run from right to left.
        auto collide = [labelGap](const SAcrossLabel& x, const SAcrossLabel& y) {
            return x.left < y.right + labelGap && x.right + labelGap > y.left;
        };
        std::vector<const SAcrossLabel*> kept;
        // Tries all labels, then every second, every third and so on, until no two neighbours
        // collide. Each attempt starts from the full list, which keeps the gaps even.
        for (std::size_t every = 1; every <= across.size(); ++every) {
            kept.clear();
            const auto n = static_cast<long long>(every);
            // Stepped labels stay if their multiple divides by n; adding n handles negative ones,
            // as -3 % 2 is -1 in C++ and becomes 1. Labels from plug-ins count from the end: of 7
            // labels every third keeps 0, 3 and 6.
            for (std::size_t i = 0; i < across.size(); ++i)
                if (stepped ? (across[i].multiple % n + n) % n == 0 : (across.size() - 1 - i) % every == 0)
                    kept.push_back(&across[i]);
            // No multiple of so many steps on a short axis: its last label.
            if (kept.empty())
                kept.push_back(&across.back());
            bool apart = true;
            for (std::size_t i = 1; apart && i < kept.size(); ++i)
                apart = !collide(*kept[i], *kept[i - 1]);
            if (apart)
                break;
        }
        painter.setPen(kalvix::ui::ToQColor(a.labelsFont->colour));
        for (const SAcrossLabel* label : kept) {
            const int x = label->pos - static_cast<int>(label->right - label->left) / 2;
            if (code == atBottom)
                painter.drawText(x, m_plot.bottom + 4 + fm.ascent(), label->text);
            else
                painter.drawText(x, m_plot.top - 4 - fm.descent(), label->text);
        }
        across.clear();
    };
    // A bar series with point labels on the bottom axis writes its points'
    // labels under them instead of the axis' values.
    if (code == atBottom && a.labelsVisible) {
        for (const auto& series : m_series) {
            if (!series->active || series->seriesClass != scBar || !series->barLabelsOnAxis)
                continue;
            painter.setPen(kalvix::ui::ToQColor(a.labelsFont->colour));
            for (size_t i = 0; i < series->Count() && i < series->labels.size(); ++i) {
                if (series->labels[i].empty() || series->x[i] < lo || series->x[i] > hi)
                    continue;
                const QString q = kalvix::ui::ToQString(std::string_view(series->labels[i]));
                const int pos = axis.CalcPosValue(series->x[i]);
                painter.drawText(pos - fm.horizontalAdvance(q) / 2, m_plot.bottom + 4 + fm.ascent(), q);
            }
            return;
        }
    }
    // Labels the plug-ins give, else evenly stepped ones.
    double value = lo;
    BOOL more = TRUE;
    // Asking for index 0 also finds out whether any plug-in supplies labels: a nonzero answer
    // selects this source, and value then holds the first one.
    const int given = DispatchHook([&](CGraphPlugin* p) { return p->DoOnGetNextAxisLabel(this, code, 0, &value, &more); });
    if (given) {
        // Stops after 1000 values, so a plug-in that keeps asking for more cannot hang the paint.
        for (long index = 0; index < 1000 && more; ) {
            // The billionth of the range lets a label exactly on a limit through despite rounding.
            // A value off the axis is not drawn, but the walk goes on to the next.
            if (value >= lo - 1e-9 * (hi - lo) && value <= hi + 1e-9 * (hi - lo))
                drawLabel(value);
            ++index;
            // Reset before each question, so the walk ends unless a plug-in asks again to
            // continue.
            more = FALSE;
            DispatchHook([&](CGraphPlugin* p) { return p->DoOnGetNextAxisLabel(this, code, index, &value, &more); });
        }
        drawAcross();
        return;
    }
    const int span = std::abs(a.endPx - a.startPx);
    // About one label per 80 pixels across and per 40 upwards, since numbers are wider than they
    // are high. An axis of 640 pixels across asks for 8.
    const int labelsWanted = std::max(2, span / (a.horizontal ? 80 : 40));
    // The axis' own increment counts only if it gives fewer than 1000 steps: an increment of 1 on
    // an axis of 0..5000 is passed over for a calculated step.
    const double step = a.increment > 0 && (hi - lo) / a.increment < 1000 ? a.increment : GraphNiceStep(hi - lo, labelsWanted);
    // Both must be set before the first drawLabel, which uses them to number the labels for
    // thinning.
    stepped = true;
    labelStep = step;
    // Starts at the first multiple of the step within the axis: from 13 with a step of 5 that is
    // 15. The small allowances keep labels that fall exactly on a limit.
    for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-9; v += step)
        drawLabel(v);
    drawAcross();
}

void CGraph::DrawAxisTicks(QPainter& painter, int code, long pos, long previous)
{
    const auto& a = *m_axes[code];
    // The depth and custom axes get labels at most, but no ticks.
    if (code == atDepth || code == atCustom)
        return;
    // Outward direction from the axis line: down, left, right or up.
    const int out = code == atBottom || code == atRight ? 1 : -1;
    // The right axis stands one pixel past the plot, so its ticks start at the last plot column,
    // where DrawAxes also draws the line.
    const long axisLine = a.positionPx == m_plot.right ? m_plot.right - 1 : a.positionPx;
    auto tick = [&](long at, long from, long to) {
        if (a.horizontal)
            painter.drawLine(at, axisLine + out * from, at, axisLine + out * to);
        else
            painter.drawLine(axisLine + out * from, at, axisLine + out * to, at);
    };
    if (a.ticksVisible && a.ticksPen->visible && a.tickLength > 0) {
        painter.setPen(GraphPen(*a.ticksPen));
        tick(pos, 0, a.tickLength);
    }
    if (a.innerTicksVisible && a.innerTicksPen->visible && a.innerTickLength > 0) {
        painter.setPen(GraphPen(*a.innerTicksPen));
        // The negative length turns the outward direction round, so inner ticks point into the
        // plot.
        tick(pos, 0, -a.innerTickLength);
    }
    if (previous >= 0 && a.minorTicksVisible && a.minorTicksPen->visible && a.minorTickCount > 0 &&
        a.minorTickLength > 0) {
        painter.setPen(GraphPen(*a.minorTicksPen));
        // Divides the distance between two labels evenly: from 100 to 150 with 4 minor ticks they
        // stand at 110, 120, 130 and 140. Multiplying before dividing keeps rounding errors from
        // adding up. No minor ticks appear outside the first and last label.
        for (int k = 1; k <= a.minorTickCount; ++k)
            tick(previous + (pos - previous) * k / (a.minorTickCount + 1), 0, a.minorTickLength);
    }
}

void CGraph::DrawAxes(QPainter& painter)
{
    for (int code : {atLeft, atRight, atTop, atBottom, atCustom}) {
        const auto& a = *m_axes[code];
        if (!a.visible)
            continue;
        // The labels bring the grid lines with them, so they come first and the axis line is drawn
        // over the grid.
        DrawAxisLabels(painter, code);
        painter.setPen(GraphPen(*a.axisPen));
        if (a.horizontal)
            painter.drawLine(m_plot.left, a.positionPx, m_plot.right - 1, a.positionPx);
        else
            painter.drawLine(a.positionPx == m_plot.right ? m_plot.right - 1 : a.positionPx, m_plot.top,
                             a.positionPx == m_plot.right ? m_plot.right - 1 : a.positionPx, m_plot.bottom - 1);
        if (!a.title.empty()) {
            painter.setFont(GraphFont(*a.titleFont));
            painter.setPen(kalvix::ui::ToQColor(a.titleFont->colour));
            const QString q = kalvix::ui::ToQString(std::string_view(a.title));
            const QFontMetrics fm(painter.fontMetrics());
            if (a.horizontal) {
                // The bottom title is placed from the chart's lower edge upwards, inside the
                // margins, so it stays put when the labels' height changes. The top title is
                // placed from the plot.
                const int y = code == atBottom ? m_chartRect.bottom - m_margins.bottom -
                                                     m_chartRect.Height() * m_panelMargins.bottom / 100 - fm.descent() - 1
                                               : m_plot.top - 2 * fm.height();
                painter.drawText((m_plot.left + m_plot.right - fm.horizontalAdvance(q)) / 2, y, q);
            } else {
                painter.save();
                const int x = code == atRight ? m_chartRect.right - m_margins.right - fm.descent()
                                              : m_chartRect.left + m_margins.left + fm.ascent();
                // Moves the origin to the middle of the axis and turns by a quarter, so that
                // drawing from minus half the text width centres the title, reading upwards. The
                // restore below removes the turn for the next axis.
                painter.translate(x, (m_plot.top + m_plot.bottom) / 2);
                painter.rotate(-90);
                painter.drawText(-fm.horizontalAdvance(q) / 2, 0, q);
                painter.restore();
            }
        }
    }
}

namespace {

// A line series drawn alone in opaque colours, without pointers or marks:
// its pixels do not depend on the series under it.
bool IsDrawnBeside(const ChartSeriesState& s)
{
    return s.active && (s.seriesClass == scFastLine || (s.seriesClass == scLine && !s.pointerVisible)) && !s.marksVisible;
}

// Lays the opaque pixels of the layer (drawn at `at` of the target) over the
// target, rows [top, bottom) of the layer; a pixel partly covered blends as
// source over.
void LayLayerRows(uchar* target, qsizetype targetStride, const QImage& layer, const QPoint& at, int top, int bottom)
{
    const int width = layer.width();
    for (int y = top; y < bottom; ++y) {
        const auto* from = reinterpret_cast<const quint32*>(layer.constScanLine(y));
        // The layer covers just the drawn area, so its row and column 0 belong at the offset given
        // by at. Calls with separate row ranges touch separate pixels and may run at the same
        // time.
        auto* to = reinterpret_cast<quint32*>(target + (y + at.y()) * targetStride) + at.x();
        for (int x = 0; x < width; ++x) {
            const quint32 pixel = from[x];
            const quint32 alpha = pixel >> 24;
            if (alpha == 0)
                continue;
            // Most pixels of a line layer are either empty or opaque; these two shortcuts leave
            // the arithmetic to the few in between.
            if (alpha == 255) {
                to[x] = pixel;
                continue;
            }
            const quint32 keep = 255 - alpha;
            const quint32 d = to[x];
            // Works on red and blue together, each in its own 16 bits, where 255 * 255 still fits.
            // The next line divides both by 255 with rounding: a channel of 200 with keep at 128
            // gives 25600 and comes out as 100.
            quint32 rb = (d & 0xff00ff) * keep;
            rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
            quint32 ag = ((d >> 8) & 0xff00ff) * keep;
            // Alpha and green are handled the same way, but the result stays in the upper byte of
            // each half, where these channels belong, so it is not shifted back.
            ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
            // The layer's colours are already multiplied by their alpha, so they are added as they
            // are.
            to[x] = pixel + (rb | ag);
        }
    }
}

} // namespace

// The runner is called with a number of parts and a function to run for each part's index. It must
// not return before the parts are done, because DrawSeriesBeside uses their results, and the
// variables they refer to, straight afterwards. The minimum of 1 protects a division there.
void CGraph::SetSeriesDrawRunner(PartsRunner runner, std::function<int()> threads, std::size_t pointsPerGroup)
{
    m_seriesDrawRunner = std::move(runner);
    m_seriesDrawThreads = std::move(threads);
    m_pointsPerGroup = std::max<std::size_t>(1, pointsPerGroup);
}

// Draws the active series in list order, so later ones lie on top, with the before and after hooks
// around them. Runs of plain line series are first offered to DrawSeriesBeside.
void CGraph::DrawSeriesAll(QPainter& painter)
{
    const QRect plot(m_plot.left, m_plot.top, m_plot.Width(), m_plot.Height());
    const long count = GetSeriesCount();
    long alone = 0;   // the series before this are drawn one after the other
    for (long i = 0; i < count; ++i) {
        const auto& s = m_series[i];
        if (!s->active)
            continue;
        // Once a run was refused, alone points past its end, so its remaining series are not
        // offered again one by one.
        if (i >= alone && IsDrawnBeside(*s)) {
            // The run of such series (inactive ones among them) drawn side by
            // side when long enough, else one after the other.
            long end = i + 1;
            while (end < count && (!m_series[end]->active || IsDrawnBeside(*m_series[end])))
                ++end;
            if (DrawSeriesBeside(painter, i, end)) {
                // The loop's own increment then goes on to the first series after the run.
                i = end - 1;
                continue;
            }
            alone = end;
        }
        DispatchHook([&](CGraphPlugin* p) { return p->DoOnSeriesBeforeDrawValues(this, i); });
        if (s->seriesClass == scSurface)
            DrawSurface(painter, *s);
        else if (s->seriesClass == scBar && m_aspect.view3D && m_aspect.orthogonal)
            DrawChartBars3D(painter, *s, CTAxis(m_axes[s->horizontalAxis]).GetMap(),
                            CTAxis(m_axes[s->verticalAxis]).GetMap(), plot, GetDepthOffset());
        else
            DrawChartSeries(painter, *s, CTAxis(m_axes[s->horizontalAxis]).GetMap(), CTAxis(m_axes[s->verticalAxis]).GetMap(), plot);
        DispatchHook([&](CGraphPlugin* p) { return p->DoOnSeriesAfterDrawValues(this, i); });
    }
}

// Draws the series from first up to, but not including, last on separate transparent layers in
// parallel, then lays these over the chart in order. False means that nothing was drawn and no
// hook was called, so the caller can draw the run in the usual way; new checks must therefore stay
// above the first dispatch.
bool CGraph::DrawSeriesBeside(QPainter& painter, long first, long last)
{
    // Worth it for long series only, on the chart's own kind of picture.
    constexpr int kMostGroups = 8;
    // Printing stays with the painter, because layers would turn its lines into pixels. A single
    // series leaves nothing to share out.
    if (!m_seriesDrawRunner || !m_seriesDrawThreads || m_printing || last - first < 2)
        return false;
    auto* target = painter.device() && painter.device()->devType() == QInternal::Image ? static_cast<QImage*>(painter.device()) : nullptr;
    // The layers are written straight into the picture's memory, past the painter. That matches
    // normal drawing only without a transform, opacity or special composition mode, and with
    // 32-bit pixels in one of these two formats.
    if (target == nullptr || painter.transform().type() != QTransform::TxNone || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || painter.opacity() != 1.0 || target->devicePixelRatio() != 1.0
        || (target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    const QRect plot(m_plot.left, m_plot.top, m_plot.Width(), m_plot.Height());
    const QRect area = plot.intersected(target->rect());
    if (area.isEmpty())
        return false;
    std::vector<long> drawn;
    size_t points = 0;
    for (long i = first; i < last; ++i)
        if (m_series[i]->active) {
            drawn.push_back(i);
            points += m_series[i]->Count();
        }
    // A group is worth its picture from some points on.
    const int groups = std::min({m_seriesDrawThreads(), kMostGroups, static_cast<int>(drawn.size()),
                                 static_cast<int>(points / m_pointsPerGroup)});
    if (groups < 2)
        return false;
    // Consecutive series in groups of about as many points each.
    std::vector<size_t> bounds{0};
    size_t sum = 0;
    for (size_t k = 0; k < drawn.size() && static_cast<int>(bounds.size()) < groups; ++k) {
        sum += m_series[drawn[k]]->Count();
        // Closes a group once the running sum reaches its share of the points. For counts of 50,
        // 10 and 40 in 2 groups, the first series alone reaches half, and the other two form the
        // second group. The integer products avoid fractions.
        if (sum * static_cast<size_t>(groups) >= points * bounds.size())
            bounds.push_back(k + 1);
    }
    // The last group takes whatever is left, unless the loop already ended exactly there.
    if (bounds.back() != drawn.size())
        bounds.push_back(drawn.size());
    const size_t layerCount = bounds.size() - 1;
    // The hooks run here on the calling thread, in series order and before any layer is drawn,
    // since plug-ins may change series or draw on the canvas. The after hooks likewise wait until
    // the layers are in place.
    for (long i : drawn)
        DispatchHook([&](CGraphPlugin* p) { return p->DoOnSeriesBeforeDrawValues(this, i); });
    std::vector<QImage> layers(layerCount);
    // Each part writes its own layer and just reads the series and axes, so the parts need no lock
    // between them.
    m_seriesDrawRunner(layerCount, [&](size_t g) {
        QImage& layer = layers[g];
        layer = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter on(&layer);
        // Series are drawn in chart coordinates; the shift brings the area's top left corner to
        // the layer's origin.
        on.translate(-area.left(), -area.top());
        for (size_t k = bounds[g]; k < bounds[g + 1]; ++k) {
            const ChartSeriesState& s = *m_series[drawn[k]];
            DrawChartSeries(on, s, CTAxis(m_axes[s.horizontalAxis]).GetMap(), CTAxis(m_axes[s.verticalAxis]).GetMap(), plot);
        }
    });
    // The pictures laid in order, in bands of rows side by side (the target's
    // bits taken here: it is not shared while its painter is active). A
    // group whose picture could not be had is drawn on the chart in its turn.
    uchar* bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    // Handled one group after the other, mixing finished layers and direct drawing, so that the
    // series still cover one another in list order.
    if (std::any_of(layers.begin(), layers.end(), [](const QImage& layer) { return layer.isNull(); })) {
        for (size_t g = 0; g < layerCount; ++g) {
            if (!layers[g].isNull()) {
                LayLayerRows(bits, stride, layers[g], area.topLeft(), 0, area.height());
                continue;
            }
            for (size_t k = bounds[g]; k < bounds[g + 1]; ++k) {
                const ChartSeriesState& s = *m_series[drawn[k]];
                DrawChartSeries(painter, s, CTAxis(m_axes[s.horizontalAxis]).GetMap(), CTAxis(m_axes[s.verticalAxis]).GetMap(), plot);
            }
        }
    } else {
        // A band has at least 16 rows where the height allows, so small plots are not split
        // finely. A plot 300 high with 4 threads gets 4 bands.
        const int bands = std::max(1, std::min(m_seriesDrawThreads(), area.height() / 16));
        m_seriesDrawRunner(static_cast<size_t>(bands), [&](size_t b) {
            // Both edges come from the same formula, so neighbouring bands meet exactly: for 300
            // rows in 4 bands, band 1 covers 75 to 150. The wide type keeps the product from
            // overflowing.
            const int top = static_cast<int>(area.height() * static_cast<long long>(b) / bands);
            const int bottom = static_cast<int>(area.height() * static_cast<long long>(b + 1) / bands);
            // Within a band the layers go on in series order, which keeps the later series on top
            // although the bands finish in no fixed order.
            for (const QImage& layer : layers)
                LayLayerRows(bits, stride, layer, area.topLeft(), top, bottom);
        });
    }
    for (long i : drawn)
        DispatchHook([&](CGraphPlugin* p) { return p->DoOnSeriesAfterDrawValues(this, i); });
    return true;
}

// Draws a grid of points as filled four-sided tiles, the farthest first, so that nearer ones cover
// them. The points are stored column by column with gridDepth points each, so point r of column c
// has the index c * depth + r.
void CGraph::DrawSurface(QPainter& painter, const ChartSeriesState& s)
{
    const size_t depth = static_cast<size_t>(s.gridDepth);
    // A tile needs two rows and two columns, and each point needs a z value; without them nothing
    // is drawn.
    if (depth < 2 || s.z.size() != s.Count() || s.Count() < 2 * depth)
        return;
    const size_t columns = s.Count() / depth;
    const ChartAxisMap h = CTAxis(m_axes[s.horizontalAxis]).GetMap();
    const ChartAxisMap v = CTAxis(m_axes[s.verticalAxis]).GetMap();
    const auto& d = *m_axes[atDepth];
    const double depthSize = static_cast<double>(GetDepthSize());
    const double depthRange = d.maximum - d.minimum;
    auto zPixel = [&](double z) {
        // Turns z into pixels of depth, 0 at the front. A depth axis without a range puts
        // everything at the front instead of dividing by zero.
        const double t = depthRange != 0 ? (z - d.minimum) / depthRange : 0.0;
        return (d.inverted ? 1.0 - t : t) * depthSize;
    };
    auto at = [&](size_t i) { return Project(h.ToPixel(s.x[i]), v.ToPixel(s.y[i]), zPixel(s.z[i])); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen outline = s.outlinePen->visible ? GraphPen(*s.outlinePen) : QPen(Qt::NoPen);
    // Rows from the back (largest depth pixel) to the front.
    std::vector<size_t> rows(depth - 1);
    for (size_t r = 0; r + 1 < depth; ++r)
        rows[r] = r;
    // The rows are compared by the z of their first column, which stands for the whole row.
    std::sort(rows.begin(), rows.end(), [&](size_t a, size_t b) { return zPixel(s.z[a]) > zPixel(s.z[b]); });
    struct SQuad
    {
        size_t corner;     // its first point; the others follow in the grid
        double distance;   // how far back its centre lies once turned
    };
    std::vector<SQuad> quads;
    quads.reserve((depth - 1) * (columns - 1));
    for (size_t r : rows)
        for (size_t c = 0; c + 1 < columns; ++c) {
            const size_t i00 = c * depth + r, i11 = (c + 1) * depth + r + 1;
            const double x = (h.ToPixel(s.x[i00]) + h.ToPixel(s.x[i11])) / 2.0;
            const double y = (v.ToPixel(s.y[i00]) + v.ToPixel(s.y[i11])) / 2.0;
            // The middle between two opposite corners serves as the tile's centre, which is enough
            // for ordering the tiles.
            const double z = (zPixel(s.z[i00]) + zPixel(s.z[i11])) / 2.0;
            quads.push_back({i00, ProjectedDepth(x, y, z)});
        }
    // Turned all the way round, the far side of the surface comes first
    // whichever way it faces; the rows' own order stays where they are level.
    std::stable_sort(quads.begin(), quads.end(), [](const SQuad& a, const SQuad& b) { return a.distance > b.distance; });
    for (const SQuad& quad : quads) {
        // In a grid 3 deep, the tile at corner 4 has the neighbours 5 in the same column and 7 and
        // 8 in the next one.
        const size_t i00 = quad.corner, i10 = i00 + depth;
        const size_t i01 = i00 + 1, i11 = i10 + 1;
        const COLORREF colour = s.colours[i00];
        // One corner without a colour leaves the whole tile out, so missing data shows as a hole.
        if (colour == clNone || s.colours[i10] == clNone || s.colours[i01] == clNone || s.colours[i11] == clNone)
            continue;
        // The corners go round the tile's edge. In plain index order the outline would cross
        // itself.
        const QPointF corners[4] = {at(i00), at(i10), at(i11), at(i01)};
        painter.setPen(outline);
        // The first corner gives the whole tile its colour; the automatic value stands for the
        // series' own.
        painter.setBrush(kalvix::ui::ToQColor(colour == clTeeColor ? s.colour : colour));
        painter.drawPolygon(corners, 4);
    }
    painter.restore();
}

void CGraph::DrawTools(QPainter& painter)
{
    for (const auto& t : m_tools) {
        if (!t->active)
            continue;
        if (t->toolClass == tcCursor || t->toolClass == tcColorLine) {
            CTAxis axis(m_axes[t->axis]);
            const int pos = axis.CalcPosValue(t->value);
            painter.setPen(GraphPen(*t->pen));
            if (axis.GetHorizontal()) {
                // A line whose value lies outside the visible range is left out, so it does not
                // cross the labels or the legend.
                if (pos >= m_plot.left && pos < m_plot.right)
                    painter.drawLine(pos, m_plot.top, pos, m_plot.bottom - 1);
            } else if (pos >= m_plot.top && pos < m_plot.bottom) {
                painter.drawLine(m_plot.left, pos, m_plot.right - 1, pos);
            }
        } else if (t->toolClass == tcAnnotation && !t->text.empty()) {
            painter.setFont(GraphFont(*t->font));
            const QFontMetrics fm(painter.fontMetrics());
            const QString q = kalvix::ui::ToQString(std::string_view(t->text));
            // The box grows with the text, with 3 pixels at either side and 2 above and below.
            const QRect box(static_cast<int>(t->left), static_cast<int>(t->top), fm.horizontalAdvance(q) + 6, fm.height() + 4);
            painter.setPen(Qt::black);
            painter.setBrush(t->brush->style == bsClear ? QBrush(Qt::NoBrush) : QBrush(kalvix::ui::ToQColor(t->brush->colour)));
            // Qt draws a rectangle's outline one pixel beyond its width and height, hence the
            // reduction by 1.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            painter.setPen(kalvix::ui::ToQColor(t->font->colour));
            painter.drawText(box, Qt::AlignCenter, q);
        }
    }
}

int CGraph::GetLegendRowHeight() const
{
    return ChartLegendRowHeight(*m_legendFont);
}

void CGraph::DrawLegend(QPainter& painter)
{
    const auto entries = LegendEntries();
    if (!m_legendVisible || entries.empty() || m_legendRect.IsRectEmpty())
        return;
    // A legend plug-in paints over the place: the rows are laid out and
    // asked for as always, but what it paints is not painted under it too (a
    // second title there would stay in a printed page's text).
    int drawn = CGraphPlugin::kLegendByChart;
    // The strongest claim among the plug-ins decides. When paint stays true but titles is false,
    // the box, frame and line samples are still drawn here and just the texts are left out.
    for (const CGraphPlugin* plugin : m_plugins)
        drawn = std::max(drawn, static_cast<int>(plugin->DrawsLegend()));
    const bool paint = drawn < CGraphPlugin::kLegendWhole;
    const bool titles = drawn < CGraphPlugin::kLegendTitles;
    // m_legendRect already includes what the hooks changed during Layout.
    const QRect box(m_legendRect.left, m_legendRect.top, m_legendRect.Width(), m_legendRect.Height());
    if (paint && m_legendShadow > 0)
        painter.fillRect(box.translated(static_cast<int>(m_legendShadow), static_cast<int>(m_legendShadow)), Qt::darkGray);
    if (paint)
        painter.fillRect(box, Qt::white);
    if (paint && m_legendFrame->visible) {
        painter.setPen(GraphPen(*m_legendFrame));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    painter.setFont(GraphFont(*m_legendFont));
    const QFontMetrics fm(painter.fontMetrics());
    const int rowHeight = ChartLegendRowHeight(*m_legendFont);
    for (size_t row = 0; row < entries.size(); ++row) {
        const long i = entries[row];
        // A copy, so a text changed by a hook holds for this drawing and the series keeps its
        // title.
        std::string text = m_series[i]->title;
        DispatchHook([&](CGraphPlugin* p) { return p->DoOnGetLegendText(this, m_legendStyle, static_cast<long>(row), &text); });
        if (m_onLegendText)
            m_onLegendText({.chart = this, .style = m_legendStyle, .index = static_cast<long>(row), .text = &text});
        // The default places stack the rows in one column: with a top of 10 and rows of 16 pixels,
        // row 2 starts at 45. The plug-ins and then the chart's handler may move text and line
        // sample, for instance into a further column.
        long x = m_legendRect.left + 24, y = m_legendRect.top + 3 + static_cast<long>(row) * rowHeight, xColour = m_legendRect.left + 4;
        DispatchHook([&](CGraphPlugin* p) { return p->DoOnGetLegendPos(this, static_cast<long>(row), &x, &y, &xColour); });
        if (m_onLegendPos)
            m_onLegendPos({.chart = this, .index = static_cast<long>(row), .x = &x, .y = &y, .xColour = &xColour});
        // The hooks above have run by now, so a plug-in that paints the legend itself still learns
        // where each row goes.
        if (!paint)
            continue;
        QPen pen(kalvix::ui::ToQColor(m_series[i]->colour));
        pen.setWidth(std::max(1, m_series[i]->linePen->width));
        painter.setPen(pen);
        // The line sample is 16 pixels long and runs through the middle of the row, in the series'
        // colour and pen width.
        const int mid = static_cast<int>(y) + rowHeight / 2;
        painter.drawLine(static_cast<int>(xColour), mid, static_cast<int>(xColour) + 15, mid);
        if (!titles)
            continue;
        painter.setPen(kalvix::ui::ToQColor(m_legendFont->colour));
        painter.drawText(static_cast<int>(x), static_cast<int>(y) + fm.ascent(), kalvix::ui::ToQString(std::string_view(text)));
    }
}

void CGraph::DrawTitles(QPainter& painter)
{
    painter.setFont(GraphFont(*m_titleFont));
    painter.setPen(kalvix::ui::ToQColor(m_titleFont->colour));
    int y = m_chartRect.top + m_margins.top;
    for (size_t line = 0; line < m_titles.size(); ++line) {
        const std::string& t = m_titles[line];
        if (t.empty() || !GetTitleVisible(static_cast<long>(line)))
            continue;
        painter.drawText(QRect(m_chartRect.left, y, m_chartRect.Width(), m_titleFont->height + 4), Qt::AlignHCenter | Qt::AlignTop,
                         kalvix::ui::ToQString(std::string_view(t)));
        // The same step as in Layout, which reserved the room for these lines.
        y += m_titleFont->height + 4;
    }
    if (GetSubHeaderHeight() == 0)
        return;
    // Follows directly below the last visible title, so hiding a title moves the sub-header up.
    for (const std::string& line : SubHeaderLines(m_subHeader)) {
        painter.drawText(QRect(m_chartRect.left, y, m_chartRect.Width(), m_titleFont->height + 4), Qt::AlignHCenter | Qt::AlignTop,
                         kalvix::ui::ToQString(std::string_view(line)));
        y += m_titleFont->height + 4;
    }
}

// Draws the whole chart on a painter, for the picture as well as for printing. Limits and layout
// come first, then panel and walls, axes, series, tools, legend and titles, each over the one
// before. The hooks in between let plug-ins draw at a chosen level.
void CGraph::Render(QPainter& painter, const QRect& rect, BOOL printing)
{
    // A hook that asks for the picture during a render arrives here again; returning at once
    // prevents endless recursion.
    if (m_rendering)
        return;
    m_rendering = true;
    ++m_renderSerial;
    m_printing = printing ? TRUE : FALSE;
    // The fresh drawing contains no zoom band, so the next move must draw one and not try to take
    // one away.
    m_rubberDrawn = false;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setClipRect(rect);
    CDC renderDC(&painter);
    // From the next line on, GetCanvasDC hands out the context on this painter. The previous one
    // is kept so that it can be put back at the end.
    CDC* previousDC = m_canvas->renderDC;
    m_canvas->renderDC = &renderDC;
    // A plug-in that throws leaves the chart as it was before the call:
    // ready to render again, its painter state and drawing context back.
    struct SRenderEnd
    {
        CGraph* chart;
        QPainter& painter;
        CDC* previousDC;
        bool done = false;
        ~SRenderEnd()
        {
            if (done)
                return;
            chart->m_canvas->renderDC = previousDC;
            painter.restore();
            chart->m_printing = FALSE;
            chart->m_rendering = false;
        }
    } renderEnd{this, painter, previousDC};

    // Limits before layout, and both before any drawing, since turning values into pixels needs
    // the axes' limits as well as their pixel ranges.
    AutoScaleAxes();
    Layout(painter, rect);
    // Panel and walls.
    painter.fillRect(rect, kalvix::ui::ToQColor(m_panelColour));
    if (m_drawBorder) {
        painter.setPen(kalvix::ui::ToQColor(m_borderColour));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    const QRect plot(m_plot.left, m_plot.top, m_plot.Width(), m_plot.Height());
    if (m_backWallVisible)
        painter.fillRect(plot, kalvix::ui::ToQColor(m_wallColour));
    if (m_aspect.view3D && m_bottomWallDrawn) {
        // The floor: from the plot's bottom edge back along the depth.
        const QPoint back = GetDepthOffset();
        // The back edge lies to the right and, as screen y grows downwards, above the front edge,
        // so the offset's y is subtracted.
        const QPoint floor[4] = {QPoint(plot.left(), plot.bottom()), QPoint(plot.right(), plot.bottom()),
                                 QPoint(plot.right() + back.x(), plot.bottom() - back.y()),
                                 QPoint(plot.left() + back.x(), plot.bottom() - back.y())};
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kalvix::ui::ToQColor(m_bottomWallColour));
        painter.drawPolygon(floor, 4);
        painter.restore();
    }
    // What a plug-in leaves on the shared painter (a clip to the plot, a
    // pen, a transform) does not reach the chart's own drawing after it.
    auto hook = [&](const std::function<int(CGraphPlugin*)>& call) {
        // The context is flushed before the restore, so that what the plug-ins drew goes out under
        // the painter state they set.
        painter.save();
        DispatchHook(call);
        renderDC.Flush();
        painter.restore();
    };
    // The chart's handler comes before the plug-ins here and after them at the end, so it encloses
    // their drawing.
    if (m_onBeforeDrawChart)
        m_onBeforeDrawChart(this);
    hook([this](CGraphPlugin* p) { return p->DoOnBeforeDrawChart(this); });
    hook([this](CGraphPlugin* p) { return p->DoOnBeforeDrawAxes(this); });
    DrawAxes(painter);
    hook([this](CGraphPlugin* p) { return p->DoOnBeforeDrawSeries(this); });
    DrawSeriesAll(painter);
    DrawTools(painter);
    DrawLegend(painter);
    DrawTitles(painter);
    // Called without the save and restore of the lambda above: just the chart's own handler still
    // follows, and the final restore undoes what is left on the painter.
    DispatchHook([this](CGraphPlugin* p) { return p->DoOnAfterDraw(this); });
    if (m_onAfterDraw)
        m_onAfterDraw(this);

    renderDC.Flush();
    // Tells the guard that the normal way out has been reached, as the lines below do the same
    // work; a second restore would upset the caller's painter.
    renderEnd.done = true;
    m_canvas->renderDC = previousDC;
    painter.restore();
    m_printing = FALSE;
    m_rendering = false;
}
