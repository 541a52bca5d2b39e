/*
 * Chooses the spacing of axis labels so that they fit the drawn axis, and produces the label
 * values one at a time. GetNextLabel and WidenZoom store the chart, let SelectTable pick a step
 * table and the orientation, and only then work on the record. For label 0, ChooseStep works out
 * how many labels have room and searches the table; later calls add the step it left in the
 * record. The caller therefore has to start at index 0 and pass the same record and the previous
 * value back in.
 */
#include "kalvix/graph/ui/tools/axis_labeller.h"

#include "kalvix/foundation/millimeters.h"
#include "platform/chart/axis.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// SelectTable gives all three time tables the size 29, and both searches rely on ascending order,
// so an edited table must keep its length and order.
constexpr double kTimeTableC[29] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 15000, 30000,
                                    60000, 120000, 300000, 600000, 1200000, 1800000, 3600000, 7200000,
                                    18000000, 36000000, 72000000, 180000000, 360000000, 720000000};
// Decimal minutes; the fourth entry lies between 3 and 12 so the table ascends.
constexpr double kTimeTableM[29] = {1, 2, 3, 6, 12, 30, 60, 120, 300, 600, 1200, 3000, 6000, 12000, 30000,
                                    60000, 120000, 300000, 600000, 1200000, 3000000, 6000000, 12000000,
                                    30000000, 60000000, 120000000, 300000000, 600000000, 1200000000};
// Decimal hours.
constexpr double kTimeTableH[29] = {1, 2, 5, 18, 36, 72, 180, 360, 720, 1800, 3600, 7200, 18000, 36000, 72000,
                                    180000, 360000, 720000, 1800000, 3600000, 7200000, 18000000, 36000000,
                                    72000000, 180000000, 360000000, 720000000, 1800000000, 3600000000.0};

// 1-2-5 steps: 33 entries from `first`.
struct LabellerDecimalTable
{
    double values[33];
    explicit LabellerDecimalTable(int firstExponent)
    {
        // i / 3 moves to the next power of ten after each 1-2-5 group: from exponent -5, i = 18
        // gives 10 and i = 20 gives 50.
        for (int i = 0; i < 33; ++i) {
            static constexpr double kMantissa[3] = {1, 2, 5};
            values[i] = kMantissa[i % 3] * std::pow(10.0, firstExponent + i / 3);
        }
    }
};

const LabellerDecimalTable kValueTableA(-5);   // 0.00001 .. 500 000
const LabellerDecimalTable kValueTableB(-3);   // 0.001 .. 50 000 000

// Counts the whole steps in the range: 100 with step 30 gives 3. A zero, negative or NaN step
// gives 0, and the cap keeps a huge quotient from overflowing the int.
int LabellerCount(double range, double step)
{
    if (!(step > 0))
        return 0;
    const double n = range / step;
    return n > 2e9 ? 2000000000 : static_cast<int>(n);
}

} // namespace

CAxisLabeller::CAxisLabeller() = default;

// Gives 0.0 for an index outside the table, or before SelectTable has chosen one.
double CAxisLabeller::GetTableEntry(int index) const
{
    return m_table && index >= 0 && index < m_tableSize ? m_table[index] : 0.0;
}

// Needs m_chart set beforehand, because DetectOrientation reads the axis through it. The tables
// are static, so m_table stays valid between calls.
void CAxisLabeller::SelectTable(SAxisLabellerRecord& record)
{
    if (record.timeAxis) {
        m_tableSize = 29;
        m_table = record.labelKind == 4 ? kTimeTableM : record.labelKind == 5 ? kTimeTableH : kTimeTableC;
    } else {
        m_tableSize = 33;
        m_table = m_valueTable ? kValueTableB.values : kValueTableA.values;
    }
    DetectOrientation(record);
}

CTAxis CAxisLabeller::GetAxis(int code, int) const
{
    if (!m_chart || code < 0 || code >= kChartAxisCount)
        return CTAxis();
    return m_chart->GetAxis(code);
}

// Takes the direction from the axis's drawn span. A missing axis or one of zero length leaves
// record.horizontal as it was.
void CAxisLabeller::DetectOrientation(SAxisLabellerRecord& record) const
{
    const CTAxis axis = GetAxis(record.axisCode, record.customIndex);
    if (axis.IsEmpty())
        return;
    const long span = std::labs(axis.GetIEndPos() - axis.GetIStartPos());
    const long xSpan = axis.GetHorizontal() ? span : 0;
    const long ySpan = axis.GetHorizontal() ? 0 : span;
    if (xSpan > 0 && ySpan <= 0)
        record.horizontal = 1;
    else if (xSpan <= 0 && ySpan > 0)
        record.horizontal = 0;
}

// Each label takes its own size plus a gap: an extent of 500 with size 40 and gap 10 has room for
// 10. Without a chart or a measurable text the answer is 100.
int CAxisLabeller::GetLabelCapacity(const SAxisLabellerRecord& record, BOOL wide) const
{
    if (!m_chart)
        return 100;
    CTCanvas canvas = m_chart->GetCanvas();
    int gap, size;
    if (record.horizontal) {
        gap = wide ? m_horizontalWideGap : m_horizontalGap;
        size = static_cast<int>(canvas.TextWidth(record.format));
    } else {
        gap = wide ? m_verticalWideGap : m_verticalGap;
        size = static_cast<int>(canvas.TextHeight("M"));
    }
    if (size < 1)
        return 100;
    long extent;
    if (record.axisCode == atCustom) {
        const CTAxis axis = GetAxis(atCustom, record.customIndex);
        extent = std::labs(axis.CalcPosValue(axis.GetMaximum()) - axis.CalcPosValue(axis.GetMinimum()));
    } else {
        // The axes rectangle: left..right axis positions, top..bottom ones,
        // with the 3-D depth added.
        const CRect plot = m_chart->GetPlotRect();
        const long depth = m_chart->GetDepthSize();
        extent = record.horizontal ? (plot.right + depth) - plot.left : plot.bottom - (plot.top - depth);
    }
    return static_cast<int>(extent / (gap + size));
}

// Walks down from the largest step and stops at the first one below the target, which works only
// on an ascending table. A target above the last entry gives the last entry.
int CAxisLabeller::NearestStepAtOrAbove(double target) const
{
    int best = m_tableSize - 1;
    for (int i = m_tableSize - 1; i >= 1 && m_table[i] >= target; --i)
        best = i;
    return best;
}

// Binary search for a step giving between fewestLabels and n labels. With the first decimal table,
// range 100, n = 10, fewestLabels = 2 and no smallest step, it tries 2 (50 labels), 1000 (none)
// and 50 (2 labels, accepted), then walks down to 10. The record is filled in on failure too.
bool CAxisLabeller::SearchStep(SAxisLabellerRecord& record, double range, int n) const
{
    auto finish = [&](int index, bool success) {
        record.stepIndex = index;
        record.step = m_table[index];
        record.labelCount = LabellerCount(range, record.step);
        return success;
    };
    // candidates stays equal to hi - lo + 1; for an even number the part below mid is one entry
    // shorter than the part above.
    int candidates = m_tableSize, lo = 0, hi = m_tableSize - 1;
    for (;;) {
        const int half = candidates / 2;
        // The last remaining entry is reported untested, which is why ChooseStep checks the record
        // again after a failure.
        if (half == 0)
            return finish(lo, false);
        const int mid = lo + half - (candidates % 2 == 0 ? 1 : 0);
        const int count = LabellerCount(range, m_table[mid]);
        if (count < record.fewestLabels || (count <= n && m_table[mid] < record.smallestStep)) {
            hi = mid - 1;
            candidates = candidates % 2 ? half : half - 1;
        } else if (count > n) {
            lo = mid + 1;
            candidates = half;
        } else {
            int index = mid;
            // Neighbouring steps may fit as well; the finest that still gives at most n labels
            // wins.
            while (index > 0 && LabellerCount(range, m_table[index - 1]) <= n)
                --index;
            return finish(index, true);
        }
        if (lo > hi)
            return finish(mid, false);
    }
}

void CAxisLabeller::ChooseStep(SAxisLabellerRecord& record) const
{
    ChooseStep(record, record.axisMinimum, record.axisMaximum);
}

void CAxisLabeller::ChooseStep(SAxisLabellerRecord& record, double minimum, double maximum) const
{
    if (!m_table)
        return;
    if (minimum > maximum)
        std::swap(minimum, maximum);
    const double range = maximum - minimum;
    int n = std::min(record.mostLabels, GetLabelCapacity(record, record.stepSwitch ? TRUE : FALSE));
    if (record.stepSwitch == 0 && record.preferredStep > 0) {
        record.step = record.preferredStep;
        record.labelCount = LabellerCount(range, record.step);
        if (record.labelCount <= n)
            return;
        // The preferred step would crowd the axis, so the search must also respect the wide gap,
        // which can only lower n.
        n = std::min(n, GetLabelCapacity(record, TRUE));
    }
    if (SearchStep(record, range, n))
        return;
    if (record.labelCount <= n && record.labelCount >= record.fewestLabels && record.step >= record.smallestStep)
        return;
    // No table step meets the limits, so aim midway between the step giving n labels and the one
    // giving fewestLabels. Range 100 with n = 4 and fewestLabels = 3 gives 25 and 33.3, target
    // 29.2, and so step 50 with 2 labels.
    const double a = std::max(n > 0 ? range / n : range, record.smallestStep);
    const double b = std::max(record.fewestLabels > 0 ? range / record.fewestLabels : range, record.smallestStep);
    const double target = b > a ? a + (b - a) * 0.5 : a;
    record.stepIndex = NearestStepAtOrAbove(target);
    record.step = m_table[record.stepIndex];
    record.labelCount = LabellerCount(range, record.step);
}

// moreLabels is set to TRUE on each successful call, so the end of the axis is not signalled here.
BOOL CAxisLabeller::GetNextLabel(CGraph* chart, SAxisLabellerRecord& record, long labelIndex, double& value,
                                 BOOL& moreLabels)
{
    if (!chart || chart->GetSeriesCount() == 0)
        return FALSE;
    moreLabels = TRUE;
    m_chart = chart;
    SelectTable(record);
    const CTAxis axis = GetAxis(record.axisCode, record.customIndex);
    record.axisMinimum = axis.IsEmpty() ? 0.0 : axis.GetMinimum();
    record.axisMaximum = axis.IsEmpty() ? 0.0 : axis.GetMaximum();
    const bool length = record.lengthAxis != 0;
    if (labelIndex == 0) {
        // Length axes hold millimetres, but the step is chosen in the display unit so that labels
        // fall on round numbers there.
        double lo = record.axisMinimum, hi = record.axisMaximum, v = value;
        if (length) {
            lo = MillimetersToUnit(lo, record.lengthUnit);
            hi = MillimetersToUnit(hi, record.lengthUnit);
            v = MillimetersToUnit(v, record.lengthUnit);
        }
        ChooseStep(record, lo, hi);
        // Moves the start to the next multiple above it: with step 10, 23 becomes 30 and -23
        // becomes -20. Zero is kept as it is.
        if (v != 0 && record.step > 0)
            v = std::floor(v / record.step) * record.step + record.step;
        value = length ? UnitToMillimeters(v, record.lengthUnit) : v;
    } else if (length) {
        value = UnitToMillimeters(MillimetersToUnit(value, record.lengthUnit) + record.step, record.lengthUnit);
    } else {
        value += record.step;
    }
    return TRUE;
}

BOOL CAxisLabeller::GetNextLabelOfGraph(CGraph* graph, SAxisLabellerRecord& record, long labelIndex, double& value,
                                        BOOL& moreLabels)
{
    return graph ? GetNextLabel(graph, record, labelIndex, value, moreLabels) : FALSE;
}

// Returns TRUE only when it changed the zoom; a rectangle already at least smallestStep wide along
// the axis is left alone.
BOOL CAxisLabeller::WidenZoom(CGraph* chart, SAxisLabellerRecord& record, CTRect& zoom)
{
    if (!chart || chart->GetSeriesCount() == 0)
        return FALSE;
    m_chart = chart;
    SelectTable(record);
    const bool length = record.lengthAxis != 0;
    auto toUnit = [&](double v) { return length ? MillimetersToUnit(v, record.lengthUnit) : v; };
    auto fromUnit = [&](double v) { return length ? UnitToMillimeters(v, record.lengthUnit) : v; };
    double hi = toUnit(record.horizontal ? zoom.GetRight() : zoom.GetTop());
    double lo = toUnit(record.horizontal ? zoom.GetLeft() : zoom.GetBottom());
    if (record.smallestStep <= hi - lo)
        return FALSE;
    // Half a step goes on each side, so the centre stays put: 52..56 with smallestStep 10 becomes
    // 47..61.
    hi += record.smallestStep / 2;
    lo -= record.smallestStep / 2;
    if (record.horizontal) {
        zoom.SetRight(fromUnit(hi));
        zoom.SetLeft(fromUnit(lo));
    } else {
        zoom.SetTop(fromUnit(hi));
        zoom.SetBottom(fromUnit(lo));
    }
    return TRUE;
}

BOOL CAxisLabeller::WidenZoomOfGraph(CGraph* graph, SAxisLabellerRecord& record, CTRect& zoom)
{
    return graph ? WidenZoom(graph, record, zoom) : FALSE;
}
