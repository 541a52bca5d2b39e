#pragma once
// The summary table of one set point of a furnace survey report: per probe
// of the run its minimum, maximum, average, spread and deviations in the
// set point's window, the probes that lead, lag and mark the extremes,
// process capability and the corrections applied at the set point.

#include <memory>

class CDC;
class CFont;
class CLoggerColors;
class CProbeColors;
class CFurnaceSurveyAnalysisDisplayOptions;
class CFurnaceSurveyAnalysisParameters;
class CFurnaceSurveyAnalysisResults;
class CMaxSpreadReportGrid;
class CUnitsFormatter;
class CVekfile;

struct SFurnaceSurveyTableInput
{
    CVekfile* run = nullptr;
    const CFurnaceSurveyAnalysisResults* results = nullptr;
    const CFurnaceSurveyAnalysisParameters* parameters = nullptr;
    const CFurnaceSurveyAnalysisDisplayOptions* display = nullptr;
    const CUnitsFormatter* units = nullptr;
    bool roundE29 = false;
    // Runs that carry a correction of kind 0 and of kind 1.
    int loggerCorrectionRuns = 0;
    int probeCorrectionRuns = 0;
    CFont* boldFont = nullptr;
    CFont* textFont = nullptr;
    CFont* titleFont = nullptr;
    // What the probe headings are drawn with.
    const CProbeColors* probeColours = nullptr;
    const CLoggerColors* loggerColours = nullptr;
    int reportType = 0;
};

// The rows of the table.
enum EFurnaceSurveyTableRow
{
    kSurveyRowHeading = 0,
    kSurveyRowProbes = 1,
    kSurveyRowClass = 2,
    kSurveyRowMinimum = 3,
    kSurveyRowMaximum = 4,
    kSurveyRowAverage = 5,
    kSurveyRowSpread = 6,
    kSurveyRowOverallSpread = 7,
    kSurveyRowDeviation = 8,
    kSurveyRowExtremeDeviation = 9,
    kSurveyRowLag = 10,
    kSurveyRowCapability = 11,
    kSurveyRowOverallCapability = 12,
    kSurveyRowLoggerCorrection = 13,
    kSurveyRowProbeCorrection = 14,
    kSurveyTableRows = 15,
};

// One column per enabled temperature probe of the run and, for a run of a
// multi-logger set, of each visible member of the set, run after run; each
// member's probes read the member's own survey results. Null when an input
// is missing or the set point does not exist.
std::unique_ptr<CMaxSpreadReportGrid> BuildFurnaceSurveySetPointTable(CDC* dc, const SFurnaceSurveyTableInput& input,
                                                                      int setPoint);
// Whether a furnace survey report has anything to show: the run's recipe
// holds survey parameters and at least one enabled temperature probe of
// the run or of a visible member of its multi-logger set takes part in the
// survey (not excluded, selected).
bool HasSurveyProbes(const CVekfile* run);
// Halves go to the even neighbour (ASTM E29).
double RoundHalfEven(double value, int decimals);
