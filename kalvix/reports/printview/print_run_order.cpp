#include "kalvix/reports/printview/print_run_order.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"

#include <cstring>

namespace print_run_order_local {

constexpr int kTemperatureType = 0;
constexpr int kHumidityType = 3;
constexpr int kSlopeType = 5;
constexpr int kEntryExitType = 15;
constexpr const char* kReflowSlopeName = "REFLOW_SLOPE_ANALYSIS";

// The run of a located probe: the run itself (index below 0) or its overlay.
const CVekfile* RunOfIndex(const CVekfile& run, int runIndex)
{
    return runIndex < 0 ? &run : run.GetOverlay(runIndex);
}

} // namespace print_run_order_local

void CPrintRunOrder::Clear()
{
    using namespace print_run_order_local;
    m_probeOrder.clear();
    m_temperatureIndex.clear();
    m_humidityIndex.clear();
}

int CPrintRunOrder::ProbeNumberLimit(const CVekfile& run)
{
    using namespace print_run_order_local;
    return run.GetLargestProbeNumber(true) + 1;
}

void CPrintRunOrder::Build(const CVekfile* run, int probeNumberLimit)
{
    using namespace print_run_order_local;
    Clear();
    if (run == nullptr)
        return;
    const int total = run->GetProbeCount(false, true);
    const bool overlays = run->GetOverlayCount() > 0;
    std::vector<int> numbered;
    if (overlays) {
        // By probe number first, run second: the global probes of number 1
        // in run order, then those of number 2, ...
        std::vector<int> numbers(static_cast<std::size_t>(total), 0);
        for (int g = 0; g < total; ++g) {
            const CProbeResult* probe = run->GetProbeResultGlobal(g, true);
            numbers[static_cast<std::size_t>(g)] = probe != nullptr ? probe->GetProbeNumber() : 0;
        }
        for (int number = 1; number < probeNumberLimit && static_cast<int>(numbered.size()) < total; ++number)
            for (int g = 0; g < total; ++g)
                if (numbers[static_cast<std::size_t>(g)] == number)
                    numbered.push_back(g);
    }
    for (int g = 0; g < total; ++g) {
        if (overlays)
            m_probeOrder.push_back(g < static_cast<int>(numbered.size()) ? numbered[static_cast<std::size_t>(g)] : g);
        int probeIndex = -1;
        int runIndex = -1;
        const CVekfile* holder = run->LocateProbe(probeIndex, runIndex, g, true) ? RunOfIndex(*run, runIndex) : nullptr;
        const CProbeResult* probe = holder != nullptr ? holder->GetProbeResult(probeIndex) : nullptr;
        if (probe == nullptr) {
            m_temperatureIndex.push_back(-1);
            m_humidityIndex.push_back(-1);
            continue;
        }
        m_temperatureIndex.push_back(holder->GetProbeIndexOfType(probeIndex, kTemperatureType));
        m_humidityIndex.push_back(holder->GetProbeIndexOfType(probeIndex, kHumidityType));
    }
}

const CResultsSet* CPrintRunOrder::LocateResultsSet(const CVekfile& run, int& position, bool unordered,
                                                    int setIndex) const
{
    using namespace print_run_order_local;
    int global = position;
    if (!unordered && run.GetRunCount(true) > 1)
        global = GetProbeOrder(position);
    int probeIndex = -1;
    int runIndex = -1;
    if (!run.LocateProbe(probeIndex, runIndex, global, true))
        return nullptr;
    const CVekfile* holder = RunOfIndex(run, runIndex);
    position = GetTemperatureIndex(global);
    return holder != nullptr ? holder->GetResultsSet(setIndex) : nullptr;
}

CAnalysis* CPrintRunOrder::FindRunAnalysis(const CVekfile& run, int& position, int type, int nth, bool unordered,
                                           int setIndex) const
{
    using namespace print_run_order_local;
    const CResultsSet* set = LocateResultsSet(run, position, unordered, setIndex);
    if (set == nullptr)
        return nullptr;
    int entryExits = 0;
    for (int i = 0; i < set->GetAnalysisCount(); ++i) {
        CAnalysis* analysis = set->GetAnalysis(i);
        if (analysis == nullptr)
            continue;
        const int analysisType = analysis->GetType();
        if (analysisType == type) {
            if (type != kSlopeType && type != kEntryExitType)
                return analysis;
            if (nth == -1) {
                if (type == kEntryExitType || std::strcmp(analysis->GetName(), kReflowSlopeName) == 0)
                    return analysis;
            } else if (entryExits == nth) {
                return analysis;
            }
        }
        if (analysisType == kEntryExitType)
            ++entryExits;
    }
    return nullptr;
}

CAnalysis* CPrintRunOrder::FindNthAnalysis(const CVekfile& run, int& position, int type, bool unordered, int setIndex,
                                           int nth) const
{
    using namespace print_run_order_local;
    const CResultsSet* set = LocateResultsSet(run, position, unordered, setIndex);
    if (set == nullptr)
        return nullptr;
    int met = 0;
    for (int i = 0; i < set->GetAnalysisCount(); ++i) {
        CAnalysis* analysis = set->GetAnalysis(i);
        if (analysis == nullptr || analysis->GetType() != type)
            continue;
        if (met++ == nth)
            return analysis;
    }
    return nullptr;
}
