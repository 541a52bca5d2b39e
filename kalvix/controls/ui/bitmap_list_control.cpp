/*
 * Keeps the items, the selection and the first visible index, and paints from them. Methods that
 * add, insert or replace a picture select that item, scroll to it and ask for a repaint. Painting
 * also feeds back: PaintTo works out how many items fit, and EnsureVisible uses that number for
 * the next scroll. The scroll bar exists only after UpdateLayout has run with m_bFitAll off; its
 * value is the index of the first visible item. ItemSize is shared by layout, painting and clicks,
 * so that a click finds the item drawn under it.
 */
#include "kalvix/controls/ui/bitmap_list_control.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

constexpr int kBitmapListScrollWidth = 17;

} // namespace

CBitmapListControl::CBitmapListControl(QWidget* parent) : QWidget(parent)
{
    // Qt will not clear the background, so PaintTo has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_nFontHeight = FontHeightFromText(LoadStringText(33227).c_str());
    m_pFont = std::make_unique<CFont>();
    m_pFont->CreateFont(m_nFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, GetUICharSet(), OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, LoadStringText(33221).c_str());
}

// Defined here because CFont is only declared in the header, and unique_ptr needs the full type to
// delete it.
CBitmapListControl::~CBitmapListControl() = default;

int CBitmapListControl::FontHeightFromText(const char* text)
{
    int height = 0;
    if (!ParseLeadingInt(text, height) || height < 6 || height > 14)
        height = 8;
    return height;
}

// The new item becomes the selected one. Its bitmap is kept as a bare pointer, so it must stay
// valid as long as the item uses it.
void CBitmapListControl::AddItem(UINT resourceId, const CString& caption, void* userData, CBitmap* bitmap)
{
    m_items.push_back({resourceId, bitmap, caption, userData});
    // The range has to grow before EnsureVisible: QScrollBar limits its value to the range, and
    // the value it settles on is written back to m_nFirstVisible.
    if (m_pScrollBar)
        m_pScrollBar->setRange(0, GetItemCount() - 1);
    m_nSelected = GetItemCount() - 1;
    EnsureVisible();
    update();
}

// An index equal to the item count is refused, so this cannot append or fill an empty list;
// AddItem does that.
void CBitmapListControl::InsertItem(int index, UINT resourceId, const CString& caption, void* userData,
                                    CBitmap* bitmap)
{
    if (index < 0 || index >= GetItemCount())
        return;
    m_items.insert(m_items.begin() + index, {resourceId, bitmap, caption, userData});
    if (m_pScrollBar)
        m_pScrollBar->setRange(0, GetItemCount() - 1);
    m_nSelected = index;
    EnsureVisible();
    update();
}

// The selection moves to the item before: deleting 3 of 0 to 4 selects 2. Deleting item 0 leaves 0
// selected, now the former item 1.
void CBitmapListControl::DeleteSelectedItem()
{
    if (m_nSelected < 0 || m_nSelected >= GetItemCount())
        return;
    m_items.erase(m_items.begin() + m_nSelected);
    if (m_items.empty()) {
        m_nSelected = -1;
        m_nFirstVisible = 0;
    } else {
        if (m_pScrollBar)
            m_pScrollBar->setRange(0, GetItemCount() - 1);
        m_nSelected = std::max(0, m_nSelected - 1);
        // When all remaining items fit, the list goes back to the start so that none stays
        // scrolled out of sight.
        if (m_nVisibleCount < GetItemCount())
            EnsureVisible();
        else
            m_nFirstVisible = 0;
    }
    update();
}

void CBitmapListControl::RemoveAllItems()
{
    m_items.clear();
    m_nSelected = -1;
    m_nFirstVisible = 0;
    update();
}

// A null bitmap is ignored, so a picture can be replaced but not removed. The item is also
// selected.
void CBitmapListControl::SetItemBitmap(CBitmap* bitmap, int index)
{
    if (!bitmap || index < 0 || index >= GetItemCount())
        return;
    m_items[static_cast<size_t>(index)].bitmap = bitmap;
    m_nSelected = index;
    EnsureVisible();
    update();
}

// Accepts -1 for no selection and ignores other values outside the list. It neither scrolls nor
// repaints, so the change shows at the next paint.
void CBitmapListControl::SetSelectedIndex(int index)
{
    if (index >= -1 && index < GetItemCount())
        m_nSelected = index;
}

int CBitmapListControl::SetItemData(int index, void* data)
{
    if (index < 0 || index >= GetItemCount())
        return 0;
    m_items[static_cast<size_t>(index)].userData = data;
    return 1;
}

void* CBitmapListControl::GetItemData(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)].userData : nullptr;
}

// Until UpdateLayout has set the list area, the whole widget counts.
CRect CBitmapListControl::Area() const
{
    return m_rcListArea.IsRectEmpty() ? CRect(0, 0, width(), height()) : m_rcListArea;
}

// Extent of one item along the list. A fixed size wins, then an equal share of the area, else the
// area's other dimension, which makes items square. Five items sharing a height of 300 with a
// caption offset of 10 get (300 - 10) / 5 = 58. The result can be 0 when many items share a small
// area.
int CBitmapListControl::ItemSize() const
{
    if (m_nFixedItemSize > 0)
        return m_nFixedItemSize;
    const CRect area = Area();
    if (m_bFitAll && GetItemCount() > 0)
        return m_bVertical ? (area.Height() - (m_bCaptionMode ? m_nOffset : 0)) / GetItemCount()
                           : area.Width() / GetItemCount();
    return m_bVertical ? area.Width() : area.Height();
}

// Scrolls no further than needed: with 4 visible from 0 and item 6 selected, the first becomes 6 -
// 4 + 1 = 3. Before the first paint m_nVisibleCount is 0, and the list can only scroll back.
void CBitmapListControl::EnsureVisible()
{
    if (m_nSelected < 0)
        return;
    if (m_nSelected < m_nFirstVisible)
        m_nFirstVisible = m_nSelected;
    else if (m_nVisibleCount > 0 && m_nSelected > m_nFirstVisible + m_nVisibleCount - 1)
        m_nFirstVisible = m_nSelected - m_nVisibleCount + 1;
    if (m_pScrollBar)
        m_pScrollBar->setValue(m_nFirstVisible);
}

// Creates the scroll bar on the first call with m_bFitAll off and shows it when the items are
// longer than the area. The widget's size and m_bVertical must be set by then, because the bar's
// place and the list area are worked out at its creation.
void CBitmapListControl::UpdateLayout()
{
    if (m_rcFirst.IsRectEmpty())
        m_rcFirst = CRect(0, 0, width(), height());
    if (m_bFitAll)
        return;
    if (!m_pScrollBar) {
        m_pScrollBar = new QScrollBar(m_bVertical ? Qt::Vertical : Qt::Horizontal, this);
        if (m_bVertical)
            m_pScrollBar->setGeometry(width() - kBitmapListScrollWidth, 0, kBitmapListScrollWidth, height());
        else
            m_pScrollBar->setGeometry(0, height() - kBitmapListScrollWidth, width(), kBitmapListScrollWidth);
        m_pScrollBar->hide();
        // Line and page steps both move by one item.
        m_pScrollBar->setSingleStep(1);
        m_pScrollBar->setPageStep(1);
        connect(m_pScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
            m_nFirstVisible = value;
            update();
        });
        // The bar's strip is left out of the list area even while the bar is hidden, so item sizes
        // do not jump when it appears.
        m_rcListArea = m_bVertical ? CRect(0, 0, width() - kBitmapListScrollWidth, height())
                                   : CRect(0, 0, width(), height() - kBitmapListScrollWidth);
    }
    const CRect area = Area();
    const int length = m_bVertical ? area.Height() : area.Width();
    // With an area 100 wide and 300 high, four square items need 400 and the bar is shown; three
    // need 300 and it is not.
    if (ItemSize() * GetItemCount() > length) {
        // The value is an item index, not a pixel position, so the last item can be scrolled to
        // the top.
        m_pScrollBar->setRange(0, std::max(GetItemCount() - 1, 0));
        m_pScrollBar->show();
    } else {
        m_pScrollBar->hide();
    }
    update();
}

void CBitmapListControl::OnScroll(int delta)
{
    if (!m_pScrollBar)
        return;
    m_nFirstVisible = std::clamp(m_nFirstVisible + delta, m_pScrollBar->minimum(), m_pScrollBar->maximum());
    m_pScrollBar->setValue(m_nFirstVisible);
    update();
}

void CBitmapListControl::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Click(event->pos());
}

void CBitmapListControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Click(event->pos());
}

// Turns a position into an item by dividing by the item size and adding the first visible index. A
// point beyond the last item picks the last one. The selection is stored before the message is
// posted; the message carries no index, so the parent asks GetSelectedIndex().
void CBitmapListControl::Click(const QPoint& point)
{
    if (m_items.empty())
        return;
    const int size = ItemSize();
    // Guards the division below.
    if (size <= 0)
        return;
    // In caption mode a vertical list starts m_nOffset lower. A click at y = 4 with an offset of
    // 10 gives -6, which divides to 0 and picks the first visible item.
    const int along = m_bVertical ? point.y() - (m_bCaptionMode ? m_nOffset : 0) : point.x();
    const int index = along / size + m_nFirstVisible;
    if (index < 0)
        return;
    m_nSelected = std::min(index, GetItemCount() - 1);
    if (QWidget* parent = parentWidget())
        PostMessage(parent, RegisterWindowMessage(kBitmapListClickedMessage), 0, 0);
    update();
}

void CBitmapListControl::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

// Draws the items from m_nFirstVisible on, each as picture, frame and then caption, until one
// starts beyond the area.
void CBitmapListControl::PaintTo(CDC* target)
{
    COffscreenPaint paint(target, width(), height());
    CDC& dc = *paint.DC();
    // The whole client, the hidden bar's strip too: the dialog's layout, not
    // the list, keeps the window's size.
    const CRect client(0, 0, width(), height());
    dc.FillSolidRect(&client, m_clrBackground);
    if (m_items.empty())
        return;
    const CRect area = Area();
    const int size = ItemSize();
    int pictureHeight = 0;
    if (m_bFitAll && m_bCaptionMode)
        pictureHeight = size - m_nOffset;
    else
        pictureHeight = static_cast<int>(m_bVertical ? size * m_dPictureFactor : area.Height() * m_dPictureFactor);
    // Counts whole items only, and has to be refreshed here because EnsureVisible depends on it.
    m_nVisibleCount = m_bFitAll ? GetItemCount() : (size > 0 ? (m_bVertical ? area.Height() : area.Width()) / size : 0);
    CFont* oldFont = dc.SelectObject(m_pFont.get());
    // i is the item's index, n its position on screen, counted from 0.
    for (int i = m_nFirstVisible, n = 0; i < GetItemCount(); ++i, ++n) {
        const SBitmapListControlItem& item = m_items[static_cast<size_t>(i)];
        CRect picture;
        CRect frame;
        if (m_bVertical) {
            int top = n * size + m_nOffset;
            frame = CRect(0, n * size, area.Width(), (n + 1) * size);
            if (m_bFitAll && m_bCaptionMode) {
                // Moves the cell and the picture down together, past the strip ItemSize left out.
                // With size 58 and offset 10, item 1 has its frame from 68 to 126 and its picture
                // from 78 to 126.
                top += m_nOffset;
                frame.OffsetRect(0, m_nOffset);
            }
            if (top > area.bottom)
                break;
            picture = CRect(m_nOffset, top, area.Width() - m_nOffset, top + pictureHeight);
        } else {
            const int left = n * size + m_nOffset;
            if (left > area.right)
                break;
            picture = CRect(left, m_nOffset, (n + 1) * size - m_nOffset, m_nOffset + pictureHeight);
            frame = CRect(n * size, 0, (n + 1) * size, area.Height());
        }
        // Starts with no height, so without a picture the caption space begins just below the
        // picture's top.
        CRect covered(picture.left, picture.top, picture.right, picture.top);
        const CBitmap* bitmap = item.bitmap;
        // A resource picture is loaded for the paint (its colours kept).
        CBitmap loaded;
        QImage resource;
        if (!bitmap && item.resourceId != 0 && kalvix::ui::LoadBitmapResource(item.resourceId, resource) &&
            loaded.CreateFromImage(resource))
            bitmap = &loaded;
        if (bitmap)
            DrawBitmapInRect(&dc, bitmap, picture, m_bKeepAspect, FALSE, FALSE, 0, &covered, SRCCOPY);
        const bool selected = i == m_nSelected;
        if (selected || m_bFrameAll) {
            const int frameWidth = selected ? m_nSelectedFrameWidth : m_nOtherFrameWidth;
            // The frame goes round the picture alone when no caption will be drawn below it;
            // otherwise it takes in the whole cell.
            const bool framePicture = bitmap && (item.caption.IsEmpty() || m_bCaptionMode);
            CRect f;
            if (m_bFrameWholeItem || !framePicture) {
                f = frame;
                f.DeflateRect(m_bVertical ? 3 : 2, m_bVertical ? 3 : 2);
            } else {
                f = covered;
                // Grown by its own width, so the frame lies around the picture and not over it.
                f.InflateRect(frameWidth, frameWidth);
            }
            const COLORREF colour = selected ? m_clrSelection : RGB(0xC0, 0xC0, 0xC0);
            const CRect bands[] = {CRect(f.left, f.top, f.right, f.top + frameWidth),
                                   CRect(f.left, f.bottom - frameWidth, f.right, f.bottom),
                                   CRect(f.left, f.top, f.left + frameWidth, f.bottom),
                                   CRect(f.right - frameWidth, f.top, f.right, f.bottom)};
            for (const CRect& band : bands)
                dc.FillSolidRect(&band, colour);
        }
        if (!m_bCaptionMode && !item.caption.IsEmpty()) {
            CRect space(picture.left, covered.bottom + 2, picture.right, frame.bottom - m_nOffset);
            CRect measure = space;
            // DT_CALCRECT only measures, setting the rectangle to the wrapped text's size. The
            // text is then centred: 50 wide in a space of 80 starts 15 in.
            dc.DrawText(item.caption, &measure, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_VCENTER);
            CRect text(space.left + (space.Width() - measure.Width()) / 2,
                       space.top + (space.Height() - measure.Height()) / 2, 0, 0);
            text.right = text.left + measure.Width();
            text.bottom = text.top + measure.Height();
            if (m_bBoxedCaptions) {
                const CRect box(text.left - 2, text.top - 2, text.right + 3, text.bottom + 2);
                dc.FillSolidRect(&box, 0x00FFFF);
                const int oldMode = dc.SetBkMode(TRANSPARENT);
                dc.DrawText(item.caption, &text, DT_CENTER | DT_VCENTER);
                dc.SetBkMode(oldMode);
                // The outline is drawn after the text, so the brush must be empty or it would
                // paint over the caption.
                CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
                dc.Rectangle(&box);
                dc.SelectObject(oldBrush);
            } else {
                const COLORREF oldText = dc.SetTextColor(m_clrText);
                const COLORREF oldBk = dc.SetBkColor(m_clrBackground);
                dc.DrawText(item.caption, &text, DT_WORDBREAK);
                dc.SetTextColor(oldText);
                dc.SetBkColor(oldBk);
            }
        }
    }
    // Puts the old font back so that m_pFont does not stay selected in the device context.
    dc.SelectObject(oldFont);
}
