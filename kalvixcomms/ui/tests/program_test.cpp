// The service program: its command line, the auto modes, the close-server
// run (in-process and as the program against the server stand-in), the
// small utilities, and the configuration check and reset tools against the
// logger simulator on a pseudo-terminal.
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvixcomms/config_check.h"
#include "kalvixcomms/service_utilities.h"
#include "kalvixcomms/tests/support/details_text.h"
#include "kalvixcomms/tests/support/server_stub.h"
#include "kalvixcomms/tests/support/table_file.h"
#include "kalvixcomms/ui/kalvix_comms_app.h"
#include "kalvixcomms/ui/kalvix_comms_dlg.h"
#include "kalvixcomms/ui/set_telemetry_location.h"
#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/tests/support/simulated_transport.h"
#include "kalvix/logger/rax21.h"
#include "scripts/loggersim/bluetooth_server_simulator.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/win/clock.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace program_test {

using namespace kalvixcomms;

// Drives the service program from its command line to its tool dialogs with nobody at the screen.
// Scoped handlers answer message boxes, file choosers and modal loops, so tests can press the
// buttons and then read the output window, the report file and the recorded boxes. The logger
// behind a tool is either a simulator process on a pseudo-terminal, reached through
// SetSerialDevicePath or --port, or a CSimulatedTransport made by a factory given to the comms
// manager. In the ToolOnPty and Windows fixtures a test sets answer before it triggers the
// question.
TEST(CommandLine, OnlyAutoOneAndAutoTwoAsTheFirstPlainWordStartAnAutoMode)
{
    struct SCase {
        std::vector<std::string> words;
        int templateId;
        int autoFlag;
        int autoMode;
    };
    // Mode 1 is also the default, so no words and "Auto1" differ in autoFlag alone. An option
    // before the word is passed over ("--tool=3413", "Auto1" sets the flag), but a plain word
    // before it is not ("file", "Auto1" leaves the flag at 0).
    const SCase cases[] = {
        {{}, 3421, 0, 1},
        {{"Auto1"}, 3421, 1, 1},
        {{"Auto2"}, 3421, 1, 2},
        {{"auto1"}, 3421, 0, 1},
        {{"/Auto1"}, 3421, 0, 1},
        {{"Auto3"}, 3421, 0, 1},
        {{"--tool=3413", "Auto1"}, 3413, 1, 1},
        {{"file", "Auto1"}, 3421, 0, 1},
    };
    for (const SCase& c : cases) {
        const SCommandLine line = ParseCommandLine(c.words);
        // Calling back() on an empty vector is undefined, so the case without words gets a label
        // of its own.
        const std::string shown = c.words.empty() ? "(none)" : c.words.back();
        EXPECT_EQ(line.templateId, c.templateId) << shown;
        EXPECT_EQ(line.autoFlag, c.autoFlag) << shown;
        EXPECT_EQ(line.autoMode, c.autoMode) << shown;
        EXPECT_EQ(line.error, "") << shown;
    }
}

TEST(CommandLine, AToolThatIsNoneOfTheTemplatesAnUnknownOptionOrAnEmptyPortIsAMistake)
{
    struct SCase {
        std::vector<std::string> words;
        std::string error;
    };
    // 99 and 100 are proper numbers but no tool ids, so checking for digits would not be enough.
    // The empty --port= comes with a valid tool, which leaves the port as the one mistake.
    // "--ports=" differs from a real option by one letter and must not pass as a prefix match.
    const SCase cases[] = {
        {{"--tool=x"}, "\"x\" is not one of the tools."},
        {{"--tool=99"}, "\"99\" is not one of the tools."},
        {{"--tool=100"}, "\"100\" is not one of the tools."},
        {{"--tool=3412", "--port="}, "--port= names no serial device."},
        {{"--ports=/dev/ttyUSB0"}, "\"--ports=/dev/ttyUSB0\" is not an option of this program."},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ParseCommandLine(c.words).error, c.error) << c.words.back();
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);
    // The usage names every tool a technician can open, and how to name a
    // serial port.
    const std::string usage = UsageText();
    // The two blanks after the id tie the search to a row of the tool list rather than to the same
    // digits in running text.
    for (const int id : {3412, 136, 3413, 135})
        EXPECT_NE(usage.find(std::to_string(id) + "  "), std::string::npos) << id;
    EXPECT_NE(usage.find("--port=<device>"), std::string::npos);
}

TEST(CommandLine, AMistakeOpensNoWindowAndEndsWithExitCodeTwo)
{
    // Qt needs its application object before a widget can be made, so this comes first in the
    // tests that may open a window.
    kalvix::ui::test::App();
    CKalvixCommsApp app;
    // Nothing is shown: a window here would wait for a click for ever.
    kalvix::ui::CScopedModalLoopHandler noWindow{[](QDialog&) {
        // ADD_FAILURE records the failure and carries on, and IDCANCEL then closes the window, so
        // a window opened by mistake fails the test instead of blocking it.
        ADD_FAILURE() << "a window opened";
        return IDCANCEL;
    }};
    EXPECT_FALSE(app.InitInstance({"--tool=1234"}));
    EXPECT_EQ(app.ExitInstance(), 2);
    // A second application object, so that the exit code 2 of the first cannot carry over. Asking
    // for help is no mistake and ends with 0.
    CKalvixCommsApp asked;
    asked.InitInstance({"--help"});
    EXPECT_EQ(asked.ExitInstance(), 0);
}

TEST(AutoModes, RunTheThermocoupleToolOfItsTemplateWithOrWithoutFlash)
{
    kalvix::ui::test::App();
    struct SCase {
        int templateId;
        int autoMode;
        int runs;
        bool flash;
    };
    // Template 3413 runs its tool with flash in mode 1 and without it in mode 2. Template 3412
    // starts no thermocouple tool in an auto mode, so runs stays 0 and flash keeps its initial
    // false.
    for (const SCase& c : {SCase{3413, 1, 1, true}, SCase{3413, 2, 1, false}, SCase{3412, 1, 0, false}}) {
        CKalvixCommsApp app;
        CKalvixCommsDlg dialog(c.templateId, 1, c.autoMode, &app);
        int runs = 0;
        bool flash = false;
        dialog.SetThermocoupleTool([&](bool withFlash) {
            ++runs;
            flash = withFlash;
            return 0;
        });
        // Called directly instead of through the posted message, so the test needs no event loop.
        dialog.OnAutoStartProgram();
        EXPECT_EQ(runs, c.runs) << c.templateId;
        EXPECT_EQ(flash, c.flash) << c.templateId;
        EXPECT_EQ(dialog.GetEndCode(), 0) << "a failed tool keeps the window open";
    }
}

TEST(Utilities, ErrorCodesDumpsAndRounding)
{
    CCLErrorCode code;
    // A positive code gets the top bit and the facility added, as in an HRESULT: 5 becomes
    // 0x80000005, and 1 with facility 7 becomes 0x80070001. A negative code is kept as it is, so
    // -3 stays -3.
    code.SetCode(5);
    EXPECT_EQ(static_cast<unsigned>(code.GetCode()), 0x80000005U);
    code.SetCode(-3);
    EXPECT_EQ(code.GetCode(), -3);
    code.SetFacility(7);
    code.SetCode(1);
    EXPECT_EQ(static_cast<unsigned>(code.GetCode()), 0x80070001U);

    std::uint8_t bytes[20];
    // Bytes 60 to 79 are the printable characters '<' to 'O', which makes the text column
    // predictable: sixteen on the first line, then the four of "LMNO" on the second.
    for (int i = 0; i < 20; ++i)
        bytes[i] = static_cast<std::uint8_t>(i + 60);
    const std::string dump = DumpBytesAsHex(bytes, 20, 16, true);
    std::vector<std::string> lines;
    std::istringstream in(dump);
    // getline splits at the line feed and leaves the carriage return, hence the "\r" in the
    // expectations below. The third line, a lone "\r", is the blank line that closes a dump.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3U);
    // The offset within the data, never where the bytes lay in memory.
    EXPECT_EQ(lines[0].substr(0, 10), "00000000  ");
    EXPECT_EQ(dump.find('['), std::string::npos);
    EXPECT_NE(lines[0].find("3c 3d 3e 3f 40 "), std::string::npos);
    // 17 is the sixteen characters of a full row plus the carriage return; the last row needs 5,
    // for four characters and the return.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 17), "<=>?@ABCDEFGHIJK\r");
    EXPECT_EQ(lines[1].substr(0, 9), "00000010 ");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 5), "LMNO\r");
    EXPECT_EQ(lines[2], "\r");
    // A null pointer gives an empty text even though the length says 20.
    EXPECT_EQ(DumpBytesAsHex(nullptr, 20, 16, true), "");

    // 433.06549 times 10000 is 4330654.9, which rounds to 4330655. Cutting off instead of rounding
    // would give 433.0654.
    EXPECT_DOUBLE_EQ(RoundToFourDecimals(433.06549), 433.0655);
    const CString banner = FormatTimeStampBanner();
    EXPECT_EQ(std::string(banner.GetString()).substr(0, 18), "\r\n----------------");
    // A line break, 16 dashes, a 17-character time stamp, 16 dashes and a line break: 53
    // characters. The 18 compared above are the first break and the first dashes, which do not
    // depend on the time.
    EXPECT_EQ(std::string(banner.GetString()).size(), 2 + 16 + 17 + 16 + 2);
}

// ------------------------------------------------------- the close-server run

TEST(CloseServer, WhileTheMainProgramRunsNothingIsSentAndTheResultIsZero)
{
    CServerStub server;
    ASSERT_TRUE(server.Ready());
    SCloseServerSettings settings;
    settings.serverPort = server.Port();
    settings.serverExecutable = server.Name();
    // The check for the main program is replaced so that the result does not depend on what else
    // runs on the machine.
    settings.mainProgramRunning = [] { return true; };
    EXPECT_EQ(CloseBluetoothServer(settings), 0);
    // Result 0 can also mean that a server did not end in time. That it still runs shows here that
    // it was left alone.
    EXPECT_TRUE(server.Running());
}

// The result 1 says that no server is left, not that one was ended, so finding none gives 1 as
// well. The text passed back tells the two apart.
TEST(CloseServer, WithoutAServerTheResultIsOne)
{
    SCloseServerSettings settings;
    settings.serverExecutable = "NoSuchServerProgram";
    settings.mainProgramRunning = [] { return false; };
    std::string said;
    EXPECT_EQ(CloseBluetoothServer(settings, &said), 1);
    EXPECT_EQ(said, "No Bluetooth server was running.");
}

TEST(CloseServer, AServerGoneInTimeGivesOneAndOneStillThereGivesZero)
{
    // Neither case hangs on how fast a loaded machine is: a server that
    // ends at once is given far longer than it needs (the wait ends as soon
    // as it is gone), and one that stays, far longer than the wait (the
    // stub is ended at the end of the case).
    struct SCase {
        int lingerMs;
        unsigned waitMs;
        int result;
    };
    // With no linger the stub goes at once, so the 30 second wait ends early and gives 1. With a
    // linger of 60 seconds the wait of 1.5 seconds runs out first and gives 0.
    for (const SCase& c : {SCase{0, 30000, 1}, SCase{60000, 1500, 0}}) {
        CServerStub server(c.lingerMs);
        ASSERT_TRUE(server.Ready()) << c.lingerMs;
        SCloseServerSettings settings;
        settings.serverPort = server.Port();
        settings.serverExecutable = server.Name();
        settings.waitMs = c.waitMs;
        settings.mainProgramRunning = [] { return false; };
        // The stub is this test's child: collect it as soon as it ends, as
        // the system does for the server's own parent.
        settings.pumpMessages = [&server] { server.Running(); };
        EXPECT_EQ(CloseBluetoothServer(settings), c.result) << c.lingerMs;
    }
}

// KalvixComms --help and --version on a machine without a display (no X
// server, no platform named): each prints its text and ends with 0.
TEST(CommandLine, HelpAndVersionNeedNoDisplay)
{
    struct SCase {
        const char* option;
        const char* shown;
    };
    // The version is joined in from the build's own macro, so a new release needs no change here.
    // For the help a fragment of the text is enough.
    const SCase cases[] = {
        {"--help", "--tool=<id>"},
        {"--version", "KalvixComms " KALVIX_PROJECT_VERSION},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.option);
        // env -u takes the display variables away even when the tests run on a desktop. Standard
        // error is merged in, so that a complaint from Qt lands in the text that is checked and
        // shown on failure.
        const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '") +
                                    KALVIXCOMMS_PROGRAM + "' " + c.option + " 2>&1";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string text;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, out) != nullptr)
            text += buffer;
        // pclose gives a wait status, not an exit code. WEXITSTATUS means something only after
        // WIFEXITED has confirmed a normal end.
        const int status = pclose(out);
        ASSERT_TRUE(WIFEXITED(status)) << text;
        EXPECT_EQ(WEXITSTATUS(status), 0) << text;
        EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        // Qt's message about a platform plugin it cannot load speaks of "Reinstalling" the
        // application. It would show up if main made the QApplication before it handled these
        // options.
        EXPECT_EQ(text.find("Reinstalling"), std::string::npos) << text;
    }
}

TEST(CloseServer, TheProgramWithoutAToolEndsTheServerAndExitsWithOne)
{
    CServerStub server;
    ASSERT_TRUE(server.Ready());
    pid_t program = -1;
    // posix_spawn takes pointers to writable characters, so the program's name is held in an
    // array. The argument list has no further word, which selects the run that closes the server.
    char name[] = KALVIXCOMMS_PROGRAM;
    char* argv[] = {name, nullptr};
    // A runtime folder of the test's own: a main program started by another
    // test (or by the person running them) must not count as running here.
    char runtime[] = "/tmp/kalvixcomms-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    std::vector<std::string> environment;
    // An inherited KALVIX_RUNTIME_DIR is dropped before the test's own is added. With both in the
    // list, a lookup could find the inherited one first.
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, "KALVIX_RUNTIME_DIR=", 19) != 0)
            environment.emplace_back(*entry);
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    environment.push_back(std::string("KALVIX_RUNTIME_DIR=") + runtime);
    environment.push_back("KALVIXCOMMS_SERVER_PORT=" + std::to_string(server.Port()));
    environment.push_back("KALVIXCOMMS_SERVER_EXE=" + server.Name());
    // These pointers lead into the strings of environment, so they are gathered after its last
    // push_back. A later one could move the strings and leave the pointers dangling.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    // The null pointer marks the end of the list for posix_spawn.
    envp.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&program, name, nullptr, nullptr, argv, envp.data()), 0);
    // The program waits for the server to leave the process list: collect
    // the stub when it ends.
    int status = 0;
    // With WNOHANG waitpid returns 0 while the program runs. The loop makes at most 2000 passes of
    // 10 ms, about 20 seconds. If they run out, status is still 0, which reads as exit code 0 and
    // fails the comparison with 1 below.
    for (int waited = 0; waited < 20000 && waitpid(program, &status, WNOHANG) == 0; waited += 10) {
        server.Running();
        usleep(10000);
    }
    rmdir(runtime);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(server.Running());
}

// ------------------------------------------- tools on the simulated logger

// A 32-bit ARM executable of four bytes of program at address 4 (in the
// program memory of a logger whose memory starts at 0).
std::string TinyFirmware()
{
    // An ELF file header of 52 bytes and one program header of 32. The zero fill leaves the fields
    // that are not set below at 0.
    std::string image(52 + 32, '\0');
    // Writes a number with its lowest byte first, as the header declares: 40 in two bytes becomes
    // 28 00 in hex.
    const auto put = [&image](size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            image[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    // The literal is split because a hex escape takes in the hex digits that follow it, and the E
    // of "ELF" is one. The length 6 is given explicitly to state how much of the header is
    // replaced.
    image.replace(0, 6, std::string("\x7F" "ELF\x01\x01", 6));
    // The file header's fields: type 2 for an executable, machine 40 for ARM, the program header
    // at offset 52, its size 32 and the count 1.
    put(16, 2, 2);
    put(18, 40, 2);
    put(28, 52, 4);
    put(42, 32, 2);
    put(44, 1, 2);
    // The one program header, starting at 52: a loadable segment whose content lies at file offset
    // 84, goes to physical address 4 and is 4 bytes long.
    put(52, 1, 4);
    put(56, 84, 4);
    put(64, 4, 4);
    put(68, 4, 4);
    // The headers fill 52 + 32 = 84 bytes, so these four characters begin exactly at the offset
    // named in the program header.
    return image + "code";
}

// Base for tests that run a tool against a simulator process on a pseudo-terminal. Each test gets
// a folder of its own, so files found there come from that test. The simulator starts when the
// test calls StartSimulator, because the logger's type and options differ, and MakeDialog gives a
// dialog that works through the fixture's application.
class ToolOnPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/kalvixcomms_tool_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        report = m_folder + "/OutputFile.txt";
    }
    void TearDown() override
    {
        // The device path is not held by the fixture, so without this it would outlast the test
        // and point later ones at a terminal that is gone.
        SetSerialDevicePath(-1, "");
        std::filesystem::remove_all(m_folder);
    }
    void StartSimulator(const std::vector<std::string>& options)
    {
        // A second call in one test replaces the logger. The new simulator is made before the old
        // one is destroyed, and port -1 is then pointed at the new terminal.
        simulator = std::make_unique<SimulatorProcess>(options);
        ASSERT_FALSE(simulator->SlavePath().empty());
        SetSerialDevicePath(-1, simulator->SlavePath());
    }
    std::string Report() const
    {
        // Read in binary and anew at each call, so the "\r\n" pairs stay as written and a test
        // sees what the latest tool run added.
        std::ifstream in(report, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A dialog of the program's application on the simulator; message
    // boxes are recorded and answered with `answer`.
    std::unique_ptr<CKalvixCommsDlg> MakeDialog(int templateId)
    {
        app.GetCommsManager()->SetReportFile(report.c_str());
        // Answering that no USB logger is present sends the tools to the serial port. It also
        // brings up a notice, which tests either expect or avoid with SetNamedSerialPort.
        app.GetCommsManager()->SetUsbPresence([] { return false; });
        auto dialog = std::make_unique<CKalvixCommsDlg>(templateId, 0, 1, &app);
        // The dialog is not run modally here, so its initialisation is asked for by hand. The
        // controls have to exist before a tool writes to them.
        dialog->EnsureInitialised();
        return dialog;
    }

    CKalvixCommsApp app;
    std::unique_ptr<SimulatorProcess> simulator;
    std::string report;
    std::vector<std::string> boxes;
    // No is the default, so a tool that asks before it changes the logger leaves it alone unless
    // the test sets IDYES.
    int answer = IDNO;
    // Declared after boxes and answer, which its lambda uses. Members are destroyed in reverse
    // order, so the handler is gone before they are.
    kalvix::ui::CScopedMessageBoxHandler handler{[this](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        return answer;
    }};

private:
    std::string m_folder;
};

TEST_F(ToolOnPty, TheConfigurationCheckWritesTheBannerAndBothDumps)
{
    StartSimulator({"--persona", "vek21-23"});
    auto dialog = MakeDialog(3412);
    dialog->OnCheckLoggerConfiguration();
    const std::string text = Report();
    EXPECT_EQ(text.substr(0, 18), "\r\n----------------");
    const size_t title = text.find("Checking the logger's configuration...\r\n");
    const size_t heading = text.find("Logger details and Config...\r\n");
    ASSERT_NE(title, std::string::npos);
    ASSERT_NE(heading, std::string::npos);
    EXPECT_LT(title, heading);
    // 112 bytes: seven lines; 244 bytes: sixteen; each dump ends with an
    // empty line.
    const std::string dumps = text.substr(heading);
    // A dump shows 16 bytes a line, so the last line of 112 bytes starts at 6 * 16 = 96, hex 60.
    // The last of 244 bytes starts at 15 * 16 = 240, hex f0, and holds four bytes.
    EXPECT_NE(dumps.find("\r\n00000060  "), std::string::npos);
    EXPECT_NE(dumps.find("\r\n000000f0  "), std::string::npos);
    // After the dumps, what they say and the verdict in words.
    EXPECT_NE(dumps.find("  Logger: Korb3 (type 23), serial number 123456"), std::string::npos) << dumps;
    EXPECT_NE(dumps.find("  Configuration table: type 23, serial number 123456, 8 channels, maximum internal "
                         "temperature 100.0 C"),
              std::string::npos)
        << dumps;
    EXPECT_NE(dumps.find("Verdict: PASS"), std::string::npos) << dumps;
    EXPECT_TRUE(dialog->OutputText().contains(QStringLiteral("Logger details and Config...")));
    EXPECT_TRUE(dialog->OutputText().contains(QStringLiteral("Verdict: PASS")));
    EXPECT_FALSE(dialog->IsBusy());
}

TEST(ConfigurationVerdict, EachDifferenceBetweenTheTableAndTheDetailsIsNamed)
{
    SLoggerDetails details;
    details.type = 23;
    details.serialNumber = 4321;
    details.boardCount = 1;
    details.boards[0] = {2, 6};
    std::uint8_t table[244] = {};
    // Stores a 32-bit number lowest byte first, so that the table is the same whatever byte order
    // the test machine uses.
    const auto put = [&table](int offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            table[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put(20, 23);
    put(24, 4321);
    put(180, 6);
    // The temperature is kept in sixteenths of a degree: 85 * 16 = 1360 is described as 85.0.
    put(184, 85 * 16);
    const std::string agreeing = DescribeConfiguration(details, table).GetString();
    EXPECT_NE(agreeing.find("Verdict: PASS"), std::string::npos) << agreeing;
    EXPECT_NE(agreeing.find("maximum internal temperature 85.0 C"), std::string::npos) << agreeing;
    // Just the type and the serial number are changed, so the report must name these two and, as
    // checked below, neither the channels nor the memory.
    put(20, 18);
    put(24, 21537);
    const std::string differing = DescribeConfiguration(details, table).GetString();
    EXPECT_NE(differing.find("Verdict: FAIL"), std::string::npos) << differing;
    EXPECT_NE(differing.find("  - logger type: 18 in the configuration table, 23 in the details\r\n"), std::string::npos);
    EXPECT_NE(differing.find("  - serial number: 21537 in the configuration table, 4321 in the details\r\n"),
              std::string::npos);
    EXPECT_EQ(differing.find("  - channels"), std::string::npos);
    EXPECT_EQ(differing.find("  - memory"), std::string::npos);
    // A memory no logger has (its details name at most seven digits).
    put(20, 23);
    put(24, 4321);
    // The number is above 2147483647, the largest a signed 32-bit integer holds. If it were
    // treated as signed, it would be printed as a negative number and would not look too large.
    put(192, 3284320704U);
    const std::string huge = DescribeConfiguration(details, table).GetString();
    EXPECT_NE(huge.find("Verdict: FAIL"), std::string::npos) << huge;
    EXPECT_NE(huge.find("  - memory: 3284320704 in the configuration table, more than any logger has"),
              std::string::npos)
        << huge;
    // 384000 has six digits and is a size the details could name, so the verdict goes back to
    // PASS.
    put(192, 384000);
    EXPECT_NE(std::string(DescribeConfiguration(details, table).GetString()).find("Verdict: PASS"), std::string::npos);
    // An older logger keeps no table: its details alone, with no verdict
    // on a table it does not have.
    const std::string older = DescribeConfiguration(details, nullptr).GetString();
    EXPECT_EQ(older.find("Configuration table:"), std::string::npos);
    EXPECT_NE(older.find("it keeps no configuration table"), std::string::npos);
}

TEST_F(ToolOnPty, ANamedPortIsUsedWithoutTheUsbNoticesAndWithoutOneTheNoticeComesOnce)
{
    // With --hot-data 0 the logger reports no runs still to be downloaded, so the reset has
    // nothing to ask. A question would end up in boxes and spoil the comparisons below.
    StartSimulator({"--persona", "vek21-23", "--hot-data", "0"});
    auto dialog = MakeDialog(136);
    // The program's --port: no look for a USB logger, no box.
    app.GetCommsManager()->SetNamedSerialPort(true);
    // Takes the place of the answer MakeDialog installed: with a named port the tool must not even
    // call this function.
    app.GetCommsManager()->SetUsbPresence([] {
        ADD_FAILURE() << "looked for a USB logger on a named port";
        return false;
    });
    dialog->OnResetLogger();
    EXPECT_NE(Report().find("Reset succeeded."), std::string::npos);
    // The message after the check is built only when the check fails, so front() is not reached on
    // an empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    // Without a named port: one notice for the session, not two before
    // every action.
    app.GetCommsManager()->SetNamedSerialPort(false);
    // The function above fails the test when called, so it has to be replaced before a tool runs
    // without a named port.
    app.GetCommsManager()->SetUsbPresence([] { return false; });
    dialog->OnResetLogger();
    dialog->OnDownloadLogger();
    // Comparing the whole list checks both the text and the number: two tools ran and one box came
    // up.
    EXPECT_EQ(boxes, std::vector<std::string>{"Vek21 USB Logger NOT Available."});
    EXPECT_NE(Report().find("Downloading the logger...\r\nConnecting to logger.\r\nConnected to logger."),
              std::string::npos);
}

TEST_F(ToolOnPty, TheFactorySetIsWrittenOnlyAfterTheTechnicianAgreed)
{
    StartSimulator({"--persona", "vek21-23"});
    auto dialog = MakeDialog(3412);
    answer = IDNO;
    dialog->OnSetLoggerDefaults();
    ASSERT_FALSE(boxes.empty());
    // The question is the last box. The notice about the USB logger comes before it, as the port
    // is not named in this test.
    const std::string question = boxes.back();
    EXPECT_NE(question.find("Korb3, serial number"), std::string::npos) << question;
    // Checking the text of the question is not enough: the report must also show that the write
    // was not begun after a No.
    EXPECT_EQ(Report().find("Writing Vek21 Config"), std::string::npos);
    EXPECT_NE(Report().find("The Logger's Configuration was left as it was."), std::string::npos);

    boxes.clear();
    answer = IDYES;
    dialog->OnSetLoggerDefaults();
    EXPECT_NE(Report().find("Writing Vek21 Config\r\n"), std::string::npos);
    EXPECT_NE(Report().find("Write succeeded.\r\n"), std::string::npos);
    EXPECT_NE(Report().find("The Logger's Configuration was set to defaults."), std::string::npos);
}

TEST_F(ToolOnPty, AResetWithoutALoggerTracesOnlyTheBannerTitleAndConnecting)
{
    // No simulator is started, and the port is pointed at a device that does not exist, so the
    // connection fails at once.
    SetSerialDevicePath(-1, "/dev/kalvixcomms-no-such-port");
    auto dialog = MakeDialog(136);
    dialog->OnResetLogger();
    const std::string text = Report();
    const std::string expected = "Resetting the logger...\r\nConnecting to logger.\r\n";
    // Makes sure the subtraction below cannot go under zero; the sizes are unsigned and would wrap
    // to a huge offset.
    ASSERT_GE(text.size(), expected.size());
    // The end of the report is compared because its beginning holds the time of the run. It also
    // shows that no further line follows the failed connection.
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
    EXPECT_EQ(text.substr(0, 18), "\r\n----------------");
    EXPECT_EQ(boxes, std::vector<std::string>{"Vek21 USB Logger NOT Available."});
}

TEST_F(ToolOnPty, AResetShowsTheDetailsStepInTheWindowOnlyAndDumpsThemToTheFile)
{
    StartSimulator({"--persona", "vek21-23", "--hot-data", "0"});
    auto dialog = MakeDialog(136);
    dialog->OnResetLogger();
    const std::string text = Report();
    // Both texts are checked in both places: the step appears in the window and not in the file,
    // the dump in the file and not in the window. A message sent to both would fail one of the
    // four checks.
    EXPECT_EQ(text.find("Got Logger Details."), std::string::npos);
    EXPECT_NE(text.find("Logger details...\r\n00000000  "), std::string::npos);
    EXPECT_NE(text.find("Resetting Logger.\r\n"), std::string::npos);
    EXPECT_NE(text.find("Reset succeeded.\r\nDisconnecting from logger.\r\n"), std::string::npos) << text;
    const QString shown = dialog->OutputText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Got Logger Details.")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Logger details...")));
}

// The reset erases the logger's runs: a logger reporting runs that were not
// downloaded is reset only when the technician agrees (No leaves it as it
// is, its runs kept and nothing programmed); once the download tool has
// read them (the logger told they are done with), the reset asks nothing.
TEST_F(ToolOnPty, AResetOfALoggerHoldingRunsNotDownloadedAsksFirst)
{
    SSimulatorLog log;
    StartSimulator({"--persona", "vek21-23", "--log", log.path});
    auto dialog = MakeDialog(136);
    // A named port brings no USB notice, so the boxes counted below are the reset's own questions.
    app.GetCommsManager()->SetNamedSerialPort(true);
    // Reads the log afresh at each call and looks for the line EVCL, the command the logger gets
    // when its runs are erased. It is the logger's side of the story, independent of what the
    // report claims.
    const auto erased = [&log] {
        const std::vector<std::string> lines = log.Lines();
        return std::find(lines.begin(), lines.end(), "EVCL") != lines.end();
    };
    answer = IDNO;
    dialog->OnResetLogger();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.front().find("not been downloaded"), std::string::npos) << boxes.front();
    EXPECT_NE(Report().find("The logger was not reset: it still holds the runs that have not been downloaded.\r\n"
                            "Disconnecting from logger."),
              std::string::npos)
        << Report();
    // A declined reset must not be reported as a failure, so the failure text has to be absent as
    // well as the command.
    EXPECT_EQ(Report().find("Reset Failed."), std::string::npos) << "declined, not failed";
    EXPECT_FALSE(erased());

    answer = IDYES;
    dialog->OnResetLogger();
    // The count goes from 1 to 2: the runs are still there after the No, so the second attempt has
    // to ask again.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_NE(Report().find("Reset succeeded."), std::string::npos) << Report();
    EXPECT_TRUE(log.LinesOnceLogged("EVCL").size() > 0 && erased());

    // A logger whose runs were downloaded.
    SSimulatorLog second;
    StartSimulator({"--persona", "vek21-23", "--log", second.path});
    boxes.clear();
    dialog->OnDownloadLogger();
    dialog->OnResetLogger();
    // The answer is still IDYES, so a question would have been agreed to without a trace in the
    // result. The empty list is what shows that none was asked.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_NE(Report().find("Reset succeeded."), std::string::npos) << Report();
}

TEST_F(ToolOnPty, TheDownloadReadsEveryRunOverTheSerialLink)
{
    StartSimulator({"--persona", "vek21-23"});
    auto dialog = MakeDialog(136);
    dialog->OnDownloadLogger();
    const QString shown = dialog->OutputText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Downloading the logger...\nConnecting to logger.\n")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Download succeeded.\nDownloaded 8 probes:\n")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\nDisconnecting from logger.\n")));
    EXPECT_EQ(app.GetCommsManager()->Probes().size(), 8U);
    // Each probe's line says how many readings came back and how often.
    const SProbe& first = app.GetCommsManager()->Probes().front();
    const QString line = QStringLiteral("  Probe 1: %1 readings every ").arg(first.values.size());
    EXPECT_TRUE(shown.contains(line)) << shown.toStdString();
    EXPECT_NE(Report().find("Downloaded 8 probes:\r\n  Probe 1: "), std::string::npos);
    EXPECT_NE(Report().find("Attempting Fast Download.\r\n"), std::string::npos);

    // The readings are saved beside the report, and the report is kept,
    // both under the logger's serial number and the time of the run.
    const std::string folder = std::filesystem::path(report).parent_path().string();
    std::string readings;
    std::string kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The name is the prefix of 16 characters, a time of 17 and ".csv": 37 in all, with the
        // ending at 33. A test for position 0 with rfind asks whether the name starts with the
        // prefix.
        if (name.rfind("Readings_123456_", 0) == 0 && name.size() == 37 && name.substr(33) == ".csv")
            readings = entry.path().string();
        if (name.rfind("OutputFile_123456_", 0) == 0)
            kept = entry.path().string();
    }
    ASSERT_FALSE(readings.empty());
    ASSERT_FALSE(kept.empty());
    const std::string readingsName = std::filesystem::path(readings).filename().string();
    EXPECT_TRUE(shown.contains(QString::fromStdString("The readings are saved in " + readingsName + ".")));
    EXPECT_TRUE(shown.contains(QString::fromStdString("This report is kept as " +
                                                      std::filesystem::path(kept).filename().string() + ".")));
    // 16 and 18 are the lengths of "Readings_123456_" and "OutputFile_123456_", so both cuts take
    // the 17 characters of the time.
    EXPECT_EQ(readingsName.substr(16, 17), std::filesystem::path(kept).filename().string().substr(18, 17))
        << "one time names both";
    std::ifstream in(readings);
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);)
        rows.push_back(row);
    // One row for the headings and at least one for each reading of probe 1. Other probes may add
    // rows at times of their own, so this is a lower limit.
    ASSERT_GE(rows.size(), first.values.size() + 1);
    EXPECT_EQ(rows[0], "Time (s),Probe 1,Probe 2,Probe 3,Probe 4,Probe 5,Probe 6,Probe 7,Probe 8\r");
    char firstRow[64];
    // The first row at the time of probe 1's first reading.
    ASSERT_FALSE(first.changes.empty());
    // Times are kept in milliseconds and written in seconds with one decimal, so a start of 12500
    // gives "12.5,". The row is compared up to probe 1's value, whatever the other probes hold.
    std::snprintf(firstRow, sizeof firstRow, "%.1f,%.1f,", static_cast<double>(first.changes.front().start) / 1000.0,
                  first.values.front());
    EXPECT_EQ(rows[1].rfind(firstRow, 0), 0U) << rows[1];
    // The kept report is this run's whole report.
    std::ifstream keptIn(kept, std::ios::binary);
    std::stringstream keptText;
    keptText << keptIn.rdbuf();
    // Equality with the running report shows that the kept copy was made after the last line was
    // written, including the line that names the copy.
    EXPECT_EQ(keptText.str(), Report());
}

// A type-16 logger holding three runs has all three read, each probe's
// readings in three parts at the runs' times.
TEST_F(ToolOnPty, TheDownloadOfATypeSixteenReadsAllThreeRuns)
{
    StartSimulator({"--persona", "vek21-16"});
    auto dialog = MakeDialog(136);
    app.GetCommsManager()->SetNamedSerialPort(true);
    dialog->OnDownloadLogger();
    const QString shown = dialog->OutputText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Download succeeded.\nDownloaded 3 runs.\nDownloaded "))) << shown.toStdString();
    ASSERT_FALSE(app.GetCommsManager()->Probes().empty());
    // The third run records probes 1 to 4 only.
    for (const SProbe& probe : app.GetCommsManager()->Probes()) {
        ASSERT_EQ(probe.changes.size(), probe.number <= 4 ? 3U : 2U) << probe.number;
        // Each entry of changes is the part that came from one run. Time and first index must both
        // rise strictly, or readings of two runs would share a place or come in the wrong order.
        for (size_t i = 1; i < probe.changes.size(); ++i) {
            EXPECT_LT(probe.changes[i - 1].start, probe.changes[i].start) << probe.number;
            EXPECT_LT(probe.changes[i - 1].firstIndex, probe.changes[i].firstIndex) << probe.number;
        }
    }
}

TEST_F(ToolOnPty, TheConfigurationCheckKeepsItsReportUnderTheLoggersSerialNumber)
{
    StartSimulator({"--persona", "vek21-23"});
    auto dialog = MakeDialog(3412);
    dialog->OnCheckLoggerConfiguration();
    const std::string text = Report();
    const size_t line = text.find("This report is kept as OutputFile_123456_");
    ASSERT_NE(line, std::string::npos) << text;
    // "This report is kept as " has 23 characters. The file name after it has 39: 18 for the
    // prefix with the serial number, 17 for the time and 4 for ".txt".
    const std::string name = text.substr(line + 23, 39);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(report).parent_path() / name)) << name;
    EXPECT_TRUE(dialog->OutputText().contains(QString::fromStdString("This report is kept as " + name)));
    // A run that reaches no logger keeps nothing.
    simulator.reset();
    SetSerialDevicePath(-1, "/dev/kalvixcomms-no-such-port");
    // The copy of the first run is removed, so that a file found below can come only from the run
    // without a logger. The running report does not match, as its name has no underscore.
    std::filesystem::remove(std::filesystem::path(report).parent_path() / name);
    dialog->OnCheckLoggerConfiguration();
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(report).parent_path()))
        EXPECT_EQ(entry.path().filename().string().rfind("OutputFile_", 0), std::string::npos);
}

// A battery reading that fails says why (here: the logger's answer holds
// no converter readings, and what it said instead), and the test's report
// is kept under the logger's serial number as any run's.
TEST_F(ToolOnPty, TheBatteryTestSaysWhyAReadingFailedAndKeepsItsReport)
{
    // The option gives the simulator's answer to one command, as command=answer. This answer lacks
    // the line with the readings, so the logger is reached but the reading fails.
    StartSimulator({"--persona", "vek21-23", "--cli-answer", "pwr -a=pwr: no such command"});
    auto dialog = MakeDialog(3417);
    app.GetCommsManager()->SetNamedSerialPort(true);
    // The first click starts the test and takes a reading at once, so the failure is in the window
    // before a timer has ticked. The second click, below, stops the test and has the report kept.
    dialog->OnCheckBatteryVoltage();
    const std::string why = "Failed to get the Battery Voltage: its answer to \"pwr -a\" held no converter readings "
                            "(no \"Last ADC readings\" line): ";
    EXPECT_TRUE(dialog->OutputText().contains(QString::fromStdString(why))) << dialog->OutputText().toStdString();
    EXPECT_TRUE(dialog->OutputText().contains(QStringLiteral("pwr: no such command")));
    dialog->OnCheckBatteryVoltage();
    EXPECT_FALSE(dialog->IsBusy());
    const std::string text = Report();
    EXPECT_NE(text.find("Checking the battery voltage of the Korb3, serial number 123456...\r\nTest Begin.\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(why), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nTest End.\r\n"), std::string::npos) << text;
    const size_t line = text.find("This report is kept as OutputFile_123456_");
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(report).parent_path() / text.substr(line + 23, 39)));
    EXPECT_TRUE(dialog->OutputText().contains(QStringLiteral("This report is kept as OutputFile_123456_")));
}

// Every tool a technician opens with --tool=<id> --port=<device> reaches
// the logger on that port: the program's own command line, the dialog it
// opens, a click on the tool's button, and the simulator's log of what it
// received. Questions are answered Yes, the retry question No.
class EveryToolOnItsPort : public ToolOnPty
{
protected:
    // One tool: the template to open, extra options for the simulator, what the technician does in
    // the window, and the log line that proves the command arrived.
    struct SToolCase {
        int templateId;
        std::vector<std::string> options;  // the simulator's, after the persona
        std::function<void(CKalvixCommsDlg&)> use;
        std::string received;  // a line of the simulator's log
    };

    // The program started on the simulator's port with the tool, used in its
    // window, closed.
    void RunTool(const SToolCase& c, const SSimulatorLog& log)
    {
        // The case's options are added last, so that a second --persona among them replaces the
        // one given here.
        std::vector<std::string> options = {"--persona", "vek21-23", "--log", log.path};
        options.insert(options.end(), c.options.begin(), c.options.end());
        StartSimulator(options);
        // An application of its own instead of the fixture's, because the port has to come from
        // the command line given to InitInstance. The report file and the USB check are set before
        // the window opens.
        CKalvixCommsApp program;
        program.GetCommsManager()->SetReportFile(report.c_str());
        program.GetCommsManager()->SetUsbPresence([] {
            ADD_FAILURE() << "looked for a USB logger on a named port";
            return false;
        });
        // Without this flag a program that opened no window would skip the tool and still pass the
        // checks made inside it.
        bool opened = false;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& window) {
            auto* dialog = dynamic_cast<CKalvixCommsDlg*>(&window);
            // A tool may open a further modal window, such as the location dialog. That one is
            // cancelled here instead of being used as the tool's window.
            if (dialog == nullptr)
                return IDCANCEL;
            opened = true;
            c.use(*dialog);
            EXPECT_FALSE(dialog->IsBusy()) << c.templateId;
            return IDCANCEL;
        });
        program.InitInstance({"--tool=" + std::to_string(c.templateId), "--port=" + simulator->SlavePath()});
        EXPECT_TRUE(opened) << c.templateId;
        // Ends this logger, so the next case starts with a new one whose state nothing has
        // touched.
        simulator.reset();
    }
};

TEST_F(EveryToolOnItsPort, EachToolTalksToTheLoggerOnTheNamedPort)
{
    // The thermocouple table and the firmware come from files the
    // technician chooses.
    const std::string folder = std::filesystem::path(report).parent_path().string();
    const std::string table = folder + "/CalTable023.bin";
    // The stream is a temporary that closes at the end of the statement, so the table is
    // completely on disk before a tool opens it.
    std::ofstream(table, std::ios::binary) << ThermocoupleTable(23, 600);
    const std::string firmware = folder + "/Korb3_V10.01.elf";
    std::ofstream(firmware, std::ios::binary) << TinyFirmware();
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
            // Both tools ask through the same handler. The first filter tells them apart: "*.elf"
            // gets the firmware, anything else the table.
            const bool elf = !request.filters.empty() && std::string(request.filters.front().second.GetString()) == "*.elf";
            paths.emplace_back((elf ? firmware : table).c_str());
            return true;
        });
    // The update: once the image is sent and the logger programs itself,
    // the technician aborts the wait.
    const auto update = [](CKalvixCommsDlg& dialog) {
        // The click that starts the update does not return until the update is over, so the abort
        // has to come from within it. The timer looks at the status text each 20 ms and presses
        // the same button, by then the Abort button, once the wait has begun.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &dialog, [&dialog] {
            if (dialog.GetDlgItemText(1016) == CString("Waiting for the logger to self-program."))
                dialog.GetDlgItemAs<QPushButton>(1014)->click();
        });
        watch.start(20);
        dialog.GetDlgItemAs<QPushButton>(1014)->click();
        // Reached after the update has returned, so this reads the final text and not one from the
        // middle of the run.
        EXPECT_STREQ(dialog.GetDlgItemText(1011).GetString(), "Update Cancelled.");
    };
    // Makes the action for tools that need one click. The id is captured by value because the
    // inner lambda outlives the call that makes it.
    const auto click = [](int id) { return [id](CKalvixCommsDlg& dialog) { dialog.GetDlgItemAs<QPushButton>(id)->click(); }; };
    const SToolCase cases[] = {
        {3412, {}, click(1026), "CONF"},
        {136, {}, click(1050), "EVCL"},
        {136, {}, click(1051), "EVDA"},
        {135, {}, click(1048), "CLI"},
        {135, {}, click(1049), "CLI:testFlash -e"},
        // A type-16 logger: a Korb3's firmware would have to be 1.38.
        {3413, {"--persona", "vek21-16"}, click(1033), "CALI"},
        {131, {}, update, "PROG"},
        {3417,
         {"--cli-answer", "pwr -a=Last ADC readings|ADC 0: VBAT_LEVEL = 3601200"},
         [](CKalvixCommsDlg& dialog) {
             // The first call starts the battery test and reads once: 3601200 is shown as 3.6012V,
             // the number divided by a million. The second call stops it; otherwise the dialog
             // would still be busy when RunTool checks.
             dialog.OnCheckBatteryVoltage();
             EXPECT_TRUE(dialog.OutputText().contains(QStringLiteral("VBAT_LEVEL  = 3.6012V"))) << dialog.OutputText().toStdString();
             dialog.OnCheckBatteryVoltage();
         },
         "CLI:pwr -a"},
        {130, {}, click(1008), "CONF"},
        {3410, {}, click(1012), "CONF"},
        {132, {}, click(1018), "CONF"},
        {3416, {}, click(1042), "CONF"},
        {3418, {}, click(1044), "CLI:testFlash -e"},
        {3419, {}, click(1045), "CLI:DBLog -c"},
        {3415, {}, click(1039), "CLI:bt -p 1"},
        {102, {}, click(1002), "RXQY"},
        {3409, {}, click(1003), "LDET"},
    };
    for (const SToolCase& c : cases) {
        SSimulatorLog log;
        boxes.clear();
        answer = IDYES;
        // Takes over from the fixture's handler for this case. The retry question gets No, since a
        // Yes would try again without end if the logger could not be reached; other questions get
        // Yes so the tool goes on.
        kalvix::ui::CScopedMessageBoxHandler questions{[this](const kalvix::ui::SMessageBoxRequest& request) {
            boxes.emplace_back(request.text);
            return std::string(request.text).find("Would you like to retry?") != std::string::npos ? IDNO : IDYES;
        }};
        RunTool(c, log);
        const std::vector<std::string> lines = log.LinesOnceLogged(c.received);
        // Compares whole lines, so a plain "CLI" is not satisfied by a line such as "CLI:testFlash
        // -e". On failure the last box usually tells what stopped the tool.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.received), lines.end())
            << c.templateId << " sent no " << c.received << "; said: " << (boxes.empty() ? "" : boxes.back());
        EXPECT_EQ(std::find(boxes.begin(), boxes.end(), "Vek21 USB Logger NOT Available."), boxes.end());
    }
}

// The main program's live session holds the logger's port (its serial
// transport, the one the program's session reads the stream through): a
// tool of the service program on that port is told who holds it and sends
// the logger nothing, and the session's stream goes on with nothing taken
// from it. Once the session has ended, the same tool reaches the logger.
TEST_F(EveryToolOnItsPort, APortTheMainProgramsLiveSessionHoldsIsLeftToIt)
{
    SSimulatorLog log;
    StartSimulator({"--persona", "vek21-23", "--telemetry", "T", "--log", log.path});
    auto live = std::make_unique<CLowLevelComms>();
    ASSERT_EQ(live->Connect(-1, 0, 0, nullptr, nullptr), 1);
    // Waits until the given number of bytes lies unread and returns the last count. After 20
    // seconds it gives up, so a stream that has stopped fails a comparison instead of hanging the
    // test.
    const auto streamed = [&live](int atLeast) {
        const ULONGLONG limit = GetTickCount64() + 20000;
        while (live->GetBytesAvailable() < atLeast && GetTickCount64() < limit)
            usleep(10000);
        return live->GetBytesAvailable();
    };
    ASSERT_GT(streamed(1), 0) << "the live session hears the logger";
    // The live session is opened by this test itself, so the message has to name the test program
    // and its process number.
    const std::string holder =
        std::string(program_invocation_short_name) + " (process " + std::to_string(getpid()) + ")";
    auto dialog = MakeDialog(3412);
    // Keeps the USB notice away, which makes the message about the port in use the first box.
    app.GetCommsManager()->SetNamedSerialPort(true);
    answer = IDNO;  // the retry question
    // Nothing in the test reads from the live session, so this count can only grow. Had the tool
    // taken bytes from the port or stopped the stream, the count checked at the end would not pass
    // it.
    const int before = live->GetBytesAvailable();
    dialog->OnCheckLoggerConfiguration();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front(), "The serial port " + simulator->SlavePath() + " is in use by " + holder +
                                 ".\r\nTwo programs cannot talk to a logger at once: end what the other program is "
                                 "doing with the logger (its live session, a download or a service tool) or close "
                                 "it, then try again.");
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Could not connect to the logger.\r\nWould you like to retry?"),
              boxes.end());
    const std::vector<std::string> received = log.Lines();
    // The report could be silent about a command that was sent all the same, so the logger's own
    // log is asked, both for the tool's query and for a stop.
    EXPECT_EQ(std::find(received.begin(), received.end(), "CONF"), received.end()) << "the tool reached the logger";
    EXPECT_EQ(std::find(received.begin(), received.end(), "STOP"), received.end()) << "the stream was stopped";
    EXPECT_GT(streamed(before + 1), before) << "the live session's stream went on";

    // The session ended (its stream stopped as the program stops it): the
    // tool has the port.
    live->SendPacket("\x18\x18\x18", 3);
    log.LinesOnceLogged("STOP");
    live.reset();
    // Removes the boxes of the refused attempt, so an empty list means that the second one
    // connected without a message.
    boxes.clear();
    dialog->OnCheckLoggerConfiguration();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_NE(Report().find("Logger details and Config..."), std::string::npos) << Report();
}

// ------------------------------------------------------------ window tools

class Windows : public ::testing::Test
{
protected:
    // These tests start no simulator process. Those that reach a logger install a transport
    // factory, and the others check what a window shows or refuses by itself.
    void SetUp() override { kalvix::ui::test::App(); }
    CKalvixCommsApp app;
    std::vector<std::string> boxes;
    int answer = IDNO;
    kalvix::ui::CScopedMessageBoxHandler handler{[this](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        return answer;
    }};
};

TEST_F(Windows, EveryToolWindowSaysWhatItIsAndItsMainButtonsStandOutModestly)
{
    for (const int id : CKalvixCommsDlg::ToolTemplateIds()) {
        CKalvixCommsDlg dialog(id, 0, 1, &app);
        dialog.EnsureInitialised();
        // "Dialog" would be a caption that says nothing about the tool, so it is refused just like
        // an empty one.
        EXPECT_NE(dialog.windowTitle(), QStringLiteral("Dialog")) << id;
        EXPECT_FALSE(dialog.windowTitle().isEmpty()) << id;
    }
    // The tools that need the logger on its USB lead say so.
    const std::pair<int, const char*> instructions[] = {
        {132, "Connect the logger with a USB lead and click on the buttons below to enable or disable Bluetooth."},
        {3415, "Connect the Korb3 logger with a USB lead and click on the button below to configure the Bluetooth "
               "chip."},
        {3418, "Connect the Korb3 logger with a USB lead and click on the button below to erase the logger's file "
               "system."},
        {3419, "Connect the Korb3 logger with a USB lead and click on the button below to erase the debug log."},
    };
    for (const auto& [id, text] : instructions) {
        CKalvixCommsDlg tool(id, 0, 1, &app);
        tool.EnsureInitialised();
        const QList<QLabel*> labels = tool.findChildren<QLabel*>();
        // The text is captured as a new variable because C++17 does not let a lambda capture a
        // structured binding directly.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [text = text](QLabel* label) { return label->text() == QString::fromUtf8(text); }))
            << id;
    }
    CKalvixCommsDlg dialog(136, 0, 1, &app);
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Reset and Download"));
    // The main buttons in the desktop's type, bold; the reports in its
    // fixed-width type at the same size.
    const QFont desktop = QApplication::font();
    const QFont big = dialog.GetDlgItem(1050)->font();
    EXPECT_TRUE(big.bold());
    EXPECT_EQ(big.family(), desktop.family());
    // Qt reports -1 for whichever of point and pixel size was not used to set a font. Comparing
    // both catches a changed size however it was set.
    EXPECT_EQ(big.pointSizeF(), desktop.pointSizeF());
    EXPECT_EQ(big.pixelSize(), desktop.pixelSize());
    for (const int id : {3412, 3417}) {
        CKalvixCommsDlg report(id, 0, 1, &app);
        report.EnsureInitialised();
        const QFont output = report.GetDlgItem(1019)->font();
        EXPECT_EQ(output.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()) << id;
        EXPECT_EQ(output.pointSizeF(), desktop.pointSizeF()) << id;
        EXPECT_EQ(output.pixelSize(), desktop.pixelSize()) << id;
    }
}

TEST_F(Windows, TheTemperatureShowsTheLocaleSeparatorAndItsRangeMessageToo)
{
    // Set before the dialog is made, so that the field is already filled with it: the preset 110.0
    // appears as "110,0".
    app.SetDecimalSeparator(",");
    CKalvixCommsDlg dialog(130, 0, 1, &app);
    dialog.EnsureInitialised();
    EXPECT_STREQ(dialog.GetDlgItemText(1009).GetString(), "110,0");
    EXPECT_FALSE(dialog.GetDlgItem(1009)->isEnabled());
    // The field is disabled for typing, but the program can still set its text. 130 lies above the
    // limit of 120, so the tool stops at the message. The single box shows that it did not go on
    // to look for a logger.
    dialog.SetDlgItemText(1009, "130,0");
    dialog.OnSetMaxInternalTemperature();
    EXPECT_EQ(boxes, std::vector<std::string>{"Please enter a value between 50,0 and 120,0."});
}

TEST_F(Windows, TheLocationDialogSetsTheIndiaPlan)
{
    CRax21 module;
    // Both values differ from the 30 and 10 expected at the end, so the test sees that OK has set
    // them.
    module.m_nChannel = 15;
    module.SetChannelCount(3);
    CSetTelemetryLocation dialog(nullptr, &module, 1, ",");
    dialog.EnsureInitialised();
    EXPECT_FALSE(dialog.GetDlgItemAs<QLabel>(4735)->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(dialog.GetDlgItemAs<QComboBox>(1773)->currentText(), QStringLiteral("India"));
    // Four decimals for the base and one for the offset, with the comma given to the constructor:
    // 433.065 becomes "433,0650", and 0.075 MHz becomes 75,0 KHz.
    EXPECT_STREQ(dialog.GetDlgItemText(5457).GetString(), "433,0650");
    EXPECT_STREQ(dialog.GetDlgItemText(5458).GetString(), "75,0");
    EXPECT_STREQ(dialog.GetDlgItemText(4737).GetString(), "Select the Receiver location to set and click on OK.");
    dialog.OnOK();
    EXPECT_EQ(dialog.GetEndCode(), IDOK);
    EXPECT_EQ(module.m_nChannel, 30);
    EXPECT_EQ(module.m_nChannelCount, 10);
    // OK has read both fields back from their text by now. The exact values show that the comma
    // was understood and that the offset was turned back from KHz into MHz.
    EXPECT_DOUBLE_EQ(module.m_dBaseFrequency, 433.065);
    EXPECT_DOUBLE_EQ(module.m_dChannelSpacing, 0.075);
}

TEST_F(Windows, SelectedDevicesAreRemovedLastFirstAndRemoveAllAsksFirst)
{
    loggersim::BluetoothServerSimulator server;
    for (int i = 0; i < 6; ++i)
        server.AddDevice("VT5_100" + std::to_string(i), "00:11:22:33:44:5" + std::to_string(i));
    ASSERT_TRUE(server.Start());
    // Declared before the dialog, which keeps a plain pointer to it, so the client is still alive
    // when the dialog is destroyed.
    CBluetoothManager client;
    client.SetServerAddress(0x7F000001);
    client.SetServerPort(server.Port());
    CKalvixCommsDlg dialog(3414, 0, 1, &app);
    dialog.SetBluetoothClient(&client);
    dialog.EnsureInitialised();
    dialog.OnDetectDevices();
    auto* list = dialog.GetDlgItemAs<QListWidget>(1037);
    ASSERT_EQ(list->count(), 6);
    // Rows with gaps show why the order of removal matters: taking row 0 first would turn row 2
    // into row 1, and a wrong device would go. Devices 1, 3 and 4 must remain, so the last row
    // left is number 1004.
    for (const int row : {0, 2, 5})
        list->item(row)->setSelected(true);
    dialog.OnRemoveSelected();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text().toStdString(), "VT5_1001 (00:11:22:33:44:51)");
    EXPECT_EQ(list->item(2)->text().toStdString(), "VT5_1004 (00:11:22:33:44:54)");
    // One command for each removed device. The count on the server's side shows that the devices
    // were removed there and not just from the list.
    EXPECT_EQ(server.CountCommand(1006), 3);

    answer = IDNO;
    dialog.OnRemoveAll();
    EXPECT_EQ(list->count(), 3);
    answer = IDYES;
    dialog.OnRemoveAll();
    EXPECT_EQ(list->count(), 0);
    // Three from the selection and three from the agreed removal. The declined one in between has
    // added nothing.
    EXPECT_EQ(server.CountCommand(1006), 6);
}

TEST_F(Windows, TheBatteryTestReadsUntilTheTechnicianStopsIt)
{
    char folder[] = "/tmp/kalvixcomms_battery_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    app.GetCommsManager()->SetReportFile((std::string(folder) + "/OutputFile.txt").c_str());
    app.GetCommsManager()->SetUsbPresence([] { return true; });
    app.GetCommsManager()->SetTransportFactory([](int) {
        auto* transport = new CSimulatedTransport(kTransportUsb);
        transport->Logger().SetCommandLineAnswer("pwr -a", {"Last ADC readings", "ADC 0: VBAT_LEVEL = 3601200",
                                                            "ADC 1: VCHARGE_IN = 0"});
        return transport;
    });
    CKalvixCommsDlg dialog(3417, 0, 1, &app);
    dialog.EnsureInitialised();
    dialog.OnCheckBatteryVoltage();
    // Still busy after the click has returned: the test goes on from tick to tick until it is
    // stopped.
    EXPECT_TRUE(dialog.IsBusy());
    EXPECT_STREQ(dialog.GetDlgItemText(1043).GetString(), "A&bort");
    EXPECT_TRUE(dialog.OutputText().contains(
        QStringLiteral("Test Begin.\nVBAT_LEVEL  = 3.6012V\nVCHARGE_IN  = 0.0000V\n")));
    // Closing while the test runs is only noted. The window stays open with the end code 0 until
    // the next tick finds the request.
    dialog.OnCancel();
    EXPECT_TRUE(dialog.IsCloseRequested());
    EXPECT_EQ(dialog.GetEndCode(), 0);
    // Plays the timer's part. The tick sees the request, ends the test instead of reading again
    // and gives the button its caption back.
    dialog.OnBatteryTimer();
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_TRUE(dialog.OutputText().endsWith(QStringLiteral("\nTest End.\n\n")));
    EXPECT_STREQ(dialog.GetDlgItemText(1043).GetString(), "Check Logger's Battery Voltage");
    std::filesystem::remove_all(folder);
}

TEST_F(Windows, AStopDuringTheStartUpEndsItWithoutTheRetryQuestion)
{
    CKalvixCommsDlg dialog(3417, 0, 1, &app);
    // The stop click arrives while the start-up looks for a logger; the
    // start-up still reaches one.
    app.GetCommsManager()->SetUsbPresence([&dialog] {
        if (dialog.IsBusy() && !dialog.IsCloseRequested())
            dialog.OnCheckBatteryVoltage();
        return true;
    });
    app.GetCommsManager()->SetTransportFactory([](int) { return new CSimulatedTransport(kTransportUsb); });
    dialog.EnsureInitialised();
    // With Yes a retry question would be agreed to and start the search again. The empty list of
    // boxes shows that the stop was honoured before such a question.
    answer = IDYES;
    dialog.OnCheckBatteryVoltage();
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_FALSE(dialog.OutputText().contains(QStringLiteral("Test Begin.")));
    EXPECT_STREQ(dialog.GetDlgItemText(1043).GetString(), "Check Logger's Battery Voltage");
    // No reading follows.
    dialog.OnBatteryTimer();
    EXPECT_TRUE(dialog.OutputText().isEmpty());
}

TEST_F(Windows, TheWindowMenuShowsTheAboutBoxAndAMinimisedWindowItsIcon)
{
    CKalvixCommsDlg dialog(136, 0, 1, &app);
    dialog.EnsureInitialised();
    QAction* about = nullptr;
    // The command is found by the number stored in the action, not by its text, which is then
    // checked on its own.
    for (QAction* action : dialog.actions())
        if (action->data().toInt() == CKalvixCommsDlg::kAboutCommand)
            about = action;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), QStringLiteral("&About KalvixComms..."));
    QString title;
    QString text;
    {
        // The box is modal, so it has to be inspected from inside the handler; once trigger()
        // returns it is already closed. The scope ends the handler before the rest of the test.
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& box) {
            title = box.windowTitle();
            if (auto* label = box.findChild<QLabel*>(QStringLiteral("AboutText")))
                text = label->text();
            return IDOK;
        });
        about->trigger();
    }
    EXPECT_EQ(title, QStringLiteral("About KalvixComms"));
    EXPECT_EQ(text, QStringLiteral("KalvixComms Version 1.0"));
    EXPECT_FALSE(dialog.windowIcon().isNull());

    dialog.resize(200, 120);
    dialog.showMinimized();
    // The window itself, as the desktop would show it without its controls.
    QImage painted(dialog.size(), QImage::Format_ARGB32);
    // DrawChildren is left out of the flags, so the tool's controls do not cover the icon painted
    // on the window itself.
    dialog.render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QImage icon = CKalvixCommsDlg::ProgramIcon().pixmap(32, 32).toImage();
    // The same centring with integer division for both directions: a width of 200 gives (200 - 32
    // + 1) / 2 = 84, a height of 120 gives 44.
    const int left = (painted.width() - 32 + 1) / 2;
    const int top = (painted.height() - 32 + 1) / 2;
    // One point inside the icon must match its picture, and one near the corner must show the
    // plain button colour, so an icon stretched over the window would fail.
    EXPECT_EQ(painted.pixelColor(left + 10, top + 18), icon.pixelColor(10, 18));
    EXPECT_EQ(painted.pixelColor(2, 2), dialog.palette().color(QPalette::Button));
}

TEST_F(Windows, TheFileSystemCheckShowsItsVerdictAsAPictureInOnePlace)
{
    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock{&clock};
    // The factory refers to this variable and reads it at each connection, so setting it to false
    // changes the logger that the next tool run meets.
    bool whole = true;
    // Each tool run shows the wait cursor while it reaches the logger.
    std::vector<bool> waiting;
    app.GetCommsManager()->SetUsbPresence([] { return true; });
    app.GetCommsManager()->SetTransportFactory([&whole, &waiting](int) {
        // The factory is called while a tool is connecting, which makes it a good place to look at
        // the cursor from inside the run.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        waiting.push_back(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
        auto* transport = new CSimulatedTransport(kTransportUsb);
        loggersim::LoggerSimulator& logger = transport->Logger();
        SDetailsText details;
        details.type = 23;
        logger.SetAnswer("LDET", details.Text());
        logger.SetCommandLineAnswer("flashInfo -i", {"NAND flash device information"});
        logger.SetCommandLineAnswer("flashInfo -s", {"ok"});
        logger.SetCommandLineAnswer("dir /Logger", {"Events", "RunStates", "Stats", "Config", "State"});
        logger.SetCommandLineAnswer("dir ", {"Logger"});
        // The directory answers name all five files in both cases. What differs is whether the
        // files themselves are there, and that alone turns the verdict from PASS to FAIL.
        for (const char* name : {"Events", "RunStates", "Stats", "Config", "State"})
            if (whole)
                logger.Service().Files()[std::string("/Logger/") + name] = "data";
        return transport;
    });
    char folder[] = "/tmp/kalvixcomms_verdict_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    app.GetCommsManager()->SetReportFile((std::string(folder) + "/OutputFile.txt").c_str());
    CKalvixCommsDlg dialog(135, 0, 1, &app);
    dialog.EnsureInitialised();
    dialog.show();
    auto* pass = dialog.GetDlgItemAs<QLabel>(1023);
    auto* fail = dialog.GetDlgItemAs<QLabel>(1024);
    ASSERT_TRUE(pass != nullptr && fail != nullptr);
    EXPECT_FALSE(pass->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_FALSE(fail->pixmap(Qt::ReturnByValue).isNull());
    // The pictures are loaded from the start but hidden, so the window shows no verdict before a
    // check has run.
    for (const int id : {1023, 1024, 1025})
        EXPECT_TRUE(dialog.GetDlgItem(id)->isHidden()) << id;

    dialog.OnCheckFileSystem();
    // Lets the layout place the label that has just appeared; its position is read below and would
    // otherwise be out of date.
    QCoreApplication::processEvents();
    EXPECT_FALSE(pass->isHidden());
    EXPECT_TRUE(fail->isHidden());
    EXPECT_STREQ(dialog.GetDlgItemText(1025).GetString(), "PASS");
    const QRect passPlace = pass->geometry();

    whole = false;
    dialog.OnCheckFileSystem();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pass->isHidden());
    EXPECT_FALSE(fail->isHidden());
    EXPECT_STREQ(dialog.GetDlgItemText(1025).GetString(), "FAIL");
    // The two pictures share one place, so the verdict does not move when it changes.
    EXPECT_EQ(fail->geometry(), passPlace);
    // A declined repair keeps the verdict; an agreed one starts without it.
    dialog.OnRepairFileSystem();
    EXPECT_FALSE(fail->isHidden());
    EXPECT_EQ(boxes.back(), "Fixing the logger will erase the flash, which will erase all files and data. Do you want to continue?");
    EXPECT_FALSE(dialog.OutputText().contains(QStringLiteral("Fixing")));
    answer = IDYES;
    dialog.OnRepairFileSystem();
    EXPECT_TRUE(fail->isHidden());
    EXPECT_TRUE(dialog.OutputText().contains(
        QStringLiteral("\nFinished Fixing the logger's file system.\nThis report is kept as OutputFile_123456_")))
        << dialog.OutputText().toStdString();
    // Three connections: two checks and the agreed repair. The declined repair made none, or there
    // would be a fourth entry.
    EXPECT_EQ(waiting, std::vector<bool>(3, true));
    // No override cursor may be left over once the tools are done, or the wait cursor would stay
    // on the whole program.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    std::filesystem::remove_all(folder);
}

// A transport that lets the test act (the technician's click) before each
// write reaches the logger.
class CClickingTransport : public CSimulatedTransport
{
public:
    using CSimulatedTransport::CSimulatedTransport;
    int SendPacket(const char* data, int length) override
    {
        // The hook runs before the packet is passed on, so a click made in it takes effect before
        // the logger sees the command. Without a hook the transport works as its base class does.
        if (beforeSend)
            beforeSend(std::string(data, static_cast<size_t>(length)));
        return CSimulatedTransport::SendPacket(data, length);
    }
    std::function<void(const std::string&)> beforeSend;
};

// The update shows the wait cursor (the arrow over its questions); its
// button turns into Abort, and an abort agreed to while the logger's
// details are read ends the update as cancelled, without the Bluetooth
// set-up, with the button's caption back.
TEST_F(Windows, AnAbortedFirmwareUpdateEndsCancelledWithItsCaptionBack)
{
    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock{&clock};
    char folder[] = "/tmp/kalvixcomms_firmware_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::ofstream(std::string(folder) + "/Main_V1.40.elf", std::ios::binary) << TinyFirmware();
    app.SetProgramFolder((std::string(folder) + "/").c_str());
    CKalvixCommsDlg dialog(131, 0, 1, &app);
    dialog.EnsureInitialised();
    auto* button = dialog.GetDlgItemAs<QPushButton>(1014);
    ASSERT_NE(button, nullptr);
    std::vector<std::string> captions;
    std::vector<bool> waitingWhileSending;
    std::vector<std::string> sentLines;
    app.GetCommsManager()->SetUsbPresence([] { return true; });
    app.GetCommsManager()->SetTransportFactory([&](int) {
        auto* transport = new CClickingTransport(kTransportUsb);
        SDetailsText details;
        details.type = 23;
        transport->Logger().SetAnswer("LDET", details.Text());
        transport->beforeSend = [&](const std::string& bytes) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            waitingWhileSending.push_back(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
            // Acts on the first request for the logger's details; the list of captions is filled
            // at that moment, so later requests do not click again.
            if (bytes.find("LDET") != std::string::npos && captions.empty()) {
                captions.push_back(button->text().toStdString());
                // This click is nested in the one that started the update. It asks whether to
                // abort, the handler below says Yes, and the caption is back before the update
                // itself has returned.
                button->click();
                captions.push_back(button->text().toStdString());
            }
        };
        return transport;
    });
    std::vector<Qt::CursorShape> cursorsAsked;
    kalvix::ui::CScopedMessageBoxHandler asked{[&](const kalvix::ui::SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // BitmapCursor stands for "no override cursor" here, a value that cannot be mistaken for
        // the arrow or the wait cursor.
        cursorsAsked.push_back(cursor != nullptr ? cursor->shape() : Qt::BitmapCursor);
        return IDYES;
    }};
    // Returns when the update has ended, so the texts, the boxes and the cursor checked below are
    // final.
    button->click();
    EXPECT_EQ(captions, (std::vector<std::string>{"A&bort", "Update Korb3"}));
    EXPECT_NE(std::find(boxes.begin(), boxes.end(),
                        "This logger is currently being programmed.\nDo you wish to abort programming?"),
              boxes.end());
    EXPECT_STREQ(dialog.GetDlgItemText(1011).GetString(), "Update Cancelled.");
    EXPECT_STREQ(dialog.GetDlgItemText(1014).GetString(), "Update Korb3");
    EXPECT_STREQ(dialog.GetDlgItemText(1016).GetString(), "");
    // Needed before the count: with an empty list the number of false entries would be 0 and prove
    // nothing.
    ASSERT_FALSE(waitingWhileSending.empty());
    EXPECT_EQ(std::count(waitingWhileSending.begin(), waitingWhileSending.end(), false), 0);
    EXPECT_EQ(std::count(cursorsAsked.begin(), cursorsAsked.end(), Qt::ArrowCursor),
              static_cast<long>(cursorsAsked.size()));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(std::find(boxes.begin(), boxes.end(), "Failed to configure the Bluetooth module."), boxes.end());
    std::filesystem::remove_all(folder);
}

TEST_F(Windows, TheTableToolShowsItsProgressBarWhileTheTableGoesAndHidesItAfter)
{
    char folder[] = "/tmp/kalvixcomms_table_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    {
        // The stream sits in a block of its own, so the file is closed and complete before the
        // tool reads it.
        std::ofstream table(std::string(folder) + "/CalTable023.bin", std::ios::binary);
        table << ThermocoupleTable(23, 100);
    }
    answer = IDYES;  // the question before the table goes
    app.SetProgramFolder((std::string(folder) + "/").c_str());
    app.GetCommsManager()->SetUsbPresence([] { return true; });
    app.GetCommsManager()->SetTransportFactory([](int) {
        auto* transport = new CSimulatedTransport(kTransportUsb);
        SDetailsText details;
        details.type = 23;
        // A logger of this type needs firmware 1.38 for the table, so the simulated details have
        // to name it for the tool to get as far as the progress bar.
        details.firmwareMinor = 38;
        transport->Logger().SetAnswer("LDET", details.Text());
        return transport;
    });
    CKalvixCommsDlg dialog(3413, 0, 1, &app);
    dialog.EnsureInitialised();
    auto* bar = dialog.GetDlgItemAs<QProgressBar>(1034);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isHidden());
    std::vector<bool> shownWhileMoving;
    // Notes at each step of the bar whether it is shown. The state during the run cannot be seen
    // afterwards, since the bar is hidden again by the time the click returns.
    QObject::connect(bar, &QProgressBar::valueChanged, [&] { shownWhileMoving.push_back(!bar->isHidden()); });

    dialog.GetDlgItemAs<QPushButton>(1033)->click();
    // Find gives -1 when the text is missing, so any other result means that the success message
    // is in the output.
    EXPECT_NE(dialog.GetDlgItemText(1019).Find("was written successfully"), -1) << dialog.GetDlgItemText(1019).GetString();
    ASSERT_FALSE(shownWhileMoving.empty());
    EXPECT_EQ(std::count(shownWhileMoving.begin(), shownWhileMoving.end(), false), 0);
    EXPECT_TRUE(bar->isHidden());
    std::filesystem::remove_all(folder);
}

}  // namespace program_test
