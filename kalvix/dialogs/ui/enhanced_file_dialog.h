// The program's open and save dialog for every kind of document: beside
// the file list a preview of the selected file (a run's traces, an oven's
// zones, a recipe's or process file's summary, a product, a tolerance curve,
// a measurement correction, a bake chart's cure windows, a trend, furnace
// classes, a picture), recognised by the class stored at the kind's root.
// An open dialog may insist on one kind at OK, ask a callback whether a
// file will do, and cancel itself after a time-out. With a file-chooser
// handler installed (tests) the handler answers instead of the window, and
// the answer passes the same checks as OK.
#pragma once

#include "kalvix/dialogs/document_kinds.h"
#include "kalvix/dialogs/ui/v4_file_dialog.h"
#include "kalvix/foundation/milliseconds.h"

#include <functional>
#include <memory>
#include <vector>

class CBakeChartAnalysisDisplayOptions;
class CBakeChartAnalysisParameters;
class CBakeChartGraph;
class CFurnaceClassSpecification;
class CGOvenPreview;
class CGProbeResultPreview;
class CGTolerancePreview;
class CGXGrid;
class CMeasurementCorrection;
class CProbeColors;
class COven;
class CProcessFile;
class CRecipe;
class CStaticBitmapDisplay;
class CTimer;
class CTrendAnalysis;
class CTrendAnalysisPreview;
class CProduct;
class CToleranceCurve;
class CUnitsFormatter;
class CVekfile;
class QFrame;
class QLabel;
class CBitmap;

class CEnhancedFileDialog : public CV4FileDialog
{
    Q_OBJECT

public:
    // Answers (1, full path of the first file) at OK: 0 refuses it.
    using AcceptCallback = std::function<int(int, const CString&)>;

    CEnhancedFileDialog(BOOL open, const char* defaultExtension, const char* fileName, DWORD flags,
                        const char* filter, QWidget* parent, const CUnitsFormatter* formatter,
                        const CString& expectedClass, const CString& rootPath, CGProbeResultPreview* runPreview,
                        CGOvenPreview* ovenPreview, CGTolerancePreview* tolerancePreview, int closeTimer,
                        const CMilliseconds& timeOut);
    ~CEnhancedFileDialog() override;

    // Set before the modal run.
    void SetFirstTemperatureFlag(int flag) { m_firstTemperature = flag; }
    void SetProcessPreviewLayout(int layout) { m_processLayout = layout; }
    // Empties the file name after the first folder change (a dialog opened
    // in a chosen folder).
    void SetClearNameFlag(int on) { m_clearName = on; }
    // The previews of wave-solder (3, 5), timed and type-4 ovens.
    void SetOvenPreviews(CGOvenPreview* waveSolder, CGOvenPreview* timed, CGOvenPreview* type4);
    void SetToleranceInnerColour(COLORREF colour) { m_innerColour = colour; }
    void SetToleranceOuterColour(COLORREF colour) { m_outerColour = colour; }
    void SetBackgroundColour(COLORREF colour) { m_backgroundColour = colour; }
    // The user's probe colours for the bake-chart and trend previews.
    void SetProbeColours(const CProbeColors* colours) { m_probeColours = colours; }
    // The document's bake-chart display options (not owned; null: the
    // chart's own): colours, patterns and outlines of the previewed chart.
    void SetBakeChartDisplayOptions(const CBakeChartAnalysisDisplayOptions* options)
    {
        m_bakeChartDisplayOptions = options;
    }
    // The grid preview's font: the options' grid font height when their
    // grid-font flag is set, else the dialog's own.
    void SetGridFont(int flag, int height)
    {
        m_gridFontFlag = flag;
        m_gridFontHeight = height;
    }
    void SetTitleText(const CString& title);
    void SetInitialFolder(const CString& folder);
    // One dialog is open at a time: the callback belongs to the class.
    static void SetAcceptCallback(AcceptCallback callback);
    // The windows that show a product: a board in 3-D, the product's
    // probes in 3-D (a rack or oven load), or its picture with the probe
    // map.
    enum class EProductPreview
    {
        ProbeMap,
        Probes3D,
        Board
    };
    // These windows come from the application: given the frame, the loaded
    // product (a board for EProductPreview::Board), the probes to show, the
    // kind of window and the window of that kind it gave before in this
    // dialog (null the first time), it answers the window to show (the
    // dialog owns it; null: it has no such window, and the dialog falls
    // back to the next kind). A null product asks the given window to let
    // go of the product it shows, which is about to be deleted.
    using ProductPreviewMaker = std::function<QWidget*(QWidget* frame, CProduct* product, int probes,
                                                      EProductPreview kind, QWidget* previous)>;
    static void SetProductPreviewMaker(ProductPreviewMaker maker);

    // IDOK or IDCANCEL.
    INT_PTR DoModal();

    int GetSelectedFileCount() const { return static_cast<int>(m_accepted.size()); }
    CString GetSelectedFile(int index) const;
    CString GetPathName() const { return GetSelectedFile(0); }
    int GetFilterIndex() const { return m_filterIndex; }
    BOOL IsBoardFilterSelected() const { return m_boardFilterMode && m_boardFilterChosen; }
    BOOL IsTimedOut() const { return m_timedOut; }
    CTimer* GetCloseTimer() const { return m_closeTimer.get(); }

    // The selection, folder and type changes and OK.
    void OnFileNameChange() override;
    void OnFolderChange() override;
    void OnTypeChangeNotify(int filterIndex);
    // 0 accepts; 1 keeps the dialog open.
    int OnFileNameOK();
    // The time-out: the dialog is cancelled.
    void OnCloseTimer();
    // Shows the preview of a file (the selection change without the list).
    void PreviewFile(const CString& path);

    // What the preview shows now (null: nothing).
    QWidget* GetCurrentPreview() const { return m_current; }
    QFrame* GetPreviewFrame() const { return m_frame; }
    CGXGrid* GetGrid() const { return m_grid.get(); }
    // The bake-chart graph the dialog made (null before the first bake chart).
    CBakeChartGraph* GetBakeChartGraph() const { return m_bakeChart.get(); }
    EDocumentKind GetPreviewedKind() const { return m_previewedKind; }
    int GetLoadCount() const { return m_loads; }

    // The preview operations.
    void ShowRunPreview(const CString& path);
    void ShowProcessFilePreview(const CString& path);
    void ShowOvenPreview(const CString& path);
    void ShowRecipePreview(const CString& path, int recipeKind);
    void ShowNoPreviewNotice();
    void ShowToleranceCurvePreview(const CString& path);
    void ShowFurnaceClassPreview(const CString& path);
    void ShowMeasurementCorrectionPreview(const CString& path);
    void ShowBakeChartPreview(const CString& path);
    void ShowTrendAnalysisPreview(const CString& path);
    void ShowProductPreview(const CString& path, int board);
    void ShowBoardRunPreview(const CString& path, int board);
    bool ShowPicturePreview(const CString& path);

    // The summary grids.
    void FillRecipeGrid();
    void FillProcessFileGrid();
    void FillFurnaceClassGrid();
    void FillMeasurementCorrectionGrid();
    void GetRecipeSpeedRow(const CRecipe* recipe, CString& label, CString& value) const;

    void accept() override;
    void done(int result) override;

private:
    bool PrepareSetupObjects(int recipeKind, int board = 0);
    // The run preview set up for a run the dialog holds.
    void ShowRunInPreview(CVekfile* run);
    void ShowPreviewWindow(QWidget* window);
    void HidePreview();
    // The application's window of that kind showing the product (null: none).
    QWidget* MakeProductWindow(EProductPreview kind, CProduct* product, int probes);
    CGXGrid* PrepareGrid();
    void FinishGrid(int rows, int columns);
    CString GetExpectedKindText() const;
    // The OK check of the chosen names (file names in the folder).
    int CheckChosenNames(const CString& folder, const std::vector<CString>& names);

    const CUnitsFormatter* m_formatter = nullptr;
    CString m_expectedClass;
    CString m_rootPath;
    CString m_title;
    CString m_initialFolder;
    QFrame* m_frame = nullptr;
    QWidget* m_current = nullptr;
    CGProbeResultPreview* m_runPreview = nullptr;
    CGOvenPreview* m_ovenPreview = nullptr;
    CGOvenPreview* m_waveSolderPreview = nullptr;
    CGOvenPreview* m_timedPreview = nullptr;
    CGOvenPreview* m_type4Preview = nullptr;
    CGTolerancePreview* m_tolerancePreview = nullptr;
    std::unique_ptr<CVekfile> m_run;
    std::unique_ptr<CToleranceCurve> m_curve;
    std::unique_ptr<CFurnaceClassSpecification> m_furnaceClasses;
    std::unique_ptr<CMeasurementCorrection> m_correction;
    std::unique_ptr<CTrendAnalysis> m_trend;
    std::unique_ptr<CTrendAnalysisPreview> m_trendPreview;
    std::unique_ptr<CBakeChartAnalysisParameters> m_bakeChartParameters;
    std::unique_ptr<CBakeChartGraph> m_bakeChart;
    // One window per product preview kind, in EProductPreview's order.
    std::unique_ptr<QWidget> m_productWindows[3];
    std::unique_ptr<CGXGrid> m_grid;
    std::unique_ptr<CStaticBitmapDisplay> m_picture;
    std::unique_ptr<CBitmap> m_bitmap;
    std::unique_ptr<QLabel> m_notice;
    std::unique_ptr<CTimer> m_closeTimer;
    CString m_previewed;
    EDocumentKind m_previewedKind = EDocumentKind::None;
    int m_loads = 0;
    int m_firstTemperature = 1;
    int m_processLayout = 1;
    int m_clearName = 0;
    COLORREF m_innerColour = 0x008000;
    COLORREF m_outerColour = 0xFFFF00;
    COLORREF m_backgroundColour = 0xFFFFFF;
    const CProbeColors* m_probeColours = nullptr;
    const CBakeChartAnalysisDisplayOptions* m_bakeChartDisplayOptions = nullptr;
    int m_gridFontFlag = 0;
    int m_gridFontHeight = -12;
    BOOL m_multiple = FALSE;
    BOOL m_boardFilterMode = FALSE;
    BOOL m_boardFilterChosen = FALSE;
    BOOL m_timedOut = FALSE;
    int m_filterIndex = 1;
    std::vector<CString> m_accepted;
};
