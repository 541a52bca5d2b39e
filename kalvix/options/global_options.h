#pragma once
// The program-wide settings: one object, made at start-up, bound to the
// settings file, loaded once, saved at exit and after the options dialogs.
// Other code reads and changes the settings through the accessors; nothing
// reaches the file before the next Save.

#include "kalvix/options/global_options_keys.h"
#include "kalvix/options/options.h"

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/analysis/checks/internal_logger_temperature_check.h"
#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/logger/logger_information.h"
#include "kalvix/reports/print_options.h"

class CLoggerColors;
class COperatorWizardSettings;
class COperatorModeWizardOptions;
class CUsersManager;
class CLiteOptions;
class CMeasurementCorrection;
class CVekfile;
class CAnalysisDisplayOptions;
class CMaximumMinimumAnalysisDisplayOptions;
class CTimeAtMeasurementAnalysisDisplayOptions;
class CRiseFallAnalysisDisplayOptions;
class CSlopeAnalysisDisplayOptions;
class CPeakDifferenceAnalysisDisplayOptions;
class CReflowAnalysisDisplayOptions;
class CEasyRecipePredictionReflowAnalysisDisplayOptions;
class CFurnaceSurveyAnalysisDisplayOptions;
class CVantrelValueAnalysisDisplayOptions;
class CBakeChartAnalysisDisplayOptions;
class CF0AnalysisDisplayOptions;
class CHumidityAnalysisDisplayOptions;
class CChillAnalysisDisplayOptions;
class CWaveSolderAnalysisDisplayOptions;
class CSolarAnalysisDisplayOptions;
class CQIAnalysisDisplayOptions;
class CHWIAnalysisDisplayOptions;
class CTrendAnalysisDisplayOptions;
class CTemperatureDifferenceAnalysisDisplayOptions;
class CAreaUnderCurveAnalysisDisplayOptions;
class CReflowMarquonAnalysisDisplayOptions;
class CRampUpAnalysisDisplayOptions;
struct CViewDataAnalysisParameters;

// The installation's product family.
enum EProductFamily
{
    kFamilyNone = 1,
    kFamilyOven = 2,
    kFamilyReflow = 3,
    kFamilyKiln = 4,
    kFamilyFurnace = 5,
    kFamilyFood = 6,
    kFamilyAmbrel = 7,
    kFamilyLite = 8,
    kFamilyReflowLite = 9,
    kFamilySolar = 10,
};

// The first command of the recent-file menu items.
constexpr UINT kFirstRecentFileCommand = 57616;
constexpr int kMaxRecentFiles = 8;

// Where the recent-file items of a menu are shown (the window side fills it).
class IRecentFileMenu
{
public:
    virtual ~IRecentFileMenu() = default;
    // Replaces the recent-file items: names[p] gets command 57616 + p. An
    // empty list keeps the first item's text and disables it.
    virtual void SetRecentFileItems(const std::vector<CString>& names) = 0;
    virtual void EnableCommand(UINT command, bool enable) = 0;
};

class CGlobalOptions : public COptions
{
public:
    explicit CGlobalOptions(int productFamily = kFamilyNone);
    ~CGlobalOptions() override;

    int GetProductFamily() const { return m_productFamily; }
    // Whether the family keeps a default site and company (Ambrel and the
    // lite families do not).
    bool HasSiteKeys() const;

    // --- plain settings: Get<Name> and Set<Name> for every key of the lists
#define KALVIX_DECLARE_INT(section, name, key, def, reset, flags) \
    int Get##name() const { return m_##name; } \
    void Set##name(const int& value) { m_##name = value; }
#define KALVIX_DECLARE_DOUBLE(section, name, key, def, reset, decimals, flags) \
    double Get##name() const { return m_##name; } \
    void Set##name(double value) { m_##name = value; }
#define KALVIX_DECLARE_TIME(section, name, key, def, reset, flags) \
    std::int64_t Get##name() const { return m_##name; } \
    void Set##name(std::int64_t ms) { m_##name = ms; }
#define KALVIX_DECLARE_STRING(section, name, key, def, flags) \
    CString Get##name() const { return m_##name; } \
    void Set##name(const CString& value) { m_##name = value; }
    KALVIX_GLOBAL_INT_OPTIONS(KALVIX_DECLARE_INT)
    KALVIX_GLOBAL_DOUBLE_OPTIONS(KALVIX_DECLARE_DOUBLE)
    KALVIX_GLOBAL_TIME_OPTIONS(KALVIX_DECLARE_TIME)
    KALVIX_GLOBAL_STRING_OPTIONS(KALVIX_DECLARE_STRING)
#undef KALVIX_DECLARE_INT
#undef KALVIX_DECLARE_DOUBLE
#undef KALVIX_DECLARE_TIME
#undef KALVIX_DECLARE_STRING

    // --- folders: default and current (last used) folder of each file kind
#define KALVIX_FOLDER_KIND(Kind) \
    CString Get##Kind##Dir() const { return m_folders[k##Kind].def; } \
    void Set##Kind##Dir(const CString& dir) { m_folders[k##Kind].def = dir; } \
    CString GetLast##Kind##Dir() const { return m_folders[k##Kind].last; } \
    void SetLast##Kind##Dir(const CString& dir) { m_folders[k##Kind].last = dir; }
    enum EFolderKind { kVekfile, kProcess, kOven, kProduct, kRecipe, kIdeal, kTolerance, kResetMethod, kMimic, kBakeChart, kFolderKinds };
    KALVIX_FOLDER_KIND(Vekfile)
    KALVIX_FOLDER_KIND(Process)
    KALVIX_FOLDER_KIND(Oven)
    KALVIX_FOLDER_KIND(Product)
    KALVIX_FOLDER_KIND(Recipe)
    KALVIX_FOLDER_KIND(Ideal)
    KALVIX_FOLDER_KIND(Tolerance)
    KALVIX_FOLDER_KIND(ResetMethod)
    KALVIX_FOLDER_KIND(Mimic)
    KALVIX_FOLDER_KIND(BakeChart)
#undef KALVIX_FOLDER_KIND
    // No key stores it and no reset-method dialog offers a folder: kept for its callers.
    int GetFixResetMethodDir() const { return m_fixResetMethodDir; }
    void SetFixResetMethodDir(const int& v) { m_fixResetMethodDir = v; }
    int GetSearchSubResetMethodDir() const { return m_searchSubResetMethodDir; }
    void SetSearchSubResetMethodDir(const int& v) { m_searchSubResetMethodDir = v; }
    CString GetBrenholdExportDir() const { return m_brenholdExportDir; }
    void SetBrenholdExportDir(const CString& d) { m_brenholdExportDir = d; }
    CString GetReportsDir() const { return m_reportsDir; }
    void SetReportsDir(const CString& d) { m_reportsDir = d; }
    CString GetHelpDir() const { return m_helpDir; }
    void SetHelpDir(const CString& d) { m_helpDir = d; }
    // The two further last-used folders of the file dialogs.
    CString GetLastExtraDir(int which) const { return m_lastExtraDirs[which & 1]; }
    void SetLastExtraDir(int which, const CString& d) { m_lastExtraDirs[which & 1] = d; }

    // --- colours of results (snapped to the probe palette at load)
    COLORREF GetValidResultColor() const { return m_validResultColor; }
    void SetValidResultColor(COLORREF c) { m_validResultColor = c; }
    COLORREF GetAlarmResultColor() const { return m_alarmResultColor; }
    void SetAlarmResultColor(COLORREF c) { m_alarmResultColor = c; }
    COLORREF GetWarningColor() const { return m_warningColor; }
    void SetWarningColor(COLORREF c) { m_warningColor = c; }
    COLORREF GetGridShadedColor() const { return m_gridShadedColor; }
    COLORREF GetGridLineColor() const { return m_gridLineColor; }

    // --- passwords. The file holds salted hashes only; a legacy value read
    // from an older file is checked as it is and stored as a hash at the
    // next save. Set* takes the clear password (empty: no password).
    void SetPassword(const CString& clear);
    bool CheckPassword(const CString& typed) const;
    bool HasPassword() const { return !m_passwordStored.IsEmpty(); }
    void SetPasswordRT(const CString& clear);
    bool CheckPasswordRT(const CString& typed) const;
    bool HasPasswordRT() const { return !m_passwordRTStored.IsEmpty(); }
    void SetFurnaceSurveyingStartupPassword(const CString& clear);
    bool CheckFurnaceSurveyingStartupPassword(const CString& typed) const;
    bool HasFurnaceSurveyingStartupPassword() const { return !m_furnacePasswordStored.IsEmpty(); }
    // The installation's master password (PASSWORD "MasterPassword"): the
    // password prompts of protected set-up objects accept it besides the
    // object's own. Empty: none, and the check then fails for every entry.
    void SetMasterPassword(const CString& clear);
    bool CheckMasterPassword(const CString& typed) const;
    bool HasMasterPassword() const { return !m_masterPasswordStored.IsEmpty(); }
    int GetPasswordEntered() const { return m_passwordEntered; }
    void SetPasswordEntered(int entered) { m_passwordEntered = entered; }

    // --- the two probe windows the user asked for (run time only, never
    // stored): set and cleared by their commands, cleared when the user
    // closes a window or a live display starts.
    int GetFirstProbeWindowRequest() const { return m_firstProbeWindowRequest; }
    void SetFirstProbeWindowRequest(int on) { m_firstProbeWindowRequest = on; }
    int GetSecondProbeWindowRequest() const { return m_secondProbeWindowRequest; }
    void SetSecondProbeWindowRequest(int on) { m_secondProbeWindowRequest = on; }

    // --- logger settings with rules of their own
    int GetDefaultNumberOfProbes() const { return m_DefaultProbeCount; }
    void SetDefaultNumberOfProbes(int n)
    {
        if (n != 0)
            m_DefaultProbeCount = n;
    }
    int GetAmbrelAccess() const { return m_ambrelAccess; }
    int GetAmbrelAccess2() const { return m_ambrelAccess2; }
    void SetAmbrelAccess(int first, int second)
    {
        m_ambrelAccess = first;
        m_ambrelAccess2 = second;
    }
    CString GetProbeLabel(int index) const;
    void SetProbeLabel(int index, const CString& label);
    const std::vector<CString>& GetProbeLabels() const { return m_probeLabels; }
    int GetVTL11MinTelemetryIntervalGiven() const { return m_vtl11IntervalGiven; }
    std::int64_t GetVTL11MinTelemetryInterval() const { return m_vtl11Interval; }
    int GetVek21MinTelemetryIntervalOverride() const { return m_vek21IntervalOverride; }

    // --- telemetry
    void SetUseNewTelemetrySystem(int flag);
    int GetUseNewTelemetrySystem() const { return m_NewTelemetrySystem; }
    // The negation of UseNewTelemetrySystem, which the program reads.
    int GetUseOldTelemetrySystem() const { return m_oldTelemetrySystem; }
    // Hands the one-shot interleave count out; once a count above 0 was
    // taken, the next save writes 0.
    int TakeInitialDefaultTelemetryInterleaves();
    int GetInitialTelemetryInterleaves() { return TakeInitialDefaultTelemetryInterleaves(); }

    int GetCommsPriority();
    bool HasCommsPriority() const { return m_StoredCommsPriority != 0; }

    // --- reflow trigger
    double GetReflowMarquonTemperatureTrigger() const { return m_reflowTrigger; }
    int GetReflowMarquonTemperatureTriggerGiven() const { return m_reflowTriggerGiven; }

    CString GetArchiveFilenamePrefix() const { return m_archiveFilenamePrefix; }
    void SetArchiveFilenamePrefix(const CString& s) { m_archiveFilenamePrefix = s; }

    // --- internal-temperature checks
    int GetInternalTempCheckCount() const { return static_cast<int>(m_internalTempChecks.size()); }
    const std::vector<CInternalLoggerTemperatureCheck>& GetInternalTempChecks() const { return m_internalTempChecks; }
    void SetInternalTempCheckCount(int n);
    int GetInternalTempCheck(int index, double& temperature, int& flag) const;
    int SetInternalTempCheck(int index, double temperature, int flag);
    CInternalLoggerTemperatureCheck* GetInternalTempCheckAt(int index);

    // --- Bluetooth devices
    std::vector<SBluetoothDevice>& GetBluetoothDevices() { return m_bluetoothDevices; }
    const std::vector<SBluetoothDevice>& GetBluetoothDevices() const { return m_bluetoothDevices; }
    // Marks the first device whose address equals the address exactly as in
    // range now; 1 when one was found. Works on any device list.
    static int MarkBluetoothDeviceInRange(std::vector<SBluetoothDevice>& devices, const CString& address);

    // --- furnace survey template
    CFurnaceSurveyAnalysisParameters& GetFurnaceSurveyParameters() { return m_furnaceParameters; }
    int GetEnableFurnaceSurveyingStartupPassword() const { return m_enableFurnacePassword; }
    void SetEnableFurnaceSurveyingStartupPassword(int v) { m_enableFurnacePassword = v; }
    int GetShowIncludeToleranceInFurnaceClass() const { return m_showIncludeTolerance; }
    void SetShowIncludeToleranceInFurnaceClass(int v) { m_showIncludeTolerance = v; }
    // Whether the set points of the template are kept in the file.
    int GetFurnaceSurveyingRememberSetPoints() const { return m_rememberSetPoints; }
    void SetFurnaceSurveyingRememberSetPoints(int v) { m_rememberSetPoints = v; }
    int GetRoundAccordingToASTME29() const { return m_roundASTME29; }
    void SetRoundAccordingToASTME29(int v) { m_roundASTME29 = v; }

    // --- language-dependent values
    void LoadLanguageFontSettings();
    int GetGridFontFlag() const { return m_gridFontFlag; }
    void SetGridFontFlag(int f) { m_gridFontFlag = f; }
    int GetGridFontHeight() const { return m_gridFontHeight; }
    void SetGridFontHeight(int h) { m_gridFontHeight = h; }
    int GetDialogFontHeight() const { return m_dialogFontHeight; }
    int GetDegreeSymbolPossible() const { return m_degreeSymbolPossible; }
    void SetDegreeSymbolPossible(int f) { m_degreeSymbolPossible = f; }

    // --- embedded and owned objects
    CGraphOptions& GetGraphOptions() { return m_graphOptions; }
    CProbeColors* GetProbeColors() { return &m_graphOptions.GetProbeColors(); }
    CPrintOptions& GetPrintOptions() { return m_printOptions; }
    CLoggerInformationArray& GetLoggerInformation() { return m_loggerInformation; }
    CLoggerColors* GetLoggerColors() const { return m_loggerColors.get(); }
    COperatorWizardSettings* GetOperatorWizardSettings() const { return m_operatorWizardSettings.get(); }
    COperatorModeWizardOptions* GetOperatorModeWizardOptions() const { return m_operatorModeOptions.get(); }
    std::vector<CResultsSetOption>& GetResultsExportOptions() { return m_resultsExportOptions; }
    // Settings of a simplified variant, or null. The lite family gets the
    // plain variant at construction; the application may put another.
    CLiteOptions* GetLiteOptions() const { return m_liteOptions.get(); }
    void SetLiteOptions(std::unique_ptr<CLiteOptions> options);
    // Run settings of the simplified variant between a run's recipe and the
    // variant's settings. Nothing happens without variant settings, a run,
    // its process file or the recipe of that; each step whose source or
    // target is missing is left out. Store takes them from the run (after a
    // load or a recalculation); Apply gives them to a new run, adding a
    // default cure schedule (Celsius unless the temperature unit setting is
    // Fahrenheit) when the oven variant has none.
    void StoreSimplifiedVariantSettings(const CVekfile* run);
    void ApplySimplifiedVariantSettings(CVekfile* run);
    // The measurement correction offered for new runs (never null). The
    // setter copies the given correction; null changes nothing.
    CMeasurementCorrection* GetMeasurementCorrection() const { return m_measurementCorrection.get(); }
    void SetMeasurementCorrection(const CMeasurementCorrection* correction);
    // The accounts saved with the options (the application's users manager).
    void SetUsersManager(CUsersManager* users) { m_usersManager = users; }

    // --- recent run files
    // The user's own file of the recent files and the folders last used
    // (in the user's configuration folder, never beside the program): set,
    // Load and Save keep them there and out of the options file; unset, in
    // the options file.
    void SetUserStatePath(const std::string& path) { m_userStatePath = path; }
    const std::string& GetUserStatePath() const { return m_userStatePath; }
    // The user state file of a program folder: the folder's path below
    // "recent" in the user's configuration folder, so that every program
    // folder (an installation, each build, a copy of one) keeps its own.
    static std::string UserStatePathFor(const std::string& programFolder, const std::string& configFolder);
    void AddRecentFile(const CString& path, const CString& runName);
    int SetRecentFile(int index, const CString& path, const CString& runName);
    CString GetRecentFilePath(int index) const;
    std::vector<CString>& GetRecentFilePaths() { return m_recentPaths; }
    std::vector<CString>& GetRecentFileNames() { return m_recentNames; }
    void SetRecentFilePaths(const std::vector<CString>* paths);
    void SetRecentFileNames(const std::vector<CString>* names);
    void UpdateRecentFileMenu(IRecentFileMenu* menu, int greyAll);
    CString GetRecentFileForCommand(UINT command) const;
    CString FindRecentFilePathByName(const CString& runName) const;

    // --- results export selection
    void SaveResultsExportOptions();
    void LoadResultsExportOptions();

    // --- display settings of the analysis kinds, one section per kind.
    // Loads return 1 when the section was read (the settings file exists),
    // saves 1 when written; a null options object gives 0.
    int LoadMaxMinDisplayOptions(CMaximumMinimumAnalysisDisplayOptions* options);
    int SaveMaxMinDisplayOptions(const CMaximumMinimumAnalysisDisplayOptions* options);
    int LoadTimeAtDisplayOptions(CTimeAtMeasurementAnalysisDisplayOptions* options);
    int SaveTimeAtDisplayOptions(const CTimeAtMeasurementAnalysisDisplayOptions* options);
    int LoadRiseFallDisplayOptions(CRiseFallAnalysisDisplayOptions* options);
    int SaveRiseFallDisplayOptions(const CRiseFallAnalysisDisplayOptions* options);
    int LoadSlopeDisplayOptions(CSlopeAnalysisDisplayOptions* options);
    int SaveSlopeDisplayOptions(const CSlopeAnalysisDisplayOptions* options);
    int LoadPeakDifferenceDisplayOptions(CPeakDifferenceAnalysisDisplayOptions* options);
    int SavePeakDifferenceDisplayOptions(const CPeakDifferenceAnalysisDisplayOptions* options);
    int LoadReflowDisplayOptions(CReflowAnalysisDisplayOptions* options, int defaultZones);
    int SaveReflowDisplayOptions(const CReflowAnalysisDisplayOptions* options);
    int LoadEasyRecipePredictionDisplayOptions(CEasyRecipePredictionReflowAnalysisDisplayOptions* options);
    int SaveEasyRecipePredictionDisplayOptions(const CEasyRecipePredictionReflowAnalysisDisplayOptions* options);
    int LoadFurnaceSurveyDisplayOptions(CFurnaceSurveyAnalysisDisplayOptions* options);
    int SaveFurnaceSurveyDisplayOptions(const CFurnaceSurveyAnalysisDisplayOptions* options);
    int LoadVantrelValueDisplayOptions(CVantrelValueAnalysisDisplayOptions* options);
    int SaveVantrelValueDisplayOptions(const CVantrelValueAnalysisDisplayOptions* options);
    // itemMask: the bake-chart analysis's item mask, null without an analysis.
    int LoadBakeChartDisplayOptions(CBakeChartAnalysisDisplayOptions* options, int* itemMask);
    int SaveBakeChartDisplayOptions(const CBakeChartAnalysisDisplayOptions* options, const int* itemMask);
    // cookValue: the display options of the cook-value analysis beside, or null.
    int LoadF0DisplayOptions(CF0AnalysisDisplayOptions* options, CF0AnalysisDisplayOptions* cookValue);
    int SaveF0DisplayOptions(const CF0AnalysisDisplayOptions* options, const CF0AnalysisDisplayOptions* cookValue);
    int LoadHumidityDisplayOptions(CHumidityAnalysisDisplayOptions* options);
    int SaveHumidityDisplayOptions(const CHumidityAnalysisDisplayOptions* options);
    int LoadChillDisplayOptions(CChillAnalysisDisplayOptions* options);
    int SaveChillDisplayOptions(const CChillAnalysisDisplayOptions* options);
    int LoadWaveSolderDisplayOptions(CWaveSolderAnalysisDisplayOptions* options);
    int SaveWaveSolderDisplayOptions(const CWaveSolderAnalysisDisplayOptions* options);
    // solarKind: 0 solar profile, 1 uniformity, 2 any other kind.
    enum { kSolarProfile = 0, kSolarUniformity = 1, kSolarOther = 2 };
    int LoadSolarDisplayOptions(CSolarAnalysisDisplayOptions* options, int solarKind);
    int SaveSolarDisplayOptions(const CSolarAnalysisDisplayOptions* options, int solarKind);
    int LoadQIDisplayOptions(CQIAnalysisDisplayOptions* options);
    int SaveQIDisplayOptions(const CQIAnalysisDisplayOptions* options);
    int LoadHWIDisplayOptions(CHWIAnalysisDisplayOptions* options);
    int SaveHWIDisplayOptions(const CHWIAnalysisDisplayOptions* options);
    int LoadTrendDisplayOptions(CTrendAnalysisDisplayOptions* options);
    int SaveTrendDisplayOptions(const CTrendAnalysisDisplayOptions* options);
    int LoadZAVFurnaceSurveyDisplayOptions(CAnalysisDisplayOptions* options);
    int SaveZAVFurnaceSurveyDisplayOptions(const CAnalysisDisplayOptions* options);
    int LoadTemperatureDifferenceDisplayOptions(CTemperatureDifferenceAnalysisDisplayOptions* options);
    int LoadAreaUnderCurveDisplayOptions(CAreaUnderCurveAnalysisDisplayOptions* options);
    int SaveAreaUnderCurveDisplayOptions(const CAreaUnderCurveAnalysisDisplayOptions* options);
    int LoadReflowMarquonDisplayOptions(CReflowMarquonAnalysisDisplayOptions* options);
    int SaveReflowMarquonDisplayOptions(const CReflowMarquonAnalysisDisplayOptions* options);
    int LoadRampUpDisplayOptions(CRampUpAnalysisDisplayOptions* options);
    int SaveRampUpDisplayOptions(const CRampUpAnalysisDisplayOptions* options);
    int LoadViewDataDisplayOptions(CViewDataAnalysisParameters* parameters);
    int SaveViewDataDisplayOptions(const CViewDataAnalysisParameters* parameters);

    // --- SPC limits remembered per result item (string id of its name)
    int LoadSPCLimits(int itemId, int& oneSet, double& outerUpper, double& innerUpper, double& target,
                      double& innerLower, double& outerLower) const;
    void SaveSPCLimits(int itemId, int oneSet, double outerUpper, double innerUpper, double target,
                       double innerLower, double outerLower);
    static CString GetSPCLimitsKeyPrefix(int itemId);

    // --- mains-frequency noise rejection
    // Returns the answer (6 yes, 7 no, 2 cancel) to go on with a reset that
    // sets the noise rejection of a logger to 60 Hz (flag set) or 50 Hz.
    int CheckNoiseRejection(int new60HzFlag, int loggerType);
    // The question is asked through the handler the window side registers
    // (text -> 6, 7 or 2); without one the answer is 6.
    static void SetQuestionHandler(std::function<int(const CString& text)> handler);

    // --- the options file
    // Load: 1 when the file was read and the graph, print and logger
    // settings loaded. A file that does not exist is created with the
    // defaults. A file that exists but cannot be read (no access, still
    // locked after one retry 5000 ms later) is never overwritten: the
    // program runs on the defaults in memory, Load returns 0 and
    // LoadedFromDefaults() tells why.
    int Load();
    // Writes every setting the object owns into a new image of the file and
    // replaces the file in one step; keys the object does not own stay. 0
    // (and the file untouched) when the file cannot be written, and while
    // the object holds the defaults in place of a file it could not read
    // (until RestoreDefaults writes them on purpose).
    int Save();
    int RestoreDefaults();
    int ReloadPrintOptions();
    void ClearToolbarState();
    void CreateDefaultFolders();
    // An installed program only reads its program folder: each folder
    // setting that names it, a folder in it, or nothing (the run, oven,
    // product, recipe, curve, mimic, process and bake-chart folders, the
    // reports folder and the export folders) moves to its own folder in the
    // user's data folder ("Runs", "Ovens", ...), made, with the files of its
    // kind that the old folder holds copied in (the shipped samples). True
    // when any setting changed.
    bool MoveFoldersOutOfProgramFolder(const std::string& programFolder, const std::string& dataFolder);

    // True when the last Load could not read an existing file and the
    // object holds the defaults instead.
    bool LoadedFromDefaults() const { return m_loadedFromDefaults; }

    // Handler that receives UseFastLineSeries after each load (the probe
    // trace drawing registers it).
    static void SetFastLineSeriesHandler(std::function<void(int)> handler);

private:
    struct Tables;
    friend struct Tables;
    struct Folder
    {
        CString def;
        CString last;
    };

    void ApplyDefaults(bool reset);
    void ApplyFamilyRectangles();
    void ReadRecentFiles(CIniFile& ini);
    void WriteRecentFiles(CIniFile& ini);
    // The folders last used, by kind (the user state file's own section).
    void ReadLastFolders(const CIniFile& ini);
    void WriteLastFolders(CIniFile& ini) const;
    // The recent files, last folders and export choices from the user
    // state file, or the options file when there is none.
    void LoadUserState(CIniFile& options);
    bool SaveUserState(CIniFile& options);
    // The results export's header and file choices (the state file's own
    // section).
    void ReadExportChoices(const CIniFile& ini);
    void WriteExportChoices(CIniFile& ini) const;
    void ReadSettings(CIniFile& ini);
    void WriteSettings(CIniFile& ini);
    void ReadFurnaceSurveying(CIniFile& ini);
    void WriteFurnaceSurveying(CIniFile& ini);
    void ReadBluetoothDevices(CIniFile& ini);
    void WriteBluetoothDevices(CIniFile& ini);
    bool UsesOperatorModeOptions() const;
    // First steps of every display-settings load: the dots-on-tabs flag,
    // then whether there is a file to read.
    bool BeginDisplayLoad(CAnalysisDisplayOptions* options);

    int m_productFamily;

#define KALVIX_MEMBER_INT(section, name, key, def, reset, flags) int m_##name = def;
#define KALVIX_MEMBER_DOUBLE(section, name, key, def, reset, decimals, flags) double m_##name = def;
#define KALVIX_MEMBER_TIME(section, name, key, def, reset, flags) std::int64_t m_##name = def;
#define KALVIX_MEMBER_STRING(section, name, key, def, flags) CString m_##name = def;
    KALVIX_GLOBAL_INT_OPTIONS(KALVIX_MEMBER_INT)
    KALVIX_GLOBAL_DOUBLE_OPTIONS(KALVIX_MEMBER_DOUBLE)
    KALVIX_GLOBAL_TIME_OPTIONS(KALVIX_MEMBER_TIME)
    KALVIX_GLOBAL_STRING_OPTIONS(KALVIX_MEMBER_STRING)
#undef KALVIX_MEMBER_INT
#undef KALVIX_MEMBER_DOUBLE
#undef KALVIX_MEMBER_TIME
#undef KALVIX_MEMBER_STRING

    Folder m_folders[kFolderKinds];
    int m_fixResetMethodDir = 0;
    int m_searchSubResetMethodDir = 0;
    CString m_brenholdExportDir;
    CString m_reportsDir;
    CString m_helpDir;
    CString m_lastExtraDirs[2];

    COLORREF m_validResultColor = 0xFFFFFF;
    COLORREF m_alarmResultColor = 0x0000FF;
    COLORREF m_warningColor = 0x00FFFF;
    COLORREF m_gridShadedColor = RGB(240, 240, 240);
    COLORREF m_gridLineColor = RGB(213, 219, 226);

    CString m_passwordStored;
    CString m_passwordRTStored;
    CString m_furnacePasswordStored;
    CString m_masterPasswordStored;
    int m_passwordEntered = 0;
    int m_firstProbeWindowRequest = 0;
    int m_secondProbeWindowRequest = 0;

    int m_ambrelAccess = 0;
    int m_ambrelAccess2 = 0;
    std::vector<CString> m_probeLabels;
    int m_vtl11IntervalGiven = 0;
    std::int64_t m_vtl11Interval = 0;
    int m_vek21IntervalOverride = 0;
    int m_oldTelemetrySystem = 0;
    int m_interleavesTaken = 0;
    double m_reflowTrigger = 0.0;
    int m_reflowTriggerGiven = 0;
    CString m_archiveFilenamePrefix;

    std::vector<CInternalLoggerTemperatureCheck> m_internalTempChecks;
    std::vector<SBluetoothDevice> m_bluetoothDevices;

    CFurnaceSurveyAnalysisParameters m_furnaceParameters;
    int m_enableFurnacePassword = 0;
    int m_rememberSetPoints = 0;
    int m_showIncludeTolerance = 1;
    int m_roundASTME29 = 1;

    int m_gridFontFlag = 0;
    int m_gridFontHeight = 0;
    int m_dialogFontHeight = 0;
    int m_degreeSymbolPossible = 1;

    std::string m_userStatePath;
    std::vector<CString> m_recentPaths;
    std::vector<CString> m_recentNames;
    std::vector<int> m_recentMenuMap;

    std::vector<CResultsSetOption> m_resultsExportOptions;
    CGraphOptions m_graphOptions;
    CPrintOptions m_printOptions;
    CLoggerInformationArray m_loggerInformation;
    std::unique_ptr<COperatorWizardSettings> m_operatorWizardSettings;
    std::unique_ptr<COperatorModeWizardOptions> m_operatorModeOptions;
    std::unique_ptr<CLoggerColors> m_loggerColors;
    std::unique_ptr<CLiteOptions> m_liteOptions;
    std::unique_ptr<CMeasurementCorrection> m_measurementCorrection;
    CUsersManager* m_usersManager = nullptr;

    bool m_loadedFromDefaults = false;
};
