#pragma once
// How the download-plus command names the run files it saves: a prefix (the
// options' prefix, or the process file's name when a process file is chosen
// at every download), the date and time of the download, a letter for each
// run when one command downloads several, and the run-file extension, in
// the run-file folder; a letter more when the name is taken.

#include "kalvix/options/options_sheet_rules.h"
#include "platform/afx/afxstring.h"

#include <ctime>
#include <functional>

class CGlobalOptions;

// kDownloadPlusPrefixLength: the options' limit of the prefix.
inline constexpr UINT kDownloadPlusDefaultPrefixString = 2583;
inline constexpr UINT kRunFileExtensionString = 761;

struct SDownloadPlusNameRule {
    // "ProcessFileSelection": 0 choose at every download, 1 the fixed
    // process file, 2 none.
    int mode = 0;
    CString prefix;          // "DownloadPlusPrefix"
    CString runFolder;       // "VekfileDir"
    CString defaultPrefix;   // for an empty prefix
    CString extension;       // with its dot
    std::time_t now = 0;
    // Whether a file of that name exists (default: asks the file system).
    std::function<bool(const CString&)> exists;
};

// The rule of the options, the strings of the language pack and the
// current time.
SDownloadPlusNameRule DownloadPlusNameRuleFromOptions(const CGlobalOptions& options);

// The process file's name without folder and extension, at most 40
// characters.
CString DownloadPlusPrefixOfProcessFile(const CString& processFile);

// The full path of the next run file; the folder (with its trailing
// separator) goes to *folder when given.
CString MakeDownloadPlusFileName(const SDownloadPlusNameRule& rule, const CString& processFile, int suffixFlag,
                                 int runPosition, CString* folder);

// The example the prefix page shows: the prefix (or the default) and the
// time with a two-digit year.
CString DownloadPlusExampleName(const CString& prefix, const CString& defaultPrefix, std::time_t now);
