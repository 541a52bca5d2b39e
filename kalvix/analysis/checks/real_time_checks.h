// The checks a run check keeps while runs are recorded live: one per
// watched alarm rule of an analysis (CRealTimeAnalysisCalculationCheck) and
// one per rising-temperature rule (CRealTimeTelemetryDataCheck). Each keeps
// its state per run, keyed by the run's logger name.
#pragma once

#include "kalvix/analysis/checks/internal_logger_temperature_check.h"

#include <string>
#include <vector>

// The part both kinds share: check type, and the list of run names with the
// current entry (the run the check was built for).
class CRealTimeRunCheck : public CRealTimeCheck
{
public:
    CRealTimeRunCheck() { m_level = 1; }

    int GetType() const { return m_nType; }
    void SetType(int type) { m_nType = type; }
    int GetLevel() const { return m_level; }
    int IsEnabled() const { return m_enabled; }
    void SetEnabled(int enabled) { m_enabled = enabled; }

    // Clears the state of every run.
    void Reset();
    // The entry of a run name, -1 when none.
    int FindRun(const std::string& name) const;
    // FindRun, where an empty name gives the first entry when there is one.
    int FindName(const std::string& name) const;
    int GetRunCount() const { return static_cast<int>(m_names.size()); }
    int GetCurrentRun() const { return m_nCurrent; }
    std::string GetRunName(int entry) const;
    void SetRunName(int entry, const std::string& name);
    // Drops the state of a name; the current entry keeps pointing at its run.
    void RemoveRun(const std::string& name);
    // The old name's state goes; the new name's entry (or none) becomes the
    // current one.
    void Rename(const std::string& oldName, const std::string& newName);

protected:
    // Adds (or finds) the name's entry; with makeCurrent it becomes current.
    int AddRunName(const std::string& name, bool makeCurrent);
    // Drops the entry at the index (nothing outside the list).
    void RemoveAt(int entry);
    virtual void OnRunAdded(int entry) = 0;
    virtual void OnRunRemoved(int entry) = 0;
    virtual void OnReset() = 0;

private:
    int m_nType = 0;
    std::vector<std::string> m_names;
    int m_nCurrent = -1;
};

// A rows-by-columns table of unsigned cells; rows keep their cells when the
// sizes change.
class CRealTimeTable
{
public:
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }
    // Keeps the overlapping block; new cells are 0.
    void SetSize(int rows, int columns);
    // Out of range: the first cell, 0 for an empty table.
    unsigned GetAt(int row, int column) const;
    void SetAt(int row, int column, unsigned value);

private:
    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<unsigned> m_cells;
};

// One watched alarm rule of an analysis (kind 6 the maximum temperature,
// kind 7 the time at a level): per run a table with a row per probe and a
// column per item of the rule, whose cell holds the probe number while the
// probe's alarm is armed and 0 once it has been raised. Copies own their
// tables.
class CRealTimeAnalysisCalculationCheck : public CRealTimeRunCheck
{
public:
    // The table of the run name; an empty name gives the first table; -1.
    int FindTable(const std::string& name) const { return FindName(name); }
    const CRealTimeTable* GetTable(int index) const;
    // The table exists and has a row.
    bool HasTable(const std::string& name) const;
    int GetColumnCount(const std::string& name) const;
    // 0 without a table; 1 for probe number 0 and when no row of the column
    // holds the number.
    int IsAlarmRaised(int probeNumber, int column, const std::string& name) const;
    void MarkAlarmRaised(int probeNumber, int column, const std::string& name);
    // A fresh, fully armed table for the run (replacing one of that name).
    int SetTable(const std::vector<int>& probeNumbers, int columns, const std::string& name, bool makeCurrent);
    void RemoveTable(int index) { RemoveAt(index); }
    std::string GetTableName(int index) const { return GetRunName(index); }
    void SetTableName(int index, const std::string& name) { SetRunName(index, name); }

protected:
    void OnRunAdded(int entry) override;
    void OnRunRemoved(int entry) override;
    void OnReset() override { m_tables.clear(); }

private:
    const CRealTimeTable* TableOf(const std::string& name) const { return GetTable(FindTable(name)); }

    std::vector<CRealTimeTable> m_tables;   // parallel to the names
};

// The telemetry check's memory of one run: per probe number how many samples
// have been examined, whether the last valid one was on the alarming side,
// and whether a valid one has been seen.
class CRealTimeLoggerData
{
public:
    void Clear();
    int GetProbeCount() const { return static_cast<int>(m_anProbes.size()); }

    std::vector<unsigned> m_anProbes;
    std::vector<unsigned> m_anSamplesExamined;
    std::vector<int> m_anState;
    std::vector<int> m_anStarted;
    std::string m_strRunName;
};

// One telemetry rule (kind 18 a rise through the limit, 19 a fall through
// it): one logger-data entry per run.
class CRealTimeTelemetryDataCheck : public CRealTimeRunCheck
{
public:
    int FindEntry(const std::string& name) const { return FindName(name); }
    CRealTimeLoggerData* GetEntry(int index);
    // The entry exists and lists a probe.
    bool HasEntry(const std::string& name) const;
    // Position of the probe number in the entry; -1 for 0, an unknown entry
    // or an unlisted number.
    int FindProbe(int probeNumber, int entry) const;
    // The run's entry (found or appended) lists the probes with every
    // counter 0.
    int SetEntry(const std::vector<int>& probeNumbers, const std::string& name, bool makeCurrent);
    void RemoveEntry(int index) { RemoveAt(index); }
    std::string GetEntryName(int index) const { return GetRunName(index); }
    void SetEntryName(int index, const std::string& name);
    // Every counter of every entry back to 0.
    void ResetCounters();

protected:
    void OnRunAdded(int entry) override;
    void OnRunRemoved(int entry) override;
    void OnReset() override { m_entries.clear(); }

private:
    std::vector<CRealTimeLoggerData> m_entries;   // parallel to the names
};
