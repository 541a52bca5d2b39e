/*
 * Copies receiver state, passes frequency questions to the radio module, and scales raw signal
 * bytes to percent and bars.
 */
#include "kalvix/comms/telemetry/radio_receiver.h"

IMPLEMENT_DYNAMIC(CRadioReceiver, CObject)

CRadioReceiver::CRadioReceiver(const CRadioReceiver& other) : CObject()
{
    *this = other;
}

// The copy constructor also goes through here, so a new member missing from this list would be
// lost in every copy.
CRadioReceiver& CRadioReceiver::operator=(const CRadioReceiver& other)
{
    if (this == &other)
        return *this;
    m_byIndex = other.m_byIndex;
    m_nReceiverId = other.m_nReceiverId;
    m_byRssi = other.m_byRssi;
    m_byAfc = other.m_byAfc;
    m_byConfig4 = other.m_byConfig4;
    m_byConfig5 = other.m_byConfig5;
    m_byConfig11 = other.m_byConfig11;
    m_bConfigured = other.m_bConfigured;
    m_bMaster = other.m_bMaster;
    m_bOnline = other.m_bOnline;
    m_Module = other.m_Module;
    return *this;
}

bool CRadioReceiver::GetFrequency(double* megahertz) const
{
    return m_Module.GetChannelFrequency(megahertz) != 0;
}

bool CRadioReceiver::GetFrequencyError(unsigned char* afc, int* hertz, double* ppm) const
{
    if (afc)
        *afc = m_byAfc;
    // The raw AFC byte has already been handed out, even when this conversion fails.
    return m_Module.GetFrequencyOffset(m_byAfc, hertz, ppm) != 0;
}

int CRadioReceiver::SignalPercent(unsigned char strength)
{
    if (strength <= 20)
        return 0;
    if (strength >= 60)
        return 100;
    const int percent = (strength - 20) * 100 / 40;
    return percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

int CRadioReceiver::SignalBars(unsigned char strength, int inverted)
{
    // Strength 35 is 37 percent and gives 2 bars; 100 percent would give 6, hence the cap.
    // Inverting maps 1 to 5 onto 5 to 1.
    int bars = SignalPercent(strength) / 20 + 1;
    if (bars > 5)
        bars = 5;
    return inverted ? 6 - bars : bars;
}
