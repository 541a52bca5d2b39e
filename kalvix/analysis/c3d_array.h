// A table of result entries in three dimensions, held by value. Resizing
// keeps the entries whose indices lie inside both the old and the new
// sizes (copied with the entry's CopyFrom) and fills the rest with default
// entries; access outside the sizes yields none and a set there is ignored.
#pragma once

#include "platform/afx/object.h"

#include <vector>

template <class T>
class C3DArray : public CObject
{
public:
    C3DArray() = default;
    C3DArray(const C3DArray&) = delete;
    C3DArray& operator=(const C3DArray&) = delete;
    ~C3DArray() override = default;

    int GetSize1() const { return m_n1; }
    int GetSize2() const { return m_n2; }
    int GetSize3() const { return m_n3; }

    // Nothing when any size is 0 or negative.
    void SetSize(int n1, int n2, int n3)
    {
        if (n1 <= 0 || n2 <= 0 || n3 <= 0)
            return;
        std::vector<T> fresh(static_cast<size_t>(n1) * static_cast<size_t>(n2) * static_cast<size_t>(n3));
        const int k1 = n1 < m_n1 ? n1 : m_n1;
        const int k2 = n2 < m_n2 ? n2 : m_n2;
        const int k3 = n3 < m_n3 ? n3 : m_n3;
        for (int a = 0; a < k1; ++a)
            for (int b = 0; b < k2; ++b)
                for (int c = 0; c < k3; ++c)
                    fresh[Offset(a, b, c, n2, n3)].CopyFrom(&m_cells[Offset(a, b, c, m_n2, m_n3)]);
        m_cells = std::move(fresh);
        m_n1 = n1;
        m_n2 = n2;
        m_n3 = n3;
    }

    void RemoveAll()
    {
        m_cells.clear();
        m_n1 = m_n2 = m_n3 = 0;
    }

    T* GetAt(int a, int b, int c)
    {
        if (a < 0 || b < 0 || c < 0 || a >= m_n1 || b >= m_n2 || c >= m_n3)
            return nullptr;
        return &m_cells[Offset(a, b, c, m_n2, m_n3)];
    }
    const T* GetAt(int a, int b, int c) const { return const_cast<C3DArray*>(this)->GetAt(a, b, c); }

    // 1 when test holds for any entry.
    template <class Test>
    int AnyOf(Test test) const
    {
        for (const T& cell : m_cells)
            if (test(cell))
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
        for (T& cell : m_cells)
            cell.CopyFrom(&entry);
    }

    void SetAt(int a, int b, int c, const T& entry)
    {
        if (T* cell = GetAt(a, b, c))
            cell->CopyFrom(&entry);
    }

private:
    static size_t Offset(int a, int b, int c, int n2, int n3)
    {
        return (static_cast<size_t>(a) * static_cast<size_t>(n2) + static_cast<size_t>(b)) * static_cast<size_t>(n3) +
               static_cast<size_t>(c);
    }

    std::vector<T> m_cells;
    int m_n1 = 0;
    int m_n2 = 0;
    int m_n3 = 0;
};
