#pragma once
// Moving the folders of a freshly copied per-user settings file onto the
// location of that file (network installations copy a template whose folders
// name the drive of the machine that made it).

#include <string>

// Rewrites the DIRECTORIES folders and the newest recent run file of the
// settings file so that they lie under the folder that holds the settings
// file. Values that do not start with a drive letter (network paths, relative
// paths) are left as they are.
void RewriteSettingsFolders(const std::string& settingsPath);

// The new form of one stored folder, or false when it cannot be relocated.
// The first folder of the stored value is looked up as a whole component of
// the settings path; when it is not there, the folder that holds the "Users"
// folder is taken as the base.
bool RelocateFolder(const std::string& settingsPath, const std::string& value, std::string& relocated);

// The folders of the options file and the program folder they may lie in
// (programFolder without a trailing '/'). A folder inside the program folder
// is stored relative to it ("Samples", "." for the program folder itself), so
// that a program folder copied or moved elsewhere goes on using its own
// folders; other folders are stored as they are.
std::string StoredFolderValue(const std::string& folder, const std::string& programFolder);
// The folder a stored value names: a relative value lies in the program
// folder. An absolute folder that is gone but whose last parts name a folder
// of the program folder (an options file written before the program folder
// was moved) is found again there. Windows paths ("C:\...", "\\server\...")
// stay as they are.
std::string FolderFromStoredValue(const std::string& stored, const std::string& programFolder);
