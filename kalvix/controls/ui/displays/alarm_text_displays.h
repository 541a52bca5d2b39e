// The passive panels of the live alarm and alert pop-ups: an alarm banner
// (a large white title on red over a framed white panel with an optional
// subtitle and the word-wrapped message, centred) and a text panel (a
// background, an optional frame and heading, and a centred word-wrapped
// text). The owner sets the texts and repaints.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <QWidget>

class CDC;
class CFont;

class CAlarmStatic : public QWidget
{
    Q_OBJECT

public:
    explicit CAlarmStatic(QWidget* parent = nullptr);

    void SetMessage(const CString& message) { m_strMessage = message; }
    CString GetMessage() const { return m_strMessage; }
    void SetSubtitle(const CString& subtitle) { m_strSubtitle = subtitle; }
    CString GetTitle() const { return m_strTitle; }
    int GetTitleHeight() const { return m_nTitleHeight; }
    int GetSubtitleHeight() const { return m_nSubtitleHeight; }
    int GetMessageHeight() const { return m_nMessageHeight; }
    // Where the message was drawn at the last paint.
    QRect GetMessageRect() const { return m_messageRect; }

    void PaintTo(CDC* dc);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CString m_strMessage;
    CString m_strTitle;
    CString m_strSubtitle;
    int m_nTitleHeight = 140;
    int m_nSubtitleHeight = 10;
    int m_nMessageHeight = 36;
    QRect m_messageRect;
};

class CTextControl : public QWidget
{
    Q_OBJECT

public:
    explicit CTextControl(QWidget* parent = nullptr);

    void SetText(const CString& text) { m_strText = text; }
    CString GetText() const { return m_strText; }
    void SetHeading(const CString& heading) { m_strHeading = heading; }
    void SetBackgroundColour(COLORREF colour) { m_crBackground = colour; }
    COLORREF GetBackgroundColour() const { return m_crBackground; }
    void SetTextColour(COLORREF colour) { m_crText = colour; }
    // Not owned; none: the controls' font made for each paint.
    void SetFont(CFont* font) { m_pFont = font; }
    void SetBorder(int on) { m_bFrame = on; }
    QRect GetTextRect() const { return m_textRect; }

    // Drawn into one picture and copied in one transfer.
    void PaintTo(CDC* dc);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_crBackground;
    COLORREF m_crText = RGB(0, 0, 0);
    CFont* m_pFont = nullptr;
    CString m_strText;
    CString m_strHeading;
    int m_bFrame = 1;
    QRect m_textRect;
};
