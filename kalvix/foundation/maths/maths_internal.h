// Helpers the sources of the maths library share (not part of its interface).
#pragma once

#include "kalvix/foundation/maths/numeric_utils.h"

constexpr double kDegreesPerRadian = 57.29577951308232;

// The code of a failure of the general module.
constexpr MathResult GeneralCode(MathReason reason)
{
    return MakeMathResult(kMathModuleGeneral, reason);
}

// Equal within the numeric tolerance; false when either value is invalid.
inline bool Equal(double a, double b)
{
    return IsEqualDouble(a, b, true);
}
