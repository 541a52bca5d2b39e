/*
 * Lays out and paints a vertical list of word-wrapped paragraphs with optional markers. AddItem
 * creates the child widgets of an item, and the first paint runs Layout, which measures the texts,
 * stacks the rows, may spread them over the free height and then moves the widgets. Nothing here
 * clears m_bLaidOut, so a later change of items, fonts, gaps or size takes effect only through a
 * direct Layout call. The bullet markers paint themselves from values copied into them when the
 * item is added.
 */
#include "kalvix/controls/ui/bullet_point_list.h"

#include "kalvix/foundation/ui/ui_font.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

// --- CBulletPointStaticControl ----------------------------------------------------------

CBulletPointStaticControl::CBulletPointStaticControl(QWidget* parent) : QWidget(parent) {}

CBulletPointStaticControl::~CBulletPointStaticControl() = default;

// Sets the size of the drawn mark, not of the widget: by default a 6 x 6 mark sits in a 13 x 13
// window. It does not ask for a repaint.
void CBulletPointStaticControl::SetSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
}

void CBulletPointStaticControl::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

// Centres the mark in the widget; a 6 x 6 mark in a 13 x 13 window fills the box from (3, 3) to
// (9, 9). A style other than 0, 1 or 2 draws nothing.
void CBulletPointStaticControl::PaintTo(CDC* dc)
{
    const CRect C(0, 0, width(), height());
    const int cx = C.left + (C.right - C.left) / 2;
    const int cy = C.top + (C.bottom - C.top) / 2;
    // Right and bottom are counted from left and top so that odd sizes keep their last pixel: with
    // cx 6 and width 7 the box runs from 3 to 10, where cx + 7 / 2 would stop at 9.
    const CRect B(cx - m_nWidth / 2, cy - m_nHeight / 2, cx - m_nWidth / 2 + m_nWidth, cy - m_nHeight / 2 + m_nHeight);
    if (m_nStyle == 0) {
        dc->FillSolidRect(&B, m_clrColour);
    } else if (m_nStyle == 1) {
        CBrush brush(m_clrColour);
        CBrush* old = dc->SelectObject(&brush);
        const POINT points[] = {{cx, B.top}, {B.right, cy}, {cx, B.bottom}, {B.left, cy}};
        dc->Polygon(points, 4);
        dc->SelectObject(old);
    } else if (m_nStyle == 2) {
        CPen pen(PS_SOLID, 1, m_clrColour);
        CPen* old = dc->SelectObject(&pen);
        // The first four legs are the corner brackets, the last two form the small cross at the
        // centre.
        const POINT legs[][3] = {{{B.left, B.top + 1}, {B.left, B.top}, {B.left + 1, B.top}},
                                 {{B.right, B.top + 1}, {B.right, B.top}, {B.right - 1, B.top}},
                                 {{B.left + 1, B.bottom}, {B.left, B.bottom}, {B.left, B.bottom - 1}},
                                 {{B.right - 1, B.bottom}, {B.right, B.bottom}, {B.right, B.bottom - 1}},
                                 {{cx, cy}, {cx - 1, cy}, {cx + 1, cy}},
                                 {{cx, cy}, {cx, cy + 1}, {cx, cy - 1}}};
        for (const auto& leg : legs) {
            dc->MoveTo(leg[0]);
            dc->LineTo(leg[1]);
            dc->LineTo(leg[2]);
        }
        dc->SelectObject(old);
    }
}

// --- CBulletPointList -------------------------------------------------------------------------

SBulletPointItem::~SBulletPointItem() = default;

CBulletPointList::CBulletPointList(QWidget* parent) : QWidget(parent) {}

CBulletPointList::~CBulletPointList()
{
    // The items hold plain pointers that their own destructor leaves alone, so they are released
    // here. A Qt child that is deleted leaves its parent's child list, so the QWidget destructor
    // does not meet these again.
    for (auto& item : m_items) {
        delete item->marker;
        delete item->textWindow;
        delete item->picture;
    }
}

// On the early return the item is not stored and stays with the caller.
void CBulletPointList::AddItem(SBulletPointItem* item)
{
    if (!item || !parentWidget())
        return;
    // An item of kind 1 without a picture gets no marker; Layout then gives the marker no width
    // but still applies the picture indent.
    if (item->kind == 0) {
        auto* bullet = new CBulletPointStaticControl(this);
        bullet->setGeometry(0, 0, m_nBulletWindowSize, m_nBulletWindowSize);
        // Size, style and colour are copied now, so the list's bullet fields must be set before
        // the item is added.
        bullet->SetSize(m_nBulletWidth, m_nBulletHeight);
        bullet->SetStyle(m_nBulletStyle);
        bullet->SetColour(m_clrBullet);
        // Ids follow creation order, marker before text: a first item with a bullet uses 10000 and
        // 10001.
        kalvix::ui::SetControlId(bullet, m_nNextId++);
        bullet->show();
        item->marker = bullet;
    } else if (item->kind == 1 && item->picture) {
        auto* picture = new QLabel(this);
        picture->setPixmap(QPixmap::fromImage(item->picture->Image()));
        picture->setGeometry(0, 0, item->picture->Width(), item->picture->Height());
        kalvix::ui::SetControlId(picture, m_nNextId++);
        picture->show();
        item->marker = picture;
    }
    item->textWindow = new QLabel(this);
    item->textWindow->setWordWrap(true);
    item->textWindow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    kalvix::ui::SetControlId(item->textWindow, m_nNextId++);
    item->textWindow->show();
    m_items.emplace_back(item);
}

// The pointer stays valid while further items are added, because the vector moves only the owning
// pointers.
SBulletPointItem* CBulletPointList::GetItem(int index) const
{
    return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

void CBulletPointList::paintEvent(QPaintEvent*)
{
    // Layout waits for the first paint so that it works with the list's actual width.
    if (!m_bLaidOut)
        Layout();
    CPaintDC dc(this);
    PaintBackground(&dc);
}

void CBulletPointList::PaintBackground(CDC* dc)
{
    if (!m_bCustomBackground || !m_pBackgroundBrush)
        return;
    const CRect client(0, 0, width(), height());
    dc->FillRect(&client, m_pBackgroundBrush);
}

void CBulletPointList::Layout()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // The custom font wins. The own font is built once from the parent's font and kept, so a later
    // change of the parent's font does not reach it.
    CFont* font = m_pCustomFont ? m_pCustomFont : m_pOwnFont.get();
    if (!font) {
        const QFont parentFont = parent->font();
        LOGFONT logFont{};
        // A negative height asks for character height instead of cell height. A font set in points
        // has no pixel size and is converted at 96 dpi: 9 points give 12.5, cut to 12.
        logFont.lfHeight = -(parentFont.pixelSize() > 0 ? parentFont.pixelSize()
                                                        : static_cast<int>(parentFont.pointSizeF() * 96 / 72 + 0.5));
        logFont.lfWeight = parentFont.bold() ? 700 : 400;
        logFont.lfCharSet = GetUICharSet();
        const CString face = kalvix::ui::ToCString(parentFont.family());
        std::snprintf(logFont.lfFaceName, LF_FACESIZE, "%s", face.GetString());
        m_pOwnFont = std::make_unique<CFont>();
        m_pOwnFont->CreateFontIndirect(&logFont);
        font = m_pOwnFont.get();
    }
    // The tiny image only provides a DC to measure with; DT_CALCRECT draws nothing.
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC dc(&scratch);
    CFont* oldFont = dc.SelectObject(font);
    const CRect C(0, 0, width(), height());
    const int usableRight = C.right - m_nRightMargin;
    int y = 1;
    int x = 1;
    struct SPlaced {
        SBulletPointItem* item;
        CRect marker;
        CRect text;
    };
    std::vector<SPlaced> placed;
    for (size_t i = 0; i < m_items.size(); ++i) {
        SBulletPointItem* item = m_items[i].get();
        if (!item->textWindow || !item->visible)
            continue;
        // Other kinds keep the x of the row before, so a paragraph without a marker lines up with
        // the previous row's marker column.
        if (item->kind == 1)
            x = m_nPictureIndent + 1;
        else if (item->kind == 0)
            x = m_nBulletIndent + 1;
        const int mw = item->marker ? item->marker->width() : 0;
        const int mh = item->marker ? item->marker->height() : 0;
        const CRect M(x, y, x + mw, y + mh);
        if (item->text.IsEmpty())
            item->text = ' ';
        item->textWindow->setText(kalvix::ui::ToQString(item->text));
        int tx = x;
        if (mw > 0)
            tx = x + mw + (item->kind == 1 ? m_nGapAfterPicture : m_nGapAfterBullet);
        // The 4 pixels held back here are added to the label again below, which gives its own
        // wrapping some slack. With width 200, no margin and tx 24 the text is measured in 172
        // pixels and the label ends at 200 at most.
        CRect measure(0, 0, usableRight - tx - 4, 1000);
        dc.DrawText(item->text, &measure, DT_CALCRECT | DT_WORDBREAK);
        const int tw = measure.Width();
        const int th = measure.Height();
        int ty = y;
        // A text shorter than its picture is centred on it; a taller one starts level with it.
        if (item->kind == 1 && th < mh) {
            ty = y + static_cast<int>(mh * 0.5) - static_cast<int>(th * 0.5);
        } else if (item->kind == 0) {
            // A bullet is lined up with the first line only, hence the height of a single "A",
            // however many lines follow.
            CRect line(0, 0, 0, 0);
            dc.DrawText(CString("A"), &line, DT_CALCRECT | DT_SINGLELINE);
            ty = y + static_cast<int>(mh * 0.5) - static_cast<int>(line.Height() * 0.5);
        }
        const CRect T(tx, ty, tx + tw + 4, ty + th + 4);
        int gap = m_nRowGap;
        // Gaps are looked up by item index, so a hidden item still uses up its entry.
        if (m_bUseRowGaps && i < m_rowGaps.size())
            gap = static_cast<int>(m_rowGaps[i]);
        y = gap + std::max(T.bottom, M.bottom);
        placed.push_back({item, M, T});
    }
    if (m_bSpread && y < C.bottom) {
        // Free height less 10 is shared among the spaces between rows. With 200 high, three rows
        // and y at 100, e is 90 and each space grows by 45, so the rows move by 0, 45 and 90.
        const int e = C.bottom - y - 10;
        if (e >= 1 && placed.size() >= 2) {
            int step = static_cast<int>(e / static_cast<double>(placed.size() - 1)) + m_nRowGap;
            // The cap applies to the whole gap, including m_nRowGap.
            step = std::min(step, m_nMaxRowGap);
            const int extra = step - m_nRowGap;
            for (size_t k = 0; k < placed.size(); ++k) {
                placed[k].marker.OffsetRect(0, static_cast<int>(k) * extra);
                placed[k].text.OffsetRect(0, static_cast<int>(k) * extra);
            }
        }
    }
    m_nContentBottom = 0;
    // Hidden items were left out of the placement, so their widgets are hidden separately.
    for (auto& item : m_items)
        if (!item->visible) {
            if (item->marker)
                item->marker->hide();
            if (item->textWindow)
                item->textWindow->hide();
        }
    for (const SPlaced& p : placed) {
        if (p.item->marker) {
            p.item->marker->move(p.marker.left, p.marker.top);
            // A marker switched off still had its width counted, which keeps the text indented
            // like its neighbours.
            p.item->marker->setVisible(p.item->showMarker != 0);
        }
        p.item->textWindow->setGeometry(kalvix::ui::ToQRect(p.text));
        QPalette colours = p.item->textWindow->palette();
        colours.setColor(QPalette::WindowText, kalvix::ui::ToQColor(p.item->textColour));
        const bool ownBackground = m_bCustomBackground && m_pBackgroundBrush;
        if (ownBackground)
            colours.setColor(QPalette::Window, kalvix::ui::ToQColor(m_clrBackground));
        p.item->textWindow->setAutoFillBackground(ownBackground);
        p.item->textWindow->setPalette(colours);
        p.item->textWindow->setFont(font->ToQFont());
        p.item->textWindow->show();
        m_nContentBottom = std::max(m_nContentBottom, p.text.bottom);
    }
    dc.SelectObject(oldFont);
    m_bLaidOut = true;
}
