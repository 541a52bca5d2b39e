/*
 * Edits the levels and alarms of two parameter sets on one page through a merged working copy.
 * OnShowPage builds m_working from both sets and fills the grids from it, the level commands
 * change the grid and the copy, and a saving data exchange splits the result back into the two
 * sets. Until that save, m_pValues and m_pTimes keep their contents. While m_working is null, the
 * level commands and the data exchange have nothing to work on and return early.
 */
#include "kalvix/setup/ui/recipe/process_analysis_humidity_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/humidity_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "platform/ui/data_exchange.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace process_analysis_humidity_page {
// The measurement kind of humidity sets: their default alarms.
constexpr int kHumidityMeasurementMode = 3;
} // namespace process_analysis_humidity_page

CPPageProcessAnalysisHumidityDlg::CPPageProcessAnalysisHumidityDlg(QWidget* parent,
                                                                   CMaximumMinimumAnalysisParameters* values,
                                                                   CTimeAtMeasurementAnalysisParameters* times,
                                                                   CVekfile* run, CProduct* product, int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pValues(values), m_pTimes(times), m_pRun(run), m_pProduct(product),
      m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    m_levels = new CThresholdGrid;
    m_levels->setMinimumSize(360, 90);
    layout->addWidget(AddControl(m_levels, IDC_LEVEL_GRID), 0, 0, 1, 4);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("Add level")), IDC_ADD_LEVEL), 1, 0);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("Delete level")), IDC_DELETE_LEVEL), 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Alarm level:")), 1, 2);
    layout->addWidget(AddControl(new QComboBox, IDC_LEVEL), 1, 3);
    m_grid = new CHumidityAlarmGrid;
    m_grid->setMinimumSize(360, 120);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 2, 0, 1, 4);
    AddAlarmButtons(layout, 3);
    layout->setRowStretch(2, 1);
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_LEVEL), &QPushButton::clicked, this, [this] { OnAddLevel(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_LEVEL), &QPushButton::clicked, this, [this] { OnDeleteLevel(); });
}

CPPageProcessAnalysisHumidityDlg::~CPPageProcessAnalysisHumidityDlg() = default;

BOOL CPPageProcessAnalysisHumidityDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    m_levels->Initialize();
    ApplyOptionsGridFont(m_levels, IDS_GRID_FACE_NAME, TRUE);
    // The last callback hands the grid the number of levels when a type choice changes. LevelRows
    // is evaluated at that moment, so levels added since then are counted.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid, [this] { return kalvix::settings::SAlarmGridColumns{m_grid->CheckCol(), m_grid->TypeCol(), m_grid->ProbeCol()}; },
        [this] { return m_grid->m_bCustomAlarms != 0; }, [this] { m_grid->OnTypeChoiceChanged(LevelRows()); });
    return FALSE;
}

// The placeholder of an empty grid is not a level, so it is ruled out before the headings come
// off. With 1 heading row, 4 rows give 3 levels.
int CPPageProcessAnalysisHumidityDlg::LevelRows() const
{
    return m_levels->IsPlaceholderShown() ? 0 : m_levels->GetRowCount() - m_levels->m_nHeaderRows;
}

// The three level controls first follow the flag alone. UpdateControls then narrows them by level
// count and layout, so it has to come last.
void CPPageProcessAnalysisHumidityDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    for (int id : {IDC_ADD_LEVEL, IDC_DELETE_LEVEL, IDC_LEVEL})
        EnableDlgItem(id, editable);
    m_grid->m_bEditable = editable ? 1 : 0;
    m_levels->m_bEditable = editable ? 1 : 0;
    UpdateControls();
}

// Each show with both sets present starts a new working copy, so changes that no data exchange has
// saved are dropped.
void CPPageProcessAnalysisHumidityDlg::OnShowPage()
{
    if (m_pValues == nullptr || m_pTimes == nullptr)
        return;
    // The working set: the levels of the time-at-level set, the value alarms
    // first, then the time alarms.
    m_working = std::make_unique<CTimeAtMeasurementAnalysisParameters>(*m_pTimes);
    m_pValues->CopyAlarmParametersTo(m_working.get(), TRUE);
    m_pTimes->CopyAlarmParametersTo(m_working.get(), FALSE);
    if (!ConfigureAlarmGrid(m_grid, m_working.get(), m_pRun, m_pProduct, m_nProbeCount))
        return;
    // The layout flag has to be in place before FillGrid. Likewise the levels are filled before
    // FillLevelCombo, which counts their rows.
    m_grid->m_bCustomAlarms = m_working->GetAlarmsPerLevel();
    m_grid->m_nMaxVisibleRows = 0;
    m_grid->FillGrid();
    m_levels->m_pUnitsFormatter = m_grid->m_pUnitsFormatter;
    // The level grid works on the copy and not on m_pTimes, so m_working has to live as long as
    // the grid uses this pointer.
    m_levels->m_pLevels = m_working.get();
    m_levels->m_pHumidityOptions = nullptr;
    m_levels->m_bHumidityMode = 1;
    m_levels->m_bEditable = m_bEditable ? 1 : 0;
    m_levels->FillLevels();
    FillLevelCombo();
    auto* combo = GetDlgItemAs<QComboBox>(IDC_LEVEL);
    // The conditional layout is saved with level -1, and the list then shows its first entry.
    const int level = std::max(0, m_working->GetSelectedLevel());
    if (level < combo->count())
        combo->setCurrentIndex(level);
    UpdateControls();
    UpdateData(FALSE);
}

// While the level grid is read-only, the alarm rows get 0 levels to choose from, whatever the list
// holds.
void CPPageProcessAnalysisHumidityDlg::FillLevelCombo()
{
    CHumidityAlarmGrid* grid = m_grid;
    const bool levelsEditable = m_levels->m_bEditable != 0;
    FillNumberedCombo(IDC_LEVEL, LevelRows(), m_grid->m_bCustomAlarms != 0,
                      [grid, levelsEditable](int count) { grid->SetLevelCount(levelsEditable ? count : 0); });
}

void CPPageProcessAnalysisHumidityDlg::UpdateControls()
{
    const bool conditional = m_grid->m_bCustomAlarms != 0;
    ShowAlarmButtons(conditional, !m_grid->IsPlaceholderShown());
    EnableDlgItem(IDC_LEVEL, m_bEditable && !conditional);
    // The last level can be deleted too, unlike the last definition on the definition pages; the
    // button goes off at 0 levels.
    EnableDlgItem(IDC_DELETE_LEVEL, m_bEditable && LevelRows() > 0);
    EnableDlgItem(IDC_ADD_LEVEL, m_bEditable && LevelRows() < kMostLevels);
    if (m_grid->GetRowCount() > 0)
        m_grid->EnableGrid(m_bEditable);
}

// StoreLevels puts the new row into m_working at once, and the list is then numbered again from
// the grid.
void CPPageProcessAnalysisHumidityDlg::OnAddLevel()
{
    if (!m_working || !m_bEditable || LevelRows() >= kMostLevels)
        return;
    m_levels->AddLevelRow();
    m_levels->StoreLevels();
    FillLevelCombo();
    UpdateControls();
}

// The deletion stands last in the condition, so a refused one leaves the working copy and the list
// alone.
void CPPageProcessAnalysisHumidityDlg::OnDeleteLevel()
{
    if (!m_working || !m_bEditable || m_levels->IsPlaceholderShown() || !m_levels->DeleteCurrentLevel())
        return;
    m_levels->StoreLevels();
    FillLevelCombo();
    UpdateControls();
}

CAlarmGrid* CPPageProcessAnalysisHumidityDlg::ButtonGrid() const
{
    return m_working ? m_grid : nullptr;
}

bool CPPageProcessAnalysisHumidityDlg::IsConditionalLayout() const
{
    return m_grid->m_bCustomAlarms != 0;
}

void CPPageProcessAnalysisHumidityDlg::SetConditionalLayout(bool conditional)
{
    m_grid->m_bCustomAlarms = conditional ? 1 : 0;
}

// Only the working copy gets the defaults; the two sets take them over at the next save.
void CPPageProcessAnalysisHumidityDlg::ResetDefaultAlarms()
{
    using namespace process_analysis_humidity_page;
    // The default alarms of both humidity sets: the value alarms first.
    const CMaximumMinimumAnalysisParameters values(kHumidityMeasurementMode);
    const CTimeAtMeasurementAnalysisParameters times(kHumidityMeasurementMode);
    values.CopyAlarmParametersTo(m_working.get(), TRUE);
    times.CopyAlarmParametersTo(m_working.get(), FALSE);
}

void CPPageProcessAnalysisHumidityDlg::AfterAlarmChange()
{
    FillLevelCombo();
    UpdateControls();
}

// Both grids are validated before anything is stored. A read-only page is validated too but writes
// nothing back.
void CPPageProcessAnalysisHumidityDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!m_working || !pDX->m_bSaveAndValidate)
        return;
    DDV_Grid(pDX, m_levels);
    DDV_Grid(pDX, m_grid);
    if (!m_bEditable)
        return;
    m_levels->StoreLevels();
    m_grid->StoreGrid();
    const int selected = GetDlgItemAs<QComboBox>(IDC_LEVEL)->currentIndex();
    // -1 stands for the conditional layout, where alarms have levels of their own. In the fixed
    // layout an empty list gives index -1, which is stored as 0.
    const int chosen = m_grid->m_bCustomAlarms ? -1 : std::max(0, selected);
    m_working->SetSelectedLevel(chosen);
    m_working->SetAlarmsPerLevel(m_grid->m_bCustomAlarms);
    m_pTimes->CopyFrom(m_working.get());
    m_pTimes->SetSelectedLevel(chosen);
    m_pTimes->SetAlarmsPerLevel(m_grid->m_bCustomAlarms);
    // Each alarm goes back to the set of its kind, in the grid's order.
    m_pValues->DeleteAlarmParameters();
    // Both lists are emptied before the loop, or the saved alarms would be added to the old ones.
    // The loop reads from m_working, which this does not touch.
    m_pTimes->DeleteAlarmParameters();
    for (int i = 0; i < m_working->GetAlarmParametersCount(); ++i)
        if (const CAlarmParameters* alarm = m_working->GetAlarmParameters(i)) {
            // Alarms in the order value, time, value put the first and third into m_pValues and
            // the second into m_pTimes. The next OnShowPage then lists them as value, value, time.
            CAnalysisParameters* home = alarm->IsKindOf(RUNTIME_CLASS(CAlarmParametersTime))
                                            ? static_cast<CAnalysisParameters*>(m_pTimes)
                                            : m_pValues;
            // Adding a clone leaves m_working with its own alarms, so the page can go on working
            // and be saved again.
            home->AddAlarmParameters(alarm->Clone());
        }
}
