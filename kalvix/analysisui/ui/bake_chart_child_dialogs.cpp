/*
 * Builds and runs two settings panes that work on bake chart parameters owned elsewhere and
 * reached through plain pointers. The first pane hosts a graph attached to the working copy, so
 * edits on the graph need no save step, and a right click leads through a stored click point and a
 * menu command to the memo dialogs. The second pane builds its controls in the constructor and
 * moves data through DoDataExchange: loading picks the mode and fills the two grids, saving checks
 * the grids before storing. In both panes the editable flag is stored first and then applied to
 * the controls or graph that exist.
 */
#include "kalvix/analysisui/ui/bake_chart_child_dialogs.h"

#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/bakechart/add_bake_chart_memo_dlg.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_memo_management_dlg.h"
#include "kalvix/analysisui/ui/bakechart/bc_target_points_grid.h"
#include "kalvix/analysisui/ui/bakechart/bc_temp_grid.h"
#include "kalvix/analysisui/ui/pages/bake_chart_graph_page.h"
#include "kalvix/analysisui/ui/texts/probe_choice_lists.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/memo.h"
#include "platform/chart/graph.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace bake_chart_child_local {
constexpr UINT kTextChildGridFace = 33939;
constexpr const char* kCureWindowGraphName = "PageProcessCureWindowPoints";
constexpr int kChildLevelRows = 4;
constexpr int kChildTargetRows = 5;

// An auto-default button can be pressed by Enter while the focus is in another field, so that is
// switched off here; otherwise finishing a level with Enter could add or delete a row.
QPushButton* ChildButton(CDialog* dialog, int id, const char* text)
{
    auto* button = new QPushButton(QString::fromLatin1(text), dialog);
    button->setAutoDefault(false);
    dialog->AddControl(button, id);
    return button;
}
} // namespace bake_chart_child_local

// --- the cure windows --------------------------------------------------------------------------

CAnalysisPropertyPageCureWindowDlg::CAnalysisPropertyPageCureWindowDlg(QWidget* parent,
                                                                       CBakeChartAnalysisParameters* workingCopy)
    : CAnalysisPropertyPageChildDlg(IDD, parent), m_pWorkingCopy(workingCopy)
{
    setMinimumSize(360, 220);
}

// The graph's window is destroyed explicitly while the graph object and this pane still exist; the
// unique_ptr frees the object afterwards. The pointer is null if the pane was never initialised or
// the graph could not be created.
CAnalysisPropertyPageCureWindowDlg::~CAnalysisPropertyPageCureWindowDlg()
{
    if (m_pGraph)
        m_pGraph->DestroyWindow();
}

// Creates the graph once; a repeated call finds it and returns. The units formatter, analysis view
// and display options are handed to the graph only here, so the owner has to set those public
// fields before this runs.
BOOL CAnalysisPropertyPageCureWindowDlg::OnInitDialog()
{
    using namespace bake_chart_child_local;
    CAnalysisPropertyPageChildDlg::OnInitDialog();
    if (m_pGraph)
        return TRUE;
    m_pGraph = std::make_unique<CBakeChartGraph>();
    m_pGraph->SetUnitsFormatter(m_pUnitsFormatter);
    // A graph that could not be created is dropped at once, because the other methods take a
    // non-null m_pGraph to mean a usable chart. The pane then still opens, without a chart or a
    // menu.
    if (!m_pGraph->Create(this, rect(), IDC_GRAPH_PLACE, kCureWindowGraphName)) {
        m_pGraph.reset();
        return TRUE;
    }
    SetEditorChartBackground(m_pGraph->GetChart());
    SetUpCureWindowGraph(*m_pGraph, m_bEditable);
    if (m_pAnalysisView != nullptr) {
        m_pGraph->ProbeColours = m_pAnalysisView->GetProbeColours();
        if (const CAnalysisViewOptions* options = m_pAnalysisView->GetViewOptions())
            m_pGraph->WallColour = options->GetGraphBackgroundColour();
    }
    m_pGraph->DisplayOptions = m_pDisplayOptions;
    m_pGraph->SetRightClickHandler([this](int event, const QPoint& point) { return OnGraphRightClick(event, point); });
    m_pGraph->GetChart()->raise();
    // The graph gets the working copy itself, last of its settings, so the first Refresh already
    // draws with the units, colours and options set above.
    m_pGraph->Parameters = m_pWorkingCopy;
    if (m_pWorkingCopy != nullptr)
        m_pGraph->Refresh();
    return TRUE;
}

// The flag is kept even when there is no graph yet: OnInitDialog passes it on when it sets the
// graph up, and showEvent applies it again.
void CAnalysisPropertyPageCureWindowDlg::SetEditable(int editable)
{
    m_bEditable = editable;
    if (m_pGraph) {
        m_pGraph->CureWindowsEditable = editable;
        m_pGraph->MemosEditable = editable;
    }
}

void CAnalysisPropertyPageCureWindowDlg::DoDataExchange(CDataExchange* pDX)
{
    CAnalysisPropertyPageChildDlg::DoDataExchange(pDX);
    // The chart edits the working copy itself: there is nothing to save.
    if (!pDX->m_bSaveAndValidate && m_pGraph && m_pWorkingCopy != nullptr)
        m_pGraph->Refresh();
}

// Every show applies the editable flag again and reloads through UpdateData(FALSE), which ends in
// a graph Refresh, so changes made to the working copy while the pane was hidden appear. A show
// before the graph exists does only the base class's work.
void CAnalysisPropertyPageCureWindowDlg::showEvent(QShowEvent* event)
{
    CAnalysisPropertyPageChildDlg::showEvent(event);
    if (m_pGraph && m_pWorkingCopy != nullptr) {
        SetEditable(m_bEditable);
        UpdateData(FALSE);
    }
}

// Qt can deliver a resize before OnInitDialog has created the graph, hence the checks. The chart
// fills the whole pane.
void CAnalysisPropertyPageCureWindowDlg::resizeEvent(QResizeEvent* event)
{
    CAnalysisPropertyPageChildDlg::resizeEvent(event);
    if (m_pGraph && m_pGraph->GetChart() != nullptr)
        m_pGraph->GetChart()->setGeometry(rect());
}

void CAnalysisPropertyPageCureWindowDlg::SetClickPoint(const QPoint& point)
{
    m_nClickX = point.x();
    m_nClickY = point.y();
}

// The caller owns the returned menu. Its entries call OnCommand on this pane, so the menu must not
// outlive the pane.
std::unique_ptr<QMenu> CAnalysisPropertyPageCureWindowDlg::BuildContextMenu()
{
    if (!m_pGraph || m_pWorkingCopy == nullptr || !m_bEditable)
        return nullptr;
    return BuildCureWindowMemoMenu(this, [this](UINT command) { OnCommand(command); });
}

int CAnalysisPropertyPageCureWindowDlg::OnGraphRightClick(int event, const QPoint& point)
{
    if (event != 2)
        return 0;
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    if (!menu)
        return 0;
    // The point is stored before the menu runs, because the commands chosen from it carry only an
    // id and read the position from m_nClickX and m_nClickY. A right click at (120, 45) therefore
    // places a new memo from QPoint(120, 45).
    SetClickPoint(point);
    RunBakeChartMenu(*menu, m_pGraph->GetChart(), point);
    return 0;
}

void CAnalysisPropertyPageCureWindowDlg::OnCommand(UINT command)
{
    if (command == ID_BAKE_CHART_ADD_MEMO)
        AddMemo();
    else if (command == ID_BAKE_CHART_MEMOS)
        ManageMemos();
}

// The memo is copied out of the dialog, given its position from the stored click, and only then
// added to the working copy. If the dialog is cancelled or the placing fails, the working copy
// stays as it was and nothing is redrawn.
void CAnalysisPropertyPageCureWindowDlg::AddMemo()
{
    if (!m_pGraph || m_pUnitsFormatter == nullptr || m_pWorkingCopy == nullptr || m_pAnalysisView == nullptr)
        return;
    CAddBakeChartMemoDlg dialog(this, nullptr, false, m_pAnalysisView->GetProbeColours());
    if (dialog.DoModal() != IDOK)
        return;
    CMemo memo(dialog.GetMemo());
    if (!PlaceBakeChartMemoAtClick(memo, *m_pGraph, QPoint(m_nClickX, m_nClickY)))
        return;
    m_pWorkingCopy->AddTargetNoteMemo(memo);
    UpdateData(FALSE);
}

// The list dialog works directly on the working copy, and the stored click point goes along with
// the graph. The chart is refreshed only when the dialog closes with OK.
void CAnalysisPropertyPageCureWindowDlg::ManageMemos()
{
    if (!m_pGraph || m_pUnitsFormatter == nullptr || m_pWorkingCopy == nullptr || m_pAnalysisView == nullptr)
        return;
    CBakeChartMemoManagementDlg dialog(this, m_pWorkingCopy, false);
    dialog.m_bEditable = TRUE;
    SetUpBakeChartMemoList(dialog, *m_pGraph, QPoint(m_nClickX, m_nClickY), m_pAnalysisView);
    if (dialog.DoModal() == IDOK)
        UpdateData(FALSE);
}

// --- the calculation and the target points -----------------------------------------------------

CAnalysisBakeChartDlg::CAnalysisBakeChartDlg(QWidget* parent, CBakeChartAnalysisParameters* parameters,
                                             const CUnitsFormatter* units, CAnalysisView* view)
    : CAnalysisPropertyPageChildDlg(IDD, parent), m_pParameters(parameters), m_pUnitsFormatter(units),
      m_pAnalysisView(view)
{
    using namespace bake_chart_child_local;
    // Without a units formatter the unit labels stay empty.
    const QString unit = units != nullptr ? kalvix::ui::ToQString(std::string_view(units->GetTemperatureUnitText())) : QString();
    auto* layout = new QGridLayout(this);
    m_range = new QRadioButton(QStringLiteral("Levels from a range"), this);
    m_list = new QRadioButton(QStringLiteral("A list of levels"), this);
    layout->addWidget(AddControl(m_range, IDC_RANGE), 0, 0, 1, 3);
    const struct
    {
        int caption, edit, unit;
        const char* text;
    } rangeRows[] = {{IDC_MINIMUM_CAPTION, IDC_MINIMUM, IDC_MINIMUM_UNIT, "Lowest level"},
                     {IDC_MAXIMUM_CAPTION, IDC_MAXIMUM, IDC_MAXIMUM_UNIT, "Highest level"},
                     {IDC_STEP_CAPTION, IDC_STEP, IDC_STEP_UNIT, "Step"}};
    // Row 0 holds the range button, so the three range rows take 1 to 3, the list button 4, the
    // level grid 5 and the target grid 6. Both row++ steps below are needed to keep the grids from
    // landing on a used row.
    int row = 1;
    for (const auto& r : rangeRows) {
        layout->addWidget(AddControl(new QLabel(QString::fromLatin1(r.text), this), r.caption), row, 0);
        layout->addWidget(AddControl(new QLineEdit(this), r.edit), row, 1);
        layout->addWidget(AddControl(new QLabel(unit, this), r.unit), row, 2);
        ++row;
    }
    layout->addWidget(AddControl(m_list, IDC_LIST), row++, 0, 1, 3);
    // The grid has two owners, this unique_ptr and its Qt parent. That works because members are
    // destroyed before the QWidget base: the grid removes itself from its parent's children first,
    // so it is not deleted twice. The target grid follows the same pattern.
    m_levels = std::make_unique<CBCTempGrid>();
    m_levels->setParent(this);
    m_levels->Initialize();
    m_levels->m_nRowLimit = kChildLevelRows;
    layout->addWidget(AddControl(m_levels.get(), IDC_LEVEL_GRID), row, 0, 1, 2);
    // Add and Delete beside a grid.
    const auto buttonColumn = [this](int addId, int deleteId) {
        // The column starts without a parent; addLayout below hands it to the grid layout, which
        // then owns it. The buttons belong to the dialog.
        auto* column = new QVBoxLayout;
        QPushButton* add = ChildButton(this, addId, "Add");
        QPushButton* remove = ChildButton(this, deleteId, "Delete");
        column->addWidget(add);
        column->addWidget(remove);
        column->addStretch();
        return std::make_pair(column, std::make_pair(add, remove));
    };
    const auto levelButtons = buttonColumn(IDC_ADD_LEVEL, IDC_DELETE_LEVEL);
    QPushButton* addLevel = levelButtons.second.first;
    QPushButton* deleteLevel = levelButtons.second.second;
    layout->addLayout(levelButtons.first, row++, 2);
    m_targets = std::make_unique<CBCTargetPointsGrid>();
    m_targets->setParent(this);
    m_targets->Initialize();
    m_targets->m_nRowLimit = kChildTargetRows;
    layout->addWidget(AddControl(m_targets.get(), IDC_TARGET_GRID), row, 0, 1, 2);
    const auto targetButtons = buttonColumn(IDC_ADD_TARGET, IDC_DELETE_TARGET);
    QPushButton* addTarget = targetButtons.second.first;
    QPushButton* deleteTarget = targetButtons.second.second;
    layout->addLayout(targetButtons.first, row, 2);
    // The grids take the analysis view's grid font when it has one.
    const CAnalysisViewOptions* options = view != nullptr ? view->GetViewOptions() : nullptr;
    if (options != nullptr && options->m_bGridFont)
        for (QWidget* grid : {static_cast<QWidget*>(m_levels.get()), static_cast<QWidget*>(m_targets.get())})
            SetGridFont(grid, kTextChildGridFace, options->m_nGridFontHeight, FALSE);
    // The clicked signal comes from the user and not from setChecked, so code that checks a button
    // itself has to call ApplyMode afterwards, as the constructor and DoDataExchange do.
    connect(m_range, &QRadioButton::clicked, this, [this] { ApplyMode(); });
    connect(m_list, &QRadioButton::clicked, this, [this] { ApplyMode(); });
    connect(addLevel, &QPushButton::clicked, this, [this] { OnAddLevel(); });
    connect(deleteLevel, &QPushButton::clicked, this, [this] { OnDeleteLevel(); });
    connect(addTarget, &QPushButton::clicked, this, [this] { OnAddTarget(); });
    connect(deleteTarget, &QPushButton::clicked, this, [this] { OnDeleteTarget(); });
    m_range->setChecked(true);
    ApplyMode();
}

CAnalysisBakeChartDlg::~CAnalysisBakeChartDlg() = default;

// The two radio buttons share a parent, so Qt keeps them exclusive and asking one of them is
// enough.
bool CAnalysisBakeChartDlg::IsListMode() const
{
    return m_list->isChecked();
}

// The grids themselves take the flag when they are next filled, in LoadGrids and
// ReloadTargetPoints.
void CAnalysisBakeChartDlg::SetEditable(int editable)
{
    m_bEditable = editable;
    for (int id : {int{IDC_RANGE}, int{IDC_LIST}, int{IDC_MINIMUM}, int{IDC_MAXIMUM}, int{IDC_STEP},
                   int{IDC_ADD_LEVEL}, int{IDC_DELETE_LEVEL}, int{IDC_ADD_TARGET}, int{IDC_DELETE_TARGET}})
        EnableDlgItem(id, editable ? TRUE : FALSE);
    // Has to follow the loop, which enables both Delete buttons on an editable pane whatever the
    // grids hold.
    ApplyDeleteRule();
}

// Shows one set of controls and hides the other, without touching the values in them; the target
// grid and its buttons stay visible in both modes.
void CAnalysisBakeChartDlg::ApplyMode()
{
    const bool list = IsListMode();
    for (int id : {int{IDC_MINIMUM_CAPTION}, int{IDC_MINIMUM}, int{IDC_MINIMUM_UNIT}, int{IDC_MAXIMUM_CAPTION},
                   int{IDC_MAXIMUM}, int{IDC_MAXIMUM_UNIT}, int{IDC_STEP_CAPTION}, int{IDC_STEP}, int{IDC_STEP_UNIT}})
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(!list);
    for (int id : {int{IDC_LEVEL_GRID}, int{IDC_ADD_LEVEL}, int{IDC_DELETE_LEVEL}})
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(list);
}

// Keeps at least one level: with two rows Delete is enabled, with one it is not. For targets the
// test is the placeholder, since a grid showing it has no target to delete. Call this after
// anything that changes the rows or the editable flag.
void CAnalysisBakeChartDlg::ApplyDeleteRule()
{
    EnableDlgItem(IDC_DELETE_LEVEL, m_bEditable && m_levels->GetRowCount() > 1 ? TRUE : FALSE);
    EnableDlgItem(IDC_DELETE_TARGET, m_bEditable && !m_targets->IsPlaceholderShown() ? TRUE : FALSE);
}

// The pointers and the flag are set before FillGrid, which works from them. The level grid is
// filled before ReloadTargetPoints, whose closing ApplyDeleteRule needs the final level count.
void CAnalysisBakeChartDlg::LoadGrids()
{
    if (m_pParameters == nullptr)
        return;
    m_levels->m_pUnitsFormatter = m_pUnitsFormatter;
    m_levels->m_pTemperatureList = &m_pParameters->GetCalculationParameters();
    m_levels->m_bEnabled = m_bEditable ? TRUE : FALSE;
    m_levels->FillGrid();
    ReloadTargetPoints();
}

void CAnalysisBakeChartDlg::StoreTargetPoints()
{
    // The cell still being edited is transferred first, so that its text is part of what
    // StoreTargets writes.
    m_targets->TransferCurrentCell();
    m_targets->StoreTargets();
}

void CAnalysisBakeChartDlg::ReloadTargetPoints()
{
    m_targets->m_pUnitsFormatter = m_pUnitsFormatter;
    m_targets->m_pParameters = m_pParameters;
    m_targets->m_bEnabled = m_bEditable ? TRUE : FALSE;
    m_targets->FillGrid();
    ApplyDeleteRule();
}

void CAnalysisBakeChartDlg::OnAddLevel()
{
    m_levels->AddPoint();
    ApplyDeleteRule();
}

void CAnalysisBakeChartDlg::OnDeleteLevel()
{
    // The row count is tested again here because this method is public and can be called without
    // the button, whose disabled state would otherwise be the only guard for the last level.
    if (m_levels->GetRowCount() > 1 && m_levels->DeletePoint())
        ApplyDeleteRule();
}

void CAnalysisBakeChartDlg::OnAddTarget()
{
    m_targets->AddTarget();
    ApplyDeleteRule();
}

void CAnalysisBakeChartDlg::OnDeleteTarget()
{
    if (m_targets->DeleteTarget())
        ApplyDeleteRule();
}

// Without parameters only the base class's exchange takes place, in either direction.
void CAnalysisBakeChartDlg::DoDataExchange(CDataExchange* pDX)
{
    CAnalysisPropertyPageChildDlg::DoDataExchange(pDX);
    if (m_pParameters == nullptr)
        return;
    CBakeChartCalculationParameters& calculation = m_pParameters->GetCalculationParameters();
    if (!pDX->m_bSaveAndValidate) {
        // Any calculation type other than kRange is shown as a list.
        const bool list = calculation.GetCalculationType() != CBakeChartCalculationParameters::kRange;
        (list ? m_list : m_range)->setChecked(true);
        ApplyMode();
        LoadGrids();
    } else {
        DDV_Grid(pDX, m_levels.get());
        DDV_Grid(pDX, m_targets.get());
    }
    // Runs in both directions and after the radio buttons are set, so on loading IsListMode gives
    // the mode just read from the parameters, and on saving the one the user has chosen.
    ExchangeBakeChartLevels(pDX, {IDC_MINIMUM, IDC_MAXIMUM, IDC_STEP}, calculation, m_levels.get(), IsListMode(),
                            m_pUnitsFormatter != nullptr, m_bEditable != 0);
    // Targets are stored last, after both grids were checked and the levels exchanged; a read-only
    // pane leaves the stored targets alone.
    if (pDX->m_bSaveAndValidate && m_bEditable)
        m_targets->StoreTargets();
}
