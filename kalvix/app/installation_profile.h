// What the installation fixes for the whole product: the product family, the
// start-up mode, the main menu and the product name, and the value limits
// and industry that follow from the family.
#pragma once

#include <string>

// Product families of the installation.
enum EInstallationFamily : int {
    kProductOven = 2,
    kProductReflow = 3,
    kProductKiln = 4,
    kProductFurnace = 5,
    kProductFood = 6,
    kProductAmbrel = 7,
    kProductReflowLite = 9,
    kProductSolar = 10,
};

// Start-up modes of the installation.
enum EStartupMode : int {
    kStartupStandard = 0,
    kStartupZavSurvey = 1,
    kStartupReflowSurvey = 2,
    kStartupVeradaz = 3,
};

// The oven set-up workflow of a reflow installation ("OvenSetupWorkflow").
enum EOvenSetupWorkflow : int {
    kOvenSetupPlain = 0,
    kOvenSetupTessaly = 1,
    kOvenSetupMorvenda = 2,
};

// The start-up menu an installation shows in place of the general start-up
// screen ("StartupMenu"): none, the family's own menu (kilns the kiln menu,
// ovens the oven menu, any other family the multi-logger menu) or the
// multi-logger menu whatever the family.
enum EStartupMenuSetting : int {
    kStartupMenuGeneral = 0,
    kStartupMenuFamily = 1,
    kStartupMenuMultiLogger = 2,
};
// The menus themselves.
enum EVariantStartupMenu : int {
    kVariantMenuNone = 0,
    kVariantMenuKiln = 1,
    kVariantMenuMultiLogger = 2,
    kVariantMenuOven = 3,
};

// What the start-up screen offers: the family with its workflows.
enum EStartupScreenMode : int {
    kScreenReflow,
    kScreenReflowMarquon,
    kScreenReflowTessaly,
    kScreenReflowTessalyMarquon,
    kScreenReflowMorvenda,
    kScreenReflowMorvendaMarquon,
    kScreenOven,
    kScreenKiln,
    kScreenFood,
    kScreenSolar,
    kScreenFurnace,
    kScreenFurnaceSurvey,
    kScreenFurnaceZavMarquon,
    kScreenOther,
};

struct SInstallationProfile
{
    int productFamily = kProductOven;
    int startupMode = kStartupStandard;
    // Reflow only: the oven set-up workflow (EOvenSetupWorkflow).
    int ovenSetupWorkflow = kOvenSetupPlain;
    // EStartupMenuSetting.
    int startupMenu = kStartupMenuGeneral;
    // The process-details commands open the one-page process dialog
    // ("SimplifiedProcessEditing").
    bool simplifiedProcessEditing = false;
    // Test installations ([Misc] "SpecialTestMode"): a downloaded run of a
    // clock-started logger of type 10 is laid from its start time on.
    int specialTestMode = 0;
    unsigned mainMenuId = 3261;
    unsigned productNameId = 1643;
    // The maker's web site, linked from the About box ("WebAddress").
    std::string webAddress;
    // The service department's e-mail addresses by region: region choices 1
    // and 3, 2, and 4 ("ServiceAddressRegion1", "ServiceAddressRegion2",
    // "ServiceAddressRegion4").
    std::string serviceAddresses[3];
    // The address of a region choice (1 to 4); empty for any other.
    std::string ServiceAddressOf(int choice) const;

    // The profile of a family and start-up mode: the menu and name ids of the
    // family. A start-up mode the family does not offer becomes 0.
    static SInstallationProfile ForFamily(int family, int startupMode = kStartupStandard);
    // Whether the family offers the start-up mode.
    static bool FamilyOffersMode(int family, int startupMode);

    // Reads the profile file ("Installation.ini", section [INSTALLATION],
    // keys "ProductFamily" and "StartupMode"). A missing file or an unknown
    // family gives the oven profile; error (when given) says why.
    static SInstallationProfile Read(const std::string& path, std::string* error = nullptr);
    // Writes the family and mode; false when the file cannot be written.
    bool Write(const std::string& path) const;

    // The start-up screen's mode: the furnace-surveying start-up gives the
    // furnace survey, the ZAV survey the brazing-furnace survey, the reflow
    // survey the Marquon variant of the oven set-up workflow.
    EStartupScreenMode GetStartupScreenMode() const;
    bool IsReflowSurveyScreenMode() const;
    // The start-up menu shown in place of the general start-up screen
    // (EVariantStartupMenu); none in the survey start-up modes, which have
    // screens of their own.
    int GetVariantStartupMenu() const;
    // The SPC of this installation: the ZAV kind with the ZAV survey
    // start-up, the choice of the survey family's kind with the reflow
    // survey start-up; the SPC wizard's mode of a new SPC (3, 6 or 0).
    bool IsZavInstallation() const { return startupMode == kStartupZavSurvey; }
    int NewSpcWizardMode() const
    {
        return IsZavInstallation() ? 3 : startupMode == kStartupReflowSurvey ? 6 : 0;
    }
};

// The profile file's name in the program folder.
inline constexpr const char* kInstallationProfileFile = "Installation.ini";

// Whether the family keeps the user's customisation in the settings file
// (oven, reflow, kiln, furnace and food).
bool FamilyKeepsCustomisation(int family);

// Whether the family aligns the probes of an imported text profile by time
// (alignment offsets): all but the reflow families, whose boards carry their
// probes at measured places of the probe map and are aligned by them.
bool FamilyAlignsImportsByTime(int family);

// The families an installation can be set to, in the order the industry
// choice lists them.
inline constexpr int kInstallationFamilies[] = {kProductOven, kProductReflow, kProductKiln, kProductFurnace,
                                                kProductFood, kProductAmbrel, kProductSolar};

// The file name of the sample run the program folder's "Samples" ships for
// a family (the oven run for ovens, the Ambrel line and any other).
const char* FamilySampleRunName(int family);

// The industry of the per-industry resources for a family: oven and Ambrel
// line 0, reflow 1, kiln 2, furnace 3, food 4, solar 5.
int IndustryOfFamily(int family);

// The limits of values the user types, by product family.
struct SProductLimits
{
    double minTemperatureC = -273.0;
    double maxTemperatureC = 2000.0;
    double minLineSpeed = 1.666667e-5;
    double maxLineSpeed = 16.666666667;
    long long minTimeMs = 0;
    long long maxTimeMs = 604800000LL;   // 7 days
};
SProductLimits ProductLimitsOfFamily(int family);
