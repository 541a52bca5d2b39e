// The report engine: lays out and draws every page of a printed, previewed
// or PDF report of a run or a trend analysis. One view serves one job: the
// print manager hands it the print options, what is printed and the chart,
// resolves the report, then draws page after page onto the device context
// of the printer, the PDF writer or a preview page.
#pragma once

#include "kalvix/reports/printview/page_metrics.h"
#include "kalvix/reports/printview/print_run_order.h"
#include "kalvix/reports/printview/report_resolution.h"
#include "kalvix/reports/printview/results_pagination.h"
#include "kalvix/reports/printview/printer_information.h"
#include "kalvix/reports/printview/section_caption.h"
#include "kalvix/dialogs/runfile/run_properties_rows.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAlarm;
class CAnalysis;
class CBrush;
class CCalCertInfo;
class CCureWindow;
class CLoggerInformationArray;
class CDC;
class CFont;
class CFurnaceSurveyDetails;
class CG3DProbeWindow;
class CGNodedPcbWindow;
class CNodedPcb;
class CGlobalOptions;
class CGXGrid;
class CGraph;
class CGraphView;
class CMeasurementCorrection;
class CPrintGrid;
class CPrintOptions;
class CMilliseconds;
class CBitmap;
class CProbeBitmap;
class CProbeResult;
class CProduct;
class CReportGrid;
class CReportGridPages;
class CResultsGraphView;
class CTrendAnalysis;
class CPredictor;
class CUnitsFormatter;
class CVekfile;
class CViewDataReportGrid;
class CSurveyRangeReportGrid;
struct SListGridFonts;
struct SProbeSetDetailsInput;
struct SSurveySignatories;
class CZoom;
struct CViewDataAnalysisParameters;
struct SGraphViewContext;
struct SResultGrid;
struct STrendGridSource;

// One block of alarm rows on a page; rows -1: the page belongs to the
// section but carries none of its rows.
struct SAlarmsPageInfo
{
    int startRow = -1;
    int endRow = -1;
    CRect rect;
    int page = 0;
    // A row taller than a whole page, printed clipped to it.
    bool cut = false;
};

// How a list printed in columns side by side starts: on firstPage at
// firstTop, later pages at top; the rows under its headings; at most
// maxColumns columns a page (0: as many as fit).
struct SListColumnsLayout
{
    int firstPage = 1;
    int firstTop = 0;
    int top = 0;
    int headingRows = 1;
    int maxColumns = 0;
};

// The rows of a grid a page carries (start row -1: none); a cut slice is a
// row taller than a whole page, printed clipped to it.
struct SGridSlicePageInfo
{
    int startRow = -1;
    int endRow = -1;
    CRect rect;
    bool cut = false;
};

// One placed slice of the F0 report's data tables: the table (-1 and rows
// -1: a page of the section without data), its page, rows and columns.
struct SF0DataGridInfo
{
    int grid = -1;
    int page = 0;
    int startRow = -1;
    int endRow = -1;
    int startColumn = 0;
    int endColumn = 0;
    CRect rect;
};

// How tables continued in blocks start: on firstPage at firstTop, later
// pages at top; the heading rows each slice repeats.
struct SGridBlocksLayout
{
    int firstPage = 1;
    int firstTop = 0;
    int top = 0;
    int headingRows = 1;
};

// How a grid continued over pages starts: the room above it on its first
// page, its caption band's height and the first row below its headings.
struct SGridSliceLayout
{
    int firstTopGap = 0;
    int caption = 0;
    int firstDataRow = 1;
};

// What the probe-map picture drew: the picture's rectangle, the marker
// side and each marker's centre and colour, in probe-map order.
struct SProbeMapDrawing
{
    CRect picture;
    int markerSide = 0;
    std::vector<CPoint> centres;
    std::vector<COLORREF> colours;
};

// Where the notes block put its texts on the page (empty rectangles: not
// drawn; separatorY -1: no rule between the run's and the extra notes).
struct SNotesBlockLayout
{
    CRect mainRect;
    CRect extraRect;
    CRect pictureRect;
    int separatorY = -1;
};

// What the installation decides about reports.
struct SReportInstallation
{
    bool furnaceFamily = false;
    bool surveyFamily = false;
    bool baselineSurveyReports = false;
    bool probePicturePages = false;
    // The product block of a run report lists the probe positions beside
    // the product's picture.
    bool productBlockProbeColumn = false;
    // Products with a 3-D model and probe positions are shown by the 3-D
    // probe view in this mode (0 food load, 1 kiln load, 2 furnace; -1:
    // never).
    int probeViews3DMode = -1;
    // The board picture of a product of type 1 shows its first 3 probes.
    bool limitBoardProbes = false;
    // The installation shows the bake chart data (the feature can be
    // switched off); without it no report prints the bake chart table.
    bool bakeChartDataShown = true;
    // The user's customisation lists the process file's set-up in the run
    // details; without it no report prints the oven settings, the alarm
    // limits or the probe pictures either.
    bool processDetailsShown = true;
    // The customisation shows the probe calibration offsets and the logger
    // measurement offsets: the standard report's corrections print them.
    bool probeOffsetsShown = true;
    bool loggerOffsetsShown = true;
    // The customisation shows the bake chart and the F0 analyses, and the
    // F0 data (its entry under the unit the installation names F0 by).
    bool bakeChartAnalysisShown = true;
    bool f0AnalysisShown = true;
    bool f0DataShown = true;
    // The simplified installation ("SimplifiedProcessEditing"): the page
    // header names the process and product by the texts typed into the
    // run's notes instead of by their files.
    bool simplifiedNames = false;
    // Whether the customisation shows an analysis (set kind, category,
    // analysis type); empty: every analysis is shown.
    std::function<bool(int kind, int category, unsigned type)> analysisShown;
};

// The page a job draws on, in device pixels.
struct SPrintPage
{
    int width = 0;            // the printable area
    int height = 0;
    int dpiX = 600;
    int dpiY = 600;
    int physicalWidth = 0;    // the paper (0: as the printable area)
    int physicalHeight = 0;
    int offsetX = 0;          // the unprintable left and top edges
    int offsetY = 0;
    bool pdf = false;
    bool preview = false;
};

class CPrintView
{
public:
    // At most this many PDF pages and view-data pages are written.
    static constexpr int kMaxPdfPages = 1001;
    static constexpr int kMaxViewDataPages = 999;

    CPrintView();
    ~CPrintView();
    CPrintView(const CPrintView&) = delete;
    CPrintView& operator=(const CPrintView&) = delete;

    // --- what is printed (all stay the caller's) ----------------------------
    void SetPrintOptions(CPrintOptions* options);
    void SetGlobalOptions(CGlobalOptions* options) { m_globalOptions = options; }
    void SetUnitsFormatter(CUnitsFormatter* formatter) { m_units = formatter; }
    void SetRun(CVekfile* run);
    void SetTrendAnalysis(CTrendAnalysis* trend) { m_trend = trend; }
    void SetGraph(CGraph* graph) { m_graph = graph; }
    // What the on-screen graph view reads (null: none). The SPC report
    // draws the trend of an item the screen does not show in a view of its
    // own made from it.
    void SetTrendGraphContext(const SGraphViewContext* context) { m_trendGraphContext = context; }
    // The on-screen graph view (null: none): the items it does not show are
    // printed at the zooms it keeps for them.
    void SetScreenGraphView(CGraphView* view) { m_screenGraphView = view; }
    // The analysis pane's bake chart (null: none): the bake chart report's
    // graph, and a page of its own before the bake chart table of the
    // standard report.
    void SetBakeChartGraph(CGraph* graph) { m_bakeChartGraph = graph; }
    // The cumulative F0 chart the F0 report prints in place of the run's.
    void SetF0Graph(CGraph* graph) { m_f0Graph = graph; }
    // The on-screen view's second chart (its deviation graph; null: none):
    // the survey report of a compared run prints it under the run's.
    void SetSecondGraph(CGraph* graph) { m_graph3 = graph; }
    // The run a data listing sorted run by run prints: an overlay index
    // (-1: the run itself).
    void SetViewDataRun(int overlay) { m_viewDataRun = overlay; }
    // A copy of the user's view-data settings (null: the defaults).
    void SetViewDataParameters(const CViewDataAnalysisParameters* parameters);
    // The battery each radio-telemetry run of the job reported while it
    // recorded (a run not listed reported none).
    using RunBatteries = std::vector<std::pair<const CVekfile*, SRunBatteryRecord>>;
    void SetRunBatteries(RunBatteries batteries) { m_runBatteries = std::move(batteries); }
    const SRunBatteryRecord* FindRunBattery(const CVekfile* run) const;
    // The analysis pane's temperature difference chart and its caption
    // (null: none): a page of its own in the standard report that asks for
    // it, when the run has a temperature difference analysis.
    // An on-screen grid printed after the result tables, the caption on a
    // line below it (null: none).
    void SetPrintedGrid(const CGXGrid* grid, const CString& caption)
    {
        m_printedGrid = grid;
        m_printedGridCaption = caption;
    }
    void SetTemperatureDifferenceGraph(CGraph* graph, const CString& caption)
    {
        m_temperatureDifferenceGraph = graph;
        m_temperatureDifferenceCaption = caption;
    }
    // That page (0: none).
    int GetTemperatureDifferenceGraphPage() const { return m_temperatureDifferenceGraphPage; }
    // The standard report's bake chart graph page (0: none).
    int GetBakeChartGraphPage() const { return m_bakeChartGraphPage; }
    // Where the bake chart graph stands on a page of its own.
    CRect GetBakeChartGraphPageRect() const;
    void SetDocumentFileName(const CString& name) { m_documentFileName = name; }
    void SetInstallation(const SReportInstallation& installation) { m_installation = installation; }
    // The user's customisation shows the extended report header: the notes
    // block then adds the process, oven, recipe and product notes that the
    // print options ask for.
    void SetExtendedHeader(bool on) { m_extendedHeader = on; }
    // The prediction the run is the result of: its set-up files are named
    // in the run details.
    // state: the document's prediction state (0: none set yet).
    void SetPredictor(const CPredictor* predictor, int state = 0)
    {
        m_predictor = predictor;
        m_predictorState = state;
    }
    // The audit trail lists who made each entry.
    void SetAuditTrailUserColumn(bool on) { m_auditTrailUserColumn = on; }

    // --- the job ---------------------------------------------------------------
    // Resolves the report; false (nothing printed) without print options.
    bool PreparePrinting();
    // Measures the page; false when a printer's paper does not suit the
    // report's orientation (the message told the user).
    bool BeginPrinting(const SPrintPage& page);
    // Whether page n is printed: while the job goes on and either the
    // report is not complete or the page is within the planned count.
    bool ContinuePrinting(int page) const;
    // Draws page n (page 1 first: it plans the report).
    void PrintPage(CDC& dc, int page);
    // Puts back what the job changed in the options.
    void EndPrinting();

    // --- the resolved report and its layout ---------------------------------------
    const SResolvedReport& GetReport() const { return m_report; }
    int GetReportType() const { return m_report.reportType; }
    unsigned GetItemsToInclude() const { return m_report.items; }
    int GetPageCount() const { return m_pageCount; }
    bool IsReportComplete() const { return m_reportComplete; }
    bool IsPrintAborted() const { return m_printAborted; }
    const SPageMetrics& GetMetrics() const { return m_metrics; }
    const CRect& GetPageRect() const { return m_pageRect; }
    const CRect& GetContentRect() const { return m_contentRect; }
    const CRect& GetGraphRect() const { return m_graphRect; }
    const CRect& GetRunDetailsRect() const { return m_runDetailsRect; }
    const CRect& GetNotesRect() const { return m_notesRect; }
    const CRect& GetSignatureBoxRect() const { return m_signatureBoxRect; }
    const CRect& GetProbeMapRect() const { return m_probeMapRect; }
    const CRect& GetOvenSettingsRect() const { return m_ovenSettingsRect; }
    // The oven settings grid of page 1 (null when the run has none) and
    // where it was printed (empty until then, or when it did not fit).
    CReportGrid* GetOvenSettingsGrid() const { return m_ovenSettingsGrid.get(); }
    const CRect& GetOvenSettingsPrinted() const { return m_ovenSettingsPrinted; }
    const SNotesBlockLayout& GetNotesLayout() const { return m_notesLayout; }
    bool WasSignatureBoxDrawn() const { return m_signatureBoxDrawn; }
    // The alarm summary of page 1 and the alarms section with its blocks
    // (null, empty: none).
    CReportGrid* GetAlarmSummaryGrid() const { return m_alarmSummaryGrid.get(); }
    const CRect& GetAlarmSummaryRect() const { return m_alarmSummaryRect; }
    CReportGrid* GetAlarmsGrid() const { return m_alarmsGrid.get(); }
    const std::vector<SAlarmsPageInfo>& GetAlarmPages() const { return m_alarmPages; }
    int GetLastAlarmsPage() const;
    // The last probe-map picture drawn and the probe labels the product
    // block's position table listed.
    const SProbeMapDrawing& GetProbeMapDrawing() const { return m_probeMapDrawing; }
    // The rows of the bake chart report's key, as last drawn.
    const std::vector<CString>& GetBakeChartKeyRows() const { return m_bakeChartKeyRows; }
    // The marker style of each probe row of that key, in row order.
    const std::vector<int>& GetBakeChartKeyMarkers() const { return m_bakeChartKeyMarkers; }
    const std::vector<CString>& GetProductTableLabels() const { return m_productTableLabels; }
    // The entries the furnace survey's product block listed, with their
    // swatch colours.
    const std::vector<std::pair<CString, COLORREF>>& GetSurveyProductList() const { return m_surveyProductList; }
    // Whether a certificate page drew the maker's logo.
    bool WasCertificateLogoDrawn() const { return m_certificateLogoDrawn; }
    // The baseline survey report's half below the graph for its first table
    // (empty: none), and whether that table went there.
    const CRect& GetProbePairsRect() const { return m_probePairsRect; }
    bool GetBaselineFitsOnFirstPage() const { return m_baselineFitsOnFirstPage; }
    // Where the product block drew the direction of travel (empty: not).
    const CRect& GetTravelDirectionRect() const { return m_travelDirectionRect; }
    static int CountProbePictures(const CProduct* product);
    // The first cell of a probe picture page.
    CRect GetProbePictureCell() const;
    // The probe pairs the baseline survey's diagram shows (entries 0 to 11
    // in pairs) and the numbers it wrote, upper then lower of each pair.
    static int CountProbePairs(const CProduct* product);
    const std::vector<int>& GetProbePairNumbers() const { return m_probePairNumbers; }
    // The sample values of the export format page come from one generator
    // for the whole program, so each printout shows new values.
    static void SeedSampleValues(std::uint32_t seed);
    // The lines the export format page printed last.
    const std::vector<std::string>& GetExportSampleLines() const { return m_exportSampleLines; }
    // The probe picture cells drawn on the last page printed.
    const std::vector<CRect>& GetProbePictureCells() const { return m_probePictureCells; }

    // The furnace survey report's rows of pictures, two a row: the run's
    // own below the block before them (the notes), the product's probe
    // pictures below the survey product block; the rows that fit below the
    // block on its page, then three a page.
    struct SSurveyPictureRun
    {
        int count = 0;
        int rowHeight = 0;
        int blockPage = 0;
        int blockBottom = 0;
        int surveyTop = 0;
        int contentBottom = 0;
        int firstPage = 0;   // 0: none
        int lastPage = 0;
    };
    struct SSurveyPicturePlan
    {
        SSurveyPictureRun pictures;
        SSurveyPictureRun cells;
        int productPage = 0;   // 0: no survey product block
    };
    const SSurveyPicturePlan& GetSurveyPicturePlan() const { return m_surveyPictures; }
    // The cells of the run's own pictures drawn on the last page printed.
    const std::vector<CRect>& GetSurveyPictureCells() const { return m_surveyPictureCells; }
    bool AreSurveyPicturesDone() const { return m_surveyPicturesDone && m_surveyCellsDone; }
    // The furnace survey report's sign-off block: its page (0: none) and
    // where it is drawn.
    int GetSurveySignOffPage() const { return m_surveySignOffPage; }
    const CRect& GetSurveySignOffRect() const { return m_surveySignOffRect; }
    // The furnace survey report's details table (null: none) and its slice
    // on each page; its notes block's page (0: none, rectangle in
    // GetNotesRect) and its graph's page (0: none, rectangle in
    // GetGraphRect).
    CReportGrid* GetSurveyDetailsGrid() const { return m_surveyDetailsGrid.get(); }
    const std::vector<SGridSlicePageInfo>& GetSurveyDetailsPages() const { return m_surveyDetailsPages; }
    // The set-point summary (null: none) and its slice on each page.
    CReportGrid* GetSurveySetPointGrid() const { return m_surveySetPointGrid.get(); }
    const std::vector<SGridSlicePageInfo>& GetSurveySetPointPages() const { return m_surveySetPointPages; }
    int GetSurveyNotesPage() const { return m_surveyNotesPage; }
    int GetSurveyGraphPage() const { return m_surveyGraphPage; }
    // The furnace survey report's logger measurement offsets: one table a
    // probe set of the runs' corrections, and each slice placed (page,
    // table, rows, rectangle; cut: a row taller than a page, clipped). A
    // table's first slice has its details above it: the strip from
    // headTop, the details list in the left half, the set's caption in the
    // right.
    struct SSurveyOffsetSlice
    {
        int page = 0;
        int table = 0;
        int startRow = 0;
        int endRow = 0;
        CRect rect;
        bool cut = false;
        bool head = false;
        int headTop = 0;
    };
    // The survey measurements: a table of readings a set point, and each
    // slice placed (page, table, rows and columns, rectangle; cut: a row
    // taller than a page, clipped).
    struct SSurveyMeasureSlice
    {
        int page = 0;
        int grid = 0;
        int startRow = 0;
        int endRow = 0;
        int startColumn = 0;
        int endColumn = 0;
        CRect rect;
        bool cut = false;
    };
    int GetSurveyRangeGridCount() const { return static_cast<int>(m_surveyRangeGrids.size()); }
    CSurveyRangeReportGrid* GetSurveyRangeGrid(int i) const;
    const std::vector<SSurveyMeasureSlice>& GetSurveyMeasureSlices() const { return m_surveyMeasureSlices; }
    // With the graph per set point: the height each table's graph takes
    // above its first slice (0: no graphs), and the window a table's graph
    // shows (false: no such table).
    int GetSurveySetPointGraphHeight() const { return m_surveySetPointGraphHeight; }
    bool GetSurveySetPointGraphZoom(int grid, CZoom& zoom) const;
    // The probe correction factors: a reading and a correction table a
    // group of probe sets (tables 2g and 2g + 1), each slice a band of rows
    // and columns; a group's details head its reading table.
    struct SSurveyFactorSlice : SSurveyMeasureSlice
    {
        bool head = false;
        int headTop = 0;
    };
    int GetSurveyFactorTableCount() const { return static_cast<int>(m_surveyFactorTables.size()); }
    CReportGrid* GetSurveyFactorTable(int i) const;
    CReportGrid* GetSurveyFactorDetails(int group) const;
    const std::vector<SSurveyFactorSlice>& GetSurveyFactorSlices() const { return m_surveyFactorSlices; }
    int GetSurveyOffsetTableCount() const { return static_cast<int>(m_surveyOffsetTables.size()); }
    CReportGrid* GetSurveyOffsetTable(int i) const;
    CReportGrid* GetSurveyOffsetDetails(int i) const;
    // 0 for a run of one logger, else 1 for the run, 2 and up for its
    // loggers' runs in overlay order.
    int GetSurveyOffsetBadge(int i) const;
    const std::vector<SSurveyOffsetSlice>& GetSurveyOffsetSlices() const { return m_surveyOffsetSlices; }
    // The audit trail section: its grid and one slice a page.
    CReportGrid* GetAuditTrailGrid() const { return m_auditTrailGrid.get(); }
    const std::vector<SGridSlicePageInfo>& GetAuditTrailPages() const { return m_auditTrailPages; }
    // The pass/fail limits block: its two grids (which 0 or 1; null when
    // the report has none), its rectangle and page (0: not placed).
    CReportGrid* GetPassFailLimitsGrid(int which) const
    {
        return which == 0 ? m_passFailGrid1.get() : which == 1 ? m_passFailGrid2.get() : nullptr;
    }
    const CRect& GetPassFailLimitsRect() const { return m_passFailLimitsRect; }
    int GetPassFailLimitsPage() const { return m_passFailLimitsPage; }
    // Places the block on page p below y when it fits there, else at the top
    // of the next page; the page count follows it.
    void PlacePassFailLimitsBlock(CDC& dc, int page, int y);
    // The board of a node-model product and the 3-D probe view of a
    // product, rendered off screen at the page's resolution and stretched
    // into the rectangle; false when no image could be made (nothing is
    // drawn, the job goes on). The two windows are set up for the first
    // product of the job and kept for the rest of it.
    bool DrawBoardImage(CDC& dc, const CRect& rect, CNodedPcb* product);
    bool Draw3DProbeImage(CDC& dc, const CRect& rect, CProduct* product, int mode);
    CG3DProbeWindow* GetPrint3DProbeWindow() const { return m_print3DProbeWindow.get(); }
    CGNodedPcbWindow* GetPrintBoardWindow() const { return m_printBoardWindow.get(); }
    // The survey report's reference window: the first segment of the first
    // probe of the recipe's first tolerance curve, from the curve's first
    // start time (both 0 without a run, units, recipe, curve or probe).
    void GetReferenceWindow(CMilliseconds& start, CMilliseconds& end) const;
    // A time within the run as the run's time axis shows it; empty without
    // a run.
    CString FormatRunTime(const CMilliseconds& time) const;
    // The reference grid of a survey run compared with a profile (null
    // otherwise) and where it stands on page 1; the ids of the rows the
    // reference box of a run compared with a run printed last.
    CPrintGrid* GetSurveyReferenceGrid() const { return m_surveyReferenceGrid.get(); }
    const CRect& GetSurveyReferenceRect() const { return m_surveyReferenceRect; }
    const std::vector<UINT>& GetSurveyReferenceLabels() const { return m_surveyReferenceLabels; }
    // The lethality parameter and alarm limits tables of a run report
    // (null: none) and their slice on each page.
    CReportGrid* GetLethalityGrid() const { return m_lethalityGrid.get(); }
    const std::vector<SGridSlicePageInfo>& GetLethalityPages() const { return m_lethalityPages; }
    CReportGrid* GetAlarmLimitsGrid() const { return m_alarmLimitsGrid.get(); }
    const std::vector<SGridSlicePageInfo>& GetAlarmLimitsPages() const { return m_alarmLimitsPages; }
    // The F0 report's parameter blocks (0: F0, 1: cook value; null: none),
    // the page each went to (1 beside the run details, else the top of a
    // later page) and its rectangle there.
    CReportGrid* GetF0ParameterGrid(int index) const;
    int GetF0ParameterPage(int index) const;
    const CRect& GetF0DetailsRect() const { return m_f0DetailsRect; }
    bool GetF0FitsOnFirstPage() const { return m_f0FitsOnFirstPage; }
    CRect GetF0ParameterRect(int index) const;
    // The F0 report's data tables (one a printed run: every run in one
    // table, or one table a run when the print sorts by run) and each
    // table's slice on every page; the page mode of the analysis pane's F0
    // data page (1: F0 minutes, 0: decimal reductions).
    void SetF0DataPageMode(int mode) { m_f0DataPageMode = mode; }
    // The lethality set that page shows (negative: the one the F0
    // parameters have chosen); the data tables and the F0 block print it.
    void SetF0LethalitySet(int set) { m_f0LethalitySet = set; }
    // The lethality set the F0 report prints.
    int GetShownLethalitySet() const;
    int GetF0DataGridCount() const { return static_cast<int>(m_f0DataGrids.size()); }
    CReportGrid* GetF0DataGrid(int index) const;
    // Every placed slice of the data tables in page order.
    const std::vector<SF0DataGridInfo>& GetF0DataSlices() const { return m_f0DataSlices; }
    // The bake chart table and its placed slices.
    CReportGrid* GetBakeChartGrid() const { return m_bakeChartGrid.get(); }
    const std::vector<SF0DataGridInfo>& GetBakeChartSlices() const { return m_bakeChartSlices; }
    // The page of the data tables' last slice (0: none).
    int GetF0DataLastPage() const { return m_f0DataLastPage; }
    // The bake chart report's page: the logo's rectangle (empty: no logo),
    // the four boxes below the graph (top left, top right, bottom right,
    // bottom left) and how far below the page's top its data starts.
    const CRect& GetBakeChartLogoRect() const { return m_bakeChartLogoRect; }
    const CRect& GetBakeChartBox(int index) const { return m_bakeChartBoxes[index & 3]; }
    // Where the bake chart report printed the run's own graph (empty: not).
    const CRect& GetBakeChartRunGraphRect() const { return m_bakeChartRunGraphRect; }
    int GetBakeChartGridTop() const { return m_bakeChartGridTop; }
    const CRect& GetMargins() const { return m_margins; }
    int GetCurrentY() const { return m_currentY; }
    bool IsMonochrome() const { return m_monochrome; }
    const CResultsPagination& GetPagination() const { return m_pagination; }
    int GetResultGridCount() const;
    // The certificates of a certificate report (the print options' list,
    // else the run's) and the four tables of certificate i (null when
    // there is none).
    int GetCertificateCount() const;
    const CCalCertInfo* GetCertificate(int index) const;
    CPrintGrid* GetCertificateGrid(int certificate, int table) const;
    // The bottom of the readings table last drawn (-1: none drawn).
    int GetLastCertificateBottom() const { return m_lastCertificateBottom; }
    CReportGrid* GetResultGrid(int index) const;
    const CPrinterInformation& GetPrinterInformation() const { return m_printerInformation; }
    CPrinterInformation& GetPrinterInformation() { return m_printerInformation; }
    int GetIndicatorLeft() const { return m_indicatorLeft; }
    // The data rows on the listing's first page.
    int GetViewDataRowsPerPage() const;
    // The listing's blocks on page n (from 1), top to bottom and left to
    // right; a page with nothing on it holds one block of grid -1.
    const std::vector<SAnalysisResultsInfo>& GetViewDataPageBlocks(int page) const;
    CViewDataReportGrid* GetViewDataGrid() const { return m_viewDataGrid.get(); }
    // The job ended at a page cap with sections left (PDF pages, view data).
    bool WasCutShort() const { return m_cutShort; }
    void SetCutShort() { m_cutShort = true; }
    // The correction and rounding notes of the section captions (furnace
    // survey reports only; all clear otherwise), set when printing begins.
    const SCaptionNotes& GetCaptionNotes() const { return m_captionNotes; }
    // The SPC report's list of the trend's runs and its columns a page.
    CReportGrid* GetTrendFilesGrid() const { return m_trendFilesGrid.get(); }
    const std::vector<SAlarmsPageInfo>& GetTrendFilesPages() const { return m_trendFilesPages; }
    // The table of the SPC file list or survey loggers report.
    CReportGrid* GetListReportGrid() const { return m_listGrid.get(); }
    const std::vector<SAlarmsPageInfo>& GetListColumnPages() const { return m_listColumnPages; }
    const std::vector<SGridSlicePageInfo>& GetListSlicePages() const { return m_listSlicePages; }
    // The most probes a trend may have for its graphs to share their pages
    // with the tables.
    static constexpr int kTrendProbesSharingAPage = 10;
    // How many probes of the most probes of any trended item the SPC
    // report could not list (0: none left out).
    int GetTrendProbesLeftOut() const { return m_trendProbesLeftOut; }
    // The chart could not be printed on some page (its message text).
    const std::string& GetGraphError() const { return m_graphError; }
    // The SPC report's trend chart for a page: the on-screen chart for the
    // item the screen shows, else the job's own view's chart of the item
    // (null: the page carries no trend graph). The item becomes the trend's
    // current one; itemOut (when given) receives it.
    CGraph* GetTrendChartForPage(int page, int* itemOut = nullptr);
    // The job's own trend view (null until a page needed it).
    CResultsGraphView* GetTrendPrintView() const { return m_trendPrintView.get(); }

    // The fonts of the job (null before the first page).
    CFont* GetNormalFont() const { return m_normalFont.get(); }
    CFont* GetTextFont() const { return m_textFont.get(); }
    CFont* GetTextBoldFont() const { return m_textBoldFont.get(); }
    CFont* GetLargeBoldFont() const { return m_largeBoldFont.get(); }
    // The title and plain text of the survey, correction and offsets
    // reports (types 5, 6, 15, 16); null for the other reports.
    CFont* GetTitleFont() const { return m_titleFont.get(); }
    CFont* GetPlainFont() const { return m_plainFont.get(); }
    int GetFontHeight(const CFont* font) const;

    // The order the report lists the probes of the run and its overlays in,
    // refilled for the run when the result grids are built (nothing without
    // print options or a run), and the way from a printed probe position
    // to its analysis in the run holding the probe.
    void BuildRunOrder();
    const CPrintRunOrder& GetRunOrder() const { return m_runOrder; }
    CAnalysis* FindRunAnalysis(int& position, int type, int nth, bool unordered, int setIndex) const;
    CAnalysis* FindNthAnalysis(int& position, int type, bool unordered, int setIndex, int nth) const;

    // --- pieces the page drawing uses --------------------------------------------------
    bool HasPassFailIndicator() const;
    int GetIndicatorLampCount() const;
    int GetPassFailState() const;
    int PercentOfPageWidth(double percent) const { return PercentOfLength(m_pageRect.Width(), percent); }
    int PercentOfPageHeight(double percent) const { return PercentOfLength(m_pageRect.Height(), percent); }
    CString FormatDateTimeNow() const;
    // A text of the language pack.
    static CString LoadReportText(UINT id);

    // --- the run details block ---------------------------------------------------------
    // The runs the block describes: the base run (unless hidden in its
    // multi-logger set) and the set's visible members in overlay order, at
    // most 8 (3 for the bake chart report, 1 for the F0 report).
    static std::vector<const CVekfile*> GetRunDetailsRuns(const CVekfile* run, int reportType);
    // The base run (unless hidden in its multi-logger set) and the set's
    // visible members in overlay order; at most `most` (0: all).
    static std::vector<const CVekfile*> GetMultiLoggerRuns(const CVekfile* run, std::size_t most);
    // A correction object of the run (which 0: probe calibration offsets, 1:
    // logger measurement offsets; else none). For a multi-logger run an
    // overlay index other than -1 picks that member of the set; any other
    // run accepts only -1.
    static const CMeasurementCorrection* GetRunCorrection(const CVekfile* run, int overlayIndex, int which);

private:

    SReportFacts CollectFacts() const;
    void ComputeMargins(const SPrintPage& page);
    void SetPageRect(const SPrintPage& page);
    void CreateReportFonts();
    void DeleteReportFonts();
    // The scaler of the report's fonts (0: none) and their face, the PDF's
    // own while a PDF is written.
    double GetFontScaler() const;
    std::string GetReportFontName() const;
    void PrepareFirstPage(CDC& dc);
    void LayoutFirstPage();
    void LayoutRightColumn(int top, int bottom);
    void BuildResultGrids(CDC& dc);
    void FitFirstPageResults(CDC& dc);
    // Page 1's results of a survey compared with a profile, above its
    // reference grid (room: where they start); false when they go to page 2.
    bool FitSurveyResultsAboveReference(CDC& dc, int room);
    void PlanPages(CDC& dc);
    // The last page that carries result grids (0: none) and, when asked,
    // the bottom of the results on it.
    int GetLastResultsPage(int* bottom) const;
    // Plans the sections that follow the result grids of a run report.
    void PlanFollowingSections(CDC& dc);
    void PlanAuditTrail(int firstPage, int y);
    void PreparePagination(CDC& dc);
    void PointGridsAt(CDC& dc);
    void DrawPage(CDC& dc, int page, bool firstPagePass);
    int GetGraphBlockWidth() const;
    int GetProductBlockHeightPercent() const;
    // The product block shows the direction the product travels: a conveyor
    // oven (no timed zones, or no oven), not on the bake chart report.
    bool ShowsTravelDirection() const;
    bool RunHasAnalysisType(int type) const;
    // Without a run or product, or a product with no picture, no probe
    // pictures and every probe at the origin.
    bool HasNoProbeMapContent() const;

    // Page drawing (print_view_drawing.cpp).
    void DrawRule(CDC& dc, int x1, int y1, int x2, int y2);
    void DrawTextCell(CDC& dc, const CRect& rect, const CString& text, CFont* font, UINT format);
    // The label, a blank and the path in the cell: broken at its folders,
    // then shortened, as far as needed to fit. Answers the text drawn.
    CString DrawLabelledPathCell(CDC& dc, CFont* font, const CRect& cell, const CString& label, const CString& path);
    void DrawPageFrame(CDC& dc);
    void DrawPageHeader(CDC& dc);
    // The label and value of each survey details item asked for, as the
    // details table prints them (found false where the details lack it);
    // none without details.
    struct SSurveyDetailsText
    {
        CString label;
        CString value;
        bool found = false;
    };
    std::vector<SSurveyDetailsText> SurveyDetailsTexts(const std::vector<int>& ids);
    // Reads the survey details as the report prints them: the options'
    // record as it stands when it is attached to a run, else a copy of it
    // attached to the printed run (the program's record stays detached).
    // Nothing without a run or details.
    void ReadPrintedSurveyDetails(const std::function<void(CFurnaceSurveyDetails&)>& read);
    // The texts ("label: value") of survey details items 6, 7, 1 and 9,
    // empty where the details lack one; none without details.
    std::vector<CString> SurveyHeaderItems();
    // Who the sign-off block names: details items 15 and 16, then every
    // user item of the details that has a label or a name.
    SSurveySignatories SurveySignatories();
    // The options' logger register the survey details read, or null.
    const CLoggerInformationArray* SurveyLoggerList() const;
    void DrawTrendPageHeader(CDC& dc);
    // The audit trail's and the furnace survey report's header: the run's
    // file and the print time, then the survey's details (or the oven and
    // the operator).
    void DrawSurveyPageHeader(CDC& dc);
    // The baseline survey report's: the compared run, the stamp, the oven
    // and the baseline run a survey run was compared with.
    void DrawBaselineSurveyPageHeader(CDC& dc);
    // The SPC file list's title band.
    void DrawResultsSummaryHeader(CDC& dc);
    // The F0 report's header: its title and file; on page 1 the run's texts
    // and the lethality set it prints.
    void DrawF0PageHeader(CDC& dc, int page);
    // "Oven:" and the run's oven maker, for the survey headers.
    CString OvenHeaderText() const;
    // A predicted run's header text: the run it was predicted from and the
    // process limits; empty without a prediction.
    CString PredictionDescription() const;
    void DrawPageFooter(CDC& dc, int page);
    void DrawPassFailIndicator(CDC& dc);
    // A boxed caption: the text centred on one line, ruled above and below.
    // A caption between two rules, in the text font unless told another.
    void DrawCaptionBand(CDC& dc, const CRect& rect, const CString& text, CFont* font = nullptr);
    // A section's caption; on furnace survey reports with the notes on how
    // the readings were corrected under it. Nothing without a run.
    void DrawSectionCaption(CDC& dc, const CRect& rect, const CString& text, CFont* font);
    // Draws (or only measures) the run details block; answers its bottom.
    int DrawRunDetails(CDC& dc, bool draw);
    int DrawLabelValueRow(CDC& dc, const CString& label, const CString& value, int x, int right, int labelWidth,
                          int lineHeight, int y, bool draw);
    // Appends the rows of the run's two correction objects; answers the new y.
    int DrawCorrectionDetails(CDC& dc, const CVekfile& run, int x, int right, int labelWidth, int lineHeight, int y,
                              bool draw);
    void FitRunDetailsOnFirstPage(CDC& dc);
    // The data listing: every n-th reading of the run's probes, a page of
    // rows after another (print_view_data.cpp).
    void PlanViewDataPages(CDC& dc);
    void DrawViewDataPage(CDC& dc, int page);
    void DrawCompactPageHeader(CDC& dc);
    CRect GetViewDataArea() const;
    bool DrawResultGridPage(int page);
    // Above the grids of a page of results, when no run details block says
    // it: which part of the run the results cover (a zoomed run's window).
    void DrawResultsWindowNote(CDC& dc, int page);
    CString ResultsWindowNoteText() const;
    // The line the note takes (0 without a note), and the note drawn in
    // that line above a top.
    int ResultsWindowNoteHeight() const;
    void DrawResultsWindowNoteAbove(CDC& dc, int left, int top, int right);
    // The first page's blocks beside and under the graph
    // (print_view_blocks.cpp).
    CString CollectExtraNotes() const;
    int DrawNotesBlock(CDC& dc, int page);
    void DrawCommentBox(CDC& dc);
    void BuildProcessSettingsGrid(CDC& dc, bool shortLabels);
    // Builds the oven settings grid and reserves its rectangle under the
    // graph: with short zone labels when the full grid takes too much room.
    void LayOutProcessSettingsGrid(CDC& dc);
    void PlaceProcessSettingsGrid(CDC& dc);
    // The alarms (print_view_alarms.cpp).
    void BuildAlarmSummaryGrid(CDC& dc);
    void DrawAlarmSummaryBlock(CDC& dc);
    void BuildAlarmsGrid(CDC& dc);
    // The name column of an alarm row.
    CString AlarmsGridTitle(const CAlarm& alarm) const;
    // Whether page n carries the alarms section (blocks recorded), the
    // section starting on firstPage at y.
    bool PlanAlarmPage(int page, int firstPage, int y);
    void DrawAlarmsPage(CDC& dc, int page);
    // The product and its probes (print_view_product.cpp).
    static CString ProbeNumberLabel(const CVekfile* run, int globalIndex, int probeNumber);
    // The product's picture fitted in the block with a marker on every probe
    // position; a probe picture cell gives its own picture (kept in its
    // proportions) and the one probe it shows.
    void DrawProbeMapPicture(CDC& dc, const CRect& block, CProduct* product, const CString& caption,
                             CFont* captionFont, const CBitmap* picture = nullptr, int singleProbe = -1,
                             const CProbeResult* singleProbeState = nullptr);
    int GetProbeMapCellWidth() const;
    void DrawProbePictureCell(CDC& dc, const CRect& cell, const CProbeBitmap& picture, CProduct& product);
    // The probe picture cells of page p (from page 2, after the product
    // block there) under the caption band given.
    void DrawProbeMapPage(CDC& dc, int page, CRect caption);
    // The sketch of a board with its numbered probe pairs (baseline survey).
    void DrawProbePairDiagram(CDC& dc);
    // The furnace survey report's picture rows and survey product block
    // from y on page (print_view_survey_pictures.cpp); both move on to
    // where they end.
    void PlanSurveyPicturePages(int& page, int& y);
    static void PlanSurveyPictureRun(SSurveyPictureRun& run, int& page, int& y);
    int GetSurveyTop() const;
    void PlanSurveySignOffBlock(int& page, int& y);
    // The furnace survey report's own blocks (print_view_furnace_survey.cpp):
    // the details table, the notes block and the graph, planned in the
    // report's order down the pages, and what page p carries of them.
    void BuildSurveyDetailsTable(CDC& dc);
    void PlanFurnaceSurveyPages(CDC& dc);
    void PlanSurveyDetailsTable(int& page, int& y);
    void PlanSurveyNotesBlock(CDC& dc, int& page, int& y);
    void PlanSurveyGraph(int& page, int& y, bool productOnNewPage);
    // Once the result tables are planned: the survey graph takes the room
    // the tables leave on its page.
    void FitSurveyGraphToResults();
    void DrawFurnaceSurveyPage(CDC& dc, int page);
    // Its offsets section (print_view_survey_corrections.cpp).
    // The calibration offsets and correction factors: a section of the
    // furnace survey report and, when asked for, of the standard report,
    // and the whole of the calibration offsets and correction factors
    // reports.
    bool IsCorrectionSectionWanted() const;
    bool IsCorrectionReport() const;
    // The corrections of the kind (0 offsets, 1 factors) the section prints,
    // with the run they belong to (null: none) and its logger's badge; the
    // reports of one correction print the print settings' one.
    struct SCorrectionSource
    {
        const CMeasurementCorrection* correction;
        CVekfile* run;
        int badge;
    };
    std::vector<SCorrectionSource> GetPrintedCorrections(int kind) const;
    // The runs whose corrections the section prints, each with its logger's
    // badge: 0 for a single logger, 1 for the run and 2.. for the member
    // overlays of a run of several loggers.
    std::vector<std::pair<CVekfile*, int>> GetCorrectionSources() const;
    // The report's text, bold and title fonts for the list grids.
    SListGridFonts GetListGridFonts() const;
    int GetCorrectionBandHeight() const;
    int GetCorrectionPageTop() const;
    void BuildSurveyOffsetTables(CDC& dc);
    void BuildSurveySetPointGrid(CDC& dc);
    // The furnace survey report's caption and text fonts.
    CFont* SurveyTitleFont() const;
    CFont* SurveyPlainFont() const;
    void PlanSurveySetPointGrid(int& page, int& y);
    void DrawSurveySetPointPage(CDC& dc, int page);
    void BuildSurveyMeasureGrids(CDC& dc);
    // From y on page; both follow the section's last slice.
    void PlanSurveyMeasurePages(int& page, int& y);
    int DrawSurveyMeasurePage(CDC& dc, int page);
    void DrawSurveySetPointGraph(CDC& dc, int grid, const CRect& sliceRect, int page);
    void PlanSurveyOffsetPages(CDC& dc, int page, int y);
    int DrawSurveyOffsetPage(CDC& dc, int page);
    struct SSurveyOffsetHead;
    // The height a table's details take above its first slice (strip,
    // details list or caption, the line under them); 0 without details.
    int MeasureCorrectionHead(CDC& dc, const SSurveyOffsetHead* head, int top);
    // A table's head: the details list of its probe set(s) with its pages,
    // its caption and its logger's badge.
    SSurveyOffsetHead MakeCorrectionHead(CDC& dc, const SProbeSetDetailsInput& details, const SListGridFonts& fonts,
                                         int width, const CString& caption, int badge) const;
    void DrawCorrectionHead(CDC& dc, const SSurveyOffsetHead* head, int headTop, int tableTop);
    // The probe correction factors (print_view_survey_factors.cpp).
    void BuildSurveyFactorTables(CDC& dc);
    void PlanSurveyFactorPages(CDC& dc, int& page, int& y);
    int DrawSurveyFactorPage(CDC& dc, int page);
    void DrawSurveyOffsetBand(CDC& dc, int top, int bottom, UINT caption);
    int GetSurveyTitleBandHeight() const;
    void DrawSurveyPictureBand(CDC& dc, int top, int bottom, UINT caption, bool middleRule);
    void DrawSurveyPictureCell(CDC& dc, const CRect& cell, const CBitmap* picture);
    void DrawPicturePage(CDC& dc, int page);
    void DrawSurveyProbeMapPage(CDC& dc, int page);
    // The export format sample page (print_view_export_sample.cpp).
    std::vector<std::string> BuildExportFormatSampleLines();
    void DrawExportFormatSample(CDC& dc);
    // A fixed picture (a bitmap id above 0) stands in the product's picture
    // when the language pack has it.
    int DrawProductBlock(CDC& dc, bool tableMode, UINT fixedPicture = 0);
    // The furnace survey's product block: the picture on the left, the
    // probes of the run and its shown loggers listed with their colours on
    // the right.
    void DrawSurveyProductBlock(CDC& dc);
    // The reflow survey report's first page beside the graph: run details,
    // notes, the product block and the process settings.
    void DrawSurveyFirstPageBlocks(CDC& dc, int page);
    bool ShowsSurveyProductBlock() const;
    // The baseline survey report's first table beside the run details, or
    // its tables from page 2.
    void FitBaselineSurveyFirstPageResults();
    // The furnace survey report's results caption band on the pages its
    // tables start at the top of, or the rule under the graph the tables
    // follow on its page.
    void DrawSurveyResultsCaption(CDC& dc, int page);
    // The bake chart report's page 1 below the bake chart: run details,
    // notes, the product block and the run's graph under its caption.
    void DrawBakeChartFirstPageBlocks(CDC& dc, int page);
    // The direction of travel in the product block's strip: its picture at
    // the strip's bottom (centred for a board), its caption above it.
    // The bake chart report's key of probes, average and cure windows in
    // the strip beside the product's picture.
    void DrawBakeChartKey(CDC& dc, const CRect& strip, int averageWidth, int rowStep);
    // The levels of overlap among the cure windows the printed bake chart shows.
    int CountBakeChartOverlapLevels() const;
    void DrawTravelDirection(CDC& dc, const CRect& strip, bool centred, int averageWidth, int textHeight);
    // The survey report's reference (print_view_survey_reference.cpp).
    void BuildSurveyReferenceGrid(CDC& dc);
    void DrawSurveyReferenceBox(CDC& dc);
    // The top of the reference box of a run compared with a run.
    int GetSurveyReferenceBoxTop(CDC& dc) const;
    // The pass/fail limits block (print_view_blocks.cpp).
    void BuildPassFailLimitsGrids(CDC& dc);
    // Lays the grid out whole in the area; answers its rectangle.
    CRect LayOutWholeGrid(CReportGrid& grid, const CRect& area, int keepColumnGroups);
    void DrawPassFailBlock(CDC& dc, int page);
    // The limit tables (print_view_limit_tables.cpp).
    void BuildLethalityTable(CDC& dc);
    // The report's frame pen, result colours and black-and-white flag.
    void ApplyGridColours(CReportGrid& grid) const;
    void BuildAlarmLimitsTable(CDC& dc);
    // The F0 report's parameter blocks (print_view_f0.cpp): built, laid out
    // below the run details or moved to the next page, and drawn on theirs.
    void LayOutF0ParameterGrids(CDC& dc);
    // The first result grid at the foot of the block below the run details
    // when it fits there, else the results start on page 2.
    void FitF0FirstPageResults(CDC& dc);
    // The product block beside the run details, ruled on its left and top.
    void DrawF0ProductBlock(CDC& dc);
    void DrawF0SummaryGrids(int page);
    void BuildF0DataGrids(CDC& dc);
    // The bake chart report (print_view_bake_chart.cpp).
    const CCureWindow* GetFirstCureWindow() const;
    void ComputeBakeChartLayout();
    void DrawBakeChartHeader(CDC& dc, int page);
    // The bake chart table: after the graph page of the bake chart report,
    // else from y on firstPage, where the sections before it end.
    void BuildBakeChartGrid(CDC& dc);
    void PlanBakeChartPages(int firstPage, int y);
    // The standard report's bake chart graph on its page, then the table's
    // slices; true once both are drawn (or there is neither).
    bool DrawBakeChartPage(CDC& dc, int page);
    void DrawTemperatureDifferenceGraphPage(CDC& dc, int page);

    void PlanF0DataPages();
    void DrawF0DataPage(CDC& dc, int page);
    // The F0 data pages' caption by their page mode: the F0 (or PU) data or
    // the log reductions.
    UINT F0DataCaption() const;
    // Tables continued in blocks (print_view_grid_blocks.cpp): whether page
    // n belongs to them (its slices recorded), the page of their last slice
    // (0: none), and page n's slices drawn.
    bool PlanGridBlocksPage(const std::vector<CReportGridPages*>& grids, std::vector<SF0DataGridInfo>& list,
                            const SGridBlocksLayout& layout, int page);
    static int GetLastGridBlocksPage(const std::vector<SF0DataGridInfo>& list);
    void DrawGridBlocksPage(const std::vector<CReportGridPages*>& grids, const std::vector<SF0DataGridInfo>& list,
                            int page);
    void BuildCertificateGrids(CDC& dc);
    void DrawCalibrationCertificatePage(CDC& dc, int page);
    int DrawCertificateHeading(CDC& dc, UINT textId, const CString& text, CFont* font, UINT format, int y);
    // Draws page n's slice of a grid continued over pages; true once its
    // last row is drawn (or it has none).
    bool DrawGridSlicePage(CDC& dc, int page, CReportGridPages* pages, const std::vector<SGridSlicePageInfo>& list);
    void DrawLimitTablesPage(CDC& dc, int page);
    // Prints rows of a grid (every column) at the rectangle, clipped to it
    // when the slice is a row cut at the page's bottom.
    void PrintRowsSlice(CDC& dc, CReportGridPages& pages, int startRow, int endRow, const CRect& rect, bool cut);
    // Plans a table continued over pages from y on firstPage; both follow
    // the table's last slice.
    void PlanGridSlices(CReportGridPages* pages, std::vector<SGridSlicePageInfo>& list, int& firstPage, int& y);
    // The audit trail (print_view_audit.cpp).
    void BuildAuditTrailGrid(CDC& dc);
    // The height of the audit trail's caption band.
    int GetAuditTrailBandHeight() const;
    bool PaginateAuditTrailPages(int page, int firstPage, int y);
    // Whether page n carries rows of a grid that continues over pages from
    // y on firstPage (slices recorded one a page).
    bool PaginateGridSlices(CReportGridPages& pages, std::vector<SGridSlicePageInfo>& list,
                            const SGridSliceLayout& layout, int page, int firstPage, int y);
    void DrawAuditTrailPage(CDC& dc, int page);
    // The SPC report (print_view_trend.cpp): its tables appended to the
    // result grids, and the list of its runs.
    STrendGridSource MakeTrendGridSource(int item) const;
    void AppendTrendGrids(CDC& dc, std::vector<SResultGrid>& grids);
    void AppendPrintedGrid(CDC& dc, std::vector<SResultGrid>& grids);
    // Where the SPC report's graphs end: above the results of every item
    // on a page each when each item fits under the same graph, else every
    // graph on a page of its own before its item's results.
    void FitTrendFirstPageResults(CDC& dc);
    // The trend's zoom and zoom mode as the job found them.
    void RestoreTrendZoom();
    void BuildTrendFileList(CDC& dc);
    void PlanTrendFileList();
    // Whether page n carries a list printed in columns side by side (its
    // columns recorded); draws page n's columns, true once the list's last
    // row is drawn or the page lies past the list.
    bool PlanListColumnsPage(CReportGridPages& pages, std::vector<SAlarmsPageInfo>& list,
                             const SListColumnsLayout& layout, int page);
    bool DrawListColumnsPage(CReportGridPages* pages, const std::vector<SAlarmsPageInfo>& list, int page);
    // The list reports (print_view_lists.cpp): the SPC file list and the
    // survey loggers; true once the list's last row is drawn.
    void BuildListReportGrids(CDC& dc);
    void PlanListReportPages();
    bool DrawListReportPage(CDC& dc, int page);
    // The chart dressed for paper in the rectangle, put back as it was
    // whatever happens while it prints. compact: the furnace survey's small
    // graph of a set point (no caption, no bars, no probe labels).
    void PrintGraph(CDC& dc, CGraph* chart, const CRect& target, int page, bool compact = false);

    CPrintOptions* m_options = nullptr;
    CGlobalOptions* m_globalOptions = nullptr;
    CUnitsFormatter* m_units = nullptr;
    CVekfile* m_run = nullptr;
    CTrendAnalysis* m_trend = nullptr;
    CGraph* m_graph = nullptr;
    CString m_documentFileName;
    SReportInstallation m_installation;
    bool m_extendedHeader = true;
    const CPredictor* m_predictor = nullptr;
    int m_predictorState = 0;
    std::vector<CString> m_bakeChartKeyRows;
    std::vector<int> m_bakeChartKeyMarkers;

    SResolvedReport m_report;
    SPrintPage m_page;
    SPageMetrics m_metrics;
    CRect m_margins;
    SPrinterEdges m_printerEdges;
    CRect m_pageRect;
    CRect m_contentRect;
    CRect m_graphRect;
    CRect m_runDetailsRect;
    CRect m_notesRect;
    CRect m_probeMapRect;
    CRect m_signatureBoxRect;
    CRect m_ovenSettingsRect;
    CRect m_ovenSettingsPrinted;
    std::unique_ptr<CReportGrid> m_ovenSettingsGrid;
    SNotesBlockLayout m_notesLayout;
    bool m_signatureBoxDrawn = false;
    std::unique_ptr<CReportGrid> m_alarmSummaryGrid;
    CRect m_alarmSummaryRect;
    std::unique_ptr<CReportGrid> m_alarmsGrid;
    std::unique_ptr<CReportGridPages> m_alarmsGridPages;
    std::vector<SAlarmsPageInfo> m_alarmPages;
    bool m_alarmsDone = false;
    SProbeMapDrawing m_probeMapDrawing;
    std::vector<CString> m_productTableLabels;
    std::vector<std::pair<CString, COLORREF>> m_surveyProductList;
    CRect m_travelDirectionRect;
    CRect m_probePairsRect;
    bool m_baselineFitsOnFirstPage = false;
    bool m_certificateLogoDrawn = false;
    std::vector<CRect> m_probePictureCells;
    std::vector<int> m_probePairNumbers;
    std::vector<std::string> m_exportSampleLines;
    int m_productTableRows = 0;
    std::unique_ptr<CReportGrid> m_lethalityGrid;
    std::unique_ptr<CReportGridPages> m_lethalityGridPages;
    std::vector<SGridSlicePageInfo> m_lethalityPages;
    bool m_lethalityDone = false;
    std::unique_ptr<CReportGrid> m_alarmLimitsGrid;
    std::unique_ptr<CReportGridPages> m_alarmLimitsGridPages;
    std::vector<SGridSlicePageInfo> m_alarmLimitsPages;
    bool m_alarmLimitsDone = false;
    std::unique_ptr<CReportGrid> m_f0ParameterGrids[2];
    int m_f0ParameterPages[2] = {0, 0};
    // Certificate report: per certificate its identity, equipment,
    // standards and readings tables, and the fonts they are written in.
    std::vector<std::unique_ptr<CPrintGrid>> m_certificateGrids[4];
    std::unique_ptr<CFont> m_certificateFonts[4];
    bool m_certificateGridsBuilt = false;
    int m_lastCertificateBottom = -1;
    CRect m_f0ParameterRects[2];
    // The F0 report's first page: the block below the run details and
    // whether the first result grid is printed at its foot.
    CRect m_f0DetailsRect;
    bool m_f0FitsOnFirstPage = false;
    int m_f0DataPageMode = 1;
    int m_f0LethalitySet = -1;
    CGraph* m_bakeChartGraph = nullptr;
    CGraph* m_f0Graph = nullptr;
    CGraph* m_graph3 = nullptr;
    int m_bakeChartGraphPage = 0;
    CGraph* m_temperatureDifferenceGraph = nullptr;
    CString m_temperatureDifferenceCaption;
    const CGXGrid* m_printedGrid = nullptr;
    CString m_printedGridCaption;
    int m_temperatureDifferenceGraphPage = 0;
    std::vector<std::unique_ptr<CReportGrid>> m_f0DataGrids;
    std::vector<std::unique_ptr<CReportGridPages>> m_f0DataGridPages;
    std::vector<SF0DataGridInfo> m_f0DataSlices;
    int m_f0DataLastPage = 0;
    CRect m_bakeChartLogoRect;
    CRect m_bakeChartBoxes[4];
    CRect m_bakeChartRunGraphRect;
    int m_bakeChartGridTop = 0;
    std::unique_ptr<CReportGrid> m_bakeChartGrid;
    std::unique_ptr<CReportGridPages> m_bakeChartGridPages;
    std::vector<SF0DataGridInfo> m_bakeChartSlices;
    std::unique_ptr<CPrintGrid> m_surveyReferenceGrid;
    CRect m_surveyReferenceRect;
    std::vector<UINT> m_surveyReferenceLabels;
    std::unique_ptr<CGNodedPcbWindow> m_printBoardWindow;
    std::unique_ptr<CG3DProbeWindow> m_print3DProbeWindow;
    std::unique_ptr<CReportGrid> m_passFailGrid1;
    std::unique_ptr<CReportGrid> m_passFailGrid2;
    CRect m_passFailLimitsRect;
    int m_passFailLimitsPage = 0;
    bool m_passFailLimitsDone = false;
    bool m_auditTrailUserColumn = true;
    std::unique_ptr<CReportGrid> m_auditTrailGrid;
    std::unique_ptr<CReportGridPages> m_auditTrailGridPages;
    std::vector<SGridSlicePageInfo> m_auditTrailPages;
    bool m_auditTrailDone = false;
    bool m_bakeChartDone = false;
    std::unique_ptr<CReportGrid> m_trendFilesGrid;
    std::unique_ptr<CReportGridPages> m_trendFilesGridPages;
    std::vector<SAlarmsPageInfo> m_trendFilesPages;
    bool m_trendFilesDone = false;
    int m_trendProbesLeftOut = 0;
    const SGraphViewContext* m_trendGraphContext = nullptr;
    std::unique_ptr<CResultsGraphView> m_trendPrintView;
    // The trend's item the screen shows (its current one when the job
    // began), the first result grid of the trend's and the item the job's
    // own view was last built for.
    int m_trendShownItem = -1;
    int m_firstTrendGrid = 0;
    int m_trendPrintItem = -1;
    CGraphView* m_screenGraphView = nullptr;
    // The trend's zoom and zoom mode when the job began: the item on screen
    // prints at it, and the trend has it again after the job.
    std::unique_ptr<CZoom> m_savedTrendZoom;
    int m_savedTrendZoomMode = 0;
    std::unique_ptr<CReportGrid> m_listGrid;
    std::unique_ptr<CReportGridPages> m_listGridPages;
    std::vector<SAlarmsPageInfo> m_listColumnPages;
    std::vector<SGridSlicePageInfo> m_listSlicePages;
    int m_currentY = 0;
    std::unique_ptr<CViewDataReportGrid> m_viewDataGrid;
    std::unique_ptr<CViewDataAnalysisParameters> m_viewDataParameters;
    std::vector<std::vector<SAnalysisResultsInfo>> m_viewDataPages;  // the blocks of each page
    int m_viewDataRun = -1;
    RunBatteries m_runBatteries;
    int m_rightColumnTop = 0;
    int m_resultsTop = 0;
    int m_pageCount = 0;
    int m_indicatorLeft = 0;
    bool m_monochrome = false;
    bool m_firstPagePrepared = false;
    bool m_pagesPlanned = false;
    bool m_reportComplete = false;
    bool m_resultsDone = false;
    SSurveyPicturePlan m_surveyPictures;
    std::vector<CRect> m_surveyPictureCells;
    bool m_surveyPicturesDone = false;
    bool m_surveyCellsDone = false;
    int m_surveySignOffPage = 0;
    CRect m_surveySignOffRect;
    std::unique_ptr<CReportGrid> m_surveyDetailsGrid;
    std::unique_ptr<CReportGridPages> m_surveyDetailsGridPages;
    std::vector<SGridSlicePageInfo> m_surveyDetailsPages;
    bool m_surveyDetailsDone = false;
    std::unique_ptr<CReportGrid> m_surveySetPointGrid;
    std::unique_ptr<CReportGridPages> m_surveySetPointGridPages;
    std::vector<SGridSlicePageInfo> m_surveySetPointPages;
    bool m_surveySetPointDone = false;
    int m_surveyNotesPage = 0;
    int m_surveyGraphPage = 0;
    std::vector<std::unique_ptr<CReportGrid>> m_surveyOffsetTables;
    std::vector<std::unique_ptr<CReportGridPages>> m_surveyOffsetTablePages;
    std::vector<SSurveyOffsetSlice> m_surveyOffsetSlices;
    std::vector<std::unique_ptr<CSurveyRangeReportGrid>> m_surveyRangeGrids;
    std::vector<std::unique_ptr<CReportGridPages>> m_surveyRangeGridPages;
    std::vector<SSurveyMeasureSlice> m_surveyMeasureSlices;
    int m_surveySetPointGraphHeight = 0;
    struct SSurveyOffsetHead
    {
        std::unique_ptr<CReportGrid> details;
        std::unique_ptr<CReportGridPages> pages;
        CString caption;
        int badge = 0;
    };
    std::vector<SSurveyOffsetHead> m_surveyOffsetHeads;
    struct SSurveyFactorTable
    {
        std::unique_ptr<CReportGrid> grid;
        std::unique_ptr<CReportGridPages> pages;
        int group = 0;
        bool readings = true;
    };
    std::vector<SSurveyFactorTable> m_surveyFactorTables;
    std::vector<SSurveyOffsetHead> m_surveyFactorHeads;
    std::vector<SSurveyFactorSlice> m_surveyFactorSlices;
    bool m_printAborted = false;
    bool m_cutShort = false;
    bool m_prepared = false;
    CString m_printTime;
    SCaptionNotes m_captionNotes;
    std::string m_graphError;

    std::unique_ptr<CFont> m_normalFont;
    std::unique_ptr<CFont> m_boldFont;
    std::unique_ptr<CFont> m_smallFont;
    std::unique_ptr<CFont> m_textFont;
    std::unique_ptr<CFont> m_textBoldFont;
    std::unique_ptr<CFont> m_largeBoldFont;
    std::unique_ptr<CFont> m_titleFont;
    std::unique_ptr<CFont> m_plainFont;
    std::vector<std::unique_ptr<CBrush>> m_brushes;  // alarm, red, green, black, white, amber

    std::vector<std::unique_ptr<CReportGrid>> m_resultGrids;
    std::vector<std::unique_ptr<CReportGridPages>> m_gridPages;
    CResultsPagination m_pagination;
    CPrinterInformation m_printerInformation;
    CPrintRunOrder m_runOrder;
};
