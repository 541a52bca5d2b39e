// Runs a print job of the report engine: to a PDF file, to a printer (with
// or without the print dialog) or into the print preview.
#pragma once

#include "kalvix/reports/ui/printview/print_view.h"
#include "platform/afx/afxstring.h"

#include <string>

class CGlobalOptions;
class CGXGrid;
class CGraph;
class CKalvixPreviewView;
class CPrintOptions;
class CTrendAnalysis;
class CUnitsFormatter;
class CVekfile;
class QPageSize;
class QPrinter;
struct SGraphViewContext;
class CGraphView;
class QWidget;

class CPredictor;

struct SPrintJob
{
    CPrintOptions* options = nullptr;
    CGlobalOptions* globalOptions = nullptr;
    CUnitsFormatter* units = nullptr;
    CVekfile* run = nullptr;
    CTrendAnalysis* trend = nullptr;
    // The prediction the printed run is the result of (null: none).
    const CPredictor* predictor = nullptr;
    // The document's prediction state (0: none set yet).
    int predictorState = 0;
    CGraph* graph = nullptr;
    // What the on-screen graph view reads (null: none); the SPC report
    // draws the items the screen does not show through it.
    const SGraphViewContext* graphContext = nullptr;
    // The on-screen graph view itself (null: none): the zooms it keeps for
    // the trend's items; the survey's graph per set point is printed at the
    // set point's window through it and its zoom put back after.
    CGraphView* graphView = nullptr;
    CString documentFileName;
    SReportInstallation installation;
    // The user's customisation shows the extended report header.
    bool extendedHeader = true;
    // The audit trail shows its user column.
    bool auditTrailUserColumn = true;
    // What the analysis pane's F0 data page shows (1: F0 minutes, 0: log
    // reductions); the F0 report's data pages follow it.
    int f0DataPageMode = 1;
    // The lethality set that page shows; negative: the one the F0
    // parameters have chosen.
    int f0LethalitySet = -1;
    // The chart of the analysis pane's bake chart page (null: none).
    CGraph* bakeChartGraph = nullptr;
    // The chart of that pane's F0 data page: the cumulative F0 of the
    // printed run (null: none); the F0 report prints it as its graph.
    CGraph* f0Graph = nullptr;
    // The on-screen graph view's second chart (null: none).
    CGraph* secondGraph = nullptr;
    // The run the analysis pane's view-data page has chosen (an overlay
    // index; -1: the run itself, or nothing chosen).
    int viewDataRun = -1;
    // The view-data settings the user chose (columns, alarms, zone badges;
    // null: the defaults).
    const CViewDataAnalysisParameters* viewDataParameters = nullptr;
    // The battery each radio-telemetry run reported while it recorded.
    CPrintView::RunBatteries runBatteries;
    // The chart of the analysis pane's temperature difference data page and
    // its caption (null: none); the standard report prints it on a page of
    // its own.
    CGraph* temperatureDifferenceGraph = nullptr;
    CString temperatureDifferenceCaption;
    // An on-screen grid printed after the result tables, with a caption line
    // below it (null: none); the profile-adjusted temperature edit page
    // prints its grid and notes so.
    const CGXGrid* printedGrid = nullptr;
    CString printedGridCaption;
};

class CPrintManager
{
public:
    // Sets the view up for the job.
    static void SetUpView(CPrintView& view, const SPrintJob& job);

    // Writes the report to the file (an empty path: a name made from the
    // local time in the reports folder) through a temporary file renamed at
    // the end, so a failed job leaves a file of that name as it was.
    // Answers the pages written, 0 when nothing was written (the user was
    // told why). "PDFAction" 1 opens the written file.
    static int PrintToPdf(const SPrintJob& job, const std::string& path, std::string* writtenPath = nullptr);
    // Prints on a printer that is set up already (its output may be a file).
    static int PrintToPrinter(const SPrintJob& job, QPrinter& printer);
    // What the printer says of itself (the pen counts read 0).
    static void MeasurePrinterCapabilities(QPrinter& printer, CPrinterInformation& description);
    // The print dialog, then the chosen printer measured; false when the
    // dialog was cancelled (the description stays as it was).
    static bool ReadPrinterInformation(CPrinterInformation& description, QWidget* parent);
    // The print dialog first; 0 when it was cancelled.
    static int Print(const SPrintJob& job, QWidget* parent);
    // The printer set-up: the printer, paper and colour that later print
    // jobs start from (the system's default printer before; the orientation
    // stays each report's own). False when the user cancelled.
    static bool PrinterSetUp(QWidget* parent);
    // A printer made ready as the printer set-up left it.
    static void ApplyPrinterChoice(QPrinter& printer);
    // The system's default printer again (tests).
    static void ForgetPrinterChoice();
    // The paper of the printer the next print goes to: the printer set-up's
    // choice, else the system's default printer's paper. False (paper left
    // as it is) when neither is known.
    static bool GetPrinterPaper(QPageSize& paper);
    // The preview in the main window's place; the preview deletes itself
    // when it closes and shows the main window again.
    static CKalvixPreviewView* PrintPreview(const SPrintJob& job, QWidget* mainWindow);
    // Closes an open preview drawn from a run, trend analysis or prediction
    // that is about to go (the program closes a run of its own accord while
    // the preview is up), before its pages could read it.
    static void ClosePreviewsOf(const CVekfile* run, const CTrendAnalysis* trend, const CPredictor* predictor);

    // The pages of a job on a device: page 1, 2, ... while the view asks for
    // them, at most maxPages (then the job counts as cut short). newPage
    // starts each page after the first; answers the pages drawn.
    template <class NewPage>
    static int RunPages(CPrintView& view, CDC& dc, int maxPages, NewPage newPage)
    {
        int pages = 0;
        for (int page = 1; view.ContinuePrinting(page); ++page) {
            if (page > maxPages) {
                view.SetCutShort();
                break;
            }
            if (page > 1 && !newPage())
                break;
            view.PrintPage(dc, page);
            pages = page;
        }
        return pages;
    }
    // Tells the user what a finished job of that many pages left out.
    static void ReportJobNotes(const CPrintView& view, int pages);
};
