// The probe column of the printed per-probe tables: which probes of a run
// and its overlays take a row (or a column), the label each shows, the gaps
// between the probe groups of the runs, and the way to a probe's results in
// the run that holds it.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <string>

class CAnalysis;
class CAnalysisResults;
class CLoggerColors;
class CProbeColors;
class CReportGrid;
class CUnitsFormatter;
class CVekfile;

// Where and how the label cells of a run's probes are written.
struct SProbeLabelCells
{
    int firstRow = 0;
    int firstColumn = 0;
    // 0: probes by probe number (number 1 of every run, then number 2 ...),
    // else run after run.
    int sortBy = 1;
    // One probe a row (else one a column).
    bool probesDownRows = true;
    // The overlays' probes as well as the base run's.
    bool allRuns = true;
    // Labels centred in that many characters (0: as they are).
    int padWidth = 0;
    int measurementType = 0;
    // How many labels at most.
    int count = 0;
    int format = 0;
    // The probe's own label after its number (probes down rows only).
    bool appendLabel = true;
    const CUnitsFormatter* units = nullptr;
    const CVekfile* run = nullptr;
    const CProbeColors* probeColours = nullptr;
    const CLoggerColors* loggerColours = nullptr;
    int reportType = 0;
};

// The label cells of the enabled probes of the measurement type, in the
// sort order: "#n" (or the built-in sensor's name), the unit, the run they
// belong to, the probe's own label; the logger's badge for the runs of a
// multi-logger set; the probe's colour. Labels are drawn at most 50
// characters long, cut with an ellipsis.
void AddProbeLabelCells(CReportGrid& grid, const SProbeLabelCells& cells);

// A gap after the last row of each group of probe rows: run after run
// (sortBy 1), or after the rows of each probe number (sortBy 0). Nothing
// with one run shown; answers the runs shown (0 without a run).
int SetProbeGroupGaps(CReportGrid& grid, int firstRow, int sortBy, int measurementType, int count,
                      const CVekfile* run, int probeNumberLimit);

// The probe's colour for text on paper (white becomes black, a light colour
// is darkened until it reads); 0 without colours.
COLORREF GetProbeTextColour(const CProbeColors* colours, int probeIndex, int runIndex);
// The unit of the probe's measurement; empty without a run or units.
std::string GetProbeUnitText(const CVekfile* run, const CUnitsFormatter* units, int probeIndex, bool global,
                             int sortBy);

// The results of the analysis at that place of results set setIndex of the
// base run (runIndex below 0) or of overlay runIndex; null when any of them
// does not exist. The analysis is handed back when asked.
CAnalysisResults* FindAnalysisResults(const CVekfile* run, int setIndex, int analysisIndex, int runIndex,
                                      CAnalysis** analysis = nullptr);
// The same by the analysis's type and instance.
CAnalysisResults* FindAnalysisResultsByType(const CVekfile* run, int setIndex, int runIndex, int type, int instance);

// The caption of an oven zone, or of the zones first to last (last -1: one
// zone), of the run's oven; empty without an oven. Zone indexes count the
// zones inside the oven from 0.
CString GetZoneCaption(const CVekfile* run, int firstZone, int numbersOnly, int useNames, int lastZone);

// The enabled probes of the measurement type over a run and its shown
// overlays.
int CountPrintedProbes(const CVekfile& run, int measurementType);
