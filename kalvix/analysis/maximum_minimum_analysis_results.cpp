#include "kalvix/analysis/maximum_minimum_analysis_results.h"

namespace {

constexpr double kNotSet = 9e15;
constexpr long long kNoTime = 0x7FFFFFFFFFFFFFFFLL;

int ListCount(const CMaximumMinimumOverallResult* overall, const std::vector<int> CMaximumMinimumOverallResult::*list)
{
    return overall != nullptr ? static_cast<int>((overall->*list).size()) : 0;
}

int ListElement(const CMaximumMinimumOverallResult* overall, const std::vector<int> CMaximumMinimumOverallResult::*list,
                int position)
{
    if (overall == nullptr || position < 0 || position >= static_cast<int>((overall->*list).size()))
        return -1;
    return (overall->*list)[static_cast<size_t>(position)];
}

} // namespace

// ---------------------------------------------------------------------------
// One entry
// ---------------------------------------------------------------------------

CMaximumMinimumResult::CMaximumMinimumResult()
    : m_dMaximum(kNotSet), m_dMinimum(kNotSet), m_dMean(kNotSet), m_dMode(kNotSet), m_dMaximumDeviation(kNotSet),
      m_dMinimumDeviation(kNotSet), m_dStandardDeviation(kNotSet), m_timeOfMaximum(kNoTime),
      m_timeOfMinimum(kNoTime), m_dDeltaT(kNotSet)
{
}

CMaximumMinimumResult::CMaximumMinimumResult(const CMaximumMinimumResult& other) : CMaximumMinimumResult()
{
    CopyFrom(&other);
}

CMaximumMinimumResult& CMaximumMinimumResult::operator=(const CMaximumMinimumResult& other)
{
    CopyFrom(&other);
    return *this;
}

void CMaximumMinimumResult::CopyFrom(const CResult* source)
{
    if (source == nullptr || source == this)
        return;
    CResult::CopyFrom(source);
    const auto* other = dynamic_cast<const CMaximumMinimumResult*>(source);
    if (other == nullptr)
        return;
    m_dMaximum = other->m_dMaximum;
    m_dMinimum = other->m_dMinimum;
    m_dMean = other->m_dMean;
    m_dMode = other->m_dMode;
    m_dMaximumDeviation = other->m_dMaximumDeviation;
    m_dMinimumDeviation = other->m_dMinimumDeviation;
    m_dStandardDeviation = other->m_dStandardDeviation;
    m_timeOfMaximum = other->m_timeOfMaximum;
    m_timeOfMinimum = other->m_timeOfMinimum;
    m_dDeltaT = other->m_dDeltaT;
}

int CMaximumMinimumResult::GetValue(unsigned kind, double& value) const
{
    switch (kind) {
    case valueMaximum: value = m_dMaximum; return 1;
    case valueMinimum: value = m_dMinimum; return 1;
    case valueMaximumDeviation: value = m_dMaximumDeviation; return 1;
    case valueStandardDeviation: value = m_dStandardDeviation; return 1;
    case valueMean: value = m_dMean; return 1;
    case valueMode: value = m_dMode; return 1;
    case valueDeltaT: value = m_dDeltaT; return 1;
    default: value = kNotSet; return 0;
    }
}

// ---------------------------------------------------------------------------
// One window
// ---------------------------------------------------------------------------

CMaximumMinimumOverallResult::CMaximumMinimumOverallResult()
    : m_thresholdTime(kNoTime), m_dSpread(kNotSet), m_dDeltaT(kNotSet)
{
}

// ---------------------------------------------------------------------------
// The results object
// ---------------------------------------------------------------------------

CMaximumMinimumAnalysisResults::CMaximumMinimumAnalysisResults(CAnalysis* analysis) : CAnalysisResults(analysis) {}

CMaximumMinimumAnalysisResults::~CMaximumMinimumAnalysisResults() = default;

CMaximumMinimumResult* CMaximumMinimumAnalysisResults::GetResult(int row, int column)
{
    return m_table.GetAt(row, column);
}

const CMaximumMinimumResult* CMaximumMinimumAnalysisResults::GetResult(int row, int column) const
{
    return m_table.GetAt(row, column);
}

void CMaximumMinimumAnalysisResults::SetResult(int row, int column, const CMaximumMinimumResult& entry)
{
    m_table.SetAt(row, column, entry);
}

CResult* CMaximumMinimumAnalysisResults::GetResult(int probe)
{
    return m_table.GetAt(probe, 0);
}

double CMaximumMinimumAnalysisResults::GetResultValue(int probe, unsigned item, int extra)
{
    if (item == kSpreadValue)
        return m_overall.empty() ? kNoResultValue : m_overall.front().GetSpread();
    return CAnalysisResults::GetResultValue(probe, item, extra);
}

int CMaximumMinimumAnalysisResults::HasResults() const
{
    return m_table.GetRowCount() > 0 && m_table.GetColumnCount() > 0 ? 1 : 0;
}

int CMaximumMinimumAnalysisResults::GetPassFailStatus() const
{
    for (int r = 0; r < m_table.GetRowCount(); ++r)
        for (int c = 0; c < m_table.GetColumnCount(); ++c)
            if (m_table.GetAt(r, c)->HasAlarm())
                return 0;
    for (const CMaximumMinimumOverallResult& overall : m_overall)
        if (overall.GetAlarmFlags() != 0)
            return 0;
    return 2;
}

void CMaximumMinimumAnalysisResults::Reset(int rows, int columns)
{
    m_table.SetSize(rows, columns);
    const CMaximumMinimumResult empty;
    for (int r = 0; r < m_table.GetRowCount(); ++r)
        for (int c = 0; c < m_table.GetColumnCount(); ++c)
            m_table.SetAt(r, c, empty);
    m_overall.assign(columns > 0 ? static_cast<size_t>(columns) : 0u, CMaximumMinimumOverallResult());
}

const CMaximumMinimumOverallResult* CMaximumMinimumAnalysisResults::GetOverallResult(int window) const
{
    if (window < 0 || window >= static_cast<int>(m_overall.size()))
        return nullptr;
    return &m_overall[static_cast<size_t>(window)];
}

CMaximumMinimumOverallResult* CMaximumMinimumAnalysisResults::GetOverallResult(int window)
{
    if (window < 0 || window >= static_cast<int>(m_overall.size()))
        return nullptr;
    return &m_overall[static_cast<size_t>(window)];
}

double CMaximumMinimumAnalysisResults::GetSpread(int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr ? overall->GetSpread() : 0.0;
}

double CMaximumMinimumAnalysisResults::GetDeltaT(int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr ? overall->GetDeltaT() : 0.0;
}

CMilliseconds CMaximumMinimumAnalysisResults::GetThresholdTime(int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr ? overall->GetThresholdTime() : CMilliseconds(kNoTime);
}

int CMaximumMinimumAnalysisResults::GetSpreadHighProbeCount(int window) const
{
    return ListCount(GetOverallResult(window), &CMaximumMinimumOverallResult::m_spreadHigh);
}

int CMaximumMinimumAnalysisResults::GetSpreadHighProbe(int window, int position) const
{
    return ListElement(GetOverallResult(window), &CMaximumMinimumOverallResult::m_spreadHigh, position);
}

int CMaximumMinimumAnalysisResults::GetSpreadLowProbeCount(int window) const
{
    return ListCount(GetOverallResult(window), &CMaximumMinimumOverallResult::m_spreadLow);
}

int CMaximumMinimumAnalysisResults::GetSpreadLowProbe(int window, int position) const
{
    return ListElement(GetOverallResult(window), &CMaximumMinimumOverallResult::m_spreadLow, position);
}

int CMaximumMinimumAnalysisResults::GetDeltaTHighProbeCount(int window) const
{
    return ListCount(GetOverallResult(window), &CMaximumMinimumOverallResult::m_deltaTHigh);
}

int CMaximumMinimumAnalysisResults::GetDeltaTHighProbe(int window, int position) const
{
    return ListElement(GetOverallResult(window), &CMaximumMinimumOverallResult::m_deltaTHigh, position);
}

int CMaximumMinimumAnalysisResults::GetDeltaTLowProbeCount(int window) const
{
    return ListCount(GetOverallResult(window), &CMaximumMinimumOverallResult::m_deltaTLow);
}

int CMaximumMinimumAnalysisResults::GetDeltaTLowProbe(int window, int position) const
{
    return ListElement(GetOverallResult(window), &CMaximumMinimumOverallResult::m_deltaTLow, position);
}

int CMaximumMinimumAnalysisResults::HasWindowAlarm(int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr && overall->GetAlarmFlags() != 0 ? 1 : 0;
}

int CMaximumMinimumAnalysisResults::AreWindowAlarmFlagsSet(unsigned bits, int window) const
{
    const CMaximumMinimumOverallResult* overall = GetOverallResult(window);
    return overall != nullptr && (overall->GetAlarmFlags() & bits) == bits ? 1 : 0;
}

void CMaximumMinimumAnalysisResults::AddWindowAlarmFlags(unsigned bits, int window)
{
    if (CMaximumMinimumOverallResult* overall = GetOverallResult(window))
        overall->SetAlarmFlags(overall->GetAlarmFlags() | bits);
}

void CMaximumMinimumAnalysisResults::ClearWindowAlarmFlags(int window)
{
    if (CMaximumMinimumOverallResult* overall = GetOverallResult(window))
        overall->SetAlarmFlags(0);
}

int CMaximumMinimumAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, nullptr, -1, items, parameters);
}

int CMaximumMinimumAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                  CAnalysisParameters* parameters, int)
{
    return CalculateInternal(run, zoom, probe, items, parameters);
}

int CMaximumMinimumAnalysisResults::CalculateInternal(CVekfile*, const CZoom*, int, unsigned, CAnalysisParameters*)
{
    return 0;
}
