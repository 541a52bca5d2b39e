/*
 * Checks the values that CV4VekFile derives from the records of a run, such as board size, line
 * speed, zone table and memos. A test starts from the global records of BaseRun, adds the records
 * under study, and hands the writer to Read, which ends the stream and parses it from memory.
 * Several values rest on others: zone boundaries given as samples, and memos and features given in
 * millimetres, are converted with the line speed. Many cases leave records out on purpose, to fix
 * which source is used next and what the final default is.
 */
#include "kalvix/model/legacy/v4_vek_file.h"
#include "kalvix/model/legacy/tests/v4_vek_writer.h"

#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace v4_vek_values_test {

using v4_vek_writer::V4Data;
using v4_vek_writer::V4Writer;

constexpr unsigned kProcess = 2;

// Global records of a run with two probes sampled every second (interval
// 100 × 10 ms), a device of type 3 with 12 channels and the range 0-1300 °C.
V4Writer BaseRun(int32_t id = 47)
{
    V4Writer w;
    // The limits are raw temperatures, tenths of a degree shifted by 200: 15000 / 10 - 200 = 1300
    // and 2000 / 10 - 200 = 0.
    w.Global0(1, 3, id).Global1(1, 1, 10, 0, 100, std::vector<unsigned>(12, 1)).Global2(1, 1, 2500, 15000, 2000);
    return w;
}

// Entry sample 10, exit sample 110 (both zero-terminated texts).
V4Data OvenStart(const std::string& entry = "10", const std::string& exit = "110")
{
    // The columns are ten bytes wide and the buffer is zero-filled, so a text of up to nine
    // characters keeps its terminator.
    return V4Data(30).Text(2, entry).Text(12, exit);
}

// Appends the end mark to the writer itself, so a writer can be read only once and needs all its
// records before this call.
void Read(CV4VekFile& file, V4Writer& w)
{
    w.End();
    std::vector<uint8_t>& bytes = w.Bytes();
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    // Pass 1 is the pass that BaseRun gives its records. The path is just a name here, since the
    // bytes come from memory.
    file.SetPass(1);
    file.SetPath("C:\\Runs\\B9917302.VEK");
    file.ReadFile(mem);
}

TEST(V4VekValues, BoardSize)
{
    struct Case
    {
        const char* name;
        std::function<void(V4Writer&)> records;
        double length, width;
    };
    // Orientation 0 swaps the two stored sizes and orientation 1 keeps them. In the offset cases f
    // equals the gap between the grid bytes of the two probes, 7 - 2 = 5 and 5 - 2 = 3; without
    // those bytes the offsets are not used and the default of 1000 stays. An XYInfo record that is
    // too short still counts as present: its missing fields read as 0, and the default does not
    // apply.
    const Case cases[] = {
        {"XYInfo orientation 0", [](V4Writer& w) { w.Record(kProcess, 1, 0, 21, V4Data(8).U8(3, 0).U16(4, 300).U16(6, 200)); }, 200, 300},
        {"XYInfo orientation 1", [](V4Writer& w) { w.Record(kProcess, 1, 0, 21, V4Data(8).U8(3, 1).U16(4, 300).U16(6, 200)); }, 300, 200},
        {"no records", [](V4Writer&) {}, 1000, 1000},
        {"BoardSize", [](V4Writer& w) { w.Columns(1, 10, {"250"}); }, 250, 250},
        {"offsets, f = 5", [](V4Writer& w) {
             w.Columns(1, 12, {"10", "25"});
             w.Record(kProcess, 1, 0, 5, V4Data(4).U8(0, 0).U8(1, 2).U8(2, 0).U8(3, 7));
         }, 50, 50},
        {"offsets, f = 3", [](V4Writer& w) {
             w.Columns(1, 12, {"10", "25"});
             w.Record(kProcess, 1, 0, 5, V4Data(4).U8(0, 0).U8(1, 2).U8(2, 0).U8(3, 5));
         }, 90, 90},
        {"offsets without PPos", [](V4Writer& w) { w.Columns(1, 12, {"10", "25"}); }, 1000, 1000},
        {"short XYInfo", [](V4Writer& w) { w.Record(kProcess, 1, 0, 21, V4Data(2)); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        V4Writer w = BaseRun();
        w.Probe(1, 1, {2500}).Probe(1, 2, {2500});
        c.records(w);
        CV4VekFile file(0);
        Read(file, w);
        CMillimeters length, width;
        file.GetBoardSize(length, width);
        EXPECT_DOUBLE_EQ(length.GetMillimeters(), c.length);
        EXPECT_DOUBLE_EQ(width.GetMillimeters(), c.width);
    }
}

TEST(V4VekValues, ProbePositions)
{
    V4Writer w = BaseRun();
    w.Probe(1, 1, {2500}).Probe(1, 2, {2500});
    w.Record(kProcess, 1, 0, 21, V4Data(8).U8(3, 1).U16(4, 300).U16(6, 200));
    // Two bytes for each probe, in tenths of the board: probe 0 lies at 5/10 of 300 = 150 and 2/10
    // of 200 = 40. The pair for probe 1 would give x = 300 - 30 and y = 180, so the expected
    // values show that its own XYPos record goes first.
    w.Record(kProcess, 1, 0, 5, V4Data(4).U8(0, 5).U8(1, 2).U8(2, 1).U8(3, 9));
    // Channels count from 1 and probe indexes from 0, so channel 2 is probe 1. The coordinates are
    // signed: 0xFFF6 is -10.
    w.Record(kProcess, 1, 2, 20, V4Data(6).U16(2, 40).U16(4, 0xFFF6));
    CV4VekFile file(0);
    Read(file, w);
    CMillimeters x, y;
    file.GetProbePosition(x, y, 0);  // from the grid bytes, mirrored in x
    EXPECT_DOUBLE_EQ(x.GetMillimeters(), 300 - 150.0);
    EXPECT_DOUBLE_EQ(y.GetMillimeters(), 40.0);
    file.GetProbePosition(x, y, 1);  // from its XYPos record
    EXPECT_DOUBLE_EQ(x.GetMillimeters(), 300 - 40.0);
    EXPECT_DOUBLE_EQ(y.GetMillimeters(), -10.0);
}

TEST(V4VekValues, CycleTimes)
{
    struct Case
    {
        const char* text;
        __int64 ms;
    };
    // A number without a unit means minutes, and a colon separates hours from minutes: 12:30 is
    // 12.5 hours, or 45000 seconds.
    const Case cases[] = {{"90 min", 5400000}, {"12:30", 45000000}, {"7", 420000}, {"45 sec", 45000},
        {"2 hours", 7200000}};
    for (const Case& c : cases) {
        V4Writer w = BaseRun();
        // Two records with the same sub-code: the later one counts, and 99 min must not show up.
        w.TextRecord(1, 1, 0, 4, "99 min").TextRecord(1, 1, 0, 4, c.text);
        CV4VekFile file(0);
        Read(file, w);
        EXPECT_EQ(file.GetCycleTime().GetMilliseconds(), c.ms) << c.text;
    }
}

TEST(V4VekValues, LineSpeed)
{
    struct Case
    {
        const char* name;
        std::function<void(V4Writer&)> records;
        double mmPerMs;
    };
    // The text is divided by 1000 to give millimetres per millisecond. With a decimal comma it is
    // not accepted, and the oven length over the passage is used: 2000 mm in the 100 samples from
    // 10 to 110, one second each. The ZoneData speed is per hour: 1800000 / 3600000 = 0.5. The
    // last two cases both give 0.01, because ten millimetres for each one-second sample does not
    // depend on how many samples are taken.
    const Case cases[] = {
        {"text 12.5", [](V4Writer& w) { w.TextRecord(1, 1, 0, 3, "12.5"); }, 0.0125},
        {"text 12,5 falls back to oven length over passage",
            [](V4Writer& w) {
                w.TextRecord(1, 1, 0, 3, "12,5");
                w.Columns(1, 17, {"2000"});
                w.Record(kProcess, 1, 0, 8, OvenStart());
            },
            2000.0 / 100000.0},
        {"ZoneData speed per hour",
            [](V4Writer& w) { w.Record(kProcess, 1, 0, 22, V4Data(16).U8(1, 16).U8(3, 18).U32(8, 1800000)); }, 0.5},
        {"passage without oven length: ten millimetres a sample",
            [](V4Writer& w) { w.Record(kProcess, 1, 0, 8, OvenStart()); }, 0.01},
        {"no records: ten millimetres a sample of the whole run", [](V4Writer&) {}, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        V4Writer w = BaseRun();
        w.Probe(1, 1, std::vector<unsigned>(200, 2500));
        c.records(w);
        CV4VekFile file(0);
        Read(file, w);
        EXPECT_NEAR(file.GetLineSpeed(), c.mmPerMs, 1e-12);
    }
}

TEST(V4VekValues, OvenEntryExitAndZoom)
{
    V4Writer w = BaseRun();
    w.Probe(1, 1, std::vector<unsigned>(200, 2500));
    w.Record(kProcess, 1, 0, 8, OvenStart());
    // The zoom limits are stored as samples of the run but returned relative to the oven entry: 20
    // - 10 = 10 s and 80 - 10 = 70 s. The upper temperature comes before the lower one.
    w.Record(kProcess, 1, 0, 0, V4Data(50).Text(0, "20").Text(10, "80").Text(30, "250.5").Text(40, "-10"));
    CV4VekFile file(0);
    Read(file, w);
    EXPECT_EQ(file.GetOvenEntryTime().GetMilliseconds(), 10000);
    EXPECT_EQ(file.GetOvenExitTime().GetMilliseconds(), 110000);
    CMilliseconds start, end;
    double lower = 0, upper = 0;
    ASSERT_TRUE(file.GetZoom(start, end, lower, upper));
    EXPECT_EQ(start.GetMilliseconds(), 10000);
    EXPECT_EQ(end.GetMilliseconds(), 70000);
    EXPECT_DOUBLE_EQ(upper, 250.5);
    EXPECT_DOUBLE_EQ(lower, -10.0);

    // Without an exit sample the first probe's sample count closes the passage.
    V4Writer noExit = BaseRun();
    noExit.Probe(1, 1, std::vector<unsigned>(200, 2500));
    // This record ends at byte 10, ahead of the exit column at byte 12.
    noExit.Record(kProcess, 1, 0, 8, V4Data(10).Text(2, "10"));
    CV4VekFile open(0);
    Read(open, noExit);
    EXPECT_EQ(open.GetOvenExitTime().GetMilliseconds(), 200000);
}

TEST(V4VekValues, ZoneTableBuiltFromBoundaries)
{
    V4Writer w = BaseRun();
    w.Probe(1, 1, {2500});
    // The boundaries start in column 1, and the zero ends the list. Two boundaries make three
    // zones: 500, 1200 - 500 = 700, and the rest of the oven, 2000 - 1200 = 800.
    w.Columns(1, 13, {"500", "1200", "0"}, 1);
    w.Columns(1, 17, {"2000"});
    V4Data tz(2 + 60 + 2);
    // Two set temperatures for each zone, side by side: zone z has its first at 2 + 20 z and its
    // second at 12 + 20 z.
    tz.Text(2, "150").Text(12, "160").Text(22, "200").Text(32, "210").Text(42, "240").Text(52, "250");
    w.Record(kProcess, 1, 0, 11, tz);
    w.Record(kProcess, 1, 0, 25, V4Data(2 + 30 * 3 + 20).U8(1, 2).Text(2, "Preheat").Text(32, "Soak").Text(62, "Peak"));
    CV4VekFile file(0);
    Read(file, w);
    ASSERT_EQ(file.GetZoneCount(), 3);
    const double lengths[] = {500, 700, 800};
    const double starts[] = {0, 500, 1200};
    const double set1[] = {150, 200, 240};
    const char* names[] = {"Preheat", "Soak", "Peak"};
    for (int z = 0; z < 3; ++z) {
        EXPECT_DOUBLE_EQ(file.GetZoneLength(z).GetMillimeters(), lengths[z]);
        EXPECT_DOUBLE_EQ(file.GetZoneStart(z).GetMillimeters(), starts[z]);
        EXPECT_DOUBLE_EQ(file.GetZoneSetTemperature1(z).GetCelsius(), set1[z]);
        EXPECT_STREQ(file.GetZoneName(z).GetString(), names[z]);
    }
    EXPECT_DOUBLE_EQ(file.GetZoneSetTemperature2(1).GetCelsius(), 210.0);
    // Built once: a second build finds the record made by the read.
    EXPECT_EQ(file.BuildZoneData(), file.FindProcess(22, 1));
    EXPECT_EQ(file.FindProcess(22, 2), nullptr);
}

TEST(V4VekValues, ZoneTableFromSampleBoundaries)
{
    V4Writer w = BaseRun();
    w.Probe(1, 1, std::vector<unsigned>(200, 2500));
    w.Record(kProcess, 1, 0, 8, OvenStart());
    // The oven length also sets the speed: 1000 mm over the passage of 100 s is 0.01 mm/ms. It
    // closes the last zone as well, 1000 - 500 = 500.
    w.Columns(1, 17, {"1000"});
    // Boundaries at samples 30 and 60 with 0.01 mm/ms from 10 s: 200 and 500 mm.
    w.Columns(1, 16, {"30", "60"}, 1);
    CV4VekFile file(0);
    Read(file, w);
    ASSERT_EQ(file.GetZoneCount(), 3);
    EXPECT_DOUBLE_EQ(file.GetZoneLength(0).GetMillimeters(), 200);
    EXPECT_DOUBLE_EQ(file.GetZoneLength(1).GetMillimeters(), 300);
    EXPECT_DOUBLE_EQ(file.GetZoneLength(2).GetMillimeters(), 500);
    // With no set temperature record, the table holds 0.
    EXPECT_DOUBLE_EQ(file.GetZoneSetTemperature1(0).GetCelsius(), 0.0);
}

TEST(V4VekValues, LoggerDesignation)
{
    struct Case
    {
        int32_t id;
        const char* name;
    };
    // The identity goes into the middle of the name without padding; 9998 and 9999 give an empty
    // name.
    const Case cases[] = {{47, "DC35-47-00"}, {9998, ""}, {9999, ""}, {12345, "DC35-12345-00"}};
    for (const Case& c : cases) {
        V4Writer w = BaseRun(c.id);
        CV4VekFile file(0);
        Read(file, w);
        EXPECT_STREQ(file.GetLoggerName().GetString(), c.name) << c.id;
    }
    V4Writer mvek;
    mvek.Global0(1, 0, 12).Global1(1, 200, 1, 3000, 100, {1, 2}).Global2(1);
    CV4VekFile file(0);
    Read(file, mvek);
    EXPECT_STREQ(file.GetLoggerName().GetString(), "A233-12-01");
}

TEST(V4VekValues, MemosFeaturesAndNotes)
{
    V4Writer w = BaseRun();
    w.Probe(1, 1, {2500});
    w.TextRecord(1, 1, 0, 3, "500");  // 0.5 mm/ms
    w.Record(kProcess, 1, 0, 23, V4Data(2).U16(0, 2));
    V4Data memo(120);
    // Byte 43 chooses how the number at 46 is read. With 0 it is a time in units of 10 ms, so 500
    // is 5000 ms; with 1, as in the second memo, it is a distance in millimetres. The numbers at
    // 50 and 54 shift the memo from its point, by 100 ms and 5 degrees, which gives 5100 ms and
    // 30.
    memo.U32(6, 77).U32(10, 0xFF00).U16(26, 3).U8(43, 0).U16(44, 2250).U32(46, 500).U32(50, 100).U32(54, 5);
    memo.U8(91, 2).U8(95, 4).Text(97, "Peak");
    w.Record(kProcess, 1, 0, 24, memo);
    V4Data byPosition(100);
    byPosition.U8(43, 1).U16(44, 2000).U32(46, 1000);
    w.Record(kProcess, 1, 0, 24, byPosition);
    V4Data feats(6 + 2 * 6);
    // A header of six bytes, then six bytes for each feature, with its position in the last four.
    // The id is a signed byte: 0xFD is -3.
    feats.U16(0, 2).U16(2, 6).U16(4, 6).U8(6, 1).U8(7, 0xFD).U32(8, 300).U8(12, 0).U8(13, 12).U32(14, 900);
    w.Record(kProcess, 1, 0, 19, feats);
    // The notes are zero-terminated texts laid end to end, so the offsets follow from the lengths:
    // " first " and its zero fill bytes 0 to 7, and the zero at 8 is an empty note. Empty notes
    // are dropped, the others trimmed and joined with line breaks.
    w.Record(1, 1, 0, 1, V4Data(40).Text(0, " first ").Text(8, "").Text(9, "third").Text(15, ""));
    CV4VekFile file(0);
    Read(file, w);

    // Memos are numbered from 1, unlike features. Number 3 is past the count and gives the time 0.
    ASSERT_EQ(file.GetMemoCount(), 2);
    CMilliseconds time;
    double value = 0;
    file.GetMemoPoint(1, time, value);
    EXPECT_EQ(time.GetMilliseconds(), 5000);
    EXPECT_DOUBLE_EQ(value, 25.0);
    file.GetMemoPosition(1, time, value);
    EXPECT_EQ(time.GetMilliseconds(), 5100);
    EXPECT_DOUBLE_EQ(value, 30.0);
    EXPECT_STREQ(file.GetMemoText(1).GetString(), "Peak");
    EXPECT_EQ(file.GetMemoColour(1), 0xFF00);
    EXPECT_EQ(file.GetMemoLongValue(1), 77);
    EXPECT_EQ(file.GetMemoShortValue(1), 3u);
    file.GetMemoPoint(2, time, value);
    EXPECT_EQ(time.GetMilliseconds(), 2000);  // 1000 mm at 0.5 mm/ms
    file.GetMemoPoint(3, time, value);
    EXPECT_EQ(time.GetMilliseconds(), 0);

    ASSERT_EQ(file.GetFeatureCount(), 2);
    EXPECT_EQ(file.GetFeatureId(0), -3);
    EXPECT_EQ(file.GetFeatureKind(0), 3);
    EXPECT_EQ(file.GetFeatureKind(1), 2);
    EXPECT_DOUBLE_EQ(file.GetFeaturePosition(1).GetMillimeters(), 900);
    // 900 mm at 0.5 mm/ms is 1800 ms.
    EXPECT_EQ(file.GetFeatureTime(1).GetMilliseconds(), 1800);
    // Past the table: nothing outside the record is read.
    EXPECT_DOUBLE_EQ(file.GetFeaturePosition(50).GetMillimeters(), 0);

    EXPECT_STREQ(file.GetNotes().GetString(), "first\r\nthird");
}

}  // namespace v4_vek_values_test
