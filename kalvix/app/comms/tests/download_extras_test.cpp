/*
 * Checks what is copied beside the readings when a run is downloaded: event marks turned into
 * memos, the configuration table, certificates, the debug log and the corrections. Most tests fill
 * a simulated logger in the callback given to Connect, call one of the read functions or
 * CopyLoggerExtras on the session's manager, and then look at the run and at the result's missing
 * flags. The simulated files, tables and areas are raw bytes, so Le32 writes their numbers. The
 * splitting of mark lines and the chaining of corrections are tested without a logger.
 */
#include "kalvix/app/comms/download_extras.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "scripts/loggersim/vek21_service.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace download_extras_test {
namespace {

// Writes the lowest byte first whatever the host's byte order: 0x1000 becomes the bytes 00 10 00
// 00. The result is four bytes long, so replacing four bytes with it keeps a record's length.
std::string Le32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

std::vector<unsigned char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(EventMarkLines, LinesEndWithCrLfOrALoneLf)
{
    struct SCase {
        std::string text;
        std::vector<std::string> lines;
    };
    // A line end closes a line rather than opening a new one, so "5\n6\n" gives two lines, while
    // an empty line in the middle is kept. The NUL case needs its explicit length of 5, as the
    // string would otherwise stop after the 7.
    const SCase cases[] = {
        {"10 a\r\n20 b", {"10 a", "20 b"}},           // no final line end
        {"10\r\n\r\n30\r\n", {"10", "", "30"}},        // an empty line in the middle
        {"5\n6\n", {"5", "6"}},                        // lone LF
        {std::string("7\0x\r\n", 5), {"7?x"}},         // NUL
        {"", {}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(EventMarkLines(Bytes(c.text)), c.lines) << c.text;
}

// GoogleTest builds a new fixture for each test, so options set and memos added in one test do not
// reach the next.
class DownloadExtras : public ::testing::Test
{
protected:
    CCommsSession session;
    CGlobalOptions options;
    CVekfile run;
};

// Marks are in whole seconds and memo positions in milliseconds: 12 gives 12000 and 95 gives
// 95000. The empty line between them still becomes a memo, at time 0, which is why the count is 3.
TEST_F(DownloadExtras, EventMarksBecomeMemosAtTheirTimes)
{
    ASSERT_TRUE(session.Connect([](loggersim::LoggerSimulator& logger) {
        logger.Service().Directories().insert("/Run03");
        logger.Service().Files()["/Run03/EventMarks.txt"] = "12 door\r\n\r\n95";
    }));
    EXPECT_EQ(ReadEventMarks(&session.manager, 3, &run, nullptr), 3);
    ASSERT_EQ(run.GetMemoCount(), 3);
    const std::int64_t expected[] = {12000, 0, 95000};
    for (int i = 0; i < 3; ++i) {
        CMilliseconds time;
        double value = 0;
        run.GetMemo(i)->GetPosition(time, value);
        EXPECT_EQ(time.GetMilliseconds(), expected[i]) << i;
        EXPECT_EQ(run.GetMemo(i)->GetMemoType(), 1);
    }
    // The simulator was given no directory or file for run 4, so nothing is read.
    EXPECT_EQ(ReadEventMarks(&session.manager, 4, &run, nullptr), 0);
}

// A first run whose trigger never came holds only pre-trigger readings:
// the marks count from their end (ten samples a second apart: 10 s), and
// name their own time.
TEST_F(DownloadExtras, EventMarksFollowAFirstRunOfPreTriggerReadingsOnly)
{
    // Two channels share the 20 pre-trigger readings, which makes 10 samples each. At a period of
    // 10, one second, they last 10 s, so the mark at 12 s lands at 22000 ms. With no pre-trigger
    // readings it stays at 12000 ms.
    const struct { std::uint32_t preTrigger; std::int64_t first; } cases[] = {{20, 22000}, {0, 12000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preTrigger);
        // The simulated events differ between the cases, so each one gets its own logger instead
        // of the fixture's session.
        CCommsSession logger;
        ASSERT_TRUE(logger.Connect([&c](loggersim::LoggerSimulator& simulated) {
            loggersim::SimulatedEvent event;
            event.periods[0] = event.periods[1] = 10;
            event.values = 20;
            event.preTrigger = c.preTrigger;
            simulated.Events().SetEvents({event});
            simulated.Service().Directories().insert("/Run00");
            simulated.Service().Files()["/Run00/EventMarks.txt"] = "12 door";
        }));
        CVekfile marked;
        ASSERT_EQ(ReadEventMarks(&logger.manager, 0, &marked, nullptr), 1);
        CMilliseconds time;
        double value = 0;
        marked.GetMemo(0)->GetPosition(time, value);
        EXPECT_EQ(time.GetMilliseconds(), c.first);
        // The position moves but the text does not: it says 12 s in both cases.
        EXPECT_NE(std::string(static_cast<const char*>(marked.GetMemo(0)->GetText())).find("12 s"), std::string::npos);
    }
}

// With a start time in the run and a formatter in the request, the memo text gives the clock time
// of the mark. Noon plus 12 s is 12:00:12, and noon plus 95 s is 12:01:35.
TEST_F(DownloadExtras, AnEventMarkNamesItsTimeOfDayFromTheRunStart)
{
    ASSERT_TRUE(session.Connect([](loggersim::LoggerSimulator& logger) {
        logger.Service().Directories().insert("/Run03");
        logger.Service().Files()["/Run03/EventMarks.txt"] = "12 door\r\n\r\n95";
    }));
    COleDateTime start;
    // The whole part of the value counts days and the fraction is the time of day, so .5 is noon.
    start.m_dt = 45356.5;  // 2024-03-05 12:00
    run.SetStartDateTime(start);
    CUnitsFormatter units;
    units.SetTimeUnit(3);
    // The precondition for the last check: the formatter starts with elapsed times, so the copy
    // has to put back what it switches.
    ASSERT_FALSE(units.IsTimeOfDayFormat());
    // As a download of a type-26 run copies the logger's extras.
    SDownloadExtrasRequest request;
    request.loggerType = 26;
    request.loggerRun = 3;
    request.formatter = &units;
    CopyLoggerExtras(&session.manager, &run, request, &options);
    ASSERT_EQ(run.GetMemoCount(), 3);
    const char* expected[] = {"12:00:12", "12:00:00", "12:01:35"};
    for (int i = 0; i < 3; ++i) {
        const std::string text = static_cast<const char*>(run.GetMemo(i)->GetText());
        // The memo's time stands after its first line end; adding 2 steps over the CR and LF.
        EXPECT_EQ(text.substr(text.find("\r\n") + 2), expected[i]) << text;
    }
    EXPECT_FALSE(units.IsTimeOfDayFormat()) << "the formatter shows elapsed times again";
}

// The 32-bit value at byte 196 of the table decides run flag 4, in the opposite sense: with bit
// 0x1000 set the flag is clear, and with the bit clear the flag is set. The whole table of 244
// bytes is kept in the run either way.
TEST_F(DownloadExtras, TheConfigurationTableIsKeptAndItsTriggerBitRead)
{
    for (const bool bitSet : {false, true}) {
        CCommsSession fresh;
        std::string table(244, '\0');
        table.replace(196, 4, Le32(bitSet ? 0x1000u : 0x0u));
        ASSERT_TRUE(fresh.Connect([](loggersim::LoggerSimulator&) {}));
        fresh.Simulator().SetAnswer("CONF", table);
        CVekfile target;
        ASSERT_EQ(StoreConfigTable(&fresh.manager, &target, 26), 1);
        EXPECT_EQ(target.IsRunFlagSet(4), !bitSet);
        EXPECT_EQ(target.GetConfigBytes().m_bytes.size(), 244u);
    }
    // A request for type 21 answers 0, in contrast to the type 26 requests above.
    EXPECT_EQ(StoreConfigTable(&session.manager, &run, 21), 0);
}

TEST_F(DownloadExtras, AType26RunTakesItsCertificatesAndDebugLog)
{
    ASSERT_TRUE(session.Connect([](loggersim::LoggerSimulator& logger) {
        auto& service = logger.Service();
        service.SetTICount(2);
        for (int ti = 0; ti < 2; ++ti) {
            // The record starts with 17, 2 and, at byte 12, its own length. Its last four bytes,
            // from 1656, hold the serial number, 1000 for the first interface and 1001 for the
            // second.
            std::string record(1660, '\0');
            record.replace(0, 4, Le32(17));
            record.replace(4, 4, Le32(2));
            record.replace(12, 4, Le32(1660));
            record[22] = static_cast<char>(ti + 1);  // two certificates, not one pair
            record.replace(1656, 4, Le32(1000 + static_cast<std::uint32_t>(ti)));
            service.TITables()[{ti, 3}] = record;
        }
        // The log text starts after 20 leading bytes, the same layout the debug log reader is
        // tested with elsewhere.
        service.CalibrationAreas()[23] = std::string(20, '\0') + "log line\r\n";
    }));
    // The log is asked for through this option. The option for applying corrections is left alone,
    // which the last check relies on.
    options.SetDownloadDebugLogWithRun(1);
    SDownloadExtrasRequest request;
    request.loggerType = 26;
    request.numberOfTIs = 2;
    request.firmwareMajor = 1;
    request.firmwareMinor = 2;
    const SDownloadExtrasResult result = CopyLoggerExtras(&session.manager, &run, request, &options);
    EXPECT_FALSE(result.certificatesMissing);
    EXPECT_FALSE(result.debugLogMissing);
    EXPECT_EQ(result.certificates, 2);
    ASSERT_NE(run.GetCalCertInfo(0), nullptr);
    EXPECT_EQ(run.GetCalCertInfo(0)->m_nSerialNumber, 1000);
    EXPECT_FALSE(run.GetDebugLogBytes().m_bytes.empty());
    EXPECT_FALSE(result.correctionsApplied) << "the option is off";
}

// A 21-series logger keeps its calibration certificate (a type 16 in its
// calibration area 17, a type 23 one in each thermocouple interface's table
// 3) and its debug log (area 23): the download takes them and warns of
// nothing; only a logger that lacks one is said to.
TEST_F(DownloadExtras, ALoggersCertificatesAndDebugLogComeWithItsRunUnlessItLacksThem)
{
    // The cases take things away from what the simulator holds by default. Areas are erased by
    // number, 17 for the type 16 certificate and 23 for the log, while the type 23 certificates go
    // with the interface tables. Clearing those tables leaves area 23 in place, so that case
    // expects a missing certificate but no missing log.
    const struct {
        const char* name;
        int type;
        std::vector<int> lacking;
        bool lacksInterfaceCertificates;
        bool certificateMissing, debugLogMissing;
        std::vector<int> serials;
    } cases[] = {
        {"type 16 as the logger keeps them", 16, {}, false, false, false, {123456}},
        {"type 16 without its certificate", 16, {17}, false, true, false, {}},
        {"type 16 without its debug log", 16, {23}, false, false, true, {123456}},
        {"type 16 without either", 16, {17, 23}, false, true, true, {}},
        {"type 23 as the logger keeps them", 23, {}, false, false, false, {123457, 123458}},
        {"type 23 without its interfaces' certificates", 23, {}, true, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCommsSession logger;
        ASSERT_TRUE(logger.Connect([&c](loggersim::LoggerSimulator& simulated) {
            for (int area : c.lacking)
                simulated.Service().CalibrationAreas().erase(area);
            if (c.lacksInterfaceCertificates)
                simulated.Service().TITables().clear();
        }));
        CGlobalOptions withLog;
        withLog.SetDownloadDebugLogWithRun(1);
        CVekfile downloaded;
        SDownloadExtrasRequest request;
        request.loggerType = c.type;
        // The type 23 request names two interfaces, which matches the two serial numbers expected
        // for it; type 16 has its one certificate in the calibration area.
        request.numberOfTIs = c.type == 23 ? 2 : 0;
        const SDownloadExtrasResult result = CopyLoggerExtras(&logger.manager, &downloaded, request, &withLog);
        EXPECT_EQ(result.certificatesMissing, c.certificateMissing);
        EXPECT_EQ(result.debugLogMissing, c.debugLogMissing);
        // The warning text has to be empty exactly when neither record is missing.
        EXPECT_EQ(MissingExtrasWarning(result).IsEmpty(), !c.certificateMissing && !c.debugLogMissing);
        std::vector<int> serials;
        int probes = 0;
        // The certificates are walked by index up to the first null, which ends the list.
        for (int i = 0; downloaded.GetCalCertInfo(i) != nullptr; ++i) {
            serials.push_back(downloaded.GetCalCertInfo(i)->m_nSerialNumber);
            probes += downloaded.GetCalCertInfo(i)->GetNumberOfProbes();
        }
        EXPECT_EQ(serials, c.serials) << "the logger's own";
        // The certificates' probe counts are added up, so the two of a type 23 logger must share
        // the 8 channels without overlap or gap. Without a certificate the sum is 0 and there is
        // nothing to check.
        if (!serials.empty()) {
            EXPECT_EQ(probes, 8) << "every channel certified once";
        }
        if (!c.debugLogMissing) {
            const std::vector<unsigned char>& log = downloaded.GetDebugLogBytes().m_bytes;
            EXPECT_NE(std::string(log.begin(), log.end()).find("Power on"), std::string::npos);
        }
    }
}

// With the option on, the certificates' correction is applied to the run:
// its readings move by the certificate's offsets, not only its correction
// record. The logger's one interface certifies two channels at 100 to
// 500 °C, the first half a degree off.
TEST_F(DownloadExtras, AutoAppliedCertificatesCorrectTheReadings)
{
    ASSERT_TRUE(session.Connect([](loggersim::LoggerSimulator& logger) {
        auto& service = logger.Service();
        service.SetTICount(1);
        std::string record(1660, '\0');
        // Copies the float's bit pattern into an integer so that Le32 can order its bytes: 0.5f is
        // 0x3F000000 and is stored as 00 00 00 3F.
        const auto putFloat = [&record](size_t at, float value) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &value, 4);
            record.replace(at, 4, Le32(bits));
        };
        record.replace(0, 4, Le32(17));
        record.replace(4, 4, Le32(2));
        record.replace(12, 4, Le32(1660));
        record.replace(40, 4, Le32(23));
        record.replace(660, 4, Le32(2));   // type K
        record.replace(664, 4, Le32(2));   // two channels
        // Each list has room for ten set points and five are used, 100 to 500; the rest are filled
        // with 9999. The offsets start at byte 1012, 40 bytes per probe: the first probe gets 0.5
        // at each used set point, the second gets 0, and the other fourteen get 9999 throughout.
        for (int k = 0; k < 10; ++k) {
            putFloat(668 + 4 * static_cast<size_t>(k), k < 5 ? 100.0f * static_cast<float>(k + 1) : 9999.0f);
            putFloat(708 + 4 * static_cast<size_t>(k), k < 5 ? 0.0f : 9999.0f);
            for (int probe = 0; probe < 16; ++probe)
                putFloat(1012 + 40 * static_cast<size_t>(probe) + 4 * static_cast<size_t>(k),
                         probe < 2 && k < 5 ? (probe == 0 ? 0.5f : 0.0f) : 9999.0f);
        }
        // The boards lie 88 bytes apart. Writing at 8 bytes into boards 1 to 3 puts 9999 in the
        // place where board 0 has its first set point, at 668 = 660 + 8.
        for (int board = 1; board < 4; ++board)
            putFloat(660 + 88 * static_cast<size_t>(board) + 8, 9999.0f);
        record.replace(1656, 4, Le32(4242));
        service.TITables()[{0, 3}] = record;
    }));
    // Corrections are applied only with this option on; the certificate test above leaves it off
    // and expects none.
    options.SetAutoApplyLoggerCorrectionWhenDownloading(1);
    // Both probes read 300 throughout, which is one of the certificate's set points, so the
    // expected shift is the table's 0.5 itself with no interpolation between points.
    std::unique_ptr<CVekfile> downloaded = MakeSampleRun(2, 5, [](int, int) { return 300.0; }, false);
    SDownloadExtrasRequest request;
    request.loggerType = 23;
    request.numberOfTIs = 1;
    const SDownloadExtrasResult result = CopyLoggerExtras(&session.manager, downloaded.get(), request, &options);
    ASSERT_TRUE(result.correctionsApplied);
    ASSERT_NE(downloaded->GetProbeCalibrationOffsets(), nullptr);
    // The absolute difference is compared, so the check fixes the size of the shift and leaves its
    // direction open.
    EXPECT_NEAR(std::fabs(downloaded->GetProbeResult(0)->GetValue(2) - 300.0), 0.5, 1e-3) << "the first channel";
    EXPECT_NEAR(downloaded->GetProbeResult(1)->GetValue(2), 300.0, 1e-9) << "the second, without an offset";
}

// A type 24 logger with its areas and interface tables emptied lacks the three records at once:
// pass/fail, certificates and debug log. The warning has to name each of them.
TEST_F(DownloadExtras, WhatCannotBeReadIsNamed)
{
    ASSERT_TRUE(session.Connect([](loggersim::LoggerSimulator& logger) {
        logger.Service().SetTICount(1);
        logger.Service().CalibrationAreas().clear();
        logger.Service().TITables().clear();
    }));
    options.SetDownloadDebugLogWithRun(1);
    SDownloadExtrasRequest request;
    request.loggerType = 24;
    request.numberOfTIs = 1;
    const SDownloadExtrasResult result = CopyLoggerExtras(&session.manager, &run, request, &options);
    EXPECT_TRUE(result.passFailMissing);
    EXPECT_TRUE(result.certificatesMissing);
    EXPECT_TRUE(result.debugLogMissing);
    EXPECT_TRUE(result.AnyMissing());
    const std::string warning = static_cast<const char*>(MissingExtrasWarning(result));
    for (const char* part : {"pass/fail", "certificates", "debug log"})
        EXPECT_NE(warning.find(part), std::string::npos) << part;
    // A default result has nothing missing and so gives no warning.
    EXPECT_TRUE(MissingExtrasWarning(SDownloadExtrasResult()).IsEmpty());
    // One sentence whatever is missing: the records named as a list.
    const struct
    {
        bool passFail, certificates, debugLog;
        const char* text;
    } sentences[] = {
        {false, false, true, "The run was downloaded without the debug log, which could not be read from the logger."},
        {false, true, true,
         "The run was downloaded without the calibration certificates and the debug log, which could not be read "
         "from the logger."},
        {true, true, true,
         "The run was downloaded without the pass/fail parameters, the calibration certificates and the debug log, "
         "which could not be read from the logger."},
    };
    // The result is filled by hand here, so the wording is tested apart from the reading: one name
    // alone, two joined by "and", three with a comma before the last pair.
    for (const auto& sentence : sentences) {
        SDownloadExtrasResult missing;
        missing.passFailMissing = sentence.passFail;
        missing.certificatesMissing = sentence.certificates;
        missing.debugLogMissing = sentence.debugLog;
        EXPECT_EQ(std::string(static_cast<const char*>(MissingExtrasWarning(missing))), sentence.text);
    }
    // Without the read-extras flag nothing is asked for.
    request.readExtras = 0;
    // The same emptied logger reports nothing missing now, because a record that was not asked for
    // does not count as missing.
    EXPECT_FALSE(CopyLoggerExtras(&session.manager, &run, request, &options).AnyMissing());
}

TEST(LoggerCorrections, EachCertificatesProbesFollowTheOnesBefore)
{
    std::vector<CMeasurementCorrection*> corrections;
    for (int c = 0; c < 2; ++c) {
        auto* correction = new CMeasurementCorrection;
        for (unsigned probe = 1; probe <= 2; ++probe) {
            CMeasurementCorrectionProbes set;
            set.AddProbe(probe);
            set.AddSetPoint(CMeasurementCorrectionSetPoint(100, 99, 99));
            correction->AddCorrectionProbes(&set);
        }
        corrections.push_back(correction);
    }
    // The list {4, 2} gives the channels of each certificate. The first keeps probes 1 and 2; the
    // second is moved up by the 4 channels before it, so its probes 1 and 2 become 5 and 6. The
    // shift follows the channel count, not the two probes that have set points, which leaves 3 and
    // 4 without a correction.
    const std::unique_ptr<CMeasurementCorrection> combined = ChainLoggerCorrections(corrections, {4, 2});
    ASSERT_EQ(combined->GetCorrectionProbesCount(), 4);
    EXPECT_EQ(combined->GetLowestProbe(), 1u);
    EXPECT_EQ(combined->GetHighestProbe(), 6u);
    int index = -1;
    EXPECT_TRUE(combined->FindCorrectionProbesForProbe(5, index));
    EXPECT_FALSE(combined->FindCorrectionProbesForProbe(3, index));
    // The test still owns the corrections it passed in, while the combined one has its own owner.
    for (CMeasurementCorrection* correction : corrections)
        delete correction;
}

} // namespace
} // namespace download_extras_test
