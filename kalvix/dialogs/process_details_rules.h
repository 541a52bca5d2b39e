// The rules of the one-page process details that need no window: how many
// inner zones an oven may have, which type-10 values are taken, the speed
// label by recipe type, and the probe-alignment check boxes.
#pragma once

#include "platform/afx/types.h"

inline constexpr int kProcessDetailsMaxInnerZones = 200;
// Append and insert stay possible below the largest number of zones.
inline bool CanAddInnerZone(int innerZones)
{
    return innerZones < kProcessDetailsMaxInnerZones;
}
// The zone grid: one row per inner zone; an oven without any shows one row
// that says so (string 506, grey).
inline constexpr UINT IDS_NO_INNER_ZONES = 506;
inline constexpr COLORREF kNoInnerZonesRowColour = 0xE1E1E1;
inline int ZoneGridRowCount(int innerZones)
{
    return innerZones > 0 ? innerZones : 1;
}

// A type-10 value in minutes is taken from 10 s to 1,000 minutes.
bool IsType10MinutesAccepted(double minutes);
// The label of the speed edit: the recipe's time (type 8), type-10 value
// (type 10) or line speed.
UINT SpeedLabelIdOfRecipeType(int recipeType);

// The probe-alignment boxes: aligning (1793), its parameter (1823) and the
// probe option (5114). Without aligning the parameter is cleared and both
// others are disabled; probes are edited unless both of them are on.
struct SProbeAlignmentBoxes
{
    bool parameterChecked = false;
    bool parameterEnabled = false;
    bool optionEnabled = false;
    bool probeEditing = false;
};
SProbeAlignmentBoxes ProbeAlignmentBoxesOf(bool aligning, bool parameter, bool option);

// What the oven type makes of the product's probe options: wave-solder
// ovens (3 and 5) force alignment mode 1, clear the probe option and hide
// the aligning boxes; other ovens show them, with the probe option on for
// an oven that is not timed, outside a run measured against a baseline.
struct SOvenTypeProbeOptions
{
    bool forceAlignmentMode = false;
    bool boxesShown = true;
    int probeOptionFlag = 0;
};
SOvenTypeProbeOptions ProbeOptionsOfOvenType(int ovenType, bool timedOven, bool baselineRun);
