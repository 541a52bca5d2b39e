/*
 * Walks a folder and hands its regular files to a callback, and writes and reads a date as an int
 * status followed by a double day count. The walk takes its errors through error codes and simply
 * ends on one, so a caller cannot tell an empty folder from an unreadable one.
 */
#include "kalvix/spc/spc_files.h"

#include "platform/afx/archive.h"
#include "platform/afx/system_path.h"

#include <filesystem>
#include <system_error>

void ForEachFileInFolder(const CString& folder, bool subFolders,
                         const std::function<void(const CString& name, const CString& path)>& take)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = kalvix::afx::ToFsPath(folder.str());
    auto visit = [&](const fs::directory_entry& entry) {
        std::error_code fileError;
        // A separate error code for the entry: a file whose state cannot be read is passed over
        // and the walk goes on.
        if (!entry.is_regular_file(fileError))
            return;
        CString name, path;
        if (kalvix::afx::FromFsPath(entry.path().filename(), name) && kalvix::afx::FromFsPath(entry.path(), path))
            take(name, path);
    };
    if (subFolders) {
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            visit(*it);
    } else {
        for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
            visit(*it);
    }
}

void StoreTrendDate(CArchive& ar, const COleDateTime& date)
{
    ar << static_cast<int>(date.GetStatus()) << static_cast<double>(date);
}

COleDateTime LoadTrendDate(CArchive& ar)
{
    int status = 0;
    double value = 0;
    ar >> status >> value;
    COleDateTime date(value);
    // Set after construction, so that the stored status replaces the one the constructor gave.
    date.SetStatus(static_cast<COleDateTime::DateTimeStatus>(status));
    return date;
}
