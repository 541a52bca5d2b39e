#pragma once
// Blocks of the furnace survey report: the survey details table and the
// probe lists of the set-point summary.

#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CAnalysis;
class CDC;
class CFont;
class CFurnaceSurveyAnalysisParameters;
class CFurnaceSurveyAnalysisResults;
class CFurnaceSurveyDetails;
class CFurnaceSurveyResult;
struct SProbeNumberOverlayIndexPair;
class CReportGrid;
class CUnitsFormatter;
class CVekfile;

// At most this many survey details are printed.
inline constexpr int kMaxPrintedSurveyDetails = 220;

// Two columns (label, value) of half the width each, one row per item after
// an empty row 0; empty texts print as one blank.
std::unique_ptr<CReportGrid> BuildSurveyDetailsGrid(CDC* dc, const CFurnaceSurveyDetails& details, int width,
                                                    CFont* font);

// Probe numbers as ranges: consecutive numbers become "first-last", the
// ranges separated by ", " (1, 2, 3, 5 -> "1-3, 5").
CString FormatProbeRanges(std::vector<int> probes);

// The set-point summary of a furnace survey report: a row a set point with
// its temperature, the lowest and the highest reading (with the probes that
// share it), the tolerance, the overall value, the overshoot state and the
// verdict.
struct SSurveySetPointSummaryInput
{
    const CVekfile* run = nullptr;
    const CFurnaceSurveyAnalysisResults* results = nullptr;
    const CFurnaceSurveyAnalysisParameters* parameters = nullptr;
    const CUnitsFormatter* units = nullptr;
    bool overallValue = false;  // the overall value column is shown
    CFont* textFont = nullptr;
    CFont* boldFont = nullptr;
    int width = 0;
};

enum ESurveySetPointSummaryColumn
{
    kSummarySetPoint = 0,
    kSummaryLowest = 1,
    kSummaryHighest = 2,
    kSummaryTolerance = 3,
    kSummaryOverall = 4,
    kSummaryOvershoot = 5,
    kSummaryVerdict = 6,
    kSummaryColumns = 7,
};

// None without the run, its results, parameters with a set point or units.
std::unique_ptr<CReportGrid> BuildSurveySetPointSummaryGrid(CDC* dc, const SSurveySetPointSummaryInput& input);
// The text of a reading shared by probes: "(1-3, 5) 600.0".
CString FormatSharedReading(const std::vector<int>& probes, int probe, const CString& value);

// A probe's result at a set point, looked up by its number in the run that
// recorded it: the run itself (with its results) or the member logger's run
// the pair names, with that run's own results. Null: no such probe.
const CFurnaceSurveyResult* FindProbeSurveyResult(const CVekfile* run, const CFurnaceSurveyAnalysisResults* results,
                                                  const SProbeNumberOverlayIndexPair& probe, int setPoint);

// The furnace survey analysis of a run: the first analysis of its first
// results set of kind 0 and category 2 that is a survey. Null: none.
const CAnalysis* FindSurveyAnalysis(const CVekfile* run);
// The run's survey worked out again with the set points' second windows
// (the highest reading inside each is the set point's overall maximum);
// the analysis keeps its flags, its results the values. False without a
// survey.
bool RecalculateSurveyWithSecondWindows(CVekfile* run);

// The probes of the run (by number) that were the hottest, and the coldest,
// at every set point of its survey; -1 where no one probe was.
struct SExtremeSurveyProbes
{
    int hottest = -1;
    int coldest = -1;
};
SExtremeSurveyProbes FindExtremeSurveyProbes(const CVekfile* run);
