// Furnace survey set points of schemas 1 to 6 laid out by hand (tests/data),
// with the values each schema derives for what it lacks.
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace furnace_survey_set_point_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

// The records of all six schemas describe the same set point, so one list of expectations serves
// them all. A condition on s marks the schema from which a field is read from the record.
TEST(FurnaceSurveySetPointReferenceFile, EverySchemaReadsItsFieldsAndDerivesTheRest)
{
    for (int s = 1; s <= 6; ++s) {
        SCOPED_TRACE(s);
        CFurnaceSurveyAnalysisSetPoint point;
        // A failed ASSERT leaves the test at once, so no expectation runs on a half-read point,
        // and the schemas after the failing one stay unchecked.
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                              "/kalvix/model/survey/tests/data/furnace_survey_set_point_schema" +
                                              std::to_string(s) + ".hex"),
                                  point),
                  RecordRead::Whole);
        // An untouched set point supplies the expected value of a field the schema lacks, so these
        // expectations follow the constructor's defaults.
        const CFurnaceSurveyAnalysisSetPoint fresh;
        EXPECT_EQ(point.GetStartTime().GetMilliseconds(), 600000);
        EXPECT_EQ(point.GetEndTime().GetMilliseconds(), 1800000);
        EXPECT_DOUBLE_EQ(point.GetSetPointTemperature().GetCelsius(), 850.0);
        EXPECT_DOUBLE_EQ(point.GetUpperTolerance().GetCelsius(), 8.0);
        // Schema 1: the lower tolerance mirrors the upper one.
        EXPECT_DOUBLE_EQ(point.GetLowerTolerance().GetCelsius(), s >= 2 ? -6.0 : -8.0);
        EXPECT_EQ(point.GetApproachStart().GetMilliseconds(),
                  s >= 3 ? 300000 : fresh.GetApproachStart().GetMilliseconds());
        EXPECT_EQ(point.m_nRemovable, s >= 4 ? 1 : fresh.m_nRemovable);
        // Before schema 5 the range is the set point's own window.
        EXPECT_EQ(point.GetSecondStartTime().GetMilliseconds(), s >= 5 ? 650000 : 600000);
        // The stored range, 650000 to 1750000 ms, lies inside the window of 600000 to 1800000 ms,
        // so a schema 5 or 6 record that took over the window instead would fail at both ends.
        EXPECT_EQ(point.GetSecondEndTime().GetMilliseconds(), s >= 5 ? 1750000 : 1800000);
        EXPECT_EQ(point.m_nStabilisationProbeCount, s >= 6 ? 3 : fresh.m_nStabilisationProbeCount);
        EXPECT_DOUBLE_EQ(point.GetStabilisationBand().GetCelsius(),
                         s >= 6 ? 2.5 : fresh.GetStabilisationBand().GetCelsius());
        EXPECT_EQ(point.GetStabilisationTime().GetMilliseconds(),
                  s >= 6 ? 120000 : fresh.GetStabilisationTime().GetMilliseconds());
    }
}

}  // namespace furnace_survey_set_point_reference_test
