// A row of straight lines on the chart, all vertical at times or all
// horizontal at values, each a dragged cursor tool of the chart, with a
// label and the line's own time or value beside it, an optional caption
// above the chart and connector segments between neighbours. A drag moves
// all lines, the dragged one and those after it, or the dragged one alone
// between its neighbours (drag modes 0, 1, 2).
#pragma once

#include "platform/afx/datetime.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGLineTools;
class CMilliseconds;
class CUnitsFormatter;

// A line dragged to a new place: its position and index.
struct SLineToolMovedEvent {
    CGLineTools* tools = nullptr;
    CMilliseconds* position = nullptr;
    int index = 0;
};

struct SLineTool
{
    long toolIndex = 0;
    int penWidth = 2;
    COLORREF colour = 0;
    std::string caption;
    std::string label;
    // 8: at the bottom end (below a horizontal line); 2: on the right.
    int labelPlacement = 2;
    const void* rotation = nullptr;   // set: the label is turned by 90 degrees
    double position = 0;
    int showValue = 1;
    int connectors = 0;
    COLORREF connectorColour = 0;
    int connectorWidth = 2;
    std::vector<double> connectorValues;
    int movable = 1;
};

class CGLineTools : public CGraphPlugin
{
public:
    CGLineTools();
    ~CGLineTools() override;

    void OnDetach(CGraph* graph) override;
    int DoOnBeforeDrawSeries(CGraph* chart) override;
    int DoOnBeforeDrawAxes(CGraph* chart) override;
    int DoOnCursorToolChange(CGraph* chart, long toolIndex, long x, long y, double xValue, double yValue,
                             long seriesIndex, long valueIndex) override;

    // Takes the line over (nothing without a graph or a chart series).
    void AddLine(SLineTool* line);
    void MoveAllTo(double position);
    void SetTimeContext(const COleDateTime& start, long long first, long long second);
    void SetValueCallback(ValueConverter converter) { m_valueCallback = std::move(converter); }
    // After a drag.
    void SetMovedCallback(std::function<int(const SLineToolMovedEvent&)> handler)
    {
        m_movedCallback = std::move(handler);
    }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    const SLineTool* GetLine(int index) const
    {
        return index >= 0 && index < GetLineCount() ? m_lines[static_cast<size_t>(index)].get() : nullptr;
    }

    COLORREF m_textBackColour = 0xffffff;
    BOOL m_vertical = TRUE;
    int m_dragMode = 0;
    const CUnitsFormatter* m_formatter = nullptr;

private:
    long Pixel(const CGraph* chart, const SLineTool& line) const;
    double ValueAt(const CGraph* chart, long pixel) const;
    void SetCursor(CGraph* chart, SLineTool& line);
    void DrawTexts(CGraph* chart);

    std::vector<std::unique_ptr<SLineTool>> m_lines;
    BOOL m_adding = FALSE;
    ValueConverter m_valueCallback;
    std::function<int(const SLineToolMovedEvent&)> m_movedCallback;
    COleDateTime m_start;
    long long m_first = 0;
    long long m_second = 0;
    long m_firstTool = -1;
};
