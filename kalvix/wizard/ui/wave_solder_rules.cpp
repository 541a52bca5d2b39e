/*
 * Stateless lookups turn logger type, probe count, wave and pallet flags, or product family into
 * wizard settings; none calls another, so call order is free.
 */
#include "kalvix/wizard/ui/wave_solder_rules.h"

#include "kalvix/options/global_options.h"

int WaveSolderSampleInterval(int loggerType, int probeCount, int waveTypeFlag)
{
    // Any flag other than 1 gets the wave type 5 values.
    const bool wave3 = waveTypeFlag == 1;
    switch (loggerType) {
    case 2: return wave3 ? 100 : 2000;
    case 7: return wave3 ? 100 : 500;
    case 10: return wave3 ? 200 : 500;
    case 15:
    case 23:
    case 26:
        if (wave3)
            return 200;
        // The limits must stay in ascending order, as the first match wins: 9 probes give 200, 10
        // give 300, 20 give 1000.
        if (probeCount <= 3)
            return 100;
        if (probeCount <= 9)
            return 200;
        if (probeCount <= 19)
            return 300;
        return 1000;
    case 16:
    case 17:
    case 20:
    case 25: return 50;
    case 19: return 100;
    case 21:
    case 22: return 1000;
    case 24: return 500;
    default: return 100;
    }
}

int WaveSolderTriggerType(int loggerType, bool externalTriggerAllowed)
{
    if (loggerType == 2)
        return 0;
    return loggerType == 12 && externalTriggerAllowed ? 5 : 4;
}

void WaveSolderKeyProbes(int palletFlag, int probeCount, int& first, int& second, int& third)
{
    // With 8 probes this yields 6, 3, 7. Callers must preset the outputs, since other cases write
    // nothing.
    if (palletFlag == 1) {
        first = probeCount - 2;
        second = 3;
        third = probeCount - 1;
    } else if (probeCount == 6) {
        first = 5;
        second = 3;
        third = 4;
    }
}

SWaveSolderFamily WaveSolderFamilyOf(int productFamily)
{
    // A family matching no constant below keeps all three flags false.
    SWaveSolderFamily family;
    family.choosesSetupAtDownload = productFamily == kFamilyReflow;
    family.offersExternalTrigger = productFamily == kFamilyReflow;
    family.skipsProbeSelection = productFamily == kFamilyLite || productFamily == kFamilyReflowLite;
    return family;
}
