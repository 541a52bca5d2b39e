/*
 * Lists the zones inside an oven with their speeds and turns typed speeds back into line speeds.
 * Speed index i belongs to row i + 1, counting only zones inside the oven, so Fill and SetEditable
 * have to skip the same zones, while StoreSpeeds goes by the row count alone. The formatter
 * converts in both directions and must be set before Fill, and SetEditable must follow Fill
 * because it works on the rows made there.
 */
#include "kalvix/setup/ui/line_speeds_grid.h"

#include "grid/number_edit_control.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/setup/ui/oven_setup_grid.h"
#include "platform/ui/sys_colors.h"

#include <algorithm>

namespace {

constexpr int kSpeedGridNumberColumn = 0;
constexpr int kSpeedGridNameColumn = 1;
constexpr int kSpeedGridSpeedColumn = 2;
// Without product limits: 1 mm/min to about 10 m/min, in mm per ms.
constexpr double kDefaultMinimumSpeed = 0.0000166667;
// 0.166 mm per ms times 60000 ms is 9960 mm per minute.
constexpr double kDefaultMaximumSpeed = 0.166;

int SpeedGridColumnWidth(int index, int fallback)
{
    // The fallback stays when the list gives no value, and a width of zero or less is replaced by
    // it too, so that no column disappears.
    int value = fallback;
    GetResourceListInt(index, CLinespeedsGrid::IDS_COLUMN_WIDTHS, &value);
    return value > 0 ? value : fallback;
}

CString SpeedGridText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

}  // namespace

CLinespeedsGrid::CLinespeedsGrid(QWidget* parent) : CGXGrid(parent) {}

void CLinespeedsGrid::Fill(const COven* oven, const CLineSpeed* speeds, int visibleRows, bool showUnit)
{
    if (!m_formatter)
        return;
    // Painting is off from here until the last statement, so a return added in between would leave
    // the grid frozen.
    setUpdatesEnabled(false);
    SetRowCount(0);
    // Column 0 is not counted, so a count of 2 gives columns 0 to 2. Row 0 holds the headings in
    // the same way.
    SetColCount(2);
    CString speedHeader = SpeedGridText(IDS_SPEED_HEADER);
    if (showUnit)
        speedHeader += CString(" (") + m_formatter->GetSpeedUnitText().c_str() + ")";
    SetValueRange(CGXRange(0, kSpeedGridNumberColumn), SpeedGridText(IDS_ZONE_HEADER));
    SetValueRange(CGXRange(0, kSpeedGridNameColumn), SpeedGridText(IDS_NAME_HEADER));
    SetValueRange(CGXRange(0, kSpeedGridSpeedColumn), speedHeader);

    double minimum = kDefaultMinimumSpeed;
    double maximum = kDefaultMaximumSpeed;
    // Product limits go through the same conversion as the speeds shown, so that the range check
    // compares like with like.
    if (const CProductLimits* limits = m_formatter->GetProductLimits()) {
        minimum = m_formatter->ConvertLineSpeedForDisplay(limits->GetMinimumLineSpeed(), false, 0);
        maximum = m_formatter->ConvertLineSpeedForDisplay(limits->GetMaximumLineSpeed(), false, 0);
    }
    // A negative count is raised to 0 first, since -1 would become 65535 as a WORD.
    const WORD decimals = static_cast<WORD>(std::max(0, m_formatter->GetLineSpeedDecimals(false, 0)));

    m_zoneRows = 0;
    if (oven && speeds) {
        for (int i = 0; i < oven->GetZoneCount(); ++i) {
            const CZone* zone = oven->GetZone(i);
            if (!zone || !zone->IsInsideOven())
                continue;
            // Only listed zones advance the row. With one zone outside followed by two inside, the
            // inside ones get rows 1 and 2 and speeds 0 and 1.
            const DWORD row = static_cast<DWORD>(++m_zoneRows);
            SetRowCount(row);
            SetCellValue(row, kSpeedGridNumberColumn, m_zoneRows);
            SetStyleRange(CGXRange(row, kSpeedGridNumberColumn), CGXStyle().SetHorizontalAlignment(GX_CENTER));
            SetValueRange(CGXRange(row, kSpeedGridNameColumn), zone->GetName());
            MakeCellANumberEdit(row, kSpeedGridSpeedColumn, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES,
                                GX_NUMBER_DOUBLE);
            SetCellValue(row, kSpeedGridSpeedColumn,
                         m_formatter->ConvertLineSpeedForDisplay(speeds->GetSpeed(m_zoneRows - 1), false, 0),
                         decimals, minimum, maximum);
        }
    }
    if (GetRowCount() > 0)
        EnableCells(1, 0, static_cast<int>(GetRowCount()), 2, FALSE);
    // Also reached when the oven or the speeds are null. The count stays 0 although a placeholder
    // is shown, which is why the other methods test m_zoneRows and not only the row count.
    if (m_zoneRows == 0)
        ShowSetupGridPlaceholder(this, kSpeedGridSpeedColumn);
    SetColWidth(0, 0, SpeedGridColumnWidth(0, 50));
    SetColWidth(1, 1, SpeedGridColumnWidth(1, 100));
    // The width list has separate entries for the speed column: 3 when the heading carries the
    // unit, 2 when it does not.
    SetColWidth(2, 2, SpeedGridColumnWidth(showUnit ? 3 : 2, 120));

    // As tall as the rows, up to the visible limit; the rest scrolls.
    const int rows = std::min(static_cast<int>(GetRowCount()), std::max(1, visibleRows));
    // Starts with the heading row and the frame on both sides. With 12 zones and 8 visible rows,
    // eight row heights are added to it.
    int height = GetRowHeight(0) + 2 * frameWidth() + 2;
    for (int r = 1; r <= rows; ++r)
        height += GetRowHeight(static_cast<ROWCOL>(r));
    int width = 2 * frameWidth() + 2;
    for (int c = 0; c <= 2; ++c)
        width += GetColWidth(static_cast<ROWCOL>(c));
    setMinimumSize(width + 20, height);
    // Equal to the minimum height, so a layout cannot stretch or shrink the grid vertically.
    setMaximumHeight(height);
    setUpdatesEnabled(true);
}

void CLinespeedsGrid::SetEditable(bool editable, const COven* oven)
{
    if (GetRowCount() == 0)
        return;
    // Everything is disabled first, so that nothing stays open from an earlier call.
    EnableCells(1, 0, static_cast<int>(GetRowCount()), 2, FALSE);
    if (editable && oven && m_zoneRows > 0) {
        int row = 0;
        for (int i = 0; i < oven->GetZoneCount(); ++i) {
            const CZone* zone = oven->GetZone(i);
            if (!zone || !zone->IsInsideOven())
                continue;
            // A timed zone uses up its row number even though its cell stays disabled; otherwise
            // the zones after it would open the wrong rows.
            ++row;
            if (!zone->IsTimedZone())
                EnableCells(row, kSpeedGridSpeedColumn, row, kSpeedGridSpeedColumn, TRUE);
        }
    }
    SetTextColor(editable ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT), TRUE);
}

void CLinespeedsGrid::StoreSpeeds(CLineSpeed& speeds, int count, int first)
{
    if (!m_formatter)
        return;
    // A speed still being typed counts as typed.
    TransferCurrentCell();
    // Stops at the rows that exist, so a count larger than the grid leaves the remaining speeds as
    // they were.
    for (int i = std::max(0, first); i < count && i < m_zoneRows; ++i) {
        int error = 0;
        const double shown = GetCellDoubleValue(static_cast<DWORD>(i + 1), kSpeedGridSpeedColumn, error);
        speeds.SetSpeed(i, m_formatter->ConvertLineSpeedFromDisplay(shown, false, 0));
    }
}
