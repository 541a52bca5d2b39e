// What the analysis pages ask of the main view: parameter and bake-chart
// files, the process-file password and product pictures for printing.
#include "kalvix/app/ui/kalvix_view.h"

#include "kalvix/analysisui/ui/analysis_page_requests.h"

int CKalvixView::OnBakeChartFile(int, va_list) { return 0; }
int CKalvixView::OnImportBakeChartCsv(int, va_list) { return 0; }
int CKalvixView::OnAnalysisParametersFile(int, va_list) { return 0; }
bool CKalvixView::ValidateBakeChartFile(const CString&) { return false; }
bool CKalvixView::ValidateBakeChartToleranceCurve(const CString&) { return false; }
bool CKalvixView::ValidateBakeChartCsv(const CString&) const { return false; }
void CKalvixView::RegisterPageCallbacks() {}
