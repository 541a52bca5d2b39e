// What the document's commands hand the windows they open and read back:
// one record per window, run through CCommandRunners (command_runners.h).
// Inputs first, then the outputs the window writes; a runner answers the
// window's result (IDOK, IDCANCEL, or a wizard's own code).
#pragma once

#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/memo.h"
#include "platform/afx/afxstring.h"

#include <functional>
#include <memory>
#include <vector>

class CCalCertInfo;
class CLoggerDataPacket;
class CMeasurementCorrection;
class CTelemetryStatus;
class CAnalysisDisplayOptions;
class CCustomizeableFeatures;
class CPredictor;
class CRecipePredictionProcessLimits;
class CPrintOptions;
class CProcessFile;
class CGlobalOptions;
class CSimpleTrendAnalysis;
class CVekfile;
class CUniformitySurveyData;
class CWaveSolderAnalysisParameters;
class IReportWizardWindow;
class IRunEditTool;
class QWidget;

// --- options and display

// The program options sheet (caption 341) on the program's options; the
// sheet changes them in place and saves nothing itself.
struct SOptionsSheetRequest
{
    CGlobalOptions* options = nullptr;
    bool realTime = false;
};

// A password asked for before a protected change; the check compares with
// the stored salted hash, so the window never holds the password itself.
struct SPasswordRequest
{
    UINT caption = 0;
    std::function<bool(const CString&)> check;
    int promptKind = 0;        // what the prompt says the password is for
    bool autoCancel = false;   // an unanswered prompt cancels itself
};

// The customisation sheet (caption 1635) on a working copy of the user's
// features and analyses; IDOK keeps the copy's visible flags.
struct SCustomiseRequest
{
    CCustomizeableFeatures* features = nullptr;
};

// The graph options of a run (or, with trend set, of trend analyses).
struct SGraphOptionsRequest
{
    CVekfile* run = nullptr;
    bool trend = false;
    int graphMode = 0;
    bool liveRun = false;
    CZoom zoom;                      // the run's user zoom; the dialog may edit it
    // Outputs.
    bool zoomEdited = false;
    bool displayChanged = false;     // units or the right axis of the run changed
    bool fullZoomSettingsChanged = false;
    bool liveFullZoom = false;       // a live run asks for its full zoom
};

// The overlay sheet of a run.
struct SOverlaySheetRequest
{
    CVekfile* run = nullptr;
    bool prediction = false;
    bool toleranceCurvePage = false;   // feature 2585 is shown
    bool changed = false;              // output
};

// The saved-zooms dialog of a run; on IDOK the run's zoom may have changed.
struct SSavedZoomsRequest
{
    CVekfile* run = nullptr;
};

// --- run editing

// The memo dialog: a new memo, or (edit) the one given; the dialog writes
// the memo the user made.
struct SMemoRequest
{
    bool edit = false;
    bool liveRun = false;
    CMemo memo;
};

// Dialogs that work on the run and report IDOK when they changed it:
// memo management, smoothing, swapping probes, virtual probes, run notes.
struct SMemoManagementRequest
{
    CVekfile* run = nullptr;
};
struct SSmoothingRequest
{
    CVekfile* run = nullptr;
};
struct SSwapProbesRequest
{
    CVekfile* run = nullptr;
};
struct SVirtualProbesRequest
{
    CVekfile* run = nullptr;
};
// The run's recorded values edited in a grid.
struct SEditRunPointsRequest
{
    CVekfile* run = nullptr;
    // Written by the dialog: the readings were changed (on OK, or by a
    // remove or an offset, which act at once).
    bool changedReadings = false;
};
struct SRunNotesRequest
{
    CVekfile* run = nullptr;
    // A predicted profile is the current entry: its predictor's notes.
    bool prediction = false;
    CPredictor* predictor = nullptr;
    // The installation's simplified form of the run's notes.
    bool simplified = false;
};
// The run's properties; read back whether its built-in sensors were shown
// or hidden (the run then needs recalculating and redrawing) and the
// process file the user changed, for the document to install.
struct SRunPropertiesContext;
struct SRunPropertiesRequest
{
    CVekfile* run = nullptr;
    // A predicted profile is the current entry.
    bool predictionShown = false;
    // What the properties grid shows beyond the run (the document's
    // prediction, usage totals); none: the run alone.
    std::shared_ptr<const SRunPropertiesContext> context{};
    // The process details on a scratch copy of the dialog's process file
    // (read only when the set-up is fixed): true when the user accepted.
    std::function<bool(CProcessFile& scratch, bool readOnly)> editProcessDetails{};
    bool builtInProbesChanged = false;
    std::unique_ptr<CProcessFile> processFile{};
    // The process file handed back was read from disk rather than the run's
    // own set-up edited on the run.
    bool processFileLoaded = false;
};
// The merge wizard; on IDOK the path of the merged run it saved (empty when
// it saved none).
struct SMergeWizardRequest
{
    CString mergedPath{};
};
// Where the zoomed part of a run goes: a folder, a file name and whether to
// open the result.
struct SExtractRequest
{
    CVekfile* run = nullptr;
    CString folder{};
    CString fileName{};
    bool openResult = false;
};
// A modeless run-editing window (zone lengths, probe alignment, overlay
// alignment) made on the run; the document takes the window.
struct SEditToolRequest
{
    int kind = 0;                      // ERunEditTool
    int dialogTemplate = 0;            // 2777 zone lengths, 2775 probe alignment, 3340 overlay alignment
    CVekfile* run = nullptr;
    std::unique_ptr<IRunEditTool> tool{};   // output
};

// --- printing, export and mail

// The report engine's print job on the current entry: printed, shown as a
// preview, or written as a PDF file; with the print options of the open
// report window when there is one (else the program's).
struct SPrintRequest
{
    enum EOutput { Printer, Preview, Pdf };
    EOutput output = Printer;
    CString pdfPath{};
    // The settings of the open report window (null: the program's).
    CPrintOptions* settings = nullptr;
    // What is printed: the current run, else the current trend analysis.
    CVekfile* run = nullptr;
    CSimpleTrendAnalysis* trend = nullptr;
    // The prediction whose result run is printed (null: none) and the
    // document's prediction state.
    const CPredictor* predictor = nullptr;
    int predictorState = 0;
    CString entryPath{};
    int pagesWritten = 0;   // output
    // The user's customisation: what it hides is not printed (null: the
    // main window's).
    CCustomizeableFeatures* features = nullptr;
};
// The print set-up sheet of the current run (run null: of the trend
// analysis); on IDOK the sheet's options are the program's; printNow asks
// for the print command afterwards.
struct SPrintSetupRequest
{
    CVekfile* run = nullptr;
    bool printNow = false;   // output
};
// The printer set-up (57606): the printer and paper later print jobs start
// from; IDOK when the user chose.
struct SPrinterSetupRequest
{
};
// Where the PDF of the current entry goes and what follows it: the
// dialog's result 5351 or 5352 writes it, 5353 also e-mails it.
struct SPrintToPdfRequest
{
    CString entryName{};
    // The folder of the printed file: the PDF goes there when the reports
    // folder of the options does not exist.
    CString entryFolder{};
    bool isRun = false;
    int runKind = 12;
    CString folder{};      // output
    CString fileName{};    // output
};
// The results export of a run or of a trend analysis; wroteSomething
// refreshes the main view.
struct SResultsExportRequest
{
    CVekfile* run = nullptr;
    CSimpleTrendAnalysis* trend = nullptr;
    bool wroteSomething = false;   // output
};
// The results of a run just downloaded written to a text file: the path
// without extension (the export adds its own); written tells whether it did.
struct SDownloadResultsExportRequest
{
    CVekfile* run = nullptr;
    CString path{};
    bool written = false;   // output
};
// The calibration certificate of the current run; on IDOK with createPdf the
// print job writes the PDF at pdfPath.
struct SCalibrationCertificateRequest
{
    CVekfile* run = nullptr;
    bool createPdf = false;   // output
    CString pdfPath{};          // output
};
// The modeless report windows: a new template, a template file, the
// furnace-survey report. The wizard made, when one is, goes to the
// document, which ends it.
struct SReportWindowRequest
{
    enum EKind { NewTemplate, TemplateFile, FurnaceSurveyReport };
    EKind kind = NewTemplate;
    CString templatePath{};
    std::unique_ptr<IReportWizardWindow> wizard{};   // output
};
// The customer CSV export of a run.
struct SCustomerCsvExportRequest
{
    CVekfile* run = nullptr;
};

// --- imports

// The data-file import on the units formatter; on IDOK the run it made
// (the document then owns it), or none.
struct SDataImportRequest
{
    CVekfile* run = nullptr;   // output
};
// The clipboard import: it merges into the current run (given), or leaves
// a new run for the document (output; the document then owns it).
struct SClipboardImportRequest
{
    CVekfile* current = nullptr;
    CVekfile* newRun = nullptr;   // output
};

// --- help and manuals

// The manuals browser (nothing is read back): the language in use, the
// product names the catalogue is searched for ("All" first) and how a
// manual's file is opened.
struct SManualsBrowserRequest
{
    int languageCode = 2;
    std::vector<CString> productNames;
    std::function<bool(const CString& path)> openFile;
};

// --- language

// The change-language choice: the languages offered (the installed one
// first) and the one in use; IDOK with the chosen code stored in the
// options' "CurrentlySelectedLanguage".
struct SLanguageChoiceRequest
{
    std::vector<int> languages{};
    int current = 99;
    // Asked during a live session: the choice closes itself, unanswered,
    // after two minutes, so that it cannot hold the session's windows.
    bool closesItself = false;
};

// The live session's tool windows (the cable or the radio real-time tool,
// chosen by "UseNewTelemetrySystem", and the live measurements window)
// are made by the main window's runner of this request; the document says
// what happens to them. A change of language takes them down, keeping what
// they show, and builds them again in the new language.
struct SRadioToolLine
{
    unsigned transmitter = 0;
    CString loggerText;
    int sampleInterval = 0;
};
struct SLiveToolsRequest
{
    // kRefresh: the one-logger tool, when made, rebuilds its lines at its
    // next paint (0 when it was never made).
    enum EAction { kToggleRealTimeTool, kToggleLiveMeasurements, kReset, kHide, kTakeDown, kRebuild, kRefresh };
    EAction action = kReset;
    bool radioTool = true;
    // kTakeDown writes what the windows showed; kRebuild gives it back.
    bool radioToolVisible = false;
    std::vector<SRadioToolLine> radioLines;
    bool measurementsVisible = false;
    int selectedTransmitter = 0;      // 0: none
    CVekfile* selectedRun = nullptr;  // kRebuild: that transmitter's live run
    // The toggles: whether the window is shown afterwards.
    bool shown = false;
    // Whether the session's logger is heard through radio receivers (-1:
    // no logger): the radio tool leaves its network mode when opened for a
    // logger that is not.
    int receiverUse = -1;
    // kReset: the session's logger as programmed, for the one-logger tool
    // (no probes: not known yet, the first packets tell).
    int loggerType = 0;
    int probeCount = 0;
    long long intervalMs = 0;
    double maxInternalCelsius = 0; // 0: the tool's own limits by type
};

// What a live session tells the real-time tool in use (the radio tool, or
// the one-logger tool without "UseNewTelemetrySystem") as its loggers
// report: the tool is fed while hidden and shows the latest when opened.
// Nothing happens while the session never made the tool.
struct SLiveToolsUpdate
{
    enum EKind {
        kStatus,           // a transmitter's telemetry status
        kReadings,         // a data packet of the run
        kTransmitter,      // a transmitter heard: a line (a panel) of its own
        kLoggerName,       // the run's logger name for its transmitter
        kSampleInterval,   // the transmitter's sample interval
        kReceiver,         // a radio receiver relayed a frame: its id, signal and frequency error
        kProfileStarted,   // the run's logger began another profile: its interval follows
        kSilence,          // the run's logger fell silent (`silent`, `text` says since when) or is heard again
    };
    EKind kind = kStatus;
    bool radioTool = true;
    // The live run of the logger concerned (its logger number is the
    // transmitter's id).
    const CVekfile* run = nullptr;
    CTelemetryStatus* status = nullptr;
    const CLoggerDataPacket* packet = nullptr;
    unsigned transmitter = 0;
    CString text;
    long long intervalMs = 0;
    // Whether the session's logger is heard through radio receivers (-1:
    // no logger). The radio tool's network mode follows it: a receiver's
    // report (a status) gives it back, a new logger that uses none clears it.
    int receiverUse = -1;
    // kReceiver: the receiver that relayed the frame, its signal strength and
    // its frequency error byte.
    int receiverId = 0;
    int signal = 0;
    int afc = 0;
    bool silent = false;
};

// The test of the telemetry auto-save file: made-up readings of transmitter
// 0 written with the current run's set-up when there is one (the file
// writer of live telemetry plugs in here).
struct STelemetryAutoSaveTestRequest
{
    const CVekfile* run = nullptr;
};

// The raw telemetry window of the service staff (the About box opens it):
// shown or hidden; the live session feeds it.
struct SRawTelemetryWindowRequest
{
    bool show = true;
    // Set: a telemetry frame for the window (shown or not), with the index
    // of its first and last byte (-1: none).
    const std::vector<unsigned char>* bytes = nullptr;
    int start = -1;
    int end = -1;
    // Set: a logger's new telemetry status for the window's status row, with
    // the name of the run file that receives the logger's data.
    const CTelemetryStatus* status = nullptr;
    CString runFileName;
};

// --- set-up wizards (modal; each saves what it makes into its own file)

class CProcessFile;
class COven;
class CProduct;
class CRecipe;
class CToleranceCurve;

// The process sheet over a set-up file opened alone for editing: a process
// file, or an oven or product in a temporary process file. The sheet saves
// into the file the object came from when the user confirms; the current
// run is not touched.
struct SSetUpFileSheetRequest
{
    CProcessFile* processFile = nullptr;
    int fileKind = 1;          // 1 process file, 2 oven, 3 recipe, 4 product
    UINT captionId = 0;
    // The pages in order: the page kind of the run's process sheet and its
    // caption or dialog template (0: its own).
    std::vector<std::pair<int, UINT>> pages;
    bool pageModes = false;    // the pages in their editing-alone mode
    bool characterisedOven = false;
    bool boardPending = false; // the product's board still needs its import
};

// The process set-up wizard on a temporary process file (a recipe of the
// installation's kind with its default analyses, an empty oven).
struct SProcessSetupWizardRequest
{
    CProcessFile* file = nullptr;
    int productFamily = 0;
};
// The oven set-up wizard on an oven (null: a new one) and its file.
struct SOvenSetupWizardRequest
{
    COven* oven = nullptr;
    CString path{};
};
// The product set-up wizard on a product (null: a new one) and its file.
struct SProductSetupWizardRequest
{
    CProduct* product = nullptr;
    CString path{};
};
// The recipe set-up wizard on a process file's recipe; on OK the path of
// the recipe file it saved. ovenPath: the oven a new recipe is made for,
// chosen first on the wizard's oven page (empty: none).
struct SRecipeSetupWizardRequest
{
    CProcessFile* file = nullptr;
    CRecipe* recipe = nullptr;
    CString text{};
    CString path{};
    int productFamily = 0;
    CString ovenPath{};
    CString savedPath{};   // output
};
// The board set-up and the oven characterisation wizards, on an object of
// their own (null: a new one) and its file.
// On OK, producedPath names the file the wizard made.
struct SBoardSetupWizardRequest
{
    CObject* board = nullptr;
    CString path{};
    CString producedPath{};   // output
};
struct SCharacterisationWizardRequest
{
    CObject* oven = nullptr;
    CString path{};
    CString producedPath{};   // output
};
// The process-limits wizard on limits (null: new ones) and their file.
struct SProcessLimitsWizardRequest
{
    CObject* limits = nullptr;
    CString path{};
};
// The reflow target-profile wizard, on a tolerance-curve file when given;
// on OK the file name of the profile it produced.
struct STargetProfileWizardRequest
{
    CString curvePath{};
    CString profileFileName{};   // output
};

// --- start-up screens and their wizards

// The wizard behind a start-up screen's first button (the operator wizard,
// the operator-mode wizard, the reflow survey wizard), modal on the desktop.
struct SStartupWizardRequest
{
    int loop = 0;              // EStartupLoop
    bool showAgain = false;    // output: the wizard asks for the screen again
    bool completed = true;     // output: the reflow survey wizard finished its survey
};

// --- the start-up screen and the wizards it starts

// The start-up screen (template 3380) with the product title and the
// "ShowWizardsOnStartup" check box; answers the pressed button's id (1 for
// OK, with showOnStartup read back). With a variant menu (kiln,
// multi-logger or oven) that menu stands in for the screen: it answers the
// chosen task's code or IDCANCEL, and its check box is read back whatever
// ends it.
struct SStartupDlgRequest
{
    CString productTitle{};
    int showOnStartup = 0;   // in and out
    int variantMenu = 0;     // EVariantStartupMenu
};
// The load-profile wizard with the document's kept state; it downloads a
// run as the current entry.
struct SLoadProfileWizardRequest
{
    int setting1 = 0;                       // in and out
    int setting2 = 0;                       // in and out
    std::vector<int>* downloadList = nullptr;
    int downloaded = 0;                     // output: the wizard added the current entry
};
// The download-plus settings wizard on the three "DOWNLOAD_PLUS" options.
struct SDownloadPlusWizardRequest
{
    int processFileSelection = 0;
    CString prefix{};
    CString processFile{};
    // The New button's process file, made and edited in the process set-up
    // wizard: its path, empty when none was made.
    std::function<CString()> newProcessFile{};
};
// The combined reset-and-download wizard; the page substitutions in the
// order registered, and what the user chose.
struct SResetAndDownloadWizardRequest
{
    UINT titleId = 1715;
    int setting = 15;
    CProcessFile* processFile = nullptr;     // to fill, when asked for
    std::vector<std::pair<UINT, UINT>> substitutions;
    // Outputs.
    int task = 0;                  // 1 to 3 reset, else download
    int multipleLoggers = 0;
    CString setupName{};
    CString correctionFile{};
    int chosenItem = 0;            // the download added the current entry
};
// The profile wizard (reset wizard) on the process file it fills (null:
// none asked for); its outputs after IDOK.
struct SProfileWizardRequest
{
    CProcessFile* processFile = nullptr;
    int multipleLoggers = 0;
    CString setupName{};
    CString correctionFile{};
};
// The page that finishes a download after a profile load (saving the run
// on the way); savedRun when it saved the run.
struct SDownloadWizardPageRequest
{
    CVekfile* run = nullptr;
    bool savedRun = false;   // output
};
// The uniformity survey wizard on the document's current run: on IDOK it
// fills setup (the caller's) with the survey's set-up and names the run file
// of a file survey; discardRun when, cancelled, the current run is to go.
struct SUniformitySurveyStartRequest
{
    CVekfile* currentRun = nullptr;
    CUniformitySurveyData* setup = nullptr;
    CString runFilePath{};      // output
    CString importFilePath{};   // output
    bool resetLogger = false;   // output: the wizard programmed the logger
    bool discardRun = false;    // output
    bool started = false;       // output
    // output: the wizard's download page made a run file (the document's
    // current run) and read the logger into it.
    bool runDownloaded = false;
    // output: the loggers' Bluetooth devices, when the wizard reached them
    // that way (the results step downloads them the same way).
    std::vector<CString> deviceIds{};
};
// The results step of a survey recorded through the radio receiver: the
// survey wizard's download pages for the survey's loggers. On IDOK the
// survey is applied to the current run unless skipApply; completed says
// the loggers' own records were downloaded. Cancelled, discardRun closes
// the session's run.
struct SUniformitySurveyResultsRequest
{
    std::vector<CString> loggerNames{};
    std::vector<int> probeCounts{};
    bool multipleLoggers = false;
    std::vector<CString> deviceIds{};
    bool discardRun = false;   // output
    bool skipApply = false;    // output
    bool completed = false;    // output
};
// The logger measurement offset wizard on a correction to edit (taken by
// the wizard; null: a new one) kept in path; the document's current run
// offers its certificates. On IDOK result holds a copy of the wizard's
// correction, which the caller takes.
// The calibration offset file for the current run (empty: none).
struct SSelectCalibrationFileRequest
{
    CString path{};   // output
};
// The logger correction file for a run; the chosen path on IDOK.
struct SSelectLoggerCorrectionRequest
{
    const CVekfile* run = nullptr;
    CString path{};   // output
};
// The correction files of every logger of a run: grids 0 both (shown
// only), 1 the thermocouple corrections, 2 the logger corrections; action 0
// shows, 1 chooses, 2 clears. The lists hold one correction per logger
// (entries may be null) and receive the choices; they stay the caller's.
struct SCorrectionFactorsDialogRequest
{
    CVekfile* run = nullptr;
    int grids = 0;
    int action = 0;
    std::vector<CMeasurementCorrection*>* thermocouple = nullptr;
    std::vector<CMeasurementCorrection*>* logger = nullptr;
    // The thermocouple type each logger is named by (a survey's, from its
    // details); empty: the probes' own types.
    std::vector<CString> thermocoupleTypes{};
};
struct SLoggerOffsetWizardRequest
{
    CMeasurementCorrection* correction = nullptr;
    CString path{};
    const CVekfile* run = nullptr;
    bool realTime = false;
    CMeasurementCorrection* result = nullptr;   // output
};
// The calibration offset wizard: a new thermocouple correction file (no
// correction, empty path) or the opened one at path, which the runner
// takes. The wizard saves the file itself.
struct SCalibrationOffsetWizardRequest
{
    CMeasurementCorrection* correction = nullptr;
    CString path{};
};

// --- logger dump

// The logger diagnostics dialog: where the dump goes and where to send it
// (0 nowhere, 1 to 4 a service region); the reference text and logger type
// as the dialog read them from the logger.
struct SLoggerDiagnosticsRequest
{
    CString reference{};
    int loggerType = 27;
    bool serviceRequest = false;
    // Identifies the connected logger for a service request before the
    // dialog closes (text and type out, dialog as parent); false keeps it open.
    std::function<bool(CString* loggerText, int* loggerType, QWidget* owner)> identify{};
    // The service department's address a send choice (1 to 4) mails to.
    std::function<CString(int choice)> serviceAddress{};
    // Outputs.
    CString folder{};
    CString fileName{};
    int sendChoice = 0;
    // The user already agreed to replace a dump file of that name.
    bool replaceAgreed = false;
};
// Reads the dump from the logger; when path is given, writes it there (a
// password-protected zip archive with zip set, else a plain dump file).
struct SLoggerDumpRequest
{
    int loggerType = 27;
    CString path{};
    bool zip = false;
    // The archive password of a zip (a setting; never shown or logged).
    CString password{};
};

// --- connection set-up

// The communications set-up dialog (template 5409) on the application's
// communications manager and options; IDOK after it stored and saved the
// choice. diagnostics starts the logger diagnostics for a serial text and
// logger type.
struct SCommunicationsSetupRequest
{
    std::function<void(const CString&, int)> diagnostics;
    // 1: the dialog starts its search for loggers as soon as it opens.
    int mode = 0;
};

// The logger file-system viewer on the application's communications manager;
// nothing is read back.
struct SLoggerFileSystemRequest
{
};

// The radio receiver network: with an empty network the detection dialog
// first (merge takes what it found; the network dialog only after it found
// receivers), else the receivers that answer are merged in (read with the
// receivers of the network kept, the detected ones first) before the
// network dialog opens. The window keeps the network in the settings file.
struct SRadioReceiversRequest
{
};

// The demonstration mode of a Brisko logger attached over USB, switched on
// or off in its own small dialog; nothing is read back.
struct SBriskoDemoRequest
{
};

// The calibration certificates stored in the connected logger, one per probe
// board; the window fills the list (the caller owns its records) and answers
// IDOK when they were read.
struct SLoggerCertificatesRequest
{
    std::vector<CCalCertInfo*>* certificates = nullptr;
};

// The radio location of the connected logger's transmitter, or with
// receivers set of every USB radio receiver: read, chosen, written back.
struct STelemetryLocationRequest
{
    bool receivers = false;
};

// --- SPC

// The SPC wizard on a trend analysis (null in mode 9) in a start mode that
// chooses its pages; 1 when the user finished it.
struct SSpcWizardRequest
{
    CSimpleTrendAnalysis* trend = nullptr;
    int mode = 0;
    // The installation's SPC is of the ZAV kind (its levels are proposed).
    bool zavInstallation = false;
    // Browsing runs: shows or opens the run chosen.
    std::function<void(const CString&)> openRun{};
};

// Developer tools: a run in the test graph dialog (the example run of
// examplePath), and the fixed test correction attached to a run.
struct STestGraphRequest
{
    CString examplePath{};
};
struct STestMeasurementCorrectionRequest
{
    CVekfile* run = nullptr;
};

// The correction offer after a download: mode 0 asks for the measurement
// correction file and a logger correction file per logger, 1 the measurement
// file only, 2 the logger files only; autoApply shows the logger files the
// options apply by themselves. The loggers by name with their probe counts,
// the run's start (0 when unknown) and the logger the list starts on. The
// window writes the chosen measurement file (empty: none) and one logger
// file per logger (empty: none for it).
struct SApplyCorrectionFactorsRequest
{
    int mode = 0;
    bool autoApply = false;
    std::vector<CString> loggerNames{};
    std::vector<int> probeCounts{};
    double runStart = 0.0;
    CString presetLogger{};
    CString measurementCorrectionFile{};
    std::vector<CString> loggerCorrectionFiles{};
};

// --- surveys and guided runs

// The baseline survey wizard and the operator wizards, talking to the
// logger themselves; the run they made (the document then owns it).
// rerun: the operator procedure again on the current run (kind 5 the
// operator wizard, 7 the reflow survey operator wizard).
struct SSurveyWizardRequest
{
    enum EKind { BaselineSurvey, Operator, ReflowSurveyOperator };
    EKind kind = BaselineSurvey;
    CVekfile* rerun = nullptr;
    std::unique_ptr<CVekfile> result{};   // output
};
// The wave-solder wizard: it records a run into the document itself (the
// current entry afterwards); it fills newFile when given (the options ask
// for oven, product and recipe), or names a process file, and tells the
// pallet and, when it offers them, the wave-solder analysis parameters.
// Besides IDOK, 9999 ends it with a run.
struct SWaveSolderWizardRequest
{
    CProcessFile* newFile = nullptr;
    // Outputs.
    bool filledNewFile = false;
    CString processFilePath{};
    bool pallet = false;
    int palletType = 0;
    std::unique_ptr<CWaveSolderAnalysisParameters> parameters{};
    bool closeEntry = false;   // after a failure: close the current entry
};
// The furnace information and the furnace limits of a run's process file
// (nothing is read back).
struct SFurnaceInformationRequest
{
    CProcessFile* file = nullptr;
    bool limits = false;
    // The run whose furnace it is: a survey run shows its furnace's details.
    CVekfile* run = nullptr;
};
// The furnace class specification wizard on a specification (null: a new
// one) and its file.
struct SFurnaceClassSpecWizardRequest
{
    CObject* specification = nullptr;
    CString path{};
};

// --- prediction

// The prediction wizard: whether prediction from the current run is
// offered; what the user chose.
struct SPredictionWizardRequest
{
    bool offerFromRun = false;
    // Outputs.
    int mode = 0;                  // 0 recipe search, 1 a given recipe, 2 from the current run
    CString ovenPath{};
    CString boardPath{};
    CString recipePath{};
    CString targetPath{};
    CString recipeFolder{};
    double number = 0.0;
    bool inBackground = false;
};
// The prediction engine's side of a prediction the document started: the
// wizard's choice (mode 2: the current run and, with limits, the process
// limits chosen in the limits dialog); non-zero when a prediction was
// started or made.
struct SPredictionStartRequest
{
    SPredictionWizardRequest choice;
    CVekfile* run = nullptr;
    int limitsKind = 2;            // 3: under process limits
};
// The process-limits dialog of a prediction under limits: a copy of the
// limits of the file the user chose (output; none when cancelled).
struct SProcessLimitsChoiceRequest
{
    std::unique_ptr<CRecipePredictionProcessLimits> limits{};
};

// The test-profile wizard: measures a test run with the logger into the
// test profile (the recipe and oven of the prediction shown on its pages).
struct STestProfileWizardRequest
{
    CRecipe* recipe = nullptr;
    COven* oven = nullptr;
    CVekfile* testProfile = nullptr;
};
// The prediction test sheet (caption "Prediction Test") on a predictor of
// its own.
struct SPredictionTestSheetRequest
{
    CPredictor* predictor = nullptr;
};
// The profile-adjusted temperature wizard on a tolerance curve (null: none)
// and a copy of the current run (null: none).
struct SProfileAdjustedTemperatureRequest
{
    CToleranceCurve* curve = nullptr;
    CVekfile* run = nullptr;
};

// --- tolerance curves and bake-chart definitions

// The tolerance-curve wizard of the installation's product kind on a curve
// loaded from a file (null: a new one); the wizard takes the curve.
struct SToleranceCurveWizardRequest
{
    int productFamily = 0;
    std::unique_ptr<CToleranceCurve> curve{};
};
// The bake-chart tolerance-curve wizard for a run, or on a curve from a file.
struct SBakeChartToleranceWizardRequest
{
    CVekfile* run = nullptr;
    std::unique_ptr<CToleranceCurve> curve{};
};
// The bake-chart set-up wizard and the cure-value wizard (modal, nothing is
// read back).
struct SBakeChartSetupWizardRequest
{
};
struct SCureValueWizardRequest
{
};
// The process sheet on a bake-chart definition: one bake-chart page on the
// recipe of a temporary process file, saving as a bake-chart definition;
// the display options of the catalogue's bake-chart analysis when there is
// one.
struct SBakeChartDefinitionSheetRequest
{
    CProcessFile* processFile = nullptr;
    CAnalysisDisplayOptions* displayOptions = nullptr;
};
