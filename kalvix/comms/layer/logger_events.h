#pragma once
// What the logger object reports while an operation runs: one record per
// event kind, each naming the logger that raised it and its data, handed to
// the handler installed for that kind (CLogger::SetDataPacketHandler and
// its siblings). A handler is a std::function taking the event's record;
// its answer goes back to the raiser. An empty handler removes the hook.
//
// A window that listens to the logger installs one handler per event it
// cares for:
//
//     logger.SetRunStartHandler([this](const SLoggerRunStartEvent& e) {
//         return OnRunStart(e.run, e.header);
//     });

#include <cstdint>
#include <functional>

class CDataError;
class CDegreesC;
class CLogger;
class CLoggerDataPacket;
class CObject;
class CTelemetryStatus;

// A data packet of a download or a telemetry stream; firstFlag is the
// first-packet flag.
struct SLoggerDataPacketEvent {
    CLogger* logger = nullptr;
    CLoggerDataPacket* packet = nullptr;
    int firstFlag = 0;
};

// A run of a download begins: its number and its header.
struct SLoggerRunStartEvent {
    CLogger* logger = nullptr;
    int run = 0;
    CObject* header = nullptr;
};

// A reading that is not set.
struct SLoggerDataErrorEvent {
    CLogger* logger = nullptr;
    CDataError* error = nullptr;
};

// A failed layer or supervisor operation: the composed error code.
struct SLoggerCommsErrorEvent {
    CLogger* logger = nullptr;
    long code = 0;
};

struct SLoggerAlarmEvent {
    CLogger* logger = nullptr;
    int code = 0;
};

// The sample interval changed (a CChannelChangeInformation).
struct SLoggerChannelChangeEvent {
    CLogger* logger = nullptr;
    CObject* information = nullptr;
};

// A CSampleProfile and a CProbeProfile.
struct SLoggerProfilesEvent {
    CLogger* logger = nullptr;
    CObject* sampleProfile = nullptr;
    CObject* probeProfile = nullptr;
};

// A CLoggerAttributes and a CTriggerProfile (the trigger may be null).
struct SLoggerAttributesAndTriggerEvent {
    CLogger* logger = nullptr;
    CObject* attributes = nullptr;
    CObject* trigger = nullptr;
};

// A CLoggerStatistics.
struct SLoggerStatisticsEvent {
    CLogger* logger = nullptr;
    CObject* statistics = nullptr;
};

// The logger's internal temperature and a second object, or null.
struct SLoggerTemperaturesEvent {
    CLogger* logger = nullptr;
    const CDegreesC* temperature = nullptr;
    CObject* object = nullptr;
};

struct SLoggerTelemetryStatusEvent {
    CLogger* logger = nullptr;
    CTelemetryStatus* status = nullptr;
};

// A status code with its object, or null.
struct SLoggerStatusCodeEvent {
    CLogger* logger = nullptr;
    int code = 0;
    CObject* object = nullptr;
};

// The logger's memory reached its status level.
struct SLoggerStatusLevelEvent {
    CLogger* logger = nullptr;
};

struct SLoggerDownloadEndEvent {
    CLogger* logger = nullptr;
};

struct SLoggerMessageEvent {
    CLogger* logger = nullptr;
    const char* text = nullptr;
};

struct SLoggerStatusFlagsEvent {
    CLogger* logger = nullptr;
    std::uint16_t flags = 0;
};

struct SLoggerLastErrorEvent {
    CLogger* logger = nullptr;
    std::uint16_t code = 0;
};

struct SLoggerTelemetryPacketEvent {
    CLogger* logger = nullptr;
    CObject* packet = nullptr;
};

struct SLoggerNewTransmitterEvent {
    CLogger* logger = nullptr;
    std::uint16_t transmitter = 0;
};

// A radio receiver record's four values, in the order the status monitor
// gives them.
struct SLoggerTelemetryRecordEvent {
    CLogger* logger = nullptr;
    int values[4] = {0, 0, 0, 0};
};

// A recorded telemetry test replays: the handler fills *data with a byte
// array allocated with new[] (the transport frees it) and *length with its
// length.
struct SLoggerRawDataEvent {
    CLogger* logger = nullptr;
    char** data = nullptr;
    int* length = nullptr;
};

template <class Event>
using LoggerEventHandler = std::function<int(const Event&)>;
