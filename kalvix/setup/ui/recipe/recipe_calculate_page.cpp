/*
 * Carries one analysis set of the recipe through its page: DoDataExchange copies it into a working
 * copy, fills the alarm grid from that, and on saving checks the entries, stores them into the
 * working copy and hands it to WriteBack. OnActivatePage starts a load at each show, after it has
 * worked out m_bEditable. That flag and m_bLoaded, which a completed grid fill sets, together
 * decide whether rows may be added, deleted, switched or stored. Derived pages join in at fixed
 * points through virtual hooks, so the order of the steps is part of their contract. The factory
 * at the end picks the page class for a template id.
 */
#include "kalvix/setup/ui/recipe/recipe_calculate_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/rising_temp_alarm_grid.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/setup/ui/recipe/process_analysis_zone_block.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_max_min_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_area_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_rise_fall_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_slopes_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_time_at_page.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_cook_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_humidity_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_kiln_pages.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_ramp_up_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_set_pages.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_solar_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_temp_diff_page.h"
#include "kalvix/setup/ui/recipe/recipe_calculate_wave_solder_page.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace recipe_calculate_page {
constexpr UINT IDS_CALCULATE_LOCKED_NOTE = 40100;
constexpr UINT IDS_CALCULATE_ADD_ALARM = 40559;
constexpr UINT IDS_CALCULATE_DELETE_ALARM = 40560;
constexpr UINT IDS_CALCULATE_MODE_COMMON = 33538;
constexpr UINT IDS_CALCULATE_MODE_PER_ROW = 33539;
constexpr UINT IDS_ZONE_WHOLE = 40562;
constexpr UINT IDS_ZONE_EACH = 40563;
} // namespace recipe_calculate_page

// The kind is copied into m_kind, so callers can pass a temporary braced list. The grid comes in
// as a bare pointer and becomes a child of the page once it is in the layout, which is how Qt
// comes to delete it with the page.
CRecipeSetupWizardCalculateDlg::CRecipeSetupWizardCalculateDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                                               int* returnedFromCalculation,
                                                               const SCalculatePageKind& kind,
                                                               std::unique_ptr<CAnalysisParameters> working,
                                                               CAlarmGrid* grid)
    : CWizardDlgBase(kind.templateId, wizard), m_pRecipe(recipe), m_nProbeCount(probeCount),
      m_pReturnedFromCalculation(returnedFromCalculation), m_kind(kind), m_working(std::move(working)), m_grid(grid)
{
    m_nHelpId = kind.templateId;
    auto* layout = new QGridLayout(this);
    m_ownLayout = new QGridLayout;
    // Row 0 is reserved here and stays empty until a derived constructor adds controls through
    // OwnLayout(). The base constructor has finished by then, so the layout exists.
    layout->addLayout(m_ownLayout, 0, 0, 1, 3);
    m_grid->setMinimumSize(360, 120);
    layout->addWidget(AddControl(m_grid, kind.gridId), 1, 0, 1, 3);
    layout->addWidget(AddControl(new QPushButton, IDC_ADD_ALARM), 2, 0);
    layout->addWidget(AddControl(new QPushButton, IDC_DELETE_ALARM), 2, 1);
    layout->addWidget(AddControl(new QPushButton, IDC_MODE), 2, 2);
    auto* note = new QLabel;
    note->setWordWrap(true);
    layout->addWidget(AddControl(note, IDC_LOCKED_NOTE), 3, 0, 1, 3);
    // Only the grid's row stretches, so extra height goes to the alarm list and not to the buttons
    // or the note.
    layout->setRowStretch(1, 1);
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_ALARM), &QPushButton::clicked, this, [this] { OnAddAlarm(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_ALARM), &QPushButton::clicked, this, [this] { OnDeleteAlarm(); });
    connect(GetDlgItemAs<QPushButton>(IDC_MODE), &QPushButton::clicked, this, [this] { OnModeSwitch(); });
}

// Defaulted here and not in the header, because the header only declares CAnalysisParameters and
// the unique_ptr needs the full type to delete the working copy.
CRecipeSetupWizardCalculateDlg::~CRecipeSetupWizardCalculateDlg() = default;

CString CRecipeSetupWizardCalculateDlg::GetPageTitle()
{
    return oven_setup_wizard_pages::IndustryText(m_kind.titleId);
}

int CRecipeSetupWizardCalculateDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(m_kind.templateId);
}

BOOL CRecipeSetupWizardCalculateDlg::OnInitDialog()
{
    using namespace recipe_calculate_page;
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(IDS_CALCULATE_LOCKED_NOTE));
    SetDlgItemText(IDC_ADD_ALARM, LoadWizardString(IDS_CALCULATE_ADD_ALARM));
    SetDlgItemText(IDC_DELETE_ALARM, LoadWizardString(IDS_CALCULATE_DELETE_ALARM));
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    // The columns and the mode are passed as lambdas, so they are worked out when asked for and
    // follow a later mode switch. On the maximum/minimum page the probe column is 3 in the common
    // list and 4 in the per-row list; a fixed number would be wrong after the switch.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid, [this] { return kalvix::settings::SAlarmGridColumns{m_kind.checkColumn, 2, ProbeColumn()}; },
        [this] { return NotifiesTypeChanges() && IsPerRowMode(); }, [this] { OnAlarmTypeStored(); });
    return FALSE;
}

// Hiding the page does nothing here. The lock is read again at each show, so a recipe unlocked
// between two visits becomes editable. The flag must be set before UpdateData, because the load
// passes it to the grid and to the zone block.
void CRecipeSetupWizardCalculateDlg::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (!show)
        return;
    // Every page of a recipe locked by its password is only shown.
    m_bEditable = m_pRecipe == nullptr || !m_pRecipe->IsPasswordProtected() || m_pRecipe->IsUnlocked();
    // The flag belongs to the caller and is set at every show, for a locked recipe as well. A null
    // pointer means that no report is wanted.
    if (m_pReturnedFromCalculation != nullptr)
        *m_pReturnedFromCalculation = 1;
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(!m_bEditable);
    // This copies the recipe's set over the working copy again, so edits that were not written
    // back do not survive the next show.
    UpdateData(FALSE);
}

// Loads when m_bSaveAndValidate is false and saves when it is true. Both directions look the
// stored set up anew, and both end without touching anything if there is none.
void CRecipeSetupWizardCalculateDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    CUnitsFormatter* formatter = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    CAnalysisParameters* stored = FindStored();
    if (!pDX->m_bSaveAndValidate) {
        // Cleared before the first early return. Otherwise a load that gives up would keep the
        // flag of the previous visit, and the next save would write old rows into the recipe.
        m_bLoaded = false;
        if (stored == nullptr || options == nullptr || formatter == nullptr)
            return;
        m_working->CopyFrom(stored);
        // The hook runs before the grid is given the parameters, because it may change which
        // alarms they hold. The ramp-up page takes out the alarms that its second grid shows.
        AfterCopyFromStored(stored);
        SetUpAlarmGrid(*m_grid, m_working.get());
        if (m_pZones != nullptr)
            LoadZoneBlock();
        BeforeGridFill();
        m_grid->FillGrid();
        // Must be set before RefreshControls(), which would otherwise disable the buttons and
        // cells of a page that has just loaded.
        m_bLoaded = true;
        LoadOwnControls(pDX);
        if (m_pZones != nullptr) {
            m_pZones->Exchange(pDX);
            m_pZones->SetEditable(m_bEditable);
        }
        RefreshControls();
        return;
    }
    // A locked recipe keeps what it holds; a page that loaded nothing
    // stores nothing.
    if (!m_bLoaded || !m_bEditable || stored == nullptr)
        return;
    // The grid is checked here but stored further down, once the zone ranges and the page's own
    // controls have been through the exchange too.
    DDV_Grid(pDX, m_grid);
    if (m_pZones != nullptr)
        m_pZones->Exchange(pDX);
    StoreOwnControls(pDX);
    m_grid->StoreGrid();
    if (m_pZones != nullptr)
        m_pZones->Store(m_working->GetZoneCalculation());
    // The recipe's set comes last. If a check above stops the exchange, only the working copy can
    // have changed, and the next load replaces that.
    WriteBack(stored);
}

// Both pointers are kept without ownership and must stay valid as long as the page exchanges data.
// Attach before the first load, since DoDataExchange skips the zone steps while m_pZones is null,
// and after the block's two choice controls exist, since their texts are set here.
void CRecipeSetupWizardCalculateDlg::AttachZoneBlock(CProcessZoneBlock* zones, const COven* oven)
{
    using namespace recipe_calculate_page;
    m_pZones = zones;
    m_pZoneOven = oven;
    SetDlgItemText(CProcessZoneBlock::IDC_WHOLE_OVEN, LoadWizardString(IDS_ZONE_WHOLE));
    SetDlgItemText(CProcessZoneBlock::IDC_EACH_ZONE, LoadWizardString(IDS_ZONE_EACH));
}

// Needs an attached block. The zone count and the by-zone option go into the grid first, then the
// block works out the choice text and its count from the working copy's zone calculation. Without
// an oven the zone count is 0.
void CRecipeSetupWizardCalculateDlg::LoadZoneBlock()
{
    m_grid->m_nZoneCount = m_pZoneOven != nullptr ? m_pZoneOven->GetHeatedZoneCount() : 0;
    m_grid->m_bOption1 = m_pZones->AlarmsByZone() ? 1 : 0;
    CString text;
    int count = 0;
    m_pZones->Initialise(m_pZoneOven, nullptr, m_working->GetZoneCalculation(), false, text, count);
    GiveZoneChoices(text, count);
}

void CRecipeSetupWizardCalculateDlg::GiveZoneChoices(const CString& text, int count)
{
    m_grid->SetZoneChoiceList(text, count);
}

// Takes the grid and the parameters as arguments so that a page with a second grid can prepare it
// in the same way. The grid keeps a bare pointer to the parameters, which must therefore outlive
// its use. Without application services the formatter and the colours are null.
void CRecipeSetupWizardCalculateDlg::SetUpAlarmGrid(CAlarmGrid& grid, CAnalysisParameters* parameters) const
{
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    grid.m_pUnitsFormatter = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    grid.m_nProbeCount = m_nProbeCount;
    grid.m_pProbeColours = options != nullptr ? options->GetProbeColors() : nullptr;
    grid.m_pAnalysisParameters = parameters;
    grid.SetVekfile(nullptr);
    grid.m_bEditable = m_bEditable ? 1 : 0;
}

// The value and both limits are in Celsius, whatever unit the user sees. With limits of 0 and 300,
// an entry of 320 fails the exchange. If the services, the formatter or the limits are missing,
// the check is skipped and the value is accepted.
void CRecipeSetupWizardCalculateDlg::ValidateProductTemperature(CDataExchange* pDX, double celsius)
{
    const IAppServices* app = GetAppServices();
    const CUnitsFormatter* formatter = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    if (const CProductLimits* limits = formatter != nullptr ? formatter->GetProductLimits() : nullptr)
        CUnitsExchange::DDV_Temperature(pDX, celsius, CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                        CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
}

// Replaces the whole stored set. A page whose working copy holds only some of the alarms has to
// override this, or the alarms it took out on loading would be lost from the recipe.
void CRecipeSetupWizardCalculateDlg::WriteBack(CAnalysisParameters* stored)
{
    stored->CopyFrom(m_working.get());
}

void CRecipeSetupWizardCalculateDlg::OnAlarmTypeStored()
{
    m_grid->OnAlarmTypeChanged();
}

// Type and instance together select the set; the rising-temperature page asks for 29 and 0.
// Without a recipe the result is null as well, and the page then neither loads nor stores.
CAnalysisParameters* CRecipeSetupWizardCalculateDlg::FindStored() const
{
    return m_pRecipe != nullptr ? m_pRecipe->FindAnalysisParameters(m_kind.type, m_kind.instance) : nullptr;
}

// Has to run after each change to the rows or the mode, because the state of the Delete button and
// the text of the mode button depend on them.
void CRecipeSetupWizardCalculateDlg::RefreshControls()
{
    using namespace recipe_calculate_page;
    const BOOL editable = m_bEditable && m_bLoaded ? TRUE : FALSE;
    EnableDlgItem(IDC_ADD_ALARM, editable);
    // A grid without alarms shows a placeholder, which is no alarm and must not be offered for
    // deletion.
    EnableDlgItem(IDC_DELETE_ALARM, editable && !m_grid->IsPlaceholderShown() ? TRUE : FALSE);
    if (m_grid->GetRowCount() > 0)
        m_grid->EnableAllCells(editable);
    // The zone column follows the zone choice.
    if (m_pZones != nullptr && m_bLoaded)
        m_pZones->UpdateZoneControls(false);
    // Pages without a mode switch leave just below, before the visibility of Add and Delete is
    // touched. The ramp-up page relies on this: it hides both once in OnInitDialog and they stay
    // hidden.
    GetDlgItem(IDC_MODE)->setVisible(PerRowFlag() != nullptr);
    if (PerRowFlag() == nullptr)
        return;
    const bool perRow = IsPerRowMode();
    GetDlgItem(IDC_ADD_ALARM)->setVisible(perRow);
    GetDlgItem(IDC_DELETE_ALARM)->setVisible(perRow);
    // The button names the mode it leads to, not the current one: while the per-row list is shown
    // it carries the text for the common list.
    SetDlgItemText(IDC_MODE, LoadWizardString(perRow ? IDS_CALCULATE_MODE_COMMON : IDS_CALCULATE_MODE_PER_ROW));
    EnableDlgItem(IDC_MODE, editable);
}

bool CRecipeSetupWizardCalculateDlg::IsPerRowMode() const
{
    const int* flag = PerRowFlag();
    return flag != nullptr && *flag != 0;
}

// Works on the grid and the working copy; the recipe sees the new mode only when the page is
// saved. Switching to the per-row list and back does not bring earlier edits of the common list
// back, since the way back loads the defaults.
void CRecipeSetupWizardCalculateDlg::OnModeSwitch()
{
    int* flag = PerRowFlag();
    if (flag == nullptr || !m_bEditable || !m_bLoaded)
        return;
    if (*flag) {
        // The per-row entries are deliberately not stored first, as the defaults take their place.
        ResetDefaultAlarms();
        SetPerRowMode(false);
    } else {
        // The rows shown become the per-row list.
        m_grid->StoreGrid();
        SetPerRowMode(true);
    }
    // The rows are rebuilt from the working copy, so the flag and the alarms must both be in their
    // new state by now.
    m_grid->FillGrid();
    OnModeSwitched();
    RefreshControls();
}

void CRecipeSetupWizardCalculateDlg::SetPerRowMode(bool on)
{
    if (int* flag = PerRowFlag())
        *flag = on ? 1 : 0;
}

// FALSE leaves the numbers of the remaining rows alone; the rising-temperature page overrides this
// to have them renumbered.
void CRecipeSetupWizardCalculateDlg::DeleteGridAlarm()
{
    m_grid->DeleteCurrentAlarm(FALSE);
}

void CRecipeSetupWizardCalculateDlg::OnAddAlarm()
{
    // The button state is not enough, because this method is public. Without a recipe m_bEditable
    // is true, but nothing was loaded, so the second flag stops the call.
    if (!m_bEditable || !m_bLoaded)
        return;
    m_grid->AddAlarm();
    RefreshControls();
}

void CRecipeSetupWizardCalculateDlg::OnDeleteAlarm()
{
    if (!m_bEditable || !m_bLoaded)
        return;
    DeleteGridAlarm();
    RefreshControls();
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardCalculateRisingTempDlg

CRecipeSetupWizardCalculateRisingTempDlg::CRecipeSetupWizardCalculateRisingTempDlg(CWizard* wizard, CRecipe* recipe,
                                                                                   int probeCount,
                                                                                   int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation,
                                     {IDD, 33647, 29, 0, IDC_GRID, 1, 4},
                                     std::make_unique<CRisingTempAnalysisParameters>(), new CRisingTempAlarmGrid)
{
}

void CRecipeSetupWizardCalculateRisingTempDlg::DeleteGridAlarm()
{
    // The remaining rows are numbered again.
    m_grid->DeleteCurrentAlarm(TRUE);
}

// ---------------------------------------------------------------------------

CWizardDlgBase* MakeRecipeCalculatePage(CWizard* wizard, COven* oven, UINT templateId, CRecipe* recipe,
                                        int probeCount, int* returnedFromCalculation)
{
    // The labels are the pages' own IDD constants, so two pages sharing an id would not compile.
    // Only the maximum/minimum, time-at-temperature, peak difference and slopes pages receive the
    // oven. The pointers are passed on as they are, so recipe, oven and flag must outlive the
    // page.
    switch (templateId) {
    case CRecipeSetupWizardCalculateQIDlg::IDD:
        return new CRecipeSetupWizardCalculateQIDlg(wizard, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateHWIDlg::IDD:
        return new CRecipeSetupWizardCalculateHWIDlg(wizard, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateMaxMinDlg::IDD:
        return new CRecipeSetupWizardCalculateMaxMinDlg(wizard, oven, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateTimeAtTempDlg::IDD:
        return new CRecipeSetupWizardCalculateTimeAtTempDlg(wizard, oven, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculatePeakDiffDlg::IDD:
        return new CRecipeSetupWizardCalculatePeakDiffDlg(wizard, oven, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateAreaDlg::IDD:
        return new CRecipeSetupWizardCalculateAreaDlg(wizard, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateRiseFallChillDlg::IDD:
        return new CRecipeSetupWizardCalculateRiseFallChillDlg(wizard, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateRiseFallDlg::IDD:
        return new CRecipeSetupWizardCalculateRiseFallDlg(wizard, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateSlopesDlg::IDD:
        return new CRecipeSetupWizardCalculateSlopesDlg(wizard, oven, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateRisingTempDlg::IDD:
        return new CRecipeSetupWizardCalculateRisingTempDlg(wizard, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateHumidityDlg::IDD:
        return new CRecipeSetupWizardCalculateHumidityDlg(wizard, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateRampUpDlg::IDD:
        return new CRecipeSetupWizardCalculateRampUpDlg(wizard, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateTempDiffDlg::IDD:
        return new CRecipeSetupWizardCalculateTempDiffDlg(wizard, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateWaveSolderDlg::IDD:
        return new CRecipeSetupWizardCalculateWaveSolderDlg(wizard, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateVantrelValueDlg::IDD:
        return new CRecipeSetupWizardCalculateVantrelValueDlg(wizard, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateF0Dlg::IDD:
        return new CRecipeSetupWizardCalculateF0Dlg(wizard, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateCookDlg::IDD:
        return new CRecipeSetupWizardCalculateCookDlg(wizard, recipe, probeCount, returnedFromCalculation);
    case CRecipeSetupWizardCalculateSolarDlg::IDD:
        return new CRecipeSetupWizardCalculateSolarDlg(wizard, recipe, probeCount, returnedFromCalculation);
    default:
        return nullptr;
    }
}
