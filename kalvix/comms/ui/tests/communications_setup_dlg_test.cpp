// The communications set-up dialog: which transport it opens on and what it
// shows of the others, finding and testing a logger run by the simulator
// program on pseudo-terminals, the commands for a logger type, and what OK
// and Cancel store.
#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/refused_serial_port.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/transport/serial_port.h"
#include "grid/grid.h"
#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/ui/bluetooth_list_grid.h"
#include "kalvix/comms/ui/communications_setup_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/help_button_check.h"
#include "kalvix/options/global_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/tests/test_app.h"
#include "scripts/loggersim/bluetooth_server_simulator.h"

#include <gtest/gtest.h>

#include <string>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace communications_setup_dlg_test {
namespace {

// Shared set-up for the tests below. The dialog reaches its surroundings through process-wide
// hooks, so the fixture points them at its own fake host and port list before a dialog exists, and
// takes them away afterwards. Each test gets fresh options, which it fills in before it constructs
// the manager and the dialog.
class CommsSetupFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        SetCommsManagerHost(&host);
        // The lambda reads the member at the time of the call, so a test can still replace the
        // ports after SetUp, as long as it does so before its dialog asks for them. The bool
        // argument is ignored.
        SetCommsSetupPortLister([this](bool) { return ports; });
    }
    void TearDown() override
    {
        // The hooks outlive the test object, and the ones that tests install capture their locals
        // by reference. Clearing them here also covers a test that an ASSERT ended before its own
        // clean-up.
        SetCommsSetupBluetoothSearch(nullptr);
        SetCommsSetupDeviceRemover(nullptr);
        SetCommsSetupPortLister(nullptr);
        SetCommsManagerHost(nullptr);
    }

    // The simulator on a serial port, the only one offered and chosen.
    void UseSerialPortOf(const SimulatorProcess& simulator, int port)
    {
        // Ties the port number to the pseudo-terminal, so opening that COM port reaches the
        // simulator. Call this before constructing the dialog, while the simulator is running; a
        // test that wants further ports assigns the list again afterwards.
        SetSerialDevicePath(port, simulator.SlavePath());
        ports = {static_cast<unsigned>(port)};
        options.SetConnectionMethod(2);
        options.SetEnableBluetooth(0);
        options.SetPort(port);
        options.SetLookForVek21LoggerFirst(1);
    }

    // The texts the tests compare with, by string id. A %1 takes the port number: text 712 with
    // port 58 is expected on screen as "No answer on COM58". Changing a text here means changing
    // the expectations that quote it.
    CScopedStringTable texts{{{679, "COM"},
                              {685, "Working"},
                              {695, "S/N %1"},
                              {706, "on COM%1"},
                              {708, "Not found"},
                              {712, "No answer on COM%1"},
                              {1381, "COM%1 cannot be opened"},
                              {1946, "Not supported"},
                              {2675, "on USB"},
                              {2676, "No answer on USB"},
                              {892, "Remove"},
                              {5554, "Remove all"},
                              {5661, "Stop"},
                              {1953, "Unknown device"},
                              {1959, "The logger did not answer"},
                              {61971, "No adapter"},
                              {61972, "No server"},
                              {61973, "Port %1 taken"},
                              {2730, "Vantrel 16"}}};
    kalvix::testing::ScopedStringLoader loader;
    CFakeCommsHost host;
    // Tests pick a port by its place in the combo box, where index 0 is COM3 and index 1 is COM5,
    // so the order of these two matters.
    std::vector<unsigned> ports = {3, 5};
    CGlobalOptions options;
};

// Against the simulator program on a pseudo-terminal: run on their own.
using CommsSetupOnPty = CommsSetupFixture;

// Every label and value of the shown details (a channel's colour marker
// beside its label) is whole in the grid's font, and neither grid scrolls:
// the dialog grew around them.
void ExpectDetailsShownWhole(CCommunicationsSetupDlg& dialog)
{
    // The grids get their final geometry only when the dialog is shown and the pending layout
    // events have run; measured earlier, column widths and scroll bars would say nothing.
    dialog.show();
    QApplication::processEvents();
    for (CGXGrid* grid : {dialog.GetDetailsGrid(), dialog.GetReadingsGrid()}) {
        const QFontMetrics metrics(grid->font());
        // Row 0 and column 0 hold the headings, so both loops start there and include the last
        // index.
        for (int row = 0; row <= grid->GetRowCount(); ++row) {
            // A hidden row takes no part in what the user sees, so its texts need not fit.
            if (grid->IsRowHidden(row))
                continue;
            for (int col = 0; col <= grid->GetColCount(); ++col) {
                // The composed style, which tells here whether the cell carries a marker and
                // whether its text is centred.
                const CGXStyle style = grid->LookupStyleRowCol(row, col);
                const QString text = QString::fromLatin1(grid->GetValueRowCol(row, col).GetString());
                // A centred text clears the marker on its right only with
                // as much room on its left.
                const bool centred =
                    style.GetIncludeHorizontalAlignment() && style.GetHorizontalAlignment() == GX_CENTER;
                // The marker is reckoned as a square as high as the row. With a row height of 20,
                // a left-aligned text needs its own width plus 20, a centred one its width plus
                // 40, and a cell without a marker just its width.
                const int marker = style.GetControl() == GX_IDS_CTRL_MARKER
                                       ? (centred ? 2 : 1) * grid->CGXGridCore::GetRowHeight(row)
                                       : 0;
                // Strictly less: a text exactly as wide as its column counts as cut.
                EXPECT_LT(metrics.horizontalAdvance(text) + marker, grid->CGXGridCore::GetColWidth(col))
                    << text.toStdString();
            }
        }
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    }
}

// Runs one dialog for each combination of attached USB logger, stored transport and Bluetooth
// option, and checks both the transport it opens on and which controls are offered.
TEST_F(CommsSetupFixture, OpensOnTheTransportItCanUseAndShowsOnlyItsGroups)
{
    // Transports are numbered 0 for USB, 1 for Bluetooth and 2 for serial, both in the stored
    // option and in the expected mode. In the third case 0 is stored but no USB logger is
    // attached, and the dialog falls back to 2 even though Bluetooth is enabled.
    const struct {
        const char* name;
        bool usb;
        int stored;
        int bluetooth;
        int expected;
        bool usbShown;
        bool bluetoothShown;
        bool serialRadioShown;
    } cases[] = {
        {"USB attached wins over Bluetooth", true, 1, 1, 0, true, true, true},
        {"Bluetooth switched off", false, 1, 0, 2, false, false, false},
        {"USB stored without a USB logger", false, 0, 1, 2, false, true, true},
        {"Bluetooth kept", false, 1, 1, 1, false, true, true},
    };
    // The ports' devices: a USB adapter and the board's own.
    SetSerialDevicePath(3, "/dev/ttyUSB0");
    SetSerialDevicePath(5, "/dev/ttyS0");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The host and the options are shared by all the cases, so each pass sets every value it
        // depends on before the manager and dialog are built.
        host.usbLogger = c.usb;
        options.SetConnectionMethod(c.stored);
        options.SetEnableBluetooth(c.bluetooth);
        options.SetPort(5);
        CCommsManager manager(0, &host);
        CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetTransportMode(), c.expected);
        // The dialog is never shown here, so isVisible() would be false for every control.
        // isVisibleTo() tells whether the control would appear if the dialog did.
        auto shown = [&dialog](UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->isVisibleTo(&dialog); };
        EXPECT_EQ(shown(IDC_COMMS_USB_FRAME), c.usbShown);
        EXPECT_EQ(shown(IDC_COMMS_BLUETOOTH_FRAME), c.bluetoothShown);
        EXPECT_EQ(shown(IDC_COMMS_SERIAL), c.serialRadioShown);
        // Exactly one of the two serial controls is on view: the radio button when there is
        // another transport to choose, the other one when serial is all there is.
        EXPECT_EQ(shown(IDC_COMMS_SERIAL_ONLY), !c.serialRadioShown);
        // The port list is usable just for serial, while Find is also offered for USB and is
        // disabled just for Bluetooth.
        EXPECT_EQ(dialog.GetDlgItem(IDC_COMMS_PORT_LIST)->isEnabled(), c.expected == 2);
        EXPECT_EQ(dialog.GetDlgItem(IDC_COMMS_FIND)->isEnabled(), c.expected != 1);
        EXPECT_EQ(dialog.GetSelectedPort(), 5) << "the stored port is selected";
        // Each port with its device beside its name.
        EXPECT_EQ(dialog.GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST)->itemText(0), QString("COM3 (/dev/ttyUSB0)"));
        EXPECT_EQ(dialog.GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST)->itemText(1), QString("COM5 (/dev/ttyS0)"));
    }
    // Device paths are kept outside the fixture, and TearDown does not touch them, so the test
    // clears the two it set.
    SetSerialDevicePath(3, "");
    SetSerialDevicePath(5, "");
}

// Choosing a transport unchooses the one before, each way round: the
// three stand in groups of their own.
TEST_F(CommsSetupFixture, ChoosingATransportUnchoosesTheOneBefore)
{
    // A USB logger attached and Bluetooth enabled put all three radio buttons on offer, which the
    // steps below need.
    host.usbLogger = true;
    options.SetEnableBluetooth(1);
    options.SetConnectionMethod(2);
    CCommsManager manager(0, &host);
    CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
    dialog.EnsureInitialised();
    // The order leaves each of the three transports once for a different one: Bluetooth to serial,
    // serial to USB, USB to Bluetooth.
    const struct {
        UINT radio;
        int mode;
    } steps[] = {{IDC_COMMS_BLUETOOTH, 1}, {IDC_COMMS_SERIAL, 2}, {IDC_COMMS_USB, 0}, {IDC_COMMS_BLUETOOTH, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.radio);
        dialog.GetDlgItemAs<QRadioButton>(static_cast<int>(step.radio))->click();
        EXPECT_EQ(dialog.GetTransportMode(), step.mode);
        // Qt unchecks the other auto-exclusive buttons only among those with the same parent, so
        // buttons in different groups could stay checked together. Counting the checked ones
        // catches that, where the mode alone might not.
        int checked = 0;
        for (UINT id : {IDC_COMMS_USB, IDC_COMMS_BLUETOOTH, IDC_COMMS_SERIAL})
            checked += dialog.IsDlgButtonChecked(static_cast<int>(id)) ? 1 : 0;
        EXPECT_EQ(checked, 1);
        EXPECT_EQ(dialog.GetDlgItem(IDC_COMMS_PORT_LIST)->isEnabled(), step.mode == 2);
    }
}

// With an empty port list there is nothing to select, so the test must report failure and leave
// both the dialog's tested state and the manager's logger untouched.
TEST_F(CommsSetupFixture, ASerialTestWithoutPortsFailsWithoutContactingAnything)
{
    ports.clear();
    options.SetConnectionMethod(2);
    options.SetEnableBluetooth(0);
    CCommsManager manager(0, &host);
    CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.OnTestConnection(), 0);
    EXPECT_FALSE(dialog.IsConnectionTested());
    EXPECT_EQ(manager.GetLogger()->IsConnected(), 0);
}

// A serial port this user may not open: Test Connection says so, with the
// group that owns it and how to join it, not that no logger answered; once
// the port opens (here: another port, which has no logger) the advice is
// gone.
TEST_F(CommsSetupFixture, ASerialPortRefusedToTheUserSaysHowToJoinItsGroup)
{
    options.SetConnectionMethod(2);
    options.SetEnableBluetooth(0);
    // The stored port is the refused one, so the dialog opens with it selected and the first test
    // needs no choice from the list.
    options.SetPort(57);
    ports = {57, 59};
    CCommsManager manager(0, &host);
    CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
    dialog.EnsureInitialised();
    {
        // The refusal lasts as long as this object, hence the inner block: the second half of the
        // test runs without it.
        CScopedRefusedSerialPort refused(57);
        EXPECT_EQ(dialog.OnTestConnection(), 0);
        const CString status = dialog.GetDlgItemText(IDC_COMMS_STATUS);
        // Its lines shown as lines.
        std::string advice = refused.Advice();
        // Turns each CR LF pair into a single LF, the form the status line holds, so "a\r\nb"
        // becomes "a\nb". Searching on from the same position is enough, because the LF just
        // written cannot begin another pair.
        for (size_t at = advice.find("\r\n"); at != std::string::npos; at = advice.find("\r\n", at))
            advice.replace(at, 2, "\n");
        EXPECT_EQ(status, CString(advice.c_str()));
        // The comparison above would also hold if both texts were empty; this makes sure that the
        // advice really contains the command for joining the group.
        EXPECT_NE(status.Find("usermod -aG"), -1) << status.GetString();
    }
    SetSerialDevicePath(59, "/nonexistent/kalvix-tty59");
    auto* list = dialog.GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST);
    // Looked up by the item's data, which is the port number, so the choice does not depend on the
    // order of the list.
    list->setCurrentIndex(list->findData(59));
    EXPECT_EQ(dialog.OnTestConnection(), 0);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_COMMS_STATUS), CString("No answer on COM59"));
    SetSerialDevicePath(59, "");
}

TEST_F(CommsSetupOnPty, FindLeavesTheFirstAnsweringPortSelectedAndTheCommandsFollowTheType)
{
    SimulatorProcess first({"--persona", "vek21-16"});
    SimulatorProcess second({"--persona", "vek21-16"});
    ASSERT_FALSE(first.SlavePath().empty());
    ASSERT_FALSE(second.SlavePath().empty());
    SetSerialDevicePath(58, "/nonexistent/kalvix-tty58");
    SetSerialDevicePath(61, first.SlavePath());
    SetSerialDevicePath(63, second.SlavePath());
    // Both 63 and 61 have a simulator behind them and 58 has no device. The lister names 63 first,
    // yet 61 is the port Find must end on, so the lister's order alone does not decide the result.
    ports = {63, 58, 61};
    options.SetConnectionMethod(2);
    options.SetEnableBluetooth(0);
    options.SetPort(58);
    options.SetLookForVek21LoggerFirst(1);
    options.SetAllowEnablingBluetoothViaSerial(1);
    CCommsManager manager(0, &host);
    CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.GetSelectedPort(), 58);
    // A failed test on the stored port comes first, so the success below has to come from Find and
    // not from the port already selected.
    EXPECT_EQ(dialog.OnTestConnection(), 0);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_COMMS_STATUS), CString("No answer on COM58"));

    dialog.OnFindLogger();
    EXPECT_EQ(dialog.GetSelectedPort(), 61) << "the first port in the list that answered";
    EXPECT_TRUE(dialog.IsConnectionTested());
    EXPECT_EQ(dialog.GetLoggerType(), 16);
    const CString status = dialog.GetDlgItemText(IDC_COMMS_STATUS);
    EXPECT_NE(status.Find("on COM61"), -1) << status.GetString();
    // The logger type reaches the options as soon as the logger is found; OK has not been pressed
    // at this point.
    EXPECT_EQ(options.GetLastLoggerType(), 16);

    // A 16 has diagnostics but no Bluetooth module.
    CString diagnosedSerial;
    int diagnosedType = 0;
    // Takes the place of the real diagnostics and records what the dialog hands over: the serial
    // number it displays and the type it found.
    dialog.SetDiagnosticsRunner([&](const CString& serial, int type) {
        diagnosedSerial = serial;
        diagnosedType = type;
    });
    dialog.OnDiagnostics();
    EXPECT_EQ(diagnosedType, 16);
    EXPECT_EQ(diagnosedSerial, dialog.GetSerialText());
    std::vector<std::string> boxes;
    // Answers message boxes in place of the user, so none waits for a click, and keeps their texts
    // in the order they came.
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    dialog.OnBluetoothModule();
    EXPECT_EQ(boxes, std::vector<std::string>{"Not supported"});
}

// A click that arrives while an exchange waits for the logger's answer:
// the serial transport looks for waiting messages while it waits.
struct CClickWhileBusyPump : ICommsMessagePump {
    // Not needed for the click itself: HasWaitingMessage() does the work and reports that nothing
    // waits.
    bool PumpWaitingMessage() override { return true; }
    bool HasWaitingMessage() override
    {
        // Set busy and click before installing the pump, since calling an empty std::function
        // throws. The click waits until the dialog is busy, so that it lands inside an exchange
        // and not before it.
        if (!clicked && busy()) {
            // Set before the call: the click may come back here through the pump while the dialog
            // is still busy, and would otherwise be sent again. It also makes a pump good for one
            // click.
            clicked = true;
            click();
        }
        return false;
    }
    std::function<bool()> busy;
    std::function<void()> click;
    bool clicked = false;
};

TEST_F(CommsSetupOnPty, OkDuringATestOrAPortSearchAbortsItAndTheDialogStaysOpen)
{
    // Each answer comes 40 ms late, so the click lands while one is awaited.
    SimulatorProcess simulator({"--persona", "vek21-16", "--late", "40"});
    ASSERT_FALSE(simulator.SlavePath().empty());
    UseSerialPortOf(simulator, 67);
    SetSerialDevicePath(69, "/nonexistent/kalvix-tty69");
    // Replaces the single port set just above. The stored port becomes 69 while 67 is the one
    // tested, so an aborted OK that stored something would show up as 67 in the options.
    ports = {67, 69};
    options.SetPort(69);
    CCommsManager manager(0, &host);
    CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
    dialog.EnsureInitialised();
    dialog.GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST)->setCurrentIndex(0);
    ASSERT_EQ(dialog.GetSelectedPort(), 67);

    CClickWhileBusyPump pump;
    pump.busy = [&dialog] { return dialog.IsBusy(); };
    // Calls the OK handler directly, as a press of the button during the exchange would.
    pump.click = [&dialog] { dialog.OnOK(); };
    // Installed just around the call under test and removed before any check, because an ASSERT
    // that returns would otherwise leave the hook pointing at a destroyed local.
    SetCommsMessagePump(&pump);
    const int tested = dialog.OnTestConnection();
    SetCommsMessagePump(nullptr);
    ASSERT_TRUE(pump.clicked) << "the click came during the test";
    EXPECT_EQ(tested, 0) << "the test was aborted";
    // An end code of 0 means that the dialog has not been ended; after OK or Cancel it holds IDOK
    // or IDCANCEL.
    EXPECT_EQ(dialog.GetEndCode(), 0) << "the dialog stays open";
    EXPECT_EQ(options.GetPort(), 69) << "nothing stored";
    // An aborted test leaves the same status as a logger that kept silent.
    EXPECT_EQ(dialog.GetDlgItemText(IDC_COMMS_STATUS), CString("No answer on COM67"));

    // The same during a port search: the port answering is cut off, the
    // search ends without a logger and the dialog stays.
    CClickWhileBusyPump searchPump;
    // A second pump is needed because the first has spent its click; the two functions are the
    // same.
    searchPump.busy = pump.busy;
    searchPump.click = pump.click;
    SetCommsMessagePump(&searchPump);
    dialog.OnFindLogger();
    SetCommsMessagePump(nullptr);
    ASSERT_TRUE(searchPump.clicked);
    EXPECT_EQ(dialog.GetEndCode(), 0);
    EXPECT_FALSE(dialog.IsConnectionTested());
    EXPECT_EQ(options.GetPort(), 69);

    // Afterwards the dialog works as before: a test reaches the logger and
    // OK stores the port and closes.
    dialog.GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST)->setCurrentIndex(0);
    EXPECT_EQ(dialog.OnTestConnection(), 1);
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(options.GetPort(), 67);
}

// Two dialogs over the same options: the first changes the port and is cancelled, so COM3 is still
// stored when the second starts, changes it again and presses OK.
TEST_F(CommsSetupFixture, OkStoresTheChoiceAndCancelStoresNothing)
{
    options.SetConnectionMethod(2);
    options.SetEnableBluetooth(0);
    options.SetPort(3);
    {
        CCommsManager manager(0, &host);
        CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
        dialog.EnsureInitialised();
        dialog.GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST)->setCurrentIndex(1);
        dialog.OnCancel();
        EXPECT_EQ(dialog.GetEndCode(), IDCANCEL);
        EXPECT_EQ(options.GetPort(), 3);
    }
    {
        host.usbLogger = true;
        // Bluetooth is stored although it is disabled, and a USB logger is attached. OK must write
        // the transport the dialog actually opened on, 0, and not leave the 1 found in the
        // options.
        options.SetConnectionMethod(1);
        CCommsManager manager(0, &host);
        CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
        dialog.EnsureInitialised();
        dialog.GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST)->setCurrentIndex(1);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        // The chosen port is stored even though the connection goes over USB.
        EXPECT_EQ(options.GetPort(), 5);
        EXPECT_EQ(options.GetConnectionMethod(), 0) << "the USB logger attached";
    }
}

// Help opens the dialog's own topic and leaves the dialog open.
TEST_F(CommsSetupFixture, HelpShowsTheDialogsTopic)
{
    options.SetEnableBluetooth(0);
    CCommsManager manager(0, &host);
    CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
    ExpectHelpShowsTopic(dialog, IDHELP, IDD_COMMUNICATIONS_SETUP);
}

// Builds a device in range whose address ends in its serial number: 3 gives "00:00:00:00:00:03".
// Use serials from 1 to 9 only, as a second digit would make the last part of the address three
// characters long.
SBluetoothDevice KnownDevice(int serial)
{
    SBluetoothDevice device;
    device.m_type = 23;
    device.m_serialNumber = serial;
    device.m_address = "00:00:00:00:00:0" + std::to_string(serial);
    device.m_inRange = 1;
    return device;
}

TEST_F(CommsSetupFixture, RemovingADeviceSelectsTheRowAboveAndAsksTheServerToForgetIt)
{
    options.SetConnectionMethod(1);
    options.SetEnableBluetooth(1);
    // Without this option the context menu is not expected to carry "Remove all".
    options.SetAddRemoveAllToBluetoothGridMenu(1);
    for (int serial = 1; serial <= 5; ++serial)
        options.GetBluetoothDevices().push_back(KnownDevice(serial));
    std::vector<std::string> forgotten;
    SetCommsSetupDeviceRemover([&](const std::string& address) {
        forgotten.push_back(address);
        return 0;  // the server does not know it: the list still loses it
    });
    CCommsManager manager(0, &host);
    CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
    dialog.EnsureInitialised();
    CBluetoothListGrid* grid = dialog.GetDeviceGrid();
    // The heading row is not counted, so grid row n holds the device with serial n at the start.
    ASSERT_EQ(grid->GetRowCount(), 5u);

    std::vector<QString> offered;
    // Stands in for the user at the popup menu: notes the entries offered and picks the first,
    // "Remove". For an empty menu value(0) gives a null pointer, the same as picking nothing.
    kalvix::ui::CScopedPopupMenuHandler menus([&](QMenu& menu, const QPoint&) -> QAction* {
        offered.clear();
        for (QAction* action : menu.actions())
            offered.push_back(action->text());
        return menu.actions().value(0);
    });
    dialog.OnDeviceContextMenu(3, QPoint());
    EXPECT_EQ(offered, (std::vector<QString>{"Remove", "Remove all"}));
    ASSERT_EQ(dialog.GetShownDevices().size(), 4u);
    EXPECT_EQ(forgotten, std::vector<std::string>{"00:00:00:00:00:03"});
    EXPECT_EQ(GetSelectedBluetoothDeviceRow(grid), 2) << "the row above the removed one";
    EXPECT_FALSE(dialog.IsConnectionTested());

    // Serials 1, 2, 4 and 5 are left. Row 1 has no row above it, so after serial 1 is removed the
    // selection stays on row 1, which now holds serial 2.
    SelectBluetoothDeviceRow(grid, 1);
    dialog.OnRemoveDevice();
    EXPECT_EQ(GetSelectedBluetoothDeviceRow(grid), 1) << "removing row 1 selects the new row 1";
    EXPECT_EQ(dialog.GetShownDevices().front().m_serialNumber, 2);

    dialog.OnRemoveAllDevices();
    EXPECT_TRUE(dialog.GetShownDevices().empty());
    // Row 0 stands for no selection, as the list is empty.
    EXPECT_EQ(GetSelectedBluetoothDeviceRow(grid), 0);
    // One from the menu, one from the command and the remaining three from "Remove all": the
    // server is asked about each device, not told once for the whole list.
    EXPECT_EQ(forgotten.size(), 5u);

    // The remembered list changes only with OK.
    EXPECT_EQ(options.GetBluetoothDevices().size(), 5u);
    // The dialog has worked on its own copy up to here; OK writes the now empty list back.
    dialog.OnOK();
    EXPECT_TRUE(options.GetBluetoothDevices().empty());
}

// A server that answers that it has no adapter (none plugged in or no
// BlueZ), a server the search started that ended because another program
// holds its port, and no server at all: Search... says why in a box the
// first time and in the status line after, searching nothing; Test says the
// same instead of the logger's silence.
TEST_F(CommsSetupFixture, WithoutABluetoothAdapterOrServerSearchAndTestSayWhyOnce)
{
    namespace fs = std::filesystem;
    options.SetConnectionMethod(1);
    options.SetEnableBluetooth(1);
    loggersim::BluetoothServerSimulator withoutAdapter;
    withoutAdapter.SetAvailable(false);
    ASSERT_TRUE(withoutAdapter.Start());
    // A port no server listens on any more.
    loggersim::BluetoothServerSimulator gone;
    ASSERT_TRUE(gone.Start());
    // Read while the simulator still runs; stopping it then leaves a port number on which nothing
    // listens.
    const int freePort = gone.Port();
    gone.Stop();
    // A port another program holds without serving on it (bound, not
    // listening): nothing answers there, and the server program started for
    // it cannot listen and ends.
    const int holder = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(holder, 0);
    // Zero-initialised, so the port in the bind is 0 and the system picks a free one.
    // getsockname() then tells which, in network byte order, hence ntohs().
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t boundLength = sizeof bound;
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&bound), sizeof bound), 0);
    ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&bound), &boundLength), 0);
    const int takenPort = ntohs(bound.sin_port);
    // The process id keeps test programs that run side by side out of each other's folder.
    const fs::path serverFolder = fs::temp_directory_path() / ("kalvix-btport-" + std::to_string(getpid()));
    fs::create_directories(serverFolder);
    // A link left by an earlier run with the same process id would make create_symlink() throw;
    // removing a file that is not there is no error.
    fs::remove(serverFolder / "VtlBTServer");
    fs::create_symlink(KALVIX_BTSERVER_STUB, serverFolder / "VtlBTServer");
    // Each case pairs a port with a program to start when nothing answers there. Just the second
    // names a program that exists in the folder; the other name cannot be started, so those cases
    // rest on what is or is not at the port.
    const struct {
        const char* name;
        int port;
        const char* program;
        std::string said;
    } cases[] = {{"no adapter", withoutAdapter.Port(), "kalvix-no-such-bluetooth-server", "No adapter"},
                 {"port taken", takenPort, "VtlBTServer", "Port " + std::to_string(takenPort) + " taken"},
                 {"no server", freePort, "kalvix-no-such-bluetooth-server", "No server"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBluetoothManager bluetooth;
        bluetooth.SetServerPort(c.port);
        bluetooth.SetServerFolder(serverFolder.string());
        bluetooth.SetServerExe(c.program);
        // The dialog finds its Bluetooth manager through this global pointer, so it is set before
        // the dialog is made, and reset below before the local manager goes out of scope.
        CBluetoothManager::SetApplicationManager(&bluetooth);
        std::vector<std::string> boxes;
        kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
            boxes.push_back(request.text);
            return IDOK;
        });
        CCommsManager manager(0, &host);
        CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
        dialog.EnsureInitialised();
        dialog.OnSearchBluetooth();
        EXPECT_FALSE(dialog.IsSearching());
        // The second search must fail like the first but without a box, so the list of boxes still
        // has one entry while the status line carries the text.
        dialog.OnSearchBluetooth();
        EXPECT_EQ(boxes, std::vector<std::string>{c.said});
        EXPECT_EQ(dialog.GetDlgItemText(IDC_COMMS_STATUS), CString(c.said));
        // Test Connection reports the same cause in the status line and adds no box either.
        dialog.OnTestConnection();
        EXPECT_EQ(dialog.GetDlgItemText(IDC_COMMS_STATUS), CString(c.said));
        EXPECT_EQ(boxes.size(), 1U);
        // Every search started one server, and none stayed.
        EXPECT_FALSE(bluetooth.IsStartedServerRunning());
        CBluetoothManager::SetApplicationManager(nullptr);
        bluetooth.Shutdown();
    }
    fs::remove_all(serverFolder);
    // Kept open until all the cases have run: closing the socket would release the port that the
    // "port taken" case needs.
    close(holder);
}

TEST_F(CommsSetupFixture, TheDeviceListKeepsItsWholeWidthAndHeadingsInTheShownDialog)
{
    options.SetConnectionMethod(1);
    options.SetEnableBluetooth(1);
    const struct {
        const char* name;
        std::vector<SBluetoothDevice> found;
    } cases[] = {{"two loggers found", {KnownDevice(1), KnownDevice(2)}}, {"none found", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCommsManager manager(0, &host);
        CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
        dialog.EnsureInitialised();
        // Shown and laid out before the search fills the list, so the width checked below is the
        // one after a refresh in a finished layout.
        dialog.show();
        QApplication::processEvents();
        // A search refreshes the list once the dialog has its layout.
        SetCommsSetupBluetoothSearch([&](const SCommsSetupSearch& search) { search.notify(c.found); });
        // The search hook set above reports its devices in a single call and returns, which ends
        // the search, so the grid is up to date when this call comes back.
        dialog.OnSearchBluetooth();
        CBluetoothListGrid* grid = dialog.GetDeviceGrid();
        EXPECT_EQ(grid->width(), BluetoothDeviceGridContentSize(grid).width()) << "the list is not cut";
        const QFontMetrics metrics(grid->font());
        // Columns 2 and 3 of heading row 0: each must be wider than its text, with devices in the
        // list and without.
        for (ROWCOL col = 2; col <= 3; ++col)
            EXPECT_GT(static_cast<int>(grid->CGXGridCore::GetColWidth(col)),
                      metrics.horizontalAdvance(QString(grid->GetValueRowCol(0, col).GetString())))
                << "column " << col;
        // The hook refers to this pass's case and would outlive it.
        SetCommsSetupBluetoothSearch(nullptr);
    }
}

// OK or Cancel pressed during a search stop the search and are carried
// out when it has ended: OK keeps the devices found, Cancel keeps none.
TEST_F(CommsSetupFixture, ASearchShowsWhatItFindsAndAnOkOrCancelPressedMeanwhileStopsItAndClosesAfterIt)
{
    struct Case
    {
        bool ok;
        int endCode;
        size_t remembered;
    };
    // One device is remembered beforehand and the search reports serial 4 and an unknown one. OK
    // therefore leaves two remembered, the first and serial 4, while Cancel leaves the first
    // alone.
    for (const Case& c : {Case{true, IDOK, 2u}, Case{false, IDCANCEL, 1u}}) {
        SCOPED_TRACE(c.ok ? "OK" : "Cancel");
        options.SetConnectionMethod(1);
        options.SetEnableBluetooth(1);
        // The pass with OK stored its devices in the shared options, so the list is put back to
        // one device for the next.
        options.GetBluetoothDevices().clear();
        options.GetBluetoothDevices().push_back(KnownDevice(1));
        CCommsManager manager(0, &host);
        CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
        dialog.EnsureInitialised();
        std::vector<QString> captions;
        bool stopped = false;
        SetCommsSetupBluetoothSearch([&](const SCommsSetupSearch& search) {
            // The hook runs inside OnSearchBluetooth(), so this is the state during the search:
            // the search button has become "Stop" and the banner is on view.
            captions.push_back(dialog.GetDlgItemAs<QPushButton>(IDC_COMMS_BLUETOOTH_SEARCH)->text());
            EXPECT_TRUE(dialog.GetDlgItem(IDC_COMMS_SEARCH_BANNER)->isVisibleTo(&dialog));
            SBluetoothDevice unknown;
            // Given a type and an address but no serial number; the list shows it as "Unknown
            // device".
            unknown.m_type = 27;
            unknown.m_address = "11:22";
            unknown.m_inRange = 1;
            search.notify({KnownDevice(4), unknown});
            if (c.ok)
                dialog.OnOK();  // deferred: the search still runs
            else
                dialog.OnCancel();
            // The press is only noted as the pending action, and the end code stays 0 until the
            // search function has returned.
            EXPECT_EQ(dialog.GetEndCode(), 0);
            EXPECT_EQ(dialog.GetPendingAction(), c.ok ? CCommunicationsSetupDlg::kOk : CCommunicationsSetupDlg::kCancel);
            // Read after the press: OK and Cancel alike must raise the flag through which a
            // running search learns that it should stop.
            stopped = search.cancel != nullptr && *search.cancel != 0;
        });
        dialog.OnSearchBluetooth();
        EXPECT_TRUE(stopped) << "the search is told to stop";
        EXPECT_EQ(captions, std::vector<QString>{"Stop"});
        EXPECT_FALSE(dialog.IsSearching());
        EXPECT_FALSE(dialog.GetDlgItem(IDC_COMMS_SEARCH_BANNER)->isVisibleTo(&dialog));
        // The remembered device and the two found. The list shows the unknown device too, in row 1
        // although it was reported last; it is left out only when the devices are stored.
        ASSERT_EQ(dialog.GetShownDevices().size(), 3u);
        EXPECT_EQ(dialog.GetDeviceGrid()->GetValueRowCol(1, 2), CString("Unknown device"));
        EXPECT_EQ(dialog.GetEndCode(), c.endCode) << "the button pressed during the search";
        EXPECT_EQ(options.GetBluetoothDevices().size(), c.remembered) << "the unknown device is never remembered";
        SetCommsSetupBluetoothSearch(nullptr);
    }
}

TEST_F(CommsSetupOnPty, DetailsOfTheSimulatedLoggerAndOkDuringAPollClosesWhenTheTickEnds)
{
    SimulatorProcess simulator({"--persona", "vek21-16"});
    ASSERT_FALSE(simulator.SlavePath().empty());
    UseSerialPortOf(simulator, 67);
    CCommsManager manager(0, &host);
    CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
    dialog.EnsureInitialised();
    // No connection test comes first: showing the details has to reach the logger by itself, as
    // the logger type checked below proves.
    dialog.OnShowDetails();
    ASSERT_TRUE(dialog.AreDetailsShown());
    EXPECT_EQ(dialog.GetLoggerType(), 16);
    EXPECT_TRUE(dialog.GetDetailsGrid()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.GetDetailsGrid()->GetValueRowCol(1, 1).IsEmpty()) << "the logger type name";
    EXPECT_EQ(dialog.GetDlgItemText(IDC_COMMS_DETAILS), CString("&Details <<"));
    const int channels = dialog.GetProbeCount();
    ASSERT_GT(channels, 0);
    // Up to six channels take one row each, more share a row in pairs, and one further row is
    // added. Six channels give 7 rows, seven give (7 + 1) / 2 + 1 = 5 and sixteen give 16 / 2 + 1
    // = 9.
    EXPECT_EQ(static_cast<int>(dialog.GetReadingsGrid()->GetRowCount()), channels <= 6 ? channels + 1 : (channels + 1) / 2 + 1);
    ExpectDetailsShownWhole(dialog);

    // A poll tick shows the readings; OK clicked while its exchange runs
    // (the exchange pumps the click) is held until the tick has ended, and
    // then closes the dialog after storing the options.
    dialog.GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST)->setCurrentIndex(0);
    // Changed behind the dialog's back, which still has 67 selected, so the moment at which OK
    // stores the port can be seen.
    options.SetPort(3);
    bool busyAtClick = false;
    // Starts at a value the dialog is not expected to return, so the 0 checked later must have
    // been read inside the handler.
    int endCodeAtClick = -1;
    int portAtClick = 0;
    const int registration = manager.RegisterEventHandler(kCommsEventDataRecord, [&](const SCommsManagerEvent&) {
        // A poll may deliver several data records; only the first one that arrives while the
        // dialog is busy presses OK.
        if (!busyAtClick && dialog.IsBusy()) {
            busyAtClick = true;
            dialog.OnOK();
            endCodeAtClick = dialog.GetEndCode();
            portAtClick = options.GetPort();
        }
        return 1;
    });
    // Calls the timer handler directly instead of waiting for the timer, so exactly one poll runs
    // and has ended when the call returns.
    dialog.OnTimer(CCommunicationsSetupDlg::kPollTimer);
    // The handler captures locals by reference and must not be called after this point.
    manager.RemoveEventHandler(registration);
    ASSERT_TRUE(busyAtClick) << "the click came during the poll";
    EXPECT_FALSE(dialog.GetReadingsGrid()->GetValueRowCol(1, 1).IsEmpty()) << "channel 1's reading";
    EXPECT_EQ(endCodeAtClick, 0) << "the dialog stays open while the exchange runs";
    EXPECT_EQ(portAtClick, 3);
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(options.GetPort(), 67);
    EXPECT_EQ(options.GetConnectionMethod(), 2);
}

void PutStoredWord(std::string& bytes, size_t at, std::int32_t value)
{
    // Writes the value as four bytes, lowest first: 183 * 16 + 5 = 2933 = 0x0B75 becomes 75 0B 00
    // 00. The cast to unsigned keeps the shift well defined for negative values, and -1 gives four
    // FF bytes. The index is not checked, so the caller must leave room for four bytes.
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
}

TEST_F(CommsSetupOnPty, TheHiddenResultsTableShowsTheStoredRunsUpToTheFirstNegativeValue)
{
    // Ten run records after a 512-byte header: two channels, thresholds of
    // 150, 183 and 217 degrees; run 1 alarms its maximum, run 2 ends the table.
    std::string block(20992, '\0');
    // The block is 512 bytes of header plus ten records of 2048 bytes, 20992 in all; this byte
    // makes it a logger with two channels.
    block[176] = 2;
    PutStoredWord(block, 68, 150 * 16);
    // Temperatures are stored in sixteenths of a degree. The extra 5 makes this threshold
    // 183.3125, to check that the heading shows it as a whole number, "T2 (183)".
    PutStoredWord(block, 80, 183 * 16 + 5);
    PutStoredWord(block, 92, 217 * 16);
    PutStoredWord(block, 512, 0x4);
    for (int channel = 0; channel < 2; ++channel) {
        // A channel's entry is 28 bytes long and the first begins 16 bytes into the record, so in
        // run 1 the two entries start at 528 and 556.
        const size_t entry = 512 + 16 + 28 * static_cast<size_t>(channel);
        // Different for each channel, 40 and 41, so a mix-up of the two rows would be noticed.
        PutStoredWord(block, entry, 40 + channel);
        // 200 and 8 sixteenths, shown as 200.5.
        PutStoredWord(block, entry + 4, 200 * 16 + 8);
        PutStoredWord(block, entry + 8, 1200);
    }
    // The first value of the first channel in run 2, at 512 + 2048 + 16 = 2576. The records are
    // zero-filled, and zero is not negative, so without this mark the table would not stop after
    // run 1.
    PutStoredWord(block, 512 + 2048 + 16, -1);
    // A writable array, because mkstemp() replaces the six X characters in place; the array then
    // holds the real file name, which is passed to the simulator.
    char pattern[] = "/tmp/kalvix_results_XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    close(fd);
    SimulatorProcess simulator({"--persona", "vek21-16", "--record", std::string("14=") + pattern});
    std::remove(pattern);
    ASSERT_FALSE(simulator.SlavePath().empty());
    UseSerialPortOf(simulator, 65);
    CCommsManager manager(0, &host);
    CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
    dialog.EnsureInitialised();
    dialog.OnShowDetails();
    ASSERT_TRUE(dialog.AreDetailsShown());
    // The table has no button: it opens on a double click with the Ctrl key held, at this point of
    // the dialog.
    dialog.OnLButtonDblClk(MK_CONTROL, QPoint(150, 10));
    EXPECT_FALSE(dialog.AreDetailsShown()) << "the table closes the details";
    CGXGrid* table = dialog.GetStoredResultsGrid();
    ASSERT_NE(table, nullptr);
    // One run of two channels makes two rows, channel 1 and then channel 2; the heading row is not
    // counted.
    ASSERT_EQ(table->GetRowCount(), 2u);
    EXPECT_EQ(table->GetValueRowCol(0, 6), CString("T2 (183)"));
    EXPECT_EQ(table->GetValueRowCol(2, 2), CString("2"));
    EXPECT_EQ(table->GetValueRowCol(2, 3), CString("41"));
    EXPECT_EQ(table->GetValueRowCol(1, 4), CString("200.5"));
    // Red, in the colour order that has red in the lowest byte. The cell beside it in the same row
    // must not have this colour: the alarm marks the maximum alone, not the whole row.
    EXPECT_EQ(table->LookupStyleRowCol(1, 4).GetTextColor(), 0x0000FFu) << "the run's maximum alarm";
    EXPECT_NE(table->LookupStyleRowCol(1, 3).GetTextColor(), 0x0000FFu);
}

} // namespace
} // namespace communications_setup_dlg_test
