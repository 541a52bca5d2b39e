#pragma once
// The rules of the thermocouple calibration offsets: the probe sets a new
// correction grows by, the probes still free for a new spool, the check of a
// reading against its reference temperature, the reference proposed for a
// further set point and the usage record a changed thermocouple loses.
// Temperatures are in degrees Celsius; `celsius` tells the user's unit,
// which chooses the default values.

#include "platform/afx/afxstring.h"

#include <vector>

class CMeasurementCorrection;
class CMeasurementCorrectionProbes;

// A set without probes, dated 0 (valid), with one set point at the default
// reference temperature and both readings at the zero reading.
CMeasurementCorrectionProbes MakeDefaultCalibrationProbeSet(bool celsius);

// The identifier of the next thermocouple of a sequential calibration: the
// previous identifier plus one when it starts with a whole number above 0
// ("12" gives "13", "7b" gives "8"), else empty ("A1", "", "0").
CString NextCalibrationIdentifier(const CString& previous);

// Appends the set of the next probe (number = sets so far + 1). In the
// sequential flow, after a set, the new one takes the previous name, its
// reference temperatures with zero readings and the next identifier;
// otherwise it has one default set point.
void AddNextCalibrationProbeSet(CMeasurementCorrection& correction, bool sequential, bool celsius);

// The probes 1..probeCount that none of the sets before the last holds,
// ascending (the last set is the one being defined).
std::vector<unsigned> FreeCalibrationProbes(const CMeasurementCorrection& correction, int probeCount);

// How far a reading may lie from its reference: 30 degrees Celsius, or
// 60 degrees Fahrenheit for a Fahrenheit user.
double CalibrationReadingTolerance(bool celsius);
// The reading column (2 first, 3 second; the second wins when both are
// out) whose reading lies outside reference +- tolerance, 0 when both pass.
// The bounds themselves pass.
int FindCalibrationReadingOutOfTolerance(double reference, double first, double second, bool celsius);

// The reference offered for a set point added after the last one: one step
// (100 degrees Celsius, or 200 degrees Fahrenheit) above it.
double NextCalibrationReference(double lastReference, bool celsius);

// After an edit of a sequential correction: every set whose identifier was
// and is not empty and changed has its usage record cleared, since another
// thermocouple now sits on its probe. Sets past the opened ones are left.
void ClearReplacedThermocoupleUsage(CMeasurementCorrection& edited, const CMeasurementCorrection& opened);
