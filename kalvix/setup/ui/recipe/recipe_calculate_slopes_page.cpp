/*
 * Puts one or two slope times, a zone block and slope alarms on a wizard page that edits the
 * working slope set. LoadOwnControls fills the fields from that set and StoreOwnControls checks
 * the typed times before it changes the set. The alarm grid holds the flag for its row mode:
 * BeforeGridFill sets it from the set and StoreOwnControls saves the mode again. The constructor
 * has to create the controls first, since the later methods look them up by id.
 */
#include "kalvix/setup/ui/recipe/recipe_calculate_slopes_page.h"

#include "kalvix/analysisui/ui/alarm_grids/slope_alarm_grid.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "platform/ui/data_exchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace recipe_calculate_slopes_page {
constexpr UINT IDS_SLOPES_TITLE = 426;
} // namespace recipe_calculate_slopes_page

CRecipeSetupWizardCalculateSlopesDlg::CRecipeSetupWizardCalculateSlopesDlg(CWizard* wizard, COven* oven,
                                                                           CRecipe* recipe, int probeCount,
                                                                           int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation,
                                     {IDD, recipe_calculate_slopes_page::IDS_SLOPES_TITLE, 5, 0, IDC_GRID, 1, 3},
                                     std::make_unique<CSlopeAnalysisParameters>(), new CSlopeAlarmGrid),
      m_pOven(oven)
{
    QGridLayout* layout = OwnLayout();
    layout->addWidget(AddControl(new QLineEdit, IDC_FIRST_TIME), 0, 0);
    layout->addWidget(AddControl(new QLabel, IDC_FIRST_UNIT), 0, 1);
    layout->addWidget(AddControl(new QLabel, IDC_SECOND_LABEL), 1, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_SECOND_TIME), 1, 1);
    layout->addWidget(AddControl(new QLabel, IDC_SECOND_UNIT), 1, 2);
    // The cast holds because the constructor hands the base a CSlopeAlarmGrid; the same cast is
    // used in PerRowFlag.
    m_zones.Create(this, layout, 2, false, CProcessZoneBlock::GridHooks(static_cast<CSlopeAlarmGrid*>(m_grid)));
    m_zones.UseWizardRules(false);
    AttachZoneBlock(&m_zones, oven);
}

int* CRecipeSetupWizardCalculateSlopesDlg::PerRowFlag() const
{
    // The flag lives in the grid itself, so writing through this pointer changes the grid's own
    // mode and leaves the stored set alone.
    return &static_cast<CSlopeAlarmGrid*>(m_grid)->m_bCustomAlarms;
}

void CRecipeSetupWizardCalculateSlopesDlg::ResetDefaultAlarms()
{
    m_working->ResetAlarmParameters(0);
}

void CRecipeSetupWizardCalculateSlopesDlg::BeforeGridFill()
{
    // The grid lays its rows out by the stored mode.
    *PerRowFlag() = static_cast<CSlopeAnalysisParameters*>(m_working.get())->GetPerZoneAlarms();
}

BOOL CRecipeSetupWizardCalculateSlopesDlg::OnInitDialog()
{
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    const IAppServices* app = GetAppServices();
    // Without app services or a formatter the unit labels are left as they are.
    if (const CUnitsFormatter* formatter = app != nullptr ? app->GetUnitsFormatter() : nullptr) {
        const CString unit(TimeUnitLabel(*formatter).c_str());
        SetDlgItemText(IDC_FIRST_UNIT, unit);
        SetDlgItemText(IDC_SECOND_UNIT, unit);
    }
    return FALSE;
}

void CRecipeSetupWizardCalculateSlopesDlg::LoadOwnControls(CDataExchange* pDX)
{
    auto* slopes = static_cast<CSlopeAnalysisParameters*>(m_working.get());
    // Remembered for StoreOwnControls, which reads the second field only when it was shown here.
    m_bSecondTime = slopes->GetSeparateNegativePeriod() != 0;
    for (int id : {IDC_SECOND_LABEL, IDC_SECOND_TIME, IDC_SECOND_UNIT})
        GetDlgItem(id)->setVisible(m_bSecondTime);
    // The exchange works on local copies, so loading the page does not alter the set.
    CMilliseconds first = slopes->GetSlopePeriod();
    CMilliseconds second = slopes->GetNegativeSlopePeriod();
    CUnitsExchange::DDX_Time(pDX, IDC_FIRST_TIME, first);
    if (m_bSecondTime)
        CUnitsExchange::DDX_Time(pDX, IDC_SECOND_TIME, second);
    EnableDlgItem(IDC_FIRST_TIME, m_bEditable ? TRUE : FALSE);
    EnableDlgItem(IDC_SECOND_TIME, m_bEditable ? TRUE : FALSE);
}

void CRecipeSetupWizardCalculateSlopesDlg::StoreOwnControls(CDataExchange* pDX)
{
    auto* slopes = static_cast<CSlopeAnalysisParameters*>(m_working.get());
    // Both times share one range: 30 ms falls below the 50 ms minimum, and the maximum of
    // 604800000 ms is 7 x 24 x 3600 x 1000.
    const CMilliseconds shortest(kShortestSlopeTimeMs);
    const CMilliseconds longest(kLongestSlopeTimeMs);
    CMilliseconds first;
    CUnitsExchange::DDX_Time(pDX, IDC_FIRST_TIME, first);
    CUnitsExchange::DDV_Time(pDX, first.GetMilliseconds(), shortest, longest);
    // Starts from the set's own value, so a hidden second field writes back what was already
    // there.
    CMilliseconds second = slopes->GetNegativeSlopePeriod();
    if (m_bSecondTime) {
        CUnitsExchange::DDX_Time(pDX, IDC_SECOND_TIME, second);
        CUnitsExchange::DDV_Time(pDX, second.GetMilliseconds(), shortest, longest);
    }
    // The setters come after both range checks, so a check that ends the exchange leaves the set's
    // times unchanged.
    slopes->SetSlopePeriod(first);
    slopes->SetNegativeSlopePeriod(second);
    slopes->SetPerZoneAlarms(IsPerRowMode() ? 1 : 0);
}
