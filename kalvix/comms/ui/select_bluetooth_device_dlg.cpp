/*
 * Lets the user pick a Bluetooth logger from a list and hands back its address and serial number.
 * The devices must be set before the dialog runs, because the grid is filled while it initialises.
 * OK copies the chosen device into the dialog's members and its address into the options, from
 * which the next opening takes the address to select. A registered callback wraps this exchange
 * for callers that hold only an untyped parent pointer.
 */
#include "kalvix/comms/ui/select_bluetooth_device_dlg.h"

#include "kalvix/comms/ui/bluetooth_list_grid.h"
#include "kalvix/comms/ui/comms_dialog_parts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/bluetooth_loggers.h"
#include "kalvix/options/global_options.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace select_bluetooth_device_dlg {
namespace {

constexpr UINT kSelectNoneString = 2078;
constexpr int kPromptId = 5581;
constexpr int kNoteId = 5445;
constexpr int kGridMargin = 30;

// Gives null when there are no application services. The dialog then still works, but reads and
// stores no address.
CGlobalOptions* ApplicationOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

} // namespace
} // namespace select_bluetooth_device_dlg

CSelectBluetoothDeviceDlg::CSelectBluetoothDeviceDlg(QWidget* parent, CGlobalOptions* options)
    : CDialog(IDD_SELECT_BLUETOOTH_DEVICE, parent),
      m_pOptions(options != nullptr ? options : select_bluetooth_device_dlg::ApplicationOptions())
{
}

BOOL CSelectBluetoothDeviceDlg::OnInitDialog()
{
    using namespace select_bluetooth_device_dlg;
    CDialog::OnInitDialog();
    setWindowTitle(QStringLiteral("Select Bluetooth Logger"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("Choose the logger to use:"), this);
    AddControl(prompt, kPromptId);
    layout->addWidget(prompt);
    m_grid = new CBluetoothListGrid(this);
    AddControl(m_grid, IDC_BLUETOOTH_DEVICE_GRID);
    layout->addWidget(m_grid, 0, Qt::AlignLeft);
    auto* note = new QLabel(this);
    AddControl(note, kNoteId);
    layout->addWidget(note);
    layout->addSpacing(kGridMargin);
    layout->addLayout(MakeDialogButtonRow(this, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "Help"}}));

    const CString selected = m_pOptions != nullptr ? m_pOptions->GetBluetoothAddress() : CString();
    InitBluetoothDeviceGrid(m_grid);
    CString empty;
    empty.LoadString(kSelectNoneString);
    FillBluetoothDeviceGrid(m_grid, m_devices, SBluetoothGridLimits{2000, 180}, empty, selected);
    adjustSize();
    return TRUE;
}

void CSelectBluetoothDeviceDlg::OnOK()
{
    // Row 1 is the first device, so row 2 takes m_devices[1]. With no valid row the members and
    // the options keep their values, and the dialog still closes with OK.
    const int row = GetSelectedBluetoothDeviceRow(m_grid);
    if (row > 0 && static_cast<size_t>(row) <= m_devices.size()) {
        const SBluetoothDevice& device = m_devices[static_cast<size_t>(row - 1)];
        m_address = CString(device.m_address.c_str());
        m_serialNumber = device.m_serialNumber;
        if (m_pOptions != nullptr)
            m_pOptions->SetBluetoothAddress(m_address);
    }
    CDialog::OnOK();
}

void RegisterBluetoothLoggerChooser()
{
    SetBluetoothLoggerChooser(
        [](const std::vector<SBluetoothDevice>& devices, void* parent, std::string* address, int* serial) {
            // The parent must have been a QWidget pointer when it was turned into void*, as the
            // cast back cannot check it.
            CSelectBluetoothDeviceDlg dialog(static_cast<QWidget*>(parent));
            dialog.SetDevices(devices);
            const int result = static_cast<int>(dialog.DoModal());
            // Any other result leaves the caller's variables untouched. Either pointer may be null
            // if that value is not wanted.
            if (result == IDOK) {
                if (address != nullptr)
                    *address = dialog.m_address.GetString();
                if (serial != nullptr)
                    *serial = dialog.m_serialNumber;
            }
            return result;
        });
}
