#pragma once
// The uniformity survey's page that chooses the logger measurement offsets
// of the survey's current logger: the correction the run carries already,
// another source of the survey, a logger correction file (checked to belong
// to the logger and not to have expired) or none.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <vector>

class CMeasurementCorrection;
class COleDateTime;
class CVekfile;

// What the page needs of the survey wizard.
class ISurveyCorrectionHost
{
public:
    virtual ~ISurveyCorrectionHost() = default;
    // The run file the survey works on; null when it works without one.
    virtual const CVekfile* GetSurveyRun() const = 0;
    virtual bool GetCheckFlag() const = 0;
    virtual void SetCheckFlag(bool check) = 0;
    // The survey resets the logger (rather than listening to it).
    virtual bool GetResetLogger() const = 0;
    // Kind 0 none, 1 a file (with its correction), 2 the survey's other
    // source, 3 the run's own correction; for logger index logger.
    virtual void SetCorrectionSource(int kind, int logger) = 0;
    // Takes the correction (or null).
    virtual void SetCorrection(CMeasurementCorrection* correction, int logger) = 0;
    // What the survey holds for the logger already, chosen before or taken
    // from the run surveyed last: its kind (-1 nothing yet) and correction.
    virtual int GetCorrectionSource(int /*logger*/) const { return -1; }
    virtual const CMeasurementCorrection* GetCorrection(int /*logger*/) const { return nullptr; }
};

// Asks before a correction made for another logger (mismatchQuestion, when
// both names are given and differ after normalising) or one that had
// expired at start is taken; true when it may be taken.
bool ConfirmCorrectionForLogger(const CMeasurementCorrection& correction, const CString& loggerName,
                                UINT mismatchQuestion, const COleDateTime& start);

class CSelectLoggerMeasurementOffsetsDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 3211,
        IDC_RUN_CORRECTION = 3529,
        IDC_RUN_CORRECTION_LABEL = 3533,
        IDC_RUN_CORRECTION_FILE = 5079,
        IDC_OTHER_SOURCE = 5078,
        IDC_FILE = 5075,
        IDC_FILE_LABEL = 3532,
        IDC_FILE_NAME = 5077,
        IDC_NONE = 5076,
        IDC_BROWSE = 649,
    };
    CSelectLoggerMeasurementOffsetsDlg(CWizard* wizard, ISurveyCorrectionHost* host);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override { return 0; }
    int OnPrepareLayout(BOOL forward) override;
    // The browse dialog's test of a file.
    bool CheckCorrectionFile(const CString& path);
    void OnBrowse();
    void ApplyEnabling();

    int* m_pSeveralLoggers = nullptr;
    std::vector<CString>* m_pLoggerNames = nullptr;
    CString m_strChosenFile;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool CheckLoggerAndExpiry(const CMeasurementCorrection& correction) const;
    int LoggerIndex() const;

    ISurveyCorrectionHost* m_host;
    CString m_strLoggerName;
};
