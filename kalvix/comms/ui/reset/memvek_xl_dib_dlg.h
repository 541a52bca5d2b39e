// CMemvekXlDibDialog: how many channels a MemvekXL logger records through
// its DIB boards: 8, 10, 12, 14 or 16.
#pragma once

#include "platform/ui/dialog.h"

inline constexpr UINT IDD_MEMVEK_XL_DIB = 4650;
inline constexpr int IDC_MEMVEK_XL_DIB_TOTAL = 4655;

class CMemvekXlDibDialog : public CDialog
{
    Q_OBJECT

public:
    // channels: the count preset (brought to the nearest allowed one).
    CMemvekXlDibDialog(QWidget* parent, int channels);

    BOOL OnInitDialog() override;
    void OnOK() override;
    int GetChannelTotal() const { return m_nTotal; }
    // The allowed total nearest to the count, rounding down between two.
    static int NearestDibTotal(int channels);

private:
    int m_nTotal = 8;
};
