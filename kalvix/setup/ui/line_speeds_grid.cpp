#include "kalvix/setup/ui/line_speeds_grid.h"

#include "grid/number_edit_control.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "platform/ui/sys_colors.h"

#include <algorithm>

namespace {

constexpr int kNumberColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kSpeedColumn = 2;
constexpr COLORREF kPlaceholderColour = 0xE1E1E1;
// Without product limits: 1 mm/min to about 10 m/min, in mm per ms.
constexpr double kDefaultMinimumSpeed = 0.0000166667;
constexpr double kDefaultMaximumSpeed = 0.166;

int ColumnWidth(int index, int fallback)
{
    int value = fallback;
    GetResourceListInt(index, CLinespeedsGrid::IDS_COLUMN_WIDTHS, &value);
    return value > 0 ? value : fallback;
}

CString Text(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

}  // namespace

CLinespeedsGrid::CLinespeedsGrid(QWidget* parent) : CGXGrid(parent) {}

void CLinespeedsGrid::Fill(const COven* oven, const CLineSpeed* speeds, int visibleRows, bool showUnit)
{
    if (!m_formatter)
        return;
    setUpdatesEnabled(false);
    SetRowCount(0);
    SetColCount(2);
    CString speedHeader = Text(IDS_SPEED_HEADER);
    if (showUnit)
        speedHeader += CString(" (") + m_formatter->GetSpeedUnitText().c_str() + ")";
    SetValueRange(CGXRange(0, kNumberColumn), Text(IDS_ZONE_HEADER));
    SetValueRange(CGXRange(0, kNameColumn), Text(IDS_NAME_HEADER));
    SetValueRange(CGXRange(0, kSpeedColumn), speedHeader);

    double minimum = kDefaultMinimumSpeed;
    double maximum = kDefaultMaximumSpeed;
    if (const CProductLimits* limits = m_formatter->GetProductLimits()) {
        minimum = m_formatter->ConvertLineSpeedForDisplay(limits->GetMinimumLineSpeed(), false, 0);
        maximum = m_formatter->ConvertLineSpeedForDisplay(limits->GetMaximumLineSpeed(), false, 0);
    }
    const WORD decimals = static_cast<WORD>(std::max(0, m_formatter->GetLineSpeedDecimals(false, 0)));

    m_zoneRows = 0;
    if (oven && speeds) {
        for (int i = 0; i < oven->GetZoneCount(); ++i) {
            const CZone* zone = oven->GetZone(i);
            if (!zone || !zone->IsInsideOven())
                continue;
            const DWORD row = static_cast<DWORD>(++m_zoneRows);
            SetRowCount(row);
            SetCellValue(row, kNumberColumn, m_zoneRows);
            SetStyleRange(CGXRange(row, kNumberColumn), CGXStyle().SetHorizontalAlignment(GX_CENTER));
            SetValueRange(CGXRange(row, kNameColumn), zone->GetName());
            MakeCellANumberEdit(row, kSpeedColumn, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES,
                                GX_NUMBER_DOUBLE);
            SetCellValue(row, kSpeedColumn,
                         m_formatter->ConvertLineSpeedForDisplay(speeds->GetSpeed(m_zoneRows - 1), false, 0),
                         decimals, minimum, maximum);
        }
    }
    if (GetRowCount() > 0)
        EnableCells(1, 0, static_cast<int>(GetRowCount()), 2, FALSE);
    if (m_zoneRows == 0) {
        SetRowCount(1);
        SetCoveredCellsRowCol(1, 0, 1, 2);
        SetValueRange(CGXRange(1, 0), Text(IDS_NO_ZONES));
        SetStyleRange(CGXRange(1, 0, 1, 2), CGXStyle().SetInterior(kPlaceholderColour).SetEnabled(FALSE));
    }
    SetColWidth(0, 0, ColumnWidth(0, 50));
    SetColWidth(1, 1, ColumnWidth(1, 100));
    SetColWidth(2, 2, ColumnWidth(showUnit ? 3 : 2, 120));

    // As tall as the rows, up to the visible limit; the rest scrolls.
    const int rows = std::min(static_cast<int>(GetRowCount()), std::max(1, visibleRows));
    int height = GetRowHeight(0) + 2 * frameWidth() + 2;
    for (int r = 1; r <= rows; ++r)
        height += GetRowHeight(static_cast<ROWCOL>(r));
    int width = 2 * frameWidth() + 2;
    for (int c = 0; c <= 2; ++c)
        width += GetColWidth(static_cast<ROWCOL>(c));
    setMinimumSize(width + 20, height);
    setMaximumHeight(height);
    setUpdatesEnabled(true);
}

void CLinespeedsGrid::SetEditable(bool editable, const COven* oven)
{
    if (GetRowCount() == 0)
        return;
    EnableCells(1, 0, static_cast<int>(GetRowCount()), 2, FALSE);
    if (editable && oven && m_zoneRows > 0) {
        int row = 0;
        for (int i = 0; i < oven->GetZoneCount(); ++i) {
            const CZone* zone = oven->GetZone(i);
            if (!zone || !zone->IsInsideOven())
                continue;
            ++row;
            if (!zone->IsTimedZone())
                EnableCells(row, kSpeedColumn, row, kSpeedColumn, TRUE);
        }
    }
    SetTextColor(editable ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT), TRUE);
}

void CLinespeedsGrid::StoreSpeeds(CLineSpeed& speeds, int count, int first)
{
    if (!m_formatter)
        return;
    for (int i = std::max(0, first); i < count && i < m_zoneRows; ++i) {
        int error = 0;
        const double shown = GetCellDoubleValue(static_cast<DWORD>(i + 1), kSpeedColumn, error);
        speeds.SetSpeed(i, m_formatter->ConvertLineSpeedFromDisplay(shown, false, 0));
    }
}
