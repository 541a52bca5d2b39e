/*
 * Address, colours and flags are kept in members, and two methods turn them into what is seen:
 * ApplyLook sets the text colour and underline, PositionWindow fits the geometry to the text.
 * Setters and hover events change a member and then call the one that applies. A click runs
 * through GotoURL and OpenUrl to an opener shared by all links, and the result code that comes
 * back decides between the visited state and an error box.
 */
#include "kalvix/controls/ui/buttons/hyper_link.h"

#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QUrl>

namespace {

// The opener is created on first use, which avoids depending on the start-up order of statics. It
// starts empty, and an empty opener makes OpenUrl use the desktop.
CHyperLink::UrlOpener& HyperLinkOpener()
{
    static CHyperLink::UrlOpener opener;
    return opener;
}

} // namespace

CHyperLink::CHyperLink(QWidget* parent) : QLabel(parent), m_clrHover(GetSysColor(COLOR_HIGHLIGHT))
{
    // Without tracking, Qt reports moves only while a button is held, and the hover colour would
    // not appear.
    setMouseTracking(true);
    ApplyLook();
}

CHyperLink::~CHyperLink() = default;

// Returns the opener it replaces so that a caller can put it back afterwards.
CHyperLink::UrlOpener CHyperLink::SetUrlOpener(UrlOpener opener)
{
    UrlOpener previous = std::move(HyperLinkOpener());
    HyperLinkOpener() = std::move(opener);
    return previous;
}

bool CHyperLink::OpenUrl(const QUrl& url)
{
    const UrlOpener& opener = HyperLinkOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

COLORREF CHyperLink::CurrentColour() const
{
    // Hover wins over visited, and visited over the plain link colour.
    return m_bOver ? m_clrHover : (m_bVisited ? m_clrVisited : m_clrLink);
}

void CHyperLink::ApplyLook()
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, kalvix::ui::ToQColor(CurrentColour()));
    setPalette(colours);
    QFont underlined = font();
    // The font is copied from the label and just its underline changed, so the face and size set
    // by the owner survive.
    underlined.setUnderline(m_bUnderline != 0);
    QLabel::setFont(underlined);
    update();
}

void CHyperLink::SetURL(const CString& url)
{
    m_strURL = url;
    setToolTip(kalvix::ui::ToQString(url));
    // The width is measured from the label's text, not from the address, so a new address alone
    // does not change the fit.
    PositionWindow();
}

void CHyperLink::SetColours(COLORREF link, COLORREF visited, COLORREF hover)
{
    m_clrLink = link;
    m_clrVisited = visited;
    // The system colour is looked up now and stored, so a later change of system colours is not
    // picked up until this is called again.
    m_clrHover = hover == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_HIGHLIGHT) : hover;
    ApplyLook();
}

void CHyperLink::SetVisited(int visited)
{
    m_bVisited = visited;
    ApplyLook();
}

void CHyperLink::SetLinkCursor(const QCursor* cursor)
{
    if (cursor) {
        m_pLinkCursor = std::make_unique<QCursor>(*cursor);
        setCursor(*cursor);
    } else {
        // The held cursor must be dropped first, because SetDefaultCursor does nothing while one
        // is held.
        m_pLinkCursor.reset();
        SetDefaultCursor();
    }
}

void CHyperLink::SetDefaultCursor()
{
    if (!m_pLinkCursor) {
        m_pLinkCursor = std::make_unique<QCursor>(Qt::PointingHandCursor);
        setCursor(*m_pLinkCursor);
    }
}

void CHyperLink::SetUnderline(int underline)
{
    m_bUnderline = underline;
    ApplyLook();
}

void CHyperLink::SetAutoSize(int on)
{
    m_bAdjustToFit = on;
    PositionWindow();
}


BOOL CHyperLink::InitAfterCreate()
{
    ApplyLook();
    setToolTip(kalvix::ui::ToQString(m_strURL));
    return TRUE;
}

void CHyperLink::SetUpFromTemplate()
{
    // The address is filled before the text, so if both are empty both stay empty. ApplyLook comes
    // before PositionWindow so that the final font is the one measured. With the flag off, sizing
    // and cursor are still set up.
    if (m_bSetUpOnSubclass) {
        if (m_strURL.IsEmpty())
            m_strURL = kalvix::ui::ToCString(text());
        if (text().isEmpty())
            setText(kalvix::ui::ToQString(m_strURL));
        ApplyLook();
        setToolTip(kalvix::ui::ToQString(m_strURL));
    }
    PositionWindow();
    SetDefaultCursor();
}

void CHyperLink::PositionWindow()
{
    if (!m_bAdjustToFit)
        return;
    const QFontMetrics metrics(font());
    const int tw = metrics.horizontalAdvance(text());
    const int th = metrics.height();
    QRect r = geometry();
    // The vertical shift needs the old height, so it comes before setHeight: top 20, height 30 and
    // text 16 high give top 27.
    if (m_nStyle & SS_CENTERIMAGE)
        r.moveTop(r.top() + (r.height() - th) / 2);
    r.setHeight(th);
    // The low two bits hold the horizontal alignment; the mask drops SS_CENTERIMAGE. For left 10,
    // width 200 and text 80 wide, centring gives left 70 and right alignment gives left 130.
    const int alignment = static_cast<int>(m_nStyle & 3);
    if (alignment == SS_CENTER) {
        r.moveLeft(r.left() + (r.width() - tw) / 2);
        r.setWidth(tw);
    } else if (alignment == SS_RIGHT) {
        // Computed by hand because QRect::right() is one less than left plus width.
        const int right = r.left() + r.width();
        r = QRect(right - tw, r.top(), tw, r.height());
    } else {
        r.setWidth(tw);
    }
    setGeometry(r);
}

void CHyperLink::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    const bool inside = rect().contains(event->pos());
    // The look is applied only when the hover state flips, not on each move.
    if (!m_bOver && inside) {
        m_bOver = 1;
        ApplyLook();
    } else if (m_bOver && !inside) {
        m_bOver = 0;
        ApplyLook();
    }
}

void CHyperLink::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    // The pointer can leave without a last move event outside the label, so the hover colour is
    // cleared here as well.
    if (m_bOver) {
        m_bOver = 0;
        ApplyLook();
    }
}

void CHyperLink::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->pos()))
        return;
    const int result = GotoURL(m_strURL, SW_SHOW);
    // Codes above 32 count as success, as with ShellExecute. A failure also clears a visited state
    // left by an earlier success.
    if (result > 32) {
        SetVisited(1);
    } else {
        SetVisited(0);
        MessageBeep(MB_ICONWARNING);
        ReportError(result);
    }
}

// The show command is ignored. The return values are chosen to suit the caller's test against 32
// and the texts in ErrorText: 2 for an empty or invalid address, 31 when the opener refuses.
int CHyperLink::GotoURL(const CString& url, int)
{
    // The address is handed on as one URL: it never becomes part of a
    // command line.
    const QUrl target = QUrl::fromUserInput(kalvix::ui::ToQString(url));
    if (url.IsEmpty() || !target.isValid())
        return 2;   // the file was not found
    return OpenUrl(target) ? 33 : 31;  // no application associated
}

CString CHyperLink::ErrorText(int error)
{
    switch (error) {
    case 0: return "The operating system is out\nof memory or resources.";
    case 2: return "The specified file was not found.";
    case 3: return "The specified path was not found.";
    case 5: return "The operating system denied\naccess to the specified file.";
    case 8: return "There was not enough memory to complete the operation.";
    case 11: return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case 26: return "A sharing violation occurred. ";
    case 27: return "The filename association is\nincomplete or invalid.";
    case 28: return "The DDE transaction could not\nbe completed because the request timed out.";
    case 29: return "The DDE transaction failed.";
    case 30: return "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
    case 31: return "There is no application associated\nwith the given filename extension.";
    case 32: return "The specified dynamic-link library was not found.";
    // Codes without a text of their own keep their number in the message, for example 1 gives
    // "Unknown Error (1) occurred."
    default: {
        CString text;
        text.Format("Unknown Error (%d) occurred.", error);
        return text;
    }
    }
}

void CHyperLink::ReportError(int error)
{
    CString message = "Unable to open hyperlink:\n\n";
    message += ErrorText(error);
    AfxMessageBox(message, MB_ICONEXCLAMATION | MB_OK);
}
