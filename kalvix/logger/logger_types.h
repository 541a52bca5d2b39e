// Logger type codes and the families the program tests them by. Each
// predicate says which codes belong to a family; the comment gives what the
// family is used for.
#pragma once

// Loggers of the Vek21 protocol family (10, 15 to 26); their run data has
// 0.1 °C resolution.
bool IsVek21LoggerType(int type);
// The Vek21 loggers other than 10, 15 and 21.
bool IsVek21NewSeriesType(int type);
// Vek21 loggers whose memory can be dumped (10, 15 to 20, 22 to 26).
bool IsVek21TypeExcept21(int type);
// The Korb3 and Korb6 loggers (23, 26).
bool IsTVLoggerType(int type);
// Loggers that record several triggered runs (15, 16, 23, 26).
bool IsMultiTriggerLoggerType(int type);
// Loggers whose runs are listed from a run directory (23, 24, 26).
bool HasRunDirectory(int type);
// Loggers reached over Bluetooth (23 to 26).
bool IsBluetoothLoggerType(int type);
// Loggers whose reset offers a telemetry mode (10, 15, 16, 22, 23, 25, 26).
bool IsTelemetryLoggerType(int type);
// Loggers with transducer interfaces (19, 23, 24, 26).
bool HasTransducerInterfaces(int type);
// The logger that shows its charger state (25).
bool IsVT5LoggerType(int type);
// Older loggers whose run data has 0.5 °C resolution (0 to 12 except 10).
bool IsHalfDegreeResolutionType(int type);
bool IsLoggerTypeAbove22(int type);
// The logger families whose runs are downloaded one by one when the logger
// keeps several (10, 19, 23 to 26).
bool IsLoggerType10Or19Or23To26(int type);
bool IsLoggerType19Or24(int type);
// Loggers whose temperature trigger fires on any probe (7, 23 to 26).
bool IsLoggerType7Or23To26(int type);
bool IsLoggerType7Or16To26Except21(int type);
bool IsLoggerType10Or15Or21Or23To26(int type);
// Every code except the old CM loggers (0 to 9, 11, 12 and 14).
bool IsNotOldCmLoggerType(int type);
bool IsNotLoggerType23Or25Or26(int type);
bool IsLoggerType23Or25Or26(int type);

// The battery type assumed when no live one is known: 15 for types 2, 9, 15,
// 23 and 26; 11 for 11, 18 and 24; 12 for all others.
int GetDefaultBatteryType(int type);
// True for types 16, 17, 20, 22 and 25 with a firmware version (major +
// minor / 100) of 6 or more; false for every other type.
bool IsFirmwareAtLeast6(int type, double version);
// The memory capacity (readings per channel set) of a type when the logger
// gives none. Probe counts are 0 or more.
int GetDefaultMemoryCapacity(int type, int probeCount);
// A probe count the type supports: the count itself when the type has it,
// else the type's usual count (types 9 and 19 always 10 and 64).
int GetSupportedProbeCount(int type, int count);

// Memory regions a logger's memory dump reads when the logger names none.
enum EMemoryDumpRegion {
    kDumpExternalFlash = 0,
    kDumpProcessorMemory = 2,
};
// Length and start address of a dump region; both 0 when the type has no
// such region.
void GetMemoryDumpRegion(unsigned& length, unsigned& start, int type, int fwMajor, int fwMinor, int which);
