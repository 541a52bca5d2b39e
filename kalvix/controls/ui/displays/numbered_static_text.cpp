/*
 * Draws numbered coloured boxes together with a text, in one of two ways chosen at paint time by
 * the text itself. A text containing "<<" goes to PaintTo, which hands the items to the
 * placeholder drawing; otherwise paintEvent draws a row of boxes and puts the text after it. The
 * setters change the stored state and request a repaint. Callers count items from 1, while the
 * vector counts from 0.
 */
#include "kalvix/controls/ui/displays/numbered_static_text.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/controls/ui/displays/placeholder_text.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr COLORREF kNumberedItemWhite = RGB(255, 255, 255);
constexpr int kNumberedItemGap = 4;

}  // namespace

CNumberedStaticText::CNumberedStaticText(QWidget* parent)
    : QWidget(parent), m_background(0xFFFFFF)
{
}

CNumberedStaticText::~CNumberedStaticText() = default;

void CNumberedStaticText::SetItemCount(int count)
{
    // Earlier labels and colours are dropped even when the count stays the same, so set the count
    // before the items. A count of 0 or less leaves no items.
    m_items.clear();
    for (int n = 1; n <= count; ++n) {
        CString label;
        label.Format("%d", n);
        m_items.push_back({label, kNumberedItemWhite});
    }
    update();
}

void CNumberedStaticText::SetItemText(int n, const CString& text)
{
    if (!IsItem(n))
        return;
    m_items[static_cast<std::size_t>(n - 1)].label = text;
    update();
}

void CNumberedStaticText::SetItemColour(int n, COLORREF colour)
{
    if (!IsItem(n))
        return;
    m_items[static_cast<std::size_t>(n - 1)].colour = colour;
    update();
}

CString CNumberedStaticText::GetItemText(int n) const
{
    return IsItem(n) ? m_items[static_cast<std::size_t>(n - 1)].label : CString();
}

COLORREF CNumberedStaticText::GetItemColour(int n) const
{
    // The 0 for a missing item is also the value of black, so it does not prove that the item is
    // missing.
    return IsItem(n) ? m_items[static_cast<std::size_t>(n - 1)].colour : 0;
}

void CNumberedStaticText::SetText(const CString& text)
{
    m_text = text;
    update();
}

void CNumberedStaticText::SetBackgroundColour(COLORREF colour)
{
    m_background = colour;
    update();
}

void CNumberedStaticText::PaintTo(CDC* dc)
{
    const CRect client(0, 0, width(), height());
    dc->FillSolidRect(&client, m_background);
    dc->SetBkColor(m_background);
    // The two lists run in parallel: entry 0 of both describes item 1.
    std::vector<CString> texts;
    std::vector<COLORREF> colours;
    for (const SItem& item : m_items) {
        texts.push_back(item.label);
        colours.push_back(item.colour);
    }
    const std::unique_ptr<CFont> font = CreateControlFont(FW_NORMAL, FF_SWISS);
    CFont* old = dc->SelectObject(font.get());
    DrawPlaceholderText(m_text, texts, colours, dc, m_alignment & 3, client, m_background);
    dc->SelectObject(old);
}

void CNumberedStaticText::paintEvent(QPaintEvent*)
{
    // Only the opening mark is looked for, so a text such as "a << b" takes this way too.
    if (m_text.Find("<<") >= 0) {
        CPaintDC dc(this);
        PaintTo(&dc);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), kalvix::ui::ToQColor(m_background));
    const QFontMetrics metrics(font());
    // The box is square and sized by the font, not by its label. A font height of 16 gives a side
    // of 18, so boxes start at 4, 26 and 48.
    const int side = metrics.height() + 2;
    int x = kNumberedItemGap;
    for (const SItem& item : m_items) {
        const QRect box(x, (height() - side) / 2, side, side);
        painter.fillRect(box, kalvix::ui::ToQColor(item.colour));
        painter.setPen(Qt::black);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so
        // shrinking it keeps the frame inside the fill.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.drawText(box, Qt::AlignCenter, kalvix::ui::ToQString(item.label));
        x += side + kNumberedItemGap;
    }
    painter.setPen(Qt::black);
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     kalvix::ui::ToQString(m_text));
}
