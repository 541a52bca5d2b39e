// The bake-chart tolerance curve: its band from a probe's levels, the
// time-shifted rebuild and its stored record with the cure windows.
#include "kalvix/model/bake_chart_tolerance_curve.h"
#include "kalvix/model/probe_result.h"
#include "kalvix/model/tests/model_a_fixture.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using model_a::ArchiveBytes;
using model_a::Bytes;

using Level = CBakeChartToleranceCurve::LevelPoint;

// Builds tolerance curves from literal levels and compares the times of their traces, then passes
// curves through an archive in memory. TimesOf turns a trace into a plain list of milliseconds,
// and gives an empty list for a null trace. StoreCurve and LoadCurve are the two halves of the
// round trip; because the bytes lie between them, a test can cut or patch a record before it is
// read.
std::vector<long long> TimesOf(const CProbeResult* trace)
{
    std::vector<long long> times;
    for (int i = 0; trace && i < trace->GetSampleCount(); ++i) {
        double v = 0;
        CMilliseconds t;
        CMilliseconds interval;
        trace->GetSample(i, v, t, interval);
        times.push_back(t.GetMilliseconds());
    }
    return times;
}

Bytes StoreCurve(CBakeChartToleranceCurve& curve)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        curve.Serialize(ar);
        // Closing writes out what the archive still buffers, so the length taken below covers the
        // whole record.
        ar.Close();
    }
    Bytes bytes(static_cast<std::size_t>(file.GetLength()));
    // Writing left the position at the end of the file; without the rewind the read would get
    // nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void LoadCurve(const Bytes& bytes, CBakeChartToleranceCurve& curve)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    curve.Serialize(ar);
}

}  // namespace

TEST(BakeChartToleranceCurve, BandFromLevels)
{
    // Levels from the lowest up: the highest comes first on the curve. The
    // level never reached (0 ms) gives no point; a time below the previous
    // point's is raised to it.
    const std::vector<Level> levels = {{CMilliseconds(900000), 100.0},
                                       {CMilliseconds(0), 120.0},
                                       {CMilliseconds(300000), 140.0},
                                       {CMilliseconds(400000), 160.0}};
    struct Case {
        int bands;
        std::vector<long long> outerUpper;
        std::vector<long long> innerUpper;
    };
    // Ideal times, from the top level down: 160 gives 400000, 140 has 300000 and is raised to
    // 400000, 120 is left out, and 100 gives 900000. With one band only the outer limit moves, by
    // 120000, to 520000, 520000 and 1020000. With two bands the inner limit moves as well, by
    // 60000, to 460000, 460000 and 960000.
    const Case cases[] = {
        {0, {400000, 400000, 900000}, {400000, 400000, 900000}},
        {1, {520000, 520000, 1020000}, {400000, 400000, 900000}},
        {2, {520000, 520000, 1020000}, {460000, 460000, 960000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bands);
        CBakeChartToleranceCurve curve;
        ASSERT_EQ(curve.BuildFromLevels(levels, c.bands, CMilliseconds(60000), CMilliseconds(60000),
                                        CMilliseconds(120000), CMilliseconds(120000), {CCureWindow()}),
                  1);
        EXPECT_EQ(curve.GetBuildStatus(), 1);
        EXPECT_EQ(curve.GetCurveKind(), 1);
        EXPECT_EQ(curve.GetPointCount(), 3);
        EXPECT_EQ(TimesOf(curve.GetIdealTrace()), (std::vector<long long>{400000, 400000, 900000}));
        EXPECT_EQ(TimesOf(curve.GetOuterUpperTrace()), c.outerUpper);
        EXPECT_EQ(TimesOf(curve.GetInnerUpperTrace()), c.innerUpper);
        EXPECT_DOUBLE_EQ(curve.GetIdealTrace()->GetValue(0), 160.0);
        EXPECT_DOUBLE_EQ(curve.GetIdealTrace()->GetValue(2), 100.0);
        EXPECT_EQ(curve.m_aCureWindows.size(), 1u);
    }
    CBakeChartToleranceCurve none;
    // Without levels the build reports 0 and leaves the curve without any trace.
    EXPECT_EQ(none.BuildFromLevels({}, 2, 0, 0, 0, 0, {}), 0);
    EXPECT_EQ(none.GetProbeCount(), 0);
}

TEST(BakeChartToleranceCurve, RebuildShiftsAllFourLimitsFromOneBand)
{
    CBakeChartToleranceCurve curve;
    curve.BuildFromLevels({{CMilliseconds(600000), 100.0}, {CMilliseconds(200000), 150.0}}, 1,
                          CMilliseconds(60000), CMilliseconds(60000), CMilliseconds(120000),
                          CMilliseconds(120000), {});
    // The shifts apply in the order inner upper, inner lower, outer upper, outer lower, and count
    // from the ideal times 200000 and 600000, not from the limits built before. The outer upper
    // limit is thus 200000 + 30000 = 230000, and the outer lower one 200000 - 40000 = 160000.
    curve.RebuildTimeShiftedBand(CMilliseconds(10000), CMilliseconds(20000), CMilliseconds(30000),
                                 CMilliseconds(40000));
    EXPECT_EQ(TimesOf(curve.GetOuterUpperTrace()), (std::vector<long long>{230000, 630000}));
    EXPECT_EQ(TimesOf(curve.GetInnerUpperTrace()), (std::vector<long long>{210000, 610000}));
    EXPECT_EQ(TimesOf(curve.GetInnerLowerTrace()), (std::vector<long long>{180000, 580000}));
    EXPECT_EQ(TimesOf(curve.GetOuterLowerTrace()), (std::vector<long long>{160000, 560000}));
    // Only times are shifted; the levels keep their values.
    EXPECT_DOUBLE_EQ(curve.GetOuterLowerTrace()->GetValue(1), 100.0);
}

TEST(BakeChartToleranceCurve, StoredWindowsAndOlderOrDamagedRecords)
{
    CBakeChartToleranceCurve curve;
    CCureWindow window;
    window.SetName("cure");
    curve.m_aCureWindows = {window, window};
    const Bytes stored = StoreCurve(curve);
    CBakeChartToleranceCurve back;
    LoadCurve(stored, back);
    ASSERT_EQ(back.m_aCureWindows.size(), 2u);
    EXPECT_EQ(back.m_aCureWindows[1].GetName(), CString("cure"));

    // The same record cut inside the second window keeps the first one.
    const Bytes bare = StoreCurve(*std::make_unique<CBakeChartToleranceCurve>());
    Bytes cut(stored.begin(), stored.end() - 3);
    CBakeChartToleranceCurve damaged;
    // LoadCurve catches nothing, so an exception leaving Serialize at the missing bytes would fail
    // the test.
    LoadCurve(cut, damaged);
    EXPECT_EQ(damaged.m_aCureWindows.size(), 1u);

    // Schema 1: no window list follows the class record.
    const std::size_t tail = ArchiveBytes().Class("CBakeChartToleranceCurve", 2).I32(0).bytes.size();
    Bytes older(bare.begin(), bare.end() - static_cast<std::ptrdiff_t>(tail));
    const Bytes tag = ArchiveBytes().Class("CBakeChartToleranceCurve", 1).bytes;
    older.insert(older.end(), tag.begin(), tag.end());
    CBakeChartToleranceCurve old;
    LoadCurve(older, old);
    EXPECT_TRUE(old.m_aCureWindows.empty());
    EXPECT_EQ(old.GetCurveKind(), 1);
}
