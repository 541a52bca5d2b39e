/*
 * Runs a property page on which overlays loaded from bake chart files are added, replaced and
 * removed. OnInitDialog copies the target parameters into m_working, and the grid and the handlers
 * work on that copy until OnOK carries its cure windows and groups back. Each handler changes both
 * the copy and the grid, so that a row number stays usable as an overlay number, and then lets
 * UpdateButtons set the buttons again. Files come in through LoadOverlay, whose time-out ends the
 * whole sheet.
 */
#include "kalvix/analysisui/ui/bakechart/bake_chart_overlay_dlg.h"

#include "grid/grid.h"
#include "kalvix/analysisui/bake_chart_overlays.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/bc_overlay_grid.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bake_chart_overlay_local {
constexpr UINT kTextOverlayGridFace = 33939;
constexpr long long kOverlayFileTimeOutMs = 120000;
constexpr int kOverlayPageRows = 4;
} // namespace bake_chart_overlay_local

CBakeChartOverlayDlg::CBakeChartOverlayDlg(CPropertySheet* sheet, CHelpUtility* help)
    : CPropertyPage(kTemplateId), m_pSheet(sheet), m_pHelp(help)
{
}

CBakeChartOverlayDlg::~CBakeChartOverlayDlg() = default;

BOOL CBakeChartOverlayDlg::OnInitDialog()
{
    using namespace bake_chart_overlay_local;
    auto* layout = new QVBoxLayout(this);
    auto* place = new QWidget(this);
    place->setMinimumSize(320, 130);
    layout->addWidget(place);
    auto* add = new QPushButton(QStringLiteral("Add..."));
    auto* remove = new QPushButton(QStringLiteral("Remove"));
    layout->addWidget(AddControl(add, IDC_ADD));
    layout->addWidget(AddControl(remove, IDC_REMOVE));
    layout->addWidget(AddControl(new QLabel(QStringLiteral("The process file is locked: the overlays cannot be changed.")),
                                 IDC_READ_ONLY_NOTE));
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    CPropertyPage::OnInitDialog();
    GetDlgItem(IDC_READ_ONLY_NOTE)->setVisible(!m_bEditable);
    // Without a target neither the working copy nor the grid is made. The handlers test for this
    // and do nothing, and OnOK writes nothing.
    if (m_pTarget == nullptr)
        return TRUE;
    m_working = std::make_unique<CBakeChartAnalysisParameters>();
    m_working->CopyFrom(m_pTarget);
    m_grid = std::make_unique<CBCOverlayGrid>();
    // The grid has both a Qt parent and an owning pointer. The pointer goes first, as members are
    // destroyed before the base class, and a deleted widget leaves its parent's list, so it is
    // deleted once.
    m_grid->setParent(place);
    m_grid->Initialize();
    m_grid->resize(320, 130);
    if (m_pView != nullptr && m_pView->GetViewOptions() != nullptr && m_pView->GetViewOptions()->m_bGridFont)
        SetGridFont(m_grid.get(), kTextOverlayGridFace, m_pView->GetViewOptions()->m_nGridFontHeight, FALSE);
    m_grid->m_bEditable = m_bEditable;
    // The grid keeps a plain pointer to the working copy, so m_working must not be replaced while
    // the grid is in use. These settings are made before FillGrid so that they are in place when
    // the rows are built.
    m_grid->m_pParameters = m_working.get();
    m_grid->m_nMaxVisibleRows = kOverlayPageRows;
    m_grid->m_nNameColumnMode = 1;
    m_grid->FillGrid();
    connect(m_grid.get(), &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        if (msg == GXN_LBUTTONCLICKED && mouse != nullptr)
            OnGridClicked(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol));
    });
    UpdateButtons();
    return TRUE;
}

void CBakeChartOverlayDlg::UpdateButtons()
{
    if (!m_grid || !m_working)
        return;
    // The placeholder row is no overlay, so Remove stays off while it is shown. Add goes off when
    // the number of cure windows reaches the limit.
    GetDlgItem(IDC_REMOVE)->setEnabled(m_bEditable && !m_grid->IsPlaceholderShown());
    GetDlgItem(IDC_ADD)->setEnabled(m_bEditable && m_working->GetCureWindowCount() < kBakeChartMaxCureWindows);
}

// False means that loaded must not be used, whether there is no view, the load did not succeed or
// time ran out. After a time-out the sheet has already been told to end, so callers just return.
bool CBakeChartOverlayDlg::LoadOverlay(CBakeChartAnalysisParameters& loaded)
{
    if (m_pView == nullptr)
        return false;
    const CMilliseconds span(bake_chart_overlay_local::kOverlayFileTimeOutMs);
    int timedOut = 0;
    if (m_pView->LoadOrSaveBakeChart(1, &loaded, FALSE, m_bAutoClose, &span, timedOut))
        return true;
    if (timedOut && m_pSheet != nullptr)
        m_pSheet->EndDialog(IDCANCEL);
    return false;
}

void CBakeChartOverlayDlg::OnAdd()
{
    // Checks the limit again before a file is asked for, by the same count that UpdateButtons uses
    // for the button.
    if (!m_working || !m_bEditable || m_working->GetCureWindowCount() >= kBakeChartMaxCureWindows)
        return;
    CBakeChartAnalysisParameters loaded;
    if (!LoadOverlay(loaded))
        return;
    AddBakeChartOverlay(*m_working, loaded);
    m_grid->AddOverlayRow(BakeChartFileTitle(loaded.GetFilePath()));
    UpdateButtons();
}

void CBakeChartOverlayDlg::OnRemove()
{
    if (!m_working || !m_grid || !m_bEditable)
        return;
    const int overlay = m_grid->DeleteCurrentOverlay();
    // A number below 1 means that the grid removed no overlay, and the working copy then stays as
    // it is too.
    if (overlay >= 1)
        RemoveBakeChartOverlay(*m_working, overlay);
    UpdateButtons();
}

void CBakeChartOverlayDlg::OnGridClicked(int row, int column)
{
    if (!m_working || !m_grid || m_grid->IsPlaceholderShown() || !m_bEditable)
        return;
    // Only a click in column 2 or beyond on a real row loads a file. On row 3, column 1 it just
    // moves the current cell to column 2 of that row; on the header it only gives the grid the
    // focus.
    if (row == 0 || column < 2) {
        if (row >= 1)
            m_grid->SetCurrentCell(static_cast<ROWCOL>(row), 2);
        m_grid->setFocus();
        return;
    }
    CBakeChartAnalysisParameters loaded;
    if (!LoadOverlay(loaded))
        return;
    // The clicked row is passed on as the overlay number, so row 1 is overlay 1. The name in
    // column 1 changes only after the load has succeeded.
    ReplaceBakeChartOverlay(*m_working, row, loaded);
    m_grid->SetCellValue(static_cast<DWORD>(row), 1, BakeChartFileTitle(loaded.GetFilePath()).GetString());
    UpdateButtons();
}

void CBakeChartOverlayDlg::OnOK()
{
    // Only the cure windows and the group sizes go back to the target; anything else that differs
    // in the working copy is dropped. Both lists are emptied first and refilled in order, so they
    // replace the old ones together.
    if (m_bEditable && m_pTarget != nullptr && m_working) {
        m_pTarget->RemoveAllCureWindows();
        for (int i = 0; i < m_working->GetCureWindowCount(); ++i)
            m_pTarget->AddCureWindow(*m_working->GetCureWindow(i));
        m_pTarget->RemoveAllCureWindowGroups();
        for (int i = 0; i < m_working->GetCureWindowGroupCount(); ++i)
            m_pTarget->AddCureWindowGroup(m_working->GetCureWindowGroupSize(i));
    }
    CPropertyPage::OnOK();
}
