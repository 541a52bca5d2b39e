#include "kalvix/setup/ui/recipe/recipe_calculate_max_min_page.h"

#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/peak_difference_alarm_grid.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace recipe_calculate_max_min_page {
constexpr UINT IDS_MAX_MIN_TITLE = 423;
constexpr UINT IDS_PEAK_DIFF_TITLE = 427;
constexpr UINT IDS_PEAK_DIFF_WHOLE_OPTION = 40566;
constexpr int kMaxMinDefaultMode = 0;

CMaximumMinimumAnalysisParameters* MaxMinOf(CAnalysisParameters* parameters)
{
    return static_cast<CMaximumMinimumAnalysisParameters*>(parameters);
}
} // namespace recipe_calculate_max_min_page

CRecipeSetupWizardCalculateMaxMinDlg::CRecipeSetupWizardCalculateMaxMinDlg(CWizard* wizard, COven* oven,
                                                                           CRecipe* recipe, int probeCount,
                                                                           int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation,
                                     {IDD, recipe_calculate_max_min_page::IDS_MAX_MIN_TITLE, 2, 0, IDC_GRID, false, 1, 3},
                                     std::make_unique<CMaximumMinimumAnalysisParameters>(0), new CMaxMinAlarmGrid),
      m_pOven(oven)
{
    QGridLayout* layout = OwnLayout();
    layout->addWidget(AddControl(new QLineEdit, IDC_REFERENCE), 0, 0);
    layout->addWidget(AddControl(new QLabel, IDC_REFERENCE_UNIT), 0, 1);
    m_zones.Create(this, layout, 1);
}

bool CRecipeSetupWizardCalculateMaxMinDlg::OffersWindowSpread() const
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return false;
    const int family = options->GetProductFamily();
    return family == kFamilyReflow || (family == kFamilyFurnace && options->GetBrenholdExport());
}

int* CRecipeSetupWizardCalculateMaxMinDlg::PerRowFlag() const
{
    return &static_cast<CMaxMinAlarmGrid*>(m_grid)->m_bCustomAlarms;
}

void CRecipeSetupWizardCalculateMaxMinDlg::ResetDefaultAlarms()
{
    CMaximumMinimumAnalysisParameters* maxMin = recipe_calculate_max_min_page::MaxMinOf(m_working.get());
    maxMin->ResetAlarmParameters(recipe_calculate_max_min_page::kMaxMinDefaultMode);
    if (OffersWindowSpread())
        maxMin->AddDefaultAlarmParameters(CMaximumMinimumAnalysisParameters::alarmWindowSpread);
}

BOOL CRecipeSetupWizardCalculateMaxMinDlg::OnInitDialog()
{
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    if (OffersWindowSpread())
        static_cast<CMaxMinAlarmGrid*>(m_grid)->m_nOfferedTypeMask |= CMaximumMinimumAnalysisParameters::alarmWindowSpread;
    const IAppServices* app = GetAppServices();
    if (const CUnitsFormatter* formatter = app != nullptr ? app->GetUnitsFormatter() : nullptr)
        SetDlgItemText(IDC_REFERENCE_UNIT, CString(formatter->GetTemperatureUnitText().c_str()));
    return FALSE;
}

void CRecipeSetupWizardCalculateMaxMinDlg::LoadOwnControls(CDataExchange* pDX)
{
    CMaximumMinimumAnalysisParameters* maxMin = recipe_calculate_max_min_page::MaxMinOf(m_working.get());
    double reference = maxMin->m_dNominal;
    CUnitsExchange::DDX_Temperature(pDX, IDC_REFERENCE, reference);
    m_zones.Exchange(pDX, m_pOven, *maxMin);
    EnableDlgItem(IDC_REFERENCE, m_bEditable ? TRUE : FALSE);
    if (!m_bEditable) {
        const int zoneIds[] = {CRecipeCalculateZoneBlock::IDC_WHOLE, CRecipeCalculateZoneBlock::IDC_EACH_ZONE,
                               CRecipeCalculateZoneBlock::IDC_RANGES, CRecipeCalculateZoneBlock::IDC_RANGE_EDIT};
        for (int id : zoneIds)
            EnableDlgItem(id, FALSE);
    }
}

void CRecipeSetupWizardCalculateMaxMinDlg::StoreOwnControls(CDataExchange* pDX)
{
    CMaximumMinimumAnalysisParameters* maxMin = recipe_calculate_max_min_page::MaxMinOf(m_working.get());
    double reference = 0.0;
    CUnitsExchange::DDX_Temperature(pDX, IDC_REFERENCE, reference);
    const IAppServices* app = GetAppServices();
    const CUnitsFormatter* formatter = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    if (const CProductLimits* limits = formatter != nullptr ? formatter->GetProductLimits() : nullptr)
        CUnitsExchange::DDV_Temperature(pDX, reference, CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                        CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
    m_zones.Exchange(pDX, m_pOven, *maxMin);
    maxMin->m_dNominal = reference;
    maxMin->m_bAlarmsPerZone = IsPerRowMode() ? 1 : 0;
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardCalculatePeakDiffDlg

CRecipeSetupWizardCalculatePeakDiffDlg::CRecipeSetupWizardCalculatePeakDiffDlg(CWizard* wizard, COven* oven,
                                                                               CRecipe* recipe, int /*probeCount*/,
                                                                               int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, 0, returnedFromCalculation,
                                     {IDD, recipe_calculate_max_min_page::IDS_PEAK_DIFF_TITLE, 6, 0, IDC_GRID, false, 1, 0},
                                     std::make_unique<CPeakDifferenceAnalysisParameters>(), new CPeakDifferenceAlarmGrid),
      m_pOven(oven)
{
    QGridLayout* layout = OwnLayout();
    m_zones.Create(this, layout, 0);
    layout->addWidget(AddControl(new QCheckBox, IDC_WHOLE_OPTION), 1, 0, 1, 4);
    for (int id : {CRecipeCalculateZoneBlock::IDC_WHOLE, CRecipeCalculateZoneBlock::IDC_EACH_ZONE,
                   CRecipeCalculateZoneBlock::IDC_RANGES})
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::clicked, this, [this] { RefreshControls(); });
}

BOOL CRecipeSetupWizardCalculatePeakDiffDlg::OnInitDialog()
{
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    SetDlgItemText(IDC_WHOLE_OPTION, LoadWizardString(recipe_calculate_max_min_page::IDS_PEAK_DIFF_WHOLE_OPTION));
    return FALSE;
}

int* CRecipeSetupWizardCalculatePeakDiffDlg::PerRowFlag() const
{
    return &static_cast<CPeakDifferenceAlarmGrid*>(m_grid)->m_bCustomAlarms;
}

void CRecipeSetupWizardCalculatePeakDiffDlg::ResetDefaultAlarms()
{
    m_working->ResetAlarmParameters(0);
}

void CRecipeSetupWizardCalculatePeakDiffDlg::LoadOwnControls(CDataExchange* pDX)
{
    m_zones.Exchange(pDX, m_pOven, *m_working);
    GetDlgItemAs<QCheckBox>(IDC_WHOLE_OPTION)->setChecked(m_working->GetZoneCalculation().GetLiveRunOption() != 0);
}

void CRecipeSetupWizardCalculatePeakDiffDlg::StoreOwnControls(CDataExchange* pDX)
{
    m_zones.Exchange(pDX, m_pOven, *m_working);
    m_working->GetZoneCalculation().SetLiveRunOption(GetDlgItemAs<QCheckBox>(IDC_WHOLE_OPTION)->isChecked() ? 1 : 0);
}

void CRecipeSetupWizardCalculatePeakDiffDlg::RefreshControls()
{
    CRecipeSetupWizardCalculateDlg::RefreshControls();
    // The option belongs to the whole-profile calculation.
    const bool whole = IsDlgButtonChecked(CRecipeCalculateZoneBlock::IDC_WHOLE) != 0;
    EnableDlgItem(IDC_WHOLE_OPTION, m_bEditable && m_bLoaded && whole ? TRUE : FALSE);
}
