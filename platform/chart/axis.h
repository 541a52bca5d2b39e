// The chart's axes: 0 left, 1 top, 2 right, 3 bottom, 4 depth, 5 custom.
// An axis maps values to pixels over its span (set by the chart at each
// layout) and back; automatic axes take their range from the active series
// that use them.
#pragma once

#include "platform/chart/chart_values.h"

#include <memory>
#include <string>

inline constexpr int atLeft = 0;
inline constexpr int atTop = 1;
inline constexpr int atRight = 2;
inline constexpr int atBottom = 3;
inline constexpr int atDepth = 4;
inline constexpr int atCustom = 5;
inline constexpr int kChartAxisCount = 6;

struct ChartAxisState
{
    int code = atLeft;
    bool horizontal = false;
    bool visible = true;
    bool automatic = true;
    bool inverted = false;
    double minimum = 0;
    double maximum = 1;
    double increment = 0;     // 0: the chart chooses the label step
    bool labelsVisible = true;
    int labelsAngle = 0;
    // Room for the labels of a vertical axis in pixels; 0: the chart's own
    // width, that of "-00000.0".
    int labelsSize = 0;
    std::string title;
    // Label format as the chart writes it ("###0.##": up to two decimals,
    // "0.00": always two); empty: the shortest form.
    std::string valueFormat;
    // The decimal separator of the labels the chart writes.
    char decimalSeparator = '.';
    std::shared_ptr<ChartPenState> gridPen = std::make_shared<ChartPenState>();
    std::shared_ptr<ChartPenState> axisPen = std::make_shared<ChartPenState>();
    std::shared_ptr<ChartFontState> labelsFont = std::make_shared<ChartFontState>();
    std::shared_ptr<ChartFontState> titleFont = std::make_shared<ChartFontState>();
    bool gridVisible = true;
    // Ticks at the labels, outside the plot; minor ticks between labels;
    // inner ticks into the plot. The chart draws none unless asked.
    bool ticksVisible = false;
    int tickLength = 4;
    std::shared_ptr<ChartPenState> ticksPen = std::make_shared<ChartPenState>();
    bool minorTicksVisible = false;
    int minorTickCount = 3;
    int minorTickLength = 2;
    std::shared_ptr<ChartPenState> minorTicksPen = std::make_shared<ChartPenState>();
    bool innerTicksVisible = false;
    int innerTickLength = 0;
    std::shared_ptr<ChartPenState> innerTicksPen = std::make_shared<ChartPenState>();
    // Pixel span of the axis at the last layout: left..right or top..bottom.
    int startPx = 0;
    int endPx = 100;
    // Position of the axis line (x of a vertical axis, y of a horizontal one).
    int positionPx = 0;
};

// A value <-> pixel mapping along one direction, copied out of an axis so the
// series can draw without the chart.
struct ChartAxisMap
{
    double minimum = 0;
    double maximum = 1;
    double startPx = 0;
    double endPx = 100;
    bool vertical = false;
    bool inverted = false;
    // The decimal separator of the numbers written along the axis.
    char decimalSeparator = '.';

    double ToPixel(double value) const
    {
        const double range = maximum - minimum;
        double t = range != 0 ? (value - minimum) / range : 0.0;
        if (vertical != inverted)
            t = 1.0 - t;
        return startPx + t * (endPx - startPx);
    }
    double ToValue(double pixel) const
    {
        const double span = endPx - startPx;
        double t = span != 0 ? (pixel - startPx) / span : 0.0;
        if (vertical != inverted)
            t = 1.0 - t;
        return minimum + t * (maximum - minimum);
    }
};

class CTAxis
{
public:
    CTAxis() = default;
    explicit CTAxis(std::shared_ptr<ChartAxisState> state) : m_state(std::move(state)) {}
    bool IsEmpty() const { return !m_state; }
    ChartAxisState* GetState() const { return m_state.get(); }

    long GetCode() const { return m_state ? m_state->code : -1; }
    BOOL GetHorizontal() const { return m_state && m_state->horizontal; }
    BOOL GetVisible() const { return m_state && m_state->visible; }
    void SetVisible(BOOL v) { if (m_state) m_state->visible = v != 0; }
    BOOL GetAutomatic() const { return m_state && m_state->automatic; }
    void SetAutomatic(BOOL v) { if (m_state) m_state->automatic = v != 0; }
    BOOL GetInverted() const { return m_state && m_state->inverted; }
    void SetInverted(BOOL v) { if (m_state) m_state->inverted = v != 0; }
    double GetMinimum() const { return m_state ? m_state->minimum : 0; }
    double GetMaximum() const { return m_state ? m_state->maximum : 0; }
    void SetMinimum(double v) { if (m_state) { m_state->automatic = false; m_state->minimum = v; } }
    void SetMaximum(double v) { if (m_state) { m_state->automatic = false; m_state->maximum = v; } }
    // Sets both limits and leaves automatic scaling.
    void SetMinMax(double minimum, double maximum);
    double GetIncrement() const { return m_state ? m_state->increment : 0; }
    void SetIncrement(double v) { if (m_state) m_state->increment = v; }
    BOOL GetLabelsVisible() const { return m_state && m_state->labelsVisible; }
    void SetLabelsVisible(BOOL v) { if (m_state) m_state->labelsVisible = v != 0; }
    long GetLabelsSize() const { return m_state ? m_state->labelsSize : 0; }
    void SetLabelsSize(long pixels) { if (m_state) m_state->labelsSize = static_cast<int>(pixels > 0 ? pixels : 0); }
    BOOL GetGridVisible() const { return m_state && m_state->gridVisible; }
    void SetGridVisible(BOOL v) { if (m_state) m_state->gridVisible = v != 0; }
    std::string GetTitle() const { return m_state ? m_state->title : std::string(); }
    void SetTitle(const std::string& t) { if (m_state) m_state->title = t; }
    std::string GetValueFormat() const { return m_state ? m_state->valueFormat : std::string(); }
    void SetValueFormat(const std::string& f) { if (m_state) m_state->valueFormat = f; }
    CTPen GetGridPen() const { return CTPen(m_state ? m_state->gridPen : nullptr); }
    CTPen GetAxisPen() const { return CTPen(m_state ? m_state->axisPen : nullptr); }
    BOOL GetTicksVisible() const { return m_state && m_state->ticksVisible; }
    void SetTicksVisible(BOOL v) { if (m_state) m_state->ticksVisible = v != 0; }
    long GetTickLength() const { return m_state ? m_state->tickLength : 0; }
    void SetTickLength(long l) { if (m_state) m_state->tickLength = static_cast<int>(l); }
    CTPen GetTicksPen() const { return CTPen(m_state ? m_state->ticksPen : nullptr); }
    BOOL GetMinorTicksVisible() const { return m_state && m_state->minorTicksVisible; }
    void SetMinorTicksVisible(BOOL v) { if (m_state) m_state->minorTicksVisible = v != 0; }
    long GetMinorTickCount() const { return m_state ? m_state->minorTickCount : 0; }
    void SetMinorTickCount(long n) { if (m_state) m_state->minorTickCount = static_cast<int>(n); }
    long GetMinorTickLength() const { return m_state ? m_state->minorTickLength : 0; }
    void SetMinorTickLength(long l) { if (m_state) m_state->minorTickLength = static_cast<int>(l); }
    CTPen GetMinorTicksPen() const { return CTPen(m_state ? m_state->minorTicksPen : nullptr); }
    BOOL GetInnerTicksVisible() const { return m_state && m_state->innerTicksVisible; }
    void SetInnerTicksVisible(BOOL v) { if (m_state) m_state->innerTicksVisible = v != 0; }
    long GetInnerTickLength() const { return m_state ? m_state->innerTickLength : 0; }
    void SetInnerTickLength(long l) { if (m_state) m_state->innerTickLength = static_cast<int>(l); }
    CTPen GetInnerTicksPen() const { return CTPen(m_state ? m_state->innerTicksPen : nullptr); }
    CTFont GetLabelsFont() const { return CTFont(m_state ? m_state->labelsFont : nullptr); }
    CTFont GetTitleFont() const { return CTFont(m_state ? m_state->titleFont : nullptr); }

    // Pixel span and position after the chart's last layout.
    long GetIStartPos() const { return m_state ? m_state->startPx : 0; }
    long GetIEndPos() const { return m_state ? m_state->endPx : 0; }
    long GetPosAxis() const { return m_state ? m_state->positionPx : 0; }

    // Value -> pixel along this axis (x for a horizontal axis, y for a
    // vertical one), rounded to the nearest pixel; pixel -> value.
    long CalcPosValue(double value) const;
    long CalcXPosValue(double value) const { return CalcPosValue(value); }
    long CalcYPosValue(double value) const { return CalcPosValue(value); }
    double CalcPosPoint(long pixel) const;
    // The text of a value as the axis labels show it.
    std::string FormatValue(double value) const;

    ChartAxisMap GetMap() const;

private:
    std::shared_ptr<ChartAxisState> m_state;
};
