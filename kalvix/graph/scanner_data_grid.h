// The matrix of the last scanner import as the document keeps it: a number
// of columns and rows and one value per cell in tenths of a degree
// Celsius, stored column by column. A cell outside the grid reads the
// first cell; an empty grid reads nothing.
#pragma once

#include <cstdint>
#include <vector>

class CScannerDataGrid
{
public:
    // Rows of cells, as an import reads them.
    using Matrix = std::vector<std::vector<int>>;

    CScannerDataGrid() = default;
    explicit CScannerDataGrid(const Matrix& rows) { Assign(rows); }

    // Takes the rows' cells; a ragged matrix reads as its shortest row.
    void Assign(const Matrix& rows);
    void Clear();
    int GetColumnCount() const { return m_columns; }
    int GetRowCount() const { return m_rows; }
    bool IsEmpty() const { return m_columns == 0 || m_rows == 0; }
    // Null only for an empty grid.
    const std::int32_t* GetCell(int column, int row) const;
    // The cells of one column, top row first; null outside the grid.
    const std::int32_t* GetColumn(int column) const;

private:
    std::vector<std::int32_t> m_cells;
    int m_columns = 0;
    int m_rows = 0;
};
