// The one document of the main program: the ordered list of open entries
// (runs), the current entry, opening, saving and closing them, and the hints
// it sends its views. The main frame shows one tab per entry in list order.
#pragma once

#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/scanner_data_grid.h"
#include "kalvix/model/run/run_recalculation.h"
#include "platform/afx/afxstring.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"
#include "platform/ui/command.h"
#include "platform/ui/wait_cursor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPredictor;
class CRecipePredictionProcessLimits;
struct SPrintRequest;
class CCharacterizedOven;
class CNodedPcb;
struct SRunPropertiesContext;
class CZoom;
class CPacketData;
class CVekfile;
struct SRunReadingsState;
struct SRunCorrectionsState;
struct SVirtualProbesUndo;
class CFurnaceSurveyAnalysisParameters;
class COven;
class CPrintOptions;
class CProcessFile;
class CProduct;
class CRecipe;
class CResetParameters;
class CGlobalDebugOptions;
class CToleranceCurve;
class CWaveSolderAnalysisParameters;
class CAnalysisParameters;
class CReflowRecipe;
class CGlobalOptions;
class CResultsSet;
class CRunCheck;
class CTrendAnalysisDisplayOptions;
class CSimpleTrendAnalysis;
struct CViewDataAnalysisParameters;
template <class Made>
struct SFactoryRequest;
class CAnalysisCatalogue;
class CAnalysisDisplayOptions;
class CCalCertInfo;
class CMeasurementCorrection;
class CCustomizeableFeatures;
class CLiveMeasurementsDlg;
struct SKalvixDocSurvey;
struct SSurveyRunFinish;
struct SKalvixDocRealTimeAlarms;
class CAlarm;
class CCountDownAlertsManager;
class QTimer;
class QWidget;
class CAreaUnderCurveAnalysisOptionsDlg;
class CAnalysisPropertyPageSolarUniformity;
class CCommsManager;
class CLogger;
class CRax21;
class CTelemetryAutoSaveFile;
class CTelemetryStatus;
class ICommsLink;
class CLoggerAttributes;
class CLoggerCapabilities;
struct SCommandState;
struct SCommsManagerEvent;

// One open entry: the file's path (empty when never saved), the object the
// document owns, when it was added, and whether it was changed.
class CBackgroundRunCalculation;

class CArchiveManager;
class IArchiveDocument;

class CFileManager
{
public:
    CFileManager() = default;
    CFileManager(const CString& path, CObject* object);
    CString GetPath() const { return m_path; }
    // The file the entry was read from or written to: from then on the
    // entry's file is one that was on disk (a path made up for a new run,
    // given when the entry was made, is not).
    void SetPath(const CString& path);
    bool WasOnDisk() const { return m_onDisk; }
    CObject* GetObject() const { return m_object; }
    // Another object in the entry: the edits kept for undo were the old one's.
    void SetObject(CObject* object)
    {
        m_object = object;
        m_readingsUndo.clear();
        m_readingsRedo.clear();
    }
    const COleDateTime& GetAdded() const { return m_added; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified)
    {
        m_modified = modified;
        if (modified)
            ++m_changeCount;
    }
    // How many times the entry was marked changed: a window that marked it
    // tells from it whether anything else did since.
    unsigned GetChangeCount() const { return m_changeCount; }
    // A run read from a damaged file: saving never writes over that file
    // unasked (a save asks for a name).
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // The entry's run's readings, or its corrections, before each of its
    // edits, the last edit last (Edit > Undo takes them back one at a time).
    struct SReadingsUndoStep
    {
        const CVekfile* run = nullptr;
        std::shared_ptr<const SRunReadingsState> before;
        // A correction attached or removed: the corrections before it (the
        // readings then stay as they are).
        std::shared_ptr<const SRunCorrectionsState> corrections;
        // Edit > Virtual Probes: the definitions before it (the readings
        // then stay as they are).
        std::shared_ptr<const SVirtualProbesUndo> virtualProbes;
        // Any other edit of the run a window kept for undo (a survey's set
        // point deleted): what puts the run back (it cannot be made again).
        std::function<void()> restore;
    };
    std::vector<SReadingsUndoStep>& GetReadingsUndo() { return m_readingsUndo; }
    bool CanUndoReadings() const { return !m_readingsUndo.empty(); }
    const CVekfile* GetReadingsUndoRun() const { return m_readingsUndo.empty() ? nullptr : m_readingsUndo.back().run; }
    // The states the undone edits left, the last undone last (Edit > Redo
    // puts them back one at a time).
    std::vector<SReadingsUndoStep>& GetReadingsRedo() { return m_readingsRedo; }
    const CVekfile* GetReadingsRedoRun() const { return m_readingsRedo.empty() ? nullptr : m_readingsRedo.back().run; }

private:
    std::vector<SReadingsUndoStep> m_readingsUndo;
    std::vector<SReadingsUndoStep> m_readingsRedo;
    CString m_path;
    CObject* m_object = nullptr;
    COleDateTime m_added;
    bool m_modified = false;
    unsigned m_changeCount = 0;
    bool m_readOnly = false;
    bool m_onDisk = false;
};

// What the document tells its views.
// The modeless report wizard as the document sees it; the report windows
// make it and the document ends it (CloseReportWizard).
class IReportWizardWindow
{
public:
    virtual ~IReportWizardWindow() = default;
    // The furnace-survey report wizard, whose Finish changes the run.
    virtual bool IsFurnaceSurveyReport() const = 0;
    virtual bool WasFinished() const = 0;
    // The print settings the wizard's pages edit (null while it holds none):
    // the print commands print with them while the wizard is open.
    virtual CPrintOptions* GetPrintSettings() const { return nullptr; }
};

class IDocumentView
{
public:
    virtual ~IDocumentView() = default;
    virtual void OnUpdate(int hint, const CHintFlag* flag) = 0;
};

// The graph view's last click on the chart and the visible axis ranges
// (times in milliseconds, values in chart units) with the chart's size.
struct SChartClick
{
    double time = 0.0;
    double value = 0.0;
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
    int widthPixels = 0, heightPixels = 0;
    // The click moved into the visible ranges.
    SChartClick Clamped() const;
};

// What the document asks of the main frame: its run tabs and whether a graph
// view exists. The main frame implements it; tests give a fake.
class IRunTabHost
{
public:
    virtual ~IRunTabHost() = default;
    virtual int AddRunTab(const CString& name, const CString& prefix, BOOL select, BOOL showGraph, int position) = 0;
    virtual void RemoveRunTab(int index) = 0;
    virtual void SelectRunTab(int index, BOOL showGraph) = 0;
    virtual void SetRunTabTextAll(int index, const CString& name, const CString& prefix) = 0;
    virtual bool HasGraphView() const = 0;
    virtual QWidget* GetWindow() = 0;
    virtual void SetWindowTitle(const CString& title) = 0;
    virtual void EnableRunTabs(BOOL) {}
    // The logger number a tab shows (index -1: every tab's mark cleared).
    virtual void SetRunTabLoggerMark(int /*index*/, int /*number*/) {}
    // Replaces the command list of one of the two button banks of a live
    // session.
    virtual void SetToolbarCommands(int /*bank*/, const std::vector<UINT>& /*commands*/) {}
    // Live mode while a session runs: every tool-bar button off but the
    // commands given, the zoom menu's saved-zoom items replaced by the live
    // run's zoom; all back when it ends.
    virtual void SetLiveMode(bool /*live*/, const std::vector<UINT>& /*enabledCommands*/) {}
    // During a live session: these tool-bar buttons on as well.
    virtual void EnableToolbarCommands(const std::vector<UINT>& /*commands*/) {}
    // The analysis view shows the page of that results set; false when it
    // has none.
    virtual bool SelectAnalysisPage(int /*resultsSetIndex*/) { return false; }
    // The graph view's mode (1 the temperature graph).
    virtual int GetGraphMode() const { return 1; }
    virtual void SetGraphMode(int /*mode*/) {}
    // The graph-mode buttons show the mode (1 the temperature graph).
    virtual void SetGraphModeButtons(int /*mode*/) {}
    // The graph view is told whether the entry now current is a run the live
    // session records.
    virtual void SetGraphShowsLiveRun(bool /*live*/) {}
    // What the graph view's live title says of loggers not heard (empty:
    // nothing).
    virtual void SetGraphLiveNote(const CString& /*note*/) {}
    // The graph view's first zoom of a live run: the readings per probe its
    // logger's memory holds, or the run's length when known (0: none).
    virtual void SetGraphLoggerAttributes(int /*sampleCount*/, const CMilliseconds& /*duration*/) {}
    // The graph view marks that the run it shows was recalculated in its
    // analysis zoom.
    virtual void SetAnalysisZoomMark() {}
    // The graph view's last click on its chart; false without a chart.
    virtual bool GetChartClick(SChartClick& /*click*/) const { return false; }
    // The run file of the current trend analysis selected in the graph view
    // (-1 none).
    virtual int GetSelectedTrendFile() const { return -1; }
    // The graph view's 3-D chart or 3-D window is visible.
    virtual bool IsThreeDShown() const { return false; }
    virtual bool IsProbeToolBarVisible() const { return false; }
    virtual bool HasLoggerToolBar() const { return false; }
    // While a run's results are calculated off the window's thread the
    // window marks the results it shows as updating.
    virtual void ShowResultsUpdating(bool /*updating*/) {}
};

// One choice of a set-up in a selection dialog: what the dialog is shown and
// what the user picked (a process file's path, or one that the dialog built
// from oven, product and recipe chosen apart, which the caller then owns).
struct SProcessChoice
{
    CString loggerName;
    // Only set-ups whose oven type code is 0 or 1 are accepted.
    bool lineOvensOnly = false;
    // The dialog offers alarms by zone.
    bool zoneAlarms = false;
    CString path;
    CProcessFile* built = nullptr;
};

// The dialogs and the logger the set-up of a run may ask for. An empty hook
// is skipped: the run then gets the default set-up.
struct SSetUpHooks
{
    // The process-file selection; IDOK or IDCANCEL.
    std::function<int(SProcessChoice&)> selectProcessFile;
    // Oven, product and recipe chosen apart; IDOK or IDCANCEL.
    std::function<int(SProcessChoice&)> specifyOvenProductRecipe;
    // One of the two above (oven, product and recipe apart when separately)
    // shown without holding the caller: the window shown is returned, and
    // answered (IDOK or IDCANCEL, with the choice made) once the user has
    // closed it; null when nothing could be shown.
    std::function<QWidget*(const SProcessChoice&, bool separately,
                           std::function<void(int result, SProcessChoice& choice)> answered)>
        openSetUpChoice;
    // The reset parameters of the connected logger, null without one.
    std::function<const CResetParameters*()> connectedLogger;
    // The process sheet (or the simplified details) on a copy of the
    // current run's process file, read only when asked: true when the user
    // applied it.
    std::function<bool(CProcessFile& copy, int runKind, bool readOnly)> editProcessFile;
    // A file name to open (open true) or to save to; empty on cancel. A
    // file to open is taken only when accept (when given) takes it; the
    // dialog stays open otherwise.
    std::function<CString(bool open, const CString& proposed, const std::function<bool(const CString&)>& accept)>
        promptProcessFileName;
};

// One page of the process sheet of command ID_EDIT_PROCESS_FILE, in the order shown: its
// kind and the resource it is made from (a caption or dialog template, 0
// when the page has none of its own).
enum EProcessSheetPage : int {
    kSheetOverview,
    kSheetOven,
    kSheetMimics,
    kSheetRecipe,
    kSheetReflow,
    kSheetTolerances,
    kSheetBakeChart,
    kSheetCalculations,
    kSheetProduct
};
struct SProcessSheetPage
{
    EProcessSheetPage page;
    UINT resource = 0;
    bool operator==(const SProcessSheetPage& other) const { return page == other.page && resource == other.resource; }
};

// A modeless tool that edits the current run while the graph shows it.
class IRunEditTool
{
public:
    virtual ~IRunEditTool() = default;
    // Whether the user changed something since the tool opened.
    virtual bool IsChanged() const = 0;
    // Puts back what the tool changed.
    virtual void Restore() = 0;
    // The entry's modified mark when the tool opened (overlay alignment).
    virtual bool WasEntryModified() const { return false; }
    // The oven-start tool asks the download to go on after it closes.
    virtual bool ContinuesDownload() const { return false; }
    // A cursor of the tool was dragged on the graph: line 0 the start, 1
    // the end, the time relative to the run's origin.
    virtual void OnCursorMoved(int line, long long timeMs) { (void)line, (void)timeMs; }
};

enum ERunEditTool : int {
    kToolOvenStart = 0,
    kToolProbeAlignment,
    kToolOverlayAlignment,
    kToolToleranceCurves,
    kToolZoneLengths,
    kToolCount
};

// The document's own operations are in kalvix_doc.cpp; its commands, by
// topic, in document/kalvix_doc_*.cpp (the file each group below names).
class CKalvixDoc : public CCmdTarget
{
public:
    CKalvixDoc();
    ~CKalvixDoc() override;

    void SetFrame(IRunTabHost* frame) { m_frame = frame; }
    IRunTabHost* GetFrame() const { return m_frame; }
    void SetOptions(CGlobalOptions* options) { m_options = options; }
    CGlobalOptions* GetOptions() const { return m_options; }
    void SetProductFamily(int family) { m_productFamily = family; }
    int GetProductFamily() const { return m_productFamily; }
    // The installation edits processes in the simplified form (the run notes
    // then take their simplified form too).
    void SetSimplifiedProcessEditing(bool simplified) { m_simplifiedProcessEditing = simplified; }
    bool IsSimplifiedProcessEditing() const { return m_simplifiedProcessEditing; }
    void SetSpecialTestMode(int mode) { m_specialTestMode = mode; }
    void SetProductTitle(const CString& title) { m_productTitle = title; }
    // The installation's start-up menu (EVariantStartupMenu), shown in place
    // of the general start-up screen; 0 for the general screen.
    void SetVariantStartupMenu(int menu) { m_variantStartupMenu = menu; }
    void SetCustomizeableFeatures(CCustomizeableFeatures* features) { m_features = features; }
    void SetDebugOptions(const CGlobalDebugOptions* options) { m_debugOptions = options; }
    const CGlobalDebugOptions* GetDebugOptions() const { return m_debugOptions; }

    // --- the enabling rules of the commands (kalvix_doc_command_rules.cpp)
    // The state every update handler reads its rule from.
    SCommandState GetCommandState() const;
    // The open report wizard; the document owns it until CloseReportWizard.
    void SetReportWizard(std::unique_ptr<IReportWizardWindow> wizard);
    bool IsReportWizardOpen() const { return m_pReportWizard != nullptr; }
    // The settings the open report wizard edits, which the print commands
    // print with; null without a wizard (the program's settings then).
    CPrintOptions* ReportWizardPrintSettings() const
    {
        return m_pReportWizard ? m_pReportWizard->GetPrintSettings() : nullptr;
    }
    // Ends the report wizard (when it ends itself, and before a logger
    // session): a finished furnace-survey report changed the current run.
    void CloseReportWizard();
    // The main view's probe windows (0 the first, 1 the second) read the
    // run again; set by the main view.
    std::function<void(int window)> m_refreshProbeWindow;
    void SetRealTimeStopping(bool stopping) { m_bStoppingRealTime = stopping; }
    bool IsLiveSessionStarting() const { return m_bLiveSessionStarting; }
    // The predictor's state (2 and 3: a search runs, the prediction commands
    // wait); the prediction commands set it.
    void SetPredictorState(int state) { m_predictorState = state; }

    // --- what the application does for the document's commands; an empty
    // hook is skipped.
    struct SApplicationHooks
    {
        std::function<void()> applyDisplayUnits;   // the options' units into the formatter
        std::function<void()> reloadMainMenu;
        std::function<void()> rebuildToolBars;     // when the button size or the features changed
        // The main view's analysis view takes the customisation's choices.
        std::function<void()> applyFeatureChoices;
        std::function<bool()> toolBarsLarge;       // whether the tool bars have large buttons now
        std::function<void()> startOpcServer;
        // A live session starts: the OPC server is started when needed and
        // its logger items of an earlier session cleared.
        std::function<void()> prepareOpcServer;
        // A live logger's telemetry packet with readings, for its OPC items.
        std::function<void(int transmitter, const CPacketData& packet)> publishOpcReadings;
        // A live logger that is no longer followed, for its "Stopped" item.
        std::function<void(int transmitter)> publishOpcStopped;
        // A live logger heard: its OPC items are made.
        std::function<void(int transmitter)> addOpcLoggerTags;
        // A live logger fell silent (true) or is heard again (false): its
        // "Stopped" item and the status of the values its packets feed.
        std::function<void(int transmitter, bool silent)> markOpcLoggerSilent;
        // One OPC item of a live logger: `value` points at an int32 or a
        // text, by the item (see the OPC logger tags).
        std::function<void(int transmitter, int property, const void* value)> publishOpcLoggerValue;
        // The OPC question of the close check: true when the program may close.
        std::function<bool()> canCloseOpcServer;
        std::function<void()> toggleProbeToolBar;
        std::function<bool()> toggleLoggerToolBar;   // whether it is shown afterwards
        // The languages installed (the installed library's first) and the
        // one in use; the switch to another.
        std::function<void(std::vector<int>& languages, int& current)> languages;
        std::function<void(int code)> setLanguage;
    };
    SApplicationHooks& GetApplicationHooks() { return m_appHooks; }

    // --- options and display commands (kalvix_doc_display.cpp)
    void OnGlobalOptions();
    bool AskOptionsPasswordOnce();
    void OnCustomise();
    // Command ID_TOGGLE_TEMPERATURE_UNIT: Celsius to Fahrenheit or back, behind the options
    // password (asked once per start of the program).
    void ToggleTemperatureUnit();
    // Every open trend analysis whose runs can all be read takes the
    // options' extrapolation and is computed again (hint 9 when any was).
    void ApplyExtrapolateToTrends(int extrapolate);
    void OnGraphOptions();
    void OnOverlays();
    // The language chosen in the change-language dialog takes effect at once.
    void OnChangeLanguage();
    // Every analysis of the catalogue and its sets take the dots-on-tabs
    // display setting.
    void ApplyShowDotsOnTabs(int value);
    // The zoom commands: the whole run (a live run: its extents with room
    // around them), the process zoom, the current zoom stored, the next
    // oven zone (1, 2, ... and round again; another zoom starts at 1), and
    // a live run's full zoom (requested mode 0 from the menu, 1 from the
    // graph options).
    void ZoomToFull();
    void ZoomToProcess();
    void StoreZoom();
    void ZoomToNextZone();
    void ZoomLiveRunToFull(int requestedMode);
    // The graph type (0 2-D, 6 thermo graph, 7 a trend analysis' graph).
    void SetGraphType(int type);

    // --- run editing commands (kalvix_doc_run_editing.cpp)
    // A memo (command ID_ADD_MEMO) or slope marker (ID_ADD_SLOPE_MARKER) at
    // the chart's last click, a memo at the live run's end.
    void AddMemoAtClick();
    void AddLiveMemo();
    void AddSlopeMarkerAtClick();
    // The recorded readings put back over the edited ones, in the run and
    // its overlays; recorded in the audit trail and recalculated even when
    // the run has no recorded copies.
    void RestoreRecordedData();
    // Every command that changes a run's readings (edited points, a paste,
    // an offset, removed samples, swapped or smoothed probes, the recorded
    // readings restored) ends here: the probes' lookups, the zooms and every
    // analysis of the run and its overlays are made again, the run is
    // marked changed and every view shows what the readings now give.
    void OnRunReadingsChanged(CVekfile* run);
    // The edit-points dialog on the current run: the recorded readings are
    // kept first, so that Restore Recorded Data brings them back.
    void EditRunPoints();
    // The current run's readings as they stand, kept before an edit that
    // changes them (or its corrections before a correction changes); Edit >
    // Undo puts the last kept back.
    std::shared_ptr<const SRunReadingsState> TakeReadingsForUndo(const CVekfile* run) const;
    void KeepReadingsForUndo(const CVekfile* run, std::shared_ptr<const SRunReadingsState> before,
                             std::shared_ptr<const SRunCorrectionsState> corrections = nullptr,
                             std::shared_ptr<const SVirtualProbesUndo> virtualProbes = nullptr);
    void UndoReadingsEdit();
    bool CanUndoReadingsEdit() const;
    // Edit > Redo: the edit last taken back made again (a new edit leaves
    // nothing to make again).
    void RedoReadingsEdit();
    bool CanRedoReadingsEdit() const;
    // One step of the undo or redo list taken back, its other state kept as
    // the last step of the other list.
    void SwapReadingsEdit(std::vector<CFileManager::SReadingsUndoStep>& from,
                          std::vector<CFileManager::SReadingsUndoStep>& to);
    // An edit of the current run a window made, taken back by Edit > Undo
    // with restore (nothing for another run than the current one).
    void KeepRunEditForUndo(const CVekfile* run, std::function<void()> restore);
    // Builds the run's derived probes again after their definitions changed.
    void RebuildVirtualProbes(CVekfile* run);
    // The run's virtual probes made again from its definitions as they now
    // stand: marked changed, worked out again, the views told.
    void ApplyVirtualProbeDefinitions(CVekfile* run);
    // A modeless editing window made by its runner and kept by the document;
    // FALSE when one of the kind is open already or none was made.
    BOOL OpenEditingWindow(ERunEditTool kind);
    // The run cut to its user zoom saved as a new file.
    void ExtractZoomedPart();
    // What the graph view asks of the current run's memos and markers.
    void MoveMemo(int index, BOOL runMemo, const CMilliseconds& endTime, double endValue,
                  const CMilliseconds& anchorTime, double anchorValue);
    void EditMemo(int index);
    void DeleteMemo(int index);
    // A slope marker's two points moved (ms, degrees C).
    void MoveSlopeMarker(int index, const CMilliseconds& firstTime, double firstValue, const CMilliseconds& secondTime,
                         double secondValue);
    void DeleteSlopeMarker(int index);

    // --- printing, export and mail (kalvix_doc_reports.cpp)
    // The report engine's print job on the current entry (SPrintRequest's
    // output).
    void PrintCurrentEntry(int output);
    void PrintCurrentEntryToPdf();
    // Before a print: the graph view leaves the 3-D surface for the profile
    // graph when the report draws a graph per survey set point (settings:
    // those the print uses, null for the program's).
    void ShowProfileGraphForSetPointGraphs(const CPrintOptions* settings);
    // The analysis view turns to the page of the catalogue's first results
    // set of the category, which becomes the selected one.
    void ShowCatalogueCategoryPage(int category);
    // The current run (or trend analysis) and its file, for a print job.
    void FillPrintSubject(SPrintRequest& request);
    // The current file, saved first when the user agrees, sent by e-mail.
    void SendCurrentFile();
    // The full path of a recent file with this file name; empty when none.
    CString FindRecentFilePath(const CString& fileName) const;
    // One e-mail with the file attached (none without path or name): through
    // the installation's mail sender with "Use64BitEmailProgram", else
    // through the desktop's mail client.
    void SendFileByEmail(const CString& path, const CString& fileName, const CString& message,
                         const CString& address, const CString& subject);
    // The logger's diagnostic memory dump read, stored and, when asked,
    // e-mailed to the service region chosen (kalvix_doc_logger_dump.cpp).
    void SendLoggerDump(const CString& reference, int loggerType, bool serviceRequest, QWidget* parent);
    // Connects to the logger as a download does and reads which one it is:
    // type (27 when none answered) and serial text. With check set, loggers
    // without the diagnostics are refused (the user is told). 1 when a
    // logger was identified and accepted.
    int IdentifyLoggerForDiagnostics(bool check, CString* text, int* type, QWidget* parent);
    // The service department's addresses of the installation (region
    // choice 1 to 4 to address); the logger connection ended after a dump.
    std::function<CString(int choice)> m_serviceAddress;
    std::function<void()> m_disconnectLogger;
    bool IsFinishingLoggerDump() const { return m_bFinishingLoggerDump; }
    bool m_bFinishingLoggerDump = false;
    // How programs are started (program, arguments; no shell); tests watch.
    void SetProgramStarter(std::function<bool(const std::string&, const std::vector<std::string>&)> start)
    {
        m_startProgram = std::move(start);
    }

    // --- imports (kalvix_doc_imports.cpp)
    // A scanner file read into the scanner matrix; 1 when it holds data
    // (the scanner-data window then shows), 0 otherwise (a header of more
    // cells than a matrix may hold is refused with a message).
    int ImportScannerFile(const CString& path);
    // A run made by an import becomes a new current entry with its
    // analyses, recalculated and marked changed; the document takes it. A
    // run that names a real logger takes what the options keep about it; a
    // generic caption ("Logger #..." of the logger label) names none.
    void AdoptRun(CVekfile* run);
    // Opens a '#'-header text profile (.txt, .csv) as a new run; 0 (after
    // the message) when the import refuses it.
    int ImportTextFile(const CString& path);

    // --- help and manuals (kalvix_doc_help.cpp)
    // The manual files the help menu opens: the maker's manuals by their
    // document numbers, and the accessories list of the Ambrel line.
    static constexpr const char* kManualPattern = "KM*.pdf";
    static constexpr const char* kAccessoriesPattern = "KM-ML3 Accessories List*.pdf";
    // Opens the first file (in name order) of the program's subfolder that
    // matches the pattern; false when there is none.
    bool OpenManualFile(const CString& subfolder, const CString& pattern);
    // How files are opened with the desktop's program for them (tests watch).
    void SetFileOpener(std::function<bool(const CString&)> open) { m_openFile = std::move(open); }

    // --- notices of other windows (kalvix_doc_notices.cpp)
    // The prediction engine stopped or failed: the prediction entry closes
    // without the save question. A match found changes nothing.
    void OnPredictionStopped();
    void OnPredictionAborted() { OnPredictionStopped(); }
    void OnPredictionError() { OnPredictionStopped(); }
    void OnPredictionMatchFound() {}
    // A background prediction finished: its first result becomes the
    // entry's run with a tab of its own; when no result can be shown the
    // entry closes with message 2805 (under process limits) or 1100.
    void OnPredictionComplete();
    // The prediction commands are offered.
    static int IsPredictionAvailable() { return 1; }

    // --- set-up wizards (kalvix_doc_setup_wizards.cpp): modal, changing
    // no run; the wizards save what they make.
    // A temporary process file for a wizard: a recipe of the installation's
    // kind with its defaults for the temperature unit, an empty oven.
    std::unique_ptr<CProcessFile> MakeWizardProcessFile() const;
    // A recipe of the installation's kind with its default analyses.
    std::unique_ptr<CRecipe> MakeDefaultRecipeWithAnalyses() const;
    int RunOvenSetupWizard(COven* oven, const CString& path);
    int RunProductSetupWizard(CProduct* product, const CString& path);
    // The path of the recipe file the wizard saved, or empty.
    CString RunRecipeSetupWizard(const CString& path);
    // A new recipe made by the wizard for the oven file (chosen first on its
    // oven page; empty: none chosen). The path of the recipe file saved, or
    // empty when none was made.
    CString CreateRecipeForOven(const CString& ovenPath);
    bool ShowRecipeSetupWizard(CProcessFile* file, CRecipe* recipe, const CString& text, const CString& path,
                               const CString& ovenPath = CString());
    int RunProcessLimitsWizard(CObject* limits, const CString& path);
    // The file name of the profile the wizard produced, or empty.
    CString RunTargetProfileWizard(const CString& curvePath);
    // A characterised oven file: the runs it was characterised from open as
    // runs, each followed by the oven's prediction of it; an oven never
    // characterised goes to the characterisation wizard. The number of runs
    // opened.
    int OpenCharacterisedOven(const CString& path);

    // --- tolerance curves (kalvix_doc_tolerance_curves.cpp)
    // 0 when a path was given and its curve did not load, else 1.
    int OpenToleranceCurveWizard(const CString& path);
    void RunVantrelValueWizard();
    // The checks of the file dialogs: an ordinary curve (kind 0 or 2), a
    // bake-chart curve (kind 1); a curve of another kind is refused with a
    // message naming the file.
    static bool ValidateToleranceCurveFile(const CString& path);
    static bool ValidateBakeChartToleranceCurveFile(const CString& path);
    // A bake-chart definition file, compound or keyed text.
    static bool ValidateBakeChartFile(const CString& path);
    // A new curve of the product kind's class.
    std::unique_ptr<CToleranceCurve> CreateToleranceCurveForProductKind() const;
    // The current run's bake-chart set takes the calculation and cure
    // windows of a definition file the user picks (the entry is marked
    // changed); the export writes the set to a definition file.
    void ImportBakeChartDefinition();
    void ExportBakeChartDefinition();
    // The process sheet on a bake-chart definition file the user picks.
    void EditBakeChartDefinitionFile();
    // The modeless tolerance-curve editor on the current run.
    void OpenToleranceCurveEditor();

    // --- prediction commands (kalvix_doc_prediction.cpp)
    // Starts a prediction through the prediction wizard; non-zero when one
    // was started or made. fromRun and limitsKind as the commands give them
    // (0 and 2 the wizard, 1 and 2 from the run, 1 and 3 under limits).
    int RunPrediction(BOOL fromRun, int limitsKind);
    // Why a prediction from the run cannot be made (a message id), or 0.
    UINT CheckPredictionFromRun(const CVekfile* run) const;
    // The inputs of a prediction read from their files (null when a file
    // cannot be read, with the loader's message): the characterised oven
    // with its path, the board, a recipe of the installation's class.
    std::unique_ptr<CCharacterizedOven> LoadCharacterizedOven(const CString& path) const;
    std::unique_ptr<CNodedPcb> LoadPredictionBoard(const CString& path) const;
    std::unique_ptr<CRecipe> LoadRecipeForPrediction(const CString& path) const;
    // The prediction of one recipe in a characterised oven (kind 1), and
    // the prediction from the current run (kind 2), made at once in a new
    // prediction entry with its tab; 0 (and no entry) when none was made.
    int PredictRecipe(const CString& ovenPath, const CString& boardPath, const CString& recipePath);
    int PredictFromRun(CVekfile* run);
    // The recipe search from the current run under process limits (kind 3):
    // a prediction entry given the run and the limits (and the developer
    // options' search settings when their override is on), searched on the
    // prediction worker; its result arrives as the worker's completion.
    // 1 when the search started; else the entry is closed and 0.
    int StartLimitsPrediction(CVekfile* run, std::unique_ptr<CRecipePredictionProcessLimits> limits);
    // A new reflow predictor with the developer options' search settings
    // and the options' units.
    std::unique_ptr<CPredictor> CreateReflowPredictor() const;
    // A new prediction entry of the kind, appended and made current; an
    // existing prediction entry is closed first (asking to save it): when
    // that is refused its answer comes back and nothing is added.
    int AddPredictorEntry(int kind);
    // Rebuilds the prediction entry's run from a result (-1: the current
    // one) when the prediction is the current entry; zoom (null: none) is
    // combined with the new run's full zoom; 1 when the run was rebuilt.
    int ApplyPredictionResult(int result, BOOL updateViews, const CZoom* zoom, BOOL last);

    // --- prediction files and tools (kalvix_doc_prediction_files.cpp)
    // The open dialog of prediction files; 1 with the chosen file in path.
    int PromptPredictionFile(CString& path) const;
    // Reads a prediction file into a new prediction entry with its tab; 1
    // when read (a file that cannot be read leaves no entry).
    int OpenPrediction(const CString& path);
    // Saves the prediction's board to a product file the user names; 1 when
    // saved.
    int SavePredictionBoard(CPredictor* predictor);
    // Makes a test profile of the current prediction with the test-profile
    // wizard and lays it over the prediction's run.
    void RunTestProfileWizard();
    // The profile-adjusted temperature wizard on the tolerance curve of a
    // file.
    void OpenProfileAdjustedTemperatureFile(const CString& path);
    // The characterisation and board set-up wizards: the path of the file
    // the wizard made, the given path when it was cancelled, empty without
    // the application's communications manager.
    CString RunCharacterisationWizard(CObject* oven, const CString& path);
    CString RunBoardSetupWizard(CObject* board, const CString& path);

    // --- surveys and guided runs (kalvix_doc_surveys.cpp)
    // A run made by a wizard becomes a new current entry (the document
    // owns it), marked modified when asked; 0 when it could not be set up.
    int AddWizardResultRun(std::unique_ptr<CVekfile> run, bool modified = false);
    void RunSurveyWizard(int kind);
    void RerunOperatorProcedure();
    // Command ID_WAVE_SOLDER_WIZARD: the wave-solder wizard records a run; the document gives it
    // the set-up the wizard chose, its analyses and a name (saved at once
    // with "AutoSaveInWaveSolderWizard").
    void RunWaveSolderWizard();
    // Around a wizard that talks to the logger itself: the document's own
    // handlers are taken off the manager and put back (installed when the
    // document is made, as are the other logger-connection hooks).
    std::function<void()> m_unregisterCommsEventHandlers;
    std::function<void()> m_reregisterCommsEventHandlers;
    void TakeCommsEventHandlersAway();
    void GiveCommsEventHandlersBack();
    // Runs a dialog or wizard that talks to the logger through handlers of
    // its own, the document's handlers off the manager meanwhile.
    template <class Run>
    auto WithoutCommsEventHandlers(Run&& run)
    {
        TakeCommsEventHandlersAway();
        struct SGiveBack
        {
            CKalvixDoc* doc;
            ~SGiveBack() { doc->GiveCommsEventHandlersBack(); }
        } giveBack{this};
        return run();
    }

    // --- SPC and trend analyses (kalvix_doc_spc.cpp)
    // The SPC wizard's start mode for an editing command and trend type.
    static int SpcWizardMode(UINT command, int trendType);
    int ComputeTrendAnalysis(CSimpleTrendAnalysis* trend, BOOL first);
    void ApplyDisplayOptionsToTrend(CSimpleTrendAnalysis* trend);
    void NewSpcAnalysis();
    void EditTrendAnalysis(UINT command);
    // Saves the current trend analysis; 1 when saved.
    int SaveTrendAnalysis(BOOL saveAs);
    void AddPendingTrendFile();
    void OpenTrendPointRun();
    // Lets the user pick files of a kind and opens each (trend analyses for
    // kind 11, runs otherwise); an open file becomes current.
    void OpenFilesOfKind(int kind);

    // --- the start-up screen (kalvix_doc_startup.cpp)
    // -1 without a product title (no screen, unless the installation has a
    // start-up menu of its own), else 2 whatever was chosen.
    int ShowStartupScreen();
    // What a result code of the start-up screen runs; nothing for a code it
    // does not list.
    void RunStartupChoice(int code);
    // The command a result code of the start-up screen runs, or 0 (a code
    // that runs a routine of its own, or none).
    static UINT StartupChoiceCommand(int code);
    // The load-profile wizard with an empty kept state.
    void ResetSurveySelection();
    void EditDownloadPlusSettings();
    void RunResetAndDownloadWizard();
    // The profile-load chain: the load-profile wizard, then its run
    // finished (kind 4; 15 after the reset-and-download wizard), the
    // oven-start tool (result 9999) or the download page, then the next
    // profile while the wizards succeed and the selection is not -1.
    void RunLoadProfileWizard();
    void FinishWizardProfile(int result, int kind, BOOL runAdded);
    void ContinueDownloadAfterOvenStart();
    // Names a finished run from the options' name pattern (the base name
    // when automatic naming does not apply; may be empty); fellBack tells
    // that the pattern gave no name of its own. By default MakeRunFileName.
    std::function<CString(const CVekfile* run, const CString& baseName, bool& fellBack)> m_makeRunFileName;
    CString MakeRunFileName(const CVekfile* run, const CString& baseName, bool& fellBack) const;
    // Starts the live session a reset asks for (multiple loggers, the
    // process file it takes, set-up name, correction file): by default
    // StartLiveSessionAfterReset.
    std::function<void(int, CProcessFile*, const CString&, const CString&)> m_startLiveSessionAfterReset;
    int m_nNextDownloadNumber = 1;
    WORD m_wDownloadLogger = 0;
    // The load-profile wizard's kept state.
    int m_nSurveySelection = 0;
    int m_nSurveySelection2 = 0;
    std::vector<int> m_surveySelection;

    // --- the analyses every run receives
    // Builds the catalogue for the product family from the options.
    int BuildAnalysisCatalogue();
    // The smaller catalogue of operator mode, from the operator's analysis
    // choices; the print options list its sets with the operator's choices.
    // 0, building nothing, without operator-mode choices or outside oven,
    // food and reflow installations.
    int BuildOperatorModeAnalysisCatalogue();
    CAnalysisCatalogue* GetCatalogue() const { return m_catalogue.get(); }
    // Writes the display options of the catalogue's analyses and sets, the
    // trend display options and the view-data settings into the options.
    // The document does so when it goes, unless told not to (a document
    // made for one task).
    void SaveDisplayOptions();
    void SetSaveSettingsOnClose(bool save) { m_bSaveSettingsOnClose = save; }
    // The display options of trend analyses, made with the catalogue.
    CTrendAnalysisDisplayOptions* GetTrendDisplayOptions() const { return m_trendDisplay.get(); }
    // The run checks: the catalogue makes the one of the installation.
    void AddRunCheck(CRunCheck* check);
    CRunCheck* GetRunCheck(int index) const;
    // A live run on a tab of its own has a check of its own while it is
    // live; every other run the installation's.
    CRunCheck* GetRunCheckFor(const CVekfile* run) const;
    // A live run now goes by another logger name: its check carries on
    // under the new name (a first name is adopted by the check itself).
    void LiveRunRenamed(const CVekfile* run, const CString& oldName);
    // A new check of the installation's kind, configured from the options.
    CRunCheck* CreateRunCheck() const;
    // The options' alarm switches ("CheckInternalTemp", "CheckBatteryCharge",
    // "CheckInvalidResults") and the loggers' internal-temperature limits.
    void ConfigureRunCheck(CRunCheck& check) const;
    void DeleteRunChecks();
    int GetCatalogueCount() const;
    // The catalogue's set at the index, or with fromCurrentRun the current
    // run's set there; null outside the catalogue's range or without a run.
    CResultsSet* GetCatalogueResultsSet(int index, BOOL fromCurrentRun) const;
    int FindCatalogueCategory(int category) const;
    int FindCatalogueResultsSet(int kind, int category, unsigned short type) const;
    void SetCatalogueAnalysesEnabled(int enabled);
    // The display options of the first catalogue analysis of the type and
    // instance (shared by every run's copy); null when none.
    CAnalysisDisplayOptions* FindCatalogueDisplayOptions(short type, int instance) const;
    // 0 when the run cannot take its analyses (see CAnalysisCatalogue).
    int AddDefaultAnalyses(CVekfile* run);
    // The reflow set of the run and its overlays built again from the recipe
    // (after its oven start or zones changed); the caller recalculates.
    void RebuildReflowResultsSets(CVekfile* run);
    // A run without a process file or oven gets empty ones, so that its set-up
    // and analyses can be attached.
    void SetUpProcessFileDefaults(CVekfile* run);
    // Brings a process file (the run's own when a run is given) into a
    // complete state for the product kind: zones limited and typed, the
    // recipe of the kind's class with one analysis-parameter set per kind
    // offered, usable product dimensions.
    void SetUpProcessFileDefaults(CVekfile* run, CProcessFile* file, bool fitProbeMap);
    // The standard product layout of a baseline survey.
    void SetUpBaselineSurveyProduct(CVekfile* run);
    // A baseline survey's run made ready when its wizard completes it: the
    // default process settings and the survey's probe layout; a run just
    // recorded with the logger also counts into its correction file's use.
    void CompleteBaselineSurveyRun(CVekfile* run, bool recorded);

    // --- the set-up of a run
    SSetUpHooks& GetSetUpHooks() { return m_setUpHooks; }
    // Gives the run a process file: the given one, one the user picks, one
    // loaded from the default path or else the default set-up; then the
    // recipe's oven start. False only without a frame or customisation.
    // With chosen, a copy of the set-up the user picked when asked (none
    // when the default was taken).
    bool AssignProcessFile(CProcessFile* file, CVekfile* run, bool ask, const CString& defaultPath,
                           bool reportLoadError, bool downloaded, bool useLoggerTrigger,
                           std::unique_ptr<CProcessFile>* chosen = nullptr);
    // True when a run's set-up is asked of the user (oven, product and
    // recipe apart when separately), not taken from the default.
    bool AsksSetUpChoice(bool* separately = nullptr) const;
    bool OpenProcessFile(CProcessFile* file, const CString& path, bool reportOpenError, bool warnReadOnly,
                         bool fitProbeMap);
    void FillDefaultProcessFile(CProcessFile* file, int probeCount, bool useLoggerTrigger);
    // Nonzero when methods 2, 4 or 5 set the run's oven start.
    int ApplyOvenStart(bool notifyViews, CVekfile* run, bool recalculate);
    void DetectOvenStartFromTrigger(int direction, CVekfile* run, bool notifyViews, bool recalculate);
    void DetectOvenStartAutomatically(int direction, CVekfile* run, bool notifyViews, bool recalculate);
    bool UseAnalysisZoom(const CVekfile* run) const;
    // The four parameters of the automatic oven-start detection.
    void GetOvenStartDetectionParameters(double& outer, double& inner, int& count, int& divisor) const;
    void OnApplyProcessFile();
    void OnEditProcessFile();
    // The run's properties; a process file changed there is installed in
    // the run, or its name, lock and analyses in a predicted profile's.
    void OnRunProperties();
    // What the run's properties grid shows beyond the run: the prediction
    // it was made from (when a predicted profile is shown), whether usage
    // totals are kept.
    SRunPropertiesContext RunPropertiesContext(const CVekfile& run, bool predictionShown) const;
    void ApplyProcessFileToPrediction(CVekfile* run, const CProcessFile& file);
    void OnSaveProcessFileAs();
    // The pages the process sheet of command ID_EDIT_PROCESS_FILE shows for the run and
    // a process file (the run's own when none is given; the bake-chart page
    // takes the catalogue's bake-chart display options).
    std::vector<SProcessSheetPage> GetProcessSheetPages(const CVekfile* run, const CProcessFile* file = nullptr) const;
    // The pages for a process file edited alone (no run).
    std::vector<SProcessSheetPage> GetProcessFileSheetPages(const CProcessFile* file) const;
    // The process sheet over a set-up file opened alone
    // (setup/kalvix_doc_setup_files.cpp): a process file, an oven (told
    // whether it is characterised), a product (told whether its board still
    // needs its import). True when the user confirmed.
    bool EditProcessFile(CProcessFile& file);
    bool EditOven(CProcessFile& file, bool characterised);
    // A recipe with an oven made to match it.
    bool EditRecipe(CProcessFile& file);
    // A board file: edited (or, made from its IDF files, in the board
    // wizard), or with the second filter its stored profile as a new run.
    void OpenBoardProduct();
    bool EditProduct(CProcessFile& file, bool boardPending);

    // --- carrying a run over to a new set-up
    // A file from elsewhere keeps its area and solar windows as times since
    // the probes' first samples and they are moved into the run's time here;
    // a copy of the run's own set-up edited on the run (windowsInRunTime)
    // already holds them in the run's time and keeps them as they are.
    void ApplyProcessFileToRun(CVekfile* run, CProcessFile* file, bool windowsInRunTime = false);
    // A set-up chosen in a wizard page for the current run: a copy becomes
    // the run's process file, the default analyses and a recalculation
    // follow and the views are told. False without a current run or when
    // the set-up could not be given.
    bool ApplySetUpToCurrentRun(const CProcessFile& file);
    // "No process file" for the current run: it goes on with the default
    // set-up (no process file named), its analyses and results made again.
    bool RemoveProcessFileFromCurrentRun();
    void ApplyRecipeToRun(CVekfile* run, const CProcessFile* file);
    void SyncProductProbeMap(CProduct* product, CVekfile* run);
    // A product that took another's probe map follows the run's probes
    // (entries renumbered by probe number, its alignment settings kept);
    // the run's probe alignment and the views are refreshed.
    void MatchProbeMapToRun(CProduct* product, CVekfile* run);
    void SetProductProbePositionUse(CProduct* product, CVekfile* run);
    void AddDefaultOvenZones(COven* oven);
    bool IsMultiLoggerMode() const { return m_bMultiLogger; }
    void SetMultiLoggerMode(bool on) { m_bMultiLogger = on; }
    int GetTemperatureUnit() const;
    // An empty recipe and product of the classes of the installation's
    // product kind; the caller owns them.
    CRecipe* CreateDefaultRecipe() const;
    CProduct* CreateDefaultProduct() const;
    // Hands the run model the callbacks through which it makes every new
    // product and recipe, so that they are of the installation's kind; the
    // pair replaces any installed before and is removed with the document.
    void InstallFactoryHooks();
    // The document's own behaviour behind its replaceable hooks, installed
    // when it is made: the logger connection's prompts and handlers, the
    // live session's loop, start and restore, the naming of new runs.
    void InstallDownloadHooks();
    void InstallLiveSessionHooks();
    // After a language switch: the analyses of the catalogue and of every
    // open run take their names and descriptions, and the analysis sets their
    // names, again from the string ids they were made from (texts typed in
    // are kept); then the frame title is set again.
    void ReloadAnalysisNames();
    void CreateViewDataParameters();
    CViewDataAnalysisParameters* GetViewDataParameters() const { return m_viewData.get(); }

    // --- the prediction entry
    // The first entry that holds a prediction, and its index (null and -1
    // when there is none).
    CPredictor* FindPredictor(int* index = nullptr) const;
    // A prediction entry exists and is the current entry.
    bool IsCurrentPrediction() const;
    // The kind the prediction was made as (0 a recipe search or a file, 1 a
    // given recipe, 2 from the current run, 3 from it under process limits);
    // 0 without a prediction.
    int GetPredictionMode() const;

    // --- trend analyses
    // The trend analysis of an entry (-1 the current one); null for any
    // other kind of entry.
    CSimpleTrendAnalysis* GetTrendAnalysis(int index) const;
    CSimpleTrendAnalysis* GetCurrentTrendAnalysis() const { return GetTrendAnalysis(-1); }
    bool IsCurrentTrendAnalysis() const { return GetCurrentTrendAnalysis() != nullptr; }
    // The analysis type behind the current trend analysis' parameter set at
    // the item; 99 without a current trend analysis or such a set.
    int GetTrendAnalysisType(int item) const;
    // A new, empty trend analysis appended without a path and made current.
    CSimpleTrendAnalysis* AddTrendAnalysis();
    // Opens a trend analysis file as a new current entry; 0 when it cannot
    // be read (the new entry goes again).
    int OpenTrendAnalysis(const CString& path);
    // Takes one run file out of the current trend analysis (messages 692 or
    // 2713 when it cannot).
    void RemoveTrendFile(int fileIndex);
    // Selects the results set (for a trend analysis: its parameter set) the
    // views show.
    void SelectResultsSet(int index);
    // Saves the trend analysis of an entry through its file routine; with
    // saveAs, or without a path, the routine asks for one. 1 on success.
    int SaveTrendEntry(int index, BOOL saveAs);
    // Reading and writing trend analysis files: the file routines plug in
    // here. Without them nothing is read or written (answer 0).
    struct STrendFiles
    {
        // (analysis, path) → non-zero when read.
        std::function<int(CSimpleTrendAnalysis*, const CString&)> load;
        // (analysis, saveAs) → non-zero when written; the analysis' file
        // path is then the written file.
        std::function<int(CSimpleTrendAnalysis*, BOOL)> save;
        // (analysis, run option) → non-zero when calculated; without it the
        // analysis loads and calculates its runs itself.
        std::function<int(CSimpleTrendAnalysis*, int)> calculate;
    };
    STrendFiles& GetTrendFiles() { return m_trendFiles; }

    // --- small services
    // Counts a new run into the thermocouple-use totals of its correction
    // files as the options say; 0 for no run.
    int UpdateRunThermocoupleUsage(CVekfile* run);
    // After a live session a wizard's reset started: the thermocouple use of
    // the runs from that entry on.
    void RecordSessionThermocoupleUsage(int firstEntry);
    // The developer options exist and their prediction switch is on.
    bool IsDeveloperOptionSet() const;
    int GetSelectedResultsSet() const { return m_nSelectedResultsSet; }
    void SetSelectedResultsSet(int index) { m_nSelectedResultsSet = index; }
    // The graph options' "UseOvenSettingsForFullZoom" while the set-up
    // feature (368) is shown and the current run is not of type 2; else 0.
    int GetCalculationOption() const;
    // The matrix of the last scanner import, one row per pixel of a scan
    // line and one column per scan line; empty before an import. The
    // scanner-data window shows it.
    CScannerDataGrid& GetScannerData() { return m_scannerData; }

    void AddView(IDocumentView* view);
    void RemoveView(IDocumentView* view);
    void UpdateAllViews(int hint, const CHintFlag* flag = nullptr);

    // --- entries
    int GetEntryCount() const { return static_cast<int>(m_files.size()); }
    CFileManager* GetEntry(int index);
    int GetCurrentIndex() const { return m_nCurrent; }
    CObject* GetCurrentObject() const;
    CString GetCurrentPath() const;
    void SetCurrentPath(const CString& path);
    // The path of the entry holding the object, current or not.
    void SetEntryPath(const CObject* object, const CString& path);
    // The run at an index (negative: the current entry); logger 0 is the run
    // itself, a logger on the ignore list gives null.
    CVekfile* GetVekfile(WORD logger = 0, int index = -1) const;
    CVekfile* GetEntryRun(int index) const;
    // The index of the entry that holds the object (-1: none).
    int EntryIndexOf(const CObject* object) const;
    bool FindOpenFile(const CString& path, int* index) const;
    BOOL SetCurrentEntry(int index);
    CVekfile* AddVekfile(const CVekfile* copyFrom);
    int CloseEntry(int index, BOOL selectNext, BOOL selectNextIfModified);
    // While the views are told an entry closes: its run or trend analysis
    // (null otherwise), which need not be the current entry's.
    const void* GetClosingEntryObject() const { return m_pClosingEntryObject; }
    // The windows acting on the entry's run (an editing tool, the analysis
    // tool windows, a print preview of it) closed before the run goes.
    void CloseWindowsOnEntry(int index);
    void CloseAllEntries();
    bool IsEntryModified(int index) const;
    // The times the entry was marked changed (0 for no entry).
    unsigned GetEntryChangeCount(int index) const;
    void AppendEntry(const CString& path, CObject* object);
    void RemoveEntry(int index);

    // --- modified state and tabs
    void UpdateEntryTitle(BOOL modified, int index);
    // A run entry's caption: its file's title, with as many of the folders
    // above it as tell it apart from another run's tab that would read the
    // same.
    CString RunCaptionOf(int index) const;
    CString GetRunTabSuffix(const CVekfile* run) const;
    void SetFrameTitle(const CString& title);
    void SetRunTabText(int index, const CString& caption, const CString& suffix);
    // Enables the run tabs; a live session keeps them off unless the
    // options allow other files beside it.
    void EnableRunTabs(BOOL enable);

    // --- ignored transmitters
    bool IsTransmitterIgnored(WORD id) const;
    void IgnoreTransmitter(WORD id, int value);
    void ClearIgnoredTransmitters() { m_ignored.clear(); }
    int CountIgnoredTransmitters(int value) const;
    // The run tab's commands in a live session of separate logger tabs
    // over the two-way protocol: the current tab's stopped transmitter, or
    // every transmitter the user stopped, back into the session.
    void ResumeCurrentTransmitter();
    void ResumeStoppedTransmitters();
    // The transmitter of the current entry's live run.
    WORD CurrentEntryTransmitter() const;

    // --- commands on the current run (kalvix_doc_run_commands.cpp)
    // The set-point mode (its corrected readings rounded to whole degrees)
    // on, after the user agreed, or off, for every run of its set.
    void SetCurrentRunSetPointMode(bool on);
    // A combined run (type 11) from the current run, as a new entry.
    void CreateCombinedRun();
    // Developer aids: memos at the first probe's peaks, and at the start and
    // end of each probe's time window from the fourth probe on.
    void MarkFirstProbePeaks();
    void MarkProbeWindows();

    // --- logger commands (kalvix_doc_logger_commands.cpp)
    // The communications set-up dialog (mode 1: searching for loggers at
    // once), the document's logger events left to it meanwhile.
    void RunCommunicationsSetup(int mode);
    // The logger's stored calibration certificates as the current run's
    // logger correction.
    void ReadLoggerCalibration();

    // --- opening, saving and closing
    int OpenVekfile(const CString& path);
    // A run file read into a run of its own, not listed among the entries,
    // set up and calculated as an opened run is (the trend chart's run
    // preview); null when it cannot be read or take its analyses.
    std::unique_ptr<CVekfile> LoadPreviewRun(const CString& path);
    // Opens a trend analysis, a run or (reflow) a prediction by what the file
    // holds; 0 when nothing was opened.
    int OpenFileByKind(const CString& path);
    // Opening the entry kinds other than runs: their own windows plug in here.
    struct SOpenByKind
    {
        std::function<int(const CString&)> trendAnalysis;
        std::function<int(const CString&)> prediction;
        std::function<void(const CString&)> profileAdjustedTemperature;
    };
    SOpenByKind& GetOpenByKind() { return m_openByKind; }
    // The command banks of a live session.
    void UpdateToolbarCommands();
    bool IsLiveEntry(int index) const;
    void SetLiveEntries(const std::vector<int>& entries) { m_liveEntries = entries; }
    void SetRealTimeSession(bool on) { m_bRealTime = on; }
    bool IsCurrentRunType4Or5() const;
    // The mark the prediction selection puts on runs of type 11: shown only
    // while the current run is of that type (the views hear hint 39).
    bool IsCurrentKindElevenRun() const;
    void SetKindElevenFlag(int value);
    bool IsKindElevenFlagShown() const { return m_bKindElevenFlag != 0 && IsCurrentKindElevenRun(); }
    // The commands of the run-tab menu: close, then resuming the current
    // live logger or the loggers the user stopped, when they apply.
    std::vector<UINT> GetRunTabMenuCommands() const;
    void SetSeparateLoggerTabs(bool on) { m_bSeparateLoggerTabs = on; }
    // The transmitter a live entry receives from.
    void SetEntryTransmitter(int index, WORD id);
    // The open runs an earlier monitoring session left live (kept so with
    // "AllowContinuousRealTimeAppend"): the next one may append to them.
    std::vector<int> CollectLiveRuns() const;
    int CountLiveRuns() const;
    // The session in hand carries on in those runs instead of a new one.
    bool IsAppendingLiveRuns() const { return m_bRealTimeWithoutRun; }
    // A new sample-interval segment on every probe of the run and of its
    // live set, opening now (in whole seconds, on a multiple of the
    // interval) after the last one; its interval the last one's, or the
    // wanted one when that is shorter (1000 ms for a run without segments).
    void StartIntervalSegment(CVekfile* run, const CMilliseconds* wanted);
    // The run of the live entry a transmitter feeds, or null.
    CVekfile* FindTransmitterRun(WORD id) const;
    // The run a live logger's samples go to, as far as it has one: the
    // session's run, the overlay of a logger sharing it, or its own entry;
    // null when none (nothing is made or assigned).
    CVekfile* FindLiveLoggerRun(WORD id) const;
    // The open run whose run id is the id (a negative id counts as 0), or
    // null.
    CVekfile* FindVekfileById(int id) const;
    // A telemetry packet of a live logger: in real-time mode with "EnableOPC"
    // on, its readings go to the logger's OPC items.
    void PublishTelemetryToOPC(WORD transmitter, const CPacketData& packet);
    void OpenFilesFromDialog(int kind);
    // Command ID_OPEN_RUN_AS_OVERLAY: a chosen run file read and laid over the
    // current tab's run, which is marked modified; no entry opens for the
    // file, which goes into the recent files under its own name.
    void OpenRunAsOverlay();
    void OpenRecentFile(UINT command);
    // A path from outside the document (command line, drop, reopening).
    BOOL OpenFromOutside(const CString& path);
    int SaveCurrentVekfile(BOOL saveAs, int fileKind);
    // Saves the prediction entry to its path (asking for one when it has
    // none or with saveAs); 1 on success (message 1090 with the path on a
    // failure).
    int SavePrediction(BOOL saveAs);
    int SaveAll();
    int QuerySaveAll();
    BOOL CanCloseFrame();
    // Closing while a live session runs: the user confirms (with the
    // real-time password when "EnterPasswordWhenClosingRealTime" asks for
    // it), the session stops and the close is asked again until it ended.
    void AskToStopLiveSessionForClose();
    bool IsCloseRetryPending() const { return m_closeRetryTimer != nullptr; }
    // Recovers auto-saved live runs, else reopens up to count recent files
    // (missing or unreadable ones are passed over); always 1 once the
    // document has its options.
    int ReopenFilesAtStartup(int count);
    // The runs the telemetry auto-save files kept, file by file: every file
    // is tried, and only those that could be read are deleted afterwards
    // (message 1756 for one that cannot be deleted). The number of runs
    // taken into the document (message 1557 when any).
    int RecoverAutoSavedRuns();
    struct SAutoSaveRecovery
    {
        // The auto-save files of the run-file folder, in order; the runs of
        // one file (the caller owns them until they are taken) and 0 when
        // the file could not be read; deleting a file (false when it stays).
        // Unset, the telemetry auto-save file's own functions are used.
        std::function<std::vector<std::string>()> listFiles;
        std::function<int(const std::string& path, std::vector<CVekfile*>& runs)> recoverFile;
        std::function<bool(const std::string& path)> deleteFile;
    };
    SAutoSaveRecovery& GetAutoSaveRecovery() { return m_autoSave; }
    // The live session's telemetry auto-save file, made afresh when
    // "CreateAutosaveTelemetryFile" is on (else none); while it is open it
    // records the set-up the user chooses for a run and the corrections
    // given to it.
    void CreateTelemetryAutoSaveFile();
    const CTelemetryAutoSaveFile* GetTelemetryAutoSaveFile() const { return m_pTelemetryAutoSave.get(); }
    // The auto-save files this program's sessions wrote, deleted once the
    // program closes normally (every run saved or declined): only a crash
    // or a kill leaves them for the next start to recover. Files left by an
    // earlier start that could not be read are not this program's and stay.
    void DeleteSessionAutoSaveFiles();
    int AddToRecentFiles(const CString& path, const CString& name);

    // --- logger events and downloads (kalvix_doc_download.cpp)
    // The application's communications manager (not owned; null without).
    void SetCommsManager(CCommsManager* manager) { m_pCommsManager = manager; }
    CCommsManager* GetCommsManager() const { return m_pCommsManager; }
    // The document's handlers of the logger's events, registered at the
    // manager where not registered yet (a second call adds only what is
    // missing); unregistered while a dialog with handlers of its own talks
    // to the logger. The handler ids in registration order (-1: none).
    static constexpr int kCommsHandlerCount = 15;
    void RegisterCommsEventHandlers(CCommsManager* manager);
    void UnregisterCommsEventHandlers();
    // Registers them again on the manager they were registered with.
    void ReregisterCommsEventHandlers();
    int GetCommsHandlerId(int index) const;
    // A data record added to the run a transfer fills outside a live
    // session: with "RealTimeUpdate" its views are redrawn now and then.
    void RefreshRunBeingRead(CVekfile* run, const CLogger* logger);
    // The run a transfer fills, shown as far as it is read: on the extents
    // of its readings so far (its full zoom renewed), when it is shown.
    void ShowRunRead(CVekfile* run);
    // The run the logger's events concern: outside a live session the run
    // of that logger number in the current entry.
    CVekfile* FindTelemetryRun(WORD transmitter, int* runIndex, int* recordIndex) const;
    // The logger of the current run file that a download's events fill (0
    // the run itself; a member of a multi-logger file by its number).
    void SetDownloadLogger(WORD logger) { m_wDownloadLogger = logger; }
    WORD GetDownloadLogger() const { return m_wDownloadLogger; }
    // The download command: every run the logger holds into a run file of
    // its own, set up, analysed and named; the user saves it.
    void DownloadLogger();

    // --- the reset (document/kalvix_doc_reset.cpp)
    // The reset command (also the command line's verb and the device
    // manager's request): the connected logger is reached, read, set up on
    // its family's reset screen and programmed; busy meanwhile, and nothing
    // at all while busy already. Before the reset erases runs that were not
    // downloaded the user is asked, and may have them downloaded first: the
    // logger is then downloaded and the reset starts again.
    void ResetLogger();
    // The profile wizard programs the logger itself; afterwards the live
    // session its reset asks for starts with the set-up it chose (a process
    // file without an oven is dropped); nothing after a cancel.
    void RunProfileWizard();
    // What a reset screen gave back: shown 0 for a logger type without a
    // screen, accepted 0 when the user cancelled it.
    struct SResetScreenAnswer
    {
        int shown = 0;
        int accepted = 0;
        int liveNow = 0;
        int liveLater = 0;
        int mainsAnswer = 1;
        // The completion dialog's type-19 note: the logger has
        // thermocouple interface units.
        int completion = 0;
    };
    // The reset screen of the logger type on the link (the logger's
    // attributes choose a screen's first layout); the live interval it asks
    // for becomes the live sample interval.
    SResetScreenAnswer ShowResetScreen(int loggerType, ICommsLink* link, const CLoggerAttributes* attributes);
    // The reset screen a wizard's battery page offers: the one Reset Logger
    // shows for the logger on the link, chosen and laid out alike; IDOK when
    // accepted. The wizard programs the logger itself.
    int ShowWizardResetScreen(ICommsLink* link);
    // The live sample interval a reset left (ms; 100 until a screen gives
    // its own).
    long long GetLiveSampleInterval() const { return m_liveSampleInterval; }
    // The reading, the screen and the programming of a reached logger:
    // IDOK when the logger was programmed; by default the progress dialogs
    // and the screen.
    std::function<int(CCommsManager* manager, CLogger* logger)> m_programConnectedLogger;

    // --- the live session (document/kalvix_doc_realtime.cpp)
    // A live session: a live run in a tab of its own grows with every
    // packet until the session stops. After a reset the logger sends over
    // the connection the reset left in place (it was programmed to send
    // while it records); a monitoring session listens to a radio receiver
    // (or Bluetooth). Takes the process file (may be null). 1 when a
    // session ran.
    // A calibration file named loads into the live run (message 2480 when it
    // cannot be read; the session goes on without it). With askForSetUp a
    // run without a given file asks for its set-up as a download does
    // (not with a tab per logger).
    int StartRealTimeAfterReset(CProcessFile* file, const CString& setUpName, bool monitoring = false,
                                const CString& calibrationFile = CString(), bool askForSetUp = false);
    // The live run's probes and intervals as the reset programmed them. A
    // radio run of a two-way logger takes every probe when
    // "DownloadInternalTemperature" is on, each probe's own interval and
    // then the internal-temperature channel after its probes; any other
    // takes the probes recorded at the first interval, with that interval
    // (not for a two-way logger over its lead: it tells its own). The
    // product's labels last.
    void PrepareLiveRunFromReset(CVekfile* run, const CResetParameters& parameters, bool radio, bool twoWay) const;
    // Whether the run records the logger's internal-temperature channel:
    // "DownloadInternalTemperature", never during a uniformity survey; the
    // battery channel is not recorded live.
    void SetInternalTemperatureChannels(CVekfile* run) const;
    // The same for every live run, and the logger is told which channels
    // to send.
    void ApplyInternalTemperatureChannels(CLogger* logger);
    // Command "Start Monitoring": a monitoring session through the radio
    // receiver. Refused while live or busy; a logger answering where the
    // receiver was expected is reported and starts nothing.
    void StartMonitoring();
    // A serial-port session switches to a plugged-in USB radio receiver
    // (unless "IgnoreUSBReceiver"); with resume the receiver network takes
    // the receiver's channel, or the receivers it reports when the network
    // knows none: 1 when the network changed.
    int ConfigureUsbReceiver(CCommsManager* manager, int resume);
    // A radio session after a reset (sampling mode 2): once the logger is
    // off the port (asked once), the live run listens to the receiver.
    // Takes the process file. 1 when a session ran.
    int StartLiveSessionWhenUnplugged(CProcessFile* file, const CString& setUpName,
                                      const CString& calibrationFile = CString(), bool askForSetUp = false);
    // The live session a reset asks for, by the programmed sampling mode:
    // none (0), over the connection (1, 3; several loggers are heard as a
    // monitoring session) or by radio once unplugged (2). Takes the file.
    void StartLiveSessionAfterReset(int multipleLoggers, CProcessFile* file, const CString& setUpName,
                                    const CString& calibrationFile = CString());
    // Command "Stop Monitoring": ends the session; the live run stays open
    // as a tab (closed without a question when it received nothing).
    void StopRealTime(int code);
    // The run the session fills; null outside a session.
    CVekfile* GetLiveRun() const;
    // A USB device came or went: a radio receiver plugged in while a
    // monitoring session still waits for its first packet suspends the
    // session (its live runs kept) and asks the main window to resume it
    // on the receiver 2 s later; one pulled out during a receiver session
    // and plugged in again restores the session's telemetry; with
    // "AttemptToRecoverUSBCommsDuringTelemetry" a USB logger that comes
    // back without a receiver does too.
    void HandleDeviceChange();
    // "Resume Telemetry on USB RX": a suspended session listens again, on
    // the receiver when one is plugged in. 1 when a session ran.
    int ResumeRealTimeModeOnUSBReceiver();
    bool IsLiveSessionSuspended() const { return m_bLiveSuspended; }

    // --- the live session's pop-ups (document/kalvix_doc_realtime_alarms.cpp)
    // The alarms a run's check raised, in order: alarms in the alarm
    // window, alerts in the alert window, both queued while an alarm
    // window is open.
    void RaiseRealTimeAlarms(CVekfile* run, const std::vector<CAlarm>& alarms);
    // A pop-up was closed: the queued alerts up to the next queued alarm,
    // and that alarm; entries of runs closed meanwhile are dropped.
    void ShowNextRealTimeAlarm();
    // An alarm or alert on screen: the count and last description items of
    // the logger that raised it, with "EnableOPC" on.
    void PublishAlarmTags(const CAlarm& alarm, const CVekfile* run, const CString& text);
    // The count-down alert: shown by the count-down alerts, closed by the
    // operator (the count-down goes on to its next stage).
    void ShowCountDownAlert(const CString& text, bool dateTimePrefix, int countDownSeconds, bool showRemaining);
    void EndCountDownAlert();
    // The live pop-ups stay open as ordinary windows, no longer above all
    // others.
    void RestackAlertWindows();
    // A session starts: the alarm, alert and count-down windows close and
    // no alarm stays queued.
    void ClearRealTimePopUps();
    CCountDownAlertsManager* GetCountDownAlerts();
    // A telemetry status of the live session: the run's check may raise
    // alarms on it (battery, internal temperature, lost packets).
    int OnTelemetryStatus(const SCommsManagerEvent& event);
    // With the developer's "SaveDiagnostocInformation", "Diagnostic.txt" in
    // the run-file folder is emptied when a session starts and every status
    // of the session is added: the sequence numbers missed before it (or
    // its failed check) and its text, each piece time-stamped when asked.
    void CreateDiagnosticFile();
    void WriteTelemetryDiagnostics(const CTelemetryStatus* status);
    // The pop-ups' state (none before the first alarm or count-down).
    const SKalvixDocRealTimeAlarms* GetRealTimeAlarms() const { return m_pRealTimeAlarms.get(); }
    // The live run of a transmitter: the first logger heard (in a survey
    // that names its loggers, the wizard's first) fills the session's run,
    // every further one a run of its own, made on its first packet (with
    // create) as an overlay of the session's run in the wizard's order, or
    // on a tab of its own with separate logger tabs. Null outside a session
    // and for an ignored transmitter.
    CVekfile* LiveRunForTransmitter(WORD id, bool create);
    // The entry that shows a live run (an overlay's: its base run's); -1.
    int LiveEntryOf(const CVekfile* run) const;
    // A radio transmitter announced: the packets that follow are its.
    int OnTransmitterChange(const SCommsManagerEvent& event);
    // A logger of the two-way protocol starts sending another profile
    // during a live session: a run of one logger is finished and the new
    // profile's readings go into a new run on a tab of its own (not for the
    // slot-list loggers, nor for a run of several loggers); a monitored
    // run's time base starts a segment for the new profile.
    int OnProfileStarted(const SCommsManagerEvent& event);
    // The new run that follows a finished live run on its tab's place in the
    // session: its entry index, or -1 when none could be made.
    int ContinueLiveRunInNewRun(CVekfile* base, int baseIndex);
    // A transmitter the session meets for the first time, with its run: a
    // line of the real-time tool and its OPC items; nothing the second time.
    void AnnounceLiveTransmitter(WORD id, CVekfile* run);
    // An appending session's runs and their sets' loggers, announced at its
    // start.
    void AnnounceSessionTransmitters();
    // The logger of a session after a reset, announced at its start.
    void AnnounceResetSessionLogger();
    // The live-data loop on the logger, returning when the session ends (by
    // default the logger's transfer loop in telemetry mode); replaceable for
    // tests.
    std::function<int(CLogger* logger)> m_runLiveLoop;
    // Restoring a live session's telemetry on the device that came back (0
    // the USB logger, 1 the radio receiver); by default the communications
    // manager's. Replaceable for tests.
    std::function<void(int deviceIndex)> m_restoreLiveTelemetry;
    // Whether a logger (not a radio receiver) answers on the logger
    // object's connection; the connection is closed again.
    bool IsLoggerAnswering(CLogger* logger);
    // "Unplug the logger": true for Yes; No says nothing starts.
    bool AskToUnplugLogger();
    int ProgramConnectedLogger(CCommsManager* manager, CLogger* logger);
    // Set while a reset runs beside a receiver session on a manager of its
    // own: the receiver's radio settings the reading is given come from the
    // receiver network (null when it holds none), since the session keeps
    // its receiver.
    bool m_bResetBesideReceiverSession = false;
    // The ready prompt of a reset ended with the key for a simulated logger.
    bool m_bSimulatedResetRequested = false;
    // The user chose to download the logger's runs before the reset erases
    // them.
    bool m_bDownloadBeforeReset = false;
    // What the user set up on the reset screen before asking to download
    // the runs first, and the logger it was for: the reset after the
    // download opens its screen on these, not on the logger's old set-up.
    std::shared_ptr<CResetParameters> m_resetChoicesBeforeDownload;
    CString m_resetChoicesLogger;
    // One pass of the reset command.
    void ResetLoggerOnce();
    // The mode flag the reset screens are shown with (1: simulated logger).
    int m_nResetScreenModeFlag = 0;
    // The reset of the simulated logger of the last-used type, when no
    // logger answers: its screen, then the programming dialog.
    int ResetSimulatedLogger(CCommsManager* manager);
    std::shared_ptr<CRax21> m_sessionReceiverSettings;
    // Download-plus: one run of the logger (the run index in: the one to
    // read, 0 the first; out: the next, -1 when none follows; the run count
    // and list filled at the first) into a new current run file set up with
    // the given process file; 1 when a run was downloaded and finished.
    int DownloadPlusRun(const CString& setUpName, int* runIndex, int* runCount, std::vector<unsigned>* runs);
    // The download-plus command: every run of the logger downloaded, named,
    // saved and printed in turn.
    void OnDownloadPlusManager();
    // The selected runs of the list (bit i of the mask: position i), each
    // into a new run file, merged into one with combine; 0 when aborted.
    int DownloadRuns(int count, unsigned mask, int combine, const std::vector<unsigned>& runs);
    // A new current run file for a download with its set-up and analyses,
    // titled "Download %d" in a multi-run download, else "Untitled"; null
    // when none could be made.
    CVekfile* CreateDownloadVekfile(int multiRun);
    // The entry of a run the download made and did not fill closes
    // unasked, whichever entry is current.
    void CloseDownloadEntry(CVekfile* run);
    // A new run set up as every downloaded run before its readings arrive:
    // the given process file, else the default set-up (flags: report a load
    // error, downloaded, use the logger's trigger). False when it could not.
    bool SetUpRunFile(CVekfile* run, CProcessFile* file, const CString& name, int reportLoadError, int downloaded,
                      int useLoggerTrigger);
    // After the readings arrived: set-up, defaults, analyses, name; the run
    // is left modified.
    // The developer's wave-solder probe distance on a reflow installation's
    // run (the RQ7300's with its pallet), where one is set.
    void ApplyWaveSolderProbeDistance(CVekfile* run) const;
    // Test installations: a type-10 logger's run starts where its clock trigger was set.
    void ApplySpecialTestModeStart(CVekfile* run) const;
    // The limits the installation keeps for a new run (a simplified
    // variant's levels, probe names and limits), given to a downloaded and
    // an imported run alike.
    void ApplyInstallationLimits(CVekfile* run);
    // What an edit of the run's readings changed, against the readings
    // before it, in words for its audit entry (probes, times, values).
    CString DescribeReadingsEdit(const CVekfile& run, const SRunReadingsState& before) const;
    // The set-up asked for once in a download of several runs: whether the
    // user was asked, and what was chosen (none: the default).
    struct SDownloadSetUp
    {
        bool asked = false;
        std::unique_ptr<CProcessFile> chosen;
    };
    // With a download's set-up, a run after the one it was asked for takes
    // a copy of the set-up chosen (or the default) without asking again.
    void FinishDownloadedRun(CVekfile* run, int autoName, int askSetUp, const CString& setUpName,
                             int reportSetUpError, int keepName, SDownloadSetUp* downloadSetUp = nullptr);
    void AnalyseDownloadedRun(CVekfile* run, int autoName, int applyDownloadOptions, int keepName);
    // With "AutoExportResultsAfterDownload": the current run's results into
    // a text file, its name offered in the run-file folder.
    void ExportResultsAfterDownload();
    // The corrections offered for a run being finished (only while a
    // transfer step runs, for oven, furnace, solar and reflow, with the
    // option on and a correction feature shown): the chosen measurement
    // correction file replaces the run's, the chosen logger files become its
    // logger correction; the entry is then marked modified.
    void PromptForCorrectionFactors(CVekfile* run, BOOL recalculate, BOOL updateViews, int runIndex,
                                    const std::vector<CCalCertInfo*>* certificates);
    static bool IsCorrectionPromptProduct(int productFamily);
    // Furnace installations: audit entries for the run's loggers (with the
    // multi-logger set's members) whose calibration is due, and for a survey
    // run's loggers without a calibration date; the number recorded.
    int CheckLoggerCalibrationDates(CVekfile* run, bool wholeSet);
    // Whether a download asks the user for oven, product and recipe.
    bool ShouldAskForSetUp() const;
    // The automatic name of a downloaded run from the options' naming rule;
    // where the rule gives only the plain default, keepName leaves the
    // run's own name. A real name becomes the entry's path.
    void NameDownloadedRun(CVekfile* run, bool keepName);
    // Connects to the logger for a download (or a reset) and reads its
    // attributes, with the Bluetooth logger's choice first when asked; up to three silent retries while a USB logger
    // is plugged in, then the ready prompt (with askToRetry the question
    // whether to try again, for a command that downloads nothing). Null when
    // the user gave up. A download's logger is let go once read, a reset's
    // stays connected.
    CLogger* ReachLoggerForDownload(CCommsManager* manager, bool chooseBluetooth, bool forReset = false,
                                    bool askToRetry = false);
    // The runs a download reads: the count and the logger's runs (the run
    // slots of the slot-list types); true for a multi-run download.
    bool ListLoggerRuns(CCommsManager* manager, CLogger* logger, int* count, std::vector<unsigned>* runs,
                        bool* unanswered = nullptr);
    int GetNextDownloadNumber() const { return m_nNextDownloadNumber; }
    bool IsTransferStep() const { return m_bTransferStep; }
    // Asked when the logger does not answer (IDCANCEL ends the download,
    // IDOK tries again): the ready prompt of a reset or a download.
    std::function<int(bool forReset, CCommsManager* manager)> m_loggerNotReadyPrompt;
    // The Bluetooth logger a download talks to (IDCANCEL ends the command);
    // by default the known loggers of the options, offered when several.
    std::function<int(CString& device, int& number)> m_bluetoothLoggerChoice;
    // Waits for a Bluetooth logger and reads its capabilities: -1 when the
    // user gave up, else whether they were read; by default the wait dialog.
    std::function<int(CLogger* logger, CLoggerCapabilities* capabilities, const CString& address)> m_bluetoothWait;
    // The Bluetooth logger chosen (it becomes the manager's device name);
    // false when the user cancelled.
    bool ChooseBluetoothDevice(CCommsManager* manager);
    // m_bluetoothWait: -1 when the user gave up.
    int WaitForBluetoothLogger(CLogger* logger);

    // --- busy and live state
    bool IsBusy() const { return m_bBusy; }
    void SetBusy(bool busy) { m_bBusy = busy; }
    bool IsRealTimeModeActive() const { return m_bRealTime || m_bMonitoringSession; }
    bool IsMonitoringSession() const { return m_bMonitoringSession; }
    // A live session is running and its logger object listens through a
    // radio receiver rather than to a logger of its own.
    bool IsReceiverSessionActive() const;
    // The live recordings of real-time mode (the session's live entries)
    // and what the archive of live runs reads of them (kalvix_doc_archive.cpp).
    int GetLiveRecordingCount() const { return IsRealTimeModeActive() ? static_cast<int>(m_liveEntries.size()) : 0; }
    int GetLiveRecordingRunIndex(int recording) const
    {
        return recording >= 0 && recording < GetLiveRecordingCount() ? m_liveEntries[static_cast<size_t>(recording)] : -1;
    }
    // A live run saved by the periodic archive: recorded by whoever is at
    // the program, checked once more, no longer live, a run downloaded from
    // its logger, calculated. Its live check goes on with the fresh run.
    void FinishArchivedRun(CVekfile* run);
    // The fresh run recording on after an archive: the overlays that are
    // not loggers of its set are dropped, and it takes the document's
    // default analyses.
    void PrepareArchiveLiveRun(CVekfile* run);
    // A live run saved by the archive and given a fresh run in its place:
    // what the session keeps of the old run follows the new one.
    void OnLiveRunArchived(const CVekfile* old, CVekfile* fresh);
    // The name of a new live session's run: with "SaveDataPeriodically" on
    // (and no uniformity survey) "ArchiveFilenamePrefix" (string 2583 when
    // empty) and the time, else the live-run title and the time.
    CString GetSessionArchiveName() const;
    bool IsUniformitySurveyRunning() const;
    // --- the temperature-uniformity survey (document/kalvix_doc_survey.cpp)
    // resume 0 runs the wizard, 1 takes the set-up stored for a resume;
    // 0 when the stored set-up must stay for a later resume.
    int StartSurvey(int resume);
    // The stored set-up's folder (the program folder; empty: never stored).
    void SetSurveyFolder(const CString& folder);
    bool HasUnfinishedSurvey() const;
    // Loads the stored set-up and resumes it; true when it may be deleted.
    bool ResumeSurvey();
    void DeleteSurveyState();
    SKalvixDocSurvey& GetSurvey();
    // Fits a run that receives live data into the survey's set of runs; the
    // run the caller goes on with (null without a frame or a run).
    CVekfile* SurveyAttachLoggerRun(CVekfile* run, int redraw);
    // Whether the probes of several live loggers are numbered one after
    // another: the survey's setting while one runs, else the option's.
    int GetRenumberLiveProbesSetting() const;
    void RenumberLiveProbes(int redraw);
    // The survey's correction for the logger of the run, by the logger's
    // place in the survey: its own (kind 1), the run's kept (3), or none;
    // 1 when a correction was set.
    int ApplySurveyLoggerCorrection(CVekfile* run);
    // The offsets the options keep for that logger (not a copy), given the
    // record's calibration date and certificate text on their first probe
    // set; null without a record or offsets.
    CMeasurementCorrection* GetStoredLoggerOffsets(const CString& loggerName);
    // The same for the run's logger; null for a run without a logger name.
    CMeasurementCorrection* GetStoredLoggerOffsetsForRun(const CVekfile* run);
    // The stored information of the run's logger: its calibration date and
    // certificate text go to the run; in a food installation its stored
    // offsets become the run's logger correction and the run is corrected
    // again (1; 0 when nothing was corrected).
    int ApplyLoggerOffsets(CVekfile* run);
    // The live tool windows (live/kalvix_doc_live_tools.cpp): a session's
    // start resets them, its end hides them.
    // The raw telemetry window of the service staff: shown (every live
    // session from now on hands it the telemetry frames) or hidden (the
    // frames stop until the next session).
    void ShowRawTelemetryWindow(int show);
    // The live session's frames to the raw telemetry window, once it was
    // shown.
    void FeedRawTelemetryWindow();
    void ResetLiveTools();
    void HideLiveTools();
    // Whether a live logger's data have started; no live-session records
    // are kept yet.
    bool HasLiveDataStarted() const { return false; }
    bool IsRealTimeToolShown() const { return m_realTimeToolShown; }
    bool IsLiveMeasurementsShown() const { return m_liveMeasurementsShown; }
    // Saves the live recordings at the options' period while real-time mode
    // runs; made on first use.
    CArchiveManager& GetArchiveManager();
    bool IsLoggerBusy() const { return m_bBusy || IsRealTimeModeActive(); }
    bool IsAnyAnalysisToolOpen() const { return m_bSetPointSelectionOpen || m_bAnalysisToolOpen1 || m_bAnalysisToolOpen2; }
    bool IsOvenStartToolOpen() const { return m_bOvenStartToolOpen; }
    void SetOvenStartToolOpen(bool open) { m_bOvenStartToolOpen = open; }

    // --- the loading and recalculation of a run: one place each, so that
    // the run model's own operations plug in here.
    // A file that reads only in part opens with the message naming what was
    // lost; damaged (when given) tells so, and the message then says that
    // the run is read-only.
    static bool LoadRunFile(CVekfile* run, const CString& path, CString& error, bool* damaged = nullptr);
    // A run just opened: at most kMaxOverlaysKept overlays, the full zoom
    // (or the zoom it was saved with) and its results; hints 1 and 0.
    void RecalculateOpenedRun(CVekfile* run);
    // A run new to the views (downloaded, surveyed, a live session's end,
    // imported, pasted, converted, merged): its full and analysis zooms
    // worked out from its own readings, shown whole (in its analysis zoom
    // when asked) and its results calculated. Every way a new run comes in
    // goes through here, so that it is never shown on the axes of the run
    // shown before it.
    void RecalculateNewRun(CVekfile* run, bool analysisZoom = false);
    // The run recalculated as the record says (its zooms, its results sets
    // unless a live run, its results). 0 for no run.
    int RecalculateVekfile(CVekfile* run, const SRunRecalculation& how);
    // Runs of at least this many readings (probes × samples) calculate off
    // the window's thread when the recalculation allows it; 0 never.
    static constexpr long long kBackgroundCalculationReadings = 2'000'000;
    void SetBackgroundCalculationThreshold(long long readings) { m_backgroundReadings = readings; }
    // Whether results of the run (any run with null) are being calculated
    // off the window's thread.
    bool IsCalculatingResults(const CVekfile* run = nullptr) const;
    // Waits for the calculations off the window's thread and swaps their
    // results in; the number swapped in.
    int FinishResultsCalculations();
    // A run saved, printed or exported carries the complete results of its
    // present settings: a calculation of it still running off the window's
    // thread is waited for and swapped in first.
    void CompleteResultsOf(const CVekfile* run);
    // The same with the argument list of SRunRecalculation::FromArguments.
    int RecalculateVekfile(CVekfile* run, BOOL recalculate, BOOL useProcessZoom, int first, int byCategory,
                           int category, BOOL update, BOOL keepZoom, BOOL force);
    // After the run's properties changed: recalculated, redrawn (a live run
    // with flag 8192 and hint 33, else flag 32), the current entry marked.
    void OnVekfilePropertiesChanged(CVekfile* run, BOOL recalculate);
    // A run's process file refreshed from its recipe: always with the
    // developer refresh, else only wave-solder runs whose set-up asks for it.
    void UpdateProcessFileRecipe(CVekfile* run);
    void SetDeveloperRefresh(bool on) { m_developerRefresh = on; }
    // What the options ask of a run that was opened or downloaded.
    void ApplyOpenOptions(CVekfile* run, BOOL skip);
    // The options' custom axis units merged into the run and its overlays.
    void ApplyAxisCustomUnits(CVekfile* run) const;
    // With "DisableProbesOnDownload": the probes that recorded nothing are
    // switched off.
    void DisableProbesOnDownload(CVekfile* run) const;
    // Warns about invalid results of an opened run (oven installations with
    // both warnings on); always 0.
    int CheckVekfileOven(CVekfile* run);
    // The text about invalid results (empty when the run has none); by
    // default InvalidResultsText.
    std::function<CString(const CVekfile*)> m_invalidResultsText;
    // The probes whose values include readings that are not set, one line
    // each; empty when every probe is complete.
    static CString InvalidResultsText(const CVekfile* run);
    // After the temperature unit or a password setting changed: every run
    // with measurement corrections or rounding corrects its probes again for
    // the unit and is recalculated.
    void ApplyCorrectionSetting();
    void ApplyInternalTemperatureOption(CVekfile* run);
    // Commands ID_SAVED_ZOOM_FIRST to ID_SAVED_ZOOM_LAST and ID_GRAPH_TEMPERATURE.
    void ShowSavedZoom(int number);
    void ShowTemperatureGraph();
    // The oven-start tool: made by the factory from the dialog template and
    // the mode; FALSE when it is open already or cannot open.
    BOOL OpenOvenStartTool(int mode);
    // The set-point selection of a uniformity survey: the set point made
    // current, the zoom kept only when it shows the whole set point, the
    // window made by the factory (told whether it is the last set point).
    // A survey without set points sets the run's survey flags instead.
    BOOL OpenSetPointSelection(int setPoint, BOOL lastFlag);
    // The window of the set point the range panel opens on, and the window
    // it stored told in the run's audit trail when it differs.
    void RememberSurveyWindow(int setPoint);
    void RecordSurveyWindowEdit(CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters, int setPoint);
    void CloseSetPointSelection();
    // The set-point range dialog closed (its set point, direction and
    // whether it finished or was cancelled): the next set point's dialog
    // while the survey goes on; a finished survey marks the run changed and
    // drops the copy taken before it; a cancelled one puts that copy back.
    void FinishSetPointSelection(bool cancelled, int setPoint, bool back, bool finished, bool inTurn);
    // The open range dialog closed without storing (its run is closing).
    void DiscardSetPointSelection();
    bool IsSetPointSelectionOpen() const { return m_bSetPointSelectionOpen; }
    // sequence: the set points one after another, as after a survey.
    std::function<void(int setPoint, bool last, bool sequence)> m_setPointSelectionFactory;
    std::function<void()> m_discardSetPointSelection;
    // The set point's windows as dragged on the graph, for the open dialog.
    std::function<void(double startMs, double endMs, double secondStartMs, double secondEndMs)> m_setPointRangeDragged;
    std::function<std::unique_ptr<IRunEditTool>(int dialogTemplate, int mode)> m_ovenStartToolFactory;
    // Only for a current run of type 11: marked, recalculated keeping its
    // zoom, hint 9 whose flag tells the flag and whether it has results sets.
    void RecalculateKindElevenRun(BOOL flag);

    // --- the analysis tool windows the analysis view opens
    // (kalvix_doc_analysis_tools.cpp)
    // The area-under-curve options of the current run's area analysis.
    void OpenAreaOptionsWindow();
    void CloseAreaOptionsWindow();
    // The uniformity page of the current run's solar uniformity analysis.
    void OpenSolarUniformityWindow();
    void CloseSolarUniformityWindow();
    // The range the user dragged on the graph: the area range to the open
    // area-under-curve options, the solar range to the open uniformity
    // options (nothing when the window is not open).
    void SetAreaOptionsTimeWindow(double startMs, double endMs);
    void SetSolarUniformityTimeWindow(double startMs, double endMs);
    // The graph's range of analysis type 12 (area) or 27 (solar) dragged.
    void ForwardAnalysisRangeDrag(int analysisType, double startMs, double endMs);
    // A survey set point's window and second window dragged while its
    // range dialog is open.
    void ForwardSetPointRangeDrag(double startMs, double endMs, double secondStartMs, double secondEndMs);
    // An option window changed the recipe: the current run's analyses of
    // the type calculated again, the pages refreshed.
    void RecalculateAnalysisOfType(int analysisType);
    // The reflow baseline-survey wizard on the current run.
    void RunReflowBaselineSurveyWizard();
    // The wizard itself: (main window, run) -> its modal result. Empty: the
    // command does nothing.
    void SetReflowBaselineSurveyWizard(std::function<int(QWidget*, CVekfile*)> wizard)
    {
        m_reflowBaselineSurveyWizard = std::move(wizard);
    }
    CAreaUnderCurveAnalysisOptionsDlg* GetAreaOptionsWindow() const { return m_pAreaUnderCurveOptions; }
    CAnalysisPropertyPageSolarUniformity* GetSolarUniformityWindow() const { return m_pSolarUniformityPage; }

    // --- what the main view asks of the document
    CCustomizeableFeatures* GetCustomizeableFeatures() const { return m_features; }
    // A prediction with the recipe picked in the prediction pane (wParam, 0,
    // 0, lParam); the prediction commands plug in here. Its result.
    std::function<int(WPARAM, int, int, LPARAM)> m_predictWithSelectedRecipe;
    // The real-time tool window of the older telemetry system marked for a
    // refresh and redrawn; false when none is made.
    bool RefreshRealTimeToolWindow();
    // Whether the live session's logger is heard through radio receivers:
    // 1, 0, or -1 without a logger object.
    int LiveLoggerReceiverUse() const;

    // --- the run-editing tools
    // The tool takes the document's ownership; the run tabs are disabled
    // while it is open. FALSE when a tool of the kind is open already.
    BOOL OpenEditTool(ERunEditTool kind, std::unique_ptr<IRunEditTool> tool);
    BOOL IsEditToolOpen() const;
    bool IsProbeAlignmentToolOpen() const { return IsEditToolOpen(kToolProbeAlignment); }
    bool IsOverlayAlignmentToolOpen() const { return IsEditToolOpen(kToolOverlayAlignment); }
    bool IsToleranceCurveEditorOpen() const { return IsEditToolOpen(kToolToleranceCurves); }
    bool IsEditToolOpen(ERunEditTool kind) const { return m_tools[kind] != nullptr; }
    // Ends the open tool: discard puts its changes back (Cancel, and every
    // command before it starts), keeping leaves them (OK; mode is the
    // oven-start tool's method).
    void CloseEditTools(BOOL discard = TRUE, int mode = -1);
    // The recalculation of the current run after an edit, and where the kept
    // oven-start values reach the run: one place each, so that the run
    // model's operations plug in here.
    // Recalculates the run keeping the zoom shown; redraw sends hint 1, with
    // flag 32 when hintFlag is set.
    void RecalculateAndRedraw(CVekfile* run, BOOL hintFlag, BOOL markModified, BOOL redraw, int index);
    int GetRecalculationCount() const { return m_recalculations; }
    // Brings the current run into view for a tool: fit, the extents with
    // room around them (zoom mode 3, hint 2); else, when forced or the run's
    // first start lies outside the user zoom, the whole run.
    void ZoomForTool(BOOL fit, BOOL force);
    std::function<void()> m_continueDownload;
    // The graph reports the drag of a tool's cursor here; the open tool
    // follows it.
    void OnEditCursorMoved(int line, long long timeMs);
    // The graph changed a curve of the open tolerance-curve editor: closing
    // it puts the curves back on Cancel and recalculates the run either way,
    // whatever the editor itself noticed.
    void SetEditModified(int modified) { m_bEditModified = modified != 0; }
    bool IsEditModified() const { return m_bEditModified; }
    // The start the oven-start tool's OK chose, kept while its mode is
    // active; ending the mode with start type 0 or 1 makes the time the
    // run's origin, with 3 the origin goes where the probes reach the
    // temperature.
    void SetPendingOvenStartTime(const CMilliseconds& time);
    void SetPendingOvenStartTemperature(double celsius);

    static constexpr int kMaxOverlaysKept = 10;

    // --- the live-measurements window of a live session: none until the
    // session makes it (hidden); the document owns it.
    CLiveMeasurementsDlg* GetLiveMeasurementsWindow() const { return m_pLiveMeasurements.get(); }
    void SetLiveMeasurementsWindow(CLiveMeasurementsDlg* window) { m_pLiveMeasurements.reset(window); }

    // --- single loggers of a live session (document/kalvix_doc_logger_runs.cpp)
    // The loggers still delivering data: every live run of the session (the
    // session's run, the members of its set and the runs on tabs of their
    // own) whose transmitter is not ignored; 0 outside real-time mode.
    int GetCollectingLoggerCount() const;
    // The live readings made again from the run they show, after a logger
    // left the set (their tabs and cells may name it).
    void InvalidateLiveDisplay();
    // The furnace-survey analysis of each of the run's results sets takes
    // the flags 127 (on) or 0.
    void SetFurnaceSurveyAnalyses(BOOL on, CVekfile* run);

private:
    // Defined in kalvix_doc.cpp, so that this header need not know the window.
    struct SLiveMeasurementsDeleter
    {
        void operator()(CLiveMeasurementsDlg* window) const;
    };
    std::unique_ptr<CLiveMeasurementsDlg, SLiveMeasurementsDeleter> m_pLiveMeasurements;
    // Defined with the pop-ups, so that this header need not know them.
    struct SRealTimeAlarmsDeleter
    {
        void operator()(SKalvixDocRealTimeAlarms* alarms) const;
    };
    std::unique_ptr<SKalvixDocRealTimeAlarms, SRealTimeAlarmsDeleter> m_pRealTimeAlarms;
    SKalvixDocRealTimeAlarms& RealTimeAlarms();

private:
    // The wait cursor for the life of the object (long operations of the
    // document): the program's one busy cursor.
    using CWaitCursorScope = CWaitCursor;

    // The factory handlers: kind 1 answers a default object through made;
    // any other kind is not handled.
    int MakeFactoryProduct(const SFactoryRequest<CProduct>& request);
    int MakeFactoryRecipe(const SFactoryRequest<CRecipe>& request);
    void RegisterCommands();
    void RegisterCommandRules();
    void RegisterDisplayCommands();
    void RegisterRunEditingCommands();
    void RegisterLoggerCommands();
    void RegisterRunCommands();
    void RegisterReportCommands();
    void RegisterImportCommands();
    void RegisterHelpCommands();
    void RegisterNoticeCommands();
    void RegisterLiveToolCommands();
    void RegisterSetUpFileCommands();
    std::vector<SProcessSheetPage> ProcessSheetPagesFor(const CVekfile* run, const CProcessFile* file) const;
    // After a change of language: the live windows built again in the new
    // language, showing what they showed.
    void RebuildLiveTools();
    bool m_realTimeToolShown = false;
    bool m_liveMeasurementsShown = false;
    void RegisterSetupWizardCommands();
    // The thermocouple (or logger) corrections of every run of a
    // multi-logger set in one dialog: action 1 chooses, 2 clears.
    void EditMultiLoggerCorrections(bool logger, int action);
    // After a correction of the current run changed: the readings corrected
    // again, the run marked changed, its results calculated anew and shown.
    void RecalculateCorrectedRun(CVekfile* run);
    // A correction command on the current run: the command runs, and when it
    // changed a correction of the run or of its overlays the corrections
    // before it are kept for Edit > Undo.
    void ChangeCorrectionsUndoably(const std::function<void(CVekfile*)>& change);
    // Edit > Undo of a correction change: the corrections put back, the
    // thermocouple use moved back with the run's probe calibration, the run
    // corrected and calculated again.
    void UndoCorrectionChange(CVekfile* run, const SRunCorrectionsState& before);
    // The logger correction of a two-board logger: a file per board, its
    // probes following the boards before it.
    void ApplyBoardCorrectionFactors(CVekfile* run);
    void RegisterStartupCommands();
    void RegisterSpcCommands();
    void RegisterSurveyCommands();
    void RegisterUniformitySurveyCommands();
    // The live survey's run and checks before its first packet, each
    // packet's survey work, and the survey applied to a finished run.
    void PrepareSurveyLiveRun(CVekfile* run);
    // Returns the run the caller goes on with: a set put in the survey's
    // order holds its loggers' runs afresh.
    CVekfile* SurveyLiveDataArrived(CVekfile* run);
    // The survey's live checks judge the set's readings so far.
    void EvaluateSurveyLiveCheck(CVekfile* base);
    // The live set holds every logger of the survey, in its order: its
    // analyses, corrections, results, checks, auto-save headers and live
    // windows follow; the run of the logger heard now.
    CVekfile* SurveyLoggerSetComplete(CVekfile* base, int redraw);
    // The real-time tool is refreshed at the live loop's next messages.
    void PostRealTimeToolUpdate();
    void FinishSurveyRun(CVekfile* run, const SSurveyRunFinish& how);
    // Writes the resume point; a failure is told once a survey.
    bool SaveSurveyResumePoint();
    // After a live survey's session: the run that was recorded gets the
    // survey; the result StartSurvey returns.
    int EndLiveSurvey(int entriesBefore, bool resume);
    // The results step of a radio survey on the session's run (its entry);
    // false when it was cancelled and the survey ends there.
    bool RunSurveyResultsStep(int sessionEntry);
    void RegisterPredictionCommands();
    void RegisterPredictionFileCommands();
    // Stops (false) or resumes (true) the document's handling of the
    // logger's events around a window that talks to the logger itself.
    void SetLoggerEventHandling(bool on);
    void RegisterToleranceCurveCommands();
    std::function<bool(const CString&)> m_openFile;
    std::function<bool(const std::string&, const std::vector<std::string>&)> m_startProgram;
    SChartClick GetClampedChartClick() const;
    int m_nZoomZone = 0;   // the oven zone the last zoom to the next zone showed
    SApplicationHooks m_appHooks;
    std::unique_ptr<IReportWizardWindow> m_pReportWizard;
    bool m_bStoppingRealTime = false;
    // A live session is being started: from the start's first step until
    // the session's transfer loop takes over (questions asked and the logger
    // talked to on the way); another reset must wait for it.
    bool m_bLiveSessionStarting = false;
    // The last telemetry status counted more than one packet still queued:
    // the graph does not follow each packet until the queue is worked off.
    bool m_bTelemetryBacklog = false;
    // Sends the main window its close again while a session it stopped for
    // closing ends.
    std::unique_ptr<QTimer> m_closeRetryTimer;
    int m_predictorState = 0;
    // Run-model operations of the set-up, in one place.
    static long long RunAdjustOvenStartTime(CVekfile* run, long long timeMs);
    static void RunDetectOvenStart(CVekfile* run, int direction, double outer, double inner, int count,
                                   int divisor);
    static void RunUpdateFromProcessFile(CVekfile* run);
    static void RunAlignToleranceCurve(CVekfile* run, CToleranceCurve* curve);
    // One inclusion flag per probe: the run's enabled state, else the
    // product's map, else 1.
    static void RunSizeWaveSolderProbes(CWaveSolderAnalysisParameters* wave, const CVekfile* run,
                                        const CProduct* product, int probes);
    static void RunCarryBakeChartFileName(CRecipe* target, const CRecipe* edited);
    // The reflow set follows the recipe's limit and reflow temperatures;
    // true when its time-above level took the reflow temperature.
    static bool UpdateReflowSetFromRecipe(CResultsSet* set, const CReflowRecipe& recipe);
    // The product kind's adjustments of one analysis-parameter set of a
    // recipe (made: the set was just created with its class defaults).
    void AdjustRecipeSet(CAnalysisParameters* set, int kind, int instance, bool made, const CVekfile* run,
                         const CProduct* product, int probes) const;
    // The run files the user picks in the open dialog of the kind.
    std::vector<CString> ChooseRunFiles(int kind) const;
    // After an edit tool closed: a live run goes back to its full zoom
    // (hint 2).
    void ShowLiveRunWhole(CVekfile* run);
    // A run of type 7 gives the companion run it owns a copy of its oven
    // (when the companion has a process file).
    static void CopyOvenToCompanion(CVekfile* run);
    bool RunCountsForSaving(const CVekfile* run) const;
    int SaveRun(CVekfile* run, BOOL saveAs, int fileKind);
    int AskToSave(int index, const CString& name, bool allowMissingMessage);
    // A changed prediction (message 1076) and a changed board of it
    // (message 1379, the board a calibration fitted): saved, let go or kept
    // open (0) as the user answers; 1 when the entry may close.
    int AskToSavePrediction(int index);
    // A furnace installation's operator run never saved is saved by the
    // operator wizard's save page, which names and places it; whether it was.
    bool SavesThroughOperatorWizard(const CVekfile* run) const;
    int SaveThroughOperatorWizard(CVekfile* run);

    IRunTabHost* m_frame = nullptr;
    CGlobalOptions* m_options = nullptr;
    int m_productFamily = 2;
    bool m_simplifiedProcessEditing = false;
    int m_specialTestMode = 0;
    int m_variantStartupMenu = 0;
    CString m_productTitle;
    std::vector<IDocumentView*> m_views;
    CCustomizeableFeatures* m_features = nullptr;
    std::unique_ptr<CAnalysisCatalogue> m_catalogue;
    std::unique_ptr<CViewDataAnalysisParameters> m_viewData;
    std::unique_ptr<CTrendAnalysisDisplayOptions> m_trendDisplay;
    STrendFiles m_trendFiles;
    std::vector<std::unique_ptr<CRunCheck>> m_runChecks;
    std::unique_ptr<IArchiveDocument> m_archiveDocument;
    std::unique_ptr<CArchiveManager> m_archiveManager;

    std::vector<CFileManager> m_files;
    int m_nCurrent = -1;
    int m_nSelectedResultsSet = 0;
    std::vector<std::pair<WORD, int>> m_ignored;

    SSetUpHooks m_setUpHooks;
    bool m_developerRefresh = false;
    SOpenByKind m_openByKind;
    SAutoSaveRecovery m_autoSave;
    std::vector<int> m_liveEntries;
    std::vector<std::pair<int, WORD>> m_entryTransmitters;
    bool m_bSeparateLoggerTabs = false;
    const CGlobalDebugOptions* m_debugOptions = nullptr;
    bool m_bMultiLogger = false;
    bool m_bSaveSettingsOnClose = true;
    bool m_bBusy = false;
    std::shared_ptr<SKalvixDocSurvey> m_survey;
    bool m_bRealTime = false;
    int m_bKindElevenFlag = 0;
    bool m_bMonitoringSession = false;
    bool m_bSetPointSelectionOpen = false;
    // The run the open range dialog works on (compared, never followed).
    const CObject* m_pSetPointSelectionRun = nullptr;
    // The run or trend analysis being closed while the views are told.
    const void* m_pClosingEntryObject = nullptr;
    bool m_bAnalysisToolOpen1 = false;
    bool m_bAnalysisToolOpen2 = false;
    bool m_bOvenStartToolOpen = false;
    CMilliseconds m_pendingOvenStartTime;
    double m_pendingOvenStartCelsius = 0.0;
    // Applies the pending start for the start type the tool closed with.
    void ApplyPendingOvenStart(CVekfile* run, int type);
    // A live survey's set-point times move with the run's time base when its
    // oven start (first start time `before` until now) moved.
    void FollowOvenStartInSurveyCheck(CVekfile* run, const CMilliseconds& before);
    int ApplyRecipeOvenStart(bool notifyViews, CVekfile* run, bool recalculate);
    bool m_bEditModified = false;
    bool m_bZoneLengthToolOpen = false;
    std::unique_ptr<IRunEditTool> m_tools[kToolCount];
    int m_recalculations = 0;
    CScannerDataGrid m_scannerData;
    // Whether the run's results may calculate off the window's thread.
    bool CalculatesOffUiThread(const CVekfile* run) const;
    void CalculateOffUiThread(CVekfile* run, const SRunRecalculation& how);
    void TakeBackgroundResults(CVekfile* run, CVekfile& calculated);
    long long m_backgroundReadings = kBackgroundCalculationReadings;
    std::unique_ptr<CBackgroundRunCalculation> m_background;

    // --- logger events and downloads
    int OnCommsEvent(int handler, const SCommsManagerEvent& event);
    // A data packet of the live session: into the live run, the auto-save
    // file and the views.
    int OnTelemetryData(const SCommsManagerEvent& event);
    // The logger's profiles during a live session: the run's probes and
    // time base before its first readings, a new interval segment when the
    // logger's interval changes; the real-time tool hears the interval.
    int OnSampleProfileKnown(const SCommsManagerEvent& event);
    // The logger's details during a live session: into the run, and its
    // name to the real-time tool.
    int OnLiveLoggerDetailsKnown(const SCommsManagerEvent& event);
    void AskLiveRunCorrections(CVekfile* run);
    // The real-time tool in use gets a line for a transmitter's run, and a
    // transmitter's status.
    void ShowLiveTransmitter(const CVekfile* run);
    void ShowLiveStatus(const CVekfile* run, CTelemetryStatus* status);
    // One OPC item of the logger of a live run, with "EnableOPC" on.
    void PublishLiveLoggerItem(const CVekfile* run, int property, long value);
    void PublishLiveLoggerItem(const CVekfile* run, int property, const CString& text);
    // The auto-save file's interval line of a run's logger, once a session.
    void NoteAutoSavedInterval(const CVekfile* run, long long intervalMs);
    std::vector<WORD> m_autoSavedIntervals;
    // The transmitters the real-time tool was told of this session.
    bool m_bRawTelemetryLogging = false;
    std::vector<WORD> m_liveToolTransmitters;
    // --- each logger's set-up in a session with a tab per logger: asked
    // once a session, when the logger tells its name, after the handler
    // that heard it has returned (never inside the telemetry's handling),
    // one logger at a time in the order they were heard. The question
    // holds nothing up: the session goes on reading, showing and checking
    // what the loggers send while it is open, and the answer goes to the
    // run that has been filling meanwhile.
    void QueueLiveLoggerSetUp(const CVekfile* run);
    void PostLiveLoggerSetUps();
    void AskQueuedLiveLoggerSetUps();
    // The answer to the open question (choice.built is the caller's).
    void LiveLoggerSetUpAnswered(WORD id, int result, SProcessChoice& choice);
    // A question still open as the session ends is closed unanswered (a
    // suspended session asks it again when it resumes).
    void CloseLiveLoggerSetUpQuestion(bool askAgain);
    void ApplyLiveLoggerSetUp(CVekfile* run, int entry);
    std::vector<WORD> m_liveSetUpsQueued;
    std::vector<WORD> m_liveSetUpsAsked;
    bool m_bLiveSetUpsPosted = false;
    bool m_bAskingLiveSetUp = false;
    QWidget* m_liveSetUpQuestion = nullptr;
    WORD m_liveSetUpQuestionLogger = 0;
    // The logger the set-up question is for, named in the chooser.
    CString m_setUpLoggerName;
    // An answer given already, which AssignProcessFile takes instead of
    // asking (the set-up question of a live logger, asked without holding
    // the session).
    std::optional<std::pair<int, SProcessChoice>> m_answeredSetUp;
    // --- a live logger falling silent (kalvix_doc_live_watch.cpp): one not
    // heard for longer than its interval allows (twice its interval, in whole
    // seconds, at least one) is told: the status bar names it and the time of
    // its last data, the real-time tool marks its panel, its OPC items say it
    // stopped and its values are left uncertain, and what it sent stays in
    // its run (the auto-save file written out). Heard again, it goes on and
    // is told as well. The watch runs from the session's first data to its
    // end.
    struct SLiveLoggerHeard
    {
        const CVekfile* run = nullptr;   // a run of the session (checked before use)
        DWORD tick = 0;                  // when it was last heard
        double time = 0;                 // the same as a date and time
        bool silent = false;
    };
    void NoteLiveLoggerHeard(const CVekfile* run);
    void CheckLiveLoggersHeard();
    void TellLiveLoggerSilence(const CVekfile& run, SLiveLoggerHeard& heard, bool silent);
    // The graph's live title says whether a logger is not heard.
    void ShowLiveSilenceInGraph();
    void StopLiveLoggerWatch();
    // The run, when it is still one the session records.
    const CVekfile* FindSessionRun(const CVekfile* run) const;
    std::vector<SLiveLoggerHeard> m_liveHeard;
    std::unique_ptr<QTimer> m_liveWatchTimer;
    DWORD m_liveWatchLook = 0;           // when the watch looked last (0 not yet)
    // A stop code the logger (or the closing connection) reports during a
    // live session: kept for the end of the session.
    int OnLoggerStopped(const SCommsManagerEvent& event);
    // A radio receiver relayed a frame: the receiver network and the radio
    // tool hear of it (a receiver not in the network joins it).
    int OnRadioReceiverInfo(const SCommsManagerEvent& event);
    // The end of a live session: the live run finished and kept (or closed
    // when it received nothing), the flags and live windows cleared.
    void FinishLiveSession();
    // The end of one live run that heard something: stamped with its
    // operator, its check's end-of-run alarms raised, its loggers'
    // calibration dates checked, then set up and calculated as a recorded
    // run (its oven start, the set-up's defaults, the open options and the
    // analysis zoom). With an heir the run's live check goes on with that
    // run instead of ending with this one.
    void FinishLiveRun(CVekfile* run, bool shown, CVekfile* checkHeir = nullptr);
    // The current run set up anew with the file (null: the default set-up),
    // its analyses and results made again and the views told.
    bool SetUpCurrentRun(std::unique_ptr<CProcessFile> file);
    // A run heard through the radio receivers keeps their radio settings
    // (its own mode kept) and the ids of the receivers that were heard.
    void CopyReceiverInfoToRun(CVekfile* run) const;
    // The further loggers of a live tab's set aligned on its first
    // logger's start, once every one of them has readings.
    void AlignLiveLoggerSet(CVekfile* base);
    std::unique_ptr<CTelemetryAutoSaveFile> m_pTelemetryAutoSave;
    std::vector<std::string> m_sessionAutoSavePaths;
    int m_liveRunIndex = -1;
    // The transmitter whose packets come now (0 before any is announced).
    WORD m_wLiveTransmitter = 0;
    // Where a further logger's run goes in the survey's set: its place in
    // the wizard's list of loggers (-1 not listed or no survey).
    int SurveyLoggerRank(WORD id) const;
    CVekfile* AddLiveLoggerRun(CVekfile* base, WORD id);
    // The end of the session for the runs of further loggers.
    void FinishLiveLoggerRuns(int baseIndex);
    // The loggers on live tabs of their own: whether the tab's logger still
    // collects, how many do, and one logger's run ended alone (kept and
    // finished when it heard something, its tab closed when not).
    bool IsCollectingLiveTab(int index) const;
    int CountCollectingLiveTabs() const;
    void StopLoggerRun(int index, int code);
    // Every run still live ends as stopped by the user.
    int MarkTelemetryRunsStopped();
    // The loggers that ended alone during the session (the user's stop of
    // one logger, a logger's own stop while others collected), each with
    // its code.
    std::vector<std::pair<unsigned short, int>> TransmittersEndedAlone() const;
    // The live run carries loggers laid over it.
    bool LiveRunHasLoggerSet() const;
    // Runs whose thermocouples counted their use when their logger stopped
    // alone: the end of the session leaves them be.
    bool CountedWhenStopped(const CVekfile* run) const;
    std::vector<const CVekfile*> m_liveRunsCounted;
    // The live runs whose corrections were asked for this session.
    std::vector<const CVekfile*> m_liveRunsAskedCorrections;
    int m_livePacketsSinceFlush = 0;
    int m_liveStopCode = 0;
    // The checks of the live runs, each built from its run's recipe; the
    // loggers laid over a live run are watched by its check.
    std::vector<std::pair<const CVekfile*, std::unique_ptr<CRunCheck>>> m_liveRunChecks;
    void DropLiveRunCheck(CVekfile* run);
    // A new check of its own for a live run, watching its recipe's live
    // alarm rules.
    void StartLiveRunCheck(CVekfile* run);
    // The live run's check follows its new recipe: what it had not yet
    // shown goes, and its rules are those of the recipe.
    void RebuildLiveRunCheck(CVekfile* run);
    // The number the next live logger's tab shows.
    int m_nextLiveLoggerNumber = 1;
    // A session closed for a receiver change, its live runs kept.
    bool m_bLiveSuspended = false;
    // Set while a radio session listens for the logger just programmed: its
    // live run is laid out from the programmed settings.
    bool m_bListeningForProgrammedLogger = false;
    // A USB radio receiver was plugged in at the last device change.
    bool m_bUsbReceiverPresent = false;
    // The receiver was pulled out during a receiver session: plugged in
    // again, the session's telemetry is restored.
    bool m_bUsbRecover = false;
    void RestoreLiveTelemetry(int deviceIndex);
    CCommsManager* m_pCommsManager = nullptr;
    int m_commsHandlerIds[kCommsHandlerCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool m_bTransferStep = false;
    // The records added to that run since its views were last redrawn.
    const CVekfile* m_pRunBeingRead = nullptr;
    int m_nRecordsSinceRefresh = 0;
    // Records (packets) between redraws of a run being read, and the
    // auto-save's write limit outside a live display; set when a logger
    // names itself (0: by the logger's protocol).
    int m_nPacketsBetweenRefreshes = 1000;
    long long m_liveSampleInterval = 100;
    // A live session that appends to a run already open.
    bool m_bRealTimeWithoutRun = false;
    // The runs an ended session left live for appending, and those of the
    // appending session that have had no packet yet.
    // (kept as the entries' objects: a closed entry's goes by its address)
    std::vector<const CObject*> m_appendableLiveRuns;
    std::vector<const CObject*> m_appendAwaitingData;
    void KeepRunForAppending(const CVekfile* run);
    void ForgetAppendableRun(const CObject* run);
    // The live session's places of its runs after entry index closed.
    void ForgetClosedLiveEntry(int index);
    // The collected runs become the session's live runs; false when none.
    bool BeginAppendedSession();
    // The first packet into an appended run: its new segment starts then.
    void BridgeAppendGap(CVekfile* run);
    // The end of the session for an appended run (kept, whatever it heard).
    void FinishAppendedRun(CVekfile* run);

    // --- analysis tool windows
    CAreaUnderCurveAnalysisOptionsDlg* m_pAreaUnderCurveOptions = nullptr;
    CAnalysisPropertyPageSolarUniformity* m_pSolarUniformityPage = nullptr;
    std::function<int(QWidget*, CVekfile*)> m_reflowBaselineSurveyWizard;
};
