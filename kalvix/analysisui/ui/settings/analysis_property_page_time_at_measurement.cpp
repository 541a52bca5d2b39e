/*
 * Edits the levels of a time-at-level analysis and the alarms attached to them. OnInitDialog
 * copies the recipe's parameters, creates the level grid and then hands the alarm grid to the base
 * class, whose shared code calls back through the overrides here. Alarms are either a fixed list
 * tied to the level in the combo or a custom list whose rows name their own level; while the page
 * is open the alarm grid's m_bCustomAlarms holds that mode. Adding or deleting a level stores the
 * levels, refills the combo and refreshes the enabled states, in that order. OnOK gathers
 * everything in the copy and commits it if the process file is editable.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_time_at_measurement.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/time_at_alarm_grid.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace analysis_property_page_time_at_measurement {

const char* const kLevelGridPlaceName = "levelGridPlace";

} // namespace analysis_property_page_time_at_measurement

using namespace analysis_property_page_time_at_measurement;

CAnalysisPropertyPageTimeAtMeasurement::CAnalysisPropertyPageTimeAtMeasurement(CAnalysis* analysis)
    : CLimitSettingsPage(IDD_TIME_AT_PAGE, analysis,
                         {IDC_SORT_BY_PROBE, IDC_SORT_BY_RUN, IDC_WHOLE_RUN, IDC_EACH_ZONE, IDC_ZONE_RANGES,
                          IDC_ZONE_RANGE_EDIT, IDC_ALARM_GRID})
{
    SetCaption("Time at Level");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(MakeSortGroup());
    top->addWidget(MakeZoneGroup());
    layout->addLayout(top);

    auto* levels = new QGroupBox(QStringLiteral("Levels"));
    auto* levelLayout = new QVBoxLayout(levels);
    auto* place = new QWidget;
    // OnInitDialog finds this widget by its name and adds the level grid to its layout, so the
    // name and the layout set here are both needed there.
    place->setObjectName(QString::fromLatin1(kLevelGridPlaceName));
    place->setMinimumHeight(110);
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    levelLayout->addWidget(place, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add level"));
    auto* remove = new QPushButton(QStringLiteral("Delete level"));
    buttons->addWidget(AddControl(add, IDC_ADD_THRESHOLD));
    buttons->addWidget(AddControl(remove, IDC_DELETE_THRESHOLD));
    buttons->addWidget(AddControl(new QLabel(QStringLiteral("Alarms at level")), IDC_LEVEL_LABEL));
    buttons->addWidget(AddControl(new QComboBox, IDC_ALARM_LEVEL));
    auto* conditional = new QCheckBox(QStringLiteral("Conditional alarms"));
    buttons->addWidget(AddControl(conditional, IDC_CONDITIONAL_ALARMS));
    buttons->addStretch(1);
    levelLayout->addLayout(buttons);
    layout->addWidget(levels, 1);
    connect(add, &QPushButton::clicked, this, [this] { OnAddThreshold(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteThreshold(); });
    // Qt emits clicked for user actions but not for setChecked, so presetting the box in code does
    // not run OnConditionalAlarms.
    connect(conditional, &QCheckBox::clicked, this, [this] { OnConditionalAlarms(); });

    layout->addWidget(MakeAlarmGroup(), 1);
    layout->addWidget(MakeReadOnlyNote());
}

CAnalysisPropertyPageTimeAtMeasurement::~CAnalysisPropertyPageTimeAtMeasurement() = default;

// The base class owns the alarm grid through a more general pointer. The cast holds because
// OnInitDialog hands over a CTimeAtAlarmGrid; before that the result is null.
CTimeAtAlarmGrid* CAnalysisPropertyPageTimeAtMeasurement::Grid() const
{
    return static_cast<CTimeAtAlarmGrid*>(m_pAlarmGrid.get());
}

// The mode is read from the grid, not from the working copy, which learns of a change only in
// OnOK. Without a grid the answer is 0, the fixed list.
int CAnalysisPropertyPageTimeAtMeasurement::IsCustomList() const
{
    return Grid() != nullptr ? Grid()->m_bCustomAlarms : 0;
}

void CAnalysisPropertyPageTimeAtMeasurement::SetCustomList(int custom)
{
    if (Grid() != nullptr)
        Grid()->m_bCustomAlarms = custom;
}

// The zone column belongs to both grids and is switched in both together. The alarm grid must
// already exist, while the level grid may be missing.
void CAnalysisPropertyPageTimeAtMeasurement::SetGridZoneColumn(BOOL on)
{
    Grid()->SetZoneColumnEnabled(on);
    if (m_pThresholdGrid)
        m_pThresholdGrid->SetZoneColumnEnabled(on);
}

void CAnalysisPropertyPageTimeAtMeasurement::SetGridZoneChoices(const CString& list, int count, BOOL keepChoices,
                                                                BOOL force)
{
    Grid()->UpdateZoneChoices(list, count, keepChoices, force);
    if (m_pThresholdGrid)
        m_pThresholdGrid->UpdateZoneChoiceList(list, count, keepChoices, force);
}

void CAnalysisPropertyPageTimeAtMeasurement::ResetFixedAlarms()
{
    // The six time alarms of the fixed list.
    m_pWorkingCopy->ResetAlarmParameters(0);
}

void CAnalysisPropertyPageTimeAtMeasurement::GetGridColumns(int& check, int& type, int& probe) const
{
    check = Grid()->m_nCheckCol;
    type = Grid()->m_nTypeCol;
    probe = Grid()->m_nProbeCol;
}

BOOL CAnalysisPropertyPageTimeAtMeasurement::OnInitDialog()
{
    m_pRecipeParameters = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
        FindContext(CTimeAtMeasurementAnalysisParameters::kTypeCode));
    // Without matching parameters the page gets only the base initialisation. No copy and no grids
    // exist then, and DoDataExchange and OnOK stop at their null tests.
    if (m_pRecipeParameters == nullptr) {
        CPropertyPage::OnInitDialog();
        return TRUE;
    }
    // The copy is complete before the base OnInitDialog runs, so a data exchange started from
    // there already finds it.
    m_pWorkingCopy = std::make_unique<CTimeAtMeasurementAnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pRecipeParameters);
    CPropertyPage::OnInitDialog();

    // The level grid first: the alarm controls set up below look at it.
    auto* place = findChild<QWidget*>(QString::fromLatin1(kLevelGridPlaceName));
    m_pThresholdGrid = std::make_unique<CThresholdGrid>();
    m_pThresholdGrid->Create(0, CRect(0, 0, 400, 110), place != nullptr ? place : this, IDC_THRESHOLD_GRID);
    if (place != nullptr)
        place->layout()->addWidget(m_pThresholdGrid.get());
    m_pThresholdGrid->Initialize();
    ApplyPageGridFont(m_pThresholdGrid.get(), m_pView);

    // Conditional alarms are offered by the options; the parameters say
    // whether this analysis uses them.
    const bool conditionalOffered = m_pViewOptions->m_bEnableConditionalAlarms != 0;
    // The option outranks the stored value: with the option off and a stored 1, the grid starts
    // with m_bOption4 at 0.
    const bool conditionalUsed = conditionalOffered && m_pWorkingCopy->GetSecondValueAlarms() != 0;
    auto grid = std::make_unique<CTimeAtAlarmGrid>();
    grid->m_bCustomAlarms = m_pWorkingCopy->GetAlarmsPerLevel();
    grid->m_bOption4 = conditionalUsed ? 1 : 0;
    // The move leaves the local pointer null, so the grid's flags are set before this call and the
    // grid is reached through Grid() after it.
    SetUpLimitControls(m_pRecipeParameters, std::move(grid), m_pWorkingCopy.get(), 8);
    // A conditional alarm's box and its conditions button, with the levels
    // the level grid shows.
    Grid()->ForwardConditionNotifications(this, m_pThresholdGrid.get());

    m_pThresholdGrid->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(m_pFormatter);
    m_pThresholdGrid->m_pLevels = m_pWorkingCopy.get();
    m_pThresholdGrid->m_pTimeAtOptions = dynamic_cast<CTimeAtMeasurementAnalysisDisplayOptions*>(m_pDisplayOptions);
    m_pThresholdGrid->m_bEditable = m_bEditable;
    m_pThresholdGrid->m_bShowZoneColumn = m_pViewOptions->m_bEnableAlarmsByZone;
    // The zone list comes from the alarm grid, so this part of the level grid's setup has to
    // follow SetUpLimitControls. With 7 heated zones the count passed on is 8.
    const CString zones = m_pAlarmGrid->BuildZoneChoiceList();
    m_pThresholdGrid->SetZoneChoiceList(zones, m_nHeatedZoneCount + 1);
    // Filling comes last because the grid reads its levels, formatter and flags from the members
    // set above.
    m_pThresholdGrid->FillLevels();

    // The box takes the stored value even when the next line hides it. OnOK reads the box, so a
    // setting that is not offered is written back unchanged.
    SetChecked(IDC_CONDITIONAL_ALARMS, m_pWorkingCopy->GetSecondValueAlarms() != 0);
    ShowItem(IDC_CONDITIONAL_ALARMS, conditionalOffered && IsCustomList());
    FillLevelCombo();
    if (auto* combo = GetDlgItemAs<QComboBox>(IDC_ALARM_LEVEL)) {
        const int level = m_pWorkingCopy->GetSelectedLevel();
        // With three levels a stored 2 selects the third entry, while a stored -1 or 5 falls back
        // to the first. An empty combo, as in custom mode, gets -1.
        combo->setCurrentIndex(level >= 0 && level < combo->count() ? level : (combo->count() > 0 ? 0 : -1));
    }
    UpdateAlarmControls();
    if (QWidget* first = GetDlgItem(IDC_SORT_BY_PROBE))
        first->setFocus();
    UpdateData(FALSE);
    ShowItem(IDC_LIMIT_READ_ONLY, !m_bEditable);
    return TRUE;
}

void CAnalysisPropertyPageTimeAtMeasurement::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || m_pViewOptions == nullptr || m_pWorkingCopy == nullptr)
        return;
    ExchangeZoneRanges(pDX);
    // The level grid is checked only on saving; the zone ranges above are exchanged in both
    // directions.
    if (pDX->m_bSaveAndValidate && m_pThresholdGrid)
        DDV_Grid(pDX, m_pThresholdGrid.get());
}

void CAnalysisPropertyPageTimeAtMeasurement::FillLevelCombo()
{
    auto* combo = GetDlgItemAs<QComboBox>(IDC_ALARM_LEVEL);
    if (combo == nullptr || !m_pThresholdGrid)
        return;
    combo->clear();
    // The combo stays empty in this mode, so SelectedLevel returns -1. The alarm grid gets the
    // number of levels instead, with the placeholder row counting as none.
    if (IsCustomList()) {
        // Each custom alarm row picks its level from its own list.
        Grid()->SetLevelCount(m_pThresholdGrid->IsPlaceholderShown() ? 0 : m_pWorkingCopy->GetLevelCount());
        return;
    }
    if (m_pThresholdGrid->IsPlaceholderShown())
        return;
    // Header rows are not levels: 4 rows with 1 header give the entries 1, 2 and 3. Entry 1 has
    // index 0, and that zero-based index is what the parameters store.
    const int rows = m_pThresholdGrid->GetRowCount() - m_pThresholdGrid->m_nHeaderRows;
    for (int i = 1; i <= rows; ++i)
        combo->addItem(QString::asprintf("%d", i));
    // Refilling goes back to the first level, so a caller that wants another one must select it
    // afterwards, as OnInitDialog does.
    combo->setCurrentIndex(rows > 0 ? 0 : -1);
}

int CAnalysisPropertyPageTimeAtMeasurement::SelectedLevel() const
{
    const auto* combo = GetDlgItemAs<QComboBox>(IDC_ALARM_LEVEL);
    return combo != nullptr ? combo->currentIndex() : -1;
}

void CAnalysisPropertyPageTimeAtMeasurement::UpdateAlarmControls()
{
    // The base class decides first, because the placeholder case below switches off alarm buttons
    // that it may have enabled.
    CLimitSettingsPage::UpdateAlarmControls();
    if (!m_pAlarmGrid || !m_pThresholdGrid)
        return;
    const bool custom = IsCustomList() != 0;
    const bool conditionalOffered = m_pViewOptions != nullptr && m_pViewOptions->m_bEnableConditionalAlarms;
    // The placeholder stands for an empty level list. An alarm has no level to refer to then, so
    // of the buttons handled here only the one that adds a level can stay enabled.
    if (m_pThresholdGrid->IsPlaceholderShown()) {
        for (int id : std::initializer_list<int>{IDC_ALARM_LEVEL, IDC_DELETE_THRESHOLD, IDC_LIMIT_ADD_ALARM, IDC_LIMIT_DELETE_ALARM,
                       IDC_CONDITIONAL_ALARMS})
            EnableItem(id, false);
        EnableItem(IDC_ADD_THRESHOLD, m_bEditable);
        m_pAlarmGrid->m_bEditable = 0;
    } else {
        const int rows = m_pThresholdGrid->GetRowCount() - m_pThresholdGrid->m_nHeaderRows;
        EnableItem(IDC_ALARM_LEVEL, m_bEditable && !custom);
        EnableItem(IDC_DELETE_THRESHOLD, m_bEditable);
        // With 199 levels one more can be added; at 200 the button goes off.
        EnableItem(IDC_ADD_THRESHOLD, m_bEditable && rows < kMaxThresholds);
        EnableItem(IDC_CONDITIONAL_ALARMS, m_bEditable);
    }
    ShowItem(IDC_CONDITIONAL_ALARMS, custom && conditionalOffered);
}

void CAnalysisPropertyPageTimeAtMeasurement::OnAddThreshold()
{
    if (!m_pThresholdGrid || !m_bEditable)
        return;
    m_pThresholdGrid->AddLevelRow();
    // The levels are stored before the combo is refilled because in custom mode FillLevelCombo
    // takes the count from the working copy, not from the grid.
    m_pThresholdGrid->StoreLevels();
    FillLevelCombo();
    UpdateAlarmControls();
}

void CAnalysisPropertyPageTimeAtMeasurement::OnDeleteThreshold()
{
    if (!m_pThresholdGrid || !m_bEditable || m_pThresholdGrid->IsPlaceholderShown())
        return;
    // When nothing was deleted, the copy, the combo and the buttons are left as they are.
    if (!m_pThresholdGrid->DeleteCurrentLevel())
        return;
    m_pThresholdGrid->StoreLevels();
    FillLevelCombo();
    UpdateAlarmControls();
}

// Only the grid's columns change here; the parameters take the box's state in OnOK.
void CAnalysisPropertyPageTimeAtMeasurement::OnConditionalAlarms()
{
    if (Grid() != nullptr)
        Grid()->ShowConditionalColumns(IsChecked(IDC_CONDITIONAL_ALARMS) ? TRUE : FALSE);
}

void CAnalysisPropertyPageTimeAtMeasurement::OnOK()
{
    if (m_pAnalysis == nullptr || m_pRun == nullptr || m_pRecipeParameters == nullptr || !m_pWorkingCopy
        || m_pDisplayOptions == nullptr)
        return;
    int custom = m_pWorkingCopy->GetAlarmsPerLevel();
    // Both grids write to the working copy, and the list mode is read back from the alarm grid
    // because the user may have switched it since the page opened.
    if (m_bEditable) {
        if (m_pThresholdGrid)
            m_pThresholdGrid->StoreLevels();
        if (m_pAlarmGrid) {
            m_pAlarmGrid->StoreGrid();
            custom = IsCustomList();
        }
    }
    // The sort order is stored ahead of the lock test, so it is kept for a locked process file
    // too.
    StoreSortOrder();
    // A process file locked by a password keeps its parameters, the zone
    // calculation included.
    if (!m_bEditable)
        return;
    // A custom list belongs to no single level, which -1 records. For the fixed list the third
    // combo entry stores 2; with no level to choose, this step leaves the copy's value alone.
    if (custom) {
        m_pWorkingCopy->SetSelectedLevel(-1);
    } else if (m_pThresholdGrid && !m_pThresholdGrid->IsPlaceholderShown() && SelectedLevel() >= 0) {
        m_pWorkingCopy->SetSelectedLevel(SelectedLevel());
    }
    m_pWorkingCopy->SetAlarmsPerLevel(custom);
    m_pWorkingCopy->SetSecondValueAlarms(IsChecked(IDC_CONDITIONAL_ALARMS) ? 1 : 0);
    StoreZoneCalculation(m_pWorkingCopy.get());
    // The recipe's object is handed over only here, so a change made to the copy after this call
    // would not reach it.
    CommitWorkingCopy(m_pRecipeParameters, m_pWorkingCopy.get(), {{1, 7}});
}
