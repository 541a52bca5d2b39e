#pragma once
// Shows or hides the logger's built-in sensors (probe types 7 and 17) as
// probes of the run: one check box for each sensor the run carries.

#include "platform/ui/dialog.h"

class QCheckBox;

class CVekfilePropertiesAdvancedDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 3314, IDC_SHOW_PROBE_7 = 1792, IDC_SHOW_PROBE_17 = 1793, IDC_NOTE = 4752 };

    explicit CVekfilePropertiesAdvancedDlg(QWidget* parent = nullptr);

    // Set before DoModal; the two values are read back after IDOK.
    int m_bShowProbe7 = 0;
    int m_bShowProbe17 = 0;
    bool m_bHasProbe7 = false;
    bool m_bHasProbe17 = false;

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    QCheckBox* m_probe7 = nullptr;
    QCheckBox* m_probe17 = nullptr;
};
