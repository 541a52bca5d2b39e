#include "platform/afx/system_path.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace kalvix::afx {
namespace {

constexpr const char* kUnusableNameText =
    "\"%1\" cannot be used: its name has characters outside the Western European character set "
    "(Windows-1252). Rename the file or folder and try again.";

} // namespace

std::string ToSystemPath(std::string_view path)
{
    return Cp1252ToUtf8(path);
}

std::filesystem::path ToFsPath(std::string_view path)
{
    return std::filesystem::path(ToSystemPath(path));
}

bool FromSystemPath(std::string_view systemPath, CString& path)
{
    std::string text;
    const bool ok = Utf8ToCp1252Exact(systemPath, text);
    path = CString(std::move(text));
    return ok;
}

bool FromFsPath(const std::filesystem::path& systemPath, CString& path)
{
    return FromSystemPath(systemPath.native(), path);
}

CString UnusableNameMessage(std::string_view systemPath)
{
    // Bytes that are not UTF-8 are shown as the code page shows them.
    const CString shown = IsValidUtf8(systemPath) ? Utf8ToCp1252(systemPath) : CString(std::string(systemPath));
    CString text;
    if (!text.LoadString(AFX_IDP_UNUSABLE_NAME) || text.IsEmpty())
        text = kUnusableNameText;
    // The name goes in last, so that a "%1" in it stays as it is.
    const int insert = text.Find("%1");
    return insert < 0 ? text : text.Left(insert) + shown + text.Mid(insert + 2);
}

int OpenPath(const char* path, int flags, unsigned mode)
{
    return ::open(ToSystemPath(path ? path : "").c_str(), flags, static_cast<mode_t>(mode));
}

std::FILE* OpenStream(const char* path, const char* mode)
{
    return std::fopen(ToSystemPath(path ? path : "").c_str(), mode);
}

int StatPath(const char* path, struct stat& st)
{
    return ::stat(ToSystemPath(path ? path : "").c_str(), &st);
}

int LinkStatPath(const char* path, struct stat& st)
{
    return ::lstat(ToSystemPath(path ? path : "").c_str(), &st);
}

int AccessPath(const char* path, int mode)
{
    return ::access(ToSystemPath(path ? path : "").c_str(), mode);
}

int RenamePath(const char* from, const char* to)
{
    return std::rename(ToSystemPath(from ? from : "").c_str(), ToSystemPath(to ? to : "").c_str());
}

int RemovePath(const char* path)
{
    return ::unlink(ToSystemPath(path ? path : "").c_str());
}

int MakeFolder(const char* path, unsigned mode)
{
    return ::mkdir(ToSystemPath(path ? path : "").c_str(), static_cast<mode_t>(mode));
}

bool MakeFolders(const char* path)
{
    if (!path || !*path)
        return false;
    std::error_code ec;
    const std::filesystem::path folder = ToFsPath(path);
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

bool PathExists(const char* path)
{
    struct stat st;
    return path && *path && StatPath(path, st) == 0;
}

bool IsFilePath(const char* path)
{
    struct stat st;
    return path && *path && StatPath(path, st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolderPath(const char* path)
{
    struct stat st;
    return path && *path && StatPath(path, st) == 0 && S_ISDIR(st.st_mode);
}

bool ResolvePath(const char* path, CString& resolved)
{
    resolved.Empty();
    if (!path || !*path)
        return false;
    char* full = ::realpath(ToSystemPath(path).c_str(), nullptr);
    if (!full)
        return false;
    const bool ok = FromSystemPath(full, resolved);
    std::free(full);
    return ok;
}

bool ListFolder(const char* folder, std::vector<SFolderEntry>& entries, std::vector<std::string>* unusable)
{
    entries.clear();
    if (unusable)
        unusable->clear();
    const std::string where = ToSystemPath(folder ? folder : "");
    DIR* dir = ::opendir(where.empty() ? "." : where.c_str());
    if (!dir)
        return false;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        SFolderEntry item;
        if (!FromSystemPath(name, item.name)) {
            if (unusable)
                unusable->emplace_back(name);
            continue;
        }
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            item.link = S_ISLNK(st.st_mode);
            item.folder = S_ISDIR(st.st_mode);
            if (item.link && ::fstatat(dirFd, entry->d_name, &st, 0) == 0)
                item.folder = S_ISDIR(st.st_mode);
        }
        entries.push_back(std::move(item));
    }
    ::closedir(dir);
    return true;
}

}  // namespace kalvix::afx
