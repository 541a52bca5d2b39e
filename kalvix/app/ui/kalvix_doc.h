// The one document of the main program: the ordered list of open entries
// (runs), the current entry, opening, saving and closing them, and the hints
// it sends its views. The main frame shows one tab per entry in list order.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/ui/command.h"

#include <functional>
#include <memory>
#include <vector>

class CObject;
class CVekfile;
class CProduct;
class CRecipe;
class CGlobalOptions;
class CResultsSet;
class CViewDataAnalysisParameters;
class CAnalysisCatalogue;
class CCustomizeableFeatures;
class QWidget;

// One open entry: the file's path (empty when never saved), the object the
// document owns, when it was added, and whether it was changed.
class CFileManager
{
public:
    CFileManager() = default;
    CFileManager(const CString& path, CObject* object);
    CString GetPath() const { return m_path; }
    void SetPath(const CString& path) { m_path = path; }
    CObject* GetObject() const { return m_object; }
    void SetObject(CObject* object) { m_object = object; }
    const COleDateTime& GetAdded() const { return m_added; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    CString m_path;
    CObject* m_object = nullptr;
    COleDateTime m_added;
    bool m_modified = false;
};

// A refinement of a view hint: one flag word.
struct SHintFlag
{
    DWORD flags = 0;
};

// What the document tells its views.
class IDocumentView
{
public:
    virtual ~IDocumentView() = default;
    virtual void OnUpdate(int hint, const SHintFlag* flag) = 0;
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
};

enum ERunEditTool : int {
    kToolOvenStart = 0,
    kToolProbeAlignment,
    kToolOverlayAlignment,
    kToolToleranceCurves,
    kToolZoneLengths,
    kToolCount
};

// View hints.
enum EViewHint : int {
    kHintRedraw = 1,
    kHintDownloaded = 10,
    kHintClosing = 11,
    kHintEditToolClosed = 12,
    kHintPredictionLeft = 13,
    kHintAdded = 25,
    kHintCurveEditingEnded = 38,
};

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
    void SetProductTitle(const CString& title) { m_productTitle = title; }
    void SetCustomizeableFeatures(CCustomizeableFeatures* features) { m_features = features; }

    // --- the analyses every run receives
    // Builds the catalogue for the product family from the options.
    int BuildAnalysisCatalogue();
    CAnalysisCatalogue* GetCatalogue() const { return m_catalogue.get(); }
    // 0 when the run cannot take its analyses (see CAnalysisCatalogue).
    int AddDefaultAnalyses(CVekfile* run);
    // A run without a process file or oven gets empty ones, so that its set-up
    // and analyses can be attached.
    void SetUpProcessFileDefaults(CVekfile* run);
    // An empty recipe and product of the classes of the installation's
    // product kind; the caller owns them.
    CRecipe* CreateDefaultRecipe() const;
    CProduct* CreateDefaultProduct() const;
    void CreateViewDataParameters();
    CViewDataAnalysisParameters* GetViewDataParameters() const { return m_viewData.get(); }

    void AddView(IDocumentView* view);
    void RemoveView(IDocumentView* view);
    void UpdateAllViews(int hint, const SHintFlag* flag = nullptr);

    // --- entries
    int GetEntryCount() const { return static_cast<int>(m_files.size()); }
    CFileManager* GetEntry(int index);
    int GetCurrentIndex() const { return m_nCurrent; }
    CObject* GetCurrentObject() const;
    CString GetCurrentPath() const;
    void SetCurrentPath(const CString& path);
    // The run at an index (negative: the current entry); logger 0 is the run
    // itself, a logger on the ignore list gives null.
    CVekfile* GetVekfile(WORD logger = 0, int index = -1) const;
    CVekfile* GetEntryRun(int index) const;
    bool FindOpenFile(const CString& path, int* index) const;
    BOOL SetCurrentEntry(int index);
    CVekfile* AddVekfile(const CVekfile* copyFrom);
    int CloseEntry(int index, BOOL selectNext, BOOL selectNextIfModified);
    void CloseAllEntries();
    bool IsEntryModified(int index) const;
    void AppendEntry(const CString& path, CObject* object);
    void RemoveEntry(int index);

    // --- modified state and tabs
    void UpdateEntryTitle(BOOL modified, int index);
    CString GetRunTabSuffix(const CVekfile* run) const;
    void SetFrameTitle(const CString& title);

    // --- ignored transmitters
    bool IsTransmitterIgnored(WORD id) const;
    void IgnoreTransmitter(WORD id, int value);
    void ClearIgnoredTransmitters() { m_ignored.clear(); }
    int CountIgnoredTransmitters(int value) const;

    // --- opening, saving and closing
    int OpenVekfile(const CString& path);
    int OpenFileByKind(const CString& path);
    void OpenFilesFromDialog(int kind);
    void OpenRecentFile(int index);
    // A path from outside the document (command line, drop, reopening).
    BOOL OpenFromOutside(const CString& path);
    int SaveCurrentVekfile(BOOL saveAs, int fileKind);
    int SaveAll();
    int QuerySaveAll();
    BOOL CanCloseFrame();
    int ReopenFilesAtStartup(int count);
    int AddToRecentFiles(const CString& path, const CString& name);

    // --- busy and live state
    bool IsBusy() const { return m_bBusy; }
    void SetBusy(bool busy) { m_bBusy = busy; }
    bool IsRealTimeModeActive() const { return m_bRealTime || m_bMonitoringSession; }
    bool IsLoggerBusy() const { return m_bBusy || IsRealTimeModeActive(); }
    bool IsAnyAnalysisToolOpen() const { return m_bSetPointSelectionOpen || m_bAnalysisToolOpen1 || m_bAnalysisToolOpen2; }
    bool IsOvenStartToolOpen() const { return m_bOvenStartToolOpen; }
    void SetOvenStartToolOpen(bool open) { m_bOvenStartToolOpen = open; }

    // --- the loading and recalculation of a run: one place each, so that
    // the run model's own operations plug in here.
    static bool LoadRunFile(CVekfile* run, const CString& path, CString& error);
    // A run just opened: at most kMaxOverlaysKept overlays, the full zoom
    // (or the zoom it was saved with) and its results; hints 1 and 0.
    void RecalculateOpenedRun(CVekfile* run);
    // The zooms (with recalculate: the full zoom, then the process zoom when
    // asked and longer than 0 ms, else the full zoom unless keepZoom and a
    // zoom mode other than 0), the results sets of the category (all with
    // byCategory 0) unless a live run without force, and with update the
    // run's results. 0 for no run.
    int RecalculateVekfile(CVekfile* run, BOOL recalculate, BOOL useProcessZoom, int first, int byCategory,
                           int category, BOOL update, BOOL keepZoom, BOOL force);
    // After the run's properties changed: recalculated, redrawn (a live run
    // with flag 8192 and hint 33, else flag 32), the current entry marked.
    void OnVekfilePropertiesChanged(CVekfile* run, BOOL recalculate);
    // Only for a current run of type 11: marked, recalculated keeping its
    // zoom, hint 9 whose flag tells the flag and whether it has results sets.
    void RecalculateKindElevenRun(BOOL flag);

    // --- the run-editing tools
    // The tool takes the document's ownership; the run tabs are disabled
    // while it is open. FALSE when a tool of the kind is open already.
    BOOL OpenEditTool(ERunEditTool kind, std::unique_ptr<IRunEditTool> tool);
    BOOL IsEditToolOpen() const;
    bool IsEditToolOpen(ERunEditTool kind) const { return m_tools[kind] != nullptr; }
    // Ends the open tool: discard puts its changes back (Cancel, and every
    // command before it starts), keeping leaves them (OK; mode is the
    // oven-start tool's method).
    void CloseEditTools(BOOL discard = TRUE, int mode = -1);
    // The recalculation of the current run after an edit, and where the kept
    // oven-start values reach the run: one place each, so that the run
    // model's operations plug in here.
    void RecalculateAndRedraw(CVekfile* run, BOOL recalculate, BOOL markModified, BOOL redraw, int index);
    int GetRecalculationCount() const { return m_recalculations; }
    std::function<void(CVekfile* run, int mode)> m_applyOvenStart;
    // Brings the current run into view for a tool: fit, the extents with
    // room around them (zoom mode 3, hint 2); else, when forced or the run's
    // first start lies outside the user zoom, the whole run.
    void ZoomForTool(BOOL fit, BOOL force);
    std::function<void()> m_continueDownload;

    static constexpr int kMaxOverlaysKept = 10;

private:
    void RegisterCommands();
    CString StoredNameOf(const CVekfile* run, const CString& path) const;
    bool RunCountsForSaving(const CVekfile* run) const;
    int SaveRun(CVekfile* run, BOOL saveAs, int fileKind);
    int AskToSave(int index, const CString& name, bool allowMissingMessage);

    IRunTabHost* m_frame = nullptr;
    CGlobalOptions* m_options = nullptr;
    int m_productFamily = 2;
    CString m_productTitle;
    std::vector<IDocumentView*> m_views;
    CCustomizeableFeatures* m_features = nullptr;
    std::unique_ptr<CAnalysisCatalogue> m_catalogue;
    std::unique_ptr<CViewDataAnalysisParameters> m_viewData;

    std::vector<CFileManager> m_files;
    int m_nCurrent = -1;
    std::vector<std::pair<WORD, int>> m_ignored;

    bool m_bBusy = false;
    bool m_bRealTime = false;
    bool m_bMonitoringSession = false;
    bool m_bSetPointSelectionOpen = false;
    bool m_bAnalysisToolOpen1 = false;
    bool m_bAnalysisToolOpen2 = false;
    bool m_bOvenStartToolOpen = false;
    bool m_bZoneLengthToolOpen = false;
    std::unique_ptr<IRunEditTool> m_tools[kToolCount];
    int m_recalculations = 0;
};
