/*
 * Turns a run and its overlays into the rows, columns and cell texts of the view-data table.
 * SetRun comes first: it resolves probe numbers to columns, then derives the first row, the last
 * row and the row step from the columns' probes, and the column getters read that snapshot until
 * the next SetRun. The position column is decided by free functions that need only a run, and the
 * class passes its own run and formatter on to them. Without a formatter the cell texts come back
 * empty.
 */
#include "kalvix/reports/export/view_data_table.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/run/vekfile.h"

#include <algorithm>
#include <cmath>

namespace view_data_table {

constexpr UINT kCycleHeader = 33758;
constexpr UINT kPushesHeader = 33633;
constexpr UINT kCarsHeader = 33634;
constexpr int kCyclicOvenType = 2;

} // namespace view_data_table

std::string OneLineText(std::string text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

std::string GroupedColumnName(const std::string& group, const std::string& name)
{
    // Line breaks become blanks before the trimming, so leading and trailing breaks go too; tabs
    // are not trimmed.
    auto trimmed = [](const std::string& text) {
        std::string line = OneLineText(text);
        const std::size_t first = line.find_first_not_of(' ');
        // A text of nothing but blanks ends here; substr would throw for a start of npos.
        if (first == std::string::npos)
            return std::string();
        return line.substr(first, line.find_last_not_of(' ') - first + 1);
    };
    const std::string a = trimmed(group);
    const std::string b = trimmed(name);
    return a.empty() ? b : b.empty() ? a : a + " " + b;
}

void CViewDataTable::SetRun(CVekfile* run, bool allRuns)
{
    m_run = run;
    // Cleared before the null test, so SetRun(nullptr) leaves an empty table with zero times.
    m_columns.clear();
    m_start = m_end = m_step = CMilliseconds(0);
    if (!run)
        return;
    const int count = run->GetProbeCount(false, allRuns);
    for (int g = 0; g < count; ++g) {
        int probeIndex = 0, runIndex = -1;
        if (!run->LocateProbe(probeIndex, runIndex, g, true))
            continue;
        SColumn column;
        column.run = runIndex < 0 ? run : run->GetOverlay(runIndex);
        column.overlayIndex = runIndex;
        column.probeIndex = probeIndex;
        // An overlay that cannot be fetched still gets its column, with a null probe, so users of
        // GetColumnProbe must expect null.
        column.probe = column.run ? column.run->GetProbeResult(probeIndex) : nullptr;
        m_columns.push_back(column);
    }
    // Rows from the earliest to the latest sample of any column, one step
    // the greatest common divisor of every interval.
    bool any = false;
    long long first = 0, last = 0, step = 0;
    for (const SColumn& column : m_columns) {
        if (!column.probe)
            continue;
        CMilliseconds start, end;
        if (!column.probe->GetTimeSpan(start, end, 1, 1))
            continue;
        for (int s = 0; s < column.probe->GetSampleIntervalCount(); ++s) {
            // A step of 0 means none yet, so the first positive interval seeds it; intervals of
            // 1000 and 1500 ms then give 500 ms.
            const long long interval = column.probe->GetSegmentInterval(s).GetMilliseconds();
            if (interval > 0)
                step = step == 0 ? interval : CalcGreatestCommonDivisor(CMilliseconds(step), CMilliseconds(interval));
        }
        // The first probe with a time span sets both bounds; compared with the initial 0 instead,
        // a table starting at 5000 ms would begin at 0.
        if (!any || start.GetMilliseconds() < first)
            first = start.GetMilliseconds();
        if (!any || end.GetMilliseconds() > last)
            last = end.GetMilliseconds();
        any = true;
    }
    if (!any)
        return;
    m_start = CMilliseconds(first);
    m_end = CMilliseconds(last);
    // Stays 0 when no interval was positive, so a loop over the rows has to check the step before
    // advancing by it.
    m_step = CMilliseconds(step);
}

CProbeResult* CViewDataTable::GetColumnProbe(int column, int& overlayIndex) const
{
    if (column < 0 || column >= GetColumnCount())
        return nullptr;
    overlayIndex = m_columns[static_cast<std::size_t>(column)].overlayIndex;
    return m_columns[static_cast<std::size_t>(column)].probe;
}

CVekfile* CViewDataTable::GetColumnRun(int column) const
{
    return column < 0 || column >= GetColumnCount() ? nullptr : m_columns[static_cast<std::size_t>(column)].run;
}

int CViewDataTable::GetColumnProbeIndex(int column) const
{
    return column < 0 || column >= GetColumnCount() ? -1 : m_columns[static_cast<std::size_t>(column)].probeIndex;
}

UINT ViewDataPositionHeaderId(const CVekfile* run, bool countPushes)
{
    const COven* oven = run != nullptr ? run->GetOven() : nullptr;
    if (oven == nullptr)
        return 0;
    switch (oven->GetOvenTypeCode()) {
    case view_data_table::kCyclicOvenType: return view_data_table::kCycleHeader;
    case CKilnRecipe::kKilnOvenType: return countPushes ? view_data_table::kPushesHeader : view_data_table::kCarsHeader;
    default: return kViewDataDistanceHeader;
    }
}

bool ViewDataRunHasPositions(const CVekfile* run)
{
    if (run == nullptr)
        return true;
    const int runType = run->GetRunType();
    const COven* oven = run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetOven() : nullptr;
    const int ovenType = oven != nullptr ? oven->GetOvenTypeCode() : 0;
    double start = 0.0;
    // Without an oven the type is 0, so the test for type 4 also keeps the zone count from being
    // asked of a null oven. The last test wants only to know whether time 0 has a position; the
    // value in start is dropped.
    return runType != 4 && runType != 5 && !(IsTimedOvenType(ovenType) && ovenType != 2)
           && !(ovenType == 4 && oven->GetZoneCount(0, 1) == 0) && run->GetPositionAtTime(CMilliseconds(0), nullptr, start);
}

std::string ViewDataPositionCell(const CVekfile* run, const CUnitsFormatter* formatter, const CMilliseconds& time)
{
    double position = 0.0;
    if (formatter == nullptr || run == nullptr || !run->GetPositionAtTime(time, nullptr, position))
        return {};
    const COven* oven = run->GetOven();
    if (oven != nullptr && oven->GetOvenTypeCode() == CKilnRecipe::kKilnOvenType) {
        // A kiln counts the cars pushed in: one more each car length.
        const auto* kiln = dynamic_cast<const CKilnRecipe*>(run->GetRecipe());
        const double car = kiln != nullptr ? kiln->GetCarLength().GetMillimeters() : 0.0;
        // With a car length of 2000 mm, positions 0 and 1999 give 1 and position 2000 gives 2. A
        // position before 0 gives 0 or less and so a blank cell, as does a recipe of another type,
        // whose car length counts as 0.
        const int count = car > 0.0 ? static_cast<int>(std::floor(position / car)) + 1 : 0;
        return count > 0 ? std::to_string(count) : std::string();
    }
    return formatter->FormatLength(position);
}

std::string CViewDataTable::GetTitleText() const
{
    UINT id = ViewDataPositionHeaderId(m_run, m_bKilnPushes);
    if (id == 0)
        id = kViewDataDistanceHeader;
    // Only the distance header takes a length unit; the other headers are formatted with an empty
    // argument.
    const std::string unit = m_formatter != nullptr && id == kViewDataDistanceHeader
                                 ? m_formatter->GetLengthUnitText()
                                 : std::string();
    return FormatMessageText(LoadStringText(id), {unit});
}

std::string CViewDataTable::GetTypeText(int measurementType) const
{
    if (!m_formatter)
        return {};
    switch (measurementType) {
    case 0: return m_formatter->GetTemperatureUnitText();
    case 3: return m_formatter->GetHumidityUnitText();
    default: return m_formatter->GetQuantityUnitText(measurementType);
    }
}

std::string CViewDataTable::GetDistanceText(const CMilliseconds& time) const
{
    return ViewDataPositionCell(m_run, m_formatter, time);
}

std::string CViewDataTable::FormatValue(double value, int measurementType) const
{
    if (!m_formatter)
        return {};
    return m_formatter->FormatMeasurement(value, measurementType, false, 0.0, 0.0, false, false, 0);
}

std::string CViewDataTable::FormatHumidityValue(double value, double temperature, double reference) const
{
    if (!m_formatter)
        return {};
    constexpr int kHumidityMeasurement = 3;
    return m_formatter->FormatMeasurement(value, kHumidityMeasurement, true, temperature, reference, false, false, 0);
}
