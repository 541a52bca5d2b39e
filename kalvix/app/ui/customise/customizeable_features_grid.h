// The customise sheet's check-box grid: a row per entry, an indented row
// per sub-entry, the rows' rules from CCustomiseRows.
#pragma once

#include "grid/grid.h"
#include "kalvix/app/customise_rows.h"

class CCustomizeableFeaturesGrid : public CGXGrid
{
    Q_OBJECT

public:
    // keepOneEntry: the analyses page, where one entry stays shown.
    CCustomizeableFeaturesGrid(std::vector<CCustomizeableFeature>* list, bool keepOneEntry, QWidget* parent = nullptr);

    void SetUpGrid();
    void FillGrid();
    // Every row's mark into its entry's or sub-entry's shown flag.
    void ReadChecks();
    // A check box changed (the grid's style-change notice).
    void OnCheckChanged(int row);
    const CCustomiseRows& GetRows() const { return m_rows; }

private:
    // The marks and states of the rows, from the row model.
    void ShowRows();
    // The grid sized to all its rows and its column; the page keeps it at
    // least that large.
    void FitToRows();

    std::vector<CCustomizeableFeature>* m_list = nullptr;
    bool m_keepOneEntry = false;
    CCustomiseRows m_rows;
    bool m_filling = false;
};
