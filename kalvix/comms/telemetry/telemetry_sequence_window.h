// Tells whether a telemetry packet with a given sequence number is new or a
// repeat. The highest number recorded anchors a window of recent numbers; a
// bit mask remembers which of them have been seen (bit d: highest - d).
#pragma once

#include "platform/afx/object.h"

#include <cstdint>

class CTelemetrySequenceWindow : public CObject
{
    DECLARE_DYNAMIC(CTelemetrySequenceWindow)
public:
    CTelemetrySequenceWindow() = default;
    CTelemetrySequenceWindow(const CTelemetrySequenceWindow& other);
    CTelemetrySequenceWindow& operator=(const CTelemetrySequenceWindow& other);
    ~CTelemetrySequenceWindow() override = default;
    void CopyFrom(const CTelemetrySequenceWindow& other);

    unsigned char GetWindowSize() const { return m_windowSize; }
    void SetWindowSize(unsigned char size) { m_windowSize = size; }
    int GetHighest() const { return m_highest; }
    int GetGap() const { return m_gap; }
    void SetGapValue(int gap) { m_gap = gap; }
    std::uint64_t GetSeenMask() const { return m_seenMask; }

    // gap := n - highest.
    void SetGap(int n) { m_gap = n - m_highest; }
    // 1 when n has not been recorded and is not too old for the window.
    int IsNew(int n) const;
    void Record(int n);

private:
    int m_gap = 0;
    int m_highest = -1;
    std::uint64_t m_seenMask = 0;
    unsigned char m_windowSize = 1;
};
