// The correction object of a run or of a member of its multi-logger set.
#pragma once

#include "kalvix/model/run/vekfile.h"

// kind 0: the probe calibration offsets, 1: the logger measurement offsets,
// anything else none. For a multi-logger run an index other than -1 picks
// that overlay, which must belong to the set; any other run accepts only -1.
inline const CMeasurementCorrection* FindRunCorrection(const CVekfile* run, int overlayIndex, int kind)
{
    if (run == nullptr)
        return nullptr;
    const CVekfile* owner = nullptr;
    if (run->IsMultiLoggerRun()) {
        owner = overlayIndex == -1 ? run : run->GetOverlay(overlayIndex);
        if (owner != nullptr && overlayIndex != -1 && !owner->IsMultiLoggerRun())
            owner = nullptr;
    } else if (overlayIndex == -1) {
        owner = run;
    }
    return owner != nullptr ? owner->GetCorrection(kind) : nullptr;
}
