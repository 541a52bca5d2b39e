// The wizard page on which the user picks the Bluetooth logger to talk to;
// leaving it stores the marked device's address in the "BluetoothAddress"
// option (in memory).
#pragma once

#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <vector>

class CBluetoothListGrid;
class CGlobalOptions;

inline constexpr UINT IDD_WIZARD_SELECT_BLUETOOTH_DEVICE = 2779;

class CWizardSelectBluetoothDeviceDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    // devices: the list to show, not owned; options null: the application's.
    CWizardSelectBluetoothDeviceDlg(CWizard* wizard, const std::vector<SBluetoothDevice>* devices,
                                    CGlobalOptions* options = nullptr);

    BOOL OnInitDialog() override;
    int HideFinish() override { return 1; }
    int OnEnterPage(BOOL forward) override;
    int OnLeavePage(BOOL forward) override;
    int OnHelp() override;
    CString GetPageTitle() override;

    CBluetoothListGrid* GetGrid() const { return m_grid; }

private:
    const std::vector<SBluetoothDevice>* m_pDevices;
    CGlobalOptions* m_pOptions;
    CBluetoothListGrid* m_grid = nullptr;
    CString m_selectedAddress;
};
