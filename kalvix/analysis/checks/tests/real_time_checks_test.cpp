/*
 * Checks the bookkeeping that lets live checks raise an alarm once per probe and run. One class
 * keeps a table per run name, with a row per probe number and a column per item; marking a cell
 * records that its alarm was raised, and setting the table again rearms it. The other keeps an
 * entry per run name with progress counters for each probe. The tests fill these directly, without
 * a live run, and look at lookups, copies, removal and reads out of range.
 */
#include "kalvix/analysis/checks/real_time_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace real_time_checks_test {

TEST(RealTimeCalculationCheck, TablesArmAndDisarmPerRunName)
{
    CRealTimeAnalysisCalculationCheck check;
    EXPECT_EQ(check.FindTable(""), -1);
    EXPECT_EQ(check.IsAlarmRaised(5, 0, "A"), 0);   // no table yet
    // Probe numbers map to rows by their place in the list, so number 5 is row 1. The two columns
    // are items such as levels.
    check.SetTable({3, 5, 8}, 2, "A", true);
    EXPECT_EQ(check.FindTable(""), 0);
    EXPECT_TRUE(check.HasTable("A"));
    EXPECT_EQ(check.GetColumnCount("A"), 2);
    EXPECT_EQ(check.IsAlarmRaised(5, 1, "A"), 0);
    check.MarkAlarmRaised(5, 1, "A");
    EXPECT_EQ(check.IsAlarmRaised(5, 1, "A"), 1);
    EXPECT_EQ(check.IsAlarmRaised(5, 0, "A"), 0);
    // Number 0 and numbers absent from the table read as already raised, so a caller asking about
    // an unknown probe raises nothing.
    EXPECT_EQ(check.IsAlarmRaised(0, 0, "A"), 1);
    EXPECT_EQ(check.IsAlarmRaised(4, 0, "A"), 1);   // a number the run lacks
    // An armed cell holds its probe number and a raised one holds 0: cell (1, 1) was marked, while
    // (1, 0) still holds 5.
    EXPECT_EQ(check.GetTable(0)->GetAt(1, 1), 0u);
    EXPECT_EQ(check.GetTable(0)->GetAt(1, 0), 5u);

    // Setting the table again rearms every cell.
    check.SetTable({3, 5, 8}, 2, "A", false);
    EXPECT_EQ(check.IsAlarmRaised(5, 1, "A"), 0);
    EXPECT_EQ(check.GetCurrentRun(), 0);
}

TEST(RealTimeCalculationCheck, CopiesOwnTheirTables)
{
    CRealTimeAnalysisCalculationCheck source;
    source.SetTable({1, 2}, 1, "A", true);
    source.SetTable({7}, 3, "B", false);
    CRealTimeAnalysisCalculationCheck copy(source);
    copy.MarkAlarmRaised(2, 0, "A");
    EXPECT_EQ(copy.IsAlarmRaised(2, 0, "A"), 1);
    EXPECT_EQ(source.IsAlarmRaised(2, 0, "A"), 0);
    EXPECT_EQ(copy.GetTableName(1), "B");
    EXPECT_EQ(copy.GetColumnCount("B"), 3);
    copy.RemoveTable(0);
    EXPECT_EQ(copy.FindTable("A"), -1);
    // Removing a table moves later ones down, so B goes from index 1 to 0. Indexes must be looked
    // up again after a removal.
    EXPECT_EQ(copy.FindTable("B"), 0);
    EXPECT_EQ(source.FindTable("A"), 0);
}

TEST(RealTimeCalculationCheck, ReadsOutsideATableGiveItsFirstCellOrNothing)
{
    CRealTimeTable empty;
    EXPECT_EQ(empty.GetAt(3, 3), 0u);
    CRealTimeTable table;
    table.SetSize(2, 2);
    table.SetAt(0, 0, 9);
    table.SetAt(1, 1, 4);
    // Row 5 does not exist, so the first cell, 9, is returned. A table with no cells gives 0.
    EXPECT_EQ(table.GetAt(5, 0), 9u);
    table.SetSize(3, 1);   // the overlapping block stays
    EXPECT_EQ(table.GetAt(0, 0), 9u);
    EXPECT_EQ(table.GetAt(2, 0), 0u);
}

TEST(RealTimeTelemetryCheck, EntriesKeepCountersPerProbeNumber)
{
    CRealTimeTelemetryDataCheck check;
    EXPECT_EQ(check.FindEntry(""), -1);
    check.SetEntry({2, 4, 6}, "A", true);
    EXPECT_TRUE(check.HasEntry("A"));
    EXPECT_EQ(check.FindProbe(4, 0), 1);
    EXPECT_EQ(check.FindProbe(0, 0), -1);
    EXPECT_EQ(check.FindProbe(5, 0), -1);
    EXPECT_EQ(check.FindProbe(4, 3), -1);
    CRealTimeLoggerData* data = check.GetEntry(0);
    ASSERT_NE(data, nullptr);
    data->m_anSamplesExamined[1] = 12;
    data->m_anState[1] = 1;
    data->m_anStarted[1] = 1;

    CRealTimeTelemetryDataCheck copy(check);
    // The copy was taken first and keeps its 12, while the pointer obtained earlier still sees the
    // counters of the original being cleared.
    check.ResetCounters();
    EXPECT_EQ(data->m_anSamplesExamined[1], 0u);
    EXPECT_EQ(data->m_anState[1], 0);
    EXPECT_EQ(data->m_anStarted[1], 0);
    EXPECT_EQ(copy.GetEntry(0)->m_anSamplesExamined[1], 12u);

    // Setting an entry again replaces its probes and clears its counters.
    copy.SetEntry({1}, "A", false);
    EXPECT_EQ(copy.GetEntry(0)->GetProbeCount(), 1);
    EXPECT_EQ(copy.GetEntry(0)->m_anSamplesExamined[0], 0u);
    copy.SetEntryName(0, "B");
    EXPECT_EQ(copy.GetEntryName(0), "B");
    EXPECT_EQ(copy.GetEntry(0)->m_strRunName, "B");
    copy.RemoveEntry(0);
    EXPECT_EQ(copy.GetEntry(0), nullptr);
}

}  // namespace real_time_checks_test
