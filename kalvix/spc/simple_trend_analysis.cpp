/*
 * Keeps a trend's list of run files and offers two ways to find more: a plain folder-and-mask
 * search held in this class's own fields, and an SPC search held in the base's m_fileSearch. Both
 * searches only return paths; nothing is listed until AddFile is called with them. Listed files
 * have no results until Compute runs, and removal takes a different path before and after that.
 * AddAnalysis sets up the items to be followed, and the last two methods read the selected item
 * for the display.
 */
#include "kalvix/spc/simple_trend_analysis.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/spc/spc_file_search.h"
#include "kalvix/spc/spc_files.h"
#include "kalvix/spc/spc_selections.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/file_list.h"
#include "kalvix/storage/vek_store.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <cstdio>

// An empty mask takes every name.
bool TrendFileNameFitsMask(const CString& name, const CString& mask)
{
    // Masks match as the file search matches them.
    return CFileSearch::MatchesPattern(name.GetString(), mask.IsEmpty() ? "*" : mask.GetString());
}

CSimpleTrendAnalysis::CSimpleTrendAnalysis()
{
    // Inside a constructor the call runs this class's own version, even when a derived class
    // overrides it.
    CreateSearch();
}

CFileSearch* CSimpleTrendAnalysis::CreateSearch()
{
    // Destroys the search held before, so pointers from an earlier GetSpcSearch no longer hold.
    m_fileSearch = std::make_unique<CSPCFileSearch>();
    return m_fileSearch.get();
}

void CSimpleTrendAnalysis::SetSearch(const CFileSearch* search)
{
    auto* own = GetSpcSearch();
    const auto* given = dynamic_cast<const CSPCFileSearch*>(search);
    // Assigns into the existing object, so pointers to it stay good. A null search or one of
    // another kind goes to the base class instead.
    if (own != nullptr && given != nullptr)
        *own = *given;
    else
        CTrendAnalysis::SetSearch(search);
}

CSPCFileSearch* CSimpleTrendAnalysis::GetSpcSearch() const
{
    return dynamic_cast<CSPCFileSearch*>(m_fileSearch.get());
}

void CSimpleTrendAnalysis::CopyFrom(const CSimpleTrendAnalysis& other)
{
    if (&other == this)
        return;
    Copy(other);
    m_modified = other.m_modified;
    m_name = other.m_name;
    m_extrapolate = other.m_extrapolate;
    m_pendingPath = other.m_pendingPath;
    m_removedFile = other.m_removedFile;
    m_searchFolder = other.m_searchFolder;
    m_searchMask = other.m_searchMask;
    m_searchSubFolders = other.m_searchSubFolders;
    m_autoSearch = other.m_autoSearch;
    m_searchDone = other.m_searchDone;
    m_fixedList = other.m_fixedList;
    // Only the pointer is copied: both trends then use the same options object, which neither
    // owns.
    m_display = other.m_display;
}

bool CSimpleTrendAnalysis::AddFile(const CString& path)
{
    if (path.IsEmpty() || FindFile(path) >= 0)
        return false;
    // The entry's first stamp is the file's creation time until a
    // calculation puts the run's date there; a file that is not there yet
    // is listed all the same and fails at the calculation.
    CFileStatus status;
    if (!CFile::GetStatus(path, status))
        status = CFileStatus();
    // Written in both cases, so the entry carries the path as it was given even when no status
    // could be read. A path longer than the buffer is cut.
    std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "%s", path.GetString());
    CVekStoreInfo info;
    info.m_strPath = path;
    if (const CTime created = info.GetCreationTime(); created.GetTime() != 0)
        status.m_ctime = created;
    if (!m_fileList)
        m_fileList = std::make_unique<CFileList>();
    return m_fileList->Add(status, 1) != 0;
}

bool CSimpleTrendAnalysis::RemoveFile(int index)
{
    if (!CanRemoveFile() || index < 0 || index >= GetFileCount())
        return false;
    // With as many results as files, the index names a run as well as a file. Otherwise, as with 5
    // files and 0 results, only the list entry goes.
    if (GetRunResultCount() == GetFileCount())
        return RemoveRun(index) != 0;
    return m_fileList->RemoveAt(index) != 0;
}

void CSimpleTrendAnalysis::SetFileSearch(const CString& folder, const CString& mask, bool subFolders, bool automatic)
{
    m_searchFolder = folder;
    m_searchMask = mask;
    m_searchSubFolders = subFolders;
    m_autoSearch = automatic;
    // New criteria make the search due again.
    m_searchDone = false;
}

std::vector<CString> CSimpleTrendAnalysis::RunFileSearch()
{
    std::vector<CString> found;
    // Set before the folder is checked, so a search without a folder counts as done too.
    m_searchDone = true;
    if (!HasFileSearch())
        return found;
    ForEachFileInFolder(m_searchFolder, m_searchSubFolders, [&](const CString& name, const CString& path) {
        if (TrendFileNameFitsMask(name, m_searchMask) && FindFile(path) < 0)
            found.push_back(path);
    });
    // Compares full paths, so the folder counts before the file name.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<CString> CSimpleTrendAnalysis::FindSpcRuns(const COleDateTime& now, bool excludeListed) const
{
    std::vector<CString> found;
    const CSPCFileSearch* search = GetSpcSearch();
    if (search == nullptr || search->m_bManualSelection != 0 || search->m_strFolder.IsEmpty())
        return found;
    // Analysis type 23 asks for runs of type 2 only; 12 lets every run type through.
    const int runType = GetTrendAnalysisType(this) == 23 ? 2 : 12;
    // The reference is a bare name: a search string ending in "Ref01.vek" gives "Ref01". When it
    // is not empty it takes precedence over the search's process or product filter; when empty,
    // that filter applies.
    const CString reference = m_nTrendKind == 1 || m_nTrendKind == 2
                                  ? RemoveFileExtension(GetFileNameFromPath(GetSearchString(0)))
                                  : CString();
    for (const SFileObject& run : search->FindRuns(now, reference, runType))
        if (!excludeListed || FindFile(run.m_strPath) < 0)
            found.push_back(run.m_strPath);
    return found;
}

int CSimpleTrendAnalysis::Compute(int checked)
{
    return Calculate(1, checked, checked ? 0 : 1);
}

void CSimpleTrendAnalysis::AddAnalysis(int analysisType, int resultItem, const CAnalysisParameters* parameters,
                                       double lower, double upper, bool clearFirst, const CProcessFile* processFile)
{
    if (clearFirst)
        RemoveAll();
    const COven* oven = processFile != nullptr ? processFile->GetOven() : nullptr;
    // Without a process file or an oven, type 11 is assumed, which takes the probe ranges of type
    // 23 below.
    const int ovenType = oven != nullptr ? oven->GetOvenTypeCode() : 11;
    CProbeUsage usage;
    // The starting choice, which stands for every type and item the switch does not change.
    usage.SetMode(CProbeUsage::kEnabledProbes);
    usage.SetCombine(CProbeUsage::kPerProbe);
    auto singleProbe = [&usage] {
        usage.SetMode(CProbeUsage::kProbeRange);
        usage.SetProbeRange(1, 1);
        usage.SetPerProbe(0);
    };
    auto probeRange = [&usage](int first, int last) {
        usage.SetMode(CProbeUsage::kProbeRange);
        usage.SetProbeRange(first, last);
    };
    int orderLimits = 0;
    const unsigned item = static_cast<unsigned>(resultItem);
    switch (analysisType) {
    case 2:
        if (item == 64)
            singleProbe();
        break;
    case 4:
        // Needs a matching pair of bits: 0x21 gives 1, while 0x41 gives 0 because 0x40 pairs with
        // 0x02.
        orderLimits = ((item & 0x01) && (item & 0x20)) || ((item & 0x02) && (item & 0x40)) ? 1 : 0;
        break;
    case 5:
    case 9: orderLimits = 1; break;
    case 6: singleProbe(); break;
    case 23:
        if (ovenType == 11 || ovenType == 3) {
            // Whole values are compared here, not bits: item 32 takes probes 4 to 12, but a
            // combination such as 33 keeps the starting choice.
            if (item == 1 || item == 2 || item == 4 || item == 8 || item == 16 || item == 1024)
                probeRange(1, 3);
            else if (item == 32 || item == 256)
                probeRange(4, 12);
            else if (item == 64 || item == 128)
                singleProbe();
        }
        break;
    case 28:
        orderLimits = item == 64 || item == 128 ? 1 : 0;
        if (item == 16)
            singleProbe();
        break;
    default: break;
    }
    CTrendAnalysisParameters parameter;
    std::unique_ptr<CAnalysis> analysis(CTrendAnalysisParameters::CreateAnalysis(analysisType));
    parameter.SetAnalysis(analysis.get());
    if (parameters != nullptr)
        parameter.SetAnalysisParameters(parameters);
    parameter.SetResultItem(resultItem);
    parameter.SetOrderLimits(orderLimits);
    parameter.SetProbeUsage(usage);
    // The first index tells lower (0) from upper (1); the second stays 0 for both.
    parameter.SetLimit(0, 0, lower);
    parameter.SetLimit(1, 0, upper);
    parameter.m_bCheckLimits = 1;
    AddParameters(parameter);
    SetTimeUnit(0);
}

int CSimpleTrendAnalysis::GetHeaderKind() const
{
    // Keeps the result within the three lamp states: a state of 3 would show as 2, and -1 as 0.
    return std::clamp(GetParametersAlarmState(GetSelectedParameters()), 0, 2);
}

bool CSimpleTrendAnalysis::HasWarningLimits() const
{
    const CTrendAnalysisParameters* item = GetParameters(GetSelectedParameters());
    // Stay 0 when no item is selected, so the answer is then false.
    int rows = 0, columns = 0;
    if (item != nullptr)
        item->GetLimitDimensions(rows, columns);
    return columns == 4;
}
