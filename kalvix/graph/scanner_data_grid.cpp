/*
 * Copies a matrix of rows into one block ordered by column, so that a column can be handed out as
 * a pointer to consecutive cells. Such a pointer lasts only until the next Assign or Clear.
 */
#include "kalvix/graph/scanner_data_grid.h"

#include <algorithm>
#include <cstddef>

void CScannerDataGrid::Assign(const Matrix& rows)
{
    Clear();
    if (rows.empty())
        return;
    int columns = static_cast<int>(rows.front().size());
    for (const auto& row : rows)
        columns = std::min(columns, static_cast<int>(row.size()));
    // One empty row is enough to get here, and the grid then stays as Clear left it, with both
    // counts 0.
    if (columns == 0)
        return;
    m_columns = columns;
    m_rows = static_cast<int>(rows.size());
    m_cells.resize(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows));
    for (int r = 0; r < m_rows; ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < m_columns; ++c)
            m_cells[static_cast<std::size_t>(c) * static_cast<std::size_t>(m_rows) + static_cast<std::size_t>(r)] =
                row[static_cast<std::size_t>(c)];
    }
}

void CScannerDataGrid::Clear()
{
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_columns = 0;
    m_rows = 0;
}

const std::int32_t* CScannerDataGrid::GetColumn(int column) const
{
    if (IsEmpty() || column < 0 || column >= m_columns)
        return nullptr;
    // With 3 rows, column 2 starts at cell 6.
    return m_cells.data() + static_cast<std::size_t>(column) * static_cast<std::size_t>(m_rows);
}

const std::int32_t* CScannerDataGrid::GetCell(int column, int row) const
{
    if (IsEmpty())
        return nullptr;
    // Cell 0 exists here because the empty grid has already returned.
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return m_cells.data();
    return GetColumn(column) + row;
}
