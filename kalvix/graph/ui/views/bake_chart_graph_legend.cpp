// The bake chart's own legend symbols. The chart lays out one legend row per
// series and the graph records each row's top as the chart places it; the
// graph then paints every row's symbol cell over the chart's line sample, and
// writes the row titles itself when no bake-chart legend plug-in does. The
// plug-in writes its titles at the same recorded rows, so that symbols,
// titles and the legend title above them stay in one column of rows.
#include "kalvix/graph/ui/views/bake_chart_graph.h"

#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_bake_chart_legend.h"
#include "kalvix/graph/ui/plugins/g_editable_areas.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_simple_line.h"
#include "kalvix/model/curves/cure_window.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/chart/series.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>

namespace bake_chart_legend_local {

constexpr unsigned kTextUnnamedCureWindow = 34015;
// Also part of a lookup: with the level number appended it must equal the title of the overlap's
// series.
constexpr unsigned kTextOverlapLegend = 34014;

} // namespace bake_chart_legend_local

CRect CBakeChartGraph::GetLegendRect() const
{
    return CRect(static_cast<int>(m_legend[0]), static_cast<int>(m_legend[1]), static_cast<int>(m_legend[2]),
                 static_cast<int>(m_legend[3]));
}

void CBakeChartGraph::OnLegendText(std::string* text) const
{
    if (m_pChart == nullptr || text == nullptr)
        return;
    *text = CGLegend::FitText(m_pChart, *text, m_pChart->width() / 5);
}

// Returns the chart's series indices in legend order, leaving out inactive series and those kept
// out of the legend. LayOutLegendRows uses the count to plan the columns, and DrawLegendSymbols
// pairs the entries with the recorded rows one by one.
std::vector<long> CBakeChartGraph::LegendRowSeries() const
{
    std::vector<long> rows;
    if (m_pChart == nullptr)
        return rows;
    // A shown tolerance curve lists its profile first and its band entries
    // after it; the legend rows name the bands first (outer, inner, profile).
    auto isTolerance = [this](const CGraphPlugin* owner) {
        for (const auto& plugin : m_tolerancePlugins)
            if (plugin.get() == owner)
                return true;
        return false;
    };
    const CGraphPlugin* group = nullptr;
    size_t groupStart = 0;
    auto closeGroup = [&]() {
        // Moves the first entry of the group to its end: a profile at 7 with bands at 8 and 9 is
        // listed as 8, 9, 7. A group of one stays as it is. The rotation reaches to the end of the
        // list, so it must run before the next owner's first row is added.
        if (group != nullptr && rows.size() - groupStart > 1)
            std::rotate(rows.begin() + static_cast<long>(groupStart), rows.begin() + static_cast<long>(groupStart) + 1,
                        rows.end());
        group = nullptr;
    };
    for (long i = 0; i < m_pChart->GetSeriesCount(); ++i) {
        const CTSeries series = m_pChart->GetSeries(i);
        if (!series.GetActive() || !series.GetShowInLegend())
            continue;
        // A group is a run of listed series with the same owner. Series skipped above do not break
        // the run, since they never get here.
        const CGraphPlugin* owner = series.GetState()->owner;
        if (owner != group) {
            closeGroup();
            if (isTolerance(owner)) {
                group = owner;
                groupStart = rows.size();
            }
        }
        rows.push_back(i);
    }
    // The last group has no following owner to close it.
    closeGroup();
    return rows;
}

namespace bake_chart_legend_local {

// Negative hatch numbers give a framed solid box; 6, 7 and 8 give a line, two dashes or four dots
// at mid-height; other numbers go to the brush as a Windows hatch style, which run from 0 to 5.
void DrawAreaSymbol(CDC& dc, int hatch, COLORREF colour, const CRect& r)
{
    // The symbol must overwrite what lies below it, whatever mix mode the context was left in; the
    // old mode is put back at the end.
    const int rop = dc.SetROP2(R2_COPYPEN);
    const int w = r.Width();
    const int mid = r.top + r.Height() / 2;
    auto dash = [&](int from, int length) {
        CRect bar(from, mid - 1, from + length, mid + 1);
        dc.FillSolidRect(&bar, colour);
    };
    if (hatch == -1 || hatch < -1) {
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush brush(colour);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        dc.Rectangle(r.left, r.top, r.right, r.bottom);
        // The old objects go back in before the local pen and brush are destroyed, as a GDI object
        // must not be deleted while selected.
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    } else if (hatch == 6) {
        dash(r.left, w);
    } else if (hatch == 7) {
        // For a cell 24 wide, two dashes of 8 start at 0 and 12; the four dots below are 3 long
        // and start at 0, 6, 12 and 18.
        dash(r.left, w / 3);
        dash(r.left + w / 2, w / 3);
    } else if (hatch == 8) {
        for (int k = 0; k < 4; ++k)
            dash(r.left + k * w / 4, w / 8);
    } else {
        CBrush brush(hatch, colour);
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        dc.Rectangle(r.left, r.top, r.right, r.bottom);
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
    dc.SetROP2(rop);
}

} // namespace bake_chart_legend_local

void CBakeChartGraph::DrawLegendSymbols()
{
    using namespace bake_chart_legend_local;
    if (m_pChart == nullptr || !LegendVisible || DisplayOptions == nullptr || ProbeColours == nullptr ||
        m_cureScheduleEdit || !m_pChart->GetLegendVisible())
        return;
    CTCanvas canvas = m_pChart->GetCanvas();
    CDC* dc = canvas.GetHandleDC();
    // The rows are those OnLegendPosition recorded, so this must run after the chart has placed
    // its legend; with no row recorded there is nothing to paint.
    if (dc == nullptr || m_legendRows.empty())
        return;
    // Without a legend plug-in this method also draws the frame and the titles; with one it paints
    // just the symbol cells.
    const bool writeTitles = !m_pLegend;
    const CCanvasStateSaver saver(canvas);
    if (writeTitles) {
        *canvas.GetFont().GetState() = *m_pChart->GetLegendFont().GetState();
        canvas.GetFont().SetCharset(GetUICharSet());
    }
    const long rowCount = static_cast<long>(m_legendRows.size());
    // Counts the rows that belong to curves, which come before the cure windows. Three lines, an
    // editable curve with two bands and a tolerance curve showing its outer band give 3 + 3 + 2 =
    // 8.
    long lineRows = GetLineCount();
    if (m_pEditableCurve != nullptr)
        lineRows += m_pEditableCurve->GetBandCount() + 1;
    if (ToleranceCurvesVisible)
        for (const SBakeChartToleranceBands& bands : m_toleranceCurves)
            lineRows += 1 + (bands.outerShown ? 1 : 0) + (bands.innerShown ? 1 : 0);

    {
        // The white frame comes before all rows, as it would cover symbols already painted.
        CPen frame(PS_SOLID, 1, RGB(0xC3, 0xC3, 0xC3));
        CBrush white(RGB(255, 255, 255));
        CPen* oldPen = dc->SelectObject(&frame);
        CBrush* oldBrush = dc->SelectObject(&white);
        if (writeTitles)
            dc->RoundRect(static_cast<int>(m_legend[0] - 2), static_cast<int>(m_legend[1] - 1),
                          static_cast<int>(m_legend[2] + 1), static_cast<int>(m_legend[3] + 3), 10, 10);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
    // Each row in its column: the column's left edge, its symbol's span and
    // the right edge its title may reach.
    auto columnLeft = [&](long r) {
        return r < static_cast<long>(m_legendRowLefts.size()) ? m_legendRowLefts[static_cast<size_t>(r)] : m_legend[0];
    };
    auto symbolLeft = [&](long r) { return columnLeft(r) + 5; };
    // Must match the span OnLegendPosition gives the chart, or the cell would miss the line sample
    // it has to cover.
    auto symbolRight = [&](long r) {
        return symbolLeft(r) + 4 + m_legendColumnWidth * m_pChart->GetLegendSymbolWidth() / 100;
    };
    auto titleRight = [&](long r) {
        // With several columns a title ends at the next column's left edge, so it cannot run into
        // that column's symbols.
        return m_legendColumns > 1 ? std::min(m_legend[2], columnLeft(r) + m_legendColumnWidth) : m_legend[2];
    };
    auto rowRect = [&](long r) {
        const long top = m_legendRows[static_cast<size_t>(r)] + 1;
        // With a step of 16, a row recorded at 53 gets a cell from 54 to 68, which leaves a gap to
        // the next one; the last row gets one pixel more. A single row fills the legend down to
        // its bottom.
        const long bottom = rowCount == 1 ? m_legend[3] - 1 : top + m_legendRowStep - (r + 1 < rowCount ? 2 : 1);
        return CRect(static_cast<int>(columnLeft(r) + (writeTitles ? 3 : 1)), static_cast<int>(top),
                     static_cast<int>(symbolRight(r) - 3), static_cast<int>(bottom));
    };
    // writeTitle reads this by reference, so each loop sets it for its row before writing.
    long titleEnd = m_legend[2];
    auto writeTitle = [&](const CRect& cell, const std::string& title) {
        if (!writeTitles)
            return;
        const std::string text = CGLegend::FitText(m_pChart, title, titleEnd - cell.right - 5);
        CRect back(cell.right + 3, cell.top - 1, static_cast<int>(titleEnd), cell.bottom + 1);
        dc->FillSolidRect(&back, RGB(255, 255, 255));
        canvas.TextOut(cell.right + 3, cell.top - 1, text);
    };

    const std::vector<long> series = LegendRowSeries();
    long row = 0;
    for (size_t k = 0; k < series.size() && row < std::min(lineRows, rowCount); ++k, ++row) {
        const CTSeries s = m_pChart->GetSeries(series[k]);
        const CRect cell = rowRect(row);
        const long rowSymbolLeft = symbolLeft(row), rowSymbolRight = symbolRight(row);
        titleEnd = titleRight(row);
        // Clears the chart's own line sample before the symbol is painted over it.
        dc->FillSolidRect(&cell, RGB(255, 255, 255));
        const long cls = s.GetSeriesClass();
        const int width = static_cast<int>(s.GetLinePen().GetWidth());
        const int mid = cell.top + cell.Height() / 2;
        if (cls == scLine && s.GetOutlinePen().GetVisible()) {
            const int h = width + 4;
            CRect bar(static_cast<int>(rowSymbolLeft - 2), mid - h / 2, static_cast<int>(rowSymbolRight - 5),
                      mid - h / 2 + h);
            dc->FillSolidRect(&bar, s.GetOutlinePen().GetColor());
        }
        if (cls != scPoint && width >= 1) {
            CRect bar(static_cast<int>(rowSymbolLeft - 1), mid - width / 2, static_cast<int>(rowSymbolRight - 6),
                      mid - width / 2 + width);
            dc->FillSolidRect(&bar, s.GetColor());
        }
        if (cls != scFastLine && s.GetPointerVisible())
            CGLegend::DrawPointerSymbol(m_pChart, static_cast<int>(s.GetPointerStyle()), s.GetColor(), cell.left,
                                        cell.right, mid);
        writeTitle(cell, s.GetTitle());
    }
    // Cure windows start after the counted curve rows even if fewer series were listed: with 5
    // counted, 4 painted and 8 rows recorded, the next row is 5 and not 4.
    row = std::max(row, std::min(lineRows, rowCount));
    const std::vector<int>& hatches = m_windowHatches;
    const std::vector<COLORREF>& colours = m_windowColours;
    for (size_t i = 0; i < m_windows->size() && row < rowCount; ++i, ++row) {
        const CRect cell = rowRect(row);
        const long rowSymbolLeft = symbolLeft(row), rowSymbolRight = symbolRight(row);
        titleEnd = titleRight(row);
        dc->FillSolidRect(&cell, RGB(255, 255, 255));
        // Hatches and colours repeat when there are more windows than entries: with three hatches,
        // the window at index 4 takes the one at index 1. Empty lists give a white box with a
        // black frame.
        const int hatch = hatches.empty() ? -1 : hatches[i % hatches.size()];
        const COLORREF colour = colours.empty() ? RGB(255, 255, 255) : colours[i % colours.size()];
        DrawAreaSymbol(*dc, hatch, colour,
                       CRect(static_cast<int>(rowSymbolLeft - 1), cell.top, static_cast<int>(rowSymbolRight - 3),
                             cell.bottom));
        const std::string name((*m_windows)[i].GetName());
        writeTitle(cell, name.empty() ? LoadStringText(kTextUnnamedCureWindow) : name);
    }
    // The overlaps of the cure windows, one row a level, in the hatch and
    // colour the chart fills them with.
    if (m_pAreas) {
        const std::string caption = LoadStringText(kTextOverlapLegend);
        // Levels count from 1 in the series titles but from 0 in the pattern and colour lookups.
        // The first level without a series ends the list.
        for (int level = 1; row < rowCount; ++level, ++row) {
            CTSeries s;
            if (!m_pAreas->PiGetSeries(caption + std::to_string(level), s))
                break;
            const CRect cell = rowRect(row);
            titleEnd = titleRight(row);
            dc->FillSolidRect(&cell, RGB(255, 255, 255));
            DrawAreaSymbol(*dc, m_pAreas->GetLevelPattern(level - 1), m_pAreas->GetLevelColour(level - 1),
                           CRect(static_cast<int>(symbolLeft(row) - 1), cell.top, static_cast<int>(symbolRight(row) - 3),
                                 cell.bottom));
            writeTitle(cell, s.GetTitle());
        }
    }
}
