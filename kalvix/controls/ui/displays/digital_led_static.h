// The LED text display: a static that shows a short text as fourteen-segment
// glyphs, lit segments on unlit ones on a background, right-aligned with one
// spare pixel at the right. The reset screens and the probe pages of the run
// wizards show a computed recording duration in it. Two variants: a clock of
// the local time that can flash and beep as an alarm, and a text scrolling
// through the display.
//
// The glyphs are bitmap resources with fixed key colours, recoloured per
// character as it is drawn: one template of the fourteen segments (24264)
// for the blank, the digits, the letters and '*', '+', '-', and one picture
// each for '.', ':' and ',' (24263, 24262, 24265) with the dots in pure red.
// Where the language pack has no such picture the display draws its own
// (see the .cpp).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"
#include "platform/ui/timer_host.h"

#include <QWidget>

#include <memory>

class CBitmap;
class CDC;
class CDataExchange;
class QImage;

inline constexpr int kDigitalLedGlyphCount = 43;
inline constexpr UINT IDB_DIGITAL_LED_SEGMENTS = 24264;
inline constexpr UINT IDB_DIGITAL_LED_COLON = 24262;
inline constexpr UINT IDB_DIGITAL_LED_POINT = 24263;
inline constexpr UINT IDB_DIGITAL_LED_COMMA = 24265;
// The colours the display starts with; the dialogs set the same.
inline constexpr COLORREF kDigitalLedLitColour = RGB(20, 255, 20);
inline constexpr COLORREF kDigitalLedUnlitColour = RGB(0, 0, 0);

class CDigitalLedStatic : public QWidget
{
    Q_OBJECT

public:
    explicit CDigitalLedStatic(QWidget* parent = nullptr);
    ~CDigitalLedStatic() override;

    // Keeps the text without its leading blanks; the control is repainted
    // only when that differs from the text shown last.
    void SetText(const CString& text);
    const CString& GetText() const { return m_strText; }
    void SetBackgroundColour(COLORREF colour);
    void SetSegmentColours(COLORREF unlit, COLORREF lit);
    COLORREF GetBackgroundColour() const { return m_crBackground; }
    COLORREF GetUnlitColour() const { return m_crUnlit; }
    COLORREF GetLitColour() const { return m_crLit; }
    // How often the control asked to be repainted.
    int GetInvalidateCount() const { return m_nInvalidates; }

    // Glyph 0 (blank) for every character without a glyph of its own.
    static int GetGlyphIndex(char character);
    // The lit segments of glyphs 0 to 39 (bit i: segment i of the template).
    static WORD GetSegmentMask(int glyph);
    // The size of a glyph's picture, measured at construction (0 x 0 when
    // it could not be loaded).
    CSize GetGlyphSize(int glyph) const;
    // A new picture of the glyph in the current colours; null when the
    // resource cannot be loaded.
    std::unique_ptr<CBitmap> CreateGlyphBitmap(int glyph) const;

    // Paints the whole client area in one transfer.
    void PaintTo(CDC* dc);

protected:
    void paintEvent(QPaintEvent* event) override;
    void Invalidate();

private:
    CString m_strText;
    CString m_strDefaultFormat = "%8u";
    CString m_strLastText;
    CSize m_glyphSizes[kDigitalLedGlyphCount];
    COLORREF m_crUnlit = kDigitalLedUnlitColour;
    COLORREF m_crLit = kDigitalLedLitColour;
    COLORREF m_crBackground = RGB(0, 0, 0);
    int m_nInvalidates = 0;
};

// Shows the local time, "hh:mm:ss" (or "hh:mm:" in the short format), new
// every second; with the alarm on, every other second shows blanks and
// every second beeps.
class CDigitalLedStaticClock : public CDigitalLedStatic, public CTimerHost
{
    Q_OBJECT

public:
    explicit CDigitalLedStaticClock(QWidget* parent = nullptr);
    ~CDigitalLedStaticClock() override;

    // Returns the previous setting.
    BOOL SetAlarm(BOOL on);
    void SetShortFormat(BOOL shortFormat) { m_bShortFormat = shortFormat; }
    UINT_PTR GetTimerId() const { return m_nTimerId; }
    // The tick of timer 1.
    void OnTimer(UINT_PTR id) override;

private:
    UINT_PTR m_nTimerId = 0;
    unsigned m_nTicks = 0;
    BOOL m_bAlarm = FALSE;
    BOOL m_bShortFormat = FALSE;
};

// Rotates its scroll text left by one character on every timer tick and
// shows the first characters of it.
class CDigitalLedStaticScroller : public CDigitalLedStatic, public CTimerHost
{
    Q_OBJECT

public:
    explicit CDigitalLedStaticScroller(QWidget* parent = nullptr);
    ~CDigitalLedStaticScroller() override;

    void SetScrollText(const CString& text) { m_strScrollText = text; }
    const CString& GetScrollText() const { return m_strScrollText; }
    void SetScrollPeriod(UINT milliseconds) { m_nPeriod = milliseconds; }
    void SetCharactersShown(int count) { m_nShown = count; }
    void StartScrolling();
    void OnTimer(UINT_PTR id) override;

private:
    CString m_strScrollText = "This is an example scrolling display ";
    UINT m_nPeriod = 200;
    int m_nShown = 12;
};

// Into the dialog: the arguments formatted printf-style (at most 255
// characters) become the text of the display with that id. Out of the
// dialog: nothing.
void DDX_DigitalLedText(CDataExchange* pDX, int id, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
