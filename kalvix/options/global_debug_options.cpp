/*
 * Loads debug settings from one ini section into a CGlobalDebugOptions object, writes a small part
 * of them back, and answers queries about them. Load changes a member only when its key reads
 * successfully, so values the object already holds act as defaults. The free functions below use
 * such an object: the file writer reaches it through a module-level pointer that must be set
 * first, while the oven start lookup receives it as an argument. A failed write switches file
 * output off through that same object.
 */
#include "kalvix/options/global_debug_options.h"

#include "kalvix/model/process/family_choices.h"

#include "kalvix/foundation/ini_file.h"
#include "platform/afx/system_path.h"

#include <cfloat>
#include <cstdio>
#include <functional>

namespace {

constexpr const char* kDebugSection = "DEBUG";

// Borrowed, not owned: nothing here deletes it, so the registered object must outlive its use or
// be replaced by null.
CGlobalDebugOptions* g_debugOutputOptions = nullptr;
std::function<void(const CString&)> g_debugOutputFailure;

// "list": the first item of a comma-separated value.
bool ReadFirstItem(const CIniFile* ini, const char* key, int& value)
{
    // Item numbers start at 1, so this reads 5 from "5,abc". Callers test the result before using
    // the value.
    return ini->ReadListInt(kDebugSection, key, 1, value) != 0;
}

// A failed read leaves the flag as it was, so an absent key keeps the default. Any nonzero number,
// such as 2 or -1, becomes true.
void ReadFlagList(const CIniFile* ini, const char* key, BOOL& flag)
{
    int value = 0;
    if (ReadFirstItem(ini, key, value))
        flag = value != 0;
}

// Same rule as ReadFlagList, but for keys whose whole value is a single number.
void ReadFlag(const CIniFile* ini, const char* key, BOOL& flag)
{
    int value = 0;
    if (ini->ReadInt(kDebugSection, key, value))
        flag = value != 0;
}

void ReadText(const CIniFile* ini, const char* key, CString& text)
{
    std::string value;
    if (ini->ReadString(kDebugSection, key, value))
        text = CString(value.c_str());
}

} // namespace

// FALSE means there was no ini object or no path, and no member was touched. TRUE doesn't mean
// that any key was found.
BOOL CGlobalDebugOptions::Load()
{
    const CIniFile* ini = GetIniFile();
    if (ini == nullptr || GetIniFilePath().empty())
        return FALSE;
    // Shared scratch variable. Each use tests the read first, so a number left over from an
    // earlier key is not applied.
    int number = 0;
    std::string name;
    // Needs both a nonzero switch and a file name: "1,trace.log" enables output to trace.log,
    // while "1" alone or "0,trace.log" changes nothing.
    if (ReadFirstItem(ini, "FileDebugOutput", number) && number != 0
        && ini->ReadListItem(kDebugSection, "FileDebugOutput", 2, name) && !name.empty()) {
        m_bFileDebugOutput = TRUE;
        m_strDebugOutputFile = CString(name.c_str());
    }
    if (ReadFirstItem(ini, "MatchTargetToOven", number) && number != 0)
        m_bMatchTargetToOven = TRUE;
    // Works the other way round from the switch above: only an explicit 0 has an effect, and it
    // clears the flag.
    if (ReadFirstItem(ini, "MoveInvalidTargetPeak", number) && number == 0)
        m_bMoveInvalidTargetPeak = FALSE;
    if (ReadFirstItem(ini, "OverrideCharacterizationSampleInterval", number) && number > 0)
        m_nCharacterizationSampleInterval = number;
    // Zero is skipped because GetMaxConvectionCoefficient treats a stored 0 as "no override".
    if (ReadFirstItem(ini, "OverrideMaxConvectionCoefficient", number) && number != 0)
        m_nMaxConvectionCoefficient = number;
    if (ReadFirstItem(ini, "RecipeSearchIterations", number) && number > 0)
        m_nRecipeSearchIterations = number;
    ReadFlagList(ini, "UsePanelEmissivity", m_bUsePanelEmissivity);
    ReadFlagList(ini, "UseEffectiveHeaterTemperatures", m_bUseEffectiveHeaterTemperatures);
    if (ReadFirstItem(ini, "MaximumZoneSettingDifference", number))
        m_dMaximumZoneSettingDifference = number;
    ReadFirstItem(ini, "MinimumWidthAnimationWindow", m_nMinimumWidthAnimationWindow);
    ReadFirstItem(ini, "MinimumHeightAnimationWindow", m_nMinimumHeightAnimationWindow);
    ReadFlagList(ini, "ExportNodeProfiles", m_bExportNodeProfiles);
    ReadFlag(ini, "SaveDiagnostocInformation", m_bSaveDiagnosticInformation);
    ReadText(ini, "AlarmBeepFile", m_strAlarmBeepFile);
    ReadFlag(ini, "ExportConvectionCoeffs", m_bExportConvectionCoeffs);
    ReadFlag(ini, "AllPCBDrilledHoles", m_bAllPCBDrilledHoles);
    ReadFlag(ini, "DisableDownloadPlusPrinting", m_bDisableDownloadPlusPrinting);
    ini->ReadInt(kDebugSection, "WaveSolderProbeDistance", m_nWaveSolderProbeDistance);
    ini->ReadInt(kDebugSection, "WaveSolderProbeDistanceRQ7300", m_nWaveSolderProbeDistanceRQ7300);
    ReadFlag(ini, "DisableVekfileRealignment", m_bDisableVekfileRealignment);
    if (ini->ReadInt(kDebugSection, "MaximumOptimizePCBSide", number))
        m_dMaximumOptimizePCBSide = number;
    ReadFlag(ini, "UseCorePCBInfo", m_bUseCorePCBInfo);
    ReadFlag(ini, "IDFPartNumberFix", m_bIDFPartNumberFix);
    ReadFlag(ini, "ShowPICFirmwareVersions", m_bShowPICFirmwareVersions);
    ReadFlag(ini, "ShowSPCDatesInWizard", m_bShowSPCDatesInWizard);
    // Keeps the low 16 bits so the value fits the unsigned short: 65537 (0x10001) becomes 1, and
    // -1 becomes 0xFFFF.
    if (ini->ReadInt(kDebugSection, "RTDebugMask", number))
        m_wRTDebugMask = static_cast<unsigned short>(number & 0xFFFF);
    ReadFlag(ini, "ExportForSimulator", m_bExportForSimulator);
    ReadText(ini, "TelemetryFilePath", m_strTelemetryFilePath);
    ini->ReadInt(kDebugSection, "TelemetryFileTimerInterval", m_nTelemetryFileTimerInterval);
    ini->ReadInt(kDebugSection, "RecipeSearchOverride", m_nRecipeSearchOverride);
    ini->ReadInt(kDebugSection, "RecipeSearchAdjustmentResolution", m_nRecipeSearchAdjustmentResolution);
    ini->ReadInt(kDebugSection, "RecipeSearchCompensateVirtualSettings", m_nRecipeSearchCompensateVirtual);
    ini->ReadInt(kDebugSection, "RecipeSearchUseLimitMidPoint", m_nRecipeSearchUseLimitMidPoint);
    ini->ReadInt(kDebugSection, "RecipeSearchMask", m_nRecipeSearchMask);
    ini->ReadInt(kDebugSection, "RecipeSearchFiltering", m_nRecipeSearchFiltering);
    ReadFlag(ini, "AutoOvenStartOverride", m_bAutoOvenStartOverride);
    ini->ReadDouble(kDebugSection, "OvenStartOuterGradient", m_dOvenStartOuterGradient);
    ini->ReadDouble(kDebugSection, "OvenStartInnerGradient", m_dOvenStartInnerGradient);
    ini->ReadInt(kDebugSection, "OvenStartNumberGradients", m_nOvenStartNumberGradients);
    ini->ReadInt(kDebugSection, "OvenStartDivisor", m_nOvenStartDivisor);
    ReadFlag(ini, "AlwaysShowHotDataWarningOnResetDlg", m_bAlwaysShowHotDataWarning);
    ReadFlag(ini, "AlwaysShowLoggerOverTempWarningOnResetDlg", m_bAlwaysShowLoggerOverTempWarning);
    ReadFlag(ini, "WriteListenBeforeTransmit", m_bWriteListenBeforeTransmit);
    ReadFlag(ini, "DisableListenBeforeTransmit", m_bDisableListenBeforeTransmit);
    return TRUE;
}

// Writes only a subset of what Load reads; the other keys are not written here. Flags go out as 1
// or 0, which ReadFlag turns back into the same state.
void CGlobalDebugOptions::Save()
{
    CIniFile* ini = GetIniFile();
    if (ini == nullptr || GetIniFilePath().empty())
        return;
    ini->WriteInt(kDebugSection, "WaveSolderProbeDistance", m_nWaveSolderProbeDistance);
    ini->WriteInt(kDebugSection, "WaveSolderProbeDistanceRQ7300", m_nWaveSolderProbeDistanceRQ7300);
    ini->WriteInt(kDebugSection, "AutoOvenStartOverride", m_bAutoOvenStartOverride ? 1 : 0);
    // With the override off, these four keys are not written, so numbers already in the section
    // stay there and Load still reads them.
    if (m_bAutoOvenStartOverride) {
        ini->WriteDouble(kDebugSection, "OvenStartOuterGradient", m_dOvenStartOuterGradient, 2);
        ini->WriteDouble(kDebugSection, "OvenStartInnerGradient", m_dOvenStartInnerGradient, 2);
        ini->WriteInt(kDebugSection, "OvenStartNumberGradients", m_nOvenStartNumberGradients);
        ini->WriteInt(kDebugSection, "OvenStartDivisor", m_nOvenStartDivisor);
    }
    ini->WriteInt(kDebugSection, "WriteListenBeforeTransmit", m_bWriteListenBeforeTransmit ? 1 : 0);
    ini->WriteInt(kDebugSection, "DisableListenBeforeTransmit", m_bDisableListenBeforeTransmit ? 1 : 0);
}

// The result tells an override from the fallback; value is set either way, to 200 when there is no
// override.
BOOL CGlobalDebugOptions::GetMaxConvectionCoefficient(int& value) const
{
    if (m_nMaxConvectionCoefficient != 0) {
        value = m_nMaxConvectionCoefficient;
        return TRUE;
    }
    value = 200;
    return FALSE;
}

BOOL CGlobalDebugOptions::GetRecipeSearchIterations(int& value) const
{
    if (m_nRecipeSearchIterations > 0) {
        value = m_nRecipeSearchIterations;
        return TRUE;
    }
    // Here -1 marks "no override", so callers must check the result before using it as a count.
    value = -1;
    return FALSE;
}

// Unlike the two getters above, leaves the output argument untouched when nothing is configured.
BOOL CGlobalDebugOptions::GetAlarmBeepFile(CString& file) const
{
    if (m_strAlarmBeepFile.IsEmpty())
        return FALSE;
    file = m_strAlarmBeepFile;
    return TRUE;
}

BOOL CGlobalDebugOptions::HasMaximumOptimizePCBSide() const
{
    // DBL_MIN is the smallest positive normalized double, so 0 and negative sizes count as not
    // set, while 1 counts as set.
    return m_dMaximumOptimizePCBSide > DBL_MIN;
}

void SetDebugOutputOptions(CGlobalDebugOptions* options)
{
    g_debugOutputOptions = options;
}

// Replaces any previous handler. An empty function is allowed and means failures are not reported.
void SetDebugOutputFailureHandler(std::function<void(const CString& text)> handler)
{
    g_debugOutputFailure = std::move(handler);
}

void WriteDebugOutputToFile(const CString& text)
{
    CGlobalDebugOptions* options = g_debugOutputOptions;
    if (options == nullptr || !options->GetFileDebugOutput())
        return;
    // Opened and closed on every call, so each line is handed over before returning. Append mode
    // keeps earlier lines, and binary mode keeps the explicit "\r\n" from being translated again.
    std::FILE* file = kalvix::afx::OpenStream(options->GetDebugOutputFile(), "ab");
    bool written = false;
    if (file != nullptr) {
        const std::string line = std::string(static_cast<const char*>(text)) + "\r\n";
        written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
        // fclose comes first in the condition so the stream is closed even after a short write.
        // Its result counts too, since buffered data may fail only when flushed.
        written = std::fclose(file) == 0 && written;
    }
    if (!written) {
        // Switched off before the handler runs, so a handler that itself writes debug output
        // returns early instead of failing again, and the failure is not repeated for each later
        // line.
        options->SetFileDebugOutput(FALSE);
        if (g_debugOutputFailure)
            g_debugOutputFailure(CString("Debug output to file could not be performed, so will be disabled."));
    }
}

void GetOvenStartDetectionParameters(const CGlobalDebugOptions* debug, int productFamily, double& outer,
                                     double& inner, int& count, int& divisor)
{
    SOvenStartOverride given;
    // A null debug object is accepted and means no override.
    const bool overridden = debug != nullptr && debug->GetAutoOvenStartOverride();
    if (overridden) {
        given.outerGradient = debug->GetOvenStartOuterGradient();
        given.innerGradient = debug->GetOvenStartInnerGradient();
        given.gradientCount = debug->GetOvenStartNumberGradients();
        given.divisor = debug->GetOvenStartDivisor();
    }
    // The override is passed as a pointer to a local, valid only during this call; null leaves the
    // choice to the product family.
    GetAutoOvenStartParameters(productFamily, overridden ? &given : nullptr, outer, inner, count, divisor);
}
