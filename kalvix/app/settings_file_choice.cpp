/*
 * Chooses the options file from the drive type and the kind of program folder, and creates the
 * user's own file where one is needed. ChooseSettingsFile reaches the disk only through the
 * functions of SSettingsFileSystem, which Real fills with the platform's calls and a caller may
 * replace. The choice is usable only when ok is set, which is the last step; an early return
 * leaves errorId instead, with other fields perhaps already filled.
 */
#include "kalvix/app/settings_file_choice.h"

#include "kalvix/options/settings_folders.h"

#include "platform/win/drive_type.h"
#include "platform/afx/system_path.h"
#include "platform/win/program_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

std::string UpperCase(std::string text)
{
    // The lambda takes an unsigned char because toupper is undefined for negative values, which
    // accented characters would give.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The name names a folder of the program's: it is taken into the program's
// text (a name Windows-1252 cannot hold stays as the system has it).
std::string LogOnName()
{
    const char* name = std::getenv("USER");
    // The environment comes first, then the login name, which may be null; the fixed name at the
    // end keeps the file name from being empty.
    if (!name || !*name)
        name = getlogin();
    if (!name || !*name)
        return "USER";
    CString held;
    return kalvix::afx::FromSystemPath(name, held) ? held.str() : std::string(name);
}

std::string FolderOf(const std::string& path)
{
    // Keeps the slash, so a file name can be appended directly: "/a/b.ini" gives "/a/".
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SSettingsFileSystem SSettingsFileSystem::Real()
{
    namespace fs = std::filesystem;
    SSettingsFileSystem real;
    real.driveType = [](const std::string& folder) { return kalvix::win::VtlGetDriveType(folder); };
    real.userName = LogOnName;
    real.exists = [](const std::string& path) { return kalvix::afx::PathExists(path.c_str()); };
    real.isReadWrite = [](const std::string& path) { return kalvix::afx::AccessPath(path.c_str(), R_OK | W_OK) == 0; };
    real.rename = [](const std::string& from, const std::string& to) {
        return kalvix::afx::RenamePath(from.c_str(), to.c_str()) == 0;
    };
    real.copy = [](const std::string& from, const std::string& to) {
        std::error_code ec;
        const fs::path target = kalvix::afx::ToFsPath(to);
        // copy_file fails when the target's folder is missing. An error here needs no test of its
        // own, because the copy then fails and reports through the same ec.
        fs::create_directories(target.parent_path(), ec);
        return fs::copy_file(kalvix::afx::ToFsPath(from), target, fs::copy_options::overwrite_existing, ec) && !ec;
    };
    // The template's drive folders move under the network installation.
    real.preparePerUserFile = [](const std::string& path) { RewriteSettingsFolders(path); };
    real.isInstalledFolder = [](const std::string& folder) { return kalvix::win::IsInstalledProgramFolder(folder); };
    real.userConfigFolder = [] { return kalvix::win::UserConfigFolder(); };
    return real;
}

SSettingsFileChoice ChooseSettingsFile(const std::string& programFolder, const SSettingsFileSystem& fs)
{
    SSettingsFileChoice choice;
    const std::string folder = programFolder + "/";
    // Without a driveType function the folder counts as a non-network drive. The functions exists,
    // isReadWrite, rename and copy have no such fallback and must be set for the branches that
    // call them.
    const char drive = fs.driveType ? fs.driveType(folder) : 'H';
    if (drive == 'U') {
        choice.errorId = 2592;
        return choice;
    }
    if (drive == 'N') {
        choice.perUser = true;
        // Upper case lets "op1" and "OP1" share one file: folder "/srv/k" gives
        // "/srv/k/Users/OP1.ini".
        choice.path = folder + "Users/" + UpperCase(fs.userName ? fs.userName() : LogOnName()) + ".ini";
        const bool present = fs.exists(choice.path);
        if (!present || !fs.isReadWrite(choice.path)) {
            // A file that is there but cannot be used is kept aside, never
            // overwritten: it may hold the user's settings.
            if (present) {
                const std::string aside = choice.path + ".unusable";
                // Must come before the copy, which overwrites its target. When the move fails, the
                // choice ends here and the old file stays as it was.
                if (!fs.rename(choice.path, aside)) {
                    choice.errorId = 2593;
                    return choice;
                }
                choice.setAside = aside;
            }
            if (!fs.copy(folder + kNetworkTemplateFile, choice.path)) {
                choice.errorId = 2593;
                return choice;
            }
            choice.copiedTemplate = true;
            // Runs only on a fresh copy; a user's file that is already usable is not rewritten.
            if (fs.preparePerUserFile)
                fs.preparePerUserFile(choice.path);
        }
    } else if (fs.isInstalledFolder && fs.userConfigFolder && fs.isInstalledFolder(programFolder)) {
        // Installed: the user's own options, first a copy of the shipped ones.
        choice.perUser = true;
        choice.path = fs.userConfigFolder() + "/" + kMainOptionsFile;
        // Copied only when missing, so the user's changes outlive the next start.
        if (!fs.exists(choice.path)) {
            if (!fs.copy(folder + kMainOptionsFile, choice.path)) {
                choice.errorId = 2593;
                return choice;
            }
            choice.copiedTemplate = true;
        }
    } else {
        choice.path = folder + kMainOptionsFile;
    }
    // Taken from the chosen path, so the file lies beside whichever options file won.
    choice.usersFile = FolderOf(choice.path) + kUsersFile;
    choice.ok = true;
    return choice;
}
