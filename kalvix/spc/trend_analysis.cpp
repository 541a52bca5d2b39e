#include "kalvix/spc/trend_analysis.h"

#include "kalvix/analysis/analysis.h"

#include <algorithm>

void CTrendAnalysisParameters::SetLimitDimensions(int rows, int columns)
{
    m_rows = std::max(0, rows);
    m_columns = std::max(0, columns);
    m_limits.assign(static_cast<size_t>(m_rows) * static_cast<size_t>(m_columns), 0.0);
}

void CTrendAnalysisParameters::GetLimitDimensions(int& rows, int& columns) const
{
    rows = m_rows;
    columns = m_columns;
}

double CTrendAnalysisParameters::GetLimit(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return 0;
    return m_limits[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)];
}

void CTrendAnalysisParameters::SetLimit(int column, int row, double value)
{
    if (column >= 0 && row >= 0 && column < m_columns && row < m_rows)
        m_limits[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)] = value;
}

double CTrendAnalysisParameters::GetTarget(int index) const
{
    return index >= 0 && index < static_cast<int>(m_targets.size()) ? m_targets[static_cast<size_t>(index)] : 0;
}

void CTrendAnalysisParameters::SetTarget(int index, double value)
{
    if (index < 0)
        return;
    if (index >= static_cast<int>(m_targets.size()))
        m_targets.resize(static_cast<size_t>(index) + 1, 0.0);
    m_targets[static_cast<size_t>(index)] = value;
}

int CTrendAnalysisResult::GetFit(double& a, double& b, double& c) const
{
    a = m_a;
    b = m_b;
    c = m_c;
    return m_fitValid;
}

void CTrendAnalysisResult::SetFit(double a, double b, double c, int valid, int linear)
{
    m_a = a;
    m_b = b;
    m_c = c;
    m_fitValid = valid;
    m_linear = linear;
}

double CTrendAnalysisResult::GetValue(int run) const
{
    return run >= 0 && run < GetValueCount() ? m_values[static_cast<size_t>(run)] : 0;
}

CTrendAnalysis::~CTrendAnalysis() = default;

void CTrendAnalysis::SetItemCount(int count)
{
    m_itemCount = std::max(0, count);
    for (SSet& set : m_sets) {
        set.results.resize(static_cast<size_t>(m_itemCount));
        for (auto& result : set.results)
            if (!result)
                result = std::make_unique<CTrendAnalysisResult>();
    }
}

CTrendAnalysisParameters* CTrendAnalysis::GetParameters(int index) const
{
    if (m_sets.size() == 1)
        return m_sets.front().parameters.get();
    return index >= 0 && index < GetParameterSetCount() ? m_sets[static_cast<size_t>(index)].parameters.get() : nullptr;
}

int CTrendAnalysis::AddParameterSet()
{
    SSet set;
    set.parameters = std::make_unique<CTrendAnalysisParameters>();
    for (int i = 0; i < m_itemCount; ++i)
        set.results.push_back(std::make_unique<CTrendAnalysisResult>());
    m_sets.push_back(std::move(set));
    return GetParameterSetCount() - 1;
}

CTrendAnalysisResult* CTrendAnalysis::GetResult(int set, int item) const
{
    if (set < 0 || set >= GetParameterSetCount() || item < 0 || item >= m_itemCount)
        return nullptr;
    return m_sets[static_cast<size_t>(set)].results[static_cast<size_t>(item)].get();
}

CTrendAnalysisResult* CTrendAnalysis::GetOverallResult(int set) const
{
    return set >= 0 && set < GetParameterSetCount() ? m_sets[static_cast<size_t>(set)].overall.get() : nullptr;
}

int CTrendAnalysis::GetPresentProbeCount(bool includedOnly) const
{
    int count = 0;
    for (int item = 0; item < m_itemCount; ++item)
        if (const CTrendAnalysisResult* result = GetResult(0, item); result != nullptr && result->HasValues())
            count += !includedOnly || result->IsIncluded() ? 1 : 0;
    return count;
}

void CTrendAnalysis::SetProbeIncluded(int probe, bool included)
{
    for (int set = 0; set < GetParameterSetCount(); ++set)
        if (CTrendAnalysisResult* result = GetResult(set, probe))
            result->SetFlags(included ? result->GetFlags() | CTrendAnalysisResult::kShown
                                      : result->GetFlags() & ~CTrendAnalysisResult::kShown);
}

unsigned CTrendAnalysis::GetRunOffset(int run) const
{
    return run >= 0 && run < GetRunCount() ? m_offsets[static_cast<size_t>(run)] : 0;
}

void CTrendAnalysis::SetSelectedParameters(int index)
{
    m_selected = m_selected >= 0 && m_selected < GetParametersCount() ? index : 0;
}

int CTrendAnalysis::GetCalculationWarning(int which) const
{
    return which == 0 || which == 1 ? m_warnings[which] : 0;
}

void CTrendAnalysis::SetCalculationWarning(int which, int on)
{
    if (which == 0 || which == 1)
        m_warnings[which] = on;
}

unsigned CTrendAnalysis::GetAnalysisFlags(int analysisIndex) const
{
    const CTrendAnalysisParameters* parameters = GetParameters(analysisIndex);
    const CAnalysis* analysis = parameters != nullptr ? parameters->GetAnalysis() : nullptr;
    return analysis != nullptr ? analysis->GetFlags() : 0;
}
