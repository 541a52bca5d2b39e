// Status displays drawn as bars: a history strip of thin bars, newest at the
// right (CBarChartStatus), and a level bar for a percentage, shaded like a
// cylinder, optionally in five blocks of 20 %, with warning and critical
// colours, a marker line, a trend arrow, a fill animation and a text while
// empty (CHorzStatus).
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"
#include "platform/ui/timer_host.h"

#include <QWidget>

#include <memory>
#include <vector>

class CBitmap;
class CDC;
class CFont;

struct SBarChartStatusBar
{
    int colourIndex = 0;
    int height = 0;   // -1 full height, 0 nothing
};

class CBarChartStatus : public QWidget
{
    Q_OBJECT

public:
    explicit CBarChartStatus(QWidget* parent = nullptr);
    ~CBarChartStatus() override;

    void AddBar(COLORREF colour, int height);
    void AddEmptyBar();
    void AddEmptyBars(int count);
    void ClearBars();
    // Drops the oldest bars so that count more fit; bars added before the
    // capacity is known are kept until the first paint measures it.
    BOOL MakeRoom(int count);
    int GetCapacity() const { return m_nCapacity; }
    int GetBarCount() const { return static_cast<int>(m_bars.size()); }
    const SBarChartStatusBar& GetBar(int index) const { return m_bars[static_cast<size_t>(index)]; }
    const std::vector<COLORREF>& GetPalette() const { return m_palette; }
    void PaintTo(CDC* dc);

    int m_nBarWidth = 3;
    int m_nBarGap = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void MeasureCapacity();

    int m_nCapacity = 0;
    int m_nMeasuredWidth = -1;
    std::vector<COLORREF> m_palette;
    std::vector<SBarChartStatusBar> m_bars;
};

// Flags of the level bar.
inline constexpr WORD HORZSTATUS_ANIMATE = 0x01;
inline constexpr WORD HORZSTATUS_LEVELS = 0x02;
inline constexpr WORD HORZSTATUS_MARKER = 0x04;
inline constexpr WORD HORZSTATUS_TREND = 0x08;
inline constexpr WORD HORZSTATUS_BLOCKS = 0x10;
inline constexpr WORD HORZSTATUS_TEXT = 0x20;
inline constexpr UINT_PTR HORZSTATUS_TIMER = 50;

class CHorzStatus : public QWidget, public CTimerHost
{
    Q_OBJECT

public:
    explicit CHorzStatus(QWidget* parent = nullptr);
    ~CHorzStatus() override;

    void SetValue(BYTE percent);
    BYTE GetValue() const { return m_nValue; }
    BYTE GetFill() const { return m_nFill; }
    BYTE GetStep() const { return m_nStep; }
    BYTE GetMarker() const { return m_nMarker; }
    int GetTrend() const { return m_nTrend; }
    int IsGrowing() const { return m_bGrowing; }
    void StartAnimation();
    void ResetToMarker(BYTE percent);
    void SetBandColours(COLORREF outer, COLORREF second, COLORREF third, COLORREF core);
    void PaintTo(CDC* target);
    // What the last paint drew: blocks, the core colour, whether the arrow
    // and the text were shown.
    int GetDrawnBlocks() const { return m_nDrawnBlocks; }
    COLORREF GetDrawnCore() const { return m_clrDrawnCore; }
    bool DrewArrow() const { return m_bDrewArrow; }
    bool DrewText() const { return m_bDrewText; }
    // The hold of a full bar before it drains (200 ms).
    static void SetHoldMs(int ms);
    // One animation step, as the timer does it.
    void Tick() { OnTimer(HORZSTATUS_TIMER); }

    WORD m_nFlags = 0;
    BYTE m_nCriticalLevel = 0;
    BYTE m_nWarningLevel = 0;
    COLORREF m_clrBackground = 0xFFFFFF;
    int m_nArrowHeight = 26;
    CString m_strText;
    CBitmap* m_pPicture = nullptr;
    // The sunken window style (0x1000): a flat frame of two button-shadow
    // lines instead of the three outlines. The progress dialogs, the reset
    // screens and the battery page make their bars sunken.
    int m_bFlatFrame = 0;

protected:
    void OnTimer(UINT_PTR id) override;
    void paintEvent(QPaintEvent* event) override;

private:
    BYTE m_nValue = 0;
    int m_nTrend = 0;
    int m_bGrowing = 0;
    BYTE m_nFill = 0;
    BYTE m_nStep = 0;
    BYTE m_nMarker = 0;
    std::unique_ptr<CFont> m_pTextFont;
    COLORREF m_bands[4];
    int m_nDrawnBlocks = 0;
    COLORREF m_clrDrawnCore = 0;
    bool m_bDrewArrow = false;
    bool m_bDrewText = false;
};
