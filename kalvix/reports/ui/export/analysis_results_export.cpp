/*
 * Turns the result grids of the analysis pages into clipboard text or CSV. CAnalysisResultsExport
 * collects grids and their titles through the callbacks of its source, then has one
 * CAnalysisResultsExportItem write them one after another into the shared file. For each grid the
 * item first tries the furnace survey table, which is built from the analysis results themselves,
 * and otherwise walks the grid's cells, folding the heading rows into one row of names and turning
 * bars, ticks and special numbers into text. Options and formatter have to be set on the item
 * before it exports, since it returns 0 without them. The item may switch the formatter it shares
 * with its caller to a decimal point and puts the old separator back when it is destroyed, so the
 * formatter must outlive it.
 */
#include "kalvix/reports/ui/export/analysis_results_export.h"

#include "grid/grid.h"
#include "grid/probe_button.h"
#include "grid/range_cells.h"
#include "grid/special_static_cell.h"
#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/analysis_furnace_survey_grid.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/export/probe_results_export.h"
#include "kalvix/reports/export/view_data_table.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/section_caption.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace analysis_results_export {

// Ids for LoadStringText. The lookups of the probe, range and numbered column names fall back to
// an English text when the loaded string is empty.
constexpr unsigned kTextTicked = 980;
constexpr unsigned kTextFailed = 982;
constexpr unsigned kTextWarning = 5496;
constexpr unsigned kTextPass = 42502;
constexpr unsigned kTextFail = 42503;
constexpr unsigned kTextProbeColumn = 33605;
constexpr unsigned kTextColumnNumber = 47450;
constexpr unsigned kTextRangeColumn = 33544;

// One end of a range bar that belongs to a row further down. Rows are written strictly from top to
// bottom, so the value waits here until the loop reaches its cell.
struct DeferredCell
{
    // Row and column are the grid's own indexes, not positions among the shown columns.
    unsigned row;
    unsigned column;
    std::string text;
};

// Replaces in place. An empty from is not allowed: find would match it at every position and the
// loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

// The rows of a grid's heading: row 0, the rows a named heading cell of
// row 0 spans down to ("Probe" over two lines; an empty spacer running down
// the grid is none), and, where the probes run down the first column, every
// row above the first probe.
ROWCOL HeadingRowCount(CGXGrid* grid)
{
    // The cap keeps a tall merged cell in row 0 from swallowing data rows: a named cell covering
    // rows 0 to 9 still gives only 4 heading rows, one covering rows 0 to 1 gives 2.
    constexpr ROWCOL kMostHeadingRows = 4;
    const ROWCOL rows = grid->GetRowCount();
    ROWCOL heading = 1;
    for (ROWCOL c = 0; c <= grid->CGXGridCore::GetColCount(); ++c) {
        CGXRange range;
        if (grid->GetCoveredCellsRowCol(0, c, range) && range.top == 0 && range.left == c &&
            !grid->GetCellCStringValue(0, c).IsEmpty())
            heading = std::max(heading, std::min(range.bottom + 1, kMostHeadingRows));
    }
    // Row r is the first probe's, so rows 0 to r - 1 are heading: a first probe in row 3 gives 3.
    // A probe below row 4 is not looked for.
    for (ROWCOL r = 1; r <= std::min(rows, kMostHeadingRows); ++r)
        if (grid->IsProbeButton(r, 0)) {
            heading = std::max(heading, r);
            break;
        }
    // GetRowCount is the index of the last row, as row 0 is not counted, so rows + 1 is the most
    // there can be. A grid with nothing but row 0 gives 1.
    return std::min(heading, rows + 1);
}

// One name a column from the parts its heading rows give it, none empty and
// no two alike, so that a reader takes the table by its names.
class CColumnNames
{
public:
    // The number of columns is fixed here; columns are counted by their place in the output, not
    // by their grid index.
    explicit CColumnNames(std::size_t columns) : m_parts(columns) {}
    // Called from the top heading row down, so the parts join in reading order: "Peak" and then
    // "Time" give "Peak Time". An empty part or the single blank that stands for an empty cell
    // adds nothing, and a column past the end is ignored.
    void Add(std::size_t column, const std::string& part)
    {
        if (column >= m_parts.size())
            return;
        if (!part.empty() && part != " ")
            m_parts[column] += (m_parts[column].empty() ? "" : " ") + part;
    }
    // unnamed is asked only for columns that received no part, and gets the column's place counted
    // from 0.
    std::vector<std::string> Names(const std::function<std::string(std::size_t)>& unnamed) const
    {
        std::vector<std::string> names;
        std::set<std::string> taken;
        for (std::size_t c = 0; c < m_parts.size(); ++c) {
            const std::string base = m_parts[c].empty() ? unnamed(c) : m_parts[c];
            std::string name = base;
            // Counts on until the name is free, also against columns that carry such a number by
            // themselves: "Max", "Max (2)", "Max" come out as "Max", "Max (2)", "Max (3)".
            for (int n = 2; !taken.insert(name).second; ++n)
                name = base + " (" + std::to_string(n) + ")";
            names.push_back(std::move(name));
        }
        return names;
    }

private:
    std::vector<std::string> m_parts;
};

}  // namespace analysis_results_export

CAnalysisResultsExportItem::CAnalysisResultsExportItem(void* parent, CGXGrid* grid, int csv, bool externalBuffer)
    : CClipboardTextExport(parent, nullptr, csv, externalBuffer), m_grid(grid)
{
}

// Without this the formatter, which belongs to the caller, would go on writing decimal points
// after a US export. The flag is set only where the separator was saved, so an item that changed
// nothing restores nothing.
CAnalysisResultsExportItem::~CAnalysisResultsExportItem()
{
    if (m_bDecimalSeparator && m_units)
        m_units->SetDecimalSeparator(m_savedDecimalSeparator);
}

// This entry needs a run to be set; ExportGrid itself does not, which lets a caller pass it grids
// directly.
int CAnalysisResultsExportItem::Export()
{
    return m_run ? ExportGrid(m_grid) : 0;
}

// Gives 1 as the sort order when there is no analysis or it has no display options.
int CAnalysisResultsExportItem::GetSortOrder() const
{
    const CAnalysisDisplayOptions* options = m_analysis ? m_analysis->GetDisplayOptions() : nullptr;
    return options ? options->GetSortBy() : 1;
}

void CAnalysisResultsExportItem::CleanCellText(std::string& text)
{
    // A heading over two lines is one cell of one line, without the blanks
    // its line break leaves at either end (a blank cell stays one blank).
    analysis_results_export::ReplaceAll(text, "\r\n", "\n");
    text = OneLineText(std::move(text));
    // A text of blanks only finds no first character and is left alone. ExportGrid relies on that,
    // as it compares the cleaned text with " " to recognise a blank cell. Otherwise both ends are
    // cut: "  Max " becomes "Max".
    const std::size_t first = text.find_first_not_of(' ');
    if (first != std::string::npos)
        text = text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Returns 0 before writing anything when formatter, options or grid is missing, else 1. Heading
// rows only collect names; each data row first ends the line before it and then adds its fields,
// and the last line is ended after the loop.
int CAnalysisResultsExportItem::ExportGrid(CGXGrid* grid)
{
    using namespace analysis_results_export;
    if (!m_units || !m_options || !grid)
        return 0;
    // The two colours tell a warning from a failure in cells that show a tick, where the state is
    // held by the background and not by a text.
    const COLORREF alarm = m_options->GetAlarmResultColor();
    const COLORREF warning = m_options->GetWarningColor();
    // Done once per item. On a second grid the formatter already has '.', and saving again would
    // overwrite the user's separator, so the destructor could no longer restore it. The list
    // separator becomes a comma, which is free once decimals use the point.
    if (m_options->GetUseUSLocaleForExport() && !m_bDecimalSeparator) {
        m_bDecimalSeparator = 1;
        SetSeparator(',');
        m_savedDecimalSeparator = m_units->GetDecimalSeparator();
        m_units->SetDecimalSeparator('.');
    }
    const std::string ticked = LoadStringText(kTextTicked);
    const std::string failed = LoadStringText(kTextFailed);
    const std::string warned = LoadStringText(kTextWarning);
    std::vector<DeferredCell> deferred;
    const ROWCOL rows = grid->GetRowCount();
    const ROWCOL columns = grid->GetColCount();
    // A heading over several rows is written as one row of names.
    const ROWCOL headingRows = HeadingRowCount(grid);
    // The columns written: those shown, less the spacers between groups of
    // columns (no heading of their own or over them, no cell with text).
    std::vector<ROWCOL> shownColumns;
    for (ROWCOL c = 0; c <= columns; ++c)
        if (!grid->IsColHidden(c) && !IsSpacerColumn(grid, c))
            shownColumns.push_back(c);
    // The same choice looked up by grid index, while shownColumns goes from output place to grid
    // index. With column 1 hidden out of 0 to 3, shownColumns is 0, 2, 3 and written is true,
    // false, true, true.
    std::vector<bool> written(static_cast<std::size_t>(columns) + 1, false);
    for (ROWCOL c : shownColumns)
        written[c] = true;
    CColumnNames names(shownColumns.size());
    // A single heading row that is blank throughout yields no row of names; a heading of several
    // rows always does.
    bool headingHasText = false;
    // Adds the fields only. The line is ended by the next data row or by the final EndLine.
    auto writeNames = [&] {
        const auto unnamed = [&](std::size_t shown) {
            // ColumnNameFor wants the last heading row, the grid's column index and the place
            // counted from 1, whereas Names counts places from 0.
            return ColumnNameFor(grid, headingRows - 1, shownColumns[shown], static_cast<int>(shown) + 1);
        };
        for (const std::string& name : names.Names(unnamed))
            AddTextField(name);
    };
    auto cellText = [&](ROWCOL r, ROWCOL c) {
        std::string text = grid->GetCellCStringValue(r, c).str();
        CleanCellText(text);
        return text;
    };
    for (ROWCOL r = 0; r <= rows; ++r) {
        const bool heading = r < headingRows;
        if (!heading) {
            // This stands before the test for a hidden row, so the names are written even when the
            // first data row is hidden.
            if (r == headingRows && (headingHasText || headingRows > 1))
                writeNames();
            if (grid->IsRowHidden(r))
                continue;
            // A row with no value in the written columns is left out altogether, without an empty
            // line. Text in a hidden or spacer column does not keep it.
            bool any = false;
            for (ROWCOL c = 0; c <= columns && !any; ++c)
                any = written[c] && !grid->GetCellCStringValue(r, c).IsEmpty();
            if (!any)
                continue;
            EndLine();
        } else if (grid->IsRowHidden(r)) {
            continue;
        }
        // Place among the written columns, counted from 1 once raised below; hidden and spacer
        // columns do not advance it, so it stays in step with shownColumns.
        int shownColumn = 0;
        for (ROWCOL c = 0; c <= columns; ++c) {
            if (!written[c])
                continue;
            ++shownColumn;
            CGXStyle style;
            // The composed style decides which control the cell shows, and it also carries the
            // user attributes from which the values of range bars and special cells are read.
            grid->ComposeStyleRowCol(r, c, &style);
            std::string text;
            switch (style.GetControl()) {
            case GX_IDS_CTRL_RANGE: {
                // A range cell's value is a set of flags, not a reading. With bit 4 clear the bar
                // has two ends to be put in their rows; with it set only the minimum value is
                // written, in the cell itself.
                const int flags = std::atoi(style.GetValue().GetString());
                const auto attribute = [&](WORD id) { return style.GetIncludeUserAttribute(id); };
                // At the decimals the bar's labels show, one without them at one.
                const int decimals = attribute(GX_UA_RANGE_DECIMALS)
                                         ? std::atoi(style.GetUserAttribute(GX_UA_RANGE_DECIMALS).GetString())
                                         : 1;
                const auto number = [&](WORD id) {
                    return m_units->FormatDouble(std::atof(style.GetUserAttribute(id).GetString()), kNumPrecision,
                                                 decimals);
                };
                if (!(flags & 4)) {
                    // Each end stands in its probe's row, counted from the
                    // cell's; an end without a place (none, or past the block
                    // the cell covers) is written nowhere, never into the row
                    // of another block.
                    CGXRange block;
                    const bool covered = grid->GetCoveredCellsRowCol(r, c, block) != FALSE;
                    // Offsets count from 1, so 1 is the cell's own row. For a bar in row 5
                    // covering down to row 8, offset 3 gives 3 - 1 + 5 = 7 and waits for row 7,
                    // while offset 5 gives 9 and is dropped. A missing offset reads as 0 and is
                    // dropped too.
                    const auto place = [&](WORD rowsId, WORD valueId) {
                        const long long offset =
                            attribute(rowsId) ? std::atoll(style.GetUserAttribute(rowsId).GetString()) : 0;
                        const long long at = offset - 1 + static_cast<long long>(r);
                        if (offset < 1 || (covered && at > static_cast<long long>(block.bottom)))
                            return;
                        const std::string value = attribute(valueId) ? number(valueId) : std::string();
                        if (at == static_cast<long long>(r))
                            text = value;
                        else
                            deferred.push_back({static_cast<unsigned>(at), static_cast<unsigned>(c), value});
                    };
                    place(GX_UA_RANGE_MIN_ROWS, GX_UA_RANGE_MIN_VALUE);
                    place(GX_UA_RANGE_MAX_ROWS, GX_UA_RANGE_MAX_VALUE);
                } else if (attribute(GX_UA_RANGE_MIN_VALUE)) {
                    text = number(GX_UA_RANGE_MIN_VALUE);
                }
                break;
            }
            // A value of 1 is a tick. For any other value the background decides, the warning
            // colour being tested before the alarm colour; with neither the cell stays blank.
            case GX_IDS_CTRL_TICKTOGGLE: {
                int error = 0;
                if (grid->GetCellIntValue(r, c, error) == 1)
                    text = ticked;
                else if (style.GetInterior().GetColor() == warning)
                    text = warned;
                else if (style.GetInterior().GetColor() == alarm)
                    text = failed;
                break;
            }
            // The text holds a place in double angle brackets that the numbers of the attribute
            // fill. "Mean <<x>> C" with the numbers "12.3" becomes "Mean [12.3] C". A text without
            // both brackets is written as a blank.
            case GX_IDS_CTRL_SPECIALSTATIC: {
                std::string value = grid->GetCellCStringValue(r, c).str();
                ReplaceAll(value, "<<", "[");
                ReplaceAll(value, ">>", "]");
                const std::size_t open = value.find('['), close = value.find(']');
                if (open != std::string::npos && close != std::string::npos)
                    text = value.substr(0, open + 1) + style.GetUserAttribute(GX_UA_SPECIAL_NUMBERS).str() +
                           value.substr(close);
                break;
            }
            default: {
                // The rows under a range bar come through here and pick up the end left for them.
                // An entry is removed once used; a cell without a waiting value shows its own
                // text.
                for (auto it = deferred.begin(); it != deferred.end(); ++it)
                    if (it->row == r && it->column == c) {
                        text = it->text;
                        deferred.erase(it);
                        break;
                    }
                if (text.empty()) {
                    text = grid->GetCellCStringValue(r, c).str();
                    const CString& logger = style.GetUserAttribute(GX_UA_PROBE_LOGGER);
                    // The logger goes in front of the probe so that equal probe names of several
                    // loggers stay apart: probe "3" of logger "A" becomes "[A] 3".
                    if (!text.empty() && grid->IsProbeButton(r, c) && !logger.IsEmpty())
                        text = "[" + logger.str() + "] " + text;
                }
                break;
            }
            }
            if (text.empty())
                text = " ";
            // Text read from the grid does not pass through the formatter here, so switching the
            // formatter has no effect on it. With ',' saved, "12,5" becomes "12.5".
            if (m_bDecimalSeparator)
                for (char& ch : text)
                    if (ch == m_savedDecimalSeparator)
                        ch = '.';
            CleanCellText(text);
            if (!heading) {
                // A CSV cell without a value is empty, so that a reader takes
                // the column's numbers as numbers.
                if (text == " " && GetClipboardFormat() == kCsvFormat)
                    text.clear();
                AddTextField(text);
                continue;
            }
            // A heading cell spanning columns names each of them; one
            // spanning rows is taken once, in its top row.
            CGXRange covered;
            // With a heading over columns 2 to 4, columns 3 and 4 take the text of column 2. In
            // the lower rows of a heading cell the text is empty, which Add ignores, so the name
            // is not doubled.
            if (grid->GetCoveredCellsRowCol(r, c, covered) && (covered.top != r || covered.left != c))
                text = covered.top == r ? cellText(r, covered.left) : std::string();
            headingHasText = headingHasText || text != " ";
            names.Add(static_cast<std::size_t>(shownColumn - 1), text);
        }
    }
    // A grid of heading rows alone never reaches the first data row, where the names are otherwise
    // written, so they are written here.
    if (rows < headingRows && (headingHasText || headingRows > 1))
        writeNames();
    EndLine();
    return 1;
}

// Looks at every row, hidden ones included, and gives up at the first sign of content. Column 0 is
// never a spacer.
bool CAnalysisResultsExportItem::IsSpacerColumn(CGXGrid* grid, ROWCOL col)
{
    if (col == 0)
        return false;
    for (ROWCOL r = 0; r <= static_cast<ROWCOL>(grid->GetRowCount()); ++r) {
        CGXRange covered;
        ROWCOL top = r, left = col;
        // A covered cell is judged by the cell that covers it, so a blank column under a named
        // group heading is kept.
        if (grid->GetCoveredCellsRowCol(r, col, covered)) {
            top = covered.top;
            left = covered.left;
        }
        CGXStyle style;
        grid->ComposeStyleRowCol(top, left, &style);
        const WORD control = style.GetControl();
        // What these controls show can come from attributes or colours, so they count as content
        // even where the cell's text is empty.
        if (control == GX_IDS_CTRL_RANGE || control == GX_IDS_CTRL_TICKTOGGLE || control == GX_IDS_CTRL_SPECIALSTATIC)
            return false;
        std::string text = grid->GetCellCStringValue(top, left).str();
        CleanCellText(text);
        if (text.find_first_not_of(' ') != std::string::npos)
            return false;
    }
    return true;
}

// Names a column whose heading is blank, judging by the cells below namesRow: probe buttons first,
// then range bars, else its number. shownColumn counts from 1, so the fourth written column asks
// for number 4, whatever its grid index.
std::string CAnalysisResultsExportItem::ColumnNameFor(CGXGrid* grid, ROWCOL namesRow, ROWCOL col,
                                                      int shownColumn) const
{
    using namespace analysis_results_export;
    // The column of the probe buttons is the probes'; any other is named by
    // its place.
    for (ROWCOL r = namesRow + 1; r <= static_cast<ROWCOL>(grid->GetRowCount()); ++r)
        if (grid->IsProbeButton(r, col)) {
            const std::string probe = LoadStringText(kTextProbeColumn);
            return probe.empty() ? std::string("Probe") : probe;
        }
    // The column of range bars holds the lowest and the highest reading of
    // the range, each in its probe's row (the peak difference's probes).
    for (ROWCOL r = namesRow + 1; r <= static_cast<ROWCOL>(grid->GetRowCount()); ++r) {
        CGXStyle style;
        grid->ComposeStyleRowCol(r, col, &style);
        if (style.GetControl() != GX_IDS_CTRL_RANGE)
            continue;
        if (m_units != nullptr)
            return PeakDifferenceRangeHeading(*m_units);
        const std::string range = LoadStringText(kTextRangeColumn);
        return range.empty() ? std::string("Range") : range;
    }
    const std::string column = LoadStringText(kTextColumnNumber);
    return FormatMessageText(column.empty() ? std::string("Column %1") : column, {std::to_string(shownColumn)});
}

// Writes one line for each set point, run and enabled temperature probe. It returns 0 before any
// field is added when the analysis is no furnace survey or the recipe has no parameters for it, so
// the caller can still export the grid instead.
int CAnalysisResultsExportItem::ExportFurnaceSurvey(CVekfile& run, const CAnalysis* analysis)
{
    using namespace analysis_results_export;
    const auto* results =
        analysis != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
    const CRecipe* recipe = run.GetRecipe();
    const auto* parameters =
        results != nullptr && recipe != nullptr
            ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                  recipe->FindAnalysisParameters(CFurnaceSurveyAnalysisResults::kType, analysis->GetInstance()))
            : nullptr;
    if (!m_units || !m_options || parameters == nullptr)
        return 0;
    // The same one-time switch as in ExportGrid, under the same flag, so either may run first on
    // an item and the user's separator is still saved just once.
    if (m_options->GetUseUSLocaleForExport() && !m_bDecimalSeparator) {
        m_bDecimalSeparator = 1;
        SetSeparator(',');
        m_savedDecimalSeparator = m_units->GetDecimalSeparator();
        m_units->SetDecimalSeparator('.');
    }
    const CUnitsFormatter& units = *m_units;
    const std::string degrees = " (" + units.GetTemperatureUnitText() + ")";
    const bool fahrenheit = units.GetTemperatureUnit() == 1;
    const int decimals = units.GetTemperatureDecimals();
    // An unset or non-finite figure becomes an empty field, which keeps the later columns in
    // place.
    auto number = [&](double value, int precision) {
        return IsUnsetValue(value) || !std::isfinite(value) ? std::string()
                                                             : units.FormatDouble(value, kNumPrecision, precision);
    };
    auto temperature = [&](double celsius) { return number(units.ConvertTemperatureForDisplay(celsius), decimals); };
    // A difference is only scaled, without the offset a temperature needs: a tolerance of 10
    // degrees Celsius is 18 in Fahrenheit, while a temperature of 10 would be 50.
    auto difference = [&](double celsius) { return number(fahrenheit ? celsius * 1.8 : celsius, decimals); };
    auto seconds = [&](const CMilliseconds& t) { return number(static_cast<double>(t.GetMilliseconds()) / 1000.0, 1); };

    // The order here is the order in which the fields of each line are added below. The unit is
    // chosen by index as well, so inserting a name means changing both the ranges in the loop and
    // the fields.
    const char* const names[] = {"Result", "Reason", "Thermocouple correction", "Thermocouple type", "Set point",
                                 "Temperature", "Lower tolerance", "Upper tolerance", "Window start (s)",
                                 "Window end (s)", "Run", "Probe", "Minimum", "Maximum", "Mean", "Spread",
                                 "Maximum deviation", "Minimum deviation", "Ppk"};
    for (std::size_t c = 0; c < std::size(names); ++c) {
        std::string name = names[c];
        // The temperatures' columns carry their unit.
        if ((c >= 5 && c <= 7) || (c >= 12 && c <= 17))
            name += degrees;
        AddTextField(name);
    }
    // Each class specification's class of the set point, as its page and
    // the report show it.
    for (int k = 0; k < parameters->GetClassSpecificationCount(); ++k)
        if (const CFurnaceClassSpecification* specification = parameters->GetClassSpecification(k))
            AddTextField(specification->GetShownName().str() + " class");
    EndLine();

    // The run and, for a run of a multi-logger set, its shown loggers' runs.
    std::vector<const CVekfile*> runs;
    // The place in this list plus 1 is the Run column, so with the base run hidden the first shown
    // logger's run is number 1.
    if (run.IsBaseRunShown())
        runs.push_back(&run);
    for (int i = 0; run.IsMultiLoggerRun() && i < run.GetOverlayCount(); ++i)
        if (const CVekfile* overlay = run.GetOverlay(i); overlay && run.IsOverlayVisible(i) && overlay->IsMultiLoggerRun())
            runs.push_back(overlay);
    // The thermocouple correction and type as the report's survey details
    // give them.
    CString correctionText, typeText;
    {
        CFurnaceSurveyDetails details;
        details.AttachRun(&run, FALSE);
        details.SetFormatter(m_units);
        CString label;
        if (!details.FindItem(3, label, correctionText))
            correctionText.Empty();
    }
    // (The register is only read.)
    typeText = SurveyThermocoupleType(
        run, m_units, m_options != nullptr ? &const_cast<CGlobalOptions*>(m_options)->GetLoggerInformation() : nullptr);
    const std::string passed = LoadStringText(kTextPass);
    const std::string failed = LoadStringText(kTextFail);
    for (int j = 0; j < parameters->GetSetPointCount(); ++j) {
        const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(j);
        if (point == nullptr)
            continue;
        // Result and reason belong to the set point as a whole, judged from the survey of the base
        // run, and are repeated on each of its lines.
        const bool fails = results->IsSetPointFailed(j, &run);
        const std::string why = fails ? DescribeSetPointFailures(*results, j, &run, parameters, units) : std::string();
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const CVekfile* member = runs[r];
            const CFurnaceSurveyAnalysisResults* own = results;
            if (member != &run) {
                // A logger's run holds its own results of the set's survey.
                const CAnalysis* theirs = nullptr;
                // The matching analysis has the same type and instance as the exported one; the
                // first results set that holds it ends the search. If none does, own is null and
                // the probes of that run still get their lines, with empty figures.
                for (int k = 0; k < member->GetResultsSetCount() && theirs == nullptr; ++k)
                    if (const CResultsSet* set = member->GetResultsSet(k))
                        theirs = set->FindAnalysis(CFurnaceSurveyAnalysisResults::kType, analysis->GetInstance());
                own = theirs != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(theirs->GetResults())
                                        : nullptr;
            }
            // The results' rows are the run's temperature probes in order.
            int row = -1;
            for (const CProbeResult* probe : member->m_aProbeResults) {
                if (probe == nullptr || probe->GetMeasurementType() != 0)
                    continue;
                // Counted before the test for enabled, as a disabled probe keeps its row in the
                // results. With the second of three probes disabled, the third still reads row 2.
                ++row;
                if (!probe->IsEnabled())
                    continue;
                const CFurnaceSurveyResult* result = own != nullptr ? own->GetSurveyResult(row, j) : nullptr;
                const bool valid = result != nullptr && result->IsValid();
                AddTextField(fails ? failed : passed);
                AddTextField(why);
                AddTextField(correctionText.str());
                AddTextField(typeText.str());
                AddField(std::to_string(j + 1));
                AddField(temperature(point->GetSetPointTemperature().GetCelsius()));
                AddField(difference(point->GetLowerTolerance().GetCelsius()));
                AddField(difference(point->GetUpperTolerance().GetCelsius()));
                AddField(seconds(point->GetStartTime()));
                AddField(seconds(point->GetEndTime()));
                AddField(std::to_string(r + 1));
                AddField(std::to_string(probe->GetProbeNumber()));
                AddField(valid ? temperature(result->GetMinimum()) : std::string());
                AddField(valid ? temperature(result->GetMaximum()) : std::string());
                AddField(valid ? temperature(result->GetAverage()) : std::string());
                AddField(valid ? difference(result->GetSpread()) : std::string());
                AddField(valid ? difference(result->GetMaximumDeviation()) : std::string());
                AddField(valid ? difference(result->GetMinimumDeviation()) : std::string());
                // A Cpk of 1e15 or more in size is written as an empty field, and so is one that
                // is not a number, since the comparison is then false.
                AddField(valid && std::fabs(result->GetCpk()) < 1e15 ? number(result->GetCpk(), 2) : std::string());
                // The set point's class over every probe of the survey; no
                // class reached: an empty field, as every other figure the
                // set point lacks.
                const CFurnaceSurveyOverallResult* overall = results->GetOverallResult(j);
                for (int k = 0; k < parameters->GetClassSpecificationCount(); ++k) {
                    if (parameters->GetClassSpecification(k) == nullptr)
                        continue;
                    const unsigned reached = overall != nullptr && overall->IsValid() ? overall->GetClass(k) : 0;
                    AddField(reached != 0 ? std::to_string(reached) : std::string());
                }
                EndLine();
            }
        }
    }
    return 1;
}

// Copies the shown cells as they stand: each heading row stays a row of its own, blank columns are
// kept, and bars or ticks are not translated. Needs both a run and a grid.
int CAnalysisResultsExportPeakDifference::Export()
{
    if (!m_run || !m_grid)
        return 0;
    for (ROWCOL r = 0; r <= static_cast<ROWCOL>(m_grid->GetRowCount()); ++r) {
        if (m_grid->IsRowHidden(r))
            continue;
        if (r != 0)
            EndLine();
        for (ROWCOL c = 0; c <= static_cast<ROWCOL>(m_grid->GetColCount()); ++c) {
            if (m_grid->IsColHidden(c))
                continue;
            std::string text = m_grid->GetCellCStringValue(r, c).str();
            CleanCellText(text);
            AddTextField(text);
        }
    }
    EndLine();
    return 1;
}

CAnalysisResultsExport::CAnalysisResultsExport(void* parent, CUnitsFormatter* formatter, int csv,
                                               const CGlobalOptions* options, SResultsGridSource source)
    : CClipboardTextExport(parent, formatter, csv), m_units(formatter), m_options(options), m_source(std::move(source))
{
}

// Gathers the grids first, so that nothing is written when there are none. Without chosen results
// sets it is the current grid alone.
int CAnalysisResultsExport::Export(CVekfile* run, int probeHeader)
{
    if (!m_units || !m_options)
        return 0;
    std::vector<CGXGrid*> grids;
    std::vector<CString> titles;
    if (m_bChosenResultsSets) {
        for (int s = 0; run && s < run->GetResultsSetCount(); ++s) {
            const CResultsSet* set = run->GetResultsSet(s);
            // The type passed on stays 99 unless a set of kind 0 has a first analysis to take it
            // from.
            int type = 99;
            if (set->GetKind() == 0 && set->GetAnalysis(0)) {
                type = set->GetAnalysis(0)->GetType();
                // Sets whose first analysis has one of these types are left out, whatever the
                // export options say.
                if (type == 11 || type == 24 || type == 25)
                    continue;
            }
            auto& choices = const_cast<CGlobalOptions*>(m_options)->GetResultsExportOptions();
            if (!IsResultsSetOptionOn(&choices, set->GetKind(), set->GetCategory(), type) || !m_source.findResultsSetGrid)
                continue;
            CString title;
            if (CGXGrid* grid = m_source.findResultsSetGrid(set->GetKind(), set->GetCategory(), type, title)) {
                // Both lists grow together, as a title is later found by its grid's index.
                grids.push_back(grid);
                titles.push_back(title);
            }
        }
    } else if (m_source.currentResultsGrid) {
        CString title;
        if (CGXGrid* grid = m_source.currentResultsGrid(title)) {
            grids.push_back(grid);
            titles.push_back(title);
        }
    }
    if (grids.empty() || !GetSharedFile())
        return 0;
    // Set before the probe header is written and then handed to the item, so header and tables are
    // separated alike unless the item switches to its US separators.
    SetSeparator(m_units->GetListSeparator());
    if (probeHeader && run &&
        !CProbeResultsExport::WriteEmbeddedHeader(*this, run, m_units, m_options->GetUseUSLocaleForExport() != 0))
        return 0;
    // One item serves all grids, so the decimal separator is switched at most once and restored
    // when this method returns. It gets no grid, since each is passed to ExportGrid in turn.
    CAnalysisResultsExportItem item(nullptr, nullptr, GetClipboardFormat() == kCsvFormat ? 1 : 0, true);
    item.AttachSharedFile(GetSharedFile());
    item.SetSeparator(GetSeparator());
    item.SetOptions(m_options);
    item.SetFormatter(m_units);
    // One grid as CSV without the probe header is one table, its column
    // names first, as a spreadsheet or a script reads it; several tables, or
    // text, carry each table's title above it.
    // A zoomed run's results cover the zoom only: each table's title says
    // which part of the run.
    const std::string window = run != nullptr ? FormatResultsWindowNote(*run, *m_units) : std::string();
    const bool oneTable = GetClipboardFormat() == kCsvFormat && grids.size() == 1 && !probeHeader && window.empty();
    int result = 1;
    // The first table that cannot be written ends the loop, and its 0 becomes the result.
    for (std::size_t g = 0; g < grids.size() && result == 1; ++g) {
        if (!oneTable)
            item.AddTitleLine(window.empty() ? titles[g].str()
                                             : titles[g].str() + " - " + ResultsWindowLabel() + " " + window);
        // The survey's page shows one set point; its export is the survey.
        const auto* survey = dynamic_cast<CAnalysisFurnaceSurveyGrid*>(grids[g]);
        const CAnalysisViewPageItem* owner = survey != nullptr ? survey->GetOwner() : nullptr;
        result = run != nullptr && owner != nullptr ? item.ExportFurnaceSurvey(*run, owner->GetAnalysis()) : 0;
        // Reached for every grid that is no survey, and for a survey without usable parameters.
        // The survey export adds nothing before it returns 0, so no table is written twice.
        if (result == 0)
            result = item.ExportGrid(grids[g]);
        // Both exports have already ended their last line, so this one sets the table off from
        // whatever follows.
        item.EndLine();
    }
    return result;
}

// The rows come from the current results grid; trend is only tested for null. The title is written
// above the table for CSV as well, unlike a single grid in Export.
int CAnalysisResultsExport::ExportTrendResults(const CTrendAnalysis* trend)
{
    if (!trend || !m_units || !m_options || !m_source.currentResultsGrid || !GetSharedFile())
        return 0;
    CString title;
    CGXGrid* grid = m_source.currentResultsGrid(title);
    if (!grid)
        return 0;
    SetSeparator(m_units->GetListSeparator());
    CAnalysisResultsExportMaximumMinimum item(nullptr, grid, 0, GetClipboardFormat() == kCsvFormat ? 1 : 0, true);
    // File, separator, options and formatter all have to be in place before the title line and the
    // grid are written.
    item.AttachSharedFile(GetSharedFile());
    item.SetSeparator(GetSeparator());
    item.SetOptions(m_options);
    item.SetFormatter(m_units);
    item.AddTitleLine(title.str());
    item.EndLine();
    return item.ExportGrid(grid);
}
