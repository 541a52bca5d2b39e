// The reset screen of the Orbix2 logger (type 19).
#pragma once

#include "kalvix/comms/ui/reset/reset_screen_dlg.h"

#include <memory>

class CBitmap;
class COvenPassFailParameters;

inline constexpr UINT IDD_RESET_SCREEN_ORBIX2 = 3315;
// The Orbix2's check box: the logger records 16 channels with its DIB.
inline constexpr int IDC_RESET_USE_DIB = 1792;
// The picture of the logger (bitmap 3373).
inline constexpr int IDC_RESET_ORBIX2_PICTURE = 5315;
inline constexpr UINT kResetOrbix2Picture = 3373;

// The Orbix2 (type 19): no probe buttons, every one of its 64 probe slots
// programmed; 8 channels, 16 with its DIB.
class CResetScreenMemvekOrbix2Dlg : public CResetScreenDlg
{
    Q_OBJECT

public:
    CResetScreenMemvekOrbix2Dlg(QWidget* parent, ICommsLink* comms, COvenPassFailParameters* passFail,
                                UINT templateId = IDD_RESET_SCREEN_ORBIX2);
    ~CResetScreenMemvekOrbix2Dlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void CreateProbeButtons(int rows, int perRow) override;
    void UpdateRunDuration() override;
    void StoreParameters() override;
    virtual void ShowParameters();
    // The logger's own temperature is shown only by a logger with
    // thermocouple interfaces; the over-temperature check holds either way.
    void OnLoggerTemperature(double celsius) override;
    // The thermocouple interfaces the logger reported as the screen opened
    // (0 when it did not answer).
    int GetNumberOfTIs() const { return m_nTIs; }

private:
    int m_nTIs = 0;
    std::unique_ptr<CBitmap> m_picture;
};
