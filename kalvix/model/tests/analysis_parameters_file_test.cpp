// Analysis-parameter files and the factory of analysis settings.
#include "model_a_fixture.h"

#include "kalvix/analysis/area_under_curve_analysis_parameters.h"
#include "kalvix/analysis/f0_analysis_parameters.h"
#include "kalvix/analysis/maximum_minimum_analysis_parameters.h"
#include "kalvix/analysis/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/analysis_parameters_file.h"
#include "kalvix/model/document_files.h"
#include "kalvix/model/recipe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using model_a::ScratchDir;

// Checks which type codes the settings factory makes objects for, and what a code it refuses does
// to a list that is saved and loaded again. FillWithUnknownInTheMiddle puts such an entry between
// two known ones, and both the settings file test and the recipe test store that list and read it
// back. In both, the refused entry must come back as a null place with the entry after it intact.
// The last test stays in memory and covers the two ways ApplyAnalysisParameters can treat its
// target list.
TEST(AnalysisParametersFactory, TypeCodesAndTheirObjects)
{
    const struct {
        int type;
        bool made;
    } cases[] = {{0, false}, {1, false}, {2, true},   {3, true},   {5, true},   {12, true},  {13, false},
                 {16, false}, {20, true}, {21, true}, {22, true}, {23, true}, {24, true}, {27, false},
                 {28, true},  {30, false}, {-1, false}};
    for (const auto& c : cases) {
        std::unique_ptr<CAnalysisParameters> p(CreateAnalysisParameters(c.type));
        EXPECT_EQ(p != nullptr, c.made) << c.type;
        if (p)
            EXPECT_EQ(p->GetType(), c.type) << "the object reports the code it was made for";
    }
    // Code 20 must give the maximum/minimum class itself, which the check of GetType above could
    // not tell.
    std::unique_ptr<CAnalysisParameters> retyped(CreateAnalysisParameters(20));
    EXPECT_NE(dynamic_cast<CMaximumMinimumAnalysisParameters*>(retyped.get()), nullptr);
    std::unique_ptr<CAnalysisParameters> cook(CreateAnalysisParameters(24));
    auto* f0 = dynamic_cast<CF0AnalysisParameters*>(cook.get());
    ASSERT_NE(f0, nullptr);
    // An F0 object fresh from the factory already holds one set of lethality parameters.
    EXPECT_EQ(f0->GetLethalityParametersCount(), 1);
}

// A list whose middle entry has a type code this program does not know.
void FillWithUnknownInTheMiddle(std::vector<CAnalysisParameters*>& list)
{
    auto* first = new CMaximumMinimumAnalysisParameters(0);
    first->SetName("first");
    auto* unknown = new CAreaUnderCurveAnalysisParameters;
    // The factory makes nothing for 13, as the table above shows, so this object can be written
    // but not made again on loading. Only its code is unknown; its class is an ordinary one.
    unknown->SetType(13);
    auto* last = new CTimeAtMeasurementAnalysisParameters(0);
    last->SetName("last");
    list = {first, unknown, last};
}

TEST(AnalysisParametersFile, AnUnknownTypeLoadsEmptyAndTheFollowingEntriesStillLoad)
{
    ScratchDir dir;
    CAnalysisParametersFile file;
    FillWithUnknownInTheMiddle(file.m_aParameters);
    file.m_aSecondaryParameters.push_back(new CAreaUnderCurveAnalysisParameters);
    file.SetPath("C:\\settings\\line3.apf");
    const std::string path = dir.File("settings.apf");
    ASSERT_EQ(SaveStoredObject(&file, path.c_str(), ".apf", "AnalysisParametersFile"), 1);

    CAnalysisParametersFile loaded;
    ASSERT_EQ(LoadStoredObject(&loaded, path.c_str(), "CAnalysisParametersFile", "AnalysisParametersFile", 0), 1);
    ASSERT_EQ(loaded.m_aParameters.size(), 3u);
    // Asserted because the next line calls through the pointer; a null here must end the test, not
    // crash it.
    ASSERT_NE(loaded.m_aParameters[0], nullptr);
    EXPECT_EQ(loaded.m_aParameters[0]->GetName(), CString("first"));
    // The place is kept as null, so the last entry stays at index 2 instead of moving up to 1.
    EXPECT_EQ(loaded.m_aParameters[1], nullptr);
    ASSERT_NE(loaded.m_aParameters[2], nullptr);
    EXPECT_EQ(loaded.m_aParameters[2]->GetName(), CString("last"));
    EXPECT_EQ(loaded.GetPath(), CString("C:\\settings\\line3.apf"));
    // The secondary list is stored after an entry that failed to load in the main list, and must
    // still come back with its object.
    ASSERT_EQ(loaded.m_aSecondaryParameters.size(), 1u);
    EXPECT_NE(loaded.m_aSecondaryParameters[0], nullptr);

    // Empty entries are not written: two entries, numbered 0 and 1.
    const auto tree = model_a::DumpFile(path);
    EXPECT_EQ(tree.count("AnalysisParametersFile\\AnalysisParameters\\AnalysisParameter1\\"), 1u);
    EXPECT_EQ(tree.count("AnalysisParametersFile\\AnalysisParameters\\AnalysisParameter2\\"), 1u)
        << "the unknown entry is still written under its own code";
    // The loaded list is now first, null, last. Saving it skips the null and numbers the rest
    // without a gap, so last moves from AnalysisParameter2 to AnalysisParameter1 and no
    // AnalysisParameter2 remains.
    const std::string again = dir.File("again.apf");
    ASSERT_EQ(SaveStoredObject(&loaded, again.c_str(), ".apf", "AnalysisParametersFile"), 1);
    const auto rewritten = model_a::DumpFile(again);
    EXPECT_EQ(rewritten.count("AnalysisParametersFile\\AnalysisParameters\\AnalysisParameter1\\"), 1u);
    EXPECT_EQ(rewritten.count("AnalysisParametersFile\\AnalysisParameters\\AnalysisParameter2\\"), 0u);
}

TEST(AnalysisParametersFile, RecipeWithAnUnknownEntryKeepsReadingAfterIt)
{
    ScratchDir dir;
    CRecipe recipe;
    FillWithUnknownInTheMiddle(recipe.m_aAnalysisParameters);
    // Serves as a marker: if reading the unknown entry left the recipe's reader in the wrong
    // place, this text would not come back.
    recipe.SetFilePath("after the list");
    ASSERT_TRUE(model_a::StoreChild(dir.File("recipe"), recipe));
    CRecipe loaded;
    ASSERT_TRUE(model_a::LoadChild(dir.File("recipe"), loaded));
    // The three stored entries, then the area-under-curve settings every
    // recipe gets when it has none of type 12.
    ASSERT_EQ(loaded.GetAnalysisParametersCount(), 4);
    EXPECT_EQ(loaded.GetAnalysisParameters(1), nullptr);
    ASSERT_NE(loaded.GetAnalysisParameters(2), nullptr);
    EXPECT_EQ(loaded.GetAnalysisParameters(2)->GetName(), CString("last"));
    EXPECT_EQ(loaded.GetAnalysisParameters(3)->GetType(), 12);
    EXPECT_EQ(loaded.GetFilePath(), CString("after the list"));
}

TEST(AnalysisParametersFile, ApplyingUpdatesPartnersOrReplacesTheList)
{
    std::vector<CAnalysisParameters*> source;
    auto* maxMin = new CMaximumMinimumAnalysisParameters(0);
    maxMin->SetName("from file");
    source.push_back(maxMin);
    std::vector<CAnalysisParameters*> target;
    target.push_back(new CMaximumMinimumAnalysisParameters(0));
    auto* alone = new CTimeAtMeasurementAnalysisParameters(0);
    alone->SetName("no partner");
    target.push_back(alone);

    // With 1 as the third argument a target entry takes over the settings of its partner in the
    // source, and an entry without a partner stays as it is.
    EXPECT_EQ(ApplyAnalysisParameters(&source, &target, 1, 1), 1);
    EXPECT_EQ(target[0]->GetName(), CString("from file"));
    EXPECT_EQ(target[1]->GetName(), CString("no partner"));

    // With 0 the target becomes a copy of the source, so its two entries shrink to one.
    EXPECT_EQ(ApplyAnalysisParameters(&source, &target, 0, 1), 1);
    ASSERT_EQ(target.size(), 1u);
    // A different pointer with equal content shows that the entry was copied. The two lists share
    // no object, which is why both can be deleted below.
    EXPECT_NE(target[0], source[0]);
    EXPECT_TRUE(target[0]->IsEqual(source[0]));
    EXPECT_EQ(ApplyAnalysisParameters(nullptr, &target, 0, 0), 0);
    for (auto* p : source)
        delete p;
    for (auto* p : target)
        delete p;
}

}  // namespace
