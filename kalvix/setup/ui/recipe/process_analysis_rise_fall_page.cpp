/*
 * Edits rise/fall ranges and their alarms through two grids and a combo box that picks the range
 * watched by the fixed alarm list. The constructor builds the controls, OnInitDialog prepares the
 * grids, and OnShowPage fills them from the parameters. Range rows drive the rest: whenever their
 * number changes, the combo is refilled first and the buttons are updated after it. Adding or
 * deleting a range calls StoreRanges at once, while the layout and the watched range reach the
 * parameters on a saving exchange. The chill variant reuses all of this and differs through
 * IsChillPage.
 */
#include "kalvix/setup/ui/recipe/process_analysis_rise_fall_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/range_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/rise_fall_alarm_grid.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "platform/ui/data_exchange.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace process_analysis_rise_fall_page {
// Every kind of rise/fall alarm is offered.
constexpr UINT kRiseFallEveryAlarmKind = 4095;
// The chill page offers the chill time alarm only.
constexpr UINT kRiseFallChillAlarmKind = 64;
} // namespace process_analysis_rise_fall_page

CPPageProcessAnalysisRiseFallDlg::CPPageProcessAnalysisRiseFallDlg(QWidget* parent,
                                                                   CRiseFallAnalysisParameters* parameters,
                                                                   CVekfile* run, CProduct* product, int probeCount)
    : CPPageProcessAnalysisRiseFallDlg(IDD, parent, parameters, run, product, probeCount)
{
}

// Builds the controls for both page variants. IsChillPage must not be asked here: during base
// construction a virtual call reaches the base version and answers false even for the chill page,
// so chill settings wait until OnShowPage.
CPPageProcessAnalysisRiseFallDlg::CPPageProcessAnalysisRiseFallDlg(UINT templateId, QWidget* parent,
                                                                   CRiseFallAnalysisParameters* parameters,
                                                                   CVekfile* run, CProduct* product, int probeCount)
    : CPPageProcessAnalysisDlg(templateId, parent), m_pParameters(parameters), m_pRun(run), m_pProduct(product),
      m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    m_ranges = new CRangeGrid;
    m_ranges->setMinimumSize(360, 90);
    layout->addWidget(AddControl(m_ranges, IDC_RANGE_GRID), 0, 0, 1, 4);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("Add range")), IDC_ADD_RANGE), 1, 0);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("Delete range")), IDC_DELETE_RANGE), 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Alarm range:")), 1, 2);
    layout->addWidget(AddControl(new QComboBox, IDC_RANGE), 1, 3);
    m_grid = new CRiseFallAlarmGrid;
    m_grid->setMinimumSize(360, 120);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 2, 0, 1, 4);
    AddAlarmButtons(layout, 3);
    layout->setRowStretch(2, 1);
    // The buttons are looked up by id, so these connections must follow the AddControl calls
    // above.
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_RANGE), &QPushButton::clicked, this, [this] { OnAddRange(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_RANGE), &QPushButton::clicked, this, [this] { OnDeleteRange(); });
}

CPPageProcessAnalysisRiseFallDlg::~CPPageProcessAnalysisRiseFallDlg() = default;

BOOL CPPageProcessAnalysisRiseFallDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    m_ranges->Initialize();
    ApplyOptionsGridFont(m_ranges, IDS_GRID_FACE_NAME, TRUE);
    // The columns and the layout are passed as lambdas, so they are read from the grid when asked
    // for and follow a later switch between the fixed and the conditional list.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid,
        [this] { return kalvix::settings::SAlarmGridColumns{m_grid->CheckCol(), m_grid->TypeCol(), m_grid->ProbeCol()}; },
        [this] { return m_grid->m_bCustomAlarms != 0; });
    // A stored temperature keeps its range ordered.
    connect(m_ranges, &CGXGrid::styleChangeNotification, this,
            [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
                // Row 0 is the grid's header and holds no range.
                if (change != nullptr && change->nRow != 0)
                    m_ranges->OnCellStored(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
            });
    return FALSE;
}

// Counts real ranges: a grid that shows its placeholder has a row but counts as 0. The other
// methods rely on this to tell an empty list from a list of one.
int CPPageProcessAnalysisRiseFallDlg::RangeRows() const
{
    return m_ranges->m_bPlaceholderShown ? 0 : m_ranges->GetRowCount();
}

bool CPPageProcessAnalysisRiseFallDlg::MayAddRange() const
{
    // On the normal page 199 rows still allow one more, and 200 refuse it.
    return m_bEditable && (IsChillPage() || RangeRows() < kMostRanges);
}

void CPPageProcessAnalysisRiseFallDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    for (int id : {IDC_ADD_RANGE, IDC_DELETE_RANGE, IDC_RANGE})
        EnableDlgItem(id, editable);
    m_grid->m_bEditable = editable ? 1 : 0;
    m_ranges->m_bEditable = editable ? 1 : 0;
    // Must come last: the loop above enables the range controls without looking at the rows, and
    // this turns off again those that make no sense, such as Delete range on an empty list.
    UpdateAlarmButtons();
}

void CPPageProcessAnalysisRiseFallDlg::OnShowPage()
{
    if (m_pParameters == nullptr || !ConfigureAlarmGrid(m_grid, m_pParameters, m_pRun, m_pProduct, m_nProbeCount))
        return;
    // Layout, chill flag and alarm mask are set before FillGrid, which builds the rows from the
    // grid's state.
    m_grid->m_bCustomAlarms = m_pParameters->GetPerRangeAlarms();
    m_grid->m_bChill = IsChillPage() ? 1 : 0;
    m_grid->m_nAlarmTypeMask = IsChillPage() ? process_analysis_rise_fall_page::kRiseFallChillAlarmKind
                                             : process_analysis_rise_fall_page::kRiseFallEveryAlarmKind;
    m_grid->m_nMaxVisibleRows = 0;
    m_grid->FillGrid();
    // Taken from the alarm grid once that is configured, so both grids format with the same units.
    m_ranges->m_pUnitsFormatter = m_grid->m_pUnitsFormatter;
    m_ranges->m_pRiseFallParameters = m_pParameters;
    m_ranges->m_pDisplayOptions = nullptr;
    m_ranges->m_bEditable = m_bEditable ? 1 : 0;
    m_ranges->m_bShowNameColumn = 1;
    m_ranges->m_bUpperFirst = IsChillPage() ? 1 : 0;
    m_ranges->FillGrid();
    // Needs the filled range grid, because the entries are counted from its rows.
    FillRangeCombo();
    auto* combo = GetDlgItemAs<QComboBox>(IDC_RANGE);
    // The conditional layout stores -1 as its range, which becomes entry 0 here. An index past the
    // end, such as 5 with three ranges, leaves the combo's selection as it is.
    const int range = std::max(0, m_pParameters->GetAlarmRange());
    if (range < combo->count())
        combo->setCurrentIndex(range);
    UpdateAlarmButtons();
    UpdateData(FALSE);
}

// Brings the combo and the alarm grid's range count in line with the range rows. Call it after
// each change of the rows or of the layout.
void CPPageProcessAnalysisRiseFallDlg::FillRangeCombo()
{
    // Each alarm row of the conditional layout picks its own range.
    CRiseFallAlarmGrid* grid = m_grid;
    FillNumberedCombo(IDC_RANGE, RangeRows(), m_grid->m_bCustomAlarms != 0,
                      [grid](int count) { grid->SetRangeCount(count); });
}

void CPPageProcessAnalysisRiseFallDlg::UpdateAlarmButtons()
{
    const bool conditional = m_grid->m_bCustomAlarms != 0;
    const bool ranges = RangeRows() > 0;
    // Runs before the lines below, which may turn off the alarm buttons again when there is no
    // range.
    ShowAlarmButtons(conditional, !m_grid->IsPlaceholderShown());
    // Alarms need a range to watch.
    EnableDlgItem(IDC_RANGE, m_bEditable && ranges && !conditional);
    EnableDlgItem(IDC_DELETE_RANGE, m_bEditable && ranges);
    EnableDlgItem(IDC_ADD_RANGE, MayAddRange());
    if (!ranges) {
        EnableDlgItem(IDC_ADD_ALARM_BUTTON, FALSE);
        EnableDlgItem(IDC_DELETE_ALARM_BUTTON, FALSE);
    }
    // An alarm grid without rows is left alone.
    if (m_grid->GetRowCount() > 0)
        m_grid->EnableGrid(m_bEditable && ranges);
}

void CPPageProcessAnalysisRiseFallDlg::OnAddRange()
{
    if (m_pParameters == nullptr || !MayAddRange())
        return;
    // The new row is stored before the combo and buttons are refreshed. Adding the 200th range on
    // the normal page thereby also turns off Add range.
    m_ranges->AddRangeRow();
    m_ranges->StoreRanges();
    FillRangeCombo();
    UpdateAlarmButtons();
}

void CPPageProcessAnalysisRiseFallDlg::OnDeleteRange()
{
    // The deletion itself is the last condition, so it is not tried on a page that cannot be
    // edited. If it reports false, nothing is stored or refreshed.
    if (m_pParameters == nullptr || !m_bEditable || !m_ranges->DeleteCurrentRange())
        return;
    m_ranges->StoreRanges();
    FillRangeCombo();
    UpdateAlarmButtons();
}

// Gives null when the page has no parameters, so callers must test the result.
CAlarmGrid* CPPageProcessAnalysisRiseFallDlg::ButtonGrid() const
{
    return m_pParameters ? m_grid : nullptr;
}

bool CPPageProcessAnalysisRiseFallDlg::IsConditionalLayout() const
{
    return m_grid->m_bCustomAlarms != 0;
}

// Changes only the grid's flag. The parameters learn of it on the next saving exchange, and the
// combo and buttons through AfterAlarmChange.
void CPPageProcessAnalysisRiseFallDlg::SetConditionalLayout(bool conditional)
{
    m_grid->m_bCustomAlarms = conditional ? 1 : 0;
}

// Requires parameters; the pointer is not tested here.
void CPPageProcessAnalysisRiseFallDlg::ResetDefaultAlarms()
{
    // The twelve rise/fall alarms of the fixed list.
    m_pParameters->ResetAlarmParameters(0);
}

void CPPageProcessAnalysisRiseFallDlg::AfterAlarmChange()
{
    FillRangeCombo();
    UpdateAlarmButtons();
}

void CPPageProcessAnalysisRiseFallDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (m_pParameters == nullptr || !pDX->m_bSaveAndValidate)
        return;
    // Both grids are validated before either is stored, and this happens even on a page that
    // cannot be edited.
    DDV_Grid(pDX, m_ranges);
    DDV_Grid(pDX, m_grid);
    if (!m_bEditable)
        return;
    m_ranges->StoreRanges();
    m_grid->StoreGrid();
    const int selected = GetDlgItemAs<QComboBox>(IDC_RANGE)->currentIndex();
    // The conditional layout has no common range and stores -1. In the fixed layout an empty combo
    // reports index -1, which is stored as 0.
    m_pParameters->SetAlarmRange(m_grid->m_bCustomAlarms ? -1 : std::max(0, selected));
    m_pParameters->SetPerRangeAlarms(m_grid->m_bCustomAlarms);
}

// ---------------------------------------------------------------------------
// CPPageProcessAnalysisRiseFallChillDlg

CPPageProcessAnalysisRiseFallChillDlg::CPPageProcessAnalysisRiseFallChillDlg(QWidget* parent,
                                                                             CRiseFallAnalysisParameters* parameters,
                                                                             CVekfile* run, CProduct* product,
                                                                             int probeCount)
    : CPPageProcessAnalysisRiseFallDlg(IDD, parent, parameters, run, product, probeCount)
{
}
