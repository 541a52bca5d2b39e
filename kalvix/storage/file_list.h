// Lists of files with their file-system status: the list itself with its
// stored form, the wildcard search that fills one from a folder, and sorting.
//
// Full paths in a list are local paths; the stored form carries them as
// stored (Windows) paths, see path_functions.h.
#pragma once

#include "platform/afx/file.h"

#include <vector>

using CFileStatusArray = std::vector<CFileStatus>;

class CFileList : public CObject
{
    DECLARE_SERIAL(CFileList)
public:
    CFileList() = default;
    CFileList(const CFileList& other);
    CFileList& operator=(const CFileList& other);
    ~CFileList() override = default;

    // 0 without adding when bUnique is 1 and an entry has the same full path.
    int Add(const CFileStatus& status, int bUnique);
    // Proves the file can be opened exclusively, then adds its status.
    int AddFile(const char* path, int bUnique);
    // 0 when an entry with the same full path exists.
    int InsertFile(const CFileStatus& status, int nIndex);
    int InsertFileAt(const char* path, int nIndex);
    int RemoveAt(int nIndex);
    int Remove(const char* fullPath);
    void RemoveAll() { m_files.clear(); }
    int Copy(const CFileStatusArray& files);
    CFileStatus* GetAt(int nIndex);
    const CFileStatus* GetAt(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_files.size()); }
    const CFileStatusArray& GetFiles() const { return m_files; }

    // nKey: 0 path, 1 title, 2 extension, 3 creation time, 4 size; nOrder 1
    // ascending, anything else descending. 0 for an unknown key.
    virtual int Sort(int nKey, int nOrder);

    // The stored form: the class record, the count, and one stream "File<n>"
    // per entry beside the record's own stream.
    void Serialize(CArchive& ar) override;

    // Largest count accepted from a stored list.
    static constexpr int kMaxStoredCount = 1000000;

protected:
    CFileStatusArray m_files;
};

class CFileSearch : public CFileList
{
    DECLARE_DYNAMIC(CFileSearch)
public:
    CFileSearch() = default;
    ~CFileSearch() override = default;

    bool Search(const char* folder, const char* pattern, int bRecurse, int bClear, int bUnique);
    // Adds the files of the folder (the current directory when empty) whose
    // names match the pattern ('*' and '?', without regard to case), and with
    // bRecurse those of every sub-folder; true when the list is not empty.
    virtual bool DoSearch(const char* folder, const char* pattern, int bRecurse, int bClear, int bUnique);
    // 0 for the file whose name equals the excluded name (without regard to
    // case); 1 otherwise.
    virtual int AcceptFile(const CFileStatus& status);
    void SetExcludedName(const char* name) { m_strExcludedName = name ? name : ""; }
    CString GetExcludedName() const { return m_strExcludedName; }

    // Whether a file name matches a search pattern as the system's file
    // search does ("*.*" matches every name).
    static bool MatchesPattern(const char* name, const char* pattern);

private:
    int m_nFindState = 1;
    CString m_strExcludedName;
};

class CFileSorter : public CObject
{
    DECLARE_DYNAMIC(CFileSorter)
public:
    // Sorts by insertion: equal keys end up in reverse of their previous
    // order, and entries whose key is empty (empty path, zero creation time,
    // zero size) after all others. 1 on success; 0 for an unknown key or, by
    // title, when a file cannot be opened (the array is then unchanged).
    int Sort(CFileStatusArray& files, int nKey, int nOrder);
};
