// What windows below the application need of it, reached without including
// the application: the application installs its implementation at start-up,
// a test installs a fake (or none, and the windows do without).
//
// Give a window only what it uses; a new need gets a method here (with a
// default where a missing answer is harmless) and its implementation in
// kalvix/app/ui/kalvix_app_services.cpp.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <functional>

class CAnalysisParameters;
class CCommsManager;
class CGlobalDebugOptions;
class CGlobalOptions;
class COvenPassFailParameters;
class CProcessFile;
class CProduct;
class CVekfile;
class CUnitsFormatter;

class IAppServices
{
public:
    virtual ~IAppServices() = default;

    // --- help
    // Shows the help topic of a dialog (its resource id); FALSE when there is
    // no help or no topic for it.
    virtual BOOL ShowDialogHelp(UINT dialogId) = 0;
    // Whether the help has a topic of the dialog's own (what ShowDialogHelp
    // would find); TRUE where the answer is not known.
    virtual BOOL HasDialogHelp(UINT /*dialogId*/) const { return TRUE; }
    // Shows a help topic by its path in the help folder
    // ("Troubleshooting\\Logger_Comms_Problems.htm"); FALSE without help.
    virtual BOOL ShowHelpTopic(const CString& /*topic*/) { return FALSE; }
    // The help of a correction-factor dialog (of thermocouple corrections,
    // or of a logger's correction file): the application shows the topic
    // that fits its product; without one, the dialog's own.
    virtual BOOL ShowCorrectionFactorHelp(UINT dialogId, bool /*loggerFile*/) { return ShowDialogHelp(dialogId); }

    // --- settings: null before start-up has loaded them
    virtual CGlobalOptions* GetGlobalOptions() const = 0;
    virtual CGlobalDebugOptions* GetDebugOptions() const = 0;
    virtual CUnitsFormatter* GetUnitsFormatter() const = 0;

    // --- folders
    // The program's folder, without a trailing separator (where file
    // prompts start when they are given no folder).
    virtual CString GetProgramFolder() const = 0;
    // Where the program writes files of its own (logs, the known components,
    // the survey's resume file), without a trailing separator: the program
    // folder, or an installed program's folder in the user's data folder.
    virtual CString GetDataFolder() const = 0;

    // --- the logger: the application's communications manager, which the
    // wizards and dialogs talking to a logger run on (null: none).
    virtual CCommsManager* GetCommsManager() const { return nullptr; }
    // The process file of the document's current run (null: none), which a
    // live run of a wizard starts from.
    virtual const CProcessFile* GetCurrentProcessFile() const { return nullptr; }
    // The document's current run and the path it was opened from (null and
    // empty: none), which a wizard may propose.
    virtual const CVekfile* GetCurrentVekfile() const { return nullptr; }
    virtual CString GetCurrentVekfilePath() const { return CString(); }
    // Whether the document is in a live session (real-time or monitoring),
    // whose runs grow while it lasts.
    virtual bool IsDocumentInRealTimeMode() const { return false; }
    // A run about to be handed to the document: its process file completed
    // for the product kind and its probe map fitted (nothing without one).
    virtual void SetUpProcessFileDefaults(CVekfile* /*run*/) {}
    // A process file read from path (its errors reported) and completed as
    // the document completes the process files it opens: default zones,
    // the product kind's analysis sets (older kinds taken over). 1 loaded,
    // 0 not loaded, -1 without a document (the caller reads it itself).
    virtual int OpenProcessFileWithDefaults(CProcessFile* /*file*/, const CString& /*path*/) { return -1; }
    // The run's measurement corrections applied again to its readings.
    virtual void RefreshMeasurementCorrections(CVekfile* /*run*/) {}
    // A product that took another's probe map made to follow the run's
    // probes (its entries renumbered by the probes' numbers), then the run's
    // probe alignment and the views refreshed. Nothing without a document.
    virtual void MatchProbeMapToRun(CProduct* /*product*/, CVekfile* /*run*/) {}
    // The product's probe map given an entry for each probe of the run and
    // the run's use of probe positions (the document's rules for its
    // product family). Nothing without a document.
    virtual void SyncProductProbeMap(CProduct* /*product*/, CVekfile* /*run*/) {}
    // The oven pass/fail parameters in the calibration memory of the
    // manager's logger, read into or written from the object: 1 when done.
    virtual int ReadLoggerPassFailParameters(CCommsManager* /*manager*/, COvenPassFailParameters* /*parameters*/)
    {
        return 0;
    }
    virtual int WriteLoggerPassFailParameters(CCommsManager* /*manager*/, COvenPassFailParameters* /*parameters*/)
    {
        return 0;
    }

    // --- the user's customisation: whether a feature (its label id) is
    // shown; true when it is not listed or there is no customisation.
    virtual bool IsFeatureShown(int /*feature*/) const { return true; }

    // --- analysis-parameter files of the kinds kept in files of their own
    // (product value, F0, furnace survey): reads (open 1) the file the user
    // chooses into the set, or writes the set (open 0) to the file chosen;
    // fileName: in the proposed name, out the file. 1 when done, 0 when
    // cancelled, failed (the reason was shown) or not possible here.
    virtual int LoadOrSaveAnalysisParameters(int /*open*/, CAnalysisParameters* /*parameters*/,
                                             CString* /*fileName*/)
    {
        return 0;
    }

    // --- the main frame's status bar: pane 0 is the message area, pane 1
    // the read-out pane beside it (a chart's mouse position). The text is
    // in the program's 8-bit code page; FALSE when there is no main window
    // or no such pane.
    virtual BOOL SetStatusPaneText(int /*pane*/, const CString& /*text*/) { return FALSE; }
    // The message area's tooltip, for the message just shown: what a short
    // message means in full. A new message brings its own text back as
    // the tooltip.
    virtual BOOL SetStatusMessageTip(const CString& /*tip*/) { return FALSE; }
    // An edit a window made to the current run, which Edit > Undo takes back
    // by calling restore; nothing without a document.
    virtual void KeepRunEditForUndo(const CVekfile* /*run*/, std::function<void()> /*restore*/) {}
};

// The installed services, or null (before start-up, after exit, in tests
// that install none).
IAppServices* GetAppServices();
// Returns the previous services; the caller keeps ownership.
IAppServices* SetAppServices(IAppServices* services);

// Installs services for the lifetime of the object and puts the previous
// ones back afterwards (tests).
class CScopedAppServices
{
public:
    explicit CScopedAppServices(IAppServices* services) : m_previous(SetAppServices(services)) {}
    ~CScopedAppServices() { SetAppServices(m_previous); }
    CScopedAppServices(const CScopedAppServices&) = delete;
    CScopedAppServices& operator=(const CScopedAppServices&) = delete;

private:
    IAppServices* m_previous;
};
