#include "platform/win/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace program_folder_test {

using kalvix::win::ProgramFolderPath;
using kalvix::win::SetProgramFolderPathForTesting;

TEST(ProgramFolder, IsTheExecutablesFolderAndCanBeReplaced)
{
    const std::string real = ProgramFolderPath();
    EXPECT_TRUE(std::filesystem::is_directory(real));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(real) / "win_tests"));

    SetProgramFolderPathForTesting("/tmp/kalvix-program");
    EXPECT_EQ(ProgramFolderPath(), "/tmp/kalvix-program");
    SetProgramFolderPathForTesting("");
    EXPECT_EQ(ProgramFolderPath(), real);
}

}  // namespace program_folder_test
