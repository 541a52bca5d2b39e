// A table of rows by columns. C2DArray<T> holds result entries by value:
// each row is one array of default-constructed entries; cells are copied in
// and out with the entry's CopyFrom. C2DArray<T*> holds pointers it does
// not own (the holder of the table deletes what they point to): new cells
// are null.
#pragma once

#include "platform/afx/object.h"

#include <memory>
#include <vector>

template <class T>
class C2DArray : public CObject
{
public:
    C2DArray() = default;
    C2DArray(const C2DArray&) = delete;
    C2DArray& operator=(const C2DArray&) = delete;
    ~C2DArray() override { RemoveAll(); }

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }

    // Nothing when either count is 0 or negative. Same dimensions reset
    // every entry; otherwise the overlapping block is kept.
    void SetSize(int rows, int columns)
    {
        if (rows <= 0 || columns <= 0)
            return;
        std::vector<std::unique_ptr<T[]>> fresh;
        fresh.reserve(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r)
            fresh.emplace_back(new T[static_cast<size_t>(columns)]);
        const bool keep = m_nRows > 0 && m_nColumns > 0 && (rows != m_nRows || columns != m_nColumns);
        if (keep) {
            const int keepRows = rows < m_nRows ? rows : m_nRows;
            const int keepColumns = columns < m_nColumns ? columns : m_nColumns;
            for (int r = 0; r < keepRows; ++r)
                for (int c = 0; c < keepColumns; ++c)
                    fresh[static_cast<size_t>(r)][c].CopyFrom(&m_rows[static_cast<size_t>(r)][c]);
        }
        m_rows = std::move(fresh);
        m_nRows = rows;
        m_nColumns = columns;
    }

    void RemoveAll()
    {
        m_rows.clear();
        m_nRows = 0;
        m_nColumns = 0;
    }

    T* GetAt(int row, int column)
    {
        if (row < 0 || column < 0 || row >= m_nRows || column >= m_nColumns)
            return nullptr;
        return &m_rows[static_cast<size_t>(row)][column];
    }
    const T* GetAt(int row, int column) const { return const_cast<C2DArray*>(this)->GetAt(row, column); }

    // 1 when test holds for any entry.
    template <class Test>
    int AnyOf(Test test) const
    {
        for (int r = 0; r < m_nRows; ++r)
            for (int c = 0; c < m_nColumns; ++c)
                if (test(m_rows[static_cast<size_t>(r)][c]))
                    return 1;
        return 0;
    }

    // 1 when any entry raised an alarm.
    int AnyHasAlarm() const
    {
        return AnyOf([](const T& cell) { return cell.HasAlarm() != 0; });
    }

    // Every cell takes a copy of entry.
    void Fill(const T& entry)
    {
        for (int r = 0; r < m_nRows; ++r)
            for (int c = 0; c < m_nColumns; ++c)
                m_rows[static_cast<size_t>(r)][c].CopyFrom(&entry);
    }

    // Out-of-range cells are ignored.
    void SetAt(int row, int column, const T& entry)
    {
        if (T* cell = GetAt(row, column))
            cell->CopyFrom(&entry);
    }

private:
    std::vector<std::unique_ptr<T[]>> m_rows;
    int m_nRows = 0;
    int m_nColumns = 0;
};

template <class T>
class C2DArray<T*> : public CObject
{
public:
    C2DArray() = default;
    C2DArray(const C2DArray&) = delete;
    C2DArray& operator=(const C2DArray&) = delete;
    ~C2DArray() override = default;

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }

    // Nothing when either count is 0 or negative; otherwise the overlapping
    // block keeps its pointers and every other cell is null.
    void SetSize(int rows, int columns)
    {
        if (rows <= 0 || columns <= 0)
            return;
        std::vector<std::vector<T*>> fresh(static_cast<size_t>(rows),
                                           std::vector<T*>(static_cast<size_t>(columns), nullptr));
        const int keepRows = rows < m_nRows ? rows : m_nRows;
        const int keepColumns = columns < m_nColumns ? columns : m_nColumns;
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepColumns; ++c)
                fresh[static_cast<size_t>(r)][static_cast<size_t>(c)] = m_rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
        m_rows = std::move(fresh);
        m_nRows = rows;
        m_nColumns = columns;
    }

    void RemoveAll()
    {
        m_rows.clear();
        m_nRows = 0;
        m_nColumns = 0;
    }

    // Null outside the table.
    T* GetAt(int row, int column) const
    {
        if (row < 0 || column < 0 || row >= m_nRows || column >= m_nColumns)
            return nullptr;
        return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }

    // Out-of-range cells are ignored.
    void SetAt(int row, int column, T* pointer)
    {
        if (row < 0 || column < 0 || row >= m_nRows || column >= m_nColumns)
            return;
        m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = pointer;
    }

private:
    std::vector<std::vector<T*>> m_rows;
    int m_nRows = 0;
    int m_nColumns = 0;
};
