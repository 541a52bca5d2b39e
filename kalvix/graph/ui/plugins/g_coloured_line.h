// Twenty reference lines on a chart, each a colour-line tool of the chart:
// a horizontal line at a value of a vertical axis or a vertical line at a
// value of a horizontal axis, with its own pen, an optional label and
// optional dragging. Lines outside the visible range are hidden.
#pragma once

#include "kalvix/foundation/member_ptr.h"
#include "platform/chart/graph_plugin.h"

#include <memory>
#include <string>
#include <vector>

class CTTool;

class CGColouredLine : public CGraphPlugin
{
public:
    static constexpr int kLineCount = 20;

    CGColouredLine();
    ~CGColouredLine() override;

    virtual void RemoveAll();
    virtual BOOL IsReady() const { return IsAttached(); }

    // Per line (0..19); an index outside the lines is ignored.
    int SetActive(int line, BOOL active);
    void SetPen(int line, COLORREF colour, int style, int width);
    void SetAxis(int line, int axis);
    void SetAllowDrag(int line, BOOL allow);
    void SetValue(int line, double value);
    void SetLabel(int line, const std::string& label);
    void SetLabelPosition(int line, int position);
    BOOL GetActive(int line, BOOL& active) const;
    BOOL GetPen(int line, COLORREF& colour, int& style, int& width) const;
    BOOL GetAxis(int line, int& axis) const;
    BOOL GetAllowDrag(int line, BOOL& allow) const;
    BOOL GetValue(int line, double& value) const;
    BOOL GetLabel(int line, std::string& label) const;
    BOOL GetLabelPosition(int line, int& position) const;
    // Where the line's label was drawn at the last paint (chart pixels);
    // FALSE when it was not drawn.
    BOOL GetLabelBox(int line, CRect& box) const;
    // The chart tool of a line (empty when none).
    CTTool GetLineTool(int line) const;

    void SetCallback(CMemberPtrBase* callback) { ReplaceMemberPtr(m_callback, callback); }
    BOOL FindColourLineTool(int n, long& toolIndex) const;

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    void OnIndexChanged(long) override {}
    void OnEditableChanged() override {}
    int DoOnBeforeDrawChart(CGraph* chart) override;
    int DoOnBeforeDrawSeries(CGraph* chart) override;

private:
    struct SLine
    {
        long tool = -1;
        BOOL active = FALSE;
        COLORREF colour = 0x20000000;
        int style = 0;
        int width = 1;
        int axis = 0;
        BOOL allowDrag = FALSE;
        double value = 0;
        std::string label;
        int labelPosition = 0;
        CRect labelBox;
    };
    SLine* Line(int index) const;
    BOOL ApplyLine(int index);
    void RefreshRanges();
    void DrawLabels();
    void Repaint();

    std::vector<std::unique_ptr<SLine>> m_lines;
    CMemberPtrBase* m_callback = nullptr;
    CTRect m_leftRange;
    CTRect m_rightRange;
};
