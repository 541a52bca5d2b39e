// The loggers' channel groups are stored list by list, counts first, and
// read back whole; a short or damaged stream is refused and leaves what
// was there.
#include "kalvix/logger/logger_sensor_types.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <vector>

namespace logger_sensor_types_test {
namespace {

std::vector<BYTE> StoreSensorRecords(std::vector<SLoggerSensorTypes> records)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        SerializeLoggerSensorTypes(ar, records);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// True when loading threw the archive's exception.
bool LoadSensorRecords(std::vector<BYTE> bytes, std::vector<SLoggerSensorTypes>& records)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        SerializeLoggerSensorTypes(ar, records);
    } catch (CArchiveException* e) {
        e->Delete();
        return true;
    }
    return false;
}

SLoggerSensorTypes Groups(std::vector<int> counts, std::vector<int> probeTypes, std::vector<int> kinds)
{
    SLoggerSensorTypes record;
    record.m_channelCounts = counts;
    for (int type : probeTypes)
        record.m_probeTypes.push_back(static_cast<ESensorAttribute>(type));
    for (int kind : kinds)
        record.m_measurementTypes.push_back(static_cast<ESensorType>(kind));
    return record;
}

TEST(LoggerSensorTypes, RecordsOfAnySizeComeBackWhole)
{
    // A logger of 40 groups would not fit a fixed record.
    SLoggerSensorTypes wide;
    for (int i = 0; i < 40; ++i) {
        wide.m_channelCounts.push_back(1);
        wide.m_probeTypes.push_back(static_cast<ESensorAttribute>(i % 18));
        wide.m_measurementTypes.push_back(static_cast<ESensorType>(0));
    }
    const std::vector<SLoggerSensorTypes> stored = {Groups({6, 4}, {0, 2}, {0, 3}), SLoggerSensorTypes{}, wide};
    std::vector<SLoggerSensorTypes> loaded;
    ASSERT_FALSE(LoadSensorRecords(StoreSensorRecords(stored), loaded));
    EXPECT_TRUE(loaded == stored);
}

TEST(LoggerSensorTypes, AShortOrDamagedStreamLeavesTheRecords)
{
    const std::vector<BYTE> bytes = StoreSensorRecords({Groups({8, 8}, {1, 1}, {0, 0})});
    const std::vector<SLoggerSensorTypes> before = {Groups({3}, {2}, {0})};
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 3);
    std::vector<BYTE> huge = bytes;
    huge[0] = 0xFF;  // a record count no logger run has
    huge[1] = 0xFF;
    for (const std::vector<BYTE>& damaged : {cut, huge}) {
        std::vector<SLoggerSensorTypes> records = before;
        EXPECT_TRUE(LoadSensorRecords(damaged, records));
        EXPECT_TRUE(records == before);
    }
}

} // namespace
} // namespace logger_sensor_types_test
