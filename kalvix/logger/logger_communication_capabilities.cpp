#include "kalvix/logger/logger_communication_capabilities.h"

int CLoggerCommunicationCapabilities::AddBaudRate(unsigned rate)
{
    m_baudRates.push_back(rate);
    return GetBaudRateCount() - 1;
}

unsigned CLoggerCommunicationCapabilities::GetBaudRate(int i) const
{
    return IsBaudRateIndex(i) ? m_baudRates[static_cast<std::size_t>(i)] : 0u;
}

int CLoggerCommunicationCapabilities::SetBaudRate(int i, unsigned rate)
{
    if (!IsBaudRateIndex(i))
        return 0;
    m_baudRates[static_cast<std::size_t>(i)] = rate;
    return 1;
}

int CLoggerCommunicationCapabilities::RemoveBaudRate(int i)
{
    if (!IsBaudRateIndex(i))
        return 0;
    m_baudRates.erase(m_baudRates.begin() + i);
    return 1;
}
