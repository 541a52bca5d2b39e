#include "kalvix/controls/ui/vantrel_tab_control.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace {

const COLORREF kTabShades[15] = {
    RGB(205, 202, 185), RGB(208, 205, 188), RGB(210, 207, 190), RGB(214, 211, 194), RGB(217, 214, 197),
    RGB(220, 217, 200), RGB(224, 221, 204), RGB(226, 223, 206), RGB(229, 226, 209), RGB(233, 230, 213),
    RGB(236, 233, 216), RGB(239, 236, 219), RGB(242, 239, 222), RGB(245, 242, 225), RGB(248, 245, 228)};

UINT TabClickedMessage()
{
    static const UINT message = RegisterWindowMessage(kTabControlClickedMessage);
    return message;
}

void TabLine(CDC* dc, COLORREF colour, int x1, int y1, int x2, int y2)
{
    DrawPenLines(dc, colour, 1, {{x1, y1}, {x2, y2}});
}

// A clock in a square: white face, black outline, two hands.
void TabClock(CDC* dc, const CRect& square)
{
    CPen black(PS_SOLID, 1, 0);
    CBrush white(RGB(255, 255, 255));
    CPen* oldPen = dc->SelectObject(&black);
    CBrush* oldBrush = dc->SelectObject(&white);
    dc->Ellipse(&square);
    const int cx = square.left + square.Width() / 2;
    const int cy = square.top + square.Height() / 2;
    dc->MoveTo(cx, cy);
    dc->LineTo(cx, square.top + 1);
    dc->MoveTo(cx, cy);
    dc->LineTo(square.right - 2, cy);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void TabNumberBox(CDC* dc, const CRect& r, int number, COLORREF colour)
{
    CString text;
    text.Format("%d", number);
    const int w8 = dc->GetTextExtent(CString("8")).cx;
    const CSize n = dc->GetTextExtent(text);
    const int bw = 2 * static_cast<int>(0.4 * w8) + n.cx;
    const int x0 = r.left + r.Width() / 2 - bw / 2;
    const int x1 = x0 + bw;
    const CRect fill(x0 + 1, r.top, x1, r.bottom);
    dc->FillSolidRect(&fill, colour);
    const int y0 = r.top + r.Height() / 2 - n.cy / 2;
    const COLORREF oldText = dc->SetTextColor(0);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect textRect(x0, y0, x1, y0 + n.cy);
    dc->DrawText(text, &textRect, DT_CENTER | DT_SINGLELINE);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
    TabLine(dc, 0, x0 + 1, r.top, x1, r.top);
    TabLine(dc, 0, x1, r.top + 1, x1, r.bottom - 1);
    TabLine(dc, 0, x1 - 1, r.bottom - 1, x0, r.bottom - 1);
    TabLine(dc, 0, x0, r.bottom - 2, x0, r.top);
}

} // namespace

CVantrelTabControl::CVantrelTabControl(QWidget* parent)
    : QWidget(parent), m_clrTab(GetSysColor(COLOR_BTNFACE)), m_clrBackground(GetSysColor(COLOR_BTNFACE))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    CreateTabFont();
    // The scroll bar: two arrows, each a thumb wide, repeating while held.
    m_pScrollBar = new QWidget(this);
    m_pScrollBar->setGeometry(0, 0, 2 * kTabScrollThumb, kTabScrollThumb);
    auto* arrows = new QHBoxLayout(m_pScrollBar);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    auto makeArrow = [this, arrows](Qt::ArrowType type, int code) {
        auto* arrow = new QToolButton(m_pScrollBar);
        arrow->setArrowType(type);
        arrow->setAutoRepeat(true);
        arrow->setFixedSize(kTabScrollThumb, kTabScrollThumb);
        arrow->setFocusPolicy(Qt::NoFocus);
        connect(arrow, &QToolButton::clicked, this, [this, code] { OnHScroll(code); });
        arrows->addWidget(arrow);
        return arrow;
    };
    m_pLeftArrow = makeArrow(Qt::LeftArrow, SB_LINELEFT);
    m_pRightArrow = makeArrow(Qt::RightArrow, SB_LINERIGHT);
}

CVantrelTabControl::~CVantrelTabControl() = default;

QSize CVantrelTabControl::sizeHint() const
{
    return QSize(400, kTabScrollThumb);
}

void CVantrelTabControl::CreateTabFont()
{
    int adjust = 0;
    if (!ParseLeadingInt(LoadStringText(IDS_TAB_FONT_HEIGHT).c_str(), adjust))
        adjust = 0;
    m_pTabFont = std::make_unique<CFont>();
    m_pTabFont->CreateFont(adjust - kTabScrollThumb + 4, 0, 0, 0, FW_LIGHT, 0, 0, 0, GetUICharSet(),
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0,
                           LoadStringText(IDS_TAB_FONT_FACE).c_str());
}

int CVantrelTabControl::InsertRecordTab(int index, const CString& text, std::unique_ptr<STabItemInfo> record)
{
    const int at = index >= 0 && index < count() ? index : count();
    STab tab;
    tab.text = text;
    tab.record = std::move(record);
    m_tabs.insert(m_tabs.begin() + at, std::move(tab));
    update();
    return at;
}

int CVantrelTabControl::InsertTab(int index, const CString& text, COLORREF colour, int hasStripes, COLORREF stripe1,
                                  COLORREF stripe2, COLORREF stripe3, CBitmap* picture, CBitmap* unselectedPicture,
                                  int keepAspect, int iconWidth, int iconKind)
{
    auto record = std::make_unique<STabItemInfo>();
    record->colour = colour;
    record->text = text;
    record->hasStripes = hasStripes;
    record->stripe1 = stripe1;
    record->stripe2 = stripe2;
    record->stripe3 = stripe3;
    record->picture = picture;
    record->unselectedPicture = unselectedPicture;
    record->keepAspect = keepAspect;
    record->markWidth = iconWidth;
    record->markKind = iconKind;
    return InsertRecordTab(index, text, std::move(record));
}

int CVantrelTabControl::InsertTab(int index, const CString& text)
{
    auto record = std::make_unique<STabItemInfo>();
    record->text = text;
    return InsertRecordTab(index, text, std::move(record));
}


BOOL CVantrelTabControl::DeleteTab(int index)
{
    if (index < 0 || index >= count())
        return FALSE;
    m_tabs.erase(m_tabs.begin() + index);
    m_nSelection = count() == 0 ? -1 : std::clamp(m_nSelection, 0, count() - 1);
    repaint();
    return TRUE;
}

void CVantrelTabControl::DeleteAllTabs()
{
    m_tabs.clear();
}

CString CVantrelTabControl::GetTabText(int index) const
{
    return index >= 0 && index < count() ? m_tabs[static_cast<size_t>(index)].text : CString();
}

void CVantrelTabControl::SetTabText(int index, const CString& text)
{
    if (index < 0 || index >= count())
        return;
    m_tabs[static_cast<size_t>(index)].text = text;
    if (STabItemInfo* record = m_tabs[static_cast<size_t>(index)].record.get())
        record->text = text;
    update();
}

STabItemInfo* CVantrelTabControl::GetItemRecord(int index)
{
    return index >= 0 && index < count() ? m_tabs[static_cast<size_t>(index)].record.get() : nullptr;
}

void CVantrelTabControl::SetBackgroundColour(COLORREF colour)
{
    m_clrBackground = colour;
    update();
}

void CVantrelTabControl::SetGreyText(int grey)
{
    m_bGreyText = grey;
    repaint();
}

void CVantrelTabControl::SetDisabledLook(bool disabled)
{
    m_bDisabledLook = disabled;
    SetGreyText(disabled ? 1 : 0);
}

int CVantrelTabControl::ScrollBarWidth() const
{
    return m_pScrollBar ? m_pScrollBar->width() : 0;
}

int CVantrelTabControl::ItemWidth(int index) const
{
    // The width the tab's text takes, with the padding of a tab.
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC dc(&scratch);
    CFont* old = dc.SelectObject(m_pTabFont.get());
    const int width = dc.GetTextExtent(m_tabs[static_cast<size_t>(index)].text).cx + 12;
    dc.SelectObject(old);
    return width;
}

std::vector<int> CVantrelTabControl::Positions(int startX, int last) const
{
    std::vector<int> positions{startX};
    for (int i = 0; i <= last && i < count(); ++i) {
        int width = ItemWidth(i);
        const STabItemInfo* record = m_tabs[static_cast<size_t>(i)].record.get();
        if (m_bDotStyle)
            width += 20;
        else if (m_bIconStyle && record && (record->picture || record->markKind != 2))
            width += record->markWidth;
        positions.push_back(positions.back() + width);
    }
    return positions;
}

std::vector<int> CVantrelTabControl::TabPositions() const
{
    return Positions(StartX(), count() - 1);
}

int CVantrelTabControl::HitTest(const QPoint& point) const
{
    if (!rect().contains(point))
        return -1;
    const std::vector<int> positions = TabPositions();
    for (int i = 0; i < count(); ++i)
        if (point.x() >= positions[static_cast<size_t>(i)] - 4 && point.x() < positions[static_cast<size_t>(i) + 1] + 4)
            return i;
    return -1;
}

int CVantrelTabControl::SelectTab(int index)
{
    if (index < 0) {
        m_nPreviousSelection = m_nSelection;
        m_nSelection = -1;
        return -1;
    }
    if (index < count()) {
        const std::vector<int> positions = Positions(StartX(), index);
        const int L = positions[static_cast<size_t>(index)];
        const int R = positions[static_cast<size_t>(index) + 1];
        const int W = ScrollBarWidth();
        const int right = width();
        if (R + 4 > right) {
            const int target = right - 3 - (index < count() - 1 ? 15 : 0);
            m_nScrollOffset += target - R;
        } else if (L - 15 < W) {
            const int target = W + 1 + (index > 0 ? 15 : 0);
            m_nScrollOffset += target - L;
        }
    }
    m_nPreviousSelection = m_nSelection;
    m_nSelection = index;
    return index;
}

void CVantrelTabControl::UpdateScrollState()
{
    const int before = m_nScrollState;
    const int over = m_nExtent - (width() - ScrollBarWidth());
    if (over < 0) {
        m_nScrollOffset = 0;
        m_nScrollState = 3;
    } else {
        if (m_nScrollOffset < -over)
            m_nScrollOffset = -over;
        m_nScrollState = m_nScrollOffset == 0 ? 2 : (m_nScrollOffset == -over ? 1 : 0);
    }
    if (m_bUpdateArrows && m_pLeftArrow && m_pRightArrow) {
        m_pLeftArrow->setEnabled(m_nScrollState == 0 || m_nScrollState == 1);
        m_pRightArrow->setEnabled(m_nScrollState == 0 || m_nScrollState == 2);
    }
    if (before != m_nScrollState)
        update();
}

void CVantrelTabControl::OnHScroll(int code)
{
    if (m_nScrollState == 3)
        return;
    const int over = m_nExtent - (width() - ScrollBarWidth());
    if (code == SB_LINELEFT && m_nScrollState != 2) {
        m_nScrollOffset = std::min(0, m_nScrollOffset + 16);
    } else if (code == SB_LINERIGHT && m_nScrollState != 1) {
        m_nScrollOffset = std::max(-over, m_nScrollOffset - 16);
    } else if (code == SB_ENDSCROLL) {
        update();
        return;
    } else {
        m_nScrollOffset = std::min(0, m_nScrollOffset);
    }
    update();
    UpdateScrollState();
}

void CVantrelTabControl::Notify(bool right, const QPoint& point)
{
    if (QWidget* parent = parentWidget()) {
        if (right) {
            POINT at{point.x(), point.y()};
            SendMessage(parent, TabClickedMessage(), 1, reinterpret_cast<LPARAM>(&at));
        } else {
            SendMessage(parent, TabClickedMessage(), 0, 0);
        }
    }
    if (m_onClick)
        m_onClick(right, point);
}

void CVantrelTabControl::mousePressEvent(QMouseEvent* event)
{
    const int hit = HitTest(event->pos());
    if (event->button() == Qt::LeftButton) {
        if (hit < 0)
            return;
        SelectTab(hit);
        update();
        Notify(false, event->globalPos());
    } else if (event->button() == Qt::RightButton) {
        if (hit >= 0 && hit == m_nSelection)
            Notify(true, event->globalPos());
    }
}

void CVantrelTabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void CVantrelTabControl::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CVantrelTabControl::PaintTo(CDC* target)
{
    const CRect C(0, 0, width(), height());
    if (C.IsRectEmpty())
        return;
    const int H = C.Height();
    {
    COffscreenPaint paint(target, C.right, C.bottom);
    CDC& memory = *paint.DC();
    memory.FillSolidRect(&C, m_clrBackground);
    TabLine(&memory, m_clrLine, 0, 0, C.right, 0);
    TabLine(&memory, m_clrLine, 0, H - 1, C.right, H - 1);
    CFont* oldFont = memory.SelectObject(m_pTabFont.get());
    if (count() > 0) {
        memory.SetBkMode(TRANSPARENT);
        const int selected = std::clamp(m_nSelection, 0, count() - 1);
        const int startX = StartX();
        const std::vector<int> positions = Positions(startX, count() - 1);
        auto paintOne = [&](int i) {
            const int L = positions[static_cast<size_t>(i)];
            const int R = positions[static_cast<size_t>(i) + 1];
            if (R < ScrollBarWidth() + 1 || L > C.right)
                return;
            m_nExtent = std::max(m_nExtent, R + 4 - startX);
            PaintTab(&memory, i, L, R, i == selected);
        };
        for (int i = 0; i < count(); ++i)
            if (i != selected)
                paintOne(i);
        paintOne(selected);
    }
    memory.SelectObject(oldFont);
    if (m_bDisabledLook) {
        memory.Flush();
        QPainter painter(&paint.Picture().Image());
        painter.fillRect(kalvix::ui::ToQRect(C), QColor(128, 128, 128, 64));
    }
    }
    UpdateScrollState();
    if (m_pScrollBar)
        m_pScrollBar->raise();
}

void CVantrelTabControl::PaintTab(CDC* dc, int index, int L, int R, bool selected)
{
    const int H = height();
    const int B = m_bBaseAtBottom ? H : 0;
    const int N = m_bBaseAtBottom ? 0 : H;
    const STabItemInfo* record = m_tabs[static_cast<size_t>(index)].record.get();
    QPolygon shape;
    shape << QPoint(L - 4, B) << QPoint(R + 4, B) << QPoint(R - 4, N) << QPoint(L + 4, N);
    {
        dc->Flush();
        QPainter painter(&dc->GetCurrentBitmap()->Image());
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPainterPath path;
        path.addPolygon(shape);
        path.closeSubpath();
        painter.setClipPath(path);
        if (selected) {
            painter.fillRect(QRect(L - 4, 0, R - L + 9, H), Qt::white);
        } else if (m_bShadedTabs) {
            for (int y = 1; y < H; ++y) {
                const int entry = m_bBaseAtBottom ? (y <= 15 ? y - 1 : 14) : (y <= 15 ? 15 - y : 0);
                painter.fillRect(QRect(L - 4, y, R - L + 9, 1), kalvix::ui::ToQColor(kTabShades[entry]));
            }
        } else {
            painter.fillRect(QRect(L - 4, 0, R - L + 9, H), kalvix::ui::ToQColor(m_clrTab));
        }
        if (record && record->hasStripes) {
            const COLORREF stripes[3] = {record->stripe1, record->stripe2, record->stripe3};
            for (int k = 0; k < 3; ++k) {
                if (stripes[k] == 0)
                    continue;
                const int y = m_bBaseAtBottom ? 1 + k : H - 2 - k;
                painter.fillRect(QRect(L - 4, y, R - L + 9, 1), kalvix::ui::ToQColor(stripes[k]));
            }
        }
        painter.setClipping(false);
        painter.setPen(kalvix::ui::ToQColor(m_clrLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(shape);
    }
    if (selected) {
        const int y = m_bBaseAtBottom ? H - 1 : 0;
        TabLine(dc, RGB(255, 255, 255), L - 2, y, R + 3, y);
    }
    dc->SetTextColor(selected || !m_bGreyText ? 0 : GetSysColor(COLOR_GRAYTEXT));
    CString text = m_tabs[static_cast<size_t>(index)].text;
    if (text.GetLength() > 49)
        text = text.Left(49);
    int textLeft = L;
    if (m_bDotStyle) {
        const int d = std::min(15, H - 4);
        CBrush brush(record ? record->colour : 0);
        CPen pen(PS_SOLID, 1, m_clrLine);
        CBrush* oldBrush = dc->SelectObject(&brush);
        CPen* oldPen = dc->SelectObject(&pen);
        dc->Ellipse(L + 6, 2, L + 6 + d, 2 + d);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
        CRect r(L + 23, 0, R, H);
        dc->DrawText(text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    if (m_bIconStyle && record && (record->picture || record->markKind != 2)) {
        CRect box(L + m_nIconMargin, 1, L + m_nIconMargin + record->markWidth, H - 1);
        if (record->picture) {
            const CBitmap* picture =
                !selected && record->unselectedPicture ? record->unselectedPicture : record->picture;
            DrawBitmapInRect(dc, picture, box, record->keepAspect, FALSE, FALSE, 0, nullptr, SRCCOPY);
        } else {
            const int boxRight = box.right;
            CRect square = box;
            square.DeflateRect(1, 1);
            square.right = square.left + square.Height() + 1;
            TabClock(dc, square);
            if (record->markKind == 1)
                TabNumberBox(dc, CRect(square.right, box.top, boxRight, box.bottom), record->markNumber,
                             record->markColour);
        }
        textLeft = L + record->markWidth;
    }
    CRect r(textLeft, 0, R, H);
    dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
