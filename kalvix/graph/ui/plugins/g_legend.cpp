/*
 * Paints the chart's key itself: a frame, then for each row a line sample, an optional pointer
 * symbol and a title cut to width, in one or more columns. The rectangle request comes first and
 * may widen the key or choose a smaller font; drawing then sets the row height and column counts,
 * and mouse handling relies on all of these. m_order maps rows to series indexes, and m_topLine is
 * the series that changes places with a hovered one, so rows are read through RowLook while a
 * highlight is on.
 */
#include "kalvix/graph/ui/plugins/g_legend.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <string_view>

CGLegend::CGLegend() : CGraphPlugin("CGLegend") {}

CGLegend::~CGLegend() = default;

void CGLegend::SetLegendVisible(BOOL visible)
{
    m_shown = visible;
    if (CGraph* graph = GetAttachedGraph())
        graph->SetLegendVisible(visible);
}

BOOL CGLegend::OnAttach(CGraph*) { return TRUE; }
int CGLegend::DoOnBeforeDrawAxes(CGraph*) { return 1; }
int CGLegend::DoOnBeforeDrawSeries(CGraph*) { return 1; }
int CGLegend::DoOnGetLegendText(CGraph*, long, long, std::string*) { return 0; }

int CGLegend::DoOnGetLegendRect(CGraph* chart, long* left, long* top, long* right, long* bottom)
{
    if (m_rectCallback)
        m_rectCallback(SLegendRectRequest{chart, left, top, right, bottom});
    const long given = *left;
    WidenForColumns(chart, *left, *top, *right, *bottom);
    // The owner keeps the key's place: it is told the widened one.
    if (*left != given && m_rectCallback)
        m_rectCallback(SLegendRectRequest{chart, left, top, right, bottom});
    // Drawing and hit testing both work on this copy, so it is taken after the widening.
    m_rect = CRect(static_cast<int>(*left), static_cast<int>(*top), static_cast<int>(*right), static_cast<int>(*bottom));
    return 1;
}

void CGLegend::WidenForColumns(CGraph* chart, long& left, long top, long right, long bottom)
{
    // Cleared first, so that an early return leaves BeginFrame with the chart's own font height.
    m_fittedFontHeight = 0;
    if (!m_widenForColumns || chart == nullptr || !m_shown || right <= left || chart->GetLegendAlignment() != laRight)
        return;
    // Measured as the rows are drawn: in the legend font on the chart's
    // canvas (the font's metrics alone where the canvas has no surface).
    CTCanvas canvas = chart->GetCanvas();
    // Measuring changes the canvas font, so its state is put back once the last measurement is
    // done.
    const ChartFontState savedFont = *canvas.GetFont().GetState();
    const int ownHeight = std::max(1, chart->GetLegendFont().GetState()->height);
    // The width the key's columns need and the columns, at a font height.
    struct SNeed
    {
        long width = 0;
        long columns = 1;
    };
    auto measure = [&](int fontHeight) {
        SNeed need;
        *canvas.GetFont().GetState() = *chart->GetLegendFont().GetState();
        canvas.GetFont().SetCharset(GetUICharSet());
        canvas.GetFont().SetHeight(fontHeight);
        QFont legendFont(QString::fromStdString(chart->GetLegendFont().GetState()->name));
        legendFont.setPixelSize(fontHeight);
        const QFontMetrics metrics(legendFont);
        auto widthOf = [&](const std::string& text) {
            const long drawn = canvas.TextWidth(text);
            return drawn > 0 ? drawn : static_cast<long>(metrics.horizontalAdvance(kalvix::ui::ToQString(std::string_view(text))));
        };
        // The last drawing's rows count at the chart's own height only.
        const long drawnRow = fontHeight == ownHeight ? m_rowHeight : 0;
        const long rowHeight = std::max<long>({canvas.TextHeight("M"), static_cast<long>(metrics.height()), drawnRow});
        long rows = 0;
        long widest = 0;
        for (long i = 0; i < chart->GetSeriesCount(); ++i) {
            const CTSeries s = chart->GetSeries(i);
            if (!s.GetShowInLegend() || !s.GetActive())
                continue;
            ++rows;
            widest = std::max(widest, widthOf(s.GetTitle()));
        }
        // The rows a column holds, as BeginColumns counts them.
        const long height = bottom - 2 - top - rowHeight;
        if (rows == 0 || rowHeight <= 0 || height < 0)
            return need;
        // For top = 10, bottom = 100 and rows of 15 pixels the height is 73, which gives 73 / 15 +
        // 1 = 5 rows per column; 12 rows then need (12 + 4) / 5 = 3 columns.
        const long perColumn = height / rowHeight + 1;
        need.columns = (rows + perColumn - 1) / perColumn;
        // A column: the line sample's share of it, the gaps around the
        // sample and after the title, a logger's numbered box, then the
        // title.
        const double share = m_symbolWidth >= 0 ? m_symbolWidth / 100.0 : m_run != nullptr ? 0.1 : 0.22;
        const long box = m_run != nullptr ? 15 : 0;
        // The title gets what the sample's share leaves, hence the division: a widest title of 80
        // with share 0.22 and no box needs 93 / 0.78, rounded up to 120 pixels, so three columns
        // need 360.
        need.width = static_cast<long>(std::ceil((widest + 5 + 4 + 2 + box + 2) / (1.0 - share))) * need.columns;
        return need;
    };
    const double share = m_symbolWidth >= 0 ? m_symbolWidth / 100.0 : m_run != nullptr ? 0.1 : 0.22;
    // The key may take two thirds of the chart's width, or the width it was given if that is
    // already more.
    const long most = std::max<long>(right - left, chart->GetChartRect().Width() * 2 / 3);
    SNeed need = measure(ownHeight);
    // Where the columns would take more than the key may have, a smaller
    // font (down to the smallest the legend font setting allows) shows the
    // titles whole in fewer, narrower columns.
    int fontHeight = ownHeight;
    constexpr int kSmallestFont = 8;
    while (need.columns > 1 && need.width > most && fontHeight > kSmallestFont && share < 0.9) {
        --fontHeight;
        need = measure(fontHeight);
    }
    *canvas.GetFont().GetState() = savedFont;
    // Stored before the return below, because a smaller font can bring the rows back into a single
    // column, which needs no widening but still has to be drawn in that font.
    if (fontHeight != ownHeight)
        m_fittedFontHeight = fontHeight;
    if (need.columns <= 1 || share >= 0.9)
        return;
    // Only the left edge moves, as the key stands at the right of the chart: 700 to 900 with 360
    // needed and 600 allowed becomes 540 to 900.
    const long needed = std::min(need.width, most);
    if (needed > right - left)
        left = right - needed;
}

int CGLegend::DoOnAfterDraw(CGraph* chart)
{
    CGraph* graph = GetAttachedGraph();
    // Emptied before the checks, so a hidden legend leaves no titles from an earlier drawing.
    m_shownTitles.clear();
    if (!graph || !chart || !graph->GetLegendVisible() || !m_shown)
        return 1;
    // The top line and the row order are looked up here only while unset and then kept across
    // repaints; -1 and an empty list mean not yet known.
    if (m_topLine == -1)
        m_topLine = FindTopLineSeries(chart);
    if (m_order.empty())
        BuildSeriesOrder(chart);
    DrawLegend(chart);
    return 1;
}

long CGLegend::FindTopLineSeries(CGraph* chart) const
{
    if (!chart)
        return -1;
    // Searches from the end because later series are drawn over earlier ones, so the first hit is
    // the topmost line.
    for (long i = chart->GetSeriesCount() - 1; i >= 0; --i) {
        const CTSeries s = chart->GetSeries(i);
        if (s.GetShowInLegend() && s.GetActive() && (s.GetSeriesClass() == scLine || s.GetSeriesClass() == scFastLine))
            return i;
    }
    return -1;
}

void CGLegend::BuildSeriesOrder(CGraph* chart)
{
    m_order.clear();
    for (long i = 0; i < chart->GetSeriesCount(); ++i) {
        const CTSeries s = chart->GetSeries(i);
        if (s.GetShowInLegend() && s.GetActive())
            m_order.push_back(i);
    }
}

int CGLegend::DrawLegend(CGraph* chart)
{
    if (m_rect.IsRectEmpty())
        return 0;
    if (m_run)
        DrawRunLegend(chart);
    else
        DrawSeriesLegend(chart);
    return 0;
}

// Builds the patterns from solid strokes, since DrawRow sets the pen to solid and passes the style
// separately. A dash is 5 pixels, a dot 2 and a gap 7, hence the steps 12, 9, 21 and 30: a dashed
// sample from 10 to 40 draws 10-15, 22-27 and 34-39. Other styles draw nothing.
void CGLegend::DrawLineSample(CGraph* chart, int style, long x0, long x1, long y)
{
    CTCanvas canvas = chart->GetCanvas();
    auto piece = [&](long from, long length) {
        // A later mark of a pattern may start past x1 although the pattern began before it; a mark
        // that crosses x1 is cut there.
        if (from >= x1)
            return;
        canvas.Line(from, y, std::min(from + length, x1), y);
    };
    switch (style) {
    case psSolid:
        canvas.Line(x0, y, x1, y);
        break;
    case psDash:
        for (long x = x0; x < x1; x += 12)
            piece(x, 5);
        break;
    case psDot:
        for (long x = x0; x < x1; x += 9)
            piece(x, 2);
        break;
    case psDashDot:
        for (long x = x0; x < x1; x += 21) {
            piece(x, 5);
            piece(x + 12, 2);
        }
        break;
    case psDashDotDot:
        for (long x = x0; x < x1; x += 30) {
            piece(x, 5);
            piece(x + 12, 2);
            piece(x + 21, 2);
        }
        break;
    default:
        break;
    }
}

// Shortens the text from its end and adds the ellipsis until it fits, trying "Probe 1...", then
// "Probe ..." for "Probe 12". The stem is not cut below two chars, so the result can still be
// wider than the limit. A limit of 0 returns the text unchanged.
std::string CGLegend::FitText(CGraph* chart, const std::string& text, long limit)
{
    if (limit == 0 || text.size() <= 1)
        return text;
    CTCanvas canvas = chart->GetCanvas();
    std::string ellipsis = LoadStringText(34005);
    if (ellipsis.empty())
        ellipsis = "...";
    std::string fitted = text;
    std::string stem = text;
    long width = canvas.TextWidth(fitted) - 1;
    while (width > limit && stem.size() > 2) {
        stem.pop_back();
        fitted = stem + ellipsis;
        width = canvas.TextWidth(fitted) - 1;
    }
    return fitted;
}

// Saves the canvas state in m_saved, paints the frame and selects the legend font. Without a
// device context it returns false and has saved nothing, so EndFrame belongs only after a true
// result. There is a single m_saved, so the pair cannot be nested.
bool CGLegend::BeginFrame(CGraph* chart)
{
    CTCanvas canvas = chart->GetCanvas();
    CDC* dc = canvas.GetHandleDC();
    if (!dc)
        return false;
    m_saved.rop = dc->SetROP2(R2_COPYPEN);
    m_saved.pen = *canvas.GetPen().GetState();
    m_saved.brush = *canvas.GetBrush().GetState();
    m_saved.font = *canvas.GetFont().GetState();
    m_saved.backMode = canvas.GetBackMode();
    *canvas.GetPen().GetState() = ChartPenState();
    canvas.GetBrush().SetColor(RGB(255, 255, 255));
    canvas.GetBrush().SetStyle(bsSolid);
    if (m_roundedFrame) {
        CPen pen(PS_SOLID, 1, RGB(0xC3, 0xC3, 0xC3));
        CBrush brush(RGB(255, 255, 255));
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        dc->RoundRect(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom, 10, 10);
        // The old objects are selected back before the local pen and brush are destroyed, because
        // a GDI object must not be deleted while it is selected.
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    } else {
        canvas.Rectangle(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
    }
    *canvas.GetFont().GetState() = *chart->GetLegendFont().GetState();
    canvas.GetFont().SetCharset(GetUICharSet());
    // Comes after the copy of the font state, which would overwrite the fitted height, and before
    // the row height is measured, which must match the final font.
    if (m_fittedFontHeight > 0)
        canvas.GetFont().SetHeight(m_fittedFontHeight);
    m_rowHeight = static_cast<int>(canvas.TextHeight("M"));
    return true;
}

void CGLegend::EndFrame(CGraph* chart)
{
    CTCanvas canvas = chart->GetCanvas();
    if (CDC* dc = canvas.GetHandleDC())
        dc->SetROP2(m_saved.rop);
    *canvas.GetPen().GetState() = m_saved.pen;
    *canvas.GetBrush().GetState() = m_saved.brush;
    *canvas.GetFont().GetState() = m_saved.font;
    canvas.SetBackMode(m_saved.backMode);
}

CGLegend::SRowLook CGLegend::RowLook(CGraph* chart, long index, COLORREF colour) const
{
    // The highlighted and the top line series have exchanged places in the
    // drawing order: each row shows the series it listed before.
    long lookIndex = index;
    if (m_highlighted >= 0) {
        // With 2 highlighted and 7 on top, the row for index 2 reads series 7 and the row for
        // index 7 reads series 2.
        if (index == m_highlighted)
            lookIndex = m_topLine;
        else if (index == m_topLine)
            lookIndex = m_highlighted;
    }
    const CTSeries look = chart->GetSeries(lookIndex);
    SRowLook row{colour, psSolid, 1, 0, false, look.GetTitle()};
    if (m_seriesColours)
        row.colour = look.GetColor();
    const CTPen linePen = GetSeriesLinePen(look);
    row.style = linePen.IsEmpty() ? psSolid : static_cast<int>(linePen.GetStyle());
    row.width = linePen.IsEmpty() ? 1 : linePen.GetWidth();
    const CTPen outline = look.GetOutlinePen();
    if (m_seriesColours && look.GetSeriesClass() == scLine && !outline.IsEmpty() && outline.GetVisible()) {
        row.hasOutline = true;
        row.outline = outline.GetColor();
    }
    if (m_pointSymbols && look.GetSeriesClass() == scLine)
        row.pointStyle = static_cast<int>(look.GetPointerStyle());
    return row;
}

void CGLegend::SetToleranceFlag(int index, int bit, BOOL on)
{
    // The flags are single bits and add up over several calls: 1 and then 4 give 5.
    if (index >= 0 && index < GetToleranceCount() && on && (bit == 1 || bit == 2 || bit == 4))
        m_tolerance[static_cast<size_t>(index)].flags |= bit;
}

BOOL CGLegend::GetToleranceFlag(int index, int bit) const
{
    return index >= 0 && index < GetToleranceCount() && (m_tolerance[static_cast<size_t>(index)].flags & bit) != 0;
}

void CGLegend::SetToleranceColour(int index, int which, COLORREF colour)
{
    if (index >= 0 && index < GetToleranceCount() && which >= 1 && which <= 3)
        m_tolerance[static_cast<size_t>(index)].colours[which - 1] = colour;
}

COLORREF CGLegend::GetToleranceColour(int index, int which) const
{
    if (index >= 0 && index < GetToleranceCount() && which >= 1 && which <= 3)
        return m_tolerance[static_cast<size_t>(index)].colours[which - 1];
    // As a COLORREF, 0 is also black, so a bad index cannot be told from a black entry.
    return 0;
}

void CGLegend::DrawPointerSymbol(CGraph* chart, int style, COLORREF colour, long x0, long x1, long y)
{
    if (!chart || style < 0 || style > 7)
        return;
    CTCanvas canvas = chart->GetCanvas();
    CTPen pen = canvas.GetPen();
    CTBrush brush = canvas.GetBrush();
    const ChartPenState savedPen = *pen.GetState();
    const ChartBrushState savedBrush = *brush.GetState();
    // The symbol is centred on the sample and reaches about 3 pixels each way: x0 = 10 and x1 = 30
    // give cx = 20.
    const long cx = x0 + (x1 - x0) / 2;
    pen.SetStyle(psSolid);
    pen.SetWidth(1);
    pen.SetVisible(TRUE);
    // Filled symbols: black outline, brush in the colour; line symbols: pen in the colour.
    const bool filled = style <= 3 || style == 7;
    pen.SetColor(filled ? RGB(0, 0, 0) : colour);
    brush.SetColor(colour);
    brush.SetStyle(bsSolid);
    const SPixelBox box = GetPixelChartBox(chart);
    switch (style) {
    case 0:
        canvas.Rectangle(cx - 3, y - 3, cx + 4, y + 4);
        break;
    case 1:
        canvas.Ellipse(cx - 3, y - 3, cx + 3, y + 3);
        break;
    case 2:
        canvas.TriangleWithZ(CPoint(cx - 3, y + 3), CPoint(cx + 3, y + 3), CPoint(cx, y - 3), box.back);
        break;
    case 3:
        canvas.TriangleWithZ(CPoint(cx - 3, y - 3), CPoint(cx + 3, y - 3), CPoint(cx, y + 3), box.back);
        break;
    case 7:
        canvas.PlaneWithZ(CPoint(cx - 3, y), CPoint(cx, y - 3), CPoint(cx + 3, y), CPoint(cx, y + 3), box.back);
        break;
    default:
        // Style 4 is an upright cross, 5 a diagonal one and 6 both together, which is why they are
        // tested here and have no cases of their own.
        if (style == 4 || style == 6) {
            canvas.Line(cx - 3, y, cx + 4, y);
            canvas.Line(cx, y - 3, cx, y + 4);
        }
        if (style == 5 || style == 6) {
            canvas.Line(cx - 3, y - 3, cx + 4, y + 4);
            canvas.Line(cx - 3, y + 3, cx + 4, y - 4);
        }
        break;
    }
    *pen.GetState() = savedPen;
    *brush.GetState() = savedBrush;
}

// Draws from back to front, outline bar, sample, symbol and title, and then moves row down by
// m_rowHeight, so that the caller's cursor is ready for the next PlaceRow.
void CGLegend::DrawRow(CGraph* chart, SRow& row, const SRowLook& look, long x0, long x1, long textLeft,
                       const std::string& title, long titleLimit)
{
    CTCanvas canvas = chart->GetCanvas();
    CTPen pen = canvas.GetPen();
    if (look.hasOutline) {
        // Half the bar's height: a line of width 2 gives j = 3, so the bar goes from lineY - 3 to
        // lineY + 4 and shows as a rim around the sample.
        const long j = static_cast<long>((look.width + 4) * 0.5);
        CTBrush brush = canvas.GetBrush();
        const ChartBrushState savedBrush = *brush.GetState();
        brush.SetColor(look.outline);
        brush.SetStyle(bsSolid);
        canvas.FillRect(x0 - 1, row.lineY - j, x1 + 2, row.lineY + j + 1);
        *brush.GetState() = savedBrush;
    }
    // The key's sample in the trace's colour, shaded where it is too pale
    // to see on the legend's white (the trace itself keeps its colour).
    const COLORREF key = ReadableColourOn(look.colour, look.hasOutline ? look.outline : RGB(255, 255, 255));
    pen.SetColor(key);
    pen.SetWidth(look.width);
    pen.SetStyle(psSolid);
    DrawLineSample(chart, look.style, x0, x1, row.lineY);
    if (look.pointStyle >= 0)
        DrawPointerSymbol(chart, look.pointStyle, key, x0, x1, row.lineY);
    const std::string fitted = FitText(chart, title, titleLimit);
    m_shownTitles.push_back({title, fitted});
    const COLORREF oldBack = canvas.GetBackColor();
    canvas.SetBackColor(RGB(255, 255, 255));
    canvas.TextOut(textLeft, row.textTop, fitted);
    canvas.SetBackColor(oldBack);
    row.lineY += m_rowHeight;
    row.textTop += m_rowHeight;
    row.bottom += m_rowHeight;
}

CGLegend::SRow CGLegend::FirstRow() const
{
    // With m_rect.top = 10 and a row height of 15 the sample lies at 18, the text at 11 and the
    // row's bottom at 25.
    return SRow{m_rect.top + m_rowHeight / 2 + 1, m_rect.top + 1, m_rect.top + m_rowHeight};
}

// Splits m_rect into columns for the rows in m_order. It needs the row height that BeginFrame has
// measured, and its count has to agree with the test in PlaceRow and with WidenForColumns.
// m_columns is at least 1, so the column width can be divided by it; when not even one row fits,
// m_rowsPerColumn is 0 and PlaceRow refuses the first row.
CGLegend::SCursor CGLegend::BeginColumns()
{
    const long height = m_rect.bottom - 2 - m_rect.top - m_rowHeight;
    m_rowsPerColumn = m_rowHeight > 0 && height >= 0 ? static_cast<int>(height / m_rowHeight) + 1 : 0;
    const auto rows = static_cast<long>(m_order.size());
    m_columns = m_rowsPerColumn > 0 && rows > m_rowsPerColumn
                    ? static_cast<int>((rows + m_rowsPerColumn - 1) / m_rowsPerColumn)
                    : 1;
    m_columnWidth = (m_rect.right - m_rect.left) / m_columns;
    return SCursor{FirstRow(), 0, m_rect.left};
}

// Puts the cursor on a free row, going to the top of the next column when the current one is full,
// and returns false when no room is left. It does not use the row up, so it may be called again
// before anything is drawn.
bool CGLegend::PlaceRow(SCursor& cursor) const
{
    if (cursor.row.bottom + 2 <= m_rect.bottom)
        return true;
    if (cursor.column + 1 >= m_columns)
        return false;
    ++cursor.column;
    cursor.left += m_columnWidth;
    cursor.row = FirstRow();
    return cursor.row.bottom + 2 <= m_rect.bottom;
}

void CGLegend::DrawSeriesLegend(CGraph* chart)
{
    if (!BeginFrame(chart))
        return;
    const double share = m_symbolWidth >= 0 ? m_symbolWidth / 100.0 : 0.22;
    SCursor cursor = BeginColumns();
    COLORREF colour = RGB(0, 0, 0);
    for (size_t entry = 0; entry < m_order.size() && PlaceRow(cursor); ++entry) {
        if (chart->GetSeries(m_order[entry]).IsEmpty())
            break;
        const long x0 = cursor.left + 5;
        const long x1 = cursor.left + static_cast<long>(m_columnWidth * share) + 5;
        SRowLook look = RowLook(chart, m_order[entry], colour);
        // This layout shows no outlines, so DrawRow also judges the sample's colour against white.
        look.hasOutline = false;
        // Carried to the next row; without series colours it stays black throughout.
        colour = look.colour;
        // The 6 pixels are the gap of 4 before the title and 2 after it: a column of 120 at left =
        // 0 with share 0.22 has x1 = 31 and leaves 83 for the title.
        DrawRow(chart, cursor.row, look, x0, x1, x1 + 4, look.title, cursor.left + m_columnWidth - x1 - 6);
    }
    EndFrame(chart);
}

// Removes the first bracketed part and the blanks at both ends: "Probe 3 [Logger 2]" becomes
// "Probe 3". Without a complete pair of brackets the title is returned unchanged, and a title that
// holds nothing else becomes empty.
std::string CGLegend::StripLoggerPart(const std::string& title)
{
    const size_t open = title.find('[');
    if (open == std::string::npos)
        return title;
    const size_t close = title.find(']', open);
    if (close == std::string::npos)
        return title;
    std::string stripped = title.substr(0, open) + title.substr(close + 1);
    const size_t first = stripped.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const size_t last = stripped.find_last_not_of(' ');
    return stripped.substr(first, last - first + 1);
}

void CGLegend::DrawRunLegend(CGraph* chart)
{
    if (!m_run || m_run->GetProbeCount(false, true) <= 0 || !m_probeColours)
        return;
    if (!BeginFrame(chart))
        return;
    CTCanvas canvas = chart->GetCanvas();
    CTPen pen = canvas.GetPen();
    const double share = m_symbolWidth >= 0 ? m_symbolWidth / 100.0 : 0.1;
    SCursor cursor = BeginColumns();
    // A reference is enough: PlaceRow assigns the new row in place when it changes column, so
    // drawRow sees it.
    SRow& row = cursor.row;
    size_t next = 0;
    const bool overlays = m_run->GetOverlayCount() > 0;
    auto drawRow = [&](long seriesIndex, bool multiLogger, int runIndex) {
        const long x0 = cursor.left + 5;
        const long x1 = cursor.left + static_cast<long>(m_columnWidth * share) + 5;
        const long boxLeft = x1 + 5, boxRight = x1 + 17;
        const long right = cursor.left + m_columnWidth;
        const SRowLook look = RowLook(chart, seriesIndex, RGB(0, 0, 0));
        long textLeft = x1 + 4;
        std::string title = look.title;
        if (multiLogger) {
            CTBrush brush = canvas.GetBrush();
            const ChartBrushState savedBrush = *brush.GetState();
            const ChartPenState savedPen = *pen.GetState();
            *pen.GetState() = ChartPenState();
            brush.SetStyle(bsSolid);
            brush.SetColor(m_seriesColours && m_loggerColours ? m_loggerColours->GetLoggerColour(runIndex + 1)
                                                              : RGB(255, 255, 255));
            canvas.Rectangle(boxLeft, row.textTop + 1, boxRight, row.bottom);
            *brush.GetState() = savedBrush;
            *pen.GetState() = savedPen;
            const long mode = canvas.GetBackMode();
            canvas.SetBackMode(TRANSPARENT);
            // runIndex is -1 for the base run and counts overlays from 0, so the boxes read 1, 2,
            // 3 and so on, while the colour index above starts at 0.
            canvas.TextOut(boxLeft + 3, row.textTop, std::to_string(runIndex + 2));
            canvas.SetBackMode(mode);
            textLeft = boxRight + 2;
            title = StripLoggerPart(title);
        }
        DrawRow(chart, row, look, x0, x1, textLeft, title, right - textLeft - 2);
    };
    // The rows follow the chart's series, which the view adds run by run
    // (the base run's probes, then each overlay's): the probes are walked
    // in the same order, so that each row's box names its own logger also
    // where the loggers' probe numbers repeat.
    const int probes = m_run->GetProbeCount(false, true);
    bool fits = true;
    // fits keeps the last answer of PlaceRow, so the loop over the remaining series is skipped
    // once the key is full.
    for (int g = 0; g < probes && next < m_order.size() && (fits = PlaceRow(cursor)); ++g) {
        const CProbeResult* probe = m_run->GetProbeResultGlobal(g, true);
        // A skipped probe does not advance next, so m_order must hold no series for it; otherwise
        // the rows after it would be paired with the wrong probes.
        if (!probe || !probe->IsEnabled() ||
            (probe->GetMeasurementType() != 0 && probe->GetMeasurementType() != m_secondMeasurementType))
            continue;
        int probeIndex = 0, runIndex = -1;
        if (overlays)
            m_run->LocateProbe(probeIndex, runIndex, g, true);
        const CVekfile* owner = runIndex >= 0 ? m_run->GetOverlay(runIndex) : m_run;
        drawRow(m_order[next++], owner != nullptr && owner->IsLoggerOfSet(), runIndex);
    }
    // Series left over after the probes get plain rows without a logger box.
    while (fits && next < m_order.size() && PlaceRow(cursor))
        drawRow(m_order[next++], false, -1);
    EndFrame(chart);
}

// Highlights the line whose row is under the pointer by doubling its width and exchanging it with
// the topmost line series. Moving off the rows undoes this.
int CGLegend::DoOnMouseMove(CGraph* chart, long, long x, long y)
{
    if (!chart)
        return 0;
    if (m_topLine == -1)
        m_topLine = FindTopLineSeries(chart);
    if (m_hoverHighlight && IsAttached() && x > m_rect.left && x < m_rect.right - 1 && y > m_rect.top &&
        y < m_rect.bottom - 1 && m_rowHeight > 0) {
        // With m_rect.top = 10 and rows of 15, y = 45 gives 33 / 15 = 2, the third row.
        long row = (y - m_rect.top - 2) / m_rowHeight;
        // In columns: the row of the column under the pointer.
        if (m_columns > 1 && m_columnWidth > 0) {
            // Limited to the last column, because the integer column width can leave a few pixels
            // over at the right. Row 2 of column 1 with 5 rows per column is entry 7; a position
            // below the last full row gives -1, which hits nothing.
            const long column = std::min<long>((x - m_rect.left) / m_columnWidth, m_columns - 1);
            row = row < m_rowsPerColumn ? column * m_rowsPerColumn + row : -1;
        }
        if (m_order.empty() || row >= static_cast<long>(m_order.size()))
            BuildSeriesOrder(chart);
        if (row >= 0 && row < static_cast<long>(m_order.size())) {
            const long index = m_order[row];
            // Already highlighted, so moving within the row causes no repaint.
            if (index == m_highlighted)
                return 0;
            // The previous exchange is undone first, because index refers to the series order
            // without a highlight.
            ClearHighlight();
            CTSeries s = chart->GetSeries(index);
            if (!s.IsEmpty() && (s.GetSeriesClass() == scLine || s.GetSeriesClass() == scFastLine) && m_topLine >= 0) {
                m_savedWidth = s.GetLinePen().GetWidth();
                s.GetLinePen().SetWidth(m_savedWidth * 2);
                CTPen outline = s.GetOutlinePen();
                if (!outline.IsEmpty() && outline.GetVisible()) {
                    m_savedOutlineWidth = outline.GetWidth();
                    outline.SetWidth(m_savedOutlineWidth * 2);
                }
                // Drawn last; each series keeps its title, and the legend rows
                // follow the exchange.
                chart->ExchangeSeries(index, m_topLine);
                m_highlighted = index;
                chart->Repaint();
            }
            return 0;
        }
    }
    ClearHighlight();
    return 0;
}

// Restores the widths and then the drawing order. The highlighted series stands at m_topLine until
// the exchange is undone, so its widths are set through that index beforehand. For the same reason
// m_topLine must not change while a highlight is on.
void CGLegend::ClearHighlight()
{
    CGraph* chart = GetAttachedGraph();
    if (m_highlighted < 0 || !chart)
        return;
    CTSeries s = chart->GetSeries(m_topLine);
    if (!s.IsEmpty()) {
        s.GetLinePen().SetWidth(m_savedWidth);
        CTPen outline = s.GetOutlinePen();
        if (!outline.IsEmpty() && outline.GetVisible())
            outline.SetWidth(m_savedOutlineWidth);
    }
    chart->ExchangeSeries(m_highlighted, m_topLine);
    m_highlighted = -1;
    m_savedWidth = 1;
    m_savedOutlineWidth = 1;
    chart->Repaint();
}
