#pragma once
// CReflowMarquonOperatorModeWizard: one run of a reflow line against a
// reflow baseline survey. The operator picks his name and the survey, sets
// the oven up and lets it stabilise, connects the logger, whose sensors are
// checked against the survey's start before it is reset; the downloaded run
// is prepared as a reflow survey run of that survey and judged with traffic
// lights, then viewed, printed, saved and run again. Started from the main
// window it ends at the verdict; in save mode it only saves a run the
// document hands it.

#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/prediction/ui/reflow_operator_traffic_lights.h"
#include "kalvix/workflows/reflow_sensor_check.h"
#include "kalvix/workflows/ui/operator_wizard_pages.h"

#include <vector>

class CUsersManager;

inline constexpr UINT IDD_REFLOW_OPERATOR_WIZARD = 309;
inline constexpr int kReflowOperatorWizardKind = 9;

// The wizard's pages by number (from 1).
enum EReflowOperatorPage {
    kReflowPageName = 1,
    kReflowPagePassword = 2,
    kReflowPageSurvey = 3,
    kReflowPageOvenSetup = 4,
    kReflowPageStabilise = 5,
    kReflowPageConnect = 6,
    kReflowPageIdentify = 7,
    kReflowPageBattery = 8,
    kReflowPageCheckSensors = 9,
    kReflowPageProgram = 10,
    kReflowPageInformReset = 11,
    kReflowPageInformDownload = 12,
    kReflowPageDownload = 13,
    kReflowPageVerdict = 14,
    kReflowPageViewResults = 15,
    kReflowPageResults = 16,
    kReflowPagePrint = 17,
    kReflowPageRunAgain = 18,
    kReflowPageNewOrDownload = 19,
    // Only while "PromptForCorrectionFactorsWhenDownloading" is on.
    kReflowPageCorrections = 20,
};

class CReflowMarquonOperatorModeWizard : public CCommsWizard,
                                         public IOperatorWizardHost,
                                         public IReflowOperatorRunSource
{
    Q_OBJECT

public:
    // options null: the application's; users null: no operator accounts.
    CReflowMarquonOperatorModeWizard(QWidget* parent, CCommsManager* manager, int saveOnly, int fromDocument,
                                     CGlobalOptions* options = nullptr, CUsersManager* users = nullptr);
    ~CReflowMarquonOperatorModeWizard() override;

    int CreatePages() override;
    int DefineSequence() override;

    // --- the sensor check ---
    // Reads one set of live readings and compares them with the survey's
    // start; 1 only for a check that compared readings and found them fine.
    int CheckSensors();
    // The readings of a live packet go to the check running.
    int OnLoggerEvent(int event, const void* data);
    // The readings against the survey: its first tolerance curve's start
    // and the rise limit of its reflow survey analysis.
    ESensorCheckResult JudgeSensors(const std::vector<double>& readings) const;
    const std::vector<double>& GetReadings() const { return m_readings; }
    ESensorCheckResult GetLastSensorCheck() const { return m_lastSensorCheck; }

    // --- the downloaded run ---
    CVekfile* GetDownloadedRun() const override { return CCommsWizard::GetDownloadedRun(); }
    // Names the run after the survey and sets it up as a reflow survey run
    // of it, the survey overlaid (hidden) as its baseline.
    void PrepareDownloadedRun() override;
    bool IsStartedFromDocument() const override { return m_bFromDocument != 0; }
    void SetRunComplete() override { m_bRunComplete = 1; }

    // --- what the shared pages ask ---
    COperatorWizardSettings* GetSettings() const override;
    CGlobalOptions* GetOptions() const override { return m_pOptions; }
    bool IsOperatorMode() const override { return m_bSaveOnly == 0 && m_bFromDocument == 0; }
    void PrintResults() override;
    int IsAutoPrint() const override;
    void SetRunFinished() override { m_bRunComplete = 1; }
    // Saving a run the document holds closes at once: the run is the
    // document's and nothing downloaded is lost.
    void OnCancel() override;
    CString GetPdfFileName() const;

    int m_bRunComplete = 0;

private:
    int m_bSaveOnly;
    int m_bFromDocument;
    CGlobalOptions* m_pOptions;
    CUsersManager* m_pUsers;
    int m_bSensorCheckBusy = 0;
    int m_nHandlerIndex = -1;
    int m_bCorrectionPrompt = 0;
    std::vector<double> m_readings;
    ESensorCheckResult m_lastSensorCheck = kSensorCheckNotChecked;
};
