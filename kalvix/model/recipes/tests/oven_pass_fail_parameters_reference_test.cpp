// Oven pass/fail parameters laid out by hand (tests/data), read from a compound
// file: one record holding a recipe in its child storage "Recipe" (the
// hand-laid recipe records beside it) and one that holds none.
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace oven_pass_fail_parameters_reference_test {

namespace {

const std::string kModelDir = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/";

}  // namespace

TEST(OvenPassFailParametersReferenceFile, ReadsTheSwitchesAndTheRecipeBesideTheRecord)
{
    struct Row
    {
        const char* file;
        bool recipe;
        const char* path;
    };
    model_a::ScratchDir dir;
    for (const Row& row : {Row{"oven_pass_fail_parameters_schema1.hex", true, "C:\\Pass\\line1.opf"},
                           Row{"oven_pass_fail_parameters_schema1_without_recipe.hex", false, ""}}) {
        SCOPED_TRACE(row.file);
        std::map<std::string, std::string> streams{{"Record/ClassData", kModelDir + "recipes/tests/data/" + row.file}};
        if (row.recipe) {
            streams["Record/Recipe/ClassData"] = kModelDir + "recipes/tests/data/recipe_schema14.hex";
            streams["Record/Recipe/LineSpeed"] = kModelDir + "process/tests/data/line_speed_schema2.hex";
            streams["Record/Recipe/OvenStart"] = kModelDir + "process/tests/data/oven_start_schema2.hex";
            streams["Record/Recipe/ZoneTemperatures/ClassData"] = kModelDir + "process/tests/data/oven_settings_schema3.hex";
        }
        const std::string path = dir.File(std::string(row.file) + ".cfb");
        archive_bytes::WriteReferenceStorage(path, streams);

        // The default parameters hold a recipe: loading replaces or drops it.
        COvenPassFailParameters parameters;
        ASSERT_NE(parameters.GetRecipe(), nullptr);
        ASSERT_TRUE(model_a::LoadChild(path, parameters));
        EXPECT_EQ(parameters.m_bValueTest, 1);
        EXPECT_EQ(parameters.m_bLevelTest, 0);
        EXPECT_EQ(parameters.m_bPeakTest, 1);
        EXPECT_EQ(parameters.m_bFourthSwitch, 1);
        EXPECT_EQ(parameters.m_nProbeCount, 6);
        EXPECT_EQ(parameters.GetFilePath(), CString(row.path));
        ASSERT_EQ(parameters.GetRecipe() != nullptr, row.recipe);
        if (row.recipe) {
            EXPECT_EQ(parameters.GetRecipe()->GetName(), CString("SAC305"));
            EXPECT_EQ(parameters.GetRecipe()->GetFamily(), CString("Boards"));
            EXPECT_EQ(parameters.GetRecipe()->GetLineSpeed().GetSpeedCount(), 2);
        }
    }
}

}  // namespace oven_pass_fail_parameters_reference_test
