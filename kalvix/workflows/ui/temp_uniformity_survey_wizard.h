#pragma once
// CTempUniformitySurveyWizardDlg: the temperature-uniformity survey wizard,
// so far its run file and its first page: whether the furnace is measured
// now or an existing run file is used. CMeasureFurnaceOrUseExistingVekfileDlg
// is that page.

#include "kalvix/wizard/ui/select_logger_measurement_offsets_page.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>
#include <vector>

class CMeasurementCorrection;
class CVekfile;

inline constexpr UINT IDD_TEMP_UNIFORMITY_SURVEY_WIZARD = 1592;
inline constexpr UINT IDD_MEASURE_FURNACE_OR_USE_EXISTING = 1593;
inline constexpr UINT IDD_SELECT_EXISTING_SURVEY_RUN = 1594;
inline constexpr UINT IDD_SURVEY_NUMBER_OF_PROBES = 1601;
inline constexpr int IDC_MEASURE_FURNACE_NOW = 2193;
inline constexpr int IDC_USE_EXISTING_RUN = 2194;

class CTempUniformitySurveyWizardDlg : public CWizard, public ISurveyCorrectionHost
{
    Q_OBJECT

public:
    // A survey downloaded by radio telemetry starts without the first page.
    explicit CTempUniformitySurveyWizardDlg(QWidget* parent, bool telemetry = false);
    ~CTempUniformitySurveyWizardDlg() override;

    int CreatePages() override;
    int DefineSequence() override;

    // Takes the run (null: none); the one held before is deleted.
    void SetExistingVekfile(CVekfile* run);
    CVekfile* GetExistingVekfile() const { return m_pExistingRun.get(); }
    void SetUseExistingVekfile(int use) { m_bUseExistingRun = use; }
    int GetUseExistingVekfile() const { return m_bUseExistingRun; }

    // The logger measurement offsets chosen per logger of the survey.
    const CVekfile* GetSurveyRun() const override;
    bool GetCheckFlag() const override { return m_bCheckCorrection; }
    void SetCheckFlag(bool check) override { m_bCheckCorrection = check; }
    bool GetResetLogger() const override { return m_bResetLogger; }
    void SetResetLogger(bool reset) { m_bResetLogger = reset; }
    void SetCorrectionSource(int kind, int logger) override;
    void SetCorrection(CMeasurementCorrection* correction, int logger) override;
    // -1 while nothing was chosen for the logger.
    int GetCorrectionSource(int logger) const;
    const CMeasurementCorrection* GetCorrection(int logger) const;
    // What the offsets page reads of the survey's loggers.
    int* GetSeveralLoggersFlag() { return &m_bSeveralLoggers; }
    std::vector<CString>* GetLoggerNames() { return &m_loggerNames; }

private:
    void GrowCorrectionLists(int logger);

    bool m_bCheckCorrection = true;
    bool m_bResetLogger = false;
    int m_bSeveralLoggers = 0;
    std::vector<CString> m_loggerNames;
    std::vector<int> m_correctionSources;
    std::vector<std::unique_ptr<CMeasurementCorrection>> m_corrections;

    bool m_bTelemetry;
    std::unique_ptr<CVekfile> m_pExistingRun;
    int m_bUseExistingRun = 0;
};

class CMeasureFurnaceOrUseExistingVekfileDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CMeasureFurnaceOrUseExistingVekfileDlg(CTempUniformitySurveyWizardDlg* wizard);

    // 0: use an existing run file; 1: measure now, dropping a run file
    // chosen before.
    int GetNextChoice() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;

protected:
    BOOL OnInitDialog() override;

private:
    CTempUniformitySurveyWizardDlg* m_pOwner;
};
