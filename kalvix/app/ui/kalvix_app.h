// The application object: starts the program (settings file, language pack,
// services, single instance, main window, the file of the command line),
// owns the program-wide services, and ends it again in a fixed order.
#pragma once

#include "kalvix/app/installation_profile.h"
#include "kalvix/app/settings_file_choice.h"
#include "kalvix/app/startup_checks.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/command.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CLoggerInformationArray;
struct CLocaleSettings;
class CCommsManager;
class CCustomizeableFeatures;
class CDocTemplateList;
class CDocumentDownloadRuns;
class CDocumentOperatorRuns;
class CGlobalDebugOptions;
class CGlobalOptions;
class IAppServices;
class CHelpUtility;
class CKalvixAppServices;
class CBluetoothManager;
class CKalvixCommsHost;
class CKalvixDoc;
class CMainFrame;
class CPacketData;
class CVekfile;
class COPCLoggerTags;
class COPCServer;
class CProductLimits;
class CSDIDocTemplate;
class CUnitsFormatter;
class CUsersManager;
class CBluetoothManager;
class QMetaObject;
class QObject;
class QWidget;

// The text of string 10, compiled into the program: shown when no language
// pack can be loaded.
inline constexpr const char* kResourceLibraryMissingText =
    "The resource DLL could not be loaded.  Please reinstall the software.  If this problem persists, contact "
    "Vantrel.";

// The screens, wizards and services of other parts of the program that
// start-up runs. An empty hook is skipped.
struct SStartupHooks
{
    // A start-up screen loop: the screen shown modal until a button other
    // than its wizard's ends it; the button id (8 ends the program).
    std::function<int(int loop)> startupScreenLoop;
    // The furnace-surveying choice: 5243, 5242 or IDCANCEL.
    std::function<int()> selectFurnaceSurveying;
    // The furnace-surveying password dialog: IDOK, IDCANCEL or another id.
    std::function<int()> furnaceSurveyingPassword;
    // Connects to the Bluetooth server (silent on failure).
    std::function<void()> connectBluetooth;
    // Starts (when needed) the OPC server and empties its tags.
    std::function<void()> resetOpcTags;
    // At the end: disconnects from the Bluetooth server, asking it to shut
    // down first when told; stops the OPC server.
    std::function<void(bool shutDownServer)> disconnectBluetooth;
    std::function<void()> stopOpcServer;
    // The warning about loggers whose calibration has expired or expires
    // soon, shown on the options' logger list.
    std::function<void(const CLoggerInformationArray& loggers)> calibrationExpiryWarning;
    // The temperature-uniformity survey: is one unfinished, resume it
    // (true on success), forget its stored state.
    std::function<bool()> hasUnfinishedSurvey;
    std::function<bool()> resumeSurvey;
    std::function<void()> deleteSurveyState;
    // The document's start-up page.
    std::function<void()> showStartupPage;
    // The service windows of the About box's hidden gestures: the
    // debug-options sheet (true after OK) and the raw telemetry window.
    std::function<bool(QWidget* parent)> editDebugOptions;
    std::function<void()> showRawTelemetry;
};

// The start-up screen loops.
enum EStartupLoop : int {
    kLoopZavSurvey = 0,
    kLoopOvenOperatorMode = 1,
    kLoopFoodOperatorMode = 2,
    kLoopReflowSurvey = 3,
};

class CKalvixApp : public CCmdTarget
{
public:
    // programFolder without a trailing separator.
    explicit CKalvixApp(const std::string& programFolder);
    ~CKalvixApp() override;
    CKalvixApp(const CKalvixApp&) = delete;
    CKalvixApp& operator=(const CKalvixApp&) = delete;

    // The running application (null before one is made).
    static CKalvixApp* GetApp();

    BOOL InitInstance(const std::vector<CString>& arguments);
    int ExitInstance();

    // --- accessors: null before start-up made the service
    // The current document: while a start-up screen runs, the document made
    // for it.
    CKalvixDoc* GetDocument() const { return m_startupDocument ? m_startupDocument.get() : m_document.get(); }
    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    CGlobalOptions* GetGlobalOptions() const { return m_options.get(); }
    CCustomizeableFeatures* GetCustomizeableFeatures() const { return m_features.get(); }
    CUnitsFormatter* GetUnitsFormatter() const { return m_formatter.get(); }
    CUsersManager* GetUsersManager() const { return m_users.get(); }
    CGlobalDebugOptions* GetDebugOptions() const { return m_debug.get(); }
    // The one communications manager of the program (null before start-up
    // made it).
    CCommsManager* GetCommsManager() const { return m_commsManager.get(); }
    // The program's one client of the Bluetooth server (made with the
    // application; start-up gives it the options' server and connects it).
    CBluetoothManager* GetBluetoothManager() const { return m_bluetooth.get(); }
    CHelpUtility* GetHelpUtility() const { return m_help.get(); }
    CString GetProgramFolder() const { return CString(m_programFolder.c_str()); }
    // Where the program writes files of its own, without a trailing
    // separator: the program folder, or for an installed program the
    // user's data folder ($XDG_DATA_HOME/kalvix).
    std::string DataFolder() const;
    const SInstallationProfile& GetProfile() const { return m_profile; }
    bool IsSimplifiedProcessEditing() const { return m_profile.simplifiedProcessEditing; }
    const std::string& GetSettingsFile() const { return m_settingsFile; }
    CString GetProductName(BOOL full) const;

    // --- document templates (registered at start-up, in that order)
    CSDIDocTemplate* GetFirstTemplate() const;
    // The template whose view is the object, or null.
    CSDIDocTemplate* FindTemplateOfView(const QObject* view) const;
    // The first template whose view exists and is of the class (or derived).
    CSDIDocTemplate* FindTemplateByViewClass(const QMetaObject* viewClass) const;
    CDocTemplateList* GetDocTemplates() const { return m_templates.get(); }

    // --- language
    int GetResourceLibraryLanguage() const;
    int GetCurrentLanguage() const { return m_currentLanguage; }
    int GetLibraryLanguage() const { return m_libraryLanguage; }
    int GetLibraryCharSet() const { return m_libraryCharSet; }
    void ApplyLanguageFontSettings(int code);
    void SetLanguage(int code);
    BOOL IsLatinLanguageOverAsianLibrary() const;
    CString GetHelpFileName() const;
    UINT GetMainMenuId() const;
    void LoadMainMenu(UINT id);
    bool LanguagePacksPresent() const;

    // --- start-up steps
    SSettingsFileChoice ChooseSettingsFile();
    BOOL LoadGlobalOptions(const std::string& path);
    void SetProductLimits();
    // The display units of the options, and the degree symbol where the
    // options and the language allow it.
    void ApplyUnitsToFormatter();
    // The industry customiser of the product family with the program's
    // per-industry texts and pictures; released at shutdown.
    void SelectIndustry();
    void RegisterIndustryResources();
    void ReleaseIndustryResources();
    void CreateHelpUtility();
    BOOL CheckDisplayColourDepth();
    // Runs the installation's start-up mode before the main window shows;
    // FALSE ends the program.
    BOOL RunStartupMode(bool plainStart);
    BOOL CheckFurnaceSurveyingPassword();
    void CheckCalibrationExpiry();
    // At start-up in the furnace-surveying start-up mode: the offer below.
    void ResumeUniformitySurvey();
    // In a furnace installation, offers to resume a survey left unfinished
    // (before a survey command); true when the offer took over (the user
    // resumed it or cancelled), false when none was offered or the user
    // chose to start afresh (the stored survey then goes).
    bool OfferSurveyResume();
    SStartupHooks& GetStartupHooks() { return m_hooks; }
    // Help: the topic of the active dialog when it has one, else the help
    // file at its start.
    void OnHelp();
    // The debug options sheet of the About box (or the hook that replaces
    // it); true after OK.
    bool EditDebugOptions(QWidget* parent);
    // A path from outside (the command line, a drop): opened or switched to.
    BOOL OpenDocumentFile(const CString& path);
    // Tools > Change Industry (kalvix_app_industry.cpp): the family chosen
    // is written to the program folder's profile; the program then offers
    // to start again, on the new family's sample run.
    void OnChangeIndustry();
    // The sample run of a family: the copy in the runs folder, else the
    // program folder's; empty when neither is there.
    std::string FamilySamplePath(int family) const;
    // Whether the program is to start again when it ends, and with what.
    bool IsRestartRequested() const { return m_restartRequested; }
    const std::vector<std::string>& GetRestartArguments() const { return m_restartArguments; }
    const SCommandLine& GetCommandLine() const { return m_commandLine; }

    // --- the OPC server (kalvix_app_opc.cpp); transmitters are the numbers
    // the document tracks live runs under
    // Creates and starts the server once: 1 when it exists already, else
    // its start's or registration's result (0 without options).
    int StartOPCServer();
    // Starts the server when needed, then empties its items and forgets the
    // known loggers (only with "EnableOPC" on).
    void ResetOPCTags();
    // Tells the user (once a run) and the log why the OPC UA server did not start.
    void TellOPCUAStartError();
    // At exit: asks the OPC DA clients to disconnect and ends the server
    // (the OPC UA thread within a bounded wait).
    void StopOPCServer();
    // The close check: asks the OPC DA clients to disconnect, then, when
    // some were connected, the user whether to close; 1 when the program
    // may close.
    int CanCloseOPCServer();
    BOOL IsOPCTransmitterKnown(int transmitter) const;
    // The logger number of a transmitter's live run (0: none). A logger
    // nothing named yet is the transmitter's when `orTransmitter` is set: its
    // values are published under the name the live tools give it.
    long GetOPCLoggerNumber(int transmitter, bool orTransmitter = false) const;
    BOOL CreateOPCLoggerTags(int transmitter);
    // property: 0-17 (the item list of the loggers); value: an int32, an
    // int16 flag (2) or a text, by the property.
    void UpdateOPCLoggerProperty(int transmitter, int property, const void* value);
    void UpdateOPCLoggerText(int transmitter, int kind, const CString& text);
    CString GetOPCTagName(const CString& prefix, int property) const;
    COPCServer* GetOPCServer() const { return m_opcServer.get(); }
    // The list texts of a telemetry packet for the logger's items, by the
    // user's units (opc_live_texts.h).
    CString BuildOPCReadingsText(const CVekfile& run, const CPacketData& packet) const;
    CString BuildOPCModuleUnitsText(const CVekfile& run, const CPacketData& packet) const;
    CString BuildOPCProbeNumbersText(const CVekfile& run, const CPacketData& packet) const;
    CString BuildOPCModuleTypeText(const CVekfile& run) const;
    // The run's F0 values as the logger's "FoReading[n]" items, when the F0
    // analysis is shown in the user's customisation and the run has results.
    void UpdateOPCF0Values(int transmitter, const CVekfile& run);
    // A telemetry packet with readings: the readings, units, sensor types
    // and probe numbers of the transmitter's live run, in that order, then
    // its F0 values with "AddCalculationResultsToVantrelServer" on.
    void PublishOPCReadings(int transmitter, const CPacketData& packet);
    // A live logger not heard for longer than its interval allows, or heard
    // again: its "Stopped" item says so. Silent, the items its packets feed
    // (readings, sequence, internal temperature, battery) keep their last
    // values and times, uncertain; heard again, each turns good with the
    // next value its packets bring, never its old value made good again (a
    // client would hear that as one more sample).
    void MarkOPCLoggerSilent(int transmitter, bool silent);

    // The names of the start-up and shutdown steps as they ran (tests).
    const std::vector<std::string>& GetTrace() const { return m_trace; }
    bool IsZavSurveyActive() const { return m_zavSurveyActive; }
    bool IsVeradazActive() const { return m_veradazActive; }
    // Whether the main window is to be shown (false in tests that only build it).
    void SetShowMainWindow(bool show) { m_showWindow = show; }

protected:
    // Seams of the environment; tests replace them.
    virtual bool LoadLanguagePack(const CString& packName);
    virtual bool CreateUnitsFormatter();
    // The user's regional settings, from the process's locale.
    virtual CLocaleSettings ReadUserLocaleSettings();
    virtual bool CreateCommsManager();
    virtual SSettingsFileSystem SettingsFileSystem();
    // Whether the program folder is an installation's (read only to the
    // program), by where it is.
    virtual bool IsProgramFolderInstalled() const;
    // The main window of another running instance, or empty.
    virtual QString FindRunningInstance();
    // False when the running program did not take the file.
    virtual bool PassFileToRunningInstance(const QString& other, const CString& path);
    virtual int GetDisplayBitsPerPixel();
    virtual CString GetSystemLanguageAbbreviation();
    virtual bool SaveGlobalOptions();
    virtual void RunCommandLineVerb(const CString& verb);
    virtual void ShowMainWindow(bool show);
    // Where the OPC UA server listens ("OPCUAListenAddress") and the OPC DA
    // kit's path (the program folder's "WtOPCSvr.so").
    virtual std::string OPCUAListenAddress() const;
    virtual std::string OPCKitPath() const;
    // Gives the Bluetooth client the options' server: its program
    // ("BluetoothManagerPath", "BluetoothManagerExe"), address and port.
    virtual void SetUpBluetoothClient(CBluetoothManager& client) const;

    void Trace(const char* step) { m_trace.emplace_back(step); }

private:
    // The steps of InitInstance in their order; a FALSE ends the start-up.
    BOOL LoadInstalledLanguagePack();
    void EnterProgramFolder();
    BOOL LoadSettings(SSettingsFileChoice& choice);
    // Makes the user's regional settings the program's (formatters, grids).
    void LoadUserLocaleSettings();
    void ApplySettings(const SSettingsFileChoice& choice);
    BOOL CreateServices(const SSettingsFileChoice& choice);
    void CreateDocument();
    void ReadCommandLine(const std::vector<CString>& arguments, QString& other, std::vector<CString>& handOver);
    BOOL CreateMainWindow();
    BOOL HandOverToRunningInstance(const QString& other, const std::vector<CString>& handOver);
    void ShowMainWindowAndViews();
    BOOL FinishStartup();

    void RegisterCommands();
    // Start-up's and shutdown's Bluetooth steps: the client set up from the
    // options and connected (the server started when none answers), its
    // device list asked for once; at the end the server asked to end when
    // told, and the client disconnected.
    void ConnectBluetoothServer();
    void DisconnectBluetoothServer(bool shutDownServer);
    CString Text(UINT id) const;
    BOOL RunStartupScreenLoop(int loop);
    // A document made for the program: the services and the installation.
    void PrepareDocument(CKalvixDoc& document) const;

    std::string m_programFolder;
    std::string m_startFolder;
    bool m_restartRequested = false;
    std::vector<std::string> m_restartArguments;
    std::string m_settingsFile;
    SInstallationProfile m_profile;
    std::string m_installedPack;   // the language folder of "Langpack"
    SCommandLine m_commandLine;
    std::vector<std::string> m_trace;

    std::unique_ptr<CUnitsFormatter> m_formatter;
    std::unique_ptr<CProductLimits> m_limits;
    std::unique_ptr<CGlobalOptions> m_options;
    std::unique_ptr<CCustomizeableFeatures> m_features;
    std::unique_ptr<CGlobalDebugOptions> m_debug;
    std::unique_ptr<CUsersManager> m_users;
    std::unique_ptr<CBluetoothManager> m_bluetooth;
    std::unique_ptr<CKalvixCommsHost> m_commsHost;
    std::unique_ptr<CCommsManager> m_commsManager;
    std::unique_ptr<CDocumentDownloadRuns> m_downloadRuns;
    std::unique_ptr<CDocumentOperatorRuns> m_operatorRuns;
    std::unique_ptr<CHelpUtility> m_help;
    std::unique_ptr<CDocTemplateList> m_templates;
    std::unique_ptr<CKalvixDoc> m_document;
    std::unique_ptr<CKalvixDoc> m_startupDocument;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CKalvixAppServices> m_services;
    IAppServices* m_previousServices = nullptr;

    int m_currentLanguage = 99;
    int m_libraryLanguage = 99;
    int m_libraryCharSet = 1;
    CString m_libraryFontFace;
    bool m_zavSurveyActive = false;
    bool m_veradazActive = false;
    bool m_showWindow = true;
    bool m_ownsIndustry = false;
    SStartupHooks m_hooks;
    std::unique_ptr<COPCServer> m_opcServer;
    std::unique_ptr<COPCLoggerTags> m_opcTags;
    bool m_opcUaFailureTold = false;
};
