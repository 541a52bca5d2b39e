// What the logger programming screens, the wizards and the live displays
// share about a logger: how long it can record with a probe set and sample
// interval, the codes between probe types and thermocouple types with their
// pictures, the picture of a logger type and the limit of a logger's own
// temperature.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/afxstring.h"

class CLoggerAttributes;
class CProbeProfile;

// The longest recording the memory allows: type T, probe count N, memory
// size M (0: the type's default), firmware major F, enabled channels K,
// sample interval I and bytes-per-sample divisor E. 0 for an unknown type.
void GetMaximumRecordingDuration(CMilliseconds& duration, const CProbeProfile* profile, int loggerType,
                                 int probeCount, int memorySize, int firmwareMajor, int enabledChannels,
                                 const CMilliseconds& interval, int divisor);
// The same with type, probe count, memory size and firmware of the
// attributes.
void GetLoggerMaximumRecordingDuration(CMilliseconds& duration, const CProbeProfile* profile,
                                       const CLoggerAttributes& attributes, int enabledChannels,
                                       const CMilliseconds& interval, int divisor);

// 1 plus the number of probe-type changes between consecutive probes (with
// enabledOnly, enabled probes only); 0 without a profile.
int CountProbeTypeRuns(const CProbeProfile* profile, bool enabledOnly);

// Thermocouple type code of a probe: by probe type for the thermocouple
// types, else by measurement type (3 gives 17, 5 gives 100, 6 gives 101,
// anything else 127).
int GetThermocoupleTypeCode(int probeType, int measurementType);
// The probe type of a thermocouple code; 18 (none) for any other code.
int GetProbeTypeFromThermocoupleCode(int code);
// The picture of a probe type, small or large; 0 when there is none.
unsigned GetProbeTypeBitmapId(int measurementType, int probeType, bool large);

// The measurement-offset list: eight thermocouple types in its own order
// (K, B, N, R, S, T, E, J), each with a name text and a small picture.
constexpr int kOffsetProbeTypeCount = 8;
unsigned GetOffsetProbeTypeNameId(int index);
unsigned GetOffsetProbeTypeBitmapId(int index);
// The loaded name of an entry; an index outside 1 to 7 gives entry 0.
CString GetOffsetProbeTypeName(int index);
// The index of the first entry whose name is exactly the text, or -1.
int FindOffsetProbeType(const CString& text);

// The picture of a logger-toolbar button for a logger type.
unsigned GetLoggerBitmapId(int loggerType);

