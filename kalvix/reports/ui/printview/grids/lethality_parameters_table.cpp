/*
 * Turns a recipe's lethality parameters into a report grid of a title row, a heading row and one
 * row per set. The F0 sets come first and decide whether there is a grid at all; the cook value
 * sets follow as a second block under their own title, if the global options show them and the
 * recipe has some. Both blocks go through the same row writer, and the row of the set in use is
 * then overwritten and set in bold. The row arithmetic ties the blocks together, so a change to
 * the heading rows has to be made in each place that counts them.
 */
#include "kalvix/reports/ui/printview/grids/lethality_parameters_table.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"

#include <algorithm>

namespace {

constexpr UINT kLethalityGridTitle = 2860;
constexpr UINT kLethalityGridPuTitle = 2861;
constexpr UINT kLethalityGridCookTitle = 2862;
constexpr UINT kLethalityGridName = 33681;
constexpr UINT kLethalityGridReference = 33498;
constexpr UINT kLethalityGridZValue = 33499;
constexpr UINT kLethalityGridDValue = 33500;
constexpr UINT kLethalityGridUsedSet = 43183;
constexpr int kLethalityGridColumns = 6;
constexpr int kLethalityGridNameChars = 100;
constexpr int kLethalityCentred = 1;
constexpr int kLethalityRight = 2;
constexpr int kLethalityLeft = 0;
constexpr int kLethalityCentredLine = 33;   // centre, single line

CString LethalityGridText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

CString LethalityWithUnit(UINT id, const std::string& unit)
{
    CString text;
    text.Format("%s (%s)", LoadStringText(id).c_str(), unit.c_str());
    return text;
}

} // namespace

std::unique_ptr<CReportGrid> BuildLethalityParametersGrid(CDC* dc, const SLethalityGridSource& source)
{
    if (source.run == nullptr || source.units == nullptr || source.globalOptions == nullptr)
        return nullptr;
    const CRecipe* recipe = source.run->GetRecipe();
    // The cast gives null for parameters of another type, so that case ends like a run without a
    // recipe.
    const auto* f0 = recipe != nullptr ? dynamic_cast<const CF0AnalysisParameters*>(
                                             recipe->FindAnalysisParameters(CF0AnalysisParameters::kTypeCode, 0))
                                       : nullptr;
    if (f0 == nullptr || f0->GetLethalityParametersCount() == 0)
        return nullptr;
    const int sets = std::min(f0->GetLethalityParametersCount(), kMaxPrintedLethalitySets);
    // The recipe cannot be null here, since f0 was found through it.
    const auto* cook =
        source.globalOptions->GetShowF0CookValue() != 0
            ? dynamic_cast<const CF0AnalysisParameters*>(
                  recipe->FindAnalysisParameters(CF0AnalysisParameters::kCookValueTypeCode, 0))
            : nullptr;
    const int cookSets = cook != nullptr ? cook->GetLethalityParametersCount() : 0;
    // F0 set v goes into row 2 + v, below the title and the headings. Three sets without cook
    // values therefore make 5 rows.
    const int rows = sets + 2 + (cookSets > 0 ? cookSets + 2 : 0);
    const CUnitsFormatter& units = *source.units;

    auto grid = std::make_unique<CReportGrid>(dc);
    grid->SetSize(rows, kLethalityGridColumns);
    grid->SetNormalFont(source.text);
    grid->SetBoldFont(source.bold);
    grid->SetAlternateFont(source.title);
    // With column 0 hidden, the contents go into columns 1 to 5.
    grid->HideColumns(0, 0, 1);
    grid->SetHeaderRowCount(0);
    grid->SetDrawFrame(1);
    grid->SetDrawUnfittingText(1);
    const int last = kLethalityGridColumns - 1;
    grid->MergeCells(0, 1, 0, last);
    grid->SetCellText(0, 1,
                      LethalityGridText(source.globalOptions->GetShowPuForFo() != 0 ? kLethalityGridPuTitle
                                                                                   : kLethalityGridTitle),
                      0, kLethalityCentred);
    grid->SetCellBold(0, 1, 1);
    const std::string temperatureUnit = units.GetTemperatureUnitText();
    // Column 1 holds the set numbers and gets no heading.
    auto heading = [&grid](int column, const CString& text) {
        grid->SetCellText(1, column, text, 1, kLethalityCentredLine);
        grid->SetCellBold(1, column, 1);
    };
    heading(2, LethalityGridText(kLethalityGridName));
    heading(3, LethalityWithUnit(kLethalityGridReference, temperatureUnit));
    heading(4, LethalityWithUnit(kLethalityGridZValue, temperatureUnit));
    heading(5, LethalityWithUnit(kLethalityGridDValue, TimeUnitLabel(units)));

    // Writes one set, numbered from 1, into a row of either block. With dValue false the last
    // column is left alone, because the cook block merges it into one cell.
    auto setRow = [&](int row, const CF0AnalysisParameters& parameters, int v, int nameChars, bool dValue) {
        CString number;
        number.Format("%d", v + 1);
        grid->SetCellText(row, 1, number, 1, kLethalityCentred);
        grid->SetCellBold(row, 1, 1);
        grid->SetCellText(row, 2, parameters.GetLethalityName(v), 1, kLethalityLeft, nameChars);
        grid->SetCellText(row, 3, CString(units.FormatDegreesC(parameters.GetReferenceTemperature(v)).c_str()), 1,
                          kLethalityRight);
        grid->SetCellText(row, 4,
                          CString(units.FormatTemperatureDifference(parameters.GetZValue(v).GetCelsius()).c_str()), 1,
                          kLethalityRight);
        if (dValue)
            grid->SetCellText(row, 5, CString(units.FormatTime(parameters.GetDValue(v)).c_str()), 1,
                              kLethalityRight);
    };
    for (int v = 0; v < sets; ++v) {
        setRow(2 + v, *f0, v, kLethalityGridNameChars, true);
        // A negative index matches no row, and neither does one past the sets listed.
        if (v != source.usedSet)
            continue;
        CString used;
        used.Format(LoadStringText(kLethalityGridUsedSet).c_str(), static_cast<const char*>(f0->GetLethalityName(v)));
        // Replaces the plain name that setRow has just written, so it has to come after that call.
        grid->SetCellText(2 + v, 2, used, 1, kLethalityLeft, kLethalityGridNameChars);
        for (int column = 1; column < kLethalityGridColumns; ++column)
            grid->SetCellBold(2 + v, column, 1);
    }
    if (cookSets > 0) {
        // The cook title takes the row right after the last F0 set: with three F0 sets it is row
        // 5, and the cook sets start in row 6.
        const int c = sets + 2;
        // The title stops one column short, because the last column is merged downwards from this
        // same row.
        grid->MergeCells(c, 1, c, last - 1);
        grid->SetCellText(c, 1, LethalityGridText(kLethalityGridCookTitle), 0, kLethalityCentred);
        grid->SetCellBold(c, 1, 1);
        grid->MergeCells(c, last, rows - 1, last);
        for (int v = 0; v < cookSets; ++v)
            setRow(c + 1 + v, *cook, v, 0, false);
    }
    grid->SetFirstRow(0);
    grid->SetFirstColumn(0);
    grid->SetLastRow(rows - 1);
    grid->SetLastColumn(last);
    return grid;
}
