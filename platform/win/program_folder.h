#pragma once
// The folder the running program was started from (where its options file,
// language pack and document folders live), and whether it is an
// installation's: then the program only reads there, and keeps the user's
// settings and files in the user's folders ($XDG_CONFIG_HOME/kalvix,
// $XDG_DATA_HOME/kalvix).

#include <string>

namespace kalvix::win {

// Absolute path of the running executable's folder, without a trailing
// separator, in the program's text (Windows-1252) like every path it holds.
// Read from /proc/self/exe; falls back to the current directory.
std::string ProgramFolderPath();
// False when the folder's name has characters the program cannot hold: it
// cannot find its files there.
bool IsProgramFolderUsable();

// Replaces the folder ProgramFolderPath() reports (tests lay out a program
// folder of their own). An empty path restores the real one.
void SetProgramFolderPathForTesting(const std::string& path);

// The file the build puts in its program folder (build/program): a folder
// with it keeps everything in itself, wherever it was copied.
inline constexpr const char* kBuildMarkerFile = ".kalvix-build";

// Whether a program folder is an installation's, by where it is: a
// package's folder (under /usr/ or /opt/) or a folder without the build's
// marker. Never by whether it can be written (root can write anywhere).
bool IsInstalledProgramFolder(const std::string& folder);

// The user's folders, in the program's text without a trailing separator:
// $XDG_CONFIG_HOME/kalvix (else ~/.config/kalvix) for settings and
// $XDG_DATA_HOME/kalvix (else ~/.local/share/kalvix) for files.
std::string UserConfigFolder();
std::string UserDataFolder();

// Where the program keeps the files of its own that it writes (logs, the
// stored reset methods, the survey's resume file, the default document
// folders): the program folder, or for an installed one the user's data
// folder.
std::string ProgramDataFolderPath();

}  // namespace kalvix::win
