// The program options editor: a resizable sheet over the one options
// object, page by page. The sheet saves nothing: on OK every page that was
// shown writes its controls into the options, and the opener saves them.
//
// The sheet keeps what its pages share: the options, the options lock (a
// password that, once set, must be given before a page lets anything be
// changed) and the technician password being edited. In real-time mode it
// shows the units page alone and cancels itself after two minutes.
#pragma once

#include "kalvix/controls/ui/resizing_property_sheet.h"
#include "platform/afx/afxstring.h"

#include <functional>
#include <memory>
#include <vector>

class CAxisCustomUnits;
class CGlobalOptions;
class CGlobalOptionsUnitsDlg;
class CGlobalOptionsMainDirectoriesDlg;
class CGlobalOptionsProcessDirectoriesDlg;
class CGlobalOptionsProcessFileDlg;
class CGlobalOptionsAlarmsDlg;
class CGlobalOptionsColorsDlg;
class CGlobalOptionsGeneralDlg;
class CGlobalOptionsLoggerDlg;
class CGlobalOptionsOperatorList;
class CGlobalOptionsTechnicianMode;
class CGlobalOptionsOperatorModeResults;
class CGlobalOptionsOperatorModeTechnician;
class CGlobalOptionsArchiveDataDlg;
class CGlobalOptionsDownloadPlus;
class CResetParameters;
class CTimer;
class CUsersManager;
class CMeasurementCorrection;
struct SLoggerSettingsValues;
struct STimerTick;

inline constexpr UINT IDS_OPTIONS_SHEET_CAPTION = 341;
inline constexpr UINT kOptionsSheetAutoCloseMs = 120000;

// What the pages need of the application beyond the options: the user's
// customisation and the windows of other parts of the program. The opener
// fills what it has; a missing answer shows everything and opens nothing.
struct SOptionsSheetHooks
{
    std::function<bool(int feature)> isFeatureShown;
    std::function<bool(UINT command)> isCommandShown;
    std::function<bool(int kind, int subtype, UINT type)> isAnalysisShown;
    std::function<void(int feature, bool shown)> setFeatureShown;
    // The custom axis units dialog on the list; IDOK when the list was edited.
    std::function<int(std::vector<CAxisCustomUnits>& units, QWidget* parent)> editCustomUnits;
    // The operator and technician accounts (null: none).
    CUsersManager* users = nullptr;
    // The operator-mode reset screen on the parameters for the logger type,
    // with its template; IDOK when the parameters were edited.
    std::function<int(UINT templateId, CResetParameters& parameters, int loggerType, int& dibUsed, QWidget* parent)>
        runOperatorResetScreen;
    // The download-plus wizard on the selection, process file and prefix;
    // IDOK when it changed them.
    std::function<int(int& selection, CString& processFile, CString& prefix, QWidget* parent)> runDownloadPlusWizard;
    // The logger settings dialog on the values; IDOK when they were edited
    // (and rejectionChanged set when a rejection choice was clicked).
    std::function<int(SLoggerSettingsValues& values, QWidget* parent)> editLoggerSettings;
    // The measurement offset wizard (mode 0) on a logger's correction; IDOK
    // when it was finished.
    std::function<int(CMeasurementCorrection& correction, QWidget* parent)> editLoggerCorrection;
};

class CGlobalOptionsPropertySheet : public CResizingPropertySheet
{
    Q_OBJECT

public:
    // The options default to the application's; realTime shows the units
    // page alone.
    CGlobalOptionsPropertySheet(UINT captionId, BOOL realTime, QWidget* parent = nullptr, UINT firstPage = 0,
                                CGlobalOptions* options = nullptr, SOptionsSheetHooks hooks = {});
    ~CGlobalOptionsPropertySheet() override;

    CGlobalOptions* GetGlobalOptions() const { return m_pOptions; }
    const SOptionsSheetHooks& GetHooks() const { return m_hooks; }
    bool IsFeatureShown(int feature) const { return !m_hooks.isFeatureShown || m_hooks.isFeatureShown(feature); }
    bool IsCommandShown(UINT command) const { return !m_hooks.isCommandShown || m_hooks.isCommandShown(command); }
    bool IsAnalysisShown(int kind, int subtype, UINT type) const
    {
        return !m_hooks.isAnalysisShown || m_hooks.isAnalysisShown(kind, subtype, type);
    }
    // An analysis of kind 0, subtype 0.
    bool IsAnalysisShown(UINT type) const { return IsAnalysisShown(0, 0, type); }

    // --- the options lock. The sheet knows whether a password is set and,
    // when the user set a new one here, the new text until OK hashes it.
    bool HasOptionsPassword() const { return m_hasPassword; }
    void LoadOptionsPassword(bool hasPassword, int given);
    void SetNewOptionsPassword(const CString& clear);
    bool IsOptionsPasswordChanged() const { return m_passwordChanged; }
    // The typed text against the new password, else the stored hash.
    bool CheckOptionsPassword(const CString& typed) const;
    // Writes the lock into the options: the new password hashed (empty
    // removes it) and whether it was given.
    void WriteOptionsPassword(CGlobalOptions& options) const;
    BOOL IsOptionsUnlocked() const { return m_unlocked; }
    void SetOptionsUnlocked(BOOL unlocked) { m_unlocked = unlocked; }
    // True without a password or once it was given.
    bool CanEditOptions() const { return !m_hasPassword || m_unlocked; }

    // --- the technician password: one pending change for both technician
    // pages, written once on OK.
    void SetPendingTechnicianPassword(const CString& clear);
    bool HasPendingTechnicianPassword() const { return m_technicianPasswordSet; }
    // Asks for a new technician password (when there is a technician
    // account) and keeps it pending; false when nothing was given.
    bool AskTechnicianPassword(QWidget* parent);
    // Gives the technician account the pending password, once; both pages
    // call it on OK.
    void WriteTechnicianPassword();

    // The real-time mode's timer tick: ends the sheet with IDCANCEL.
    int OnAutoCloseTimer(const STimerTick& tick);
    CTimer* GetAutoCloseTimer() const { return m_pTimer.get(); }

    CGlobalOptionsGeneralDlg& GetGeneralPage() { return *m_general; }
    CGlobalOptionsUnitsDlg& GetUnitsPage() { return *m_units; }

private:
    std::unique_ptr<CGlobalOptionsUnitsDlg> m_units;
    std::unique_ptr<CGlobalOptionsMainDirectoriesDlg> m_mainDirectories;
    std::unique_ptr<CGlobalOptionsProcessDirectoriesDlg> m_processDirectories;
    std::unique_ptr<CGlobalOptionsProcessFileDlg> m_processFile;
    std::unique_ptr<CGlobalOptionsAlarmsDlg> m_alarms;
    std::unique_ptr<CGlobalOptionsColorsDlg> m_colours;
    std::unique_ptr<CGlobalOptionsGeneralDlg> m_general;
    std::unique_ptr<CGlobalOptionsLoggerDlg> m_logger;
    std::unique_ptr<CGlobalOptionsOperatorList> m_operatorList;
    std::unique_ptr<CGlobalOptionsTechnicianMode> m_technicianMode;
    std::unique_ptr<CGlobalOptionsOperatorModeResults> m_operatorModeResults;
    std::unique_ptr<CGlobalOptionsOperatorModeTechnician> m_operatorModeTechnician;
    std::unique_ptr<CGlobalOptionsArchiveDataDlg> m_archive;
    std::unique_ptr<CGlobalOptionsDownloadPlus> m_downloadPlus;

    CGlobalOptions* m_pOptions = nullptr;
    SOptionsSheetHooks m_hooks;
    bool m_hasPassword = false;
    bool m_passwordChanged = false;
    CString m_newPassword;
    BOOL m_unlocked = FALSE;
    bool m_technicianPasswordSet = false;
    CString m_technicianPassword;
    std::unique_ptr<CTimer> m_pTimer;
};
