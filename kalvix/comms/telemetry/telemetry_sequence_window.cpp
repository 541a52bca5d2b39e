/*
 * Judges sequence numbers against a sliding bit mask: IsNew only asks, and Record must follow for
 * a number to count as seen.
 */
#include "kalvix/comms/telemetry/telemetry_sequence_window.h"

IMPLEMENT_DYNAMIC(CTelemetrySequenceWindow, CObject)

CTelemetrySequenceWindow::CTelemetrySequenceWindow(const CTelemetrySequenceWindow& other) : CObject()
{
    CopyFrom(other);
}

CTelemetrySequenceWindow& CTelemetrySequenceWindow::operator=(const CTelemetrySequenceWindow& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void CTelemetrySequenceWindow::CopyFrom(const CTelemetrySequenceWindow& other)
{
    m_gap = other.m_gap;
    m_highest = other.m_highest;
    m_seenMask = other.m_seenMask;
    m_windowSize = other.m_windowSize;
}

int CTelemetrySequenceWindow::IsNew(int n) const
{
    if (n < 0)
        return 0;
    if (n > m_highest)
        return 1;
    // Widened to long long so the subtraction cannot overflow.
    if (static_cast<long long>(n) <= static_cast<long long>(m_highest) - m_windowSize)
        return 0;
    const int distance = m_highest - n;
    // Distances the mask cannot hold (a window wider than 64) were never
    // recorded, so they count as new.
    if (distance >= 64)
        return 1;
    return (m_seenMask >> distance) & 1U ? 0 : 1;
}

void CTelemetrySequenceWindow::Record(int n)
{
    if (n < 0)
        return;
    if (n > m_highest) {
        // Shifting a 64-bit value by 64 or more is undefined, so a large jump clears the mask
        // instead. With window 4, highest 10 and mask 1, recording 12 gives mask 101 in binary: 11
        // is still new, 10 is a repeat and 8 is too old.
        const long long shift = static_cast<long long>(n) - m_highest;
        m_seenMask = shift >= 64 ? 0 : m_seenMask << shift;
        m_seenMask |= 1U;
        const int kept = m_windowSize < 8 ? m_windowSize : 8;
        m_seenMask &= kept >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kept) - 1;
        m_highest = n;
        return;
    }
    // A late number inside the window sets its bit without moving the highest.
    if (static_cast<long long>(n) > static_cast<long long>(m_highest) - m_windowSize) {
        const int distance = m_highest - n;
        if (distance < 64)
            m_seenMask |= std::uint64_t{1} << distance;
    }
}
