/*
 * Readings go in at the end and are then read or overwritten by index; a caller can step up from 0
 * until GetReading returns 0.
 */
#include "kalvix/logger/packet_data.h"

#include "platform/afx/exceptions.h"

IMPLEMENT_DYNAMIC(CPacketData, CObject)

int CPacketData::AddReading(double value)
{
    m_readings.push_back(value);
    return static_cast<int>(m_readings.size()) - 1;
}

int CPacketData::GetReading(int i, double* out) const
{
    if (i < 0)
        AfxThrowInvalidArgException();
    if (i >= GetReadingCount())
        return 0;
    // A null out only asks whether reading i exists.
    if (out)
        *out = m_readings[static_cast<size_t>(i)];
    return 1;
}

int CPacketData::SetReading(int i, double value)
{
    if (i < 0)
        AfxThrowInvalidArgException();
    if (i >= GetReadingCount())
        return 0;
    m_readings[static_cast<size_t>(i)] = value;
    return 1;
}
