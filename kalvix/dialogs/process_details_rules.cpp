/*
 * Each function turns plain values into one decision: a verdict, a string id or a small set of
 * flags. None of them calls another or keeps state, so a dialog can ask again after each change,
 * in any order.
 */
#include "kalvix/dialogs/process_details_rules.h"

namespace process_details_rules {
constexpr double kShortestType10Ms = 10000.0;
constexpr double kLongestType10Ms = 60000000.0;
} // namespace process_details_rules

bool IsType10MinutesAccepted(double minutes)
{
    // Both limits are inclusive: 1,000 minutes become 60,000,000 ms and pass. A NaN fails both
    // comparisons and is refused.
    const double ms = minutes * 60000.0;
    return ms >= process_details_rules::kShortestType10Ms && ms <= process_details_rules::kLongestType10Ms;
}

UINT SpeedLabelIdOfRecipeType(int recipeType)
{
    switch (recipeType) {
    case 8: return 259;
    case 10: return 524;
    default: return 383;
    }
}

SProbeAlignmentBoxes ProbeAlignmentBoxesOf(bool aligning, bool parameter, bool option)
{
    SProbeAlignmentBoxes boxes;
    boxes.parameterChecked = aligning && parameter;
    boxes.parameterEnabled = aligning;
    boxes.optionEnabled = aligning;
    boxes.probeEditing = aligning && !(boxes.parameterChecked && option);
    return boxes;
}

SOvenTypeProbeOptions ProbeOptionsOfOvenType(int ovenType, bool timedOven, bool baselineRun)
{
    SOvenTypeProbeOptions options;
    if (ovenType == 3 || ovenType == 5) {
        options.forceAlignmentMode = true;
        options.boxesShown = false;
        options.probeOptionFlag = 0;
        return options;
    }
    // The flag is 1 only when both conditions are false. The other two fields keep their defaults
    // from the struct, so the boxes stay shown.
    options.probeOptionFlag = !timedOven && !baselineRun ? 1 : 0;
    return options;
}
