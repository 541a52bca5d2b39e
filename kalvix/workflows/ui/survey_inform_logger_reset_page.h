#pragma once
// The uniformity survey's page after each logger was programmed: the shared
// reset summary with the survey's logger table (every logger's probe groups
// and probe numbers, counted on across the loggers) once all the survey's
// probes are carried, the print of that set-up, and the choice between the
// next logger and the download.

#include "kalvix/wizard/ui/wizard_reset_summary_page.h"

#include <memory>

class CMultipleLoggerPrintData;
class CTempUniformitySurveyWizardDlg;
class ICommsLink;

class CSurveyWizardInformLoggerReset : public CWizardInformLoggerReset
{
    Q_OBJECT
public:
    enum { IDC_PRINT_LOGGER_SETUP = 3562 };
    CSurveyWizardInformLoggerReset(CTempUniformitySurveyWizardDlg* wizard, ICommsLink* comms);

    UINT GetPictureId() override { return 3402; }
    // 1 on to the download information, 0 to connect the next logger.
    int GetNextChoice() override;
    // The logger table and its print only once the loggers of a survey of
    // several carry every probe; a one-logger survey has none.
    int ShowsGridGroup() override { return AreAllProbesAllocated() ? 1 : 0; }
    void OnActivatePage(BOOL activate, BOOL forward) override;

    // One row per probe group of each logger: column 1 the logger, its
    // number drawn on its logger colour; column 2 a marker in the colour of
    // the group's thermocouple type; column 3 its probe numbers. At most
    // four rows high.
    void FillLoggerTable();
    // What the print of the loggers' set-up prints; the caller owns it.
    std::unique_ptr<CMultipleLoggerPrintData> BuildPrintData() const;
    // Hands the set-up to the print settings and prints it.
    void PrintLoggerSetup();

private:
    CTempUniformitySurveyWizardDlg* m_pSurvey;
    // The logger colours the grid holds for the numbers (a second fill
    // replaces them, adding only those of loggers added since).
    int m_nLoggerColours = 0;
};
