// The communications set-up dialog: which transport it opens on and what it
// shows of the others, finding and testing a logger run by the simulator
// program on pseudo-terminals, the commands for a logger type, and what OK
// and Cancel store.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/ui/communications_setup_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/options/global_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

namespace communications_setup_dlg_test {
namespace {

class CommsSetupFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        SetCommsManagerHost(&host);
        SetCommsSetupPortLister([this](bool) { return ports; });
    }
    void TearDown() override
    {
        SetCommsSetupPortLister(nullptr);
        SetCommsManagerHost(nullptr);
    }

    CScopedStringTable texts{{{679, "COM"},
                              {685, "Working"},
                              {695, "S/N %1"},
                              {706, "on COM%1"},
                              {708, "Not found"},
                              {712, "No answer on COM%1"},
                              {1381, "COM%1 cannot be opened"},
                              {1946, "Not supported"},
                              {2675, "on USB"},
                              {2676, "No answer on USB"}}};
    kalvix::testing::ScopedStringLoader loader;
    CFakeCommsHost host;
    std::vector<unsigned> ports = {3, 5};
    CGlobalOptions options;
};

TEST_F(CommsSetupFixture, OpensOnTheTransportItCanUseAndShowsOnlyItsGroups)
{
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.usbLogger = c.usb;
        options.SetConnectionMethod(c.stored);
        options.SetEnableBluetooth(c.bluetooth);
        options.SetPort(5);
        CCommsManager manager(0, &host);
        CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
        dialog.EnsureInitialised();
        EXPECT_EQ(dialog.GetTransportMode(), c.expected);
        auto shown = [&dialog](UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->isVisibleTo(&dialog); };
        EXPECT_EQ(shown(IDC_COMMS_USB_FRAME), c.usbShown);
        EXPECT_EQ(shown(IDC_COMMS_BLUETOOTH_FRAME), c.bluetoothShown);
        EXPECT_EQ(shown(IDC_COMMS_SERIAL), c.serialRadioShown);
        EXPECT_EQ(shown(IDC_COMMS_SERIAL_ONLY), !c.serialRadioShown);
        EXPECT_EQ(dialog.GetDlgItem(IDC_COMMS_PORT_LIST)->isEnabled(), c.expected == 2);
        EXPECT_EQ(dialog.GetDlgItem(IDC_COMMS_FIND)->isEnabled(), c.expected != 1);
        EXPECT_EQ(dialog.GetSelectedPort(), 5) << "the stored port is selected";
        EXPECT_EQ(dialog.GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST)->itemText(0), QString("COM3"));
    }
}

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

TEST_F(CommsSetupFixture, FindLeavesTheFirstAnsweringPortSelectedAndTheCommandsFollowTheType)
{
    SimulatorProcess first({"--persona", "vek21-16"});
    SimulatorProcess second({"--persona", "vek21-16"});
    ASSERT_FALSE(first.SlavePath().empty());
    ASSERT_FALSE(second.SlavePath().empty());
    SetSerialDevicePath(58, "/nonexistent/kalvix-tty58");
    SetSerialDevicePath(61, first.SlavePath());
    SetSerialDevicePath(63, second.SlavePath());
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
    EXPECT_EQ(dialog.OnTestConnection(), 0);
    EXPECT_EQ(dialog.GetDlgItemText(IDC_COMMS_STATUS), CString("No answer on COM58"));

    dialog.OnFindLogger();
    EXPECT_EQ(dialog.GetSelectedPort(), 61) << "the first port in the list that answered";
    EXPECT_TRUE(dialog.IsConnectionTested());
    EXPECT_EQ(dialog.GetLoggerType(), 16);
    const CString status = dialog.GetDlgItemText(IDC_COMMS_STATUS);
    EXPECT_NE(status.Find("on COM61"), -1) << status.GetString();
    EXPECT_EQ(options.GetLastLoggerType(), 16);

    // A 16 has diagnostics but no Bluetooth module.
    CString diagnosedSerial;
    int diagnosedType = 0;
    dialog.SetDiagnosticsRunner([&](const CString& serial, int type) {
        diagnosedSerial = serial;
        diagnosedType = type;
    });
    dialog.OnDiagnostics();
    EXPECT_EQ(diagnosedType, 16);
    EXPECT_EQ(diagnosedSerial, dialog.GetSerialText());
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler box([&](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    dialog.OnBluetoothModule();
    EXPECT_EQ(boxes, std::vector<std::string>{"Not supported"});
}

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
        options.SetConnectionMethod(1);
        CCommsManager manager(0, &host);
        CCommunicationsSetupDlg dialog(&manager, nullptr, &options);
        dialog.EnsureInitialised();
        dialog.GetDlgItemAs<QComboBox>(IDC_COMMS_PORT_LIST)->setCurrentIndex(1);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetEndCode(), IDOK);
        EXPECT_EQ(options.GetPort(), 5);
        EXPECT_EQ(options.GetConnectionMethod(), 0) << "the USB logger attached";
    }
}

} // namespace
} // namespace communications_setup_dlg_test
