#pragma once
// What the download progress dialog asks of the program around it: the
// extra records of the logger copied into a run once it has been read (the
// copier answers the warning to show when some record could not be read,
// empty when all were), and, for a download page that makes its own run
// files, the document's run files. The application installs both at
// start-up; a test installs its own.

#include "platform/afx/afxstring.h"

#include <functional>

class CCommsManager;
class CVekfile;

struct SDownloadedRun {
    CCommsManager* manager = nullptr;
    CVekfile* run = nullptr;
    int loggerType = 27;
    int position = 0;
    int loggerRun = 0;
    int runMapEntries = 0;
    int readExtras = 1;
    int firmwareMajor = 0;
    int firmwareMinor = 0;
    int numberOfTIs = 0;
};

using DownloadExtrasCopier = std::function<CString(const SDownloadedRun& downloaded)>;

// An empty function removes the copier.
void SetDownloadExtrasCopier(DownloadExtrasCopier copier);
const DownloadExtrasCopier& GetDownloadExtrasCopier();

// The document's side of a download page that makes the run files it fills.
class IDownloadRunFiles
{
public:
    virtual ~IDownloadRunFiles() = default;
    // A new current run file for a download (titled for a run of several
    // when multiRun), set up with its analyses; null when none could be made.
    virtual CVekfile* CreateDownloadRun(int multiRun) = 0;
    // The current run file, null when there is none.
    virtual CVekfile* GetCurrentRun() = 0;
    // The logger of the current run file the logger's events fill (0 the
    // run itself; a member of a multi-logger file by its number), with the
    // per-download bookkeeping begun afresh.
    virtual void BeginLoggerDownload(int loggerNumber) = 0;
    virtual void AddDefaultAnalyses(CVekfile* run) = 0;
    // After a set of loggers was merged into the run: its results
    // recalculated and every view redrawn.
    virtual void RecalculateMergedRun(CVekfile* run) = 0;
    // A run file the logger's readings have all come into, shown as read
    // while its dialog still waits for the user.
    virtual void ShowRunRead(CVekfile* run) = 0;
};

// Null removes them; the caller keeps ownership.
void SetDownloadRunFiles(IDownloadRunFiles* files);
IDownloadRunFiles* GetDownloadRunFiles();
