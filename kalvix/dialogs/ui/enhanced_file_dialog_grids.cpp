// The summary grids of the file dialog's preview: recipes, process files,
// measurement corrections and furnace classes as short read-only tables.
#include "kalvix/dialogs/ui/enhanced_file_dialog.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/storage/path_functions.h"
#include "grid/grid.h"
#include "grid/number_edit_control.h"

#include <QFrame>

#include <algorithm>

namespace {

constexpr unsigned kGridNoneId = 24386;
// The three colour components are equal, so this is a light grey; it fills the row that stands in
// for the zones when a recipe has none.
constexpr COLORREF kNoZonesColour = 0xE1E1E1;

CString GridText(unsigned id)
{
    return CString(LoadStringText(id).c_str());
}

CString OrNone(const CString& text)
{
    return text.IsEmpty() ? GridText(kGridNoneId) : text;
}

// A label and a value with its text as tooltip.
void SetLabelRow(CGXGrid* grid, ROWCOL row, const CString& label, const CString& value)
{
    // Labels go into column 0, the row headers, which is why the callers need only one real column
    // for the values.
    grid->SetValueRange(CGXRange(row, 0), label);
    grid->SetStyleRange(CGXRange(row, 1), CGXStyle().SetValue(value).SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, value));
}

// Applies two neighbouring entries of a width list to two neighbouring columns. With first 4 and
// firstColumn 1, entries 4 and 5 set columns 1 and 2. An entry that is missing, zero or negative
// leaves its column as wide as it was.
void SetWidths(CGXGrid* grid, unsigned listId, int first, ROWCOL firstColumn)
{
    for (int i = 0; i < 2; ++i) {
        int width = 0;
        if (GetResourceListInt(first + i, listId, &width) && width > 0)
            grid->SetColWidth(firstColumn + static_cast<ROWCOL>(i), firstColumn + static_cast<ROWCOL>(i), width);
    }
}

// The face of the preview grid when the user's grid font is on.
constexpr int kPreviewGridFaceText = 24395;

} // namespace

// One grid serves all the summaries. It is made at the first use and keeps its state afterwards,
// so each filler sets its own headers, counts and widths. A call must be followed by FinishGrid,
// which releases the update lock taken here and shows the grid.
CGXGrid* CEnhancedFileDialog::PrepareGrid()
{
    if (!m_grid) {
        m_grid = std::make_unique<CGXGrid>(m_frame);
        m_grid->setObjectName(QStringLiteral("previewGrid"));
        m_grid->Initialize();
        // A value wider than its column shows whole in its tooltip.
        m_grid->EnableGridTooltips(TRUE);
        // Read only when the grid is made, so the font options must be set before the first grid
        // preview. The leading :: is needed because the dialog's own SetGridFont hides the free
        // function.
        if (m_gridFontFlag)
            ::SetGridFont(m_grid.get(), kPreviewGridFaceText, m_gridFontHeight, FALSE);
    }
    // Locked and hidden while it is refilled, so that no half-built table is drawn.
    m_grid->LockUpdate(TRUE);
    m_grid->hide();
    return m_grid.get();
}

// The rows and columns passed are the part the grid is sized to, not its full extent: a list may
// hold more rows than it is fitted to. The read-only style therefore uses the grid's own counts
// and reaches the rows beyond the fitted part as well.
void CEnhancedFileDialog::FinishGrid(int rows, int columns)
{
    CGXGrid* grid = m_grid.get();
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    grid->EnableCellSelection(FALSE);
    const ROWCOL lastRow = grid->GetRowCount();
    const ROWCOL lastColumn = grid->GetColCount();
    grid->SetStyleRange(CGXRange(0, 0, lastRow, lastColumn), CGXStyle().SetReadOnly(TRUE));
    grid->ResizeToFit(static_cast<DWORD>(rows), static_cast<DWORD>(columns));
    grid->LockUpdate(FALSE);
    ShowPreviewWindow(grid);
    grid->update();
}

// Picks the caption and text that describe how fast the product moves, trying the special kinds
// before the plain line speed. Without a recipe or a formatter both strings stay as the caller
// passed them, so the callers' empty strings give a blank row.
void CEnhancedFileDialog::GetRecipeSpeedRow(const CRecipe* recipe, CString& label, CString& value) const
{
    if (!recipe || !m_formatter)
        return;
    const int type = recipe->GetRecipeType();
    const CLineSpeed& speeds = recipe->GetLineSpeed();
    label = GridText(24337);
    // An indexed oven's recipe (8) moves the product on after its index
    // time, a kiln car every push interval; some kinds have no line speed.
    if (type == 8) {
        // Replaces the general speed caption set above, because the value is a time here.
        label = GridText(24341);
        value = m_formatter->FormatTime(recipe->GetIndexTime(), true).c_str();
    } else if (IsTimedRecipeType(type)) {
        value = GridText(24379);
    } else if (speeds.GetMode() == 1) {
        value = GridText(24458);
    } else if (const auto* kiln = dynamic_cast<const CKilnRecipe*>(recipe); kiln != nullptr && type == 10) {
        // Both the class and type 10 must match; a kiln recipe of another type falls through to
        // the line speed. The zero is what shows if the call supplies no interval.
        double minutes = 0.0;
        kiln->GetPushInterval(0, minutes);
        CString unit = GridText(24382);
        unit.Replace("%s", m_formatter->GetTimeUnitName(true, 2, true).c_str());
        value = CString(m_formatter->FormatValue(minutes, 2).c_str()) + unit;
    } else {
        // Only the speed at index 0 is shown, even if the recipe holds more.
        value = (m_formatter->FormatSpeed(speeds.GetSpeed(0), -1, false, 2) + " " +
                 FormatMessageText(LoadStringText(24377), {m_formatter->GetSpeedUnitText()}))
                    .c_str();
    }
}

// Works on the recipe inside the run the dialog holds, so that run must be loaded first. If the
// recipe or the formatter is missing it returns before PrepareGrid, and the grid is neither locked
// nor changed.
void CEnhancedFileDialog::FillRecipeGrid()
{
    const CRecipe* recipe = m_run && m_run->GetProcessFile() ? m_run->GetProcessFile()->GetRecipe() : nullptr;
    if (!recipe || !m_formatter)
        return;
    CGXGrid* grid = PrepareGrid();
    // The grid may still hold another summary, so its old rows go before the new ones are counted
    // out.
    grid->SetRowCount(0);
    grid->EnableHeaders(TRUE, FALSE);
    grid->SetColCount(1);
    grid->SetRowCount(2);
    SetWidths(grid, 24335, 0, 0);
    SetLabelRow(grid, 1, GridText(24336), OrNone(recipe->GetName()));
    CString speedLabel, speedValue;
    GetRecipeSpeedRow(recipe, speedLabel, speedValue);
    SetLabelRow(grid, 2, speedLabel, speedValue);

    // Start values outside any oven's range, so the first temperature read replaces both. Zones at
    // 180 and 240 °C then give 240 as the highest and 180 as the lowest.
    double highest = -1000.0;
    double lowest = 100000.0;
    const COvenSettings& settings = recipe->GetOvenSettings();
    // The first and last entries are the entrance and the exit.
    const int zones = settings.GetZoneCount() - 2;
    // With 12 entries there are 10 zones, and the loop reads entries 1 to 10, passing over 0 and
    // 11. A zone that yields no temperatures is skipped but still counts in the zone total below.
    for (int zone = 1; zone <= zones; ++zone) {
        CDegreesC first, second;
        if (!settings.GetZoneTemperatures(zone, first, second))
            continue;
        // A zone has two temperatures. The second always takes part, the first only while the flag
        // from SetFirstTemperatureFlag is set, which it is by default.
        if (m_firstTemperature) {
            highest = std::max(highest, first.GetCelsius());
            lowest = std::min(lowest, first.GetCelsius());
        }
        highest = std::max(highest, second.GetCelsius());
        lowest = std::min(lowest, second.GetCelsius());
    }
    int rows = 5;
    if (zones < 1) {
        grid->SetRowCount(3);
        // The notice spans the label and value columns, and the grid is then fitted to three rows
        // instead of five.
        grid->SetCoveredCellsRowCol(3, 0, 3, 1);
        grid->SetStyleRange(CGXRange(3, 0), CGXStyle().SetValue(GridText(24340)).SetInterior(kNoZonesColour));
        rows = 3;
    } else {
        grid->SetRowCount(5);
        const int decimals = m_formatter->GetTemperatureDecimals();
        const std::string unit = " " + m_formatter->GetTemperatureUnitText();
        SetLabelRow(grid, 3, GridText(24338), CString((m_formatter->FormatDegreesC(highest, true, decimals) + unit).c_str()));
        SetLabelRow(grid, 4, GridText(24339), CString((m_formatter->FormatDegreesC(lowest, true, decimals) + unit).c_str()));
        CString count;
        count.Format("%d", zones);
        SetLabelRow(grid, 5, GridText(24423), count);
    }
    FinishGrid(rows, 1);
}

// Layout 1 names the oven's manufacturer, the product and the recipe; any other layout gives the
// process name, the speed and the zone count. Both fill three rows, and a missing oven, product or
// recipe does not stop the table.
void CEnhancedFileDialog::FillProcessFileGrid()
{
    const CProcessFile* process = m_run ? m_run->GetProcessFile() : nullptr;
    if (!process)
        return;
    CGXGrid* grid = PrepareGrid();
    grid->SetRowCount(3);
    grid->EnableHeaders(TRUE, FALSE);
    grid->SetColCount(1);
    const CRecipe* recipe = process->GetRecipe();
    if (m_processLayout == 1) {
        SetWidths(grid, 24392, 0, 0);
        const COven* oven = process->GetOven();
        const CProduct* product = process->GetProduct();
        SetLabelRow(grid, 1, GridText(static_cast<unsigned>(GetIndustryResourceId(24380, kIndustryResourceText))),
                    OrNone(oven ? oven->GetManufacturer() : CString()));
        SetLabelRow(grid, 2, GridText(24383), OrNone(product ? product->GetProductName() : CString()));
        SetLabelRow(grid, 3, GridText(24389), OrNone(recipe ? recipe->GetName() : CString()));
    } else {
        SetWidths(grid, 24335, 0, 0);
        // The process name may carry a folder and an extension; Jobs\Line2.abc shows as Line2.
        SetLabelRow(grid, 1, GridText(24336),
                    OrNone(RemoveFileExtension(GetFileNameFromPath(process->GetProcessName()))));
        CString speedLabel, speedValue;
        GetRecipeSpeedRow(recipe, speedLabel, speedValue);
        SetLabelRow(grid, 2, speedLabel, speedValue);
        CString count;
        // The entrance and exit are taken off here too. The lower bound keeps a recipe with no
        // entries from showing -2.
        count.Format("%d", recipe ? std::max(recipe->GetOvenSettings().GetZoneCount() - 2, 0) : 0);
        SetLabelRow(grid, 3, GridText(24423), count);
    }
    FinishGrid(3, 1);
}

void CEnhancedFileDialog::FillFurnaceClassGrid()
{
    if (!m_furnaceClasses)
        return;
    CGXGrid* grid = PrepareGrid();
    grid->SetRowCount(1);
    // The captions run along row 0 here, not down column 0 as in the recipe table, so the two
    // header flags are the other way round.
    grid->EnableHeaders(FALSE, TRUE);
    grid->SetColCount(3);
    const std::string unit = m_formatter ? m_formatter->GetTemperatureUnitText() : std::string("°C");
    grid->SetValueRange(CGXRange(0, 1), GridText(24465));
    grid->SetValueRange(CGXRange(0, 2), CString(FormatMessageText(LoadStringText(24466), {unit}).c_str()));
    // One caption with the unit covers both deviation columns, which also share one width below.
    grid->SetCoveredCellsRowCol(0, 2, 0, 3);
    int width = 0;
    if (GetResourceListInt(0, 24464, &width) && width > 0)
        grid->SetColWidth(1, 1, width);
    if (GetResourceListInt(1, 24464, &width) && width > 0)
        grid->SetColWidth(2, 3, width);
    const int n = m_furnaceClasses->GetClassCount();
    grid->SetRowCount(static_cast<ROWCOL>(n));
    // Tolerances are differences: Fahrenheit scales them without the offset.
    const double scale = m_formatter && m_formatter->GetTemperatureUnit() != 0 ? 9.0 / 5.0 : 1.0;
    for (int i = 0; i < n; ++i) {
        const ROWCOL row = static_cast<ROWCOL>(i + 1);
        double first = 0, second = 0;
        m_furnaceClasses->GetLowerDeviation(i, first);
        m_furnaceClasses->GetUpperDeviation(i, second);
        for (ROWCOL column = 1; column <= 3; ++column)
            grid->MakeCellANumberEdit(row, column, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
        // The class shown is the position in the specification counted from 1.
        grid->SetCellValue(row, 1, static_cast<double>(i + 1), 0, 0.0, 0.0);
        // A deviation of 5 °C shows as 9 in Fahrenheit; converting it like a temperature would
        // wrongly give 41.
        grid->SetCellValue(row, 2, first * scale, 3, 0.0, 0.0);
        grid->SetCellValue(row, 3, second * scale, 3, 0.0, 0.0);
    }
    // All classes stay in the grid, but at most five rows determine its size: eight classes are
    // fitted as five.
    FinishGrid(std::min(n, 5), 3);
}

void CEnhancedFileDialog::FillMeasurementCorrectionGrid()
{
    if (!m_correction)
        return;
    CGXGrid* grid = PrepareGrid();
    // Clears the text of whatever summary the shared grid showed before, since the two forms below
    // lay out their cells differently.
    grid->SetStyleRange(CGXRange().SetTable(), CGXStyle().SetValue(CString()));
    const int sets = m_correction->GetCorrectionProbesCount();
    if (m_correction->GetSingleSetMode() != 0) {
        // One set: what it is, the temperatures it was calibrated over and
        // when its calibration runs out.
        grid->EnableHeaders(TRUE, FALSE);
        grid->SetRowCount(3);
        grid->SetColCount(1);
        SetWidths(grid, 24469, 0, 0);
        const CMeasurementCorrectionProbes* set = m_correction->GetCorrectionProbes(0);
        CString span;
        if (set->GetSetPointCount() > 0 && m_formatter) {
            const std::string unit = m_formatter->GetTemperatureUnitText();
            // In the user's unit and temperature decimals.
            auto temperature = [this](double celsius) { return m_formatter->FormatTemperature(celsius, true); };
            // The span runs from the first set point to the last, so it relies on their order.
            // Points at 50, 100 and 200 read as 50-200 with the unit; a single point reads as that
            // one value, and none leaves the cell blank.
            std::string text = temperature(set->GetSetPoint(0)->m_dReference);
            if (set->GetSetPointCount() > 1)
                text += "-" + temperature(set->GetSetPoint(set->GetSetPointCount() - 1)->m_dReference);
            span = CString((text + unit).c_str());
        }
        CString date;
        // A COleDateTime that was never set is valid with a day count of 0, so the status alone
        // would show a date in 1899; such a set gets a blank cell.
        if (set->m_expiryDate.GetStatus() == COleDateTime::valid && set->m_expiryDate.m_dt > 0 && m_formatter)
            date = CString(m_formatter->FormatDate(set->m_expiryDate).c_str());
        SetLabelRow(grid, 1, GridText(24470), OrNone(set->m_strGroupText));
        SetLabelRow(grid, 2, GridText(24471), span);
        SetLabelRow(grid, 3, GridText(24472), date);
        FinishGrid(3, 1);
        return;
    }
    // Several sets: one row each. A correction made probe by probe shows its
    // probes first; otherwise each set's name leads, captioned as a spool or,
    // in the extended form, as a thermocouple.
    grid->SetRowCount(1);
    grid->EnableHeaders(FALSE, TRUE);
    grid->SetRowCount(static_cast<ROWCOL>(sets));
    grid->SetColCount(2);
    const bool probesFirst = m_correction->GetListMode() == 1;
    if (probesFirst) {
        // The width list holds pairs: entries 2 and 3 for probes first, 4 and 5 for the extended
        // form, 0 and 1 otherwise.
        SetWidths(grid, 24456, 2, 1);
        grid->SetValueRange(CGXRange(0, 1), GridText(24479));
        grid->SetValueRange(CGXRange(0, 2), GridText(24480));
    } else {
        const bool extended = m_correction->GetExtendedMode() != 0;
        SetWidths(grid, 24456, extended ? 4 : 0, 1);
        grid->SetValueRange(CGXRange(0, 1), GridText(extended ? 24481 : 24450));
        grid->SetValueRange(CGXRange(0, 2), GridText(24451));
    }
    for (int i = 0; i < sets; ++i) {
        const ROWCOL row = static_cast<ROWCOL>(i + 1);
        const CString probes =
            CVekfile::GetCorrectionProbeListText(m_correction.get(), 0, nullptr, false, true, i, -1, -1);
        const CString name = OrNone(m_correction->GetCorrectionProbes(i)->m_strGroupText);
        // The column order must match the captions chosen above, so both use probesFirst.
        const CString& first = probesFirst ? probes : name;
        const CString& second = probesFirst ? name : probes;
        grid->SetStyleRange(CGXRange(row, 1), CGXStyle().SetValue(first).SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, first));
        grid->SetStyleRange(CGXRange(row, 2), CGXStyle().SetValue(second).SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, second));
    }
    FinishGrid(std::min(sets, 6), 2);
}
