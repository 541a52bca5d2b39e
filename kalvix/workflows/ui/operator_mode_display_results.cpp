#include "kalvix/workflows/ui/operator_mode_display_results.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/workflows/operator_results_layout.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/operator_mode_results_grid.h"
#include "kalvix/workflows/ui/operator_mode_wizard.h"

#include <algorithm>

namespace operator_mode_display_results {
namespace {
constexpr UINT kOperatorResultsPageTitle = 41220;
constexpr int kOperatorGridMargin = 4;
} // namespace
} // namespace operator_mode_display_results

COperatorModeWizardDisplayResults::COperatorModeWizardDisplayResults(COperatorModeWizard* wizard)
    : COperatorWizardGraphResultsDlg(IDD_OPERATOR_MODE_DISPLAY_RESULTS, wizard, nullptr, nullptr), m_pOwner(wizard)
{
    m_namePrefix = "OperatorWizardDisplayResults";
    m_bCreateOvenZones = 1;
    m_bCurveEditable = 0;
    m_pGrid = new COperatorModeWizardResultsGrid(this);
    AddControl(m_pGrid, IDC_OPERATOR_RESULTS_GRID);
}

COperatorModeWizardDisplayResults::~COperatorModeWizardDisplayResults() = default;

CString COperatorModeWizardDisplayResults::GetPageTitle()
{
    return OperatorModeText(operator_mode_display_results::kOperatorResultsPageTitle, "Results");
}

BOOL COperatorModeWizardDisplayResults::OnInitDialog()
{
    m_pGrid->InitGrid();
    COperatorWizardGraphResultsDlg::OnInitDialog();
    return TRUE;
}

void COperatorModeWizardDisplayResults::OnActivatePage(BOOL activate, BOOL forward)
{
    if (m_pOwner == nullptr)
        return;
    if (activate && forward) {
        IAppServices* services = GetAppServices();
        CVekfile* run = m_pOwner->GetDownloadedRun();
        SetRun(run);
        SetToleranceCurve(run != nullptr ? FirstToleranceCurveOf(run->GetProcessFile()) : nullptr);
        m_pGrid->SetRun(run);
        m_pGrid->SetOptions(m_pOwner->GetOptions());
        m_pGrid->SetFormatter(services != nullptr ? services->GetUnitsFormatter() : nullptr);
    }
    COperatorWizardGraphResultsDlg::OnActivatePage(activate, forward);
    if (activate)
        LayOutGrid();
}

int COperatorModeWizardDisplayResults::RefreshResultsGrid(int mode)
{
    m_pGrid->FillResults(mode != 0);
    return 1;
}

void COperatorModeWizardDisplayResults::LayOutGrid()
{
    using namespace operator_mode_display_results;
    const CVekfile* run = m_pOwner != nullptr ? m_pOwner->GetDownloadedRun() : nullptr;
    const int probes = run != nullptr ? run->GetProbeCount() : 0;
    // The header and at most ten probes; more scroll.
    const int rows = OperatorResultsVisibleRows(probes);
    int height = kOperatorGridMargin;
    for (int row = 0; row < COperatorModeWizardResultsGrid::kHeaderRows && row <= m_pGrid->GetRowCount(); ++row)
        height += m_pGrid->GetRowHeight(row);
    for (int row = 1; row < rows && row + 1 <= m_pGrid->GetRowCount(); ++row)
        height += m_pGrid->GetRowHeight(row + 1);
    m_nGridVisibleRows = rows;
    const int top = std::max(0, this->height() - height);
    m_pGrid->setGeometry(0, top, width(), height);
    const bool gridShown = m_pGrid->GetColCount() >= 1;
    m_pGrid->setVisible(gridShown);
    // The chart takes the rest, down to 4 pixels above the grid.
    const int chartBottom = gridShown ? top - kOperatorGridMargin : this->height();
    GetChart()->setGeometry(0, 0, width(), std::max(1, chartBottom));
}
