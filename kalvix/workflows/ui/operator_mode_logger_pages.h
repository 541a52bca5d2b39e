#pragma once
// The logger pages of the operator-mode wizard that specialise the shared
// ones: programming the logger with the operator-mode set-up when the
// operator is not asked for one, the note that the logger was reset, and
// the request to connect it for the download.

#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "kalvix/wizard/ui/wizard_reset_summary_page.h"

class CCommsWizard;
class COperatorModeWizard;

// A new run for the wizard's download page to fill; 0 without one.
int PrepareWizardDownloadRun(CCommsWizard* wizard);

class COperatorModeWizardResetLoggerProgressDlg : public CResetLoggerProgressDlg
{
    Q_OBJECT

public:
    COperatorModeWizardResetLoggerProgressDlg(COperatorModeWizard* wizard, ICommsLink* comms, int pictureId);

    // Fits the operator-mode set-up to the logger and gives it to the
    // logger object before the programming starts.
    int OnEnterPage(BOOL forward) override;
    long long GetSampleInterval() const { return m_sampleIntervalMs; }

private:
    COperatorModeWizard* m_pOwner;
    long long m_sampleIntervalMs = 0;
};

// Tells the operator the logger is ready: a line on what was programmed,
// then how the run starts and what to do with the logger, as a list.
class COperatorModeWizardInformLoggerReset : public CWizardInformLoggerReset
{
    Q_OBJECT

public:
    COperatorModeWizardInformLoggerReset(CWizard* wizard, ICommsLink* comms, int pictureId);
    CString GetPageTitle() override;
    // The header, the text and the list of steps, laid out on the page.
    int OnPrepareLayout(BOOL forward) override;
    void OnActivatePage(BOOL, BOOL) override {}

    CString GetInstructionText() const;
    CBulletPointList* GetSteps() const { return m_pSteps; }

protected:
    BOOL OnInitDialog() override;
    void CreateBulletList() override;

private:
    ICommsLink* m_pLink;
    CBulletPointList* m_pSteps = nullptr;
};

class COperatorModeWizardInformDownloadLogger : public CWizardInformDownloadLogger
{
    Q_OBJECT

public:
    COperatorModeWizardInformDownloadLogger(CCommsWizard* wizard, ICommsLink* comms, int pictureId);
    // Leaving forward, a new run is made for the download; without one the
    // wizard is cancelled.
    void OnActivatePage(BOOL activate, BOOL forward) override;

private:
    CCommsWizard* m_pOwner;
};
