// The run-folder index: legacy run files carry date-code file names, so a
// folder's "VEKFILES.IND" lists each of them by the run name inside it (one
// line: file name "=" description "," date text "," process "," product).
// The index is rebuilt from the files (read in summary mode) whenever it no
// longer matches the folder. Nothing is read or written while the
// program-wide switch is off.
#pragma once

#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

bool IsV4IndexEnabled();
void SetV4IndexEnabled(int enabled);

class CV4IndexEntry
{
public:
    // Reads one index line.
    explicit CV4IndexEntry(const char* line);
    // The line written for the entry. A comma inside a field would shift
    // the fields read back, so it is written as ";".
    CString FormatLine() const;

    CString GetFileName() const { return m_strFileName; }
    CString GetDescription() const { return m_strDescription; }
    void SetDescription(const char* text) { m_strDescription = text; }
    int GetKind() const { return m_nKind; }
    CString GetDateText() const { return m_strDateText; }
    CString GetProcessName() const { return m_strProcessName; }
    CString GetProductName() const { return m_strProductName; }

private:
    CString m_strFileName;
    CString m_strDescription;
    int m_nKind = 1;
    CString m_strDateText;
    CString m_strProcessName;
    CString m_strProductName;
};

class CV4VekIndex
{
public:
    static constexpr const char* kIndexFileName = "VEKFILES.IND";

    explicit CV4VekIndex(const char* folder = "");

    // Reads the folder's index, or rebuilds it when it is stale.
    int Refresh(const char* folder);
    // The entry whose file name matches without regard to case, or -1.
    int FindByFileName(const char* fileName, CString& description) const;

    // A shown text (kind label, a blank, description, or the description
    // alone) back to its file name; false when no entry has that description.
    bool FindFileNameByDisplayText(const char* text, CString& fileName) const;
    // The text shown before the description of an entry of the kind.
    static CString GetKindLabel(int kind);

    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    CString GetFileName(int i) const;
    CString GetDescription(int i) const;
    int GetKind(int i) const;
    void SetDescription(int i, const char* text);

    bool IsStale();
    int Rebuild();
    bool FindIndexFile(const char* folder = "");
    int ScanFolder();
    int ReadIndexFile();
    // Writes a temporary file beside the index and renames it over, so a
    // failed write leaves the old index as it was.
    int WriteIndexFile();
    void NumberDuplicateDescriptions();
    void RemoveAllEntries() { m_entries.clear(); }

private:
    CString JoinFolder(const char* fileName) const;
    std::vector<CString> ListRunFiles() const;

    CString m_strIndexFile;
    CString m_strFolder;
    std::vector<std::unique_ptr<CV4IndexEntry>> m_entries;
};
