/*
 * Implements two wizard pages that can keep alarms per zone: maximum/minimum with a reference
 * temperature, and peak difference with a whole-profile option. Each wires a zone block to its
 * alarm grid during construction. The per-zone choice is stored in the parameters but used through
 * a flag inside the grid: BeforeGridFill copies it into the grid and StoreOwnControls writes it
 * back. The peak difference page ignores the probe count it is given and passes 0 to the base
 * class.
 */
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

// The cast relies on the constructor, which supplies a working copy of this type.
CMaximumMinimumAnalysisParameters* MaxMinOf(CAnalysisParameters* parameters)
{
    return static_cast<CMaximumMinimumAnalysisParameters*>(parameters);
}
} // namespace recipe_calculate_max_min_page

CRecipeSetupWizardCalculateMaxMinDlg::CRecipeSetupWizardCalculateMaxMinDlg(CWizard* wizard, COven* oven,
                                                                           CRecipe* recipe, int probeCount,
                                                                           int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation,
                                     {IDD, recipe_calculate_max_min_page::IDS_MAX_MIN_TITLE, 2, 0, IDC_GRID, 1, 3},
                                     std::make_unique<CMaximumMinimumAnalysisParameters>(0), new CMaxMinAlarmGrid),
      m_pOven(oven)
{
    QGridLayout* layout = OwnLayout();
    layout->addWidget(AddControl(new QLineEdit, IDC_REFERENCE), 0, 0);
    layout->addWidget(AddControl(new QLabel, IDC_REFERENCE_UNIT), 0, 1);
    // The reference edit takes row 0, so the zone block is given 1; the peak difference page has
    // no edit of its own and gives 0. The hooks point into the alarm grid, which the base class
    // already holds at this stage.
    m_zones.Create(this, layout, 1, false, CProcessZoneBlock::GridHooks(static_cast<CMaxMinAlarmGrid*>(m_grid)));
    m_zones.UseWizardRules(true);
    AttachZoneBlock(&m_zones, oven);
}

void CRecipeSetupWizardCalculateMaxMinDlg::BeforeGridFill()
{
    // The grid lays its rows out by the stored mode.
    *PerRowFlag() = recipe_calculate_max_min_page::MaxMinOf(m_working.get())->m_bAlarmsPerZone;
}

// Decides whether the window-spread alarm exists for this product. ResetDefaultAlarms and
// OnInitDialog both ask here, so the default list and the types on offer agree. Without options
// the answer is no.
bool CRecipeSetupWizardCalculateMaxMinDlg::OffersWindowSpread() const
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return false;
    // Never for the lite and Ambrel families.
    const int family = options->GetProductFamily();
    // The reflow family qualifies outright; the furnace family needs the export option as well.
    return family == kFamilyReflow || (family == kFamilyFurnace && options->GetBrenholdExport());
}

int* CRecipeSetupWizardCalculateMaxMinDlg::PerRowFlag() const
{
    // Points straight at the grid's own member, so a write through it changes the grid's mode, and
    // the pointer is good only while the grid lives.
    return &static_cast<CMaxMinAlarmGrid*>(m_grid)->m_bCustomAlarms;
}

void CRecipeSetupWizardCalculateMaxMinDlg::ResetDefaultAlarms()
{
    CMaximumMinimumAnalysisParameters* maxMin = recipe_calculate_max_min_page::MaxMinOf(m_working.get());
    // The reset comes first and the extra alarm is added afterwards, so it joins the fresh
    // defaults.
    maxMin->ResetAlarmParameters(recipe_calculate_max_min_page::kMaxMinDefaultMode);
    if (OffersWindowSpread())
        maxMin->AddDefaultAlarmParameters(CMaximumMinimumAnalysisParameters::alarmWindowSpread);
}

BOOL CRecipeSetupWizardCalculateMaxMinDlg::OnInitDialog()
{
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    // The type is added to the mask with a bitwise or, which leaves the types already offered in
    // place.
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
    // A local copy is exchanged, so showing the reference does not touch m_dNominal.
    double reference = maxMin->m_dNominal;
    CUnitsExchange::DDX_Temperature(pDX, IDC_REFERENCE, reference);
    EnableDlgItem(IDC_REFERENCE, m_bEditable ? TRUE : FALSE);
}

void CRecipeSetupWizardCalculateMaxMinDlg::StoreOwnControls(CDataExchange* pDX)
{
    CMaximumMinimumAnalysisParameters* maxMin = recipe_calculate_max_min_page::MaxMinOf(m_working.get());
    double reference = 0.0;
    CUnitsExchange::DDX_Temperature(pDX, IDC_REFERENCE, reference);
    const IAppServices* app = GetAppServices();
    const CUnitsFormatter* formatter = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    // The allowed range comes from the product's limits. If the services, the formatter or the
    // limits are absent, the range check is skipped and the value is stored as read.
    if (const CProductLimits* limits = formatter != nullptr ? formatter->GetProductLimits() : nullptr)
        CUnitsExchange::DDV_Temperature(pDX, reference, CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                        CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
    maxMin->m_dNominal = reference;
    // Counterpart of BeforeGridFill: the mode the user left the page in becomes the stored one.
    maxMin->m_bAlarmsPerZone = IsPerRowMode() ? 1 : 0;
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardCalculatePeakDiffDlg

CRecipeSetupWizardCalculatePeakDiffDlg::CRecipeSetupWizardCalculatePeakDiffDlg(CWizard* wizard, COven* oven,
                                                                               CRecipe* recipe, int /*probeCount*/,
                                                                               int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, 0, returnedFromCalculation,
                                     {IDD, recipe_calculate_max_min_page::IDS_PEAK_DIFF_TITLE, 6, 0, IDC_GRID, 1, 0},
                                     std::make_unique<CPeakDifferenceAnalysisParameters>(), new CPeakDifferenceAlarmGrid),
      m_pOven(oven)
{
    // The zone block's option box is the whole-profile option.
    static_assert(static_cast<int>(IDC_WHOLE_OPTION) == CProcessZoneBlock::IDC_ZONE_OPTION);
    // The assertion above matters because this class never creates the option box itself. The
    // block does so under its own id, and OnInitDialog reaches it through IDC_WHOLE_OPTION.
    m_zones.Create(this, OwnLayout(), 0, true,
                   CProcessZoneBlock::GridHooks(static_cast<CPeakDifferenceAlarmGrid*>(m_grid)));
    m_zones.UseWizardRules(true);
    AttachZoneBlock(&m_zones, oven);
}

void CRecipeSetupWizardCalculatePeakDiffDlg::BeforeGridFill()
{
    *PerRowFlag() = static_cast<CPeakDifferenceAnalysisParameters*>(m_working.get())->m_bAlarmsPerZone;
}

BOOL CRecipeSetupWizardCalculatePeakDiffDlg::OnInitDialog()
{
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    // Gives the block's option box this page's wording, after the base class has finished its own
    // initialization.
    SetDlgItemText(IDC_WHOLE_OPTION, LoadWizardString(recipe_calculate_max_min_page::IDS_PEAK_DIFF_WHOLE_OPTION));
    return FALSE;
}

int* CRecipeSetupWizardCalculatePeakDiffDlg::PerRowFlag() const
{
    // Valid because the constructor passed a CPeakDifferenceAlarmGrid; BeforeGridFill writes
    // through this pointer.
    return &static_cast<CPeakDifferenceAlarmGrid*>(m_grid)->m_bCustomAlarms;
}

void CRecipeSetupWizardCalculatePeakDiffDlg::ResetDefaultAlarms()
{
    m_working->ResetAlarmParameters(0);
}

void CRecipeSetupWizardCalculatePeakDiffDlg::StoreOwnControls(CDataExchange* /*pDX*/)
{
    // The per-zone choice is the one value this page stores itself, so there is nothing to
    // exchange or check.
    static_cast<CPeakDifferenceAnalysisParameters*>(m_working.get())->m_bAlarmsPerZone = IsPerRowMode() ? 1 : 0;
}
