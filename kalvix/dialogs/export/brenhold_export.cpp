/*
 * One run becomes one separated line of 40 cells, written to a file with optional header lines.
 * Export calls BuildRecord, which first loads the analysis parameters, probe flags, zone offsets
 * and separator into members; the quantity methods read these and so depend on that setup. Each of
 * them returns a mean over the counted probes and the limits found in the parameters, and Quantity
 * appends the wanted columns to m_text. The ZoneMaximum calls also depend on their order, because
 * they share the record of zones already used.
 */
#include "kalvix/dialogs/export/brenhold_export.h"

#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/dialogs/document_store_helpers.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <utility>

namespace brenhold_export {

constexpr int kMaxMinKind = 2;
constexpr int kTimeAtKind = 3;
constexpr int kRiseFallKind = 4;
constexpr int kCelsius = 0;
constexpr int kTimeMinutesSeconds = 2;
constexpr int kSlopePerMinute = 2;
constexpr const char* kNoValue = "-";
constexpr const char* kNoLimit = "no limit";

// Which header cells hold text (1-based), per header line.
struct SHeaderCell
{
    int cell;
    const char* text;
};

// Cell numbers are 1-based columns of the third header line: 13 puts "Deoiler" above the first
// "current". HeaderLine writes them without a range check, so they must stay within 39 cells here
// and 43 in the second line.
const SHeaderCell kHeader1[] = {
    {3, "Location"}, {5, "Customer Information"}, {8, "HEX Cluster"}, {11, "Loading"}, {13, "Deoiler"},
    {18, "Dryer/Debinder"}, {23, "Brazing Furnace (Preheat and Brazer)"},
};
const SHeaderCell kHeader2[] = {
    {11, "Loading Pattern"}, {13, "Time > 160C in mins"}, {15, "Max Temp in C"}, {18, "Time > 200C"},
    {20, "Max Temp"}, {23, "Max Ramp Rate 250 - 400C"}, {25, "Max Temp in Preheat"},
    {27, "Zn-Diffusion Time > 450C"}, {30, "Mg Diffusion Time 530-577C"}, {33, "Brazing Time > 577C"},
    {36, "Brazing Temp"}, {39, "Max Temp Difference in K."},
};
const char* const kHeader3[40] = {
    "Record ID", "Measurement date", "Plant", "Furnace", "SachNr", "Customer", "Type", "Hex type",
    "Hex sub type", "Standard", "Double stacking", "Parallel", "current", "minimum", "minimum", "current",
    "maximum", "current", "minimum", "minimum", "current", "maximum", "current", "maximum", "current",
    "maximum", "minimum", "current", "maximum", "minimum", "current", "maximum", "minimum", "current",
    "maximum", "minimum", "current", "maximum", "current", "maximum",
};

bool Near(double a, double b)
{
    // The tolerance is absolute and absorbs only rounding: a setting of 450 finds a level stored
    // as 450, but not one of 450.1.
    return std::fabs(a - b) < 1e-9;
}

// The mean of values: sum / count, or false without any.
struct SMean
{
    // Both sums share count, so one object may be fed through Add or through AddTime, but not
    // both.
    double sum = 0;
    long long timeSum = 0;
    int count = 0;
    void Add(double v) { sum += v, ++count; }
    void AddTime(long long t) { timeSum += t, ++count; }
};

}  // namespace brenhold_export

using namespace brenhold_export;

// One quantity: its current value and its two limits, as texts.
struct CBrenholdExport::SQuantity
{
    std::string current = kNoValue;
    std::string minimum = kNoLimit;
    std::string maximum = kNoLimit;
};

namespace brenhold_export {

// A limit kind and the column it fills ('m' minimum, 'x' maximum).
struct SLimitKind
{
    int kind;
    char column;
};

// Walks the limits in list order: an enabled limit of a wanted kind that
// qualifies writes its value into its column; the walk ends once every
// wanted column has received one. Columns are those the record writes.
template <class Qualifies, class Format>
void WalkLimits(const CAnalysisParameters& parameters, const char* columns, std::initializer_list<SLimitKind> kinds,
                std::string& minimum, std::string& maximum, Qualifies qualifies, Format format)
{
    bool wantMin = false, wantMax = false;
    for (const char* c = columns; *c; ++c) {
        wantMin |= *c == 'm';
        wantMax |= *c == 'x';
    }
    // A column the record does not write counts as already found, otherwise the walk would always
    // run to the end of the list while waiting for it.
    bool gotMin = !wantMin, gotMax = !wantMax;
    for (int i = 0; i < parameters.GetAlarmParametersCount() && !(gotMin && gotMax); ++i) {
        const CAlarmParameters* limit = parameters.GetAlarmParameters(i);
        if (!limit || !limit->IsEnabled() || !qualifies(*limit))
            continue;
        // A column that has its value is still overwritten while the other is missing. With both
        // wanted, the list maximum 600, maximum 620, minimum 500 gives 620 and 500; with the
        // minimum in second place the walk ends there and 600 stays.
        for (const SLimitKind& k : kinds) {
            if (limit->GetAlarmType() != k.kind)
                continue;
            if (k.column == 'm' && wantMin) {
                minimum = format(*limit);
                gotMin = true;
            } else if (k.column == 'x' && wantMax) {
                maximum = format(*limit);
                gotMax = true;
            }
        }
    }
}

}  // namespace brenhold_export

// Null pointers are accepted here; BuildRecord checks all three and returns false if one is
// missing.
CBrenholdExport::CBrenholdExport(const CUnitsFormatter* units, const SBrenholdSettings* settings, CVekfile* run)
    : m_units(units), m_settings(settings), m_run(run)
{
}

CBrenholdExport::~CBrenholdExport() = default;

std::string CBrenholdExport::HeaderLine(int line, char separator)
{
    std::vector<std::string> cells;
    if (line == 1 || line == 2) {
        cells.assign(line == 1 ? 39 : 43, std::string());
        if (line == 1)
            for (const SHeaderCell& c : kHeader1)
                cells[static_cast<std::size_t>(c.cell - 1)] = c.text;
        else
            for (const SHeaderCell& c : kHeader2)
                cells[static_cast<std::size_t>(c.cell - 1)] = c.text;
    } else {
        cells.assign(std::begin(kHeader3), std::end(kHeader3));
    }
    std::string text;
    for (const std::string& cell : cells)
        text += CsvField(cell, separator) + separator;
    return text;
}

// Text is quoted only when it holds the separator, a quote or a line break, and inner quotes are
// doubled. With ';' as separator, 12;5 becomes "12;5" and a"b becomes "a""b", while 12,5 stays as
// it is.
std::string CBrenholdExport::CsvField(const std::string& text, char separator)
{
    if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Empty parts between semicolons are kept so that later parts hold their column: "A;;B" gives A,
// an empty part and B. Nothing is added after a final semicolon, so "A;" gives just A, and an
// empty text gives no parts.
std::vector<std::string> CBrenholdExport::SplitComments(const std::string& comments)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t semicolon; (semicolon = comments.find(';', start)) != std::string::npos; start = semicolon + 1)
        parts.push_back(comments.substr(start, semicolon - start));
    if (start < comments.size())
        parts.push_back(comments.substr(start));
    return parts;
}

void CBrenholdExport::Field(const std::string& text)
{
    m_text += CsvField(text, m_separator);
    m_text += m_separator;
}

// One cell is written for each letter of the pattern, so its length is what keeps the columns
// aligned: "cmmcx" writes "-", "no limit", "no limit", "-", "no limit".
void CBrenholdExport::Placeholders(const char* pattern)
{
    for (const char* c = pattern; *c; ++c)
        Field(*c == 'c' ? kNoValue : kNoLimit);
}

// The pattern should be the one the quantity was computed with, since WalkLimits looks up only the
// limits named there; a further column would show "no limit" even if a limit exists.
void CBrenholdExport::Quantity(const SQuantity& q, const char* columns)
{
    for (const char* c = columns; *c; ++c)
        Field(*c == 'c' ? q.current : *c == 'm' ? q.minimum : q.maximum);
}

bool CBrenholdExport::IsCounted(int probe) const
{
    return probe >= 0 && probe < static_cast<int>(m_counted.size()) && m_counted[static_cast<std::size_t>(probe)];
}

std::vector<int> CBrenholdExport::ProbeRows(const CAnalysisResults& results) const
{
    // The tables hold a row for each probe of the analysis's measurement
    // type, in probe order: a probe of another type has none.
    std::vector<int> rows(static_cast<std::size_t>(std::max(m_probeCount, 0)), -1);
    // With four probes of which 0, 2 and 3 are selected, the result is 0, -1, 1, 2. Callers must
    // test for -1 before they use a row, and probe numbers beyond the probe count are dropped.
    std::vector<unsigned> probes;
    results.SelectProbes(m_run, -1, probes);
    for (std::size_t row = 0; row < probes.size(); ++row)
        if (probes[row] < rows.size())
            rows[probes[row]] = static_cast<int>(row);
    return rows;
}

std::string CBrenholdExport::FormatTemperature(double celsius) const
{
    // The unit is fixed to Celsius to agree with the header texts, which name their temperatures
    // in C.
    return m_units->FormatTemperature(celsius, false, false, false, 0, true, kCelsius);
}

std::string CBrenholdExport::FormatDifference(double kelvin) const
{
    std::string text;
    return m_units->FormatTemperatureDifferenceEx(text, kelvin, false, false, false, 0, true, kCelsius);
}

std::string CBrenholdExport::FormatTimeValue(std::int64_t milliseconds) const
{
    return m_units->FormatTime(milliseconds, false, true, kTimeMinutesSeconds, false, false);
}

std::string CBrenholdExport::FormatRate(double perMs) const
{
    return m_units->FormatSlope(perMs, true, kSlopePerMinute, true, kCelsius);
}

// ---------------------------------------------------------------------------
// The quantities

CBrenholdExport::SQuantity CBrenholdExport::TimeAbove(double level, const char* columns) const
{
    // Each early return below leaves "-" and "no limit" in all columns, so a run without results
    // shows no limits either. Once results exist the limits are written, even when no probe gives
    // a value and current stays "-".
    SQuantity q;
    const auto* parameters = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(m_timeAt);
    if (!parameters)
        return q;
    int levelIndex = -1;
    for (int i = 0; i < parameters->GetLevelCount() && levelIndex < 0; ++i)
        if (Near(parameters->GetLevel(i), level))
            levelIndex = i;
    if (levelIndex < 0)
        return q;
    const int type = parameters->GetZoneCalculation().GetCalculationType();
    // Calculation type 1 has a single column, 0. Types 0 and 2 take the zone stored with the
    // level, and any other type ends with no value.
    const int zone = type == 1 ? 0 : (type == 0 || type == 2) ? parameters->GetLevelZone(levelIndex) : -1;
    if (zone < 0)
        return q;
    const auto* results = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(
        m_run->GetAnalysisResults(0, 0, kTimeAtKind));
    if (!results || !results->HasResults())
        return q;
    // For type 0 the level's zone counts from the first heated zone, while the result columns
    // count from oven zone 1. If zone 3 is the first heated one, the offset is 2 and level zone 0
    // reads column 2. The limits below are compared with the unshifted zone.
    const int column = type == 0 ? zone + m_firstHeatedZoneOffset : zone;
    const std::vector<int> rows = ProbeRows(*results);
    SMean mean;
    for (int p = 0; p < m_probeCount; ++p) {
        const int row = rows[static_cast<std::size_t>(p)];
        if (!IsCounted(p) || row < 0)
            continue;
        const CTimeAtMeasurementResult* r = results->GetResult(row, levelIndex, column);
        if (r && r->IsValid() && IsSetTime(r->GetTime()))
            mean.AddTime(r->GetTime().GetMilliseconds());
    }
    // The division is in whole milliseconds, and count is tested first because it is zero when no
    // probe qualified.
    if (mean.count)
        q.current = FormatTimeValue(mean.timeSum / mean.count);
    const bool perLevel = parameters->GetAlarmsPerLevel() != 0;
    // Without per-level alarms every enabled limit applies. Otherwise an index or zone of -1
    // stands for all of them, and type 1 ignores the limit's zone because it has just one column.
    auto qualifies = [&](const CAlarmParameters& limit) {
        if (!perLevel)
            return true;
        const bool levelOk = limit.GetItemIndex() == -1 || limit.GetItemIndex() == levelIndex;
        if (type == 1)
            return levelOk;
        if (type == 0 || type == 2)
            return levelOk && (limit.GetZone() == -1 || limit.GetZone() == zone);
        return false;
    };
    WalkLimits(*parameters, columns, {{1, 'x'}, {2, 'm'}}, q.minimum, q.maximum, qualifies,
               [this](const CAlarmParameters& l) { return FormatTimeValue(l.GetTimeValue().GetMilliseconds()); });
    return q;
}

// Averages the highest temperatures of the counted probes in one result column: 610 and 620 give
// 615. Probes without a row, invalid results and unset maxima are left out of the sum and the
// count. When none remains it returns false and does not touch mean, so the caller must look at
// the result first.
bool CBrenholdExport::MeanMaximum(const CMaximumMinimumAnalysisResults& results, int column, double& mean) const
{
    const std::vector<int> rows = ProbeRows(results);
    SMean m;
    for (int p = 0; p < m_probeCount; ++p) {
        const int row = rows[static_cast<std::size_t>(p)];
        if (!IsCounted(p) || row < 0)
            continue;
        const CMaximumMinimumResult* r = results.GetResult(row, column);
        if (r && r->IsValid() && r->GetMaximum() < kUnsetGap)
            m.Add(r->GetMaximum());
    }
    if (!m.count)
        return false;
    mean = m.sum / m.count;
    return true;
}

// Returns range indexes ordered by the ranges' first zone, built by insertion. A range goes in
// front of those with an equal start: ranges 4-6, 0-3 and 0-8 come out as indexes 2, 1, 0.
std::vector<int> CBrenholdExport::SortCalcZones(const CZoneCalculation& zones) const
{
    std::vector<int> order;
    for (int i = 0; i < zones.GetRangeCount(); ++i) {
        int first = 0, last = 0;
        zones.GetRange(first, last, i);
        auto at = order.begin();
        for (; at != order.end(); ++at) {
            int placedFirst = 0, placedLast = 0;
            zones.GetRange(placedFirst, placedLast, *at);
            if (placedFirst >= first)
                break;
        }
        order.insert(at, i);
    }
    return order;
}

// Looks for the first range that covers all heated zones, 0 to m_heatedZoneCount - 1. ZoneMaximum
// treats it apart from the partial ranges; -1 means there is none.
int CBrenholdExport::FindFullCalcZone(const CZoneCalculation& zones) const
{
    for (int i = 0; i < zones.GetRangeCount(); ++i) {
        int first = 0, last = 0;
        zones.GetRange(first, last, i);
        if (first == 0 && last == m_heatedZoneCount - 1)
            return i;
    }
    return -1;
}

// The argument which selects the zone: 0 takes the first partial zone whose mean maximum is below
// the dryer limit, 1 the first above the preheat limit, 2 the full range, and any other value a
// zone's spread instead of its maximum. Only calculation type 2 is served, because only there are
// the ranges used as result columns.
CBrenholdExport::SQuantity CBrenholdExport::ZoneMaximum(int which, const char* columns)
{
    SQuantity q;
    const auto* parameters = dynamic_cast<const CMaximumMinimumAnalysisParameters*>(m_maxMin);
    if (!parameters)
        return q;
    const CZoneCalculation& zones = parameters->GetZoneCalculation();
    if (zones.GetCalculationType() != 2)
        return q;
    const auto* results =
        dynamic_cast<const CMaximumMinimumAnalysisResults*>(m_run->GetAnalysisResults(0, 0, kMaxMinKind));
    if (!results || !results->HasResults())
        return q;
    const int full = FindFullCalcZone(zones);
    int zone = -1;
    double mean = 0;
    if (which == 0 || which == 1) {
        // Zones are tried from the entrance of the oven onwards, whatever order they were defined
        // in. With means of 220, 480 and 600, a dryer limit of 300 picks 220 and a preheat limit
        // of 450 picks 480. A zone without a mean is passed over.
        for (int candidate : SortCalcZones(zones)) {
            double m = 0;
            if (candidate == full || !MeanMaximum(*results, candidate, m))
                continue;
            if (which == 0 ? m < m_settings->dryerMaxTempLimit : m > m_settings->preheatMaxTempLimit) {
                zone = candidate;
                mean = m;
                break;
            }
        }
        if (zone < 0)
            return q;
        // The mark keeps the later spread call from reporting a zone that has already served as
        // dryer or preheat zone.
        m_usedCalcZones |= 1u << (zone % 32);
        q.current = FormatTemperature(mean);
    } else if (which == 2) {
        if (full < 0)
            return q;
        zone = MeanMaximum(*results, full, mean) ? full : 0;
        if (zone == full)
            q.current = FormatTemperature(mean);
    } else {
        // Takes the first partial range in definition order that calls 0 and 1 did not mark. If
        // all are used up the full range serves instead, and without one the quantity stays empty.
        for (int i = 0; i < zones.GetRangeCount() && zone < 0; ++i)
            if (i != full && !(m_usedCalcZones & (1u << (i % 32))))
                zone = i;
        if (zone < 0)
            zone = full;
        if (zone < 0)
            return q;
        // The spread the analysis holds for that zone: the highest probe
        // maximum minus the lowest, difference probes left out, as the
        // analysis view shows it.
        const CMaximumMinimumOverallResult* overall = results->GetOverallResult(zone);
        if (overall && overall->GetSpread() < kUnsetGap)
            q.current = FormatDifference(overall->GetSpread());
    }
    const bool perZone = parameters->m_bAlarmsPerZone != 0;
    auto qualifies = [&](const CAlarmParameters& limit) {
        return !perZone || limit.GetZone() == -1 || limit.GetZone() == zone;
    };
    // The spread is a temperature difference, so it has its own limit type and formatter, and
    // fills only the maximum.
    if (which == 3)
        WalkLimits(*parameters, columns, {{512, 'x'}}, q.minimum, q.maximum, qualifies,
                   [this](const CAlarmParameters& l) { return FormatDifference(l.GetDoubleValue()); });
    else
        WalkLimits(*parameters, columns, {{1, 'x'}, {256, 'm'}}, q.minimum, q.maximum, qualifies,
                   [this](const CAlarmParameters& l) { return FormatTemperature(l.GetDoubleValue()); });
    return q;
}

CBrenholdExport::SQuantity CBrenholdExport::DeoilerMaxTemp(const char* columns) const
{
    SQuantity q;
    const auto* parameters = dynamic_cast<const CMaximumMinimumAnalysisParameters*>(m_maxMin);
    const auto* results =
        dynamic_cast<const CMaximumMinimumAnalysisResults*>(m_run->GetAnalysisResults(0, 0, kMaxMinKind));
    if (!parameters || !results || !results->HasResults())
        return q;
    double mean = 0;
    // Column 0 is read for every calculation type, and no zone is marked as used; this is where
    // the method differs from ZoneMaximum.
    if (MeanMaximum(*results, 0, mean))
        q.current = FormatTemperature(mean);
    const int type = parameters->GetZoneCalculation().GetCalculationType();
    const bool perZone = parameters->m_bAlarmsPerZone != 0;
    auto qualifies = [&](const CAlarmParameters& limit) {
        if (!perZone || type == 1)
            return true;
        if (type == 0 || type == 2)
            return limit.GetZone() == -1 || limit.GetZone() == 0;
        return false;
    };
    WalkLimits(*parameters, columns, {{1, 'x'}, {256, 'm'}}, q.minimum, q.maximum, qualifies,
               [this](const CAlarmParameters& l) { return FormatTemperature(l.GetDoubleValue()); });
    return q;
}

CBrenholdExport::SQuantity CBrenholdExport::RiseFall(bool rate, double from, double to, const char* columns) const
{
    SQuantity q;
    const auto* parameters = dynamic_cast<const CRiseFallAnalysisParameters*>(m_riseFall);
    if (!parameters)
        return q;
    // The range must match at both ends; one that shares only its lower or upper temperature is
    // not used.
    int range = -1;
    for (int i = 0; i < parameters->GetRangeCount() && range < 0; ++i) {
        const CRiseFallRange* r = parameters->GetRange(i);
        if (r && Near(r->GetLow(), from) && Near(r->GetHigh(), to))
            range = i;
    }
    if (range < 0)
        return q;
    const auto* results =
        dynamic_cast<const CRiseFallAnalysisResults*>(m_run->GetAnalysisResults(0, 0, kRiseFallKind));
    if (!results || !results->HasResults())
        return q;
    const std::vector<int> rows = ProbeRows(*results);
    SMean mean;
    for (int p = 0; p < m_probeCount; ++p) {
        const int row = rows[static_cast<std::size_t>(p)];
        if (!IsCounted(p) || row < 0)
            continue;
        const CRiseFallResult* r = results->GetResult(row, range);
        if (!r || !r->IsValid())
            continue;
        // Rates are averaged as doubles and times as whole milliseconds. The same flag rate
        // chooses the formatter below, so each mean must have been fed from one kind only.
        if (rate && r->GetRiseRate() < kUnsetGap)
            mean.Add(r->GetRiseRate());
        else if (!rate && IsSetTime(r->GetRiseTime()))
            mean.AddTime(r->GetRiseTime().GetMilliseconds());
    }
    if (mean.count)
        q.current = rate ? FormatRate(mean.sum / mean.count) : FormatTimeValue(mean.timeSum / mean.count);
    const bool perRange = parameters->GetPerRangeAlarms() != 0;
    auto qualifies = [&](const CAlarmParameters& limit) {
        return !perRange || limit.GetItemIndex() == -1 || limit.GetItemIndex() == range;
    };
    // Limit type numbers belong to their analysis: 256 fills the maximum here but the minimum in
    // ZoneMaximum, so the lists cannot be shared.
    if (rate)
        WalkLimits(*parameters, columns, {{256, 'x'}}, q.minimum, q.maximum, qualifies,
                   [this](const CAlarmParameters& l) { return FormatRate(l.GetDoubleValue()); });
    else
        WalkLimits(*parameters, columns, {{16, 'x'}, {32, 'm'}}, q.minimum, q.maximum, qualifies,
                   [this](const CAlarmParameters& l) { return FormatTimeValue(l.GetTimeValue().GetMilliseconds()); });
    return q;
}

// ---------------------------------------------------------------------------
// The record and the file

bool CBrenholdExport::BuildRecord(std::string& text)
{
    // Every refusal returns before text is assigned, so the caller's string is unchanged after
    // false.
    if (!m_units || !m_settings || !m_run)
        return false;
    CRecipe* recipe = m_run->GetRecipe();
    COven* oven = m_run->GetOven();
    CProduct* product = m_run->GetProduct();
    if (!recipe || !oven || !product)
        return false;
    m_maxMin = recipe->FindAnalysisParameters(kMaxMinKind, 0);
    m_timeAt = recipe->FindAnalysisParameters(kTimeAtKind, 0);
    m_riseFall = recipe->FindAnalysisParameters(kRiseFallKind, 0);
    if (!m_maxMin || !m_timeAt || !m_riseFall)
        return false;

    m_probeCount = m_run->GetProbeCount(false, false, false);
    m_heatedZoneCount = oven->GetHeatedZoneCount();
    int firstHeated = -1;
    // The first and last zone of the oven are not examined: with 10 zones the search covers 1 to
    // 8.
    for (int z = 1; z <= oven->GetZoneCount() - 2 && firstHeated < 0; ++z)
        if (oven->GetZone(z) && oven->GetZone(z)->IsHeated())
            firstHeated = z;
    m_firstHeatedZoneOffset = firstHeated - 1;

    m_brazing = false;
    m_counted.assign(static_cast<std::size_t>(std::max(m_probeCount, 0)), false);
    for (int p = 0; p < m_probeCount; ++p) {
        const CProbeResult* probe = m_run->GetProbeResult(p);
        if (!probe)
            continue;
        double highest = 0;
        int index = 0;
        CMilliseconds at;
        // One probe at or above the limit makes the whole run a brazing run. The loop still goes
        // on, since it also has to set the counted flag of each remaining probe.
        if (probe->GetMaximum(highest, index, at, 1) && highest >= m_settings->deoilerLimitTemp)
            m_brazing = true;
        m_counted[static_cast<std::size_t>(p)] = probe->HasData(1) != 0;
    }
    // The header lines and Field both use the separator, so it has to be set before any text is
    // built.
    m_separator = m_units->GetListSeparator();

    m_text.clear();
    if (m_settings->includeHeaders)
        for (int line = 1; line <= 3; ++line)
            m_text += HeaderLine(line, m_separator) + "\n";

    Field("0");
    const COleDateTime start = m_run->GetStartDateTime();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", start.GetYear(), start.GetMonth(), start.GetDay());
    Field(date);
    Field("");
    Field(oven->GetManufacturer().str());
    Field(product->GetProductName().str());
    const std::vector<std::string> parts = SplitComments(product->GetComments().str());
    // Exactly seven cells are written: missing parts become empty and surplus ones are dropped.
    // This closes the 12 leading cells, so the measured values start in column 13.
    for (std::size_t k = 0; k < 7; ++k)
        Field(k < parts.size() ? parts[k] : std::string());

    // Cleared for each record, otherwise zones used by an earlier one would be withheld from the
    // spread.
    m_usedCalcZones = 0;
    // A brazing run gets placeholders in the 5 deoiler cells and values in the other 23; any other
    // run has it the other way round. Both branches must write 28 cells, which with the 12 before
    // them match the 40 column names.
    if (m_brazing) {
        Placeholders("cmmcx");
        Quantity(TimeAbove(m_settings->dryerTimeAboveTemp, "cm"), "cm");
        Quantity(ZoneMaximum(0, "mcx"), "mcx");
        Quantity(RiseFall(true, m_settings->brazingRangeFrom, m_settings->brazingRangeTo, "cx"), "cx");
        Quantity(ZoneMaximum(1, "cx"), "cx");
        Quantity(TimeAbove(m_settings->znDiffusionTimeAboveTemp, "mcx"), "mcx");
        Quantity(RiseFall(false, m_settings->mgDiffusionRangeFrom, m_settings->mgDiffusionRangeTo, "mcx"), "mcx");
        Quantity(TimeAbove(m_settings->brazingTimeAbove, "mcx"), "mcx");
        Quantity(ZoneMaximum(2, "mcx"), "mcx");
        // This call has to come after ZoneMaximum 0 and 1, whose marks decide which zone is left
        // for the spread.
        Quantity(ZoneMaximum(3, "cx"), "cx");
    } else {
        Quantity(TimeAbove(m_settings->deoilerTimeAboveTemp, "cm"), "cm");
        Quantity(DeoilerMaxTemp("mcx"), "mcx");
        Placeholders("cmmcxcxcxmcxmcxmcxmcxcx");
    }
    // The record is a line of its own, ended like the header lines: a
    // reader (a spreadsheet, a script, the line's own system appending
    // records) finds a whole line.
    m_text += "\n";
    text = m_text;
    return true;
}

CString CBrenholdExport::GetExportPath() const
{
    CString folder = m_settings ? m_settings->exportDir : CString();
    if (!folder.IsEmpty() && folder.GetAt(folder.GetLength() - 1) != '/' &&
        folder.GetAt(folder.GetLength() - 1) != '\\')
        folder += "/";
    std::string name = m_run ? m_run->GetFilename().str() : std::string();
    // The folder is cut off before the last dot is sought, so a dot in a folder name does no harm.
    // Only the last extension goes: "runs\A1.2.dat" with the export folder "out" gives
    // "out/A1.2.csv".
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return folder + CString(name + ".csv");
}

// 0 means that no record could be built. 1 is returned for a written file, but also when the user
// declines or gives up, so success shows in m_written and m_writtenPath, which are set after a
// complete write.
int CBrenholdExport::Export(const RetryPrompt& retry, const ReplacePrompt& replace)
{
    std::string text;
    if (!BuildRecord(text))
        return 0;
    CString path = GetExportPath();
    // A file of that name (the user's own, the logger's text file the run
    // came from) is replaced only when the user says so, or the record goes
    // under another name the user chose.
    if (kalvix::afx::PathExists(path) && !kalvix::afx::IsFolderPath(path)) {
        // The copy shows afterwards whether the prompt changed the path; the existing file is
        // deleted only if the name stayed the same. No prompt, a refusal or an emptied path ends
        // the export without writing.
        const CString proposed = path;
        if (!replace || !replace(path) || path.IsEmpty())
            return 1;
        // The file the user agreed to replace goes first; one that cannot be
        // removed is reported and writing goes on.
        if (path == proposed)
            DeleteFileIfPresent(path);
    }
    const auto fsPath = kalvix::afx::ToFsPath(path.str());
    for (;;) {
        // Each attempt truncates the file and writes the whole record again, so a partial write
        // leaves nothing behind in the next one. Binary mode stops the stream from translating the
        // line breaks that are expanded below.
        std::ofstream out(fsPath, std::ios::binary | std::ios::trunc);
        if (out) {
            // Text mode of the record: every line break is CR LF.
            std::string crlf;
            crlf.reserve(text.size() + 8);
            for (char c : text) {
                if (c == '\n')
                    crlf += '\r';
                crlf += c;
            }
            out << crlf;
            // Closing before the test flushes the buffer, so an error that appears only then, such
            // as a full disk, also leads to the retry prompt.
            out.close();
            if (out) {
                m_written = true;
                m_writtenPath = path;
                return 1;
            }
        }
        if (!retry || !retry(path))
            return 1;
    }
}
