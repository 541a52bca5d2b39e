#include "kalvix/workflows/ui/operator_mode_display_results.h"

#include "kalvix/model/run/vekfile.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/operator_mode_wizard.h"

#include <QVBoxLayout>

COperatorModeWizardDisplayResults::COperatorModeWizardDisplayResults(COperatorModeWizard* wizard)
    : CWizardDlgBase(IDD_OPERATOR_MODE_DISPLAY_RESULTS, wizard), m_pOwner(wizard)
{
    new QVBoxLayout(this);
}

COperatorModeWizardDisplayResults::~COperatorModeWizardDisplayResults() = default;

CString COperatorModeWizardDisplayResults::GetPageTitle()
{
    return OperatorModeText(41220, "Results");
}

void COperatorModeWizardDisplayResults::OnActivatePage(BOOL /*activate*/, BOOL /*forward*/)
{
}
