// Records of the logger that a run file stores: statistics and the radio
// module settings.
#include "kalvix/logger/logger_statistics.h"
#include "kalvix/logger/rax21.h"

#include "kalvix/testing/model_b_fixture.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>

namespace logger_records_test {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_b::FromBytes;
using model_b::ToBytes;

// Checks two run-file records, the logger statistics and the CRax21 radio settings, through their
// accessors and through the bytes they store. Each storage test builds the expected bytes by hand
// with ArchiveBytes, compares them with what ToBytes produces, and then reads them back with
// FromBytes. The CRax21 tests set public fields directly and ask for derived answers: channel
// frequencies, agreement between two channels, minimum intervals and trim offsets. Where one
// object serves several checks, later expectations depend on the fields set before them.
TEST(LoggerStatistics, ColumnsAnswerOnlyForTheirFields)
{
    // Counter 1 and the first duration have no column 2, and counter 9 has no column -1. All three
    // writes must be dropped, so the object still equals a fresh one.
    CLoggerStatistics stats;
    stats.SetCounter1(2, 5);
    stats.SetCounter9(-1, 5);
    stats.SetFirstDuration(2, CMilliseconds(7));
    EXPECT_EQ(stats, CLoggerStatistics());

    // Column 2 holds just a temperature and a second duration. The temperature written to column 3
    // is dropped and reads back as 0.0.
    stats.SetTemperature(2, CDegreesC(181.25, 1));
    stats.SetSecondDuration(2, CMilliseconds(3600000));
    stats.SetTemperature(3, CDegreesC(1.0, 1));
    stats.SetCounter3(1, 42);
    EXPECT_EQ(stats.GetCounter1(2), 0);
    EXPECT_EQ(stats.GetCounter3(1), 42);
    EXPECT_EQ(stats.GetCounter3(0), 0);
    EXPECT_EQ(stats.GetFirstDuration(2).GetMilliseconds(), 0);
    EXPECT_EQ(stats.GetSecondDuration(2).GetMilliseconds(), 3600000);
    EXPECT_DOUBLE_EQ(stats.GetTemperature(2).GetCelsius(), 181.25);
    EXPECT_DOUBLE_EQ(stats.GetTemperature(3).GetCelsius(), 0.0);
    // Getters accept an index outside the columns as well and answer zero.
    EXPECT_EQ(stats.GetSecondDuration(-1).GetMilliseconds(), 0);

    CLoggerStatistics copy(stats);
    EXPECT_EQ(copy, stats);
    copy.SetCounter9(0, 1);
    EXPECT_FALSE(copy == stats);
}

TEST(LoggerStatistics, StoredFormIs136BytesAfterTheClassRecord)
{
    CLoggerStatistics stats;
    ArchiveBytes expected;
    expected.Class("CLoggerStatistics", 1);
    // Columns 0 and 1 each take 8 + 9 x 4 + 8 + 8 = 60 bytes. Column 2 adds 8 + 8, which gives 2 x
    // 60 + 16 = 136.
    for (int c = 0; c < 2; ++c) {
        stats.SetTemperature(c, CDegreesC(100.5 + c, 1));
        expected.F64(100.5 + c);
        for (int n = 1; n <= 9; ++n) {
            // The value names its own place: counter 9 of column 1 is 91. Two swapped counters or
            // columns would therefore change the bytes.
            stats.SetCounter(n, c, n * 10 + c);
            expected.I32(n * 10 + c);
        }
        stats.SetFirstDuration(c, CMilliseconds(1000LL * (c + 1)));
        stats.SetSecondDuration(c, CMilliseconds(-5LL - c));
        expected.I64(1000LL * (c + 1)).I64(-5LL - c);
    }
    stats.SetTemperature(2, CDegreesC(-40.0, 1));
    // The number needs more than 32 bits, so a duration narrowed on the way to the archive would
    // show.
    stats.SetSecondDuration(2, CMilliseconds(0x123456789ALL));
    expected.F64(-40.0).I64(0x123456789ALL);

    const Bytes stored = ToBytes(stats);
    EXPECT_EQ(stored, expected.bytes);
    // A class record is three 16-bit words (tag, schema, name length), 6 bytes, followed by the 17
    // letters of the class name.
    EXPECT_EQ(stored.size(), 6u + 17u + 136u);

    CLoggerStatistics back;
    ASSERT_TRUE(FromBytes(stored, back));
    EXPECT_EQ(back, stats);

    // A short record fails and leaves what was there.
    CLoggerStatistics kept(stats);
    // The cut falls inside the last 8-byte duration, so the fields before it can still be read and
    // the failure comes at the very end.
    Bytes cut(stored.begin(), stored.end() - 4);
    EXPECT_FALSE(FromBytes(cut, kept));
    EXPECT_EQ(kept, stats);
}

TEST(Rax21, ChannelFrequencies)
{
    // Channels below 30 ignore base and spacing. In the 30s the frequency is base + (channel - 30)
    // x spacing: channel 35 gives 433.0 + 5 x 0.025 = 433.125. A zero spacing or a negative base
    // falls back to 434.04, and channels without a frequency return 0.
    struct Case {
        int channel;
        double base, spacing;
        int ok;
        double frequency;
    } cases[] = {
        {0, 0, 0, 1, 463.525},      {9, 0, 0, 1, 463.975},       {12, 0, 0, 1, 434.215},
        {19, 0, 0, 1, 434.74},      {25, 0, 0, 1, 429.525},      {35, 433.0, 0.025, 1, 433.125},
        {35, 433.0, 0.0, 1, 434.04}, {30, -1.0, 0.025, 1, 434.04}, {45, 433.0, 0.025, 0, 0.0},
        {255, 0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        CRax21 rax;
        rax.m_nChannel = static_cast<unsigned char>(c.channel);
        rax.m_dBaseFrequency = c.base;
        rax.m_dChannelSpacing = c.spacing;
        // Starting at -1.0 shows that a failed call still writes 0.0 to the output.
        double f = -1.0;
        EXPECT_EQ(rax.GetChannelFrequency(&f), c.ok) << c.channel;
        EXPECT_NEAR(f, c.frequency, 1e-9) << c.channel;
    }

    CRax21 custom;
    custom.m_nChannel = 33;
    custom.m_dBaseFrequency = 433.0;
    custom.m_dChannelSpacing = 0.1;
    // A count of 20 is limited to 10.
    custom.SetChannelCount(20);
    EXPECT_EQ(custom.m_nChannelCount, 10);
    custom.SetChannelCount(0);
    // After a count of 0 the plan still has ten entries. It starts at the base frequency, not at
    // the selected channel 33, so entry 9 is 433.0 + 9 x 0.1 = 433.9.
    std::vector<double> plan = custom.GetChannelFrequencies();
    ASSERT_EQ(plan.size(), 10u);
    EXPECT_NEAR(plan[9], 433.9, 1e-9);
    custom.SetChannelCount(4);
    plan = custom.GetChannelFrequencies();
    EXPECT_EQ(plan.size(), 4u);
    // Channel 50 has no plan, so the list is empty whatever the count says.
    custom.m_nChannel = 50;
    plan = custom.GetChannelFrequencies();
    EXPECT_TRUE(plan.empty());
}

TEST(Rax21, ChannelAgreement)
{
    // Channels agree within one group of ten (31 and 39) but not across its edge (9 and 10). The
    // neighbours 40 and 41 do not agree, while 255 agrees from either side.
    struct Case {
        int a, b;
        bool compatible;
    } pairs[] = {{3, 9, true}, {9, 10, false}, {31, 39, true}, {40, 41, false}, {255, 12, true}, {22, 255, true}};
    for (const Case& c : pairs)
        EXPECT_EQ(AreRax21ChannelsCompatible(static_cast<unsigned char>(c.a), static_cast<unsigned char>(c.b)),
                  c.compatible)
            << c.a << "," << c.b;

    CRax21 rax;
    rax.m_nChannel = 32;
    rax.m_nSecondChannel = 32;
    rax.m_dBaseFrequency = rax.m_dSecondBaseFrequency = 433.0;
    rax.m_dChannelSpacing = 0.025;
    // A difference of 1e-10 must count as equal, so spacings are compared with a tolerance.
    rax.m_dSecondChannelSpacing = 0.025 + 1e-10;
    EXPECT_TRUE(rax.HasSameChannel());
    EXPECT_TRUE(rax.HasValidChannels());
    rax.m_nSecondChannelCount = 10;
    EXPECT_TRUE(rax.HasSameFrequencyPlan());
    rax.m_nSecondBandMask = 8;   // the receiver works narrow-band there
    EXPECT_FALSE(rax.HasSameFrequencyPlan());
    // The channel numbers are both still 32. The different spacing alone makes them different
    // channels.
    rax.m_dSecondChannelSpacing = 0.05;
    EXPECT_FALSE(rax.HasSameChannel());

    // Spacing in kHz with a tenths digit.
    struct Spacing {
        double mhz;
        bool fractional;
    } spacings[] = {{0.0125, true}, {0.025, false}, {0.0005, false}, {0.00125, true}};
    // 12.5 and 1.25 kHz count as fractional and 25 kHz does not. 0.5 kHz is expected false despite
    // its tenths digit, so the digit alone does not decide.
    for (const Spacing& s : spacings) {
        rax.m_dChannelSpacing = s.mhz;
        EXPECT_EQ(rax.HasFractionalSpacing(), s.fractional) << s.mhz;
    }
    // Channel 12 has a fixed frequency, so the 12.5 kHz spacing left in the field has no say.
    rax.m_nChannel = 12;
    rax.m_dChannelSpacing = 0.0125;
    EXPECT_FALSE(rax.HasFractionalSpacing());

    rax.SetLinked(1);
    EXPECT_TRUE(rax.IsLinked());
    // Following replaces linking: setting one clears the other.
    rax.SetFollow(1);
    EXPECT_FALSE(rax.IsLinked());
    EXPECT_TRUE(rax.IsFollowing());
}

TEST(Rax21, MinimumIntervalAndTrim)
{
    struct Case {
        int interleaves;
        bool masked;
        int channels, flag;
        long long expected;
    } cases[] = {
        {1, false, 2, 0, 1000},   // 700 raised to the minimum
        {3, true, 4, 0, 5000},    // 3 x 800 x 2 = 4800, up to whole seconds
        {2, false, 2, 0, 2000},   // 1400 rounded up
        {0, true, 3, 1, -900},
        {2, false, 3, 1, 2000},   // 2600 - 600
        {1, true, 1, 1, 1000},    // 800 rounded up
    };
    for (const Case& c : cases) {
        CRax21 rax;
        rax.m_nChannel = 12;
        // Mask value 2 acts on channel 12, as 8 does on channel 32 in the test above.
        rax.m_nBandMask = c.masked ? 2 : 0;
        rax.m_nInterleaveCount = static_cast<unsigned char>(c.interleaves);
        // The row with zero interleaves expects -900, so neither the minimum of 1000 nor the
        // rounding to whole seconds touches it.
        EXPECT_EQ(rax.GetMinimumInterval(c.channels, c.flag), c.expected) << c.interleaves << " " << c.channels;
    }

    CRax21 rax;
    rax.m_nChannel = 12;
    rax.m_nBandMask = 2;   // narrow band: 150 Hz steps
    int hz = 0;
    double ppm = 0.0;
    // 0xFF counts as one step down, yet 0x80 below is 128 steps up, 128 x 150 = 19200. The byte is
    // therefore not a plain signed value.
    ASSERT_EQ(rax.GetFrequencyOffset(0xFF, &hz, &ppm), 1);
    EXPECT_EQ(hz, -150);
    // Hertz divided by the channel frequency in MHz gives parts per million directly.
    EXPECT_NEAR(ppm, -150.0 / 434.215, 1e-12);
    ASSERT_EQ(rax.GetFrequencyOffset(0x80, &hz, &ppm), 1);
    EXPECT_EQ(hz, 19200);
    EXPECT_TRUE(rax.IsTrimWithinLimit(-4.0));
    EXPECT_FALSE(rax.IsTrimWithinLimit(4.2));
    // Without the mask bit a step is 300 Hz, so 3 gives 900, and the trim limit widens enough to
    // admit 4.2.
    rax.m_nBandMask = 0;
    ASSERT_EQ(rax.GetFrequencyOffset(3, &hz, &ppm), 1);
    EXPECT_EQ(hz, 900);
    EXPECT_TRUE(rax.IsTrimWithinLimit(4.2));
    rax.m_nChannel = 60;
    // With no channel frequency the call returns 0 and sets the offset to INT_MAX, so callers must
    // test the result before using it.
    EXPECT_EQ(rax.GetFrequencyOffset(3, &hz, &ppm), 0);
    EXPECT_EQ(hz, INT_MAX);
}

TEST(Rax21, StoredFormAndSchemaOne)
{
    CRax21 rax;
    rax.m_nChannel = 34;
    rax.m_dBaseFrequency = 433.05;
    rax.m_dChannelSpacing = 0.025;
    rax.m_nWordSetting = -2;
    rax.m_nInterleaveCount = 3;
    rax.m_nByteSetting = 7;
    rax.m_nSecondChannel = 36;
    rax.m_dSecondBaseFrequency = 433.1;
    rax.m_dSecondChannelSpacing = 0.05;
    rax.m_nSecondBandMask = 8;
    rax.m_nSecondChannelCount = 6;
    rax.m_nMode = 2;
    rax.m_nChannelCount = 8;
    rax.m_nBandMask = 4;

    ArchiveBytes body;
    // 0x22 is channel 34, 0xFFFE the word setting -2, and 0x24 the second channel 36. The body is
    // 41 bytes; schema 2 appends the second band mask and second channel count to make 43.
    body.Raw("\x22", 1).F64(433.05).F64(0.025).U16(0xFFFE).Raw("\x03\x07\x24", 3).F64(433.1).F64(0.05);
    body.Raw("\x02\x08\x04", 3);
    ArchiveBytes expected;
    expected.Class("CRax21", 2).Raw(body.bytes.data(), body.bytes.size()).Raw("\x08\x06", 2);
    const Bytes stored = ToBytes(rax);
    EXPECT_EQ(stored, expected.bytes);
    EXPECT_EQ(stored.size(), 6u + 6u + 43u);

    CRax21 back;
    ASSERT_TRUE(FromBytes(stored, back));
    EXPECT_EQ(back, rax);

    ArchiveBytes old;
    old.Class("CRax21", 1).Raw(body.bytes.data(), body.bytes.size());
    CRax21 fromOld;
    // Preset to a nonzero value to prove that loading schema 1 resets the field it lacks instead
    // of leaving it alone.
    fromOld.m_nSecondBandMask = 3;
    ASSERT_TRUE(FromBytes(old.bytes, fromOld));
    EXPECT_EQ(fromOld.m_nChannel, 34);
    EXPECT_EQ(fromOld.m_nBandMask, 4);
    EXPECT_EQ(fromOld.m_nSecondBandMask, 0);
    EXPECT_EQ(fromOld.m_nSecondChannelCount, 0);

    ArchiveBytes later;
    // The bytes are those of schema 2. The higher schema number alone must make the load fail.
    later.Class("CRax21", 3).Raw(body.bytes.data(), body.bytes.size()).Raw("\x08\x06", 2);
    EXPECT_FALSE(FromBytes(later.bytes, back));
}

}  // namespace logger_records_test
