// The live session's tool windows behind the document's requests: the cable
// real-time tool or the radio one, and the live measurements window (which
// the document owns). Each is made hidden the first time it is wanted.
#pragma once

#include <functional>

class CDialog;
class CKalvixDoc;
class CRadioReceiverNetwork;
class QWidget;

// document: where the live measurements window is kept (the application's
// document when none is given).
void RegisterLiveToolsRunner(QWidget* mainWindow, std::function<CKalvixDoc*()> document = {});
void UnregisterLiveToolsRunner();
// The real-time tool made so far (null before it was wanted).
CDialog* GetLiveRealTimeTool(bool radio);
// A real-time tool was made and none is shown now (closed by its own
// buttons too): the document's check mark of the tool follows it.
bool IsLiveRealTimeToolHidden();
// The installation's radio receivers that the radio tool shows, reorders
// and removes: read from the settings file when first wanted, written back
// when the runners are unregistered.
CRadioReceiverNetwork* GetLiveReceiverNetwork();
