/*
 * Turns an oven, its recipe and optional measurements into a table with a fixed set of rows and a
 * column a zone. BuildOvenSettingsGrid first settles a few flags (timed oven, one speed or
 * several, one heater or two, comparison, measurements), then writes captions and zone cells at
 * constant row and column indexes. Parts that the flags rule out are hidden at the end rather than
 * left out, so the indexes in the header hold for each layout. The helpers before it fetch
 * captions from the string table, screen measured values and name cooling zones.
 */
#include "kalvix/reports/ui/printview/grids/oven_settings_grid.h"

#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"

#include <cmath>

namespace {

constexpr UINT kOvenGridRecipeGroup = 396;
constexpr UINT kOvenGridComparisonGroup = 389;
constexpr UINT kOvenGridLineSpeed = 1015;
constexpr UINT kOvenGridZoneCaption = 1016;
constexpr UINT kOvenGridLengthCaption = 1017;
constexpr UINT kOvenGridUpperSetCaption = 1018;
constexpr UINT kOvenGridLowerSetCaption = 1019;
constexpr UINT kOvenGridSpeedCaption = 1080;
constexpr UINT kOvenGridHeaterUpperSet = 1846;
constexpr UINT kOvenGridHeaterLowerSet = 1847;
constexpr UINT kOvenGridMeasuredUpper = 1848;
constexpr UINT kOvenGridMeasuredLower = 1849;
constexpr UINT kOvenGridMeasured = 1850;
constexpr UINT kOvenGridSingleSet = 5507;
constexpr UINT kOvenGridSingleSetTail = 1547;
constexpr UINT kOvenGridUnheatedZone = 45889;
constexpr int kOvenGridCellFormat = 6;    // right-aligned, centred vertically
constexpr int kOvenGridGroupFormat = 4;   // left-aligned, centred vertically
constexpr int kOvenGridSpeedDecimals = 2;
// A recipe of this type shows no conveyor speed: both speed flags in BuildOvenSettingsGrid turn
// false, which hides the line speed column and the speed row.
constexpr int kOvenGridRecipeTypeNoSpeed = 10;

CString OvenGridText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// The string table entry is itself the printf pattern, so it may hold one %s at most; a second
// conversion would read an argument that is not passed.
CString OvenGridFormatted(UINT id, const std::string& argument)
{
    CString text;
    text.Format(OvenGridText(id), argument.c_str());
    return text;
}

// The unit is joined on in brackets here, so the entry needs no placeholder: "Set" with the unit
// "C" becomes "Set (C)".
CString OvenGridWithUnit(UINT id, const std::string& unit)
{
    return OvenGridText(id) + " (" + CString(unit.c_str()) + ")";
}

// The range check comes first, so the zone loop may pass -1 for the entry zone, or an index past a
// short or empty list; both count as not measured.
bool OvenGridValid(const std::vector<double>& values, int index)
{
    if (index < 0 || index >= static_cast<int>(values.size()))
        return false;
    const double value = values[static_cast<std::size_t>(index)];
    // Besides the marker, a value at or beyond the display limit in either direction is invalid. A
    // NaN fails as well, since comparing it yields false.
    return !IsInvalidMarker(value) && std::fabs(value) < kInvalidDisplayValue;
}

bool OvenGridAnyValid(const std::vector<double>& values)
{
    for (int i = 0; i < static_cast<int>(values.size()); ++i)
        if (OvenGridValid(values, i))
            return true;
    return false;
}

// The heading of a zone inside the oven without a heater (a cooling zone),
// whose settings are listed like the heated zones': its own name, else "C1",
// "C2", ... counted among those zones.
CString UnheatedZoneLabel(const COven& oven, int zone)
{
    const CZone* own = oven.GetZone(zone);
    if (own == nullptr || own->IsHeated() || !own->IsInsideOven())
        return {};
    if (!own->GetName().IsEmpty())
        return own->GetName();
    // The count includes the zone itself, so it is at least 1, and named cooling zones count too.
    // With zone 0 outside the oven, zone 1 heated, zone 2 a cooling zone named "Fan" and zone 3 an
    // unnamed one, zone 3 becomes "C2".
    int number = 0;
    for (int z = 0; z <= zone; ++z)
        if (const CZone* each = oven.GetZone(z); each != nullptr && !each->IsHeated() && each->IsInsideOven())
            ++number;
    // An entry in the string table replaces the built-in pattern; it has to take one int, as "C%d"
    // does.
    std::string pattern = LoadStringText(kOvenGridUnheatedZone);
    if (pattern.empty())
        pattern = "C%d";
    CString label;
    label.Format(pattern.c_str(), number);
    return label;
}

} // namespace

// Two index bases run through this function: z, with the entry zone as 0, for the oven's zones and
// the set temperatures, and z - 1 for zone labels, measured values and speeds. Mixing them up
// shifts a row by one zone.
std::unique_ptr<CReportGrid> BuildOvenSettingsGrid(CDC* dc, const SOvenSettingsGridSource& source)
{
    const COven* oven = source.oven;
    const CRecipe* recipe = source.recipe;
    const CUnitsFormatter* units = source.units;
    if (oven == nullptr || recipe == nullptr || units == nullptr)
        return nullptr;
    const int zones = oven->GetZoneCount(1, 1);
    const CLineSpeed& speed = recipe->GetLineSpeed();
    const bool timed = IsTimedOvenType(oven->GetOvenTypeCode());
    const bool noSpeedRecipe = recipe->GetRecipeType() == kOvenGridRecipeTypeNoSpeed;
    // These two flags exclude each other: several speeds fill the speed row, one speed fills the
    // line speed column. On a timed oven, or with the recipe type that has no speed, both are
    // false.
    const bool perZoneSpeeds = speed.IsMultiSpeed() && !timed && !noSpeedRecipe;
    const bool singleSpeed = !speed.IsMultiSpeed() && !timed && !noSpeedRecipe;
    const CRecipe* compare = source.comparisonRecipe;
    // Outside the heater option family zonesHaveTwoHeaters is ignored and both heater rows are
    // shown; within it, the option decides.
    const bool twoHeaters = !source.heaterOptionFamily || source.zonesHaveTwoHeaters;
    const bool measured = twoHeaters ? OvenGridAnyValid(source.measuredFirst) || OvenGridAnyValid(source.measuredSecond)
                                     : OvenGridAnyValid(source.measuredSecond) ||
                                           OvenGridAnyValid(source.measuredFirst);
    const std::string temperatureUnit = units->GetTemperatureUnitText();
    const std::string speedUnit = units->GetSpeedUnitText();

    auto grid = std::make_unique<CReportGrid>(dc);
    // Ten zones give 13 columns, the zones in columns 3 to 12. The rows are always the full nine,
    // whichever are hidden later.
    grid->SetSize(OVEN_GRID_ROWS, zones + OVEN_GRID_FIRST_ZONE_COLUMN);
    grid->SetNormalFont(source.normalFont);
    grid->SetHeaderRowCount(1);
    auto put = [&grid](int row, int column, const CString& text) {
        grid->SetCellText(row, column, text, 1, kOvenGridCellFormat);
    };

    CString upperCaption;
    CString lowerCaption;
    // The family has captions of its own. Its one-heater caption is put together from two entries,
    // with the unit formatted into the first and the second following it.
    if (source.heaterOptionFamily) {
        upperCaption = twoHeaters ? OvenGridWithUnit(kOvenGridHeaterUpperSet, temperatureUnit)
                                  : OvenGridFormatted(kOvenGridSingleSet, temperatureUnit) +
                                        OvenGridText(kOvenGridSingleSetTail);
        lowerCaption = OvenGridWithUnit(kOvenGridHeaterLowerSet, temperatureUnit);
    } else {
        upperCaption = OvenGridFormatted(kOvenGridUpperSetCaption, temperatureUnit);
        lowerCaption = OvenGridFormatted(kOvenGridLowerSetCaption, temperatureUnit);
    }
    put(OVEN_GRID_ROW_ZONE, OVEN_GRID_COLUMN_CAPTION, OvenGridText(kOvenGridZoneCaption));
    put(OVEN_GRID_ROW_LENGTH, OVEN_GRID_COLUMN_CAPTION,
        OvenGridFormatted(kOvenGridLengthCaption, timed ? TimeUnitLabel(*units) : units->GetLengthUnitText()));
    put(OVEN_GRID_ROW_SET_UPPER, OVEN_GRID_COLUMN_CAPTION, upperCaption);
    put(OVEN_GRID_ROW_SET_LOWER, OVEN_GRID_COLUMN_CAPTION, lowerCaption);
    put(OVEN_GRID_ROW_MEASURED_UPPER, OVEN_GRID_COLUMN_CAPTION,
        OvenGridWithUnit(twoHeaters ? kOvenGridMeasuredUpper : kOvenGridMeasured, temperatureUnit));
    put(OVEN_GRID_ROW_MEASURED_LOWER, OVEN_GRID_COLUMN_CAPTION,
        OvenGridWithUnit(kOvenGridMeasuredLower, temperatureUnit));
    if (compare != nullptr) {
        put(OVEN_GRID_ROW_COMPARE_UPPER, OVEN_GRID_COLUMN_CAPTION, upperCaption);
        put(OVEN_GRID_ROW_COMPARE_LOWER, OVEN_GRID_COLUMN_CAPTION, lowerCaption);
    }
    put(OVEN_GRID_ROW_SPEED, OVEN_GRID_COLUMN_CAPTION, OvenGridFormatted(kOvenGridSpeedCaption, speedUnit));

    // Writes both set temperatures of a zone, or neither. The cells stay empty when the settings
    // cover fewer zones than the oven, as a comparison recipe's may, or when they give no
    // temperatures for the zone.
    auto putSetTemperatures = [&](const COvenSettings& settings, int zone, int column, int upperRow, int lowerRow) {
        CDegreesC first;
        CDegreesC second;
        if (zone < settings.GetZoneCount() && settings.GetZoneTemperatures(zone, first, second)) {
            put(upperRow, column, CString(units->FormatTemperature(first.GetCelsius()).c_str()));
            put(lowerRow, column, CString(units->FormatTemperature(second.GetCelsius()).c_str()));
        }
    };
    for (int z = 0; z < zones; ++z) {
        const int column = OVEN_GRID_FIRST_ZONE_COLUMN + z;
        // For z = 0 this is -1, which the checks below turn away; for z = 3 it is 2, shown in
        // column 6.
        const int k = z - 1;   // counted after the entry zone
        CString label;
        oven->GetZoneLabel(label, z - 1, source.shortLabels ? 1 : 0, 1);
        // The oven's own label comes first; the cooling zone name is a fallback and takes z, not z
        // - 1. A zone with neither gets a single blank.
        if (label.IsEmpty())
            label = UnheatedZoneLabel(*oven, z);
        put(OVEN_GRID_ROW_ZONE, column, label.IsEmpty() ? CString(" ") : label);
        // Timed ovens show durations here, matching the time unit chosen for the row's caption
        // above.
        if (const CZone* zone = oven->GetZone(z))
            put(OVEN_GRID_ROW_LENGTH, column,
                CString((timed ? units->FormatTime(zone->GetDuration()) : units->FormatLength(zone->GetLength()))
                            .c_str()));
        putSetTemperatures(recipe->GetOvenSettings(), z, column, OVEN_GRID_ROW_SET_UPPER, OVEN_GRID_ROW_SET_LOWER);
        if (OvenGridValid(source.measuredFirst, k))
            put(OVEN_GRID_ROW_MEASURED_UPPER, column,
                CString(units->FormatTemperature(source.measuredFirst[static_cast<std::size_t>(k)]).c_str()));
        if (twoHeaters && OvenGridValid(source.measuredSecond, k))
            put(OVEN_GRID_ROW_MEASURED_LOWER, column,
                CString(units->FormatTemperature(source.measuredSecond[static_cast<std::size_t>(k)]).c_str()));
        if (compare != nullptr)
            putSetTemperatures(compare->GetOvenSettings(), z, column, OVEN_GRID_ROW_COMPARE_UPPER,
                               OVEN_GRID_ROW_COMPARE_LOWER);
        // The entry zone has no speed, and zones past the end of the speed list leave their cell
        // empty.
        if (perZoneSpeeds && k >= 0 && k < speed.GetSpeedCount())
            put(OVEN_GRID_ROW_SPEED, column,
                CString(units->FormatSpeed(speed.GetSpeed(k), kOvenGridSpeedDecimals).c_str()));
    }

    auto speedText = [&](const CRecipe& of) {
        return CString(units->FormatSpeed(of.GetLineSpeed().GetSpeed(0), kOvenGridSpeedDecimals).c_str()) + " (" +
               CString(speedUnit.c_str()) + ")";
    };
    if (singleSpeed) {
        // Without a comparison the heading stands in row 0 and the speed spans rows 1 to 5. With
        // one, the heading moves down to row 2 and the speed spans rows 3 to 5, in line with the
        // recipe's own rows.
        const int top = compare != nullptr ? OVEN_GRID_ROW_SET_UPPER : OVEN_GRID_ROW_ZONE;
        put(top, OVEN_GRID_COLUMN_LINE_SPEED, OvenGridText(kOvenGridLineSpeed));
        grid->MergeCells(top + 1, OVEN_GRID_COLUMN_LINE_SPEED, OVEN_GRID_ROW_MEASURED_LOWER,
                         OVEN_GRID_COLUMN_LINE_SPEED);
        put(top + 1, OVEN_GRID_COLUMN_LINE_SPEED, speedText(*recipe));
        if (compare != nullptr) {
            put(OVEN_GRID_ROW_COMPARE_UPPER, OVEN_GRID_COLUMN_LINE_SPEED, OvenGridText(kOvenGridLineSpeed));
            put(OVEN_GRID_ROW_COMPARE_LOWER, OVEN_GRID_COLUMN_LINE_SPEED, speedText(*compare));
        }
    }
    if (compare != nullptr) {
        // The group column tells the two recipes apart: one label spans rows 2 to 5 (set and
        // measured temperatures), the other rows 6 and 7.
        grid->MergeCells(OVEN_GRID_ROW_SET_UPPER, OVEN_GRID_COLUMN_GROUP, OVEN_GRID_ROW_MEASURED_LOWER,
                         OVEN_GRID_COLUMN_GROUP);
        grid->SetCellText(OVEN_GRID_ROW_SET_UPPER, OVEN_GRID_COLUMN_GROUP, OvenGridText(kOvenGridRecipeGroup), 1,
                          kOvenGridGroupFormat);
        grid->MergeCells(OVEN_GRID_ROW_COMPARE_UPPER, OVEN_GRID_COLUMN_GROUP, OVEN_GRID_ROW_COMPARE_LOWER,
                         OVEN_GRID_COLUMN_GROUP);
        grid->SetCellText(OVEN_GRID_ROW_COMPARE_UPPER, OVEN_GRID_COLUMN_GROUP,
                          OvenGridText(kOvenGridComparisonGroup), 1, kOvenGridGroupFormat);
        // With a comparison, the group and line speed columns have no text beside the zone names
        // and lengths, so these four corner cells lose their borders.
        for (int row = OVEN_GRID_ROW_ZONE; row <= OVEN_GRID_ROW_LENGTH; ++row)
            for (int column = OVEN_GRID_COLUMN_GROUP; column <= OVEN_GRID_COLUMN_LINE_SPEED; ++column)
                grid->SetCellBorders(row, column, 0);
    } else {
        // With one recipe there is nothing to tell apart, so the group column goes.
        grid->HideColumns(OVEN_GRID_COLUMN_GROUP, OVEN_GRID_COLUMN_GROUP, 1);
    }
    if (!singleSpeed)
        grid->HideColumns(OVEN_GRID_COLUMN_LINE_SPEED, OVEN_GRID_COLUMN_LINE_SPEED, 1);
    if (zones > 0) {
        // The first and last zone were filled by the loop like the others but are not shown: of
        // ten zones, columns 3 and 12 are hidden and 4 to 11 remain. Keeping them in the grid
        // keeps column = 3 + z true.
        grid->HideColumns(OVEN_GRID_FIRST_ZONE_COLUMN, OVEN_GRID_FIRST_ZONE_COLUMN, 1);
        grid->HideColumns(OVEN_GRID_FIRST_ZONE_COLUMN + zones - 1, OVEN_GRID_FIRST_ZONE_COLUMN + zones - 1, 1);
    }
    if (!twoHeaters) {
        grid->HideRows(OVEN_GRID_ROW_SET_LOWER, OVEN_GRID_ROW_SET_LOWER, 1);
        grid->HideRows(OVEN_GRID_ROW_COMPARE_LOWER, OVEN_GRID_ROW_COMPARE_LOWER, 1);
    }
    if (compare == nullptr)
        grid->HideRows(OVEN_GRID_ROW_COMPARE_UPPER, OVEN_GRID_ROW_COMPARE_LOWER, 1);
    // Without any valid measurement both rows go. With one heater a zone just the lower one goes,
    // and the upper row carries the plain measured caption.
    if (!measured)
        grid->HideRows(OVEN_GRID_ROW_MEASURED_UPPER, OVEN_GRID_ROW_MEASURED_LOWER, 1);
    else if (!twoHeaters)
        grid->HideRows(OVEN_GRID_ROW_MEASURED_LOWER, OVEN_GRID_ROW_MEASURED_LOWER, 1);
    if (!perZoneSpeeds)
        grid->HideRows(OVEN_GRID_ROW_SPEED, OVEN_GRID_ROW_SPEED, 1);
    return grid;
}
