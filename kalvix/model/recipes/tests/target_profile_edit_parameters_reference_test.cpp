// Target profile edit parameters of schemas 1 and 2 laid out by hand
// (tests/data), their regions (the hand-laid slope and reflow regions) in
// streams of the child storage beside the record; each region's class is
// found from the names in its bytes.
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace target_profile_edit_parameters_reference_test {

std::string SourceFile(const std::string& path)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/" + path;
}

TEST(TargetProfileEditParametersReferenceFile, TextsMethodAndRegionsBesideTheRecord)
{
    model_a::ScratchDir dir;
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        const std::string schema = "_schema" + std::to_string(s) + ".hex";
        const std::string path = dir.File("target" + std::to_string(s) + ".tpf");
        archive_bytes::WriteReferenceStorage(
            path, {{"Record/ClassData", SourceFile("recipes/tests/data/target_profile_edit_parameters" + schema)},
                   {"Record/Regions/Region0", SourceFile("process/tests/data/slope_region" + schema)},
                   {"Record/Regions/Region1", SourceFile("process/tests/data/reflow_region" + schema)}});
        CTargetProfileEditParameters parameters;
        parameters.m_nCreationMethod = 2;
        ASSERT_TRUE(model_a::LoadChild(path, parameters));
        EXPECT_EQ(parameters.m_strText1, CString("Lead-free"));
        EXPECT_EQ(parameters.m_strText2, CString("SAC305"));
        EXPECT_EQ(parameters.m_strText3, CString(""));
        EXPECT_EQ(parameters.m_nCreationMethod, s >= 2 ? 1 : 2);
        ASSERT_EQ(parameters.GetRegionCount(), 2);
        const auto* slope = dynamic_cast<const CSlopeRegion*>(parameters.GetRegion(0));
        ASSERT_NE(slope, nullptr);
        EXPECT_DOUBLE_EQ(slope->m_endTemperature.GetCelsius(), 150.0);
        EXPECT_EQ(slope->m_nSlopeKind, s >= 2 ? 2 : 5);
        const CReflowRegion* reflow = parameters.GetReflowRegion();
        ASSERT_EQ(reflow, parameters.GetRegion(1));
        EXPECT_DOUBLE_EQ(reflow->m_liquidus.GetCelsius(), 217.0);
        EXPECT_DOUBLE_EQ(reflow->m_minimumPeak.GetCelsius(), s >= 2 ? 232.0 : 20.0);
    }
}

}  // namespace target_profile_edit_parameters_reference_test
