// The grid of Bluetooth loggers and the chooser dialog on it: what a row
// shows, which row starts selected, the empty list, and what OK takes.
#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/ui/bluetooth_list_grid.h"
#include "kalvix/comms/ui/select_bluetooth_device_dlg.h"
#include "kalvix/comms/ui/wizard_select_bluetooth_device_page.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/help_button_check.h"
#include "kalvix/options/global_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

namespace bluetooth_list_grid_test {
namespace {

// Builds a list entry from the four fields the tests vary. In range is the default, so a test
// passes the last argument just where a row has to count as out of range.
SBluetoothDevice Device(int type, int serial, const char* address, int inRange = 1)
{
    SBluetoothDevice device;
    device.m_type = type;
    device.m_serialNumber = serial;
    device.m_address = address;
    device.m_inRange = inRange;
    return device;
}

class BluetoothGridFixture : public ::testing::Test
{
protected:
    // The grids, dialogs and wizards made in the test bodies are Qt widgets, and Qt needs its
    // application object before the first widget is constructed.
    void SetUp() override { kalvix::ui::test::App(); }

    // String 1952 is data rather than a caption: its two numbers are read as the widths of grid
    // columns 2 and 3. String 1953 stands in for the type and serial number when a device's type
    // is not known.
    CScopedStringTable texts{{{1953, "Unknown device"}, {1952, "120,70"}, {1865, "Vantrel 23"}}};
    kalvix::testing::ScopedStringLoader loader;
};

TEST_F(BluetoothGridFixture, RowsShowTypeAndSerialOrOneMergedTextAndMarkTheStoredAddress)
{
    CBluetoothListGrid grid;
    InitBluetoothDeviceGrid(&grid);
    // "120,70" is split at the comma: 120 goes to column 2, the type, and 70 to column 3, the
    // serial number.
    EXPECT_EQ(grid.GetColWidth(2), 120);
    EXPECT_EQ(grid.GetColWidth(3), 70);
    // One device for each kind of row: a plain one, one of an unknown type, and one out of range.
    // The last also carries the stored address "CC", so being out of range must not keep a row
    // from being selected.
    const std::vector<SBluetoothDevice> devices = {Device(23, 42, "AA"), Device(27, 0, "BB"), Device(23, 7, "CC", 0)};
    FillBluetoothDeviceGrid(&grid, devices, SBluetoothGridLimits{}, CString("none"), CString("CC"));
    ASSERT_EQ(grid.GetRowCount(), 3u);
    // Serial numbers are padded with zeros to six digits, so 42 becomes 000042.
    EXPECT_EQ(grid.GetValueRowCol(1, 3), CString("000042"));
    EXPECT_EQ(grid.GetValueRowCol(2, 2), CString("Unknown device"));
    CGXRange covered;
    ASSERT_TRUE(grid.GetCoveredCellsRowCol(2, 3, covered)) << "the unknown device's text spans both columns";
    EXPECT_EQ(covered.left, 2u);
    // Colours here are in COLORREF order, with red in the lowest byte, so 0x0000FF is pure red and
    // not blue.
    EXPECT_EQ(grid.LookupStyleRowCol(3, 2).GetTextColor(), 0x0000FFu) << "out of range shows red";
    EXPECT_EQ(GetSelectedBluetoothDeviceRow(&grid), 3);

    // Filling the same grid again must also replace the selection. Row 3 was marked by the fill
    // above, and an address that matches no device moves the mark to row 1 instead of leaving it
    // there.
    FillBluetoothDeviceGrid(&grid, devices, SBluetoothGridLimits{}, CString("none"), CString("ZZ"));
    EXPECT_EQ(GetSelectedBluetoothDeviceRow(&grid), 1) << "an address not in the list selects row 1";
    SelectBluetoothDeviceRow(&grid, 2);
    EXPECT_EQ(GetSelectedBluetoothDeviceRow(&grid), 2);
    SelectBluetoothDeviceRow(&grid, 0);
    EXPECT_EQ(GetSelectedBluetoothDeviceRow(&grid), 2) << "row 0 changes nothing";

    // An empty list still gives one row, which holds the text passed in and is disabled. The
    // selected row is then 0, the value that stands for no device, because device rows count from
    // 1.
    FillBluetoothDeviceGrid(&grid, {}, SBluetoothGridLimits{}, CString("none"), CString("AA"));
    ASSERT_EQ(grid.GetRowCount(), 1u);
    EXPECT_EQ(grid.GetValueRowCol(1, 2), CString("none"));
    EXPECT_FALSE(grid.LookupStyleRowCol(1, 2).GetEnabled());
    EXPECT_EQ(GetSelectedBluetoothDeviceRow(&grid), 0);
}

TEST_F(BluetoothGridFixture, TheGridStaysInsideItsLimits)
{
    CBluetoothListGrid grid;
    InitBluetoothDeviceGrid(&grid);
    std::vector<SBluetoothDevice> devices;
    for (int i = 0; i < 30; ++i)
        devices.push_back(Device(23, i, "AA"));
    // The limits are width first, then height. Columns of 120 and 70 need 190 pixels, more than
    // the 100 allowed, and the thirty rows need more than 180, so both limits take effect.
    FillBluetoothDeviceGrid(&grid, devices, SBluetoothGridLimits{100, 180}, CString(), CString());
    EXPECT_EQ(grid.height(), 180);
    EXPECT_EQ(grid.width(), 100);
}

TEST_F(BluetoothGridFixture, TheChooserTakesTheMarkedDeviceIntoTheOptions)
{
    CGlobalOptions options;
    options.SetBluetoothAddress(CString("BB"));
    CSelectBluetoothDeviceDlg dialog(nullptr, &options);
    // The devices are handed over before initialisation, which fills the grid and marks the row of
    // the address stored in the options.
    dialog.SetDevices({Device(23, 11, "AA"), Device(23, 22, "BB")});
    dialog.EnsureInitialised();
    EXPECT_EQ(GetSelectedBluetoothDeviceRow(dialog.GetGrid()), 2) << "the stored address starts selected";
    SelectBluetoothDeviceRow(dialog.GetGrid(), 1);
    // OnOK is called directly, so no modal loop is needed. It takes the row marked at that moment,
    // row 1, and puts its address both in the dialog's own members and in the options, replacing
    // "BB".
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(dialog.m_address, CString("AA"));
    EXPECT_EQ(dialog.m_serialNumber, 11);
    EXPECT_EQ(options.GetBluetoothAddress(), CString("AA"));
}

TEST_F(BluetoothGridFixture, TheChooserWithNoDevicesStoresNothing)
{
    CGlobalOptions options;
    options.SetBluetoothAddress(CString("BB"));
    CSelectBluetoothDeviceDlg dialog(nullptr, &options);
    // SetDevices is not called, so there is no device row to take. OK must then leave the stored
    // "BB" alone instead of overwriting it with an empty address.
    dialog.EnsureInitialised();
    dialog.OnOK();
    EXPECT_EQ(options.GetBluetoothAddress(), CString("BB"));
    EXPECT_TRUE(dialog.m_address.IsEmpty());
}

// The chooser's Help opens its own topic and leaves it open.
TEST_F(BluetoothGridFixture, TheChoosersHelpShowsItsTopic)
{
    CGlobalOptions options;
    CSelectBluetoothDeviceDlg dialog(nullptr, &options);
    ExpectHelpShowsTopic(dialog, IDHELP, IDD_SELECT_BLUETOOTH_DEVICE);
}

// A wizard of the one page.
class BluetoothPageWizard : public CWizard
{
public:
    // Keeps the two pointers without copying what they point to, so the device list and the
    // options must outlive the wizard. CreatePages reads them, so it can run no earlier than the
    // end of construction.
    BluetoothPageWizard(const std::vector<SBluetoothDevice>* devices, CGlobalOptions* options)
        : CWizard(309, nullptr, 2, -1), m_devices(devices), m_options(options)
    {
    }
    int CreatePages() override
    {
        page = new CWizardSelectBluetoothDeviceDlg(this, m_devices, m_options);
        AddPage(page, IDD_WIZARD_SELECT_BLUETOOTH_DEVICE);
        return 1;
    }
    int DefineSequence() override
    {
        SetNextPage(1, -1);
        return 1;
    }
    // Null until CreatePages has run, which is why the test asserts on it before reaching for the
    // page's grid.
    CWizardSelectBluetoothDeviceDlg* page = nullptr;

private:
    const std::vector<SBluetoothDevice>* m_devices;
    CGlobalOptions* m_options;
};

TEST_F(BluetoothGridFixture, TheWizardPageGoesOnOnlyWithADeviceAndStoresTheOneMarked)
{
    CGlobalOptions options;
    options.SetBluetoothAddress(CString("AA"));
    std::vector<SBluetoothDevice> devices;
    {
        // The inner block destroys this wizard before the list is filled below, since the wizard
        // holds a pointer to that same vector.
        BluetoothPageWizard wizard(&devices, &options);
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        ASSERT_NE(wizard.page, nullptr);
        EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton)) << "no device to choose";
    }
    devices = {Device(23, 11, "AA"), Device(23, 22, "BB")};
    BluetoothPageWizard wizard(&devices, &options);
    wizard.EnsureInitialised();
    wizard.show();
    QApplication::processEvents();
    ASSERT_NE(wizard.page, nullptr);
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
    EXPECT_EQ(GetSelectedBluetoothDeviceRow(wizard.page->GetGrid()), 1);
    // Row 2 is marked before either way of leaving is tried. "AA" surviving the backward leave
    // therefore shows that nothing was stored, not that nothing had changed.
    SelectBluetoothDeviceRow(wizard.page->GetGrid(), 2);
    wizard.page->OnLeavePage(FALSE);
    EXPECT_EQ(options.GetBluetoothAddress(), CString("AA")) << "going back stores nothing";
    wizard.page->OnLeavePage(TRUE);
    EXPECT_EQ(options.GetBluetoothAddress(), CString("BB"));
}

} // namespace
} // namespace bluetooth_list_grid_test
