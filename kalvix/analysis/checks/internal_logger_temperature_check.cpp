/*
 * Keeps one alarm flag per logger name in a short list, searched from the front by exact name. One
 * entry can be current and is held by index, so removing entries has to bring that index up to
 * date.
 */
#include "kalvix/analysis/checks/internal_logger_temperature_check.h"

int CInternalLoggerTemperatureCheck::FindLoggerAlarm(const std::string& name) const
{
    for (size_t i = 0; i < m_alarms.size(); ++i)
        if (m_alarms[i].m_loggerName == name)
            return static_cast<int>(i);
    return -1;
}

int CInternalLoggerTemperatureCheck::IsAlarmRaised(const std::string& name) const
{
    const int i = FindLoggerAlarm(name);
    return i < 0 ? 0 : m_alarms[i].m_raised;
}

void CInternalLoggerTemperatureCheck::SetAlarmRaised(int flag, const std::string& name)
{
    const int i = FindLoggerAlarm(name);
    if (i >= 0)
        m_alarms[i].m_raised = flag;
}

std::string CInternalLoggerTemperatureCheck::GetAlarmLoggerName(int index) const
{
    // An index outside the list, such as -1 for no current entry, gives an empty name.
    return (index >= 0 && index < static_cast<int>(m_alarms.size())) ? m_alarms[index].m_loggerName : std::string();
}

int CInternalLoggerTemperatureCheck::AddLoggerAlarm(const std::string& name, bool makeCurrent)
{
    int i = FindLoggerAlarm(name);
    if (i < 0) {
        m_alarms.push_back({0, name});
        i = static_cast<int>(m_alarms.size()) - 1;
    }
    // An entry that already existed becomes current too, and its raised flag is kept.
    if (makeCurrent)
        m_ownLoggerIndex = i;
    return i;
}

void CInternalLoggerTemperatureCheck::SetAlarmLoggerName(int index, const std::string& name)
{
    if (index >= 0 && index < static_cast<int>(m_alarms.size()))
        m_alarms[index].m_loggerName = name;
}

void CInternalLoggerTemperatureCheck::RemoveLoggerAlarm(const std::string& name)
{
    const int i = FindLoggerAlarm(name);
    if (i < 0)
        return;
    // The name is taken before the erase moves later entries: with A, B, C and C current at 2,
    // removing A finds C again at 1.
    const std::string current = GetAlarmLoggerName(m_ownLoggerIndex);
    m_alarms.erase(m_alarms.begin() + i);
    m_ownLoggerIndex = (m_ownLoggerIndex < 0 || i == m_ownLoggerIndex) ? -1 : FindLoggerAlarm(current);
}
