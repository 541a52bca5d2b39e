// The small records of the prediction: the sensor disc, tolerance bands and
// meta zones.
#include "kalvix/prediction/oven/sensor.h"
#include "kalvix/prediction/predictor/prediction_tolerances.h"
#include "kalvix/testing/archive_bytes.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace oven_records_test
{
constexpr double kPi = 3.141592653589793;

// Writes one object to a memory file and reads it into another, so a field left out of Serialize
// shows up as a difference between the two.
template <class T>
void RoundTrip(T& out, T& in)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        out.Serialize(ar);
        // Closing flushes the archive's buffer into the file, which has to happen before the
        // rewind, or the loading archive would run short of bytes.
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    in.Serialize(ar);
}

TEST(Sensor, DerivedValuesAreSi)
{
    const CSensor sensor;
    // Half the 17.3 mm diameter in metres; with a thickness of 0.0015 m the mass is about 0.00277
    // kg, and times 460 that gives 1.2732.
    const double r = 0.00865;
    EXPECT_NEAR(sensor.GetHeatCapacity(), 7850 * 0.0015 * kPi * r * r * 460, 1e-12);
    EXPECT_NEAR(sensor.GetHeatCapacity(), 1.2732, 1e-4);
    // Rim plus both faces: about 8.15e-5 + 4.70e-4 = 5.516e-4.
    EXPECT_NEAR(sensor.GetSurfaceArea(), kPi * 0.0173 * 0.0015 + 2 * kPi * r * r, 1e-15);
    EXPECT_NEAR(sensor.GetSurfaceArea(), 5.516e-4, 1e-7);
    EXPECT_NEAR(sensor.GetFaceArea(), 2 * kPi * r * r, 1e-15);
    EXPECT_NEAR(sensor.GetHeatCapacityPerArea(), sensor.GetHeatCapacity() / sensor.GetSurfaceArea(), 1e-9);
    EXPECT_NEAR(sensor.GetMass(), 7850 * 0.0015 * kPi * r * r, 1e-12);
}

TEST(Sensor, StoresAndReadsSchemaOneWithoutFaceArea)
{
    CSensor out;
    // Dimensions other than the default 17.3 by 1.5, so a load that changed nothing could not pass
    // as equal.
    out.SetDimensions(20.0, 2.0);
    CSensor in;
    RoundTrip(out, in);
    EXPECT_TRUE(in.IsEqual(out));

    // Schema 1: no face area; it comes from the loaded diameter.
    archive_bytes::ArchiveBytes b;
    // The stored heat capacity of 1.0 deliberately disagrees with the dimensions, which would give
    // about 3.83, so a recalculation on load would be noticed.
    b.Class("CSensor", 1).F64(30.0).F64(1.5).F64(7850).F64(460).F64(1.0).F64(1.0).F64(0.001).F64(1000).F64(0.01);
    CMemFile file;
    file.Write(b.bytes.data(), static_cast<UINT>(b.bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CSensor old;
    old.Serialize(ar);
    EXPECT_NEAR(old.GetFaceArea(), 2 * kPi * 0.015 * 0.015, 1e-15);
    EXPECT_DOUBLE_EQ(old.GetHeatCapacity(), 1.0);  // stored values are kept
}

TEST(PredictionTolerances, ScoresAndWidens)
{
    CPredictionTolerances band;
    band.SetTarget(200);
    band.SetMaximum(200);
    band.SetMinimum(190);
    band.SetWeight(10);
    band.SetWideningStep(2);
    EXPECT_DOUBLE_EQ(band.Score(200, 1), 10);
    EXPECT_DOUBLE_EQ(band.Score(200.5, 1), 0);  // maximum = target: nothing above
    // Halfway down the 10 degree band the score is 10 * e^-2, about 1.35: a bell curve at two
    // standard deviations, each a quarter of the band.
    EXPECT_NEAR(band.Score(195, 1), 10 * std::exp(-0.5 * 4), 1e-12);
    EXPECT_EQ(band.Score(9e15, 1), 0);
    EXPECT_TRUE(band.IsWithinLimits(190));
    EXPECT_FALSE(band.IsWithinLimits(200.1));

    // Five steps of 2 move each limit by 10, from 200 to 210 and from 190 to 180. The sixth call
    // is refused and leaves limits and weight alone, yet still counts, so the counter reads 6.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(band.Widen());
    const double maximum = band.GetMaximum();
    const double minimum = band.GetMinimum();
    const double weight = band.GetWeight();
    EXPECT_DOUBLE_EQ(maximum, 210);
    EXPECT_DOUBLE_EQ(minimum, 180);
    EXPECT_FALSE(band.Widen());
    EXPECT_EQ(band.GetWideningCount(), 6);
    EXPECT_EQ(band.GetMaximum(), maximum);
    EXPECT_EQ(band.GetMinimum(), minimum);
    EXPECT_EQ(band.GetWeight(), weight);

    CPredictionTolerances in;
    RoundTrip(band, in);
    EXPECT_EQ(in.GetWideningCount(), 6);
    EXPECT_EQ(in.GetWeight(), weight);
}

TEST(MetaZone, StoresZoneAndSampleRange)
{
    CMetaZone out;
    out.SetLength(CMillimeters(650.0, 0));
    out.SetStartPosition(CMillimeters(100.0, 0));
    // Both ends are sample indexes inside the zone: 40 is its last sample, not one past it.
    out.SetSampleRange(12, 40);
    CMetaZone in;
    RoundTrip(out, in);
    EXPECT_TRUE(in.IsSameMetaZone(out));
    EXPECT_EQ(in.GetLastSampleIndex(), 40);
}

}  // namespace oven_records_test
