// A static text that behaves like a web link: underlined in the link colour,
// the hover colour while the pointer is over it, a hand cursor and a tooltip
// with its address; a click opens the address through the desktop's URL
// opener (as one argument, never through a command line) and shows the
// visited colour, or reports why it could not be opened.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <QCursor>
#include <QLabel>

#include <functional>
#include <memory>

class QUrl;

// Text alignment styles of the static.
inline constexpr UINT SS_LEFT = 0x00000000;
inline constexpr UINT SS_CENTER = 0x00000001;
inline constexpr UINT SS_RIGHT = 0x00000002;
inline constexpr UINT SS_CENTERIMAGE = 0x00000200;
inline constexpr int SW_SHOW = 5;

class CHyperLink : public QLabel
{
    Q_OBJECT

public:
    explicit CHyperLink(QWidget* parent = nullptr);
    ~CHyperLink() override;

    void SetURL(const CString& url);
    CString GetURL() const { return m_strURL; }
    // A hover colour of -1 means the system highlight colour.
    void SetColours(COLORREF link, COLORREF visited, COLORREF hover = static_cast<COLORREF>(-1));
    COLORREF GetLinkColour() const { return m_clrLink; }
    COLORREF GetVisitedColour() const { return m_clrVisited; }
    COLORREF GetHoverColour() const { return m_clrHover; }
    void SetVisited(int visited);
    int GetVisited() const { return m_bVisited; }
    int IsOver() const { return m_bOver; }
    void SetLinkCursor(const QCursor* cursor);
    const QCursor* GetLinkCursor() const { return m_pLinkCursor.get(); }
    void SetUnderline(int underline);
    int GetUnderline() const { return m_bUnderline; }
    void SetAutoSize(int on);
    int GetAutoSize() const { return m_bAdjustToFit; }
    void SetSetUpOnSubclass(int on) { m_bSetUpOnSubclass = on; }
    // Set-up of a control made by code, once its window exists.
    BOOL InitAfterCreate();
    // Set-up of a control that stands on a dialog's layout: an empty address
    // becomes the text and an empty text the address.
    void SetUpFromTemplate();
    // SS_LEFT, SS_CENTER or SS_RIGHT, with SS_CENTERIMAGE.
    void SetStaticStyle(UINT style) { m_nStyle = style; }
    // Sizes the window to its text (with adjust to fit).
    void PositionWindow();
    // The colour the text is drawn in now.
    COLORREF CurrentColour() const;

    // Opens the address; a result above 32 means success.
    int GotoURL(const CString& url, int showCommand);
    // "Unable to open hyperlink:" and the error's text, in a warning box.
    static void ReportError(int error);
    static CString ErrorText(int error);

    // The desktop's URL opener (tests replace it): true when the address
    // was handed on.
    using UrlOpener = std::function<bool(const QUrl& url)>;
    static UrlOpener SetUrlOpener(UrlOpener opener);
    // Hands the address to the opener (the desktop's by default).
    static bool OpenUrl(const QUrl& url);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ApplyLook();
    void SetDefaultCursor();

    COLORREF m_clrLink = 0xEE0000;
    COLORREF m_clrVisited = 0x8B1A55;
    COLORREF m_clrHover;
    int m_bOver = 0;
    int m_bVisited = 0;
    int m_bUnderline = 1;
    int m_bAdjustToFit = 1;
    CString m_strURL;
    std::unique_ptr<QCursor> m_pLinkCursor;
    int m_bSetUpOnSubclass = 1;
    UINT m_nStyle = SS_LEFT;
};
