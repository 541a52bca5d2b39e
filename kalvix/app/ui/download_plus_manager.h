// CDownloadPlusManager: the one-command download. It downloads the logger's
// runs one after another with the process file of the download-plus
// options, names each run file from the prefix and the time, saves it,
// prints it unless the debug options say not to, and goes on while the
// logger has runs left. What it does to the document and the logger goes
// through operations the caller gives (the document's by default, once the
// document offers them).
#pragma once

#include "kalvix/app/comms/download_plus_names.h"

#include <functional>
#include <vector>

class CGlobalDebugOptions;
class CGlobalOptions;
class CVekfile;
class QWidget;

inline constexpr UINT kDownloadPlusSaveFailedString = 2624;

struct SDownloadPlusOperations {
    // The process file chosen at every download (mode 0): IDOK with the
    // path, else none.
    std::function<int(CString* path)> chooseProcessFile;
    // Downloads the run at position (in: this one, out: the next, -1 when
    // none follows) with the process file; false when nothing was
    // downloaded.
    std::function<bool(const CString& processFile, int* position, int second, std::vector<unsigned>* runMap)> download;
    // The document's current run.
    std::function<CVekfile*()> currentRun;
    // The run under its new name (the document's entry takes the path).
    std::function<void(CVekfile* run, const CString& path)> nameRun;
    // Saves the run; prompting: the save that asks for a name. 1 saved, 0
    // failed, -1 the user cancelled the prompt.
    std::function<int(CVekfile* run, bool prompting)> save;
    // The saved file into the recent files, the tab title and the views.
    std::function<void(CVekfile* run)> saved;
    // Prints the run's report.
    std::function<void()> print;
    // Marks the run as changed since it was saved.
    std::function<void(CVekfile* run)> markModified;
    // Tells the user (string id).
    std::function<void(UINT id)> tell;
};

class CDownloadPlusManager
{
public:
    CDownloadPlusManager(CGlobalOptions* options, const CGlobalDebugOptions* debug, SDownloadPlusOperations operations);

    // The command; 0 only without options.
    int Run();

    // The name rule (the options' by default; tests set their own).
    SDownloadPlusNameRule m_rule;
    int m_nPosition = 0;
    int m_nSecond = 1;
    std::vector<unsigned> m_runMap;
    CString m_strProcessFile;
    int m_bSuffix = 0;
    // The files saved by this command, in order.
    std::vector<CString> m_saved;

private:
    CGlobalOptions* m_pOptions;
    const CGlobalDebugOptions* m_pDebug;
    SDownloadPlusOperations m_ops;
};
