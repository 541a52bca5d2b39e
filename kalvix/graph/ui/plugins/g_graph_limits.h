// Limit lines and slope indicators drawn over the finished chart: lines at
// a value or a time, each optionally limited to a span, with arrow heads and
// a label; and right-angled triangles whose hypotenuse joins two points.
#pragma once

#include "kalvix/foundation/member_ptr.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

#include <string>
#include <vector>

struct SGraphLimit
{
    int vertical = 0;
    std::string label;
    // 0 above the line at its left end, 1 centred on an opaque background,
    // 2 above the line at its right end.
    int labelPlacement = 2;
    int openStart = 0;
    double startValue = 0;
    int openEnd = 0;
    double endValue = 0;
    double position = 0;
    int arrows = 0;
    int penWidth = 2;
};

struct SSlopeIndicator
{
    std::string label;
    double firstTime = 0;
    double firstValue = 0;
    double secondTime = 0;
    double secondValue = 0;
    int penWidth = 2;
};

class CGGraphLimits : public CGraphPlugin
{
public:
    CGGraphLimits() = default;
    ~CGGraphLimits() override;

    int DoOnAfterDraw(CGraph* chart) override;
    int DoOnBeforeDrawAxes(CGraph* chart) override;

    // Code 2 with (0, double*): degrees Celsius to the display unit in place.
    void SetValueCallback(ValueConverter converter) { m_valueCallback = std::move(converter); }
    void AddLimit(const SGraphLimit& limit);
    void AddSlopeIndicator(const SSlopeIndicator& indicator);
    void ClearLimits() { m_limits.clear(); }
    void ClearSlopeIndicators() { m_slopes.clear(); }
    const std::vector<SGraphLimit>& GetLimits() const { return m_limits; }
    const std::vector<SSlopeIndicator>& GetSlopeIndicators() const { return m_slopes; }

    // The two strokes of an arrow head at a line end (pixels): from
    // (x, y) and from the point shifted by the pen's extra width.
    static void ArrowHead(CGraph* chart, bool vertical, bool atStart, long x, long y, int penWidth);

private:
    void Convert(double& value) const;
    void Draw(CGraph* chart);

    CMemberPtrBase* m_spare = nullptr;
    ValueConverter m_valueCallback;
    std::vector<SGraphLimit> m_limits;
    std::vector<SSlopeIndicator> m_slopes;
};
