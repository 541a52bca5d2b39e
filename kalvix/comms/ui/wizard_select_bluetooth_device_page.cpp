/*
 * Lists the Bluetooth devices found and remembers the one the user marks. OnInitDialog builds the
 * grid and takes the stored address, OnEnterPage refills the grid from the caller's list on each
 * visit, and OnLeavePage stores the marked address when going forward. The list is only pointed
 * to, so it must outlive the page and may change between visits.
 */
#include "kalvix/comms/ui/wizard_select_bluetooth_device_page.h"

#include "kalvix/comms/ui/bluetooth_list_grid.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard.h"

#include <QVBoxLayout>

namespace wizard_select_bluetooth_page {
namespace {

constexpr UINT kPageTitleString = 1961;
constexpr UINT kNoDevicesString = 1060;
constexpr int kSelectPageBottomMargin = 20;

} // namespace
} // namespace wizard_select_bluetooth_page

CWizardSelectBluetoothDeviceDlg::CWizardSelectBluetoothDeviceDlg(CWizard* wizard,
                                                                 const std::vector<SBluetoothDevice>* devices,
                                                                 CGlobalOptions* options)
    : CWizardDlgBase(IDD_WIZARD_SELECT_BLUETOOTH_DEVICE, wizard), m_pDevices(devices), m_pOptions(options)
{
    // Without application services the options stay null; the page then works but stores nothing
    // outside itself.
    if (m_pOptions == nullptr)
        if (IAppServices* services = GetAppServices())
            m_pOptions = services->GetGlobalOptions();
}

CString CWizardSelectBluetoothDeviceDlg::GetPageTitle()
{
    CString title;
    title.LoadString(wizard_select_bluetooth_page::kPageTitleString);
    return title;
}

BOOL CWizardSelectBluetoothDeviceDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    m_grid = new CBluetoothListGrid(this);
    AddControl(m_grid, IDC_BLUETOOTH_DEVICE_GRID);
    layout->addWidget(m_grid, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
    // Read once. Later visits mark the address the page itself chose last.
    if (m_pOptions != nullptr)
        m_selectedAddress = m_pOptions->GetBluetoothAddress();
    InitBluetoothDeviceGrid(m_grid);
    return TRUE;
}

int CWizardSelectBluetoothDeviceDlg::OnEnterPage(BOOL forward)
{
    using namespace wizard_select_bluetooth_page;
    // The grid is created in OnInitDialog, so that has to run before the grid is used below.
    EnsureInitialised();
    static const std::vector<SBluetoothDevice> kNoDevices;
    // A null list is treated as an empty one, and the static vector keeps the reference valid.
    const std::vector<SBluetoothDevice>& devices = m_pDevices != nullptr ? *m_pDevices : kNoDevices;
    CString empty;
    empty.LoadString(kNoDevicesString);
    // The grid gets the space below its top edge less the margin: 400 high with the grid at 10
    // gives 370. On a page not laid out yet the floor of 40 applies.
    const int pageHeight = std::max(QWidget::height() - kSelectPageBottomMargin - m_grid->y(), 40);
    FillBluetoothDeviceGrid(m_grid, devices, SBluetoothGridLimits{2000, pageHeight}, empty, m_selectedAddress);
    // With no device to pick, the user can't go on.
    if (CWizard* wizard = GetWizard())
        wizard->EnableNext(devices.empty() ? FALSE : TRUE);
    return CWizardDlgBase::OnEnterPage(forward);
}

int CWizardSelectBluetoothDeviceDlg::OnLeavePage(BOOL forward)
{
    const int row = GetSelectedBluetoothDeviceRow(m_grid);
    // Device rows count from 1, so row 2 is the list's element 1 and row 0 or below picks nothing.
    // Going back leaves the stored address alone.
    if (forward && m_pDevices != nullptr && row > 0 && static_cast<size_t>(row) <= m_pDevices->size()) {
        m_selectedAddress = CString((*m_pDevices)[static_cast<size_t>(row - 1)].m_address.c_str());
        if (m_pOptions != nullptr)
            m_pOptions->SetBluetoothAddress(m_selectedAddress);
    }
    return CWizardDlgBase::OnLeavePage(forward);
}

int CWizardSelectBluetoothDeviceDlg::OnHelp()
{
    return ShowWizardPageHelp(IDD_WIZARD_SELECT_BLUETOOTH_DEVICE);
}
