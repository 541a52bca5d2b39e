#pragma once
// Blocks of the furnace survey report: the survey details table and the
// probe lists of the set-point summary.

#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CDC;
class CFont;
class CFurnaceSurveyDetails;
class CReportGrid;

// At most this many survey details are printed.
inline constexpr int kMaxPrintedSurveyDetails = 220;

// Two columns (label, value) of half the width each, one row per item after
// an empty row 0; empty texts print as one blank.
std::unique_ptr<CReportGrid> BuildSurveyDetailsGrid(CDC* dc, const CFurnaceSurveyDetails& details, int width,
                                                    CFont* font);

// Probe numbers as ranges: consecutive numbers become "first-last", the
// ranges separated by ", " (1, 2, 3, 5 -> "1-3, 5").
CString FormatProbeRanges(std::vector<int> probes);
