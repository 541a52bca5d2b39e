// The page on which the user names the logger's probes before a reset. The
// labels are program-wide settings (LOGGER "ProbeLabel1"...), read when the
// page is shown and written to the settings file when the user goes on.
#pragma once

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

class CGXGrid;
class ICommsLink;

inline constexpr UINT IDD_WIZARD_PROBE_LABELS = 3003;
inline constexpr int IDC_PROBE_LABELS_GRID = 2220;
inline constexpr int kProbeLabelRows = 10;
inline constexpr int kProbeLabelMaxChars = 35;

class CWizardProbeLabelsDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    CWizardProbeLabelsDlg(CWizard* wizard, ICommsLink* comms, int pictureId = -1);

    UINT GetPictureId() override { return GetCommsPagePicture(m_nPictureId); }
    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int HideFinish() override { return 1; }

    CGXGrid* GetGrid() const { return m_pGrid; }

protected:
    BOOL OnInitDialog() override;

private:
    ICommsLink* m_pComms;
    int m_nPictureId;
    CGXGrid* m_pGrid = nullptr;
    bool m_bFilled = false;
};
