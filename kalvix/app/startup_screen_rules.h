// The rules of the start-up screens that need no window: fitting the
// banner's font, the hover tiles' text size, and the page order of the
// load-profile wizard.
#pragma once

#include "platform/afx/afxstring.h"

#include <functional>
#include <map>
#include <vector>

// The banner's font: tried from 36 pixels down in steps of 2 while the mode
// name does not fit (tooLarge answers for a height); 8 is the last height
// tried. height 0 when even 8 does not fit (then nothing is drawn).
struct SBannerFontFit
{
    int height = 0;
    int attempts = 0;
};
SBannerFontFit FitBannerFontHeight(const std::function<bool(int height)>& tooLarge);
inline constexpr int kBannerFirstFontHeight = 36;
inline constexpr int kBannerLastFontHeight = 8;

// The hover tiles' text size from its resource text: a decimal number in 8
// to 25, else 15.
int HoverTextSizeFromText(const CString& text);

// The load-profile wizard: what decides its pages and their order.
struct SLoadProfileWizardState
{
    int downloadSetting1 = 0;
    int bluetoothLoggers = 0;            // known Bluetooth loggers
    int productFamily = 0;
    bool veradazActive = false;
    bool useProcessFile = false;         // [PROCESS] "UseProcessFile"
    bool processSetupFeatureShown = true;        // feature 368
    bool calibrationOffsetFeatureShown = true;   // feature 962
    bool promptForCorrectionFactors = false;     // [GENERAL] "PromptForCorrectionFactorsWhenDownloading"
    bool specifyOvenProductRecipe = false;       // [PROCESS] "SpecifyOvenProductAndRecipeWhenDownloading"
};
// Page numbers 1 to 7 (start, inform, Bluetooth choice, download, process
// set-up, calibration offsets, oven start); successor of each page that has
// one (page 7 has none).
std::map<int, int> LoadProfileWizardSequence(const SLoadProfileWizardState& state);
// The page 5 template: 5275 (oven, product and recipe) or 299 (process file).
int LoadProfileProcessPageId(const SLoadProfileWizardState& state);
// The pages a user walks through from page 1.
std::vector<int> LoadProfileWizardWalk(const SLoadProfileWizardState& state);
