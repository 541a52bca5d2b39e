#pragma once
// The records a 21-series logger keeps in its calibration memory, read and
// written through the communications manager: the oven pass/fail
// parameters (record 14), the debug log (record 23, or 990 less the run
// position for a type-25 logger's run), and the calibration certificates
// (record 17, the type-19 run slots with their extra values in record 16,
// and the thermocouple interfaces' own tables). Each function answers 0
// (or does nothing) unless the logger is connected and speaks the 21-series
// protocol; nothing is shown to the user.

#include <cstdint>
#include <ctime>
#include <vector>

class CCalCertInfo;
class CCommsManager;
class CGlobalOptions;
class CLoggerPassFailBlock;
class COvenPassFailParameters;
class CVekfile;

inline constexpr int kPassFailRecord = 14;
inline constexpr int kRunTableRecord = 16;
inline constexpr int kCertificateRecord = 17;
inline constexpr int kDebugLogRecord = 23;
inline constexpr int kCertificateRecordSize = 1660;
inline constexpr int kExtraValueRecordSize = 260;
inline constexpr int kRunSlotSize = 3264;

// The probe count a pass/fail record takes when its own is unusable:
// "DefaultNumberOfProbes" after a type-19 logger, else 8.
int DefaultPassFailProbeCount(const CGlobalOptions* options);
// The header's packed date and time of writing.
std::uint32_t PackCalibrationDateTime(std::time_t when);

// Writes record 14 (version 2, stamped now); the block write's result.
int WriteLoggerPassFailParameters(CCommsManager* manager, COvenPassFailParameters* parameters, int commit,
                                  const CGlobalOptions* options);
// Reads record 14 into the parameters (version 1 widened, unusable probe
// counts replaced); 1 when read.
int ReadLoggerPassFailParameters(CCommsManager* manager, COvenPassFailParameters* parameters,
                                 const CGlobalOptions* options);
// The record 14 as the parameters read it: the 208-byte layout, widened
// from version 1, unusable probe counts replaced.
int ReadLoggerPassFailBlock(CCommsManager* manager, CLoggerPassFailBlock* block, const CGlobalOptions* options);
// Adds the debug log of the record to the run's debug data, cut at its
// first pair of 0xFF bytes; 1 when a non-empty log was added.
int ReadLoggerDebugLog(CCommsManager* manager, CVekfile* run, int record);
// The 0, 1 or 2 certificates of a type-19 run position, appended.
void ReadRunCalibrations(CCommsManager* manager, int position, std::vector<CCalCertInfo*>& list, int firmwareMajor,
                         int firmwareMinor);
// count certificates of the thermocouple interfaces (types 19, 23, 24, 26)
// or the logger's one certificate; 1 when all were read (nothing appended
// otherwise).
int ReadLoggerCalibrations(CCommsManager* manager, int count, std::vector<CCalCertInfo*>& list, int loggerType,
                           int firmwareMajor, int firmwareMinor);
