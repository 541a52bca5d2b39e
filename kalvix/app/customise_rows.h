// The rows of the customise sheet's check-box grids: one row per entry and
// one indented row per sub-entry. A sub-entry row follows its entry: while
// the entry is not shown its rows are unchecked and disabled. On the
// analyses page at least one entry row stays checked.
#pragma once

#include <vector>

class CCustomizeableFeature;
class CCustomizeableFeatures;

class CCustomiseRows
{
public:
    struct SRow
    {
        int entry = 0;
        int sub = -1;          // -1: the entry's own row
        bool checked = false;
        bool hidden = false;
        bool enabled = true;
    };

    // keepOneEntry: the analyses page's rule.
    CCustomiseRows(std::vector<CCustomizeableFeature>* list, bool keepOneEntry);

    // Rows from the list (rows are 1-based, as in the grid).
    void Fill();
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    const SRow& GetRow(int row) const { return m_rows[static_cast<size_t>(row - 1)]; }
    // The entry (or sub-entry) behind a row; null out of range.
    CCustomizeableFeature* GetItem(int row) const;
    // The user changed a check mark.
    void SetCheck(int row, bool checked);
    // The mark a window shows for a row, taken as it is (no rules).
    void SetMark(int row, bool checked);
    // Every row's mark into its entry's or sub-entry's shown flag.
    void ReadChecks() const;

private:
    void ApplyParentRule(int row, bool shown);

    std::vector<CCustomizeableFeature>* m_list = nullptr;
    bool m_keepOneEntry = false;
    std::vector<SRow> m_rows;
};

// The Customise command's copies: the features whole, the analyses as
// plain entries; after OK the shown flags go back to the same indices.
std::vector<CCustomizeableFeature> CopyCustomiseFeatures(CCustomizeableFeatures& features);
std::vector<CCustomizeableFeature> CopyCustomiseAnalyses(CCustomizeableFeatures& features);
// True when some shown flag changed.
bool WriteBackCustomisation(CCustomizeableFeatures& features, const std::vector<CCustomizeableFeature>& copiedFeatures,
                            const std::vector<CCustomizeableFeature>& copiedAnalyses);
