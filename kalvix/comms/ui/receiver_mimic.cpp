/*
 * Draws a row of receiver pictures and lets the user select, scroll, drag and right-click them. A
 * picture reports mouse actions to its parent strip as registered messages that carry a packed
 * point and the picture's own pointer. The strip keeps its pictures in chain order and deletes
 * them itself; Layout shows the run given by the first visible index and the visible count. On a
 * drop the strip works out the target, asks its own parent for leave, reorders the pictures and
 * then reports the change. Layout runs at each paint of the strip, so a change to the list takes
 * effect once the strip is repainted.
 */
#include "kalvix/comms/ui/receiver_mimic.h"

#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/displays/status_displays.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace receiver_mimic {
namespace {

constexpr UINT kReceiverPicture = 24240;
constexpr UINT kOfflinePicture = 24239;
constexpr COLORREF kMimicBackground = RGB(239, 239, 239);
constexpr COLORREF kMimicSelectedBackground = RGB(255, 255, 255);
constexpr COLORREF kMimicShade = RGB(132, 130, 132);
constexpr COLORREF kBandDark = RGB(128, 128, 128);
constexpr int kScrollButtonWidth = 20;
constexpr int kScrollButtonsRoom = 43;
constexpr int kLeftScrollId = 9999;
constexpr int kRightScrollId = 9998;
// The scroll buttons' pictures: normal and pressed.
constexpr UINT kLeftScrollPicture = 24237;
constexpr UINT kLeftScrollPressedPicture = 24238;
constexpr UINT kRightScrollPicture = 24236;
constexpr UINT kRightScrollPressedPicture = 24235;

// Packs x into the low and y into the high 16 bits, negative values as two's complement: (-5, 20)
// becomes 0x0014FFFB.
WPARAM PointParameter(const QPoint& point)
{
    return static_cast<WPARAM>((static_cast<unsigned>(point.x()) & 0xFFFF) |
                               ((static_cast<unsigned>(point.y()) & 0xFFFF) << 16));
}

// The casts to short bring the sign back, so 0xFFFB is read as -5. Drags need this, as the pointer
// may be left of or above the picture it started on.
QPoint PointOfParameter(WPARAM value)
{
    return QPoint(static_cast<short>(value & 0xFFFF), static_cast<short>((value >> 16) & 0xFFFF));
}

// Needs at least one point, since the first is read without a check. The old pen is selected back
// before the local pen is destroyed.
void Line(CDC* dc, COLORREF colour, std::initializer_list<QPoint> points)
{
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    const QPoint* first = points.begin();
    dc->MoveTo(first->x(), first->y());
    for (const QPoint* p = first + 1; p != points.end(); ++p)
        dc->LineTo(p->x(), p->y());
    dc->SelectObject(old);
}

} // namespace
} // namespace receiver_mimic

// ---- one receiver -----------------------------------------------------------

CReceiverMimic::CReceiverMimic(WORD style, QWidget* parent) : QWidget(parent), m_nStyle(style)
{
    // Qt does not clear the widget before a paint with this attribute, so Paint has to fill the
    // background itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The status display is created only here. Setting the style bit later does not add one, while
    // clearing it later makes Paint hide the one there is. The position given here is provisional,
    // as Paint moves the display.
    if ((m_nStyle & kMimicStatusBar) != 0) {
        m_pStatus = new CHorzStatus(this);
        m_pStatus->setGeometry(0, 0, 42, 14);
        m_pStatus->show();
    }
}

CReceiverMimic::~CReceiverMimic() = default;

// An index outside the present lines appends instead of leaving a hole: with two lines, index 5
// adds the third. Nothing is repainted here.
void CReceiverMimic::SetTextLine(int index, const CString& text)
{
    if (index >= 0 && static_cast<size_t>(index) < m_textLines.size())
        m_textLines[static_cast<size_t>(index)] = text;
    else
        m_textLines.push_back(text);
}

void CReceiverMimic::SetStatusLevel(int level)
{
    if (m_pStatus != nullptr) {
        m_pStatus->SetValue(static_cast<BYTE>(std::clamp(level, 0, 100)));
        m_pStatus->update();
    }
    // The field keeps the level as given, while the display gets it limited to 0 to 100: a level
    // of 150 shows as 100 and is stored as 150.
    m_nStatusLevel = level;
}

void CReceiverMimic::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    Paint(&dc);
}

void CReceiverMimic::Paint(CDC* dc)
{
    using namespace receiver_mimic;
    const int x = m_nXOffset;
    const int left = 0, top = 0, right = width(), bottom = height();
    const COLORREF background = m_bSelectable && m_bSelected ? kMimicSelectedBackground : kMimicBackground;
    // Red in the picture is swapped for the current background, so the areas around the receiver
    // follow the selection colour.
    const SColourMap redToBackground{RGB(255, 0, 0), background};
    CBitmap picture;
    // Without the picture the window keeps what it had; the rest is drawn.
    if (LoadBitmapWithColourMap(&picture, kReceiverPicture, &redToBackground, 1)) {
        dc->FillSolidRect(left, top, right, bottom, background);
        const CRect at(x, 5, x + picture.Width(), 5 + picture.Height());
        dc->DrawImage(&at, picture.Image());
    }
    // Text lines need room, so the position box and the id move up by 6 pixels: the box goes from
    // 31..44 to 25..38, and the lines start at 37.
    const int dy = m_textLines.empty() ? 0 : -6;

    if ((m_nStyle & kMimicPositionBox) != 0) {
        // The box has room for one digit, so position 12 shows as 2 and 10 as 0. The reduced value
        // is stored back in the field, so after a paint it is not a chain index; use the strip's
        // IndexOf for that.
        if (m_nPosition > 9)
            m_nPosition = static_cast<BYTE>(m_nPosition % 10);
        CBrush white(RGB(255, 255, 255));
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush* oldBrush = dc->SelectObject(&white);
        CPen* oldPen = dc->SelectObject(&black);
        dc->Rectangle(x + 10, dy + 31, x + 20, dy + 44);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
        // Rectangle leaves out its right and bottom edge, so the corner pixels lie at x + 19 and
        // dy + 43. Shading them makes the box look rounded.
        for (const QPoint corner : {QPoint(x + 10, dy + 31), QPoint(x + 19, dy + 31), QPoint(x + 10, dy + 43),
                                    QPoint(x + 19, dy + 43)})
            dc->SetPixel(corner.x(), corner.y(), kMimicShade);
        CFont* oldFont = m_pDigitFont != nullptr ? dc->SelectObject(m_pDigitFont) : nullptr;
        dc->SetTextColor(RGB(0, 0, 0));
        dc->SetBkColor(RGB(255, 255, 255));
        dc->SetBkMode(OPAQUE);
        char digit[8];
        std::snprintf(digit, sizeof digit, "%d", m_nPosition);
        CRect box(x + 11, dy + 32, x + 19, dy + 43);
        dc->DrawText(CString(digit), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (oldFont != nullptr)
            dc->SelectObject(oldFont);
    }

    if ((m_nStyle & kMimicShowId) != 0) {
        CFont* oldFont = m_pTextFont != nullptr ? dc->SelectObject(m_pTextFont) : nullptr;
        dc->SetTextColor(RGB(0, 0, 0));
        dc->SetBkColor(m_bAlarm ? RGB(255, 0, 0) : RGB(255, 255, 255));
        dc->SetBkMode(OPAQUE);
        char id[16];
        std::snprintf(id, sizeof id, "%u", static_cast<unsigned>(m_nReceiverId));
        CRect idRect(x + 23, dy + 32, x + 73, dy + 43);
        dc->DrawText(CString(id), &idRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!m_textLines.empty()) {
            // Measured after the text font is selected, as the row height depends on it. With 12
            // pixels and two lines the box runs from 37 to 61, the rows from 37 to 49 and from 49
            // to 61. The minimum of 1 keeps the rows from collapsing.
            const int h = std::max(static_cast<int>(dc->GetTextExtent(CString("1")).cy), 1);
            CBrush pale(RGB(255, 255, 200));
            CPen black(PS_SOLID, 1, RGB(0, 0, 0));
            CBrush* oldBrush = dc->SelectObject(&pale);
            CPen* oldPen = dc->SelectObject(&black);
            dc->Rectangle(0, dy + 43, right, dy + 43 + static_cast<int>(m_textLines.size()) * h);
            dc->SelectObject(oldPen);
            dc->SelectObject(oldBrush);
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(m_bAlarm ? RGB(255, 0, 0) : RGB(0, 0, 255));
            for (size_t i = 0; i < m_textLines.size(); ++i) {
                CRect lineRect(0, dy + 43 + static_cast<int>(i) * h, right, dy + 43 + static_cast<int>(i + 1) * h);
                dc->DrawText(m_textLines[i], &lineRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
        }
        if (oldFont != nullptr)
            dc->SelectObject(oldFont);
    }

    // Cleared at each paint and set again only when the connector is drawn, which takes an online
    // master without text lines. Text lines begin at 37, so a connector at 47 could be painted
    // over them.
    m_bDrewConnector = false;
    if (m_bOffline) {
        if (m_pStatus != nullptr)
            m_pStatus->hide();
        CBitmap offline;
        if (LoadBitmapWithColourMap(&offline, kOfflinePicture, nullptr, 0)) {
            const CRect at(x + 15, 45, x + 15 + offline.Width(), 45 + offline.Height());
            dc->DrawImage(&at, offline.Image());
        }
    } else {
        if (m_textLines.empty() && (m_nStyle & kMimicMaster) != 0) {
            m_bDrewConnector = true;
            dc->FillSolidRect(x + 19, 47, 26, 10, RGB(192, 192, 192));
            // White bands and then white columns are laid over the grey block. What stays grey is
            // two rows, at 49 and 53, of six dots, each 2 by 2 pixels.
            for (const int band : {47, 51, 55})
                dc->FillSolidRect(x + 19, band, 26, 2, RGB(255, 255, 255));
            for (int c = x + 19; c < x + 45; c += 4)
                dc->FillSolidRect(c, 47, 2, 10, RGB(255, 255, 255));
        }
        if (m_pStatus != nullptr) {
            if ((m_nStyle & kMimicStatusBar) != 0) {
                // The display is a child widget, so it is placed here and paints itself. It
                // follows the picture's offset and sits 5 pixels lower when there are text lines.
                m_pStatus->setGeometry(x + 10, m_textLines.empty() ? 61 : 66, 42, 14);
                m_pStatus->show();
            } else {
                m_pStatus->hide();
            }
        }
    }

    if ((m_nStyle & kMimicCaption) != 0) {
        CFont* oldFont = m_pTextFont != nullptr ? dc->SelectObject(m_pTextFont) : nullptr;
        dc->SetTextColor(RGB(0, 0, 0));
        dc->SetBkColor(background);
        dc->SetBkMode(OPAQUE);
        CRect captionRect(2, 88, right - 2, bottom);
        dc->DrawText(m_strCaption, &captionRect, DT_CENTER | DT_SINGLELINE);
        if (oldFont != nullptr)
            dc->SelectObject(oldFont);
    }

    if (m_bChainLines) {
        // Layout sets the chain position: 0 for the first picture, 2 for the last, 1 for those
        // between. The first has no cable to its left and the last none to its right.
        const bool first = m_nChainPosition == 0;
        const bool last = m_nChainPosition == 2;
        if (!first)
            Line(dc, kMimicShade, {QPoint(left, 85), QPoint(x + 16, 85), QPoint(x + 16, 79)});
        if (!last)
            Line(dc, kMimicShade, {QPoint(x + 43, 79), QPoint(x + 43, 85), QPoint(right, 85)});
        if (!first) {
            // Black lines at 84 and 86 on both sides of the shaded one at 85 make a cable three
            // pixels thick. It runs to the picture's edge at the same height in each picture, so
            // neighbours' cables join up.
            Line(dc, RGB(0, 0, 0), {QPoint(left, 84), QPoint(x + 15, 84), QPoint(x + 15, 79)});
            Line(dc, RGB(0, 0, 0), {QPoint(left, 86), QPoint(x + 17, 86), QPoint(x + 17, 79)});
        }
        if (!last) {
            Line(dc, RGB(0, 0, 0), {QPoint(x + 44, 80), QPoint(x + 44, 84), QPoint(right, 84)});
            Line(dc, RGB(0, 0, 0), {QPoint(x + 42, 80), QPoint(x + 42, 86), QPoint(right, 86)});
        }
        Line(dc, kBandDark, {QPoint(left, top), QPoint(right, top)});
        Line(dc, RGB(255, 255, 255), {QPoint(left, bottom - 1), QPoint(right, bottom - 1)});
        // The caps close the band at the two ends of the chain. Layout turns them off for a
        // centred row, where the strip's own frame closes the band further out.
        if (m_bEndCaps && first)
            Line(dc, kBandDark, {QPoint(left, top), QPoint(left, bottom - 1)});
        if (m_bEndCaps && last)
            Line(dc, RGB(255, 255, 255), {QPoint(right - 1, top), QPoint(right - 1, bottom - 1)});
    }

    if (m_bSelectable && m_bSelected) {
        CPen outline(PS_SOLID, 2, kBandDark);
        CPen* old = dc->SelectObject(&outline);
        dc->MoveTo(left, top + 2);
        dc->LineTo(right - 1, top + 2);
        dc->LineTo(right - 1, bottom - 2);
        dc->LineTo(left + 1, bottom - 2);
        dc->LineTo(left + 1, top + 1);
        dc->SelectObject(old);
    }
}

// SendMessage returns after the strip has handled the message, so the pointer needs to be valid
// only during the call. The message text must match the one registered in the strip's constructor
// letter for letter, as the text is what identifies it.
void CReceiverMimic::Notify(const char* message, const QPoint& point)
{
    if (QWidget* strip = parentWidget())
        SendMessage(strip, RegisterWindowMessage(message), receiver_mimic::PointParameter(point),
                    reinterpret_cast<LPARAM>(this));
}

void CReceiverMimic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // A right click is only reported; it changes neither the selection nor a drag.
        Notify("ReceiverMimic: RightButtonDown", event->pos());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (m_bSelectable && !m_bSelected) {
        // The strip clears the other selections before this picture is marked. The other way
        // round, this picture would lose its mark at once.
        if (auto* strip = qobject_cast<CReceiverNetworkMimic*>(parentWidget()))
            strip->OnMimicPressed();
        m_bSelected = 1;
        repaint();
    }
    if (m_bDraggable && !m_bDragging) {
        // With the mouse grabbed, moves and the release still arrive here when the pointer is over
        // another picture or outside the strip.
        grabMouse();
        Notify("ReceiverMimic: StartDrag", event->pos());
        m_bDragging = 1;
    }
}

void CReceiverMimic::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_bDraggable && m_bDragging) {
        // The grab and the flag are given up before the drop is reported, because the strip asks
        // its owner during that call and moves arriving meanwhile must not count as dragging.
        releaseMouse();
        m_bDragging = 0;
        Notify("ReceiverMimic: Drop", event->pos());
    }
}

void CReceiverMimic::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging)
        Notify("ReceiverMimic: MouseMove", event->pos());
}

// ---- the strip ------------------------------------------------------------------

CReceiverNetworkMimic::CReceiverNetworkMimic(QWidget* parent) : QWidget(parent)
{
    using namespace receiver_mimic;
    // In these handlers lParam is taken to be a CReceiverMimic pointer, as Notify sends it. The
    // methods called return on null, and act only when the matching network flag is set.
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage("ReceiverMimic: StartDrag"), [this](CWindowMessageEvent& e) {
        OnStartDrag(reinterpret_cast<CReceiverMimic*>(e.m_lParam), PointOfParameter(e.m_wParam));
        return 0;
    });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage("ReceiverMimic: MouseMove"), [this](CWindowMessageEvent& e) {
        OnDragMove(reinterpret_cast<CReceiverMimic*>(e.m_lParam), PointOfParameter(e.m_wParam));
        return 0;
    });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage("ReceiverMimic: Drop"), [this](CWindowMessageEvent& e) {
        OnDrop(reinterpret_cast<CReceiverMimic*>(e.m_lParam), PointOfParameter(e.m_wParam));
        return 0;
    });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage("ReceiverMimic: RightButtonDown"),
                                [this](CWindowMessageEvent& e) {
                                    OnMimicRightClick(reinterpret_cast<CReceiverMimic*>(e.m_lParam),
                                                      PointOfParameter(e.m_wParam));
                                    return 0;
                                });
}

CReceiverNetworkMimic::~CReceiverNetworkMimic()
{
    // Deleting a child widget removes it from its Qt parent, so the QWidget destructor does not
    // delete the pictures a second time.
    for (CReceiverMimic* mimic : m_mimics)
        delete mimic;
    m_mimics.clear();
}

// Appends and takes over the picture; the strip deletes it from then on. A null, or a picture
// offered when there are already 255, is turned away and stays with the caller. The cap keeps the
// last position within a BYTE. A picture given a new parent is hidden by Qt until Layout shows it.
void CReceiverNetworkMimic::AddMimic(CReceiverMimic* mimic)
{
    if (mimic == nullptr || m_mimics.size() >= 255)
        return;
    if (mimic->parentWidget() != this)
        mimic->setParent(this);
    m_mimics.push_back(mimic);
}

// The index must be that of a picture already present, so this cannot add at the end or to an
// empty strip; AddMimic does that. Positions are not renumbered.
void CReceiverNetworkMimic::InsertMimic(int index, CReceiverMimic* mimic)
{
    if (mimic == nullptr || index < 0 || static_cast<size_t>(index) >= m_mimics.size())
        return;
    if (mimic->parentWidget() != this)
        mimic->setParent(this);
    m_mimics.insert(m_mimics.begin() + index, mimic);
}

// The old picture is deleted first, so the new one must be a different object, and pointers to the
// old one are invalid afterwards.
void CReceiverNetworkMimic::ReplaceMimic(int index, CReceiverMimic* mimic)
{
    if (mimic == nullptr || index < 0 || static_cast<size_t>(index) >= m_mimics.size())
        return;
    delete m_mimics[static_cast<size_t>(index)];
    if (mimic->parentWidget() != this)
        mimic->setParent(this);
    m_mimics[static_cast<size_t>(index)] = mimic;
}

// Deletes the picture and closes the gap in the list. The remaining ones keep their position
// numbers until RenumberMimics is called, and the visible range is corrected by the next Layout.
void CReceiverNetworkMimic::RemoveMimic(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_mimics.size())
        return;
    delete m_mimics[static_cast<size_t>(index)];
    m_mimics.erase(m_mimics.begin() + index);
}

void CReceiverNetworkMimic::RemoveAllMimics()
{
    for (CReceiverMimic* mimic : m_mimics)
        delete mimic;
    m_mimics.clear();
}

CReceiverMimic* CReceiverNetworkMimic::GetMimic(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_mimics.size() ? m_mimics[static_cast<size_t>(index)] : nullptr;
}

int CReceiverNetworkMimic::IndexOf(const CReceiverMimic* mimic) const
{
    const auto found = std::find(m_mimics.begin(), m_mimics.end(), mimic);
    return found != m_mimics.end() ? static_cast<int>(found - m_mimics.begin()) : -1;
}

// Works whatever the network flags say and repaints at once, unlike OnMimicPressed, which depends
// on a flag and only schedules the repaint.
void CReceiverNetworkMimic::DeselectAll()
{
    for (CReceiverMimic* mimic : m_mimics)
        if (mimic->m_bSelected) {
            mimic->m_bSelected = 0;
            mimic->repaint();
        }
}

// Positions count from 1 in list order. The pictures are not repainted here, so the new digits
// show at their next paint.
void CReceiverNetworkMimic::RenumberMimics()
{
    for (size_t i = 0; i < m_mimics.size(); ++i)
        m_mimics[i]->m_nPosition = static_cast<BYTE>(i + 1);
}

// Adjusts the first picture's offset before the new gap is stored, because a lone picture gives up
// half of the old one: with a gap of 20 its offset drops by 10. With two or more, the first takes
// over the offset of the second.
void CReceiverNetworkMimic::SetGap(int gap)
{
    if (m_mimics.size() == 1)
        m_mimics[0]->m_nXOffset -= m_nGap / 2;
    else if (m_mimics.size() >= 2)
        m_mimics[0]->m_nXOffset = m_mimics[1]->m_nXOffset;
    m_nGap = gap;
}

// The 43 pixels for the buttons match Layout: 21 before the first picture, 2 after the last, and
// 20 for the right button.
int CReceiverNetworkMimic::GetRequiredWidth(int count, bool withButtons) const
{
    return count * (kReceiverMimicWidth + m_nGap) + (withButtons ? receiver_mimic::kScrollButtonsRoom : 0);
}

// Adds up widths until a picture does not fit; the last in the chain needs no gap after it. If
// scrolling is needed, the buttons must fit as well, which can cost one more picture. With
// pictures of 70, a gap of 30, five pictures and 420 pixels, the fifth would end at 470; four take
// 400, and 443 with the buttons is too much, so three are shown.
void CReceiverNetworkMimic::UpdateVisibleCount()
{
    using namespace receiver_mimic;
    const int count = static_cast<int>(m_mimics.size());
    const int available = width();
    m_nVisible = count;
    int edge = 0;
    for (int i = 0; i < count; ++i) {
        const int leftEdge = edge;
        edge += kReceiverMimicWidth + (i + 1 < count ? m_nGap : 0);
        if (edge > available) {
            m_nVisible = i;
            if (i > 0 && leftEdge + kScrollButtonsRoom > available)
                m_nVisible = i - 1;
            break;
        }
    }
    // After the strip grows or pictures go, the old start could leave empty places at the right.
    // With five pictures, four visible and a start of 3, the start goes back to 1.
    if (m_nFirstVisible > count - m_nVisible)
        m_nFirstVisible = std::max(count - m_nVisible, 0);
}

// The buttons are made the first time the chain does not fit, and both together, so testing the
// left one is enough.
void CReceiverNetworkMimic::EnsureButtons()
{
    using namespace receiver_mimic;
    if (m_pLeft != nullptr)
        return;
    const struct {
        CEnhancedButton** button;
        int id;
        UINT normal, pressed;
    } buttons[] = {{&m_pLeft, kLeftScrollId, kLeftScrollPicture, kLeftScrollPressedPicture},
                   {&m_pRight, kRightScrollId, kRightScrollPicture, kRightScrollPressedPicture}};
    for (const auto& entry : buttons) {
        auto* button = new CEnhancedButton(this);
        button->SetBitmapMode(1);
        for (const bool pressed : {false, true}) {
            auto* bitmap = new CBitmap;
            // A picture that fails to load is skipped and the button is still created and
            // connected.
            if (!LoadMappedBitmap(bitmap, pressed ? entry.pressed : entry.normal)) {
                delete bitmap;
                continue;
            }
            if (pressed)
                button->SetPressedBitmap(bitmap);
            else
                button->SetBitmap(bitmap);
        }
        // The id is copied because the lambda lives on with the button, long after this table is
        // gone.
        const int id = entry.id;
        connect(button, &CEnhancedButton::Clicked, this, [this, id](CEnhancedButton*, const QPoint&) { OnScroll(id); });
        *entry.button = button;
    }
}

// Gives null for an unknown id, and also for the two known ids until the strip has had to scroll
// once.
CEnhancedButton* CReceiverNetworkMimic::GetScrollButton(int buttonId) const
{
    return buttonId == receiver_mimic::kLeftScrollId    ? m_pLeft
           : buttonId == receiver_mimic::kRightScrollId ? m_pRight
                                                        : nullptr;
}

void CReceiverNetworkMimic::Layout()
{
    using namespace receiver_mimic;
    // Everything below depends on the visible count, which changes with the strip's width and the
    // list.
    UpdateVisibleCount();
    const int count = static_cast<int>(m_mimics.size());
    const bool scrolling = m_nVisible < count;
    if (scrolling) {
        EnsureButtons();
        // The buttons keep the strip's height; their pictures do not size them.
        m_pLeft->setFixedSize(kScrollButtonWidth, m_nMimicHeight);
        m_pRight->setFixedSize(kScrollButtonWidth, m_nMimicHeight);
        m_pLeft->move(0, 0);
        m_pLeft->show();
    } else if (m_pLeft != nullptr) {
        m_pLeft->hide();
        m_pRight->hide();
    }
    // Pictures start one pixel after the left button, which is 20 wide. OnDrop starts its search
    // from the same value, so the two must change together.
    int x = scrolling ? 21 : 0;
    m_nCentring = 0;
    int endCaps = count > 1 && !scrolling ? 1 : 0;
    if (count > 1 && !scrolling) {
        // Centres a chain that fits: in a strip 500 wide, three pictures of 100 with their gap
        // start at 250 - 150 = 100. A result of 0 or less leaves the chain at the left edge with
        // its end caps on.
        const int off = width() / 2 - ((kReceiverMimicWidth + m_nGap) * count) / 2;
        if (off > 0) {
            m_nCentring = off;
            x += off;
            endCaps = 0;
        }
    }
    for (int i = 0; i < count; ++i) {
        CReceiverMimic* mimic = m_mimics[static_cast<size_t>(i)];
        if (i < m_nFirstVisible || i >= m_nFirstVisible + m_nVisible) {
            mimic->hide();
            continue;
        }
        // Taken from the place in the whole chain, not among the visible ones, so a picture at the
        // edge of a scrolled strip still shows a cable leading to its hidden neighbour.
        mimic->m_nChainPosition = i == 0 ? 0 : i == count - 1 ? 2 : 1;
        mimic->m_bEndCaps = endCaps;
        if (count > 1) {
            mimic->setGeometry(x, 0, kReceiverMimicWidth + m_nGap, m_nMimicHeight);
            x += kReceiverMimicWidth + m_nGap;
        } else if (height() <= m_nMimicHeight) {
            // In a strip no higher than the picture, one pixel is left free above and below for
            // the frame paintEvent draws.
            mimic->setGeometry(width() / 2 - 36, 1, kReceiverMimicWidth, m_nMimicHeight - 2);
        } else {
            mimic->setGeometry(width() / 2 - 36, height() / 2 - m_nMimicHeight / 2, kReceiverMimicWidth,
                               m_nMimicHeight);
        }
        mimic->show();
    }
    if (scrolling) {
        // By now x is just past the last visible picture, so the button follows the pictures and
        // not the strip's right edge.
        m_pRight->move(x + 2, 0);
        m_pRight->show();
    }
}

void CReceiverNetworkMimic::paintEvent(QPaintEvent*)
{
    // Must come first: the visible count and the centring it sets decide the background and the
    // frame below.
    Layout();
    QPainter painter(this);
    const int count = static_cast<int>(m_mimics.size());
    if (m_nVisible < count)
        painter.fillRect(QRect(0, 0, width(), m_nMimicHeight), palette().button());
    else
        painter.fillRect(QRect(0, 0, width(), count > 1 ? m_nMimicHeight : height()), QColor(239, 239, 239));
    // A lone picture or a centred chain does not reach the strip's sides, so the strip draws the
    // sunken frame over its full width: dark at the top and left, white at the bottom and right.
    if (count == 1 || m_nCentring != 0) {
        const int bandBottom = m_nCentring != 0 ? m_nMimicHeight : height();
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, 0, 0, bandBottom - 1);
        painter.setPen(Qt::white);
        painter.drawLine(0, bandBottom - 1, width() - 1, bandBottom - 1);
        painter.drawLine(width() - 1, 0, width() - 1, bandBottom - 1);
    }
    if (!m_focus.isNull()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(m_focus);
    }
}

void CReceiverNetworkMimic::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the count is renewed here; the pictures are placed when the strip is next painted.
    UpdateVisibleCount();
}

// Moves the visible run by one picture and stops at either end: with five pictures and three
// visible the start stays within 0 to 2. Hiding all first is harmless at an end, as Layout shows
// the same ones again.
void CReceiverNetworkMimic::OnScroll(int buttonId)
{
    using namespace receiver_mimic;
    const int count = static_cast<int>(m_mimics.size());
    if (buttonId == kLeftScrollId && m_nFirstVisible > 0)
        --m_nFirstVisible;
    else if (buttonId == kRightScrollId && m_nFirstVisible < count - m_nVisible)
        ++m_nFirstVisible;
    for (CReceiverMimic* mimic : m_mimics)
        mimic->hide();
    Layout();
    update();
}

// Called for a press on the bare strip and, by a picture, just before it marks itself. Without the
// flag the earlier selections stay, so several pictures can be selected.
void CReceiverNetworkMimic::OnMimicPressed()
{
    if ((m_nFlags & kNetworkClickDeselects) == 0)
        return;
    for (CReceiverMimic* mimic : m_mimics)
        if (mimic->m_bSelected) {
            mimic->m_bSelected = 0;
            mimic->update();
        }
    update();
}

void CReceiverNetworkMimic::mousePressEvent(QMouseEvent* event)
{
    // The base class leaves the event ignored, so Qt passes the press on to the parent widget as
    // well.
    QWidget::mousePressEvent(event);
    OnMimicPressed();
}

// Remembers where in the picture it was grabbed and where the picture stood in the strip. The
// cursor set here is taken back in OnDrop, which tests the same flag, so the flag should not
// change during a drag.
void CReceiverNetworkMimic::OnStartDrag(CReceiverMimic* mimic, const QPoint& grab)
{
    if ((m_nFlags & kNetworkDragReorders) == 0 || mimic == nullptr)
        return;
    m_grab = grab;
    m_dragOrigin = mimic->geometry().topLeft();
    m_focus = mimic->geometry();
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
    update();
}

void CReceiverNetworkMimic::OnDragMove(CReceiverMimic* mimic, const QPoint& point)
{
    if ((m_nFlags & kNetworkDragReorders) == 0 || mimic == nullptr)
        return;
    // The picture itself stays put, so its points can be measured from the fixed origin. With the
    // origin at (200, 0), a grab at (10, 20) and the pointer at (60, 25), the rectangle moves to
    // (250, 5).
    m_focus = QRect(m_dragOrigin + (point - m_grab), mimic->size());
    update();
}

void CReceiverNetworkMimic::OnDrop(CReceiverMimic* mimic, const QPoint& point)
{
    if ((m_nFlags & kNetworkDragReorders) == 0 || mimic == nullptr)
        return;
    // The rectangle is copied before it is cleared, as the target is worked out from it.
    const QRect focus = m_focus.isNull() ? QRect(m_dragOrigin + (point - m_grab), mimic->size()) : m_focus;
    m_focus = QRect();
    if (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
    update();
    const int count = static_cast<int>(m_mimics.size());
    const int source = IndexOf(mimic);
    // Adding the grab point turns the rectangle's left side into the pointer's x in the strip, so
    // the pointer decides the target and not the picture's edge.
    const int dropX = focus.left() + m_grab.x();
    int edge = m_nVisible < count ? 21 : count >= 2 ? m_nCentring : 0;
    int target = -1;
    // Left of the first visible picture means the hidden one just before it, or the first of the
    // chain if none is hidden there.
    if (dropX < edge) {
        target = std::max(m_nFirstVisible - 1, 0);
    } else {
        for (int i = m_nFirstVisible; i < m_nFirstVisible + m_nVisible && i < count; ++i) {
            // The target is the visible picture under the pointer. With a start of 21 and widths
            // of 100, a drop at 150 passes the edge at 121 and stops at 221, the second visible
            // picture.
            edge += m_mimics[static_cast<size_t>(i)]->width();
            if (edge > dropX) {
                target = i;
                break;
            }
        }
        // Right of the last visible picture means the first one hidden there. When none is hidden
        // this equals the count and the test below drops the move.
        if (target < 0)
            target = m_nFirstVisible + m_nVisible;
    }
    if (source < 0 || target < 0 || target == source || target >= count)
        return;
    // The owner can refuse by answering 0, and without an owner there is no reordering. Nothing in
    // the chain has been changed up to here, so a refusal needs no undoing.
    QWidget* owner = parentWidget();
    if (owner == nullptr ||
        SendMessage(owner, RegisterWindowMessage(kNetworkRequestOrderMessage), static_cast<WPARAM>(source),
                    static_cast<LPARAM>(target)) == 0)
        return;
    // The master mark belongs to the first place, not to a picture. If the first place is the
    // source or the target, its holder loses the mark here and the new first picture gets it
    // below; other moves leave the first picture as it was.
    m_mimics[static_cast<size_t>(target)]->m_nStyle &= static_cast<WORD>(~kMimicMaster);
    mimic->m_nStyle &= static_cast<WORD>(~kMimicMaster);
    // Removing before inserting makes target the final index in both directions: moving 0 to 2 in
    // A B C D gives B C D and then B C A D.
    m_mimics.erase(m_mimics.begin() + source);
    m_mimics.insert(m_mimics.begin() + target, mimic);
    for (size_t i = 0; i < m_mimics.size(); ++i) {
        m_mimics[i]->hide();
        m_mimics[i]->m_nPosition = static_cast<BYTE>(i + 1);
    }
    m_mimics[0]->m_nStyle |= kMimicMaster;
    // Sent after the list, the positions and the master mark are in place, so the owner can read
    // the new order from the strip. Layout follows, so it also covers what the owner changes in
    // its handler.
    SendMessage(owner, RegisterWindowMessage(kNetworkOrderChangedMessage), static_cast<WPARAM>(source),
                static_cast<LPARAM>(target));
    Layout();
    update();
}

void CReceiverNetworkMimic::OnMimicRightClick(CReceiverMimic* mimic, const QPoint& point)
{
    if ((m_nFlags & kNetworkReportsRightClicks) == 0 || mimic == nullptr)
        return;
    // The owner gets screen coordinates, packed like the pictures' own points. The halves must be
    // read as signed, since a monitor left of the main one has negative x.
    const QPoint screen = mimic->mapToGlobal(point);
    const int index = std::max(IndexOf(mimic), 0);
    if (QWidget* owner = parentWidget())
        SendMessage(owner, RegisterWindowMessage(kNetworkRightMouseMessage),
                    receiver_mimic::PointParameter(screen), static_cast<LPARAM>(index));
}
