// The set points of a furnace survey on the temperature-against-time chart:
// each set point's window shaded over the plot's height, its lead-in
// hatched, its limits and set point drawn as lines across it and, when
// asked, its inner window's ends as blue lines. While editable, the
// selected set point gets vertical cursors at its window's (and inner
// window's) ends; every drag is clamped against the partner cursor and
// reported to the owner, which stores the new times.
#pragma once

#include "kalvix/foundation/member_ptr.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

#include <functional>
#include <vector>

class CFurnaceSurveyAnalysisParameters;
class CFurnaceSurveyAnalysisSetPoint;
class CGRanges;

// A set point's window moved: the times in milliseconds.
struct SRangesChangedEvent {
    CGRanges* ranges = nullptr;
    CFurnaceSurveyAnalysisParameters* parameters = nullptr;
    int setPoint = 0;
    double windowStart = 0;
    double windowEnd = 0;
    double innerStart = 0;
    double innerEnd = 0;
};

class CGRanges : public CGraphPlugin
{
public:
    CGRanges();
    explicit CGRanges(CFurnaceSurveyAnalysisParameters* parameters);
    ~CGRanges() override;

    virtual void OnParametersChanging() {}
    virtual BOOL IsReady() const { return IsAttached() && m_parameters != nullptr && m_hasSetPoints; }

    void SetParameters(CFurnaceSurveyAnalysisParameters* parameters);
    CFurnaceSurveyAnalysisParameters* GetParameters() const { return m_parameters; }
    void SetFillColour(COLORREF colour);
    COLORREF GetFillColour() const { return m_fillColour; }
    void SetSelectedFillColour(COLORREF colour);
    COLORREF GetSelectedFillColour() const { return m_selectedFillColour; }
    void SetStartCursorColour(COLORREF colour);
    COLORREF GetStartCursorColour() const { return m_startCursorColour; }
    void SetEndCursorColour(COLORREF colour);
    COLORREF GetEndCursorColour() const { return m_endCursorColour; }
    void SetSelectedSetPoint(int index) { m_selected = index; }
    int GetSelectedSetPoint() const { return m_selected; }
    void SetHighlightSelected(BOOL highlight) { m_highlightSelected = highlight; }
    BOOL GetHighlightSelected() const { return m_highlightSelected; }
    void SetShowInnerWindow(BOOL show) { m_showInnerWindow = show; }
    BOOL GetShowInnerWindow() const { return m_showInnerWindow; }
    void SetShowLimits(BOOL show) { m_showLimits = show; }
    BOOL GetShowLimits() const { return m_showLimits; }

    void SetChangeCallback(std::function<int(const SRangesChangedEvent&)> handler)
    {
        m_changeCallback = std::move(handler);
    }
    // Code 2 with (-1, double* degrees C), converted in place.
    void SetValueConverter(ValueConverter converter) { m_valueConverter = std::move(converter); }

    // Reads the set points' windows, limits and the minimum survey time
    // from the parameters. Drawing uses only what was read: the owner may
    // replace or delete the parameters (a survey done again, its run
    // closed) before it hands over the new ones.
    void Rebuild();
    // The set point's windows as its set point now holds them (the survey
    // stores a dragged window on the run's samples): the lines move there
    // and the duration shown is the one the survey judges.
    void AdoptSetPointWindow(int setPoint);
    // The chart tool indexes of the cursors (-1 = none).
    long GetStartCursor() const { return m_startCursor; }
    long GetEndCursor() const { return m_endCursor; }
    long GetInnerStartCursor() const { return m_innerStartCursor; }
    long GetInnerEndCursor() const { return m_innerEndCursor; }
    void CreateCursors(int setPoint);
    void RemoveCursors();
    // The window and inner window of a set point as the plug-in holds them.
    double GetWindowStart(int i) const { return At(m_windowStarts, i); }
    double GetWindowEnd(int i) const { return At(m_windowEnds, i); }
    double GetInnerStart(int i) const { return At(m_innerStarts, i); }
    double GetInnerEnd(int i) const { return At(m_innerEnds, i); }
    // Where the hatched approach before a window starts (its window's start
    // without one).
    double GetLeadIn(int i) const { return At(m_leadIns, i); }

    // False only when a and b lie both left or both right of the range.
    static bool RangeOverlapsVisible(const CTRect& visible, double a, double b);

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnIndexChanged(long) override {}
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    void OnEditableChanged() override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    int DoOnBeforeDrawSeries(CGraph* chart) override;
    int DoOnBeforeDrawAxes(CGraph* chart) override;
    int DoOnCursorToolChange(CGraph* chart, long toolIndex, long x, long y, double xValue, double yValue,
                             long seriesIndex, long valueIndex) override;

private:
    static double At(const std::vector<double>& table, int i)
    {
        return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<size_t>(i)] : 0.0;
    }
    void ClearTables();
    void UpdateCursors(bool touchHighlight);
    void DrawRange(int i);
    void DrawDuration(int i, long x1, long x2, bool selected);
    long AddCursorTool(COLORREF colour, int width, double xValue);
    void UpdateCursorVisibility(long tool);
    int OnCursorMoved(long tool, long pixel, double xValue);
    void PutCursorBack(long tool, double value);
    bool ValidSetPoint(int i) const { return i >= 0 && i < static_cast<int>(m_windowStarts.size()); }
    // Set point k's window and inner window as the set point holds them.
    void ReadWindows(size_t k, const CFurnaceSurveyAnalysisSetPoint& sp);

    CFurnaceSurveyAnalysisParameters* m_parameters = nullptr;
    COLORREF m_fillColour = RGB(0xF0, 0xF0, 0xF0);
    COLORREF m_selectedFillColour = RGB(0xFF, 0xFF, 0xFF);
    COLORREF m_startCursorColour = 0;
    COLORREF m_endCursorColour = 0;
    int m_selected = -1;
    BOOL m_highlightSelected = FALSE;
    std::function<int(const SRangesChangedEvent&)> m_changeCallback;
    CTRect m_visible;
    BOOL m_hasSetPoints = FALSE;
    std::vector<double> m_leadIns;
    std::vector<double> m_windowStarts;
    std::vector<double> m_windowEnds;
    std::vector<double> m_innerStarts;
    std::vector<double> m_innerEnds;
    std::vector<double> m_upperLimits;
    std::vector<double> m_setPoints;
    std::vector<double> m_lowerLimits;
    double m_minimumSurveyTime = 0.0;  // in milliseconds
    BOOL m_showLimits = TRUE;
    BOOL m_movingCursors = FALSE;
    long m_startCursor = -1;
    long m_endCursor = -1;
    long m_innerStartCursor = -1;
    long m_innerEndCursor = -1;
    BOOL m_showInnerWindow = FALSE;
    ValueConverter m_valueConverter;
};
