// The document's graph options command: the graph options sheet of the
// current run, or the trend charts' graph options, in the program's
// property sheet (a live run's sheet cancels itself after two minutes).
#pragma once

class QWidget;
struct SGraphOptionsRequest;

int RunGraphOptionsRequest(SGraphOptionsRequest& request, QWidget* mainWindow);
