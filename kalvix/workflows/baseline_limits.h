#pragma once
// The limits a baseline survey of a brazing furnace derives from its run:
// the peak-temperature band around the probes' mean maximum with the
// brazing level, and the time-at-brazing band around their mean time above
// that level; the ordering the limits grid keeps while the user types; and
// where the survey's run file goes.

#include "kalvix/foundation/maths/unset.h"
#include "platform/afx/afxstring.h"

#include <vector>

class CTimeLimits;
class CVekfile;

inline constexpr double kDefaultBrazingLevel = 590.0;

struct SBaselinePeakLimits
{
    double upperFail = 0.0;
    double upperWarning = 0.0;
    double lowerWarning = 0.0;
    double lowerFail = 0.0;
    double target = 0.0;
    double brazingLevel = 0.0;
};

// From the counted probes' maxima (Celsius): the target is their rounded
// mean, the warnings 5 % and the fails 11 % either side of it; the level is
// 590 unless a maximum lies below it (then 90 % of the target). In
// Fahrenheit every value is a whole degree Fahrenheit. false without maxima.
bool DeriveBaselinePeakLimits(const std::vector<double>& maxima, bool fahrenheit, SBaselinePeakLimits& limits);
// From the counted probes' times above the level and the run's duration
// (ms): the mean, 3 % and 5 % of the duration either side (the lower ones
// not below 0), each cut to whole seconds. false without times.
bool DeriveBaselineTimeLimits(const std::vector<long long>& times, long long duration, CTimeLimits& limits);

// A temperature probe's peak and time at or above a level: kUnsetValue and
// kBaselineNoTime when the analysis gives none.
inline constexpr long long kBaselineNoTime = 0x7FFFFFFFFFFFFFFFLL;
struct SBaselineProbeResult
{
    int probe = -1;
    bool enabled = true;
    double maximum = kUnsetValue;
    long long timeAbove = kBaselineNoTime;
};
// One entry per temperature probe of the run, in index order; the peaks
// and the times only when asked.
std::vector<SBaselineProbeResult> BaselineProbeResults(CVekfile* run, double level, bool peaks, bool times);
// The enabled temperature probes' valid maxima.
std::vector<double> BaselineProbeMaxima(CVekfile* run);
// The enabled temperature probes' times at or above the level (Celsius),
// those that never reach it left out.
std::vector<long long> BaselineProbeTimesAbove(CVekfile* run, double level);
// Fills the run's furnace-recipe temperature limits and its time-at-level
// level from the run; false (nothing changed) without a counted probe.
bool ComputeBaselinePeakLimits(CVekfile* run, bool fahrenheit);
// Fills limits from the run's time above the brazing level; false (limits
// unchanged) without a counted probe or a time range.
bool ComputeBaselineTimeLimits(CVekfile* run, double brazingLevel, CTimeLimits* limits);

// The limits grid's five rows top to bottom (row 3, index 2, the target).
// Temperatures (in the display unit) fall strictly from the top, moving a
// neighbour by 1 degree; times (ms) rise strictly, moving one by 1 s; no
// value is pushed below 0. changedRow is 1..5.
void OrderBaselineTemperatureRows(double rows[5], int changedRow);
void OrderBaselineTimeRows(long long rows[5], int changedRow);

// The oven's text as a folder name of its own: without the characters a
// file title may not hold and without blanks and dots at either end; empty
// when nothing is left ("..", "/").
CString BaselineOvenFolderName(const CString& ovenText);
// The save page's folder: the default folder (with a separator), for kinds
// other than 10 followed by the oven's folder.
CString BaselineSaveFolder(const CString& defaultFolder, const CString& ovenText, int processKind);
// Kind 10's suggested name: "oven-recipe", or whichever is not empty.
CString SuggestBaselineFileName(const CString& ovenText, const CString& recipeName);
// The typed name without its extension; 0 when it will do, else the message
// to show (2725 blank, 1182 not a file title).
int CheckBaselineFileName(const CString& typed, CString& name);

struct SBaselineSavePaths
{
    CString runFolder;   // folder + name
    CString path;        // runFolder/name + extension
};
SBaselineSavePaths BaselineSavePaths(const CString& folder, const CString& name, const CString& extension);
