#pragma once
// Checking and repairing a 21-series logger's flash file system through its
// command line, with a dated report of each check and repair appended to
// "CheckFileSystem.txt" in the run-file folder (the report of one day: an
// earlier day's report is emptied first). The check reads the flash
// information and status, the root listing, the "Logger" folder and every
// bookkeeping and run file; the repair erases the file system (the logger
// makes an empty one) and powers the logger down.

#include "platform/afx/afxstring.h"

#include <array>
#include <string>
#include <vector>

class CLogger;

// The check's verdict.
inline constexpr int kFileSystemNotChecked = -1;
inline constexpr int kFileSystemHasErrors = 0;
inline constexpr int kFileSystemSound = 1;

// The five bookkeeping files of the "Logger" folder in the order a listing
// is searched for them, the order they are read in (indexes into the
// first), and the files of every run folder.
inline constexpr std::array<const char*, 5> kLoggerFolderFiles = {"Events", "RunStates", "Stats", "Config", "State"};
inline constexpr std::array<int, 5> kLoggerFolderReadOrder = {0, 1, 3, 4, 2};
inline constexpr std::array<const char*, 4> kRunFolderFiles = {"Events", "LogProbes", "PhyProbes", "Thumbnail.csv"};

// Which bookkeeping files a "dir /Logger" answer lists: each line counts
// for the first name it contains.
std::array<bool, 5> ReadLoggerFolderListing(const std::vector<std::string>& lines);

// The report in the run-file folder.
CString FileSystemReportPath(const CString& vekfileFolder);
// Empties the report when it was last written on an earlier day.
void StartFileSystemReportOfToday(const CString& path);

// 1 when a 21-series logger was reached and the check ran; verdict: sound,
// with errors, or not checked (the logger did not take the command line or
// gave no flash status) — a logger not checked is never repaired.
int CheckLoggerFileSystem(CLogger* logger, int writeReport, const CString& reportPath, int* verdict);
// 1 when a 21-series logger was reached; confirmed: the erase was
// confirmed.
int FixLoggerFileSystem(CLogger* logger, int writeReport, const CString& reportPath, int* confirmed);
