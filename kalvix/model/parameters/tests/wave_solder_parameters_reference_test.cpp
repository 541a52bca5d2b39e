// Wave solder parameter records of schemas 1 to 8 laid out by hand
// (tests/data): the type codes of the nested sets in the record and their
// own records (the hand-laid files of their kinds) in child storages beside
// it; each schema adds a field after them, and the older ones derive the
// oven type code from what they hold.
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace wave_solder_parameters_reference_test {

std::string DataFile(const std::string& name)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/parameters/tests/data/" + name;
}

TEST(WaveSolderParametersReferenceFile, EverySchemaReadsItsFieldsAndTheNestedSets)
{
    model_a::ScratchDir dir;
    for (int s = 1; s <= 8; ++s) {
        SCOPED_TRACE(s);
        const std::string path = dir.File("wave" + std::to_string(s) + ".par");
        const std::string nested = "Record/AnalysisParameters/AnalysisParameter";
        std::map<std::string, std::string> streams{
            {"Record/ClassData", DataFile("wave_solder_parameters_schema" + std::to_string(s) + ".hex")},
            {nested + "0/ClassData", DataFile("maximum_minimum_parameters_schema5.hex")},
            {nested + "1/ClassData", DataFile("maximum_minimum_parameters_schema1.hex")},
            {nested + "2/ClassData", DataFile("slope_parameters_schema8.hex")},
            {nested + "3/ClassData", DataFile("rise_fall_parameters_schema4.hex")},
            {nested + "4/ClassData", DataFile("time_at_measurement_parameters_schema5.hex")}};
        archive_bytes::WriteReferenceStorage(path, streams);
        CWaveSolderAnalysisParameters parameters;
        const CWaveSolderAnalysisParameters fresh;
        ASSERT_TRUE(model_a::LoadChild(path, parameters));

        EXPECT_DOUBLE_EQ(parameters.m_firstMaximumMinimum.m_dNominal, 240.0);
        EXPECT_EQ(parameters.m_firstMaximumMinimum.m_nSpreadMode, 2);
        EXPECT_DOUBLE_EQ(parameters.m_secondMaximumMinimum.m_dNominal, 240.0);
        EXPECT_EQ(parameters.m_secondMaximumMinimum.m_nSpreadMode, 0);
        EXPECT_DOUBLE_EQ(parameters.m_slope.GetReferenceTemperature(), 217.0);
        EXPECT_EQ(parameters.m_rise.GetRangeCount(), 2);
        EXPECT_EQ(parameters.m_rise.GetTimeSetting().GetMilliseconds(), 2500);

        EXPECT_EQ(parameters.m_nRiseTimeSwitch, s >= 2 ? 0 : fresh.m_nRiseTimeSwitch);
        if (s >= 3) {
            ASSERT_EQ(parameters.GetProbeInclusionCount(), 3);
            EXPECT_NE(parameters.IsProbeIncluded(0), 0);
            EXPECT_EQ(parameters.IsProbeIncluded(1), 0);
            EXPECT_NE(parameters.IsProbeIncluded(2), 0);
            ASSERT_EQ(parameters.m_level.GetLevelCount(), 2);
            EXPECT_DOUBLE_EQ(parameters.m_level.GetLevel(0), 183.0);
            EXPECT_DOUBLE_EQ(parameters.m_level.GetLevel(1), 217.0);
            EXPECT_EQ(parameters.m_level.GetLevelZone(0), 3);
        } else {
            EXPECT_EQ(parameters.GetProbeInclusionCount(), 0);
            EXPECT_EQ(parameters.m_level.GetLevelCount(), fresh.m_level.GetLevelCount());
        }
        EXPECT_EQ(parameters.m_nContactOption, s >= 4 ? 0 : fresh.m_nContactOption);
        // Schema 3: code 5 unless the own list holds the six contact rules
        // (this record holds none); from schema 4 the stored code.
        EXPECT_EQ(parameters.m_nOvenTypeCode,
                  s >= 3 ? CWaveSolderAnalysisParameters::kOvenLevel : fresh.m_nOvenTypeCode);
        EXPECT_EQ(parameters.m_nLevelSwitch, s >= 5 ? 1 : fresh.m_nLevelSwitch);
        EXPECT_EQ(parameters.GetReferenceTime().GetMilliseconds(), s >= 6 ? 45000 : 0);
        EXPECT_EQ(parameters.m_nAlarmEditorSwitch, s >= 7 ? 1 : fresh.m_nAlarmEditorSwitch);
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < parameters.GetAlarmIdCount(); ++i)
            ids.push_back(parameters.GetAlarmId(i));
        if (s >= 8) {
            // Normalised to the level machine's ids.
            EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 8192, 16384}));
        } else {
            EXPECT_EQ(parameters.GetAlarmIdCount(), fresh.GetAlarmIdCount());
        }
    }
}

}  // namespace wave_solder_parameters_reference_test
