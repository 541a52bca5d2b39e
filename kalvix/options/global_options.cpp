/*
 * Holds the program's main settings in memory and moves them to and from the options file, with a
 * separate per-user file for recent runs, last folders and export choices when a path for one is
 * set. Tables pair section and key names with member pointers, and shared loops use them to apply
 * defaults, read and write; values that need a check or conversion are handled by hand beside
 * those loops. Load reads the options, then the user's state, then the sub-options. Save writes
 * the same parts within one update, and refuses when Load had to fall back to defaults in memory.
 */
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/string_helpers.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/encryption.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/options/lite_options.h"
#include "kalvix/options/settings_folders.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/workflows/operator_mode_options.h"

#include "platform/win/clock.h"
#include "platform/win/private_profile.h"
#include "platform/win/program_folder.h"
#include "platform/afx/system_path.h"

#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

namespace {

const char kUnits[] = "UNITS";
const char kDirectories[] = "DIRECTORIES";
const char kAlarms[] = "ALARMS";
const char kComms[] = "COMMUNICATIONS";
const char kColors[] = "COLORS";
const char kPassword[] = "PASSWORD";
const char kLogger[] = "LOGGER";
const char kGeneral[] = "GENERAL";
const char kFurnace[] = "FURNACE_SURVEYING";
const char kBluetooth[] = "BluetoothDevicesSection";
const char kRecipeWizard[] = "RECIPE WIZARD SECTION";
const char kMru[] = "MRU";
const char kMruNames[] = "MRU_VEKFILE_NAMES";
const char kLastFolders[] = "LAST_FOLDERS";
const char kExportChoices[] = "EXPORT_CHOICES";
// The logger offsets file last chosen, kept with the user's last folders.
const char kLastOffsetsKey[] = "LastLoggerOffsetsFile";
const char kResultsExport[] = "AnalysisResultsExportSection";

// String ids of the language resource library.
constexpr unsigned kArchivePrefixText = 2583;
constexpr unsigned kGridFontFlagText = 290;
constexpr unsigned kGridFontHeightText = 293;
constexpr unsigned kDialogFontHeightText = 1755;

// One wait of five seconds, after which Load probes the file a second and last time. The calling
// thread sleeps through it.
constexpr int kSharingRetryWaitMs = 5000;

// The function-local static is built at first use, whatever the start-up order of other static
// objects, and is shared by all options objects. ReadSettings tests it before the call, so it may
// stay empty.
std::function<void(int)>& FastLineSeriesHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

std::string Num(int n)
{
    return CIniFile::FormatInt(n);
}

bool FileExists(const CString& path)
{
    return !path.IsEmpty() && kalvix::afx::PathExists(path);
}

// A default folder: beside the program, or for an installed program in the
// user's data folder under its installed name.
CString ProgramFolderEntry(const char* name, const char* installedName = nullptr)
{
    const std::string program = kalvix::win::ProgramFolderPath();
    const bool installed = kalvix::win::IsInstalledProgramFolder(program);
    std::string folder = installed ? kalvix::win::UserDataFolder() : program;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    // The runs folder is Vekfiles beside the program but Runs in the user's data folder. A folder
    // passed without an installed name, such as Reports, has the same name in both places.
    return CString(folder + (installed && installedName ? installedName : name));
}

// Whether a folder setting names the program folder or a folder in it (a
// relative one is taken from the program folder).
bool IsInProgramFolder(const CString& value, const std::string& programFolder)
{
    const std::string v = value.str();
    // An empty setting counts as inside as well, so MoveFoldersOutOfProgramFolder replaces it with
    // a folder outside the program.
    if (v.empty() || v.front() != '/')
        return true;
    std::string program = programFolder;
    while (program.size() > 1 && program.back() == '/')
        program.pop_back();
    // The slash after the program folder keeps siblings apart: with /opt/prog, the value
    // /opt/prog/Runs is inside while /opt/prog2 is not.
    return v == program || v.rfind(program + "/", 0) == 0;
}

// Copies the files of a kind (their extensions, blank-separated) from one
// folder into another, keeping files already there.
void CopyFilesOfKind(const CString& from, const std::string& to, const char* extensions)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // The blanks at both ends let an extension be found as a whole word: in " .rcx .rcp " a search
    // for " .rcp " succeeds and one for " .rc " fails.
    const std::string kinds = std::string(" ") + extensions + " ";
    // A source folder that cannot be opened sets ec and gives an empty range, so nothing is
    // copied. Subfolders are not entered.
    for (const fs::directory_entry& file : fs::directory_iterator(kalvix::afx::ToFsPath(from.str()), ec)) {
        std::string extension = file.path().extension().string();
        // Lower case is needed because the kinds are listed in lower case, so RUN.VEK matches
        // .vek. The cast to unsigned char matters, since tolower is undefined for negative char
        // values.
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The test for an empty extension is needed for a folder kind without files: its list is
        // then two blanks, which is just what a file without an extension would search for.
        if (extension.empty() || !file.is_regular_file(ec) || kinds.find(" " + extension + " ") == std::string::npos)
            continue;
        fs::copy_file(file.path(), kalvix::afx::ToFsPath(to) / file.path().filename(), fs::copy_options::skip_existing,
                      ec);
    }
}

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Removes a key the options own however the file spells it.
void RemoveOwnedKey(CIniFile& ini, const char* section, const std::string& key)
{
    // The names are collected before anything is deleted, so the deletions do not disturb the
    // listing, and several spellings of one key all go.
    std::vector<std::string> names;
    ini.GetKeyNames(section, names);
    for (const std::string& n : names)
        if (EqualsIgnoringCase(n, key))
            ini.DeleteKey(section, n);
}

// Removes the keys prefix + n for every n >= first that the file holds.
void RemoveNumberedKeys(CIniFile& ini, const char* section, const std::string& prefix, int first)
{
    std::vector<std::string> names;
    ini.GetKeyNames(section, names);
    for (const std::string& n : names)
    {
        // A name that is just the prefix has no number and stays. The prefix is compared without
        // regard to case.
        if (n.size() <= prefix.size() || !EqualsIgnoringCase(n.substr(0, prefix.size()), prefix))
            continue;
        const std::string digits = n.substr(prefix.size());
        bool allDigits = true;
        for (char c : digits)
            allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
        // The length limit keeps stoi within int: eight digits reach 99,999,999, and longer
        // numbers are left alone. With prefix ProbeLabel and first 4, ProbeLabel4 and ProbeLabel12
        // go while ProbeLabel3 stays.
        if (allDigits && digits.size() < 9 && std::stoi(digits) >= first)
            ini.DeleteKey(section, n);
    }
}

// The current local date and time as an OLE date.
double NowAsOleDate()
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // The local wall-clock time counted as if it were UTC; 25569 days lie
    // between 1899-12-30 and 1970-01-01.
    const double localSeconds = static_cast<double>(timegm(&local));
    // A day has 86400 seconds, so noon on 2 January 1970 local time is 129600 seconds and gives
    // 25569 + 1.5 = 25570.5.
    return 25569.0 + localSeconds / 86400.0;
}

} // namespace

// ---------------------------------------------------------------------------
// Key tables

struct CGlobalOptions::Tables
{
    // In these rows def is the value ApplyDefaults gives without a reset and reset the value it
    // gives with one. StringKey has a single default for both. The member pointer lets one loop
    // serve all options of a type.
    struct IntKey { const char* section; const char* key; int CGlobalOptions::*member; int def; int reset; int flags; };
    struct DoubleKey { const char* section; const char* key; double CGlobalOptions::*member; double def; double reset; int decimals; int flags; };
    struct TimeKey { const char* section; const char* key; std::int64_t CGlobalOptions::*member; std::int64_t def; std::int64_t reset; int flags; };
    struct StringKey { const char* section; const char* key; CString CGlobalOptions::*member; const char* def; int flags; };

// Each macro turns an entry of an option list into a table row and builds the member's name by
// putting m_ before the given name. An option added to such a list therefore needs a member of
// that name and of the table's type.
#define KALVIX_ROW_INT(section, name, key, def, reset, flags) {section, key, &CGlobalOptions::m_##name, def, reset, flags},
#define KALVIX_ROW_DOUBLE(section, name, key, def, reset, decimals, flags) {section, key, &CGlobalOptions::m_##name, def, reset, decimals, flags},
#define KALVIX_ROW_TIME(section, name, key, def, reset, flags) {section, key, &CGlobalOptions::m_##name, def, reset, flags},
#define KALVIX_ROW_STRING(section, name, key, def, flags) {section, key, &CGlobalOptions::m_##name, def, flags},
    static constexpr IntKey ints[] = {KALVIX_GLOBAL_INT_OPTIONS(KALVIX_ROW_INT)};
    static constexpr DoubleKey doubles[] = {KALVIX_GLOBAL_DOUBLE_OPTIONS(KALVIX_ROW_DOUBLE)};
    static constexpr TimeKey times[] = {KALVIX_GLOBAL_TIME_OPTIONS(KALVIX_ROW_TIME)};
    static constexpr StringKey strings[] = {KALVIX_GLOBAL_STRING_OPTIONS(KALVIX_ROW_STRING)};
#undef KALVIX_ROW_INT
#undef KALVIX_ROW_DOUBLE
#undef KALVIX_ROW_TIME
#undef KALVIX_ROW_STRING

    // Each folder's key, its name beside the program and in an installed
    // program's user data folder, and the files of its kind an installation
    // ships (copied into the user's folder of the kind).
    struct FolderKey { EFolderKind kind; const char* key; const char* resetName; const char* installedName; const char* files; };
    // The key names serve twice, in the directories section for the settings and in the user's
    // last folders. kResetMethod has no row, so the loops over this table do not touch its folder.
    static constexpr FolderKey folders[] = {
        {kVekfile, "VekfileDir", "Vekfiles", "Runs", ".vek .fcs .tcf"}, {kProcess, "ProcessDir", "Process", "Process", ".pro"},
        {kOven, "OvenDir", "Ovens", "Ovens", ".ovn"}, {kProduct, "ProductDir", "Products", "Products", ".prd .emn .emp"},
        {kRecipe, "RecipeDir", "Recipes", "Recipes", ".rcx .rcp"}, {kIdeal, "IdealDir", "Ideal", "Ideal", ""},
        {kTolerance, "ToleranceDir", "Tolerance", "Tolerance", ".tol"}, {kMimic, "MimicDir", "Mimics", "Mimics", ".mim"},
        {kBakeChart, "BakeChartDir", "BakeChart", "BakeCharts", ".bcp .bke"},
    };
};

// ---------------------------------------------------------------------------
// Construction

CGlobalOptions::CGlobalOptions(int productFamily)
    : m_productFamily(productFamily),
      m_operatorWizardSettings(std::make_unique<COperatorWizardSettings>()),
      m_operatorModeOptions(std::make_unique<COperatorModeWizardOptions>(productFamily)),
      m_loggerColors(std::make_unique<CLoggerColors>()),
      m_measurementCorrection(std::make_unique<CMeasurementCorrection>())
{
    // The product family has to be set by now, as the window rectangles depend on it. The
    // constructor reads no options file; the stored settings arrive with Load.
    ApplyFamilyRectangles();
    // The family goes in before Reset, so that the reset values are made with the family known.
    m_printOptions.SetProductFamily(productFamily, 0);
    m_printOptions.Reset();
    m_archiveFilenamePrefix = LoadStringText(kArchivePrefixText);
    SetUseNewTelemetrySystem(1);
    LoadLanguageFontSettings();
    // Two families get lite options here. For the others the pointer stays null unless
    // SetLiteOptions fills it, so Load and Save test it first.
    if (productFamily == kFamilyLite)
        m_liteOptions = std::make_unique<CLiteOptions>();
    else if (productFamily == kFamilyReflowLite)
        m_liteOptions = std::make_unique<CDuvozuZidiOptions>();
}

// Defined here, where the types owned through unique_ptr are complete, as deleting them requires.
CGlobalOptions::~CGlobalOptions() = default;

void CGlobalOptions::SetLiteOptions(std::unique_ptr<CLiteOptions> options)
{
    m_liteOptions = std::move(options);
}

// Reflow and solar get neither window, oven and furnace get the probe window alone, and other
// families get both. A window a family does not have is stored as four zeros.
void CGlobalOptions::ApplyFamilyRectangles()
{
    const int f = m_productFamily;
    const bool noProbeWindow = f == kFamilyReflow || f == kFamilySolar;
    const bool noContour = f == kFamilyOven || f == kFamilyReflow || f == kFamilyFurnace || f == kFamilySolar;
    m_ProbeWindowLeft = noProbeWindow ? 0 : 4;
    m_ProbeWindowTop = noProbeWindow ? 0 : 82;
    m_ProbeWindowRight = noProbeWindow ? 0 : 440;
    m_ProbeWindowBottom = noProbeWindow ? 0 : 386;
    m_ContourPlotWindowLeft = noContour ? 0 : 500;
    m_ContourPlotWindowTop = noContour ? 0 : 82;
    m_ContourPlotWindowRight = noContour ? 0 : 1000;
    m_ContourPlotWindowBottom = noContour ? 0 : 440;
}

// Puts the options held in this object back to their defaults, in memory only. With reset set,
// numbers take their reset value, those flagged KALVIX_OPT_K keep what they hold, and the folders
// are set again. Without it, numbers take def and the folders stay. The graph, print and other
// sub-options are not touched; callers restore those themselves.
void CGlobalOptions::ApplyDefaults(bool reset)
{
    for (const auto& k : Tables::ints)
        if (!(reset && (k.flags & KALVIX_OPT_K)))
            this->*k.member = reset ? k.reset : k.def;
    for (const auto& k : Tables::doubles)
        if (!(reset && (k.flags & KALVIX_OPT_K)))
            this->*k.member = reset ? k.reset : k.def;
    for (const auto& k : Tables::times)
        if (!(reset && (k.flags & KALVIX_OPT_K)))
            this->*k.member = reset ? k.reset : k.def;
    // Strings are replaced in both modes, because this loop does not look at KALVIX_OPT_K.
    for (const auto& k : Tables::strings)
        this->*k.member = k.def;
    // This has to follow the tables, so that the family's rectangles replace any general value a
    // table row gave these members.
    ApplyFamilyRectangles();

    m_validResultColor = 0xFFFFFF;
    m_alarmResultColor = 0x0000FF;
    m_gridShadedColor = RGB(240, 240, 240);
    m_gridLineColor = RGB(213, 219, 226);
    m_passwordStored.Empty();
    m_passwordRTStored.Empty();
    m_masterPasswordStored.Empty();
    m_ambrelAccess = m_ambrelAccess2 = 0;
    m_probeLabels.clear();
    m_vek21IntervalOverride = 0;
    m_interleavesTaken = 0;
    m_reflowTrigger = 0.0;
    m_reflowTriggerGiven = 0;
    m_enableFurnacePassword = 0;
    m_showIncludeTolerance = 1;
    m_roundASTME29 = 1;
    m_recentPaths.clear();
    m_recentNames.clear();
    m_recentMenuMap.clear();
    m_archiveFilenamePrefix = LoadStringText(kArchivePrefixText);
    SetUseNewTelemetrySystem(1);

    if (reset)
    {
        // The setting and the last-used folder start out equal. WriteLastFolders relies on that
        // comparison to tell whether the user has chosen a folder.
        for (const auto& f : Tables::folders)
            m_folders[f.kind].def = m_folders[f.kind].last = ProgramFolderEntry(f.resetName, f.installedName);
        // These folders follow the runs folder, so they can be set only after the loop above.
        m_brenholdExportDir = m_folders[kVekfile].def;
        m_lastExtraDirs[0] = m_lastExtraDirs[1] = m_folders[kVekfile].def;
        m_reportsDir = ProgramFolderEntry("Reports");
        m_helpDir.Empty();
    }
}

void CGlobalOptions::LoadLanguageFontSettings()
{
    // The language's resource texts hold these numbers. The heights are negated because Windows
    // takes a negative font height as character height: a text of 12 becomes -12.
    m_gridFontFlag = CIniFile::ParseInt(LoadStringText(kGridFontFlagText));
    m_gridFontHeight = -CIniFile::ParseInt(LoadStringText(kGridFontHeightText));
    m_dialogFontHeight = -CIniFile::ParseInt(LoadStringText(kDialogFontHeightText));
}

void CGlobalOptions::SetFastLineSeriesHandler(std::function<void(int)> handler)
{
    // ReadSettings calls the handler with the value it has just read, so it must be installed
    // before Load to hear of that value.
    FastLineSeriesHandler() = std::move(handler);
}

// Load and Save both ask this, so a family that reads the operator mode options also writes them.
bool CGlobalOptions::UsesOperatorModeOptions() const
{
    return m_productFamily == kFamilyOven || m_productFamily == kFamilyFood || m_productFamily == kFamilyReflow;
}

// Guards the site and company keys in both directions. For the three families named here they are
// neither read nor written.
bool CGlobalOptions::HasSiteKeys() const
{
    return m_productFamily != kFamilyAmbrel && m_productFamily != kFamilyLite && m_productFamily != kFamilyReflowLite;
}

// ---------------------------------------------------------------------------
// Small accessors

void CGlobalOptions::SetPassword(const CString& clear)
{
    // Just the stored form is kept, so the clear text cannot be shown again; CheckPassword
    // compares a typed password with that form.
    m_passwordStored = CEncryption::MakeStoredPassword(clear.str());
}

bool CGlobalOptions::CheckPassword(const CString& typed) const
{
    return CEncryption::CheckPassword(typed.str(), m_passwordStored.str());
}

void CGlobalOptions::SetPasswordRT(const CString& clear)
{
    m_passwordRTStored = CEncryption::MakeStoredPassword(clear.str());
}

bool CGlobalOptions::CheckPasswordRT(const CString& typed) const
{
    return CEncryption::CheckPassword(typed.str(), m_passwordRTStored.str());
}

void CGlobalOptions::SetFurnaceSurveyingStartupPassword(const CString& clear)
{
    m_furnacePasswordStored = CEncryption::MakeStoredPassword(clear.str());
}

bool CGlobalOptions::CheckFurnaceSurveyingStartupPassword(const CString& typed) const
{
    return CEncryption::CheckPassword(typed.str(), m_furnacePasswordStored.str());
}

void CGlobalOptions::SetMasterPassword(const CString& clear)
{
    m_masterPasswordStored = CEncryption::MakeStoredPassword(clear.str());
}

bool CGlobalOptions::CheckMasterPassword(const CString& typed) const
{
    // Without a master password the answer is false whatever was typed, and the comparison is not
    // reached.
    return HasMasterPassword() && CEncryption::CheckPassword(typed.str(), m_masterPasswordStored.str());
}

CString CGlobalOptions::GetProbeLabel(int index) const
{
    // An index outside the list gives an empty label, so callers can ask for probes that were
    // never named.
    return (index >= 0 && index < static_cast<int>(m_probeLabels.size())) ? m_probeLabels[index] : CString();
}

void CGlobalOptions::SetProbeLabel(int index, const CString& label)
{
    if (index < 0)
        return;
    // The list grows to reach the index, and the labels between are empty: setting index 5 in a
    // list of two makes six entries. WriteSettings writes those empty ones as well, which keeps
    // the numbering without gaps.
    if (index >= static_cast<int>(m_probeLabels.size()))
        m_probeLabels.resize(index + 1);
    m_probeLabels[index] = label;
}

void CGlobalOptions::SetUseNewTelemetrySystem(int flag)
{
    // The two members are kept as opposites, so both must change here together. Any flag other
    // than 0 switches the old system off.
    m_NewTelemetrySystem = flag;
    m_oldTelemetrySystem = flag ? 0 : 1;
}

// Hands out a value meant for one use. Taking a value above 0 is remembered, and the next
// WriteSettings stores 0 in its place; until then further calls still return the same number.
int CGlobalOptions::TakeInitialDefaultTelemetryInterleaves()
{
    if (m_InitialDefaultTelemetryInterleaves > 0)
        m_interleavesTaken = 1;
    return m_InitialDefaultTelemetryInterleaves;
}

int CGlobalOptions::GetCommsPriority()
{
    // A value outside -2 to 2, for instance from an edited file, is put right in the member
    // itself, so the next save stores 0 as well.
    if (m_StoredCommsPriority < -2 || m_StoredCommsPriority > 2)
        m_StoredCommsPriority = 0;
    return m_StoredCommsPriority;
}

void CGlobalOptions::SetInternalTempCheckCount(int n)
{
    // A smaller count drops checks from the end, a larger one appends default ones, and a negative
    // count is ignored. Pointers from GetInternalTempCheckAt may no longer be valid afterwards.
    if (n >= 0)
        m_internalTempChecks.resize(n);
}

int CGlobalOptions::GetInternalTempCheck(int index, double& temperature, int& flag) const
{
    // With an index out of range the result is 0 and both outputs keep what the caller had in
    // them.
    if (index < 0 || index >= GetInternalTempCheckCount())
        return 0;
    temperature = m_internalTempChecks[index].GetLimit();
    flag = m_internalTempChecks[index].IsOn();
    return 1;
}

int CGlobalOptions::SetInternalTempCheck(int index, double temperature, int flag)
{
    if (index < 0 || index >= GetInternalTempCheckCount())
        return 0;
    m_internalTempChecks[index].SetLimit(temperature);
    m_internalTempChecks[index].SetOn(flag);
    return 1;
}

CInternalLoggerTemperatureCheck* CGlobalOptions::GetInternalTempCheckAt(int index)
{
    return (index >= 0 && index < GetInternalTempCheckCount()) ? &m_internalTempChecks[index] : nullptr;
}

// Works on the list passed in, not on the stored devices. The first device with exactly this
// address is marked and stamped with the local time; 0 means that none matched.
int CGlobalOptions::MarkBluetoothDeviceInRange(std::vector<SBluetoothDevice>& devices, const CString& address)
{
    for (SBluetoothDevice& d : devices)
        if (d.m_address == address.str())
        {
            d.m_inRange = 1;
            d.m_lastTimeInRange = NowAsOleDate();
            return 1;
        }
    return 0;
}

// ---------------------------------------------------------------------------
// Recent run files

void CGlobalOptions::AddRecentFile(const CString& path, const CString& runName)
{
    // A run whose file does not exist is not added and the list stays as it was.
    if (!FileExists(path))
        return;
    // An entry already listed is removed first, so the run moves to the top instead of appearing
    // twice. Paths and names are parallel lists and must change at the same index.
    for (size_t i = 0; i < m_recentPaths.size(); ++i)
        if (m_recentPaths[i] == path)
        {
            m_recentPaths.erase(m_recentPaths.begin() + i);
            m_recentNames.erase(m_recentNames.begin() + i);
            break;
        }
    // Room is made before the insertion, so the list does not grow beyond kMaxRecentFiles; the
    // oldest entry, at the end, goes.
    if (static_cast<int>(m_recentPaths.size()) >= kMaxRecentFiles)
    {
        m_recentPaths.pop_back();
        m_recentNames.pop_back();
    }
    m_recentPaths.insert(m_recentPaths.begin(), path);
    m_recentNames.insert(m_recentNames.begin(), runName);
}

int CGlobalOptions::SetRecentFile(int index, const CString& path, const CString& runName)
{
    if (index < 0 || index >= static_cast<int>(m_recentPaths.size()) || index >= static_cast<int>(m_recentNames.size()))
        return 0;
    m_recentPaths[index] = path;
    m_recentNames[index] = runName;
    return 1;
}

CString CGlobalOptions::GetRecentFilePath(int index) const
{
    return (index >= 0 && index < static_cast<int>(m_recentPaths.size())) ? m_recentPaths[index] : CString();
}

void CGlobalOptions::SetRecentFilePaths(const std::vector<CString>* paths)
{
    // A null pointer leaves the list as it is. Names are set by a separate call and belong to the
    // paths by index, so both lists have to be given in the same order.
    if (paths)
        m_recentPaths = *paths;
}

void CGlobalOptions::SetRecentFileNames(const std::vector<CString>* names)
{
    if (names)
        m_recentNames = *names;
}

// Builds the menu's names and the map from menu positions to list entries. The map is filled even
// without a menu, as GetRecentFileForCommand depends on it, and it holds list indexes as they
// stood at this call, so the menu must be updated after the list changes.
void CGlobalOptions::UpdateRecentFileMenu(IRecentFileMenu* menu, int greyAll)
{
    m_recentMenuMap.clear();
    std::vector<CString> names; // newest at the top
    const int count = static_cast<int>(std::min(m_recentPaths.size(), m_recentNames.size()));
    // Files that are gone are left out of the menu but stay in the list. With three entries and
    // the file of index 1 missing, the names come out as entry 0, entry 2 and the map as 2, 0.
    for (int i = std::min(count, kMaxRecentFiles) - 1; i >= 0; --i)
        if (FileExists(m_recentPaths[i]))
        {
            names.insert(names.begin(), m_recentNames[i]);
            m_recentMenuMap.push_back(i);
        }
    if (!menu)
        return;
    menu->SetRecentFileItems(names);
    // The commands are disabled over the full range, also for positions that have no item at
    // present.
    if (greyAll == 1)
        for (int p = 0; p < kMaxRecentFiles; ++p)
            menu->EnableCommand(kFirstRecentFileCommand + p, false);
}

CString CGlobalOptions::GetRecentFileForCommand(UINT command) const
{
    // Signed numbers are used so that a command below the first one gives a negative position and
    // is turned away, where unsigned subtraction would wrap to a huge value.
    const long p = static_cast<long>(command) - static_cast<long>(kFirstRecentFileCommand);
    const long mapSize = static_cast<long>(m_recentMenuMap.size());
    if (p < 0 || p >= static_cast<long>(m_recentPaths.size()) || p >= mapSize)
        return CString();
    // The map was filled from the oldest entry to the newest while the menu shows the newest
    // first, so it is read from its end. With a map of 2, 0, position 0 gives entry 0 and position
    // 1 gives entry 2.
    const int index = m_recentMenuMap[mapSize - 1 - p];
    return GetRecentFilePath(index);
}

CString CGlobalOptions::FindRecentFilePathByName(const CString& runName) const
{
    // Run names need not be unique; the first match is the most recent one.
    for (size_t i = 0; i < m_recentNames.size() && i < m_recentPaths.size(); ++i)
        if (m_recentNames[i] == runName)
            return m_recentPaths[i];
    return CString();
}

void CGlobalOptions::ReadRecentFiles(CIniFile& ini)
{
    m_recentPaths.clear();
    m_recentNames.clear();
    for (int n = 1; n <= kMaxRecentFiles; ++n)
    {
        std::string path;
        // A missing number or file does not end the reading, and later entries move up: if just 1
        // and 3 are usable they become entries 0 and 1.
        if (!ini.ReadString(kMru, Num(n), path) || !FileExists(path))
            continue;
        std::string name;
        // The name is looked up under the file's own number n, not the new position. Without one
        // the path serves as the name, which keeps both lists equally long.
        if (!ini.ReadString(kMruNames, "VekfileName" + Num(n), name))
            name = path;
        m_recentPaths.push_back(path);
        m_recentNames.push_back(name);
    }
}

void CGlobalOptions::WriteRecentFiles(CIniFile& ini)
{
    // Vanished files are dropped from the lists in memory as well. Going from the end means that
    // an erasure does not shift entries still to be visited.
    for (int i = static_cast<int>(m_recentPaths.size()) - 1; i >= 0; --i)
        if (m_recentPaths[i].IsEmpty() || !FileExists(m_recentPaths[i]))
        {
            m_recentPaths.erase(m_recentPaths.begin() + i);
            if (i < static_cast<int>(m_recentNames.size()))
                m_recentNames.erase(m_recentNames.begin() + i);
        }
    // The recent-file list replaces its whole section.
    std::vector<std::string> sections;
    ini.GetSectionNames(sections);
    for (const std::string& s : sections)
        if (EqualsIgnoringCase(s, kMru))
            ini.DeleteSection(s);
    for (size_t k = 0; k < m_recentPaths.size(); ++k)
    {
        // Keys count from 1 while the lists count from 0, matching ReadRecentFiles.
        ini.WriteString(kMru, Num(static_cast<int>(k) + 1), m_recentPaths[k].str());
        const CString name = k < m_recentNames.size() ? m_recentNames[k] : m_recentPaths[k];
        ini.WriteString(kMruNames, "VekfileName" + Num(static_cast<int>(k) + 1), name.str());
    }
}

// Gives each program folder its own state file by repeating the folder's path below the
// configuration folder. Program folder /opt/prog/ and configuration folder /home/u/.config give
// /home/u/.config/recent/opt/prog/Recent.ini.
std::string CGlobalOptions::UserStatePathFor(const std::string& programFolder, const std::string& configFolder)
{
    std::string folder = programFolder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty() || folder.front() != '/')
        folder = "/" + folder;
    return configFolder + "/recent" + folder + "/Recent.ini";
}

void CGlobalOptions::ReadLastFolders(const CIniFile& ini)
{
    const auto read = [&ini](const char* key, CString& member) {
        std::string value;
        // A folder that no longer exists is ignored and the member keeps its value, which
        // ReadSettings has set to the folder setting. That is why Load reads the settings before
        // the user's state.
        if (ini.ReadString(kLastFolders, key, value) && !value.empty() && kalvix::afx::PathExists(value.c_str()))
            member = CString(value.c_str());
    };
    for (const auto& f : Tables::folders)
        read(f.key, m_folders[f.kind].last);
    read("Further1", m_lastExtraDirs[0]);
    read("Further2", m_lastExtraDirs[1]);
    read(kLastOffsetsKey, m_LastLoggerOffsetsFile);
}

void CGlobalOptions::WriteLastFolders(CIniFile& ini) const
{
    // Only what the user chose: a folder still at its setting is no choice.
    ini.DeleteSection(kLastFolders);
    const auto write = [&ini](const char* key, const CString& folder, const CString& setting) {
        if (!folder.IsEmpty() && folder != setting)
            ini.WriteString(kLastFolders, key, folder.str());
    };
    for (const auto& f : Tables::folders)
        write(f.key, m_folders[f.kind].last, m_folders[f.kind].def);
    write("Further1", m_lastExtraDirs[0], m_folders[kVekfile].def);
    write("Further2", m_lastExtraDirs[1], m_folders[kVekfile].def);
    // The offsets file has no setting to compare with, so an empty one stands in and any chosen
    // file is written.
    write(kLastOffsetsKey, m_LastLoggerOffsetsFile, CString());
}

void CGlobalOptions::LoadUserState(CIniFile& options)
{
    if (m_userStatePath.empty()) {
        ReadRecentFiles(options);
        std::string offsets;
        if (options.ReadString(kLogger, kLastOffsetsKey, offsets))
            m_LastLoggerOffsetsFile = offsets;
        return;
    }
    // Never the options file's list: a copied program folder's would name
    // the other folder's runs.
    CIniFile state(m_userStatePath);
    ReadRecentFiles(state);
    ReadLastFolders(state);
    ReadExportChoices(state);
}

void CGlobalOptions::ReadExportChoices(const CIniFile& ini)
{
    // The results export's "Header" and "To a file", as this user last
    // gave them; the options file's values until the user first exports.
    int value = 0;
    // The header choice is bit 0 of the raw measurement options and the other bits must survive: 7
    // with Header 0 becomes 6, and 6 with Header 1 becomes 7.
    if (ini.ReadInt(kExportChoices, "Header", value))
        SetDataExportRawMeasurementsOptions((GetDataExportRawMeasurementsOptions() & ~1) | (value != 0 ? 1 : 0));
    if (ini.ReadInt(kExportChoices, "ToFile", value))
        SetDataExportToFile(value != 0 ? 1 : 0);
}

void CGlobalOptions::WriteExportChoices(CIniFile& ini) const
{
    ini.WriteInt(kExportChoices, "Header", GetDataExportRawMeasurementsOptions() & 1);
    ini.WriteInt(kExportChoices, "ToFile", GetDataExportToFile() != 0 ? 1 : 0);
}

bool CGlobalOptions::SaveUserState(CIniFile& options)
{
    // Without a state path the options file holds the list and the last offsets file itself, and
    // they go out with the update that Save has open.
    if (m_userStatePath.empty()) {
        WriteRecentFiles(options);
        options.WriteString(kLogger, kLastOffsetsKey, m_LastLoggerOffsetsFile.str());
        return true;
    }
    // The options file keeps no list and no last-used file of its own.
    std::vector<std::string> sections;
    options.GetSectionNames(sections);
    for (const std::string& s : sections)
        if (EqualsIgnoringCase(s, kMru) || EqualsIgnoringCase(s, kMruNames))
            options.DeleteSection(s);
    RemoveOwnedKey(options, kLogger, kLastOffsetsKey);
    // The folder has to exist before the file in it can be written. A path directly below the root
    // has no folder to make.
    const std::size_t slash = m_userStatePath.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        kalvix::afx::MakeFolders(m_userStatePath.substr(0, slash).c_str());
    CIniFile state(m_userStatePath);
    // A false result does not stop Save from writing the options; it only makes Save report
    // failure at the end.
    if (!state.BeginUpdate())
        return false;
    WriteRecentFiles(state);
    WriteLastFolders(state);
    WriteExportChoices(state);
    return state.CommitUpdate() != 0;
}

// ---------------------------------------------------------------------------
// Results export selection

void CGlobalOptions::SaveResultsExportOptions()
{
    // Save calls this between BeginUpdate and CommitUpdate on the same file object, so the section
    // goes out with the other options.
    SaveResultsSetOptions(GetIniFile(), kResultsExport, m_resultsExportOptions);
}

void CGlobalOptions::LoadResultsExportOptions()
{
    LoadResultsSetOptions(GetIniFile(), kResultsExport, m_resultsExportOptions);
}

// ---------------------------------------------------------------------------
// Reading the settings

void CGlobalOptions::ReadSettings(CIniFile& ini)
{
    auto readString = [&ini](const char* section, const char* key, CString& member) {
        std::string v;
        if (ini.ReadString(section, key, v))
            member = v;
    };

    m_LoggerToolBarSupported = 1;
    // A missing key leaves the member as it is, so what it held before serves as the default. Rows
    // flagged KALVIX_OPT_S are passed over by these loops and by the loops for numbers and strings
    // flagged so in WriteSettings; such values are dealt with by hand.
    for (const auto& k : Tables::ints)
        if (!(k.flags & KALVIX_OPT_S))
            ini.ReadInt(k.section, k.key, this->*k.member);
    for (const auto& k : Tables::doubles)
        if (!(k.flags & KALVIX_OPT_S))
            ini.ReadDouble(k.section, k.key, this->*k.member);
    for (const auto& k : Tables::times)
        if (!(k.flags & KALVIX_OPT_S))
        {
            // Read as a double and then cut to whole milliseconds, so 1500.7 becomes 1500.
            double ms;
            if (ini.ReadDouble(k.section, k.key, ms))
                this->*k.member = static_cast<std::int64_t>(ms);
        }
    for (const auto& k : Tables::strings)
        if (!(k.flags & KALVIX_OPT_S))
            readString(k.section, k.key, this->*k.member);

    // Units
    if (m_productFamily == kFamilyKiln)
        m_HumidityUnit = 0;

    // Folders: those inside the program folder are kept relative to it.
    const std::string programFolder = kalvix::win::ProgramFolderPath();
    auto readFolder = [&ini, &programFolder](const char* key, CString& member) {
        std::string v;
        if (!ini.ReadString(kDirectories, key, v))
            return false;
        member = FolderFromStoredValue(v, programFolder);
        return true;
    };
    // A folder without a key keeps its present value. One that is read also becomes the last-used
    // folder, until LoadUserState puts the user's own choice over it.
    for (const auto& f : Tables::folders)
    {
        CString folder;
        if (readFolder(f.key, folder))
            m_folders[f.kind].def = m_folders[f.kind].last = folder;
    }
    // The runs folder must have been read by now, as these folders and the empty export folder
    // below fall back to it.
    m_lastExtraDirs[0] = m_lastExtraDirs[1] = m_folders[kVekfile].def;
    m_reportsDir = ProgramFolderEntry("Reports");
    readFolder("ReportsDir", m_reportsDir);
    readFolder("BrenholdExportDir", m_brenholdExportDir);
    if (m_brenholdExportDir.IsEmpty())
        m_brenholdExportDir = m_folders[kVekfile].def;
    readFolder("HelpDir", m_helpDir);

    // Internal-temperature checks
    m_internalTempChecks.clear();
    // Keys count from 0 and reading ends at the first one that is missing or incomplete. A value
    // of 85,1 gives a limit of 85 that is switched on; any flag other than 1 counts as off.
    for (int n = 0;; ++n)
    {
        const std::string key = "CheckInternalTemp" + Num(n);
        double temperature;
        int flag;
        if (!ini.ReadDoubleListItem(kAlarms, key, 1, temperature) || !ini.ReadIntListItem(kAlarms, key, 2, flag))
            break;
        CInternalLoggerTemperatureCheck check;
        check.SetLimit(temperature);
        check.SetOn(flag == 1 ? 1 : 0);
        m_internalTempChecks.push_back(check);
    }

    // Communications
    double interval;
    if (ini.ReadDouble(kComms, "VTL11MinTelemetryInterval", interval))
    {
        // The flag records that the key was there, which the interval alone could not show.
        m_vtl11IntervalGiven = 1;
        m_vtl11Interval = static_cast<std::int64_t>(interval);
    }
    int v;
    if (ini.ReadInt(kComms, "Vek21MinTelemetryIntervalOverride", v) && v == 1)
        m_vek21IntervalOverride = 1;
    ini.ReadInt(kComms, "InitialDefaultTelemetryInterleaves", m_InitialDefaultTelemetryInterleaves);

    // Result colours snap to the probe palette.
    const CProbeColors& palette = m_graphOptions.GetProbeColors();
    auto readColour = [&](const char* key, COLORREF& member) {
        int c;
        if (ini.ReadInt(kColors, key, c))
            member = static_cast<COLORREF>(c);
        // The snap also runs when the key is missing, so the colour already held is fitted to the
        // palette too. An empty palette gives 0, as there is no nearest entry to ask for.
        member = palette.GetPaletteSize() > 0 ? palette.GetPaletteColour(palette.FindNearestPaletteIndex(member)) : 0;
    };
    readColour("ValidResultColor", m_validResultColor);
    readColour("AlarmResultColor", m_alarmResultColor);
    readColour("WarningColor", m_warningColor);

    // Telemetry
    int telemetry = 1;
    ini.ReadInt(kGeneral, "UseNewTelemetrySystem", telemetry);
    SetUseNewTelemetrySystem(telemetry);

    // Logger
    if (ini.ReadInt(kLogger, "Ambrel Access", v))
    {
        // The value 1 sets the first flag and 2 sets both. A higher number sets the first alone
        // and is written back as 1.
        if (v > 0)
            m_ambrelAccess = 1;
        if (v == 2)
            m_ambrelAccess2 = 1;
    }
    m_Orbix2MinSampleInterval = 0;
    double ms;
    if (ini.ReadDouble(kLogger, "Orbix2MinSampleInterval", ms))
        m_Orbix2MinSampleInterval = static_cast<std::int64_t>(ms);
    // Less than 100 ms counts as not set. The fraction is cut before the test, so 99.9 becomes 99
    // and then 0.
    if (m_Orbix2MinSampleInterval < 100)
        m_Orbix2MinSampleInterval = 0;
    m_probeLabels.clear();
    // Labels count from 1 and reading ends at the first missing number, so the file must hold them
    // without gaps.
    for (int n = 1;; ++n)
    {
        std::string label;
        if (!ini.ReadString(kLogger, "ProbeLabel" + Num(n), label))
            break;
        m_probeLabels.push_back(label);
    }

    // Passwords: a legacy value becomes a hash of the password it holds.
    auto readPassword = [&](const char* section, const char* key, CString& stored) {
        std::string value;
        if (ini.ReadString(section, key, value))
            stored = CEncryption::UpgradeStoredPassword(value);
    };
    readPassword(kPassword, "PasswordString", m_passwordStored);
    readPassword(kPassword, "PasswordStringRT", m_passwordRTStored);
    readPassword(kPassword, "MasterPassword", m_masterPasswordStored);

    if (m_productFamily == kFamilyFurnace)
        ReadFurnaceSurveying(ini);

    // General
    readString(kGeneral, "ArchiveFilenamePrefix", m_archiveFilenamePrefix);
    if (HasSiteKeys())
    {
        readString(kGeneral, "DefaultSite", m_DefaultSite);
        readString(kGeneral, "DefaultCompanyName", m_DefaultCompanyName);
    }
    // The fallback of 6 applies to the reflow family when the key is missing; other families keep
    // the value held.
    if (!ini.ReadInt(kGeneral, "NumberOfMultipleLoggerProbesTUS", m_NumberOfMultipleLoggerProbesTUS) &&
        m_productFamily == kFamilyReflow)
        m_NumberOfMultipleLoggerProbesTUS = 6;
    // The stored position is used only while this option is on. WriteSettings writes the position
    // in either case.
    if (m_MaintainApplicationPosition)
    {
        ini.ReadInt(kGeneral, "ApplicationPositionLeft", m_ApplicationPositionLeft);
        ini.ReadInt(kGeneral, "ApplicationPositionTop", m_ApplicationPositionTop);
        ini.ReadInt(kGeneral, "ApplicationPositionRight", m_ApplicationPositionRight);
        ini.ReadInt(kGeneral, "ApplicationPositionBottom", m_ApplicationPositionBottom);
    }
    // Kept off whatever the file says, which is why it follows the table loops.
    m_ShowScannerImportWindow = 0;
    // Sizes outside the range are moved to its nearest end rather than replaced by a default: a
    // width of 900 becomes 700 and one of 50 becomes 200.
    m_ProductImageWidth = Clamp(m_ProductImageWidth, 200, 700);
    m_ProductImageHeight = Clamp(m_ProductImageHeight, 100, 500);
    m_AnalysisViewWaveSolderGraphWidth = Clamp(m_AnalysisViewWaveSolderGraphWidth, 100, 800);
    m_AnalysisViewWaveSolderNoPalletGraphWidth = Clamp(m_AnalysisViewWaveSolderNoPalletGraphWidth, 100, 800);
    m_AnalysisViewWaveSolderGraphHeight = Clamp(m_AnalysisViewWaveSolderGraphHeight, 50, 600);

    auto readTriplet = [&](const char* key, COLORREF& member, COLORREF def) {
        // The default goes in first and is replaced only when all three parts can be read, so
        // 240,240 gives the default. Parts are cut to one byte, which turns 300 into 44.
        member = def;
        int r, g, b;
        if (ini.ReadIntListItem(kGeneral, key, 1, r) && ini.ReadIntListItem(kGeneral, key, 2, g) &&
            ini.ReadIntListItem(kGeneral, key, 3, b))
            member = RGB(r & 0xFF, g & 0xFF, b & 0xFF);
    };
    readTriplet("GridShadedColor", m_gridShadedColor, RGB(240, 240, 240));
    readTriplet("GridLineColor", m_gridLineColor, RGB(213, 219, 226));

    m_reflowTriggerGiven = 0;
    double trigger;
    // A trigger outside -150 to 1750 is treated like a missing key: the flag stays 0 and the
    // stored value is not changed.
    if (ini.ReadDouble(kGeneral, "ReflowMarquonTemperatureTrigger", trigger) && trigger >= -150.0 && trigger <= 1750.0)
    {
        m_reflowTrigger = trigger;
        m_reflowTriggerGiven = 1;
    }
    if (FastLineSeriesHandler())
        FastLineSeriesHandler()(m_UseFastLineSeries);

    ReadBluetoothDevices(ini);

    double linespeed;
    // The file and the member use different scales: 1500 in the file becomes 15 here, and
    // WriteSettings turns 15 back into 1500.
    if (ini.ReadDouble(kRecipeWizard, "OverrideLinespeed", linespeed))
        m_OverrideLinespeed = linespeed / 1000.0 * 10.0;
}

void CGlobalOptions::ReadFurnaceSurveying(CIniFile& ini)
{
    CFurnaceSurveyAnalysisParameters& p = m_furnaceParameters;
    std::string text;
    if (ini.ReadString(kFurnace, "FurnaceSurveyingStartupPassword", text))
        m_furnacePasswordStored = CEncryption::UpgradeStoredPassword(text);
    ini.ReadInt(kFurnace, "EnableFurnaceSurveyingStartupPassword", m_enableFurnacePassword);
    ini.ReadInt(kFurnace, "ShowIncludeToleranceInFurnaceClass", m_showIncludeTolerance);
    ini.ReadInt(kFurnace, "RoundAccordingToASTME29", m_roundASTME29);

    int i;
    double d;
    if (ini.ReadInt(kFurnace, "FurnaceSurveyingStabilizeByTime", i))
        p.m_nStabiliseByTime = i;
    if (ini.ReadInt(kFurnace, "FurnaceSurveyingStabilizeByTimeTime", i))
        p.SetStabilizeByTimeTime(CMilliseconds(i));
    if (ini.ReadInt(kFurnace, "StabilizeByTempNoOfThermocouples", i))
        p.m_nStabiliseByTempProbeCount = i;
    // The default band goes in before the key is read, so a missing key gives the default and not
    // a band left from before.
    p.SetStabilizeByTempTemp(CFurnaceSurveyAnalysisParameters::GetDefaultStabilisationBand(1));
    if (ini.ReadDouble(kFurnace, "StabilizeByTempTemp", d))
        p.SetStabilizeByTempTemp(CDegreesC(d, kUnitCelsius));
    if (ini.ReadInt(kFurnace, "StabilizeByTempTime", i))
        p.SetStabilizeByTempTime(CMilliseconds(i));
    if (ini.ReadInt(kFurnace, "AdvancedStabilisationByTemp", i))
        p.m_nAdvancedStabilisation = i;
    if (ini.ReadInt(kFurnace, "MinimumSurveyTime", i))
        p.SetMinimumSurveyTime(CMilliseconds(i));
    if (ini.ReadInt(kFurnace, "CheckSurveyTimeAgainstAMS2750Min", i))
        p.SetCheckEnabled(CFurnaceSurveyAnalysisParameters::kCheckSurveyTime, i);
    // Reset first and read only while the option is shown, so hidden options cannot leave it on.
    // This needs m_showIncludeTolerance, read above.
    p.m_nIncludeToleranceInFurnaceClass = 0;
    if (m_showIncludeTolerance && ini.ReadInt(kFurnace, "IncludeToleranceInFurnaceClass", i))
        p.m_nIncludeToleranceInFurnaceClass = i;

    p.ClearSetPoints();
    m_rememberSetPoints = 0;
    ini.ReadInt(kFurnace, "FurnaceSurveyingRememberSetPoints", m_rememberSetPoints);
    // Any value other than 1 leaves the set points cleared, even if the file still lists some.
    if (m_rememberSetPoints != 1)
        return;
    int count = 0;
    ini.ReadInt(kFurnace, "FurnaceSurveyingNumberOfSetPoints", count);
    // The count decides how many set points there are. One whose keys are missing is still added,
    // with the defaults of its class, so the numbering holds.
    for (int n = 1; n <= count; ++n)
    {
        CFurnaceSurveyAnalysisSetPoint sp;
        if (ini.ReadDouble(kFurnace, "FurnaceSurveyingSetPoint" + Num(n), d))
            sp.SetSetPointTemperature(CDegreesC(d, kUnitCelsius));
        if (ini.ReadDouble(kFurnace, "FurnaceSurveyingPositiveTolerance" + Num(n), d))
            sp.SetUpperTolerance(CDegreesC(d, kUnitCelsius));
        if (ini.ReadDouble(kFurnace, "FurnaceSurveyingNegativeTolerance" + Num(n), d))
            sp.SetLowerTolerance(CDegreesC(d, kUnitCelsius));
        if (ini.ReadInt(kFurnace, "AdvancedStabilizeByTempNoOfThermocouples" + Num(n), i))
            sp.m_nStabilisationProbeCount = i;
        if (ini.ReadDouble(kFurnace, "AdvancedStabilizeByTempTemp" + Num(n), d))
            sp.SetAdvancedStabilizeByTempTemp(CDegreesC(d, kUnitCelsius));
        if (ini.ReadInt(kFurnace, "AdvancedStabilizeByTempTime" + Num(n), i))
            sp.SetAdvancedStabilizeByTempTime(CMilliseconds(i));
        p.AddSetPoint(sp);
    }
}

void CGlobalOptions::ReadBluetoothDevices(CIniFile& ini)
{
    int count;
    // Without a count the devices in memory are kept; with one the list is replaced.
    if (!ini.ReadInt(kBluetooth, "NumberOfBluetoothDevices", count))
        return;
    m_bluetoothDevices.clear();
    for (int i = 1; i <= count; ++i)
    {
        const std::string section = "BluetoothDevice_" + Num(i);
        SBluetoothDevice device;
        // A missing type is taken as the end of the list, while a missing serial number or address
        // below skips just that device.
        if (!ini.ReadInt(section, "BluetoothDeviceType", device.m_type))
            break;
        std::string address;
        if (!ini.ReadInt(section, "BluetoothDeviceSerialNumber", device.m_serialNumber) ||
            !ini.ReadString(section, "BluetoothDeviceAddress", address))
            continue;
        device.m_address = address;
        device.m_lastTimeInRange = 0.0;
        ini.ReadDouble(section, "BluetoothDeviceLastTimeInRange", device.m_lastTimeInRange);
        m_bluetoothDevices.push_back(device);
    }
}

// ---------------------------------------------------------------------------
// Writing the settings

void CGlobalOptions::WriteSettings(CIniFile& ini)
{
    // This must come before the writes below, so that a value already taken is stored as 0 and not
    // offered again at the next start.
    if (m_interleavesTaken)
        m_InitialDefaultTelemetryInterleaves = 0;

    for (const auto& k : Tables::ints)
    {
        if (k.flags & (KALVIX_OPT_R | KALVIX_OPT_S))
            continue;
        const int value = this->*k.member;
        // With KALVIX_OPT_Z a 0 removes the key, and with KALVIX_OPT_O anything but 1 does. A
        // value of 2 is thus written under the first flag and removed under the second.
        const bool skip = ((k.flags & KALVIX_OPT_Z) && value == 0) || ((k.flags & KALVIX_OPT_O) && value != 1);
        if (skip)
            RemoveOwnedKey(ini, k.section, k.key); // the key says "set" only while it is
        else
            ini.WriteInt(k.section, k.key, value);
    }
    for (const auto& k : Tables::doubles)
        if (!(k.flags & (KALVIX_OPT_R | KALVIX_OPT_S)))
            ini.WriteDouble(k.section, k.key, this->*k.member, k.decimals);
    for (const auto& k : Tables::times)
        ini.WriteDouble(k.section, k.key, static_cast<double>(this->*k.member), 1);
    for (const auto& k : Tables::strings)
        if (!(k.flags & (KALVIX_OPT_R | KALVIX_OPT_S)))
            ini.WriteString(k.section, k.key, (this->*k.member).str());

    ini.WriteInt(kComms, "InitialDefaultTelemetryInterleaves", m_InitialDefaultTelemetryInterleaves);
    ini.WriteInt(kGeneral, "UseNewTelemetrySystem", m_NewTelemetrySystem);
    ini.WriteInt(kGeneral, "NumberOfMultipleLoggerProbesTUS", m_NumberOfMultipleLoggerProbesTUS);
    ini.WriteInt(kGeneral, "ApplicationPositionLeft", m_ApplicationPositionLeft);
    ini.WriteInt(kGeneral, "ApplicationPositionTop", m_ApplicationPositionTop);
    ini.WriteInt(kGeneral, "ApplicationPositionRight", m_ApplicationPositionRight);
    ini.WriteInt(kGeneral, "ApplicationPositionBottom", m_ApplicationPositionBottom);
    ini.WriteString(kGeneral, "ArchiveFilenamePrefix", m_archiveFilenamePrefix.str());
    if (HasSiteKeys())
    {
        ini.WriteString(kGeneral, "DefaultSite", m_DefaultSite.str());
        ini.WriteString(kGeneral, "DefaultCompanyName", m_DefaultCompanyName.str());
    }
    ini.WriteDouble(kRecipeWizard, "OverrideLinespeed", m_OverrideLinespeed / 10.0 * 1000.0, 6);

    // Folders
    const std::string programFolder = kalvix::win::ProgramFolderPath();
    auto writeFolder = [&ini, &programFolder](const char* key, const CString& folder) {
        ini.WriteString(kDirectories, key, StoredFolderValue(folder.str(), programFolder));
    };
    for (const auto& f : Tables::folders)
        writeFolder(f.key, m_folders[f.kind].def);
    writeFolder("BrenholdExportDir", m_brenholdExportDir);
    writeFolder("ReportsDir", m_reportsDir);
    writeFolder("HelpDir", m_helpDir);

    // Internal-temperature checks: the keys of removed checks go too.
    for (int n = 0; n < GetInternalTempCheckCount(); ++n)
        ini.WriteString(kAlarms, "CheckInternalTemp" + Num(n),
                        CIniFile::FormatGeneral(m_internalTempChecks[n].GetLimit()) + "," +
                            Num(m_internalTempChecks[n].IsOn()));
    // Without this the reader, which goes on until a number is missing, would bring removed checks
    // back. With two checks, keys 0 and 1 are written and those from 2 up go.
    RemoveNumberedKeys(ini, kAlarms, "CheckInternalTemp", GetInternalTempCheckCount());

    // Colours
    ini.WriteInt(kColors, "ValidResultColor", static_cast<int>(m_validResultColor));
    ini.WriteInt(kColors, "AlarmResultColor", static_cast<int>(m_alarmResultColor));
    ini.WriteInt(kColors, "WarningColor", static_cast<int>(m_warningColor));

    // Passwords: stored forms only.
    ini.WriteString(kPassword, "PasswordString", m_passwordStored.str());
    ini.WriteString(kPassword, "PasswordStringRT", m_passwordRTStored.str());
    // The installation sets the master password; only its stored form is
    // written back (a legacy value goes out as a hash).
    if (HasMasterPassword())
        ini.WriteString(kPassword, "MasterPassword", m_masterPasswordStored.str());

    // Logger
    if (m_ambrelAccess)
        ini.WriteInt(kLogger, "Ambrel Access", m_ambrelAccess2 ? 2 : 1);
    else
        RemoveOwnedKey(ini, kLogger, "Ambrel Access");
    for (size_t n = 0; n < m_probeLabels.size(); ++n)
        ini.WriteString(kLogger, "ProbeLabel" + Num(static_cast<int>(n) + 1), m_probeLabels[n].str());
    // Labels count from 1, so the first surplus key is the count plus one: with three labels,
    // ProbeLabel4 and above go.
    RemoveNumberedKeys(ini, kLogger, "ProbeLabel", static_cast<int>(m_probeLabels.size()) + 1);

    WriteBluetoothDevices(ini);

    if (m_productFamily == kFamilyFurnace)
        WriteFurnaceSurveying(ini);
}

void CGlobalOptions::WriteFurnaceSurveying(CIniFile& ini)
{
    const CFurnaceSurveyAnalysisParameters& p = m_furnaceParameters;
    ini.WriteString(kFurnace, "FurnaceSurveyingStartupPassword", m_furnacePasswordStored.str());
    ini.WriteInt(kFurnace, "EnableFurnaceSurveyingStartupPassword", m_enableFurnacePassword);
    ini.WriteInt(kFurnace, "ShowIncludeToleranceInFurnaceClass", m_showIncludeTolerance);
    ini.WriteInt(kFurnace, "RoundAccordingToASTME29", m_roundASTME29);
    ini.WriteInt(kFurnace, "FurnaceSurveyingStabilizeByTime", p.m_nStabiliseByTime);
    // Times go out as whole milliseconds in an int, which reaches about 24.8 days.
    ini.WriteInt(kFurnace, "FurnaceSurveyingStabilizeByTimeTime", static_cast<int>(p.GetStabilizeByTimeTime().GetMilliseconds()));
    ini.WriteInt(kFurnace, "StabilizeByTempNoOfThermocouples", p.m_nStabiliseByTempProbeCount);
    ini.WriteDouble(kFurnace, "StabilizeByTempTemp", p.GetStabilizeByTempTemp().GetCelsius(), 1);
    ini.WriteInt(kFurnace, "StabilizeByTempTime", static_cast<int>(p.GetStabilizeByTempTime().GetMilliseconds()));
    ini.WriteInt(kFurnace, "AdvancedStabilisationByTemp", p.m_nAdvancedStabilisation);
    ini.WriteInt(kFurnace, "MinimumSurveyTime", static_cast<int>(p.GetMinimumSurveyTime().GetMilliseconds()));
    ini.WriteInt(kFurnace, "CheckSurveyTimeAgainstAMS2750Min",
                 p.IsCheckEnabled(CFurnaceSurveyAnalysisParameters::kCheckSurveyTime) ? 1 : 0);
    ini.WriteInt(kFurnace, "IncludeToleranceInFurnaceClass", p.m_nIncludeToleranceInFurnaceClass);
    // The switch is written back as it is, so remembered set points survive.
    ini.WriteInt(kFurnace, "FurnaceSurveyingRememberSetPoints", m_rememberSetPoints);
    ini.WriteInt(kFurnace, "FurnaceSurveyingNumberOfSetPoints", p.GetSetPointCount());
    // Keys above the count that remain from a longer list are not read back, because the reader
    // stops at the count.
    for (int n = 1; n <= p.GetSetPointCount(); ++n)
    {
        const CFurnaceSurveyAnalysisSetPoint* sp = p.GetSetPoint(n - 1);
        ini.WriteDouble(kFurnace, "FurnaceSurveyingSetPoint" + Num(n), sp->GetSetPointTemperature().GetCelsius(), 1);
        ini.WriteDouble(kFurnace, "FurnaceSurveyingPositiveTolerance" + Num(n), sp->GetUpperTolerance().GetCelsius(), 1);
        ini.WriteDouble(kFurnace, "FurnaceSurveyingNegativeTolerance" + Num(n), sp->GetLowerTolerance().GetCelsius(), 1);
        ini.WriteInt(kFurnace, "AdvancedStabilizeByTempNoOfThermocouples" + Num(n), sp->m_nStabilisationProbeCount);
        ini.WriteDouble(kFurnace, "AdvancedStabilizeByTempTemp" + Num(n), sp->GetStabilisationBand().GetCelsius(), 1);
        ini.WriteInt(kFurnace, "AdvancedStabilizeByTempTime" + Num(n), static_cast<int>(sp->GetStabilisationTime().GetMilliseconds()));
    }
}

void CGlobalOptions::WriteBluetoothDevices(CIniFile& ini)
{
    if (!ini.WriteInt(kBluetooth, "NumberOfBluetoothDevices", static_cast<int>(m_bluetoothDevices.size())))
        return;
    for (size_t i = 0; i < m_bluetoothDevices.size(); ++i)
    {
        const SBluetoothDevice& d = m_bluetoothDevices[i];
        const std::string section = "BluetoothDevice_" + Num(static_cast<int>(i) + 1);
        ini.WriteInt(section, "BluetoothDeviceType", d.m_type);
        ini.WriteInt(section, "BluetoothDeviceSerialNumber", d.m_serialNumber);
        // Six decimals of a day are steps of 0.0864 seconds, fine enough for a time last seen.
        ini.WriteDouble(section, "BluetoothDeviceLastTimeInRange", d.m_lastTimeInRange, 6);
        ini.WriteString(section, "BluetoothDeviceAddress", d.m_address);
    }
}

// ---------------------------------------------------------------------------
// Load, save, defaults

int CGlobalOptions::Load()
{
    m_loadedFromDefaults = false;
    CIniFile* ini = GetIniFile();
    if (!ini || ini->GetPath().empty())
        return 0;

    using kalvix::win::ProfileOpenResult;
    // The result decides what may happen to the file: a missing one is created with defaults, one
    // in use is probed again after a wait, and one that still cannot be opened must not be written
    // over.
    ProfileOpenResult probe = kalvix::win::ProbeProfileFile(ini->GetPath());
    if (probe == ProfileOpenResult::sharingViolation)
    {
        ::Sleep(kSharingRetryWaitMs);
        probe = kalvix::win::ProbeProfileFile(ini->GetPath());
    }
    if (probe == ProfileOpenResult::missing)
        return RestoreDefaults(); // a first start: write a complete new file

    if (probe != ProfileOpenResult::ok || !ini->BeginUpdate())
    {
        // The file is there but cannot be read now. Writing the defaults
        // would destroy the user's settings: run on defaults in memory.
        ApplyDefaults(true);
        m_graphOptions.RestoreDefaults();
        m_printOptions.RestoreDefaults();
        // This makes Save refuse until a later Load succeeds or RestoreDefaults is called.
        m_loadedFromDefaults = true;
        return 0;
    }

    ReadSettings(*ini);
    LoadUserState(*ini);
    const int graph = m_graphOptions.Load(ini);
    const int print = m_printOptions.Load(ini);
    const int loggers = m_loggerInformation.LoadFromIni(ini) ? 1 : 0;
    m_operatorWizardSettings->Load(ini);
    if (UsesOperatorModeOptions())
        m_operatorModeOptions->Load(ini);
    if (m_liteOptions)
        m_liteOptions->Load(ini);
    // Reading has nothing to write back, so the update is dropped instead of committed.
    ini->CancelUpdate();
    // Success depends on the graph, print and logger parts; the results of the other sub-options
    // are not counted.
    return (graph && print && loggers) ? 1 : 0;
}

int CGlobalOptions::Save()
{
    CIniFile* ini = GetIniFile();
    if (!ini || ini->GetPath().empty())
        return 0;
    // The file could not be read at start: the defaults held instead would
    // replace every setting the user has in it.
    if (m_loadedFromDefaults)
        return 0;
    if (!ini->BeginUpdate())
        return 0;

    const bool stateSaved = SaveUserState(*ini);
    WriteSettings(*ini);
    m_operatorWizardSettings->Save(ini);
    if (UsesOperatorModeOptions())
    {
        m_operatorModeOptions->Save(ini);
        if (m_operatorModeOptions->GetAnalysisOptions())
            m_operatorModeOptions->GetAnalysisOptions()->Save(ini);
    }
    if (m_liteOptions)
        m_liteOptions->Save(ini);
    SaveResultsExportOptions();
    const int graph = m_graphOptions.Save(ini);
    const int print = m_printOptions.Save(ini);
    const int loggers = m_loggerInformation.SaveToIni(ini) ? 1 : 0;
    // All parts written to ini above belong to this one commit, so a new part has to be saved
    // before it. The users manager is saved afterwards, whether or not the commit succeeded, and
    // does not affect the result.
    const int written = ini->CommitUpdate();

    if (m_usersManager)
        m_usersManager->Save();
    return (written && graph && print && loggers && stateSaved) ? 1 : 0;
}

int CGlobalOptions::RestoreDefaults()
{
    if (!GetIniFile() || GetIniFile()->GetPath().empty())
        return 0;
    ApplyDefaults(true);
    // The flag has to be cleared before Save at the end, which would otherwise refuse. Replacing
    // the file's settings is what this call is for.
    m_loadedFromDefaults = false;
    // The folders are made after ApplyDefaults, since that is what sets their paths.
    CreateDefaultFolders();
    m_graphOptions.RestoreDefaults();
    m_printOptions.RestoreDefaults();
    return Save();
}

int CGlobalOptions::ReloadPrintOptions()
{
    if (!GetIniFile())
        return 0;
    return m_printOptions.Load(GetIniFile());
}

void CGlobalOptions::ClearToolbarState()
{
    CIniFile* ini = GetIniFile();
    if (!ini)
        return;
    ini->DeleteSection("Toolbar State-Summary");
    // Bars are numbered from 0 without gaps; the first number that has no section ends the loop.
    for (int n = 0; ini->DeleteSection("Toolbar State-Bar" + Num(n)); ++n)
    {
    }
}

bool CGlobalOptions::MoveFoldersOutOfProgramFolder(const std::string& programFolder, const std::string& dataFolder)
{
    std::string data = dataFolder;
    while (data.size() > 1 && data.back() == '/')
        data.pop_back();
    bool moved = false;
    for (const auto& f : Tables::folders) {
        Folder& folder = m_folders[f.kind];
        if (!IsInProgramFolder(folder.def, programFolder))
            continue;
        // The folder gets its installed name, so a Vekfiles folder inside the program becomes Runs
        // in the data folder.
        const std::string own = data + "/" + f.installedName;
        kalvix::afx::MakeFolders(own.c_str());
        // The samples the installation keeps where the setting pointed.
        if (!folder.def.IsEmpty())
            CopyFilesOfKind(folder.def.GetAt(0) == '/' ? folder.def : CString(programFolder + "/" + folder.def.str()), own,
                            f.files);
        // A last-used folder outside the program is the user's own choice and stays.
        if (IsInProgramFolder(folder.last, programFolder))
            folder.last = own.c_str();
        folder.def = own.c_str();
        moved = true;
    }
    // Taken after the loop, so it is the new runs folder if that one has just moved.
    const CString runs = m_folders[kVekfile].def;
    for (CString* other : {&m_lastExtraDirs[0], &m_lastExtraDirs[1], &m_brenholdExportDir})
        if (IsInProgramFolder(*other, programFolder)) {
            moved = moved || *other != runs;
            *other = runs;
        }
    if (IsInProgramFolder(m_reportsDir, programFolder)) {
        const std::string reports = data + "/Reports";
        kalvix::afx::MakeFolders(reports.c_str());
        m_reportsDir = reports.c_str();
        moved = true;
    }
    // True tells the caller that settings changed in memory; nothing is saved here.
    return moved;
}

void CGlobalOptions::CreateDefaultFolders()
{
    const EFolderKind order[] = {kResetMethod, kVekfile, kIdeal, kTolerance, kMimic, kProcess, kOven, kRecipe, kProduct, kBakeChart};
    for (EFolderKind kind : order)
        if (!m_folders[kind].def.IsEmpty())
            kalvix::afx::MakeFolders(m_folders[kind].def);
}
