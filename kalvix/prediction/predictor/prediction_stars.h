// The stars a predicted recipe earns by its score: none at 0 or below, one
// more every 20 points, five from 80.
#pragma once

#include <algorithm>
#include <cmath>

inline unsigned PredictionStarCount(double score)
{
    if (score <= 0)
        return 0;
    return static_cast<unsigned>(std::min(5.0, std::floor(score / 20.0) + 1.0));
}
