// The start-up screen's buttons by start-up mode and conditions, their
// pictures and texts, when they stay live in real-time mode, and the
// installation's start-up mode.
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/startup_screen_rules.h"
#include "kalvix/app/tests/app_test_folder.h"

#include <gtest/gtest.h>

namespace startup_screen_buttons_test {

// Gives every condition the same value, for the two extremes of a mode's button list. The eight
// values go in by position, so a condition added to or taken from the struct has to be matched
// here. A case that needs a single condition different starts from this and changes that one by
// name.
SStartupButtonConditions AllConditions(bool on)
{
    return {on, on, on, on, on, on, on, on};
}

// The lists are compared as whole vectors, so the order of the buttons counts as much as their
// presence. 3006 stands near the end for plain Morvenda but straight after 2998 for the Morvenda
// survey, and swapping the two would fail.
TEST(StartupScreenButtons, ListsFollowModeAndConditions)
{
    struct Case
    {
        const char* name;
        EStartupScreenMode mode;
        SStartupButtonConditions conditions;
        std::vector<int> ids;
    };
    // With every other condition left on, the difference between the two Morvenda rows can only
    // come from measuredRunShown: 189 and 190 go, while 188 stays.
    SStartupButtonConditions noRun = AllConditions(true);
    noRun.measuredRunShown = false;
    // Pairs of rows for one mode show which ids hang on the conditions. The oven falls from ten
    // buttons to 1915, 1920, 2998 and 2026 when all are off, and the furnace survey loses only
    // 2233.
    const Case cases[] = {
        {"oven, everything shown", kScreenOven, AllConditions(true),
         {1915, 1917, 1918, 1920, 2998, 1321, 3630, 2023, 2026, 3001}},
        {"oven, nothing shown", kScreenOven, AllConditions(false), {1915, 1920, 2998, 2026}},
        {"reflow has no open button", kScreenReflow, AllConditions(true),
         {1917, 1918, 1919, 1920, 2998, 1321, 3006, 2026}},
        {"reflow survey", kScreenReflowMarquon, AllConditions(false), {3007, 1920, 2998, 3629, 3006, 3008, 2026}},
        {"Tessaly", kScreenReflowTessaly, AllConditions(false), {1920, 2998, 1921, 1922, 1368, 1924, 3006, 2026}},
        {"Morvenda with a measured run", kScreenReflowMorvenda, AllConditions(true),
         {1917, 1918, 1919, 1920, 2998, 188, 189, 190, 1321, 3006, 2026}},
        {"Morvenda without a run or with a prediction", kScreenReflowMorvenda, noRun,
         {1917, 1918, 1919, 1920, 2998, 188, 1321, 3006, 2026}},
        {"Morvenda survey", kScreenReflowMorvendaMarquon, AllConditions(true),
         {1917, 1918, 1919, 1920, 2998, 3006, 188, 189, 190, 3007, 3008, 3629, 1321, 2026}},
        {"kiln has no trend analysis", kScreenKiln, AllConditions(true), {1915, 1917, 1918, 1919, 1920, 2998, 2026}},
        {"solar", kScreenSolar, AllConditions(false), {1920, 2998, 5401, 2026}},
        {"furnace survey with its report", kScreenFurnaceSurvey, AllConditions(true),
         {1915, 3602, 3603, 3604, 2024, 2233}},
        {"furnace survey without", kScreenFurnaceSurvey, AllConditions(false), {1915, 3602, 3603, 3604, 2024}},
        {"brazing-furnace survey", kScreenFurnaceZavMarquon, AllConditions(true), {4980, 4981, 4982, 1321}},
        {"other", kScreenOther, AllConditions(false), {1915, 1920, 2998}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartupScreenButtons(c.mode, c.conditions), c.ids) << c.name;
    // Only the oven offers the download-plus settings.
    for (int mode = kScreenReflow; mode <= kScreenOther; ++mode) {
        // All conditions are on, so that 3001 is not missing merely because a condition hid it.
        // The loop steps through the modes as integers and ends at kScreenOther, so a mode
        // numbered after that one would not be visited. Counting also tells one button from a
        // doubled one.
        const std::vector<int> ids = StartupScreenButtons(static_cast<EStartupScreenMode>(mode), AllConditions(true));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 3001), mode == kScreenOven ? 1 : 0) << mode;
    }
}

// One id can look different from mode to mode. 1915 changes its picture from 4622 in the oven to
// 994 in reflow but keeps texts 113 and 114, while the furnace survey changes the picture and both
// texts. For 5401 title and description are the same text, 1715.
TEST(StartupScreenButtons, LooksFollowTheMode)
{
    struct Case
    {
        int id;
        EStartupScreenMode mode;
        UINT picture, title, description;
    };
    const Case cases[] = {
        {1915, kScreenOven, 4622, 113, 114},    {1915, kScreenReflow, 994, 113, 114},
        {1915, kScreenFurnaceSurvey, 3347, 1591, 1592}, {1915, kScreenFurnace, 4622, 113, 114},
        {1917, kScreenSolar, 3405, 117, 118},   {1917, kScreenFurnaceZavMarquon, 4624, 117, 118},
        {1918, kScreenKiln, 3078, 119, 120},    {1918, kScreenFood, 3052, 119, 120},
        {1919, kScreenKiln, 3089, 103, 104},    {1919, kScreenReflowTessaly, 978, 111, 112},
        {1919, kScreenFurnace, 978, 111, 112},  {3001, kScreenOven, 3044, 1567, 1568},
        {5401, kScreenSolar, 3404, 1715, 1715},
    };
    for (const Case& c : cases) {
        const SStartupButtonLook look = StartupScreenButtonLook(c.id, c.mode);
        EXPECT_EQ(look.picture, c.picture) << c.id << " in " << c.mode;
        EXPECT_EQ(look.title, c.title) << c.id << " in " << c.mode;
        EXPECT_EQ(look.description, c.description) << c.id << " in " << c.mode;
        // Of the ids in the table only 1918 has its texts mapped, and it does so in both modes
        // listed, the kiln and food.
        EXPECT_EQ(look.mappedTexts, c.id == 1918) << c.id;
    }
    // An id without a look of its own is answered with picture 0, which a caller can test for.
    EXPECT_EQ(StartupScreenButtonLook(4242, kScreenOven).picture, 0u);
}

// Whether a button stays live is decided in two steps: its look carries a rule, and the rule is
// then weighed against the two flags. 2024 needs multiple without separate tabs, so it is live for
// true/false and dead for true/true and false/false.
TEST(StartupScreenButtons, LiveInRealTimeMode)
{
    struct Case
    {
        int id;
        bool multiple, separateTabs, live;
    };
    const Case cases[] = {
        {1917, false, true, true},  {188, false, true, true},    {1920, true, false, false},
        {1915, true, true, true},   {1915, false, false, false}, {1321, false, false, false},
        {3629, true, false, true},  {1368, false, false, true},  {1368, true, true, false},
        {2024, true, false, true},  {2024, true, true, false},   {2024, false, false, false},
    };
    // The oven mode is passed for every id, even for 188 or 3629, which the oven's list does not
    // contain. A look can be asked for without the button being on that screen.
    for (const Case& c : cases)
        EXPECT_EQ(IsStartupButtonLive(StartupScreenButtonLook(c.id, kScreenOven).live, c.multiple, c.separateTabs), c.live)
            << c.id << " multiple " << c.multiple << " tabs " << c.separateTabs;
    // The expected rows fit two buttons to a row, rounded up: 5 buttons need 3 rows just as 6 do,
    // and a single one still takes a row.
    EXPECT_EQ(StartupScreenRows(5), 3);
    EXPECT_EQ(StartupScreenRows(6), 3);
    EXPECT_EQ(StartupScreenRows(1), 1);
}

TEST(StartupScreenButtons, FittingStartsAtTheHeightAsked)
{
    std::vector<int> tried;
    // The callback notes each height and answers true while it is too tall, here above 30. The
    // search begins at the height passed in and goes down by 2, so 34 and 32 are turned down and
    // 30 is taken. The successful try counts too, which makes three attempts.
    const SBannerFontFit fit =
        FitBannerFontHeight([&](int h) { return tried.push_back(h), h > 30; }, kStartupScreenFirstFontHeight);
    EXPECT_EQ(tried, (std::vector<int>{34, 32, 30}));
    EXPECT_EQ(fit.height, 30);
    EXPECT_EQ(fit.attempts, 3);
}

TEST(InstallationProfile, StartupScreenModeAndSimplifiedEditing)
{
    AppTestFolder folder;
    const std::string path = folder.Path(kInstallationProfileFile);
    struct Case
    {
        const char* text;
        EStartupScreenMode mode;
        bool survey;
        bool simplified;
    };
    // The survey flag belongs to the reflow survey alone: the two furnace rows with a start-up
    // mode open survey screens and still expect false. Keys left out count as off, so the first
    // row gives the plain reflow screen without simplified editing.
    const Case cases[] = {
        {"ProductFamily=3\n", kScreenReflow, false, false},
        {"ProductFamily=3\nStartupMode=2\n", kScreenReflowMarquon, true, false},
        {"ProductFamily=3\nOvenSetupWorkflow=1\n", kScreenReflowTessaly, false, false},
        {"ProductFamily=3\nOvenSetupWorkflow=2\nStartupMode=2\n", kScreenReflowMorvendaMarquon, true, false},
        // An unknown workflow is the plain one; other families have none.
        {"ProductFamily=3\nOvenSetupWorkflow=9\n", kScreenReflow, false, false},
        {"ProductFamily=2\nOvenSetupWorkflow=1\nSimplifiedProcessEditing=1\n", kScreenOven, false, true},
        {"ProductFamily=5\nStartupMode=3\n", kScreenFurnaceSurvey, false, false},
        {"ProductFamily=5\nStartupMode=1\n", kScreenFurnaceZavMarquon, false, false},
        {"ProductFamily=5\n", kScreenFurnace, false, false},
        {"ProductFamily=7\n", kScreenOther, false, false},
    };
    for (const Case& c : cases) {
        AppTestFolder::Put(path, std::string("[INSTALLATION]\n") + c.text);
        const SInstallationProfile profile = SInstallationProfile::Read(path);
        EXPECT_EQ(profile.GetStartupScreenMode(), c.mode) << c.text;
        EXPECT_EQ(profile.IsReflowSurveyScreenMode(), c.survey) << c.text;
        EXPECT_EQ(profile.simplifiedProcessEditing, c.simplified) << c.text;
    }
    SInstallationProfile written = SInstallationProfile::ForFamily(kProductReflow, kStartupReflowSurvey);
    written.ovenSetupWorkflow = kOvenSetupTessaly;
    written.simplifiedProcessEditing = true;
    // The last table row left a file of family 7 at this path. Stopping on a failed write keeps
    // that file from being read as the result, and the values read back below can only come from
    // Write.
    ASSERT_TRUE(written.Write(path));
    const SInstallationProfile read = SInstallationProfile::Read(path);
    EXPECT_EQ(read.GetStartupScreenMode(), kScreenReflowTessalyMarquon);
    EXPECT_TRUE(read.simplifiedProcessEditing);
}

// A new SPC: the ZAV kind on a ZAV survey installation, the choice of the
// survey family's kind on a reflow survey installation, else the ordinary.
TEST(InstallationProfile, TheStartUpModeChoosesTheKindOfANewSpc)
{
    struct SSpcCase
    {
        int family, startupMode, wizardMode;
        bool zav;
    } cases[] = {{kProductOven, kStartupStandard, 0, false},
                 {kProductFurnace, kStartupZavSurvey, 3, true},
                 {kProductReflow, kStartupReflowSurvey, 6, false},
                 {kProductReflow, kStartupZavSurvey, 0, false}};
    // Family and start-up mode decide together. kStartupZavSurvey gives wizard mode 3 and a ZAV
    // installation on a furnace, but on a reflow installation the same mode gives 0 and false.
    for (const SSpcCase& c : cases) {
        const SInstallationProfile profile = SInstallationProfile::ForFamily(c.family, c.startupMode);
        EXPECT_EQ(profile.NewSpcWizardMode(), c.wizardMode) << c.family << " " << c.startupMode;
        EXPECT_EQ(profile.IsZavInstallation(), c.zav) << c.family << " " << c.startupMode;
    }
}

} // namespace startup_screen_buttons_test
