// An in-process logger and communications manager for the logger pages'
// tests: each answers what the test sets and counts what the pages ask.
#pragma once

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/logger/rax21.h"

#include <deque>
#include <functional>
#include <vector>

namespace kalvix::wizard::test {

// Plays the logger and the communications link behind it for a page under test. A test sets the
// public fields, points the manager at the logger, and the page then reads both through
// ILoggerLink and ICommsLink. The plain getters return a field as it stands, so a change made
// between two page calls shows at the next one. Volatile reads, handler registrations and radio
// settings requests are also counted or recorded for the test to compare.
class CScriptedLogger : public ILoggerLink
{
public:
    int GetLoggerType() const override { return type; }
    int GetProbeCount() const override { return probes; }
    CString GetModelName() const override { return "Vek 21"; }
    CString GetSerial() const override { return serial; }
    bool ReadVolatile(SLoggerVolatileState& state) override
    {
        // Counted before the empty check, so a failed read counts too.
        ++reads;
        if (charges.empty())
            return false;
        state.batteryCharge = charges.front();
        state.batteryKind = kind;
        state.charger = charger;
        // The last charge stays and repeats: {80, 60} gives 80, 60, 60 and so on. Only an empty
        // queue makes a read fail.
        if (charges.size() > 1)
            charges.pop_front();
        return true;
    }
    int GetSamplingMode() const override { return samplingMode; }
    std::int64_t GetFirstSampleInterval() const override { return interval; }
    bool GetFirstTriggerCondition(SLoggerTriggerCondition& condition) const override
    {
        condition = trigger;
        return hasTrigger;
    }
    int GetLoggerTransportType() const override { return loggerTransport; }
    int GetAttributesFlag() const override { return attributesFlag; }
    int GetAttributesSetCount() const override { return setCount; }
    bool HasNoticeFlag() const override { return notice; }
    int Get60HzRejection() const override { return rejection60Hz; }
    int GetTelemetryModuleKind() const override { return telemetryModule; }

    int type = 10;
    int probes = 6;
    int kind = 15;
    int charger = 0;
    CString serial = "A100";
    int samplingMode = 0;
    std::deque<int> charges;
    int reads = 0;
    std::int64_t interval = 1000;
    bool hasTrigger = false;
    SLoggerTriggerCondition trigger;
    int loggerTransport = 1;
    int attributesFlag = 0;
    int setCount = 0;
    bool notice = false;
    int rejection60Hz = 0;
    int telemetryModule = 0;
};

class CScriptedComms : public ICommsLink
{
public:
    ILoggerLink* GetLogger() override { return logger; }
    int RegisterEventHandler(EventHandler handler, int mask) override
    {
        handlers.push_back(std::move(handler));
        masks.push_back(mask);
        ++registered;
        return static_cast<int>(handlers.size()) - 1;
    }
    void UnregisterEventHandler(int index) override
    {
        // The slot is emptied, not erased, so the indices handed out for other handlers stay
        // valid. at() throws on an index past the end.
        handlers.at(index) = nullptr;
        --registered;
    }
    int GetTransportType() const override { return transport; }
    void CreateLogger() override { ++loggersCreated; }
    bool ReadRadioReceiverSettings(CRax21& module) override
    {
        ++receiverReads;
        // The default channel of -1 plays a receiver that cannot be read: the request is counted
        // and the module left untouched.
        if (receiverChannel < 0)
            return false;
        module.m_nChannel = static_cast<unsigned char>(receiverChannel);
        return true;
    }
    bool ReadLoggerRax21Settings(CRax21&, ILoggerLink*, bool, int interleaves) override
    {
        // Keeps just the interleave counts, in call order; the module is not filled.
        loggerReads.push_back(interleaves);
        return true;
    }

    ILoggerLink* logger = nullptr;
    std::vector<EventHandler> handlers;
    std::vector<int> masks;
    int registered = 0;
    int transport = 0;
    int loggersCreated = 0;
    int receiverReads = 0;
    int receiverChannel = -1;
    std::vector<int> loggerReads;
};

} // namespace kalvix::wizard::test
