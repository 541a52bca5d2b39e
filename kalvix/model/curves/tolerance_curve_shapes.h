// The default profile shapes that each kind of tolerance curve draws when a
// curve is made without a source run: time in percent of the duration and
// temperature in percent of the span from the start to the peak temperature,
// or, for food processes, temperatures in degrees Celsius.
#pragma once

#include <vector>

class CToleranceCurveShapes
{
public:
    enum Shape {
        shapeTriangle = 0,     // the plain curve: start, peak at half time, start
        shapeOven = 1,         // also the brazing-survey curve
        shapeFurnace = 2,
        shapeKiln = 3,
        shapeReflow = 4,
        shapeReflowRamp = 5,   // straight ramp to the peak
        shapeReflowSoak = 6,   // ramp, soak and spike
    };

    // Time and temperature percentages of a shape; false for an unknown one.
    static bool GetShape(int shape, std::vector<double>& timePercent,
                         std::vector<double>& tempPercent);

    // The food shape: time percentages and the hot (upper), middle (ideal) and
    // cold (lower) temperature lists, 100 points each.
    static void GetFoodShape(std::vector<double>& timePercent, std::vector<double>& hot,
                             std::vector<double>& middle, std::vector<double>& cold);
};
