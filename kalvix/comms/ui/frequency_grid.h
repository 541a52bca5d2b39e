// The frequencies of a receiver channel group with their ratings: the
// frequency in the first column and, in the second, as many markers as the
// channel's rating (1 busy to 5 quiet), the row being measured marked apart.
#pragma once

#include "grid/grid.h"

#include <vector>

class CUnitsFormatter;
struct SFrequencyRating;

class CFrequencyGrid : public CGXGrid
{
    Q_OBJECT

public:
    explicit CFrequencyGrid(const CUnitsFormatter* units, QWidget* parent = nullptr);

    // The two marker pictures and the grid's settings.
    void InitFrequencyGrid();
    void SetDecimals(int decimals) { m_nDecimals = decimals; }
    int GetDecimals() const { return m_nDecimals; }
    // Two columns and one row per frequency; header texts and widths.
    void LayoutFrequencyGrid(int frequencies);
    // The ratings' frequencies and markers; current: the row being measured
    // (from 0; -1 none).
    void RefreshRatings(const std::vector<SFrequencyRating>& ratings, int current);
    // The marker count and picture (0 the row measured, 1 the others) of a row.
    int GetMarkerCount(int row) const;
    int GetMarkerPicture(int row) const;
    // The row the user chose (from 1), 0 when none.
    int GetSelectedRow() const;
    void SelectRow(int row);

    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;

private:
    const CUnitsFormatter* m_pUnits;
    int m_nDecimals = 3;
    int m_nSelectedRow = 0;
    std::vector<int> m_markerCounts;
    std::vector<int> m_markerPictures;
};
