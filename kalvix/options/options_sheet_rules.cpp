#include "kalvix/options/options_sheet_rules.h"

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/storage/path_functions.h"

#include <algorithm>

namespace options_sheet_rules {

// CMilliseconds' rounding to the nearest value.
constexpr int kRoundNearestMode = 2;

// Label controls and strings of the general rows.
const std::vector<SGeneralOptionRow> kGeneralRowTable = {
    {0, 1795, 0, false, 0, 0},
    {1, 1829, 0, false, 0, 0},
    {4, 3627, 0, false, 0, 0},
    {5, 2989, 0, false, 0, 0},
    {6, 1822, 0, false, 0, 0},
    {3, 4731, 0, false, kOptionsFeatureProcessPages, 0},
    {7, 4780, 0, false, 0, 0},
    {8, 4789, 0, false, 0, 0},
    {9, 5083, 0, false, 0, 0},
    {10, 5382, 0, false, 0, kOptionsCommandSpcExtrapolate},
    {11, 101, 0, false, 0, 0},
    {12, 0, 1916, true, 0, 0},
    {13, 5413, 0, false, 0, 0},
    {14, 1565, 0, false, 0, 0},
    {15, 5383, 0, false, 0, 0},
    {16, 1796, 0, true, 0, 0},
    {17, 1797, 0, false, 0, 0},
    {kGeneralRowFeatureCode, 5486, 0, false, 0, 0},
    {19, 0, 4797, false, 0, 0},
    {20, 0, 1858, false, 0, 0},
    {21, 0, 1859, false, 0, 0},
    {22, 0, 1861, false, 0, 0},
    {23, 0, 1863, false, 0, 0},
    {24, 0, 1950, false, 0, 0},
    {25, 0, 2032, false, 0, 0},
};

const std::vector<SLoggerModel> kLoggerModels = {
    {8, "Vantrel 9000"}, {4, "Vantrel 2000"}, {14, "Vantrel4"}, {12, "Marquon"}, {11, "Ambrel"},
    {9, "Vantrel11"},    {2, "Tvek"},         {7, "MemvekXL"},  {10, "Multivek21"}, {15, "Tvek21"},
    {21, "Tvek6"},       {16, "Zel18"},       {17, "Zel6"},     {20, "Zel4"},     {18, "Ambrel2"},
    {24, "Ambrel3"},     {19, "Orbix2"},      {22, "Nivo12"},   {23, "Korb3"},    {25, "VT5"},
    {26, "Korb6"},
};

// A row code's accessors; the feature row and unknown codes have none.
struct SGeneralAccess
{
    int (CGlobalOptions::*get)() const;
    void (CGlobalOptions::*set)(const int&);
};

bool FindGeneralAccess(UINT code, SGeneralAccess& access)
{
    using O = CGlobalOptions;
    switch (code) {
    case 0: access = {&O::GetLargeToolbarButtons, &O::SetLargeToolbarButtons}; return true;
    case 1: access = {&O::GetShowDotsOnTabs, &O::SetShowDotsOnTabs}; return true;
    case 3: access = {&O::GetResetDistanceAfterDeadZone, &O::SetResetDistanceAfterDeadZone}; return true;
    case 4: access = {&O::GetCreateAutosaveTelemetryFile, &O::SetCreateAutosaveTelemetryFile}; return true;
    case 5: access = {&O::GetRealTimeUpdate, &O::SetRealTimeUpdate}; return true;
    case 6: access = {&O::GetRememberLastDirectory, &O::SetRememberLastDirectory}; return true;
    case 7: access = {&O::GetShowKilnPushes, &O::SetShowKilnPushes}; return true;
    case 8: access = {&O::GetShowPuForFo, &O::SetShowPuForFo}; return true;
    case 9: access = {&O::GetShowF0CookValue, &O::SetShowF0CookValue}; return true;
    case 10: access = {&O::GetExtrapolateSPCResults, &O::SetExtrapolateSPCResults}; return true;
    case 11: access = {&O::GetResetMultipleLoggersInResetWizard, &O::SetResetMultipleLoggersInResetWizard}; return true;
    case 12: access = {&O::GetShowMultipleLoggersOnSeparateTabs, &O::SetShowMultipleLoggersOnSeparateTabs}; return true;
    case 14: access = {&O::GetHighlightAlarmTabs, &O::SetHighlightAlarmTabs}; return true;
    case 15: access = {&O::GetMaintainApplicationPosition, &O::SetMaintainApplicationPosition}; return true;
    case 16: access = {&O::GetShowDegreesSymbol, &O::SetShowDegreesSymbol}; return true;
    case 17: access = {&O::GetAutoSaveInWaveSolderWizard, &O::SetAutoSaveInWaveSolderWizard}; return true;
    case 19: access = {&O::GetOvenZonesHaveLowerAndUpperHeaters, &O::SetOvenZonesHaveLowerAndUpperHeaters}; return true;
    case 20: access = {&O::GetShowProductImageInAnalysisView, &O::SetShowProductImageInAnalysisView}; return true;
    case 21: access = {&O::GetShowProbeLabelsInAnalysisView, &O::SetShowProbeLabelsInAnalysisView}; return true;
    case 22: access = {&O::GetStoreThermocoupleTotalInOffsets, &O::SetStoreThermocoupleTotalInOffsets}; return true;
    case 23: access = {&O::GetEnableOPC, &O::SetEnableOPC}; return true;
    case 24:
        access = {&O::GetRepeatLastValidTempForTimeAboveCalcs, &O::SetRepeatLastValidTempForTimeAboveCalcs};
        return true;
    default: return false;
    }
}

} // namespace options_sheet_rules

using namespace options_sheet_rules;

const std::vector<SGeneralOptionRow>& GetGeneralOptionRows() { return kGeneralRowTable; }

bool IsOPCUAListenAddress(const CString& address)
{
    const std::string text = address.str();
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size() || text.size() - colon - 1 > 5)
        return false;
    const std::string host = text.substr(0, colon);
    if (host.find_first_of(" \t") != std::string::npos)
        return false;
    // A colon in the host is an IPv6 address, which stands in brackets.
    if (host.find(':') != std::string::npos && (host.front() != '[' || host.back() != ']'))
        return false;
    int port = 0;
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        port = port * 10 + (text[i] - '0');
    }
    // Port 0 has the server listen on a free port the system gives it.
    return port <= 65535;
}

std::vector<SGeneralOptionRow> SelectGeneralOptionRows(const std::function<bool(int)>& featureShown,
                                                       const std::function<bool(UINT)>& commandShown)
{
    std::vector<SGeneralOptionRow> rows;
    for (const SGeneralOptionRow& row : kGeneralRowTable) {
        if (row.feature != 0 && featureShown && !featureShown(row.feature))
            continue;
        if (row.command != 0 && commandShown && !commandShown(row.command))
            continue;
        rows.push_back(row);
    }
    return rows;
}

int GetGeneralOptionValue(CGlobalOptions& options, UINT code)
{
    if (code == 13)
        return options.GetGraphOptions().UseOpenGLIn3DGraph;
    if (code == 25)
        return options.GetRoundAccordingToASTME29();
    SGeneralAccess access{};
    return FindGeneralAccess(code, access) ? (options.*access.get)() : -1;
}

void SetGeneralOptionValue(CGlobalOptions& options, UINT code, int value)
{
    if (code == 13) {
        options.GetGraphOptions().UseOpenGLIn3DGraph = value;
        return;
    }
    if (code == 25) {
        options.SetRoundAccordingToASTME29(value);
        return;
    }
    SGeneralAccess access{};
    if (FindGeneralAccess(code, access))
        (options.*access.set)(value);
}

const std::vector<SLoggerModel>& GetLoggerModelTable() { return kLoggerModels; }

int FindLoggerModelIndex(int type)
{
    for (size_t i = 0; i < kLoggerModels.size(); ++i)
        if (kLoggerModels[i].type == type)
            return static_cast<int>(i);
    return 0;
}

bool IsUsableFolder(const CString& folder, const std::function<bool(const CString&)>& exists)
{
    return !folder.IsEmpty() && exists && exists(folder);
}

std::vector<int> GetTemperatureUnitItems() { return {0, 1}; }
std::vector<int> GetSizeUnitItems() { return {0, 1, 2, 3, 4}; }
std::vector<int> GetTimeFormatItems() { return {1, 2, 3, 4, 5}; }
std::vector<int> GetSlopeTimeItems() { return {1, 2, 3}; }
std::vector<int> GetLineSpeedTimeItems(int current)
{
    return current == 1 ? std::vector<int>{1, 2, 3} : std::vector<int>{2, 3};
}
std::vector<int> GetHumidityUnitItems() { return {0, 1, 2, 3, 4}; }

int FindUnitItem(const std::vector<int>& items, int value)
{
    const auto found = std::find(items.begin(), items.end(), value);
    return found == items.end() ? 0 : static_cast<int>(found - items.begin());
}

bool OperatorListHasName(const std::vector<CString>& names, const CString& name)
{
    return std::any_of(names.begin(), names.end(), [&name](const CString& listed) {
        return listed.CompareNoCase(name.GetString()) == 0;
    });
}

void WriteOperatorList(CUsersManager& users, const std::vector<SPendingOperator>& operators)
{
    users.RemoveAllOperators();
    for (const SPendingOperator& entry : operators) {
        if (entry.stored)
            users.AddUserWithStoredPassword(entry.name, entry.password, CUser::kOperator);
        else
            users.AddUser(entry.name, entry.password, CUser::kOperator);
    }
}

std::int64_t NormaliseInterval(std::int64_t milliseconds, const SIntervalScale& scale)
{
    CMilliseconds value(milliseconds);
    if (scale.fine) {
        if (milliseconds > 100 && milliseconds < 1000)
            value.RoundToMultiple(CMilliseconds(100), kRoundNearestMode);
        else if (milliseconds > 50 && milliseconds < 100)
            value = CMilliseconds(100);
        else if (milliseconds > 1000)
            value.RoundToSecond(kRoundNearestMode);
    }
    return std::clamp<std::int64_t>(value.GetMilliseconds(), scale.smallest, scale.largest);
}

std::int64_t StepInterval(std::int64_t milliseconds, int steps, const SIntervalScale& scale)
{
    std::int64_t step = 1000;
    if (scale.fine) {
        if (milliseconds < 1000)
            step = milliseconds < 100 || (milliseconds == 100 && steps < 0) ? 50 : 100;
        else if (milliseconds == 1000)
            step = steps < 0 ? 100 : 1000;
    }
    return std::clamp<std::int64_t>(milliseconds + steps * step, scale.smallest, scale.largest);
}

int OperatorResetScreenLoggerType(int lastLoggerType)
{
    const int t = lastLoggerType;
    const bool kept = t == 2 || t == 3 || (t >= 7 && t <= 10) || t == 12 || (t >= 14 && t <= 26);
    return kept ? t : 8;
}

UINT OperatorResetScreenTemplate(int loggerType)
{
    if (loggerType == 2 || loggerType == 3 || loggerType == 14)
        return 3165;
    return loggerType == 7 ? 3166 : 3164;
}

CString DownloadPlusPrefixFromPath(const CString& path)
{
    CString name = RemoveFileExtension(GetFileNameFromPath(path.GetString()).GetString());
    if (name.GetLength() > kDownloadPlusPrefixLength)
        name = name.Left(kDownloadPlusPrefixLength);
    return name;
}

SLoggerSettingsValues ReadLoggerSettings(const CGlobalOptions& options)
{
    SLoggerSettingsValues v;
    v.maxLoggerTemp = options.GetMaxLoggerTemp();
    v.warnAtMax = options.GetMaxLoggerTempDisplayWarning();
    v.noResetAtMax = options.GetMaxLoggerTempDisableLoggerReset();
    v.downloadInternalTemperature = options.GetDownloadInternalTemperature();
    v.logPreTriggerData = options.GetLogPreTriggerData();
    v.useDefaultSampleInterval = options.GetUseDefaultSampleInterval();
    v.defaultSampleInterval = options.GetDefaultSampleInterval();
    v.rejection60Hz = options.GetVek21NoiseRejection60Hz();
    v.eventMarkerOnStart = options.GetAddEventMarkerWhenStartButtonIsPressed();
    v.buttonsDisabledDuringRun = options.GetDisableStartAndStopButtonsDuringRun();
    v.slowerSampling = options.GetLogSlowerSamplingaRate();
    v.openCircuitDetectionOff = options.GetDisableOpenCircuitDetection();
    return v;
}

void WriteLoggerSettings(CGlobalOptions& options, const SLoggerSettingsValues& v)
{
    options.SetMaxLoggerTemp(v.maxLoggerTemp);
    options.SetMaxLoggerTempDisplayWarning(v.warnAtMax);
    options.SetMaxLoggerTempDisableLoggerReset(v.noResetAtMax);
    options.SetDownloadInternalTemperature(v.downloadInternalTemperature);
    options.SetLogPreTriggerData(v.logPreTriggerData);
    options.SetUseDefaultSampleInterval(v.useDefaultSampleInterval);
    options.SetDefaultSampleInterval(v.defaultSampleInterval);
    options.SetVek21NoiseRejection60Hz(v.rejection60Hz);
    options.SetAddEventMarkerWhenStartButtonIsPressed(v.eventMarkerOnStart);
    options.SetDisableStartAndStopButtonsDuringRun(v.buttonsDisabledDuringRun);
    options.SetLogSlowerSamplingaRate(v.slowerSampling);
    options.SetDisableOpenCircuitDetection(v.openCircuitDetectionOff);
    if (v.rejectionChanged && options.GetLastLoggersNoiseRejectionType() == 2)
        options.SetLastLoggersNoiseRejectionType(v.rejection60Hz ? 1 : 0);
}

int FindEmptyLoggerName(const std::vector<std::string>& names)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].empty())
            return static_cast<int>(i);
    return -1;
}

int FindRepeatedLoggerName(const std::vector<std::string>& names)
{
    for (size_t i = 1; i < names.size(); ++i)
        if (std::find(names.begin(), names.begin() + static_cast<long>(i), names[i]) != names.begin() + static_cast<long>(i))
            return static_cast<int>(i);
    return -1;
}

std::unique_ptr<CMeasurementCorrection> MakeNewLoggerCorrection(int probes, bool fahrenheit)
{
    // 200 and 0 degrees Fahrenheit as the Celsius values the correction keeps.
    const double high = fahrenheit ? 93.33334 : 100.0;
    const double low = fahrenheit ? -17.77774 : 0.0;
    auto correction = std::make_unique<CMeasurementCorrection>();
    correction->m_nLoggerCorrection = 1;
    for (int probe = 1; probe <= probes; ++probe) {
        CMeasurementCorrectionProbes set;
        set.AddProbe(static_cast<unsigned>(probe));
        for (double point : {high, low})
            set.AddSetPoint(CMeasurementCorrectionSetPoint(point, CMeasurementCorrectionSetPoint::kNotSet,
                                                           CMeasurementCorrectionSetPoint::kNotSet));
        correction->AddCorrectionProbes(&set);
    }
    return correction;
}
