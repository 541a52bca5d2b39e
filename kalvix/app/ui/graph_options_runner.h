// The document's graph options command: the graph options sheet of the
// current run, or the trend charts' graph options, in the program's
// property sheet (a live run's sheet cancels itself after two minutes).
#pragma once

class QWidget;
struct SGraphOptionsRequest;
struct SOverlaySheetRequest;

int RunGraphOptionsRequest(SGraphOptionsRequest& request, QWidget* mainWindow);
// The overlay sheet of the run: IDOK when the user's choice was written
// back (request.changed then says the run must be recalculated).
int RunOverlaySheetRequest(SOverlaySheetRequest& request, QWidget* mainWindow);
