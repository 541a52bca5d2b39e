// The live value displays: a short text as seven-segment style digits drawn
// with pen strokes (or in a font), the same with a caption and a trend arrow,
// and a bar of LED-like lines filled from the bottom, coloured by zone, with
// the digits under it. The live windows create and feed them through their
// setters; every setter that changes what is seen repaints at once.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QWidget>

class CDC;
class CFont;

class CRealTimeLedControl : public QWidget
{
    Q_OBJECT

public:
    // Frame style bits.
    static constexpr int kFrameSingleLine = 0x1;
    static constexpr int kFrameDoubleLine = 0x2;
    static constexpr int kFrameNone = 0x4;
    // The glyph of every segment, drawn dim behind each character.
    static constexpr int kGlyphUnlit = 999;

    explicit CRealTimeLedControl(QWidget* parent = nullptr);
    ~CRealTimeLedControl() override;

    virtual void SetHorizontalAlignment(int alignment) { m_nHorizontalAlignment = alignment; }
    virtual int GetHorizontalAlignment() const { return m_nHorizontalAlignment; }
    virtual void SetVerticalAlignment(int alignment) { m_nVerticalAlignment = alignment; }
    virtual int GetVerticalAlignment() const { return m_nVerticalAlignment; }

    // An empty text while blank is set.
    void SetText(const CString& text);
    CString GetText() const { return m_strText; }
    void SetBackgroundColour(COLORREF colour);
    COLORREF GetBackgroundColour() const { return m_crBackground; }
    void SetSegmentColour(COLORREF colour);
    COLORREF GetSegmentColour() const { return m_crSegment; }
    // The font of font mode (not owned).
    void SetFont(CFont* font);
    CFont* GetFont() const { return m_pFont; }
    void SetBlank(int blank) { m_bBlank = blank; }
    int IsBlank() const { return m_bBlank; }
    void SetFontMode(int on) { m_bFontMode = on; }
    int GetFontMode() const { return m_bFontMode; }
    void SetShowUnlitSegments(int on) { m_bShowUnlit = on; }
    int GetShowUnlitSegments() const { return m_bShowUnlit; }
    void SetSegmentLength(int length) { m_nSegmentLength = length; }
    int GetSegmentLength() const { return m_nSegmentLength; }
    // Taken only when one of bits 0 to 2 is set.
    void SetFrameStyle(int bits);
    int GetFrameStyle() const { return m_nFrameStyle; }
    // The area the digits were drawn in at the last paint.
    CRect GetDrawingRect() const { return m_rcDraw; }

    // The glyph codes of a character (upper-cased first); none for a
    // character without strokes.
    static int GetGlyphCodes(char character, int codes[2]);

    virtual void PaintTo(CDC* dc);

protected:
    void paintEvent(QPaintEvent* event) override;
    void Repaint();
    // Frame lines and the drawing rectangle's shrinking.
    void ApplyFrame(CDC* dc);
    // Fills the drawing rectangle, shrinks it and draws the text in it.
    void DrawDigits(CDC* dc);
    void DrawGlyph(CDC* dc, int x0, int y0, int code, COLORREF colour);

    COLORREF m_crBackground = RGB(0, 0, 0);
    int m_nFrameStyle = kFrameSingleLine | kFrameDoubleLine;
    int m_bFontMode = 0;
    int m_bBlank = 0;
    CString m_strText;
    COLORREF m_crSegment = RGB(0, 200, 0);
    int m_nHorizontalAlignment = 2;
    int m_nVerticalAlignment = 2;
    int m_bShowUnlit = 1;
    int m_nPenWidth = 1;
    int m_nSegmentLength = 3;
    int m_nUnit = 1;
    CRect m_rcClient;
    CRect m_rcDraw;
    CFont* m_pFont = nullptr;
};

// With a caption above the digits and a trend arrow at their right.
class CRealTimeLedEnhancedControl : public CRealTimeLedControl
{
    Q_OBJECT

public:
    // Trend colour codes.
    enum ETrend { kTrendRising = 0, kTrendSteadyAfterRise = 1, kTrendSteadyAfterFall = 2, kTrendFalling = 3 };

    explicit CRealTimeLedEnhancedControl(QWidget* parent = nullptr);

    // The text and the value it shows; the value moves the trend arrow.
    void SetValue(const CString& text, double value);
    void GetValue(CString& text, double& value) const;
    void SetLabel(const CString& label);
    CString GetLabel() const { return m_strLabel; }
    void SetLabelColour(COLORREF colour);
    // The caption's font (not owned); without one no caption is drawn.
    void SetLabelFont(CFont* font);
    void SetShowTrend(int on);
    int GetTrendCode() const { return m_nTrendCode; }
    int IsTrendUp() const { return m_bTrendUp; }
    static COLORREF GetTrendColour(int code);

    void PaintTo(CDC* dc) override;

private:
    CString m_strLabel;
    COLORREF m_crLabel = RGB(255, 0, 0);
    double m_dLastValue = 0.0;
    CFont* m_pLabelFont = nullptr;
    int m_bShowTrend = 1;
    int m_bTrendUp = 1;
    int m_nTrendCode = kTrendRising;
};

// A bar of lines that fills from the bottom, coloured by zone, over the
// digits of the value.
class CRealTimeLedBarControl : public CRealTimeLedControl
{
    Q_OBJECT

public:
    explicit CRealTimeLedBarControl(QWidget* parent = nullptr);

    // A value outside the scale (or not a number) is ignored unless out of
    // range values are accepted.
    void SetValue(const CString& text, double value);
    void GetValue(CString& text, double& value) const;
    void SetMinimum(double minimum);
    double GetMinimum() const { return m_dMinimum; }
    void SetMaximum(double maximum);
    double GetMaximum() const { return m_dMaximum; }
    // Taken only when both columns keep a positive width.
    void SetHorizontalMargin(int pixels);
    int GetHorizontalMargin() const { return m_nHorizontalMargin; }
    void SetColumnGap(int pixels) { m_nColumnGap = pixels; }
    int GetColumnGap() const { return m_nColumnGap; }
    void SetUnlitColour(COLORREF colour) { m_crUnlit = colour; }
    COLORREF GetUnlitColour() const { return m_crUnlit; }
    void SetLowColour(COLORREF colour) { m_crLow = colour; }
    COLORREF GetLowColour() const { return m_crLow; }
    void SetMiddleColour(COLORREF colour) { m_crMiddle = colour; }
    void SetHighColour(COLORREF colour) { m_crHigh = colour; }
    COLORREF GetHighColour() const { return m_crHigh; }
    void SetWarningLevel(double level) { m_dWarningLevel = level; }
    double GetWarningLevel() const { return m_dWarningLevel; }
    void SetAlarmLevel(double level) { m_dAlarmLevel = level; }
    double GetAlarmLevel() const { return m_dAlarmLevel; }
    void SetSingleColour(int on) { m_bSingleColour = on; }
    void SetShowDigits(int on) { m_bShowDigits = on; }
    // Taken only while the count is 1 or 2.
    void SetColumnCount(int count);
    // Bottom always; another alignment only while the bar is not shown.
    void SetVerticalAlignment(int alignment) override;
    // The colour of the value's zone.
    COLORREF GetZoneColour(double value) const;

    void PaintTo(CDC* dc) override;

    // Written directly by the owner.
    int m_bAcceptOutOfRange = 0;
    int m_bShowBar = 1;
    int m_bDigitsFollowZone = 0;

private:
    void DrawBar(CDC* dc);
    double LevelFraction(double level) const;

    double m_dMinimum = 0.0;
    double m_dMaximum = 100.0;
    double m_dValue = 0.0;
    COLORREF m_crUnlit = RGB(0, 100, 0);
    int m_nColumns = 2;
    int m_nHorizontalMargin = 20;
    int m_nTopMargin = 13;
    int m_nColumnGap = 15;
    COLORREF m_crLow = RGB(0, 200, 0);
    COLORREF m_crMiddle = RGB(255, 255, 0);
    COLORREF m_crHigh = RGB(255, 0, 0);
    double m_dAlarmLevel = 85.0;
    double m_dWarningLevel = 75.0;
    int m_bShowDigits = 1;
    int m_bSingleColour = 0;
};
