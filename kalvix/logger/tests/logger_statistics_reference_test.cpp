// Logger statistics laid out by hand (tests/data): two full columns
// (temperature, nine counters, two durations) and a third with a temperature
// and the second duration, in that order.
#include "kalvix/logger/logger_statistics.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace logger_statistics_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

TEST(LoggerStatisticsReferenceFile, ThreeColumnsInStoredOrder)
{
    CLoggerStatistics statistics;
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                          "/kalvix/logger/tests/data/logger_statistics_schema1.hex"),
                              statistics),
              RecordRead::Whole);
    for (int column : {0, 1}) {
        SCOPED_TRACE(column);
        EXPECT_DOUBLE_EQ(statistics.GetTemperature(column).GetCelsius(), 100.0 + 50 * column);
        for (int n = 1; n <= 9; ++n)
            EXPECT_EQ(statistics.GetCounter(n, column), 100 * column + n) << n;
        EXPECT_EQ(statistics.GetFirstDuration(column).GetMilliseconds(), 1000 * (column + 1));
        EXPECT_EQ(statistics.GetSecondDuration(column).GetMilliseconds(), 2000 * (column + 1) + 7);
    }
    EXPECT_DOUBLE_EQ(statistics.GetTemperature(2).GetCelsius(), 275.5);
    EXPECT_EQ(statistics.GetSecondDuration(2).GetMilliseconds(), 99000);
}

}  // namespace logger_statistics_reference_test
