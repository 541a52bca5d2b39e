// The table of raw readings on the view-data tab: one row per sample time,
// one column per probe, a row-header column (time or sample number) and a
// position column, painted by the window itself (only the rows that fit).
// It marks the rows where the product enters an oven zone (or, on a furnace
// survey, the set points), keeps its top row in step with the graph's
// view-data cursor (it follows the cursor plug-in of the graph it is given
// and tells the graph with "Analysis View: Top Row Changed"), scrolls its
// probe columns sideways behind the frozen time and position columns, shows
// custom units, and switches probes on and off from their column headers.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/run/records/custom_units.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <QPointer>

class QColor;
class QPainter;
class QRect;
#include <QFont>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CAxisCustomUnits;
class CGraph;
class CGraphPlugin;
class CLoggerColors;
class CProbeColors;
class CProbeResult;
class CUnitsFormatter;
class CVekfile;
class QScrollBar;

// The layout of the grid.
inline constexpr int kViewDataHeaderHeight = 50;
inline constexpr int kViewDataRowHeight = 15;
inline constexpr int kViewDataDefaultColumnWidth = 90;
inline constexpr int kViewDataProbeColumnWidth = 50;
inline constexpr COLORREF kViewDataNoDataColour = 0xF0FBFF;   // RGB(255,251,240)
inline constexpr COLORREF kViewDataZoneRowColour = 0xD0D0D0;
inline constexpr COLORREF kViewDataLineColour = 0x808080;

// A probe column's header by style: 0 "#n", 1 the label, 2 label and
// number, 3 number and unit, 4 label and unit, 5 label, number and unit (a
// missing unit leaves its part out). The view-data grid and its printed
// table share it.
CString FormatProbeHeader(int style, const CString& label, int number, const std::string& unit);

// The custom units a run's axes use instead of the user's (its enabled ones,
// one per measurement type), the one of a measurement type (null: the user's
// unit), and the unit text a probe column's header names.
std::vector<CAxisCustomUnits> ViewDataCustomUnits(const CVekfile* base);
const CAxisCustomUnits* ViewDataCustomUnitsFor(const std::vector<CAxisCustomUnits>& units, int measurementType);
CString ViewDataUnitText(const CUnitsFormatter* formatter, const std::vector<CAxisCustomUnits>& units,
                         int measurementType);
// A reading of probe local of its run (sample index sample) as View Data
// shows it, on screen and in print: in its type's custom unit when the run
// has one, a humidity with the bulb and reference temperatures of its time,
// else in the user's unit; empty for a run without oven.
// A reading the logger marked as not taken (no reading, a broken
// connection) on a sample of the probe exactly at the time: the value
// lookups pass over them, View Data and its print show them by their marker.
bool FindMarkedViewDataReading(const CVekfile* owner, int local, const CMilliseconds& time, double& value,
                               int& sample);
CString FormatViewDataReading(const CUnitsFormatter* formatter, const std::vector<CAxisCustomUnits>& units,
                              const CVekfile* owner, const CProbeResult* probe, double value, int local, int sample);

// A probe's samples taken into the rows of a table of readings: the step
// becomes the greatest common divisor of it and each of the probe's
// intervals, so that every sample lands on a row, and last the latest
// sample time (offset: the probe's start in the table). A probe without
// samples changes nothing.
void AddViewDataRowSteps(const CProbeResult& probe, const CMilliseconds& offset, std::int64_t& step,
                         std::int64_t& last);

// The last plug-in, from the end of the graph's list, whose type is the
// name; null without graph or such a plug-in.
CGraphPlugin* FindGraphPlugin(const CGraph* graph, const char* typeName);

class CViewDataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit CViewDataGrid(QWidget* owner = nullptr);
    ~CViewDataGrid() override;

    // --- settings (the owner gives them before AttachRun)
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    void SetPalettes(const CProbeColors* probes, const CLoggerColors* loggers);
    void SetNotifyWindow(QObject* window) { m_notify = window; }
    void SetColours(COLORREF cell, COLORREF alarm);
    // The grid theme: alternate rows and line colour; off keeps the grid's own.
    void SetGridTheme(bool on, COLORREF shaded, COLORREF lines);
    COLORREF GetLineColour() const { return m_lineColour; }
    COLORREF GetAlarmColour() const { return m_alarmColour; }
    COLORREF GetAlternateRowColour() const { return m_alternateColour; }
    void SetHeaderStyle(int style) { m_nHeaderStyle = style; }
    void SetShowAlarms(bool on) { m_bShowAlarms = on; }
    void SetRowHeaderShowsTime(bool on) { m_bRowHeaderTime = on; }
    void SetPositionFeatures(bool allowed) { m_bPositionFeatures = allowed; }
    // A kiln's position column is headed by its pushes, else by its cars.
    void SetKilnPushes(bool on) { m_bKilnPushes = on; }
    // The position column; with inRowHeader the row headers show the
    // position instead of the time and the column stays hidden.
    void SetPositionColumn(bool show, bool inRowHeader = false);
    void UpdatePositionColumn();
    bool IsPositionColumnShown() const { return m_bPositionColumn; }
    bool IsPositionInRowHeader() const { return m_bPositionInRowHeader; }
    void SetShowZoneMarkers(bool on);
    bool IsShowingZoneMarkers() const { return m_bZoneMarkers; }
    void SetSingleRunMode(bool on) { m_bSingleRun = on; }
    void SetOnlyProbesWithData(bool on) { m_bOnlyWithData = on; }
    // The position column stays when the probe columns scroll sideways.
    void SetPositionColumnFrozen(bool on) { m_bPositionFrozen = on; }
    // The page's selected run (-1 the base run): its number is the badge of
    // a multi-logger display in single-run mode.
    void SetSelectedRunIndex(int index) { m_nSelectedRun = index; }

    // --- the run
    // Stores the run and takes its rows and columns; 0 without a run.
    int AttachRun(CVekfile* run, int overlaysShown, int rebuildColumns);
    CVekfile* GetRun() const { return m_run; }
    // The rows shown: from start to end in steps; false without run or step.
    virtual bool GetTimeRange(CMilliseconds& start, CMilliseconds& end, CMilliseconds& step) const;
    std::int64_t GetRowCount() const { return m_nRowCount; }
    // The row's time; false only when the step is 0 and the row is not 0.
    bool GetRowTime(std::int64_t row, CMilliseconds& time) const;

    // --- columns
    int GetColumnCount() const { return static_cast<int>(m_columnWidths.size()); }
    int GetColumnWidth(int column) const;
    bool IsColumnShown(int column) const;
    // Ordinal → column (0 past the end): 0, 1, then the shown probe columns.
    int GetVisibleColumn(int ordinal) const;
    int GetVisibleColumnCount() const { return static_cast<int>(m_visibleColumns.size()); }
    // The probe (global index, run order) of a column; -1 for columns 0, 1.
    int GetProbeForColumn(int column) const;
    CString GetProbeHeaderText(int column) const;
    // A label longer than 10 characters: its first 3, string 33760, its last 3.
    static CString AbbreviateLabel(const CString& label);
    // The cell's text and background; an empty text for no sample exactly at
    // the row's time (or a cell outside the grid).
    CString GetCellText(std::int64_t row, int column) const;
    COLORREF GetCellColour(std::int64_t row, int column) const;
    bool IsCellEmphasised(std::int64_t row, int column) const;
    // The zone (1 on) that starts exactly at the row's time, -99 for the
    // end of the last zone; 0 for none.
    int GetZoneMarker(std::int64_t row) const;
    // Furnace surveys mark their set points instead of zones: the 1-based
    // number of the last set-point window holding the row's time, 0 none.
    bool IsSetPointMode() const { return m_bSetPointMode; }
    int GetSetPointNumber(std::int64_t row) const;
    // The unit text of a measurement type: a custom unit's name (8
    // characters at most), else the formatter's.
    CString GetUnitText(int measurementType) const;
    // The number drawn in the probe headers of an overlay or multi-logger
    // display (run index + 2), -1 for none.
    int GetBadgeNumber(int column) const;
    // The colour of a probe column's header: grey for a switched-off probe,
    // else the probe's colour shaded by its run (0 without palette).
    COLORREF GetProbeHeaderColour(int column) const;
    // The header texts of the time and the position column.
    CString GetTimeHeaderText() const;
    CString GetPositionHeaderText() const;

    // --- scrolling and the cursor
    int GetTopRow() const { return m_nTopRow; }
    // A live run whose view follows the newest samples shows its last page
    // without a vertical bar, the newest row highlighted.
    bool IsCompactMode() const { return m_bCompact; }
    virtual void UpdateCompactMode();
    // Whether the rows follow the newest samples of a live run.
    virtual bool FollowsLiveData() const;
    // The rows a page shows: the first row, the highlighted row's place on
    // the page (-1 none) and the last row. Outside compact mode the page
    // starts at the top row and nothing is highlighted.
    void GetPageRows(std::int64_t& first, int& highlighted, std::int64_t& last) const;
    // The same in compact mode: the page of the newest rows.
    virtual void GetCompactRange(std::int64_t& first, int& highlighted, std::int64_t& last) const;
    int SetTopRow(int row, bool notify);
    void ScrollToTime(const CMilliseconds& time, bool notify);
    // The graph's view-data cursor moved: follow it once, and tell the graphs.
    virtual int OnCursorMoved(const CMilliseconds& time);
    // The scroll bar's codes: 0 line up, 1 line down, 2 page up, 3 page down,
    // 5 thumb, 6 top, 7 bottom. A user's scroll tells the graphs (wParam 1).
    virtual void OnVScroll(int code, int position);
    int GetRowsOnPage() const;
    int GetFirstScrolledColumn() const { return m_nFirstScrolledColumn; }
    // Sideways, in whole probe columns: 0 line left, 1 line right, 2 page
    // left, 3 page right, 4 thumb released, 5 thumb tracked, 6 left end,
    // 7 right end, 8 end of scrolling.
    void OnHScroll(int code, int position);
    // The columns that fit, and whether the probe columns scroll sideways.
    int GetColumnsOnPage() const;
    bool NeedsHorizontalBar() const;
    // The shown columns in the order they are painted (column 0, the frozen
    // position column, then from the first scrolled column).
    std::vector<int> GetPaintedColumns() const;
    // Carries the sideways position over to a rebuilt grid: the column moves
    // by one when the position column's state differs, then is kept within
    // the scroll range.
    void GetHorizontalScrollState(int& firstScrolledColumn, int& frozenPositionColumn) const;
    void SetHorizontalScrollState(int firstScrolledColumn, int frozenPositionColumn);

    // --- the graph's view-data cursor. The owner gives the main graph's
    // chart; the grid follows the plug-in of type "CGViewDataCursor" there
    // (its third move observer) while it is shown.
    void SetGraph(CGraph* graph);
    CGraph* GetGraph() const;
    bool HookCursor();
    void UnhookCursor();
    bool IsCursorHooked() const { return m_bCursorHooked; }
    // Follows the cursor's time (telling the graphs).
    virtual int SyncToCursor();

    // --- clicks on the probe headers
    bool HitTest(const QPoint& point, int& row, int& column) const;
    virtual void OnHeaderLeftClick(const QPoint& point);
    virtual void OnHeaderRightClick(const QPoint& point);
    // Cleared by grids that never scroll sideways: no horizontal bar, and
    // no room kept for one.
    void SetReserveHorizontalBar(bool on) { m_bReserveHorizontalBar = on; }
    int GetScrollBarExtent() const { return m_nBarExtent; }
    const CUnitsFormatter* GetUnitsFormatter() const { return m_formatter; }
    // The background of a data row: the alternate colour on odd rows while
    // the grid theme shades them.
    COLORREF GetRowColour(std::int64_t row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

protected:
    const CProbeResult* ColumnProbe(int column, const CVekfile** owner, int* local) const;
    // A cell's text and background, the row's zone marker given.
    // The cell's text and background; emphasised (bold) when it marks a
    // zone, holds a reading that is not set, or is a position past the end
    // of the last zone.
    void CellContent(std::int64_t row, int column, int marker, CString& text, COLORREF& colour,
                     bool* emphasised = nullptr) const;
    // A reading of probe (index local of owner, its sample) as the cell
    // shows it; a humidity reading goes through its bulb's and the
    // reference probe's temperatures and shows nothing without them.
    CString FormatValue(const CVekfile* owner, const CProbeResult* probe, double value, int local = -1,
                        int sample = -1) const;
    CString PositionText(const CMilliseconds& time) const;
    void SendTopRowChanged(WPARAM wParam);
    void UpdateScrollBars();
    void PostOptionsChanged() const;
    void BuildColumnMap(int probes);
    void TakeCustomUnits(const CVekfile* base);
    void TakeSetPoints(const CVekfile* base);
    // The probe columns' widths by measurement type, and the least width of
    // all of them.
    std::array<int, 9> ProbeKindWidths() const;
    int ProbeStartWidth(const CVekfile& base) const;
    // Width left for the columns and height for the rows.
    int ColumnRoom() const;
    int ShownColumnCount() const;
    void ClampFirstScrolledColumn();
    // The number a zone marker's badge shows: the heated-zone number, none
    // for the end of the last zone.
    int HeatedZoneNumber(int zone) const;
    // The highlighted row's header drawn pressed, with an arrow towards the
    // readings when asked.
    static void DrawPressedHeader(QPainter& painter, const QRect& cell, bool arrow);
    // The lines of a column, header and rows, each cell outlined.
    static void DrawColumnLines(QPainter& painter, int x, int width, int rows, const QColor& colour);
    // A cell's text in the painter's pen, at the bottom of the cell, left
    // or right.
    struct SCellFont
    {
        QFont font;
        double descent = 0.0;
    };
    static void DrawCellText(QPainter& painter, const QRect& cell, const CString& text, const SCellFont& font,
                             bool left);

    const CUnitsFormatter* m_formatter = nullptr;
    const CProbeColors* m_probeColours = nullptr;
    const CLoggerColors* m_loggerColours = nullptr;
    QObject* m_notify = nullptr;
    CVekfile* m_run = nullptr;
    int m_nOverlaysShown = 0;
    CMilliseconds m_start;
    CMilliseconds m_end;
    CMilliseconds m_step;
    std::int64_t m_nRowCount = 0;
    int m_nTopRow = 0;
    CMilliseconds m_topRowTime;
    int m_nFirstScrolledColumn = 2;
    std::vector<int> m_columnWidths;
    std::vector<char> m_columnShown;
    std::vector<int> m_visibleColumns;
    std::vector<int> m_columnProbes;
    std::vector<CMilliseconds> m_zoneStarts;
    CMilliseconds m_zonesEnd{-1};
    int m_nHeaderStyle = 3;
    bool m_bShowAlarms = true;
    bool m_bRowHeaderTime = true;
    bool m_bPositionFeatures = false;
    bool m_bKilnPushes = true;
    bool m_bPositionColumn = true;
    // What the owner asked for; the run may still have no positions to show.
    bool m_bPositionColumnWanted = true;
    bool m_bPositionInRowHeader = false;
    bool m_bZoneMarkers = true;
    bool m_bSingleRun = true;
    bool m_bOnlyWithData = false;
    COLORREF m_cellColour;
    COLORREF m_windowColour;
    COLORREF m_alternateColour;
    COLORREF m_lineColour = kViewDataLineColour;
    COLORREF m_alarmColour = 0x0000FF;
    QScrollBar* m_vertical = nullptr;
    QScrollBar* m_horizontal = nullptr;
    int m_nBarExtent = 16;
    bool m_bPositionFrozen = true;
    bool m_bHorizontalSettled = true;
    int m_nSelectedRun = -1;
    int m_nMultiLoggerRuns = 0;
    bool m_bSetPointMode = false;
    std::vector<CMilliseconds> m_setPointWindows;
    std::vector<CAxisCustomUnits> m_customUnits;
    QPointer<CGraph> m_graph;
    bool m_bCursorHooked = false;
    bool m_bReserveHorizontalBar = true;
    bool m_bCompact = false;
};
