// The table of the measurement offsets report: a correction file's probe
// sets, each with its set points as reference temperature, readings and
// offsets (reference less reading) in the user's unit.
#pragma once

#include <memory>

class CDC;
class CMeasurementCorrection;
class CMeasurementCorrectionProbes;
class CReportGrid;
class CUnitsFormatter;
struct SListGridFonts;

// A heading row, the file's name, then a row a set point under its set's
// identifier and probes; the second reading and offset columns are left out
// for corrections that take one reading a point. None without a correction
// or units.
std::unique_ptr<CReportGrid> BuildMeasurementOffsetsGrid(CDC* dc, const CMeasurementCorrection* correction,
                                                         const CUnitsFormatter* units, const SListGridFonts& fonts,
                                                         int width);

// The offsets table of one probe set: two heading rows, then a row a set
// point with its reference, readings, offsets and their mean in the user's
// unit (2 decimals). Corrections that take one reading a point merge the
// readings and the offsets into one column each. None without units.
std::unique_ptr<CReportGrid> BuildProbeSetOffsetsGrid(CDC* dc, const CMeasurementCorrectionProbes& set, bool single,
                                                      const CUnitsFormatter* units, const SListGridFonts& fonts,
                                                      int width);
// Whether a correction takes one reading a set point.
bool IsSingleReadingCorrection(const CMeasurementCorrection& correction);
