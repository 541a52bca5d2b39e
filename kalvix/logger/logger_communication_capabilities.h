// What a connected logger reports about its communications: whether it has
// telemetry and of which kind, how its reset parameters are read back, the
// baud rates it supports. The protocols fill it.
#pragma once

#include "platform/afx/object.h"

#include <vector>

class CLoggerCommunicationCapabilities : public CObject
{
public:
    static constexpr int kSlotCount = 3;

    CLoggerCommunicationCapabilities() = default;
    CLoggerCommunicationCapabilities(const CLoggerCommunicationCapabilities& other) = default;
    CLoggerCommunicationCapabilities& operator=(const CLoggerCommunicationCapabilities& other) = default;
    ~CLoggerCommunicationCapabilities() override = default;
    void CopyFrom(const CLoggerCommunicationCapabilities& other) { *this = other; }

    int GetCanCommunicate() const { return m_nCanCommunicate; }
    void SetCanCommunicate(int v) { m_nCanCommunicate = v; }
    int GetTelemetrySupported() const { return m_nTelemetrySupported; }
    void SetTelemetrySupported(int v) { m_nTelemetrySupported = v; }
    int GetSecondTelemetryFlag() const { return m_nSecondTelemetryFlag; }
    void SetSecondTelemetryFlag(int v) { m_nSecondTelemetryFlag = v; }
    int GetWord4() const { return m_nWord4; }
    void SetWord4(int v) { m_nWord4 = v; }
    // 1 telemetry, 2 a radio module.
    int GetTelemetryKind() const { return m_nTelemetryKind; }
    void SetTelemetryKind(int v) { m_nTelemetryKind = v; }
    int GetWord6() const { return m_nWord6; }
    void SetWord6(int v) { m_nWord6 = v; }
    int GetWord7() const { return m_nWord7; }
    void SetWord7(int v) { m_nWord7 = v; }
    int GetWord8() const { return m_nWord8; }
    void SetWord8(int v) { m_nWord8 = v; }
    int GetReadMode() const { return m_nReadMode; }
    void SetReadMode(int v) { m_nReadMode = v; }
    int GetWord12() const { return m_nWord12; }
    void SetWord12(int v) { m_nWord12 = v; }

    int AddBaudRate(unsigned rate);
    // 0 outside the list.
    unsigned GetBaudRate(int i) const;
    // 0 outside the list, else 1.
    int SetBaudRate(int i, unsigned rate);
    int RemoveBaudRate(int i);
    int GetBaudRateCount() const { return static_cast<int>(m_baudRates.size()); }

    // -1 outside 0 to 2; a write there is ignored.
    int GetSlot(int i) const { return i >= 0 && i < kSlotCount ? m_slots[i] : -1; }
    void SetSlot(int i, int value)
    {
        if (i >= 0 && i < kSlotCount)
            m_slots[i] = value;
    }

private:
    bool IsBaudRateIndex(int i) const { return i >= 0 && i < GetBaudRateCount(); }

    int m_nCanCommunicate = 1;
    int m_nTelemetrySupported = 0;
    int m_nSecondTelemetryFlag = 0;
    int m_nWord4 = 0;
    int m_nTelemetryKind = 0;
    int m_nWord6 = 0;
    int m_nWord7 = 1;
    int m_nWord8 = 1;
    int m_nReadMode = 4;
    std::vector<unsigned> m_baudRates;
    int m_slots[kSlotCount] = {-1, -1, -1};
    int m_nWord12 = 0;
};
