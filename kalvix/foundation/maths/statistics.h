// Descriptive statistics over sample arrays and subgroup sets (m rows of n
// samples), the range-based sigma estimates of statistical process control,
// the capability indices Cp, Cpk, Pp and Ppk, the normal density and the mode.
//
// Invalid values are left out everywhere; results start as GetNotSetValue()
// and stay so on failure. Codes are the maths library's (numeric_utils.h).
#pragma once

#include "kalvix/foundation/maths/numeric_utils.h"

#include <memory>

// Means and ranges.
MathResult ComputeMean(int n, const double* values, double* mean);
MathResult ComputeGrandMean(int m, int n, const double* const* rows, double* mean);
MathResult ComputeMeanOfMeans(int m, int n, const double* const* rows, double* mean);
MathResult ComputeRange(int n, const double* values, double* range);
// R-bar: the mean of the subgroup ranges.
MathResult ComputeMeanRange(int m, int n, const double* const* rows, double* meanRange);
// The mean range of every window of w consecutive valid values.
MathResult ComputeMeanMovingRange(int n, const double* values, int w, double* meanRange);

// Sigma estimates. d2 is the control-chart constant for subgroup sizes 0..25
// (size 1 repeats the value of size 2, for moving ranges of two samples).
MathResult GetD2Constant(int size, double* d2);
MathResult SigmaFromRange(double range, int size, double* sigma);
MathResult SigmaFromMovingRange(int n, const double* values, int w, double* sigma);

// Sample standard deviations (divisor count - 1).
// The deviation of k values from sums of their deviations from the mean
// scaled by 1 / scale (s1 of them, s2 of their squares): false with fewer
// than two values or a variance below zero beyond rounding.
bool SigmaFromScaledSums(long long k, double s1, double s2, double scale, double* sigma);
MathResult ComputeStdDevAndMean(int n, const double* values, double* sigma, double* mean);
MathResult ComputeStdDev(int n, const double* values, double* sigma);
MathResult ComputeStdDevMinMax(int n, const double* values, double* sigma, double* mean,
                               double* maximum, double* minimum);
// All valid values of all subgroups about their grand mean.
MathResult ComputeOverallStdDev(int m, int n, const double* const* rows, double* sigma);

MathResult NormalDensity(double mean, double sigma, double x, double* density);
// The most frequent valid value; the smallest among equally frequent ones.
MathResult ComputeMode(int n, const double* values, double* mode);
// What ComputeMode first finds out about its values, for a caller that has
// already read every one of them: how many are valid, whether a NaN is among
// them, and the lowest and highest of the valid ones that are numbers (either
// zero when both are there). Lowest and highest count only when there is a
// valid number and no NaN.
struct ModeValueRange
{
    int validCount = 0;
    bool anyNaN = false;
    double lowest = 0.0;
    double highest = 0.0;
};
// Sums a caller wants of the valid values: of (value - center) * factor and
// of its square. The mode takes them while it reads the values for itself
// (in lanes of their own, added up at the end: the sums of the values in
// their order to rounding), or in a pass of its own when its way to the mode
// does not read them so; taken tells that they were.
struct ModeSideSums
{
    double center = 0.0;
    double factor = 1.0;
    double sum = 0.0;
    double sumOfSquares = 0.0;
    bool taken = false;
};
// The memory the mode works in, for a caller that takes the modes of many
// sets one after the other: taken once and kept for the next set, rather
// than taken afresh (and its pages filled) for every one. One set at a time.
class ModeWorkspace
{
public:
    ModeWorkspace();
    ~ModeWorkspace();
    ModeWorkspace(const ModeWorkspace&) = delete;
    ModeWorkspace& operator=(const ModeWorkspace&) = delete;

    struct Buffers;
    Buffers& Get() { return *m_buffers; }

private:
    std::unique_ptr<Buffers> m_buffers;
};
// ComputeMode of values the range describes exactly, without a pass of its
// own to find it; sums, when given, are taken on the way. A workspace, when
// given, holds the memory the mode needs.
MathResult ComputeModeInRange(int n, const double* values, const ModeValueRange& range, double* mode,
                              ModeSideSums* sums = nullptr, ModeWorkspace* workspace = nullptr);

// Process capability against the specification limits upper and lower.
MathResult ComputeCp(double upper, double lower, double sigma, double* cp);
MathResult ComputeCpk(double upper, double lower, double mean, double sigma, double* cpk);
// size > 0 overrides the subgroup size used for d2.
MathResult CpFromRanges(int m, int n, const double* const* rows, double upper, double lower,
                        double* cp, int size);
MathResult CpkFromRanges(int m, int n, const double* const* rows, double upper, double lower,
                         double* cpk, int size);
MathResult PpFromSubgroups(int m, int n, const double* const* rows, double upper, double lower,
                           double* pp);
MathResult PpkFromSubgroups(int m, int n, const double* const* rows, double upper, double lower,
                            double* ppk);
MathResult ComputeCapabilityIndices(int m, int n, const double* const* rows, double upper,
                                    double lower, double* cp, double* cpk, double* pp, double* ppk,
                                    int size);
MathResult CapabilityFromSigmas(double upper, double lower, double mean, double sigmaOverall,
                                double sigmaWithin, double* cp, double* cpk, double* pp, double* ppk);
