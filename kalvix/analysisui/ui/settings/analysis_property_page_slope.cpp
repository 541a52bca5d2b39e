/*
 * Edits how slopes are calculated and alarmed: the shown results, the sort order, the zones, one
 * or two time intervals and the alarm list. OnInitDialog clones the recipe's parameters and loads
 * the intervals into members, which DoDataExchange moves to and from the edit fields. Alarm edits
 * gather in the working copy, and OnOK adds the intervals, alarm mode and zone choice before
 * committing it in one step. Display choices take a separate way and are stored even when the
 * parameters are read-only.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_slope.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/alarm_grids/slope_alarm_grid.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace analysis_property_page_slope {

using Page = CAnalysisPropertyPageSlope;

// Ties a check box to its display option. A slope and the time it was reached share the same third
// value but have separate options, so they can be shown independently.
constexpr CLimitSettingsPage::SResultBox kSlopeBoxes[] = {
    {Page::IDC_SHOW_POSITIVE, "Positive slope", 0x01, CSlopeAnalysisDisplayOptions::kShowPositiveSlope},
    {Page::IDC_SHOW_TIME_POSITIVE, "Time positive slope reached", 0x01,
     CSlopeAnalysisDisplayOptions::kShowTimeReachedPositive},
    {Page::IDC_SHOW_NEGATIVE, "Negative slope", 0x02, CSlopeAnalysisDisplayOptions::kShowNegativeSlope},
    {Page::IDC_SHOW_TIME_NEGATIVE, "Time negative slope reached", 0x02,
     CSlopeAnalysisDisplayOptions::kShowTimeReachedNegative},
    {Page::IDC_SHOW_MEAN, "Mean slope", 0x04, CSlopeAnalysisDisplayOptions::kShowMeanSlope},
};
// An interval runs from 50 ms to seven days.
constexpr long long kShortestIntervalMs = 50;
// 7 days * 24 * 3600 * 1000 ms = 604,800,000 ms.
constexpr long long kLongestIntervalMs = 604800000;

} // namespace analysis_property_page_slope

using namespace analysis_property_page_slope;

CAnalysisPropertyPageSlope::CAnalysisPropertyPageSlope(CAnalysis* analysis)
    : CLimitSettingsPage(IDD_SLOPE_PAGE, analysis,
                         {IDC_SORT_BY_PROBE, IDC_SORT_BY_RUN, IDC_WHOLE_RUN, IDC_EACH_ZONE, IDC_ZONE_RANGES,
                          IDC_ZONE_RANGE_EDIT, IDC_ALARM_GRID})
{
    SetCaption("Slope");
    auto* layout = new QVBoxLayout(this);
    QGroupBox* results = MakeResultGroup(kSlopeBoxes, IDC_SELECT_ALL);
    layout->addWidget(results);

    auto* middle = new QHBoxLayout;
    middle->addWidget(MakeSortGroup());
    middle->addWidget(MakeZoneGroup());
    auto* intervals = new QGroupBox;
    auto* intervalLayout = new QGridLayout(intervals);
    // The text doubles as a format string: OnInitDialog puts the time unit in place of %s, so a
    // changed label must keep exactly one.
    intervalLayout->addWidget(AddControl(new QLabel(QStringLiteral("Slope interval (%s)")), IDC_INTERVAL_LABEL), 0, 0);
    intervalLayout->addWidget(AddControl(new QLineEdit, IDC_FIRST_INTERVAL), 0, 1);
    intervalLayout->addWidget(AddControl(new QLabel(QStringLiteral("Negative slope interval")), IDC_SECOND_LABEL), 1, 0);
    intervalLayout->addWidget(AddControl(new QLineEdit, IDC_SECOND_INTERVAL), 1, 1);
    intervalLayout->addWidget(AddControl(new QLabel, IDC_SECOND_UNIT), 1, 2);
    middle->addWidget(intervals);
    layout->addLayout(middle);
    layout->addWidget(MakeAlarmGroup(), 1);
    layout->addWidget(MakeReadOnlyNote());
}

CAnalysisPropertyPageSlope::~CAnalysisPropertyPageSlope() = default;

// Valid because OnInitDialog supplies a CSlopeAlarmGrid; null while the page has no alarm grid.
CSlopeAlarmGrid* CAnalysisPropertyPageSlope::Grid() const
{
    return static_cast<CSlopeAlarmGrid*>(m_pAlarmGrid.get());
}

int CAnalysisPropertyPageSlope::IsCustomList() const
{
    return Grid() != nullptr ? Grid()->m_bCustomAlarms : 0;
}

void CAnalysisPropertyPageSlope::SetCustomList(int custom)
{
    if (Grid() != nullptr)
        Grid()->m_bCustomAlarms = custom;
}

// Needs an existing alarm grid, as do SetGridZoneChoices and GetGridColumns.
void CAnalysisPropertyPageSlope::SetGridZoneColumn(BOOL on)
{
    Grid()->SetZoneColumnEnabled(on);
}

void CAnalysisPropertyPageSlope::SetGridZoneChoices(const CString& list, int count, BOOL keepChoices, BOOL force)
{
    Grid()->UpdateZoneChoices(list, count, keepChoices, force);
}

void CAnalysisPropertyPageSlope::ResetFixedAlarms()
{
    // The fixed list is the kind's six default alarms, all off.
    m_pWorkingCopy->ClearAlarmParameters();
}

void CAnalysisPropertyPageSlope::GetGridColumns(int& check, int& type, int& probe) const
{
    check = Grid()->m_nCheckCol;
    type = Grid()->m_nTypeCol;
    probe = Grid()->m_nProbeCol;
}

BOOL CAnalysisPropertyPageSlope::OnInitDialog()
{
    // Null if the context has no slope parameters. The page then opens without a working copy, and
    // both DoDataExchange and OnOK stop at their checks.
    m_pRecipeParameters = dynamic_cast<CSlopeAnalysisParameters*>(FindContext(CSlopeAnalysisParameters::kTypeCode));
    if (m_pRecipeParameters == nullptr) {
        CPropertyPage::OnInitDialog();
        return TRUE;
    }
    m_pWorkingCopy = std::make_unique<CSlopeAnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pRecipeParameters);
    // These members are what DoDataExchange shows, so they are loaded before any exchange can run;
    // otherwise the fields would start at stale values.
    m_firstIntervalMs = m_pRecipeParameters->GetSlopePeriod().GetMilliseconds();
    m_secondIntervalMs = m_pRecipeParameters->GetNegativeSlopePeriod().GetMilliseconds();
    m_bSecondInterval = m_pRecipeParameters->GetSeparateNegativePeriod();
    CPropertyPage::OnInitDialog();

    LoadResultBoxes();
    auto grid = std::make_unique<CSlopeAlarmGrid>();
    // Carries the stored mode into the grid, where IsCustomList looks for it.
    grid->m_bCustomAlarms = m_pWorkingCopy->GetPerZoneAlarms();
    SetUpLimitControls(m_pRecipeParameters, std::move(grid), m_pWorkingCopy.get(), 6);

    const CString unit = TimeUnitLabel(*m_pFormatter).c_str();
    CString label;
    // Works once per dialog: the formatted text replaces the label's, and no %s is left
    // afterwards.
    label.Format(static_cast<const char*>(kalvix::ui::GetControlText(GetDlgItem(IDC_INTERVAL_LABEL))),
                 static_cast<const char*>(unit));
    kalvix::ui::SetControlText(GetDlgItem(IDC_INTERVAL_LABEL), label);
    kalvix::ui::SetControlText(GetDlgItem(IDC_SECOND_UNIT), unit);
    // The negative interval appears only if the recipe keeps a separate one. The page shows this
    // choice but offers no control to change it.
    for (int id : {IDC_SECOND_LABEL, IDC_SECOND_UNIT, IDC_SECOND_INTERVAL})
        ShowItem(id, m_bSecondInterval != 0);
    EnableItem(IDC_FIRST_INTERVAL, m_bEditable);
    EnableItem(IDC_SECOND_INTERVAL, m_bEditable);
    if (QWidget* first = GetDlgItem(IDC_SHOW_POSITIVE))
        first->setFocus();
    UpdateData(FALSE);
    ShowItem(IDC_LIMIT_READ_ONLY, !m_bEditable);
    return TRUE;
}

// Does nothing until the formatter, view options and working copy exist, so an exchange on a page
// without parameters is harmless.
void CAnalysisPropertyPageSlope::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || m_pViewOptions == nullptr || m_pWorkingCopy == nullptr)
        return;
    ExchangeZoneRanges(pDX);
    // The CUnitsExchange calls below take no formatter argument, so this object has to live until
    // the last of them is done.
    CExchangeFormatterScope scope(m_pFormatter);
    const CMilliseconds shortest(kShortestIntervalMs);
    const CMilliseconds longest(kLongestIntervalMs);
    CUnitsExchange::DDX_Time(pDX, IDC_FIRST_INTERVAL, m_firstIntervalMs);
    // Checks the value that the line above has just read, so the order matters. An entry of 20 ms
    // lies below the 50 ms minimum.
    CUnitsExchange::DDV_Time(pDX, m_firstIntervalMs, shortest, longest);
    // A hidden second field is neither read nor checked, so it cannot hold up OK with a value the
    // user does not see.
    if (m_bSecondInterval) {
        CUnitsExchange::DDX_Time(pDX, IDC_SECOND_INTERVAL, m_secondIntervalMs);
        CUnitsExchange::DDV_Time(pDX, m_secondIntervalMs, shortest, longest);
    }
}

void CAnalysisPropertyPageSlope::OnResultBoxClicked(int id)
{
    if (KeepOneResultBoxChecked(id))
        AfxMessageBox(IDS_LAST_RESULT_COLUMN, MB_ICONEXCLAMATION);
}

void CAnalysisPropertyPageSlope::OnSelectAll()
{
    CheckAllResultBoxes();
}

void CAnalysisPropertyPageSlope::OnOK()
{
    if (m_pAnalysis == nullptr || m_pRun == nullptr || m_pRecipeParameters == nullptr || !m_pWorkingCopy
        || m_pDisplayOptions == nullptr)
        return;
    // The stored mode is the fallback if there is no grid to ask.
    int custom = m_pWorkingCopy->GetPerZoneAlarms();
    if (m_bEditable && m_pAlarmGrid) {
        m_pAlarmGrid->StoreGrid();
        custom = IsCustomList();
    }
    // Result boxes and sort order belong to the display options, so they are stored ahead of the
    // edit check.
    StoreResultBoxes();
    StoreSortOrder();
    if (!m_bEditable)
        return;
    // OnOK does not read the fields itself; the members hold what the last saving exchange put
    // there.
    m_pWorkingCopy->SetSlopePeriod(CMilliseconds(m_firstIntervalMs));
    m_pWorkingCopy->SetPerZoneAlarms(custom);
    // Without a separate negative interval the working copy keeps the value cloned from the
    // recipe.
    if (m_bSecondInterval)
        m_pWorkingCopy->SetNegativeSlopePeriod(CMilliseconds(m_secondIntervalMs));
    StoreZoneCalculation(m_pWorkingCopy.get());
    // Comes last, since the recipe's parameters receive nothing that is put into the working copy
    // after this call.
    CommitWorkingCopy(m_pRecipeParameters, m_pWorkingCopy.get(), {});
}
