// Small jobs that dialogs, pages and wizard pages share on pictures, dialog
// controls and grids: offering to shrink a picture the user has just loaded,
// loading a bitmap with one colour replaced, putting a bitmap resource into a
// static control or a button, the heated-zone controls and numbers of the
// zone pages, and the dependent check boxes of the customisation pages.
#pragma once

#include "kalvix/foundation/grid_interfaces.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <memory>
#include <vector>

class QLayout;
class QPixmap;

class CBitmap;
class QWidget;

inline constexpr UINT IDS_SHRINK_PICTURE_QUESTION = 1598;
inline constexpr COLORREF kHeatedZoneMarker = 0x0000FF;
inline constexpr COLORREF kUnheatedZoneMarker = 0xFF0000;
inline constexpr COLORREF kDisabledCheckText = 0x808080;
inline constexpr COLORREF kEnabledCheckText = 0x000000;
inline constexpr COLORREF kChartBorderColour = 0x99A8AC;

// Asks (text 1598, Yes/No) whether to shrink a picture that reaches either
// maximum, and on Yes replaces it by a copy that fits, keeping its aspect.
void OfferToShrinkPicture(CBitmap* picture, int maxWidth, int maxHeight);

// A bitmap resource with every pixel of one colour (red, green and blue
// compared; the fourth byte ignored) replaced by another. A missing resource
// gives a bitmap that is not created.
std::unique_ptr<CBitmap> LoadBitmapReplacingColour(UINT bitmapId, COLORREF from, COLORREF to);
// The same replacement on a picture already loaded, walked by its own depth
// and row length.
void ReplaceColour(CBitmap* bitmap, COLORREF from, COLORREF to);

// Puts a bitmap resource into a static control (picture) or a button (icon);
// null when the dialog has no such control. With `mapped` the grey shades
// become the button colours. A missing resource clears the control's image.
std::unique_ptr<CBitmap> SetDlgItemBitmap(QWidget* dialog, int controlId, UINT bitmapId, BOOL mapped);
std::unique_ptr<CBitmap> SetDlgItemButtonBitmap(QWidget* dialog, int controlId, UINT bitmapId, BOOL mapped);

// The six heated-zone controls of a zones page, shown or hidden in order.
inline constexpr int kHeatedZoneControls[6] = {5305, 5303, 5304, 5306, 2985, 1931};
void ShowHeatedZoneControls(QWidget* dialog, BOOL show);
// A row holding the six heated-zone controls, hidden, for a zones page to
// place in its layout (ShowHeatedZoneLegend fills and shows them).
QLayout* MakeHeatedZoneLegendRow();
// The legend picture of heated (or unheated) zones: the language pack's
// bitmap, else a marker drawn in the zones' marker colour.
QPixmap HeatedZoneLegendPicture(UINT bitmapId, BOOL heated);
// The legend of the heated-zone markers into the six controls of a zones
// page (pictures 3367 and 3368 with their texts), shown.
void ShowHeatedZoneLegend(QWidget* dialog);

// Marker colour of a zone: red when heated, blue when not.
COLORREF ZoneMarkerColour(BOOL heated);
// The marker texts of the zones in order: heated zones numbered 1, 2, 3 ...,
// unheated zones empty and not counted.
std::vector<CString> HeatedZoneNumbers(const std::vector<bool>& heated);

// Enables or disables (unchecking and greying) the extended check boxes in
// the rows right below a parent check box, up to the first other cell.
void EnableCheckBoxesBelow(ICheckBoxGrid* grid, int parentRow, int column, BOOL enable);
