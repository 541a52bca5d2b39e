/*
 * Shows a short text in a bordered box over a graph. Creation prepares the font, and showing
 * measures the text with it, places the widget and leaves the drawing to the paint event.
 * Measuring and painting take any device context and share the same font and margins, so they have
 * to be changed together.
 */
#include "kalvix/graph/ui/tools/tool_tip2.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dc.h"
#include "platform/ui/sys_colors.h"

#include <QImage>
#include <QPainter>

#include <cstdlib>

CToolTip2::CToolTip2() : QWidget(nullptr) {}

BOOL CToolTip2::Create(QWidget* graph)
{
    if (!graph)
        return FALSE;
    m_graph = graph;
    const std::string sizeText = LoadStringText(34004);
    int size = std::atoi(sizeText.c_str());
    // An empty or non-numeric text gives 0 from atoi and so ends up as 8 too.
    if (size < 8 || size > 14)
        size = 8;
    m_pointSize = size;
    const int dpi = graph->logicalDpiY() > 0 ? graph->logicalDpiY() : 96;
    std::string face = LoadStringText(34002);
    if (face.empty())
        face = "Arial";
    m_font.DeleteObject();
    // Points become pixels, and the minus sign asks for character height rather than cell height:
    // 8 points at 96 dpi give -11.
    m_font.CreateFont(-MulDiv(size, dpi, 72), 0, 0, 0, 400, 0, 0, 0, GetUICharSet(), 0, 0, 0, 0, face.c_str());
    setParent(graph);
    setGeometry(0, 0, 0, 0);
    hide();
    return TRUE;
}

void CToolTip2::SetText(const std::string& text)
{
    // A text of nothing but white space becomes empty, which Show then refuses. The box is not
    // resized here, so a tip on display needs Hide and Show to fit a new text.
    size_t end = text.find_last_not_of(" \t\r\n");
    m_text = end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

int CToolTip2::Show(const CPoint& point)
{
    if (m_text.empty() || m_shown)
        return 0;
    m_anchorX = point.x;
    m_anchorY = point.y;
    m_shown = TRUE;
    Place(point);
    return 1;
}

void CToolTip2::Hide()
{
    hide();
    m_shown = FALSE;
}

CSize CToolTip2::Measure(CDC* dc)
{
    if (!dc)
        return CSize(0, 0);
    CFont* old = dc->SelectObject(&m_font);
    CRect r(0, 0, 0, 0);
    dc->DrawText(CString(m_text.c_str()), &r, DT_CALCRECT | DT_NOCLIP);
    dc->SelectObject(old);
    // The extra size covers the margins Paint takes off, 3 pixels left and right and 1 above and
    // below, with one spare pixel in the width.
    return CSize(r.Width() + 7, r.Height() + 2);
}

void CToolTip2::Paint(CDC* dc, const CRect& rect)
{
    if (!dc)
        return;
    CFont* oldFont = dc->SelectObject(&m_font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CBrush brush(GetSysColor(COLOR_INFOBK));
    CPen pen(PS_SOLID, 0, GetSysColor(COLOR_INFOTEXT));
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Rectangle(&rect);
    const COLORREF oldText = dc->SetTextColor(GetSysColor(COLOR_INFOTEXT));
    CRect inner(rect.left + 3, rect.top + 1, rect.right - 3, rect.bottom - 1);
    dc->DrawText(CString(m_text.c_str()), &inner, DT_CENTER | DT_VCENTER | DT_NOCLIP);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

void CToolTip2::Place(const CPoint& point)
{
    // A one-pixel image is enough, as the context serves only to measure the text.
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC dc(&scratch);
    const CSize size = Measure(&dc);
    CRect r(0, 0, size.cx, size.cy);
    r.OffsetRect(point.x, point.y);
    // For point (100, 50) and a 40 by 16 tip the corner moves to (80, 66), and the widget is set
    // one pixel further in each direction.
    r.OffsetRect(-size.cx / 2, size.cy);
    setGeometry(r.left + 1, r.top + 1, size.cx, size.cy);
    raise();
    show();
    update();
}

void CToolTip2::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    Paint(&dc, CRect(0, 0, width(), height()));
}
