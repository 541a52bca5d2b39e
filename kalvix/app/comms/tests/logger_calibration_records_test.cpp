/*
 * Checks how calibration records are read from and written to a logger: the pass/fail record in
 * area 14, certificates in area 17 and the debug log in area 23. The tests put hand-built bytes
 * into a simulated logger's areas and then call the reading functions, or read and write back and
 * look at what the logger holds. Le32 and ReadLe32 are the two directions of the same byte order,
 * and PassFailRecord builds the input for the area 14 tests.
 */
#include "kalvix/app/comms/logger_calibration_records.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/model/recipes/logger_pass_fail_block.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "scripts/loggersim/vek21_service.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace logger_calibration_records_test {
namespace {

std::string Le32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

std::uint32_t ReadLe32(const std::string& bytes, size_t at)
{
    // Starts from the highest byte and shifts it up, so 0E 00 00 00 reads as 14. The cast to
    // unsigned char matters where char is signed: a byte of FF would otherwise widen to -1 and set
    // the upper bits.
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// A pass/fail record of the layout given, with one probe selection.
std::string PassFailRecord(int version, std::uint64_t mask, int count)
{
    // Version 1 is 181 bytes long with one mask, at 104, and a one-byte count at 176. The other
    // layout is 208 bytes with three masks, at 104, 184 and 196, and three four-byte counts, at
    // 176, 192 and 204.
    std::string record(version == 1 ? 181 : 208, '\0');
    record.replace(0, 4, Le32(14));
    record.replace(4, 4, Le32(static_cast<std::uint32_t>(version)));
    record.replace(104, 4, Le32(static_cast<std::uint32_t>(mask)));
    record.replace(108, 4, Le32(static_cast<std::uint32_t>(mask >> 32)));
    if (version == 1) {
        record[176] = static_cast<char>(count);
    } else {
        for (size_t at : {176u, 192u, 204u})
            record.replace(at, 4, Le32(static_cast<std::uint32_t>(count)));
        // The second and third mask get their low half here and keep zeros above it, which is
        // enough for the small masks these tests use.
        record.replace(184, 4, Le32(static_cast<std::uint32_t>(mask)));
        record.replace(196, 4, Le32(static_cast<std::uint32_t>(mask)));
    }
    return record;
}

class CalibrationRecords : public ::testing::Test
{
protected:
    // It returns void because ASSERT_TRUE needs that. A failed connection is recorded and leaves
    // this helper, not the test that called it.
    void Connect(const std::function<void(loggersim::LoggerSimulator&)>& setup)
    {
        ASSERT_TRUE(session.Connect(setup));
    }
    // Reads the record 14 the simulator holds, writes it back and returns
    // what the logger then holds.
    std::string ReadAndWriteBack()
    {
        // The parameters object carries the record from the read to the write, so a test sees what
        // survives the round trip and what the write adds.
        COvenPassFailParameters parameters;
        EXPECT_EQ(ReadLoggerPassFailParameters(&session.manager, &parameters, &options), 1);
        EXPECT_NE(WriteLoggerPassFailParameters(&session.manager, &parameters, 1, &options), 0);
        return session.Simulator().Service().CalibrationAreas()[14];
    }
    CCommsSession session;
    CGlobalOptions options;
};

// The one selection of a version 1 record, five probes with mask 0x1F, has to appear in all three
// places of the wider layout. The version field still reads 1 after the widening.
TEST_F(CalibrationRecords, AVersion1PassFailRecordIsWidenedWithItsSelectionCopied)
{
    Connect([](loggersim::LoggerSimulator& logger) {
        logger.Service().CalibrationAreas()[14] = PassFailRecord(1, 0x1F, 5);
    });
    CLoggerPassFailBlock block;
    ASSERT_EQ(ReadLoggerPassFailBlock(&session.manager, &block, &options), 1);
    EXPECT_EQ(block.GetU32(4), 1u);
    for (size_t at : {104u, 184u, 196u})
        EXPECT_EQ(block.GetMask(at), 0x1Fu) << at;
    for (size_t at : {176u, 192u, 204u})
        EXPECT_EQ(block.GetU32(at), 5u) << at;
}

TEST_F(CalibrationRecords, UnusableProbeCountsReadAsTheDefaultWithAllProbes)
{
    // Counts of 0 and 17 are both unusable. The mask of 0x3 is then dropped along with the count,
    // and all three selections become 8 probes with mask 0xFF.
    for (const int count : {0, 17}) {
        CCommsSession fresh;
        ASSERT_TRUE(fresh.Connect([count](loggersim::LoggerSimulator& logger) {
            logger.Service().CalibrationAreas()[14] = PassFailRecord(2, 0x3, count);
        }));
        CLoggerPassFailBlock block;
        // Set before the read, so that the default is taken with type 25 as the last logger.
        options.SetLastLoggerType(25);
        ASSERT_EQ(ReadLoggerPassFailBlock(&fresh.manager, &block, &options), 1);
        for (size_t at : {176u, 192u, 204u})
            EXPECT_EQ(block.GetU32(at), 8u) << count << " at " << at;
        for (size_t at : {104u, 184u, 196u})
            EXPECT_EQ(block.GetMask(at), 0xFFu) << count << " at " << at;
    }
}

TEST_F(CalibrationRecords, AWrittenRecordCarriesTagVersionAndMarkers)
{
    Connect([](loggersim::LoggerSimulator& logger) {
        logger.Service().CalibrationAreas()[14] = PassFailRecord(2, 0x1, 1);
    });
    const std::string written = ReadAndWriteBack();
    // PassFailRecord leaves bytes 8 to 19 at zero, so the date and the two values after it come
    // from the code under test and not from the input.
    EXPECT_EQ(ReadLe32(written, 0), 14u);
    EXPECT_EQ(ReadLe32(written, 4), 2u);
    EXPECT_EQ(ReadLe32(written, 8), PackCalibrationDateTime(std::time(nullptr)));
    EXPECT_EQ(ReadLe32(written, 12), 0x10000u);
    EXPECT_EQ(ReadLe32(written, 16), 0xFFFFFF00u);
}

// An unknown version, here 3, answers 0 like a null manager or null options, so a caller sees one
// kind of failure.
TEST_F(CalibrationRecords, AnUnknownVersionOrNoLoggerReadsNothing)
{
    Connect([](loggersim::LoggerSimulator& logger) {
        logger.Service().CalibrationAreas()[14] = PassFailRecord(3, 0x1, 1);
    });
    COvenPassFailParameters parameters;
    EXPECT_EQ(ReadLoggerPassFailParameters(&session.manager, &parameters, &options), 0);
    EXPECT_EQ(ReadLoggerPassFailParameters(nullptr, &parameters, &options), 0);
    EXPECT_EQ(ReadLoggerPassFailParameters(&session.manager, &parameters, nullptr), 0);
}

TEST(CalibrationDate, TheHeaderPacksYearMonthDayHourAndMinute)
{
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 3;
    when.tm_hour = 14;
    when.tm_min = 5;
    when.tm_isdst = -1;
    const std::uint32_t packed = PackCalibrationDateTime(std::mktime(&when));
    // The year keeps its low 7 bits, so 2024 is stored as 104. Below it lie the month in 4 bits,
    // the day in 5, the hour in 5 and the minute in 6, which makes 0x6831B85 for this date. The
    // month is stored from 1, although tm_mon counts from 0.
    EXPECT_EQ(packed >> 20, 2024u & 0x7F);
    EXPECT_EQ((packed >> 16) & 0xF, 3u);
    EXPECT_EQ((packed >> 11) & 0x1F, 3u);
    EXPECT_EQ((packed >> 6) & 0x1F, 14u);
    EXPECT_EQ(packed & 0x3F, 5u);
}

// The log starts 20 bytes into its area, behind a header left at zero here.
std::string DebugArea(const std::string& log)
{
    return std::string(20, '\0') + log;
}

TEST_F(CalibrationRecords, TheDebugLogIsCutAtItsFirstPairOfFFBytes)
{
    struct SCase {
        const char* name;
        std::string log;
        int answer;
        std::string kept;
    };
    // In the first case the log ends before the FF pair and is kept with a closing NUL, 8 bytes
    // for 7 characters. A log without the pair is kept as it is, with no NUL added. A pair at the
    // very start means there is no log: the answer is 0 and the run keeps nothing, whatever
    // follows.
    const SCase cases[] = {
        {"cut", std::string("boot ok\xFF\xFF junk", 15), 1, std::string("boot ok\0", 8)},
        {"whole", "no end marker", 1, "no end marker"},
        {"first block erased", std::string("\xFF\xFF", 2) + std::string(600, 'x'), 0, ""},
    };
    for (const SCase& c : cases) {
        CCommsSession fresh;
        ASSERT_TRUE(fresh.Connect([&c](loggersim::LoggerSimulator& logger) {
            logger.Service().CalibrationAreas()[23] = DebugArea(c.log);
        }));
        CVekfile run;
        EXPECT_EQ(ReadLoggerDebugLog(&fresh.manager, &run, 23), c.answer) << c.name;
        const std::vector<unsigned char>& log = run.GetDebugLogBytes().m_bytes;
        EXPECT_EQ(std::string(log.begin(), log.end()), c.kept) << c.name;
    }
}

TEST_F(CalibrationRecords, CertificatesOfTIsAndOfTheLogger)
{
    // Area 17 is taken away, so the type 25 read below finds no certificate.
    Connect([](loggersim::LoggerSimulator& logger) { logger.Service().CalibrationAreas().erase(17); });
    std::vector<CCalCertInfo*> list;
    // A TI logger that reports no TI reads nothing and succeeds.
    EXPECT_EQ(ReadLoggerCalibrations(&session.manager, 0, list, 23, 1, 2), 1);
    EXPECT_TRUE(list.empty());
    // Without a record 17 the single certificate fails and nothing is added.
    EXPECT_EQ(ReadLoggerCalibrations(&session.manager, 0, list, 25, 1, 2), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(ReadLoggerCalibrations(nullptr, 0, list, 25, 1, 2), 0);
}

TEST_F(CalibrationRecords, RunSlotsThatAreNotCertificatesAreSkipped)
{
    Connect([](loggersim::LoggerSimulator& logger) {
        // A header of 32 bytes is followed by 6528 bytes per run position, two slots of 3264 each.
        // Position 1 therefore starts at 6560 and its second slot at 9824.
        std::string area(32 + 6528 * 2, '\0');
        // Run position 1: slot 0 empty (-1 at 16), slot 1 tagged 16.
        const size_t slot0 = 32 + 6528;
        area.replace(slot0, 4, Le32(17));
        // Slot 0 has the right tag, 17, so it is the -1 alone that makes it count as empty; slot 1
        // is turned down for its tag.
        area.replace(slot0 + 16, 4, Le32(0xFFFFFFFFu));
        area.replace(slot0 + 3264, 4, Le32(16));
        logger.Service().CalibrationAreas()[17] = area;
    });
    std::vector<CCalCertInfo*> list;
    ReadRunCalibrations(&session.manager, 1, list, 1, 2);
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace logger_calibration_records_test
