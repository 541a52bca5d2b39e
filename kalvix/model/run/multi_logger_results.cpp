/*
 * Keeps every list's current index at -1 or inside its loggers, both when a list is added and when
 * a logger leaves.
 */
#include "kalvix/model/run/multi_logger_results.h"

#include <algorithm>

int CMultiLoggerResults::AddList(std::vector<CString> loggers, int current)
{
    SList list;
    // Checked before the move below empties loggers: with 3 names, 2 stays and 3 becomes -1.
    list.current = current >= 0 && current < static_cast<int>(loggers.size()) ? current : -1;
    list.loggers = std::move(loggers);
    m_lists.push_back(std::move(list));
    return GetListCount() - 1;
}

const CMultiLoggerResults::SList* CMultiLoggerResults::GetList(int index) const
{
    return index >= 0 && index < GetListCount() ? &m_lists[static_cast<size_t>(index)] : nullptr;
}

void CMultiLoggerResults::RenameLoggerEntries(const CString& removed, const CString& current)
{
    for (SList& list : m_lists) {
        // Erasing shifts the later entries down, so current is found again by name: A, B, C
        // without A has C at 1, not 2.
        std::erase(list.loggers, removed);
        const auto found = std::find(list.loggers.begin(), list.loggers.end(), current);
        list.current = found != list.loggers.end() ? static_cast<int>(found - list.loggers.begin()) : -1;
    }
}
