/*
 * Builds and runs the wizard page that edits a list of measurement levels and the alarms tied to
 * them, with an optional zone choice and conditional alarms. The edits end up in m_working, the
 * parameter set inherited from the base page: LoadOwnControls fills the level grid and level box
 * from it, and StoreOwnControls puts them back. The alarms share the one level picked in the box
 * or are set row by row in the alarm grid; the flag behind LevelAlarmsFlag holds that mode. When
 * the number of levels changes, FillLevelBox passes the new count on and RefreshControls enables
 * the controls by it.
 */
#include "kalvix/setup/ui/recipe/recipe_calculate_time_at_page.h"

#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/time_at_alarm_grid.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QComboBox>

#include <algorithm>
#include <QGridLayout>
#include <QPushButton>

namespace recipe_calculate_time_at_page {
constexpr UINT IDS_TIME_AT_TITLE = 424;
constexpr UINT IDS_ADD_LEVEL = 40564;
constexpr UINT IDS_DELETE_LEVEL = 40565;
constexpr UINT IDS_CONDITIONS = 40596;

// The cast is unchecked. It holds because the constructor gives the base page a
// CTimeAtMeasurementAnalysisParameters, so m_working must keep that type.
CTimeAtMeasurementAnalysisParameters* TimeAtOf(CAnalysisParameters* parameters)
{
    return static_cast<CTimeAtMeasurementAnalysisParameters*>(parameters);
}
} // namespace recipe_calculate_time_at_page

CRecipeSetupWizardCalculateTimeAtTempDlg::CRecipeSetupWizardCalculateTimeAtTempDlg(CWizard* wizard, COven* oven,
                                                                                   CRecipe* recipe, int probeCount,
                                                                                   int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateTimeAtTempDlg(
          wizard, oven, recipe, probeCount, returnedFromCalculation,
          {IDD, recipe_calculate_time_at_page::IDS_TIME_AT_TITLE, 3, 0, IDC_GRID, 1, 3}, new CTimeAtAlarmGrid,
          true)
{
}

// The shared constructor, also open to derived pages. With zoneChoice set, the grid must be a
// CTimeAtAlarmGrid, because the zone and condition code casts it without a check.
CRecipeSetupWizardCalculateTimeAtTempDlg::CRecipeSetupWizardCalculateTimeAtTempDlg(
    CWizard* wizard, COven* oven, CRecipe* recipe, int probeCount, int* returnedFromCalculation,
    const SCalculatePageKind& kind, CAlarmGrid* grid, bool zoneChoice)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation, kind,
                                     std::make_unique<CTimeAtMeasurementAnalysisParameters>(0), grid),
      m_pOven(oven), m_bZoneChoice(zoneChoice), m_levels(new CThresholdGrid)
{
    QGridLayout* layout = OwnLayout();
    m_levels->setMinimumSize(300, 100);
    layout->addWidget(AddControl(m_levels, IDC_LEVELS), 0, 0, 1, 4);
    layout->addWidget(AddControl(new QPushButton, IDC_ADD_LEVEL), 1, 0);
    layout->addWidget(AddControl(new QPushButton, IDC_DELETE_LEVEL), 1, 1);
    layout->addWidget(AddControl(new QComboBox, IDC_ALARM_LEVEL), 1, 2);
    // Without the zone choice neither the zone block nor the conditions box is created, so each
    // later use of IDC_CONDITIONS has to test m_bZoneChoice first.
    if (m_bZoneChoice) {
        m_zones.Create(this, layout, 2, false,
                       CProcessZoneBlock::GridHooks(static_cast<CTimeAtAlarmGrid*>(m_grid), m_levels));
        m_zones.UseWizardRules(false);
        AttachZoneBlock(&m_zones, oven);
        auto* conditions = new QCheckBox;
        layout->addWidget(AddControl(conditions, IDC_CONDITIONS), 3, 0, 1, 4);
        // Stays hidden until RefreshControls finds that conditional alarms are allowed and the
        // alarms are in row-by-row mode.
        conditions->hide();
        connect(conditions, &QCheckBox::clicked, this, [this] { OnConditions(); });
    }
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_LEVEL), &QPushButton::clicked, this, [this] { OnAddLevel(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_LEVEL), &QPushButton::clicked, this, [this] { OnDeleteLevel(); });
}

BOOL CRecipeSetupWizardCalculateTimeAtTempDlg::OnInitDialog()
{
    using namespace recipe_calculate_time_at_page;
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    SetDlgItemText(IDC_ADD_LEVEL, LoadWizardString(IDS_ADD_LEVEL));
    SetDlgItemText(IDC_DELETE_LEVEL, LoadWizardString(IDS_DELETE_LEVEL));
    m_levels->Initialize();
    ApplyOptionsGridFont(m_levels, IDS_GRID_FACE_NAME, TRUE);
    if (m_bZoneChoice) {
        const IAppServices* app = GetAppServices();
        const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
        // Missing application services or options count as "not allowed", so the conditional
        // columns then stay off whatever the parameters say.
        m_bConditionsAllowed = options != nullptr && options->GetEnableConditionalAlarms() != 0;
        SetDlgItemText(IDC_CONDITIONS, LoadWizardString(IDS_CONDITIONS));
        static_cast<CTimeAtAlarmGrid*>(m_grid)->ForwardConditionNotifications(this, m_levels);
    }
    return FALSE;
}

void CRecipeSetupWizardCalculateTimeAtTempDlg::GiveZoneChoices(const CString& text, int count)
{
    CRecipeSetupWizardCalculateDlg::GiveZoneChoices(text, count);
    m_levels->SetZoneChoiceList(text, count);
    // The level grid shows its zone column just while the zone block sets alarms by zone; the
    // choices themselves are handed over in either case.
    m_levels->m_bShowZoneColumn = m_zones.AlarmsByZone() ? 1 : 0;
}

void CRecipeSetupWizardCalculateTimeAtTempDlg::OnConditions()
{
    // Clicks before the page is loaded are ignored, as the grid has not yet been filled from the
    // parameters.
    if (m_bLoaded)
        static_cast<CTimeAtAlarmGrid*>(m_grid)->ShowConditionalColumns(IsDlgButtonChecked(IDC_CONDITIONS) ? TRUE
                                                                                                         : FALSE);
}

void CRecipeSetupWizardCalculateTimeAtTempDlg::ResetDefaultAlarms()
{
    // The time-at kind's default alarms.
    m_working->ResetAlarmParameters(0);
}

int CRecipeSetupWizardCalculateTimeAtTempDlg::GetLevelRowCount() const
{
    // An empty level grid can show a placeholder row. Counting it would give 1 level instead of 0
    // and enable the alarm and delete buttons with nothing behind them.
    return m_levels->IsPlaceholderShown() ? 0 : static_cast<int>(m_levels->GetRowCount());
}

// Brings the level choice in line with the level grid. With shared alarms the box is refilled with
// the numbers 1 to count; in row-by-row mode it stays empty and the alarm grid gets the count
// instead.
void CRecipeSetupWizardCalculateTimeAtTempDlg::FillLevelBox()
{
    auto* box = GetDlgItemAs<QComboBox>(IDC_ALARM_LEVEL);
    // Read before clear(), which resets the index to -1.
    const int previous = box->currentIndex();
    box->clear();
    const int count = GetLevelRowCount();
    if (LevelAlarmsFlag()) {
        GiveGridLevelCount(count);
        return;
    }
    for (int i = 1; i <= count; ++i)
        box->addItem(QString::number(i));
    // Keeps the earlier choice where it still exists. With index 4 chosen and 3 levels left,
    // min(4, 2) selects index 2, the last level; no earlier choice (-1) selects the first.
    if (count > 0)
        box->setCurrentIndex(previous < 0 ? 0 : std::min(previous, count - 1));
}

void CRecipeSetupWizardCalculateTimeAtTempDlg::LoadOwnControls(CDataExchange* /*pDX*/)
{
    CTimeAtMeasurementAnalysisParameters* timeAt = recipe_calculate_time_at_page::TimeAtOf(m_working.get());
    const IAppServices* app = GetAppServices();
    // The formatter, level source, edit state and row limit are set before FillLevels, which draws
    // the rows with them. FillLevelBox comes after it because it counts those rows.
    m_levels->m_pUnitsFormatter = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    m_levels->m_pLevels = timeAt;
    m_levels->m_bEditable = m_bEditable ? 1 : 0;
    m_levels->m_nMaxLevelRows = kMostLevels;
    SetUpLevelGrid();
    m_levels->FillLevels();
    FillLevelBox();
    auto* box = GetDlgItemAs<QComboBox>(IDC_ALARM_LEVEL);
    const int selected = timeAt->GetSelectedLevel();
    // A stored level outside the box falls back to the first. That covers the -1 which
    // StoreOwnControls writes in row-by-row mode. In that mode the box is empty and is left alone.
    if (box->count() > 0)
        box->setCurrentIndex(selected < 0 || selected >= box->count() ? 0 : selected);
}

void CRecipeSetupWizardCalculateTimeAtTempDlg::StoreOwnControls(CDataExchange* pDX)
{
    CTimeAtMeasurementAnalysisParameters* timeAt = recipe_calculate_time_at_page::TimeAtOf(m_working.get());
    // The grid is validated before StoreLevels writes its rows into the parameters.
    DDV_Grid(pDX, m_levels);
    m_levels->StoreLevels();
    const bool perRow = LevelAlarmsFlag() != 0;
    timeAt->SetAlarmsPerLevel(perRow ? 1 : 0);
    // -1 stands for "no shared level". An empty box gives the same value, since currentIndex() is
    // -1 without items.
    timeAt->SetSelectedLevel(perRow ? -1 : GetDlgItemAs<QComboBox>(IDC_ALARM_LEVEL)->currentIndex());
    if (m_bZoneChoice)
        timeAt->SetSecondValueAlarms(IsDlgButtonChecked(IDC_CONDITIONS) ? 1 : 0);
}

int CRecipeSetupWizardCalculateTimeAtTempDlg::ProbeColumn() const
{
    // A checked cast, unlike elsewhere in this class, because a derived page may pass another grid
    // class; such a grid takes the base page's column.
    if (const auto* timeAt = dynamic_cast<const CTimeAtAlarmGrid*>(m_grid))
        return timeAt->m_nProbeCol;
    return CRecipeSetupWizardCalculateDlg::ProbeColumn();
}

void CRecipeSetupWizardCalculateTimeAtTempDlg::RefreshControls()
{
    // The base sets the general state first; the code below then narrows it, so the order matters
    // for the alarm buttons.
    CRecipeSetupWizardCalculateDlg::RefreshControls();
    const bool editable = m_bEditable && m_bLoaded;
    const int count = GetLevelRowCount();
    EnableDlgItem(IDC_ADD_LEVEL, editable && count < kMostLevels ? TRUE : FALSE);
    EnableDlgItem(IDC_DELETE_LEVEL, editable && count > 0 ? TRUE : FALSE);
    // The shared level can be picked only while the alarms are not set row by row, as the box is
    // empty in that mode.
    EnableDlgItem(IDC_ALARM_LEVEL, editable && count > 0 && !LevelAlarmsFlag() ? TRUE : FALSE);
    if (count == 0) {
        // Alarms need a level to watch.
        EnableDlgItem(IDC_ADD_ALARM, FALSE);
        EnableDlgItem(IDC_DELETE_ALARM, FALSE);
        if (m_grid->GetRowCount() > 0)
            m_grid->EnableAllCells(FALSE);
    }
    if (m_bZoneChoice) {
        GetDlgItem(IDC_CONDITIONS)->setVisible(m_bConditionsAllowed && LevelAlarmsFlag() != 0);
        EnableDlgItem(IDC_CONDITIONS, editable && count > 0 ? TRUE : FALSE);
    }
}

void CRecipeSetupWizardCalculateTimeAtTempDlg::OnAddLevel()
{
    // Repeats the conditions under which the button is enabled, because this method is public and
    // can be called without it. At 200 rows nothing is added.
    if (!m_bEditable || !m_bLoaded || GetLevelRowCount() >= kMostLevels)
        return;
    m_levels->AddLevelRow();
    FillLevelBox();
    RefreshControls();
}

void CRecipeSetupWizardCalculateTimeAtTempDlg::OnDeleteLevel()
{
    if (!m_bEditable || !m_bLoaded)
        return;
    // The box and buttons are refreshed only if a row was really removed.
    if (m_levels->DeleteCurrentLevel()) {
        FillLevelBox();
        RefreshControls();
    }
}

void CRecipeSetupWizardCalculateTimeAtTempDlg::BeforeGridFill()
{
    // The grid lays its rows out by the stored mode.
    CTimeAtMeasurementAnalysisParameters* timeAt = recipe_calculate_time_at_page::TimeAtOf(m_working.get());
    // LevelAlarmsFlag returns a reference, so this assignment writes straight into the alarm
    // grid's field.
    LevelAlarmsFlag() = timeAt->GetAlarmsPerLevel();
    if (!m_bZoneChoice)
        return;
    const bool conditions = timeAt->GetSecondValueAlarms() != 0;
    CheckDlgButton(IDC_CONDITIONS, conditions ? 1 : 0);
    // The check box shows the stored setting even where conditional alarms are not allowed; the
    // grid's option needs both.
    static_cast<CTimeAtAlarmGrid*>(m_grid)->m_bOption4 = conditions && m_bConditionsAllowed ? 1 : 0;
}

// Gives read and write access to the mode kept in the alarm grid; PerRowFlag passes on its
// address. The cast is unchecked, so a derived page with a grid of another class has to override
// this and GiveGridLevelCount.
int& CRecipeSetupWizardCalculateTimeAtTempDlg::LevelAlarmsFlag() const
{
    return static_cast<CTimeAtAlarmGrid*>(m_grid)->m_bCustomAlarms;
}

void CRecipeSetupWizardCalculateTimeAtTempDlg::GiveGridLevelCount(int count)
{
    static_cast<CTimeAtAlarmGrid*>(m_grid)->SetLevelCount(count);
}
