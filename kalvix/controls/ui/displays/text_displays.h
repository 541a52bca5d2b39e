// Passive display windows: a box of wrapped text with an optional picture
// (CSimpleTextControl), a one-line label that grows to fit its text
// (CSpecialStatic) and one picture fitted into the window
// (CStaticBitmapDisplay).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <memory>

class CBitmap;
class CDC;
class CFont;

inline constexpr const char* kSimpleTextDownMessage = "SimpleTextControl: Simple Text Ctrl LButtonDown";
inline constexpr const char* kSimpleTextUpMessage = "SimpleTextControl: Simple Text Ctrl LButtonUp";
// Style bits the displays read.
inline constexpr UINT kDisplaySunkenStyle = 0x1000;
inline constexpr UINT kDisplayBorderStyles = 0x7;

class CSimpleTextControl : public QWidget
{
    Q_OBJECT

public:
    explicit CSimpleTextControl(QWidget* parent = nullptr);
    ~CSimpleTextControl() override;

    COLORREF GetBackgroundColour() const { return m_clrBackground; }
    void SetBackgroundColour(COLORREF colour) { m_clrBackground = colour; }
    COLORREF GetTextColour() const { return m_clrText; }
    void SetTextColour(COLORREF colour) { m_clrText = colour; }
    CFont* GetFont() const { return m_pFont; }
    void SetFont(CFont* font) { m_pFont = font; }
    CString GetText() const { return m_strText; }
    void SetText(const CString& text) { m_strText = text; }
    // The size the text needs at the current width (the client rectangle
    // without a font).
    CRect CalcSize();
    void PaintTo(CDC* target);
    // The window style bits (0x1000 sunken, 0x7 border).
    void SetStyle(UINT style) { m_nStyle = style; }
    // Where the last paint put the text and the picture.
    CRect GetLastTextRect() const { return m_rcLastText; }
    CRect GetLastPictureRect() const { return m_rcLastPicture; }

    CBitmap* m_pPicture = nullptr;
    int m_nPictureWidth = 0;
    int m_bPictureLeft = 1;
    int m_nSideMargin = 3;
    int m_nTopMargin = 3;
    int m_nBottomMargin = 5;
    UINT m_nFormat = 16;
    int m_bUseFormatWhenCentring = 0;
    int m_nMode = 0;
    CString m_strPlaceholderText;
    COLORREF m_clrPlaceholder = 0xFFFFFF;
    COLORREF m_clrBorder = 0;
    int m_bNotifyClicks = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    COLORREF m_clrBackground;
    COLORREF m_clrText = 0;
    CFont* m_pFont = nullptr;
    CString m_strText;
    UINT m_nStyle = 0;
    CRect m_rcLastText;
    CRect m_rcLastPicture;
};

class CSpecialStatic : public QWidget
{
    Q_OBJECT

public:
    explicit CSpecialStatic(QWidget* parent = nullptr);
    ~CSpecialStatic() override;

    void SetShowText(int show);
    int GetShowText() const { return m_bShowText; }
    void SetBorderMode(int mode) { m_nBorderMode = mode; }
    int GetBorderMode() const { return m_nBorderMode; }
    // 0 none, 1 up, 2 down.
    void SetArrow(int arrow) { m_nArrow = arrow; }
    void SetTooltip(const CString& text);
    CString GetTooltipText() const { return m_strTooltip; }
    void SetText(const CString& text) { m_strText = text; update(); }
    CString GetText() const { return m_strText; }
    void PaintTo(CDC* target);
    // The text's single-line size in the label's font.
    CSize MeasureText(const CString& text) const;

    COLORREF m_clrBackground = 0xFFFFFF;
    COLORREF m_clrFrame = 0;
    int m_bCentred = 0;
    int m_b3DBorder = 1;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nBorderMode = 0;
    int m_bShowText = 0;
    CString m_strTooltip;
    int m_nArrow = 0;
    CString m_strText;
    std::unique_ptr<CFont> m_pFont;
};

class CStaticBitmapDisplay : public QWidget
{
    Q_OBJECT

public:
    explicit CStaticBitmapDisplay(QWidget* parent = nullptr);
    ~CStaticBitmapDisplay() override;

    int SetPicture(CBitmap* picture) { m_pPicture = picture; return 1; }
    void PaintTo(CDC* target);

    int m_bFramed = 1;
    int m_bLightEdges = 0;
    COLORREF m_clrBackground = 0x808080;
    COLORREF m_clrFrame = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CBitmap* m_pPicture = nullptr;
};
