// Straight lines and curve fitting on sampled data: two-point lines, the foot
// of a perpendicular, least-squares lines and parabolas, slopes over index
// windows and derivative series, moving-average smoothing and linear ramps.
//
// A line is slope m and intercept c (y = m*x + c); the slope of a vertical
// line is GetUnboundedValue(). Codes are the maths library's (numeric_utils.h);
// a few routines return the bare reasons 4, 11 or 15 as stated.
#pragma once

#include "kalvix/foundation/maths/numeric_utils.h"

// ---------------------------------------------------------------------------
// Two-point lines
// ---------------------------------------------------------------------------

// Bare 11 when a coordinate is invalid or the points coincide; an unbounded
// slope for equal x.
MathResult ComputeSlope(double x1, double y1, double x2, double y2, double* slope);
// 0x8720000b for invalid or coincident points, 0x87200016 for a vertical line.
MathResult LineThroughPoints(double x1, double y1, double x2, double y2, double* slope,
                             double* intercept);
// Completes (x, y) on the line through (x0, y0) with the given slope: the
// invalid one of x and y is computed from the other. Bare 11 on failure.
MathResult SolveLineAtPoint(double slope, double x0, double y0, double* x, double* y);
MathResult SolveLineThroughPoints(double x1, double y1, double x2, double y2, double* x, double* y);
// Degrees between the line and the vertical (90 for a horizontal line).
double SlopeToAngleFromVertical(double slope);
// The foot (fx, fy) of the perpendicular from (px, py) on the line through
// the two points, and the distance to it. False when it cannot be solved.
bool PerpendicularFoot(double x1, double y1, double x2, double y2, double px, double py,
                       double* distance, double* fx, double* fy);
double PointDistance(double x1, double y1, double x2, double y2);

// ---------------------------------------------------------------------------
// Least squares
// ---------------------------------------------------------------------------

// Sums over the pairs with a valid x and y; the others are counted in leftOut.
MathResult SumsForPairs(int n, const double* x, const double* y, double* sumX, double* sumY,
                        double* sumXY, double* sumXX, int* leftOut);
// As SumsForPairs for samples at x = 0, step, 2*step, ...; also the extremes
// of the valid samples.
MathResult SumsForEvenSteps(int n, double step, const double* y, double* sumX, double* sumY,
                            double* sumXY, double* sumXX, int* leftOut, double* minY, double* maxY);
// Straight line through (x, y) pairs. Equal x everywhere gives an unbounded
// slope; minPoints > 0 asks for at least that many valid points.
MathResult LinearFit(int n, const double* x, const double* y, double* slope, double* intercept,
                     int minPoints);
// LinearFit of the first n pairs and of their first prefix pairs (0 <= prefix
// <= n) from one pass over them: each result, slope and intercept as
// LinearFit gives it for those pairs.
void LinearFitWithPrefix(int n, const double* x, const double* y, int prefix, int minPoints, MathResult* result,
                         double* slope, double* intercept, MathResult* prefixResult, double* prefixSlope,
                         double* prefixIntercept);
// The x of pairs that are not held in an array: fill writes the x of the
// pairs from .. from + count - 1 into x[0] .. x[count - 1]. With even set,
// the x of pair i is first + i * step, which the caller knows to be exact in
// doubles (whole numbers below 2^52), and is taken without fill for the sums.
struct FitXParts
{
    void (*fill)(const void* context, int from, int count, double* x) = nullptr;
    const void* context = nullptr;
    bool even = false;
    double first = 0.0;
    double step = 0.0;
};
// LinearFit, LinearFitWithPrefix and LinearFitAccumulate of pairs whose x
// come a part at a time: the same results, to the last bit, without an
// array of every x.
MathResult LinearFitInParts(int n, const FitXParts& x, const double* y, double* slope, double* intercept,
                            int minPoints);
void LinearFitWithPrefixInParts(int n, const FitXParts& x, const double* y, int prefix, int minPoints,
                                MathResult* result, double* slope, double* intercept, MathResult* prefixResult,
                                double* prefixSlope, double* prefixIntercept);
MathResult LinearFitAccumulateInParts(int n, const FitXParts& x, const double* y, double* slope, double* intercept,
                                      double* sumX, double* sumY, double* sumXY, double* sumXX, int* count);
MathResult LinearFitEvenSteps(int n, double step, const double* y, double* slope, double* minY,
                              double* maxY);
// Adds the pairs to running sums kept by the caller (zeroed before the first
// call) and fits the line over everything accumulated so far.
MathResult LinearFitAccumulate(int n, const double* x, const double* y, double* slope,
                               double* intercept, double* sumX, double* sumY, double* sumXY,
                               double* sumXX, int* count);
// y = a*x^2 + b*x + c.
MathResult QuadraticFit(int n, const double* x, const double* y, double* a, double* b, double* c);
// Real roots of a*x^2 + b*x + c = 0. Bare 4 for an invalid coefficient, bare
// 15 when there is no real root (a double root counts as none).
MathResult SolveQuadratic(double a, double b, double c, double* r1, double* r2);
MathResult EvaluateLinear(double slope, double x, double intercept, double* y);
MathResult EvaluateQuadratic(double x, double a, double b, double c, double* y);

// ---------------------------------------------------------------------------
// Windows and derivative series
// ---------------------------------------------------------------------------

// Fitted slope of values[start..end] at x = 0, step, 2*step, ...
MathResult WindowSlope(int n, const double* values, int start, int end, double step, double* slope,
                       int minPoints);
MathResult WindowSlopeAndRange(int n, const double* values, int start, int end, double step,
                               double* slope, double* minimum, double* maximum);
// The steepest centred window of the given width whose centre lies in
// first..last.
MathResult FindSteepestWindow(int n, const double* values, int first, int last, int window,
                              double step, double* bestSlope, int* bestIndex);
// Whether every one of values[0..count-1] is valid (a NaN counts as valid,
// as IsValidValue has it).
bool AreAllValid(const double* values, int count);
// The least-squares slopes of `windows` windows of m values each (m >= 2)
// at x = 0, step, 2*step, ...: window p over values[p .. p + m - 1], from
// sums updated in constant time as the window moves on one value. False,
// with nothing written, when a value of values[0 .. windows + m - 2] is
// invalid. The sums are made afresh at every call: callers hand over a
// stretch of a thousand or so windows at a time so that rounding does not
// build up. Agrees with the plain fit within rounding.
bool SlidingEvenSlopes(const double* values, int windows, int m, double step, double* slopes);
// Slope of the centred window at every sample (window / 2 samples either
// side; window 1 fits each sample with the next); samples whose window
// leaves the series, or whose fit fails, get 1.7976931348623157e308
// (invalid). The series is allocated with new[] and belongs to the caller.
MathResult MovingSlope(int n, const double* values, double step, int window, double** series,
                       int minPoints);
// First and second derivative series (MovingSlope applied twice). On failure
// both outputs are null.
MathResult MovingSlopeTwice(int n, const double* values, double step, int window, double** first,
                            double** second, int minPoints);
// MovingSlopeTwice; the first derivative is handed over only when first is
// given.
MathResult ComputeDerivatives(int n, const double* values, double step, int window, double** second,
                              int minPoints, double** first = nullptr);

// ---------------------------------------------------------------------------
// Smoothing and ramps
// ---------------------------------------------------------------------------

// Every value becomes the mean of the input values at j - width .. j + width - 1
// that lie in the array. Bare 11 for no values or a negative width.
MathResult SmoothMovingAverage(double* values, int n, int width);
// The same, for the indices start - width .. end + width only.
MathResult SmoothRange(double* values, int n, int start, int end, int width);
// values[start..end] = a, a + step, ... up to b; a negative start means 0, a
// negative end n - 1.
MathResult FillRamp(int n, double* values, double a, double b, int start, int end);
