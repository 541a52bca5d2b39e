#include "kalvix/analysis/checks/real_time_checks.h"

#include <algorithm>

void CRealTimeRunCheck::Reset()
{
    m_names.clear();
    m_nCurrent = -1;
    OnReset();
}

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
    int entry = FindRun(name);
    if (entry < 0) {
        m_names.push_back(name);
        entry = GetRunCount() - 1;
        OnRunAdded(entry);
    }
    if (makeCurrent)
        m_nCurrent = entry;
    return entry;
}

void CRealTimeRunCheck::RemoveRun(const std::string& name)
{
    const int entry = FindRun(name);
    if (entry < 0)
        return;
    m_names.erase(m_names.begin() + entry);
    OnRunRemoved(entry);
    if (m_nCurrent == entry)
        m_nCurrent = -1;
    else if (m_nCurrent > entry)
        --m_nCurrent;
}

void CRealTimeRunCheck::Rename(const std::string& oldName, const std::string& newName)
{
    RemoveRun(oldName);
    m_nCurrent = FindRun(newName);
}

// ---------------------------------------------------------------------------

int CRealTimeAnalysisCalculationCheck::InitialiseRun(const std::string& name, const std::vector<int>& probeNumbers,
                                                     int levels, bool makeCurrent)
{
    const int entry = AddRunName(name, makeCurrent);
    RunState& state = m_runs[static_cast<size_t>(entry)];
    state.numbers = probeNumbers;
    state.levels = std::max(levels, 1);
    state.raised.assign(state.numbers.size() * static_cast<size_t>(state.levels), 0);
    return entry;
}

int CRealTimeAnalysisCalculationCheck::GetLevelCount(const std::string& name) const
{
    const int entry = FindRun(name);
    return entry < 0 ? 0 : m_runs[static_cast<size_t>(entry)].levels;
}

int CRealTimeAnalysisCalculationCheck::IsRaised(const std::string& name, int probeNumber, int level) const
{
    const int entry = FindRun(name);
    if (entry < 0)
        return 0;
    const RunState& state = m_runs[static_cast<size_t>(entry)];
    const auto it = std::find(state.numbers.begin(), state.numbers.end(), probeNumber);
    if (probeNumber == 0 || it == state.numbers.end() || level < 0 || level >= state.levels)
        return 1;
    return state.raised[static_cast<size_t>(it - state.numbers.begin()) * static_cast<size_t>(state.levels) +
                        static_cast<size_t>(level)];
}

void CRealTimeAnalysisCalculationCheck::MarkRaised(const std::string& name, int probeNumber, int level)
{
    const int entry = FindRun(name);
    if (entry < 0)
        return;
    RunState& state = m_runs[static_cast<size_t>(entry)];
    const auto it = std::find(state.numbers.begin(), state.numbers.end(), probeNumber);
    if (it == state.numbers.end() || level < 0 || level >= state.levels)
        return;
    state.raised[static_cast<size_t>(it - state.numbers.begin()) * static_cast<size_t>(state.levels) +
                 static_cast<size_t>(level)] = 1;
}

void CRealTimeAnalysisCalculationCheck::OnRunAdded(int entry)
{
    m_runs.insert(m_runs.begin() + entry, RunState());
}

void CRealTimeAnalysisCalculationCheck::OnRunRemoved(int entry)
{
    m_runs.erase(m_runs.begin() + entry);
}

// ---------------------------------------------------------------------------

int CRealTimeTelemetryDataCheck::InitialiseRun(const std::string& name, int probeCount, bool makeCurrent)
{
    const int entry = AddRunName(name, makeCurrent);
    m_runs[static_cast<size_t>(entry)].assign(static_cast<size_t>(std::max(probeCount, 0)), ProbeState());
    return entry;
}

CRealTimeTelemetryDataCheck::ProbeState* CRealTimeTelemetryDataCheck::GetProbeState(const std::string& name,
                                                                                      int probeIndex)
{
    const int entry = FindRun(name);
    if (entry < 0 || probeIndex < 0)
        return nullptr;
    std::vector<ProbeState>& probes = m_runs[static_cast<size_t>(entry)];
    if (probeIndex >= static_cast<int>(probes.size()))
        probes.resize(static_cast<size_t>(probeIndex) + 1);
    return &probes[static_cast<size_t>(probeIndex)];
}

void CRealTimeTelemetryDataCheck::OnRunAdded(int entry)
{
    m_runs.insert(m_runs.begin() + entry, std::vector<ProbeState>());
}

void CRealTimeTelemetryDataCheck::OnRunRemoved(int entry)
{
    m_runs.erase(m_runs.begin() + entry);
}
