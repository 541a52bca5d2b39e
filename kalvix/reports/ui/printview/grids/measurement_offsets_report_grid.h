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
class CVekfile;
struct SListGridFonts;

// The offsets table of one probe set: two heading rows, then a row a set
// point with its reference, readings, offsets and their mean in the user's
// unit (2 decimals). Corrections that take one reading a point merge the
// readings and the offsets into one column each. roundE29: the mean offset
// is rounded half to even. None without units.
std::unique_ptr<CReportGrid> BuildProbeSetOffsetsGrid(CDC* dc, const CMeasurementCorrectionProbes& set, bool single,
                                                      const CUnitsFormatter* units, const SListGridFonts& fonts,
                                                      int width, bool roundE29 = false);

struct SProbeSetDetailsInput
{
    const CMeasurementCorrection* correction = nullptr;
    int set = 0;
    // The last set whose probes are listed (a group of sets; -1: set only).
    int lastSet = -1;
    // 0 logger offsets, 1 probe corrections.
    int kind = 0;
    // The run whose probes the set covers; none: every probe of the set.
    const CVekfile* run = nullptr;
    // The thermocouple usage total is listed (when it has a time).
    bool thermocoupleTotals = false;
    const CUnitsFormatter* units = nullptr;
};

// The details printed above a probe set's table, a label and a value a row,
// without borders: the source file (when the correction was merged from
// several), name, descriptions, date, the probes covered and the
// thermocouple usage total. None without a correction, its set or units.
std::unique_ptr<CReportGrid> BuildProbeSetDetailsGrid(CDC* dc, const SProbeSetDetailsInput& input,
                                                      const SListGridFonts& fonts, int width);
// Whether a correction takes one reading a set point.
bool IsSingleReadingCorrection(const CMeasurementCorrection& correction);
