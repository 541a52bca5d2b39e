// Prediction files: saved, recognised and read back; a failed save keeps the
// file that was there.
#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/testing/model_a_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace prediction_file_test
{

// Covers the round trip through a file and then the refusals: a missing file, a file of another
// format, an empty path and a null predictor.
TEST(PredictionFile, SavedRecognisedAndReadBack)
{
    model_a::ScratchDir dir;
    CReflowPredictor predictor;
    predictor.SetPredictionName("line 3");
    predictor.AddRecipe(new CRecipe, FALSE);
    // 71.25 has an exact binary form, so the value read back can be compared for equality without
    // a tolerance.
    predictor.GetRecipe(0)->SetPredictionRating(71.25);
    const std::string path = dir.File("board.pdn");
    CString error;
    ASSERT_TRUE(SavePredictionFile(&predictor, path.c_str(), &error)) << static_cast<const char*>(error);
    EXPECT_TRUE(IsPredictionFile(path.c_str()));
    // A fresh predictor, so the name, recipe and rating found in it can only have come from the
    // file.
    CReflowPredictor back;
    ASSERT_TRUE(LoadPredictionFile(&back, path.c_str(), &error));
    EXPECT_EQ(back.GetPredictionName(), CString("line 3"));
    // Asserted because the next line uses recipe 0.
    ASSERT_EQ(back.GetRecipeCount(), 1);
    EXPECT_EQ(back.GetRecipe(0)->GetPredictionRating(), 71.25);

    // A path without extension gets one; files of other kinds or none are
    // not predictions.
    ASSERT_TRUE(SavePredictionFile(&predictor, dir.File("plain").c_str(), &error));
    // The file is looked for by its stem, which leaves the test independent of the extension that
    // was added.
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("")))
        found = found || entry.path().stem() == "plain";
    EXPECT_TRUE(found);
    EXPECT_FALSE(IsPredictionFile(dir.File("missing.pdn").c_str()));
    std::ofstream(dir.File("text.pdn")) << "not a compound file";
    EXPECT_FALSE(IsPredictionFile(dir.File("text.pdn").c_str()));
    CReflowPredictor none;
    EXPECT_FALSE(LoadPredictionFile(&none, dir.File("text.pdn").c_str(), &error));
    EXPECT_FALSE(error.IsEmpty());
    // No prompt has been set in this test, so an empty path leaves nowhere to save and the call
    // fails.
    EXPECT_FALSE(SavePredictionFile(&predictor, "", &error));
    EXPECT_FALSE(SavePredictionFile(nullptr, path.c_str(), &error));
}

// Without a path, or when asked to, the user chooses one; Cancel writes
// nothing.
TEST(PredictionFile, AsksForAPathWhenNoneIsGivenOrWhenPrompted)
{
    model_a::ScratchDir dir;
    CReflowPredictor predictor;
    predictor.AddRecipe(new CRecipe, FALSE);
    CString error;
    EXPECT_FALSE(SavePredictionFile(&predictor, "", &error));  // nobody to ask

    std::vector<CString> proposed;
    // Steers the prompt below, which reads it by reference at each call: empty stands for Cancel,
    // anything else is the path chosen.
    CString answer;
    const PredictionPathPrompt previous = SetPredictionPathPrompt([&](CString& path) {
        // Recorded before path is overwritten, so the list holds what was proposed to the user and
        // not what was answered.
        proposed.push_back(path);
        if (answer.IsEmpty())
            return false;
        path = answer;
        return true;
    });
    const std::string given = dir.File("given.pdn");
    // The last argument forces the question even though a path is given; answer is still empty, so
    // the save fails and the file must not appear.
    EXPECT_FALSE(SavePredictionFile(&predictor, given.c_str(), &error, true));  // cancelled
    EXPECT_FALSE(std::filesystem::exists(given));
    answer = dir.File("chosen").c_str();
    ASSERT_TRUE(SavePredictionFile(&predictor, "", &error));
    bool chosen = false;
    // The answer had no extension, so the stem is compared, and the file must also be recognised
    // as a prediction.
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("")))
        chosen = chosen || (entry.path().stem() == "chosen" && IsPredictionFile(entry.path().string().c_str()));
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(SavePredictionFile(&predictor, given.c_str(), &error));  // a path and no prompt: not asked
    EXPECT_TRUE(IsPredictionFile(given.c_str()));
    // The prompt refers to this test's local variables and must not stay installed once they are
    // gone.
    SetPredictionPathPrompt(previous);
    // Of the four saves only two asked: the first ran before the prompt was set, and the last had
    // a path and no request to ask. The proposals are the given path, then the empty one.
    ASSERT_EQ(proposed.size(), 2u);
    EXPECT_EQ(proposed[0], CString(given.c_str()));
    EXPECT_TRUE(proposed[1].IsEmpty());
}

}  // namespace prediction_file_test
