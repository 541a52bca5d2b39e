/*
 * Fills, extends, shrinks and saves a grid of set points. Values are Celsius in the correction and
 * in the display unit on screen, so cells are written through ToDisplayTemperature and read
 * through FromDisplayTemperature. Row r stands for set point r - 1 and column c, from 2 on, for
 * entry c - 2 of the groups; filling and saving both rely on this mapping. Saving collects the
 * rows in a copy, which replaces the caller's correction after the last row has been read.
 */
#include "kalvix/comms/ui/offset/offset_readings_table.h"

#include "grid/grid.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace offset_readings_table {

constexpr UINT kReferenceHeaderText = 1459;
constexpr UINT kReadingsColumnWidths = 1462;
constexpr UINT kReadingsHeaderHeight = 1472;
constexpr UINT kReadingsProbeLabel = 134;
constexpr UINT kReadingOutsideTolerance = 312;
constexpr UINT kReadingNotANumber = 1468;
constexpr UINT kReadingsSameReference = 1470;
// The largest plausible distance of a reading from its reference.
constexpr double kReadingToleranceCelsius = 30.0;
constexpr double kReadingToleranceFahrenheit = 33.333334;

const CUnitsFormatter* ReadingsUnits()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

// Unit code 1 stands for Fahrenheit, as the conversions below show; any other code, and a missing
// formatter, count as Celsius.
bool ReadingsInCelsius()
{
    const CUnitsFormatter* units = ReadingsUnits();
    return units == nullptr || units->GetTemperatureUnit() != 1;
}

CString ReadingsText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

CString UnitText()
{
    const CUnitsFormatter* units = ReadingsUnits();
    return units != nullptr ? CString(units->GetTemperatureUnitText().c_str()) : CString();
}

// Takes Celsius and converts it here, so callers must not convert first: 25 with one decimal gives
// "25.0", or "77.0" when Fahrenheit is shown.
CString FormatReading(double celsius, int decimals)
{
    CString text;
    text.Format("%.*f", decimals, ToDisplayTemperature(celsius));
    return text;
}

int ReadingsLayoutItem(UINT id, int item, int fallback)
{
    return GetResourceListWidth(item, id, fallback);
}

// Gives the cell's number in Celsius. If the text does not parse, celsius keeps the caller's value
// and the result is false, which SaveOffsetReadingsTable turns into a message.
bool ReadCell(const CGXGrid* table, ROWCOL row, ROWCOL col, double& celsius)
{
    double shown = 0.0;
    if (!kalvix::ui::ParseDoubleText(table->GetValueRowCol(row, col), shown))
        return false;
    celsius = FromDisplayTemperature(shown);
    return true;
}

// A reference or reading cell: a number in the display unit with the
// formatter's decimals, left aligned, within the set points a logger can
// be corrected at.
void MakeReadingCell(CGXGrid* table, ROWCOL row, ROWCOL col, int decimals)
{
    const bool celsius = ReadingsInCelsius();
    table->MakeCellANumberEdit(row, col, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
    table->SetNumberEditRange(row, col, ToDisplayTemperature(GetMinimumSetPoint(celsius)),
                              ToDisplayTemperature(GetMaximumSetPoint(celsius)));
    // A negative count is raised to 0 before the cast, since -1 as a WORD would become 65535
    // decimal places.
    table->SetNumberEditDecimalPlaces(row, col, static_cast<WORD>(std::max(decimals, 0)));
    table->SetStyleRange(CGXRange(row, col), CGXStyle().SetHorizontalAlignment(GX_LEFT));
}

void FocusCell(CGXGrid* table, ROWCOL row, ROWCOL col)
{
    table->setFocus();
    if (row >= 1 && col >= 1)
        table->SetCurrentCell(row, col);
}

}  // namespace offset_readings_table

// In Fahrenheit 100 becomes 100 * 9 / 5 + 32 = 212. The unit is asked for anew on each call, so
// this and FromDisplayTemperature are inverses only as long as the unit option stays the same
// between them.
double ToDisplayTemperature(double celsius)
{
    return offset_readings_table::ReadingsInCelsius() ? celsius : celsius * 9.0 / 5.0 + 32.0;
}

// Takes off the 32 degrees before scaling, so 212 gives 180 * 5 / 9 = 100. It suits temperatures
// and not differences, from which no 32 may be taken.
double FromDisplayTemperature(double shown)
{
    return offset_readings_table::ReadingsInCelsius() ? shown : (shown - 32.0) * 5.0 / 9.0;
}

void FillOffsetReadingsTable(CGXGrid* table, const CMeasurementCorrection& correction,
                             const CMeasurementCorrectionProbes& pattern, const SOffsetTableColumns& columns,
                             int decimals)
{
    using namespace offset_readings_table;
    const int count = static_cast<int>(columns.groups.size());
    const int rows = pattern.GetSetPointCount();
    // Holds back the grid's signals until the function returns, so code connected to them does not
    // react to a half-filled table.
    const QSignalBlocker quiet(table);
    table->SetRowCount(0);
    table->SetRowCount(static_cast<ROWCOL>(rows));
    table->SetColCount(static_cast<ROWCOL>(count + 1));
    table->SetColWidth(0, 0, ReadingsLayoutItem(kReadingsColumnWidths, 0, 30));
    table->SetColWidth(1, 1, ReadingsLayoutItem(kReadingsColumnWidths, 1, 90));
    // Without groups there is no column 2, and the range 2 to 1 would run backwards. With three
    // groups it covers columns 2 to 4.
    if (count > 0)
        table->SetColWidth(2, static_cast<ROWCOL>(count + 1), ReadingsLayoutItem(kReadingsColumnWidths, 2, 70));
    table->SetRowHeight(0, 0, ReadingsLayoutItem(kReadingsHeaderHeight, 0, 30));
    table->EnableCellSelection(FALSE);
    table->EnableRowSizing(FALSE);
    table->EnableColSizing(FALSE);
    table->SetValueRange(CGXRange(0, 1), ReadingsText(kReferenceHeaderText) + " " + UnitText());
    for (int i = 0; i < count; ++i) {
        CString label;
        // There may be fewer header numbers than groups; a column without one is numbered by its
        // position, so the third column of readings gets 3.
        const unsigned number = i < static_cast<int>(columns.numbers.size()) ? columns.numbers[static_cast<size_t>(i)]
                                                                             : static_cast<unsigned>(i + 1);
        label.Format(ReadingsText(kReadingsProbeLabel).GetString(), std::to_string(number).c_str());
        table->SetValueRange(CGXRange(0, static_cast<ROWCOL>(i + 2)), label);
    }
    for (int k = 0; k < rows; ++k) {
        const ROWCOL row = static_cast<ROWCOL>(k + 1);
        MakeReadingCell(table, row, 1, decimals);
        table->SetValueRange(CGXRange(row, 1), FormatReading(pattern.GetSetPoint(k)->m_dReference, decimals));
        for (int i = 0; i < count; ++i) {
            MakeReadingCell(table, row, static_cast<ROWCOL>(i + 2), decimals);
            // A column keeps its place even when its group is missing or has fewer set points than
            // the pattern: the cell is still made editable but stays blank. Saving does not accept
            // a blank cell in the column of an existing group.
            const CMeasurementCorrectionProbes* group = correction.GetCorrectionProbes(columns.groups[static_cast<size_t>(i)]);
            const CMeasurementCorrectionSetPoint* point = group != nullptr ? group->GetSetPoint(k) : nullptr;
            const bool has = point != nullptr && point->m_dFirstReading != CMeasurementCorrectionSetPoint::kNotSet;
            table->SetValueRange(CGXRange(row, static_cast<ROWCOL>(i + 2)),
                                 has ? FormatReading(point->m_dFirstReading, decimals) : CString());
        }
    }
    if (rows > 0)
        table->SetCurrentCell(static_cast<ROWCOL>(rows), 1);
}

void AddOffsetReadingsRow(CGXGrid* table, int decimals)
{
    using namespace offset_readings_table;
    const bool celsius = ReadingsInCelsius();
    ROWCOL current = 0, col = 1;
    table->GetCurrentCell(current, col);
    const ROWCOL row = table->GetRowCount() + 1;
    table->SetRowCount(row);
    for (ROWCOL c = 1; c <= static_cast<ROWCOL>(table->GetColCount()); ++c)
        MakeReadingCell(table, row, c, decimals);
    table->SetValueRange(CGXRange(row, 1), FormatReading(GetDefaultSetPoint(celsius), decimals));
    for (ROWCOL c = 2; c <= static_cast<ROWCOL>(table->GetColCount()); ++c)
        table->SetValueRange(CGXRange(row, c), FormatReading(GetDefaultReading(celsius), decimals));
    FocusCell(table, row, col >= 1 ? col : 1);
}

void DeleteOffsetReadingsRow(CGXGrid* table)
{
    if (table->GetRowCount() < 2)
        return;
    ROWCOL row = 0, col = 0;
    // Without a usable current cell the last row goes. The cursor then lands on the new last row,
    // whichever one was removed: from four rows with the cursor in row 2, row 2 is removed and row
    // 3 becomes current.
    if (!table->GetCurrentCell(row, col) || row < 1 || row > static_cast<ROWCOL>(table->GetRowCount()))
        row = table->GetRowCount();
    table->RemoveRows(row, row);
    offset_readings_table::FocusCell(table, table->GetRowCount(), col >= 1 ? col : 1);
}

bool SaveOffsetReadingsTable(CGXGrid* table, CMeasurementCorrection& correction, const SOffsetTableColumns& columns,
                             int patternGroup)
{
    using namespace offset_readings_table;
    // A reading still being typed counts as typed.
    table->TransferCurrentCell();
    const double tolerance = ReadingsInCelsius() ? kReadingToleranceCelsius : kReadingToleranceFahrenheit;
    const CUnitsFormatter* units = ReadingsUnits();
    // Rows are stored in a copy, so a bad cell or a No to the tolerance question in the loop
    // returns with the caller's correction unchanged.
    CMeasurementCorrection working(correction);
    const ROWCOL rows = table->GetRowCount();
    for (ROWCOL row = 1; row <= rows; ++row) {
        double reference = 0.0;
        if (!ReadCell(table, row, 1, reference)) {
            AfxMessageBox(ReadingsText(kReadingNotANumber), MB_OK | MB_ICONEXCLAMATION);
            FocusCell(table, row, 1);
            return false;
        }
        // One question per row: with reference 0 and readings 40 and 45, the 40 is asked about
        // and, after a Yes, the 45 is stored without another question.
        bool asked = false;
        for (size_t i = 0; i < columns.groups.size(); ++i) {
            CMeasurementCorrectionProbes* group = working.GetCorrectionProbes(columns.groups[i]);
            if (group == nullptr)
                continue;
            // The group is sized while the first row is handled, so that GetSetPoint(row - 1)
            // below has a set point to return for this row and the later ones.
            if (row == 1)
                group->SetSetPointCount(static_cast<int>(rows));
            const ROWCOL col = static_cast<ROWCOL>(i + 2);
            double reading = 0.0;
            if (!ReadCell(table, row, col, reading)) {
                AfxMessageBox(ReadingsText(kReadingNotANumber), MB_OK | MB_ICONEXCLAMATION);
                FocusCell(table, row, col);
                return false;
            }
            CMeasurementCorrectionSetPoint* point = group->GetSetPoint(static_cast<int>(row) - 1);
            point->m_dReference = reference;
            point->m_dFirstReading = reading;
            if (asked || IsWithinTolerance(reading, reference, tolerance))
                continue;
            asked = true;
            const CString limit = (units != nullptr ? CString(units->FormatTemperatureDifference(tolerance).c_str())
                                                    : FormatReading(tolerance, 1)) +
                                  UnitText();
            const CString at = FormatReading(reference, 1) + UnitText();
            const CString question = FillWizardFormat(ReadingsText(kReadingOutsideTolerance), {limit, at});
            if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDNO) {
                FocusCell(table, row, col);
                return false;
            }
        }
    }
    correction = working;
    const CMeasurementCorrectionProbes* pattern = correction.GetCorrectionProbes(patternGroup);
    if (pattern != nullptr && pattern->HasDuplicateSetPoints()) {
        AfxMessageBox(ReadingsText(kReadingsSameReference), MB_OK | MB_ICONEXCLAMATION);
        FocusCell(table, 1, 1);
        return false;
    }
    // The groups shown were all given the same references, so sorting each by itself still leaves
    // one set point index meaning the same reference in all of them.
    for (int group : columns.groups)
        if (CMeasurementCorrectionProbes* own = correction.GetCorrectionProbes(group))
            own->SortSetPoints();
    return true;
}
