// Building a target profile: regions from a line, the line from regions,
// splitting and removing regions, lines from a run and the profile file.
#include "kalvix/model/curves/target_profile_construction.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// The cast is unchecked, so index must name a slope region. In these tests region 0 is the reflow
// region and slope regions start at 1. ASSERT_NE cannot be used because the function returns a
// value.
const CSlopeRegion& SlopeAt(const CTargetProfileEditParameters& parameters, int index)
{
    const CRegion* region = parameters.GetRegion(index);
    EXPECT_NE(region, nullptr);
    return *static_cast<const CSlopeRegion*>(region);
}

// The points of a trace built as a polyline: each segment's first sample at
// its start time, the last segment's second sample at its end.
std::vector<std::pair<long long, double>> PointsOf(const CProbeResult* trace)
{
    std::vector<std::pair<long long, double>> points;
    // A null trace gives an empty list, because the loop condition tests the pointer before asking
    // for the count.
    for (int k = 0; trace && k < trace->GetSampleIntervalCount(); ++k) {
        std::vector<double> values;
        CMilliseconds interval, start;
        trace->GetSegmentValues(k, values, interval, start);
        // Sample i lies i intervals after the segment's start. A segment with one sample adds just
        // its start point; the last segment's second sample adds the end of the line.
        for (std::size_t i = 0; i < values.size(); ++i)
            points.emplace_back(start.GetMilliseconds() + static_cast<long long>(i) * interval.GetMilliseconds(),
                                values[i]);
    }
    return points;
}

// The slope is derived in degrees per millisecond so that it agrees with temperatures and time: 25
// to 100 in 60000 ms gives 0.00125. The time must not be 0, since it is the divisor.
void AddSlope(CTargetProfileEditParameters& parameters, double from, double to, long long time)
{
    parameters.AddRegion(CTargetProfileConstruction::CreateSlopeRegion(
        "r", CMilliseconds(time), CDegreesC(from, kUnitCelsius), CDegreesC(to, kUnitCelsius),
        (to - from) / static_cast<double>(time)));
}

// The caller owns the returned run, and the run is given the probe. Reading i stands for the time
// i * interval, which the expected point times below depend on.
CVekfile* RunWithReadings(const std::vector<double>& readings, long long interval)
{
    auto* run = new CVekfile(0);
    auto* probe = new CProbeResult(1);
    probe->SetData(readings.data(), static_cast<int>(readings.size()), CMilliseconds(interval), 0);
    run->AddProbeResult(probe);
    return run;
}

}  // namespace

TEST(TargetProfileConstruction, RegionsFromTraceFollowItsSegments)
{
    std::unique_ptr<CProbeResult> trace(
        CTargetProfileConstruction::BuildTrace({0, 90000, 240000}, {25, 150, 230}, 0.0));
    auto parameters = CTargetProfileConstruction::CreateEditParametersFromTrace(trace.get());
    // Three points make two segments, and the reflow region at index 0 comes on top.
    ASSERT_EQ(parameters->GetRegionCount(), 3);
    EXPECT_EQ(parameters->GetRegion(0)->GetKind(), CRegion::kindReflow);
    const CSlopeRegion& first = SlopeAt(*parameters, 1);
    EXPECT_DOUBLE_EQ(first.m_startTemperature.GetCelsius(), 25.0);
    EXPECT_DOUBLE_EQ(first.m_endTemperature.GetCelsius(), 150.0);
    EXPECT_EQ(first.GetRegionDuration().GetMilliseconds(), 90000);
    // 125 degrees over 90000 ms is about 0.0013889 degrees per millisecond.
    EXPECT_NEAR(first.m_slope.m_dSlope, 0.0013888889, 1e-9);
    // The limit is 4 degrees per second, written per millisecond. Its sign follows the direction
    // of the segment, so the falling trace further down gets -0.004.
    EXPECT_DOUBLE_EQ(first.m_slope.m_dMaximum, 0.004);
    const CSlopeRegion& second = SlopeAt(*parameters, 2);
    EXPECT_DOUBLE_EQ(second.m_startTemperature.GetCelsius(), 150.0);
    EXPECT_DOUBLE_EQ(second.m_endTemperature.GetCelsius(), 230.0);
    // A region holds its length, not its end time: 240000 - 90000 = 150000.
    EXPECT_EQ(second.GetRegionDuration().GetMilliseconds(), 150000);

    std::unique_ptr<CProbeResult> falling(CTargetProfileConstruction::BuildTrace({0, 60000}, {230, 110}, 0.0));
    auto cooling = CTargetProfileConstruction::CreateEditParametersFromTrace(falling.get());
    ASSERT_EQ(cooling->GetRegionCount(), 2);
    EXPECT_DOUBLE_EQ(SlopeAt(*cooling, 1).m_slope.m_dMaximum, -0.004);
}

TEST(TargetProfileConstruction, SplitHalvesTimeAtTheMiddleTemperature)
{
    CTargetProfileConstruction construction;
    // The odd time shows the rounding: 90001 halves to 45000 for both parts and the spare
    // millisecond is dropped. The temperatures meet at (25 + 151) / 2 = 88.
    AddSlope(*construction.GetEditParameters(), 25.0, 151.0, 90001);
    CSlopeRegion* added = construction.SplitRegion(1);
    ASSERT_NE(added, nullptr);
    const CTargetProfileEditParameters& parameters = *construction.GetEditParameters();
    ASSERT_EQ(parameters.GetRegionCount(), 3);
    // The returned region is the second half and sits directly behind the one that was split. It
    // belongs to the parameters, so the test does not free it.
    EXPECT_EQ(parameters.GetRegion(2), added);
    EXPECT_EQ(SlopeAt(parameters, 1).GetRegionDuration().GetMilliseconds(), 45000);
    EXPECT_EQ(SlopeAt(parameters, 2).GetRegionDuration().GetMilliseconds(), 45000);
    EXPECT_DOUBLE_EQ(SlopeAt(parameters, 1).m_startTemperature.GetCelsius(), 25.0);
    EXPECT_DOUBLE_EQ(SlopeAt(parameters, 1).m_endTemperature.GetCelsius(), 88.0);
    EXPECT_DOUBLE_EQ(SlopeAt(parameters, 2).m_startTemperature.GetCelsius(), 88.0);
    EXPECT_DOUBLE_EQ(SlopeAt(parameters, 2).m_endTemperature.GetCelsius(), 151.0);
    EXPECT_EQ(construction.GetNextRegionNumber(), 2);
    // The line follows the regions.
    ASSERT_NE(construction.GetTargetProfile(), nullptr);
    // Two regions make a line of three points, with the shared one at 45000 ms and 88 degrees.
    const auto points = PointsOf(construction.GetTargetProfile()->GetIdealTrace());
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].first, 45000);
    EXPECT_DOUBLE_EQ(points[1].second, 88.0);
    // An index with no region gives null instead of a new region.
    EXPECT_EQ(construction.SplitRegion(7), nullptr);
}

TEST(TargetProfileConstruction, RemovingHandsTimeAndStartToTheNextRegion)
{
    CTargetProfileConstruction construction;
    // This reference is used across both removals, so it relies on RemoveRegion changing the
    // parameters in place and not swapping in another object.
    CTargetProfileEditParameters& parameters = *construction.GetEditParameters();
    AddSlope(parameters, 25.0, 100.0, 60000);
    AddSlope(parameters, 100.0, 200.0, 40000);
    AddSlope(parameters, 200.0, 60.0, 70000);

    // The last region has no successor to take its time, so its 70000 ms are lost and the line
    // ends at 60000 + 40000 = 100000.
    ASSERT_TRUE(construction.RemoveRegion(3));
    auto points = PointsOf(construction.GetTargetProfile()->GetIdealTrace());
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points.back().first, 100000);
    EXPECT_DOUBLE_EQ(points.back().second, 200.0);

    // Region 2 moves up to index 1 and takes over the removed region's start of 25 and its 60000
    // ms. It now climbs 175 degrees in 100000 ms, so its slope has to be worked out again as
    // 0.00175.
    ASSERT_TRUE(construction.RemoveRegion(1));
    ASSERT_EQ(parameters.GetRegionCount(), 2);
    const CSlopeRegion& merged = SlopeAt(parameters, 1);
    EXPECT_DOUBLE_EQ(merged.m_startTemperature.GetCelsius(), 25.0);
    EXPECT_EQ(merged.GetRegionDuration().GetMilliseconds(), 100000);
    EXPECT_DOUBLE_EQ(merged.m_slope.m_dSlope, 175.0 / 100000.0);
    EXPECT_FALSE(construction.RemoveRegion(5));
}

TEST(TargetProfileConstruction, DefaultShapesNameTheirRegions)
{
    // The region names expected below come from these texts, so the table has to stay alive while
    // the profiles are built.
    CScopedStringTable texts({{1416, "Preheat"}, {1418, "Soak"}, {1420, "Reflow"}, {1422, "Cooling"},
                              {564, "Ramp to peak"}, {1408, "Region %d"}});
    struct SShapeCase
    {
        int kind;
        std::vector<std::string> names;
        std::vector<int> roles;
    };
    // The five-point shape has four slope regions and the three-point shape two. Cooling has role
    // 3 in both, while the ramp to peak has its own role 4 and does not reuse one of the first
    // three.
    const SShapeCase cases[] = {
        {CTargetProfileConstruction::fivePointShape, {"Preheat", "Soak", "Reflow", "Cooling"}, {0, 1, 2, 3}},
        {CTargetProfileConstruction::threePointShape, {"Ramp to peak", "Cooling"}, {4, 3}},
    };
    for (const SShapeCase& shape : cases) {
        SCOPED_TRACE(shape.kind);
        CTargetProfileConstruction construction;
        construction.GetEditParameters()->m_nCreationMethod = shape.kind;
        CReflowRegion* reflow = construction.GetEditParameters()->GetReflowRegion();
        // Set before the build and checked after it: building must keep the liquidus already
        // entered in the reflow region.
        reflow->m_liquidus = CDegreesC(217.0, kUnitCelsius);
        ASSERT_TRUE(construction.BuildTargetProfile(nullptr, 0));
        const CTargetProfileEditParameters& parameters = *construction.GetEditParameters();
        // The extra one is the reflow region at index 0, which is also why the names are compared
        // from region i + 1.
        ASSERT_EQ(parameters.GetRegionCount(), static_cast<int>(shape.names.size()) + 1);
        EXPECT_EQ(parameters.m_nCreationMethod, shape.kind);
        EXPECT_DOUBLE_EQ(parameters.GetReflowRegion()->m_liquidus.GetCelsius(), 217.0);
        for (std::size_t i = 0; i < shape.names.size(); ++i) {
            EXPECT_EQ(std::string(SlopeAt(parameters, static_cast<int>(i) + 1).m_strName.GetString()),
                      shape.names[i]);
            EXPECT_EQ(SlopeAt(parameters, static_cast<int>(i) + 1).m_nSlopeKind, shape.roles[i]);
        }
        // Regions and line must describe the same length, so the sum of the durations equals the
        // time of the last point.
        EXPECT_EQ(parameters.GetTotalDuration().GetMilliseconds(),
                  PointsOf(construction.GetTargetProfile()->GetIdealTrace()).back().first);
    }
}

TEST(TargetProfileConstruction, RunPointsMarkTheLevelsThePeakAndTheEnd)
{
    struct SRunCase
    {
        const char* name;
        std::vector<double> readings;
        std::vector<long long> times;
        std::vector<double> temperatures;
    };
    // In the full profile 130 is the first reading of at least 120 and 170 the first of at least
    // 160. Then come the peak of 240, the fall to 55 and the end. The end lies one interval after
    // the last reading's start: eight readings of 1000 ms end at 8000, not 7000. The first profile
    // never gets to 120, so only start, peak and end remain.
    const SRunCase cases[] = {
        {"never reaches 120", {25, 60, 90, 110, 100, 80}, {0, 3000, 6000}, {25, 110, 80}},
        {"full profile", {25, 100, 130, 170, 240, 150, 55, 40}, {0, 2000, 3000, 4000, 6000, 8000},
         {25, 130, 170, 240, 55, 40}},
        // Reaching 160 at the peak: the peak adds no second point at that time.
        {"peak where it first gets hot", {25, 130, 200, 90, 50}, {0, 1000, 2000, 4000, 5000},
         {25, 130, 200, 50, 50}},
    };
    for (const SRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CVekfile> run(RunWithReadings(c.readings, 1000));
        // Declared inside the loop, so each case starts with empty lists.
        std::vector<double> times, temperatures;
        ASSERT_TRUE(CTargetProfileConstruction::CollectRunPoints(*run, 0, times, temperatures));
        ASSERT_EQ(times.size(), c.times.size());
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_EQ(static_cast<long long>(times[i]), c.times[i]) << i;
            EXPECT_DOUBLE_EQ(temperatures[i], c.temperatures[i]) << i;
        }
    }
    std::unique_ptr<CVekfile> run(RunWithReadings({25, 30}, 1000));
    std::vector<double> times, temperatures;
    // The run has one probe, at index 0. Asking for index 3 must fail and not fall back to another
    // probe.
    EXPECT_FALSE(CTargetProfileConstruction::CollectRunPoints(*run, 3, times, temperatures));
}

// Gives each test its own folder for real profile files and removes it afterwards.
class TargetProfileFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture's address is part of the name, so two fixtures alive at once in one process
        // do not share a folder.
        folder = std::filesystem::temp_directory_path() /
                 ("kalvix_target_profile_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder);
    }
    // The framework calls this after a failed ASSERT in the test body too, so the folder is not
    // left behind.
    void TearDown() override { std::filesystem::remove_all(folder); }
    CString PathOf(const char* name) const { return CString((folder / name).string().c_str()); }
    std::filesystem::path folder;
};

TEST_F(TargetProfileFiles, SavedProfileReopensWithFiveEqualTracesAndItsRegions)
{
    CTargetProfileConstruction construction;
    construction.GetEditParameters()->m_nCreationMethod = CTargetProfileConstruction::fivePointShape;
    ASSERT_TRUE(construction.BuildTargetProfile(nullptr, 0));
    // A band left on the curve goes when it is saved.
    construction.GetTargetProfile()->SetTrace(
        new CProbeResult(*construction.GetTargetProfile()->GetIdealTrace(), 10.0), CToleranceCurve::traceOuterUpper);
    // Splitting before the save makes the regions differ from the default shape, so regions merely
    // rebuilt from that shape on loading would fail the count and duration checks.
    ASSERT_TRUE(construction.SplitRegion(2) != nullptr);
    const CString path = PathOf("profile.tol");
    ASSERT_TRUE(construction.SaveTargetProfile(path));

    CTargetProfileConstruction reopened;
    ASSERT_TRUE(reopened.LoadTargetProfile(path));
    const CToleranceCurve* curve = reopened.GetTargetProfile();
    ASSERT_NE(curve, nullptr);
    // The ideal trace is the reference for the five positions. The outer upper band set above
    // would show as a difference if it had reached the file.
    const auto ideal = PointsOf(curve->GetIdealTrace());
    ASSERT_FALSE(ideal.empty());
    for (int position = 0; position < 5; ++position)
        EXPECT_EQ(PointsOf(curve->GetTrace(position)), ideal) << position;
    const CTargetProfileEditParameters& regions = *reopened.GetEditParameters();
    ASSERT_EQ(regions.GetRegionCount(), construction.GetEditParameters()->GetRegionCount());
    EXPECT_EQ(regions.m_nCreationMethod, CTargetProfileConstruction::fivePointShape);
    // The loop starts at 1 because region 0 is the reflow region, which SlopeAt must not be used
    // on.
    for (int i = 1; i < regions.GetRegionCount(); ++i)
        EXPECT_EQ(SlopeAt(regions, i).GetRegionDuration(),
                  SlopeAt(*construction.GetEditParameters(), i).GetRegionDuration());
}

TEST_F(TargetProfileFiles, CurveWithoutRegionsGivesOneRegionPerSegment)
{
    CToleranceCurve curve;
    // Only a line is stored here, with four points and so three segments, and no regions.
    CTargetProfileConstruction::SetLine(curve, {0, 60000, 150000, 200000}, {25, 150, 240, 90});
    const CString path = PathOf("plain.tol");
    ASSERT_TRUE(SaveToleranceCurve(&curve, path));
    // Null tells that the file holds no regions, so those checked after the load have to be
    // derived from the line.
    EXPECT_EQ(CTargetProfileConstruction::LoadEditParameters(path), nullptr);

    CTargetProfileConstruction construction;
    // The file has no liquidus to offer, so the value set before the load must survive it.
    construction.GetEditParameters()->GetReflowRegion()->m_liquidus = CDegreesC(221.0, kUnitCelsius);
    ASSERT_TRUE(construction.LoadTargetProfile(path));
    const CTargetProfileEditParameters& regions = *construction.GetEditParameters();
    // Three segments and the reflow region make four; region 3 is then the last segment, falling
    // from 240 to 90.
    ASSERT_EQ(regions.GetRegionCount(), 4);
    EXPECT_EQ(regions.GetRegion(0)->GetKind(), CRegion::kindReflow);
    EXPECT_DOUBLE_EQ(regions.GetReflowRegion()->m_liquidus.GetCelsius(), 221.0);
    EXPECT_DOUBLE_EQ(SlopeAt(regions, 3).m_endTemperature.GetCelsius(), 90.0);
    // A missing file and a default-constructed path are both reported by a false result.
    EXPECT_FALSE(construction.LoadTargetProfile(PathOf("missing.tol")));
    EXPECT_FALSE(construction.SaveTargetProfile(CString()));
}
