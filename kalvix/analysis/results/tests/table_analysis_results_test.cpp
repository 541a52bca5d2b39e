// The results-table base and the entries' copy operations, on a small entry
// kind of the test's own: copies take every field, CopyFrom across kinds
// only the base fields; the table's sizes, entry access (a two-way table is
// one layer deep), resets to a bad size, and the pass/fail and worst-status
// scans.
#include "kalvix/analysis/results/result_entry.h"
#include "kalvix/analysis/results/table_analysis_results.h"

#include <gtest/gtest.h>

#include <vector>

namespace table_analysis_results_test {

namespace {

// The entry hands its own type to the base template, which lets a copy made through a CResult
// reference reach the three fields below.
class CTableTestEntry : public CResultEntry<CTableTestEntry>
{
public:
    double m_dValue = 0.0;
    // Lower is worse: the worst-status scan gives 2 for a table of untouched entries, and 1 or 0
    // once an entry holds that value.
    int m_nStatus = 2;
    std::vector<int> m_points;
};

// Shares the field name m_dValue with the kind above but not its type, so a copy between the two
// must leave that field alone.
class CTableTestOtherEntry : public CResultEntry<CTableTestOtherEntry>
{
public:
    double m_dValue = 0.0;
};

template <int TWays>
class CTableTestResults : public CTableAnalysisResults<CTableTestEntry, TWays>
{
public:
    CTableTestResults() : CTableAnalysisResults<CTableTestEntry, TWays>(nullptr) {}
    int Calculate(CVekfile*, unsigned, CAnalysisParameters*, int) override { return 0; }
    using CTableAnalysisResults<CTableTestEntry, TWays>::ResetTableEntries;
    int GetWorstStatus() const
    {
        // The base depends on the template argument, so its member has to be named through this.
        // The scan gets each status from the lambda.
        return this->GetWorstEntryStatus([](const CTableTestEntry& entry) { return entry.m_nStatus; });
    }
};

// Value, status and points differ from those of a fresh entry, so a field that a copy skips shows
// up in the comparison.
CTableTestEntry FilledTableTestEntry()
{
    CTableTestEntry entry;
    entry.SetValid(1);
    entry.AddAlarmFlags(0x4);
    entry.AddWarningFlags(0x10);
    entry.m_dValue = 12.5;
    entry.m_nStatus = 1;
    entry.m_points = {3, 1, 4};
    return entry;
}

void ExpectSameTableTestEntry(const CTableTestEntry& actual, const CTableTestEntry& expected)
{
    EXPECT_EQ(actual.IsValid(), expected.IsValid());
    EXPECT_EQ(actual.GetAlarmFlags(), expected.GetAlarmFlags());
    EXPECT_EQ(actual.GetWarningFlags(), expected.GetWarningFlags());
    EXPECT_EQ(actual.m_dValue, expected.m_dValue);
    EXPECT_EQ(actual.m_nStatus, expected.m_nStatus);
    EXPECT_EQ(actual.m_points, expected.m_points);
}

TEST(ResultEntry, CopyAssignmentAndCopyFromTakeEveryField)
{
    const CTableTestEntry source = FilledTableTestEntry();
    const CTableTestEntry copied(source);
    ExpectSameTableTestEntry(copied, source);

    CTableTestEntry assigned;
    assigned = source;
    ExpectSameTableTestEntry(assigned, source);

    CTableTestEntry viaBase;
    static_cast<CResult&>(viaBase).CopyFrom(&source);
    ExpectSameTableTestEntry(viaBase, source);

    // Nothing from none or from itself.
    viaBase.CopyFrom(nullptr);
    viaBase.CopyFrom(&viaBase);
    ExpectSameTableTestEntry(viaBase, source);
}

TEST(ResultEntry, CopyFromAnotherKindTakesTheBaseFieldsOnly)
{
    CTableTestOtherEntry other;
    other.SetValid(1);
    other.AddAlarmFlags(0x2);
    other.m_dValue = 99.0;

    CTableTestEntry entry = FilledTableTestEntry();
    // The base fields are replaced, not merged: the alarm flags go from 0x4 to 0x2 rather than
    // 0x6, and the warning 0x10 is cleared because the other entry has none.
    entry.CopyFrom(&other);
    EXPECT_EQ(entry.IsValid(), 1);
    EXPECT_EQ(entry.GetAlarmFlags(), 0x2u);
    EXPECT_EQ(entry.GetWarningFlags(), 0u);
    EXPECT_EQ(entry.m_dValue, 12.5);
    EXPECT_EQ(entry.m_points, (std::vector<int>{3, 1, 4}));
}

TEST(TableAnalysisResults, TwoWayTableReadsAsOneLayer)
{
    CTableTestResults<2> table;
    EXPECT_EQ(table.HasResults(), 0);
    EXPECT_EQ(table.GetResult(0), nullptr);
    ASSERT_EQ(table.ResetTableEntries(2, 3), 1);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(table.GetLayerCount(), 1);
    EXPECT_EQ(table.HasResults(), 1);
    EXPECT_NE(table.GetTableEntry(1, 2), nullptr);
    // Indices start at 0, so the one layer of a two-way table is layer 0 and layer 1 is already
    // out of range.
    EXPECT_EQ(table.GetTableEntry(1, 2, 1), nullptr);
    EXPECT_EQ(table.GetTableEntry(2, 0), nullptr);
    EXPECT_EQ(table.GetTableEntry(0, -1), nullptr);
    // GetResult takes a row and answers with its first column, so with two rows index 2 gives null
    // although the table has six entries.
    EXPECT_EQ(table.GetResult(1), table.GetTableEntry(1, 0));
    EXPECT_EQ(table.GetResult(2), nullptr);
}

TEST(TableAnalysisResults, ThreeWayTableAnswersThroughTheSameInterface)
{
    CTableTestResults<3> table;
    ASSERT_EQ(table.ResetTableEntries(2, 3, 4), 1);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(table.GetLayerCount(), 4);
    EXPECT_EQ(table.HasResults(), 1);
    EXPECT_NE(table.GetTableEntry(1, 2, 3), nullptr);
    EXPECT_EQ(table.GetTableEntry(1, 2, 4), nullptr);
    EXPECT_EQ(table.GetResult(1), table.GetTableEntry(1, 0, 0));
}

TEST(TableAnalysisResults, ResetToABadSizeKeepsTheSizesAndEmptiesTheEntries)
{
    CTableTestResults<3> table;
    ASSERT_EQ(table.ResetTableEntries(2, 2, 2), 1);
    *table.GetTableEntry(1, 1, 1) = FilledTableTestEntry();
    // One zero among the three sizes is enough for a refusal. The table stays 2 x 2 x 2, but the
    // entry written above goes back to its defaults.
    EXPECT_EQ(table.ResetTableEntries(3, 0, 2), 0);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(table.GetLayerCount(), 2);
    ExpectSameTableTestEntry(*table.GetTableEntry(1, 1, 1), CTableTestEntry());

    // A good size keeps the block both sizes hold, emptied too.
    table.GetTableEntry(0, 0, 0)->m_dValue = 7.0;
    // Eight entries shrink to 1 x 3 x 2 = 6. Position (0, 0, 0) exists in both sizes, so its 7.0
    // would show if the reset carried contents over.
    ASSERT_EQ(table.ResetTableEntries(1, 3, 2), 1);
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_EQ(table.GetTableEntry(0, 0, 0)->m_dValue, 0.0);
}

TEST(TableAnalysisResults, PassFailAndWorstStatusScanEveryEntry)
{
    struct Case {
        unsigned alarm;   // alarm flags of the last entry
        int status;       // status of the last entry
        int passFail;
        int worst;
    };
    // The two answers are independent: an alarm flag turns pass/fail from 2 to 0 and leaves the
    // worst status alone, while a status of 0 without an alarm still passes.
    const Case cases[] = {
        {0x0, 2, 2, 2},
        {0x1, 2, 0, 2},
        {0x0, 1, 2, 1},
        {0x0, 0, 2, 0},
        {0x8, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CTableTestResults<2> table;
        table.ResetTableEntries(2, 2);
        // The last of the four entries is the one changed, so a scan that ends early gives the
        // wrong answer.
        CTableTestEntry* last = table.GetTableEntry(1, 1);
        last->AddAlarmFlags(c.alarm);
        last->m_nStatus = c.status;
        EXPECT_EQ(table.GetPassFailStatus(), c.passFail) << c.alarm << " " << c.status;
        EXPECT_EQ(table.GetWorstStatus(), c.worst) << c.alarm << " " << c.status;
    }
    // An empty table passes.
    CTableTestResults<3> empty;
    EXPECT_EQ(empty.GetPassFailStatus(), 2);
}

} // namespace

}  // namespace table_analysis_results_test
