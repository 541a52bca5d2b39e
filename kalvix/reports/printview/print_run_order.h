// The order a report lists the probes of a run and its overlays in, and the
// way from a printed probe position back to the probe's run, its row in that
// run's analysis results and its analysis.
//
// Probes are numbered globally over the base run and its shown overlays, run
// after run. A report sorted by probe number lists probe 1 of every run,
// then probe 2 of every run and so on; the probe order table gives, for each
// such printed position, the global (run after run) index of the probe
// there. The index tables give, for each global probe, its row among the
// temperature probes (measurement type 0) or the humidity probes (type 3)
// of its own run, which is where the analyses of that run keep its results.
#pragma once

#include <vector>

class CAnalysis;
class CResultsSet;
class CVekfile;

class CPrintRunOrder
{
public:
    // Refills the tables for the run (emptied without a run); the probe
    // numbers walked are 1 to probeNumberLimit - 1.
    void Build(const CVekfile* run, int probeNumberLimit);
    void Clear();

    // The probe-number limit of a run: one past its largest probe number
    // over its overlays.
    static int ProbeNumberLimit(const CVekfile& run);

    // The tables; a position past the end reads as 0.
    int GetProbeOrder(int position) const { return Read(m_probeOrder, position); }
    int GetTemperatureIndex(int globalProbe) const { return Read(m_temperatureIndex, globalProbe); }
    int GetHumidityIndex(int globalProbe) const { return Read(m_humidityIndex, globalProbe); }
    const std::vector<int>& GetProbeOrderTable() const { return m_probeOrder; }
    const std::vector<int>& GetTemperatureIndexTable() const { return m_temperatureIndex; }
    const std::vector<int>& GetHumidityIndexTable() const { return m_humidityIndex; }

    // The analysis of a printed probe position: the position goes through
    // the probe order table (unless unordered, or the run shows one run),
    // the probe is located, the results set of that index is taken from
    // the run that holds it (the run or its overlay), and the position
    // becomes the probe's row among its run's temperature probes. In that
    // set the first analysis of the type answers; a slope (type 5) with nth
    // -1 is the one named "REFLOW_SLOPE_ANALYSIS"; an entry/exit analysis
    // (type 15) with nth other than -1 is the one met when nth entry/exit
    // analyses came before it. Null when nothing matches.
    CAnalysis* FindRunAnalysis(const CVekfile& run, int& position, int type, int nth, bool unordered,
                               int setIndex) const;
    // The same position mapping and set, then the nth (from 0) analysis of
    // the type in it.
    CAnalysis* FindNthAnalysis(const CVekfile& run, int& position, int type, bool unordered, int setIndex,
                               int nth) const;

private:
    static int Read(const std::vector<int>& table, int index)
    {
        return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)] : 0;
    }
    // The results set of the run holding the probe at the printed position
    // (null when there is none); the position turned into the probe's row.
    const CResultsSet* LocateResultsSet(const CVekfile& run, int& position, bool unordered,
                                        int setIndex) const;

    std::vector<int> m_probeOrder;
    std::vector<int> m_temperatureIndex;
    std::vector<int> m_humidityIndex;
};
