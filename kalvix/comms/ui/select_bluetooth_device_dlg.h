// The chooser of one Bluetooth logger among the remembered ones: the grid of
// devices with their selection marks; OK takes the marked row's address
// into the "BluetoothAddress" option (in memory).
#pragma once

#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <vector>

class CBluetoothListGrid;
class CGlobalOptions;

inline constexpr UINT IDD_SELECT_BLUETOOTH_DEVICE = 3448;

class CSelectBluetoothDeviceDlg : public CDialog
{
    Q_OBJECT

public:
    // options null: the application's.
    explicit CSelectBluetoothDeviceDlg(QWidget* parent = nullptr, CGlobalOptions* options = nullptr);

    void SetDevices(const std::vector<SBluetoothDevice>& devices) { m_devices = devices; }
    CBluetoothListGrid* GetGrid() const { return m_grid; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_address;
    int m_serialNumber = 0;

private:
    CGlobalOptions* m_pOptions;
    std::vector<SBluetoothDevice> m_devices;
    CBluetoothListGrid* m_grid = nullptr;
};

// Makes the dialog the chooser the options offer when several remembered
// loggers qualify.
void RegisterBluetoothLoggerChooser();
