#pragma once
// What a logger's events put into a run: the readings of its data records,
// the probes of its profiles, its details and trigger time, temperatures,
// status words, statistics and the reset parameters it was programmed
// with. The document fills a downloaded run with them and the
// communications wizards their live run. Each answers -1 for an event with
// another argument count and does nothing without a run; otherwise 0 unless
// said.

#include "platform/afx/afxstring.h"

class CLoggerDataPacket;
class CVekfile;
struct SCommsManagerEvent;

// The packet's readings appended to the run: a downloaded block of several
// samples, and the places a live stream holds for several missed frames,
// sample by sample, each reading to the probe of its channel (and an extra
// channel's probe); other packets as they are. True when something was
// appended.
bool AppendLoggerDataPacket(CVekfile* run, const CLoggerDataPacket& packet, int celsius);

// 0x1 (count 5): the record's readings appended, corrected for the unit
// (celsius 1 when temperatures are shown in degrees Celsius); 1 when
// something was appended.
int AddRunDataRecord(CVekfile* run, const SCommsManagerEvent& event, int celsius);
// 0x10 (count 4): new sample-interval segments on the channels named.
int ApplyRunIntervalChange(CVekfile* run, const SCommsManagerEvent& event);
// 0x20 (count 5): the probes of the profile; a 21-series logger also places
// each probe's sample intervals from the logger's start time.
int ApplyRunProfiles(CVekfile* run, const SCommsManagerEvent& event);
// 0x40 (count 5): firmware version (where still unset), logger name (string
// 134 with the first identity text unless it already has the wording),
// logger type, mains rejection, the number of readings to come; the first
// trigger's time later than 1 January 1980 00:01:01 becomes the start, and
// the download time is now.
int ApplyRunLoggerDetails(CVekfile* run, const SCommsManagerEvent& event);
// 0x400 (count 4 or 5): the logger's internal temperature.
int ApplyRunInternalTemperature(CVekfile* run, const SCommsManagerEvent& event);
// 0x1000 (count 3): a copy of the logger's reset parameters unless the run
// has its own; the operator (the user's name in capitals). 1.
int ApplyRunResetParameters(CVekfile* run, const SCommsManagerEvent& event);
// The stop code of a run whose logger stopped on its temperature limit.
constexpr int kOverTemperatureStopCode = 2;
// 0x8 (count 4): a logger that stopped on its temperature limit ends the
// run with stop code 2, one that only passed it sets bit 0x1000 of the
// status word.
int ApplyRunTemperatureLimit(CVekfile* run, const SCommsManagerEvent& event);
// 0x8000 / 0x10000 (count 4): the logger's status word and error code.
int ApplyRunStatusWord(CVekfile* run, const SCommsManagerEvent& event);
// 0x100000 (count 4): a copy of the logger statistics.
int ApplyRunStatistics(CVekfile* run, const SCommsManagerEvent& event);
// 0x2000 (count 4): the logger's name text.
int ApplyRunLoggerText(CVekfile* run, const SCommsManagerEvent& event);

// The run's logger name for a serial-number text: string 134 ("Logger #%s")
// around it, unless the text already carries that wording.
CString FormatRunLoggerName(const CString& serial);
