#include "kalvix/app/installation_profile.h"

#include "kalvix/foundation/ini_file.h"

namespace {

constexpr const char* kProfileSection = "INSTALLATION";

bool IsKnownFamily(int family)
{
    return FamilyKeepsCustomisation(family) || family == kProductAmbrel || family == kProductSolar;
}

} // namespace

bool SInstallationProfile::FamilyOffersMode(int family, int startupMode)
{
    if (startupMode == kStartupStandard)
        return true;
    if (family == kProductReflow)
        return startupMode == kStartupReflowSurvey;
    if (family == kProductFurnace)
        return startupMode == kStartupZavSurvey || startupMode == kStartupVeradaz;
    return false;
}

SInstallationProfile SInstallationProfile::ForFamily(int family, int startupMode)
{
    SInstallationProfile profile;
    profile.productFamily = family;
    profile.startupMode = FamilyOffersMode(family, startupMode) ? startupMode : kStartupStandard;
    switch (family) {
    case kProductOven: profile.mainMenuId = 3261; profile.productNameId = 1643; break;
    case kProductReflow:
        profile.mainMenuId = profile.startupMode == kStartupReflowSurvey ? 3254 : 148;
        profile.productNameId = 2007;
        break;
    case kProductKiln: profile.mainMenuId = 3017; profile.productNameId = 320; break;
    // The furnace menu is chosen at run time from the start-up state.
    case kProductFurnace: profile.mainMenuId = 747; profile.productNameId = 1186; break;
    case kProductFood: profile.mainMenuId = 3011; profile.productNameId = 2636; break;
    case kProductAmbrel: profile.mainMenuId = 3012; profile.productNameId = 2641; break;
    case kProductSolar: profile.mainMenuId = 3263; profile.productNameId = 1703; break;
    default: return ForFamily(kProductOven, kStartupStandard);
    }
    return profile;
}

SInstallationProfile SInstallationProfile::Read(const std::string& path, std::string* error)
{
    CIniFile ini(path);
    int family = kProductOven;
    int mode = kStartupStandard;
    if (!ini.ReadInt(kProfileSection, "ProductFamily", family)) {
        if (error)
            *error = "no product family in " + path;
        return ForFamily(kProductOven);
    }
    ini.ReadInt(kProfileSection, "StartupMode", mode);
    if (!IsKnownFamily(family)) {
        if (error)
            *error = "unknown product family " + std::to_string(family) + " in " + path;
        return ForFamily(kProductOven);
    }
    SInstallationProfile profile = ForFamily(family, mode);
    if (profile.productFamily == kProductReflow) {
        int workflow = kOvenSetupPlain;
        ini.ReadInt(kProfileSection, "OvenSetupWorkflow", workflow);
        if (workflow == kOvenSetupTessaly || workflow == kOvenSetupMorvenda)
            profile.ovenSetupWorkflow = workflow;
    }
    int menu = kStartupMenuGeneral;
    ini.ReadInt(kProfileSection, "StartupMenu", menu);
    if (menu == kStartupMenuFamily || menu == kStartupMenuMultiLogger)
        profile.startupMenu = menu;
    int simplified = 0;
    ini.ReadInt(kProfileSection, "SimplifiedProcessEditing", simplified);
    profile.simplifiedProcessEditing = simplified != 0;
    ini.ReadInt("Misc", "SpecialTestMode", profile.specialTestMode);
    ini.ReadString(kProfileSection, "WebAddress", profile.webAddress);
    ini.ReadString(kProfileSection, "ServiceAddressRegion1", profile.serviceAddresses[0]);
    ini.ReadString(kProfileSection, "ServiceAddressRegion2", profile.serviceAddresses[1]);
    ini.ReadString(kProfileSection, "ServiceAddressRegion4", profile.serviceAddresses[2]);
    return profile;
}

std::string SInstallationProfile::ServiceAddressOf(int choice) const
{
    switch (choice) {
    case 1:
    case 3: return serviceAddresses[0];
    case 2: return serviceAddresses[1];
    case 4: return serviceAddresses[2];
    default: return {};
    }
}

bool SInstallationProfile::Write(const std::string& path) const
{
    CIniFile ini(path);
    return ini.WriteInt(kProfileSection, "ProductFamily", productFamily) != 0
           && ini.WriteInt(kProfileSection, "StartupMode", startupMode) != 0
           && (productFamily != kProductReflow
               || ini.WriteInt(kProfileSection, "OvenSetupWorkflow", ovenSetupWorkflow) != 0)
           && ini.WriteInt(kProfileSection, "SimplifiedProcessEditing", simplifiedProcessEditing ? 1 : 0) != 0
           && ini.WriteInt(kProfileSection, "StartupMenu", startupMenu) != 0
           && (webAddress.empty() || ini.WriteString(kProfileSection, "WebAddress", webAddress) != 0);
}

const char* FamilySampleRunName(int family)
{
    switch (family) {
    case kProductReflow: return "Sample Reflow Run.vek";
    case kProductKiln: return "Sample Kiln Firing.vek";
    case kProductFurnace: return "Sample Furnace Survey.vek";
    case kProductFood: return "Sample Retort Run.vek";
    case kProductSolar: return "Sample Solar Firing.vek";
    default: return "Sample Oven Run.vek";
    }
}

EStartupScreenMode SInstallationProfile::GetStartupScreenMode() const
{
    switch (productFamily) {
    case kProductReflow: {
        const bool survey = startupMode == kStartupReflowSurvey;
        if (ovenSetupWorkflow == kOvenSetupTessaly)
            return survey ? kScreenReflowTessalyMarquon : kScreenReflowTessaly;
        if (ovenSetupWorkflow == kOvenSetupMorvenda)
            return survey ? kScreenReflowMorvendaMarquon : kScreenReflowMorvenda;
        return survey ? kScreenReflowMarquon : kScreenReflow;
    }
    case kProductOven: return kScreenOven;
    case kProductKiln: return kScreenKiln;
    case kProductFood: return kScreenFood;
    case kProductSolar: return kScreenSolar;
    case kProductFurnace:
        if (startupMode == kStartupVeradaz)
            return kScreenFurnaceSurvey;
        return startupMode == kStartupZavSurvey ? kScreenFurnaceZavMarquon : kScreenFurnace;
    default: return kScreenOther;
    }
}

bool SInstallationProfile::IsReflowSurveyScreenMode() const
{
    const EStartupScreenMode mode = GetStartupScreenMode();
    return mode == kScreenReflowMarquon || mode == kScreenReflowTessalyMarquon || mode == kScreenReflowMorvendaMarquon;
}

int SInstallationProfile::GetVariantStartupMenu() const
{
    if (startupMode != kStartupStandard)
        return kVariantMenuNone;
    switch (startupMenu) {
    case kStartupMenuFamily:
        if (productFamily == kProductKiln)
            return kVariantMenuKiln;
        return productFamily == kProductOven ? kVariantMenuOven : kVariantMenuMultiLogger;
    case kStartupMenuMultiLogger: return kVariantMenuMultiLogger;
    default: return kVariantMenuNone;
    }
}

bool FamilyAlignsImportsByTime(int family)
{
    return family != kProductReflow && family != kProductReflowLite;
}

bool FamilyKeepsCustomisation(int family)
{
    switch (family) {
    case kProductOven:
    case kProductReflow:
    case kProductKiln:
    case kProductFurnace:
    case kProductFood:
        return true;
    default:
        return false;
    }
}

int IndustryOfFamily(int family)
{
    switch (family) {
    case kProductReflow: return 1;
    case kProductKiln: return 2;
    case kProductFurnace: return 3;
    case kProductFood: return 4;
    case kProductSolar: return 5;
    default: return 0;
    }
}

SProductLimits ProductLimitsOfFamily(int family)
{
    SProductLimits limits;
    switch (family) {
    case kProductReflow:
        limits.minLineSpeed = 1.66667e-5;
        break;
    case kProductOven:
    case kProductAmbrel:
        limits.minTemperatureC = -190.0;
        limits.maxTemperatureC = 1370.0;
        break;
    case kProductKiln:
        limits.maxLineSpeed = 0.166;
        break;
    default:
        break;
    }
    return limits;
}
