#pragma once
// CCharWizardDlg: characterises a reflow oven. The user describes the oven
// (zones, which are heated, the range of each zone's settings), picks a
// mid-range recipe and records one or three artefact runs with the logger at
// settings derived from it; the accepted runs are aligned in time, the oven
// model is fitted and the characterised oven saved as an oven file. A
// characterisation may stop after any accepted run and be continued from
// its file later.
//
// The wizard owns the characterised oven, the oven and recipe being edited
// (in its process file), the run being recorded and the three run recipes.

#include "kalvix/wizard/ui/wizard.h"

#include <memory>
#include <vector>

class CCharacterizedOven;
class CCommsManager;
class CDownloadLoggerProgressDlg;
class COven;
class CProcessFile;
class CRecipe;
class CReflowRecipe;
class CVekfile;
struct SCommsManagerEvent;

inline constexpr UINT IDD_CHAR_WIZARD = 309;

class CCharWizardDlg : public CWizard
{
    Q_OBJECT

public:
    // ovenToContinue (taken over) and ovenPath may be null and empty.
    CCharWizardDlg(QWidget* parent, CCommsManager* commsManager, CCharacterizedOven* ovenToContinue,
                   const CString& ovenPath);
    ~CCharWizardDlg() override;

    int CreatePages() override;
    int DefineSequence() override;
    // Cancel and the close button: offers to save the runs accepted so far.
    void OnClose() override;

    CCharacterizedOven* GetCharacterizedOven() const { return m_pCharOven; }
    void SetCharacterizedOven(CCharacterizedOven* oven) { m_pCharOven = oven; }
    CVekfile* GetCurrentRun() const { return m_pCurrentRun; }
    void SetCurrentRun(CVekfile* run) { m_pCurrentRun = run; }
    CRecipe* GetRunRecipe(int i) const;
    const CString& GetCharOvenFileName() const { return m_strCharOvenFileName; }
    void SetCharOvenFileName(const CString& name) { m_strCharOvenFileName = name; }
    // The folder of the file continued, the options' oven folder when
    // empty; always with a trailing separator.
    CString GetCharOvenFolder();
    void SetCharOvenFolder(const CString& folder) { m_strCharOvenFolder = folder; }
    int IsContinuing() const { return m_bContinuing; }
    void SetContinuing(int on) { m_bContinuing = on; }
    int GetRunAcceptedSinceOpened() const { return m_bRunAcceptedSinceOpened; }
    void SetRunAcceptedSinceOpened(int on) { m_bRunAcceptedSinceOpened = on; }
    int IsRunAddedToOven() const { return m_bRunAddedToOven; }
    void SetRunAddedToOven(int on) { m_bRunAddedToOven = on; }
    int IsDownloadFailed() const { return m_bDownloadFailed; }
    void SetDownloadFailed(int on) { m_bDownloadFailed = on; }
    int HasAnyRunAccepted() const { return m_bAnyRunAccepted; }
    void SetAnyRunAccepted(int on) { m_bAnyRunAccepted = on; }
    int GetZoneSettingsChanged() const { return m_bZoneSettingsChanged; }
    void SetZoneSettingsChanged(int on) { m_bZoneSettingsChanged = on; }
    int IsOnSavePage() const { return m_bOnSavePage; }
    void SetOnSavePage(int on) { m_bOnSavePage = on; }
    double GetSensorReading1() const { return m_sensorReadings[0]; }
    double GetSensorReading2() const { return m_sensorReadings[1]; }
    double GetSensorReading3() const { return m_sensorReadings[2]; }
    CCommsManager* GetCommsManager() const { return m_pCommsManager; }
    CProcessFile* GetProcessFile() const { return m_pProcessFile.get(); }
    COven* GetOven() const { return m_pOven; }
    CReflowRecipe* GetRecipe() const { return m_pRecipe; }

    // A fresh characterised oven in place of the one held; 1 when it exists.
    int CreateCharacterizedOven();
    // The three run recipes from the mid-range recipe; 0 without an oven.
    int SetMidRangeRecipe(const CRecipe* midRange);
    // The run to record next, with the recipe of the next run; 1 when made.
    int PrepareArtefactRun();
    // Programs the logger's reset parameters for an artefact run.
    void ConfigureArtefactReset();
    // Reads the logger's sensors once; 1 when the three agree.
    int CheckSensors();
    // Before the wizard opens: when the developer options ask for it, the
    // sensors are checked and a failure is told (the wizard should not
    // run); 1 when it may.
    int RunPreCheck();
    // 1 when the recipe suits the characterised oven, else the oven's
    // reason is shown.
    int CheckRecipeAgainstOven(CRecipe* recipe);
    void DeleteRunRecipes();
    // The live-data handler: the readings of the sensor check, or a record
    // of the run being recorded.
    int OnLiveData(const SCommsManagerEvent& event);
    // The nine logger-event handlers that fill the run being recorded, each
    // registered once; removed (and the logger let go) by Unregister.
    void RegisterEventHandlers();
    void UnregisterEventHandlers();
    int GetEventHandlerId(int index) const
    {
        return index >= 0 && index < kCharEventHandlerCount ? m_eventHandlerIds[index] : -1;
    }
    static constexpr int kCharEventHandlerCount = 9;

    CDownloadLoggerProgressDlg* GetDownloadPage() const { return m_pDownloadPage; }
    int m_bApplyLoggerOption = 1;

private:
    CCommsManager* m_pCommsManager;
    CCharacterizedOven* m_pCharOven = nullptr;
    CString m_strCharOvenFileName;
    CString m_strCharOvenFolder;
    COven* m_pOven = nullptr;
    CReflowRecipe* m_pRecipe = nullptr;
    std::unique_ptr<CProcessFile> m_pProcessFile;
    CVekfile* m_pCurrentRun = nullptr;
    std::vector<std::unique_ptr<CRecipe>> m_runRecipes;
    int m_bContinuing = 0;
    int m_bRunAcceptedSinceOpened = 0;
    int m_bDownloadFailed = 0;
    int m_bRunAddedToOven = 0;
    int m_bAnyRunAccepted = 0;
    int m_bZoneSettingsChanged = 0;
    int m_bOnSavePage = 0;
    int m_bReadingSensors = 0;
    double m_sensorReadings[3] = {0, 0, 0};
    int m_eventHandlerIds[kCharEventHandlerCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    CDownloadLoggerProgressDlg* m_pDownloadPage = nullptr;
};
