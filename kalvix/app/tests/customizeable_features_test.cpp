/*
 * Checks the lists of features and analyses that a product family may show or hide, from their
 * defaults through loading, editing and saving. The usual order is BuildDefaults, SetIniFile, then
 * Load or direct edits, and Save at the end. The defaults have to come first because the INI file
 * stores choices by position, with no label to match them by. Questions are asked by label, by
 * command id, or by kind, category and type, and with empty lists the answer is always "shown".
 */
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/tests/app_test_folder.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/documents/analysis_parameters_file.h"

namespace customizeable_features_test {

// Labels are collected in list order, so comparing them also checks the order. That matters
// because a stored choice belongs to a position: moving an entry would hand its saved value to
// another one.
std::vector<int> FeatureLabels(CCustomizeableFeatures& f)
{
    std::vector<int> labels;
    for (int i = 0; i < f.GetFeatureCount(); ++i)
        labels.push_back(f.GetFeature(i)->m_nLabelId);
    return labels;
}

std::vector<int> AnalysisLabels(CCustomizeableFeatures& f)
{
    std::vector<int> labels;
    for (int i = 0; i < f.GetAnalysisCount(); ++i)
        labels.push_back(f.GetAnalysis(i)->m_nLabelId);
    return labels;
}

TEST(CustomizeableFeatures, DefaultListsFollowTheFamily)
{
    struct Row
    {
        int family;
        bool puForFo;
        std::vector<int> features;
        std::vector<int> analyses;
    };
    // The flag changes one entry of the food analyses, 565 in place of 2637, and leaves the
    // features alone. Solar keeps one feature and no analyses, and the last family has neither.
    const std::vector<Row> rows = {
        {kProductOven, false, {2705, 368, 1637, 1638, 1639, 2623}, {605, 2610, 2640, 400, 401, 1641, 402, 403, 404, 1642, 945}},
        {kProductReflow, false, {2705, 368, 1637, 1638, 962, 2422}, {400, 401, 402, 403, 404, 945}},
        {kProductKiln, false, {2705, 368, 1637, 1638}, {322, 324, 2640, 400, 401, 402, 403, 404, 945}},
        {kProductFood, false, {2705, 368, 1637, 1638, 1639}, {2637, 2640, 148, 400, 401, 402, 403, 404, 945}},
        {kProductFood, true, {2705, 368, 1637, 1638, 1639}, {565, 2640, 148, 400, 401, 402, 403, 404, 945}},
        {kProductSolar, false, {2422}, {}},
        {kProductAmbrel, false, {}, {}},
    };
    for (const Row& row : rows) {
        CCustomizeableFeatures f(row.family, row.puForFo);
        f.BuildDefaults();
        EXPECT_EQ(FeatureLabels(f), row.features) << row.family;
        EXPECT_EQ(AnalysisLabels(f), row.analyses) << row.family;
    }
    CCustomizeableFeatures oven(kProductOven);
    oven.BuildDefaults();
    // Being in the list does not mean being shown: these entries exist by default but start
    // switched off.
    EXPECT_EQ(oven.IsFeatureShown(2623), 0);
    EXPECT_EQ(oven.IsAnalysisShown(0, 0, 19), 0);
    CCustomizeableFeatures solar(kProductSolar);
    solar.BuildDefaults();
    EXPECT_EQ(solar.IsFeatureShown(2422), 0);
    // Solar has a single entry, so this command can only be hidden through feature 2422.
    EXPECT_EQ(solar.IsCommandShown(32972), 0);
    EXPECT_EQ(solar.GetFeature(0)->m_bOffered, 0);
}

TEST(CustomizeableFeatures, EmptyListsShowEverythingAndSaveNothing)
{
    AppTestFolder folder;
    const std::string ini = folder.Path("Vantrel.ini");
    // The file holds a hidden first feature, but Load is not called, so that 0 must not affect the
    // answers below.
    AppTestFolder::Put(ini, "[CUSTOM_FEATURES_SECTION]\nNumberOfCustomFeatures=1\nCustomFeature0=0\n");
    CCustomizeableFeatures f(kProductOven);
    f.BuildDefaults();
    f.RemoveAllFeatures();
    f.RemoveAllAnalyses();
    f.SetIniFile(ini);
    EXPECT_EQ(f.IsFeatureShown(2705), 1);
    EXPECT_EQ(f.IsCommandShown(32927), 1);
    EXPECT_EQ(f.IsAnalysisShown(0, 0, 11), 1);
    // Saving empty lists must not touch the file. Writing a count of 0 here would wipe the choices
    // already stored.
    f.Save();
    EXPECT_EQ(AppTestFolder::Read(ini), "[CUSTOM_FEATURES_SECTION]\nNumberOfCustomFeatures=1\nCustomFeature0=0\n");
}

TEST(CustomizeableFeatures, StoredChoicesAreReadByPosition)
{
    AppTestFolder folder;
    const std::string ini = folder.Path("Vantrel.ini");
    struct Row
    {
        int family;
        std::string text;
        std::function<void(CCustomizeableFeatures&)> check;
    };
    // Each text tries one reading rule. In "1,0" the first field is the entry and the second its
    // sub-entry. A value that is missing or is not a number makes the entry shown, even for 2623,
    // which is off by default. A count of 99 is larger than the list and does no harm, and "00"
    // still reads as 0.
    const std::vector<Row> rows = {
        {kProductOven, "[CUSTOM_ANALYSES_SECTION]\nNumberOfCustomAnalyses=11\nCustomAnalysis0=1,0\n",
         [](CCustomizeableFeatures& f) {
             EXPECT_EQ(f.IsAnalysisShown(0, 0, 11), 1);
             EXPECT_EQ(f.FindAnalysisEntry(33918, true)->m_bShown, 0);
         }},
        {kProductOven, "[CUSTOM_FEATURES_SECTION]\nNumberOfCustomFeatures=6\nCustomFeature5=0\n",
         [](CCustomizeableFeatures& f) { EXPECT_EQ(f.IsCommandShown(32927), 0); }},
        {kProductOven, "[CUSTOM_FEATURES_SECTION]\nNumberOfCustomFeatures=6\nCustomFeature5=x\n",
         [](CCustomizeableFeatures& f) { EXPECT_EQ(f.IsFeatureShown(2623), 1); }},
        {kProductOven, "[CUSTOM_FEATURES_SECTION]\nNumberOfCustomFeatures=6\n",
         [](CCustomizeableFeatures& f) { EXPECT_EQ(f.IsFeatureShown(2623), 1); }},
        {kProductReflow,
         "[CUSTOM_FEATURES_SECTION]\nNumberOfCustomFeatures=3\nCustomFeature0=0\nCustomFeature3=0\nCustomFeature4=0\n",
         [](CCustomizeableFeatures& f) {
             // The count is 3, so only positions 0 to 2 are read. The zeros at positions 3 and 4,
             // labels 1638 and 962, lie beyond it and are ignored.
             EXPECT_EQ(f.IsFeatureShown(2705), 0);
             EXPECT_EQ(f.IsFeatureShown(1638), 1);
             EXPECT_EQ(f.IsFeatureShown(962), 1);
         }},
        {kProductOven, "[CUSTOM_FEATURES_SECTION]\nNumberOfCustomFeatures=99\nCustomFeature0=00\n",
         [](CCustomizeableFeatures& f) { EXPECT_EQ(f.IsFeatureShown(2705), 0); }},
    };
    for (const Row& row : rows) {
        AppTestFolder::Put(ini, row.text);
        // A fresh object for each row keeps the choices of one text from leaking into the next.
        // BuildDefaults must run before Load, which needs the entries to be in place.
        CCustomizeableFeatures f(row.family);
        f.BuildDefaults();
        f.SetIniFile(ini);
        f.Load();
        row.check(f);
    }
}

TEST(CustomizeableFeatures, FieldsAreDigitsOnly)
{
    struct Row
    {
        const char* text;
        int field;
        bool number;
        long long value;
    };
    // Fields are counted from 0 and split at commas. An empty field before a comma reads as 0, but
    // an empty one at the end, like a field that is not there, is no number. Blanks and signs are
    // refused. Nineteen digits are accepted and twenty are refused, which is more than a long long
    // can hold.
    const Row rows[] = {
        {"1,0", 0, true, 1},   {"1,0", 1, true, 0},  {"1,0", 2, false, 0},  {",1", 0, true, 0},
        {"1,", 1, false, 0},   {" 1", 0, false, 0},  {"-1", 0, false, 0},   {"12345678901234567890", 0, false, 0},
        {"1234567890123456789", 0, true, 1234567890123456789LL},
    };
    for (const Row& row : rows) {
        // A reader of digits can never produce -7, so an output that was not written shows up in
        // the comparison.
        long long value = -7;
        EXPECT_EQ(CCustomizeableFeatures::ReadListField(row.text, row.field, value), row.number) << row.text;
        if (row.number) {
            EXPECT_EQ(value, row.value) << row.text;
        }
    }
}

TEST(CustomizeableFeatures, SaveWritesFlagsAndSubEntries)
{
    AppTestFolder folder;
    const std::string ini = folder.Path("Vantrel.ini");
    CCustomizeableFeatures f(kProductOven);
    f.BuildDefaults();
    f.SetIniFile(ini);
    // 33918 is the sub-entry of the first oven analysis. Hiding it leaves its parent shown, which
    // is why that line is saved as "1,0".
    f.FindAnalysisEntry(33918, true)->m_bShown = 0;
    f.GetFeature(0)->m_bShown = 0;
    // This feature is hidden but also marked as not customizeable, and such an entry is saved as 1
    // whatever its m_bShown says.
    f.GetFeature(1)->m_bCustomizeable = 0;
    f.GetFeature(1)->m_bShown = 0;
    f.Save();
    CIniFile file(ini);
    std::string text;
    file.ReadString("CUSTOM_ANALYSES_SECTION", "CustomAnalysis0", text);
    EXPECT_EQ(text, "1,0");
    file.ReadString("CUSTOM_FEATURES_SECTION", "CustomFeature0", text);
    EXPECT_EQ(text, "0");
    file.ReadString("CUSTOM_FEATURES_SECTION", "CustomFeature1", text);
    EXPECT_EQ(text, "1");
    // Feature 2623 was not touched, so its default of 0 is written out. Leaving the key out would
    // turn it on at the next Load, where a missing value means shown.
    file.ReadString("CUSTOM_FEATURES_SECTION", "CustomFeature5", text);
    EXPECT_EQ(text, "0");
    int count = 0;
    file.ReadInt("CUSTOM_ANALYSES_SECTION", "NumberOfCustomAnalyses", count);
    // The count covers the entries only; the sub-entry travels inside its parent's line and is not
    // counted.
    EXPECT_EQ(count, 11);
}

TEST(CustomizeableFeatures, CombinedSetsMatchOnKindAndCategory)
{
    CCustomizeableFeatures food(kProductFood);
    food.BuildDefaults();
    // For kind 1 the type plays no part: the entry is hidden with type 4 and found again with type
    // 99, because kind 1 and category 3 already settle it. For kind 0 the type does count, but
    // only its low 16 bits, so 0x10002 and 2 name the same entry.
    food.SetAnalysisShown(1, 3, 4, 0);
    EXPECT_EQ(food.IsAnalysisShown(1, 3, 99), 0);
    EXPECT_EQ(food.FindAnalysis(1, 3, 99)->m_nLabelId, 148);
    EXPECT_EQ(food.IsAnalysisShown(0, 0, 0x10002), 1);   // low 16 bits: type 2
    food.SetAnalysisShown(0, 0, 2, 0);
    EXPECT_EQ(food.IsAnalysisShown(0, 0, 0x10002), 0);
}

TEST(CustomizeableFeatures, CountsShownRecipeAnalyses)
{
    CCustomizeableFeatures reflow(kProductReflow);
    reflow.BuildDefaults();
    // A null recipe is allowed and counts as having nothing to show.
    EXPECT_EQ(reflow.CountShownRecipeAnalyses(nullptr), 0);
    CReflowRecipe recipe;
    recipe.RemoveAllAnalysisParameters();
    EXPECT_EQ(reflow.CountShownRecipeAnalyses(&recipe), 1);   // the wave-solder set
    recipe.AddAnalysisParameters(CreateAnalysisParameters(2));
    recipe.AddAnalysisParameters(CreateAnalysisParameters(5));
    // The set counted above is still there, and types 2 and 5 make three. Hiding type 5 brings the
    // count down to 2.
    reflow.SetAnalysisShown(0, 0, 5, 0);
    EXPECT_EQ(reflow.CountShownRecipeAnalyses(&recipe), 2);
}

TEST(CustomizeableFeatures, CopyKeepsEveryField)
{
    CCustomizeableFeatures oven(kProductOven);
    oven.BuildDefaults();
    CCustomizeableAnalysis copy(*oven.GetAnalysis(0));
    EXPECT_EQ(copy.m_nLabelId, 605);
    EXPECT_EQ(copy.m_nAnalysisType, 11);
    EXPECT_EQ(copy.m_aCommandIds.size(), 4u);
    ASSERT_EQ(copy.m_aSubEntries.size(), 1u);
    EXPECT_EQ(copy.m_aSubEntries[0].m_nLabelId, 33918);
    // Assigning an entry to itself must leave it as it was.
    copy = copy;
    EXPECT_EQ(copy.m_nLabelId, 605);
}

}  // namespace customizeable_features_test
