/*
 * Checks where the program's folder and the user's folders are taken to be. The folder override
 * and the environment variables are state of the whole process, so the tests that change them put
 * them back at their end.
 */
#include "platform/win/program_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace program_folder_test {

using kalvix::win::ProgramFolderPath;
using kalvix::win::SetProgramFolderPathForTesting;

TEST(ProgramFolder, IsTheExecutablesFolderAndCanBeReplaced)
{
    // Read before the override is set, to have something to compare with once it is taken back.
    const std::string real = ProgramFolderPath();
    EXPECT_TRUE(std::filesystem::is_directory(real));
    // The test executable lies in the folder, which shows that the path is the executable's own
    // and not the working directory.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(real) / "win_tests"));

    SetProgramFolderPathForTesting("/tmp/kalvix-program");
    EXPECT_EQ(ProgramFolderPath(), "/tmp/kalvix-program");
    SetProgramFolderPathForTesting("");
    EXPECT_EQ(ProgramFolderPath(), real);
}

// Installed or not by where the folder is, never by whether it can be
// written: a package's folder, or any folder without the build's marker.
TEST(ProgramFolder, IsInstalledByWhereItIs)
{
    namespace fs = std::filesystem;
    const fs::path scratch = fs::temp_directory_path() / ("kalvix-program-folder-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "build");
    fs::create_directories(scratch / "copied");
    // The marker file is the only difference between the two scratch folders; both are writable by
    // the test.
    std::ofstream((scratch / "build" / kalvix::win::kBuildMarkerFile).string()) << "build\n";
    // Paths are tried with and without a closing slash, since both forms must get the same answer.
    const struct {
        std::string folder;
        bool installed;
    } cases[] = {
        {"/usr/lib/kalvix", true},
        {"/usr/lib/kalvix/", true},
        {"/opt/kalvix", true},
        {(scratch / "copied").string(), true},   // writable, but no marker
        {(scratch / "build").string(), false},
        {(scratch / "build").string() + "/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kalvix::win::IsInstalledProgramFolder(c.folder), c.installed) << c.folder;
    // The build's own program folder beside the tests carries the marker.
    EXPECT_FALSE(kalvix::win::IsInstalledProgramFolder(ProgramFolderPath()));
    fs::remove_all(scratch);
}

// Sets the three variables by hand, checks the folders derived from them, and restores them at the
// end.
TEST(ProgramFolder, TheUsersFoldersFollowXdgElseTheHomeFolder)
{
    // Copies the value, because a later setenv may invalidate the pointer from getenv. An empty
    // optional stands for a variable that was not set, which differs from one set to nothing.
    const auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    };
    const auto config = keep("XDG_CONFIG_HOME"), data = keep("XDG_DATA_HOME"), home = keep("HOME");
    ::setenv("HOME", "/home/jdoe", 1);
    ::setenv("XDG_CONFIG_HOME", "/srv/config/", 1);
    ::setenv("XDG_DATA_HOME", "relative/data", 1);   // not absolute: not taken
    // The slash at the end of "/srv/config/" is not doubled.
    EXPECT_EQ(kalvix::win::UserConfigFolder(), "/srv/config/kalvix");
    // The relative value is passed over, so the path is built from HOME.
    EXPECT_EQ(kalvix::win::UserDataFolder(), "/home/jdoe/.local/share/kalvix");
    ::unsetenv("XDG_CONFIG_HOME");
    // With XDG_CONFIG_HOME gone, HOME with ".config" takes its place.
    EXPECT_EQ(kalvix::win::UserConfigFolder(), "/home/jdoe/.config/kalvix");
    // An installed program writes its own files into the data folder.
    SetProgramFolderPathForTesting("/usr/lib/kalvix");
    EXPECT_EQ(kalvix::win::ProgramDataFolderPath(), "/home/jdoe/.local/share/kalvix");
    SetProgramFolderPathForTesting("");
    // The build's own folder does not count as installed, so here the data folder is the program
    // folder itself.
    EXPECT_EQ(kalvix::win::ProgramDataFolderPath(), ProgramFolderPath());
    restore("XDG_CONFIG_HOME", config);
    restore("XDG_DATA_HOME", data);
    restore("HOME", home);
}

}  // namespace program_folder_test
