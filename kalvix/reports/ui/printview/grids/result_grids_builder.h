// The result grids of a report: which builder runs for which results set or
// analysis of the run, the frame every builder follows (three heading rows,
// the probe column, fonts, formats, limit marks) and the order the grids
// are paginated in.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDC;
class CGlobalOptions;
class CLoggerColors;
class CPrintRunOrder;
class CProbeColors;
class COven;
class CZoneCalculation;
class CFont;
class CPrintOptions;
class CReportGrid;
class CUnitsFormatter;
class CVekfile;

struct SResultGridContext
{
    CDC* dc = nullptr;
    CVekfile* run = nullptr;
    const CPrintOptions* options = nullptr;
    const CGlobalOptions* globalOptions = nullptr;
    CUnitsFormatter* units = nullptr;
    int reportType = 0;
    unsigned items = 0;
    int sortBy = 1;
    CFont* textFont = nullptr;
    CFont* textBoldFont = nullptr;
    CFont* largeBoldFont = nullptr;
    // The report's plain text font (the furnace survey's grids use it alone).
    CFont* normalFont = nullptr;
    int thickPen = 6;
    int thinPen = 3;
    bool monochrome = false;
    COLORREF alarmColour = 0x0000FF;
    COLORREF warningColour = 0x1DD7FF;
    // The print view's probe order and index tables (null: the builders
    // make their own) and its probe-number limit (0: the run's).
    const CPrintRunOrder* runOrder = nullptr;
    int probeNumberLimit = 0;
    // The lethality set the F0 report prints alone (-1: every set).
    int lethalitySet = -1;
    const CProbeColors* probeColours = nullptr;
    const CLoggerColors* loggerColours = nullptr;
    // The two steps that make a report whose grids are wider than the page
    // narrower, set one after the other by the print view: the first drops
    // the maximum/minimum grid's time of the minimum and the time unit of
    // the product value grid's headings, the second the minimum too.
    bool dropMinimumTime = false;
    bool dropMinimum = false;
    // The printed run is a prediction's result: the reflow summary closes
    // with the limits the prediction aimed at.
    bool predictionLimits = false;
};

// The wave-solder grids carry their own label columns; the pagination
// treats them apart.
enum class EWaveSolderGridKind { None, Split, FullRow, FullRowMarked };

struct SResultGrid
{
    std::unique_ptr<CReportGrid> grid;
    bool startsNewBand = false;
    bool startsAtColumnZero = false;
    // Cut into slices of even widths when wider than the page.
    bool evenColumnSlices = false;
    EWaveSolderGridKind waveSolder = EWaveSolderGridKind::None;
};

// One builder: (context, results set index, analysis index, analysis type)
// → a grid, or an empty entry when there is nothing to print.
using ResultGridBuilder = std::function<SResultGrid(const SResultGridContext&, int, int, int)>;

// Builders by analysis type; a combined set (kind 1) is looked up under
// kCombinedSetBuilder + its category.
inline constexpr int kCombinedSetBuilder = 1000;
ResultGridBuilder GetResultGridBuilder(int key);
// Returns the builder registered before.
ResultGridBuilder SetResultGridBuilder(int key, ResultGridBuilder builder);

class CScopedResultGridBuilder
{
public:
    CScopedResultGridBuilder(int key, ResultGridBuilder builder)
        : m_key(key), m_previous(SetResultGridBuilder(key, std::move(builder)))
    {
    }
    ~CScopedResultGridBuilder() { SetResultGridBuilder(m_key, m_previous); }
    CScopedResultGridBuilder(const CScopedResultGridBuilder&) = delete;
    CScopedResultGridBuilder& operator=(const CScopedResultGridBuilder&) = delete;

private:
    int m_key;
    ResultGridBuilder m_previous;
};

// Every grid of the report in pagination order: the grids that start a
// band of their own after the others. Equal row heights when asked.
std::vector<SResultGrid> BuildResultGrids(const SResultGridContext& context, bool equaliseRows);

// All grids get the tallest height of each heading row and one body-row
// height.
void EqualiseGridRowHeights(const std::vector<CReportGrid*>& grids);

// The frame of a grid: created on the context's device with its fonts,
// three heading rows, one heading column, the probe heading merged over the
// heading rows.
std::unique_ptr<CReportGrid> MakeResultGrid(const SResultGridContext& context, int probeRows, int dataColumns);
// The same frame on a grid of another kind, with that many heading rows.
void SetUpResultGrid(CReportGrid& grid, const SResultGridContext& context, int probeRows, int dataColumns,
                     int headingRows);
// A bold, centred, word-wrapped heading; a right-aligned value with its
// alarm mark.
void SetResultGridHeading(CReportGrid& grid, int row, int column, const CString& text);
void SetResultGridValue(CReportGrid& grid, int row, int column, const std::string& text, bool alarm = false);
// "#n" labels of the run's probes down a column from a row, cut at 50
// characters; returns the number written.
int FillProbeLabels(CReportGrid& grid, int firstRow, int column, const CVekfile& run, int count);

// One printed probe row: the run holding the probe (its overlay index, -1
// for the base run) and the probe's row in that run's results.
struct SPrintedProbeRow
{
    int row = 0;
    int runIndex = -1;
    int resultIndex = 0;
    const CVekfile* holder = nullptr;
    int probeIndex = -1;   // in the holder
};
// The rows of the enabled probes (every probe when not enabledOnly) of the
// measurement type (temperature or humidity) of the run and its shown
// overlays in the report's order (SortBy), from firstRow, at most probes.
std::vector<SPrintedProbeRow> ListPrintedProbeRows(const SResultGridContext& context, int probes, int firstRow,
                                                   int measurementType = 0, bool enabledOnly = true);
// Their label cells down column 0 from firstRow and the gaps between the
// runs' groups of rows.
void AddPrintedProbeLabels(const SResultGridContext& context, CReportGrid& grid, int probes, int firstRow,
                           int measurementType = 0);

// The per-probe result grids of the run report
// (analysis_result_report_grids.cpp). A row a printed probe; per zone block
// (or range, or time period) the columns the display options show.
// Maximum/minimum: maximum and its time, mean, above the reference,
// standard deviation, minimum and its time, and the spread across the
// probes of each run.
SResultGrid BuildMaximumMinimumGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// Per level: how long each probe met it and when it first reached it.
SResultGrid BuildTimeAtMeasurementGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// Per temperature range: the rise and fall times, rates and slopes.
SResultGrid BuildRiseFallGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// Per window: the steepest rise and fall with their times, and the mean slope.
SResultGrid BuildSlopeGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The ramp rate of each time period and the time the nominal cure was reached.
SResultGrid BuildRampUpGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The solar analysis's nine figures of each probe.
SResultGrid BuildSolarGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The quality index per probe: the heating and cooling slopes through the
// quartz band and their smoothness indices; none with every column off.
SResultGrid BuildQIGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The heat work index per probe.
SResultGrid BuildHWIGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The area under each probe's curve, and over the user's zoom when it was
// calculated.
SResultGrid BuildAreaUnderCurveGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The reflow results set: three columns a profile zone and the twelve
// whole-profile figures between the heating and the cooling zones
// (reflow_summary_grid.cpp).
SResultGrid BuildReflowSummaryGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The first column of each profile zone and of the summary block: heating
// zones first, the summary before the first cooling zone (or last).
std::vector<int> PlaceReflowSummaryColumns(const std::vector<bool>& heatingZones, int& summaryColumn);
// The groups of a zone-grouped grid by the analysis' zone calculation:
// each oven zone (type 0), the calculation's ranges (type 2; one group for
// the first range unless rangePerGroup) or the whole run (no label).
struct SZoneGroup
{
    CString label;
    bool labelled = false;
    int resultIndex = 0;
};
std::vector<SZoneGroup> ResultZoneGroups(const CZoneCalculation& zones, const COven& oven, bool rangePerGroup);
// The cure analysis: per zone group and cure schedule the times above its
// three temperatures and the product value.
SResultGrid BuildProductValueGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The peak difference per zone group: per run the spread between its
// hottest and coldest peak as a range bar, the difference and its time.
SResultGrid BuildPeakDifferenceGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The reflow survey of a survey run: per probe the largest difference from
// the reference, when it occurred and the mean difference; a title row on
// run reports only.
SResultGrid BuildReflowSurveyGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The baseline survey's set of category 6: per probe its peak and its time
// at the first level, judged by the recipe's limits.
SResultGrid BuildMaxMinTimeAtSetGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The survey report's usage of each probe's thermocouple, from the run's
// correction when it keeps its usage per set: the set's name, its total
// time in use with the number of runs, and the date it was last used.
SResultGrid BuildCorrectionOffsetsGrid(const SResultGridContext& context);
// The F0 lethality per probe: per zone group each lethality set's F0 value
// (and its log reductions), with the cook value and its ratios when the
// options ask for them.
SResultGrid BuildF0Grid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The chill set: how long each probe took to fall through each range.
SResultGrid BuildChillGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The humidity analysis of the humidity channels per zone group: the
// highest, mean and lowest humidity and the times at each threshold. Starts
// a band of its own and is kept with every column hidden.
SResultGrid BuildHumidityGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// The wave-solder analysis (wave_solder_grids.cpp): on a machine with
// contact sensors (oven code 3) the three leading probes' preheat figures
// beside the board probes' wave contacts, with the run's wave times and
// line speed; a plain wave machine (code 5) is handed to the full-row grid;
// any other oven prints none.
SResultGrid BuildWaveSolderGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// Every enabled probe on one row: its preheat figures and each wave's
// contact time and temperature swing.
SResultGrid BuildWaveSolderContactGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
// A prediction's reflow set (prediction_reflow_grid.cpp): per probe the
// overall slopes, ramp, soak, spike, times above the two levels and the
// peak; the lower limit, upper limit and target rows at the foot.
SResultGrid BuildPredictionReflowGrid(const SResultGridContext& context, int setIndex, int analysisIndex, int type);
