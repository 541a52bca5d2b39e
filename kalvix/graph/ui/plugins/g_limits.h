// Pass, warning and fail limits as a traffic-light strip along one edge of
// the plot with labelled limit marks: four temperature limits along the
// right edge with horizontal lines, and four durations centred on a time
// along the top edge with dimension arrows numbered 4 to 1.
#pragma once

#include "kalvix/foundation/member_ptr.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

#include <string>

class CGLimits : public CGraphPlugin
{
public:
    CGLimits() = default;
    ~CGLimits() override;

    // Code 2 with (0, double*): degrees Celsius to the display unit in place.
    void SetValueCallback(ValueConverter converter) { m_valueCallback = std::move(converter); }

    COLORREF m_passColour = 7071595;
    COLORREF m_warningColour = 0xd6ffff;
    COLORREF m_failColour = 11382527;

protected:
    // The plot's scale rectangle in pixels (left, top, right, bottom); false
    // without a chart.
    bool PlotPixels(CGraph* chart, long& xL, long& yT, long& xR, long& yB) const;
    void FillBox(CGraph* chart, long left, long top, long right, long bottom, COLORREF colour) const;
    bool Ready(CGraph* chart) const { return chart && IsAttached() && IsEnabled() && IsVisible(); }
    // Ready with the plot's pixels: false when there is nothing to draw.
    bool BeginDrawing(CGraph* chart, long& xL, long& yT, long& xR, long& yB) const
    {
        if (!Ready(chart))
            return false;
        return PlotPixels(chart, xL, yT, xR, yB);
    }
    double Converted(double value) const;

private:
    CMemberPtrBase* m_spare = nullptr;
    ValueConverter m_valueCallback;
};

class CGTempLimits : public CGLimits
{
public:
    int DoOnBeforeDrawAxes(CGraph* chart) override;
    int DoOnAfterDraw(CGraph* chart) override;

    double m_upperOuter = 0;
    double m_upperInner = 0;
    double m_lowerInner = 0;
    double m_lowerOuter = 0;
    std::string m_upperOuterText;
    std::string m_upperInnerText;
    std::string m_lowerInnerText;
    std::string m_lowerOuterText;
};

class CGTimeLimits : public CGLimits
{
public:
    int DoOnBeforeDrawAxes(CGraph* chart) override;
    int DoOnAfterDraw(CGraph* chart) override;

    // The pixel of centre + offset (ms), computed in 64 bits.
    long PixelAt(CGraph* chart, double offset) const;

    CMilliseconds m_outerMaximum;
    CMilliseconds m_innerMaximum;
    CMilliseconds m_innerMinimum;
    CMilliseconds m_outerMinimum;
    CMilliseconds m_centre;
};
