// The tick intervals of the graph options reaching a chart's axes element:
// the label step chosen by the labeller or fixed, and the count of minor
// ticks between labels (their other settings kept, the axis reapplied).
#pragma once

#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_axes.h"

class CGAxesTicks final : public IChartAxisTicks
{
public:
    explicit CGAxesTicks(CGAxes& axes) : m_axes(axes) {}

    void SetAxisAutomaticIncrement(int axis, bool automatic) override
    {
        m_axes.SetAxisAutomaticIncrement(axis, automatic ? TRUE : FALSE);
    }
    void SetAxisFixedIncrement(int axis, double increment) override { m_axes.SetAxisFixedIncrement(axis, increment); }
    void SetAxisMinorTickCount(int axis, int count) override
    {
        BOOL visible = FALSE;
        SGAxisPen pen;
        int length = 0;
        int previous = 0;
        if (m_axes.GetAxisMinorTicks(axis, visible, pen, length, previous))
            m_axes.SetAxisMinorTicks(axis, visible, pen, length, count);
    }
    int GetDefaultMinorTickCount(int axis) const override { return CGAxes::GetDefaultMinorTickCount(axis); }

private:
    CGAxes& m_axes;
};
