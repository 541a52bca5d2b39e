// The prompt when the logger does not answer, and the choice of the
// Bluetooth logger.
#include "kalvix/comms/ui/ready_to_reset_or_download_dlg.h"
#include "kalvix/options/bluetooth_loggers.h"
#include "kalvix/comms/ui/bluetooth_list_grid.h"
#include "kalvix/comms/ui/select_bluetooth_device_dlg.h"

#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/options/global_options.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace ready_to_reset_or_download_dlg_test {
namespace {

// Runs the ready prompt and the Bluetooth logger choice without a user. A scoped handler takes the
// place of the modal loop: it inspects the dialog, ends it and returns the end code, which DoModal
// then passes on. The prompt takes its texts from the reset flag and the manager's transport, and
// the choice reads the known loggers from the options held by the fake services. Every text here
// is distinct, so a line taken from the wrong id shows up in a check.
CStringTable::Texts ReadyTexts()
{
    return {{135, "reset 1"}, {136, "reset caption"}, {137, "reset 2"}, {138, "reset 3"},
            {139, "download caption"}, {140, "download 1"}, {141, "download 2"}, {142, "download 3"},
            {1962, "bluetooth 1"}, {1970, "bluetooth reset 2"}, {1971, "bluetooth download 2"}};
}

// The lines by purpose and transport; OK tries again, Cancel stops.
TEST(ReadyPrompt, TextsByPurposeAndTransport)
{
    // Qt needs its application object before the first widget is created.
    kalvix::ui::test::App();
    CScopedStringTable texts(ReadyTexts());
    kalvix::testing::ScopedStringLoader loader;
    CFakeCommsHost host;
    CCommsManager manager{0, &host};
    struct SCase
    {
        // Transport 1 is Bluetooth. It replaces the first two lines and leaves the third: a reset
        // shows "bluetooth 1", "bluetooth reset 2" and then the ordinary "reset 3". The first
        // Bluetooth line is the same for reset and download.
        int reset, transport;
        const char *caption, *first, *second, *third;
    } cases[] = {
        {1, 2, "reset caption", "reset 1", "reset 2", "reset 3"},
        {0, 2, "download caption", "download 1", "download 2", "download 3"},
        {1, 1, "reset caption", "bluetooth 1", "bluetooth reset 2", "reset 3"},
        {0, 1, "download caption", "bluetooth 1", "bluetooth download 2", "download 3"},
    };
    for (const SCase& c : cases) {
        manager.CreateLogger();
        manager.SetTransportType(c.transport);
        for (int answer : {IDOK, IDCANCEL}) {
            // A fresh dialog for each answer, since the end code of the previous one would
            // otherwise remain.
            CReadyToResetOrDownloadDlg dialog(nullptr, c.reset, &manager);
            kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
                EXPECT_EQ(kalvix::ui::ToCString(dialog.windowTitle()), CString(c.caption));
                EXPECT_EQ(dialog.GetLineText(IDC_READY_FIRST_LINE), CString(c.first));
                EXPECT_EQ(dialog.GetLineText(IDC_READY_SECOND_LINE), CString(c.second));
                EXPECT_EQ(dialog.GetLineText(IDC_READY_THIRD_LINE), CString(c.third));
                // OK goes through the real button, so its connection is tested along with the
                // result.
                if (answer == IDOK)
                    dialog.GetOkButton()->click();
                else
                    dialog.OnCancel();
                return dialog.GetEndCode();
            });
            EXPECT_EQ(dialog.DoModal(), answer) << c.reset << " " << c.transport;
        }
    }
}

// F8 ends the prompt before a reset into the simulated logger; before a
// download it does nothing.
TEST(ReadyPrompt, F8BeforeAResetAsksForTheSimulatedLogger)
{
    kalvix::ui::test::App();
    CScopedStringTable texts(ReadyTexts());
    kalvix::testing::ScopedStringLoader loader;
    for (int reset : {1, 0}) {
        // Built without a manager, so the prompt must also work when there is no logger to ask for
        // a transport.
        CReadyToResetOrDownloadDlg dialog(nullptr, reset);
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
            QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so the end code can be read on the
            // next line.
            QCoreApplication::sendEvent(&dialog, &f8);
            // An end code of 0 means that F8 did not close the prompt. Cancelling then ends the
            // loop, and IDCANCEL as the result shows that the key was ignored before a download.
            if (dialog.GetEndCode() == 0)
                dialog.OnCancel();
            return dialog.GetEndCode();
        });
        EXPECT_EQ(dialog.DoModal(), reset ? kReadyPromptSimulatedLogger : IDCANCEL) << reset;
    }
}

// No logger known, Bluetooth off or another connection: nothing asked; one
// known logger is taken; two are offered, Cancel passed on.
TEST(BluetoothLoggerChoice, OneIsTakenSeveralAreOffered)
{
    kalvix::ui::test::App();
    CGlobalOptions options;
    CFakeAppServices services;
    // ChooseBluetoothLogger takes no options argument; it finds the loggers and the connection
    // method through these services.
    services.options = &options;
    options.SetEnableBluetooth(1);
    options.SetConnectionMethod(1);
    // Stale values on purpose: the first call must overwrite them with an empty name and 0.
    CString name = "old";
    int number = 7;
    int asked = 0;
    int answer = IDOK;
    // Index of the logger to pick, counted from zero. With 1 the handler selects row 2, which is
    // the second logger, 1202.
    int row = 1;
    // Several loggers are offered in the program's Bluetooth logger chooser.
    RegisterBluetoothLoggerChooser();
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& shown) {
        // Counts the dialogs opened, which proves that the cases with no logger or a single one
        // pass without a question.
        ++asked;
        // The reference cast throws if any other dialog is opened.
        auto& dialog = dynamic_cast<CSelectBluetoothDeviceDlg&>(shown);
        EXPECT_EQ(dialog.GetGrid()->GetRowCount(), 2u);
        SelectBluetoothDeviceRow(dialog.GetGrid(), row + 1);
        if (answer == IDOK)
            dialog.OnOK();
        else
            dialog.OnCancel();
        return dialog.GetEndCode();
    });
    // With no known logger the answer is still IDOK, so callers must look at the empty name and
    // not only at the result.
    EXPECT_EQ(ChooseBluetoothLogger(nullptr, name, number), IDOK);
    EXPECT_EQ(name, CString(""));
    EXPECT_EQ(number, 0);

    SBluetoothDevice first;
    first.m_serialNumber = 1201;
    first.m_address = "00:11:22:33:44:55";
    options.GetBluetoothDevices().push_back(first);
    EXPECT_EQ(ChooseBluetoothLogger(nullptr, name, number), IDOK);
    EXPECT_EQ(name, CString("00:11:22:33:44:55"));
    EXPECT_EQ(number, 1201);

    SBluetoothDevice second;
    second.m_serialNumber = 1202;
    second.m_address = "00:11:22:33:44:66";
    options.GetBluetoothDevices().push_back(second);
    EXPECT_EQ(ChooseBluetoothLogger(nullptr, name, number), IDOK);
    EXPECT_EQ(number, 1202);
    EXPECT_EQ(name, CString("00:11:22:33:44:66"));
    answer = IDCANCEL;
    // The handler selects a row before it cancels, so a selection alone must not turn into an OK.
    EXPECT_EQ(ChooseBluetoothLogger(nullptr, name, number), IDCANCEL);
    // Both questions came from the calls with two loggers, one accepted and one cancelled.
    EXPECT_EQ(asked, 2);

    // Two loggers are still known, but with another connection method they are ignored and the
    // name is cleared.
    options.SetConnectionMethod(2);
    EXPECT_EQ(ChooseBluetoothLogger(nullptr, name, number), IDOK);
    EXPECT_EQ(name, CString("")) << "not a Bluetooth connection";
    EXPECT_EQ(asked, 2);
    // The chooser is registered outside this test's scope, so it is removed here to keep it from
    // reaching later tests.
    SetBluetoothLoggerChooser(nullptr);
}

}  // namespace
}  // namespace ready_to_reset_or_download_dlg_test
