// How the wave-solder wizard programs a logger: the sample interval for a
// logger type and probe count, and the start trigger of loggers outside the
// 21-series family.
#pragma once

#include "kalvix/logger/sample_interval_rules.h"

// Wave-type flag 1: wave type 3; 0: wave type 5. Milliseconds.
int WaveSolderSampleInterval(int loggerType, int probeCount, int waveTypeFlag);
// Trigger type of the first start condition: 0 for logger type 2, 5 for
// type 12 when the external trigger is allowed, else 4.
int WaveSolderTriggerType(int loggerType, bool externalTriggerAllowed);
// The three key probes of a pallet (0-based): pallet 1 → count − 2, 3,
// count − 1; pallet 0 with 6 probes → 5, 3, 4; any other case leaves the
// outputs as they are.
void WaveSolderKeyProbes(int palletFlag, int probeCount, int& first, int& second, int& third);

// What the installation's product family decides in the wave-solder wizard.
struct SWaveSolderFamily
{
    // Oven, product and recipe are chosen at download (with the option on).
    bool choosesSetupAtDownload = false;
    // The external trigger input may start a type-12 logger (with the option on).
    bool offersExternalTrigger = false;
    // Wave type 5 goes straight to the reset, without the probe page.
    bool skipsProbeSelection = false;
};
// The reflow family chooses the set-up at download and offers the external
// trigger; the two light families skip the probe selection.
SWaveSolderFamily WaveSolderFamilyOf(int productFamily);
