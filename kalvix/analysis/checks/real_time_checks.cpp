/*
 * Keeps the memory of live checks between passes, one entry per run name. The base class holds the
 * names and the current entry, while the derived classes hold a vector with the same indexes:
 * alarm tables in one, logger counters in the other. OnRunAdded and OnRunRemoved keep these
 * vectors in step with the names. SetTable or SetEntry fills a run's entry first; the queries and
 * marks then work on it.
 */
#include "kalvix/analysis/checks/real_time_checks.h"

#include <algorithm>

void CRealTimeRunCheck::Reset()
{
    m_names.clear();
    m_nCurrent = -1;
    OnReset();
}

// Matches the whole name exactly; -1 means unknown, and RemoveAt accepts that value.
int CRealTimeRunCheck::FindRun(const std::string& name) const
{
    const auto it = std::find(m_names.begin(), m_names.end(), name);
    return it == m_names.end() ? -1 : static_cast<int>(it - m_names.begin());
}

std::string CRealTimeRunCheck::GetRunName(int entry) const
{
    return entry >= 0 && entry < GetRunCount() ? m_names[static_cast<size_t>(entry)] : std::string();
}

void CRealTimeRunCheck::SetRunName(int entry, const std::string& name)
{
    if (entry >= 0 && entry < GetRunCount())
        m_names[static_cast<size_t>(entry)] = name;
}

int CRealTimeRunCheck::AddRunName(const std::string& name, bool makeCurrent)
{
    // A known name keeps its entry, so names added here stay unique and repeated calls return the
    // same index.
    int entry = FindRun(name);
    if (entry < 0) {
        m_names.push_back(name);
        entry = GetRunCount() - 1;
        // The hook makes the matching slot in the derived class before the index is returned;
        // SetTable and SetEntry use that index at once.
        OnRunAdded(entry);
    }
    if (makeCurrent)
        m_nCurrent = entry;
    return entry;
}

void CRealTimeRunCheck::RemoveRun(const std::string& name)
{
    RemoveAt(FindRun(name));
}

void CRealTimeRunCheck::RemoveAt(int entry)
{
    if (entry < 0 || entry >= GetRunCount())
        return;
    m_names.erase(m_names.begin() + entry);
    // The derived vector must lose the same index as the names, or later runs would read their
    // neighbour's state.
    OnRunRemoved(entry);
    // Later entries have moved down by one: with entry 3 current, removing 1 makes 2 current.
    // Removing the current entry leaves none current.
    if (m_nCurrent == entry)
        m_nCurrent = -1;
    else if (m_nCurrent > entry)
        --m_nCurrent;
}

void CRealTimeRunCheck::Rename(const std::string& oldName, const std::string& newName)
{
    // Drops the old name's entry with its state instead of relabelling it. The new name becomes
    // current if it has an entry, otherwise there is no current run.
    RemoveRun(oldName);
    m_nCurrent = FindRun(newName);
}

int CRealTimeRunCheck::FindName(const std::string& name) const
{
    // An empty name stands for the first run, if there is one.
    if (name.empty())
        return GetRunCount() > 0 ? 0 : -1;
    return FindRun(name);
}

// ---------------------------------------------------------------------------

void CRealTimeTable::SetSize(int rows, int columns)
{
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    // The new buffer is filled before the members change, because GetAt still needs the old
    // dimensions. Going from 2 to 3 columns moves cell (1, 0) from index 2 to index 3. Added cells
    // are 0 and negative sizes count as 0.
    std::vector<unsigned> cells(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0u);
    for (int r = 0; r < std::min(rows, m_nRows); ++r)
        for (int c = 0; c < std::min(columns, m_nColumns); ++c)
            cells[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)] = GetAt(r, c);
    m_cells = std::move(cells);
    m_nRows = rows;
    m_nColumns = columns;
}

unsigned CRealTimeTable::GetAt(int row, int column) const
{
    // An index outside the table reads the first cell, or 0 if the table is empty, so
    // IsAlarmRaised tests the column itself before reading.
    if (row < 0 || row >= m_nRows || column < 0 || column >= m_nColumns)
        return m_cells.empty() ? 0u : m_cells.front();
    return m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(column)];
}

void CRealTimeTable::SetAt(int row, int column, unsigned value)
{
    if (row >= 0 && row < m_nRows && column >= 0 && column < m_nColumns)
        m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(column)] = value;
}

// ---------------------------------------------------------------------------

const CRealTimeTable* CRealTimeAnalysisCalculationCheck::GetTable(int index) const
{
    // The pointer leads into the vector, so adding or removing a run invalidates it.
    return index >= 0 && index < static_cast<int>(m_tables.size()) ? &m_tables[static_cast<size_t>(index)] : nullptr;
}

bool CRealTimeAnalysisCalculationCheck::HasTable(const std::string& name) const
{
    const CRealTimeTable* table = TableOf(name);
    return table && table->GetRowCount() > 0;
}

int CRealTimeAnalysisCalculationCheck::GetColumnCount(const std::string& name) const
{
    const CRealTimeTable* table = TableOf(name);
    return table ? table->GetColumnCount() : 0;
}

// A cell holding the probe's number means its alarm is still open, and a cleared cell means it was
// raised. A run without a table gives 0. Probe 0, a column outside the table and a probe that is
// not listed give 1, which keeps them from raising.
int CRealTimeAnalysisCalculationCheck::IsAlarmRaised(int probeNumber, int column, const std::string& name) const
{
    const CRealTimeTable* table = TableOf(name);
    if (!table)
        return 0;
    if (probeNumber == 0 || column < 0 || column >= table->GetColumnCount())
        return 1;
    for (int r = 0; r < table->GetRowCount(); ++r)
        if (table->GetAt(r, column) == static_cast<unsigned>(probeNumber))
            return 0;
    return 1;
}

void CRealTimeAnalysisCalculationCheck::MarkAlarmRaised(int probeNumber, int column, const std::string& name)
{
    const int index = FindTable(name);
    if (index < 0 || probeNumber == 0)
        return;
    CRealTimeTable& table = m_tables[static_cast<size_t>(index)];
    if (column < 0 || column >= table.GetColumnCount())
        return;
    for (int r = 0; r < table.GetRowCount(); ++r)
        if (table.GetAt(r, column) == static_cast<unsigned>(probeNumber)) {
            // Clearing the number is the mark. With probe 5 in columns 0 and 1, clearing column 0
            // leaves column 1 able to raise.
            table.SetAt(r, column, 0);
            return;
        }
}

// Writes each probe's number into all columns of its row, so all alarms start open. Calling it
// again for a known name replaces the table and forgets which alarms were raised.
int CRealTimeAnalysisCalculationCheck::SetTable(const std::vector<int>& probeNumbers, int columns,
                                                const std::string& name, bool makeCurrent)
{
    const int index = AddRunName(name, makeCurrent);
    CRealTimeTable table;
    table.SetSize(static_cast<int>(probeNumbers.size()), columns);
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetColumnCount(); ++c)
            table.SetAt(r, c, static_cast<unsigned>(probeNumbers[static_cast<size_t>(r)]));
    m_tables[static_cast<size_t>(index)] = table;
    return index;
}

void CRealTimeAnalysisCalculationCheck::OnRunAdded(int entry)
{
    // Inserts an empty table, for which HasTable is false until SetTable fills it.
    m_tables.insert(m_tables.begin() + entry, CRealTimeTable());
}

void CRealTimeAnalysisCalculationCheck::OnRunRemoved(int entry)
{
    m_tables.erase(m_tables.begin() + entry);
}

// ---------------------------------------------------------------------------

void CRealTimeLoggerData::Clear()
{
    m_anProbes.clear();
    m_anSamplesExamined.clear();
    m_anState.clear();
    m_anStarted.clear();
}

CRealTimeLoggerData* CRealTimeTelemetryDataCheck::GetEntry(int index)
{
    // The pointer is valid until a run is added or removed, as the vector may then move its
    // elements.
    return index >= 0 && index < static_cast<int>(m_entries.size()) ? &m_entries[static_cast<size_t>(index)]
                                                                     : nullptr;
}

bool CRealTimeTelemetryDataCheck::HasEntry(const std::string& name) const
{
    const int index = FindEntry(name);
    return index >= 0 && m_entries[static_cast<size_t>(index)].GetProbeCount() > 0;
}

int CRealTimeTelemetryDataCheck::FindProbe(int probeNumber, int entry) const
{
    // Probe 0 counts as no probe. The position returned is the index into the entry's counter
    // arrays as well.
    if (probeNumber == 0 || entry < 0 || entry >= static_cast<int>(m_entries.size()))
        return -1;
    const std::vector<unsigned>& probes = m_entries[static_cast<size_t>(entry)].m_anProbes;
    const auto it = std::find(probes.begin(), probes.end(), static_cast<unsigned>(probeNumber));
    return it == probes.end() ? -1 : static_cast<int>(it - probes.begin());
}

int CRealTimeTelemetryDataCheck::SetEntry(const std::vector<int>& probeNumbers, const std::string& name,
                                          bool makeCurrent)
{
    const int index = AddRunName(name, makeCurrent);
    CRealTimeLoggerData& data = m_entries[static_cast<size_t>(index)];
    const size_t n = probeNumbers.size();
    // The four arrays must have equal length, since a probe's position is used in all of them.
    // Setting a known run again restarts its counters from 0.
    data.m_anProbes.assign(probeNumbers.begin(), probeNumbers.end());
    data.m_anSamplesExamined.assign(n, 0u);
    data.m_anState.assign(n, 0);
    data.m_anStarted.assign(n, 0);
    data.m_strRunName = name;
    return index;
}

void CRealTimeTelemetryDataCheck::SetEntryName(int index, const std::string& name)
{
    if (CRealTimeLoggerData* data = GetEntry(index)) {
        // The name is stored both in the entry and in the base class's list, so both change
        // together; an invalid index changes neither.
        data->m_strRunName = name;
        SetRunName(index, name);
    }
}

void CRealTimeTelemetryDataCheck::ResetCounters()
{
    // Zeroes progress for all runs but keeps the probes and names, so the entries stay usable
    // without another SetEntry.
    for (CRealTimeLoggerData& data : m_entries) {
        std::fill(data.m_anSamplesExamined.begin(), data.m_anSamplesExamined.end(), 0u);
        std::fill(data.m_anState.begin(), data.m_anState.end(), 0);
        std::fill(data.m_anStarted.begin(), data.m_anStarted.end(), 0);
    }
}

void CRealTimeTelemetryDataCheck::OnRunAdded(int entry)
{
    m_entries.insert(m_entries.begin() + entry, CRealTimeLoggerData());
}

void CRealTimeTelemetryDataCheck::OnRunRemoved(int entry)
{
    m_entries.erase(m_entries.begin() + entry);
}
