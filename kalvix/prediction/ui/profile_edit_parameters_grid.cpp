/*
 * Shows a target profile as an editable grid, with a block of four columns for each region that is
 * not the reflow region and a reflow block placed after the region where the curve rises through
 * the liquidus. BuildLayout makes the cells and then calls FillValues, which writes and colours
 * the values and goes back to BuildLayout when the liquidus region has moved. Both take their
 * columns from Blocks and m_nLiquidusRegion, so that member must be current before a column is
 * worked out. An edit comes back through SendNotificationMessage, which converts it to the units
 * of the profile, checks it and hands it to the callback. Style notifications are off while the
 * grid writes its own cells, so that these writes are not taken for edits.
 */
#include "kalvix/prediction/ui/profile_edit_parameters_grid.h"

#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/target_profile_region_edits.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/ui/data_exchange.h"
#include "grid/number_edit_control.h"
#include "platform/gridkit/gx_style.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace profile_grid_local {
constexpr UINT kReflowTitle = 999;
constexpr UINT kMaximumPeakLabel = 974;
constexpr UINT kPeakLabel = 975;
constexpr UINT kMinimumPeakLabel = 562;
constexpr UINT kUpperTimeAboveLabel = 977;
constexpr UINT kTimeAboveLabel = 981;
constexpr UINT kLowerTimeAboveLabel = 979;
constexpr UINT kSlopeLimitLabel = 965;
constexpr UINT kSlopeLabel = 967;
constexpr UINT kTimeLabel = 969;
constexpr UINT kLowerTimeLabel = 973;
constexpr UINT kUpperTimeLabel = 971;
// Text holding the list of column widths. Items 0 and 2 are the label columns of region blocks, 1
// that of the reflow block, 3 the value column and 4 the middle column.
constexpr UINT kColumnWidths = 985;
constexpr UINT kTemperatureFormat = 1047;
constexpr UINT kBetweenTemperatures = 1061;
constexpr UINT kLeftClick = GXN_LBUTTONCLICKED;
constexpr UINT kRightClick = GXN_RBUTTONCLICKED;
// Temperature limits are in Celsius whatever unit is displayed; cells get them converted, and
// edits are converted back before the check.
constexpr double kLowestGridTemperature = -273.4;
constexpr double kHighestGridTemperature = 400.0;
// Slopes are in degrees Celsius per millisecond, so 0.005 is 5 degrees per second.
constexpr double kLowestGridSlope = -0.005;
constexpr double kHighestGridSlope = 0.005;
// The grid's time limits are in seconds, while the profile keeps milliseconds; an accepted time is
// multiplied by 1000 before it is passed on.
constexpr double kShortestGridTime = 2.0;
constexpr double kLongestGridTime = 360000.0;
constexpr double kLongestReflowTime = 600.0;

CString ProfileGridText(UINT id)
{
    return LoadWizardString(id);
}

CString ProfileGridTextWithUnit(UINT id, const std::string& unit)
{
    CString text;
    text.Format(ProfileGridText(id).GetString(), unit.c_str());
    return text;
}

// The fallback is used when the list gives no number for the item, so a layout can be built
// without it.
int ProfileGridColumnWidth(int item, int fallback)
{
    int value = 0;
    return GetResourceListInt(item, kColumnWidths, &value) ? value : fallback;
}

// Returns null for a region of another class, and the callers use that to skip temperatures and
// slopes. The runtime class test is what makes the static cast valid.
const CSlopeRegion* AsProfileGridSlope(const CRegion& region)
{
    return region.IsKindOf(RUNTIME_CLASS(CSlopeRegion)) ? static_cast<const CSlopeRegion*>(&region) : nullptr;
}

// A number in a cell: the whole text must read. The grid writes some cells
// with a point; the user types with the decimal separator of the regional
// settings.
bool ParseCellNumber(const CString& text, const CUnitsFormatter& formatter, double& value)
{
    std::string_view typed = text.view();
    while (!typed.empty() && typed.back() == ' ')
        typed.remove_suffix(1);
    double read = 0.0;
    // The reading with a point is tried first, and the regional one is used only when that fails.
    // Trailing spaces are cut just for the regional reading.
    if (!kalvix::ui::ParseDoubleText(text, read) && !formatter.ParseDouble(typed, read))
        return false;
    // Infinity and NaN are refused here, because NaN would pass the later range checks: both of
    // its comparisons are false. On failure the caller's value stays unchanged.
    if (!std::isfinite(read))
        return false;
    value = read;
    return true;
}
} // namespace profile_grid_local

CProfileEditParametersGrid::CProfileEditParametersGrid(QWidget* parent) : CGXGrid(parent) {}

CProfileEditParametersGrid::~CProfileEditParametersGrid() = default;

// Only stores the rectangle; the next BuildLayout fits the grid to it, and an empty one leaves the
// size alone.
void CProfileEditParametersGrid::SetPlacement(int left, int top, int right, int bottom)
{
    m_placement = CRect(left, top, right, bottom);
}

// Layout, filling, colouring and editing all ask this one mapping which parameter a row holds, so
// a row means the same in each of them.
int CProfileEditParametersGrid::GetParameterKind(const CTargetProfileEditParameters* profile, const CRegion* region,
                                                 int row)
{
    return CTargetProfileRegionEditor::GetParameterKind(profile, region, row);
}

// Gives -1 without a profile, without crossings, or when the time between the crossings is zero or
// less; the reflow block is then left out. Otherwise the result is the region of the upward
// crossing.
int CProfileEditParametersGrid::ValidLiquidusRegion() const
{
    CMilliseconds start, end;
    int up = -1, down = -1;
    if (m_pProfile == nullptr || !m_pProfile->GetLiquidusCrossings(start, end, up, down) ||
        end.GetMilliseconds() - start.GetMilliseconds() <= 0)
        return -1;
    return up;
}

// The region is found by comparing pointers, and 0 is returned when none matches.
int CProfileEditParametersGrid::ReflowRegionIndex() const
{
    for (int i = 0; m_pProfile && i < m_pProfile->GetRegionCount(); ++i)
        if (m_pProfile->GetRegion(i) == m_pProfile->GetReflowRegion())
            return i;
    return 0;
}

// Works out the blocks from left to right. With regions 0 to 3, region 3 being the reflow region
// and the liquidus reached in region 1, the order is 0, 1, reflow, 2, each block four columns
// after the one before.
std::vector<CProfileEditParametersGrid::SBlock> CProfileEditParametersGrid::Blocks(int liquidusRegion) const
{
    std::vector<SBlock> blocks;
    if (m_pProfile == nullptr)
        return blocks;
    int column = kFirstBlockColumn;
    // With no liquidus region the reflow block counts as placed already, so neither the loop nor
    // the check after it adds one.
    bool reflowPlaced = liquidusRegion < 0;
    for (int i = 0; i < m_pProfile->GetRegionCount(); ++i) {
        const CRegion* region = m_pProfile->GetRegion(i);
        if (region == nullptr || region->GetKind() == CRegion::kindReflow)
            continue;
        if (!reflowPlaced && i > liquidusRegion) {
            blocks.push_back({column, ReflowRegionIndex(), true});
            column += 4;
            reflowPlaced = true;
        }
        blocks.push_back({column, i, false});
        column += 4;
    }
    // Reached when no other region follows the liquidus region, so the loop had no place to insert
    // the reflow block.
    if (!reflowPlaced)
        blocks.push_back({column, ReflowRegionIndex(), true});
    return blocks;
}

// The reflow region is matched only through its reflow block. A result of 0 means that no block
// was found, which HighlightRegion tests for.
int CProfileEditParametersGrid::GetBlockColumn(int region) const
{
    for (const SBlock& block : Blocks(m_nLiquidusRegion))
        if (block.region == region && (block.reflow || region != ReflowRegionIndex()))
            return block.column;
    return 0;
}

void CProfileEditParametersGrid::BuildLayout()
{
    if (m_pProfile == nullptr || m_pFormatter == nullptr)
        return;
    // The saved state is put back at the end. FillValues saves and restores in the same way, so
    // when called from here it leaves the notification off.
    const DWORD notifications = GetNotifications();
    EnableNotification(GXNB_STYLECHANGED, FALSE);
    ApplyOptionsGridFont(this, IDS_GRID_FACE_NAME, FALSE);
    const int count = m_pProfile->GetRegionCount();
    // Rows and columns go to 0 first, so the layout is built up from an empty grid and not on top
    // of the former one.
    SetRowCount(0);
    SetColCount(0);
    SetRowCount(kRowCount);
    // Four columns per region, the reflow region included, after a leading column that gets width
    // 0: three regions give 13 columns.
    SetColCount(count > 0 ? static_cast<ROWCOL>(1 + 4 * count) : 1);
    SetColWidth(1, 1, 0);
    HideRows(0, 0, TRUE);
    HideCols(0, 0, TRUE);

    // Must be set before Blocks is asked for columns and before FillValues runs. FillValues
    // compares it with a fresh result and would otherwise call BuildLayout again without end.
    m_nLiquidusRegion = ValidLiquidusRegion();
    for (const SBlock& block : Blocks(m_nLiquidusRegion)) {
        if (block.reflow)
            LayoutReflowBlock(block.column);
        else
            LayoutRegionBlock(block.column, *m_pProfile->GetRegion(block.region));
    }
    const ROWCOL columns = GetColCount();
    // Without a liquidus region the reflow region is still counted in the columns but gets no
    // block. Its four columns are hidden together with the one before them: of 13 columns, 9 to 13
    // go. In the other case just a closing spacer is hidden.
    if (m_nLiquidusRegion < 0 && m_pProfile->GetReflowRegion() != nullptr && columns >= 5)
        HideCols(columns - 4, columns, TRUE);
    else if (columns > 1 && GetColWidth(columns) == kSpacerWidth)
        HideCols(columns, columns, TRUE);

    // Comes after the blocks have set their column widths, since those would otherwise overwrite
    // the fitted ones.
    if (!m_placement.IsRectEmpty())
        ResizeToFitRect(m_placement);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    FillValues();
    SetNotifications(notifications);
}

// Row 1 is the name across three columns, and row 2 holds the start temperature, a joining text
// and the end temperature. From row 3 each parameter has a label over two columns and its value in
// the third; the fourth column is a disabled spacer down all rows.
void CProfileEditParametersGrid::LayoutRegionBlock(int column, const CRegion& region)
{
    using namespace profile_grid_local;
    const ROWCOL c = static_cast<ROWCOL>(column);
    SetCoveredCellsRowCol(1, c, 1, c + 2);
    SetStyleRange(CGXRange(1, c), CGXStyle().SetHorizontalAlignment(GX_CENTER));
    SetCoveredCellsRowCol(1, c + 3, kRowCount, c + 3);
    SetStyleRange(CGXRange(1, c + 3), CGXStyle().SetEnabled(FALSE).SetInterior(kFillerColour));
    SetStyleRange(CGXRange(2, c + 1), CGXStyle().SetEnabled(FALSE).SetHorizontalAlignment(GX_CENTER));
    // The step of 2 visits the two temperature cells and passes over the joining text between
    // them.
    for (ROWCOL col = c; col <= c + 2; col += 2) {
        MakeTemperatureCell(2, static_cast<int>(col));
        SetStyleRange(CGXRange(2, col), CGXStyle().SetHorizontalAlignment(GX_CENTER));
    }
    // Declared outside the loop because its value afterwards is the first row without a parameter,
    // where the filler begins.
    int row = 3;
    for (; row <= kRowCount; ++row) {
        const int kind = GetParameterKind(m_pProfile, &region, row);
        if (kind == CTargetProfileRegionEditor::parameterNone)
            break;
        // Indexed by parameter kind, so the labels must stay in the order of the kinds; the test
        // for parameterNone above keeps that value from being used as an index.
        static const UINT kLabels[5] = {kSlopeLimitLabel, kSlopeLabel, kTimeLabel, kLowerTimeLabel, kUpperTimeLabel};
        CString label;
        if (kind <= CTargetProfileRegionEditor::parameterSlope)
            label.Format(ProfileGridText(kLabels[kind]).GetString(), m_pFormatter->GetTemperatureUnitText().c_str(),
                         m_pFormatter->GetSlopeUnitText().c_str());
        else
            label = ProfileGridText(kLabels[kind]);
        SetCoveredCellsRowCol(static_cast<ROWCOL>(row), c, static_cast<ROWCOL>(row), c + 1);
        SetStyleRange(CGXRange(static_cast<ROWCOL>(row), c), CGXStyle().SetEnabled(FALSE).SetValue(label));
        // The limits are converted because the cell checks the number as displayed. Times need no
        // conversion, being shown in seconds.
        if (kind <= CTargetProfileRegionEditor::parameterSlope)
            MakeNumberCell(row, column + 2, 2, m_pFormatter->ConvertSlopeForDisplay(kLowestGridSlope, false, 0, false, 0),
                           m_pFormatter->ConvertSlopeForDisplay(kHighestGridSlope, false, 0, false, 0));
        else
            MakeNumberCell(row, column + 2, 0, kShortestGridTime, kLongestGridTime);
    }
    // The rows left over become one disabled cell. When parameters fill all rows, row is kRowCount
    // + 1 and there is nothing to cover.
    if (row <= kRowCount) {
        SetCoveredCellsRowCol(static_cast<ROWCOL>(row), c, kRowCount, c + 2);
        SetStyleRange(CGXRange(static_cast<ROWCOL>(row), c), CGXStyle().SetEnabled(FALSE).SetInterior(kFillerColour));
    }
    // Each missing width falls back on the one before it: the value column on the middle column,
    // that on the label column, and that on 100.
    const int labelWidth = ProfileGridColumnWidth(region.GetKind() == CRegion::kindPlain ? 2 : 0, 100);
    const int middleWidth = ProfileGridColumnWidth(4, labelWidth);
    SetColWidth(c, c, labelWidth);
    SetColWidth(c + 1, c + 1, middleWidth);
    SetColWidth(c + 2, c + 2, ProfileGridColumnWidth(3, middleWidth));
    SetColWidth(c + 3, c + 3, kSpacerWidth);
}

// Rows 2 to 4 are the maximum, target and minimum peak, and rows 5 to 7 the upper, target and
// lower time above liquidus. FillReflowBlock, ColourReflow and SendNotificationMessage rely on the
// same row numbers.
void CProfileEditParametersGrid::LayoutReflowBlock(int column)
{
    using namespace profile_grid_local;
    const ROWCOL c = static_cast<ROWCOL>(column);
    const std::string unit = m_pFormatter->GetTemperatureUnitText();
    SetCoveredCellsRowCol(1, c, 1, c + 2);
    SetStyleRange(CGXRange(1, c), CGXStyle().SetHorizontalAlignment(GX_CENTER).SetValue(ProfileGridText(kReflowTitle)));
    SetCoveredCellsRowCol(1, c + 3, kRowCount, c + 3);
    SetStyleRange(CGXRange(1, c + 3), CGXStyle().SetEnabled(FALSE).SetInterior(kFillerColour));
    const CString labels[6] = {ProfileGridTextWithUnit(kMaximumPeakLabel, unit), ProfileGridTextWithUnit(kPeakLabel, unit),
                               ProfileGridTextWithUnit(kMinimumPeakLabel, unit), ProfileGridText(kUpperTimeAboveLabel),
                               ProfileGridText(kTimeAboveLabel), ProfileGridText(kLowerTimeAboveLabel)};
    // Row 2 takes labels[0], so the six labels reach to row 7 and kRowCount may not be larger
    // without more of them.
    for (ROWCOL row = 2; row <= kRowCount; ++row) {
        SetCoveredCellsRowCol(row, c, row, c + 1);
        SetStyleRange(CGXRange(row, c), CGXStyle().SetEnabled(FALSE).SetValue(labels[row - 2]));
        if (row <= 4)
            MakeTemperatureCell(static_cast<int>(row), column + 2);
        else
            MakeNumberCell(static_cast<int>(row), column + 2, 0, 0.0, kLongestReflowTime);
    }
    const int labelWidth = ProfileGridColumnWidth(1, 100);
    const int middleWidth = ProfileGridColumnWidth(4, labelWidth);
    SetColWidth(c, c, labelWidth);
    SetColWidth(c + 1, c + 1, middleWidth);
    SetColWidth(c + 2, c + 2, ProfileGridColumnWidth(3, middleWidth));
    SetColWidth(c + 3, c + 3, kSpacerWidth);
}

// The limits are in the unit the cell displays; callers convert them beforehand.
void CProfileEditParametersGrid::MakeNumberCell(int row, int column, WORD decimals, double lowest, double highest)
{
    const auto r = static_cast<DWORD>(row);
    const auto c = static_cast<DWORD>(column);
    MakeCellANumberEdit(r, c, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
    SetNumberEditDecimalPlaces(r, c, decimals);
    SetNumberEditRange(r, c, lowest, highest);
}

// Temperatures are edited in whole degrees. With Fahrenheit displayed the upper limit of 400
// Celsius becomes 752.
void CProfileEditParametersGrid::MakeTemperatureCell(int row, int column)
{
    using namespace profile_grid_local;
    MakeNumberCell(row, column, 0, m_pFormatter->ConvertTemperatureForDisplay(kLowestGridTemperature),
                   m_pFormatter->ConvertTemperatureForDisplay(kHighestGridTemperature));
}

// Gives 0 when the region has no row of that kind. SetCellColour ignores row 0, so the colouring
// methods need not check first.
int CProfileEditParametersGrid::RowOfKind(const CRegion& region, int kind) const
{
    for (int row = 3; row <= kRowCount; ++row)
        if (GetParameterKind(m_pProfile, &region, row) == kind)
            return row;
    return 0;
}

void CProfileEditParametersGrid::FillValues()
{
    if (m_pProfile == nullptr || m_pFormatter == nullptr)
        return;
    const int liquidus = ValidLiquidusRegion();
    // A changed temperature or time can move the liquidus crossing to another region and so shift
    // the blocks. BuildLayout then does the filling itself, hence the return.
    if (liquidus != m_nLiquidusRegion) {
        BuildLayout();
        return;
    }
    const DWORD notifications = GetNotifications();
    EnableNotification(GXNB_STYLECHANGED, FALSE);
    for (const SBlock& block : Blocks(m_nLiquidusRegion)) {
        if (block.reflow) {
            FillReflowBlock(block.column);
        } else {
            const CRegion& region = *m_pProfile->GetRegion(block.region);
            FillRegionBlock(block.column, region);
            const CSlopeRegion* slope = profile_grid_local::AsProfileGridSlope(region);
            // Plain regions and slope kind 1 are judged by their time, the others by their slope,
            // and slope kind 4 by both.
            if (region.GetKind() == CRegion::kindPlain || (slope && slope->m_nSlopeKind == 1)) {
                ColourTime(block.column, region);
            } else {
                ColourSlope(block.column, region);
                if (slope && slope->m_nSlopeKind == 4)
                    ColourTime(block.column, region);
            }
        }
    }
    SetNotifications(notifications);
}

void CProfileEditParametersGrid::FillRegionBlock(int column, const CRegion& region)
{
    using namespace profile_grid_local;
    const ROWCOL c = static_cast<ROWCOL>(column);
    SetValueRange(CGXRange(1, c), region.m_strName);
    const CSlopeRegion* slope = AsProfileGridSlope(region);
    // The units formatter first turns the Celsius value into text, which is then set into the
    // cell's text format.
    const auto temperature = [this](const CDegreesC& value) {
        CString text;
        text.Format(ProfileGridText(kTemperatureFormat).GetString(), m_pFormatter->FormatTemperature(value.GetCelsius()).c_str());
        return text;
    };
    // A region that is not a slope region has no start and end temperature, so its two outer cells
    // in row 2 are not written.
    if (slope) {
        SetValueRange(CGXRange(2, c), temperature(slope->m_startTemperature));
        SetValueRange(CGXRange(2, c + 2), temperature(slope->m_endTemperature));
    }
    SetValueRange(CGXRange(2, c + 1), ProfileGridText(kBetweenTemperatures));
    for (int row = 3; row <= kRowCount; ++row) {
        const int kind = GetParameterKind(m_pProfile, &region, row);
        if (kind == CTargetProfileRegionEditor::parameterNone)
            break;
        CString text;
        switch (kind) {
        case CTargetProfileRegionEditor::parameterSlopeLimit:
        case CTargetProfileRegionEditor::parameterSlope:
            if (slope) {
                const double value =
                    kind == CTargetProfileRegionEditor::parameterSlope ? slope->m_slope.m_dSlope : slope->m_slope.m_dMaximum;
                text.Format("%.2f", m_pFormatter->ConvertSlopeForDisplay(value, false, 0, false, 0));
            }
            break;
        case CTargetProfileRegionEditor::parameterTime:
            // Integer division drops part seconds: 90999 milliseconds show as 90.
            text.Format("%lld", region.GetRegionDuration().GetMilliseconds() / 1000);
            break;
        case CTargetProfileRegionEditor::parameterLowerTime:
            text.Format("%lld", region.m_duration.m_minimum.GetMilliseconds() / 1000);
            break;
        // The upper time is the kind that remains here, as parameterNone has already ended the
        // loop.
        default:
            text.Format("%lld", region.m_duration.m_maximum.GetMilliseconds() / 1000);
            break;
        }
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), c + 2), text);
    }
}

void CProfileEditParametersGrid::FillReflowBlock(int column)
{
    const CReflowRegion* reflow = m_pProfile->GetReflowRegion();
    if (reflow == nullptr)
        return;
    const ROWCOL value = static_cast<ROWCOL>(column) + 2;
    SetValueRange(CGXRange(2, value), CString(m_pFormatter->FormatTemperature(reflow->m_maximumPeak.GetCelsius()).c_str()));
    SetValueRange(CGXRange(3, value), CString(m_pFormatter->FormatTemperature(reflow->m_targetPeak.GetCelsius()).c_str()));
    SetValueRange(CGXRange(4, value), CString(m_pFormatter->FormatTemperature(reflow->m_minimumPeak.GetCelsius()).c_str()));
    // The order maximum, target, minimum matches rows 5, 6 and 7.
    const long long times[3] = {reflow->m_timeAboveLiquidus.m_maximum.GetMilliseconds(),
                                reflow->m_timeAboveLiquidus.m_target.GetMilliseconds(),
                                reflow->m_timeAboveLiquidus.m_minimum.GetMilliseconds()};
    for (int i = 0; i < 3; ++i) {
        CString text;
        text.Format("%lld", times[i] / 1000);
        SetValueRange(CGXRange(static_cast<ROWCOL>(5 + i), value), text);
    }
    // The reflow block is coloured here, while FillValues colours the other blocks after filling
    // them.
    ColourReflow(column);
}

void CProfileEditParametersGrid::SetCellColour(int row, int column, COLORREF colour)
{
    if (row > 0)
        SetStyleRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)), CGXStyle().SetInterior(colour));
}

void CProfileEditParametersGrid::ColourSlope(int column, const CRegion& region)
{
    const CSlopeRegion* slope = profile_grid_local::AsProfileGridSlope(region);
    if (slope == nullptr)
        return;
    // Per second in the display unit, to the decimal shown.
    const double scale = m_pFormatter->GetTemperatureUnit() == 1 ? 1.8 : 1.0;
    // Rounding to tenths before comparing keeps tiny differences from counting: in Celsius,
    // 0.00204 against a limit of 0.002 compares as 2.0 with 2.0.
    const auto shown = [scale](double value) { return std::round(value * 1000.0 * scale * 10.0) / 10.0; };
    const double value = shown(slope->m_slope.m_dSlope);
    const double limit = shown(slope->m_slope.m_dMaximum);
    // The slope must have the sign of its limit and be no steeper. Against a limit of -3.0, both
    // -3.5 and 1.0 are wrong, and so is 0.0, which counts as not negative.
    const bool wrong = (value < 0.0) != (limit < 0.0) || std::fabs(value) > std::fabs(limit);
    const COLORREF colour = wrong ? kErrorColour : kNormalColour;
    SetCellColour(RowOfKind(region, CTargetProfileRegionEditor::parameterSlopeLimit), column + 2, colour);
    SetCellColour(RowOfKind(region, CTargetProfileRegionEditor::parameterSlope), column + 2, colour);
}

void CProfileEditParametersGrid::ColourTime(int column, const CRegion& region)
{
    const long long upper = region.m_duration.m_maximum.GetMilliseconds();
    const long long lower = region.m_duration.m_minimum.GetMilliseconds();
    // Limits are judged only as a pair; if either is zero or less, the method leaves the cells as
    // they are.
    if (upper <= 0 || lower <= 0)
        return;
    const long long time = region.GetRegionDuration().GetMilliseconds();
    const bool below = time < lower;
    // Below takes precedence, so a time is never marked as both. With a lower limit of 90 seconds
    // and an upper one of 60, a time of 70 is marked as below.
    const bool above = time >= lower && time > upper;
    SetCellColour(RowOfKind(region, CTargetProfileRegionEditor::parameterTime), column + 2,
                  below || above ? kErrorColour : kNormalColour);
    SetCellColour(RowOfKind(region, CTargetProfileRegionEditor::parameterLowerTime), column + 2,
                  below ? kErrorColour : kNormalColour);
    SetCellColour(RowOfKind(region, CTargetProfileRegionEditor::parameterUpperTime), column + 2,
                  above ? kErrorColour : kNormalColour);
}

void CProfileEditParametersGrid::ColourReflow(int column)
{
    const CReflowRegion* reflow = m_pProfile->GetReflowRegion();
    // A target peak under the liquidus is not judged, and the colours are left as they are.
    if (reflow == nullptr || reflow->m_targetPeak.GetCelsius() < reflow->m_liquidus.GetCelsius())
        return;
    // Peaks are compared in whole displayed degrees, so a target of 245.4 Celsius does not exceed
    // a maximum of 245.
    const auto shown = [this](const CDegreesC& value) {
        return std::round(m_pFormatter->ConvertTemperatureForDisplay(value.GetCelsius()));
    };
    const double peak = shown(reflow->m_targetPeak);
    const double maximum = shown(reflow->m_maximumPeak);
    const double minimum = shown(reflow->m_minimumPeak);
    // A displayed limit of zero or less switches off its side of the check.
    const bool tooHot = maximum > 0.0 && peak > maximum;
    const bool tooCool = minimum > 0.0 && peak < minimum;
    SetCellColour(2, column + 2, tooHot ? kErrorColour : kNormalColour);
    SetCellColour(4, column + 2, tooCool ? kErrorColour : kNormalColour);
    SetCellColour(3, column + 2, tooHot || tooCool ? kErrorColour : kNormalColour);
    const CTimeAboveLiquidus& time = reflow->m_timeAboveLiquidus;
    // A time limit of 0 on either side ends the method after the peak cells have been coloured.
    if (time.m_maximum.GetMilliseconds() == 0 || time.m_minimum.GetMilliseconds() == 0)
        return;
    // The 5 milliseconds make up for small shortfalls before the division drops the rest: 59996
    // becomes 60001 and counts as 60 seconds, not 59.
    const long long seconds = (time.m_target.GetMilliseconds() + 5) / 1000;
    const bool tooLong = seconds > time.m_maximum.GetMilliseconds() / 1000;
    const bool tooShort = seconds < time.m_minimum.GetMilliseconds() / 1000;
    SetCellColour(5, column + 2, tooLong ? kErrorColour : kNormalColour);
    SetCellColour(7, column + 2, tooShort ? kErrorColour : kNormalColour);
    SetCellColour(6, column + 2, tooLong || tooShort ? kErrorColour : kNormalColour);
}

// Colours the name of the chosen region's block and sets the others back to 0. If the region has
// no block, no name is highlighted and nothing scrolls.
void CProfileEditParametersGrid::HighlightRegion(int index, bool scroll)
{
    if (m_pProfile == nullptr)
        return;
    const DWORD notifications = GetNotifications();
    EnableNotification(GXNB_STYLECHANGED, FALSE);
    const int chosen = GetBlockColumn(index);
    for (const SBlock& block : Blocks(m_nLiquidusRegion))
        SetStyleRange(CGXRange(1, static_cast<ROWCOL>(block.column)),
                      CGXStyle().SetTextColor(block.column == chosen ? kHighlightColour : 0));
    if (scroll && chosen > 0) {
        // The last cell of the block is made current before the first, so both ends are visited
        // and the first one stays current.
        SetCurrentCell(2, static_cast<ROWCOL>(chosen + 2), 10);
        SetCurrentCell(2, static_cast<ROWCOL>(chosen), 10);
    }
    SetNotifications(notifications);
}

// The spacer counts as part of its block. The three results are set only when true is returned.
bool CProfileEditParametersGrid::FindRegionAtColumn(int column, int& region, bool& reflowBlock,
                                                    bool& valueColumn) const
{
    for (const SBlock& block : Blocks(m_nLiquidusRegion))
        if (column >= block.column && column <= block.column + 3) {
            region = block.region;
            reflowBlock = block.reflow;
            valueColumn = column == block.column + 2;
            return true;
        }
    return false;
}

bool CProfileEditParametersGrid::ReadCell(int row, int column, double& value) const
{
    return m_pFormatter != nullptr &&
           profile_grid_local::ParseCellNumber(GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)),
                                               *m_pFormatter, value);
}

// A return of -1 drops the message before it reaches the callback or the grid's base class.
// Accepted edits go to the callback first and then to the base class.
LRESULT CProfileEditParametersGrid::SendNotificationMessage(UINT msg, WPARAM id, void* record)
{
    using namespace profile_grid_local;
    if (m_pProfile == nullptr)
        return -1;
    // Only a stored or changed cell is an edit; its record starts with the
    // row and the column.
    if (msg == kLeftClick || msg == kRightClick || record == nullptr ||
        (msg != GXN_STYLECHANGED && msg != GXN_DATACHANGE))
        return CGXGrid::SendNotificationMessage(msg, id, record);
    const auto* cell = static_cast<const DWORD*>(record);
    const int row = static_cast<int>(cell[0]);
    const int column = static_cast<int>(cell[1]);
    int index = -1;
    bool reflow = false, valueColumn = false;
    // The last column a layout can have is 4 times the region count plus 1, so a cell further
    // right belongs to no block.
    if (column > 4 * m_pProfile->GetRegionCount() + 1 || !FindRegionAtColumn(column, index, reflow, valueColumn))
        return -1;
    const CRegion* region = m_pProfile->GetRegion(index);
    if (region == nullptr || row < 1 || row > kRowCount)
        return -1;
    // Labels, the middle text and the spacer hold nothing to edit.
    const int offset = column - GetBlockColumn(index);
    // In row 1 the three columns under the name count, in row 2 of a region block the two
    // temperatures, and elsewhere just the value column.
    const bool editCell = row == 1 ? offset <= 2 : row == 2 && !reflow ? offset == 0 || offset == 2 : offset == 2;
    if (!editCell)
        return -1;
    const CString text = GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column));
    unsigned rowCode = static_cast<unsigned>(row);
    // Stays at this value for an edited name, where the text argument carries the edit.
    double value = DBL_MAX;
    if (row == 1) {
        // The reflow title is a fixed text and not a region's name, so the callback is not told of
        // it.
        if (reflow)
            return CGXGrid::SendNotificationMessage(msg, id, record);
    } else {
        if (!ReadCell(row, column, value))
            return -1;
        const bool temperatureRow = row == 2 || (reflow && row <= 4);
        if (temperatureRow) {
            const double celsius = m_pFormatter ? m_pFormatter->ConvertTemperatureFromDisplay(value) : value;
            // Checked after the conversion, so the same Celsius limits hold in either display
            // unit; both ends are allowed.
            if (celsius < kLowestGridTemperature || celsius > kHighestGridTemperature)
                return -1;
            value = celsius;
            // Row 2 of a region block holds two temperatures, and this bit tells the end
            // temperature from the start. The maximum peak of the reflow block, also in row 2,
            // carries it too.
            if (row == 2 && valueColumn)
                rowCode |= CTargetProfileRegionEditor::kValueColumnBit;
        } else if (reflow) {
            if (value < 0.0 || value > kLongestReflowTime)
                return -1;
            // Seconds become whole milliseconds: 62.5 gives 62500.
            value = std::trunc(value * 1000.0);
        } else {
            const int kind = GetParameterKind(m_pProfile, region, row);
            if (kind == CTargetProfileRegionEditor::parameterNone)
                return -1;
            if (kind <= CTargetProfileRegionEditor::parameterSlope) {
                // Back to degrees Celsius per millisecond, the unit of the slope limits checked
                // next.
                value = m_pFormatter ? m_pFormatter->ConvertSlopeFromDisplay(value, false, 0) : value;
                if (value < kLowestGridSlope || value > kHighestGridSlope)
                    return -1;
            } else {
                if (value < kShortestGridTime || value > kLongestGridTime)
                    return -1;
                value = std::trunc(value * 1000.0);
            }
        }
    }
    // Reached only after all checks, so the callback gets Celsius, Celsius per millisecond or
    // milliseconds, with the cell's own text alongside.
    if (m_callback)
        m_callback(this, index, rowCode, value, text);
    // The colours are worked out after the callback, so that they follow whatever it has stored in
    // the profile. The notification is off meanwhile, as colouring a cell would otherwise come
    // back here as an edit.
    if (reflow && m_pFormatter != nullptr) {
        const DWORD notifications = GetNotifications();
        EnableNotification(GXNB_STYLECHANGED, FALSE);
        ColourReflow(GetBlockColumn(index));
        SetNotifications(notifications);
    }
    return CGXGrid::SendNotificationMessage(msg, id, record);
}
