// CMemvekXlDibDialog: the probe count of a logger whose probes come on two
// interface boards, 4, 6 or 8 probes each. The reset screen gives it the
// current total and turns the total chosen into probe buttons.
#pragma once

#include "platform/ui/dialog.h"

class CMemvekXlDibDialog : public CDialog
{
    Q_OBJECT
public:
    enum : UINT { IDD = 3018 };
    enum : int
    {
        IDC_FIRST_BOARD_4 = 4655,
        IDC_FIRST_BOARD_6 = 4656,
        IDC_FIRST_BOARD_8 = 4657,
        IDC_SECOND_BOARD_4 = 4658,
        IDC_SECOND_BOARD_6 = 4659,
        IDC_SECOND_BOARD_8 = 4660,
        IDC_PROBE_GROUPS_HELP = 1465,
    };

    explicit CMemvekXlDibDialog(QWidget* parent = nullptr);

    // Before the dialog: 8, 10, 12, 14 or 16 (any other total reads as 8).
    void SetTotal(int total);
    int GetTotal() const { return m_nTotal; }
    int GetFirstGroup() const { return m_nFirst; }
    int GetSecondGroup() const { return m_nSecond; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnGroupClicked(int id);

    int m_nTotal = 8;
    int m_nFirst = 4;
    int m_nSecond = 4;
};
