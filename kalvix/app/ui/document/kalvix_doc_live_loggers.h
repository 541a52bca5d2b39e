#pragma once
// What the live session's files share about its runs.

#include "platform/afx/afxstring.h"

namespace kalvix_doc_realtime {

// The title of a live run: "Live Run" and the date and time it began.
CString LiveRunTitle();
// The name of a live logger that never told its own: "Logger #" and its
// transmitter number.
CString UnnamedLiveLoggerName(unsigned short transmitter);

} // namespace kalvix_doc_realtime
