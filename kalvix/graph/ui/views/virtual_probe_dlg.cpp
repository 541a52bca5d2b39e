/*
 * Lets the user define probes calculated from the real ones, in three grids: combinations of
 * probes, rates of change, and maximum peak differences. On opening, the run's definitions are
 * sorted by kind into one parameter set per grid, and each grid shows and edits its own set. OK
 * writes the grids back into those sets, checks that every enabled row can be calculated, and only
 * then replaces the run's definitions as a whole. Until that point the run is left unchanged, so
 * Cancel has nothing to undo. Grid row n belongs to definition n - 1 throughout, row 0 being the
 * heading.
 */
#include "kalvix/graph/ui/views/virtual_probe_dlg.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace virtual_probe_dlg {

constexpr UINT IDS_VPD_DEFAULT_ROW = 2078;
constexpr UINT IDS_VPD_PROBES_HEADING = 33537;
constexpr UINT IDS_VPD_COLUMN_WIDTHS = 1747;
constexpr UINT IDS_VPD_KINDS = 47763;
constexpr UINT IDS_VPD_KIND_HEADING = 47764;
constexpr UINT IDS_VPD_TWO_OR_MORE = 47765;
constexpr UINT IDS_VPD_TWO = 47766;
constexpr UINT IDS_VPD_TIME_BASES = 47767;
constexpr int kVpdCheckColumn = 1;
constexpr int kVpdBankLimit = 10;
constexpr int kVpdReadOnlyOvenType = 3;
// The limits are in milliseconds: the longest window, 360000000, is 100 hours, and the default of
// 10000 is 10 seconds.
constexpr long long kVpdShortestWindow = 50;
constexpr long long kVpdLongestWindow = 360000000;
constexpr long long kVpdDefaultWindow = 10000;
constexpr long long kVpdUnknownInterval = 0x7fffffff;
// The kind of each grid without a kind column.
constexpr int kVpdDefinitionKinds[] = {CVirtualProbeCalculationParameters::kindMean,
                                       CVirtualProbeCalculationParameters::kindFirstDerivative,
                                       CVirtualProbeCalculationParameters::kindMaximumPeakDifference};
// The kind column's choices, in their order.
constexpr int kVpdCombinedKinds[] = {CVirtualProbeCalculationParameters::kindMean,
                                     CVirtualProbeCalculationParameters::kindHighest,
                                     CVirtualProbeCalculationParameters::kindLowest,
                                     CVirtualProbeCalculationParameters::kindDifference};
// Has to equal the length of kVpdCombinedKinds, because GetRowKind uses it as the bound when it
// indexes that table.
constexpr int kVpdCombinedKindCount = 4;

// Tells whether a definition belongs in the first grid, the one whose rows each choose their own
// kind.
bool IsCombinedKind(int kind)
{
    return std::find(std::begin(kVpdCombinedKinds), std::end(kVpdCombinedKinds), kind) != std::end(kVpdCombinedKinds);
}

} // namespace virtual_probe_dlg

using namespace virtual_probe_dlg;

// --- the grid

CVirtualProbesGrid::CVirtualProbesGrid()
{
    m_nPlaceholderTextId = IDS_VPD_DEFAULT_ROW;
}

// With a kind column, the position chosen in the drop-down list is an index into
// kVpdCombinedKinds. A choice outside the table, such as a negative one, counts as the first
// entry, the mean. Without the column every row has the grid's fixed kind.
int CVirtualProbesGrid::GetRowKind(int row) const
{
    if (!m_bKindColumn)
        return m_nKind;
    const int choice = GetControlChoice(static_cast<DWORD>(row), static_cast<DWORD>(GetKindColumn()));
    return choice >= 0 && choice < kVpdCombinedKindCount ? kVpdCombinedKinds[choice] : kVpdCombinedKinds[0];
}

// The reverse of GetRowKind: looks up the kind's position in kVpdCombinedKinds and selects it. A
// kind that is not in the table selects position 0, the mean. The grids without a kind column have
// no cell to set.
void CVirtualProbesGrid::SetRowKind(int row, int kind)
{
    if (!m_bKindColumn)
        return;
    const auto* at = std::find(std::begin(kVpdCombinedKinds), std::end(kVpdCombinedKinds), kind);
    SetControlChoice(static_cast<DWORD>(row), static_cast<DWORD>(GetKindColumn()),
                     at != std::end(kVpdCombinedKinds) ? static_cast<int>(at - std::begin(kVpdCombinedKinds)) : 0);
}

// Builds the cells of a row that must already exist, so callers raise the row count first. The
// check box and the kind come from the definition.
void CVirtualProbesGrid::MakeRow(int row, const CAlarmParameters& definition)
{
    MakeCellA3DCheckBox(static_cast<DWORD>(row), kVpdCheckColumn, "", definition.IsEnabled());
    if (m_bKindColumn) {
        // The list has to exist before SetRowKind can select in it. Its texts must stand in the
        // order of kVpdCombinedKinds, since only the position is translated into a kind.
        MakeCellADropDownList(static_cast<DWORD>(row), static_cast<DWORD>(GetKindColumn()),
                              AlarmGridText(IDS_VPD_KINDS).GetString(), 0);
        SetRowKind(row, definition.GetAlarmType());
    }
    MakeProbeCell(row, GetProbeColumn(), TRUE);
}

// Rebuilds the grid from its parameter set, one row per definition. It does nothing until the
// parameters, the formatter and the colours are all set, so CreateKindGrid assigns these before
// calling it.
void CVirtualProbesGrid::FillGrid()
{
    if (!m_pAnalysisParameters || !m_pUnitsFormatter || !m_pProbeColours)
        return;
    const int columns = GetProbeColumn();
    BeginFill(columns, kVpdCheckColumn, kVpdCheckColumn, FALSE);
    SetCellValue(0, kVpdCheckColumn, "");
    if (m_bKindColumn)
        SetCellValue(0, static_cast<DWORD>(GetKindColumn()), AlarmGridText(IDS_VPD_KIND_HEADING).GetString());
    SetCellValue(0, static_cast<DWORD>(GetProbeColumn()), AlarmGridText(IDS_VPD_PROBES_HEADING).GetString());
    SetColWidth(kVpdCheckColumn, 25);
    if (m_bKindColumn)
        SetColWidth(GetKindColumn(), 200);
    SetColWidth(GetProbeColumn(), 220);
    SetColumnWidths(IDS_VPD_COLUMN_WIDTHS, columns, 0);
    // Cleared on every fill, because StoreGrid stores nothing while the flag is set.
    m_bPlaceholderShown = 0;
    if (m_pAnalysisParameters->HasAlarms()) {
        for (int i = 0; i < m_pAnalysisParameters->GetAlarmParametersCount(); ++i) {
            // The new row's number is one more than the rows so far, which puts definition i in
            // row i + 1.
            const int row = static_cast<int>(GetRowCount()) + 1;
            SetRowCount(static_cast<ROWCOL>(row));
            MakeRow(row, *m_pAnalysisParameters->GetAlarmParameters(i));
        }
    } else {
        AddPlaceholderRow();
    }
    ResizeToRows();
    EndFill(columns);
    // A grid that may not be edited is disabled as a whole, from the heading to the last row and
    // column.
    if (!m_bEditable)
        EnableCells(DWORD(0), DWORD(0), static_cast<DWORD>(GetRowCount()), static_cast<DWORD>(columns), FALSE);
    LockUpdate(FALSE);
    Redraw();
    EnableAlarmNotifications(TRUE);
}

// Copies the check box, kind and probe selection of each row into its definition. It changes the
// parameter set only; the run is updated later by OnOK. With the placeholder shown there is no
// definition behind the row, so nothing is stored.
void CVirtualProbesGrid::StoreGrid()
{
    if (!m_pAnalysisParameters || m_bPlaceholderShown)
        return;
    // Comes before the first cell is read, so that an edit still open in the current cell is
    // stored too.
    TransferCurrentCell();
    for (int row = 1; row <= static_cast<int>(GetRowCount()); ++row) {
        CAlarmParameters* definition = GetAlarm(row - 1);
        if (definition == nullptr)
            continue;
        definition->SetEnabled(IsChecked(static_cast<DWORD>(row), kVpdCheckColumn) ? 1 : 0);
        // For a grid without a kind column this writes back the grid's fixed kind.
        definition->SetAlarmType(GetRowKind(row));
        StoreProbeSelection(row, GetProbeColumn(), row - 1);
    }
}

void CVirtualProbesGrid::AddAlarm()
{
    if (!m_pAnalysisParameters)
        return;
    BeginAddAlarm();
    // Added to be made: switched on, of every probe offered, a mean until
    // another kind is chosen.
    auto* definition = new CAlarmParameters;
    definition->SetEnabled(1);
    definition->SetAlarmType(m_bKindColumn ? kVpdCombinedKinds[0] : m_nKind);
    CAlarmProbes* probes = definition->GetProbes();
    // The selection starts empty, so that it ends up with exactly the probes that pass
    // IsProbeSelectable.
    probes->RemoveAll();
    for (int i = 0; i < m_nProbeCount; ++i)
        if (IsProbeSelectable(i))
            probes->AddProbe(i);
    // Appended to the set just as the row is appended to the grid. Both have to grow at the end,
    // or the rows would no longer match the definitions by position.
    m_pAnalysisParameters->AddAlarmParameters(definition);
    const int row = static_cast<int>(GetRowCount()) + 1;
    SetRowCount(static_cast<ROWCOL>(row));
    MakeRow(row, *definition);
    EndAddAlarm();
}

// --- the dialog

CVirtualProbeDlg::CVirtualProbeDlg(CVekfile* run, CProbeColors* colours, CUnitsFormatter* formatter, QWidget* parent,
                                   CHelpUtility* help)
    : CDialog(kTemplateId, parent), m_pRun(run), m_pColours(colours), m_pFormatter(formatter), m_pHelp(help)
{
    setWindowTitle(QStringLiteral("Virtual Probes"));
    auto* layout = new QGridLayout(this);
    const char* titles[kKinds] = {"Mean, highest, lowest or difference of probes", "Rate of change",
                                  "Maximum peak difference"};
    // Each kind takes two layout rows, its title at kind * 2 and its grid below: kind 2 uses rows
    // 4 and 5, which leaves row 6 for the button box.
    for (int kind = 0; kind < kKinds; ++kind) {
        layout->addWidget(new QLabel(QString::fromUtf8(titles[kind])), kind * 2, 0);
        auto* place = new QWidget;
        // CreateKindGrid finds the place again by this name, so the two patterns must stay the
        // same.
        place->setObjectName(QStringLiteral("virtualProbeGrid%1").arg(kind));
        // The first grid shows its rows, as many as it holds, with a scroll
        // bar past its height; the other two their one row.
        place->setMinimumSize(kind == 0 ? 470 : 270, kind == 0 ? 140 : 44);
        if (kind != 0)
            place->setMaximumHeight(44);
        (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(place, kind * 2 + 1, 0);
    }
    // Row 1 holds the first grid, which therefore takes the extra height when the dialog grows.
    layout->setRowStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(AddControl(new QPushButton(QStringLiteral("Add")), kAdd));
    buttons->addWidget(AddControl(new QPushButton(QStringLiteral("Delete")), kDelete));
    buttons->addStretch(1);
    layout->addLayout(buttons, 1, 1);
    auto* window = new QHBoxLayout;
    window->addWidget(new QLabel(QStringLiteral("Time window")));
    window->addWidget(AddControl(new QLineEdit, kTimeWindow));
    window->addWidget(AddControl(new QLabel, kTimeUnit));
    layout->addLayout(window, 2, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    connect(box, &QDialogButtonBox::helpRequested, this, [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(kTemplateId);
    });
    connect(box, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(box, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    layout->addWidget(box, 6, 0, 1, 2);
    // Works only after AddControl has registered the buttons under their ids, as done above.
    connect(GetDlgItemAs<QPushButton>(kAdd), &QPushButton::clicked, this, [this] { OnAddMeanProbe(); });
    connect(GetDlgItemAs<QPushButton>(kDelete), &QPushButton::clicked, this, [this] { OnDeleteMeanProbe(); });
}

CVirtualProbeDlg::~CVirtualProbeDlg() = default;

// The inverse of the numbering in CreateKindGrid, where a grid's control id is kMeanGrid plus its
// kind. Callers test the result for null before using it.
CVirtualProbesGrid* CVirtualProbeDlg::GetGridById(int id) const
{
    return GetGrid(id - kMeanGrid);
}

// Also filters existing definitions when the grids are filled: a definition that names a probe
// which is now disabled is shown without that probe, and OK then stores it that way. The run must
// be set.
bool CVirtualProbeDlg::IsOfferedProbe(int index) const
{
    // Every enabled temperature probe; a probe not recorded stays offered.
    const CProbeResult* probe = m_pRun->GetProbeResult(index);
    return probe == nullptr || (probe->IsEnabled() && probe->GetMeasurementType() == 0 && probe->GetProbeType() != 7);
}

// Chooses the time window, counts the real probes, decides whether the first grid may be edited,
// and then builds the grids. Without a run or a formatter it stops early and leaves the grids
// unmade, which is why the other methods test them for null.
BOOL CVirtualProbeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pRun == nullptr || m_pFormatter == nullptr)
        return TRUE;
    // The window of the run's first rate-of-change definition, else ten
    // times its shortest sample interval.
    const CVirtualProbeCalculationParameters* firstDerivative = nullptr;
    // The list of definitions ends at the first null, so no count is needed.
    for (int i = 0; const CVirtualProbeCalculationParameters* definition = m_pRun->GetDerivedProbeParameters(i); ++i)
        if (definition->m_nKind == CVirtualProbeCalculationParameters::kindFirstDerivative) {
            firstDerivative = definition;
            break;
        }
    // The cast also gives null when no rate-of-change definition was found, so that case takes the
    // else branch as well.
    if (const auto* fd = dynamic_cast<const CVirtualProbeCalculationFDParameters*>(firstDerivative)) {
        m_timeWindow = fd->m_derivativePeriod;
    } else {
        CMilliseconds interval(0);
        m_pRun->GetSmallestSegmentInterval(interval, 0);
        // A run without samples knows no interval (the search's start).
        const long long ms = interval.GetMilliseconds();
        // An interval of 500 ms gives a window of 5000 ms. An interval of 0, or one at or above
        // kVpdUnknownInterval, gives the default of 10000 ms.
        m_timeWindow = CMilliseconds(ms > 0 && ms < kVpdUnknownInterval ? ms * 10 : kVpdDefaultWindow);
    }
    // Puts the window just chosen into the edit field, so it has to follow the choice above.
    UpdateData(FALSE);

    const int count = m_pRun->GetProbeCount(true);
    // Derived probes are left out, so that no virtual probe is calculated from another. The count
    // later serves as an index bound: 0 to m_nRealProbes - 1 are taken as the real probes, which
    // relies on these coming before the derived ones.
    m_nRealProbes = 0;
    for (int i = 0; i < count; ++i)
        if (const CProbeResult* probe = m_pRun->GetProbeResult(i); probe != nullptr && !probe->IsDerived())
            ++m_nRealProbes;
    // Six real probes give a width of 6, fourteen give 10.
    m_nBankWidth = std::min(m_nRealProbes, kVpdBankLimit);
    const CProcessFile* file = m_pRun->GetProcessFile();
    const COven* oven = file != nullptr ? file->GetOven() : nullptr;
    // Without a process file or an oven the grid stays editable; only the one oven type locks it.
    m_bEditable = oven != nullptr && oven->GetOvenTypeCode() == kVpdReadOnlyOvenType ? 0 : 1;

    CreateKindGrid(0);
    // Delete depends on the first grid's row count, so the buttons are set once that grid is
    // filled.
    UpdateButtons();
    CreateKindGrid(1);
    GetDlgItemAs<QLabel>(kTimeUnit)->setText(kalvix::ui::ToQString(TimeUnitLabel(*m_pFormatter)));
    CreateKindGrid(2);
    m_grids[0]->setFocus();
    return TRUE;
}

// Builds one grid with its parameter set, fills it from the run and connects its clicks. The grid
// keeps a plain pointer to the set, so m_parameters has to hold the set for as long as the grid
// uses it. Expects m_nRealProbes, m_nBankWidth and m_bEditable to be worked out already.
void CVirtualProbeDlg::CreateKindGrid(int kind)
{
    auto* place = findChild<QWidget*>(QStringLiteral("virtualProbeGrid%1").arg(kind));
    auto grid = std::make_unique<CVirtualProbesGrid>();
    grid->Create(0, CRect(0, 0, kind == 0 ? 470 : 270, kind == 0 ? 140 : 44), place,
                 static_cast<UINT>(kMeanGrid + kind));
    // Set before FillGrid, which lays out its columns according to whether there is a kind column.
    grid->SetKindColumn(kind == 0);
    grid->m_nKind = kVpdDefinitionKinds[kind];
    place->layout()->addWidget(grid.get());
    AddControl(grid.get(), kMeanGrid + kind);
    grid->Initialize();
    ApplyOptionsGridFont(grid.get(), 510, TRUE);
    grid->m_pUnitsFormatter = m_pFormatter;
    grid->m_pProbeColours = m_pColours;
    grid->m_pHelpUtility = m_pHelp;

    auto parameters = std::make_unique<CAnalysisParameters>();
    const int wanted = kVpdDefinitionKinds[kind];
    const auto offered = [this](CAlarmProbes& probes, const std::function<bool(int)>& included) {
        probes.RemoveAll();
        for (int i = 0; i < m_nRealProbes; ++i)
            if (included(i) && IsOfferedProbe(i))
                probes.AddProbe(i);
    };
    for (int i = 0; const CVirtualProbeCalculationParameters* definition = m_pRun->GetDerivedProbeParameters(i); ++i) {
        // The first grid takes all four combined kinds, the others exactly their own. A definition
        // of the highest value thus goes to grid 0, although that grid's entry in
        // kVpdDefinitionKinds is the mean.
        if (kind == 0 ? !IsCombinedKind(definition->m_nKind) : definition->m_nKind != wanted)
            continue;
        auto* row = new CAlarmParameters;
        row->SetEnabled(definition->m_nEnabled);
        row->SetAlarmType(definition->m_nKind);
        // The row works on a copy of the selection, so ticking probes does not touch the run's
        // definition.
        offered(*row->GetProbes(), [definition](int probe) { return definition->GetProbeEntry(probe) != 0; });
        parameters->AddAlarmParameters(row);
    }
    // A kind the run does not define yet gets one row, switched off and with every offered probe
    // ticked, so the user only has to enable it. The grid therefore never opens empty.
    if (!parameters->HasAlarms()) {
        auto* row = new CAlarmParameters;
        row->SetEnabled(0);
        row->SetAlarmType(wanted);
        offered(*row->GetProbes(), [](int) { return true; });
        parameters->AddAlarmParameters(row);
    }
    grid->m_pAnalysisParameters = parameters.get();
    grid->SetVekfile(m_pRun);
    grid->m_nProbeCount = m_nRealProbes;
    grid->m_nBankSize = m_nBankWidth;
    // The oven's lock applies to the first grid alone; the other two can always be edited.
    grid->m_bEditable = kind == 0 ? m_bEditable : 1;
    grid->m_nMaxVisibleRows = kind == 0 ? 0 : 1;
    // The first grid takes the room the dialog's layout gives it (fitted to
    // a rectangle it shrank to a strip as rows were added).
    grid->m_rcFit = CRect();
    grid->FillGrid();
    // A notification names its grid by the grid's control id.
    connect(grid.get(), &CGXGrid::buttonNotification, this, [this](UINT, WPARAM id, GX_BUTTON* button, LRESULT* result) {
        CVirtualProbesGrid* target = GetGridById(static_cast<int>(id));
        if (target != nullptr && button != nullptr && static_cast<int>(button->nCol) == kVpdCheckColumn) {
            target->OnAlarmCheckChanged(static_cast<int>(button->nRow), kVpdCheckColumn, target->GetProbeColumn());
            if (result != nullptr)
                *result = 1;
        }
    });
    // A left click in the probes column opens that row's probe selection. Other messages and
    // columns return with the result untouched.
    connect(grid.get(), &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM id, GX_MOUSE* mouse, LRESULT* result) {
        CVirtualProbesGrid* target = GetGridById(static_cast<int>(id));
        if (target == nullptr || msg != GXN_LBUTTONCLICKED || mouse == nullptr ||
            static_cast<int>(mouse->nCol) != target->GetProbeColumn())
            return;
        target->EditAlarmProbes(static_cast<int>(mouse->nRow), kVpdCheckColumn, target->GetProbeColumn());
        if (result != nullptr)
            *result = 1;
    });
    // Moving the owners does not move the objects, so the pointers held by the layout, the control
    // list and the grid itself stay valid.
    m_grids[kind] = std::move(grid);
    m_parameters[kind] = std::move(parameters);
}

// The heading is not part of the row count, so Delete needs at least two definitions: the last row
// of the first grid can be switched off but not removed. Call this after every change in the
// number of rows.
void CVirtualProbeDlg::UpdateButtons()
{
    const bool editable = m_bEditable != 0;
    GetDlgItem(kAdd)->setEnabled(editable);
    GetDlgItem(kDelete)->setEnabled(editable && m_grids[0] && m_grids[0]->GetRowCount() > 1);
}

void CVirtualProbeDlg::OnAddMeanProbe()
{
    if (!m_grids[0] || !m_bEditable)
        return;
    m_grids[0]->AddAlarm();
    UpdateButtons();
}

void CVirtualProbeDlg::OnDeleteMeanProbe()
{
    // The button's state stands for the whole rule in UpdateButtons, both the lock and the row
    // count, so it is not repeated here.
    if (!m_grids[0] || !GetDlgItem(kDelete)->isEnabled())
        return;
    m_grids[0]->DeleteCurrentAlarm(FALSE);
    UpdateButtons();
}

// Runs in both directions. Loading fills only the time field, as the grids are filled by FillGrid;
// saving reads and checks the time and then stores the grids into their parameter sets.
void CVirtualProbeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    QWidget* window = GetDlgItem(kTimeWindow);
    // A field that is disabled or hidden is not read back, and m_timeWindow keeps its value.
    // isHidden is true only for a field hidden itself, so a dialog not yet shown still has its
    // time read.
    if (!pDX->m_bSaveAndValidate || (window->isEnabled() && !window->isHidden())) {
        CUnitsExchange::DDX_Time(pDX, kTimeWindow, m_timeWindow);
        if (pDX->m_bSaveAndValidate)
            CUnitsExchange::DDV_Time(pDX, m_timeWindow.GetMilliseconds(), CMilliseconds(kVpdShortestWindow),
                                     CMilliseconds(kVpdLongestWindow));
    }
    if (pDX->m_bSaveAndValidate)
        for (const auto& grid : m_grids)
            if (grid)
                grid->StoreGrid();
}

// Finds the first enabled row whose probe cannot be calculated and returns its grid, its row
// counted from 1 and the message. The three outputs are written only when it returns true. It
// reads the parameter sets, not the cells, so the grids must have been stored first.
bool CVirtualProbeDlg::FindUnmakeableRow(int& grid, int& row, CString& why) const
{
    for (int kind = 0; kind < kKinds; ++kind) {
        // The first derivative is made of each probe alone.
        if (kind == 1 || !m_parameters[kind])
            continue;
        for (int i = 0; i < m_parameters[kind]->GetAlarmParametersCount(); ++i) {
            const CAlarmParameters* definition = m_parameters[kind]->GetAlarmParameters(i);
            // A row switched off may be incomplete; OnOK still keeps it in the run.
            if (!definition->IsEnabled())
                continue;
            const std::vector<int> flags = SelectionFlags(*definition);
            const int ticked = static_cast<int>(std::count(flags.begin(), flags.end(), 1));
            const int made = kind == 0 ? definition->GetAlarmType() : kVpdDefinitionKinds[kind];
            const bool difference = made == CVirtualProbeCalculationParameters::kindDifference;
            UINT message = 0;
            // A difference needs exactly two probes, so three ticked give IDS_VPD_TWO. The other
            // kinds need at least two, so a mean of one gives IDS_VPD_TWO_OR_MORE. The time bases
            // are compared only once the number is right.
            if (difference ? ticked != 2 : ticked < 2)
                message = difference ? IDS_VPD_TWO : IDS_VPD_TWO_OR_MORE;
            else if (!m_pRun->AreSelectedProbesCompatible(&flags, made == CVirtualProbeCalculationParameters::kindMean))
                message = IDS_VPD_TIME_BASES;
            if (message != 0) {
                grid = kind;
                row = i + 1;
                why.Format(LoadStringText(message).c_str(), row);
                return true;
            }
        }
    }
    return false;
}

// Turns a selection into one 0 or 1 per real probe, the form the run's methods take. With four
// real probes and probes 0 and 2 selected the result is 1, 0, 1, 0; a selection of all probes
// gives 1 throughout. Without real probes it is empty.
std::vector<int> CVirtualProbeDlg::SelectionFlags(const CAlarmParameters& definition) const
{
    const CAlarmProbes* probes = definition.GetProbes();
    std::vector<int> flags(static_cast<size_t>(m_nRealProbes), 0);
    for (int p = 0; p < m_nRealProbes; ++p)
        flags[static_cast<size_t>(p)] = probes != nullptr && (probes->IsAllProbes() || probes->IncludesProbe(p)) ? 1 : 0;
    return flags;
}

void CVirtualProbeDlg::OnOK()
{
    // Stores the grids into the parameter sets, which everything below reads. If it fails the
    // dialog stays open and the run is not touched.
    if (!UpdateData(TRUE))
        return;
    if (m_pRun != nullptr) {
        // A row switched on that cannot make its probe is said, and the
        // dialog stays open on it.
        int grid = 0, row = 0;
        CString why;
        if (FindUnmakeableRow(grid, row, why)) {
            AfxMessageBox(why, MB_OK | MB_ICONEXCLAMATION);
            if (m_grids[grid]) {
                m_grids[grid]->setFocus();
                m_grids[grid]->SetCurrentCell(static_cast<ROWCOL>(row), kVpdCheckColumn);
            }
            return;
        }
        // The old definitions go only after every row has passed the check, since they are
        // replaced and not merged. The new ones follow in grid order: combinations, rates of
        // change, peak differences.
        m_pRun->ClearDerivedProbeParameters(false);
        for (int kind = 0; kind < kKinds; ++kind) {
            if (!m_parameters[kind])
                continue;
            for (int i = 0; i < m_parameters[kind]->GetAlarmParametersCount(); ++i) {
                const CAlarmParameters* row = m_parameters[kind]->GetAlarmParameters(i);
                const std::vector<int> flags = SelectionFlags(*row);
                // Empty means that the run has no real probes, so there is nothing to calculate
                // from. A selection with nothing ticked is not empty but all zeros, and is still
                // stored.
                if (flags.empty())
                    continue;
                if (kind == 1)
                    m_pRun->AddFirstDerivativeProbe(row->GetEnabled(), flags, m_timeWindow);
                else
                    m_pRun->AddDerivedProbe(row->GetEnabled(), flags,
                                            kind == 0 ? row->GetAlarmType() : kVpdDefinitionKinds[kind]);
            }
        }
    }
    EndDialog(IDOK);
}
