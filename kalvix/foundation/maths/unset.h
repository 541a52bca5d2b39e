// The reserved values that stand for "no value" in runs, results, settings
// and stored files, and the tests for them. Every marker lies below 2^53,
// where a double still holds each whole number, so markers compare exactly.
//
// Samples: a value of kUnsetNoReading or more holds no reading; the values
// just above it are status markers a logger or an edit leaves in a trace.
// Results, limits and settings: kUnsetValue (9e15) is "not set"; the result
// test IsUnsetValue is one-sided and starts at kUnsetGap. The program-wide
// invalid test is two-sided and starts at kUnsetInvalid in magnitude.
//
// The checks here keep the thresholds each kind of value has always used;
// a sample is tested with IsUnsetSample, never with IsUnsetValue, which
// would take the status markers below kUnsetGap for readings.
#pragma once

#include <cmath>

// A result, limit or setting without a value; also the value of a sample
// index outside a trace.
constexpr double kUnsetValue = 9000000000000000.0;

// A sample without a reading (also what blanking a sample leaves). Every
// value from here up is a marker, not a reading.
constexpr double kUnsetNoReading = 8999999999999990.0;
// Status markers of a sample (display texts in brackets).
constexpr double kUnsetBrokenConnection = kUnsetNoReading + 1.0; // "*BC*"
constexpr double kUnsetNotConnected = kUnsetNoReading + 2.0;     // "*NC*"
constexpr double kUnsetEventMark = kUnsetNoReading + 3.0;        // "*BZ*", an event mark
constexpr double kUnsetNoValueAtTime = kUnsetNoReading + 4.0;    // "*NA*", no value at that time
constexpr double kUnsetBadProbe = kUnsetNoReading + 6.0;         // "*BP*"
constexpr double kUnsetAboveRange = kUnsetNoReading + 7.0;       // "*HI*"
constexpr double kUnsetBelowRange = kUnsetNoReading + 8.0;       // "*LO*"
// Open circuit ("*OC*"), also a gap left by resampling; from here up a
// result value is not set.
constexpr double kUnsetGap = kUnsetNoReading + 9.0;
// One below the sample markers: a humidity reference that is missing.
constexpr double kUnsetMissingReference = kUnsetNoReading - 1.0;

// From this magnitude up a value is invalid (never measured, no result);
// the zoom's empty value range runs from it down to its negative.
constexpr double kUnsetInvalid = 8999999999999900.0;
// Valid, one below the invalid values: a vertical slope, a missing
// threshold, the start of running minima (its negative starts maxima).
constexpr double kUnboundedValue = kUnsetInvalid - 1.0;

// The version-4 run files' search for the first sample above a level takes
// no sample from here up.
constexpr double kUnsetLegacySampleLimit = 8999999999000000.0;

// The largest finite double, a start or filler value of several routines
// and the "no value" of some results.
constexpr double kLargestDouble = 1.7976931348623157e308;

// A time (milliseconds) without value: the largest long long.
constexpr long long kUnsetTime = 9223372036854775807LL;
// A time that is not set as times are written; a count at or above it
// reads as not set.
constexpr long long kTimeNotSet = kUnsetTime - 1;

// A sample that holds no reading: kUnsetNoReading or more.
constexpr bool IsUnsetSample(double value) { return value >= kUnsetNoReading; }
// A result value that is not set: kUnsetGap or more (one-sided).
constexpr int IsUnsetValue(double value) { return value >= kUnsetGap ? 1 : 0; }
// Invalid: a magnitude of kUnsetInvalid or more.
constexpr bool IsInvalidValue(double x) { return x >= kUnsetInvalid || x <= -kUnsetInvalid; }
constexpr bool IsValidValue(double x) { return !IsInvalidValue(x); }
// Valid and not infinite nor NaN: below kUnsetInvalid in magnitude.
inline bool IsValidFiniteValue(double x) { return std::isfinite(x) && std::fabs(x) < kUnsetInvalid; }
constexpr bool IsUnsetTime(long long milliseconds) { return milliseconds == kUnsetTime; }
constexpr bool IsTimeNotSet(long long milliseconds) { return milliseconds >= kTimeNotSet; }
