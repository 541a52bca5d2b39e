/*
 * Turns copies of the customisable entries into flat grid rows and carries the user's marks back.
 * The copies are made by CopyCustomiseFeatures and CopyCustomiseAnalyses, Fill builds rows from
 * one such list, SetCheck or SetMark change marks in the rows, ReadChecks puts them into the
 * copies, and WriteBackCustomisation moves the shown flags to the real entries. Rows refer to the
 * list by index, so the list must outlive the rows and keep its order and size between Fill and
 * ReadChecks.
 */
#include "kalvix/app/customise_rows.h"

#include "kalvix/app/customizeable_features.h"

CCustomiseRows::CCustomiseRows(std::vector<CCustomizeableFeature>* list, bool keepOneEntry)
    : m_list(list), m_keepOneEntry(keepOneEntry)
{
}

void CCustomiseRows::Fill()
{
    m_rows.clear();
    if (m_list == nullptr)
        return;
    for (int e = 0; e < static_cast<int>(m_list->size()); ++e) {
        const CCustomizeableFeature& entry = (*m_list)[static_cast<size_t>(e)];
        // Hidden entries get a row too, so row numbers do not depend on what is hidden.
        m_rows.push_back({e, -1, entry.m_bShown != 0, !entry.m_bOffered || !entry.m_bCustomizeable, true});
        // Rows count from 1, so the count right after the push is the number of the entry's own
        // row. It has to be taken before the sub-entries are added.
        const int entryRow = GetRowCount();
        for (int s = 0; s < static_cast<int>(entry.m_aSubEntries.size()); ++s) {
            const CCustomizeableFeature& sub = entry.m_aSubEntries[static_cast<size_t>(s)];
            // A sub-entry is hidden with an entry that is not offered, but an entry that merely
            // cannot be customised does not hide its sub-entries.
            m_rows.push_back({e, s, sub.m_bShown != 0, !entry.m_bOffered || !sub.m_bCustomizeable, true});
        }
        // The rule walks existing rows, so it can run only after the sub-entry rows are in place.
        if (!entry.m_aSubEntries.empty())
            ApplyParentRule(entryRow, entry.m_bShown != 0);
    }
}

CCustomizeableFeature* CCustomiseRows::GetItem(int row) const
{
    if (m_list == nullptr || row < 1 || row > GetRowCount())
        return nullptr;
    const SRow& r = GetRow(row);
    CCustomizeableFeature& entry = (*m_list)[static_cast<size_t>(r.entry)];
    return r.sub < 0 ? &entry : &entry.m_aSubEntries[static_cast<size_t>(r.sub)];
}

void CCustomiseRows::ApplyParentRule(int row, bool shown)
{
    // The entry's group ends at the next row with sub -1 or at the end of the grid.
    for (int r = row + 1; r <= GetRowCount() && GetRow(r).sub >= 0; ++r) {
        SRow& sub = m_rows[static_cast<size_t>(r - 1)];
        // Showing the entry again enables the rows but does not bring back marks cleared earlier.
        sub.enabled = shown;
        if (!shown)
            sub.checked = false;
    }
}

void CCustomiseRows::SetCheck(int row, bool checked)
{
    if (row < 1 || row > GetRowCount())
        return;
    SRow& changed = m_rows[static_cast<size_t>(row - 1)];
    if (!changed.enabled)
        return;
    changed.checked = checked;
    if (changed.sub >= 0)
        return;
    // Clearing the last checked entry is undone by checking the same row again. This comes before
    // the parent rule, which would otherwise clear and disable sub-entry rows of an entry that
    // stays shown.
    if (m_keepOneEntry) {
        bool anyChecked = false;
        for (const SRow& r : m_rows)
            anyChecked = anyChecked || (r.sub < 0 && r.checked);
        if (!anyChecked)
            changed.checked = true;
    }
    ApplyParentRule(row, changed.checked);
}

void CCustomiseRows::SetMark(int row, bool checked)
{
    if (row >= 1 && row <= GetRowCount())
        m_rows[static_cast<size_t>(row - 1)].checked = checked;
}

void CCustomiseRows::ReadChecks() const
{
    // Hidden and disabled rows are written as well, so sub-entries of an entry that is not shown
    // get 0.
    for (int row = 1; row <= GetRowCount(); ++row)
        if (CCustomizeableFeature* item = GetItem(row))
            item->m_bShown = GetRow(row).checked ? 1 : 0;
}

std::vector<CCustomizeableFeature> CopyCustomiseFeatures(CCustomizeableFeatures& features)
{
    std::vector<CCustomizeableFeature> copies;
    for (int i = 0; i < features.GetFeatureCount(); ++i)
        copies.push_back(*features.GetFeature(i));
    return copies;
}

std::vector<CCustomizeableFeature> CopyCustomiseAnalyses(CCustomizeableFeatures& features)
{
    std::vector<CCustomizeableFeature> copies;
    for (int i = 0; i < features.GetAnalysisCount(); ++i) {
        const CCustomizeableAnalysis& analysis = *features.GetAnalysis(i);
        // The set kind, category, type and commands are left out, as the copy serves the grid and
        // the way back goes by index. Offered is set to 1, so Fill hides such a row only when it
        // cannot be customised.
        CCustomizeableFeature copy;
        copy.m_nLabelId = analysis.m_nLabelId;
        copy.m_bShown = analysis.m_bShown;
        copy.m_bCustomizeable = analysis.m_bCustomizeable;
        copy.m_bOffered = 1;
        copy.m_aSubEntries = analysis.m_aSubEntries;
        copies.push_back(copy);
    }
    return copies;
}

namespace customise_rows {
bool TakeShown(CCustomizeableFeature& target, const CCustomizeableFeature& copy, bool withSubEntries)
{
    bool changed = target.m_bShown != copy.m_bShown;
    target.m_bShown = copy.m_bShown;
    if (withSubEntries)
        for (size_t s = 0; s < target.m_aSubEntries.size() && s < copy.m_aSubEntries.size(); ++s) {
            // The comparison must precede the assignment below, or no difference would be seen.
            changed = changed || target.m_aSubEntries[s].m_bShown != copy.m_aSubEntries[s].m_bShown;
            target.m_aSubEntries[s].m_bShown = copy.m_aSubEntries[s].m_bShown;
        }
    return changed;
}
} // namespace customise_rows

bool WriteBackCustomisation(CCustomizeableFeatures& features, const std::vector<CCustomizeableFeature>& copiedFeatures,
                            const std::vector<CCustomizeableFeature>& copiedAnalyses)
{
    bool changed = false;
    for (int i = 0; i < features.GetFeatureCount() && i < static_cast<int>(copiedFeatures.size()); ++i)
        changed = customise_rows::TakeShown(*features.GetFeature(i), copiedFeatures[static_cast<size_t>(i)], false) ||
                  changed;
    for (int i = 0; i < features.GetAnalysisCount() && i < static_cast<int>(copiedAnalyses.size()); ++i)
        changed = customise_rows::TakeShown(*features.GetAnalysis(i), copiedAnalyses[static_cast<size_t>(i)], true) ||
                  changed;
    return changed;
}
