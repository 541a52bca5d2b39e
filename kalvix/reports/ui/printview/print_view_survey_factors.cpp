// The furnace survey report's probe correction factors: the probe sets of
// the kind-1 corrections of the run and of its loggers' runs, in groups
// (a new group at another source file or another first letter of the
// sets' description), each printed as a table of the readings and one of
// the corrections at the reference temperatures, a column a probe set,
// the group's details above the readings. A table wider than the page goes
// on in bands of its columns, each band down all its rows, the labels and
// headings repeated.
#include "kalvix/reports/ui/printview/print_view.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/grids/file_list_report_grids.h"
#include "kalvix/reports/ui/printview/grids/measurement_offsets_report_grid.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "kalvix/reports/ui/printview/report_probe_labels.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace print_view_survey_factors {

constexpr UINT kFactorsCaption = 42505;
constexpr UINT kFactorsReference = 1459;
constexpr UINT kFactorsReadings = 299;
constexpr UINT kFactorsCorrections = 1190;
constexpr int kFactorsCell = DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX;
// Row 0 holds the table's title and row 1 the probe numbers, so set point l sits in row l + 2.
// Everything that fills the grid relies on this shift.
constexpr int kFactorsHeadingRows = 2;
constexpr int kFactorsAllBorders = REPORT_BORDER_TOP | REPORT_BORDER_BOTTOM | REPORT_BORDER_LEFT | REPORT_BORDER_RIGHT;
// A slice that does not end its table holds at least this many rows.
constexpr int kFactorsLeastRows = 2;
// Caps the passes of the planning loop, not the pages: a pass that only turns the page counts as
// well.
constexpr int kFactorsPlanLimit = 100000;

// The fallback is used when the string table yields an empty text, so a heading is not left blank.
// It must not be null.
CString FactorsText(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

// Returns the first character that is not a blank, in upper case, or '\0' for an empty or blank
// text. Callers take '\0' to mean that there is no description. The cast to unsigned char is
// needed because toupper is undefined for negative char values.
char FirstLetter(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    return trimmed.IsEmpty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(trimmed[0])));
}

// Consecutive sets of one source file whose descriptions start alike; a set
// without a description joins the group before it.
std::vector<std::vector<int>> GroupProbeSets(const CMeasurementCorrection& correction)
{
    // The groups hold indices into the correction, in rising order. Null sets are left out, so the
    // indices can have gaps, and no group is ever empty, which lets callers use front() and
    // back().
    std::vector<std::vector<int>> groups;
    char letter = '\0';
    int source = 0;
    for (int k = 0; k < correction.GetCorrectionProbesCount(); ++k) {
        const CMeasurementCorrectionProbes* set = correction.GetCorrectionProbes(k);
        if (set == nullptr)
            continue;
        const char first = FirstLetter(set->m_strGroupText);
        // Only neighbours are compared. With one source file, the descriptions "A1", "", "a2",
        // "B1" give the groups {0, 1, 2} and {3}, while "A", "B", "A" gives three groups. A change
        // of source file starts a group even when the set has no description.
        const bool fresh = groups.empty() || set->m_nSourceIndex != source || (first != '\0' && first != letter);
        if (fresh)
            groups.emplace_back();
        groups.back().push_back(k);
        source = set->m_nSourceIndex;
        if (first != '\0')
            letter = first;
    }
    return groups;
}

// Formats a value held in Celsius in the user's unit. A difference must not take the zero shift of
// a scale: 10 °C is 50 °F as a reading but 18 °F as a difference.
CString Temperature(const CUnitsFormatter& units, double celsius, bool difference)
{
    // The negated comparison also catches NaN, which, like the not-set mark, gives an empty cell.
    if (!(celsius < CMeasurementCorrectionSetPoint::kNotSet))
        return CString();
    return CString((difference ? units.FormatTemperatureDifference(celsius) : units.FormatTemperature(celsius)).c_str());
}

// Builds one of a group's two tables, which differ in the heading and in the value taken from each
// set point. The group must not be empty, and its first set must exist, because that set fixes the
// number of rows and supplies the reference temperatures. The other sets are matched to those rows
// by index.
std::unique_ptr<CReportGrid> BuildFactorTable(CDC* dc, const CMeasurementCorrection& correction,
                                              const std::vector<int>& sets, bool readings, const CUnitsFormatter& units,
                                              const SListGridFonts& fonts, int framePen, const CProbeColors* colours,
                                              int runIndex)
{
    const CMeasurementCorrectionProbes* first = correction.GetCorrectionProbes(sets.front());
    const int points = first->GetSetPointCount();
    const int columns = static_cast<int>(sets.size()) + 1;
    auto grid = std::make_unique<CReportGrid>(dc);
    // For example, 5 set points and 3 probe sets give 7 rows and 4 columns, column 0 being the
    // reference temperatures.
    grid->SetSize(points + kFactorsHeadingRows, columns);
    grid->SetHeaderRowCount(kFactorsHeadingRows);
    grid->SetDrawFrame(1);
    grid->SetFramePenWidth(framePen);
    grid->SetNormalFont(fonts.text);
    grid->SetBoldFont(fonts.bold);
    // The reference heading spans both heading rows, and the title beside it spans the columns of
    // the sets.
    grid->MergeCells(0, 0, 1, 0);
    grid->SetCellText(0, 0,
                      FactorsText(kFactorsReference, "Reference") + " (" + CString(units.GetTemperatureUnitText().c_str()) +
                          ")",
                      1, kFactorsCell);
    grid->SetCellBold(0, 0, 1);
    if (columns > 1)
        grid->MergeCells(0, 1, 0, columns - 1);
    grid->SetCellText(0, 1,
                      readings ? FactorsText(kFactorsReadings, "Reading") : FactorsText(kFactorsCorrections, "Offset"), 1,
                      kFactorsCell);
    grid->SetCellBold(0, 1, 1);
    for (std::size_t k = 0; k < sets.size(); ++k) {
        const CMeasurementCorrectionProbes* set = correction.GetCorrectionProbes(sets[k]);
        const int column = static_cast<int>(k) + 1;
        CString number;
        // A column is headed by the first probe of its set. A set without probes keeps its column
        // with an empty heading.
        if (set->GetProbeCount() > 0)
            number.Format("%u", set->GetProbe(0));
        grid->SetCellText(1, column, number, 1, kFactorsCell);
        grid->SetCellBold(1, column, 1);
        // The probe number in the probe's colour, as the probe's other labels.
        if (set->GetProbeCount() > 0)
            grid->SetCellTextColour(1, column,
                                    GetProbeTextColour(colours, static_cast<int>(set->GetProbe(0)) - 1, runIndex));
        for (int l = 0; l < points; ++l) {
            const CMeasurementCorrectionSetPoint* point = set->GetSetPoint(l);
            if (point == nullptr)
                continue;
            grid->SetCellText(l + kFactorsHeadingRows, column,
                              readings ? Temperature(units, point->m_dFirstReading, false)
                                       : Temperature(units, point->GetFirstOffset(), true),
                              1, kFactorsCell);
            grid->SetCellBorders(l + kFactorsHeadingRows, column, kFactorsAllBorders);
        }
    }
    for (int l = 0; l < points; ++l) {
        grid->SetCellText(l + kFactorsHeadingRows, 0, Temperature(units, first->GetSetPoint(l)->m_dReference, false), 1,
                          kFactorsCell);
        grid->SetCellBorders(l + kFactorsHeadingRows, 0, kFactorsAllBorders);
    }
    grid->SetFirstRow(0);
    grid->SetFirstColumn(0);
    grid->SetLastRow(points + kFactorsHeadingRows - 1);
    grid->SetLastColumn(columns - 1);
    return grid;
}

} // namespace print_view_survey_factors

// The grid stays owned by the view, and the pointer holds until the tables are built again. Each
// group adds its readings and then its corrections, so group g has the tables 2g and 2g + 1. An
// index out of range gives null.
CReportGrid* CPrintView::GetSurveyFactorTable(int i) const
{
    return i >= 0 && i < static_cast<int>(m_surveyFactorTables.size())
               ? m_surveyFactorTables[static_cast<std::size_t>(i)].grid.get()
               : nullptr;
}

CReportGrid* CPrintView::GetSurveyFactorDetails(int group) const
{
    return group >= 0 && group < static_cast<int>(m_surveyFactorHeads.size())
               ? m_surveyFactorHeads[static_cast<std::size_t>(group)].details.get()
               : nullptr;
}

// Runs before PlanSurveyFactorPages, which turns the tables into slices. It leaves all three lists
// empty when there is nothing to print, and planning and drawing then do nothing.
void CPrintView::BuildSurveyFactorTables(CDC& dc)
{
    using namespace print_view_survey_factors;
    // The slices refer to tables by index, so they must not outlive them.
    m_surveyFactorSlices.clear();
    m_surveyFactorTables.clear();
    m_surveyFactorHeads.clear();
    if ((!IsCorrectionReport() && (m_run == nullptr || m_report.lmoCount == 0)) || m_options == nullptr ||
        m_units == nullptr || !IsCorrectionSectionWanted())
        return;
    const SListGridFonts fonts = GetListGridFonts();
    const int detailsWidth = std::max(2, m_contentRect.Width() / 2 - 2 * m_metrics.gap);
    const bool totals = m_globalOptions != nullptr && m_globalOptions->GetStoreThermocoupleTotalInOffsets() != 0;
    const CProbeColors* colours = m_globalOptions != nullptr ? m_globalOptions->GetProbeColors() : nullptr;
    for (const SCorrectionSource& printed : GetPrintedCorrections(1)) {
        const CMeasurementCorrection* correction = printed.correction;
        CVekfile* source = printed.run;
        // GetCorrectionSources gives overlay i the badge i + 2, so badge 2 becomes run index 0
        // below, while badges 0 and 1 both become -1.
        const int badge = printed.badge;
        if (correction->GetCorrectionProbesCount() == 0)
            continue;
        // The base run (or a correction of no run) -1, a member overlay its
        // index.
        const int runIndex = badge >= 2 ? badge - 2 : -1;
        for (const std::vector<int>& sets : GroupProbeSets(*correction)) {
            const CMeasurementCorrectionProbes* first = correction->GetCorrectionProbes(sets.front());
            if (first == nullptr || first->GetSetPointCount() == 0)
                continue;
            // Taken before the head is added, so it is the index that head will get. Both tables
            // of the group keep it to find their head again.
            const int group = static_cast<int>(m_surveyFactorHeads.size());
            std::unique_ptr<CReportGrid> readings =
                BuildFactorTable(&dc, *correction, sets, true, *m_units, fonts, m_metrics.thickPen, colours, runIndex);
            std::unique_ptr<CReportGrid> offsets =
                BuildFactorTable(&dc, *correction, sets, false, *m_units, fonts, m_metrics.thickPen, colours, runIndex);
            // Both tables with the same column widths.
            for (int c = 0; c < readings->GetColumnCount(); ++c) {
                // Both grids were built from the same sets and so have the same number of columns.
                // The wider of each pair is used, so that a probe's correction stands straight
                // under its reading.
                const int width = std::max(readings->GetColumnWidth(c), offsets->GetColumnWidth(c));
                readings->SetColumnWidth(c, width, 1);
                offsets->SetColumnWidth(c, width, 1);
            }
            SProbeSetDetailsInput details;
            details.correction = correction;
            details.set = sets.front();
            details.lastSet = sets.back();
            details.kind = 1;
            details.run = source;
            details.thermocoupleTotals = totals;
            details.units = m_units;
            m_surveyFactorHeads.push_back(MakeCorrectionHead(dc, details, fonts, detailsWidth, first->m_strComment, badge));
            for (auto* table : {&readings, &offsets}) {
                SSurveyFactorTable entry;
                // The pages object takes the raw pointer before the grid is moved into the entry.
                // Moving the unique_ptr leaves the grid at its address, so the pointer stays good;
                // in the reverse order it would be null.
                entry.pages = std::make_unique<CReportGridPages>(table->get());
                entry.grid = std::move(*table);
                entry.group = group;
                entry.readings = table == &readings;
                m_surveyFactorTables.push_back(std::move(entry));
            }
        }
    }
}

// Takes the page and height where the section may start and returns those where it ended, for
// whatever follows. Both stay unchanged if no slice is planned. A table is worked through down its
// rows for one band of columns, then from row 0 again for the next band.
void CPrintView::PlanSurveyFactorPages(CDC& dc, int& page, int& y)
{
    using namespace print_view_survey_factors;
    m_surveyFactorSlices.clear();
    const int tables = static_cast<int>(m_surveyFactorTables.size());
    if (tables == 0)
        return;
    const int gap = m_metrics.gap;
    const int band = GetCorrectionBandHeight();
    int table = 0;
    int row = 0;
    int column = 0;
    bool entryOnPage = false;
    bool ownPage = false;
    for (int guard = 0; table < tables && guard < kFactorsPlanLimit; ++guard) {
        SSurveyFactorTable& entry = m_surveyFactorTables[static_cast<std::size_t>(table)];
        CReportGridPages& pages = *entry.pages;
        const int lastRow = pages.GetLastVisibleRow();
        const int lastColumn = pages.GetLastVisibleColumn();
        // Room for the caption band is left only above the first slice on a page. With y = 1000, a
        // band of 60 and a gap of 10, that slice starts at 1070; a later one on the page would
        // start at 1010.
        const int headTop = y + (entryOnPage ? 0 : band) + gap;
        // Only the slice that opens a readings table carries the group's head. A later column band
        // also starts at row 0, but its column is above 0.
        const SSurveyOffsetHead* head = entry.readings && row == 0 && column == 0
                                            ? &m_surveyFactorHeads[static_cast<std::size_t>(entry.group)]
                                            : nullptr;
        const int headHeight = MeasureCorrectionHead(dc, head, headTop);
        const CRect area(m_contentRect.left + gap, headTop + headHeight, m_contentRect.right - gap,
                         m_contentRect.bottom - 2 * gap);
        IPaginatedGrid::SFit fit;
        // Asks for repeated row headings from the second column band on. DrawSurveyFactorPage sets
        // rowHeadings by the same test; if the two differed, the slice would be drawn at another
        // width than was measured.
        if (area.Height() > 0)
            fit = pages.Fit(row, column, column > 0, area, false);
        const bool placed = fit.endRow >= row && fit.endColumn >= column && !fit.rect.IsRectEmpty();
        // A slice starting at row 5 must reach row 7 or the table's last row, or it waits for the
        // next page. From row 0 this means both heading rows and at least one temperature.
        bool accepted = placed && (fit.endRow >= lastRow || fit.endRow >= row + kFactorsLeastRows);
        bool cut = false;
        if (!accepted && ownPage && !entryOnPage && area.Height() > 0) {
            // Nothing else is on this page: what fits goes (one row and
            // column at least, clipped), so that the plan goes on.
            accepted = true;
            cut = !placed;
            if (!placed) {
                fit.endRow = row;
                fit.endColumn = column;
                fit.rect = area;
            }
        }
        // The same row and column are tried again at the top of a new page. With ownPage now set,
        // that try is accepted whatever fits, as long as the area has any height.
        if (!accepted) {
            ++page;
            y = GetCorrectionPageTop();
            ownPage = true;
            entryOnPage = false;
            continue;
        }
        SSurveyFactorSlice slice;
        slice.page = page;
        slice.grid = table;
        slice.startRow = row;
        slice.endRow = std::min(fit.endRow, lastRow);
        slice.startColumn = column;
        slice.endColumn = std::min(fit.endColumn, lastColumn);
        slice.rect = fit.rect;
        slice.cut = cut;
        slice.head = headHeight > 0;
        slice.headTop = headTop;
        m_surveyFactorSlices.push_back(slice);
        entryOnPage = true;
        y = fit.rect.bottom + gap;
        // Say a table has rows 0 to 11 and columns 0 to 9, and a slice takes all rows but only
        // columns 0 to 5. The next slice starts at row 0, column 6, under it on the same page if
        // there is room. If rows are left over instead, they go on to the next page with the same
        // starting column.
        const bool rowsDone = slice.endRow >= lastRow;
        const bool columnsDone = slice.endColumn >= lastColumn;
        if (rowsDone && columnsDone) {
            ++table;
            row = 0;
            column = 0;
        } else if (rowsDone) {
            row = 0;
            column = slice.endColumn + 1;
        } else {
            row = slice.endRow + 1;
            ++page;
            y = GetCorrectionPageTop();
            ownPage = true;
            entryOnPage = false;
        }
    }
    if (m_surveyFactorSlices.empty())
        return;
    page = m_surveyFactorSlices.back().page;
    y = m_surveyFactorSlices.back().rect.bottom;
    // The count is only ever raised, as other sections may already reach further.
    m_pageCount = std::max(m_pageCount, page);
}

int CPrintView::DrawSurveyFactorPage(CDC& dc, int page)
{
    using namespace print_view_survey_factors;
    // Every slice from one left edge.
    int widest = 0;
    // Measured over the slices of all pages, not just this one, so that the left edge does not
    // jump from page to page.
    for (const SSurveyFactorSlice& slice : m_surveyFactorSlices)
        widest = std::max(widest, slice.rect.Width());
    // The widest slice is centred but never starts left of the margin. With a content area from 0
    // to 1000 and a widest slice of 600, every slice starts at 200.
    const int left = std::max(static_cast<int>(m_contentRect.left) + m_metrics.gap,
                              (m_contentRect.left + m_contentRect.right) / 2 - widest / 2);
    bool first = true;
    for (const SSurveyFactorSlice& slice : m_surveyFactorSlices) {
        if (slice.page != page)
            continue;
        if (first) {
            // Undoes the sum made in planning: headTop was y + band + gap, so the band's top comes
            // out at y again.
            const int bottom = (slice.head ? slice.headTop : static_cast<int>(slice.rect.top)) - m_metrics.gap;
            DrawSurveyOffsetBand(dc, bottom - GetCorrectionBandHeight(), bottom, kFactorsCaption);
            first = false;
        }
        const SSurveyFactorTable& table = m_surveyFactorTables[static_cast<std::size_t>(slice.grid)];
        if (slice.head)
            DrawCorrectionHead(dc, &m_surveyFactorHeads[static_cast<std::size_t>(table.group)], slice.headTop,
                               slice.rect.top);
        SAnalysisResultsInfo info;
        info.startRow = slice.startRow;
        info.endRow = slice.endRow;
        info.startColumn = slice.startColumn;
        info.endColumn = slice.endColumn;
        info.rowHeadings = slice.startColumn > 0;
        info.rect = slice.rect;
        // Moved sideways only; the planned height stays. The clip below is taken from the moved
        // rectangle, so it matches what is printed.
        info.rect.OffsetRect(left - slice.rect.left, 0);
        const int saved = dc.SaveDC();
        if (slice.cut) {
            CRect clip = info.rect;
            dc.IntersectClipRect(&clip);
        }
        table.pages->PrintSlice(info);
        // Also drops the clip of a cut slice, which would otherwise hide the slices after it.
        dc.RestoreDC(saved);
    }
    // Gives the section's last page, whichever page was asked for, or 0 when nothing was planned.
    // Slices are planned in page order, so the last one has the highest page.
    return m_surveyFactorSlices.empty() ? 0 : m_surveyFactorSlices.back().page;
}
