// Paths and file names, and where stored paths meet local ones.
//
// Documents carry Windows paths ("C:\Runs\oven.vek", backslashes); the
// program works with local paths. ToLocalPath and ToStoredPath are the one
// place that turns one form into the other: a drive letter maps to a local
// folder (Z: is the local root "/" unless set otherwise; a drive without a
// folder of its own maps to the root as well), backslashes become slashes
// and back. Joining a folder and a name goes through JoinLocalPath.
//
// The functions that take paths apart accept both separators, as the C run
// time's path split does (drive, directory with its trailing separator, file
// name, extension). None of them touches the file system except where said,
// and nothing here changes the process's current directory.
#pragma once

#include "platform/afx/afxstring.h"

#include <vector>

// Stored and local forms.
CString ToLocalPath(const char* path);
CString ToStoredPath(const char* path);
// The local folder a drive letter stands for; an empty folder removes it.
void SetDriveFolder(char driveLetter, const char* localFolder);
// Folder + "/" + name, without doubling a separator; the name alone when the
// folder is empty.
CString JoinLocalPath(const char* folder, const char* name);

// Taking paths apart.
CString GetExeFileName();
CString GetFileNameFromPath(const char* path);
CString GetDirectoryFromPath(const char* path);
CString GetFileExtension(const char* path);
CString RemoveFileExtension(const char* path);
// Appends a separator to a non-empty folder that does not end in one: a
// backslash for a stored (Windows) path, a slash for a local one.
int AppendBackslash(CString& folder);
// Mode 1 removes one trailing separator, any other mode one leading one.
int TrimBackslash(CString& path, int nMode);
bool IsValidFileTitle(const char* title);

// File names that touch the file system.
// The name, or "<name> N<ext>" with the smallest N from 1 for which nothing
// of that name exists in the folder yet; without the folder.
CString MakeUniqueFileName(const char* folder, const char* name);
// Whether a file matching the path's name (wildcards allowed) exists in the
// path's folder, or in the given folder when the path has none (relative
// folders are taken relative to the given folder), optionally in sub-folders.
bool FileExistsInFolder(const char* filePath, BOOL bRecurse, const char* folder);

// Shortening for display. The ellipsis is the text of IDS_PATH_ELLIPSIS
// ("..." when the language pack has none).
inline constexpr UINT IDS_PATH_ELLIPSIS = 24459;
int CompactPath(CString& path, int nMaxLength);
// Each path compacted to nMaxLength, but two different paths never alike:
// where their short forms match, both keep a longer tail until they differ
// (at most the whole path).
std::vector<CString> CompactPathsApart(const std::vector<CString>& paths, int nMaxLength);
int CompactText(CString& text, int nMaxLength);
// The longest CompactPath form of the path that passes the fit test, found by
// halving steps from half the path's length; the path unchanged when it is
// empty, fits as it is, or no tried form fits.
using PathFitTest = bool (*)(const CString& text, void* context);
CString FitPathByTest(const CString& path, PathFitTest fits, void* context);

// Small shared conversions.
CString GetThermocoupleTypeLetter(int probeType);
double RoundUpToEven(double value);
