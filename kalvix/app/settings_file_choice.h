// Which options file the program uses: the main options file in the program
// folder, or on a network installation the user's own file in the Users
// folder, made from the network template when it is missing or unusable.
// An installed program's folder (kalvix::win::IsInstalledProgramFolder) is
// only read: the options file is then the user's own in the configuration
// folder, first copied from the one the installation ships (its folders
// move to the user's data folder when the options are loaded).
#pragma once

#include <functional>
#include <string>

struct SSettingsFileSystem
{
    std::function<char(const std::string& folder)> driveType;   // VtlGetDriveType
    std::function<std::string()> userName;                       // log-on name
    std::function<bool(const std::string& path)> exists;
    std::function<bool(const std::string& path)> isReadWrite;
    std::function<bool(const std::string& from, const std::string& to)> rename;
    std::function<bool(const std::string& from, const std::string& to)> copy;   // overwrites
    std::function<void(const std::string& path)> preparePerUserFile;
    // Whether a program folder is an installation's; where the user's own
    // settings live ($XDG_CONFIG_HOME/kalvix, with no trailing separator).
    std::function<bool(const std::string& folder)> isInstalledFolder;
    std::function<std::string()> userConfigFolder;

    // The real file system.
    static SSettingsFileSystem Real();
};

struct SSettingsFileChoice
{
    bool ok = false;
    std::string path;           // the options file
    std::string usersFile;      // "Users.ini" beside it
    bool perUser = false;
    bool copiedTemplate = false;
    std::string setAside;       // where an unusable per-user file was moved
    unsigned errorId = 0;       // 2592 (drive type) or 2593 (copy)
};

// programFolder without a trailing separator.
SSettingsFileChoice ChooseSettingsFile(const std::string& programFolder, const SSettingsFileSystem& fs);

inline constexpr const char* kMainOptionsFile = "Vantrel.ini";
inline constexpr const char* kNetworkTemplateFile = "NetVantrel.ini";
inline constexpr const char* kUsersFile = "Users.ini";
