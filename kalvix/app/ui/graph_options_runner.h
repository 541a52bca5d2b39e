// The document's graph options command: the graph options sheet of the
// current run, or the trend charts' graph options, in the program's
// property sheet (a live run's sheet cancels itself after two minutes).
#pragma once

class CGraphOptionsDlg;
class CUnitsFormatter;
class CVekfile;
class QWidget;
struct SGraphOptionsRequest;
struct SOverlaySheetRequest;

// After OK: the run takes the sheet's right-axis range and its type when
// the type shown, the range's type or the range itself changed, with the
// unit then in force (the humidity unit for humidity, the mass unit for
// type 5, else 0). True when the run changed.
bool StoreRightAxisRange(CVekfile& run, const CGraphOptionsDlg& dialog, bool sensorTypeChanged,
                         const CUnitsFormatter* formatter);

int RunGraphOptionsRequest(SGraphOptionsRequest& request, QWidget* mainWindow);
// The overlay sheet of the run: IDOK when the user's choice was written
// back (request.changed then says the run must be recalculated).
int RunOverlaySheetRequest(SOverlaySheetRequest& request, QWidget* mainWindow);
