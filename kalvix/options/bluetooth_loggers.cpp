/*
 * Settles which logger a connection should use, from the devices the options hold.
 * SelectBluetoothLogger first rules out the cases without Bluetooth, then answers by itself for
 * none or one known device and asks the registered chooser for more. The chooser is shared by the
 * whole process, so it has to be set before that call.
 */
#include "kalvix/options/bluetooth_loggers.h"

#include "kalvix/options/global_options.h"

namespace {

constexpr int kBtChooseOk = 1;      // IDOK
constexpr int kBtChooseCancel = 2;  // IDCANCEL
constexpr int kBtConnectionMethodBluetooth = 1;

// A local static is built on first use, so registering works even during static initialisation.
BluetoothLoggerChooser& BtLoggerChooser()
{
    static BluetoothLoggerChooser chooser;
    return chooser;
}

}  // namespace

void SetBluetoothLoggerChooser(BluetoothLoggerChooser chooser)
{
    BtLoggerChooser() = std::move(chooser);
}

void CopyKnownBluetoothDevices(std::vector<SBluetoothDevice>& result, const CGlobalOptions& options)
{
    result = options.GetBluetoothDevices();
    for (SBluetoothDevice& device : result)
        device.m_inRange = 1;
}

int SelectBluetoothLogger(std::string* address, int* serial, void* parent, const CGlobalOptions* options)
{
    if (options == nullptr || !options->GetEnableBluetooth()
        || options->GetConnectionMethod() != kBtConnectionMethodBluetooth)
        return kBtChooseOk;
    address->clear();
    *serial = 0;
    std::vector<SBluetoothDevice> devices;
    CopyKnownBluetoothDevices(devices, *options);
    if (devices.size() == 1) {
        *address = devices[0].m_address;
        *serial = devices[0].m_serialNumber;
    }
    if (devices.size() <= 1)
        return kBtChooseOk;
    if (!BtLoggerChooser())
        return kBtChooseCancel;
    // The chooser fills locals, so a cancelled choice leaves the caller's outputs cleared.
    std::string chosen;
    int chosenSerial = 0;
    const int result = BtLoggerChooser()(devices, parent, &chosen, &chosenSerial);
    if (result == kBtChooseOk) {
        *address = chosen;
        *serial = chosenSerial;
    }
    return result;
}
