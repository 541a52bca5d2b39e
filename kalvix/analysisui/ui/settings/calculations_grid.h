// CCalculationsGrid: the one-column list of check boxes in which a settings
// page chooses the calculations a result grid shows (reflow, furnace
// survey). At least one box stays checked.
#pragma once

#include "grid/grid.h"

#include <vector>

class CCalculationsGrid : public CGXGrid
{
    Q_OBJECT
public:
    // One row per text, checked as its state says, under the heading; the
    // grid tells its owner of a click on a box.
    void FillCalculations(const CString& heading, const std::vector<CString>& texts, const std::vector<int>& states);
    bool IsRowChecked(int row) const { return IsChecked(static_cast<DWORD>(row), 1) != FALSE; }
    void SetRowChecked(int row, bool on) { SetCheck(row, 1, on ? TRUE : FALSE); }
    void CheckAll();
    // After a click on the row's box: the last box unchecked is checked
    // again (true then).
    bool KeepOneChecked(int row);
    // From now on a click that unchecks the last box checks it again.
    void KeepOneCheckedOnClicks();
    int GetCalculationCount() const { return static_cast<int>(GetRowCount()); }
};
