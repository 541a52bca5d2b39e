// The board set-up wizard's probe page: one coloured button per probe (a
// button latched down switches its probe off for the board; probe 1 always
// stays on), a check box that sends the user to the picture and probe-map
// pages first, and, with an existing profile, the profile run's board
// picture, dimensions and probe map taken over.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CButtonBank;
class CPcbSetupWizardDlg;
class CVekfile;
class QCheckBox;
class QLabel;

inline constexpr UINT IDD_PCB_SELECT_PROBES = 3227;

class CPcbSetupWizardSelectProbesDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CPcbSetupWizardSelectProbesDlg(CPcbSetupWizardDlg* wizard);
    ~CPcbSetupWizardSelectProbesDlg() override;

    // 0 the picture page (IDF, or the check box set), 2 the graph page (an
    // existing profile), else 1 the measurement.
    int GetNextChoice() override;
    int IsPageComplete(BOOL isCurrent) override;
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;

    // The buttons for the run's probes (the default count without one).
    void BuildProbeButtons(const CVekfile* profile);
    CButtonBank* GetButtonBank() const { return m_pBank; }
    QCheckBox* GetPlaceProbesBox() const { return m_pPlaceProbes; }
    QLabel* GetHint() const { return m_pHint; }

private:
    CPcbSetupWizardDlg* m_pPcbWizard;
    QWidget* m_pPlaceholder = nullptr;
    QLabel* m_pHint = nullptr;
    QCheckBox* m_pPlaceProbes = nullptr;
    CButtonBank* m_pBank = nullptr;
    QString m_templateHint;
};
