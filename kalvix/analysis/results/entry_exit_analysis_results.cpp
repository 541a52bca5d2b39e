/*
 * Fills a table with one row per probe and a single column, holding the probe's values at the two
 * ends of a time window. Both calculation entry points lead to one routine, which resets the
 * table, then looks up the nearest samples probe by probe. The routine returns 0 as soon as a
 * lookup fails, so rows filled before that stay in the table while later ones keep their default
 * entries.
 */
#include "kalvix/analysis/results/entry_exit_analysis_results.h"

#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"

// ---------------------------------------------------------------------------
// One entry
// ---------------------------------------------------------------------------

int CEntryExitResult::GetValue(unsigned kind, double& value) const
{
    switch (kind) {
    case CEntryExitAnalysisResults::itemEntry: value = m_dEntry; return 1;
    case CEntryExitAnalysisResults::itemExit: value = m_dExit; return 1;
    default: value = kUnsetValue; return 0;
    }
}

// ---------------------------------------------------------------------------
// The results table
// ---------------------------------------------------------------------------

CEntryExitAnalysisResults::CEntryExitAnalysisResults(CAnalysis* analysis) : CTableAnalysisResults(analysis) {}

CEntryExitAnalysisResults::~CEntryExitAnalysisResults() = default;

void CEntryExitAnalysisResults::ResetTable(int probes, int columns)
{
    // A run without probes keeps no rows of an earlier run.
    if (!ResetTableEntries(probes, columns))
        m_table.RemoveAll();
}

int CEntryExitAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* /*parameters*/,
                                         int /*extra*/)
{
    return CalculateInternal(run, nullptr, items);
}

int CEntryExitAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int /*probe*/, unsigned items,
                                             CAnalysisParameters* /*parameters*/, int /*extra*/)
{
    return CalculateInternal(run, zoom, items);
}

int CEntryExitAnalysisResults::CalculateInternal(CVekfile* run, const CZoom* zoom, unsigned items)
{
    if (run == nullptr)
        return 0;
    const int probes = run->GetProbeCount();
    // Resetting comes before the window check, so a call without a window also clears the values
    // of an earlier calculation.
    ResetTable(probes, 1);
    if (zoom == nullptr || probes <= 0)
        return 1;
    SetCalculationZoom(*zoom);

    // The data's time range, relative to the probes' time origins as the
    // window is.
    CMilliseconds rangeStart;
    CMilliseconds rangeEnd;
    // When no combined range is available, the overlap test below is skipped and every probe goes
    // straight to the lookup.
    const bool rangeValid = run->GetCombinedTimeRange(rangeStart, rangeEnd, true);

    for (int i = 0; i < probes; ++i) {
        const CProbeResult* trace = run->GetProbeResult(i);
        // A missing probe keeps its default entry, so row numbers still match probe indexes.
        if (trace == nullptr)
            continue;
        CMilliseconds origin(0);
        run->GetProbeTimeOffset(i, origin);
        if (trace->GetSampleIntervalCount() <= 0)
            return 0;
        // The ends count as overlapping: with data from 0 to 60000 ms, a window starting at 60000
        // is calculated, one starting at 60001 is skipped.
        if (rangeValid && (zoom->GetStartTime() > rangeEnd || zoom->GetEndTime() < rangeStart))
            continue;
        // The lookup takes times that include the probe's origin: a window start of 5000 ms with
        // an origin of 2000 ms searches at 7000 ms.
        const CMilliseconds entryTime = zoom->GetStartTime() + origin;
        const CMilliseconds exitTime = zoom->GetEndTime() + origin;

        CEntryExitResult entry;
        double value = kUnsetValue;
        int index = 0;
        CMilliseconds sampleTime;
        int exact = 0;
        if (items & itemEntry) {
            if (!trace->FindNearestSample(entryTime, value, index, sampleTime, exact))
                return 0;
            // A sample without a reading gives no temperature.
            entry.SetEntryTemperature(IsUnsetSample(value) ? kUnsetValue : value);
        }
        if (items & itemExit) {
            if (!trace->FindNearestSample(exitTime, value, index, sampleTime, exact))
                return 0;
            entry.SetExitTemperature(IsUnsetSample(value) ? kUnsetValue : value);
        }
        // Valid means the lookups went through; a value may still be unset, because its item was
        // not requested or its sample had no reading.
        entry.SetValid(1);
        m_table.SetAt(i, 0, entry);
    }
    return 1;
}
