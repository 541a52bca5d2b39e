#pragma once
// What the communications manager hands a registered handler: one record
// per logger event, naming the manager, the event's bit of the event mask,
// the number of values the event carries (the manager and the mask
// counted) and the event's data. Which datum is which, per event:
//
//   0x1 data record       first: the CLoggerDataPacket, value: the first-packet flag
//   0x2 data error        first: the CDataError (its value rounded in value)
//   0x4 status code       value: the code
//   0x8 warning flag      value: the flag
//   0x10 interval change  first: the change information
//   0x20 profiles         first: the sample profile, second: the probe profile
//   0x40 attributes       first: the trigger profile, second: the attributes
//   0x80 telemetry status first: the CTelemetryStatus
//   0x100 logger status   value: the code, first: the record (or null)
//   0x200 memory full, 0x1000 reset parameters available: nothing more
//   0x400 temperature     first: the temperature, second: the second one (count 5) or null (count 4)
//   0x2000 message        text: a copy of the text
//   0x4000 telemetry run start  value: the run, first: the object
//   0x8000, 0x10000 the two status words, 0x80000 the logger number: value
//   0x20000 raw telemetry first: the packet
//   0x40000 receiver record values: its four values
//   0x100000 statistics   first: the statistics
//   0x200000 test telemetry first: char** data, second: int* length (no logger)

#include "platform/afx/afxstring.h"

#include <functional>
#include <memory>

class CCommsManager;
class CLogger;
class CMemberPtrBase;

enum ECommsManagerMask : int {
    kCommsEventDataRecord = 0x1,
    kCommsEventDataError = 0x2,
    kCommsEventStatusCode = 0x4,
    kCommsEventWarningFlag = 0x8,
    kCommsEventIntervalChange = 0x10,
    kCommsEventProfiles = 0x20,
    kCommsEventAttributesAndTrigger = 0x40,
    kCommsEventTelemetryStatus = 0x80,
    kCommsEventLoggerStatus = 0x100,
    kCommsEventMemoryFull = 0x200,
    kCommsEventInternalTemperature = 0x400,
    // Bookkeeping bits of a slot's mask, not events.
    kCommsSlotFree = 0x800,
    kCommsEventResetParameters = 0x1000,
    kCommsEventMessage = 0x2000,
    kCommsEventTelemetryRunStart = 0x4000,
    kCommsEventFirstStatusWord = 0x8000,
    kCommsEventSecondStatusWord = 0x10000,
    kCommsEventRawTelemetry = 0x20000,
    kCommsEventReceiverRecord = 0x40000,
    kCommsEventLoggerNumber = 0x80000,
    kCommsEventStatistics = 0x100000,
    kCommsEventTestTelemetry = 0x200000,
    kCommsSlotSuspended = 0x400000,
};

struct SCommsManagerEvent {
    CCommsManager* manager = nullptr;
    int mask = 0;
    int count = 0;
    CLogger* logger = nullptr;
    void* first = nullptr;
    void* second = nullptr;
    long value = 0;
    const int* values = nullptr;
    CString text;
};

using CommsEventCallback = std::function<int(const SCommsManagerEvent&)>;

// One registration: the handler and its event mask. A free slot has the
// mask kCommsSlotFree and no handler.
class CCommsEventHandler
{
public:
    CCommsEventHandler() = default;
    CCommsEventHandler(int mask, std::shared_ptr<const CommsEventCallback> handler)
        : m_mask(mask), m_handler(std::move(handler))
    {
    }
    virtual ~CCommsEventHandler() = default;
    CCommsEventHandler(const CCommsEventHandler&) = default;
    CCommsEventHandler& operator=(const CCommsEventHandler&) = default;

    int GetMask() const { return m_mask; }
    void SetMask(int mask) { m_mask = mask; }
    const std::shared_ptr<const CommsEventCallback>& GetHandler() const { return m_handler; }
    void Free()
    {
        m_mask = kCommsSlotFree;
        m_handler.reset();
    }
    bool IsFree() const { return (m_mask & kCommsSlotFree) != 0; }
    // Takes events of bit: registered for it and not suspended.
    bool Takes(int bit) const { return (m_mask & bit) != 0 && !(m_mask & (kCommsSlotSuspended | kCommsSlotFree)); }

private:
    int m_mask = kCommsSlotFree;
    // Shared with a dispatch in progress on another thread, so that a
    // removal while it runs does not free it under the caller.
    std::shared_ptr<const CommsEventCallback> m_handler;
};

// A member-function callback as a handler: called with the event's count,
// the manager, the mask and the event record. The handler owns it.
CommsEventCallback MakeMemberPtrHandler(CMemberPtrBase* callback);
