#include "kalvix/spc/simple_trend_analysis.h"

#include "kalvix/storage/file_list.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

bool TrendFileNameFitsMask(const CString& name, const CString& mask)
{
    // Masks match as the file search matches them.
    return CFileSearch::MatchesPattern(name.GetString(), mask.IsEmpty() ? "*" : mask.GetString());
}

void CSimpleTrendAnalysis::CopyFrom(const CSimpleTrendAnalysis& other)
{
    if (&other == this)
        return;
    SetItemCount(other.GetItemCount());
    SetStartDate(other.GetStartDate());
    SetOffsetInDays(other.IsOffsetInDays());
    SetFilePath(other.GetFilePath());
    m_modified = other.m_modified;
    m_name = other.m_name;
    m_trendType = other.m_trendType;
    m_extrapolate = other.m_extrapolate;
    m_pendingPath = other.m_pendingPath;
    m_files = other.m_files;
    m_removedFile = other.m_removedFile;
    m_searchFolder = other.m_searchFolder;
    m_searchMask = other.m_searchMask;
    m_searchSubFolders = other.m_searchSubFolders;
    m_autoSearch = other.m_autoSearch;
    m_searchDone = other.m_searchDone;
    m_fixedList = other.m_fixedList;
    m_display = other.m_display;
}

CString CSimpleTrendAnalysis::GetFileName(int index) const
{
    return index >= 0 && index < GetFileCount() ? m_files[static_cast<size_t>(index)] : CString();
}

bool CSimpleTrendAnalysis::AddFile(const CString& path)
{
    if (path.IsEmpty() || std::find(m_files.begin(), m_files.end(), path) != m_files.end())
        return false;
    m_files.push_back(path);
    return true;
}

bool CSimpleTrendAnalysis::RemoveFile(int index)
{
    if (!CanRemoveFile() || index < 0 || index >= GetFileCount())
        return false;
    m_files.erase(m_files.begin() + index);
    return true;
}

void CSimpleTrendAnalysis::SetFileSearch(const CString& folder, const CString& mask, bool subFolders, bool automatic)
{
    m_searchFolder = folder;
    m_searchMask = mask;
    m_searchSubFolders = subFolders;
    m_autoSearch = automatic;
    m_searchDone = false;
}

std::vector<CString> CSimpleTrendAnalysis::RunFileSearch()
{
    std::vector<CString> found;
    m_searchDone = true;
    if (!HasFileSearch())
        return found;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = kalvix::afx::ToFsPath(m_searchFolder.str());
    auto take = [&](const fs::directory_entry& entry) {
        std::error_code fileError;
        if (!entry.is_regular_file(fileError))
            return;
        // A file whose name the program cannot hold cannot be opened by it.
        CString name, path;
        if (!kalvix::afx::FromFsPath(entry.path().filename(), name) || !kalvix::afx::FromFsPath(entry.path(), path))
            return;
        if (TrendFileNameFitsMask(name, m_searchMask)
            && std::find(m_files.begin(), m_files.end(), path) == m_files.end())
            found.push_back(path);
    };
    // An unreadable folder or sub-folder finds nothing there.
    if (m_searchSubFolders) {
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            take(*it);
    } else {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            take(*it);
    }
    std::sort(found.begin(), found.end());
    return found;
}

int CSimpleTrendAnalysis::Compute(int /*checked*/)
{
    return 1;
}

int CSimpleTrendAnalysis::FindFile(const CString& path) const
{
    for (size_t i = 0; i < m_files.size(); ++i)
        if (m_files[i] == path)
            return static_cast<int>(i);
    return -1;
}
