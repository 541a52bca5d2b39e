// The retry panel a logger page shows over itself when talking to the
// logger failed: a picture, lines of advice (the first may carry the error)
// and a Retry button, whose request reaches the owner after the click's
// handler has returned.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <functional>
#include <vector>

class CStaticBitmap;
class QLabel;
class QPushButton;

inline constexpr UINT IDD_RETRY_PANEL = 680;

class CRetryDlg : public QWidget
{
    Q_OBJECT

public:
    explicit CRetryDlg(QWidget* parent = nullptr);
    ~CRetryDlg() override;

    void SetPicture(UINT bitmapId);
    void AddLine(const CString& text);
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    void SetLineText(int index, const CString& text, COLORREF colour);
    CString GetLineText(int index) const;
    COLORREF GetLineColour(int index) const;
    void SetCompact(BOOL compact) { m_bCompact = compact; }
    BOOL IsCompact() const { return m_bCompact; }
    // Stacks the picture, the lines and the button.
    void Layout();
    // Called, posted, when the user presses Retry.
    void SetRetryHandler(std::function<void()> handler) { m_retry = std::move(handler); }
    QPushButton* GetRetryButton() const { return m_pRetry; }

private:
    CStaticBitmap* m_pPicture = nullptr;
    std::vector<QLabel*> m_lines;
    std::vector<COLORREF> m_colours;
    QPushButton* m_pRetry = nullptr;
    BOOL m_bCompact = FALSE;
    std::function<void()> m_retry;
};
