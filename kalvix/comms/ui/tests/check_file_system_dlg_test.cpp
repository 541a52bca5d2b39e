// The file-system dialog against the in-process simulator: each button
// shows how its run ended, and the report goes to the folder given; and
// against the simulator program on a pseudo-terminal, the report it writes.
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/comms/tests/support/file_system_report.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/comms/tests/support/simulator_process.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/comms/ui/check_file_system_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace check_file_system_dlg_test {
namespace {

// Runs both buttons against a logger that does not answer and then against one that does. The
// handlers are called directly and the status is read straight afterwards, so a run must have
// ended by the time its handler returns.
TEST(CheckFileSystemDialog, EachButtonShowsHowItsRunEnded)
{
    kalvix::ui::test::App();
    CScopedStringTable texts({{196, "No answer"}, {685, "Working"}, {980, "Sound"}, {982, "Errors"}, {5667, "Fixed"}});
    kalvix::testing::ScopedStringLoader loader;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kalvix-fsdlg-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        CLoggerSession silent{"silent"};
        CCheckFileSystemDlg dialog(nullptr, &silent.logger);
        dialog.SetReportFolder(CString(folder.string().c_str()));
        dialog.EnsureInitialised();
        dialog.OnCheck();
        EXPECT_EQ(dialog.GetDlgItemText(IDC_CHECK_FILE_SYSTEM_STATUS), CString("No answer"));
        dialog.OnFix();
        // The check and the repair each report into a status control of their own, so the second
        // run's result is read from a different control than the first's.
        EXPECT_EQ(dialog.GetDlgItemText(IDC_FIX_FILE_SYSTEM_STATUS), CString("No answer"));
        EXPECT_TRUE(dialog.GetDlgItem(IDC_CHECK_FILE_SYSTEM)->isEnabled()) << "enabled again";
        // The report file is created even when the logger gave no answer.
        EXPECT_TRUE(std::filesystem::exists(folder / "CheckFileSystem.txt"));
    }
    {
        // No folder "Logger" in the listing: errors; the repair is
        // confirmed.
        CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
            // Sets the reply the simulated logger gives to this one command line. The hook is put
            // in place before the session is made, so the dialog's first command already meets it.
            logger.SetCommandLineAnswer("flashInfo -i", {"NAND flash device information"});
        };
        CLoggerSession session{"vek21-16"};
        CCheckFileSystemDlg dialog(nullptr, &session.logger);
        dialog.SetReportFolder(CString(folder.string().c_str()));
        dialog.EnsureInitialised();
        dialog.OnCheck();
        EXPECT_EQ(dialog.GetDlgItemText(IDC_CHECK_FILE_SYSTEM_STATUS), CString("Errors"));
        dialog.OnFix();
        EXPECT_EQ(dialog.GetDlgItemText(IDC_FIX_FILE_SYSTEM_STATUS), CString("Fixed"));
        // With the repair over, the dialog must not go on counting itself as busy.
        EXPECT_FALSE(dialog.IsBusy());
    }
    std::filesystem::remove_all(folder);
}

// The real serial transport to the simulator program: the listing names
// Run00, Run01 and Run03, the Logger folder lacks "Stats", and every file
// named is read; the report runs from its dated header to the verdict.
TEST(CheckFileSystemDialogOnPty, TheCheckWritesTheReportOfTheSimulatedFileSystem)
{
    kalvix::ui::test::App();
    CScopedStringTable texts({{196, "No answer"}, {685, "Working"}, {980, "Sound"}, {982, "Errors"}});
    kalvix::testing::ScopedStringLoader loader;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kalvix-fsdlg-pty-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path content = folder / "content.bin";
    // The temporary stream closes at the end of this statement, so the four bytes are on disk
    // before the simulator is started. The same small file then serves as the content of every
    // logger file.
    std::ofstream(content, std::ios::binary) << "data";
    // In each answer the part before the equals sign is the command, and the bars separate the
    // lines of the reply. The root listing skips Run02, so a check that counted run numbers
    // upwards instead of following the listing would go wrong.
    std::vector<std::string> options = {"--persona", "vek21-16",
                                        "--cli-answer", "flashInfo -i=NAND flash device information|Size 128 MB",
                                        "--cli-answer", "flashInfo -s=Blocks: 1024 good, 0 bad",
                                        "--cli-answer", "dir=  <DIR>  Logger|  <DIR>  Run00|  <DIR>  Run01|  <DIR>  Run03",
                                        "--cli-answer", "dir /Logger=Events 120|RunStates 40|Config 10|State 4"};
    // Four files of the Logger folder plus four for each of the three runs make sixteen. They
    // match what the listings above announce, so the check finds each file it asks for.
    std::vector<std::string> files = {"/Logger/Events", "/Logger/RunStates", "/Logger/Config", "/Logger/State"};
    for (const char* run : {"/Run00/", "/Run01/", "/Run03/"})
        for (const char* file : {"Events", "LogProbes", "PhyProbes", "Thumbnail.csv"})
            files.push_back(std::string(run) + file);
    for (const std::string& file : files) {
        options.push_back("--file");
        options.push_back(file + "=" + content.string());
    }
    SimulatorProcess simulator(options);
    // Without a terminal path there is nothing to connect to, so the test stops here instead of
    // running into timeouts.
    ASSERT_FALSE(simulator.SlavePath().empty());
    // A port number that stands for the simulator's terminal. The path has to be tied to it before
    // ConfigurePort is called, and the host's settings must name the same number.
    constexpr int kCheckPort = 79;
    SetSerialDevicePath(kCheckPort, simulator.SlavePath());
    CFakeCommsHost host;
    host.settings.port = kCheckPort;
    host.settings.lookForVek21First = 1;
    CCommsManager manager(0, &host);
    // The logger is created first and the port configured next; the dialog then gets the manager's
    // logger, which talks over the real serial transport.
    manager.CreateLogger();
    manager.ConfigurePort();
    {
        CCheckFileSystemDlg dialog(nullptr, manager.GetLogger());
        dialog.SetReportFolder(CString(folder.string().c_str()));
        dialog.EnsureInitialised();
        dialog.OnCheck();
        EXPECT_EQ(dialog.GetDlgItemText(IDC_CHECK_FILE_SYSTEM_STATUS), CString("Sound"));
    }
    std::stringstream text;
    // Read in binary so that the carriage returns stay in the text; the header pattern and the
    // expected report both depend on the exact line ends.
    text << std::ifstream(folder / "CheckFileSystem.txt", std::ios::binary).rdbuf();
    const std::string all = text.str();
    // Date and time differ from run to run, so just their form is checked, as in 01/02/25 10:20:30
    // between two rows of dashes.
    static const std::regex header("^\r\n----------------\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d----------------\r\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(all, match, header)) << all;
    // Everything after the header is compared as a whole, so a missing, extra or reordered line in
    // the report fails the test. Type 16 is the logger that the vek21-16 persona plays.
    EXPECT_EQ(std::string(match.suffix()), SoundFileSystemReport(GetLoggerTypeName(16)));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace check_file_system_dlg_test
