// The logger's Bluetooth module dialog against the in-process simulator:
// the state read from the configuration word, a switch that is not needed
// writes nothing, and a logger without a module or without Bluetooth
// support says so for every button.
#include "kalvix/comms/layer/bluetooth_module_config.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/comms/ui/bluetooth_setup_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <cstdint>
#include <string>

namespace bluetooth_setup_dlg_test {
namespace {

// Bit 15 (0x8000) is what tells the dialog that the logger supports Bluetooth. The case without
// support further down uses the same value, 0x1FFD, without that bit.
constexpr unsigned kWithBluetooth = 0x1FFD | 0x8000;

// Makes a configuration table of zeros with one word filled in. Words are four bytes long, so word
// 49 starts at byte 49 * 4 = 196, lowest byte first: 0x40001000 is stored as 00 10 00 40.
std::string TableWithWord49(std::uint32_t word)
{
    std::string table(244, '\0');
    for (int i = 0; i < 4; ++i)
        table[196 + static_cast<size_t>(i)] = static_cast<char>(word >> (8 * i));
    return table;
}

// Reads the word back in the same byte order. The step through unsigned char matters where char is
// signed: a byte of 0x80 or more would otherwise be sign-extended and set the bits above it.
std::uint32_t Word49(const std::string& table)
{
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= static_cast<std::uint32_t>(static_cast<unsigned char>(table[196 + static_cast<size_t>(i)])) << (8 * i);
    return word;
}

class BluetoothModule : public ::testing::Test
{
protected:
    BluetoothModule() { kalvix::ui::test::App(); }
    // The hook is static and thus shared by the sessions, and it captures by value because it runs
    // after this function has returned. Call it before the dialog first talks to the logger, or
    // the logger answers with other settings.
    void Prepare(unsigned capabilities, std::uint32_t word)
    {
        CSessionTransport::s_setup = [capabilities, word](loggersim::LoggerSimulator& logger) {
            logger.Events().SetCapabilities(capabilities);
            logger.Service().SetConfigTable(TableWithWord49(word));
        };
    }
    // Counts the writes among the configuration commands that the fixture's own session received;
    // reads are left out. A session made inside a test body is not counted.
    int ConfigWrites()
    {
        int n = 0;
        for (const loggersim::ReceivedCommand& command : session.Transport()->Logger().Commands())
            n += command.name == "CONF" && command.access == 'W' ? 1 : 0;
        return n;
    }

    CScopedStringTable texts{{{196, "no answer"}, {1954, "now on"}, {1955, "now off"}, {1957, "not on"},
                              {1958, "not off"}, {1972, "no module"}, {2863, "is on"}, {2864, "is off"}}};
    kalvix::testing::ScopedStringLoader loader;
    CLoggerSession session{"vek21-16"};
};

TEST_F(BluetoothModule, TheButtonsReadAndSwitchTheModule)
{
    // Bit 30 (0x40000000) means the module is on. 0x1000 is an unrelated bit, there to show that a
    // switch changes its own bit and nothing else.
    Prepare(kWithBluetooth, 0x40000000u | 0x1000u);
    CBlueToothSetupDlg dialog(nullptr, &session.logger);
    dialog.EnsureInitialised();
    dialog.OnQuery();
    EXPECT_EQ(dialog.GetStatusText(), CString("is on"));
    // Asking for the state the module is already in still reports success, so the text alone can't
    // show whether anything was written. The count of writes does.
    dialog.OnSwitch(1);
    EXPECT_EQ(dialog.GetStatusText(), CString("now on"));
    EXPECT_EQ(ConfigWrites(), 0) << "already on: nothing written";
    dialog.OnSwitch(0);
    EXPECT_EQ(dialog.GetStatusText(), CString("now off"));
    EXPECT_EQ(ConfigWrites(), 1);
    // Switching off clears bit 30 of the word that was read, so 0x40001000 becomes 0x1000.
    EXPECT_EQ(Word49(session.Transport()->Logger().Service().ConfigTable()), 0x1000u) << "the other bits kept";
    dialog.OnQuery();
    EXPECT_EQ(dialog.GetStatusText(), CString("is off"));
}

TEST_F(BluetoothModule, NoModuleOrNoSupportIsSaidForEveryButton)
{
    // The two cases reach the same answer by different ways: in the first the logger supports
    // Bluetooth but bit 31 is set; in the second bit 30 says on, yet the missing capability
    // outweighs it.
    struct SCase
    {
        const char* name;
        unsigned capabilities;
        std::uint32_t word;
    };
    for (const SCase& c : {SCase{"bit 31 of word 49", kWithBluetooth, 0x80000000u},
                           SCase{"no Bluetooth support", 0x1FFD, 0x40000000u}}) {
        SCOPED_TRACE(c.name);
        CLoggerSession fresh{"vek21-16"};
        Prepare(c.capabilities, c.word);
        CBlueToothSetupDlg dialog(nullptr, &fresh.logger);
        dialog.EnsureInitialised();
        dialog.OnQuery();
        EXPECT_EQ(dialog.GetStatusText(), CString("no module"));
        dialog.OnSwitch(1);
        EXPECT_EQ(dialog.GetStatusText(), CString("no module"));
        dialog.OnSwitch(0);
        EXPECT_EQ(dialog.GetStatusText(), CString("no module"));
    }
    // A logger that does not reply gets a text of its own, so silence is not mistaken for a
    // missing module.
    CLoggerSession silent{"silent"};
    CBlueToothSetupDlg dialog(nullptr, &silent.logger);
    dialog.EnsureInitialised();
    dialog.OnQuery();
    EXPECT_EQ(dialog.GetStatusText(), CString("no answer"));
}

TEST_F(BluetoothModule, HelpShowsTheDialogsTopic)
{
    // The fake services must exist before the click, as they record the topic that is opened.
    // Clicking the real button also covers its connection to the handler, and the comparison
    // demands exactly one topic.
    CFakeAppServices services;
    CBlueToothSetupDlg dialog(nullptr, &session.logger);
    dialog.EnsureInitialised();
    auto* help = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(IDHELP));
    ASSERT_NE(help, nullptr);
    help->click();
    EXPECT_EQ(services.helpTopics, std::vector<UINT>{IDD_BLUETOOTH_SETUP});
}

} // namespace
} // namespace bluetooth_setup_dlg_test
