// The rules of the start-up screens that need no window: fitting the
// banner's font, the hover tiles' text size, and the page order of the
// load-profile wizard.
#pragma once

#include "kalvix/app/installation_profile.h"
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
inline constexpr int kBannerFirstFontHeight = 36;
// The main start-up screen starts at 34.
inline constexpr int kStartupScreenFirstFontHeight = 34;
SBannerFontFit FitBannerFontHeight(const std::function<bool(int height)>& tooLarge,
                                   int firstHeight = kBannerFirstFontHeight);
inline constexpr int kBannerLastFontHeight = 8;

// The hover tiles' text size from its resource text: a decimal number in 8
// to 25, else 15.
int HoverTextSizeFromText(const CString& text);

// --- the main start-up screen's buttons

// What the button list of the start-up screen depends on besides the mode.
struct SStartupButtonConditions
{
    bool processSetup = false;     // feature 368 shown
    bool trendAnalysis = false;    // feature 2705 shown
    bool toleranceCurves = false;  // feature 2585 shown
    bool downloadPlus = false;     // feature 2623 shown
    bool cureValue = false;        // analysis 7 shown
    bool bakeChart = false;        // analysis 11 shown
    bool measuredRunShown = false; // a run is open and it is not a prediction
    bool furnaceSurveyReport = false; // no modeless wizard, a furnace-survey run with its details
};
// The command ids of the screen's buttons, in order.
std::vector<int> StartupScreenButtons(EStartupScreenMode mode, const SStartupButtonConditions& conditions);

// When a button stays enabled while real-time mode runs.
enum EStartupButtonLive : int {
    kStartupLiveAlways,
    kStartupLiveNever,
    kStartupLiveMultipleFiles,     // "AllowMultipleFilesInRealTime" on
    kStartupLiveSingleTab,         // loggers not on separate tabs
    kStartupLiveMultipleSingleTab, // both
};
struct SStartupButtonLook
{
    UINT picture = 0;
    UINT title = 0;
    UINT description = 0;
    bool mappedTexts = false;   // title and description pass the industry substitution
    int live = kStartupLiveNever;
};
// The picture, texts and live rule of a button of the mode (picture 0: the
// id is no start-up button).
SStartupButtonLook StartupScreenButtonLook(int commandId, EStartupScreenMode mode);
bool IsStartupButtonLive(int live, bool allowMultipleFilesInRealTime, bool separateLoggerTabs);
// Rows of the two-column grid: half the buttons, rounded up.
inline int StartupScreenRows(int buttons) { return buttons % 2 + buttons / 2; }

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
