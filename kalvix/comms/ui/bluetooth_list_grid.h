// The grid that lists Bluetooth loggers with a selection mark in its first
// column, and the functions the set-up dialog and the two choosers share to
// set it up, fill it and read the chosen row.
#pragma once

#include "grid/grid.h"

#include <vector>

struct SBluetoothDevice;

inline constexpr UINT IDC_BLUETOOTH_DEVICE_GRID = 1571;

class CBluetoothListGrid : public CGXGrid
{
    Q_OBJECT

public:
    explicit CBluetoothListGrid(QWidget* parent = nullptr);

    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    BOOL OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;

signals:
    // A click made this row the selected one.
    void rowSelected(int row);
    // A right click on a row, at a point in grid coordinates.
    void rowRightClicked(int row, QPoint point);
};

// The largest size the filled grid may take, in pixels.
struct SBluetoothGridLimits {
    int width = 2000;
    int height = 180;
};

// Columns, headers, widths and the two mark pictures; no rows.
void InitBluetoothDeviceGrid(CBluetoothListGrid* grid);
// One row per device (the empty text over a single disabled row when there
// are none); the row of the selected address becomes the selected row, else
// row 1. The grid takes the size of its content inside the limits.
void FillBluetoothDeviceGrid(CBluetoothListGrid* grid, const std::vector<SBluetoothDevice>& devices,
                             const SBluetoothGridLimits& limits, const CString& emptyText,
                             const CString& selectedAddress);
// Marks the row as the selected one and every other row as not; row 0 does
// nothing.
void SelectBluetoothDeviceRow(CBluetoothListGrid* grid, int row);
// The first row that carries the selected mark, 0 when none.
int GetSelectedBluetoothDeviceRow(const CBluetoothListGrid* grid);
// The grid's width and height for its rows and columns.
QSize BluetoothDeviceGridContentSize(const CBluetoothListGrid* grid);
