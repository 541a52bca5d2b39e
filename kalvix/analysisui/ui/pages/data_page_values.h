#pragma once
// Rules the F0, product-value and temperature-difference data pages share:
// the probe a page opens on, how a value of a derived series is stored, and
// where the chart sits beside the grid.
#include <QRect>

#include <cstdint>
#include <vector>

class CAnalysisResults;
class CVekfile;

namespace data_page_values {

// Highest F0 value (minutes) and product value a data page keeps; values
// outside 0..limit are stored as not set.
constexpr double kMaxF0DataValue = 1000000.0;
constexpr double kMaxVnvDataValue = 9999.0;

// The global probe index (over the run and its overlays) a data page shows
// for `globalIndex`: the index itself when the probe is enabled (or without a
// run), else the first enabled probe of `measurementType` after it, wrapping
// once past the last; probe 0 when none is found.
int NextEnabledProbe(int globalIndex, const CVekfile* run, int measurementType);

// One value of an F0 series as the derived run stores it: not set stays not
// set; a time-series value (milliseconds) becomes minutes; a value below 0 or
// above 1,000,000 becomes not set; any other is rounded as it prints with
// two decimals.
double F0DataValue(double value, bool timeSeries);

// One value of a product-value series: outside 0..9999 not set, otherwise
// rounded as it prints with no decimals.
double VnvDataValue(double value);

// Those of count values at once, from `from` into `to` (which may be the
// same place): what the two above give for each, without a call a value.
void F0DataValues(const double* from, double* to, int count, bool timeSeries);
void VnvDataValues(const double* from, double* to, int count);

// The chart's rectangle in an item whose client area is `clientRight` wide
// and `clientBottom` high, starting at `split` and `top`: never under
// 390 x 120, and no wider than 2.5 times the height below the top (less 4)
// unless the 390 minimum says otherwise.
QRect DataGraphRect(int clientRight, int clientBottom, int split, int top);


// A temperature difference raises its alarm only above the limit, by its
// absolute value; a difference equal to the limit is no alarm.
bool IsTemperatureDifferenceAlarm(bool alarmOn, double limit, double difference);

// The results of the first analysis of the type among the run's results
// sets; null without one.
const CAnalysisResults* FindResultsOfType(const CVekfile* run, int analysisType);

} // namespace data_page_values
