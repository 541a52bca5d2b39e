// The trend analysis the program keeps as a document entry: the run files it
// draws its values from, where it searches for more, the run waiting to be
// added, its name, type and extrapolation, and its own modified mark.
#pragma once

#include "kalvix/spc/trend_analysis.h"

#include <vector>

class CProcessFile;
class CSPCFileSearch;
class CTrendAnalysisDisplayOptions;

class CSimpleTrendAnalysis : public CTrendAnalysis
{
public:
    // Its file search is an SPC search.
    CSimpleTrendAnalysis();
    CFileSearch* CreateSearch() override;
    // Takes the whole criteria of an SPC search.
    void SetSearch(const CFileSearch* search) override;
    // The SPC search, none when the trend holds another kind.
    CSPCFileSearch* GetSpcSearch() const;

    // A deep copy: the trend and everything below.
    void CopyFrom(const CSimpleTrendAnalysis& other);

    // Appends an item following the result item of an analysis type, with
    // the probes that type takes (the process file's oven decides for wave
    // solder) and the limit pair; clear first removes every item first.
    void AddAnalysis(int analysisType, int resultItem, const CAnalysisParameters* parameters, double lower,
                     double upper, bool clearFirst, const CProcessFile* processFile);

    // The modified mark (a 32-bit field; non-zero when changed).
    int GetModifiedFlag() const { return m_modified; }
    void SetModifiedFlag(int modified) { m_modified = modified; }

    CString GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    // 0, 1 or 2.
    int GetTrendType() const { return m_nTrendKind; }
    void SetTrendType(int type) { m_nTrendKind = type; }
    int GetExtrapolate() const { return m_extrapolate; }
    // The lamps over the trend chart: 0 a value outside its limits, 1 a
    // warning, 2 every value within, for the values shown (the current
    // parameters); whether they are three lamps (warning limits beside the
    // limits) or two.
    int GetHeaderKind() const;
    bool HasWarningLimits() const;
    void SetExtrapolate(int extrapolate) { m_extrapolate = extrapolate; }
    // A run file the live side wants added (empty when none).
    CString GetPendingPath() const { return m_pendingPath; }
    void SetPendingPath(const CString& path) { m_pendingPath = path; }

    // --- the run files, each with its full path
    // Empty outside the list.
    CString GetFileName(int index) const { return GetFilePathAt(index); }
    // False for an empty path or one already listed.
    bool AddFile(const CString& path);
    // A file may go while more than one is listed (and, once calculated,
    // while the runs allow it).
    bool CanRemoveFile() const { return GetFileCount() > 1 && (GetRunResultCount() == 0 || CanRemoveRun()); }
    // Calculated: the run goes and the trend is calculated again.
    bool RemoveFile(int index);
    CString GetRemovedFileName() const { return m_removedFile; }
    void SetRemovedFileName(const CString& name) { m_removedFile = name; }

    // --- the file search: every file in a folder (and, when asked, its
    // sub-folders) whose name fits a mask of '*' and '?'
    void SetFileSearch(const CString& folder, const CString& mask, bool subFolders, bool automatic);
    bool HasFileSearch() const { return !m_searchFolder.IsEmpty(); }
    bool IsSearchDone() const { return m_searchDone; }
    bool IsAutomaticSearch() const { return m_autoSearch; }
    // A fixed list never grows by a search.
    bool HasFixedFileList() const { return m_fixedList; }
    void SetFixedFileList(bool fixed) { m_fixedList = fixed; }
    // The files the search finds that are not listed yet, in name order;
    // marks the search done.
    std::vector<CString> RunFileSearch();

    // The runs its SPC search finds again (none for runs picked one by one):
    // of the ZAV and survey kinds the runs of its reference run, wave-solder
    // runs only for a wave-solder result; with exclude listed only the runs
    // not listed yet. Oldest first.
    std::vector<CString> FindSpcRuns(const COleDateTime& now, bool excludeListed) const;

    // The display options the document gives its trend analyses (not owned).
    CTrendAnalysisDisplayOptions* GetDisplayOptions() const { return m_display; }
    void SetDisplayOptions(CTrendAnalysisDisplayOptions* options) { m_display = options; }

    // The full calculation from the files; non-zero on success. checked
    // sets the run option every loaded run is calculated with.
    virtual int Compute(int checked);

private:
    int m_modified = 0;
    CString m_name;
    int m_extrapolate = 0;
    CString m_pendingPath;
    CString m_removedFile;
    CString m_searchFolder;
    CString m_searchMask;
    bool m_searchSubFolders = false;
    bool m_autoSearch = false;
    bool m_searchDone = false;
    bool m_fixedList = false;
    CTrendAnalysisDisplayOptions* m_display = nullptr;
};

// A file name fits a mask of '*' (any run) and '?' (any one character),
// letters compared without case.
bool TrendFileNameFitsMask(const CString& name, const CString& mask);
