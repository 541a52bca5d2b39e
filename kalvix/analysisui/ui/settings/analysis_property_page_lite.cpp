/*
 * Runs three reduced settings pages. The maximum/minimum page changes display options only, while
 * the other two edit a working copy through a grid and leave the recipe alone until OnOK. If the
 * parameter object is not found, their OnInitDialog stops before it creates copy and grid, and the
 * later methods test for that. The time-at-level page validates in DoDataExchange and stores in
 * OnOK; the product value page does both in DoDataExchange, so its OnOK just copies the result
 * over.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_lite.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/analysisui/ui/analysis_page_requests.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace analysis_property_page_lite {

using MaxMinLite = CAnalysisPropertyPageMaximumMinimumLite;

constexpr short kLitePageMaxMinType = 20;
constexpr short kLitePageTimeAtType = 21;
constexpr short kLitePageValueType = 22;
// Bounds the schedules carried in the working copy or read from a file; the grid itself shows one
// row.
constexpr int kLiteMaxCureSchedules = 200;
constexpr UINT IDS_LITE_LAST_RESULT = 33598;
// The third value groups each measurement with its time: 0x01 for the two maximum boxes, 0x02 for
// the two minimum boxes. The humidity page sets all bits there, as its boxes are offered to every
// humidity analysis.
constexpr CLimitSettingsPage::SResultBox kLiteBoxes[] = {
    {MaxMinLite::IDC_SHOW_MAXIMUM, "Maximum", 0x01, CMaximumMinimumAnalysisDisplayOptions::kShowMaximumMeasurement},
    {MaxMinLite::IDC_SHOW_TIME_MAXIMUM, "Time maximum reached", 0x01,
     CMaximumMinimumAnalysisDisplayOptions::kShowTimeReachedMaximum},
    {MaxMinLite::IDC_SHOW_MINIMUM, "Minimum", 0x02, CMaximumMinimumAnalysisDisplayOptions::kShowMinimumMeasurement},
    {MaxMinLite::IDC_SHOW_TIME_MINIMUM, "Time minimum reached", 0x02,
     CMaximumMinimumAnalysisDisplayOptions::kShowTimeReachedMinimum},
};

} // namespace analysis_property_page_lite

using namespace analysis_property_page_lite;

// --- maximum/minimum lite

CAnalysisPropertyPageMaximumMinimumLite::CAnalysisPropertyPageMaximumMinimumLite(CAnalysis* analysis)
    : CFixedAlarmSettingsPage(IDD_MAXIMUM_MINIMUM_LITE_PAGE, analysis)
{
    SetCaption("Maximum/Minimum");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeResultGroup(kLiteBoxes, IDC_CHECK_ALL));
    layout->addStretch(1);
}

BOOL CAnalysisPropertyPageMaximumMinimumLite::OnInitDialog()
{
    // The returned parameters are not used, since this page edits none of them.
    FindContext(kLitePageMaxMinType);
    CPropertyPage::OnInitDialog();
    if (m_pAnalysis == nullptr || m_pDisplayOptions == nullptr)
        return TRUE;
    LoadResultBoxes();
    if (QWidget* first = GetDlgItem(IDC_SHOW_MAXIMUM))
        first->setFocus();
    // By the MFC convention, FALSE says that the page has set the focus itself.
    return FALSE;
}

void CAnalysisPropertyPageMaximumMinimumLite::OnResultBoxClicked(int id)
{
    if (KeepOneResultBoxChecked(id))
        AfxMessageBox(IDS_LITE_LAST_RESULT, MB_ICONEXCLAMATION);
}

void CAnalysisPropertyPageMaximumMinimumLite::OnOK()
{
    // No test for a locked process file is made, because only display options are written.
    if (m_pDisplayOptions != nullptr)
        StoreResultBoxes();
}

// --- time at level lite

CAnalysisPropertyPageTimeAtMeasurementLite::CAnalysisPropertyPageTimeAtMeasurementLite(CAnalysis* analysis)
    : CFixedAlarmSettingsPage(IDD_TIME_AT_LITE_PAGE, analysis)
{
    SetCaption("Time at Level");
    auto* layout = new QVBoxLayout(this);
    // OnInitDialog looks the place up by this same name to put the grid there, so the two strings
    // must stay equal.
    layout->addWidget(kalvix::settings::MakeGridPlace("levelGridPlace", 90), 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add level"));
    auto* remove = new QPushButton(QStringLiteral("Delete level"));
    buttons->addWidget(AddControl(add, IDC_ADD_LEVEL));
    buttons->addWidget(AddControl(remove, IDC_DELETE_LEVEL));
    buttons->addStretch(1);
    connect(add, &QPushButton::clicked, this, [this] { OnAddLevel(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteLevel(); });
    layout->addLayout(buttons);
    layout->addWidget(MakeReadOnlyNote());
}

CAnalysisPropertyPageTimeAtMeasurementLite::~CAnalysisPropertyPageTimeAtMeasurementLite() = default;

// The placeholder row of an empty list counts as no level. The button states and the limit in
// OnAddLevel rest on this count, so counting that row would allow one level too few and offer a
// deletion with nothing to delete.
int CAnalysisPropertyPageTimeAtMeasurementLite::GetLevelCount() const
{
    return m_pLevelGrid && !m_pLevelGrid->IsPlaceholderShown()
               ? std::max(0, static_cast<int>(m_pLevelGrid->GetRowCount()) - m_pLevelGrid->m_nHeaderRows)
               : 0;
}

BOOL CAnalysisPropertyPageTimeAtMeasurementLite::OnInitDialog()
{
    m_pTarget = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(FindContext(kLitePageTimeAtType));
    CPropertyPage::OnInitDialog();
    // Without a target neither copy nor grid is made, and the button handlers, DoDataExchange and
    // OnOK then do nothing.
    if (m_pTarget == nullptr)
        return TRUE;
    m_pWorkingCopy = std::make_unique<CTimeAtMeasurementAnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pTarget);
    m_bEditable = m_pSheet->IsProcessFileEditable() ? 1 : 0;
    m_pLevelGrid = std::make_unique<CThresholdGrid>();
    kalvix::settings::CreateGridInPlace(this, m_pLevelGrid.get(), "levelGridPlace", IDC_LEVEL_GRID, m_pView);
    m_pLevelGrid->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(m_pFormatter);
    // The grid edits the page's copy in place, so the recipe keeps its levels if the page is
    // cancelled.
    m_pLevelGrid->m_pLevels = m_pWorkingCopy.get();
    m_pLevelGrid->m_pTimeAtOptions = dynamic_cast<CTimeAtMeasurementAnalysisDisplayOptions*>(m_pDisplayOptions);
    m_pLevelGrid->m_nMaxLevelRows = kMaxLiteLevels;
    m_pLevelGrid->m_bEditable = m_bEditable;
    m_pLevelGrid->m_bShowFlagColumns = 1;
    m_pLevelGrid->FillLevels();
    // The page opens on the first level.
    if (GetLevelCount() > 0)
        m_pLevelGrid->SetCurrentCell(1, m_pLevelGrid->m_nValueCol);
    // Has to follow FillLevels, because the level count is taken from the grid's rows.
    UpdateLevelButtons();
    ShowItem(IDC_LIMIT_READ_ONLY, !m_bEditable);
    return TRUE;
}

// Must run after each change to the number of rows: Add closes at kMaxLiteLevels and Delete at
// zero levels, and on a locked process file both stay closed.
void CAnalysisPropertyPageTimeAtMeasurementLite::UpdateLevelButtons()
{
    EnableItem(IDC_ADD_LEVEL, m_bEditable && GetLevelCount() < kMaxLiteLevels);
    EnableItem(IDC_DELETE_LEVEL, m_bEditable && GetLevelCount() > 0);
}

void CAnalysisPropertyPageTimeAtMeasurementLite::OnAddLevel()
{
    if (!m_pLevelGrid || !m_bEditable || GetLevelCount() >= kMaxLiteLevels)
        return;
    m_pLevelGrid->AddLevelRow();
    // A new level shows both of its times, whatever a level of that number
    // showed before.
    const int row = m_pLevelGrid->GetRowCount();
    // The row count is read after AddLevelRow, so it names the row just appended at the end.
    m_pLevelGrid->SetTick(row, m_pLevelGrid->m_nFirstFlagCol, TRUE);
    m_pLevelGrid->SetTick(row, m_pLevelGrid->m_nSecondFlagCol, TRUE);
    UpdateLevelButtons();
}

void CAnalysisPropertyPageTimeAtMeasurementLite::OnDeleteLevel()
{
    if (!m_pLevelGrid || !m_bEditable)
        return;
    m_pLevelGrid->DeleteCurrentLevel();
    UpdateLevelButtons();
}

void CAnalysisPropertyPageTimeAtMeasurementLite::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Only validates; the cells reach the working copy in OnOK.
    if (pDX->m_bSaveAndValidate && m_pLevelGrid)
        DDV_Grid(pDX, m_pLevelGrid.get());
}

void CAnalysisPropertyPageTimeAtMeasurementLite::OnOK()
{
    if (m_pTarget == nullptr || !m_pWorkingCopy || !m_pLevelGrid || !m_bEditable)
        return;
    // The levels and their display switches; nothing else of the copy.
    m_pLevelGrid->StoreLevels();
    const int levels = m_pWorkingCopy->GetLevelCount();
    // The display switches are one per level: those of deleted levels go.
    if (CTimeAtMeasurementAnalysisDisplayOptions* options = m_pLevelGrid->m_pTimeAtOptions) {
        // The switches are saved before the lists are cleared, as clearing loses them. Only the
        // first entries, one per remaining level, are put back: with three levels left and four
        // entries stored, the fourth is dropped.
        std::vector<int> times, reached;
        for (int i = 0; i < levels; ++i) {
            times.push_back(options->GetShowTimeAboveBelow(i));
            reached.push_back(options->GetShowTimeReached(i));
        }
        options->ClearShowTimeAboveBelow();
        options->ClearShowTimeReached();
        for (int i = 0; i < levels; ++i) {
            options->AddShowTimeAboveBelow(times[static_cast<size_t>(i)]);
            options->AddShowTimeReached(reached[static_cast<size_t>(i)]);
        }
    }
    // AddLevel appends, so without clearing first the old levels would stay in front of the new
    // ones.
    m_pTarget->ClearLevels();
    for (int i = 0; i < levels; ++i)
        m_pTarget->AddLevel(m_pWorkingCopy->GetLevel(i), m_pWorkingCopy->IsLevelAbove(i), -1);
}

// --- product value lite

CAnalysisPropertyPageVantrelValueLite::CAnalysisPropertyPageVantrelValueLite(CAnalysis* analysis)
    : CFixedAlarmSettingsPage(IDD_VANTREL_VALUE_LITE_PAGE, analysis)
{
    SetCaption("Product Value");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kalvix::settings::MakeGridPlace("scheduleGridPlace", 90), 1);
    auto* load = new QPushButton(QStringLiteral("Load schedule..."));
    layout->addWidget(AddControl(load, IDC_LOAD_SCHEDULE), 0, Qt::AlignLeft);
    connect(load, &QPushButton::clicked, this, [this] { OnLoadSchedule(); });
    layout->addWidget(MakeReadOnlyNote());
}

CAnalysisPropertyPageVantrelValueLite::~CAnalysisPropertyPageVantrelValueLite() = default;

BOOL CAnalysisPropertyPageVantrelValueLite::OnInitDialog()
{
    m_pTarget = dynamic_cast<CVantrelValueAnalysisParameters*>(FindContext(kLitePageValueType));
    CPropertyPage::OnInitDialog();
    if (m_pTarget == nullptr)
        return TRUE;
    m_pWorkingCopy = std::make_unique<CVantrelValueAnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pTarget);
    // Gives the grid a schedule to show when the recipe has none. The constructor argument follows
    // the temperature unit: 0 for unit 1, otherwise 1. It goes into the working copy only, so the
    // recipe gets it no earlier than OnOK.
    if (m_pWorkingCopy->GetCureScheduleCount() == 0) {
        m_pWorkingCopy->AddCureSchedule(CCureSchedule(m_pFormatter->GetTemperatureUnit() == 1 ? 0 : 1));
        m_pWorkingCopy->SetSelectedCureSchedule(0);
    }
    m_pWorkingCopy->TruncateCureSchedules(kLiteMaxCureSchedules);
    m_bEditable = m_pSheet->IsProcessFileEditable() ? 1 : 0;
    m_pScheduleGrid = std::make_unique<CCureScheduleGrid>();
    kalvix::settings::CreateGridInPlace(this, m_pScheduleGrid.get(), "scheduleGridPlace", IDC_SCHEDULE_GRID, m_pView);
    m_pScheduleGrid->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(m_pFormatter);
    m_pScheduleGrid->m_pCureParameters = m_pWorkingCopy.get();
    m_pScheduleGrid->m_pDisplayOptions = dynamic_cast<CVantrelValueAnalysisDisplayOptions*>(m_pDisplayOptions);
    m_pScheduleGrid->m_pVekfile = m_pRun;
    // One schedule is shown and edited here, although the copy may carry more; the others go back
    // unchanged with the copy.
    m_pScheduleGrid->m_nMaxScheduleRows = 1;
    m_pScheduleGrid->m_bEditable = m_bEditable;
    m_pScheduleGrid->m_bShowPointFlags = 1;
    m_pScheduleGrid->m_bShowEditButtons = 0;
    // Without view options the grid keeps its own editor colour.
    if (m_pViewOptions != nullptr)
        m_pScheduleGrid->m_clrEditor = m_pViewOptions->GetGraphBackgroundColour();
    m_pScheduleGrid->FillSchedules();
    EnableItem(IDC_LOAD_SCHEDULE, m_bEditable);
    ShowItem(IDC_LIMIT_READ_ONLY, !m_bEditable);
    return TRUE;
}

// Returns 1 once the request has been answered and 0 if it was refused or the page cannot be
// edited.
int CAnalysisPropertyPageVantrelValueLite::OnLoadSchedule()
{
    if (!m_pWorkingCopy || !m_pScheduleGrid || m_pView == nullptr || !m_bEditable)
        return 0;
    // Reading into a separate object leaves the working copy as it was when the request fails. The
    // request holds pointers to these locals, so it is valid only during the call.
    CVantrelValueAnalysisParameters loaded;
    CString path;
    SAnalysisParametersFileRequest request;
    request.parameters = &loaded;
    request.fileName = &path;
    if (!m_pView->PageHandlers().Ask(kAnalysisParametersFileCode, &request))
        return 0;
    loaded.TruncateCureSchedules(kLiteMaxCureSchedules);
    // Only the first schedule of the file is taken, and it replaces schedule 0: a file with three
    // changes one. A file without schedules changes nothing, yet the grid is still refilled and 1
    // returned.
    if (const CCureSchedule* first = loaded.GetCureSchedule(0))
        m_pWorkingCopy->SetCureSchedule(0, *first);
    m_pScheduleGrid->FillSchedules();
    return 1;
}

void CAnalysisPropertyPageVantrelValueLite::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate || !m_pScheduleGrid || !m_bEditable)
        return;
    DDV_Grid(pDX, m_pScheduleGrid.get());
    // The cells go into the working copy before ValidateSchedules runs. A refused schedule is thus
    // already in the copy, but not in the recipe, which only OnOK writes.
    m_pScheduleGrid->StoreSchedules();
    if (!m_pScheduleGrid->ValidateSchedules())
        pDX->Fail();
}

void CAnalysisPropertyPageVantrelValueLite::OnOK()
{
    // Copies the whole object, unlike the time-at-level page, which replaces just the levels. It
    // relies on DoDataExchange having stored the grid before, as the grid is not read here.
    if (m_pTarget != nullptr && m_pWorkingCopy && m_bEditable)
        m_pTarget->CopyFrom(m_pWorkingCopy.get());
}
