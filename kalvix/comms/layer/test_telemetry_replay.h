#pragma once
// Service staff replay a file of telemetry dumps instead of listening to a
// logger: every time the logger asks for data, the manager's test-telemetry
// event is answered with the file's next packet. The handler owns the file.

#include "platform/afx/afxstring.h"

class CCommsManager;

// Replaces any earlier replay on the manager by one of the file, pausing
// delayMs after each packet. The handler's id; -1 without a manager, a
// logger or a path.
int StartTelemetryReplay(CCommsManager* manager, const CString& path, int delayMs);
// Ends the replay, if there is one: the logger reads its port again.
void StopTelemetryReplay(CCommsManager* manager);
