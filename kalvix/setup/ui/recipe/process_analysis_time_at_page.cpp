/*
 * Runs a process sheet page on which temperature levels, a zone calculation and alarms are edited
 * over one parameters object. The constructor builds the controls, OnInitDialog prepares the grids
 * and sets m_bReady, and OnShowPage fills the controls from m_pParameters. A change of the level
 * rows is followed by FillLevelCombo and UpdateAlarmButtons, so that the combo and the enabled
 * states follow the level count. DoDataExchange validates both grids and then writes levels,
 * alarms, selection and zone settings back.
 */
#include "kalvix/setup/ui/recipe/process_analysis_time_at_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/time_at_alarm_grid.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace process_analysis_time_at_page {

// Yields null when there are no application services, so callers have to test the result before
// reading an option.
const CGlobalOptions* TimeAtPageOptions()
{
    const IAppServices* app = GetAppServices();
    return app ? app->GetGlobalOptions() : nullptr;
}

} // namespace process_analysis_time_at_page

CPPageProcessAnalysisTimeAtTempDlg::CPPageProcessAnalysisTimeAtTempDlg(QWidget* parent,
                                                                       CTimeAtMeasurementAnalysisParameters* parameters,
                                                                       CVekfile* run, COven* oven, CProduct* product,
                                                                       int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pOven(oven),
      m_pProduct(product), m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    m_levels = new CThresholdGrid;
    m_levels->setMinimumSize(360, 90);
    layout->addWidget(AddControl(m_levels, IDC_LEVEL_GRID), 0, 0, 1, 4);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("Add level")), IDC_ADD_LEVEL), 1, 0);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("Delete level")), IDC_DELETE_LEVEL), 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Alarm level:")), 1, 2);
    layout->addWidget(AddControl(new QComboBox, IDC_LEVEL), 1, 3);
    // Created ahead of its place in the layout, since the hooks built on the next line capture
    // both grid pointers by value. The grid itself goes into row 4, below the zone controls and
    // the checkbox.
    m_grid = new CTimeAtAlarmGrid;
    m_zones.Create(this, layout, 2, false, CProcessZoneBlock::GridHooks(m_grid, m_levels));
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Conditions")), IDC_CONDITIONS), 3, 0, 1, 4);
    m_grid->setMinimumSize(360, 120);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 4, 0, 1, 4);
    AddAlarmButtons(layout, 5);
    layout->setRowStretch(4, 1);
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_LEVEL), &QPushButton::clicked, this, [this] { OnAddLevel(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_LEVEL), &QPushButton::clicked, this, [this] { OnDeleteLevel(); });
    connect(GetDlgItemAs<QCheckBox>(IDC_CONDITIONS), &QCheckBox::clicked, this, [this] { OnConditions(); });
}

CPPageProcessAnalysisTimeAtTempDlg::~CPPageProcessAnalysisTimeAtTempDlg() = default;

BOOL CPPageProcessAnalysisTimeAtTempDlg::OnInitDialog()
{
    const CGlobalOptions* options = process_analysis_time_at_page::TimeAtPageOptions();
    // Without an oven, parameters or options the page stops here with m_bReady still false, which
    // keeps OnShowPage and the level handlers from reaching the missing objects.
    if (m_pOven == nullptr || m_pParameters == nullptr || options == nullptr)
        return FALSE;
    CDialog::OnInitDialog();
    m_grid->Initialize();
    m_grid->m_nZoneCount = m_pOven->GetHeatedZoneCount();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    m_levels->Initialize();
    ApplyOptionsGridFont(m_levels, IDS_GRID_FACE_NAME, TRUE);
    // Columns and layout are passed as lambdas that read the grid when called, so a later change
    // of either is picked up without registering again.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid,
        [this] { return kalvix::settings::SAlarmGridColumns{m_grid->m_nCheckCol, m_grid->m_nTypeCol, m_grid->m_nProbeCol}; },
        [this] { return m_grid->m_bCustomAlarms != 0; });
    m_grid->ForwardConditionNotifications(this, m_levels);
    m_bConditionsAllowed = options->GetEnableConditionalAlarms() != 0;
    GetDlgItem(IDC_CONDITIONS)->setVisible(m_bConditionsAllowed);
    // Both grids get the same list, so a zone choice means the same in a level row as in an alarm
    // row. With three heated zones and a type other than ranges, count is 4: one leading entry
    // plus zones 1 to 3.
    CString choices;
    int count = 0;
    m_zones.Initialise(m_pOven, m_pRun, m_pParameters->GetZoneCalculation(), m_bCompact, choices, count);
    m_grid->SetZoneChoiceList(choices, count);
    m_levels->SetZoneChoiceList(choices, count);
    m_levels->m_bShowZoneColumn = options->GetEnableAlarmsByZone() != 0 ? 1 : 0;
    // Set last, because it opens OnShowPage, the level handlers, ButtonGrid and the exchange,
    // which rely on initialised grids and zone controls.
    m_bReady = true;
    return FALSE;
}

// Counts the real level rows. The placeholder counts as none and header rows are taken off: a grid
// of 4 rows with 1 header row gives 3.
int CPPageProcessAnalysisTimeAtTempDlg::LevelRows() const
{
    return m_levels->IsPlaceholderShown() ? 0 : m_levels->GetRowCount() - m_levels->m_nHeaderRows;
}

void CPPageProcessAnalysisTimeAtTempDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    for (int id : {IDC_ADD_LEVEL, IDC_DELETE_LEVEL, IDC_LEVEL, IDC_CONDITIONS})
        EnableDlgItem(id, editable);
    m_zones.SetEditable(editable != FALSE);
    m_grid->m_bEditable = editable ? 1 : 0;
    m_levels->m_bEditable = editable ? 1 : 0;
    // The flags above are kept even before initialisation; the button refresh has to wait until
    // the grids are ready.
    if (m_bReady)
        UpdateAlarmButtons();
}

void CPPageProcessAnalysisTimeAtTempDlg::OnShowPage()
{
    const CGlobalOptions* options = process_analysis_time_at_page::TimeAtPageOptions();
    if (!m_bReady || options == nullptr || !ConfigureAlarmGrid(m_grid, m_pParameters, m_pRun, m_pProduct, m_nProbeCount))
        return;
    const bool conditions = m_pParameters->GetSecondValueAlarms() != 0;
    CheckDlgButton(IDC_CONDITIONS, conditions ? 1 : 0);
    m_grid->m_bOption1 = options->GetEnableAlarmsByZone() != 0 ? 1 : 0;
    // This flag needs both the stored setting and the global option. The checkbox follows the
    // stored setting alone, so a save does not drop it while the option is off.
    m_grid->m_bOption4 = conditions && m_bConditionsAllowed ? 1 : 0;
    m_grid->m_bCustomAlarms = m_pParameters->GetAlarmsPerLevel();
    m_grid->m_nMaxVisibleRows = 0;
    m_grid->FillGrid();
    m_levels->m_pUnitsFormatter = m_grid->m_pUnitsFormatter;
    m_levels->m_pLevels = m_pParameters;
    m_levels->m_pTimeAtOptions = nullptr;
    m_levels->m_bEditable = m_bEditable ? 1 : 0;
    m_levels->FillLevels();
    // Has to follow FillLevels, because LevelRows counts the rows of the level grid to size the
    // combo.
    FillLevelCombo();
    auto* combo = GetDlgItemAs<QComboBox>(IDC_LEVEL);
    // A stored -1, as saved for the conditional layout, becomes 0. An index beyond the combo is
    // skipped: with 3 entries, a stored 5 leaves the current entry alone.
    const int level = std::max(0, m_pParameters->GetSelectedLevel());
    if (level < combo->count())
        combo->setCurrentIndex(level);
    UpdateAlarmButtons();
    UpdateData(FALSE);
}

void CPPageProcessAnalysisTimeAtTempDlg::FillLevelCombo()
{
    // Each alarm row of the conditional layout picks its own level.
    CTimeAtAlarmGrid* grid = m_grid;
    FillNumberedCombo(IDC_LEVEL, LevelRows(), m_grid->m_bCustomAlarms != 0,
                      [grid](int count) { grid->SetLevelCount(count); });
}

// Derives the enabled states from the layout, the editable flag and the number of levels, so it
// has to run after a change to one of these.
void CPPageProcessAnalysisTimeAtTempDlg::UpdateAlarmButtons()
{
    const bool conditional = m_grid->m_bCustomAlarms != 0;
    const bool levels = LevelRows() > 0;
    ShowAlarmButtons(conditional, !m_grid->IsPlaceholderShown());
    GetDlgItem(IDC_CONDITIONS)->setVisible(conditional && m_bConditionsAllowed);
    // Alarms need a level to watch.
    EnableDlgItem(IDC_LEVEL, m_bEditable && levels && !conditional);
    EnableDlgItem(IDC_DELETE_LEVEL, m_bEditable && levels);
    // At 199 levels one more may be added, at 200 the button goes off. OnAddLevel makes the same
    // test again.
    EnableDlgItem(IDC_ADD_LEVEL, m_bEditable && LevelRows() < kMostLevels);
    EnableDlgItem(IDC_CONDITIONS, m_bEditable && levels);
    // Follows ShowAlarmButtons so that the disabled state set here is the one that remains.
    if (!levels) {
        EnableDlgItem(IDC_ADD_ALARM_BUTTON, FALSE);
        EnableDlgItem(IDC_DELETE_ALARM_BUTTON, FALSE);
    }
    // Overrides the flag from SetEditable: on an editable page without levels the alarm grid stays
    // locked until a level is added.
    m_grid->m_bEditable = m_bEditable && levels ? 1 : 0;
    m_grid->EnableGrid(m_bEditable && levels);
    // Passing false refreshes the zone controls without sending a new choice list to the grids.
    m_zones.UpdateZoneControls(false);
}

void CPPageProcessAnalysisTimeAtTempDlg::OnAddLevel()
{
    if (!m_bReady || !m_bEditable || LevelRows() >= kMostLevels)
        return;
    m_levels->AddLevelRow();
    // The new row is stored at once instead of waiting for DoDataExchange.
    m_levels->StoreLevels();
    FillLevelCombo();
    UpdateAlarmButtons();
}

void CPPageProcessAnalysisTimeAtTempDlg::OnDeleteLevel()
{
    // DeleteCurrentLevel is the last test because it changes the grid; a false result ends the
    // handler with nothing stored.
    if (!m_bReady || !m_bEditable || m_levels->IsPlaceholderShown() || !m_levels->DeleteCurrentLevel())
        return;
    m_levels->StoreLevels();
    FillLevelCombo();
    UpdateAlarmButtons();
}

void CPPageProcessAnalysisTimeAtTempDlg::OnConditions()
{
    // Changes the columns on screen; the setting itself reaches the parameters when DoDataExchange
    // saves.
    if (m_bReady)
        m_grid->ShowConditionalColumns(IsDlgButtonChecked(IDC_CONDITIONS) ? TRUE : FALSE);
}

CAlarmGrid* CPPageProcessAnalysisTimeAtTempDlg::ButtonGrid() const
{
    return m_bReady ? m_grid : nullptr;
}

bool CPPageProcessAnalysisTimeAtTempDlg::IsConditionalLayout() const
{
    return m_grid->m_bCustomAlarms != 0;
}

void CPPageProcessAnalysisTimeAtTempDlg::SetConditionalLayout(bool conditional)
{
    m_grid->m_bCustomAlarms = conditional ? 1 : 0;
}

void CPPageProcessAnalysisTimeAtTempDlg::ResetDefaultAlarms()
{
    // The six time alarms of the fixed list.
    m_pParameters->ResetAlarmParameters(0);
}

void CPPageProcessAnalysisTimeAtTempDlg::AfterAlarmChange()
{
    FillLevelCombo();
    UpdateAlarmButtons();
}

void CPPageProcessAnalysisTimeAtTempDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!m_bReady)
        return;
    // Stands before the save test because loading needs it too. On saving it reads the ranges that
    // m_zones.Store writes at the end.
    m_zones.Exchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Both grids are validated even on a read-only page, and ahead of the first store, so that a
    // failed check comes before this save has changed the parameters.
    DDV_Grid(pDX, m_levels);
    DDV_Grid(pDX, m_grid);
    if (!m_bEditable)
        return;
    m_levels->StoreLevels();
    m_grid->StoreGrid();
    const int selected = GetDlgItemAs<QComboBox>(IDC_LEVEL)->currentIndex();
    // The conditional layout has no common level and stores -1. Otherwise the combo index is
    // stored, and the -1 of an empty combo becomes 0.
    m_pParameters->SetSelectedLevel(m_grid->m_bCustomAlarms ? -1 : std::max(0, selected));
    m_pParameters->SetAlarmsPerLevel(m_grid->m_bCustomAlarms);
    m_pParameters->SetSecondValueAlarms(IsDlgButtonChecked(IDC_CONDITIONS) ? 1 : 0);
    m_zones.Store(m_pParameters->GetZoneCalculation());
}
