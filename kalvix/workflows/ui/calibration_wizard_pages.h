#pragma once
// The calibration offset wizard's pages that shape the probe sets: how many
// probes and whether they are taken one by one, how they are grouped (one
// spool, several spools, single thermocouples), which free probes the next
// set holds, and which set of an opened file is edited next.

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <vector>

class CCalibrationOffsetWizard;
class CGXGrid;

// The number of probes, and grouped sets or one probe after another.
class CCalibrationWizardSelectNoOfProbes : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 5415, IDC_PROBE_COUNT = 5057, IDC_GROUPED = 5627, IDC_SEQUENTIAL = 5628 };
    explicit CCalibrationWizardSelectNoOfProbes(CCalibrationOffsetWizard* wizard);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CCalibrationOffsetWizard* Wizard() const;
    int m_probeCount = 1;
};

// All probes on one spool, several spools, or single thermocouples.
class CCalibrationWizardSameSpoolOrDifferentDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 2454, IDC_SAME_SPOOL = 3534, IDC_SPOOLS = 3535, IDC_THERMOCOUPLES = 3536 };
    explicit CCalibrationWizardSameSpoolOrDifferentDlg(CCalibrationOffsetWizard* wizard);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

private:
    CCalibrationOffsetWizard* Wizard() const;
};

// The free probes the newest set holds, ticked in a row of check boxes,
// with the sets defined before it listed below.
class CCalibrationWizardSelectThermocouplesDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 2456,
        IDC_PROBES = 2220,
        IDC_SETS = 3548,
        IDC_NO_SETS = 3547,
        IDC_LABEL1 = 5642,
        IDC_LABEL2 = 5643,
        IDC_LABEL2_TAIL = 5644,
    };
    // More free probes than this scroll.
    static constexpr int kVisibleProbeColumns = 12;
    explicit CCalibrationWizardSelectThermocouplesDlg(CCalibrationOffsetWizard* wizard);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int IsPageComplete(BOOL isCurrent) override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

    CGXGrid* GetProbeGrid() const { return m_probeGrid; }
    CGXGrid* GetSetGrid() const { return m_setGrid; }
    const std::vector<unsigned>& GetFreeProbes() const { return m_freeProbes; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CCalibrationOffsetWizard* Wizard() const;
    void FillPage();

    std::vector<unsigned> m_freeProbes;
    CGXGrid* m_probeGrid = nullptr;
    CGXGrid* m_setGrid = nullptr;
    CString m_label1Text;
    CString m_label2Text;
    bool m_labelsKept = false;
};

// The sets of an opened file, those already edited ticked: edit the
// selected one, or go on to the save page.
class CCalibrationWizardEditOrSkipDlg : public CWizardDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 2455, IDC_SETS = 2220, IDC_EDIT = 3536, IDC_SAVE = 3537, IDC_LABEL = 5631 };
    explicit CCalibrationWizardEditOrSkipDlg(CCalibrationOffsetWizard* wizard);

    BOOL OnInitDialog() override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    // A click on any cell of the list chooses the edit again.
    void OnGridClicked();

    CGXGrid* GetSetGrid() const { return m_setGrid; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CCalibrationOffsetWizard* Wizard() const;

    CGXGrid* m_setGrid = nullptr;
};
