/*
 * Fills a one-column grid with check boxes, in rows counted from 1 under a heading in row 0, and
 * puts the check back when the last one is taken away. FillCalculations rebuilds the rows from
 * nothing; KeepOneCheckedOnClicks routes later clicks to KeepOneChecked, which reads the boxes as
 * they stand after the click.
 */
#include "kalvix/analysisui/ui/settings/calculations_grid.h"

namespace calculations_grid {

constexpr int kCheckBoxMargin = 30;
constexpr int kSmallestWidth = 200;

} // namespace calculations_grid

void CCalculationsGrid::FillCalculations(const CString& heading, const std::vector<CString>& texts,
                                         const std::vector<int>& states)
{
    // Click notifications stay off until the rows are complete, so filling is not taken for clicks
    // by the user.
    EnableNotification(GXNB_BUTTONCLICKED, FALSE);
    LockUpdate(TRUE);
    SetRowCount(0);
    SetColCount(1);
    SetRowCount(static_cast<ROWCOL>(texts.size()));
    EnableHeaders(FALSE, TRUE);
    SetCellValue(0, 1, heading.GetString());
    for (size_t i = 0; i < texts.size(); ++i) {
        CString text = texts[i];
        // Every ampersand goes, so "&Peak" reads "Peak" in the cell.
        text.Remove('&');
        const int row = static_cast<int>(i) + 1;
        // A text without a state of its own, when states is the shorter list, starts unchecked.
        MakeCellA3DCheckBox(row, 1, text.GetString(), i < states.size() && states[i] != 0);
    }
    EnableCells(0, 0, 0, GetColCount(), FALSE);
    SetColWidth(1, std::max(calculations_grid::kSmallestWidth, GetColWidth(1) + calculations_grid::kCheckBoxMargin));
    if (GetRowCount() > 0)
        SetCurrentCell(GetRowCount(), 1);
    LockUpdate(FALSE);
    ResizeToFit(GetRowCount(), 1);
    EnableNotification(GXNB_BUTTONCLICKED, TRUE);
}

void CCalculationsGrid::CheckAll()
{
    for (int row = 1; row <= GetCalculationCount(); ++row)
        SetRowChecked(row, true);
}

bool CCalculationsGrid::KeepOneChecked(int row)
{
    if (row < 1 || row > GetCalculationCount() || IsRowChecked(row))
        return false;
    for (int other = 1; other <= GetCalculationCount(); ++other)
        if (IsRowChecked(other))
            return false;
    SetRowChecked(row, true);
    return true;
}

void CCalculationsGrid::KeepOneCheckedOnClicks()
{
    connect(this, &CGXGrid::buttonNotification, this, [this](UINT, WPARAM, GX_BUTTON* button, LRESULT* result) {
        if (button == nullptr || button->nRow == 0)
            return;
        KeepOneChecked(static_cast<int>(button->nRow));
        if (result != nullptr)
            *result = 1;
    });
}
