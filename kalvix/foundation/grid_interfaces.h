// What the foundation's grid helpers ask of a grid window. The grids are
// windows of the grid extension library, which sits above the foundation; its
// grid class implements these.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/gdi_types.h"
#include "platform/afx/types.h"

// A grid window that takes a font for its cells (without it, the window's
// own font is set).
class IGridFontTarget
{
public:
    virtual ~IGridFontTarget() = default;
    virtual void SetGridFont(const LOGFONT& font) = 0;
};

// Rows, columns and cells of a grid.
class IGridLayout
{
public:
    virtual ~IGridLayout() = default;
    virtual int GetColCount() const = 0;
    virtual int GetRowCount() const = 0;
    virtual int GetColWidth(int column) const = 0;
    virtual BOOL SetColWidth(int column, int width) = 0;  // FALSE when refused
    virtual int GetRowHeight(int row) const = 0;
    virtual BOOL SetRowHeight(int row, int height) = 0;
    virtual CString GetCellText(int row, int column) const = 0;
};

// A grid of check-box cells as the customisation pages use it (the grid
// extension library's grid implements it).
class ICheckBoxGrid
{
public:
    virtual ~ICheckBoxGrid() = default;
    virtual int GetRowCount() const = 0;
    virtual BOOL IsExtendedCheckBox(int row, int column) const = 0;
    virtual void SetCheck(int row, int column, int state) = 0;
    virtual void SetCellTextColor(int row, int column, COLORREF colour) = 0;
    virtual void EnableCells(int top, int left, int bottom, int right, BOOL enable) = 0;
};
