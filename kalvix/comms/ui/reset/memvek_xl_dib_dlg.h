// The channel choice of a MemvekXL logger: 4, 6 or 8 channels, or DIB
// boards for 8 to 16 (chosen in CMemvekXlDibDialog, memvek_xl_dib_dialog.h).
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
