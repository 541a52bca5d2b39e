/*
 * Turns the operator-mode analysis list into grid positions. LayOutOperatorResults walks the
 * entries in order, asks OperatorResultsGroupColumns how wide each one is, and places those that
 * have a width from left to right after column 0. The variant from OperatorResultsVariant changes
 * some widths, so it has to be chosen before the layout is made. Nothing is kept between calls.
 */
#include "kalvix/workflows/operator_results_layout.h"

#include <algorithm>
#include <cmath>

namespace operator_results_layout {
namespace {
constexpr int kOperatorFoodFamily = 6;
constexpr int kOperatorSurveyFamily = 3;
constexpr int kOperatorVisibleProbes = 10;
} // namespace
} // namespace operator_results_layout

int OperatorResultsVariant(int productFamily)
{
    using namespace operator_results_layout;
    if (productFamily == kOperatorFoodFamily)
        return 1;
    return productFamily == kOperatorSurveyFamily ? 2 : 0;
}

int OperatorResultsGroupColumns(const SOperatorResultsEntry& entry, const SOperatorResultsCounts& counts, int variant)
{
    // Of the kind 1 entries only category 3, type 4 takes columns; a negative count is treated as
    // zero, which drops the group.
    if (entry.kind == 1)
        return entry.category == 3 && entry.type == 4 ? std::max(0, counts.combinedRiseFallRanges) : 0;
    if (entry.kind != 0)
        return 0;
    switch (entry.type) {
    case 2:   // maximum/minimum
    case 5:   // slope
        return variant == 0 ? 2 : 4;
    case 3: return 2 * std::max(0, counts.timeAtLevels);
    case 4: return std::max(0, counts.riseFallRanges);
    case 6: return 3;
    case 7: return 4 * std::max(0, counts.cureSchedules);
    case 10: {
        const int sets = std::max(0, counts.f0Sets);
        // Without this return the cook value would still claim its single extra column when there
        // are no sets. With 3 sets the group takes 6 columns, or 6 + 1 + 3 = 10 with the cook
        // value.
        if (sets == 0)
            return 0;
        return 2 * sets + (counts.f0CookValue ? 1 + sets : 0);
    }
    case 17: return 3;
    case 19: return counts.humidityProbes ? 3 : 0;
    default: return 0;
    }
}

SOperatorResultsLayout LayOutOperatorResults(const std::vector<SOperatorResultsEntry>& entries,
                                             const SOperatorResultsCounts& counts, int variant)
{
    SOperatorResultsLayout layout;
    int next = 1;
    for (const SOperatorResultsEntry& entry : entries) {
        if (!entry.on || !entry.shown || !entry.present)
            continue;
        const int columns = OperatorResultsGroupColumns(entry, counts, variant);
        // Leaving before the separator is placed keeps an empty group from producing a stray one.
        // Groups of 2 and 3 columns start at 1 and 4, with the separator at 3 and a column count
        // of 7.
        if (columns <= 0)
            continue;
        // A separator stands between two groups, never after the last.
        if (!layout.groups.empty()) {
            layout.separators.push_back(next);
            ++next;
        }
        layout.groups.push_back({entry.kind, entry.category, entry.type, next, columns});
        next += columns;
    }
    layout.columnCount = next;
    return layout;
}

int OperatorResultsVisibleRows(int probes)
{
    return std::min(std::max(0, probes), operator_results_layout::kOperatorVisibleProbes) + 1;
}

bool IsShownOperatorF0Time(double minutes)
{
    // Both limits are included; infinities and NaN are refused.
    return std::isfinite(minutes) && minutes >= 0.0 && minutes <= kOperatorF0TimeLimit;
}
