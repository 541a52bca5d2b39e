#pragma once
// The windows behind the document's run-editing tools: made by the
// document's factories, owned by it as IRunEditTool objects.

class CKalvixDoc;
class QWidget;

// Gives the document the factory of its oven-start tool window, placed on
// the main window.
void InstallRunEditToolWindows(CKalvixDoc& document, QWidget* mainWindow);
