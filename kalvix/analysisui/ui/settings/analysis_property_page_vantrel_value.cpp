/*
 * Edits a list of cure schedules and the alarms that refer to them. The base class runs the shared
 * work of a set list, and the small overrides here pass its calls to the schedule grid or the
 * alarm grid. OnInitDialog makes a working copy with at least one schedule, prepares both grids
 * and hands them to the base class. On saving, DoDataExchange brings the grids' contents into the
 * copy and validates them, so OnOK has only the sort order and zone choice to add before it
 * commits the copy to the recipe.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_vantrel_value.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/vantrel_value_alarm_grid.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "platform/ui/data_exchange.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace analysis_property_page_vantrel_value {

constexpr short kVantrelValuePageType = 7;
// The cure-schedule grid's header rows above the schedules.
constexpr int kScheduleHeaderRows = 2;
constexpr int kShownScheduleRows = 3;

} // namespace analysis_property_page_vantrel_value

using namespace analysis_property_page_vantrel_value;

CAnalysisPropertyPageVantrelValue::CAnalysisPropertyPageVantrelValue(CAnalysis* analysis)
    : CSetListSettingsPage(IDD_VANTREL_VALUE_PAGE, analysis)
{
    SetCaption("Product Value");
    auto* layout = new QVBoxLayout(this);
    AddSortAndZoneRow(layout);
    AddSetListGroups(layout, "Cure schedules", "Schedule used", true);
}

CAnalysisPropertyPageVantrelValue::~CAnalysisPropertyPageVantrelValue() = default;

// The base class owns both grids through general pointers. The casts here and in GetScheduleGrid
// hold because OnInitDialog passes exactly these two classes; until then both return null.
CVantrelValueAlarmGrid* CAnalysisPropertyPageVantrelValue::Grid() const
{
    return static_cast<CVantrelValueAlarmGrid*>(m_pAlarmGrid.get());
}

CCureScheduleGrid* CAnalysisPropertyPageVantrelValue::GetScheduleGrid() const
{
    return static_cast<CCureScheduleGrid*>(m_pSetGrid.get());
}

int CAnalysisPropertyPageVantrelValue::IsCustomList() const
{
    return Grid() != nullptr ? Grid()->m_bExtendedMode : 0;
}

void CAnalysisPropertyPageVantrelValue::SetCustomList(int custom)
{
    if (Grid() != nullptr)
        Grid()->m_bExtendedMode = custom;
}

void CAnalysisPropertyPageVantrelValue::GetGridColumns(int& check, int& type, int& probe) const
{
    check = Grid()->CheckCol();
    type = Grid()->TypeCol();
    probe = Grid()->ProbeCol();
}

CAnalysisParameters* CAnalysisPropertyPageVantrelValue::WorkingCopy() const
{
    return m_pWorkingCopy.get();
}

int CAnalysisPropertyPageVantrelValue::SetRowCount() const
{
    const CCureScheduleGrid* grid = GetScheduleGrid();
    // A grid of 5 rows holds 3 schedules below its 2 header rows. The count becomes a signed int
    // before the subtraction, so too few rows give a negative number that max turns into 0.
    return grid != nullptr && !grid->IsPlaceholderShown()
               ? std::max(0, static_cast<int>(grid->GetRowCount()) - kScheduleHeaderRows)
               : 0;
}

// A missing grid counts as an empty list, so a caller that asks here first does not reach the row
// functions below.
bool CAnalysisPropertyPageVantrelValue::IsSetPlaceholderShown() const
{
    return GetScheduleGrid() == nullptr || GetScheduleGrid()->IsPlaceholderShown();
}

// This and the forwarding overrides that follow use their grid without a null test, so they need
// the controls to be set up first.
void CAnalysisPropertyPageVantrelValue::AddSetRow()
{
    GetScheduleGrid()->AddSchedule();
}

int CAnalysisPropertyPageVantrelValue::DeleteSetRow()
{
    return GetScheduleGrid()->DeleteCurrentSchedule();
}

void CAnalysisPropertyPageVantrelValue::SetAlarmSetChoices(int count)
{
    Grid()->UpdateScheduleChoices(count);
}

void CAnalysisPropertyPageVantrelValue::EnableAlarmCells(bool on)
{
    Grid()->SetEnabled(on ? TRUE : FALSE);
}

void CAnalysisPropertyPageVantrelValue::EnableSetGrid(bool on)
{
    GetScheduleGrid()->SetEditable(on ? TRUE : FALSE);
}

// Keeps at least one schedule in the working copy, so that index 0 can be selected. It runs when
// the page opens and again after parameters are loaded, and does nothing if a schedule exists.
void CAnalysisPropertyPageVantrelValue::AddDefaultScheduleWhenNone()
{
    if (m_pWorkingCopy->GetCureScheduleCount() > 0)
        return;
    m_pWorkingCopy->AddCureSchedule(CCureSchedule(m_pFormatter->GetTemperatureUnit() == 1 ? 0 : 1));
    m_pWorkingCopy->SetSelectedCureSchedule(0);
}

void CAnalysisPropertyPageVantrelValue::OnParametersLoaded()
{
    // The loaded list is cut to the page's limit before the grids are filled from it.
    m_pWorkingCopy->TruncateCureSchedules(kMaxCureSchedules);
    AddDefaultScheduleWhenNone();
    // The mode is set before FillGrid so that the alarm rows are built for the loaded list.
    // SelectSet comes last because its index refers to schedules that must already be shown.
    SetCustomList(m_pWorkingCopy->GetAlarmsPerSchedule());
    Grid()->FillGrid();
    GetScheduleGrid()->FillSchedules();
    UpdateAlarmControls();
    SelectSet(m_pWorkingCopy->GetSelectedCureSchedule());
}

BOOL CAnalysisPropertyPageVantrelValue::OnInitDialog()
{
    m_pRecipeParameters =
        dynamic_cast<CVantrelValueAnalysisParameters*>(FindContext(kVantrelValuePageType));
    if (m_pRecipeParameters == nullptr) {
        CPropertyPage::OnInitDialog();
        return FALSE;
    }
    m_pWorkingCopy = std::make_unique<CVantrelValueAnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pRecipeParameters);
    CPropertyPage::OnInitDialog();
    // A default schedule added here lives in the copy only and reaches the recipe when OK commits
    // it.
    AddDefaultScheduleWhenNone();

    auto schedules = std::make_unique<CCureScheduleGrid>();
    kalvix::settings::CreateGridInPlace(this, schedules.get(), "setGridPlace", IDC_SET_GRID, m_pView);
    schedules->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(m_pFormatter);
    schedules->m_pCureParameters = m_pWorkingCopy.get();
    schedules->m_pDisplayOptions = dynamic_cast<CVantrelValueAnalysisDisplayOptions*>(m_pDisplayOptions);
    schedules->m_pVekfile = m_pRun;
    schedules->m_nMaxScheduleRows = kShownScheduleRows;
    schedules->m_bEditable = m_pSheet->IsProcessFileEditable() ? 1 : 0;
    schedules->m_bShowPointFlags = 1;
    // The schedule editor draws on the graphs' background colour.
    if (m_pViewOptions != nullptr)
        schedules->m_clrEditor = m_pViewOptions->GetGraphBackgroundColour();
    schedules->FillSchedules();
    // The handler below needs a plain pointer, because the unique_ptr is moved to the base class
    // further down while the grid object itself stays where it is.
    CCureScheduleGrid* scheduleGrid = schedules.get();
    connect(scheduleGrid, &CGXGrid::buttonNotification, this,
            [scheduleGrid](UINT, WPARAM, GX_BUTTON* button, LRESULT* result) {
                // Only the edit button of a schedule row is handled: rows 1 and 2 belong to the
                // header, so row 3 is the first that passes. A result of 1 reports the click as
                // handled.
                if (button == nullptr || static_cast<int>(button->nCol) != scheduleGrid->GetEditButtonColumn()
                    || static_cast<int>(button->nRow) <= kScheduleHeaderRows)
                    return;
                scheduleGrid->EditScheduleRow(static_cast<int>(button->nRow));
                if (result != nullptr)
                    *result = 1;
            });

    auto grid = std::make_unique<CVantrelValueAlarmGrid>();
    grid->m_bExtendedMode = m_pWorkingCopy->GetAlarmsPerSchedule();
    SetUpSetControls(m_pRecipeParameters, std::move(schedules), std::move(grid), m_pWorkingCopy.get(),
                     m_pWorkingCopy->GetSelectedCureSchedule());
    ShowFileName(m_pWorkingCopy->GetFilePath());
    // In this direction DoDataExchange exchanges only the zone number; the grids are already
    // filled.
    UpdateData(FALSE);
    if (QWidget* first = GetDlgItem(IDC_SORT_BY_PROBE))
        first->setFocus();
    ShowItem(IDC_LIMIT_READ_ONLY, !m_bEditable);
    return TRUE;
}

void CAnalysisPropertyPageVantrelValue::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || !m_pWorkingCopy || !m_pAlarmGrid)
        return;
    ExchangeZoneNumber(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    DDV_Grid(pDX, m_pAlarmGrid.get());
    m_pAlarmGrid->StoreGrid();
    // A custom list stores -1, since each alarm row names its own schedule; otherwise the chosen
    // schedule's index is stored.
    m_pWorkingCopy->SetSelectedCureSchedule(IsCustomList() ? -1 : SelectedSet());
    m_pWorkingCopy->SetAlarmsPerSchedule(IsCustomList());
    CCureScheduleGrid* schedules = GetScheduleGrid();
    DDV_Grid(pDX, schedules);
    // For sets that cannot be edited the alarm values stored above stay in the copy, as OnOK
    // returns at the same test before it commits.
    if (!CanEditSets())
        return;
    // The schedules are stored before they are validated, so a failed check leaves the rejected
    // values in the copy, not in the recipe.
    schedules->StoreSchedules();
    if (!schedules->ValidateSchedules())
        pDX->Fail();
}

void CAnalysisPropertyPageVantrelValue::OnOK()
{
    if (m_pAnalysis == nullptr || m_pRun == nullptr || m_pOven == nullptr || m_pSheet == nullptr
        || m_pRecipeParameters == nullptr || !m_pWorkingCopy || m_pDisplayOptions == nullptr)
        return;
    // The sort order is stored before the lock test and so does not depend on it.
    StoreSortOrder();
    // A process file locked by a password keeps its parameters, the zone
    // calculation included.
    if (!CanEditSets())
        return;
    StoreZoneChoice(m_pWorkingCopy.get());
    CommitSetListCopy(m_pRecipeParameters, m_pWorkingCopy.get(), {{1, 8}, {8, 14}, {2, 15}, {4, 16}});
}
