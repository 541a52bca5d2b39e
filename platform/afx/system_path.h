#pragma once
// Paths between the program and the system.
//
// The program holds its text, paths among it, in Windows-1252 (CString); the
// system names files in UTF-8. Every call that hands a path to the system
// goes through the functions here, and every name that comes from the system
// (a folder listing, the command line, a dialog, a dropped file, a folder of
// the environment) comes in through FromSystemPath, which refuses a name with
// a character Windows-1252 cannot hold instead of changing it: a changed name
// would be "not found", or a second file with another name.

#include "platform/afx/afxstring.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

// The string id of the message about a name that cannot be used.
inline constexpr UINT AFX_IDP_UNUSABLE_NAME = 0xF118;

namespace kalvix::afx {

// The program's path -> the system's bytes. Never fails.
std::string ToSystemPath(std::string_view path);
std::filesystem::path ToFsPath(std::string_view path);

// The system's bytes -> the program's path. False, and 'path' emptied, when
// the bytes are not UTF-8 or hold a character without a Windows-1252 form.
bool FromSystemPath(std::string_view systemPath, CString& path);
bool FromFsPath(const std::filesystem::path& systemPath, CString& path);

// What the user is told when a name from the system cannot be used. The
// characters the program cannot show appear in it as '?'. The text is the
// string AFX_IDP_UNUSABLE_NAME of the program's table (see
// CString::LoadString), "%1" standing for the name; English without one.
CString UnusableNameMessage(std::string_view systemPath);

// The system calls on a path of the program's. They return what the system
// call returns and leave errno as it set it.
int OpenPath(const char* path, int flags, unsigned mode = 0666);
std::FILE* OpenStream(const char* path, const char* mode);
int StatPath(const char* path, struct stat& st);
int LinkStatPath(const char* path, struct stat& st);
int AccessPath(const char* path, int mode);
int RenamePath(const char* from, const char* to);
int RemovePath(const char* path);        // a file (unlink)
int MakeFolder(const char* path, unsigned mode = 0777);
bool MakeFolders(const char* path);      // with the folders above it

bool PathExists(const char* path);
bool IsFilePath(const char* path);       // a regular file
bool IsFolderPath(const char* path);

// The absolute path without links ("realpath"); false when it cannot be
// resolved or the result cannot be held.
bool ResolvePath(const char* path, CString& resolved);

// The entries of a folder (not "." and ".."), in the order the system gives
// them. Names the program cannot hold are left out; 'unusable' (when given)
// gets them as the system has them.
struct SFolderEntry
{
    CString name;
    bool folder = false;   // a folder, also through a link
    bool link = false;     // the entry itself is a symbolic link
};
bool ListFolder(const char* folder, std::vector<SFolderEntry>& entries, std::vector<std::string>* unusable = nullptr);

}  // namespace kalvix::afx
