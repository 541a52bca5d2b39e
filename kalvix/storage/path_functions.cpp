#include "kalvix/storage/path_functions.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/storage/file_list.h"
#include "platform/afx/system_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex g_driveMutex;
std::map<char, std::string>& DriveFolders()
{
    static std::map<char, std::string> folders;
    return folders;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool HasDrive(const char* path)
{
    return path && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// The path split of the C run time: drive, directory (with its trailing
// separator), file name and extension (from the last dot of the name part).
struct SplitPath
{
    std::string drive, dir, name, ext;
};

SplitPath Split(const char* path)
{
    SplitPath parts;
    if (!path)
        return parts;
    std::string rest(path);
    if (HasDrive(path)) {
        parts.drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    const std::size_t lastSep = rest.find_last_of("\\/");
    if (lastSep != std::string::npos) {
        parts.dir = rest.substr(0, lastSep + 1);
        rest.erase(0, lastSep + 1);
    }
    const std::size_t dot = rest.rfind('.');
    if (dot != std::string::npos) {
        parts.ext = rest.substr(dot);
        rest.erase(dot);
    }
    parts.name = rest;
    return parts;
}

CString Ellipsis()
{
    std::string text = CStringTable::Instance().Get(IDS_PATH_ELLIPSIS);
    return text.empty() ? CString("...") : CString(text.c_str());
}

int FindSeparator(const CString& text, int start)
{
    for (int i = start; i < text.GetLength(); ++i)
        if (IsSeparator(text[i]))
            return i;
    return -1;
}

bool PathExists(const char* path)
{
    struct stat st;
    return kalvix::afx::LinkStatPath(path, st) == 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Stored and local forms

void SetDriveFolder(char driveLetter, const char* localFolder)
{
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(driveLetter)));
    std::lock_guard<std::mutex> guard(g_driveMutex);
    if (!localFolder || !*localFolder)
        DriveFolders().erase(letter);
    else
        DriveFolders()[letter] = localFolder;
}

CString ToLocalPath(const char* path)
{
    if (!path || !*path)
        return CString();
    std::string rest(path);
    std::string base;
    if (HasDrive(path)) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
        {
            std::lock_guard<std::mutex> guard(g_driveMutex);
            auto it = DriveFolders().find(letter);
            base = it != DriveFolders().end() ? it->second : std::string("/");
        }
        rest.erase(0, 2);
        while (!rest.empty() && IsSeparator(rest.front()))
            rest.erase(0, 1);
    } else if (rest.size() >= 2 && rest[0] == '\\' && rest[1] == '\\') {
        // A network path: \\server\share\... under the root.
        rest.erase(0, 2);
        base = "/";
    }
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    if (base.empty())
        return CString(rest.c_str());
    return JoinLocalPath(base.c_str(), rest.c_str());
}

CString ToStoredPath(const char* path)
{
    if (!path || !*path)
        return CString();
    if (HasDrive(path) || std::strchr(path, '\\')) {
        std::string stored(path);
        for (char& c : stored)
            if (c == '/')
                c = '\\';
        return CString(stored.c_str());
    }
    std::string local(path);
    std::string stored;
    if (local.front() == '/') {
        // The drive whose folder holds the path most closely.
        char bestLetter = 'Z';
        std::size_t bestLength = 0;
        {
            std::lock_guard<std::mutex> guard(g_driveMutex);
            for (const auto& [letter, folder] : DriveFolders()) {
                std::string prefix = folder;
                while (prefix.size() > 1 && prefix.back() == '/')
                    prefix.pop_back();
                const bool inside = local == prefix ||
                                    (local.compare(0, prefix.size(), prefix) == 0 &&
                                     (prefix == "/" || local[prefix.size()] == '/'));
                if (inside && prefix.size() > bestLength) {
                    bestLetter = letter;
                    bestLength = prefix.size();
                }
            }
        }
        std::string rest = bestLength > 1 ? local.substr(bestLength) : local;
        if (rest.empty() || rest.front() != '/')
            rest.insert(rest.begin(), '/');
        stored = std::string(1, bestLetter) + ":" + rest;
    } else {
        stored = local;
    }
    for (char& c : stored)
        if (c == '/')
            c = '\\';
    return CString(stored.c_str());
}

CString JoinLocalPath(const char* folder, const char* name)
{
    std::string result(folder ? folder : "");
    std::string tail(name ? name : "");
    if (result.empty())
        return CString(tail.c_str());
    while (!tail.empty() && tail.front() == '/')
        tail.erase(0, 1);
    if (result.back() != '/')
        result += '/';
    result += tail;
    return CString(result.c_str());
}

// ---------------------------------------------------------------------------
// Taking paths apart

CString GetExeFileName()
{
    char buffer[256] = {};
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return CString();
    buffer[n] = '\0';
    CString path;
    return kalvix::afx::FromSystemPath(buffer, path) ? GetFileNameFromPath(path) : CString();
}

CString GetFileNameFromPath(const char* path)
{
    const SplitPath parts = Split(path);
    return CString((parts.name + parts.ext).c_str());
}

CString GetDirectoryFromPath(const char* path)
{
    const SplitPath parts = Split(path);
    return CString((parts.drive + parts.dir).c_str());
}

CString GetFileExtension(const char* path)
{
    return CString(Split(path).ext.c_str());
}

CString RemoveFileExtension(const char* path)
{
    if (!path)
        return CString();
    const CString ext = GetFileExtension(path);
    const CString whole(path);
    if (ext.IsEmpty())
        return whole;
    return whole.Left(whole.GetLength() - ext.GetLength());
}

int AppendBackslash(CString& folder)
{
    if (folder.IsEmpty())
        return 1;
    const char last = folder[folder.GetLength() - 1];
    if (IsSeparator(last))
        return 1;
    const bool stored = HasDrive(folder) || folder.Find('\\') >= 0;
    folder += stored ? "\\" : "/";
    return 1;
}

int TrimBackslash(CString& path, int nMode)
{
    if (path.IsEmpty())
        return 1;
    if (nMode == 1) {
        if (IsSeparator(path[path.GetLength() - 1]))
            path = path.Left(path.GetLength() - 1);
    } else if (IsSeparator(path[0])) {
        path = path.Mid(1);
    }
    return 1;
}

bool IsValidFileTitle(const char* title)
{
    if (!title)
        return true;
    return std::strpbrk(title, "<>:/\\|\"*.?") == nullptr;
}

// ---------------------------------------------------------------------------
// File names that touch the file system

CString MakeUniqueFileName(const char* folder, const char* name)
{
    const CString localFolder = ToLocalPath(folder);
    const CString base = RemoveFileExtension(name);
    const CString ext = GetFileExtension(name);
    CString result(name ? name : "");
    for (int n = 1; PathExists(JoinLocalPath(localFolder, result)); ++n)
        result.Format("%s %d%s", static_cast<const char*>(base), n, static_cast<const char*>(ext));
    return result;
}

bool FileExistsInFolder(const char* filePath, BOOL bRecurse, const char* folder)
{
    const CString localFolder = ToLocalPath(folder);
    CString dir = GetDirectoryFromPath(ToLocalPath(filePath));
    TrimBackslash(dir, 1);
    if (dir.IsEmpty() && !GetDirectoryFromPath(filePath).IsEmpty())
        dir = "/"; // the root itself
    if (dir.IsEmpty()) {
        dir = localFolder;
    } else if (dir[0] != '/' && !localFolder.IsEmpty()) {
        // Relative to the given folder, never to the current directory.
        dir = JoinLocalPath(localFolder, dir);
    }
    const CString pattern = GetFileNameFromPath(filePath);
    if (pattern.IsEmpty())
        return false;
    CFileSearch search;
    return search.Search(dir, pattern, bRecurse ? 1 : 0, 1, 1);
}

// ---------------------------------------------------------------------------
// Shortening for display

int CompactPath(CString& path, int nMaxLength)
{
    if (path.IsEmpty() || path.GetLength() <= nMaxLength)
        return 1;
    const CString ellipsis = Ellipsis();
    const CString name = GetFileNameFromPath(path);
    if (name.GetLength() < nMaxLength) {
        const int i1 = FindSeparator(path, 0);
        const int i2 = FindSeparator(path, i1 < 0 ? 0 : i1 + 1);
        const int keep = i2 + 1;
        const int tail = nMaxLength - keep - 3;
        CString result = path.Left(keep) + ellipsis;
        if (tail > 0)
            result += path.Right(tail);
        path = result;
    } else {
        const bool local = path.Find('\\') < 0 && path.Find('/') >= 0;
        path = ellipsis + (local ? "/" : "\\") + name;
    }
    return 1;
}

std::vector<CString> CompactPathsApart(const std::vector<CString>& paths, int nMaxLength)
{
    std::vector<int> lengths(paths.size(), nMaxLength);
    std::vector<CString> shown(paths.size());
    for (;;) {
        for (size_t i = 0; i < paths.size(); ++i) {
            shown[i] = paths[i];
            CompactPath(shown[i], lengths[i]);
        }
        bool longer = false;
        for (size_t i = 0; i < paths.size(); ++i)
            for (size_t j = i + 1; j < paths.size(); ++j)
                if (shown[i] == shown[j] && paths[i] != paths[j]) {
                    for (const size_t k : {i, j})
                        if (lengths[k] < paths[k].GetLength()) {
                            lengths[k] += 10;
                            longer = true;
                        }
                }
        if (!longer)
            return shown;
    }
}

int CompactText(CString& text, int nMaxLength)
{
    if (text.IsEmpty() || text.GetLength() <= nMaxLength)
        return 1;
    const int head = nMaxLength / 2 - 3;
    const int tail = nMaxLength / 2 - 1;
    text = text.Left(head > 0 ? head : 0) + Ellipsis() + text.Right(tail > 0 ? tail : 0);
    return 1;
}

CString FitPathByTest(const CString& path, PathFitTest fits, void* context)
{
    if (path.IsEmpty() || !fits || fits(path, context))
        return path;
    const int length = path.GetLength();
    int step = length / 2;
    int tryLength = length / 2;
    int best = length;
    for (;;) {
        CString candidate = path;
        CompactPath(candidate, tryLength);
        step /= 2;
        if (fits(candidate, context)) {
            best = tryLength;
            tryLength += step;
        } else {
            tryLength -= step;
        }
        if (step <= 1)
            break;
    }
    CString result = path;
    CompactPath(result, best);
    return result;
}

// ---------------------------------------------------------------------------
// Small shared conversions

CString GetThermocoupleTypeLetter(int probeType)
{
    switch (probeType) {
    case 2:
    case 10:
        return "K";
    case 3:
        return "B";
    case 4:
        return "N";
    case 5:
        return "R";
    case 6:
        return "S";
    case 7:
        return "T";
    case 8:
        return "E";
    case 9:
        return "J";
    case 17:
        return "H";
    case 100:
        return "V";
    case 101:
        return "I";
    default:
        return "";
    }
}

double RoundUpToEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double truncated = std::trunc(value);
    // Beyond the range of a 64-bit integer every double is even already.
    if (std::fabs(truncated) >= 9.0e18)
        return truncated;
    long long n = static_cast<long long>(truncated);
    if (n & 1)
        n = (n & ~1LL) + 2;
    return static_cast<double>(n);
}
