/*
 * Shows a downloaded run on a wizard page, with the chart on top and the results grid along the
 * bottom edge. The page works in the operator wizard, kept as m_pOwner, or in another host; small
 * getters hide where run, options and wizard kind come from. Going forward into the page hands the
 * run and its settings to chart and grid before the base class activates, then the layout and the
 * titles follow. The save-pending flag belongs to the host and is shared by address; leaving
 * forward may act on it and clear it.
 */
#include "kalvix/workflows/ui/operator_mode_display_results.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/operator_results_layout.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/operator_mode_results_grid.h"
#include "kalvix/workflows/ui/operator_mode_wizard.h"
#include "kalvix/workflows/ui/operator_run_services.h"
#include "platform/ui/qt_convert.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace operator_mode_display_results {
namespace {
constexpr UINT kOperatorResultsPageTitle = 41220;
constexpr UINT kOperatorMoveOvenStartText = 41390;
constexpr UINT kOperatorOvenStartHintText = 41397;
constexpr UINT kOperatorOvenStartNoteText = 41398;
// One value for four distances: the spare height of the grid, the gap above it, the gap between
// the oven-start controls and the gap below the chart.
constexpr int kOperatorGridMargin = 4;
constexpr int kOperatorTimeAboveLevelType = 3;
} // namespace
} // namespace operator_mode_display_results

// The base page gets the address of the wizard's own flag, so a change made through it is what
// OnLeavePage reads from the wizard.
COperatorModeWizardDisplayResults::COperatorModeWizardDisplayResults(COperatorModeWizard* wizard)
    : COperatorModeWizardDisplayResults(wizard, wizard != nullptr ? &wizard->m_bSavePending : nullptr)
{
    // Can only be set after the delegated constructor has run, which sets it to null. Code called
    // during that construction therefore sees no owner.
    m_pOwner = wizard;
}

// For hosts other than the operator wizard. With no owner, the run is sought in a CCommsWizard,
// the options come from the application services, and the run never counts as named automatically.
COperatorModeWizardDisplayResults::COperatorModeWizardDisplayResults(CWizard* host, int* savePending)
    : COperatorModeWizardDisplayResults(host, savePending, nullptr)
{
}

COperatorModeWizardDisplayResults::COperatorModeWizardDisplayResults(CWizard* host, int* savePending,
                                                                     int* fullZoomSelector)
    : COperatorWizardGraphResultsDlg(IDD_OPERATOR_MODE_DISPLAY_RESULTS, host, fullZoomSelector, savePending),
      m_pOwner(nullptr)
{
    using namespace operator_mode_display_results;
    m_namePrefix = "OperatorModeWizardDisplayResults";
    m_bCreateOvenZones = 1;
    m_bCurveEditable = 0;
    m_bShowLevelLines = 1;
    m_bStoreZoomInRun = 1;
    ReplaceGrid(new COperatorModeWizardResultsGrid(this));
    auto* button = new QPushButton(OperatorModeText(kOperatorMoveOvenStartText, "Move Oven Start").GetString());
    m_pOvenStartButton = AddControl(button, IDC_OPERATOR_RESULTS_OVEN_START);
    connect(button, &QPushButton::clicked, this, [this] { OnAdjustOvenStart(); });
    AddControl(new QLabel(OperatorModeLabel(kOperatorOvenStartHintText,
                                            "Move the oven start when the zones do not line up with the run.")),
               IDC_OPERATOR_RESULTS_OVEN_START_HINT);
    AddControl(new QLabel(OperatorModeLabel(kOperatorOvenStartNoteText,
                                            "The results are worked out again from the start you accept.")),
               IDC_OPERATOR_RESULTS_OVEN_START_NOTE);
    // Shown where the page lays itself out, and only where the hosting
    // wizard lets the operator move the oven start.
    for (QWidget* control : GetOvenStartControls())
        if (control != nullptr)
            control->hide();
}

// The order matters: LayOutGrid places these from left to right, button first. The two labels are
// looked up by id and an entry may be null, so callers test each one.
std::vector<QWidget*> COperatorModeWizardDisplayResults::GetOvenStartControls() const
{
    return {m_pOvenStartButton, GetDlgItem(IDC_OPERATOR_RESULTS_OVEN_START_HINT),
            GetDlgItem(IDC_OPERATOR_RESULTS_OVEN_START_NOTE)};
}

void COperatorModeWizardDisplayResults::ReplaceGrid(COperatorModeWizardResultsGrid* grid)
{
    // Frees the grid held so far; m_pGrid is reassigned at once so that it does not dangle. The
    // probe handler belongs to the grid object, so each new grid needs it set again.
    delete m_pGrid;
    m_pGrid = grid;
    AddControl(m_pGrid, IDC_OPERATOR_RESULTS_GRID);
    // Switching probes in the grid redraws the run without them.
    m_pGrid->SetProbesChangedHandler([this] { RedrawRun(); });
}

int COperatorModeWizardDisplayResults::GetWizardKind() const
{
    // A host that is no CCommsWizard, or no host at all, counts as the operator wizard's kind.
    const auto* host = dynamic_cast<const CCommsWizard*>(GetWizard());
    return host != nullptr ? host->m_nWizardKind : kOperatorModeWizardKind;
}

CVekfile* COperatorModeWizardDisplayResults::GetWizardRun() const
{
    if (m_pOwner != nullptr)
        return m_pOwner->GetDownloadedRun();
    const auto* host = dynamic_cast<const CCommsWizard*>(GetWizard());
    return host != nullptr ? host->GetDownloadedRun() : nullptr;
}

CGlobalOptions* COperatorModeWizardDisplayResults::GetWizardOptions() const
{
    if (m_pOwner != nullptr)
        return m_pOwner->GetOptions();
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

COperatorModeWizardDisplayResults::~COperatorModeWizardDisplayResults() = default;

bool COperatorModeWizardDisplayResults::IsRunNamedAutomatically() const
{
    // The setting is known through the owner alone: without one, or without its options, the
    // answer is false.
    const COperatorModeWizardOptions* settings = m_pOwner != nullptr ? m_pOwner->GetOperatorOptions() : nullptr;
    return settings != nullptr && settings->m_promptResultsFile == 0;
}

CString COperatorModeWizardDisplayResults::GetPageTitle()
{
    // The caption's font: the wizard's (the window manager draws the
    // caption itself and tells nothing of its font); the room is what the
    // prefix and the separator leave.
    CWizard* wizard = GetWizard();
    if (wizard == nullptr)
        return RunPathTitle(font(), width());
    const CString lead = wizard->GetTitlePrefix().IsEmpty() ? CString() : wizard->GetTitlePrefix() + " : ";
    const QFontMetrics metrics(wizard->font());
    // Example: a wizard 800 pixels wide whose prefix and separator take 120 leaves 680. If
    // "Results - " takes 90 of that, RunPathTitle fits the path into 590.
    return RunPathTitle(wizard->font(), wizard->width() - metrics.horizontalAdvance(kalvix::ui::ToQString(lead)));
}

CString COperatorModeWizardDisplayResults::RunPathTitle(const QFont& font, int room) const
{
    CString title = OperatorModeText(operator_mode_display_results::kOperatorResultsPageTitle, "Results");
    // A run named automatically shows where it went.
    const CVekfile* run = GetWizardRun();
    // Any one of these gives the plain title: another kind of wizard, a run the user names, no
    // run, or a run without a file name.
    if (GetWizardKind() != kOperatorModeWizardKind || !IsRunNamedAutomatically() || run == nullptr ||
        run->GetFilename().IsEmpty())
        return title;
    const CString prefix = title + " - ";
    // One line, as a caption or banner shows it.
    const QFontMetrics metrics(font);
    const int width = room - metrics.horizontalAdvance(kalvix::ui::ToQString(prefix));
    // The width is kept at 1 or more, because in a narrow window the prefix alone can use up the
    // room and leave a negative number.
    return prefix + FitPathToCell(run->GetFilename(), font, std::max(1, width), metrics.height());
}

void COperatorModeWizardDisplayResults::ShowRunPath()
{
    CWizard* wizard = GetWizard();
    if (wizard == nullptr || GetWizardKind() != kOperatorModeWizardKind || !IsRunNamedAutomatically())
        return;
    const CString title = GetPageTitle();
    // GetPageTitle only reserves room for the prefix and " : "; they are put in front here. Both
    // places must use the same separator or the path is fitted to the wrong width.
    wizard->SetCaption(wizard->GetTitlePrefix().IsEmpty() ? title : wizard->GetTitlePrefix() + " : " + title);
    // The banner has its own font and width, so the path is fitted afresh and may be shortened
    // differently from the caption.
    if (QWidget* banner = wizard->GetBanner())
        SetHeaderText(RunPathTitle(banner->font(), banner->contentsRect().width()), TRUE);
}

int COperatorModeWizardDisplayResults::OnLeavePage(BOOL forward)
{
    // An accepted oven-start move is saved at once when the run was named
    // automatically.
    CVekfile* run = m_pOwner != nullptr ? m_pOwner->GetDownloadedRun() : nullptr;
    // Going back saves nothing, and a run the user names keeps its pending flag. A non-null run
    // implies an owner here, so m_pOwner can be used without another check.
    if (forward && run != nullptr && IsRunNamedAutomatically() && m_pOwner->m_bSavePending) {
        SaveVekfileVerified(run, 0, 1, 0, this, 1);
        m_pOwner->m_bSavePending = 0;
    }
    return 0;
}

void COperatorModeWizardDisplayResults::OnAdjustOvenStart()
{
    // A click while an adjustment is already going on does nothing, so that one is not started
    // over.
    if (!IsOvenStartAdjustActive())
        StartOvenStartAdjust();
}

BOOL COperatorModeWizardDisplayResults::OnInitDialog()
{
    m_pGrid->InitGrid();
    COperatorWizardGraphResultsDlg::OnInitDialog();
    return TRUE;
}

void COperatorModeWizardDisplayResults::OnActivatePage(BOOL activate, BOOL forward)
{
    using namespace operator_mode_display_results;
    // Run, curve and settings are loaded on the way forward only; coming back to the page keeps
    // those it had. A null run is passed on as well, with no tolerance curve.
    if (activate && forward) {
        IAppServices* services = GetAppServices();
        CVekfile* run = GetWizardRun();
        SetRun(run);
        SetToleranceCurve(run != nullptr ? FirstToleranceCurveOf(run->GetProcessFile()) : nullptr);
        // No level lines when the user's customisation hides the analysis
        // they come from.
        const IOperatorRunServices* runs = GetOperatorRunServices();
        // Without run services there is nothing to ask, and the level lines are shown.
        m_bShowLevelLines = runs == nullptr || runs->IsAnalysisShown(0, 0, kOperatorTimeAboveLevelType) ? 1 : 0;
        m_pGrid->SetRun(run);
        m_pGrid->SetOptions(GetWizardOptions());
        m_pGrid->SetFormatter(services != nullptr ? services->GetUnitsFormatter() : nullptr);
    }
    COperatorWizardGraphResultsDlg::OnActivatePage(activate, forward);
    if (activate) {
        // Done in both directions, and after the base class has activated the page.
        LayOutGrid();
        ShowRunPath();
    }
}

int COperatorModeWizardDisplayResults::RefreshResultsGrid(int mode)
{
    m_pGrid->FillResults(mode != 0);
    return 1;
}

// Works from the bottom up: grid height, then the oven-start controls above it, then the chart in
// what remains. Each step moves chartBottom further up.
void COperatorModeWizardDisplayResults::LayOutGrid()
{
    using namespace operator_mode_display_results;
    const CVekfile* run = GetWizardRun();
    const int probes = run != nullptr ? run->GetProbeCount() : 0;
    // The header and at most ten probes; more scroll.
    const int rows = OperatorResultsVisibleRows(probes);
    int height = kOperatorGridMargin;
    for (int row = 0; row < COperatorModeWizardResultsGrid::kHeaderRows && row <= m_pGrid->GetRowCount(); ++row)
        height += m_pGrid->GetRowHeight(row);
    // Adds the probe rows, which start at grid row 2. With rows at 4 and enough rows in the grid,
    // this adds the heights of rows 2, 3 and 4; the second test stops at the grid's last row.
    for (int row = 1; row < rows && row + 1 <= m_pGrid->GetRowCount(); ++row)
        height += m_pGrid->GetRowHeight(row + 1);
    m_nGridVisibleRows = rows;
    // The local height hides the widget's method, hence this->. A page of 300 and a grid of 100
    // give a top of 200; a grid taller than the page starts at 0 and runs past the bottom.
    const int top = std::max(0, this->height() - height);
    m_pGrid->setGeometry(0, top, width(), height);
    // A grid without columns is hidden, and the chart area then starts out with the full page
    // height.
    const bool gridShown = m_pGrid->GetColCount() >= 1;
    m_pGrid->setVisible(gridShown);
    // The oven-start button sits 4 pixels above the grid, the chart takes
    // the rest down to 4 pixels above the button (or the grid).
    int chartBottom = gridShown ? top - kOperatorGridMargin : this->height();
    // The companions keep their places beside the button.
    const std::vector<QWidget*> controls = GetOvenStartControls();
    for (QWidget* control : controls)
        if (control != nullptr)
            control->setVisible(m_bShowOvenStartControls != 0);
    if (m_bShowOvenStartControls) {
        const QSize button = m_pOvenStartButton->sizeHint();
        // With the grid's top at 200, chartBottom is 196; a button 24 high then starts at 172, and
        // the chart ends at 168.
        const int buttonTop = std::max(0, chartBottom - button.height());
        int left = 0;
        for (QWidget* control : controls) {
            if (control == nullptr)
                continue;
            const QSize size = control == m_pOvenStartButton ? button : control->sizeHint();
            // Lines up the lower edges: beside a button from 172 to 196, a label 16 high starts at
            // 180 and also ends at 196.
            control->setGeometry(left, buttonTop + button.height() - size.height(), size.width(), size.height());
            left += size.width() + kOperatorGridMargin;
        }
        chartBottom = buttonTop - kOperatorGridMargin;
    }
    // On a very low page chartBottom can be negative, as with a grid top of 0, which gives -4; the
    // chart then keeps a height of 1.
    GetChart()->setGeometry(0, 0, width(), std::max(1, chartBottom));
}
