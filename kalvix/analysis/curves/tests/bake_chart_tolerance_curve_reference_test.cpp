// The bake-chart tolerance curve laid out by hand (tests/data): the curve of
// schema 4, then the kind's class record; from schema 2 on, the cure windows
// follow as a count and one record each (the first names its class, the
// second refers to it).
#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace bake_chart_tolerance_curve_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

const std::string kBakeChartCurveDataDir = std::string(KALVIX_SOURCE_DIR) + "/kalvix/analysis/curves/tests/data/";

void ExpectBakeChartCurvePart(const CBakeChartToleranceCurve& curve)
{
    EXPECT_EQ(curve.GetBuildStatus(), 1);
    EXPECT_EQ(curve.m_nPointCount, 300);
    EXPECT_EQ(curve.GetInterval().GetMilliseconds(), 1500);
    EXPECT_EQ(curve.GetBandCount(), 1);
    EXPECT_EQ(curve.GetCurveKind(), 2);
}

void ExpectWindowPoint(const CCureWindow& window, int index, long long ms, double celsius)
{
    SCOPED_TRACE(index);
    const CTimeMeasurementPair point = window.GetPoint(index);
    EXPECT_EQ(point.GetTime().GetMilliseconds(), ms);
    EXPECT_DOUBLE_EQ(point.GetValue(), celsius);
}

TEST(BakeChartToleranceCurveReferenceFile, SchemaOneCarriesNoCureWindows)
{
    CBakeChartToleranceCurve curve;
    curve.m_aCureWindows.resize(3);
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(kBakeChartCurveDataDir + "bake_chart_tolerance_curve_schema1.hex"), curve),
              RecordRead::Whole);
    ExpectBakeChartCurvePart(curve);
    // An old record says nothing of windows: what the curve held stays.
    EXPECT_EQ(curve.m_aCureWindows.size(), 3u);
}

TEST(BakeChartToleranceCurveReferenceFile, SchemaTwoReadsEachCureWindow)
{
    CBakeChartToleranceCurve curve;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(kBakeChartCurveDataDir + "bake_chart_tolerance_curve_schema2.hex"), curve),
              RecordRead::Whole);
    ExpectBakeChartCurvePart(curve);
    ASSERT_EQ(curve.m_aCureWindows.size(), 2u);

    const CCureWindow& primer = curve.m_aCureWindows[0];
    ASSERT_EQ(primer.GetPointCount(), 3);
    ExpectWindowPoint(primer, 0, 300000, 180.0);
    ExpectWindowPoint(primer, 1, 1200000, 190.0);
    ExpectWindowPoint(primer, 2, 1500000, 170.0);
    EXPECT_EQ(primer.GetName(), CString("Primer"));
    EXPECT_EQ(primer.GetExtraValue1(), 4);
    EXPECT_EQ(primer.GetExtraValue2(), -1);

    const CCureWindow& topCoat = curve.m_aCureWindows[1];
    ASSERT_EQ(topCoat.GetPointCount(), 1);
    ExpectWindowPoint(topCoat, 0, 2700000, 200.0);
    EXPECT_EQ(topCoat.GetName(), CString("Top coat"));
    EXPECT_EQ(topCoat.GetExtraValue1(), 0);
    EXPECT_EQ(topCoat.GetExtraValue2(), 7);
}

}  // namespace bake_chart_tolerance_curve_reference_test
