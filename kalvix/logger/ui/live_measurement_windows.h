// The self-drawn windows of the live readings: a grid of one cell per probe
// with its latest reading, a strip of tabs, one per logger of a live
// multi-logger run, and the logger's internal temperature. They hold only
// what they show; clicks go to the parent as registered window messages.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <memory>
#include <vector>

class CDC;
class CGlobalOptions;

// The registered messages the windows send their parent (lParam the cell
// or tab index).
inline constexpr const char* kLiveProbeLeftClicked = "Live Measurements Window: Probe Left clicked";
inline constexpr const char* kLiveProbeRightClicked = "Live Measurements Window: Probe Right clicked";
inline constexpr const char* kLoggerWindowSelectionChanged = "Logger Window: Selection Changed";

struct SProbeTemp
{
    int bitmapIndex = 0;
    int probeNumber = 0;
    COLORREF colour = 0;
    double latestValue = 0.0;
    int measurementType = 8;
    int probeType = 18;
    CString valueText;
    CString unitText;
    int enabled = 1;
};

class CLiveMeasurementsWnd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kGap = 5;

    explicit CLiveMeasurementsWnd(QWidget* parent = nullptr);
    ~CLiveMeasurementsWnd() override;

    void RemoveAllProbes() { m_probes.clear(); }
    // Takes ownership.
    void AddProbe(SProbeTemp* probe);
    SProbeTemp* GetProbe(int index) const;
    int GetProbeCount() const { return static_cast<int>(m_probes.size()); }
    // The cell under the point, or -1: the gaps between cells and the
    // pixels right of the last column or below the last row are misses.
    int HitTest(int x, int y) const;
    void PaintTo(CDC* target);

    CGlobalOptions* m_pOptions = nullptr;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nCellHeight = 0;
    int m_nCellWidth = 0;
    int m_nTitleFontHeight = 0;
    int m_nValueFontHeight = 0;
    int m_bTitleBold = 1;
    int m_bValueBold = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void SendClick(const QPoint& point, bool left);
    void FitFonts(CDC* dc, int cellWidth, int titleHeight, int valueHeight, int iconSize);

    CString m_strFaceName;
    std::vector<std::unique_ptr<SProbeTemp>> m_probes;
};

struct SLogger
{
    int number = 0;
    COLORREF colour = 0;
    int runId = 0;
    CString name;
    int enabled = 1;
};

class CMultipleLoggerWnd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTabGap = 3;

    explicit CMultipleLoggerWnd(QWidget* parent = nullptr);
    ~CMultipleLoggerWnd() override;

    void RemoveAllLoggers() { m_loggers.clear(); }
    void AddLogger(SLogger* logger);
    SLogger* GetLogger(int index) const;
    int GetLoggerCount() const { return static_cast<int>(m_loggers.size()); }
    int GetFontHeight() const { return m_nFontHeight; }
    int GetTabWidth() const { return m_nTabWidth; }
    // The tab under x, or -1 for an empty window.
    int HitTest(int x) const;
    // A left button release at x: selects an enabled tab other than the
    // selected one and tells the parent.
    void OnLeftButtonUp(int x);
    void PaintTo(CDC* target);

    int m_nSelected = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_nFontHeight = 12;
    int m_nTabWidth = 0;
    CString m_strFaceName;
    std::vector<std::unique_ptr<SLogger>> m_loggers;
};

class CInternalTempWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CInternalTempWnd(QWidget* parent = nullptr);

    void PaintTo(CDC* target);

    CString m_strText;
    int m_bWithinLimit = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The font height (6 to 300) whose single-line extent of the text comes
// nearest the target, in width or in height.
int FitFontHeight(CDC* dc, const CString& text, int target, bool width, bool bold, const CString& faceName);
