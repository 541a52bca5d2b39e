#include "kalvix/dialogs/ui/recipe_summary_grid.h"

#include "grid/grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/ui/sys_colors.h"

#include <algorithm>
#include <string>

namespace recipe_summary_grid {
namespace {

constexpr COLORREF kRecipeSummaryGreyRow = 0xE1E1E1;
constexpr COLORREF kRecipeSummaryRedText = 0x0000FF;

CString RecipeSummaryText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// "%s" of a text filled with one argument.
CString RecipeSummaryFill(UINT formatId, const std::string& argument)
{
    CString text;
    text.Format(RecipeSummaryText(formatId), argument.c_str());
    return text;
}

} // namespace
} // namespace recipe_summary_grid

void FillRecipeSummaryGrid(CGXGrid& grid, const CRecipe& recipe, const SRecipeSummaryRows& rows)
{
    using namespace recipe_summary_grid;
    IAppServices* app = GetAppServices();
    const CUnitsFormatter* units = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    grid.LockUpdate(TRUE);
    grid.SetCoveredCellsRowCol(1, 0, grid.GetRowCount(), 0, 0);
    grid.SetRowCount(0);
    grid.SetColCount(1);
    grid.SetRowCount(2);
    // The language pack's width, else the preset one.
    const int labelWidth = GetResourceListWidth(0, 1560, 110);
    grid.SetColWidth(0, 0, labelWidth);
    grid.SetColWidth(1, 1, std::max(20, rows.width - labelWidth - 4));
    auto setRow = [&grid](ROWCOL row, UINT label, const CString& value) {
        grid.SetValueRange(CGXRange(row, 0), RecipeSummaryText(label));
        grid.SetValueRange(CGXRange(row, 1), value);
    };
    auto spanRow = [&grid](ROWCOL row, const CString& text, COLORREF textColour) {
        grid.SetRowCount(row);
        grid.SetCoveredCellsRowCol(row, 0, row, 1);
        grid.SetStyleRange(CGXRange(row, 0),
                           CGXStyle().SetValue(text).SetTextColor(textColour).SetInterior(kRecipeSummaryGreyRow));
    };
    setRow(1, 529, recipe.GetName());
    const int type = recipe.GetRecipeType();
    const CLineSpeed& speed = recipe.GetLineSpeed();
    if (type == 8) {
        CString value;
        if (units != nullptr)
            value = CString(units->FormatTime(recipe.GetLegacyTime()).c_str()) + " "
                    + RecipeSummaryFill(538, TimeUnitLabel(*units));
        setRow(2, 269, value);
    } else {
        CString value;
        if (type == 9 || type == 12 || type == 14 || type == 16)
            value = RecipeSummaryText(24379);
        else if (speed.GetMode() == 1)
            value = RecipeSummaryText(1487);
        else if (units != nullptr)
            value = CString(units->FormatSpeed(speed.GetSpeed(0)).c_str()) + " "
                    + RecipeSummaryFill(538, units->GetSpeedUnitText());
        setRow(2, 527, value);
    }
    const COvenSettings& settings = recipe.GetOvenSettings();
    const int inner = settings.GetZoneCount() - 2;
    ROWCOL next = 4;
    if (inner <= 0) {
        spanRow(3, RecipeSummaryText(508), GetSysColor(COLOR_WINDOWTEXT));
    } else {
        double highest = -1e300;
        double lowest = 1e300;
        for (int zone = 1; zone <= inner; ++zone) {
            CDegreesC first, second;
            int timed = 0;
            if (!settings.GetZoneSettings(zone, first, second, timed))
                continue;
            highest = std::max(highest, second.GetCelsius());
            lowest = std::min(lowest, second.GetCelsius());
            if (rows.bothHeaters) {
                highest = std::max(highest, first.GetCelsius());
                lowest = std::min(lowest, first.GetCelsius());
            }
        }
        grid.SetRowCount(5);
        auto degrees = [units](double celsius) {
            return units != nullptr
                       ? CString((units->FormatDegreesC(celsius) + " " + units->GetTemperatureUnitText()).c_str())
                       : CString();
        };
        setRow(3, 519, degrees(highest));
        setRow(4, 521, degrees(lowest));
        CString count;
        count.Format("%d", inner);
        setRow(5, 1120, count);
        next = 6;
    }
    if (!rows.misfitText.IsEmpty())
        spanRow(next, rows.misfitText, kRecipeSummaryRedText);
    grid.SetStyleRange(CGXRange().SetTable(), CGXStyle().SetReadOnly(TRUE));
    grid.LockUpdate(FALSE);
    grid.update();
}
