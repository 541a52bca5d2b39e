// The no-value marker of trend tables and the run offset arithmetic that the
// trend analysis and its calculation share.
#pragma once

#include <cfloat>

// Cells and statistics without a value.
constexpr double kTrendNoValue = DBL_MAX;

// Whole offset units (days, or hours with hours) from start to date, both in
// days, rounded to the half second first.
inline unsigned TrendOffsetBetween(double date, double start, bool hours)
{
    constexpr double kHalfSecondInDays = 1.0 / 172800.0;
    double days = date - start;
    days += days >= 0 ? kHalfSecondInDays : -kHalfSecondInDays;
    if (hours)
        days *= 24.0;
    return static_cast<unsigned>(static_cast<long long>(days));
}
