// The channel choice of a MemvekXL logger: 4, 6 or 8 channels, or DIB
// boards for 8 to 16, and CMemvekXlDibDialog, in which the user chooses how
// many channels the DIB boards give: 8, 10, 12, 14 or 16.
#pragma once

#include "platform/ui/dialog.h"

#include <functional>

class QGroupBox;

inline constexpr int IDC_RESET_XL_FOUR = 3015;
inline constexpr int IDC_RESET_XL_SIX = 4653;
inline constexpr int IDC_RESET_XL_EIGHT = 4654;
inline constexpr int IDC_RESET_XL_DIB = 4652;
inline constexpr int IDC_RESET_XL_DIB_SETUP = 4651;

// The group of the four channel radios and the DIB set-up button, added to
// the dialog's controls; radio runs with the radio's id, dib on the button.
QGroupBox* MakeMemvekXlChannelGroup(CDialog& dialog, std::function<void(int id)> radio, std::function<void()> dib);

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
