// The tables of an SPC report: per trended item the per-probe results
// (statistics, capability indices, within specification) and its limits
// with the target, and the list of the runs the trend was computed from.
#pragma once

#include "platform/afx/types.h"

#include <memory>

class CDC;
class CFont;
class CProbeColors;
class CReportGrid;
class CTrendAnalysis;
class CTrendAnalysisDisplayOptions;
class CUnitsFormatter;

// At most this many probes of an item are listed.
inline constexpr int kMaxPrintedTrendProbes = 1000;

struct STrendGridSource
{
    const CTrendAnalysis* trend = nullptr;
    int item = 0;
    const CUnitsFormatter* units = nullptr;
    // Which columns the results table shows; null: every column.
    CTrendAnalysisDisplayOptions* display = nullptr;
    const CProbeColors* probeColours = nullptr;
    CFont* text = nullptr;
    CFont* bold = nullptr;
    CFont* title = nullptr;
    int thickPen = 6;
    bool monochrome = false;
    COLORREF alarmColour = 0x0000FF;
    COLORREF warningColour = 0x1DD7FF;
};

// The item's results a probe a row; none without its parameters or
// analysis. usedProbes (when given) receives how many probes have results,
// of which the first kMaxPrintedTrendProbes are listed.
std::unique_ptr<CReportGrid> BuildTrendResultsGrid(CDC* dc, const STrendGridSource& source,
                                                   int* usedProbes = nullptr);
// The item's limits and target, two limits (5 rows) or four (7 rows).
std::unique_ptr<CReportGrid> BuildTrendStatisticsGrid(CDC* dc, const STrendGridSource& source);
// The runs of the trend: name, folder and date, fitted into the width
// (the folder column wraps when the whole table is wider); none without
// runs.
std::unique_ptr<CReportGrid> BuildTrendFilesGrid(CDC* dc, const STrendGridSource& source, int width,
                                                 int titleRowHeight);
