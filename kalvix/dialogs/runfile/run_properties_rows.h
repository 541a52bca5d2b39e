#pragma once
// The rows of a run's properties grid: its identity card (file, source,
// operator, probes, interval, dates, logger, overlays, set-up, battery and
// stop reason), one value column per run (every run of a multi-logger set).

#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"

#include <vector>

class CUnitsFormatter;
class CVekfile;

struct SPropertyRow
{
    enum EKind {
        perRun,    // a value per run
        covered,   // one value over all run columns
        spanning,  // the label alone, over the whole row
    };
    EKind kind = perRun;
    CString label;
    std::vector<CString> values;    // per run; covered rows use the first
    std::vector<CString> tooltips;  // as values; empty for none
    bool numbers = false;           // number cells
};

// The battery of a radio-telemetry run as its packets reported it while the
// run recorded (the run file has no place for it).
struct SRunBatteryRecord
{
    double usedPercent = -1.0;   // negative: no level reported
    bool lowBattery = false;     // the logger said its battery was low
    int lowBatterySample = -1;   // the latest sample recorded when it first did
    // Takes one packet's battery level: 0 to 100 percent remaining, or the
    // low-battery code (-5), kept with latestSample the first time it comes.
    // The other codes (charging, unknown) change nothing.
    void Record(int level, int latestSample);
};

// What the rows need beyond the run.
struct SRunPropertiesContext
{
    int predictionMode = -1;        // the document's prediction mode
    bool derivedRunShown = false;   // the current run is the line-speed copy (run type 11)
    // The battery of each radio-telemetry run, by run of the set (none for a
    // run whose packets were not seen).
    std::vector<SRunBatteryRecord> battery;
    // Thermocouple usage totals are kept (the option is on and the product
    // family keeps them): the corrections' first use and total rows.
    bool thermocoupleTotals = false;
    // A predicted profile is shown (prediction modes 0 and 1): the files it
    // was predicted from. The board's own run is shown when the board
    // carries one (its name empty: not saved to a file); the recipe in mode
    // 1, the ideal profile in mode 0 of a reflow prediction.
    struct SPredictionSetUp
    {
        bool shown = false;
        CString ovenPath;
        CString productPath;
        bool boardRun = false;
        CString boardRunPath;
        bool reflow = false;
        CString recipePath;
        CString idealProfilePath;
    } prediction;
};

// The runs shown in the grid: the run and, for a multi-logger set, the
// other runs of the set.
std::vector<const CVekfile*> PropertyRuns(const CVekfile& run);

std::vector<SPropertyRow> BuildRunPropertyRows(const CVekfile& run, const CUnitsFormatter& units,
                                               const SRunPropertiesContext& context);

// "%0.1f%%" of 100 - used; just below 100 it rounds down (99.96 -> 99.9 %).
CString FormatRemainingBattery(double usedPercent);
// When the logger first said its battery was low, counted from the run's
// first start ("%s from the start"); empty when it did not or the sample is
// not in the run.
CString FormatLowBatteryTime(const CVekfile& run, const SRunBatteryRecord& battery, const CUnitsFormatter& units);
// A sample interval in the user's time style followed by the picture its
// fields follow in brackets: "0:01 (mm:ss)", "0:00:01 (hh:mm:ss)".
CString FormatPropertyInterval(const CUnitsFormatter& units, long long milliseconds);
// A date is shown when it is valid and later than 1 January 1977.
bool IsShownPropertyDate(const COleDateTime& date);
// An internal temperature is shown from -150 °C up.
bool IsShownInternalTemperature(double celsius);
