/*
 * Fits straight lines and parabolas to paired values, solves for points, distances and roots on
 * them, and turns sampled series into moving slopes, smoothed values and ramps. The line fits take
 * x from an array or in parts through FitXParts, and both forms run through the same templates:
 * the x are checked for spread, the pairs are added into PairSums, and the line is computed from
 * the sums. WindowSlope lays its x at 0, step, 2 * step and reuses that fit, while MovingSlope
 * slides running sums where the fit is known to hold and calls WindowSlope elsewhere. Outputs are
 * often reset before the inputs are checked, so the returned code decides whether they mean
 * anything.
 */
#include "kalvix/foundation/maths/line_fit.h"

#include "kalvix/foundation/maths/dense_matrix.h"
#include "kalvix/foundation/maths/maths_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>

namespace {

// Returned as they stand, without a module passed to MakeMathResult. Callers of functions such as
// ComputeSlope and SolveQuadratic therefore compare with these plain values, not with the codes
// LineFitCode or QuadFitCode build.
constexpr MathResult kBareInvalidInput = 4;
constexpr MathResult kBareOutOfDomain = 11;
constexpr MathResult kBareNoRealRoot = 15;

constexpr MathResult LineFitCode(MathReason reason)
{
    return MakeMathResult(kMathModuleLineFit, reason);
}

constexpr MathResult QuadFitCode(MathReason reason)
{
    return MakeMathResult(kMathModuleQuadFit, reason);
}

bool AnyInvalid(double a, double b, double c, double d)
{
    return IsInvalidValue(a) || IsInvalidValue(b) || IsInvalidValue(c) || IsInvalidValue(d);
}

}  // namespace

// ---------------------------------------------------------------------------
// Two-point lines

MathResult ComputeSlope(double x1, double y1, double x2, double y2, double* slope)
{
    if (!slope || AnyInvalid(x1, y1, x2, y2))
        return kBareOutOfDomain;
    // Equality goes through Equal, not ==, so that two x a hair apart count as vertical instead of
    // producing a huge quotient.
    const bool sameX = Equal(x1, x2);
    // Two points that coincide have no direction, so this is an error, whereas equal x with
    // different y is a valid vertical line and gives the unbounded value with kMathOk.
    if (sameX && Equal(y1, y2))
        return kBareOutOfDomain;
    *slope = sameX ? GetUnboundedValue() : (y2 - y1) / (x2 - x1);
    return kMathOk;
}

// Unlike ComputeSlope, this refuses vertical lines with a code of their own, because no intercept
// exists for them. For (1, 3) and (3, 7) the slope is 4 / 2 = 2 and the intercept 3 - 2 * 1 = 1.
MathResult LineThroughPoints(double x1, double y1, double x2, double y2, double* slope,
                             double* intercept)
{
    if (!slope || !intercept)
        return GeneralCode(kMathNullPointer);
    if (AnyInvalid(x1, y1, x2, y2) || (Equal(x1, x2) && Equal(y1, y2)))
        return GeneralCode(kMathOutOfDomain);
    // Coincident points were turned away just above, so equal x here means a truly vertical line.
    // The test also keeps ComputeSlope's unbounded value out of the intercept formula below.
    if (Equal(x1, x2))
        return GeneralCode(kMathVerticalLine);
    double m = 0.0;
    const MathResult rc = ComputeSlope(x1, y1, x2, y2, &m);
    if (rc != kMathOk)
        return rc;
    *slope = m;
    *intercept = y1 - m * x1;
    return kMathOk;
}

// x and y are both input and output: the coordinate that holds a valid value is the known one and
// the other is computed. A valid x wins, and whatever y held is then overwritten. With slope 2
// through (1, 1), x = 3 gives y = (3 - 1) * 2 + 1 = 5; with x invalid and y = 5 the result is x =
// 3.
MathResult SolveLineAtPoint(double slope, double x0, double y0, double* x, double* y)
{
    if (!x || !y)
        return kBareOutOfDomain;
    if (IsInvalidValue(slope) || IsInvalidValue(x0) || IsInvalidValue(y0))
        return kBareOutOfDomain;
    const bool xValid = IsValidValue(*x);
    if (!xValid && IsInvalidValue(*y))
        return kBareOutOfDomain;
    if (!xValid) {
        // On a horizontal line a given y matches either no x or all of them, and the division
        // below would be by zero.
        if (Equal(slope, 0.0))
            return kBareOutOfDomain;
        *x = (*y - y0) / slope + x0;
    } else {
        // A vertical line has no single y for a given x.
        if (IsUnboundedValue(slope))
            return kBareOutOfDomain;
        *y = (*x - x0) * slope + y0;
    }
    return kMathOk;
}

// The caller marks the wanted coordinate by leaving it invalid, as for SolveLineAtPoint, which
// does the solving from the first point. At least one of the two must be valid on entry.
MathResult SolveLineThroughPoints(double x1, double y1, double x2, double y2, double* x, double* y)
{
    if (!x || !y || AnyInvalid(x1, y1, x2, y2))
        return kBareOutOfDomain;
    if (IsInvalidValue(*x) && IsInvalidValue(*y))
        return kBareOutOfDomain;
    double slope = 0.0;
    const MathResult rc = ComputeSlope(x1, y1, x2, y2, &slope);
    if (rc != kMathOk)
        return rc;
    return SolveLineAtPoint(slope, x1, y1, x, y);
}

// The angle is in degrees and ignores the sign of the slope: a horizontal line gives 90, slopes 1
// and -1 both give 45, and steeper lines approach 0. The factor 10 on both arguments of atan2
// cancels out.
double SlopeToAngleFromVertical(double slope)
{
    if (IsUnboundedValue(slope))
        return 0.0;
    return std::atan2(10.0, 10.0 * std::fabs(slope)) * kDegreesPerRadian;
}

// Works on the infinite line through the two points, so the foot may lie outside the segment
// between them. The outputs are meaningful only when true is returned.
bool PerpendicularFoot(double x1, double y1, double x2, double y2, double px, double py,
                       double* distance, double* fx, double* fy)
{
    if (!distance || !fx || !fy)
        return false;
    *distance = 0.0;
    // Vertical and horizontal lines are handled first because the general case divides by x1 - x2
    // and by the slope m, which would be zero for one or the other. Two coincident points also end
    // here and are treated as a vertical line.
    if (Equal(x1, x2)) {
        *distance = std::fabs(px - x1);
        *fx = x1;
        *fy = py;
        return true;
    }
    if (Equal(y1, y2)) {
        *distance = std::fabs(py - y1);
        *fx = px;
        *fy = y1;
        return true;
    }
    // The line itself and the perpendicular through the point.
    const double m = (y1 - y2) / (x1 - x2);
    // Both rows have the form slope * x - y = constant. For the line y = x and the point (0, 2),
    // row0 is x - y = 0 and row1 is -x - y = -2, which meet at (1, 1), at a distance of sqrt(2).
    const double row0[3] = {m, -1.0, m * x1 - y1};
    const double row1[3] = {-1.0 / m, -1.0, -px / m - py};
    const double* system[2] = {row0, row1};
    double foot[2] = {0.0, 0.0};
    if (SolveLinearSystem(2, system, foot) != kMathOk)
        return false;
    *fx = foot[0];
    *fy = foot[1];
    *distance = std::sqrt((py - foot[1]) * (py - foot[1]) + (px - foot[0]) * (px - foot[0]));
    return true;
}

double PointDistance(double x1, double y1, double x2, double y2)
{
    // Where one coordinate agrees within the tolerance its difference is dropped altogether and
    // the other difference is the whole distance.
    if (Equal(x1, x2))
        return std::fabs(y2 - y1);
    if (Equal(y1, y2))
        return std::fabs(x2 - x1);
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// ---------------------------------------------------------------------------
// Least squares

namespace {

// Running totals behind a line fit. They can be carried from one call of AddPairs to the next,
// which is what lets the prefix fit and the fit in parts work on the same struct.
struct PairSums
{
    double sx = 0.0;
    double sy = 0.0;
    double sxy = 0.0;
    double sxx = 0.0;
    // Pairs left out because x or y was invalid; the number of points in the sums is the pair
    // count minus this.
    int skipped = 0;
};

// Adds the pairs first..end - 1 to the sums, in their order; xAt(i) is the
// x of pair i.
template <class XAt>
void AddPairsWith(const XAt& xAt, const double* y, int first, int end, PairSums& sums)
{
    // The sums are kept in locals (the results may not share memory with
    // the points) and added in the same order.
    double sx = sums.sx;
    double sy = sums.sy;
    double sxy = sums.sxy;
    double sxx = sums.sxx;
    int skipped = sums.skipped;
    for (int i = first; i < end; ++i) {
        const double xi = xAt(i);
        // One invalid coordinate drops the whole pair. Adding just the valid half would leave the
        // sums with different numbers of points and tilt the line.
        if (IsInvalidValue(xi) || IsInvalidValue(y[i])) {
            ++skipped;
            continue;
        }
        sx += xi;
        sy += y[i];
        sxy += xi * y[i];
        sxx += xi * xi;
    }
    sums = PairSums{sx, sy, sxy, sxx, skipped};
}

void AddPairs(const double* x, const double* y, int first, int end, PairSums& sums)
{
    AddPairsWith([x](int i) { return x[i]; }, y, first, end, sums);
}

// What LinearFit finds of n pairs before their sums: an unbounded slope for
// equal x everywhere (done), too few distinct x (failed), else nothing yet.
MathResult CheckFitPoints(int n, const double* x, double* slope, double* intercept, bool& done)
{
    // done starts as true so that each early return below ends the caller's work with the returned
    // code. It turns false only at the end, when sums are still needed.
    done = true;
    if (!slope || !intercept)
        return LineFitCode(kMathNullPointer);
    *slope = *intercept = 0.0;
    if (!x)
        return LineFitCode(kMathNullPointer);
    int differs = 0;
    int allEqual = 0;
    MathResult rc = CheckAllEqual(n, x, &differs, &allEqual);
    if (rc != kMathOk)
        return rc;
    // Equal x throughout is an answer, not an error: the slope is unbounded, the intercept stays 0
    // and the code is kMathOk. Callers that go on computing with the slope have to expect that
    // value.
    if (n >= 2 && allEqual) {
        *slope = GetUnboundedValue();
        return kMathOk;
    }
    if (!differs)
        return LineFitCode(kMathTooFewDistinctX);
    done = false;
    return kMathOk;
}

// The line from the sums of n pairs.
MathResult FitFromSums(int n, const PairSums& sums, int minPoints, double* slope, double* intercept)
{
    // minPoints counts the pairs that were really used. A value of 0 or less switches the check
    // off.
    const int m = n - sums.skipped;
    if (minPoints > 0 && m < minPoints)
        return LineFitCode(kMathTooFewPoints);
    // d is the determinant of the normal equations and becomes zero when the x have no spread. For
    // the points (0, 1), (1, 3), (2, 5) the sums are sx = 3, sy = 9, sxy = 13, sxx = 5, so d = 3 *
    // 5 - 9 = 6, the intercept is (45 - 39) / 6 = 1 and the slope (39 - 27) / 6 = 2.
    const double d = m * sums.sxx - sums.sx * sums.sx;
    if (Equal(d, 0.0))
        return LineFitCode(kMathZeroDivisor);
    *intercept = (sums.sxx * sums.sy - sums.sx * sums.sxy) / d;
    *slope = (m * sums.sxy - sums.sx * sums.sy) / d;
    return kMathOk;
}

// The x of pairs, from those held in an array or a part at a time.
constexpr int kFitPart = 2048;

// What CheckFitPoints finds of n pairs whose x come part by part.
MathResult CheckFitPointsInParts(int n, const FitXParts& x, double* slope, double* intercept, bool& done)
{
    done = true;
    if (!slope || !intercept)
        return LineFitCode(kMathNullPointer);
    *slope = *intercept = 0.0;
    if (!x.fill)
        return LineFitCode(kMathNullPointer);
    if (n < 0)
        return GeneralCode(kMathBadCount);
    // As CheckAllEqual: the valid x against the first valid one.
    bool haveReference = false;
    // compared becomes true at the second valid x. It separates {5, invalid, 5}, which is a
    // vertical line with an unbounded slope, from {5, invalid}, which has too few distinct x.
    bool compared = false;
    bool differs = false;
    double reference = 0.0;
    double part[kFitPart];
    // Stops at the first x that differs, so usually one part is enough. AddPairsInParts then asks
    // for the same x again from its own start, so fill has to give the same values for the same
    // indices on repeated calls.
    for (int from = 0; from < n && !differs; from += kFitPart) {
        const int count = std::min(kFitPart, n - from);
        // fill writes count values to the start of part, for the pairs from .. from + count - 1.
        // Entries beyond count are left over or unset and must not be read.
        x.fill(x.context, from, count, part);
        for (int i = 0; i < count; ++i) {
            if (!IsValidValue(part[i]))
                continue;
            if (!haveReference) {
                reference = part[i];
                haveReference = true;
                continue;
            }
            compared = true;
            if (!IsEqualDouble(part[i], reference, true)) {
                differs = true;
                break;
            }
        }
    }
    if (!differs) {
        if (n >= 2 && compared) {
            *slope = GetUnboundedValue();
            return kMathOk;
        }
        return LineFitCode(kMathTooFewDistinctX);
    }
    done = false;
    return kMathOk;
}

// AddPairs over pairs first..end - 1 whose x come part by part.
void AddPairsInParts(const FitXParts& x, const double* y, int first, int end, PairSums& sums)
{
    // Evenly spaced x are computed here from first and step without calling fill. fill must still
    // be set, because HasX and the check in CheckFitPointsInParts depend on it.
    if (x.even) {
        // The x of a stretch at a time, then its sums as from an array.
        // Every x is a whole number a double holds: the stretch's first plus
        // k steps is the same number as first plus (from + k) steps.
        constexpr int kStretch = 256;
        // The step numbers are converted to double once and shared by all calls, which leaves one
        // multiplication and one addition per x in the inner loop.
        static const std::array<double, kStretch> kSteps = [] {
            std::array<double, kStretch> steps{};
            for (int k = 0; k < kStretch; ++k)
                steps[static_cast<std::size_t>(k)] = k;
            return steps;
        }();
        double stretch[kStretch];
        const double step = x.step;
        for (int from = first; from < end; from += kStretch) {
            const int count = std::min(kStretch, end - from);
            // Each stretch starts from its own index, not from the end of the stretch before. With
            // first = 0 and step = 2, the stretch at from = 256 starts at 512 and its entry k = 3
            // is 518, the same as 259 * 2.
            const double start = x.first + static_cast<double>(from) * step;
            for (int k = 0; k < count; ++k)
                stretch[k] = start + kSteps[static_cast<std::size_t>(k)] * step;
            // The x buffer begins at pair `from`, so y is moved by the same amount and both are
            // read from index 0. Passing y unmoved would pair the x with the wrong values.
            AddPairs(stretch, y + from, 0, count, sums);
        }
        return;
    }
    double part[kFitPart];
    for (int from = first; from < end; from += kFitPart) {
        const int count = std::min(kFitPart, end - from);
        x.fill(x.context, from, count, part);
        AddPairs(part, y + from, 0, count, sums);
    }
}

// The x of pairs held in an array, as the fits below take them.
struct HeldX
{
    const double* x;
};

bool HasX(const HeldX& x)
{
    return x.x != nullptr;
}

bool HasX(const FitXParts& x)
{
    return x.fill != nullptr;
}

MathResult CheckFitPointsOf(int n, const HeldX& x, double* slope, double* intercept, bool& done)
{
    return CheckFitPoints(n, x.x, slope, intercept, done);
}

MathResult CheckFitPointsOf(int n, const FitXParts& x, double* slope, double* intercept, bool& done)
{
    return CheckFitPointsInParts(n, x, slope, intercept, done);
}

void AddPairsOf(const HeldX& x, const double* y, int first, int end, PairSums& sums)
{
    AddPairs(x.x, y, first, end, sums);
}

void AddPairsOf(const FitXParts& x, const double* y, int first, int end, PairSums& sums)
{
    AddPairsInParts(x, y, first, end, sums);
}

template <class X>
MathResult LinearFitOf(int n, const X& x, const double* y, double* slope, double* intercept, int minPoints)
{
    // A missing y has to be caught before the x are looked at. Otherwise equal x would end the fit
    // early with kMathOk, though there was nothing to fit. The other null pointers are left to
    // CheckFitPointsOf, which reports them.
    if (slope && intercept && HasX(x) && !y) {
        *slope = *intercept = 0.0;
        return LineFitCode(kMathNullPointer);
    }
    bool done = false;
    const MathResult rc = CheckFitPointsOf(n, x, slope, intercept, done);
    if (done)
        return rc;
    PairSums sums;
    AddPairsOf(x, y, 0, n, sums);
    return FitFromSums(n, sums, minPoints, slope, intercept);
}

// Gives the fit of all n pairs and that of the first `prefix` pairs for the price of one pass.
// result and prefixResult must not be null, as they are written without a check.
template <class X>
void LinearFitWithPrefixOf(int n, const X& x, const double* y, int prefix, int minPoints, MathResult* result,
                           double* slope, double* intercept, MathResult* prefixResult, double* prefixSlope,
                           double* prefixIntercept)
{
    // Bad input goes through two separate fits, so that each result carries the code LinearFitOf
    // would give for it.
    if (!HasX(x) || !y || prefix < 0 || prefix > n) {
        *result = LinearFitOf(n, x, y, slope, intercept, minPoints);
        *prefixResult = LinearFitOf(prefix, x, y, prefixSlope, prefixIntercept, minPoints);
        return;
    }
    bool done = false;
    bool prefixDone = false;
    *result = CheckFitPointsOf(n, x, slope, intercept, done);
    *prefixResult = CheckFitPointsOf(prefix, x, prefixSlope, prefixIntercept, prefixDone);
    if (done && prefixDone)
        return;
    // One pass: the sums of the prefix are those of the whole on the way.
    PairSums sums;
    // With n = 10 and prefix = 4, pairs 0 to 3 are added, the prefix line is taken from the sums,
    // and pairs 4 to 9 are then added to those same sums. FitFromSums leaves the sums unchanged,
    // which this depends on.
    AddPairsOf(x, y, 0, prefix, sums);
    if (!prefixDone)
        *prefixResult = FitFromSums(prefix, sums, minPoints, prefixSlope, prefixIntercept);
    // The whole may be finished while the prefix is not, for instance when slope is null but
    // prefixSlope is given.
    if (done)
        return;
    AddPairsOf(x, y, prefix, n, sums);
    *result = FitFromSums(n, sums, minPoints, slope, intercept);
}

// Extends a fit over several calls. The five totals belong to the caller, who sets them to zero
// before the first call and passes them on unchanged; slope and intercept then describe all the
// pairs added so far.
template <class X>
MathResult LinearFitAccumulateOf(int n, const X& x, const double* y, double* slope, double* intercept, double* sumX,
                                 double* sumY, double* sumXY, double* sumXX, int* count)
{
    if (!slope || !intercept)
        return LineFitCode(kMathNullPointer);
    *slope = *intercept = 0.0;
    if (!HasX(x) || !y || !sumX || !sumY || !sumXY || !sumXX || !count)
        return LineFitCode(kMathNullPointer);
    if (n < 0)
        return GeneralCode(kMathBadCount);
    // New pairs are summed separately and then added to the caller's totals, so nothing has
    // changed there if a check above fails.
    PairSums sums;
    AddPairsOf(x, y, 0, n, sums);
    *sumX += sums.sx;
    *sumY += sums.sy;
    *sumXY += sums.sxy;
    *sumXX += sums.sxx;
    *count += n - sums.skipped;
    // The totals stay updated even when the divisor is zero. A first call with just (1, 2) returns
    // kMathZeroDivisor; a second with (3, 6) brings the totals to 4, 8, 20, 10 and the count to 2,
    // so d = 20 - 16 = 4, the slope is 2 and the intercept 0. Equal x also end here, as this path
    // makes no check for a vertical line.
    const double d = *count * *sumXX - *sumX * *sumX;
    if (Equal(d, 0.0))
        return LineFitCode(kMathZeroDivisor);
    *intercept = (*sumY * *sumXX - *sumX * *sumXY) / d;
    *slope = (*count * *sumXY - *sumX * *sumY) / d;
    return kMathOk;
}

} // namespace

MathResult LinearFit(int n, const double* x, const double* y, double* slope, double* intercept, int minPoints)
{
    return LinearFitOf(n, HeldX{x}, y, slope, intercept, minPoints);
}

void LinearFitWithPrefix(int n, const double* x, const double* y, int prefix, int minPoints, MathResult* result,
                         double* slope, double* intercept, MathResult* prefixResult, double* prefixSlope,
                         double* prefixIntercept)
{
    LinearFitWithPrefixOf(n, HeldX{x}, y, prefix, minPoints, result, slope, intercept, prefixResult, prefixSlope,
                          prefixIntercept);
}

MathResult LinearFitAccumulate(int n, const double* x, const double* y, double* slope, double* intercept,
                               double* sumX, double* sumY, double* sumXY, double* sumXX, int* count)
{
    return LinearFitAccumulateOf(n, HeldX{x}, y, slope, intercept, sumX, sumY, sumXY, sumXX, count);
}

MathResult LinearFitInParts(int n, const FitXParts& x, const double* y, double* slope, double* intercept,
                            int minPoints)
{
    return LinearFitOf(n, x, y, slope, intercept, minPoints);
}

void LinearFitWithPrefixInParts(int n, const FitXParts& x, const double* y, int prefix, int minPoints,
                                MathResult* result, double* slope, double* intercept, MathResult* prefixResult,
                                double* prefixSlope, double* prefixIntercept)
{
    LinearFitWithPrefixOf(n, x, y, prefix, minPoints, result, slope, intercept, prefixResult, prefixSlope,
                          prefixIntercept);
}

MathResult LinearFitAccumulateInParts(int n, const FitXParts& x, const double* y, double* slope, double* intercept,
                                      double* sumX, double* sumY, double* sumXY, double* sumXX, int* count)
{
    return LinearFitAccumulateOf(n, x, y, slope, intercept, sumX, sumY, sumXY, sumXX, count);
}

// Replaces the outputs, in contrast to LinearFitAccumulate, which adds to them. They are zeroed
// before x, y and n are checked, so a call that fails there leaves zeros behind.
MathResult SumsForPairs(int n, const double* x, const double* y, double* sumX, double* sumY,
                        double* sumXY, double* sumXX, int* leftOut)
{
    if (!sumX || !sumY || !sumXY || !sumXX || !leftOut)
        return GeneralCode(kMathNullPointer);
    *sumX = *sumY = *sumXY = *sumXX = 0.0;
    *leftOut = 0;
    if (!x || !y)
        return GeneralCode(kMathNullPointer);
    if (n < 0)
        return GeneralCode(kMathBadCount);
    PairSums sums;
    AddPairs(x, y, 0, n, sums);
    *sumX = sums.sx;
    *sumY = sums.sy;
    *sumXY = sums.sxy;
    *sumXX = sums.sxx;
    *leftOut = sums.skipped;
    return kMathOk;
}

// The x are implied as 0, step, 2 * step and so on. If no y is valid, minY and maxY keep their
// starting values, with the minimum above the maximum.
MathResult SumsForEvenSteps(int n, double step, const double* y, double* sumX, double* sumY,
                            double* sumXY, double* sumXX, int* leftOut, double* minY, double* maxY)
{
    if (!sumX || !sumY || !sumXY || !sumXX || !leftOut || !minY || !maxY)
        return GeneralCode(kMathNullPointer);
    *sumX = *sumY = *sumXY = *sumXX = 0.0;
    *leftOut = 0;
    *minY = kLargestDouble;
    *maxY = -kLargestDouble;
    if (step == 0.0 || !y)
        return GeneralCode(kMathNullPointer);
    if (n < 0)
        return GeneralCode(kMathBadCount);
    if (step < 0 || IsInvalidValue(step))
        return GeneralCode(kMathOutOfDomain);
    double x = 0.0;
    // x advances in the loop header so that a skipped y still takes up its place. With step 1 and
    // an invalid y[1], y[2] is still paired with x = 2.
    for (int i = 0; i < n; ++i, x += step) {
        if (IsInvalidValue(y[i])) {
            ++*leftOut;
            continue;
        }
        *sumX += x;
        *sumY += y[i];
        *sumXY += x * y[i];
        *sumXX += x * x;
        if (y[i] < *minY)
            *minY = y[i];
        if (y[i] > *maxY)
            *maxY = y[i];
    }
    return kMathOk;
}

MathResult LinearFitEvenSteps(int n, double step, const double* y, double* slope, double* minY,
                              double* maxY)
{
    if (!slope)
        return LineFitCode(kMathNullPointer);
    *slope = 0.0;
    if (!y)
        return LineFitCode(kMathNullPointer);
    double sx, sy, sxy, sxx, lo, hi;
    int leftOut = 0;
    const MathResult rc = SumsForEvenSteps(n, step, y, &sx, &sy, &sxy, &sxx, &leftOut, &lo, &hi);
    // The range is copied out before the code is looked at. That is sound because SumsForEvenSteps
    // gets no null output here and sets lo and hi before any of its remaining checks can fail.
    if (minY)
        *minY = lo;
    if (maxY)
        *maxY = hi;
    if (rc != kMathOk)
        return rc;
    const int m = n - leftOut;
    const double d = m * sxx - sx * sx;
    // A single usable sample gives m * sxx - sx * sx = 0 and ends here; there is no separate test
    // for too few points.
    if (Equal(d, 0.0))
        return LineFitCode(kMathZeroDivisor);
    *slope = (m * sxy - sx * sy) / d;
    return kMathOk;
}

// Fits a * x^2 + b * x + c. Two kinds of input are answered without solving: one distinct x among
// more than two points sets b to the unbounded value, and equal y throughout give a flat line in c
// with a and b at 0. Anything else needs at least three distinct x.
MathResult QuadraticFit(int n, const double* x, const double* y, double* a, double* b, double* c)
{
    if (!a || !b || !c)
        return QuadFitCode(kMathNullPointer);
    *a = *b = *c = 0.0;
    if (!x || !y)
        return QuadFitCode(kMathNullPointer);

    int distinct = 0;
    MathResult rc = CountDistinctValues(n, x, &distinct);
    if (rc != kMathOk)
        return rc;
    if (n > 2 && distinct == 1) {
        *b = GetUnboundedValue();
        return kMathOk;
    }
    int reached = 0;
    rc = HasDistinctValues(n, x, 3, &reached);
    if (rc != kMathOk)
        return rc;
    if (!reached)
        return QuadFitCode(kMathTooFewDistinctX);

    double sy = 0.0;
    if ((rc = SumValues(n, y, &sy)) != kMathOk)
        return rc;
    int allEqual = 0;
    if ((rc = AreAllValidEqual(n, y, &allEqual)) != kMathOk)
        return rc;
    if (allEqual) {
        *c = y[0];
        return kMathOk;
    }

    double sxy, sx2y, sx, sx2, sx3, sx4;
    if ((rc = SumProducts(n, x, y, &sxy)) != kMathOk || (rc = SumSquaredXTimesY(n, x, y, &sx2y)) != kMathOk
        || (rc = SumValues(n, x, &sx)) != kMathOk || (rc = SumSquares(n, x, &sx2)) != kMathOk
        || (rc = SumCubes(n, x, &sx3)) != kMathOk || (rc = SumFourthPowers(n, x, &sx4)) != kMathOk)
        return rc;

    // The point count is n, all points, as the stored fits were made.
    const double count = n;
    // t, u, v and w are cofactors of the symmetric matrix of the normal equations, with rows (sx4,
    // sx3, sx2), (sx3, sx2, sx) and (sx2, sx, count), and det is expanded along the first row. For
    // (-1, 1), (0, 0), (1, 1): t = 6, u = 0, v = -4, w = 0 and det = 6 * 2 - 4 * 2 = 4, so a = (6
    // * 2 - 4 * 2) / 4 = 1 while b and c are 0.
    const double t = count * sx2 - sx * sx;
    const double u = sx2 * sx - count * sx3;
    const double v = sx3 * sx - sx2 * sx2;
    const double w = sx3 * sx2 - sx4 * sx;
    const double det = t * sx4 + u * sx3 + v * sx2;
    if (Equal(det, 0.0))
        return QuadFitCode(kMathZeroDivisor);
    *c = (v * sx2y + w * sxy + (sx4 * sx2 - sx3 * sx3) * sy) / det;
    *b = (u * sx2y + (sx4 * count - sx2 * sx2) * sxy + w * sy) / det;
    *a = (t * sx2y + u * sxy + v * sy) / det;
    return kMathOk;
}

MathResult SolveQuadratic(double a, double b, double c, double* r1, double* r2)
{
    if (!r1 || !r2)
        return kBareInvalidInput;
    *r1 = *r2 = GetNotSetValue();
    if (IsInvalidValue(a) || IsInvalidValue(b) || IsInvalidValue(c))
        return kBareInvalidInput;
    // Without a square term this is a line, and its one root is given in both outputs. It also
    // keeps the division by 2 * a below away from zero.
    if (Equal(a, 0.0)) {
        if (Equal(b, 0.0))
            return kBareNoRealRoot;
        *r1 = *r2 = -c / b;
        return kMathOk;
    }
    // r1 takes the positive square root, so r1 is the larger root when a is positive and the
    // smaller when a is negative. For x^2 - 5x + 6, d = 25 - 24 = 1, r1 = (1 + 5) / 2 = 3 and r2 =
    // (5 - 1) / 2 = 2.
    const double d = b * b - 4 * a * c;
    if (IsLessOrEqualDouble(d, 0.0, true))
        return kBareNoRealRoot;
    *r1 = (std::sqrt(d) - b) / (2 * a);
    *r2 = (-b - std::sqrt(d)) / (2 * a);
    return kMathOk;
}

MathResult EvaluateLinear(double slope, double x, double intercept, double* y)
{
    if (!y || IsInvalidValue(slope) || IsInvalidValue(x) || IsInvalidValue(intercept))
        return kBareInvalidInput;
    *y = slope * x + intercept;
    return kMathOk;
}

MathResult EvaluateQuadratic(double x, double a, double b, double c, double* y)
{
    if (!y || AnyInvalid(x, a, b, c))
        return kBareInvalidInput;
    *y = a * x * x + b * x + c;
    return kMathOk;
}

// ---------------------------------------------------------------------------
// Windows and derivative series

namespace {

// start and end are both inclusive, so start == end is a valid range of one sample and end may be
// at most n - 1.
MathResult CheckRange(int n, int start, int end)
{
    if (start < 0 || end < 0 || start > n - 1 || end > n - 1 || end < start)
        return GeneralCode(kMathBadRange);
    return kMathOk;
}

}  // namespace

// Fits the samples start..end against x = 0, step, 2 * step, always counted from the window's own
// start. Moving the origin does not alter the slope, so the intercept is dropped. When the fit
// itself fails, slope holds the 0 set there and not the not-set value, so the code must be
// checked.
MathResult WindowSlope(int n, const double* values, int start, int end, double step, double* slope,
                       int minPoints)
{
    if (!slope)
        return GeneralCode(kMathNullPointer);
    *slope = GetNotSetValue();
    if (!values)
        return GeneralCode(kMathNullPointer);
    if (n < 1)
        return GeneralCode(kMathBadCount);
    if (const MathResult rc = CheckRange(n, start, end); rc != kMathOk)
        return rc;
    const int count = end - start + 1;
    // Moving slopes call this once a sample over short windows: their x
    // values sit on the stack.
    constexpr int kOnStack = 64;
    double local[kOnStack];
    std::unique_ptr<double[]> heap;
    double* x = local;
    if (count > kOnStack) {
        // The nothrow form turns a failed allocation into kMathNoMemory instead of an exception,
        // and the unique_ptr frees the buffer on all paths out.
        heap.reset(new (std::nothrow) double[count]);
        if (!heap)
            return GeneralCode(kMathNoMemory);
        x = heap.get();
    }
    for (int k = 0; k < count; ++k)
        x[k] = k * step;
    double intercept = 0.0;
    return LinearFit(count, x, values + start, slope, &intercept, minPoints);
}

// The window's inclusive bounds become a count and an offset pointer for LinearFitEvenSteps.
// minimum and maximum may be null if the range is not wanted.
MathResult WindowSlopeAndRange(int n, const double* values, int start, int end, double step,
                               double* slope, double* minimum, double* maximum)
{
    if (!slope)
        return GeneralCode(kMathNullPointer);
    *slope = GetNotSetValue();
    if (!values)
        return GeneralCode(kMathNullPointer);
    if (n <= 0)
        return GeneralCode(kMathBadCount);
    if (const MathResult rc = CheckRange(n, start, end); rc != kMathOk)
        return rc;
    return LinearFitEvenSteps(end - start + 1, step, values + start, slope, minimum, maximum);
}

// Looks for the largest signed slope, so a steep fall does not win over a gentle rise. If no
// window in first..last can be fitted, the code is still kMathOk and bestIndex stays -1.
MathResult FindSteepestWindow(int n, const double* values, int first, int last, int window,
                              double step, double* bestSlope, int* bestIndex)
{
    if (!bestSlope || !bestIndex)
        return GeneralCode(kMathNullPointer);
    *bestSlope = -kLargestDouble;
    *bestIndex = -1;
    if (!values)
        return GeneralCode(kMathNullPointer);
    if (n <= 0)
        return GeneralCode(kMathBadCount);
    if (const MathResult rc = CheckRange(n, first, last); rc != kMathOk)
        return rc;
    if (step <= 0)
        return GeneralCode(kMathOutOfDomain);
    const int h = window / 2;
    for (int i = first; i <= last; ++i) {
        // The window reaches h samples to both sides, so windows of 4 and 5 both cover five
        // samples. Positions whose window would leave the series are passed over, not shortened.
        if (i - h < 0 || i + h > n - 1)
            continue;
        double slope = 0.0;
        // The strict comparison keeps the earliest position among equal slopes.
        if (WindowSlope(n, values, i - h, i + h, step, &slope, 0) == kMathOk && slope > *bestSlope) {
            *bestSlope = slope;
            *bestIndex = i;
        }
    }
    return kMathOk;
}

bool AreAllValid(const double* values, int count)
{
    // The largest magnitude is kept in four lanes side by side, so that the
    // test needs no branch per value.
    double largest[4] = {0.0, 0.0, 0.0, 0.0};
    int i = 0;
    for (; i + 4 <= count; i += 4)
        for (int lane = 0; lane < 4; ++lane) {
            const double magnitude = std::fabs(values[i + lane]);
            largest[lane] = magnitude > largest[lane] ? magnitude : largest[lane];
        }
    for (; i < count; ++i) {
        const double magnitude = std::fabs(values[i]);
        largest[0] = magnitude > largest[0] ? magnitude : largest[0];
    }
    for (const double magnitude : largest)
        if (IsInvalidValue(magnitude))
            return false;
    return true;
}

// With offsets c_j = j - (m - 1) / 2 from the window's middle the slope is
// sum(c_j * y_j) / (step * sum(c_j^2)), and sum(c_j^2) = m (m^2 - 1) / 12:
// only the sums of y_j and of j * y_j are kept. Values enter relative to the
// first value of the stretch so that they keep their digits.
bool SlidingEvenSlopes(const double* values, int windows, int m, double step, double* slopes)
{
    if (!values || !slopes || windows < 1 || m < 2)
        return false;
    // Neighbouring windows differ by one sample, so `windows` windows of m values read windows + m
    // - 1 samples in all.
    const int samples = windows + m - 1;
    // All samples are tested beforehand, because a single invalid value added to the running sums
    // would spoil each slope after it. False means that nothing was written.
    if (!AreAllValid(values, samples))
        return false;
    const double count = static_cast<double>(m);
    const double middle = (count - 1.0) / 2.0;
    const double scale = 12.0 / (step * count * (count * count - 1.0));
    const double anchor = values[0];
    double sumY = 0.0;
    double sumJY = 0.0;
    for (int j = 0; j < m; ++j) {
        const double y = values[j] - anchor;
        sumY += y;
        sumJY += static_cast<double>(j) * y;
    }
    // For the values 1, 3, 5, 9 with m = 3 and step 1, middle is 1, scale 0.5 and the anchored
    // values 0, 2, 4, 8. The first window has sumY = 6 and sumJY = 10, which gives (10 - 6) * 0.5
    // = 2. The next has sumJY = 10 + (0 + 2 * 8) - 6 = 20 and sumY = 14, which gives 3.
    slopes[0] = (sumJY - middle * sumY) * scale;
    const double newest = count - 1.0;
    for (int p = 1; p < windows; ++p) {
        const double out = values[p - 1] - anchor;
        const double in = values[p + m - 1] - anchor;
        // sum j*y over the next window: every offset one less, the leaving
        // value gone (it had offset 0), the new one at offset m - 1.
        sumJY += (out + newest * in) - sumY;
        // sumJY has to be updated before this line, since its step needs the sum of the window
        // being left.
        sumY += in - out;
        slopes[p] = (sumJY - middle * sumY) * scale;
    }
    return true;
}

namespace {

// Four values side by side, one of each of four stretches.
using SlopeQuad = double __attribute__((vector_size(32)));

// SlidingEvenSlopes over four stretches of `windows` windows side by side:
// stretch k starts at values + k * windows and writes slopes + k * windows.
// Each lane takes its stretch through the very steps SlidingEvenSlopes
// takes, in its order (compare, subtract, multiply, add; nothing fused), so
// the slopes are those of the four calls to the digit; the four running
// sums do not wait for each other. False, with nothing written, when a value
// of any of the four stretches is invalid.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
bool SlidingEvenSlopesFour(const double* values, int windows, int m, double step, double* slopes)
{
    const int samples = windows + m - 1;
    const std::ptrdiff_t w = windows;
    // All four stretches are tested before the first write, so the caller can redo the whole block
    // another way after false. Each stretch reads m - 1 samples into the next, and the last one as
    // far beyond its own windows, so the caller must make sure those samples exist.
    for (int k = 0; k < 4; ++k)
        if (!AreAllValid(values + k * w, samples))
            return false;
    const double count = static_cast<double>(m);
    const double middle = (count - 1.0) / 2.0;
    const double scale = 12.0 / (step * count * (count * count - 1.0));
    const double newest = count - 1.0;
    const double* v0 = values;
    const double* v1 = values + w;
    const double* v2 = values + 2 * w;
    const double* v3 = values + 3 * w;
    const SlopeQuad anchor = {v0[0], v1[0], v2[0], v3[0]};
    SlopeQuad sumY = {0.0, 0.0, 0.0, 0.0};
    SlopeQuad sumJY = {0.0, 0.0, 0.0, 0.0};
    for (int j = 0; j < m; ++j) {
        const SlopeQuad y = SlopeQuad{v0[j], v1[j], v2[j], v3[j]} - anchor;
        sumY += y;
        sumJY += static_cast<double>(j) * y;
    }
    // Captures the sums by reference and is therefore called after both have been moved to window
    // p. The four lanes go to places w apart in slopes.
    auto put = [&](std::ptrdiff_t p) {
        const SlopeQuad slope = (sumJY - middle * sumY) * scale;
        slopes[p] = slope[0];
        slopes[w + p] = slope[1];
        slopes[2 * w + p] = slope[2];
        slopes[3 * w + p] = slope[3];
    };
    put(0);
    for (std::ptrdiff_t p = 1; p < w; ++p) {
        const std::ptrdiff_t o = p - 1;
        const std::ptrdiff_t i = p + m - 1;
        const SlopeQuad out = SlopeQuad{v0[o], v1[o], v2[o], v3[o]} - anchor;
        const SlopeQuad in = SlopeQuad{v0[i], v1[i], v2[i], v3[i]} - anchor;
        sumJY += (out + newest * in) - sumY;
        sumY += in - out;
        put(p);
    }
    return true;
}

// Whether the plain fit (WindowSlope) succeeds on every window of m valid
// values at x = 0, step, ...: the x differ, their divisor is not zero within
// the tolerance, and m points are enough. Such windows may slide.
bool EvenFitHolds(int m, double step, int minPoints)
{
    if (m < 2 || (minPoints > 0 && m < minPoints))
        return false;
    double sx = 0.0;
    double sxx = 0.0;
    bool differs = false;
    for (int k = 0; k < m; ++k) {
        const double x = k * step;
        if (IsInvalidValue(x))
            return false;
        differs = differs || !IsEqualDouble(x, 0.0, true);
        sx += x;
        sxx += x * x;
    }
    return differs && !Equal(m * sxx - sx * sx, 0.0);
}

}  // namespace

// On success series receives a new array of n slopes that the caller releases with delete[].
// Samples without a full window, or whose fit fails, hold kLargestDouble.
MathResult MovingSlope(int n, const double* values, double step, int window, double** series,
                       int minPoints)
{
    if (!values || !series)
        return GeneralCode(kMathNullPointer);
    *series = nullptr;
    if (n <= 0)
        return GeneralCode(kMathBadCount);
    if (step == 0.0 || window < 1)
        return GeneralCode(kMathOutOfDomain);
    double* out = new (std::nothrow) double[n];
    if (!out)
        return GeneralCode(kMathNoMemory);
    // The window of sample i: i - h .. i + h, or i .. i + 1 for h = 0; m
    // values from i - back. Samples first..last have theirs in the series.
    const int h = window / 2;
    const int back = h;
    const int m = h == 0 ? 2 : 2 * h + 1;
    const int first = back;
    // With n = 10 and window = 5, h is 2, m is 5 and the samples 2 to 7 have a full window,
    // leaving 0, 1, 8 and 9 to be marked. With window = 1 two samples are used and the last sample
    // has no window.
    const int last = n - m + back;
    for (int i = 0; i < n && i < first; ++i)
        out[i] = kLargestDouble;
    // For a series shorter than the window, last falls below first. Starting at the larger of the
    // two bounds then marks all remaining samples and keeps the index from going negative.
    for (int i = last + 1 > first ? last + 1 : first; i < n; ++i)
        out[i] = kLargestDouble;
    // Stretches of valid values slide; a stretch holding an invalid value
    // is fitted window by window (the fit leaves such values out).
    const bool slides = EvenFitHolds(m, step, minPoints);
    // Starting afresh after 1024 windows keeps rounding errors in the running sums from building
    // up along a long series, and confines the slower window-by-window path to the stretch that
    // holds an invalid value.
    constexpr int kStretch = 1024;
    auto stretch = [&](int c) {
        const int windows = last - c + 1 < kStretch ? last - c + 1 : kStretch;
        if (slides && SlidingEvenSlopes(values + (c - back), windows, m, step, out + c))
            return;
        for (int i = c; i < c + windows; ++i) {
            double slope = 0.0;
            out[i] = WindowSlope(n, values, i - back, i - back + m - 1, step, &slope, minPoints) == kMathOk
                         ? slope
                         : kLargestDouble;
        }
    };
    int c = first;
    // Four whole stretches at a time side by side, each as it would be
    // alone; four holding an invalid value go one by one.
    for (; slides && c + 4 * kStretch - 1 <= last; c += 4 * kStretch)
        if (!SlidingEvenSlopesFour(values + (c - back), kStretch, m, step, out + c))
            for (int k = 0; k < 4; ++k)
                stretch(c + k * kStretch);
    for (; c <= last; c += kStretch)
        stretch(c);
    *series = out;
    return kMathOk;
}

// Takes the slope of the slope with the same step and window. The caller gets two arrays to
// release with delete[], or two null pointers on failure.
MathResult MovingSlopeTwice(int n, const double* values, double step, int window, double** first,
                            double** second, int minPoints)
{
    if (first)
        *first = nullptr;
    if (second)
        *second = nullptr;
    if (!values || !first || !second)
        return GeneralCode(kMathNullPointer);
    if (n <= 0)
        return GeneralCode(kMathBadCount);
    if (step == 0.0 || window <= 0)
        return GeneralCode(kMathOutOfDomain);
    MathResult rc = MovingSlope(n, values, step, window, first, minPoints);
    if (rc != kMathOk)
        return rc;
    // The second pass reads the output of the first, including the entries marked with
    // kLargestDouble at its ends.
    rc = MovingSlope(n, *first, step, window, second, minPoints);
    if (rc != kMathOk) {
        // The first series is complete at this point but is given up, so that a failure does not
        // leave the caller with half a result to free.
        delete[] *first;
        *first = nullptr;
    }
    return rc;
}

// first is optional, second is not. The first series is computed in either case because the second
// is derived from it.
MathResult ComputeDerivatives(int n, const double* values, double step, int window, double** second,
                              int minPoints, double** first)
{
    double* firstSeries = nullptr;
    if (first)
        *first = nullptr;
    const MathResult rc = MovingSlopeTwice(n, values, step, window, &firstSeries, second, minPoints);
    // Without a receiver the series is freed here. After a failure firstSeries is null, for which
    // delete[] does nothing.
    if (first)
        *first = firstSeries;
    else
        delete[] firstSeries;
    return rc;
}

// ---------------------------------------------------------------------------
// Smoothing and ramps

namespace {

// The mean of source[j - width .. j + width - 1] within 0..n-1; 0 when empty.
double WindowMean(const double* source, int n, int j, int width)
{
    // The window holds 2 * width values, one more behind j than ahead, since j itself belongs to
    // the upper half. Near the ends it is cut and the mean taken over what remains: for {2, 4, 9}
    // and width 1, index 1 gives (2 + 4) / 2 = 3 and index 0 gives 2.
    const int lo = j - width < 0 ? 0 : j - width;
    const int hi = j + width - 1 > n - 1 ? n - 1 : j + width - 1;
    if (hi < lo)
        return 0.0;
    double sum = 0.0;
    for (int k = lo; k <= hi; ++k)
        sum += source[k];
    return sum / (hi - lo + 1);
}

MathResult SmoothIndices(double* values, int n, int lo, int hi, int width)
{
    // The means are taken from a copy. Writing in place would feed values already smoothed into
    // the windows of later indices.
    std::unique_ptr<double[]> source(new (std::nothrow) double[n]);
    if (!source)
        return GeneralCode(kMathNoMemory);
    for (int k = 0; k < n; ++k)
        source[k] = values[k];
    for (int j = lo; j <= hi; ++j)
        values[j] = WindowMean(source.get(), n, j, width);
    return kMathOk;
}

}  // namespace

MathResult SmoothMovingAverage(double* values, int n, int width)
{
    if (n <= 0 || width < 0 || !values)
        return kBareOutOfDomain;
    return SmoothIndices(values, n, 0, n - 1, width);
}

MathResult SmoothRange(double* values, int n, int start, int end, int width)
{
    if (n <= 0 || width < 0 || !values)
        return kBareOutOfDomain;
    // Rewrites more than start..end: the range grows by width on both sides, cut to the array.
    // With start = 10, end = 12 and width = 2, the indices 8 to 14 are smoothed.
    const int lo = start - width < 0 ? 0 : start - width;
    const int hi = end + width > n - 1 ? n - 1 : end + width;
    if (hi < lo)
        return kBareOutOfDomain;
    return SmoothIndices(values, n, lo, hi, width);
}

// Writes evenly rising or falling values from a at start to b at end, both inclusive. For n = 5, a
// = 0, b = 8 over 0..4 the step is 2 and the values are 0, 2, 4, 6, 8.
MathResult FillRamp(int n, double* values, double a, double b, int start, int end)
{
    if (!values)
        return GeneralCode(kMathNullPointer);
    if (n < 1)
        return GeneralCode(kMathBadCount);
    // The order of the bounds is tested before negative ones are replaced, so -1 for both fills
    // the whole array, while start = 0 with end = -1 is a bad range.
    if (start >= n || end >= n || end < start)
        return GeneralCode(kMathBadRange);
    if (start < 0)
        start = 0;
    if (end < 0)
        end = n - 1;
    // Computed after the bounds are settled, so that a falls on the first index really written. A
    // range of one element gets a, and b is not used.
    const double step = (end > start) ? (b - a) / (end - start) : 0.0;
    double v = a;
    for (int k = start; k <= end; ++k, v += step)
        values[k] = v;
    return kMathOk;
}
