/*
 * Turns a furnace survey's detail items into a two-column print grid, and a list of probe numbers
 * into a compact text. The two functions share no state and can be called in either order. The
 * grid is handed over to the caller, who owns it; the probe list is taken by value, so sorting it
 * here leaves the caller's list as it was.
 */
#include "kalvix/reports/ui/printview/furnace_survey_report_blocks.h"

#include "kalvix/controls/ui/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/reports/furnace_survey_details.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kSurveyDetailsCellFormat = 20;    // vertical centre, word break
constexpr int kSurveyDetailsMissingFormat = 36; // vertical centre, single line
constexpr UINT kSurveyRangeSeparator = 2476;

CString SurveyDetailsCellText(const CString& text)
{
    return text.IsEmpty() ? CString(" ") : text;
}

} // namespace

std::unique_ptr<CReportGrid> BuildSurveyDetailsGrid(CDC* dc, const CFurnaceSurveyDetails& details, int width,
                                                    CFont* font)
{
    const int n = std::min(details.GetItemCount(), kMaxPrintedSurveyDetails);
    auto grid = std::make_unique<CReportGrid>(dc);
    grid->SetSize(n + 1, 2);
    grid->SetBoldFont(font);
    grid->SetColumnWidth(0, width / 2, 0);
    // The second column takes what the halving leaves, so an odd width is used in full: 301 gives
    // 150 and 151.
    grid->SetColumnWidth(1, width - width / 2, 0);
    for (int i = 0; i < n; ++i)
    {
        CString label, value;
        BOOL labelEditable = 0, valueEditable = 0;
        int id = 0;
        if (details.GetItem(i, label, value, labelEditable, valueEditable, id))
        {
            grid->SetCellText(i + 1, 0, SurveyDetailsCellText(label), 1, kSurveyDetailsCellFormat);
            grid->SetCellText(i + 1, 1, SurveyDetailsCellText(value), 1, kSurveyDetailsCellFormat);
        }
        else
        {
            // An item that can't be read keeps its row, so later items stay at row i + 1.
            grid->SetCellText(i + 1, 0, CString(" "), 1, kSurveyDetailsMissingFormat);
            grid->SetCellText(i + 1, 1, CString(" "), 1, kSurveyDetailsMissingFormat);
        }
    }
    return grid;
}

CString FormatProbeRanges(std::vector<int> probes)
{
    std::sort(probes.begin(), probes.end());
    // std::unique drops only neighbouring repeats, hence the sort first; a repeat left in would
    // break a run, as 3 is not 3 + 1.
    probes.erase(std::unique(probes.begin(), probes.end()), probes.end());
    std::string separator = LoadStringText(kSurveyRangeSeparator);
    if (separator.empty())
        separator = ", ";
    std::string text;
    for (size_t i = 0; i < probes.size();)
    {
        size_t j = i;
        // For 1, 2, 3, 5 the first pass stops at j = 2 and writes "1-3"; i then moves to 3 and
        // writes "5".
        while (j + 1 < probes.size() && probes[j + 1] == probes[j] + 1)
            ++j;
        char range[48];
        if (j == i)
            std::snprintf(range, sizeof range, "%d", probes[i]);
        else
            std::snprintf(range, sizeof range, "%d-%d", probes[i], probes[j]);
        if (!text.empty())
            text += separator;
        text += range;
        i = j + 1;
    }
    return CString(text.c_str());
}
