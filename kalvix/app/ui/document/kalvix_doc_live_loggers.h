#pragma once
// What the live session's files share about its runs.

#include "platform/afx/afxstring.h"

namespace kalvix_doc_realtime {

// The title of a live run: "Live Run" and the date and time it began.
CString LiveRunTitle();

} // namespace kalvix_doc_realtime
