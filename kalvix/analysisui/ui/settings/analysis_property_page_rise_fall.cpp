/*
 * Edits temperature ranges and the alarms on them in two grids that share one working copy.
 * OnInitDialog asks FindTarget for the parameters, clones them, fills the grids and runs
 * UpdateAlarmControls, which runs again after a range is added or deleted. OnOK moves the grids'
 * contents into the working copy and ends in WriteBack. The chill page keeps this path and
 * overrides its virtual steps: where the parameters come from, how the grids are set up, how many
 * ranges fit and how the copy is committed.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_rise_fall.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/range_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/rise_fall_alarm_grid.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace analysis_property_page_rise_fall {

constexpr short kRiseFallPageType = 4;
constexpr unsigned kRiseTimesFlag = 0x20;
constexpr unsigned kFallTimesFlag = 0x40;
constexpr int kRangeLimitIndex = 2;
// Serves twice: as the chill grid's complete alarm type mask and as the first half of the pair
// that the chill WriteBack hands to the commit.
constexpr int kChillAlarmType = 64;
constexpr int kChillCheckType = 9;

} // namespace analysis_property_page_rise_fall

using namespace analysis_property_page_rise_fall;

CAnalysisPropertyPageRiseFall::CAnalysisPropertyPageRiseFall(CAnalysis* analysis)
    : CAnalysisPropertyPageRiseFall(IDD_RISE_FALL_PAGE, analysis)
{
}

// The four zeros fill the places where the slope page passes its zone controls. This page has no
// zones, which is also why its two zone overrides are empty.
CAnalysisPropertyPageRiseFall::CAnalysisPropertyPageRiseFall(UINT templateId, CAnalysis* analysis)
    : CLimitSettingsPage(templateId, analysis, {IDC_SORT_BY_PROBE, IDC_SORT_BY_RUN, 0, 0, 0, 0, IDC_ALARM_GRID})
{
    SetCaption("Rise/Fall");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeSortGroup());

    auto* ranges = new QGroupBox(QStringLiteral("Temperature ranges"));
    auto* rangeLayout = new QVBoxLayout(ranges);
    // OnInitDialog finds this place by the same name, "rangeGridPlace", so the two strings must
    // stay equal.
    rangeLayout->addWidget(kalvix::settings::MakeGridPlace("rangeGridPlace", 110), 1);
    auto* rangeButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add range"));
    auto* remove = new QPushButton(QStringLiteral("Delete range"));
    rangeButtons->addWidget(AddControl(add, IDC_ADD_RANGE));
    rangeButtons->addWidget(AddControl(remove, IDC_DELETE_RANGE));
    rangeButtons->addStretch(1);
    rangeButtons->addWidget(AddControl(new QLabel(QStringLiteral("Alarms checked on range")), IDC_RANGE_LABEL));
    rangeButtons->addWidget(AddControl(new QComboBox, IDC_ALARM_RANGE));
    rangeLayout->addLayout(rangeButtons);
    connect(add, &QPushButton::clicked, this, [this] { OnAddRange(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDeleteRange(); });
    layout->addWidget(ranges, 1);
    layout->addWidget(MakeAlarmGroup(), 1);
    layout->addWidget(MakeReadOnlyNote());
}

CAnalysisPropertyPageRiseFall::~CAnalysisPropertyPageRiseFall() = default;

// The static cast relies on OnInitDialog handing a CRiseFallAlarmGrid to SetUpLimitControls. The
// result is null as long as the page has no alarm grid.
CRiseFallAlarmGrid* CAnalysisPropertyPageRiseFall::Grid() const
{
    return static_cast<CRiseFallAlarmGrid*>(m_pAlarmGrid.get());
}

int CAnalysisPropertyPageRiseFall::IsCustomList() const
{
    return Grid() != nullptr ? Grid()->m_bCustomAlarms : 0;
}

void CAnalysisPropertyPageRiseFall::SetCustomList(int custom)
{
    if (Grid() != nullptr)
        Grid()->m_bCustomAlarms = custom;
}

void CAnalysisPropertyPageRiseFall::ResetFixedAlarms()
{
    m_pWorkingCopy->ResetAlarmParameters(0);
}

// Needs an existing alarm grid; unlike IsCustomList it has no fallback.
void CAnalysisPropertyPageRiseFall::GetGridColumns(int& check, int& type, int& probe) const
{
    check = Grid()->CheckCol();
    type = Grid()->TypeCol();
    probe = Grid()->ProbeCol();
}

// An empty range grid still shows a placeholder row, so the row count is trusted only when that
// row is absent; otherwise the answer is 0.
int CAnalysisPropertyPageRiseFall::RangeCount() const
{
    return m_pRangeGrid && !m_pRangeGrid->m_bPlaceholderShown ? static_cast<int>(m_pRangeGrid->GetRowCount()) : 0;
}

// The cast gives null when the context yields no parameters or parameters of another kind, and
// OnInitDialog then builds no grids.
CRiseFallAnalysisParameters* CAnalysisPropertyPageRiseFall::FindTarget()
{
    return dynamic_cast<CRiseFallAnalysisParameters*>(FindContext(kRiseFallPageType));
}

// The analysis flags decide both the alarm kinds and the matching range columns. With neither flag
// the mask is 255, with rise times 1023, with fall times alone 255 | 3072 = 3327, and with both
// 1023 | 3072 = 4095. The rise test assigns the mask, so it has to come before the fall test,
// which adds to it.
void CAnalysisPropertyPageRiseFall::ConfigureGrids(CRiseFallAlarmGrid& alarms, CRangeGrid& ranges) const
{
    const unsigned flags = m_pAnalysis->GetFlags();
    alarms.m_nAlarmTypeMask = 255;
    if (flags & kRiseTimesFlag)
        alarms.m_nAlarmTypeMask = 1023;
    if (flags & kFallTimesFlag)
        alarms.m_nAlarmTypeMask |= 3072;
    ranges.m_bShowDisplayColumns = 1;
    ranges.m_pDisplayOptions = dynamic_cast<CRiseFallAnalysisDisplayOptions*>(m_pDisplayOptions);
    ranges.m_nMaxVisibleRows = 5;
    ranges.m_bShowColumn6 = (flags & kRiseTimesFlag) ? 1 : 0;
    ranges.m_bShowColumn9 = (flags & kFallTimesFlag) ? 1 : 0;
}

int CAnalysisPropertyPageRiseFall::RangeLimit() const
{
    return m_pViewOptions->m_limits[kRangeLimitIndex];
}

BOOL CAnalysisPropertyPageRiseFall::OnInitDialog()
{
    m_pRecipeParameters = FindTarget();
    // The dialog still opens, but without a working copy, and OnOK returns early for that reason.
    if (m_pRecipeParameters == nullptr || m_pSheet == nullptr || m_pDisplayOptions == nullptr) {
        CPropertyPage::OnInitDialog();
        return TRUE;
    }
    m_pWorkingCopy = std::make_unique<CRiseFallAnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pRecipeParameters);
    CPropertyPage::OnInitDialog();

    auto grid = std::make_unique<CRiseFallAlarmGrid>();
    // The mode lives in the grid from here on: IsCustomList reads it there, and OnOK copies it
    // back into the parameters.
    grid->m_bCustomAlarms = m_pWorkingCopy->GetPerRangeAlarms();

    m_pRangeGrid = std::make_unique<CRangeGrid>();
    kalvix::settings::CreateGridInPlace(this, m_pRangeGrid.get(), "rangeGridPlace", IDC_RANGE_GRID, m_pView);
    // Row 0 is skipped, so changes there never reach OnCellStored. A result of 1 is reported for
    // changes that were passed on.
    connect(m_pRangeGrid.get(), &CGXGrid::styleChangeNotification, this,
            [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT* result) {
                if (change == nullptr || change->nRow == 0)
                    return;
                m_pRangeGrid->OnCellStored(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
                if (result != nullptr)
                    *result = 1;
            });
    connect(m_pRangeGrid.get(), &CGXGrid::mouseNotification, this,
            [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
                if (msg != GXN_RBUTTONCLICKED || mouse == nullptr || mouse->nRow == 0 || mouse->nCol == 0
                    || !m_pRangeGrid->m_bEditable)
                    return;
                m_pRangeGrid->OnCheckBoxRightClick(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol));
                if (result != nullptr)
                    *result = 1;
            });

    // Has to precede the next call, which moves the alarm grid away and leaves the local pointer
    // null.
    ConfigureGrids(*grid, *m_pRangeGrid);
    SetUpLimitControls(m_pRecipeParameters, std::move(grid), m_pWorkingCopy.get(), 8);
    // The range grid edits the same working copy as the alarm grid. Its formatter, parameters and
    // edit state are set before FillGrid, and FillRangeList below depends on the rows that
    // FillGrid creates.
    m_pRangeGrid->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(m_pFormatter);
    m_pRangeGrid->m_pRiseFallParameters = m_pWorkingCopy.get();
    m_pRangeGrid->m_bEditable = m_bEditable;
    m_pRangeGrid->FillGrid();

    FillRangeList();
    // A stored index past the end is pulled back: 3 with two ranges gives 1. In custom mode the
    // list is empty and the index becomes -1.
    if (auto* list = GetDlgItemAs<QComboBox>(IDC_ALARM_RANGE))
        list->setCurrentIndex(list->count() > 0 ? std::clamp(m_pWorkingCopy->GetAlarmRange(), 0, list->count() - 1)
                                                : -1);
    UpdateAlarmControls();
    UpdateData(FALSE);
    if (QWidget* first = GetDlgItem(IDC_SORT_BY_PROBE))
        first->setFocus();
    ShowItem(IDC_LIMIT_READ_ONLY, !m_bEditable);
    return TRUE;
}

// Rebuilds the choice while keeping the selection where possible. The index is read before clear()
// loses it: index 2 with two ranges left becomes min(2, 1) = 1. After custom mode the list was
// empty, so the previous index is -1 and the first range is chosen.
void CAnalysisPropertyPageRiseFall::FillRangeList()
{
    auto* list = GetDlgItemAs<QComboBox>(IDC_ALARM_RANGE);
    if (list == nullptr)
        return;
    const int previous = list->currentIndex();
    list->clear();
    const int ranges = RangeCount();
    if (IsCustomList()) {
        // In custom mode the combo box stays empty and the alarm grid receives the range count
        // instead.
        if (Grid() != nullptr)
            Grid()->SetRangeCount(ranges);
        return;
    }
    for (int i = 1; i <= ranges; ++i)
        list->addItem(QString::number(i));
    if (ranges > 0)
        list->setCurrentIndex(previous < 0 ? 0 : std::min(previous, ranges - 1));
}

void CAnalysisPropertyPageRiseFall::UpdateAlarmControls()
{
    if (!m_pAlarmGrid || !m_pRangeGrid)
        return;
    FillRangeList();
    // The base class goes first so that the range rules below have the last word on controls both
    // of them set.
    CLimitSettingsPage::UpdateAlarmControls();
    const int ranges = RangeCount();
    const bool custom = IsCustomList() != 0;
    // The upper limit on ranges is applied here, through the button, not in OnAddRange.
    EnableItem(IDC_ADD_RANGE, m_bEditable && ranges < RangeLimit());
    // Without a range there is nothing an alarm could refer to, so choosing, adding and deleting
    // are disabled. Add range keeps the state set above, as it is the way out.
    if (ranges == 0) {
        for (int id : {int(IDC_ALARM_RANGE), int(IDC_DELETE_RANGE), IDC_LIMIT_ADD_ALARM, IDC_LIMIT_DELETE_ALARM})
            EnableItem(id, false);
        if (custom)
            Grid()->EnableGrid(FALSE);
        return;
    }
    EnableItem(IDC_ALARM_RANGE, m_bEditable && !custom);
    EnableItem(IDC_DELETE_RANGE, m_bEditable);
    Grid()->EnableGrid(m_bEditable);
}

void CAnalysisPropertyPageRiseFall::OnAddRange()
{
    if (!m_pRangeGrid || !m_bEditable)
        return;
    m_pRangeGrid->AddRangeRow();
    UpdateAlarmControls();
}

void CAnalysisPropertyPageRiseFall::OnDeleteRange()
{
    if (!m_pRangeGrid || !m_bEditable)
        return;
    // When no range was deleted the count is unchanged and the controls need no update.
    if (m_pRangeGrid->DeleteCurrentRange())
        UpdateAlarmControls();
}

// Acts on saving alone, where it checks both grids; loading is done by the grids' own fill calls
// in OnInitDialog.
void CAnalysisPropertyPageRiseFall::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    if (m_pAlarmGrid)
        DDV_Grid(pDX, m_pAlarmGrid.get());
    if (m_pRangeGrid)
        DDV_Grid(pDX, m_pRangeGrid.get());
}

void CAnalysisPropertyPageRiseFall::OnOK()
{
    if (m_pAnalysis == nullptr || m_pRun == nullptr || m_pRecipeParameters == nullptr || !m_pWorkingCopy
        || m_pDisplayOptions == nullptr)
        return;
    // Stored before the edit check because the order is a display option, which a locked process
    // file does not block.
    StoreSortOrder();
    if (!m_bEditable)
        return;
    m_pRangeGrid->StoreRanges();
    m_pAlarmGrid->StoreGrid();
    const auto* list = GetDlgItemAs<QComboBox>(IDC_ALARM_RANGE);
    // Custom mode stores -1, since the alarms then carry their own range. Otherwise the zero-based
    // index is stored, so the entry shown as "2" becomes 1, and no selection counts as 0.
    m_pWorkingCopy->SetAlarmRange(IsCustomList() ? -1 : (list != nullptr ? std::max(list->currentIndex(), 0) : 0));
    m_pWorkingCopy->SetPerRangeAlarms(IsCustomList());
    WriteBack();
}

void CAnalysisPropertyPageRiseFall::WriteBack()
{
    CommitWorkingCopy(m_pRecipeParameters, m_pWorkingCopy.get(), {});
}

// --- chill

CAnalysisPropertyPageRiseFallChill::CAnalysisPropertyPageRiseFallChill(CAnalysis* analysis,
                                                                       CAnalysisDisplayOptions* setOptions)
    : CAnalysisPropertyPageRiseFall(IDD_RISE_FALL_CHILL_PAGE, analysis), m_pSetOptions(setOptions)
{
    SetCaption("Chill");
}

CRiseFallAnalysisParameters* CAnalysisPropertyPageRiseFallChill::FindTarget()
{
    // The context through the sheet; the parameters are the analysis's own.
    FindContext(kRiseFallPageType);
    // Must follow FindContext, so that the set's options replace the ones found there. Without set
    // options the found ones stay.
    if (m_pSetOptions != nullptr)
        m_pDisplayOptions = m_pSetOptions;
    return m_pAnalysis != nullptr ? dynamic_cast<CRiseFallAnalysisParameters*>(m_pAnalysis->GetParameters()) : nullptr;
}

// Does not call the base version: the analysis flags play no part here, and the mask admits the
// chill kind alone.
void CAnalysisPropertyPageRiseFallChill::ConfigureGrids(CRiseFallAlarmGrid& alarms, CRangeGrid& ranges) const
{
    alarms.m_bChill = 1;
    alarms.m_nAlarmTypeMask = kChillAlarmType;
    ranges.m_nMaxVisibleRows = 4;
    ranges.m_bUpperFirst = 1;
}

// No count can reach this value, so the number of ranges never disables Add range.
int CAnalysisPropertyPageRiseFallChill::RangeLimit() const
{
    return std::numeric_limits<int>::max();
}

void CAnalysisPropertyPageRiseFallChill::WriteBack()
{
    CommitWorkingCopy(m_pRecipeParameters, m_pWorkingCopy.get(), {{kChillAlarmType, kChillCheckType}});
}

void CAnalysisPropertyPageRiseFallChill::OnOK()
{
    // Runs first so that the copy below picks up the values just committed. Here
    // m_pRecipeParameters points to the analysis's own parameters, as set by this class's
    // FindTarget.
    CAnalysisPropertyPageRiseFall::OnOK();
    // The food recipe's chill parameters follow the analysis's, locked or
    // not: the run's own analysis is what was shown.
    const CProcessFile* file = m_pRun != nullptr ? m_pRun->GetProcessFile() : nullptr;
    auto* food = file != nullptr ? dynamic_cast<CFoodRecipe*>(file->GetRecipe()) : nullptr;
    if (food != nullptr && food->GetRiseFallParameters() != nullptr && m_pRecipeParameters != nullptr)
        food->GetRiseFallParameters()->CopyFrom(m_pRecipeParameters);
}
