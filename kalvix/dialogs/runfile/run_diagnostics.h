#pragma once
// The service views of a run's logger data behind hidden gestures on the
// run-file properties dialog: which gesture a double-click makes, the
// stop-reason summary and the debug log's text for the clipboard.

#include "platform/afx/afxstring.h"

#include <string>
#include <vector>

class CVekfile;

namespace run_diagnostics {

// What a left double-click in the gesture zone opens.
enum class EDiagnosticView {
    none,
    stopReasonSummary,   // Shift: the summary, and the debug log to the clipboard
    configurationBytes,  // Alt tapped: "Vek21Config"
    debugLogBytes,       // Down tapped: "DebugLog"
    loggerStatistics,    // Ctrl
};

// The key state at the click, read once before the cases are tested; the
// "tapped" keys were pressed and released since the last check.
struct SGestureKeys
{
    bool shift = false;
    bool control = false;
    bool altTapped = false;
    bool downTapped = false;
};

EDiagnosticView ChooseDiagnosticView(const SGestureKeys& keys);

// The lower-left corner zone: 1 <= x <= 39 and bottom - 40 < y < bottom.
bool IsInCornerZone(int x, int y, int clientBottom);

// "Last Error = ..., Stop Reason = ..." and the lines after it. The version
// texts take the decimal separator given; the probe-types text is appended
// when it is not empty.
CString BuildStopReasonSummary(const CVekfile& run, char decimalSeparator, const CString& probeTypesText);

// The debug log as clipboard text: every zero byte but the last becomes '?'
// and every line feed not preceded by a carriage return gets one.
std::string DebugLogClipboardText(const std::vector<unsigned char>& bytes);

}  // namespace run_diagnostics
