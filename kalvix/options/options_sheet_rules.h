// The rules of the options sheet's pages that need no window: the rows of
// the general settings grid, the logger models of the last-logger choice,
// the checks of the default folders, the unit lists and the archive
// interval. The pages in kalvix/options/ui show and edit what these give.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CGlobalOptions;

// --- general settings grid
// The customisation's features and commands the sheet asks about.
inline constexpr int kOptionsFeatureProcessPages = 368;
inline constexpr int kOptionsFeatureDownloadPlus = 2623;
inline constexpr int kOptionsFeatureOperatorMode = 797;
inline constexpr int kOptionsFeatureCorrection = 962;
inline constexpr UINT kOptionsCommandSpcExtrapolate = 32944;
// The row code that stands for the customisation's feature 962.
inline constexpr UINT kGeneralRowFeatureCode = 18;

struct SGeneralOptionRow
{
    UINT code;            // names the setting
    UINT labelControl;    // the hidden check box lending its text, or 0
    UINT labelString;     // else the string id of the label
    bool inverted;        // checked when the setting is 0
    int feature;          // shown only while this feature is shown (0: always)
    UINT command;         // shown only while this command is shown (0: always)
};

// The twenty-five rows in their order.
const std::vector<SGeneralOptionRow>& GetGeneralOptionRows();
// The rows whose condition holds, in order.
std::vector<SGeneralOptionRow> SelectGeneralOptionRows(const std::function<bool(int)>& featureShown,
                                                       const std::function<bool(UINT)>& commandShown);
// The stored value of a row's setting (not for the feature row, which
// answers -1); setting a code without a setting changes nothing.
int GetGeneralOptionValue(CGlobalOptions& options, UINT code);
void SetGeneralOptionValue(CGlobalOptions& options, UINT code, int value);
// The check mark a row shows for a stored value, and the value it stores.
inline int GeneralRowCheck(const SGeneralOptionRow& row, int value) { return row.inverted ? (value == 0) : (value != 0); }
inline int GeneralRowValue(const SGeneralOptionRow& row, int checked) { return row.inverted ? (checked == 0) : (checked != 0); }

// --- the OPC UA server's address: "host:port" (a host name or address,
// an IPv6 address in brackets), the port 1 to 65535.
bool IsOPCUAListenAddress(const CString& address);

// --- logger models of the last-logger choice
struct SLoggerModel
{
    int type;
    const char* name;
};
const std::vector<SLoggerModel>& GetLoggerModelTable();
// The position in the table of the type, or 0 (the first model) when the
// table has no row for it.
int FindLoggerModelIndex(int type);

// --- folders
// Whether a folder text names an existing folder; an empty text never does.
bool IsUsableFolder(const CString& folder, const std::function<bool(const CString&)>& exists);

// --- unit lists: each item's setting value, in list order
std::vector<int> GetTemperatureUnitItems();
std::vector<int> GetSizeUnitItems();
std::vector<int> GetTimeFormatItems();
std::vector<int> GetSlopeTimeItems();
// The line-speed list offers the base of 1 only while it is the setting.
std::vector<int> GetLineSpeedTimeItems(int current);
std::vector<int> GetHumidityUnitItems();
// The position whose value equals the setting, else 0.
int FindUnitItem(const std::vector<int>& items, int value);

// --- the periodic archive: shown in whole hours, stored in milliseconds
inline constexpr std::int64_t kArchiveHourMs = 3600000;
inline int ArchiveIntervalHours(std::int64_t milliseconds) { return static_cast<int>(milliseconds / kArchiveHourMs); }
inline std::int64_t ArchiveIntervalMs(int hours) { return static_cast<std::int64_t>(hours) * kArchiveHourMs; }

// --- operator accounts
class CUsersManager;
// An operator of the list: its name and its password, either as the user
// typed it (an operator added on the page) or in the stored form the
// account already had.
struct SPendingOperator
{
    CString name;
    CString password;
    bool stored = false;
};
// Whether the list holds the name, letters in any case.
bool OperatorListHasName(const std::vector<CString>& names, const CString& name);
// The two typed passwords agree (or there is no name to add).
inline bool OperatorPasswordsAgree(const CString& name, const CString& first, const CString& second)
{
    return name.IsEmpty() || first == second;
}
// Replaces the operator accounts by the list, top to bottom: accounts that
// existed keep their stored password, new ones have the typed one hashed.
// A name the manager refuses (the technician's) is left out.
void WriteOperatorList(CUsersManager& users, const std::vector<SPendingOperator>& operators);

// --- the operator wizard's sample interval
struct SIntervalScale
{
    bool fine;
    std::int64_t initial;
    std::int64_t smallest;
    std::int64_t largest;
};
inline constexpr SIntervalScale kFineIntervalScale{true, 500, 50, 3000000};
inline constexpr SIntervalScale kCoarseIntervalScale{false, 5000, 3000, 3000000};
// A typed interval made one the scale offers.
std::int64_t NormaliseInterval(std::int64_t milliseconds, const SIntervalScale& scale);
// The interval after d steps of the spin (negative: down).
std::int64_t StepInterval(std::int64_t milliseconds, int steps, const SIntervalScale& scale);

// --- the operator-mode reset screen: the logger type it is opened for
// (types it has no screen for become 8) and that type's template.
int OperatorResetScreenLoggerType(int lastLoggerType);
UINT OperatorResetScreenTemplate(int loggerType);

// --- download-plus
inline constexpr int kDownloadPlusPrefixLength = 40;
// The prefix a chosen process file proposes: its name without folder and
// extension, at most 40 characters.
CString DownloadPlusPrefixFromPath(const CString& path);

// --- the logger page's logger settings, as the logger settings dialog
// edits them
struct SLoggerSettingsValues
{
    double maxLoggerTemp = 0;
    int warnAtMax = 0;
    int noResetAtMax = 0;
    int downloadInternalTemperature = 0;
    int logPreTriggerData = 0;
    int useDefaultSampleInterval = 0;
    std::int64_t defaultSampleInterval = 0;
    int rejection60Hz = 0;
    int eventMarkerOnStart = 0;
    int buttonsDisabledDuringRun = 0;
    int slowerSampling = 0;
    int openCircuitDetectionOff = 0;
    // Set by the dialog when the user clicked one of its rejection choices.
    bool rejectionChanged = false;
};
SLoggerSettingsValues ReadLoggerSettings(const CGlobalOptions& options);
// Writes the values; after a change of the rejection a remembered "not
// known" (2) rejection type becomes the new choice, other types stay.
void WriteLoggerSettings(CGlobalOptions& options, const SLoggerSettingsValues& values);
// The first empty identifier (from 0), or -1; the first identifier that
// repeats an earlier one exactly (letters in the same case), or -1.
int FindEmptyLoggerName(const std::vector<std::string>& names);
int FindRepeatedLoggerName(const std::vector<std::string>& names);

// --- a logger's own measurement correction
class CMeasurementCorrection;
// The correction a logger without one starts from: a logger correction
// with one set per probe 1 .. probes, each with the set points 100 and
// 0 degrees Celsius (200 and 0 degrees Fahrenheit for Fahrenheit users).
std::unique_ptr<CMeasurementCorrection> MakeNewLoggerCorrection(int probes, bool fahrenheit);
