#include "kalvix/analysis/analysis_results.h"

#include "kalvix/analysis/result.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/probe_result.h"
#include "kalvix/model/process_file.h"
#include "kalvix/model/recipe.h"
#include "kalvix/model/vekfile.h"

CAnalysisResults::CAnalysisResults(CAnalysis* analysis) : m_pAnalysis(analysis) {}

CAnalysisResults::~CAnalysisResults() = default;

int CAnalysisResults::CalculateZoomWithOptions(CVekfile*, const CZoom*, int, CAnalysisParameters*,
                                               CAnalysisDisplayOptions*)
{
    return 1;
}

int CAnalysisResults::IsApplicable(CVekfile*)
{
    return 1;
}

CResult* CAnalysisResults::GetProbeResult(int probe, unsigned, int)
{
    return GetResult(probe);
}

CResult* CAnalysisResults::GetResult(int)
{
    return nullptr;
}

double CAnalysisResults::GetResultValue(int probe, unsigned item, int)
{
    const CResult* entry = GetResult(probe);
    if (entry == nullptr)
        return kNoResultValue;
    double value = 0.0;
    if (!entry->GetValue(item, value))
        return kNoResultValue;
    return value;
}

int CAnalysisResults::HasResults() const
{
    return 0;
}

int CAnalysisResults::CalculateZoom(CVekfile*, const CZoom*, int, unsigned, CAnalysisParameters*, int)
{
    return 0;
}

CAnalysisParameters* CAnalysisResults::FindParameters(const CVekfile* run, int type, int measurementType)
{
    if (run == nullptr)
        return nullptr;
    const CProcessFile* processFile = run->GetProcessFile();
    if (processFile == nullptr)
        return nullptr;
    const CRecipe* recipe = processFile->GetRecipe();
    if (recipe == nullptr)
        return nullptr;
    return recipe->FindAnalysisParameters(type, measurementType);
}

int CAnalysisResults::SelectProbes(const CVekfile* run, int probe, std::vector<unsigned>& indices) const
{
    indices.clear();
    if (run == nullptr)
        return 0;
    const int first = probe < 0 ? 0 : probe;
    const int last = probe < 0 ? run->GetProbeCount(false, false, false, false) - 1 : probe;
    for (int index = first; index <= last; ++index) {
        const CProbeResult* result = run->GetProbeResult(index);
        if (result != nullptr && result->GetMeasurementType() == m_nMeasurementType)
            indices.push_back(static_cast<unsigned>(index));
    }
    return static_cast<int>(indices.size());
}

int CAnalysisResults::GetSampleRangeInZoom(const CMilliseconds& segmentStart, const CMilliseconds& interval,
                                           const CMilliseconds& origin, int sampleCount, const CZoom* zoom,
                                           long long& first, long long& last)
{
    if (zoom == nullptr)
        return 0;
    const long long step = interval.GetMilliseconds();
    const long long firstTime = segmentStart.GetMilliseconds() - origin.GetMilliseconds();
    const long long lastTime = segmentStart.GetMilliseconds() + step * (sampleCount - 1LL) - origin.GetMilliseconds();
    const long long zoomStart = zoom->GetStartTime().GetMilliseconds();
    const long long zoomEnd = zoom->GetEndTime().GetMilliseconds();
    if (step == 0 || firstTime > zoomEnd || lastTime < zoomStart)
        return 0;
    long long low = firstTime;
    long long high = lastTime;
    // The empty zoom's bounds do not clip.
    if (zoomStart != 2147483647LL && zoomStart > low)
        low = zoomStart;
    if (zoomEnd != -2147483648LL && zoomEnd < high)
        high = zoomEnd;
    first = (low - firstTime) / step;
    last = (high - firstTime) / step;
    return 1;
}
