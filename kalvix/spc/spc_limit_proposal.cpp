/*
 * Turns a selection id into five limits, either from a short fixed table or from sample values.
 * ProposeSpcLimits filters the values with Counts, averages what is left, caps and then rounds the
 * mean, and lays one and two spreads around it. The id lists in the namespace switch single steps
 * of that path on or off. Both public functions write the array only when they return true, so a
 * caller's earlier limits survive a false.
 */
#include "kalvix/spc/spc_limit_proposal.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/spc/spc_selections.h"

#include <algorithm>
#include <cmath>

namespace spc_limit_proposal {

bool IsOneOf(int id, std::initializer_list<int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Proposed without rounding the mean: slopes, times in fine steps, areas.
bool KeepsFraction(int id)
{
    return IsOneOf(id, {24132, 33450, 24168, 24169, 24193, 24194, 24215, 33446, 33447, 33452, 33459, 33460, 33481,
                        33591, 33592});
}

// A negative mean gives a negative spread: the falling slopes.
bool IsSignedSelection(int id)
{
    return IsOneOf(id, {24169, 24194, 33447, 33460, 33591, 33592});
}

// Results that cannot be negative: no limit goes below 0.
bool IsNeverNegative(int id)
{
    return IsOneOf(id, {24166, 24167, 33441, 33442, 33443, 33444, 33445, 33449, 33456, 33463, 33464, 33465});
}

// The least spread in the value's own unit, 0 for no minimum. A mean time of 5000 has a tenth of
// 500, so 1000 is taken instead.
double SmallestSpread(int id)
{
    if (IsOneOf(id, {24166, 24167, 33441, 33463}))
        return 1;
    if (IsOneOf(id, {33442, 33443, 33444, 33445, 33456, 33464, 33465}))
        return 1000;
    return 0;
}

bool Counts(int id, double value)
{
    if (IsInvalidValue(value))
        return false;
    if (id == 33451 || id == 33461)
        return value >= 0 && value <= 1000000;
    if (id == 33481)
        return value > 0;
    return true;
}

// The largest limit the grid of the selection takes, 0 for none.
double LargestLimit(int id)
{
    switch (GetSelectionValueKind(id)) {
    case 7:
    case 11: return 10000;
    case 8:
    case 9: return 1000000;
    default: return 0;
    }
}

void SetLimits(double limits[5], double outerUpper, double innerUpper, double target, double innerLower,
               double outerLower)
{
    limits[0] = outerUpper;
    limits[1] = innerUpper;
    limits[2] = target;
    limits[3] = innerLower;
    limits[4] = outerLower;
}

} // namespace spc_limit_proposal

bool GetFixedSpcLimits(int selectionId, bool zavInstallation, double limits[5])
{
    using namespace spc_limit_proposal;
    if (zavInstallation && selectionId == 33439)
        SetLimits(limits, 610, 605, 600, 595, 590);
    else if (zavInstallation && selectionId == 33442)
        SetLimits(limits, 420000, 360000, 240000, 120000, 60000);
    else if (selectionId == 24104)
        SetLimits(limits, 5, 3, 0, -3, -5);
    else if (selectionId == 24105)
        SetLimits(limits, 50, 30, 0, -30, -50);
    else
        return false;
    return true;
}

bool ProposeSpcLimits(int selectionId, const std::vector<double>& values, double limits[5])
{
    using namespace spc_limit_proposal;
    double sum = 0;
    int count = 0;
    for (double value : values)
        if (Counts(selectionId, value)) {
            sum += value;
            ++count;
        }
    // The sum is also 0 when values cancel out, such as 0.01 and -0.01; a tenth of that mean would
    // put the five limits on one point.
    if (count == 0 || sum == 0)
        return false;
    double mean = sum / count;
    // The cap comes before the spread is worked out: a mean of 20000 held to 10000 gives a spread
    // of 1000, not 2000.
    if (const double largest = LargestLimit(selectionId); largest > 0)
        mean = std::min(mean, largest);
    if (!KeepsFraction(selectionId))
        mean = std::round(mean);
    if (selectionId == 33458) {
        // The parallelism lies around 0 whichever side the wave leans.
        const double size = std::fabs(mean);
        SetLimits(limits, 2 * size, size, 0, -size, -2 * size);
        return true;
    }
    double spread = selectionId == 33439 || selectionId == 33440 ? 10 : mean / 10;
    if (!IsSignedSelection(selectionId))
        spread = std::fabs(spread);
    // This cannot turn a negative spread positive, as none of the signed selections has a smallest
    // spread.
    if (const double least = SmallestSpread(selectionId); least > 0 && least > spread)
        spread = least;
    SetLimits(limits, mean + 2 * spread, mean + spread, mean, mean - spread, mean - 2 * spread);
    // Clamped one by one at the end: a mean of 1000 with a spread of 1000 gives 3000, 2000, 1000,
    // 0 and -1000, and only the last is raised to 0.
    if (IsNeverNegative(selectionId))
        for (int i = 0; i < 5; ++i)
            limits[i] = std::max(limits[i], 0.0);
    return true;
}
