// Each of the logger object's raisers hands its handler one record of its
// event kind, with every datum the raiser was given in its own field.

#include "kalvix/comms/layer/comms_monitors.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/foundation/degrees_c.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Distinct objects for the raisers to pass, named in the descriptions.
struct SEventObjects {
    CLoggerDataPacket packet;
    CDataError error;
    CDataError first;  // any two objects of the logger's records
    CDataError second;
    CDegreesC temperature;
    CTelemetryStatus status;
    // Id knows this member by its address, because the raw data raiser is given the address of the
    // pointer. Its null value is not looked at.
    char* bytes = nullptr;
    int length = 0;
    // Id compares this one by the pointer value itself, so the characters play no part in the
    // test.
    const char* text = "low battery";

    // The logger is not a member of this struct, so the caller passes the one that raises. A null
    // logger pointer gives "other" here, not "null".
    std::string Id(const CLogger* logger, const CLogger& self) const { return logger == &self ? "self" : "other"; }
    // Taking const void* lets one function name objects of different types by address. The
    // comparison is of identity: a copy of the object, or a pointer moved to a base class part at
    // another offset, comes out as "other".
    std::string Id(const void* p) const
    {
        // A pointer that was dropped on the way reads "null" in the failure message, which tells
        // it from a wrong but set pointer, "other".
        if (p == nullptr)
            return "null";
        if (p == &packet)
            return "packet";
        if (p == &error)
            return "error";
        if (p == &first)
            return "first";
        if (p == &second)
            return "second";
        if (p == &temperature)
            return "temperature";
        if (p == &status)
            return "status";
        // This is the address of the member, not what it holds. A record carrying the pointer's
        // value instead would read "null", since bytes is null.
        if (p == &bytes)
            return "bytes";
        if (p == &length)
            return "length";
        // The string must arrive as the same pointer; equal characters in another buffer give
        // "other".
        if (p == text)
            return "text";
        return "other";
    }
};

// Installs a handler of one kind that describes the record it receives,
// raises, and returns the description ("none" when nothing arrived).
template <class Event>
std::string Delivered(CLogger& logger, const std::function<void()>& raise,
                      const std::function<std::string(const Event&)>& describe)
{
    // This value stays when the raiser does not reach its handler, so such a case fails with
    // "none" instead of its expected text.
    std::string seen = "none";
    // The handler refers to seen and describe, which end with this call, while the logger belongs
    // to the caller.
    logger.SetEventHandler(LoggerEventHandler<Event>([&](const Event& e) {
        seen = describe(e);
        // The raw data case expects its raiser to return 1, the value answered here.
        return 1;
    }));
    // The handler has to run before raise returns, because seen is returned straight afterwards.
    raise();
    // An empty handler takes the hook out again. Without this the logger, which the cases share,
    // would keep a handler with references to locals that are gone.
    logger.SetEventHandler(LoggerEventHandler<Event>());
    return seen;
}

// Each row raises one kind of event with distinguishable data and compares the description with a
// fixed text. A new event kind needs a row whose values differ from each other, so that swapped
// fields show up in the text.
TEST(LoggerEvents, EveryRaiserHandsItsHandlerEachDatumInItsField)
{
    CLogger logger(0);
    SEventObjects o;
    auto self = [&](const CLogger* l) { return o.Id(l, logger); };
    // The parameter is long so that codes, flags and run numbers of different integer types print
    // in one decimal form with their sign.
    auto n = [](long v) { return std::to_string(v); };

    struct Case {
        const char* kind;
        // Nothing is raised while the table is built; the closure runs in the loop below and
        // refers to the locals of this test, so it must not outlive them.
        std::function<std::string()> deliver;
        const char* expected;
    };
    const Case cases[] = {
        {"data packet",
         [&] {
             return Delivered<SLoggerDataPacketEvent>(
                 logger, [&] { logger.ReportDataPacket(&o.packet, 1); },
                 [&](const auto& e) { return self(e.logger) + " " + o.Id(e.packet) + " " + n(e.firstFlag); });
         },
         "self packet 1"},
        {"run start",
         [&] {
             // The last two arguments are null and are left out of the description; the run number
             // and the header are what this row checks.
             return Delivered<SLoggerRunStartEvent>(
                 logger, [&] { logger.ReportRunStart(3, &o.first, nullptr, nullptr); },
                 [&](const auto& e) { return self(e.logger) + " " + n(e.run) + " " + o.Id(e.header); });
         },
         "self 3 first"},
        {"data error",
         [&] {
             return Delivered<SLoggerDataErrorEvent>(
                 logger, [&] { logger.ReportDataError(&o.error); },
                 [&](const auto& e) { return self(e.logger) + " " + o.Id(e.error); });
         },
         "self error"},
        {"communications error",
         [&] {
             // The code is the 32-bit pattern 0x8701000F read as a signed number, and the sign
             // must survive. With a 64-bit long, an unsigned 32-bit field would print 2264989711
             // instead.
             return Delivered<SLoggerCommsErrorEvent>(
                 logger, [&] { logger.ReportCommsError(-2029977585L); },
                 [&](const auto& e) { return self(e.logger) + " " + n(e.code); });
         },
         "self -2029977585"},
        {"alarm",
         [&] {
             return Delivered<SLoggerAlarmEvent>(
                 logger, [&] { logger.ReportLoggerAlarm(2); },
                 [&](const auto& e) { return self(e.logger) + " " + n(e.code); });
         },
         "self 2"},
        {"channel change",
         [&] {
             return Delivered<SLoggerChannelChangeEvent>(
                 logger, [&] { logger.ReportChannelChange(&o.first); },
                 [&](const auto& e) { return self(e.logger) + " " + o.Id(e.information); });
         },
         "self first"},
        {"profiles",
         [&] {
             // Two different objects are passed so that exchanged fields would read "self second
             // first".
             return Delivered<SLoggerProfilesEvent>(
                 logger, [&] { logger.ReportProfiles(&o.first, &o.second); },
                 [&](const auto& e) {
                     return self(e.logger) + " " + o.Id(e.sampleProfile) + " " + o.Id(e.probeProfile);
                 });
         },
         "self first second"},
        {"attributes and trigger",
         [&] {
             return Delivered<SLoggerAttributesAndTriggerEvent>(
                 logger, [&] { logger.ReportAttributesAndTrigger(&o.first, &o.second); },
                 [&](const auto& e) { return self(e.logger) + " " + o.Id(e.attributes) + " " + o.Id(e.trigger); });
         },
         "self first second"},
        {"statistics",
         [&] {
             return Delivered<SLoggerStatisticsEvent>(
                 logger, [&] { logger.ReportLoggerStatistics(&o.first); },
                 [&](const auto& e) { return self(e.logger) + " " + o.Id(e.statistics); });
         },
         "self first"},
        {"temperatures",
         [&] {
             return Delivered<SLoggerTemperaturesEvent>(
                 logger, [&] { logger.ReportTemperatures(&o.temperature, &o.second); },
                 [&](const auto& e) { return self(e.logger) + " " + o.Id(e.temperature) + " " + o.Id(e.object); });
         },
         "self temperature second"},
        {"telemetry status",
         [&] {
             return Delivered<SLoggerTelemetryStatusEvent>(
                 logger, [&] { logger.ReportTelemetryStatus(&o.status); },
                 [&](const auto& e) { return self(e.logger) + " " + o.Id(e.status); });
         },
         "self status"},
        {"status code",
         [&] {
             return Delivered<SLoggerStatusCodeEvent>(
                 logger, [&] { logger.ReportStatusCode(7, &o.second); },
                 [&](const auto& e) { return self(e.logger) + " " + n(e.code) + " " + o.Id(e.object); });
         },
         "self 7 second"},
        {"status level",
         [&] {
             // This raiser takes no argument, so the logger is the whole of what can be checked.
             return Delivered<SLoggerStatusLevelEvent>(
                 logger, [&] { logger.ReportStatusLevel(); }, [&](const auto& e) { return self(e.logger); });
         },
         "self"},
        {"message",
         [&] {
             return Delivered<SLoggerMessageEvent>(
                 logger, [&] { logger.ReportLoggerMessage(o.text); },
                 [&](const auto& e) { return self(e.logger) + " " + o.Id(e.text); });
         },
         "self text"},
        {"status flags",
         [&] {
             // 0xBEEF is 48879 and has the top bit of 16 set: a field of signed 16 bits would
             // print -16657.
             return Delivered<SLoggerStatusFlagsEvent>(
                 logger, [&] { logger.ReportLoggerStatusFlags(0xBEEF); },
                 [&](const auto& e) { return self(e.logger) + " " + n(e.flags); });
         },
         "self 48879"},
        {"last error",
         [&] {
             // 0x8001 is 32769; kept in a signed 16-bit field it would print -32767.
             return Delivered<SLoggerLastErrorEvent>(
                 logger, [&] { logger.ReportLoggerLastError(0x8001); },
                 [&](const auto& e) { return self(e.logger) + " " + n(e.code); });
         },
         "self 32769"},
        {"telemetry packet",
         [&] {
             return Delivered<SLoggerTelemetryPacketEvent>(
                 logger, [&] { logger.ReportTelemetryPacket(&o.first); },
                 [&](const auto& e) { return self(e.logger) + " " + o.Id(e.packet); });
         },
         "self first"},
        {"new transmitter",
         [&] {
             // 65535 is the largest unsigned 16-bit number, and would turn into -1 in a signed
             // field of that width.
             return Delivered<SLoggerNewTransmitterEvent>(
                 logger, [&] { logger.ReportNewTransmitter(65535); },
                 [&](const auto& e) { return self(e.logger) + " " + n(e.transmitter); });
         },
         "self 65535"},
        {"telemetry record",
         [&] {
             // Four different magnitudes with alternating signs show both a value in the wrong
             // place and a lost sign.
             return Delivered<SLoggerTelemetryRecordEvent>(
                 logger, [&] { logger.ReportTelemetryRecord(1, -2, 3, -4); },
                 [&](const auto& e) {
                     return self(e.logger) + " " + n(e.values[0]) + " " + n(e.values[1]) + " " + n(e.values[2]) +
                            " " + n(e.values[3]);
                 });
         },
         "self 1 -2 3 -4"},
        {"raw data",
         [&] {
             // The raiser gets the addresses of the pointer and of the length, and the record must
             // carry those same addresses. This row also checks the raiser's return value, from
             // inside the raise step.
             return Delivered<SLoggerRawDataEvent>(
                 logger, [&] { EXPECT_EQ(logger.ReportRawData(&o.bytes, &o.length), 1); },
                 [&](const auto& e) { return self(e.logger) + " " + o.Id(e.data) + " " + o.Id(e.length); });
         },
         "self bytes length"},
    };
    // EXPECT lets the remaining kinds run after a failure, and the kind is added to the message to
    // tell which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(c.deliver(), c.expected) << c.kind;
}

// The alarm is raised three times: before a handler is set, while it is set and after it is
// removed. Only the middle one may count, hence one call at the end.
TEST(LoggerEvents, WithoutAHandlerARaiserDoesNothingAndAnEmptyHandlerRemovesTheHook)
{
    CLogger logger(0);
    EXPECT_EQ(logger.HasEventHandler(kEventLoggerAlarm), 0);
    logger.ReportLoggerAlarm(1);  // nobody listens: nothing happens
    int calls = 0;
    logger.SetLoggerAlarmHandler([&](const SLoggerAlarmEvent&) { return ++calls; });
    EXPECT_EQ(logger.HasEventHandler(kEventLoggerAlarm), 1);
    // Hooks are kept per event kind: setting the alarm handler must not make the status level look
    // handled.
    EXPECT_EQ(logger.HasEventHandler(kEventStatusLevel), 0);
    logger.ReportLoggerAlarm(1);
    // A null handler is the same as an empty one and removes the hook.
    logger.SetLoggerAlarmHandler(nullptr);
    EXPECT_EQ(logger.HasEventHandler(kEventLoggerAlarm), 0);
    logger.ReportLoggerAlarm(1);
    EXPECT_EQ(calls, 1);

    logger.SetTelemetryRecordHandler([](const SLoggerTelemetryRecordEvent&) { return 1; });
    EXPECT_EQ(logger.HasTelemetryRecordHandler(), 1);
    logger.RemoveTelemetryRecordHandler();
    EXPECT_EQ(logger.HasTelemetryRecordHandler(), 0);
}

// A handler that sets a new one for its own event must not be destroyed under its own feet, and
// the new one takes over from the next event on.
TEST(LoggerEvents, AHandlerMayReplaceItselfWhileItRuns)
{
    CLogger logger(0);
    std::string seen;
    // The tag is a string held inside the handler itself, so reading it after the replacement
    // shows whether the running handler still exists.
    logger.SetStatusLevelHandler([&, tag = std::string("first")](const SLoggerStatusLevelEvent&) {
        // The comma expression appends and then returns 1 as the handler's result. The new handler
        // refers to seen, a local of the test, and not to the handler it replaces.
        logger.SetStatusLevelHandler([&](const SLoggerStatusLevelEvent&) { return seen += " second", 1; });
        seen += tag;  // the replaced handler's own state is still whole
        return 1;
    });
    // The first event adds "first" alone and the second adds " second". Were the new handler also
    // run for the event in progress, " second" would appear twice.
    logger.ReportStatusLevel();
    logger.ReportStatusLevel();
    EXPECT_EQ(seen, "first second");
}

}  // namespace
