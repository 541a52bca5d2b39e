#pragma once

// The readings of a run's failed thermocouples, as the analyses over many
// runs take them.
#include <memory>
#include <vector>

class CVekfile;

// A thermocouple of a run that failed: its number and the run time of its
// first failed reading.
struct SFailedProbeReadings
{
    int probeNumber = 0;
    long long failedAtMs = 0;
    bool operator==(const SFailedProbeReadings& other) const
    {
        return probeNumber == other.probeNumber && failedAtMs == other.failedAtMs;
    }
};

// Every temperature probe of the run whose readings failed (a reading at the
// top of the logger's range, or the logger's failure marker after the probe's
// first reading), with the time it failed, in the probes' order.
std::vector<SFailedProbeReadings> FindFailedProbeReadings(const CVekfile& run);

// While one lives, the run (and its overlays) holds no failed thermocouple's
// readings from each one's first failed reading on (they become the bad-probe
// marker, which no analysis takes for a temperature; a failed thermocouple
// stays failed, so a later reading that looks sound is left out too); it
// gives the logger's readings back when it ends. Every
// calculation of a run's analyses passes under one, so that no analysis,
// verdict, alarm or export takes a failed reading for a temperature while the
// run, its graph and its file keep what the logger recorded. A run already
// under one on any thread is left as it is.
class CFailedReadingsLeftOut
{
public:
    explicit CFailedReadingsLeftOut(CVekfile& run);
    // The runs given, each without its overlays.
    explicit CFailedReadingsLeftOut(const std::vector<CVekfile*>& runs);
    ~CFailedReadingsLeftOut();
    CFailedReadingsLeftOut(const CFailedReadingsLeftOut&) = delete;
    CFailedReadingsLeftOut& operator=(const CFailedReadingsLeftOut&) = delete;

private:
    struct SKept;
    void LeaveOut(CVekfile& run);

    std::vector<CVekfile*> m_runs;
    std::vector<std::unique_ptr<SKept>> m_kept;
};
