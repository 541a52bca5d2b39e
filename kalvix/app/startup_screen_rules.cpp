/*
 * Holds the rules of the start screen and of the load-profile wizard as functions of their
 * arguments, with constant tables as the only shared data. StartupScreenButtons gives the command
 * ids of a mode in order, StartupScreenButtonLook turns an id into picture, texts and a live code,
 * and IsStartupButtonLive weighs that code against two options. For the wizard,
 * LoadProfileWizardSequence maps each page to the next and LoadProfileWizardWalk follows the map
 * from page 1. An id added to a button list also needs a row in the table.
 */
#include "kalvix/app/startup_screen_rules.h"

#include "kalvix/app/installation_profile.h"

#include <cstdlib>
#include <initializer_list>
#include <vector>

SBannerFontFit FitBannerFontHeight(const std::function<bool(int height)>& tooLarge, int firstHeight)
{
    SBannerFontFit fit;
    int height = firstHeight;
    for (;;) {
        ++fit.attempts;
        if (!tooLarge(height)) {
            fit.height = height;
            return fit;
        }
        // Tested after the try, so a height below 10 is still tried once. From 12 the tries are
        // 12, 10 and 8; when all are too large, attempts is 3 and height keeps its initial value.
        if (height < 10)
            return fit;
        height -= 2;
    }
}

int HoverTextSizeFromText(const CString& text)
{
    const char* begin = text.GetString();
    char* end = nullptr;
    const long value = std::strtol(begin, &end, 10);
    // strtol stops at the first character that is no digit, so "12pt" gives 12. A text without a
    // number, and values such as 7 or 26, give 15; a number too long for a long is also out of
    // range.
    if (end == begin || value < 8 || value > 25)
        return 15;
    return static_cast<int>(value);
}

namespace startup_screen_rules {
// A bracketed run of buttons that is offered only under its condition.
struct SButtonsIf
{
    std::vector<int> ids;
    // True by default, so a run written without a condition, as {{1920, 2998}}, is offered every
    // time.
    bool offered = true;
};

// The order of the parts is the order of the buttons; a part not offered leaves no gap.
std::vector<int> JoinButtons(std::initializer_list<SButtonsIf> parts)
{
    std::vector<int> ids;
    for (const SButtonsIf& part : parts)
        if (part.offered)
            ids.insert(ids.end(), part.ids.begin(), part.ids.end());
    return ids;
}

bool IsReflowScreenMode(EStartupScreenMode mode)
{
    // Relies on the order of the enumeration: a mode placed between these two counts as reflow,
    // one placed outside does not.
    return mode >= kScreenReflow && mode <= kScreenReflowMorvendaMarquon;
}

bool IsFurnaceScreenMode(EStartupScreenMode mode)
{
    return mode == kScreenFurnace || mode == kScreenFurnaceSurvey || mode == kScreenFurnaceZavMarquon;
}

// The pictures of 1915, 1917, 1918 and 1919, which follow the mode.
UINT ModePicture(int commandId, EStartupScreenMode mode)
{
    struct SModePictures
    {
        UINT oven, reflow, furnace, kiln, food, solar, other;
    };
    static const SModePictures kOpen{4622, 994, 4622, 4622, 4622, 4622, 994};
    static const SModePictures kProcess{3035, 980, 4624, 3082, 3053, 3405, 980};
    static const SModePictures kNewSetUp{3033, 1585, 4625, 3078, 3052, 1585, 1585};
    static const SModePictures kTolerance{3041, 978, 978, 3089, 3041, 3041, 3041};
    // Any id but the first three falls to kTolerance. The caller keeps to the four ids, because
    // only their table rows have picture 0.
    const SModePictures* row = commandId == 1915   ? &kOpen
                               : commandId == 1917 ? &kProcess
                               : commandId == 1918 ? &kNewSetUp
                                                   : &kTolerance;
    // Must come before the furnace test, which also accepts the survey mode and would return 4622.
    if (commandId == 1915 && mode == kScreenFurnaceSurvey)
        return 3347;
    if (IsReflowScreenMode(mode))
        return row->reflow;
    if (IsFurnaceScreenMode(mode))
        return row->furnace;
    switch (mode) {
    case kScreenOven: return row->oven;
    case kScreenKiln: return row->kiln;
    case kScreenFood: return row->food;
    case kScreenSolar: return row->solar;
    default: return row->other;
    }
}

// A row of the button table. Picture 0 means that the picture depends on the mode and comes from
// ModePicture; live is one of the kStartupLive codes.
struct SButtonRow
{
    int id;
    UINT picture, title, description;
    int live;
};
// Searched by id and the first match wins, so an id may stand here only once. Rows may share
// picture and texts and still differ in live, as 2026 and 2233 do.
constexpr SButtonRow kStartupButtonRows[] = {
    {188, 992, 1537, 1599, kStartupLiveAlways},
    {189, 3358, 1492, 1600, kStartupLiveNever},
    {190, 3359, 1601, 1602, kStartupLiveNever},
    {1321, 3114, 724, 726, kStartupLiveMultipleFiles},
    {1368, 992, 543, 104, kStartupLiveSingleTab},
    {1915, 0, 113, 114, kStartupLiveMultipleFiles},
    {1917, 0, 117, 118, kStartupLiveAlways},
    {1918, 0, 119, 120, kStartupLiveAlways},
    {1919, 0, 111, 112, kStartupLiveAlways},
    {1920, 984, 109, 110, kStartupLiveNever},
    {1921, 990, 107, 108, kStartupLiveNever},
    {1922, 988, 105, 106, kStartupLiveNever},
    {1924, 976, 101, 102, kStartupLiveSingleTab},
    {2023, 3104, 649, 651, kStartupLiveAlways},
    {2024, 3230, 2764, 2765, kStartupLiveMultipleSingleTab},
    {2026, 3075, 1784, 1816, kStartupLiveNever},
    {2233, 3075, 1784, 1816, kStartupLiveSingleTab},
    {2998, 986, 1424, 1115, kStartupLiveNever},
    {3001, 3044, 1567, 1568, kStartupLiveNever},
    {3006, 3048, 1572, 1573, kStartupLiveNever},
    {3007, 3281, 2732, 2788, kStartupLiveNever},
    {3008, 3276, 2734, 2789, kStartupLiveNever},
    {3602, 4619, 2543, 2544, kStartupLiveNever},
    {3603, 4618, 2545, 2546, kStartupLiveAlways},
    {3604, 3226, 2753, 2754, kStartupLiveAlways},
    {3629, 3302, 2798, 2799, kStartupLiveMultipleFiles},
    {3630, 3379, 2811, 2812, kStartupLiveAlways},
    {4980, 3179, 2732, 2733, kStartupLiveNever},
    {4981, 3181, 2734, 2735, kStartupLiveNever},
    {4982, 4618, 2545, 2546, kStartupLiveAlways},
    {5401, 3404, 1715, 1715, kStartupLiveNever},
};

bool UsesProcessSetupPage(const SLoadProfileWizardState& state)
{
    return !state.useProcessFile && state.processSetupFeatureShown;
}

bool UsesCalibrationOffsetPage(const SLoadProfileWizardState& state)
{
    const int family = state.productFamily;
    // The family decides first: for food or kiln the page stays out even with both flags set.
    const bool offered = family == kProductOven || family == kProductReflow || family == kProductFurnace
                         || family == kProductSolar;
    return offered && state.calibrationOffsetFeatureShown && state.promptForCorrectionFactors;
}
} // namespace startup_screen_rules

std::vector<int> StartupScreenButtons(EStartupScreenMode mode, const SStartupButtonConditions& c)
{
    using startup_screen_rules::JoinButtons;
    // The runs several modes share. Each is offered or left out as a whole, so 1917 never appears
    // without 1918.
    const startup_screen_rules::SButtonsIf setUp{{1917, 1918}, c.processSetup};
    const startup_screen_rules::SButtonsIf tolerance{{1919}, c.toleranceCurves};
    const startup_screen_rules::SButtonsIf trend{{1321}, c.trendAnalysis};
    const startup_screen_rules::SButtonsIf prediction{{189, 190}, c.measuredRunShown};
    switch (mode) {
    case kScreenOven:
        // With only processSetup and trendAnalysis set, the oven screen gets 1915, 1917, 1918,
        // 1920, 2998, 1321, 2026.
        return JoinButtons({{{1915}}, setUp, {{1920, 2998}}, trend, {{3630}, c.cureValue}, {{2023}, c.bakeChart},
                            {{2026}}, {{3001}, c.downloadPlus}});
    case kScreenSolar: return JoinButtons({setUp, {{1920, 2998}}, trend, {{5401, 2026}}});
    case kScreenReflow: return JoinButtons({setUp, tolerance, {{1920, 2998}}, trend, {{3006, 2026}}});
    case kScreenReflowMarquon:
        // The trend run takes no part here, so 1321 is missing whatever trendAnalysis says; 3629
        // is offered without a condition.
        return JoinButtons({setUp, tolerance, {{3007, 1920, 2998, 3629, 3006, 3008, 2026}}});
    case kScreenReflowTessaly:
        return JoinButtons({setUp, tolerance, {{1920, 2998, 1921, 1922, 1368, 1924}}, trend, {{3006, 2026}}});
    case kScreenReflowTessalyMarquon:
        return JoinButtons(
            {setUp, tolerance, {{1920, 2998, 3007, 1921, 1922, 1368, 1924, 3629, 3006, 3008, 2026}}});
    case kScreenReflowMorvenda:
        // The prediction run follows 188 directly, so 189 and 190 appear right after it once a
        // measured run is shown.
        return JoinButtons({setUp, tolerance, {{1920, 2998, 188}}, prediction, trend, {{3006, 2026}}});
    case kScreenReflowMorvendaMarquon:
        return JoinButtons({setUp, tolerance, {{1920, 2998, 3006, 188}}, prediction, {{3007, 3008, 3629}}, trend,
                            {{2026}}});
    case kScreenFood:
    case kScreenFurnace: return JoinButtons({{{1915}}, setUp, tolerance, {{1920, 2998}}, trend, {{2026}}});
    case kScreenKiln: return JoinButtons({{{1915}}, setUp, tolerance, {{1920, 2998, 2026}}});
    // Uses none of the shared runs; of the conditions only furnaceSurveyReport matters.
    case kScreenFurnaceSurvey: return JoinButtons({{{1915, 3602, 3603, 3604, 2024}}, {{2233}, c.furnaceSurveyReport}});
    case kScreenFurnaceZavMarquon: return JoinButtons({{{4980, 4981, 4982}}, trend});
    case kScreenOther: return JoinButtons({{{1915}}, setUp, {{1920, 2998}}, trend});
    }
    // A mode without a case gets no buttons.
    return {};
}

SStartupButtonLook StartupScreenButtonLook(int commandId, EStartupScreenMode mode)
{
    SStartupButtonLook look;
    // An id without a row leaves the loop with the look's initial values.
    for (const auto& row : startup_screen_rules::kStartupButtonRows) {
        if (row.id != commandId)
            continue;
        look.picture = row.picture != 0 ? row.picture : startup_screen_rules::ModePicture(commandId, mode);
        look.title = row.title;
        look.description = row.description;
        look.live = row.live;
        break;
    }
    // These exceptions replace texts the table has just set, so they must follow the loop: in the
    // survey mode 113 and 114 become 1591 and 1592.
    if (commandId == 1915 && mode == kScreenFurnaceSurvey) {
        look.title = 1591;
        look.description = 1592;
    } else if (commandId == 1919 && mode == kScreenKiln) {
        look.title = 103;
        look.description = 104;
    }
    look.mappedTexts = commandId == 1918;
    return look;
}

bool IsStartupButtonLive(int live, bool allowMultipleFilesInRealTime, bool separateLoggerTabs)
{
    // Never and unknown codes both end in the default. Button 2024 is live only with multiple
    // files allowed and the logger tabs not separate.
    switch (live) {
    case kStartupLiveAlways: return true;
    case kStartupLiveMultipleFiles: return allowMultipleFilesInRealTime;
    case kStartupLiveSingleTab: return !separateLoggerTabs;
    case kStartupLiveMultipleSingleTab: return allowMultipleFilesInRealTime && !separateLoggerTabs;
    default: return false;
    }
}

std::map<int, int> LoadProfileWizardSequence(const SLoadProfileWizardState& state)
{
    std::map<int, int> next;
    // With another setting page 1 gets no successor, and the walk is page 1 alone although the map
    // still holds the steps from 4 on.
    if (state.downloadSetting1 == 0) {
        if (state.bluetoothLoggers >= 2) {
            // Two or more loggers put page 3 in between: 1, 3, 2, 4 instead of 1, 2, 4.
            next[1] = 3;
            next[3] = 2;
        } else {
            next[1] = 2;
        }
        next[2] = 4;
    }
    // The last page linked so far. Each optional page hooks on to it and takes its place, so the
    // chain has no gap: 4, 5, 6, 7 with both pages, 4, 6, 7 with only the calibration page, 4, 7
    // with neither.
    int from = 4;
    if (startup_screen_rules::UsesProcessSetupPage(state)) {
        next[from] = 5;
        from = 5;
    }
    if (startup_screen_rules::UsesCalibrationOffsetPage(state)) {
        next[from] = 6;
        from = 6;
    }
    next[from] = 7;
    return next;
}

int LoadProfileProcessPageId(const SLoadProfileWizardState& state)
{
    // All three conditions must hold for 5275; a single one failing gives 299.
    if (state.productFamily != kProductAmbrel && !state.veradazActive && state.specifyOvenProductRecipe)
        return 5275;
    return 299;
}

std::vector<int> LoadProfileWizardWalk(const SLoadProfileWizardState& state)
{
    const std::map<int, int> next = LoadProfileWizardSequence(state);
    std::vector<int> walk{1};
    // Ends at the first page without a successor, normally 7. The longest chain, 1, 3, 2, 4, 5, 6,
    // 7, has seven pages, so the limit of 8 cuts nothing and only stops a map that runs in a
    // circle.
    for (auto it = next.find(1); it != next.end() && walk.size() < 8; it = next.find(walk.back()))
        walk.push_back(it->second);
    return walk;
}
