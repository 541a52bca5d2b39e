#include "kalvix/model/legacy/v4_vek_file.h"
#include "kalvix/model/legacy/tests/v4_vek_writer.h"

#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

namespace v4_vek_file_test {

using v4_vek_writer::V4Data;
using v4_vek_writer::V4Writer;

// Reads one pass of the bytes; the record count taken.
int ReadPass(CV4VekFile& file, std::vector<uint8_t>& bytes, int pass, const char* path = "C:\\Runs\\B9917302.VEK",
    ULONGLONG* endPosition = nullptr)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SetPass(pass);
    file.SetPath(path);
    const int count = file.ReadFile(mem);
    if (endPosition)
        *endPosition = mem.GetPosition();
    return count;
}

// A minimal valid pass 1: the three global records and the given probes.
V4Writer MinimalRun(const std::vector<unsigned>& channels = {1, 2})
{
    V4Writer w;
    w.Global0(0, 3, 47).Global0(1, 3, 47).Global1(1, 1, 10, 0, 100, channels).Global2(1);
    return w;
}

TEST(V4VekFile, EmptyStreamAndEndMarker)
{
    std::vector<uint8_t> bytes = {0, 0, 0};
    CV4VekFile file(0);
    ULONGLONG end = 0;
    EXPECT_EQ(ReadPass(file, bytes, 1, "X.VEK", &end), 0);
    EXPECT_EQ(end, 3u);
    EXPECT_FALSE(file.IsValid());

    // Nothing after the end marker is read.
    V4Writer w = MinimalRun();
    w.End().Probe(1, 1, {2500});
    CV4VekFile run(0);
    ReadPass(run, w.Bytes(), 1);
    EXPECT_EQ(run.GetProbeCount(), 0);
}

TEST(V4VekFile, DamagedFramesEndTheStreamKeepingWhatCameBefore)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> tail;
    };
    const Case cases[] = {
        {"bad length check byte", {0x00, 0x18, 0x00}},
        {"length below the header", {0x00, 0x05, 0xFB, 0x00, 0x01, 0xFF}},
        {"length of one", {0x00, 0x01, 0xFF}},
        {"short header", {0x00, 0x18, 0xE8, 0x00}},
        {"data shorter than its length", {0x0F, 0xF0, 0x01, 0x00, 0x01, 0xFF, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 'a'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        V4Writer w = MinimalRun();
        w.Probe(1, 1, {2500, 2600});
        w.Bytes().insert(w.Bytes().end(), c.tail.begin(), c.tail.end());
        w.Probe(1, 2, {2500});
        CV4VekFile file(0);
        EXPECT_EQ(ReadPass(file, w.Bytes(), 1), 4);
        EXPECT_EQ(file.GetProbeCount(), 1);
        EXPECT_TRUE(file.IsValid());
    }
}

TEST(V4VekFile, BadTypeWordSkipsTheDataAndStops)
{
    V4Writer w = MinimalRun();
    w.Checked(16);
    w.Raw({0x00, 0x01, 0x00});  // bad check byte in the type word
    w.Word(1);
    w.Word(0);
    w.Word(0);
    w.Raw({1, 2, 3, 4});
    w.Probe(1, 1, {2500});
    w.End();
    CV4VekFile file(0);
    EXPECT_EQ(ReadPass(file, w.Bytes(), 1), 3);
    EXPECT_EQ(file.GetProbeCount(), 0);
}

TEST(V4VekFile, SampleDecoding)
{
    V4Writer w;
    w.Global0(1, 3, 47).Global1(1, 1, 10, 0, 100, {1, 2, 3}).Global2(1);
    w.Probe(1, 1, {248, 249, 255}, 1);
    w.Probe(1, 2, {2534, 0xFFFC}, 0);
    w.Probe(1, 3, {2534}, 7);
    w.End();
    CV4VekFile file(0);
    ReadPass(file, w.Bytes(), 1);
    ASSERT_EQ(file.GetProbeCount(), 3);
    EXPECT_DOUBLE_EQ(file.GetSample(0, 0).GetCelsius(), 0.2);
    EXPECT_DOUBLE_EQ(file.GetSample(0, 1).GetCelsius(), 8999999999999997.0);
    EXPECT_DOUBLE_EQ(file.GetSample(0, 2).GetCelsius(), 8999999999999999.0);
    EXPECT_DOUBLE_EQ(file.GetSample(0, 3).GetCelsius(), 8999999999999994.0);  // past the count
    EXPECT_DOUBLE_EQ(file.GetSample(1, 0).GetCelsius(), 2.5);
    EXPECT_DOUBLE_EQ(file.GetSample(1, 1).GetCelsius(), 8999999999999993.0);
    EXPECT_DOUBLE_EQ(file.GetSample(2, 0).GetCelsius(), 8999999999999994.0);  // unknown format
    EXPECT_EQ(file.GetSampleInterval().GetMilliseconds(), 1000);
    EXPECT_EQ(file.GetTotalSampleCount(), 3 + 2 + 1);

    V4Writer hundred;
    hundred.Global0(1, 3, 47).Global1(1, 100, 1, 0, 100, {1}).Global2(1).Probe(1, 1, {2534}).End();
    CV4VekFile scaled(0);
    ReadPass(scaled, hundred.Bytes(), 1);
    EXPECT_DOUBLE_EQ(scaled.GetSample(0, 0).GetCelsius(), 2534.0);
}

TEST(V4VekFile, SampleCountIsCutToTheData)
{
    V4Writer w = MinimalRun();
    w.Probe(1, 1, {2500, 2600}, 0, 60000).End();
    CV4VekFile file(0);
    ReadPass(file, w.Bytes(), 1);
    ASSERT_EQ(file.GetProbeCount(), 1);
    EXPECT_EQ(file.GetProbe(0)->GetSampleCount(), 2u);
    EXPECT_DOUBLE_EQ(file.GetSample(0, 5).GetCelsius(), 8999999999999994.0);
}

TEST(V4VekFile, ProbesAreNumberedByTheUsedChannels)
{
    struct Case
    {
        std::vector<unsigned> channels;
        int probes;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {{0xFFFF, 2, 0xFFFF, 4}, 3, {2, 4, 13}},
        {{5, 0xFFFF, 7}, 2, {1, 3}},
    };
    for (const Case& c : cases) {
        V4Writer w = MinimalRun(c.channels);
        for (int p = 0; p < c.probes; ++p)
            w.Probe(1, static_cast<unsigned>(11 + p), {2500});
        w.End();
        CV4VekFile file(0);
        ReadPass(file, w.Bytes(), 1);
        ASSERT_EQ(file.GetProbeCount(), c.probes);
        for (int p = 0; p < c.probes; ++p)
            EXPECT_EQ(file.GetProbeNumber(p), c.numbers[static_cast<size_t>(p)]) << p;
    }
}

TEST(V4VekFile, SummaryModeKeepsOnlyIndexRecords)
{
    V4Writer w = MinimalRun();
    w.TextRecord(1, 1, 0, 0, "Line 3");
    for (unsigned p = 0; p < 50; ++p)
        w.Probe(1, p + 1, std::vector<unsigned>(20, 2500));
    w.TextRecord(1, 1, 2, 0, "probe two");
    w.TextRecord(6, 1, 0, 2, "Board A");
    w.TextRecord(6, 1, 0, 3, "Hall 1");
    w.Columns(1, 13, {"500"}, 1);
    w.End();
    const size_t endMarker = w.Bytes().size() - 3;
    CV4VekFile file(1);
    ULONGLONG end = 0;
    EXPECT_EQ(ReadPass(file, w.Bytes(), 1, "C:\\B9917302.VEK", &end), 3 + 1 + 50 + 4);
    EXPECT_EQ(end, endMarker + 3);
    EXPECT_EQ(file.GetProbeCount(), 0);
    EXPECT_EQ(file.GetProcessCount(), 0);
    EXPECT_EQ(file.GetGlobal1(), nullptr);
    ASSERT_NE(file.GetGlobal0(), nullptr);
    EXPECT_EQ(file.GetGlobal0()->GetDeviceType(), 3);
    EXPECT_STREQ(file.GetRunTitle().GetString(), "Line 3");
    EXPECT_EQ(file.GetTextCount(), 2);
    EXPECT_STREQ(file.GetText(1)->GetText().GetString(), "probe two");
    EXPECT_STREQ(file.GetProductName().GetString(), "Board A");
    EXPECT_STREQ(file.GetBuildingName().GetString(), "");
    EXPECT_TRUE(file.IsValid());
}

TEST(V4VekFile, PassesAndValidity)
{
    V4Writer w = MinimalRun();
    w.Probe(1, 1, {2500}).End();
    CV4VekFile file(0);
    EXPECT_EQ(ReadPass(file, w.Bytes(), 0), 1);
    EXPECT_TRUE(file.IsValid());
    EXPECT_EQ(ReadPass(file, w.Bytes(), 1), 4);
    EXPECT_TRUE(file.IsValid());
    EXPECT_EQ(ReadPass(file, w.Bytes(), 2), 0);
    EXPECT_FALSE(file.IsValid());

    // Only pass 1 records: pass 0 takes none.
    V4Writer only;
    only.Global0(1, 3, 47).End();
    CV4VekFile onlyOne(0);
    EXPECT_EQ(ReadPass(onlyOne, only.Bytes(), 0), 0);

    // A pass-2 record is never valid.
    V4Writer second = MinimalRun();
    second.Global0(2, 3, 47).Probe(2, 1, {2500}).End();
    CV4VekFile two(0);
    EXPECT_EQ(ReadPass(two, second.Bytes(), 2), 2);
    EXPECT_FALSE(two.IsValid());

    // A set-up file holds no probes.
    struct Case
    {
        const char* path;
        bool valid;
    };
    const Case cases[] = {{"C:\\Runs\\SETUP1.VEK", true}, {"C:\\Runs\\B9917302.VEK", false},
        {"C:\\Runs\\setup1.VEK", false}, {"", false}};
    V4Writer setup = MinimalRun();
    setup.End();
    for (const Case& c : cases) {
        CV4VekFile f(0);
        ReadPass(f, setup.Bytes(), 1, c.path);
        EXPECT_EQ(f.IsValid(), c.valid) << c.path;
    }
}

TEST(V4VekFile, RefusedRecordsAndFinders)
{
    V4Writer w = MinimalRun();
    w.Record(3, 1, 0, 0, V4Data(4));
    w.Record(4, 1, 0, 0, V4Data(4));
    w.Record(8, 1, 0, 0, V4Data(4));
    w.Record(0, 1, 0, 5, V4Data(4));
    w.Record(2, 1, 0, 24, V4Data(100));
    w.Record(2, 1, 0, 24, V4Data(100));
    w.TextRecord(5, 1, 0, 1, "Operator One");
    w.TextRecord(5, 1, 0, 3, "C:\\Curves\\IDL1.VEK");
    w.Record(7, 1, 0, 3, V4Data(30).Text(4, "C:\\Curves\\TOL1.VEK"));
    w.Record(7, 1, 0, 2, V4Data(30).Text(4, "C:\\Runs\\B9917303.VEK"));
    w.Probe(1, 1, {2500}).End();
    CV4VekFile file(0);
    EXPECT_EQ(ReadPass(file, w.Bytes(), 1), 3 + 2 + 4 + 1);
    EXPECT_NE(file.FindProcess(24, 2), nullptr);
    EXPECT_EQ(file.FindProcess(24, 3), nullptr);
    EXPECT_EQ(file.GetArchive(0), nullptr);
    bool thrown = false;
    try {
        file.GetUser(5);
    } catch (CException* e) {
        e->Delete();
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    EXPECT_STREQ(file.GetOperatorName().GetString(), "Operator One");
    EXPECT_STREQ(file.GetIdealCurveFileName().GetString(), "C:\\Curves\\IDL1.VEK");
    // A user record 3 of the wrong kind does not fall back to the user text.
    EXPECT_STREQ(file.GetToleranceCurveFileName().GetString(), "");
    EXPECT_STREQ(file.GetOverlayFileName().GetString(), "C:\\Runs\\B9917303.VEK");
}

TEST(V4VekFile, ShortRecordsReadAsDefaults)
{
    V4Writer w;
    w.Record(0, 1, 0, 0, V4Data(2)).Record(0, 1, 0, 1, V4Data(0)).Record(0, 1, 0, 2, V4Data(1));
    w.Record(0, 1, 1, 0, V4Data(5)).End();
    CV4VekFile file(0);
    EXPECT_EQ(ReadPass(file, w.Bytes(), 1), 4);
    EXPECT_EQ(file.GetGlobal0()->GetIDNumber(), 0);
    EXPECT_EQ(file.GetGlobal0()->DateTimeStamp().GetYear(), 1950);
    EXPECT_EQ(file.GetGlobal1()->GetChannelCount(), 0u);
    EXPECT_EQ(file.GetGlobal1()->GetSampleInterval().GetMilliseconds(), 0);
    EXPECT_DOUBLE_EQ(file.GetGlobal2()->GetRangeHigh().GetCelsius(), 0.0);
    EXPECT_EQ(file.GetProbe(0)->GetSampleCount(), 0u);
    EXPECT_EQ(file.GetProbe(0)->GetSampleFormat(), 3u);
}

TEST(V4VekFile, GlobalRecordFields)
{
    V4Writer w;
    w.Global0(1, 4, 1234, "M49VN59", 4, 0).Global1(1, 1, 10, -5, 50, {1}, 1).Global2(1, 2, 2250, 15000, 1000);
    w.End();
    CV4VekFile file(0);
    ReadPass(file, w.Bytes(), 1);
    EXPECT_EQ(file.GetGlobal0()->GetDeviceType(), 255);
    EXPECT_STREQ(file.GetGlobal0()->GetVersion().GetString(), "4.0");
    EXPECT_EQ(file.GetGlobal0()->GetIDNumber(), 1234);
    EXPECT_EQ(file.GetGlobal0()->DateTimeStamp().GetYear(), 2049);
    EXPECT_EQ(file.GetGlobal1()->GetProbeType(), 7);
    EXPECT_EQ(file.GetGlobal1()->GetScaleOffset(), -5);
    EXPECT_EQ(file.GetGlobal1()->GetSampleInterval().GetMilliseconds(), 500);
    EXPECT_EQ(file.GetGlobal2()->GetStartMode(), 3);
    EXPECT_DOUBLE_EQ(file.GetGlobal2()->GetStartTemperature().GetCelsius(), 25.0);
    EXPECT_DOUBLE_EQ(file.GetGlobal2()->GetRangeHigh().GetCelsius(), 1300.0);
    EXPECT_DOUBLE_EQ(file.GetGlobal2()->GetRangeLow().GetCelsius(), -100.0);
}

}  // namespace v4_vek_file_test
