#pragma once
// The folder the running program was started from (where its options file,
// language pack and document folders live).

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

}  // namespace kalvix::win
