#pragma once
// What the live session's files share about its runs.

#include "platform/afx/afxstring.h"

class CVekfile;

namespace kalvix_doc_realtime {

// The title of a live run: "Live Run" and the date and time it began.
CString LiveRunTitle();
// The name of a live logger that never told its own: "Logger #" and its
// transmitter number.
CString UnnamedLiveLoggerName(unsigned short transmitter);
// A run's smallest sample interval (ms; 0 while it has none).
long long LiveRunInterval(const CVekfile& run);

} // namespace kalvix_doc_realtime
