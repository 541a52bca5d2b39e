// The analysis tool windows of the document that the analysis view opens:
// area-under-curve options, solar uniformity and the reflow baseline survey.
#include "kalvix/app/ui/kalvix_doc.h"

void CKalvixDoc::OpenAreaOptionsWindow() {}
void CKalvixDoc::CloseAreaOptionsWindow() {}
void CKalvixDoc::OpenSolarUniformityWindow() {}
void CKalvixDoc::CloseSolarUniformityWindow() {}
void CKalvixDoc::RunReflowBaselineSurveyWizard() {}
