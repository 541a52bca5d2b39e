// The wave-solder wizard: the user programs the logger for a run over a
// wave-solder machine or downloads one that has run, chooses the wave type
// and the pallet, the probes and where they go, and the process set-up the
// downloaded run gets. The caller reads the chosen process-file name, the
// pallet, wave-type and run flags and the analysis parameters after
// DoModal (IDOK and 9999 both mean success).
#pragma once

#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/wizard/ui/wave_solder_rules.h"
#include "kalvix/wizard/ui/wizard.h"

#include <memory>

class CGlobalDebugOptions;
class CGlobalOptions;
class CProcessFile;
class CResetParameters;
class CSpecifyOvenProductRecipeDlg;
class CWaveSolderAnalysisParameters;
class ICommsLink;

inline constexpr UINT IDD_WAVE_SOLDER_WIZARD = 309;
inline constexpr UINT IDS_WAVE_SOLDER_PREFIX = 171;
inline constexpr int kWaveSolderDefaultPicture = 3056;
inline constexpr UINT IDS_WAVE_CANCEL_DOWNLOADED_RUN = 343;
// The reset summary and battery pages' kind code of this wizard.
inline constexpr int kWaveSolderWizardKind = 6;

class CWaveSolderWizardSelectProbesDlg;

// The logger types the connect step of the wave-solder wizard accepts.
inline constexpr int kWaveSolderAcceptedTypes[] = {8, 12, 14, 15, 21, 16, 17, 20, 18, 23, 26, 24, 25};

// Rewrites reset parameters for a wave-solder run: every probe below the
// probe limit (12 for wave type 3, else all) records, one interval for the
// logger type and probe count, and the start trigger of the wave.
void ApplyWaveSolderReset(CResetParameters& parameters, int loggerType, int waveTypeFlag,
                          bool externalTriggerAllowed);

class CWaveSolderWizardDlg : public CWizard
{
    Q_OBJECT

public:
    // comms, options and debug options: the application's (not owned).
    CWaveSolderWizardDlg(QWidget* parent, ICommsLink* comms, CGlobalOptions* options, CGlobalDebugOptions* debug);
    ~CWaveSolderWizardDlg() override;

    int CreatePages() override;
    int DefineSequence() override;
    void OnCommand(UINT id) override;
    // Cancel (button and Escape): only when the page may be cancelled;
    // after a download the user is asked (343) first.
    void OnCancelWizard();

    void SetWaveType(int flag);
    int GetSampleInterval(int loggerType, int probeCount) const;
    bool IsExternalTriggerAllowed() const;

    ICommsLink* GetComms() const { return m_pComms; }
    CGlobalOptions* GetOptions() const { return m_pOptions; }
    CGlobalDebugOptions* GetDebugOptions() const { return m_pDebug; }

    int m_bDownloaded = 0;
    CString m_strProcessFileName;
    CProcessFile* m_pProcessFile = nullptr;
    int m_bRunFlag = 1;
    int m_bWaveTypeFlag = 1;
    std::unique_ptr<CWaveSolderAnalysisParameters> m_pAnalysisParameters;
    CProfileWizardSelectProcessFile* m_pSelectProcessFile = nullptr;
    CSpecifyOvenProductRecipeDlg* m_pSpecifyOvenProductRecipe = nullptr;
    int m_nChargeChoice = 1;
    int m_bPalletFlag = 0;

    // What the installation's product family (recorded in the global
    // options) decides here; nothing without options.
    SWaveSolderFamily GetFamily() const;

private:
    ICommsLink* m_pComms;
    CGlobalOptions* m_pOptions;
    CGlobalDebugOptions* m_pDebug;
};

class CWaveSolderResetLoggerProgressDlg : public CResetLoggerProgressDlg
{
    Q_OBJECT

public:
    CWaveSolderResetLoggerProgressDlg(CWaveSolderWizardDlg* wizard, ICommsLink* comms);

    // 1 (probe positions) for wave type 3, 0 (reset summary) otherwise.
    int GetNextChoice() override;
    int OnEnterPage(BOOL forward) override;
    int RunReset() override;

    int m_nLoggerType = 27;

private:
    CWaveSolderWizardDlg* m_pWaveWizard;
};
