/*
 * Implements a custom-painted button with a caption, a bitmap or both, which can also latch and
 * open a drop-down menu. The mouse handlers change m_nState and repaint, while m_bLatched carries
 * the latch across a press, when the state itself reads pressed. PaintTo chooses a draw method
 * from the two mode flags and the state, and the bitmap methods may resize the widget before they
 * draw. Menu source, main window and desktop width are shared by the whole process, so setting
 * them affects every button. The setters for state, captions and bitmaps do not repaint; a caller
 * follows them with RedrawNow.
 */
#include "kalvix/controls/ui/buttons/enhanced_button.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/drawn_bitmaps.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <initializer_list>

namespace {

// While the source is empty, ShowDropDownMenu opens nothing.
CEnhancedButton::MenuSource& EnhancedButtonMenuSource()
{
    static CEnhancedButton::MenuSource source;
    return source;
}

// The QPointer turns null when the window is destroyed, and menu messages are then dropped.
QPointer<QObject>& EnhancedButtonMainWindow()
{
    static QPointer<QObject> window;
    return window;
}

int& EnhancedButtonDesktopWidth()
{
    // Zero means that ShowDropDownMenu asks the primary screen instead.
    static int width = 0;
    return width;
}

// The three registered messages of the drop-down menu, registered once.
UINT EnhancedButtonMenuMessage(UINT command)
{
    static const UINT discard = RegisterWindowMessage(kEnhancedButtonDiscardData);
    static const UINT stop = RegisterWindowMessage(kEnhancedButtonStopDataCollection);
    static const UINT save = RegisterWindowMessage(kEnhancedButtonSaveVekfile);
    switch (command) {
    case ID_ENHBUTTON_DISCARD_DATA:
        return discard;
    case ID_ENHBUTTON_STOP_DATA_COLLECTION:
        return stop;
    case ID_ENHBUTTON_SAVE_VEKFILE:
        return save;
    default:
        // Zero marks a command without a message; ShowDropDownMenu then only emits its signal.
        return 0;
    }
}

// The size of a text measured with DT_CALCRECT from an empty rectangle.
CSize EnhancedButtonMeasure(CDC* dc, const CString& text, UINT extra = 0)
{
    CRect r(0, 0, 0, 0);
    dc->DrawText(text, &r, DT_CALCRECT | extra);
    return CSize(r.Width(), r.Height());
}

} // namespace

// Members are initialised in the order of their declaration, so m_clrFace must be declared ahead
// of m_clrBackground, which copies it.
CEnhancedButton::CEnhancedButton(QWidget* parent)
    : QWidget(parent),
      m_clrFace(GetSysColor(COLOR_BTNFACE)),
      m_clrText(GetSysColor(COLOR_BTNTEXT)),
      m_clrHighlight(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_clrShadow(GetSysColor(COLOR_BTNSHADOW)),
      m_clrBackground(m_clrFace)
{
    m_strFontFace = CString(LoadStringText(IDS_ENHBUTTON_FONT_FACE).c_str());
    m_nFontHeight = FontHeightFromText(CString(LoadStringText(IDS_ENHBUTTON_FONT_HEIGHT).c_str()));
    // Without tracking, Qt sends moves only while a button is held, and the hover picture would
    // not appear on plain movement.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CEnhancedButton::~CEnhancedButton() = default;

int CEnhancedButton::FontHeightFromText(const CString& text)
{
    int height = 0;
    if (!ParseLeadingInt(text.GetString(), height))
        height = 0;
    // Heights from 8 to 20 are taken as they are; 7, 21 or a text without a number, which counts
    // as 0, give 12.
    return height < 8 || height > 20 ? 12 : height;
}

// Keeps the latch in step with a state set from code: normal releases it and latched sets it.
// Pressed and disabled leave it alone, so a disabled button remembers whether it was latched.
void CEnhancedButton::SetState(int state)
{
    if (m_bLatched == 1 && state == StateNormal)
        m_bLatched = 0;
    else if (m_bLatched != 1 && state == StateLatched)
        m_bLatched = 1;
    m_nState = state;
}

int CEnhancedButton::RedrawNow()
{
    repaint();
    return 1;
}

int CEnhancedButton::SaveClientRect()
{
    m_rcSizeLimit = ClientRect();
    m_bSizeLimitSet = 1;
    return 1;
}

void CEnhancedButton::SetCaption(const CString& text)
{
    m_strCaption = text;
}

// This and the four setters below take ownership: the bitmap held before is deleted, and null
// removes it. One bitmap must therefore not be given to two of them.
void CEnhancedButton::SetBitmap(CBitmap* bitmap) { m_pBitmap.reset(bitmap); }
void CEnhancedButton::SetPressedBitmap(CBitmap* bitmap) { m_pPressedBitmap.reset(bitmap); }
void CEnhancedButton::SetLatchedBitmap(CBitmap* bitmap) { m_pLatchedBitmap.reset(bitmap); }
void CEnhancedButton::SetDisabledBitmap(CBitmap* bitmap) { m_pDisabledBitmap.reset(bitmap); }
void CEnhancedButton::SetHoverBitmap(CBitmap* bitmap) { m_pHoverBitmap.reset(bitmap); }

void CEnhancedButton::SetDropDown(int on)
{
    m_bDropDown = on;
    // The old arrow goes first. If loading fails, the drop-down still works and DrawDropDownPart
    // draws just the divider.
    m_pDropDownArrow.reset();
    if (!on)
        return;
    auto arrow = std::make_unique<CBitmap>();
    const SColourMap map{RGB(255, 255, 255), GetSysColor(COLOR_BTNFACE)};
    if (LoadBitmapWithColourMap(arrow.get(), IDB_ENHBUTTON_DROPDOWN_ARROW, &map, 1))
        m_pDropDownArrow = std::move(arrow);
}

void CEnhancedButton::RemoveDisabledMenuCommand(UINT id)
{
    // Searches from the back and removes one match only, so an id entered twice stays disabled
    // until it has been removed twice.
    for (size_t i = m_disabledMenuCommands.size(); i-- > 0;) {
        if (m_disabledMenuCommands[i] == id) {
            m_disabledMenuCommands.erase(m_disabledMenuCommands.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

CEnhancedButton::MenuSource CEnhancedButton::SetMenuSource(MenuSource source)
{
    // The old source is handed back, so a caller that replaces it for a while can restore it.
    MenuSource previous = std::move(EnhancedButtonMenuSource());
    EnhancedButtonMenuSource() = std::move(source);
    return previous;
}

void CEnhancedButton::SetMainWindow(QObject* window)
{
    EnhancedButtonMainWindow() = window;
}

void CEnhancedButton::SetDesktopWidthForTests(int width)
{
    EnhancedButtonDesktopWidth() = width;
}

CRect CEnhancedButton::ClientRect() const
{
    return CRect(0, 0, width(), height());
}

CString CEnhancedButton::StateText(int state) const
{
    const CString* text = nullptr;
    switch (state) {
    case StatePressed:
        text = &m_strPressedCaption;
        break;
    case StateLatched:
        text = &m_strLatchedCaption;
        break;
    case StateDisabled:
        text = &m_strDisabledCaption;
        break;
    default:
        break;
    }
    // A state without a text of its own falls back to the normal caption.
    return text && !text->IsEmpty() ? *text : m_strCaption;
}

void CEnhancedButton::FullRedraw()
{
    repaint();
}

// --- mouse ---------------------------------------------------------------

void CEnhancedButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (m_nState == StateDisabled)
        return;
    // The strip starts just right of the divider that DrawDropDownPart draws: at a width of 100, x
    // = 81 opens the menu and x = 80 is a normal press. A latched button, or one with menu id 0,
    // takes the whole area as a press.
    if (m_bDropDown && m_bLatched != 1 && m_nDropDownMenuId != 0 && event->pos().x() > ClientRect().right - 20) {
        ShowDropDownMenu();
        return;
    }
    // The capture keeps moves and the release coming when the pointer leaves the button, and marks
    // for the later handlers that the press began here.
    SetCapture(true);
    // Read before the state is overwritten; mouseMoveEvent needs it to restore the look when the
    // pointer is dragged off.
    m_bPressedFromLatched = m_nState == StateLatched;
    m_nState = StatePressed;
    FullRedraw();
}

void CEnhancedButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Qt delivers the second press of a double click here and not to mousePressEvent, so the press
    // is repeated in full; otherwise the second release would find no capture and emit no click.
    if (m_nState == StateDisabled)
        return;
    emit DoubleClicked(this, event->pos());
    SetCapture(true);
    m_bPressedFromLatched = m_nState == StateLatched;
    m_nState = StatePressed;
    FullRedraw();
}

void CEnhancedButton::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (m_nState == StateDisabled)
        return;
    const bool inside = ClientRect().PtInRect(POINT{event->pos().x(), event->pos().y()});
    bool redraw = false;
    // Only bitmap mode with a hover picture uses the flag, and testing it first avoids a repaint
    // on every further move.
    if (inside && m_pHoverBitmap && m_bBitmapMode == 1 && !m_bHover) {
        m_bHover = 1;
        redraw = true;
    }
    // With the capture held, leaving the button undoes the pressed look and coming back to a
    // normal button presses it again. No click is decided until the release.
    if ((event->buttons() & Qt::LeftButton) && HasCapture()) {
        if (inside) {
            if (m_nState == StateNormal) {
                m_nState = StatePressed;
                redraw = true;
            }
        } else {
            if (m_bHover) {
                m_bHover = 0;
                redraw = true;
            }
            if (m_nState == StatePressed) {
                // Back to the look before the press: latched if a push-on push-off button was
                // pressed while latched, otherwise normal.
                m_nState = m_bPushOnPushOff && m_bPressedFromLatched ? StateLatched : StateNormal;
                redraw = true;
            }
        }
    }
    if (redraw)
        FullRedraw();
}

void CEnhancedButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (m_nState != StateDisabled)
            emit RightClicked(this, event->pos());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A release without the capture belongs to a press that did not start here, such as one that
    // opened the menu, and is no click.
    if (m_nState != StateDisabled && HasCapture()) {
        const bool inside = ClientRect().PtInRect(POINT{event->pos().x(), event->pos().y()});
        if (inside) {
            // A plain button springs back. A push-on push-off button changes its latch: the first
            // click latches it and the next frees it.
            if (!m_bPushOnPushOff) {
                m_nState = StateNormal;
            } else if (m_bLatched == 1) {
                m_nState = StateNormal;
                m_bLatched = 0;
            } else {
                m_nState = StateLatched;
                m_bLatched = 1;
            }
            FullRedraw();
            // State, latch and capture are settled before the signal, so a slot reads the result
            // of the click and can open a window without the mouse still being held.
            SetCapture(false);
            emit Clicked(this, event->pos());
        } else if (m_bPushOnPushOff) {
            // Released outside: there is no click, and the untouched latch tells which state to
            // return to.
            m_nState = m_bLatched == 1 ? StateLatched : StateNormal;
            FullRedraw();
        }
    }
    SetCapture(false);
}

void CEnhancedButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_bHasFocus = 1;
    RedrawNow();
}

void CEnhancedButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_bHasFocus = 0;
    FullRedraw();
}

// Fills a local menu from the shared source, greys the disabled commands and waits for a choice.
// The choice goes out twice: as a signal from the button, if it still exists, and as a posted
// message to the main window, if the command has one.
void CEnhancedButton::ShowDropDownMenu()
{
    // A menu id without a menu shows nothing. The menu is not the button's
    // child: the button may be rebuilt away while its menu is open (the
    // live session goes on meanwhile), and the command still goes out.
    QMenu menu;
    const MenuSource& source = EnhancedButtonMenuSource();
    if (!source || !source(m_nDropDownMenuId, menu) || menu.actions().isEmpty())
        return;
    for (QAction* action : menu.actions()) {
        // Each action carries its command id in data(); the same id is matched against the
        // disabled list and read again after the choice.
        const UINT id = action->data().toUInt();
        for (UINT disabled : m_disabledMenuCommands)
            if (disabled == id)
                action->setEnabled(false);
    }
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    const int left = topLeft.x();
    const int right = left + width();
    const int bottom = topLeft.y() + height();
    int desktopRight = EnhancedButtonDesktopWidth();
    if (desktopRight <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // QRect::right() is the last pixel column, so one is added to get the edge.
        desktopRight = screen ? screen->geometry().right() + 1 : 0;
    }
    QPoint at;
    // The limit lies at 70 percent of the desktop: at 1920 pixels a button starting left of 1344
    // opens its menu 22 pixels in from its left edge. Further right the menu ends at the button's
    // right edge and so extends to the left.
    if (left < static_cast<int>(desktopRight * 3.5 / 5))
        at = QPoint(left + 22, bottom);
    else
        at = QPoint(right - menu.sizeHint().width(), bottom);
    const QPointer<CEnhancedButton> self(this);
    // Copied before the menu opens, because members may be gone afterwards; it travels as the
    // message's lParam.
    const int value = m_nBadgeNumber;
    QAction* chosen = kalvix::ui::TrackPopupMenu(menu, at);
    if (!chosen)
        return;
    const UINT command = chosen->data().toUInt();
    if (self)
        emit MenuCommand(this, command);
    // From here on only locals and process-wide values are used, so it works without the button.
    const UINT message = EnhancedButtonMenuMessage(command);
    QObject* mainWindow = EnhancedButtonMainWindow();
    if (message != 0 && mainWindow)
        PostMessage(mainWindow, message, 0, static_cast<LPARAM>(value));
}

// --- sizing ----------------------------------------------------------------

void CEnhancedButton::AutoSize(const CBitmap* bitmap, const CString& text, BOOL withText)
{
    if (!bitmap)
        return;
    // This combination keeps the size its owner gave it.
    if (m_bBadgeStyle && m_nLayout == 3)
        return;
    const int bw = bitmap->Width();
    const int bh = bitmap->Height();
    int needWidth = bw + m_nBitmapMargin;
    int needHeight = bh + m_nBitmapMargin;
    // Layouts 0 and 1 stack text and bitmap, 2 and 3 put them side by side. A 16 x 16 bitmap with
    // a 40 x 13 text needs 45 x 39 stacked and 66 x 21 side by side. Other layouts keep the size
    // of bitmap plus margin.
    if (withText && m_nLayout >= 0 && m_nLayout <= 3) {
        // Measuring draws nothing, so a one-pixel image is enough to carry the device context.
        QImage scratch(1, 1, QImage::Format_RGB32);
        CDC measure(&scratch);
        const CSize t = EnhancedButtonMeasure(&measure, text, DT_NOCLIP);
        if (m_nLayout <= 1) {
            needHeight = bh + t.cy + 10;
            needWidth = std::max(t.cx + 5, bw + 5);
        } else {
            needWidth = bw + t.cx + 10;
            needHeight = std::max(t.cy + 5, bh + 5);
        }
    }
    // Acts only on a difference, so the paint caused by the resize finds the size right and does
    // not resize again.
    if (needWidth != width() || needHeight != height()) {
        resize(needWidth, needHeight);
        raise();
        m_rcSizeLimit = ClientRect();
    }
}

// --- painting --------------------------------------------------------------

void CEnhancedButton::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CEnhancedButton::PaintTo(CDC* target)
{
    if (!target)
        return;
    CRect enlarged = ClientRect();
    // One pixel is added each way because several draw methods put edge lines at the client's
    // right and bottom, just past its last pixel.
    enlarged.right += 1;
    enlarged.bottom += 1;
    COffscreenPaint paint(target, enlarged.Width(), enlarged.Height());
    CDC& memory = *paint.DC();
    memory.FillSolidRect(&enlarged, m_clrBackground);
    const CRect face(1, 1, enlarged.right - 1, enlarged.bottom - 1);
    memory.FillSolidRect(&face, m_clrFace);

    const int state = m_nState;
    // A state outside this range shows just background and face.
    if (state >= StateNormal && state <= StateDisabled) {
        // Both flags 0 means caption only, both 1 means bitmap with caption; any other mix is
        // drawn as a bitmap alone.
        if (m_bBitmapMode == 0 && m_bTextWithBitmap == 0) {
            switch (state) {
            case StateNormal: DrawTextNormal(&memory); break;
            case StatePressed: DrawTextPressed(&memory); break;
            case StateLatched: DrawTextLatched(&memory); break;
            default: DrawTextDisabled(&memory); break;
            }
        } else if (m_bBitmapMode == 1 && m_bTextWithBitmap == 1) {
            switch (state) {
            case StateNormal: DrawBitmapTextNormal(&memory); break;
            case StatePressed: DrawBitmapTextPressed(&memory); break;
            case StateLatched: DrawBitmapTextLatched(&memory); break;
            default: DrawBitmapTextDisabled(&memory); break;
            }
        } else {
            int drawn = 0;
            switch (state) {
            case StateNormal:
                if (m_pBitmap)
                    drawn = DrawBitmapNormal(&memory);
                break;
            case StatePressed: drawn = DrawBitmapPressed(&memory); break;
            case StateLatched: drawn = DrawBitmapLatched(&memory); break;
            default: drawn = DrawBitmapDisabled(&memory); break;
            }
            // A result of 0 means that there was no bitmap to draw, and the letters from the
            // tooltip take its place.
            if (drawn == 0)
                DrawTipLabel(&memory, state);
        }
    }
}

void CEnhancedButton::DrawCentredText(CDC* dc, const CString& text, int dx, int dy)
{
    if (text.IsEmpty())
        return;
    const CRect client = ClientRect();
    const CSize size = EnhancedButtonMeasure(dc, text);
    CRect r;
    // A text wider than the button starts left of it: 120 pixels in a client of 100 give -10.
    // DT_NOCLIP lets it run over both sides evenly.
    r.left = (client.right - client.left - size.cx) / 2 + client.left + dx;
    r.top = (client.bottom - client.top - size.cy) / 2 + client.top + dy;
    r.right = r.left + size.cx;
    r.bottom = r.top + size.cy;
    dc->DrawText(text, &r, DT_NOCLIP);
}

namespace {

// The caption font of one paint, selected for its lifetime.
class CEnhancedButtonFont
{
public:
    // Saves colours and background mode as well as the font, so the draw methods can change them
    // freely while the object lives.
    CEnhancedButtonFont(CDC* dc, int height, const CString& face) : m_dc(dc)
    {
        m_font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, face.GetString());
        m_old = dc->SelectObject(&m_font);
        m_oldText = dc->GetTextColor();
        m_oldBk = dc->GetBkColor();
        m_oldMode = dc->GetBkMode();
    }
    ~CEnhancedButtonFont()
    {
        // The old font goes back first, because m_font is destroyed right after this body and must
        // not be selected then.
        m_dc->SelectObject(m_old);
        m_dc->SetTextColor(m_oldText);
        m_dc->SetBkColor(m_oldBk);
        m_dc->SetBkMode(m_oldMode);
    }
    // A copy would restore the device context a second time, hence none is allowed.
    CEnhancedButtonFont(const CEnhancedButtonFont&) = delete;
    CEnhancedButtonFont& operator=(const CEnhancedButtonFont&) = delete;

private:
    CDC* m_dc;
    CFont m_font;
    CFont* m_old;
    COLORREF m_oldText;
    COLORREF m_oldBk;
    int m_oldMode;
};

} // namespace

void CEnhancedButton::DrawTipLabel(CDC* dc, int state)
{
    // A picture button whose picture is missing still shows what it does:
    // a few letters of its tip, pressed in or greyed like a caption.
    const QString label = kalvix::ui::ShortPictureLabel(kalvix::ui::ToQString(m_strTooltip));
    if (label.isEmpty())
        return;
    const CRect c = ClientRect();
    DrawPenLines(dc, m_clrEdge, 0, {{c.left + 2, c.bottom - 2}, {c.right - 2, c.bottom - 2}, {c.right - 2, c.top + 2}});
    CEnhancedButtonFont font(dc, m_nFontHeight, m_strFontFace);
    dc->SetTextColor(state == StateDisabled ? GetSysColor(COLOR_GRAYTEXT) : m_clrText);
    dc->SetBkMode(TRANSPARENT);
    // One pixel right and down makes the letters look pressed in.
    const int offset = state == StatePressed || state == StateLatched ? 1 : 0;
    DrawCentredText(dc, kalvix::ui::ToCString(label), offset, offset);
}

int CEnhancedButton::DrawTextNormal(CDC* dc)
{
    const CRect c = ClientRect();
    DrawPenLines(dc, m_clrHighlight, 0, {{c.left, c.top}, {c.left, c.bottom}});
    DrawPenLines(dc, m_clrHighlight, 0, {{c.left, c.top}, {c.right, c.top}});
    DrawPenLines(dc, m_clrEdge, 1, {{c.left + 1, c.bottom}, {c.right, c.bottom}, {c.right, c.top}});
    {
        // The block ends the font's life before the marker is drawn, so DrawMarker gets the device
        // context as it was.
        CEnhancedButtonFont font(dc, m_nFontHeight, m_strFontFace);
        dc->SetTextColor(m_clrText);
        dc->SetBkMode(TRANSPARENT);
        DrawCentredText(dc, m_strCaption, 0, 0);
    }
    if (m_nMarkerType != 0 && m_bShowMarker)
        DrawMarker(dc);
    return 1;
}

int CEnhancedButton::DrawTextPressed(CDC* dc)
{
    const CRect c = ClientRect();
    DrawPenLines(dc, m_clrShadow, 0,
                        {{c.left + 1, c.bottom - 1}, {c.left + 1, c.top + 1}, {c.right - 1, c.top + 1},
                         {c.right - 1, c.bottom - 1}, {c.left + 1, c.bottom - 1}});
    {
        CEnhancedButtonFont font(dc, m_nFontHeight, m_strFontFace);
        dc->SetTextColor(m_clrText);
        dc->SetBkMode(TRANSPARENT);
        DrawCentredText(dc, StateText(StatePressed), 0, 0);
    }
    if (m_nMarkerType != 0 && m_bShowMarker)
        DrawMarker(dc);
    return 1;
}

int CEnhancedButton::DrawTextLatched(CDC* dc)
{
    const CRect c = ClientRect();
    // The sunken frame is optional here, unlike in the pressed state.
    if (m_bLatchedFrame)
        DrawPenLines(dc, m_clrShadow, 0,
                            {{c.left + 1, c.bottom - 1}, {c.left + 1, c.top + 1}, {c.right - 1, c.top + 1},
                             {c.right - 1, c.bottom - 1}, {c.left + 1, c.bottom - 1}});
    CEnhancedButtonFont font(dc, m_nFontHeight, m_strFontFace);
    dc->SetTextColor(m_clrText);
    dc->SetBkColor(m_clrFace);
    dc->SetBkMode(OPAQUE);
    DrawCentredText(dc, StateText(StateLatched), 0, 0);
    return 1;
}

int CEnhancedButton::DrawTextDisabled(CDC* dc)
{
    const CRect c = ClientRect();
    DrawPenLines(dc, m_clrEdge, 0, {{c.left + 1, c.bottom}, {c.right, c.bottom}, {c.right, c.top}});
    DrawPenLines(dc, m_clrShadow, 1,
                        {{c.left, c.bottom - 1}, {c.right - 1, c.bottom - 1}, {c.right - 1, c.top - 1}});
    {
        CEnhancedButtonFont font(dc, m_nFontHeight, m_strFontFace);
        const CString text = StateText(StateDisabled);
        dc->SetTextColor(RGB(255, 255, 255));
        dc->SetBkColor(m_clrFace);
        dc->SetBkMode(OPAQUE);
        // White first, one pixel right and down, then grey on top gives the etched look. The
        // second pass must be transparent, or its background would wipe out the white copy.
        DrawCentredText(dc, text, 1, 1);
        dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        dc->SetBkMode(TRANSPARENT);
        DrawCentredText(dc, text, 0, 0);
    }
    if (m_nMarkerType != 0 && m_bShowMarker)
        DrawMarker(dc);
    return 1;
}

// Swaps in the hover picture for the normal and latched states; the pressed and disabled draw
// methods do not ask for it. Callers test their own bitmap first, so a hover picture alone is
// never drawn.
const CBitmap* CEnhancedButton::HoverOr(const CBitmap* bitmap) const
{
    return m_bHover == 1 && m_pHoverBitmap ? m_pHoverBitmap.get() : bitmap;
}

int CEnhancedButton::DrawBitmapFace(CDC* dc, const CBitmap* bitmap)
{
    // The 0 travels back to PaintTo, which then draws the tip label.
    if (!bitmap)
        return 0;
    AutoSize(bitmap, CString(), FALSE);
    // Read after AutoSize, which may just have changed the widget's size.
    const CRect c = ClientRect();
    const int x = c.left + (c.right - bitmap->Width() - c.left) / 2;
    const int y = c.top + (c.bottom - bitmap->Height() - c.top) / 2;
    BlitBitmap(dc, bitmap, x, y, bitmap->Width(), bitmap->Height());
    return 1;
}

int CEnhancedButton::DrawBitmapNormal(CDC* dc)
{
    return DrawBitmapFace(dc, m_pBitmap ? HoverOr(m_pBitmap.get()) : nullptr);
}

int CEnhancedButton::DrawBitmapPressed(CDC* dc)
{
    return DrawBitmapFace(dc, m_pPressedBitmap ? m_pPressedBitmap.get() : m_pBitmap.get());
}

int CEnhancedButton::DrawBitmapLatched(CDC* dc)
{
    const CBitmap* bitmap = m_pLatchedBitmap ? m_pLatchedBitmap.get() : m_pBitmap.get();
    return DrawBitmapFace(dc, bitmap ? HoverOr(bitmap) : nullptr);
}

int CEnhancedButton::DrawBitmapDisabled(CDC* dc)
{
    return DrawBitmapFace(dc, m_pDisabledBitmap ? m_pDisabledBitmap.get() : m_pBitmap.get());
}

// Measures the text in the font now selected, so the caption font must be in place before the
// call. A null bitmap counts as 0 x 0, and null result pointers are skipped. For layout 3 in a 100
// x 30 client, a 16 x 16 bitmap goes to (5, 7) and a 40 x 13 text to (55, 8).
int CEnhancedButton::LayoutBitmapAndText(CDC* dc, const CBitmap* bitmap, const CRect& client, const CString& text,
                                         CRect* textRect, int* bitmapX, int* bitmapY)
{
    const int w = bitmap ? bitmap->Width() : 0;
    const int h = bitmap ? bitmap->Height() : 0;
    const CSize t = EnhancedButtonMeasure(dc, text);
    const int L = client.left, T = client.top, R = client.right, B = client.bottom;
    int bx = 0, by = 0, tx = 0, ty = 0;
    switch (m_nLayout) {
    case 0:
        bx = L + (R - w - L) / 2;
        by = B - h - 5;
        tx = (R - L - t.cx) / 2;
        ty = T + 5;
        break;
    case 1:
        bx = L + (R - w - L) / 2;
        by = T + 5;
        tx = (R - L - t.cx) / 2;
        ty = B - 5 - t.cy;
        break;
    case 2:
        bx = R - w - 5;
        by = T + (B - T - h) / 2;
        tx = L + 5;
        ty = (B - T - t.cy) / 2;
        break;
    case 3:
        bx = L + 5;
        by = T + (B - T - h) / 2;
        tx = R - 5 - t.cx;
        ty = (B - T - t.cy) / 2;
        break;
    case 4:
        bx = L + (R - w - L) / 2;
        by = T + (B - T - h) / 2;
        tx = (R - L - t.cx) / 2;
        ty = (B - T - t.cy) / 2;
        // Here the text lies over the bitmap, and an opaque background would cover the picture.
        dc->SetBkMode(TRANSPARENT);
        break;
    default:
        // Nothing is placed: both go outside the picture.
        bx = by = tx = ty = -0x4000;
        break;
    }
    if (textRect)
        *textRect = CRect(tx, ty, tx + t.cx, ty + t.cy);
    if (bitmapX)
        *bitmapX = bx;
    if (bitmapY)
        *bitmapY = by;
    return 1;
}

// The shared last step of the four bitmap-with-text methods. The bitmap must not be null, which
// they check before calling; disabled is tested first and wins over badge.
void CEnhancedButton::DrawBitmapTextContent(CDC* dc, const CBitmap* bitmap, const CRect& client, const CString& text,
                                            bool badge, bool disabled)
{
    CEnhancedButtonFont font(dc, m_nFontHeight, m_strFontFace);
    dc->SetTextColor(m_clrText);
    dc->SetBkColor(m_clrFace);
    CRect textRect;
    int bx = 0, by = 0;
    LayoutBitmapAndText(dc, bitmap, client, text, &textRect, &bx, &by);
    // Drawn before the text, so that a caption overlapping the bitmap stays readable.
    BlitBitmap(dc, bitmap, bx, by, bitmap->Width(), bitmap->Height());
    if (disabled) {
        CRect shifted = textRect;
        shifted.OffsetRect(1, 1);
        dc->SetTextColor(RGB(255, 255, 255));
        dc->SetBkMode(OPAQUE);
        dc->DrawText(text, &shifted, DT_NOCLIP);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        dc->DrawText(text, &textRect, DT_NOCLIP);
        return;
    }
    if (!badge) {
        dc->DrawText(text, &textRect, DT_NOCLIP);
        return;
    }
    DrawBadge(dc);
    const CRect full = ClientRect();
    const int a = bx + bitmap->Width();
    const int limit = m_bDropDown ? full.right - 20 : full.right;
    const int width = textRect.Width();
    // Centres the label between the bitmap and the drop-down strip. With the bitmap ending at 43
    // and a button 200 wide with drop-down, the limit is 180, and a 40-pixel text gets 43 + 68 -
    // 20 = 91 as its left edge.
    textRect.left = a + (limit - a) / 2 - width / 2;
    textRect.right = textRect.left + width;
    // DrawLabelBox draws m_strCaption, so the rectangle fits only because callers in badge style
    // pass that same caption as the text.
    DrawLabelBox(dc, textRect);
    if (m_bDropDown)
        DrawDropDownPart(dc, full);
}

int CEnhancedButton::DrawBitmapTextNormal(CDC* dc)
{
    const CBitmap* bitmap = m_pBitmap ? HoverOr(m_pBitmap.get()) : nullptr;
    if (!bitmap)
        return 0;
    const CString text = StateText(StateNormal);
    AutoSize(bitmap, text, TRUE);
    CRect c = ClientRect();
    // Badge style drops the outer edge and keeps 22 pixels on the left free for the number, which
    // DrawBadge centres at x = 11.
    if (!m_bBadgeStyle)
        DrawPenLines(dc, m_clrEdge, 0,
                            {{c.left, c.bottom - 1}, {c.left, c.top}, {c.right - 1, c.top},
                             {c.right - 1, c.bottom - 1}, {c.left, c.bottom - 1}});
    else
        c.left += 22;
    DrawPenLines(dc, m_clrHighlight, 0,
                        {{c.left + 1, c.bottom - 3}, {c.left + 1, c.top + 1}, {c.right - 2, c.top + 1}});
    DrawPenLines(dc, m_clrShadow, 1,
                        {{c.left + 2, c.bottom - 2}, {c.right - 2, c.bottom - 2}, {c.right - 2, c.top + 1}});
    DrawBitmapTextContent(dc, bitmap, c, text, m_bBadgeStyle != 0, false);
    return 1;
}

int CEnhancedButton::DrawBitmapTextPressed(CDC* dc)
{
    const CBitmap* bitmap = m_pPressedBitmap ? m_pPressedBitmap.get() : m_pBitmap.get();
    if (!bitmap)
        return 0;
    // In badge style the label box shows the caption, not the pressed text.
    const CString text = m_bBadgeStyle ? m_strCaption : StateText(StatePressed);
    AutoSize(bitmap, text, TRUE);
    CRect c = ClientRect();
    if (m_bBadgeStyle) {
        // The two grey frames enclose only the part right of the number, so the badge keeps its
        // place when pressed.
        c.left += 22;
        DrawPenLines(dc, RGB(0x80, 0x80, 0x80), 1,
                            {{c.left, c.bottom}, {c.left, c.top}, {c.right - 1, c.top}, {c.right - 1, c.bottom},
                             {c.left, c.bottom}});
        DrawPenLines(dc, RGB(0x80, 0x80, 0x80), 1,
                            {{c.left + 1, c.bottom - 1}, {c.left + 1, c.top + 1}, {c.right - 2, c.top + 1},
                             {c.right - 2, c.bottom - 1}, {c.left + 1, c.bottom - 1}});
    } else {
        DrawPenLines(dc, m_clrEdge, 0,
                            {{c.left, c.bottom - 1}, {c.left, c.top}, {c.right - 1, c.top},
                             {c.right - 1, c.bottom - 1}, {c.left, c.bottom - 1}});
        DrawPenLines(dc, m_clrShadow, 0,
                            {{c.left + 1, c.bottom - 2}, {c.left + 1, c.top + 1}, {c.right - 2, c.top + 1},
                             {c.right - 2, c.bottom - 2}, {c.left + 1, c.bottom - 2}});
    }
    DrawBitmapTextContent(dc, bitmap, c, text, m_bBadgeStyle != 0, false);
    return 1;
}

int CEnhancedButton::DrawBitmapTextLatched(CDC* dc)
{
    const CBitmap* plain = m_pLatchedBitmap ? m_pLatchedBitmap.get() : m_pBitmap.get();
    const CBitmap* bitmap = plain ? HoverOr(plain) : nullptr;
    if (!bitmap)
        return 0;
    const CString text = StateText(StateLatched);
    AutoSize(bitmap, text, TRUE);
    CRect c = ClientRect();
    // A latched badge button shows neither bitmap, caption nor number, just a frame and a raised
    // box of 30 x 10 in the middle: in a 100 x 30 client from (35, 10) to (65, 20). The drop-down
    // part is left out too, which matches mousePressEvent, where a latched button opens no menu.
    if (m_bBadgeStyle) {
        CRect in = c;
        in.DeflateRect(3, 3);
        DrawPenLines(dc, RGB(0x80, 0x80, 0x80), 0,
                            {{in.left - 1, in.bottom}, {in.left - 1, in.top}, {in.right + 1, in.top},
                             {in.right + 1, in.bottom}, {in.left - 1, in.bottom}});
        const int cx = (in.left + in.right) / 2;
        const int cy = (in.top + in.bottom) / 2;
        const CRect box(cx - 15, cy - 5, cx + 15, cy + 5);
        // Light on the top and left and dark on the bottom and right make the box look raised.
        DrawPenLines(dc, m_clrHighlight, 0,
                            {{box.left, box.bottom - 1}, {box.left, box.top}, {box.right, box.top}});
        DrawPenLines(dc, m_clrShadow, 0,
                            {{box.right, box.top + 1}, {box.right, box.bottom}, {box.left, box.bottom}});
        return 1;
    }
    DrawPenLines(dc, m_clrEdge, 0,
                        {{c.left, c.bottom - 1}, {c.left, c.top}, {c.right - 1, c.top}, {c.right - 1, c.bottom - 1},
                         {c.left, c.bottom - 1}});
    DrawPenLines(dc, m_clrShadow, 0,
                        {{c.left + 1, c.bottom - 2}, {c.left + 1, c.top + 1}, {c.right - 2, c.top + 1},
                         {c.right - 2, c.bottom - 2}, {c.left + 1, c.bottom - 2}});
    DrawBitmapTextContent(dc, bitmap, c, text, false, false);
    return 1;
}

int CEnhancedButton::DrawBitmapTextDisabled(CDC* dc)
{
    const CBitmap* bitmap = m_pDisabledBitmap ? m_pDisabledBitmap.get() : m_pBitmap.get();
    if (!bitmap)
        return 0;
    const CString text = StateText(StateDisabled);
    AutoSize(bitmap, text, TRUE);
    const CRect c = ClientRect();
    DrawPenLines(dc, m_clrHighlight, 0, {{c.left, c.bottom}, {c.left, c.top}, {c.right, c.top}});
    DrawPenLines(dc, m_clrEdge, 0, {{c.left + 1, c.bottom}, {c.right, c.bottom}, {c.right, c.top}});
    DrawPenLines(dc, m_clrShadow, 1,
                        {{c.left + 1, c.bottom - 1}, {c.right - 1, c.bottom - 1}, {c.right - 1, c.top}});
    // Badge is passed as false, so a disabled button shows its etched caption without number or
    // label box, even in badge style.
    DrawBitmapTextContent(dc, bitmap, c, text, false, true);
    return 1;
}

int CEnhancedButton::DrawMarker(CDC*)
{
    return 1;
}

void CEnhancedButton::DrawBadge(CDC* dc)
{
    CString number;
    number.Format("%d", m_nBadgeNumber);
    const CSize size = EnhancedButtonMeasure(dc, number);
    const CRect client = ClientRect();
    CRect r;
    // Centres the box on x = 11 with 2 pixels of room on each side of the number: a number 14 wide
    // gives 11 - 9 = 2 as left and 20 as right.
    r.left = 11 - static_cast<int>((size.cx + 4) * 0.5);
    r.right = r.left + size.cx + 4;
    // Top of the number when centred: 13 pixels in a height of 30 give 8, so the box runs from 7
    // to 22.
    const int c = client.top + (client.bottom - client.top - size.cy) / 2;
    r.top = c - 1;
    r.bottom = c + size.cy + 1;
    CBrush brush(m_clrBadge);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(&r);
    dc->SelectObject(oldBrush);
    // Setting the four corner pixels back to the face colour rounds the box. Rectangle leaves out
    // its right and bottom edge, hence the -1.
    dc->SetPixel(r.left, r.top, m_clrFace);
    dc->SetPixel(r.left, r.bottom - 1, m_clrFace);
    dc->SetPixel(r.right - 1, r.top, m_clrFace);
    dc->SetPixel(r.right - 1, r.bottom - 1, m_clrFace);
    const COLORREF oldText = dc->SetTextColor(0);
    const COLORREF oldBk = dc->SetBkColor(m_clrBadge);
    CRect inner(r.left + 2, r.top + 1, r.right - 2, r.bottom - 1);
    dc->DrawText(number, &inner, DT_NOCLIP | DT_CENTER);
    // The caller goes on drawing the label with this device context, so both colours are put back.
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBk);
}

// Draws a soft-edged white box around the rectangle and the caption inside it; an empty caption
// gets no box. The box reaches 3 pixels beyond the rectangle on each side, so the caller has to
// leave that room.
void CEnhancedButton::DrawLabelBox(CDC* dc, const CRect& r)
{
    if (m_strCaption.IsEmpty())
        return;
    CBrush white(RGB(255, 255, 255));
    CBrush* oldBrush = dc->SelectObject(&white);
    {
        CPen pen(PS_SOLID, 1, RGB(0xBE, 0xBE, 0xBE));
        CPen* old = dc->SelectObject(&pen);
        // The three frames go from the outside in, since each Rectangle also fills its inside with
        // white and would cover a smaller one drawn earlier.
        dc->Rectangle(r.left - 3, r.top - 3, r.right + 3, r.bottom + 3);
        dc->SelectObject(old);
    }
    // The outer frame's last pixels lie at right + 2 and bottom + 2, because Rectangle stops one
    // short of right + 3 and bottom + 3.
    dc->SetPixel(r.left - 3, r.top - 3, m_clrFace);
    dc->SetPixel(r.left - 3, r.bottom + 2, m_clrFace);
    dc->SetPixel(r.right + 2, r.top - 3, m_clrFace);
    dc->SetPixel(r.right + 2, r.bottom + 2, m_clrFace);
    {
        CPen pen(PS_SOLID, 1, RGB(0xEF, 0xEF, 0xEF));
        CPen* old = dc->SelectObject(&pen);
        dc->Rectangle(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2);
        dc->SelectObject(old);
    }
    {
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* old = dc->SelectObject(&pen);
        dc->Rectangle(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
        dc->SelectObject(old);
    }
    dc->SelectObject(oldBrush);
    const COLORREF oldText = dc->SetTextColor(0);
    const COLORREF oldBk = dc->SetBkColor(RGB(255, 255, 255));
    CRect text = r;
    dc->DrawText(m_strCaption, &text, DT_NOCLIP);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBk);
}

void CEnhancedButton::DrawDropDownPart(CDC* dc, const CRect& rect)
{
    const int R = rect.right, T = rect.top, B = rect.bottom;
    // A dark line with a light one beside it looks engraved. The 20 pixels are also used by
    // mousePressEvent for the click area and by DrawBitmapTextContent for centring the label, so
    // all three must change together.
    DrawPenLines(dc, m_clrShadow, 1, {{R - 20, T + 4}, {R - 20, B - 4}});
    DrawPenLines(dc, m_clrHighlight, 0, {{R - 19, T + 4}, {R - 19, B - 4}});
    if (m_pDropDownArrow) {
        const int w = m_pDropDownArrow->Width();
        const int h = m_pDropDownArrow->Height();
        // Centres the arrow 11 pixels from the right edge and halfway down: with R = 100 and an
        // arrow 8 wide it starts at 85.
        BlitBitmap(dc, m_pDropDownArrow.get(), R - w / 2 - 11, B - (B - T) / 2 - h / 2, w, h);
    }
}
