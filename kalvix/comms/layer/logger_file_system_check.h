#pragma once
// Checking and repairing a 21-series logger's flash file system through its
// command line, with a dated report of each check and repair appended to
// "CheckFileSystem.txt" in the run-file folder (the report of one day: an
// earlier day's report is emptied first). The check reads the flash
// information and status, the root listing, the "Logger" folder and every
// bookkeeping and run file; the repair erases the file system (the logger
// makes an empty one) and powers the logger down.

#include "platform/afx/afxstring.h"

class CLogger;

// The check's verdict.
inline constexpr int kFileSystemNotChecked = -1;
inline constexpr int kFileSystemHasErrors = 0;
inline constexpr int kFileSystemSound = 1;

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
