// The legend plug-in: draws the chart's legend itself inside the rectangle
// the chart reserves, one row per series with a line sample in the series'
// pen style and colour and the title shortened to fit. Moving the mouse over
// a row highlights that series (twice as wide, drawn on top). Rows that do
// not fit under one another go on in further columns side by side, which
// share the legend's width.
#pragma once

#include "kalvix/foundation/member_ptr.h"
#include "platform/afx/geometry.h"
#include "platform/chart/graph_plugin.h"

#include <functional>
#include <string>
#include <vector>

class CGraph;

// The chart asks where its legend goes: the handler may change the
// rectangle (pixels) it is given.
struct SLegendRectRequest {
    CGraph* chart = nullptr;
    long* left = nullptr;
    long* top = nullptr;
    long* right = nullptr;
    long* bottom = nullptr;
};
using LegendRectHandler = std::function<int(const SLegendRectRequest&)>;

class CLoggerColors;
class CProbeColors;
class CVekfile;

// What the creator notes of one tolerance curve of the recipe: three flag
// bits (1, 2, 4) and three colours. The legend keeps them for its creator
// and does not draw them.
struct EToleranceInfo
{
    int flags = 0;
    COLORREF colours[3] = {0, 0, 0};
};

class CGLegend : public CGraphPlugin
{
public:
    CGLegend();
    ~CGLegend() override;

    void SetLegendRectCallback(LegendRectHandler handler) { m_rectCallback = std::move(handler); }
    void SetLegendVisible(BOOL visible);
    BOOL IsLegendVisible() const { return m_shown; }
    ELegendDrawn DrawsLegend() const override { return m_shown && !m_rect.IsRectEmpty() ? kLegendWhole : kLegendByChart; }
    void ClearHighlight();
    long GetHighlightedSeries() const { return m_highlighted; }
    const CRect& GetLegendRect() const { return m_rect; }
    int GetRowHeight() const { return m_rowHeight; }
    // The columns of the last drawing: how many, the rows each holds and
    // their width (the legend's whole width for one).
    int GetColumnCount() const { return m_columns; }
    int GetRowsPerColumn() const { return m_rowsPerColumn; }
    long GetColumnWidth() const { return m_columnWidth; }

    BOOL OnAttach(CGraph* graph) override;
    int DoOnAfterDraw(CGraph* chart) override;
    int DoOnBeforeDrawAxes(CGraph* chart) override;
    int DoOnBeforeDrawSeries(CGraph* chart) override;
    int DoOnGetLegendRect(CGraph* chart, long* left, long* top, long* right, long* bottom) override;
    int DoOnGetLegendText(CGraph* chart, long legendStyle, long index, std::string* text) override;
    int DoOnMouseMove(CGraph* chart, long shift, long x, long y) override;
    virtual int DrawLegend(CGraph* chart);
    // Where the rows do not fit under one another in the height the key was
    // given (a result picture over the key takes some of it), the key grows
    // to the left for its further columns, each as wide as the longest
    // title needs, rather than cutting every title; up to two thirds of the
    // chart, so that a small window keeps some plot. Where that is not
    // enough, the key's font gets smaller (not below 8 pixels) until the
    // titles fit.
    void WidenForColumns(CGraph* chart, long& left, long top, long right, long bottom);
    // The key's font height chosen by WidenForColumns; 0: the chart's own.
    int GetFittedFontHeight() const { return m_fittedFontHeight; }

    // A line sample from x0 to x1 at height y in the pen style (0 solid,
    // 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot), every piece cut at x1.
    static void DrawLineSample(CGraph* chart, int style, long x0, long x1, long y);
    // The series' point symbol in colour c centred between x0 and x1 at y
    // (0 square, 1 circle, 2 and 3 triangles, 4 plus, 5 cross, 6 both,
    // 7 diamond; other styles nothing); pen and brush are put back.
    static void DrawPointerSymbol(CGraph* chart, int style, COLORREF colour, long x0, long x1, long y);
    // The rows of the last drawing: each title and the text shown for it
    // (shortened where the row is too narrow).
    struct SShownTitle
    {
        std::string title;
        std::string shown;
    };
    const std::vector<SShownTitle>& GetShownTitles() const { return m_shownTitles; }
    // The title shortened, with the ellipsis text, to fit the width.
    static std::string FitText(CGraph* chart, const std::string& text, long limit);

    // Tolerance information, one record per tolerance curve: the count
    // empties and resizes the list; an index beyond it is ignored.
    // The line samples' width in percent of the legend's width; -1: the
    // legend's own (a tenth for a run, 22 % for series).
    void SetSymbolWidth(int percent) { m_symbolWidth = percent; }
    int GetSymbolWidth() const { return m_symbolWidth; }
    void SetToleranceCount(int count) { m_tolerance.assign(count > 0 ? static_cast<size_t>(count) : 0, EToleranceInfo()); }
    int GetToleranceCount() const { return static_cast<int>(m_tolerance.size()); }
    void SetToleranceFlag(int index, int bit, BOOL on);
    BOOL GetToleranceFlag(int index, int bit) const;
    // which: 1, 2 or 3.
    void SetToleranceColour(int index, int which, COLORREF colour);
    COLORREF GetToleranceColour(int index, int which) const;
    void SetToleranceTexts(const std::string& first, const std::string& second, const std::string& third)
    {
        m_toleranceTexts[0] = first;
        m_toleranceTexts[1] = second;
        m_toleranceTexts[2] = third;
    }
    const std::string& GetToleranceText(int which) const { return m_toleranceTexts[which >= 1 && which <= 3 ? which - 1 : 0]; }

    // Set by the creator.
    CVekfile* m_run = nullptr;
    BOOL m_hoverHighlight = FALSE;
    // The key may grow towards the plot for its further columns (see
    // WidenForColumns); otherwise it keeps the rectangle it is given.
    BOOL m_widenForColumns = FALSE;
    BOOL m_pointSymbols = FALSE;
    int m_symbolWidth = -1;
    BOOL m_roundedFrame = FALSE;
    BOOL m_seriesColours = TRUE;
    const CProbeColors* m_probeColours = nullptr;
    const CLoggerColors* m_loggerColours = nullptr;
    // Probes of measurement type 0 and of this type are listed.
    int m_secondMeasurementType = 8;

    // A multi-logger probe's title without the part from "[" to the next
    // "]", trimmed; a title without a closing bracket stays whole.
    static std::string StripLoggerPart(const std::string& title);

protected:
    void SetRowHeight(int height) { m_rowHeight = height; }

private:
    struct SRowLook
    {
        COLORREF colour;
        int style;
        long width;
        COLORREF outline;
        bool hasOutline;
        std::string title;
        int pointStyle = -1;   // the point symbol drawn on the sample, -1: none
    };
    SRowLook RowLook(CGraph* chart, long index, COLORREF colour) const;
    struct SRow
    {
        long lineY;
        long textTop;
        long bottom;
    };
    SRow FirstRow() const;
    // Where the next row goes: its place and the left edge of its column.
    struct SCursor
    {
        SRow row;
        int column = 0;
        long left = 0;
    };
    // Lays the order's rows out in as many columns as they need at the
    // legend's height and gives the cursor of the first row.
    SCursor BeginColumns();
    // True when a row fits at the cursor, moving it to the top of the next
    // column first when its column is full.
    bool PlaceRow(SCursor& cursor) const;
    // One row: the outline band when the look has one, the line sample, the
    // fitted title; then the row positions move down by the row height.
    void DrawRow(CGraph* chart, SRow& row, const SRowLook& look, long x0, long x1, long textLeft,
                 const std::string& title, long titleLimit);
    // Frame and font common to both legends; false without a DC.
    bool BeginFrame(CGraph* chart);
    void DrawRunLegend(CGraph* chart);
    struct SSaved
    {
        int rop = 0;
        ChartPenState pen;
        ChartBrushState brush;
        ChartFontState font;
        long backMode = 0;
    } m_saved;
    void EndFrame(CGraph* chart);
    long FindTopLineSeries(CGraph* chart) const;
    void BuildSeriesOrder(CGraph* chart);
    void DrawSeriesLegend(CGraph* chart);

    LegendRectHandler m_rectCallback;
    CRect m_rect;
    BOOL m_shown = TRUE;
    int m_rowHeight = 0;
    int m_fittedFontHeight = 0;
    int m_columns = 1;
    int m_rowsPerColumn = 0;
    long m_columnWidth = 0;
    long m_highlighted = -1;
    long m_savedWidth = 1;
    long m_savedOutlineWidth = 1;
    long m_topLine = -1;
    std::vector<long> m_order;
    std::vector<EToleranceInfo> m_tolerance;
    std::string m_toleranceTexts[3];
    std::vector<SShownTitle> m_shownTitles;
};
