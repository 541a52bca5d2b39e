// The result lists a run keeps while it shows its loggers on separate tabs:
// each list holds one entry per logger, named by the logger, and which entry
// is current (the logger whose results are on show).
#pragma once

#include "platform/afx/afxstring.h"

#include <vector>

class CMultiLoggerResults
{
public:
    struct SList
    {
        std::vector<CString> loggers;   // entry names, one per logger
        int current = -1;               // index of the current entry, -1 none
    };

    bool IsEmpty() const { return m_lists.empty(); }
    // Adds a list of the given logger names (current: an index or -1); its index.
    int AddList(std::vector<CString> loggers, int current);
    int GetListCount() const { return static_cast<int>(m_lists.size()); }
    const SList* GetList(int index) const;
    void RemoveAll() { m_lists.clear(); }

    // After a logger's data left the run: the removed logger's entry goes
    // from every list and each list's current entry becomes the entry of
    // the logger now current (-1 when that one has none).
    void RenameLoggerEntries(const CString& removed, const CString& current);

private:
    std::vector<SList> m_lists;
};
