#include "kalvix/foundation/ui/map_ctrl.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QPainter>
#include <algorithm>

CMapCtrl::CMapCtrl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CMapCtrl::~CMapCtrl() = default;

void CMapCtrl::AddItem(SMapItem* item)
{
    if (item)
        m_items.emplace_back(item);
}

SMapItem* CMapCtrl::GetItem(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[index].get();
}

void CMapCtrl::Redraw()
{
    m_picture = QImage();
    repaint();
}

int CMapCtrl::ColumnSpacing(int width) const
{
    if (m_fixedColumnSpacing)
        return m_fixedColumnSpacing;
    if (m_columns >= 2)
        return (width - m_rightMargin - m_leftMargin) / (m_columns - 1);
    return 70;
}

int CMapCtrl::ColumnOffset(int width) const
{
    if (m_fixedColumnSpacing) {
        const int a = m_fixedColumnSpacing;
        return (width - a * m_columns) / 2 + a / 2 - m_diameter / 2;
    }
    return m_leftMargin;
}

double CMapCtrl::RowSpacing(int height) const
{
    // A map of one row has no spacing to share out (all rows on the top line).
    if (m_rows < 2)
        return 0.0;
    return static_cast<double>(height - m_bottomMargin - m_topMargin - m_lineWidth) / (m_rows - 1);
}

int CMapCtrl::RowLineY(int row, int height) const
{
    return static_cast<int>(row * RowSpacing(height)) + m_topMargin;
}

CRect CMapCtrl::CircleRect(const SMapItem& item, const CSize& client) const
{
    const int x = item.column * ColumnSpacing(client.cx) + ColumnOffset(client.cx);
    const int y = RowLineY(item.row, client.cy) + m_lineWidth / 2 - m_diameter / 2;
    return CRect(x, y, x + m_diameter, y + m_diameter);
}

void CMapCtrl::DrawMap(CDC* dc, const CRect& client)
{
    if (!dc)
        return;
    dc->FillSolidRect(&client, RGB(236, 233, 216));
    if (!m_visible)
        return;
    const CSize size(client.Width(), client.Height());
    const int spacing = ColumnSpacing(size.cx);
    const double rowSpacing = RowSpacing(size.cy);
    const int lw = m_lineWidth;
    CPen circlePen(PS_SOLID, 3, RGB(0, 0, 0));
    CBrush done(RGB(0, 255, 0)), notYet(RGB(255, 255, 255)), current(RGB(255, 190, 30));
    CFont* oldFont = m_pLabelFont ? dc->SelectObject(m_pLabelFont) : nullptr;
    auto bar = [&](int x1, int y1, int x2, int y2) {
        CRect r(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
        if (!r.IsRectEmpty())
            dc->FillSolidRect(&r, RGB(0, 0, 0));
    };
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (const auto& node : m_items) {
        const CRect circle = CircleRect(*node, size);
        const int rowY = RowLineY(node->row, size.cy);
        // Bars first, so the circles sit on top of them.
        if (!node->links.empty()) {
            const int g = circle.right + spacing / 2 - m_diameter / 2;
            bar(circle.right, rowY, g, rowY + lw);
            for (const SMapItem* target : node->links) {
                if (!target)
                    continue;
                const CRect targetCircle = CircleRect(*target, size);
                const int targetY = RowLineY(target->row, size.cy);
                const int targetGap = g + (target->column - node->column - 1) * spacing;
                if (target->row == node->row) {
                    bar(g, rowY, targetCircle.left, rowY + lw);
                } else if (node->route) {
                    bar(g - lw / 2, std::min(rowY, targetY), g - lw / 2 + lw, std::max(rowY, targetY) + lw);
                    bar(g - lw / 2, targetY, targetCircle.left, targetY + lw);
                } else {
                    bar(g, rowY, targetGap, rowY + lw);
                    bar(targetGap - lw / 2, std::min(rowY, targetY), targetGap - lw / 2 + lw,
                        std::max(rowY, targetY) + lw);
                    bar(targetGap - lw / 2, targetY, targetCircle.left, targetY + lw);
                }
            }
        }
    }
    for (const auto& node : m_items) {
        const CRect circle = CircleRect(*node, size);
        CPen* oldPen = dc->SelectObject(&circlePen);
        CBrush* oldBrush = dc->SelectObject(node->state == 0 ? &done : node->state == 1 ? &notYet : &current);
        dc->Ellipse(&circle);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
        if (!node->label.IsEmpty()) {
            const int centre = circle.left + m_diameter / 2;
            CRect box(centre - spacing, circle.bottom + 2, centre + spacing,
                      circle.bottom + 2 + static_cast<int>(3 * rowSpacing));
            CRect measured = box;
            dc->DrawText(node->label, &measured, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
            CRect place(centre - measured.Width() / 2, box.top, centre - measured.Width() / 2 + measured.Width(),
                        box.top + measured.Height());
            dc->DrawText(node->label, &place, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
        }
    }
    dc->SetBkMode(oldMode);
    if (oldFont)
        dc->SelectObject(oldFont);
}

const QImage& CMapCtrl::Picture()
{
    if (m_picture.isNull() || m_picture.size() != size()) {
        m_picture = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
        CDC dc(&m_picture);
        DrawMap(&dc, CRect(0, 0, width(), height()));
    }
    return m_picture;
}

void CMapCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Picture());
}

void CMapCtrl::resizeEvent(QResizeEvent* event)
{
    m_picture = QImage();
    QWidget::resizeEvent(event);
}
