#pragma once
// A logger object seen as the logger wizard pages see a logger
// (ILoggerLink), and the code a payload handler of a link receives with an
// event.

#include "kalvix/comms/layer/logger_link.h"

// The code a payload handler receives with an event (by the event's mask
// bit of ICommsLink): 2 plus the number of data the event carries.
int CommsEventCode(int maskBit);

class CLoggerLinkAdapter : public ILoggerLink
{
public:
    explicit CLoggerLinkAdapter(CLogger* logger) : m_pLogger(logger) {}

    int GetLoggerType() const override;
    int GetProbeCount() const override;
    CString GetModelName() const override;
    CString GetSerial() const override;
    bool ReadVolatile(SLoggerVolatileState& state) override;
    int GetSamplingMode() const override;
    // The first set interval of the sample profile's first list: a logger
    // that samples each probe on its own holds 0 ms for a probe that is off.
    std::int64_t GetFirstSampleInterval() const override;
    // The first quantity of the trigger profile's first definitions: its
    // type, level and time; false without one.
    bool GetFirstTriggerCondition(SLoggerTriggerCondition& condition) const override;
    int GetTelemetryModuleKind() const override;
    // As the logger reported it when identified: 1 for 60 Hz.
    int Get60HzRejection() const override;
    CLogger* GetLoggerObject() const { return m_pLogger; }

private:
    CLogger* m_pLogger;
};
