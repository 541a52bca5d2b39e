/*
 * Lets the user pick the two probes whose temperature difference is analysed, above a fixed list
 * of alarms. OnInitDialog fills both combo boxes with probe items that carry the probe index as
 * data. LoadOwnControls and StoreOwnControls translate between those indices and box positions,
 * working directly on the working set. The boxes must be filled before a stored probe can be
 * selected in them.
 */
#include "kalvix/setup/ui/recipe/recipe_calculate_temp_diff_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/temperature_difference_alarm_grid.h"
#include "kalvix/analysisui/ui/texts/probe_choice_lists.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/options/global_options.h"

#include <QGridLayout>

namespace recipe_calculate_temp_diff_page {
constexpr UINT IDS_TEMP_DIFF_TITLE = 24147;

// The cast is unchecked; it fits m_working because the constructor creates that set as a
// temperature difference set.
CTemperatureDifferenceAnalysisParameters* TempDiffOf(CAnalysisParameters* parameters)
{
    return static_cast<CTemperatureDifferenceAnalysisParameters*>(parameters);
}

// The item whose data is the probe index (the first when none is).
void SelectTempDiffProbe(CProbeColourComboBox* box, int probe)
{
    // findData gives -1 for an unknown probe. With items for probes 2, 5 and 7, probe 5 selects
    // position 1, while probe 4 falls back to position 0 and a later store would then save probe
    // 2. An empty box gets -1, meaning no selection.
    const int item = box->findData(probe);
    box->setCurrentIndex(item >= 0 ? item : (box->count() > 0 ? 0 : -1));
}

// Keeps the previous probe when nothing is selected or the item's data is not a number. The 0 used
// for an empty selection is never returned, because ok stays false in that case.
int SelectedTempDiffProbe(const CProbeColourComboBox* box, int previous)
{
    bool ok = false;
    const int probe = box->currentIndex() >= 0 ? box->currentData().toInt(&ok) : 0;
    return ok ? probe : previous;
}
} // namespace recipe_calculate_temp_diff_page

CRecipeSetupWizardCalculateTempDiffDlg::CRecipeSetupWizardCalculateTempDiffDlg(CWizard* wizard, CRecipe* recipe,
                                                                               int probeCount,
                                                                               int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation,
                                     {IDD, recipe_calculate_temp_diff_page::IDS_TEMP_DIFF_TITLE,
                                      CTemperatureDifferenceAnalysisParameters::kTypeCode, 0, IDC_GRID, 1, 3},
                                     std::make_unique<CTemperatureDifferenceAnalysisParameters>(0),
                                     new CTemperatureDifferenceAlarmGrid),
      m_pFirst(new CProbeColourComboBox(TRUE)), m_pSecond(new CProbeColourComboBox(TRUE))
{
    QGridLayout* layout = OwnLayout();
    layout->addWidget(AddControl(m_pFirst, IDC_FIRST_PROBE), 0, 0);
    layout->addWidget(AddControl(m_pSecond, IDC_SECOND_PROBE), 0, 1);
}

BOOL CRecipeSetupWizardCalculateTempDiffDlg::OnInitDialog()
{
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    // The alarms have no probes of their own and the list is fixed.
    GetDlgItem(IDC_ADD_ALARM)->setVisible(false);
    GetDlgItem(IDC_DELETE_ALARM)->setVisible(false);
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    // Both colour tables are needed to fill the boxes. Without them this step adds no items, and
    // storing from an empty box keeps the set's probes.
    if (options == nullptr || options->GetLoggerColors() == nullptr || options->GetProbeColors() == nullptr)
        return FALSE;
    // Both boxes are filled with the same arguments, so they offer the same probes in the same
    // order.
    for (CProbeColourComboBox* box : {m_pFirst, m_pSecond}) {
        box->SetProbeColors(options->GetProbeColors());
        FillProbeComboBox(box, options->GetProbeColors(), options->GetLoggerColors(), nullptr, m_nProbeCount, false,
                          false, nullptr);
        // A first selection for a filled box; LoadOwnControls replaces it with the set's probe.
        if (box->count() > 0)
            box->setCurrentIndex(0);
    }
    m_pFirst->setFocus();
    return FALSE;
}

void CRecipeSetupWizardCalculateTempDiffDlg::LoadOwnControls(CDataExchange* /*pDX*/)
{
    using namespace recipe_calculate_temp_diff_page;
    const CTemperatureDifferenceAnalysisParameters* difference = TempDiffOf(m_working.get());
    SelectTempDiffProbe(m_pFirst, difference->GetProbeA());
    SelectTempDiffProbe(m_pSecond, difference->GetProbeB());
}

void CRecipeSetupWizardCalculateTempDiffDlg::StoreOwnControls(CDataExchange* /*pDX*/)
{
    using namespace recipe_calculate_temp_diff_page;
    CTemperatureDifferenceAnalysisParameters* difference = TempDiffOf(m_working.get());
    // The probe indices are the items' data, not their positions.
    difference->SetProbeA(SelectedTempDiffProbe(m_pFirst, difference->GetProbeA()));
    // Both runs become -1 on every store, whatever the set held before, since the page has no
    // control for choosing a run.
    difference->SetRunA(-1);
    difference->SetProbeB(SelectedTempDiffProbe(m_pSecond, difference->GetProbeB()));
    difference->SetRunB(-1);
}

void CRecipeSetupWizardCalculateTempDiffDlg::RefreshControls()
{
    CRecipeSetupWizardCalculateDlg::RefreshControls();
    // The boxes follow the same two conditions, editable and loaded, and are set after the base
    // has refreshed its own controls.
    const BOOL editable = m_bEditable && m_bLoaded ? TRUE : FALSE;
    m_pFirst->setEnabled(editable);
    m_pSecond->setEnabled(editable);
}

void CRecipeSetupWizardCalculateTempDiffDlg::SetUpAlarmGrid(CAlarmGrid& grid, CAnalysisParameters* parameters) const
{
    // The base goes first so that the two settings below override whatever it gives the grid.
    CRecipeSetupWizardCalculateDlg::SetUpAlarmGrid(grid, parameters);
    // This is the grid's own count, set to zero because these alarms have no probes. The page's
    // m_nProbeCount is separate and still decides how many probes the boxes offer.
    grid.m_nProbeCount = 0;
    grid.m_bOption2 = 1;
}
