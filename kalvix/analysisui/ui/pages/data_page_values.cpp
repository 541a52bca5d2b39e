#include "kalvix/analysisui/ui/pages/data_page_values.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace data_page_values {

namespace {

// The value as it reads back after printing with `decimals` decimals, so the
// grid, the chart and the exports agree on one rounding. A derived run holds
// millions of values: away from a tie of the last decimal the rounding is
// worked out directly (the whole number over a power of ten is the double
// nearest the printed text); only near a tie is the text printed.
double RoundAsPrinted(double value, int decimals)
{
    static constexpr double kScales[] = {1.0, 10.0, 100.0, 1000.0};
    if (decimals >= 0 && decimals <= 3 && std::fabs(value) < 1e12) {
        const double scale = kScales[decimals];
        const double scaled = value * scale;
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > 1e-6)
            return (fraction > 0.5 ? whole + 1.0 : whole) / scale;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::strtod(text, nullptr);
}

double KeepInRange(double value, double limit, int decimals)
{
    if (value == kUnsetValue)
        return value;
    if (value < 0.0 || value > limit)
        return kUnsetValue;
    return RoundAsPrinted(value, decimals);
}

// The stored forms of one value, here where the loops over a whole series
// can take them in line.
double F0Value(double value, bool timeSeries)
{
    if (value == kUnsetValue)
        return value;
    if (timeSeries)
        value /= 60000.0;
    return KeepInRange(value, kMaxF0DataValue, 2);
}

double VnvValue(double value)
{
    return KeepInRange(value, kMaxVnvDataValue, 0);
}

} // namespace

int NextEnabledProbe(int globalIndex, const CVekfile* run, int measurementType)
{
    if (run == nullptr || run->IsProbeEnabled(globalIndex, true, true))
        return globalIndex;
    const int count = run->GetProbeCount(false, true);
    if (count <= 0)
        return 0;
    // From the probe after the index to the end, then once from 0 up to it.
    const int first = std::clamp(globalIndex + 1, 0, count);
    for (int step = 0; step < count; ++step) {
        const int g = (first + step) % count;
        if (run->IsProbeEnabled(g, true, true) && run->GetProbeMeasurementType(g, true, true) == measurementType)
            return g;
    }
    return 0;
}

double F0DataValue(double value, bool timeSeries)
{
    return F0Value(value, timeSeries);
}

double VnvDataValue(double value)
{
    return VnvValue(value);
}

void F0DataValues(const double* from, double* to, int count, bool timeSeries)
{
    if (timeSeries) {
        for (int i = 0; i < count; ++i)
            to[i] = F0Value(from[i], true);
    } else {
        for (int i = 0; i < count; ++i)
            to[i] = F0Value(from[i], false);
    }
}

void VnvDataValues(const double* from, double* to, int count)
{
    for (int i = 0; i < count; ++i)
        to[i] = VnvValue(from[i]);
}

QRect DataGraphRect(int clientRight, int clientBottom, int split, int top)
{
    const int below = clientBottom - top - 4;
    const int height = std::max(below, 120);
    const int width = std::max(std::min(clientRight - split - 3, static_cast<int>(2.5 * below)), 390);
    return QRect(split, top, width, height);
}

bool IsTemperatureDifferenceAlarm(bool alarmOn, double limit, double difference)
{
    return alarmOn && std::fabs(difference) > limit;
}

const CAnalysisResults* FindResultsOfType(const CVekfile* run, int analysisType)
{
    if (run == nullptr)
        return nullptr;
    for (int s = 0; s < run->GetResultsSetCount(); ++s) {
        const CResultsSet* set = run->GetResultsSet(s);
        for (int a = 0; set != nullptr && a < set->GetAnalysisCount(); ++a)
            if (const CAnalysis* analysis = set->GetAnalysis(a); analysis != nullptr && analysis->GetType() == analysisType)
                return analysis->GetResults();
    }
    return nullptr;
}

} // namespace data_page_values
