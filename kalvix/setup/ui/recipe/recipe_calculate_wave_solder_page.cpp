/*
 * Runs the wizard page for a wave-solder analysis: contact time, an optional temperature range, a
 * level or pallet setting that depends on the recipe type, and the alarms. AfterCopyFromStored
 * gathers the stored alarms into the flat list in m_working that the grid edits, and
 * LoadOwnControls fills the remaining controls from m_working. StoreOwnControls checks the entries
 * and keeps them in members, and WriteBack moves those members, the check boxes and the alarms
 * into the stored analysis. Thus WriteBack relies on StoreOwnControls having run first.
 */
#include "kalvix/setup/ui/recipe/recipe_calculate_wave_solder_page.h"

#include "kalvix/analysisui/ui/alarm_grids/wave_solder_alarm_grid.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace recipe_calculate_wave_solder_page {
constexpr UINT IDS_WAVE_SOLDER_TITLE = 171;
constexpr int kWaveRecipePallet = 7;
constexpr int kWaveRecipeLevel = 11;

// An unchecked cast, used for both the stored and the working set. The constructor creates the
// working set as CWaveSolderAnalysisParameters, and the stored one has to be of that type too.
CWaveSolderAnalysisParameters* WaveOf(CAnalysisParameters* parameters)
{
    return static_cast<CWaveSolderAnalysisParameters*>(parameters);
}
} // namespace recipe_calculate_wave_solder_page

CRecipeSetupWizardCalculateWaveSolderDlg::CRecipeSetupWizardCalculateWaveSolderDlg(CWizard* wizard, CRecipe* recipe,
                                                                                   int probeCount,
                                                                                   int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation,
                                     {IDD, recipe_calculate_wave_solder_page::IDS_WAVE_SOLDER_TITLE,
                                      CWaveSolderAnalysisParameters::kTypeCode, 0, IDC_GRID, 1, 3},
                                     std::make_unique<CWaveSolderAnalysisParameters>(), new CWaveSolderAlarmGrid)
{
    QGridLayout* layout = OwnLayout();
    layout->addWidget(AddControl(new QLineEdit, IDC_CONTACT_TIME), 0, 0);
    layout->addWidget(AddControl(new QLabel, IDC_CONTACT_TIME_UNIT), 0, 1);
    layout->addWidget(AddControl(new QCheckBox, IDC_USE_RANGE), 1, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_RANGE_LOW), 1, 1);
    layout->addWidget(AddControl(new QLabel, IDC_RANGE_LOW_UNIT), 1, 2);
    layout->addWidget(AddControl(new QLineEdit, IDC_RANGE_HIGH), 1, 3);
    layout->addWidget(AddControl(new QLabel, IDC_RANGE_HIGH_UNIT), 1, 4);
    layout->addWidget(AddControl(new QCheckBox, IDC_PALLET), 2, 0);
    layout->addWidget(AddControl(new QCheckBox, IDC_USE_LEVEL), 3, 0);
    layout->addWidget(AddControl(new QLabel, IDC_LEVEL_LABEL), 3, 1);
    layout->addWidget(AddControl(new QLineEdit, IDC_LEVEL), 3, 2);
    layout->addWidget(AddControl(new QLabel, IDC_LEVEL_UNIT), 3, 3);
    // These two boxes switch edits on and off, so a click reapplies the rules. The pallet box
    // governs no other control and needs no handler.
    for (int id : {static_cast<int>(IDC_USE_RANGE), static_cast<int>(IDC_USE_LEVEL)})
        connect(GetDlgItemAs<QCheckBox>(id), &QCheckBox::clicked, this, [this] { ApplyCheckRules(); });
}

int CRecipeSetupWizardCalculateWaveSolderDlg::RecipeType() const
{
    // Without a recipe the page is that of a contact-sensor machine.
    return m_pRecipe != nullptr ? m_pRecipe->GetRecipeType() : recipe_calculate_wave_solder_page::kWaveRecipePallet;
}

BOOL CRecipeSetupWizardCalculateWaveSolderDlg::OnInitDialog()
{
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    // Without a units formatter the unit labels stay empty; the page itself still works.
    if (const IAppServices* app = GetAppServices(); app != nullptr && app->GetUnitsFormatter() != nullptr) {
        const CUnitsFormatter* formatter = app->GetUnitsFormatter();
        SetDlgItemText(IDC_CONTACT_TIME_UNIT, CString(TimeUnitLabel(*formatter).c_str()));
        const CString unit(formatter->GetTemperatureUnitText().c_str());
        for (int id : {static_cast<int>(IDC_RANGE_LOW_UNIT), static_cast<int>(IDC_RANGE_HIGH_UNIT),
                       static_cast<int>(IDC_LEVEL_UNIT)})
            SetDlgItemText(id, unit);
    }
    // The focus is set by hand, and FALSE tells the dialog framework, by the MFC convention, not
    // to move it to the first control.
    GetDlgItem(IDC_CONTACT_TIME)->setFocus();
    return FALSE;
}

void CRecipeSetupWizardCalculateWaveSolderDlg::OnActivatePage(BOOL show, BOOL forward)
{
    using namespace recipe_calculate_wave_solder_page;
    // The recipe type is looked at again on each forward entry, as it may have changed on an
    // earlier page. Type 11 shows the four level controls, type 7 the pallet box, and other types
    // show neither. Coming back from a later page leaves the visibility as it was.
    if (show && forward) {
        const bool level = RecipeType() == kWaveRecipeLevel;
        for (int id : {static_cast<int>(IDC_USE_LEVEL), static_cast<int>(IDC_LEVEL_LABEL),
                       static_cast<int>(IDC_LEVEL), static_cast<int>(IDC_LEVEL_UNIT)})
            GetDlgItem(id)->setVisible(level);
        GetDlgItem(IDC_PALLET)->setVisible(RecipeType() == kWaveRecipePallet);
    }
    CRecipeSetupWizardCalculateDlg::OnActivatePage(show, forward);
}

void CRecipeSetupWizardCalculateWaveSolderDlg::AfterCopyFromStored(CAnalysisParameters* stored)
{
    // The grid edits the flat list of the analysis's alarms.
    const CWaveSolderAnalysisParameters* wave = recipe_calculate_wave_solder_page::WaveOf(stored);
    CWaveSolderAnalysisParameters* working = recipe_calculate_wave_solder_page::WaveOf(m_working.get());
    // Collects the alarms of the stored analysis into the working set as one list. WriteBack does
    // the reverse with DistributeAlarmParameters.
    wave->GatherAlarmParameters(working);
    auto* grid = static_cast<CWaveSolderAlarmGrid*>(m_grid);
    // The grid takes its mode and recipe type from here, so both must be set before it is filled.
    grid->m_bCustomAlarms = wave->m_nAlarmEditorSwitch;
    grid->m_nRecipeKind = RecipeType();
}

void CRecipeSetupWizardCalculateWaveSolderDlg::LoadOwnControls(CDataExchange* pDX)
{
    const CWaveSolderAnalysisParameters* wave = recipe_calculate_wave_solder_page::WaveOf(m_working.get());
    m_nContactMs = wave->m_slope.GetSlopePeriod().GetMilliseconds();
    CUnitsExchange::DDX_Time(pDX, IDC_CONTACT_TIME, m_nContactMs);
    // Without a stored range the two members keep their present values, 0.0 on a new page, and the
    // edits show those. The level below works the same way.
    if (const CRiseFallRange* range = wave->m_rise.GetRange(0)) {
        m_dRangeLow = range->GetLow();
        m_dRangeHigh = range->GetHigh();
    }
    if (wave->m_level.GetLevelCount() > 0)
        m_dLevel = wave->m_level.GetLevel(0);
    GetDlgItemAs<QCheckBox>(IDC_USE_RANGE)->setChecked(wave->m_nRiseTimeSwitch != 0);
    CUnitsExchange::DDX_Temperature(pDX, IDC_RANGE_LOW, m_dRangeLow);
    CUnitsExchange::DDX_Temperature(pDX, IDC_RANGE_HIGH, m_dRangeHigh);
    CUnitsExchange::DDX_Temperature(pDX, IDC_LEVEL, m_dLevel);
    GetDlgItemAs<QCheckBox>(IDC_PALLET)->setChecked(wave->m_nContactOption != 0);
    GetDlgItemAs<QCheckBox>(IDC_USE_LEVEL)->setChecked(wave->m_nLevelSwitch != 0);
}

void CRecipeSetupWizardCalculateWaveSolderDlg::StoreOwnControls(CDataExchange* pDX)
{
    CUnitsExchange::DDX_Time(pDX, IDC_CONTACT_TIME, m_nContactMs);
    // The accepted contact time runs from 50 ms to 604800000 ms, which is 604800 s or 7 days.
    CUnitsExchange::DDV_Time(pDX, m_nContactMs, CMilliseconds(kShortestContactMs), CMilliseconds(kLongestContactMs));
    if (IsDlgButtonChecked(IDC_USE_RANGE)) {
        // The entries go into locals first, so the members change only after both temperatures and
        // their order have been checked. With the box unticked the edits are not read at all.
        double low = 0.0;
        double high = 0.0;
        CUnitsExchange::DDX_Temperature(pDX, IDC_RANGE_LOW, low);
        ValidateProductTemperature(pDX, low);
        CUnitsExchange::DDX_Temperature(pDX, IDC_RANGE_HIGH, high);
        ValidateProductTemperature(pDX, high);
        // Equal bounds are refused as well: 100 and 100 fail, 100 and 101 pass. PrepareEditCtrl
        // names the upper edit as the one at fault before Fail ends the exchange.
        if (high <= low) {
            ShowMessageBox(IDS_RANGE_ORDER, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
            pDX->PrepareEditCtrl(IDC_RANGE_HIGH);
            pDX->Fail();
        }
        m_dRangeLow = low;
        m_dRangeHigh = high;
    }
    // The level is read only where its controls are shown and in use, so a leftover text in a
    // hidden edit cannot block the page.
    if (RecipeType() == recipe_calculate_wave_solder_page::kWaveRecipeLevel && IsDlgButtonChecked(IDC_USE_LEVEL)) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_LEVEL, m_dLevel);
        ValidateProductTemperature(pDX, m_dLevel);
    }
}

// Moves the page's state into the stored analysis. The switches come from the check boxes and the
// numbers from the members StoreOwnControls filled.
void CRecipeSetupWizardCalculateWaveSolderDlg::WriteBack(CAnalysisParameters* stored)
{
    using namespace recipe_calculate_wave_solder_page;
    CWaveSolderAnalysisParameters* wave = WaveOf(stored);
    const bool range = IsDlgButtonChecked(IDC_USE_RANGE) != 0;
    wave->m_nRiseTimeSwitch = range ? 1 : 0;
    wave->m_nAlarmEditorSwitch = IsPerRowMode() ? 1 : 0;
    wave->DistributeAlarmParameters(m_working.get());
    wave->m_slope.SetSlopePeriod(CMilliseconds(m_nContactMs));
    if (range) {
        // Starts from the range already stored, so whatever else it holds besides the two bounds
        // is kept. Further ranges are not touched, and an empty list gets its first entry.
        CRiseFallRange first;
        if (const CRiseFallRange* kept = wave->m_rise.GetRange(0))
            first = *kept;
        first.SetLow(m_dRangeLow);
        first.SetHigh(m_dRangeHigh);
        if (wave->m_rise.GetRangeCount() > 0)
            wave->m_rise.SetRange(0, first);
        else
            wave->m_rise.AddRange(first);
    }
    // Each recipe type writes just its own setting: type 11 the level, type 7 the pallet option.
    // The setting of the other type stays as stored.
    if (RecipeType() == kWaveRecipeLevel) {
        wave->m_nLevelSwitch = IsDlgButtonChecked(IDC_USE_LEVEL) ? 1 : 0;
        // A ticked box replaces the whole level list with this one level and selects it. An
        // unticked box clears the switch but leaves the stored levels in place.
        if (wave->m_nLevelSwitch) {
            wave->m_level.ClearLevels();
            wave->m_level.AddLevel(m_dLevel, 1, -1);
            wave->m_level.SetSelectedLevel(0);
        }
    } else if (RecipeType() == kWaveRecipePallet) {
        wave->m_nContactOption = IsDlgButtonChecked(IDC_PALLET) ? 1 : 0;
    }
}

// Hands out the address of the grid's own field, so the caller reads and changes the mode directly
// in the grid. The pointer is valid as long as the grid.
int* CRecipeSetupWizardCalculateWaveSolderDlg::PerRowFlag() const
{
    return &static_cast<CWaveSolderAlarmGrid*>(m_grid)->m_bCustomAlarms;
}

void CRecipeSetupWizardCalculateWaveSolderDlg::ResetDefaultAlarms()
{
    CWaveSolderAnalysisParameters* working = recipe_calculate_wave_solder_page::WaveOf(m_working.get());
    // The defaults are built in a temporary analysis for the working set's oven type and the
    // grid's probe count. They are then gathered in the same way as stored alarms, because the
    // grid needs the flat list.
    CWaveSolderAnalysisParameters defaults;
    defaults.ResetAlarmParameters(nullptr, working->m_nOvenTypeCode, m_grid->m_nProbeCount);
    defaults.GatherAlarmParameters(working);
}

void CRecipeSetupWizardCalculateWaveSolderDlg::ApplyCheckRules()
{
    // Nothing can be edited until the page is loaded, whatever the boxes say.
    const bool editable = m_bEditable && m_bLoaded;
    const BOOL range = editable && IsDlgButtonChecked(IDC_USE_RANGE) ? TRUE : FALSE;
    EnableDlgItem(IDC_RANGE_LOW, range);
    EnableDlgItem(IDC_RANGE_HIGH, range);
    EnableDlgItem(IDC_LEVEL, editable && IsDlgButtonChecked(IDC_USE_LEVEL) ? TRUE : FALSE);
}

void CRecipeSetupWizardCalculateWaveSolderDlg::RefreshControls()
{
    CRecipeSetupWizardCalculateDlg::RefreshControls();
    const BOOL editable = m_bEditable && m_bLoaded ? TRUE : FALSE;
    // The range and level edits are missing from this list because they also depend on their
    // boxes. ApplyCheckRules settles them at the end.
    for (int id : {static_cast<int>(IDC_CONTACT_TIME), static_cast<int>(IDC_USE_RANGE), static_cast<int>(IDC_PALLET),
                   static_cast<int>(IDC_USE_LEVEL)})
        EnableDlgItem(id, editable);
    static_cast<CWaveSolderAlarmGrid*>(m_grid)->EnableGrid(editable);
    ApplyCheckRules();
}
