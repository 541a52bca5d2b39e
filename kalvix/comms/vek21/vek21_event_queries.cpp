// What the download dialogs ask of one run header as last read: its start
// time, its channels and its reading counts.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "platform/afx/datetime.h"

namespace {

bool IsVek21HeaderIndex(int index)
{
    return index >= 0 && index < CVek21Protocol::kEventHeaders;
}

}  // namespace

void CVek21Protocol::GetEventStartTime(int index, COleDateTime* date) const
{
    if (date == nullptr || !IsVek21HeaderIndex(index))
        return;
    const std::uint8_t* t = m_eventHeaders[index].m_triggerTime;
    // An invalid part leaves the date invalid.
    date->SetDateTime(2000 + t[5], t[4], t[3], t[2], t[1], t[0]);
}

void CVek21Protocol::GetActiveChannelNumbers(int index, std::vector<int>* numbers) const
{
    if (numbers == nullptr || !IsVek21HeaderIndex(index))
        return;
    for (int channel = 0; channel < SVek21EventHeader::kChannels; ++channel)
        if (m_eventHeaders[index].m_probePeriods[channel] != 0)
            numbers->push_back(channel + 1);
}

int CVek21Protocol::GetPreTriggerReadings(int index) const
{
    return IsVek21HeaderIndex(index) ? static_cast<int>(m_eventHeaders[index].m_preTriggerReadings) : 0;
}

int CVek21Protocol::GetDataReadings(int index) const
{
    return IsVek21HeaderIndex(index) ? static_cast<int>(m_eventHeaders[index].m_dataReadings) : 0;
}
