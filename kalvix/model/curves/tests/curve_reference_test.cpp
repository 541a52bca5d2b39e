// Ideal and tolerance curves laid out by hand (tests/data): the current run
// record followed by each schema of the curve's own fields, and the two
// companion records of a tolerance curve, read through the real readers.
#include "kalvix/model/curves/ideal_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace curve_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

namespace {

const std::string kDataDir = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/curves/tests/data/";

// The run part every curve file starts with.
void ExpectRunPart(const CVekfile& run)
{
    // The curve's own fields follow the run record in the file, so a run part read at the wrong
    // length shifts everything after it. Checking these values first tells such a shift apart from
    // an error in the curve's fields.
    EXPECT_EQ(run.GetOperatorName(), CString("Ann"));
    EXPECT_EQ(run.m_nRunType, 9);
    EXPECT_EQ(run.m_anTelemetryRx, std::vector<int>({44, 45}));
    EXPECT_EQ(run.m_nWaveProbeLayout, 2);
}

}  // namespace

TEST(CurveReferenceFile, IdealCurveReadsTheRunRecordAndItsTwoFields)
{
    CIdealCurve curve;
    // An assertion rather than an expectation, because field values mean nothing once the record
    // has not been read whole.
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(kDataDir + "ideal_curve_schema1.hex"), curve), RecordRead::Whole);
    ExpectRunPart(curve);
    EXPECT_EQ(curve.m_nPointCount, 250);
    EXPECT_EQ(curve.GetInterval().GetMilliseconds(), 2000);
}

// The parameter is the schema number; it selects the data file and decides which fields are
// expected from the file and which keep their defaults.
class ToleranceCurveReferenceFile : public ::testing::TestWithParam<int>
{
};

TEST_P(ToleranceCurveReferenceFile, ReadsTheFieldsOfItsSchemaAndTheirDefaults)
{
    const int s = GetParam();
    CToleranceCurve curve;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(kDataDir + "tolerance_curve_schema" + std::to_string(s) + ".hex"), curve),
              RecordRead::Whole);
    ExpectRunPart(curve);
    EXPECT_EQ(curve.GetBuildStatus(), 1);
    EXPECT_EQ(curve.m_nPointCount, 300);
    EXPECT_EQ(curve.GetInterval().GetMilliseconds(), 1500);
    // A band count of 1 is expected from schema 2 on and the default of 2 for schema 1. The curve
    // kind follows one schema later: schemas 3 and 4 give 2, while 1 and 2 must leave what a newly
    // constructed curve has, so that default is asked for instead of being written out.
    EXPECT_EQ(curve.GetBandCount(), s >= 2 ? 1 : 2);
    EXPECT_EQ(curve.GetCurveKind(), s >= 3 ? 2 : CToleranceCurve().GetCurveKind());
    EXPECT_EQ(curve.GetAdvancedBandInfo(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(HandLaid, ToleranceCurveReferenceFile, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names the cases Schema1 to Schema4 instead of by index, so a
                             // failure shows which data file is concerned. Test name suffixes may
                             // hold only letters, digits and underscores.
                             return "Schema" + std::to_string(info.param);
                         });

TEST(CurveReferenceFile, AdditionalParametersHoldOffsetsFromSchemaTwo)
{
    // Both schemas carry the band count, the run flag and the liquidus temperature. The four
    // offsets and the two later flags are expected from schema 2 only, and reading schema 1 must
    // leave them at 0. Offsets are signed: upper ones are positive and lower ones negative, as in
    // 5 and -5.
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        CToleranceCurveAdditionalParameters parameters;
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(kDataDir + "tolerance_curve_additional_parameters_schema" +
                                              std::to_string(s) + ".hex"),
                                  parameters),
                  RecordRead::Whole);
        EXPECT_EQ(parameters.m_nBandCount, 1);
        EXPECT_EQ(parameters.m_bFromRun, 1);
        EXPECT_DOUBLE_EQ(parameters.m_tempLiquidus.GetCelsius(), 217.0);
        EXPECT_DOUBLE_EQ(parameters.m_tempInnerUpper.GetCelsius(), s >= 2 ? 5.0 : 0.0);
        EXPECT_DOUBLE_EQ(parameters.m_tempInnerLower.GetCelsius(), s >= 2 ? -5.0 : 0.0);
        EXPECT_DOUBLE_EQ(parameters.m_tempOuterUpper.GetCelsius(), s >= 2 ? 10.0 : 0.0);
        EXPECT_DOUBLE_EQ(parameters.m_tempOuterLower.GetCelsius(), s >= 2 ? -10.0 : 0.0);
        EXPECT_EQ(parameters.m_bUseProbeStatistics, s >= 2 ? 1 : 0);
        EXPECT_EQ(parameters.m_bHasOffsets, s >= 2 ? 1 : 0);
    }
}

TEST(CurveReferenceFile, AdvancedBandInformationReadsItsFourLists)
{
    CToleranceCurveAdvancedBandInformation info;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(kDataDir + "tolerance_curve_advanced_band_information_schema1.hex"), info),
              RecordRead::Whole);
    // The lists have lengths 1, 2, 0 and 1 and no value occurs twice, so reading them in the wrong
    // order shows up. The empty third list also proves that a zero count does not disturb the one
    // after it.
    EXPECT_EQ(info.m_innerLower, std::vector<double>({-2.0}));
    EXPECT_EQ(info.m_innerUpper, std::vector<double>({2.0, 3.0}));
    EXPECT_TRUE(info.m_outerLower.empty());
    EXPECT_EQ(info.m_outerUpper, std::vector<double>({6.0}));
}

}  // namespace curve_reference_test
