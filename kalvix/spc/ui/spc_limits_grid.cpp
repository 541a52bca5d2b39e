/*
 * Builds, reads back and checks editable grids of SPC limits: one column for a chosen kind of
 * value, or temperatures beside times for the ZAV. Set the formatter and the layout fields first,
 * then the initial values, then call SetUpGrid. ReadValues has to run before ValidateValues or the
 * getters, because these look at the values last read and not at the cells. A failed read leaves
 * the results empty, so fewer results than the layout has rows is the sign of unreadable input.
 */
#include "kalvix/spc/ui/spc_limits_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "grid/number_edit_control.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/spc/spc_selections.h"
#include "kalvix/spc/ui/spc_wizard_pages.h"
#include "platform/ui/message_box.h"

#include <cmath>

namespace spc_limits_grid {
constexpr UINT kOneSetRowTexts[3] = {702, 707, 705};
// Top row first, indexed by row - 1. The ZAV grid names its five rows from this table too, so a
// change shows in both grids.
constexpr UINT kTwoSetRowTexts[5] = {709, 711, 707, 713, 715};
// Indexed by the pair number of a disorder search. In the ZAV grid pair 0 is rows 1 and 2, and
// pair 3 is rows 4 and 5.
constexpr UINT kTwoSetDisorderTexts[4] = {767, 769, 773, 775};
constexpr UINT kOneSetDisorderTexts[2] = {777, 779};
constexpr UINT kColumnWidthList = 766;
constexpr double kNotSetBound = kUnsetValue;
// The widest ranges the cells take: a temperature difference from -200
// degrees C, slopes of 2 degrees C a millisecond either way, lengths to
// 200 m, areas to 1.2096e12 degree C milliseconds.
constexpr double kLowestDifference = -200.0;
constexpr double kWidestSlope = 2.0;
constexpr double kLongestLength = 200000.0;
constexpr double kLargestArea = 1.2096e12;

// Falls back to default limits, built once on first use, when the formatter carries none. The
// reference may belong to the formatter, so it should not be kept beyond the call that asked for
// it.
const CProductLimits& ProductLimitsOf(const CUnitsFormatter& units)
{
    static const CProductLimits kDefaults;
    return units.GetProductLimits() != nullptr ? *units.GetProductLimits() : kDefaults;
}

CString LimitsText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

constexpr UINT kZavTemperatureHeader = 24060;
constexpr UINT kZavTimeHeader = 33479;
constexpr UINT kZavColumnDisorder[2] = {1334, 1336};
constexpr int kZavHeaderHeight = 40;
// Room beside the widest limit name.
constexpr int kLimitNameMargin = 30;

// A format of one %s filled with the text.
CString FormatLimitsHeader(UINT id, const std::string& text)
{
    CString format = LimitsText(id);
    // A plain replacement and not printf formatting, so other percent signs in the resource text
    // stay as they are.
    format.Replace("%s", text.c_str());
    return format;
}

} // namespace spc_limits_grid

CSPCLimitsGrid::CSPCLimitsGrid(QWidget* parent) : CGXGrid(parent) {}

// An index outside the list is ignored. The list starts with three entries, and
// SetInitialValueCount sets them all to 0, so a count has to be given before the values and not
// after them.
void CSPCLimitsGrid::SetInitialValue(int index, double value)
{
    if (index >= 0 && index < static_cast<int>(m_initialOneSet.size()))
        m_initialOneSet[static_cast<size_t>(index)] = value;
}

// The two-set values live in their own list, so switching m_bTwoSets between builds does not mix
// or lose either set.
void CSPCLimitsGrid::SetInitialValueTwoSets(int index, double value)
{
    if (index >= 0 && index < static_cast<int>(m_initialTwoSets.size()))
        m_initialTwoSets[static_cast<size_t>(index)] = value;
}

// Each row of the table runs from the outer upper to the outer lower limit and never rises, so the
// defaults pass the order check as they stand. Falling slopes (kind 4) share the positive numbers
// of kind 3; ToCellValue gives them their minus sign.
std::vector<double> CSPCLimitsGrid::DefaultValues(int valueKind, bool twoSets)
{
    std::vector<double> five;
    switch (valueKind) {
    case 0: five = {140, 120, 100, 80, 60}; break;
    case 1: five = {20, 10, 0, 0, 0}; break;
    case 2: five = {3600000, 2400000, 1800000, 1200000, 600000}; break;
    case 3:
    case 4: five = {0.015, 0.01, 0.005, 0.003, 0.001}; break;
    case 5: five = {0.01, 0.008, 0.004, 0.002, 0.001}; break;
    case 6: five = {2000, 1800, 1500, 1300, 1000}; break;
    case 7:
    case 8: five = {200, 150, 100, 75, 50}; break;
    case 11: five = {3.0, 2.0, 1.67, 1.33, 1.0}; break;
    default: five = {20000, 15000, 10000, 7500, 5000}; break;
    }
    if (twoSets)
        return five;
    // One set takes the middle three, so kind 0 gives 120, 100 and 80.
    return {five[1], five[2], five[3]};
}

// For kinds 7, 8, 9 and 11 this is the same number as the highest value in CellRange, so change
// both together. Other kinds, and a grid without a formatter, give the unset marker, which callers
// have to tell from a real bound before comparing with it.
double CSPCLimitsGrid::GetValueUpperBound() const
{
    if (m_pUnits == nullptr)
        return spc_limits_grid::kNotSetBound;
    if (m_nValueKind == 7 || m_nValueKind == 11)
        return 1e4;
    if (m_nValueKind == 8 || m_nValueKind == 9)
        return 1e6;
    return spc_limits_grid::kNotSetBound;
}

// The kind comes in as an argument and need not be the one the grid shows. The leading space lets
// the result be appended directly to a limit name.
CString CSPCLimitsGrid::GetUnitSuffix(int valueKind) const
{
    if (m_pUnits == nullptr || valueKind == 7 || valueKind == 8 || valueKind == 11)
        return CString();
    return CString((" (" + GetSelectionValueKindUnit(*m_pUnits, valueKind) + ")").c_str());
}

// This and the other cell helpers use m_pUnits without a test. They rely on SetUpGrid and
// ReadValues returning early when there is no formatter.
double CSPCLimitsGrid::ToCellValue(double value, bool round) const
{
    const CUnitsFormatter& units = *m_pUnits;
    double shown = value;
    switch (m_nValueKind) {
    case 0:
    case 1:
        shown = CSPCWizSelectLimits::ToDisplay(m_nValueKind, value, &units);
        return round ? std::round(shown) : shown;
    case 3:
    case 4:
        shown = units.ConvertSlopeForDisplay(value, false, 0, false, 0);
        // A falling slope may be kept as a bare magnitude, as in the defaults. It always shows
        // with a minus, and a value that is negative already stays as it is.
        if (m_nValueKind == 4 && shown > 0)
            shown = -shown;
        // Slopes per minute and per hour read whole.
        return round && (units.GetSlopeTimeBase() == 2 || units.GetSlopeTimeBase() == 3) ? std::round(shown) : shown;
    case 5: return units.ConvertLineSpeedForDisplay(value, false, 0);
    case 6: return MillimetersToLengthUnit(value, units.GetLengthUnit());
    case 10: return units.ConvertTemperatureTimeForDisplay(value, false, 0);
    default: return shown;
    }
}

double CSPCLimitsGrid::FromCellValue(double shown) const
{
    const CUnitsFormatter& units = *m_pUnits;
    switch (m_nValueKind) {
    case 0:
    case 1: return CSPCWizSelectLimits::FromDisplay(m_nValueKind, shown, &units);
    case 3:
    // A falling slope can be typed with or without its minus: 1.5 and -1.5 both reach the
    // conversion as -1.5 and so give the same kept value.
    case 4: return units.ConvertSlopeFromDisplay(m_nValueKind == 4 && shown > 0 ? -shown : shown, false, 0);
    case 5: return units.ConvertLineSpeedFromDisplay(shown, false, 0);
    case 6: return LengthUnitToMillimeters(shown, units.GetLengthUnit());
    case 9: return shown * 60000.0;
    case 10: return units.ConvertTemperatureTimeFromDisplay(shown, false, 0);
    default: return shown;
    }
}

int CSPCLimitsGrid::CellDecimals() const
{
    const CUnitsFormatter& units = *m_pUnits;
    switch (m_nValueKind) {
    case 0:
    // A negative count is taken as 0. FillCell casts the result to WORD, where -1 would turn into
    // 65535 decimals.
    case 1: return std::max(0, units.GetTemperatureDecimals());
    case 3:
    case 4:
    case 9:
    case 11: return 2;
    case 5: return units.GetLineSpeedDecimals(false, 0);
    // Unit 0 takes no decimals, units 2 to 4 take two and the others take one.
    case 6: return units.GetLengthUnit() == 0 ? 0 : units.GetLengthUnit() <= 4 && units.GetLengthUnit() >= 2 ? 2 : 1;
    case 10: return units.GetTemperatureTimeDecimals();
    default: return 0;
    }
}

// Both ends are in the shown unit, because the cell checks what the user types and not the kept
// value. Times are the exception and stay in milliseconds.
void CSPCLimitsGrid::CellRange(double& lowest, double& highest) const
{
    using namespace spc_limits_grid;
    const CUnitsFormatter& units = *m_pUnits;
    const CProductLimits& limits = ProductLimitsOf(units);
    switch (m_nValueKind) {
    case 0:
        lowest = units.ConvertTemperatureForDisplay(limits.GetMinimumTemperature());
        highest = units.ConvertTemperatureForDisplay(limits.GetMaximumTemperature());
        return;
    case 1:
        // Both ends pass through the same kind 1 conversion as the cell's own value, so the range
        // and the value it limits stay on one scale.
        lowest = CSPCWizSelectLimits::ToDisplay(1, kLowestDifference, &units);
        highest = CSPCWizSelectLimits::ToDisplay(1, limits.GetMaximumTemperature(), &units);
        return;
    case 2:
        highest = static_cast<double>(limits.GetMaximumTime());
        // With signed times the range mirrors the maximum: a maximum of 3600000 allows -3600000 to
        // 3600000. Otherwise it starts at the product's minimum.
        lowest = m_bSignedTime ? -highest : static_cast<double>(limits.GetMinimumTime());
        return;
    case 3:
    case 4:
        // Both slope kinds accept either sign, which is what lets a falling slope be typed without
        // its minus.
        lowest = units.ConvertSlopeForDisplay(-kWidestSlope, false, 0, false, 0);
        highest = units.ConvertSlopeForDisplay(kWidestSlope, false, 0, false, 0);
        break;
    case 5:
        lowest = units.ConvertLineSpeedForDisplay(limits.GetMinimumLineSpeed(), false, 0);
        highest = units.ConvertLineSpeedForDisplay(limits.GetMaximumLineSpeed(), false, 0);
        break;
    case 6:
        lowest = 0;
        highest = MillimetersToLengthUnit(kLongestLength, units.GetLengthUnit());
        return;
    case 7: lowest = 0; highest = 1e4; return;
    case 11: lowest = -1e4; highest = 1e4; return;
    case 8:
    case 9: lowest = 0; highest = 1e6; return;
    default:
        lowest = units.ConvertTemperatureTimeForDisplay(0, false, 0);
        highest = units.ConvertTemperatureTimeForDisplay(kLargestArea, false, 0);
        break;
    }
    // Reached by the kinds that break out of the switch. Should a unit turn large values into
    // small ones, the converted ends arrive reversed, and the cell would get a range that no
    // number fits.
    if (lowest > highest)
        std::swap(lowest, highest);
}

void CSPCLimitsGrid::FillCell(int row, double value, bool round)
{
    const CUnitsFormatter& units = *m_pUnits;
    double lowest = 0, highest = 0;
    CellRange(lowest, highest);
    const auto r = static_cast<ROWCOL>(row);
    // Times take a path of their own: whole milliseconds in a time cell, with no unit conversion
    // here or in ReadCell. The formatter's time unit only chooses how the cell displays them.
    if (m_nValueKind == 2) {
        auto milliseconds = static_cast<long long>(std::llround(value));
        // Rounds to the nearest second with integer division: 1499 becomes 1999 / 1000 * 1000 =
        // 1000, and 1500 becomes 2000. Times up to 999 stay exact, since rounding could turn them
        // into 0, and so do negative times.
        if (round && milliseconds > 999)
            milliseconds = (milliseconds + 500) / 1000 * 1000;
        MakeCellATime(r, 1, 1, TimeFormatToGridTimeType(units.GetTimeUnit()));
        SetTimeEditRange(r, 1, static_cast<long long>(lowest), static_cast<long long>(highest));
        SetCellValue(r, 1, milliseconds, 0LL, 0LL);
        return;
    }
    MakeCellANumberEdit(r, 1, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
    SetNumberEditDecimalPlaces(r, 1, static_cast<WORD>(CellDecimals()));
    SetNumberEditRange(r, 1, lowest, highest);
    // Lengths show as the program writes a length everywhere else.
    if (m_nValueKind == 6)
        SetCellValue(r, 1, units.FormatLength(value, false, 0, CellDecimals()).c_str());
    else
        SetCellValue(r, 1, ToCellValue(value, round));
}

// Can be called again after the kind, the layout or the units change. Each build starts from the
// initial values, so entries typed since the last one are lost unless they were read and set
// again.
void CSPCLimitsGrid::SetUpGrid(bool round)
{
    using namespace spc_limits_grid;
    if (m_pUnits == nullptr)
        return;
    // Saved before style notifications are switched off and put back as the last step, so the
    // rebuild stays quiet and the caller's own setting survives.
    const DWORD notifications = GetNotifications();
    EnableNotification(GXNB_STYLECHANGED, FALSE);
    // The earlier lock state is kept and restored at the end, so a caller that has already locked
    // the grid does not find it unlocked.
    const BOOL locked = LockUpdate(TRUE);
    // The old rows go first, so that no cell carries over the type, range or text of an earlier
    // kind or layout.
    if (GetRowCount() > 0)
        DeleteRows(1, static_cast<ROWCOL>(GetRowCount()));
    const int rows = RowCount();
    SetRowCount(static_cast<ROWCOL>(rows));
    SetColCount(1);
    EnableHeaders(TRUE, FALSE);
    int width0 = 0;
    int width1 = 0;
    GetResourceListInt(0, kColumnWidthList, &width0);
    // The value column wants the second width of the list and makes do with the first. If neither
    // is there, the width remains 0 and the column is left alone.
    if (!GetResourceListInt(1, kColumnWidthList, &width1))
        width1 = width0;
    if (width1 > 0)
        SetColWidth(1, 1, width1);
    const std::vector<double>& initial = m_bTwoSets ? m_initialTwoSets : m_initialOneSet;
    // The initial values are used whole or not at all: two values for three rows give the three
    // defaults, not two values and one default. Extra values are ignored.
    const std::vector<double> values =
        static_cast<int>(initial.size()) >= rows ? initial : DefaultValues(m_nValueKind, m_bTwoSets != 0);
    const CString suffix = GetUnitSuffix(m_nValueKind);
    for (int row = 1; row <= rows; ++row) {
        const UINT textId = m_bTwoSets ? kTwoSetRowTexts[row - 1] : kOneSetRowTexts[row - 1];
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), 0), LimitsText(textId) + suffix);
        FillCell(row, values[static_cast<size_t>(row - 1)], round);
    }
    // The limit names show whole, with their units; the grid takes its rows.
    SetColWidth(0, 0, CalcGridColumnTextWidth(this, 0) + kLimitNameMargin);
    // The window takes the size of the rows and columns, again at every build.
    setMinimumSize(0, 0);
    // The last build ended in setFixedSize, which pins both minimum and maximum. Qt holds a resize
    // between them, so going from five rows to three would keep the old height unless both are
    // lifted first.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    ResizeToFit(static_cast<ROWCOL>(rows), 1);
    setFixedSize(size());
    EnableRowSizing(FALSE);
    EnableColSizing(FALSE);
    EnableCellSelection(FALSE);
    // Everything is enabled first, and then the header row and the name column are disabled again.
    // In the reverse order the names would become editable.
    EnableAllCells(TRUE);
    EnableCells(DWORD{0}, DWORD{0}, DWORD{0}, DWORD{1}, FALSE);
    EnableCells(DWORD{0}, DWORD{0}, static_cast<DWORD>(rows), DWORD{0}, FALSE);
    LockUpdate(locked);
    Redraw();
    SetNotifications(notifications);
}

// On failure value is left untouched. A time comes back in milliseconds as it stands; other kinds
// go through FromCellValue.
bool CSPCLimitsGrid::ReadCell(int row, double& value)
{
    const auto r = static_cast<ROWCOL>(row);
    if (m_nValueKind == 2) {
        long long milliseconds = 0;
        if (!GetCellTimeValue(r, 1, milliseconds))
            return false;
        value = static_cast<double>(milliseconds);
        return true;
    }
    int error = 0;
    const double shown = GetCellDoubleValue(r, 1, error);
    if (error)
        return false;
    value = FromCellValue(shown);
    return true;
}

void CSPCLimitsGrid::ReadValues()
{
    // Takes over what is still being typed in the current cell; without it the last entry would be
    // read in its old state.
    TransferCurrentCell();
    m_results.clear();
    if (m_pUnits == nullptr)
        return;
    // RowCount is what the layout asks for, GetRowCount what the grid holds. If m_bTwoSets is
    // switched on after a three-row build, three values are read and FindValueDisorder then
    // answers -2.
    for (int row = 1; row <= std::min(RowCount(), GetRowCount()); ++row) {
        double value = 0;
        if (!ReadCell(row, value)) {
            // One unreadable cell drops the rows already read, so a partial set is never left for
            // the getters.
            m_results.clear();
            return;
        }
        m_results.push_back(value);
    }
}

int CSPCLimitsGrid::FindValueDisorder() const
{
    const int rows = RowCount();
    // Also protects the indexing below, which reads up to the last row of the layout.
    if (static_cast<int>(m_results.size()) < rows)
        return -2;
    double limits[5];
    for (int i = 0; i < 5; ++i) {
        // One set sits in the outer and target slots.
        const int from = m_bTwoSets ? i : (i == 0 ? 0 : i == 4 ? 2 : i == 2 ? 1 : 0);
        const double value = m_results[static_cast<size_t>(from)];
        // Falling slopes are compared by size, so -3, -2, -1 counts as falling from top to bottom
        // although the numbers rise.
        limits[i] = m_nValueKind == 4 ? std::fabs(value) : value;
    }
    if (!m_bTwoSets) {
        // The inner slots repeat their outer neighbours, so 120, 100, 80 is checked as 120, 120,
        // 100, 80, 80 and the same five-slot search serves both layouts.
        limits[1] = limits[0];
        limits[3] = limits[4];
    }
    return CSPCWizSelectLimits::FindDisorder(limits, !m_bTwoSets);
}

bool CSPCLimitsGrid::ValidateValues()
{
    using namespace spc_limits_grid;
    const int pair = FindValueDisorder();
    // No message here: false without a box means that the values were missing or unreadable, not
    // that they were out of order.
    if (pair == -2)
        return false;
    if (pair < 0)
        return true;
    AfxMessageBox(LimitsText(m_bTwoSets ? kTwoSetDisorderTexts[pair] : kOneSetDisorderTexts[pair]),
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// An index without a result gives 0.0, which looks the same as a real limit of 0. Call
// ValidateValues first to know that the values are there.
double CSPCLimitsGrid::GetValue(int index) const
{
    return index >= 0 && index < static_cast<int>(m_results.size()) ? m_results[static_cast<size_t>(index)] : 0.0;
}

// ---------------------------------------------------------------- ZAV

CSPCLimitsGridZAV::CSPCLimitsGridZAV(QWidget* parent) : CGXGrid(parent) {}

// As in the one-column grid, an index outside the list is ignored, and setting the count
// afterwards would reset the values to 0.
void CSPCLimitsGridZAV::SetInitialTemperature(int index, double value)
{
    if (index >= 0 && index < static_cast<int>(m_initialTemperatures.size()))
        m_initialTemperatures[static_cast<size_t>(index)] = value;
}

void CSPCLimitsGridZAV::SetInitialTime(int index, double value)
{
    if (index >= 0 && index < static_cast<int>(m_initialTimes.size()))
        m_initialTimes[static_cast<size_t>(index)] = value;
}

// Follows the steps of the one-column build, with five fixed rows, a visible header row and two
// value columns. The reference temperature appears in the second header, so it has to be set
// before this call.
void CSPCLimitsGridZAV::SetUpGrid(bool round)
{
    using namespace spc_limits_grid;
    if (m_pUnits == nullptr)
        return;
    const CUnitsFormatter& units = *m_pUnits;
    const DWORD notifications = GetNotifications();
    EnableNotification(GXNB_STYLECHANGED, FALSE);
    const BOOL locked = LockUpdate(TRUE);
    if (GetRowCount() > 0)
        DeleteRows(1, static_cast<ROWCOL>(GetRowCount()));
    SetRowCount(5);
    SetColCount(2);
    EnableHeaders(TRUE, TRUE);
    SetRowHeight(0, kZavHeaderHeight);
    const std::string unit = units.GetTemperatureUnitText();
    SetValueRange(CGXRange(0, 0), CString());
    SetValueRange(CGXRange(0, 1), FormatLimitsHeader(kZavTemperatureHeader, unit));
    SetValueRange(CGXRange(0, 2),
                  FormatLimitsHeader(kZavTimeHeader, units.FormatTemperature(m_referenceTemperature) + unit));
    int width = 0;
    // One width serves both value columns: entry 3 of the list, or entry 0 when that is missing.
    if (GetResourceListInt(3, kColumnWidthList, &width) || GetResourceListInt(0, kColumnWidthList, &width))
        SetColWidth(1, 2, width);
    const CProductLimits& limits = ProductLimitsOf(units);
    const double lowest = units.ConvertTemperatureForDisplay(limits.GetMinimumTemperature());
    const double highest = units.ConvertTemperatureForDisplay(limits.GetMaximumTemperature());
    const int timeType = TimeFormatToGridTimeType(units.GetTimeUnit());
    for (int row = 1; row <= 5; ++row) {
        const size_t index = static_cast<size_t>(row - 1);
        const auto r = static_cast<ROWCOL>(row);
        SetValueRange(CGXRange(r, 0), LimitsText(kTwoSetRowTexts[row - 1]));
        // There are no defaults to fall back on here. A missing entry is converted as 0 degrees C,
        // so it shows in the user's unit like any other temperature.
        double shown = units.ConvertTemperatureForDisplay(
            index < m_initialTemperatures.size() ? m_initialTemperatures[index] : 0.0);
        if (round)
            shown = std::round(shown);
        MakeCellANumberEdit(r, 1, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
        SetNumberEditDecimalPlaces(r, 1, static_cast<WORD>(std::max(0, units.GetTemperatureDecimals())));
        SetNumberEditRange(r, 1, lowest, highest);
        SetCellValue(r, 1, shown);
        auto milliseconds =
            static_cast<long long>(std::llround(index < m_initialTimes.size() ? m_initialTimes[index] : 0.0));
        // The same rounding as in FillCell: 61400 shows as 61000, while 850 stays 850.
        if (round && milliseconds > 999)
            milliseconds = (milliseconds + 500) / 1000 * 1000;
        MakeCellATime(r, 2, 1, timeType);
        SetTimeEditRange(r, 2, limits.GetMinimumTime(), limits.GetMaximumTime());
        SetCellValue(r, 2, milliseconds, 0LL, 0LL);
    }
    SetColWidth(0, 0, CalcGridColumnTextWidth(this, 0) + kLimitNameMargin);
    // The window takes the size of the rows and columns, again at every build.
    setMinimumSize(0, 0);
    // Lifts the fixed size of the previous build, as the one-column grid does, so that ResizeToFit
    // can shrink the window as well as enlarge it.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    ResizeToFit(5, 2);
    setFixedSize(size());
    EnableRowSizing(FALSE);
    EnableColSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableAllCells(TRUE);
    EnableCells(DWORD{0}, DWORD{0}, DWORD{0}, DWORD{2}, FALSE);
    EnableCells(DWORD{0}, DWORD{0}, DWORD{5}, DWORD{0}, FALSE);
    LockUpdate(locked);
    Redraw();
    SetNotifications(notifications);
}

void CSPCLimitsGridZAV::ReadValues()
{
    TransferCurrentCell();
    m_resultTemperatures.clear();
    m_resultTimes.clear();
    if (m_pUnits == nullptr || GetRowCount() < 5)
        return;
    // The rows collect in local lists that are moved to the members only after the fifth. If row 4
    // cannot be read, both members stay empty and never differ in length.
    std::vector<double> temperatures, times;
    for (ROWCOL row = 1; row <= 5; ++row) {
        int error = 0;
        const double shown = GetCellDoubleValue(row, 1, error);
        long long milliseconds = 0;
        if (error || !GetCellTimeValue(row, 2, milliseconds))
            return;
        temperatures.push_back(m_pUnits->ConvertTemperatureFromDisplay(shown));
        times.push_back(static_cast<double>(milliseconds));
    }
    m_resultTemperatures = std::move(temperatures);
    m_resultTimes = std::move(times);
}

std::pair<int, int> CSPCLimitsGridZAV::FindDisorder() const
{
    if (m_resultTemperatures.size() < 5 || m_resultTimes.size() < 5)
        return {-2, -2};
    // Temperatures are searched before times and the search stops at the first rise. With 140,
    // 120, 125, 80, 60 the third value exceeds the second, so the result is {0, 1}.
    for (int column = 0; column < 2; ++column) {
        const std::vector<double>& values = column == 0 ? m_resultTemperatures : m_resultTimes;
        for (int pair = 0; pair < 4; ++pair)
            if (values[static_cast<size_t>(pair) + 1] > values[static_cast<size_t>(pair)])
                return {column, pair};
    }
    return {-1, -1};
}

bool CSPCLimitsGridZAV::ValidateValues()
{
    using namespace spc_limits_grid;
    const std::pair<int, int> disorder = FindDisorder();
    if (disorder.first == -2)
        return false;
    if (disorder.first < 0)
        return true;
    // The column's text and the pair's text are joined with nothing between them, so any space has
    // to come from the texts themselves.
    AfxMessageBox(LimitsText(kZavColumnDisorder[disorder.first]) + LimitsText(kTwoSetDisorderTexts[disorder.second]),
                  MB_OK | MB_ICONEXCLAMATION);
    setFocus();
    // The pair counts from 0 and the grid rows from 1, so pair 1 means rows 2 and 3 and the cursor
    // goes to row 1 + 2 = 3. The column moves up by one to pass the names.
    SetCurrentCell(static_cast<ROWCOL>(disorder.second + 2), static_cast<ROWCOL>(disorder.first + 1));
    return false;
}

// Gives 0.0 for an index without a result, as does GetTime, so check ValidateValues before
// trusting a 0.
double CSPCLimitsGridZAV::GetTemperature(int index) const
{
    return index >= 0 && index < static_cast<int>(m_resultTemperatures.size())
               ? m_resultTemperatures[static_cast<size_t>(index)]
               : 0.0;
}

double CSPCLimitsGridZAV::GetTime(int index) const
{
    return index >= 0 && index < static_cast<int>(m_resultTimes.size()) ? m_resultTimes[static_cast<size_t>(index)]
                                                                         : 0.0;
}
