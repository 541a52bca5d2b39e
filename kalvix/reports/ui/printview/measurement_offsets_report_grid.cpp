/*
 * Builds the two printed tables of measurement offsets: one for a whole correction file, one for a
 * single probe set. Both work out the row count first, size the grid by it, fill in headings and
 * then a row a set point, and set the visible range last, so the count has to agree with the rows
 * filled. Two helpers serve both: OffsetsText finds a heading, and Temperature turns a Celsius
 * value into the user's unit or a blank cell. The finished grid belongs to the caller.
 */
#include "kalvix/reports/ui/printview/measurement_offsets_report_grid.h"

#include "kalvix/controls/ui/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/reports/ui/printview/file_list_report_grids.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <string>

namespace measurement_offsets_report_grid {

constexpr UINT kOffsetsSetHeading = 2474;
constexpr UINT kOffsetsProbesHeading = 2475;
constexpr UINT kOffsetsReferenceHeading = 1189;
constexpr UINT kOffsetsReadingHeading = 1193;
constexpr UINT kOffsetsOffsetHeading = 1190;
constexpr int kOffsetsColumns = 7;
// DT_NOPREFIX stands in all four formats so that an ampersand in a file name or probe identifier
// is drawn as it is and not taken as an underline mark.
constexpr int kOffsetsCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int kOffsetsWrapped = DT_LEFT | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX;
constexpr int kOffsetsNumber = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int kOffsetsHeadingFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
constexpr UINT kProbeSetReferenceHeading = 2482;
constexpr UINT kProbeSetReadingHeading = 2483;
constexpr UINT kProbeSetOffsetHeading = 2484;
constexpr UINT kProbeSetFirstHeading = 2485;
constexpr UINT kProbeSetSecondHeading = 2486;
constexpr UINT kProbeSetMeanHeading = 42200;
constexpr int kProbeSetColumns = 6;

// An id whose text comes back empty gives the fallback, so a missing string still leaves a
// readable heading.
CString OffsetsText(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

// Offsets must pass difference as true, since a difference converts without the shift of the
// scale's zero: 1 degree Celsius is 33.8 Fahrenheit as a reading but 1.8 as a difference.
CString Temperature(const CUnitsFormatter& units, double celsius, bool difference)
{
    // The negated less-than catches NaN too: it fails the comparison just as kNotSet and greater
    // values do, and the cell stays blank.
    if (!(celsius < CMeasurementCorrectionSetPoint::kNotSet))
        return CString();
    const std::string text = difference ? units.FormatTemperatureDifference(celsius, false, false, true, 2)
                                        : units.FormatTemperature(celsius, false, false, true, 2);
    return CString(text.c_str());
}

}  // namespace measurement_offsets_report_grid

std::unique_ptr<CReportGrid> BuildMeasurementOffsetsGrid(CDC* dc, const CMeasurementCorrection* correction,
                                                         const CUnitsFormatter* units, const SListGridFonts& fonts,
                                                         int width)
{
    using namespace measurement_offsets_report_grid;
    if (correction == nullptr || units == nullptr)
        return nullptr;
    // A set without points still takes one row for its identifier and probes, hence the max with
    // 1. Sets of 3, 0 and 2 points count 3 + 1 + 2 = 6, and the heading and file name rows make it
    // 8.
    int points = 0;
    for (int i = 0; i < correction->GetCorrectionProbesCount(); ++i)
        points += std::max(1, correction->GetCorrectionProbes(i)->GetSetPointCount());
    const int rows = 2 + points;
    auto grid = std::make_unique<CReportGrid>(dc);
    grid->SetSize(rows, kOffsetsColumns + 1);
    grid->SetHeaderRowCount(1);
    grid->SetDrawFrame(1);
    grid->SetNormalFont(fonts.text);
    grid->SetBoldFont(fonts.bold);
    grid->HideColumns(0, 0, 1);
    // With single readings 5 of the 7 columns stay visible and share the width: 140 each of 700
    // instead of 100. The integer division drops any remainder.
    const bool single = IsSingleReadingCorrection(*correction);
    const int shown = single ? kOffsetsColumns - 2 : kOffsetsColumns;
    for (int col = 1; col <= kOffsetsColumns; ++col)
        grid->SetColumnWidth(col, width / shown, 0);

    // The loaded text is itself the format, so a translation has to keep exactly one %s for the
    // unit.
    CString reference;
    reference.Format(OffsetsText(kOffsetsReferenceHeading, "Reference (%s)").GetString(),
                     units->GetTemperatureUnitText().c_str());
    const CString reading = OffsetsText(kOffsetsReadingHeading, "Reading");
    const CString offset = OffsetsText(kOffsetsOffsetHeading, "Offset");
    // Order matters: entry n goes to column n + 1, and the set point loop below writes to the same
    // fixed columns. Column 0 is hidden and has no heading.
    const CString headings[kOffsetsColumns] = {OffsetsText(kOffsetsSetHeading, "Spool"),
                                               OffsetsText(kOffsetsProbesHeading, "Probes"),
                                               reference,
                                               reading + (single ? "" : " 1"),
                                               reading + " 2",
                                               offset + (single ? "" : " 1"),
                                               offset + " 2"};
    for (int col = 1; col <= kOffsetsColumns; ++col) {
        grid->SetCellText(0, col, headings[col - 1], 0, kOffsetsCentredLine);
        grid->SetCellBold(0, col, 1);
    }
    grid->MergeCells(1, 1, 1, kOffsetsColumns);
    grid->SetCellText(1, 1, GetFileNameFromPath(correction->GetFilePath()), 0, kOffsetsCentredLine);
    grid->SetCellBold(1, 1, 1);

    // The inner loop advances the row, so each set starts right after the previous one's last
    // point. Identifier and probes stand in the set's first row only.
    int row = 2;
    for (int i = 0; i < correction->GetCorrectionProbesCount(); ++i) {
        const CMeasurementCorrectionProbes* set = correction->GetCorrectionProbes(i);
        grid->SetCellText(row, 1, set->m_strProbeIdentifier, 0, kOffsetsWrapped);
        grid->SetCellText(row, 2, set->GetProbeListText(false, true), 0, kOffsetsWrapped);
        for (int k = 0; k < set->GetSetPointCount(); ++k, ++row) {
            const CMeasurementCorrectionSetPoint* point = set->GetSetPoint(k);
            grid->SetCellText(row, 3, Temperature(*units, point->m_dReference, false), 0, kOffsetsNumber);
            grid->SetCellText(row, 4, Temperature(*units, point->m_dFirstReading, false), 0, kOffsetsNumber);
            grid->SetCellText(row, 5, Temperature(*units, point->m_dSecondReading, false), 0, kOffsetsNumber);
            grid->SetCellText(row, 6, Temperature(*units, point->GetFirstOffset(), true), 0, kOffsetsNumber);
            grid->SetCellText(row, 7, Temperature(*units, point->GetSecondOffset(), true), 0, kOffsetsNumber);
        }
        // Steps over the one row counted for an empty set; without it the next set would overwrite
        // this identifier.
        if (set->GetSetPointCount() == 0)
            ++row;
    }
    // Columns 5 and 7 hold the second reading and second offset. They are filled all the same and
    // then hidden, so the column numbers hold for both kinds of correction.
    if (single) {
        grid->HideColumns(5, 5, 1);
        grid->HideColumns(7, 7, 1);
    }
    for (int col = 1; col <= kOffsetsColumns; ++col)
        grid->SetColumnWidth(col, width / shown, 1);
    grid->SetFirstRow(0);
    grid->SetFirstColumn(0);
    grid->SetLastRow(rows - 1);
    grid->SetLastColumn(kOffsetsColumns);
    return grid;
}

// Either condition is enough: m_nUsagePerGroup 2 still counts as single when m_nVariant is not 0.
bool IsSingleReadingCorrection(const CMeasurementCorrection& correction)
{
    return correction.m_nUsagePerGroup == 1 || correction.m_nVariant != 0;
}

std::unique_ptr<CReportGrid> BuildProbeSetOffsetsGrid(CDC* dc, const CMeasurementCorrectionProbes& set, bool single,
                                                      const CUnitsFormatter* units, const SListGridFonts& fonts,
                                                      int width)
{
    using namespace measurement_offsets_report_grid;
    if (units == nullptr)
        return nullptr;
    // A set without points gives the two heading rows alone; four points give 6 rows, the last
    // numbered 5.
    const int points = set.GetSetPointCount();
    const int rows = points + 2;
    auto grid = std::make_unique<CReportGrid>(dc);
    grid->SetSize(rows, kProbeSetColumns);
    // The headings are printed above the first slice only.
    grid->SetHeaderRowCount(0);
    grid->SetDrawFrame(1);
    grid->SetNormalFont(fonts.text);
    grid->SetBoldFont(fonts.bold);
    for (int col = 0; col < kProbeSetColumns; ++col)
        grid->SetColumnWidth(col, width / kProbeSetColumns, 0);
    CString reference = OffsetsText(kProbeSetReferenceHeading, "Reference");
    reference += CString(" (") + CString(units->GetTemperatureUnitText().c_str()) + CString(")");
    grid->MergeCells(0, 0, 1, 0);
    grid->SetCellText(0, 0, reference, 0, kOffsetsHeadingFormat);
    grid->SetCellText(0, 1, OffsetsText(kProbeSetReadingHeading, "Reading"), 0, kOffsetsHeadingFormat);
    grid->SetCellText(0, 3, OffsetsText(kProbeSetOffsetHeading, "Offset"), 0, kOffsetsHeadingFormat);
    // Readings sit in columns 1 and 2, offsets in 3 to 5. For a single reading each heading spans
    // its columns and both heading rows; otherwise it spans row 0 only, leaving row 1 for first,
    // second and mean.
    if (single) {
        grid->MergeCells(0, 1, 1, 2);
        grid->MergeCells(0, 3, 1, 5);
    } else {
        grid->MergeCells(0, 1, 0, 2);
        grid->MergeCells(0, 3, 0, 5);
        const CString first = OffsetsText(kProbeSetFirstHeading, "First");
        const CString second = OffsetsText(kProbeSetSecondHeading, "Second");
        grid->SetCellText(1, 1, first, 0, kOffsetsHeadingFormat);
        grid->SetCellText(1, 3, first, 0, kOffsetsHeadingFormat);
        grid->SetCellText(1, 2, second, 0, kOffsetsHeadingFormat);
        grid->SetCellText(1, 4, second, 0, kOffsetsHeadingFormat);
        grid->SetCellText(1, 5, OffsetsText(kProbeSetMeanHeading, "Mean"), 0, kOffsetsHeadingFormat);
    }
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < kProbeSetColumns; ++col)
            grid->SetCellBold(row, col, 1);
    for (int k = 0; k < points; ++k) {
        const CMeasurementCorrectionSetPoint* point = set.GetSetPoint(k);
        const int row = k + 2;
        grid->SetCellText(row, 0, Temperature(*units, point->m_dReference, false), 0, kOffsetsNumber);
        grid->SetCellText(row, 1, Temperature(*units, point->m_dFirstReading, false), 0, kOffsetsNumber);
        grid->SetCellText(row, 3, Temperature(*units, point->GetFirstOffset(), true), 0, kOffsetsNumber);
        // The value already stands in the first column of each group; the merge spreads it over
        // the columns that one reading cannot fill: second reading, second offset and mean.
        if (single) {
            grid->MergeCells(row, 1, row, 2);
            grid->MergeCells(row, 3, row, 5);
            continue;
        }
        grid->SetCellText(row, 2, Temperature(*units, point->m_dSecondReading, false), 0, kOffsetsNumber);
        grid->SetCellText(row, 4, Temperature(*units, point->GetSecondOffset(), true), 0, kOffsetsNumber);
        grid->SetCellText(row, 5, Temperature(*units, point->GetMeanOffset(), true), 0, kOffsetsNumber);
    }
    for (int col = 0; col < kProbeSetColumns; ++col)
        grid->SetColumnWidth(col, width / kProbeSetColumns, 1);
    grid->SetFirstRow(0);
    grid->SetFirstColumn(0);
    grid->SetLastRow(rows - 1);
    grid->SetLastColumn(kProbeSetColumns - 1);
    return grid;
}
