/*
 * Takes the frequency list and channel code from one receiver at construction, then moves an index
 * within that list. Frequency and channel code are both derived from the index, so they stay in
 * step.
 */
#include "kalvix/comms/telemetry/radio_frequency_choice.h"

#include "kalvix/comms/telemetry/radio_receiver.h"

#include <cmath>

namespace {

// In MHz this is a thousandth of a hertz: it absorbs floating-point noise, not a value typed with
// fewer decimals.
constexpr double kTolerance = 1e-9;

} // namespace

CRadioFrequencyChoice::CRadioFrequencyChoice(const CRadioReceiver* first)
{
    if (first == nullptr)
        return;
    m_frequencies = first->GetChannelFrequencies();
    m_nChannel = first->GetBand();
    if (m_nChannel >= 30 && m_nChannel <= 39) {
        // Rounded to tenths of a kilohertz: an offset of 0.0125 MHz becomes 12.5 and needs four
        // decimals, 0.025 becomes 25.0 and keeps three.
        const double kilohertz = std::round(first->GetFrequencyOffset() * 10000.0) / 10.0;
        if (kilohertz >= 1.0 && std::fmod(std::round(kilohertz * 10.0), 10.0) != 0.0)
            m_nDecimals = 4;
    }
    if (m_nChannel < 40 && m_nChannel % 10 < static_cast<int>(m_frequencies.size()))
        m_nIndex = m_nChannel % 10;
}

double CRadioFrequencyChoice::GetFrequency() const
{
    return m_nIndex >= 0 && m_nIndex < static_cast<int>(m_frequencies.size())
               ? m_frequencies[static_cast<size_t>(m_nIndex)]
               : 0.0;
}

int CRadioFrequencyChoice::GetChannel(int index) const
{
    if (m_frequencies.empty() || m_nChannel >= 40)
        return 0;
    // On channel 34, index 7 gives 34 - 4 + 7 = 37.
    return (m_nChannel - m_nChannel % 10 + index) & 0xFF;
}

void CRadioFrequencyChoice::Step(int direction)
{
    if (m_frequencies.empty())
        return;
    if (direction < 0 && m_nIndex > 0)
        --m_nIndex;
    else if (direction > 0 && m_nIndex < static_cast<int>(m_frequencies.size()) - 1)
        ++m_nIndex;
}

bool CRadioFrequencyChoice::Type(double megahertz)
{
    const int found = FindFrequency(megahertz);
    // An unlisted frequency moves the selection to the first entry instead of keeping the previous
    // one.
    m_nIndex = found >= 0 ? found : 0;
    return found >= 0;
}

int CRadioFrequencyChoice::FindFrequency(double megahertz) const
{
    for (size_t i = 0; i < m_frequencies.size(); ++i)
        if (std::fabs(m_frequencies[i] - megahertz) < kTolerance)
            return static_cast<int>(i);
    return -1;
}

double MaxLocationOffsetKhz(double baseMegahertz)
{
    // A base of 469 MHz leaves 1 MHz for ten steps, so 100 kHz.
    return (kHighestLocationBaseMhz - baseMegahertz) / 10.0 * 1000.0;
}
