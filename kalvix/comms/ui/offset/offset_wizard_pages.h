#pragma once
// The offset wizard's pages for the source of the readings, the logger
// connection, the logger's identity and the choice of the group to edit.

#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <vector>

class CCalCertInfo;
class CDataExchange;
class CGXGrid;
class COleDateTime;
class CLoggerMeasurementOffsetWizard;

// The help topic of a page of the offset wizard.
int ShowOffsetWizardHelp(UINT id);
// A date edit that may be left empty: the date 0.
void ExchangeOptionalDate(CDataExchange* pDX, int id, COleDateTime& date);

// Where the readings come from: typed in for a number of probes, the
// logger's certificates, or the certificates of the current or another run.
class CLoggerMeasurementOffsetWizardCreateOrDownload : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 5213,
        IDC_BY_HAND = 5358,
        IDC_PROBE_COUNT = 5057,
        IDC_FROM_LOGGER = 5359,
        IDC_FROM_RUN = 5557,
        IDC_CURRENT_RUN = 2196,
        IDC_OTHER_RUN = 2197,
        IDC_OTHER_NAME = 2149,
        IDC_BROWSE = 5558,
        IDC_NOTE = 5559,
    };
    explicit CLoggerMeasurementOffsetWizardCreateOrDownload(CLoggerMeasurementOffsetWizard* wizard);
    ~CLoggerMeasurementOffsetWizardCreateOrDownload() override;

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    void ApplyEnabling();
    void OnRunChoice();
    void OnBrowse();
    // The other run file's certificates, as the browse takes them; false
    // (with the reason shown) when the file does not open or holds none.
    bool TakeOtherRun(const CString& path, bool keep);

    int m_nProbeCount = 8;
    CString m_strOtherPath;
    CString m_strOtherName;
    int m_bCurrentRunHasCertificates = 0;
    std::vector<CCalCertInfo*> m_currentCertificates;
    int m_nCurrentLoggerType = 23;
    std::vector<CCalCertInfo*> m_otherCertificates;
    int m_nOtherLoggerType = 23;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CLoggerMeasurementOffsetWizard* Wizard() const;
};

// Connects to the logger and reads its calibration certificates.
class CLoggerMeasurementOffsetWizardConnectCommunicationsLead : public CProfileWizardConnectCommunicationsLead
{
    Q_OBJECT
public:
    enum { IDD = 5193, IDC_TYPE19_NOTE = 5602 };
    CLoggerMeasurementOffsetWizardConnectCommunicationsLead(CLoggerMeasurementOffsetWizard* wizard, int pictureId);

    int GetNextChoice() override;
    int IsPageComplete(BOOL isCurrent) override;

protected:
    BOOL OnInitDialog() override;

private:
    CLoggerMeasurementOffsetWizard* Wizard() const;
};

// The logger's name, certificate reference, expiry date and comment.
class CLoggerMeasurementOffsetWizardLoggerInfo : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 5174, IDC_LOGGER_NAME = 5068, IDC_LOGGER_TEXT = 5069, IDC_EXPIRY = 5070, IDC_COMMENT = 2182 };
    explicit CLoggerMeasurementOffsetWizardLoggerInfo(CLoggerMeasurementOffsetWizard* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CLoggerMeasurementOffsetWizard* Wizard() const;
};

// The probe-type groups, each ticked once its readings were edited; the
// user edits the next or goes on to saving.
class CLoggerMeasurementOffsetWizardEditOrSkip : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 5175, IDC_GROUPS = 2220, IDC_EDIT_GROUP = 3536, IDC_GO_ON = 3537 };
    explicit CLoggerMeasurementOffsetWizardEditOrSkip(CLoggerMeasurementOffsetWizard* wizard);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    void OnGridClicked();
    CGXGrid* GetGrid() const { return m_grid; }
    // The row of the selected group (1-based), 0 when none.
    DWORD GetSelectedRow() const { return m_nSelectedRow; }
    void SelectRow(DWORD row);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CLoggerMeasurementOffsetWizard* Wizard() const;

    CGXGrid* m_grid = nullptr;
    DWORD m_nSelectedRow = 0;
};
