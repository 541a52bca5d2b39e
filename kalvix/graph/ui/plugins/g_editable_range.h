// One time range on the temperature-against-time chart. While editable it
// is two vertical cursor tools of the chart that the user drags (kept 3
// pixels and 1 ms apart; every move and every release reach the creator);
// otherwise its bounds are drawn as thin black lines. The area-under-curve
// range fills, per shown run, the area between a base temperature and the
// highest probe inside the analysis window and draws the base line.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGEditableRange;
class CUnitsFormatter;
class CVekfile;

// The range's cursors moved: start and end in milliseconds.
struct SRangeChangedEvent {
    CGEditableRange* range = nullptr;
    double start = 0;
    double end = 0;
};

// The mouse was released with both cursors present.
struct SRangeDoneEvent {
    CGEditableRange* range = nullptr;
};

// A range cursor tool on the bottom axis: solid, 3 pixels wide, at the
// value; -1 when the chart refuses one.
long AddRangeCursor(CGraph* graph, COLORREF colour, double value, BOOL active);
// Keeps a dragged range cursor short of the other one: the start cursor at
// least 3 pixels and minimumGap ms before the end, the end cursor as far
// after the start. True when the value was changed.
bool ClampRangeCursor(const CGraph* graph, bool isStart, long mouseX, double other, double minimumGap, double& value);

class CGEditableRange : public CGraphPlugin
{
public:
    CGEditableRange();
    ~CGEditableRange() override;

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    void OnEditableChanged() override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    int DoOnBeforeDrawSeries(CGraph* chart) override;
    int DoOnBeforeDrawAxes(CGraph* chart) override;
    int DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnCursorToolChange(CGraph* chart, long toolIndex, long x, long y, double xValue, double yValue,
                             long seriesIndex, long valueIndex) override;

    virtual void Reset();
    virtual BOOL IsReady() const { return IsAttached(); }

    void SetRange(const CMilliseconds& start, const CMilliseconds& end);
    const CMilliseconds& GetStart() const { return m_start; }
    const CMilliseconds& GetEnd() const { return m_end; }
    // After every move.
    void SetRangeChangedCallback(std::function<int(const SRangeChangedEvent&)> handler)
    {
        m_changed = std::move(handler);
    }
    // On every release while the cursors exist.
    void SetRangeDoneCallback(std::function<int(const SRangeDoneEvent&)> handler) { m_done = std::move(handler); }
    // Code 2 with (0, double*): degrees Celsius to the display unit in place.
    void SetValueCallback(ValueConverter converter) { m_valueCallback = std::move(converter); }
    void SetStartCursorColour(COLORREF colour);
    void SetEndCursorColour(COLORREF colour);
    long GetStartCursor() const { return m_startCursor; }
    long GetEndCursor() const { return m_endCursor; }

    const CUnitsFormatter* m_formatter = nullptr;

protected:
    void CreateCursors();
    void DeleteCursors();
    void UpdateCursors();
    void MoveCursor(long tool, const CMilliseconds& time);
    void RefreshVisibleWindow();
    // The bound pixels of the range in view; false when the range is empty
    // or lies wholly beyond one edge of the visible time range.
    bool BoundPixels(long& x1, long& x2) const;
    void DrawBoundLines(long x1, long x2);
    double ConvertValue(double celsius) const;

    CMilliseconds m_start;
    CMilliseconds m_end;
    CTRect m_visible;
    ValueConverter m_valueCallback;

private:
    COLORREF m_startColour = 0;
    COLORREF m_endColour = 0;
    std::function<int(const SRangeChangedEvent&)> m_changed;
    std::function<int(const SRangeDoneEvent&)> m_done;
    long m_startCursor = -1;
    long m_endCursor = -1;
    BOOL m_updating = FALSE;
};

// One point of an area outline: time (ms) and value (degrees Celsius).
struct STimeValuePair
{
    double time = 0;
    double value = 0;
};

class CGAreaUnderCurveRange : public CGEditableRange
{
public:
    CGAreaUnderCurveRange();
    ~CGAreaUnderCurveRange() override;

    void Reset() override;
    int DoOnBeforeDrawAxes(CGraph* chart) override;

    void SetRun(CVekfile* run);
    CVekfile* GetRun() const { return m_run; }
    void SetColourCount(int count) { m_colours.assign(count > 0 ? static_cast<size_t>(count) : 0, 0); }
    void SetColour(int index, COLORREF colour);
    void SetPatternCount(int count) { m_patterns.assign(count > 0 ? static_cast<size_t>(count) : 0, 0); }
    void SetPattern(int index, int pattern);
    const std::vector<COLORREF>& GetColours() const { return m_colours; }
    const std::vector<int>& GetPatterns() const { return m_patterns; }

    // The outline of a window: sample count (the window over the shortest
    // interval, a fifth of it, at least 40) and the step between samples;
    // false when the step comes to 0 or less.
    static bool OutlineSteps(long long windowMs, long long shortestIntervalMs, int& count, long long& step);
    // Per run (the base run first): the closed outline, empty when none.
    const std::vector<STimeValuePair>& GetOutline(int run) const;
    BOOL IsAreaBuilt() const { return m_areaBuilt; }
    double GetBaseValue() const { return m_base; }
    BOOL IsFixedWindow() const { return m_fixedWindow; }
    BOOL IsFixedBase() const { return m_fixedBase; }

    // Cleared by the main graph view while another analysis is current.
    BOOL m_fillEnabled = TRUE;

private:
    bool IsRunShown(int k, CVekfile*& run) const;
    void BuildOutline(int k, CVekfile* run, const CMilliseconds& from, const CMilliseconds& to, long long shortest,
                      int alignment);
    void DrawAreas(CGraph* chart, long x1, long x2, bool fill);
    void DrawBaseLine(CGraph* chart, long x1, long x2, long baseY);

    BOOL m_areaBuilt = FALSE;
    double m_base = 0;
    BOOL m_fixedWindow = FALSE;
    BOOL m_fixedBase = FALSE;
    CVekfile* m_run = nullptr;
    std::vector<COLORREF> m_colours;
    std::vector<int> m_patterns;
    std::vector<std::vector<STimeValuePair>> m_outlines;
    std::vector<int> m_hiddenBefore;
    std::vector<double> m_runBases;
    BOOL m_fill = TRUE;
};
