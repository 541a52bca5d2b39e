// The file-system dialog against the in-process simulator: each button
// shows how its run ended, and the report goes to the folder given.
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/comms/ui/check_file_system_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace check_file_system_dlg_test {
namespace {

TEST(CheckFileSystemDialog, EachButtonShowsHowItsRunEnded)
{
    kalvix::ui::test::App();
    CScopedStringTable texts({{196, "No answer"}, {685, "Working"}, {980, "Sound"}, {982, "Errors"}, {5667, "Fixed"}});
    kalvix::testing::ScopedStringLoader loader;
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
        EXPECT_EQ(dialog.GetDlgItemText(IDC_FIX_FILE_SYSTEM_STATUS), CString("No answer"));
        EXPECT_TRUE(dialog.GetDlgItem(IDC_CHECK_FILE_SYSTEM)->isEnabled()) << "enabled again";
        EXPECT_TRUE(std::filesystem::exists(folder / "CheckFileSystem.txt"));
    }
    {
        // No folder "Logger" in the listing: errors; the repair is
        // confirmed.
        CSessionTransport::s_setup = [](loggersim::LoggerSimulator& logger) {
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
        EXPECT_FALSE(dialog.IsBusy());
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace check_file_system_dlg_test
