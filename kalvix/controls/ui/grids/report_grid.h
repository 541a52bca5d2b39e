// The table of printed reports: a rectangle of cells laid out and drawn on a
// device context (printer, preview or screen) page by page. It is no window:
// its callers set a page area and a first row and column, let it fit the page
// (or set the last row and column themselves), draw, and continue after the
// last row or column.
//
// Sizes are device units of the grid's device context; every proportion is
// taken from the average character width of the cell's font, so a table
// keeps its look at any resolution. Indexes outside the table, negative ones
// included, are ignored by setters and give 0 or null from getters.
#pragma once

#include "kalvix/foundation/c2d_array.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/object.h"

#include <memory>
#include <vector>

class CBrush;
class CDC;
class CFont;
class CBitmap;

// Cell kinds.
enum EReportCellKind {
    REPORT_CELL_TEXT = 0,
    REPORT_CELL_TICK = 1,
    REPORT_CELL_NUMBER_BOX = 2,
    REPORT_CELL_BITMAP = 3,
    REPORT_CELL_TWO_LIGHTS = 4,
    REPORT_CELL_THREE_LIGHTS = 5,
    REPORT_CELL_TEXT_DOT = 6,
};

// Span flags: the cell is joined to its neighbour in that direction.
inline constexpr int REPORT_SPAN_UP = 1;
inline constexpr int REPORT_SPAN_DOWN = 2;
inline constexpr int REPORT_SPAN_RIGHT = 4;
inline constexpr int REPORT_SPAN_LEFT = 8;

// Style flags.
inline constexpr int REPORT_STYLE_BOLD = 1;
inline constexpr int REPORT_STYLE_HIGHLIGHT_A = 2;
inline constexpr int REPORT_STYLE_ALTERNATE_FONT = 4;
inline constexpr int REPORT_STYLE_HIGHLIGHT_B = 8;
inline constexpr int REPORT_STYLE_MERGE_MARK = 0x10;

// Border flags.
inline constexpr int REPORT_BORDER_TOP = 1;
inline constexpr int REPORT_BORDER_BOTTOM = 2;
inline constexpr int REPORT_BORDER_RIGHT = 4;
inline constexpr int REPORT_BORDER_LEFT = 8;

// One cell. A fresh cell differs from what SetSize gives every cell
// (background white, all four borders).
struct SCellInfo
{
    int kind = REPORT_CELL_TEXT;
    int tick = 0;
    CString text;
    COLORREF backColour = 0;
    int spanFlags = 0;
    int textFormat = 0;
    int styleFlags = 0;
    int borders = 0;
    COLORREF textColour = 0;
    int maxChars = 0;
    int number = 0;
    COLORREF numberBoxColour = 0xFFFFFF;
    int bitmapIndex = 0;
    int indicatorState = 2;
    int hidden = 0;
    int charByChar = 0;
    // How the text was fitted (SetCellText's fitColumns and measureInSpan),
    // kept so a change of the cell's font fits it again.
    int fitColumns = 0;
    int measureInSpan = 0;

    void CopyFrom(const SCellInfo* other) { *this = *other; }
};

class CReportGrid : public CObject
{
public:
    explicit CReportGrid(CDC* dc);
    ~CReportGrid() override;
    CReportGrid(const CReportGrid&) = delete;
    CReportGrid& operator=(const CReportGrid&) = delete;

    CDC* GetDC() const { return m_dc; }
    // The device the grid draws on from now (each printed or previewed page
    // may come with a device of its own).
    void SetDC(CDC* dc) { m_dc = dc; }

    // --- table and settings ----------------------------------------------
    void SetSize(int rows, int columns);
    virtual void ResetSizes();
    void SetPageArea(int left, int top, int right, int bottom) { m_pageArea.SetRect(left, top, right, bottom); }
    void SetTableRect(int left, int top, int right, int bottom) { m_tableRect.SetRect(left, top, right, bottom); }
    void GetTableRect(RECT* rect) const;
    const CRect& GetPageArea() const { return m_pageArea; }
    void SetFirstRow(int row) { m_firstRow = row; }
    void SetLastRow(int row) { m_lastRow = row; }
    void SetFirstColumn(int column) { m_firstColumn = column; }
    void SetLastColumn(int column) { m_lastColumn = column; }
    int GetFirstRow() const { return m_firstRow; }
    int GetFirstColumn() const { return m_firstColumn; }
    int GetLastRow() const { return m_lastRow; }
    int GetLastColumn() const { return m_lastColumn; }
    void SetHeaderRowCount(int count) { m_headerRowCount = count; }
    int GetHeaderRowCount() const { return m_headerRowCount; }
    void SetRepeatHeaders(int repeatFirstColumn, int repeatHeaderRows);
    void SetNormalFont(CFont* font) { m_normalFont = font; }
    void SetBoldFont(CFont* font) { m_boldFont = font; }
    void SetAlternateFont(CFont* font) { m_alternateFont = font; }
    CFont* GetNormalFont() const { return m_normalFont; }
    void SetHighlightColour(COLORREF colour) { m_highlightA = colour; }
    COLORREF GetHighlightColour() const { return m_highlightA; }
    // The fill of warning-marked cells (the alarm mark takes the highlight
    // colour).
    void SetWarningColour(COLORREF colour) { m_highlightB = colour; }
    void SetSpareColour(COLORREF colour) { m_spareColour = colour; }
    void SetMonochrome(int monochrome) { m_monochrome = monochrome; }
    void SetDrawFrame(int drawFrame) { m_drawFrameAfterCells = drawFrame; }
    virtual void SetDrawClosingEdges(int draw) { m_drawClosingEdges = draw; }
    void SetDrawUnfittingText(int draw) { m_drawUnfittingText = draw; }
    void SetDrawCharByChar(int on) { m_drawCharByChar = on; }
    void SetSpansDrawnWhole(int whole) { m_spansDrawnWhole = whole; }
    void SetAddVerticalMargin(int add) { m_addVerticalMargin = add; }
    // Rows fitted to their text are this many times the text's height (before
    // the vertical margin); 1 by default.
    void SetRowHeightFactor(double factor) { m_rowHeightFactor = factor > 0.0 ? factor : 1.0; }
    double GetRowHeightFactor() const { return m_rowHeightFactor; }
    void SetNumberBoxAboveText(int above) { m_numberBoxAboveText = above; }
    void SetFramePenWidth(int width) { m_framePenWidth = width; }
    int GetFramePenWidth() const { return m_framePenWidth; }
    // Ownership passes to the grid.
    void AddBitmap(CBitmap* bitmap);
    int GetBitmapCount() const { return static_cast<int>(m_bitmaps.size()); }

    // --- cells -------------------------------------------------------------
    virtual SCellInfo* GetCell(int row, int column);
    SCellInfo* SetCellText(int row, int column, const CString& text, int fitColumns = 1, int format = 0,
                           int maxChars = 0, int measureInSpan = 0);
    SCellInfo* SetCellKind(int row, int column, int kind);
    SCellInfo* SetCellTick(int row, int column, int ticked);
    SCellInfo* SetCellBitmap(int row, int column, int index);
    SCellInfo* SetCellIndicator(int row, int column, int lights, int state);
    SCellInfo* SetCellNumber(int row, int column, int number);
    SCellInfo* SetCellNumberBoxColour(int row, int column, COLORREF colour);
    SCellInfo* SetCellBackColour(int row, int column, COLORREF colour);
    SCellInfo* SetCellTextColour(int row, int column, COLORREF colour);
    SCellInfo* SetCellBorders(int row, int column, int borders);
    SCellInfo* SetCellSpanFlags(int row, int column, int flags);
    SCellInfo* SetCellHidden(int row, int column, int hidden);
    // A cell that changes font is fitted again as its text was: its row (and
    // with fitColumns its column) grows to what the text needs in that font.
    SCellInfo* SetCellBold(int row, int column, int on);
    SCellInfo* SetCellAlternateFont(int row, int column, int on);
    SCellInfo* SetCellHighlight(int row, int column, int on);
    SCellInfo* SetCellHighlightKind(int row, int column, int kind);
    SCellInfo* SetCellMergeMark(int row, int column, int on);
    // Limit marks: the alarm mark alone (a warning mark stays), or a limit
    // check's result (0 alarm, 1 warning, anything else neither).
    SCellInfo* SetAlarmMark(int row, int column, int on) { return SetCellHighlight(row, column, on); }
    SCellInfo* SetResultMark(int row, int column, int check)
    {
        return SetCellHighlightKind(row, column,
                                    check == 0 ? REPORT_STYLE_HIGHLIGHT_A : check == 1 ? REPORT_STYLE_HIGHLIGHT_B : 0);
    }

    // --- sizes and visibility -------------------------------------------------
    virtual int GetRowCount() const;
    int GetColumnCount() const;
    int GetVisibleRowCount() const;
    int GetVisibleColumnCount() const;
    int GetLastVisibleRow() const;
    int GetLastVisibleColumn() const;
    virtual int GetColumnWidth(int column) const;
    virtual int GetRowHeight(int row) const;
    void SetColumnWidth(int column, int width, int refitRows);
    virtual void SetRowHeight(int row, int height);
    virtual int GetColumnsWidth(int first, int last) const;
    virtual int GetRowsHeight(int first, int last);
    void HideColumns(int first, int last, int hide);
    virtual void HideRows(int first, int last, int hide);
    int IsColumnVisible(int column) const;
    virtual int IsRowVisible(int row) const;
    void SetColumnGap(int column, int on);
    void SetRowGap(int row, int on);
    int HasColumnGap(int column) const;
    int HasRowGap(int row) const;
    int GetGapWidth();
    int GetColumnGapsWidth();

    // --- spans ------------------------------------------------------------------
    void MergeCells(int firstRow, int firstColumn, int lastRow, int lastColumn);
    void MergeMarkedRunsInRow(int row, int firstColumn, int lastColumn);
    void MergeMarkedRunsInColumn(int column, int firstRow, int lastRow);
    void GetSpan(int row, int column, int& firstRow, int& lastRow, int& firstColumn, int& lastColumn);
    void GetSpanOnPage(int row, int column, int& firstRow, int& lastRow, int& firstColumn, int& lastColumn);
    void GetSpanOrigin(int& row, int& column);

    // --- layout and pages ----------------------------------------------------
    virtual void GetCellRect(RECT* out, int row, int column, int wholeSpan);
    void UpdateTableRect();
    void FitPage(int breakAtGroups);
    virtual void ScaleColumnsToWidth(int width);

    // --- measuring and drawing -----------------------------------------------
    // The size the cell's text needs in its font, with the margins; in a
    // rectangle of no width and with heightOnly the width of the text is
    // not measured (only its lines count), which is quicker.
    CSize MeasureCell(const CRect& rect, SCellInfo* cell, bool heightOnly = false);
    // Grows the row (and with the cell's fitColumns the columns) to what the
    // cell's text needs in its font.
    void FitCellToText(int row, int column);
    // Grows every row to the lines its word-wrapped cells take in the width
    // their columns have now (a heading whose column was widened or left
    // narrower than its longest line after its text was set).
    void FitRowsToWrappedText();
    virtual void Draw();
    virtual void DrawCells();
    virtual void DrawCell(int row, int column);
    virtual void DrawFrame(int firstColumnBox);
    void DrawNumberBox(const CRect& box, const SCellInfo* cell);
    // A tick or a cross filled into the rectangle with the brush (black
    // without one).
    static void DrawTick(CDC* dc, const CRect& rect, CBrush* brush = nullptr);
    static void DrawCross(CDC* dc, const CRect& rect, CBrush* brush = nullptr);

private:
    // The steps of DrawCell: the background (or the highlight) and borders;
    // the rectangle the text goes in (margins and vertical placement); the
    // two- and three-light indicators; the text with its number box and dot.
    void DrawCellBackground(const SCellInfo* cell, const CRect& R);
    CRect PlaceCellText(int row, int column, const SCellInfo* cell, const CRect& R, const CRect& T, int a);
    void DrawCellLights(const SCellInfo* cell, const CRect& R, int inset);
    void DrawCellText(const SCellInfo* cell, CRect D, const CRect& T, int a, bool charByChar);
    // Grows the row, or the rows a downward span covers, to the height.
    void GrowRowsToHeight(int row, const SCellInfo* cell, int firstRow, int lastRow, int height);

protected:
    // The cell's font: bold, alternate or normal by its style, or null when
    // that font is not set.
    CFont* CellFont(const SCellInfo* cell) const;
    int AverageCharWidth(CFont* font) const;
    // A preview that draws on one device and measures on another (the
    // printer) overrides this: bold cells then take the preview bold font.
    virtual bool DrawsApartFromMeasuring() const { return false; }
    bool IsRowIndex(int row) const { return row >= 0 && row < GetRowCount(); }
    bool IsColumnIndex(int column) const { return column >= 0 && column < GetColumnCount(); }

    CDC* m_dc;
    CRect m_pageArea;
    CRect m_tableRect;
    std::unique_ptr<C2DArray<SCellInfo>> m_cells;
    std::vector<int> m_columnWidths;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnVisible;
    std::vector<int> m_rowVisible;
    std::vector<int> m_columnGap;
    std::vector<int> m_rowGap;
    int m_firstRow = 0;
    int m_firstColumn = 0;
    int m_lastRow = 0;
    int m_lastColumn = 0;
    int m_repeatFirstColumn = 0;
    int m_repeatHeaderRows = 0;
    int m_headerRowCount = 1;
    int m_drawFrameAfterCells = 0;
    int m_framePenWidth = 6;
    int m_drawClosingEdges = 1;
    CFont* m_alternateFont = nullptr;
    CFont* m_normalFont = nullptr;
    CFont* m_boldFont = nullptr;
    std::unique_ptr<CFont> m_previewBoldFont;
    COLORREF m_highlightA = 0x0000FF;
    COLORREF m_highlightB = 0x1DD7FF;
    COLORREF m_spareColour = 0xFFFFFF;
    int m_monochrome = 1;
    int m_drawUnfittingText = 0;
    int m_addVerticalMargin = 1;
    double m_verticalMarginFactor = 1.5;
    double m_rowHeightFactor = 1.0;
    int m_numberBoxColumnWidth = 0;
    int m_numberBoxSize = 0;
    double m_numberBoxGapFactor = 0.7;
    int m_numberBoxAboveText = 0;
    std::vector<std::unique_ptr<CBitmap>> m_bitmaps;
    double m_horizontalMarginFactor = 1.6;
    int m_spansDrawnWhole = 1;
    int m_gapWidth = 0;
    int m_previewBoldEnabled = 1;
    int m_wordWrapOnAttributeHandle = 1;
    int m_drawCharByChar = 0;
};

// Lays the text out one character at a time inside the rectangle, wrapping
// at its right edge; draws it when asked. Returns the height used.
int DrawTextCharByChar(CDC* dc, const CString& text, const CRect& rect, int draw);
