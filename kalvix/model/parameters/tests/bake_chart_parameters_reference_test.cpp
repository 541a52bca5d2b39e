// Bake chart parameter records of schemas 1 to 5 laid out by hand (tests/data),
// read from a compound file with their memos beside them: the probe values
// from schema 2, the iso-cure lines and cure schedule from schema 3, the
// tolerance curve entries from schema 4 and the window groups from schema 5.
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace bake_chart_parameters_reference_test {

namespace {

// path is taken relative to kalvix/model and carries no leading slash; the slash is added here.
std::string SourceFile(const std::string& path)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/" + path;
}

// Checks one vertex of a window: the time exactly, as whole milliseconds, and the temperature
// within the few rounding steps that EXPECT_DOUBLE_EQ allows. The index is not checked here, so
// callers assert the point count first.
void ExpectPoint(const CCureWindow& window, int index, long long ms, double celsius)
{
    // The two expectations below report the same lines for every vertex, so the trace tells which
    // one failed.
    SCOPED_TRACE(index);
    const CTimeMeasurementPair point = window.GetPoint(index);
    EXPECT_EQ(point.GetTime().GetMilliseconds(), ms);
    EXPECT_DOUBLE_EQ(point.GetValue(), celsius);
}

}  // namespace

TEST(BakeChartParametersReferenceFile, ReadsEachSchemaWithItsMemosAndKeepsNewerFieldsAsTheyWere)
{
    model_a::ScratchDir dir;
    for (int s : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(s);
        const std::string path = dir.File("b" + std::to_string(s) + ".bcp");
        // Both memo streams are filled from the same hex file, which is why the point memo and the
        // note memo are expected to hold the same text below. The numbers in the storage names
        // count from 0.
        archive_bytes::WriteReferenceStorage(
            path, {{"Record/ClassData",
                    SourceFile("parameters/tests/data/bake_chart_parameters_schema" + std::to_string(s) + ".hex")},
                   {"Record/Memos/TargetPointMemo0/ClassData", SourceFile("process/tests/data/memo_schema4.hex")},
                   {"Record/Memos/TargetNoteMemo0/ClassData", SourceFile("process/tests/data/memo_schema4.hex")}});
        // A new record for each schema, so a field that the schema lacks must still hold its
        // constructor value and nothing left by the previous round.
        CBakeChartAnalysisParameters parameters;
        // Never loaded; it supplies the default cure schedule that schemas 1 and 2 are compared
        // with.
        const CBakeChartAnalysisParameters fresh;
        // A failed ASSERT leaves the whole test, so later schemas are not tried after a record
        // that did not load.
        ASSERT_TRUE(model_a::LoadChild(path, parameters));

        EXPECT_EQ(parameters.GetReserved(), 7);
        const CBakeChartCalculationParameters& calculation = parameters.GetCalculationParameters();
        EXPECT_EQ(calculation.GetCalculationType(), 1);
        EXPECT_DOUBLE_EQ(calculation.GetMinimumTemperature().GetCelsius(), 50.0);
        EXPECT_DOUBLE_EQ(calculation.GetMaximumTemperature().GetCelsius(), 150.0);
        EXPECT_DOUBLE_EQ(calculation.GetTemperatureStep().GetCelsius(), 10.0);
        ASSERT_EQ(calculation.GetSetPointCount(), 2);
        EXPECT_DOUBLE_EQ(calculation.GetSetPoint(0).GetCelsius(), 70.0);
        EXPECT_DOUBLE_EQ(calculation.GetSetPoint(1).GetCelsius(), 90.0);

        ASSERT_EQ(parameters.GetCureWindowCount(), 2);
        // GetCureWindow returns a pointer, so the count is asserted before it is dereferenced.
        const CCureWindow& first = *parameters.GetCureWindow(0);
        ASSERT_EQ(first.GetPointCount(), 2);
        ExpectPoint(first, 0, 300000, 180.0);
        ExpectPoint(first, 1, 1500000, 160.0);
        EXPECT_EQ(first.GetName(), CString("Oven A"));
        EXPECT_EQ(first.GetExtraValue1(), 3);
        EXPECT_EQ(first.GetExtraValue2(), -1);
        // This window differs from the first in point count, name and both extra values, so a
        // reader that lost its place between the two windows would be noticed here.
        const CCureWindow& second = *parameters.GetCureWindow(1);
        ASSERT_EQ(second.GetPointCount(), 1);
        ExpectPoint(second, 0, 2700000, 200.0);
        EXPECT_EQ(second.GetName(), CString(""));
        EXPECT_EQ(second.GetExtraValue1(), 0);
        EXPECT_EQ(second.GetExtraValue2(), 5);

        ASSERT_EQ(parameters.GetTargetPointMemoCount(), 1);
        ASSERT_EQ(parameters.GetTargetNoteMemoCount(), 1);
        EXPECT_EQ(parameters.GetTargetPointMemo(0)->GetText(), CString("peak here"));
        EXPECT_EQ(parameters.GetTargetNoteMemo(0)->GetText(), CString("peak here"));

        // The stored switches are read and dropped: every probe is on.
        ASSERT_EQ(parameters.GetProbeSelectionCount(), 2);
        EXPECT_EQ(parameters.GetProbeSelection(0), 1);
        EXPECT_EQ(parameters.GetProbeSelection(1), 1);

        // For schema 1 the list stays as constructed, which is empty.
        ASSERT_EQ(parameters.GetProbeValueCount(), s >= 2 ? 2 : 0);
        if (s >= 2) {
            EXPECT_EQ(parameters.GetProbeValue(0), 5u);
            EXPECT_EQ(parameters.GetProbeValue(1), 9u);
        }

        EXPECT_EQ(parameters.GetShowIsoCureLines(), s >= 3 ? 1 : 0);
        ASSERT_EQ(parameters.GetIsoCureLevelCount(), s >= 3 ? 2 : 0);
        const CCureSchedule& schedule = parameters.GetCureSchedule();
        if (s >= 3) {
            EXPECT_DOUBLE_EQ(parameters.GetIsoCureLevel(0), 50.0);
            EXPECT_DOUBLE_EQ(parameters.GetIsoCureLevel(1), 100.0);
            // The three times are 10, 15 and 20 minutes and all five temperatures differ, so two
            // fields read in the wrong order cannot pass.
            EXPECT_EQ(schedule.GetTime1().GetMilliseconds(), 600000);
            EXPECT_EQ(schedule.GetTime2().GetMilliseconds(), 900000);
            EXPECT_EQ(schedule.GetTime3().GetMilliseconds(), 1200000);
            EXPECT_DOUBLE_EQ(schedule.GetTemperature1().GetCelsius(), 200.0);
            EXPECT_DOUBLE_EQ(schedule.GetTemperature2().GetCelsius(), 190.0);
            EXPECT_DOUBLE_EQ(schedule.GetTemperature3().GetCelsius(), 180.0);
            EXPECT_DOUBLE_EQ(schedule.GetLowerTemperatureLimit().GetCelsius(), 160.0);
            EXPECT_DOUBLE_EQ(schedule.GetUpperTemperatureLimit().GetCelsius(), 220.0);
        } else {
            EXPECT_TRUE(schedule == fresh.GetCureSchedule());
        }

        // Schema 4 counts one curve entry that was stored empty.
        ASSERT_EQ(parameters.GetToleranceCurveCount(), s >= 4 ? 1 : 0);
        if (s >= 4) {
            // The entry takes a place in the list but holds no object, so users of the list must
            // expect a null pointer. No curve operations are registered in this test.
            EXPECT_EQ(parameters.GetToleranceCurve(0), nullptr);
        }

        // Without stored groups (or with groups that do not fit) each window is a group.
        if (s >= 5) {
            // One group of 2 covers both windows, so the sizes add up to the window count and the
            // stored list is kept.
            ASSERT_EQ(parameters.GetCureWindowGroupCount(), 1);
            EXPECT_EQ(parameters.GetCureWindowGroupSize(0), 2);
        } else {
            // A new record has a single group, so the second one shows that the list was rebuilt
            // for the two loaded windows.
            ASSERT_EQ(parameters.GetCureWindowGroupCount(), 2);
            EXPECT_EQ(parameters.GetCureWindowGroupSize(0), 1);
            EXPECT_EQ(parameters.GetCureWindowGroupSize(1), 1);
        }
    }
}

}  // namespace bake_chart_parameters_reference_test
