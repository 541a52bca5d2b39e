/*
 * Shows the memos of a recipe, a run and an extra list on the chart as text boxes with pointers or
 * as upright lines, and lets the user drag them. BuildItems copies the sources into m_items;
 * DrawMemo paints the items and stores their pixel rectangles, which HitTest later searches for
 * the mouse methods. A drag changes just the item and is reported through m_moved at mouse up; the
 * source memo is not written here, so a rebuild takes the position from the source again.
 * m_dragged and m_currentTip point into m_items or what it owns, so both must be dropped before
 * the items are destroyed.
 */
#include "kalvix/graph/ui/plugins/g_memos.h"

#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/graph/ui/tools/tool_tip2.h"
#include "kalvix/graph/ui/tools/transparent_drawing.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/afxstring.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QImage>

#include <algorithm>
#include <cmath>

SMemoItem::SMemoItem() = default;
SMemoItem::~SMemoItem() = default;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The memo picture as a bitmap; null without a picture.
std::unique_ptr<CBitmap> MemoSymbol(const SMemoItem& item)
{
    // Makes a new bitmap at each call, which the caller owns. The item holds the memo's own
    // picture pointer, so the picture must live as long as the item.
    return item.symbol ? BitmapFromDib(static_cast<HDIB>(const_cast<void*>(item.symbol)), nullptr) : nullptr;
}

} // namespace

CGMemos::CGMemos() : CGraphPlugin("CGMemos") {}

CGMemos::CGMemos(const char* type) : CGraphPlugin(type) {}

CGMemos::CGMemos(CVekfile* run) : CGraphPlugin("CGMemos"), m_run(run), m_process(run ? run->GetProcessFile() : nullptr)
{
    BuildItems();
}

CGMemos::CGMemos(CProcessFile* process) : CGraphPlugin("CGMemos"), m_process(process)
{
    BuildItems();
}

CGMemos::~CGMemos()
{
    // Comes first, since it uses the timer and an item's tooltip, which are both destroyed next.
    HideTooltip();
    delete m_tipTimer;
    m_items.clear();
}

void CGMemos::SetRunFile(CVekfile* run)
{
    m_cursorChanged = FALSE;
    HideTooltip();
    m_run = run;
    m_process = run ? run->GetProcessFile() : nullptr;
    BuildItems();
}

BOOL CGMemos::SetProcessFile(CProcessFile* process)
{
    m_cursorChanged = FALSE;
    HideTooltip();
    m_run = nullptr;
    m_process = process;
    BuildItems();
    return IsActive();
}

const SMemoItem* CGMemos::GetItem(int index) const
{
    return index >= 0 && index < ItemCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

void CGMemos::AddItem(const CMemo& memo, int index, int marker)
{
    auto item = std::make_unique<SMemoItem>();
    // Index and marker lead back from the item to its memo and are passed on in the context and
    // moved events: marker 0 is the recipe, 1 the run, 2 the extra list.
    item->sourceIndex = index;
    item->sourceMarker = marker;
    item->type = memo.GetMemoType();
    item->pointerShown = memo.GetPointerHidden() == 0;
    item->pointerStyle = memo.GetPointerStyle();
    CMilliseconds time;
    double value = 0;
    memo.GetPosition(time, value);
    // Converted in place, so the item holds converted values, and drags and the moved event work
    // in these. The two variables are used again for the end point, so the position must be stored
    // before that.
    if (m_valueCallback)
        m_valueCallback(SValueConversion{-1, &value});
    item->positionTime = time.GetMillisecondsAsDouble();
    item->positionValue = value;
    memo.GetEndPoint(time, value);
    if (m_valueCallback)
        m_valueCallback(SValueConversion{-1, &value});
    item->endTime = time.GetMillisecondsAsDouble();
    item->endValue = value;
    item->text = memo.GetText().GetString();
    item->colour = memo.GetColour();
    item->showValue = memo.m_bShowValue != 0;
    item->symbol = memo.m_pSymbol;
    // The memo names the colour its picture leaves out.
    item->transparent = memo.m_nTransparentColour;
    m_items.push_back(std::move(item));
}

void CGMemos::BuildItems()
{
    // The drag is dropped first because m_dragged points to an item about to be destroyed. A
    // caller that may have a tooltip up must hide it beforehand for the same reason.
    m_dragging = FALSE;
    m_dragged = nullptr;
    m_dragIndex = -1;
    m_items.clear();
    const CRecipe* recipe = m_process ? m_process->GetRecipe() : nullptr;
    m_recipeCount = recipe ? recipe->GetMemoCount() : 0;
    m_runCount = m_run ? m_run->GetMemoCount() : 0;
    m_extraCount = m_extraMemos && m_extraMemos->memos ? std::max(0, m_extraMemos->count) : 0;
    // A null memo is skipped but still counted, so an item's place in m_items can differ from its
    // source index: a recipe with memos 0 and 2 and a null between them gives two items with
    // source indexes 0 and 2.
    for (int i = 0; i < m_recipeCount; ++i)
        if (const CMemo* memo = recipe->GetMemo(i))
            AddItem(*memo, i, 0);
    for (int i = 0; i < m_runCount; ++i)
        if (const CMemo* memo = m_run->GetMemo(i))
            AddItem(*memo, i, 1);
    for (int i = 0; i < m_extraCount; ++i)
        AddItem(m_extraMemos->memos[i], i, 2);
}

bool CGMemos::NeedsWhiteText(COLORREF colour)
{
    // Green counts one and a half times. Pure blue gives 255 and gets white text; pure green gives
    // 382 and a grey of 80 gives 280, and both keep the text colour already set.
    return GetRValue(colour) + GetBValue(colour) + static_cast<int>(1.5 * GetGValue(colour)) < 260;
}

std::string CGMemos::ValueLabel(const SMemoItem& item) const
{
    if (!m_formatter || m_valueFormat.empty())
        return std::string();
    // The format's two "%s" take the time and the value; the text itself is
    // never used as a format.
    return SubstituteFields(
        m_valueFormat,
        {m_formatter->FormatTime(CMilliseconds(static_cast<__int64>(std::llround(item.endTime))), true, false, 0,
                                 false, true),
         m_formatter->FormatValue(item.endValue, m_formatter->GetTemperatureDecimals())});
}

// --- plug-in slots ---------------------------------------------------------------------

BOOL CGMemos::OnAttach(CGraph* graph)
{
    // A count of 1 is accepted and a higher one refused. The type name comes from the constructor,
    // so plug-ins built with different names are counted apart.
    if (graph->CountPlugins(GetType().c_str()) > 1)
        return FALSE;
    HideTooltip();
    return TRUE;
}

void CGMemos::OnDetach(CGraph*)
{
    HideTooltip();
}

void CGMemos::OnEnableChanged()
{
    if (IsAttached())
        HideTooltip();
}

void CGMemos::OnVisibleChanged()
{
    OnEnableChanged();
}

void CGMemos::OnRefresh(BOOL, BOOL)
{
    // Hidden first, because the rebuild destroys the tooltips. A drag in progress ends, and
    // positions not taken over into the source memos are lost.
    HideTooltip();
    BuildItems();
}

int CGMemos::DoOnEnter(CGraph*)
{
    HideTooltip();
    return 0;
}

int CGMemos::DoOnExit(CGraph*)
{
    HideTooltip();
    return 0;
}

// --- drawing ---------------------------------------------------------------------------

int CGMemos::DoOnAfterDraw(CGraph* chart)
{
    if (!IsActive() || !IsVisible())
        return 0;
    // Line memos and printed labels are tested against m_visible, so it is set before they are
    // drawn. The zero rectangle lets through only a line at time 0.
    if (!GetVisibleRect(this, m_visible))
        m_visible.Set(0, 0, 0, 0);
    CTCanvas canvas = chart->GetCanvas();
    const CRect plot = chart->GetPlotRect();
    canvas.ClipRectangle(plot.left, plot.top, plot.right, plot.bottom);
    for (auto& item : m_items)
        if (!(m_dragging && item.get() == m_dragged))
            DrawMemo(*item, EMode::Normal);
    // The dragged memo comes last, as an inverted outline over the finished picture. The next
    // mouse move inverts the same outline again to remove it.
    if (m_dragging && m_dragged)
        DrawMemo(*m_dragged, EMode::Outline);
    // Needs the label sizes that DrawMemo has just put into boxRect. A printed line memo shows its
    // text in this label, as it cannot open a tooltip.
    if (chart->GetPrinting())
        LayOutPrintedLabels();
    canvas.UnClipRectangle();
    return 1;
}

void CGMemos::LayOutPrintedLabels()
{
    CGraph* chart = GetAttachedGraph();
    std::vector<SMemoItem*> lines;
    for (auto& item : m_items)
        if (item->type == 1 && item->positionTime >= m_visible.GetLeft() && item->positionTime <= m_visible.GetRight())
            lines.push_back(item.get());
    std::stable_sort(lines.begin(), lines.end(),
                     [](const SMemoItem* a, const SMemoItem* b) { return a->positionTime < b->positionTime; });
    CTRect box;
    long front = 0, back = 0;
    chart->GetChartBox(box, front, back);
    // The gap is 5 percent of the chart box height. In a box from 0 to 600 it is 30 and the base
    // line is 570; a label 20 high stands at 550 to 570, and the next one, if it overlaps, is
    // raised to 500 to 520.
    const int gap = static_cast<int>(box.GetBottom() - box.GetTop()) * 5 / 100;
    const int baseline = static_cast<int>(box.GetBottom()) - gap;
    const SMemoItem* previous = nullptr;
    for (SMemoItem* item : lines) {
        CRect& r = item->boxRect;
        r.OffsetRect(0, baseline - r.bottom);
        CRect overlap;
        if (previous && overlap.IntersectRect(&r, &previous->boxRect))
            r.OffsetRect(0, previous->boxRect.top - gap - r.bottom);
        previous = item;
    }
    CDC* dc = chart->GetCanvasDC();
    if (!dc)
        return;
    CToolTip2 tip;
    tip.Create(chart);
    for (SMemoItem* item : lines) {
        if (item->text.empty())
            continue;
        tip.SetText(item->text);
        tip.Paint(dc, item->boxRect);
    }
}

void CGMemos::DrawMemo(SMemoItem& item, EMode mode)
{
    CGraph* chart = GetAttachedGraph();
    if (!chart)
        return;
    CTCanvas canvas = chart->GetCanvas();
    CDC* dc = canvas.GetHandleDC();
    if (!dc)
        return;
    const ChartFontState font = *canvas.GetFont().GetState();
    const ChartBrushState brush = *canvas.GetBrush().GetState();
    const ChartPenState pen = *canvas.GetPen().GetState();
    const COLORREF backColour = canvas.GetBackColor();
    const long backMode = canvas.GetBackMode();
    const std::string face = LoadStringText(34002);
    if (!face.empty())
        canvas.GetFont().SetName(face);
    canvas.GetFont().SetHeight(11);
    canvas.GetFont().SetCharset(GetUICharSet());
    // R2_NOT inverts the pixels below, so the same lines drawn twice restore them. DoOnMouseMove
    // depends on this, which is why Outline and Rubber have to draw alike.
    const int oldRop = dc->SetROP2(mode == EMode::Normal ? R2_COPYPEN : R2_NOT);
    const CTAxis bottomAxis = chart->GetAxis(atBottom);
    const CTAxis leftAxis = chart->GetAxis(atLeft);
    const bool editingOutline = mode != EMode::Normal;

    if (item.type == 0 || item.type == 2) {
        std::string label = item.text;
        if (item.showValue) {
            const std::string value = ValueLabel(item);
            if (!value.empty())
                label = label.empty() ? value : label + "\n" + value;
        }
        canvas.TextHeight("M");   // selects the canvas font into the DC
        CRect measure(0, 0, 0, 0);
        dc->DrawText(CString(label.c_str()), &measure, DT_CALCRECT | DT_NOCLIP);
        const int width = measure.Width(), height = measure.Height();
        const CPoint end(static_cast<int>(bottomAxis.CalcXPosValue(item.endTime)),
                         static_cast<int>(leftAxis.CalcYPosValue(item.endValue)));
        CRect text;
        if (item.type == 0) {
            const int cx = static_cast<int>(bottomAxis.CalcXPosValue(item.positionTime));
            const int cy = static_cast<int>(leftAxis.CalcYPosValue(item.positionValue));
            text.SetRect(cx - width / 2, cy - height / 2, cx - width / 2 + width, cy - height / 2 + height);
        } else {
            // A type 2 memo hangs on its end point: 50 pixels to the right of it, or with style 3
            // just beside the picture. A picture 32 wide at pixel 200 puts the text at 221; if
            // there is no picture, the text is centred on the end point.
            int left = end.x + 50;
            if (item.pointerStyle == 3) {
                const std::unique_ptr<CBitmap> symbol = MemoSymbol(item);
                left = symbol ? end.x + symbol->Width() / 2 + 5 : end.x - width / 2;
            }
            text.SetRect(left, end.y - height / 2, left + width, end.y - height / 2 + height);
        }
        // A memo whose place is shown but near an edge of the plot is moved
        // inside it (its pointer still reaches its place): its box and text
        // are never cut off. One whose place is outside stays out of sight.
        const CRect plot = chart->GetPlotRect();
        const CPoint place = item.type == 0 ? text.CenterPoint() : end;
        if (place.x >= plot.left && place.x <= plot.right && place.y >= plot.top && place.y <= plot.bottom) {
            // Gives the offset that brings a span into the plot: for a plot from 50 to 450, a box
            // from 430 to 470 moves by -20. A span longer than the plot is aligned at its left or
            // top, so that the start of the text can be seen.
            auto inside = [](int low, int high, int from, int to) {
                if (high - low > to - from)
                    return from - low;
                return low < from ? from - low : high > to ? to - high : 0;
            };
            text.OffsetRect(inside(text.left - 4, text.right + 4, plot.left, plot.right),
                            inside(text.top - 4, text.bottom + 4, plot.top, plot.bottom));
        }
        CRect box = text;
        box.InflateRect(4, 4);
        const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        const int w2 = box.Width() / 2, h2 = box.Height() / 2;
        // Chooses where the pointer leaves the box. For a box 100 by 20 centred at (200, 100), an
        // end at (320, 105) is more than a full width away and gets the middle of the right side,
        // (250, 100); one at (210, 160) gets the middle of the bottom, (200, 110); one at (280,
        // 115) gets the corner (250, 110). For an end inside the box the centre stays.
        const int dx = std::abs(cx - end.x), dy = std::abs(cy - end.y);
        CPoint attach(cx, cy);
        const int facingX = end.x < cx ? box.left : box.right;
        const int facingY = end.y < cy ? box.top : box.bottom;
        if (dx > 2 * w2) {
            attach.x = facingX;
            if (dy > 2 * h2)
                attach.y = facingY;
        } else {
            if (dx > w2)
                attach.x = facingX;
            if (dy > h2)
                attach.y = facingY;
        }
        if (item.type == 0 && item.pointerShown)
            canvas.Line(attach.x, attach.y, end.x, end.y);
        if (item.pointerShown)
            DrawPointer(item, attach, end);
        item.endPixel = end;
        item.boxRect = box;
        // The box is left out only for a memo that is just its picture: style 3 with no text and
        // no value.
        if (item.showValue || !item.text.empty() || item.pointerStyle != 3) {
            canvas.GetBrush().SetColor(item.colour);
            canvas.GetBrush().SetStyle(editingOutline ? bsClear : bsSolid);
            CTPen p = canvas.GetPen();
            p.SetColor(RGB(0, 0, 0));
            p.SetStyle(psSolid);
            p.SetWidth(0);
            p.SetVisible(TRUE);
            canvas.Rectangle(box.left, box.top, box.right, box.bottom);
            if (!editingOutline) {
                canvas.TextHeight("M");
                const COLORREF oldText = dc->GetTextColor();
                if (NeedsWhiteText(item.colour))
                    dc->SetTextColor(RGB(255, 255, 255));
                const int oldMode = dc->SetBkMode(TRANSPARENT);
                dc->DrawText(CString(label.c_str()), &text, DT_NOCLIP | DT_VCENTER | DT_CENTER);
                dc->SetBkMode(oldMode);
                dc->SetTextColor(oldText);
            }
        }
    } else if (item.type == 1 && item.positionTime >= m_visible.GetLeft() && item.positionTime <= m_visible.GetRight()) {
        CTRect chartBox;
        long front = 0, back = 0;
        chart->GetChartBox(chartBox, front, back);
        const int x = static_cast<int>(bottomAxis.CalcXPosValue(item.positionTime));
        const int top = static_cast<int>(chartBox.GetTop()), bottom = static_cast<int>(chartBox.GetBottom());
        // As wide as the pen: the right edge of a CRect is not part of it, so x - 1, x and x + 1
        // can be hit.
        item.lineRect.SetRect(x - 1, top + 1, x + 2, bottom - 2);
        CTPen p = canvas.GetPen();
        p.SetColor(editingOutline ? RGB(0, 0, 0) : item.colour);
        p.SetWidth(3);
        p.SetStyle(psSolid);
        p.SetVisible(TRUE);
        canvas.Line(x, bottom - 2, x, top + 1);
        // Made at the first drawing and kept with the item, so a changed memo text reaches it
        // through a rebuild.
        if (!item.tooltip) {
            item.tooltip = std::make_unique<CToolTip2>();
            item.tooltip->Create(chart);
            item.tooltip->SetText(item.text);
        }
        if (chart->GetPrinting()) {
            const CSize size = item.tooltip->Measure(dc);
            item.boxRect.SetRect(x - size.cx / 2, bottom, x - size.cx / 2 + size.cx, bottom + size.cy);
        }
    }
    dc->SetROP2(oldRop);
    *canvas.GetFont().GetState() = font;
    *canvas.GetBrush().GetState() = brush;
    *canvas.GetPen().GetState() = pen;
    canvas.SetBackColor(backColour);
    canvas.SetBackMode(backMode);
    chart->update();
}

void CGMemos::DrawPointer(SMemoItem& item, const CPoint& from, const CPoint& to)
{
    CGraph* chart = GetAttachedGraph();
    // The area for grabbing the end point is kept from the screen drawing, as printer pixels would
    // not match the mouse.
    if (!chart->GetPrinting())
        item.endRect.SetRect(to.x - 5, to.y - 5, to.x + 5, to.y + 5);
    CDC* dc = chart->GetCanvasDC();
    if (!dc)
        return;
    if (item.pointerStyle == 3) {
        const std::unique_ptr<CBitmap> symbol = MemoSymbol(item);
        if (symbol)
            DrawTransparentBitmap(dc, symbol.get(), to.x - symbol->Width() / 2, to.y - symbol->Height() / 2,
                                  item.transparent);
        return;
    }
    if (item.pointerStyle == 0)
        return;
    const double length = item.pointerStyle == 1 ? 6 : item.pointerStyle == 2 ? 3 : 0;
    // t is the pointer's angle from the vertical; a level pointer is set apart because it would
    // divide by zero. atan covers half a circle, and sx and sy turn the corners back towards the
    // box for either direction. The corners lie 30 degrees to each side: a pointer straight down
    // with length 6 has them about 3 pixels left and right of the tip and 5 above it.
    const double t = from.y == to.y ? -kPi / 2 : std::atan(static_cast<double>(to.x - from.x) / (to.y - from.y));
    const int sy = from.y < to.y ? -1 : 1;
    const int sx = from.y == to.y ? (from.x < to.x ? 1 : -1) : sy;
    const double u = t - kPi / 6, v = kPi / 3 - t;
    const POINT points[4] = {
        {to.x, to.y},
        {to.x + sx * static_cast<int>(std::cos(v) * length), to.y + sy * static_cast<int>(std::sin(v) * length)},
        {to.x + sx * static_cast<int>(std::sin(u) * length), to.y + sy * static_cast<int>(std::cos(u) * length)},
        {to.x, to.y}};
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CBrush brush(RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Polygon(points, 4);
    // The old objects go back before pen and brush are destroyed at the end of the method, since a
    // GDI object must not be deleted while it is selected.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

// --- hit test and mouse ---------------------------------------------------------------

int CGMemos::HitTest(const CPoint& point, int& part) const
{
    // The first match in list order wins, and within a memo the box goes before the end point.
    // part becomes 0 for the box, 1 for the end point and 2 for a line.
    for (int i = 0; i < ItemCount(); ++i) {
        const SMemoItem& item = *m_items[static_cast<size_t>(i)];
        if (item.type == 0 || item.type == 2) {
            if (item.boxRect.PtInRect(point)) {
                part = 0;
                return i;
            }
            if ((item.type == 2 || item.pointerShown) && item.endRect.PtInRect(point)) {
                part = 1;
                return i;
            }
        } else if (item.type == 1 && item.lineRect.PtInRect(point)) {
            part = 2;
            return i;
        }
    }
    return -1;
}

int CGMemos::DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y)
{
    if (!IsActive())
        return 0;
    HideTooltip();
    if (!IsEditable())
        return 0;
    const CPoint point(static_cast<int>(x), static_cast<int>(y));
    int part = 0;
    const int index = HitTest(point, part);
    if (index < 0)
        return 0;
    if (button == 1 && shift == 4) {
        m_dragPart = part;
        m_dragIndex = index;
        m_dragged = m_items[static_cast<size_t>(index)].get();
        m_lastDrag = point;
        // Set before Repaint, which then draws this memo as the outline that the first mouse move
        // inverts again. The mouse grab and the switched-off zoom last until DoOnMouseUp.
        m_dragging = TRUE;
        PiGrabMouseEvents();
        chart->SetZoomEnabled(FALSE);
        chart->Repaint();
    } else if (button == 2 && m_context) {
        m_context(SMemoContextEvent{m_items[static_cast<size_t>(index)]->sourceIndex, point,
                                    m_items[static_cast<size_t>(index)]->sourceMarker});
    }
    return 0;
}

void CGMemos::MoveDragged(long x, long y)
{
    CGraph* chart = GetAttachedGraph();
    const CTAxis bottomAxis = chart->GetAxis(atBottom);
    const CTAxis leftAxis = chart->GetAxis(atLeft);
    const CRect plot = chart->GetPlotRect();
    SMemoItem& item = *m_dragged;
    if (m_dragPart == 2) {
        const long clamped = std::clamp<long>(x, plot.left + 2, plot.right - 2);
        item.positionTime = bottomAxis.CalcPosPoint(clamped);
        return;
    }
    if (m_dragPart == 1) {
        x = std::clamp<long>(x, plot.left + 2, plot.right - 2);
        y = std::clamp<long>(y, plot.top + 2, plot.bottom - 2);
    }
    const double dt = bottomAxis.CalcPosPoint(x) - bottomAxis.CalcPosPoint(m_lastDrag.x);
    const double dv = leftAxis.CalcPosPoint(y) - leftAxis.CalcPosPoint(m_lastDrag.y);
    item.positionTime += dt;
    item.positionValue += dv;
    // Dragging the box of a type 0 memo leaves its end point in place and the pointer stretches;
    // dragging the end point takes the box along. For type 2 both move in either case.
    if (m_dragPart == 1 || item.type == 2) {
        item.endTime += dt;
        item.endValue += dv;
    }
    // Stores the clamped place for an end point. With the raw one, the way back from outside the
    // plot would also be counted and part the end point from the mouse.
    m_lastDrag = CPoint(static_cast<int>(x), static_cast<int>(y));
}

int CGMemos::DoOnMouseMove(CGraph* chart, long shift, long x, long y)
{
    // A repeated message for the same place would hide the tooltip and start its delay again, so
    // it is dropped.
    if (x == m_lastMouseX && y == m_lastMouseY)
        return 0;
    m_lastMouseX = x;
    m_lastMouseY = y;
    if (!IsActive())
        return 0;
    HideTooltip();
    CTCanvas canvas = chart->GetCanvas();
    const CRect plot = chart->GetPlotRect();
    if (m_dragging && m_dragged) {
        // The drawing state is this chart's own: another chart rendering
        // does not hold up the drag.
        if (!chart->IsRendering()) {
            chart->ChartStopMouse();
            canvas.ClipRectangle(plot.left, plot.top, plot.right, plot.bottom);
            // The first call removes the outline at the old place, so it has to come before
            // MoveDragged; the second draws it at the new one.
            DrawMemo(*m_dragged, EMode::Rubber);
            MoveDragged(x, y);
            DrawMemo(*m_dragged, EMode::Rubber);
            canvas.UnClipRectangle();
        }
        return 2;
    }
    int part = 0;
    const int index = HitTest(CPoint(static_cast<int>(x), static_cast<int>(y)), part);
    if (index >= 0) {
        SMemoItem& item = *m_items[static_cast<size_t>(index)];
        if (IsEditable() && shift == 4) {
            m_cursorChanged = TRUE;
            chart->SetChartCursor(part == 2 ? crSizeWE : crSizeAll);
        }
        if (part == 2 && item.tooltip)
            ArmTooltip(item);
    } else if (m_cursorChanged) {
        m_cursorChanged = FALSE;
        chart->SetChartCursor(crDefault);
    }
    return 0;
}

int CGMemos::DoOnMouseUp(CGraph* chart, long, long, long, long)
{
    HideTooltip();
    if (!m_dragging)
        return 0;
    chart->ChartStopMouse();
    PiReleaseMouseEvents();
    chart->SetZoomEnabled(TRUE);
    m_dragging = FALSE;
    chart->Repaint();
    // Also called after a click without movement, then with unchanged numbers. m_dragged is not
    // read again after the handler returns.
    if (m_moved && m_dragged)
        m_moved(SMemoMovedEvent{this, m_run, m_process, m_dragged->sourceIndex, m_dragged->sourceMarker,
                                m_dragged->endTime, m_dragged->endValue, m_dragged->positionTime,
                                m_dragged->positionValue});
    return 2;
}

// --- tooltips --------------------------------------------------------------------------

void CGMemos::ArmTooltip(SMemoItem& item)
{
    HideTooltip();
    m_currentTip = item.tooltip.get();
    if (!m_tipTimer) {
        m_tipTimer = new CTimer();
        m_tipTimer->CreateTimerWindow(GetAttachedGraph());
        m_tipTimer->SetCallback([this](const STimerTick& tick) { return OnTooltipTimer(tick); });
    }
    m_tipTimer->SetInterval(500);
    m_tipTimer->Enable(TRUE);
}

void CGMemos::HideTooltip()
{
    if (!m_currentTip)
        return;
    if (m_tipTimer)
        m_tipTimer->Enable(FALSE);
    m_currentTip->Hide();
    m_currentTip = nullptr;
}

int CGMemos::OnTooltipTimer(const STimerTick& tick)
{
    if (!m_currentTip || tick.timer != m_tipTimer)
        return 0;
    // The interval doubles as the state: at 500 the delay is over and the tip opens where the
    // mouse is now; the tick 5000 milliseconds later closes it. The 500 here must match the one in
    // ArmTooltip.
    if (m_tipTimer->GetInterval() == 500) {
        long x = 0, y = 0;
        GetAttachedGraph()->GetMousePosition(x, y);
        m_currentTip->Show(CPoint(static_cast<int>(x), static_cast<int>(y)));
        m_tipTimer->SetInterval(5000);
    } else {
        HideTooltip();
    }
    return 2;
}
