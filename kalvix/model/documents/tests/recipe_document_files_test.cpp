// Recipe and process-file documents: extensions, kind checks, reading into
// another recipe kind and the read-only warning.
#include "kalvix/testing/model_a_fixture.h"

#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/reflow_recipe.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace recipe_document_files_test {

namespace {

using model_a::ScratchDir;

// Document messages arrive in m_messages instead of reaching a user, so a test can check both the
// wording and the number of warnings a load raised. Files go into the scratch folder m_dir, and
// the string table supplies the texts for as long as the fixture lives.
class RecipeDocuments : public ::testing::Test
{
protected:
    // The extensions .rcp, .rcx and .pro are entries of the same table as the message texts, so a
    // changed entry can alter expected file names as well as wording.
    RecipeDocuments()
        : m_texts({{24305, "Could not read the file."},
                   {24309, "Could not save %1."},
                   {24315, "%1 holds no process."},
                   {24316, "The process file is read-only."},
                   {24317, "The recipe file is read-only."},
                   {24318, ".rcp"},
                   {24319, ".rcx"},
                   {24320, "%1 holds no recipe."},
                   {24435, ".pro"}})
    {
        SetDocumentMessageHandler([this](const CString& text, unsigned) { m_messages.push_back(text.GetString()); });
    }
    // The handler holds a pointer to this fixture, so it is taken out here, while m_messages still
    // exists: the members are destroyed only after this body has run.
    ~RecipeDocuments() override { SetDocumentMessageHandler(nullptr); }

    CScopedStringTable m_texts;
    std::vector<std::string> m_messages;
    ScratchDir m_dir;
};

// The given name and the old-format flag decide the extension together. A bare name and .rcp both
// become .rcx; .txt stays for a current recipe, but with the flag at 1 converted.txt is written as
// converted.rcx.
TEST_F(RecipeDocuments, SaveWritesTheRecipeExtensionAndRecordsTheFile)
{
    const struct {
        const char* given;
        const char* written;
        int oldFormat;
    } cases[] = {
        {"lead", "lead.rcx", 0},
        {"lead.rcp", "lead.rcx", 0},
        {"kept.txt", "kept.txt", 0},
        {"converted.txt", "converted.rcx", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        CRecipe recipe;
        recipe.SetOldFormat(c.oldFormat);
        const std::string given = m_dir.File(c.given);
        const std::string written = m_dir.File(c.written);
        ASSERT_EQ(SaveRecipe(&recipe, given.c_str()), 1);
        EXPECT_TRUE(std::filesystem::exists(written));
        // The recipe has to remember the name actually written, not the one passed in: lead.rcp
        // goes in and a path ending in lead.rcx comes out. Saving also clears the old-format flag,
        // even in the last case, which set it to 1.
        EXPECT_EQ(recipe.GetFilePath(), CString(written.c_str()));
        EXPECT_EQ(recipe.IsOldFormat(), 0);
        EXPECT_EQ(IsRecipeFile(written.c_str(), 0), 1);
        EXPECT_EQ(IsProcessFile(written.c_str(), 0), 0);
    }
}

TEST_F(RecipeDocuments, ReflowFilesOnlyForReflowLoadsAndOtherKindsKeepTheirKind)
{
    CReflowRecipe reflow;
    reflow.SetName("reflow one");
    CProfileZone zone("peak", 2, 3, 1);
    reflow.AddProfileZone(&zone);
    const std::string reflowPath = m_dir.File("reflow.rcx");
    ASSERT_EQ(SaveRecipe(&reflow, reflowPath.c_str()), 1);
    COvenRecipe plainKind;
    const std::string ovenPath = m_dir.File("oven.rcx");
    ASSERT_EQ(SaveRecipe(&plainKind, ovenPath.c_str()), 1);

    // A reflow file read into an oven recipe: the common part only.
    COvenRecipe asOven;
    ASSERT_EQ(LoadRecipe(&asOven, reflowPath.c_str(), 1, 0), 1);
    EXPECT_EQ(asOven.GetName(), CString("reflow one"));
    EXPECT_EQ(asOven.IsKindConverted(), 0);

    CReflowRecipe loaded;
    ASSERT_EQ(LoadReflowRecipe(&loaded, reflowPath.c_str(), 1, 0), 1);
    EXPECT_EQ(loaded.GetProfileZoneCount(), 1);
    EXPECT_EQ(loaded.HasDefaultAnalyses(), 1) << "a reflow recipe without its standard analyses gets them";

    // A refused load must leave its receiver alone, so the name set beforehand acts as a marker.
    // The single message also shows that the two loads before this one raised none, since
    // m_messages is not cleared in between.
    CReflowRecipe wrong;
    wrong.SetName("untouched");
    EXPECT_EQ(LoadReflowRecipe(&wrong, ovenPath.c_str(), 1, 0), 0);
    EXPECT_EQ(wrong.GetName(), CString("untouched"));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("holds no recipe"), std::string::npos);
}

TEST_F(RecipeDocuments, ReflowRecipeWithItsStandardAnalysesKeepsEverySetting)
{
    // The standard set holds six analyses; the maximum/minimum one is built
    // new by a rebuild, so a rebuild on loading would lose its settings.
    CReflowRecipe reflow;
    ASSERT_EQ(reflow.CreateDefaultAnalyses(), 1);
    auto* maxMin = dynamic_cast<CMaximumMinimumAnalysisParameters*>(reflow.FindAnalysisParameters(2, 0));
    ASSERT_NE(maxMin, nullptr);
    maxMin->SetTargetPeak(245.0);
    const std::string path = m_dir.File("standard.rcx");
    ASSERT_EQ(SaveRecipe(&reflow, path.c_str()), 1);

    CReflowRecipe loaded;
    ASSERT_EQ(LoadReflowRecipe(&loaded, path.c_str(), 1, 0), 1);
    EXPECT_EQ(loaded.GetAnalysisParametersCount(), reflow.GetAnalysisParametersCount());
    const auto* kept = dynamic_cast<const CMaximumMinimumAnalysisParameters*>(loaded.FindAnalysisParameters(2, 0));
    ASSERT_NE(kept, nullptr);
    // The 245.0 given to SetTargetPeak is held in m_dSecondReference, so finding it here means the
    // saved object came back and was not replaced by a newly built one.
    EXPECT_DOUBLE_EQ(kept->m_dSecondReference, 245.0);
}

TEST_F(RecipeDocuments, ReadOnlyProcessFileLoadsWithAWarning)
{
    CProcessFile process;
    process.CreateDefaultParts();
    process.SetProcessName("line");
    const std::string path = m_dir.File("line.pro");
    // The name is given without an extension; the chmod on line.pro that follows can only succeed
    // if the save added .pro itself.
    ASSERT_EQ(SaveProcessFile(&process, m_dir.File("line").c_str()), 1);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    CProcessFile loaded;
    EXPECT_EQ(LoadProcessFile(&loaded, path.c_str(), 1, 1), 1);
    EXPECT_EQ(loaded.GetProcessName(), CString("line"));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "The process file is read-only.");
}

// The reference time does not survive a save and load: 4000 ms goes in and 0 comes out. The value
// saved has to differ from 0, or the test would pass whether or not the time was reset.
TEST_F(RecipeDocuments, WaveSolderRecipesStartFromAZeroTimeSetting)
{
    CProcessFile process;
    process.CreateDefaultParts();
    process.GetOven()->SetOvenTypeCode(5);
    process.SetUpWaveSolder();
    EXPECT_EQ(process.GetRecipe()->GetRecipeType(), 11);
    auto* wave = dynamic_cast<CWaveSolderAnalysisParameters*>(process.GetRecipe()->FindAnalysisParameters(23, 0));
    ASSERT_NE(wave, nullptr);
    wave->m_referenceTime = CMilliseconds(4000);
    const std::string path = m_dir.File("wave.pro");
    ASSERT_EQ(SaveProcessFile(&process, path.c_str()), 1);
    CProcessFile loaded;
    ASSERT_EQ(LoadProcessFile(&loaded, path.c_str(), 1, 0), 1);
    auto* loadedWave = dynamic_cast<CWaveSolderAnalysisParameters*>(loaded.GetRecipe()->FindAnalysisParameters(23, 0));
    ASSERT_NE(loadedWave, nullptr);
    EXPECT_EQ(loadedWave->m_referenceTime.GetMilliseconds(), 0);
}

}  // namespace

}  // namespace recipe_document_files_test
