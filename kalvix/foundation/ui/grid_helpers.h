// Grid fonts, column widths, marker cells and chart borders.
//
// The grids are windows of the grid extension library and the charts come
// from the chart library; both sit above the foundation, so these helpers
// reach them through the small interfaces below, which those classes
// implement. The global options' grid-font settings come from a source the
// application registers at start-up.
#pragma once

#include "kalvix/foundation/grid_interfaces.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/gdi_types.h"
#include "platform/afx/types.h"

#include <functional>
#include <vector>

class QWidget;

inline constexpr UINT IDS_GRID_FACE_NAME = 510;
inline constexpr int kMarkerControlId = 50208;

// The marker cells of the zone grids.
struct SMarkerCellStyle {
    int control = 0;
    int frame = 0;
    int verticalAlignment = 0;    // DT_TOP, DT_VCENTER, DT_BOTTOM
    int horizontalAlignment = 0;  // DT_LEFT, DT_CENTER, DT_RIGHT
    bool hasControl = false, hasFrame = false, hasVertical = false, hasHorizontal = false;
};
class IMarkerGrid
{
public:
    virtual ~IMarkerGrid() = default;
    virtual void ApplyStyle(int row, int column, const SMarkerCellStyle& style) = 0;
    virtual void SetCellValue(int row, int column, const CString& text) = 0;
    virtual void SetMarkerMode(int row, int column, int mode) = 0;
    virtual void SetMarkerColor(int row, int column, COLORREF colour) = 0;
    virtual void ShowMarker(int row, int column, BOOL show) = 0;
    virtual void SetMarkerSize(int row, int column, int size) = 0;
};

// A chart (or chart preview) with a border.
class IChartBorder
{
public:
    virtual ~IChartBorder() = default;
    virtual void SetDrawBorder(BOOL draw) = 0;
    virtual void SetBorderColor(COLORREF colour) = 0;
};

// --- fonts ----------------------------------------------------------------
// The grid font: the parent's (or with `fromGrandparent` the grandparent's)
// font at the given height, the grid overrides' character set and face name,
// else the face of the text id (-1: none).
void SetGridFont(QWidget* grid, int faceNameId, int height, BOOL fromGrandparent);
// Where the global options' grid-font flag and height come from.
using GridFontSettingsSource = std::function<bool(int& flag, int& height)>;
void SetGridFontSettingsSource(GridFontSettingsSource source);
// SetGridFont with the options' height when their grid-font flag is set;
// returns the flag (0 without a grid or options).
int ApplyOptionsGridFont(QWidget* grid, int faceNameId, BOOL fromGrandparent);

// --- column widths ----------------------------------------------------------
int SetGridColumnWidthsFromResource(IGridLayout* grid, UINT listId);  // always 0
void WidenGridColumnsForLargeFonts(IGridLayout* grid, int first, int last);
void HeightenGridRowsForLargeFonts(IGridLayout* grid, int first, int last);
// Pixels by which a column must grow in large-font mode (0 otherwise).
int GetLargeFontExtraColumnWidth(QWidget* dialog, IGridLayout* grid, int rowCount, int column, int currentWidth);

// --- marker cells -------------------------------------------------------------
void InitGridCellStyle(SMarkerCellStyle& style, int verticalCode, int horizontalCode);
void SetZoneMarkerColour(IMarkerGrid* grid, BOOL heated, int row, int column);
void SetGridCellMarker(SMarkerCellStyle style, IMarkerGrid* grid, CString text, BOOL heated, int row, int column);
// Rows 1..n get the running numbers of the heated zones (empty for the others).
void FillHeatedZoneNumbers(IMarkerGrid* grid, const std::vector<bool>& heatedZones, int column);

// --- charts -------------------------------------------------------------------
void SetGraphCustomBackground(IChartBorder* chart);
