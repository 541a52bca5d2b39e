// The link between the logger object and the wizards' handlers: each event
// kind reaches the handlers of its mask bit with its code and its data in
// the payload's places.

#include "kalvix/comms/layer/comms_monitors.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/wizard/ui/logger_adapters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Raises events on a real CLogger through its Report methods and notes what CLoggerCommsLink hands
// to a payload handler registered for the matching mask. Objects are recognised by address, so a
// row passes when the link forwards the caller's own pointer in the right place. The second test
// looks at the hooks themselves: the link occupies them while it lives and gives them back when it
// is destroyed.
TEST(LoggerCommsLink, EachEventReachesItsMaskWithItsDataInThePayloadsPlaces)
{
    CLogger logger(0);
    CLoggerDataPacket packet;
    CDataError error;
    CDataError a;  // any two objects of the logger's records
    CDataError b;
    CDegreesC temperature;
    CTelemetryStatus status;
    const char* text = "memory full";
    // Turns a payload pointer into a word, so that a failure names the object found. Null becomes
    // a dash and an unknown address a question mark. The text is matched by address too: a copy of
    // the string would not pass.
    auto id = [&](const void* p) -> std::string {
        if (p == nullptr)
            return "-";
        if (p == &packet)
            return "packet";
        if (p == &error)
            return "error";
        if (p == &a)
            return "a";
        if (p == &b)
            return "b";
        if (p == &temperature)
            return "temperature";
        if (p == &status)
            return "status";
        if (p == text)
            return "text";
        return "?";
    };

    struct Case {
        const char* kind;
        int mask;
        // The lambdas hold references to the locals above, and they run while those are still in
        // scope.
        std::function<void()> raise;
        const char* expected;  // code, first, second, value
    };
    // Each expected text is code, first, second and value. ReportStatusCode(9, &b) must arrive as
    // code 5 with b first, an empty second place and 9 as the value, hence "5 b - 9". The flags
    // 0xF00D read 61453 in decimal. Of the telemetry record's four numbers just the first, 6,
    // appears in the fields compared.
    const Case cases[] = {
        {"data packet", kCommsMaskDataPacket, [&] { logger.ReportDataPacket(&packet, 1); }, "5 packet - 1"},
        {"run start", kCommsMaskRunStart, [&] { logger.ReportRunStart(4, &a, nullptr, nullptr); }, "4 a - 4"},
        {"data error", kCommsMaskDataError, [&] { logger.ReportDataError(&error); }, "4 error - 0"},
        {"communications error", kCommsMaskCommsError, [&] { logger.ReportCommsError(-77L); }, "4 - - -77"},
        {"alarm", kCommsMaskAlarm, [&] { logger.ReportLoggerAlarm(1); }, "4 - - 1"},
        {"channel change", kCommsMaskChannelChange, [&] { logger.ReportChannelChange(&a); }, "4 a - 0"},
        {"profiles", kCommsMaskProfiles, [&] { logger.ReportProfiles(&a, &b); }, "5 a b 0"},
        // Raised as attributes, trigger; the payload leads with the trigger.
        {"attributes and trigger", kCommsMaskAttributes, [&] { logger.ReportAttributesAndTrigger(&a, &b); },
         "5 b a 0"},
        {"statistics", kCommsMaskStatistics, [&] { logger.ReportLoggerStatistics(&a); }, "4 a - 0"},
        {"temperatures", kCommsMaskTemperatures, [&] { logger.ReportTemperatures(&temperature, &b); },
         "4 temperature b 0"},
        {"telemetry status", kCommsMaskTelemetryStatus, [&] { logger.ReportTelemetryStatus(&status); },
         "4 status - 0"},
        {"status code", kCommsMaskStatusCode, [&] { logger.ReportStatusCode(9, &b); }, "5 b - 9"},
        {"status level", kCommsMaskStatusLevel, [&] { logger.ReportStatusLevel(); }, "3 - - 0"},
        {"message", kCommsMaskMessage, [&] { logger.ReportLoggerMessage(text); }, "4 text - 0"},
        {"status flags", kCommsMaskStatusFlags, [&] { logger.ReportLoggerStatusFlags(0xF00D); }, "4 - - 61453"},
        {"last error", kCommsMaskLastError, [&] { logger.ReportLoggerLastError(12); }, "4 - - 12"},
        {"telemetry packet", kCommsMaskTelemetryPacket, [&] { logger.ReportTelemetryPacket(&b); }, "4 b - 0"},
        {"new transmitter", kCommsMaskNewTransmitter, [&] { logger.ReportNewTransmitter(513); }, "4 - - 513"},
        {"telemetry record", kCommsMaskTelemetryRecord, [&] { logger.ReportTelemetryRecord(6, 7, 8, 9); },
         "4 - - 6"},
    };
    // Built after the logger and therefore destroyed before it, so the link can still release its
    // hooks on a live logger.
    CLoggerCommsLink link(&logger);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<std::string> seen;
        const int index = link.RegisterPayloadHandler(
            [&](int code, const SCommsEventPayload& payload) {
                EXPECT_EQ(payload.logger, &logger);
                seen.push_back(std::to_string(code) + " " + id(payload.first) + " " + id(payload.second) + " " +
                               std::to_string(payload.value));
                return 1;
            },
            c.mask);
        c.raise();
        // The handler writes to this pass's vector, so it is taken off before that vector goes out
        // of scope and before the next row registers its own.
        link.UnregisterEventHandler(index);
        // Comparing the whole vector also demands exactly one call: an event that is lost or
        // delivered twice fails here.
        EXPECT_EQ(seen, std::vector<std::string>{c.expected});
    }
}

TEST(LoggerCommsLink, TheLinkFillsEveryHookButTheRawDataAndEmptiesThemWhenItGoes)
{
    CLogger logger(0);
    {
        // The inner block ends the link's life while the logger lives on, so the hooks can be
        // examined again afterwards.
        CLoggerCommsLink link(&logger);
        for (int event = 0; event < kLoggerEventCount; ++event)
            EXPECT_EQ(logger.HasEventHandler(static_cast<ELoggerEvent>(event)), event == kEventRawData ? 0 : 1)
                << event;
    }
    // A hook left filled would let the logger call into a link that no longer exists.
    for (int event = 0; event < kLoggerEventCount; ++event)
        EXPECT_EQ(logger.HasEventHandler(static_cast<ELoggerEvent>(event)), 0) << event;
}

}  // namespace
