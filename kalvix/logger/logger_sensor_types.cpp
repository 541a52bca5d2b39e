/*
 * Stores a list of channel-group records in an archive and loads it back through one function for
 * both directions. The sequence of the five lists is the stored layout, so the storing and the
 * loading loop must change together. Each list is preceded by its count, and each count read is
 * checked before memory is taken for it.
 */
#include "kalvix/logger/logger_sensor_types.h"

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <utility>

namespace {

// More entries than any logger has channels: a count beyond it is damage.
constexpr DWORD_PTR kSensorListMost = 4096;

// Enum values are written as int, so one template serves all five lists.
template <class T>
void StoreSensorList(CArchive& ar, const std::vector<T>& values)
{
    ar.WriteCount(values.size());
    for (const T value : values)
        ar << static_cast<int>(value);
}

template <class T>
void LoadSensorList(CArchive& ar, std::vector<T>& values)
{
    const DWORD_PTR count = ar.ReadCount();
    // Checked before reserve, so a damaged count cannot ask for a huge block; 4096 itself still
    // passes.
    if (count > kSensorListMost)
        AfxThrowArchiveException(CArchiveException::badIndex);
    values.clear();
    values.reserve(count);
    for (DWORD_PTR i = 0; i < count; ++i) {
        int value = 0;
        ar >> value;
        // Codes are not checked: with int as the enums' fixed underlying type, any number read is
        // kept unchanged.
        values.push_back(static_cast<T>(value));
    }
}

} // namespace

bool SLoggerSensorTypes::operator==(const SLoggerSensorTypes& other) const
{
    return m_channelCounts == other.m_channelCounts && m_probeTypes == other.m_probeTypes &&
           m_measurementTypes == other.m_measurementTypes && m_reserved1 == other.m_reserved1 &&
           m_reserved2 == other.m_reserved2;
}

void SerializeLoggerSensorTypes(CArchive& ar, std::vector<SLoggerSensorTypes>& records)
{
    if (ar.IsStoring()) {
        ar.WriteCount(records.size());
        for (const SLoggerSensorTypes& record : records) {
            StoreSensorList(ar, record.m_channelCounts);
            StoreSensorList(ar, record.m_probeTypes);
            StoreSensorList(ar, record.m_measurementTypes);
            StoreSensorList(ar, record.m_reserved1);
            StoreSensorList(ar, record.m_reserved2);
        }
        return;
    }
    const DWORD_PTR count = ar.ReadCount();
    if (count > kSensorListMost)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Filled apart from the caller's list, which stays intact if a read below throws.
    std::vector<SLoggerSensorTypes> loaded(count);
    for (SLoggerSensorTypes& record : loaded) {
        LoadSensorList(ar, record.m_channelCounts);
        LoadSensorList(ar, record.m_probeTypes);
        LoadSensorList(ar, record.m_measurementTypes);
        LoadSensorList(ar, record.m_reserved1);
        LoadSensorList(ar, record.m_reserved2);
    }
    records = std::move(loaded);
}
