#pragma once
// What the live session's files share about its runs.

#include "platform/afx/afxstring.h"

#include <utility>
#include <vector>

class CVekfile;

namespace kalvix_doc_realtime {

// The title of a live run: "Live Run" and the date and time it began.
CString LiveRunTitle();
// The name of a live logger that never told its own: "Logger #" and its
// transmitter number.
CString UnnamedLiveLoggerName(unsigned short transmitter);
// How a live run ended, kept in it and in the loggers of its set: the
// code the session ended with (6 when the user stopped it). A logger that
// stopped on its temperature limit keeps saying so unless the user
// stopped the session; no code (the loop just ended) changes nothing. A
// logger that ended alone before the session (its transmitter listed with
// its code: the user's stop from the logger toolbar, or the logger's own
// stop while others still collected) keeps that code whatever the session
// ended with.
void RecordLiveRunEndCode(CVekfile& run, int code,
                          const std::vector<std::pair<unsigned short, int>>& endedAlone = {});
// A run's smallest sample interval (ms; 0 while it has none).
long long LiveRunInterval(const CVekfile& run);

} // namespace kalvix_doc_realtime
