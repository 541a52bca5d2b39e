// Furnace survey parameter records of schemas 1 to 11 laid out by hand
// (tests/data): each schema adds fields after the set points and the minimum
// survey time; fields of a newer schema keep their defaults, and the approach
// start is only shown separately while the approach band is off.
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace furnace_survey_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

// The stored values differ from the defaults wherever a field is compared with the fresh object,
// so a field that was skipped or read too early shows up. Check flags, for example, are 13 in the
// file and 31 by default.
TEST(FurnaceSurveyParametersReferenceFile, EverySchemaReadsItsFieldsAndKeepsTheDefaultsOfLaterOnes)
{
    for (int s = 1; s <= 11; ++s) {
        SCOPED_TRACE(s);
        CFurnaceSurveyAnalysisParameters parameters;
        // Supplies the expected value of each field the schema does not hold yet, so most defaults
        // are not repeated here.
        const CFurnaceSurveyAnalysisParameters fresh;
        // Anything but a record read as whole ends the test, since the checks below would then
        // compare leftovers.
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                              "/kalvix/model/survey/tests/data/furnace_survey_parameters_schema" +
                                              std::to_string(s) + ".hex"),
                                  parameters),
                  RecordRead::Whole);
        // Has to stop the test on failure, because the next lines dereference set point 0.
        ASSERT_EQ(parameters.GetSetPointCount(), 1);
        EXPECT_DOUBLE_EQ(parameters.GetSetPoint(0)->GetSetPointTemperature().GetCelsius(), 850.0);
        EXPECT_EQ(parameters.GetSetPoint(0)->GetStabilisationTime().GetMilliseconds(), 120000);
        EXPECT_EQ(parameters.GetMinimumSurveyTime().GetMilliseconds(), 2400000);
        EXPECT_EQ(parameters.GetCheckFlags(), s >= 2 ? 13 : fresh.GetCheckFlags());

        // Schema 3 brings five stabilisation fields at once, so they share one threshold.
        EXPECT_EQ(parameters.m_nStabiliseByTime, s >= 3 ? 0 : fresh.m_nStabiliseByTime);
        EXPECT_EQ(parameters.GetStabilizeByTimeTime().GetMilliseconds(),
                  s >= 3 ? 900000 : fresh.GetStabilizeByTimeTime().GetMilliseconds());
        EXPECT_EQ(parameters.m_nStabiliseByTempProbeCount, s >= 3 ? 4 : fresh.m_nStabiliseByTempProbeCount);
        EXPECT_DOUBLE_EQ(parameters.GetStabilizeByTempTemp().GetCelsius(),
                         s >= 3 ? 3.5 : fresh.GetStabilizeByTempTemp().GetCelsius());
        EXPECT_EQ(parameters.GetStabilizeByTempTime().GetMilliseconds(),
                  s >= 3 ? 300000 : fresh.GetStabilizeByTempTime().GetMilliseconds());

        // The expected count is written out: records before schema 4 must leave the list empty.
        ASSERT_EQ(parameters.GetClassSpecificationCount(), s >= 4 ? 1 : 0);
        if (s >= 4) {
            const CFurnaceClassSpecification* specification = parameters.GetClassSpecification(0);
            ASSERT_NE(specification, nullptr);
            ASSERT_EQ(specification->GetClassCount(), 2);
            double upper = 0.0;
            double lower = 0.0;
            // Index 1 is the second class. Its limits, 6 and -5, are not symmetric, so exchanging
            // upper and lower or losing a sign would be noticed.
            ASSERT_TRUE(specification->GetUpperDeviation(1, upper));
            ASSERT_TRUE(specification->GetLowerDeviation(1, lower));
            EXPECT_DOUBLE_EQ(upper, 6.0);
            EXPECT_DOUBLE_EQ(lower, -5.0);
            EXPECT_EQ(specification->GetName(), CString("Class 2"));
            EXPECT_EQ(specification->GetFilePath(), CString("specs/class2.fcs"));
        }

        // The stored mode 0 switches the band off, against a default of 1. That also decides
        // whether the approach start flag further down survives loading.
        EXPECT_EQ(parameters.m_nApproachBandMode, s >= 5 ? 0 : fresh.m_nApproachBandMode);
        EXPECT_DOUBLE_EQ(parameters.GetApproachBand().GetCelsius(),
                         s >= 5 ? 40.0 : fresh.GetApproachBand().GetCelsius());

        ASSERT_EQ(parameters.GetProbeSelectionRunCount(), s >= 6 ? 2 : 0);
        if (s >= 6) {
            // The two runs differ in length, so reading one run's list with the other's count
            // would fail here.
            EXPECT_EQ(parameters.GetRunProbeCount(0), 3);
            EXPECT_EQ(parameters.GetRunProbeCount(1), 2);
            EXPECT_NE(parameters.IsProbeSelected(0, 0), 0);
            // A probe outside the lists counts as selected, so the zero answers are the ones that
            // prove the stored lists were read: run 0 holds on, off, on and run 1 off, on.
            EXPECT_EQ(parameters.IsProbeSelected(0, 1), 0);
            EXPECT_NE(parameters.IsProbeSelected(0, 2), 0);
            EXPECT_EQ(parameters.IsProbeSelected(1, 0), 0);
            EXPECT_NE(parameters.IsProbeSelected(1, 1), 0);
        }
        EXPECT_EQ(parameters.m_nReportFlags, s >= 7 ? 16 : fresh.m_nReportFlags);
        // Schemas 1 to 4 keep the band on and 5 to 7 lack this flag, so both give 0. From 8 on the
        // stored 1 stays, as the band is stored as off.
        EXPECT_EQ(parameters.m_nShowApproachStart, s >= 8 ? 1 : 0);
        EXPECT_EQ(parameters.m_nAdvancedStabilisation, s >= 9 ? 1 : fresh.m_nAdvancedStabilisation);
        EXPECT_EQ(parameters.m_nIncludeToleranceInFurnaceClass, s >= 10 ? 1 : fresh.m_nIncludeToleranceInFurnaceClass);
        EXPECT_EQ(parameters.m_nOvershootCheck, s >= 11 ? 0 : fresh.m_nOvershootCheck);
    }
}

TEST(FurnaceSurveyParametersReferenceFile, ShowApproachStartIsClearedWhileTheApproachBandIsOn)
{
    // Schema 8 stores show approach start 1 with the approach band off; a
    // schema 4 record keeps the band's default (on), so a value set before
    // loading is cleared.
    CFurnaceSurveyAnalysisParameters parameters;
    // Without this the flag would be 0 from the start and the last check would pass even if
    // loading cleared nothing.
    parameters.m_nShowApproachStart = 1;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                          "/kalvix/model/survey/tests/data/furnace_survey_parameters_schema4.hex"),
                              parameters),
              RecordRead::Whole);
    // The record has no band mode, so this 1 is the default the clearing rule acted on.
    EXPECT_EQ(parameters.m_nApproachBandMode, 1);
    EXPECT_EQ(parameters.m_nShowApproachStart, 0);
}

}  // namespace furnace_survey_parameters_reference_test
