/*
 * Builds two grids for one probe set of a measurement correction: the table of its set points with
 * readings and offsets, and the borderless list of labels and values that describes the set.
 * Whether a correction has one reading per set point or two shapes both: it merges columns in the
 * first and picks a label in the second. Temperatures reach the helpers in Celsius and become text
 * in the user's unit only at the end, and values that are not set become empty cells. Both
 * builders return null when an input they need is missing.
 */
#include "kalvix/reports/ui/printview/grids/measurement_offsets_report_grid.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/ui/printview/grids/file_list_report_grids.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_report_blocks.h"
#include "kalvix/reports/ui/printview/grids/furnace_survey_tables.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/dc.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace measurement_offsets_report_grid {

// The UINT constants are string table ids; OffsetsText puts a built-in English text in place of an
// entry that comes back empty.
constexpr UINT kOffsetsSetHeading = 2474;
constexpr UINT kOffsetsProbesHeading = 2475;
constexpr UINT kOffsetsReferenceHeading = 1189;
constexpr UINT kOffsetsReadingHeading = 1193;
constexpr UINT kOffsetsOffsetHeading = 1190;
constexpr int kOffsetsColumns = 7;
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
// The details above a probe set's table.
constexpr UINT kDetailsFileLabel = 1276;
constexpr UINT kDetailsNameLabel = 2487;
constexpr UINT kDetailsDescriptionLabel = 42501;
constexpr UINT kDetailsThermocoupleLabel = 2013;
constexpr UINT kDetailsSameSpoolLabel = 2877;
constexpr UINT kDetailsReferenceLabel = 2489;
constexpr UINT kDetailsDateLabel = 2490;
constexpr UINT kDetailsProbeLabel = 2009;
constexpr UINT kDetailsProbesLabel = 2500;
constexpr UINT kDetailsFirstUsedLabel = 1977;
constexpr UINT kDetailsTotalLabel = 1860;
constexpr UINT kDetailsLabelEnd = 1547;
constexpr int kDetailsCell = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
// Unlike the other detail cells this one is not held to a single line, and DT_NOCLIP lets its text
// run past the cell's edge.
constexpr int kDetailsTotalCell = DT_LEFT | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX;

CString OffsetsText(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return CString(text.empty() ? fallback : text.c_str());
}

CString Temperature(const CUnitsFormatter& units, double celsius, bool difference)
{
    // Written as a negated comparison so that NaN is left blank too, along with kNotSet and
    // anything above it.
    if (!(celsius < CMeasurementCorrectionSetPoint::kNotSet))
        return CString();
    const std::string text = difference ? units.FormatTemperatureDifference(celsius, false, false, true, 2)
                                        : units.FormatTemperature(celsius, false, false, true, 2);
    return CString(text.c_str());
}

CString DateText(const CUnitsFormatter& units, const COleDateTime& date)
{
    // A default COleDateTime counts as valid but holds day 0, 30 December 1899, so the status
    // alone would print that date for one never set.
    if (date.GetStatus() != COleDateTime::valid || !(static_cast<double>(static_cast<DATE>(date)) > 0.0))
        return CString();
    return CString(units.FormatDate(date).c_str());
}

// The mean offset as printed: halves to the even neighbour in the user's
// unit, two decimals.
double RoundedMeanOffset(const CUnitsFormatter& units, double celsius)
{
    // A value that is not set passes through unchanged, so that Temperature still recognises it
    // and leaves the cell empty.
    if (!(celsius < CMeasurementCorrectionSetPoint::kNotSet))
        return celsius;
    // The difference of two conversions gives the size of a degree without the zero shift: 33.8 -
    // 32 = 1.8 for Fahrenheit, 1 for Celsius.
    const double scale = units.ConvertTemperatureForDisplay(1.0) - units.ConvertTemperatureForDisplay(0.0);
    if (scale == 0.0)
        return celsius;
    // Rounding happens in the printed unit, and the result goes back to Celsius because
    // Temperature converts it again. In Celsius 0.625 becomes 0.62 and 0.375 becomes 0.38.
    return RoundHalfEven(celsius * scale, 2) / scale;
}

// The run's probes that the sets first to last correct, as ranges
// ("1-3, 5"); without a run the sets' own lists.
CString CoveredProbesText(const CMeasurementCorrection& correction, int first, int last, const CVekfile* run)
{
    std::vector<int> probes;
    for (int k = first; k <= last; ++k) {
        const CMeasurementCorrectionProbes* set = correction.GetCorrectionProbes(k);
        if (set == nullptr)
            continue;
        if (run == nullptr) {
            for (int i = 0; i < set->GetProbeCount(); ++i)
                probes.push_back(static_cast<int>(set->GetProbe(i)));
            continue;
        }
        for (int i = 0; i < run->GetProbeCount(); ++i) {
            const int number = run->GetProbeNumber(i);
            // The sign is tested before the cast, which would turn a negative number into a huge
            // unsigned one.
            if (number > 0 && set->ContainsProbe(static_cast<unsigned>(number)))
                probes.push_back(number);
        }
    }
    // A single set without a run uses the text the set makes itself, and the numbers collected
    // above are dropped. Several sets need the merged list.
    if (run == nullptr && first == last && correction.GetCorrectionProbes(first) != nullptr)
        return correction.GetCorrectionProbes(first)->GetProbeListText(false, true);
    return FormatProbeRanges(std::move(probes));
}

}  // namespace measurement_offsets_report_grid

// Decides between the one-reading and the two-reading layout. The details grid calls it itself,
// while the offsets grid is told through its parameter, so a caller that shows both should pass
// this result to keep them in step.
bool IsSingleReadingCorrection(const CMeasurementCorrection& correction)
{
    return correction.m_nUsagePerGroup == 1 || correction.m_nVariant != 0;
}

// Column 0 is the reference, 1 and 2 are the readings, 3 to 5 the first, second and mean offset.
// Two heading rows come first, so set point k is in row k + 2, and a set without points still
// gives a grid of headings.
std::unique_ptr<CReportGrid> BuildProbeSetOffsetsGrid(CDC* dc, const CMeasurementCorrectionProbes& set, bool single,
                                                      const CUnitsFormatter* units, const SListGridFonts& fonts,
                                                      int width, bool roundE29)
{
    using namespace measurement_offsets_report_grid;
    if (units == nullptr)
        return nullptr;
    const int points = set.GetSetPointCount();
    const int rows = points + 2;
    auto grid = std::make_unique<CReportGrid>(dc);
    grid->SetSize(rows, kProbeSetColumns);
    // The headings are printed above the first slice only.
    grid->SetHeaderRowCount(0);
    grid->SetDrawFrame(1);
    grid->SetNormalFont(fonts.text);
    grid->SetBoldFont(fonts.bold);
    // The division drops the remainder: a width of 1000 gives six columns of 166, together 996.
    for (int col = 0; col < kProbeSetColumns; ++col)
        grid->SetColumnWidth(col, width / kProbeSetColumns, 0);
    CString reference = OffsetsText(kProbeSetReferenceHeading, "Reference");
    reference += CString(" (") + CString(units->GetTemperatureUnitText().c_str()) + CString(")");
    // The reference heading spans both heading rows, as it has no first and second part.
    grid->MergeCells(0, 0, 1, 0);
    grid->SetCellText(0, 0, reference, 0, kOffsetsHeadingFormat);
    grid->SetCellText(0, 1, OffsetsText(kProbeSetReadingHeading, "Reading"), 0, kOffsetsHeadingFormat);
    grid->SetCellText(0, 3, OffsetsText(kProbeSetOffsetHeading, "Offset"), 0, kOffsetsHeadingFormat);
    // With one reading there is nothing to tell apart below the headings, so they span both rows.
    // With two, they cover only the upper row and leave the lower one to the sub-headings.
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
        if (single) {
            // Same spans as in the headings, so that the one reading and the one offset fill the
            // width that two readings and three offsets would share.
            grid->MergeCells(row, 1, row, 2);
            grid->MergeCells(row, 3, row, 5);
            continue;
        }
        grid->SetCellText(row, 2, Temperature(*units, point->m_dSecondReading, false), 0, kOffsetsNumber);
        grid->SetCellText(row, 4, Temperature(*units, point->GetSecondOffset(), true), 0, kOffsetsNumber);
        // The rounding must come before formatting, while the halves can still be seen. It applies
        // to the mean alone; the first and second offsets are printed as they come.
        const double mean = roundE29 ? RoundedMeanOffset(*units, point->GetMeanOffset()) : point->GetMeanOffset();
        grid->SetCellText(row, 5, Temperature(*units, mean, true), 0, kOffsetsNumber);
    }
    for (int col = 0; col < kProbeSetColumns; ++col)
        grid->SetColumnWidth(col, width / kProbeSetColumns, 1);
    grid->SetFirstRow(0);
    grid->SetFirstColumn(0);
    grid->SetLastRow(rows - 1);
    grid->SetLastColumn(kProbeSetColumns - 1);
    return grid;
}

// Collects the rows as label and value pairs first and sizes the grid from their number, because
// several rows depend on the kind of correction and on the data present. The order of the add
// calls is the order on the page.
std::unique_ptr<CReportGrid> BuildProbeSetDetailsGrid(CDC* dc, const SProbeSetDetailsInput& input,
                                                      const SListGridFonts& fonts, int width)
{
    using namespace measurement_offsets_report_grid;
    if (input.correction == nullptr || input.units == nullptr)
        return nullptr;
    const CMeasurementCorrection& correction = *input.correction;
    const CMeasurementCorrectionProbes* set = correction.GetCorrectionProbes(input.set);
    if (set == nullptr)
        return nullptr;
    const CUnitsFormatter& units = *input.units;
    const bool probeKind = input.kind == 1;
    // A correction of kind 1 counts as single whatever its usage and variant say.
    const bool single = probeKind || IsSingleReadingCorrection(correction);
    const CString labelEnd = OffsetsText(kDetailsLabelEnd, ":");
    std::vector<std::pair<CString, CString>> rows;
    auto add = [&](UINT label, const char* fallback, const CString& value) {
        rows.emplace_back(OffsetsText(label, fallback) + labelEnd, value);
    };
    if (correction.GetSourceNameCount() > 0) {
        // A negative source index means that the set names no source of its own, so the
        // correction's file path stands in.
        const CString file = set->m_nSourceIndex < 0 ? correction.GetFilePath() : correction.GetSourceName(set->m_nSourceIndex);
        add(kDetailsFileLabel, "File", GetFileNameFromPath(file));
    }
    // The probe identifier serves as the name when the logger name is empty.
    add(kDetailsNameLabel, "Name", set->m_strLoggerName.IsEmpty() ? set->m_strProbeIdentifier : set->m_strLoggerName);
    if (!probeKind)
        add(kDetailsDescriptionLabel, "Description", set->m_strGroupText);
    // Kind 1 is tested first because it also sets single; the second branch is thus left to the
    // single-reading corrections of other kinds.
    if (probeKind)
        add(kDetailsThermocoupleLabel, "Thermocouple", set->m_strProbeType);
    else if (single)
        add(kDetailsSameSpoolLabel, "Thermocouple correction (same spool)", set->m_strLoggerText);
    else
        add(kDetailsReferenceLabel, "Calibration reference", set->m_strLoggerText);
    add(kDetailsDateLabel, "Date", DateText(units, set->m_secondDate));
    // A correction read from several files lists its probes without the run.
    const CVekfile* run = correction.GetSourceNameCount() > 0 ? nullptr : input.run;
    // The maximum keeps the range from running backwards: set 2 with lastSet 4 covers 2 to 4, with
    // lastSet 0 just set 2.
    add(probeKind ? kDetailsProbeLabel : kDetailsProbesLabel, probeKind ? "Probe" : "Probes",
        CoveredProbesText(correction, input.set, std::max(input.set, input.lastSet), run));
    // Usage is kept per set for kind 1 and for the whole correction otherwise, so time, count and
    // first use have to be taken from the same side.
    const CMilliseconds& total = probeKind ? set->m_usageTime : correction.m_usageTime;
    const int count = probeKind ? set->m_nUseCount : correction.m_nUseCount;
    const COleDateTime& firstUse = probeKind ? set->m_firstUseDate : correction.m_firstUseDate;
    const bool totals = input.thermocoupleTotals && total.GetMilliseconds() > 0;
    if (totals) {
        add(kDetailsFirstUsedLabel, "First used", DateText(units, firstUse));
        CString value(units.FormatTime(total).c_str());
        // The number of uses follows the time in brackets, as in " [12]", and is left out when it
        // is zero.
        if (count > 0) {
            CString used;
            used.Format(" [%d]", count);
            value += used;
        }
        // Bypasses add because the unit has to stand between the label and the closing colon.
        rows.emplace_back(OffsetsText(kDetailsTotalLabel, "Total usage") + " (" +
                              CString(TimeUnitLabel(units).c_str()) + ")" + labelEnd,
                          value);
    }
    auto grid = std::make_unique<CReportGrid>(dc);
    const int rowCount = static_cast<int>(rows.size());
    grid->SetSize(rowCount, 2);
    grid->SetHeaderRowCount(0);
    grid->SetDrawFrame(0);
    grid->SetDrawClosingEdges(0);
    grid->SetNormalFont(fonts.text);
    grid->SetBoldFont(fonts.bold);
    grid->SetColumnWidth(0, std::max(1, width / 2), 0);
    // The second column takes what the halving leaves, so an odd width is used up: 401 splits into
    // 200 and 201. The lower bound of 1 keeps very small widths from giving an empty column.
    grid->SetColumnWidth(1, std::max(1, width - width / 2), 0);
    for (int row = 0; row < rowCount; ++row) {
        // The total is recognised by its position, so it has to remain the last row added.
        const bool last = totals && row == rowCount - 1;
        const int format = last ? kDetailsTotalCell : kDetailsCell;
        grid->SetCellText(row, 0, rows[static_cast<std::size_t>(row)].first, 1, format);
        grid->SetCellText(row, 1, rows[static_cast<std::size_t>(row)].second, 1, format);
        grid->SetCellBorders(row, 0, 0);
        grid->SetCellBorders(row, 1, 0);
    }
    grid->SetFirstRow(0);
    grid->SetFirstColumn(0);
    grid->SetLastRow(rowCount - 1);
    grid->SetLastColumn(1);
    return grid;
}
