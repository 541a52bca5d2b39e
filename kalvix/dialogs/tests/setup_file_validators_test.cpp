#include "kalvix/dialogs/setup_file_validators.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/mimic.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace setup_file_validators_test {

class SetupFileValidatorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDocumentMessageHandler(
            [this](const CString& text, unsigned style) { messages.emplace_back(std::string(text), style); });
    }
    void TearDown() override { SetDocumentMessageHandler({}); }

    std::string Recipe(const char* name, int zones, int type = 0)
    {
        CReflowRecipe recipe;
        for (int i = 0; i < zones; ++i)
            recipe.GetOvenSettings().AddZone(CDegreesC(200.0, kUnitCelsius), CDegreesC(200.0, kUnitCelsius));
        recipe.SetRecipeType(type);
        const std::string path = dir.File(name);
        EXPECT_TRUE(SaveRecipe(&recipe, path.c_str()));
        return path;
    }
    std::string Oven(const char* name, COven& oven)
    {
        const std::string path = dir.File(name);
        EXPECT_TRUE(SaveOven(&oven, path.c_str()));
        return path;
    }

    model_a::ScratchDir dir;
    CScopedStringTable texts{{{1135, "too few"}, {1136, "too many"}, {176, "type"}, {1171, "no recipe"},
                              {1167, "no characterised oven"}, {1166, "not characterised"},
                              {1169, "characterised"}, {1170, "no oven"}}};
    std::vector<std::pair<std::string, unsigned>> messages;
};

TEST_F(SetupFileValidatorsTest, ARecipeOneZoneShortIsAnErrorAndOneZoneOverANotice)
{
    const std::string four = Recipe("four.rcx", 4, 2);
    struct Case
    {
        int checkZones;
        int zones;
        int checkType;
        int type;
        int accepted;
        const char* message;
        unsigned style;
    };
    for (const Case& c : std::vector<Case>{{1, 5, 0, 0, 0, "too few", 0x30},
                                           {1, 3, 0, 0, 0, "too many", 0},
                                           {1, 4, 0, 0, 1, nullptr, 0},
                                           {0, 9, 1, 2, 1, nullptr, 0},
                                           {0, 9, 1, 1, 0, "type", 0x30},
                                           {0, 9, 0, 7, 1, nullptr, 0}}) {
        messages.clear();
        EXPECT_EQ(ValidateRecipeFile(four.c_str(), c.checkZones, c.zones, c.checkType, c.type), c.accepted) << c.zones;
        if (c.message) {
            ASSERT_EQ(messages.size(), 1u) << c.zones;
            EXPECT_EQ(messages[0].first, c.message);
            EXPECT_EQ(messages[0].second, c.style);
        } else {
            EXPECT_TRUE(messages.empty()) << c.zones;
        }
    }
    // Not a recipe file at all.
    CCharacterizedOven oven;
    const std::string ovenPath = Oven("line.ovn", oven);
    messages.clear();
    EXPECT_EQ(ValidateRecipeFile(ovenPath.c_str(), 0, 0, 0, 0), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "no recipe");
}

TEST_F(SetupFileValidatorsTest, OvenFilesAreTakenOnlyOfTheAskedKind)
{
    CCharacterizedOven fresh;
    const std::string characterisedKind = Oven("fresh.ovn", fresh);
    COven plain;
    const std::string plainPath = Oven("plain.ovn", plain);
    const std::string recipe = Recipe("r.rcx", 3);
    struct Case
    {
        int (*validate)(CString);
        std::string path;
        int accepted;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{{ValidateUncharacterisedOvenFile, characterisedKind, 1, nullptr},
                                           {ValidateCharacterisedOvenFile, characterisedKind, 0, "not characterised"},
                                           {ValidateCharacterisedOvenFile, plainPath, 0, "no characterised oven"},
                                           {ValidatePlainOvenFile, plainPath, 1, nullptr},
                                           {ValidatePlainOvenFile, characterisedKind, 0, "characterised"},
                                           {ValidatePlainOvenFile, recipe, 0, "no oven"}}) {
        messages.clear();
        EXPECT_EQ(c.validate(c.path.c_str()), c.accepted) << c.path;
        if (c.message) {
            ASSERT_EQ(messages.size(), 1u) << c.path;
            EXPECT_EQ(messages[0].first, c.message);
        } else {
            EXPECT_TRUE(messages.empty()) << c.path;
        }
    }
}

} // namespace setup_file_validators_test

namespace setup_file_validators_test {

TEST_F(SetupFileValidatorsTest, ARecipeForAnOvenNeedsItsZoneCountAndPassesTheOvensCheck)
{
    const std::string four = Recipe("four.rcx", 4);
    struct Case
    {
        int zones;
        int accepted;
        const char* message;
        unsigned style;
    };
    for (const Case& c : std::vector<Case>{{5, 0, "too few", 0x30}, {3, 0, "too many", 0}, {4, 1, nullptr, 0}}) {
        messages.clear();
        EXPECT_EQ(ValidateRecipeForOven(four.c_str(), c.zones, nullptr, 0), c.accepted) << c.zones;
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u) << c.zones;
        if (c.message) {
            EXPECT_EQ(messages[0].first, c.message);
            EXPECT_EQ(messages[0].second, c.style);
        }
    }
    // An oven whose zone count the recipe does not have refuses it with the
    // text of its check's error.
    CScopedStringTable more{{{1082, "zone count does not suit"}, {1171, "no recipe"}}};
    CCharacterizedOven oven;
    messages.clear();
    EXPECT_EQ(ValidateRecipeForOven(four.c_str(), 4, &oven, 1), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "zone count does not suit");
    // Only recipe files are looked at.
    const std::string ovenPath = Oven("line.ovn", oven);
    messages.clear();
    EXPECT_EQ(ValidateRecipeForOven(ovenPath.c_str(), 4, nullptr, 0), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "no recipe");
}

} // namespace setup_file_validators_test

namespace setup_file_validators_test {

TEST_F(SetupFileValidatorsTest, OvenMimicsJoinTheListOncePerName)
{
    COven oven;
    CMimic first, again, other;
    first.SetName("Conveyor");
    first.SetSource("first");
    again.SetName("Conveyor");
    again.SetSource("second");
    other.SetName("Hood");
    for (const CMimic* mimic : {&first, &again, &other})
        oven.AddMimic(*mimic);
    std::vector<CMimicFile> list;
    CMimicFile held;
    held.SetName("Hood");
    list.push_back(held);
    AddOvenMimics(list, &oven);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].GetName(), CString("Conveyor"));
    EXPECT_EQ(list[1].GetSource(), CString("first"));
    AddOvenMimics(list, nullptr);
    EXPECT_EQ(list.size(), 2u);
    // A file with the mimic extension that is no picture is left out.
    CScopedStringTable more{{{2691, ".mim"}}};
    std::ofstream(dir.File("broken.mim")) << "not a picture";
    std::vector<CMimicFile> found;
    CollectMimicFiles(dir.File("").c_str(), found);
    EXPECT_TRUE(found.empty());
}

} // namespace setup_file_validators_test
