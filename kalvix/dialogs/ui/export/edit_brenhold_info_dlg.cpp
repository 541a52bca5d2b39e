/*
 * Edits one semicolon-joined text as a one-row grid of seven titled columns. The constructor keeps
 * the text and builds the grid, OnInitDialog splits the text into the row, and OnOK joins the row
 * back into the stored text that GetInfo returns. The stored text is replaced after all values
 * have passed the semicolon test, so a refused or cancelled edit changes nothing.
 */
#include "kalvix/dialogs/ui/export/edit_brenhold_info_dlg.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/dialogs/export/brenhold_export.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "platform/ui/message_box.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

namespace edit_brenhold_info_local {
// The titles stand in the order of the values in the joined text, so moving one relabels data
// already stored.
constexpr const char* kCustomerFieldTitles[CEditBrenholdInfoDlg::kCustomerFieldCount] = {
    "Customer", "Type", "HEX type", "HEX sub type", "Standard", "Double stacking", "Parallel"};
constexpr int kCustomerColumnPadding = 30;
// The comments keep the values joined by semicolons: one inside a value
// would move every later value into the next field of the export.
constexpr const char* kSemicolonInValue =
    "A customer value cannot contain a semicolon (;), which separates the values. Please remove it.";
constexpr int kCustomerColumnMinimum = 90;
} // namespace edit_brenhold_info_local

CEditBrenholdInfoDlg::CEditBrenholdInfoDlg(QWidget* parent, const CString& info) : CDialog(IDD, parent), m_info(info)
{
    setWindowTitle(QStringLiteral("Customer Data"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new CGXGrid(this);
    AddControl(m_grid, IDC_GRID);
    layout->addWidget(m_grid, 1);
    layout->addWidget(CreateDialogButtons(this, IDD));
}

CEditBrenholdInfoDlg::~CEditBrenholdInfoDlg() = default;

BOOL CEditBrenholdInfoDlg::OnInitDialog()
{
    using namespace edit_brenhold_info_local;
    CDialog::OnInitDialog();
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, 510, FALSE);
    m_grid->SetRowCount(1);
    m_grid->SetColCount(kCustomerFieldCount);
    m_grid->HideCols(0, 0, TRUE);
    const std::vector<std::string> parts = CBrenholdExport::SplitComments(std::string(m_info));
    // Columns count from 1, titles and parts from 0. Parts past the seventh are dropped, and a
    // column without a part stays empty.
    for (int k = 1; k <= kCustomerFieldCount; ++k) {
        const ROWCOL col = static_cast<ROWCOL>(k);
        m_grid->SetValueRange(CGXRange(0, col), CString(kCustomerFieldTitles[k - 1]));
        if (k <= static_cast<int>(parts.size()))
            m_grid->SetValueRange(CGXRange(1, col), CString(parts[static_cast<size_t>(k - 1)]));
        // Measured after the title and the value are set, since both may decide the width.
        m_grid->SetColWidth(k, std::max(CalcGridColumnTextWidth(m_grid, col) + kCustomerColumnPadding,
                                        kCustomerColumnMinimum));
    }
    m_grid->SetStyleRange(CGXRange().SetRows(0), CGXStyle().SetReadOnly(TRUE));
    m_grid->EnableColSizing(FALSE);
    m_grid->EnableRowSizing(FALSE);
    m_grid->EnableCellSelection(FALSE);
    m_grid->ResizeToFit(1, kCustomerFieldCount);
    return FALSE;
}

void CEditBrenholdInfoDlg::OnOK()
{
    // A value still being typed counts as typed.
    m_grid->TransferCurrentCell();
    std::string joined;
    const int columns = static_cast<int>(m_grid->GetColCount());
    // Empty values are joined too, so a value keeps its place: "a;;c;" comes back as "a;;c;;;;".
    for (int k = 1; k <= columns; ++k) {
        const std::string value(m_grid->GetValueRowCol(1, static_cast<ROWCOL>(k)));
        if (value.find(';') != std::string::npos) {
            AfxMessageBox(edit_brenhold_info_local::kSemicolonInValue, MB_OK | MB_ICONEXCLAMATION);
            // The user lands on the refused value, and the window stays open because CDialog::OnOK
            // is not reached.
            m_grid->SetCurrentCell(1, static_cast<ROWCOL>(k));
            return;
        }
        if (k > 1)
            joined += ';';
        joined += value;
    }
    m_info = CString(joined);
    CDialog::OnOK();
}
