/*
 * Edits one colour per overlaid run in a two-column grid. Opening the dialog reads each run's
 * palette slot into a colour cell, clicks open a palette picker on one cell at a time, and a
 * registered window message brings the choice back into that cell. The grid is the working copy:
 * OK walks its rows and turns the colours back into palette indices, while Cancel just drops them.
 * The probe colours have to be set before OnInitDialog, because without them no grid is created
 * and the handlers do nothing.
 */
#include "kalvix/graph/ui/options/overlay_outline_colors_dlg.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/graph/ui/options/graph_options_profile.h"
#include "grid/grid.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QVBoxLayout>

#include <algorithm>

namespace overlay_outline_colors_dlg {

constexpr UINT IDS_OOC_RUN_HEADING = 131;
constexpr UINT IDS_OOC_COLOUR_HEADING = 891;
constexpr UINT IDS_OOC_COLUMN_WIDTHS = 397;
// Column 0 carries the run numbers and row 0 the headings, so the colour cells start at row 1 and
// row n belongs to run index n - 1.
constexpr int kOocColourColumn = 1;

} // namespace overlay_outline_colors_dlg

using namespace overlay_outline_colors_dlg;

CSelectOverlayOutlineColorsDlg::CSelectOverlayOutlineColorsDlg(QWidget* parent) : CDialog(kTemplateId, parent)
{
    setWindowTitle(QStringLiteral("Overlay Colours"));
    auto* layout = new QVBoxLayout(this);
    // An empty host widget: the grid itself is created in OnInitDialog, which finds this widget
    // again by its object name, so the two strings must match.
    auto* place = new QWidget;
    place->setObjectName(QStringLiteral("overlayOutlineGrid"));
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(place, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    layout->addWidget(buttons);
    // The picker reports a choice through this registered message rather than a Qt signal. The
    // message carries nothing that is used here; OnColorSelected reads the index from the picker
    // itself.
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kSelectColorDlgSelectedMessage),
                                [this](CWindowMessageEvent&) {
                                    OnColorSelected();
                                    return LRESULT(0);
                                });
}

CSelectOverlayOutlineColorsDlg::~CSelectOverlayOutlineColorsDlg()
{
    ClosePicker();
}

BOOL CSelectOverlayOutlineColorsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pColours == nullptr)
        return TRUE;
    auto* place = findChild<QWidget*>(QStringLiteral("overlayOutlineGrid"));
    // The grid gets a Qt parent through the layout but is owned by the unique_ptr. Members are
    // destroyed before the QWidget base deletes its children, so it is freed only once.
    m_pGrid = std::make_unique<CGXGrid>();
    m_pGrid->Create(0, CRect(0, 0, 200, 240), place, kGridId);
    place->layout()->addWidget(m_pGrid.get());
    AddControl(m_pGrid.get(), kGridId);
    CGXGrid* grid = m_pGrid.get();
    grid->Initialize();
    const int runs = m_pColours->GetOverlayOutlineCount();
    grid->SetRowCount(0);
    grid->SetColCount(1);
    grid->SetRowCount(static_cast<ROWCOL>(runs));
    const std::string runHeading = LoadStringText(IDS_OOC_RUN_HEADING);
    grid->SetCellValue(0, 0, runHeading.c_str());
    grid->SetCellValue(0, kOocColourColumn, LoadStringText(IDS_OOC_COLOUR_HEADING).c_str());
    const QFontMetrics metrics(grid->font());
    int widest = metrics.horizontalAdvance(kalvix::ui::ToQString(runHeading));
    for (int row = 1; row <= runs; ++row) {
        const QString number = QString::number(row);
        widest = std::max(widest, metrics.horizontalAdvance(number));
        grid->SetCellValue(static_cast<DWORD>(row), 0, number.toStdString().c_str());
        grid->MakeCellAColor(static_cast<DWORD>(row), kOocColourColumn,
                             m_pColours->GetPaletteColour(m_pColours->GetOverlayOutlineSlot(row - 1)));
    }
    // The number column fits its widest text plus 20 pixels but is at least 70 wide: a widest text
    // of 42 gives 62 and so 70, one of 90 gives 110.
    grid->SetColWidth(0, std::max(70, widest + 20));
    grid->SetColWidth(kOocColourColumn, GetResourceListWidth(1, IDS_OOC_COLUMN_WIDTHS, 60));
    // The heading row and then the number column are disabled, which leaves the colour cells as
    // the only enabled ones.
    grid->EnableCells(DWORD(0), DWORD(0), DWORD(0), DWORD(1), FALSE);
    grid->EnableCells(DWORD(0), DWORD(0), static_cast<DWORD>(runs), DWORD(0), FALSE);
    grid->EnableCellSelection(FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    // The grid is sized for at most kVisibleRows rows: 4 runs give 4, 14 runs give 10.
    grid->ResizeToFit(static_cast<DWORD>(std::min(runs, kVisibleRows)), 1);
    grid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    connect(grid, &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        if (msg == GXN_LBUTTONCLICKED && mouse != nullptr)
            OnGridCellClicked(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol));
    });
    adjustSize();
    return TRUE;
}

// Acts as a toggle. A click on the cell whose picker is open only closes it; a click on another
// colour cell closes the old picker and opens a new one; a click elsewhere in the grid just
// closes.
void CSelectOverlayOutlineColorsDlg::OnGridCellClicked(int row, int column)
{
    if (m_pPicker != nullptr) {
        // Compared before ClosePicker, which resets m_nPickerRow to -1 and would make the test
        // fail every time.
        const bool same = row == m_nPickerRow && column == kOocColourColumn;
        ClosePicker();
        if (same)
            return;
    }
    if (row <= 0 || column != kOocColourColumn || !m_pGrid || m_pColours == nullptr)
        return;
    m_pPicker = OpenGridCellColourPicker(this, *m_pGrid, row, column, *m_pColours);
    m_nPickerRow = row;
}

// Puts the picked palette colour into the cell the picker was opened for. The picker must still be
// open here, since both the chosen index and the row are lost once it is closed.
void CSelectOverlayOutlineColorsDlg::OnColorSelected()
{
    if (m_pPicker == nullptr || !m_pGrid || m_pColours == nullptr)
        return;
    m_pGrid->SetColorCellColor(static_cast<DWORD>(m_nPickerRow), kOocColourColumn,
                               m_pColours->GetPaletteColour(m_pPicker->m_nSelectedIndex));
    ClosePicker();
}

void CSelectOverlayOutlineColorsDlg::ClosePicker()
{
    if (m_pPicker == nullptr)
        return;
    ReleaseSelectColorDlg(m_pPicker);
    m_nPickerRow = -1;
}

void CSelectOverlayOutlineColorsDlg::OnOK()
{
    ClosePicker();
    if (m_pColours != nullptr && m_pGrid) {
        for (int row = 1; row <= static_cast<int>(m_pGrid->GetRowCount()); ++row) {
            COLORREF colour = 0;
            m_pGrid->GetColorCellColor(static_cast<DWORD>(row), kOocColourColumn, colour);
            // A cell holds a colour, not a palette index, so the index is found again by the
            // nearest match. Row 1 is written to slot position 0.
            m_pColours->SetOverlayOutlineSlot(row - 1, m_pColours->FindNearestPaletteIndex(colour));
        }
    }
    EndDialog(IDOK);
}

void CSelectOverlayOutlineColorsDlg::OnCancel()
{
    ClosePicker();
    CDialog::OnCancel();
}

// A press that reaches the dialog itself, outside its child controls, dismisses an open picker.
void CSelectOverlayOutlineColorsDlg::mousePressEvent(QMouseEvent* e)
{
    ClosePicker();
    CDialog::mousePressEvent(e);
}
