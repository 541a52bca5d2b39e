// The process-file password and the product pictures for printing that the
// analysis pages ask the main view for.
#include "kalvix/app/ui/kalvix_view.h"

#include "kalvix/analysisui/ui/analysis_page_requests.h"

int CKalvixView::OnProcessFilePassword(int, va_list) { return 0; }
int CKalvixView::OnRenderProductPicture(int, va_list) { return 0; }
