// Building a set-up from an oven, a recipe and a product chosen apart: the
// filter of a restricted choice and the commit.
#include "kalvix/dialogs/setup_selection.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/recipe.h"

#include <gtest/gtest.h>

#include <memory>

namespace setup_selection_test {

TEST(SetUpSelection, WaveSolderFilter)
{
    SSetUpTypeFilter filter;
    EXPECT_TRUE(filter.AllowsOven(7));
    EXPECT_TRUE(filter.AllowsProduct(0));
    filter.AddOvenType(3);
    filter.AddOvenType(5);
    for (int type = 0; type <= 16; ++type) {
        EXPECT_EQ(filter.AllowsOven(type), type == 3 || type == 5) << type;
        EXPECT_EQ(filter.AllowsRecipe(type), type == 7 || type == 11) << type;
        EXPECT_EQ(filter.AllowsProduct(type), type == 1 || type == 2) << type;
    }
    // The same type twice: the recipe type twice, the product type once.
    filter.Clear();
    filter.AddOvenType(3);
    filter.AddOvenType(3);
    EXPECT_EQ(filter.ovenTypes, (std::vector<unsigned>{3, 3}));
    EXPECT_EQ(filter.recipeTypes, (std::vector<unsigned>{7, 7}));
    EXPECT_EQ(filter.productTypes, (std::vector<unsigned>{1}));
}

class SetUpCommitTest : public ::testing::Test
{
protected:
    SetUpCommitTest()
    {
        services.makeDefaultRecipe = [this] {
            ++recipesMade;
            return new CRecipe;
        };
        services.makeDefaultProduct = [this] {
            ++productsMade;
            return new CProduct;
        };
        services.setUpDefaults = [this](CProcessFile&) { ++defaultsSetUp; };
        file.SetOven(new COven, 1);
        file.SetRecipe(new CRecipe, 1);
        file.SetProduct(new CProduct);
    }
    CProcessFile file;
    SSetUpCommitServices services;
    int recipesMade = 0;
    int productsMade = 0;
    int defaultsSetUp = 0;
};

TEST_F(SetUpCommitTest, AllListsOnNoneGiveTheDefaultSetUp)
{
    UINT refusal = 99;
    ASSERT_EQ(CommitSetUpChoice(file, {}, services, &refusal), 1);
    EXPECT_EQ(refusal, 0u);
    const COven* oven = file.GetOven();
    ASSERT_NE(oven, nullptr);
    ASSERT_EQ(oven->GetZoneCount(), 2);
    EXPECT_FALSE(oven->GetZone(0)->IsInsideOven());
    EXPECT_FALSE(oven->GetZone(1)->IsInsideOven());
    EXPECT_DOUBLE_EQ(oven->GetLength().GetValue(kLengthMillimeters), 0.0);
    EXPECT_EQ(recipesMade, 1);
    EXPECT_EQ(productsMade, 1);
    EXPECT_EQ(defaultsSetUp, 1);
    EXPECT_FALSE(file.IsWaveSolder());
}

TEST_F(SetUpCommitTest, ARecipeWithoutAnOvenIsRefusedBeforeAnythingChanges)
{
    const COven* oven = file.GetOven();
    const CRecipe* recipe = file.GetRecipe();
    const CProduct* product = file.GetProduct();
    UINT refusal = 0;
    EXPECT_EQ(CommitSetUpChoice(file, {.oven = false, .recipe = true, .product = false}, services, &refusal), 0);
    EXPECT_EQ(refusal, IDS_SETUP_RECIPE_WITHOUT_OVEN);
    EXPECT_EQ(file.GetOven(), oven);
    EXPECT_EQ(file.GetRecipe(), recipe);
    EXPECT_EQ(file.GetProduct(), product);
    EXPECT_EQ(recipesMade + productsMade + defaultsSetUp, 0);
}

TEST_F(SetUpCommitTest, WaveSolderOvensSetUpWaveSoldering)
{
    for (int type : {0, 3, 5, 7}) {
        CProcessFile chosen;
        auto* oven = new COven;
        oven->SetOvenTypeCode(type);
        chosen.SetOven(oven, 1);
        chosen.SetRecipe(new CRecipe, 1);
        auto* product = new CProduct;
        product->Set3DObjectKind(1);
        product->SetProbeAlignmentParameter(5);
        chosen.SetProduct(product);
        UINT refusal = 0;
        CommitSetUpChoice(chosen, {.oven = true, .recipe = true, .product = true}, services, &refusal);
        EXPECT_EQ(chosen.IsWaveSolder() != 0, type == 3 || type == 5) << type;
        EXPECT_EQ(chosen.GetProduct()->Get3DObjectKind(), ProductLayoutForOvenType(type, 1)) << type;
        // Chosen parts are kept: nothing default was made.
        EXPECT_EQ(chosen.GetProduct(), product);
    }
    EXPECT_EQ(recipesMade + productsMade, 0);
}

// A recipe that turns into a kiln push recipe on a kiln-car oven starts from
// one push every 50 minutes over the oven's car length; one that leaves the
// kiln type has its speeds reset.
TEST_F(SetUpCommitTest, ARecipeBecomingAKilnRecipePushesEveryFiftyMinutes)
{
    CProcessFile chosen;
    auto* oven = new COven;
    oven->SetOvenTypeCode(CKilnRecipe::kKilnOvenType);
    oven->SetLength(CMillimeters(20000.0, kLengthMillimeters));
    oven->SetScale(2.0);
    oven->SetCount(10);
    chosen.SetOven(oven, 1);
    auto* recipe = new CKilnRecipe;
    recipe->GetLineSpeed().Initialise(0, 1);
    recipe->GetLineSpeed().SetSpeed(0, 3.0);
    chosen.SetRecipe(recipe, 1);
    chosen.SetProduct(new CProduct);
    UINT refusal = 0;
    EXPECT_EQ(CommitSetUpChoice(chosen, {.oven = true, .recipe = true, .product = true}, services, &refusal), 1)
        << refusal;
    const auto* kiln = dynamic_cast<const CKilnRecipe*>(chosen.GetRecipe());
    ASSERT_NE(kiln, nullptr);
    EXPECT_EQ(kiln->GetRecipeType(), CKilnRecipe::kKilnRecipeType);
    ASSERT_EQ(kiln->GetLineSpeed().GetSpeedCount(), 1);
    double minutes = 0.0;
    ASSERT_TRUE(kiln->GetPushInterval(0, minutes));
    EXPECT_NEAR(minutes, 50.0, 1e-9);
    EXPECT_NEAR(kiln->GetLineSpeed().GetSpeed(0), 1000.0 / 3000000.0, 1e-12);

    // Back on a plain oven: the kiln speed does not carry over.
    auto* plain = new COven;
    plain->SetOvenTypeCode(0);
    chosen.SetOven(plain, 1);
    EXPECT_EQ(CommitSetUpChoice(chosen, {.oven = true, .recipe = true, .product = true}, services, &refusal), 1)
        << refusal;
    EXPECT_NE(chosen.GetRecipe()->GetRecipeType(), CKilnRecipe::kKilnRecipeType);
    ASSERT_EQ(chosen.GetRecipe()->GetLineSpeed().GetSpeedCount(), 1);
    EXPECT_NE(chosen.GetRecipe()->GetLineSpeed().GetSpeed(0), 1000.0 / 3000000.0);
}

} // namespace setup_selection_test
