// Cure value parameter records of schemas 1 and 2 laid out by hand
// (tests/data): the counted cure schedules (the second one by class
// reference), two doubles that carry the older limits in schema 1 and are
// reserved in schema 2, the selection, and the alarms-per-schedule switch
// from schema 2. The older limits become alarm limits only for the ids in
// the base's legacy limit mask (here id 1 alone).
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel_value_parameters_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

std::string DataFile(int schema)
{
    return std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/parameters/tests/data/vantrel_value_parameters_schema" +
           std::to_string(schema) + ".hex";
}

// Times are in milliseconds. Temperatures are in degrees C: the three schedule temperatures first,
// then the lower limit at index 3 and the upper at 4. The array sizes belong to the parameter
// types, so a longer braced list does not compile, but a shorter one is filled up with zeros.
void ExpectSchedule(const CCureSchedule* schedule, const __int64 (&times)[3], const double (&temperatures)[5])
{
    // A failed ASSERT returns from this helper alone: the lines below are kept from a null
    // schedule, while the calling test goes on.
    ASSERT_NE(schedule, nullptr);
    EXPECT_EQ(schedule->GetTime1().GetMilliseconds(), times[0]);
    EXPECT_EQ(schedule->GetTime2().GetMilliseconds(), times[1]);
    EXPECT_EQ(schedule->GetTime3().GetMilliseconds(), times[2]);
    EXPECT_DOUBLE_EQ(schedule->GetTemperature1().GetCelsius(), temperatures[0]);
    EXPECT_DOUBLE_EQ(schedule->GetTemperature2().GetCelsius(), temperatures[1]);
    EXPECT_DOUBLE_EQ(schedule->GetTemperature3().GetCelsius(), temperatures[2]);
    EXPECT_DOUBLE_EQ(schedule->GetLowerTemperatureLimit().GetCelsius(), temperatures[3]);
    EXPECT_DOUBLE_EQ(schedule->GetUpperTemperatureLimit().GetCelsius(), temperatures[4]);
}

// dynamic_cast gives null for a rule of another class as well as for a null pointer, so a caller
// has to test the result before it reads a limit.
const CAlarmParametersDouble* NumberRule(const CVantrelValueAnalysisParameters& parameters, int id)
{
    return dynamic_cast<const CAlarmParametersDouble*>(parameters.FindAlarmParameters(id));
}

TEST(VantrelValueParametersReferenceFile, SchemaOneConvertsTheOlderLimitsInTheMask)
{
    CVantrelValueAnalysisParameters parameters;
    // Set before the load, to a value other than the 1 expected from schema 2. Schema 1 has no
    // such switch, so finding 7 again afterwards shows that the load left it alone.
    parameters.SetAlarmsPerSchedule(7);
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile(1)), parameters), RecordRead::Whole);
    ASSERT_EQ(parameters.GetCureScheduleCount(), 1);
    ExpectSchedule(parameters.GetCureSchedule(0), {600000, 900000, 1200000}, {200.0, 190.0, 180.0, 160.0, 220.0});
    EXPECT_EQ(parameters.GetSelectedCureSchedule(), 0);
    EXPECT_EQ(parameters.GetAlarmsPerSchedule(), 7);
    ASSERT_EQ(parameters.GetAlarmParametersCount(), 4);
    const CAlarmParametersDouble* above = NumberRule(parameters, CVantrelValueAnalysisParameters::alarmValueAbove);
    ASSERT_NE(above, nullptr);
    EXPECT_DOUBLE_EQ(above->GetLimit(), 1.25);
    EXPECT_EQ(above->GetActive(), 1);
    const CAlarmParametersDouble* below = NumberRule(parameters, CVantrelValueAnalysisParameters::alarmValueBelow);
    ASSERT_NE(below, nullptr);
    // The rule must exist but be switched off, and 0.75 must not turn up in it, because this id is
    // outside the mask.
    EXPECT_EQ(below->GetActive(), 0);
    EXPECT_NE(below->GetLimit(), 0.75);
}

TEST(VantrelValueParametersReferenceFile, SchemaTwoSchedulesSelectionAndSwitch)
{
    CVantrelValueAnalysisParameters parameters;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(DataFile(2)), parameters), RecordRead::Whole);
    ASSERT_EQ(parameters.GetCureScheduleCount(), 2);
    ExpectSchedule(parameters.GetCureSchedule(0), {600000, 900000, 1200000}, {200.0, 190.0, 180.0, 160.0, 220.0});
    // Each position differs from the first schedule's, so reading the first one twice would fail
    // here.
    ExpectSchedule(parameters.GetCureSchedule(1), {300000, 450000, 600000}, {150.0, 140.0, 130.0, 120.0, 170.0});
    EXPECT_EQ(parameters.GetSelectedCureSchedule(), 1);
    EXPECT_EQ(parameters.GetAlarmsPerSchedule(), 1);
    EXPECT_EQ(parameters.GetAlarmParametersCount(), 0);
}

}  // namespace vantrel_value_parameters_reference_test
