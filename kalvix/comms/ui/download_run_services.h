#pragma once
// What the download progress dialog asks of the program around it once a
// run has been read: the extra records of the logger copied into the run
// (the application installs the copier at start-up; a test installs its
// own). The copier answers the warning to show when some record could not
// be read, empty when all were.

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
