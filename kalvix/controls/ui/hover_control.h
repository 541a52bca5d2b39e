// A hover panel: a large clickable tile with a picture and a bold title and
// a line of text beside or below it; it lights up while the pointer is over
// it and posts its command (CommandPosted) when clicked. CHoverButton is its
// picture, which shows one of four bitmaps through a CStaticBitmap and tells
// the panel when the pointer enters, leaves and clicks.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QWidget>

class CDC;
class CStaticBitmap;

inline constexpr UINT IDS_HOVER_FONT_HEIGHT = 33228;
inline constexpr UINT IDS_HOVER_FONT_FACE = 33220;

class CHoverButton : public QWidget
{
    Q_OBJECT

public:
    explicit CHoverButton(QWidget* parent = nullptr);
    ~CHoverButton() override;

    void SetPictures(UINT normal, UINT pressed, UINT hover, UINT disabled);
    // 1 pressed, 2 hover, 3 disabled (and the window disabled), else normal.
    void SetPictureState(int state);
    int GetPictureState() const { return m_nState; }
    CStaticBitmap* GetPicture() const { return m_pPicture; }

signals:
    void Entered();
    void Left();
    void Clicked();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Leave();

    int m_bCaptured = 0;
    int m_nState = 0;
    CStaticBitmap* m_pPicture = nullptr;
    UINT m_ids[4] = {0, 0, 0, 0};
};

class CHoverControl : public QWidget
{
    Q_OBJECT

public:
    explicit CHoverControl(QWidget* parent = nullptr);
    ~CHoverControl() override;

    int SetBackgroundColour(COLORREF colour) { m_clrBackground = colour; return 1; }
    int SetHoverBackgroundColour(COLORREF colour) { m_clrHoverBackground = colour; return 1; }
    int SetExtraColour(COLORREF colour) { m_clrExtra = colour; return 1; }
    int SetTextColour(COLORREF colour) { m_clrText = colour; return 1; }
    COLORREF GetTextColour() const { return m_clrText; }
    int SetHoverTextColour(COLORREF colour) { m_clrHoverText = colour; return 1; }
    void SetPictureLeft(int on) { m_bPictureLeft = on; }
    int SetTitle(const CString& title) { m_strTitle = title; return 1; }
    int SetText(const CString& text) { m_strText = text; return 1; }
    // Builds the picture child from the four bitmap ids; the command is
    // posted on a click.
    int CreatePicture(UINT normal, UINT pressed, UINT hover, UINT disabled, int commandId);
    CHoverButton* GetPictureButton() const { return m_pPicture; }
    int IsHovering() const { return m_bHovering; }
    int GetCommandId() const { return m_nCommandId; }
    void PaintTo(CDC* target);

    void OnHoverEnter();
    void OnHoverLeave();
    void OnHoverClick();

    int m_nMargin = 8;
    int m_nTitleFontHeight = 12;
    int m_nTextFontHeight = 12;
    CString m_strFontFace;

signals:
    // The panel's command, delivered from the event loop like a posted
    // WM_COMMAND.
    void CommandPosted(int commandId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    COLORREF m_clrBackground = 0xFFFFFF;
    COLORREF m_clrHoverBackground = 0xFAF2E6;
    COLORREF m_clrBorder = 0xC3C3C3;
    COLORREF m_clrExtra = 0;
    COLORREF m_clrText = 0;
    COLORREF m_clrHoverText = 0x800000;
    CString m_strText;
    CString m_strTitle;
    CHoverButton* m_pPicture = nullptr;
    int m_nPictureWidth = 0;
    int m_nPictureHeight = 0;
    int m_nCommandId = 0;
    int m_bHovering = 0;
    int m_bPictureLeft = 1;
};
