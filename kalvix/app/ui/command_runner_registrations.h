// The windows behind the document's commands, registered with
// CCommandRunners when the application starts.
#pragma once

class QWidget;

// Registers every runner whose window the program has; mainWindow is the
// owner of the windows the runners show.
void RegisterCommandRunners(QWidget* mainWindow);
// Takes those runners away again (their owner window goes with the
// application).
void UnregisterCommandRunners();
