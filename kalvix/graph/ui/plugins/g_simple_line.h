// A plug-in owning one list of points shown as one chart series, as a line
// or as markers only; and its mouse-editable form: vertices are dragged
// (optionally snapped to a grid of steps), Ctrl-click on a segment inserts a
// vertex, Shift-click deletes one, and every change reaches the owner
// through a callback. x values lie on the bottom axis, y values on the left.
#pragma once

#include "platform/chart/graph_plugin.h"

#include <functional>
#include <string>
#include <vector>

class CGEditableLine;
class CMilliseconds;

// A change of an editable line: vertex index >= 0 is being dragged to
// (*x, *y), which the handler may change; -1 points were inserted or
// deleted (x and y null); -2 a drag ended (x and y null).
struct SLineEditEvent {
    CGEditableLine* line = nullptr;
    int index = 0;
    double* x = nullptr;
    double* y = nullptr;
};
using LineEditHandler = std::function<int(const SLineEditEvent&)>;

// Mouse cursors of graph editing (group cursor resources).
inline constexpr int kEditCursorCopyDrag = 34001;
inline constexpr int kEditCursorMoveDrag = 34002;
inline constexpr int kEditCursorHand = 34003;
inline constexpr int kEditCursorHandPlus = 34004;
inline constexpr int kEditCursorHandMinus = 34005;
// Sets one of the editing cursors as the chart window's cursor; the graph
// keeps the id (0 before any) for GetGraphEditCursor.
void SetGraphEditCursor(CGraph* graph, int cursorId);
int GetGraphEditCursor(const CGraph* graph);

class CGSimpleLine : public CGraphPlugin
{
public:
    CGSimpleLine();
    ~CGSimpleLine() override;

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    int DoOnAfterDraw(CGraph* chart) override;

    virtual void SetPoints(int count, const double* x, const double* y);
    virtual void SetTimedPoints(int count, const CMilliseconds* times, const double* y);
    // The smaller of the two array sizes and pointers valid until the next change.
    virtual void GetPoints(int& count, const double*& x, const double*& y) const;
    int GetPointCount() const { return static_cast<int>(m_x.size() < m_y.size() ? m_x.size() : m_y.size()); }

    void SetColour(COLORREF colour);
    COLORREF GetColour() const { return m_colour; }
    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_title; }
    void SetLineMode(int lineMode);
    int GetLineMode() const { return m_lineMode; }
    void SetOutlineColour(int colour);
    void SetMarkerStyle(int style);
    void SetMarkersVisible(int visible);
    void SetWidth(int width);
    int GetWidth() const { return m_width; }

    // Whether a segment (and a vertex) lies within 5 pixels of (x, y).
    bool HitTest(long x, long y, int& vertex, int& segment) const;

    void CreateSeries();
    void FillSeries();
    void ApplyStyle();
    BOOL GetSeries(CTSeries& series) const { return PiGetSeries(m_title, series); }

    // Plain fields the owner sets before attaching.
    int m_closed = 0;
    int m_markerSize = 3;
    int m_blackMarkerOutline = 1;
    int m_filledMarkers = 1;
    int m_showInLegend = 1;
    int m_ownerTag = 0;
    int m_legendNumber = 0;
    std::string m_legendText;

protected:
    std::vector<double> m_x;
    std::vector<double> m_y;

private:
    int m_lineMode = 1;
    int m_markerStyle = 0;
    COLORREF m_colour = 0;
    int m_outlineColour = -1;
    int m_width = 1;
    std::string m_title;
    int m_markersVisible = 1;
};

class CGEditableLine : public CGSimpleLine
{
public:
    CGEditableLine();
    ~CGEditableLine() override;

    // Every change of the line (SLineEditEvent).
    void SetCallback(LineEditHandler handler) { m_callback = std::move(handler); }

    int DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnMouseMove(CGraph* chart, long shift, long x, long y) override;
    int DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnKeyDown(CGraph* chart, long key, long shift) override;
    int DoOnKeyUp(CGraph* chart, long key, long shift) override;

    // A value snapped to its step: the nearer multiple, exactly half a step
    // going down (towards zero for negative values).
    static double Snap(double value, double step);
    BOOL IsDragging() const { return m_dragging; }
    int GetDragIndex() const { return m_dragIndex; }

    int m_canInsert = 0;
    int m_canDelete = 0;
    int m_snap = 0;
    double m_xSnapStep = 1000.0;
    double m_ySnapStep = 1.0;

private:
    void StartDrag(CGraph* chart, int index);
    void UpdateCursor(bool onSegment, bool onVertex, long shift);
    int KeyHitTest(CGraph* chart, long cursorShift);

    LineEditHandler m_callback;
    BOOL m_dragging = FALSE;
    int m_dragIndex = -1;
};
