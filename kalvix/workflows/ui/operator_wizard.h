#pragma once
// COperatorWizard: one logger run judged against a stored baseline survey.
// The operator picks the survey, the logger is connected, programmed and
// downloaded, and the run, set up as a copy of the survey, gets a traffic
// light from the survey's temperature and time limits. Run by the operator
// start-up screen it goes on to viewing, printing and the next run and
// saves the run under an automatic name beside the survey; from the main
// window it ends at the verdict; in save mode it only names and saves a run
// the document hands it.

#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/workflows/ui/operator_wizard_pages.h"

class CGlobalOptions;
class COperatorWizardSettings;
class CUsersManager;

inline constexpr UINT IDD_OPERATOR_WIZARD = 309;
inline constexpr int kSurveyOperatorWizardKind = 12;

class COperatorWizard : public CCommsWizard, public IOperatorWizardHost
{
    Q_OBJECT

public:
    // options null: the application's; users null: no operator accounts.
    // manager may be null in save mode only.
    COperatorWizard(QWidget* parent, CCommsManager* manager, int saveMode, int fromMainWindow,
                    CGlobalOptions* options = nullptr, CUsersManager* users = nullptr);
    ~COperatorWizard() override;

    int CreatePages() override;
    int DefineSequence() override;

    // The downloaded run set up as the survey's operator run: its kind,
    // name, the survey's process file with the document's defaults, moved
    // in time onto the survey (overlaid, hidden, as its reference) and
    // corrected by the survey's thermocouple correction.
    void PrepareRun();
    // 2 green, 1 amber, 0 red; an amber or red run holds one alarm saying
    // so.
    int EvaluateTrafficLight();
    // Prints the run (to a PDF file when the print options ask); operator
    // mode only.
    void PrintResults() override;
    // Operator mode with "DisablePrinting" and "AlwaysPrint" both set.
    int IsAutoPrint() const override;
    void SetRunFinished() override { m_bFinished = 1; }

    CGlobalOptions* GetOptions() const override { return m_pOptions; }
    CUsersManager* GetUsers() const { return m_pUsers; }
    COperatorWizardSettings* GetSettings() const override;
    int IsSaveMode() const { return m_bSaveMode; }
    int IsFromMainWindow() const { return m_bFromMainWindow; }
    // The operator start-up screen's wizard (neither saving only nor
    // started from the main window).
    bool IsOperatorMode() const override { return m_bSaveMode == 0 && m_bFromMainWindow == 0; }
    // The PDF file a print of the run writes to.
    CString GetPdfFileName() const;

    int m_bFinished = 0;

protected:
    // Saving the document's run: a plain cancel, the run stays the
    // document's; otherwise a downloaded run not saved is confirmed first.
    void OnCancel() override;

private:
    int m_bSaveMode;
    int m_bFromMainWindow;
    CGlobalOptions* m_pOptions;
    CUsersManager* m_pUsers;
};
