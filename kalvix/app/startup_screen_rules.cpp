#include "kalvix/app/startup_screen_rules.h"

#include "kalvix/app/installation_profile.h"

#include <cstdlib>
#include <vector>

SBannerFontFit FitBannerFontHeight(const std::function<bool(int height)>& tooLarge)
{
    SBannerFontFit fit;
    int height = kBannerFirstFontHeight;
    for (;;) {
        ++fit.attempts;
        if (!tooLarge(height)) {
            fit.height = height;
            return fit;
        }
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
    if (end == begin || value < 8 || value > 25)
        return 15;
    return static_cast<int>(value);
}

namespace startup_screen_rules {
bool UsesProcessSetupPage(const SLoadProfileWizardState& state)
{
    return !state.useProcessFile && state.processSetupFeatureShown;
}

bool UsesCalibrationOffsetPage(const SLoadProfileWizardState& state)
{
    const int family = state.productFamily;
    const bool offered = family == kProductOven || family == kProductReflow || family == kProductFurnace
                         || family == kProductSolar;
    return offered && state.calibrationOffsetFeatureShown && state.promptForCorrectionFactors;
}
} // namespace startup_screen_rules

std::map<int, int> LoadProfileWizardSequence(const SLoadProfileWizardState& state)
{
    std::map<int, int> next;
    if (state.downloadSetting1 == 0) {
        if (state.bluetoothLoggers >= 2) {
            next[1] = 3;
            next[3] = 2;
        } else {
            next[1] = 2;
        }
        next[2] = 4;
    }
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
    if (state.productFamily != kProductAmbrel && !state.veradazActive && state.specifyOvenProductRecipe)
        return 5275;
    return 299;
}

std::vector<int> LoadProfileWizardWalk(const SLoadProfileWizardState& state)
{
    const std::map<int, int> next = LoadProfileWizardSequence(state);
    std::vector<int> walk{1};
    for (auto it = next.find(1); it != next.end() && walk.size() < 8; it = next.find(walk.back()))
        walk.push_back(it->second);
    return walk;
}
