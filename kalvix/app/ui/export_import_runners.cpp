/*
 * Runs the results export and data import requests on top of the application object. A runner that
 * lacks something it needs returns IDCANCEL before touching the request; otherwise it stores the
 * outcome there and returns a dialog code. The exporters reach the analysis pane through callbacks
 * that look it up afresh at each call, so no pane pointer is kept between calls. RunResultsExport
 * handles a run or, without one, a trend analysis, while RunDownloadResultsExport writes straight
 * to a file with no dialog.
 */
#include "kalvix/app/ui/export_import_runners.h"

#include "kalvix/foundation/ui/drawing_helpers.h"

#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "kalvix/reports/ui/import/data_import_dlg.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/ui/spc_results_export_dlg.h"

#include <QImage>

namespace export_import_runners {

// The customisable feature of the position column and zone markers.
constexpr int kPositionFeatures = 368;

// Walks from the application through the main frame and the view, and gives null as soon as one
// link is missing, for instance before the main window exists.
CAnalysisView* MainAnalysisPane()
{
    CKalvixApp* app = CKalvixApp::GetApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    CKalvixView* view = frame ? frame->GetKalvixView() : nullptr;
    return view ? view->GetAnalysisView() : nullptr;
}


// The first matching test wins. No pane and a page of a kind not tested here both give
// kResultsPageOther.
int CurrentPageKind()
{
    const CAnalysisView* pane = MainAnalysisPane();
    if (!pane)
        return kResultsPageOther;
    if (pane->IsF0DataPageSelected())
        return kResultsPageF0Data;
    if (pane->IsTemperatureDifferenceDataPageSelected())
        return kResultsPageDifferenceData;
    if (pane->IsVNVDataPageSelected())
        return kResultsPageValueData;
    if (pane->IsBakeChartPageSelected())
        return kResultsPageBakeChart;
    return kResultsPageOther;
}

// The two callbacks capture nothing, so they stay valid after this function returns and may be
// copied into a dialog or exporter. Each can return null, and then the title may be left as the
// caller passed it.
SResultsGridSource PaneGrids()
{
    SResultsGridSource grids;
    grids.currentResultsGrid = [](CString& title) -> CGXGrid* {
        CAnalysisView* pane = MainAnalysisPane();
        const CAnalysisViewPage* page = pane ? pane->GetPage(-1) : nullptr;
        if (!page)
            return nullptr;
        const CAnalysisViewPageItem* item = page->GetItem(0);
        // A page without an item still yields the current grid, with an empty title.
        title = item ? item->GetTitle() : CString();
        return pane->GetCurrentGrid();
    };
    grids.findResultsSetGrid = [](int kind, int category, int type, CString& title) -> CGXGrid* {
        CAnalysisView* pane = MainAnalysisPane();
        const CAnalysisViewPage* page = pane ? pane->FindPageByResultsSet(kind, category, type, nullptr) : nullptr;
        CAnalysisViewPageItem* item = page ? page->GetItem(0) : nullptr;
        if (!item)
            return nullptr;
        // A page not shown yet may not have made its grid.
        if (!item->GetGrid())
            item->CreateContents();
        // The grid is asked for again in the return below because CreateContents may only just
        // have made it.
        title = item->GetTitle();
        return item->GetGrid();
    };
    return grids;
}

}  // namespace export_import_runners

// Needs a run, a path and the units formatter. Finish is called only if Export succeeded, and the
// request counts as written only when both did.
int RunDownloadResultsExport(SDownloadResultsExportRequest& request, QWidget* mainWindow)
{
    using namespace export_import_runners;
    CKalvixApp* app = CKalvixApp::GetApp();
    if (app == nullptr || request.run == nullptr || request.path.IsEmpty() || app->GetUnitsFormatter() == nullptr)
        return IDCANCEL;
    CAnalysisResultsExport exporter(mainWindow, app->GetUnitsFormatter(), 0, app->GetGlobalOptions(), PaneGrids());
    // The file target and name are set before Export, which is what sends the output to the file.
    exporter.m_bFile = 1;
    exporter.SetFileName(request.path.GetString());
    request.written = exporter.Export(request.run, 1) && exporter.Finish();
    return request.written ? IDOK : IDCANCEL;
}

int RunResultsExport(SResultsExportRequest& request, QWidget* mainWindow)
{
    using namespace export_import_runners;
    CKalvixApp* app = CKalvixApp::GetApp();
    if (!app)
        return IDCANCEL;
    if (!request.run) {
        // No run but a trend analysis: its values, the grid of the trend
        // page shown (or a picture of the view) or the trend graph.
        if (!request.trend || !app->GetUnitsFormatter() || !app->GetGlobalOptions())
            return IDCANCEL;
        // exportGrid captures the request, the application pointer and the window by reference.
        // That holds because the dialog using it is a local of this same block and is gone before
        // they are.
        CSPCResultsExportDlg::SOutlets outlets;
        outlets.exportGrid = [&](bool csv, bool toFile, const CString& fileName) {
            CAnalysisResultsExport exporter(mainWindow, app->GetUnitsFormatter(), csv ? 1 : 0, app->GetGlobalOptions(),
                                            PaneGrids());
            // Without toFile the exporter keeps its own default target, and fileName is not used.
            if (toFile) {
                exporter.m_bFile = 1;
                exporter.SetFileName(fileName.GetString());
            }
            // As for the run export, a failed first step skips Finish and reports false to the
            // dialog.
            return exporter.ExportTrendResults(request.trend) && exporter.Finish();
        };
        outlets.copyGraph = [] {
            CKalvixApp* application = CKalvixApp::GetApp();
            CMainFrame* frame = application ? application->GetMainFrame() : nullptr;
            CopyWindowImageToClipboard(frame ? frame->GetGraphView() : nullptr, nullptr);
        };
        CSPCResultsExportDlg dialog(mainWindow, request.trend, app->GetUnitsFormatter(), app->GetGlobalOptions(),
                                    std::move(outlets));
        const int result = static_cast<int>(dialog.DoModal());
        // The dialog only notes that a picture is wanted. It is copied after DoModal has returned,
        // whatever the result, and then counts as something written.
        if (dialog.m_bPicture)
            CopyWindowImageToClipboard(MainAnalysisPane(), nullptr);
        request.wroteSomething = dialog.m_bWroteSomething || dialog.m_bPicture != 0;
        return result;
    }
    CKalvixDoc* document = app->GetDocument();
    SResultsExportContext context;
    context.run = request.run;
    // The predictor is passed on only while the document is at its current prediction; otherwise,
    // or without a document, it is null.
    context.predictor = document && document->IsCurrentPrediction() ? document->FindPredictor() : nullptr;
    context.viewData = document ? document->GetViewDataParameters() : nullptr;
    // Without the features object, positionFeatures keeps the value the context was created with.
    if (CCustomizeableFeatures* features = app->GetCustomizeableFeatures())
        context.positionFeatures = features->IsFeatureShown(kPositionFeatures) != 0;
    context.grids = PaneGrids();
    // Given as a callback rather than a value, so the dialog gets the page shown at the moment it
    // asks.
    context.currentPageKind = [] { return CurrentPageKind(); };
    // Falls back to index 0 when there is no pane or it has no view options.
    context.calculationIndex = [] {
        const CAnalysisView* pane = MainAnalysisPane();
        const CAnalysisViewOptions* options = pane ? pane->GetViewOptions() : nullptr;
        return options ? options->m_nDataPageComboIndex : 0;
    };
    context.copyGraph = [] {
        CKalvixApp* application = CKalvixApp::GetApp();
        CMainFrame* frame = application ? application->GetMainFrame() : nullptr;
        CopyWindowImageToClipboard(frame ? frame->GetGraphView() : nullptr, nullptr);
    };
    CResultsExportDlg dialog(context, app->GetGlobalOptions(), app->GetDebugOptions(), app->GetUnitsFormatter(),
                             mainWindow);
    const int result = static_cast<int>(dialog.DoModal());
    // The analysis results as a picture: the pane as it is shown.
    if (result == IDOK && dialog.m_bExportAsImage)
        CopyWindowImageToClipboard(MainAnalysisPane(), nullptr);
    request.wroteSomething = dialog.m_bWroteSomething;
    return result;
}

// On IDOK release() hands the imported run over as a raw pointer, so from then on the caller has
// to delete it. Any other result sets request.run to null. A pointer already in that field is
// overwritten without being deleted.
int RunDataImport(SDataImportRequest& request, QWidget* mainWindow)
{
    CKalvixApp* app = CKalvixApp::GetApp();
    if (!app)
        return IDCANCEL;
    CDataImportDlg dialog(app->GetUnitsFormatter(), app->GetGlobalOptions(), mainWindow);
    const int result = static_cast<int>(dialog.DoModal());
    request.run = result == IDOK ? dialog.TakeResultRun().release() : nullptr;
    return result;
}
