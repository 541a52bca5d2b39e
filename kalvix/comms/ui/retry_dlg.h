// The retry prompt a progress dialog or a logger page shows inside itself
// when talking to the logger failed: a list of bulleted lines (the owners
// put a picture line first, which carries the failure in red, then their
// advice), a note, and a Retry button and, where the
// owner allows it, a Cancel button. The prompt only displays and reports:
// Retry posts WM_USER + 0x80 to the owner (and calls the retry handler after
// the click has been handled); Cancel and Escape send WM_USER + 0x81. It
// never hides itself; the owner does.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <functional>

class CBulletPointList;
class QLabel;
class QPushButton;

inline constexpr UINT IDD_RETRY_PANEL = 680;
inline constexpr UINT IDC_RETRY_BUTTON = 1352;
inline constexpr UINT IDC_RETRY_LIST = 5416;
inline constexpr UINT IDC_RETRY_NOTE = 1332;
// What the prompt tells its owner (offsets from WM_USER).
inline constexpr UINT kRetryPromptRetryOffset = 0x80;
inline constexpr UINT kRetryPromptCancelOffset = 0x81;

class CRetryDlg : public QWidget
{
    Q_OBJECT

public:
    // owner: the window told of Retry and Cancel; the parent when null.
    explicit CRetryDlg(QWidget* parent = nullptr, QObject* owner = nullptr);
    ~CRetryDlg() override;

    // A text line, black.
    void AddLine(const CString& text);
    // A line of the string (when id is above 0) in the colour; with a
    // bitmap the line shows that picture before its text.
    void AddLine(UINT stringId, COLORREF colour, UINT bitmapId = 0);
    // What a logger dialog's prompt starts with: the picture line that
    // takes the failure, then the advice for the connection (Bluetooth:
    // strings 126 and 1962; a cable: 126, 127 and 133), compactly laid out.
    void AddLoggerAdvice(UINT pictureId, bool bluetooth);
    int GetLineCount() const;
    bool IsPictureLine(int index) const;
    void SetLineText(int index, const CString& text, COLORREF colour);
    CString GetLineText(int index) const;
    COLORREF GetLineColour(int index) const;
    bool IsLineShown(int index) const;
    // The first line takes the text, in red; nothing without lines.
    void SetMessage(const CString& text);

    // Compact: 3 pixels between lines, pictures flush left 5 pixels before
    // their text, bulleted text indented 14 and 18 after the bullet, a right
    // margin of 10; else the list's own spacing of 10.
    void SetCompactLayout(BOOL compact);
    BOOL IsCompact() const { return m_bCompact; }
    void SetShowCancel(int show) { m_bShowCancel = show; }
    void SetShowRetry(int show) { m_bShowRetry = show; }
    // Set by an owner that makes the prompt cover its whole client area:
    // resizing then keeps the buttons at the bottom.
    void SetFillOwner(int fill) { m_bFillOwner = fill; }

    // Lays the shown lines out again in the list's size.
    void RefreshLines();
    // Shows or hides the prompt: the first line by show, the others only
    // with all; the buttons the prompt offers.
    void ShowPrompt(int show, int allLines);
    // Lays the lines out in the prompt's width, the note under them and the
    // buttons centred under the note, and fits the prompt's height.
    void LayoutPrompt(int allLines);

    // Called, posted, when the user presses Retry.
    void SetRetryHandler(std::function<void()> handler) { m_retry = std::move(handler); }
    QPushButton* GetRetryButton() const { return m_pRetry; }
    QPushButton* GetCancelButton() const { return m_pCancel; }
    QLabel* GetNote() const { return m_pNote; }
    CBulletPointList* GetList() const { return m_pList; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnRetry();
    void OnCancel();
    void MarkLines(int show, int allLines);
    // Fill mode: the buttons 10 pixels above the bottom, a lone Retry
    // centred.
    void PlaceFillButtons();

    QObject* m_pOwner;
    CBulletPointList* m_pList = nullptr;
    QLabel* m_pNote = nullptr;
    QPushButton* m_pRetry = nullptr;
    QPushButton* m_pCancel = nullptr;
    BOOL m_bCompact = FALSE;
    int m_bShowCancel = 0;
    int m_bShowRetry = 1;
    int m_bFillOwner = 0;
    std::function<void()> m_retry;
};
