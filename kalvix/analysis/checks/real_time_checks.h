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
    virtual void OnRunAdded(int entry) = 0;
    virtual void OnRunRemoved(int entry) = 0;
    virtual void OnReset() = 0;

private:
    int m_nType = 0;
    std::vector<std::string> m_names;
    int m_nCurrent = -1;
};

// One watched alarm rule of an analysis: per run, per probe number and
// level, whether the probe's alarm has been raised in that run.
class CRealTimeAnalysisCalculationCheck : public CRealTimeRunCheck
{
public:
    // Adds the run name or starts its state again for the probe numbers and
    // level count; returns its entry.
    int InitialiseRun(const std::string& name, const std::vector<int>& probeNumbers, int levels,
                      bool makeCurrent);
    // Levels kept for the run, 0 without state.
    int GetLevelCount(const std::string& name) const;
    // 1 when the probe's alarm at the level has been raised in the run, and
    // for probe number 0 or a number the run does not hold; 0 when the run
    // has no state.
    int IsRaised(const std::string& name, int probeNumber, int level) const;
    void MarkRaised(const std::string& name, int probeNumber, int level);

protected:
    void OnRunAdded(int entry) override;
    void OnRunRemoved(int entry) override;
    void OnReset() override { m_runs.clear(); }

private:
    struct RunState
    {
        std::vector<int> numbers;
        int levels = 1;
        std::vector<unsigned char> raised;   // numbers.size() x levels
    };
    std::vector<RunState> m_runs;   // parallel to the names
};

// One rising-temperature rule: per run and probe index, where the walk
// through the probe's samples stands.
class CRealTimeTelemetryDataCheck : public CRealTimeRunCheck
{
public:
    struct ProbeState
    {
        int next = 0;    // index of the next sample to examine
        int above = 0;   // the probe is above the level
        int seen = 0;    // a valid sample has been seen
    };

    int InitialiseRun(const std::string& name, int probeCount, bool makeCurrent);
    // The state of one probe of the run; none when the run has no state.
    ProbeState* GetProbeState(const std::string& name, int probeIndex);

protected:
    void OnRunAdded(int entry) override;
    void OnRunRemoved(int entry) override;
    void OnReset() override { m_runs.clear(); }

private:
    std::vector<std::vector<ProbeState>> m_runs;   // parallel to the names
};
