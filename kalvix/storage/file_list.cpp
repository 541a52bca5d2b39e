#include "kalvix/storage/file_list.h"

#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/system_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

IMPLEMENT_SERIAL(CFileList, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_DYNAMIC(CFileSearch, CFileList)
IMPLEMENT_DYNAMIC(CFileSorter, CObject)

namespace {

constexpr int kMaxFullPath = 259;

void SetFullName(CFileStatus& status, const char* path)
{
    std::memset(status.m_szFullName, 0, sizeof status.m_szFullName);
    if (path)
        std::strncpy(status.m_szFullName, path, sizeof status.m_szFullName - 1);
}

// Opens the file for reading with the given sharing and reads its status.
bool OpenAndStat(const char* path, UINT share, CFileStatus& status)
{
    struct stat st;
    if (!path || kalvix::afx::StatPath(path, st) != 0 || !S_ISREG(st.st_mode))
        return false;
    CFile file;
    if (!file.Open(path, CFile::modeRead | share))
        return false;
    const BOOL ok = CFile::GetStatus(path, status);
    file.Abort();
    if (!ok)
        return false;
    SetFullName(status, path);
    return true;
}

bool MatchFrom(const char* name, const char* pattern)
{
    // Iterative wildcard match with one back-tracking point per '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' ||
                   std::toupper(static_cast<unsigned char>(*pattern)) ==
                       std::toupper(static_cast<unsigned char>(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

std::string Upper(const char* text)
{
    std::string result(text ? text : "");
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// The value an entry is compared by, for one key.
struct SortKey
{
    std::string text;
    long long number = 0;
    bool empty = false;
};

SortKey MakeKey(const CFileStatus& status, int nKey, const std::string& title)
{
    SortKey key;
    switch (nKey) {
    case 0:
        key.text = Upper(status.m_szFullName);
        key.empty = status.m_szFullName[0] == '\0';
        break;
    case 1:
        key.text = title;
        key.empty = status.m_szFullName[0] == '\0';
        break;
    case 2: {
        key.text = Upper(status.m_szFullName);
        const std::size_t dot = key.text.rfind('.');
        if (dot != std::string::npos && dot > 0)
            key.text = key.text.substr(dot + 1);
        key.empty = status.m_szFullName[0] == '\0';
        break;
    }
    case 3:
        key.number = status.m_ctime.GetTime();
        key.empty = key.number == 0;
        break;
    default:
        key.number = static_cast<int>(static_cast<unsigned int>(status.m_size & 0xFFFFFFFFu));
        key.empty = (status.m_size & 0xFFFFFFFFu) == 0;
        break;
    }
    return key;
}

int Compare(const SortKey& a, const SortKey& b, int nKey)
{
    if (nKey <= 2) {
        const int c = std::strcmp(a.text.c_str(), b.text.c_str());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// CFileList

CFileList::CFileList(const CFileList& other) : CObject(), m_files(other.m_files) {}

CFileList& CFileList::operator=(const CFileList& other)
{
    if (this != &other)
        m_files = other.m_files;
    return *this;
}

int CFileList::Add(const CFileStatus& status, int bUnique)
{
    if (bUnique == 1)
        for (const CFileStatus& existing : m_files)
            if (std::strcmp(existing.m_szFullName, status.m_szFullName) == 0)
                return 0;
    m_files.push_back(status);
    return 1;
}

int CFileList::AddFile(const char* path, int bUnique)
{
    CFileStatus status;
    if (!OpenAndStat(path, CFile::shareExclusive, status))
        return 0;
    return Add(status, bUnique);
}

int CFileList::InsertFile(const CFileStatus& status, int nIndex)
{
    for (const CFileStatus& existing : m_files)
        if (std::strcmp(existing.m_szFullName, status.m_szFullName) == 0)
            return 0;
    const int at = std::clamp(nIndex, 0, GetCount());
    m_files.insert(m_files.begin() + at, status);
    return 1;
}

int CFileList::InsertFileAt(const char* path, int nIndex)
{
    CFileStatus status;
    if (!OpenAndStat(path, CFile::shareExclusive, status))
        return 0;
    return InsertFile(status, nIndex);
}

int CFileList::RemoveAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    m_files.erase(m_files.begin() + nIndex);
    return 1;
}

int CFileList::Remove(const char* fullPath)
{
    if (!fullPath)
        return 0;
    for (auto it = m_files.begin(); it != m_files.end(); ++it)
        if (std::strcmp(it->m_szFullName, fullPath) == 0) {
            m_files.erase(it);
            return 1;
        }
    return 0;
}

int CFileList::Copy(const CFileStatusArray& files)
{
    m_files = files;
    return GetCount();
}

CFileStatus* CFileList::GetAt(int nIndex)
{
    return nIndex >= 0 && nIndex < GetCount() ? &m_files[static_cast<std::size_t>(nIndex)] : nullptr;
}

const CFileStatus* CFileList::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? &m_files[static_cast<std::size_t>(nIndex)] : nullptr;
}

int CFileList::Sort(int nKey, int nOrder)
{
    CFileSorter sorter;
    return sorter.Sort(m_files, nKey, nOrder);
}

void CFileList::Serialize(CArchive& ar)
{
    CStructuredStorage* storage = CStructuredStorage::FromArchive(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CFileList));
        ar << static_cast<int>(m_files.size());
        if (!m_files.empty() && !storage)
            AfxThrowArchiveException(CArchiveException::genericException);
        for (std::size_t i = 0; i < m_files.size(); ++i) {
            const CFileStatus& status = m_files[i];
            CMemFile mem(1024);
            {
                CArchive entry(&mem, CArchive::store, 4096);
                entry << static_cast<DWORD>(status.m_ctime.GetTime() & 0xFFFFFFFF);
                entry << static_cast<DWORD>(status.m_mtime.GetTime() & 0xFFFFFFFF);
                entry << static_cast<DWORD>(status.m_atime.GetTime() & 0xFFFFFFFF);
                entry << static_cast<DWORD>(status.m_size & 0xFFFFFFFF);
                entry << static_cast<DWORD>(status.m_attribute);
                entry << static_cast<BYTE>(0);
                entry << ToStoredPath(status.m_szFullName);
                entry.Close();
            }
            mem.SeekToBegin();
            CString name;
            name.Format("File%d", static_cast<int>(i));
            // A list that cannot be stored whole fails the save.
            if (!storage->WriteStreamFromFile(name, &mem))
                AfxThrowArchiveException(CArchiveException::genericException);
        }
        return;
    }

    UINT schema = 2;
    ar.ReadClass(RUNTIME_CLASS(CFileList), &schema);
    int count = 0;
    ar >> count;
    if (count < 0 || count > kMaxStoredCount)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_files.assign(static_cast<std::size_t>(count), CFileStatus());
    for (int i = 0; i < count && storage; ++i) {
        CFileStatus& status = m_files[static_cast<std::size_t>(i)];
        CString name;
        name.Format("File%d", i);
        try {
            CMemFile mem(1024);
            if (!storage->ReadStreamToFile(name, &mem))
                continue; // a missing entry stays empty
            mem.SeekToBegin();
            CArchive entry(&mem, CArchive::load, 4096);
            DWORD created = 0, modified = 0, accessed = 0, size = 0, attribute = 0;
            entry >> created >> modified >> accessed >> size;
            if (schema == 1) {
                BYTE narrow = 0;
                entry >> narrow;
                attribute = narrow;
            } else {
                entry >> attribute;
            }
            BYTE filler = 0;
            entry >> filler;
            CString path;
            entry >> path;
            CFileStatus read;
            read.m_ctime = CTime(static_cast<long long>(static_cast<int>(created)));
            read.m_mtime = CTime(static_cast<long long>(static_cast<int>(modified)));
            read.m_atime = CTime(static_cast<long long>(static_cast<int>(accessed)));
            read.m_size = static_cast<ULONGLONG>(static_cast<long long>(static_cast<int>(size)));
            read.m_attribute = static_cast<BYTE>(attribute);
            CString local = ToLocalPath(path);
            if (local.GetLength() > kMaxFullPath)
                local = local.Left(kMaxFullPath);
            SetFullName(read, local);
            status = read;
        } catch (CException* e) {
            e->Delete(); // a damaged entry stays empty
        }
    }
}

// ---------------------------------------------------------------------------
// CFileSearch

bool CFileSearch::MatchesPattern(const char* name, const char* pattern)
{
    if (!name || !pattern)
        return false;
    if (std::strcmp(pattern, "*.*") == 0)
        return true;
    return MatchFrom(name, pattern);
}

bool CFileSearch::Search(const char* folder, const char* pattern, int bRecurse, int bClear, int bUnique)
{
    // A file chooser's filter ("Run Files (*.vek)|*.vek|All Files|*.*||")
    // searches by its first pattern.
    const char* bar = pattern != nullptr ? std::strchr(pattern, '|') : nullptr;
    if (bar == nullptr)
        return DoSearch(folder, pattern, bRecurse, bClear, bUnique);
    const char* end = std::strchr(bar + 1, '|');
    const std::string first = end != nullptr ? std::string(bar + 1, end) : std::string(bar + 1);
    return DoSearch(folder, first.c_str(), bRecurse, bClear, bUnique);
}

bool CFileSearch::DoSearch(const char* folder, const char* pattern, int bRecurse, int bClear, int bUnique)
{
    if (bClear == 1)
        RemoveAll();
    const CString local = ToLocalPath(folder);
    const CString where = local.IsEmpty() ? CString(".") : local;

    // Names the program cannot hold are left out: they could not be opened.
    std::vector<std::string> names;
    std::vector<kalvix::afx::SFolderEntry> entries;
    const bool listed = kalvix::afx::ListFolder(where, entries);
    for (const kalvix::afx::SFolderEntry& entry : entries)
        names.push_back(entry.name.str());
    std::sort(names.begin(), names.end());
    m_nFindState = listed ? 1 : 0;

    if (pattern && *pattern) {
        for (const std::string& name : names) {
            if (!MatchesPattern(name.c_str(), pattern))
                continue;
            const CString path = local.IsEmpty() ? CString(name.c_str()) : JoinLocalPath(local, name.c_str());
            CFileStatus status;
            if (!OpenAndStat(path, CFile::shareDenyNone, status))
                continue; // folders and files that cannot be opened
            if (AcceptFile(status) == 1)
                Add(status, bUnique);
        }
    }

    if (bRecurse == 1) {
        for (const std::string& name : names) {
            if (name == "." || name == "..")
                continue;
            const CString path = local.IsEmpty() ? CString(name.c_str()) : JoinLocalPath(local, name.c_str());
            struct stat st;
            // Linked folders are not followed: they could lead round in a loop.
            if (kalvix::afx::LinkStatPath(path, st) != 0 || !S_ISDIR(st.st_mode))
                continue;
            DoSearch(path, pattern, 1, 0, bUnique);
        }
    }
    return GetCount() > 0;
}

int CFileSearch::AcceptFile(const CFileStatus& status)
{
    if (m_strExcludedName.IsEmpty())
        return 1;
    const char* full = status.m_szFullName;
    const char* sep = std::strrchr(full, '\\');
    const char* slash = std::strrchr(full, '/');
    if (!sep || (slash && slash > sep))
        sep = slash;
    if (!sep)
        return 1;
    return m_strExcludedName.CompareNoCase(sep + 1) == 0 ? 0 : 1;
}

// ---------------------------------------------------------------------------
// CFileSorter

int CFileSorter::Sort(CFileStatusArray& files, int nKey, int nOrder)
{
    if (nKey < 0 || nKey > 4)
        return 0;
    const std::size_t n = files.size();
    std::vector<std::string> titles(n);
    if (nKey == 1) {
        // The title is that of a file that can be opened; otherwise no sort.
        for (std::size_t i = 0; i < n; ++i) {
            CFile file;
            if (!file.Open(files[i].m_szFullName, CFile::modeRead | CFile::shareExclusive))
                return 0;
            titles[i] = Upper(file.GetFileTitle());
            file.Abort();
        }
    }
    struct Item
    {
        const CFileStatus* status;
        SortKey key;
    };
    const CFileStatus emptyStatus;
    const SortKey emptyKey = MakeKey(emptyStatus, nKey, std::string());
    std::vector<Item> result(n, Item{&emptyStatus, emptyKey});
    for (std::size_t i = 0; i < n; ++i) {
        const Item item{&files[i], MakeKey(files[i], nKey, titles[i])};
        std::size_t at = 0;
        for (; at < result.size(); ++at) {
            const Item& e = result[at];
            if (e.key.empty)
                break;
            // An entry without a key precedes nothing: it goes to the first
            // empty place, behind every entry that has one.
            if (item.key.empty)
                continue;
            const int c = Compare(e.key, item.key, nKey);
            if (nOrder == 1 ? c >= 0 : c <= 0)
                break;
        }
        result.insert(result.begin() + static_cast<std::ptrdiff_t>(at), item);
    }
    result.resize(n, Item{&emptyStatus, emptyKey});
    CFileStatusArray sorted;
    sorted.reserve(n);
    for (const Item& item : result)
        sorted.push_back(*item.status);
    files.swap(sorted);
    return 1;
}
