// The brazing-furnace survey tolerance curve built from a survey run.
#include "kalvix/analysis/curves/cab_furnace_survey_tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/testing/model_a_fixture.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cab_furnace_survey_tolerance_curve_test {

namespace {

CDegreesC C(double v)
{
    return CDegreesC(v, kUnitCelsius);
}

// A run with one probe per list, samples every second.
std::unique_ptr<CVekfile> SurveyRun(const std::vector<std::vector<double>>& probes)
{
    auto run = std::make_unique<CVekfile>(0);
    int number = 1;
    for (const auto& values : probes) {
        auto* probe = new CProbeResult(number++);
        probe->AppendSegment(values.data(), CMilliseconds(1000), CMilliseconds(0), static_cast<int>(values.size()));
        run->AddProbeResult(probe);
    }
    return run;
}

bool NotSet(double v)
{
    return v >= kUnsetInvalid;
}

}  // namespace

TEST(CABFurnaceSurveyToleranceCurve, BandBetweenStartAndEndTemperatures)
{
    const std::vector<double> hot = {20, 60, 100, 200, 400, 600, 600, 450, 350, 250, 150, 50};
    const std::vector<double> cold = {20, 50, 90, 180, 380, 580, 590, 440, 340, 240, 140, 40};
    auto run = SurveyRun({hot, cold});
    CCABFurnaceSurveyToleranceCurve curve;
    curve.BuildFromSurveyRun(run.get(), 12, C(5), C(5), C(10), C(10), nullptr);
    ASSERT_EQ(curve.GetBuildStatus(), 1);
    ASSERT_EQ(curve.GetProbeCount(), 5);
    EXPECT_EQ(curve.GetInterval(), CMilliseconds(1000));
    const CProbeResult* outerUpper = curve.GetOuterUpperTrace();
    const CProbeResult* outerLower = curve.GetOuterLowerTrace();
    for (int j = 0; j < 12; ++j)
        EXPECT_TRUE(NotSet(curve.GetIdealTrace()->GetValue(static_cast<unsigned>(j))));
    // 60 + 10 stays below 80; at 100 + 10 the trace starts: the point before
    // becomes 80, this one the midpoint towards the next raw value.
    EXPECT_TRUE(NotSet(outerUpper->GetValue(0)));
    EXPECT_DOUBLE_EQ(outerUpper->GetValue(1), 80.0);
    EXPECT_DOUBLE_EQ(outerUpper->GetValue(2), 80.0 + 0.5 * (210.0 - 80.0));
    EXPECT_DOUBLE_EQ(outerUpper->GetValue(5), 610.0);
    // The last point at or above 300 is 8 (360): a midpoint, then 300, then nothing.
    EXPECT_DOUBLE_EQ(outerUpper->GetValue(8), 300.0 + 0.5 * (460.0 - 300.0));
    EXPECT_DOUBLE_EQ(outerUpper->GetValue(9), 300.0);
    EXPECT_TRUE(NotSet(outerUpper->GetValue(10)));
    // Lower: from the first value at or above 80, ending at 300 on the way down.
    // The coldest probe is 90 at point 2: 90 - 10 starts the trace there.
    EXPECT_TRUE(NotSet(outerLower->GetValue(1)));
    EXPECT_DOUBLE_EQ(outerLower->GetValue(2), 80.0);
    EXPECT_DOUBLE_EQ(outerLower->GetValue(3), 170.0);
    EXPECT_DOUBLE_EQ(outerLower->GetValue(7), 430.0);
    EXPECT_DOUBLE_EQ(outerLower->GetValue(8), 300.0);   // 340 - 10, the last at or above 300
    EXPECT_TRUE(NotSet(outerLower->GetValue(9)));

    // A clone is a plain curve without the three temperatures.
    std::unique_ptr<CIdealCurve> clone(curve.Clone());
    EXPECT_STREQ(clone->GetRuntimeClass()->m_lpszClassName, "CToleranceCurve");
}

TEST(CABFurnaceSurveyToleranceCurve, NoBandWhereNothingReachesTheStart)
{
    auto run = SurveyRun({{20, 30, 40, 50, 40, 30}});
    CCABFurnaceSurveyToleranceCurve curve;
    curve.BuildFromSurveyRun(run.get(), 6, C(5), C(5), C(10), C(10), nullptr);
    ASSERT_EQ(curve.GetBuildStatus(), 1);
    for (int j = 0; j < 6; ++j)
        EXPECT_TRUE(NotSet(curve.GetOuterUpperTrace()->GetValue(static_cast<unsigned>(j))));

    CCABFurnaceSurveyToleranceCurve none;
    CVekfile empty;
    none.BuildFromSurveyRun(&empty, 6, C(5), C(5), C(10), C(10), nullptr);
    EXPECT_EQ(none.GetBuildStatus(), 0);
    EXPECT_EQ(none.GetProbeCount(), 0);
    none.BuildFromSurveyRun(run.get(), 1, C(5), C(5), C(10), C(10), nullptr);
    EXPECT_EQ(none.GetBuildStatus(), 0);
}

TEST(CABFurnaceSurveyToleranceCurve, TemperaturesStoredAndKeptWhenMissing)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("cab.rec");
    CCABFurnaceSurveyToleranceCurve curve;
    curve.m_tempBandStart = 90.0;
    curve.m_tempBandEnd = 310.0;
    curve.m_tempMarkerLine = 130.0;
    ASSERT_TRUE(model_a::StoreChild(path, curve));
    CCABFurnaceSurveyToleranceCurve back;
    ASSERT_TRUE(model_a::LoadChild(path, back));
    EXPECT_DOUBLE_EQ(back.m_tempBandStart, 90.0);
    EXPECT_DOUBLE_EQ(back.m_tempBandEnd, 310.0);
    EXPECT_DOUBLE_EQ(back.m_tempMarkerLine, 130.0);

    // A plain curve record read into this kind keeps the kind's values.
    CToleranceCurve plain;
    ASSERT_TRUE(model_a::StoreChild(path, plain));
    CCABFurnaceSurveyToleranceCurve kept;
    ASSERT_TRUE(model_a::LoadChild(path, kept));
    EXPECT_DOUBLE_EQ(kept.m_tempBandStart, 80.0);
    EXPECT_DOUBLE_EQ(kept.m_tempMarkerLine, 120.0);
}

namespace {

std::vector<double> TraceValues(const CProbeResult* trace, int n)
{
    std::vector<double> out;
    for (int j = 0; j < n; ++j)
        out.push_back(trace->GetValue(static_cast<unsigned>(j)));
    return out;
}

void ExpectTrace(const CProbeResult* trace, const std::vector<double>& expected)
{
    ASSERT_NE(trace, nullptr);
    const std::vector<double> actual = TraceValues(trace, static_cast<int>(expected.size()));
    for (std::size_t j = 0; j < expected.size(); ++j) {
        SCOPED_TRACE(j);
        if (NotSet(expected[j])) {
            EXPECT_TRUE(NotSet(actual[j])) << actual[j];
        } else {
            EXPECT_DOUBLE_EQ(actual[j], expected[j]);
        }
    }
}


}  // namespace

TEST(CABFurnaceSurveyToleranceCurve, HottestProbeTakesOnlyEnabledProbesAndRealReadings)
{
    // The hot probe misses its reading at point 5; the cold one reads 300
    // there. A disabled probe reads 900 throughout and takes no part.
    const std::vector<double> hot = {20, 60, 100, 200, 400, kSampleNoReading, 600, 450, 350, 250, 150, 50};
    const std::vector<double> cold = {20, 50, 90, 180, 380, 300, 590, 440, 340, 240, 140, 40};
    const std::vector<double> off(12, 900.0);
    auto run = SurveyRun({hot, cold, off});
    run->m_aProbeResults[2]->SetEnabled(0);
    CCABFurnaceSurveyToleranceCurve curve;
    curve.BuildFromSurveyRun(run.get(), 12, C(5), C(5), C(10), C(10), nullptr);
    ASSERT_EQ(curve.GetBuildStatus(), 1);
    // Point 5 is the cold probe's 300 + 10, not a value made up across the
    // missing reading.
    ExpectTrace(curve.GetOuterUpperTrace(),
                {kUnsetValue, 80, 80 + 0.5 * (210 - 80), 210, 410, 310, 610, 460, 300 + 0.5 * (460 - 300), 300, kUnsetValue, kUnsetValue});
    ExpectTrace(curve.GetOuterLowerTrace(), {kUnsetValue, kUnsetValue, 80, 170, 370, 290, 580, 430, 300, kUnsetValue, kUnsetValue, kUnsetValue});
}

TEST(CABFurnaceSurveyToleranceCurve, PointsSpreadOverTheRunsFullZoom)
{
    // Data for 5 s, a full zoom of 10 s: eleven points one second apart,
    // those after the data not set.
    auto run = SurveyRun({{20, 100, 400, 400, 400, 400}});
    run->SetFullZoom(CZoom(CMilliseconds(0), CMilliseconds(10000), 0.0, 500.0));
    CCABFurnaceSurveyToleranceCurve curve;
    curve.BuildFromSurveyRun(run.get(), 11, C(5), C(5), C(10), C(10), nullptr);
    ASSERT_EQ(curve.GetBuildStatus(), 1);
    EXPECT_EQ(curve.GetInterval(), CMilliseconds(1000));
    EXPECT_EQ(curve.GetPointCount(), 11);
    ExpectTrace(curve.GetOuterUpperTrace(),
                {kUnsetValue, 80, 410, 410, 410, 300 + 0.5 * (410 - 300), 300, kUnsetValue, kUnsetValue, kUnsetValue, kUnsetValue});
    ExpectTrace(curve.GetIdealTrace(), std::vector<double>(11, kUnsetValue));
}

TEST(CABFurnaceSurveyToleranceCurve, LowerLimitsNeverBelowAbsoluteZero)
{
    // One probe, so coldest and hottest are the same; after starting at 80
    // the outer lower limit of -200 - 100 is held at -273.
    auto run = SurveyRun({{20, 200, -200, 500, 500, 20}});
    CCABFurnaceSurveyToleranceCurve curve;
    curve.BuildFromSurveyRun(run.get(), 6, C(0), C(0), C(100), C(100), nullptr);
    ASSERT_EQ(curve.GetBuildStatus(), 1);
    ExpectTrace(curve.GetOuterLowerTrace(), {kUnsetValue, 80, -273, 400, 300, kUnsetValue});
    ExpectTrace(curve.GetInnerLowerTrace(), {kUnsetValue, 80, -200, 500, 300, kUnsetValue});
}

}  // namespace cab_furnace_survey_tolerance_curve_test
