#pragma once
// The uniformity survey's pages that settle what the survey analyses: the
// existing run (the one open, a run file or an imported text file), the
// probe calibration it applies, and for a measured survey the number of
// probes and whether several loggers carry them.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <vector>

class CMeasurementCorrection;
class CProbeButtonBank;
class CTempUniformitySurveyWizardDlg;

class CTempUniformitySurveySelectVekfileDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDC_CURRENT_RUN = 2196,
        IDC_RUN_FILE = 2197,
        IDC_TEXT_FILE = 1702,
        IDC_BROWSE_RUN = 2198,
        IDC_BROWSE_TEXT = 2195,
        IDC_RUN_NAME = 2199,
        IDC_TEXT_NAME = 2200,
    };
    explicit CTempUniformitySurveySelectVekfileDlg(CTempUniformitySurveyWizardDlg* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    // Loads or imports the chosen run and takes the survey settings it
    // carries; false with a message when the choice is incomplete.
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    void UpdateControls();
    void OnBrowseVekfile();
    void OnBrowseTextFile();

protected:
    BOOL OnInitDialog() override;

private:
    CTempUniformitySurveyWizardDlg* m_pOwner;
};

class CTempUniformitySurveyApplyCalibrationDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDC_HEADING = 1931,
        IDC_RUN_TEXT = 2986,
        IDC_RUN_CORRECTION = 3529,
        IDC_RUN_CORRECTION_PATH = 3530,
        IDC_FILE = 2204,
        IDC_FILE_PATH = 2209,
        IDC_BROWSE = 2205,
        IDC_NONE = 2206,
    };
    explicit CTempUniformitySurveyApplyCalibrationDlg(CTempUniformitySurveyWizardDlg* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override { return 0; }
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    void UpdateControls();
    void OnBrowseCorrection();
    // The file dialog's check: a thermocouple correction file, asked about
    // when it does not cover the survey's set points.
    bool ValidateCorrectionFile(const CString& path);
    // Whether the run's own correction is offered.
    bool OffersRunCorrection() const;

protected:
    BOOL OnInitDialog() override;

private:
    // False when the user refuses a correction that does not cover the
    // survey's set points.
    bool AcceptRange(const CMeasurementCorrection& correction) const;

    CTempUniformitySurveyWizardDlg* m_pOwner;
    bool m_bRunOffered = false;
};

class CTempUniformitySurveySelectNoOfProbes : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDC_PROBE_COUNT = 5057, IDC_ONE_LOGGER = 5207, IDC_SEVERAL_LOGGERS = 5208, IDC_PROBE_BANK = 1453,
           IDC_MORE_PROBES = 5298, IDC_PROBE_COUNT_LABEL = 5299 };
    static constexpr int kMostSurveyProbes = 100;
    // The bank's area (the row of probe buttons left of More probes).
    static constexpr int kProbeBankWidth = 565;
    explicit CTempUniformitySurveySelectNoOfProbes(CTempUniformitySurveyWizardDlg* wizard);

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    // A count typed in 1..100 becomes the page's; above 20 it chooses
    // several loggers.
    void OnProbeCountChanged();
    int GetProbeCount() const { return m_nProbeCount; }
    // Probe (from 0) takes part in the survey.
    bool IsProbeSelected(int probe) const;
    void SetProbeSelected(int probe, bool selected);
    // One button per probe, as many as the row holds, each captioned with
    // its number in the probe's colour; More probes shows when some are
    // left out.
    void BuildProbeButtons(int count);
    // toSelection 1: a button up takes part, one latched down does not;
    // 0: the buttons show the selection.
    void ExchangeProbeButtons(int toSelection);
    // The probe list for the whole set, when the row cannot show it.
    void OnMoreProbes();
    CProbeButtonBank* GetProbeButtonBank() const { return m_pBank; }
    int GetButtonsPerRow() const { return m_nButtonsPerRow; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The page's selection sized to the count: the flags of the probes kept
    // stay, new probes take part.
    void FitSelection();

    CTempUniformitySurveyWizardDlg* m_pOwner;
    int m_nProbeCount = 1;
    std::vector<int> m_selection;
    CProbeButtonBank* m_pBank = nullptr;   // a child of the page
    int m_nButtonsPerRow = 0;
};
