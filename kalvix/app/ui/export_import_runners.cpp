#include "kalvix/app/ui/export_import_runners.h"

#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/ui/kalvix_app.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "kalvix/reports/ui/import/data_import_dlg.h"

namespace export_import_runners {

CAnalysisView* MainAnalysisPane()
{
    CKalvixApp* app = CKalvixApp::GetApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    CKalvixView* view = frame ? frame->GetKalvixView() : nullptr;
    return view ? view->GetAnalysisView() : nullptr;
}

}  // namespace export_import_runners

int RunResultsExport(SResultsExportRequest& request, QWidget* mainWindow)
{
    CKalvixApp* app = CKalvixApp::GetApp();
    if (!app || !request.run)
        return IDCANCEL;
    CKalvixDoc* document = app->GetDocument();
    SResultsExportContext context;
    context.run = request.run;
    context.predictor = document && document->IsCurrentPrediction() ? document->FindPredictor() : nullptr;
    context.grids.currentResultsGrid = [](CString& title) -> CGXGrid* {
        CAnalysisView* pane = export_import_runners::MainAnalysisPane();
        const CAnalysisViewPage* page = pane ? pane->GetPage(-1) : nullptr;
        if (!page)
            return nullptr;
        title = page->GetTitle();
        return pane->GetCurrentGrid();
    };
    context.grids.findResultsSetGrid = [](int kind, int category, int type, CString& title) -> CGXGrid* {
        CAnalysisView* pane = export_import_runners::MainAnalysisPane();
        const CAnalysisViewPage* page = pane ? pane->FindPageByResultsSet(kind, category, type, nullptr) : nullptr;
        const CAnalysisViewPageItem* item = page ? page->GetItem(0) : nullptr;
        if (!item)
            return nullptr;
        title = page->GetTitle();
        return item->GetGrid();
    };
    CResultsExportDlg dialog(context, app->GetGlobalOptions(), app->GetDebugOptions(), app->GetUnitsFormatter(),
                             mainWindow);
    const int result = static_cast<int>(dialog.DoModal());
    request.wroteSomething = dialog.m_bWroteSomething;
    return result;
}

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
