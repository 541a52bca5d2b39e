// The windows behind the document's commands, registered with
// CCommandRunners when the application starts.
#pragma once

class CVekfile;
class QWidget;

// Registers every runner whose window the program has; mainWindow is the
// owner of the windows the runners show.
void RegisterCommandRunners(QWidget* mainWindow);
// Takes those runners away again (their owner window goes with the
// application).
void UnregisterCommandRunners();
// The reflow baseline-survey wizard editing the envelope of a stored
// survey run (the main view's request): its modal result.
int RunReflowBaselineSurveyEdit(QWidget* mainWindow, CVekfile* run);
