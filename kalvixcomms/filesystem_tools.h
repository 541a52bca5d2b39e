#pragma once
// The file-system check and repair of the loggers with a command line
// (types 23, 24 and 26): a running report in the output window and the
// report file, and for the check a PASS or FAIL verdict.

#include <string>
#include <vector>

namespace kalvixcomms {

class CCommsManager;
class IToolHost;

enum class EVerdict { kNone, kPass, kFail };

// What the "dir" answer shows.
struct SDirectoryFindings {
    bool loggerFolder = false;
    int runFolders = 0;
    bool problem = false;
    std::vector<std::string> errors;
};
SDirectoryFindings ReadDirectoryAnswer(const std::vector<std::string>& lines);

// The run folder of index k: "/Run0<k>/".
std::string RunFolderPath(int index);

// The check; the verdict it shows (none without a supported logger).
EVerdict CheckFileSystem(CCommsManager& manager, IToolHost& host);
// Asks the technician whether the flash may be erased; true for yes.
bool ConfirmFileSystemRepair(IToolHost& host);
// The repair, after the technician agreed to the erase; true when the
// erase was confirmed by the logger.
bool RepairFileSystem(CCommsManager& manager, IToolHost& host);

}  // namespace kalvixcomms
