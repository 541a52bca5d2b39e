/*
 * Chooses runs for a filtered list in two stages that take the same flags. The mask says which
 * parts of a run file to load, and the test then checks the loaded run. Flags combine as "and", so
 * flags of 0 load nothing extra and pass any run.
 */
#include "kalvix/model/run/run_file_filter.h"

#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/path_functions.h"

namespace run_file_filter {
CString FileTitleOf(const char* path)
{
    return RemoveFileExtension(GetFileNameFromPath(path));
}
} // namespace run_file_filter

unsigned RunFileFilterLoadMask(int filterFlags)
{
    unsigned mask = 0;
    if (filterFlags & kRunFilterOverlayName)
        mask |= CVekfile::loadOverlays;
    // A product is reached through its process file, so either flag needs that part.
    if (filterFlags & (kRunFilterProcessName | kRunFilterProductName))
        mask |= CVekfile::loadProcessFile;
    return mask;
}

bool RunPassesFileFilter(const CVekfile& run, int filterFlags, const char* name, int kind)
{
    using run_file_filter::FileTitleOf;
    const CString wanted(name != nullptr ? name : "");
    if (filterFlags & kRunFilterOverlayName) {
        const CVekfile* overlay = run.GetOverlay(0);
        // The overlay's title matches in any case ("REF1" finds "Ref1"), while the process and
        // product titles below must match in case too.
        if ((run.GetRunType() != 5 && run.GetRunType() != 7) || overlay == nullptr
            || FileTitleOf(overlay->GetFilename()).CompareNoCase(wanted) != 0)
            return false;
    }
    const CProcessFile* process = run.GetProcessFile();
    if ((filterFlags & kRunFilterProcessName) && (process == nullptr || FileTitleOf(process->GetProcessName()) != wanted))
        return false;
    if ((filterFlags & kRunFilterProductName)
        && (process == nullptr || process->GetProduct() == nullptr
            || FileTitleOf(process->GetProduct()->GetFilePath()) != wanted))
        return false;
    if ((filterFlags & kRunFilterRunType) && run.GetRunType() != kind)
        return false;
    return true;
}
