// The base of the results kinds that keep their entries in a table: one row
// per probe of the selection, one column per window, range or period and, in
// a three-way table, one layer per level, lethality set or cure schedule.
// Every kind reads as rows x columns x layers (a two-way table is one layer
// deep), so grids and reports can read any of them the same way. The table
// answers the common read interface: a probe's entry is the first entry of
// its row, the object holds results while every size is at least 1, and it
// fails as soon as any entry raised an alarm. A kind whose answers differ
// overrides them.
#pragma once

#include "kalvix/analysis/analysis_results.h"
#include "kalvix/foundation/c2d_array.h"
#include "kalvix/analysis/c3d_array.h"

#include <type_traits>

template <class TEntry, int TWays = 2>
class CTableAnalysisResults : public CAnalysisResults
{
    static_assert(TWays == 2 || TWays == 3, "a results table has two or three ways");

public:
    using Table = std::conditional_t<TWays == 3, C3DArray<TEntry>, C2DArray<TEntry>>;

    explicit CTableAnalysisResults(CAnalysis* analysis) : CAnalysisResults(analysis) {}

    // The first entry of the probe's row; none past the last row.
    CResult* GetResult(int probe) override { return GetTableEntry(probe, 0, 0); }
    // 1 when every size of the table is at least 1.
    int HasResults() const override { return GetRowCount() > 0 && GetColumnCount() > 0 && GetLayerCount() > 0 ? 1 : 0; }
    // 0 when any entry raised an alarm, else 2.
    int GetPassFailStatus() const override { return m_table.AnyHasAlarm() ? 0 : 2; }

    int GetRowCount() const
    {
        if constexpr (TWays == 3)
            return m_table.GetSize1();
        else
            return m_table.GetRowCount();
    }
    int GetColumnCount() const
    {
        if constexpr (TWays == 3)
            return m_table.GetSize2();
        else
            return m_table.GetColumnCount();
    }
    // 1 for a two-way table.
    int GetLayerCount() const
    {
        if constexpr (TWays == 3)
            return m_table.GetSize3();
        else
            return 1;
    }

    // None when an index is out of range (any layer but 0 of a two-way table).
    TEntry* GetTableEntry(int row, int column, int layer = 0)
    {
        if constexpr (TWays == 3)
            return m_table.GetAt(row, column, layer);
        else
            return layer == 0 ? m_table.GetAt(row, column) : nullptr;
    }
    const TEntry* GetTableEntry(int row, int column, int layer = 0) const
    {
        return const_cast<CTableAnalysisResults*>(this)->GetTableEntry(row, column, layer);
    }
    const Table& GetTable() const { return m_table; }

protected:
    // Sizes the table (keeping the entries both sizes hold) and gives every
    // cell a fresh entry. A size of 0 or below leaves the sizes as they are,
    // still emptying every entry, and answers 0.
    int ResetTableEntries(int rows, int columns, int layers = 1)
    {
        if constexpr (TWays == 3)
            m_table.SetSize(rows, columns, layers);
        else
            m_table.SetSize(rows, columns);
        m_table.Fill(TEntry());
        return rows > 0 && columns > 0 && layers > 0 ? 1 : 0;
    }
    // The worst of the statuses (0, 1 or 2) status gives the entries: 0 when
    // any gives 0, else 1 when any gives 1, else 2.
    template <class Status>
    int GetWorstEntryStatus(Status status) const
    {
        if (m_table.AnyOf([&status](const TEntry& entry) { return status(entry) == 0; }))
            return 0;
        return m_table.AnyOf([&status](const TEntry& entry) { return status(entry) == 1; }) ? 1 : 2;
    }

    Table m_table;
};
