// The conveyor speed of each zone inside an oven: one row per zone (number,
// name, speed in the user's speed unit). Timed zones show their speed but it
// cannot be typed; an oven without inside zones shows one placeholder row.
#pragma once

#include "grid/grid.h"

class CLineSpeed;
class COven;
class CUnitsFormatter;

class CLinespeedsGrid : public CGXGrid
{
    Q_OBJECT

public:
    static constexpr UINT IDS_ZONE_HEADER = 354;
    static constexpr UINT IDS_NAME_HEADER = 355;
    static constexpr UINT IDS_SPEED_HEADER = 527;
    static constexpr UINT IDS_COLUMN_WIDTHS = 261;

    explicit CLinespeedsGrid(QWidget* parent = nullptr);

    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    // Rebuilds the rows from the oven and the speeds; every cell starts
    // disabled (SetEditable enables them). The grid is as tall as its rows,
    // at most visibleRows of them (it scrolls beyond).
    void Fill(const COven* oven, const CLineSpeed* speeds, int visibleRows, bool showUnit);
    // With editable the speed of every zone that is not timed can be typed.
    void SetEditable(bool editable, const COven* oven);
    // Speeds first..count-1 from rows first+1.., converted from the user's
    // unit; a cell being typed is stored first.
    void StoreSpeeds(CLineSpeed& speeds, int count, int first);
    // The zones the grid lists (0: the placeholder row only).
    int GetZoneRowCount() const { return m_zoneRows; }

private:
    const CUnitsFormatter* m_formatter = nullptr;
    int m_zoneRows = 0;
};
