#pragma once
// Numeric helpers shared by the whole program: the reserved "not set" and
// "unbounded" magnitudes, tolerant comparisons, rounding rules, sorting with
// a companion array, extremes and power sums, and the result-code layout that
// every routine of the maths library reports through.
//
// Every routine is stateless and reentrant. Routines that take arrays take a
// signed count and a pointer; entries that are not valid values (see
// IsInvalidValue) are left out of every statistic.

#include "kalvix/foundation/maths/unset.h"

#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------
// Result codes
// ---------------------------------------------------------------------------

// 0 for success; otherwise 0x80000000 | (0x720 + module) << 16 | reason,
// i.e. 0x872M00RR. A few routines return a bare reason number (4, 11, 15).
using MathResult = std::uint32_t;

constexpr MathResult kMathOk = 0;
constexpr std::uint32_t kMathFacility = 0x720;

enum MathModule : std::uint32_t {
    kMathModuleGeneral = 0,   // statistics, sums, extremes, lines, windows
    kMathModuleLineFit = 1,   // straight-line least squares
    kMathModuleQuadFit = 2,   // quadratic least squares
    kMathModuleStdDev = 3,    // standard deviations
    kMathModuleSort = 4,      // sorting
    kMathModulePeak = 5,      // peak and extreme search
    kMathModuleSolve = 6,     // linear system solve
    kMathModuleLU = 7,        // LU decomposition and back-substitution
    kMathModuleMatrix = 8,    // dense matrix inverse and product
};

enum MathReason : std::uint32_t {
    kMathNullPointer = 0x01,       // a required array or output pointer is null
    kMathBadCount = 0x02,          // a count or size is negative (or zero where one is needed)
    kMathNoMemory = 0x03,          // a temporary array was not obtained
    kMathNoValidValue = 0x04,      // no valid value among the inputs
    kMathZeroDivisor = 0x05,       // divisor or determinant zero within 1e-9
    kMathInvalidDivisor = 0x06,    // the divisor itself is invalid
    kMathTooFewValues = 0x07,      // too few values for a mean / deviation
    kMathTooFewDistinctX = 0x08,   // fewer distinct x values than the fit needs
    kMathNegativePower = 0x09,     // a negative power was asked
    kMathBadVariance = 0x0a,       // variance negative or not positive
    kMathOutOfDomain = 0x0b,       // parameter outside its domain / invalid input
    kMathBadWindow = 0x0c,         // window width outside 1..count
    kMathPeakWindowTooSmall = 0x0d,
    kMathZeroMaxPeaks = 0x0e,
    kMathNoRealRoot = 0x0f,        // bare 15 only
    kMathNotSquare = 0x10,
    kMathBadPermutation = 0x11,
    kMathBadMatrixSize = 0x12,
    kMathSingular = 0x13,
    kMathDimensionMismatch = 0x14,
    kMathBadRange = 0x15,
    kMathVerticalLine = 0x16,
    kMathNoValidInRange = 0x17,
    kMathTooFewPoints = 0x18,
};

// The composed code of a module and a reason, e.g. (4, 1) -> 0x87240001.
constexpr MathResult MakeMathResult(std::uint32_t module, std::uint32_t reason)
{
    return 0x80000000u | ((kMathFacility + module) & 0x7FFFu) << 16 | reason;
}

// ---------------------------------------------------------------------------
// Reserved values
// ---------------------------------------------------------------------------

// A value that was never measured or has no result: any double of this
// magnitude or more is invalid (unset.h holds the markers and their tests).
constexpr double kNotSetValue = kUnsetInvalid;
// Tolerance of the numeric comparisons.
constexpr double kNumericTolerance = 1e-9;

inline double GetNotSetValue() { return kNotSetValue; }
inline double GetUnboundedValue() { return kUnboundedValue; }

bool IsUnboundedValue(double x);

// ---------------------------------------------------------------------------
// Comparisons (tolerance 1e-9, both bounds strict). With checkInvalid set,
// equality is false when either operand is invalid; the or-equal forms test
// equality first, then fail on an invalid operand; the strict forms are false
// when equal or when an operand is invalid.
// ---------------------------------------------------------------------------

// Inline: the analyses call it once a sample.
inline bool IsEqualDouble(double a, double b, bool checkInvalid = true)
{
    if (checkInvalid && (IsInvalidValue(a) || IsInvalidValue(b)))
        return false;
    const double d = a - b;
    return d > -kNumericTolerance && d < kNumericTolerance;
}
bool IsGreaterOrEqualDouble(double a, double b, bool checkInvalid = true);
bool IsGreaterDouble(double a, double b, bool checkInvalid = true);
bool IsLessOrEqualDouble(double a, double b, bool checkInvalid = true);
bool IsLessDouble(double a, double b, bool checkInvalid = true);

// trunc(10^decimals * a + 0.5) == trunc(10^decimals * b + 0.5), in 64 bits.
bool IsEqualAtDecimals(double a, double b, int decimals);
// tolerance >= |a - b|
bool IsWithinTolerance(double a, double b, double tolerance);
// a - b > tolerance
bool IsDifferenceAbove(double a, double b, double tolerance);
// both below zero, or both zero or above
bool HaveSameSign(double a, double b);
// min(b, c) <= x <= max(b, c)
bool IsBetween(double x, double b, double c);
// reference -/+ reference * percent / 100 contains x (false for a negative
// reference, whose bounds cross).
bool IsWithinPercent(double reference, double x, double percent);

// ---------------------------------------------------------------------------
// Rounding (truncations toward zero; halves away from zero)
// ---------------------------------------------------------------------------

// x printed with "%.*f" (C locale) and read back.
double RoundToDecimals(double x, int decimals);
double RoundToOneDecimal(double x);
// Nearest multiple of an integer step, sign of x kept; step <= 0 returns x.
double RoundToNearestMultiple(double x, int step);
// Rounds to a step below 1 in magnitude (grid = step truncated to 1 to 3
// decimals); other steps return x unchanged.
double RoundToFractionalStep(double x, double step);

// ---------------------------------------------------------------------------
// Sets of values (module 0)
// ---------------------------------------------------------------------------

// *allEqual = 1 unless two valid values differ by 1e-9 or more.
MathResult AreAllValidEqual(int n, const double* values, int* allEqual);
// *allEqual = 1 only when at least two valid values exist and all equal the
// first; *differs = 1 when a valid value differs from the first.
MathResult CheckAllEqual(int n, const double* values, int* differs, int* allEqual);
// *reached = 1 when the array holds at least k distinct valid values.
MathResult HasDistinctValues(int n, const double* values, int k, int* reached);
// Number of distinct valid values (values within 1e-9 of the start of a run
// of the sorted copy count once).
MathResult CountDistinctValues(int n, const double* values, int* count);

// ---------------------------------------------------------------------------
// Sorting (module 4). The quicksorts sort the closed range lo..hi ascending
// in place; the companion forms apply every exchange to the companion array
// too. Not stable.
// ---------------------------------------------------------------------------

void QuickSort(double* values, int lo, int hi);
void QuickSortWithIndex(double* values, int* indices, int lo, int hi);
void QuickSortWithCompanion(double* values, void** companion, int lo, int hi);
void QuickSortInts(int* values, int lo, int hi);

MathResult SortAscending(int n, double* values);
MathResult SortIntsAscending(int n, int* values);
// Sorts the values and hands back the permutation that was applied
// (indices[k] = original position of the k-th sorted value). With
// ascending == 0 both arrays are the ascending result reversed.
MathResult ArgSort(int n, double* values, std::vector<int>* indices, int ascending);
// As ArgSort, with a companion array the caller fills (indices or record
// pointers).
MathResult SortWithCompanion(int n, double* values, int* companion, int ascending);
MathResult SortWithCompanion(int n, double* values, void** companion, int ascending);

// ---------------------------------------------------------------------------
// Extremes (module 0). Outputs receive their start values before the
// arguments are checked.
// ---------------------------------------------------------------------------

// Largest valid value, first index among equal ones; index may be null.
MathResult FindMaximum(int n, const double* values, double* maximum, int* index = nullptr);
// Largest of the FindMaximum results of m arrays of n values.
MathResult FindMaximumOfArrays(int m, int n, const double* const* arrays, double* maximum);
MathResult FindMinimum(int n, const double* values, double* minimum);
MathResult FindMaxMin(int n, const double* values, double* maximum, double* minimum);
// signFilter 0: only valid values below zero; 1: only zero or above; any
// other value: all valid values. With absolute set the comparisons use
// |value| while the outputs receive the signed values. Index pointers may be
// null.
MathResult GetExtremesAndMean(int n, const double* values, double* maximum, double* minimum,
                              double* mean, int absolute, int* maxIndex, int* minIndex,
                              int signFilter);
// sign 0 keeps the values below zero, any other sign the values of zero or more.
MathResult GetSignExtremesAndMean(int n, const double* values, double* maximum, double* minimum,
                                  double* mean, int sign);
// Widens minimum and maximum to the values as the tests v < minimum and
// v > maximum do one value after the other (a NaN changes nothing); with
// readingsOnly the samples without a reading (kUnsetNoReading or more) are
// passed over. Four lanes side by side, without a branch per value.
void WidenRange(int n, const double* values, bool readingsOnly, double& minimum, double& maximum);
// Largest rise and steepest fall between neighbours (no validity test).
// Returns the bare 11 for a null array or n == 0.
MathResult GetStepRange(const double* values, int n, double* maxStep, double* minStep);

// ---------------------------------------------------------------------------
// Sums (module 0); the output starts at 0.
// ---------------------------------------------------------------------------

MathResult SumPowers(int n, const double* values, int k, double* sum);
MathResult SumValues(int n, const double* values, double* sum);
MathResult SumSquares(int n, const double* values, double* sum);
MathResult SumCubes(int n, const double* values, double* sum);
MathResult SumFourthPowers(int n, const double* values, double* sum);
// Sum of x*y over the pairs in which both are valid.
MathResult SumProducts(int n, const double* x, const double* y, double* sum);
// Sum of x*x*y over the same pairs.
MathResult SumSquaredXTimesY(int n, const double* x, const double* y, double* sum);
// Multiplies every valid value by 1/d in place.
MathResult ScaleValues(double d, int n, double* values);

