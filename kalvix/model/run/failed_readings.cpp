#include "kalvix/model/run/failed_readings.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <vector>

namespace {

// The runs under a CFailedReadingsLeftOut now.
std::mutex g_leftOutMutex;
std::vector<const CVekfile*> g_leftOutRuns;

// The readings a temperature probe's thermocouple failure is searched in;
// none for other probes.
const CMeasurements* SearchedReadings(const CProbeResult* probe)
{
    if (probe == nullptr || probe->GetMeasurementType() != 0)
        return nullptr;
    return probe->GetMeasurements();
}

// Calls found(probe index, its first failed reading) for each failed probe,
// in the probes' order. Every calculation of the run begins with this read of
// all its readings: the probes whose readings are not known yet are searched
// side by side, the answers kept from the last search taken at once.
template <class Found>
void ForEachFailedProbe(const CVekfile& run, Found found)
{
    const int count = run.GetProbeCount();
    std::vector<int> failures(static_cast<std::size_t>(std::max(count, 0)), -1);
    std::vector<const CProbeResult*> unknown;
    std::vector<std::size_t> unknownAt;
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = run.GetProbeResult(i);
        const CMeasurements* readings = SearchedReadings(probe);
        if (readings == nullptr)
            continue;
        if (readings->IsFirstFailedReadingKept()) {
            failures[static_cast<std::size_t>(i)] = readings->FindFirstFailedReading();
        } else {
            unknown.push_back(probe);
            unknownAt.push_back(static_cast<std::size_t>(i));
        }
    }
    // A sound probe's runs of readings, which the analyses find next, are
    // found while its readings are still in the caches from the search: on
    // a long run read twice from memory they would cost two reads. A
    // failed probe's readings are marked and its runs found after.
    CWorkerPool::Shared().ForEach(unknown.size(), [&](std::size_t k) {
        const int failure = SearchedReadings(unknown[k])->FindFirstFailedReading();
        failures[unknownAt[k]] = failure;
        if (failure < 0)
            unknown[k]->PrepareCaches();
    });
    for (int i = 0; i < count; ++i)
        if (failures[static_cast<std::size_t>(i)] >= 0)
            found(i, failures[static_cast<std::size_t>(i)]);
}

SFailedProbeReadings DescribeFailure(const CVekfile& run, int index, int failure)
{
    const CProbeResult* probe = run.GetProbeResult(index);
    CMilliseconds sampleTime;
    CMilliseconds origin;
    probe->GetSampleTime(failure, sampleTime);
    run.GetProbeTimeOffset(index, origin, true);
    return {probe->GetProbeNumber(), sampleTime.GetMilliseconds() - origin.GetMilliseconds()};
}

}  // namespace

std::vector<SFailedProbeReadings> FindFailedProbeReadings(const CVekfile& run)
{
    std::vector<SFailedProbeReadings> failed;
    ForEachFailedProbe(run, [&](int index, int failure) { failed.push_back(DescribeFailure(run, index, failure)); });
    return failed;
}

namespace {

void MarkFailedReadings(CProbeResult& probe, int failure)
{
    for (int k = failure; k < probe.GetSampleCount(); ++k)
        probe.SetValueAt(k, kUnsetBadProbe);
}

}  // namespace

// A failed probe's readings as the logger recorded them, shared with the
// probe until it is marked.
struct CFailedReadingsLeftOut::SKept
{
    CProbeResult* probe = nullptr;
    CMeasurements raw;
    CMeasurements edited;
    bool hasEdited = false;
};

CFailedReadingsLeftOut::CFailedReadingsLeftOut(CVekfile& run)
{
    LeaveOut(run);
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        if (CVekfile* overlay = run.GetOverlay(i))
            LeaveOut(*overlay);
}

CFailedReadingsLeftOut::CFailedReadingsLeftOut(const std::vector<CVekfile*>& runs)
{
    for (CVekfile* run : runs)
        if (run != nullptr)
            LeaveOut(*run);
}

void CFailedReadingsLeftOut::LeaveOut(CVekfile& run)
{
    {
        std::lock_guard<std::mutex> lock(g_leftOutMutex);
        if (std::find(g_leftOutRuns.begin(), g_leftOutRuns.end(), &run) != g_leftOutRuns.end())
            return;
        g_leftOutRuns.push_back(&run);
    }
    m_runs.push_back(&run);
    ForEachFailedProbe(run, [&](int index, int failure) {
        CProbeResult* probe = run.GetProbeResult(index);
        auto kept = std::make_unique<SKept>();
        kept->probe = probe;
        // The kept copies share the readings: marking the probe's own gives
        // them arrays of their own, the kept ones stay as they were.
        if (CMeasurements* raw = probe->GetRawMeasurements())
            kept->raw.ShareFrom(*raw);
        if (CMeasurements* edited = probe->GetEditedMeasurements()) {
            kept->edited.ShareFrom(*edited);
            kept->hasEdited = true;
        }
        MarkFailedReadings(*probe, failure);
        m_kept.push_back(std::move(kept));
    });
}

CFailedReadingsLeftOut::~CFailedReadingsLeftOut()
{
    for (const std::unique_ptr<SKept>& kept : m_kept) {
        if (CMeasurements* raw = kept->probe->GetRawMeasurements())
            raw->ShareFrom(kept->raw);
        if (CMeasurements* edited = kept->probe->GetEditedMeasurements(); edited != nullptr && kept->hasEdited)
            edited->ShareFrom(kept->edited);
        kept->probe->InvalidateCache();
    }
    std::lock_guard<std::mutex> lock(g_leftOutMutex);
    for (const CVekfile* run : m_runs)
        g_leftOutRuns.erase(std::find(g_leftOutRuns.begin(), g_leftOutRuns.end(), run));
}
