#pragma once

// The readings of a run's failed thermocouples, as the analyses over many
// runs take them.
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

// Every temperature probe of the run whose readings failed (the logger's
// open-circuit or over-range value, or a reading at the top of its range),
// with the time it failed, in the probes' order.
std::vector<SFailedProbeReadings> FindFailedProbeReadings(const CVekfile& run);

// Leaves the readings of each failed thermocouple out of the run from its
// first failed reading on (they become the bad-probe marker, which no
// analysis takes for a temperature; a failed thermocouple stays failed, so
// a later reading that looks sound is left out too) and says what was left
// out. For a run read to be analysed, never for one that is saved: the
// readings it changes are the logger's.
std::vector<SFailedProbeReadings> LeaveOutFailedReadings(CVekfile& run);
